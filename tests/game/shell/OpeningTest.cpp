// The title's opening as the device runs it: the splash (logo, title, prompt and title line) and
// the opening slideshow, driven frame by frame through the application object at the fixed
// frame time with button presses and taps fed to the device's input stand-ins; the slides'
// timing, the skips, the next state chosen from the game data store, the music's volume, and a
// slideshow file or picture that is missing or has durations of 0. The module's own static
// objects serve; the engine runs on its master heap with GL off (the heap-backed allocation
// operators must not serve Mesa), the test's own blocks off it. The frames themselves are
// compared with golden pictures by the host program's tests.
#include "AppManagerHost.h"
#include "HostSettings.h"
#include "audio/SoundManager.h"
#include "base/Str.h"
#include "gfx/Texture.h"
#include "gui/Image.h"
#include "gui/TextBox.h"
#include "memory/MEM_Heap.h"
#include "shell/App.h"
#include "shell/GameData.h"
#include "shell/GameParts.h"
#include "shell/NisDialogState.h"
#include "shell/NisState.h"
#include "shell/SplashState.h"
#include "shell/StateManager.h"
#include "startup/Engine.h"
#include "support/DebugCaptureGuard.h"
#include "support/Files.h"
#include "support/ScratchTitle.h"
#include "vask/AudioHost.h"
#include "vask/ButtonVun.h"
#include "vask/InputInjection.h"
#include "vask/KernelHost.h"
#include "vask/OpenGLConfig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The device's frame: 16667 microseconds, which the game takes as 1092/65536 s.
constexpr std::uint64_t kFrameMicroseconds = 16667;
constexpr double kFrameSeconds = 1092.0 / 65536.0;
// Frames of a length of seconds, rounded up.
constexpr int FramesOf(double const seconds) {
    return static_cast<int>(seconds / kFrameSeconds + 0.999);
}

// Builds the real splash and slideshow, and records the state that follows them (built as a
// state that does nothing) with the request's first argument and the game mode at its build.
// With a story's files given, start-up goes to that story instead: story 0 as the current state,
// story 1 laid over a state that does nothing, as the front end lays it; the hangar console the
// compass-rose story hands back to is a flag.
class OpeningParts final : public GameParts {
public:
    BaseState* BuildState(EGameState const state, void* const first, void*) override {
        if (m_sStoryScript != nullptr) {
            if (state == kStateSplash) {
                return new ToStory(m_iStory);
            }
            if (state == kStateNisDialog) {
                return new NisDialogState(first, m_sStoryScript, m_sStoryLayout);
            }
        }
        switch (state) {
            case kStateSplash:
                return m_bStraightToNis ? static_cast<BaseState*>(new ToNis)
                                        : static_cast<BaseState*>(new SplashState);
            case kStateNis:
                return new NisState(m_sNisFile);
            default:
                m_eBuilt = state;
                m_pFirst = first;
                m_iModeAtBuild = GameData::s_pData->m_iGameMode;
                return new Plain;
        }
    }

    // Start-up goes straight on to the slideshow (a file of the test's own title).
    bool m_bStraightToNis = false;
    char const* m_sNisFile = NisState::kSlideshowFile;
    EGameState m_eBuilt = kStateNone;
    void* m_pFirst = nullptr;
    int m_iModeAtBuild = -1;

    void HandBackToConsole() override { ++m_iHandBacks; }
    bool IsConsoleReady() override { return m_bConsoleReady; }
    void ShowLoadingBanner() override { ++m_iBanners; }
    char const* m_sStoryScript = nullptr;
    char const* m_sStoryLayout = nullptr;
    int m_iStory = 0;
    bool m_bConsoleReady = true;
    int m_iHandBacks = 0;
    int m_iBanners = 0;

private:
    class Plain final : public BaseState {
        void Spawn() override {}
    };
    class ToNis final : public BaseState {
        void Spawn() override {}
        void Update(math::Fixed) override {
            StateManager::s_pInstance->RequestNewState(kStateNis, nullptr, nullptr);
        }
    };
    class ToStory final : public BaseState {
    public:
        explicit ToStory(int const story) : m_iStory(story) {}

    private:
        void Spawn() override {}
        void Update(math::Fixed) override {
            void* const argument = reinterpret_cast<void*>(static_cast<std::intptr_t>(m_iStory));
            if (m_iStory == 0) {
                StateManager::s_pInstance->RequestNewState(kStateNisDialog, argument, nullptr);
            } else if (!m_bLaid) {
                m_bLaid = true;
                StateManager::s_pInstance->RequestNewLayeredState(kStateNisDialog, argument,
                                                                  nullptr);
            }
        }
        int const m_iStory;
        bool m_bLaid = false;
    };
};

class OpeningTest : public ::testing::Test {
protected:
    void SetUp() override {
        Halvorin::Vask::HostSetGLEnabled(false);
        Halvorin::Vask::HostResetKernelClock();
        Halvorin::Vask::HostSetAudioClock(Halvorin::Vask::kAudioClockVirtual);
        HostSetTitlePath(GT_SAMPLE_DATA_DIR);
        GameParts::s_pInstance = &m_parts;
    }
    void TearDown() override {
        if (m_bEntered) {
            mem::PopHeap();
            m_app.Exit();
        }
        GameParts::s_pInstance = nullptr;
        startup::StopEngine();
        Halvorin::Vask::HostSetGLEnabled(true);
        Halvorin::Vask::HostResetKernelClock();
        if (HasFailure()) {
            m_title.Keep();
        }
    }

