// io::TouchManager: the frame's drain of the touch queue into the touch state and the pointer
// state of io::Input, and the queue's registration over the manager's life.
#include "io/IO_Input.h"
#include "io/IO_TouchManager.h"
#include "vask/InputInjection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Halvorin::Vask::HostCountEventListeners;
using Halvorin::Vask::HostPushTouch;
using io::Input;
using io::TouchManager;

struct Sample {
    bool touching;
    int x;
    int y;
};

class TouchManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::s_bPointerDown = false;
        Input::s_bPointerJustDown = false;
        Input::s_iPointerX = 0;
        Input::s_iPointerY = 0;
        m_pTouch = std::make_unique<TouchManager>();
    }

    std::unique_ptr<TouchManager> m_pTouch;
};

TEST_F(TouchManagerTest, EachFrameTakesTheSamplesSinceThePrevious) {
    struct Frame {
        std::vector<Sample> samples;
        int count;
        int x, y;
        bool down, justDown;
    };
    Frame const frames[] = {
        {{}, 0, 0, 0, false, false},
        // A touch starts: just down for one frame only.
        {{{true, 10, 20}}, 1, 10, 20, true, true},
        {{{true, 12, 22}, {true, 30, 40}}, 1, 30, 40, true, false},
        // Nothing new: the touch goes on where it was.
        {{}, 1, 30, 40, true, false},
        // Down then up within one frame: the last sample wins, with the up position.
        {{{true, 50, 60}, {false, 55, 65}}, 0, 55, 65, false, false},
        {{}, 0, 55, 65, false, false},
        // Up then down again: a new touch.
        {{{false, 1, 1}, {true, 319, 239}}, 1, 319, 239, true, true},
        // Off the screen's edge, negative coordinates stay negative.
        {{{true, -5, 300}}, 1, -5, 300, true, false},
    };
    int number = 0;
    for (Frame const& frame : frames) {
        for (Sample const& s : frame.samples) {
            HostPushTouch(s.touching, s.x, s.y);
        }
        m_pTouch->Update(1);
        math::Vec2D const position = m_pTouch->GetTouchPosition(7);
        EXPECT_EQ(m_pTouch->m_uiTouchCount, frame.count) << "frame " << number;
        EXPECT_EQ(position.x, math::Fixed(frame.x)) << "frame " << number;
        EXPECT_EQ(position.y, math::Fixed(frame.y)) << "frame " << number;
        EXPECT_EQ(Input::s_bPointerDown, frame.down) << "frame " << number;
        EXPECT_EQ(Input::s_bPointerJustDown, frame.justDown) << "frame " << number;
        if (!frame.samples.empty()) {
            EXPECT_EQ(Input::s_iPointerX, frame.x) << "frame " << number;
            EXPECT_EQ(Input::s_iPointerY, frame.y) << "frame " << number;
        }
        ++number;
    }
    EXPECT_FALSE(m_pTouch->IsDoubleTap());
    EXPECT_FALSE(m_pTouch->IsTouchDoubleTap(0));
}

TEST_F(TouchManagerTest, TheQueueKeepsTheNewestSamplesWhenNobodyTakesThem) {
    constexpr int kExtra = 5;
    int const total = static_cast<int>(Halvorin::Vask::CTouchEventQueue::kCapacity) + kExtra;
    for (int i = 0; i < total; ++i) {
        HostPushTouch(true, i, 0);
    }
    std::vector<Halvorin::Vask::tTouchEvent> const& samples = m_pTouch->m_queue.GetQueue();
    ASSERT_EQ(samples.size(), Halvorin::Vask::CTouchEventQueue::kCapacity);
    EXPECT_EQ(samples.front().m_iX, kExtra);
    EXPECT_EQ(samples.back().m_iX, total - 1);
}

TEST_F(TouchManagerTest, ATouchDuringATeardownIsSeenOnlyThroughNewSamples) {
    EXPECT_EQ(HostCountEventListeners(), 1u);
    HostPushTouch(true, 100, 100);
    m_pTouch->Update(1);
    EXPECT_TRUE(Input::s_bPointerDown);

    m_pTouch.reset();
    EXPECT_EQ(HostCountEventListeners(), 0u);
    HostPushTouch(true, 150, 150);  // heard by nobody

    m_pTouch = std::make_unique<TouchManager>();
    m_pTouch->Update(1);
    EXPECT_EQ(m_pTouch->m_uiTouchCount, 0);
    // The pointer state belongs to io::Input and keeps what the old manager left.
    EXPECT_TRUE(Input::s_bPointerDown);
    EXPECT_EQ(Input::s_iPointerX, 100);
    HostPushTouch(true, 160, 150);
    m_pTouch->Update(1);
    EXPECT_EQ(m_pTouch->m_uiTouchCount, 1);
    EXPECT_FALSE(Input::s_bPointerJustDown);
}

}  // namespace
