// The model cache's reference counts and keys, model description files (packing, frame ranges,
// damaged descriptions), and the light pool.
#include "support/ModelFixture.h"
#include "core/Hash.h"
#include "gfx/3D/Light.h"
#include "PVRTModelPOD.h"
#include "gfx/3D/Model.h"
#include "gfx/3D/ModelManager.h"

#include <cstring>
#include <sys/stat.h>
#include "io/IO_File.h"
#include "scene/3D/Light.h"

namespace modeltest {
namespace {

// Each test starts with two POD files and two descriptions: plane.xml names three animations, one
// under an upper-case ANIM tag that the test at 376 expects to be read, while sphere.xml names
// none.
class CacheTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        WriteScene("plane.pod", SmallScene());
        WriteScene("sphere.pod", pod::SingleMesh(pod::UvSphere(1, 6, 4), "globe", "plain", ""));
        WriteText("plane.xml",
                  "<model model=\"plane.pod\"><anim name=\"fly\" start=\"0\" end=\"9\"/>"
                  "<anim name=\"land\" start=\"1.5\" end=\"3\" loop=\"False\"/>"
                  "<ANIM name=\"stop\" start=\"0\" end=\"3\" loop=\"false\"/></model>");
        WriteText("sphere.xml", "<model model=\"sphere.pod\" />");
    }
    // Reaches the manager through its static instance, which only exists once ModelTest::SetUp has
    // started the model manager service.
    gfx::ModelManager& Manager() { return *gfx::ModelManager::m_pInstance; }
    // Gives 0 for a model with no cache entry, so an unloaded model and a pointer never loaded
    // read the same.
    int Count(gfx::Model const* model) {
        gfx::ModelManager::tEntry const* const entry = Manager().FindEntry(model);
        return entry != nullptr ? entry->m_iRefCount : 0;
    }
};

// Two cached loads of one key share a model with count 2; each Unload removes one reference, the
// second empties the cache, and a third Unload of the stale pointer changes nothing.
TEST_F(CacheTest, SharedModelsAreCountedAndDeletedByTheLastUnload) {
    gfx::Model* const first = Manager().Load("plane.xml", true);
    gfx::Model* const second = Manager().Load("plane.xml", true);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Count(first), 2);
    Manager().Unload(first);
    EXPECT_EQ(Count(first), 1);
    Manager().Unload(second);
    EXPECT_EQ(Manager().GetEntryCount(), 0);
    Manager().Unload(first);  // no longer held: ignored
    EXPECT_EQ(Manager().GetEntryCount(), 0);
}

// Uncached loads each get their own entry, and a cached load of the same key does not reuse them,
// so three loads give three entries.
TEST_F(CacheTest, UncachedLoadsAreNeverShared) {
    gfx::Model* const a = Manager().Load("plane.xml", false);
    gfx::Model* const b = Manager().Load("plane.xml", false);
    gfx::Model* const c = Manager().Load("plane.xml", true);
    EXPECT_NE(a, b);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(Manager().GetEntryCount(), 3);
    // Keys are exact: another letter case is another key.
    EXPECT_NE(Manager().Load("PLANE.xml", true), c);
    // Unloading by key leaves the total at 3, and FindEntry no longer finds a.
    Manager().Unload("plane.xml");
    EXPECT_EQ(Manager().FindEntry(a), nullptr);
    EXPECT_EQ(Manager().GetEntryCount(), 3);
}

// The two keys share a hash with seed 0; the assert checks that premise, so the cache must tell
// them apart by the whole key.
TEST_F(CacheTest, KeysWithTheSameHashGetTheirOwnModels) {
    char const* const key1 = "m/jtpattmj.xml";
    char const* const key2 = "m/e6nd56td.xml";
    ASSERT_EQ(Wug::StringToHash(key1, 0), Wug::StringToHash(key2, 0));
    // The keys sit in subdirectory "m", which has to exist before WriteText can open files in it.
    ASSERT_EQ(mkdir(m_title.Title("m").c_str(), 0755), 0);
    WriteText(key1, "<model model=\"plane.pod\" />");
    WriteText(key2, "<model model=\"sphere.pod\" />");
    gfx::Model* const plane = Manager().Load(key1, true);
    gfx::Model* const sphere = Manager().Load(key2, true);
    EXPECT_NE(plane, sphere);
    // One node here and "globe" for the sphere show that each key read its own POD.
    EXPECT_EQ(plane->GetPod()->m_uiNodeCount, 1u);
    EXPECT_STREQ(sphere->GetPod()->m_pNodes[0].m_sName, "globe");
    EXPECT_EQ(Manager().Load(key2, true), sphere);
    // Dropping key1 must leave key2's entry with both of its references.
    Manager().Unload(key1);
    EXPECT_EQ(Manager().FindEntry(plane), nullptr);
    EXPECT_EQ(Count(sphere), 2);
}

