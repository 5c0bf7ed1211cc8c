// The hangar menus on a scratch title, where each test writes the layouts it needs: the views'
// service and the sound channels up (sound ids are not loaded, so each one asked for names itself
// in the debug line of its failed load), the console without its layout and so at rest at once,
// and the front end's screen request cleared.
#pragma once

#include "support/ChannelFixture.h"

#include "frontend/FEConsole.h"
#include "frontend/FEScreen.h"
#include "frontend/FrontendState.h"
#include "gui/Event.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "services/EngineServices.h"
#include "shell/GameData.h"
#include "support/DebugCaptureGuard.h"
#include "xml/Document.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace menu_test {

class ScratchMenuTest : public audiotest::ChannelTest {
protected:
    // The first view built in the process sets up for good what every later one shares; built
    // here, before the test heap is current, that does not count against the heap's balance.
    static void SetUpTestSuite() {
        grelm::StartService(grelm::kViewTypes);
        char const layout[] =
            "<view name=\"warm\"><view name=\"child\"/><textbox name=\"text\"/></view>";
        xml::Document const document(layout, static_cast<int>(sizeof(layout) - 1), "warm");
        delete gui::View::CreateFromDocument(document);
        grelm::StopService(grelm::kViewTypes);
    }
    void SetUp() override {
        ChannelTest::SetUp();
        grelm::StartService(grelm::kViewTypes);
        m_data.m_bMusicOn = m_data.m_bVoiceOn = m_data.m_bSFXOn = true;
        m_data.SetUpSoundChannels();
        m_data.m_bHasSeenMainMenu = true;
        m_data.m_iNumButtonFE = m_data.m_iNumClickFE = 3;
        FEConsole::ResetStatics();
        FrontendState::s_eNextScreen = kScreenNone;
        // The console without its layout: every step of its start-up is over at once.
        m_pConsole = std::make_unique<FEConsole>();
        m_pConsole->Update(math::Fixed(1) / 60);
        ASSERT_TRUE(FEConsole::s_bReady);
        support::ClearCaptured();
    }
    void TearDown() override {
        m_pConsole.reset();
        m_data.StopAllSound();
        m_data.CleanUp();
        grelm::StopService(grelm::kViewTypes);
        ChannelTest::TearDown();
    }
    void WriteLayout(char const* const file, std::string const& text) {
        ASSERT_TRUE(m_title.WriteTitle(file, text.data(), text.size()));
    }
    // Brought up as the front end does, then a frame per key; the screen counts as drawn.
    static void Drive(FEScreen& menu, std::initializer_list<unsigned> const keys) {
        menu.Enable();
        menu.ShowView();
        menu.Enter();
        menu.m_bJustEntered = false;
        Press(menu, keys);
    }
    // A frame per key, the menu's screen as it is.
    static void Press(FEScreen& menu, std::initializer_list<unsigned> const keys) {
        for (unsigned const key : keys) {
            Frame();
            io::Input::s_uiQueryPressed = key;
            menu.Update(math::Fixed(1) / 60);
            io::Input::s_uiQueryPressed = 0;
        }
    }
    static void Touch(FEScreen& menu, char const* const call, int const number) {
        gui::Param const param = {gui::Param::kNumber, nullptr, math::Fixed(number)};
        menu.Call(call, &param, 1);
    }
    // The sounds asked for since the capture was last cleared, each followed by ';'; the capture
    // is cleared.
    static std::string Heard() {
        Frame();
        std::string const heard = support::SoundsAsked(support::Captured());
        support::ClearCaptured();
        return heard;
    }

    GameData m_data;
    std::unique_ptr<FEConsole> m_pConsole;
};

}  // namespace menu_test
