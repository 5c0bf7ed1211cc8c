// A zone's land view as the world runs it, for the land-view tests: a scratch title with the
// zone's land files (tiles, hotspots, hazards) and a few drawn pictures written by the test, or
// the sample title's land data where it has some; the zone built and entered as the world does
// (InitLandView, EnterLand, its lists lent to an event manager), frames stepped at a fixed time,
// and the land view drawn on the GL surface for golden frames.
#pragma once

#include "base/Str.h"
#include "gfx/RenderManager.h"
#include "gfx/Sprite.h"
#include "gfx/Texture.h"
#include "gfx/SpriteManager.h"
#include "io/IO_File.h"
#include "io/IO_TouchManager.h"
#include "progress/EventManagerBase.h"
#include "services/EngineServices.h"
#include "shell/GameData.h"
#include "startup/Engine.h"
#include "support/Bytes.h"
#include "support/DebugCaptureGuard.h"
#include "support/GlContext.h"
#include "support/SampleTitle.h"
#include "support/ScratchTitle.h"
#include "support/WavFile.h"
#include "vask/InputInjection.h"
#include "world/Hazard.h"
#include "world/Zone.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace landview {

// An event manager that runs no events: the land view reads whether a flight is current and
// lends it its lists.
class FakeEventManager final : public EventManagerBase {
public:
    FakeEventManager() { s_pInstance = this; }
    ~FakeEventManager() override { s_pInstance = nullptr; }

    bool FindEvents(char const*, unsigned) override { return false; }
    void QueueActivator(char const*) override {}
    void RemoveAllEvents() override {}
    bool CanWorldUpdate() const override { return true; }
    bool CanWorldRender() const override { return true; }
    bool IsCurrentTreasureHunt() const override { return false; }
    bool IsCurrentGoto() const override { return m_bGoto; }
    bool IsCurrentDerby() const override { return false; }
    bool IsCurrentMinigame() const override { return false; }
    bool HasEventOveride() const override { return m_bGoto; }

    // A flying event is the current one.
    bool m_bGoto = false;
};

// llvmpipe on one thread draws the same frame every time; the tolerance covers rasteriser
// rounding on another Mesa build.
constexpr unsigned kTolerance = 2;

// RGBA bytes of one pixel.
struct Rgba {
    unsigned char r, g, b, a;
};

