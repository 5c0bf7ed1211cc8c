/*
 * Builds the mission catalogue from the mission-structure design file, which OpenDesignFile opens
 * from the title's or a pack's path. It applies the progress save by mission name and drives
 * unlocking and completion. Missions live in sets of numbered groups plus a separate balloon list,
 * and FirstMission walks them in that order for every lookup. StartMission records the current
 * mission. MissionComplete finishes it, opens later groups and, on every third non-balloon
 * completion, a balloon mission; it then saves and reports to the badge system. Icon changes go
 * through the globe hotspots the event manager borrows, and notices go through flags in the game
 * data store.
 */
#include "progress/MissionSystem.h"

#include "BaseUtils.h"
#include "CSystemData.h"
#include "Qorv/CSystem.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "io/IO_File.h"
#include "learning/Logger.h"
#include "progress/BadgeSystem.h"
#include "progress/DesignFile.h"
#include "progress/EventManagerBase.h"
#include "progress/GlobeHotspot.h"
#include "scene/3D/Entity.h"
#include "shell/GameData.h"
#include "shell/SaveFile.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <cstdlib>

namespace {

// A group's state heads its missions' records; the balloon missions' records follow the last
// group's.
constexpr SaveKey kMissionKeys[] = {
    SaveKey::Repeated("bGroupState", SaveKey::kInt).Within(0, 1),
    SaveKey::Repeated("strMissionName", SaveKey::kText),
    SaveKey::Field("uiMissionState", SaveKey::kInt).Within(kMissionLocked, kMissionComplete),
    SaveKey::Value("m_uiBalloonMissionCounter", SaveKey::kUInt),
};

}  // namespace

// The record the save helpers take: the file name, the messages for a missing, damaged or wiped
// save, and the key table above.
SaveOwner const MissionSystem::kSave = {
    "missionsave.save",
    "savegame",
    true,
    "MissionSystem::Load() missionsave NOT FOUND - this isn't a problem, I'm just letting you "
    "know\n",
    "MissionSystem::Load() missionsave CORRUPT - this isn't a problem, I'm just letting you "
    "know\n",
    "MissionSystem::Load",
    "MissionSystem: Save data wiped: %s\n",
    kMissionKeys,
    SaveOwner::CountOf(kMissionKeys),
};

MissionSystem* MissionSystem::m_pInstance = nullptr;

