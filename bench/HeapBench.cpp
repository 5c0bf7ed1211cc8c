// mem::Heap against the C library's malloc/free on one game-like allocation trace: many small
// blocks with mixed lifetimes and a few large ones. Prints the time ratio after the run.
#include "memory/MEM_Heap.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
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

// The fastest replay of the trace in nanoseconds, heap and malloc, from the side-by-side run.
struct Timings {
    double m_fHeapNs = 0;
    double m_fMallocNs = 0;
    ~Timings() {
        if (m_fHeapNs > 0 && m_fMallocNs > 0) {
            std::printf(
                "HeapBench: mem::Heap / malloc time ratio on the trace = %.2f (fastest of the "
                "replays taken in turn)\n",
                m_fHeapNs / m_fMallocNs);
        }
    }
} l_cTimings;

// One replay of the trace; every block is touched, as a caller would.
template <typename AllocFn, typename FreeFn>
void ReplayOnce(std::vector<void*>& slots, AllocFn alloc, FreeFn release) {
    for (TraceOp const& op : GetTrace().m_aOps) {
        if (op.m_bAlloc) {
            void* const p = alloc(op.m_uiSize);
            static_cast<unsigned char*>(p)[0] = 1;
            slots[op.m_uiSlot] = p;
        } else {
            release(slots[op.m_uiSlot]);
        }
    }
    benchmark::ClobberMemory();
}

// The master heap's size over faulted-in storage.
class TraceHeap {
public:
    TraceHeap() : m_pStorage(static_cast<unsigned char*>(std::malloc(kMasterHeapSize))) {
        std::memset(m_pStorage, 0, kMasterHeapSize);
        m_pHeap = new (m_aObject) mem::Heap(m_pStorage, kMasterHeapSize);
    }
    ~TraceHeap() {
        m_pHeap->~Heap();
        std::free(m_pStorage);
    }
    TraceHeap(TraceHeap const&) = delete;
    TraceHeap& operator=(TraceHeap const&) = delete;

    void* Alloc(unsigned const size) { return m_pHeap->Alloc(size, mem::kAllocFlagBits, 0); }
    void Free(void* const p) { m_pHeap->Free(p); }

private:
    unsigned char* m_pStorage;
    alignas(mem::Heap) unsigned char m_aObject[sizeof(mem::Heap)];
    mem::Heap* m_pHeap;
};

void BM_HeapTrace(benchmark::State& state) {
    TraceHeap heap;
    std::vector<void*> slots(GetTrace().m_uiSlots, nullptr);
    for (auto _ : state) {
        ReplayOnce(
            slots, [&heap](unsigned size) { return heap.Alloc(size); },
            [&heap](void* p) { heap.Free(p); });
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(GetTrace().m_aOps.size()));
}
BENCHMARK(BM_HeapTrace)->Unit(benchmark::kMicrosecond);

void BM_MallocTrace(benchmark::State& state) {
    std::vector<void*> slots(GetTrace().m_uiSlots, nullptr);
    for (auto _ : state) {
        ReplayOnce(
            slots, [](unsigned size) { return std::malloc(size); }, [](void* p) { std::free(p); });
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(GetTrace().m_aOps.size()));
}
BENCHMARK(BM_MallocTrace)->Unit(benchmark::kMicrosecond);

// The heap and malloc take turns replaying the trace, each replay timed; the ratio printed at
// exit is of their fastest replays, so other work on a shared machine, which only ever slows a
// replay down, touches both alike.
void BM_SideBySide(benchmark::State& state) {
    TraceHeap heap;
    std::vector<void*> slots(GetTrace().m_uiSlots, nullptr);
    auto const timed = [](double& fastest, auto replay) {
        auto const start = std::chrono::steady_clock::now();
        replay();
        double const ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                .count();
        fastest = fastest > 0 && fastest < ns ? fastest : ns;
    };
    for (auto _ : state) {
        timed(l_cTimings.m_fHeapNs, [&] {
            ReplayOnce(
                slots, [&heap](unsigned size) { return heap.Alloc(size); },
                [&heap](void* p) { heap.Free(p); });
        });
        timed(l_cTimings.m_fMallocNs, [&] {
            ReplayOnce(
                slots, [](unsigned size) { return std::malloc(size); },
                [](void* p) { std::free(p); });
        });
    }
}
BENCHMARK(BM_SideBySide)->MinTime(3)->Unit(benchmark::kMicrosecond);

}  // namespace
