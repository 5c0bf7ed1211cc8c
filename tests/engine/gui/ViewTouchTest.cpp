// Touch on views: the hit test and the order of events and notices, what is never touched,
// dragging touch-group roots with the spring home, scrolling with momentum, and sliding.
#include "GuiFixture.h"

#include <string>
#include <vector>

namespace guitest {
namespace {

using gui::View;
using math::Fixed;

// Handlers that report every touch event of the view to the controller as "call <event> <view>".
std::string Reporting(char const* const view) {
    std::string handlers;
    for (char const* const event : {"OnDown", "OnSelfDown", "OnFirstTouch", "OnEnter", "OnLeave",
                                    "OnUp", "OnTouch", "OnSelfTouch"}) {
        handlers +=
            std::string("<event type=\"") + event + "\" do=\"call " + event + "(" + view + ")\"/>";
    }
    return handlers;
}

class TouchTest : public GuiTest {};

// A child that reaches outside its parent: touched there, the parent counts as touched through
// it and fires no "self" events.
TEST_F(TouchTest, ParentTouchedThroughAChildOutsideIt) {
    View* const root = Load("<view name=\"parent\" size=\"50,50\">" + Reporting("parent") +
                            "<view name=\"child\" x=\"60\" size=\"20,20\">" + Reporting("child") +
                            "</view></view>");
    ASSERT_NE(root, nullptr);
    Touch(70, 10);
    Frame(root);
    EXPECT_EQ(
        m_controller.Take(),
        (std::vector<std::string>{"call OnDown child", "call OnSelfDown child", "down child",
                                  "call OnFirstTouch child", "first child", "call OnDown parent",
                                  "down parent", "call OnFirstTouch parent", "first parent"}));
    Frame(root);
    EXPECT_EQ(m_controller.Take(), std::vector<std::string>());
    Lift();
    Frame(root);
    EXPECT_EQ(
        m_controller.Take(),
        (std::vector<std::string>{"call OnUp child", "up child", "call OnTouch child",
                                  "call OnSelfTouch child", "touched child", "call OnUp parent",
                                  "up parent", "call OnTouch parent", "touched parent"}));
    EXPECT_FALSE(root->BeingTouched(nullptr));
}

// Which views a touch at (x, y) reaches in a small tree: edges count, transparent views are
// skipped but not their children, disabled and negative-alpha views are never touched.
TEST_F(TouchTest, WhatATouchReaches) {
    View* const root = Load(
        "<view name=\"screen\" size=\"320,240\">"
        "<view name=\"edge\" x=\"100\" y=\"100\" size=\"50,20\" depth=\"1\"/>"
        "<view name=\"clear\" x=\"0\" y=\"0\" size=\"40,40\" color=\"255,255,255,0\" depth=\"2\">"
        "<view name=\"solid\" x=\"0\" y=\"0\" size=\"10,10\" inherit_alpha=\"false\"/></view>"
        "<view name=\"off\" x=\"200\" y=\"0\" size=\"40,40\" disabled=\"true\" depth=\"3\">"
        "<view name=\"under_off\" size=\"10,10\"/></view>"
        "<view name=\"ghost\" x=\"0\" y=\"200\" size=\"40,40\" color=\"255,255,255,-255\" "
        "depth=\"4\"/>"
        "<view name=\"scaled\" x=\"250\" y=\"100\" size=\"10,10\" scale=\"3\" depth=\"5\"/>"
        "</view>");
    ASSERT_NE(root, nullptr);
    struct Case {
        int x, y;
        std::vector<std::string> touched;
    };
    Case const cases[] = {
        {150, 120, {"edge"}}, {151, 120, {}}, {5, 5, {"clear", "solid"}}, {30, 30, {}},
        {205, 5, {}},         {10, 210, {}},  {275, 125, {"scaled"}},     {285, 125, {}},
    };
    for (Case const& c : cases) {
        Touch(c.x, c.y);
        Frame(root);
        std::vector<std::string> touched;
        for (char const* const name :
             {"edge", "clear", "solid", "off", "under_off", "ghost", "scaled"}) {
            if (root->GetSubview(name)->BeingTouched(nullptr)) {
                touched.push_back(name);
            }
        }
        EXPECT_EQ(touched, c.touched) << c.x << ", " << c.y;
        EXPECT_EQ(root->GetSubview("scaled")->PointInView({Fixed(c.x), Fixed(c.y)}),
                  c.touched == std::vector<std::string>{"scaled"});
        Lift();
        Frame(root);
    }
    // A view whose alpha is negative takes no touch step at all: no notices.
    Touch(10, 210);
    Frame(root);
    Lift();
    Frame(root);
    for (std::string const& line : m_controller.Take()) {
        EXPECT_EQ(line.find("ghost"), std::string::npos) << line;
    }
}

// A touch group's root starts dragging beyond 10 pixels, follows at half speed on its spring
// axes, takes the views under it out of touch, and springs home when let go.
TEST_F(TouchTest, DragAndSpringHome) {
    View* const root = Load(
        "<view name=\"screen\"><view name=\"card\" is_root=\"true\" "
        "spring_x=\"true\" x=\"100\" y=\"50\" size=\"100,100\">" +
        Reporting("card") + "<view name=\"button\" size=\"100,100\">" + Reporting("button") +
        "</view></view></view>");
    ASSERT_NE(root, nullptr);
    View* const card = root->GetSubview("card");
    Touch(150, 100);
    Frame(root);
    m_controller.Take();
    // Exactly 10 pixels away: no drag yet.
    Touch(156, 108);
    Frame(root);
    EXPECT_FALSE(card->m_bDragging);
    EXPECT_EQ(m_controller.Take(), std::vector<std::string>());
    // The drag starts in the card's own hit test, after its children's: they let go next frame.
    Touch(157, 108);
    Frame(root);
    EXPECT_TRUE(card->m_bDragging);
    EXPECT_EQ(m_controller.Take(), std::vector<std::string>());
    Touch(177, 120);
    Frame(root);
    EXPECT_EQ(m_controller.Take(),
              (std::vector<std::string>{"call OnLeave button", "leave button"}));
    EXPECT_EQ(card->m_vPos, (math::Vec3D{110, 50, 0}));
    Lift();
    Frame(root);
    EXPECT_EQ(m_controller.Take(),
              (std::vector<std::string>{"call OnUp card", "up card", "call OnTouch card",
                                        "call OnSelfTouch card", "touched card", "up screen",
                                        "touched screen"}));
    EXPECT_TRUE(card->m_bSpringing);
    EXPECT_EQ(card->m_vPos.x, 108);
    Frames(root, 30);
    EXPECT_EQ(card->m_vPos, (math::Vec3D{100, 50, 0}));
    EXPECT_FALSE(card->m_bSpringing || card->m_bDragging);
}

// The content of a 100-pixel window is 300 high: the offset runs from -200 to 0, follows the
// finger, and after a release moves on by the last step, 0.8 of it less each frame.
TEST_F(TouchTest, ScrollFollowsTheFingerThenCoasts) {
    View* const root = Load(
        "<view><view name=\"list\" scroll_y=\"true\" scroll_height=\"100\" size=\"100,300\"/>"
        "</view>");
    ASSERT_NE(root, nullptr);
    View* const list = root->GetSubview("list");
    for (int const y : {150, 130, 110}) {
        Touch(50, y);
        Frame(root);
    }
    EXPECT_EQ(list->m_fScrollOffset, -40);
    Lift();
    std::vector<float> offsets;
    for (int i = 0; i < 16; ++i) {
        Frame(root);
        offsets.push_back(list->m_fScrollOffset.ToFloat());
    }
    float const expected[] = {-60, -76, -88.8f, -99.04f, -107.23f};
    for (unsigned i = 0; i < 5; ++i) {
        EXPECT_NEAR(offsets[i], expected[i], 0.01) << i;
    }
    EXPECT_EQ(offsets[14], offsets[15]);
    EXPECT_EQ(list->m_fScrollVelocity, 0);
    // Dragged up by 500 pixels it stops at the end of its range.
    for (int const y : {200, 100, 0, -100, -200, -300}) {
        Touch(50, y);
        Frame(root);
    }
    EXPECT_EQ(list->m_fScrollOffset, -200);
    Lift();
    Frames(root, 10);
    EXPECT_EQ(list->m_fScrollOffset, -200);
}

TEST_F(TouchTest, SlideToATarget) {
    View* const root = Load("<view x=\"0\" y=\"0\"/>");
    root->m_bSliding = true;
    root->m_bTouchableWhileSliding = true;
    root->m_vSlideTarget = {100, -50};
    Frame(root);
    EXPECT_EQ(root->m_vPos, (math::Vec3D{20, -10, 0}));
    Frames(root, 40);
    EXPECT_EQ(root->m_vPos, (math::Vec3D{100, -50, 0}));
    EXPECT_FALSE(root->m_bSliding || root->m_bTouchableWhileSliding);
}

}  // namespace
}  // namespace guitest
