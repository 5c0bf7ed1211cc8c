// The on-screen button prompt: one flashing picture of a device button (A, B, Hint, Home or
// the d-pad) at one of the places of the screen that shows it, shown for a time or until hidden.
// It moves to another of those places when something the child aims at or steers lies under it.
#pragma once

#include "math/Box.h"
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
    // The most areas kept clear in one frame; any more are not looked at.
    static constexpr int kMaxAreas = 64;

    // A place of the picture: its top left corner on the 320 by 240 screen.
    struct Place {
        int m_iLeft;
        int m_iTop;
    };
    // Where a screen shows the prompt, in order of preference: Show takes the first place clear
    // of the areas kept clear, and the prompt stays at its place until something lies under it.
    struct Places {
        Place const* m_pPlaces;
        int m_iCount;
    };
    // The globe's single place, left of the globe and of the titles on it, between the treasure
    // hunt's timer bar above and its radar below.
    static Places const kGlobe;
    // The land view's places (the flights, the balloon derby, the explorer's hunt), clear of the
    // compass rose, the explorer points' box, the zoom button and the hunt's and the derby's
    // bars and plates: the right edge's middle first, where a target within reach of the plane
    // at the screen's centre never lies, then the left edge's middle, then the top's and the
    // bottom's middles.
    static Places const kLand;

    ButtonPrompt() = default;
    ~ButtonPrompt() = default;
    ButtonPrompt(ButtonPrompt const&) = delete;
    ButtonPrompt& operator=(ButtonPrompt const&) = delete;

    // At a state build: a hidden, disabled d-pad picture at the globe's place, pivoted on its
    // middle. An earlier picture is deleted first.
    void CreateImage();
    // At a state's end.
    void DeleteImage();

    // Shows the button for duration seconds (0: until Hide) at the first of places clear of the
    // areas kept clear so far this frame (the first place when none is); a type outside 0 to 4
    // does nothing. The flash timer and the lit flag go on from where they were.
    void Show(TYPE type, math::Fixed duration, Places const& places);
    // Screen pixels the child aims at, steers or must read, kept clear in this frame: the parts
    // that draw such things call it every frame before Update, whether the prompt shows or not.
    void KeepClearOf(Box const& area);
    // Every frame, after the parts have kept their areas clear: a shown prompt with an area
    // under it moves to the first of its places clear of them all (it stays when none is); the
    // areas are forgotten. Then swaps the two pictures every 500 ms and hides the prompt once
    // its time is up (in the frame after the elapsed time reaches the duration).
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
    // The places of the last Show (the globe's before the first).
    Places m_cPlaces = kGlobe;

private:
    void SetPicture(char const* path) const;
    void MoveTo(Place const& place);
    bool IsClear(Place const& place) const;
    // To the first of the places clear of the areas, if any is.
    void MoveToClearPlace();

    // This frame's areas kept clear.
    Box m_aAreas[kMaxAreas] = {};
    int m_iAreaCount = 0;
};
