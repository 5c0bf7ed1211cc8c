// String routines: comparison, search, copying, editing, tokenising and number parsing.
#include "base/Str.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The cases check only the sign, written as -1, 0 or 1, with bytes compared as unsigned: byte 200
// sorts above 'd'. On "Dir\\File" against "dir/file", cmp is -1 because 'D' (68) is below 'd'
// (100). icmp folds the case and then finds '\\' (92) above '/' (47), giving 1. pcmp also treats
// the two separators as equal and gives 0.
TEST(StrCompareTest, ComparisonsReturnSignsOfUnsignedBytes) {
    struct Case {
        char const* a;
        char const* b;
        int cmp;
        int icmp;
        int pcmp;
    };
    // The "[" case gives -1 in icmp, so case folding goes to lower case. Folding to upper would
    // turn 'a' into 'A' (65), which is below '[' (91).
    Case const cases[] = {
        {"abc", "abc", 0, 0, 0},
        {"b", "a", 1, 1, 1},
        {"ABC", "abd", -1, -1, -1},
        {"ABC", "abc", -1, 0, 0},
        {"ab", "abc", -1, -1, -1},
        {"\xC8", "d", 1, 1, 1},  // byte 200 is larger than byte 100
        {"[", "a", -1, -1, -1},  // '[' lies between 'Z' and 'a': only A-Z fold
        {"Dir\\File", "dir/file", -1, 1, 0},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(str::cmp(c.a, c.b), c.cmp) << c.a << " " << c.b;
        EXPECT_EQ(str::icmp(c.a, c.b), c.icmp) << c.a << " " << c.b;
        EXPECT_EQ(str::pcmp(c.a, c.b), c.pcmp) << c.a << " " << c.b;
        // equals with true must agree with the case-sensitive cmp; with false it must agree with
        // icmp.
        EXPECT_EQ(str::equals(c.a, c.b, true), c.cmp == 0);
        EXPECT_EQ(str::equals(c.a, c.b, false), c.icmp == 0);
    }
    // ncmp looks at no more than n bytes. Two equal strings shorter than n give 0, since the
    // comparison ends at their shared terminator.
    EXPECT_EQ(str::ncmp("abcx", "abcy", 3), 0);
    EXPECT_EQ(str::ncmp("abcx", "abcy", 4), -1);
    EXPECT_EQ(str::ncmp("ab", "ab", 10), 0);
}

// fcmp ignores case and treats both separators as equal, and it skips leading dots ("..a" equals
// "a"). Two names are equal once both reach their last dot. Dots earlier in the name
// ("mill._pack0", "dir.v2") are compared like any other byte. A name that ends where the other
// still has an extension compares lower: "abc" against "abc.png" gives -1.
TEST(StrCompareTest, FileNamesIgnoreExtensionsCaseAndLeadingDots) {
    struct Case {
        char const* a;
        char const* b;
        int expected;
    };
    Case const cases[] = {
        {"a.png", "A.oot", 0},
        {"ab.png", "a.png", 1},
        {"Textures/Sky.png", "textures\\sky.oot", 0},
        {"../gfx/a.png", "/gfx/a.oot", 0},
        {"..a", "a", 0},
        {"a", "b", -1},
        {"abc", "abc", 0},
        {"abc", "abc.png", -1},
        {"sprites/mill._pack0.png", "sprites/mill._pack0.oot", 0},
        {"sprites/mill._pack0.png", "sprites/mill._pack1.png", -1},
        {"dir.v2/a.png", "dir.v2/b.png", -1},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(str::fcmp(c.a, c.b), c.expected) << c.a << " " << c.b;
    }
}

// sub matches case and isub ignores it. Both return the first match, or null when there is none,
// including for an empty pattern. "aaab" against "aab" finds offset 1, so the search resumes after
// a partial match that failed.
TEST(StrSearchTest, SubFindsFirstOccurrence) {
    struct Case {
        char const* text;
        char const* pattern;
        int sub;   // offset, -1 for null
        int isub;  // offset, -1 for null
    };
    Case const cases[] = {
        {"hello world", "o", 4, 4}, {"hello world", "World", -1, 6},
        {"aaab", "aab", 1, 1},      {"abc", "", -1, -1},
        {"", "a", -1, -1},          {"ab", "abc", -1, -1},
        {"a[b", "[", 1, 1},
    };
    for (Case const& c : cases) {
        char const* const found = str::sub(c.text, c.pattern);
        char const* const ifound = str::isub(c.text, c.pattern);
        EXPECT_EQ(found ? found - c.text : -1, c.sub) << c.text << " / " << c.pattern;
        EXPECT_EQ(ifound ? ifound - c.text : -1, c.isub) << c.text << " / " << c.pattern;
    }
    // With mutable text, sub returns a char* into the same buffer.
    char text[] = "xyz";
    char* const mutableFound = str::sub(text, "y");
    EXPECT_EQ(mutableFound, text + 1);
    EXPECT_EQ(str::isub(text, "Z"), text + 2);
}

