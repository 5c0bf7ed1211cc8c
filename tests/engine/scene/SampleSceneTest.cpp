// The sample title's meadow, read from the built title with its windmill sprite, pictures,
// walk mask and font: written back it gives its own file byte for byte, and its triggers bind to
// its named nodes and are written back as their own file.
#include "SceneFixture.h"

#include "HostSettings.h"
#include "capture/Image.h"
#include "gfx/Draw.h"
#include "gfx/Font.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "gfx/TextureManager.h"
#include "gfx/Walk.h"
#include "scene/SceneWalk.h"
#include "services/EngineServices.h"
#include "support/DebugCaptureGuard.h"
#include "support/SampleTitle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace scenetest {
namespace {

class SampleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(support::UseSampleTitle(&m_platform)) << GT_SAMPLE_DATA_DIR "data.arc";
        // Read from the title's archive; written to the scratch title.
        HostSetTitlePath(m_title.Title().c_str());
        grelm::StartService(grelm::kScriptInterpreter);
        grelm::StartService(grelm::kSpriteManager);
        grelm::StartService(grelm::kRenderManager);
        grelm::StartService(grelm::kEntityTypes);
        RegisterSpriteEntities();
    }
    void TearDown() override {
        for (grelm::EngineService const service :
             {grelm::kEntityTypes, grelm::kRenderManager, grelm::kSpriteManager,
              grelm::kScriptInterpreter, grelm::kMaterialLists}) {
            grelm::StopService(service);
        }
        EXPECT_EQ(gfx::TextureManager::s_pTextures, nullptr) << "a scene left textures";
    }

    support::DebugCaptureGuard const m_capture;
    support::BarePlatform m_platform;
    support::ScratchTitle const m_title{"meadow"};
};

TEST_F(SampleSceneTest, TheMeadowWritesItsOwnFile) {
    std::string const source = support::ReadText(GT_SCENE_DATA_DIR "meadow.xml");
    ASSERT_FALSE(source.empty());
    {
        Scene scene;
        scene.Initialize("scenes/2d/meadow.xml");
        ASSERT_EQ(scene.GetCount(), 7u);
        EXPECT_EQ(scene.GetNode(2)->m_eType, SceneNode::NODE_SPRITE) << "the windmill";
        int const hills = scene.GetByTargetName("hills");
        ASSERT_GE(hills, 0);
        EXPECT_NE(scene.GetNode(static_cast<unsigned>(hills))->m_pWalk, nullptr)
            << "the hills' walk mask";
        scene.Rename("meadow.xml");
        ASSERT_TRUE(scene.Save());
        EXPECT_EQ(support::ReadText(m_title.Title("meadow.xml")), source);

        TriggerManager triggers(&scene);
        triggers.LoadScriptFile("scenes/2d/meadow_triggers.xml");
        ASSERT_EQ(triggers.m_uiCount, 2u);
        EXPECT_EQ(triggers.GetSceneNode(0), scene.GetNode(scene.GetByTargetName("mill_door")));
        EXPECT_EQ(triggers.GetIndex("VIEW"), 1);
        ASSERT_TRUE(triggers.SaveScriptFile("meadow_triggers.xml"));
        EXPECT_EQ(support::ReadText(m_title.Title("meadow_triggers.xml")),
                  support::ReadText(GT_SCENE_DATA_DIR "meadow_triggers.xml"));
    }
    EXPECT_EQ(gfx::FontManager::s_pList, nullptr) << "the scene left fonts";
}

