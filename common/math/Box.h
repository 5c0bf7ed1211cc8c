// The plain 2D rectangle passed between the renderer, the GUI and the 2D scenes.
#pragma once

#include "math/Fixed.h"

// (left, top) is the minimum corner and (right, bottom) the maximum, y growing downwards on
// the screen.
struct Box {
    math::Fixed left;
    math::Fixed top;
    math::Fixed right;
    math::Fixed bottom;
};

// Whether the two share some area: edges that only touch do not count.
constexpr bool Overlap(Box const& a, Box const& b) {
    return a.right > b.left && a.left < b.right && a.top < b.bottom && a.bottom > b.top;
}
