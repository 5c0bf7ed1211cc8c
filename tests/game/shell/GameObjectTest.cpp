// The application object and the game object as the device drives them: the frame time from the
// kernel timer's microseconds (rounded, then clamped by the game), the start-up (the splash
// requested, the touch rate, the missing image), Resume forgetting the buttons, and the guest's
// exit leaving no save, and the learning log's title scope from start-up to exit. The module's own
// static objects serve (the state manager and the game data store); the engine runs on its master
// heap with GL off, the test's own blocks off it.
#include "ModuleFixture.h"

#include "core/TextTable.h"
#include "io/IO_Input.h"
#include "platform/Platform.h"
#include "shell/GameData.h"
#include "shell/GlobeGame.h"
#include "support/DebugCaptureGuard.h"
#include "support/Files.h"
#include "support/ScratchTitle.h"
#include "vask/InputInjection.h"

#include <sys/stat.h>

#include <vector>

namespace {

TEST(FrameTimeTest, MicrosecondsBecomeTheNearest16Dot16Seconds) {
    struct Case {
        std::uint32_t m_uiMicroseconds;
        int m_iRaw;
    };
    Case const cases[] = {
        {10000, 655}, {16667, 1092},   {0, 0},           {1, 0},
        {8, 1},       {250000, 16384}, {1000000, 65536}, {33333, 2185},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(tobb::App::ToFrameTime(c.m_uiMicroseconds).Raw(), c.m_iRaw) << c.m_uiMicroseconds;
    }
}

TEST(FrameTimeTest, TheGameTakesAtMostATenthOfASecond) {
    struct Case {
        int m_iRaw;
        int m_iClamped;
    };
    Case const cases[] = {{0, 0},           {655, 655},      {0x1999, 0x1999}, {0x199A, 0x199A},
                          {0x199B, 0x199A}, {16384, 0x199A}, {-5, -5}};
    for (Case const& c : cases) {
        EXPECT_EQ(GlobeGame::ClampFrameTime(math::Fixed::FromRaw(c.m_iRaw)).Raw(), c.m_iClamped)
            << c.m_iRaw;
    }
}

// Notes the frame time the game hands on each frame (through the badge pop-up's frame).
class FrameParts final : public moduletest::PlainParts {
public:
    void UpdateBadges(math::Fixed const dt) override {
        if (m_iCount < 16) {
            m_aFrames[m_iCount++] = dt.Raw();
        }
    }

    int m_aFrames[16] = {};
    int m_iCount = 0;
};

class GameObjectTest : public moduletest::ModuleTest<FrameParts> {
protected:
    // The first state built, then the game state requested and built.
    void EnterTheGameState() {
        Update();
        Update();
        Request(kStateGame);
        for (int frame = 0; frame < 3; ++frame) {
            Update();
        }
    }

