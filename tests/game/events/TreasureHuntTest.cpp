// The treasure hunt on a scratch title: a quick hud layout, the progress systems and the learning
// log, the explorer points with a value per kind so that the total tells which were given, an
// event manager whose events file builds recording fact screens, land hotspots made by hand on
// one tile and globe hotspots whose actors are small balls. The hunt is driven frame by frame on
// the virtual audio clock; taps and hints are called as the manager passes them on.
#include "StatsFixture.h"
#include "RecordingEvents.h"

#include "PodWriter.h"
#include "events/TreasureHunt.h"
#include "gfx/3D/ModelManager.h"
#include "learning/Logger.h"
#include "scene/3D/Entity.h"
#include "world/World.h"
#include "world/Zone.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using events_test::Log;
using events_test::RecordingManager;
using math::Fixed;
using statstest::StatsTest;

constexpr char kHud[] = R"xml(<view name="thunt" size="full">
  <textbox name="Found" tag="1" x="10" y="10" size="40,20" font="Font/Sans" text="0" text_size="16"/>
  <view name="Slash" tag="2" x="50" y="10" size="10,20"/>
  <textbox name="Questions" tag="3" x="60" y="10" size="40,20" font="Font/Sans" text="" text_size="16"/>
</view>
)xml";

// Each award a value of its own.
constexpr int kOne = 1;        // one question found, untimed
constexpr int kMany = 10;      // several questions, untimed
constexpr int kFind = 100;     // each find of a timed hunt
constexpr int kAnswer = 1000;  // a right quiz answer
constexpr int kPassed = 10000;

struct Target {
    char const* m_sName;
    bool m_bIsType = false;
    char const* m_sDialog = nullptr;
};

