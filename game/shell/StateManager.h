// The state machine: one current state and at most one layered state over it. A new current
// state takes effect over the following updates in phases (the old state ends and everything it
// used is released and the engine rebuilt; a loading picture is drawn once; the new state is
// built); a layered state comes and goes at once. Each update also uploads waiting textures,
// latches the buttons, polls touch and runs the states and the front-end menus.
#pragma once

#include "shell/BaseState.h"

namespace gui {
class View;
}  // namespace gui

class LoadingScreen;

class StateManager {
public:
    // Phases of a change of current state.
    enum ePhase {
        kPhaseRequested = 0,
        kPhaseWaitForPicture = 1,
        kPhaseBuild = 2,
        kPhaseRunning = 3,
    };

    static constexpr char const* kLoadingPicture = "UI/generic_loading_screen.png";

    // s_pInstance becomes this.
    StateManager();
    ~StateManager();
    StateManager(StateManager const&) = delete;
    StateManager& operator=(StateManager const&) = delete;

    // Recorded for the next Update, replacing an earlier request not yet acted on. A request
    // made while a state is being built (from its Init or Spawn) is kept for the update after.
    void RequestNewState(EGameState state, void* first, void* second);
    // At once: the layered state (if any) exits and goes, then the requested one (game, front
    // end, pause, story dialogue) is built over the current state and initialised.
    void RequestNewLayeredState(EGameState state, void* first, void* second);
    // A layered state asks to be removed at the start of the next update.
    void RequestLayeredStateEnd() { m_bEndLayered = true; }

    void Update(math::Fixed dt);
    // The 2D pass: the menus, the loading picture, the current and the layered state.
    void Render();
    // The 3D pass: the loading screen when one is set, otherwise the current and the layered
    // state and the menus; nothing while no state is current.
    void Render3D();
    // The game's end: ends the layered and the current state (saving the game data first when
    // save is set and the game state is current) and releases what belongs to them, and what a
    // change under way holds (the text table, the loading picture), whether or not a state is
    // current; the engine is rebuilt.
    void EndCurrentState(bool save);
    void ReleaseCurrentState() {}

    BaseState* GetCurrentState() const { return m_pCurrent; }
    BaseState* GetLayeredState() const { return m_pLayered; }
    EGameState GetCurrentStateType() const { return m_eCurrent; }
    ePhase GetPhase() const { return m_ePhase; }
    // From a running state's request for the next current state until the update that ends it.
    // The state may have let go of what it showed in the very update that asked (its last event
    // over, its dialogue closed), so it has no frame left that is its own.
    bool IsStateEnding() const {
        return m_pCurrent != nullptr && m_ePhase == kPhaseRequested && m_eRequested != kStateNone;
    }
    EGameState GetRequestedState() const { return m_eRequested; }
    gui::View* GetLoadingPicture() const { return m_pLoadingPicture; }
    bool IsPassingInput() const { return m_bPassInput; }

    static StateManager* s_pInstance;

    // Drawn in the 3D pass in place of the states when set; nothing in the game sets it.
    LoadingScreen* m_pLoadingScreen;

private:
    // EndCurrentState's work, and a change's first step (change set): a change ends and releases
    // only when a state is current, and one into the opening slideshow keeps the splash's sounds,
    // the loading picture and the game data's belongings.
    void EndState(bool save, bool change);
    void BuildState();
    void DeleteLayered();
    // One debug line for a state that has ended: the most of the master heap in use while it
    // ran (its loading picture and build included), what is free now and what was free before
    // the first state; then the worst moment is measured afresh for the next state.
    void ReportHeap(EGameState ended, bool released);

    BaseState* m_pCurrent;
    EGameState m_eCurrent;
    BaseState* m_pLayered;
    gui::View* m_pLoadingPicture;
    bool m_bPictureDrawn;
    ePhase m_ePhase;
    EGameState m_eRequested;
    void* m_pFirst;
    void* m_pSecond;
    bool m_bPassInput;
    bool m_bEndLayered;
    unsigned m_uiStartFree;  // the master heap's free bytes at the first state change
};

// Calls the state's Init, then clears the platform's loading flag; nothing calls it.
void BackgroundLoad(void* state);
