// The random generator's exact sequence and its weighted pick.
#include "math/Random32.h"

#include <gtest/gtest.h>

namespace {

using math::Fixed;
using math::Random32;

TEST(Random32, SeedsAndSequence) {
    struct Case {
        unsigned seed;
        uint32_t state[5];
        uint32_t output[5];
    };
    Case const cases[] = {
        {0,
         {362437u, 3558687110u, 2571947539u, 1997571068u, 3002008721u},
         {2370137117u, 724013806u, 366766227u, 747685830u, 4016559402u}},
        {12345,
         {853019242u, 3119988903u, 3119761536u, 300652101u, 3868417542u},
         {1719672312u, 2343298954u, 2803527939u, 2189248902u, 1321753708u}},
        {0xFFFFFFFFu,
         {293368u, 3083127645u, 4065139262u, 207008107u, 4192143732u},
         {1946008323u, 1511838060u, 2709306286u, 3377239561u, 2876827065u}},
    };
    for (auto const& c : cases) {
        Random32 random;
        random.GenerateSeeds(&c.seed);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(random.m_auiState[i], c.state[i]) << c.seed << " word " << i;
        }
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(random.Generate(), c.output[i]) << c.seed << " output " << i;
        }
    }
}

TEST(Random32, NullSeedTakesTheTime) {
    Random32 a;
    Random32 b;
    a.GenerateSeeds(nullptr);
    b.GenerateSeeds(nullptr);
    // Two seedings within the same second or the next; either way a valid chain of words.
    EXPECT_EQ(a.m_auiState[1], a.m_auiState[0] * 69069u + 362437u);
    EXPECT_EQ(a.m_auiState[4], a.m_auiState[3] * 69069u + 362437u);
    EXPECT_NE(b.m_auiState[0], 0u);
}

TEST(Random32, RouletteSequence) {
    unsigned const seed = 12345;
    Random32 random;
    random.GenerateSeeds(&seed);
    Fixed const weights[] = {1, 2, 1};
    int const picks[] = {2, 0, 0, 1, 1, 2, 2, 2, 0, 1, 1, 1, 1, 0, 2, 2, 1, 1, 2, 1};
    for (int const expected : picks) {
        EXPECT_EQ(random.RouletteS32(weights, 3), expected);
    }
}

TEST(Random32, RouletteFollowsTheWeights) {
    unsigned const seed = 7;
    Random32 random;
    random.GenerateSeeds(&seed);
    Fixed const weights[] = {1, 0, 3};
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 4000; ++i) {
        int const pick = random.RouletteS32(weights, 3);
        ASSERT_GE(pick, 0);
        ++counts[pick];
    }
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(counts[0], 1000, 120);
    EXPECT_NEAR(counts[2], 3000, 120);
}

// A draw of exactly 0 is taken by the first weight tested, from the end, even a zero one.
TEST(Random32, RouletteEdgeCases) {
    Fixed const weights[] = {1, 0, 0};
    Random32 zero;  // all-zero state: every output is 0, so every draw is 0
    EXPECT_EQ(zero.RouletteS32(weights, 3), 2);

    unsigned const seed = 99;
    Random32 random;
    random.GenerateSeeds(&seed);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(random.RouletteS32(weights, 3), 0);
    }

    // No weights: -1, and the generator still steps.
    Random32 a;
    Random32 b;
    a.GenerateSeeds(&seed);
    b.GenerateSeeds(&seed);
    EXPECT_EQ(a.RouletteS32(weights, 0), -1);
    b.Generate();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a.m_auiState[i], b.m_auiState[i]);
    }
}

}  // namespace