class TreasureHuntTest : public StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        WriteText(TreasureHunt::kLayout, kHud);
        m_data.m_bFirstTimeQuizMode = false;
        std::vector<int> values(ExplorerPoints::kValueCount, 0);
        values[ExplorerPoints::kTreasureHuntOne] = kOne;
        values[ExplorerPoints::kTreasureHuntMany] = kMany;
        values[ExplorerPoints::kTreasureHuntFind] = kFind;
        values[ExplorerPoints::kQuizAnswer] = kAnswer;
        values[ExplorerPoints::kQuizPassed] = kPassed;
        BuildPlaneAndPoints(values);
        m_pBadges = std::make_unique<BadgeSystem>();
        BadgeSystem::m_pInstance = m_pBadges.get();
        m_pLogger = new CLogger;
        m_pManager = std::make_unique<RecordingManager>(m_log);
        m_pTile = new gui::View("tile", nullptr);
        m_pTile->m_vPos = math::Vec3D(Fixed(100), Fixed(50), Fixed(0));
        support::ClearCaptured();
    }

    void TearDown() override {
        m_pHunt.reset();
        m_pManager.reset();
        for (ZoneHotspot* const hotspot : m_aLand) {
            delete hotspot->m_pImage;
            delete[] hotspot->m_szType;
            delete[] hotspot->m_szIcon;
            delete hotspot;
        }
        delete m_pTile;
        for (GlobeHotspot* const hotspot : m_aGlobe) {
            delete hotspot->m_pActor;
            delete[] hotspot->m_szMaterial;
            delete hotspot;
        }
        if (m_bModels) {
            grelm::StopService(grelm::kModelManager);
        }
        delete m_pLogger;
        StatsTest::TearDown();
    }

    // ---- The world's lists ----
    // A land hotspot of the type at (x, y) on the tile; the land list is lent from now on.
    void AddLand(char const* const name, char const* const type, int const x = 0, int const y = 0) {
        ZoneHotspot* const hotspot = new ZoneHotspot{};
        hotspot->m_pImage = new gui::Image("Icons/icon.png", name, m_pTile, false);
        hotspot->m_pImage->m_vPos = math::Vec3D(Fixed(x), Fixed(y), Fixed(0));
        hotspot->m_szType = str::dup(type);
        hotspot->m_szIcon = str::dup("Icons/icon.png");
        m_aLand.push_back(hotspot);
        m_lLand.PushBack(hotspot);
        m_pManager->m_plLandHotspots = &m_lLand;
    }
    // Globe hotspots whose actors carry the names; the globe list is lent.
    void AddGlobe(std::initializer_list<char const*> const names) {
        if (!m_bModels) {
            grelm::StartService(grelm::kModelManager);
            support::Bytes bytes;
            std::string error;
            ASSERT_TRUE(pod::Write(pod::SingleMesh(pod::UvSphere(1, 8, 4), "ball", "plain", ""),
                                   bytes, error))
                << error;
            WriteTitle("models/ball.pod", bytes);
            WriteText("models/ball.xml", "<model model=\"ball.pod\" />");
            m_bModels = true;
        }
        for (char const* const name : names) {
            GlobeHotspot* const hotspot = new GlobeHotspot;
            hotspot->m_pActor = new scene::Actor("models/ball.xml", true);
            hotspot->m_pActor->SetName(name);
            hotspot->m_szMaterial = str::dup("plain");
            m_aGlobe.push_back(hotspot);
            m_lGlobe.PushBack(hotspot);
        }
        m_pManager->m_plGlobeHotspots = &m_lGlobe;
    }
    GlobeHotspot const* Globe(std::string const& name) const {
        for (GlobeHotspot const* const hotspot : m_aGlobe) {
            if (name == hotspot->m_pActor->GetName()) {
                return hotspot;
            }
        }
        return nullptr;
    }

    // ---- The hunt ----
    TreasureHunt& Hunt(TreasureHunt::TH_TYPE const type, std::vector<Target> const& targets,
                       int const maxQuestions = 0, Fixed const duration = 0) {
        m_pHunt = std::make_unique<TreasureHunt>(type, duration, 7, maxQuestions);
        for (Target const& target : targets) {
            m_pHunt->AddTargetToList(target.m_sName, target.m_bIsType, target.m_sDialog, nullptr,
                                     nullptr, nullptr);
        }
        return *m_pHunt;
    }
    // Entered and run into the search.
    TreasureHunt& Start() {
        m_pHunt->Enter();
        EXPECT_TRUE(Until([this] { return m_pHunt->m_iState == TreasureHunt::kStateSearch; }));
        support::ClearCaptured();
        return *m_pHunt;
    }
    // One frame of the hunt; true when it set the manager's done flag.
    bool Step() {
        Halvorin::Vask::HostAdvanceAudioClock(1000000 / 60);
        audio::SoundManager::Update(kFrame);
        m_pHunt->Process(kFrame);
        bool const done = m_pManager->m_bEventDone;
        m_pManager->m_bEventDone = false;
        return done;
    }
    template <typename Condition>
    bool Until(Condition const& condition, int const limit = 600) {
        for (int i = 0; i < limit && !condition(); ++i) {
            Step();
        }
        return condition();
    }
    // Frames until the hunt asks to end; whether it did.
    bool RunToDone(int const limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (Step()) {
                return true;
            }
        }
        return false;
    }
    void Tap(std::string const& name) { m_pHunt->SelectedHotspot(name.c_str()); }
    void TapTarget() { Tap(m_pHunt->GetTargetName()); }
    void Miss(int const times = 1) {
        for (int i = 0; i < times; ++i) {
            Tap("Nowhere");
        }
    }

    unsigned Points() const { return m_pPoints->m_uiTotalPoints; }
    std::string LearningLog() const {
        return support::ReadText(m_title.Profile("learninglog.jsonl"));
    }
    static bool Heard(std::string const& id) { return Has(Sounds(), id); }

    Log m_log;
    std::unique_ptr<RecordingManager> m_pManager;
    std::unique_ptr<TreasureHunt> m_pHunt;
    CLogger* m_pLogger = nullptr;
    gui::View* m_pTile = nullptr;
    std::vector<ZoneHotspot*> m_aLand;
    Wug::LinkedList m_lLand{nullptr};
    std::vector<GlobeHotspot*> m_aGlobe;
    Wug::LinkedList m_lGlobe{nullptr};
    bool m_bModels = false;
};

