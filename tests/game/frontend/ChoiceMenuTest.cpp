// The further choice menus on small layouts of a scratch title: each menu's rows, the lines they
// say, the game data they write and the screens they ask for; the d-pad at the ends of the rows;
// B, the console's B and Home; what each menu adds of its own; and a missing layout.
#include "ScratchMenuFixture.h"

#include "frontend/FEBalloonDerby.h"
#include "frontend/FEGameSub.h"
#include "frontend/FEMiniGames.h"
#include "frontend/FENewGame.h"
#include "frontend/FETraining.h"
#include "gui/TextBox.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Make = std::function<std::unique_ptr<FEChoiceMenu>()>;

struct tMenuKind {
    char const* m_sLayout;
    std::vector<char const*> m_rowTexts;
    Make m_make;
};

tMenuKind const kMiniGames = {
    FEMiniGames::kLayout,
    {"Drag and match", "Scratch and match", "Beat the clock", "Supply delivery"},
    [] { return std::make_unique<FEMiniGames>(); }};

tMenuKind const kBalloonDerby = {
    FEBalloonDerby::kLayout,
    {"North America", "South America", "Africa", "Asia", "Antarctica", "Australia", "Europe"},
    [] { return std::make_unique<FEBalloonDerby>(); }};

tMenuKind const kTraining = {FETraining::kLayout, {"Minigames", "Balloon derby"}, [] {
                                 return std::make_unique<FETraining>();
                             }};

tMenuKind const kGameSub = {FEGameSub::kLayout, {"Continue", "New adventure"}, [] {
                                return std::make_unique<FEGameSub>();
                            }};

tMenuKind const kNewGame = {
    FENewGame::kLayout, {"Yes", "No"}, [] { return std::make_unique<FENewGame>(); }};

class ChoiceMenuTest : public menu_test::ScratchMenuTest {
protected:
    void SetUp() override {
        ScratchMenuTest::SetUp();
        // The training menu's introduction is heard where a test asks for it.
        m_data.m_bHasSeenTrainingMenu = true;
        // An adventure to continue.
        m_data.m_bFirstTimeMissionGlobeView = false;
        m_data.m_bHasPlayedCompassRose = true;
        ASSERT_TRUE(m_data.Save());
        support::ClearCaptured();
    }
    // The menu's layout: its rows as text boxes tagged 0 to n - 1 under "items", each touch
    // calling ItemDown with its row, and the highlight bar.
    void WriteMenu(tMenuKind const& kind) {
        std::string text = "<view name=\"menu\" size=\"full\"><view name=\"items\">";
        for (unsigned row = 0; row < kind.m_rowTexts.size(); ++row) {
            std::string const tag = std::to_string(row);
            text += "<textbox name=\"row" + tag + "\" tag=\"" + tag + "\" text=\"" +
                    kind.m_rowTexts[row] + "\" size=\"120,20\"><event type=\"OnDown\" " +
                    "do=\"call ItemDown(" + tag + ")\"/></textbox>";
        }
        text += "</view><view name=\"SelectedItem\" size=\"10,10\"/></view>";
        WriteLayout(kind.m_sLayout, text);
    }
    // The menu of that kind on its layout, entered and drawn once.
    std::unique_ptr<FEChoiceMenu> Open(tMenuKind const& kind) {
        WriteMenu(kind);
        std::unique_ptr<FEChoiceMenu> menu = kind.m_make();
        Drive(*menu, {});
        support::ClearCaptured();
        return menu;
    }
    // The highlight on row: the row tinted, the bar beside it.
    static void ExpectHighlight(FEChoiceMenu const& menu, unsigned const highlighted) {
        EXPECT_EQ(menu.m_uiCurrentItem, highlighted);
        gui::View* const items = menu.FindView("items");
        for (unsigned row = 0; row < menu.m_uiNumItems; ++row) {
            gui::View const* const view = items->GetChildByID(static_cast<int>(row));
            EXPECT_EQ(view->m_color.g == math::Fixed(1), row != highlighted) << row;
        }
        EXPECT_EQ(menu.FindView("SelectedItem")->m_vPos.y,
                  items->GetChildByID(static_cast<int>(highlighted))->m_vPos.y + math::Fixed(2));
    }
    // The lines of the menus said among the sounds heard.
    static int Lines(std::string const& heard) {
        int count = 0;
        for (std::size_t at = heard.find("FE_GEN_"); at != std::string::npos;
             at = heard.find("FE_GEN_", at + 1)) {
            ++count;
        }
        return count;
    }
};

