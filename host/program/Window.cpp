// The SDL window: frames scaled by whole factors with no smoothing, window events turned into
// the device's input, and the window's picture read back from the X server.
#include "Window.h"

#include "InputFeed.h"
#include "script/Script.h"
#include "vask/ButtonVun.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

namespace host {

namespace {

// Automatic scales stop at 4, however large the display.
constexpr int kLargestAutomaticScale = 4;

struct KeyButton {
    SDL_Keycode key;
    std::uint32_t button;
};

// Poll turns these keys into device buttons, and PushButton takes the first key of a button back,
// so a script's button goes through OnKey like a typed one.
constexpr KeyButton kKeyButtons[] = {
    {SDLK_UP, Halvorin::Vask::kDeviceButtonUp},
    {SDLK_DOWN, Halvorin::Vask::kDeviceButtonDown},
    {SDLK_LEFT, Halvorin::Vask::kDeviceButtonLeft},
    {SDLK_RIGHT, Halvorin::Vask::kDeviceButtonRight},
    {SDLK_z, Halvorin::Vask::kDeviceButtonA},
    {SDLK_x, Halvorin::Vask::kDeviceButtonB},
    {SDLK_h, Halvorin::Vask::kDeviceButtonHint},
    {SDLK_ESCAPE, Halvorin::Vask::kDeviceButtonHome},
};

// The largest whole factor that fits the usable area of the first display, from 1 to 4, or 2 when
// that area cannot be read. For example, 1920 by 1040 over a 400 by 240 screen gives min(4, 4) =
// 4.
int AutomaticScale() {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) {
        return 2;
    }
    int const fits = std::min(bounds.w / script::kScreenWidth, bounds.h / script::kScreenHeight);
    return std::clamp(fits, 1, kLargestAutomaticScale);
}

// The channel of a pixel under an X visual's mask, as 0 to 255.
unsigned char Channel(unsigned long const pixel, unsigned long const mask) {
    // With no mask there is no channel: 0.
    if (mask == 0) {
        return 0;
    }
    unsigned long shifted = mask;
    int shift = 0;
    // The mask is shifted down to its lowest set bit, which leaves shifted as the channel's
    // largest value. For a mask of 0xF800: shift 11, largest 31, and a value of 16 gives 16 * 255
    // / 31 = 131.
    while ((shifted & 1) == 0) {
        shifted >>= 1;
        ++shift;
    }
    unsigned long const value = (pixel & mask) >> shift;
    return static_cast<unsigned char>(value * 255 / shifted);
}

// Set by RecordXError while ReadXWindow reads, and cleared before each read.
bool l_bXFailed = false;

// Keeps a failed request from reaching Xlib's default handler, which ends the program; the error
// is only noted.
int RecordXError(Display*, XErrorEvent*) {
    l_bXFailed = true;
    return 0;
}

// What the X server holds for the window; false when it cannot give it.
bool ReadXWindow(Display* const display, ::Window const window, int const width, int const height,
                 capture::Image& out) {
    // The first sync sends earlier requests, so their errors do not count as this read's. The
    // second waits for XGetImage's errors while RecordXError is the handler, and the previous
    // handler comes back after it.
    XSync(display, False);
    l_bXFailed = false;
    int (*const previous)(Display*, XErrorEvent*) = XSetErrorHandler(RecordXError);
    XImage* const image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), AllPlanes, ZPixmap);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (image == nullptr || l_bXFailed) {
        if (image != nullptr) {
            XDestroyImage(image);
        }
        return false;
    }
    out.width = static_cast<unsigned>(width);
    out.height = static_cast<unsigned>(height);
    // Alpha stays 255; only red, green and blue are written.
    out.rgba.assign(out.width * out.height * 4, 255);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned long const pixel = XGetPixel(image, x, y);
            unsigned char* const rgba = &out.rgba[(static_cast<unsigned>(y) * out.width + x) * 4];
            rgba[0] = Channel(pixel, image->red_mask);
            rgba[1] = Channel(pixel, image->green_mask);
            rgba[2] = Channel(pixel, image->blue_mask);
        }
    }
    XDestroyImage(image);
    return true;
}

// Elsewhere than on X: what SDL last handed to the window.
bool ReadSurface(SDL_Surface* const surface, capture::Image& out) {
    if (surface == nullptr || SDL_LockSurface(surface) != 0) {
        return false;
    }
    out.width = static_cast<unsigned>(surface->w);
    out.height = static_cast<unsigned>(surface->h);
    out.rgba.assign(out.width * out.height * 4, 255);
    for (int y = 0; y < surface->h; ++y) {
        auto const* const row =
            static_cast<unsigned char const*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 pixel = 0;
            // Only the pixel's own bytes, at most 4, go into the zeroed word that SDL_GetRGB
            // reads.
            std::memcpy(&pixel, row + x * surface->format->BytesPerPixel,
                        std::min<int>(surface->format->BytesPerPixel, 4));
            unsigned char* const rgba = &out.rgba[(static_cast<unsigned>(y) * out.width + x) * 4];
            SDL_GetRGB(pixel, surface->format, &rgba[0], &rgba[1], &rgba[2]);
        }
    }
    SDL_UnlockSurface(surface);
    return true;
}

}  // namespace

