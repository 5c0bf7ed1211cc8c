// The pack tool and the loader together: descriptions it refuses, the trims, anchors and masks
// it writes, a pack it built loaded from an archive built by our packer and drawn, and the
// sample title's windmill animating on screen.
#include "SpriteFixture.h"
#include "gfx/State.h"
#include "gfx/Walk.h"
#include "spritepack/SpritePackTool.h"
#include "support/GlContext.h"
#include "support/SampleTitle.h"

#include <map>

namespace {

using math::Fixed;
using math::Vec2D;
using spritetest::SpriteTest;
using SM = gfx::SpriteManager;

// A picture of width x height, clear except for the opaque rectangle [left, right) x [top,
// bottom) in the given colour.
capture::Image Block(unsigned const width, unsigned const height, unsigned const left,
                     unsigned const top, unsigned const right, unsigned const bottom,
                     unsigned char const red) {
    // Builds a test picture in memory; no file is read.
    capture::Image image;
    image.width = width;
    image.height = height;
    // Every byte starts at 0, so pixels outside the rectangle are fully transparent, and left ==
    // right gives an all-clear picture.
    image.rgba.assign(width * height * 4, 0);
    for (unsigned y = top; y < bottom; ++y) {
        for (unsigned x = left; x < right; ++x) {
            // Pixels are stored row by row, four bytes each, so (x, y) starts at byte (y * width +
            // x) * 4.
            unsigned char* const p = &image.rgba[(y * width + x) * 4];
            p[0] = red;
            p[1] = 40;
            p[2] = 200;
            p[3] = 255;
        }
    }
    return image;
}

// Holds the result of one tool run: ok stays false on failure, with error holding the tool's
// message.
struct Built {
    bool ok = false;
    std::string error;
    spritepack::Pack pack;
};

// Parses then builds; && skips BuildPack once parsing fails, so error holds the first failure. The
// loader lambda serves pictures from the map and returns false for unknown names.
Built Build(std::string const& text, std::map<std::string, capture::Image> const& pictures) {
    Built built;
    spritepack::Description description;
    auto const load = [&pictures](std::string const& file, capture::Image& out) {
        auto const found = pictures.find(file);
        if (found == pictures.end()) {
            return false;
        }
        out = found->second;
        return true;
    };
    built.ok = spritepack::ParseDescription(text, description, built.error) &&
               spritepack::BuildPack(description, load, built.pack, built.error);
    return built;
}

// Finds a generated file by exact path and returns a pointer into pack, valid while the pack
// lives, or null if no file has that path.
std::vector<unsigned char> const* FileOf(spritepack::Pack const& pack, std::string const& path) {
    for (spritepack::File const& file : pack.files) {
        if (file.path == path) {
            return &file.bytes;
        }
    }
    return nullptr;
}

int Word(std::vector<unsigned char> const& bytes, std::size_t const index) {
    // Reads the index-th little-endian 16-bit word and sign-extends it through short, so the bytes
    // 0xFE, 0xFF give -2.
    return static_cast<short>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
}

TEST(SpritePackTool, RefusesWhatItCannotBuild) {
    std::map<std::string, capture::Image> const pictures = {
        {"a.png", Block(8, 8, 0, 0, 8, 8, 1)}, {"big.png", Block(40, 8, 0, 0, 40, 8, 1)}};
    struct Case {
        char const* text;
        char const* error;
    } const kCases[] = {
        {"anim a\nframe a.png\n", "must end in .anim"},
        {"pack p.anim\npage 100\n", "power of two"},
        {"pack p.anim\nanim a speed=2\n", "unknown anim setting"},
        {"pack p.anim\nframe a.png\n", "cannot read: frame"},
        {"pack p.anim\nanim a\"b\nframe a.png\n", "double quote"},
        {"pack p.anim\nanim a\n", "has no frame"},
        {"pack p.anim\npage 32\nanim a\nframe big.png\n", "larger than a page"},
        {"pack p.anim\nanim a\nframe missing.png\n", "cannot read the frame picture"},
    };
    // Each text must fail, with the expected piece of text somewhere in the tool's message.
    for (Case const& c : kCases) {
        Built const built = Build(c.text, pictures);
        EXPECT_FALSE(built.ok) << c.text;
        EXPECT_NE(built.error.find(c.error), std::string::npos) << c.text << ": " << built.error;
    }
}

TEST(SpritePackTool, TrimsFramesAndWritesRecordsInCreationOrder) {
    // one.png is opaque in [2,6) x [1,7), two.png is fully opaque, empty.png is all clear, and
    // wall.png is opaque in its first three columns.
    std::map<std::string, capture::Image> const pictures = {
        {"one.png", Block(10, 8, 2, 1, 6, 7, 10)},
        {"two.png", Block(10, 8, 0, 0, 10, 8, 20)},
        {"empty.png", Block(10, 8, 0, 0, 0, 0, 0)},
        {"wall.png", Block(10, 8, 0, 0, 3, 8, 0)},
    };
    Built const built = Build(
        "# comment\npack fx/p.anim\nsource fx/p\npivot 5 7\nanchor tip 0 0\n"
        "anim a duration=0.5 loop=0 tag=9\nframe one.png\nenter log(in);\nframe two.png\n"
        "anim b\nframe one.png\nframe empty.png\nmask one.png wall.png\n",
        pictures);
    ASSERT_TRUE(built.ok) << built.error;
    std::vector<unsigned char> const* const map = FileOf(built.pack, "fx/p._pack.map");
    std::vector<unsigned char> const* const anchors = FileOf(built.pack, "fx/p._pack.anc");
    ASSERT_NE(map, nullptr);
    ASSERT_NE(anchors, nullptr);
    // Each record is 20 bytes, ten words; anim "b" reuses one.png, so only three records are
    // written.
    ASSERT_EQ(map->size(), 3u * 20u) << "one.png is one frame";
    ASSERT_EQ(anchors->size(), 3u * 2u * 4u) << "the pivot and one anchor per frame";
    // Width, height and the four trims of each record, in the order the loader meets them.
    std::vector<int> const kGeometry[] = {
        {4, 6, 2, 4, 1, 1}, {10, 8, 0, 0, 0, 0}, {1, 1, 0, 9, 0, 7}};
    for (unsigned k = 0; k < 3; ++k) {
        std::vector<int> geometry;
        // Words 2 through 7 of each record are the width, height and four trims; the first two
        // words are skipped.
        for (unsigned word = 2; word < 8; ++word) {
            geometry.push_back(Word(*map, k * 10 + word));
        }
        EXPECT_EQ(geometry, kGeometry[k]) << "record " << k;
    }
    // Pivot (5, 7) and tip (0, 0) measured from the stored image of one.png at (2, 1).
    EXPECT_EQ(std::vector<int>(
                  {Word(*anchors, 0), Word(*anchors, 1), Word(*anchors, 2), Word(*anchors, 3)}),
              std::vector<int>({3, 6, -2, -1}));

    // The mask path joins the "source" prefix and the picture's stem with "_coll.oot".
    std::vector<unsigned char> const* const mask = FileOf(built.pack, "fx/p/one_coll.oot");
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->size(), 64u + 8u * 2u) << "stride 16 (two bytes), eight rows";
    EXPECT_EQ((*mask)[64], 0xF8) << "the wall's three columns are blocked";
    ASSERT_EQ(built.pack.pages.size(), 1u);
    EXPECT_EQ(built.pack.pages[0].path, "fx/p._pack0.png");
}

