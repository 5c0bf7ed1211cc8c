// Drag and match on the shared flow: its content files read into questions, the pairs dragged and
// dropped through the calls its layout sends, and questions played to a win and to a loss. A
// scratch title with a quick layout; frames run on the audio stand-in's virtual clock.
#include "StatsFixture.h"

#include "events/DragMatch.h"
#include "gui/Event.h"
#include "io/IO_TouchManager.h"

#include <set>
#include <string>
#include <vector>

namespace {

using statstest::StatsTest;

// The layout written to DragMatch::kLayoutFile in SetUp. It has three sources at y = 200 (x = 10,
// 40, 70) and three targets at x = 200 (y = 30, 80, 130), each target holding a glow child. Later
// tests compare against src_icon1's home x of 10 and dst_icon1's layout y of 30.
constexpr char kLayout[] = R"xml(<view name="dm" size="full">
  <image name="background" image="bg/none.png" x="0" y="0"/>
  <view name="timer_frame" x="10" y="10" size="100,10"/>
  <view name="timer_fluid" x="10" y="10" size="100,10"/>
  <textbox name="timer_text" x="120" y="10" size="40,10" font="Font/Sans" text="" text_size="8"/>
  <view name="stylus" x="0" y="0" size="8,8"/>
  <image name="src_icon1" image="none.png" x="10" y="200" size="20,20"/>
  <image name="src_icon2" image="none.png" x="40" y="200" size="20,20"/>
  <image name="src_icon3" image="none.png" x="70" y="200" size="20,20"/>
  <image name="dst_icon1" image="none.png" x="200" y="30" size="20,20"><view name="glow1" size="20,20"/></image>
  <image name="dst_icon2" image="none.png" x="200" y="80" size="20,20"><view name="glow2" size="20,20"/></image>
  <image name="dst_icon3" image="none.png" x="200" y="130" size="20,20"><view name="glow3" size="20,20"/></image>
</view>
)xml";

// Six icons A..F, their targets at x = 1..6.
constexpr char kQuizIcons[] = R"xml(<elements><bg src="bg/one.png"/><bg src="bg/two.png"/>
  <icon src_icon="s/A.png" dst_icon="d/A.png" name="A" pos="1 5 0"/>
  <icon src_icon="s/B.png" dst_icon="d/B.png" name="B" pos="2 5 0"/>
  <icon src_icon="s/C.png" dst_icon="d/C.png" name="C" pos="3 5 0"/>
  <icon src_icon="s/D.png" dst_icon="d/D.png" name="D" pos="4 5 0"/>
  <icon src_icon="s/E.png" dst_icon="d/E.png" name="E" pos="5 5 0"/>
  <icon src_icon="s/F.png" dst_icon="d/F.png" name="F" pos="6 5 0"/></elements>)xml";

// Four icons with no names and no positions, and a single background. A mission game reads only
// the first three of these, so D is never drawn.
constexpr char kMissionIcons[] = R"xml(<elements><bg src="bg/one.png"/>
  <icon src_icon="s/A.png" dst_icon="d/A.png"/><icon src_icon="s/B.png" dst_icon="d/B.png"/>
  <icon src_icon="s/C.png" dst_icon="d/C.png"/><icon src_icon="s/D.png" dst_icon="d/D.png"/>
  </elements>)xml";

// The fixture writes the layout and installs its own badge system and logger for each test.
// TearDown clears the touch manager singleton, because one test points it at a local object that
// is gone once that test returns.
class DragMatchTest : public StatsTest {
protected:
    // Clearing m_bDMFirstTime means Enter skips the tutorial. Only
    // FirstTimeTutorialLeadsIntoTheQuestion sets it again.
    void SetUp() override {
        StatsTest::SetUp();
        WriteText(DragMatch::kLayoutFile, kLayout);
        m_data.m_bDMFirstTime = false;
        m_pBadges = std::make_unique<BadgeSystem>();
        // The singleton points at the fixture's own instance, which m_pBadges owns for the length
        // of the test.
        BadgeSystem::m_pInstance = m_pBadges.get();
        // The logger is created per test and deleted in TearDown.
        m_pLogger = new CLogger;
        support::ClearCaptured();
    }
    void TearDown() override {
        // Reset before the base teardown, so no later test reaches a TouchManager that lived on a
        // finished test's stack.
        io::TouchManager::m_pInstance = nullptr;
        delete m_pLogger;
        StatsTest::TearDown();
    }

