// The journal on the sample title's layout and adventure cards, with the hangar console closed
// as the main menu leaves it: the ring of pages, the score and the ranks, a card's region, frame
// and picture, what A says, the back button shown pressed for a drawn frame before the main menu,
// no input while the monitor is up, the first visit's introduction, a card whose region has no
// continent and a journal without cards; golden frames of the two kinds of page.
#include "MenuFixture.h"

#include "base/Str.h"
#include "frontend/FEJournal.h"
#include "gui/TextBox.h"
#include "progress/AdventureCards.h"
#include "progress/ExplorerPointsBase.h"
#include "progress/QuizSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The explorer points as the world keeps them, only the total.
class FakePoints : public ExplorerPointsBase {
public:
    void AddPoints(int, unsigned) override {}
    unsigned GetTotalPoints() const override { return m_uiTotal; }
    unsigned m_uiTotal = 0;
};

class JournalTest : public menu_test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        m_data.m_bHasSeenJournalMenu = true;
        // Made once the sample title is open: the cards and ranks are read from it.
        m_pCards = std::make_unique<AdventureCards>();
        AdventureCards::m_pInstance = m_pCards.get();
        ASSERT_EQ(Cards().cards.m_uiCount, 6u);
        m_pQuizzes = std::make_unique<QuizSystem>();
        QuizSystem::m_pInstance = m_pQuizzes.get();
        ExplorerPointsBase::s_pInstance = &m_points;
        m_pMenu = std::make_unique<FEJournal>();
        CloseConsole();
        support::ClearCaptured();
    }
    void TearDown() override {
        m_pMenu.reset();
        ExplorerPointsBase::s_pInstance = nullptr;
        QuizSystem::m_pInstance = nullptr;
        m_pQuizzes.reset();
        AdventureCards::m_pInstance = nullptr;
        m_pCards.reset();
        MenuTest::TearDown();
    }

    // What the main menu does before it asks for the journal: buttons, panel and monitor close.
    static void CloseConsole() {
        FEConsole::ShowConsole(false, false);
        Settle();
        ASSERT_TRUE(FEConsole::s_bMonitorDown);
    }
    void Open() {
        Bring(*m_pMenu);
        Frame(*m_pMenu);
        support::ClearCaptured();
    }

    AdventureCards& Cards() const { return *m_pCards; }
    AdventureCards::AdventureCard& Card(unsigned const index) const {
        return *Cards().cards[index];
    }
    static void Replace(char*& text, char const* const value) {
        delete[] text;
        text = value != nullptr ? str::dup(value) : nullptr;
    }
    gui::View* View(char const* const name) const { return m_pMenu->FindView(name); }
    using MenuTest::Shown;
    bool Shown(char const* const name) const {
        gui::View const* const view = View(name);
        return view != nullptr && view->m_bVisible && !view->m_bDisabled;
    }
    static std::string Text(gui::View const* const view) {
        return static_cast<gui::TextBox const*>(view)->GetText();
    }
    gui::View* Tagged(char const* const parent, int const tag) const {
        return View(parent)->GetChildByID(tag);
    }
    // The page showing: -1 for the ranking page, else the card's index.
    int Page() const {
        EXPECT_EQ(Shown("Ranking"), m_pMenu->m_bRankingPage);
        EXPECT_EQ(Shown("Cards"), !m_pMenu->m_bRankingPage);
        return m_pMenu->m_bRankingPage ? -1 : static_cast<int>(m_pMenu->m_uiCurrentCard);
    }
    // Tag of the one continent shown, -1 for none.
    int ContinentShown() const {
        int shown = -1;
        for (int tag = 0; tag < static_cast<int>(FEJournal::kContinents); ++tag) {
            gui::View const* const view = Tagged("Continent", tag);
            if (view->m_bVisible && !view->m_bDisabled) {
                EXPECT_EQ(shown, -1) << "two continents shown";
                shown = tag;
            }
        }
        return shown;
    }
    // To card index (0-based) from the ranking page.
    void TurnTo(unsigned const card) {
        for (unsigned i = 0; i <= card; ++i) {
            Frame(*m_pMenu, io::kButtonRight);
        }
        ASSERT_EQ(Page(), static_cast<int>(card));
    }

    FakePoints m_points;
    std::unique_ptr<AdventureCards> m_pCards;
    std::unique_ptr<QuizSystem> m_pQuizzes;
    std::unique_ptr<FEJournal> m_pMenu;
};

