// One frame of the land view as the device runs it: the sample title's Europe with its 12 map
// tiles, 20 hotspot icons shown, the three hazards of its missions, the plane flying on its own
// (bouncing at the map's edges, hit now and then), the coin and multiplier, the points box kept
// on screen and the compass rose; the frame's update, its 2D pass and the present, on the host's
// GL surface with the engine started as the game starts it.
//
// Google Benchmark times the frame. With "--frames N" the program instead plays a second of
// frames, then N frames inside land_bench_frames, for bench/frame-instructions.sh to count
// our instructions per frame under callgrind.
#include "HostSettings.h"
#include "LandView.h"
#include "core/LinkedList.h"
#include "gamebase/TobbGame.h"
#include "gui/Image.h"
#include "io/IO_Archiver.h"
#include "io/IO_Input.h"
#include "io/IO_TouchManager.h"
#include "platform/TobbPlatform.h"
#include "shell/GameData.h"
#include "vask/DebugCapture.h"
#include "vask/OpenGLConfig.h"
#include "world/ExplorerPoints.h"
#include "world/Zone.h"

#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMasterHeapSize = 7 * 1024 * 1024;
constexpr unsigned kShownHotspots = 20;
// The points box slides away after about three seconds; it is shown again this often.
constexpr int kPointsBoxFrames = 120;
constexpr math::Fixed kFrameTime = math::Fixed::FromRaw(0x10000 / 60);

// The game's frame around the land view: the buttons latched and the touches drained, the world,
// then the device's frame shape (clear, the 2D pass, present).
class LandGame final : public tobb::TobbGame {
public:
    bool Load() {
        // Every hotspot type is read (training mode); the first 20 stay shown.
        if (!m_land.Build("Europe", kModeTraining)) {
            return false;
        }
        unsigned shown = 0;
        for (Wug::ListIterator it = m_land.GetZone()->m_lHotspots.First(); !it.IsEnd(); ++it) {
            gui::Image* const icon = static_cast<ZoneHotspot*>(*it)->m_pImage;
            icon->m_bVisible = icon->m_bVisible && shown < kShownHotspots;
            shown += icon->m_bVisible ? 1 : 0;
        }
        m_uiShown = shown;
        return shown == kShownHotspots && m_land.GetZone()->m_lHazards.GetCount() == 3;
    }
    void Release() { m_land.Release(); }

    void Update(math::Fixed const dt) override {
        io::Input::Latch();
        io::TouchManager::m_pInstance->Update(dt);
        if (++m_iFrames % kPointsBoxFrames == 1) {
            m_land.GetPoints()->ShowPointsBox();
        }
        m_land.Update(dt);
    }
    void Render2D(math::Fixed) override { m_land.Render(); }
    void Render3D(math::Fixed) override {}

    unsigned GetShown() const { return m_uiShown; }

private:
    host::LandView m_land;
    int m_iFrames = 0;
    unsigned m_uiShown = 0;
};

// The engine as the game's Enter starts it, with the sample title's archive, and the land view.
class Scene {
public:
    Scene() {
        Halvorin::Vask::SetDebugEcho(false);
        setenv("LP_NUM_THREADS", "1", 1);
        HostSetTitlePath(GT_SAMPLE_DATA_DIR);
        grelm::Platform::Init(kMasterHeapSize, 60, true, true);
        auto* const platform = static_cast<grelm::TobbPlatform*>(grelm::Platform::m_pPlatform);
        if (platform->m_pGLConfig->GetFailure() != nullptr || !io::Archiver::LoadArc("data.arc")) {
            return;
        }
        platform->m_sMissingImagePath = "stock/missingimage.png";
        platform->m_sMissingAudioPath = "audio/missingaudio.wav";
        m_game.Init(0, 0);
        m_bReady = m_game.Load();
    }
    ~Scene() {
        m_game.Release();
        m_game.Cleanup();
        io::Archiver::DestroyArchive();
        grelm::Platform::Cleanup();
    }

    bool IsReady() const { return m_bReady; }
    void Frame() {
        m_game.Update(kFrameTime);
        m_game.Render(kFrameTime);
    }
    unsigned GetShown() const { return m_game.GetShown(); }

private:
    LandGame m_game;
    bool m_bReady = false;
};

Scene& TheScene() {
    static Scene s_scene;
    return s_scene;
}

void BM_LandViewFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.IsReady()) {
        state.SkipWithError("no GL surface, no sample title, or not Europe's 20 icons and 3 hazards");
        return;
    }
    for (auto _ : state) {
        scene.Frame();
        // The rasteriser's queue is emptied outside the time: what is timed is the game thread.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["icons"] = scene.GetShown();
}
BENCHMARK(BM_LandViewFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// What callgrind collects (--toggle-collect=land_bench_frames): count frames and nothing else.
extern "C" __attribute__((noinline)) void land_bench_frames(int const count) {
    Scene& scene = TheScene();
    for (int i = 0; i < count; ++i) {
        scene.Frame();
        glFinish();
    }
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) {
        int const count = std::atoi(argv[2]);
        if (count <= 0 || !TheScene().IsReady()) {
            std::fprintf(stderr, "bench_land: --frames takes a count above 0, and the scene must "
                                 "start (GL surface, sample title)\n");
            return 1;
        }
        // A second of frames first: the pictures read, the tiles faded in.
        for (int i = 0; i < 60; ++i) {
            TheScene().Frame();
        }
        land_bench_frames(count);
        std::printf("bench_land: %d frames\n", count);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
