// The game state as the device runs it: the module's application object (linked in here, with
// the heap-backed allocation operators), driven frame by frame on the host's GL surface with the
// sample title, a scratch profile and virtual clocks.
//
// - BM_GlobeFrame: one frame of the globe in mission mode with every zone title and mission icon.
// - BM_LandFrame: one frame of Europe's land view in mission mode, with the plane and the mission's
//   hazards.
// - BM_SwitchToLand: the switch from the globe to Europe's land view (the zoom, the loading
//   picture's frame, the land view built), against BM_ReadSwitchFiles: opening and reading the
//   same files from the archive (every file the switch opened, decompressed) and nothing else.
// - BM_PeakHeap/<mode>: the peak use of the 7 MiB master heap while the game state runs in that
//   game mode (built, three seconds of frames, in mission mode the switch to land and back),
//   taken after every allocation by wrapping mem::Heap::Alloc.
//
// With "--frames N globe|land" the program instead settles the view, then plays N frames inside
// game_bench_frames, for bench/frame-instructions.sh to count our instructions per frame.
#include "CAppInterface.h"
#include "GameHeap.h"
#include "HeapWatch.h"
#include "HostSettings.h"
#include "events/GameState.h"
#include "io/IO_File.h"
#include "memory/MEM_Heap.h"
#include "progress/MissionSystem.h"
#include "shell/GameData.h"
#include "shell/StateManager.h"
#include "vask/AudioHost.h"
#include "vask/DebugCapture.h"
#include "vask/KernelHost.h"
#include "world/World.h"

#include <benchmark/benchmark.h>
#include <boost/shared_ptr.hpp>

#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef __clang__
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" boost::shared_ptr<CAppInterface> CreateApp(void*);

namespace {

// While set, the names of the files opened are kept, in storage of their own (the heap current
// while the game runs goes with the game).
bool l_bRecordOpens = false;
constexpr unsigned kMaxOpened = 512;
char l_aOpened[kMaxOpened][128];
unsigned l_uiOpened = 0;

}  // namespace

// io::File::Open(char const*, FileMode, bool).
extern "C" io::File* __real__ZN2io4File4OpenEPKcNS0_8FileModeEb(char const* name,
                                                                 io::File::FileMode mode,
                                                                 bool profile);
extern "C" io::File* __wrap__ZN2io4File4OpenEPKcNS0_8FileModeEb(char const* name,
                                                                 io::File::FileMode mode,
                                                                 bool profile);
io::File* __wrap__ZN2io4File4OpenEPKcNS0_8FileModeEb(char const* const name,
                                                      io::File::FileMode const mode,
                                                      bool const profile) {
    io::File* const file = __real__ZN2io4File4OpenEPKcNS0_8FileModeEb(name, mode, profile);
    if (l_bRecordOpens && file != nullptr && name != nullptr && !profile &&
        mode == io::File::kReadBinary && l_uiOpened < kMaxOpened) {
        std::snprintf(l_aOpened[l_uiOpened++], sizeof(l_aOpened[0]), "%s", name);
    }
    return file;
}

