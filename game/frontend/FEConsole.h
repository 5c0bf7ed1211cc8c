// The hangar console behind every menu: the monitor on which the menus appear, the console panel
// with its A and B buttons, the static noise, the hangar lights and the vehicle's launch. Its
// state is static so that the menus, the front-end state and the story dialogue drive it
// without holding it; s_bReady is the front end's handshake (screens switch only at rest).
#pragma once

#include "math/Fixed.h"

namespace gui {
class View;
}  // namespace gui

class FEConsole {
public:
    // The console at rest (its last animation over): menus may come up.
    static bool s_bReady;
    // The hangar's vehicle launch is over: a game mode may start.
    static bool s_bHangarAnimationComplete;
    // The console brings up its B button with its A button.
    static bool s_bForceBack;
    // The monitor is down (not shown).
    static bool s_bMonitorDown;
    // The console's root view; null while the console is not built.
    static gui::View* s_pRoot;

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
    // Shows or hides the hangar's vehicle; shown, it launches once the monitor is down.
    static void ShowPlane(bool show);
    static void MoveVehicle(bool start);
    static void ShowLoadingBanner() {}
    static void ShowHangarLights(bool show);
    // Colours a menu's rows white and, with layout, spreads them down the monitor.
    static void InitMenu(gui::View* menuView, unsigned char count, bool layout);
    // The active theme's hangar and monitor pictures, or the default ones.
    static void ChangeTheme();
};
