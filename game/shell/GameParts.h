// What the shell calls in the game's folders above it: the states they define, the front-end
// menus run every frame, the progress singletons made and ended with the states, the owners of
// every save, the badge pop-up, the active micromods a game save records, and the hangar console
// the compass-rose story hands back to. The module sets the one instance when it is loaded
// (game/Module.cpp); tests set their own. Without one, or where an operation is not overridden,
// the shell behaves as a game without those folders.
#pragma once

#include "shell/BaseState.h"
#include "shell/SaveFile.h"

class GameParts {
public:
    // A new state of that number with the request's arguments, on the current heap; null when
    // the game has no such state.
    virtual BaseState* BuildState(EGameState, void*, void*) { return nullptr; }
    // Each progress singleton that does not exist yet, made in the build's order; and every one
    // that exists, deleted in the same order with its instance pointer cleared.
    virtual void CreateProgress() {}
    virtual void DeleteProgress() {}
    // Every owner of a save file, the game data's first, then the missions, quizzes, adventure
    // cards, fun facts and badges: the saves wiped with the game data, and the keys a save's
    // text is told to be its own or another's by. Without the parts, the game data's alone.
    virtual SaveOwners GetSaveOwners();
    // One frame of the front-end menus, then their 2D and 3D passes.
    virtual void UpdateMenus(math::Fixed) {}
    virtual void RenderMenus2D() {}
    virtual void RenderMenus3D() {}
    // The badge pop-up's frame and drawing, while the badge system exists.
    virtual void UpdateBadges(math::Fixed) {}
    virtual void RenderBadges() {}
    // The active vehicle and theme micromods as their indexes in the micromod list, -1 for none;
    // false, leaving both as they are, while the micromod system does not exist.
    virtual bool GetActiveMicromods(int&, int&) { return false; }
    // The hangar console under the compass-rose story: at the story's end it is shown again with
    // its monitor going down and the vehicle out; whether it is at rest; its loading banner.
    virtual void HandBackToConsole() {}
    virtual bool IsConsoleReady() { return true; }
    virtual void ShowLoadingBanner() {}

    // The game's parts; null before the module sets them.
    static GameParts* s_pInstance;

    // The parts in use: s_pInstance, or a game without those folders.
    static GameParts& Get();

protected:
    GameParts() = default;
    ~GameParts() = default;
};