namespace {

// The title's path and a pack's path, between which OpenDesignFile chooses.
constexpr char kDesignFile[] = "xml/design/mission_structure.xml";
constexpr char kPackDesignFile[] = "xml/mission_structure.xml";

// Element names that Save writes and that ReadSavedMissions matches without regard to case.
constexpr char kGroupStateKey[] = "bGroupState";
constexpr char kNameKey[] = "strMissionName";
constexpr char kStateKey[] = "uiMissionState";
constexpr char kCounterKey[] = "m_uiBalloonMissionCounter";

// The badge for finishing every mission of the base game, and its learning-log reward.
constexpr int kAllMissionsBadge = 37;
constexpr int kAllMissionsReward = 34;
// Every third non-balloon completion opens the next balloon mission.
constexpr std::uint32_t kCompletionsPerBalloon = 3;

// The notice flags the globe view reads when it is entered.
enum eNotice {
    // Each value indexes the store's m_abMissionNotice.
    kNoticeSecondGroup = 0,
    kNoticeLaterGroup = 1,
    kNoticeFirstBalloon = 2,
    kNoticeLaterBalloon = 3,
};

using Mission = MissionSystem::Mission;
using MissionGroup = MissionSystem::MissionGroup;
using MissionSet = MissionSystem::MissionSet;

// Without the game data store the cheat counts as off.
bool AllMissionsOpenCheat() {
    return GameData::s_pData != nullptr && GameData::s_pData->m_bAllMissionsOpen;
}

// Without the store the notice is dropped silently.
void SetNotice(eNotice const notice) {
    if (GameData::s_pData != nullptr) {
        GameData::s_pData->m_abMissionNotice[notice] = true;
    }
}

// A mission is named by its element's name, not an attribute. Balloon missions never keep an
// adventure card, and AddMissionActor binds the zone and actor later.
Mission* NewMission(xml::Element const& element, bool const balloon) {
    Mission* const mission = new Mission;
    mission->m_szName = str::dup(element.m_pName);
    mission->m_szAdventureCard =
        balloon ? nullptr : str::dup(element.GetAttribute("adventure_card"));
    mission->m_szHazards = str::dup(element.GetAttribute("hazards"));
    mission->m_bBalloon = balloon;
    return mission;
}

void FreeMission(Mission* const mission) {
    // Each setup line was made by str::dup in ParseSetupDialog, so it is freed as char[] before
    // the mission's own texts.
    for (Wug::ListIterator it = mission->m_lSetupDialog.First(); !it.IsEnd(); ++it) {
        delete[] static_cast<char*>(*it);
    }
    delete[] mission->m_szName;
    delete[] mission->m_szZone;
    delete[] mission->m_szAdventureCard;
    delete[] mission->m_szHazards;
    delete mission;
}

// Calls visit(mission) for each group mission in lookup order, then (when balloons) each
// balloon mission, until it returns true; returns that mission or null.
template <typename Visit>
Mission* FirstMission(Wug::LinkedList const& sets, Wug::LinkedList const& balloons,
                      bool const withBalloons, Visit const& visit) {
    // Group missions come first, in set, group and list order, so a name present in both a group
    // and the balloon list resolves to the group's mission.
    for (Wug::ListIterator it = sets.First(); !it.IsEnd(); ++it) {
        MissionSet const* const set = static_cast<MissionSet const*>(*it);
        for (unsigned g = 0; g < set->m_lGroups.m_uiCount; ++g) {
            MissionGroup const* const group = set->m_lGroups[g];
            for (unsigned m = 0; m < group->m_lMissions.m_uiCount; ++m) {
                if (visit(group->m_lMissions[m])) {
                    return group->m_lMissions[m];
                }
            }
        }
    }
    // With withBalloons false the walk ends here, which FindNearestMission uses to prefer group
    // missions.
    for (Wug::ListIterator it = balloons.First(); withBalloons && !it.IsEnd(); ++it) {
        Mission* const mission = static_cast<Mission*>(*it);
        if (visit(mission)) {
            return mission;
        }
    }
    return nullptr;
}

unsigned CompleteCount(MissionGroup const& group) {
    unsigned count = 0;
    for (unsigned m = 0; m < group.m_lMissions.m_uiCount; ++m) {
        count += group.m_lMissions[m]->m_eState == kMissionComplete ? 1 : 0;
    }
    return count;
}

// Whether enough of a group's missions are complete for the group after it to open.
bool OpensNextGroup(MissionGroup const& group) {
    // A group of one or two missions opens the next after one completion, and a larger one needs
    // all but one. For example, 5 missions need 4 complete (4 + 1 >= 5). An empty group never
    // opens the next.
    unsigned const total = group.m_lMissions.m_uiCount;
    unsigned const complete = CompleteCount(group);
    if (total == 0) {
        return false;
    }
    if (total <= 2) {
        return complete >= 1;
    }
    return complete + 1 >= total;
}

// One pair of a mission save: the mission's name, its saved state, and the group state of the
// block it sits in (-1 when no bGroupState comes before it).
struct SavedMission {
    char const* m_sName;
    std::uint32_t m_uiState;
    int m_iGroupState;
};

// The pairs of the save in file order, each element read once: a name with a value followed by
// its state (a state without a value reads as 0); a name without a state is no pair.
void ReadSavedMissions(xml::Element const* const root, Wug::List<SavedMission>& saved) {
    // A group state of -1 marks pairs that come before any bGroupState element.
    int groupState = -1;
    for (xml::Element const* entry = root->IterateChildren(nullptr); entry != nullptr;
         entry = root->IterateChildren(entry)) {
        // A bGroupState sets the state for every following pair until the next one; any nonzero
        // value reads as 1.
        if (str::icmp(entry->m_pName, kGroupStateKey) == 0) {
            groupState = entry->GetAttributeInt("value") != 0 ? 1 : 0;
            continue;
        }
        char const* const name = entry->GetAttribute("value");
        // Skips every element that is not a strMissionName with a value, including a
        // uiMissionState with no name before it.
        if (name == nullptr || str::icmp(entry->m_pName, kNameKey) != 0) {
            continue;
        }
        // The state must be the very next element. Otherwise the name is dropped and the scan
        // resumes at that next element.
        xml::Element const* const state = root->IterateChildren(entry);
        if (state == nullptr || str::icmp(state->m_pName, kStateKey) != 0) {
            continue;
        }
        saved.Add({name, state->GetAttributeUInt("value"), groupState});
        // Moving to the state element makes the loop resume after the pair.
        entry = state;
    }
}

// Exact, first match, so duplicate names in a save resolve to the earliest pair.
SavedMission const* FindSaved(Wug::List<SavedMission> const& saved, char const* const name) {
    for (unsigned i = 0; i < saved.m_uiCount; ++i) {
        if (str::cmp(saved[i].m_sName, name) == 0) {
            return &saved[i];
        }
    }
    return nullptr;
}

// The saved state of the mission when the save names it; false when it does not.
bool ApplySavedState(Mission& mission, Wug::List<SavedMission> const& saved) {
    SavedMission const* const entry = FindSaved(saved, mission.m_szName);
    if (entry == nullptr) {
        return false;
    }
    std::uint32_t state = entry->m_uiState;
    if (state > kMissionComplete) {
        // Only a save of another release can hold it; the mission keeps the state it has.
        DebugPrintf(
            "MissionSystem: %s has state %u, which is none of a mission's; it is passed over\n",
            mission.m_szName, state);
        return true;
    }
    // The cheat lifts a saved lock to open but keeps a saved open or complete state as it is.
    if (state == kMissionLocked && AllMissionsOpenCheat()) {
        state = kMissionOpen;
    }
    mission.m_eState = static_cast<MissionState>(state);
    return true;
}

// The group's saved unlock: the group state heading the block of the first of its missions the
// save names (kept when none is named, or no group state heads it); unlocked anyway when a
// mission of it is saved open or complete, and always for a set's first group. A mission the
// save does not name takes its group's state, as its missions open together.
void ApplySavedGroup(MissionGroup& group, bool const first, Wug::List<SavedMission> const& saved) {
    // Only the block of the first mission the save names decides the group state; later missions'
    // blocks are ignored.
    bool named = false;
    bool unlocked = group.m_bUnlocked;
    bool anyOpen = false;
    for (unsigned m = 0; m < group.m_lMissions.m_uiCount; ++m) {
        Mission* const mission = group.m_lMissions[m];
        SavedMission const* const entry = FindSaved(saved, mission->m_szName);
        if (entry == nullptr) {
            continue;
        }
        if (!named && entry->m_iGroupState >= 0) {
            unlocked = entry->m_iGroupState != 0;
        }
        named = true;
        ApplySavedState(*mission, saved);
        DebugPrintf("MissionSystem: Loading Mission: %s - State: %u\n", mission->m_szName,
                    static_cast<unsigned>(mission->m_eState));
        // Any mission saved open or complete forces the group open. For example, a group whose
        // first saved mission sits under a bGroupState of 0, with one mission saved complete,
        // still ends unlocked.
        anyOpen = anyOpen || mission->m_eState != kMissionLocked;
    }
    // Once the group is unlocked, every still-locked mission opens, so a missing or locked save
    // entry never leaves a mission locked in an open group.
    group.m_bUnlocked = unlocked || anyOpen || first;
    for (unsigned m = 0; group.m_bUnlocked && m < group.m_lMissions.m_uiCount; ++m) {
        if (group.m_lMissions[m]->m_eState == kMissionLocked) {
            group.m_lMissions[m]->m_eState = kMissionOpen;
        }
    }
}

}  // namespace