TEST(StrTest, LengthAndBool) {
    // len accepts null and returns 0.
    EXPECT_EQ(str::len(nullptr), 0);
    EXPECT_EQ(str::len(""), 0);
    EXPECT_EQ(str::len("abc"), 3);
    struct Case {
        char const* text;
        bool expected;
    };
    // toBool accepts only the whole word "true" in any case; leading spaces, trailing bytes and
    // "1" all give false.
    Case const cases[] = {{"true", true},   {"TRUE", true}, {"True", true}, {" true", false},
                          {"false", false}, {"", false},    {"1", false},   {"truex", false}};
    for (Case const& c : cases) {
        EXPECT_EQ(str::toBool(c.text), c.expected) << c.text;
    }
}

// Both cpy and cat keep at most size - 1 bytes and terminate. cat with size 5 on "abc" fits only
// "d" of "de", giving "abcd". cat also cuts a dst already at or beyond the limit: "abcdef" with
// size 4 becomes "abc". With size 1 only the terminator fits.
TEST(StrCopyTest, CpyAndCatKeepAtMostSizeMinusOneBytes) {
    struct Case {
        char const* dst;
        unsigned size;
        char const* src;
        char const* cpy;
        char const* cat;
    };
    Case const cases[] = {
        {"", 4, "abcdef", "abc", "abc"}, {"abc", 5, "de", "de", "abcd"}, {"abc", 1, "de", "", ""},
        {"abcdef", 4, "x", "x", "abc"},  // a dst already longer is cut
        {"ab", 16, "", "", "ab"},
    };
    for (Case const& c : cases) {
        std::vector<char> dst(c.size);
        // Only size bytes of dst are copied, so a dst longer than the buffer is left unterminated;
        // cpy overwrites it anyway.
        std::memcpy(dst.data(), c.dst, std::min<size_t>(std::strlen(c.dst) + 1, c.size));
        EXPECT_STREQ(str::cpy(dst.data(), c.size, c.src), c.cpy) << c.dst << " " << c.size;
        std::string const original = std::string(c.dst);
        // The cat buffer is made large enough for the whole original dst, so cat meets a
        // terminated string longer than its own limit.
        std::vector<char> catDst(std::max<size_t>(c.size, original.size() + 1));
        std::memcpy(catDst.data(), original.c_str(), original.size() + 1);
        EXPECT_STREQ(str::cat(catDst.data(), c.size, c.src), c.cat) << c.dst << " " << c.size;
    }
}

// ncpy writes exactly n bytes. A shorter source is padded with zeros up to n; a longer one is cut
// with no terminator. Bytes past n, the '#' marks, stay untouched.
TEST(StrCopyTest, NcpyFillsWithZerosOrLeavesUnterminated) {
    char buffer[6];
    std::memset(buffer, '#', sizeof(buffer));
    str::ncpy(buffer, "ab", 4);
    EXPECT_EQ(std::string(buffer, 6), std::string("ab\0\0##", 6));

    std::memset(buffer, '#', sizeof(buffer));
    str::ncpy(buffer, "abcd", 2);
    EXPECT_EQ(std::string(buffer, 6), "ab####");

    // A count of zero or below writes nothing at all.
    str::ncpy(buffer, "zz", 0);
    str::ncpy(buffer, "zz", -3);
    EXPECT_EQ(std::string(buffer, 6), "ab####");
}

// mid copies up to len bytes starting at pos and stops at the source's end. "geography" from 3 for
// 4 gives "grap"; from 6 for 10 gives just "phy". A len of zero or below, or a pos at the end,
// gives "".
TEST(StrCopyTest, MidCopiesFromAPosition) {
    struct Case {
        char const* src;
        int pos;
        int len;
        char const* expected;
    };
    Case const cases[] = {
        {"geography", 3, 4, "grap"}, {"geography", 6, 10, "phy"}, {"geography", 0, 0, ""},
        {"geography", 2, -1, ""},    {"geography", 9, 3, ""},
    };
    for (Case const& c : cases) {
        char buffer[16] = "##############";
        EXPECT_STREQ(str::mid(buffer, c.src, c.pos, c.len), c.expected) << c.pos << " " << c.len;
    }
}

