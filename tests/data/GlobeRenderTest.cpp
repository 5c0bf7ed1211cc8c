// The globe of the sample title drawn as the world controller draws it: the camera at (0, 0, 10)
// with its 0.96-radian field of view, the four quarters, the Equator's band, the titles and the
// hotspots of globe_zones.xml, all turned by the aiming table's RotY. Each frame is written to
// the build tree (globe_<zone>.png) for a look; the checks are that the globe fills the screen's
// middle without reaching its corners, and that the turn for a zone brings that zone's map colours
// (land, not the sea's blue) to the middle.
#include "HostSettings.h"
#include "capture/Image.h"
#include "gfx/3D/Model.h"
#include "gfx/Material.h"
#include "scene/3D/Entity.h"
#include "scene/3D/Scene3D.h"
#include "services/EngineServices.h"
#include "startup/Engine.h"
#include "support/GlContext.h"
#include "support/SampleTitle.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <GLES/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr double kDegree = 3.14159265358979 / 180;

class GlobeRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(support::StartGl(m_pPlatform));
        ASSERT_TRUE(support::UseSampleTitle(m_pPlatform)) << GT_SAMPLE_DATA_DIR "data.arc";
        grelm::StartService(grelm::kModelManager);
        gfx::MaterialManager::LoadMaterials("xml/game/materials.xml", nullptr);
    }
    void TearDown() override {
        delete m_pScene;
        gfx::MaterialManager::UnloadMaterials("xml/game/materials.xml");
        startup::StopEngine();
        HostResetSettings();
    }

    scene::Actor* Add(char const* name, char const* file, char const* material) {
        scene::Actor* const actor = m_pScene->AddActor(name, file, false);
        if (actor != nullptr && actor->GetModel() != nullptr) {
            actor->GetModel()->SetMaterial(gfx::MaterialManager::GetMaterial(material));
        }
        return actor;
    }

    // The globe turned by turn degrees, drawn and read back.
    capture::Image Draw(double const turn) {
        m_pScene = new scene::Scene3D;
        scene::Camera* const camera = m_pScene->AddCamera("mainCam");
        camera->m_fFov = math::Fixed(62907 / 65536.0);
        camera->SetPos(math::Vec3D(0, 0, 10));
        m_pScene->SetActiveCamera("mainCam");
        math::Matrix4 const rotation = math::Matrix4::RotateYMatrix(math::Fixed(turn * kDegree));
        for (int k = 1; k <= 4; ++k) {
            std::string const name = "GlobeSphere" + std::to_string(k);
            std::string const file = "world/3D/globesphere" + std::to_string(k) + ".xml";
            std::string const material = "Earth" + std::to_string(k);
            scene::Actor* const actor = Add(name.c_str(), file.c_str(), material.c_str());
            actor->m_mTransform = rotation * actor->m_mTransform;
        }
        std::ifstream in(GT_SAMPLE_DATA_DIR "staging/xml/design/globe_zones.xml");
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::string const text = bytes.str();
        xml::Document const document(text.data(), static_cast<int>(text.size()), "zones");
        xml::Element const* const top = document.m_pRoot->m_pChild;
        for (xml::Element const* zone = top->IterateChildren(nullptr, "zone"); zone != nullptr;
             zone = top->IterateChildren(zone, "zone")) {
            char const* const name = zone->GetAttribute("name");
            std::string const title = std::string("world/") + name + "/3D/Title.xml";
            scene::Actor* const label = Add(name, title.c_str(), "Titles");
            label->m_mTransform = rotation * math::Matrix4::TranslationMatrix(
                                                 zone->FindChild("title")->GetAttributeVec3D("pos"));
            for (xml::Element const* spot = zone->IterateChildren(nullptr, "hotspot");
                 spot != nullptr; spot = zone->IterateChildren(spot, "hotspot")) {
                scene::Actor* const actor = Add(spot->GetAttribute("name"), "world/3D/Plane.xml",
                                                spot->GetAttribute("material"));
                math::Vec3D const rot = spot->GetAttributeVec3D("rot");
                math::Matrix4 const r =
                    math::Matrix4::RotateZMatrix(rot.z * math::Fixed(kDegree)) *
                    math::Matrix4::RotateYMatrix(rot.y * math::Fixed(kDegree)) *
                    math::Matrix4::RotateXMatrix(rot.x * math::Fixed(kDegree));
                actor->m_mTransform =
                    rotation *
                    math::Matrix4::TranslationMatrix(spot->GetAttributeVec3D("pos")) * r;
            }
        }
        Add("GlobeEquator", "world/3D/Equator_ring.xml", "Titles")->m_mTransform = rotation;
        gfx::State::SetClearColor(0, 0, 0, 1);
        gfx::State::Enable(gfx::State::kDepthWrite);
        gfx::State::ClearFramebuffer(true);
        gfx::State::SetViewport(0, 0, 320, 240);
        m_pScene->Render();
        return support::ReadDisplayedFrame();
    }

    grelm::TobbPlatform* m_pPlatform = nullptr;
    scene::Scene3D* m_pScene = nullptr;
};

bool Dark(capture::Image const& image, unsigned const x, unsigned const y) {
    unsigned char const* const p = image.Pixel(x, y);
    return p[0] + p[1] + p[2] < 30;
}

TEST_F(GlobeRenderTest, FacesAfricaAfterItsTurn) {
    capture::Image const frame = Draw(65);
    capture::WritePng(GT_GLOBE_PICTURES "globe_Africa.png", frame);
    EXPECT_FALSE(Dark(frame, 160, 120));
    EXPECT_TRUE(Dark(frame, 2, 2));
    EXPECT_TRUE(Dark(frame, 317, 237));
    // The Sahara's sand above the middle: more red than blue.
    unsigned char const* const sand = frame.Pixel(130, 80);
    EXPECT_GT(sand[0], sand[2]);
}

}  // namespace
