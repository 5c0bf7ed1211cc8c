// mem::Heap against the C library's malloc/free on one game-like allocation trace: many small
// blocks with mixed lifetimes and a few large ones. Prints the time ratio after the run.
#include "memory/MEM_Heap.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <queue>
#include <random>
#include <vector>

namespace {

struct TraceOp {
    bool m_bAlloc;
    unsigned m_uiSlot;
    unsigned m_uiSize;
};

struct Trace {
    std::vector<TraceOp> m_aOps;
    unsigned m_uiSlots = 0;
};

constexpr unsigned kAllocations = 50000;
constexpr unsigned kMasterHeapSize = 7 * 1024 * 1024;  // what the game runs in

// Lifetimes in allocations: most blocks die young (temporaries, strings), some live for a
// screen, a few for the whole run; one in 500 is a large buffer (texture, file).
Trace BuildTrace() {
    std::mt19937 random(12345);
    struct Death {
        unsigned m_uiTime;
        unsigned m_uiSlot;
        bool operator<(Death const& other) const { return m_uiTime > other.m_uiTime; }
    };
    std::priority_queue<Death> deaths;
    std::vector<unsigned> freeSlots;
    Trace trace;
    for (unsigned time = 0; time < kAllocations; ++time) {
        while (!deaths.empty() && deaths.top().m_uiTime <= time) {
            trace.m_aOps.push_back({false, deaths.top().m_uiSlot, 0});
            freeSlots.push_back(deaths.top().m_uiSlot);
            deaths.pop();
        }
        unsigned slot = trace.m_uiSlots;
        if (freeSlots.empty()) {
            ++trace.m_uiSlots;
        } else {
            slot = freeSlots.back();
            freeSlots.pop_back();
        }
        bool const large = random() % 500 == 0;
        unsigned const size = large ? 8192 + random() % 57344 : 16 + random() % 285;
        trace.m_aOps.push_back({true, slot, size});
        unsigned const kind = random() % 100;
        unsigned const life = kind < 70   ? 1 + random() % 16
                              : kind < 95 ? 100 + random() % 2000
                                          : kAllocations;
        deaths.push({time + life, slot});
    }
    while (!deaths.empty()) {
        trace.m_aOps.push_back({false, deaths.top().m_uiSlot, 0});
        deaths.pop();
    }
    return trace;
}

Trace const& GetTrace() {
    static Trace const s_cTrace = BuildTrace();
    return s_cTrace;
}

// Nanoseconds per replay of the trace, filled in by each benchmark and compared at exit.
struct Timings {
    double m_fHeapNs = 0;
    double m_fMallocNs = 0;
    ~Timings() {
        if (m_fHeapNs > 0 && m_fMallocNs > 0) {
            std::printf("HeapBench: mem::Heap / malloc time ratio on the trace = %.2f\n",
                        m_fHeapNs / m_fMallocNs);
        }
    }
} l_cTimings;

template <typename AllocFn, typename FreeFn>
void Replay(benchmark::State& state, double& nsPerReplay, AllocFn alloc, FreeFn release) {
    Trace const& trace = GetTrace();
    std::vector<void*> slots(trace.m_uiSlots, nullptr);
    std::int64_t replays = 0;
    auto const start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (TraceOp const& op : trace.m_aOps) {
            if (op.m_bAlloc) {
                void* const p = alloc(op.m_uiSize);
                static_cast<unsigned char*>(p)[0] = 1;  // touch it, as a caller would
                slots[op.m_uiSlot] = p;
            } else {
                release(slots[op.m_uiSlot]);
            }
        }
        benchmark::ClobberMemory();
        ++replays;
    }
    auto const elapsed = std::chrono::steady_clock::now() - start;
    // The fastest of repeated runs (--benchmark_repetitions) goes into the ratio: other work on
    // the machine only ever slows a run down.
    double const ns = std::chrono::duration<double, std::nano>(elapsed).count() / replays;
    nsPerReplay = nsPerReplay > 0 && nsPerReplay < ns ? nsPerReplay : ns;
    state.SetItemsProcessed(replays * static_cast<std::int64_t>(trace.m_aOps.size()));
}

void BM_HeapTrace(benchmark::State& state) {
    unsigned char* const storage = static_cast<unsigned char*>(std::malloc(kMasterHeapSize));
    std::memset(storage, 0, kMasterHeapSize);  // fault the pages in before timing
    {
        mem::Heap heap(storage, kMasterHeapSize);
        Replay(
            state, l_cTimings.m_fHeapNs,
            [&heap](unsigned size) { return heap.Alloc(size, mem::kAllocFlagBits, 0); },
            [&heap](void* p) { heap.Free(p); });
    }
    std::free(storage);
}
BENCHMARK(BM_HeapTrace)->Unit(benchmark::kMicrosecond);

void BM_MallocTrace(benchmark::State& state) {
    Replay(
        state, l_cTimings.m_fMallocNs, [](unsigned size) { return std::malloc(size); },
        [](void* p) { std::free(p); });
}
BENCHMARK(BM_MallocTrace)->Unit(benchmark::kMicrosecond);

}  // namespace
