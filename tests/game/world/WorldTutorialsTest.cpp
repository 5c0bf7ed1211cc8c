// The globe's entry per game mode, the tutorials step by step on the virtual voice clock (every
// line plays half a second of the missing-audio stand-in), the inactivity prompts, the
// headquarters choice and the quiz tutorial's end without a playable quiz.
#include "support/BareWorldFixture.h"

#include "audio/SoundManager.h"
#include "gfx/3D/ModelManager.h"
#include "gui/Image.h"
#include "progress/QuizSystem.h"
#include "scene/3D/Entity.h"
#include "scene/3D/Scene3D.h"
#include "shell/StateManager.h"
#include "vask/AudioHost.h"
#include "world/World.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using bareworld::BareWorldTest;
using bareworld::kFrameSeconds;
using math::Fixed;

// An applied scale below 1 counts as still growing in the headquarters tutorial.
constexpr Fixed kOneScale = 1;

class WorldTutorialsTest : public BareWorldTest {
protected:
    WorldTutorialsTest() : BareWorldTest("x=\"280\" y=\"4\"") {}

    // The prompt's image, the globe's spheres and equator as balls, and the tutorial pen hidden.
    void FurnishWorld() override {
        // The first-time quiz flag is cleared here, so only tests that set it see the quiz
        // tutorial.
        m_data.m_cPrompt.CreateImage();
        m_data.m_bFirstTimeQuizMode = false;
        char const* const globe[] = {"GlobeSphere1", "GlobeSphere2", "GlobeSphere3", "GlobeSphere4",
                                     "GlobeEquator"};
        // The four spheres and the equator fill the five globe actor slots that the headquarters
        // tutorial grows.
        for (int i = 0; i < 5; ++i) {
            m_pWorld->m_apGlobeActors[i] = Ball(globe[i]);
        }
        m_pWorld->m_pTutorialPen =
            new gui::Image("Sprites/stylus.png", "TutorialPen", nullptr, false);
        // The pen starts at (55,95), invisible and fully transparent, so every tutorial's fade-in
        // starts from zero. The mission test measures the pen's x position from 55.
        m_pWorld->m_pTutorialPen->m_vPos = math::Vec3D(55, 95, 0);
        m_pWorld->m_pTutorialPen->m_bVisible = false;
        m_pWorld->m_pTutorialPen->m_color.a = 0;
    }

    void TearDown() override {
        if (m_pWorld != nullptr) {
            // The pen was created by this fixture, so it is deleted here and its pointer cleared
            // before DeleteWorld runs.
            delete m_pWorld->m_pTutorialPen;
            m_pWorld->m_pTutorialPen = nullptr;
        }
        DeleteWorld();
        // As with missions, the quiz singleton is cleared only if it still points at this
        // fixture's instance. The prompt image is deleted after the world.
        if (QuizSystem::m_pInstance == m_pQuizzes.get()) {
            QuizSystem::m_pInstance = nullptr;
        }
        m_pQuizzes.reset();
        m_data.m_cPrompt.DeleteImage();
        BareWorldTest::TearDown();
    }

    // One frame as the world runs it: the voice clock, the pen's fades, then what the test
    // drives (a tutorial step, an inactivity function).
    void Frame(std::function<void(Fixed)> const& drive) {
        Halvorin::Vask::HostAdvanceAudioClock(static_cast<std::uint64_t>(kFrameSeconds * 1e6));
        audio::SoundManager::Update(Fixed(kFrameSeconds));
        // The pen's fades are processed before the driven step, so a step that waits on the pen's
        // fade sees this frame's value.
        m_pWorld->m_pTutorialPen->Process(Fixed(kFrameSeconds));
        drive(Fixed(kFrameSeconds));
    }
    // Frames until done (or the limit): the frames run.
    int RunUntil(std::function<void(Fixed)> const& drive, std::function<bool()> const& done,
                 int const limit = 3000) {
        // done is checked before each frame, so a condition that already holds runs zero frames.
        // Reaching the limit stops without failing, so callers check the state afterwards.
        int frames = 0;
        while (!done() && frames < limit) {
            Frame(drive);
            ++frames;
        }
        return frames;
    }
    void RunSeconds(std::function<void(Fixed)> const& drive, double const seconds) {
        // Sixty frames are run per second, truncated: 26 seconds gives 1560 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frame(drive);
        }
    }
    bool Voice() const { return m_data.IsVoicePlaying(); }

    // The sounds asked for since the last call, in order, ';' after each: every id plays as its
    // own file, which the scratch title lacks, so each names itself.
    static std::string Lines() { return support::SoundsAsked(Debug()); }
    // Lines against an expectation where "A|B;" accepts either of a rand() pair.
    static void ExpectLines(std::string const& expected, std::string const& actual) {
        // Both strings are split at each ';', and text after the last ';' is ignored. The number
        // of lines must match, and each heard line must equal one of the '|' options at its
        // position. For example, the wanted "A|B" becomes "|A|B|", which contains "|B|", so a
        // heard "B" passes.
        std::string pattern;
        std::size_t from = 0;
        std::vector<std::string> heard;
        for (std::size_t end = actual.find(';'); end != std::string::npos;
             from = end + 1, end = actual.find(';', from)) {
            heard.push_back(actual.substr(from, end - from));
        }
        std::vector<std::string> wanted;
        from = 0;
        for (std::size_t end = expected.find(';'); end != std::string::npos;
             from = end + 1, end = expected.find(';', from)) {
            wanted.push_back(expected.substr(from, end - from));
        }
        ASSERT_EQ(heard.size(), wanted.size()) << "heard " << actual << "\nwanted " << expected;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            std::string const options = "|" + wanted[i] + "|";
            EXPECT_NE(options.find("|" + heard[i] + "|"), std::string::npos)
                << "line " << i << ": heard " << actual << "\nwanted " << expected;
        }
    }

    // The fixture owns the quiz system installed by the quiz tutorial test. TearDown releases it.
    std::unique_ptr<QuizSystem> m_pQuizzes;
};

