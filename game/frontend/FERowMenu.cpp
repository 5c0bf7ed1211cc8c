// The row menus' input, touches and highlight.
#include "frontend/FERowMenu.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "frontend/FEConsole.h"
#include "gui/Event.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "shell/GameData.h"

namespace {

// The sound of the highlight moving by one d-pad step or by a touch; the wrap at an edge goes
// without it.
constexpr char kHighlightSound[] = "PESK_FieldHighlight_6";

constexpr math::Fixed kOne = math::Fixed::FromRaw(0x10000);
constexpr gfx::Color4 kRowColor = {kOne, kOne, kOne, kOne};
// (1, 0.2, 0, 1): the highlighted row.
constexpr gfx::Color4 kHighlightColor = {kOne, math::Fixed::FromRaw(13107), math::Fixed(0), kOne};
// The bar sits this far below the top of its row.
constexpr math::Fixed kBarOffset = math::Fixed(2);

// Sets the colour, then tells the view it changed so that the new tint is applied. A null row,
// from a tag the layout lacks, is skipped.
void Tint(gui::View* const row, gfx::Color4 const& color) {
    if (row != nullptr) {
        row->m_color = color;
        row->ColorChanged();
    }
}

gui::View* Tagged(gui::View* const parent, unsigned const tag) {
    return parent != nullptr ? parent->GetChildByID(static_cast<int>(tag)) : nullptr;
}

}  // namespace

FERowMenu::FERowMenu(char const* const layout, unsigned const rows,
                     char const* const* const rowVoices, bool const pictures)
    : FEScreen(layout), m_uiCurrentItem(0), m_uiNumItems(rows), m_pRowVoices(rowVoices) {
    static char const* const kNeeded[] = {"items", "SelectedItem", nullptr};
    static char const* const kPictures[] = {"MonitorBG", nullptr};
    ReportMissingViews(kNeeded);
    if (pictures) {
        ReportMissingViews(kPictures);
    }
    gui::View* const items = FindView("items");
    // This only reports the rows 0 to rows - 1 that the layout lacks. The menu still runs, and
    // Tint simply skips those rows.
    for (unsigned row = 0; items != nullptr && row < rows; ++row) {
        if (Tagged(items, row) == nullptr) {
            DebugPrintf("FERowMenu: %s has no row %u\n", layout, row);
        }
    }
    FEConsole::InitMenu(m_pView, static_cast<unsigned char>(rows), true);
}

void FERowMenu::SelectItem(unsigned const newItem, unsigned const oldItem,
                           bool const doubleClickVoice, bool const rowVoice) {
    if (!ViewActive()) {
        return;
    }
    gui::View* const pictures = FindView("MonitorBG");
    // Every picture except newItem's is hidden, so a newItem past the last row hides all of them.
    for (unsigned row = 0; pictures != nullptr && row < m_uiNumItems; ++row) {
        if (gui::View* const picture = Tagged(pictures, row)) {
            picture->m_bVisible = row == newItem;
        }
    }
    GameData* const data = GameData::s_pData;
    // A row without a line (null) says nothing.
    char const* const voice = rowVoice && newItem < m_uiNumItems ? RowVoice(newItem) : nullptr;
    if (voice != nullptr) {
        data->PlayDialogueByID(voice, false);
    }
    if (doubleClickVoice) {
        data->PlayDoubleClickVO();
    }
    HighlightRow(FindView("items"), FindView("SelectedItem"), newItem, oldItem);
}

void FERowMenu::HighlightRow(gui::View* const items, gui::View* const bar, unsigned const newItem,
                             unsigned const oldItem) {
    // The old row is whitened first, so when oldItem equals newItem (the repeat at an edge) the
    // row still ends up lit.
    Tint(Tagged(items, oldItem), kRowColor);
    gui::View* const row = Tagged(items, newItem);
    Tint(row, kHighlightColor);
    if (row != nullptr && bar != nullptr) {
        // Only the bar's vertical position follows the row; its x stays where the layout placed
        // it.
        bar->m_vPos.y = row->m_vPos.y + kBarOffset;
        bar->PositionChanged();
    }
}

gui::View* FERowMenu::Row(unsigned const row) const {
    return Tagged(FindView("items"), row);
}

void FERowMenu::MoveTo(unsigned const row) {
    // SelectItem runs before m_uiCurrentItem changes, because it needs the previous row in order
    // to tint it back to white.
    SelectItem(row, m_uiCurrentItem, m_bMoveDoubleClick, true);
    m_uiCurrentItem = row;
    PlaySound(kHighlightSound);
}

