// The explorer's journal ("journal", screen 5, reached from the main menu): a book of pages
// turned left and right, a ranking page with the explorer-point score and the ranks reached, then
// a page per adventure card in file order with its continent, region, name and, once earned, its
// picture; A on a card says its line. The journal fills the screen with the console closed: it
// takes input only while the monitor is down, and leaving opens the console again. B (after one
// more drawn frame, so the pressed back button shows) goes back to the main menu, Home asks the
// quit question.
// The layout holds "Ranking" with "Score", "Ranks" (text views tagged 1 to 6) and "Locks"
// (pictures tagged 1 to 6); "Cards" with "Continent" (pictures tagged 0 to 6, each also named
// after the region it shows), the text views "Region" and "CardName", the pictures
// "BackgroundNoFrame" and "BackgroundFrame" and "imagearea" holding the image "image"; the
// arrows "PageLeftNormal", "PageLeftSelected", "PageRightNormal", "PageRightSelected"; and
// "BackNormal", "BackSelected". Its touches call "NextPagePressed", "NextPageReleased",
// "PrevPagePressed", "PrevPageReleased", "ArrowReset", "BackToMain", "PlayVO" and "PlayRankVO"
// with a rank.
#pragma once

#include "frontend/FEScreen.h"
#include "math/Fixed.h"

class FEJournal : public FEScreen {
public:
    static constexpr char const* kLayout = "xml/game/journal.xml";
    static constexpr unsigned kRanks = 6;
    static constexpr unsigned kContinents = 7;

    FEJournal();

    bool Call(char const* function, gui::Param const* params, int count) override;
    void Update(math::Fixed dt) override;
    void Render2D() override;
    void Enter() override;

    void EnableCardsPage();
    void EnableRankingPage();
    // The page showing filled in: the score and ranks, or the current card.
    void UpdatePage();
    // A on a card page: the card's line and effect, or the line of a card not yet earned.
    void AButtonPress();
    // Back to the main menu at once, the console coming up (nothing calls it).
    void Exit();

    // The page ring: ranking, card 0 ... last card, ranking again.
    void NextPage();
    void PreviousPage();

    unsigned m_uiCurrentCard;
    bool m_bRankingPage;
    // The first visit's introduction: the view stays disabled until no line plays.
    bool m_bIntroRunning;
    // Set by the first visit's Enter, cleared at the end of each Update.
    bool m_bFirstUpdate;
    bool m_bArrowFlash;
    bool m_bBackRequested;
    // The view has been drawn since the back action was chosen.
    bool m_bDrawnSinceBack;
    math::Fixed m_fArrowTimer;

private:
    void SetArrow(bool right, bool pressed);
    void ArrowsAtRest();
    void SetBackPressed(bool pressed);
    void UpdateRankingPage();
    void UpdateCardPage();
    // The leave after B: the main menu, the console coming up, unless a game runs.
    void Leave();
};