// ---- Entry ----

TEST_F(WorldTutorialsTest, EnterPlaysEachModesLinesAndMusicAndSetsItsTutorial) {
    struct Case {
        char const* m_sName;
        int m_iMode;
        bool m_bFirstTime;
        bool m_bPack;
        char const* m_sLines;
        bool m_bTutorial;
    };
    // With a pack directory set, mission mode skips its tutorial and plays one of two intro lines,
    // then 003. Training and derby play nothing and set no tutorial. Headquarters starts its
    // tutorial only when no location is stored.
    Case const cases[] = {
        {"mission tutorial", kModeMission, true, false,
         "TT_GEN_MMODE_GLOBE_001;TT_GEN_MMODE_GLOBE_002;TT_GEN_MMODE_GLOBE_003;"
         "MM_GEN_GLOBEV_MUSIC_001;",
         true},
        {"mission with a pack", kModeMission, true, true,
         "MM_GEN_MMODE_INTRO_001|MM_GEN_MMODE_INTRO_002;MM_GEN_MMODE_INTRO_003;"
         "MM_GEN_GLOBEV_MUSIC_001;",
         false},
        {"quiz tutorial", kModeQuiz, true, false, "MG_GEN_MINIG_MUSIC_003;", true},
        {"quiz", kModeQuiz, false, false, "MG_GEN_MINIG_MUSIC_003;", false},
        {"explorer tutorial", kModeExplorer, true, false,
         "TT_GEN_EMODE_GLOBE_001;TT_GEN_EMODE_GLOBE_002;GG_GEN_GLOBEV_MUSIC_001;", true},
        {"explorer", kModeExplorer, false, false,
         "EM_GEN_EMODEG_INTRO_002|EM_GEN_EMODEG_INTRO_001;"
         "EM_GEN_EMODEG_INTRO_004|EM_GEN_EMODEG_INTRO_003;GG_GEN_GLOBEV_MUSIC_001;",
         false},
        {"training", kModeTraining, true, false, "", false},
        {"headquarters, none stored", kModeHeadquarters, true, false, "FE_GEN_CHANGE_HQ_031;",
         true},
        {"headquarters stored", kModeHeadquarters, false, false,
         "FE_GEN_CHANGE_HQ_001;FE_GEN_CHANGE_HQ_002;FE_GEN_CHANGE_HQ_003;", false},
        {"derby", kModeDerby, true, false, "", false},
    };
    // The headquarters tutorial case checks this title's applied scale.
    AddTitle("Europe");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sName);
        m_data.StopAllSound();
        // Every tutorial step is set to a nonzero value, so a tutorial that starts can be seen
        // resetting its step to 0.
        m_pWorld->m_bTutorialActive = false;
        m_pWorld->m_iMissionTutorialStep = 4;
        m_pWorld->m_iQuizTutorialStep = 3;
        m_pWorld->m_iExplorerTutorialStep = 16;
        m_pWorld->m_iHQTutorialStep = 6;
        m_pWorld->m_fYaw = 0;
        m_data.m_iGameMode = c.m_iMode;
        m_data.m_bFirstTimeMissionGlobeView = c.m_bFirstTime;
        m_data.m_bFirstTimeQuizMode = c.m_bFirstTime;
        m_data.m_bFirstTimeExplorerMode = c.m_bFirstTime;
        // m_bFirstTime also controls the stored headquarters location: the first-time cases store
        // none, and the others store "Asia".
        m_data.m_szPackDir = c.m_bPack ? str::dup("pack1") : nullptr;
        delete[] m_data.m_szHQLocation;
        m_data.m_szHQLocation = c.m_bFirstTime ? nullptr : str::dup("Asia");
        Debug();

        m_pWorld->Enter();

        ExpectLines(c.m_sLines, Lines());
        EXPECT_EQ(m_pWorld->m_bTutorialActive, c.m_bTutorial);
        // The array is indexed by c.m_iMode. Its fourth slot is a fixed 0 and is only read for a
        // mode with no tutorial step.
        int const steps[] = {m_pWorld->m_iMissionTutorialStep, m_pWorld->m_iQuizTutorialStep,
                             m_pWorld->m_iExplorerTutorialStep, 0, m_pWorld->m_iHQTutorialStep};
        if (c.m_bTutorial) {
            EXPECT_EQ(steps[c.m_iMode], 0);
        }
        EXPECT_EQ(m_pWorld->m_bQuizTutorialPrompts, c.m_iMode == kModeQuiz && c.m_bTutorial);
        if (c.m_iMode == kModeHeadquarters && c.m_bTutorial) {
            // The headquarters tutorial turns the globe to 65 degrees and shrinks every globe
            // actor and title to a raw scale of 66, about 0.001 in 16.16, from which it later
            // grows them.
            EXPECT_EQ(m_pWorld->m_fYaw, Fixed(65));
            for (scene::Actor const* const actor : m_pWorld->m_apGlobeActors) {
                EXPECT_EQ(actor->m_vAppliedScale.x.Raw(), 66) << actor->GetName();
            }
            EXPECT_EQ(m_aTitles[0]->m_pActor->m_vAppliedScale.x.Raw(), 66);
        }
        // The pack directory and quiz prompts are cleared, so the next case starts without them.
        delete[] m_data.m_szPackDir;
        m_data.m_szPackDir = nullptr;
        m_pWorld->m_bQuizTutorialPrompts = false;
    }
}