    // Quiz mode reads kQuizFile. The given game elements are wrapped in a <games> root.
    void WriteQuiz(std::string const& game) {
        WriteText(DragMatch::kQuizFile, "<games>" + game + "</games>");
    }
    // Mission and training modes read kMissionFile, which has the same <games> wrapping.
    void WriteMission(std::string const& game) {
        WriteText(DragMatch::kMissionFile, "<games>" + game + "</games>");
    }
    // Builds one game named "dm" from the icons and the questions, followed by an end dialog and
    // an intro dialog.
    static std::string Mission(std::string const& questions, std::string const& icons =
                                                                 kMissionIcons) {
        return "<game name=\"dm\">" + icons + questions +
               "<dialog vo=\"VO_END\" type=\"end\"/><dialog vo=\"VO_SKIP\" type=\"intro\"/></game>";
    }
    // Positions 1, 2 and 3 for icons 1..3. Targets at x = 1..3 let a test tell which icon a pair
    // came from.
    static constexpr char kMissionQuestion[] =
        R"(<question bg_id="1" vo="VO_Q" icon1_pos="1 9 0" icon2_pos="2 9 0" icon3_pos="3 9 0"/>)";


    // Runs frames until the game reaches MG_PLAY and returns RunUntil's verdict. The tests assert
    // on it, so a game stuck outside play fails the test.
    bool UntilPlay(DragMatch& game) {
        return RunUntil(game, [&] { return game.m_eState == Minigame::MG_PLAY; });
    }

    // Looks up a named subview of the game's loaded layout.
    static gui::View* View(DragMatch& game, std::string const& name) {
        return game.m_pView->GetSubview(name.c_str());
    }

    // The source view whose pair is the target dst_icon<target>'s.
    static std::string SourceFor(int const target) { return "src_icon" + std::to_string(target); }

    // Touches the source, reports the target (asking for its own source) and lifts the stylus.
    bool Drag(DragMatch& game, std::string const& source, int const target) {
        // The text is copied into local buffers because gui::Param carries a char pointer. 32
        // bytes holds names like "dst_icon3".
        char src[32];
        str::cpy(src, sizeof src, source.c_str());
        gui::Param const touched{gui::Param::kString, src, 0};
        // Sends the call the layout would send when the stylus lands on a source. A refused call
        // ends the drag with false.
        if (!game.Call("TouchedSrc", &touched, 1)) {
            return false;
        }
        // A target of 0 stands for a drop on no target, so only TouchedSrc is sent.
        if (target > 0) {
            char dst[32];
            char wants[32];
            str::cpy(dst, sizeof dst, ("dst_icon" + std::to_string(target)).c_str());
            str::cpy(wants, sizeof wants, SourceFor(target).c_str());
            // The report names the target and the source that target wants. With target 2, that is
            // "dst_icon2" and "src_icon2", so dragging src_icon1 onto it is a wrong drop.
            gui::Param const reported[2] = {{gui::Param::kString, dst, 0},
                                            {gui::Param::kString, wants, 0}};
            if (!game.Call("TouchedDst", reported, 2)) {
                return false;
            }
        }
        // One frame follows the reports. After it, the tests read the right and wrong counts and
        // the dragged icon.
        Frame(game);
        return true;
    }

    // Reads the learning log that the title's profile holds.
    std::string Log() const { return support::ReadText(m_title.Profile("learninglog.jsonl")); }

    CLogger* m_pLogger = nullptr;
};