std::vector<Target> const kCapitals = {{"Paris"}, {"Rome"}, {"Oslo"}, {"Bern"}, {"Kyiv"}};

// ---- Quiz mode on the globe ----

// max_questions limits the questions; the share found of them moves the level (at level 1 a
// third of three is below a half, two thirds below 0.7, and exactly a half keeps the level).
TEST_F(TreasureHuntTest, QuizAsksItsQuestionsAndJudgesTheShareFound) {
    struct Case {
        char const* what;
        int level;
        unsigned targets;
        int maxQuestions;
        int right;
        REASON_TYPE result;
        int levelAfter;
        bool replay;
    };
    Case const kCases[] = {
        {"level 1, three of three", 1, 5, 3, 3, REASON_WON, 2, false},
        {"level 1, two of three", 1, 5, 3, 2, REASON_LOST, 1, true},
        {"level 1, one of three", 1, 5, 3, 1, REASON_LOST, 0, true},
        {"level 1, two of four: half found keeps the level", 1, 5, 4, 2, REASON_LOST, 1, true},
        {"level 0, every target when max is 0", 0, 3, 0, 3, REASON_WON, 1, true},
        {"level 0, max above the targets asks them all", 0, 3, 9, 2, REASON_LOST, 0, true},
    };
    m_data.m_iGameMode = kModeQuiz;
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.what);
        BuildQuiz(c.level);
        std::vector<Target> const targets(kCapitals.begin(), kCapitals.begin() + c.targets);
        Hunt(TreasureHunt::TH_FIND_ALL, targets, c.maxQuestions);
        Start();
        int const targetCount = static_cast<int>(c.targets);
        int const questions =
            c.maxQuestions > 0 && c.maxQuestions < targetCount ? c.maxQuestions : targetCount;
        EXPECT_EQ(m_pHunt->m_iQuestions, questions);
        for (int q = 0; q < questions; ++q) {
            ASSERT_EQ(m_pHunt->m_iState, TreasureHunt::kStateSearch);
            if (q < c.right) {
                TapTarget();
            } else {
                Miss(3);
            }
        }
        EXPECT_EQ(m_pHunt->m_uiQuestionNo, static_cast<unsigned>(questions) + 1);
        EXPECT_EQ(m_pHunt->m_iState, TreasureHunt::kStateEnding);
        unsigned const before = Points();
        EXPECT_TRUE(RunToDone());
        EXPECT_EQ(m_pHunt->m_eResult, c.result);
        EXPECT_EQ(m_pQuizzes->m_iQuizLevel, c.levelAfter);
        EXPECT_EQ(m_pHunt->m_bOfferReplay, c.replay);
        EXPECT_EQ(Points() - before, c.result == REASON_WON ? unsigned(kPassed) : 0u);
        EXPECT_TRUE(m_pManager->IsCurrentWrapup());
        m_pHunt->Exit();
        m_pHunt.reset();
        m_pManager = std::make_unique<RecordingManager>(m_log);
    }
}

