// The menus against broken layouts, on a scratch title: without its layout a menu says so once
// and does nothing, whatever is pressed or touched; a layout lacking views is reported view by
// view and the menu still works without them; a row index past the menu's rows is not chosen.
#include "ScratchMenuFixture.h"

#include "frontend/FECredits.h"
#include "frontend/FEExpansions.h"
#include "frontend/FEJournal.h"
#include "frontend/FEGameMenu.h"
#include "frontend/FEMenu.h"
#include "frontend/FEOptions.h"
#include "frontend/FEQuitMenu.h"
#include "frontend/FEQuizMenu.h"
#include "frontend/FrontendState.h"
#include "gui/Event.h"
#include "gui/TextBox.h"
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
        {FEQuizMenu::kLayout, [] { return std::make_unique<FEQuizMenu>(); }},
        {FECredits::kLayout, [] { return std::make_unique<FECredits>(); }},
        // Neither of its pages' layouts is there.
        {FEOptions::kLayout, [] { return std::make_unique<FEOptions>(); }},
        {FEExpansions::kLayout, [] { return std::make_unique<FEExpansions>(); }},
        {FEJournal::kLayout, [] { return std::make_unique<FEJournal>(); }},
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
             {"ItemDown", "BackToMain", "YesPressed", "NoPressed", "Choose", "ResetButtons",
              "QuizMenuLeftPressed", "QuizMenuRightPressed", "ArrowReset"}) {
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

// The credits file read against its rules: only a first element "Credits" counts; "Styles" and
// "Content" (exact case) hold "Style" and "Line" (any case); a line's style must be named before
// it, by its exact name, and a style without a name is never found. A named style without a
// font takes the default font, with a debug line, so that its lines are not laid out empty.
TEST_F(MenuFaultTest, TheCreditsFileIsReadByItsRules) {
    struct Case {
        char const* m_sName;
        char const* m_sFile;
        // One letter per line read: 'b' with a text box, '-' without.
        char const* m_sLines;
    };
    Case const cases[] = {
        {"plain",
         "<Credits><Styles><Style Name=\"A\" Font=\"Font/Sans\" LineHeight=\"20\"/></Styles>"
         "<Content><Line Style=\"A\" Text=\"x\"/><line Style=\"A\"/></Content></Credits>",
         "bb"},
        {"another first element", "<Other/><Credits><Content><Line/></Content></Credits>", ""},
        {"case of the first element", "<credits><Content><Line/></Content></credits>", ""},
        {"case of the containers",
         "<Credits><styles><Style Name=\"A\"/></styles><Styles><STYLE Name=\"B\"/></Styles>"
         "<content><Line Style=\"B\"/></content><Content><Line Style=\"A\"/>"
         "<LINE Style=\"B\"/><Other Style=\"B\"/></Content></Credits>",
         "-b"},
        {"style after its line",
         "<Credits><Content><Line Style=\"A\"/></Content>"
         "<Styles><Style Name=\"A\"/></Styles><Content><Line Style=\"A\"/></Content></Credits>",
         "-b"},
        {"names compared exactly and a style without a name",
         "<Credits><Styles><Style Name=\"A\"/><Style Font=\"Font/Sans\"/></Styles><Content>"
         "<Line Style=\"a\"/><Line Style=\"\"/><Line/><Line Style=\"A\"/></Content></Credits>",
         "---b"},
    };
    for (Case const& c : cases) {
        WriteLayout(FECredits::kCreditsFile, c.m_sFile);
        support::ClearCaptured();
        FECredits credits;
        std::string lines;
        for (unsigned i = 0; i < credits.m_lCredits.m_uiCount; ++i) {
            lines += credits.m_lCredits.m_pData[i]->m_pTextBox != nullptr ? 'b' : '-';
        }
        EXPECT_EQ(lines, c.m_sLines) << c.m_sName;
    }
    // The last file's named style has no font: it takes the default one, and says so.
    WriteLayout(FECredits::kCreditsFile,
                "<Credits><Styles><Style Name=\"A\" LineHeight=\"20\"/></Styles><Content>"
                "<Line Style=\"A\" Text=\"x\"/></Content></Credits>");
    support::ClearCaptured();
    FECredits credits;
    ASSERT_EQ(credits.m_lStyles.m_uiCount, 1u);
    EXPECT_STREQ(credits.m_lStyles.m_pData[0]->m_szFont, FECredits::kDefaultFont);
    EXPECT_STREQ(credits.m_lCredits.m_pData[0]->m_pTextBox->GetFontPath(), FECredits::kDefaultFont);
    EXPECT_NE(support::Captured().find("style \"A\" names no font"), std::string::npos);
}

// Lines stack downwards in file order from the screen height minus 60, in the column between the
// guides, each as high as its style's line height times its text lines; a line without a style
// takes no room.
TEST_F(MenuFaultTest, TheCreditLinesStackFromSixtyAboveTheBottom) {
    WriteLayout(FECredits::kCreditsFile,
                "<Credits><Styles><Style Name=\"A\" Font=\"Font/Sans\" LineHeight=\"20\"/>"
                "<Style Name=\"B\" Font=\"Font/Sans\" LineHeight=\"32.5\" Color=\"255,0,0\"/>"
                "</Styles><Content><Line Style=\"A\" Text=\"a\"/><Line Style=\"C\" Text=\"c\"/>"
                "<Line Style=\"B\" Text=\"b\"/></Content></Credits>");
    FECredits credits;
    ASSERT_EQ(credits.m_lCredits.m_uiCount, 3u);
    gui::TextBox const* const first = credits.m_lCredits.m_pData[0]->m_pTextBox;
    gui::TextBox const* const third = credits.m_lCredits.m_pData[2]->m_pTextBox;
    EXPECT_EQ(first->m_vPos.y, math::Fixed(180));
    EXPECT_EQ(third->m_vPos.y, 180 + first->m_fHeight);
    EXPECT_EQ(third->m_color.r, math::Fixed(1));
    EXPECT_EQ(third->m_color.g, math::Fixed(0));
    EXPECT_EQ(third->m_color.a, math::Fixed(0));  // invisible until it rolls in
    EXPECT_EQ(third->m_vPos.x, math::Fixed(FECredits::kLineLeft));
    EXPECT_EQ(third->m_fWidth, math::Fixed(FECredits::kLineWidth));
}

// The guides' slides may end a unit past the places the screen waits for: they have arrived, and
// left, all the same. Without any credits the roll ends at once and the
// options come back as soon as the guides have gone again.
TEST_F(MenuFaultTest, TheCreditsGoOnWhenTheGuidesStopAUnitOff) {
    WriteLayout(FECredits::kLayout, "<view name=\"creditsmenu\" size=\"full\"/>");
    struct Case {
        char const* m_sName;
        int m_aIn[2];
        int m_aOut[2];
    };
    Case const cases[] = {
        {"exact", {-60, 210}, {-200, 320}},
        {"a unit past", {-59, 209}, {-201, 321}},
    };
    for (Case const& c : cases) {
        std::string layout = "<view name=\"creditsanim\" size=\"full\">";
        char const* const names[] = {"tamrin", "oleska"};
        for (int i = 0; i < 2; ++i) {
            layout += std::string("<view name=\"") + names[i] + "\" x=\"" +
                      std::to_string(i == 0 ? -250 : 350) + "\" size=\"120,160\">" +
                      "<anim name=\"appear\" type=\"slide\" end=\"" + std::to_string(c.m_aIn[i]) +
                      ",80\" duration=\"0.2\"/><anim name=\"disappear\" type=\"slide\" end=\"" +
                      std::to_string(c.m_aOut[i]) + ",80\" duration=\"0.2\"/></view>";
        }
        WriteLayout(FECredits::kAnimLayout, layout + "</view>");
        FrontendState::s_eNextScreen = kScreenNone;
        FECredits credits;
        Drive(credits, {});
        auto const step = [&credits] {
            Frame();
            credits.Update(math::Fixed(1) / 60);
        };
        for (int frame = 0; frame < 120 && credits.m_eState != FECredits::kRolling; ++frame) {
            step();
        }
        EXPECT_EQ(credits.m_eState, FECredits::kRolling) << c.m_sName;
        for (int frame = 0; frame < 120 && FrontendState::s_eNextScreen == kScreenNone; ++frame) {
            step();
        }
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenOptions) << c.m_sName;
        EXPECT_TRUE(credits.m_pView->m_bDisabled) << c.m_sName;
    }
}

}  // namespace