using support::DrawFrame;

using PackToolTest = SpriteTest;

TEST_F(PackToolTest, APackBuiltByOurToolsLoadsFromTheArchiveAndDraws) {
    std::map<std::string, capture::Image> const pictures = {
        {"red.png", Block(12, 12, 2, 2, 10, 10, 250)},
        {"dim.png", Block(12, 12, 4, 4, 8, 8, 90)},
    };
    Built const built = Build(
        "pack art/dot.anim\nsource art/dot\npivot 6 6\nanim blink duration=1\n"
        "frame red.png\nframe dim.png\n",
        pictures);
    ASSERT_TRUE(built.ok) << built.error;
    std::vector<arc::Entry> entries;
    for (spritepack::File const& file : built.pack.files) {
        entries.push_back({file.path, file.bytes});
    }
    for (spritepack::Page const& page : built.pack.pages) {
        capture::Image const& picture = page.picture;
        // Each page's ".png" path becomes ".oot" by replacing its last three characters, so
        // "art/dot._pack0.png" is stored as "art/dot._pack0.oot".
        std::string const oot = page.path.substr(0, page.path.size() - 3) + "oot";
        entries.push_back({oot, textest::MakeOot({picture.width, picture.height, picture.width,
                                                  gfx::oot::kRGBA8888, 64},
                                                 picture.rgba)});
    }
    // Only generated bytes go into the archive, so the load below reads nothing else.
    LoadArchive(entries);

    unsigned const handle = Manager().CreateHandle("art/dot.anim");
    ASSERT_EQ(Manager().m_lPacks.m_uiCount, 1u);
    SM::tXML const& pack = *Manager().m_lPacks[0];
    ASSERT_EQ(pack.m_lFrames.m_uiCount, 2u);
    // red.png is opaque from column 2, so its left trim is 2; dim.png's opaque block is 8 - 4 = 4
    // wide.
    EXPECT_EQ(pack.m_lFrames[0]->m_iLeftTrim, 2);
    EXPECT_EQ(pack.m_lFrames[1]->m_iWidth, 4);
    EXPECT_TRUE(pack.m_lPages[0].m_pTexture->IsInVRAM());

    // The pivot sits at (100, 60): the red square covers 96..104 and the dim one 98..102.
    Manager().SetPos(handle, 100, 60, 0);
    capture::Image const first = DrawFrame([&] { Manager().Draw(handle); });
    // x = 97 is inside the red square's 96..104 and x = 95 is outside it, so the drawn edge sits
    // exactly where the pivot puts it.
    EXPECT_EQ(first.Pixel(97, 61)[0], 250);
    EXPECT_EQ(first.Pixel(95, 61)[0], 0);
    // Half of the one-unit duration moves the two-frame anim on to dim.png: x = 97 is now clear
    // and x = 99 lies inside 98..102.
    Manager().Update(handle, Fixed(0.5));
    capture::Image const second = DrawFrame([&] { Manager().Draw(handle); });
    EXPECT_EQ(second.Pixel(97, 61)[0], 0);
    EXPECT_EQ(second.Pixel(99, 61)[0], 90);
}