// Touching a row highlights it and says its line; touching it again chooses it: the game data
// written, the screen asked for, the menu gone, and for a game the hangar's vehicle coming.
TEST_F(ChoiceMenuTest, EachRowSaysItsLineWritesItsDataAndAsksForItsScreen) {
    struct Case {
        tMenuKind const* m_pKind;
        unsigned m_uiRow;
        char const* m_sVoice;
        FrontendScreen m_eScreen;
        int m_iTraining;  // -1: left as it was
        int m_iDerby;     // -1: left as it was
        bool m_bGame;
    };
    Case const cases[] = {
        {&kMiniGames, 0, "FE_GEN_TRAIN_MGMENU_001", kScreenStartTraining, 0, -1, true},
        {&kMiniGames, 1, "FE_GEN_TRAIN_MGMENU_002", kScreenStartTraining, 1, -1, true},
        {&kMiniGames, 2, "FE_GEN_TRAIN_MGMENU_003", kScreenStartTraining, 2, -1, true},
        {&kMiniGames, 3, "FE_GEN_TRAIN_MGMENU_004", kScreenStartTraining, 3, -1, true},
        {&kBalloonDerby, 0, "FE_GEN_TRAIN_BDMENU_001", kScreenStartDerby, -1, 0, true},
        {&kBalloonDerby, 4, "FE_GEN_TRAIN_BDMENU_005", kScreenStartDerby, -1, 4, true},
        // "Australia" (the US locale: the fixture's default) and "Europe" say their own lines.
        {&kBalloonDerby, 5, "FE_GEN_TRAIN_BDMENU_006", kScreenStartDerby, -1, 5, true},
        {&kBalloonDerby, 6, "FE_GEN_TRAIN_BDMENU_008", kScreenStartDerby, -1, 6, true},
        {&kTraining, 0, "FE_GEN_TRAIN_MENU_001", kScreenTrainingMiniGames, -1, -1, false},
        {&kTraining, 1, "FE_GEN_TRAIN_MENU_002", kScreenTrainingDerby, -1, -1, false},
        {&kGameSub, 0, "FE_GEN_MISSN_MENU_001", kScreenStartMission, -1, -1, true},
        {&kGameSub, 1, "FE_GEN_MISSN_MENU_002", kScreenNewGame, -1, -1, false},
        {&kNewGame, 0, "FE_GEN_GLOBAL_YES_001", kScreenStartMission, -1, -1, true},
        {&kNewGame, 1, "FE_GEN_GLOBAL_NO_001", kScreenGameSub, -1, -1, false},
    };
    for (Case const& c : cases) {
        std::string const what =
            std::string(c.m_pKind->m_sLayout) + " row " + std::to_string(c.m_uiRow);
        FEConsole::ShowPlane(false);
        FrontendState::s_eNextScreen = kScreenNone;
        m_data.m_iTrainingType = m_data.m_iDerbyZone = -1;
        std::unique_ptr<FEChoiceMenu> const menu = Open(*c.m_pKind);
        if (menu->m_uiCurrentItem == c.m_uiRow) {
            Touch(*menu, "ItemDown", c.m_uiRow == 0 ? 1 : 0);
            Heard();
        }
        Touch(*menu, "ItemDown", static_cast<int>(c.m_uiRow));
        std::string const heard = Heard();
        EXPECT_NE(heard.find(std::string(c.m_sVoice) + ";"), std::string::npos) << what << heard;
        EXPECT_EQ(Lines(heard), 1) << what << heard;
        ExpectHighlight(*menu, c.m_uiRow);
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone) << what;

        Touch(*menu, "ItemDown", static_cast<int>(c.m_uiRow));
        EXPECT_NE(Heard().find("PESK_MenuSelectSfx_6;"), std::string::npos) << what;
        EXPECT_EQ(FrontendState::s_eNextScreen, c.m_eScreen) << what;
        EXPECT_EQ(m_data.m_iTrainingType, c.m_iTraining) << what;
        EXPECT_EQ(m_data.m_iDerbyZone, c.m_iDerby) << what;
        EXPECT_EQ(FEConsole::s_bShowPlane, c.m_bGame) << what;
        EXPECT_FALSE(menu->m_pView->m_bVisible) << what;
        // Yes to a new adventure only hides the question.
        EXPECT_EQ(menu->m_pView->m_bDisabled, c.m_pKind != &kNewGame || c.m_uiRow != 0) << what;
    }
}

