// A zone's land view as the world runs it, for the land-view tests: a scratch title with the
// zone's land files (tiles, hotspots, hazards), a few drawn pictures and small sprite packs
// written by the test, or the sample title's land data; the zone built and entered as the world
// does (InitLandView, EnterLand, its lists lent to an event manager), with the plane, the explorer
// points and the compass rose beside it when the test builds them, frames stepped at a fixed time
// in the world's order, and the land view with its points box and compass drawn on the GL
// surface for golden frames.
#pragma once

#include "base/Str.h"
#include "core/TextTable.h"
#include "gfx/RenderManager.h"
#include "gfx/Sprite.h"
#include "gfx/Texture.h"
#include "gfx/SpriteManager.h"
#include "io/IO_File.h"
#include "io/IO_Input.h"
#include "io/IO_TouchManager.h"
#include "progress/MissionSystem.h"
#include "services/EngineServices.h"
#include "shell/GameData.h"
#include "startup/Engine.h"
#include "support/Bytes.h"
#include "support/DebugCaptureGuard.h"
#include "support/FakeEventManager.h"
#include "support/GlContext.h"
#include "support/SampleTitle.h"
#include "support/ScratchTitle.h"
#include "support/WavFile.h"
#include "vask/InputInjection.h"
#include "world/CompassRose.h"
#include "world/ExplorerPoints.h"
#include "world/Hazard.h"
#include "world/Vehicle.h"
#include "world/Zone.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace landview {

// llvmpipe with no rasteriser thread draws the same frame every time; the tolerance covers
// rasteriser rounding on another Mesa build.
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

// A sprite pack of one frame: anims (the .anim file's text) all showing the w by h frame at the
// top left of page 0, its pivot at the frame's centre. The pack's files are named from its name
// less "anim": "<base>._pack.map".
inline void WriteSpritePack(support::ScratchTitle const& title, std::string const& anim,
                            std::string const& anims, unsigned const w, unsigned const h,
                            support::Bytes const& page) {
    std::string const base = anim.substr(0, anim.size() - 4);
    support::Bytes map;
    support::Bytes anchors;
    auto const put16 = [](support::Bytes& out, unsigned const word) {
        out.push_back(static_cast<unsigned char>(word & 0xFF));
        out.push_back(static_cast<unsigned char>((word >> 8) & 0xFF));
    };
    // x, y, width, height, four trims, rotated, page.
    for (unsigned const word : {0u, 0u, w, h, 0u, 0u, 0u, 0u, 0u, 0u}) {
        put16(map, word);
    }
    put16(anchors, w / 2);
    put16(anchors, h / 2);
    EXPECT_TRUE(title.WriteTitle(anim, anims.data(), anims.size())) << anim;
    EXPECT_TRUE(title.WriteTitle(base + "_pack.map", map)) << anim;
    EXPECT_TRUE(title.WriteTitle(base + "_pack.anc", anchors)) << anim;
    EXPECT_TRUE(title.WriteTitle(base + "_pack0.oot", page)) << anim;
}

// The anims' text of a pack: looping ones last a second, the others (flips, turn-arounds, the
// poof) half a second and stop.
inline std::string AnimsText(std::vector<std::string> const& names, bool const loop) {
    std::string text;
    for (std::string const& name : names) {
        text += "<anim name=\"" + name + "\" duration=\"" + (loop ? "1" : "0.5") +
                "\" loop=\"" + (loop ? "1" : "0") + "\"><frame src=\"f.png\"/></anim>";
    }
    return text;
}

