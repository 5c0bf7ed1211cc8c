// io::Keyboard: the key table, the handler lists in registration order and their lifetime, and
// the on-screen keyboard switch.
#include "core/LinkedList.h"
#include "io/IO_Keyboard.h"
#include "platform/TobbPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using io::Keyboard;

std::vector<std::string> g_calls;

void Record(Keyboard::KeyType const type, int const key, void* const userData) {
    g_calls.push_back(std::string(static_cast<char const*>(userData)) + ":" + std::to_string(type) +
                      ":" + std::to_string(key));
}

// Unregisters itself from the key-down list while it runs.
void RecordOnce(Keyboard::KeyType const type, int const key, void* const userData) {
    Record(type, key, userData);
    Keyboard::UnregisterKeyDownHandler(RecordOnce, userData);
}

char kFirst[] = "first";
char kSecond[] = "second";

class KeyboardTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (void* const data : {static_cast<void*>(kFirst), static_cast<void*>(kSecond)}) {
            Keyboard::UnregisterKeyDownHandler(Record, data);
            Keyboard::UnregisterKeyDownHandler(RecordOnce, data);
            Keyboard::UnregisterKeyUpHandler(Record, data);
        }
        for (int key = 0; key < Keyboard::kKeyCount; ++key) {
            Keyboard::KeyUp(key);
        }
        Keyboard::GetLastKey();
        g_calls.clear();
    }
};

TEST_F(KeyboardTest, KeysReachTheHandlersInRegistrationOrder) {
    Keyboard::RegisterKeyDownHandler(Record, kFirst);
    Keyboard::RegisterKeyDownHandler(Record, kSecond);
    Keyboard::RegisterKeyUpHandler(Record, kSecond);

    Keyboard::KeyPressed('h');
    Keyboard::EnterPressed();
    Keyboard::BackspacePressed();
    Keyboard::KeyUp('h');
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"first:0:104", "second:0:104", "first:2:0", "second:2:0",
                                        "first:1:0", "second:1:0", "second:0:104"}));
}

TEST_F(KeyboardTest, TheKeyTableCoversZeroTo255) {
    struct Case {
        int key;
        bool held;
    };
    Case const cases[] = {{0, true},    {'a', true},  {255, true},
                          {256, false}, {300, false}, {-1, false}};
    Keyboard::RegisterKeyDownHandler(Record, kFirst);
    for (Case const& c : cases) {
        g_calls.clear();
        Keyboard::KeyPressed(c.key);
        // Every key reaches the handlers and becomes the last key, held or not.
        EXPECT_EQ(g_calls, std::vector<std::string>{"first:0:" + std::to_string(c.key)});
        EXPECT_EQ(Keyboard::IsKeyDown(c.key), c.held) << c.key;
        EXPECT_EQ(Keyboard::GetLastKey(), c.key);
        EXPECT_EQ(Keyboard::GetLastKey(), 0);
        Keyboard::KeyUp(c.key);
        EXPECT_FALSE(Keyboard::IsKeyDown(c.key)) << c.key;
    }
}

TEST_F(KeyboardTest, ListsExistOnlyWhileTheyHoldHandlers) {
    EXPECT_EQ(Keyboard::m_plKeyDownHandlers, nullptr);
    Keyboard::RegisterKeyDownHandler(Record, kFirst);
    Keyboard::RegisterKeyDownHandler(Record, kFirst);
    Keyboard::RegisterKeyDownHandler(Record, kSecond);
    ASSERT_NE(Keyboard::m_plKeyDownHandlers, nullptr);
    EXPECT_EQ(Keyboard::m_plKeyUpHandlers, nullptr);

    // Both records of (Record, first) go at once; a function that was never registered or other
    // user data change nothing.
    Keyboard::UnregisterKeyDownHandler(Record, kFirst);
    Keyboard::UnregisterKeyDownHandler(RecordOnce, kSecond);
    Keyboard::UnregisterKeyUpHandler(Record, kSecond);
    EXPECT_EQ(Keyboard::m_plKeyDownHandlers->GetCount(), 1);

    Keyboard::UnregisterKeyDownHandler(Record, kSecond);
    EXPECT_EQ(Keyboard::m_plKeyDownHandlers, nullptr);
    Keyboard::RegisterKeyDownHandler(Record, kSecond);
    ASSERT_NE(Keyboard::m_plKeyDownHandlers, nullptr);
    EXPECT_EQ(Keyboard::m_plKeyDownHandlers->GetCount(), 1);
}

TEST_F(KeyboardTest, AHandlerMayUnregisterItselfWhileItRuns) {
    // Alone: its list goes while the handler runs.
    Keyboard::RegisterKeyDownHandler(RecordOnce, kFirst);
    Keyboard::KeyPressed('x');
    EXPECT_EQ(Keyboard::m_plKeyDownHandlers, nullptr);

    // Among others: the rest still run, this time and the next.
    Keyboard::RegisterKeyDownHandler(RecordOnce, kFirst);
    Keyboard::RegisterKeyDownHandler(Record, kSecond);
    Keyboard::KeyPressed('y');
    Keyboard::KeyPressed('z');
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first:0:120", "first:0:121", "second:0:121",
                                                 "second:0:122"}));
}

// A platform that reports its keyboards as a test sets them and counts the show and hide calls.
class KeyboardPlatform : public grelm::TobbPlatform {
public:
    KeyboardPlatform() : TobbPlatform(60) {}
    bool HasPhysicalKeyboard() override { return m_bPhysical; }
    bool HasVirtualKeyboard() override { return m_bVirtual; }
    void ShowVirtualKeyboard(char const* text) override { m_sShown = text; }
    void HideVirtualKeyboard() override { ++m_iHidden; }

    bool m_bPhysical = true;
    bool m_bVirtual = true;
    std::string m_sShown;
    int m_iHidden = 0;
};

TEST_F(KeyboardTest, TheOnScreenKeyboardShowsOnlyWithoutAPhysicalOne) {
    struct Case {
        bool physical;
        bool on_screen;
        bool shows;
    };
    Case const cases[] = {
        {true, true, false}, {true, false, false}, {false, false, false}, {false, true, true}};
    for (Case const& c : cases) {
        KeyboardPlatform platform;
        platform.m_bPhysical = c.physical;
        platform.m_bVirtual = c.on_screen;
        grelm::Platform::m_pPlatform = &platform;
        Keyboard::Show("Paris");
        Keyboard::Hide();
        grelm::Platform::m_pPlatform = nullptr;
        EXPECT_EQ(platform.m_sShown, c.shows ? "Paris" : "");
        EXPECT_EQ(platform.m_iHidden, c.shows ? 1 : 0);
    }
    // Without a platform object there is nothing to show.
    Keyboard::Show("Paris");
    Keyboard::Hide();
}

}  // namespace