MissionSystem::MissionSystem()
    : m_lMissionSets(nullptr),
      m_pCurrentMission(nullptr),
      m_uiBalloonMissionCounter(0),
      m_lBalloonMissions(nullptr),
      m_bAllMissionsDone(false) {
    DebugPrintf("MissionSystem: Parsing mission structure\n");
    ParseMissionStructureXml();
    DebugPrintf("MissionSystem: Loading mission save file\n");
    Load();
}

MissionSystem::~MissionSystem() {
    // Frees from the bottom up: each mission with its texts, then its group, then the set. The
    // node lists are then cleared, and the balloon missions follow.
    for (Wug::ListIterator it = m_lMissionSets.First(); !it.IsEnd(); ++it) {
        MissionSet* const set = static_cast<MissionSet*>(*it);
        for (unsigned g = 0; g < set->m_lGroups.m_uiCount; ++g) {
            MissionGroup* const group = set->m_lGroups[g];
            for (unsigned m = 0; m < group->m_lMissions.m_uiCount; ++m) {
                FreeMission(group->m_lMissions[m]);
            }
            delete group;
        }
        delete set;
    }
    m_lMissionSets.Clear();
    for (Wug::ListIterator it = m_lBalloonMissions.First(); !it.IsEnd(); ++it) {
        FreeMission(static_cast<Mission*>(*it));
    }
    m_lBalloonMissions.Clear();
}

