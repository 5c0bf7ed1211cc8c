// The view tree: loading layouts, the registry, children by type and depth, the view
// attributes, the text parsers, lookups in the tree, and unlinking on deletion.
#include "GuiFixture.h"

#include "gui/Animation.h"
#include "support/ScratchTitle.h"
#include "xml/Element.h"

#include <functional>
#include <string>
#include <vector>

namespace guitest {
namespace {

using gui::View;
using math::Fixed;

// Names of the views the test types created, in creation order.
std::vector<std::string>& Created() {
    // A function-local static, so the log lasts across every test in the file; SetUp clears it
    // before each one.
    static std::vector<std::string> s_created;
    return s_created;
}

// Registered for both "view" and "image", so each loaded element of either tag is logged. The name
// is pushed only after the View constructor returns, so a view whose constructor builds its
// children is logged after them. A view without a name is logged as "".
View* CreateLogged(xml::Element* const element, View* const parent) {
    View* const view = new View(element, parent, true);
    Created().push_back(view->GetName() != nullptr ? view->GetName() : "");
    return view;
}

// A second type, as a widget registers itself after "view".
class TreeTest : public GuiTest {
protected:
    // Cleanup empties the registry before registering, so "view" gets index 0 and "image" index 1.
    // The registry tests and the grouping of children by type depend on that order.
    void SetUp() override {
        GuiTest::SetUp();
        Created().clear();
        View::Cleanup();
        View::RegisterType("view", CreateLogged);
        View::RegisterType("image", CreateLogged);
    }

    // The loop condition declares the child and stops at the first index for which GetChild
    // returns null. The names come out in the order the children are held, which is the order they
    // are drawn in.
    static std::vector<std::string> ChildNames(View const* const view) {
        std::vector<std::string> names;
        for (unsigned i = 0; View const* const child = view->GetChild(i); ++i) {
            names.push_back(child->GetName());
        }
        return names;
    }
};

TEST_F(TreeTest, TheFirstRegisteredTypeInTheFileIsTheRoot) {
    // The <image> element comes first in the text, yet the <view> element becomes the root and has
    // no parent.
    View* const root = Load("<image name=\"picture\"/><view name=\"screen\"/>");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetName(), "screen");
    EXPECT_EQ(root->m_pParent, nullptr);
    // Tags of the file match ignoring case.
    EXPECT_STREQ(Load("<VIEW name=\"upper\"/>")->GetName(), "upper");
    // A tag that no registered type matches gives no view at all.
    EXPECT_EQ(Load("<button name=\"unknown\"/>"), nullptr);
    // A missing file returns null and leaves two debug lines: one from the file reader and one
    // from LoadFromXml.
    EXPECT_EQ(View::LoadFromXml("missing.xml"), nullptr);
    EXPECT_NE(Debug().find("Failed to load missing.xml"), std::string::npos);
    EXPECT_NE(Debug().find("gui::View::LoadFromXml: no view in missing.xml"), std::string::npos);
}

// A layout file cut short is used as far as it goes, with the reader's one line naming it.
TEST_F(TreeTest, ALayoutCutInHalfIsUsedAsItIs) {
    // The layout is 71 bytes, so half of it is 35 bytes. That ends inside a's tag, just after its
    // name attribute. As a result a survives with its name, and b and the closing tags are lost.
    support::ScratchTitle const title("layout");
    std::string const layout =
        "<view name=\"screen\"><view name=\"a\" x=\"5\"/><view name=\"b\" x=\"7\"/></view>";
    ASSERT_TRUE(title.WriteTitle("half.xml", layout.data(), layout.size() / 2));
    View* const root = View::LoadFromXml("half.xml");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetName(), "screen");
    EXPECT_EQ(ChildNames(root), std::vector<std::string>({"a"}));
    // The captured debug text starts with the reader's prefix and holds exactly one newline, at
    // its very end. So the file is reported in one line.
    EXPECT_EQ(Debug().rfind("XML: half.xml: ", 0), 0u) << Debug();
    EXPECT_EQ(Debug().find('\n'), Debug().size() - 1) << Debug();
    delete root;
}