namespace {

constexpr unsigned kMasterHeapSize = 7 * 1024 * 1024;
constexpr std::uint64_t kFrameMicroseconds = 16667;
constexpr int kSecond = 60;

// The module's application object on the sample title, from its start to its exit: one for the
// whole program, as the device loads the module once; each benchmark starts a game state of its
// mode on it. The game's heap is current only while the game runs (In): what the benchmark
// allocates comes from the system, as the module's operators serve the module alone on the device.
class Game {
public:
    Game() {
        Halvorin::Vask::SetDebugEcho(std::getenv("GT_BENCH_DEBUG") != nullptr);
        setenv("LP_NUM_THREADS", "1", 1);
        char profile[] = "/tmp/gt-bench-profile-XXXXXX";
        if (mkdtemp(profile) == nullptr) {
            return;
        }
        m_sProfile = profile;
        HostSetTitlePath(GT_SAMPLE_DATA_DIR);
        HostSetSystemAudioPath(GT_SAMPLE_SYSTEM_AUDIO_DIR);
        HostSetProfilePath(profile);
        Halvorin::Vask::HostSetKernelClock(Halvorin::Vask::kKernelClockVirtual);
        In([this] {
            m_pApp = CreateApp(nullptr);
            m_pApp->Enter();
        });
        Frames(2);
    }
    ~Game() {
        if (m_pApp) {
            In([this] {
                m_pApp->Exit();
                m_pApp.reset();
            });
        }
        if (!m_sProfile.empty()) {
            std::string const command = "rm -rf '" + m_sProfile + "'";
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "bench_game: %s is left behind\n", m_sProfile.c_str());
            }
        }
        HostResetSettings();
    }
    Game(Game const&) = delete;
    Game& operator=(Game const&) = delete;

    // Runs work with the game's heap current.
    template <typename Work>
    void In(Work const& work) {
        m_cHeap.In(work);
    }
    void Frames(int const count) {
        In([this, count] {
            for (int i = 0; i < count; ++i) {
                Halvorin::Vask::HostAdvanceKernelClock(kFrameMicroseconds);
                Halvorin::Vask::HostAdvanceAudioClock(kFrameMicroseconds);
                m_pApp->Update();
            }
        });
    }
    // The game state's world, null while another state runs.
    World* GetWorld() const {
        StateManager* const states = StateManager::s_pInstance;
        if (states == nullptr || states->GetCurrentStateType() != kStateGame) {
            return nullptr;
        }
        return &static_cast<GameState*>(states->GetCurrentState())->GetWorld();
    }
    bool IsGlobeReady() const {
        World const* const world = GetWorld();
        return world != nullptr && world->m_bReady && world->m_bGlobeView;
    }
    bool IsLandReady() const {
        World const* const world = GetWorld();
        return world != nullptr && world->m_bReady && !world->m_bGlobeView;
    }
    // Frames until the test holds, a minute at most; whether it held.
    template <typename Test>
    bool FramesUntil(Test const& test) {
        for (int i = 0; i < 60 * kSecond && !test(); ++i) {
            Frames(1);
        }
        return test();
    }
    // Europe's first mission made current, then the zoom into Europe.
    bool GotoEurope() {
        World* const world = GetWorld();
        if (world == nullptr || MissionSystem::m_pInstance == nullptr) {
            return false;
        }
        In([world] {
            MissionSystem::m_pInstance->StartMission("EUR_Mission_01");
            world->SetCurrentZone("Europe");
            world->GotoLand();
        });
        return FramesUntil([this] { return IsLandReady(); });
    }
    bool GotoGlobe() {
        World* const world = GetWorld();
        if (world == nullptr) {
            return false;
        }
        In([world] { world->GotoGlobe(); });
        return FramesUntil([this] { return IsGlobeReady(); });
    }

    // The game mode chosen as the menu would, then a new game state requested and run until its
    // world takes input; the first tutorials count as seen, so that the globe takes input at once.
    // Whether the world came up.
    bool StartGame(int const mode) {
        GameData* const data = GameData::s_pData;
        StateManager* const states = StateManager::s_pInstance;
        if (data == nullptr || states == nullptr) {
            return false;
        }
        data->m_iGameMode = mode;
        data->m_iTrainingType = 0;
        data->m_iDerbyZone = 6;
        data->m_iQuizGroup = 1;
        data->m_iQuizIndex = 0;
        data->m_bFirstTimeMissionGlobeView = false;
        data->m_bFirstTimeExplorerMode = false;
        data->m_bFirstTimeQuizMode = false;
        In([states] { states->RequestNewState(kStateGame, nullptr, nullptr); });
        // A world that takes input belongs to the state that ran before until it ends; the new
        // one's takes input once the fade-in from black has ended.
        return FramesUntil([this] { return GetWorld() == nullptr || !GetWorld()->m_bReady; }) &&
               FramesUntil([this] { return GetWorld() != nullptr && GetWorld()->m_bReady; });
    }

private:

    std::string m_sProfile;
    boost::shared_ptr<CAppInterface> m_pApp;
    bench::GameHeap m_cHeap;
};

Game& TheGame() {
    static Game* const s_pGame = new Game;
    return *s_pGame;
}

