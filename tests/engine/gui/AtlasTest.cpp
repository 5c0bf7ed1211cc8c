// The atlas cache over atlas files in a scratch title: loading once and counting, the entry
// lookup with its first-child rule, paths that share a hash, damaged files; and the order of
// the registered view types.
#include "GuiFixture.h"

#include "core/Hash.h"
#include "gui/Atlas.h"
#include "support/ScratchTitle.h"

#include <string>

namespace guitest {
namespace {

using gui::Atlas;
using math::Fixed;

// Fractions and nesting tested below: "Button" has a fractional rectangle, "group" holds two
// entries of which only the first is reachable, "chained" sits under a chain of first children,
// and "bare" has no rectangle.
constexpr char kAtlas[] =
    "<atlas image=\"pages/one.png\">"
    "<entry name=\"Button\"><rect left=\"10.5\" top=\"2\" right=\"20\" bottom=\"12.25\"/></entry>"
    "<group name=\"group\"><entry name=\"first\"><rect left=\"1\" top=\"1\" right=\"3\" "
    "bottom=\"4\"/></entry><entry name=\"second\"><rect left=\"0\" top=\"0\" right=\"1\" "
    "bottom=\"1\"/></entry></group>"
    "<deep><a><b name=\"chained\"><rect left=\"5\" top=\"6\" right=\"7\" bottom=\"9\"/></b></a>"
    "</deep>"
    "<entry name=\"bare\"/></atlas>";

class AtlasTest : public GuiTest {
protected:
    AtlasTest() : m_title("atlas") {}

    void SetUp() override {
        GuiTest::SetUp();
        // The byte range stops before the literal's terminating NUL, so the file holds exactly the
        // XML text.
        ASSERT_TRUE(
            m_title.WriteTitle("atlas.xml", support::Bytes(kAtlas, kAtlas + sizeof(kAtlas) - 1)));
    }

