// The on-screen button prompt: one flashing picture of a device button (A, B, Hint, Home or
// the d-pad) low on the screen, just right of its middle, shown for a time or until hidden.
#pragma once

#include "math/Fixed.h"

namespace gui {
class Image;
}

// The game data store holds exactly one (GameData::ButtonPrompt, m_cPrompt).
class ButtonPrompt {
public:
    enum TYPE {
        kButtonA = 0,
        kButtonB = 1,
        kButtonHint = 2,
        kButtonHome = 3,
        kButtonDpad = 4,
    };
    static constexpr int kTypeCount = 5;
    // Milliseconds between two swaps of the picture.
    static constexpr int kFlashMilliseconds = 500;

    ButtonPrompt() = default;
    ~ButtonPrompt() = default;
    ButtonPrompt(ButtonPrompt const&) = delete;
    ButtonPrompt& operator=(ButtonPrompt const&) = delete;

    // At a state build: a hidden, disabled d-pad picture low on the 320 by 240 screen, clear of
    // the heads-up displays at its bottom, pivoted on its middle. An earlier picture is deleted
    // first.
    void CreateImage();
    // At a state's end.
    void DeleteImage();

    // Shows the button for duration seconds (0: until Hide); a type outside 0 to 4 does
    // nothing. The flash timer and the lit flag go on from where they were.
    void Show(TYPE type, math::Fixed duration);
    // Every frame: swaps the two pictures every 500 ms and hides the prompt once its time is
    // up (in the frame after the elapsed time reaches the duration).
    void Update(math::Fixed dt);
    void Hide();
    bool IsVisible() const;

    // The prompt picture; null outside a state.
    gui::Image* m_pImage = nullptr;
    // Milliseconds since the last swap.
    math::Fixed m_fFlashTimer;
    // Which of the two pictures the last swap chose.
    bool m_bLit = false;
    // Seconds shown so far, and seconds to show (0 until Hide).
    math::Fixed m_fElapsed;
    math::Fixed m_fDuration;
    TYPE m_eType = kButtonA;

private:
    void SetPicture(char const* path) const;
};
