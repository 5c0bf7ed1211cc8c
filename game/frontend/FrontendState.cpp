// The front-end state and its screen switch.
#include "frontend/FrontendState.h"

#include "CAppManager.h"
#include "base/Debug.h"
#include "frontend/FEBadges.h"
#include "frontend/FEConsole.h"
#include "frontend/FEController.h"
#include "frontend/FECredits.h"
#include "frontend/FEExpansions.h"
#include "frontend/FEGameMenu.h"
#include "frontend/FEJournal.h"
#include "frontend/FEManager.h"
#include "frontend/FEMenu.h"
#include "frontend/FEMicromods.h"
#include "frontend/FEOptions.h"
#include "frontend/FEQuitMenu.h"
#include "frontend/FEQuizMenu.h"
#include "frontend/FEScreen.h"
#include "gui/View.h"
#include "shell/GameData.h"
#include "shell/StateManager.h"

#include <cstdint>

// The screen shown and the one asked for; Update acts on every frame while the two differ.
FrontendScreen FrontendState::s_eCurScreen = kScreenNone;
FrontendScreen FrontendState::s_eNextScreen = kScreenNone;

namespace {

// The menus by screen, under the names they are registered with.
struct Menu {
    FrontendScreen m_eScreen;
    char const* m_sName;
};

// Only the screens listed here can be shown by ShowMenu, and each name has to match the one the
// constructor registers.
Menu const l_aMenus[] = {
    {kScreenMainMenu, "mainmenu"},     {kScreenGameMenu, "gamemenu"},
    {kScreenMicromods, "micromods"},   {kScreenBadges, "badges"},
    {kScreenJournal, "journal"},       {kScreenOptions, "options"},
    {kScreenExpansions, "expansions"}, {kScreenQuizMenu, "quizmenu"},
    {kScreenCredits, "credits"},       {kScreenQuit, "quitmenu"},
};

// Null for a screen not in the table, such as kScreenTraining or any start screen.
char const* MenuName(FrontendScreen const screen) {
    for (Menu const& menu : l_aMenus) {
        if (menu.m_eScreen == screen) {
            return menu.m_sName;
        }
    }
    return nullptr;
}

}  // namespace

// firstScreen carries the screen number in the pointer itself: (void*)12, for one, starts on
// kScreenQuizMenu. With s_eCurScreen cleared and s_eNextScreen set to it, the first Update brings
// that screen up.
FrontendState::FrontendState(void* const firstScreen, void* const data)
    : m_eStartScreen(static_cast<FrontendScreen>(reinterpret_cast<std::intptr_t>(firstScreen))),
      m_pStartData(data) {
    // The console's statics are reset before the menus and the console are built.
    FEConsole::ResetStatics();
    s_eCurScreen = kScreenNone;
    s_eNextScreen = m_eStartScreen;
    // All of priority 0, so each goes before the ones built earlier: the console, built last, is
    // drawn first, behind every menu.
    DebugPrintf("Creating Main Menu\n");
    fe::Manager::AddController(new FEMenu, "mainmenu");
    DebugPrintf("Creating Game Menu\n");
    fe::Manager::AddController(new FEGameMenu, "gamemenu");
    DebugPrintf("Creating Micro Menu\n");
    fe::Manager::AddController(new FEMicromods, "micromods");
    DebugPrintf("Creating Badges Menu\n");
    fe::Manager::AddController(new FEBadges, "badges");
    DebugPrintf("Creating Journal Menu\n");
    fe::Manager::AddController(new FEJournal, "journal");
    DebugPrintf("Creating Options Menu\n");
    fe::Manager::AddController(new FEOptions, "options");
    DebugPrintf("Creating Expansions Menu\n");
    fe::Manager::AddController(new FEExpansions, "expansions");
    DebugPrintf("Creating Quiz Menu\n");
    fe::Manager::AddController(new FEQuizMenu, "quizmenu");
    DebugPrintf("Creating Quit Menu\n");
    fe::Manager::AddController(new FEQuitMenu, "quitmenu");
    DebugPrintf("Creating Credits Menu\n");
    fe::Manager::AddController(new FECredits, "credits");
    DebugPrintf("Creating Console Menu\n");
    fe::Manager::AddController(new FEConsole, "console");
    DebugPrintf("Done Creating Menus\n");
    if (m_eStartScreen == kScreenQuizMenu || m_eStartScreen == kScreenGameMenu ||
        m_eStartScreen == kScreenExpansions) {
        FEConsole::s_bForceBack = true;
    }
    // Each controller is fetched back by its registered name; the loop below skips any that comes
    // back null.
    m_pMainMenu = fe::Manager::GetController("mainmenu");
    m_pGameMenu = fe::Manager::GetController("gamemenu");
    m_pMicromodsMenu = fe::Manager::GetController("micromods");
    m_pBadgesMenu = fe::Manager::GetController("badges");
    m_pJournalMenu = fe::Manager::GetController("journal");
    m_pConsole = fe::Manager::GetController("console");
    m_pOptionsMenu = fe::Manager::GetController("options");
    m_pExpansionsMenu = fe::Manager::GetController("expansions");
    m_pQuizMenu = fe::Manager::GetController("quizmenu");
    m_pCreditsMenu = fe::Manager::GetController("credits");
    m_pQuitMenu = fe::Manager::GetController("quitmenu");
    // The console is left out, so it stays enabled; every menu starts disabled, and ShowMenu
    // enables the one asked for.
    for (fe::Controller* const menu :
         {m_pMainMenu, m_pGameMenu, m_pJournalMenu, m_pMicromodsMenu, m_pBadgesMenu,
          m_pOptionsMenu, m_pExpansionsMenu, m_pQuizMenu, m_pQuitMenu, m_pCreditsMenu}) {
        if (menu != nullptr) {
            menu->Disable();
        }
    }
}

