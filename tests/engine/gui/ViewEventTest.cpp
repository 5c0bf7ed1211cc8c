// Layout events: how "event" elements parse, which handlers run for a fired name and in what
// order, the actions, passing events between views, and handlers that layouts get wrong.
#include "GuiFixture.h"

#include <string>
#include <vector>

namespace guitest {
namespace {

using gui::View;
using math::Fixed;

class EventTest : public GuiTest {};

// Each "do" text fired as "Go" on a view under a controller: what reaches the controller.
TEST_F(EventTest, CallArgumentsAsParsed) {
    struct Case {
        char const* action;
        std::vector<std::string> log;
    };
    // Read as worked examples. "CALL Buy(3, gold)" logs "call Buy 3 gold", so the verb matches in
    // any case and the arguments are logged space-separated. ".25" logs "0.25", so a number is
    // logged as a number, while "abc-1" stays as text. An unknown verb or a bare "call" logs
    // nothing.
    Case const cases[] = {
        {"call GoBack", {"call GoBack"}},
        {"CALL Buy(3, gold)", {"call Buy 3 gold"}},
        {"call F(-1.5)", {"call F -1.5"}},
        {"call F(abc-1)", {"call F abc-1"}},
        {"call F(.25,x y)", {"call F 0.25 x y"}},
        {"shout Loudly", {}},
        {"call", {}},
    };
    for (Case const& c : cases) {
        View* const root =
            Load(std::string("<view><event type=\"Go\" do=\"") + c.action + "\"/></view>");
        ASSERT_NE(root, nullptr);
        // The third argument is the force; as ForceDisabledViewsAndRecursion shows, 1 also reaches
        // disabled views and 0 reaches only enabled ones.
        root->TriggerEvent("Go", false, 1);
        // Take empties the controller's log, so each case compares only its own lines.
        EXPECT_EQ(m_controller.Take(), c.log) << c.action;
    }
}

TEST_F(EventTest, HandlersRunOncePerFiringInDocumentOrder) {
    View* const root = Load(
        "<view name=\"v\"><event type=\"OnTouch,OnDown,OnDown\" do=\"call First\"/>"
        "<event type=\"OnDown\" do=\"call Second\"/><event type=\"ondown\" do=\"call Never\"/>"
        "</view>");
    // "OnDown" named twice in one type list still runs "call First" once. The "ondown" handler
    // never runs, so names match case-sensitively, and First comes before Second in document
    // order.
    root->TriggerEvent(gui::kEventOnDown, false);
    EXPECT_EQ(m_controller.Take(), (std::vector<std::string>{"call First", "call Second"}));
    root->TriggerEvent(gui::kEventOnTouch, false);
    EXPECT_EQ(m_controller.Take(), std::vector<std::string>{"call First"});
    root->TriggerEvent(static_cast<gui::EEventType>(32), false);
    EXPECT_EQ(m_controller.Take(), std::vector<std::string>());
    // GetRawEvent counts event elements from 0, so 1 is the second element, and 3, one past the
    // last, gives nullptr.
    ASSERT_NE(root->GetRawEvent(1), nullptr);
    EXPECT_STREQ(root->GetRawEvent(1)->m_sDo, "call Second");
    EXPECT_EQ(root->GetRawEvent(3), nullptr);
}

// Force 0 reaches only enabled views; recursion reaches children whatever the parent had.
TEST_F(EventTest, ForceDisabledViewsAndRecursion) {
    View* const root = Load(
        "<view name=\"root\" disabled=\"true\"><event type=\"Ping\" do=\"call Root\"/>"
        "<view name=\"child\"><event type=\"Ping\" do=\"call Child\"/></view>"
        "<event type=\"Quiet\" do=\"trigger_event(Ping, 0)\"/>"
        "<event type=\"Loud\" do=\"trigger_event(Ping)\"/></view>");
    // Force 0 on the disabled root without recursion runs nothing.
    root->TriggerEvent("Ping", false, 0);
    EXPECT_EQ(m_controller.Take(), std::vector<std::string>());
    // Even with recursion, force 0 leaves the enabled child silent under the disabled root.
    root->TriggerEvent("Ping", true, 0);
    EXPECT_EQ(m_controller.Take(), std::vector<std::string>());
    // Force 1 runs the root's handler before the child's.
    root->TriggerEvent("Ping", true, 1);
    EXPECT_EQ(m_controller.Take(), (std::vector<std::string>{"call Root", "call Child"}));
    // Quiet itself runs at force 1, but its trigger_event passes force 0, so the disabled root
    // ignores Ping.
    root->TriggerEvent("Quiet", false, 1);
    EXPECT_EQ(m_controller.Take(), std::vector<std::string>());
    // With no force argument, trigger_event gives the same log as the direct force-1 call.
    root->TriggerEvent("Loud", true, 1);
    EXPECT_EQ(m_controller.Take(), (std::vector<std::string>{"call Root", "call Child"}));
    // A name without handlers on the root still reaches the children.
    root->m_bDisabled = false;
    root->TriggerEvent("Nothing", true, 1);
    EXPECT_EQ(m_controller.Take(), std::vector<std::string>());
}

TEST_F(EventTest, SendEventTargets) {
    View* const root = Load(
        "<view name=\"top\"><event type=\"Hit\" do=\"call Top\"/>"
        "<view name=\"group\" is_root=\"true\"><event type=\"Hit\" do=\"call Group\"/>"
        "<view name=\"sender\"><event type=\"ToRoot\" do=\"send_event(root, Hit)\"/>"
        "<event type=\"ToParent\" do=\"send_event(parent, Hit)\"/>"
        "<event type=\"ToTop\" do=\"send_event(top, Hit)\"/>"
        "<event type=\"ToOther\" do=\"send_event(other, Hit, 0)\"/>"
        "<event type=\"ToNobody\" do=\"send_event(nobody, Hit)\"/>"
        "<event type=\"Broken\" do=\"send_event(parent)\"/></view></view>"
        "<view name=\"other\" disabled=\"true\"><event type=\"Hit\" do=\"call Other\"/></view>"
        "</view>");
    View* const sender = root->GetSubview("sender");
    struct Case {
        char const* event;
        std::vector<std::string> log;
    };
    // "root" reaches "top", not the is_root view "group"; "parent" reaches "group". The disabled
    // "other" ignores force 0, an unknown name reaches no view, and Broken lacks an event name.
    Case const cases[] = {
        {"ToRoot", {"call Top"}}, {"ToParent", {"call Group"}},
        {"ToTop", {"call Top"}},  {"ToOther", {}},
        {"ToNobody", {}},         {"Broken", {}},
    };
    for (Case const& c : cases) {
        sender->TriggerEvent(c.event, false, 1);
        EXPECT_EQ(m_controller.Take(), c.log) << c.event;
    }
    // Only the Broken case writes this line.
    EXPECT_NE(Debug().find("send_event on \"sender\" needs a target and an event name"),
              std::string::npos);
}

TEST_F(EventTest, SetProperties) {
    View* const root = Load(
        "<view color=\"255,255,255,51\" disabled=\"true\">"
        "<event type=\"A\" do=\"set color(255, 127.5, 0)\"/>"
        "<event type=\"B\" do=\"set FADE(0.5)\"/><event type=\"C\" do=\"set scale(2)\"/>"
        "<event type=\"D\" do=\"set scale(2,3)\"/><event type=\"E\" do=\"set rotate(180)\"/>"
        "<event type=\"F\" do=\"set disable(0)\"/><event type=\"G\" do=\"set visible(no)\"/>"
        "<event type=\"H\" do=\"set visible(True)\"/><event type=\"I\" do=\"set color(1)\"/>"
        "<event type=\"J\" do=\"set subimage(1,2,3,4)\"/><event type=\"K\" do=\"set wobble\"/>"
        "</view>");
    // Three arguments set only red, green and blue, so the alpha stays 51/255 = 0.2. Channels are
    // read out of 255, so 127.5 gives 0.5.
    root->TriggerEvent("A", false, 1);
    EXPECT_EQ(root->m_color, (gfx::Color4{1, 0.5, 0, Fixed(0.2)}));
    // "FADE" matches in any case and changes only the alpha.
    root->TriggerEvent("B", false, 1);
    EXPECT_EQ(root->m_color, (gfx::Color4{1, 0.5, 0, 0.5}));
    root->TriggerEvent("C", false, 1);
    EXPECT_EQ(root->m_vScale, (math::Vec2D{2, 2}));
    root->TriggerEvent("D", false, 1);
    EXPECT_EQ(root->m_vScale, (math::Vec2D{2, 3}));
    // 180 degrees is stored in radians: the same raw value ViewAnimationTest names kPi.
    root->TriggerEvent("E", false, 1);
    EXPECT_EQ(root->m_vRotation.z, Fixed::FromRaw(205887));
    root->TriggerEvent("F", false, 1);
    EXPECT_FALSE(root->m_bDisabled);
    // "no" reads as false and "True" as true.
    root->TriggerEvent("G", false, 1);
    EXPECT_FALSE(root->m_bVisible);
    root->TriggerEvent("H", false, 1);
    EXPECT_TRUE(root->m_bVisible);
    for (char const* const event : {"I", "J", "K"}) {
        root->TriggerEvent(event, false, 1);
    }
    EXPECT_EQ(root->m_color, (gfx::Color4{1, 0.5, 0, 0.5}));
    // The root has no name, so the line quotes an empty name.
    EXPECT_NE(Debug().find("set color on \"\" needs 3 arguments, has 1"), std::string::npos);
}

// Handlers a layout gets wrong are reported and never read past what they hold.
TEST_F(EventTest, DamagedHandlersGiveADebugLine) {
    struct Case {
        char const* element;
        char const* line;
    };
    // The ten-name type ignores names past the eighth; "Go" is ninth, so firing Go runs nothing.
    // The trigger_event and send_event cases stop at the nesting or count limit. The last case's
    // empty line is found in any capture, so that case checks only the empty controller log.
    Case const cases[] = {
        {"<event type=\"Go\"/>", "an event without \"type\" or \"do\" on \"v\" is skipped"},
        {"<event do=\"call X\"/>", "an event without \"type\" or \"do\" on \"v\" is skipped"},
        {"<event type=\"Go\" do=\"set ()\"/>", "names no function or property"},
        {"<event type=\"A,B,C,D,E,F,G,H,Go,J\" do=\"call X\"/>",
         "has more than 8 names; \"Go\" and later are ignored"},
        {"<event type=\"Later\" do=\"call X(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18)\"/>",
         "has more than 16 arguments"},
        {"<event type=\"Go\" do=\"trigger_event(Go)\"/>",
         "fire events more than 16 deep or 256 times"},
        {"<event type=\"Go\" do=\"send_event(root, Go)\"/>",
         "fire events more than 16 deep or 256 times"},
        // Each firing fires two more: bounded in all, not only in depth.
        {"<event type=\"Go\" do=\"trigger_event(Go)\"/><event type=\"Go\" "
         "do=\"trigger_event(Go)\"/>",
         "fire events more than 16 deep or 256 times"},
        {"<event type=\"Go\" do=\"add_anim(1, missing)\"/>", ""},
    };
    for (Case const& c : cases) {
        // Clearing the capture first ties each found line to its own case.
        Halvorin::Vask::ClearDebugCapture();
        View* const root = Load(std::string("<view name=\"v\">") + c.element + "</view>");
        ASSERT_NE(root, nullptr);
        root->TriggerEvent("Go", false, 1);
        EXPECT_NE(Debug().find(c.line), std::string::npos) << c.element << "\n" << Debug();
        EXPECT_EQ(m_controller.Take(), std::vector<std::string>()) << c.element;
    }
    // The long type name is kept to its first 31 characters, "ANameMuchLongerThanThirtyOneCha".
    // Firing that prefix therefore runs the handler.
    View* const longName =
        Load("<view><event type=\"ANameMuchLongerThanThirtyOneCharacters\" do=\"call X\"/></view>");
    longName->TriggerEvent("ANameMuchLongerThanThirtyOneCha", false, 1);
    EXPECT_EQ(m_controller.Take(), std::vector<std::string>{"call X"});
}

}  // namespace
}  // namespace guitest
