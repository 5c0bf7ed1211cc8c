// The menus against broken layouts, on a scratch title: without its layout a menu says so once
// and does nothing, whatever is pressed or touched; a layout lacking views is reported view by
// view and the menu still works without them; a row index past the menu's rows is not chosen.
#include "ScratchMenuFixture.h"

#include "frontend/FEGameMenu.h"
#include "frontend/FEMenu.h"
#include "frontend/FEQuitMenu.h"
#include "frontend/FEStandInMenu.h"
#include "frontend/FrontendState.h"
#include "gui/Event.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "services/EngineServices.h"
#include "shell/GameData.h"
#include "xml/Document.h"

#include <functional>
#include <memory>
#include <string>

namespace {

using MenuFaultTest = menu_test::ScratchMenuTest;

TEST_F(MenuFaultTest, WithoutItsLayoutAMenuSaysSoAndDoesNothing) {
    using Make = std::function<std::unique_ptr<FEScreen>()>;
    struct Case {
        char const* m_sLayout;
        Make m_make;
    };
    Case const cases[] = {
        {FEMenu::kLayout, [] { return std::make_unique<FEMenu>(); }},
        {FEGameMenu::kLayout, [] { return std::make_unique<FEGameMenu>(); }},
        {FEQuitMenu::kLayout, [] { return std::make_unique<FEQuitMenu>(); }},
        {FEStandInMenu::kLayout,
         [] { return std::make_unique<FEStandInMenu>(*FEStandInMenu::FindKind(kScreenQuizMenu)); }},
    };
    for (Case const& c : cases) {
        support::ClearCaptured();
        std::unique_ptr<FEScreen> menu = c.m_make();
        EXPECT_EQ(menu->m_pView, nullptr) << c.m_sLayout;
        EXPECT_NE(support::Captured().find(std::string(c.m_sLayout) + " could not be loaded"),
                  std::string::npos)
            << c.m_sLayout;
        Drive(*menu, {io::kButtonDown, io::kButtonUp, io::kButtonLeft, io::kButtonA,
                      io::kButtonRight, io::kButtonB, io::kButtonHome});
        for (char const* const call :
             {"ItemDown", "BackToMain", "YesPressed", "NoPressed", "Choose", "ResetButtons"}) {
            Touch(*menu, call, 0);
            Touch(*menu, call, 0);
        }
        menu->Render2D();
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone) << c.m_sLayout;
    }
}

// A main menu layout with three of its four rows and none of its other views: each gap is
// reported, and the menu still moves through its four rows and leads to the last row's screen.
TEST_F(MenuFaultTest, MissingViewsAreReportedAndTheMenuWorksWithoutThem) {
    WriteLayout(
        FEMenu::kLayout,
        "<view name=\"mainmenu\" size=\"full\"><view name=\"items\">"
        "<view name=\"a\" tag=\"0\"/><view name=\"b\" tag=\"1\"/><view name=\"c\" tag=\"2\"/>"
        "</view></view>");
    WriteLayout(FEQuitMenu::kLayout,
                "<view name=\"quitmenu\" size=\"full\"><view name=\"Yes\"/></view>");
    FEMenu menu;
    FEQuitMenu quit;
    std::string const report = support::Captured();
    for (std::string const gap :
         {"mainmenu.xml has no view \"MonitorBG\"", "mainmenu.xml has no view \"SelectedItem\"",
          "mainmenu.xml has no view \"Editor\"", "mainmenu.xml has no row 3",
          "quitmenu.xml has no view \"No\""}) {
        EXPECT_NE(report.find(gap), std::string::npos) << gap;
    }
    EXPECT_EQ(report.find("has no view \"items\""), std::string::npos);
    Drive(menu, {io::kButtonDown, io::kButtonDown, io::kButtonDown, io::kButtonDown});
    EXPECT_EQ(menu.m_uiCurrentItem, 3u);
    Drive(menu, {io::kButtonA});
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenExpansions);

    quit.SetNextScreen(kScreenOptions);
    Drive(quit, {io::kButtonLeft, io::kButtonRight, io::kButtonA, 0});
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenOptions);
}

// A touch that names the row one past the last (or any row the menu lacks) neither highlights
// nor chooses anything, however often it comes.
TEST_F(MenuFaultTest, ARowPastTheLastIsNotChosen) {
    std::string const rows = "<view name=\"items\"><view name=\"a\" tag=\"0\"/></view>";
    WriteLayout(FEMenu::kLayout, "<view name=\"mainmenu\" size=\"full\">" + rows + "</view>");
    WriteLayout(FEGameMenu::kLayout, "<view name=\"gamemenu\" size=\"full\">" + rows + "</view>");
    FEMenu main;
    FEGameMenu game;
    for (FERowMenu* const menu : {static_cast<FERowMenu*>(&main), static_cast<FERowMenu*>(&game)}) {
        Drive(*menu, {});
        for (int const row : {static_cast<int>(menu->m_uiNumItems), -1, 99}) {
            Touch(*menu, "ItemDown", row);
            Touch(*menu, "ItemDown", row);
            EXPECT_EQ(menu->m_uiCurrentItem, 0u) << row;
            EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone) << row;
            EXPECT_TRUE(menu->ViewActive()) << row;
        }
    }
}

}  // namespace
