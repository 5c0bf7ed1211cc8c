// The flight to a target: in the land view the child steers the plane to one named land hotspot
// and presses A within range of it. The target then shows a picture (a white flash, then an
// optional picture screen), takes a crate dropped behind the plane, or has the plane land on it.
// On the way a radar ring pulses on the target, the compass rose points to it every 14 seconds,
// a line plays each time the target comes on screen and the A prompt shows within range.
#pragma once

#include "core/LinkedList.h"
#include "events/Event.h"
#include "gui/ViewController.h"
#include "math/Box.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"

namespace gfx {
class Sprite;
}
namespace gui {
class Image;
class View;
}  // namespace gui
class Vehicle;
struct ZoneHotspot;

class Goto : public Event, public gui::ViewController {
public:
    static constexpr eKind kKind = kGoto;
    eKind GetKind() const override { return kKind; }

    static constexpr char const* kLayout = "xml/game/factscreen.xml";
    static constexpr char const* kRadarImage = "world/2D/Radar.png";
    static constexpr char const* kFlashImage = "UI/background_white.png";
    static constexpr char const* kCratePack = "world/2D/coin_and_balloon_atlas.anim";
    static constexpr char const* kPoofPack = "world/2D/poof.anim";
    // Screen pixels from the target's centre within which A reaches it.
    static constexpr math::Fixed kActionRange = 75;
    // Seconds.
    static constexpr math::Fixed kStartDelay = 2;
    static constexpr math::Fixed kCompassInterval = 14;
    static constexpr math::Fixed kInactivityLimit = 10;
    // Pixels behind the plane where the crate appears.
    static constexpr math::Fixed kCrateDistance = 30;
    // The crate's scale step per frame, whatever the frame's length.
    static constexpr math::Fixed kCrateShrink = math::Fixed::FromRaw(655);

    enum eState {
        kStateStartDelay = 0,
        kStateObjectiveLine = 1,
        kStateDirectionLine = 2,
        kStateFlight = 3,
    };

    // The "goto" element's attributes; any text may be null. A dialog that is null or "none"
    // is no line. hotspots (of ZoneHotspot*) and vehicle are lent by the event manager and may
    // be null while the world has not lent them: the flight then has no target.
    Goto(char const* target, Wug::LinkedList const* hotspots, char const* objective,
         Vehicle* vehicle, char const* objectiveDialog, char const* nearbyDialog,
         char const* withinRangeDialog, char const* completeDialog, char const* image,
         char const* imageVo);
    ~Goto() override;

    void Process(math::Fixed dt) override;
    void PreRender() override;
    void Render() override;
    void Enter() override;
    // Leaves the world updating, however the event ended.
    void Exit() override;
    void CheatWin() override;
    void Hint() override;

    // "LeaveFactScreen" dismisses the picture screen; true for every call.
    bool Call(char const* function, gui::Param const* params, int count) override;
    void AnimFinished(gui::View* view, char const* anim) override;

    // The plane's A button, through the event manager.
    void ActionButtonPressed();
    void ShowDirection();
    void TargetReached();
    void ProcessInactivity(math::Fixed dt);

    // Screen pixels: the target's centre and its top-left corner (the tile's position plus the
    // icon's), and the plane's sprite position. Only with a target and a plane.
    math::Vec2D TargetCentre() const;
    math::Vec2D TargetCorner() const;
    math::Vec2D VehiclePosition() const;
    // Screen pixels: the target's icon with its radar ring at the top of its pulse, which the
    // button prompt keeps clear of while the target shows. Only with a target and its ring.
    Box TargetArea() const;
    bool IsTargetVisible() const;

    char* m_sTarget = nullptr;
    ZoneHotspot* m_pTarget = nullptr;
    char* m_sObjective = nullptr;
    Wug::LinkedList const* m_plHotspots = nullptr;
    Vehicle* m_pVehicle = nullptr;
    gui::Image* m_pFlash = nullptr;
    gui::Image* m_pRadar = nullptr;
    gui::View* m_pFactScreen = nullptr;
    gfx::Sprite* m_pCrate = nullptr;
    bool m_bCrateDropping = false;
    // Relative to the target's tile, so that the crate scrolls with the land.
    math::Vec2D m_vCrateOffset = math::Vec2D::ZERO;
    gfx::Sprite* m_pPoof = nullptr;
    bool m_bPoofing = false;
    math::Fixed m_fInactivityTime;
    math::Fixed m_fCompassTime;
    int m_iState = kStateStartDelay;
    // Owned copies; null for no line.
    char* m_sObjectiveDialog = nullptr;
    char* m_sNearbyDialog = nullptr;
    // Kept for the event's life; no step plays it.
    char* m_sWithinRangeDialog = nullptr;
    char* m_sCompleteDialog = nullptr;
    // Cleared whenever the target's centre is off screen, so the line plays on every return.
    bool m_bNearbyPlayed = false;
    bool m_bActionPrompt = false;
    char* m_sImageVo = nullptr;
    bool m_bBoostPrompt = false;
    math::Fixed m_fStartDelay;
    // The picture screen has stopped the world; Exit lets it run again.
    bool m_bWorldStopped = false;

private:
    bool IsFirstFlight() const;
    bool HasObjective(char const* objective) const;
    void ProcessFlight(math::Fixed dt);
    void ProcessCrate(math::Fixed dt);
    void DismissPicture();
    // The target hidden and disabled, the voice stopped and the complete line played.
    void HideTargetAndSayComplete();
    void StartWorld();
    void StopWorld();
    void BuildRadar();
    void PlayEngineSound() const;
};
