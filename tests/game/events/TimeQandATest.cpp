// Beat the clock on a scratch title: content files written by each test, a quick layout whose
// icons send "Leaved", and taps given as those calls. Frames run on the audio stand-in's virtual
// clock, so a voice line holds the flow for three frames.
#include "StatsFixture.h"

#include "events/QuizOutro.h"
#include "events/TimeQandA.h"
#include "gui/Event.h"
#include "shell/FireworkSplash.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using statstest::StatsTest;

constexpr char kLayout[] = R"xml(<view name="tqa" size="full">
  <image name="background" image="tqa/bg1.png" x="0" y="0"/>
  <image name="icon1" image="tqa/a.png" x="10" y="150"><view name="frame" size="8,8"/></image>
  <image name="icon2" image="tqa/a.png" x="70" y="150"><view name="frame" size="8,8"/></image>
  <image name="icon3" image="tqa/a.png" x="130" y="150"><view name="frame" size="8,8"/></image>
  <image name="icon4" image="tqa/a.png" x="190" y="150"><view name="frame" size="8,8"/></image>
  <image name="icon5" image="tqa/a.png" x="250" y="150"><view name="frame" size="8,8"/></image>
  <view name="timer_frame" x="10" y="10" size="100,10"/>
  <view name="timer_fluid" x="10" y="10" size="100,10"/>
  <textbox name="timer_text" x="120" y="10" size="40,10" font="Font/Sans" text="" text_size="8"/>
  <view name="stylus" size="8,8"/>
  <view name="D_Circle" size="8,8"/>
  <view name="4_Circle" size="8,8"/>
</view>
)xml";

// Five icons a..e; the questions follow. The game places its icons unless defaultPos.
std::string MissionFile(std::string const& questions, std::string const& extraIcon = "",
                        bool const defaultPos = false) {
    return std::string("<tqa><game name=\"other\" default_pos=\"true\"/>"
                       "<game name=\"tqa_m1\" default_pos=\"") +
           (defaultPos ? "true" : "false") +
           "\"><elements>"
           "<bg src=\"tqa/bg1.png\"/><bg src=\"tqa/bg2.png\"/>"
           "<icon src=\"tqa/a.png\" pos=\"1 2 0\"/><icon src=\"tqa/b.png\" pos=\"3,4,0\"/>"
           "<icon src=\"tqa/c.png\" pos=\"5 6 0\"/><icon src=\"tqa/d.png\" pos=\"7 8 0\"/>"
           "<icon src=\"tqa/e.png\" pos=\"9 10 0\"/>" +
           extraIcon + "</elements>" + questions +
           "<dialog vo=\"VO_INTRO\" type=\"intro\"/><dialog vo=\"VO_END\" type=\"end\"/>"
           "<timer duration=\"12.5\"/></game></tqa>";
}

// A pool of n icons p1..pn named N1..Nn.
std::string QuizFile(int const pool, std::string const& questions) {
    std::string icons;
    for (int i = 1; i <= pool; ++i) {
        icons += "<icon src=\"tqa/p" + std::to_string(i) + ".png\" name=\"N" + std::to_string(i) +
                 "\" pos=\"0 0 0\"/>";
    }
    return "<tqa><game name=\"tqa_q1\" default_pos=\"true\"><elements><bg src=\"tqa/bg1.png\"/>" +
           icons + "</elements>" + questions + "</game></tqa>";
}