TEST_F(TreeTest, RegistryListsTypesInOrderAndCreatesByExactTag) {
    // GetTypeName indexes types in registration order and returns null past the last one.
    ASSERT_EQ(View::GetNumTypes(), 2u);
    EXPECT_STREQ(View::GetTypeName(0u), "view");
    EXPECT_STREQ(View::GetTypeName(1u), "image");
    EXPECT_EQ(View::GetTypeName(2u), nullptr);
    // The created view has the empty name, and the lookup of the tag is case-sensitive, unlike the
    // tags matched when a file is loaded.
    View* const made = View::CreateFromType("image");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetName(), "");
    delete made;
    EXPECT_EQ(View::CreateFromType("Image"), nullptr);
    // Once the registry is empty, even a plain <view> file fails to load.
    View::Cleanup();
    EXPECT_EQ(View::GetNumTypes(), 0u);
    EXPECT_EQ(Load("<view name=\"x\"/>"), nullptr);
}

TEST_F(TreeTest, ChildrenComeByTypeUnlessKeepOrderThenByDepth) {
    struct Case {
        char const* keepOrder;
        std::vector<std::string> created;
        std::vector<std::string> drawn;
    };
    // Without keep_order, the "view" child is made before both images because "view" is registered
    // first. All three share depth 0, so each later child goes before the earlier ones: the drawn
    // order is 3, 1, 2. The <anim> element is not a registered type, so it is never logged.
    Case const cases[] = {
        // Grouped by type in registry order; each new child goes before its equals.
        {"", {"2", "1", "3"}, {"3", "1", "2"}},
        {"keep_order=\"TRUE\"", {"1", "2", "3"}, {"3", "2", "1"}},
    };
    for (Case const& c : cases) {
        Created().clear();
        // Each pass loads a new tree, so the log is cleared first to hold only this pass's views.
        View* const root = Load(std::string("<view name=\"root\" ") + c.keepOrder +
                                "><image name=\"1\"/><view name=\"2\"/><image name=\"3\"/>"
                                "<anim name=\"a\" type=\"delay\"/></view>");
        ASSERT_NE(root, nullptr);
        Created().pop_back();  // the root, made last
        EXPECT_EQ(Created(), c.created) << c.keepOrder;
        EXPECT_EQ(ChildNames(root), c.drawn) << c.keepOrder;
    }
    // With keep_order the tags must match exactly.
    View* const exact = Load("<view keep_order=\"true\"><Image name=\"skipped\"/></view>");
    // Loading a file matches tags ignoring case, but a keep_order parent skips the <Image> child.
    EXPECT_EQ(exact->GetChild(0), nullptr);
}

TEST_F(TreeTest, DepthPlacesChildrenAndMovesThemWhenItChanges) {
    // Children are held by ascending depth. b (at -1) goes first, and c, loaded after a at the
    // same depth 5, goes before a.
    View* const root = Load(
        "<view><view name=\"a\" depth=\"5\"/><view name=\"b\" depth=\"-1\"/>"
        "<view name=\"c\" depth=\"5\"/></view>");
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"b", "c", "a"}));
    // SetDepth re-sorts the child list: b at 9 moves past both views at 5.
    root->GetSubview("b")->SetDepth(9);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"c", "a", "b"}));
    // SendToBack and BringToFront move a view in the list without changing its stored depth, so b
    // keeps depth 9 while it is drawn first.
    root->GetSubview("b")->SendToBack();
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"b", "c", "a"}));
    root->GetSubview("c")->BringToFront();
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(root->GetSubview("b")->m_iDepth, 9);
    // Constructed with no parent; AddSubviewBefore then places it just before a, regardless of
    // depth.
    View* const d = new View("d", nullptr);
    root->AddSubviewBefore(d, root->GetSubview("a"));
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"b", "d", "a", "c"}));
    // Moved to another parent, it leaves the first one's list.
    root->GetSubview("a")->AddSubview(d);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(d->m_pParent, root->GetSubview("a"));
}