FrontendState::~FrontendState() {
    fe::Manager::Cleanup();
}

void FrontendState::Spawn() {
    GameData::s_pData->PlayBGMByID(kMusic, true);
}

void FrontendState::Exit() {
    GameData::s_pData->StopBGMusic();
}

bool FrontendState::HandleAction(char const*) {
    return true;
}

void FrontendState::ShowMenu(FrontendScreen const screen) {
    // Returning leaves s_eCurScreen unchanged, so Update calls again each frame until the console
    // is ready.
    if (!FEConsole::s_bReady) {
        return;
    }
    // A screen without a menu (a choice menu the front end does not build) stays asked for.
    char const* const name = MenuName(screen);
    fe::Controller* const controller = name != nullptr ? fe::Manager::GetController(name) : nullptr;
    if (controller == nullptr) {
        return;
    }
    // Every menu of the screen table is a screen over its own layout.
    FEScreen* const menu = static_cast<FEScreen*>(controller);
    FEConsole::ShowStatic(false);
    menu->Enable();
    menu->ShowView();
    // s_eCurScreen still holds the screen the quit question was asked from, since it changes only
    // after Enter; the quit menu is given that screen.
    if (screen == kScreenQuit) {
        static_cast<FEQuitMenu*>(menu)->SetNextScreen(s_eCurScreen);
    }
    menu->Enter();
    s_eCurScreen = screen;
    // For a person or a test reading the run: which screen the front end brought up.
    DebugPrintf("FrontendState: screen %s\n", name);
}

void FrontendState::StartMode(FrontendScreen const screen, int const mode, bool const waitPlane) {
    // Returning here keeps s_eCurScreen behind s_eNextScreen, so the start is tried again every
    // frame until the console, and the launch when it is waited for, is done.
    if (!FEConsole::s_bReady || (waitPlane && !FEConsole::s_bHangarAnimationComplete)) {
        return;
    }
    FEConsole::ShowStatic(false);
    GameData::s_pData->m_iGameMode = mode;
    // Setting the current screen ends the retries, so the mode is started once.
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
    // Otherwise the game state replaces the front end, and the loading banner shows.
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
    // Each start screen with its mode: a request for kScreenStartQuiz, for one, calls
    // StartMode(kScreenStartQuiz, kModeQuiz, true).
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
    // Any other screen is a menu; kScreenLeave pops the app once the console is ready, and marking
    // it current keeps it from popping twice.
    if (s_eNextScreen != kScreenLeave) {
        ShowMenu(s_eNextScreen);
    } else if (FEConsole::s_bReady) {
        CAppManager::Instance()->PopApp();
        s_eCurScreen = kScreenLeave;
    }
}
