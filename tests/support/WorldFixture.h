// The world as the game state runs it, for the world tests: the land view's fixture (GL surface,
// engine services, game data, a fake event manager, a scratch title) with the model cache and the
// screen fade besides, and a scratch title holding small versions of what the world loads: the
// globe's models over tiny POD scenes, the materials, the hud with its zoom button, the loading
// screen, a zones file of three zones (one nested) with titles and hotspots, the land files of
// two zones, the stylus and the background. A test builds the world in a game mode (construct,
// Init, optionally Enter) and steps frames at a fixed time; the world is shut down and deleted
// before the engine stops.
#pragma once

#include "PodWriter.h"
#include "core/LinkedList.h"
#include "gfx/FadeScreen.h"
#include "gfx/Material.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "gui/Image.h"
#include "gui/View.h"
#include "progress/GlobeHotspot.h"
#include "progress/MissionSystem.h"
#include "scene/3D/Entity.h"
#include "scene/3D/Scene3D.h"
#include "services/EngineServices.h"
#include "support/LandViewFixture.h"
#include "world/CompassRose.h"
#include "world/ExplorerPoints.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace worldtest {

using landview::Picture;
using landview::Rgba;

// Materials of the globe, the titles and the mission icons, with those the fixture's zones file
// names; every one untextured (the globe draws its models in their diffuse colour).
inline std::vector<std::string> FixtureMaterials() {
    return {"Earth1",        "Earth2",           "Earth3",
            "Earth4",        "Titles",           "Titles_Lit",
            "Icon_Mission",  "Icon_Mission_Lit", "Icon_Mission_Locked",
            "Icon_Mission_Locked_Lit",           "Icon_Mission_Complete",
            "Icon_Mission_Complete_Lit",         "Icon_HQ",
            "Icon_HQ_Lit",   "Icon_Country",     "Icon_Country_Lit"};
}

// The fixture's zones file: Europe (two tiles) with a title, a mission, a headquarters and a
// country hotspot, and the nested zone France (no land view) with a hidden title; Australia (one
// tile) with a title and a culture hotspot.
constexpr char kZonesFile[] =
    "<globe>\n"
    " <zone name=\"Europe\" num_tiles=\"2\" entrance_dialog=\"EUR_ENTER\" "
    "mission_music=\"EUR_MUSIC\" explorer_music=\"EUR_EXPLORE\">\n"
    "  <title model=\"Title_Europe\" pos=\"0,3,4\">\n"
    "   <dialog_intro vo=\"EUR_INTRO\"/><dialog_set_01 vo=\"EUR_SET1_A\"/>"
    "<dialog_set_01 vo=\"EUR_SET1_B\"/><dialog_set_02 vo=\"EUR_SET2\"/>\n"
    "  </title>\n"
    "  <hotspot name=\"EUR_Mission_01\" type=\"mission\" material=\"Icon_Country\" "
    "material_highlight=\"Icon_Country_Lit\" pos=\"0,2,4.5\" rot=\"90,0,0\"/>\n"
    "  <hotspot name=\"EUR_HQ\" type=\"hq\" material=\"Icon_HQ\" material_highlight=\"Icon_HQ_Lit\" "
    "pos=\"1,2,4.5\" rot=\"90,0,0\"/>\n"
    "  <hotspot name=\"EUR_Country\" type=\"country\" material=\"Icon_Country\" "
    "material_highlight=\"Icon_Country_Lit\" pos=\"-1,2,4.5\" rot=\"90,0,0\"/>\n"
    "  <zone name=\"France\" num_tiles=\"0\">\n"
    "   <title model=\"Title_France\" pos=\"0,2,4\"/>\n"
    "  </zone>\n"
    " </zone>\n"
    " <zone name=\"Australia\" num_tiles=\"1\">\n"
    "  <title model=\"Title_Australia\" pos=\"0,-3,4\"/>\n"
    "  <hotspot name=\"AUS_Culture\" type=\"culture\" material=\"Icon_Country\" "
    "material_highlight=\"Icon_Country_Lit\" pos=\"0,-2,4.5\" rot=\"90,0,0\"/>\n"
    " </zone>\n"
    "</globe>\n";