class TimeQandATest : public StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        WriteText(TimeQandA::kLayout, kLayout);
        for (char const* const picture : {"tqa/bg1", "tqa/bg2", "tqa/a", "tqa/b", "tqa/c",
                                          "tqa/d", "tqa/e"}) {
            WriteTitle(std::string(picture) + ".oot", landview::Picture(8, 8, {9, 9, 9, 255}));
        }
        std::vector<int> values(ExplorerPoints::kValueCount, 0);
        values[ExplorerPoints::kMinigameGrade0] = 10;
        values[ExplorerPoints::kMinigameGrade1] = 20;
        values[ExplorerPoints::kQuizAnswer] = 1;
        values[ExplorerPoints::kQuizPassed] = 100;
        BuildPlaneAndPoints(values);
        m_pBadges = std::make_unique<BadgeSystem>();
        BadgeSystem::m_pInstance = m_pBadges.get();
        m_data.m_bTQANormalFirstTime = false;
        m_data.m_bTQAGridFirstTime = false;
        support::ClearCaptured();
    }

    void BuildQuiz(int const level) {
        StatsTest::BuildQuiz(level);
        m_data.m_iGameMode = kModeQuiz;
    }

    bool UntilState(TimeQandA& game, int const state, int const limit = 600) {
        return RunUntil(game, [&] { return game.m_eState == state; }, limit);
    }

    static bool Tap(TimeQandA& game, char const* const icon) {
        char name[16];
        std::snprintf(name, sizeof name, "%s", icon);
        gui::Param const param{gui::Param::kString, name, 0};
        return game.Call("Leaved", &param, 1);
    }

    // The icon views of the current question that are not right.
    static std::vector<std::string> WrongIcons(TimeQandA const& game) {
        TQA_QuizStruct const* const q = game.m_lQuestions[game.m_uiQuestion];
        std::vector<std::string> names;
        for (unsigned i = 0; i < q->m_lWrong.m_uiCount; ++i) {
            names.push_back(q->m_asIconView[q->m_lWrong[i]]);
        }
        return names;
    }

    static std::vector<std::string> Answers(TimeQandA const& game) {
        std::vector<std::string> names;
        for (unsigned i = 0; i < game.m_lAnswers.m_uiCount; ++i) {
            names.push_back(game.m_lAnswers[i]);
        }
        return names;
    }

    // The pictures of a question's right slots, in slot order.
    static std::set<std::string> RightImages(TQA_QuizStruct const* const q) {
        std::set<std::string> images;
        for (unsigned i = 0; i < q->m_lRight.m_uiCount; ++i) {
            images.insert(q->m_asIconImage[q->m_lRight[i]]);
        }
        return images;
    }

    // Taps every right icon of the current question.
    static void AnswerAll(TimeQandA& game) {
        for (std::string const& name : Answers(game)) {
            ASSERT_TRUE(Tap(game, name.c_str()));
        }
    }

    unsigned Points() const { return m_pPoints->m_uiTotalPoints; }

    static bool Animating(gui::View const* const view) {
        return view != nullptr && view->m_lAnimations.GetCount() > 0;
    }

    static math::Vec3D Centre(gui::View const* const view) {
        math::Vec3D centre = view->GetScreenPos();
        centre.x += view->m_fWidth / 2;
        centre.y += view->m_fHeight / 2;
        return centre;
    }

    static bool At(gui::View const* const view, math::Vec3D const& pos) {
        return view->m_vPos.x == pos.x && view->m_vPos.y == pos.y;
    }

    static bool Green(gui::View const* const view) {
        return view->m_color.r == 0 && view->m_color.g == 1;
    }

    static bool White(gui::View const* const view) {
        return view->m_color.r == 1 && view->m_color.g == 1 && view->m_color.b == 1;
    }

    // Runs the tutorial to its end; what it showed, each named once in the order first seen.
    // A milestone counts only after the one it follows.
    struct Milestone {
        char const* m_szName;
        std::function<bool()> m_fnSeen;
    };
    std::vector<std::string> RunTutorial(TimeQandA& game, std::vector<Milestone> const& milestones,
                                         int const limit = 1200) {
        std::vector<std::string> seen;
        for (int i = 0; i < limit && game.m_eState == Minigame::MG_TUTORIAL; ++i) {
            if (seen.size() < milestones.size() && milestones[seen.size()].m_fnSeen()) {
                seen.push_back(milestones[seen.size()].m_szName);
            }
            Frame(game);
        }
        return seen;
    }

    static std::vector<std::string> NamesOf(std::vector<Milestone> const& milestones) {
        std::vector<std::string> names;
        for (Milestone const& m : milestones) {
            names.push_back(m.m_szName);
        }
        return names;
    }

    // The ids among the sounds that start with the prefix, in order.
    static std::vector<std::string> Only(std::vector<std::string> const& sounds,
                                         std::string const& prefix) {
        std::vector<std::string> kept;
        for (std::string const& id : sounds) {
            if (id.rfind(prefix, 0) == 0) {
                kept.push_back(id);
            }
        }
        return kept;
    }
};

using Names = std::set<std::string>;