TEST_F(WorldTutorialsTest, MissionEntryAnnouncesOpenedGroupsAndBalloonMissionsOnce) {
    struct Case {
        bool m_abNotices[4];
        char const* m_sAnnouncements;
        bool m_abLeft[4];
    };
    // The notice flags after each case show what was consumed. In the first case flags 0 and 2 are
    // announced and cleared, while 1 and 3 are left for the second case. That case announces them
    // differently and clears them. With no flags set, only the intro and the music play.
    Case const cases[] = {
        {{true, true, true, true},
         "MM_GEN_MISSN_UNLOCK_003;MM_GEN_BDERBY_UNLOCK_001;MM_GEN_BDERBY_UNLOCK_002;",
         {false, true, false, true}},
        {{false, true, false, true},
         "MM_GEN_MISSN_UNLOCK_001|MM_GEN_MISSN_UNLOCK_002;MM_GEN_BDERBY_UNLOCK_003;"
         "MM_GEN_BDERBY_UNLOCK_004;",
         {false, false, false, false}},
        {{false, false, false, false}, "", {false, false, false, false}},
    };
    m_data.m_iGameMode = kModeMission;
    for (Case const& c : cases) {
        std::copy(std::begin(c.m_abNotices), std::end(c.m_abNotices), m_data.m_abMissionNotice);
        m_data.StopAllSound();
        Debug();
        m_pWorld->Enter();
        // The mission intro always comes first and the globe music always last, with the
        // announcements between them.
        ExpectLines(std::string("MM_GEN_MMODE_INTRO_001|MM_GEN_MMODE_INTRO_002;"
                                "MM_GEN_MMODE_INTRO_003;") +
                        c.m_sAnnouncements + "MM_GEN_GLOBEV_MUSIC_001;",
                    Lines());
        EXPECT_TRUE(
            std::equal(std::begin(c.m_abLeft), std::end(c.m_abLeft), m_data.m_abMissionNotice));
    }
}

// ---- Tutorials ----

TEST_F(WorldTutorialsTest, MissionTutorialWaitsForItsLinesDemonstratesADragAndHandsOver) {
    m_data.m_iGameMode = kModeMission;
    m_data.m_bFirstTimeMissionGlobeView = true;
    m_pWorld->Enter();
    auto const step = [this](Fixed const dt) { m_pWorld->ProcessMMTutorial(dt); };
    int& tutorialStep = m_pWorld->m_iMissionTutorialStep;

    // Three lines of half a second each come first.
    EXPECT_GE(RunUntil(step, [&] { return tutorialStep == 1; }), 90);
    ASSERT_EQ(tutorialStep, 1);
    gui::Image const& pen = *m_pWorld->m_pTutorialPen;
    EXPECT_TRUE(pen.m_bVisible);

    // The pen fades in for a second, then drags until 65 degrees: pen travel and yaw alike.
    RunUntil(step, [&] { return tutorialStep == 2; });
    // The drag stops at the first frame where the travel reaches 65, so it lies in [65, 66), and
    // the yaw follows the travel exactly.
    EXPECT_GE(m_pWorld->m_fPenTravel, Fixed(65));
    EXPECT_LT(m_pWorld->m_fPenTravel, Fixed(66));
    EXPECT_EQ(m_pWorld->m_fYaw, m_pWorld->m_fPenTravel);
    // The pen moves 170 pixels for every 50 degrees from x = 55, so at 65 degrees it is near 276,
    // within 4 pixels.
    EXPECT_NEAR(pen.m_vPos.x.ToFloat(), 55 + 65 * 170.0 / 50, 4);

    // Once the pen has faded out, the last line; then the child's turn, the time counting.
    RunUntil(step, [&] { return tutorialStep == 3; });
    EXPECT_EQ(pen.GetFade(), 0);
    RunUntil(step, [&] { return !Voice(); });
    // Once the last line ends, the inactivity time grows by one second of frames.
    RunSeconds(step, 1);
    EXPECT_NEAR(m_pWorld->m_fInactivityTime.ToFloat(), 1, 0.05);
    ExpectLines(
        "TT_GEN_MMODE_GLOBE_001;TT_GEN_MMODE_GLOBE_002;TT_GEN_MMODE_GLOBE_003;"
        "MM_GEN_GLOBEV_MUSIC_001;TT_GEN_MMODE_GLOBE_004;TT_GEN_MMODE_GLOBE_005;",
        Lines());
    // The tutorial is still active at the child's turn.
    EXPECT_TRUE(m_pWorld->m_bTutorialActive);
}