// At either end of the rows the d-pad keeps the highlight, wraps it round, or says the row again,
// by menu; a move within the rows says the new row with the highlight sound. Every press plays the
// button prompt.
TEST_F(ChoiceMenuTest, TheDpadAtTheEndsOfTheRows) {
    struct Case {
        tMenuKind const* m_pKind;
        unsigned m_uiFrom;
        unsigned m_uiKey;
        unsigned m_uiTo;
        char const* m_sVoice;  // null: nothing said
        bool m_bHighlightSound;
        bool m_bDoubleClickPrompt = false;
    };
    Case const cases[] = {
        {&kMiniGames, 1, io::kButtonDown, 2, "FE_GEN_TRAIN_MGMENU_003", true},
        {&kMiniGames, 3, io::kButtonDown, 3, "FE_GEN_TRAIN_MGMENU_004", false},
        {&kMiniGames, 0, io::kButtonUp, 0, "FE_GEN_TRAIN_MGMENU_001", false},
        {&kBalloonDerby, 0, io::kButtonUp, 6, "FE_GEN_TRAIN_BDMENU_008", false},
        {&kBalloonDerby, 6, io::kButtonDown, 0, "FE_GEN_TRAIN_BDMENU_001", false},
        {&kBalloonDerby, 2, io::kButtonDown, 3, "FE_GEN_TRAIN_BDMENU_004", true},
        {&kTraining, 1, io::kButtonDown, 0, "FE_GEN_TRAIN_MENU_001", false},
        {&kTraining, 0, io::kButtonUp, 1, "FE_GEN_TRAIN_MENU_002", false},
        {&kGameSub, 0, io::kButtonUp, 0, nullptr, false},
        {&kGameSub, 1, io::kButtonDown, 1, nullptr, false},
        {&kGameSub, 0, io::kButtonDown, 1, "FE_GEN_MISSN_MENU_002", true},
        {&kNewGame, 0, io::kButtonUp, 0, nullptr, false},
        {&kNewGame, 1, io::kButtonDown, 1, nullptr, false},
        {&kNewGame, 1, io::kButtonUp, 0, "FE_GEN_GLOBAL_YES_001", true, true},
    };
    for (Case const& c : cases) {
        std::string const what = std::string(c.m_pKind->m_sLayout) + " from " +
                                 std::to_string(c.m_uiFrom) + " key " + std::to_string(c.m_uiKey);
        std::unique_ptr<FEChoiceMenu> const menu = Open(*c.m_pKind);
        if (menu->m_uiCurrentItem != c.m_uiFrom) {
            Touch(*menu, "ItemDown", static_cast<int>(c.m_uiFrom));
        }
        Heard();
        m_data.m_iNumButtonFE = m_data.m_iNumClickFE = 0;
        Press(*menu, {c.m_uiKey});
        std::string const heard = Heard();
        ExpectHighlight(*menu, c.m_uiTo);
        EXPECT_EQ(Lines(heard) >= 1 && heard.find(std::string(c.m_sVoice ? c.m_sVoice : "-") +
                                                  ";") != std::string::npos,
                  c.m_sVoice != nullptr)
            << what << heard;
        EXPECT_EQ(heard.find("PESK_FieldHighlight_6;") != std::string::npos, c.m_bHighlightSound)
            << what << heard;
        EXPECT_EQ(m_data.m_iNumButtonFE, 1) << what;
        EXPECT_EQ(m_data.m_iNumClickFE, c.m_bDoubleClickPrompt ? 1 : 0) << what;
    }
}