// Which questions of a mission game are kept, and what their right icons are.
TEST_F(TimeQandATest, MissionReaderKeepsOnlyIdsInsideTheirRanges) {
    struct Case {
        char const* what;
        std::string file;
        Names right;  // of the first question; empty: the game has no question
    };
    std::string const sixth = "<icon src=\"tqa/f.png\" pos=\"0 0 0\"/>";
    Case const cases[] = {
        {"good", MissionFile("<question bg_id=\"2\" ans_icon_id=\"1 3 0\" vo=\"VO_Q\"/>"),
         {"tqa/a.png", "tqa/c.png"}},
        {"zero and out-of-range ids stand for none",
         MissionFile("<question bg_id=\"1\" ans_icon_id=\"0 9 4\" vo=\"VO_Q\"/>"), {"tqa/d.png"}},
        {"no right icon: skipped for the next",
         MissionFile("<question bg_id=\"1\" ans_icon_id=\"0 0 0\" vo=\"VO_Q\"/>"
                     "<question bg_id=\"1\" ans_icon_id=\"-1 6 5\" vo=\"VO_Q2\"/>"),
         {"tqa/e.png"}},
        {"ids beyond an int stand for none",
         MissionFile("<question bg_id=\"1\" ans_icon_id=\"1e10 nan 2\" vo=\"VO_Q\"/>"),
         {"tqa/b.png"}},
        {"background out of range",
         MissionFile("<question bg_id=\"3\" ans_icon_id=\"1 0 0\" vo=\"VO_Q\"/>"), {}},
        {"background zero", MissionFile("<question bg_id=\"0\" ans_icon_id=\"1 0 0\" vo=\"VO_Q\"/>"),
         {}},
        {"six icons", MissionFile("<question bg_id=\"1\" ans_icon_id=\"6 0 0\" vo=\"VO_Q\"/>", sixth),
         {}},
        {"game id missing", "<tqa><game name=\"tqa_m2\"/></tqa>", {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(TimeQandA::kMissionFile, c.file);
        TimeQandA game("tqa_m1", 3);
        game.Enter();
        if (c.right.empty()) {
            EXPECT_EQ(game.m_eState, Minigame::MG_DONE);
            EXPECT_TRUE(m_fake.m_bEventDone);
            m_fake.m_bEventDone = false;
        } else {
            ASSERT_GE(game.m_lQuestions.m_uiCount, 1u);
            TQA_QuizStruct const* const q = game.m_lQuestions[0];
            EXPECT_EQ(RightImages(q), c.right);
            EXPECT_EQ(q->m_lRight.m_uiCount + q->m_lWrong.m_uiCount, 5u);
            EXPECT_EQ(Answers(game).size(), c.right.size());
            // Each slot keeps its icon's position, as the game places them.
            for (int k = 0; k < 5; ++k) {
                int const icon = q->m_asIconImage[k][4] - 'a';
                EXPECT_EQ(q->m_avIconPos[k].x.ToInt(), 2 * icon + 1) << k;
                std::string const image = q->m_asIconImage[k];
                EXPECT_EQ(Picture(game.m_pView->GetSubview(q->m_asIconView[k])),
                          image.substr(0, image.size() - 4) + ".oot");
            }
        }
        game.Exit();
    }
}

// A pool smaller than five cannot give a question its five icons; an answer id outside the pool
// is no answer.
TEST_F(TimeQandATest, QuizReaderSkipsQuestionsItCannotFill) {
    BuildQuiz(2);
    struct Case {
        int pool;
        char const* ids;
        unsigned questions;
    };
    for (Case const c : {Case{4, "1 0 0", 0}, Case{10, "0 11 0", 0}, Case{10, "0 11 7", 1},
                         Case{12, "2 12 0", 1}}) {
        SCOPED_TRACE(std::to_string(c.pool) + ": " + c.ids);
        WriteText(TimeQandA::kQuizFile,
                  QuizFile(c.pool, std::string("<question bg_id=\"1\" ans_icon_id=\"") + c.ids +
                                       "\" vo=\"VO_Q\"/>"));
        TimeQandA game("tqa_q1", 3);
        game.Enter();
        EXPECT_EQ(game.m_lQuestions.m_uiCount, c.questions);
        if (c.questions > 0) {
            TQA_QuizStruct const* const q = game.m_lQuestions[0];
            // The right icons are in, and the answers name them.
            std::set<std::string> wanted;
            for (char const* id = c.ids; *id != '\0';) {
                char* end = nullptr;
                long const n = std::strtol(id, &end, 10);
                if (n >= 1 && n <= c.pool) {
                    wanted.insert("tqa/p" + std::to_string(n) + ".png");
                }
                id = end;
            }
            EXPECT_EQ(RightImages(q), wanted);
            for (unsigned i = 0; i < q->m_lRight.m_uiCount; ++i) {
                int const slot = q->m_lRight[i];
                EXPECT_EQ(std::string("tqa/p") + (q->m_asName[slot] + 1) + ".png",
                          q->m_asIconImage[slot]);
            }
        } else {
            EXPECT_EQ(game.m_eState, Minigame::MG_DONE);
            EXPECT_NE(support::Captured().find("no questions for tqa_q1"), std::string::npos);
            m_fake.m_bEventDone = false;
        }
        support::ClearCaptured();
        game.Exit();
    }
}

// Two right icons from the same fifth of the pool: one is drawn, the other takes a first place,
// which must not be the drawn one's. Every draw keeps both.
TEST_F(TimeQandATest, QuizKeepsEveryRightIconWhateverTheDraw) {
    BuildQuiz(2);
    WriteText(TimeQandA::kQuizFile,
              QuizFile(10, "<question bg_id=\"1\" ans_icon_id=\"3 4 0\" vo=\"VO_Q\"/>"));
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        TimeQandA game("tqa_q1", 3);
        game.Enter();
        ASSERT_EQ(game.m_lQuestions.m_uiCount, 1u);
        EXPECT_EQ(RightImages(game.m_lQuestions[0]),
                  (std::set<std::string>{"tqa/p3.png", "tqa/p4.png"}));
        game.Exit();
    }
}

TEST_F(TimeQandATest, MissionQuestionWonByTappingEveryRightIcon) {
    WriteText(TimeQandA::kMissionFile,
              MissionFile("<question bg_id=\"1\" ans_icon_id=\"1 2 3\" vo=\"VO_Q\"/>"
                          "<question bg_id=\"1\" ans_icon_id=\"4 0 0\" vo=\"VO_Q2\"/>"));
    TimeQandA game("tqa_m1", 3);
    game.Enter();
    EXPECT_EQ(game.m_lQuestions.m_uiCount, 2u);
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    std::vector<std::string> const right = Answers(game);
    ASSERT_EQ(right.size(), 3u);
    std::string const wrong = WrongIcons(game).front();

    EXPECT_TRUE(Tap(game, right[0].c_str()));
    gui::View* const tapped = game.m_pView->GetSubview(right[0].c_str());
    EXPECT_TRUE(tapped->IsDisabled());
    // It flashes green, then turns white again.
    Frame(game);
    EXPECT_LT(tapped->m_color.r.ToFloat(), 0.1f);
    EXPECT_GT(tapped->m_color.g.ToFloat(), 0.9f);
    EXPECT_TRUE(Tap(game, wrong.c_str()));  // first wrong answer: the intro again
    EXPECT_EQ(game.m_eState, Minigame::MG_INTRO);
    EXPECT_FALSE(game.m_pView->GetSubview(wrong.c_str())->IsDisabled());
    EXPECT_TRUE(Tap(game, right[1].c_str()));
    EXPECT_EQ(game.m_iRight, 2);
    EXPECT_TRUE(Tap(game, right[2].c_str()));
    EXPECT_EQ(game.m_eState, Minigame::MG_WON);
    // Locked once answered: no further taps.
    EXPECT_FALSE(Tap(game, wrong.c_str()));
    unsigned const before = Points();
    EXPECT_GT(RunToEnd(game), 0);
    EXPECT_EQ(game.m_eResult, REASON_WON);
    EXPECT_EQ(Points() - before, 20u);  // one wrong answer
    game.Exit();
}

TEST_F(TimeQandATest, TrainingLosesOnTheThirdWrongTapWithoutOutro) {
    m_data.m_iGameMode = kModeTraining;
    WriteText(TimeQandA::kMissionFile,
              MissionFile("<question bg_id=\"1\" ans_icon_id=\"1 0 0\" vo=\"VO_Q\"/>"));
    TimeQandA game("tqa_m1", -1);
    game.Enter();
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    std::vector<std::string> const heard = Sounds();
    EXPECT_FALSE(Has(heard, "VO_INTRO"));
    EXPECT_TRUE(Has(heard, "TM_GEN_TIMEQA_INTRO_001") || Has(heard, "TM_GEN_TIMEQA_INTRO_002"));
    std::string const wrong = WrongIcons(game).front();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
        EXPECT_TRUE(Tap(game, wrong.c_str()));
    }
    EXPECT_EQ(game.m_eState, Minigame::MG_LOST);
    EXPECT_GT(RunToEnd(game), 0);
    EXPECT_EQ(game.m_eResult, REASON_LOST);
    game.Exit();
}