    // The title of the test's own files, loose in the scratch title directory (no archive),
    // with the slides and the missing-image picture of the sample title.
    void UseOwnTitle() {
        HostSetTitlePath(m_title.Title().c_str());
        for (char const* const picture :
             {"stock/missingimage.oot", "nis/open_nis/slide1.oot", "nis/open_nis/slide2.oot"}) {
            ASSERT_TRUE(m_title.WriteTitle(
                picture, support::ReadFile(std::string(GT_SAMPLE_DATA_DIR "staging/") + picture)))
                << picture;
        }
    }
    // A slideshow of the own title that start-up goes straight to.
    void OwnSlideshow(std::string const& xml) {
        ASSERT_NO_FATAL_FAILURE(UseOwnTitle());
        ASSERT_TRUE(m_title.WriteTitle("show.xml", support::Bytes(xml.begin(), xml.end())));
        m_parts.m_bStraightToNis = true;
        m_parts.m_sNisFile = "show.xml";
    }

    void Enter() {
        m_app.Enter();
        m_bEntered = true;
        mem::PushHeap(nullptr);
    }
    // The title left, for another start within the test.
    void Leave() {
        mem::PopHeap();
        m_app.Exit();
        m_bEntered = false;
        startup::StopEngine();
        Halvorin::Vask::HostResetKernelClock();
    }
    // One frame of the device: buttons and touch reach the title before its update.
    void Frame() {
        Halvorin::Vask::HostFlushButtonEvents();
        Halvorin::Vask::HostAdvanceKernelClock(kFrameMicroseconds);
        Halvorin::Vask::HostAdvanceAudioClock(kFrameMicroseconds);
        mem::PopHeap();
        m_app.Update();
        mem::PushHeap(nullptr);
        ++m_iFrame;
    }
    void Frames(int count) {
        while (count-- > 0) {
            Frame();
        }
    }
    // A press of A held for one frame.
    void PressA() {
        Halvorin::Vask::HostPushButtons(Halvorin::Vask::kDeviceButtonA,
                                        Halvorin::Vask::kDeviceButtonA);
        Frame();
        Halvorin::Vask::HostPushButtons(0, Halvorin::Vask::kDeviceButtonA);
    }
    // A tap held for two frames.
    void Tap(int const x, int const y) {
        Halvorin::Vask::HostPushTouch(true, x, y);
        Frame();
        Frame();
        Halvorin::Vask::HostPushTouch(false, x, y);
    }
    // Frames until the test holds, at most limit; false when it never did.
    template <typename F>
    bool RunUntil(F const& test, int limit) {
        for (; limit > 0; --limit) {
            if (test()) {
                return true;
            }
            Frame();
        }
        return test();
    }

    static EGameState Current() { return StateManager::s_pInstance->GetCurrentStateType(); }
    static SplashState* Splash() {
        return Current() == kStateSplash
                   ? static_cast<SplashState*>(StateManager::s_pInstance->GetCurrentState())
                   : nullptr;
    }
    static NisState* Nis() {
        return Current() == kStateNis
                   ? static_cast<NisState*>(StateManager::s_pInstance->GetCurrentState())
                   : nullptr;
    }
    static bool Requested() {
        return StateManager::s_pInstance->GetPhase() != StateManager::kPhaseRunning;
    }
    // Runs the splash until its title shows its prompt.
    void ToThePrompt() {
        ASSERT_TRUE(RunUntil(
            [] {
                return Splash() != nullptr &&
                       Splash()->GetPhase() == SplashState::kPhaseTitleShown &&
                       Splash()->GetPrompt()->m_bVisible;
            },
            FramesOf(7)));
    }
    // Runs until the slideshow runs.
    void ToTheSlideshow() {
        ASSERT_TRUE(RunUntil([] { return Nis() != nullptr; }, FramesOf(3)));
    }
    static int Count(std::string const& text) {
        std::string const log = support::Captured();
        int count = 0;
        for (std::string::size_type at = log.find(text); at != std::string::npos;
             at = log.find(text, at + 1)) {
            ++count;
        }
        return count;
    }

    support::DebugCaptureGuard const m_quiet;
    support::ScratchTitle m_title{"opening"};
    OpeningParts m_parts;
    tobb::App m_app;
    bool m_bEntered = false;
    int m_iFrame = 0;
};

// ---- The splash ----