// ---- The design file ----

void MissionSystem::ParseMissionStructureXml() {
    // OpenDesignFile fills path with the file it opened. A null return leaves the catalogue empty.
    char path[io::File::MAX_FILENAME_LENGTH];
    io::File* const file =
        progress::OpenDesignFile(kDesignFile, kPackDesignFile, path, sizeof(path));
    if (file == nullptr) {
        return;
    }
    xml::Document const document(file, path);
    bool const allOpen = AllMissionsOpenCheat();
    // Every mission_group element becomes its own set with its own group numbering. Top elements
    // other than the two names tested are ignored.
    for (xml::Element const* element = document.m_pRoot->IterateChildren(nullptr);
         element != nullptr; element = document.m_pRoot->IterateChildren(element)) {
        if (str::cmp(element->m_pName, "mission_group") == 0) {
            MissionSet* const set = new MissionSet;
            m_lMissionSets.PushBack(set);
            ParseMissionGroupFromXml(element, set);
        } else if (str::cmp(element->m_pName, "balloon_missions") == 0) {
            ParseBalloonMissions(element);
        }
    }
    // At parse time only the cheat opens balloon missions; group missions get their first state in
    // ParseMissionsFromXml.
    for (Wug::ListIterator it = m_lBalloonMissions.First(); allOpen && !it.IsEnd(); ++it) {
        static_cast<Mission*>(*it)->m_eState = kMissionOpen;
    }
}

void MissionSystem::ParseMissionGroupFromXml(xml::Element const* const element,
                                             MissionSet* const set) {
    bool const allOpen = AllMissionsOpenCheat();
    for (xml::Element const* child = element->IterateChildren(nullptr); child != nullptr;
         child = element->IterateChildren(child)) {
        MissionGroup* const group = new MissionGroup;
        // Numbers count from 1 within the set. Only group 1, or every group under the cheat,
        // starts unlocked.
        group->m_uiNumber = set->m_lGroups.m_uiCount + 1;
        group->m_bUnlocked = allOpen || group->m_uiNumber == 1;
        set->m_lGroups.Add(group);
        ParseMissionsFromXml(child, group);
    }
}

void MissionSystem::ParseMissionsFromXml(xml::Element const* const element,
                                         MissionGroup* const group) {
    for (xml::Element const* child = element->IterateChildren(nullptr); child != nullptr;
         child = element->IterateChildren(child)) {
        Mission* const mission = NewMission(*child, false);
        // A mission's first state follows its group: open in an unlocked group and locked
        // otherwise.
        mission->m_eState = group->m_bUnlocked ? kMissionOpen : kMissionLocked;
        ParseSetupDialog(child, mission);
        group->m_lMissions.Add(mission);
    }
}

