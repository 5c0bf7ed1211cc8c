// The hangar console's flags.
#include "frontend/FEConsole.h"

#include "gui/View.h"

bool FEConsole::s_bReady = false;
bool FEConsole::s_bHangarAnimationComplete = false;
bool FEConsole::s_bForceBack = false;
gui::View* FEConsole::s_pRoot = nullptr;

void FEConsole::ResetStatics() {
    s_bReady = true;
    s_bHangarAnimationComplete = true;
    s_bForceBack = false;
}

void FEConsole::HideMonitor() {
    if (s_pRoot != nullptr) {
        s_pRoot->m_bVisible = false;
    }
    s_bReady = true;
}

void FEConsole::ShowPlane(bool const show) {
    if (!show) {
        s_bHangarAnimationComplete = true;
    }
}
