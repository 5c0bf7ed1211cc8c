// Loading the sample title's globe model (POD read and GL buffer upload, on the host's GL
// surface stand-in), and the POD reader's throughput against reading the same bytes from disk.
#include "PVRTModelPOD.h"
#include "gfx/3D/Model.h"
#include "gfx/Material.h"
#include "io/IO_File.h"
#include "platform/TobbPlatform.h"
#include "startup/Engine.h"
#include "support/DebugCaptureGuard.h"
#include "support/Files.h"
#include "support/GlSurface.h"
#include "support/SampleTitle.h"
#include "support/ScratchTitle.h"
#include "vask/OpenGLConfig.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The GL surface and the sample title's archive for the whole run; the globe's bytes also as a
// loose file in a scratch directory of its own.
class Title {
public:
    Title() {
        m_bReady = support::StartGlSurface()->m_pGLConfig->GetFailure() == nullptr;
        m_bReady = m_bReady && support::UseSampleTitle();
        io::File* const file = io::File::Open("models/globe.pod", io::File::kReadBinary, false);
        if (file == nullptr) {
            m_bReady = false;
            return;
        }
        int size = 0;
        char* const bytes = file->ReadWholeFile(&size);
        m_bytes.assign(bytes, bytes + size);
        delete[] bytes;
        io::File::Close(file);
        m_loose = m_scratch.Root() + "/globe.pod";
        m_bReady = m_bReady && support::WriteFile(m_loose, m_bytes.data(), m_bytes.size());
    }
    ~Title() { startup::StopEngine(); }

    support::DebugCaptureGuard const m_quiet;
    // Holds the loose copy; made first, so that the sample title then replaces it as the title
    // directory.
    support::ScratchTitle const m_scratch{"bench_models"};
    bool m_bReady = false;
    std::vector<char> m_bytes;
    std::string m_loose;
};

Title& TheTitle() {
    static Title s_title;
    return s_title;
}

// Read, parse, GL buffers, materials, bounds: what an actor's first load of the globe costs.
void BM_LoadGlobe(benchmark::State& state) {
    Title& title = TheTitle();
    if (!title.m_bReady) {
        state.SkipWithError("no GL surface or sample title");
        return;
    }
    for (auto _ : state) {
        gfx::Model model("models/globe.pod", Wug::sptr<gfx::Material>(), nullptr, true);
        benchmark::DoNotOptimize(model.m_fRadius);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(title.m_bytes.size()));
}
BENCHMARK(BM_LoadGlobe)->Unit(benchmark::kMicrosecond);

// The loose file read and parsed by the POD reader.
void BM_PodReadFromDisk(benchmark::State& state) {
    Title& title = TheTitle();
    for (auto _ : state) {
        CPVRTModelPOD pod;
        benchmark::DoNotOptimize(pod.ReadFromFile(title.m_loose.c_str(), nullptr, 0, false));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(title.m_bytes.size()));
}
BENCHMARK(BM_PodReadFromDisk)->Unit(benchmark::kMicrosecond);

// The same bytes read from the same file, not parsed: the floor the reader stands on.
void BM_DiskReadOnly(benchmark::State& state) {
    Title& title = TheTitle();
    std::vector<char> buffer(title.m_bytes.size());
    for (auto _ : state) {
        FILE* const file = std::fopen(title.m_loose.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(title.m_bytes.size()));
}
BENCHMARK(BM_DiskReadOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