TEST(StrEditTest, ReplaceUpperLowerAndDup) {
    char path[] = "a\\b\\c";
    str::replace(path, '\\', '/');
    EXPECT_STREQ(path, "a/b/c");

    // toupper changes only 'a' to 'z'. '{' and byte 0xE9 come back unchanged.
    EXPECT_EQ(str::toupper('a'), 'A');
    EXPECT_EQ(str::toupper('z'), 'Z');
    EXPECT_EQ(str::toupper('A'), 'A');
    EXPECT_EQ(str::toupper('{'), '{');
    EXPECT_EQ(str::toupper('\xE9'), '\xE9');

    struct Case {
        char const* src;
        unsigned size;
        char const* expected;
    };
    // toLower writes at most size - 1 bytes plus the terminator, so "ABCDEF" in 4 gives "abc". A
    // null source gives "". Only A-Z are lowered, so 0xC9 stays.
    Case const cases[] = {{"Hello WORLD", 32, "hello world"},
                          {"ABCDEF", 4, "abc"},
                          {"ABC", 1, ""},
                          {nullptr, 8, ""},
                          {"", 8, ""},
                          {"\xC9Z", 8, "\xC9z"}};
    for (Case const& c : cases) {
        char buffer[32] = "###";
        str::toLower(c.src, buffer, c.size);
        EXPECT_STREQ(buffer, c.expected);
    }

    // dup always returns a new array, even for null, which gives "". The caller frees it with
    // delete[].
    for (char const* source : {static_cast<char const*>(nullptr), "", "texture.png"}) {
        char* const copy = str::dup(source);
        EXPECT_STREQ(copy, source ? source : "");
        EXPECT_NE(copy, source);
        delete[] copy;
    }
}

// trim removes bytes from 1 through the space (32) at both ends, but not inside the text. The 0xA0
// bytes remain, so bytes of 128 and above are not taken as control bytes.
TEST(StrEditTest, TrimRemovesControlBytesAndSpacesAtBothEnds) {
    struct Case {
        char const* text;
        char const* expected;
    };
    Case const cases[] = {
        {"  inner  part\t\n", "inner  part"},
        {"     ", ""},
        {"", ""},
        {"\x01x\x1F", "x"},
        {"\xA0x\xA0", "\xA0x\xA0"},  // bytes of 128 and above stay
        {"plain", "plain"},
    };
    for (Case const& c : cases) {
        char buffer[32];
        std::strcpy(buffer, c.text);
        str::trim(buffer);
        EXPECT_STREQ(buffer, c.expected) << c.text;
    }
}

// This form skips leading separators, points start at the token, and both returns and stores its
// length, without changing the text. For ",,," start ends at offset 3 with length 0. Empty
// separators make the whole text one token.
TEST(StrTokenizeTest, FindingFormLeavesTheTextAlone) {
    struct Case {
        char const* text;
        char const* separators;
        int offset;
        int length;
    };
    Case const cases[] = {
        {"  word rest", " ", 2, 4}, {"a,b", ",", 0, 1}, {"", ",", 0, 0},
        {"abc def", "", 0, 7},      {",,,", ",", 3, 0}, {"x;y z", "; ", 0, 1},
    };
    for (Case const& c : cases) {
        std::string text = c.text;
        auto* const bytes = reinterpret_cast<unsigned char*>(&text[0]);
        unsigned char* start = nullptr;
        int length = -1;
        EXPECT_EQ(str::tokenize(bytes, c.separators, start, length), c.length) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
        EXPECT_EQ(start - bytes, c.offset) << c.text;
        EXPECT_EQ(text, c.text);
    }
}

