// The application object that the device's application manager drives: Enter once, Update every
// display frame, Suspend and Resume around the device's sleep, Exit once. It turns the kernel
// timer's microseconds into the frame time and forwards everything to the game object.
#pragma once

#include "CAppInterface.h"
#include "math/Fixed.h"

#include <cstdint>

namespace tobb {

class App : public CAppInterface {
public:
    // The device's master heap: 7 MiB.
    static constexpr int kMasterHeapSize = 0x700000;

    App() = default;
    ~App() override = default;

    // Starts the engine and the game; the first frame's time counts from the end of this.
    void Enter() override;
    // One frame: the time since the previous one, the game's update and its render.
    void Update() override;
    // Ends the game and the engine.
    void Exit() override;
    void Suspend() override;
    void Resume() override;

    // Microseconds as a 16.16 number of seconds, rounded to nearest through single precision.
    static math::Fixed ToFrameTime(std::uint32_t microseconds);

private:
    std::uint32_t m_uiPrevTime = 0;
};

}  // namespace tobb
