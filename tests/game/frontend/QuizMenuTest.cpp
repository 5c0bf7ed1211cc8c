// The quiz menu on a scratch title with a small layout and a quiz file of three groups (three,
// five and two quizzes; twelve ranks): the pages going round, the last filled row, locked, open
// and complete quizzes, starting a quiz, the newest open quiz and its blink, the first visit's
// introduction, the lines of later visits with and without an expansion pack, the stored group,
// a quiz file without groups, B and Home with the learning log's game scope. A golden frame on
// the sample title.
#include "MenuFixture.h"
#include "ScratchMenuFixture.h"

#include "frontend/FEQuizMenu.h"
#include "gui/TextBox.h"
#include "base/Str.h"
#include "learning/Logger.h"
#include "progress/QuizSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Five rows under "items", each with its selection, name, lock and check mark; the rank; the
// arrows with their faces.
std::string Layout() {
    std::string layout = "<view name=\"quizmenu\" size=\"full\"><textbox name=\"rank\"/>"
                         "<view name=\"items\">";
    for (int row = 0; row < 5; ++row) {
        std::string const n = std::to_string(row);
        layout += "<view name=\"row" + n + "\" tag=\"" + n +
                  "\"><view name=\"Selection\"/><textbox name=\"Text\"/>"
                  "<view name=\"Lock\"/><view name=\"Check\"/></view>";
    }
    layout += "</view>";
    for (std::string const side : {"Left", "Right"}) {
        layout += "<view name=\"" + side + "Arrow\"><view name=\"" + side +
                  "ArrowNormal\"/><view name=\"" + side + "ArrowSelected\"/></view>";
    }
    return layout + "</view>";
}

// Groups of the given sizes; quiz "<letter><number>" of group letter A, B, ... with the voice ids
// "VO_<quiz>" and "INFO_<quiz>".
std::string QuizFile(std::vector<int> const& groups) {
    std::string file = "<quizzes><quiz_group>";
    for (std::size_t g = 0; g < groups.size(); ++g) {
        file += "<group name=\"G" + std::to_string(g + 1) + "\" award=\"W\">";
        for (int q = 1; q <= groups[g]; ++q) {
            std::string const name = static_cast<char>('A' + g) + std::to_string(q);
            file += "<quiz name=\"" + name + "\" name_vo=\"VO_" + name + "\" info_vo=\"INFO_" +
                    name + "\"/>";
        }
        file += "</group>";
    }
    return file + "</quiz_group></quizzes>";
}

class QuizMenuTest : public menu_test::ScratchMenuTest {
protected:
    void SetUp() override {
        ScratchMenuTest::SetUp();
        WriteLayout(FEQuizMenu::kLayout, Layout());
        std::string ranks = "<ranks>";
        for (int rank = 0; rank < 12; ++rank) {
            ranks += "<rank name=\"R" + std::to_string(rank) + "\"/>";
        }
        WriteLayout("xml/design/ranks.xml", ranks + "</ranks>");
        m_data.m_bHasSeenQuizMenu = true;
        m_pLogger = std::make_unique<CLogger>();
        Build({3, 5, 2});
    }
    void TearDown() override {
        m_pMenu.reset();
        m_pQuizzes.reset();
        QuizSystem::m_pInstance = nullptr;
        m_pLogger.reset();
        ScratchMenuTest::TearDown();
    }
    // The quiz system of a quiz file of these groups, and the menu over it.
    void Build(std::vector<int> const& groups) {
        m_pMenu.reset();
        m_pQuizzes.reset();
        WriteLayout("xml/design/quiz_structure.xml", QuizFile(groups));
        m_pQuizzes = std::make_unique<QuizSystem>();
        QuizSystem::m_pInstance = m_pQuizzes.get();
        m_pMenu = std::make_unique<FEQuizMenu>();
    }
    // The quizzes' states, a digit each, groups apart by '|': "210|00000|00".
    void SetStates(std::string const& states) {
        int group = 1;
        int index = 0;
        for (char const c : states) {
            if (c == '|') {
                ++group;
                index = 0;
                continue;
            }
            m_pQuizzes->GetQuiz(index++, group)->m_eState = c - '0';
        }
    }
    // Entered as the front end does, drawn once; what it said is heard.
    std::string Open() {
        FrontendState::s_eNextScreen = kScreenNone;
        support::ClearCaptured();
        Drive(*m_pMenu, {});
        return Heard();
    }
    void Press(unsigned const key) { ScratchMenuTest::Press(*m_pMenu, {key}); }
    gui::View* Row(unsigned const row) const {
        return m_pMenu->FindView("items")->GetChildByID(static_cast<int>(row));
    }
    gui::TextBox* Text(unsigned const row) const {
        return static_cast<gui::TextBox*>(Row(row)->GetSubview("Text"));
    }
    std::string Name(unsigned const row) const { return Text(row)->GetText(); }
    bool Visible(unsigned const row, char const* const part) const {
        return Row(row)->GetSubview(part)->m_bVisible;
    }
    // The rows whose selection shows, as digits.
    std::string Selected() const {
        std::string rows;
        for (unsigned row = 0; row < FEQuizMenu::kRows; ++row) {
            rows += Visible(row, "Selection") ? std::to_string(row) : "";
        }
        return rows;
    }