// The world's files in a test's scratch title, over any fixture built on the land view's (the
// world tests', the game state's): the model cache and the screen fade started, and small versions
// of what the world loads written.
template <class Base>
class WorldTitle : public Base {
protected:
    static constexpr char const* kZonesPath = "xml/design/globe_zones.xml";
    static constexpr char const* kQuizZonesPath = "xml/design/globe_zones_quizmode.xml";

    using Base::WriteHotspots;
    using Base::WriteText;
    using Base::WriteTilePicture;
    using Base::WriteTiles;
    using Base::WriteTitle;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Base::SetUp());
        grelm::StartService(grelm::kModelManager);
        grelm::StartService(grelm::kFadeScreen);
        ASSERT_NO_FATAL_FAILURE(WriteWorldTitle());
    }

    // ---- The scratch title ----
    void WriteScene(std::string const& name, pod::SceneSource const& scene) const {
        support::Bytes bytes;
        std::string error;
        ASSERT_TRUE(pod::Write(scene, bytes, error)) << error;
        WriteTitle(name, bytes);
    }
    // A model description naming a POD file.
    void WriteModel(std::string const& name, std::string const& pod) const {
        WriteText(name, "<model model=\"" + pod + "\"/>");
    }
    // materials.xml with the named materials, untextured, each tinted by its place in the list.
    void WriteMaterials(std::vector<std::string> const& names) const {
        std::string text = "<materials>\n";
        unsigned i = 0;
        for (std::string const& name : names) {
            unsigned const shade = 60 + (i++ * 37) % 180;
            text += " <material Name=\"" + name + "\"><diffuse color=\"" +
                    std::to_string(shade / 255.0).substr(0, 4) + ",0.6,0.4,1\"/></material>\n";
        }
        WriteText("xml/game/materials.xml", text + "</materials>\n");
    }
    void WriteZones(std::string const& text, char const* const path = kZonesPath) const {
        WriteText(path, text);
    }
    // A title's model description in the zone's folder.
    void WriteTitleModel(std::string const& zone, std::string const& model) const {
        WriteModel("world/" + zone + "/3D/" + model + ".xml", "world/3D/plane.pod");
    }
    // What the world loads, small.
    void WriteWorldTitle() const {
        WriteScene("world/3D/sphere.pod", pod::SingleMesh(pod::UvSphere(4, 8, 6), "s", "m", ""));
        WriteScene("world/3D/ring.pod", pod::SingleMesh(pod::Ring(4.1f, 4.3f, 12), "r", "m", ""));
        WriteScene("world/3D/plane.pod", pod::SingleMesh(pod::Plane(1, 1), "p", "m", ""));
        for (int i = 1; i <= 4; ++i) {
            WriteModel("world/3D/globesphere" + std::to_string(i) + ".xml", "world/3D/sphere.pod");
        }
        WriteModel("world/3D/Equator_ring.xml", "world/3D/ring.pod");
        WriteModel("world/3D/Plane.xml", "world/3D/plane.pod");
        for (char const* const title : {"Europe/3D/Title_Europe", "France/3D/Title_France",
                                        "Australia/3D/Title_Australia",
                                        "Australia/3D/Plane_Oceania"}) {
            WriteModel(std::string("world/") + title + ".xml", "world/3D/plane.pod");
        }
        WriteMaterials(FixtureMaterials());
        WriteZones(kZonesFile);
        WriteZones(kZonesFile, kQuizZonesPath);
        WriteText("xml/game/hud.xml",
                  "<view name=\"hud\" size=\"full\">"
                  "<image name=\"ZoomButton\" image=\"Icons/Icon_Zoom_In.png\" x=\"270\" y=\"190\">"
                  "<event type=\"OnUp\" do=\"call ZoomPressed\"/></image></view>");
        WriteText("xml/game/loading.xml",
                  "<view name=\"loading\" size=\"full\">"
                  "<image name=\"Picture\" tag=\"1\" image=\"world/2d/loading.png\"/>"
                  "<image name=\"Plane\" tag=\"2\" image=\"UI/loading_plane.png\" x=\"140\" "
                  "y=\"100\"/></view>");
        for (char const* const icon : {"Icons/Icon_Zoom_In", "Icons/Icon_Zoom_In_lit",
                                       "Icons/Icon_Zoom_Out", "Icons/Icon_Zoom_Out_lit"}) {
            WriteTitle(std::string(icon) + ".oot", Picture(40, 40, {240, 200, 40, 255}, true));
        }
        WriteTitle("Sprites/stylus.oot", Picture(16, 32, {250, 250, 250, 255}));
        WriteTitle("world/3D/Background.oot", Picture(32, 32, {10, 20, 60, 255}));
        WriteTitle("world/2d/loading.oot", Picture(32, 32, {80, 80, 80, 255}));
        WriteTitle("UI/loading_plane.oot", Picture(32, 16, {200, 40, 40, 255}));
        // Land views: Europe with two tiles, Australia with one.
        WriteTiles("Europe", {{0, 0}, {200, 0}});
        WriteTilePicture("Europe", 1, 32, 32, {40, 160, 60, 255});
        WriteTilePicture("Europe", 2, 32, 32, {40, 140, 60, 255});
        WriteHotspots("Europe", "");
        WriteTitle("world/Europe/2D/loading.oot", Picture(32, 32, {60, 120, 60, 255}));
        WriteTiles("Australia", {{0, 0}});
        WriteTilePicture("Australia", 1, 32, 32, {200, 140, 60, 255});
        WriteHotspots("Australia", "");
        WriteTitle("world/Australia/2D/loading.oot", Picture(32, 32, {160, 100, 40, 255}));
        WriteTitle("world/Australia/2D/loading_uk.oot", Picture(32, 32, {170, 110, 50, 255}));
    }

};