// The first wrong answer asks again, the second makes the target's globe hotspot flash with a
// line, the third removes the target: the line tells whether targets are left.
TEST_F(TreasureHuntTest, QuizWrongAnswersAskAgainThenShowTheTargetThenMoveOn) {
    m_data.m_iGameMode = kModeQuiz;
    BuildQuiz(1);
    AddGlobe({"Paris", "Rome"});
    Hunt(TreasureHunt::TH_FIND_ALL, {{"Paris", false, "VO_PARIS"}, {"Rome", false, "VO_ROME"}});
    Start();
    std::string const first = m_pHunt->GetTargetName();
    std::string const second = first == "Paris" ? "Rome" : "Paris";
    ASSERT_TRUE(Until([this] { return m_pHunt->m_bTimerRunning || m_pHunt->m_pTarget->m_bSaid; }));
    Sounds();

    Miss();
    std::vector<std::string> sounds = Sounds();
    EXPECT_TRUE(Has(sounds, "VO_" + std::string(first == "Paris" ? "PARIS" : "ROME")));
    EXPECT_FALSE(Globe(first)->m_bFlashing);

    Miss();
    sounds = Sounds();
    EXPECT_TRUE(Globe(first)->m_bFlashing);
    EXPECT_TRUE(Has(sounds, "QM_GEN_WRONG_ANS2_005") || Has(sounds, "QM_GEN_WRONG_ANS2_006"));

    Miss();
    EXPECT_TRUE(Heard("QM_GEN_WRONG_ANS3_002"));
    EXPECT_FALSE(Globe(first)->m_bFlashing);
    EXPECT_EQ(m_pHunt->GetTargetName(), second);
    EXPECT_EQ(m_pHunt->m_iWrong, 0);
    EXPECT_EQ(m_pHunt->m_uiQuestionNo, 2u);

    Miss(3);
    EXPECT_TRUE(Heard("QM_GEN_WRONG_ANS3_001"));
    EXPECT_EQ(m_pHunt->m_iState, TreasureHunt::kStateEnding);
    // Every wrong answer is in the learning log at logid plus level.
    std::string const log = LearningLog();
    EXPECT_NE(log.find("{\"record\":\"WrongAnswer\",\"time\":0,\"number\":8,\"question\":\"" +
                       first + "\",\"answer\":\"Nowhere\"}"),
              std::string::npos)
        << log;
}

// In quiz mode the first hint asks again, the second counts as a wrong answer and shows the
// target, or is the third strike after two wrong taps.
TEST_F(TreasureHuntTest, QuizHintsAskAgainThenCountAsAWrongAnswer) {
    m_data.m_iGameMode = kModeQuiz;
    BuildQuiz(1);
    AddGlobe({"Paris", "Rome"});
    Hunt(TreasureHunt::TH_FIND_ALL, {{"Paris", false, "VO_Q"}, {"Rome", false, "VO_Q"}});
    Start();
    std::string const first = m_pHunt->GetTargetName();
    m_pHunt->Hint();
    EXPECT_TRUE(Heard("VO_Q"));
    EXPECT_EQ(m_pHunt->m_iWrong, 0);
    EXPECT_FALSE(Globe(first)->m_bFlashing);
    m_pHunt->Hint();
    EXPECT_EQ(m_pHunt->m_iWrong, 1);
    EXPECT_TRUE(Globe(first)->m_bFlashing);
    std::string const log = LearningLog();
    EXPECT_NE(log.find("\"number\":8,\"question\":\"" + first + "\",\"answer\":\"\"}"),
              std::string::npos)
        << log;
    m_pHunt->Exit();

    // After two wrong taps the second hint is the third strike.
    Hunt(TreasureHunt::TH_FIND_ALL, {{"Paris", false, "VO_Q"}, {"Rome", false, "VO_Q"}});
    Start();
    std::string const asked = m_pHunt->GetTargetName();
    Miss(2);
    m_pHunt->Hint();
    m_pHunt->Hint();
    EXPECT_TRUE(Heard("QM_GEN_WRONG_ANS3_002"));
    EXPECT_NE(m_pHunt->GetTargetName(), asked);
    EXPECT_EQ(m_pHunt->m_uiQuestionNo, 2u);
    EXPECT_EQ(m_pHunt->m_iWrong, 0);
    EXPECT_EQ(m_pHunt->m_iHints, 0);
}