    std::unique_ptr<CLogger> m_pLogger;
    std::unique_ptr<QuizSystem> m_pQuizzes;
    std::unique_ptr<FEQuizMenu> m_pMenu;
};

// Left on the first page shows the last, Right on the last the first, by key or by touching an
// arrow: row 0 highlighted, the highlight sound and no voice line.
TEST_F(QuizMenuTest, PagesGoRoundAtBothEndsOnRowZeroWithoutAVoice) {
    struct Case {
        unsigned m_uiKey;  // 0: the arrow's touch
        char const* m_sTouch;
        unsigned m_uiFrom;
        unsigned m_uiTo;
        char const* m_sFirstName;
    };
    for (Case const c : {Case{io::kButtonLeft, nullptr, 1, 3, "C1"},
                         Case{io::kButtonRight, nullptr, 3, 1, "A1"},
                         Case{0, "QuizMenuLeftPressed", 1, 3, "C1"},
                         Case{0, "QuizMenuRightPressed", 3, 1, "A1"}}) {
        std::string const where = std::to_string(c.m_uiFrom) + "->" + std::to_string(c.m_uiTo);
        Open();
        m_pMenu->m_uiCurrentGroup = c.m_uiFrom;
        m_pMenu->m_uiCurrentItem = 1;
        support::ClearCaptured();
        if (c.m_uiKey != 0) {
            Press(c.m_uiKey);
        } else {
            Touch(*m_pMenu, c.m_sTouch, 0);
        }
        EXPECT_EQ(m_pMenu->m_uiCurrentGroup, c.m_uiTo) << where;
        EXPECT_EQ(m_pMenu->m_uiCurrentItem, 0u) << where;
        EXPECT_EQ(Selected(), "0") << where;
        EXPECT_EQ(Name(0), c.m_sFirstName) << where;
        EXPECT_EQ(Heard(), "PESK_FieldHighlight_6;") << where;
        bool const left = c.m_uiTo == 3;
        EXPECT_TRUE(m_pMenu->FindView(left ? "LeftArrowSelected" : "RightArrowSelected")->m_bVisible)
            << where;
        m_pMenu->HideView();
    }
    // The key's pressed arrow goes back to rest after an eighth of a second.
    Open();
    Press(io::kButtonRight);
    for (int frame = 0; frame < 10; ++frame) {
        Press(0);
    }
    EXPECT_FALSE(m_pMenu->FindView("RightArrowSelected")->m_bVisible);
    EXPECT_TRUE(m_pMenu->FindView("RightArrowNormal")->m_bVisible);
}

// On the last page's two quizzes Down says the next quiz's name and description and marks it
// clicked; on the last filled row only the button prompt plays and the highlight stays.
TEST_F(QuizMenuTest, DownOnTheLastFilledRowOnlyPromptsTheButton) {
    m_data.m_iNumButtonFE = 0;
    Open();
    Press(io::kButtonLeft);
    EXPECT_EQ(m_pMenu->m_uiNumItems, 2u);
    EXPECT_FALSE(Visible(2, "Text"));
    Heard();
    Press(io::kButtonDown);
    EXPECT_EQ(Heard(), "VO_C2;INFO_C2;PESK_FieldHighlight_6;FE_GEN_MMENU_PROMPT_003;");
    EXPECT_TRUE(m_pQuizzes->HasBeenClicked(1, 3));
    Press(io::kButtonDown);
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 1u);
    EXPECT_EQ(Selected(), "1");
    EXPECT_EQ(Heard(), "FE_GEN_MMENU_PROMPT_003;");
}

