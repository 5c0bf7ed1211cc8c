// The game module played from a host input script, as the host program plays it, with the
// module's application object linked in (its entry point and the heap-backed allocation
// operators) on the host's GL surface, a fresh profile and virtual clocks; what each state and
// game mode costs, printed as records on standard output for bench/state-budgets.sh:
//
//   view STATE MODE VIEW PEAK
//       the master heap's peak use (bytes) in one frame of the game state in one view (globe or
//       land), taken after every allocation by wrapping mem::Heap::Alloc; each frame counts to
//       the view it ends in, so a switch's build belongs to the view it opens. (The module's own
//       line per state, "StateManager: heap after ...", goes to standard error with the rest of
//       its debug output.)
//   change FROM TO MODE MICROSECONDS ENTRIES BYTES LZMA_MICROSECONDS GL_MICROSECONDS
//          THREAD_MICROSECONDS LZMA_THREAD_MICROSECONDS
//       a change of current state: the wall time of the two updates of the state machine that do
//       the work (the one that ends the old state and loads the loading picture, and the one
//       that builds the new state and runs its first update; the frames that only draw the
//       loading picture in between are left out), the archive entries opened and the content
//       bytes read in them, and the time that reading and decoding the same bytes of the same
//       entries takes with liblzma alone (the median of five passes, straight from data.arc), and
//       the part of the change's time spent in the GL driver's uploads (glTexImage2D,
//       glTexSubImage2D, glBufferData, wrapped), the host's stand-in for the device's driver;
//       then the game thread's processor time in the change and in liblzma's passes (the
//       median), which a busy machine disturbs less than the wall time.
//
// Under callgrind (any run: --instr-atstart=no), each change's updates are instrumented and
// dumped with the label "change N FROM TO MODE" (N counts the run's changes from 1), then one
// more pass of liblzma alone over the same entries with the label "lzma N": instruction counts
// that a loaded machine does not move. The host's GL stand-in is flushed after every frame, as
// the host program does: without it the driver keeps every frame's uploads and each change pays
// for a heap that grows through the run.
//
// With --windows, for callgrind (--instr-atstart=no): windows of steady frames (no change of
// state under way, the same state, mode and view before and after) are instrumented, the first
// frames of each state, mode and view and then a window every so often, each frame's costs
// dumped alone with the label "frame STATE MODE VIEW N". Outside valgrind the requests do
// nothing.
//
//   bench_states --script FILE [--cheats on] [--download DIR] [--windows]
#include "AppManagerHost.h"
#include "CAppInterface.h"
#include "CSystemData.h"
#include "DeviceSettings.h"
#include "GameHeap.h"
#include "HeapWatch.h"
#include "HostSetup.h"
#include "Play.h"
#include "events/GameState.h"
#include "io/IO_Archiver.h"
#include "memory/MEM_Heap.h"
#include "shell/GameData.h"
#include "shell/StateManager.h"
#include "vask/AudioHost.h"
#include "vask/KernelHost.h"
#include "world/World.h"

#include <GLES/gl.h>
#include <boost/shared_ptr.hpp>
#include <lzma.h>
#include <valgrind/callgrind.h>
#include <valgrind/valgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#ifdef __clang__
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" boost::shared_ptr<CAppInterface> CreateApp(void*);

