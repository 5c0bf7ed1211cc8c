/*
 * Plays one round of progress through the mission and quiz systems' own calls. The first open
 * mission is started and completed, then the first open quiz is started, given its time, has the
 * next quiz unlocked and is completed. The halves stand apart, so a missing system or nothing open
 * skips only its half, with a debug line.
 */
#include "frontend/ProgressCheat.h"

#include "base/Debug.h"
#include "progress/MissionSystem.h"
#include "progress/QuizSystem.h"

namespace fe {

namespace {

void CompleteMission() {
    MissionSystem* const missions = MissionSystem::m_pInstance;
    MissionSystem::Mission const* const mission =
        missions != nullptr ? missions->FindMissionInState(kMissionOpen) : nullptr;
    if (mission == nullptr) {
        DebugPrintf("Cheat: no open mission to complete\n");
        return;
    }
    DebugPrintf("Cheat: completing mission %s\n", mission->m_szName);
    // MissionComplete takes no name, so the mission is started first.
    missions->StartMission(mission->m_szName);
    missions->MissionComplete();
}

void WinQuiz() {
    QuizSystem* const quizzes = QuizSystem::m_pInstance;
    int group = 0;
    int index = 0;
    if (quizzes == nullptr || !quizzes->FindFirstOpenQuiz(group, index)) {
        DebugPrintf("Cheat: no open quiz to win\n");
        return;
    }
    char const* const name = quizzes->GetQuizEventName(index, group);
    DebugPrintf("Cheat: winning quiz %s\n", name);
    quizzes->StartQuiz(name);
    quizzes->SetPlayerTimeInCurrQuiz(42.5);
    quizzes->UnlockNextQuiz();
    quizzes->QuizComplete();
}

}  // namespace

void PlayProgressRound() {
    CompleteMission();
    WinQuiz();
}

}  // namespace fe