TEST_F(OpeningTest, WithoutInputTheLogoAndTheTitleComeOnTheirOwnAndTheTitleWaits) {
    Enter();
    // Start-up builds the splash on the second update; the logo's fade-in, then 2 s, then its
    // fade-out and the title's fade-in, then 2 s to the prompt.
    struct Step {
        SplashState::ePhase m_ePhase;
        double m_dSeconds;  // from the splash's first update to the phase's start
    };
    Step const steps[] = {{SplashState::kPhaseLogoShown, 0.5},
                          {SplashState::kPhaseFading, 2.5},
                          {SplashState::kPhaseTitleShown, 4.0}};
    Frames(2);
    ASSERT_NE(Splash(), nullptr);
    int const start = m_iFrame;
    EXPECT_EQ(Splash()->GetLogo()->m_color.a, 0);
    for (Step const& step : steps) {
        ASSERT_TRUE(RunUntil([&step] { return Splash()->GetPhase() == step.m_ePhase; }, 300))
            << step.m_ePhase;
        double const seconds = (m_iFrame - start) * kFrameSeconds;
        EXPECT_NEAR(seconds, step.m_dSeconds, 0.07) << step.m_ePhase;
    }
    EXPECT_FALSE(Splash()->GetPrompt()->m_bVisible);
    ASSERT_NO_FATAL_FAILURE(ToThePrompt());
    EXPECT_NEAR((m_iFrame - start) * kFrameSeconds, 6.0, 0.07);
    // The title waits for the child, and speaks its line once.
    Frames(FramesOf(10));
    EXPECT_EQ(Splash()->GetPhase(), SplashState::kPhaseTitleShown);
    EXPECT_EQ(Count("Splash: the prompt and the title line\n"), 1);
    EXPECT_FALSE(Requested());
}

TEST_F(OpeningTest, APressOrATapOnTheLogoStartsItsFadeOutAtOnce) {
    for (bool const tap : {false, true}) {
        SCOPED_TRACE(tap ? "tap" : "A");
        Enter();
        ASSERT_TRUE(RunUntil(
            [] {
                return Splash() != nullptr && Splash()->GetPhase() == SplashState::kPhaseLogoShown;
            },
            FramesOf(1)));
        Frames(10);
        if (tap) {
            Halvorin::Vask::HostPushTouch(true, 160, 120);
            Frame();
            Halvorin::Vask::HostPushTouch(false, 160, 120);
        } else {
            PressA();
        }
        EXPECT_EQ(Splash()->GetPhase(), SplashState::kPhaseFading);
        Leave();
    }
}

TEST_F(OpeningTest, TheTitleIgnoresTheChildForTwoSecondsThenFadesOutToTheSlideshow) {
    Enter();
    ASSERT_TRUE(RunUntil(
        [] { return Splash() != nullptr && Splash()->GetPhase() == SplashState::kPhaseTitleShown; },
        FramesOf(5)));
    // Within the first 2 s neither A nor a tap does anything; the prompt and the line come
    // first.
    Frames(20);
    PressA();
    Frames(20);
    Tap(160, 200);
    EXPECT_EQ(Splash()->GetPhase(), SplashState::kPhaseTitleShown);
    EXPECT_EQ(Count("Splash: the prompt and the title line\n"), 0);
    ASSERT_NO_FATAL_FAILURE(ToThePrompt());
    PressA();
    EXPECT_EQ(Splash()->GetPhase(), SplashState::kPhaseTitleOut);
    EXPECT_FALSE(Splash()->GetPrompt()->m_bVisible);
    int const out = m_iFrame;
    ASSERT_TRUE(RunUntil(Requested, FramesOf(2)));
    EXPECT_NEAR((m_iFrame - out) * kFrameSeconds, 1.0, 0.07);
    EXPECT_EQ(StateManager::s_pInstance->GetRequestedState(), kStateNis);
    EXPECT_EQ(Count("Splash: the opening slideshow follows\n"), 1);
    ASSERT_NO_FATAL_FAILURE(ToTheSlideshow());
}

TEST_F(OpeningTest, ATapOnTheTitleAfterThePromptMovesOn) {
    Enter();
    ASSERT_NO_FATAL_FAILURE(ToThePrompt());
    Tap(300, 20);
    EXPECT_EQ(Splash()->GetPhase(), SplashState::kPhaseTitleOut);
    ASSERT_NO_FATAL_FAILURE(ToTheSlideshow());
}

TEST_F(OpeningTest, ThePromptIsTheBlueOfItsChannelsOver255) {
    Enter();
    Frames(2);
    ASSERT_NE(Splash(), nullptr);
    gfx::Color4 const colour = Splash()->GetPrompt()->GetColor();
    EXPECT_NEAR(colour.r.ToFloat(), 80 / 255.0, 0.001);
    EXPECT_NEAR(colour.g.ToFloat(), 165 / 255.0, 0.001);
    EXPECT_NEAR(colour.b.ToFloat(), 190 / 255.0, 0.001);
    EXPECT_EQ(colour.a, 1);
    EXPECT_STREQ(Splash()->GetPrompt()->GetText(), "Touch the screen or press A to start!");
    EXPECT_STREQ(Splash()->GetPrompt()->GetFontPath(), "Font/KivCurry");
    EXPECT_EQ(Splash()->GetPrompt()->m_fWidth, 320);
    EXPECT_EQ(Splash()->GetPrompt()->m_fHeight, 240);
}

// ---- The slideshow ----

