// String and integer hashing.
#include "core/Hash.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Each expected value follows hash = hash * 65599 + byte, starting from the seed, so an empty text
// returns the seed unchanged; "ab" from seed 0 gives 97, then 97 * 65599 + 98.
TEST(HashTest, StringHashMultipliesBy65599AndAddsUnsignedBytes) {
    struct Case {
        char const* text;
        unsigned seed;
        unsigned expected;
    };
    Case const cases[] = {
        {"", 0, 0},
        {"", 1234, 1234},
        {"a", 0, 97},
        {"ab", 0, 97u * 65599u + 98u},
        {"a", 7, 7u * 65599u + 97u},
        {"\xC8", 0, 200},              // a byte above 127 adds its unsigned value
        {"abcdefgh", 0, 0x6F740104u},  // wraps modulo 2^32
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Wug::StringToHash(c.text, c.seed), c.expected) << c.text;
    }
}

TEST(HashTest, IntHashEqualsTheHashOfTheDecimalText) {
    int const values[] = {0, 7, 1234, -5, 1000000, INT_MAX, INT_MIN};
    for (int const value : values) {
        // Two seeds are tried, so the seed must feed the integer hash exactly as it feeds the text
        // hash.
        for (unsigned const seed : {0u, 5381u}) {
            EXPECT_EQ(Wug::IntToHash(value, seed),
                      Wug::StringToHash(std::to_string(value).c_str(), seed))
                << value;
        }
    }
    // The text of 0 is "0", byte 48, and -5 hashes '-' (45) and then '5' (53).
    EXPECT_EQ(Wug::IntToHash(0, 0), 48u);
    EXPECT_EQ(Wug::IntToHash(-5, 0), 45u * 65599u + 53u);
}

}  // namespace