// SDL is quit here only after a window was made; every failing path of Open quits SDL itself.
Window::~Window() {
    if (m_pWindow != nullptr) {
        SDL_DestroyWindow(m_pWindow);
        SDL_Quit();
    }
}

bool Window::Open(int const scale, std::string& error) {
    // The window's pixels are written by hand; SDL must not bring up a GL context of its own
    // for them, beside the engine's.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SIGINT and SIGTERM are the program's (CatchStopSignals), not a closed window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Without a display server SDL falls back to a driver that shows nothing, and a window no
    // one sees would run until it is killed; such a driver only when SDL_VIDEODRIVER names it.
    char const* const driver = SDL_GetCurrentVideoDriver();
    if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        error = "no display server (is DISPLAY set?)";
        SDL_Quit();
        return false;
    }
    // A positive scale is taken as it is; otherwise AutomaticScale chooses one.
    m_iScale = scale > 0 ? scale : AutomaticScale();
    m_pWindow = SDL_CreateWindow("Globetrotter", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 script::kScreenWidth * m_iScale, script::kScreenHeight * m_iScale,
                                 SDL_WINDOW_SHOWN);
    if (m_pWindow == nullptr) {
        error = SDL_GetError();
        SDL_Quit();
        return false;
    }
    // Text input is turned on, so typed characters come as SDL_TEXTINPUT and reach OnText.
    SDL_StartTextInput();
    return true;
}

bool Window::Poll(InputFeed& feed) {
    // A release held back by the last Poll is sent first, as this frame's touch sample.
    if (m_bReleaseHeld) {
        m_bReleaseHeld = false;
        OnMouse(false, m_iHeldX, m_iHeldY, feed);
    }
    // The touch queue keeps a frame's last sample: a click whose release comes in the frame of
    // its press holds the release, and every event after it, for the next frame.
    bool pressed = false;
    SDL_Event event;
    bool open = true;
    // Reading stops once a release is held: the remaining events stay in SDL's queue for the next
    // Poll. A press and release in one frame give the press now and the release next frame.
    while (!m_bReleaseHeld && SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                OnKey(event.key.keysym.sym, event.type == SDL_KEYDOWN, event.key.repeat != 0, feed);
                break;
            case SDL_TEXTINPUT:
                OnText(event.text.text, feed);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT) {
                    break;
                }
                // m_bMouseDown follows the left button as Poll reads it; motion counts as a drag
                // only while it is set.
                m_bMouseDown = event.type == SDL_MOUSEBUTTONDOWN;
                // pressed covers only this Poll, so a release after a press from an earlier frame
                // goes through at once.
                if (pressed && !m_bMouseDown) {
                    m_bReleaseHeld = true;
                    m_iHeldX = event.button.x;
                    m_iHeldY = event.button.y;
                } else {
                    pressed = m_bMouseDown;
                    OnMouse(m_bMouseDown, event.button.x, event.button.y, feed);
                }
                break;
            case SDL_MOUSEMOTION:
                if (m_bMouseDown) {
                    OnMouse(true, event.motion.x, event.motion.y, feed);
                }
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    // Nothing would tell the device that a key or the mouse came up elsewhere.
                    m_bMouseDown = false;
                    feed.ReleaseAll();
                }
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    // m_bMinimized is what the frame loop reads to sleep; only a restore clears
                    // it.
                    m_bMinimized = true;
                } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                    m_bMinimized = false;
                }
                break;
            default:
                break;
        }
    }
    return open;
}

void Window::OnKey(int const keycode, bool const down, bool const repeat, InputFeed& feed) {
    // Repeats are dropped, so a held key is one press and one release of its button.
    if (repeat) {
        return;
    }
    // The whole table is searched; a key that is not in it presses no button.
    for (KeyButton const& entry : kKeyButtons) {
        if (entry.key == keycode) {
            feed.Button(entry.button, down);
        }
    }
    // Enter and backspace reach the keyboard as keys, once, when they go down.
    if (down && (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER)) {
        feed.Key(script::kKeyEnter);
    } else if (down && keycode == SDLK_BACKSPACE) {
        feed.Key(script::kKeyBackspace);
    }
}

void Window::OnMouse(bool const touching, int const windowX, int const windowY, InputFeed& feed) {
    // Window pixels become screen pixels by whole division: at scale 3, window x 7 is screen x 2.
    feed.Touch(touching, windowX / m_iScale, windowY / m_iScale);
}

