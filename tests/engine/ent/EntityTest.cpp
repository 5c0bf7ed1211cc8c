// Entity trees: Ids and names, the child list's order, lookups, the update and render gates,
// the factory, the 2D positions, the rotation through a stream and the hit test.
#include "EntityFixture.h"

#include "io/IO_File.h"
#include "math/Trig.h"
#include "support/DebugCaptureGuard.h"
#include "support/PropertyFiles.h"
#include "xml/Document.h"
#include "xml/Element.h"
#include "xml/Writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using enttest::ChildNames;
using enttest::FactoryScope;
using enttest::Probe;
using ent::Entity;
using ent::Entity2D;
using math::Fixed;
using math::Vec2D;

class EntityTest : public ::testing::Test {
protected:
    void SetUp() override { ent::EntityManager::m_iCurrentEntityID = 0; }
    // Uninit tears down whatever the test hung under m_root, and the counter goes back to 0.
    void TearDown() override {
        m_root.Uninit();
        ent::EntityManager::m_iCurrentEntityID = 0;
    }

    // A child of the root named as given.
    Entity* Add(char const* const name, Entity* const parent = nullptr) {
        // The tree owns each added child. The name must fit m_aName.
        Entity* const child = new Entity;
        std::strcpy(child->m_aName, name);
        (parent != nullptr ? parent : &m_root)->AddChild(child);
        return child;
    }

    support::DebugCaptureGuard const m_capture;
    Entity m_root;
};

TEST_F(EntityTest, IdsCountUpAndTheFactoryNamesByType) {
    Entity a;
    Entity b;
    Entity2D c;
    // Every constructor takes the next Id, whatever its class.
    EXPECT_EQ(b.m_iId, a.m_iId + 1);
    EXPECT_EQ(c.m_iId, a.m_iId + 2);
    EXPECT_STREQ(c.m_aName, ("Entity" + std::to_string(c.m_iId)).c_str())
        << "the constructor names every class Entity<Id>";

    FactoryScope factory;
    // The probe is put in no tree, so unique_ptr deletes it.
    std::unique_ptr<Entity> const made(factory.m_factory.Create("Probe"));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->m_aName, ("Probe" + std::to_string(made->m_iId)).c_str());
    EXPECT_EQ(factory.m_factory.Create("probe"), nullptr) << "type names match exactly";
    // Types are numbered from 0 in RegisterTypes' order: Probe, then Entity2D in group Basic, then
    // ColorQuad, up to 5, so index 6 has no name.
    EXPECT_STREQ(factory.m_factory.GetGroupName(1), "Basic");
    EXPECT_STREQ(factory.m_factory.GetTypeName(2), "ColorQuad");
    EXPECT_EQ(factory.m_factory.GetTypeName(6), nullptr);
}

TEST_F(EntityTest, ChildListKeepsItsOrder) {
    struct Case {
        char const* what;
        void (*act)(Entity& root, Entity* p, Entity* s, Entity& other);
        char const* order;
    };
    // Each case starts from root with P Q R and an unparented S.
    Case const cases[] = {
        {"S added before P", [](Entity& r, Entity*, Entity* s, Entity&) {
             // With P as the reference, S lands second, after P.
             r.AddChildBefore(s, r.GetChild(0));
         }, "P S Q R"},
        {"S added before a stranger", [](Entity& r, Entity*, Entity* s, Entity& o) {
             // A reference that is not among the root's children puts S first.
             r.AddChildBefore(s, &o);
         }, "S P Q R"},
        {"P removed out of order", [](Entity& r, Entity* p, Entity*, Entity&) {
             // Removing without keeping order moves the last child, R, into P's place.
             r.RemoveChild(p, false);
         }, "R Q"},
        {"P removed in order", [](Entity& r, Entity* p, Entity*, Entity&) {
             r.RemoveChild(p, true);
         }, "Q R"},
        {"Q taken by another parent", [](Entity& r, Entity*, Entity*, Entity& o) {
             // AddChild takes Q out of the root's list and into other's.
             o.AddChild(r.GetChild(1));
         }, "P R"},
    };
    for (Case const& c : cases) {
        Entity root;
        Entity other;
        Entity* const p = new Entity;
        std::strcpy(p->m_aName, "P");
        root.AddChild(p);
        for (char const* name : {"Q", "R"}) {
            Entity* const e = new Entity;
            std::strcpy(e->m_aName, name);
            root.AddChild(e);
        }
        Entity* const s = new Entity;
        std::strcpy(s->m_aName, "S");
        c.act(root, p, s, other);
        EXPECT_EQ(ChildNames(root), c.order) << c.what;
        // Every child left in the root must point back to it.
        for (unsigned i = 0; i < root.GetChildCount(); ++i) {
            EXPECT_EQ(root.GetChild(i)->m_pParent, &root) << c.what;
        }
        // Whatever left the root is deleted with the other parent or by hand.
        if (p->m_pParent == nullptr) {
            delete p;
        }
        if (s->m_pParent == nullptr) {
            delete s;
        }
        root.Uninit();
        other.Uninit();
    }
}

