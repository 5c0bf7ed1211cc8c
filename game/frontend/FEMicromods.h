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

#include "frontend/FEScrollMenu.h"

class FEMicromods : public FEScrollMenu {
public:
    static constexpr char const* kLayout = "xml/game/micromodsmenu.xml";

    FEMicromods();

    void Enter() override;

    // The window's names, checks and locks, row's highlight and the arrows.
    void UpdateTable(unsigned row);
    // oldItem's name back to white, newItem's lit when its micromod is owned, and newItem's
    // "Selection" shown; with doubleClickVoice the double-touch prompt. Nothing while disabled.
    void SelectItem(unsigned newItem, unsigned oldItem, bool doubleClickVoice, bool rowVoice);
    void MoveUp() override;
    void MoveDown() override;
    // The highlighted micromod's line: its name when owned, else what it is and how to get it.
    using FEScreen::PlaySound;
    void PlaySound();
    // The highlighted micromod switched on or off.
    void AButtonPress() override;

    // The highlighted micromod of the list.
    unsigned m_uiCurrentMod;
    // The first visit's introduction is playing: the view stays disabled until it is over.
    bool m_bIntroRunning;
    // Set by the first visit's Enter, cleared by every Update: in the frame after Enter the
    // introduction's lines may not have started yet, so the voice channel is not asked then.
    bool m_bFirstUpdate;

protected:
    unsigned EntryCount() const override;
    void TouchRow(unsigned row) override;
    // The introduction over once the voice channel is quiet (not in the frame that queued it).
    void BeforeProcess() override;
};
