// The sample title's menu as the main menu.
#include "frontend/SampleMenu.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "frontend/FrontendState.h"
#include "frontend/ProgressCheat.h"
#include "gui/Event.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "shell/GameData.h"

SampleMenu::SampleMenu() : fe::Controller(0), m_pView(LoadGuiFromXml(kLayout, true)) {
    if (m_pView == nullptr) {
        DebugPrintf("SampleMenu: %s could not be loaded\n", kLayout);
        return;
    }
    m_pView->m_bVisible = false;
}

SampleMenu::~SampleMenu() {
    delete m_pView;
}

void SampleMenu::Enter() {
    if (m_pView != nullptr) {
        m_pView->m_bVisible = true;
        m_pView->m_bDisabled = false;
    }
    GameData* const data = GameData::s_pData;
    data->m_cMusic.QueueOrPlay("audio/ogg/theme.ogg", "theme", true, true);
    data->m_cMusic.SetVolume(0.5);
    if (data->m_szHQLocation != nullptr) {
        DebugPrintf("Main menu: the headquarters is %s\n", data->m_szHQLocation);
    } else {
        DebugPrintf("Main menu: no headquarters chosen yet\n");
    }
}

void SampleMenu::Update(math::Fixed const dt) {
    m_bUpdated = true;
    if (m_pView != nullptr) {
        m_pView->Process(dt);
    }
    if ((io::Input::s_uiQueryPressed & io::kButtonHome) != 0) {
        FrontendState::s_eNextScreen = kScreenLeave;
    }
    GameData const* const data = GameData::s_pData;
    if ((io::Input::s_uiQueryPressed & io::kButtonHint) != 0 && data != nullptr &&
        data->m_bCheatsEnabled) {
        fe::PlayProgressRound();
    }
}

void SampleMenu::Render2D() {
    if (m_pView != nullptr) {
        m_pView->Render(true);
    }
}

bool SampleMenu::Call(char const* const function, gui::Param const* const params, int const count) {
    if (!str::equals(function, "Choose", true) || count < 1 ||
        params[0].m_iType != gui::Param::kString) {
        return true;
    }
    GameData* const data = GameData::s_pData;
    delete[] data->m_szHQLocation;
    data->m_szHQLocation = str::dup(params[0].m_sText);
    DebugPrintf("Main menu: the headquarters is now %s\n", data->m_szHQLocation);
    data->Save();
    return true;
}
