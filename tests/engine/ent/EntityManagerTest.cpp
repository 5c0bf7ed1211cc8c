// Entity files: the text the manager writes, what the reader makes of each element, the Id
// counter after a load, links to entities that are gone, refused texts and picking.
#include "EntityFixture.h"

#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

using enttest::ChildNames;
using enttest::FactoryScope;
using enttest::Probe;
using ent::Entity;
using ent::Entity2D;
using ent::EntityManager;
using math::Vec2D;

class EntityManagerTest : public ::testing::Test {
protected:
    // Every test counts Ids from 0, so the Ids of the entities it makes are known.
    void SetUp() override { EntityManager::m_iCurrentEntityID = 0; }
    void TearDown() override { m_manager.Uninit(); }

    // The name is copied with strcpy, so it must fit m_aName. The probe logs into m_log.
    Probe* AddProbe(char const* const name, Entity* const parent, Vec2D const& pos = {}) {
        Probe* const probe = new Probe(&m_log);
        std::strcpy(probe->m_aName, name);
        probe->SetPosition(pos);
        parent->AddChild(probe);
        return probe;
    }
    // Saves the whole manager when root is null, otherwise root's subtree, into out.xml of the
    // scratch title, and returns the text written. The save must succeed.
    std::string Saved(Entity* const root = nullptr) {
        EXPECT_TRUE(m_manager.Save("out.xml", root));
        return support::ReadText(m_title.Title("out.xml"));
    }
    void Write(char const* const name, std::string const& text) const {
        ASSERT_TRUE(support::WriteFile(m_title.Title(name), text));
    }

    support::ScratchTitle const m_title{"ent"};
    support::DebugCaptureGuard const m_capture;
    std::string m_log;
    // The factory's probes log into m_log, which is declared before it. m_manager comes last, so
    // it is destroyed first, while both still exist.
    FactoryScope const m_factory{&m_log};
    EntityManager m_manager;
};

// Properties of a probe as the writer puts them, at the given depth of tabs.
std::string ProbeProperties(std::string const& tabs, char const* name, int id, char const* pos,
                            int target) {
    // The probe's properties come in a fixed order: Name, Id, Visible and Enabled, then the 2D
    // ones, then Target. Each line ends with CRLF and sits one tab deeper than the properties
    // element.
    return tabs + "<properties>\r\n" + tabs + "\t<string name=\"Name\" value=\"" + name +
           "\" />\r\n" + tabs + "\t<int name=\"Id\" value=\"" + std::to_string(id) + "\" />\r\n" +
           tabs + "\t<bool name=\"Visible\" value=\"1\" />\r\n" + tabs +
           "\t<bool name=\"Enabled\" value=\"1\" />\r\n" + tabs + "\t<vec2d name=\"Pos\" value=\"" +
           pos + "\" />\r\n" + tabs + "\t<vec2d name=\"Pivot\" value=\"0, 0\" />\r\n" + tabs +
           "\t<bool name=\"keep_in_ram\" value=\"1\" />\r\n" + tabs +
           "\t<float name=\"Rotation\" value=\"0\" />\r\n" + tabs + "\t<link name=\"Target\" value=\"" +
           std::to_string(target) + "\" />\r\n" + tabs + "</properties>\r\n";
}

TEST_F(EntityManagerTest, SaveWritesTheSavedTreeWithExactNumbers) {
    m_manager.m_iId = 1;
    std::strcpy(m_manager.m_aName, "Scene");
    Probe* const a = AddProbe("a", &m_manager, Vec2D(math::Fixed(0.1), -3));
    a->m_iId = 2;
    a->m_iTarget = 3;  // b's Id: kept
    Probe* const b = AddProbe("b", &m_manager);
    b->m_iId = 3;
    b->m_iTarget = 77;  // no such entity: written as -1
    Probe* const c = AddProbe("c", b);
    c->m_iId = 4;
    // "own" is not saved with its parent, so neither it nor its child "inner" reaches the file.
    AddProbe("own", b)->m_bSaveWithParent = false;
    AddProbe("inner", b->GetChild(1));

    // The manager is written as the Game element with only Name, Id, Visible and Enabled. Each
    // saved child is a node element named by its type, and 0.1 is written as "0.1".
    std::string const expected =
        "<Game version=\"1\">\r\n"
        "\t<properties>\r\n"
        "\t\t<string name=\"Name\" value=\"Scene\" />\r\n"
        "\t\t<int name=\"Id\" value=\"1\" />\r\n"
        "\t\t<bool name=\"Visible\" value=\"1\" />\r\n"
        "\t\t<bool name=\"Enabled\" value=\"1\" />\r\n"
        "\t</properties>\r\n"
        "\t<node type=\"Probe\">\r\n" +
        ProbeProperties("\t\t", "a", 2, "0.1, -3", 3) +
        "\t</node>\r\n"
        "\t<node type=\"Probe\">\r\n" +
        ProbeProperties("\t\t", "b", 3, "0, 0", -1) +
        "\t\t<node type=\"Probe\">\r\n" +
        ProbeProperties("\t\t\t", "c", 4, "0, 0", -1) +
        "\t\t</node>\r\n"
        "\t</node>\r\n"
        "</Game>\r\n";
    EXPECT_EQ(Saved(), expected);
    EXPECT_EQ(b->m_iTarget, 77) << "only the file loses the link";

    // Saving from c makes c the top element: a node element, not Game.
    std::string const node = Saved(c);
    EXPECT_EQ(node.substr(0, node.find('\n') + 1), "<node type=\"Probe\">\r\n");
}