// The pages form a ring: ranking, the six cards, ranking again, the same by d-pad and by touch;
// each turn plays the page sound and the d-pad shows its arrow pressed for an eighth of a second.
TEST_F(JournalTest, ThePagesTurnInARing) {
    struct Case {
        char const* m_sHow;
        std::vector<unsigned> m_aKeys;  // 1: right, 0: left
        int m_iPage;
    };
    Case const cases[] = {
        {"left from the ranking page", {0}, 5},
        {"right from the ranking page", {1}, 0},
        {"right past the last card", {0, 1}, -1},
        {"left from the first card", {1, 0}, -1},
        {"right twice", {1, 1}, 1},
        {"all the way round", {1, 1, 1, 1, 1, 1, 1}, -1},
    };
    for (Case const& c : cases) {
        for (bool const touch : {false, true}) {
            Open();
            for (unsigned const key : c.m_aKeys) {
                if (touch) {
                    Touch(*m_pMenu, key != 0 ? "NextPagePressed" : "PrevPagePressed");
                    Touch(*m_pMenu, key != 0 ? "NextPageReleased" : "PrevPageReleased");
                } else {
                    Frame(*m_pMenu, key != 0 ? io::kButtonRight : io::kButtonLeft);
                }
            }
            EXPECT_EQ(Page(), c.m_iPage) << c.m_sHow << (touch ? " by touch" : "");
            EXPECT_EQ(Heard().find("PESK_FieldHighlight_6;"), 0u) << c.m_sHow;
        }
    }
    Open();
    Frame(*m_pMenu, io::kButtonLeft);
    EXPECT_TRUE(Shown("PageLeftSelected"));
    EXPECT_FALSE(Shown("PageLeftNormal"));
    EXPECT_TRUE(Shown("PageRightNormal"));
    Frames(*m_pMenu, 10);
    EXPECT_FALSE(Shown("PageLeftSelected"));
    EXPECT_TRUE(Shown("PageLeftNormal"));
}

// The ranks up to the rank index show their names, the others their locks; the rank touched says
// its name.
TEST_F(JournalTest, TheRanksReachedShowTheirNamesAndTheOthersTheirLocks) {
    // With a pack active the stored rank counts.
    ActivatePack();
    for (unsigned const reached : {0u, 3u}) {
        m_data.m_uiRankIndex = reached;
        Open();
        for (int rank = 1; rank <= 6; ++rank) {
            bool const named = rank <= static_cast<int>(reached);
            gui::View const* const text = Tagged("Ranks", rank);
            gui::View const* const lock = Tagged("Locks", rank);
            EXPECT_EQ(text->m_bVisible && !text->m_bDisabled, named) << reached << " " << rank;
            EXPECT_EQ(lock->m_bVisible && !lock->m_bDisabled, !named) << reached << " " << rank;
            if (named) {
                EXPECT_EQ(Text(text), m_pQuizzes->GetRankName(static_cast<unsigned>(rank)));
            }
        }
    }
    Touch(*m_pMenu, "PlayRankVO", 2);
    EXPECT_EQ(Heard(), "FE_GEN_QUIZ_RANK_002;");
}

TEST_F(JournalTest, TheScoreHasSixDigits) {
    struct Case {
        unsigned m_uiPoints;
        char const* m_sScore;
    };
    Case const cases[] = {{0, "000000"},     {9, "000009"},      {10, "000010"},
                          {42, "000042"},    {99999, "099999"},  {100000, "100000"},
                          {123456, "123456"}, {1234567, "123456"}};
    for (Case const& c : cases) {
        m_points.m_uiTotal = c.m_uiPoints;
        Open();
        EXPECT_EQ(Text(View("Score")), c.m_sScore) << c.m_uiPoints;
    }
}

// A card page: the continent of the card's region, the UK region text outside the US locales,
// the card's name, and the empty place until the card is earned, then its frame and picture.
TEST_F(JournalTest, ACardPageShowsItsContinentRegionNameAndPicture) {
    struct Case {
        bool m_bUS;
        bool m_bAlt;
        char const* m_sRegion;
    };
    for (Case const c : {Case{false, true, "Europe (UK)"}, Case{true, true, "Europe"},
                         Case{false, false, "Europe"}}) {
        m_data.m_bLocaleUSorCA = c.m_bUS;
        Replace(Card(0).alt, c.m_bAlt ? "Europe (UK)" : nullptr);
        Open();
        TurnTo(0);
        EXPECT_EQ(Text(View("Region")), c.m_sRegion) << c.m_bUS << c.m_bAlt;
    }
    EXPECT_EQ(Text(View("CardName")), "card_europe_castle");
    EXPECT_EQ(ContinentShown(), 6);
    EXPECT_EQ(View("Continent")->GetSubview("Europe"), Tagged("Continent", 6));
    EXPECT_TRUE(View("BackgroundNoFrame")->m_bVisible);
    EXPECT_FALSE(View("BackgroundFrame")->m_bVisible);
    EXPECT_FALSE(Shown("image"));

    Card(1).unlocked = true;
    Frame(*m_pMenu, io::kButtonRight);
    EXPECT_EQ(ContinentShown(), 0);
    EXPECT_FALSE(View("BackgroundNoFrame")->m_bVisible);
    EXPECT_TRUE(View("BackgroundFrame")->m_bVisible);
    EXPECT_TRUE(Shown("image"));
    EXPECT_EQ(Picture(View("image")), "stock/card_africa_pyramids.oot");
}