TEST_F(EntityTest, RemovingAStrangerOnlyClearsItsParent) {
    Entity* const a = Add("A");
    Entity* const b = Add("B", a);
    // b is a's child, not the root's, so the root only clears b's parent and a still lists it.
    m_root.RemoveChild(b, true);
    EXPECT_EQ(b->m_pParent, nullptr);
    EXPECT_EQ(ChildNames(*a), "B");
    // a's count is zeroed so that a no longer reaches the deleted b when TearDown uninitialises
    // the tree.
    a->m_lChildren.m_uiCount = 0;
    delete b;
}

TEST_F(EntityTest, LookupsSearchDepthFirstBelowTheEntity) {
    // root: A (A1 (X), A2), B (X)
    Entity* const a = Add("A");
    Entity* const a1 = Add("A1", a);
    // GetChildByID finds a direct child.
    EXPECT_EQ(m_root.GetChildByID(a1->m_iId), a1);
    Entity* const deepX = Add("X", a1);
    Add("A2", a);
    Entity* const b = Add("B");
    Add("X", b);

    EXPECT_EQ(m_root.GetChildByName("X"), deepX) << "A's subtree comes before B";
    EXPECT_EQ(m_root.GetChildByID(b->m_iId), b);
    m_root.m_iId = 500;
    // Lookups search only below the entity.
    EXPECT_EQ(m_root.GetChildByID(500), nullptr) << "not the entity itself";
    // Names are matched with their case.
    EXPECT_EQ(m_root.GetChildByName("x"), nullptr);

    Entity2D* const flat = new Entity2D;
    deepX->AddChild(flat);
    // FindPrecursor starts at the entity and climbs. deepX and its ancestors are plain entities,
    // so none is an Entity2D by Id, while kAnyType matches deepX itself.
    EXPECT_EQ(flat->FindPrecursor(Entity2D::s_uiEntity2DTypeID), flat);
    EXPECT_EQ(deepX->FindPrecursor(Entity2D::s_uiEntity2DTypeID), nullptr);
    EXPECT_EQ(deepX->FindPrecursor(Entity::kAnyType), deepX);
    EXPECT_EQ(flat->FindPrecursor("Entity"), deepX) << "a 2D entity is not the text Entity";
    // FindSuccessor searches below the root by type name or by Id; no manager is in the tree.
    EXPECT_EQ(m_root.FindSuccessor("Entity2D"), flat);
    EXPECT_EQ(m_root.FindSuccessor(Entity2D::s_uiEntity2DTypeID), flat);
    EXPECT_EQ(m_root.FindSuccessor(ent::EntityManager::s_uiEntityManagerTypeID), nullptr);
}

TEST_F(EntityTest, DisabledAndHiddenSubtreesAreSkipped) {
    std::string log;
    auto probe = [&](char const* name, Entity* parent) {
        Probe* const p = new Probe(&log);
        std::strcpy(p->m_aName, name);
        (parent != nullptr ? parent : &m_root)->AddChild(p);
        return p;
    };
    Probe* const a = probe("a", nullptr);
    probe("a1", a);
    Probe* const b = probe("b", nullptr);
    probe("b1", b);
    probe("c", nullptr);

    // Disabling skips the updates of a and a1 but not their drawing. Hiding skips the drawing of b
    // and b1 but not their updates.
    a->m_bEnabled = false;
    b->m_bVisible = false;
    m_root.Update(Fixed(1) / 60);
    EXPECT_EQ(log, "b:update b1:update c:update ");
    log.clear();
    m_root.Render();
    EXPECT_EQ(log, "a:render a1:render c:render ");
}

TEST_F(EntityTest, AutoChildIsFoundOrMade) {
    EXPECT_EQ(m_root.AddAutoChild("Probe", "one"), nullptr) << "no factory, no child";

    std::string log;
    FactoryScope const factory(&log);
    Entity* const made = m_root.AddAutoChild("Probe", "one");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_pParent, &m_root);
    // A made auto child gets PreInit and PostInit but no properties.
    EXPECT_EQ(log, "one:pre one:post ");
    EXPECT_EQ(m_root.AddAutoChild("Entity2D", "one"), made) << "found by name, of any type";
    EXPECT_EQ(m_root.AddAutoChild("Balloon", "two"), nullptr);

    std::string const longName(40, 'n');
    // A 40-character name is cut to its first 31 characters and the child is still made, so the
    // root then holds two children.
    Entity* const cut = m_root.AddAutoChild("Probe", longName.c_str());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::string(cut->m_aName), longName.substr(0, 31));
    EXPECT_EQ(m_root.GetChildCount(), 2u);
}

