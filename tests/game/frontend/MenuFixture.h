// The hangar menus on the sample title's layouts and pictures (a real GL context, so each frame
// is drawn as the front end draws it), their sounds heard on the audio stand-in's virtual clock
// (sound ids are not loaded, so each id names itself in the debug line of its failed load), the
// hangar console built, updated with the menu and at rest to begin with, and the front end's
// screen request cleared.
#pragma once

#include "../events/StoryScreenFixture.h"

#include "frontend/FEConsole.h"
#include "frontend/FEManager.h"
#include "frontend/FEScreen.h"
#include "frontend/FrontendState.h"
#include "support/GlContext.h"

#include <memory>
#include <string>

namespace menu_test {

using story_test::kFrame;

class MenuTest : public story_test::StoryScreenTest {
protected:
    void SetUp() override {
        StoryScreenTest::SetUp();
        FEConsole::ResetStatics();
        FrontendState::s_eNextScreen = kScreenNone;
        // The prompts of the first visits are heard where a test asks for them.
        m_data.m_bHasSeenMainMenu = true;
        m_data.m_iNumButtonFE = m_data.m_iNumClickFE = 3;
        AddConsole();
        support::ClearCaptured();
    }
    void TearDown() override {
        fe::Manager::Cleanup();
        StoryScreenTest::TearDown();
    }

    // What the front end does as it brings the menu's screen up.
    static void Bring(FEScreen& menu) {
        menu.Enable();
        menu.ShowView();
        menu.Enter();
    }
    static fe::Controller* Console() { return fe::Manager::GetController("console"); }
    // The hangar console behind the menus, as the front end builds it, up and at rest.
    static void AddConsole() {
        fe::Manager::AddController(new FEConsole, "console");
        Settle();
    }
    // The console's frames until its last change is over.
    static void Settle() {
        for (int frame = 0; frame < 600 && !FEConsole::s_bReady; ++frame) {
            Console()->Update(kFrame);
        }
        ASSERT_TRUE(FEConsole::s_bReady);
    }
    // One frame: time passes for the sounds and the touch screen, the menu takes the buttons
    // newly pressed in it, the console moves on, then the menu is drawn.
    static void Frame(FEScreen& menu, unsigned const pressed = 0) {
        Halvorin::Vask::HostAdvanceAudioClock(static_cast<std::uint64_t>(1e6 / 60));
        audio::SoundManager::Update(kFrame);
        io::TouchManager::m_pInstance->Update(kFrame);
        io::Input::s_uiQueryPressed = pressed;
        menu.Update(kFrame);
        io::Input::s_uiQueryPressed = 0;
        if (fe::Controller* const console = Console()) {
            console->Update(kFrame);
        }
        support::DrawFrame([&menu] { menu.Render2D(); });
    }
    // Frames of the menu until the console's change is over.
    static void FramesToRest(FEScreen& menu) {
        for (int frame = 0; frame < 600 && !FEConsole::s_bReady; ++frame) {
            Frame(menu);
        }
        ASSERT_TRUE(FEConsole::s_bReady);
    }
    static void Frames(FEScreen& menu, int const count) {
        for (int i = 0; i < count; ++i) {
            Frame(menu);
        }
    }
    // A touch call of the layout with a number, as "call ItemDown(row)" sends it.
    static void Touch(FEScreen& menu, char const* const call, int const number) {
        gui::Param const param = {gui::Param::kNumber, nullptr, math::Fixed(number)};
        menu.Call(call, &param, 1);
    }
    static void Touch(FEScreen& menu, char const* const call) { menu.Call(call, nullptr, 0); }

    // The field's element in the game save as written there ("<name value=\"...\"/>"); empty
    // when the save does not have it.
    std::string Saved(char const* const field) const {
        std::string const save = ReadProfile("gamesave.save");
        std::size_t const at = save.find(std::string("<") + field + " value=\"");
        return at == std::string::npos ? "" : save.substr(at, save.find('>', at) - at + 1);
    }

    static bool Shown(FEScreen const& menu) {
        return menu.m_pView != nullptr && menu.m_pView->m_bVisible && !menu.m_pView->m_bDisabled;
    }
};

// One menu of the given kind, built anew for each test.
template <typename Menu>
class OneMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        m_pMenu = std::make_unique<Menu>();
    }
    void TearDown() override {
        m_pMenu.reset();
        MenuTest::TearDown();
    }
    // Brought up and drawn once; what it said on entering is not kept.
    void Open() {
        Bring(*m_pMenu);
        Frame(*m_pMenu);
        support::ClearCaptured();
    }

    std::unique_ptr<Menu> m_pMenu;
};

}  // namespace menu_test
