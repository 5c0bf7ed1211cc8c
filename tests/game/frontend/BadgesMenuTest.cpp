// The badges menu on the sample title's layout and badge list: the window scrolling once the
// highlight is on its last row, a list shorter than the window, earned and locked badges shown
// and spoken, the announcement of new badges, B and Home; a golden frame.
#include "ScrollMenuFixture.h"

#include "frontend/FEBadges.h"
#include "gui/TextBox.h"
#include "progress/BadgeSystem.h"

#include <memory>
#include <string>

namespace {

class BadgesMenuTest : public menu_test::ScrollMenuTest<FEBadges> {
protected:
    void SetUp() override {
        menu_test::MenuTest::SetUp();
        // Made once the sample title is open: the list is read from it.
        m_pBadges = std::make_unique<BadgeSystem>();
        BadgeSystem::m_pInstance = m_pBadges.get();
        ASSERT_GE(Badges().m_lBadges.m_uiCount, 8u);
        m_pMenu = std::make_unique<FEBadges>();
    }
    void TearDown() override {
        m_pMenu.reset();
        m_pBadges.reset();
        ScrollMenuTest::TearDown();
    }
    BadgeSystem& Badges() const { return *m_pBadges; }

    BadgeSystem::Badge const& Badge(unsigned const index) const {
        return *Badges().m_lBadges[index];
    }
    bool RowLocked(unsigned const row) const { return Row(row)->GetSubview("Lock")->m_bVisible; }
    bool RowSelected(unsigned const row) const {
        return Row(row)->GetSubview("Selection")->m_bVisible;
    }

    std::unique_ptr<BadgeSystem> m_pBadges;
};

// Down moves the highlight to row 5, then scrolls the window a badge at a time, saying the new
// badge's name without the highlight sound; at the last badge it only prompts. Up mirrors it.
TEST_F(BadgesMenuTest, TheWindowScrollsOnceTheHighlightIsOnRowFive) {
    Open();
    EXPECT_FALSE(ArrowShown("UpArrow"));
    EXPECT_TRUE(ArrowShown("DownArrow"));
    Frame(*m_pMenu, io::kButtonUp);
    EXPECT_EQ(m_pMenu->m_uiCurrentBadge, 0u);
    EXPECT_EQ(Heard().find("BM_GEN_BADGE_NAME"), std::string::npos);

    for (int i = 0; i < 5; ++i) {
        Frame(*m_pMenu, io::kButtonDown);
    }
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 5u);
    EXPECT_EQ(RowText(0), Badge(0).m_szName);
    EXPECT_TRUE(ArrowShown("UpArrow"));
    support::ClearCaptured();

    Frame(*m_pMenu, io::kButtonDown);
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 5u);
    EXPECT_EQ(m_pMenu->m_uiCurrentBadge, 6u);
    EXPECT_TRUE(RowSelected(5));
    EXPECT_EQ(RowText(0), Badge(1).m_szName);
    EXPECT_EQ(RowText(5), Badge(6).m_szName);
    std::string const heard = Heard();
    EXPECT_EQ(heard.rfind(std::string(Badge(6).m_szVoName) + ";", 0), 0u) << heard;
    EXPECT_EQ(heard.find("PESK_FieldHighlight_6"), std::string::npos) << heard;
    // The pressed arrow goes back to rest after an eighth of a second.
    EXPECT_TRUE(m_pMenu->FindView("DownArrowSelected")->m_bVisible);
    Frames(*m_pMenu, 10);
    EXPECT_FALSE(m_pMenu->FindView("DownArrowSelected")->m_bVisible);
    EXPECT_TRUE(m_pMenu->FindView("DownArrowNormal")->m_bVisible);

    unsigned const last = Badges().m_lBadges.m_uiCount - 1;
    for (unsigned i = 6; i <= last; ++i) {
        Frame(*m_pMenu, io::kButtonDown);
    }
    EXPECT_EQ(m_pMenu->m_uiCurrentBadge, last);
    EXPECT_EQ(RowText(5), Badge(last).m_szName);
    EXPECT_FALSE(ArrowShown("DownArrow"));

    // Up from row 5 moves the highlight inside the window, which stays.
    Frame(*m_pMenu, io::kButtonUp);
    EXPECT_EQ(m_pMenu->m_uiCurrentItem, 4u);
    EXPECT_EQ(m_pMenu->m_uiCurrentBadge, last - 1);
    EXPECT_EQ(RowText(5), Badge(last).m_szName);
}

