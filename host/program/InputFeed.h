// The host's side of the device's input drivers: button changes, touch samples and typed keys
// handed to the input stand-ins, whether they come from the window or from a script.
#pragma once

#include <cstdint>

namespace host {

class InputFeed {
public:
    // One button (a device button bit) going down or up; repeats change nothing.
    void Button(std::uint32_t button, bool down);
    // A touch sample in screen pixels, clamped to the 320x240 screen.
    void Touch(bool touching, int x, int y);
    // A typed character 1 to 255, or script::kKeyEnter or script::kKeyBackspace. Runs the
    // keyboard's handlers, so only on the game thread.
    void Key(int key);
    // Lets go of every button and of the screen (the window lost the focus).
    void ReleaseAll();

    bool IsTouching() const { return m_bTouching; }

private:
    std::uint32_t m_uiHeld = 0;
    bool m_bTouching = false;
    int m_iX = 0;
    int m_iY = 0;
};

}  // namespace host
