#include "frontend/ProgressCheat.h"

#include "base/Debug.h"
#include "core/LinkedList.h"
#include "progress/MissionSystem.h"
#include "progress/QuizSystem.h"

namespace fe {

namespace {

MissionSystem::Mission* FirstOpenMission(MissionSystem const& missions) {
    for (Wug::ListIterator set = missions.m_lMissionSets.First(); !set.IsEnd(); ++set) {
        auto const& groups = static_cast<MissionSystem::MissionSet*>(*set)->m_lGroups;
        for (unsigned g = 0; g < groups.m_uiCount; ++g) {
            for (unsigned m = 0; m < groups[g]->m_lMissions.m_uiCount; ++m) {
                if (groups[g]->m_lMissions[m]->m_eState == kMissionOpen) {
                    return groups[g]->m_lMissions[m];
                }
            }
        }
    }
    for (Wug::ListIterator it = missions.m_lBalloonMissions.First(); !it.IsEnd(); ++it) {
        auto* const mission = static_cast<MissionSystem::Mission*>(*it);
        if (mission->m_eState == kMissionOpen) {
            return mission;
        }
    }
    return nullptr;
}

void CompleteMission() {
    MissionSystem* const missions = MissionSystem::m_pInstance;
    MissionSystem::Mission const* const mission =
        missions != nullptr ? FirstOpenMission(*missions) : nullptr;
    if (mission == nullptr) {
        DebugPrintf("Cheat: no open mission to complete\n");
        return;
    }
    DebugPrintf("Cheat: completing mission %s\n", mission->m_szName);
    missions->StartMission(mission->m_szName);
    missions->MissionComplete();
}

void WinQuiz() {
    QuizSystem* const quizzes = QuizSystem::m_pInstance;
    int const groups = quizzes != nullptr ? static_cast<int>(quizzes->GetTotalQuizGroups()) : 0;
    for (int group = 1; group <= groups; ++group) {
        for (int index = 0; quizzes->GetQuiz(index, group) != nullptr; ++index) {
            if (!quizzes->IsQuizUnlocked(index, group) || quizzes->IsQuizCompleted(index, group)) {
                continue;
            }
            char const* const name = quizzes->GetQuizEventName(index, group);
            DebugPrintf("Cheat: winning quiz %s\n", name);
            quizzes->StartQuiz(name);
            quizzes->SetPlayerTimeInCurrQuiz(42.5);
            quizzes->UnlockNextQuiz();
            quizzes->QuizComplete();
            return;
        }
    }
    DebugPrintf("Cheat: no open quiz to win\n");
}

}  // namespace

void PlayProgressRound() {
    CompleteMission();
    WinQuiz();
}

}  // namespace fe
