// Decimal text of 16.16 numbers for property files: written with the fewest fraction digits that
// read back to the same value, and read back exactly (to the nearest 16.16 value).
#pragma once

#include "math/Fixed.h"

#include <cstdint>

namespace ent {

// At most five fraction digits, trailing zeros dropped, no point when none is left: 1.5, 320,
// 0.33333, -0.25. Returns the characters written (the text is cut to size - 1 and terminated).
int FormatFixed(char* buffer, unsigned size, math::Fixed value);

// magnitude / 10^digits in decimal, after a minus when negative, trailing fraction zeros and a
// point without digits dropped: (false, 1250, 3) gives 1.25. At most 18 fraction digits; the
// text is cut to size - 1 and terminated. Returns the characters written.
int FormatDecimal(char* buffer, unsigned size, bool negative, std::uint64_t magnitude, int digits);

// Of the values from low to high (both included), the one whose FormatFixed text is shortest:
// 0 when the range holds it, else the one of fewest fraction digits nearest to 0. Writers of
// numbers that a reader converts further (degrees into radians, a duration into a speed) hand
// it the range that converts to the value they keep.
math::Fixed ShortestIn(math::Fixed low, math::Fixed high);

// Skips white space, then reads an optional sign, integer digits and, after a point, fraction
// digits, rounding to the nearest 16.16 value (halves away from zero) and saturating beyond the
// 16.16 range. Returns the text after the number, or null (value untouched) when no digit was
// found.
char const* ParseFixed(char const* text, math::Fixed& value);

// Components separated by a comma and optional white space ("1.5, -2"), as written with
// FormatFixed and ", ". Components after the first that cannot be read keep their values.
// Returns the number of components read.
int ParseFixedList(char const* text, math::Fixed* const* components, int count);

}  // namespace ent