TEST_F(WorldTutorialsTest, HeadquartersTutorialGrowsTheGlobeThenTheTitlesThenTeaches) {
    m_data.m_iGameMode = kModeHeadquarters;
    AddTitle("Europe");
    AddTitle("Equator");
    m_pWorld->Enter();
    auto const step = [this](Fixed const dt) { m_pWorld->ProcessHQTutorial(dt); };
    int& tutorialStep = m_pWorld->m_iHQTutorialStep;
    // At step 1 the globe actors and titles are shrunk to a raw scale of 66.
    RunUntil(step, [&] { return tutorialStep == 1; });

    auto const below = [](scene::Actor const* const actor) {
        return actor->m_vAppliedScale.x < kOneScale;
    };
    // 0.001 grows by 0.01 a frame: 100 frames for the spheres, the titles waiting.
    int const spheres = RunUntil(step, [&] { return !below(m_pWorld->m_apGlobeActors[0]); });
    EXPECT_EQ(spheres, 100);
    EXPECT_TRUE(below(m_aTitles[0]->m_pActor));
    EXPECT_EQ(m_aTitles[0]->m_pActor->m_vAppliedScale.x.Raw(), 66);
    // The titles then take 100 or 101 frames, depending on where their start was rounded.
    int const titles = RunUntil(step, [&] { return !below(m_aTitles[1]->m_pActor); });
    EXPECT_GE(titles, 100);
    EXPECT_LE(titles, 101);
    RunUntil(step, [&] { return tutorialStep == 2; });
    // At step 2 every globe actor is at exactly (1,1,1).
    for (scene::Actor const* const actor : m_pWorld->m_apGlobeActors) {
        EXPECT_EQ(actor->m_vAppliedScale, math::Vec3D(1, 1, 1));
    }

    // The pen's demonstration goes to 75 degrees.
    Fixed const yawBefore = m_pWorld->m_fYaw;
    RunUntil(step, [&] { return tutorialStep == 4; });
    EXPECT_GE(m_pWorld->m_fPenTravel, Fixed(75));
    EXPECT_LT(m_pWorld->m_fPenTravel, Fixed(76));
    EXPECT_EQ(m_pWorld->m_fYaw - yawBefore, m_pWorld->m_fPenTravel);

    // The B prompt stays until the last line.
    RunUntil(step, [&] { return tutorialStep == 5; });
    EXPECT_TRUE(m_data.m_cPrompt.IsVisible());
    EXPECT_EQ(m_data.m_cPrompt.m_eType, ButtonPrompt::kButtonB);
    RunUntil(step, [&] { return tutorialStep == 6; });
    EXPECT_FALSE(m_data.m_cPrompt.IsVisible());
    EXPECT_FALSE(m_pWorld->m_bTutorialActive);
    ExpectLines(
        "FE_GEN_CHANGE_HQ_031;FE_GEN_CHANGE_HQ_032;FE_GEN_CHANGE_HQ_033;"
        "FE_GEN_CHANGE_HQ_034;FE_GEN_CHANGE_HQ_035;FE_GEN_CHANGE_HQ_036;"
        "FE_GEN_CHANGE_HQ_037;",
        Lines());
}