TEST_F(DragMatchTest, QuizQuestionsDrawTheirIconsWithoutReplacement) {
    // A quiz at level 2.
    BuildQuiz(2);
    m_data.m_iGameMode = kModeQuiz;
    // The first game is named "other" and is passed over. The second uses a capitalised Game tag
    // and is still found by its name "dm".
    WriteQuiz(std::string("<game name=\"other\"/><Game name=\"dm\">") + kQuizIcons +
              R"(<question bg_id="2" vo="VO_Q1"/><question bg_id="1" vo="VO_Q2"/>
                 <dialog vo="VO_INTRO" type="intro"/><dialog vo="VO_X" type="end"/></Game>)");
    DragMatch game("dm", 5);
    game.Enter();
    ASSERT_EQ(game.m_lQuestions.m_uiCount, 2u);
    // bg_id counts from 1 over the bg elements, so bg_id 2 picks "bg/two.png".
    EXPECT_STREQ(game.m_lQuestions[0]->m_sBG, "bg/two.png");
    EXPECT_STREQ(game.m_lQuestions[1]->m_sVO, "VO_Q2");
    std::set<std::string> names;
    for (unsigned q = 0; q < 2; ++q) {
        DM_QuizStruct const* const question = game.m_lQuestions[q];
        for (int e = 0; e < 3; ++e) {
            std::string const name = question->m_asName[e];
            names.insert(name);
            // The pair's pictures and position stay together.
            EXPECT_EQ(question->m_asSrcIcon[e], "s/" + name + ".png");
            // The icons' pos is "n 5 0", so A's target sits at x = 1, B's at 2, and so on.
            EXPECT_EQ(question->m_avDstPos[e].x.ToInt(), name[0] - 'A' + 1);
            // Pair e goes to the layout's target dst_icon<e+1>, in order.
            EXPECT_EQ(question->m_asDstView[e], "dst_icon" + std::to_string(e + 1));
        }
    }
    // Two questions of three pairs each give six names. Six distinct names means no icon was drawn
    // twice.
    EXPECT_EQ(names.size(), 6u);
    // The targets moved to the icons' positions; the intro holds the file's intro line only.
    EXPECT_EQ(View(game, "dst_icon1")->m_vPos.y.ToInt(), 5);
    ASSERT_EQ(game.m_lIntroVO.m_uiCount, 1u);
    EXPECT_STREQ(game.m_lIntroVO[0], "VO_INTRO");
    // The quiz intro's second line is a fixed one, not taken from the file.
    EXPECT_EQ(std::string(game.m_lQuizIntro[1]), "GG_GEN_NUM_DATA_003");
    game.Exit();
}