// B (and the console's B) goes back with the back sound, Home asks the quit question, Exit goes
// back silently; each time the menu is gone and the console pauses.
TEST_F(ChoiceMenuTest, BackAndHome) {
    struct Case {
        tMenuKind const* m_pKind;
        FrontendScreen m_eBack;
    };
    Case const cases[] = {
        {&kMiniGames, kScreenTraining}, {&kBalloonDerby, kScreenTraining},
        {&kTraining, kScreenGameMenu},  {&kGameSub, kScreenGameMenu},
        {&kNewGame, kScreenGameSub},
    };
    enum How { kKeyB, kConsoleB, kHome, kExit };
    for (Case const& c : cases) {
        for (How const how : {kKeyB, kConsoleB, kHome, kExit}) {
            std::string const what = std::string(c.m_pKind->m_sLayout) + " " + std::to_string(how);
            FrontendState::s_eNextScreen = kScreenNone;
            std::unique_ptr<FEChoiceMenu> const menu = Open(*c.m_pKind);
            if (how == kConsoleB) {
                FEConsole::s_bBPressed = true;
                Press(*menu, {0});
            } else if (how == kExit) {
                menu->Exit();
            } else {
                Press(*menu, {how == kHome ? io::kButtonHome : io::kButtonB});
            }
            std::string const heard = Heard();
            EXPECT_EQ(FrontendState::s_eNextScreen, how == kHome ? kScreenQuit : c.m_eBack) << what;
            EXPECT_EQ(heard.find("FE_GEN_FEND_SFX_004;") != std::string::npos,
                      how == kKeyB || how == kConsoleB)
                << what << heard;
            EXPECT_EQ(heard.find("PESK_HomeSfx_6;") != std::string::npos, how == kHome)
                << what << heard;
            EXPECT_FALSE(menu->m_pView->m_bVisible) << what;
            EXPECT_TRUE(menu->m_pView->m_bDisabled) << what;
            EXPECT_TRUE(FEConsole::s_bShowStatic) << what;
            FEConsole::ShowStatic(false);
        }
    }
}

// Without its layout a menu says so and does nothing, whatever is pressed or touched.
TEST_F(ChoiceMenuTest, WithoutItsLayoutAMenuDoesNothing) {
    for (tMenuKind const* const kind :
         {&kMiniGames, &kBalloonDerby, &kTraining, &kGameSub, &kNewGame}) {
        support::ClearCaptured();
        std::unique_ptr<FEChoiceMenu> const menu = kind->m_make();
        EXPECT_EQ(menu->m_pView, nullptr) << kind->m_sLayout;
        EXPECT_NE(support::Captured().find(std::string(kind->m_sLayout) + " could not be loaded"),
                  std::string::npos)
            << kind->m_sLayout;
        Drive(*menu, {io::kButtonDown, io::kButtonUp, io::kButtonA, io::kButtonB, io::kButtonHome,
                      0x80, 0x100});
        for (int row = 0; row < 3; ++row) {
            Touch(*menu, "ItemDown", row);
            Touch(*menu, "ItemDown", row);
        }
        menu->Exit();
        menu->Render2D();
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone) << kind->m_sLayout;
    }
}

