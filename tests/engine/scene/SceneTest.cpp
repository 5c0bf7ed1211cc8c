// The 2D scene file read into nodes and written back, the nodes' names and masks, and the
// triggers bound to named nodes.
#include "SceneFixture.h"

#include "../gfx/OotFile.h"
#include "gfx/Font.h"
#include "gfx/TextureManager.h"
#include "services/EngineServices.h"
#include "support/DebugCaptureGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace scenetest {
namespace {

using support::Bytes;

// Each test builds its own scratch title, bare platform and debug capture. TearDown checks that
// every scene the test made has released its textures and fonts.
class SceneTest : public ::testing::Test {
protected:
    // TearDown runs after the test body, so every Scene local is already destroyed. A texture
    // registry or font list still set means some scene kept its resources. Material lists are
    // stopped afterwards so the next test starts without them.
    void TearDown() override {
        EXPECT_EQ(gfx::TextureManager::s_pTextures, nullptr) << "a scene left textures";
        EXPECT_EQ(gfx::FontManager::s_pList, nullptr) << "a scene left fonts";
        grelm::StopService(grelm::kMaterialLists);
    }

    // ASSERT_TRUE in a void helper returns only from this helper, so a failed write is reported
    // but the test body goes on.
    void Write(std::string const& name, std::string const& text) const {
        ASSERT_TRUE(m_title.WriteTitle(name, Bytes(text.begin(), text.end()))) << name;
    }
    std::string Read(std::string const& name) const { return support::ReadText(m_title.Title(name)); }

    // Reads the file into a new scene, saves it under name and gives the bytes written.
    std::string ReadAndSave(std::string const& from, std::string const& to) const {
        // The scene lives only for this call and is destroyed before the bytes are returned. A
        // refused save is an EXPECT failure, and whatever file is at the target is still read.
        Scene scene;
        scene.Initialize(from.c_str());
        scene.Rename(to.c_str());
        EXPECT_TRUE(scene.Save()) << to;
        return Read(to);
    }