// An open quiz shows neither lock nor check and its highlighted name turns orange-red; a complete
// one shows its check; a locked one its lock, with a white name even when highlighted, and A on
// it plays the locked chime and line and stays.
TEST_F(QuizMenuTest, LockedOpenAndCompleteQuizzesAreShownAndALockedOneSaysSo) {
    SetStates("210|00000|00");
    Open();
    m_pMenu->m_uiCurrentItem = 1;
    m_pMenu->SelectItem(1, 1, false, false);
    EXPECT_TRUE(Visible(0, "Check"));
    EXPECT_FALSE(Visible(0, "Lock"));
    EXPECT_FALSE(Visible(1, "Check"));
    EXPECT_FALSE(Visible(1, "Lock"));
    EXPECT_EQ(Text(1)->m_color.g.Raw(), 0x3333);
    EXPECT_EQ(Text(0)->m_color.g.Raw(), 0x10000);

    Press(io::kButtonDown);
    EXPECT_TRUE(Visible(2, "Lock"));
    EXPECT_FALSE(Visible(2, "Check"));
    EXPECT_EQ(Text(2)->m_color.g.Raw(), 0x10000);
    EXPECT_EQ(Text(1)->m_color.g.Raw(), 0x10000);
    Heard();
    Press(io::kButtonA);
    EXPECT_EQ(Heard(), "FE_GEN_FEND_SFX_003;FE_GEN_QUIZ_MENU_001;");
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone);
    EXPECT_TRUE(m_pMenu->ViewActive());
}

// A (or touching the highlighted row again) on an open quiz stores the row and the page's group
// and asks for quiz mode; the menu hides, the game scope stays open for the quiz.
TEST_F(QuizMenuTest, AnOpenQuizIsStoredAndStarted) {
    for (bool const touch : {false, true}) {
        SetStates("222|11000|00");
        Open();
        m_pMenu->m_uiCurrentGroup = 2;
        m_pMenu->m_uiCurrentItem = 0;
        m_pMenu->SelectItem(0, 0, false, false);
        Press(io::kButtonDown);
        m_data.m_iQuizIndex = m_data.m_iQuizGroup = -1;
        Heard();
        if (touch) {
            Touch(*m_pMenu, "ItemDown", 1);
        } else {
            Press(io::kButtonA);
        }
        EXPECT_EQ(m_data.m_iQuizIndex, 1) << touch;
        EXPECT_EQ(m_data.m_iQuizGroup, 2) << touch;
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenStartQuiz) << touch;
        // The console's hiss and panel follow.
        EXPECT_EQ(Heard().rfind("PESK_MenuSelectSfx_6;", 0), 0u) << touch;
        EXPECT_FALSE(m_pMenu->m_pView->m_bVisible) << touch;
        EXPECT_TRUE(m_pLogger->m_bGameOpen) << touch;
    }
}

// The newest open quiz is the one before the first locked quiz in reading order, or the very last
// quiz when none is locked.
TEST_F(QuizMenuTest, TheNewestOpenQuizIsTheOneBeforeTheFirstLock) {
    struct Case {
        char const* m_sStates;
        unsigned m_uiRow;
        unsigned m_uiGroup;
    };
    for (Case const c : {Case{"100|00000|00", 0, 1}, Case{"221|00000|00", 2, 1},
                         Case{"222|00000|00", 2, 1}, Case{"222|21010|00", 1, 2},
                         Case{"222|22222|21", 1, 3}}) {
        SetStates(c.m_sStates);
        m_pMenu->FindLastUnlockedQuiz();
        EXPECT_EQ(m_pMenu->m_uiCurrentItem, c.m_uiRow) << c.m_sStates;
        EXPECT_EQ(m_pMenu->m_uiCurrentGroup, c.m_uiGroup) << c.m_sStates;
        EXPECT_EQ(m_pMenu->m_uiNewQuizGroup, c.m_uiGroup) << c.m_sStates;
        EXPECT_TRUE(m_pMenu->m_bBlinkNewQuiz) << c.m_sStates;
    }
}

