// The land view demo of the host program (see LandDemo.h).
#include "LandDemo.h"

#include "audio/SoundManager.h"
#include "core/LinkedList.h"
#include "gfx/Sprite.h"
#include "gfx/Texture.h"
#include "gui/Image.h"
#include "io/IO_Input.h"
#include "io/IO_TouchManager.h"
#include "world/ExplorerPoints.h"
#include "world/Hazard.h"
#include "world/Vehicle.h"
#include "world/Zone.h"
#include "shell/GameData.h"

#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

// The same flight on every run of a script.
constexpr unsigned kSeed = 23;

// Counts the hotspots whose image is visible; each list node is taken to be a ZoneHotspot.
unsigned CountShown(Wug::LinkedList const& hotspots) {
    unsigned shown = 0;
    for (Wug::ListIterator it = hotspots.First(); !it.IsEnd(); ++it) {
        shown += static_cast<ZoneHotspot const*>(*it)->m_pImage->m_bVisible ? 1 : 0;
    }
    return shown;
}

// The collision states are checked before the flight state, so a plane recovering from a cloud
// while also spinning is reported as the cloud hit. A null result means no hit.
char const* HitName(int const collisionState, int const flightState) {
    if (collisionState == Vehicle::kRecoverCloud) {
        return "a cloud: poof, out of control";
    }
    if (collisionState == Vehicle::kRecoverStorm) {
        return "a storm cloud: flashing, out of control";
    }
    return flightState == Vehicle::kSpinning ? "a tornado: spinning" : nullptr;
}

}  // namespace

// The seed is set before Build, so every rand call from the zone's building onwards repeats from
// run to run.
bool LandDemoGame::Load() {
    std::srand(kSeed);
    if (!m_land.Build(m_sZone.c_str(), kModeMission)) {
        return false;
    }
    Zone const& zone = *m_land.GetZone();
    std::printf("globetrotter-host: the land view of %s: %u tiles, %u mission icons shown, %u "
                "hazards from %s\n",
                m_sZone.c_str(), zone.GetTileCount(), CountShown(zone.m_lHotspots),
                static_cast<unsigned>(zone.m_lHazards.GetCount()),
                m_land.GetHazardsFile().empty() ? "no file" : m_land.GetHazardsFile().c_str());
    // A coin with no tile under it does not stop the demo; it only prints a note.
    if (!m_land.PutCoinAt(math::Vec2D(kCoinX, kCoinY))) {
        std::printf("globetrotter-host: no tile under (%d, %d) for the coin\n", kCoinX, kCoinY);
    }
    // The starting total is stored so that Report prints only later changes and not the initial
    // points.
    m_uiPoints = m_land.GetPoints()->GetTotalPoints();
    return true;
}

void LandDemoGame::Release() {
    m_land.Release();
}

void LandDemoGame::Update(math::Fixed const dt) {
    // As the game's frame: the buttons latched, the touch queue drained, the sound and the
    // pictures read meanwhile brought up to date, then the world.
    io::Input::Latch();
    io::TouchManager::m_pInstance->Update(dt);
    audio::SoundManager::UpdateNoFadeOrPan(dt);
    gfx::Texture::UploadPreloaded();
    // A Hint pressed this frame points the compass before the world moves.
    if ((io::Input::s_uiQueryPressed & io::kButtonHint) != 0) {
        m_land.PointCompass();
    }
    m_land.Update(dt);
    m_fTime += dt;
    Report();
}

// Each check compares the plane and the points with the values stored on the previous frame, so a
// line is printed only when something changes.
void LandDemoGame::Report() {
    Vehicle const& plane = *m_land.GetVehicle();
    if (plane.m_eState != m_iFlightState) {
        // A turn is printed only when the plane leaves level flight for a state between kTurnWest
        // and kTurnSouthDiagonal. A change from one turn to another prints nothing, and the check
        // depends on the turn states being consecutive.
        if (plane.m_eState >= Vehicle::kTurnWest && plane.m_eState <= Vehicle::kTurnSouthDiagonal &&
            m_iFlightState == Vehicle::kLevel) {
            std::printf("globetrotter-host: %.2f s: the plane turns at %d,%d\n", Seconds(),
                        plane.m_pVehicleSprite->m_fX.ToInt(), plane.m_pVehicleSprite->m_fY.ToInt());
        }
    }
    char const* const hit = HitName(plane.m_eCollisionState, plane.m_eState);
    // A hit is printed only on the frame it begins. For example, a cloud recovery lasting frames
    // 10 to 40 gives one line, at frame 10.
    if (hit != nullptr && HitName(m_iCollisionState, m_iFlightState) == nullptr) {
        std::printf("globetrotter-host: %.2f s: the plane hit %s\n", Seconds(), hit);
    }
    m_iFlightState = plane.m_eState;
    m_iCollisionState = plane.m_eCollisionState;
    ExplorerPoints const& explorer = *m_land.GetPoints();
    // The multiplier is reported only when it switches on, not while it stays on or when it ends.
    if (explorer.m_bDoubling && !m_bDoubling) {
        std::printf("globetrotter-host: %.2f s: the multiplier: coins count twice\n", Seconds());
    }
    m_bDoubling = explorer.m_bDoubling;
    unsigned const points = explorer.GetTotalPoints();
    if (points != m_uiPoints) {
        std::printf("globetrotter-host: %.2f s: explorer points %u\n", Seconds(), points);
        m_uiPoints = points;
    }
}

}  // namespace host
