// Fuzz target: any bytes, cut at "####" into the missions' design file and their save (a missing
// part is empty), read by the mission system. The reader stays within the bytes; a completion
// and a save follow, and when every mission has a name of its own that the save can hold, a
// second reading of that save finds the same states and counter.
#include "progress/MissionSystem.h"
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

// Every mission's state in lookup order, then the counter; clears writable when two missions
// share a name or a name cannot be saved (support::SaveLineHolds).
std::string States(MissionSystem const& missions, bool& writable) {
    std::string text;
    std::set<std::string> names;
    auto const add = [&](MissionSystem::Mission const* const mission) {
        text += std::to_string(mission->m_eState) + ",";
        writable = writable && names.insert(mission->m_szName).second &&
                   support::SaveLineHolds(mission->m_szName);
        if (missions.FindMission(mission->m_szName) == nullptr) {
            std::abort();
        }
    };
    for (Wug::ListIterator it = missions.m_lMissionSets.First(); !it.IsEnd(); ++it) {
        auto const* const set = static_cast<MissionSystem::MissionSet const*>(*it);
        for (unsigned g = 0; g < set->m_lGroups.m_uiCount; ++g) {
            for (unsigned m = 0; m < set->m_lGroups[g]->m_lMissions.m_uiCount; ++m) {
                add(set->m_lGroups[g]->m_lMissions[m]);
            }
            text += "|";
        }
    }
    for (Wug::ListIterator it = missions.m_lBalloonMissions.First(); !it.IsEnd(); ++it) {
        add(static_cast<MissionSystem::Mission const*>(*it));
    }
    return text + "/" + std::to_string(missions.m_uiBalloonMissionCounter);
}

// The first open mission, or null.
char const* FirstOpen(MissionSystem const& missions) {
    for (Wug::ListIterator it = missions.m_lMissionSets.First(); !it.IsEnd(); ++it) {
        auto const* const set = static_cast<MissionSystem::MissionSet const*>(*it);
        for (unsigned g = 0; g < set->m_lGroups.m_uiCount; ++g) {
            for (unsigned m = 0; m < set->m_lGroups[g]->m_lMissions.m_uiCount; ++m) {
                if (set->m_lGroups[g]->m_lMissions[m]->m_eState == kMissionOpen) {
                    return set->m_lGroups[g]->m_lMissions[m]->m_szName;
                }
            }
        }
    }
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    support::ScratchTitle const& title = support::FuzzTitle("missionsfuzz");
    std::string const input(reinterpret_cast<char const*>(data), size);
    support::WriteFuzzPart(title.Title("xml/design/mission_structure.xml"),
                           support::FuzzPart(input, 0));
    support::WriteFuzzPart(title.Profile("missionsave.save"),
                           support::SavePart(support::FuzzPart(input, 1)));
    GameData store;
    bool writable = true;
    std::string before;
    {
        MissionSystem missions;
        missions.StartMission(FirstOpen(missions));
        missions.MissionComplete();
        missions.FindNearestMission(math::Vec3D(), math::Matrix4());
        missions.CompletedAllMissions();
        before = States(missions, writable);
        missions.Save();
    }
    bool ignored = true;
    std::string const after = States(MissionSystem(), ignored);
    if (writable && before != after) {
        std::fprintf(stderr, "the missions read back differently: %s / %s\n", before.c_str(),
                     after.c_str());
        std::abort();
    }
    MissionSystem::ClearSaveData();
    return 0;
}
