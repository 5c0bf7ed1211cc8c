// A menu of rows on the hangar's monitor (the main menu and the game menu): the d-pad moves the
// highlight, each row speaking its name; A, or touching the highlighted row a second time,
// chooses it; Home asks the quit question. The layout holds the rows under "items" and one
// monitor picture per row under "MonitorBG", both tagged 0 to rows - 1, and the highlight bar
// "SelectedItem"; its rows call "ItemDown" with their index and "ResetButtons".
#pragma once

#include "frontend/FEScreen.h"

class FERowMenu : public FEScreen {
public:
    // rowVoices: one line per row, spoken as the row is highlighted.
    FERowMenu(char const* layout, unsigned rows, char const* const* rowVoices);

    bool Call(char const* function, gui::Param const* params, int count) override;

    // Highlights newItem (oldItem back to white), shows its monitor picture and moves the bar
    // to it; with rowVoice the row's line cuts in, with doubleClickVoice the double-touch prompt
    // follows. Nothing while the root is disabled.
    void SelectItem(unsigned newItem, unsigned oldItem, bool doubleClickVoice, bool rowVoice);
    // The highlighted row chosen.
    virtual void AButtonPress() = 0;

    unsigned m_uiCurrentItem;
    unsigned m_uiNumItems;

protected:
    // One frame: the root processed, then (unless the root is disabled, or with waitForDraw
    // while the screen is not yet drawn) the first of down, up, A, B and Home that was pressed.
    void UpdateRows(math::Fixed dt, bool waitForDraw);
    // Whether B and the console's B go back; key: B was pressed, not the console's B touched.
    virtual bool HasBack() const { return false; }
    virtual void GoBack(bool) {}
    virtual void AskToQuit() = 0;
    // A layout call other than "ItemDown" and "ResetButtons".
    virtual void OtherCall(char const*) {}

private:
    void MoveTo(unsigned row);

    char const* const* m_pRowVoices;
};
