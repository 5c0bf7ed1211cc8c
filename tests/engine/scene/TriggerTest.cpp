// Triggers read from a trigger file and bound to a scene's named nodes.
#include "SceneFixture.h"

#include "services/EngineServices.h"
#include "support/DebugCaptureGuard.h"

#include <gtest/gtest.h>

namespace scenetest {
namespace {

using support::Bytes;

// Fixture scene with three boxes: node 0 named Mill, node 1 unnamed, node 2 named pond; the node
// indices the tests expect come from this order. Members are built in declared order, so the
// capture, platform and scratch title exist before the scene and outlive it.
class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write("scene.xml",
              "<Scene><box target_name=\"Mill\"/><box/><box target_name=\"pond\"/></Scene>");
        m_scene.Initialize("scene.xml");
    }
    // Stops the material-lists service after every test, so the next test starts without it.
    void TearDown() override { grelm::StopService(grelm::kMaterialLists); }

    // An ASSERT in a void helper returns only from the helper: the test is marked failed but keeps
    // running.
    void Write(std::string const& name, std::string const& text) const {
        ASSERT_TRUE(m_title.WriteTitle(name, Bytes(text.begin(), text.end()))) << name;
    }

    support::DebugCaptureGuard const m_capture;
    support::BarePlatform m_platform;
    support::ScratchTitle const m_title{"triggers"};
    Scene m_scene;
};

TEST_F(TriggerTest, TriggersBindToNodesByNameIgnoringCase) {
    Write("triggers.xml",
          "<trigger name=\"MILL\" enter=\"grind\" exit=\"rest\" colour=\"red\"/>"
          "<Trigger name=\"mill\" enter=\"first\" enter=\"second\"/>"
          "<trigger name=\"nobody\"/>"
          "<trigger/>"
          "<group><trigger name=\"pond\"/></group>"
          "<note name=\"pond\"/>"
          "<trigger name=\"x\" name=\"Pond\" exit=\"splash\"/>");
    TriggerManager triggers(&m_scene);
    triggers.LoadScriptFile("triggers.xml");
    // Each line is enter, exit, then the node index or -1. MILL binds node 0 and colour is
    // dropped; a repeated enter keeps the last; nobody and the nameless trigger bind nothing;
    // group and note contents are not read; of two name attributes, Pond wins.
    EXPECT_EQ(Describe(triggers),
              "enter[grind] exit[rest] 0\n"
              "enter[second] - 0\n"
              "- - -1\n"
              "- - -1\n"
              "- exit[splash] 2\n");
    // GetIndex gives a trigger's index, not a node's: pond is trigger 4.
    EXPECT_EQ(triggers.GetIndex("mILL"), 0) << "the first of two triggers on one node";
    EXPECT_EQ(triggers.GetIndex("pond"), 4);
    EXPECT_EQ(triggers.GetIndex("nobody"), -1);
    EXPECT_EQ(triggers.GetSceneNode(4), m_scene.GetNode(2));
    EXPECT_EQ(triggers.GetSceneNode(2), nullptr);
    // Trigger 5 is one past the five read.
    EXPECT_EQ(triggers.GetSceneNode(5), nullptr) << "an index out of range";
    EXPECT_EQ(triggers.GetSceneNode(~0u), nullptr);

    // A second file appends; a missing one adds nothing.
    triggers.LoadScriptFile("triggers.xml");
    triggers.LoadScriptFile("missing.xml");
    // The two loads add 5 each and the missing file adds 0.
    EXPECT_EQ(triggers.m_uiCount, 10u);

    std::string const before = Describe(triggers);
    triggers.PlayerMove(Box{0, 0, 1000, 1000}, math::Vec2D(5, -5));
    EXPECT_EQ(Describe(triggers), before);
}

TEST_F(TriggerTest, AWrittenTriggerFileReadsBackToTheSameTriggersAndBytes) {
    Write("triggers.xml",
          "<trigger name=\"pond\" enter=\"splash &amp; swim\" exit=\"\"/>"
          "<trigger enter=\"lost\"/>"
          "<trigger name=\"Mill\" exit=\"rest\"/>");
    TriggerManager triggers(&m_scene);
    triggers.LoadScriptFile("triggers.xml");
    ASSERT_TRUE(triggers.SaveScriptFile("once.xml"));
    TriggerManager once(&m_scene);
    once.LoadScriptFile("once.xml");
    EXPECT_EQ(Describe(once), Describe(triggers));
    ASSERT_TRUE(once.SaveScriptFile("twice.xml"));
    std::string const first = support::ReadText(m_title.Title("once.xml"));
    EXPECT_EQ(support::ReadText(m_title.Title("twice.xml")), first);
    // The ampersand is escaped again, an empty exit is kept, a nameless trigger has no name
    // attribute, and each line ends in CRLF.
    EXPECT_EQ(first,
              "<trigger name=\"pond\" enter=\"splash &amp; swim\" exit=\"\"/>\r\n"
              "<trigger enter=\"lost\"/>\r\n"
              "<trigger name=\"Mill\" exit=\"rest\"/>\r\n");

    // A text that could not be read back refuses the whole file.
    delete[] once[1]->m_sExit;
    once[1]->m_sExit = str::dup("say \"bye\"");
    EXPECT_FALSE(once.SaveScriptFile("once.xml"));
    // The refused save leaves the earlier once.xml untouched.
    EXPECT_EQ(support::ReadText(m_title.Title("once.xml")), first);
}

TEST_F(TriggerTest, TheStaticPointerNeverOutlivesItsManager) {
    {
        TriggerManager first(&m_scene);
        EXPECT_EQ(TriggerManager::s_pManager, &first);
        {
            TriggerManager second(&m_scene);
            EXPECT_EQ(TriggerManager::s_pManager, &second);
        }
        // Destroying the current manager sets the pointer to null, not back to first, though first
        // still lives.
        EXPECT_EQ(TriggerManager::s_pManager, nullptr);
        auto* const third = new TriggerManager(&m_scene);
        EXPECT_EQ(TriggerManager::s_pManager, third);
        delete third;
        EXPECT_EQ(TriggerManager::s_pManager, nullptr);
    }
    EXPECT_EQ(TriggerManager::s_pManager, nullptr);
}

}  // namespace
}  // namespace scenetest