// Content outside the limits: questions are skipped or stop, never read past what is there; a
// game left without questions names its content file.
TEST_F(DragMatchTest, ContentOutsideTheLimitsIsSkipped) {
    // questions is the count the game should keep after reading the case's content.
    struct Case {
        char const* what;
        bool quiz;
        std::string game;
        unsigned questions;
    };
    std::string const quizIcons = kQuizIcons;
    // Traced: cutting the pool before E leaves A..D, so the second question lacks three icons.
    // bg_id 0 and 3 fall outside the two backgrounds, leaving only bg_id 2. A question before
    // <elements> has no pool yet. Two mission icons are fewer than three. bg_id 2 exceeds the
    // mission's single background. "DM" is not "dm".
    Case const cases[] = {
        {"a pool too small for the second question", true,
         "<game name=\"dm\">" + quizIcons.substr(0, quizIcons.find("<icon src_icon=\"s/E")) +
             "</elements><question bg_id=\"1\"/><question bg_id=\"1\"/></game>",
         1},
        {"background ids outside the game's", true,
         "<game name=\"dm\">" + quizIcons +
             R"(<question bg_id="0"/><question bg_id="3"/><question bg_id="2"/></game>)",
         1},
        {"questions before the elements", true,
         "<game name=\"dm\"><question bg_id=\"1\"/>" + quizIcons + "<question bg_id=\"1\"/></game>",
         1},
        {"a mission game of two icons", false,
         Mission(kMissionQuestion, R"(<elements><bg src="b.png"/><icon src_icon="s" dst_icon="d"/>
                 <icon src_icon="s" dst_icon="d"/></elements>)"),
         0},
        {"a mission background id outside the game's", false,
         Mission(std::string(R"(<question bg_id="2"/>)") + kMissionQuestion), 1},
        {"a game id that differs in case", false, "<game name=\"DM\">" + quizIcons + "</game>", 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // The mode decides which content file the game reads.
        m_data.m_iGameMode = c.quiz ? kModeQuiz : kModeMission;
        if (c.quiz) {
            // Only quiz cases build a quiz and write the quiz file.
            BuildQuiz(2);
            WriteQuiz(c.game);
        } else {
            WriteMission(c.game);
        }
        DragMatch game("dm", 5);
        Debug();
        game.Enter();
        EXPECT_EQ(game.m_lQuestions.m_uiCount, c.questions);
        // No question: the event ends at once, naming the file it read.
        EXPECT_EQ(game.m_eState == Minigame::MG_DONE, c.questions == 0);
        std::string const said = std::string("no questions for dm in ") +
                                 (c.quiz ? DragMatch::kQuizFile : DragMatch::kMissionFile) + "\n";
        EXPECT_EQ(Debug().find(said) != std::string::npos, c.questions == 0) << said;
        // Clears the done flag that an empty game raises, so the next case starts without it.
        m_fake.m_bEventDone = false;
        game.Exit();
    }
}

TEST_F(DragMatchTest, MissionUsesTheFirstThreeIconsAndTrainingItsOwnLines) {
    for (bool const training : {false, true}) {
        SCOPED_TRACE(training ? "training" : "mission");
        // Training reads the same mission file as a mission.
        m_data.m_iGameMode = training ? kModeTraining : kModeMission;
        WriteMission(Mission(kMissionQuestion));
        DragMatch game("dm", -1);
        game.Enter();
        ASSERT_EQ(game.m_lQuestions.m_uiCount, 1u);
        DM_QuizStruct const* const question = game.m_lQuestions[0];
        std::set<std::string> icons;
        for (int e = 0; e < 3; ++e) {
            std::string const src = question->m_asSrcIcon[e];
            icons.insert(src);
            // Icon N's target sits at iconN_pos.
            EXPECT_EQ(question->m_avDstPos[e].x.ToInt(), src[2] - 'A' + 1);
            EXPECT_EQ(question->m_asDstIcon[e], "d/" + src.substr(2));
        }
        // Of the four listed icons, only the first three make up the question.
        EXPECT_EQ(icons, (std::set<std::string>{"s/A.png", "s/B.png", "s/C.png"}));
        ASSERT_EQ(game.m_lEndVO.m_uiCount, 1u);
        std::string const vo = question->m_sVO;
        std::string const end = game.m_lEndVO[0];
        if (training) {
            // rfind(prefix, 0) == 0 is a starts-with check. Training replaces the file's question
            // and end lines with its own.
            EXPECT_EQ(vo.rfind("TM_GEN_DRGMCH_INTRO_00", 0), 0u) << vo;
            EXPECT_EQ(end.rfind("TM_GEN_MINIG_OUTRO_00", 0), 0u) << end;
        } else {
            EXPECT_EQ(vo, "VO_Q");
            EXPECT_EQ(end, "VO_END");
        }
        game.Exit();
    }
}

TEST_F(DragMatchTest, DropsOutsideWrongAndRight) {
    struct Case {
        char const* what;
        // Each case drags src_icon1. Target 2 wants src_icon2, so that drop counts as wrong.
        int target;  // 0: dropped on no target
        bool onOwnTarget;
        int wrong;
        int right;
    };
    Case const cases[] = {
        {"outside", 0, false, 0, 0},
        {"on another icon's target", 2, false, 1, 0},
        {"on its own target", 1, true, 0, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        WriteMission(Mission(kMissionQuestion));
        DragMatch game("dm", 5);
        game.Enter();
        ASSERT_TRUE(UntilPlay(game));
        gui::View* const icon = View(game, "src_icon1");
        // The home position and scale are saved, so a missed drop can be checked for returning the
        // icon unchanged.
        math::Vec3D const home = icon->m_vPos;
        math::Vec2D const scale = icon->m_vScale;
        ASSERT_TRUE(Drag(game, "src_icon1", c.target));
        EXPECT_EQ(game.m_iWrong, c.wrong);
        EXPECT_EQ(game.m_iRight, c.right);
        // Whatever the drop, nothing is left dragged after the frame.
        EXPECT_EQ(game.m_pDragged, nullptr);
        if (c.onOwnTarget) {
            gui::View* const target = View(game, "dst_icon1");
            // A right drop snaps the icon onto the target's x and disables both views.
            EXPECT_EQ(icon->m_vPos.x, target->m_vPos.x);
            EXPECT_TRUE(icon->m_bDisabled);
            EXPECT_TRUE(target->m_bDisabled);
            // The target's highlight flashes green.
            Frame(game);
            gfx::Color4 const glow = target->GetChild(0)->m_color;
            // Full green with less than full red is how the test tells the highlight is green.
            EXPECT_EQ(glow.g, math::Fixed(1));
            EXPECT_LT(glow.r, math::Fixed(1));
        } else {
            EXPECT_EQ(icon->m_vPos.x, home.x);
            EXPECT_EQ(icon->m_vScale.x, scale.x);
            EXPECT_FALSE(icon->m_bDisabled);
        }
        game.Exit();
    }
}

TEST_F(DragMatchTest, TheDraggedIconFollowsTheStylusAndAStaleTargetIsForgotten) {
    WriteMission(Mission(kMissionQuestion));
    DragMatch game("dm", 5);
    game.Enter();
    ASSERT_TRUE(UntilPlay(game));
    // A local TouchManager becomes the singleton, so frames read this stylus. TearDown resets the
    // pointer.
    io::TouchManager touch;
    io::TouchManager::m_pInstance = &touch;
    touch.m_uiTouchCount = 1;
    touch.m_vTouchPosition = math::Vec2D(100, 100);
    char src[] = "src_icon1";
    char dst[] = "dst_icon1";
    gui::Param const touched{gui::Param::kString, src, 0};
    // dst_icon1 asks for src_icon1, so this report is a match.
    gui::Param const reported[2] = {{gui::Param::kString, dst, 0}, {gui::Param::kString, src, 0}};
    ASSERT_TRUE(game.Call("TouchedSrc", &touched, 1));
    ASSERT_TRUE(game.Call("TouchedDst", reported, 2));
    // The match is known as soon as the report arrives, before any frame.
    EXPECT_TRUE(game.m_bMatch);
    Frame(game);
    gui::View* const icon = View(game, "src_icon1");
    // Centred under the stylus at full size.
    EXPECT_EQ(icon->m_vPos.x, 100 - icon->m_fWidth / 2);
    EXPECT_EQ(icon->m_vScale.x, math::Fixed(1));
    // Held over the target for more than a second: the report is dropped.
    for (int i = 0; i < 70; ++i) {
        Frame(game);
    }
    // The stale report is gone, so lifting now drops on no target.
    EXPECT_EQ(game.m_pTarget, nullptr);
    touch.m_uiTouchCount = 0;
    Frame(game);
    // Neither count moves, and the icon returns to its layout x of 10.
    EXPECT_EQ(game.m_iRight, 0);
    EXPECT_EQ(game.m_iWrong, 0);
    EXPECT_EQ(icon->m_vPos.x.ToInt(), 10);
    // A target reported without a dragged icon is refused.
    EXPECT_FALSE(game.Call("TouchedDst", reported, 2));
    game.Exit();
}

TEST_F(DragMatchTest, MissionQuestionWonThroughTheFlow) {
    // Only the best grade is given points (10), so the test can tell which grade was awarded.
    std::vector<int> values(ExplorerPoints::kValueCount, 0);
    values[ExplorerPoints::kMinigameGrade0] = 10;
    BuildPlaneAndPoints(values);
    WriteMission(Mission(kMissionQuestion));
    DragMatch game("dm", 5);
    game.Enter();
    ASSERT_TRUE(UntilPlay(game));
    // Points are read once play starts, so only this question's award is counted.
    unsigned const before = m_pPoints->m_uiTotalPoints;
    // Each source k goes onto its own target k, giving three right drops and no wrong ones.
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(Drag(game, SourceFor(k), k));
    }
    EXPECT_EQ(game.m_eState, Minigame::MG_WON);
    EXPECT_GT(RunToEnd(game), 0);
    EXPECT_TRUE(Has(Sounds(), "VO_END"));
    EXPECT_EQ(game.m_eResult, REASON_WON);
    // No wrong answer: the best grade.
    EXPECT_EQ(m_pPoints->m_uiTotalPoints - before, 10u);
    game.Exit();
}

// Quiz mode at level 2 with one question: the third wrong drop loses it, and the quiz with it.
// The answers are logged with the names of the items asked for and given.
TEST_F(DragMatchTest, QuizQuestionLostThroughTheFlow) {
    BuildQuiz(2);
    m_data.m_iGameMode = kModeQuiz;
    // default_pos="TRUE" on the game element.
    WriteQuiz("<game name=\"dm\" default_pos=\"TRUE\">" + std::string(kQuizIcons) +
              "<question bg_id=\"1\" vo=\"VO_Q\"/></game>");
    DragMatch game("dm", 5);
    game.Enter();
    // default_pos keeps the layout's positions.
    EXPECT_EQ(View(game, "dst_icon1")->m_vPos.y.ToInt(), 30);
    for (int i = 0; i < 3; ++i) {
        // After each wrong drop the game leaves play, so the loop waits for MG_PLAY again before
        // the next drop.
        ASSERT_TRUE(UntilPlay(game));
        // src_icon2 onto target 1, which wants src_icon1, is wrong each time.
        ASSERT_TRUE(Drag(game, "src_icon2", 1));
    }
    EXPECT_EQ(game.m_eState, Minigame::MG_LOST);
    EXPECT_GT(RunToEnd(game), 0);
    EXPECT_EQ(game.m_eResult, REASON_LOST);
    // The asked-for item is target 1's pair (index 0) and the given item is the dragged
    // src_icon2's pair (index 1).
    std::string const asked = game.m_lQuestions[0]->m_asName[0];
    std::string const given = game.m_lQuestions[0]->m_asName[1];
    game.Exit();
    // The log line must carry this number and both names, side by side as shown.
    std::string const record = "\"number\":7,\"question\":\"" + asked + "\",\"answer\":\"" +
                               given + "\"";
    EXPECT_NE(Log().find(record), std::string::npos) << Log();
}

TEST_F(DragMatchTest, SecondHintSparklesTheFirstUnmatchedPair) {
    WriteMission(Mission(kMissionQuestion));
    DragMatch game("dm", 5);
    game.Enter();
    ASSERT_TRUE(UntilPlay(game));
    // Pair 1 is matched first, so the first unmatched pair is pair 2.
    ASSERT_TRUE(Drag(game, "src_icon1", 1));
    game.Hint();
    // A hint takes the game out of play, so the test waits for play before the second hint.
    ASSERT_TRUE(UntilPlay(game));
    game.Hint();
    EXPECT_TRUE(game.m_bSparkle);
    // The sparkle's second point sits at dst_icon2's height.
    EXPECT_EQ(game.m_vSparkle[1].y, View(game, "dst_icon2")->m_vPos.y);
    game.Exit();
}

TEST_F(DragMatchTest, FirstTimeTutorialLeadsIntoTheQuestion) {
    m_data.m_bDMFirstTime = true;
    WriteMission(Mission(kMissionQuestion));
    DragMatch game("dm", 5);
    game.Enter();
    // With the first-time flag set, Enter starts the tutorial instead of the question.
    EXPECT_EQ(game.m_eState, Minigame::MG_TUTORIAL);
    ASSERT_TRUE(UntilPlay(game));
    // Playing the tutorial through clears the flag, so later games skip it.
    EXPECT_FALSE(m_data.m_bDMFirstTime);
    std::vector<std::string> const heard = Sounds();
    for (char const* const line : {"TT_GEN_DRAG_MATCH_001", "TT_GEN_DRAG_MATCH_004", "VO_Q"}) {
        EXPECT_TRUE(Has(heard, line)) << line;
    }
    // The question starts over: every pair open at its home position.
    EXPECT_EQ(View(game, "src_icon1")->m_vPos.x.ToInt(), 10);
    EXPECT_FALSE(View(game, "dst_icon1")->m_bDisabled);
    game.Exit();
}

}  // namespace