// The quiz result counts answered questions, not taps, and starts again with the quiz after a
// time-out: three questions of two right icons each, all answered after a time-out, pass level 1
// whole (up a level).
TEST_F(TimeQandATest, QuizScoreCountsAnsweredQuestionsAndRestartsWithTheQuiz) {
    BuildQuiz(1);
    std::string questions;
    for (char const* const ids : {"1 6 0", "2 7 0", "3 8 0"}) {
        questions += std::string("<question bg_id=\"1\" ans_icon_id=\"") + ids + "\" vo=\"VO_Q\"/>";
    }
    WriteText(TimeQandA::kQuizFile, QuizFile(10, questions));
    TimeQandA game("tqa_q1", 3);
    game.Enter();
    ASSERT_EQ(game.m_lQuestions.m_uiCount, 3u);
    std::vector<TQA_QuizStruct*> const order(game.m_lQuestions.m_pData,
                                             game.m_lQuestions.m_pData + 3);
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    // The quiz intro names the number of questions in three digits.
    EXPECT_EQ(Only(Sounds(), "GG_GEN_NUM_DATA_"), std::vector<std::string>{"GG_GEN_NUM_DATA_003"});
    AnswerAll(game);
    EXPECT_EQ(game.m_uiQuestion, 1u);
    EXPECT_EQ(game.m_iTotalRight, 1);
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    game.m_fElapsed = 5;
    // The level-1 clock never runs out by itself: force the time-out.
    game.m_eState = Minigame::MG_TIMEOUT;
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    EXPECT_EQ(game.m_uiQuestion, 0u);
    EXPECT_EQ(game.m_iTotalRight, 0);
    EXPECT_EQ(game.m_fElapsed.ToInt(), 0);
    EXPECT_EQ(std::vector<TQA_QuizStruct*>(game.m_lQuestions.m_pData,
                                           game.m_lQuestions.m_pData + 3),
              order);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
        AnswerAll(game);
    }
    EXPECT_EQ(game.m_eState, Minigame::MG_WON);
    EXPECT_GT(RunToEnd(game), 0);
    EXPECT_EQ(game.m_eResult, REASON_WON);
    EXPECT_EQ(m_pQuizzes->m_iQuizLevel, 2);
    game.Exit();
}

