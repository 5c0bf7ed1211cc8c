// The land view as the world plays it (see LandView.h).
#include "LandView.h"

#include "base/Str.h"
#include "core/LinkedList.h"
#include "gfx/Sprite.h"
#include "gfx/State.h"
#include "gui/Image.h"
#include "io/IO_File.h"
#include "progress/EventManagerBase.h"
#include "progress/MissionSystem.h"
#include "shell/GameData.h"
#include "world/CompassRose.h"
#include "world/ExplorerPoints.h"
#include "world/Vehicle.h"
#include "world/Zone.h"

#include <cctype>
#include <cstdio>

namespace host {

// The events the world will run are not here: this manager runs none and stands for a flight to
// the zone's missions being the current event, so that the hazards warn as they come on screen.
class LandEvents final : public EventManagerBase {
public:
    // Registers itself as the base's instance as soon as it is made, so lookups through
    // s_pInstance reach this manager for as long as the land view holds it.
    LandEvents() { s_pInstance = this; }
    ~LandEvents() override {
        // Clears the instance only while it still points here, so destroying an older manager
        // after a newer one was made leaves the newer one registered.
        if (s_pInstance == this) {
            s_pInstance = nullptr;
        }
    }
    LandEvents(LandEvents const&) = delete;
    LandEvents& operator=(LandEvents const&) = delete;