// At level 2 the hunt runs against the stored time, or 60 s without one; running out adds 20 s
// to the limit it ran against, loses and offers play again. A pass stores the time taken.
TEST_F(TreasureHuntTest, LevelTwoRunsAgainstTheStoredTime) {
    struct Case {
        char const* what;
        int stored;
        int limit;
        int storedAfterTimeOut;
    };
    Case const kCases[] = {
        {"no stored time", 0, 60, 80},
        {"a stored time", 45, 45, 65},
    };
    m_data.m_iGameMode = kModeQuiz;
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.what);
        BuildQuiz(2);
        m_pQuizzes->ModifyPlayerTimeInCurrQuiz(Fixed(c.stored));
        Hunt(TreasureHunt::TH_FIND_ALL, {{"Paris"}, {"Rome"}});
        Start();
        EXPECT_EQ(m_pHunt->m_fDuration.ToInt(), c.limit);
        ASSERT_TRUE(Until([this] { return m_pHunt->m_bTimerRunning; }));
        m_pHunt->m_fElapsed = m_pHunt->m_fDuration + Fixed(0.01);
        Step();
        EXPECT_EQ(m_pHunt->m_iState, TreasureHunt::kStateOutro);
        EXPECT_EQ(m_pHunt->m_eResult, REASON_LOST);
        EXPECT_TRUE(m_pHunt->m_bOfferReplay);
        EXPECT_EQ(m_pQuizzes->GetPlayerTimeInCurrQuiz().ToInt(), c.storedAfterTimeOut);
        m_pHunt->Exit();
        m_pHunt.reset();
    }

    BuildQuiz(2);
    Hunt(TreasureHunt::TH_FIND_ALL, {{"Paris"}});
    Start();
    ASSERT_TRUE(Until([this] { return m_pHunt->m_bTimerRunning; }));
    m_pHunt->m_fElapsed = Fixed(12);
    TapTarget();
    EXPECT_TRUE(RunToDone());
    EXPECT_EQ(m_pHunt->m_eResult, REASON_WON);
    EXPECT_EQ(m_pQuizzes->GetPlayerTimeInCurrQuiz().ToInt(), 12);
}

// A first find in quiz mode removes every target while judging: the answer is logged under the
// question that was asked, and there is no current target left to remove.
TEST_F(TreasureHuntTest, QuizFirstFindLogsTheQuestionAskedAndCountsOneQuestion) {
    m_data.m_iGameMode = kModeQuiz;
    BuildQuiz(1);
    Hunt(TreasureHunt::TH_FIRST_FIND, {{"Paris"}, {"Rome"}});
    Start();
    std::string const asked = m_pHunt->GetTargetName();
    std::string const other = asked == "Paris" ? "Rome" : "Paris";
    Tap(other);
    EXPECT_EQ(m_pHunt->m_pTarget, nullptr);
    EXPECT_EQ(m_pHunt->m_uiQuestionNo, 1u);
    EXPECT_EQ(m_pHunt->m_iState, TreasureHunt::kStateEnding);
    std::string const log = LearningLog();
    EXPECT_NE(log.find("{\"record\":\"CorrectAnswer\",\"time\":0,\"number\":8,\"question\":\"" +
                       asked + "\",\"answer\":\"" + other + "\"}"),
              std::string::npos)
        << log;
    // Its one question found: a pass that raises the level.
    EXPECT_TRUE(RunToDone());
    EXPECT_EQ(m_pHunt->m_eResult, REASON_WON);
    EXPECT_EQ(m_pQuizzes->m_iQuizLevel, 2);
}

// ---- Explorer mode on the land ----

