// The hangar console behind every menu, as far as the front end has it: the flags through which
// the console tells the front end it is at rest, and the calls the story dialogue makes on it.
// The console's own screen comes with the menus; until then nothing holds the menus back.
#pragma once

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
    // The console's root view; null while the console is not built.
    static gui::View* s_pRoot;

    // The statics as a new front end starts: a console that is not built is at rest.
    static void ResetStatics();
    // Hides the monitor and the console. The monitor's animation comes with the console's
    // screen; until then its end comes at once and the console is at rest again.
    static void HideMonitor();
    // Shows or hides the hangar's vehicle; hidden, its launch counts as over.
    static void ShowPlane(bool show);
    static void ShowLoadingBanner() {}
    static void ShowStatic(bool) {}
};