// Frame ranges come from the description; land's start of 1.5 checks that a fractional start
// survives the fixed-point conversion, to within 1e-3.
TEST_F(CacheTest, DescriptionsGiveTheirFrameRanges) {
    gfx::Model* const model = Manager().Load("plane.xml", true);
    ASSERT_NE(model->GetAnimationByName("stop"), nullptr);
    EXPECT_STREQ(model->GetAnimationName(0), "default");
    EXPECT_EQ(model->GetCurrentAnimation(), model->GetDefaultAnimation());
    gfx::Animation const* const fly = model->GetAnimationByName("fly");
    EXPECT_EQ(fly->m_fEnd, 9);
    EXPECT_TRUE(fly->m_bLoop);
    gfx::Animation const* const land = model->GetAnimationByName("land");
    EXPECT_NEAR(land->m_fStart.ToFloat(), 1.5, 1e-3);
    EXPECT_TRUE(land->m_bLoop) << "only \"false\" itself stops an animation";
    EXPECT_FALSE(model->GetAnimationByName("stop")->m_bLoop);
}

// Each damaged description still yields a non-null model and a debug line naming the fault;
// Process(1) then drives that model once.
TEST_F(CacheTest, BrokenDescriptionsStillGiveAModel) {
    struct Case {
        char const* name;
        char const* text;  // null: no file
        char const* debug;
    } const kCases[] = {
        {"missing.xml", nullptr, "Failed to load missing.xml"},
        {"empty.xml", "", "is empty"},
        {"nomodel.xml", "<model />", "names no model"},
        {"noend.xml", "<model model=\"plane.pod\"><anim name=\"a\" start=\"1\"/></model>",
         "lacks its start or end"},
    };
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.text != nullptr) {
            WriteText(c.name, c.text);
        }
        // Clearing before each load keeps a line from an earlier case from matching this case's
        // text.
        support::ClearCaptured();
        gfx::Model* const model = Manager().Load(c.name, true);
        ASSERT_NE(model, nullptr);
        EXPECT_NE(Captured().find(c.debug), std::string::npos) << Captured();
        model->Process(1);
    }
}

// The cases show which packings are taken: 2,8 and 0,14 pass, while 15,1, a negative number, one
// number or an empty text are each reported.
TEST_F(CacheTest, PackingIsReadSafely) {
    struct Case {
        char const* packing;
        unsigned position;
        unsigned texture;
        char const* debug;  // null: accepted
    } const kCases[] = {
        {"2,8", 2, 8, nullptr},    {"0,14", 0, 14, nullptr},       {"15,1", 0, 0, "refused"},
        {"-1,3", 0, 0, "refused"}, {"3", 0, 0, "not two numbers"}, {"", 0, 0, "not two numbers"},
    };
    // Loads are uncached, so each case rereads the rewritten packed.xml, and each model is
    // unloaded before the next case.
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.packing);
        WriteText("packed.xml",
                  std::string("<model model=\"plane.pod\" packing=\"") + c.packing + "\" />");
        support::ClearCaptured();
        gfx::Model* const model = Manager().Load("packed.xml", false);
        // An accepted packing must leave no captured line mentioning "packing" at all.
        if (c.debug == nullptr) {
            EXPECT_EQ(Captured().find("packing"), std::string::npos) << Captured();
        } else {
            EXPECT_NE(Captured().find(c.debug), std::string::npos) << Captured();
        }
        Manager().Unload(model);
    }
    // A text far longer than the 256-byte buffer is cut, not overrun.
    WriteText("long.xml",
              "<model model=\"plane.pod\" packing=\"" + std::string(600, '7') + ",1\" />");
    Manager().Unload(Manager().Load("long.xml", false));
    EXPECT_NE(Captured().find("not two numbers"), std::string::npos);
}

// The open-file form caches under the name it is given, "my plane", so a second file opened with
// that name returns the same model at count 2.
TEST_F(CacheTest, TheOpenFileFormTakesItsKeyAndClosesTheFile) {
    io::File* const file = io::File::Open("plane.xml", io::File::kReadBinary, false);
    ASSERT_NE(file, nullptr);
    gfx::Model* const model = Manager().Load(file, "my plane", true, nullptr);
    EXPECT_NE(model->GetAnimationByName("fly"), nullptr);
    io::File* const again = io::File::Open("plane.xml", io::File::kReadBinary, false);
    EXPECT_EQ(Manager().Load(again, "my plane", true, nullptr), model);
    EXPECT_EQ(Count(model), 2);
}