TEST_F(WorldTutorialsTest, QuizTutorialStartsTheCurrentQuizOrReturnsToTheMenu) {
    // The quiz design is written before the QuizSystem is made. The local StateManager records any
    // state the tutorial requests.
    WriteText("xml/design/quiz_structure.xml",
              "<quizzes><quiz_group><group name=\"G\" award=\"A\">"
              "<quiz name=\"Capitals\"/></group></quiz_group></quizzes>");
    m_data.m_bGetPlayerGrade = false;
    m_pQuizzes = std::make_unique<QuizSystem>();
    QuizSystem::m_pInstance = m_pQuizzes.get();
    StateManager states;

    struct Case {
        char const* m_sName;
        char const* m_sQuiz;  // started, or null for none
        bool m_bFound;
        char const* m_sFound;
        bool m_bBackToMenu;
    };
    // "no activator" still tries to find the quiz's event "Capitals/0", fails, logs and goes back
    // to the menu. "no current quiz" looks for nothing and also goes back to the menu.
    Case const cases[] = {
        {"found", "Capitals", true, "Capitals/0", false},
        {"no activator", "Capitals", false, "Capitals/0", true},
        {"no current quiz", nullptr, true, "", true},
    };
    m_data.m_iGameMode = kModeQuiz;
    m_data.m_bFirstTimeQuizMode = true;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sName);
        // Per-case reset: no current quiz, no requested state, silence, and a pen with no travel,
        // no animations and zero alpha.
        m_pQuizzes->m_pCurrentQuiz = nullptr;
        if (c.m_sQuiz != nullptr) {
            m_pQuizzes->StartQuiz(c.m_sQuiz);
        }
        m_events.m_aFound.clear();
        m_events.m_bFindResult = c.m_bFound;
        states.RequestNewState(kStateNone, nullptr, nullptr);
        m_data.StopAllSound();
        m_pWorld->m_fPenTravel = 0;
        m_pWorld->m_pTutorialPen->RemoveAllAnimations();
        m_pWorld->m_pTutorialPen->m_color.a = 0;
        m_pWorld->Enter();
        // Enter's output is dropped, so the later Debug() search sees only the tutorial's log.
        Debug();

        auto const step = [this](Fixed const dt) { m_pWorld->ProcessQMTutorial(dt); };
        RunUntil(step, [&] { return m_pWorld->m_iQuizTutorialStep == 3; });

        // Each case ends at step 3 with the tutorial over, the inactivity time at 0 and the quiz
        // prompts on, whether or not the quiz was found.
        EXPECT_FALSE(m_pWorld->m_bTutorialActive);
        EXPECT_EQ(m_pWorld->m_fInactivityTime, 0);
        std::string const found = m_events.m_aFound.empty() ? "" : m_events.m_aFound[0];
        EXPECT_EQ(found, c.m_sFound);
        // At most one find is attempted per run.
        EXPECT_LE(m_events.m_aFound.size(), 1u);
        std::string const debug = Debug();
        EXPECT_EQ(debug.find("Cant Find Event for quiz - returning to menu\n") != std::string::npos,
                  c.m_bBackToMenu);
        EXPECT_EQ(states.GetRequestedState(), c.m_bBackToMenu ? kStateFrontend : kStateNone);
        EXPECT_TRUE(m_pWorld->m_bQuizTutorialPrompts);
    }
}

TEST_F(WorldTutorialsTest, ExplorerTutorialTeachesTheGlobeThenTheLandAndEndsOnce) {
    m_data.m_iGameMode = kModeExplorer;
    m_data.m_bFirstTimeExplorerMode = true;
    World& world = *m_pWorld;
    int& tutorialStep = world.m_iExplorerTutorialStep;
    auto const step = [&world](Fixed const dt) { world.ProcessEMTutorial(dt); };
    world.Enter();

    // The globe: the drag shown, the culture icons to try; the input moves 3 to 4 on a release.
    RunUntil(step, [&] { return tutorialStep == 3; });
    // By step 3 the demonstrated drag has turned the globe at least 65 degrees.
    EXPECT_GE(world.m_fYaw, Fixed(65));
    // Step 4 is set directly in place of the release that ProcessGlobeInput would give, as shown
    // in the explorer input test.
    tutorialStep = 4;
    RunUntil(step, [&] { return tutorialStep == 5; });
    ExpectLines(
        "TT_GEN_EMODE_GLOBE_001;TT_GEN_EMODE_GLOBE_002;GG_GEN_GLOBEV_MUSIC_001;"
        "TT_GEN_EMODE_GLOBE_003;TT_GEN_EMODE_GLOBE_004;TT_GEN_EMODE_GLOBE_006;"
        "TT_GEN_EMODE_GLOBE_007;",
        Lines());

    // The zoom into a land of 640 by 480 sets 6.
    WriteTiles("Z", {{0, 0}, {320, 0}, {0, 240}, {320, 240}});
    // Four tiles of 320 × 240 placed at the corners make a land of 640 × 480.
    for (unsigned n = 1; n <= 4; ++n) {
        WriteTilePicture("Z", n, 320, 240, {40, 100, 40, 255});
    }
    AddIcon("animal", "Icons/Icon_Animal.png", "Icons/Icon_Animal.png");
    WriteIcon("Icons/Icon_Animal.png", 30, {200, 80, 40, 255});
    WriteHotspots("Z",
                  "<hotspot name=\"lion\" parent_tile=\"Z_01\" type=\"animal\" "
                  "pos=\"200,150\"/><treasure_hunt name=\"t1\"/>");
    Zone& zone = BuildZone("Z", 4);
    ASSERT_TRUE(Enter());
    world.m_pCurrentZone = &zone;
    world.m_bGlobeView = false;
    // One frame at step 6 moves to step 7 and places the pen at (235,100).
    tutorialStep = 6;
    gui::Image const& pen = *world.m_pTutorialPen;
    Frame(step);
    EXPECT_EQ(tutorialStep, 7);
    EXPECT_EQ(pen.m_vPos.x, Fixed(235));
    EXPECT_EQ(pen.m_vPos.y, Fixed(100));

    // The pen drags the land 60 pixels left, then every icon flashes.
    gui::View const& tile = *static_cast<gui::View*>(*zone.m_lTiles.First());
    Fixed const tileX = tile.m_vPos.x;
    RunUntil(step, [&] { return tutorialStep == 8; });
    // The land drag stops once travel reaches 60. The first tile moves left by exactly the travel,
    // and the pen follows it from 235.
    EXPECT_GE(world.m_fPenTravel, Fixed(60));
    EXPECT_LT(world.m_fPenTravel, Fixed(61));
    EXPECT_NEAR((tileX - tile.m_vPos.x).ToFloat(), world.m_fPenTravel.ToFloat(), 0.01);
    EXPECT_NEAR(pen.m_vPos.x.ToFloat(), 235 - world.m_fPenTravel.ToFloat(), 0.01);
    ZoneHotspot* const lion = Hotspots()[0];
    EXPECT_TRUE(lion->m_bFlashing);

    // A released icon (the input keeps it pressed and moves 8 to 9): the pen points at its
    // centre, and a treasure hunt starts beside it.
    world.m_pPressedLandHotspot = lion;
    tutorialStep = 9;
    RunUntil(step, [&] { return tutorialStep == 11; });
    gui::Image const& icon = *lion->m_pImage;
    EXPECT_EQ(pen.m_vPos.x, icon.m_pParent->m_vPos.x + icon.m_vPos.x + icon.m_fWidth / 2);
    EXPECT_EQ(pen.m_vPos.y, icon.m_pParent->m_vPos.y + icon.m_vPos.y + icon.m_fHeight / 2);
    ASSERT_NE(zone.m_pSpawnedMarker, nullptr);
    // The hunt marker is spawned beside the lion, and the pressed icon is cleared.
    EXPECT_EQ(world.m_pPressedLandHotspot, nullptr);
    Frame(step);
    EXPECT_EQ(tutorialStep, 12);

    // The marker found (the input moves 12 to 13): the end waits for the hunt's events.
    tutorialStep = 13;
    // With the event override on, the tutorial holds at step 13 for two seconds. One frame after
    // it is turned off, the tutorial jumps to 16, ends and clears the first-time explorer flag.
    m_events.m_bEventOverride = true;
    RunSeconds(step, 2);
    EXPECT_EQ(tutorialStep, 13);
    EXPECT_TRUE(world.m_bTutorialActive);
    m_events.m_bEventOverride = false;
    Frame(step);
    EXPECT_EQ(tutorialStep, 16);
    EXPECT_FALSE(world.m_bTutorialActive);
    EXPECT_FALSE(m_data.m_bFirstTimeExplorerMode);
    RunSeconds(step, 2);
    ExpectLines(
        "TT_GEN_EMODE_CONT_001;TT_GEN_EMODE_CONT_002;TT_GEN_EMODE_CONT_003;"
        "TT_GEN_EMODE_CONT_004;EM_GEN_TRHUNT_SFX_001;TT_GEN_EMODE_CONT_005;TT_GEN_EMODE_CONT_006;"
        "TT_GEN_EMODE_CONT_008;TT_GEN_EMODE_CONT_009;",
        Lines());
}

