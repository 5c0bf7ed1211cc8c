// Scratch and match on a scratch title: a quick layout with the three icons, content files
// written by each test, the stylus driven through the input's pointer, frames on the audio
// stand-in's virtual clock.
#include "RecordingOutros.h"
#include "StatsFixture.h"

#include "events/QuizOutro.h"
#include "events/ScratchMatch.h"
#include "gui/Event.h"
#include "shell/FireworkSplash.h"
#include "support/DebugCaptureGuard.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using math::Fixed;
using statstest::StatsTest;

// The layout the game loads from sm_gui.xml, written in SetUp before any game is built. Each icon
// image holds one child view whose colour the glow tests read through
// GetSubview(icon)->GetChild(0). The icons sit at x 260, which is why a stroke along x 260 to 290
// scratches nothing.
constexpr char kLayout[] = R"xml(<view name="sm" size="full">
  <view name="timer_frame" x="10" y="10" size="100,10"/>
  <view name="timer_fluid" x="10" y="10" size="100,10"/>
  <textbox name="timer_text" x="120" y="10" size="40,10" font="Font/Sans" text="" text_size="8"/>
  <view name="stylus" x="0" y="0" size="8,8"/>
  <image name="icon1" x="260" y="20"><view name="glow1" size="8,8"/></image>
  <image name="icon2" x="260" y="90"><view name="glow2" size="8,8"/></image>
  <image name="icon3" x="260" y="160"><view name="glow3" size="8,8"/></image>
</view>
)xml";

// Mission and training games read their content here, quiz games read kQuizPath; a game with no
// usable question names the file of its mode in the captured output.
constexpr char kMissionPath[] = "xml/minigames/scratch_match/sm_mission_mode_gd.xml";
constexpr char kQuizPath[] = "xml/minigames/scratch_match/sm_quiz_mode_gd.xml";

// Question ids are 1-based positions in these lists: two backgrounds, one cover and four icons. A
// mission question shows only the first three icons (Paris, Rome, Oslo), so a right icon of 4 is
// rejected there, while a quiz question may name Bern.
constexpr char kElements[] =
    "<elements><bg src=\"pics/bg1\"/><bg src=\"pics/bg2\"/><fg src=\"pics/fg1\"/>"
    "<icon src=\"pics/paris\" name=\"Paris\"/><icon src=\"pics/rome\" name=\"Rome\"/>"
    "<icon src=\"pics/oslo\" name=\"Oslo\"/><icon src=\"pics/bern\" name=\"Bern\"/></elements>";

// A content file with one game "g1" (after a decoy game) of these children.
std::string Content(std::string const& children) {
    // The empty decoy "g0" comes first, so a game that took the first entry instead of the one
    // named "g1" would find no questions.
    return "<games><game name=\"g0\"/><game name=\"g1\">" + children + "</game></games>";
}

using RecordingScratch = RecordingOutros<ScratchMatch>;

// The game ids a won training game may go on with.
constexpr char const* kTrainingIDs[] = {
    "sm_nam_mission_3_04", "sm_sam_mission_2_03", "sm_sam_mission_3_07",
    "sm_afr_mission_2_01", "sm_afr_mission_3_02", "sm_ant_mission_2_06",
    "sm_eur_mission_2_03", "sm_eur_mission_3_05", "sm_asi_mission_3_02",
};

// One mission question with its right answer on icon 2 (Rome) and voice "VO_Q", used wherever the
// content itself is not under test.
constexpr char kQuestion[] = "<question bg_id=\"1\" fg_id=\"1\" ans_icon_id=\"2\" vo=\"VO_Q\"/>";

// Only the sounds of the list, in the order heard.
std::vector<std::string> Only(std::vector<std::string> const& heard,
                              std::set<std::string> const& wanted) {
    // copy_if keeps the order and any repeats of what was heard, so a comparison checks both the
    // sequence and the count of the wanted lines.
    std::vector<std::string> kept;
    std::copy_if(heard.begin(), heard.end(), std::back_inserter(kept),
                 [&](std::string const& id) { return wanted.count(id) != 0; });
    return kept;
}

