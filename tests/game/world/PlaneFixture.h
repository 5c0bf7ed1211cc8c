// The plane's, the explorer points' and the compass's world: a real GL context, a scratch title,
// the sprite manager, render list and view types, a game data store, small sprite packs of one frame (every anim name the
// plane, the flips, the poof and the coins play), one-colour pictures for the compass, a points
// box layout and a value table, and a fixed rand seed.
#pragma once

#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "gui/Image.h"
#include "io/IO_Input.h"
#include "services/EngineServices.h"
#include "shell/GameData.h"
#include "startup/Engine.h"
#include "support/Bytes.h"
#include "support/DebugCaptureGuard.h"
#include "support/GlContext.h"
#include "support/LandViewFixture.h"
#include "support/ScratchTitle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace planetest {

using math::Fixed;
using math::Vec2D;
using support::Bytes;

inline Bytes Text(std::string const& text) {
    return Bytes(text.begin(), text.end());
}

// A size x size RGBA 8888 picture of one colour (0xRRGGBBAA), as a .oot file.
inline Bytes PictureOot(unsigned const size, unsigned const rgba = 0xFF3080E0) {
    auto const channel = [rgba](unsigned const shift) {
        return static_cast<unsigned char>(rgba >> shift);
    };
    return landview::Picture(size, size, {channel(24), channel(16), channel(8), channel(0)});
}

class PlaneTest : public ::testing::Test {
protected:
    static constexpr unsigned kSeed = 23;
    // A sixtieth of a second, the device's frame.
    static constexpr Fixed kFrame = Fixed::FromRaw(0x10000 / 60);

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(support::StartGl(m_pPlatform));
        grelm::StartService(grelm::kSpriteManager);
        grelm::StartService(grelm::kRenderManager);
        grelm::StartService(grelm::kViewTypes);
        // No sound file exists: every sound plays this one instead, and its debug line names
        // what was asked for.
        m_pPlatform->m_sMissingAudioPath = "missing.wav";
        WriteTitle("missing.wav", Text("RIFF"));
        std::srand(kSeed);
        io::Input::s_uiQuery = 0;
        io::Input::s_uiQueryPressed = 0;
        m_data.m_iGameMode = kModeMission;
        m_data.m_uiNumExplorerPoints = 0;
    }
    void TearDown() override {
        m_data.CleanUp();
        io::Input::s_uiQuery = 0;
        io::Input::s_uiQueryPressed = 0;
        startup::StopEngine();
        EXPECT_EQ(gfx::TextureManager::s_pTextures, nullptr) << "a test left textures registered";
    }

    void WriteTitle(std::string const& name, Bytes const& bytes) const {
        ASSERT_TRUE(m_title.WriteTitle(name, bytes)) << name;
    }

    void WritePlanePacks() { landview::WritePlanePacks(m_title, PictureOot(64, m_uiPackColour)); }
    void WriteCoinPack() { landview::WriteCoinPack(m_title, PictureOot(64, m_uiPackColour)); }
    void WriteValues(std::vector<int> const& values) { landview::WriteValues(m_title, values); }
    void WritePointsBox() { landview::WritePointsBox(m_title); }

    // A tile view of the map: width x height at (x, y).
    gui::Image* MakeTile(Fixed const x, Fixed const y, Fixed const width, Fixed const height) {
        gui::Image* const tile = new gui::Image(nullptr, nullptr);
        tile->m_vPos = math::Vec3D(x, y, 0);
        tile->m_fWidth = width;
        tile->m_fHeight = height;
        return tile;
    }

    // The sounds asked for since the last call, in order ("GG_GEN_ROSE_SFX_001").
    static std::vector<std::string> TakeSounds() {
        std::vector<std::string> sounds;
        std::string const text = support::Captured();
        std::string const mark = "Failed to load sound file ";
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + 1)) {
            std::size_t const start = text.rfind('/', text.find('\n', at)) + 1;
            std::size_t const begin = start > at + mark.size() ? start : at + mark.size();
            sounds.push_back(text.substr(begin, text.find('\n', at) - begin));
        }
        support::ClearCaptured();
        return sounds;
    }

    support::DebugCaptureGuard const m_capture;
    support::ScratchTitle const m_title{"plane"};
    grelm::TobbPlatform* m_pPlatform = nullptr;
    GameData m_data;
    // The colour of the next pack's page.
    unsigned m_uiPackColour = 0xFF3080E0;
};

}  // namespace planetest