// ---- Inactivity ----

TEST_F(WorldTutorialsTest, InactivityPromptsComeAtTenAndTwentySecondsPerModeAndView) {
    enum Where { kGlobe, kLand, kGlobeTutorial, kLandTutorial };
    struct Case {
        char const* m_sName;
        int m_iMode;
        Where m_eWhere;
        bool m_bQuizPrompts;
        // In 26 seconds without input; each line lasts half a second, when the time stands.
        char const* m_sLines;
        // The button prompts shown, in order.
        char const* m_sButtons;
    };
    // Each case runs 26 seconds, so the inactivity lines come at 10 and 20 seconds while no voice
    // plays. Headquarters repeats a two-line prompt. Training, the land in mission mode and the
    // globe quiz tutorial stay silent.
    Case const cases[] = {
        {"globe mission", kModeMission, kGlobe, false,
         "MM_GEN_MMODE_INACTV_001|MM_GEN_MMODE_INACTV_002;"
         "MM_GEN_MMODE_INACTV_001|MM_GEN_MMODE_INACTV_002;",
         ""},
        {"globe quiz", kModeQuiz, kGlobe, false,
         "QM_GEN_QMODE_INACTV_001|QM_GEN_QMODE_INACTV_002;"
         "QM_GEN_QMODE_INACTV_001|QM_GEN_QMODE_INACTV_002;",
         ""},
        {"globe quiz after its tutorial", kModeQuiz, kGlobe, true,
         "TT_GEN_MMODE_GLOBE_009;TT_GEN_MMODE_GLOBE_010;", "2,3,"},
        {"globe explorer", kModeExplorer, kGlobe, false,
         "EM_GEN_EMODEG_INACTV_001|EM_GEN_EMODEG_INACTV_002;TT_GEN_EMODE_CONT_011;", "3,"},
        {"globe headquarters", kModeHeadquarters, kGlobe, false,
         "FE_GEN_CHANGE_HQ_035;FE_GEN_CHANGE_HQ_036;FE_GEN_CHANGE_HQ_035;FE_GEN_CHANGE_HQ_036;",
         "1,1,"},
        {"globe training", kModeTraining, kGlobe, false, "", ""},
        {"land mission", kModeMission, kLand, false, "", ""},
        {"land quiz", kModeQuiz, kLand, false,
         "QM_GEN_QMODE_INACTV_001|QM_GEN_QMODE_INACTV_002;"
         "QM_GEN_QMODE_INACTV_001|QM_GEN_QMODE_INACTV_002;",
         ""},
        {"land explorer", kModeExplorer, kLand, false,
         "EM_GEN_EMODEC_INACTV_001|EM_GEN_EMODEC_INACTV_002;TT_GEN_EMODE_CONT_011;", "3,"},
        {"globe mission tutorial", kModeMission, kGlobeTutorial, false,
         "TT_GEN_MMODE_GLOBE_009;TT_GEN_MMODE_GLOBE_010;", "2,3,"},
        {"globe explorer tutorial", kModeExplorer, kGlobeTutorial, false,
         "TT_GEN_EMODE_GLOBE_009;TT_GEN_EMODE_GLOBE_010;", "2,3,"},
        {"globe quiz tutorial", kModeQuiz, kGlobeTutorial, false, "", ""},
        {"land explorer tutorial", kModeExplorer, kLandTutorial, false,
         "TT_GEN_EMODE_CONT_010;TT_GEN_EMODE_CONT_011;", "2,3,"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sName);
        m_data.m_iGameMode = c.m_iMode;
        m_data.StopAllSound();
        m_data.m_cPrompt.Hide();
        // Setting the quiz prompts flag makes the globe quiz speak the tutorial's lines and show
        // prompts instead of its usual lines.
        m_pWorld->m_bQuizTutorialPrompts = c.m_bQuizPrompts;
        m_pWorld->m_fInactivityTime = 0;
        Debug();
        std::string buttons;
        World& world = *m_pWorld;
        auto const drive = [&](Fixed const dt) {
            switch (c.m_eWhere) {
                case kGlobe:
                    world.ProcessGlobeInactivity(dt);
                    break;
                case kLand:
                    world.ProcessContInactivity(dt);
                    break;
                case kGlobeTutorial:
                case kLandTutorial:
                    // The tutorial's steps count the time while no voice plays.
                    if (!Voice()) {
                        world.m_fInactivityTime += dt;
                    }
                    if (c.m_eWhere == kGlobeTutorial) {
                        world.ProcessGlobeTutorialInactivity(dt);
                    } else {
                        world.ProcessContTutorialInactivity(dt);
                    }
                    break;
            }
            ButtonPrompt const& prompt = m_data.m_cPrompt;
            // A prompt is counted once per showing. Setting m_fElapsed to 1 stops the same showing
            // from being counted again next frame.
            if (prompt.IsVisible() && prompt.m_fElapsed == 0) {
                buttons += std::to_string(prompt.m_eType) + ",";
                m_data.m_cPrompt.m_fElapsed = 1;
            }
        };
        // Only the times are asserted here. The order of lines and prompts within the 26 seconds
        // is checked by ExpectLines and the button string.
        RunSeconds(drive, 26);
        ExpectLines(c.m_sLines, Lines());
        EXPECT_EQ(buttons, c.m_sButtons);
    }
}

