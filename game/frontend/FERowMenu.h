// A menu of rows on the hangar's monitor (the main menu, the game menu and the further choice
// menus): the d-pad moves the highlight, each row speaking its name; A, or touching the
// highlighted row a second time, chooses it; Home asks the quit question. The layout holds the
// rows under "items" and (where the menu has them) one monitor picture per row under
// "MonitorBG", both tagged 0 to rows - 1, and the highlight bar "SelectedItem"; its rows call
// "ItemDown" with their index and "ResetButtons".
#pragma once

#include "frontend/FEScreen.h"

class FERowMenu : public FEScreen {
public:
    // rowVoices: one line per row, spoken as the row is highlighted; pictures: the layout has
    // the monitor pictures.
    FERowMenu(char const* layout, unsigned rows, char const* const* rowVoices,
              bool pictures = true);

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
    // What the d-pad does at the first or the last row.
    enum eEdge {
        kEdgeStay,    // only the button prompt
        kEdgeRepeat,  // the row is said again, and the button prompt
        kEdgeWrap,    // the highlight goes round to the other end (without the highlight sound)
    };

    // One frame: the root processed, then (unless the root is disabled, or with waitForDraw
    // while the screen is not yet drawn) the frame's input.
    void UpdateRows(math::Fixed dt, bool waitForDraw);
    // The first of down, up, A, B and Home that was pressed; consoleA and consoleB: the
    // console's buttons were touched (already read).
    void TakeInput(bool consoleA, bool consoleB);
    // The d-pad moving the highlight one row (step +1 down, -1 up); false when the key is left
    // to the tests of A, B and Home.
    virtual bool Step(int step);
    // A touch on a row other than the highlighted one.
    virtual void TouchRow(unsigned row);
    // The line spoken as the row is highlighted (null: none).
    virtual char const* RowVoice(unsigned row) const { return m_pRowVoices[row]; }
    // A frame in which none of the menu's keys was pressed.
    virtual void NoChoice() {}
    // Whether B and the console's B go back; key: B was pressed, not the console's B touched.
    virtual bool HasBack() const { return false; }
    virtual void GoBack(bool) {}
    virtual void AskToQuit() = 0;
    // A layout call other than "ItemDown" and "ResetButtons".
    virtual void OtherCall(char const*) {}

    // The row view tagged row under "items", or null.
    gui::View* Row(unsigned row) const;
    // Row oldItem of items back to white, row newItem in the highlight colour, and the bar moved
    // to it (either view may be null).
    static void HighlightRow(gui::View* items, gui::View* bar, unsigned newItem, unsigned oldItem);

    eEdge m_eEdge = kEdgeStay;
    // The d-pad's moves also play the double-touch prompt.
    bool m_bMoveDoubleClick = false;

private:
    void MoveTo(unsigned row);

    char const* const* m_pRowVoices;
};