// Untimed: three of three found plays the all-found line before the points of a full hunt;
// fewer give the smaller award; a single question its own; a first find none.
TEST_F(TreasureHuntTest, ExplorerPointsFollowWhatWasFound) {
    struct Case {
        char const* what;
        TreasureHunt::TH_TYPE type;
        unsigned targets;
        int right;
        int points;
        bool allFoundLine;
    };
    Case const kCases[] = {
        {"three of three", TreasureHunt::TH_FIND_ALL, 3, 3, 2 * kMany, true},
        {"two of three", TreasureHunt::TH_FIND_ALL, 3, 2, kMany, false},
        {"none of two", TreasureHunt::TH_FIND_ALL, 2, 0, 0, false},
        {"one of one", TreasureHunt::TH_FIND_ALL, 1, 1, kOne, false},
        {"a first find", TreasureHunt::TH_FIRST_FIND, 3, 1, 0, false},
    };
    m_data.m_iGameMode = kModeExplorer;
    for (char const* const name : {"Paris", "Rome", "Oslo"}) {
        AddLand(name, "city");
    }
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<Target> const targets(kCapitals.begin(), kCapitals.begin() + c.targets);
        Hunt(c.type, targets);
        Start();
        for (int q = 0; q < static_cast<int>(c.targets) && m_pHunt->m_pTarget != nullptr; ++q) {
            if (q < c.right) {
                TapTarget();
            } else {
                Miss(3);
            }
        }
        unsigned const before = Points();
        EXPECT_TRUE(RunToDone());
        EXPECT_EQ(static_cast<int>(Points() - before), c.points);
        EXPECT_EQ(Heard("EM_GEN_THUNT_LOGIC_009"), c.allFoundLine);
        EXPECT_EQ(m_pHunt->m_eResult, c.right > 0 ? REASON_WON : REASON_LOST);
        m_pHunt->Exit();
        m_pHunt.reset();
    }
}

// A timed hunt for a type counts each hotspot of it once and keeps its target until the time
// runs out; a tap before the question starts the timer.
TEST_F(TreasureHuntTest, TimedHuntCountsEachHotspotOfTheTypeOnce) {
    m_data.m_iGameMode = kModeExplorer;
    AddLand("Castle1", "castle");
    AddLand("Lake", "lake");
    AddLand("Castle2", "castle");
    Hunt(TreasureHunt::TH_FIND_ALL, {{"castle", true, "VO_CASTLES"}}, 0, Fixed(30));
    m_pHunt->AddDialogToListStart("VO_START");
    Start();
    EXPECT_FALSE(m_pHunt->m_bTimerRunning);
    Tap("Castle1");
    EXPECT_TRUE(m_pHunt->m_bTimerRunning);
    Tap("Castle1");
    Tap("Lake");
    EXPECT_EQ(m_pHunt->m_iFound, 1);
    EXPECT_EQ(m_pHunt->m_iWrong, 2);
    Tap("Castle2");
    EXPECT_EQ(m_pHunt->m_iFound, 2);
    EXPECT_EQ(m_pHunt->GetTargetName(), std::string("castle"));
    EXPECT_EQ(m_pHunt->m_iState, TreasureHunt::kStateSearch);

    m_pHunt->m_fElapsed = Fixed(31);
    Step();
    EXPECT_EQ(m_pHunt->m_iState, TreasureHunt::kStateEnding);
    unsigned const before = Points();
    EXPECT_TRUE(RunToDone());
    EXPECT_EQ(Points() - before, 2u * kFind);
}

// Every explorer hint points the compass from the screen centre and sparkles the target.
TEST_F(TreasureHuntTest, ExplorerHintShowsTheCompassAndSparklesTheTarget) {
    m_data.m_iGameMode = kModeExplorer;
    AddLand("Far", "castle", 300, 0);
    AddLand("Near", "castle", 40, 90);
    Hunt(TreasureHunt::TH_FIND_ALL, {{"castle", true}});
    Start();
    m_pHunt->Hint();
    EXPECT_EQ(m_pHunt->m_pSparkleHotspot, m_aLand[1]);
    EXPECT_NE(m_pCompass->m_iState, 0);
    std::vector<std::string> const sounds = Sounds();
    EXPECT_TRUE(Has(sounds, "QM_GEN_WRONG_ANS2_001") || Has(sounds, "QM_GEN_WRONG_ANS2_002"));
    Tap("Near");
    EXPECT_EQ(m_pHunt->m_pSparkleHotspot, nullptr);
}