// Only a leading "EXPN_" (any case) takes the picture from the active pack's "stock" folder on
// disk; the letters elsewhere in a name are a picture of the title's own.
TEST_F(JournalTest, OnlyALeadingExpnTakesThePictureFromThePack) {
    std::string const pack = ActivatePack();
    Card(0).unlocked = true;
    struct Case {
        char const* m_sImage;
        std::string m_sPicture;
    };
    // Pictures are read in the title's texture format.
    Case const cases[] = {{"EXPN_cairo.png", pack + "/stock/cairo.oot"},
                          {"expn_cairo.png", pack + "/stock/cairo.oot"},
                          {"MY_EXPN_card.png", "stock/MY_EXPN_card.oot"},
                          {"card_europe_castle.png", "stock/card_europe_castle.oot"}};
    for (Case const& c : cases) {
        Replace(Card(0).image_name, c.m_sImage);
        Open();
        TurnTo(0);
        EXPECT_EQ(Picture(View("image")), c.m_sPicture) << c.m_sImage;
    }
}

// A says nothing on the ranking page, the finding line on a card not yet earned, and an earned
// card's own line and effect (those it has); touching the picture does the same.
TEST_F(JournalTest, ASaysWhatThePageHolds) {
    Card(1).unlocked = true;
    Card(2).unlocked = true;
    Replace(Card(2).vo, nullptr);
    Replace(Card(2).sfx, "");
    struct Case {
        int m_iCard;  // -1: the ranking page
        char const* m_sHeard;
    };
    Case const cases[] = {
        {-1, ""},
        {0, "PESK_MenuSelectSfx_6;FE_GEN_JOURNL_CARD_001;"},
        {1, "PESK_MenuSelectSfx_6;FE_GEN_JOURNL_CARD_003;FE_GEN_JOURNL_SFX_001;"},
        {2, "PESK_MenuSelectSfx_6;"},
    };
    for (Case const& c : cases) {
        for (bool const touch : {false, true}) {
            Open();
            if (c.m_iCard >= 0) {
                TurnTo(static_cast<unsigned>(c.m_iCard));
            }
            support::ClearCaptured();
            if (touch) {
                Touch(*m_pMenu, "PlayVO");
            } else {
                Frame(*m_pMenu, io::kButtonA);
            }
            EXPECT_EQ(Heard(), c.m_sHeard) << c.m_iCard << (touch ? " by touch" : "");
        }
    }
}

// B and the back button show the pressed button for one drawn frame; the next frame asks for the
// main menu and opens the console again. Home asks the quit question at once.
TEST_F(JournalTest, BackShowsThePressedButtonForADrawnFrameBeforeTheMainMenu) {
    for (bool const touch : {false, true}) {
        Open();
        if (touch) {
            Touch(*m_pMenu, "BackToMain");
        } else {
            // The frame's update alone: the drawing comes below.
            io::Input::s_uiQueryPressed = io::kButtonB;
            m_pMenu->Update(menu_test::kFrame);
            io::Input::s_uiQueryPressed = 0;
        }
        EXPECT_TRUE(View("BackSelected")->m_bVisible);
        EXPECT_FALSE(View("BackNormal")->m_bVisible);
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone);
        EXPECT_FALSE(m_pMenu->m_bDrawnSinceBack);
        support::DrawFrame([this] { m_pMenu->Render2D(); });
        EXPECT_TRUE(m_pMenu->m_bDrawnSinceBack);
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone);
        Frame(*m_pMenu);
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenMainMenu) << touch;
        EXPECT_FALSE(m_pMenu->IsEnabled());
        EXPECT_FALSE(FEConsole::s_bReady);
        EXPECT_EQ(Heard().find("FE_GEN_FEND_SFX_004;"), 0u);
        Settle();
        EXPECT_FALSE(FEConsole::s_bMonitorDown) << "the console is up again";
        FrontendState::s_eNextScreen = kScreenNone;
        CloseConsole();
    }
    Open();
    Frame(*m_pMenu, io::kButtonHome);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenQuit);
    EXPECT_FALSE(Shown(*m_pMenu));
    EXPECT_EQ(Heard().find("PESK_HomeSfx_6;"), 0u);
}