void MissionSystem::ParseBalloonMissions(xml::Element const* const element) {
    for (xml::Element const* child = element->IterateChildren(nullptr); child != nullptr;
         child = element->IterateChildren(child)) {
        Mission* const mission = NewMission(*child, true);
        ParseSetupDialog(child, mission);
        m_lBalloonMissions.PushBack(mission);
    }
}

void MissionSystem::ParseSetupDialog(xml::Element const* const element, Mission* const mission) {
    for (xml::Element const* child = element->IterateChildren(nullptr); child != nullptr;
         child = element->IterateChildren(child)) {
        // Each setup_dialog child adds one voice line id, in file order, for PlayMissionDialog.
        if (str::cmp(child->m_pName, "setup_dialog") == 0) {
            mission->m_lSetupDialog.PushBack(str::dup(child->GetAttribute("vo")));
        }
    }
}

// ---- Look-ups ----

MissionSystem::Mission* MissionSystem::FindMission(char const* const name) const {
    if (name == nullptr) {
        return nullptr;
    }
    // Exact, first match over the groups, then the balloon missions.
    return FirstMission(m_lMissionSets, m_lBalloonMissions, true,
                        [name](Mission const* m) { return str::cmp(m->m_szName, name) == 0; });
}

MissionSystem::Mission* MissionSystem::FindMissionInState(MissionState const state) const {
    // The first mission in lookup order with that state, or null.
    return FirstMission(m_lMissionSets, m_lBalloonMissions, true,
                        [state](Mission const* m) { return m->m_eState == state; });
}

int MissionSystem::GetMissionState(char const* const name) const {
    Mission const* const mission = FindMission(name);
    // An unknown name reads as locked and cannot be told apart from a locked mission.
    return static_cast<int>(mission != nullptr ? mission->m_eState : kMissionLocked);
}

void MissionSystem::StartMission(char const* const name) {
    Mission* const mission = FindMission(name);
    // An unknown name leaves the current mission as it was.
    if (mission != nullptr) {
        m_pCurrentMission = mission;
    }
}

char const* MissionSystem::GetMissionHazards() const {
    return m_pCurrentMission != nullptr ? m_pCurrentMission->m_szHazards : nullptr;
}

bool MissionSystem::CompletedAllMissions() const {
    // True when no mission of any kind is incomplete, and so also true with no missions at all.
    return FirstMission(m_lMissionSets, m_lBalloonMissions, true, [](Mission const* m) {
               return m->m_eState != kMissionComplete;
           }) == nullptr;
}

void MissionSystem::AddMissionActor(scene::Actor* const actor, char const* const zone) {
    if (actor == nullptr) {
        return;
    }
    // The actor's name must match a mission name exactly; other actors are ignored.
    Mission* const mission = FindMission(actor->GetName());
    if (mission == nullptr) {
        return;
    }
    mission->m_pActor = actor;
    // The first zone bound stays. A later actor of the same mission replaces the actor but not the
    // zone.
    if (mission->m_szZone == nullptr && zone != nullptr) {
        mission->m_szZone = str::dup(zone);
    }
}

void MissionSystem::RemoveMissionActors() {
    // The lambda never stops the walk, so every mission, balloon missions included, loses its
    // actor.
    FirstMission(m_lMissionSets, m_lBalloonMissions, true, [](Mission* m) {
        m->m_pActor = nullptr;
        return false;
    });
}

// ---- Icons, unlocking and completion ----

void MissionSystem::SetMissionIcon(Mission const& mission, bool const complete) {
    if (mission.m_pActor == nullptr) {
        return;
    }
    EventManagerBase const* const events = EventManagerBase::s_pInstance;
    // Icons live on the globe hotspots the world lends the event manager. Without either, the
    // change is lost with a debug line.
    if (events == nullptr || events->m_plGlobeHotspots == nullptr) {
        DebugPrintf("MissionSystem: no event manager, icon of %s not changed\n", mission.m_szName);
        return;
    }
    for (Wug::ListIterator it = events->m_plGlobeHotspots->First(); !it.IsEnd(); ++it) {
        GlobeHotspot* const hotspot = static_cast<GlobeHotspot*>(*it);
        // Hotspots are matched by actor pointer, and only the first one carrying the actor is
        // changed.
        if (hotspot->m_pActor == mission.m_pActor) {
            if (complete) {
                hotspot->SetIcon("Icon_Mission_Complete", "Icon_Mission_Complete_Lit");
            } else {
                hotspot->SetIcon("Icon_Mission", "Icon_Mission_Lit");
            }
            return;
        }
    }
}

