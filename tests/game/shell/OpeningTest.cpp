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
class OpeningParts final : public GameParts {
public:
    BaseState* BuildState(EGameState const state, void* const first, void*) override {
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

}  // namespace