// A hunt with a single answer shows the fact screen of the hotspot found, also a first find
// (whose judging removes every target); a third strike drops the fact.
TEST_F(TreasureHuntTest, SingleAnswerShowsTheFactOfTheHotspotFound) {
    WriteText(EventManager::kEventsFile,
              "<events><activator name=\"Rome\"><event type=\"fact\" caption=\"C\"/></activator>"
              "</events>");
    m_data.m_iGameMode = kModeExplorer;
    AddLand("Paris", "city");
    AddLand("Rome", "city");
    Hunt(TreasureHunt::TH_FIRST_FIND, {{"Paris"}, {"Rome"}});
    Start();
    Tap("Rome");
    EXPECT_EQ(m_pHunt->m_pTarget, nullptr);
    EXPECT_TRUE(RunToDone());
    EXPECT_EQ(m_log, (Log{"fact(1 Rome - C)", "fact:Enter"}));
    m_pHunt->Exit();

    m_pManager = std::make_unique<RecordingManager>(m_log);
    m_log.clear();
    m_pManager->m_plLandHotspots = &m_lLand;
    Hunt(TreasureHunt::TH_FIND_ALL, {{"Rome"}});
    Start();
    Miss(3);
    EXPECT_FALSE(m_pHunt->m_bSingleTarget);
    EXPECT_TRUE(RunToDone());
    EXPECT_EQ(m_log, Log{});
    EXPECT_EQ(m_pHunt->m_eResult, REASON_LOST);
}

// Outside quiz and explorer modes the hunt plays on the land and ends as explorer mode does.
TEST_F(TreasureHuntTest, OtherModesEndAsExplorerMode) {
    for (int const mode : {kModeMission, kModeTraining, kModeDerby}) {
        SCOPED_TRACE(mode);
        m_data.m_iGameMode = mode;
        if (m_aLand.empty()) {
            AddLand("Rome", "city");
        }
        Hunt(TreasureHunt::TH_FIND_ALL, {{"Rome"}});
        Start();
        TapTarget();
        unsigned const before = Points();
        EXPECT_TRUE(RunToDone());
        EXPECT_EQ(Points() - before, unsigned(kOne));
        m_pHunt->Exit();
        m_pHunt.reset();
    }
}

// A hud that lacks the views the hunt writes names the file as opened in one line, with what it
// lacks; the hunt plays on without them.
TEST_F(TreasureHuntTest, AHudLackingItsCountsIsNamedOnce) {
    struct Case {
        char const* what;
        char const* hud;
        char const* said;
    };
    Case const kCases[] = {
        {"the plate dropped with the counts on it",
         R"(<view name="thunt" size="full"><image name="Radar" image="Icons/icon.png"/></view>)",
         "tag 1 (textbox), tag 2, tag 3 (textbox)"},
        {"the count of places found a picture",
         R"(<view name="thunt" size="full"><image name="Found" tag="1" image="Icons/icon.png"/>
           <view name="Slash" tag="2"/><textbox name="Questions" tag="3" font="Font/Sans"/></view>)",
         "tag 1 (textbox)"},
    };
    m_data.m_iGameMode = kModeExplorer;
    AddLand("Rome", "city");
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.what);
        WriteText(TreasureHunt::kLayout, c.hud);
        Hunt(TreasureHunt::TH_FIND_ALL, {{"Rome"}});
        Debug();
        m_pHunt->Enter();
        ASSERT_TRUE(Until([this] { return m_pHunt->m_iState == TreasureHunt::kStateSearch; }));
        TapTarget();
        EXPECT_TRUE(RunToDone());
        m_pHunt->Exit();
        m_pHunt.reset();
        std::string const lines = Debug();
        std::string const named = std::string("TreasureHunt: ") + TreasureHunt::kLayout + " lacks ";
        EXPECT_NE(lines.find(named + c.said + "\n"), std::string::npos) << lines;
        std::size_t const first = lines.find(TreasureHunt::kLayout);
        EXPECT_EQ(lines.find(TreasureHunt::kLayout, first + 1), std::string::npos) << lines;
    }
}