// Hints and wrong taps count together: after two wrong taps the first hint only replays the
// question, the next one is the third wrong answer.
TEST_F(TimeQandATest, AHintAfterTwoWrongTapsLoses) {
    WriteText(TimeQandA::kMissionFile,
              MissionFile("<question bg_id=\"1\" ans_icon_id=\"1 0 0\" vo=\"VO_Q\"/>"));
    TimeQandA game("tqa_m1", 3);
    game.Enter();
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    std::string const wrong = WrongIcons(game).front();
    EXPECT_TRUE(Tap(game, wrong.c_str()));
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    EXPECT_TRUE(Tap(game, wrong.c_str()));
    EXPECT_TRUE(game.m_bSparkle);
    ASSERT_TRUE(RunUntil(game, [&] { return !game.m_bSparkle; }));
    game.Hint();
    EXPECT_EQ(game.m_eState, Minigame::MG_INTRO);
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    game.Hint();
    EXPECT_EQ(game.m_iWrong, 3);
    EXPECT_EQ(game.m_eState, Minigame::MG_LOST);
    game.Exit();
}

// Quiz answers go to the learning log with the names of the icons asked for and tapped, under the
// log id plus the level.
TEST_F(TimeQandATest, QuizAnswersAreLoggedByIconName) {
    BuildQuiz(2);
    CLogger logger;
    // Five icons in the pool: each question shows N1..N5 in order.
    WriteText(TimeQandA::kQuizFile,
              QuizFile(5, "<question bg_id=\"1\" ans_icon_id=\"2 0 0\" vo=\"VO_Q\"/>"));
    TimeQandA game("tqa_q1", 3);
    game.Enter();
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    EXPECT_TRUE(Tap(game, "icon4"));
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    EXPECT_TRUE(Tap(game, "icon2"));
    game.Exit();
    std::string const log = support::ReadText(m_title.Profile("learninglog.jsonl"));
    for (char const* const record :
         {"\"number\":5,\"question\":\"N2\",\"answer\":\"N4\"}",
          "\"number\":5,\"question\":\"N2\",\"answer\":\"N2\"}"}) {
        EXPECT_NE(log.find(record), std::string::npos) << record << "\n" << log;
    }
}

