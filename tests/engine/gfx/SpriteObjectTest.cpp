// Sprite objects: entity types, following the owner's position, hiding, the anim lookups of
// part 0, properties, and the alpha hit test with and without resident page pixels.
#include "SpriteFixture.h"
#include "base/Str.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"

namespace {

using math::Fixed;
using math::Vec2D;
using spritetest::AnchorBytes;
using spritetest::MapBytes;
using spritetest::SpriteTest;
using Sprite = gfx::Sprite;

// Two anims share tag 4 and have names differing only in case, so lookups below can show which of
// two matches wins and that names ignore case.
std::string const kAnims =
    "<anim name=\"run\" tag=\"4\"><frame src=\"a.png\"/></anim>"
    "<anim name=\"RUN\" tag=\"4\"><frame src=\"b.png\"/></anim>"
    "<anim name=\"rest\" tag=\"6\"><frame src=\"a.png\"/></anim>";

class SpriteObjectTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // The pack gets two all-zero map records and two zero anchor entries.
        WritePack("p/obj.anim", kAnims, MapBytes({{}, {}}), AnchorBytes({{}, {}}));
    }
};

TEST_F(SpriteObjectTest, EntityTypesAreFoundByExactName) {
    // s_uiSpriteType holds the number the latest registration handed out. Registering the same
    // name twice gives 1 and then 2 and keeps both entries.
    Sprite::AddEntityType("Sprite", Sprite::SpriteCreate, Sprite::SpriteRegister);
    EXPECT_EQ(Sprite::s_uiSpriteType, 1u);
    Sprite::AddEntityType("Sprite", Sprite::SpriteCreate, Sprite::SpriteRegister);
    EXPECT_EQ(Sprite::s_uiSpriteType, 2u) << "the number handed out last";
    EXPECT_EQ(Sprite::s_vEntities->m_uiCount, 2u);
    // Entity names must match in case, so "sprite" finds no type and yields null.
    EXPECT_EQ(Sprite::CreateEntity("sprite", "p/obj.anim"), nullptr);

    Sprite* const sprite = Sprite::CreateEntity("Sprite", "p/obj.anim");
    ASSERT_NE(sprite, nullptr);
    EXPECT_STREQ(sprite->GetEntity(), "Sprite");
    // With two types named "Sprite", the lookup lands on the later one, number 2.
    EXPECT_EQ(sprite->GetEntityType(), 2u);
    EXPECT_STREQ(sprite->GetXMLName(), "p/obj.anim");
    sprite->m_fX = 40;
    sprite->m_fY = 30;
    // Only after Update does the quad take the object's position, here x 40.
    sprite->Update(0);
    EXPECT_EQ(sprite->GetQuad(0)->m_vPosition.x, Fixed(40)) << "the instance follows";

    // Hidden, it draws nothing but still plays.
    sprite->m_bHidden = true;
    sprite->Draw();
    EXPECT_EQ(gfx::RenderManager::m_pInstance->GetCount(), 0u);
    // "REST" selects "rest", so names match without regard to case even while the sprite is
    // hidden.
    sprite->SetAnim("REST");
    sprite->SetAnimStatus(Fixed(0.5));
    EXPECT_EQ(sprite->GetAnimStatus(), Fixed(0.5));
    sprite->m_bHidden = false;
    sprite->Draw();
    // Once visible, one draw queues exactly one item, and Render then flushes the list.
    EXPECT_EQ(gfx::RenderManager::m_pInstance->GetCount(), 1u);
    gfx::RenderManager::m_pInstance->Render();
    // The handle is read before the delete because the object is gone afterwards. The manager
    // reports the instance ended with it.
    unsigned const handle = sprite->m_uiHandle;
    delete sprite;
    EXPECT_FALSE(Manager().IsLive(handle));

    // Releasing the types frees the whole list and sets s_uiType back to zero.
    Sprite::ReleaseEntityTypes();
    EXPECT_EQ(Sprite::s_vEntities, nullptr);
    EXPECT_EQ(Sprite::s_uiType, 0u);
}

TEST_F(SpriteObjectTest, AnimLookupsOfPartZero) {
    Sprite* const sprite = Manager().Create("p/obj.anim");
    // The name matches both "run" and "RUN", and the later, index 1, is returned.
    EXPECT_EQ(sprite->GetAnimIndex("run"), 1) << "the later of two names";
    EXPECT_EQ(sprite->GetAnimIndex("walk"), -1);
    EXPECT_EQ(sprite->GetAnimIndex(4u), 1) << "the later of two tags";
    EXPECT_EQ(sprite->GetAnimIndex(5u), -1);
    EXPECT_STREQ(sprite->GetAnimNameWithTag(6, 0), "rest");
    // A missing tag gives an empty name rather than null.
    EXPECT_STREQ(sprite->GetAnimNameWithTag(5, 0), "");
    EXPECT_STREQ(sprite->GetAnimName(0, 0), "run");
    EXPECT_EQ(sprite->GetAnims(0), 3u);
    // An unsigned argument picks by tag, not position: tag 6 is "rest" at index 2.
    sprite->SetAnim(6u);
    EXPECT_EQ(sprite->GetCurrentAnim(0), 2u);
    delete sprite;
}

