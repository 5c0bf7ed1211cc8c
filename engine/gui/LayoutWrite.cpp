// Texts of layout values that read back unchanged: the attribute adders of the layout writers,
// and the degrees and durations that the readers' conversions turn back into the radians and
// speeds a view or animation keeps.
#include "gui/LayoutAttributes.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "ent/PropertyText.h"
#include "gui/View.h"
#include "LayoutText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace gui {

namespace layout {

namespace {

constexpr std::int64_t kPiRaw = kPi.Raw();
// Degrees / 180 cuts the raw degrees into steps of this many, each giving one radian value.
constexpr std::int64_t kDegreeRange = 180;
constexpr std::int64_t kOneOverRaw = std::int64_t{1} << 32;  // 1.0 / d is this / d raw
constexpr std::int64_t kShortestRaw = Animation::kShortestDuration.Raw();

std::int64_t Clamp32(std::int64_t const value) {
    return value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : value);
}

math::Fixed Raw(std::int64_t const raw) {
    return math::Fixed::FromRaw(static_cast<std::int32_t>(Clamp32(raw)));
}

// What DegreesToRadians makes of degrees whose quotient by 180 is q raw.
std::int64_t RadiansOfQuotient(std::int64_t const q) {
    return (q * kPiRaw) >> 16;
}

// The raw degrees whose quotient by 180 (cut toward zero) is q.
void DegreesOfQuotient(std::int64_t const q, std::int64_t& low, std::int64_t& high) {
    low = q > 0 ? q * kDegreeRange : q * kDegreeRange - (kDegreeRange - 1);
    high = q < 0 ? q * kDegreeRange : q * kDegreeRange + (kDegreeRange - 1);
    low = Clamp32(low);
    high = Clamp32(high);
}

}  // namespace

math::Fixed RadiansToDegrees(math::Fixed const radians, bool& exact) {
    std::int64_t const r = radians.Raw();
    std::int64_t const limit = INT32_MAX / kDegreeRange;
    // The quotient is near r / pi; of the few around it, one gives r exactly when any does.
    std::int64_t const estimate = (r * 65536) / kPiRaw;
    std::int64_t best = 0;
    std::int64_t bestMiss = -1;
    for (std::int64_t q = estimate - 2; q <= estimate + 2; ++q) {
        std::int64_t const clamped = q > limit ? limit : (q < -limit ? -limit : q);
        std::int64_t const miss = std::llabs(RadiansOfQuotient(clamped) - r);
        if (bestMiss < 0 || miss < bestMiss) {
            best = clamped;
            bestMiss = miss;
        }
    }
    exact = bestMiss == 0;
    std::int64_t low = 0;
    std::int64_t high = 0;
    DegreesOfQuotient(best, low, high);
    return ent::ShortestIn(Raw(low), Raw(high));
}

math::Fixed SpeedToDuration(math::Fixed const speed, bool& exact) {
    // Every duration up to the shortest gives its speed; 0 is the shortest text.
    if (speed == Animation::SpeedOf(0)) {
        exact = true;
        return 0;
    }
    std::int64_t const s = speed.Raw();
    std::int64_t const magnitude = std::llabs(s);
    std::int64_t low = INT32_MAX;
    std::int64_t high = INT32_MAX;
    if (magnitude != 0) {
        // 1 / d cut toward zero is s for d from 2^32 / (s + 1) (excluded) to 2^32 / s.
        low = kOneOverRaw / (magnitude + 1) + 1;
        high = kOneOverRaw / magnitude;
        if (low > high) {
            // No duration gives this speed: the nearest one.
            low = high = (kOneOverRaw + magnitude / 2) / magnitude;
        }
        low = Clamp32(std::max(low, kShortestRaw));
        high = Clamp32(std::max(high, kShortestRaw));
    }
    if (s < 0) {
        std::swap(low, high);
        low = -low;
        high = -high;
    }
    math::Fixed const duration = ent::ShortestIn(Raw(low), Raw(high));
    exact = Animation::SpeedOf(duration) == speed;
    return duration;
}

}  // namespace layout