TEST_F(TimeQandATest, GridCellNames) {
    struct Case {
        int cell;
        char const* name;
    };
    for (Case const c : {Case{0, "A1"}, Case{6, "G1"}, Case{7, "A2"}, Case{10, "D2"},
                         Case{24, "D4"}, Case{48, "G7"}}) {
        char name[8];
        TimeQandA::CellName(c.cell, name, sizeof name);
        EXPECT_STREQ(name, c.name) << c.cell;
    }
}

// Five questions of five circles, each from its own band of cells; the voices name the right
// circle's column and row; the quiz has no quiz intro and its first play runs the grid tutorial.
TEST_F(TimeQandATest, GridQuizNamesTheRightCircleAndRunsItsTutorialOnce) {
    BuildQuiz(2);
    m_data.m_bTQAGridFirstTime = true;
    m_data.m_bTQANormalFirstTime = true;
    TimeQandA game(TimeQandA::kGridQuiz, 3);
    game.Enter();
    ASSERT_EQ(game.m_lQuestions.m_uiCount, 5u);
    for (unsigned n = 0; n < 5; ++n) {
        TQA_QuizStruct const* const q = game.m_lQuestions[n];
        ASSERT_EQ(q->m_lRight.m_uiCount, 1u);
        for (int k = 0; k < 5; ++k) {
            int const column = (q->m_avIconPos[k].x.ToInt() - 67) / 25;
            int const row = (q->m_avIconPos[k].y.ToInt() - 22) / 25;
            int const cell = row * 7 + column;
            EXPECT_GE(cell, 10 * k);
            EXPECT_LE(cell, 10 * k + 8);
            char name[8];
            TimeQandA::CellName(cell, name, sizeof name);
            EXPECT_STREQ(q->m_asName[k], name);
            if (k == q->m_lRight[0]) {
                char body1[32];
                char body2[32];
                std::snprintf(body1, sizeof body1, "QM_GEN_QUIZ16_BODY1_%03d", column + 1);
                std::snprintf(body2, sizeof body2, "QM_GEN_QUIZ16_BODY2_%03d", row + 1);
                EXPECT_STREQ(q->m_sBody1VO, body1);
                EXPECT_STREQ(q->m_sBody2VO, body2);
            }
        }
    }
    EXPECT_EQ(game.m_eState, Minigame::MG_TUTORIAL);
    EXPECT_FALSE(Tap(game, "icon1"));  // refused during the tutorial
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY, 1200));
    EXPECT_FALSE(m_data.m_bTQAGridFirstTime);
    EXPECT_TRUE(m_data.m_bTQANormalFirstTime);
    std::vector<std::string> const heard = Sounds();
    EXPECT_TRUE(Has(heard, "TT_GEN_TIMED_QANDA_006"));
    EXPECT_FALSE(Has(heard, "QM_GEN_QUIZ_INTRO_001"));
    EXPECT_TRUE(Has(heard, game.m_lQuestions[0]->m_sBody2VO));
    // The view moved to the cell.
    TQA_QuizStruct const* const q = game.m_lQuestions[0];
    EXPECT_EQ(game.m_pView->GetSubview("icon3")->m_vPos.y, q->m_avIconPos[2].y);
    game.Exit();
}