// This form ends each token in place and moves the cursor on; after the last token the cursor
// becomes null. Runs of separators produce no empty tokens ("a, bb,,c", ", ,y"). A separator at
// the very end still yields a final "". An empty text yields one "".
TEST(StrTokenizeTest, SplittingFormEndsWithANullCursor) {
    struct Case {
        char const* text;
        std::vector<std::string> tokens;
    };
    Case const cases[] = {
        {"a, bb,,c", {"a", "bb", "c"}},
        {"one", {"one"}},
        {"", {""}},
        {"x,", {"x", ""}},
        {", ,y", {"y"}},
    };
    for (Case const& c : cases) {
        std::string text = c.text;
        char* cursor = &text[0];
        std::vector<std::string> tokens;
        while (cursor != nullptr) {
            char* token = nullptr;
            int const length = str::tokenize(", ", cursor, token);
            tokens.emplace_back(token, length);
            // The length must equal strlen, so each token is terminated inside the text.
            EXPECT_EQ(std::strlen(token), static_cast<size_t>(length));
        }
        EXPECT_EQ(tokens, c.tokens) << c.text;
    }
}

// Parsing stops at the first byte that is not a digit, and accepts no leading space or '+'. toUInt
// gives 0 for any '-'. Values wrap modulo 2^32: 4294967297 is 2^32 + 1, so 1.
TEST(StrParseTest, IntegersStopAtTheFirstForeignByteAndWrap) {
    struct Case {
        char const* text;
        int toInt;
        unsigned toUInt;
    };
    Case const cases[] = {
        {"123", 123, 123},    {"-45", -45, 0},
        {"12ab", 12, 12},     {" 7", 0, 0},
        {"", 0, 0},           {"-", 0, 0},
        {"4294967297", 1, 1}, {"-2147483648", -2147483647 - 1, 0},
        {"+5", 0, 0},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(str::toInt(c.text), c.toInt) << c.text;
        EXPECT_EQ(str::toUInt(c.text), c.toUInt) << c.text;
    }
}