namespace {

using Clock = std::chrono::steady_clock;

// The calling thread's processor time in microseconds: what other programs on a busy machine
// take from the wall time is not in it.
double ThreadMicroseconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The entries of one change: storage of its own, as the game's heap is current while it runs.
struct Entry {
    unsigned m_uiNode;
    unsigned m_uiBytes;
};
constexpr unsigned kMaxEntries = 4096;
Entry l_aEntries[kMaxEntries];
unsigned l_uiEntries = 0;
bool l_bRecording = false;
unsigned l_uiOpenNode = 0;

// The change under way: begun by the update that ends the old state, done by the one that
// builds the new one.
struct Change {
    bool m_bBegun = false;
    bool m_bDone = false;
    EGameState m_eFrom = kStateNone;
    int m_iFromMode = -1;
    double m_fMicroseconds = 0;
    double m_fGlMicroseconds = 0;  // of them, inside the GL driver's uploads
    double m_fThreadMicroseconds = 0;  // the game thread's processor time
};
Change l_cChange;
// Changes reported so far: callgrind's dumps of the Nth change and its liblzma pass say N.
int l_iChanges = 0;

// Times a call into the GL driver while a change is recorded.
template <typename Call>
void TimeGl(Call const& call) {
    if (!l_bRecording) {
        call();
        return;
    }
    Clock::time_point const start = Clock::now();
    call();
    l_cChange.m_fGlMicroseconds +=
        std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

char const* StateName(EGameState const state) {
    switch (state) {
        case kStateGame:
            return "game";
        case kStateFrontend:
            return "front-end";
        case kStatePause:
            return "pause";
        case kStateSplash:
            return "splash";
        case kStateNis:
            return "nis";
        case kStateNisDialog:
            return "nis-dialog";
        default:
            return "none";
    }
}

int CurrentGameMode() {
    return GameData::s_pData != nullptr ? GameData::s_pData->m_iGameMode : -1;
}

// The game state's world, null while another state is current.
World* GetWorld() {
    StateManager* const states = StateManager::s_pInstance;
    if (states == nullptr || states->GetCurrentStateType() != kStateGame) {
        return nullptr;
    }
    return &static_cast<GameState*>(states->GetCurrentState())->GetWorld();
}

}  // namespace

// io::Archiver::OpenVirtualFile(unsigned) and ReadVirtualFile(unsigned, unsigned, void*): the
// entries a change opens and the bytes it reads from them.
extern "C" bool __real__ZN2io8Archiver15OpenVirtualFileEj(unsigned node);
extern "C" bool __wrap__ZN2io8Archiver15OpenVirtualFileEj(unsigned node);
bool __wrap__ZN2io8Archiver15OpenVirtualFileEj(unsigned const node) {
    bool const opened = __real__ZN2io8Archiver15OpenVirtualFileEj(node);
    if (opened) {
        l_uiOpenNode = node;
        if (l_bRecording && l_uiEntries < kMaxEntries) {
            l_aEntries[l_uiEntries++] = Entry{node, 0};
        }
    }
    return opened;
}

extern "C" unsigned __real__ZN2io8Archiver15ReadVirtualFileEjjPv(unsigned node, unsigned length,
                                                                  void* out);
extern "C" unsigned __wrap__ZN2io8Archiver15ReadVirtualFileEjjPv(unsigned node, unsigned length,
                                                                  void* out);
unsigned __wrap__ZN2io8Archiver15ReadVirtualFileEjjPv(unsigned const node, unsigned const length,
                                                      void* const out) {
    unsigned const got = __real__ZN2io8Archiver15ReadVirtualFileEjjPv(node, length, out);
    if (l_bRecording && l_uiEntries != 0 && l_aEntries[l_uiEntries - 1].m_uiNode == l_uiOpenNode) {
        l_aEntries[l_uiEntries - 1].m_uiBytes += got;
    }
    return got;
}

// The GL driver's uploads of textures and vertex buffers: its own work, timed apart.
extern "C" void __real_glTexImage2D(GLenum target, GLint level, GLint internalFormat,
                                    GLsizei width, GLsizei height, GLint border, GLenum format,
                                    GLenum type, void const* pixels);
extern "C" void __wrap_glTexImage2D(GLenum target, GLint level, GLint internalFormat,
                                    GLsizei width, GLsizei height, GLint border, GLenum format,
                                    GLenum type, void const* pixels) {
    TimeGl([&] {
        __real_glTexImage2D(target, level, internalFormat, width, height, border, format, type,
                            pixels);
    });
}
extern "C" void __real_glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y,
                                       GLsizei width, GLsizei height, GLenum format,
                                       GLenum type, void const* pixels);
extern "C" void __wrap_glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y,
                                       GLsizei width, GLsizei height, GLenum format,
                                       GLenum type, void const* pixels) {
    TimeGl([&] {
        __real_glTexSubImage2D(target, level, x, y, width, height, format, type, pixels);
    });
}
extern "C" void __real_glBufferData(GLenum target, GLsizeiptr size, void const* data,
                                    GLenum usage);
extern "C" void __wrap_glBufferData(GLenum target, GLsizeiptr size, void const* data,
                                    GLenum usage) {
    TimeGl([&] { __real_glBufferData(target, size, data, usage); });
}

