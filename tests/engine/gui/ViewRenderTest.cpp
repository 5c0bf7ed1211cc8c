// Views drawn on a real GL context: what each view queues on the render list and with what
// colour, the on-top pass, whole frames compared with the pictures in golden/ (inherited
// colour, alpha and scale with an on-top view; the sample menu), and sprite animations on views
// that own a sprite of the sample title's windmill.
#include "RenderFixture.h"

#include "gfx/ColorQuad.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"

#include <string>
#include <vector>

namespace guitest {
namespace {

using gui::View;
using math::Fixed;

// Each row: the attributes of a parent and of its child, both with backgrounds; the colour the
// child's background is queued with.
TEST_F(RenderTest, BackgroundColourFollowsTheInheritFlags) {
    struct Case {
        char const* parent;
        char const* child;
        gfx::Color4 background;
    };
    Case const cases[] = {
        {"color=\"255,255,255,127.5\"",
         "bg_color=\"255,255,255\" color=\"255,255,255,127.5\"",
         {1, 1, 1, 0.25}},
        {"color=\"255,255,255,127.5\"",
         "bg_color=\"255,255,255\" color=\"255,255,255,127.5\" inherit_alpha=\"false\"",
         {1, 1, 1, 0.5}},
        {"color=\"127.5,255,0\"", "bg_color=\"255,127.5,255\"", {0.5, 0.5, 0, 1}},
        {"color=\"127.5,255,0\"",
         "bg_color=\"255,127.5,255\" inherit_color=\"false\"",
         {1, 0.5, 1, 1}},
    };
    for (Case const& c : cases) {
        View* const root = Load(std::string("<view bg_color=\"0,0,0\" ") + c.parent + "><view " +
                                c.child + "/></view>");
        ASSERT_NE(root, nullptr);
        root->Render(true);
        std::vector<gfx::Renderable*> const queued = TakeQueued();
        ASSERT_EQ(queued.size(), 2u) << c.child;
        EXPECT_EQ(queued[1], root->GetChild(0)->m_pBackground);
        EXPECT_EQ(root->GetChild(0)->m_pBackground->m_color, c.background) << c.child;
    }
    // Without a background nothing is queued; Render(false) draws the root alone.
    View* const root = Load("<view bg_color=\"0,0,0\"><view/><view bg_color=\"9,9,9\"/></view>");
    root->Render(false);
    EXPECT_EQ(TakeQueued().size(), 1u);
    root->Render(true);
    EXPECT_EQ(TakeQueued().size(), 2u);
}

TEST_F(RenderTest, TransformsPlaceViewsOnTheScreen) {
    View* const root = Load(
        "<view x=\"10\" y=\"20\" scale=\"2\"><view name=\"own\" x=\"5\" y=\"5\" "
        "inherit_scale=\"false\"/><view name=\"inherits\" x=\"5\" y=\"5\"/>"
        "<view name=\"centred\" x=\"0\" y=\"0\" size=\"40,20\" pivot=\"center\" scale=\"3\"/>"
        "</view>");
    ASSERT_NE(root, nullptr);
    // Placed in the parent's unscaled frame, at its own scale.
    EXPECT_EQ(root->GetSubview("own")->GetScreenPos(), (math::Vec3D{15, 25, 0}));
    EXPECT_EQ(root->GetSubview("own")->GetScreenScale(), (math::Vec2D{2, 2}));
    EXPECT_EQ(root->GetSubview("inherits")->GetScreenPos(), (math::Vec3D{20, 30, 0}));
    // Scaled about its centre, the centre stays where it was.
    View const* const centred = root->GetSubview("centred");
    EXPECT_EQ(centred->GetScreenPos({20, 10, 0}), (math::Vec3D{50, 40, 0}));
    EXPECT_EQ(centred->GetScreenSize(), (math::Vec2D{240, 120}));
    root->m_color.a = 0.5;
    EXPECT_EQ(centred->GetFade(), 0.5);
}

// On-top views are skipped in the normal pass and drawn in the on-top pass, overlays last;
// an on-top view under an invisible parent is still drawn there.
TEST_F(RenderTest, OnTopPass) {
    View* const root = Load(
        "<view name=\"root\" bg_color=\"1,1,1\"><view name=\"overlay\" overlay=\"true\" "
        "bg_color=\"2,2,2\" depth=\"1\"/><view name=\"top\" on_top=\"true\" bg_color=\"3,3,3\" "
        "depth=\"2\"><view name=\"inside\" bg_color=\"4,4,4\"/></view>"
        "<view name=\"hidden\" visible=\"false\"><view name=\"shown\" on_top=\"true\" "
        "bg_color=\"5,5,5\"/></view></view>");
    ASSERT_NE(root, nullptr);
    root->Render(true);
    EXPECT_EQ(TakeQueued(), std::vector<gfx::Renderable*>{root->m_pBackground});
    View::RenderTopViews();
    EXPECT_EQ(
        TakeQueued(),
        (std::vector<gfx::Renderable*>{
            root->GetSubview("top")->m_pBackground, root->GetSubview("inside")->m_pBackground,
            root->GetSubview("shown")->m_pBackground, root->GetSubview("overlay")->m_pBackground}));
    delete root->GetSubview("top");
    delete root->GetSubview("shown");
    delete root->GetSubview("overlay");
    EXPECT_EQ(View::m_plOnTop, nullptr);
}

// Inherited colour (a tinted panel; one child keeps its own colour), alpha (a half-transparent
// panel over red; one child keeps its own alpha), scale (a panel grown about its centre; one
// child keeps its own scale), a turned view, and a badge beneath everything by depth but drawn
// over it all in the on-top pass.
TEST_F(RenderTest, GoldenInheritance) {
    View* const root = Load(
        "<view name=\"screen\" size=\"full\" bg_color=\"26,38,77\">"
        "<view name=\"tinted\" x=\"10\" y=\"10\" size=\"140,100\" bg_color=\"255,255,255\" "
        "color=\"120,160,255\">"
        "<view x=\"10\" y=\"10\" size=\"50,35\" bg_color=\"255,255,255\"/>"
        "<view x=\"70\" y=\"10\" size=\"60,35\" bg_color=\"255,200,80\"/>"
        "<view x=\"10\" y=\"55\" size=\"120,35\" bg_color=\"255,255,255\" "
        "inherit_color=\"false\"/></view>"
        "<view name=\"red\" x=\"160\" y=\"10\" size=\"150,100\" bg_color=\"230,60,60\"/>"
        "<view name=\"faded\" x=\"170\" y=\"20\" size=\"130,80\" bg_color=\"255,255,255\" "
        "color=\"255,255,255,127.5\" depth=\"1\">"
        "<view x=\"10\" y=\"10\" size=\"50,60\" bg_color=\"60,200,90\"/>"
        "<view x=\"70\" y=\"10\" size=\"50,60\" bg_color=\"60,200,90\" inherit_alpha=\"false\"/>"
        "</view>"
        "<view name=\"grown\" x=\"20\" y=\"140\" size=\"100,60\" bg_color=\"240,220,120\" "
        "scale=\"1.5\" pivot=\"center\">"
        "<view x=\"10\" y=\"10\" size=\"30,30\" bg_color=\"40,120,200\"/>"
        "<view x=\"60\" y=\"10\" size=\"30,30\" bg_color=\"200,60,160\" inherit_scale=\"false\"/>"
        "</view>"
        "<view name=\"turned\" x=\"210\" y=\"150\" size=\"70,40\" bg_color=\"120,220,220\" "
        "rotation=\"20\" pivot=\"center\"/>"
        "<view name=\"badge\" x=\"125\" y=\"85\" size=\"60,60\" bg_color=\"255,220,0\" "
        "on_top=\"true\" depth=\"-5\"><view x=\"20\" y=\"20\" size=\"20,20\" "
        "bg_color=\"0,0,0\"/></view></view>");
    ASSERT_NE(root, nullptr);
    ExpectFrame(root, "gui_inheritance");
}

// The sample menu once its intro has played, with a finger holding the first zone button in. (The
// intro's end event needs a controller.)
TEST_F(RenderTest, GoldenMenu) {
    View* const menu = View::LoadFromXml("xml/game/menu.xml");
    ASSERT_NE(menu, nullptr);
    menu->m_pController = &m_controller;
    Frames(menu, 120);
    Touch(58, 208);
    Frames(menu, 10);
    ExpectFrame(menu, "gui_menu");
    delete menu;
}

// A view that owns a sprite of the windmill, as the sprite view does.
class SpriteBox : public View {
public:
    SpriteBox(xml::Element* const element, View* const parent) : View(element, parent, true) {
        m_pSprite = gfx::SpriteManager::m_pInstance->Create("sprites/windmill.anim");
    }
    ~SpriteBox() override { delete m_pSprite; }
    void Process(Fixed const dt) override {
        View::Process(dt);
        m_pSprite->Update(dt);
    }
    gfx::Sprite* GetSprite() const override { return m_pSprite; }

