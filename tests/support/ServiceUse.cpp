// A game state's worth of use of the engine services.
#include "support/ServiceUse.h"

#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "core/Interpreter.h"
#include "core/TextTable.h"
#include "gfx/FadeScreen.h"
#include "gfx/Material.h"
#include "gfx/RenderManager.h"
#include "gfx/Sprite.h"
#include "gui/View.h"
#include "vask/AudioHost.h"

namespace support {

namespace {

constexpr math::Fixed kFrame = math::Fixed::FromRaw(0x444);  // 1/60 s
constexpr int kScreenFrames = 30;
constexpr unsigned kMusicMicroseconds = 100000;

void NoGlue(Wug::List<char*> const&) {}

gfx::Sprite* NoSprite(char const*) {
    return nullptr;
}

void NoRegistration() {}

// Loaded, run for half a second, queued and drawn, then deleted. False when it cannot be loaded.
bool ShowScreen(char const* const path) {
    gui::View* const screen = gui::View::LoadFromXml(path);
    if (screen == nullptr) {
        return false;
    }
    for (int frame = 0; frame < kScreenFrames; ++frame) {
        screen->Process(kFrame);
    }
    screen->Render(true);
    gfx::RenderManager::m_pInstance->Render();
    delete screen;
    return true;
}

}  // namespace

bool UseTheServices() {
    // The game loads the text table for every state and unloads it before the teardown.
    grelm::TextTable::Load("Font/text.csv", "ENGLISH");
    bool const shown = ShowScreen("xml/game/menu.xml") && ShowScreen("xml/game/passport.xml");
    grelm::TextTable::Unload();
    if (!shown) {
        return false;
    }
    {
        audio::Sound music(audio::SoundManager::kVolumePreset2);
        music.QueueOrPlay("audio/ogg/theme.ogg", "theme", true, true);
        Halvorin::Vask::HostAdvanceAudioClock(kMusicMicroseconds);
        audio::SoundManager::Update(kFrame);
    }
    FadeScreen::m_pInstance->SetFadeIn(true, 1);
    FadeScreen::m_pInstance->Update(kFrame);
    Interpreter::m_pInstance->AddGlue("log", NoGlue);
    gfx::Sprite::AddEntityType("Sprite", NoSprite, NoRegistration);
    return gfx::MaterialManager::CreateAutoMaterial() != nullptr;
}

}  // namespace support