void MissionSystem::UpdateMissionGroups() {
    for (Wug::ListIterator it = m_lMissionSets.First(); !it.IsEnd(); ++it) {
        MissionSet* const set = static_cast<MissionSet*>(*it);
        // Each group may open the one after it, in a single ordered pass. A group opened here is
        // checked next in the same pass, so opening cascades only when it already has enough
        // complete missions.
        for (unsigned k = 0; k + 1 < set->m_lGroups.m_uiCount; ++k) {
            if (!set->m_lGroups[k + 1]->m_bUnlocked && OpensNextGroup(*set->m_lGroups[k])) {
                UnlockMissionGroup(set, k + 1);
            }
        }
    }
}

void MissionSystem::UnlockMissionGroup(MissionSet* const set, unsigned const index) {
    // Under the cheat every group was unlocked at parse time, so nothing changes and no notice is
    // set.
    if (AllMissionsOpenCheat() || set == nullptr || index >= set->m_lGroups.m_uiCount) {
        return;
    }
    MissionGroup* const group = set->m_lGroups[index];
    group->m_bUnlocked = true;
    for (unsigned m = 0; m < group->m_lMissions.m_uiCount; ++m) {
        Mission* const mission = group->m_lMissions[m];
        mission->m_eState = kMissionOpen;
        if (mission->m_pActor != nullptr) {
            SetMissionIcon(*mission, false);
        } else {
            DebugPrintf(
                "Error: UnlockMissionGroup() - The Mission Group holds mission(s) that dont belong "
                "to hotspot(s)\n");
        }
    }
    // Index 1 is the set's second group, which has its own notice; every later group shares
    // another.
    SetNotice(index == 1 ? kNoticeSecondGroup : kNoticeLaterGroup);
}

void MissionSystem::UnlockNextBalloonMission() {
    bool first = true;
    // first is true only for the list's head, which picks the notice. For example, when the head
    // is already open and the second mission opens, the later-balloon notice is set. Each call
    // opens one mission at most.
    for (Wug::ListIterator it = m_lBalloonMissions.First(); !it.IsEnd(); ++it, first = false) {
        Mission* const mission = static_cast<Mission*>(*it);
        if (mission->m_eState != kMissionLocked) {
            continue;
        }
        SetNotice(first ? kNoticeFirstBalloon : kNoticeLaterBalloon);
        mission->m_eState = kMissionOpen;
        SetMissionIcon(*mission, false);
        return;
    }
}

void MissionSystem::MissionComplete() {
    Mission* const mission = m_pCurrentMission;
    if (mission == nullptr) {
        return;
    }
    // The current mission is cleared before any check, so a second call for the same run does
    // nothing.
    m_pCurrentMission = nullptr;
    // Only an open mission completes; a locked or already complete one just stops being current.
    if (mission->m_eState != kMissionOpen) {
        return;
    }
    mission->m_eState = kMissionComplete;
    SetMissionIcon(*mission, true);
    UpdateMissionGroups();
    // Only non-balloon completions count, because the increment is skipped for balloons. For
    // example, the third makes the counter 3, which resets it to 0 and opens one balloon mission.
    if (!mission->m_bBalloon && ++m_uiBalloonMissionCounter >= kCompletionsPerBalloon) {
        m_uiBalloonMissionCounter = 0;
        UnlockNextBalloonMission();
    }
    // Nothing is saved under the cheat, so the states it opened never reach the save.
    if (!AllMissionsOpenCheat()) {
        Save();
    }
    BadgeSystem* const badges = BadgeSystem::m_pInstance;
    if (badges == nullptr) {
        DebugPrintf("MissionSystem: no badge system, completion of %s not counted\n",
                    mission->m_szName);
        return;
    }
    // A zone never bound (no hotspot carries the mission) counts for no continent.
    badges->MissionComplete(mission->m_szName, mission->m_szZone);
    bool const packActive =
        GameData::s_pData != nullptr && GameData::s_pData->m_szPackDir != nullptr;
    // The all-missions badge is for the base game only. It is skipped while a pack directory is
    // set, until every mission is complete, and once it has been awarded.
    if (packActive || !CompletedAllMissions() || badges->HasBeenAwarded(kAllMissionsBadge)) {
        return;
    }
    // Set only on the award here, not when every mission was already complete at load.
    m_bAllMissionsDone = true;
    badges->AwardBadge(kAllMissionsBadge);
    if (CLogger::m_pInstance != nullptr) {
        CLogger::m_pInstance->LogReward(kAllMissionsReward);
    } else {
        DebugPrintf("MissionSystem: no logger, reward %d not logged\n", kAllMissionsReward);
    }
}