bool FERowMenu::Step(int const step) {
    // With no rows there is nothing to move to, and no button prompt plays either.
    if (m_uiNumItems == 0) {
        return true;
    }
    unsigned const last = m_uiNumItems - 1;
    // Example with four rows (last is 3): at row 3, step +1 is at the edge. kEdgeWrap then lights
    // row 0, kEdgeRepeat says row 3 again, and kEdgeStay changes nothing.
    bool const atEdge = step > 0 ? m_uiCurrentItem >= last : m_uiCurrentItem == 0;
    if (!atEdge) {
        MoveTo(step > 0 ? m_uiCurrentItem + 1 : m_uiCurrentItem - 1);
    } else if (m_eEdge == kEdgeRepeat) {
        SelectItem(m_uiCurrentItem, m_uiCurrentItem, m_bMoveDoubleClick, true);
    } else if (m_eEdge == kEdgeWrap) {
        unsigned const other = step > 0 ? 0 : last;
        SelectItem(other, m_uiCurrentItem, m_bMoveDoubleClick, true);
        m_uiCurrentItem = other;
    }
    // Every step that reaches here ends with the button prompt, whether the highlight moved or
    // not. This version always returns true, so after a d-pad press TakeInput tests no further
    // keys.
    GameData::s_pData->PlayButtonVO();
    return true;
}

void FERowMenu::TouchRow(unsigned const row) {
    // A touch always adds the double-touch prompt, since touching the now highlighted row a second
    // time chooses it.
    SelectItem(row, m_uiCurrentItem, true, true);
    m_uiCurrentItem = row;
    PlaySound(kHighlightSound);
}

void FERowMenu::UpdateRows(math::Fixed const dt, bool const waitForDraw) {
    if (m_pView != nullptr) {
        // The root is processed even while it is disabled, and m_bUpdated is set every frame
        // whether or not input is taken.
        m_pView->Process(dt);
    }
    m_bUpdated = true;
    // With waitForDraw, input waits until Render2D has cleared m_bJustEntered, so the key that
    // opened the screen does not also act in it.
    if (!ViewActive() || (waitForDraw && m_bJustEntered)) {
        return;
    }
    bool const consoleA = FEConsole::WasAPressed();
    bool const consoleB = FEConsole::WasBPressed();
    TakeInput(consoleA, consoleB);
}

void FERowMenu::TakeInput(bool const consoleA, bool const consoleB) {
    ButtonMask const pressed = io::Input::s_uiQueryPressed;
    bool const down = (pressed & io::kButtonDown) != 0;
    // Down wins when both are held.
    bool const up = !down && (pressed & io::kButtonUp) != 0;
    if ((down && Step(1)) || (up && Step(-1))) {
        return;
    }
    if ((pressed & io::kButtonA) != 0 || consoleA) {
        // The console's A is shown pressed only when the pad key, rather than a touch on the
        // console, made the choice.
        if (!consoleA) {
            FEConsole::SelectA(true);
        }
        CountButtonChoice();
        AButtonPress();
    } else if (((pressed & io::kButtonB) != 0 || consoleB) && HasBack()) {
        GoBack(!consoleB);
    } else if ((pressed & io::kButtonHome) != 0) {
        AskToQuit();
    } else {
        NoChoice();
    }
}

bool FERowMenu::Call(char const* const function, gui::Param const* const params, int const count) {
    // Touches before the first draw are ignored, as are all touches while the root is disabled;
    // every call returns true.
    if (!ViewActive() || m_bJustEntered) {
        return true;
    }
    if (str::equals(function, "ItemDown", true)) {
        int row = 0;
        if (!NumberParam(params, count, row)) {
            return true;
        }
        // A row the menu does not have (the layout tagged one too many) is not chosen.
        if (row < 0 || static_cast<unsigned>(row) >= m_uiNumItems) {
            DebugPrintf("FERowMenu: %s has no row %d to touch\n", m_sLayout, row);
            return true;
        }
        // Touching the highlighted row chooses it. It counts as a touch choice, so the
        // double-touch prompt stops.
        if (static_cast<unsigned>(row) == m_uiCurrentItem) {
            CountTouchChoice();
            AButtonPress();
            return true;
        }
        TouchRow(static_cast<unsigned>(row));
    } else if (str::equals(function, "ResetButtons", true)) {
        FEConsole::DeselectA();
        FEConsole::DeselectB();
    } else {
        OtherCall(function);
    }
    return true;
}