TEST_F(PackToolTest, TheSampleWindmillTurnsAsItsAnimSays) {
    ASSERT_TRUE(support::UseSampleTitle()) << GT_SAMPLE_DATA_DIR "data.arc";
    gfx::Sprite* const mill = Manager().Create("sprites/windmill.anim");
    SM::tXML const& pack = *Manager().m_lPacks[0];
    ASSERT_EQ(pack.m_lParts.m_uiCount, 1u);
    // The windmill pack has one part with two anims, and "spin" is the one current after creation.
    ASSERT_EQ(mill->GetAnims(0), 2u);
    EXPECT_STREQ(mill->GetAnimName(mill->GetCurrentAnim(0), 0), "spin");
    EXPECT_EQ(mill->GetLastFrame(0), 7u);
    EXPECT_EQ(pack.m_lPages.m_uiCount, 1u);
    EXPECT_EQ(mill->GetStaticCustomBox().top, Fixed(47));

    mill->m_fX = 160;
    mill->m_fY = 180;
    auto const frameAt = [&](Fixed const dt) {
        mill->Update(dt);
        return DrawFrame([&] { mill->Draw(); });
    };
    // A zero step draws the first frame, which is the reference image for the checks below.
    capture::Image const start = frameAt(0);
    capture::Image const quarter = frameAt(Fixed(0.25));  // two frames on: the sails turned
    EXPECT_EQ(mill->GetCurrentFrame(0), 2u);
    // A tolerance of 8 per pixel with more than 20 differing pixels shows the picture really
    // changed.
    EXPECT_GT(capture::Compare(quarter, start, 8).differingPixels, 20u);
    // The rest of a whole pass: back to the start.
    capture::Image const round = frameAt(mill->GetAnimDuration(0, 0) - Fixed(0.25));
    EXPECT_EQ(mill->GetCurrentFrame(0), 0u);
    EXPECT_TRUE(capture::Compare(round, start, 0).Matches());

    // The still windmill carries the tower as its collision mask.
    mill->SetAnim("still");
    Walk const* const walk = mill->GetCurrentWalk(0);
    ASSERT_NE(walk, nullptr);
    // The test expects (24, 40) inside the tower to collide and (5, 40) beside it to be free.
    EXPECT_TRUE(walk->IsCollision(24, 40));
    EXPECT_FALSE(walk->IsCollision(5, 40));
    // The sprite from Create is deleted here by the test.
    delete mill;
}

}  // namespace
