// The front end (game state 2): the hangar with its menus. It builds and registers the menus,
// and each frame turns a request for another screen into bringing up a menu, starting a game
// mode, or leaving the title. The menus never call each other: they write the screen they want
// into s_eNextScreen.
#pragma once

#include "shell/BaseState.h"

namespace fe {
class Controller;
}  // namespace fe

// The number of a front-end screen or action.
enum FrontendScreen {
    kScreenMainMenu = 0,
    kScreenNone = 1,
    kScreenGameMenu = 2,
    kScreenMicromods = 3,
    kScreenBadges = 4,
    kScreenJournal = 5,
    kScreenOptions = 6,
    kScreenExpansions = 7,
    // The further choice menus' screens (FEChoiceMenu.h), which the front end does not show.
    kScreenGameSub = 8,
    kScreenNewGame = 9,
    kScreenTraining = 10,
    kScreenTrainingDerby = 11,
    kScreenQuizMenu = 12,
    kScreenTrainingMiniGames = 13,
    kScreenStartMission = 14,
    kScreenStartExplorer = 15,
    kScreenStartQuiz = 16,
    kScreenStartTraining = 17,
    kScreenStartDerby = 18,
    kScreenChooseHeadquarters = 19,
    kScreenCredits = 20,
    kScreenQuit = 21,
    kScreenLeave = 22,
};

class FrontendState : public BaseState {
public:
    static constexpr char const* kMusic = "FE_GEN_MMENU_MUSIC_001";

    // firstScreen: the FrontendScreen to start on; data is kept and never read. Builds and
    // registers every menu and, last, the hangar console; the menus start disabled.
    FrontendState(void* firstScreen, void* data);
    // Deletes every menu and the console.
    ~FrontendState() override;

    // The menu music.
    void Spawn() override;
    // One request for another screen acted on once the console is at rest.
    void Update(math::Fixed dt) override;
    void Exit() override;
    // Takes any action name; the menus do their own actions, so there is nothing to do here.
    bool HandleAction(char const* action);

    static FrontendScreen s_eCurScreen;
    static FrontendScreen s_eNextScreen;

    // The controllers as registered (the manager owns them).
    fe::Controller* m_pMainMenu;
    fe::Controller* m_pGameMenu;
    fe::Controller* m_pMicromodsMenu;
    fe::Controller* m_pBadgesMenu;
    fe::Controller* m_pJournalMenu;
    fe::Controller* m_pConsole;
    fe::Controller* m_pOptionsMenu;
    fe::Controller* m_pExpansionsMenu;
    fe::Controller* m_pQuizMenu;
    fe::Controller* m_pCreditsMenu;
    fe::Controller* m_pQuitMenu;
    FrontendScreen m_eStartScreen;
    void* m_pStartData;

private:
    // Brings up the menu of a menu screen once the console is at rest.
    void ShowMenu(FrontendScreen screen);
    // Starts a game mode by requesting the game state once the console (and, unless waitPlane
    // is clear, the hangar's launch) is at rest.
    void StartMode(FrontendScreen screen, int mode, bool waitPlane);
};