// Each row: the attributes of a 200 x 100 parent's child, and what they leave in the child.
TEST_F(TreeTest, ViewAttributes) {
    struct Case {
        char const* attributes;
        std::function<void(View const&)> expect;
    };
    // The value of pi in 16.16 fixed point, for checking that a rotation given in degrees is
    // stored in radians.
    Fixed const pi = Fixed::FromRaw(205887);
    Case const cases[] = {
        {"",
         [](View const& v) {
             EXPECT_EQ(v.m_fWidth, 200);
             EXPECT_EQ(v.m_fHeight, 100);
             EXPECT_EQ(v.m_iTag, -1);
             EXPECT_TRUE(v.m_bVisible && v.m_bInheritColor && v.m_bInheritAlpha &&
                         v.m_bInheritScale);
             EXPECT_EQ(v.m_bgColor, (gfx::Color4{1, 1, 1, 0}));
             EXPECT_EQ(v.m_eAlignX, View::kAlignNone);
         }},
        {"size=\"30, 40\" size_x=\"9\"",
         [](View const& v) {
             EXPECT_EQ(v.m_fWidth, 30);
             EXPECT_EQ(v.m_fHeight, 40);
         }},
        {"size=\"FullScreen\"", [](View const& v) { EXPECT_EQ(v.m_fWidth, 200); }},
        // Only the exact word takes the parent's width.
        {"width=\"Full\" height=\"full\"",
         [](View const& v) {
             EXPECT_EQ(v.m_fWidth, 0);
             EXPECT_EQ(v.m_fHeight, 100);
         }},
        {"pos=\"10, 20, 5\" z=\"7\"",
         [](View const& v) {
             EXPECT_EQ(v.m_vPos, (math::Vec3D{10, 20, 7}));
         }},
        {"x=\"-width\" y=\"height\" width=\"30\"",
         [](View const& v) {
             EXPECT_EQ(v.m_vPos.x, -30);
             EXPECT_EQ(v.m_vPos.y, 0);
         }},
        {"align_x=\"right\" x=\"-5\" width=\"50\"",
         [](View const& v) {
             EXPECT_EQ(v.m_vPos.x, 145);
             EXPECT_EQ(v.m_eAlignX, View::kAlignRight);
         }},
        {"align_x=\"CENTER\" align_y=\"bottom\" size=\"50,40\"",
         [](View const& v) {
             EXPECT_EQ(v.m_vPos.x, 75);
             EXPECT_EQ(v.m_vPos.y, 60);
         }},
        // Any "align_x" makes "x" and then "pos" offsets.
        {"align_x=\"middle\" x=\"5\" pos=\"10,3\"",
         [](View const& v) {
             EXPECT_EQ(v.m_vPos.x, 15);
             EXPECT_EQ(v.m_vPos.y, 3);
             EXPECT_EQ(v.m_eAlignX, View::kAlignNone);
         }},
        {"x=\"5\" pos=\"10,3\"", [](View const& v) { EXPECT_EQ(v.m_vPos.x, 10); }},
        {"rotation=\"90\"", [pi](View const& v) { EXPECT_EQ(v.m_vRotation.z, pi / 2); }},
        {"color=\"255, 0, 51\" bg_color=\"255,0,0,0\"",
         [](View const& v) {
             EXPECT_EQ(v.m_color, (gfx::Color4{1, 0, Fixed(0.2f), 1}));
             EXPECT_EQ(v.m_bgColor, (gfx::Color4{1, 0, 0, 1}));
         }},
        {"size=\"100,40\" pivot=\"bottom_center\"",
         [](View const& v) {
             EXPECT_EQ(v.m_vPivot, (math::Vec2D{50, 40}));
         }},
        {"pivot=\"top_left\"", [](View const& v) { EXPECT_EQ(v.m_vPivot, math::Vec2D::ZERO); }},
        {"pivot=\"3.5, curr\"",
         [](View const& v) {
             EXPECT_EQ(v.m_vPivot, (math::Vec2D{3.5, 0}));
         }},
        {"scale=\"2\" scale_y=\"3\"",
         [](View const& v) {
             EXPECT_EQ(v.m_vScale, (math::Vec2D{2, 3}));
         }},
        {"visible=\"TRUE\" disabled=\"yes\" is_root=\"true\" scroll_y=\"true\" "
         "scroll_height=\"80.5\" inherit_alpha=\"false\"",
         [](View const& v) {
             EXPECT_TRUE(v.m_bVisible);
             EXPECT_FALSE(v.m_bDisabled);
             EXPECT_TRUE(v.m_bIsRoot && v.m_bScrollY);
             EXPECT_EQ(v.m_fScrollHeight, 80.5);
             EXPECT_FALSE(v.m_bInheritAlpha);
         }},
        {"visible=\"false\" tag=\"7\" depth=\"-3\" spring_x=\"true\"",
         [](View const& v) {
             EXPECT_FALSE(v.m_bVisible);
             EXPECT_EQ(v.GetTag(), 7);
             EXPECT_EQ(v.m_iDepth, -3);
             EXPECT_TRUE(v.m_bSpringX);
             EXPECT_FALSE(v.m_bSpringY);
         }},
        {"on_top=\"true\" overlay=\"true\"",
         [](View const& v) {
             EXPECT_TRUE(v.m_bOnTop && v.m_bOverlay);
             ASSERT_NE(View::m_plOnTop, nullptr);
             EXPECT_EQ(View::m_plOnTop->GetCount(), 1);
         }},
    };
    for (Case const& c : cases) {
        View* const root =
            Load(std::string("<view size=\"200,100\"><view ") + c.attributes + "/></view>");
        ASSERT_NE(root, nullptr);
        ASSERT_NE(root->GetChild(0), nullptr);
        SCOPED_TRACE(c.attributes);
        c.expect(*root->GetChild(0));
    }
}

