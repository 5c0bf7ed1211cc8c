// A weather hazard of a mission's land view: a cloud, a storm cloud that flashes, or a tornado,
// drawn as a sprite that travels a closed loop of waypoints hung on the zone's map tiles, so that
// it scrolls with the map.
#pragma once

#include "core/List.h"
#include "math/Box.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"

namespace Wug {
class LinkedList;
}
namespace gfx {
class Sprite;
class TexturedQuad;
}  // namespace gfx
namespace gui {
class View;
}
namespace xml {
struct Element;
}

class Hazard {
public:
    enum eHazardType {
        kCloud = 0,
        kStormCloud = 1,
        kTornado = 2,
    };
    static constexpr int kKindCount = 3;

    // One stop of the loop: the target is the tile's position plus the offset, or the screen
    // origin when no tile of the file's name exists.
    struct Waypoint {
        gui::View* m_pTile;  // not owned
        math::Vec3D m_vOffset;
    };

    // The sprite pack of each kind, and the storm flash's atlas.
    static char const* const kTornadoSprite;
    static char const* const kCloudSprite;
    static char const* const kFlashTexture;
    // A waypoint offset read with depth 0 gets this depth instead (-0.8).
    static constexpr math::Fixed kDefaultDepth = math::Fixed::FromRaw(-52429);
    // The collision rectangle is the sprite's box shrunk by this on every side (19.5 pixels).
    static constexpr math::Fixed kCollisionInset = math::Fixed::FromRaw(0x138000);

    // The hazard of one "hazard" element, or null (with a debug line) when its type is none of
    // "cloud", "storm_cloud" and "tornado" or it has no waypoint to start at. tiles holds the
    // zone's tile views (gui::Image), which the waypoints' parent_tile names are looked up in.
    static Hazard* Create(Wug::LinkedList const& tiles, xml::Element const* element);
    // The hazard kind of a type attribute; false for any other text (and null).
    static bool KindOfType(char const* type, eHazardType* kind);

    // Builds from an element Create has accepted.
    Hazard(Wug::LinkedList const& tiles, xml::Element const* element);
    // The sprite, the waypoints, then the flash quad and the flash texture's reference.
    virtual ~Hazard();
    Hazard(Hazard const&) = delete;
    Hazard& operator=(Hazard const&) = delete;

    // Queues the flash quad when it shows, then draws the sprite.
    virtual void Render() const;
    // Travels toward the current waypoint (speed x dt), animates the sprite, runs the flash.
    virtual void Update(math::Fixed dt);

    // The sprite's position lies strictly inside the 320 by 240 screen.
    bool IsOnScreen() const;
    // The sprite's box shrunk by kCollisionInset: what the plane tests against.
    Box GetCollisionRect() const;
    // Unit vector (x, y) from the sprite toward the current waypoint's target; zero when there.
    math::Vec2D GetHazardDirection() const;
    // Target point of waypoint i (its tile's position plus its offset).
    math::Vec3D GetWaypointTarget(unsigned i) const;
    // Appends a waypoint for every child element of the hazard element, whatever its name.
    void ParseWaypointsFromXml(Wug::LinkedList const& tiles, xml::Element const* element);
    // Moves the sprite by the map's scroll; the depth stays.
    void Move(math::Vec2D const& delta);

    gfx::Sprite* GetSprite() const { return m_pSprite; }
    eHazardType GetType() const { return m_eType; }
    // Storm clouds only; null for the other kinds.
    gfx::TexturedQuad* GetFlashQuad() const { return m_pFlashQuad; }
    bool IsFlashShown() const { return m_pFlashQuad != nullptr && m_bFlashShown; }
    unsigned GetCurrentWaypoint() const { return m_uiCurrentWaypoint; }
    unsigned GetWaypointCount() const { return m_lWaypoints.m_uiCount; }
    math::Fixed GetSpeed() const { return m_fSpeed; }

    gfx::Sprite* m_pSprite = nullptr;
    gfx::TexturedQuad* m_pFlashQuad = nullptr;
    // Milliseconds as 16.16: how long the flash has been hidden, and shown.
    math::Fixed m_fHiddenTime;
    math::Fixed m_fShownTime;
    // Milliseconds the flash stays hidden, and shown, this time round.
    int m_iHiddenInterval = 1000;
    int m_iShownInterval = 500;
    // Whether the flash quad is drawn (it starts shown).
    bool m_bFlashShown = true;
    Wug::List<Waypoint*> m_lWaypoints{3};
    unsigned m_uiCurrentWaypoint = 0;
    eHazardType m_eType = kTornado;
    // Pixels per second.
    math::Fixed m_fSpeed;

private:
    // The flash's phase change and its placement below the cloud.
    void UpdateFlash(math::Fixed dt);
};