// Property attributes wait for the next sprite that makes a node, whatever element carries them.
TEST_F(SampleSceneTest, PendingPropertiesReachTheNextSpriteAndAreWrittenBack) {
    std::string const text =
        "<Scene>"
        "<Billboard name=\"scenes/2d/meadow_sky.oot\" intName=\"speed\" intValue=\"7\""
        " listName=\"MOOD\" listValue=\"sad\" listValue=\"happy\" strName=\"song\""
        " strValue=\"la la\" fltName=\"spin\" fltValue=\"0.33333\" sliderName=\"wind\""
        " sliderValue=\"4\" intName=\"missing\" fltValue=\"9\"/>"
        "<sprite entity=\"Pinwheel\" intName=\"speed\" intValue=\"99\"/>"
        "<sprite entity=\"Pinwheel\" path=\"sprites/windmill.anim\" target_name=\"wheel\"/>"
        "<sprite entity=\"Pinwheel\" path=\"sprites/windmill.anim\" x=\"5\"/>"
        "</Scene>";
    ASSERT_TRUE(m_title.WriteTitle("wheels.xml", support::Bytes(text.begin(), text.end())));
    std::string first;
    {
        Scene scene;
        scene.Initialize("wheels.xml");
        ASSERT_EQ(scene.GetCount(), 3u);
        auto* const wheel = static_cast<Pinwheel*>(scene.GetNode(1)->m_pObject);
        EXPECT_EQ(wheel->m_speed.m_iValue, 99) << "the sprite without a path passed it on";
        EXPECT_EQ(wheel->m_mood.m_iSelected, 1) << "the first list text chooses";
        ASSERT_NE(wheel->m_song.m_sValue, nullptr);
        EXPECT_STREQ(wheel->m_song.m_sValue, "la la");
        EXPECT_EQ(wheel->m_spin.m_fValue, math::Fixed::FromRaw(21845));
        EXPECT_EQ(wheel->m_wind.m_iValue, 4);
        auto* const plain = static_cast<Pinwheel*>(scene.GetNode(2)->m_pObject);
        EXPECT_EQ(plain->m_speed.m_iValue, 0) << "the chain went to the first sprite only";
        plain->m_mood.m_iSelected = 5;

        scene.Rename("once.xml");
        ASSERT_TRUE(scene.Save());
        first = support::ReadText(m_title.Title("once.xml"));
    }
    EXPECT_NE(first.find(" intName=\"speed\" intValue=\"99\" listName=\"mood\" listValue=\"sad\""
                         " strName=\"song\" strValue=\"la la\" fltName=\"spin\""
                         " fltValue=\"0.33333\" sliderName=\"wind\" sliderValue=\"4\""),
              std::string::npos)
        << first;
    Scene again;
    again.Initialize("once.xml");
    ASSERT_EQ(again.GetCount(), 3u);
    auto const* const wheel = static_cast<Pinwheel*>(again.GetNode(1)->m_pObject);
    EXPECT_EQ(wheel->m_spin.m_fValue, math::Fixed::FromRaw(21845));
    EXPECT_EQ(wheel->m_mood.m_iSelected, 1);
    auto const* const plain = static_cast<Pinwheel*>(again.GetNode(2)->m_pObject);
    EXPECT_EQ(plain->m_mood.m_iSelected, 0) << "a choice out of range is not written";
    again.Rename("twice.xml");
    ASSERT_TRUE(again.Save());
    std::string const second = support::ReadText(m_title.Title("twice.xml"));
    // Only the mood left out of the third line differs: the reader's default chose "happy".
    EXPECT_EQ(second.size(), first.size() + std::string(" listName=\"mood\" listValue=\"happy\"").size());
}

TEST_F(SampleSceneTest, SpritesThatAskToLeaveAreTakenOutOnTheNextUpdate) {
    std::string const text =
        "<Scene><box target_name=\"a\"/>"
        "<sprite entity=\"Pinwheel\" path=\"sprites/windmill.anim\" target_name=\"b\"/>"
        "<sprite entity=\"Pinwheel\" path=\"sprites/windmill.anim\" target_name=\"c\"/>"
        "<sprite entity=\"Pinwheel\" path=\"sprites/windmill.anim\" target_name=\"d\"/>"
        "<box target_name=\"e\"/></Scene>";
    ASSERT_TRUE(m_title.WriteTitle("leave.xml", support::Bytes(text.begin(), text.end())));
    Scene scene;
    scene.Initialize("leave.xml");
    ASSERT_EQ(scene.GetCount(), 5u);
    // Two neighbours both leave: the walk does not skip the second.
    static_cast<gfx::Sprite*>(scene.GetNode(1)->m_pObject)->m_bSpare = true;
    static_cast<gfx::Sprite*>(scene.GetNode(2)->m_pObject)->m_bSpare = true;
    scene.Update(math::Fixed(0.02));
    ASSERT_EQ(scene.GetCount(), 3u);
    char const* const left[] = {"a", "d", "e"};
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_STREQ(scene.GetNode(i)->m_sTargetName, left[i]);
        EXPECT_EQ(scene.GetNode(i)->m_uiIndex, i);
    }
    scene.m_tree.QueryInBound(Box{-1000, -1000, 1000, 1000});
    EXPECT_EQ(scene.m_tree.m_uiCount, 3u) << "their leaves left the tree";
}

