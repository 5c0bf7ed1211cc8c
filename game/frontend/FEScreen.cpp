// The menus' common ground.
#include "frontend/FEScreen.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "frontend/FEConsole.h"
#include "gui/Event.h"
#include "gui/TextBox.h"
#include "gui/View.h"
#include "shell/GameData.h"

#include <cstdint>

namespace {

// The prompts play while their counter is at most this.
constexpr unsigned kPromptLimit = 2;

// Example: a counter at 0 becomes 3 and the game data is saved. A counter at 3 stays as it is and
// nothing is saved, so repeated choices do not save again.
void CountChoice(std::uint8_t& counter) {
    if (counter <= kPromptLimit) {
        counter = kPromptLimit + 1;
        GameData::s_pData->Save();
    }
}

}  // namespace

FEScreen::FEScreen(char const* const layout)
    : fe::Controller(0), m_pView(nullptr), m_bJustEntered(false), m_sLayout(layout) {
    m_pView = LoadGuiFromXml(layout, true);
    if (m_pView == nullptr) {
        DebugPrintf("FEScreen: %s could not be loaded; the menu does nothing\n", layout);
        return;
    }
    // The root starts disabled, so it takes no input until Arrive or ShowView enables it.
    m_pView->Disable();
}

FEScreen::~FEScreen() {
    // The menu owns the root; deleting a null root does nothing.
    delete m_pView;
}

void FEScreen::Render2D() {
    if (m_pView != nullptr) {
        m_pView->Render(true);
    }
    // This is cleared after drawing, even without a root. From the next frame on, touches count,
    // and so do keys in menus that wait for the draw.
    m_bJustEntered = false;
}

void FEScreen::ShowView() {
    if (m_pView != nullptr) {
        m_pView->m_bVisible = true;
        m_pView->Enable();
    }
}

void FEScreen::HideView() {
    if (m_pView != nullptr) {
        // The root is disabled before it is hidden, so ViewActive is false from here on and the
        // menu takes no more input.
        m_pView->Disable();
        m_pView->m_bVisible = false;
    }
}

bool FEScreen::ViewActive() const {
    return m_pView != nullptr && !m_pView->m_bDisabled;
}

gui::View* FEScreen::FindView(char const* const name) const {
    return m_pView != nullptr ? m_pView->GetSubview(name) : nullptr;
}

void FEScreen::Arrive() {
    FEConsole::DeselectA();
    FEConsole::DeselectB();
    m_bJustEntered = true;
    if (m_pView != nullptr) {
        m_pView->Enable();
    }
}

void FEScreen::ReportMissingViews(char const* const* names) const {
    if (m_pView == nullptr) {
        // A layout that failed to load was already reported by the constructor, so no view is
        // listed.
        return;
    }
    for (; *names != nullptr; ++names) {
        if (FindView(*names) == nullptr) {
            DebugPrintf("FEScreen: %s has no view \"%s\"\n", m_sLayout, *names);
        }
    }
}

void FEScreen::PlaySound(char const* const id) {
    GameData::s_pData->PlaySFXByID(id, false, false, 1);
}

void FEScreen::ShowAndEnable(gui::View* const view, bool const shown) {
    if (view == nullptr) {
        return;
    }
    view->m_bVisible = shown;
    if (shown) {
        view->Enable();
    } else {
        view->Disable();
    }
}

void FEScreen::ShowPressed(char const* const name, bool const pressed) const {
    char face[48];
    // Example: "UpArrow" gives "UpArrowNormal" and "UpArrowSelected"; a face the layout lacks is
    // skipped by ShowAndEnable.
    str::print(face, sizeof face, "%sNormal", name);
    ShowAndEnable(FindView(face), !pressed);
    str::print(face, sizeof face, "%sSelected", name);
    ShowAndEnable(FindView(face), pressed);
}

void FEScreen::BackPressed(bool const key) {
    if (key) {
        FEConsole::SelectB(true);
    }
    PlaySound("FE_GEN_FEND_SFX_004");
}

bool FEScreen::NumberParam(gui::Param const* const params, int const count, int& number) {
    // Only the first parameter is read, and it must be of number type; otherwise number is left
    // unchanged.
    if (count < 1 || params[0].m_iType != gui::Param::kNumber) {
        return false;
    }
    number = params[0].m_fValue.ToInt();
    return true;
}

void FEScreen::CountButtonChoice() {
    CountChoice(GameData::s_pData->m_iNumButtonFE);
}

void FEScreen::CountTouchChoice() {
    CountChoice(GameData::s_pData->m_iNumClickFE);
}

gui::View* FEScreen::Child(gui::View* const parent, char const* const name) {
    return parent != nullptr ? parent->GetSubview(name) : nullptr;
}

gui::TextBox* FEScreen::AsTextBox(gui::View* const view) {
    // The type name is checked before the cast, so a view of another type is not returned as a
    // textbox.
    return view != nullptr && str::cmp(view->GetTypeName(), "textbox") == 0
               ? static_cast<gui::TextBox*>(view)
               : nullptr;
}
