// The 3D scene: its file, lookups, passes and sky boxes; and the multi-actor's batches.
#include "support/ModelFixture.h"
#include "gfx/3D/Light.h"
#include "gfx/3D/Model.h"
#include "gfx/Texture.h"
#include "scene/3D/Entity.h"
#include "scene/3D/Light.h"
#include "scene/3D/MultiActor.h"
#include "scene/3D/Scene3D.h"
#include "scene/3D/SkyBox.h"
#include "support/BarePlatform.h"

#include <cstring>

namespace modeltest {
namespace {

using math::Fixed;

// Fixture with a sphere whose first argument is 1, scaled by 2 in the scene file below to give
// radius 2. Its model defines the animation "roll" (frames 0 to 0) that the file's actor asks for.
class Scene3DTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        WriteScene("ball.pod", pod::SingleMesh(pod::UvSphere(1, 8, 4), "ball", "plain", ""));
        WriteText("ball.xml",
                  "<model model=\"ball.pod\"><anim name=\"roll\" start=\"0\" end=\"0\"/></model>");
    }
    support::BarePlatform m_platform;
};

TEST(SceneFile, VectorsAndColoursParseAsTheFileWritesThem) {
    // A vector with only two components gets 0 for z.
    math::Vec3D const v = scene::Scene3D::ParseVec3D("1.5,2");
    EXPECT_EQ(v, math::Vec3D(1.5, 2, 0));
    EXPECT_EQ(scene::Scene3D::ParseVec3D("-0.25,0,3"), math::Vec3D(-0.25, 0, 3));
    // Channels map 0–255 onto 0–1: 255 gives 1, 0 gives 0, and 128 gives 128 / 255 * 65536 =
    // 32896.5, which is raw 32897. A missing alpha becomes 1.
    gfx::Color4 const c = scene::Scene3D::ParseColor("255,128,0");
    EXPECT_EQ(c.r, 1);
    EXPECT_EQ(c.g.Raw(), 32897);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(c.a, 1);
}

