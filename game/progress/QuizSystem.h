// The quizzes of quiz mode: the sets, groups and quizzes of "quiz_structure.xml" (an active
// expansion pack's copy first) with their locked, open and complete states, the child's best
// time per quiz, the quiz level the minigames play at, the rank names of "ranks.xml" and the
// rank reached, and six fixed rewards for the learning log; kept in "quizsave.save" (one file
// per expansion pack). One of the progress singletons the state changes make and end.
#pragma once

#include "core/LinkedList.h"
#include "core/List.h"
#include "math/Fixed.h"

#include <cstdint>

namespace xml {
struct Element;
}

struct SaveOwner;

class QuizSystem {
public:
    // Its save file, with the table of the keys its writer writes, which the check follows.
    static SaveOwner const kSave;

    // A quiz's state, saved as its number.
    enum eQuizState : std::int32_t {
        kLocked = 0,
        kOpen = 1,
        kComplete = 2,
    };

    // Texts are owned copies, "" for an absent attribute except the alt name.
    struct Quiz {
        // Also the activator in the events file that plays it, and its key in the save.
        char* m_szName;
        // The name shown outside US and Canadian locales; null when the file gives none.
        char* m_szAlt;
        // Voice ids of the name and of the description the quiz menu reads.
        char* m_szNameVo;
        char* m_szInfoVo;
        std::int32_t m_eState;
        // The quiz menu has marked it.
        bool m_bClicked;
    };

    struct QuizGroup {
        // 1-based among the groups of its set.
        unsigned m_uiNumber;
        char* m_szName;
        char* m_szAward;
        bool m_bReached;
        // Owned.
        Wug::List<Quiz*> m_lQuizzes{5};
    };

    struct QuizSet {
        // Owned.
        Wug::List<QuizGroup*> m_lGroups{6};
    };

    // Won by completing the quiz of the same name at m_uiMinLevel or above.
    struct QuizReward {
        char const* m_szName;
        std::uint8_t m_uiMinLevel;
        // The number the learning log records.
        std::uint8_t m_uiLogId;
        bool m_bUnlocked;
    };

    static constexpr int kMaxQuizLevel = 2;
    // The explorer-point type of a new best time.
    static constexpr int kRecordPointType = 10;

    // Reads the structure, the ranks and the save, then applies the player's grade.
    QuizSystem();
    ~QuizSystem();
    QuizSystem(QuizSystem const&) = delete;
    QuizSystem& operator=(QuizSystem const&) = delete;

    void ParseQuizStructureXml();
    void ParseRanksFromXml();
    // False when the file could not be written (the old one stays).
    bool Save() const;
    // A save that checks out gives each value it holds to what its key names: the leading values,
    // the rewards and the quizzes by their names, in any order; what it does not hold keeps its
    // state. Of a damaged save nothing is taken: its whole copy is read instead, or else nothing
    // changes (SaveReader).
    void Load();
    // Deletes the save and its four expansion variants; the state in memory stays.
    static void ClearSaveData();
    // The level from the player's grade, once per player (see m_bGetPlayerGrade); not the guest.
    void GetPlayerLevel();

    // Makes the first quiz of exactly that name current; nothing when there is none.
    void StartQuiz(char const* name);
    void PlayCurrentQuizName() const;
    // The running number stays.
    void QuizComplete();
    // A won quiz: rewards, the level's rise, and on its first win the next quiz or group (or the
    // final rank), the badges' count and a save.
    void UnlockNextQuiz();
    // Opens the quiz after the current one, or the next group's first; the argument is unused.
    void UnlockNextQuiz(Quiz* quiz);

    // The current quiz's best time in seconds, 0 for none (or before any quiz was started, when
    // the writes below do nothing).
    math::Fixed GetPlayerTimeInCurrQuiz() const;
    // Keeps the lower time: a first one quietly, a record with a line and explorer points.
    void SetPlayerTimeInCurrQuiz(math::Fixed seconds);
    // Overwrites, without saving.
    void ModifyPlayerTimeInCurrQuiz(math::Fixed seconds);
    void AddTimeInCurrQuiz(math::Fixed seconds);

    // One level up or down within 0 to 2 unless the game data locks it; saves either way.
    void SetLevelUp();
    void SetLevelDown();

    unsigned GetTotalQuizGroups() const;
    unsigned GetTotalQuizCount() const;
    bool CompletedAllQuizzes() const;
    bool UnlockedAllQuizzes() const;
    // Opens every locked quiz; saves nothing.
    void UnlockAllQuizzes();

    // By a 0-based index within a 1-based group of the first set. A quiz that does not exist is
    // neither unlocked, complete nor clicked, and takes no flag (with a debug line).
    bool IsQuizUnlocked(int index, int group) const;
    bool IsQuizCompleted(int index, int group) const;
    bool HasBeenClicked(int index, int group) const;
    // Saves.
    void SetBeenClicked(int index, int group, bool clicked);
    // Null when the quiz does not exist.
    Quiz* GetQuiz(int index, int group) const;
    char const* GetQuizEventName(int index, int group) const;
    // The alt name outside US and Canadian locales when the quiz has one, else its name.
    char const* GetQuizName(int index, int group) const;
    // The first quiz open and not yet complete, groups of the first set in order: its 1-based
    // group and 0-based index. False, leaving both alone, when there is none.
    bool FindFirstOpenQuiz(int& group, int& index) const;
    // 1-based; null when the group does not exist.
    char const* GetGroupName(int group) const;
    // 0-based; false when the group does not exist.
    bool IsGroupUnlocked(int index) const;

    // The game data's stored rank with a pack active or without ranks, the last rank once every
    // quiz is complete, else the 0-based index of the last reached group of the first set.
    unsigned GetCurrentRankIndex() const;
    // Null past the end.
    char const* GetRankName(unsigned index) const;

    // Owned sets (QuizSet*), in file order.
    Wug::LinkedList m_lQuizSets{nullptr};
    // Owned texts.
    Wug::List<char*> m_lRankNames{7};
    // Owned; the six fixed rewards in their order.
    Wug::List<QuizReward*> m_lRewards{6};
    // The quiz being played, null when none.
    Quiz* m_pCurrentQuiz;
    // 1-based running number of the current quiz over all sets, groups and quizzes; 0 before the
    // first start.
    unsigned m_uiCurrentQuizNumber;
    // 0 to 2; the minigames' difficulty.
    int m_iQuizLevel;
    // Wins counted at level 1 towards the rise to level 2.
    int m_iQuizCntOnLevel2;
    // Seconds, one per quiz in running order; 0 for none yet.
    math::Fixed* m_afBestTime;
    unsigned m_uiNumBestTimes;
    // "<group>: <award>" waiting for the quiz outro, which frees it and sets it to null.
    char* m_szRankText;
    // The next start plays a pre-quiz line (once per quiz-system object).
    bool m_bPlayPreQuizLine;
    // A quiz was opened that the quiz menu has not yet announced.
    bool m_bNewQuizUnlocked;
    bool m_bHasCompletedFirstQuiz;
    bool m_bAwardedFinalRank;

    static QuizSystem* m_pInstance;

private:
    void AddSet(xml::Element const& element);
    void ReadQuizEntries(xml::Element const& root);
    QuizGroup* GetGroup(int group) const;
    // As GetQuiz, with a debug line naming what was asked for when there is no such quiz.
    Quiz* ExpectQuiz(int index, int group, char const* caller) const;
    // The current quiz's time slot, null when there is none.
    math::Fixed* CurrentTimeSlot() const;
    // "<name>: <award>" of the group, replacing the rank text.
    void SetRankText(QuizGroup const& group);
};
