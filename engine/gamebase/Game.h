// The interface through which the application drives a game: initialise, update and render
// once per display frame, suspend and resume around interruptions, clean up at exit.
#pragma once

#include "math/Fixed.h"

namespace Wug {

// Abstract; the virtual operations keep the device's slot order.
class Game {
public:
    virtual ~Game() {}

    // The two numbers are the application's; a game that needs them says what they are.
    virtual void Init(int, int) = 0;
    // dt: seconds since the previous frame.
    virtual void Update(math::Fixed dt) = 0;
    virtual void Render(math::Fixed dt) = 0;
    virtual void Cleanup() = 0;
    virtual void BindViewFramebuffer() {}
    virtual void SetFullScreenViewport() {}
    virtual int GetCurrentWidth() = 0;
    virtual int GetCurrentHeight() = 0;
    virtual void Suspend() {}
    virtual void Resume() {}

    // The running game; the application sets it.
    static Game* m_pGame;

protected:
    Game() = default;
    Game(Game const&) = delete;
    Game& operator=(Game const&) = delete;
};

}  // namespace Wug
