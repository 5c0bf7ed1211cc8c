// Swept movement through a 2D scene: a box stopped by keep-out and keep-in zones and by walk
// masks (plain and mirrored), sliding along what it meets, and the cap on a move's steps.
#include "SceneFixture.h"

#include "../gfx/OotFile.h"
#include "gfx/Draw.h"
#include "gfx/Font.h"
#include "gfx/TextureManager.h"
#include "scene/SceneWalk.h"
#include "services/EngineServices.h"
#include "support/DebugCaptureGuard.h"

#include <gtest/gtest.h>

#include <ostream>

namespace scenetest {
namespace {

using math::Fixed;
using math::Vec2D;
using support::Bytes;

std::string Show(Box const& b) {
    std::ostringstream out;
    out << '(' << b.left.ToFloat() << ',' << b.top.ToFloat() << ',' << b.right.ToFloat() << ','
        << b.bottom.ToFloat() << ')';
    return out.str();
}

bool Same(Box const& a, Box const& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// An alpha mask of size x size pixels, open (255) except where blocked(x, y).
template <typename Blocked>
Bytes Mask(unsigned const size, Blocked blocked) {
    Bytes pixels(size * size, 255);
    for (unsigned y = 0; y < size; ++y) {
        for (unsigned x = 0; x < size; ++x) {
            if (blocked(x, y)) {
                pixels[y * size + x] = 0;
            }
        }
    }
    return textest::MakeOot({size, size, size, gfx::oot::kAlpha8, gfx::oot::kHeaderBytes}, pixels);
}

class SceneWalkTest : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_EQ(gfx::TextureManager::s_pTextures, nullptr) << "a scene left textures";
        grelm::StopService(grelm::kMaterialLists);
    }

    // A picture and its collision picture, both the given mask.
    void WritePicture(std::string const& name, Bytes const& mask) const {
        ASSERT_TRUE(m_title.WriteTitle("pics/" + name + ".oot", mask));
        ASSERT_TRUE(m_title.WriteTitle("pics/" + name + "_coll.oot", mask));
    }
    void Load(Scene& scene, std::string const& text) const {
        ASSERT_TRUE(m_title.WriteTitle("walk.xml", Bytes(text.begin(), text.end())));
        scene.Initialize("walk.xml");
    }
    Box ObjectBox(Scene const& scene, char const* name) const {
        int const index = scene.GetByTargetName(name);
        EXPECT_GE(index, 0) << name;
        return index < 0 ? Box{} : scene.GetNode(static_cast<unsigned>(index))->GetObjectBox();
    }

