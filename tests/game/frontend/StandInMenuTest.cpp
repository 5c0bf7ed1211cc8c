// The stand-ins for the menus still to be built, on the shared sample layout: each shows its
// title, B and its back button go to the screen the real menu returns to, Home asks the quit
// question; a golden frame.
#include "MenuFixture.h"

#include "frontend/FEStandInMenu.h"
#include "gui/TextBox.h"

#include <memory>

namespace {

using menu_test::MenuTest;

class StandInMenuTest : public MenuTest {
protected:
    static std::unique_ptr<FEStandInMenu> Open(int const screen) {
        FEStandInMenu::tKind const* const kind = FEStandInMenu::FindKind(screen);
        EXPECT_NE(kind, nullptr) << screen;
        auto menu = std::make_unique<FEStandInMenu>(*kind);
        Settle();
        // This is cleared after Settle and before the menu is brought in, so any screen change
        // read later comes only from the input the test sends.
        FrontendState::s_eNextScreen = kScreenNone;
        Bring(*menu);
        Frame(*menu);
        return menu;
    }
};

TEST_F(StandInMenuTest, EachGoesBackWhereItsMenuReturnsAndLeadsOnWhereItsMenuDoes) {
    struct Case {
        int m_iScreen;
        char const* m_sTitle;
        int m_iBack;
        int m_iChoice;  // kScreenNone: A does nothing
    };
    Case const cases[] = {
        {kScreenMicromods, "TXT_FE_MICROMODS", kScreenOptions, kScreenNone},
    };
    ASSERT_EQ(FEStandInMenu::s_uiKindCount, sizeof(cases) / sizeof(cases[0]));
    for (Case const& c : cases) {
        std::string const where = std::to_string(c.m_iScreen);
        std::unique_ptr<FEStandInMenu> menu = Open(c.m_iScreen);
        auto const* const title = static_cast<gui::TextBox const*>(menu->FindView("Title"));
        EXPECT_STREQ(title->GetText(), c.m_sTitle) << where;
        EXPECT_EQ(menu->FindView("Choose")->m_bVisible, c.m_iChoice != kScreenNone) << where;

        Frame(*menu, io::kButtonA);
        EXPECT_EQ(FrontendState::s_eNextScreen, c.m_iChoice) << where;

        // Each input gets a freshly opened menu, because B hides the view and Home disables it,
        // and either would spoil the next check.
        menu = Open(c.m_iScreen);
        Frame(*menu, io::kButtonB);
        EXPECT_EQ(FrontendState::s_eNextScreen, c.m_iBack) << where;
        EXPECT_FALSE(menu->m_pView->m_bVisible) << where;

        menu = Open(c.m_iScreen);
        // Touching the back button must lead to the same screen as B does.
        Touch(*menu, "BackToMain");
        EXPECT_EQ(FrontendState::s_eNextScreen, c.m_iBack) << where;

        menu = Open(c.m_iScreen);
        Frame(*menu, io::kButtonHome);
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenQuit) << where;
        // Besides asking to quit, Home leaves the menu's view disabled.
        EXPECT_TRUE(menu->m_pView->m_bDisabled) << where;
    }
}

TEST_F(StandInMenuTest, GoldenFrame) {
    std::unique_ptr<FEStandInMenu> menu = Open(kScreenMicromods);
    capture::Image const frame =
        support::DrawFrame([&menu] { menu->Render2D(); }, 0.55f, 0.7f, 0.85f);
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "standin_micromods", 2);
}

}  // namespace