namespace {

// The element's "name" value, for debug lines.
char const* NameIn(xml::Writer::Element const* const element) {
    for (unsigned i = 0; i < element->m_lNames.m_uiCount && i < element->m_lValues.m_uiCount; ++i) {
        if (str::cmp(element->m_lNames[i], "name") == 0) {
            return element->m_lValues[i];
        }
    }
    return "";
}

// n / 10^digits in decimal.
void FormatScaled(char* const buffer, unsigned const size, std::int64_t const n, int const digits) {
    ent::FormatDecimal(buffer, size, n < 0, static_cast<std::uint64_t>(n < 0 ? -n : n), digits);
}

// The shortest text of one colour channel that the colour reader (0 to 255 scale) turns back
// into it; false, with the nearest text, when there is none.
bool FormatChannel(char* const buffer, unsigned const size, math::Fixed const channel) {
    constexpr int kMaxDigits = 6;
    double const scaled = static_cast<double>(channel.Raw()) * 255.0 / 65536.0;
    std::int64_t power = 1;
    for (int digits = 0; digits <= kMaxDigits; ++digits, power *= 10) {
        std::int64_t const nearest = std::llround(scaled * static_cast<double>(power));
        for (std::int64_t const n : {nearest, nearest - 1, nearest + 1}) {
            FormatScaled(buffer, size, n, digits);
            if (View::ParseColor(buffer).r == channel) {
                return true;
            }
        }
    }
    FormatScaled(buffer, size, std::llround(scaled * static_cast<double>(power / 10)), kMaxDigits);
    return false;
}

}  // namespace

void AddAttribute(xml::Writer::Element* const element, char const* const name,
                  char const* const value) {
    element->m_lNames.Add(name);
    element->m_lValues.Add(str::dup(value != nullptr ? value : ""));
}

void AddFlag(xml::Writer::Element* const element, char const* const name, bool const value) {
    AddAttribute(element, name, value ? "true" : "false");
}

void AddInteger(xml::Writer::Element* const element, char const* const name, int const value) {
    char text[16];
    str::print(text, sizeof(text), "%d", value);
    AddAttribute(element, name, text);
}

void AddDecimal(xml::Writer::Element* const element, char const* const name,
                math::Fixed const value) {
    AddDecimals(element, name, &value, 1);
}

void AddDecimals(xml::Writer::Element* const element, char const* const name,
                 math::Fixed const* const values, int const count, char const* const separator) {
    char text[128] = "";
    for (int i = 0; i < count; ++i) {
        char number[24];
        ent::FormatFixed(number, sizeof(number), values[i]);
        if (i > 0) {
            str::cat(text, sizeof(text), separator);
        }
        str::cat(text, sizeof(text), number);
    }
    AddAttribute(element, name, text);
}

void AddDegrees(xml::Writer::Element* const element, char const* const name,
                math::Fixed const radians) {
    bool exact = true;
    AddDecimal(element, name, layout::RadiansToDegrees(radians, exact));
    if (!exact) {
        RefuseAttribute(element, name, "no number of degrees reads back to its radians");
    }
}

void AddColor(xml::Writer::Element* const element, char const* const name, gfx::Color4 const& color,
              int const count) {
    math::Fixed const channels[] = {color.r, color.g, color.b, color.a};
    char text[128] = "";
    bool exact = true;
    for (int i = 0; i < count && i < 4; ++i) {
        char number[40];
        exact &= FormatChannel(number, sizeof(number), channels[i]);
        if (i > 0) {
            str::cat(text, sizeof(text), ", ");
        }
        str::cat(text, sizeof(text), number);
    }
    AddAttribute(element, name, text);
    if (!exact) {
        RefuseAttribute(element, name, "a channel has no 0 to 255 value that reads back to it");
    }
}

void RefuseAttribute(xml::Writer::Element* const element, char const* const name,
                     char const* const reason, char const* const named) {
    // A widget adds its own attributes before the view's name.
    char const* const view = named != nullptr ? named : NameIn(element);
    DebugPrintf("gui: %s of %s%s%s%s cannot be written as it is: %s\n", name,
                element->m_pName != nullptr ? element->m_pName : "element",
                view[0] != '\0' ? " \"" : "", view, view[0] != '\0' ? "\"" : "", reason);
    element->m_bRefused = true;
}

void FreeAttributeValues(xml::Writer::Element* const element) {
    for (unsigned i = 0; i < element->m_lValues.m_uiCount; ++i) {
        delete[] element->m_lValues[i];
    }
    element->m_lNames.m_uiCount = 0;
    element->m_lValues.m_uiCount = 0;
}

}  // namespace gui
