// Internal to the GUI: how layout attributes read their words, flags, angles and numbers, and
// the typed access to list elements.
#pragma once

#include "core/LinkedList.h"
#include "base/Str.h"
#include "math/Fixed.h"
#include "xml/Element.h"

#include <cstdlib>

namespace gui {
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

// A decimal number of a layout, rounded to the nearest 1/65536 (halves away from zero); text
// without a number reads as 0.
inline math::Fixed ReadDecimal(char const* const text) {
    return math::Fixed(std::strtod(text, nullptr));
}

// The same, with a value for a missing text.
inline math::Fixed ReadDecimal(char const* const text, math::Fixed const missing) {
    return text != nullptr ? ReadDecimal(text) : missing;
}

// The integer part of a decimal, cut toward zero.
inline int IntegerPart(math::Fixed const value) {
    return value.Raw() / 0x10000;
}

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
