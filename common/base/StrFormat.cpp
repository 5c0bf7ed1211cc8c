// The system's own formatter (str::print) and scanner (str::scan). The formatter builds digits
// in stack buffers and never allocates: it runs on the assertion path, also when the heap is
// exhausted.
#include "base/Str.h"

#include "math/Fixed.h"

#include <cmath>

namespace str {

namespace {

char const kUnknownConversion[] = "<UNKNOWN % type>";
char const kHexDigits[] = "0123456789ABCDEF";

// Output bounded to a limit; once the limit is reached everything further is dropped.
class Output {
public:
    Output(char* buf, unsigned const limit) : m_pBuf(buf), m_uiLimit(limit), m_uiCount(0) {}

    bool IsFull() const { return m_uiCount >= m_uiLimit; }
    unsigned GetCount() const { return m_uiCount; }

    void Put(char const ch) {
        if (!IsFull()) {
            m_pBuf[m_uiCount++] = ch;
        }
    }

    void Put(char const* text) {
        while (*text != 0 && !IsFull()) {
            m_pBuf[m_uiCount++] = *text++;
        }
    }

    void Terminate() { m_pBuf[m_uiCount] = 0; }

private:
    char* const m_pBuf;
    unsigned const m_uiLimit;
    unsigned m_uiCount;
};

// Enough for the decimal digits of any 64-bit value.
constexpr unsigned kDigitBufferSize = 24;

// Writes the digits of value, most significant first, into the end of the caller's buffer and
// returns where they start.
char const* FormatDigits(char (&digits)[kDigitBufferSize], unsigned long long value,
                         unsigned const base) {
    char* p = digits + kDigitBufferSize - 1;
    *p = 0;
    do {
        *--p = kHexDigits[value % base];
        value /= base;
    } while (value != 0);
    return p;
}

void PutUnsigned(Output& out, unsigned long long const value, unsigned const base) {
    char digits[kDigitBufferSize];
    out.Put(FormatDigits(digits, value, base));
}

void PutInt(Output& out, int const value) {
    if (value < 0) {
        out.Put('-');
        // The magnitude in unsigned arithmetic, so the most negative int prints whole.
        PutUnsigned(out, 0u - static_cast<unsigned>(value), 10);
    } else {
        PutUnsigned(out, static_cast<unsigned>(value), 10);
    }
}

unsigned DecimalDigitCount(unsigned long long value) {
    unsigned count = 0;
    while (value != 0) {
        ++count;
        value /= 10;
    }
    return count;
}

// At most five significant digits for values from 1 up, five decimals below 1, trailing zeros
// dropped. The integer part is the 16.16 rounding of the value; the fraction is rounded in
// float. When the fraction rounds up to a whole unit the carry goes into the integer part, so
// 1.99999 prints as 2.
void PutFloat(Output& out, float value) {
    if (std::isnan(value)) {
        out.Put("nan");
        return;
    }
    if (value < 0.0f) {
        out.Put('-');
        value = -value;
    }
    if (std::isinf(value)) {
        out.Put("inf");
        return;
    }
    float const whole = std::trunc(value);
    if (value >= 32768.0f) {
        // Beyond 16.16: no fraction digit would be shown anyway; the integer part, saturated.
        float const kUInt64Limit = 18446744073709551616.0f;
        PutUnsigned(out, whole >= kUInt64Limit ? ~0ull : static_cast<unsigned long long>(whole),
                    10);
        return;
    }
    unsigned integer = static_cast<unsigned>(std::llround(value * 65536.0f)) >> 16;
    unsigned const integerDigits = DecimalDigitCount(integer);
    unsigned fraction = 0;
    unsigned fractionDigits = 0;
    if (integerDigits < 5) {
        fractionDigits = 5 - integerDigits;
        float scale = 1.0f;
        for (unsigned i = 0; i < fractionDigits; ++i) {
            scale *= 10.0f;
        }
        fraction = static_cast<unsigned>((value - whole) * scale + 0.5f);
        if (fraction >= static_cast<unsigned>(scale)) {
            // Fraction rounded to a whole unit; the 16.16 rounding may already have carried.
            if (integer == static_cast<unsigned>(whole)) {
                ++integer;
            }
            fraction = 0;
        }
    }
    PutUnsigned(out, integer, 10);
    while (fractionDigits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --fractionDigits;
    }
    if (fractionDigits == 0) {
        return;
    }
    char digits[kDigitBufferSize];
    char const* const text = FormatDigits(digits, fraction, 10);
    out.Put('.');
    for (unsigned leading = DecimalDigitCount(fraction); leading < fractionDigits; ++leading) {
        out.Put('0');
    }
    out.Put(text);
}

// Formats one conversion. An unknown one leaves the argument list where it is.
void PutConversion(Output& out, char const conversion, va_list& args) {
    switch (conversion) {
        case '%':
            out.Put('%');
            break;
        case 'c':
            out.Put(static_cast<char>(va_arg(args, int)));
            break;
        case 'd':
            PutInt(out, va_arg(args, int));
            break;
        case 'u':
            PutUnsigned(out, va_arg(args, unsigned), 10);
            break;
        case 'x':
            PutUnsigned(out, va_arg(args, unsigned), 16);
            break;
        case 's': {
            char const* const text = va_arg(args, char const*);
            out.Put(text != nullptr ? text : "(null)");
            break;
        }
        case 'f':
            PutFloat(out, static_cast<float>(va_arg(args, double)));
            break;
        default:
            out.Put(kUnknownConversion);
            break;
    }
}

}  // namespace

int vprint(char* buf, unsigned const size, char const* format, va_list args) {
    if (buf == nullptr || size == 0) {
        return 0;
    }
    Output out(buf, size - 1);
    va_list cursor;
    va_copy(cursor, args);
    while (format != nullptr && *format != 0 && !out.IsFull()) {
        char const ch = *format++;
        if (ch != '%') {
            out.Put(ch);
        } else if (*format == 0) {
            out.Put(kUnknownConversion);
        } else {
            PutConversion(out, *format++, cursor);
        }
    }
    va_end(cursor);
    out.Terminate();
    return static_cast<int>(out.GetCount());
}

int print(char* buf, unsigned const size, char const* format, ...) {
    va_list args;
    va_start(args, format);
    int const count = vprint(buf, size, format, args);
    va_end(args);
    return count;
}

namespace {

// Longest field that %f, %d and %u read; a longer run is cut and scanning goes on after it.
constexpr unsigned kMaxField = 64;

bool IsDigit(unsigned char const ch) {
    return ch >= '0' && ch <= '9';
}

// Length of the run of text up to the delimiter (the end of the text when it is 0).
unsigned FieldLength(char const* text, char const delimiter, unsigned const limit) {
    unsigned length = 0;
    while (text[length] != 0 && text[length] != delimiter && length < limit) {
        ++length;
    }
    return length;
}

int HexDigitValue(unsigned char const ch) {
    if (IsDigit(ch)) {
        return ch - '0';
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    return -1;
}

unsigned ParseHex(char const* text, unsigned const length) {
    unsigned value = 0;
    for (unsigned i = 0; i < length; ++i) {
        int const digit = HexDigitValue(static_cast<unsigned char>(text[i]));
        if (digit < 0) {
            break;
        }
        value = (value << 4) | static_cast<unsigned>(digit);
    }
    return value;
}

// The state of one scan: where the text and the format stand and what has been stored.
struct Scanner {
    char const* m_pText;
    char const* m_pFormat;
    int m_iStored;
};

// Reads the field of a %f, %d or %u into a terminated copy and moves past it.
void ReadField(Scanner& scanner, char (&field)[kMaxField + 1]) {
    unsigned const length = FieldLength(scanner.m_pText, *scanner.m_pFormat, kMaxField);
    for (unsigned i = 0; i < length; ++i) {
        field[i] = scanner.m_pText[i];
    }
    field[length] = 0;
    scanner.m_pText += length;
}

void ScanConversion(Scanner& scanner, char const conversion, bool const store, va_list& args) {
    char field[kMaxField + 1];
    switch (conversion) {
        case 'f':
        case 'd':
        case 'u': {
            ReadField(scanner, field);
            if (!store) {
                return;
            }
            if (conversion == 'f') {
                *va_arg(args, math::Fixed*) = toFlt(field);
            } else if (conversion == 'd') {
                *va_arg(args, int*) = toInt(field);
            } else {
                *va_arg(args, unsigned*) = toUInt(field);
            }
            break;
        }
        case 'x': {
            unsigned const length = FieldLength(scanner.m_pText, *scanner.m_pFormat, ~0u);
            unsigned const value = ParseHex(scanner.m_pText, length);
            scanner.m_pText += length;
            if (!store) {
                return;
            }
            *va_arg(args, unsigned*) = value;
            break;
        }
        case 's': {
            unsigned const length = FieldLength(scanner.m_pText, *scanner.m_pFormat, ~0u);
            char const* const source = scanner.m_pText;
            scanner.m_pText += length;
            if (!store) {
                return;
            }
            char* const destination = *va_arg(args, char**);
            for (unsigned i = 0; i < length; ++i) {
                destination[i] = source[i];
            }
            destination[length] = 0;
            break;
        }
        case 'c': {
            int const value = static_cast<unsigned char>(*scanner.m_pText++);
            if (!store) {
                return;
            }
            *va_arg(args, int*) = value;
            break;
        }
        case '%':
            ++scanner.m_pText;
            return;
        default:
            return;
    }
    ++scanner.m_iStored;
}

}  // namespace

int vscan(char const* text, char const* format, va_list args) {
    if (text == nullptr || format == nullptr) {
        return 0;
    }
    Scanner scanner = {text, format, 0};
    va_list cursor;
    va_copy(cursor, args);
    while (*scanner.m_pFormat != 0 && *scanner.m_pText != 0) {
        if (*scanner.m_pFormat++ != '%') {
            ++scanner.m_pText;
            continue;
        }
        bool const store = *scanner.m_pFormat != '*';
        if (!store) {
            ++scanner.m_pFormat;
        }
        char const conversion = *scanner.m_pFormat;
        if (conversion == 0) {
            break;
        }
        ++scanner.m_pFormat;
        ScanConversion(scanner, conversion, store, cursor);
    }
    va_end(cursor);
    return scanner.m_iStored;
}

int scan(char const* text, char const* format, ...) {
    va_list args;
    va_start(args, format);
    int const stored = vscan(text, format, args);
    va_end(args);
    return stored;
}

}  // namespace str
