// The random generator's exact sequence and its weighted pick.
#include "math/Random32.h"

#include <gtest/gtest.h>

namespace {

using math::Fixed;
using math::Random32;

TEST(Random32, SeedsAndSequence) {
    const struct {
        unsigned uiSeed;
        uint32_t auiState[5];
        uint32_t auiOutput[5];
    } aCases[] = {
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
    for (auto const& c : aCases) {
        Random32 random;
        random.GenerateSeeds(&c.uiSeed);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(random.m_auiState[i], c.auiState[i]) << c.uiSeed << " word " << i;
        }
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(random.Generate(), c.auiOutput[i]) << c.uiSeed << " output " << i;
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
    const unsigned uiSeed = 12345;
    Random32 random;
    random.GenerateSeeds(&uiSeed);
    const Fixed aWeights[] = {1, 2, 1};
    const int aExpected[] = {2, 0, 0, 1, 1, 2, 2, 2, 0, 1, 1, 1, 1, 0, 2, 2, 1, 1, 2, 1};
    for (const int iExpected : aExpected) {
        EXPECT_EQ(random.RouletteS32(aWeights, 3), iExpected);
    }
}

TEST(Random32, RouletteFollowsTheWeights) {
    const unsigned uiSeed = 7;
    Random32 random;
    random.GenerateSeeds(&uiSeed);
    const Fixed aWeights[] = {1, 0, 3};
    int aCounts[3] = {0, 0, 0};
    for (int i = 0; i < 4000; ++i) {
        const int iPick = random.RouletteS32(aWeights, 3);
        ASSERT_GE(iPick, 0);
        ++aCounts[iPick];
    }
    EXPECT_EQ(aCounts[1], 0);
    EXPECT_NEAR(aCounts[0], 1000, 120);
    EXPECT_NEAR(aCounts[2], 3000, 120);
}

// A draw of exactly 0 is taken by the first weight tested, from the end, even a zero one.
TEST(Random32, RouletteEdgeCases) {
    const Fixed aWeights[] = {1, 0, 0};
    Random32 zero;  // all-zero state: every output is 0, so every draw is 0
    EXPECT_EQ(zero.RouletteS32(aWeights, 3), 2);

    const unsigned uiSeed = 99;
    Random32 random;
    random.GenerateSeeds(&uiSeed);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(random.RouletteS32(aWeights, 3), 0);
    }

    // No weights: -1, and the generator still steps.
    Random32 a;
    Random32 b;
    a.GenerateSeeds(&uiSeed);
    b.GenerateSeeds(&uiSeed);
    EXPECT_EQ(a.RouletteS32(aWeights, 0), -1);
    b.Generate();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a.m_auiState[i], b.m_auiState[i]);
    }
}

}  // namespace
