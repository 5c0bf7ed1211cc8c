// io::Input: device button words through the button service's event thread into the live sets,
// the mapping table, the frame latch (with presses racing it) and the listener's lifetime.
#include "io/IO_Input.h"
#include "vask/ButtonVun.h"
#include "vask/InputInjection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Halvorin::Vask::HostCountButtonListeners;
using Halvorin::Vask::HostFlushButtonEvents;
using Halvorin::Vask::HostPushButtons;
using io::Input;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::ClearAllKeys();
        Input::Init();
    }
    void TearDown() override {
        Input::Close();
        Input::ClearAllKeys();
    }

    // One button event as the device sends it, delivered before this returns.
    static void Send(std::uint32_t const state, std::uint32_t const transition) {
        ASSERT_TRUE(HostPushButtons(state, transition));
        HostFlushButtonEvents();
    }
};

TEST_F(InputTest, DeviceButtonsMapToTheGameButtons) {
    struct Case {
        std::uint32_t device;
        ButtonMask game;
    };
    Case const cases[] = {
        {0x1, io::kButtonUp},
        {0x2, io::kButtonDown},
        {0x4, io::kButtonRight},
        {0x8, io::kButtonLeft},
        {0x10, io::kButtonA},
        {0x20, io::kButtonB},
        {0x40, 0x80},
        {0x80, 0x100},
        {0x100, io::kButtonHome},
        {0x200, io::kButtonHint},
        {0x400, 0x400},
        {0x800, 0},
        {0x1000, 0},
        {0x2000, 0},
        {0x4000, 0},
    };
    for (Case const& c : cases) {
        Input::ClearAllKeys();
        Send(c.device, c.device);
        EXPECT_EQ(Input::s_uiUpdate.load(), c.game) << std::hex << "device bit 0x" << c.device;
        EXPECT_EQ(Input::s_uiUpdatePressed.load(), c.game) << std::hex << "0x" << c.device;
        // Going up clears the held bit only.
        Send(0, c.device);
        EXPECT_EQ(Input::s_uiUpdate.load(), 0u) << std::hex << "0x" << c.device;
        EXPECT_EQ(Input::s_uiUpdatePressed.load(), c.game) << std::hex << "0x" << c.device;
    }
}

TEST_F(InputTest, OnlyTheChangedButtonsOfAnEventCount) {
    Send(0x10 | 0x20, 0x10 | 0x20);
    Input::Latch();
    // B is still held (its state bit is set) but did not change: A goes up, nothing else moves.
    Send(0x20 | 0x1, 0x10);
    EXPECT_EQ(Input::s_uiUpdate.load(), io::kButtonB);
    EXPECT_EQ(Input::s_uiUpdatePressed.load(), 0u);
    // Several buttons in one event.
    Send(0x20 | 0x1 | 0x8, 0x1 | 0x8 | 0x20);
    EXPECT_EQ(Input::s_uiUpdate.load(), io::kButtonB | io::kButtonUp | io::kButtonLeft);
    EXPECT_EQ(Input::s_uiUpdatePressed.load(), io::kButtonB | io::kButtonUp | io::kButtonLeft);
}

TEST_F(InputTest, TheLatchGivesEachFrameAStablePicture) {
    Send(0x10, 0x10);
    Input::Latch();
    EXPECT_EQ(Input::s_uiQuery, io::kButtonA);
    EXPECT_EQ(Input::s_uiQueryPressed, io::kButtonA);
    EXPECT_EQ(Input::s_uiUpdatePressed.load(), 0u);

    // Held on: the next frame sees it held but not newly pressed.
    Input::Latch();
    EXPECT_EQ(Input::s_uiQuery, io::kButtonA);
    EXPECT_EQ(Input::s_uiQueryPressed, 0u);

    // A press and a release between two latches: pressed this frame, not held.
    Send(0x10 | 0x20, 0x20);
    Send(0x10, 0x20);
    Input::Latch();
    EXPECT_EQ(Input::s_uiQuery, io::kButtonA);
    EXPECT_EQ(Input::s_uiQueryPressed, io::kButtonB);

    Input::ClearAllKeys();
    EXPECT_EQ(Input::s_uiUpdate.load() | Input::s_uiUpdatePressed.load() | Input::s_uiQuery |
                  Input::s_uiQueryPressed,
              0u);
}

// Presses arrive on the event thread while the game thread latches as fast as it can. Each
// press waits until a frame has seen it, so a press lost between reading and clearing the
// pressed set would stall the sender; one seen twice would count twice.
TEST_F(InputTest, NoPressIsLostOrRepeatedWhileTheLatchRuns) {
    constexpr int kPresses = 3000;
    std::atomic<int> seen{0};
    std::atomic<bool> done{false};
    std::thread game([&] {
        while (!done) {
            Input::Latch();
            if ((Input::s_uiQueryPressed & io::kButtonA) != 0) {
                ++seen;
            }
        }
    });
    bool stalled = false;
    for (int press = 1; press <= kPresses && !stalled; ++press) {
        HostPushButtons(0x10, 0x10);
        HostPushButtons(0, 0x10);
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (seen < press && !stalled) {
            stalled = std::chrono::steady_clock::now() > deadline;
            std::this_thread::yield();
        }
        if (seen > press) {
            break;
        }
    }
    HostFlushButtonEvents();
    done = true;
    game.join();
    EXPECT_FALSE(stalled) << "a press was lost after " << seen << " presses";
    EXPECT_EQ(seen.load(), kPresses);
}

TEST_F(InputTest, NoEventArrivesOutsideInitAndClose) {
    EXPECT_EQ(HostCountButtonListeners(), 1u);
    Send(0x10, 0x10);
    Input::Close();
    EXPECT_EQ(HostCountButtonListeners(), 0u);
    EXPECT_EQ(Input::s_pListener, nullptr);
    // The sets outlive the listener; events meanwhile go nowhere.
    EXPECT_FALSE(HostPushButtons(0x10 | 0x20, 0x20));
    EXPECT_EQ(Input::s_uiUpdate.load(), io::kButtonA);

    // Every engine build registers a new listener.
    for (int build = 0; build < 3; ++build) {
        Input::Init();
        Send(0x10 | 0x20, 0x20);
        EXPECT_EQ(Input::s_uiUpdate.load(), io::kButtonA | io::kButtonB);
        Send(0x10, 0x20);
        Input::Close();
    }
    Input::Init();
}

}  // namespace
