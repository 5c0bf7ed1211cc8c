// The base of every game state, and the numbers by which states are requested.
#pragma once

#include "math/Fixed.h"

// The number of a state in a request. A current-state request for kStateNone changes nothing;
// kStatePause is built only as a layered state.
enum EGameState {
    kStateNone = 0,
    kStateGame = 1,
    kStateFrontend = 2,
    kStatePause = 3,
    kStateSplash = 4,
    kStateNis = 5,
    kStateNisDialog = 6,
};

// A state is built by the state manager, which calls Init then Spawn (a layered state: Init
// only), Update and the two passes every frame, and Exit before deleting it. States never delete
// themselves.
class BaseState {
public:
    BaseState() = default;
    virtual ~BaseState() {}
    BaseState(BaseState const&) = delete;
    BaseState& operator=(BaseState const&) = delete;

    virtual void Init() {}
    virtual void Spawn() = 0;
    virtual void Update(math::Fixed) {}
    // The 2D pass.
    virtual void Render() {}
    virtual void Render3D() {}
    virtual void Exit() {}
    // Nothing asks it.
    virtual bool IsOver() { return m_bOver; }
    // Asked once a frame before the buttons are latched: a state that is not ready sees none.
    virtual bool IsReady() { return true; }

protected:
    bool m_bOver = true;
};