// The normal tutorial: the right icons blink, the stylus comes in from the corner, taps the last
// right icon (its frame flashes green) and goes back; the hint button and the timer blink in turn;
// then the question starts with its intro and the flag is cleared.
TEST_F(TimeQandATest, NormalTutorialShowsTheRightIconsAndTapsOne) {
    m_data.m_bTQANormalFirstTime = true;
    m_data.m_bTQAGridFirstTime = true;
    WriteText(TimeQandA::kMissionFile,
              MissionFile("<question bg_id=\"1\" ans_icon_id=\"2 4 0\" vo=\"VO_Q\"/>", "", true));
    TimeQandA game("tqa_m1", 3);
    game.Enter();
    ASSERT_EQ(game.m_eState, Minigame::MG_TUTORIAL);
    std::vector<std::string> const right = Answers(game);
    ASSERT_EQ(right.size(), 2u);
    gui::View* const first = game.m_pView->GetSubview(right[0].c_str());
    gui::View* const last = game.m_pView->GetSubview(right[1].c_str());
    gui::View* const frame = last->GetSubviewWithIndex(0);
    gui::View* const stylus = game.m_pStylus;
    math::Vec3D const corner(400, 300, 0);
    math::Vec3D const centre = Centre(last);
    std::vector<Milestone> const milestones = {
        {"right icons blink", [&] { return Animating(first) && Animating(last); }},
        {"stylus in the corner", [&] { return stylus->m_bVisible && At(stylus, corner); }},
        {"tapped", [&] { return Green(frame) && At(stylus, centre); }},
        {"back in the corner", [&] { return White(frame) && At(stylus, corner); }},
        {"hint blinks", [&] { return game.m_pHint->m_bVisible && Animating(game.m_pHint); }},
        {"timer blinks", [&] { return Animating(game.m_pTimerFluid); }},
        {"hint gone", [&] { return !game.m_pHint->m_bVisible; }},
    };
    EXPECT_EQ(RunTutorial(game, milestones), NamesOf(milestones));
    EXPECT_EQ(Only(Sounds(), "TT_GEN_TIMED_QANDA_"),
              (std::vector<std::string>{"TT_GEN_TIMED_QANDA_001", "TT_GEN_TIMED_QANDA_002",
                                        "TT_GEN_TIMED_QANDA_003", "TT_GEN_TIMED_QANDA_004"}));
    EXPECT_EQ(game.m_eState, Minigame::MG_INTRO);
    EXPECT_FALSE(m_data.m_bTQANormalFirstTime);
    EXPECT_TRUE(m_data.m_bTQAGridFirstTime);
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    EXPECT_TRUE(Has(Sounds(), "VO_Q"));
    game.Exit();
}

// The grid tutorial: the letter circle on D and the number circle on 4 appear, blink in turn and
// slide until they meet on D4, where the stylus taps (green, then white); the hint button and the
// timer blink; the circles are gone when the question starts.
TEST_F(TimeQandATest, GridTutorialSlidesTheCirclesToD4AndTapsThere) {
    BuildQuiz(2);
    m_data.m_bTQAGridFirstTime = true;
    TimeQandA game(TimeQandA::kGridQuiz, 3);
    game.Enter();
    ASSERT_EQ(game.m_eState, Minigame::MG_TUTORIAL);
    gui::View* const column = game.m_pView->GetSubview("D_Circle");
    gui::View* const row = game.m_pView->GetSubview("4_Circle");
    gui::View* const stylus = game.m_pStylus;
    EXPECT_FALSE(column->m_bVisible);
    EXPECT_FALSE(row->m_bVisible);
    math::Vec3D const d4(142, 97, 0);
    std::vector<Milestone> const milestones = {
        {"circles on D and 4",
         [&] {
             return column->m_bVisible && row->m_bVisible && At(column, {142, -2, 0}) &&
                    At(row, {42, 97, 0});
         }},
        {"D blinks", [&] { return Animating(column) && !Animating(row); }},
        {"4 blinks", [&] { return Animating(row); }},
        {"half way",
         [&] { return column->m_vPos.y > 40 && column->m_vPos.y < 60 && row->m_vPos.x > 82; }},
        {"met on D4", [&] { return !row->m_bVisible && At(column, d4) && !Animating(column); }},
        {"tapped", [&] { return Green(column) && At(stylus, Centre(column)); }},
        {"white again", [&] { return White(column); }},
        {"hint blinks", [&] { return game.m_pHint->m_bVisible && Animating(game.m_pHint); }},
        {"timer blinks", [&] { return Animating(game.m_pTimerFluid); }},
    };
    EXPECT_EQ(RunTutorial(game, milestones), NamesOf(milestones));
    EXPECT_EQ(Only(Sounds(), "TT_GEN_TIMED_QANDA_"),
              (std::vector<std::string>{"TT_GEN_TIMED_QANDA_006", "TT_GEN_TIMED_QANDA_007",
                                        "TT_GEN_TIMED_QANDA_008", "TT_GEN_TIMED_QANDA_009",
                                        "TT_GEN_TIMED_QANDA_010", "TT_GEN_TIMED_QANDA_011"}));
    EXPECT_EQ(game.m_eState, Minigame::MG_INTRO);
    EXPECT_FALSE(m_data.m_bTQAGridFirstTime);
    EXPECT_FALSE(column->m_bVisible);
    EXPECT_FALSE(row->m_bVisible);
    game.Exit();
}