TEST_F(Scene3DTest, TheFileAddsCamerasActorsAndLights) {
    WriteText("scene.xml",
              "<scene3d>"
              "<camera name=\"main\" pos=\"0,0,4\" target=\"0,0,0\" fov=\"0.96\" default=\"\"/>"
              "<Camera name=\"side\" pos=\"4,0,0\"/>"
              "<actor name=\"ball\" path=\"ball.xml\" pos=\"1,2,3\" scale=\"2,2,2\" anim=\"roll\"/>"
              "<actor name=\"nopath\"/>"
              "<light name=\"sun\" diffuse=\"255,128,0,255\" dir=\"0,-1,0\"/>"
              "<light diffuse=\"1,1,1,1\"/>"
              "<lamp name=\"lamp\"/>"
              "</scene3d>");
    scene::Scene3D scene;
    scene.Initialize("scene.xml");
    // Lookups ignore case ("MAIN" finds "main"), and the camera marked default becomes the active
    // one.
    scene::Camera* const main = scene.GetCamera("MAIN");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(scene.GetActiveCamera(), main);
    EXPECT_NEAR(main->m_fFov.ToFloat(), 0.96, 1e-3);
    // Placed at (0, 0, 4) and aimed at the origin, the camera looks straight down -z.
    EXPECT_NEAR(main->m_vViewDirection.z.ToFloat(), -1, 1e-3);
    EXPECT_NE(scene.GetCamera("side"), nullptr) << "element names ignore case";
    scene::Actor* const ball = scene.GetActor("ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetPos(), math::Vec3D(1, 2, 3));
    // The unit sphere scaled by 2 gives radius 2.
    EXPECT_NEAR(ball->m_fRadius.ToFloat(), 2, 2e-2);
    // An actor without a path is not added, so only "ball" is counted. Only one light is counted:
    // the unnamed one and the "lamp" element are not.
    EXPECT_EQ(scene.GetActor("nopath"), nullptr);
    EXPECT_EQ(scene.m_lActors.GetCount(), 1);
    EXPECT_EQ(scene.m_lLights.GetCount(), 1);
    EXPECT_EQ(scene.GetLight("sun")->m_diffuse.g.Raw(), 32897);
    EXPECT_EQ(scene.GetLight("lamp"), nullptr);

    scene.TurnOnAllLights();
    scene.Process(0.1);
    scene.Render();
    // An unknown camera name leaves no active camera, and rendering still runs.
    scene.SetActiveCamera("nobody");
    EXPECT_EQ(scene.GetActiveCamera(), nullptr);
    scene.Render();  // with whatever view the renderer holds
}

// The top element must match "scene3d" in its exact case, unlike the child elements. A missing
// file also adds nothing and leaves the camera list empty.
TEST_F(Scene3DTest, AFileWhoseTopIsNotExactlyScene3dAddsNothing) {
    WriteText("upper.xml", "<Scene3D><camera name=\"main\"/></Scene3D>");
    scene::Scene3D scene;
    scene.Initialize("upper.xml");
    scene.Initialize("missing.xml");
    EXPECT_EQ(scene.m_lCameras.GetCount(), 0);
    EXPECT_NE(Captured().find("upper.xml is not a scene file"), std::string::npos);
}

TEST_F(Scene3DTest, SkyBoxesAreKeptRemovedAndGivenCameras) {
    WriteScene("sky.pod", pod::SingleMesh(pod::Box(10, 10, 10, false), "sky", "sky", ""));
    scene::Scene3D scene;
    // Without a material name the box gets the shared "__grelm_skybox" material, culled on front
    // faces; a given name is used as it stands.
    scene::SkyBox* const first = scene.AddSkybox("sky.pod", "sky.png", nullptr, false);
    scene::SkyBox* const second = scene.AddSkybox("sky.pod", "sky.png", "stars", false);
    EXPECT_STREQ(first->m_pMaterial->m_sName, "__grelm_skybox");
    EXPECT_EQ(first->m_pMaterial->m_eCullMode, gfx::State::kCullFront);
    EXPECT_STREQ(second->m_pMaterial->m_sName, "stars");
    math::Matrix4 const turned = math::Matrix4::RotateYMatrix(1);
    // Index 5 is past both boxes, so neither gets its own camera; index 1 gives the second box the
    // matrix.
    scene.SetSkyboxCameraMatrix(turned, 5);
    EXPECT_FALSE(first->m_bOwnCamera);
    EXPECT_FALSE(second->m_bOwnCamera);
    scene.SetSkyboxCameraMatrix(turned, 1);
    EXPECT_TRUE(second->m_bOwnCamera);
    EXPECT_EQ(second->m_mCamera, turned);
    scene.Render();
    // Removing one box takes it out of the list without freeing it, so the test deletes it.
    // `RemoveSkybox()` with no argument empties the list.
    scene.RemoveSkybox(first);
    EXPECT_EQ(scene.m_lSkyboxes.GetCount(), 1);
    delete first;
    scene.RemoveSkybox();
    EXPECT_EQ(scene.m_lSkyboxes.GetCount(), 0);
}

TEST_F(Scene3DTest, SixSidedSkyBoxesShareTheirSideMaterials) {
    pod::SceneSource sky = pod::SingleMesh(pod::Box(10, 10, 10, false), "sky", "side01", "");
    // Adds materials side02 to side06 after side01, one per face.
    for (int side = 2; side <= 6; ++side) {
        sky.materials.push_back({"side0" + std::to_string(side), -1});
    }
    WriteScene("sky6.pod", sky);
    // Both boxes use the same file and texture base, so they share each side's material. The
    // second box's blend and repeat settings overwrite the first box's clamp.
    scene::SkyBox a("sky6.pod", "clouds", nullptr, false, true, false, gfx::State::kWrapClamp);
    scene::SkyBox b("sky6.pod", "clouds", nullptr, false, true, true, gfx::State::kWrapRepeat);
    gfx::Model::tMaterialOverride const* const side3 = a.m_pModel->FindMaterialOverride("side03");
    ASSERT_NE(side3, nullptr);
    EXPECT_STREQ(side3->m_pMaterial->m_sName, "__grelm_skybox2");
    EXPECT_EQ(side3->m_pMaterial, b.m_pModel->FindMaterialOverride("side03")->m_pMaterial);
    EXPECT_TRUE(side3->m_pMaterial->m_bBlend) << "the last built wins";
    EXPECT_EQ(side3->m_pMaterial->m_eWrapMode, gfx::State::kWrapRepeat);
    // The side's texture name is the base name followed by the side number, giving "clouds03".
    EXPECT_NE(std::string(side3->m_pMaterial->m_aTextures[0]->GetName()).find("clouds03"),
              std::string::npos);
}

TEST_F(Scene3DTest, MultiActorBatchesCopiesOfTheMesh) {
    WriteScene("tile.pod", pod::SingleMesh(pod::Plane(2, 2), "tile", "tile", ""));
    WriteText("tile.xml", "<model model=\"tile.pod\" />");
    scene::MultiActor batch("tile.xml", 3);
    ASSERT_EQ(batch.GetCopyCount(), 3u);
    // A plane has 4 vertices and 6 indices. Copy k's indices start at 6k and are offset by 4k, so
    // copy 2 starts at 12 and adds 8.
    std::uint16_t const* const indices = batch.GetBatchIndices(0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(indices[12 + i], indices[i] + 8) << "copy 2's indices are the mesh's plus 8";
    }
    unsigned const stride = batch.GetBatchStride(0);
    EXPECT_EQ(stride, 36u);
    // Reads the first 16 bytes of a vertex as four raw 16.16 values (x, y, z, w). Each copy takes
    // 4 vertices of `stride` bytes.
    auto const position = [&](unsigned copy, unsigned vertex) {
        std::int32_t xyz[4];
        std::memcpy(xyz, batch.GetBatchVertices(0) + copy * 4 * stride + vertex * stride, 16);
        return std::vector<std::int32_t>(xyz, xyz + 4);
    };
    EXPECT_EQ(position(0, 0)[3], 0x10000) << "1.0 after the position";

    batch.GetCopy(0).m_vPosition = {5, 0, 0};
    // Copy 2 uses its own rotation, with zero angles and scale 1, so only its translation applies.
    batch.GetCopy(2).m_bUseOwnRotation = true;  // rotations 0, scale 1: parent x translation
    batch.GetCopy(2).m_vPosition = {0, 0, -4};
    batch.RemoveFromScene(1);
    batch.Update(0);
    // Copy 0's vertex 0 has x -1, and the move by 5 gives 4.
    EXPECT_EQ(position(0, 0)[0], math::Fixed(4).Raw());  // the corner at x -1, moved by 5
    // The removed copy's vertices are parked at raw 655360000 (10000.0) on each axis, with w 1.
    EXPECT_EQ(position(1, 2),
              (std::vector<std::int32_t>{655360000, 655360000, 655360000, 0x10000}));
    // Copy 2's vertex 0 has z -1, and its offset of -4 gives -5.
    EXPECT_EQ(position(2, 0)[2], math::Fixed(-5).Raw());
    batch.Update(0);
    EXPECT_EQ(position(1, 0)[0], 655360000) << "a parked copy stays parked";
    batch.Render();

    // A model that fails to load gives zero copies; `Update` and `Render` on it must still run.
    scene::MultiActor none("missing.xml", 3);
    EXPECT_EQ(none.GetCopyCount(), 0u);
    none.Update(0);
    none.Render();
}

}  // namespace
}  // namespace modeltest