// With cheats on, 0x80 and 0x100 lower and raise the level within 0 to 2; with cheats off, or
// with another key in the same frame, they do nothing.
TEST_F(ChoiceMenuTest, TheMinigameCheatsStepTheLevel) {
    struct Case {
        bool m_bCheats;
        int m_iFrom;
        unsigned m_uiKey;
        int m_iTo;
    };
    Case const cases[] = {
        {true, 1, 0x80, 0},
        {true, 0, 0x80, 0},
        {true, 1, 0x100, 2},
        {true, 2, 0x100, 2},
        {false, 1, 0x80, 1},
        {false, 1, 0x100, 1},
        {true, 1, 0x80 | io::kButtonDown, 1},
    };
    for (Case const& c : cases) {
        std::unique_ptr<FEChoiceMenu> const menu = Open(kMiniGames);
        m_data.m_bCheatsEnabled = c.m_bCheats;
        m_data.m_iCurrLevel = c.m_iFrom;
        Press(*menu, {c.m_uiKey});
        EXPECT_EQ(m_data.m_iCurrLevel, c.m_iTo)
            << c.m_bCheats << " " << c.m_iFrom << " " << c.m_uiKey;
    }
}

// Outside the US locales the Australian row reads "Oceanic" and says its row's line; a row that
// reads "Australia" there says the UK line.
TEST_F(ChoiceMenuTest, TheDerbyRegionsUnderTheUkLocale) {
    m_data.m_bLocaleUSorCA = false;
    std::unique_ptr<FEChoiceMenu> const menu = Open(kBalloonDerby);
    auto const text = [&menu](unsigned const row) {
        gui::View* const view = menu->FindView("items")->GetChildByID(static_cast<int>(row));
        return std::string(static_cast<gui::TextBox*>(view)->GetText());
    };
    EXPECT_EQ(text(FEBalloonDerby::kOceanicRow), "Oceanic");
    EXPECT_EQ(text(4), "Antarctica");
    Touch(*menu, "ItemDown", 5);
    EXPECT_NE(Heard().find("FE_GEN_TRAIN_BDMENU_006;"), std::string::npos);
    static_cast<gui::TextBox*>(menu->FindView("items")->GetChildByID(2))->SetText("Australia");
    Touch(*menu, "ItemDown", 2);
    std::string const heard = Heard();
    EXPECT_NE(heard.find("FE_GEN_TRAIN_BDMENU_007;"), std::string::npos) << heard;
    EXPECT_EQ(heard.find("FE_GEN_TRAIN_BDMENU_003;"), std::string::npos) << heard;
}

// The first visit: three queued lines, the flag saved, and no input (keys or the console's A)
// until the last line is over; a later visit: one line and input at once.
TEST_F(ChoiceMenuTest, TheTrainingMenusIntroduction) {
    m_data.m_bHasSeenTrainingMenu = false;
    m_data.ClearSaveData();
    WriteMenu(kTraining);
    FETraining menu;
    menu.Enable();
    menu.ShowView();
    menu.Enter();
    EXPECT_TRUE(m_data.m_bHasSeenTrainingMenu);
    EXPECT_TRUE(m_data.SaveExists());
    EXPECT_TRUE(menu.m_bIntroRunning);
    menu.Render2D();
    Press(menu, {io::kButtonA, io::kButtonB, io::kButtonHome});
    FEConsole::s_bAPressed = true;
    int frames = 0;
    for (; frames < 600 && !menu.ViewActive(); ++frames) {
        EXPECT_TRUE(m_data.IsVoicePlaying() || frames == 0);
        Press(menu, {0});
    }
    ASSERT_TRUE(menu.ViewActive());
    EXPECT_FALSE(m_data.IsVoicePlaying());
    EXPECT_FALSE(menu.m_bIntroRunning);
    EXPECT_EQ(Heard(), "FE_GEN_TRAIN_INTRO_001;FE_GEN_TRAIN_INTRO_002;FE_GEN_TRAIN_INTRO_003;");
    Press(menu, {0});
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone);

    FETraining later;
    Drive(later, {});
    EXPECT_TRUE(later.ViewActive());
    EXPECT_EQ(Heard(), "FE_GEN_TRAIN_INTRO_004;");
    Press(later, {io::kButtonDown, io::kButtonA});
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenTrainingDerby);
}

