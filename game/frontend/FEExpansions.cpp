// The expansions menu.
#include "frontend/FEExpansions.h"

#include "base/Str.h"
#include "frontend/FEConsole.h"
#include "gui/TextBox.h"
#include "gui/View.h"
#include "shell/GameData.h"
#include "shell/SoundIDs.h"

#include <cstdio>

namespace {

constexpr math::Fixed kOne = math::Fixed::FromRaw(0x10000);
// All four channels at kOne: the white each row is tinted back to when it loses the highlight, and
// the colour an unowned row keeps.
constexpr gfx::Color4 kRowColor = {kOne, kOne, kOne, kOne};
// (1, 0.2, 0, 1): the highlighted row of an owned pack.
constexpr gfx::Color4 kHighlightColor = {kOne, math::Fixed::FromRaw(0x3333), math::Fixed(0), kOne};
// The marker sits this far below the top of its row.
constexpr math::Fixed kMarkerOffset = math::Fixed(2);

// Played each time the highlight moves to another row, by the d-pad or by touch.
constexpr char kHighlightSound[] = "PESK_FieldHighlight_6";
// The pack's lines, numbered from 1 by pack: its name as the row is highlighted (1 to 4, the
// rows' voices below), then the lines of it switched on (5 to 8) and off (9 to 12).
constexpr char kLineStem[] = "FE_GEN_EPACK_MENU_";
// Example: pack index 2 switched on gives 5 + 2 = 7 as the number appended to kLineStem; switched
// off, it gives 9 + 2 = 11.
constexpr unsigned kOnLine = 5;
constexpr unsigned kOffLine = 9;

void Tint(gui::View* const row, gfx::Color4 const& color) {
    if (row != nullptr) {
        row->m_color = color;
        row->ColorChanged();
    }
}

// The pack's line of its switch, queued.
void SayPackLine(unsigned const first, unsigned const pack) {
    // Holds kLineStem with the number FormatNumberedSoundID appends to it.
    char line[24];
    FormatNumberedSoundID(line, sizeof line, kLineStem, first + pack);
    GameData::s_pData->PlayDialogueByID(line, true);
}

// Indexed by row; SelectItem reads a row's voice only for rows below kPacks, the size of this
// table.
char const* const kRowVoices[FEExpansions::kPacks] = {
    "FE_GEN_EPACK_MENU_001", "FE_GEN_EPACK_MENU_002", "FE_GEN_EPACK_MENU_003",
    "FE_GEN_EPACK_MENU_004"};

}  // namespace

// The rows are the packs the device can hold, owned or not (the owned ones raised to four).
FEExpansions::FEExpansions()
    : FERowMenu(kLayout, kPacks, kRowVoices, false),
      m_abPackOn(),
      m_iPackToEnable(-1),
      m_bEnablePending(false),
      m_bDisablePending(false) {
    // A negative value (no pack) or one past the four leaves every row off. Example: active 1 sets
    // m_abPackOn[1] and rewrites row 1 as "Pack 2 - On"; the other rows keep the layout's text.
    int const active = GameData::s_pData->m_iPackMdlActive;
    if (active >= 0 && active < static_cast<int>(kPacks)) {
        m_abPackOn[active] = true;
        ShowState(static_cast<unsigned>(active));
    }
}

bool FEExpansions::Owned(unsigned const pack) {
    // The index check comes first, so a row past the four never reads beyond m_abPackOwned.
    return pack < kPacks && GameData::s_pData->m_abPackOwned[pack];
}

void FEExpansions::ShowState(unsigned const pack) {
    gui::View* const row = Row(pack);
    // A row that is not a textbox keeps its text, since only a textbox is given text here.
    if (row == nullptr || str::cmp(row->GetTypeName(), "textbox") != 0) {
        return;
    }
    char text[16];
    // pack + 1 makes the shown number start at 1; the longest text, "Pack 4 - Off", is 12
    // characters and fits the 16-byte buffer.
    std::snprintf(text, sizeof text, "Pack %u - %s", pack + 1, m_abPackOn[pack] ? "On" : "Off");
    static_cast<gui::TextBox*>(row)->SetText(text);
}

void FEExpansions::SelectItem(unsigned const newItem, unsigned const oldItem,
                              bool const doubleClickVoice, bool const rowVoice) {
    // The root is disabled from an A press until the front end is rebuilt, so the highlight stays
    // put meanwhile.
    if (!ViewActive()) {
        return;
    }
    if (rowVoice && newItem < kPacks) {
        GameData::s_pData->PlayDialogueByID(RowVoice(newItem), false);
    }
    if (doubleClickVoice) {
        GameData::s_pData->PlayDoubleClickVO();
    }
    // The old row turns white before the new one is tinted, so when Enter passes the same row
    // twice an owned row ends highlighted and an unowned one ends white.
    Tint(Row(oldItem), kRowColor);
    gui::View* const row = Row(newItem);
    if (Owned(newItem)) {
        Tint(row, kHighlightColor);
    }
    gui::View* const marker = FindView("SelectedItem");
    if (row != nullptr && marker != nullptr) {
        // The marker follows the row's current y plus kMarkerOffset; nothing moves if either view
        // is missing.
        marker->m_vPos.y = row->m_vPos.y + kMarkerOffset;
        marker->PositionChanged();
    }
}

