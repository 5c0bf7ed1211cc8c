// Internal to the GUI: how layout attributes read their words, flags, angles and numbers (and
// which numbers give back a value the readers convert), and the typed access to list elements.
#pragma once

#include "core/LinkedList.h"
#include "base/Str.h"
#include "ent/PropertyText.h"
#include "math/Fixed.h"
#include "xml/Element.h"

#include <cstdlib>

namespace gfx {
class Font;
class TextBox;
}  // namespace gfx

namespace gui {

class View;

namespace layout {

// pi in 16.16.
constexpr math::Fixed kPi = math::Fixed::FromRaw(205887);

inline math::Fixed DegreesToRadians(math::Fixed const degrees) {
    return degrees / 180 * kPi;
}

// Keywords of layouts match ignoring case; a missing value matches nothing.
inline bool Is(char const* const value, char const* const word) {
    return value != nullptr && str::icmp(value, word) == 0;
}

// A flag attribute: true for "true" in any case, false for any other text or none.
inline bool Flag(xml::Element const* const element, char const* const name) {
    return Is(element->GetAttribute(name), "true");
}

// A decimal number of a layout, rounded to the nearest 1/65536 (halves away from zero) from its
// digits, so that every 16.16 value has a text that reads back to it; text without a number
// reads as 0.
inline math::Fixed ReadDecimal(char const* const text) {
    math::Fixed value = 0;
    ent::ParseFixed(text, value);
    return value;
}

// The same, with a value for a missing text.
inline math::Fixed ReadDecimal(char const* const text, math::Fixed const missing) {
    return text != nullptr ? ReadDecimal(text) : missing;
}

// Layout positions, pixels, stay within this distance of the parent's origin on each axis: the
// largest whole number of pixels that 16.16 holds with room for drawing's rounding to a pixel.
constexpr int kPositionLimit = 32767;

// A position read from the text of a view's attribute, limited to kPositionLimit either way; a
// value beyond it gets a debug line naming the view, the attribute and the text.
math::Fixed LimitPosition(math::Fixed value, char const* view, char const* attribute,
                          char const* text);

// The integer part of a decimal, cut toward zero.
inline int IntegerPart(math::Fixed const value) {
    return value.Raw() / 0x10000;
}

// The degrees, of the shortest text, that DegreesToRadians turns into radians. exact is false
// when no number of degrees gives these radians (they did not come from degrees): the result
// then gives the nearest radians there are.
math::Fixed RadiansToDegrees(math::Fixed radians, bool& exact);

// The duration, of the shortest text, for which Animation::SetDuration sets this speed; exact
// as above.
math::Fixed SpeedToDuration(math::Fixed speed, bool& exact);

// Calls f with each word of a "chain" text (words split at commas and spaces), in order; like
// the animation's own copy, only its first 255 characters count.
template <typename F>
void ForEachChainWord(char const* const chain, F const& f) {
    char words[256];
    str::cpy(words, sizeof(words), chain);
    char* cursor = words;
    char* word = nullptr;
    while (cursor != nullptr) {
        if (str::tokenize(", ", cursor, word) > 0) {
            f(word);
        }
    }
}

// Names for debug lines: "" for none.
char const* NameOf(View const* view);
inline char const* NameOf(xml::Element const* const element) {
    char const* const name = element->GetAttribute("name");
    return name != nullptr ? name : "";
}

// A new gfx::TextBox of the text views: the font (one reference, into *font) at the integer part
// of size, white, with both alignments and the text (a text-table key or a literal).
gfx::TextBox* MakeTextBox(char const* fontPath, math::Fixed size, int alignX, int alignY,
                          char const* text, gfx::Font** font);
// Deletes the box, then gives its font back; both become null.
void FreeTextBox(gfx::TextBox** box, gfx::Font** font);

// The words of the text views' "text_align_x" ("left", "center", "right") and "text_align_y"
// ("top", "center", "bottom"), any case, as gfx::TextBox alignments; any other word leaves the
// value as it was.
void ReadTextAlignment(xml::Element const* element, int* alignX, int* alignY);

// "text_size": a decimal above 0; otherwise the default, with a debug line naming the view.
math::Fixed ReadTextSize(xml::Element const* element, char const* view);

template <typename T>
T* DataOf(Wug::ListIterator const& it) {
    return static_cast<T*>(*it);
}

// Takes every element that match accepts out of the list, in order, and hands it to take.
template <typename T, typename Match, typename Take>
void TakeOut(Wug::LinkedList& list, Match const& match, Take const& take) {
    Wug::ListIterator it = list.First();
    while (!it.IsEnd()) {
        Wug::ListIterator const current = it;
        ++it;
        T* const element = DataOf<T>(current);
        if (match(element)) {
            list.Remove(current);
            take(element);
        }
    }
}

}  // namespace layout
}  // namespace gui