TEST_F(OpeningTest, SlidesStayForTheirDelayAndFadeForTheirFadeThenTheNextStateIsRequested) {
    ASSERT_NO_FATAL_FAILURE(
        OwnSlideshow("<nis><image file_name=\"nis/open_nis/slide1.png\" delay_duration=\"1.0\" "
                     "fade_duration=\"0.5\"/><image file_name=\"nis/open_nis/slide2.png\" "
                     "delay_duration=\"0.5\" fade_duration=\"0.5\"/></nis>"));
    Enter();
    ASSERT_NO_FATAL_FAILURE(ToTheSlideshow());
    ASSERT_EQ(Nis()->GetSlideCount(), 2);
    // The slideshow's first update was in the frame that built it.
    int previous = m_iFrame - 1;
    struct Moment {
        char const* m_sWhat;
        int m_iSlides;
        bool m_bFading;
        double m_dSeconds;  // after the moment before
    };
    Moment const moments[] = {{"first fades", 2, true, 1.0},
                              {"first removed", 1, false, 0.5},
                              {"second fades", 1, true, 0.5},
                              {"second removed", 0, false, 0.5}};
    for (Moment const& moment : moments) {
        ASSERT_TRUE(RunUntil(
            [&moment] {
                NisState::tSlide const* const top = Nis()->GetTopSlide();
                return Nis()->GetSlideCount() == moment.m_iSlides &&
                       (top == nullptr || top->m_bFading == moment.m_bFading);
            },
            FramesOf(1)))
            << moment.m_sWhat;
        // Each step may come a frame or two late: the timer is compared before it grows, and a
        // fade's end is reported in the update after it reached its end.
        EXPECT_NEAR((m_iFrame - previous) * kFrameSeconds, moment.m_dSeconds, 0.04)
            << moment.m_sWhat;
        previous = m_iFrame;
    }
    // The removal of the last slide closes the show; the request comes in the next update.
    EXPECT_TRUE(Nis()->IsClosing());
    EXPECT_FALSE(Requested());
    Frame();
    EXPECT_TRUE(Requested());
    EXPECT_EQ(StateManager::s_pInstance->GetRequestedState(), kStateNisDialog);
}

TEST_F(OpeningTest, DurationsOfNothingEndAtOnce) {
    struct Case {
        char const* m_sSlides;
        int m_iMostFrames;      // from the show's build to the next state's request
        bool m_bFadingAtFirst;  // the top slide fades after the first update
    };
    Case const cases[] = {
        {"<image file_name=\"nis/open_nis/slide1.png\"/>", 3, false},
        {"<image file_name=\"nis/open_nis/slide1.png\" delay_duration=\"0\" fade_duration=\"0\"/>"
         "<image file_name=\"nis/open_nis/slide2.png\" delay_duration=\"0\" "
         "fade_duration=\"0\"/>",
         4, false},
        {"<image file_name=\"nis/open_nis/slide1.png\" delay_duration=\"-3\" "
         "fade_duration=\"-1\"/>",
         3, false},
        // A delay of nothing starts the fade in the first update.
        {"<image file_name=\"nis/open_nis/slide1.png\" delay_duration=\"0\" "
         "fade_duration=\"0.25\"/>",
         FramesOf(0.25) + 4, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sSlides);
        ASSERT_NO_FATAL_FAILURE(OwnSlideshow(std::string("<nis>") + c.m_sSlides + "</nis>"));
        Enter();
        ASSERT_NO_FATAL_FAILURE(ToTheSlideshow());
        NisState::tSlide const* const top = Nis()->GetTopSlide();
        EXPECT_EQ(top != nullptr && top->m_bFading, c.m_bFadingAtFirst);
        EXPECT_TRUE(RunUntil(Requested, c.m_iMostFrames - 1));
        Leave();
    }
}

TEST_F(OpeningTest, ASkipFadesTheTopSlideOverTwoSecondsAndHidesTheRest) {
    ASSERT_NO_FATAL_FAILURE(
        OwnSlideshow("<nis><image file_name=\"nis/open_nis/slide1.png\" delay_duration=\"5\" "
                     "fade_duration=\"0.5\"/><image file_name=\"nis/open_nis/slide2.png\" "
                     "delay_duration=\"5\" fade_duration=\"0.5\"/></nis>"));
    Enter();
    ASSERT_NO_FATAL_FAILURE(ToTheSlideshow());
    Frames(10);
    PressA();
    int const skipped = m_iFrame;
    ASSERT_TRUE(Nis()->IsClosing());
    EXPECT_TRUE(Nis()->GetTopSlide()->m_bFading);
    EXPECT_FALSE(Nis()->GetSlide(1)->m_pPicture->m_bVisible);
    EXPECT_EQ(Count("NisState: closed; state 6 follows\n"), 1);
    // A again changes nothing: the fade goes on over its 2 s.
    Frames(30);
    PressA();
    EXPECT_EQ(Count("NisState: closed; state 6 follows\n"), 1);
    ASSERT_TRUE(RunUntil(Requested, FramesOf(3)));
    EXPECT_NEAR((m_iFrame - skipped) * kFrameSeconds, 2.0, 0.07);
}

TEST_F(OpeningTest, ASkipWhileTheTopSlideFadesKeepsItsFade) {
    ASSERT_NO_FATAL_FAILURE(
        OwnSlideshow("<nis><image file_name=\"nis/open_nis/slide1.png\" delay_duration=\"0.2\" "
                     "fade_duration=\"0.5\"/><image file_name=\"nis/open_nis/slide2.png\" "
                     "delay_duration=\"5\" fade_duration=\"0.5\"/></nis>"));
    Enter();
    ASSERT_NO_FATAL_FAILURE(ToTheSlideshow());
    ASSERT_TRUE(RunUntil([] { return Nis()->GetTopSlide()->m_bFading; }, FramesOf(1)));
    int const fading = m_iFrame;
    Frames(5);
    PressA();
    ASSERT_TRUE(RunUntil(Requested, FramesOf(3)));
    EXPECT_NEAR((m_iFrame - fading) * kFrameSeconds, 0.5, 0.07);
}