void FEExpansions::AButtonPress() {
    unsigned const pack = m_uiCurrentItem;
    // An unowned pack, or an index past the four, gets only the refusal chime: no state changes
    // and the root stays enabled.
    if (!Owned(pack)) {
        PlaySound("FE_GEN_FEND_SFX_003");
        return;
    }
    GameData* const data = GameData::s_pData;
    data->StopDialogue();
    PlaySound("PESK_MenuSelectSfx_6");
    // With the root already disabled by an earlier press the sound still plays but nothing
    // toggles, so at most one switch is made per build of the front end.
    if (!ViewActive()) {
        return;
    }
    m_pView->Disable();
    m_abPackOn[pack] = !m_abPackOn[pack];
    ShowState(pack);
    if (m_abPackOn[pack]) {
        SayPackLine(kOnLine, pack);
        // Only the index is kept here; Update passes it to EnableExpansion once the line has
        // ended.
        m_iPackToEnable = static_cast<signed char>(pack);
        m_bEnablePending = true;
    } else {
        SayPackLine(kOffLine, pack);
        // -1 marks no pack to enable; Update takes the disable path instead.
        m_iPackToEnable = -1;
        m_bDisablePending = true;
    }
}

void FEExpansions::Enter() {
    Arrive();
    GameData* const data = GameData::s_pData;
    // Reset to the game data's active pack on each entry, replacing whatever index was left from
    // before.
    m_iPackToEnable = static_cast<signed char>(data->m_iPackMdlActive);
    data->StopDialogue();
    // The same row as old and new with both voices off re-tints the remembered row and places the
    // marker silently.
    SelectItem(m_uiCurrentItem, m_uiCurrentItem, false, false);
}

void FEExpansions::Leave(FrontendScreen const next) {
    HideView();
    FEConsole::ShowStatic(true);
    FEConsole::PauseConsole();
    // The back button is switched off only on the way to the main menu; the quit screen leaves it
    // as it is.
    if (next == kScreenMainMenu) {
        FEConsole::BackButton(false);
    }
    FrontendState::s_eNextScreen = next;
}

void FEExpansions::Exit() {
    GameData::s_pData->StopDialogue();
    Leave(kScreenMainMenu);
}

bool FEExpansions::Step(int const step) {
    // Example with four rows: on row 3 a step of +1 tests 3 + 1 >= 4 and stays; on row 0 a step of
    // -1 stays too.
    bool const atEdge = step > 0 ? m_uiCurrentItem + 1 >= m_uiNumItems : m_uiCurrentItem == 0;
    if (!atEdge) {
        unsigned const next = step > 0 ? m_uiCurrentItem + 1 : m_uiCurrentItem - 1;
        // The old index is passed before m_uiCurrentItem moves, so SelectItem can whiten the row
        // being left.
        SelectItem(next, m_uiCurrentItem, false, true);
        m_uiCurrentItem = next;
        PlaySound(kHighlightSound);
    }
    // The button voice plays and true is returned even at an edge, so the press counts as handled
    // either way.
    GameData::s_pData->PlayButtonVO();
    return true;
}

void FEExpansions::TouchRow(unsigned const row) {
    // A touch plays the row's voice followed by the double-touch prompt.
    SelectItem(row, m_uiCurrentItem, true, true);
    m_uiCurrentItem = row;
    PlaySound(kHighlightSound);
}

void FEExpansions::GoBack(bool const key) {
    BackPressed(key);
    Exit();
}

void FEExpansions::AskToQuit() {
    PlaySound("PESK_HomeSfx_6");
    Leave(kScreenQuit);
}

void FEExpansions::OtherCall(char const* const function) {
    // Only "BackToMain" is handled here; any other name is ignored.
    if (str::equals(function, "BackToMain", true)) {
        Exit();
    }
}

void FEExpansions::Update(math::Fixed const dt) {
    // The switch waits for the confirmation line; the front end is then built again.
    GameData* const data = GameData::s_pData;
    // Each pending change waits until no voice is playing, so the confirmation line is heard in
    // full before the game data switches packs.
    if (m_bEnablePending && !data->IsVoicePlaying()) {
        data->EnableExpansion(m_iPackToEnable);
        m_bEnablePending = false;
    }
    if (m_bDisablePending && !data->IsVoicePlaying()) {
        data->DisableExpansion();
        m_bDisablePending = false;
    }
    UpdateRows(dt, false);
}