    // Members are built in declaration order and destroyed in reverse, so the capture guard exists
    // before the platform and title and outlives both.
    support::DebugCaptureGuard const m_capture;
    support::BarePlatform m_platform;
    support::ScratchTitle const m_title{"scene2d"};
};

// Every kind, every switch away from its default, numbers that five significant digits would
// round, and elements that make no node.
constexpr char kFullScene[] =
    "<Scene version=\"1.01\">"
    "<camera left=\"-12\" top=\"3\" right=\"400\" bottom=\"260\" target_name=\"ignored\"/>"
    "<Billboard name=\"pics/sky.oot\" x=\"160\" y=\"120.5\" scaleX=\"1\" scaleY=\"1\""
    " target_name=\"Sky\" parallax=\"0.25\" originx=\"-3.5\" originy=\"7\"/>"
    "<BILLBOARD name=\"pics\\hill.oot\" x=\"12345.67891\" y=\"-0.00002\" scaleX=\"0.33333\""
    " scaleY=\"2\" ztest=\"1\" zwrite=\"1\" atest=\"0\" ablend=\"0\" hflip=\"1\""
    " collTexture=\"0\" red=\"0.5\" green=\"0.1\" blue=\"1\" z=\"9\" trigger_radius=\"4\"/>"
    "<box x=\"-10\" y=\"20\" width=\"30.5\" height=\"40\" playerCollide=\"1\""
    " inescapableBoundary=\"1\" cameraBoundary=\"1\" red=\"0.5\" target_name=\"pen\"/>"
    "<box x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>"
    "<text caption=\"MEADOW_TITLE\" size=\"20\" left=\"10\" top=\"5\" right=\"310\""
    " bottom=\"40\" shadow=\"1\" align=\"2\" align=\"4\" target_name=\"title\"/>"
    "<sprite target_name=\"lost\" intName=\"speed\" intValue=\"3\"/>"
    "<tree target_name=\"skipped\"/>"
    "</Scene>";

TEST_F(SceneTest, AWrittenSceneReadsBackToTheSameNodesAndTheSameBytes) {
    Write("full.xml", kFullScene);
    Scene scene;
    EXPECT_TRUE(scene.Initialize("full.xml"));
    // Only the two pictures, two boxes and the text make nodes. The camera, the sprite without
    // entity or path, and the unknown tree element make none.
    ASSERT_EQ(scene.GetCount(), 5u);
    // The first save comes from the source and the second from that save. Equal bytes mean one
    // round of writing reaches a form that writing keeps unchanged.
    std::string const first = ReadAndSave("full.xml", "once.xml");
    std::string const second = ReadAndSave("once.xml", "twice.xml");
    EXPECT_EQ(first, second);

    // Describe here includes texture names, so the pictures' names must also read back as they
    // were.
    Scene again;
    again.Initialize("once.xml");
    EXPECT_EQ(Describe(again), Describe(scene)) << first;

    // Depth test and write switched on survive; numbers keep their exact values.
    EXPECT_NE(first.find(" ztest=\"1\" zwrite=\"1\""), std::string::npos) << first;
    // A node that set no depth switches, such as the sky picture, is written with both off.
    EXPECT_NE(first.find(" ztest=\"0\" zwrite=\"0\""), std::string::npos) << first;
    // The backslash in hill's name is written as '/'. Its coordinates come back exactly, not
    // rounded to five significant digits.
    EXPECT_NE(first.find("name=\"pics/hill.oot\" x=\"12345.67891\" y=\"-0.00002\""),
              std::string::npos)
        << first;
    // The camera's target_name is dropped, and each line ends in CRLF.
    EXPECT_NE(first.find("<camera left=\"-12\" top=\"3\" right=\"400\" bottom=\"260\"/>\r\n"),
              std::string::npos);
    // Neither the skipped tree nor the lost sprite leaves any trace in the written file.
    EXPECT_EQ(first.find("skipped"), std::string::npos);
    EXPECT_EQ(first.find("lost"), std::string::npos);
}

TEST_F(SceneTest, ReadingFollowsTheDefaultsOfEachKind) {
    Write("kinds.xml", kFullScene);
    Scene scene;
    scene.Initialize("kinds.xml");
    ASSERT_EQ(scene.GetCount(), 5u);
    // Nodes are indexed in element order, and elements that make no node take no index.
    auto const* const sky = static_cast<gfx::TexturedQuad*>(scene.GetNode(0)->m_pObject);
    auto const* const hill = static_cast<gfx::TexturedQuad*>(scene.GetNode(1)->m_pObject);
    auto const* const pen = static_cast<gfx::ColorQuad*>(scene.GetNode(2)->m_pObject);
    auto const* const plain = static_cast<gfx::ColorQuad*>(scene.GetNode(3)->m_pObject);
    auto const* const title = static_cast<gfx::TextBox*>(scene.GetNode(4)->m_pObject);

    // The sky element sets none of these, so centring, alpha test, blend, no depth test or write,
    // and a collision texture are all defaults of a picture.
    EXPECT_TRUE(sky->m_bCentered);
    EXPECT_EQ(sky->m_fParallax, math::Fixed(0.25));
    EXPECT_TRUE(sky->m_pMaterial->m_bAlphaTest && sky->m_pMaterial->m_bBlend);
    EXPECT_FALSE(sky->m_pMaterial->m_bDepthTest || sky->m_pMaterial->m_bDepthWrite);
    EXPECT_TRUE(scene.GetNode(0)->m_bCollTexture);
    // Hill's red of 0.5 is kept as its tint's red.
    EXPECT_EQ(hill->m_color.r, math::Fixed(0.5)) << "a tint halves the red";
    EXPECT_FALSE(scene.GetNode(1)->m_bCollTexture);
    EXPECT_EQ(hill->m_vPosition.z, 0) << "z is ignored";

    // A box ignores the tint: a camera boundary is blue, any other box green, both half clear.
    EXPECT_EQ(pen->m_color.r, 0);
    EXPECT_EQ(pen->m_color.b, 1);
    // Both boxes share the half-clear alpha; only the pen's is checked here.
    EXPECT_EQ(pen->m_color.a, math::Fixed(0.5));
    EXPECT_EQ(plain->m_color.g, 1);
    EXPECT_EQ(plain->m_color.b, 0);
    // Boxes, like pictures, draw without depth test or depth write.
    EXPECT_FALSE(pen->m_pMaterial->m_bDepthTest || pen->m_pMaterial->m_bDepthWrite);

    // The element gives align twice: the first becomes the horizontal alignment, the second the
    // vertical.
    EXPECT_EQ(title->m_iHorizontalAlignment, 2);
    EXPECT_EQ(title->m_iVerticalAlignment, 4);
    EXPECT_EQ(title->m_box.right, 310);

    // The camera keeps its whole-pixel values, so it compares equal to plain integers.
    EXPECT_EQ(scene.m_fCameraLeft, -12);
    EXPECT_EQ(scene.m_fCameraBottom, 260);
}

TEST_F(SceneTest, FilesThatAreNotScenesGiveNoNodes) {
    struct Case {
        char const* text;
        unsigned nodes;
    };
    // In the fourth case only the box makes a node: a bare sprite and a sprite of an unregistered
    // entity make none. In the fifth, a Billboard with no attributes is still a node.
    Case const cases[] = {
        {"<scene><box/></scene>", 0},                       // the top is compared with case
        {"<Scene/>", 0},                                    //
        {"<other/><Scene><box/></Scene>", 0},               // only the first element counts
        {"<Scene><box/><sprite/><sprite entity=\"Nobody\" path=\"x.xml\"/></Scene>", 1},
        {"<Scene><Billboard/><camera/></Scene>", 1},        // all defaults
        {"", 0},
    };
    // The same file name is rewritten each round, and each case reads into a fresh scene.
    for (Case const& c : cases) {
        Write("case.xml", c.text);
        Scene scene;
        // Initialize reports success even when the file holds no scene or no nodes.
        EXPECT_TRUE(scene.Initialize("case.xml"));
        EXPECT_EQ(scene.GetCount(), c.nodes) << c.text;
    }
    // A file that does not exist also reads as an empty scene, with success.
    Scene missing;
    EXPECT_TRUE(missing.Initialize("missing.xml"));
    EXPECT_EQ(missing.GetCount(), 0u);
}

// A scene never read has the default camera, both corners at 100,80.
TEST_F(SceneTest, AnEmptySceneWritesThreeLines) {
    Scene scene;
    scene.Rename("empty.xml");
    ASSERT_TRUE(scene.Save());
    EXPECT_EQ(Read("empty.xml"),
              "<Scene version=\"1.01\">\r\n"
              "<camera left=\"100\" top=\"80\" right=\"100\" bottom=\"80\"/>\r\n"
              "</Scene>\r\n");
}

TEST_F(SceneTest, SaveRefusesTextsItCannotWriteAndReportsFiles) {
    Write("one.xml", "<Scene><box target_name=\"gate\"/></Scene>");
    Scene scene;
    scene.Initialize("one.xml");
    std::string const before = Read("one.xml");

    // A double quote in a name cannot be written, so Save refuses and leaves the file untouched.
    scene.SetTargetName(0, "say \"hi\"");
    EXPECT_FALSE(scene.Save());
    EXPECT_EQ(Read("one.xml"), before) << "a refused save leaves the file as it was";

    // A line far beyond a thousand characters is written whole.
    std::string const longName(3000, 'n');
    // Without Rename the scene saves back to the file it was read from, so one.xml is overwritten
    // here.
    scene.SetTargetName(0, longName.c_str());
    ASSERT_TRUE(scene.Save());
    Scene back;
    back.Initialize("one.xml");
    ASSERT_EQ(back.GetCount(), 1u);
    EXPECT_EQ(std::string(back.GetNode(0)->m_sTargetName), longName);

    // Writing folder/file makes "folder" a directory, so saving under that name cannot open a
    // file.
    Write("folder/file", "x");
    scene.Rename("folder");
    EXPECT_FALSE(scene.Save()) << "a file that cannot be opened";
}

TEST_F(SceneTest, NamesAreFoundIgnoringCaseAndTheFirstWins) {
    Write("names.xml",
          "<Scene><box/><box target_name=\"Mill\"/><box target_name=\"mill\"/></Scene>");
    Scene scene;
    scene.Initialize("names.xml");
    // "Mill" and "mill" both match "MILL" ignoring case; the earlier node, index 1, wins.
    EXPECT_EQ(scene.GetByTargetName("MILL"), 1);
    EXPECT_EQ(scene.GetByTargetName("pond"), -1);
    // An empty name clears the node's name to null, so the lookup falls through to node 2.
    scene.SetTargetName(1, "");
    EXPECT_EQ(scene.GetNode(1)->m_sTargetName, nullptr);
    EXPECT_EQ(scene.GetByTargetName("mill"), 2);
    scene.SetTargetName(0, "pond");
    EXPECT_EQ(scene.GetByTargetName("Pond"), 0);
}

TEST_F(SceneTest, PicturesWithACollisionPictureGetAWalkMask) {
    Bytes const mask = textest::ValidOot(8, 8, 8, 8, gfx::oot::kAlpha8, 1);
    ASSERT_TRUE(m_title.WriteTitle("pics/rock_coll.oot", mask));
    Write("masks.xml",
          "<Scene>"
          "<Billboard name=\"pics/rock.OOT\" scaleX=\"1\" scaleY=\"1\"/>"
          "<Billboard name=\"pics/rock.oot\" collTexture=\"0\"/>"
          "<Billboard name=\"pics/stone.png\"/>"
          "<Billboard name=\"pics/pond.oot\"/>"
          "<box/>"
          "</Scene>");
    Scene scene;
    scene.Initialize("masks.xml");
    ASSERT_EQ(scene.GetCount(), 5u);
    // The collision picture is found for "rock.OOT" as well as "rock.oot", so the extension is
    // matched ignoring case.
    EXPECT_NE(scene.GetNode(0)->m_pWalk, nullptr) << "\".oot\" is found ignoring case";
    EXPECT_NE(scene.GetNode(1)->m_pWalk, nullptr) << "a mask not used for movement is kept";
    EXPECT_FALSE(scene.GetNode(1)->m_bCollTexture);
    EXPECT_EQ(scene.GetNode(2)->m_pWalk, nullptr) << "no \".oot\" in the name";
    EXPECT_EQ(scene.GetNode(3)->m_pWalk, nullptr) << "no collision picture";
    EXPECT_EQ(scene.GetNode(4)->m_pWalk, nullptr);
    // RemoveCollision drops node 0's mask only. Node 1 keeps its mask, and the saved file still
    // names rock_coll.oot through it.
    scene.RemoveCollision(0);
    EXPECT_EQ(scene.GetNode(0)->m_pWalk, nullptr);

    scene.Rename("masks2.xml");
    ASSERT_TRUE(scene.Save());
    EXPECT_NE(Read("masks2.xml").find("collision=\"pics/rock_coll.oot\""), std::string::npos)
        << Read("masks2.xml");
}

TEST_F(SceneTest, EveryNodeHasALeafOfItsDrawBoxInTheTree) {
    Write("tree.xml",
          "<Scene>"
          "<box x=\"10\" y=\"20\" width=\"5\" height=\"4\"/>"
          "<box x=\"200\" y=\"100\" width=\"10\" height=\"10\"/>"
          "<text left=\"50\" top=\"60\" right=\"70\" bottom=\"80\"/>"
          "</Scene>");
    Scene scene;
    scene.Initialize("tree.xml");
    ASSERT_EQ(scene.GetCount(), 3u);
    // A width of 5 puts 2 pixels left of the centre and 3 right of it.
    Box const box = scene.GetNode(0)->GetObjectBox();
    // For the box at 10,20 sized 5 by 4: left 10-2=8 and right 8+5=13; top 20-2=18 and bottom
    // 18+4=22.
    EXPECT_EQ(box.left, 8);
    EXPECT_EQ(box.right, 13);
    EXPECT_EQ(box.top, 18);
    EXPECT_EQ(box.bottom, 22);
    // Each node's leaf has no first child, and its second child points back at the node.
    for (unsigned i = 0; i < scene.GetCount(); ++i) {
        SceneNode* const node = scene.GetNode(i);
        ASSERT_NE(node->m_pLeaf, nullptr);
        EXPECT_EQ(node->m_pLeaf->m_apChild[0], nullptr);
        EXPECT_EQ(reinterpret_cast<SceneNode*>(node->m_pLeaf->m_apChild[1]), node);
    }
    // QueryInBound fills the tree's result list with leaves whose boxes meet the query. The box at
    // 200,100 lies outside, so nodes 0 and 2 are found.
    scene.m_tree.QueryInBound(Box{0, 0, 100, 100});
    ASSERT_EQ(scene.m_tree.m_uiCount, 2u);
    std::vector<unsigned> found;
    for (unsigned i = 0; i < scene.m_tree.m_uiCount; ++i) {
        found.push_back(reinterpret_cast<SceneNode*>(scene.m_tree[i]->m_apChild[1])->m_uiIndex);
    }
    // The result order is not fixed, so the indexes are sorted before comparing.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<unsigned>{0, 2}));
}

TEST_F(SceneTest, PickingFindsTheTopmostNodeInsideItsLeftAndTopEdges) {
    Write("pick.xml",
          "<Scene>"
          "<box x=\"20\" y=\"20\" width=\"20\" height=\"20\"/>"   // 10..30
          "<box x=\"30\" y=\"30\" width=\"20\" height=\"20\"/>"   // 20..40
          "<text left=\"100\" top=\"100\" right=\"110\" bottom=\"110\"/>"
          "</Scene>");
    Scene scene;
    scene.Initialize("pick.xml");
    struct Case {
        float x, y;
        int index;  // -1: nothing
    };
    Case const cases[] = {
        {25, 25, 1},   // both: the later one
        {15, 15, 0},   {10, 10, 0},  // the left and top edges are in
        {30, 25, 1},   {30, 15, -1},  {40, 35, -1},  // right edges are out
        {35, 40, -1},  {100, 100, 2}, {110, 105, -1}, {0, 0, -1},
    };
    // Index starts at 99 so that a miss can be seen leaving it untouched.
    for (Case const& c : cases) {
        unsigned index = 99;
        bool const hit = scene.GetObject(math::Vec2D(c.x, c.y), index, true);
        EXPECT_EQ(hit, c.index >= 0) << c.x << ", " << c.y;
        EXPECT_EQ(index, c.index >= 0 ? static_cast<unsigned>(c.index) : 99u) << c.x << ", " << c.y;
    }
    EXPECT_EQ(scene.GetZ(0), math::Fixed::FromRaw(-6554));
}

TEST_F(SceneTest, AFlippedPictureTestsTheMirroredColumn) {
    ASSERT_TRUE(m_title.WriteTitle("pics/fence.oot",
                                   textest::ValidOot(4, 1, 4, 1, gfx::oot::kAlpha8, 1)));
    Write("fence.xml",
          "<Scene><Billboard name=\"pics/fence.oot\" x=\"2\" y=\"0.5\" scaleX=\"1\""
          " scaleY=\"1\" hflip=\"1\"/></Scene>");
    Scene scene;
    scene.Initialize("fence.xml");
    // ReplaceResident swaps in four alpha bytes for the 4 by 1 picture, so each column's opacity
    // is known.
    auto* const quad = static_cast<gfx::TexturedQuad*>(scene.GetNode(0)->m_pObject);
    // Columns 0, 1 and 3 opaque, column 2 clear.
    quad->GetTexture()->ReplaceResident(new unsigned char[4]{255, 255, 0, 255}, 4, 1);
    struct Case {
        int x;
        int alpha;
    };
    // Picture column 3 - x is read; a column of 4 - x would find column 3 at x = 1.
    for (Case const c : {Case{0, 1}, Case{1, 0}, Case{2, 1}, Case{3, 1}}) {
        // Flipped, x=1 reads picture column 2, the clear one. A mirror of 4-x would put the clear
        // column at x=2 instead.
        EXPECT_EQ(scene.GetObjectAlpha(0, c.x, 0), c.alpha) << c.x;
    }
    // The picture is centred at x=2 with width 4, so it spans 0 to 4. The point at x=1.5 falls on
    // the clear column: it misses with the alpha test and hits without it.
    unsigned index = 99;
    EXPECT_FALSE(scene.GetObject(math::Vec2D(1.5, 0.5), index, true));
    EXPECT_TRUE(scene.GetObject(math::Vec2D(1.5, 0.5), index, false));
    EXPECT_TRUE(scene.GetObject(math::Vec2D(0, 1), index, true));
}

TEST_F(SceneTest, ShiftingMovesTheNodesAndTheirLeaves) {
    Write("shift.xml",
          "<Scene>"
          "<box x=\"20\" y=\"20\" width=\"4\" height=\"4\" parallax=\"0.5\"/>"
          "<text left=\"0\" top=\"0\" right=\"4\" bottom=\"4\"/>"
          "</Scene>");
    Scene scene;
    scene.Initialize("shift.xml");
    auto const leaves = [&scene](Box const& box) {
        scene.m_tree.QueryInBound(box);
        return scene.m_tree.m_uiCount;
    };
    // Only nodes with parallax 0.25 would move. The box's factor is 0.5, so its left stays at
    // 20-2=18.
    scene.ShiftParallax(math::Fixed(0.25), math::Vec2D(100, 0));
    EXPECT_EQ(scene.GetNode(0)->GetObjectBox().left, 18) << "no node has that factor";
    // Shift moves every node and its leaf by the same offset: the box to 18+100=118, the text to
    // 0+100=100.
    scene.Shift(math::Vec2D(100, 0));
    EXPECT_EQ(scene.GetNode(0)->GetObjectBox().left, 118);
    EXPECT_EQ(scene.GetNode(1)->GetObjectBox().left, 100);
    // The old region is now empty, and the moved region holds both leaves.
    EXPECT_EQ(leaves(Box{0, 0, 50, 50}), 0u);
    EXPECT_EQ(leaves(Box{100, 0, 130, 30}), 2u);
}

}  // namespace
}  // namespace scenetest