TEST_F(OpeningTest, ATapOnTheTopSlideEndsTheShow) {
    ASSERT_NO_FATAL_FAILURE(
        OwnSlideshow("<nis><image file_name=\"nis/open_nis/slide1.png\" delay_duration=\"5\" "
                     "fade_duration=\"0.5\"/></nis>"));
    Enter();
    ASSERT_NO_FATAL_FAILURE(ToTheSlideshow());
    Frames(5);
    Tap(40, 40);
    EXPECT_TRUE(Nis()->IsClosing());
    ASSERT_TRUE(RunUntil(Requested, FramesOf(3)));
}

TEST_F(OpeningTest, AMissingSlideshowShowsNothingAndWaitsForA) {
    ASSERT_NO_FATAL_FAILURE(UseOwnTitle());
    m_parts.m_bStraightToNis = true;
    m_parts.m_sNisFile = "nis/none.xml";
    Enter();
    ASSERT_NO_FATAL_FAILURE(ToTheSlideshow());
    EXPECT_EQ(Nis()->GetSlideCount(), 0);
    EXPECT_NE(support::Captured().find("NisState: no slides in nis/none.xml\n"), std::string::npos);
    Frames(FramesOf(5));
    EXPECT_FALSE(Requested());
    // A closes the show at once; the next update requests the next state.
    PressA();
    EXPECT_TRUE(Nis()->IsClosing());
    EXPECT_FALSE(Requested());
    Frame();
    EXPECT_TRUE(Requested());
}

TEST_F(OpeningTest, AMissingPictureShowsTheMissingImage) {
    ASSERT_NO_FATAL_FAILURE(OwnSlideshow(
        "<nis><image file_name=\"nis/gone.png\" delay_duration=\"1\" fade_duration=\"1\"/>"
        "<image file_name=\"nis/open_nis/slide1.png\" delay_duration=\"1\" "
        "fade_duration=\"1\"/><image delay_duration=\"1\" fade_duration=\"1\"/></nis>"));
    Enter();
    ASSERT_NO_FATAL_FAILURE(ToTheSlideshow());
    ASSERT_EQ(Nis()->GetSlideCount(), 3);
    // The missing-image picture is 64 pixels square; the slide the whole screen.
    for (int i : {0, 2}) {
        gfx::Texture const* const missing = Nis()->GetSlide(i)->m_pPicture->GetTexture();
        ASSERT_NE(missing, nullptr);
        EXPECT_EQ(Nis()->GetSlide(i)->m_pPicture->m_fWidth, 64) << i;
    }
    EXPECT_EQ(Nis()->GetSlide(1)->m_pPicture->m_fWidth, 320);
    EXPECT_NE(support::Captured().find("NisState: an image of show.xml names no file_name\n"),
              std::string::npos);
}

TEST_F(OpeningTest, TheShowChoosesTheStoryTheFrontEndOrTheHeadquartersChoice) {
    struct Case {
        bool m_bPlayedStory;
        char const* m_sHeadquarters;
        EGameState m_eNext;
        int m_iMode;
    };
    Case const cases[] = {
        {false, nullptr, kStateNisDialog, kModeMission},
        {false, "europe", kStateNisDialog, kModeMission},
        {true, "europe", kStateFrontend, kModeMission},
        {true, nullptr, kStateGame, kModeHeadquarters},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.m_bPlayedStory) + " " +
                     (c.m_sHeadquarters != nullptr ? c.m_sHeadquarters : "none"));
        ASSERT_NO_FATAL_FAILURE(
            OwnSlideshow("<nis><image file_name=\"nis/open_nis/slide1.png\" "
                         "delay_duration=\"0.1\" fade_duration=\"0.1\"/></nis>"));
        m_parts.m_eBuilt = kStateNone;
        m_parts.m_pFirst = reinterpret_cast<void*>(1);
        Enter();
        mem::PopHeap();
        GameData::s_pData->m_bHasPlayedFrontendNis = c.m_bPlayedStory;
        GameData::s_pData->m_iGameMode = kModeMission;
        GameData::s_pData->m_szHQLocation =
            c.m_sHeadquarters != nullptr ? str::dup(c.m_sHeadquarters) : nullptr;
        mem::PushHeap(nullptr);
        ASSERT_NO_FATAL_FAILURE(ToTheSlideshow());
        EXPECT_TRUE(RunUntil([this] { return m_parts.m_eBuilt != kStateNone; }, FramesOf(2)));
        EXPECT_EQ(m_parts.m_eBuilt, c.m_eNext);
        EXPECT_EQ(m_parts.m_pFirst, nullptr);
        EXPECT_EQ(m_parts.m_iModeAtBuild, c.m_iMode);
        EXPECT_TRUE(GameData::s_pData->m_bNisClosed);
        Leave();
    }
}