TEST_F(SpriteObjectTest, PropertiesCopyByKind) {
    Sprite* const sprite = Manager().Create("p/obj.anim");
    Sprite::tStringProperty name("Name");
    name.m_sValue = str::dup("old");
    Sprite::tStringProperty other("other");
    other.m_sValue = str::dup("new");
    // The string is duplicated, so each property owns separate storage.
    name.Copy(&other);
    EXPECT_STREQ(name.m_sValue, "new");
    EXPECT_NE(name.m_sValue, other.m_sValue) << "a copy of its own";

    Sprite::tListProperty list("choice");
    Sprite::tListProperty from("from");
    char item[] = "item";
    from.m_lItems.Add(item);
    from.m_iSelected = 3;
    list.Copy(&from);
    EXPECT_EQ(list.m_iSelected, 3);
    EXPECT_EQ(list.m_lItems.m_uiCount, 0u) << "only the selection is copied";

    Sprite::tIntProperty number("number");
    number.m_iValue = 5;
    Sprite::tSliderProperty slider("slider");
    EXPECT_EQ(slider.m_iRange, 10);
    // Copying from a slider into an int property leaves the int's value of 5 untouched.
    number.Copy(&slider);
    EXPECT_EQ(number.m_iValue, 5) << "another kind changes nothing";
    Sprite::tFltProperty real("real");
    EXPECT_EQ(real.GetType(), Sprite::kPropertyFloat);

    sprite->m_lProperties.Add(&name);
    sprite->m_lProperties.Add(&number);
    // Property names also match without regard to case: "NUMBER" finds "number".
    EXPECT_EQ(sprite->GetPropertyByName("NUMBER"), &number);
    EXPECT_EQ(sprite->GetPropertyByName("absent"), nullptr);
    delete sprite;  // frees the list, not the properties
}

TEST_F(SpriteObjectTest, DeletingASpriteWhoseInstanceEndedIsHarmless) {
    WritePack(
        "p/burst.anim",
        "<part name=\"fx\"><anim name=\"pop\" loop=\"0\"><frame src=\"a.png\"/></anim></part>",
        MapBytes({{}}), AnchorBytes({{}}));
    Sprite* const sprite = Manager().Create("p/burst.anim");
    // One second plays out the single non-looping frame and the instance ends. The later Update,
    // Draw and delete must return normally on the dead handle.
    sprite->Update(1);
    EXPECT_FALSE(Manager().IsLive(sprite->m_uiHandle));
    sprite->Update(1);
    sprite->Draw();
    delete sprite;
}

// A 64 x 64 page whose left four columns are transparent; the frame is its top-left 8 x 8
// corner, trimmed by 2 pixels on the left and 1 on top.
class HitTest : public SpriteObjectTest {
protected:
    Sprite* MakeSprite(bool const keepPixels) {
        // This must be set before the page loads, since it decides whether the texture keeps its
        // pixels, as checked below.
        gfx::Texture::s_bKeepResident = keepPixels;
        // Every byte is 255, so every pixel starts opaque white. The loop then zeroes only the
        // alpha byte of columns 0 to 3.
        textest::Bytes rows(64 * 64 * 4, 255);
        for (unsigned y = 0; y < 64; ++y) {
            for (unsigned x = 0; x < 4; ++x) {
                rows[(y * 64 + x) * 4 + 3] = 0;
            }
        }
        WriteTitle("p/hit._pack0.oot",
                   textest::MakeOot({64, 64, 64, gfx::oot::kRGBA8888, 64}, rows));
        WriteTitle("p/hit.anim",
                   spritetest::Text("<anim name=\"a\"><frame src=\"h.png\"/></anim>"));
        // The record is x 0, y 0, 8 x 8, left trim 2, top trim 1, other trims 0, not rotated, page
        // 0.
        WriteTitle("p/hit._pack.map", MapBytes({{0, 0, 8, 8, 2, 0, 1, 0, 0, 0}}));
        WriteTitle("p/hit._pack.anc", AnchorBytes({{0, 0}}));
        Sprite* const sprite = Manager().Create("p/hit.anim");
        sprite->m_fX = 100;
        sprite->m_fY = 50;
        // UpdatePos places the quad at (100, 50) without advancing the anim.
        sprite->UpdatePos();
        return sprite;
    }
};

// With pixels, alpha decides: unflipped, 101.5 falls on a transparent column and 105 on an opaque
// one, and mirroring swaps them. Without pixels only the box counts, holding 101.5 and 105 but
// neither 98.5 nor 120.
TEST_F(HitTest, AlphaDecidesWhilePixelsAreResidentAndTheBoxAfterwards) {
    struct Case {
        Vec2D point;
        bool flipped;
        bool withPixels;
        bool withoutPixels;
    } const kCases[] = {
        {Vec2D(Fixed(101.5), 52), false, false, true},  // a transparent column of the frame
        {Vec2D(105, 52), false, true, true},
        {Vec2D(Fixed(98.5), 52), false, false, false},  // in the trimmed margin
        {Vec2D(120, 52), false, false, false},          // outside the box
        {Vec2D(Fixed(101.5), 52), true, true, true},    // mirrored: an opaque column
        {Vec2D(105, 52), true, false, true},
    };
    for (bool const keep : {true, false}) {
        Sprite* const sprite = MakeSprite(keep);
        ASSERT_EQ(sprite->GetQuad(0)->GetTexture()->HasPixels(), keep);
        for (Case const& c : kCases) {
            sprite->Flip(c.flipped);
            // The quad must be placed again after flipping, or the test would use the old
            // orientation.
            sprite->UpdatePos();
            EXPECT_EQ(sprite->IsPointInside(c.point), keep ? c.withPixels : c.withoutPixels)
                << c.point.x.ToFloat() << " flipped " << c.flipped << " pixels " << keep;
        }
        // Coordinates of -1 and 8, just outside the 8 x 8 frame, report no alpha.
        EXPECT_FALSE(sprite->GetTextureAlpha(-1, 0));
        EXPECT_FALSE(sprite->GetTextureAlpha(0, 8));
        delete sprite;
        // Unloading pack 0 lets the next pass load the page afresh under the other residency
        // setting.
        Manager().Unload(0);
    }
}

}  // namespace
