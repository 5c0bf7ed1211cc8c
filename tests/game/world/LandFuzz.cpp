// Fuzz target: any bytes as one of a zone's land files. The first byte picks the file (tiles,
// hotspots or hazards) and the game mode; the other two files are small good ones. The zone is
// built, entered, run for a few frames with a scroll each frame and drawn up to the render list,
// then torn down: every hazard must start on a waypoint and every hotspot must hang on a tile.
#include "gfx/RenderManager.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "gui/Image.h"
#include "io/IO_TouchManager.h"
#include "services/EngineServices.h"
#include "shell/GameData.h"
#include "support/BarePlatform.h"
#include "support/RenderListVertices.h"
#include "support/ScratchTitle.h"
#include "support/WavFile.h"
#include "vask/DebugCapture.h"
#include "world/Hazard.h"
#include "world/Zone.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Two tiles, at x 0 and x 8; the good hotspot and hazard files hang their entries on F_01 and
// F_02.
constexpr char kTiles[] = "<tiles><tile pos=\"0,0\"/><tile pos=\"8,0\"/></tiles>";
// One animal hotspot and two treasure hunts, the second naming hotspot "a" as its activator.
constexpr char kHotspots[] =
    "<hotspots><hotspot name=\"a\" parent_tile=\"F_01\" type=\"animal\" pos=\"1,1\"/>"
    "<treasure_hunt name=\"t\"/><treasure_hunt name=\"u\" activator=\"a\"/></hotspots>";
// A storm cloud with two waypoints; the second has no offset.
constexpr char kHazards[] =
    "<hazards><hazard type=\"storm_cloud\" speed=\"90\"><w parent_tile=\"F_01\" offset=\"1,2,0\"/>"
    "<w parent_tile=\"F_02\"/></hazard></hazards>";
// Index order matches good[] below, so chosen selects the same slot in both arrays.
char const* const kFiles[] = {"world/F/2D/tiles.xml", "world/F/2D/hotspots.xml",
                              "world/F/2D/h.xml"};
// Five modes, without headquarters; picked by (data[0] / 3) % 5.
int const kModes[] = {kModeMission, kModeQuiz, kModeExplorer, kModeTraining, kModeDerby};

void Fail(char const* const what) {
    std::fprintf(stderr, "land view: %s\n", what);
    std::abort();
}

// Services, a silent wav and two animation packs of three anims each are written once; later
// inputs reuse them.
support::ScratchTitle const& StartOnce() {
    support::ScratchTitle const& title = support::FuzzTitle("landfuzz");
    static bool s_bStarted = false;
    if (!s_bStarted) {
        s_bStarted = true;
        Halvorin::Vask::SetDebugEcho(false);
        // The platform names the stand-in for a missing sound, which every sound id is here.
        static support::BarePlatform s_platform;
        grelm::StartService(grelm::kViewTypes);
        grelm::StartService(grelm::kTouchManager);
        grelm::StartService(grelm::kRenderManager);
        grelm::StartService(grelm::kSpriteManager);
        grelm::StartService(grelm::kSoundChannels);
        support::Bytes const silence = audiotest::SilentWav();
        support::WriteFile(title.Title("audio/missingaudio.wav"), silence.data(), silence.size());
        for (char const* const pack : {"world/2D/storm_cloud", "world/2D/tornado"}) {
            std::string const anims = "<anim name=\"a\"/><anim name=\"b\"/><anim name=\"c\"/>";
            support::WriteFile(title.Title(std::string(pack) + ".anim"), anims.data(),
                               anims.size());
        }
    }
    return title;
}

// Treasure markers are exempt from the tile rule; every other hotspot's image must have a parent.
void Check(Zone const& zone) {
    for (Wug::ListIterator it = zone.m_lHazards.First(); !it.IsEnd(); ++it) {
        Hazard const* const hazard = static_cast<Hazard const*>(*it);
        if (hazard->GetWaypointCount() == 0 || hazard->GetSprite() == nullptr) {
            Fail("a hazard without a waypoint or sprite");
        }
    }
    for (Wug::ListIterator it = zone.m_lHotspots.First(); !it.IsEnd(); ++it) {
        ZoneHotspot const* const hotspot = static_cast<ZoneHotspot const*>(*it);
        if (!hotspot->m_bTreasureMarker && hotspot->m_pImage->m_pParent == nullptr) {
            Fail("a hotspot on no tile");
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
    // For example, a first byte of 7 gives chosen = 1 (the hotspots file from the fuzz bytes) and
    // mode index 2 (explorer).
    unsigned const chosen = data[0] % 3;
    char const* const good[] = {kTiles, kHotspots, kHazards};
    // All three files are rewritten on every input, so a bad file from the previous input never
    // lingers in another slot.
    for (unsigned i = 0; i < 3; ++i) {
        if (i == chosen) {
            support::WriteFile(title.Title(kFiles[i]), data + 1, size - 1);
        } else {
            support::WriteFile(title.Title(kFiles[i]), good[i], std::string(good[i]).size());
        }
    }
    GameData store;
    store.m_iGameMode = kModes[(data[0] / 3) % 5];
    store.SetUpSoundChannels();
    {
        Zone zone("F", 2, nullptr, nullptr, nullptr);
        zone.InitLandView();
        zone.EnterLand();
        // h.xml is parsed explicitly here, because the hazards file is written under that name in
        // kFiles.
        zone.ParseHazardsFromXml("h.xml");
        Check(zone);
        // One sixtieth of a second in 16.16 fixed point: 65536 / 60 gives raw 1092.
        math::Fixed const dt = math::Fixed::FromRaw(0x10000 / 60);
        for (int frame = 0; frame < 4; ++frame) {
            io::TouchManager::m_pInstance->Update(dt);
            zone.Update(dt);
            // The scroll runs through (-2,2), (-1,1), (0,0) and (1,-1) over the four frames.
            zone.SetInput(math::Vec2D(frame - 2, 2 - frame));
            zone.ProcessHotspotInput();
            zone.Render();
            zone.RenderHazards();
            support::WriteQueuedVertices();
        }
        // A treasure hunt is spawned on the first hotspot only when the zone kept any.
        if (zone.m_lHotspots.GetCount() != 0) {
            zone.SpawnTreasureHunt(static_cast<ZoneHotspot*>(*zone.m_lHotspots.First()));
        }
        zone.FlashAllHotspots(true);
        zone.Update(dt);
        zone.ShutdownLandView();
    }
    // Queued renderables are dropped so nothing from this torn-down zone is still listed when the
    // next input renders.
    gfx::RenderManager::m_pInstance->m_plRenderables->m_uiCount = 0;
    store.StopAllSound();
    store.CleanUp();
    return 0;
}
