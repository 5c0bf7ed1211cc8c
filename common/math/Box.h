// The plain 2D rectangle passed between the renderer, the GUI and the 2D scenes.
#pragma once

#include "math/Fixed.h"

// (left, top) is the minimum corner and (right, bottom) the maximum, y growing downwards on
// the screen. No operations of its own.
struct Box {
    math::Fixed left;
    math::Fixed top;
    math::Fixed right;
    math::Fixed bottom;
};