// The .oot file of a w by h RGBA 8888 picture: fill inside the ellipse that fits the picture when round, else
// everywhere; outside it transparent.
inline support::Bytes Picture(unsigned const w, unsigned const h, Rgba const fill,
                              bool const round = false) {
    support::Bytes pixels;
    pixels.reserve(std::size_t{w} * h * 4);
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x) {
            double const dx = (x + 0.5) / w - 0.5;
            double const dy = (y + 0.5) / h - 0.5;
            bool const inside = !round || dx * dx + dy * dy <= 0.25;
            Rgba const c = inside ? fill : Rgba{0, 0, 0, 0};
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    support::Bytes file(gfx::oot::kHeaderBytes, 0);
    support::PutWord(file, 4 * gfx::oot::kWordWidth, w);
    support::PutWord(file, 4 * gfx::oot::kWordHeight, h);
    support::PutWord(file, 4 * gfx::oot::kWordStride, w);
    support::PutWord(file, 4 * gfx::oot::kWordFormat, gfx::oot::kRGBA8888);
    support::PutWord(file, 4 * gfx::oot::kWordDataOffset, gfx::oot::kHeaderBytes);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

class LandViewTest : public ::testing::Test {
protected:
    static constexpr math::Fixed kFrame = math::Fixed::FromRaw(0x10000 / 60);

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(support::StartGl(m_pPlatform));
        grelm::StartService(grelm::kViewTypes);
        grelm::StartService(grelm::kTouchManager);
        grelm::StartService(grelm::kRenderManager);
        grelm::StartService(grelm::kSpriteManager);
        grelm::StartService(grelm::kSoundChannels);
        m_data.SetUpSoundChannels();
        // Every sound id plays as its own file, which the scratch title lacks: the platform's
        // stand-in for a missing sound plays instead.
        WriteTitle("audio/missingaudio.wav", audiotest::SilentWav());
        WriteTitle("stock/missingimage.oot", Picture(8, 8, {255, 0, 255, 255}));
        m_pPlatform->m_sMissingImagePath = "stock/missingimage.png";
        m_data.m_iGameMode = kModeMission;
    }

    // The zone goes first (its views, sprites and textures), then the engine.
    void TearDown() override {
        m_pZone.reset();
        m_data.StopAllSound();
        m_data.CleanUp();
        gfx::RenderManager::m_pInstance->m_plRenderables->m_uiCount = 0;
        startup::StopEngine();
    }

    // ---- The scratch title ----
    void WriteTitle(std::string const& name, support::Bytes const& bytes) const {
        ASSERT_TRUE(m_title.WriteTitle(name, bytes)) << name;
    }
    void WriteText(std::string const& name, std::string const& text) const {
        ASSERT_TRUE(m_title.WriteTitle(name, text.data(), text.size())) << name;
    }
    static std::string LandFile(std::string const& zone, std::string const& file) {
        return "world/" + zone + "/2D/" + file;
    }
    // The tiles file with a tile at each top-left corner, in the order given.
    void WriteTiles(std::string const& zone, std::vector<std::pair<int, int>> const& corners) const {
        std::string text = "<tiles>\n";
        for (auto const& corner : corners) {
            text += "  <tile pos=\"" + std::to_string(corner.first) + "," +
                    std::to_string(corner.second) + "\"/>\n";
        }
        WriteText(LandFile(zone, "tiles.xml"), text + "</tiles>\n");
    }
    // The picture of tile n (1-based).
    void WriteTilePicture(std::string const& zone, unsigned const n, unsigned const w,
                          unsigned const h, Rgba const fill) const {
        char* const name = Zone::MakeTileName(zone.c_str(), n);
        WriteTitle(LandFile(zone, std::string(name) + ".oot"), Picture(w, h, fill));
        delete[] name;
    }
    void WriteHotspots(std::string const& zone, std::string const& body) const {
        WriteText(LandFile(zone, "hotspots.xml"), "<hotspots>\n" + body + "</hotspots>\n");
    }
    void WriteHazards(std::string const& zone, std::string const& file,
                      std::string const& body) const {
        WriteText(LandFile(zone, file), "<hazards>\n" + body + "</hazards>\n");
    }
    // A round icon picture ("Icons/Icon_Mission.png" is read from Icons/Icon_Mission.oot).
    void WriteIcon(std::string const& png, unsigned const size, Rgba const fill) const {
        WriteTitle(png.substr(0, png.size() - 3) + "oot", Picture(size, size, fill, true));
    }
    // An entry of the game data's hotspot icons for a type.
    void AddIcon(char const* const type, char const* const regular, char const* const lit) {
        m_data.m_lIcons.Add(new HotspotIcon{str::dup(regular), str::dup(lit), str::dup(type),
                                            false});
    }
    // The hazards' sprite packs (a 64 by 40 cloud in three anims, a tornado in two) and the
    // storm flash's atlas.
    void WriteHazardPictures() const {
        std::string const cloudAnims =
            "<anim name=\"a\"><frame src=\"c.png\"/></anim>"
            "<anim name=\"b\"><frame src=\"c.png\"/></anim>"
            "<anim name=\"c\"><frame src=\"c.png\"/></anim>";
        WritePack("world/2D/storm_cloud", cloudAnims, 64, 40, {90, 90, 110, 255});
        std::string const tornadoAnims =
            "<anim name=\"a\"><frame src=\"t.png\"/></anim>"
            "<anim name=\"spin\"><frame src=\"t.png\"/></anim>";
        WritePack("world/2D/tornado", tornadoAnims, 32, 48, {150, 120, 80, 255});
        // Three flash frames of 92 by 64 from x 92, y 64.
        support::Bytes atlas = Picture(368, 128, {255, 240, 80, 255});
        WriteTitle("world/2D/Meteo_atlas_01.oot", atlas);
    }

    // ---- The land view ----
    // The zone built as the globe zones file makes it, its land view read.
    Zone& BuildZone(char const* const name, unsigned const tileCount) {
        m_pZone.reset(new Zone(name, tileCount, nullptr, nullptr, nullptr));
        m_pZone->InitLandView();
        return *m_pZone;
    }
    // Entered as the world enters it; hazards (when named) are what the mission names.
    bool Enter(char const* const hazards = nullptr) {
        bool const entered = m_pZone->EnterLand();
        if (entered && hazards != nullptr) {
            m_pZone->ParseHazardsFromXml(hazards);
        }
        m_events.m_plLandHotspots = &m_pZone->m_lHotspots;
        m_events.m_plLandTiles = &m_pZone->m_lTiles;
        return entered;
    }
    // Frames of the world's update: the touch queue drained, then the zone.
    void Step(int const frames = 1, math::Fixed const dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            io::TouchManager::m_pInstance->Update(dt);
            m_pZone->Update(dt);
        }
    }
    // A touch at (x, y) for the next frame.
    static void Touch(int const x, int const y) { Halvorin::Vask::HostPushTouch(true, x, y); }
    static void Lift(int const x, int const y) { Halvorin::Vask::HostPushTouch(false, x, y); }

    // The land view on a cleared screen: the zone, then its hazards as the world draws them
    // after the plane.
    capture::Image Draw() const {
        return support::DrawFrame([this] {
            m_pZone->Render();
            m_pZone->RenderHazards();
        });
    }

    Hazard& HazardAt(unsigned const index) const {
        Wug::ListIterator it = m_pZone->m_lHazards.First();
        for (unsigned i = 0; i < index; ++i) {
            ++it;
        }
        return *static_cast<Hazard*>(*it);
    }
    std::vector<ZoneHotspot*> Hotspots() const {
        std::vector<ZoneHotspot*> list;
        for (Wug::ListIterator it = m_pZone->m_lHotspots.First(); !it.IsEnd(); ++it) {
            list.push_back(static_cast<ZoneHotspot*>(*it));
        }
        return list;
    }

    // The debug lines since the last call, which are then forgotten.
    static std::string Debug() {
        std::string const lines = support::Captured();
        support::ClearCaptured();
        return lines;
    }

    // Declared first, so that it goes last.
    support::DebugCaptureGuard m_debug;
    support::ScratchTitle const m_title{"land"};
    grelm::TobbPlatform* m_pPlatform = nullptr;
    GameData m_data;
    FakeEventManager m_events;
    std::unique_ptr<Zone> m_pZone;

