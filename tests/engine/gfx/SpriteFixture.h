// Shared by the sprite tests: the texture tests' GL context and title directory, plus a sprite
// manager, a script interpreter whose "log" glue records every frame script, an anim callback
// that records every event, and builders for the byte files of a pack.
#pragma once

#include "TextureFixture.h"
#include "core/Interpreter.h"
#include "gfx/RenderManager.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "services/EngineServices.h"

#include <string>
#include <vector>

namespace spritetest {

using textest::Bytes;

// The frame scripts and callbacks in the order they ran: "enter a", "exit b", "event 2 anim 0".
inline std::vector<std::string>& Log() {
    static std::vector<std::string> s_log;
    return s_log;
}

inline void LogGlue(Wug::List<char*> const& arguments) {
    std::string line;
    for (unsigned i = 0; i < arguments.m_uiCount; ++i) {
        line += (i != 0 ? " " : "") + std::string(arguments[i]);
    }
    Log().push_back(line);
}

inline void LogCallback(unsigned, int const anim, void*, unsigned const event) {
    Log().push_back("event " + std::to_string(event) + " anim " + std::to_string(anim));
}

// One frame map record: x, y, width, height, left, right, top and bottom trims, rotated, page.
struct MapRecord {
    unsigned x, y, width, height, left, right, top, bottom, rotated, page;
};

inline void Put16(Bytes& out, unsigned const value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

inline Bytes MapBytes(std::vector<MapRecord> const& records) {
    Bytes out;
    for (MapRecord const& r : records) {
        for (unsigned const word :
             {r.x, r.y, r.width, r.height, r.left, r.right, r.top, r.bottom, r.rotated, r.page}) {
            Put16(out, word);
        }
    }
    return out;
}

// Anchor entries: x then y, signed 16-bit whole pixels.
inline Bytes AnchorBytes(std::vector<std::pair<int, int>> const& entries) {
    Bytes out;
    for (auto const& entry : entries) {
        Put16(out, static_cast<unsigned>(entry.first) & 0xFFFF);
        Put16(out, static_cast<unsigned>(entry.second) & 0xFFFF);
    }
    return out;
}

inline Bytes Text(std::string const& text) {
    return Bytes(text.begin(), text.end());
}

// A 64 x 64 RGBA 8888 page; every pixel opaque unless a test needs transparency.
inline Bytes PageOot(unsigned const size = 64) {
    return textest::ValidOot(size, size, size, size, gfx::oot::kRGBA8888, 3);
}

class SpriteTest : public textest::TextureTest {
protected:
    // The texture fixture's teardown ends the script interpreter, the sprites and the render
    // list with the rest of the engine.
    void SetUp() override {
        textest::TextureTest::SetUp();
        Log().clear();
        grelm::StartService(grelm::kScriptInterpreter);
        Interpreter::m_pInstance->AddGlue("log", LogGlue);
        grelm::StartService(grelm::kSpriteManager);
        grelm::StartService(grelm::kRenderManager);
    }

    gfx::SpriteManager& Manager() { return *gfx::SpriteManager::m_pInstance; }

    // The pack's description, map and anchor files and page textures as loose title files; the
    // pack name ends in ".anim".
    void WritePack(std::string const& name, std::string const& anim, Bytes const& map,
                   Bytes const& anchors, unsigned const pages = 1) const {
        std::string const base = name.substr(0, name.size() - 4);
        WriteTitle(name, Text(anim));
        WriteTitle(base + "_pack.map", map);
        WriteTitle(base + "_pack.anc", anchors);
        for (unsigned page = 0; page < pages; ++page) {
            WriteTitle(base + "_pack" + std::to_string(page) + ".oot", PageOot());
        }
    }

    // The log since the last call, emptied.
    static std::vector<std::string> TakeLog() {
        std::vector<std::string> log;
        log.swap(Log());
        return log;
    }
};

}  // namespace spritetest
