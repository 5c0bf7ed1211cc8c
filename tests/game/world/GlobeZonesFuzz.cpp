// Fuzz target: any bytes as the globe zones file. The first byte picks the game mode, the UK
// locale and whether a mission system binds the mission icons. The world's globe is built from
// the file, aimed at every zone, flashed, torn down and rebuilt as a return from the land view
// rebuilds it, then shut down: every hotspot kept must be of a type the mode shows and every
// title must bear its zone's name.
#include "PodWriter.h"
#include "gfx/Material.h"
#include "progress/GlobeHotspot.h"
#include "progress/MissionSystem.h"
#include "scene/3D/Entity.h"
#include "services/EngineServices.h"
#include "shell/GameData.h"
#include "support/BarePlatform.h"
#include "support/ScratchTitle.h"
#include "vask/DebugCapture.h"
#include "world/World.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Six modes indexed by data[0] % 6; ModeShows returns false for kModeTraining and kModeDerby, so
// Check fails on any hotspot kept in those two modes.
int const kModes[] = {kModeMission, kModeQuiz, kModeExplorer, kModeTraining, kModeHeadquarters,
                      kModeDerby};

void Fail(char const* const what) {
    std::fprintf(stderr, "globe zones: %s\n", what);
    std::abort();
}

void Write(support::ScratchTitle const& title, std::string const& name, std::string const& text) {
    if (!support::WriteFile(title.Title(name), text)) {
        Fail("cannot write the scratch title");
    }
}

// Setup runs only on the first call, guarded by the static flag; the files it writes stay in the
// scratch title for every later input, while the zones file is rewritten per input.
support::ScratchTitle const& StartOnce() {
    support::ScratchTitle const& title = support::FuzzTitle("globefuzz");
    static bool s_bStarted = false;
    if (!s_bStarted) {
        s_bStarted = true;
        Halvorin::Vask::SetDebugEcho(false);
        static support::BarePlatform s_platform;
        grelm::StartService(grelm::kModelManager);
        std::vector<std::uint8_t> pod;
        std::string error;
        if (!pod::Write(pod::SingleMesh(pod::Plane(1, 1), "p", "m", ""), pod, error) ||
            !support::WriteFile(title.Title("p.pod"), pod.data(), pod.size())) {
            Fail("cannot write the model");
        }
        // Each globe and land 3D file listed below points at the same one-plane model p.pod, so
        // every globe part loads the same mesh.
        std::string const model = "<model model=\"p.pod\"/>";
        for (char const* const name :
             {"world/3D/globesphere1.xml", "world/3D/globesphere2.xml", "world/3D/globesphere3.xml",
              "world/3D/globesphere4.xml", "world/3D/Equator_ring.xml", "world/3D/Plane.xml",
              "world/Europe/3D/T.xml", "world/Australia/3D/Plane_Oceania.xml"}) {
            Write(title, name, model);
        }
        Write(title, "xml/game/materials.xml",
              "<m><material Name=\"Titles\"/><material Name=\"Icon_Mission\"/>"
              "<material Name=\"A\"/></m>");
        // Two groups, one holding M and one holding L, for the mission system made from the first
        // byte to read.
        Write(title, "xml/design/mission_structure.xml",
              "<mission_group><g><M/></g><g><L/></g></mission_group>");
    }
    return title;
}

// For a type "animal": quiz and explorer show it, mission and headquarters do not; a "mission"
// hotspot shows only in mission mode; an "hq" hotspot shows in mission, quiz and headquarters
// modes.
bool ModeShows(int const mode, char const* const type) {
    bool const mission = std::strcmp(type, "mission") == 0;
    bool const hq = std::strcmp(type, "hq") == 0;
    switch (mode) {
    case kModeMission: return mission || hq;
    case kModeQuiz: return !mission;
    case kModeExplorer: return !mission && !hq;
    case kModeHeadquarters: return hq;
    default: return false;
    }
}

// Each kept hotspot needs a type, a zone and an actor, and its type must pass ModeShows; each
// title needs an actor with a name.
void Check(World const& world, int const mode) {
    for (Wug::ListIterator it = world.m_lGlobeHotspots.First(); !it.IsEnd(); ++it) {
        GlobeHotspot const* const hotspot = static_cast<GlobeHotspot const*>(*it);
        if (hotspot->m_szType == nullptr || !ModeShows(mode, hotspot->m_szType) ||
            hotspot->m_szZone == nullptr || hotspot->m_pActor == nullptr) {
            Fail("a hotspot the mode does not show");
        }
    }
    for (Wug::ListIterator it = world.m_lTitles.First(); !it.IsEnd(); ++it) {
        GlobeTitle const* const title = static_cast<GlobeTitle const*>(*it);
        if (title->m_pActor == nullptr || title->m_pActor->GetName() == nullptr) {
            Fail("a title without its zone's name");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    support::ScratchTitle const& title = StartOnce();
    Halvorin::Vask::ClearDebugCapture();
    // The first byte carries three choices: the mode is data[0] % 6, the locale flag is (data[0] /
    // 6) % 2 and the mission system is (data[0] / 12) % 2. For example, 19 gives index 1 (quiz), 3
    // % 2 = 1 so m_bLocaleUSorCA is false (the UK locale), and 1 % 2 = 1 so a MissionSystem is
    // made.
    int const mode = kModes[data[0] % 6];
    // The remaining bytes, possibly none, are the zones file's whole text.
    std::string const file(reinterpret_cast<char const*>(data + 1), size - 1);
    // Quiz mode gets the bytes under the quiz zones file name; every other mode gets them under
    // the plain globe_zones.xml.
    Write(title, mode == kModeQuiz ? "xml/design/globe_zones_quizmode.xml"
                                   : "xml/design/globe_zones.xml",
          file);
    GameData store;
    store.m_iGameMode = mode;
    store.m_bLocaleUSorCA = (data[0] / 6) % 2 == 0;
    // The new system is published through m_pInstance for the world to find, and it stays there
    // until after the world's scope closes.
    MissionSystem* missions = nullptr;
    if ((data[0] / 12) % 2 == 1) {
        missions = new MissionSystem;
        MissionSystem::m_pInstance = missions;
    }
    {
        World world;
        world.InitGlobe();
        world.LoadGlobeZones();
        Check(world, mode);
        // Each loaded zone is aimed at by name, with a nearest-hotspot search after each aim.
        for (unsigned i = 0; i < world.m_lZones.m_uiCount; ++i) {
            world.LookAtZone(world.m_lZones[i]->GetName());
            world.FindNearestHotspot();
        }
        world.FlashTitles(true, true, true);
        world.FlashHotspots("mission", true);
        // Tearing the globe down and building it again with LoadZoneData is the second path; Check
        // runs on its result too.
        world.ShutdownGlobe();
        world.InitGlobe();
        world.LoadZoneData();
        Check(world, mode);
        world.UpdateHotspotActors();
        world.Shutdown();
    }
    delete missions;
    // Clearing the instance keeps a later input that makes no mission system from reaching this
    // deleted one.
    MissionSystem::m_pInstance = nullptr;
    store.CleanUp();
    return 0;
}
