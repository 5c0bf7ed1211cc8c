// Walk masks: blocked pixels of each mask layout, edges, and the box sweep's time, normal, push
// and far-end answers, as tables over small masks written as .oot files.
#include "SpriteFixture.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "gfx/Walk.h"

#include <set>
#include <utility>

namespace {

using math::Fixed;
using math::Vec2D;
using spritetest::SpriteTest;
using textest::Bytes;

// The masks are 16 x 16, so a 1-bit row is 2 bytes.
constexpr unsigned kSize = 16;

// A 16 x 16 1-bit mask: every pixel free except the blocked ones given as (x, y).
Bytes MaskOot(std::set<std::pair<unsigned, unsigned>> const& blocked) {
    // A set bit means free. Blocking (x, y) clears bit x % 8 of byte x / 8 in row y; for example
    // (10, 5) clears bit 2 of byte 5 x 2 + 1 = 11.
    unsigned const rowBytes = kSize / 8;
    Bytes rows(rowBytes * kSize, 0xFF);
    for (auto const& pixel : blocked) {
        rows[pixel.second * rowBytes + pixel.first / 8] &=
            static_cast<unsigned char>(~(1u << (pixel.first % 8)));
    }
    return textest::MakeOot({kSize, kSize, kSize, gfx::oot::kMask, gfx::oot::kHeaderBytes}, rows);
}

// Returns every pixel of column x from top to bottom inclusive, so Column(5, 0, 15) blocks all 16
// rows of x = 5.
std::set<std::pair<unsigned, unsigned>> Column(unsigned const x, unsigned const top,
                                               unsigned const bottom) {
    std::set<std::pair<unsigned, unsigned>> out;
    for (unsigned y = top; y <= bottom; ++y) {
        out.insert({x, y});
    }
    return out;
}

// The caller deletes the Walk that MakeWalk returns. Each call writes the mask under the name
// before Walk loads it, so a repeated name gets the new mask.
class WalkTest : public SpriteTest {
protected:
    Walk* MakeWalk(Bytes const& oot, char const* const name = "masks/wall_coll.oot") {
        WriteTitle(name, oot);
        return new Walk(name);
    }
};

TEST_F(WalkTest, PixelLayoutsAndEdges) {
    // Byte 0 of a 1-bit mask is 0xFE: only (0, 0) is blocked in the first eight pixels.
    Bytes rows(2 * kSize, 0xFF);
    // Clearing bit 0 of byte 0 blocks only (0, 0) among the first eight pixels.
    rows[0] = 0xFE;
    // Byte 11 is row 5, pixels 8 to 15, and bit 2 there is x = 10.
    rows[2 * 5 + 1] = 0xFF & ~(1u << 2);  // (10, 5)
    Walk* const walk = MakeWalk(textest::MakeOot({kSize, kSize, kSize, gfx::oot::kMask, 64}, rows));
    EXPECT_EQ(gfx::Texture::s_lPreloaded, nullptr) << "a mask never waits for upload";
    EXPECT_TRUE(walk->IsCollision(0, 0));
    for (unsigned x = 1; x < 8; ++x) {
        EXPECT_FALSE(walk->IsCollision(x, 0)) << x;
    }
    EXPECT_TRUE(walk->IsCollision(10, 5));

    struct Case {
        unsigned x, y;
        bool edge;
    } const kEdges[] = {
        {0, 7, true},   {15, 7, true}, {7, 0, true},  {7, 15, true},  // the border
        {7, 7, false},                                                // free all round
        {9, 5, true},   {11, 5, true}, {10, 4, true}, {10, 6, true},  // beside (10, 5)
        {10, 5, false},  // the pixel itself is not tested, only its four neighbours
    };
    // Border pixels count as edges. Otherwise a pixel is an edge only when one of its four
    // neighbours is blocked, so (10, 5) itself is not an edge.
    for (Case const& c : kEdges) {
        EXPECT_EQ(walk->IsEdge(c.x, c.y), c.edge) << c.x << "," << c.y;
    }
    delete walk;
}

TEST_F(WalkTest, EightAndThirtyTwoBitMasksBlockOnZeroPixels) {
    // In 8-bit masks a zero byte blocks a pixel. Byte 3 x 8 + 2 is (2, 3), so the swapped (3, 2)
    // stays free.
    Bytes bytes8(8 * 8, 1);
    bytes8[3 * 8 + 2] = 0;
    Walk* const walk8 =
        MakeWalk(textest::MakeOot({8, 8, 8, gfx::oot::kAlpha8, 64}, bytes8), "masks/a8_coll.oot");
    EXPECT_TRUE(walk8->IsCollision(2, 3));
    EXPECT_FALSE(walk8->IsCollision(3, 2));
    delete walk8;

    // Every 32-bit pixel is zero, and so blocked, except (1, 1), whose one nonzero byte frees it.
    Bytes bytes32(4 * 4 * 4, 0);
    bytes32[(1 * 4 + 1) * 4 + 2] = 9;  // only pixel (1, 1) holds a value (its blue byte)
    Walk* const walk32 = MakeWalk(textest::MakeOot({4, 4, 4, gfx::oot::kRGBA8888, 64}, bytes32),
                                  "masks/rgba_coll.oot");
    EXPECT_FALSE(walk32->IsCollision(1, 1));
    EXPECT_TRUE(walk32->IsCollision(0, 1));
    delete walk32;
}

TEST_F(WalkTest, MaskWithoutPixelsOrFileIsSafe) {
    // A texture of the same name already uploaded has freed its pixels: the mask shares it and
    // every pixel counts as blocked instead of reading freed memory.
    WriteTitle("masks/shared_coll.oot", textest::ValidOot(8, 8, 8, 8, gfx::oot::kRGBA8888));
    gfx::Texture* const shown =
        gfx::TextureManager::CreateTexture("masks/shared_coll.png", true, false, false);
    ASSERT_FALSE(shown->HasPixels());
    Walk* const shared = new Walk("masks/shared_coll.oot");
    EXPECT_TRUE(shared->IsCollision(3, 3));
    delete shared;
    gfx::TextureManager::ReleaseTexture(shown);

    // A mask whose file is missing blocks every pixel. Move returns false for it and sets t to 1,
    // the whole move.
    Walk* const missing = new Walk("masks/none_coll.oot");
    EXPECT_TRUE(missing->IsCollision(0, 0));
    Fixed t = 5;
    Vec2D normal, push, farEnd;
    EXPECT_FALSE(missing->Move(Box{0, 0, 2, 2}, Vec2D(3, 3), t, normal, push, farEnd));
    EXPECT_EQ(t, Fixed(1));
    delete missing;
}

// hit, t, normal, push and farEnd are the expected Move answers. t is the fraction of delta
// travelled before contact.
struct MoveCase {
    char const* what;
    std::set<std::pair<unsigned, unsigned>> blocked;
    Box box;
    Vec2D delta;
    bool hit;
    Fixed t;
    Vec2D normal, push, farEnd;
};

TEST_F(WalkTest, MoveAnswersTheSweepQuestions) {
    Vec2D const none = Vec2D::ZERO;
    Vec2D const back(-1, 0);
    // Box{2, 4, 5, 8} moving 3 right against column 6 must advance its right edge 1 pixel, so t is
    // 1/3. Against column 5 it is already at the boundary, so t is 0. A right edge at 5.5 moving 2
    // reaches 6 after 0.5, so t is 0.25.
    MoveCase const kCases[] = {
        {"right edge on a boundary: the column at that boundary comes first", Column(5, 0, 15),
         Box{2, 4, 5, 8}, Vec2D(3, 0), true, 0, back, none, none},
        {"one pixel further: a third of the move", Column(6, 0, 15), Box{2, 4, 5, 8}, Vec2D(3, 0),
         true, Fixed(1) / 3, back, none, none},
        {"a fractional edge reaches the next boundary first", Column(6, 0, 15),
         Box{2, 4, Fixed(5.5), 8}, Vec2D(2, 0), true, Fixed(0.5) / 2, back, none, none},
        {"moving down does not test the column beyond an exact right edge", Column(5, 0, 15),
         Box{2, 2, 5, 5}, Vec2D(0, 3), false, 1, none, none, none},
        {"a wall at the top row only: push down",
         {{6, 4}},
         Box{2, 4, 5, 8},
         Vec2D(3, 0),
         true,
         Fixed(1) / 3,
         back,
         Vec2D(0, 1),
         none},
        {"a wall at the bottom row only: the far end",
         {{6, 7}},
         Box{2, 4, 5, 8},
         Vec2D(3, 0),
         true,
         Fixed(1) / 3,
         back,
         none,
         Vec2D(0, -1)},
        {"a wall across the whole height: neither", Column(6, 4, 7), Box{2, 4, 5, 8}, Vec2D(3, 0),
         true, Fixed(1) / 3, back, none, none},
        {"moving left", Column(3, 0, 15), Box{6, 6, 9, 9}, Vec2D(-4, 0), true, Fixed(1) / 2,
         Vec2D(1, 0), none, none},
        {"moving down onto a row, first column only: push right",
         {{2, 9}},
         Box{2, 2, 5, 5},
         Vec2D(0, 8),
         true,
         Fixed(4) / 8,
         Vec2D(0, -1),
         Vec2D(1, 0),
         none},
        {"moving up onto a row, last column only: the far end",
         {{4, 1}},
         Box{2, 4, 5, 6},
         Vec2D(0, -4),
         true,
         Fixed(2) / 4,
         Vec2D(0, 1),
         none,
         Vec2D(-1, 0)},
        {"a tie between the axes goes to x",
         {{5, 3}, {3, 5}},
         Box{2, 2, 5, 5},
         Vec2D(2, 2),
         true,
         0,
         back,
         none,
         none},
        {"leaving the mask freely",
         {{0, 0}},
         Box{10, 10, 12, 12},
         Vec2D(9, 7),
         false,
         1,
         none,
         none,
         none},
        {"a component in the dead zone counts as no movement",
         {{4, 5}},
         Box{2, 2, 4, 4},
         Vec2D(Fixed::FromRaw(327), 3),
         false,
         1,
         none,
         none,
         none},
        {"the same move with a real x component reaches that column",
         {{4, 5}},
         Box{2, 2, 4, 4},
         Vec2D(Fixed::FromRaw(0x2000), 3),
         true,
         Fixed(1) / 3,
         Vec2D(0, -1),
         none,
         Vec2D(-1, 0)},
    };
    for (MoveCase const& c : kCases) {
        Walk* const walk = MakeWalk(MaskOot(c.blocked));
        // Each output starts at a value no case expects, so every check shows that Move wrote it,
        // including the zero farEnd and t = 1 of a miss.
        Fixed t = 9;
        Vec2D normal = none, push = none, farEnd(7, 7);
        EXPECT_EQ(walk->Move(c.box, c.delta, t, normal, push, farEnd), c.hit) << c.what;
        // Raw values are compared so that results such as 1/3 must match to the last fixed-point
        // step.
        EXPECT_EQ(t.Raw(), c.t.Raw()) << c.what;
        EXPECT_EQ(normal, c.normal) << c.what;
        EXPECT_EQ(push, c.push) << c.what;
        EXPECT_EQ(farEnd, c.farEnd) << c.what;
        delete walk;
    }
}

// When both components are in the dead zone, Move returns false and writes only farEnd, as zero.
// t, normal and push keep their earlier values, unlike the misses above, where t becomes 1.
TEST_F(WalkTest, DeadZoneMoveWritesOnlyTheFarEnd) {
    Walk* const walk = MakeWalk(MaskOot({}));
    Fixed t = 7;
    Vec2D normal(3, 3), push(3, 3), farEnd(3, 3);
    Fixed const tiny = Fixed::FromRaw(327);  // 0.005
    EXPECT_FALSE(walk->Move(Box{1, 1, 2, 2}, Vec2D(tiny, tiny), t, normal, push, farEnd));
    EXPECT_EQ(t, Fixed(7));
    EXPECT_EQ(normal, Vec2D(3, 3));
    EXPECT_EQ(push, Vec2D(3, 3));
    EXPECT_EQ(farEnd, Vec2D::ZERO);
    delete walk;
}

}  // namespace