class WorldTest : public WorldTitle<landview::LandViewTest> {
protected:
    void TearDown() override {
        DeleteWorld();
        m_pMissions.reset();
        MissionSystem::m_pInstance = nullptr;
        LandViewTest::TearDown();
    }

    // What the states make before the world: the explorer points (with their packs, box and
    // values) and the plane's packs. A mission system over a design
    // file of one group holding EUR_Mission_01 when missions is set.
    void BuildWorldServices(bool const missions) {
        landview::WritePlanePacks(m_title, Picture(64, 64, {60, 90, 200, 255}));
        landview::WriteCoinPack(m_title, Picture(64, 64, {250, 210, 40, 255}, true));
        landview::WritePointsBox(m_title);
        landview::WriteValues(m_title, {});
        m_pPoints = std::make_unique<ExplorerPoints>();
        ExplorerPoints::m_pInstance = m_pPoints.get();
        if (missions) {
            WriteText("xml/design/mission_structure.xml",
                      "<mission_group><group1><EUR_Mission_01/></group1></mission_group>");
            m_pMissions = std::make_unique<MissionSystem>();
            MissionSystem::m_pInstance = m_pMissions.get();
        }
    }

    // ---- The world ----
    // Constructed and initialised in the game mode, entered when enter is set; the screen fade
    // idle (alpha 0), as after the game state's fade-in.
    World& BuildWorld(int const mode, bool const enter = false) {
        m_data.m_iGameMode = mode;
        if (m_pPoints == nullptr) {
            BuildWorldServices(false);
        }
        m_pWorld = std::make_unique<World>();
        m_pWorld->Init();
        if (enter) {
            m_pWorld->Enter();
        }
        return *m_pWorld;
    }
    // Exit and Shutdown as the game state ends, then the world deleted.
    void DeleteWorld() {
        if (m_pWorld != nullptr) {
            m_pWorld->Exit();
            m_pWorld->Shutdown();
            m_pWorld.reset();
        }
        // The lists the world lent are gone with it.
        m_events.m_plGlobeHotspots = &m_events.m_lGlobeHotspots;
        m_events.m_plGlobeTitles = nullptr;
        m_events.m_plLandHotspots = nullptr;
        m_events.m_plLandTiles = nullptr;
        m_events.m_pVehicle = nullptr;
    }
    // Frames of the world's update at a fixed time; touches pushed before go to the first.
    void StepWorld(int const frames = 1, math::Fixed const dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            io::TouchManager::m_pInstance->Update(dt);
            m_pWorld->Update(dt);
        }
    }
    // The switch started (GotoLand or GotoGlobe) finished as the loading screen's fade-in ends.
    void FinishSwitch() {
        m_pWorld->AnimFinished(m_pWorld->m_pLoadingScreen, "Stock_FadeIn");
    }

    // ---- What the world shows ----
    // The name of the first texture on an image view's quad ("....oot" for a .png picture), or
    // "" when there is none.
    static std::string PictureOf(gui::View const* const view) {
        if (view == nullptr || std::string(view->GetTypeName()) != "image") {
            return "";
        }
        gfx::TexturedQuad const* const quad = static_cast<gui::Image const*>(view)->m_pQuad;
        if (quad == nullptr || quad->m_pMaterial.Get() == nullptr ||
            quad->m_pMaterial->m_iTextureCount == 0 || quad->m_pMaterial->m_aTextures[0] == nullptr) {
            return "";
        }
        char const* const name = quad->m_pMaterial->m_aTextures[0]->GetName();
        return name != nullptr ? name : "";
    }
    gui::View* ZoomButton() const { return m_pWorld->m_pHud->GetSubview("ZoomButton"); }
    gui::View* LoadingPicture() const { return m_pWorld->m_pLoadingScreen->GetSubviewWithTag(1); }

    std::vector<GlobeTitle*> Titles() const {
        std::vector<GlobeTitle*> list;
        for (Wug::ListIterator it = m_pWorld->m_lTitles.First(); !it.IsEnd(); ++it) {
            list.push_back(static_cast<GlobeTitle*>(*it));
        }
        return list;
    }
    std::vector<GlobeHotspot*> GlobeHotspots() const {
        std::vector<GlobeHotspot*> list;
        for (Wug::ListIterator it = m_pWorld->m_lGlobeHotspots.First(); !it.IsEnd(); ++it) {
            list.push_back(static_cast<GlobeHotspot*>(*it));
        }
        return list;
    }
    // Names of the globe hotspots' actors, in list order.
    std::vector<std::string> GlobeHotspotNames() const {
        std::vector<std::string> names;
        for (GlobeHotspot const* const hotspot : GlobeHotspots()) {
            names.emplace_back(hotspot->m_pActor->GetName());
        }
        return names;
    }
    std::vector<std::string> ZoneNames() const {
        std::vector<std::string> names;
        for (unsigned i = 0; i < m_pWorld->m_lZones.m_uiCount; ++i) {
            names.emplace_back(m_pWorld->m_lZones[i]->GetName());
        }
        return names;
    }
    // Posts a world message as an event would.
    void Post(char const* const message) { m_events.PostMessage(message); }
    std::vector<std::string> Messages() const {
        std::vector<std::string> list;
        for (Wug::ListIterator it = m_events.m_lMessages.First(); !it.IsEnd(); ++it) {
            list.emplace_back(static_cast<char const*>(*it));
        }
        return list;
    }

    std::unique_ptr<World> m_pWorld;
};

}  // namespace worldtest
