// Drag and match on the sample title: its content files read for every game id the title plays
// (training's list and the events file's), and the first Europe game on the sample layout driven
// by the stylus through the layout's own calls, a flag held half way to its country compared
// with golden/drag_match_drag.png, then dropped there.
#include "StatsFixture.h"

#include "events/DragMatch.h"
#include "events/GameState.h"
#include "io/IO_File.h"
#include "io/IO_TouchManager.h"
#include "support/XmlElements.h"
#include "xml/Document.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using math::Fixed;
using statstest::StatsTest;

// Each test here runs with the drag-and-match first-time flag cleared and a logger the fixture
// owns; TearDown resets the global touch manager and pointer flag before the fixture and its
// member touch manager are destroyed.
class DragMatchSampleTest : public StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        m_data.m_bDMFirstTime = false;
        m_pLogger = new CLogger;
    }
    void TearDown() override {
        // One test points the global at m_touch, so it is cleared here; otherwise it would outlive
        // the fixture member it points to.
        io::TouchManager::m_pInstance = nullptr;
        io::Input::s_bPointerDown = false;
        delete m_pLogger;
        StatsTest::TearDown();
    }

    // One frame with the stylus down at (x, y), or up.
    void Stylus(DragMatch& game, bool const down, math::Vec2D const at = {}) {
        // Touch count, position and the global pointer flag are set together, and then exactly one
        // frame runs. When the stylus is up, the position defaults to the origin.
        m_touch.m_uiTouchCount = down ? 1 : 0;
        m_touch.m_vTouchPosition = at;
        io::Input::s_bPointerDown = down;
        Frame(game);
    }

    // Screen position plus half the size. For example, a view at (200, 30) that is 40 by 20 has
    // its centre at (220, 40).
    static math::Vec2D Centre(gui::View const* const view) {
        math::Vec3D const pos = view->GetScreenPos();
        return {pos.x + view->m_fWidth / 2, pos.y + view->m_fHeight / 2};
    }

    CLogger* m_pLogger = nullptr;
    io::TouchManager m_touch;
};

struct Played {
    std::string m_sId;
    // The quiz's name when the id is played in quiz mode, else empty.
    std::string m_sQuiz;
};

// A missing attribute gives an empty string, so a null pointer never reaches the std::string or
// the comparisons.
std::string Attr(xml::Element const* const element, char const* const name) {
    char const* const value = element->GetAttribute(name);
    return value != nullptr ? value : "";
}

// The drag and match ids of the sample events file, in quiz mode when a quiz of
// quiz_structure.xml names their activator.
std::vector<Played> EventIds() {
    // Quiz names are gathered first, because each drag_match event is then matched against them by
    // its activator's name.
    std::vector<std::string> quizzes;
    xml::Document const structure("xml/design/quiz_structure.xml", false);
    support::ForEachElement(structure.m_pRoot, [&](xml::Element const* const element) {
        if (str::icmp(element->m_pName, "quiz") == 0 && element->GetAttribute("name") != nullptr) {
            quizzes.push_back(element->GetAttribute("name"));
        }
        return true;
    });
    std::vector<Played> ids;
    xml::Document const events("xml/design/events.xml", false);
    support::ForEachElement(events.m_pRoot, [&](xml::Element const* const element) {
        char const* const type = element->GetAttribute("type");
        if (type != nullptr && str::cmp(type, "drag_match") == 0) {
            // The activator is the parent element of the event.
            std::string const activator = Attr(element->m_pParent, "name");
            bool const quiz =
                std::find(quizzes.begin(), quizzes.end(), activator) != quizzes.end();
            ids.push_back({Attr(element, "id"), quiz ? activator : ""});
        }
        return true;
    });
    return ids;
}

// The questions the content file holds for the id: they all must load.
unsigned QuestionsInFile(Played const& played) {
    // An id that has no quiz name is looked up in the mission file; otherwise the quiz file is
    // used.
    xml::Document const content(
        played.m_sQuiz.empty() ? DragMatch::kMissionFile : DragMatch::kQuizFile, false);
    unsigned questions = 0;
    // Every game under the root's first child whose name matches adds its question children, so
    // two games that share a name add up.
    for (xml::Element const* game = content.m_pRoot->m_pChild->IterateChildren(nullptr);
         game != nullptr; game = content.m_pRoot->m_pChild->IterateChildren(game)) {
        if (played.m_sId == Attr(game, "name")) {
            for (xml::Element const* q = game->IterateChildren(nullptr, "question"); q != nullptr;
                 q = game->IterateChildren(q, "question")) {
                ++questions;
            }
        }
    }
    return questions;
}

// Everything after the last dot is replaced. For example, "maps/europe.png" becomes
// "maps/europe.oot". A name without a dot keeps its whole text and gains ".oot".
std::string Oot(std::string const& png) {
    return png.substr(0, png.rfind('.')) + ".oot";
}