// The explorer tutorial's Hint prompt at ten seconds shows at the globe's place on the globe
// (before any land, or once the land is left) and at the land view's places in the land, where
// it takes the first place clear of what the frame has kept clear so far.
TEST_F(WorldTutorialsTest, TheInactivityPromptTakesThePlacesOfTheViewShown) {
    enum Where { kNoLand, kInLand, kLandLeft };
    using Place = ButtonPrompt::Place;
    // The globe has one place, and the land's places are tried in order.
    Place const globe = ButtonPrompt::kGlobe.m_pPlaces[0];
    Place const* const land = ButtonPrompt::kLand.m_pPlaces;
    // Over the middle of a place of the 40 pixel square picture.
    auto const over = [](Place const& place) {
        return Box{place.m_iLeft + 10, place.m_iTop + 10, place.m_iLeft + 30, place.m_iTop + 30};
    };
    Box const onFirst = over(land[0]);
    Box const onSecond = over(land[1]);
    struct Case {
        char const* m_sName;
        Where m_eWhere;
        std::vector<Box> m_aKept;
        Place m_cExpected;
    };
    Case const cases[] = {
        {"globe before any land", kNoLand, {}, globe},
        {"land, nothing kept clear", kInLand, {}, land[0]},
        {"land, its first place kept clear", kInLand, {onFirst}, land[1]},
        {"land, its first two places kept clear", kInLand, {onFirst, onSecond}, land[2]},
        {"globe after the land", kLandLeft, {}, globe},
    };
    // Both prompt pictures are 40 pixels square, so the boxes built by over sit inside the prompt
    // at each place.
    for (char const* const picture : {"UI/dpad.oot", "UI/Hint.oot"}) {
        WriteTitle(picture, landview::Picture(40, 40, {40, 160, 60, 255}));
    }
    ButtonPrompt& prompt = m_data.m_cPrompt;
    prompt.CreateImage();
    m_data.m_iGameMode = kModeExplorer;
    WriteTiles("Z", {{0, 0}});
    WriteTilePicture("Z", 1, 320, 240, {40, 100, 40, 255});
    BuildZone("Z", 1);
    ASSERT_TRUE(Enter());
    World& world = *m_pWorld;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sName);
        m_data.StopAllSound();
        prompt.Hide();
        // A null current zone means no land has been entered.
        world.m_pCurrentZone = c.m_eWhere == kNoLand ? nullptr : m_pZone.get();
        if (c.m_eWhere == kLandLeft) {
            m_pZone->LeaveLand();
        }
        // An inactivity time of exactly 10 makes a single call show the Hint prompt.
        world.m_fInactivityTime = 10;
        for (Box const& area : c.m_aKept) {
            prompt.KeepClearOf(area);
        }
        if (c.m_eWhere == kInLand) {
            world.ProcessContTutorialInactivity(Fixed(kFrameSeconds));
        } else {
            world.ProcessGlobeTutorialInactivity(Fixed(kFrameSeconds));
        }
        ASSERT_TRUE(prompt.IsVisible());
        EXPECT_EQ(prompt.m_eType, ButtonPrompt::kButtonHint);
        EXPECT_EQ(prompt.m_pImage->m_vPos.x, c.m_cExpected.m_iLeft);
        EXPECT_EQ(prompt.m_pImage->m_vPos.y, c.m_cExpected.m_iTop);
        // Advancing the prompt one frame ends this case's frame before the next case hides the
        // prompt and sets up its own kept areas.
        prompt.Update(Fixed(kFrameSeconds));
    }
}

