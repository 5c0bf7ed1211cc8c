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

inline void Put16(Bytes& out, unsigned const value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

// A size x size opaque RGBA 8888 picture of one colour, as a .oot file.
inline Bytes PictureOot(unsigned const size, unsigned const rgba = 0xFF3080E0) {
    Bytes bytes(gfx::oot::kHeaderBytes, 0);
    support::PutWord(bytes, 4 * gfx::oot::kWordWidth, size);
    support::PutWord(bytes, 4 * gfx::oot::kWordHeight, size);
    support::PutWord(bytes, 4 * gfx::oot::kWordStride, size);
    support::PutWord(bytes, 4 * gfx::oot::kWordFormat, gfx::oot::kRGBA8888);
    support::PutWord(bytes, 4 * gfx::oot::kWordDataOffset, gfx::oot::kHeaderBytes);
    for (unsigned i = 0; i < size * size; ++i) {
        for (unsigned shift : {24u, 16u, 8u, 0u}) {
            bytes.push_back(static_cast<unsigned char>(rgba >> shift));
        }
    }
    return bytes;
}

// Every anim name the plane plays, in the pack's order.
inline std::vector<std::string> PlaneAnims() {
    std::vector<std::string> names;
    for (int i = 1; i <= 8; ++i) {
        names.push_back("Straight_0" + std::to_string(i));
    }
    for (char const* side : {"Left", "Right"}) {
        for (int i = 1; i <= 16; ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), "Bank_%s_%02d", side, i);
            names.push_back(name);
        }
    }
    std::vector<std::string> const level = names;
    for (std::string const& name : level) {
        names.push_back(name + "_Spin");
    }
    for (int i = 1; i <= 4; ++i) {
        names.push_back("Turn_Around_0" + std::to_string(i));
    }
    return names;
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

    // A pack whose anims all show one width x height frame of page 0; looping anims last a
    // second, the others (flips, turn-arounds, the poof) half a second and stop.
    void WriteSpritePack(std::string const& name, std::vector<std::string> const& anims,
                         unsigned const width, unsigned const height, bool const loop = true) {
        std::string text;
        for (std::string const& anim : anims) {
            text += "<anim name=\"" + anim + "\" duration=\"" + (loop ? "1" : "0.5") +
                    "\" loop=\"" + (loop ? "1" : "0") + "\"><frame src=\"f.png\"/></anim>";
        }
        // One frame map record (x, y, width, height, four trims, rotated, page) and one anchor
        // entry (the pivot at the frame's centre).
        Bytes map;
        for (unsigned const word : {0u, 0u, width, height, 0u, 0u, 0u, 0u, 0u, 0u}) {
            Put16(map, word);
        }
        Bytes anchors;
        Put16(anchors, width / 2);
        Put16(anchors, height / 2);
        std::string const base = name.substr(0, name.size() - 4);
        WriteTitle(name, Text(text));
        WriteTitle(base + "_pack.map", map);
        WriteTitle(base + "_pack.anc", anchors);
        WriteTitle(base + "_pack0.oot", PictureOot(64, m_uiPackColour));
    }

    void WritePlanePacks() {
        WriteSpritePack("vehicles/Airplane_Atlas_01.anim", PlaneAnims(), 40, 30);
        WriteSpritePack("vehicles/Airplane_Atlas_02.anim", {"E>W", "S>N"}, 40, 30, false);
        WriteSpritePack("vehicles/Airplane_Atlas_03.anim", {"W>E", "N>S"}, 40, 30, false);
        WriteSpritePack("world/2D/poof.anim", {"idle", "poof"}, 32, 32, false);
    }

    void WriteCoinPack() {
        WriteSpritePack("world/2D/coin_and_balloon_atlas.anim",
                        {"none", "coin", "balloon", "multiplier", "shine"}, 16, 16);
    }

    // The value table: the n-th child gives entry n.
    void WriteValues(std::vector<int> const& values) {
        std::string text = "<values>";
        for (int const value : values) {
            text += "<v value=\"" + std::to_string(value) + "\"/>";
        }
        text += "</values>";
        WriteTitle("xml/design/explorerpoint_values.xml", Text(text));
    }

    // The points box: appear, wait and disappear chained on "PointsBox".
    void WritePointsBox() {
        WriteTitle("xml/game/points_box.xml",
                   Text("<view name=\"root\" size=\"full\">"
                        "<view name=\"PointsBox\" x=\"230\" y=\"6\" size=\"84,28\" "
                        "bg_color=\"250,200,60\">"
                        "<anim name=\"appear\" type=\"fade\" start=\"0\" end=\"1\" "
                        "duration=\"0.25\" chain=\"wait\"/>"
                        "<anim name=\"wait\" type=\"fade\" start=\"1\" end=\"1\" "
                        "duration=\"2\" chain=\"disappear\"/>"
                        "<anim name=\"disappear\" type=\"fade\" start=\"1\" end=\"0\" "
                        "duration=\"0.25\"/>"
                        "<view name=\"NumPoints\" x=\"4\" y=\"4\" size=\"48,20\" "
                        "bg_color=\"120,60,20\"/>"
                        "<view name=\"Multi\" x=\"56\" y=\"4\" size=\"24,20\" "
                        "bg_color=\"200,40,40\"/>"
                        "</view></view>"));
    }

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
