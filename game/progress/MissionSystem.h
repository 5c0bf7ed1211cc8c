// The missions of mission mode: the sets, groups and balloon missions of
// "mission_structure.xml" (an active expansion pack's copy first), which are locked, open or
// complete, the one being played, and when the next group or balloon mission opens; kept in
// "missionsave.save" (one file per expansion pack). It changes the globe's mission icons, plays
// a mission's set-up lines and reports completions to the badges and the learning log. One of
// the progress singletons the state changes make and end.
#pragma once

#include "core/LinkedList.h"
#include "core/List.h"
#include "math/Matrix4.h"
#include "math/Vec3D.h"

#include <cstdint>

namespace scene {
class Actor;
}
namespace xml {
struct Element;
}

// Also the value saved as uiMissionState.
enum MissionState : std::uint32_t {
    kMissionLocked = 0,
    kMissionOpen = 1,
    kMissionComplete = 2,
};

struct SaveOwner;

class MissionSystem {
public:
    // Its save file, with the table of the keys its writer writes, which the check follows.
    static SaveOwner const kSave;

    // One mission, named by the tag of its element; the same name is its globe hotspot's and
    // the activator the event manager queues for it. Texts are owned copies.
    struct Mission {
        char* m_szName = nullptr;
        // The zone of the globe hotspot first bound to it; null until then.
        char* m_szZone = nullptr;
        // The card its debriefing deals; "" when the file names none, null for balloon missions.
        char* m_szAdventureCard = nullptr;
        // The hazards file the land view reads; "" when the file names none.
        char* m_szHazards = nullptr;
        MissionState m_eState = kMissionLocked;
        // The globe hotspot's plane, owned by the globe; null while none is bound.
        scene::Actor* m_pActor = nullptr;
        // Owned voice ids of the set-up lines, in file order.
        Wug::LinkedList m_lSetupDialog{nullptr};
        bool m_bBalloon = false;
    };

    struct MissionGroup {
        // 1-based place within its set.
        unsigned m_uiNumber = 0;
        Wug::List<Mission*> m_lMissions{3};
        bool m_bUnlocked = false;
    };

    // One "mission_group" element of the design file: its groups in order, owned.
    struct MissionSet {
        Wug::List<MissionGroup*> m_lGroups{6};
    };

    // Reads the design file, then the save.
    MissionSystem();
    ~MissionSystem();
    MissionSystem(MissionSystem const&) = delete;
    MissionSystem& operator=(MissionSystem const&) = delete;

    // The state of the first mission of that name; locked when there is none.
    int GetMissionState(char const* name) const;
    // Makes the named mission current; an unknown name leaves the current one.
    void StartMission(char const* name);
    // Completes the current mission when it is open (icons, group and balloon unlocks, save,
    // badges, the finale) and in any case clears it.
    void MissionComplete();
    // The current mission's hazards file; null when none is current.
    char const* GetMissionHazards() const;
    // Every group and balloon mission complete (also when there are none).
    bool CompletedAllMissions() const;
    // Binds the actor to the mission of the actor's name and, the first time, keeps the zone.
    void AddMissionActor(scene::Actor* actor, char const* zone);
    void RemoveMissionActors();
    // The icon effect and the set-up lines of an open mission, or the effect and a done line
    // of a complete one; nothing for a locked or unknown one.
    void PlayMissionDialog(char const* name) const;
    // The world position (the actor's translation through globe) of the nearest open mission
    // whose actor is shown, group missions before balloon missions; zero when there is none.
    math::Vec3D FindNearestMission(math::Vec3D const& point, math::Matrix4 const& globe) const;

    // False when nothing was written (the old file stays).
    bool Save() const;
    // A save that checks out gives every mission it names its saved state and the groups their
    // saved unlocks; see the .cpp for what a file from another design gives.
    void Load();
    // Deletes the save and its four expansion variants; the states in memory stay.
    static void ClearSaveData();

    // Opens each group whose predecessor has enough complete missions, several in one call.
    void UpdateMissionGroups();
    // index is 0-based within the set; nothing under the all-missions-open cheat.
    void UnlockMissionGroup(MissionSet* set, unsigned index);
    // Opens the first locked balloon mission, if any.
    void UnlockNextBalloonMission();

    void ParseMissionStructureXml();
    void ParseMissionGroupFromXml(xml::Element const* element, MissionSet* set);
    void ParseMissionsFromXml(xml::Element const* element, MissionGroup* group);
    void ParseBalloonMissions(xml::Element const* element);
    void ParseSetupDialog(xml::Element const* element, Mission* mission);

    // The first mission of that name, groups before balloon missions; null when none.
    Mission* FindMission(char const* name) const;
    // The first mission in that state, in the same order; null when none.
    Mission* FindMissionInState(MissionState state) const;

    // Of owned MissionSet*, in file order.
    Wug::LinkedList m_lMissionSets;
    // Not owned; null when none is being played.
    Mission* m_pCurrentMission;
    // Non-balloon completions since the last balloon mission opened.
    std::uint32_t m_uiBalloonMissionCounter;
    // Of owned Mission*, in file order.
    Wug::LinkedList m_lBalloonMissions;
    // The completion that finished every mission awarded the finale's badge; never cleared.
    bool m_bAllMissionsDone;

    static MissionSystem* m_pInstance;

private:
    // The open or complete icons on the first globe hotspot record of the mission's actor.
    static void SetMissionIcon(Mission const& mission, bool complete);
};