private:
    // A one-frame, one-page sprite pack: anims over the frame "w by h" of an oval page.
    void WritePack(std::string const& base, std::string const& anims, unsigned const w,
                   unsigned const h, Rgba const fill) const {
        WriteText(base + ".anim", anims);
        support::Bytes map;
        unsigned const record[] = {0, 0, w, h, 0, 0, 0, 0, 0, 0};
        for (unsigned const word : record) {
            map.push_back(static_cast<unsigned char>(word & 0xFF));
            map.push_back(static_cast<unsigned char>(word >> 8));
        }
        // The pack's files are named from its name less "anim": "<base>._pack.map".
        WriteTitle(base + "._pack.map", map);
        // Anchor 0, the frame's pivot: its centre.
        unsigned const anchor[] = {w / 2, h / 2};
        support::Bytes anchors;
        for (unsigned const word : anchor) {
            anchors.push_back(static_cast<unsigned char>(word & 0xFF));
            anchors.push_back(static_cast<unsigned char>(word >> 8));
        }
        WriteTitle(base + "._pack.anc", anchors);
        WriteTitle(base + "._pack0.oot", Picture(64, 64, fill, true));
    }
};

// The sample title's data as the zone's title, when it holds the zone's land files (they come
// with the sample title's land data); false otherwise, for the test to skip.
inline bool UseSampleLand(char const* const zone) {
    if (!support::UseSampleTitle()) {
        return false;
    }
    std::string const tiles = std::string("world/") + zone + "/2D/tiles.xml";
    return io::File::Exists(tiles.c_str(), false);
}

}  // namespace landview