// After a quiz that opened the next one, the next visit announces it, jumps to its page and row
// and blinks its name: hidden after 0.75 s, shown again 0.75 s later, and so on, until the page
// is turned, which stops the blink for good.
TEST_F(QuizMenuTest, ANewlyOpenedQuizIsAnnouncedAndItsNameBlinks) {
    SetStates("222|21000|00");
    m_pQuizzes->m_bNewQuizUnlocked = true;
    std::string const heard = Open();
    EXPECT_EQ(heard,
              "FE_GEN__QUIZM_INTRO_006;FE_GEN_QUIZ_RANK_001;QM_GEN_QUIZM_UNLOCK_001;"
              "QM_GEN_QUIZM_UNLOCK_002;FE_GEN__QUIZM_INTRO_007;");
    EXPECT_FALSE(m_pQuizzes->m_bNewQuizUnlocked);
    EXPECT_EQ(m_pMenu->m_uiCurrentGroup, 2u);
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 1u);
    EXPECT_EQ(Selected(), "1");
    EXPECT_EQ(Name(1), "B2");
    std::vector<int> flips;
    bool shown = Visible(1, "Text");
    EXPECT_TRUE(shown);
    for (int frame = 1; frame <= 140; ++frame) {
        Press(0);
        if (Visible(1, "Text") != shown) {
            shown = !shown;
            flips.push_back(frame);
        }
    }
    // 1/60 s a frame: the 46th frame is the first past 0.75 s.
    EXPECT_EQ(flips, (std::vector<int>{46, 92, 138}));
    Press(io::kButtonRight);
    Press(io::kButtonLeft);
    EXPECT_FALSE(m_pMenu->m_bBlinkNewQuiz);
    for (int frame = 0; frame < 100; ++frame) {
        Press(0);
        ASSERT_TRUE(Visible(0, "Text")) << frame;
    }
}

// The first visit: four lines queued while the page takes no key, then the arrows line, then the
// page opens on row 0 with its name blinking and the choosing line; the visit is saved as seen.
TEST_F(QuizMenuTest, TheFirstVisitIntroducesTheMenuBeforeItTakesInput) {
    m_data.m_bHasSeenQuizMenu = false;
    EXPECT_EQ(Open(),
              "FE_GEN__QUIZM_INTRO_001;FE_GEN__QUIZM_INTRO_002;FE_GEN__QUIZM_INTRO_003;"
              "FE_GEN__QUIZM_INTRO_004;");
    EXPECT_TRUE(m_data.m_bHasSeenQuizMenu);
    EXPECT_TRUE(m_pMenu->m_pView->m_bDisabled);
    EXPECT_EQ(Name(0), "A1");
    Press(io::kButtonDown);
    Touch(*m_pMenu, "ItemDown", 1);
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 0u);
    std::string heard;
    for (int frame = 0; frame < 120 && m_pMenu->m_bIntroRunning; ++frame) {
        Press(0);
        heard += Heard();
    }
    EXPECT_FALSE(m_pMenu->m_bIntroRunning);
    EXPECT_EQ(heard, "FE_GEN__QUIZM_INTRO_010;FE_GEN__QUIZM_INTRO_005;");
    EXPECT_TRUE(m_pMenu->ViewActive());
    EXPECT_TRUE(m_pMenu->m_bBlinkNewQuiz);
    EXPECT_EQ(m_pMenu->m_uiBlinkItem, 0u);
    Press(io::kButtonDown);
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 1u);
    EXPECT_EQ(Selected(), "1");
}