// A list shorter than the window shows only its badges; the highlight stops at the last of them
// and the empty rows cannot be touched.
TEST_F(BadgesMenuTest, AListOfFewerThanSixBadgesFillsOnlyItsRows) {
    ExpectThreeEntriesFillOnlyTheirRows(Badges().m_lBadges.m_uiCount, m_pMenu->m_uiCurrentBadge);
}

// An earned badge shows no lock and its highlighted name turns orange-red; A says how it was
// earned. A locked badge keeps its lock and white name; A says how to earn it.
TEST_F(BadgesMenuTest, EarnedAndLockedBadgesAreShownAndSpokenApart) {
    Badges().m_lBadges[0]->m_bUnlocked = true;
    Open();
    auto const color = [this](unsigned const row) { return Row(row)->GetSubview("Text")->m_color; };
    EXPECT_FALSE(RowLocked(0));
    EXPECT_TRUE(RowLocked(1));
    EXPECT_EQ(color(0).g.Raw(), 0x3333);
    Frame(*m_pMenu, io::kButtonA);
    std::string heard = Heard();
    EXPECT_EQ(heard.rfind("PESK_MenuSelectSfx_6;", 0), 0u) << heard;
    EXPECT_NE(heard.find("FE_GEN_BADGE_OPENO_001;"), std::string::npos) << heard;
    EXPECT_NE(heard.find(std::string(Badge(0).m_szVoOpen) + ";"), std::string::npos) << heard;

    Touch(*m_pMenu, "ItemDown", 1);
    EXPECT_EQ(m_pMenu->m_uiCurrentBadge, 1u);
    EXPECT_EQ(color(1).g.Raw(), 0x10000);
    EXPECT_EQ(color(0).g.Raw(), 0x10000);
    support::ClearCaptured();
    Touch(*m_pMenu, "ItemDown", 1);
    heard = Heard();
    EXPECT_EQ(heard.rfind("FE_GEN_FEND_SFX_003;", 0), 0u) << heard;
    EXPECT_NE(heard.find(std::string(Badge(1).m_szVoLocked) + ";"), std::string::npos) << heard;
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone);
}

// Three new badges are announced with the lines for several, once: the next entry only greets.
TEST_F(BadgesMenuTest, NewBadgesAreAnnouncedOnce) {
    Badges().m_uiNumNewBadgesEarned = 3;
    for (char const* const expected :
         {"FE_GEN_BADGES_INTRO_001;FE_GEN_BADGES_INTRO_004;FE_GEN_BADGES_INTRO_005;",
          "FE_GEN_BADGES_INTRO_001;"}) {
        support::ClearCaptured();
        Bring(*m_pMenu);
        Frames(*m_pMenu, 90);
        EXPECT_EQ(Heard(), expected);
        EXPECT_EQ(Badges().m_uiNumNewBadgesEarned, 0u);
        m_pMenu->HideView();
    }
}

// B goes back to the options, Home to the quit question; both hide the menu.
TEST_F(BadgesMenuTest, BGoesBackToTheOptionsAndHomeAsksToQuit) {
    ExpectBackToOptionsAndHomeToQuit();
}

TEST_F(BadgesMenuTest, GoldenFrame) {
    Badges().m_lBadges[1]->m_bUnlocked = true;
    Badges().m_lBadges[3]->m_bUnlocked = true;
    Open();
    Frame(*m_pMenu, io::kButtonDown);
    capture::Image const frame =
        support::DrawFrame([this] { m_pMenu->Render2D(); }, 0.55f, 0.7f, 0.85f);
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "badgesmenu", 2);
}

}  // namespace