// ---- Through the events file and the manager ----

// The events file builds the hunt with its targets; the manager hands it the taps and reports its
// target, wrong answers and hints to the world.
TEST_F(TreasureHuntTest, EventsFileBuildsTheHuntAndTheManagerServesIt) {
    WriteText(EventManager::kEventsFile,
              "<events><activator name=\"Hunt\"><event type=\"treasure_hunt\" th_type=\"find_all\""
              " logid=\"40\" max_questions=\"2\" duration=\"12.5\">"
              "<dialog_start vo=\"S1\"/><dialog_end vo=\"E1\"/>"
              "<target hotspot=\"Rome\" hotspot_type=\"city\" dialog=\"D\" secondary_01=\"Roma\"/>"
              "<target hotspot_type=\"castle\" pre_dialog=\"P\"/><target dialog=\"none\"/>"
              "</event></activator></events>");
    m_data.m_iGameMode = kModeExplorer;
    AddLand("Roma", "city");
    ASSERT_TRUE(m_pManager->FindEvents("Hunt", 0));
    ASSERT_TRUE(m_pManager->IsCurrentTreasureHunt());
    TreasureHunt& hunt = *static_cast<TreasureHunt*>(*m_pManager->m_lEventQueue.First());
    EXPECT_TRUE(hunt.m_bActive);
    EXPECT_EQ(hunt.m_eType, TreasureHunt::TH_FIND_ALL);
    EXPECT_EQ(hunt.m_iLogID, 40);
    EXPECT_EQ(hunt.m_iMaxQuestions, 2);
    // Decimal seconds, to within the reader's rounding.
    EXPECT_NEAR(hunt.m_fDuration.ToFloat(), 12.5f, 0.001f);
    EXPECT_EQ(hunt.m_lStartDialogs.GetCount(), 1);
    EXPECT_EQ(hunt.m_lEndDialogs.GetCount(), 1);
    ASSERT_EQ(hunt.m_lTargets.GetCount(), 2);
    auto const* const named = static_cast<TreasureHunt::tTarget const*>(*hunt.m_lTargets.First());
    EXPECT_FALSE(named->m_bIsType);
    EXPECT_STREQ(named->m_sSecondary01, "Roma");
    auto const* const typed = static_cast<TreasureHunt::tTarget const*>(*hunt.m_lTargets.Last());
    EXPECT_TRUE(typed->m_bIsType);
    EXPECT_STREQ(typed->m_sPreDialog, "P");
    EXPECT_EQ(typed->m_sDialog, nullptr);

    for (int i = 0; i < 600 && hunt.m_iState != TreasureHunt::kStateSearch; ++i) {
        Halvorin::Vask::HostAdvanceAudioClock(1000000 / 60);
        audio::SoundManager::Update(kFrame);
        m_pManager->Process(kFrame);
    }
    ASSERT_EQ(hunt.m_iState, TreasureHunt::kStateSearch);
    EXPECT_STREQ(m_pManager->GetTreasureHuntTarget(), "Rome");
    m_pManager->SelectedHotspot("Paris");
    io::Input::s_uiQueryPressed = io::kButtonHint;
    m_pManager->Process(kFrame);
    io::Input::s_uiQueryPressed = 0;
    EXPECT_EQ(m_pManager->GetTreasureHuntWACount(), 1u);
    EXPECT_EQ(m_pManager->GetTreasureHuntHintCount(), 1);
    // A timed hunt keeps its target after a find.
    m_pManager->SelectedHotspot("Roma");
    EXPECT_EQ(hunt.m_iFound, 1);
    EXPECT_STREQ(m_pManager->GetTreasureHuntTarget(), "Rome");
    EXPECT_EQ(m_pManager->GetTreasureHuntWACount(), 0u);
    EXPECT_EQ(m_pManager->GetTreasureHuntHintCount(), 0);
}

}  // namespace