    // Finds no events and queues or removes nothing, so only the answers to the queries below
    // shape what the zone and the plane do.
    bool FindEvents(char const*, unsigned) override { return false; }
    void QueueActivator(char const*) override {}
    void RemoveAllEvents() override {}
    bool CanWorldUpdate() const override { return true; }
    bool CanWorldRender() const override { return true; }
    bool IsCurrentTreasureHunt() const override { return false; }
    // Of the current-event queries only the goto answers true, and the override is set with it.
    bool IsCurrentGoto() const override { return true; }
    bool IsCurrentDerby() const override { return false; }
    bool IsCurrentMinigame() const override { return false; }
    bool HasEventOveride() const override { return true; }
};

namespace {

// The tile view under a screen point, or null.
gui::View* TileAt(Wug::LinkedList const& tiles, math::Vec2D const& point) {
    // Looks through the tiles in list order and returns the first match. The rectangle includes
    // its left and top edges but not its right and bottom ones, so for a tile at x 0 and 64 wide,
    // the point x 64 belongs to the next tile.
    for (Wug::ListIterator it = tiles.First(); !it.IsEnd(); ++it) {
        gui::View* const tile = static_cast<gui::View*>(*it);
        math::Vec3D const& p = tile->m_vPos;
        if (p.x <= point.x && point.x < p.x + tile->m_fWidth && p.y <= point.y &&
            point.y < p.y + tile->m_fHeight) {
            return tile;
        }
    }
    return nullptr;
}

// Hotspots with no type are skipped. The first hotspot in list order whose type equals the given
// one by str::cmp wins, and null means there is none.
ZoneHotspot const* FirstOfType(Wug::LinkedList const& hotspots, char const* const type) {
    for (Wug::ListIterator it = hotspots.First(); !it.IsEnd(); ++it) {
        ZoneHotspot const* const hotspot = static_cast<ZoneHotspot const*>(*it);
        if (hotspot->m_szType != nullptr && str::cmp(hotspot->m_szType, type) == 0) {
            return hotspot;
        }
    }
    return nullptr;
}

}  // namespace

LandView::LandView() = default;

LandView::~LandView() {
    Release();
}

// The demo state starts first and stops last in Release. Each global instance pointer is set as
// soon as its object exists, before the zone is built and entered below.
bool LandView::Build(char const* const zone, int const hotspotMode) {
    m_cState.Start();
    GameData* const data = m_cState.GetData();
    m_pEvents.reset(new LandEvents);
    m_pMissions.reset(new MissionSystem);
    MissionSystem::m_pInstance = m_pMissions.get();
    m_pPoints.reset(new ExplorerPoints);
    ExplorerPoints::m_pInstance = m_pPoints.get();
    m_pCompass.reset(new CompassRose);
    CompassRose::m_pInstance = m_pCompass.get();
    m_pCompass->Init();
    m_pVehicle.reset(new Vehicle);
    m_pVehicle->Init();

    // The globe zones file gives the tile count; here the tiles file alone does.
    data->m_iGameMode = hotspotMode;
    // InitLandView reads the hotspots in the mode set just above. The mode changes to mission only
    // after the tile check.
    m_pZone.reset(new Zone(zone, 1, nullptr, nullptr, nullptr));
    m_pZone->InitLandView();
    m_pZone->m_uiTileCount = static_cast<unsigned>(m_pZone->m_lTiles.GetCount());
    // On failure the objects made so far stay in place until Release, which the destructor also
    // calls.
    if (m_pZone->m_uiTileCount == 0) {
        std::fprintf(stderr, "globetrotter-host: the zone %s has no land view (world/%s/2D/tiles.xml)\n",
                     zone, zone);
        return false;
    }
    data->m_iGameMode = kModeMission;
    // Entering reads the current mission's hazards; without one, the zone's own file.
    if (ZoneHotspot const* const mission = FirstOfType(m_pZone->m_lHotspots, "mission")) {
        // The first mission hotspot's image name picks the mission. It must be started before
        // EnterLand.
        m_pMissions->StartMission(mission->m_pImage->GetName());
    }
    m_pZone->EnterLand();
    // A mission's hazards were read by EnterLand itself, so only the name is kept. Otherwise the
    // zone's own file is parsed here, and an empty name means there is nothing to parse.
    if (char const* const hazards = m_pMissions->GetMissionHazards()) {
        m_sHazards = hazards;
    } else {
        m_sHazards = ZoneHazardsFile();
        if (!m_sHazards.empty()) {
            m_pZone->ParseHazardsFromXml(m_sHazards.c_str());
        }
    }
    // The flight shows the icons of the missions it flies to.
    for (Wug::ListIterator it = m_pZone->m_lHotspots.First(); !it.IsEnd(); ++it) {
        // Only in mission mode, and only for hotspots typed "mission", the icon is made visible
        // and enabled. Other hotspots keep what InitLandView gave them.
        ZoneHotspot* const hotspot = static_cast<ZoneHotspot*>(*it);
        if (hotspotMode == kModeMission && hotspot->m_szType != nullptr &&
            str::cmp(hotspot->m_szType, "mission") == 0) {
            hotspot->m_pImage->m_bVisible = true;
            hotspot->m_pImage->Enable();
        }
    }
    // These are borrowed pointers into the zone and the vehicle that this view owns.
    m_pEvents->m_plLandHotspots = &m_pZone->m_lHotspots;
    m_pEvents->m_plLandTiles = &m_pZone->m_lTiles;
    m_pEvents->m_pVehicle = m_pVehicle.get();
    m_pVehicle->Reset();
    // The points get the tiles and the plane before collecting starts, and Release undoes the two
    // steps in reverse.
    m_pPoints->SetZoneInfo(&m_pZone->m_lTiles, m_pVehicle.get());
    m_pPoints->StartZoneCollecting();
    return true;
}

std::string LandView::ZoneHazardsFile() const {
    // The directory keeps the zone's case and only the file name is lowered. For example, a zone
    // "Paris" is checked at world/Paris/2D/hazards_paris.xml, and "hazards_paris.xml" is returned
    // without its path.
    std::string file = std::string("hazards_") + m_pZone->GetName() + ".xml";
    for (char& c : file) {
        // The char is widened through unsigned char because std::tolower is undefined for negative
        // values other than EOF.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string const path = std::string("world/") + m_pZone->GetName() + "/2D/" + file;
    return io::File::Exists(path.c_str(), false) ? file : std::string();
}

// Every step checks or resets its own object. A second call, or one after a Build that failed,
// therefore only repeats m_cState.Stop() for anything already gone.
void LandView::Release() {
    // The points drop the zone's tiles and the plane before either one is destroyed.
    if (m_pPoints != nullptr) {
        m_pPoints->StopZoneCollecting();
        m_pPoints->ClearZoneInfo();
    }
    if (m_pZone != nullptr) {
        m_pZone->ShutdownLandView();
        m_pZone->LeaveLand();
    }
    m_pZone.reset();
    m_pVehicle.reset();
    if (m_pCompass != nullptr) {
        m_pCompass->Shutdown();
        // Each global instance pointer is cleared before its object is destroyed.
        CompassRose::m_pInstance = nullptr;
    }
    m_pCompass.reset();
    if (m_pPoints != nullptr) {
        ExplorerPoints::m_pInstance = nullptr;
    }
    m_pPoints.reset();
    if (m_pMissions != nullptr) {
        MissionSystem::m_pInstance = nullptr;
    }
    m_pMissions.reset();
    m_pEvents.reset();
    m_cState.Stop();
}

// Build must have returned true, because every pointer here is used without a null check.
void LandView::Update(math::Fixed const dt) {
    m_pCompass->Update(dt);
    m_pZone->Update(dt);
    m_pVehicle->Process(dt, m_pZone.get());
    m_pVehicle->ProcessVehicleInput(dt, m_pZone.get());
    m_pPoints->Update(dt);
}

// Drawn back to front, so each later call paints over the earlier ones. Push and Pop put back the
// state that Begin2D and End2D change.
void LandView::Render() const {
    gfx::State::Push();
    gfx::State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
    m_pZone->Render();
    m_pPoints->Render();
    m_pVehicle->Render();
    m_pZone->RenderHazards();
    m_pPoints->RenderPointsBox();
    m_pCompass->Render();
    gfx::State::End2D(true);
    gfx::State::Pop();
}

void LandView::PointCompass() {
    gfx::Sprite const* const plane = m_pVehicle->m_pVehicleSprite;
    // Starts at the plane sprite's position, so with no tiles and no mission the rose points from
    // the plane to itself.
    math::Vec2D const from(plane->m_fX, plane->m_fY);
    math::Vec2D to = from;
    if (ZoneHotspot const* const mission = FirstOfType(m_pZone->m_lHotspots, "mission")) {
        gui::View const* const icon = mission->m_pImage;
        gui::View const* const tile = icon->m_pParent;
        // The icon's position is relative to its parent tile. An icon at (40,60) on a tile at
        // (320,0) gives the target (360,60).
        to = math::Vec2D(tile->m_vPos.x + icon->m_vPos.x, tile->m_vPos.y + icon->m_vPos.y);
    } else if (!m_pZone->m_lTiles.IsEmpty()) {
        gui::View const* const tile = static_cast<gui::View const*>(*m_pZone->m_lTiles.First());
        // The fallback is the centre of the first tile. A tile at (0,0) that is 256 by 192 gives
        // (128,96).
        to = math::Vec2D(tile->m_vPos.x + tile->m_fWidth / 2, tile->m_vPos.y + tile->m_fHeight / 2);
    }
    m_pCompass->Call(from, to, true, false);
}

// For the demo's coin at (102,80) on a tile at (0,0), SpawnCoin gets (27,65) and adds its offset
// back, so the coin lands at (102,80).
bool LandView::PutCoinAt(math::Vec2D const& point) {
    gui::View* const tile = TileAt(m_pZone->m_lTiles, point);
    if (tile == nullptr) {
        return false;
    }
    // SpawnCoin puts the coin 75 pixels right of and 15 below the position it is given.
    m_pPoints->SpawnCoin(tile, math::Vec2D(point.x - tile->m_vPos.x - 75,
                                           point.y - tile->m_vPos.y - 15));
    // The coin is marked as shown here instead of being left to the points' own state changes.
    m_pPoints->m_iCoinState = ExplorerPoints::kItemShown;
    return true;
}

}  // namespace host