// StateManager::Update(math::Fixed): the updates that do a change's work are timed.
extern "C" void __real__ZN12StateManager6UpdateEN4math5FixedE(StateManager* states,
                                                              math::Fixed dt);

// The updates of a change that begin with the change under way (all but one that ends the old
// state as it runs): "valgrind --tool=callgrind --toggle-collect=bench_states_change" profiles
// them alone.
extern "C" __attribute__((noinline)) void bench_states_change(StateManager* const states,
                                                              math::Fixed const dt) {
    __real__ZN12StateManager6UpdateEN4math5FixedE(states, dt);
}

extern "C" void __real__ZN12StateManager6UpdateEN4math5FixedE(StateManager* states,
                                                              math::Fixed dt);
extern "C" void __wrap__ZN12StateManager6UpdateEN4math5FixedE(StateManager* states,
                                                              math::Fixed dt);
void __wrap__ZN12StateManager6UpdateEN4math5FixedE(StateManager* const states,
                                                   math::Fixed const dt) {
    StateManager::ePhase const before = states->GetPhase();
    EGameState const current = states->GetCurrentStateType();
    int const mode = current == kStateGame ? CurrentGameMode() : -1;
    if (!l_cChange.m_bBegun) {
        l_uiEntries = 0;
    }
    unsigned const entries = l_uiEntries;
    l_bRecording = true;
    Clock::time_point const start = Clock::now();
    double const startThread = ThreadMicroseconds();
    if (before == StateManager::kPhaseRunning) {
        __real__ZN12StateManager6UpdateEN4math5FixedE(states, dt);
    } else {
        if (!l_cChange.m_bBegun) {
            CALLGRIND_ZERO_STATS;
        }
        CALLGRIND_START_INSTRUMENTATION;
        bench_states_change(states, dt);
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    double const microseconds =
        std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    double const threadMicroseconds = ThreadMicroseconds() - startThread;
    l_bRecording = false;
    StateManager::ePhase const after = states->GetPhase();
    // The old state may end in an update that began running it (a layered state that asks for
    // the change as it goes); the updates that only wait for the loading picture do nothing.
    bool const part = before == StateManager::kPhaseBuild ||
                      after == StateManager::kPhaseBuild ||
                      (after == StateManager::kPhaseWaitForPicture &&
                       before != StateManager::kPhaseWaitForPicture);
    if (!part) {
        l_uiEntries = entries;
        return;
    }
    if (!l_cChange.m_bBegun) {
        l_cChange.m_bBegun = true;
        l_cChange.m_eFrom = current;
        l_cChange.m_iFromMode = mode;
    }
    l_cChange.m_fMicroseconds += microseconds;
    l_cChange.m_fThreadMicroseconds += threadMicroseconds;
    l_cChange.m_bDone = before == StateManager::kPhaseBuild;
}

namespace {

// Callgrind's windows: so many frames at the start of each state, mode and view, then so many
// every so often while it lasts.
constexpr int kWindowFrames = 10;
constexpr int kWindowEvery = 20 * 60;
constexpr int kTimingPasses = 5;
constexpr std::size_t kPackedBlock = 65536;

// What a frame belongs to: the current state (the layered one over it when there is one), the
// game mode and, in the game state, the view.
struct Segment {
    EGameState m_eState = kStateNone;
    int m_iMode = -1;
    char const* m_sView = "-";

    bool operator==(Segment const& other) const {
        return m_eState == other.m_eState && m_iMode == other.m_iMode &&
               std::strcmp(m_sView, other.m_sView) == 0;
    }
};

Segment Classify() {
    Segment segment;
    StateManager* const states = StateManager::s_pInstance;
    if (states == nullptr) {
        return segment;
    }
    segment.m_eState = states->GetCurrentStateType();
    if (states->GetLayeredState() != nullptr) {
        // The kind of a layered state is not kept: the game lays the pause over the game state
        // and a guide's story over the front end.
        segment.m_eState = segment.m_eState == kStateGame ? kStatePause : kStateNisDialog;
        return segment;
    }
    if (states->GetCurrentStateType() == kStateGame) {
        segment.m_iMode = CurrentGameMode();
        World const* const world = GetWorld();
        segment.m_sView = world != nullptr && !world->m_bGlobeView ? "land" : "globe";
    }
    return segment;
}

// Reading and decoding the bytes the change read of each of its entries, with liblzma alone
// (the archive's raw LZMA streams, as io::Archiver decodes them), straight from the file.
struct Times {
    double m_fWall;
    double m_fThread;
};

Times TimeEntriesAlone(std::FILE* const archive) {
    std::vector<unsigned char> packed(kPackedBlock);
    // One buffer for every entry, sized once: its pages are not the decoder's work.
    unsigned largest = 0;
    for (unsigned i = 0; i < l_uiEntries; ++i) {
        largest = std::max(largest, l_aEntries[i].m_uiBytes);
    }
    std::vector<unsigned char> content(largest);
    Clock::time_point const start = Clock::now();
    double const startThread = ThreadMicroseconds();
    for (unsigned i = 0; i < l_uiEntries; ++i) {
        Entry const& entry = l_aEntries[i];
        unsigned const* const words = io::Archiver::s_pVirtual[entry.m_uiNode].m_aWord;
        unsigned const size = words[io::kFileSize];
        unsigned const stored = words[io::kFileStoredSize];
        unsigned const wanted = std::min(entry.m_uiBytes, size);
        if (wanted == 0) {
            continue;
        }
        if (std::fseek(archive, static_cast<long>(words[io::kFilePosition]), SEEK_SET) != 0) {
            return Times{-1, -1};
        }
        if (stored >= size) {
            if (std::fread(content.data(), 1, wanted, archive) != wanted) {
                return Times{-1, -1};
            }
            continue;
        }
        lzma_options_lzma options;
        std::memset(&options, 0, sizeof(options));
        options.dict_size = io::kLzmaDictionarySize;
        options.lc = io::kLzmaLiteralContextBits;
        options.lp = io::kLzmaLiteralPositionBits;
        options.pb = io::kLzmaPositionBits;
        options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
        lzma_set_ext_size(options, size);
        lzma_filter const filters[] = {{LZMA_FILTER_LZMA1EXT, &options},
                                       {LZMA_VLI_UNKNOWN, nullptr}};
        lzma_stream stream = LZMA_STREAM_INIT;
        if (lzma_raw_decoder(&stream, filters) != LZMA_OK) {
            return Times{-1, -1};
        }
        stream.next_out = content.data();
        stream.avail_out = wanted;
        unsigned left = stored;
        lzma_ret result = LZMA_OK;
        while (stream.avail_out != 0 && result == LZMA_OK) {
            if (stream.avail_in == 0 && left != 0) {
                std::size_t const want = std::min<std::size_t>(left, kPackedBlock);
                std::size_t const got = std::fread(packed.data(), 1, want, archive);
                left -= static_cast<unsigned>(got);
                stream.next_in = packed.data();
                stream.avail_in = got;
                if (got == 0) {
                    break;
                }
            }
            result = lzma_code(&stream, LZMA_RUN);
        }
        lzma_end(&stream);
        // A pass that stops short of what the change read measures less than it should.
        if (stream.avail_out != 0) {
            return Times{-1, -1};
        }
    }
    return Times{std::chrono::duration<double, std::micro>(Clock::now() - start).count(),
                 ThreadMicroseconds() - startThread};
}

// The median of the passes, of the wall times and of the processor times apart.
Times MedianTimeAlone() {
    std::string const path =
        std::string(CSystemData::Instance()->GetCurrentTitlePath()) + "data.arc";
    std::FILE* const archive = std::fopen(path.c_str(), "rb");
    if (archive == nullptr) {
        return Times{-1, -1};
    }
    double walls[kTimingPasses];
    double threads[kTimingPasses];
    for (int i = 0; i < kTimingPasses; ++i) {
        Times const times = TimeEntriesAlone(archive);
        walls[i] = times.m_fWall;
        threads[i] = times.m_fThread;
    }
    std::fclose(archive);
    std::sort(walls, walls + kTimingPasses);
    std::sort(threads, threads + kTimingPasses);
    return Times{walls[kTimingPasses / 2], threads[kTimingPasses / 2]};
}

// Callgrind's dump writes the costs of the thread it last saw running instrumented code, which
// need not be the one that asks: with instrumentation off it does not follow the switches, and
// another thread (the sound's) may have run instrumented code last. So the dump is asked for
// with instrumentation on (turning it on when it is already on changes nothing), where this
// thread's first instrumented block makes it the current one; instrumentation ends after it.
void DumpThisThread(char const* const label) {
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS_AT(label);
    CALLGRIND_STOP_INSTRUMENTATION;
}

// One pass of liblzma alone over the change's entries, instrumented and dumped as "lzma N".
void CountEntriesAlone(int const change) {
    std::string const path =
        std::string(CSystemData::Instance()->GetCurrentTitlePath()) + "data.arc";
    std::FILE* const archive = std::fopen(path.c_str(), "rb");
    if (archive == nullptr) {
        return;
    }
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    Times const times = TimeEntriesAlone(archive);
    char label[32];
    std::snprintf(label, sizeof(label), "%s %d", times.m_fWall < 0 ? "lzma-failed" : "lzma",
                  change);
    DumpThisThread(label);
    std::fclose(archive);
}

class StateRunner final : public host::FrameRunner {
public:
    StateRunner(CAppInterface& app, bool const windows) : m_app(app), m_bWindows(windows) {}

    void Frame(math::Fixed const dt) override {
        std::uint64_t const microseconds = host::Microseconds(dt);
        Halvorin::Vask::HostAdvanceKernelClock(microseconds);
        Halvorin::Vask::HostAdvanceAudioClock(microseconds);
        Segment const before = Classify();
        bool const running = StateManager::s_pInstance != nullptr &&
                             StateManager::s_pInstance->GetPhase() == StateManager::kPhaseRunning;
        bool const measure = m_bWindows && running && before == m_cSegment &&
                             m_iSteady % kWindowEvery < kWindowFrames;
        if (measure && !m_bInstrumented) {
            CALLGRIND_START_INSTRUMENTATION;
            m_bInstrumented = true;
        } else if (!measure && m_bInstrumented) {
            CALLGRIND_STOP_INSTRUMENTATION;
            m_bInstrumented = false;
        }
        bench::ResetHeapWatch();
        In([this, measure] {
            if (measure) {
                CALLGRIND_ZERO_STATS;
            }
            m_app.Update();
        });
        glFlush();
        Segment const after = Classify();
        bool const steady = running && before == after &&
                            StateManager::s_pInstance->GetPhase() == StateManager::kPhaseRunning;
        if (measure && steady) {
            char label[96];
            std::snprintf(label, sizeof(label), "frame %s %d %s %d", StateName(after.m_eState),
                          after.m_iMode, after.m_sView, m_iFrame);
            CALLGRIND_DUMP_STATS_AT(label);
        }
        if (!(after == m_cSegment)) {
            EndSegment();
            m_cSegment = after;
        }
        m_iSteady = steady ? m_iSteady + 1 : m_iSteady;
        unsigned const lowest = bench::LowestHeapFree();
        if (lowest != ~0u && mem::g_pMasterHeap != nullptr) {
            unsigned const size = static_cast<unsigned>(mem::g_pMasterHeap->GetStorageEnd() -
                                                        mem::g_pMasterHeap->GetStorage());
            m_uiPeak = std::max(m_uiPeak, size - lowest);
        }
        if (l_cChange.m_bDone) {
            ReportChange();
        }
        ++m_iFrame;
    }

    bool IsOver() const override { return HostHasAppPopped(); }

    // Runs work with the game's heap current.
    template <typename Work>
    void In(Work const& work) {
        m_cHeap.In(work);
    }

    void Finish() {
        if (m_bInstrumented) {
            CALLGRIND_STOP_INSTRUMENTATION;
            m_bInstrumented = false;
        }
        EndSegment();
    }

private:
    void EndSegment() {
        if (m_cSegment.m_eState == kStateGame && m_uiPeak != 0) {
            std::printf("view %s %d %s %u\n", StateName(m_cSegment.m_eState), m_cSegment.m_iMode,
                        m_cSegment.m_sView, m_uiPeak);
        }
        m_uiPeak = 0;
        m_iSteady = 0;
    }

    void ReportChange() {
        StateManager* const states = StateManager::s_pInstance;
        EGameState const to = states != nullptr ? states->GetCurrentStateType() : kStateNone;
        unsigned bytes = 0;
        for (unsigned i = 0; i < l_uiEntries; ++i) {
            bytes += l_aEntries[i].m_uiBytes;
        }
        ++l_iChanges;
        char label[96];
        std::snprintf(label, sizeof(label), "change %d %s %s %d", l_iChanges,
                      StateName(l_cChange.m_eFrom), StateName(to),
                      to == kStateGame ? CurrentGameMode() : -1);
        DumpThisThread(label);
        Times const alone = MedianTimeAlone();
        if (RUNNING_ON_VALGRIND) {
            CountEntriesAlone(l_iChanges);
        }
        std::printf("change %s %s %d %.0f %u %u %.0f %.0f %.0f %.0f\n",
                    StateName(l_cChange.m_eFrom), StateName(to),
                    to == kStateGame ? CurrentGameMode() : -1, l_cChange.m_fMicroseconds,
                    l_uiEntries, bytes, alone.m_fWall, l_cChange.m_fGlMicroseconds,
                    l_cChange.m_fThreadMicroseconds, alone.m_fThread);
        l_cChange = Change{};
    }

    CAppInterface& m_app;
    bool const m_bWindows;
    bool m_bInstrumented = false;
    bench::GameHeap m_cHeap;
    Segment m_cSegment;
    int m_iSteady = 0;  // steady frames of the segment so far
    int m_iFrame = 0;
    unsigned m_uiPeak = 0;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: bench_states --script FILE [--cheats on|off] [--download DIR] "
                 "[--windows]\n");
    return 2;
}

// Here the device's stand-ins share the program with the module, and the replaced allocation
// operators: their statics may hold blocks of the game's heap, which is gone by now. The program
// leaves without running static destructors.
[[noreturn]] void Leave(int const status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace

int main(int argc, char** argv) {
    std::string scriptPath;
    std::vector<std::pair<std::string, std::string>> settingsGiven;
    bool windows = false;
    for (int i = 1; i < argc; ++i) {
        std::string const argument = argv[i];
        bool const hasValue = i + 1 < argc;
        if (argument == "--script" && hasValue) {
            scriptPath = argv[++i];
        } else if ((argument == "--cheats" || argument == "--download") && hasValue) {
            settingsGiven.emplace_back(argument.substr(2), argv[++i]);
        } else if (argument == "--windows") {
            windows = true;
        } else {
            return Usage();
        }
    }
    if (scriptPath.empty()) {
        return Usage();
    }
    host::PlayOptions options;
    if (!host::ReadScript(scriptPath, options.events)) {
        return 2;
    }
    char profile[] = "/tmp/gt-bench-states-XXXXXX";
    if (mkdtemp(profile) == nullptr) {
        return 1;
    }
    options.shotDirectory = std::string(profile) + "/shots";
    host::DeviceSettings settings;
    std::string error;
    if (!host::LoadDeviceSettings(profile, settings, error)) {
        std::fprintf(stderr, "bench_states: %s\n", error.c_str());
        return 1;
    }
    bool downloads = false;
    for (auto const& given : settingsGiven) {
        std::string key = given.first;
        if (key == "download") {
            key += " " + std::to_string(settings.player);
            if (!downloads) {
                settings.downloads[settings.player].clear();
                downloads = true;
            }
        }
        std::string warning;
        std::string const wrong = host::SetDeviceSetting(key, given.second, settings, warning);
        if (!wrong.empty()) {
            std::fprintf(stderr, "bench_states: --%s: %s\n", given.first.c_str(), wrong.c_str());
            return 2;
        }
    }
    host::PrepareHost();
    if (!host::ApplyDeviceSettings(profile, settings) || !host::CheckTitleArchive() ||
        !host::MakeDirectories(options.shotDirectory)) {
        return 1;
    }
    Halvorin::Vask::HostSetKernelClock(Halvorin::Vask::kKernelClockVirtual);
    HostResetAppManager();
    boost::shared_ptr<CAppInterface> app;
    StateRunner* runner = nullptr;
    app = CreateApp(nullptr);
    runner = new StateRunner(*app, windows);
    runner->In([&app] { app->Enter(); });
    bool const played = host::Play(*runner, options);
    runner->In([&app] { app->Exit(); });
    runner->Finish();
    app.reset();
    std::string const command = std::string("rm -rf '") + profile + "'";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "bench_states: %s is left behind\n", profile);
    }
    Leave(played ? 0 : 1);
}