// UTF-8 text; the keyboard takes characters up to 255, as Latin-1.
void Window::OnText(char const* const text, InputFeed& feed) {
    auto const* bytes = reinterpret_cast<unsigned char const*>(text);
    while (*bytes != 0) {
        if (bytes[0] < 0x80) {
            feed.Key(bytes[0]);
            ++bytes;
        } else if ((bytes[0] & 0xE0) == 0xC0 && (bytes[1] & 0xC0) == 0x80) {
            int const code = ((bytes[0] & 0x1F) << 6) | (bytes[1] & 0x3F);
            if (code < 256) {
                feed.Key(code);
            }
            bytes += 2;
        } else {
            // Longer sequences and stray bytes are skipped along with their continuation bytes,
            // and add no key.
            ++bytes;
            while ((*bytes & 0xC0) == 0x80) {
                ++bytes;
            }
        }
    }
}

// Each window pixel takes the frame pixel it falls in, with no smoothing, clipped to the smaller
// of the surface and the scaled frame; a missing or unlockable surface shows nothing.
void Window::Show(capture::Image const& frame) {
    SDL_Surface* const surface = SDL_GetWindowSurface(m_pWindow);
    if (surface == nullptr || SDL_LockSurface(surface) != 0) {
        return;
    }
    int const bytes = surface->format->BytesPerPixel;
    int const width = std::min<int>(surface->w, static_cast<int>(frame.width) * m_iScale);
    int const height = std::min<int>(surface->h, static_cast<int>(frame.height) * m_iScale);
    for (int y = 0; y < height; ++y) {
        auto* const row = static_cast<unsigned char*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            unsigned char const* const rgba = frame.Pixel(static_cast<unsigned>(x / m_iScale),
                                                          static_cast<unsigned>(y / m_iScale));
            Uint32 const pixel = SDL_MapRGB(surface->format, rgba[0], rgba[1], rgba[2]);
            // Only the surface's pixel size, at most 4 bytes, is written.
            std::memcpy(row + x * bytes, &pixel, std::min(bytes, 4));
        }
    }
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(m_pWindow);
}

bool Window::ReadBack(capture::Image& out) {
    int width = 0;
    int height = 0;
    // The size is the window's own, so the picture is the scaled one as shown.
    SDL_GetWindowSize(m_pWindow, &width, &height);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // On X the picture comes from the server; otherwise it comes from the window surface that Show
    // last wrote.
    if (SDL_GetWindowWMInfo(m_pWindow, &info) && info.subsystem == SDL_SYSWM_X11) {
        return ReadXWindow(info.info.x11.display, info.info.x11.window, width, height, out);
    }
    return ReadSurface(SDL_GetWindowSurface(m_pWindow), out);
}

void Window::PushTouch(bool const touching, int const x, int const y) {
    SDL_Event event{};
    // The middle of the screen pixel's block: at scale 3, x 2 becomes 7, which OnMouse takes back
    // to 2; at scale 1 it is x itself.
    int const windowX = x * m_iScale + m_iScale / 2;
    int const windowY = y * m_iScale + m_iScale / 2;
    Uint32 const id = SDL_GetWindowID(m_pWindow);
    // A touch while the button is down becomes motion, so the game sees a drag. m_bMouseDown is as
    // Poll last read it, and does not count events pushed but not yet read.
    if (touching && m_bMouseDown) {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = id;
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = windowX;
        event.motion.y = windowY;
    } else {
        event.type = touching ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = id;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = touching ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = windowX;
        event.button.y = windowY;
    }
    SDL_PushEvent(&event);
}

void Window::PushButton(std::uint32_t const button, bool const down) {
    // The first key mapped to the button is pushed, as if typed; a button with no key pushes
    // nothing.
    for (KeyButton const& entry : kKeyButtons) {
        if (entry.button != button) {
            continue;
        }
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(m_pWindow);
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = entry.key;
        SDL_PushEvent(&event);
        return;
    }
}

void Window::PushKey(int const key) {
    SDL_Event event{};
    // Enter and backspace go as a key press and release, which OnKey turns back into those keys.
    if (key == script::kKeyEnter || key == script::kKeyBackspace) {
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(m_pWindow);
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key == script::kKeyEnter ? SDLK_RETURN : SDLK_BACKSPACE;
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        SDL_PushEvent(&event);
        return;
    }
    // Any other key outside 1 to 255 pushes nothing.
    if (key <= 0 || key > 255) {
        return;
    }
    // The rest go as text, in UTF-8 for OnText to read back: 233 becomes C3 A9. The zeroed event
    // ends the text.
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(m_pWindow);
    if (key < 0x80) {
        event.text.text[0] = static_cast<char>(key);
    } else {
        event.text.text[0] = static_cast<char>(0xC0 | (key >> 6));
        event.text.text[1] = static_cast<char>(0x80 | (key & 0x3F));
    }
    SDL_PushEvent(&event);
}

}  // namespace host