// The sparkle is one burst rising from the right icon's centre; at quiz level 0 it marks the first
// right icon at once and moves on to the next one after a right tap.
TEST_F(TimeQandATest, SparkleIsOneBurstFromTheRightIconsCentre) {
    for (FireworkSplash*& burst : m_data.m_pFireworks) {
        burst = new FireworkSplash;
        burst->m_fWidth = burst->m_fHeight = 60;
    }
    BuildQuiz(0);
    WriteText(TimeQandA::kQuizFile,
              QuizFile(5, "<question bg_id=\"1\" ans_icon_id=\"2 4 0\" vo=\"VO_Q\"/>"));
    TimeQandA game("tqa_q1", 3);
    game.Enter();
    FireworkSplash const& burst = *m_data.m_pFireworks[0];
    auto const alive = [](FireworkSplash const& b) {
        return std::count(std::begin(b.m_abAlive), std::end(b.m_abAlive), true);
    };
    ASSERT_TRUE(game.m_bSparkle);
    for (char const* const icon : {"icon2", "icon4"}) {
        SCOPED_TRACE(icon);
        gui::View const* const view = game.m_pView->GetSubview(icon);
        EXPECT_EQ(burst.m_vPos.x, view->m_vPos.x + view->m_fWidth / 2);
        EXPECT_EQ(burst.m_vPos.y, view->m_vPos.y + view->m_fHeight / 2);
        EXPECT_EQ(burst.m_fWidth, 2);
        EXPECT_EQ(burst.m_fHeight, 2);
        EXPECT_GT(alive(burst), 0);
        EXPECT_EQ(alive(*m_data.m_pFireworks[1]), 0);
        Frame(game);
        EXPECT_TRUE(Tap(game, "icon2"));
    }
    game.Exit();
    for (FireworkSplash*& burst : m_data.m_pFireworks) {
        delete burst;
        burst = nullptr;
    }
}

// A quiz's clock runs on over its questions: the next question starts with the time already
// taken, and the timer fluid keeps showing the time left.
TEST_F(TimeQandATest, QuizClockRunsOnIntoTheNextQuestion) {
    BuildQuiz(2);
    WriteText(TimeQandA::kQuizFile,
              QuizFile(5, "<question bg_id=\"1\" ans_icon_id=\"1 0 0\" vo=\"VO_Q\"/>"
                          "<question bg_id=\"1\" ans_icon_id=\"3 0 0\" vo=\"VO_Q2\"/>"));
    TimeQandA game("tqa_q1", 3);
    game.Enter();
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    for (int i = 0; i < 60; ++i) {
        Frame(game);
    }
    math::Fixed const taken = game.m_fElapsed;
    ASSERT_GT(taken, 0);
    AnswerAll(game);
    ASSERT_TRUE(RunUntil(game, [&] { return game.m_uiQuestion == 1 && !game.m_bLocked; }));
    EXPECT_EQ(game.m_fElapsed, taken);
    EXPECT_EQ(game.m_pTimerFluid->m_vScale.x, (game.m_fTimeLimit - taken) / game.m_fTimeLimit);
    game.Exit();
}

TEST_F(TimeQandATest, QuizSevenNeverShowsATutorial) {
    BuildQuiz(2);
    m_data.m_bTQANormalFirstTime = true;
    std::string const file = QuizFile(5, "<question bg_id=\"1\" ans_icon_id=\"1 0 0\" vo=\"VO_Q\"/>");
    for (char const* const id : {"tqa_q1", "tqa_quiz07"}) {
        SCOPED_TRACE(id);
        std::string named = file;
        named.replace(named.find("tqa_q1"), 6, id);
        WriteText(TimeQandA::kQuizFile, named);
        TimeQandA game(id, 3);
        game.Enter();
        EXPECT_EQ(game.m_eState == Minigame::MG_TUTORIAL, std::string(id) == "tqa_q1");
        EXPECT_TRUE(m_data.m_bTQANormalFirstTime);
        game.Exit();
    }
}

TEST_F(TimeQandATest, DisappearAnimationEndsTheGame) {
    TimeQandA game("tqa_m1", 3);
    game.AnimFinished(nullptr, "appear");
    EXPECT_FALSE(m_fake.m_bEventDone);
    game.AnimFinished(nullptr, "disappear");
    EXPECT_TRUE(m_fake.m_bEventDone);
    m_fake.m_bEventDone = false;
}

}  // namespace
