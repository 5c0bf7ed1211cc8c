// The system's formatter (str::print) and scanner (str::scan).
#include "base/Str.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Formats into a buffer of exactly `size` bytes (so the sanitizer sees any overrun) and checks
// that the result counts the bytes written.
template <typename... Args>
std::string Print(unsigned const size, char const* format, Args... args) {
    std::vector<char> buffer(size, '#');
    int const written = str::print(buffer.data(), size, format, args...);
    std::string const text(buffer.data());
    EXPECT_EQ(static_cast<size_t>(written), text.size()) << format;
    return text;
}

TEST(PrintTest, IntegerConversions) {
    struct Case {
        char const* format;
        int value;
        char const* expected;
    };
    Case const cases[] = {
        {"%d", 0, "0"},
        {"%d", -42, "-42"},
        {"%d", INT_MAX, "2147483647"},
        {"%d", INT_MIN, "-2147483648"},
        {"%u", 0, "0"},
        {"%u", -1, "4294967295"},
        {"%x", 255, "FF"},
        {"%x", 0, "0"},
        {"%x", static_cast<int>(0xDEADBEEF), "DEADBEEF"},
        {"%c", 'a', "a"},
        {"%c", 0x141, "A"},  // the low byte only
        {"<%d>", 7, "<7>"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Print(64, c.format, c.value), c.expected) << c.format << " " << c.value;
    }
}

TEST(PrintTest, FloatConversionShowsFiveSignificantDigits) {
    struct Case {
        double value;
        char const* expected;
    };
    Case const cases[] = {
        {3.14159, "3.1416"},
        {0.5, "0.5"},
        {2.0, "2"},
        {1.05, "1.05"},
        {1234.5678, "1234.6"},
        {12345.6, "12345"},
        {0.1, "0.1"},
        {0.0, "0"},
        {-2.5, "-2.5"},
        {-0.25, "-0.25"},
        {0.00001, "0.00001"},
        {0.000004, "0"},
        {32767.5, "32767"},
        // A fraction that rounds to a whole unit carries into the integer part.
        {1.99999, "2"},
        {9.99999, "10"},
        {0.999996, "1"},
        // Beyond the 16.16 range: the integer part, no fraction.
        {100000.25, "100000"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Print(64, "%f", c.value), c.expected) << c.value;
    }
    EXPECT_EQ(Print(64, "%f|%d", 1.5, 7), "1.5|7");
}

TEST(PrintTest, StringsPercentAndUnknownConversions) {
    EXPECT_EQ(Print(64, "%s=%s", "key", "value"), "key=value");
    EXPECT_EQ(Print(64, "100%%"), "100%");
    EXPECT_EQ(Print(64, ""), "");
    EXPECT_EQ(Print(64, "%q"), "<UNKNOWN % type>");
    // An unknown conversion leaves the argument for the next one.
    EXPECT_EQ(Print(64, "%q%d", 5), "<UNKNOWN % type>5");
    // A '%' that ends the format writes the same text and ends the output.
    EXPECT_EQ(Print(64, "ab%"), "ab<UNKNOWN % type>");
    EXPECT_EQ(Print(64, "[%s]", static_cast<char const*>(nullptr)), "[(null)]");
}

TEST(PrintTest, OutputStopsAtTheLimitAlsoInsideAConversion) {
    struct Case {
        unsigned size;
        char const* expected;
    };
    Case const cases[] = {
        {1, ""},
        {2, "a"},
        {5, "ab-1"},
        {8, "ab-1234"},
        {12, "ab-12345|FF"},
        {13, "ab-12345|FF|"},
        {16, "ab-12345|FF|<UN"},
        {64, "ab-12345|FF|<UNKNOWN % type>"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Print(c.size, "ab%d|%x|%w", -12345, 255u), c.expected) << c.size;
    }
    char buffer[8];
    EXPECT_EQ(str::print(buffer, sizeof(buffer), "%s", "abcdefghij"), 7);
    EXPECT_STREQ(buffer, "abcdefg");
}

TEST(ScanTest, ConversionsStoreValues) {
    int first = 0;
    int second = 0;
    EXPECT_EQ(str::scan("5,6", "%d,%d", &first, &second), 2);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 6);

    int number = 0;
    EXPECT_EQ(str::scan("icon12", "icon%d", &number), 1);
    EXPECT_EQ(number, 12);

    math::Fixed x;
    math::Fixed y;
    EXPECT_EQ(str::scan("12.5 30", "%f %f\n", &x, &y), 2);
    EXPECT_EQ(x.Raw(), 12 * 65536 + 5 * 6554);
    EXPECT_EQ(y.Raw(), 30 * 65536);

    unsigned value = 0;
    unsigned hex = 0;
    unsigned lower = 0;
    EXPECT_EQ(str::scan("4000000000:FF;ff", "%u:%x;%x", &value, &hex, &lower), 3);
    EXPECT_EQ(value, 4000000000u);
    EXPECT_EQ(hex, 255u);
    EXPECT_EQ(lower, 255u);

    int letter = -1;
    EXPECT_EQ(str::scan("a", "%c", &letter), 1);
    EXPECT_EQ(letter, 97);
    EXPECT_EQ(str::scan("\xC8", "%c", &letter), 1);
    EXPECT_EQ(letter, 200);

    // %s takes the address of the pointer to the destination buffer.
    char keyBuffer[16];
    char valueBuffer[16];
    char* key = keyBuffer;
    char* text = valueBuffer;
    EXPECT_EQ(str::scan("name=Globe", "%s=%s", &key, &text), 2);
    EXPECT_STREQ(keyBuffer, "name");
    EXPECT_STREQ(valueBuffer, "Globe");
}

TEST(ScanTest, LiteralsSkipBytesUncomparedAndScanningStopsAtEitherEnd) {
    int first = -1;
    int second = -1;
    // Each literal format byte skips one text byte whatever it is.
    EXPECT_EQ(str::scan("x5", "a%d", &first), 1);
    EXPECT_EQ(first, 5);
    // A field runs to the byte that equals the following format byte, so "5;6" is one field.
    EXPECT_EQ(str::scan("5;6", "%d,%d", &first, &second), 1);
    EXPECT_EQ(first, 5);
    second = -1;
    EXPECT_EQ(str::scan("7", "%d,%d", &first, &second), 1);
    EXPECT_EQ(second, -1);
    EXPECT_EQ(str::scan("", "%d", &first), 0);
    // Suppressed values consume no pointer and are not counted.
    EXPECT_EQ(str::scan("1,2", "%*d,%d", &first), 1);
    EXPECT_EQ(first, 2);
    // An empty field stores 0; an unknown conversion reads and stores nothing.
    EXPECT_EQ(str::scan(",9", "%d,%q%d", &first, &second), 2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 9);
}

TEST(ScanTest, NumericFieldIsCutAfter64Bytes) {
    std::string const text = std::string(64, '1') + "9,5";
    int cut = -1;
    int letter = -1;
    int last = -1;
    EXPECT_EQ(str::scan(text.c_str(), "%d%c,%d", &cut, &letter, &last), 3);
    EXPECT_EQ(cut, str::toInt(std::string(64, '1').c_str()));
    EXPECT_EQ(letter, '9');  // scanning goes on with the 65th byte
    EXPECT_EQ(last, 5);
}

}  // namespace