// Frames of the view once it has settled for a second, the rasteriser's queue emptied outside the
// time: what is timed is the game thread.
void TimeFrames(benchmark::State& state, Game& game, bool const ready, char const* const view) {
    if (!ready) {
        state.SkipWithError(view);
        return;
    }
    game.Frames(kSecond);
    for (auto _ : state) {
        game.Frames(1);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
}

void BM_GlobeFrame(benchmark::State& state) {
    Game& game = TheGame();
    TimeFrames(state, game, game.StartGame(kModeMission) && game.IsGlobeReady(),
               "the globe did not come up");
}
BENCHMARK(BM_GlobeFrame)->Unit(benchmark::kMicrosecond);

void BM_LandFrame(benchmark::State& state) {
    Game& game = TheGame();
    TimeFrames(state, game, game.StartGame(kModeMission) && game.GotoEurope(),
               "Europe's land view did not come up");
}
BENCHMARK(BM_LandFrame)->Unit(benchmark::kMicrosecond);

void BM_SwitchToLand(benchmark::State& state) {
    Game& game = TheGame();
    if (!game.StartGame(kModeMission) || !game.IsGlobeReady()) {
        state.SkipWithError("the globe did not come up");
        return;
    }
    for (auto _ : state) {
        l_uiOpened = 0;
        l_bRecordOpens = true;
        bool const landed = game.GotoEurope();
        glFinish();
        l_bRecordOpens = false;
        state.PauseTiming();
        bool const back = game.GotoGlobe();
        game.Frames(kSecond / 4);
        state.ResumeTiming();
        if (!landed || !back) {
            state.SkipWithError("the switch did not finish");
            break;
        }
    }
    state.counters["files"] = l_uiOpened;
}
BENCHMARK(BM_SwitchToLand)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadSwitchFiles(benchmark::State& state) {
    Game& game = TheGame();
    if (l_uiOpened == 0) {
        state.SkipWithError("run BM_SwitchToLand first (it records the files)");
        return;
    }
    double bytes = 0;
    for (auto _ : state) {
        game.In([&bytes] {
            bytes = 0;
            for (unsigned i = 0; i < l_uiOpened; ++i) {
                io::File* const file = io::File::Open(l_aOpened[i], io::File::kReadBinary, false);
                if (file == nullptr) {
                    continue;
                }
                int read = 0;
                char* const contents = file->ReadWholeFile(&read);
                benchmark::DoNotOptimize(contents);
                delete[] contents;
                io::File::Close(file);
                bytes += read;
            }
        });
    }
    state.counters["bytes"] = bytes;
}
BENCHMARK(BM_ReadSwitchFiles)->Unit(benchmark::kMillisecond);

void BM_PeakHeap(benchmark::State& state) {
    int const mode = static_cast<int>(state.range(0));
    unsigned peak = 0;
    Game& game = TheGame();
    // Between states: the heap holds what the title keeps for its whole run.
    game.In([] { StateManager::s_pInstance->RequestNewState(kStateNisDialog, nullptr, nullptr); });
    game.Frames(kSecond);
    for (auto _ : state) {
        bench::ResetHeapWatch();
        // Training has no minigames to play yet: its game state goes back to the menu at once.
        if (!game.StartGame(mode) && mode != kModeTraining) {
            state.SkipWithError("the game state did not come up");
            return;
        }
        game.Frames(3 * kSecond);
        if (mode == kModeMission && (!game.GotoEurope() || !game.GotoGlobe())) {
            state.SkipWithError("the switch to land and back did not finish");
            return;
        }
        game.Frames(kSecond);
        peak = kMasterHeapSize - bench::LowestHeapFree();
    }
    state.counters["peak_KiB"] = peak / 1024.0;
    state.counters["of_7MiB"] = static_cast<double>(peak) / kMasterHeapSize;
}
BENCHMARK(BM_PeakHeap)->DenseRange(kModeMission, kModeDerby)->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// What callgrind collects (--toggle-collect=game_bench_frames): frames and nothing else.
extern "C" __attribute__((noinline)) void game_bench_frames(int const count) {
    for (int i = 0; i < count; ++i) {
        TheGame().Frames(1);
        glFinish();
    }
}

// Here the device's stand-ins share the program with the module, and the replaced allocation
// operators: their statics may hold blocks of the game's heap, which is gone by now. The program
// leaves without running static destructors.
[[noreturn]] void Leave(int const status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--frames") == 0) {
        int const count = std::atoi(argv[2]);
        bool const land = std::strcmp(argv[3], "land") == 0;
        if (count <= 0 || (!land && std::strcmp(argv[3], "globe") != 0)) {
            std::fprintf(stderr, "bench_game: --frames <count above 0> globe|land\n");
            return 1;
        }
        Game& game = TheGame();
        bool const ready = game.StartGame(kModeMission) && (land ? game.GotoEurope() : true);
        if (!ready) {
            std::fprintf(stderr, "bench_game: the %s view did not come up\n", argv[3]);
            delete &game;
            Leave(1);
        }
        game.Frames(kSecond);
        game_bench_frames(count);
        std::printf("bench_game: %d frames of the %s view\n", count, argv[3]);
        delete &game;
        Leave(0);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete &TheGame();
    Leave(0);
}
