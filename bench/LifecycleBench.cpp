// The engine's life on its 7 MiB master heap, as on the device (the heap-backed allocation
// operators are linked in; GL stays off): the time of one DefragHeap cycle, every engine service
// torn down and built again, and the peak use of the master heap over the lifecycle run of the
// lifecycle test (start-up with the sample title's archive, then three times a state's use of
// the services and a DefragHeap, then the clean-up). The peak is taken after every allocation
// from the heap, by wrapping mem::Heap::Alloc.
#include "HeapWatch.h"
#include "HostSettings.h"
#include "io/IO_Archiver.h"
#include "memory/MEM_Heap.h"
#include "platform/Platform.h"
#include "startup/Engine.h"
#include "support/ServiceUse.h"
#include "vask/DebugCapture.h"
#include "vask/OpenGLConfig.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kMasterHeapSize = 7 * 1024 * 1024;
constexpr int kCycles = 3;

// The game's start-up: the engine with its master heap, then the title's archive. False when
// either cannot be had; Exit ends what was started either way.
bool Enter() {
    Halvorin::Vask::SetDebugEcho(false);
    Halvorin::Vask::HostSetGLEnabled(false);
    HostSetTitlePath(GT_SAMPLE_DATA_DIR);
    grelm::Platform::Init(kMasterHeapSize, 60, true, true);
    return mem::g_pMasterHeap != nullptr && io::Archiver::LoadArc("data.arc");
}

void Exit() {
    startup::StopEngine();
    Halvorin::Vask::HostSetGLEnabled(true);
    HostResetSettings();
}

// Reported after Exit, so that the benchmark's message is not made on the master heap.
constexpr char kNoTitle[] = "no master heap, or the sample title did not load";

void BM_DefragHeapCycle(benchmark::State& state) {
    bool const entered = Enter();
    if (entered) {
        for (auto _ : state) {
            grelm::Platform::DefragHeap();
        }
    }
    Exit();
    if (!entered) {
        state.SkipWithError(kNoTitle);
    }
}
BENCHMARK(BM_DefragHeapCycle)->Unit(benchmark::kMicrosecond);

// Counters: master_heap_peak_bytes, the most the heap held at once; master_heap_built_bytes,
// what it holds with the engine built and the archive loaded.
void BM_LifecycleRunPeakHeap(benchmark::State& state) {
    double peak = 0;
    double built = 0;
    bool ran = true;
    for (auto _ : state) {
        bench::ResetHeapWatch();
        ran = Enter();
        if (ran) {
            built = kMasterHeapSize - static_cast<double>(mem::g_pMasterHeap->GetBytesAvailable());
            for (int cycle = 0; cycle < kCycles && ran; ++cycle) {
                ran = support::UseTheServices();
                grelm::Platform::DefragHeap();
            }
            peak = kMasterHeapSize - static_cast<double>(bench::LowestHeapFree());
        }
        Exit();
        if (!ran) {
            state.SkipWithError(kNoTitle);
            break;
        }
    }
    state.counters["master_heap_peak_bytes"] = peak;
    state.counters["master_heap_built_bytes"] = built;
}
BENCHMARK(BM_LifecycleRunPeakHeap)->Unit(benchmark::kMillisecond);

}  // namespace
