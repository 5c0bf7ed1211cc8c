// The hangar console behind every menu: the monitor on which the menus appear, the console panel
// with its A and B buttons, the static noise, the hangar lights and the vehicle's launch. Its
// state is static so that the menus, the front-end state and the story dialogue drive it
// without holding it; s_bReady is the front end's handshake (screens switch only at rest).
//
// The console runs its steps from the ends of its layout's animations. An animation that cannot
// run (no layout, a missing view or animation, a hidden view) is reported with a debug line and
// counts as over at once, so that no chain waits for ever.
#pragma once

#include "core/List.h"
#include "frontend/FEController.h"
#include "math/Fixed.h"
#include "math/Vec3D.h"

namespace gui {
class View;
}  // namespace gui

class FEConsole : public fe::Controller {
public:
    static constexpr char const* kLayout = "xml/game/menu_console.xml";
    // The pictures without a theme.
    static constexpr char const* kDefaultHangar = "frontend/Hangar.png";
    static constexpr char const* kDefaultMonitor = "frontend/Main_monitor.png";
    // The biplane's start-up sound when no vehicle micromod is active.
    static constexpr char const* kBiplaneStartSound = "MM_GEN_BPLANE_SFX_007";
    // The console's sounds: the panel moving, the monitor's static hiss.
    static constexpr char const* kPanelSound = "FE_GEN_FEND_SFX_008";
    static constexpr char const* kStaticSound = "FE_GEN_FEND_SFX_007";

    // The vehicle's motion (s_eMotionType).
    enum eMotion {
        kMotionNone = 0,
        kMotionHover = 1,
        kMotionShake = 2,
    };
    // The vehicle's motion state (s_eVehicleState): heading left of its rest position and back,
    // right and back, or hovering.
    enum eVehicleState {
        kVehicleAtRest = 0,
        kVehicleOutLeft = 1,
        kVehicleBackFromLeft = 2,
        kVehicleOutRight = 3,
        kVehicleBackFromRight = 4,
        kVehicleHovering = 5,
    };

    // Loads the layout (the console reports to itself), takes the vehicle's rest position and
    // the theme's pictures, then enters: the monitor starts up.
    FEConsole();
    // Deletes the layout and frees the vehicle's sound and propeller frames.
    ~FEConsole() override;

    // Processes the layout, then the button timer, the static noise and the launch.
    void Update(math::Fixed dt) override;
    void Render2D() override;
    void Render3D() override {}
    // Buttons normal, the monitor's "startup" (chained in the layout to its "appear"), the
    // buttons hidden, the vehicle and lights put away, the static on.
    void Enter() override;
    // "ConsoleClicked" skips a running launch; "ItemDown" highlights a row; "Select" and
    // "BackToMain" are the console's A and B touched. Nothing while not at rest.
    bool Call(char const* function, gui::Param const* params, int count) override;
    void AnimFinished(gui::View* view, char const* name) override;

    // The console's own row highlight; the flags are not used.
    void SelectItem(unsigned newItem, unsigned oldItem, bool, bool);

    // The statics as a new front end starts.
    static void ResetStatics();

    // The monitor's static noise on or off.
    static void ShowStatic(bool show);
    // Brings the monitor and panel up, or closes the buttons and the panel (and the monitor
    // unless keepMonitor).
    static void ShowConsole(bool show, bool keepMonitor);
    // A plain screen change: the panel's pause, whose end is the console at rest again.
    static void PauseConsole();
    // Takes the monitor down and hides the panel and its buttons at once.
    static void HideMonitor();
    // Brings the A or the B button up or down.
    static void ActivateButton(bool show);
    static void BackButton(bool show);
    // Shows a console button pressed (timed: back to normal after 0.125 s) or normal.
    static void SelectA(bool timed);
    static void DeselectA();
    static void SelectB(bool timed);
    static void DeselectB();
    // Whether the console's A (or B) was touched since the last call; clears it.
    static bool WasAPressed();
    static bool WasBPressed();
    // Shows or hides the hangar's vehicle; shown, it launches once the monitor is down. Hiding
    // it completes the launch at once.
    static void ShowPlane(bool show);
    static void MoveVehicle(bool start);
    static void ShowLoadingBanner() {}
    static void ShowHangarLights(bool show);
    // Colours a menu's rows white and, with layout, spreads them down the monitor.
    static void InitMenu(gui::View* menuView, unsigned char count, bool layout);
    // The active theme's hangar and monitor pictures, or the default ones.
    static void ChangeTheme();

