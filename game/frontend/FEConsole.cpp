// The hangar console's flags. Until the console's own screen is built every change of it is at
// rest at once, so nothing holds the menus back.
#include "frontend/FEConsole.h"

#include "gui/View.h"

bool FEConsole::s_bReady = false;
bool FEConsole::s_bHangarAnimationComplete = false;
bool FEConsole::s_bForceBack = false;
bool FEConsole::s_bMonitorDown = true;
gui::View* FEConsole::s_pRoot = nullptr;

namespace {

bool l_bAPressed = false;
bool l_bBPressed = false;

}  // namespace

void FEConsole::ResetStatics() {
    s_bReady = true;
    s_bHangarAnimationComplete = true;
    s_bForceBack = false;
    s_bMonitorDown = false;
    l_bAPressed = false;
    l_bBPressed = false;
}

void FEConsole::ShowStatic(bool) {}

void FEConsole::ShowConsole(bool const show, bool const keepMonitor) {
    s_bMonitorDown = !show && !keepMonitor;
    s_bReady = true;
}

void FEConsole::PauseConsole() {
    s_bReady = true;
}

void FEConsole::HideMonitor() {
    if (s_pRoot != nullptr) {
        s_pRoot->m_bVisible = false;
    }
    s_bMonitorDown = true;
    s_bReady = true;
}

void FEConsole::ActivateButton(bool) {
    s_bReady = true;
}

void FEConsole::BackButton(bool) {
    s_bReady = true;
}

void FEConsole::SelectA(bool) {}

void FEConsole::DeselectA() {}

void FEConsole::SelectB(bool) {}

void FEConsole::DeselectB() {}

bool FEConsole::WasAPressed() {
    bool const pressed = l_bAPressed;
    l_bAPressed = false;
    return pressed;
}

bool FEConsole::WasBPressed() {
    bool const pressed = l_bBPressed;
    l_bBPressed = false;
    return pressed;
}

void FEConsole::ShowPlane(bool const show) {
    if (!show) {
        s_bHangarAnimationComplete = true;
    }
}

void FEConsole::MoveVehicle(bool) {}

void FEConsole::ShowHangarLights(bool) {}

void FEConsole::InitMenu(gui::View*, unsigned char, bool) {}

void FEConsole::ChangeTheme() {}