// ---- Sound and the globe's hint ----

void MissionSystem::PlayMissionDialog(char const* const name) const {
    Mission const* const mission = FindMission(name);
    // Locked missions and unknown names stay silent.
    if (mission == nullptr || mission->m_eState == kMissionLocked) {
        return;
    }
    GameData* const data = GameData::s_pData;
    if (data == nullptr) {
        DebugPrintf("MissionSystem: no game data, lines of %s not played\n", mission->m_szName);
        return;
    }
    // An open mission plays the icon sound, stops the current dialogue and queues every setup line
    // in order. A complete one plays a done sound and one of two done lines, picked by rand().
    if (mission->m_eState == kMissionOpen) {
        data->PlaySFXByID("MM_GEN_MMICON_SFX_002", false, false, math::Fixed(1));
        data->StopDialogue();
        for (Wug::ListIterator it = mission->m_lSetupDialog.First(); !it.IsEnd(); ++it) {
            data->PlayDialogueByID(static_cast<char const*>(*it), true);
        }
    } else if (mission->m_eState == kMissionComplete) {
        data->PlaySFXByID("MM_GEN_MMICON_SFX_003", false, false, math::Fixed(1));
        data->PlayDialogueByID(
            std::rand() % 2 != 0 ? "MM_GEN_MISSN_DONE_001" : "MM_GEN_MISSN_DONE_002", false);
    }
}

math::Vec3D MissionSystem::FindNearestMission(math::Vec3D const& point,
                                              math::Matrix4 const& globe) const {
    math::Vec3D nearest;
    Mission const* chosen = nullptr;
    math::Fixed best;
    // Only open, bound and visible missions count. Distances are compared squared, which keeps the
    // same order as true distances.
    auto const consider = [&](Mission const* const mission) {
        if (mission->m_eState != kMissionOpen || mission->m_pActor == nullptr ||
            !mission->m_pActor->m_bVisible) {
            return false;
        }
        // The actor's position goes through the globe's matrix before it is compared with point.
        math::Vec3D const position = globe.TransformPoint(mission->m_pActor->GetPos());
        math::Fixed const distance = (point - position).LengthSquared();
        // The strict less-than keeps the earlier mission on a tie.
        if (chosen == nullptr || distance < best) {
            chosen = mission;
            nearest = position;
            best = distance;
        }
        return false;
    };
    // Group missions are searched first, and balloon missions are tried only when no group mission
    // qualifies.
    FirstMission(m_lMissionSets, m_lBalloonMissions, false, consider);
    if (chosen == nullptr) {
        for (Wug::ListIterator it = m_lBalloonMissions.First(); !it.IsEnd(); ++it) {
            consider(static_cast<Mission const*>(*it));
        }
    }
    if (chosen != nullptr) {
        DebugPrintf("Nearest Mission: %s\n", chosen->m_szName);
    }
    // With no candidate, nearest keeps its default-constructed value.
    return nearest;
}

// ---- The save ----