    // The per-frame steps.
    static void UpdateStatic(math::Fixed dt);
    static void UpdateHangarLights(math::Fixed dt);
    static void UpdateVehicleMotion(math::Fixed dt);
    static void UpdateVehicleHover(math::Fixed dt);
    static void UpdateVehicleShake(math::Fixed dt);

    // The console's root view; null while the console is not built.
    static gui::View* s_pRoot;
    // The console at rest (its last animation over): menus may come up.
    static bool s_bReady;
    static bool s_bAPressed;
    static bool s_bBPressed;
    // A button shows its pressed picture until s_fButtonTimer passes 0.125 s.
    static bool s_bButtonPressed;
    static math::Fixed s_fButtonTimer;
    // The A (and the B) button is up.
    static bool s_bShowActivate;
    static bool s_bShowBack;
    // The console brings up its B button with its A button.
    static bool s_bForceBack;
    // A closing is under way (when a button has gone, the panel goes), and it goes on with the
    // monitor.
    static bool s_bConsoleClose;
    static bool s_bMonitorClose;
    // The monitor is down (not shown).
    static bool s_bMonitorDown;
    static bool s_bShowStatic;
    static math::Fixed s_fStaticTimer;
    static unsigned char s_uiStaticFrame;
    static bool s_bShowPlane;
    // The launch waits for the monitor to be down.
    static bool s_bWaitingOnConsole;
    static bool s_bHangarAnimationRunning;
    // Seconds since the launch started; it ends past kLaunchTime.
    static math::Fixed s_fHangarAnimationTimer;
    // The hangar's vehicle launch is over (or none is pending): a game mode may start.
    static bool s_bHangarAnimationComplete;
    // Owned copy of the sound id the launch plays.
    static char* s_strVehicleStartSFX;
    static int s_eMotionType;
    static int s_eVehicleState;
    // The vehicle keeps choosing new shake targets.
    static bool s_bVehicleMoving;
    // Pixels; the rest position is where the layout puts "Vehicle".
    static math::Vec3D s_vVehicleCenterPos;
    static math::Vec3D s_vTargetShakePos;
    // The hover's phase in radians, kept within one turn.
    static math::Fixed s_fPhase;
    // Owned texture paths of the propeller frames.
    static Wug::List<char*> s_lPropAnimations;
    static unsigned char s_uiPropMaxFrames;
    static unsigned char s_uiPropAnimationFrame;
    static math::Fixed s_fPropAnimationTimer;
    static bool s_bShowHangarLights;
    static math::Fixed s_fHangarLightsTimer;
    static unsigned char s_uiHangarLightsIndex;

    // The launch's length in seconds; A or a touch of the console skips to it.
    static math::Fixed const kLaunchTime;

    gui::View* m_pView;
    unsigned m_uiCurrentItem;

private:
    // The named view of the console's layout; null without one.
    static gui::View* Find(char const* name);
    // Starts a view's animation; one that cannot run counts as over at once.
    static void StartAnim(char const* view, char const* animation);
    // What the end of a view's animation does.
    static void AnimationOver(char const* view, char const* animation);
    static void SetTexture(gui::View* image, char const* path);
    static void ShowButton(char const* panel, char const* normal, char const* selected,
                           bool pressed);
    // The A (or B) button shown pressed or normal; a timed press goes back after 0.125 s.
    static void PressButton(bool a, bool pressed, bool timed);
    // The A (or B) button brought up or taken down.
    static void RaiseButton(bool a, bool show);
    static void StopLights();
    static void ClearPropFrames();
    static void UpdateLaunch(math::Fixed dt);
};
