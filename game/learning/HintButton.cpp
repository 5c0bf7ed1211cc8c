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

// Each name is appended to the base tutorial path by PushTutorial. Ids that go to the maths-facts
// player use the second name.
char const kTutorialModule[] = "Tovu_Tutorials.swf";
char const kMathFactsModule[] = "Drelvy.so";
// The path and the parameter text are at most 255 characters each.
constexpr unsigned kTextSize = 256;

// A text cut to its buffer would start the wrong module or tutorial: one that does not fit
// starts nothing.
void PushTutorial(char const* module, char const* parameters, int const parametersLength) {
    // The length is snprintf's result: a negative value reports an error, and 256 or more means
    // the full text did not fit and was cut.
    if (parametersLength < 0 || static_cast<unsigned>(parametersLength) >= kTextSize) {
        DebugPrintf("HintButton: tutorial parameters too long (%d characters), nothing started\n",
                    parametersLength);
        return;
    }
    char path[kTextSize];
    // The path is checked the same way as the parameters, so a cut path starts nothing.
    int const pathLength = std::snprintf(
        path, sizeof(path), "%s%s", CSystemData::Instance()->GetBaseTutorialPath(), module);
    if (pathLength < 0 || static_cast<unsigned>(pathLength) >= kTextSize) {
        DebugPrintf("HintButton: tutorial path too long (%d characters), nothing started\n",
                    pathLength);
        return;
    }
    DebugPrintf("%s\n%s\n", parameters, path);
    CAppManager::Instance()->PushApp(Glib::ustring(path), Glib::ustring(parameters));
}

// The id goes into the parameter text as it is: one holding '&' or '=' would add or change
// parameters.
bool IsNameable(char const* const tutorialId) {
    // strpbrk finds either character anywhere in the id.
    if (tutorialId == nullptr || std::strpbrk(tutorialId, "&=") != nullptr) {
        DebugPrintf("HintButton: refused the tutorial id \"%s\", nothing started\n",
                    tutorialId != nullptr ? tutorialId : "(null)");
        return false;
    }
    return true;
}

}  // namespace

// The count only ever passes 1 on its way to 2. For example, starting from 0: the first press
// gives 1, which becomes 2; the second gives 3, which becomes 0. So this overload never returns 1.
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
    // The third press of a cycle ends it with 0 and does no other work.
    ++m_iPressCount;
    if (m_iPressCount == 3) {
        m_iPressCount = 0;
        return 0;
    }
    // With a null id, the first press still returns 1 but logs and starts nothing. The second
    // press only returns 2.
    if (m_iPressCount == 1 && tutorialId != nullptr) {
        if (sound != nullptr) {
            sound->StopIfPlaying();
        }
        // Logging is skipped while there is no logger instance.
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
    if (!IsNameable(tutorialId)) {
        return;
    }
    // "MF" anywhere in the id sends myNum, skipBy and result on as operand1, operand2 and result.
    if (std::strstr(tutorialId, "MF") != nullptr) {
        PlayKivMathFactsTutorial(tutorialId, myNum, skipBy, result);
        return;
    }
    char parameters[kTextSize];
    int const length =
        std::snprintf(parameters, sizeof(parameters), "tutorialId=%s&myNum=%d&skipBy=%d",
                      tutorialId, myNum, std::strstr(tutorialId, "1.12") != nullptr ? skipBy : 1);
    PushTutorial(kTutorialModule, parameters, length);
}

void HintButton::PlayKivMathFactsTutorial(char const* const tutorialId, int const operand1,
                                          int const operand2, int const result) {
    // The id is checked here as well, because this method can be called directly and not only
    // through PlayKivTutorial.
    if (!IsNameable(tutorialId)) {
        return;
    }
    char parameters[kTextSize];
    // For example, id "MF3", 6, 7 and 42 give "tutorialId=MF3&operand1=6&operand2=7&result=42".
    int const length = std::snprintf(parameters, sizeof(parameters),
                                     "tutorialId=%s&operand1=%d&operand2=%d&result=%d",
                                     tutorialId, operand1, operand2, result);
    PushTutorial(kMathFactsModule, parameters, length);
}
