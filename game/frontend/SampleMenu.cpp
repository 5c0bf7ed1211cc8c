// The sample title's menu as the main menu.
#include "frontend/SampleMenu.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "frontend/FEConsole.h"
#include "frontend/FrontendState.h"
#include "frontend/ProgressCheat.h"
#include "gui/Event.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "progress/QuizSystem.h"
#include "shell/GameData.h"

int SampleMenu::s_iNextTraining = 0;

namespace {

// Sets the game data's choices for the mode; false, with a debug line, when the mode cannot be
// played now.
using ModeChoices = bool (*)(GameData& data);

// For modes that need no choice beforehand; it never refuses.
bool NoChoices(GameData&) {
    return true;
}

// The game data's quiz group and index are handed to FindFirstOpenQuiz to take the first open
// quiz.
bool ChooseQuiz(GameData& data) {
    QuizSystem const* const quizzes = QuizSystem::m_pInstance;
    if (quizzes == nullptr || !quizzes->FindFirstOpenQuiz(data.m_iQuizGroup, data.m_iQuizIndex)) {
        DebugPrintf("Main menu: no open quiz to play\n");
        return false;
    }
    return true;
}

bool ChooseTraining(GameData& data) {
    data.m_iTrainingType = SampleMenu::s_iNextTraining;
    // With four kinds, the press made when the next kind is 3 plays kind 3 and sets the next to (3
    // + 1) % 4 = 0.
    SampleMenu::s_iNextTraining = (SampleMenu::s_iNextTraining + 1) % SampleMenu::kTrainingKinds;
    return true;
}

bool ChooseDerby(GameData& data) {
    data.m_iDerbyZone = SampleMenu::kDerbyZone;
    return true;
}

struct ModeButton {
    char const* m_sCall;
    GameMode m_eMode;
    FrontendScreen m_eScreen;
    ModeChoices m_pChoose;
};

// Call scans this table in order and acts on the first entry whose call name matches; the chooser
// runs before anything changes, so a refusal leaves the mode and screen as they were.
constexpr ModeButton kModeButtons[] = {
    {"StartMission", kModeMission, kScreenStartMission, NoChoices},
    {"StartExplorer", kModeExplorer, kScreenStartExplorer, NoChoices},
    {"StartQuiz", kModeQuiz, kScreenStartQuiz, ChooseQuiz},
    {"StartTraining", kModeTraining, kScreenStartTraining, ChooseTraining},
    {"StartDerby", kModeDerby, kScreenStartDerby, ChooseDerby},
    {"StartHeadquarters", kModeHeadquarters, kScreenChooseHeadquarters, NoChoices},
};

}  // namespace

// With no layout, every use of m_pView is skipped, so the menu still runs but shows nothing.
SampleMenu::SampleMenu() : fe::Controller(0), m_pView(LoadGuiFromXml(kLayout, true)) {
    if (m_pView == nullptr) {
        DebugPrintf("SampleMenu: %s could not be loaded\n", kLayout);
        return;
    }
    m_pView->m_bVisible = false;
}

// The menu owns the loaded view.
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
    // Home and Hint are read from the pad separately each frame; Hint does nothing without game
    // data or with cheats off.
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
    GameData* const data = GameData::s_pData;
    for (ModeButton const& button : kModeButtons) {
        if (!str::equals(function, button.m_sCall, true)) {
            continue;
        }
        // Refused: the call is still reported handled, and nothing else changes.
        if (!button.m_pChoose(*data)) {
            return true;
        }
        data->m_iGameMode = button.m_eMode;
        DebugPrintf("Main menu: %s (quiz %d/%d, training %d, derby %d)\n", button.m_sCall,
                    data->m_iQuizGroup, data->m_iQuizIndex, data->m_iTrainingType,
                    data->m_iDerbyZone);
        data->PlaySFXByID(kSelectSound, false, false, 1);
        // Only the mission mode, and only before the compass-rose story has played, takes the path
        // that pauses the console and keeps the vehicle down.
        if (button.m_eMode == kModeMission && !data->m_bHasPlayedCompassRose) {
            // The compass-rose story comes first, over the front end, with the monitor kept up;
            // the story launches the vehicle and starts the game when it ends.
            FEConsole::ActivateButton(false);
            FEConsole::BackButton(false);
            FEConsole::ShowConsole(false, true);
            FEConsole::ShowStatic(true);
            FEConsole::PauseConsole();
            FEConsole::ShowPlane(false);
        } else {
            // The console closes and the vehicle launches; the front end starts the mode once
            // the launch is over.
            FEConsole::ShowConsole(false, false);
            FEConsole::ShowStatic(true);
            FEConsole::ShowPlane(true);
        }
        FrontendState::s_eNextScreen = button.m_eScreen;
        // The screen hides and stays disabled until the next Enter clears m_bDisabled.
        if (m_pView != nullptr) {
            m_pView->m_bDisabled = true;
            m_pView->m_bVisible = false;
        }
        return true;
    }
    // Anything else is taken only as "Choose" with a first parameter that is a string; other calls
    // and malformed ones are ignored but still reported handled.
    if (!str::equals(function, "Choose", true) || count < 1 ||
        params[0].m_iType != gui::Param::kString) {
        return true;
    }
    // The game data owns the name: the old one is freed with delete[], which does nothing on null,
    // before the one from str::dup is stored.
    delete[] data->m_szHQLocation;
    data->m_szHQLocation = str::dup(params[0].m_sText);
    DebugPrintf("Main menu: the headquarters is now %s\n", data->m_szHQLocation);
    // Saved at once, so the headquarters survives leaving the title.
    data->Save();
    return true;
}