bool MissionSystem::Save() const {
    DebugPrintf("MissionSystem: Saving\n");
    char name[SaveFile::kNameSize];
    SaveFile::GetName(MissionSystem::kSave, name);
    GameData const* const data = GameData::s_pData;
    bool const guest = data != nullptr && data->m_bGuest;
    // For a non-guest, a missing profile directory adds only a debug line here.
    if (!guest &&
        !BaseUtils::Instance()->DirectoryExists(CSystemData::Instance()->GetDataProfileGamePath(
            Qorv::CSystem().GetCurrentPlayerID()))) {
        DebugPrintf("MissionSystem: Creating Directory\n");
    }
    SaveWriter writer(MissionSystem::kSave, name, guest);
    auto const writeMission = [&writer](Mission const* const mission) {
        // A name that cannot be written is left out with its state, which then reads as unsaved.
        if (writer.WriteText(kNameKey, mission->m_szName)) {
            writer.WriteInt(kStateKey, static_cast<int>(mission->m_eState));
        }
    };
    for (Wug::ListIterator it = m_lMissionSets.First(); !it.IsEnd(); ++it) {
        MissionSet const* const set = static_cast<MissionSet const*>(*it);
        for (unsigned g = 0; g < set->m_lGroups.m_uiCount; ++g) {
            MissionGroup const* const group = set->m_lGroups[g];
            // Each group's state is written before its missions, which is how ReadSavedMissions
            // ties pairs to their group.
            writer.WriteInt(kGroupStateKey, group->m_bUnlocked ? 1 : 0);
            for (unsigned m = 0; m < group->m_lMissions.m_uiCount; ++m) {
                writeMission(group->m_lMissions[m]);
            }
        }
    }
    // Balloon pairs follow the last group's pairs under its group state, which ApplySavedState
    // does not read.
    for (Wug::ListIterator it = m_lBalloonMissions.First(); !it.IsEnd(); ++it) {
        writeMission(static_cast<Mission const*>(*it));
    }
    writer.WriteUInt(kCounterKey, m_uiBalloonMissionCounter);
    bool const written = writer.Finish();
    DebugPrintf("MissionSystem: Done Saving\n");
    return written;
}

// Read by name, not by place: a design change that adds, removes or reorders missions or
// groups keeps every state the save holds. Nothing is taken from a file that does not check
// out whole: its whole copy is read instead, or else nothing changes (SaveReader).
void MissionSystem::Load() {
    DebugPrintf("MissionSystem: Loading save file\n");
    char name[SaveFile::kNameSize];
    SaveFile::GetName(MissionSystem::kSave, name);
    SaveReader const reader(MissionSystem::kSave, name);
    xml::Element const* const root = reader.GetRoot();
    // Without a usable root, whether the save is missing or damaged without a usable copy, the
    // parsed states stay as they are.
    if (root == nullptr) {
        if (reader.GetResult() == SaveReader::kDamaged) {
            DebugPrintf("MissionSystem: Done Loading\n");
        }
        return;
    }
    // 16 is the list's growth step.
    Wug::List<SavedMission> saved(16);
    ReadSavedMissions(root, saved);
    for (Wug::ListIterator it = m_lMissionSets.First(); !it.IsEnd(); ++it) {
        MissionSet* const set = static_cast<MissionSet*>(*it);
        for (unsigned g = 0; g < set->m_lGroups.m_uiCount; ++g) {
            // Only each set's first group is forced unlocked.
            ApplySavedGroup(*set->m_lGroups[g], g == 0, saved);
        }
    }
    for (Wug::ListIterator it = m_lBalloonMissions.First(); !it.IsEnd(); ++it) {
        ApplySavedState(*static_cast<Mission*>(*it), saved);
    }
    // A missing counter keeps its value from construction, 0.
    char const* const counter = reader.Find(kCounterKey);
    if (counter != nullptr) {
        m_uiBalloonMissionCounter = str::toUInt(counter);
    }
    DebugPrintf("MissionSystem: Done Loading\n");
}

void MissionSystem::ClearSaveData() {
    SaveFile::Wipe(MissionSystem::kSave);
}
