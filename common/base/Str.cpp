// String routines of the str namespace: comparison, search, copying, editing, tokenising and
// number parsing. Characters are unsigned bytes; case folding covers ASCII A-Z only.
#include "base/Str.h"

#include <cstring>

#include <cstdio>

namespace str {

namespace {

using Byte = unsigned char;

Byte At(char const* s, int const i) {
    return static_cast<Byte>(s[i]);
}

// Only ASCII A-Z are lowered, for example 'Q' (81) becomes 'q' (113); bytes above 127 pass through
// unchanged, so accented letters differ by case.
Byte FoldCase(Byte const ch) {
    return ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch;
}

// Backslash becomes slash before case folding, so "Data\Map" and "data/map" compare equal.
Byte FoldPath(Byte const ch) {
    return ch == '\\' ? '/' : FoldCase(ch);
}

Byte Same(Byte const ch) {
    return ch;
}

int Sign(Byte const a, Byte const b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Compares at most limit bytes after folding both sides; stops at the first difference or end.
template <typename Fold>
int CompareFolded(char const* a, char const* b, Fold fold, int const limit) {
    // A zero limit compares nothing and returns 0; otherwise the loop ends at the first differing
    // byte or at the shared terminator, which yields 0.
    for (int i = 0; i < limit; ++i) {
        Byte const ca = fold(At(a, i));
        Byte const cb = fold(At(b, i));
        if (ca != cb || ca == 0) {
            return Sign(ca, cb);
        }
    }
    return 0;
}

// The largest int, so the comparisons that use it end only at a difference or a terminator.
constexpr int kNoLimit = 0x7FFFFFFF;

template <typename Fold>
char* FindFolded(char const* text, char const* pattern, Fold fold) {
    // An empty text or pattern finds nothing, even when both are empty.
    if (text == nullptr || pattern == nullptr || *text == 0 || *pattern == 0) {
        return nullptr;
    }
    for (; *text != 0; ++text) {
        int i = 0;
        // Reading text[i] never passes the text's terminator, because a zero byte never equals the
        // nonzero pattern byte it is compared with.
        while (pattern[i] != 0 && fold(At(text, i)) == fold(At(pattern, i))) {
            ++i;
        }
        if (pattern[i] == 0) {
            // The const is dropped here so that one template serves both the const and non-const
            // sub and isub overloads.
            return const_cast<char*>(text);
        }
    }
    return nullptr;
}

bool IsDigit(Byte const ch) {
    return ch >= '0' && ch <= '9';
}

bool IsSeparator(Byte const ch, char const* separators) {
    for (; *separators != 0; ++separators) {
        if (static_cast<Byte>(*separators) == ch) {
            return true;
        }
    }
    return false;
}

// Control bytes and space (1 to 32) are trimmed; bytes above 127 are kept.
bool IsTrimmed(Byte const ch) {
    return ch >= 1 && ch <= 32;
}

// Decimal digits from s, modulo 2^32; sets end to the first byte after them.
unsigned ParseDigits(char const* s, char const*& end) {
    // There is no sign and no skipping of leading blanks: "12a" gives 12 with end at 'a', and
    // "4294967296" wraps to 0.
    unsigned value = 0;
    while (IsDigit(static_cast<Byte>(*s))) {
        value = value * 10 + static_cast<unsigned>(*s - '0');
        ++s;
    }
    end = s;
    return value;
}

// Reads up to count (at most 4) floats: first separated by spaces; when that does not give all of
// them, again separated by commas, and whatever that second reading gives is the result.
// Returns how many values were read.
int ReadFloats(char const* s, float (&values)[4], int const count) {
    // Both tables are indexed by count, so count must lie from 0 to 4.
    static char const* const kSpaced[] = {"", "%f", "%f %f", "%f %f %f", "%f %f %f %f"};
    static char const* const kCommas[] = {"", "%f", "%f, %f", "%f, %f, %f", "%f, %f, %f, %f"};
    if (s == nullptr) {
        return 0;
    }
    // Every form gets all four destinations; those its format does not name stay untouched.
    int read = std::sscanf(s, kSpaced[count], &values[0], &values[1], &values[2], &values[3]);
    // For "3, 4" with count 2, the spaced form stops at the comma and reads 1, so the comma form
    // runs and reads both values.
    if (read != count) {
        read = std::sscanf(s, kCommas[count], &values[0], &values[1], &values[2], &values[3]);
    }
    // sscanf returns EOF on empty input; that case is reported as 0.
    return read > 0 ? read : 0;
}

// 0 to 255 onto 0 to 1.0: the value is first taken to 16.16, then scaled, in float.
math::Fixed ColorChannel(float const value) {
    // For 255, the raw value divided by 65536 gives 255 and then 1.0; 128 gives about 0.502.
    float const scaled = static_cast<float>(math::Fixed(value).Raw());
    return math::Fixed(scaled / 65536.0f / 255.0f);
}

// Fills the first count components from the text, leaving the unread ones as they are.
void ReadFixed(char const* s, math::Fixed* const components[], int const count, bool const color) {
    float values[4] = {};
    int const read = ReadFloats(s, values, count);
    // Only the values actually read are stored, so the caller's defaults survive short input.
    for (int i = 0; i < read; ++i) {
        *components[i] = color ? ColorChannel(values[i]) : math::Fixed(values[i]);
    }
}

}  // namespace

// Bytes are compared unsigned, so a byte above 127 sorts after 'z'.
int cmp(char const* a, char const* b) {
    return CompareFolded(a, b, Same, kNoLimit);
}

int icmp(char const* a, char const* b) {
    return CompareFolded(a, b, FoldCase, kNoLimit);
}

int ncmp(char const* a, char const* b, int const n) {
    return CompareFolded(a, b, Same, n);
}

bool equals(char const* a, char const* b, bool const caseSensitive) {
    return (caseSensitive ? cmp(a, b) : icmp(a, b)) == 0;
}

int pcmp(char const* a, char const* b) {
    return CompareFolded(a, b, FoldPath, kNoLimit);
}

// One leading ".." is skipped on each side, so "../a.png" and "A.png" compare alike.
int fcmp(char const* a, char const* b) {
    if (a[0] == '.' && a[1] == '.') {
        a += 2;
    }
    if (b[0] == '.' && b[1] == '.') {
        b += 2;
    }
    for (;; ++a, ++b) {
        Byte const ca = FoldPath(static_cast<Byte>(*a));
        Byte const cb = FoldPath(static_cast<Byte>(*b));
        if (ca != cb || ca == 0) {
            return Sign(ca, cb);
        }
        // Only the last dot starts the extension: sprite-pack pages such as "mill._pack0.png"
        // and "mill._pack1.png" share an earlier one and must stay different names.
        if (ca == '.' && std::strchr(a + 1, '.') == nullptr && std::strchr(b + 1, '.') == nullptr) {
            // Names equal up to their last dot are equal whatever follows it, so "mill.png" and
            // "MILL.tga" return 0; a name without a dot is compared in full.
            return 0;
        }
    }
}

char const* sub(char const* text, char const* pattern) {
    return FindFolded(text, pattern, Same);
}

char* sub(char* text, char const* pattern) {
    return FindFolded(text, pattern, Same);
}

char const* isub(char const* text, char const* pattern) {
    return FindFolded(text, pattern, FoldCase);
}

char* isub(char* text, char const* pattern) {
    return FindFolded(text, pattern, FoldCase);
}

// A null string counts as length 0.
int len(char const* s) {
    int length = 0;
    if (s != nullptr) {
        while (s[length] != 0) {
            ++length;
        }
    }
    return length;
}

// Only "true", in any case, is true; "1" and "yes" are false.
bool toBool(char const* s) {
    return s != nullptr && icmp(s, "true") == 0;
}

// At most size - 1 bytes are copied and the result is always terminated when size is nonzero: size
// 4 with "hello" gives "hel".
char* cpy(char* dst, unsigned const size, char const* src) {
    unsigned i = 0;
    for (; i + 1 < size && src[i] != 0; ++i) {
        dst[i] = src[i];
    }
    if (size > 0) {
        dst[i] = 0;
    }
    return dst;
}

// Like strncpy, the rest is padded with zeros, and there is no terminator when src has n or more
// bytes.
void ncpy(char* dst, char const* src, int const n) {
    int i = 0;
    for (; i < n && src[i] != 0; ++i) {
        dst[i] = src[i];
    }
    for (; i < n; ++i) {
        dst[i] = 0;
    }
}

// If dst holds no terminator within size - 1 bytes, length stops at size - 1 and cpy writes only a
// terminator at the last byte.
char* cat(char* dst, unsigned const size, char const* src) {
    if (size == 0) {
        return dst;
    }
    unsigned length = 0;
    while (length + 1 < size && dst[length] != 0) {
        ++length;
    }
    cpy(dst + length, size - length, src);
    return dst;
}

// pos is not checked against the length of src, and dst needs room for length + 1 bytes.
char* mid(char* dst, char const* src, int const pos, int const length) {
    int i = 0;
    for (; i < length && src[pos + i] != 0; ++i) {
        dst[i] = src[pos + i];
    }
    dst[i] = 0;
    return dst;
}

// Allocated with new[], so the caller releases it with delete[]; a null s yields a fresh empty
// string.
char* dup(char const* s) {
    int const length = len(s);
    char* const copy = new char[length + 1];
    for (int i = 0; i < length; ++i) {
        copy[i] = s[i];
    }
    copy[length] = 0;
    return copy;
}

void replace(char* text, char const from, char const to) {
    for (; *text != 0; ++text) {
        if (*text == from) {
            *text = to;
        }
    }
}

char toupper(char const ch) {
    return ch >= 'a' && ch <= 'z' ? ch - ('a' - 'A') : ch;
}

// A null src writes an empty string.
void toLower(char const* src, char* dst, unsigned const size) {
    if (size == 0) {
        return;
    }
    unsigned i = 0;
    for (; src != nullptr && i + 1 < size && src[i] != 0; ++i) {
        dst[i] = static_cast<char>(FoldCase(static_cast<Byte>(src[i])));
    }
    dst[i] = 0;
}

// The text is shifted to the front of buf; copying forward works because start never lies before
// buf.
void trim(char* buf) {
    char const* start = buf;
    while (IsTrimmed(static_cast<Byte>(*start))) {
        ++start;
    }
    int length = len(start);
    while (length > 0 && IsTrimmed(At(start, length - 1))) {
        --length;
    }
    for (int i = 0; i < length; ++i) {
        buf[i] = start[i];
    }
    buf[length] = 0;
}

// The text is left unchanged: start points at the token and the caller moves past length bytes for
// the next call. Input with only separators gives length 0, with start at the terminator.
int tokenize(unsigned char* text, char const* separators, unsigned char*& start, int& length) {
    while (*text != 0 && IsSeparator(*text, separators)) {
        ++text;
    }
    start = text;
    length = 0;
    while (text[length] != 0 && !IsSeparator(text[length], separators)) {
        ++length;
    }
    return length;
}

// The separator after the token is overwritten with a terminator. For "a,,b" with ",", the first
// call gives "a", the second skips the empty field and gives "b", and then cursor is null.
int tokenize(char const* separators, char*& cursor, char*& token) {
    char* p = cursor;
    while (*p != 0 && IsSeparator(static_cast<Byte>(*p), separators)) {
        ++p;
    }
    token = p;
    while (*p != 0 && !IsSeparator(static_cast<Byte>(*p), separators)) {
        ++p;
    }
    int const length = static_cast<int>(p - token);
    if (*p == 0) {
        cursor = nullptr;
    } else {
        *p = 0;
        cursor = p + 1;
    }
    return length;
}

int toInt(char const* s) {
    bool const negative = *s == '-';
    char const* end = nullptr;
    unsigned const magnitude = ParseDigits(negative ? s + 1 : s, end);
    // "-2147483648" has magnitude 2147483648, and its negation converts back to the most negative
    // int; a leading '+' is not read, so "+5" gives 0.
    return static_cast<int>(negative ? 0u - magnitude : magnitude);
}

unsigned toUInt(char const* s) {
    char const* end = nullptr;
    return ParseDigits(s, end);
}

namespace {

// Whether the text is at least one digit and nothing after them, within limit.
bool ReadsWholeDigits(char const* const digits, unsigned long long const limit) {
    unsigned long long number = 0;
    char const* p = digits;
    for (; IsDigit(static_cast<Byte>(*p)); ++p) {
        number = number * 10 + static_cast<unsigned>(*p - '0');
        // The check after every digit keeps number at most the limit times ten plus nine, so the
        // 64-bit value never overflows.
        if (number > limit) {
            return false;
        }
    }
    return p != digits && *p == '\0';
}

}  // namespace

bool readsWholeInt(char const* s) {
    if (s == nullptr) {
        return false;
    }
    bool const negative = *s == '-';
    // Negatives may reach 2^31, so "-2147483648" passes while "-" alone and "12 " fail.
    return ReadsWholeDigits(negative ? s + 1 : s, negative ? 0x80000000ull : 0x7fffffffull);
}

bool readsWholeUInt(char const* s) {
    return s != nullptr && ReadsWholeDigits(s, 0xffffffffull);
}

math::Fixed toFlt(char const* s) {
    bool const negative = *s == '-';
    if (negative) {
        ++s;
    }
    // ParseDigits advances s past the integer part, which is moved into the upper 16 bits.
    unsigned raw = ParseDigits(s, s) << 16;
    if (*s == '.') {
        // 0.1 in 16.16, rounded, and each further tenth of it: 6554, 655, 65, 6, then 0.
        unsigned long long weight = 6554;
        for (++s; IsDigit(static_cast<Byte>(*s)); ++s) {
            // For "1.5": 65536 plus 5 times 6554 gives 98306, about 1.50003.
            raw += static_cast<unsigned>(*s - '0') * static_cast<unsigned>(weight);
            weight = (weight * 6554) >> 16;
        }
    }
    return math::Fixed::FromRaw(static_cast<int32_t>(negative ? 0u - raw : raw));
}

gfx::Color4 toColor4(char const* s) {
    // The default is opaque white: "255 0 0" gives red and leaves alpha at 1.
    gfx::Color4 color = {1, 1, 1, 1};
    math::Fixed* const channels[] = {&color.r, &color.g, &color.b, &color.a};
    ReadFixed(s, channels, 4, true);
    return color;
}

gfx::Color3 toColor3(char const* s) {
    gfx::Color3 color = {1, 1, 1};
    math::Fixed* const channels[] = {&color.r, &color.g, &color.b};
    ReadFixed(s, channels, 3, true);
    return color;
}

Box toBox(char const* s) {
    // The components are read in the order left, top, right, bottom.
    Box box = {0, 0, 0, 0};
    math::Fixed* const sides[] = {&box.left, &box.top, &box.right, &box.bottom};
    ReadFixed(s, sides, 4, false);
    return box;
}

math::Vec3D toVec3D(char const* s) {
    math::Vec3D vector = math::Vec3D::ZERO;
    math::Fixed* const components[] = {&vector.x, &vector.y, &vector.z};
    // "1, 2" fills x and y through the comma form and leaves z at 0.
    ReadFixed(s, components, 3, false);
    return vector;
}

math::Vec2D toVec2D(char const* s) {
    math::Vec2D vector = math::Vec2D::ZERO;
    math::Fixed* const components[] = {&vector.x, &vector.y};
    ReadFixed(s, components, 2, false);
    return vector;
}

}  // namespace str