    support::DebugCaptureGuard const m_capture;
    support::BarePlatform m_platform;
    support::ScratchTitle const m_title{"scenewalk"};
};

// Zones far apart, so that each mover meets one of them at most. Box nodes are centred.
constexpr char kZones[] =
    "<Scene>"
    "<box x=\"100\" y=\"100\" width=\"20\" height=\"20\" playerCollide=\"1\" target_name=\"rock\"/>"
    "<box x=\"300\" y=\"100\" width=\"40\" height=\"40\" inescapableBoundary=\"1\""
    " target_name=\"pen\"/>"
    "<box x=\"100\" y=\"200\" width=\"20\" height=\"20\" target_name=\"plain\"/>"
    "<box x=\"300\" y=\"200\" width=\"40\" height=\"40\" playerCollide=\"1\""
    " inescapableBoundary=\"1\" target_name=\"both\"/>"
    // 16 x 16 pictures whose right half is blocked; the mirrored one is blocked on its left.
    "<Billboard name=\"pics/wall.oot\" x=\"108\" y=\"408\" scaleX=\"1\" scaleY=\"1\""
    " target_name=\"wall\"/>"
    "<Billboard name=\"pics/wall.oot\" x=\"108\" y=\"508\" scaleX=\"1\" scaleY=\"1\" hflip=\"1\""
    " target_name=\"mirror\"/>"
    "<Billboard name=\"pics/wall.oot\" x=\"108\" y=\"608\" scaleX=\"1\" scaleY=\"1\""
    " collTexture=\"0\" target_name=\"off\"/>"
    "</Scene>";

TEST_F(SceneWalkTest, ContactsStopAndSlideTheMover) {
    WritePicture("wall", Mask(16, [](unsigned x, unsigned) { return x >= 8; }));
    Scene scene;
    Load(scene, kZones);
    ASSERT_EQ(scene.GetCount(), 7u);
    ASSERT_TRUE(Same(ObjectBox(scene, "rock"), Box{90, 90, 110, 110}));
    ASSERT_TRUE(Same(ObjectBox(scene, "wall"), Box{100, 400, 116, 416}));
    ASSERT_TRUE(Same(ObjectBox(scene, "mirror"), Box{100, 500, 116, 516}));

    Vec2D const untouched(7, 7);
    Fixed const tiny = Fixed::FromRaw(600);  // inside the dead zone
    Fixed const hair = Fixed::FromRaw(131);
    struct Case {
        char const* what;
        Box mover;
        Vec2D move;
        bool blocked;
        Box after;
        Vec2D normal;
    } const cases[] = {
        {"free move", {0, 0, 10, 10}, {20, 5}, false, {20, 5, 30, 15}, untouched},
        {"dead zone: moved exactly, nothing tested", {88, 95, 90, 105}, {tiny, -tiny}, false,
         {Fixed(88) + tiny, Fixed(95) - tiny, Fixed(90) + tiny, Fixed(105) - tiny}, untouched},
        // The y component is left out of the tests: counted, it would carry the bottom edge
        // over the zone's top edge by the time of contact.
        {"a component in the dead zone is not tested", {70, Fixed(80) - hair, 80, Fixed(90) - hair},
         {20, tiny / 2}, false,
         {90, Fixed(80) - hair + tiny / 2, 100, Fixed(90) - hair + tiny / 2}, untouched},
        {"keep-out head-on stops at half the move", {70, 95, 80, 105}, {20, 0}, true,
         {80, 95, 90, 105}, {-1, 0}},
        {"keep-out short of the zone", {70, 95, 80, 105}, {8, 0}, false, {78, 95, 88, 105},
         untouched},
        {"keep-out at a slant slides the rest down", {70, 95, 80, 105}, {20, 10}, true,
         {80, 105, 90, 115}, {-1, 0}},
        {"keep-out from below, moving up", {95, 120, 105, 130}, {0, -20}, true,
         {95, 110, 105, 120}, {0, 1}},
        {"keep-out from above, moving down", {95, 70, 105, 80}, {0, 20}, true,
         {95, 80, 105, 90}, {0, -1}},
        // A zone is met only by a mover whose trailing edge has not passed the edge it meets.
        {"leaving a keep-out on the right", {110, 95, 120, 105}, {20, 0}, false,
         {130, 95, 140, 105}, untouched},
        {"leaving a keep-out on the left, from inside it", {95, 95, 105, 105}, {-20, 0}, false,
         {75, 95, 85, 105}, untouched},
        {"leaving a keep-out downwards", {95, 110, 105, 120}, {0, 20}, false,
         {95, 130, 105, 140}, untouched},
        {"keep-in: the left edge on its right edge is still inside", {320, 90, 330, 100},
         {20, 0}, true, {320, 90, 330, 100}, {-1, 0}},
        {"keep-in: a mover beyond its right edge is not held", {321, 90, 331, 100}, {20, 0},
         false, {341, 90, 351, 100}, untouched},
        {"along a keep-out's top edge", {60, 80, 70, 90}, {40, 0}, false, {100, 80, 110, 90},
         untouched},
        {"keep-in stops at its right edge", {290, 90, 300, 100}, {40, 0}, true,
         {310, 90, 320, 100}, {-1, 0}},
        {"keep-in stops at its top edge", {290, 90, 300, 100}, {0, -40}, true,
         {290, 80, 300, 90}, {0, 1}},
        {"keep-in and keep-out: keep-in only", {290, 190, 300, 200}, {40, 0}, true,
         {310, 190, 320, 200}, {-1, 0}},
        {"a zone of neither kind", {70, 195, 80, 205}, {40, 0}, false, {110, 195, 120, 205},
         untouched},
        {"a mask's blocked pixel", {90, 402, 96, 406}, {16, 0}, true, {102, 402, 108, 406},
         {-1, 0}},
        {"a mask at a slant slides down", {90, 402, 96, 406}, {16, 8}, true,
         {102, 410, 108, 414}, {-1, 0}},
        {"a mirrored mask blocks its left half", {120, 502, 126, 506}, {-16, 0}, true,
         {108, 502, 114, 506}, {1, 0}},
        {"a mirrored mask's right half is open", {90, 502, 96, 506}, {3, 0}, false,
         {93, 502, 99, 506}, untouched},
        {"a mask not used for movement", {90, 602, 96, 606}, {20, 0}, false,
         {110, 602, 116, 606}, untouched},
    };
    SceneWalk walk;
    walk.m_pTree = &scene.m_tree;
    for (Case const& c : cases) {
        Box box = c.mover;
        Vec2D normal = untouched;
        EXPECT_EQ(walk.Move(box, c.move, normal), c.blocked) << c.what;
        EXPECT_TRUE(Same(box, c.after)) << c.what << ": " << Show(box);
        EXPECT_EQ(normal, c.normal) << c.what << ": " << normal.x.ToFloat() << ','
                                    << normal.y.ToFloat();
    }
    EXPECT_EQ(support::Captured().find("SceneWalk"), std::string::npos) << support::Captured();
}

// The query grows the swept box by a unit on every side: a leaf's draw box (here a picture's at
// parallax 2, shrunk about its origin) may lie off its object box, whose mask still blocks.
TEST_F(SceneWalkTest, TheQueryReachesAUnitBeyondTheSweptBox) {
    WritePicture("wall", Mask(16, [](unsigned x, unsigned) { return x >= 8; }));
    unsigned const width = gfx::Draw::s_uiViewWidth;
    unsigned const height = gfx::Draw::s_uiViewHeight;
    // No view: the parallax origin alone is the centre of the shrinking.
    gfx::Draw::s_uiViewWidth = 0;
    gfx::Draw::s_uiViewHeight = 0;
    Scene scene;
    Load(scene,
         "<Scene><Billboard name=\"pics/wall.oot\" x=\"708\" y=\"408\" scaleX=\"1\""
         " scaleY=\"1\" parallax=\"2\" originx=\"715\" originy=\"408\"/></Scene>");
    gfx::Draw::s_uiViewWidth = width;
    gfx::Draw::s_uiViewHeight = height;
    ASSERT_EQ(scene.GetCount(), 1u);
    ASSERT_TRUE(Same(scene.GetNode(0)->GetObjectBox(), Box{700, 400, 716, 416}));
    ASSERT_TRUE(Same(scene.GetNode(0)->m_pLeaf->m_box, Box{Fixed(707.5), 404, Fixed(715.5), 412}))
        << Show(scene.GetNode(0)->m_pLeaf->m_box);

    // The swept box ends at 715.75, a quarter unit short of the leaf.
    SceneWalk walk;
    walk.m_pTree = &scene.m_tree;
    Box box{718, 406, 720, 408};
    Vec2D normal(0, 0);
    EXPECT_TRUE(walk.Move(box, Vec2D(Fixed(-2.25), 0), normal)) << Show(box);
    EXPECT_EQ(normal, Vec2D(1, 0));
    EXPECT_GT(box.left, Fixed(715.9)) << Show(box);
}

// One sweep reports the earliest contact by its place in the tree's result, and the mask's
// normal in the scene's own direction.
TEST_F(SceneWalkTest, OneSweepReportsTheEarliestContact) {
    WritePicture("wall", Mask(16, [](unsigned x, unsigned) { return x >= 8; }));
    Scene scene;
    Load(scene, kZones);
    SceneWalk walk;
    walk.m_pTree = &scene.m_tree;
    Vec2D normal(0, 0);
    Vec2D push(9, 9);
    Vec2D farEnd(0, 0);
    unsigned index = 99;
    unsigned side = 99;
    Fixed fraction;
    walk.OneMove(Box{120, 502, 126, 506}, Vec2D(-16, 0), normal, push, index, side, fraction,
                 farEnd);
    EXPECT_EQ(fraction, Fixed(0.75));
    EXPECT_EQ(side, unsigned{SceneWalk::SIDE_MASK});
    ASSERT_LT(index, scene.m_tree.m_uiCount);
    EXPECT_EQ(scene.m_tree[index]->m_apChild[1],
              reinterpret_cast<c2DTree::t2DNode*>(scene.GetNode(5)))
        << "the mirrored picture";
    EXPECT_EQ(normal, Vec2D(1, 0));
    EXPECT_EQ(push, Vec2D(0, 0));
}

// A keep-out zone met at fraction 0 beside a staircase of single blocked pixels: each step the
// staircase pushes the mover one pixel down and the whole move is tried again. The steps stop
// at the cap with a debug line.
TEST_F(SceneWalkTest, RepeatedStepsStopAtTheCap) {
    WritePicture("stairs", Mask(96, [](unsigned x, unsigned y) { return x == y; }));
    Scene scene;
    Load(scene,
         "<Scene>"
         "<box x=\"100\" y=\"100\" width=\"20\" height=\"200\" playerCollide=\"1\"/>"
         "<Billboard name=\"pics/stairs.oot\" x=\"138\" y=\"48\" scaleX=\"1\" scaleY=\"1\"/>"
         "</Scene>");
    ASSERT_EQ(scene.GetCount(), 2u);
    ASSERT_TRUE(Same(scene.GetNode(1)->GetObjectBox(), Box{90, 0, 186, 96}));
    SceneWalk walk;
    walk.m_pTree = &scene.m_tree;
    Box box{80, 0, 90, 8};
    Vec2D normal(0, 0);
    EXPECT_TRUE(walk.Move(box, Vec2D(80, 0), normal));
    int const down = static_cast<int>(SceneWalk::kMaxSteps);
    EXPECT_TRUE(Same(box, Box{80, down, 90, down + 8})) << Show(box);
    EXPECT_NE(support::Captured().find("SceneWalk: move stopped after 64 steps"),
              std::string::npos)
        << support::Captured();
}

}  // namespace
}  // namespace scenetest
