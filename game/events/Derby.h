// The balloon derby: balloons hang over the zone's "balloon" hotspots in the land view and the
// child flies the plane through them to pop them, optionally against a timer bar. One balloon at
// a time is the lead balloon: it flashes, the Hint button's compass points at it, and popping lead
// balloons one after another makes a streak worth more explorer points than a plain pop. The
// derby ends when every balloon is popped or the time runs out. A first derby runs a tutorial of
// voice lines, button prompts and flashing elements.
#pragma once

#include "core/LinkedList.h"
#include "events/Event.h"
#include "gui/ViewController.h"
#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Vec3D.h"

class Vehicle;
namespace gfx {
class Sprite;
}
namespace gui {
class Image;
class View;
}  // namespace gui

class Derby : public Event, public gui::ViewController {
public:
    static constexpr eKind kKind = kDerby;
    eKind GetKind() const override { return kKind; }

    static constexpr char const* kHudLayout = "xml/game/derby_hud.xml";
    static constexpr char const* kBalloonPack = "world/2D/coin_and_balloon_atlas.anim";
    static constexpr unsigned kBalloonAnim = 2;
    // The timer bar along the bottom of the screen: its frame's and its fill's top left corners.
    static constexpr char const* kTimerFrame = "UI/Common/timer_frame_big.png";
    static constexpr char const* kTimerFluid = "UI/Common/timer_fluid_big.png";
    static constexpr int kTimerFrameLeft = 2;
    static constexpr int kTimerFrameTop = 200;
    static constexpr int kTimerFluidLeft = 36;
    static constexpr int kTimerFluidTop = 220;
    // The tutorial's steps run 0 to 4; this one means none runs.
    static constexpr int kTutorialDone = 5;
    static constexpr int kBalloonColorCount = 6;
    static gfx::Color4 const s_aBalloonColors[kBalloonColorCount];

    enum eBalloonState {
        kStretching = 0,
        kShrinking = 1,
        kWaiting = 2,
    };

    // One balloon, owned by the derby.
    struct tBalloon {
        // Owned.
        gfx::Sprite* m_pSprite;
        // The tile the hotspot sits on; the balloon scrolls with it.
        gui::View* m_pParent;
        // From the tile's position to the balloon's centre; z 0.
        math::Vec3D m_vOffset;
        bool m_bLead;
        // Counts 10000 a second; the tint alternates at 2000 (every 0.2 s).
        math::Fixed m_fFlashTime;
        int m_iState;
        gfx::Color4 m_cColor;
    };

    // count balloons (0, or more than the zone has: one on every balloon hotspot) picked at
    // random from the list's "balloon" hotspots (of ZoneHotspot*; null before the world lends
    // one); duration in seconds, 0 for no timer. A derby that finds no balloon ends in its first
    // Process.
    Derby(unsigned count, math::Fixed duration, Wug::LinkedList const* hotspots, Vehicle* vehicle);
    ~Derby() override;

    void Process(math::Fixed dt) override;
    void Render() override;
    void Enter() override;
    void Exit() override;
    void CheatWin() override;
    void Hint() override;

    void UpdateBalloons(math::Fixed dt);
    void ProcessInactivity(math::Fixed dt);

    // Of tBalloon*, owned, in the order picked; the first is the lead balloon unless the
    // tutorial has cleared every lead flag.
    Wug::LinkedList m_lBalloons;
    Vehicle* m_pVehicle;
    unsigned m_uiPopped = 0;
    // Owned; null before Enter and after Exit.
    gui::View* m_pHud = nullptr;
    gui::View* m_pCurrentCount = nullptr;
    int m_iTutorialStep = kTutorialDone;
    // Seconds.
    math::Fixed m_fDuration;
    math::Fixed m_fElapsed;
    // Owned; only with a duration.
    gui::Image* m_pTimerFrame = nullptr;
    gui::Image* m_pTimerFluid = nullptr;
    int m_iLeadPops = 0;
    int m_iStreak = 0;
    // Seconds without steering input.
    math::Fixed m_fInactivityTime;
    // Milliseconds.
    math::Fixed m_fFlashTime;
    bool m_bTimerFlashing = false;
    bool m_bTimeLow = false;
    // A first derby: its inactivity prompts stay the tutorial's for the whole derby.
    bool m_bTutorial = false;

private:
    void ProcessTimer(math::Fixed dt);
    void ProcessTutorial();
    // A balloon's frame flash while it is the lead balloon.
    static void FlashLead(tBalloon& balloon, math::Fixed dt);
    void Pop(tBalloon& balloon);
    // Takes the balloon off the list and deletes it; the lead passes to the new first balloon.
    void RemoveBalloon(tBalloon* balloon);
    static void DeleteBalloon(tBalloon* balloon);
    void SetCountText(gui::View* view, unsigned value, char const* format) const;
};