// Each test writes its own content file, builds a ScratchMatch with the id "g1" and a log id,
// calls Enter, drives frames and taps, and calls Exit before the game goes out of scope.
class ScratchMatchTest : public StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        // The layout must exist before Enter, which every test calls after SetUp.
        WriteText("xml/minigames/scratch_match/sm_gui.xml", kLayout);
        // Each grade a value of its own, so the total tells which was given.
        std::vector<int> values(ExplorerPoints::kValueCount, 0);
        // With 10, 20 and 40 a rise in the total names the grade: a win after one wrong tap adds
        // 20, which is kMinigameGrade1.
        values[ExplorerPoints::kMinigameGrade0] = 10;
        values[ExplorerPoints::kMinigameGrade1] = 20;
        values[ExplorerPoints::kMinigameGrade2] = 40;
        BuildPlaneAndPoints(values);
        // The fixture owns the badge system and the static instance points at it for as long as
        // the test runs.
        m_pBadges = std::make_unique<BadgeSystem>();
        BadgeSystem::m_pInstance = m_pBadges.get();
        // The tutorial stays off unless a test turns it on, so Enter goes straight to the intro.
        m_data.m_bSMFirstTime = false;
        // The pointer state is static, so a press left from an earlier test would start this one
        // in the middle of a stroke.
        io::Input::s_bPointerDown = false;
        support::ClearCaptured();
    }
    void TearDown() override {
        // Released again so no later test begins with the stylus down.
        io::Input::s_bPointerDown = false;
        StatsTest::TearDown();
    }

    void WriteMission(std::string const& question) {
        // Besides the question, each mission file carries an intro dialog "VO_HELLO", which a
        // mission game speaks after the question and a training game never speaks.
        WriteText(kMissionPath, Content(std::string(kElements) + question +
                                        "<dialog vo=\"VO_HELLO\" type=\"intro\"/>"));
    }

    // A quiz of that many questions: question i speaks "VO_Q<i>", its right icon is Bern.
    void WriteQuiz(unsigned const questions) {
        std::string children = kElements;
        // A distinct voice per question lets a test tell drawn questions apart. Each has Bern as
        // the right icon and Paris and Rome as the wrong ones, and speaks "VO_A" after a right
        // tap.
        for (unsigned i = 0; i < questions; ++i) {
            children +=
                "<question bg_id=\"1\" fg_id=\"1\" ans_icon_id=\"4\" wa1_icon_id=\"1\" "
                "wa2_icon_id=\"2\" vo=\"VO_Q" +
                std::to_string(i) + "\" ans_name=\"VO_A\"/>";
        }
        WriteText(kQuizPath, Content(children));
    }

    // The mission file with "g1" and every training game, each of the one question.
    void WriteTrainingGames() {
        // "g1" opens the file so the first game loads, and each of the nine training ids follows
        // with the same single question, so whichever one a replay picks has content.
        std::string games =
            "<games><game name=\"g1\">" + std::string(kElements) + kQuestion + "</game>";
        for (char const* const id : kTrainingIDs) {
            games += "<game name=\"" + std::string(id) + "\">" + kElements + kQuestion + "</game>";
        }
        WriteText(kMissionPath, games + "</games>");
    }

    // Scratches and taps the right icon once play has started.
    void WinQuestion(ScratchMatch& game) {
        // Waiting for MG_PLAY first matters: a tap made before play starts is refused, and so is a
        // tap before the cover is scratched.
        ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
        Scratch(game);
        ASSERT_TRUE(Tap(game, Right(game).c_str()));
    }

    // A sideways stroke in the scratch area.
    void Scratch(ScratchMatch& game) {
        // The first frame of a touch only notes where it is, so the same point is touched twice
        // before the stroke moves 40 pixels sideways, more than enough to paint and mark the cover
        // scratched. Lift ends the stroke.
        Touch(game, 20, 100);
        Touch(game, 20, 100);
        Touch(game, 60, 100);
        Lift(game);
    }

    static bool Tap(ScratchMatch& game, char const* const icon) {
        // A tap is sent as the "OnUp" call with one string parameter naming the icon view. The
        // result is true only when the game takes the tap; the tests see false before the cover is
        // scratched and while the game is locked.
        gui::Param param{gui::Param::kString, const_cast<char*>(icon), 0};
        return game.Call("OnUp", &param, 1);
    }

    static std::string Right(ScratchMatch const& game) {
        // m_lAnswers holds, for each question, the name of the view that shows its right icon,
        // indexed by the current question number.
        return game.m_lAnswers[game.m_uiQuestion];
    }
    static std::string Wrong(ScratchMatch const& game) {
        // Any icon but the right one: "icon2" when the right one is "icon1", otherwise "icon1".
        return Right(game) == "icon1" ? "icon2" : "icon1";
    }

    bool UntilState(ScratchMatch& game, int const state) {
        // Steps frames through RunUntil until the game reaches the state; tests assert on the
        // result so a game that never gets there fails instead of hanging.
        return RunUntil(game, [&] { return game.m_eState == state; });
    }
};

