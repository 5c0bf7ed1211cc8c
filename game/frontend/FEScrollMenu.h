// A list menu of the options (the badges, the vehicles and themes): a window of six rows over a
// longer list that scrolls one entry at a time, with an up and a down arrow that show pressed for
// an eighth of a second after a d-pad move. The d-pad moves, A chooses the highlighted entry, B
// goes back to the options and Home asks the quit question.
// The layout holds the rows tagged 0 to 5 under "items" and the arrows "UpArrow" and "DownArrow"
// with their pictures "UpArrowNormal", "UpArrowSelected", "DownArrowNormal" and
// "DownArrowSelected"; its touches call "UpPressed", "UpReleased", "DownPressed", "DownReleased"
// and "ArrowReset" (ArrowCall answers them).
#pragma once

#include "frontend/FEScreen.h"
#include "frontend/FrontendState.h"
#include "math/Color.h"

class FEScrollMenu : public FEScreen {
public:
    static constexpr unsigned kRows = 6;
    // The rows' names: white, and (1, 0.2, 0, 1) for the highlighted entry when it is earned or
    // owned.
    static constexpr gfx::Color4 kRowWhite = {math::Fixed::FromRaw(0x10000),
                                              math::Fixed::FromRaw(0x10000),
                                              math::Fixed::FromRaw(0x10000),
                                              math::Fixed::FromRaw(0x10000)};
    static constexpr gfx::Color4 kRowLit = {math::Fixed::FromRaw(0x10000),
                                            math::Fixed::FromRaw(0x3333), math::Fixed(0),
                                            math::Fixed::FromRaw(0x10000)};
    // The sound of the highlight moving to another row.
    static constexpr char const* kHighlightSound = "PESK_FieldHighlight_6";

    explicit FEScrollMenu(char const* layout);

    // The arrows' flash running out, BeforeProcess, the root processed, then (unless the root
    // is disabled) the frame's keys and the console's A and B: the first of down, up, A, B and
    // Home.
    void Update(math::Fixed dt) override;
    // Nothing while the root is disabled or the screen not yet drawn. "ItemDown" with a row of
    // the window: the highlighted row chosen (as A), another row highlighted (TouchRow); the
    // arrows' calls.
    bool Call(char const* function, gui::Param const* params, int count) override;

    virtual void MoveUp() = 0;
    virtual void MoveDown() = 0;
    // The highlighted entry chosen.
    virtual void AButtonPress() = 0;
    // Back to the options without the back sound (nothing calls it).
    void Exit();

    // The highlighted row of the window.
    unsigned m_uiCurrentItem;
    bool m_bArrowFlash;
    math::Fixed m_fArrowTimer;

protected:
    // The number of entries of the list.
    virtual unsigned EntryCount() const = 0;
    // A touch on a row of the window other than the highlighted one.
    virtual void TouchRow(unsigned row) = 0;
    // Each frame before the root is processed.
    virtual void BeforeProcess() {}
    // The number of rows the window shows: six, or fewer when the list is shorter.
    unsigned WindowRows() const;
    // The row view tagged row under "items", or null.
    gui::View* Row(unsigned row) const;
    // "UpArrow" up while the highlighted entry is not the first, "DownArrow" while it is not the
    // last.
    void ShowArrows(unsigned currentEntry);
    // The arrow's pictures: pressed, or at rest.
    void SetArrow(bool up, bool pressed);
    void ArrowsAtRest();
    // The next screen asked for once the view is hidden and the console paused.
    void Leave(FrontendScreen next);
};
