// Fuzz target: any bytes, cut at "####" into the quiz structure, the ranks file and the quiz save
// (missing parts are empty), read by the quiz system. Look-ups inside and around the structure
// stay in bounds; every quiz is then won in turn and the save written, and a second reading of
// that save finds the same states, clicks, times, level, flags and rewards.
#include "progress/QuizSystem.h"
#include "shell/GameData.h"
#include "support/FuzzParts.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

void Require(bool const holds, char const* const what) {
    if (!holds) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

// Everything the save keeps, as text; writable is cleared when a name cannot be written or two
// quizzes share one (the save then names one of them twice).
std::string Kept(QuizSystem& quizzes, bool& writable) {
    std::string kept =
        std::to_string(quizzes.m_iQuizLevel) + "/" + std::to_string(quizzes.m_iQuizCntOnLevel2) +
        (quizzes.m_bNewQuizUnlocked ? "N" : "-") + (quizzes.m_bHasCompletedFirstQuiz ? "F" : "-") +
        (quizzes.m_bAwardedFinalRank ? "A" : "-") + ":";
    for (unsigned i = 0; i < quizzes.m_lRewards.m_uiCount; ++i) {
        kept += quizzes.m_lRewards[i]->m_bUnlocked ? '1' : '0';
    }
    std::set<std::string> names;
    for (unsigned slot = 0; slot < quizzes.m_uiNumBestTimes; ++slot) {
        quizzes.m_uiCurrentQuizNumber = slot + 1;
        kept += ";" + std::to_string(quizzes.GetPlayerTimeInCurrQuiz().Raw());
    }
    for (Wug::ListIterator it = quizzes.m_lQuizSets.First(); !it.IsEnd(); ++it) {
        QuizSystem::QuizSet const& set = *static_cast<QuizSystem::QuizSet const*>(*it);
        for (unsigned g = 0; g < set.m_lGroups.m_uiCount; ++g) {
            for (unsigned q = 0; q < set.m_lGroups[g]->m_lQuizzes.m_uiCount; ++q) {
                QuizSystem::Quiz const& quiz = *set.m_lGroups[g]->m_lQuizzes[q];
                kept += "," + std::to_string(quiz.m_eState) + (quiz.m_bClicked ? "c" : "");
                writable = writable && support::SaveLineHolds(quiz.m_szName) &&
                           names.insert(quiz.m_szName).second;
            }
        }
    }
    return kept;
}

void LookAround(QuizSystem& quizzes) {
    int const groups = static_cast<int>(quizzes.GetTotalQuizGroups());
    for (int group = -1; group <= groups + 1; ++group) {
        quizzes.GetGroupName(group);
        quizzes.IsGroupUnlocked(group);
        for (int index = -1; index <= 6; ++index) {
            bool const exists = quizzes.GetQuiz(index, group) != nullptr;
            Require(exists || (quizzes.GetQuizName(index, group) == nullptr &&
                               quizzes.GetQuizEventName(index, group) == nullptr &&
                               !quizzes.IsQuizUnlocked(index, group)),
                    "a quiz that does not exist answered");
            quizzes.IsQuizCompleted(index, group);
            quizzes.HasBeenClicked(index, group);
        }
    }
    for (unsigned rank = 0; rank <= quizzes.m_lRankNames.m_uiCount; ++rank) {
        Require((quizzes.GetRankName(rank) != nullptr) == (rank < quizzes.m_lRankNames.m_uiCount),
                "a rank past the end");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    support::ScratchTitle const& title = support::FuzzTitle("quizfuzz");
    std::string const input(reinterpret_cast<char const*>(data), size);
    support::WriteFuzzPart(title.Title("xml/design/quiz_structure.xml"),
                           support::FuzzPart(input, 0));
    support::WriteFuzzPart(title.Title("xml/design/ranks.xml"), support::FuzzPart(input, 1));
    support::WriteFuzzPart(title.Profile("quizsave.save"),
                           support::SavePart(support::FuzzPart(input, 2)));
    GameData store;
    store.m_bGetPlayerGrade = false;
    bool writable = true;
    std::string before;
    {
        QuizSystem quizzes;
        Require(quizzes.m_uiNumBestTimes == quizzes.GetTotalQuizCount(), "a time per quiz");
        LookAround(quizzes);
        // Wins in structure order; no quiz line plays (there is no sound here).
        quizzes.m_bPlayPreQuizLine = false;
        for (int group = 1; group <= static_cast<int>(quizzes.GetTotalQuizGroups()); ++group) {
            for (int index = 0; quizzes.GetQuiz(index, group) != nullptr; ++index) {
                quizzes.StartQuiz(quizzes.GetQuizEventName(index, group));
                quizzes.ModifyPlayerTimeInCurrQuiz(math::Fixed::FromRaw(index * 40000 + group));
                quizzes.UnlockNextQuiz();
                quizzes.QuizComplete();
            }
        }
        // A structure with more groups than ranks (or quizzes of one name, of which only the
        // first is ever won) reaches a rank past the ranks: its name is then null.
        unsigned const rank = quizzes.GetCurrentRankIndex();
        Require((quizzes.GetRankName(rank) == nullptr) == (rank >= quizzes.m_lRankNames.m_uiCount),
                "a rank's name exactly for the ranks there are");
        quizzes.Save();
        before = Kept(quizzes, writable);
    }
    bool ignored = true;
    QuizSystem again;
    std::string const after = Kept(again, ignored);
    if (writable && before != after) {
        std::fprintf(stderr, "the quizzes read back differently: %s / %s\n", before.c_str(),
                     after.c_str());
        std::abort();
    }
    QuizSystem::ClearSaveData();
    return 0;
}