TEST_F(EntityTest, ANameFromAFileStaysWithinItsBuffer) {
    std::string const longName(200, 'q');
    std::string const text = "<properties><string name=\"Name\" value=\"" + longName +
                             "\" /><int name=\"Id\" value=\"40\" /></properties>";
    support::ReadBack const read = support::ReadStream(text);
    Entity2D entity;
    // The 200-character name is cut to 31 characters, and the Id after it is still read, so the
    // stream stays in step.
    entity.Serialize(read.stream.get());
    EXPECT_EQ(std::string(entity.m_aName), longName.substr(0, 31));
    EXPECT_EQ(entity.m_iId, 40);
}

TEST_F(EntityTest, PropertiesElementCarriesTheEntity) {
    Entity2D from;
    std::strcpy(from.m_aName, "kite");
    from.SetPosition(Vec2D(Fixed(12.5), -3));
    from.SetRotation(Fixed(0.25));
    from.m_bVisible = false;
    io::File* const file = io::File::OpenInMemory(io::File::kWriteBinary, 256);
    {
        xml::Writer writer(file);
        // WriteProperties writes only the properties element: the text starts with <properties>
        // and CRLF, 12 + 2 = 14 characters.
        EXPECT_TRUE(from.WriteProperties(&writer));
    }
    std::string const text(reinterpret_cast<char const*>(file->GetMemFileBufferPtr()),
                           static_cast<std::size_t>(file->GetSize()));
    io::File::Close(file);
    EXPECT_EQ(text.substr(0, 14), "<properties>\r\n");

    xml::Document const document(text.data(), static_cast<int>(text.size()));
    Entity2D to;
    // The document's first element is the properties element, read into a fresh entity.
    to.ReadProperties(document.m_pRoot->IterateChildren(nullptr));
    EXPECT_STREQ(to.m_aName, "kite");
    EXPECT_EQ(to.m_iId, from.m_iId);
    EXPECT_EQ(to.GetPosition(), from.GetPosition());
    EXPECT_EQ(to.m_fRotation, from.m_fRotation);
    EXPECT_FALSE(to.m_bVisible);
}

TEST_F(EntityTest, AbsolutePositionsFollowTheTwoDimensionalParents) {
    Entity2D* const parent = new Entity2D;
    parent->SetPosition(Vec2D(100, 50));
    m_root.AddChild(parent);
    Entity2D* const child = new Entity2D;
    child->SetPosition(Vec2D(5, 5));
    parent->AddChild(child);

    // The child's absolute position is its own plus the parent's: (5, 5) + (100, 50).
    EXPECT_EQ(child->GetAbsolutePosition(), Vec2D(105, 55));
    EXPECT_EQ(parent->GetAbsolutePosition(), Vec2D(100, 50)) << "a plain root ends the chain";
    // Setting an absolute position subtracts the parent's: (0, 0) - (100, 50) = (-100, -50). For
    // the parent, under the plain root, it is the position itself.
    child->SetAbsolutePosition(Vec2D(0, 0));
    EXPECT_EQ(child->GetPosition(), Vec2D(-100, -50));
    parent->SetAbsolutePosition(Vec2D(7, 8));
    EXPECT_EQ(parent->GetPosition(), Vec2D(7, 8));
}