    support::DebugCaptureGuard const m_quiet;
    support::ScratchTitle const m_title{"game"};
};

TEST_F(GameObjectTest, TheStartUpRequestsTheSplashAndTheFirstFrameEndsNothing) {
    Halvorin::Vask::HostAdvanceKernelClock(5000000);
    Enter();
    EXPECT_EQ(Wug::Game::m_pGame, g_pGame);
    EXPECT_EQ(Halvorin::Vask::HostGetTouchSamplingRate(), 200u);
    ASSERT_NE(grelm::Platform::m_pPlatform, nullptr);
    EXPECT_STREQ(grelm::Platform::m_pPlatform->m_sMissingImagePath, "stock/missingimage.png");
    EXPECT_STREQ(grelm::Platform::m_pPlatform->m_sMissingAudioPath, "audio/missingaudio.wav");
    EXPECT_EQ(StateManager::s_pInstance->GetRequestedState(), kStateSplash);
    // The first frame measures from the end of the start-up, not from the five seconds before.
    Update(0);
    EXPECT_EQ(StateManager::s_pInstance->GetCurrentState(), nullptr);
    EXPECT_EQ(StateManager::s_pInstance->GetPhase(), StateManager::kPhaseBuild);
    Update(10000);
    EXPECT_EQ(StateManager::s_pInstance->GetCurrentStateType(), kStateSplash);
    Update(250000);
    Update(16667);
    EXPECT_EQ((std::vector<int>(m_parts.m_aFrames, m_parts.m_aFrames + m_parts.m_iCount)),
              (std::vector<int>{0, 655, 0x199A, 1092}));
}

TEST_F(GameObjectTest, AfterResumeNoButtonFromBeforeTheSleepIsSeen) {
    Enter();
    Update();
    Update();
    io::Input::s_uiUpdate = io::kButtonA;
    io::Input::s_uiUpdatePressed = io::kButtonA;
    m_app.Suspend();
    m_app.Resume();
    Update();
    EXPECT_EQ(io::Input::s_uiQuery, 0u);
    EXPECT_EQ(io::Input::s_uiQueryPressed, 0u);
    EXPECT_NE(support::Captured().find("SUSPEND!!!\nRESUME!!!\n"), std::string::npos);
}

TEST_F(GameObjectTest, TheGuestLeavesNoSaveBehind) {
    HostSetPlayerID(3);
    Enter();
    EXPECT_TRUE(GameData::s_pData->m_bGuest);
    EnterTheGameState();
    ASSERT_EQ(StateManager::s_pInstance->GetCurrentStateType(), kStateGame);
    // A save written during play.
    mem::PopHeap();
    GameData::s_pData->Save();
    mem::PushHeap(nullptr);
    struct stat info;
    ASSERT_EQ(stat(m_title.Local("gamesave.save").c_str(), &info), 0);
    Exit();
    EXPECT_NE(stat(m_title.Local("gamesave.save").c_str(), &info), 0);
    EXPECT_NE(stat((m_title.Root() + "/profiles/player3").c_str(), &info), 0);
    EXPECT_NE(support::Captured().find("Done Cleaning up game\n"), std::string::npos);
    EXPECT_EQ(Wug::Game::m_pGame, nullptr);
}

// Leaving the title in the frame between a change's teardown and its build, with no state
// current: the text table and the loading picture go before the master heap does, also on the way
// into the slideshow, and the same module starts again (under ASan, touching nothing freed).
TEST_F(GameObjectTest, LeavingBetweenAChangesTeardownAndItsBuildReleasesWhatTheChangeHeld) {
    for (EGameState const next : {kStateGame, kStateNis}) {
        Enter();
        Update();
        Update();
        Request(next);
        Update();
        ASSERT_EQ(StateManager::s_pInstance->GetCurrentState(), nullptr) << next;
        ASSERT_NE(StateManager::s_pInstance->GetLoadingPicture(), nullptr) << next;
        Exit();
        EXPECT_EQ(grelm::TextTable::s_uiIds, 0u) << next;
        EXPECT_EQ(StateManager::s_pInstance->GetLoadingPicture(), nullptr) << next;
    }
    Enter();
    EnterTheGameState();
    EXPECT_EQ(StateManager::s_pInstance->GetCurrentStateType(), kStateGame);
}

TEST_F(GameObjectTest, APlayersGameStateIsSavedAtExit) {
    Enter();
    EnterTheGameState();
    Exit();
    struct stat info;
    EXPECT_EQ(stat(m_title.Profile("gamesave.save").c_str(), &info), 0);
}

// With the sample title's meta.inf.
TEST_F(GameObjectTest, TheTitleScopeOpensAtStartUpAndClosesAtExitWithTheExitReason) {
    Halvorin::Vask::HostAdvanceKernelClock(2000000);
    Enter();
    Update();
    Update();
    HostSetExitReason(1);
    Exit();
    HostResetAppManager();
    EXPECT_EQ(support::ReadText(m_title.Profile("learninglog.jsonl")),
              "{\"record\":\"TitleStart\",\"time\":2000,\"productID\":397502,"
              "\"partNumber\":\"GT-0016-US\",\"version\":\"1.0.16\",\"titleType\":1}\n"
              "{\"record\":\"TitleExit\",\"time\":2033,\"reason\":1}\n");
}

TEST_F(GameObjectTest, TheGuestsTitleScopeIsNotLogged) {
    HostSetPlayerID(3);
    Enter();
    Update();
    Update();
    Exit();
    EXPECT_EQ(support::ReadText(m_title.Local("learninglog.jsonl")), "");
    EXPECT_EQ(support::ReadText(m_title.Profile("learninglog.jsonl")), "");
}

}  // namespace