TEST_F(OpeningTest, TheMusicPlaysAtOnePointFourDuringTheShowAndFullAfterIt) {
    m_parts.m_bStraightToNis = true;
    Enter();
    ASSERT_NO_FATAL_FAILURE(ToTheSlideshow());
    EXPECT_STREQ(Nis()->GetMusicID(), "MUS_OPEN_NIS_001");
    int const channel = GameData::s_pData->m_cMusic.GetChannel();
    ASSERT_NE(channel, -1);
    audio::SoundManager::tSoundInfo const* const info =
        (*audio::SoundManager::s_vSounds)[static_cast<unsigned>(channel)];
    EXPECT_EQ(info->m_fVolume.Raw(), 0x16666);
    Frames(10);
    EXPECT_EQ(info->m_fVolume.Raw(), 0x16666);
    // The show's end puts the channel back to full volume before the music stops (the state
    // manager's teardown then rebuilds the sound channels).
    mem::PopHeap();
    Nis()->Exit();
    mem::PushHeap(nullptr);
    EXPECT_EQ(info->m_fVolume, 1);
    EXPECT_EQ(GameData::s_pData->m_cMusic.GetChannel(), -1);
}

// ---- The story dialogue ----

// The story of the test's own files, which start-up goes to, on a stage of plain views: a
// background, the sequences' views with their frames, and the three characters, each with its
// five frames of body, lips and eyes and its slides in and out.
class StoryTest : public OpeningTest {
protected:
    static std::string FrameViews(int const count) {
        std::string views;
        for (int tag = 0; tag < count; ++tag) {
            views += "<view tag=\"" + std::to_string(tag) + "\" size=\"4,4\"/>";
        }
        return views;
    }
    // A character waiting at x, sliding in to x + step and back.
    static std::string Character(char const* const name, int const x, int const step) {
        std::string view = std::string("<view name=\"") + name + "\" x=\"" + std::to_string(x) +
                           "\" size=\"10,10\"><anim name=\"appear\" type=\"slide\" end=\"" +
                           std::to_string(x + step) +
                           ",0\" duration=\"0.35\"/><anim name=\"disappear\" type=\"slide\" "
                           "end=\"" +
                           std::to_string(x) + ",0\" duration=\"0.35\"/>";
        for (char const* const part : {"body", "lips", "eyes"}) {
            view += std::string("<view name=\"") + part + "\">" + FrameViews(5) + "</view>";
        }
        return view + "</view>";
    }
    static std::string Stage() {
        std::string stage = "<view name=\"stage\" size=\"full\" color=\"255,255,255,0\">"
                            "<view name=\"background\" size=\"full\"/>";
        for (char const* const sequence : {"s1", "s2", "s3"}) {
            stage += std::string("<view name=\"") + sequence + "\">" + FrameViews(6) + "</view>";
        }
        return stage + Character("tamrin", -130, 140) + Character("oleska", 330, -140) +
               Character("rose", 110, 0) + "</view>";
    }
    // The story's script (its sequences inside a top element with the characters' flags), or
    // none at all for an empty text.
    void OwnStory(int const story, std::string const& script) {
        ASSERT_NO_FATAL_FAILURE(UseOwnTitle());
        std::string const stage = Stage();
        ASSERT_TRUE(m_title.WriteTitle("stage.xml", support::Bytes(stage.begin(), stage.end())));
        if (!script.empty()) {
            ASSERT_TRUE(
                m_title.WriteTitle("story.xml", support::Bytes(script.begin(), script.end())));
        }
        m_parts.m_iStory = story;
        m_parts.m_sStoryScript = "story.xml";
        m_parts.m_sStoryLayout = "stage.xml";
    }
    static NisDialogState* Story() {
        StateManager* const states = StateManager::s_pInstance;
        BaseState* const state = states->GetLayeredState() != nullptr
                                     ? states->GetLayeredState()
                                     : (Current() == kStateNisDialog ? states->GetCurrentState()
                                                                     : nullptr);
        return static_cast<NisDialogState*>(state);
    }
    // Runs until the story plays its first sequence.
    void ToPlaying() {
        ASSERT_TRUE(RunUntil(
            [] { return Story() != nullptr && Story()->GetPhase() == NisDialogState::kPhasePlaying; },
            FramesOf(3)));
    }
    static bool Visible(gui::View const* const view) { return view != nullptr && view->m_bVisible; }
    static std::string Shown(unsigned const sequence, unsigned const frames) {
        std::string shown;
        for (unsigned frame = 0; frame < frames; ++frame) {
            shown += Visible(Story()->GetSequenceFrame(sequence, frame)) ? '#' : '.';
        }
        return shown;
    }
    std::string SaveText() const { return support::ReadText(m_title.Profile("gamesave.save")); }
};

// Duration 3, six frames: each shows for half a second; hiding ones show alone, the others pile up.
TEST_F(StoryTest, FramesShowOneAfterAnotherOverTheDurationAloneOrPiledUp) {
    for (bool const hide : {true, false}) {
        SCOPED_TRACE(hide ? "hide" : "pile up");
        ASSERT_NO_FATAL_FAILURE(OwnStory(
            0, std::string("<nis><sequence name=\"s1\" duration=\"3\" frames=\"6\" hide=\"") +
                   (hide ? "true" : "false") + "\"/></nis>"));
        Enter();
        ASSERT_NO_FATAL_FAILURE(ToPlaying());
        int const start = m_iFrame;
        for (int frame = 0; frame < 6; ++frame) {
            Frames(start + FramesOf(0.5 * frame + 0.25) - m_iFrame);
            std::string expected(6, '.');
            for (int up = hide ? frame : 0; up <= frame; ++up) {
                expected[up] = '#';
            }
            EXPECT_EQ(Shown(0, 6), expected) << frame;
            EXPECT_EQ(Story()->GetCurrentFrame(), static_cast<unsigned>(frame));
        }
        // The only sequence over, the story closes.
        EXPECT_TRUE(RunUntil(
            [] { return Story()->GetPhase() >= NisDialogState::kPhaseClosing; }, FramesOf(0.6)));
        Leave();
    }
}