// A sprite that moved and raised its moved flag has its leaf refitted to its draw box by the next
// update, so the tree finds it at its new place; one that moved without the flag keeps its leaf.
TEST_F(SampleSceneTest, AMovedSpritesLeafFollowsItWhenItSaysSo) {
    std::string const text =
        "<Scene><box x=\"-500\" y=\"-500\" width=\"4\" height=\"4\"/>"
        "<sprite path=\"sprites/windmill.anim\" x=\"50\" y=\"50\"/>"
        "<sprite path=\"sprites/windmill.anim\" x=\"50\" y=\"50\"/></Scene>";
    ASSERT_TRUE(m_title.WriteTitle("moved.xml", support::Bytes(text.begin(), text.end())));
    Scene scene;
    scene.Initialize("moved.xml");
    ASSERT_EQ(scene.GetCount(), 3u);
    SceneNode const* const told = scene.GetNode(1);
    SceneNode const* const silent = scene.GetNode(2);
    Box const before = told->m_pLeaf->m_box;
    for (SceneNode const* const node : {told, silent}) {
        static_cast<gfx::Sprite*>(node->m_pObject)->m_fX += 1000;
    }
    auto* const sprite = static_cast<gfx::Sprite*>(told->m_pObject);
    sprite->m_bChanged = true;
    scene.Update(math::Fixed(0.02));
    EXPECT_FALSE(sprite->m_bChanged) << "the scene clears the flag";

    auto const same = [](Box const& a, Box const& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    Box const now = sprite->GetDrawBox();
    EXPECT_GE(now.left, before.right) << "the sprite is drawn elsewhere";
    EXPECT_TRUE(same(told->m_pLeaf->m_box, now));
    EXPECT_TRUE(same(silent->m_pLeaf->m_box, before));
    scene.m_tree.QueryInBound(now);
    ASSERT_EQ(scene.m_tree.m_uiCount, 1u);
    EXPECT_EQ(scene.m_tree[0], told->m_pLeaf);
    scene.m_tree.QueryInBound(before);
    ASSERT_EQ(scene.m_tree.m_uiCount, 1u);
    EXPECT_EQ(scene.m_tree[0], silent->m_pLeaf);
}

TEST_F(SampleSceneTest, OnlySpritesInViewGetTheCulledUpdateInFileOrder) {
    // Speeds number the sprites; 3 lies outside the view, 4 has its update flag clear.
    std::string text = "<Scene>";
    for (char const* const sprite :
         {"x=\"300\" y=\"200\" intName=\"speed\" intValue=\"1\"",
          "x=\"10\" y=\"10\" intName=\"speed\" intValue=\"2\"",
          "x=\"2000\" y=\"10\" intName=\"speed\" intValue=\"3\"",
          "x=\"100\" y=\"100\" intName=\"speed\" intValue=\"4\"",
          "x=\"160\" y=\"120\" intName=\"speed\" intValue=\"5\""}) {
        text += std::string("<sprite entity=\"Pinwheel\" path=\"sprites/windmill.anim\" ") +
                sprite + "/>";
    }
    text += "</Scene>";
    ASSERT_TRUE(m_title.WriteTitle("view.xml", support::Bytes(text.begin(), text.end())));
    unsigned const width = gfx::Draw::s_uiViewWidth;
    unsigned const height = gfx::Draw::s_uiViewHeight;
    gfx::Draw::s_uiViewWidth = 320;
    gfx::Draw::s_uiViewHeight = 240;
    {
        Scene scene;
        scene.Initialize("view.xml");
        ASSERT_EQ(scene.GetCount(), 5u);
        static_cast<gfx::Sprite*>(scene.GetNode(3)->m_pObject)->m_bUpdate = false;
        Pinwheel::s_order.clear();
        scene.Update(math::Fixed(0.02));
        EXPECT_EQ(Pinwheel::s_order, (std::vector<int>{1, 2, 5}));
    }
    gfx::Draw::s_uiViewWidth = width;
    gfx::Draw::s_uiViewHeight = height;
}

// The meadow's walker walks down the hills' path until its bottom edge meets the path's
// closed border, and the windmill's tower blocks only while the mill stands still (the
// spinning animation has no mask).
TEST_F(SampleSceneTest, TheWalkerMovesAgainstTheMeadowsMasks) {
    Scene scene;
    scene.Initialize("scenes/2d/meadow.xml");
    ASSERT_EQ(scene.GetCount(), 7u);
    int const walkerAt = scene.GetByTargetName("walker");
    int const hillsAt = scene.GetByTargetName("hills");
    int const millAt = scene.GetByTargetName("windmill");
    ASSERT_TRUE(walkerAt >= 0 && hillsAt >= 0 && millAt >= 0);
    SceneNode const* const hills = scene.GetNode(static_cast<unsigned>(hillsAt));
    ASSERT_NE(hills->m_pWalk, nullptr);
    SceneWalk walk;
    walk.m_pTree = &scene.m_tree;

    Box const start = scene.GetNode(static_cast<unsigned>(walkerAt))->GetObjectBox();
    Box walker = start;
    math::Vec2D normal(0, 0);
    EXPECT_TRUE(walk.Move(walker, math::Vec2D(0, 40), normal));
    EXPECT_EQ(normal, math::Vec2D(0, -1));
    EXPECT_EQ(walker.left, start.left);
    EXPECT_GT(walker.bottom, start.bottom) << "the path goes on below the walker";
    EXPECT_LT(walker.bottom, hills->GetObjectBox().bottom) << "the mask, not the view, stopped it";
    // The mask's row under the walker (its bottom edge is a fraction's rounding short of the
    // row) is closed somewhere along it; the rows it crossed are open all along.
    Box const h = hills->GetObjectBox();
    auto const rowClosed = [&](int const row) {
        for (int x = (walker.left - h.left).ToInt(); x < (walker.right - h.left).ToInt(); ++x) {
            if (hills->m_pWalk->IsCollision(static_cast<unsigned>(x), static_cast<unsigned>(row))) {
                return true;
            }
        }
        return false;
    };
    int const under = (walker.bottom - h.top + math::Fixed(0.5)).ToInt();
    EXPECT_TRUE(rowClosed(under)) << under;
    for (int row = (start.bottom - h.top).ToInt(); row < under; ++row) {
        EXPECT_FALSE(rowClosed(row)) << "row " << row;
    }

    // The mill stands on the hill, inside the hills' box, whose mask is closed off the path: the
    // hills leave the tree so that only the mill's mask meets the probe.
    scene.m_tree.Remove(hills->m_pLeaf);
    SceneNode const* const mill = scene.GetNode(static_cast<unsigned>(millAt));
    auto const* const sprite = static_cast<gfx::Sprite const*>(mill->m_pObject);
    ASSERT_NE(sprite->GetCurrentWalk(0), nullptr) << "the still windmill's mask";
    Box const m = mill->GetObjectBox();
    // A small box left of the mill at three fifths of its height, where the tower stands above
    // the door zone.
    math::Fixed const y = m.top + (m.bottom - m.top) * math::Fixed(0.6);
    Box const left{m.left - 6, y, m.left - 2, y + 2};
    math::Vec2D const across(m.right - m.left + 10, 0);
    Box box = left;
    EXPECT_TRUE(walk.Move(box, across, normal)) << "the tower blocks";
    EXPECT_LT(box.right, m.right);
    unsigned const still = sprite->GetCurrentAnim(0);
    sprite->SetAnimIndex(still == 0 ? 1 : 0);
    ASSERT_EQ(sprite->GetCurrentWalk(0), nullptr) << "the spinning mill has no mask";
    box = left;
    EXPECT_FALSE(walk.Move(box, across, normal)) << "nothing blocks the spinning mill";
    EXPECT_EQ(box.left, left.left + across.x);
    scene.m_tree.Insert(hills->m_pLeaf);
}

// The windmill stands on the far hill, its foot on the grass (it is drawn over the hills, so that a
// tap on it picks it), and its door zone holds the door drawn at the foot of its tower. The pictures are read as the
// build made them; their places are the nodes' boxes in the scene.
TEST_F(SampleSceneTest, TheWindmillStandsOnTheHillWithItsDoorZoneOnItsDoor) {
    capture::Image still;
    capture::Image hillsPicture;
    ASSERT_TRUE(capture::ReadPng(GT_SAMPLE_DATA_DIR "sprite_frames/windmill/still.png", still));
    ASSERT_TRUE(capture::ReadPng(GT_SCENE_DATA_DIR "meadow_hills.png", hillsPicture));
    Scene scene;
    scene.Initialize("scenes/2d/meadow.xml");
    int const millAt = scene.GetByTargetName("windmill");
    int const hillsAt = scene.GetByTargetName("hills");
    int const doorAt = scene.GetByTargetName("mill_door");
    ASSERT_TRUE(millAt >= 0 && hillsAt >= 0 && doorAt >= 0);
    Box const mill = scene.GetNode(static_cast<unsigned>(millAt))->GetObjectBox();
    Box const hills = scene.GetNode(static_cast<unsigned>(hillsAt))->GetObjectBox();
    ASSERT_EQ((mill.right - mill.left).ToInt(), static_cast<int>(still.width));
    ASSERT_EQ((hills.right - hills.left).ToInt(), static_cast<int>(hillsPicture.width));

    // The mill's lowest drawn row in its middle column, and the grass's first row (at least half
    // covered) under it, both in the scene.
    unsigned const middle = still.width / 2;
    int footRow = -1;
    for (int y = static_cast<int>(still.height) - 1; y >= 0 && footRow < 0; --y) {
        if (still.Pixel(middle, static_cast<unsigned>(y))[3] != 0) {
            footRow = y;
        }
    }
    ASSERT_GE(footRow, 0);
    int const foot = mill.top.ToInt() + footRow;
    unsigned const column = static_cast<unsigned>(mill.left.ToInt() + static_cast<int>(middle) -
                                                  hills.left.ToInt());
    ASSERT_LT(column, hillsPicture.width);
    int grass = -1;
    for (unsigned y = 0; y < hillsPicture.height && grass < 0; ++y) {
        if (hillsPicture.Pixel(column, y)[3] >= 128) {
            grass = hills.top.ToInt() + static_cast<int>(y);
        }
    }
    ASSERT_GE(grass, 0);
    EXPECT_GE(foot, grass) << "the mill floats above the grass";
    EXPECT_LE(foot, grass + 4) << "the hill swallows the mill's foot";

    // The door: the pixels of the colour the tower has at its foot, in the scene.
    unsigned char const* const doorColour = still.Pixel(middle, static_cast<unsigned>(footRow));
    int doorLeft = 1 << 20, doorTop = 1 << 20, doorRight = -1, doorBottom = -1;
    for (unsigned y = 0; y < still.height; ++y) {
        for (unsigned x = 0; x < still.width; ++x) {
            if (std::equal(doorColour, doorColour + 4, still.Pixel(x, y))) {
                doorLeft = std::min(doorLeft, mill.left.ToInt() + static_cast<int>(x));
                doorTop = std::min(doorTop, mill.top.ToInt() + static_cast<int>(y));
                doorRight = std::max(doorRight, mill.left.ToInt() + static_cast<int>(x) + 1);
                doorBottom = std::max(doorBottom, mill.top.ToInt() + static_cast<int>(y) + 1);
            }
        }
    }
    Box const zone = scene.GetNode(static_cast<unsigned>(doorAt))->GetObjectBox();
    EXPECT_TRUE(zone.left.ToInt() <= doorLeft && zone.top.ToInt() <= doorTop &&
                zone.right.ToInt() >= doorRight && zone.bottom.ToInt() >= doorBottom)
        << "the door (" << doorLeft << ", " << doorTop << ") to (" << doorRight << ", "
        << doorBottom << ") is not in the door zone (" << zone.left.ToInt() << ", "
        << zone.top.ToInt() << ") to (" << zone.right.ToInt() << ", " << zone.bottom.ToInt()
        << ")";
    EXPECT_LE((zone.right - zone.left).ToInt(), 2 * (doorRight - doorLeft))
        << "the door zone reaches far beyond the door";
    EXPECT_LE((zone.bottom - zone.top).ToInt(), 2 * (doorBottom - doorTop))
        << "the door zone reaches far beyond the door";
}

}  // namespace
}  // namespace scenetest