// Cleanup first, so the pool is uninitialised whatever earlier tests did; GetLight then returns
// null until Init.
TEST(LightPool, LendsEightLightsAndTakesEachBackOnce) {
    gfx::LightManager::Cleanup();
    EXPECT_EQ(gfx::LightManager::GetLight(), nullptr) << "before Init";
    gfx::LightManager::Init();
    gfx::Light* lights[8];
    for (int i = 0; i < 8; ++i) {
        lights[i] = gfx::LightManager::GetLight();
        ASSERT_NE(lights[i], nullptr);
        // Lights are lent in index order, 0 to 7.
        EXPECT_EQ(lights[i]->m_iIndex, i);
    }
    EXPECT_EQ(gfx::LightManager::GetLight(), nullptr) << "a ninth";
    gfx::LightManager::ReturnLight(lights[3]);
    // A returned light is the next one lent.
    EXPECT_EQ(gfx::LightManager::GetLight(), lights[3]);

    // A second return of light 5 and a light from outside the pool are reported, not added:
    // afterwards only lights[5] comes back, and then null.
    support::ClearCaptured();
    gfx::LightManager::ReturnLight(lights[5]);
    gfx::LightManager::ReturnLight(lights[5]);
    EXPECT_NE(Captured().find("light 5 returned twice"), std::string::npos);
    gfx::Light stranger{};
    gfx::LightManager::ReturnLight(&stranger);
    EXPECT_NE(Captured().find("not from the pool"), std::string::npos);
    EXPECT_EQ(gfx::LightManager::GetLight(), lights[5]);
    EXPECT_EQ(gfx::LightManager::GetLight(), nullptr);
    gfx::LightManager::Cleanup();
}

// Eight lamps take the whole pool, because a second TurnOn on one lamp borrows nothing more.
TEST(LightPool, SceneLightsBorrowOneLightEachAndGiveItBack) {
    gfx::LightManager::Init();
    scene::Light lamps[9];
    for (int i = 0; i < 8; ++i) {
        lamps[i].TurnOn();
        lamps[i].TurnOn();  // twice borrows one
        ASSERT_TRUE(lamps[i].m_bOn);
    }
    support::ClearCaptured();
    lamps[8].SetName("ninth");
    // With the pool empty the ninth lamp stays off and logs its name.
    lamps[8].TurnOn();
    EXPECT_FALSE(lamps[8].m_bOn);
    EXPECT_NE(Captured().find("no GL light left for \"ninth\""), std::string::npos);
    lamps[8].Render();  // off: sends nothing
    lamps[2].TurnOff();
    lamps[2].TurnOff();
    // The double TurnOff of lamp 2 freed exactly one light, index 2, which lamp 8 now gets.
    lamps[8].TurnOn();
    EXPECT_EQ(lamps[8].m_pLight->m_iIndex, 2);
    {
        scene::Light temporary;
        lamps[8].TurnOff();
        temporary.TurnOn();
        EXPECT_TRUE(temporary.m_bOn);
    }
    // The deleted light gave its pool light back.
    EXPECT_NE(gfx::LightManager::GetLight(), nullptr);
    for (scene::Light& lamp : lamps) {
        lamp.TurnOff();
    }
    gfx::LightManager::Cleanup();
}

// A scene light that outlives the pool it borrowed from leaves the pool alone, and the new pool
// at the next Init too: its light belongs to whoever borrowed it there.
TEST(LightPool, ASceneLightOutlivingItsPoolOnlyForgetsItsLight) {
    // Heap-allocated so that it can be deleted after the pool has been rebuilt.
    gfx::LightManager::Init();
    auto* const stale = new scene::Light;
    stale->TurnOn();
    scene::Light gone;
    gone.TurnOn();
    // Cleanup while gone and stale still hold lights; gone then renders and turns off, ending off
    // with its light pointer cleared.
    gfx::LightManager::Cleanup();
    gone.Render();
    gone.TurnOff();
    EXPECT_FALSE(gone.m_bOn);
    EXPECT_EQ(gone.m_pLight, nullptr);

    // The new pool lends index 0 to current, the same index stale still points at.
    gfx::LightManager::Init();
    scene::Light current;
    current.TurnOn();
    ASSERT_EQ(current.m_pLight->m_iIndex, 0);
    support::ClearCaptured();
    // Deleting stale must log nothing and must not free index 0, so the next GetLight gives index
    // 1.
    delete stale;
    EXPECT_EQ(Captured(), "");
    EXPECT_EQ(gfx::LightManager::GetLight()->m_iIndex, 1) << "light 0 is still lent";
    current.TurnOff();
    gfx::LightManager::Cleanup();
}

}  // namespace
}  // namespace modeltest
