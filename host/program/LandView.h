// A zone's land view played as the world will play it, with no world yet: the zone built and
// entered in mission mode with the hazards of its first mission, the plane, the explorer points
// with their coin and multiplier, and the compass rose, updated and drawn in the world's order.
// The host program's --land-demo runs it; the land-view benchmark times its frame.
#pragma once

#include "DemoState.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"

#include <memory>
#include <string>

class CompassRose;
class ExplorerPoints;
class MissionSystem;
class Vehicle;
class Zone;

namespace host {

class LandEvents;

class LandView {
public:
    LandView();
    ~LandView();
    LandView(LandView const&) = delete;
    LandView& operator=(LandView const&) = delete;

    // Needs the engine started with the title's archive. Builds the zone's land view with its
    // hotspots read as in hotspotMode (a GameData mode; mission mode shows the missions' icons,
    // as the flight to them does), then plays in mission mode. False, with the reason on
    // standard error, when the zone has no land view.
    bool Build(char const* zone, int hotspotMode);
    // What Build made, in the reverse order; the sound stops.
    void Release();

    // One frame's update, in the order the game state runs the world, the events and the
    // explorer points: the compass rose, the zone (icons, hazards), the plane's hazards and
    // controls (the buttons latched for this frame), the explorer points.
    void Update(math::Fixed dt);
    // The 2D pass: the zone's tiles and icons, the coin and multiplier, the plane, the hazards,
    // then the points box and the compass rose above them. Leaves the 2D state as it was.
    void Render() const;

    // The Hint button of the flight: the compass rose slides in pointing from the plane toward
    // the zone's first mission (or its first tile's centre) and says the direction.
    void PointCompass();
    // Moves the coin to a screen point (on the tile there, which it then scrolls with). False
    // when no tile lies under the point.
    bool PutCoinAt(math::Vec2D const& point);

    Zone* GetZone() const { return m_pZone.get(); }
    Vehicle* GetVehicle() const { return m_pVehicle.get(); }
    ExplorerPoints* GetPoints() const { return m_pPoints.get(); }
    // The hazards file read: the one the zone's first mission (its first mission hotspot) names
    // in the mission structure, else the zone's own; "" when none.
    std::string const& GetHazardsFile() const { return m_sHazards; }

private:
    // "hazards_<zone in lower case>.xml" when the zone has that file, else "".
    std::string ZoneHazardsFile() const;

    DemoState m_cState;
    std::unique_ptr<LandEvents> m_pEvents;
    std::unique_ptr<MissionSystem> m_pMissions;
    std::unique_ptr<ExplorerPoints> m_pPoints;
    std::unique_ptr<CompassRose> m_pCompass;
    std::unique_ptr<Vehicle> m_pVehicle;
    std::unique_ptr<Zone> m_pZone;
    std::string m_sHazards;
};

}  // namespace host