// A frame count of 0 counts as one frame shown for the whole duration.
TEST_F(StoryTest, AFrameCountOfNothingShowsOneFrame) {
    ASSERT_NO_FATAL_FAILURE(
        OwnStory(0, "<nis><sequence name=\"s1\" duration=\"1\" frames=\"0\" hide=\"true\"/>"
                    "<sequence name=\"s2\" duration=\"5\" frames=\"2\"/></nis>"));
    Enter();
    ASSERT_NO_FATAL_FAILURE(ToPlaying());
    EXPECT_EQ(Story()->GetSequence(0)->m_uiFrames, 1u);
    Frames(FramesOf(0.8));
    EXPECT_EQ(Shown(0, 1), "#");
    EXPECT_EQ(Story()->GetCurrentFrame(), 0u);
    EXPECT_TRUE(RunUntil([] { return Story()->GetCurrentSequence() == 1; }, FramesOf(0.3)));
}

// A sequence whose view the stage lacks is dropped with a debug line; the others play in order.
TEST_F(StoryTest, ASequenceWithoutItsViewIsSkipped) {
    ASSERT_NO_FATAL_FAILURE(OwnStory(
        0, "<nis><sequence name=\"s1\" duration=\"0.2\" frames=\"1\"/><sequence name=\"gone\" "
           "duration=\"5\" frames=\"1\"/><sequence name=\"s2\" duration=\"5\" frames=\"1\"/>"
           "</nis>"));
    Enter();
    ASSERT_NO_FATAL_FAILURE(ToPlaying());
    ASSERT_EQ(Story()->GetSequenceCount(), 2u);
    EXPECT_STREQ(Story()->GetSequence(1)->m_sName, "s2");
    EXPECT_EQ(Count("NisDialogState: stage.xml has no view \"gone\"; its sequence is skipped\n"), 1);
    ASSERT_TRUE(RunUntil([] { return Story()->GetCurrentSequence() == 1; }, FramesOf(0.3)));
    // The first sequence's pictures went once the second had its first frame up.
    Frame();
    EXPECT_FALSE(Visible(Story()->GetLayout()->GetSubview("s1")));
    EXPECT_TRUE(Visible(Story()->GetSequenceFrame(1, 0)));
}

// A or a tap skips while the sequences play, never during the fade-in; the played flag was
// saved as the story began, so even a story skipped at once counts as seen.
TEST_F(StoryTest, ASkipClosesOnlyWhilePlayingAndTheStoryCountsAsSeenFromItsStart) {
    for (bool const tap : {false, true}) {
        SCOPED_TRACE(tap ? "tap" : "A");
        ASSERT_NO_FATAL_FAILURE(OwnStory(
            0, "<nis tamrin=\"true\" oleska=\"true\"><sequence name=\"s1\" duration=\"20\" "
               "frames=\"1\" show_tamrin=\"true\" show_oleska=\"true\"/></nis>"));
        Enter();
        ASSERT_TRUE(RunUntil([] { return Story() != nullptr; }, FramesOf(3)));
        EXPECT_NE(SaveText().find("<m_bHasPlayedFrontendNis value=\"1\"/>"), std::string::npos)
            << SaveText();
        // Fresh: no headquarters, so the headquarters choice follows.
        EXPECT_EQ(Story()->GetNextState(), kStateGame);
        EXPECT_EQ(GameData::s_pData->m_iGameMode, kModeHeadquarters);
        auto const skip = [this, tap] { tap ? Tap(160, 120) : PressA(); };
        skip();
        EXPECT_EQ(Story()->GetPhase(), NisDialogState::kPhaseFadingIn);
        ASSERT_NO_FATAL_FAILURE(ToPlaying());
        Frames(30);
        skip();
        EXPECT_EQ(Story()->GetPhase(), NisDialogState::kPhaseClosing);
        EXPECT_FALSE(Story()->IsShown(NisDialogState::kTamrin));
        // The guides slide out (0.35 s), the stage fades out (1 s), then the request.
        int const closed = m_iFrame;
        ASSERT_TRUE(RunUntil(Requested, FramesOf(2)));
        EXPECT_NEAR((m_iFrame - closed) * kFrameSeconds, 1.35, 0.1);
        EXPECT_EQ(StateManager::s_pInstance->GetRequestedState(), kStateGame);
        Leave();
    }
}

