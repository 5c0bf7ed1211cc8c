// Decimal text of 16.16 numbers: five fraction digits always suffice, since 0.5e-5 is less than
// half of 1/65536, so the writer tries fewer first and keeps the shortest that reads back.
#include "ent/PropertyText.h"

#include "base/Str.h"

#include <cstdint>

namespace ent {

namespace {

constexpr int kMaxFractionDigits = 5;
// Fraction digits beyond these cannot move the rounded result except at an exact half, where
// dropping them rounds the same way (away from zero).
constexpr int kReadFractionDigits = 18;

bool IsDigit(char const ch) {
    return ch >= '0' && ch <= '9';
}

bool IsSpace(char const ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

std::uint64_t PowerOfTen(int const digits) {
    std::uint64_t power = 1;
    for (int i = 0; i < digits; ++i) {
        power *= 10;
    }
    return power;
}

// The 16.16 magnitude, rounded half up, of whole + numerator / 10^digits.
unsigned __int128 RawMagnitude(std::uint64_t const whole, std::uint64_t const numerator,
                               int const digits) {
    std::uint64_t const denominator = PowerOfTen(digits);
    unsigned __int128 const fraction =
        (static_cast<unsigned __int128>(numerator) * 65536 + denominator / 2) / denominator;
    return (static_cast<unsigned __int128>(whole) << 16) + fraction;
}

}  // namespace

int FormatFixed(char* const buffer, unsigned const size, math::Fixed const value) {
    std::int64_t const raw = value.Raw();
    std::uint64_t const magnitude = static_cast<std::uint64_t>(raw < 0 ? -raw : raw);
    std::uint64_t whole = magnitude >> 16;
    std::uint64_t fraction = 0;
    int digits = 0;
    for (; digits <= kMaxFractionDigits; ++digits) {
        std::uint64_t const power = PowerOfTen(digits);
        whole = magnitude >> 16;
        fraction = ((magnitude & 0xFFFF) * power + 32768) >> 16;
        if (fraction == power) {
            ++whole;
            fraction = 0;
        }
        if (RawMagnitude(whole, fraction, digits) == magnitude) {
            break;
        }
    }
    return FormatDecimal(buffer, size, raw < 0, whole * PowerOfTen(digits) + fraction, digits);
}

int FormatDecimal(char* const buffer, unsigned const size, bool const negative,
                  std::uint64_t magnitude, int digits) {
    // Trailing zeros go (a carry into the whole part leaves only zeros).
    while (digits > 0 && magnitude % 10 == 0) {
        magnitude /= 10;
        --digits;
    }
    char text[32];
    char* end = text + sizeof(text);
    *--end = '\0';
    for (int i = 0; i < digits; ++i) {
        *--end = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (digits > 0) {
        *--end = '.';
    }
    do {
        *--end = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) {
        *--end = '-';
    }
    if (size == 0) {
        return 0;
    }
    str::cpy(buffer, size, end);
    return str::len(buffer);
}

math::Fixed ShortestIn(math::Fixed const low, math::Fixed const high) {
    if (high < low) {
        return low;
    }
    if (low <= 0 && high >= 0) {
        return 0;
    }
    // Magnitudes from a to b, both above 0.
    bool const negative = high < 0;
    std::uint64_t const a =
        static_cast<std::uint64_t>(negative ? -std::int64_t{high.Raw()} : std::int64_t{low.Raw()});
    std::uint64_t const b =
        static_cast<std::uint64_t>(negative ? -std::int64_t{low.Raw()} : std::int64_t{high.Raw()});
    for (int digits = 0; digits <= kMaxFractionDigits; ++digits) {
        std::uint64_t const power = PowerOfTen(digits);
        auto const read = [power, digits](std::uint64_t const n) {
            return static_cast<std::uint64_t>(RawMagnitude(n / power, n % power, digits));
        };
        // The first decimal of this many digits that reads back to a or more; a step moves
        // the reading by at least 0.65, so the estimate is at most two steps short.
        std::uint64_t n = (a * power) >> 16;
        while (read(n) < a) {
            ++n;
        }
        if (read(n) <= b) {
            std::int64_t const raw = static_cast<std::int64_t>(read(n));
            return math::Fixed::FromRaw(static_cast<std::int32_t>(negative ? -raw : raw));
        }
    }
    // Five digits reach every 16.16 value, so the range was met above.
    return low;
}

char const* ParseFixed(char const* text, math::Fixed& value) {
    while (IsSpace(*text)) {
        ++text;
    }
    bool const negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    bool any = false;
    std::uint64_t whole = 0;
    for (; IsDigit(*text); ++text) {
        any = true;
        // Anything above 32767 saturates, so the whole part need not grow past that.
        if (whole <= 0xFFFFFF) {
            whole = whole * 10 + static_cast<unsigned>(*text - '0');
        }
    }
    std::uint64_t numerator = 0;
    int digits = 0;
    if (*text == '.') {
        for (++text; IsDigit(*text); ++text) {
            any = true;
            if (digits < kReadFractionDigits) {
                numerator = numerator * 10 + static_cast<unsigned>(*text - '0');
                ++digits;
            }
        }
    }
    if (!any) {
        return nullptr;
    }
    unsigned __int128 const magnitude = RawMagnitude(whole, numerator, digits);
    std::int64_t raw = 0;
    if (negative) {
        raw = magnitude >= 0x80000000u ? INT32_MIN : -static_cast<std::int64_t>(magnitude);
    } else {
        raw = magnitude >= 0x7FFFFFFFu ? INT32_MAX : static_cast<std::int64_t>(magnitude);
    }
    value = math::Fixed::FromRaw(static_cast<std::int32_t>(raw));
    return text;
}

int ParseFixedList(char const* text, math::Fixed* const* const components, int const count) {
    int read = 0;
    for (; read < count; ++read) {
        if (read > 0) {
            if (*text != ',') {
                break;
            }
            ++text;
        }
        text = ParseFixed(text, *components[read]);
        if (text == nullptr) {
            break;
        }
    }
    return read;
}

}  // namespace ent
