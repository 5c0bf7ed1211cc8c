// The picture steps texconv applies before writing a texture: cutting out a rectangle and
// resampling to a new size. Host tool code: standard library only.
#pragma once

#include "capture/Image.h"

namespace texconv {

struct Rect {
    unsigned x = 0;
    unsigned y = 0;
    unsigned width = 0;
    unsigned height = 0;
};

// Reads exactly count unsigned numbers separated by commas ("12,0,64,64"). False for any other
// text: too few or too many numbers, signs, spaces or empty fields.
bool ParseNumbers(char const* text, unsigned* out, unsigned count);

// The rectangle of the picture. False, out unchanged, when it is empty or not inside the picture.
bool Crop(capture::Image const& in, Rect const& rect, capture::Image& out);

// The picture resampled to width x height, each axis on its own with a tent filter as wide as
// one source or one target pixel, whichever is larger: smooth when enlarging, an average of the
// covered pixels when shrinking. Colours are weighted by their alpha, so that transparent
// pixels lend no colour to their neighbours. False, out unchanged, for a zero size.
bool Scale(capture::Image const& in, unsigned width, unsigned height, capture::Image& out);

}  // namespace texconv