TEST_F(WorldTutorialsTest, AVoicePlayingThroughoutStopsTheClockAndEveryPrompt) {
    m_data.m_iGameMode = kModeExplorer;
    // A silent sound of 44100 × 30 samples lasts past the 25 seconds run, so the voice plays
    // throughout.
    WriteTitle("audio/long.wav", audiotest::SilentWav(44100 * 30));
    m_data.PlayDialogue("audio/long.wav", false);
    Debug();
    RunSeconds(
        [this](Fixed const dt) {
            m_pWorld->ProcessGlobeInactivity(dt);
            m_pWorld->ProcessContInactivity(dt);
        },
        25);
    EXPECT_TRUE(Voice());
    // With the voice playing the whole time, neither inactivity function adds to the clock or says
    // anything.
    EXPECT_EQ(m_pWorld->m_fInactivityTime, 0);
    EXPECT_EQ(Lines(), "");
}

// ---- The headquarters choice ----

TEST_F(WorldTutorialsTest, EnableHQShowsTheChosenMarkerAndSpeaksItsZone) {
    struct Case {
        char const* m_sZone;
        char const* m_sStored;
        char const* m_sLines;
        bool m_abShown[3];
    };
    // Europe with nothing stored plays the effect, Europe's two lines and the first choice's
    // closing lines. ArcticOcean, with a location already stored, has its own lines and no closing
    // lines. Atlantis has no lines. The lower-case "europe" plays nothing and shows no
    // headquarters marker.
    Case const cases[] = {
        {"Europe",
         nullptr,
         "FE_GEN_CHANGE_HQ_028;FE_GEN_CHANGE_HQ_018;FE_GEN_CHANGE_HQ_019;"
         "FE_GEN_CHANGE_HQ_039;FE_GEN_CHANGE_HQ_040;",
         {false, true, true}},
        {"ArcticOcean",
         "Europe",
         "FE_GEN_CHANGE_HQ_028;FE_GEN_CHANGE_HQ_026;FE_GEN_CHANGE_HQ_027;",
         {false, false, true}},
        // A zone without lines: its marker shows, the effect plays, nothing is said of it.
        {"Atlantis", "Europe", "FE_GEN_CHANGE_HQ_028;", {false, false, true}},
        {"europe", "Europe", "", {false, false, true}},
    };
    // These hotspots have no position. Only their visibility is checked: each headquarters marker
    // belongs to a zone, and the mission hotspot must stay shown.
    GlobeHotspot const& africa = AddHotspot("hq_africa", "hq", "Africa");
    GlobeHotspot const& europe = AddHotspot("hq_europe", "hq", "Europe");
    GlobeHotspot const& mission = AddHotspot("eur_mission", "mission", "Europe");
    AddHotspot("hq_arctic", "hq", "ArcticOcean");
    AddHotspot("hq_atlantis", "hq", "Atlantis");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sZone);
        delete[] m_data.m_szHQLocation;
        // The stored location is replaced before each case, which decides whether the first
        // choice's closing lines are said.
        m_data.m_szHQLocation = c.m_sStored != nullptr ? str::dup(c.m_sStored) : nullptr;
        m_data.StopAllSound();
        Debug();
        m_pWorld->EnableHQ(c.m_sZone);
        ExpectLines(c.m_sLines, Lines());
        // Only the chosen zone's headquarters marker is shown; the others, including Europe when
        // another zone is chosen, are hidden.
        EXPECT_EQ(africa.m_pActor->m_bVisible, c.m_abShown[0]);
        EXPECT_EQ(europe.m_pActor->m_bVisible, c.m_abShown[1]);
        EXPECT_EQ(mission.m_pActor->m_bVisible, c.m_abShown[2]);
    }
}

}  // namespace