TEST_F(DragMatchSampleTest, EveryIdTheTitlePlaysLoadsAllItsQuestions) {
    ASSERT_TRUE(UseSampleLand("Europe")) << GT_SAMPLE_DATA_DIR "data.arc";
    std::string const sounds = support::ReadText(GT_SAMPLE_DATA_DIR "audio/soundid.conf");
    std::vector<Played> played = EventIds();
    ASSERT_FALSE(played.empty());
    // Training ids for index 0 are appended until the lookup returns null, and they are played in
    // mission mode.
    for (unsigned i = 0; GameState::TrainingGameID(0, i) != nullptr; ++i) {
        played.push_back({GameState::TrainingGameID(0, i), ""});
    }
    auto const quizzes = std::make_unique<QuizSystem>();
    // The quiz system is made global for the test's length and cleared again at the end.
    QuizSystem::m_pInstance = quizzes.get();
    for (Played const& id : played) {
        SCOPED_TRACE(id.m_sId);
        bool const quiz = !id.m_sQuiz.empty();
        m_data.m_iGameMode = quiz ? kModeQuiz : kModeMission;
        if (quiz) {
            quizzes->StartQuiz(id.m_sQuiz.c_str());
            ASSERT_NE(quizzes->m_pCurrentQuiz, nullptr);
        }
        // The log capture is cleared before each game, so the "DragMatch:" check below sees only
        // that id's output.
        support::ClearCaptured();
        DragMatch game(id.m_sId.c_str(), 1);
        game.Enter();
        EXPECT_NE(game.m_eState, Minigame::MG_DONE);
        EXPECT_EQ(game.m_lQuestions.m_uiCount, QuestionsInFile(id));
        EXPECT_GT(game.m_lQuestions.m_uiCount, 0u);
        EXPECT_EQ(support::Captured().find("DragMatch:"), std::string::npos) << support::Captured();
        for (unsigned q = 0; q < game.m_lQuestions.m_uiCount; ++q) {
            DM_QuizStruct const* const question = game.m_lQuestions[q];
            // Each voice id must appear as id="..." in soundid.conf.
            EXPECT_NE(sounds.find(std::string("id=\"") + question->m_sVO + "\""), std::string::npos)
                << question->m_sVO;
            std::vector<std::string> pictures = {question->m_sBG};
            for (int e = 0; e < DragMatch::kPairs; ++e) {
                pictures.push_back(question->m_asSrcIcon[e]);
                pictures.push_back(question->m_asDstIcon[e]);
                // A place lies on the map, right of the tray and below the top bar.
                math::Vec3D const& pos = question->m_avDstPos[e];
                // Accepted places lie between 64 and 256 across and between 24 and 192 down, on
                // the 320 by 240 screen.
                EXPECT_TRUE(pos.x >= 64 && pos.x <= 320 - 64 && pos.y >= 24 && pos.y <= 240 - 48)
                    << question->m_asDstIcon[e];
                // A quiz question carries a name for every pair, and a mission question carries
                // none.
                EXPECT_EQ(quiz, question->m_asName[e][0] != '\0');
            }
            for (std::string const& picture : pictures) {
                EXPECT_TRUE(io::File::Exists(Oot(picture).c_str(), false)) << picture;
            }
        }
        for (unsigned v = 0; v < game.m_lEndVO.m_uiCount; ++v) {
            EXPECT_NE(sounds.find(std::string("id=\"") + game.m_lEndVO[v] + "\""),
                      std::string::npos)
                << game.m_lEndVO[v];
        }
        // The shared done flag is cleared after each id, before the game is exited.
        m_fake.m_bEventDone = false;
        game.Exit();
    }
    QuizSystem::m_pInstance = nullptr;
}

TEST_F(DragMatchSampleTest, AFlagDraggedHalfWayToItsCountryThenDroppedOnIt) {
    ASSERT_TRUE(UseSampleLand("Europe")) << GT_SAMPLE_DATA_DIR "data.arc";
    m_data.m_iGameMode = kModeMission;
    io::TouchManager::m_pInstance = &m_touch;
    DragMatch game("dm_eur_mission_1_02", 1);
    game.Enter();
    // The test waits up to 1200 frames to reach play, then runs 120 more frames before the first
    // touch.
    ASSERT_TRUE(RunUntil(game, [&] { return game.m_eState == Minigame::MG_PLAY; }, 1200));
    for (int i = 0; i < 120; ++i) {
        Frame(game);
    }
    gui::View* const flag = game.m_pView->GetSubview("src_icon1");
    gui::View* const country = game.m_pView->GetSubview("dst_icon1");
    EXPECT_EQ(Picture(game.m_pView->GetSubview("background")),
              "minigames/drag_match/maps/europe.oot");
    math::Vec2D const from = Centre(flag);
    math::Vec2D const to = Centre(country);
    constexpr int kSteps = 20;
    // Steps 0 to 10 of 20 are taken. Step 10 puts the stylus at from + (to - from) * 0.5, which is
    // half way.
    for (int step = 0; step <= kSteps / 2; ++step) {
        Stylus(game, true, from + (to - from) * (Fixed(step) / Fixed(kSteps)));
    }
    ASSERT_EQ(game.m_pDragged, flag);
    // The frame held mid-drag is rendered and compared with the golden image within the land-view
    // tolerance.
    capture::Image const frame =
        support::DrawFrame([&game] { game.Render(); }, 0.25f, 0.45f, 0.7f);
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "drag_match_drag", landview::kTolerance);

    // Steps 11 to 20 are taken. Step 20 is exactly the country's centre, which is where the target
    // is checked.
    for (int step = kSteps / 2 + 1; step <= kSteps; ++step) {
        Stylus(game, true, from + (to - from) * (Fixed(step) / Fixed(kSteps)));
    }
    EXPECT_EQ(game.m_pTarget, country);
    // Lifting the stylus drops the flag. This counts one right answer, snaps the flag onto the
    // country's position and disables it.
    Stylus(game, false);
    EXPECT_EQ(game.m_iRight, 1);
    EXPECT_EQ(game.m_iWrong, 0);
    EXPECT_EQ(flag->m_vPos.x, country->m_vPos.x);
    EXPECT_EQ(flag->m_vPos.y, country->m_vPos.y);
    EXPECT_TRUE(flag->IsDisabled());
    game.Exit();
}

}  // namespace