// Every anim name the plane plays, in the pack's order.
inline std::vector<std::string> PlaneAnims() {
    std::vector<std::string> names;
    for (int i = 1; i <= 8; ++i) {
        names.push_back("Straight_0" + std::to_string(i));
    }
    for (char const* const side : {"Left", "Right"}) {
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

// The plane's packs (40 by 30, its flips, the poof) with the page of the given picture.
inline void WritePlanePacks(support::ScratchTitle const& title, support::Bytes const& page) {
    WriteSpritePack(title, Vehicle::kPlanePack, AnimsText(PlaneAnims(), true), 40, 30, page);
    WriteSpritePack(title, Vehicle::kFirstFlipPack, AnimsText({"E>W", "S>N"}, false), 40, 30,
                    page);
    WriteSpritePack(title, Vehicle::kSecondFlipPack, AnimsText({"W>E", "N>S"}, false), 40, 30,
                    page);
    // The poof of two frames, so that it shows for a frame before its anim has finished.
    std::string const poof = AnimsText({"idle"}, false) +
                             "<anim name=\"poof\" duration=\"0.5\" loop=\"0\">"
                             "<frame src=\"f.png\"/><frame src=\"f.png\"/></anim>";
    WriteSpritePack(title, Vehicle::kPoofPack, poof, 32, 32, page);
}

// The coin, balloon, multiplier and shine of the explorer points, 16 by 16.
inline void WriteCoinPack(support::ScratchTitle const& title, support::Bytes const& page) {
    WriteSpritePack(title, ExplorerPoints::kSpritePack,
                    AnimsText({"none", "coin", "balloon", "multiplier", "shine"}, true), 16, 16,
                    page);
}

// The value table: the n-th child gives entry n.
inline void WriteValues(support::ScratchTitle const& title, std::vector<int> const& values) {
    std::string text = "<values>";
    for (int const value : values) {
        text += "<v value=\"" + std::to_string(value) + "\"/>";
    }
    text += "</values>";
    EXPECT_TRUE(title.WriteTitle(ExplorerPoints::kValuesFile, text.data(), text.size()));
}

// The points box: appear, wait and disappear chained on "PointsBox".
inline void WritePointsBox(support::ScratchTitle const& title) {
    std::string const text =
        "<view name=\"root\" size=\"full\">"
        "<view name=\"PointsBox\" x=\"230\" y=\"6\" size=\"84,28\" bg_color=\"250,200,60\">"
        "<anim name=\"appear\" type=\"fade\" start=\"0\" end=\"1\" duration=\"0.25\" "
        "chain=\"wait\"/>"
        "<anim name=\"wait\" type=\"fade\" start=\"1\" end=\"1\" duration=\"2\" "
        "chain=\"disappear\"/>"
        "<anim name=\"disappear\" type=\"fade\" start=\"1\" end=\"0\" duration=\"0.25\"/>"
        "<view name=\"NumPoints\" x=\"4\" y=\"4\" size=\"48,20\" bg_color=\"120,60,20\"/>"
        "<view name=\"Multi\" x=\"56\" y=\"4\" size=\"24,20\" bg_color=\"200,40,40\"/>"
        "</view></view>";
    EXPECT_TRUE(title.WriteTitle(ExplorerPoints::kPointsBoxFile, text.data(), text.size()));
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
        if (m_pPoints != nullptr) {
            m_pPoints->ClearZoneInfo();
        }
        m_pZone.reset();
        if (m_pVehicle != nullptr) {
            m_pVehicle->Shutdown();
            m_pVehicle.reset();
        }
        if (m_pCompass != nullptr) {
            m_pCompass->Shutdown();
            m_pCompass.reset();
            CompassRose::m_pInstance = nullptr;
        }
        m_pPoints.reset();
        ExplorerPoints::m_pInstance = nullptr;
        if (m_bTextLoaded) {
            grelm::TextTable::Unload();
            m_bTextLoaded = false;
        }
        io::Input::s_uiQuery = 0;
        io::Input::s_uiQueryPressed = 0;
        m_data.StopAllSound();
        m_data.CleanUp();
        gfx::RenderManager::m_pInstance->m_plRenderables->m_uiCount = 0;
        startup::StopEngine();
        if (MissionSystem::m_pInstance == m_pMissions.get()) {
            MissionSystem::m_pInstance = nullptr;
        }
        m_pMissions.reset();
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
        WriteSpritePack(m_title, Hazard::kCloudSprite, cloudAnims, 64, 40,
                        Picture(64, 64, {90, 90, 110, 255}, true));
        std::string const tornadoAnims =
            "<anim name=\"a\"><frame src=\"t.png\"/></anim>"
            "<anim name=\"spin\"><frame src=\"t.png\"/></anim>";
        WriteSpritePack(m_title, Hazard::kTornadoSprite, tornadoAnims, 32, 48,
                        Picture(64, 64, {150, 120, 80, 255}, true));
        // Three flash frames of 92 by 64 from x 92, y 64.
        support::Bytes atlas = Picture(368, 128, {255, 240, 80, 255});
        WriteTitle("world/2D/Meteo_atlas_01.oot", atlas);
    }

    // The sample title's data as the zone's title, when it holds the zone's land files (they
    // come with the sample title's land data); false otherwise.
    bool UseSampleLand(char const* const zone) {
        if (!support::UseSampleTitle()) {
            return false;
        }
        std::string const tiles = std::string("world/") + zone + "/2D/tiles.xml";
        m_bSampleTitle = io::File::Exists(tiles.c_str(), false);
        // As the state manager loads it for every state: the fonts' pages are named by language,
        // so the points box shows its number only with it.
        if (m_bSampleTitle && !m_bTextLoaded) {
            grelm::TextTable::Load("Font/text.csv", "ENGLISH");
            m_bTextLoaded = true;
        }
        return m_bSampleTitle;
    }

    // ---- The land view ----
    // The zone built as the globe zones file makes it, its land view read.
    Zone& BuildZone(char const* const name, unsigned const tileCount) {
        m_pZone.reset(new Zone(name, tileCount, nullptr, nullptr, nullptr));
        m_pZone->InitLandView();
        return *m_pZone;
    }
    // What the world and the states make before any land view: the explorer points (with the
    // states), the plane (in modes 0 and 5) and the compass rose. A scratch title gets the
    // packs, the points box and the value table (entry n is values[n], later ones 0) first.
    void BuildPlaneAndPoints(std::vector<int> const& values = {}) {
        if (!m_bSampleTitle) {
            WritePlanePacks(m_title, Picture(64, 64, {60, 90, 200, 255}));
            WriteCoinPack(m_title, Picture(64, 64, {250, 210, 40, 255}, true));
            WritePointsBox(m_title);
            WriteValues(m_title, values);
        }
        m_pPoints = std::make_unique<ExplorerPoints>();
        ExplorerPoints::m_pInstance = m_pPoints.get();
        if (m_data.m_iGameMode == kModeMission || m_data.m_iGameMode == kModeDerby) {
            m_pVehicle = std::make_unique<Vehicle>();
            m_pVehicle->Init();
        }
        m_pCompass = std::make_unique<CompassRose>();
        CompassRose::m_pInstance = m_pCompass.get();
        m_pCompass->Init();
    }
    // Entered as the world enters it; hazards (when named) are read as the mission's. With the
    // plane and points built: the plane reset (modes 0 and 5) and the points told the zone's
    // tiles and plane; explorer mode starts collecting (in the other modes the events do).
    bool Enter(char const* const hazards = nullptr) {
        bool const entered = m_pZone->EnterLand();
        if (entered && hazards != nullptr) {
            m_pZone->ParseHazardsFromXml(hazards);
        }
        m_events.m_plLandHotspots = &m_pZone->m_lHotspots;
        m_events.m_plLandTiles = &m_pZone->m_lTiles;
        if (entered && m_pVehicle != nullptr) {
            m_pVehicle->Reset();
        }
        if (entered && m_pPoints != nullptr) {
            m_pPoints->SetZoneInfo(&m_pZone->m_lTiles, m_pVehicle.get());
            if (m_data.m_iGameMode == kModeExplorer) {
                m_pPoints->StartZoneCollecting();
            }
        }
        return entered;
    }
    // The Europe of the sample title in the given mode, the plane and points built, entered;
    // in mission mode with the mission current (its weather read), as the globe leaves it.
    void SampleEurope(int const mode, char const* const mission = nullptr) {
        m_data.m_iGameMode = mode;
        m_data.m_bFirstTimeExplorerMode = false;
        m_data.ParseIconsFromXml();
        if (mission != nullptr) {
            m_pMissions = std::make_unique<MissionSystem>();
            MissionSystem::m_pInstance = m_pMissions.get();
            m_pMissions->StartMission(mission);
        }
        BuildPlaneAndPoints();
        BuildZone("Europe", 12);
        ASSERT_TRUE(Enter());
    }
    // Frames of the world's update, with keys held: the compass, the touch queue drained, the
    // zone, the plane (its hazards, then its keys and movement), then the explorer points.
    void Step(int const frames = 1, math::Fixed const dt = kFrame, unsigned const held = 0) {
        for (int i = 0; i < frames; ++i) {
            io::Input::s_uiQuery = held;
            if (m_pCompass != nullptr) {
                m_pCompass->Update(dt);
            }
            io::TouchManager::m_pInstance->Update(dt);
            m_pZone->Update(dt);
            if (m_pVehicle != nullptr) {
                m_pVehicle->Process(dt, m_pZone.get());
                m_pVehicle->ProcessVehicleInput(dt, m_pZone.get());
            }
            if (m_pPoints != nullptr) {
                m_pPoints->Update(dt);
            }
        }
        io::Input::s_uiQuery = 0;
    }
    // A touch at (x, y) for the next frame.
    static void Touch(int const x, int const y) { Halvorin::Vask::HostPushTouch(true, x, y); }
    static void Lift(int const x, int const y) { Halvorin::Vask::HostPushTouch(false, x, y); }

    // The land view on a cleared screen in the world's order: the zone, the coins (no events
    // run, so none pre-renders), the plane, the hazards above it; then the 2D HUD: the points
    // box and the compass rose.
    capture::Image Draw() const {
        return support::DrawFrame([this] {
            m_pZone->Render();
            if (m_pPoints != nullptr) {
                m_pPoints->Render();
            }
            if (m_pVehicle != nullptr) {
                m_pVehicle->Render();
            }
            m_pZone->RenderHazards();
            if (m_pPoints != nullptr) {
                m_pPoints->RenderPointsBox();
            }
            if (m_pCompass != nullptr) {
                m_pCompass->Render();
            }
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
    // Runs no events; a test sets m_bGoto for a flight being the current event.
    support::FakeEventManager m_events;
    // Set by UseSampleLand: the sample title's packs and layouts are used as they are.
    bool m_bSampleTitle = false;
    bool m_bTextLoaded = false;
    std::unique_ptr<Zone> m_pZone;
    std::unique_ptr<ExplorerPoints> m_pPoints;
    std::unique_ptr<Vehicle> m_pVehicle;
    std::unique_ptr<CompassRose> m_pCompass;
    // The current mission of SampleEurope.
    std::unique_ptr<MissionSystem> m_pMissions;
};

}  // namespace landview
