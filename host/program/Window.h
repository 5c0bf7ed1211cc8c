// The host program's window: shows each 320x240 frame scaled by a whole factor and turns the
// window's mouse and keyboard events into the device's input (mouse = touch screen, arrows =
// d-pad, Z = A, X = B, H = Hint, Escape = Home, typed characters = the keyboard).
#pragma once

#include "capture/Image.h"

#include <cstdint>
#include <string>

struct SDL_Window;

namespace host {

class InputFeed;

class Window {
public:
    Window() = default;
    ~Window();
    Window(Window const&) = delete;
    Window& operator=(Window const&) = delete;

    // scale 0 picks the largest factor up to 4 that fits the display. False, with the reason in
    // error, when there is no display.
    bool Open(int scale, std::string& error);
    int GetScale() const { return m_iScale; }

    // Hands the window's pending events to feed; false once the window has been closed. A
    // left-button release that comes in the same call as its press waits for the next call.
    bool Poll(InputFeed& feed);
    // Minimised: the device is asleep until the window comes back.
    bool IsMinimized() const { return m_bMinimized; }
    void Show(capture::Image const& frame);
    // The window's picture as the display server holds it (scale times the frame's size).
    bool ReadBack(capture::Image& out);

    // Scripted input, queued as the window's own events so that it takes the same way as a
    // person's mouse and keys.
    void PushTouch(bool touching, int x, int y);
    void PushButton(std::uint32_t button, bool down);
    void PushKey(int key);

private:
    void OnKey(int keycode, bool down, bool repeat, InputFeed& feed);
    void OnMouse(bool touching, int windowX, int windowY, InputFeed& feed);
    void OnText(char const* text, InputFeed& feed);

    SDL_Window* m_pWindow = nullptr;
    int m_iScale = 1;
    // The left mouse button went down in the window and has not come up.
    bool m_bMouseDown = false;
    // A release that came in the frame of its press, in window pixels, for the next Poll.
    bool m_bReleaseHeld = false;
    int m_iHeldX = 0;
    int m_iHeldY = 0;
    bool m_bMinimized = false;
};

}  // namespace host
