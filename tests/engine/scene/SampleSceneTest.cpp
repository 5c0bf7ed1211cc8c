// The sample title's meadow, read from the built title with its windmill sprite, pictures,
// walk mask and font: written back it gives its own file byte for byte, and its triggers bind to
// its named nodes and are written back as their own file.
#include "SceneFixture.h"

#include "HostSettings.h"
#include "gfx/Font.h"
#include "gfx/Sprite.h"
#include "gfx/TextureManager.h"
#include "services/EngineServices.h"
#include "support/DebugCaptureGuard.h"
#include "support/SampleTitle.h"

#include <gtest/gtest.h>

namespace scenetest {
namespace {

class SampleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(support::UseSampleTitle(&m_platform)) << GT_SAMPLE_DATA_DIR "data.arc";
        // Read from the title's archive; written to the scratch title.
        HostSetTitlePath(m_title.Title().c_str());
        grelm::StartService(grelm::kScriptInterpreter);
        grelm::StartService(grelm::kSpriteManager);
        grelm::StartService(grelm::kRenderManager);
        grelm::StartService(grelm::kEntityTypes);
        gfx::Sprite::AddEntityType("Sprite", gfx::Sprite::SpriteCreate,
                                   gfx::Sprite::SpriteRegister);
    }
    void TearDown() override {
        for (grelm::EngineService const service :
             {grelm::kEntityTypes, grelm::kRenderManager, grelm::kSpriteManager,
              grelm::kScriptInterpreter, grelm::kMaterialLists}) {
            grelm::StopService(service);
        }
        EXPECT_EQ(gfx::TextureManager::s_pTextures, nullptr) << "a scene left textures";
    }

    support::DebugCaptureGuard const m_capture;
    support::BarePlatform m_platform;
    support::ScratchTitle const m_title{"meadow"};
};

TEST_F(SampleSceneTest, TheMeadowWritesItsOwnFile) {
    std::string const source = support::ReadText(GT_SCENE_DATA_DIR "meadow.xml");
    ASSERT_FALSE(source.empty());
    {
        Scene scene;
        scene.Initialize("scenes/2d/meadow.xml");
        ASSERT_EQ(scene.GetCount(), 7u);
        EXPECT_EQ(scene.GetNode(1)->m_eType, SceneNode::NODE_SPRITE) << "the windmill";
        int const hills = scene.GetByTargetName("hills");
        ASSERT_GE(hills, 0);
        EXPECT_NE(scene.GetNode(static_cast<unsigned>(hills))->m_pWalk, nullptr)
            << "the hills' walk mask";
        scene.Rename("meadow.xml");
        ASSERT_TRUE(scene.Save());
        EXPECT_EQ(support::ReadText(m_title.Title("meadow.xml")), source);

        TriggerManager triggers(&scene);
        triggers.LoadScriptFile("scenes/2d/meadow_triggers.xml");
        ASSERT_EQ(triggers.m_uiCount, 2u);
        EXPECT_EQ(triggers.GetSceneNode(0), scene.GetNode(scene.GetByTargetName("mill_door")));
        EXPECT_EQ(triggers.GetIndex("VIEW"), 1);
        ASSERT_TRUE(triggers.SaveScriptFile("meadow_triggers.xml"));
        EXPECT_EQ(support::ReadText(m_title.Title("meadow_triggers.xml")),
                  support::ReadText(GT_SCENE_DATA_DIR "meadow_triggers.xml"));
    }
    EXPECT_EQ(gfx::FontManager::s_pList, nullptr) << "the scene left fonts";
}

}  // namespace
}  // namespace scenetest