// Positions beyond the largest whole pixel 16.16 holds are limited to it, with a debug line
// naming the view, the attribute and its text; slide points are positions too.
TEST_F(TreeTest, PositionsBeyondTheLimitAreLimited) {
    // 32767 is the largest whole pixel that a signed 16.16 value holds.
    Fixed const limit = 32767;
    struct Case {
        char const* attributes;
        math::Vec3D pos;
        char const* debug;  // "" for none
    };
    Case const cases[] = {
        {"x=\"32767\" y=\"-32767\" z=\"0.5\"", {limit, -limit, 0.5}, ""},
        {"x=\"40000\"",
         {limit, 0, 0},
         "\"v\" has x \"40000\", beyond 32767 pixels; it reads as 32767"},
        {"y=\"-32767.5\"", {0, -limit, 0}, "\"v\" has y \"-32767.5\""},
        {"z=\"99999999\"", {0, 0, limit}, "\"v\" has z \"99999999\""},
        {"pos=\"32767.1, -32768\"", {limit, -limit, 0}, "\"v\" has pos \"32767.1, -32768\""},
        // An offset after an alignment is limited before it is added.
        {"align_x=\"right\" width=\"50\" x=\"-40000\"", {150 - limit, 0, 0}, "has x \"-40000\""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Debug text is cleared per case, so a case expecting no line sees only its own load.
        support::ClearCaptured();
        View* const root = Load(std::string("<view size=\"200,100\"><view name=\"v\" ") +
                                c.attributes + "/></view>");
        ASSERT_NE(root->GetChild(0), nullptr);
        EXPECT_EQ(root->GetChild(0)->m_vPos, c.pos);
        if (*c.debug == '\0') {
            EXPECT_EQ(Debug(), "");
        } else {
            EXPECT_NE(Debug().find(c.debug), std::string::npos) << Debug();
        }
    }

    support::ClearCaptured();
    // "curr" in start takes the view's x of 10. The other components are limited like positions,
    // with one debug line for each attribute.
    View* const root = Load(
        "<view name=\"s\" x=\"10\"><anim name=\"go\" type=\"slide\" start=\"curr, -50000\" "
        "end=\"40000, 3\"/></view>");
    auto const* const slide = dynamic_cast<gui::SlideAnim const*>(root->FindAnim("go").Get());
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->m_vStart, (math::Vec2D{10, -limit}));
    EXPECT_EQ(slide->m_vEnd, (math::Vec2D{limit, 3}));
    EXPECT_NE(Debug().find("\"s\" has start \"curr, -50000\""), std::string::npos) << Debug();
    EXPECT_NE(Debug().find("\"s\" has end \"40000, 3\""), std::string::npos) << Debug();
}