// A game left without questions ends at once, naming the content file of its mode.
TEST_F(ScratchMatchTest, ContentKeepsOnlyQuestionsWithinTheirElements) {
    // Each case gives a question element and how many questions must survive loading; a quiz case
    // goes to the quiz file with the quiz mode.
    struct Case {
        char const* what;
        char const* question;
        unsigned questions;
        bool quiz = false;
    };
    Case const cases[] = {
        {"good", "<question bg_id=\"2\" fg_id=\"1\" ans_icon_id=\"3\" vo=\"VO_Q\"/>", 1},
        {"right icon 0", "<question bg_id=\"1\" fg_id=\"1\" ans_icon_id=\"0\" vo=\"VO_Q\"/>", 0},
        {"right icon 4", "<question bg_id=\"1\" fg_id=\"1\" ans_icon_id=\"4\" vo=\"VO_Q\"/>", 0},
        {"no right icon", "<question bg_id=\"1\" fg_id=\"1\" vo=\"VO_Q\"/>", 0},
        {"background 3", "<question bg_id=\"3\" fg_id=\"1\" ans_icon_id=\"1\" vo=\"VO_Q\"/>", 0},
        {"cover 0", "<question bg_id=\"1\" fg_id=\"0\" ans_icon_id=\"1\" vo=\"VO_Q\"/>", 0},
        {"one bad of two",
         "<question bg_id=\"1\" fg_id=\"9\" ans_icon_id=\"1\" vo=\"VO_Q\"/>"
         "<question bg_id=\"1\" fg_id=\"1\" ans_icon_id=\"2\" vo=\"VO_Q\"/>",
         1},
        {"quiz wrong icon 5",
         "<question bg_id=\"1\" fg_id=\"1\" ans_icon_id=\"4\" wa1_icon_id=\"5\" "
         "wa2_icon_id=\"2\" vo=\"VO_Q\" ans_name=\"VO_A\"/>",
         0, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // The mode picks the content file, so it is set before the file is written and the game
        // entered.
        m_data.m_iGameMode = c.quiz ? kModeQuiz : kModeMission;
        if (c.quiz) {
            WriteText(kQuizPath, Content(kElements + std::string(c.question)));
        } else {
            WriteMission(c.question);
        }
        // Cleared per case so the "no questions" line is looked for only in this case's output.
        support::ClearCaptured();
        ScratchMatch game("g1", 105);
        game.Enter();
        ASSERT_EQ(game.m_lQuestions.m_uiCount, c.questions);
        // The answers list is filled in step with the questions, so both counts must match the
        // cases' expectation.
        ASSERT_EQ(game.m_lAnswers.m_uiCount, c.questions);
        std::string const said =
            std::string("no questions for g1 in ") + (c.quiz ? kQuizPath : kMissionPath) + "\n";
        // The message appears exactly when every question was dropped; with at least one left it
        // must not appear.
        EXPECT_EQ(support::Captured().find(said) != std::string::npos, c.questions == 0) << said;
        if (c.questions == 0) {
            // Nothing to play: the event ends at once.
            EXPECT_EQ(game.m_eState, Minigame::MG_DONE);
        } else {
            ScratchMatch::SM_QuizStruct const& q = *game.m_lQuestions[0];
            // Compared as a set because the three names may be shown in any order.
            std::set<std::string> const names(q.m_asName, q.m_asName + 3);
            EXPECT_EQ(names, (std::set<std::string>{"Paris", "Rome", "Oslo"}));
            // The answer names the view that shows the right icon of the first three.
            std::string const right = Right(game);
            // The last character of the view name gives the slot: "icon1" is 0, "icon3" is 2.
            int const entry = right.back() - '1';
            EXPECT_STREQ(q.m_asIconView[entry], right.c_str());
            // The "good" case answers with icon 3, so Oslo; in "one bad of two" the first question
            // is dropped for its cover 9 and the survivor answers with icon 2, so Rome.
            std::string const wanted = c.questions == 1 && c.what[0] == 'g' ? "Oslo" : "Rome";
            EXPECT_EQ(q.m_asName[entry], wanted);
        }
        game.Exit();
    }
}

TEST_F(ScratchMatchTest, MissionNeedsThreeIcons) {
    // Only two icons where a mission question needs three: the question is dropped and the game
    // ends at once.
    WriteText(kMissionPath,
              Content("<elements><bg src=\"b\"/><fg src=\"f\"/><icon src=\"a\" name=\"A\"/>"
                      "<icon src=\"b\" name=\"B\"/></elements>"
                      "<question bg_id=\"1\" fg_id=\"1\" ans_icon_id=\"1\" vo=\"VO_Q\"/>"));
    ScratchMatch game("g1", 105);
    game.Enter();
    EXPECT_EQ(game.m_lQuestions.m_uiCount, 0u);
    EXPECT_EQ(game.m_eState, Minigame::MG_DONE);
    game.Exit();
}

TEST_F(ScratchMatchTest, QuizDrawsFiveOrAllThereAreWithTheRightIconFirst) {
    m_data.m_iGameMode = kModeQuiz;
    // A pool of 2 is shorter than the five a quiz draws, a pool of 7 longer.
    for (unsigned const pool : {2u, 7u}) {
        SCOPED_TRACE(pool);
        std::string children = kElements;
        for (unsigned i = 0; i < pool; ++i) {
            children +=
                "<question bg_id=\"1\" fg_id=\"1\" ans_icon_id=\"4\" wa1_icon_id=\"1\" "
                "wa2_icon_id=\"2\" vo=\"VO_Q" +
                std::to_string(i) + "\" ans_name=\"VO_A\"/>";
        }
        // A wrong icon outside the elements drops its question.
        children +=
            "<question bg_id=\"1\" fg_id=\"1\" ans_icon_id=\"4\" wa1_icon_id=\"5\" "
            "wa2_icon_id=\"2\" vo=\"VO_BAD\" ans_name=\"VO_A\"/>";
        WriteText(kQuizPath, Content(children));
        support::ClearCaptured();
        ScratchMatch game("g1", 300);
        game.Enter();
        // min(pool, 5): 2 for the short pool, 5 for the long one.
        unsigned const drawn = pool < 5 ? pool : 5;
        ASSERT_EQ(game.m_lQuestions.m_uiCount, drawn);
        // A short pool is played whole, and said so.
        EXPECT_EQ(support::Captured().find("g1 has only 2 questions") != std::string::npos,
                  pool < 5);
        std::set<std::string> voices;
        for (unsigned i = 0; i < drawn; ++i) {
            ScratchMatch::SM_QuizStruct const& q = *game.m_lQuestions[i];
            voices.insert(q.m_sVO);
            // Whatever the file's order, a drawn quiz question puts its right icon first, so slot
            // 0 holds Bern and the answer is the view of slot 0.
            EXPECT_STREQ(q.m_asName[0], "Bern");
            EXPECT_STREQ(q.m_sAnswerName, "Bern");
            EXPECT_STREQ(game.m_lAnswers[i], q.m_asIconView[0]);
        }
        // Five distinct voices out of five drawn means no question was drawn twice, and the bad
        // one with wrong icon 5 never was.
        EXPECT_EQ(voices.size(), drawn);
        EXPECT_EQ(voices.count("VO_BAD"), 0u);
        game.Exit();
    }
}

TEST_F(ScratchMatchTest, StrokePointsLieCloseAndEndAtTheTarget) {
    struct Case {
        int dx;
        int dy;
        // -1: some, as many as the library's approximate length asks for.
        int points;
    };
    // Length 7 paints nothing; 8 gives n = 1, 16 n = 3 (points n + 3).
    Case const cases[] = {{7, 0, 0},  {0, -7, 0},   {8, 0, 4},     {-16, 0, 6},
                          {0, 16, 6}, {10, 24, -1}, {-120, 90, -1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        // The game is never entered; CreatePointList is called on its own and its points read from
        // m_lPoints.
        ScratchMatch game("g1", 0);
        math::Vec3D const from(100, 100, 0);
        math::Vec3D const to(100 + c.dx, 100 + c.dy, 0);
        game.CreatePointList(from, to);
        unsigned const count = game.m_lPoints.m_uiCount;
        if (c.points >= 0) {
            ASSERT_EQ(count, static_cast<unsigned>(c.points));
        } else {
            ASSERT_GT(count, 0u);
        }
        // The gap is measured from the start point, so the first painted point must also lie
        // within 5 of where the stroke began.
        math::Vec2D previous(from.x, from.y);
        for (unsigned i = 0; i < count; ++i) {
            math::Vec2D const p = game.m_lPoints[i];
            math::Vec3D const gap(p.x - previous.x, p.y - previous.y, 0);
            EXPECT_LT(gap.IntLength(), 5);
            previous = p;
        }
        // However the stroke is divided, its last point lands exactly on the target.
        if (count > 0) {
            EXPECT_EQ(previous.x, to.x);
            EXPECT_EQ(previous.y, to.y);
        }
    }
}

TEST_F(ScratchMatchTest, BrushBlocksAreClippedToTheCover) {
    using Block = ScratchMatch::Block;
    struct Case {
        Block in;
        bool kept;
        Block out;
    };
    // A 64 x 32 cover.
    Case const cases[] = {
        {{10, 10, 5, 5}, true, {10, 10, 5, 5}},
        {{-1, 5, 7, 3}, true, {0, 5, 6, 3}},
        {{62, 30, 5, 5}, true, {62, 30, 2, 2}},
        {{5, -3, 3, 7}, true, {5, 0, 3, 4}},
        {{64, 10, 5, 5}, false, {}},
        {{-5, 10, 5, 5}, false, {}},
        {{10, 32, 3, 7}, false, {}},
    };
    for (Case const& c : cases) {
        Block block = c.in;
        SCOPED_TRACE(std::to_string(c.in.x) + "," + std::to_string(c.in.y));
        ASSERT_EQ(ScratchMatch::ClipBlock(block, 64, 32), c.kept);
        if (c.kept) {
            EXPECT_EQ(block.x, c.out.x);
            EXPECT_EQ(block.y, c.out.y);
            EXPECT_EQ(block.w, c.out.w);
            EXPECT_EQ(block.h, c.out.h);
        }
    }
    // The brush of a point at the corner stays inside.
    ScratchMatch::Block blocks[3];
    // A brush at the corner (0,0) spreads into negative coordinates, yet every one of its three
    // blocks must still overlap the cover and be cut to start at 0 or more.
    ScratchMatch::BrushBlocks(0, 0, blocks);
    for (Block& b : blocks) {
        ASSERT_TRUE(ScratchMatch::ClipBlock(b, 64, 32));
        EXPECT_GE(b.x, 0);
        EXPECT_GE(b.y, 0);
    }
}

TEST_F(ScratchMatchTest, TapsCountOnlyOnceScratched) {
    WriteMission("<question bg_id=\"1\" fg_id=\"1\" ans_icon_id=\"1\" vo=\"VO_Q\"/>");
    struct Case {
        char const* what;
        std::vector<std::pair<int, int>> samples;
        bool scratched;
        unsigned painted;
    };
    // Twenty samples down one column: the twentieth marks the cover scratched, while the nineteen
    // of shortVertical paint a point yet leave it unscratched.
    std::vector<std::pair<int, int>> vertical;
    for (int i = 0; i < 20; ++i) {
        vertical.emplace_back(40, 40 + i);
    }
    std::vector<std::pair<int, int>> const shortVertical(vertical.begin(), vertical.end() - 1);
    Case const cases[] = {
        {"nothing", {}, false, 0},
        {"twenty vertical samples", vertical, true, 1},
        {"nineteen vertical samples", shortVertical, false, 1},
        {"sideways under 8 pixels", {{40, 40}, {40, 40}, {45, 40}}, true, 0},
        // Two short moves make one painted segment from where the stroke was last painted.
        {"slowly sideways", {{40, 40}, {40, 40}, {44, 40}, {48, 40}}, true, 4},
        {"sideways on the icons", {{260, 40}, {260, 40}, {290, 40}}, false, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchMatch game("g1", 105);
        game.Enter();
        ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
        // Before any scratch the right icon is refused.
        EXPECT_FALSE(Tap(game, Right(game).c_str()));
        if (!c.samples.empty()) {
            // The first frame of a touch only notes it.
            Touch(game, c.samples[0].first, c.samples[0].second);
        }
        for (auto const& sample : c.samples) {
            Touch(game, sample.first, sample.second);
        }
        EXPECT_EQ(game.m_bScratched, c.scratched);
        EXPECT_EQ(game.m_lPoints.m_uiCount, c.painted);
        Lift(game);
        // After the stroke is lifted the right icon is taken exactly when the cover counts as
        // scratched.
        EXPECT_EQ(Tap(game, Right(game).c_str()), c.scratched);
        game.Exit();
    }
}

TEST_F(ScratchMatchTest, MissionRightTapWinsWithItsGrade) {
    WriteMission(
        "<question bg_id=\"1\" fg_id=\"1\" ans_icon_id=\"2\" vo=\"VO_Q\"/>"
        "<dialog vo=\"VO_BYE\" type=\"end\"/>");
    ScratchMatch game("g1", 105);
    game.Enter();
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    Scratch(game);
    // Called to drop what has been heard so far, so the next call returns only the wrong tap's
    // sounds.
    Sounds();
    ASSERT_TRUE(Tap(game, Wrong(game).c_str()));
    // The wrong tap is taken and counted but does not end a mission game.
    EXPECT_EQ(game.m_iWrong, 1);
    // The numbered line with its three digits.
    std::vector<std::string> const heard = Sounds();
    EXPECT_TRUE(Has(heard, "MG_GEN_WRONG_ANS1_001") || Has(heard, "MG_GEN_WRONG_ANS1_002"));
    // After a wrong tap the game leaves MG_PLAY for a while, and taps are only taken once it is
    // back.
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    unsigned const before = m_pPoints->m_uiTotalPoints;
    ASSERT_TRUE(Tap(game, Right(game).c_str()));
    // A right tap wins at once: the game locks itself and hides the cover to show the picture.
    EXPECT_EQ(game.m_eState, Minigame::MG_WON);
    EXPECT_TRUE(game.m_bLocked);
    EXPECT_TRUE(game.m_pCover->GetHidden());
    // Locked: a further tap is refused.
    EXPECT_FALSE(Tap(game, "icon1"));
    EXPECT_GT(RunToEnd(game), 0);
    EXPECT_EQ(game.m_eResult, REASON_WON);
    // One wrong tap before the right one gives the grade worth 20 in SetUp's values.
    EXPECT_EQ(m_pPoints->m_uiTotalPoints, before + 20);
    game.Exit();
}

TEST_F(ScratchMatchTest, TrainingThirdWrongTapLoses) {
    m_data.m_iGameMode = kModeTraining;
    WriteMission("<question bg_id=\"1\" fg_id=\"1\" ans_icon_id=\"2\" vo=\"VO_Q\"/>");
    ScratchMatch game("g1", 105);
    game.Enter();
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    Scratch(game);
    // Each wrong tap needs MG_PLAY again; the third one loses a training game.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
        ASSERT_TRUE(Tap(game, Wrong(game).c_str()));
    }
    EXPECT_EQ(game.m_eState, Minigame::MG_LOST);
    EXPECT_GT(RunToEnd(game), 0);
    EXPECT_EQ(game.m_eResult, REASON_LOST);
    game.Exit();
}

TEST_F(ScratchMatchTest, IntroSpeaksTheQuestionBeforeItsDialogs) {
    struct Case {
        char const* what;
        int mode;
        std::vector<std::string> heard;
    };
    Case const cases[] = {
        {"mission", kModeMission, {"VO_Q", "VO_HELLO", "TM_GEN_SCRMCH_INTRO_002"}},
        // Training speaks neither the question nor the file's dialogs.
        {"training", kModeTraining, {"TM_GEN_SCRMCH_INTRO_002"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        m_data.m_iGameMode = c.mode;
        // Rewritten per case with the same content, so both cases start from the same question and
        // dialog.
        WriteMission(kQuestion);
        Sounds();
        ScratchMatch game("g1", 105);
        game.Enter();
        ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
        // Only the three lines under test are kept, so their order is compared whatever else is
        // spoken around them.
        EXPECT_EQ(Only(Sounds(), {"VO_Q", "VO_HELLO", "TM_GEN_SCRMCH_INTRO_002"}), c.heard);
        game.Exit();
    }
}

TEST_F(ScratchMatchTest, QuizQuestionsAfterTheFirstSpeakOnlyAfterAHint) {
    m_data.m_iGameMode = kModeQuiz;
    BuildQuiz(2);
    WriteQuiz(5);
    std::vector<int> values(ExplorerPoints::kValueCount, 0);
    // Rebuilt with a quiz-answer value of 7, so a right quiz tap raises the total by exactly 7.
    values[ExplorerPoints::kQuizAnswer] = 7;
    BuildPlaneAndPoints(values);
    Sounds();
    ScratchMatch game("g1", 300);
    game.Enter();
    std::string const first = game.m_lQuestions[0]->m_sVO;
    std::string const second = game.m_lQuestions[1]->m_sVO;
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    // The first question is spoken right after the quiz intro lines, in this order.
    EXPECT_EQ(Only(Sounds(), {"QM_GEN_QUIZ_INTRO_001", "GG_GEN_NUM_DATA_005",
                              "QM_GEN_QUIZ_INTRO_002", first}),
              (std::vector<std::string>{"QM_GEN_QUIZ_INTRO_001", "GG_GEN_NUM_DATA_005",
                                        "QM_GEN_QUIZ_INTRO_002", first}));
    unsigned const before = m_pPoints->m_uiTotalPoints;
    Scratch(game);
    ASSERT_TRUE(Tap(game, Right(game).c_str()));
    EXPECT_EQ(m_pPoints->m_uiTotalPoints, before + 7);
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    EXPECT_EQ(game.m_uiQuestion, 1u);
    std::vector<std::string> heard = Sounds();
    // A right tap speaks the answer name, but the next question stays silent and the quiz intro is
    // not repeated.
    EXPECT_TRUE(Has(heard, "VO_A"));
    EXPECT_FALSE(Has(heard, second));
    EXPECT_FALSE(Has(heard, "QM_GEN_QUIZ_INTRO_001"));
    // The first hint has the question heard again.
    game.Hint();
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    EXPECT_TRUE(Has(Sounds(), second));
    game.Exit();
}

TEST_F(ScratchMatchTest, QuizResultAtTheTopLevel) {
    struct Case {
        unsigned right;
        REASON_TYPE result;
        bool timeStored;
    };
    // Three of five lies between the thresholds: at level 2 that loses.
    Case const cases[] = {{5, REASON_WON, true}, {4, REASON_WON, true}, {3, REASON_LOST, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.right);
        m_data.m_iGameMode = kModeQuiz;
        BuildQuiz(2);
        // No time kept from the case before.
        m_pQuizzes->ModifyPlayerTimeInCurrQuiz(0);
        // Six in the pool so a full quiz of kQuizQuestions is drawn each time.
        WriteQuiz(6);
        ScratchMatch game("g1", 300);
        game.Enter();
        for (unsigned q = 0; q < ScratchMatch::kQuizQuestions; ++q) {
            ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
            if (q < c.right) {
                Scratch(game);
                ASSERT_TRUE(Tap(game, Right(game).c_str()));
                continue;
            }
            Scratch(game);
            // Three wrong taps end a question without a win and move the quiz on.
            for (int wrong = 0; wrong < 3; ++wrong) {
                ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
                ASSERT_TRUE(Tap(game, Wrong(game).c_str()));
            }
        }
        // Read after the last question, before RunToEnd: a won quiz stores this time, a lost one
        // leaves 0.
        Fixed const lastRight = game.m_fQuizTime;
        ASSERT_GT(RunToEnd(game), 0);
        EXPECT_EQ(game.m_eResult, c.result);
        // The time stored is that of the last right tap.
        EXPECT_EQ(m_pQuizzes->GetPlayerTimeInCurrQuiz(), c.timeStored ? lastRight : Fixed(0));
        // The quiz level is left at 2 whether the quiz is won or lost.
        EXPECT_EQ(m_pQuizzes->m_iQuizLevel, 2);
        game.Exit();
    }
}

TEST_F(ScratchMatchTest, QuizTimeOutRestartsTheWholeQuizWithTheGrownLimit) {
    m_data.m_iGameMode = kModeQuiz;
    BuildQuiz(2);
    WriteQuiz(8);
    ScratchMatch game("g1", 300);
    game.Enter();
    WinQuestion(game);
    ASSERT_EQ(game.m_uiQuestion, 1u);
    for (int const limit : {30, 50}) {
        SCOPED_TRACE(limit);
        // Elapsed time is pushed past the limit instead of running frames until it runs out.
        game.m_fElapsed = game.m_fTimeLimit + 1;
        ASSERT_TRUE(UntilState(game, Minigame::MG_TIMEOUT));
        Sounds();
        ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
        // A time-out throws away progress: a freshly drawn full set of questions, no right
        // answers, and the limit raised to 30 after the first time-out and 50 after the second.
        EXPECT_EQ(game.m_uiQuestion, 0u);
        EXPECT_EQ(game.m_lQuestions.m_uiCount, ScratchMatch::kQuizQuestions);
        EXPECT_EQ(game.m_lAnswers.m_uiCount, ScratchMatch::kQuizQuestions);
        EXPECT_EQ(game.m_iRight, 0);
        EXPECT_EQ(game.m_fTimeLimit, Fixed(limit));
        // The stored player time follows the raised limit.
        EXPECT_EQ(m_pQuizzes->GetPlayerTimeInCurrQuiz(), Fixed(limit));
        // The quiz intro is heard again.
        EXPECT_TRUE(Has(Sounds(), "QM_GEN_QUIZ_INTRO_001"));
        // The clock starts again near zero after the restart.
        EXPECT_LT(game.m_fElapsed, Fixed(1));
    }
    game.Exit();
}

TEST_F(ScratchMatchTest, EndsOfMissionAndTrainingGames) {
    struct Case {
        char const* what;
        int mode;
        // 0 win, 1 three wrong taps, 2 time-out.
        int end;
        REASON_TYPE result;
        // The play-again offer of each quiz outro the game queued, recorded by RecordingOutros:
        // none for a mission, one offering play again for any end of a training game.
        std::vector<bool> outros;
        int trainingKind;
    };
    Case const cases[] = {
        {"mission won", kModeMission, 0, REASON_WON, {}, -1},
        {"training won", kModeTraining, 0, REASON_WON, {true}, 1},
        {"training three wrong", kModeTraining, 1, REASON_LOST, {true}, -1},
        {"training timed out", kModeTraining, 2, REASON_LOST, {true}, -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        m_data.m_iGameMode = c.mode;
        // Preset to -1 so a change is visible: only a won training game sets the kind, to 1.
        m_data.m_iTrainingType = -1;
        WriteMission(kQuestion);
        RecordingScratch game("g1", 105);
        game.Enter();
        ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
        Scratch(game);
        if (c.end == 0) {
            ASSERT_TRUE(Tap(game, Right(game).c_str()));
        } else if (c.end == 1) {
            for (int i = 0; i < 3; ++i) {
                ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
                ASSERT_TRUE(Tap(game, Wrong(game).c_str()));
            }
        } else {
            // Forcing the time-out by pushing elapsed time past the limit.
            game.m_fElapsed = game.m_fTimeLimit + 1;
        }
        EXPECT_GT(RunToEnd(game), 0);
        EXPECT_EQ(game.m_eResult, c.result);
        EXPECT_EQ(game.m_aOutros, c.outros);
        EXPECT_EQ(m_data.m_iTrainingType, c.trainingKind);
        game.Exit();
    }
}

TEST_F(ScratchMatchTest, MissionTimeOutRestartsTheQuestionLocked) {
    WriteMission(kQuestion);
    ScratchMatch game("g1", 105);
    game.Enter();
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    Scratch(game);
    game.m_fElapsed = game.m_fTimeLimit + 1;
    // A mission time-out goes back through the intro of the same question.
    ASSERT_TRUE(UntilState(game, Minigame::MG_TIMEOUT));
    ASSERT_TRUE(UntilState(game, Minigame::MG_INTRO));
    // Until the question starts again nothing is taken.
    EXPECT_TRUE(game.m_bLocked);
    // The game is locked during that intro, so even the right icon is refused.
    EXPECT_FALSE(Tap(game, Right(game).c_str()));
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    EXPECT_FALSE(game.m_bLocked);
    // The restarted question needs scratching again, its clock starts near zero and one time-out
    // is counted.
    EXPECT_FALSE(game.m_bScratched);
    EXPECT_LT(game.m_fElapsed, Fixed(1));
    EXPECT_EQ(game.m_iTimeouts, 1);
    game.Exit();
}

TEST_F(ScratchMatchTest, TrainingPlayAgainStartsAnotherTrainingGameInPlace) {
    m_data.m_iGameMode = kModeTraining;
    WriteTrainingGames();
    RecordingScratch game("g1", 105);
    game.Enter();
    WinQuestion(game);
    // The outro's play-again choice, made while the game waits to finish.
    ASSERT_TRUE(UntilState(game, Minigame::MG_FINISH));
    ASSERT_EQ(game.m_aOutros, std::vector<bool>{true});
    // Setting the replay flag stands for choosing to play again; the game clears it when it loads
    // the next game.
    m_data.m_bTrainingReplay = true;
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    EXPECT_FALSE(m_data.m_bTrainingReplay);
    std::string const id = game.m_aGameID;
    // The new game is one of the nine training ids, with a log id between 103 and 111 and its
    // cover shown again.
    EXPECT_NE(std::find(std::begin(kTrainingIDs), std::end(kTrainingIDs), id),
              std::end(kTrainingIDs));
    EXPECT_GE(game.m_iLogID, 103);
    EXPECT_LE(game.m_iLogID, 111);
    EXPECT_EQ(game.m_lQuestions.m_uiCount, 1u);
    EXPECT_FALSE(game.m_pCover->GetHidden());
    // The new game plays to its own end.
    Scratch(game);
    ASSERT_TRUE(Tap(game, Right(game).c_str()));
    EXPECT_GT(RunToEnd(game), 0);
    // The second win queues a second outro.
    EXPECT_EQ(game.m_aOutros.size(), 2u);
    game.Exit();
}

TEST_F(ScratchMatchTest, TapsAndIdlePromptsFlashTheIconsBackToWhite) {
    WriteMission(kQuestion);
    ScratchMatch game("g1", 105);
    game.Enter();
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    auto glow = [&](std::string const& icon) {
        return game.m_pView->GetSubview(icon.c_str())->GetChild(0);
    };
    gfx::Color4 const white{1, 1, 1, 1};
    // Twelve seconds without touch before anything is scratched: a spoken prompt, no flash.
    ASSERT_TRUE(RunUntil(
        game, [&] { return game.m_fIdle > 11; }, 900));
    Sounds();
    ASSERT_TRUE(RunUntil(game, [&] { return game.m_fIdle < 1; }));
    std::vector<std::string> heard = Sounds();
    EXPECT_TRUE(Has(heard, "MG_GEN_MINIG_INACV_001") || Has(heard, "MG_GEN_MINIG_INACV_002"));
    // Before anything is scratched the prompt is only spoken; the glow stays white.
    EXPECT_EQ(glow("icon1")->m_color, white);
    Scratch(game);
    // A wrong tap flashes its icon red.
    std::string const wrong = Wrong(game);
    ASSERT_TRUE(Tap(game, wrong.c_str()));
    Frame(game);
    // A wrong tap flashes its icon red, so red exceeds green, and it returns to white within 90
    // frames.
    EXPECT_GT(glow(wrong)->m_color.r, glow(wrong)->m_color.g);
    ASSERT_TRUE(RunUntil(
        game, [&] { return glow(wrong)->m_color == white; }, 90));
    // Once scratched the prompt flashes all three icons green (with time to spare: none is
    // given after the low-time warning).
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    // Elapsed time is reset because no idle prompt is given after the low-time warning.
    game.m_fElapsed = 0;
    ASSERT_TRUE(RunUntil(
        game, [&] { return game.m_fIdle > 11; }, 900));
    ASSERT_TRUE(RunUntil(game, [&] { return game.m_fIdle < 1; }));
    Frame(game);
    EXPECT_TRUE(Has(Sounds(), "MG_GEN_SMATCH_INACV_001"));
    for (char const* const icon : {"icon1", "icon2", "icon3"}) {
        // Once scratched, the prompt flashes all three glows pure green, and they fade back to
        // white.
        EXPECT_EQ(glow(icon)->m_color, (gfx::Color4{0, 1, 0, 1})) << icon;
    }
    ASSERT_TRUE(RunUntil(
        game, [&] { return glow("icon3")->m_color == white; }, 90));
    game.Exit();
}

TEST_F(ScratchMatchTest, TutorialScratchesAlongItsStrokesAndPointsAtTheRightIcon) {
    m_data.m_bSMFirstTime = true;
    WriteMission(kQuestion);
    Sounds();
    ScratchMatch game("g1", 105);
    game.Enter();
    EXPECT_EQ(game.m_eState, Minigame::MG_TUTORIAL);
    gui::View const* const stylus = game.m_pView->GetSubview("stylus");
    gui::View const* const icon = game.m_pView->GetSubview(Right(game).c_str());
    unsigned painted = 0;
    // Starting bounds that any painted x narrows: the minimum starts at 320 and the maximum at 0.
    int leftmost = 320;
    int rightmost = 0;
    bool pointedAtIcon = false;
    bool blinked = false;
    ASSERT_TRUE(RunUntil(
        game,
        [&] {
            for (unsigned i = 0; i < game.m_lPoints.m_uiCount; ++i) {
                int const x = game.m_lPoints[i].x.ToInt();
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
            // Summed frame by frame, since m_lPoints only holds the points painted in the latest
            // frame.
            painted += game.m_lPoints.m_uiCount;
            // The stylus counts as pointing at the icon when it is visible, below and right of the
            // icon's position, and still under x 320.
            pointedAtIcon = pointedAtIcon ||
                            (stylus->m_bVisible && stylus->m_vPos.x > icon->m_vPos.x &&
                             stylus->m_vPos.y > icon->m_vPos.y && stylus->m_vPos.x.ToInt() < 320);
            // An alpha below 1 on the right icon is its blink.
            blinked = blinked || icon->m_color.a < 1;
            // The tutorial is over when the game enters MG_INTRO, within 2000 frames.
            return game.m_eState == Minigame::MG_INTRO;
        },
        2000));
    // Every stroke is painted, from one side of the scratch area to the other.
    EXPECT_GT(painted, 100u);
    EXPECT_LE(leftmost, 60);
    EXPECT_GE(rightmost, 175);
    EXPECT_TRUE(pointedAtIcon);
    EXPECT_TRUE(blinked);
    // Finishing the tutorial clears the first-time flag, so it plays only once.
    EXPECT_FALSE(m_data.m_bSMFirstTime);
    EXPECT_EQ(Only(Sounds(),
                   {"TT_GEN_SCRACH_MATCH_001", "TT_GEN_SCRACH_MATCH_002", "TT_GEN_SCRACH_MATCH_003",
                    "TT_GEN_SCRACH_MATCH_004", "TT_GEN_SCRACH_MATCH_005"}),
              (std::vector<std::string>{"TT_GEN_SCRACH_MATCH_001", "TT_GEN_SCRACH_MATCH_002",
                                        "TT_GEN_SCRACH_MATCH_003", "TT_GEN_SCRACH_MATCH_004",
                                        "TT_GEN_SCRACH_MATCH_005"}));
    // The question starts with a fresh cover and nothing scratched.
    EXPECT_FALSE(game.m_bScratched);
    EXPECT_EQ(game.m_lPoints.m_uiCount, 0u);
    EXPECT_FALSE(game.m_pHint->m_bVisible);
    game.Exit();
}

TEST_F(ScratchMatchTest, ScratchingCutsTheIntroUnlessAHintWasAsked) {
    WriteMission(kQuestion);
    ScratchMatch game("g1", 105);
    game.Enter();
    // The stylus rests on the cover until a line plays, then moves sideways.
    Touch(game, 20, 100);
    Touch(game, 20, 100);
    ASSERT_TRUE(RunUntil(game, [&] { return events::IsVoicePlaying(); }));
    ASSERT_EQ(game.m_eState, Minigame::MG_INTRO);
    Touch(game, 60, 100);
    // A scratch while the intro is speaking cuts it: the voice stops and play begins in the same
    // frame.
    EXPECT_EQ(game.m_eState, Minigame::MG_PLAY);
    EXPECT_FALSE(events::IsVoicePlaying());
    Lift(game);
    // After a hint the question is heard to its end.
    game.Hint();
    Touch(game, 60, 100);
    Touch(game, 60, 100);
    ASSERT_TRUE(RunUntil(game, [&] { return events::IsVoicePlaying(); }));
    Touch(game, 100, 100);
    EXPECT_EQ(game.m_eState, Minigame::MG_INTRO);
    game.Exit();
}

TEST_F(ScratchMatchTest, SecondWrongTapSparklesTheRightIconWithOneBurst) {
    FireworkSplash bursts[GameData::kFireworkCount];
    for (int i = 0; i < GameData::kFireworkCount; ++i) {
        // The game draws its sparkle with the bursts m_data points at, here locals of this test.
        m_data.m_pFireworks[i] = &bursts[i];
    }
    WriteMission(kQuestion);
    ScratchMatch game("g1", 105);
    game.Enter();
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    Scratch(game);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
        ASSERT_TRUE(Tap(game, Wrong(game).c_str()));
    }
    ASSERT_TRUE(game.m_bSparkle);
    gui::View const* const right = game.m_pView->GetSubview(Right(game).c_str());
    // The sparkle is placed at the right icon's height.
    EXPECT_EQ(game.m_vSparkle[0].y, right->m_vPos.y);
    Frame(game);
    auto alive = [](FireworkSplash const& burst) {
        return std::count(std::begin(burst.m_abAlive), std::end(burst.m_abAlive), true);
    };
    // One frame later only the first burst has live particles.
    EXPECT_GT(alive(*m_data.m_pFireworks[0]), 0);
    EXPECT_EQ(alive(*m_data.m_pFireworks[1]), 0);
    game.Exit();
    // The bursts are locals destroyed when the test returns, so the pointers are cleared before
    // that.
    for (FireworkSplash*& burst : m_data.m_pFireworks) {
        burst = nullptr;
    }
}

// Each GL error code has its line, ended; any other code writes nothing.
TEST(ScratchMatchGlErrorTest, EachErrorCodeWritesItsName) {
    // Output written while the guard lives is captured, and each case's text is compared exactly.
    support::DebugCaptureGuard const capture;
    struct Case {
        unsigned int m_uiCode;
        char const* m_sLine;
    };
    Case const cases[] = {
        {0, "\nNo error in GL Function \n"},
        {0x500, "\nGL_INVALID_ENUM\n"},
        {0x501, "\nGL_INVALID_VALUE\n"},
        {0x502, "\nGL_INVALID_OPERATION\n"},
        {0x503, "\nGL_STACK_OVERFLOW\n"},
        {0x504, "\nGL_STACK_UNDERFLOW\n"},
        {0x505, "\nGL_OUT_OF_MEMORY\n"},
        {0x506, ""},
        {0x4ff, ""},
        {1, ""},
    };
    for (Case const& c : cases) {
        support::ClearCaptured();
        // Only the listed codes write a line; each is framed by newlines, and any other code
        // writes nothing at all.
        ScratchMatch::CheckGLErr(c.m_uiCode);
        EXPECT_EQ(support::Captured(), c.m_sLine) << std::hex << c.m_uiCode;
    }
}

}  // namespace
