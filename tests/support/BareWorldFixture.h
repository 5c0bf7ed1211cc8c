// A world built by hand, for the tests that drive its input and its tutorials without the files
// the world loads: the land view's fixture on the virtual voice clock (every line plays half a
// second of the missing-audio stand-in), the model cache with a small ball model, a hud holding
// only the zoom button, and a constructed but not initialised world (its scene and camera made by
// its constructor) to which the test adds titles, hotspots and zones whose actors are balls. The
// records the test adds are freed with the world, before the engine stops.
#pragma once

#include "PodWriter.h"
#include "gfx/3D/ModelManager.h"
#include "gui/View.h"
#include "progress/GlobeHotspot.h"
#include "scene/3D/Entity.h"
#include "scene/3D/Scene3D.h"
#include "support/LandViewFixture.h"
#include "vask/AudioHost.h"
#include "world/World.h"
#include "world/Zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bareworld {

constexpr double kFrameSeconds = 1.0 / 60;
// Every line lasts this long: the missing-audio stand-in's frames at 44.1 kHz.
constexpr unsigned kLineFrames = 22050;

class BareWorldTest : public landview::LandViewTest {
protected:
    // zoomPlace: the zoom button's placement attributes in the hud (e.g. x="280" y="4").
    explicit BareWorldTest(std::string zoomPlace = "") : m_sZoomPlace(std::move(zoomPlace)) {}

    void SetUp() override {
        Halvorin::Vask::HostSetAudioClock(Halvorin::Vask::kAudioClockVirtual);
        Halvorin::Vask::HostResetAudio();
        LandViewTest::SetUp();
        WriteTitle("audio/missingaudio.wav", audiotest::SilentWav(kLineFrames));
        grelm::StartService(grelm::kModelManager);
        support::Bytes bytes;
        std::string error;
        ASSERT_TRUE(pod::Write(pod::SingleMesh(pod::UvSphere(1, 8, 4), "ball", "plain", ""), bytes,
                               error))
            << error;
        WriteTitle("models/ball.pod", bytes);
        WriteText("models/ball.xml", "<model model=\"ball.pod\" />");
        WriteText("xml/game/hud.xml",
                  "<view name=\"root\" size=\"full\">"
                  "<image name=\"ZoomButton\" src=\"Icons/Icon_Zoom_In.png\"" +
                      (m_sZoomPlace.empty() ? "" : " " + m_sZoomPlace) + "/></view>");
        m_data.m_szPackDir = nullptr;
        m_data.m_bFirstTimeMissionGlobeView = false;
        m_data.m_bFirstTimeExplorerMode = false;

        m_pWorld = std::make_unique<World>();
        m_pWorld->m_pHud = gui::View::LoadFromXml("xml/game/hud.xml");
        FurnishWorld();
        // The world's constructor draws from rand(); the tests' draws start from here.
        std::srand(1);
        Debug();
    }
    // What a test file adds to the world before its tests run (the hud is loaded).
    virtual void FurnishWorld() {}

    void TearDown() override {
        DeleteWorld();
        delete[] m_data.m_szHQLocation;
        m_data.m_szHQLocation = nullptr;
        grelm::StopService(grelm::kModelManager);
        LandViewTest::TearDown();
        Halvorin::Vask::HostResetAudio();
    }
    // The world's lists emptied, the records the test added freed, then the hud, the scene and
    // the world; again does nothing.
    void DeleteWorld() {
        if (m_pWorld == nullptr) {
            return;
        }
        m_pWorld->m_lTitles.Clear();
        m_pWorld->m_lGlobeHotspots.Clear();
        for (unsigned i = 0; i < m_pWorld->m_lZones.m_uiCount; ++i) {
            delete m_pWorld->m_lZones[i];
        }
        m_pWorld->m_lZones.m_uiCount = 0;
        for (GlobeTitle* const title : m_aTitles) {
            delete[] title->m_szIntroVoice;
            for (unsigned i = 0; i < title->m_lFirstVoices.m_uiCount; ++i) {
                delete[] title->m_lFirstVoices[i];
            }
            delete title;
        }
        m_aTitles.clear();
        for (GlobeHotspot* const hotspot : m_aHotspots) {
            delete[] hotspot->m_szZone;
            delete[] hotspot->m_szType;
            delete[] hotspot->m_szMaterial;
            delete[] hotspot->m_szHighlightMaterial;
            delete hotspot;
        }
        m_aHotspots.clear();
        delete m_pWorld->m_pHud;
        delete m_pWorld->m_pScene;
        m_pWorld.reset();
    }

    // ---- The world's objects ----
    // A ball of radius 1 at the scene's origin.
    scene::Actor* Ball(char const* const name) const {
        return m_pWorld->m_pScene->AddActor(name, "models/ball.xml", true);
    }
    GlobeTitle& AddTitle(char const* const name) {
        GlobeTitle* const title = new GlobeTitle;
        title->m_pActor = Ball(name);
        m_aTitles.push_back(title);
        m_pWorld->m_lTitles.PushBack(title);
        return *title;
    }
    GlobeHotspot& AddHotspot(char const* const name, char const* const type,
                             char const* const zone) {
        GlobeHotspot* const hotspot = new GlobeHotspot;
        hotspot->m_pActor = Ball(name);
        hotspot->m_szType = str::dup(type);
        hotspot->m_szZone = str::dup(zone);
        m_aHotspots.push_back(hotspot);
        m_pWorld->m_lGlobeHotspots.PushBack(hotspot);
        return *hotspot;
    }
    Zone& AddZone(char const* const name, unsigned const tiles) {
        Zone* const zone = new Zone(name, tiles, nullptr, nullptr, nullptr);
        m_pWorld->m_lZones.Add(zone);
        return *zone;
    }

    std::string const m_sZoomPlace;
    std::unique_ptr<World> m_pWorld;
    std::vector<GlobeTitle*> m_aTitles;
    std::vector<GlobeHotspot*> m_aHotspots;
};

}  // namespace bareworld
