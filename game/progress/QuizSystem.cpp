/*
 * Keeps quiz mode's progress: the quiz sets, groups and quizzes read from quiz_structure.xml, the
 * rank names of ranks.xml, a built-in table of rewards, and each quiz's state, clicked flag and
 * best time, all written to and read back from quizsave.save. The constructor fixes the order:
 * structure, ranks, a zeroed best-time array with one slot per quiz in structure order, the save,
 * the player's grade, then the all-quizzes cheat. StartQuiz records the current quiz and its
 * 1-based slot number, which the time methods use to reach its best time. UnlockNextQuiz reports a
 * pass: rewards, the level-2 counter, the next quiz or group, the rank and the badge. Group and
 * quiz lookups by number cover only the first set.
 */
#include "progress/QuizSystem.h"

#include "Qorv/CPlayerProfile.h"
#include "Qorv/CSystem.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "io/IO_File.h"
#include "learning/Logger.h"
#include "progress/BadgeSystem.h"
#include "progress/ExplorerPointsBase.h"
#include "progress/DesignFile.h"
#include "progress/SavedEntries.h"
#include "shell/GameData.h"
#include "shell/SaveFile.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <cstdlib>

namespace {

// A quiz's exact time came after its whole seconds; a record of an earlier writer ends before
// it.
constexpr SaveKey kQuizKeys[] = {
    SaveKey::Value("m_iQuizLevel", SaveKey::kInt),
    SaveKey::Value("m_bNewQuizUnlocked", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bHasCompletedFirstQuiz", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bAwardedFinalRank", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_iQuizCntOnLevel2", SaveKey::kInt),
    SaveKey::Repeated("strAchievementName", SaveKey::kText),
    SaveKey::Field("bAchievementUnlocked", SaveKey::kInt).Within(0, 1),
    SaveKey::Repeated("strQuizName", SaveKey::kText),
    SaveKey::Field("uiQuizState", SaveKey::kInt).Within(QuizSystem::kLocked, QuizSystem::kComplete),
    SaveKey::Field("bHasBeenClicked", SaveKey::kInt).Within(0, 1),
    SaveKey::Field("iTimeTakeByUser", SaveKey::kInt),
    SaveKey::Field("iTimeTakeByUserRaw", SaveKey::kInt, SaveKey::kMaybe),
};

}  // namespace

// Ties the file name, its messages and kQuizKeys together; SaveFile, SaveWriter, SaveReader and
// Wipe all take this one object.
SaveOwner const QuizSystem::kSave = {
    "quizsave.save",
    "savegame",
    true,
    "QuizSystem::Load() quizsave NOT FOUND - this isn't a problem, I'm just letting you know\n",
    "QuizSystem::Load() quizsave CORRUPT - this isn't a problem, I'm just letting you know\n",
    "QuizSystem::Load",
    "QuizSystem: Save data wiped: %s\n",
    kQuizKeys,
    SaveOwner::CountOf(kQuizKeys),
};

QuizSystem* QuizSystem::m_pInstance = nullptr;

namespace {

constexpr char kStructureFile[] = "xml/design/quiz_structure.xml";
// An active pack's own copy, under its directory.
constexpr char kPackStructureFile[] = "xml/quiz_structure.xml";
// Ranks have no pack copy: ParseRanksFromXml opens this path directly.
constexpr char kRanksFile[] = "xml/design/ranks.xml";

// Save keys of one quiz's entry, in the order they are written.
constexpr char kQuizName[] = "strQuizName";
constexpr char kQuizState[] = "uiQuizState";
constexpr char kClicked[] = "bHasBeenClicked";
// Whole seconds, as files of earlier runs hold them.
constexpr char kTime[] = "iTimeTakeByUser";
// The same time exact, as its 16.16 value.
constexpr char kTimeRaw[] = "iTimeTakeByUserRaw";

// A built-in reward: its name is matched against the name of the quiz just passed, and its id goes
// to the learning log when it unlocks.
struct tRewardDef {
    char const* m_sName;
    std::uint8_t m_uiLogId;
};
constexpr tRewardDef kRewards[] = {
    {"Oceans & Continents", 1}, {"Countries of N. A.", 2},  {"Countries of S. A.", 3},
    {"Countries of Europe", 4}, {"Countries of Africa", 5}, {"Countries of Asia", 6},
};
// UnlockNextQuiz skips a reward while m_iQuizLevel is below this, so at level 0 passing a matching
// quiz unlocks nothing.
constexpr std::uint8_t kRewardMinLevel = 1;

using Quiz = QuizSystem::Quiz;
using QuizGroup = QuizSystem::QuizGroup;
using QuizSet = QuizSystem::QuizSet;

// Calls visit(set, group index, quiz index, running slot) for each quiz in structure order
// until it returns true; true when it did.
template <typename Visit>
bool ForEachQuiz(Wug::LinkedList const& sets, Visit const& visit) {
    // The slot runs across every set, so it indexes m_afBestTime, which GetTotalQuizCount sizes
    // with the same walk.
    unsigned slot = 0;
    for (Wug::ListIterator it = sets.First(); !it.IsEnd(); ++it) {
        QuizSet const& set = *static_cast<QuizSet const*>(*it);
        for (unsigned g = 0; g < set.m_lGroups.m_uiCount; ++g) {
            for (unsigned q = 0; q < set.m_lGroups[g]->m_lQuizzes.m_uiCount; ++q) {
                if (visit(set, g, q, slot++)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Null for an empty list; every lookup by group number goes through this and so sees only the
// first set.
QuizSet const* FirstSet(Wug::LinkedList const& sets) {
    return sets.IsEmpty() ? nullptr : static_cast<QuizSet const*>(*sets.First());
}

// False without GameData; only the pack directory being set counts.
bool IsPackActive() {
    GameData const* const data = GameData::s_pData;
    return data != nullptr && data->m_szPackDir != nullptr;
}

// Does nothing when there is no GameData.
void QueueLine(char const* const id) {
    if (GameData::s_pData != nullptr) {
        GameData::s_pData->PlayDialogueByID(id, true);
    }
}

// The alternative name may be null, which delete[] allows.
void FreeQuiz(Quiz* const quiz) {
    delete[] quiz->m_szName;
    delete[] quiz->m_szAlt;
    delete[] quiz->m_szNameVo;
    delete[] quiz->m_szInfoVo;
    delete quiz;
}

void FreeGroup(QuizGroup* const group) {
    for (unsigned i = 0; i < group->m_lQuizzes.m_uiCount; ++i) {
        FreeQuiz(group->m_lQuizzes[i]);
    }
    delete[] group->m_szName;
    delete[] group->m_szAward;
    delete group;
}

// Only the alternative name is copied conditionally; a quiz always starts locked and unclicked.
Quiz* NewQuiz(xml::Element const& element) {
    char const* const alt = element.GetAttribute("alt");
    return new Quiz{str::dup(element.GetAttribute("name")),
                    alt != nullptr ? str::dup(alt) : nullptr,
                    str::dup(element.GetAttribute("name_vo")),
                    str::dup(element.GetAttribute("info_vo")),
                    QuizSystem::kLocked,
                    false};
}

// The number is passed in by AddSet as the 1-based place in the set; children other than "quiz"
// are reported and skipped.
QuizGroup* NewGroup(xml::Element const& element, unsigned const number) {
    QuizGroup* const group = new QuizGroup;
    group->m_uiNumber = number;
    group->m_szName = str::dup(element.GetAttribute("name"));
    group->m_szAward = str::dup(element.GetAttribute("award"));
    group->m_bReached = false;
    for (xml::Element const* child = element.IterateChildren(nullptr); child != nullptr;
         child = element.IterateChildren(child)) {
        if (str::cmp(child->m_pName, "quiz") == 0) {
            group->m_lQuizzes.Add(NewQuiz(*child));
        } else {
            DebugPrintf(
                "Error: Invalid node name %s when parsing quiz_structure. Expected 'quiz'.\n",
                child->m_pName);
        }
    }
    return group;
}

// The ReadSavedEntries callback; context is m_lRewards. Only a saved true changes anything, so a
// saved false never locks a reward already unlocked, and every reward of that exact name is set.
void ApplySavedReward(void* const context, char const* const name, bool const unlocked) {
    Wug::List<QuizSystem::QuizReward*> const& rewards =
        *static_cast<Wug::List<QuizSystem::QuizReward*> const*>(context);
    for (unsigned i = 0; unlocked && i < rewards.m_uiCount; ++i) {
        if (str::cmp(rewards[i]->m_szName, name) == 0) {
            rewards[i]->m_bUnlocked = true;
        }
    }
}

// A key absent from the save leaves the field as it was.
void ReadInt(SaveReader const& reader, char const* const key, int& field) {
    char const* const value = reader.Find(key);
    if (value != nullptr) {
        field = str::toInt(value);
    }
}

void ReadFlag(SaveReader const& reader, char const* const key, bool& field) {
    char const* const value = reader.Find(key);
    if (value != nullptr) {
        field = str::toInt(value) != 0;
    }
}

// Save key names match case-insensitively, while quiz names elsewhere match exactly.
bool IsKey(xml::Element const& element, char const* const key) {
    return str::icmp(element.m_pName, key) == 0;
}

}  // namespace

QuizSystem::QuizSystem()
    : m_pCurrentQuiz(nullptr),
      m_uiCurrentQuizNumber(0),
      m_iQuizLevel(0),
      m_iQuizCntOnLevel2(0),
      m_afBestTime(nullptr),
      m_uiNumBestTimes(0),
      m_szRankText(nullptr),
      m_bPlayPreQuizLine(true),
      m_bNewQuizUnlocked(false),
      m_bHasCompletedFirstQuiz(false),
      m_bAwardedFinalRank(false) {
    // The rewards must exist before Load so that their saved unlocks have something to land on.
    for (tRewardDef const& reward : kRewards) {
        m_lRewards.Add(new QuizReward{reward.m_sName, kRewardMinLevel, reward.m_uiLogId, false});
    }
    DebugPrintf("QuizSystem: Parsing quiz structure\n");
    ParseQuizStructureXml();
    ParseRanksFromXml();
    // Sized only after the structure is parsed; the () zero-fills every slot, and 0 is what the
    // time methods read as no time yet. Load writes into these slots, so it must come after.
    m_uiNumBestTimes = GetTotalQuizCount();
    m_afBestTime = new math::Fixed[m_uiNumBestTimes]();
    DebugPrintf("QuizSystem: loading quiz save file\n");
    Load();
    // After Load, so a grade read from the profile overrides the saved level.
    GetPlayerLevel();
    // After Load, so locked states from the save are opened too; nothing is saved here, and a
    // later Save writes the opened states.
    if (GameData::s_pData != nullptr && GameData::s_pData->m_bAllQuizzesOpen) {
        UnlockAllQuizzes();
    }
}

QuizSystem::~QuizSystem() {
    for (Wug::ListIterator it = m_lQuizSets.First(); !it.IsEnd(); ++it) {
        QuizSet* const set = static_cast<QuizSet*>(*it);
        for (unsigned g = 0; g < set->m_lGroups.m_uiCount; ++g) {
            FreeGroup(set->m_lGroups[g]);
        }
        delete set;
    }
    m_lQuizSets.Clear();
    for (unsigned i = 0; i < m_lRankNames.m_uiCount; ++i) {
        delete[] m_lRankNames[i];
    }
    // Resetting the counts leaves the lists empty of the freed pointers.
    m_lRankNames.m_uiCount = 0;
    for (unsigned i = 0; i < m_lRewards.m_uiCount; ++i) {
        delete m_lRewards[i];
    }
    m_lRewards.m_uiCount = 0;
    delete[] m_afBestTime;
    delete[] m_szRankText;
}

// Groups are numbered count + 1 as they are added, giving 1, 2, 3 in file order.
void QuizSystem::AddSet(xml::Element const& element) {
    QuizSet* const set = new QuizSet;
    for (xml::Element const* child = element.IterateChildren(nullptr); child != nullptr;
         child = element.IterateChildren(child)) {
        if (str::cmp(child->m_pName, "group") == 0) {
            set->m_lGroups.Add(NewGroup(*child, set->m_lGroups.m_uiCount + 1));
        } else {
            DebugPrintf(
                "Error: Invalid node name %s when parsing quiz_structure.xml. Expected 'group'.\n",
                child->m_pName);
        }
    }
    // Each set starts with the first quiz of its first group open.
    if (set->m_lGroups.m_uiCount != 0 && set->m_lGroups[0]->m_lQuizzes.m_uiCount != 0) {
        set->m_lGroups[0]->m_lQuizzes[0]->m_eState = kOpen;
    }
    m_lQuizSets.PushBack(set);
}

// Without the file, or with a wrong top element, there are no sets: every count is 0 and the
// best-time array has no slots.
void QuizSystem::ParseQuizStructureXml() {
    char path[io::File::MAX_FILENAME_LENGTH];
    io::File* const file =
        progress::OpenDesignFile(kStructureFile, kPackStructureFile, path, sizeof(path));
    if (file == nullptr) {
        return;
    }
    xml::Document const document(file, path);
    // The document's root holds the top element as its first child.
    xml::Element const* const top = document.m_pRoot->m_pChild;
    if (top == nullptr) {
        return;
    }
    if (str::cmp(top->m_pName, "quizzes") != 0) {
        DebugPrintf(
            "Error: Invalid node name %s when parsing quiz_structure.xml. Expected "
            "'quizzes'.\n",
            top->m_pName);
        return;
    }
    for (xml::Element const* child = top->IterateChildren(nullptr); child != nullptr;
         child = top->IterateChildren(child)) {
        if (str::cmp(child->m_pName, "quiz_group") == 0) {
            AddSet(*child);
        } else {
            DebugPrintf(
                "Error: Invalid node name %s when parsing quiz_structure.xml. Expected "
                "'quiz_group'.\n",
                child->m_pName);
        }
    }
}

// Every child element adds its "name" attribute, whatever its tag; its position in the file is its
// rank index.
void QuizSystem::ParseRanksFromXml() {
    xml::Document const document(kRanksFile, false);
    xml::Element const* const top = document.m_pRoot->m_pChild;
    if (top == nullptr) {
        return;
    }
    if (str::cmp(top->m_pName, "ranks") != 0) {
        DebugPrintf("Error: Invalid node name %s when parsing ranks.xml. Expected 'ranks'.\n",
                    top->m_pName);
        return;
    }
    for (xml::Element const* child = top->IterateChildren(nullptr); child != nullptr;
         child = top->IterateChildren(child)) {
        m_lRankNames.Add(str::dup(child->GetAttribute("name")));
    }
}

// Writes in the order kQuizKeys lists, the guest flag going to the writer; the result is the
// writer's Finish.
bool QuizSystem::Save() const {
    DebugPrintf("QuizSystem: Saving\n");
    char name[SaveFile::kNameSize];
    SaveFile::GetName(QuizSystem::kSave, name);
    GameData const* const data = GameData::s_pData;
    SaveWriter writer(QuizSystem::kSave, name, data != nullptr && data->m_bGuest);
    writer.WriteInt("m_iQuizLevel", m_iQuizLevel);
    writer.WriteInt("m_bNewQuizUnlocked", m_bNewQuizUnlocked ? 1 : 0);
    writer.WriteInt("m_bHasCompletedFirstQuiz", m_bHasCompletedFirstQuiz ? 1 : 0);
    writer.WriteInt("m_bAwardedFinalRank", m_bAwardedFinalRank ? 1 : 0);
    writer.WriteInt("m_iQuizCntOnLevel2", m_iQuizCntOnLevel2);
    for (unsigned i = 0; i < m_lRewards.m_uiCount; ++i) {
        // A name that cannot be written is left out with its value, as a quiz's is.
        if (writer.WriteText("strAchievementName", m_lRewards[i]->m_szName)) {
            writer.WriteInt("bAchievementUnlocked", m_lRewards[i]->m_bUnlocked ? 1 : 0);
        }
    }
    ForEachQuiz(m_lQuizSets, [&](QuizSet const& set, unsigned g, unsigned q, unsigned slot) {
        Quiz const& quiz = *set.m_lGroups[g]->m_lQuizzes[q];
        // A name that cannot be written is left out with its values, which then read as unsaved.
        if (writer.WriteText(kQuizName, quiz.m_szName)) {
            writer.WriteInt(kQuizState, quiz.m_eState);
            writer.WriteInt(kClicked, quiz.m_bClicked ? 1 : 0);
            // Both forms are written; Load prefers the exact value and falls back to the whole
            // seconds only when no exact value follows.
            writer.WriteInt(kTime, m_afBestTime[slot].ToInt());
            writer.WriteInt(kTimeRaw, m_afBestTime[slot].Raw());
        }
        return false;
    });
    return writer.Finish();
}

// When the reader yields no root, every field keeps the value it had.
void QuizSystem::Load() {
    char name[SaveFile::kNameSize];
    SaveFile::GetName(QuizSystem::kSave, name);
    SaveReader const reader(QuizSystem::kSave, name);
    xml::Element const* const root = reader.GetRoot();
    if (root == nullptr) {
        return;
    }
    ReadInt(reader, "m_iQuizLevel", m_iQuizLevel);
    ReadFlag(reader, "m_bNewQuizUnlocked", m_bNewQuizUnlocked);
    ReadFlag(reader, "m_bHasCompletedFirstQuiz", m_bHasCompletedFirstQuiz);
    ReadFlag(reader, "m_bAwardedFinalRank", m_bAwardedFinalRank);
    ReadInt(reader, "m_iQuizCntOnLevel2", m_iQuizCntOnLevel2);
    progress::ReadSavedEntries(root, "strAchievementName", "bAchievementUnlocked", ~0u,
                               ApplySavedReward, &m_lRewards);
    ReadQuizEntries(*root);
}

// An entry is its name line and the value lines that follow it; each value it holds goes to the
// quiz of that name, one it lacks leaves the quiz as it is. A time of 0 or less (a quiz never
// timed, or whole seconds wrapped past the 16.16 range) reads as a missing one: kept as the best
// time, no later time would be lower and replace it.
void QuizSystem::ReadQuizEntries(xml::Element const& root) {
    // Only entries named strQuizName start a record; the values that follow each one are walked as
    // siblings below.
    for (xml::Element const* entry = root.IterateChildren(nullptr, kQuizName); entry != nullptr;
         entry = root.IterateChildren(entry, kQuizName)) {
        char const* const name = entry->GetAttribute("value");
        QuizGroup* group = nullptr;
        Quiz* quiz = nullptr;
        unsigned slot = 0;
        // Finds the first quiz of the saved name across all sets, with its slot; a null name
        // matches none.
        ForEachQuiz(m_lQuizSets, [&](QuizSet const& set, unsigned g, unsigned q, unsigned s) {
            if (name == nullptr || str::cmp(set.m_lGroups[g]->m_lQuizzes[q]->m_szName, name) != 0) {
                return false;
            }
            group = set.m_lGroups[g];
            quiz = group->m_lQuizzes[q];
            slot = s;
            return true;
        });
        // An entry for a quiz no longer in the structure is skipped along with its values.
        if (quiz == nullptr) {
            continue;
        }
        bool exactTime = false;
        // Stops at the first sibling that is none of the four value keys, normally the next quiz's
        // name.
        for (xml::Element const* value = root.IterateChildren(entry); value != nullptr;
             value = root.IterateChildren(value)) {
            if (IsKey(*value, kQuizState)) {
                int const state = value->GetAttributeInt("value");
                // Only a save of another release can hold any other; the quiz keeps its own.
                if (state >= kLocked && state <= kComplete) {
                    quiz->m_eState = state;
                }
            } else if (IsKey(*value, kClicked)) {
                quiz->m_bClicked = value->GetAttributeInt("value") != 0;
            } else if (IsKey(*value, kTime)) {
                math::Fixed const time(value->GetAttributeInt("value"));
                // Whole seconds count only until an exact value has been read; in write order they
                // come first, so a save holding 12 and then 819200 ends with 12.5 in the slot.
                if (!exactTime && time > 0) {
                    m_afBestTime[slot] = time;
                }
            } else if (IsKey(*value, kTimeRaw)) {
                math::Fixed const time = math::Fixed::FromRaw(value->GetAttributeInt("value"));
                if (time > 0) {
                    m_afBestTime[slot] = time;
                    exactTime = true;
                }
            } else {
                break;
            }
        }
        // A reached group is rebuilt from the saved states; a locked quiz never clears a group
        // already marked.
        if (quiz->m_eState != kLocked) {
            group->m_bReached = true;
        }
    }
}

void QuizSystem::ClearSaveData() {
    SaveFile::Wipe(QuizSystem::kSave);
}

// Runs once per raised flag and never for guests. The grade maps 255 to level 0, 0 to level 1 and
// any other grade to level 2, so grade 3 gives level 2; the new level is saved at once.
void QuizSystem::GetPlayerLevel() {
    GameData* const data = GameData::s_pData;
    if (data == nullptr || data->m_bGuest || !data->m_bGetPlayerGrade) {
        return;
    }
    data->m_bGetPlayerGrade = false;
    unsigned const grade = Qorv::CPlayerProfile(Qorv::CSystem().GetCurrentPlayerID()).GetGrade();
    m_iQuizLevel = grade == 255 ? 0 : grade == 0 ? 1 : 2;
    Save();
}

void QuizSystem::StartQuiz(char const* const name) {
    if (name == nullptr) {
        return;
    }
    // The first quiz of that name in any set becomes current, with its slot + 1 as its number; an
    // unknown name leaves both unchanged.
    bool const found =
        ForEachQuiz(m_lQuizSets, [&](QuizSet const& set, unsigned g, unsigned q, unsigned slot) {
            Quiz* const quiz = set.m_lGroups[g]->m_lQuizzes[q];
            if (str::cmp(quiz->m_szName, name) != 0) {
                return false;
            }
            m_pCurrentQuiz = quiz;
            m_uiCurrentQuizNumber = slot + 1;
            return true;
        });
    // The pre-quiz line plays at most once in this object's life, and only for a known quiz.
    if (!found || !m_bPlayPreQuizLine) {
        return;
    }
    GameData const* const data = GameData::s_pData;
    // A first visit to quiz mode in the base game has its own introduction instead.
    if (!IsPackActive() && data != nullptr && data->m_bFirstTimeQuizMode) {
        return;
    }
    QueueLine(std::rand() % 2 != 0 ? "QM_GEN_PRE_QUIZ_001" : "QM_GEN_PRE_QUIZ_002");
    m_bPlayPreQuizLine = false;
}

// The quiz's name line first; at level 0 an introduction follows it.
void QuizSystem::PlayCurrentQuizName() const {
    if (m_pCurrentQuiz == nullptr) {
        return;
    }
    QueueLine(m_pCurrentQuiz->m_szNameVo);
    if (m_iQuizLevel == 0) {
        QueueLine("QM_GEN_QUIZ_INTRO_000");
    }
}

// Only the pointer is cleared; the quiz number stays, so the time methods still reach the last
// quiz's slot.
void QuizSystem::QuizComplete() {
    m_pCurrentQuiz = nullptr;
}

void QuizSystem::UnlockNextQuiz() {
    Quiz* const current = m_pCurrentQuiz;
    if (current == nullptr) {
        return;
    }
    // Each matching reward not yet unlocked is unlocked, saved and logged on its own.
    for (unsigned i = 0; i < m_lRewards.m_uiCount; ++i) {
        QuizReward& reward = *m_lRewards[i];
        if (reward.m_bUnlocked || reward.m_uiMinLevel > m_iQuizLevel ||
            str::cmp(current->m_szName, reward.m_szName) != 0) {
            continue;
        }
        reward.m_bUnlocked = true;
        Save();
        if (CLogger::m_pInstance != nullptr) {
            CLogger::m_pInstance->LogReward(reward.m_uiLogId);
        }
    }
    GameData* const data = GameData::s_pData;
    bool const locked = data != nullptr && data->m_bQuizLevelLocked;
    // At level 1 every pass counts; the second raises the level to 2 unless the level is locked,
    // and the logged sublevel is the level + 1 either way (3 when raised, 2 when locked), after
    // which the count restarts. At any other level the count is reset.
    if (m_iQuizLevel == 1) {
        ++m_iQuizCntOnLevel2;
        if (m_iQuizCntOnLevel2 > 1) {
            if (!locked) {
                m_iQuizLevel = 2;
                Save();
            }
            char level[16];
            str::print(level, sizeof(level), "%d", m_iQuizLevel + 1);
            if (CLogger::m_pInstance != nullptr) {
                CLogger::m_pInstance->LogSublevelUp(level);
            }
            m_iQuizCntOnLevel2 = 0;
        }
    } else {
        m_iQuizCntOnLevel2 = 0;
    }
    // A replay of a complete quiz still counts toward rewards and level above but stops here,
    // before any state change, badge or closing save.
    if (current->m_eState == kComplete) {
        return;
    }
    current->m_eState = kComplete;
    // Checked after marking this quiz complete, so the last quiz passed counts itself.
    bool const all = CompletedAllQuizzes();
    if (!all) {
        m_bNewQuizUnlocked = true;
    }
    m_bHasCompletedFirstQuiz = true;
    if (!all) {
        UnlockNextQuiz(current);
    } else if (!IsPackActive() && !m_bAwardedFinalRank) {
        // Without ranks there is no last one; the stored rank stays.
        if (data != nullptr && m_lRankNames.m_uiCount != 0) {
            data->m_uiRankIndex = m_lRankNames.m_uiCount - 1;
            data->Save();
        }
        m_bAwardedFinalRank = true;
        QuizSet const* const last =
            m_lQuizSets.IsEmpty() ? nullptr : static_cast<QuizSet const*>(*m_lQuizSets.Last());
        if (last != nullptr && last->m_lGroups.m_uiCount != 0) {
            SetRankText(*last->m_lGroups[last->m_lGroups.m_uiCount - 1]);
        }
    }
    // Reached once per quiz, on its first completion.
    if (BadgeSystem::m_pInstance != nullptr) {
        BadgeSystem::m_pInstance->QuizWon();
    }
    Save();
}

// The argument is ignored; the current quiz is looked up again by pointer in structure order.
void QuizSystem::UnlockNextQuiz(Quiz*) {
    ForEachQuiz(m_lQuizSets, [&](QuizSet const& set, unsigned g, unsigned q, unsigned) {
        QuizGroup const& group = *set.m_lGroups[g];
        if (group.m_lQuizzes[q] != m_pCurrentQuiz) {
            return false;
        }
        // When the next quiz exists but is already open or complete, the code goes on to the next
        // group as it does for a group's last quiz.
        if (q + 1 < group.m_lQuizzes.m_uiCount && group.m_lQuizzes[q + 1]->m_eState == kLocked) {
            group.m_lQuizzes[q + 1]->m_eState = kOpen;
            return true;
        }
        // Sets do not chain: after a set's last group nothing further opens.
        if (g + 1 >= set.m_lGroups.m_uiCount) {
            return true;
        }
        QuizGroup& next = *set.m_lGroups[g + 1];
        if (next.m_lQuizzes.m_uiCount == 0 || next.m_lQuizzes[0]->m_eState != kLocked) {
            return true;
        }
        // The rank text is cleared even with a pack active, where it then stays null.
        delete[] m_szRankText;
        m_szRankText = nullptr;
        GameData* const data = GameData::s_pData;
        if (!IsPackActive()) {
            SetRankText(group);
            if (data != nullptr) {
                // The rank the finished group gave, before the next group counts as reached.
                data->m_uiRankIndex = GetCurrentRankIndex();
                data->Save();
            }
        }
        next.m_lQuizzes[0]->m_eState = kOpen;
        next.m_bReached = true;
        return true;
    });
}

// Two lengths plus ": " plus the terminator; a group "Ab" with award "Cde" needs 8 bytes for "Ab:
// Cde".
void QuizSystem::SetRankText(QuizGroup const& group) {
    delete[] m_szRankText;
    unsigned const size =
        static_cast<unsigned>(str::len(group.m_szName) + str::len(group.m_szAward)) + 3;
    m_szRankText = new char[size];
    str::print(m_szRankText, size, "%s: %s", group.m_szName, group.m_szAward);
}

// The quiz number is 1-based; 0 (no quiz started yet) or a number past the slots gives null.
math::Fixed* QuizSystem::CurrentTimeSlot() const {
    unsigned const number = m_uiCurrentQuizNumber;
    return number != 0 && number <= m_uiNumBestTimes ? &m_afBestTime[number - 1] : nullptr;
}

math::Fixed QuizSystem::GetPlayerTimeInCurrQuiz() const {
    math::Fixed const* const slot = CurrentTimeSlot();
    return slot != nullptr ? *slot : math::Fixed();
}

void QuizSystem::SetPlayerTimeInCurrQuiz(math::Fixed const seconds) {
    math::Fixed* const slot = CurrentTimeSlot();
    // 0 in a slot means no time yet. A pass reports 0 when the quiz's clock never ran (every
    // answer given while the questions were still being read out): that is no time, and it must
    // neither stand as the best time nor wipe one out as a "record".
    if (slot == nullptr || seconds <= 0) {
        return;
    }
    // Only a strictly lower time than a stored one counts as a record: with 30 stored, 25 is kept
    // with the won line and one explorer point, while 30 or more is ignored.
    math::Fixed const stored = *slot;
    if (stored != 0 && seconds >= stored) {
        return;
    }
    // A quiz's first time is stored quietly, with no record line or points.
    if (stored == 0) {
        *slot = seconds;
        Save();
        return;
    }
    QueueLine(std::rand() % 2 != 0 ? "QM_GEN_QUIZ_WON_003" : "QM_GEN_QUIZ_WON_004");
    if (ExplorerPointsBase::s_pInstance != nullptr) {
        ExplorerPointsBase::s_pInstance->AddPoints(kRecordPointType, 1);
    }
    *slot = seconds;
    Save();
}

// Overwrites with any value, zero or negative included, and does not save.
void QuizSystem::ModifyPlayerTimeInCurrQuiz(math::Fixed const seconds) {
    math::Fixed* const slot = CurrentTimeSlot();
    if (slot != nullptr) {
        *slot = seconds;
    }
}

// Adds to whatever is stored, 0 included, then saves.
void QuizSystem::AddTimeInCurrQuiz(math::Fixed const seconds) {
    math::Fixed* const slot = CurrentTimeSlot();
    if (slot != nullptr) {
        *slot += seconds;
        Save();
    }
}

// Capped at kMaxQuizLevel and frozen while the level is locked; the save happens even when nothing
// changed.
void QuizSystem::SetLevelUp() {
    GameData const* const data = GameData::s_pData;
    if (!(data != nullptr && data->m_bQuizLevelLocked) && m_iQuizLevel < kMaxQuizLevel) {
        ++m_iQuizLevel;
    }
    Save();
}

// Floors at 0 under the same lock; saves in every case.
void QuizSystem::SetLevelDown() {
    GameData const* const data = GameData::s_pData;
    if (!(data != nullptr && data->m_bQuizLevelLocked) && m_iQuizLevel > 0) {
        --m_iQuizLevel;
    }
    Save();
}

// Counts the first set's groups only, unlike GetTotalQuizCount, which counts quizzes in every set.
unsigned QuizSystem::GetTotalQuizGroups() const {
    QuizSet const* const set = FirstSet(m_lQuizSets);
    return set != nullptr ? set->m_lGroups.m_uiCount : 0;
}

unsigned QuizSystem::GetTotalQuizCount() const {
    unsigned count = 0;
    ForEachQuiz(m_lQuizSets, [&](QuizSet const&, unsigned, unsigned, unsigned) {
        ++count;
        return false;
    });
    return count;
}

// True when there are no quizzes at all.
bool QuizSystem::CompletedAllQuizzes() const {
    return !ForEachQuiz(m_lQuizSets, [](QuizSet const& set, unsigned g, unsigned q, unsigned) {
        return set.m_lGroups[g]->m_lQuizzes[q]->m_eState != kComplete;
    });
}

// Also true when there are no quizzes.
bool QuizSystem::UnlockedAllQuizzes() const {
    return !ForEachQuiz(m_lQuizSets, [](QuizSet const& set, unsigned g, unsigned q, unsigned) {
        return set.m_lGroups[g]->m_lQuizzes[q]->m_eState == kLocked;
    });
}

// Complete quizzes stay complete; nothing is saved here.
void QuizSystem::UnlockAllQuizzes() {
    ForEachQuiz(m_lQuizSets, [](QuizSet const& set, unsigned g, unsigned q, unsigned) {
        Quiz& quiz = *set.m_lGroups[g]->m_lQuizzes[q];
        if (quiz.m_eState == kLocked) {
            quiz.m_eState = kOpen;
        }
        return false;
    });
}

// group is 1-based within the first set; 0, negatives or too large give null.
QuizSystem::QuizGroup* QuizSystem::GetGroup(int const group) const {
    QuizSet const* const set = FirstSet(m_lQuizSets);
    if (set == nullptr || group < 1 || static_cast<unsigned>(group) > set->m_lGroups.m_uiCount) {
        return nullptr;
    }
    return set->m_lGroups[static_cast<unsigned>(group) - 1];
}

// index is 0-based within the group.
QuizSystem::Quiz* QuizSystem::GetQuiz(int const index, int const group) const {
    QuizGroup const* const found = GetGroup(group);
    if (found == nullptr || index < 0 ||
        static_cast<unsigned>(index) >= found->m_lQuizzes.m_uiCount) {
        return nullptr;
    }
    return found->m_lQuizzes[static_cast<unsigned>(index)];
}

// The same lookup, with a debug line naming the caller when nothing is found.
QuizSystem::Quiz* QuizSystem::ExpectQuiz(int const index, int const group,
                                         char const* const caller) const {
    Quiz* const quiz = GetQuiz(index, group);
    if (quiz == nullptr) {
        DebugPrintf("QuizSystem::%s: there is no quiz %d in group %d\n", caller, index, group);
    }
    return quiz;
}

bool QuizSystem::IsQuizUnlocked(int const index, int const group) const {
    Quiz const* const quiz = ExpectQuiz(index, group, "IsQuizUnlocked");
    return quiz != nullptr && quiz->m_eState != kLocked;
}

bool QuizSystem::IsQuizCompleted(int const index, int const group) const {
    Quiz const* const quiz = ExpectQuiz(index, group, "IsQuizCompleted");
    return quiz != nullptr && quiz->m_eState == kComplete;
}

// Scans the first set in order for a quiz that is open, neither locked nor complete; group comes
// back 1-based and index 0-based, and both are left untouched when none is found.
bool QuizSystem::FindFirstOpenQuiz(int& group, int& index) const {
    int const groups = static_cast<int>(GetTotalQuizGroups());
    for (int g = 1; g <= groups; ++g) {
        Quiz const* quiz = nullptr;
        for (int i = 0; (quiz = GetQuiz(i, g)) != nullptr; ++i) {
            if (quiz->m_eState != kLocked && quiz->m_eState != kComplete) {
                group = g;
                index = i;
                return true;
            }
        }
    }
    return false;
}

bool QuizSystem::HasBeenClicked(int const index, int const group) const {
    Quiz const* const quiz = ExpectQuiz(index, group, "HasBeenClicked");
    return quiz != nullptr && quiz->m_bClicked;
}

void QuizSystem::SetBeenClicked(int const index, int const group, bool const clicked) {
    Quiz* const quiz = ExpectQuiz(index, group, "SetBeenClicked");
    if (quiz != nullptr) {
        quiz->m_bClicked = clicked;
        Save();
    }
}

// Always the structure's name, the one StartQuiz and the save match on.
char const* QuizSystem::GetQuizEventName(int const index, int const group) const {
    Quiz const* const quiz = GetQuiz(index, group);
    return quiz != nullptr ? quiz->m_szName : nullptr;
}

// Outside the US and Canada the alternative name is used where one exists; without GameData the
// main name is.
char const* QuizSystem::GetQuizName(int const index, int const group) const {
    Quiz const* const quiz = GetQuiz(index, group);
    if (quiz == nullptr) {
        return nullptr;
    }
    GameData const* const data = GameData::s_pData;
    bool const uk = data != nullptr && !data->m_bLocaleUSorCA;
    return uk && quiz->m_szAlt != nullptr ? quiz->m_szAlt : quiz->m_szName;
}

char const* QuizSystem::GetGroupName(int const group) const {
    QuizGroup const* const found = GetGroup(group);
    return found != nullptr ? found->m_szName : nullptr;
}

// Unlike GetGroup, index here is 0-based.
bool QuizSystem::IsGroupUnlocked(int const index) const {
    QuizSet const* const set = FirstSet(m_lQuizSets);
    return set != nullptr && index >= 0 &&
           static_cast<unsigned>(index) < set->m_lGroups.m_uiCount &&
           set->m_lGroups[static_cast<unsigned>(index)]->m_bReached;
}

// With a pack active or no ranks, the stored rank index is returned (0 without GameData).
// Otherwise every quiz complete gives the last rank, and else the 0-based index of the last
// reached group in the first set, so groups 1 and 2 reached give 1.
unsigned QuizSystem::GetCurrentRankIndex() const {
    GameData const* const data = GameData::s_pData;
    if (m_lRankNames.m_uiCount == 0 || IsPackActive()) {
        return data != nullptr ? data->m_uiRankIndex : 0;
    }
    if (CompletedAllQuizzes()) {
        return m_lRankNames.m_uiCount - 1;
    }
    QuizSet const* const set = FirstSet(m_lQuizSets);
    unsigned index = 0;
    for (unsigned g = 0; set != nullptr && g < set->m_lGroups.m_uiCount; ++g) {
        if (set->m_lGroups[g]->m_bReached) {
            index = g;
        }
    }
    return index;
}

// Null for an index past the ranks read.
char const* QuizSystem::GetRankName(unsigned const index) const {
    return index < m_lRankNames.m_uiCount ? m_lRankNames[index] : nullptr;
}