// Row 0 is offered only with an adventure to continue: a pack active or the first mission's
// globe seen, not the guest, and a save.
TEST_F(ChoiceMenuTest, TheAdventureMenuOffersToContinueOnlyWithAnAdventure) {
    struct Case {
        bool m_bPack;
        bool m_bFirstGlobe;
        bool m_bGuest;
        bool m_bSave;
        bool m_bContinue;
    };
    Case const cases[] = {
        {false, false, false, true, true},   {true, true, false, true, true},
        {false, true, false, true, false},   {false, false, true, true, false},
        {false, false, false, false, false},
    };
    char packDir[] = "packs/alps";
    for (Case const& c : cases) {
        std::string const what = std::to_string(c.m_bPack) + std::to_string(c.m_bFirstGlobe) +
                                 std::to_string(c.m_bGuest) + std::to_string(c.m_bSave);
        m_data.m_szPackDir = c.m_bPack ? packDir : nullptr;
        m_data.m_bFirstTimeMissionGlobeView = c.m_bFirstGlobe;
        m_data.m_bGuest = c.m_bGuest;
        if (!c.m_bSave) {
            m_data.ClearSaveData();
        }
        std::unique_ptr<FEChoiceMenu> const menu = Open(kGameSub);
        m_data.m_szPackDir = nullptr;
        EXPECT_EQ(static_cast<FEGameSub&>(*menu).m_bCanContinue, c.m_bContinue) << what;
        EXPECT_EQ(menu->FindView("row0")->m_bDisabled, !c.m_bContinue) << what;
        ExpectHighlight(*menu, c.m_bContinue ? 0 : 1);
    }
}

// Without an adventure the highlight stays on the new adventure: down does nothing, up is left to
// A, B and Home, a touch on row 0 is ignored, and A starts the mission at once, over the console
// when the compass-rose story is still to come.
TEST_F(ChoiceMenuTest, WithoutAnAdventureANewOneStartsAtOnce) {
    for (bool const compassRose : {true, false}) {
        // (Counting the A button's use saved the game data.)
        m_data.ClearSaveData();
        m_data.m_bHasPlayedCompassRose = compassRose;
        FEConsole::ShowPlane(false);
        FrontendState::s_eNextScreen = kScreenNone;
        std::unique_ptr<FEChoiceMenu> const menu = Open(kGameSub);
        m_data.m_iNumButtonFE = 0;
        Press(*menu, {io::kButtonDown, io::kButtonUp, io::kButtonDown | io::kButtonHome});
        Touch(*menu, "ItemDown", 0);
        EXPECT_EQ(Heard(), "") << compassRose;
        EXPECT_EQ(m_data.m_iNumButtonFE, 0) << compassRose;
        ExpectHighlight(*menu, 1);
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone) << compassRose;

        Press(*menu, {io::kButtonUp | io::kButtonA});
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenStartMission) << compassRose;
        EXPECT_TRUE(FEConsole::s_bShowPlane) << compassRose;
        EXPECT_EQ(FEConsole::s_bMonitorClose, compassRose) << compassRose;
        EXPECT_FALSE(menu->m_pView->m_bVisible) << compassRose;
        FEConsole::s_bMonitorClose = false;
    }
    m_data.ClearSaveData();
    std::unique_ptr<FEChoiceMenu> const menu = Open(kGameSub);
    Press(*menu, {io::kButtonUp | io::kButtonHome});
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenQuit);
}

// The question opens on no: A at once goes back to the adventure menu.
TEST_F(ChoiceMenuTest, TheNewAdventureQuestionOpensOnNo) {
    std::unique_ptr<FEChoiceMenu> const menu = Open(kNewGame);
    ExpectHighlight(*menu, 1);
    Press(*menu, {io::kButtonA});
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenGameSub);
    EXPECT_FALSE(FEConsole::s_bShowPlane);
}

}  // namespace
