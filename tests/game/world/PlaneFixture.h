// The plane's, the explorer points' and the compass's world: the sprite tests' GL context and
// scratch title, with a game data store, small sprite packs of one frame (every anim name the
// plane, the flips, the poof and the coins play), one-colour pictures for the compass, a points
// box layout and a value table, and a fixed rand seed.
#pragma once

#include "engine/gfx/SpriteFixture.h"
#include "gui/Image.h"
#include "io/IO_Input.h"
#include "shell/GameData.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace planetest {

using math::Fixed;
using math::Vec2D;
using spritetest::AnchorBytes;
using spritetest::MapBytes;
using spritetest::Text;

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

class PlaneTest : public spritetest::SpriteTest {
protected:
    static constexpr unsigned kSeed = 23;
    // A sixtieth of a second, the device's frame.
    static constexpr Fixed kFrame = Fixed::FromRaw(0x10000 / 60);

    void SetUp() override {
        spritetest::SpriteTest::SetUp();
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
        spritetest::SpriteTest::TearDown();
    }

    // A pack whose anims all show one width x height frame of page 0; looping anims last a
    // second, the others (flips, turn-arounds, the poof) half a second and stop.
    void WriteSpritePack(std::string const& name, std::vector<std::string> const& anims,
                         unsigned const width, unsigned const height, bool const loop = true) {
        std::string text = "<sprite>";
        for (std::string const& anim : anims) {
            text += "<anim name=\"" + anim + "\" duration=\"" + (loop ? "1" : "0.5") +
                    "\" loop=\"" + (loop ? "true" : "false") + "\"><frame src=\"f.png\"/></anim>";
        }
        text += "</sprite>";
        WritePack(name, text, MapBytes({{0, 0, width, height, 0, 0, 0, 0, 0, 0}}),
                  AnchorBytes({{static_cast<int>(width / 2), static_cast<int>(height / 2)}}));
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

    GameData m_data;
};

}  // namespace planetest