    support::ScratchTitle m_title;
    // Each test gets its own Atlas rather than the service instance, so its cache starts empty.
    Atlas m_atlas;
};

TEST_F(AtlasTest, LoadsOnceAndCounts) {
    char const* const image = m_atlas.LoadAtlas("atlas.xml");
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(image, "pages/one.png");
    // A second load of a cached path returns the same image string and only raises the count.
    EXPECT_EQ(m_atlas.LoadAtlas("atlas.xml"), image);
    // The record is found by the path's hash as well as by the path itself.
    Atlas::tAtlasInfo const* const record =
        m_atlas.GetAtlasInfoStruct(Wug::StringToHash("atlas.xml", 0));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_iRefCount, 2);
    m_atlas.UnloadAtlas("atlas.xml");
    EXPECT_EQ(record->m_iRefCount, 1);
    m_atlas.UnloadAtlas("atlas.xml");
    // When the count reaches zero the record leaves the cache, so entry lookups on that path fail
    // too.
    EXPECT_EQ(m_atlas.GetAtlasInfoStruct("atlas.xml"), nullptr);
    Atlas::sAtlasImageInfo info = {};
    EXPECT_FALSE(m_atlas.GetImageInfo("atlas.xml", "Button", &info));
}

TEST_F(AtlasTest, EntriesAndTheirRectangles) {
    ASSERT_NE(m_atlas.LoadAtlas("atlas.xml"), nullptr);
    struct Case {
        char const* name;
        bool found;
        Fixed left, top, width, height;
    };
    Case const cases[] = {
        {"Button", true, 10.5, 2, 9.5, 10.25},
        {"button", false, 0, 0, 0, 0},
        // Inside a group only the chain of first children is searched.
        {"first", true, 1, 1, 2, 3},
        {"second", false, 0, 0, 0, 0},
        {"chained", true, 5, 6, 2, 3},
        // A name without a rectangle is not an entry.
        {"bare", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (Case const& c : cases) {
        // Sentinel values show that a failed lookup leaves the output untouched, checked through
        // m_fLeft.
        Atlas::sAtlasImageInfo info = {99, 99, 99, 99, 99, 99};
        EXPECT_EQ(m_atlas.GetImageInfo("atlas.xml", c.name, &info), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(info.m_fLeft, c.left) << c.name;
            EXPECT_EQ(info.m_fTop, c.top) << c.name;
            EXPECT_EQ(info.m_fWidth, c.width) << c.name;
            EXPECT_EQ(info.m_fHeight, c.height) << c.name;
            // The right edge is stored too, e.g. 10.5 + 9.5 = 20 for "Button".
            EXPECT_EQ(info.m_fRight, c.left + c.width) << c.name;
        } else {
            EXPECT_EQ(info.m_fLeft, 99) << c.name;
        }
    }
    Atlas::sAtlasImageInfo info = {};
    // A path that was never loaded finds nothing, even for a name that exists in another atlas.
    EXPECT_FALSE(m_atlas.GetImageInfo("other.xml", "Button", &info));
}

// Two paths of one hash are two atlases.
TEST_F(AtlasTest, PathsThatShareAHashAreTwoAtlases) {
    // The test depends on these two paths colliding; if the hash changes, the assertion stops it
    // here.
    ASSERT_EQ(Wug::StringToHash("atlas/qz0eA.xml", 0), Wug::StringToHash("atlas/6QgaX.xml", 0));
    std::string const other = "<atlas image=\"pages/two.png\"/>";
    ASSERT_TRUE(
        m_title.WriteTitle("atlas/qz0eA.xml", support::Bytes(kAtlas, kAtlas + sizeof(kAtlas) - 1)));
    ASSERT_TRUE(m_title.WriteTitle("atlas/6QgaX.xml", support::Bytes(other.begin(), other.end())));
    EXPECT_STREQ(m_atlas.LoadAtlas("atlas/qz0eA.xml"), "pages/one.png");
    EXPECT_STREQ(m_atlas.LoadAtlas("atlas/6QgaX.xml"), "pages/two.png");
    Atlas::sAtlasImageInfo info = {};
    EXPECT_TRUE(m_atlas.GetImageInfo("atlas/qz0eA.xml", "Button", &info));
    EXPECT_FALSE(m_atlas.GetImageInfo("atlas/6QgaX.xml", "Button", &info));
    // Unloading one colliding path leaves the other's record cached.
    m_atlas.UnloadAtlas("atlas/6QgaX.xml");
    EXPECT_NE(m_atlas.GetAtlasInfoStruct("atlas/qz0eA.xml"), nullptr);
    EXPECT_EQ(m_atlas.GetAtlasInfoStruct("atlas/6QgaX.xml"), nullptr);
}

// A missing file, one without an image and a directory cache nothing.
TEST_F(AtlasTest, DamagedFilesGiveNoTexture) {
    std::string const noImage = "<atlas><entry name=\"a\"><r left=\"0\"/></entry></atlas>";
    ASSERT_TRUE(m_title.WriteTitle("noimage.xml", support::Bytes(noImage.begin(), noImage.end())));
    ASSERT_TRUE(
        m_title.WriteTitle("folder/inside.xml", support::Bytes(noImage.begin(), noImage.end())));
    // "folder" exists only as the directory created for "folder/inside.xml".
    for (char const* const path : {"missing.xml", "noimage.xml", "folder", ""}) {
        EXPECT_EQ(m_atlas.LoadAtlas(path), nullptr) << path;
        EXPECT_EQ(m_atlas.GetAtlasInfoStruct(path), nullptr) << path;
    }
    EXPECT_EQ(m_atlas.LoadAtlas(nullptr), nullptr);
    // A file without an image attribute is reported in the debug log by its path.
    EXPECT_NE(Debug().find("gui::Atlas: noimage.xml names no image on its top element"),
              std::string::npos);
}

TEST_F(GuiTest, ViewTypesAreRegisteredInTheReadersOrder) {
    std::string types;
    for (unsigned i = 0; i < gui::View::GetNumTypes(); ++i) {
        types += std::string(gui::View::GetTypeName(i)) + " ";
    }
    // Indices follow registration order, each name followed by a space.
    EXPECT_EQ(types, "view image textbox textedit sprite ");
}

}  // namespace
}  // namespace guitest