// A later visit speaks the rank (in three digits from 10 on) and then, by the quizzes' states:
// every quiz complete, the line for it and no blink; every quiz open, the effect and line for it;
// a quiz newly opened, its effect and line; each then the choosing line, which no expansion pack
// ever hears; otherwise the first choosing line.
TEST_F(QuizMenuTest, ALaterVisitSpeaksTheRankAndTheNewsOfTheQuizzes) {
    struct Case {
        char const* m_sName;
        char const* m_sStates;
        bool m_bAllOpen;
        bool m_bNewQuiz;
        bool m_bCompletedFirst;
        bool m_bPack;
        char const* m_sHeard;
        bool m_bBlink;
    };
    Case const cases[] = {
        {"all complete", "222|22222|22", false, false, false, false,
         "FE_GEN_QUIZ_RANK_012;FE_GEN__QUIZM_INTRO_008;", false},
        {"all open", "211|11111|11", false, false, false, false,
         "FE_GEN_QUIZ_RANK_001;QM_GEN_QUIZM_UNLOCK_003;QM_GEN_QUIZM_UNLOCK_004;"
         "FE_GEN__QUIZM_INTRO_007;",
         false},
        {"all open by the game data", "100|00000|00", true, false, false, false,
         "FE_GEN_QUIZ_RANK_001;QM_GEN_QUIZM_UNLOCK_003;QM_GEN_QUIZM_UNLOCK_004;"
         "FE_GEN__QUIZM_INTRO_007;",
         false},
        {"all open with a pack", "211|11111|11", false, false, false, true,
         "FE_GEN_QUIZ_RANK_010;QM_GEN_QUIZM_UNLOCK_003;QM_GEN_QUIZM_UNLOCK_004;", false},
        {"new quiz", "210|00000|00", false, true, false, false,
         "FE_GEN_QUIZ_RANK_001;QM_GEN_QUIZM_UNLOCK_001;QM_GEN_QUIZM_UNLOCK_002;"
         "FE_GEN__QUIZM_INTRO_007;",
         true},
        {"new quiz with a pack", "210|00000|00", false, true, false, true,
         "FE_GEN_QUIZ_RANK_010;QM_GEN_QUIZM_UNLOCK_001;QM_GEN_QUIZM_UNLOCK_002;", true},
        {"first quiz complete", "210|00000|00", false, false, true, false,
         "FE_GEN_QUIZ_RANK_001;FE_GEN__QUIZM_INTRO_007;", true},
        {"first quiz complete with a pack", "210|00000|00", false, false, true, true,
         "FE_GEN_QUIZ_RANK_010;", true},
        {"nothing new", "100|00000|00", false, false, false, false,
         "FE_GEN_QUIZ_RANK_001;FE_GEN__QUIZM_INTRO_005;", true},
    };
    for (Case const& c : cases) {
        if (c.m_bPack) {
            m_data.m_szPackDir = str::dup((m_title.Root() + "/pack1").c_str());
            m_data.m_iPackMdlActive = 1;
            m_data.m_uiRankIndex = 9;
        }
        m_data.m_bAllQuizzesOpen = c.m_bAllOpen;
        Build({3, 5, 2});
        SetStates(c.m_sStates);
        m_pQuizzes->m_bNewQuizUnlocked = c.m_bNewQuiz;
        m_pQuizzes->m_bHasCompletedFirstQuiz = c.m_bCompletedFirst;
        m_data.m_iQuizGroup = 2;
        EXPECT_EQ(Open(), std::string("FE_GEN__QUIZM_INTRO_006;") + c.m_sHeard) << c.m_sName;
        EXPECT_EQ(m_pMenu->m_bBlinkNewQuiz, c.m_bBlink) << c.m_sName;
        if (!c.m_bBlink) {
            EXPECT_EQ(m_pMenu->m_uiCurrentGroup, 2u) << c.m_sName << ": the stored group";
        }
        delete[] m_data.m_szPackDir;
        m_data.m_szPackDir = nullptr;
        m_data.m_iPackMdlActive = -1;
    }
}

// The game data's group 0 opens the last page, one past the groups the first; others their own.
TEST_F(QuizMenuTest, TheStoredGroupChoosesThePage) {
    SetStates("222|22222|22");
    struct Case {
        int m_iStored;
        unsigned m_uiPage;
    };
    for (Case const c : {Case{0, 3}, Case{4, 1}, Case{2, 2}, Case{3, 3}}) {
        m_data.m_iQuizGroup = c.m_iStored;
        Open();
        EXPECT_EQ(m_pMenu->m_uiCurrentGroup, c.m_uiPage) << c.m_iStored;
        m_pMenu->HideView();
    }
}

// A quiz file without groups: an empty page on which nothing can be chosen, first visit or not;
// B and Home still leave.
TEST_F(QuizMenuTest, AQuizFileWithoutGroupsShowsAnEmptyPage) {
    Build({});
    for (bool const firstVisit : {true, false}) {
        m_data.m_bHasSeenQuizMenu = !firstVisit;
        Open();
        for (int frame = 0; frame < 150; ++frame) {
            Press(0);
        }
        for (unsigned const key : {io::kButtonDown, io::kButtonUp, io::kButtonLeft,
                                   io::kButtonRight, io::kButtonDown, io::kButtonA}) {
            Press(key);
            for (unsigned row = 0; row < FEQuizMenu::kRows; ++row) {
                EXPECT_FALSE(Visible(row, "Text")) << firstVisit << " row " << row;
            }
        }
        Touch(*m_pMenu, "ItemDown", 0);
        EXPECT_EQ(m_pMenu->m_uiNumItems, 0u) << firstVisit;
        EXPECT_EQ(m_pMenu->m_uiCurrentItem, 0u) << firstVisit;
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone) << firstVisit;
        Press(firstVisit ? io::kButtonB : io::kButtonHome);
        EXPECT_EQ(FrontendState::s_eNextScreen, firstVisit ? kScreenGameMenu : kScreenQuit)
            << firstVisit;
    }
}

