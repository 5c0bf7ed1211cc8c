// The balloon-derby training menu.
#include "frontend/FEBalloonDerby.h"

#include "base/Str.h"
#include "gui/TextBox.h"
#include "shell/GameData.h"

namespace {

// One line per row in tag order; RowVoice can replace it for a row reading "Australia" or
// "Europe".
char const* const kRowVoices[FEBalloonDerby::kRows] = {
    "FE_GEN_TRAIN_BDMENU_001", "FE_GEN_TRAIN_BDMENU_002", "FE_GEN_TRAIN_BDMENU_003",
    "FE_GEN_TRAIN_BDMENU_004", "FE_GEN_TRAIN_BDMENU_005", "FE_GEN_TRAIN_BDMENU_006",
    "FE_GEN_TRAIN_BDMENU_007"};

// Null for a missing view or one whose type name is not "textbox", checked before the cast.
gui::TextBox* AsText(gui::View* const view) {
    return view != nullptr && str::cmp(view->GetTypeName(), "textbox") == 0
               ? static_cast<gui::TextBox*>(view)
               : nullptr;
}

}  // namespace

FEBalloonDerby::FEBalloonDerby() : FEChoiceMenu(kLayout, kRows, kRowVoices, 0, kScreenTraining) {
    m_eEdge = kEdgeWrap;
    // Relabelling the row also stops RowVoice from matching "Australia" on it, so it then speaks
    // its line from kRowVoices.
    if (!GameData::s_pData->m_bLocaleUSorCA) {
        if (gui::TextBox* const oceanic = AsText(Row(kOceanicRow))) {
            oceanic->SetText("Oceanic");
        }
    }
}

void FEBalloonDerby::Choose(unsigned const row) {
    // The derby region is the row's index, 0 to 6.
    GameData::s_pData->m_iDerbyZone = static_cast<int>(row);
    LeaveForGame(kScreenStartDerby);
}

void FEBalloonDerby::TouchRow(unsigned const row) {
    PlaySound("PESK_FieldHighlight_6");
    GameData::s_pData->PlayDoubleClickVO();
    SelectItem(row, m_uiCurrentItem, false, true);
    m_uiCurrentItem = row;
}

char const* FEBalloonDerby::RowVoice(unsigned const row) const {
    gui::TextBox const* const text = AsText(Row(row));
    char const* const reads = text != nullptr ? text->GetText() : nullptr;
    if (reads != nullptr && str::cmp(reads, "Australia") == 0) {
        return GameData::s_pData->m_bLocaleUSorCA ? "FE_GEN_TRAIN_BDMENU_006"
                                                  : "FE_GEN_TRAIN_BDMENU_007";
    }
    if (reads != nullptr && str::cmp(reads, "Europe") == 0) {
        return "FE_GEN_TRAIN_BDMENU_008";
    }
    return FEChoiceMenu::RowVoice(row);
}
