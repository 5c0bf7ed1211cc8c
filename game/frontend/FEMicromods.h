// The vehicles-and-themes menu ("micromods", screen 3, reached from the options): the micromods
// in file order through a window of six rows that scrolls one micromod at a time. Each row shows
// the micromod's name, a lock while it is not owned and a check while it is switched on. A on an
// owned micromod switches it on (the others of its kind off) or off, re-skins the hangar when it
// is a theme, and saves the game data, which keeps the active vehicle and theme. B goes back to
// the options, Home asks the quit question. The first visit plays an introduction with the menu
// disabled until the voice channel is quiet.
// The layout holds six rows tagged 0 to 5 under "items", each with a textbox "Text" and the
// pictures "Check", "Lock" and "Selection"; the arrows "UpArrow" and "DownArrow" with their
// pictures "UpArrowNormal", "UpArrowSelected", "DownArrowNormal" and "DownArrowSelected". Its
// touches call "ItemDown" with the row, "UpPressed", "UpReleased", "DownPressed",
// "DownReleased" and "ArrowReset".
#pragma once

#include "frontend/FEScreen.h"
#include "frontend/FrontendState.h"

class FEMicromods : public FEScreen {
public:
    static constexpr char const* kLayout = "xml/game/micromodsmenu.xml";
    static constexpr unsigned kRows = 6;

    FEMicromods();

    bool Call(char const* function, gui::Param const* params, int count) override;
    void Update(math::Fixed dt) override;
    void Enter() override;

    // The window's names, checks and locks, row's highlight and the arrows.
    void UpdateTable(unsigned row);
    // oldItem's name back to white, newItem's lit when its micromod is owned, and newItem's
    // "Selection" shown; with doubleClickVoice the double-touch prompt. Nothing while disabled.
    void SelectItem(unsigned newItem, unsigned oldItem, bool doubleClickVoice, bool rowVoice);
    void MoveUp();
    void MoveDown();
    // The highlighted micromod's line: its name when owned, else what it is and how to get it.
    using FEScreen::PlaySound;
    void PlaySound();
    // The highlighted micromod switched on or off.
    void AButtonPress();
    // Back to the options without the back sound (nothing calls it).
    void Exit();

    // The highlighted row of the window, and the highlighted micromod of the list.
    unsigned m_uiCurrentItem;
    unsigned m_uiCurrentMod;
    // The first visit's introduction is playing: the view stays disabled until it is over.
    bool m_bIntroRunning;
    // Set by the first visit's Enter, cleared at the end of every Update: the introduction's
    // lines are only queued during that frame, so the voice channel is not asked yet.
    bool m_bFirstUpdate;
    bool m_bArrowFlash;
    math::Fixed m_fArrowTimer;

private:
    // The number of rows the window shows: six, or fewer when the list is shorter.
    unsigned WindowRows() const;
    gui::View* Row(unsigned row) const;
    void SetArrow(bool up, bool pressed);
    void ArrowsAtRest();
    // The next screen asked for once the view is hidden and the console paused.
    void Leave(FrontendScreen next);
};