// While the console's monitor is up, or the console is still moving, the buttons do nothing.
TEST_F(JournalTest, NoInputWhileTheMonitorIsUpOrTheConsoleMoves) {
    for (bool const monitorUp : {true, false}) {
        FEConsole::s_bMonitorDown = !monitorUp;
        FEConsole::s_bReady = monitorUp;
        Open();
        for (unsigned const key : {io::kButtonRight, io::kButtonLeft, io::kButtonA, io::kButtonB,
                                   io::kButtonHome}) {
            Frame(*m_pMenu, key);
        }
        EXPECT_EQ(Page(), -1) << monitorUp;
        EXPECT_FALSE(m_pMenu->m_bBackRequested) << monitorUp;
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone) << monitorUp;
        EXPECT_TRUE(Shown(*m_pMenu)) << monitorUp;
        EXPECT_EQ(Heard(), "") << monitorUp;
    }
}

// The first visit's introduction keeps the journal still until the lines are over and is
// heard once; later visits greet in one line. Both go on with the page lines.
TEST_F(JournalTest, TheFirstVisitIntroducesTheJournalOnce) {
    m_data.m_bHasSeenJournalMenu = false;
    Bring(*m_pMenu);
    EXPECT_TRUE(m_data.m_bHasSeenJournalMenu);
    EXPECT_TRUE(m_pMenu->m_pView->m_bDisabled);
    Frame(*m_pMenu, io::kButtonRight);
    EXPECT_EQ(Page(), -1);
    int frames = 0;
    while (m_pMenu->m_pView->m_bDisabled && frames < 2000) {
        Frame(*m_pMenu);
        ++frames;
    }
    EXPECT_FALSE(m_pMenu->m_bIntroRunning);
    EXPECT_EQ(Heard(),
              "FE_GEN_JOURNL_INTRO_001;FE_GEN_JOURNL_INTRO_002;FE_GEN_JOURNL_INTRO_003;"
              "FE_GEN_JOURNL_INTRO_007;FE_GEN_JOURNL_INTRO_008;");
    Frame(*m_pMenu, io::kButtonRight);
    EXPECT_EQ(Page(), 0);

    m_pMenu->HideView();
    support::ClearCaptured();
    Bring(*m_pMenu);
    EXPECT_FALSE(m_pMenu->m_pView->m_bDisabled);
    Frames(*m_pMenu, 240);
    EXPECT_EQ(Heard(), "FE_GEN_JOURNL_INTRO_005;FE_GEN_JOURNL_INTRO_007;FE_GEN_JOURNL_INTRO_008;");
}

// A card whose region the layout has no continent for shows its page without a continent and
// says so; the journal goes on.
TEST_F(JournalTest, ACardRegionWithoutAContinentIsSkippedWithADebugLine) {
    Replace(Card(0).region, "Atlantis");
    Open();
    Frame(*m_pMenu, io::kButtonRight);
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(ContinentShown(), -1);
    EXPECT_EQ(Text(View("Region")), "Atlantis");
    EXPECT_EQ(Text(View("CardName")), "card_europe_castle");
    EXPECT_NE(support::Captured().find("no continent \"Atlantis\""), std::string::npos)
        << support::Captured();
    Frame(*m_pMenu, io::kButtonRight);
    EXPECT_EQ(ContinentShown(), 0);
}

// Without cards the ring is the ranking page alone: the page turns and A leave it showing.
TEST_F(JournalTest, WithoutCardsTheJournalStaysOnItsRankingPage) {
    unsigned const count = Cards().cards.m_uiCount;
    // The cards stay owned by the list and are freed once it is whole again.
    Cards().cards.m_uiCount = 0;
    Open();
    for (unsigned const key : {io::kButtonLeft, io::kButtonRight, io::kButtonA}) {
        Frame(*m_pMenu, key);
        EXPECT_EQ(Page(), -1) << key;
    }
    Touch(*m_pMenu, "PrevPagePressed");
    Touch(*m_pMenu, "NextPagePressed");
    EXPECT_EQ(Page(), -1);
    EXPECT_TRUE(Shown("Score"));
    EXPECT_EQ(support::Captured().find("did not return a card"), std::string::npos);
    Cards().cards.m_uiCount = count;
}

TEST_F(JournalTest, GoldenFrames) {
    m_points.m_uiTotal = 4321;
    ActivatePack();
    m_data.m_uiRankIndex = 3;
    Open();
    capture::Image const ranking =
        support::DrawFrame([this] { m_pMenu->Render2D(); }, 0.55f, 0.7f, 0.85f);
    support::ExpectGolden(ranking, GT_GOLDEN_DIR, "journal_ranking", 2);

    Card(1).unlocked = true;
    TurnTo(1);
    Frames(*m_pMenu, 10);
    capture::Image const card =
        support::DrawFrame([this] { m_pMenu->Render2D(); }, 0.55f, 0.7f, 0.85f);
    support::ExpectGolden(card, GT_GOLDEN_DIR, "journal_card", 2);
}

}  // namespace