TEST_F(TreeTest, TextParsers) {
    // Components left out of a colour default to 1, and the empty string gives opaque white.
    EXPECT_EQ(View::ParseColor("255,128"), (gfx::Color4{1, Fixed(128 / 255.0f), 1, 1}));
    EXPECT_EQ(View::ParseColor(""), (gfx::Color4{1, 1, 1, 1}));
    // "curr" takes the given default for that component in any case. A component that is left out
    // reads as 0, not as the default.
    EXPECT_EQ(View::ParseVec2D("curr, 5", 3, 4), (math::Vec2D{3, 5}));
    EXPECT_EQ(View::ParseVec2D("7, CURR", 3, 4), (math::Vec2D{7, 4}));
    EXPECT_EQ(View::ParseVec2D("", 3, 4), math::Vec2D::ZERO);
    EXPECT_EQ(View::ParseVec2D("8", 3, 4), (math::Vec2D{8, 0}));
    EXPECT_EQ(View::ParseVec3D("1.5"), (math::Vec3D{1.5, 0, 0}));
    // A non-numeric component reads as 0, and components past the third are ignored.
    EXPECT_EQ(View::ParseVec3D("x, 2, 3, 4"), (math::Vec3D{0, 2, 3}));
    // To the nearest 1/65536, halves away from zero.
    EXPECT_EQ(View::ParseVec3D("0.00001").x.Raw(), 1);
    EXPECT_EQ(View::ParseVec3D("-0.00001").x.Raw(), -1);
    EXPECT_EQ(View::ParseVec3D("0.1").x.Raw(), 6554);
}

TEST_F(TreeTest, LookupsInTheTree) {
    View* const root = Load(
        "<view name=\"root\" tag=\"1\">"
        "<view name=\"a\" tag=\"2\" disabled=\"true\">"
        "<view name=\"target\" tag=\"3\"><view name=\"leaf\"/></view></view>"
        "<view name=\"target\" tag=\"4\" depth=\"1\" is_root=\"true\">"
        "<view name=\"inner\"/></view></view>");
    ASSERT_NE(root, nullptr);
    View* const a = root->GetChild(0);
    View* const group = root->GetChild(1);
    ASSERT_NE(group, nullptr);
    // Pre-order: the grandchild comes before the later sibling; never the view itself.
    EXPECT_EQ(root->GetSubview("target")->GetTag(), 3);
    EXPECT_EQ(root->GetSubview("root"), nullptr);
    EXPECT_EQ(root->GetSubviewWithTag(4), group);
    // GetChildByID searches direct children only, so the tag-3 grandchild is not found.
    EXPECT_EQ(root->GetChildByID(3), nullptr);
    EXPECT_EQ(root->GetChildByID(4), group);
    // A negative index counts from the end: -2 of two children is the first, a.
    EXPECT_EQ(root->GetSubviewWithIndex(-2), a);
    EXPECT_EQ(root->GetSubviewWithIndex(1), group);
    EXPECT_EQ(root->GetChild(2), nullptr);
    View* const leaf = root->GetSubview("leaf");
    // GetRoot returns the nearest ancestor marked is_root, which leaf lacks. GetTrueRoot climbs to
    // the top of the tree.
    EXPECT_EQ(leaf->GetRoot(), nullptr);
    EXPECT_EQ(leaf->GetTrueRoot(), root);
    EXPECT_EQ(root->GetSubview("inner")->GetRoot(), group);
    // A view counts as disabled when any ancestor is, and the group's sibling a does not affect
    // it.
    EXPECT_TRUE(leaf->IsDisabled());
    EXPECT_FALSE(group->IsDisabled());
    EXPECT_EQ(leaf->GetController(), &m_controller);
    LogController own;
    // GetController returns the nearest controller found walking up the tree, so only a's subtree
    // sees the override.
    a->m_pController = &own;
    EXPECT_EQ(leaf->GetController(), &own);
    EXPECT_EQ(group->GetController(), &m_controller);
}

// A deleted view leaves its parent's child list, so the parent never reaches it again; a view
// its parent does not list may outlive the parent.
TEST_F(TreeTest, DeletingAViewUnlinksItFromItsParent) {
    View* const root = Load("<view><view name=\"a\"/><view name=\"b\"/><view name=\"c\"/></view>");
    // Loading placed the equal-depth children as c, b, a. The frames and the render that follow
    // run through the list once b is gone.
    delete root->GetSubview("b");
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"c", "a"}));
    Frames(root, 2);
    root->Render(true);
    EXPECT_EQ(root->GetSubview("b"), nullptr);

    View* const parent = new View("parent", nullptr);
    // Given a parent at construction but not added to its child list, loose is not deleted with
    // the parent and is deleted on its own.
    View* const loose = new View("loose", parent);
    EXPECT_EQ(parent->GetChild(0), nullptr);
    delete parent;
    delete loose;
}

}  // namespace
}  // namespace guitest