// readsWholeInt accepts the whole text as one decimal within int: one optional '-', any number of
// leading zeros, and no spaces, '+' or trailing bytes. Null gives false.
TEST(StrParseTest, ReadsWholeIntTakesOnlyWholeDecimalsWithinInt) {
    struct Case {
        char const* text;
        bool whole;
    };
    Case const cases[] = {
        {"0", true},
        {"-7", true},
        {"2147483647", true},
        {"-2147483648", true},
        {"000000000012", true},
        {"2147483648", false},
        {"-2147483649", false},
        {"99999999999999999999", false},
        {"", false},
        {"-", false},
        {"+5", false},
        {" 5", false},
        {"5 ", false},
        {"12a", false},
        {"--1", false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(str::readsWholeInt(c.text), c.whole) << c.text;
    }
    EXPECT_FALSE(str::readsWholeInt(nullptr));
}

// The unsigned form takes no sign at all, so even "-0" is rejected. The limit is 4294967295.
TEST(StrParseTest, ReadsWholeUIntTakesOnlyWholeDecimalsWithinUnsigned) {
    struct Case {
        char const* text;
        bool whole;
    };
    Case const cases[] = {
        {"0", true},           {"4294967295", true}, {"0004294967295", true},
        {"4294967296", false}, {"-1", false},        {"-0", false},
        {"", false},           {"+5", false},        {"5 ", false},
        {"12a", false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(str::readsWholeUInt(c.text), c.whole) << c.text;
    }
    EXPECT_FALSE(str::readsWholeUInt(nullptr));
}

// The result is 16.16 fixed point. Fraction digits count 6554, 655, 65 and 6 per unit in turn. So
// ".5" is 5 * 6554 = 32770, and "-0.25" is -(2 * 6554 + 5 * 655) = -16383. The integer part wraps:
// 65537 * 65536 is 2^32 + 65536, leaving 65536. Parsing stops at 'e' and at leading spaces.
TEST(StrParseTest, ToFltCountsFourFractionDigits) {
    struct Case {
        char const* text;
        int raw;
    };
    Case const cases[] = {
        {"2.5", 2 * 65536 + 5 * 6554},
        {".5", 32770},
        {"-.5", -32770},
        {"-0.25", -16383},
        {"7", 458752},
        {"1.2345", 65536 + 2 * 6554 + 3 * 655 + 4 * 65 + 5 * 6},
        {"1.23456", 65536 + 2 * 6554 + 3 * 655 + 4 * 65 + 5 * 6},  // a fifth digit never counts
        {"65537.5", 65536 + 32770},                                // the integer part wraps
        {"3x", 3 * 65536},
        {"abc", 0},
        {"", 0},
        {" 1", 0},
        {"1e3", 65536},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(str::toFlt(c.text).Raw(), c.raw) << c.text;
    }
}

}  // namespace

namespace {

// Four raw 16.16 values, so a whole colour, box or vector can be compared in one EXPECT_EQ. The
// operator<< lets gtest print them on a mismatch.
struct Raw4 {
    int a, b, c, d;
    bool operator==(Raw4 const& o) const { return a == o.a && b == o.b && c == o.c && d == o.d; }
};

std::ostream& operator<<(std::ostream& out, Raw4 const& r) {
    return out << r.a << " " << r.b << " " << r.c << " " << r.d;
}

// The raw value of 1.0 in 16.16.
constexpr int kOne = 65536;

// Each value from 0 to 255 is scaled onto 0 to kOne and rounded: 255 gives 65536, 128 gives
// 32896.5, rounded to 32897, and 1 gives 257. Values missing from the text become kOne, and empty
// or null text gives all kOne. With "0 0 0", toColor4 keeps only the first 0 while toColor3 reads
// all three.
TEST(StrParseTest, ColorsScaleZeroTo255OntoZeroToOne) {
    struct Case {
        char const* text;
        Raw4 color4;
        Raw4 color3;  // d unused
    };
    Case const cases[] = {
        {"255 128 1 0", {kOne, 32897, 257, 0}, {kOne, 32897, 257, 0}},
        {"255, 128, 1, 0", {kOne, 32897, 257, 0}, {kOne, 32897, 257, 0}},
        {"", {kOne, kOne, kOne, kOne}, {kOne, kOne, kOne, 0}},
        {nullptr, {kOne, kOne, kOne, kOne}, {kOne, kOne, kOne, 0}},
        {"0, 0", {0, 0, kOne, kOne}, {0, 0, kOne, 0}},
        // Too few space-separated values: only what the comma form reads counts.
        {"0 0 0", {0, kOne, kOne, kOne}, {0, 0, 0, 0}},
    };
    for (Case const& c : cases) {
        gfx::Color4 const color4 = str::toColor4(c.text);
        gfx::Color3 const color3 = str::toColor3(c.text);
        EXPECT_EQ((Raw4{color4.r.Raw(), color4.g.Raw(), color4.b.Raw(), color4.a.Raw()}), c.color4)
            << (c.text ? c.text : "null");
        // Color3 has no alpha, so d is filled with 0 to reuse Raw4.
        EXPECT_EQ((Raw4{color3.r.Raw(), color3.g.Raw(), color3.b.Raw(), 0}), c.color3)
            << (c.text ? c.text : "null");
    }
}

// Each value becomes 16.16 rounded to nearest: 2.5 gives 163840. Missing values, and text that
// does not parse, give 0. With the two space-separated values of "0.5 -0.5", toBox and toVec3D
// keep only the first, while toVec2D reads both.
TEST(StrParseTest, BoxesAndVectorsRoundEachValueTo16Dot16) {
    struct Case {
        char const* text;
        Raw4 box;
        Raw4 vec3;  // d unused
        Raw4 vec2;  // c, d unused
    };
    Case const cases[] = {
        {"1 2.5 -3 4",
         {kOne, 163840, -3 * kOne, 4 * kOne},
         {kOne, 163840, -3 * kOne, 0},
         {kOne, 163840, 0, 0}},
        {"1, 2, 3, 4",
         {kOne, 2 * kOne, 3 * kOne, 4 * kOne},
         {kOne, 2 * kOne, 3 * kOne, 0},
         {kOne, 2 * kOne, 0, 0}},
        {"1.00001", {65537, 0, 0, 0}, {65537, 0, 0, 0}, {65537, 0, 0, 0}},  // rounded, not cut
        {"0.5 -0.5", {32768, 0, 0, 0}, {32768, 0, 0, 0}, {32768, -32768, 0, 0}},
        {"", {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"x", {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (Case const& c : cases) {
        Box const box = str::toBox(c.text);
        math::Vec3D const vec3 = str::toVec3D(c.text);
        math::Vec2D const vec2 = str::toVec2D(c.text);
        EXPECT_EQ((Raw4{box.left.Raw(), box.top.Raw(), box.right.Raw(), box.bottom.Raw()}), c.box)
            << c.text;
        EXPECT_EQ((Raw4{vec3.x.Raw(), vec3.y.Raw(), vec3.z.Raw(), 0}), c.vec3) << c.text;
        EXPECT_EQ((Raw4{vec2.x.Raw(), vec2.y.Raw(), 0, 0}), c.vec2) << c.text;
    }
}

}  // namespace