TEST_F(EntityTest, RotationTravelsAsDegreesAndStaysWithoutOne) {
    Entity2D entity;
    entity.SetRotation(math::kHalfPi);
    ent::PropertyStream collected(ent::PropertyStream::kCollect);
    entity.Serialize(&collected);
    ent::Property* const rotation = collected.GetProperty("Rotation");
    ASSERT_NE(rotation, nullptr);
    // Half pi radians are collected as about 90 degrees, and Rotation is the last property
    // collected.
    EXPECT_NEAR(rotation->GetFloat().ToFloat(), 90.0, 0.01);
    EXPECT_EQ(collected.GetProperty(collected.GetPropertyCount() - 1), rotation);

    struct Case {
        char const* text;
        int32_t raw;
    };
    // The third case keeps kHalfPi, so its raw value is 102944. 90 degrees apply as 102943, and
    // -180 as -205887.
    Case const cases[] = {
        {"<properties><float name=\"Rotation\" value=\"90\" /></properties>", 102943},
        {"<properties><float name=\"Rotation\" value=\"-180\" /></properties>", -205887},
        // No Rotation in the stream: the angle is left as it was, not read as degrees.
        {"<properties><bool name=\"keep_in_ram\" value=\"false\" /></properties>", 102944},
    };
    for (Case const& c : cases) {
        Entity2D applied;
        applied.SetRotation(math::kHalfPi);
        support::ReadBack const read = support::ReadStream(c.text, std::strlen(c.text));
        applied.Serialize(read.stream.get());
        EXPECT_EQ(applied.m_fRotation.Raw(), c.raw) << c.text;
    }
    // Written degrees apply back to the very same radians, in the shortest text that does.
    struct Angle {
        int32_t raw;
        char const* degrees;
    };
    // An empty degrees text checks only that the angle comes back to the same raw value; the
    // others also check the text written.
    Angle const angles[] = {{102943, "90"}, {0, "0"}, {-205887, "-180"}, {32768, ""},
                            {-80869, ""}, {411775, ""}};
    for (Angle const& angle : angles) {
        Entity2D from;
        from.SetRotation(Fixed::FromRaw(angle.raw));
        ent::PropertyStream stream(ent::PropertyStream::kCollect);
        from.Serialize(&stream);
        char text[32] = "";
        stream.GetProperty("Rotation")->GetString(text, sizeof(text));
        if (*angle.degrees != '\0') {
            EXPECT_STREQ(text, angle.degrees);
        }
        // The collected stream is applied to a fresh entity.
        stream.m_iMode = ent::PropertyStream::kApply;
        Entity2D to;
        to.Serialize(&stream);
        EXPECT_EQ(to.m_fRotation.Raw(), angle.raw) << text;
    }
    Entity2D kept;
    support::ReadBack const read = support::ReadStream(std::string(
        "<properties><bool name=\"keep_in_ram\" value=\"false\" /></properties>"));
    kept.Serialize(read.stream.get());
    EXPECT_FALSE(kept.m_bKeepInRAMApplied);
}

// Logs the pixel it is asked about and calls the odd columns transparent.
class Patterned : public Entity2D {
public:
    // The box is 40 by 20 from the absolute position, with a scale of 2 each way.
    Box GetObjectBox() override {
        Vec2D const a = GetAbsolutePosition();
        return {a.x, a.y, a.x + 40, a.y + 20};
    }
    Fixed GetObjectScaleX() override { return 2; }
    Fixed GetObjectScaleY() override { return 2; }
    bool IsPixelTransparent(int const x, int const y) override {
        m_asked.emplace_back(x, y);
        // Odd columns are holes.
        return x % 2 != 0;
    }
    std::vector<std::pair<int, int>> m_asked;
};

TEST_F(EntityTest, HitTestTurnsThePointBackAndAsksForThePixel) {
    struct Case {
        Fixed rotation;
        Vec2D point;
        bool hit;
    };
    // A plain entity at (100, 100) is a box reaching 10 each way, edges included: (110, 90) hits,
    // while x 111 or y 89.99 misses. Turned by half pi, (105, 95) still hits and (111, 100) still
    // misses.
    Case const cases[] = {
        {0, Vec2D(110, 90), true},  // the corner counts
        {0, Vec2D(90, 110), true},
        {0, Vec2D(111, 100), false},
        {0, Vec2D(100, Fixed(89.99)), false},
        {math::kHalfPi, Vec2D(105, 95), true},
        {math::kHalfPi, Vec2D(111, 100), false},
    };
    for (Case const& c : cases) {
        Entity2D entity;
        entity.SetPosition(Vec2D(100, 100));
        entity.SetRotation(c.rotation);
        EXPECT_EQ(entity.IsSelected(c.point, false), c.hit)
            << c.point.x.ToFloat() << "," << c.point.y.ToFloat() << " at " << c.rotation.Raw();
        EXPECT_EQ(entity.IsSelected(c.point, true), c.hit) << "a plain entity has no holes";
    }

    Patterned patterned;
    patterned.SetPosition(Vec2D(10, 10));
    // (14.5, 17.9) less (10, 10) is (4.5, 7.9). Over the scale of 2 that is (2.25, 3.95), floored
    // to pixel (2, 3), an even column, so it hits.
    EXPECT_TRUE(patterned.IsSelected(Vec2D(Fixed(14.5), Fixed(17.9)), true));
    // (16, 10) gives (6, 0) / 2 = (3, 0), an odd column, so it misses when pixels are asked for.
    EXPECT_FALSE(patterned.IsSelected(Vec2D(16, 10), true));
    // Without the pixel test the box alone decides and no pixel is asked for, so only two pixels
    // are logged.
    EXPECT_TRUE(patterned.IsSelected(Vec2D(16, 10), false));
    std::vector<std::pair<int, int>> const asked = {{2, 3}, {3, 0}};
    EXPECT_EQ(patterned.m_asked, asked) << "pixels are the offset over the scale, floored";
}

}  // namespace
