// Owners that delete their screen from inside a report of it (a "call" action, the end of an
// animation, a touch notice, a finish callback): the deletion waits until the tree has finished
// reporting, so no code runs on a deleted view (the sanitizer build checks that), and the
// screen reports nothing more once it is thrown away.
#include "GuiFixture.h"

#include <string>
#include <vector>

namespace guitest {
namespace {

using gui::View;

class DeferredDeletionTest : public GuiTest {
public:
    // What an owner does with a screen it is done with.
    void ThrowAway() {
        Release(m_pScreen);
        View::Destroy(m_pScreen);
        m_pScreen = nullptr;
    }

protected:
    View* m_pScreen = nullptr;
};

char const kScreen[] =
    "<view name=\"screen\">"
    "<anim name=\"close\" type=\"delay\" duration=\"0.1\" end_event=\"Closed\"/>"
    "<event type=\"Closed\" do=\"call AfterClose\"/>"
    "<view name=\"first\" size=\"40,40\"><event type=\"OnTouch\" do=\"call Quit\"/>"
    "<event type=\"OnTouch\" do=\"call AfterQuit\"/></view>"
    "<view name=\"second\" x=\"100\" size=\"40,40\"><event type=\"Go\" do=\"call Quit\"/>"
    "</view></view>";

TEST_F(DeferredDeletionTest, CallDeletingItsScreen) {
    m_pScreen = Load(kScreen);
    ASSERT_NE(m_pScreen, nullptr);
    m_controller.m_onCall = [this](char const* const function) {
        if (std::string(function) == "Quit") {
            ThrowAway();
        }
    };
    Touch(10, 10);
    Frame(m_pScreen);
    m_controller.Take();
    Lift();
    View* const screen = m_pScreen;
    Frame(screen);
    // The second handler of the same event and every later report are dropped.
    EXPECT_EQ(m_controller.Take(), std::vector<std::string>({"up first", "call Quit"}));
    EXPECT_EQ(m_pScreen, nullptr);
}

TEST_F(DeferredDeletionTest, TouchNoticeDeletingItsScreen) {
    m_pScreen = Load(kScreen);
    ASSERT_NE(m_pScreen, nullptr);
    m_controller.m_onTouched = [this](View*) { ThrowAway(); };
    Touch(110, 10);
    Frame(m_pScreen);
    Lift();
    m_controller.Take();
    View* const screen = m_pScreen;
    Frame(screen);
    EXPECT_EQ(m_controller.Take(), std::vector<std::string>({"up second", "touched second"}));
}

TEST_F(DeferredDeletionTest, AnimationEndDeletingItsScreen) {
    m_pScreen = Load(kScreen);
    ASSERT_NE(m_pScreen, nullptr);
    m_controller.m_onAnimFinished = [this](View*) { ThrowAway(); };
    m_pScreen->AddAnimation(m_pScreen->FindAnim("close"));
    m_pScreen->GetSubview("first")->FadeOut(0.1, 1, nullptr, nullptr);
    while (m_pScreen != nullptr) {
        Frame(m_pScreen, 0.125);
    }
    // The screen's own animation ends first and throws it away: no end event, and its child's
    // fade is never reported.
    EXPECT_EQ(m_controller.Take(), std::vector<std::string>{"anim screen close"});
}

TEST_F(DeferredDeletionTest, FinishCallbackDeletingItsScreen) {
    m_pScreen = Load(kScreen);
    ASSERT_NE(m_pScreen, nullptr);
    m_pScreen->m_pController = nullptr;
    auto const done = [](View*, void* const user) {
        static_cast<DeferredDeletionTest*>(user)->ThrowAway();
    };
    m_pScreen->GetSubview("second")->FadeOut(0, 1, done, this);
    int frames = 0;
    while (m_pScreen != nullptr && frames < 10) {
        Frame(m_pScreen);
        ++frames;
    }
    // The fade's step, its end, and the callback's turn at the next frame.
    EXPECT_EQ(frames, 3);
}

// An event fired by the owner, outside any processing, still defers: the tree is deleted when
// the firing returns. Destroy outside of any report deletes at once.
TEST_F(DeferredDeletionTest, FiredByTheOwnerAndOutsideReports) {
    m_pScreen = Load(kScreen);
    ASSERT_NE(m_pScreen, nullptr);
    m_controller.m_onCall = [this](char const*) { ThrowAway(); };
    m_pScreen->GetSubview("second")->TriggerEvent("Go", false, 1);
    EXPECT_EQ(m_pScreen, nullptr);
    EXPECT_EQ(View::m_plDestroyed, nullptr);

    View* const other = Load(kScreen);
    Release(other);
    View::Destroy(other->GetSubview("first"));
    EXPECT_EQ(other->GetSubview("first"), nullptr);
    View::Destroy(other);
    View::Destroy(nullptr);
}

// A child thrown away while its siblings are processed stays hidden until the frame's end; the
// siblings after it are still processed.
TEST_F(DeferredDeletionTest, ChildDeletedDuringItsParentsFrame) {
    m_pScreen = Load(
        "<view name=\"screen\"><view name=\"a\" depth=\"1\"><anim name=\"end\" type=\"delay\" "
        "duration=\"0\"/><event type=\"OnCreate\" do=\"add_anim(end)\"/></view>"
        "<view name=\"b\" depth=\"2\"><anim name=\"end\" type=\"delay\" duration=\"0\"/>"
        "<event type=\"OnCreate\" do=\"add_anim(end)\"/></view></view>");
    ASSERT_NE(m_pScreen, nullptr);
    m_controller.m_onAnimFinished = [](View* const view) {
        if (std::string(view->GetName()) == "a") {
            View::Destroy(view);
        }
    };
    Frames(m_pScreen, 2);
    EXPECT_EQ(m_controller.Take(), (std::vector<std::string>{"anim a end", "anim b end"}));
    EXPECT_EQ(m_pScreen->GetSubview("a"), nullptr);
    EXPECT_NE(m_pScreen->GetSubview("b"), nullptr);
}

}  // namespace
}  // namespace guitest