// Characters come on with "appear" when a sequence first shows them and leave with "disappear";
// entering a sequence shows every used character's eyes open (frame 0).
TEST_F(StoryTest, CharactersComeAndGoWithTheSequencesThatShowThem) {
    ASSERT_NO_FATAL_FAILURE(OwnStory(
        0, "<nis tamrin=\"true\" oleska=\"true\"><sequence name=\"s1\" duration=\"1\" "
           "frames=\"1\" show_tamrin=\"true\"/><sequence name=\"s2\" duration=\"1\" frames=\"1\" "
           "show_oleska=\"true\"/></nis>"));
    Enter();
    ASSERT_NO_FATAL_FAILURE(ToPlaying());
    EXPECT_TRUE(Story()->IsShown(NisDialogState::kTamrin));
    EXPECT_FALSE(Story()->IsShown(NisDialogState::kOleska));
    for (auto const who : {NisDialogState::kTamrin, NisDialogState::kOleska}) {
        EXPECT_TRUE(Visible(Story()->GetPartFrame(who, NisDialogState::kEyes, 0))) << who;
        for (int frame = 1; frame < NisDialogState::kPartFrames; ++frame) {
            EXPECT_FALSE(Visible(Story()->GetPartFrame(who, NisDialogState::kEyes, frame)));
        }
    }
    Frames(FramesOf(0.5));
    EXPECT_EQ(Story()->GetCharacter(NisDialogState::kTamrin)->m_vPos.x, 10);
    ASSERT_TRUE(RunUntil([] { return Story()->GetCurrentSequence() == 1; }, FramesOf(0.7)));
    EXPECT_FALSE(Story()->IsShown(NisDialogState::kTamrin));
    EXPECT_TRUE(Story()->IsShown(NisDialogState::kOleska));
    Frames(FramesOf(0.5));
    EXPECT_EQ(Story()->GetCharacter(NisDialogState::kTamrin)->m_vPos.x, -130);
    EXPECT_EQ(Story()->GetCharacter(NisDialogState::kOleska)->m_vPos.x, 190);
}

// A line the sound-id table lacks counts as over: asked for in the sequence's first update, found
// silent in the second, it ends the sequence in the third.
TEST_F(StoryTest, ALineThatPlaysNothingEndsItsSequenceAtOnce) {
    ASSERT_NO_FATAL_FAILURE(OwnStory(
        0, "<nis><sequence name=\"s1\" dialog=\"NO_SUCH_LINE\" duration=\"5\" frames=\"1\"/>"
           "<sequence name=\"s2\" duration=\"5\" frames=\"1\"/></nis>"));
    Enter();
    ASSERT_NO_FATAL_FAILURE(ToPlaying());
    Frames(2);
    EXPECT_EQ(Story()->GetCurrentSequence(), 0u);
    Frame();
    EXPECT_EQ(Story()->GetCurrentSequence(), 1u);
}

// Without a script, or with a stage of only the rose, or of no character, the story still ends;
// the flag is saved in every case.
TEST_F(StoryTest, StoriesWithoutAScriptOrAGuideEnd) {
    struct Case {
        char const* m_sWhat;
        char const* m_sScript;
        double m_dMostSeconds;  // from the story's build to the request
    };
    Case const cases[] = {
        {"no script", "", 0.1},
        {"no top element", "<?xml version=\"1.0\"?>", 0.1},
        {"the rose alone",
         "<nis rose=\"true\"><sequence name=\"s1\" duration=\"0.5\" frames=\"1\" "
         "show_rose=\"true\"/></nis>",
         1 + 0.5 + 0.35 + 1 + 0.2},
        {"nobody", "<nis><sequence name=\"s1\" duration=\"0.5\" frames=\"1\"/></nis>",
         1 + 0.5 + 1 + 0.2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sWhat);
        ASSERT_NO_FATAL_FAILURE(OwnStory(0, c.m_sScript));
        Enter();
        ASSERT_TRUE(RunUntil([] { return Story() != nullptr; }, FramesOf(3)));
        int const built = m_iFrame;
        EXPECT_TRUE(RunUntil(Requested, FramesOf(c.m_dMostSeconds)));
        EXPECT_GT((m_iFrame - built) * kFrameSeconds, c.m_dMostSeconds - 0.3);
        EXPECT_NE(SaveText().find("<m_bHasPlayedFrontendNis value=\"1\"/>"), std::string::npos);
        Leave();
    }
}

// The compass-rose story over another state: skipped at once, it saves its flag, hands the screen
// back to the hangar console, waits for the console to be at rest, then ends itself and asks
// for the game.
TEST_F(StoryTest, TheCompassRoseStoryEndsItselfAndStartsTheGameOnceTheConsoleRests) {
    ASSERT_NO_FATAL_FAILURE(OwnStory(
        1, "<nis tamrin=\"true\" oleska=\"true\" rose=\"true\"><sequence name=\"s1\" "
           "duration=\"9\" frames=\"1\" show_tamrin=\"true\" show_oleska=\"true\" "
           "show_rose=\"true\"/></nis>"));
    m_parts.m_bConsoleReady = false;
    Enter();
    ASSERT_TRUE(RunUntil([] { return Story() != nullptr; }, FramesOf(3)));
    EXPECT_NE(StateManager::s_pInstance->GetLayeredState(), nullptr);
    EXPECT_NE(SaveText().find("<m_bHasPlayedCompassRose value=\"1\"/>"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(ToPlaying());
    PressA();
    ASSERT_TRUE(RunUntil(
        [] { return Story()->GetPhase() == NisDialogState::kPhaseLeaving; }, FramesOf(0.5)));
    EXPECT_EQ(m_parts.m_iHandBacks, 1);
    EXPECT_FALSE(Story()->GetLayout()->m_bVisible);
    Frames(20);
    EXPECT_FALSE(Requested());
    m_parts.m_bConsoleReady = true;
    Frame();
    EXPECT_EQ(m_parts.m_iBanners, 1);
    EXPECT_EQ(StateManager::s_pInstance->GetRequestedState(), kStateGame);
    Frame();
    EXPECT_EQ(StateManager::s_pInstance->GetLayeredState(), nullptr);
}

}  // namespace
