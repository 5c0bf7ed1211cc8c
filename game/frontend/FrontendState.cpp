// The front-end state and its screen switch.
#include "frontend/FrontendState.h"

#include "CAppManager.h"
#include "base/Debug.h"
#include "frontend/FEConsole.h"
#include "frontend/FEController.h"
#include "frontend/FEManager.h"
#include "frontend/SampleMenu.h"
#include "gui/View.h"
#include "shell/GameData.h"
#include "shell/StateManager.h"

#include <cstdint>

FrontendScreen FrontendState::s_eCurScreen = kScreenNone;
FrontendScreen FrontendState::s_eNextScreen = kScreenNone;

namespace {

// The menus by screen, under the names they are registered with.
struct Menu {
    FrontendScreen m_eScreen;
    char const* m_sName;
};

Menu const l_aMenus[] = {
    {kScreenMainMenu, "mainmenu"},     {kScreenGameMenu, "gamemenu"},
    {kScreenMicromods, "micromods"},   {kScreenBadges, "badges"},
    {kScreenJournal, "journal"},       {kScreenOptions, "options"},
    {kScreenExpansions, "expansions"}, {kScreenQuizMenu, "quizmenu"},
    {kScreenCredits, "credits"},       {kScreenQuit, "quitmenu"},
};

char const* MenuName(FrontendScreen const screen) {
    for (Menu const& menu : l_aMenus) {
        if (menu.m_eScreen == screen) {
            return menu.m_sName;
        }
    }
    return nullptr;
}

}  // namespace

FrontendState::FrontendState(void* const firstScreen, void* const data)
    : m_pMainMenu(nullptr),
      m_pConsole(nullptr),
      m_eStartScreen(static_cast<FrontendScreen>(reinterpret_cast<std::intptr_t>(firstScreen))),
      m_pStartData(data) {
    FEConsole::ResetStatics();
    s_eCurScreen = kScreenNone;
    s_eNextScreen = m_eStartScreen;
    // The menus built so far: the sample title's main menu. The console comes last, so that it
    // is drawn first, behind the menus; its start-up brings the monitor up before the first
    // menu.
    DebugPrintf("Creating Main Menu\n");
    fe::Manager::AddController(new SampleMenu, "mainmenu");
    DebugPrintf("Creating Console Menu\n");
    fe::Manager::AddController(new FEConsole, "console");
    DebugPrintf("Done Creating Menus\n");
    if (m_eStartScreen == kScreenQuizMenu || m_eStartScreen == kScreenGameMenu ||
        m_eStartScreen == kScreenExpansions) {
        FEConsole::s_bForceBack = true;
    }
    m_pMainMenu = fe::Manager::GetController("mainmenu");
    m_pConsole = fe::Manager::GetController("console");
    for (Menu const& menu : l_aMenus) {
        fe::Controller* const controller = fe::Manager::GetController(menu.m_sName);
        if (controller != nullptr) {
            controller->Disable();
        }
    }
}

FrontendState::~FrontendState() {
    fe::Manager::Cleanup();
}

// The menu music comes with the sound-id table; the sample menu plays the title's theme.
void FrontendState::Spawn() {}

void FrontendState::Exit() {
    GameData::s_pData->m_cMusic.StopIfPlaying();
}

void FrontendState::ShowMenu(FrontendScreen screen) {
    if (!FEConsole::s_bReady) {
        return;
    }
    fe::Controller* menu = fe::Manager::GetController(MenuName(screen));
    if (menu == nullptr && screen != kScreenMainMenu) {
        // Only the sample menu is built: it stands in for the menus still to come (the game
        // menu the end of a quiz or a training game asks for), so the child is never left on
        // an empty screen.
        DebugPrintf("Frontend: no menu for screen %d; the main menu stands in\n",
                    static_cast<int>(screen));
        screen = s_eNextScreen = kScreenMainMenu;
        menu = fe::Manager::GetController(MenuName(screen));
    }
    if (menu == nullptr) {
        return;
    }
    FEConsole::ShowStatic(false);
    menu->Enable();
    menu->Enter();
    s_eCurScreen = screen;
}

void FrontendState::StartMode(FrontendScreen const screen, int const mode, bool const waitPlane) {
    if (!FEConsole::s_bReady || (waitPlane && !FEConsole::s_bHangarAnimationComplete)) {
        return;
    }
    FEConsole::ShowStatic(false);
    GameData::s_pData->m_iGameMode = mode;
    s_eCurScreen = screen;
    if (screen == kScreenStartMission && !GameData::s_pData->m_bHasPlayedCompassRose) {
        // The compass-rose story comes first, over the front end; it starts the game itself.
        if (FEConsole::s_pRoot != nullptr) {
            FEConsole::s_pRoot->m_bVisible = false;
        }
        GameData::s_pData->m_cMusic.StopIfPlaying();
        StateManager::s_pInstance->RequestNewLayeredState(kStateNisDialog,
                                                          reinterpret_cast<void*>(1), nullptr);
        return;
    }
    StateManager::s_pInstance->RequestNewState(kStateGame, nullptr, nullptr);
    FEConsole::ShowLoadingBanner();
}

void FrontendState::Update(math::Fixed) {
    if (s_eCurScreen == s_eNextScreen) {
        return;
    }
    // The screens that start a game mode; only the headquarters choice does not wait for the
    // hangar's launch.
    struct Start {
        FrontendScreen m_eScreen;
        GameMode m_eMode;
        bool m_bWaitPlane;
    };
    static Start const kStarts[] = {
        {kScreenStartMission, kModeMission, true},
        {kScreenStartExplorer, kModeExplorer, true},
        {kScreenStartQuiz, kModeQuiz, true},
        {kScreenStartTraining, kModeTraining, true},
        {kScreenStartDerby, kModeDerby, true},
        {kScreenChooseHeadquarters, kModeHeadquarters, false},
    };
    for (Start const& start : kStarts) {
        if (start.m_eScreen == s_eNextScreen) {
            StartMode(start.m_eScreen, start.m_eMode, start.m_bWaitPlane);
            return;
        }
    }
    if (s_eNextScreen != kScreenLeave) {
        ShowMenu(s_eNextScreen);
    } else if (FEConsole::s_bReady) {
        CAppManager::Instance()->PopApp();
        s_eCurScreen = kScreenLeave;
    }
}
