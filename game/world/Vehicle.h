// The child's plane in the land view of mission and balloon-derby modes: steered in eight
// directions in 45-degree banking turns, reversed with a flip, boosted with B, landed on request,
// spun by tornadoes, slowed and shaken by clouds and storms, and bounced back from the screen's
// edges; the map scrolls under it while it stays at the centre.
#pragma once

#include "math/Box.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"

namespace gfx {
class Sprite;
}
class Hazard;
class Zone;

// The world owns one (modes 0 and 5); the events read its sprite's position, collision
// rectangle and flags. No base, nothing virtual.
class Vehicle {
public:
    enum eFlightState {
        kLevel = 0,
        kTurnWest = 1,
        kTurnWestDiagonal = 2,
        kTurnEast = 3,
        kTurnEastDiagonal = 4,
        kTurnNorth = 5,
        kTurnNorthDiagonal = 6,
        kTurnSouth = 7,
        kTurnSouthDiagonal = 8,
        kLanding = 9,
        kSpinning = 10,
        kReverseEastToWest = 11,
        kReverseWestToEast = 12,
        kReverseSouthToNorth = 13,
        kReverseNorthToSouth = 14,
    };
    enum eCollisionState {
        kRecoverCloud = 0,
        kRecoverStorm = 1,
        kCollisionNormal = 2,
    };
    // Where the plane is on the screen, which decides whether the map or the plane moves.
    enum eRegion {
        kRegionRight = 0,
        kRegionLeft = 1,
        kRegionTop = 2,
        kRegionBottom = 3,
        kRegionTopRight = 4,
        kRegionTopLeft = 5,
        kRegionBottomRight = 6,
        kRegionBottomLeft = 7,
        kRegionCentre = 8,
    };

    static constexpr char const* kPlanePack = "vehicles/Airplane_Atlas_01.anim";
    static constexpr char const* kFirstFlipPack = "vehicles/Airplane_Atlas_02.anim";
    static constexpr char const* kSecondFlipPack = "vehicles/Airplane_Atlas_03.anim";
    static constexpr char const* kPoofPack = "world/2D/poof.anim";
    static constexpr int kStartFrameCount = 40;
    // The plane's anims a spin can start from, and the spin anim of each, entry for entry.
    static char const* const g_arrStartFrames[kStartFrameCount];
    static char const* const g_arrSpinAnims[kStartFrameCount];

    // Milliseconds as 16.16: out of control after a hit, and the shortest a storm hit's colour
    // is held (three flashes a second at most, the photosensitivity guidelines' limit).
    static constexpr math::Fixed kRecoveryMs = 1500;
    static constexpr math::Fixed kStormFlashMs = 167;

    Vehicle();
    ~Vehicle();
    Vehicle(Vehicle const&) = delete;
    Vehicle& operator=(Vehicle const&) = delete;

    // The sprites: the active vehicle micromod's, else the stock plane with its two flips.
    void Init();
    void Shutdown();
    // Level flight east at the screen centre, not landed.
    void Reset();

    // Animation, hazard collisions, poof, recovery and the landing request. A null zone has no
    // hazards.
    void Process(math::Fixed dt, Zone* zone);
    // Buttons, steering or the flight state, then movement. A null zone scrolls freely.
    void ProcessVehicleInput(math::Fixed dt, Zone* zone);
    void UpdateFlightState(math::Fixed dt);
    void UpdateVehicle(math::Fixed dt, Zone* zone);
    void UpdateCollisionState(math::Fixed dt);
    void Render() const;

    // The plane sprite's box shrunk by 10 pixels on every side.
    Box GetCollisionRect() const;
    // False while landing, spinning or recovering from a hit.
    bool IsPlayerInControl() const;
    bool CanCheckCollision() const;
    bool CanVehicleLand() const;
    bool FindSpinAnimation(char const* anim);

    gfx::Sprite* m_pVehicleSprite;
    gfx::Sprite* m_pFirstFlip;
    gfx::Sprite* m_pSecondFlip;
    math::Vec2D m_vHeading;
    int m_eState;
    int m_ePrevState;
    int m_iRegion;
    bool m_bLanded;
    bool m_bLandRequested;
    math::Fixed m_fHitSpeedFactor;
    math::Fixed m_fBoost;
    math::Fixed m_fDirectionSpeedFactor;
    // Heading units per second.
    math::Fixed m_fTurnRate;
    bool m_bInputEnabled;
    // Milliseconds since steering was locked by a bounce.
    math::Fixed m_fInputLockTime;
    bool m_bIdle;
    bool m_bTurnLock;
    bool m_bHasFlips;
    math::Fixed m_fScale;
    // Heading before a tornado spin; zero when no spin runs.
    math::Vec2D m_vSavedHeading;
    gfx::Sprite* m_pPoofSprite;
    int m_eCollisionState;
    // The plane's anim before a spin, owned.
    char* m_szSavedAnim;
    // Degrees, and heading units.
    math::Fixed m_fSpinAngle;
    math::Fixed m_fSpinRadius;
    // Milliseconds since the last hit, and since a storm hit's last colour change.
    math::Fixed m_fRecoveryTime;
    math::Fixed m_fBlinkTime;

private:
    void CheckCollisions();
    void Hit(int kind);
    void Steer(unsigned held);
    void StartReversal(int state);
    void UpdateTurn(math::Fixed dt, unsigned held);
    void UpdateLanding();
    void UpdateSpin();
    void UpdateReversal(math::Fixed dt);
    void EndTurn(char const* anim, int state);
    void Bounce();
    void MoveTo(math::Fixed x, math::Fixed y);
    void PlaceSprites(math::Fixed z);
};