// Id 0 is an Id like any other: a link to it is written while an entity of the tree has it,
// and as -1 once none has.
TEST_F(EntityManagerTest, ALinkToIdZeroIsKeptOnlyWhileItsEntityIsThere) {
    m_manager.m_iId = 9;
    Probe* const zero = AddProbe("zero", &m_manager);
    zero->m_iId = 0;
    Probe* const linker = AddProbe("linker", &m_manager);
    linker->m_iId = 1;
    linker->m_iTarget = 0;
    // Only linker's subtree is written, but the link is checked against the whole tree, so Target
    // 0 is kept though zero is not in the file.
    std::string const kept = Saved(linker);
    EXPECT_NE(kept.find("<link name=\"Target\" value=\"0\" />"), std::string::npos) << kept;
    // Once no entity has Id 0, the same link is written as -1.
    zero->m_iId = 2;
    std::string const gone = Saved(linker);
    EXPECT_NE(gone.find("<link name=\"Target\" value=\"-1\" />"), std::string::npos) << gone;
}

TEST_F(EntityManagerTest, SaveReportsWhatCannotBeReadBack) {
    // A name with double quotes makes Save return false, and the captured debug output names the
    // file.
    std::strcpy(AddProbe("a", &m_manager)->m_aName, "say \"hi\"");
    EXPECT_FALSE(m_manager.Save("quoted.xml", nullptr));
    EXPECT_NE(support::Captured().find("quoted.xml"), std::string::npos);
    // Uninit drops the quoted name before the next save.
    m_manager.Uninit();
    // A file named blocker stands where Save would need a folder, so that save fails too.
    Write("blocker", "a file where a folder should be");
    EXPECT_FALSE(m_manager.Save("blocker/x.xml", nullptr));
}

TEST_F(EntityManagerTest, AFileReadsBackToTheSameTree) {
    Probe* const a = AddProbe("a", &m_manager, Vec2D(math::Fixed(12.345), math::Fixed(0.3)));
    a->SetRotation(math::Fixed(0.5));
    // a1 links to a's Id, so the read-back tree must keep that link.
    AddProbe("a1", a)->m_iTarget = a->m_iId;
    AddProbe("b", &m_manager)->m_bVisible = false;
    std::string const first = Saved();

    // The tree is torn down and the log cleared, so the log holds only the load's calls.
    m_manager.Uninit();
    m_log.clear();
    ASSERT_TRUE(m_manager.Load("out.xml", false));
    EXPECT_EQ(m_log, "a:props a:pre a1:props a1:pre a1:post a:post b:props b:pre b:post ")
        << "properties before PreInit, PostInit after the subtree";
    EXPECT_EQ(ChildNames(m_manager), "a b");
    // Written again after the load, the file must match the first save exactly.
    EXPECT_EQ(Saved(), first);
}

TEST_F(EntityManagerTest, LoadRaisesTheNextIdAboveEveryIdLoaded) {
    Write("ids.xml",
          "<Game version=\"1\"><properties><int name=\"Id\" value=\"5\" /></properties>"
          "<node type=\"Probe\"><properties><int name=\"Id\" value=\"12\" /></properties>"
          "<node type=\"Entity2D\"><properties><int name=\"Id\" value=\"40\" /></properties>"
          "</node></node></Game>");
    // Ids 5, 12 and 40 are read. The next Id becomes the largest plus one, 41, and the manager
    // keeps its own 5.
    m_manager.Load("ids.xml", false);
    EXPECT_EQ(m_manager.m_iId, 5);
    EXPECT_EQ(EntityManager::m_iCurrentEntityID, 41);
    Entity const fresh;
    EXPECT_EQ(fresh.m_iId, 41);
    ASSERT_NE(m_manager.GetChildByID(40), nullptr);
    EXPECT_STREQ(m_manager.GetChildByID(40)->GetTypeName(), "Entity2D");

    m_manager.Uninit();
    EXPECT_EQ(Entity().m_iId, 0) << "Uninit restarts the count";

    Write("last.xml", "<node type=\"Probe\"><properties><int name=\"Id\" value=\"2147483647\" />"
                      "</properties></node>");
    // With Id INT_MAX read, the next Id cannot be one more, so it stays INT_MAX, and a new entity
    // takes INT_MAX without moving it.
    m_manager.Load("last.xml", true);
    EXPECT_EQ(EntityManager::m_iCurrentEntityID, INT_MAX);
    EXPECT_EQ(Entity().m_iId, INT_MAX) << "the count stops at the largest Id";
    EXPECT_EQ(EntityManager::m_iCurrentEntityID, INT_MAX);
}