// B goes back to the game menu on row 0 of page 1, Home to the quit question keeping the row and
// page; both hide the menu and close the learning log's game scope that entering opened.
TEST_F(QuizMenuTest, BGoesBackAndHomeAsksToQuitBothClosingTheGameScope) {
    struct Case {
        unsigned m_uiKey;
        FrontendScreen m_eScreen;
        char const* m_sSound;
        unsigned m_uiRow;
        unsigned m_uiGroup;
    };
    SetStates("222|22222|22");
    for (Case const c : {Case{io::kButtonB, kScreenGameMenu, "FE_GEN_FEND_SFX_004;", 0, 1},
                         Case{io::kButtonHome, kScreenQuit, "PESK_HomeSfx_6;", 1, 2}}) {
        m_data.m_iQuizGroup = 2;
        Open();
        EXPECT_TRUE(m_pLogger->m_bGameOpen);
        Press(io::kButtonDown);
        Heard();
        Press(c.m_uiKey);
        EXPECT_EQ(FrontendState::s_eNextScreen, c.m_eScreen);
        EXPECT_EQ(Heard().rfind(c.m_sSound, 0), 0u);
        EXPECT_FALSE(m_pLogger->m_bGameOpen);
        EXPECT_FALSE(m_pMenu->m_pView->m_bVisible);
        EXPECT_EQ(m_pMenu->m_uiCurrentItem, c.m_uiRow);
        EXPECT_EQ(m_pMenu->m_uiCurrentGroup, c.m_uiGroup);
    }
}

// The sample title's menu: the first quiz complete, the second open and highlighted, the rest
// locked.
class QuizMenuFrameTest : public menu_test::OneMenuTest<FEQuizMenu> {
protected:
    void SetUp() override {
        menu_test::MenuTest::SetUp();
        m_data.m_bHasSeenQuizMenu = true;
        m_pQuizzes = std::make_unique<QuizSystem>();
        QuizSystem::m_pInstance = m_pQuizzes.get();
        m_pMenu = std::make_unique<FEQuizMenu>();
    }
    void TearDown() override {
        m_pMenu.reset();
        m_pQuizzes.reset();
        QuizSystem::m_pInstance = nullptr;
        OneMenuTest::TearDown();
    }
    std::unique_ptr<QuizSystem> m_pQuizzes;
};

TEST_F(QuizMenuFrameTest, GoldenFrame) {
    m_pQuizzes->GetQuiz(0, 1)->m_eState = QuizSystem::kComplete;
    m_pQuizzes->GetQuiz(1, 1)->m_eState = QuizSystem::kOpen;
    m_pQuizzes->m_bHasCompletedFirstQuiz = true;
    Open();
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 1u);
    capture::Image const frame =
        support::DrawFrame([this] { m_pMenu->Render2D(); }, 0.55f, 0.7f, 0.85f);
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "quizmenu", 2);
}

// A page turned by the d-pad is drawn whole in its first frame: the names laid out with the
// locks and check marks of the same page (the second page is all locked, the first has its
// first quiz open), the frame the same as the next one's.
TEST_F(QuizMenuFrameTest, EachFrameOfAPageTurnShowsOnePage) {
    m_pQuizzes->GetQuiz(0, 1)->m_eState = QuizSystem::kOpen;
    Open();
    for (unsigned const key : {io::kButtonRight, io::kButtonLeft}) {
        std::string const where = key == io::kButtonRight ? "right" : "left";
        io::Input::s_uiQueryPressed = key;
        m_pMenu->Update(menu_test::kFrame);
        io::Input::s_uiQueryPressed = 0;
        capture::Image const turned = support::DrawFrame([this] { m_pMenu->Render2D(); });
        m_pMenu->Update(menu_test::kFrame);
        capture::Image const next = support::DrawFrame([this] { m_pMenu->Render2D(); });
        EXPECT_EQ(m_pMenu->m_uiCurrentGroup, key == io::kButtonRight ? 2u : 1u) << where;
        EXPECT_TRUE(turned.rgba == next.rgba) << where << ": the turn's frame mixes two pages";
    }
}

}  // namespace
