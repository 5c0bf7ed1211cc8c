// The six-row list menus of the options (badges, vehicles and themes) on the sample title: their
// rows and arrows as the tests look at them, and the way out that they share.
#pragma once

#include "MenuFixture.h"

#include "gui/TextBox.h"

#include <memory>
#include <string>

namespace menu_test {

template <typename Menu>
class ScrollMenuTest : public OneMenuTest<Menu> {
protected:
    using OneMenuTest<Menu>::m_pMenu;

    gui::View* Row(unsigned const row) const {
        return m_pMenu->FindView("items")->GetChildByID(static_cast<int>(row));
    }
    std::string RowText(unsigned const row) const {
        return static_cast<gui::TextBox const*>(Row(row)->GetSubview("Text"))->GetText();
    }
    // Whether the row's picture of that name shows.
    bool RowShows(unsigned const row, char const* const picture) const {
        return Row(row)->GetSubview(picture)->m_bVisible;
    }
    bool ArrowShown(char const* const name) const {
        gui::View const* const arrow = m_pMenu->FindView(name);
        return arrow->m_bVisible && !arrow->m_bDisabled;
    }

    // A list of three entries (listCount, the list's count, is cut to three and put back; the
    // records past the third stay owned by the list) shows them in the first three rows only:
    // the highlight stops at the last of them (currentEntry, the menu's highlighted entry), the
    // empty rows cannot be touched, and the up arrow's touch moves back.
    void ExpectThreeEntriesFillOnlyTheirRows(unsigned& listCount, unsigned const& currentEntry) {
        unsigned const count = listCount;
        listCount = 3;
        this->Open();
        for (int i = 0; i < 6; ++i) {
            MenuTest::Frame(*m_pMenu, io::kButtonDown);
        }
        EXPECT_EQ(m_pMenu->m_uiCurrentItem, 2u);
        EXPECT_EQ(currentEntry, 2u);
        EXPECT_NE(RowText(2), "");
        EXPECT_TRUE(Row(2)->m_bVisible);
        EXPECT_FALSE(Row(3)->m_bVisible);
        EXPECT_FALSE(Row(5)->m_bVisible);
        EXPECT_FALSE(ArrowShown("DownArrow"));
        MenuTest::Touch(*m_pMenu, "ItemDown", 4);
        EXPECT_EQ(m_pMenu->m_uiCurrentItem, 2u);
        MenuTest::Touch(*m_pMenu, "UpPressed");
        EXPECT_EQ(m_pMenu->m_uiCurrentItem, 1u);
        EXPECT_EQ(currentEntry, 1u);
        listCount = count;
    }

    // B (key) goes back to the options with the back sound, Home to the quit question with its
    // click; both hide the menu. Each on a menu built anew.
    void ExpectBackToOptionsAndHomeToQuit() {
        struct Case {
            unsigned m_uiKey;
            FrontendScreen m_eScreen;
            char const* m_sSound;
        };
        for (Case const c : {Case{io::kButtonB, kScreenOptions, "FE_GEN_FEND_SFX_004;"},
                             Case{io::kButtonHome, kScreenQuit, "PESK_HomeSfx_6;"}}) {
            m_pMenu = std::make_unique<Menu>();
            FrontendState::s_eNextScreen = kScreenNone;
            this->Open();
            MenuTest::Frame(*m_pMenu, c.m_uiKey);
            EXPECT_EQ(FrontendState::s_eNextScreen, c.m_eScreen);
            std::string const heard = MenuTest::Heard();
            EXPECT_EQ(heard.rfind(c.m_sSound, 0), 0u) << heard;
            EXPECT_FALSE(MenuTest::Shown(*m_pMenu));
        }
    }
};

}  // namespace menu_test