TEST_F(EntityManagerTest, ElementsThatMakeNoEntityAreSkipped) {
    struct Case {
        char const* what;
        char const* text;
        bool asChild;
        char const* children;
    };
    // A Game file read as a child, or a top element other than Game, adds nothing. A node without
    // a type, one of an unknown type together with its inner Probe, and a Node element are all
    // skipped, so only "kept" remains.
    Case const cases[] = {
        {"a node file as a child",
         "<node type=\"Probe\"><properties><string name=\"Name\" value=\"n\" /></properties>"
         "</node>",
         true, "n"},
        {"a Game file as a child", "<Game><node type=\"Probe\" /></Game>", true, ""},
        {"another top element", "<Scene><node type=\"Probe\" /></Scene>", false, ""},
        {"a missing file", nullptr, false, ""},
        {"a node without a type, and one of an unknown type with its content",
         "<Game><node><properties><string name=\"Name\" value=\"x\" /></properties></node>"
         "<node type=\"Balloon\"><node type=\"Probe\" /></node>"
         "<Node type=\"Probe\" />"
         "<node type=\"Probe\"><properties><string name=\"Name\" value=\"kept\" /></properties>"
         "</node></Game>",
         false, "kept"},
    };
    for (Case const& c : cases) {
        if (c.text != nullptr) {
            Write("case.xml", c.text);
        }
        // Load returns true in every case, even for a missing file; only the children it adds
        // differ.
        EXPECT_TRUE(m_manager.Load(c.text != nullptr ? "case.xml" : "missing.xml", c.asChild));
        EXPECT_EQ(ChildNames(m_manager), c.children) << c.what;
        m_manager.Uninit();
    }
    // The node without a type leaves a debug message.
    EXPECT_NE(support::Captured().find("a node without a type"), std::string::npos);
}

TEST_F(EntityManagerTest, AFileReadAsItsOwnSubtreeIsNotSavedWithItsParent) {
    Write("part.xml", "<node type=\"Probe\"><node type=\"Probe\" /></node>");
    // Read by path as its own subtree, the part is added to the manager and loaded to VRAM, but it
    // is not saved with its parent, so the manager's file holds no node.
    Entity* const part = EntityManager::ReadEntity(&m_manager, "part.xml", &m_manager);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->m_pParent, &m_manager);
    EXPECT_TRUE(part->m_bInVRAM);
    EXPECT_EQ(m_manager.GetChildCount(), 1u);
    EXPECT_EQ(Saved().find("node"), std::string::npos);
}

TEST_F(EntityManagerTest, PickingTakesTheTopmostVisibleEntity) {
    // group and under share the absolute place (100, 100), and over is 5 to the right. Each plain
    // box reaches 10 each way, so (105, 100) lies in all three.
    Probe* const group = AddProbe("group", &m_manager, Vec2D(100, 100));
    Probe* const under = AddProbe("under", group, Vec2D(0, 0));
    Probe* const over = AddProbe("over", group, Vec2D(5, 0));
    Vec2D const both(105, 100);
    // The later child, drawn above its parent and earlier siblings, is picked first.
    EXPECT_EQ(m_manager.GetSelectedEntity(both, false), over);
    over->m_bVisible = false;
    EXPECT_EQ(m_manager.GetSelectedEntity(both, false), under);
    over->m_bEnabled = false;
    under->m_bEnabled = false;
    EXPECT_EQ(m_manager.GetSelectedEntity(both, true), under) << "enabling plays no part";
    // (89, 100) is left of every box; 90 is the nearest left edge.
    EXPECT_EQ(m_manager.GetSelectedEntity(Vec2D(89, 100), false), nullptr);
    // A hidden parent hides its subtree from picking, and a hidden manager hides everything.
    group->m_bVisible = false;
    EXPECT_EQ(m_manager.GetSelectedEntity(both, false), nullptr);
    group->m_bVisible = true;
    m_manager.m_bVisible = false;
    EXPECT_EQ(m_manager.GetSelectedEntity(both, false), nullptr);
}

}  // namespace