    static View* Create(xml::Element* const element, View* const parent) {
        return new SpriteBox(element, parent);
    }

    gfx::Sprite* m_pSprite;
};

class SpriteAnimTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        View::RegisterType("spritebox", SpriteBox::Create);
    }

    // The anim callbacks registered with the sprite's instance.
    static int Callbacks(gfx::Sprite const* const sprite) {
        gfx::SpriteManager const& manager = *gfx::SpriteManager::m_pInstance;
        gfx::SpriteManager::tHandle const& entry =
            manager.m_lHandles[sprite->m_uiHandle - manager.m_uiFirstHandle];
        return manager.m_lPacks[static_cast<unsigned>(entry.m_iPack)]
            ->m_lInstances[entry.m_uiSlot]
            ->m_lCallbacks.GetCount();
    }
};

// One animation played by two views: each registers its own callback with its own sprite, and
// a view animation that goes before its sprite ends takes its callback with it, so the sprite's
// end never reaches a freed instance.
TEST_F(SpriteAnimTest, EachViewRegistersAndUnregistersItsOwnCallback) {
    View* const root = Load(
        "<view><anim name=\"still\" type=\"sprite_anim\" anim_name=\"still\" duration=\"5\"/>"
        "<anim name=\"spin\" type=\"sprite_anim\" anim_name=\"spin\"/>"
        "<spritebox name=\"a\"/><spritebox name=\"b\"/><spritebox name=\"c\"/></view>");
    ASSERT_NE(root, nullptr);
    auto* const a = static_cast<SpriteBox*>(root->GetSubview("a"));
    auto* const b = static_cast<SpriteBox*>(root->GetSubview("b"));
    auto* const c = static_cast<SpriteBox*>(root->GetSubview("c"));
    a->AddAnimation(root->FindAnim("still"));
    b->AddAnimation(root->FindAnim("still"));
    c->AddAnimation(root->FindAnim("spin"));
    Frame(root);
    EXPECT_EQ(Callbacks(a->m_pSprite), 1);
    EXPECT_EQ(Callbacks(b->m_pSprite), 1);
    // A looping sprite animation ends the view's at once and keeps looping.
    EXPECT_EQ(Callbacks(c->m_pSprite), 0);
    Frame(root);
    EXPECT_EQ(m_controller.Take(), std::vector<std::string>{"anim c spin"});
    EXPECT_TRUE(c->m_pSprite->IsLooping(0));

    a->RemoveAnimation("still");
    EXPECT_EQ(Callbacks(a->m_pSprite), 0);
    // The still frame lasts a second: its end finishes b's view animation, well before the
    // view animation's own five seconds.
    std::vector<std::string> log;
    for (int frame = 0; frame < 90 && log.empty(); ++frame) {
        Frame(root);
        log = m_controller.Take();
    }
    EXPECT_EQ(log, std::vector<std::string>{"anim b still"});
    EXPECT_EQ(Callbacks(b->m_pSprite), 0);

    // Deleted while its sprite animation runs, a view takes the registration with it.
    b->AddAnimation(root->FindAnim("still"));
    Frame(root);
    EXPECT_EQ(Callbacks(b->m_pSprite), 1);
    gfx::Sprite* const kept = b->m_pSprite;
    b->m_pSprite = gfx::SpriteManager::m_pInstance->Create("sprites/windmill.anim");
    delete b;
    EXPECT_EQ(Callbacks(kept), 0);
    gfx::SpriteManager::m_pInstance->TriggerCallbacks(kept->m_uiHandle, 0, 7);
    delete kept;
}

}  // namespace
}  // namespace guitest
