// The Hint button's press cycle and the tutorial modules it starts through the application
// manager.
#include "learning/HintButton.h"

#include "CAppManager.h"
#include "CSystemData.h"
#include "audio/Sound.h"
#include "base/Debug.h"
#include "learning/Logger.h"

#include <cstdio>
#include <cstring>

namespace {

char const kTutorialModule[] = "Tovu_Tutorials.swf";
char const kMathFactsModule[] = "Drelvy.so";
// The path and the parameter text are at most 255 characters each.
constexpr unsigned kTextSize = 256;

void PushTutorial(char const* module, char const* parameters) {
    char path[kTextSize];
    std::snprintf(path, sizeof(path), "%s%s", CSystemData::Instance()->GetBaseTutorialPath(),
                  module);
    DebugPrintf("%s\n%s\n", parameters, path);
    CAppManager::Instance()->PushApp(Glib::ustring(path), Glib::ustring(parameters));
}

}  // namespace

int HintButton::Pressed() {
    ++m_iPressCount;
    if (m_iPressCount == 3) {
        m_iPressCount = 0;
    } else if (m_iPressCount == 1) {
        m_iPressCount = 2;
    }
    return m_iPressCount;
}

int HintButton::Pressed(char const* const tutorialId, int const hintNumber, int const a,
                        int const b, int const c, char const* const hintText,
                        audio::Sound* const sound) {
    ++m_iPressCount;
    if (m_iPressCount == 3) {
        m_iPressCount = 0;
        return 0;
    }
    if (m_iPressCount == 1 && tutorialId != nullptr) {
        if (sound != nullptr) {
            sound->StopIfPlaying();
        }
        if (CLogger::m_pInstance != nullptr) {
            CLogger::m_pInstance->LogHint(hintText, hintNumber);
        }
        PlayKivTutorial(tutorialId, a, b, c);
        return 1;
    }
    return m_iPressCount;
}

void HintButton::PlayKivTutorial(char const* const tutorialId, int const myNum, int const skipBy,
                                 int const result) {
    if (std::strstr(tutorialId, "MF") != nullptr) {
        PlayKivMathFactsTutorial(tutorialId, myNum, skipBy, result);
        return;
    }
    char parameters[kTextSize];
    std::snprintf(parameters, sizeof(parameters), "tutorialId=%s&myNum=%d&skipBy=%d", tutorialId,
                  myNum, std::strstr(tutorialId, "1.12") != nullptr ? skipBy : 1);
    PushTutorial(kTutorialModule, parameters);
}

void HintButton::PlayKivMathFactsTutorial(char const* const tutorialId, int const operand1,
                                          int const operand2, int const result) {
    char parameters[kTextSize];
    std::snprintf(parameters, sizeof(parameters),
                  "tutorialId=%s&operand1=%d&operand2=%d&result=%d", tutorialId, operand1,
                  operand2, result);
    PushTutorial(kMathFactsModule, parameters);
}
