// The entity kinds over the sample title's pictures, sprite packs and fonts on a real GL
// context: their defaults and applied properties, how a sprite's pack and animation follow its
// stream, the mirrored pixel test, drawing at the absolute position, and a golden frame of
// every kind drawn as a tree (GT_REGENERATE_GOLDENS=1 writes it anew; look at it before
// committing it).
#include "EntityFixture.h"
#include "HostSettings.h"
#include "core/TextTable.h"
#include "ent/EntityKinds.h"
#include "ent/EntityManager.h"
#include "ent/PropertyStream.h"
#include "gfx/ColorQuad.h"
#include "gfx/Font.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "gfx/TextBox.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "gfx/TexturedQuad.h"
#include "services/EngineServices.h"
#include "startup/Engine.h"
#include "support/DebugCaptureGuard.h"
#include "support/GlContext.h"
#include "support/PropertyFiles.h"
#include "support/Files.h"
#include "support/SampleTitle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using math::Fixed;
using math::Vec2D;

// The sprite packs are paths in the sample title, read as Path values; the golden items use
// kItems, and kPoof is only the second pack that the animation test switches to.
constexpr char const* kItems = "world/2D/coin_and_balloon_atlas.anim";
constexpr char const* kPoof = "world/2D/poof.anim";
// Both golden tests pass this to ExpectGolden against the same entity_kinds image, so the sample
// journal cover must draw exactly the tree that GoldenFrameOfEveryKind builds by hand.
constexpr unsigned kTolerance = 2;

class EntityKindsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT_NO_FATAL_FAILURE ends SetUp when StartGl fails, so no service or title is started
        // without a GL context.
        ASSERT_NO_FATAL_FAILURE(support::StartGl(m_pPlatform));
        grelm::StartService(grelm::kRenderManager);
        grelm::StartService(grelm::kSpriteManager);
        // When the sample title cannot be opened, the message names the archive. Every later path
        // (packs, images/flag.png, fonts, entity files) is looked up in that title.
        ASSERT_TRUE(support::UseSampleTitle(m_pPlatform)) << GT_SAMPLE_DATA_DIR "data.arc";
        // The golden caption's Text value is an entry of this table.
        grelm::TextTable::Load("Font/text.csv", "ENGLISH");
    }
    void TearDown() override {
        // The tree is uninitialised while the engine still runs. StopEngine comes after it, and
        // the host settings are reset last for the next test.
        m_root.Uninit();
        startup::StopEngine();
        HostResetSettings();
    }

    // Applies a properties element to the entity, as an entity file does.
    static void Apply(ent::Entity& entity, std::string const& properties) {
        // The elements are wrapped in a properties element and read into a stream, and Serialize
        // then applies them to the entity.
        support::ReadBack const read =
            support::ReadStream("<properties>" + properties + "</properties>");
        entity.Serialize(read.stream.get());
    }
    template <typename Kind>
    Kind* Add(ent::Entity* const parent = nullptr) {
        // With no parent given, the child goes under m_root, so TearDown's Uninit reaches it.
        Kind* const kind = new Kind;
        (parent != nullptr ? parent : &m_root)->AddChild(kind);
        return kind;
    }
    static std::string CurrentAnim(ent::Sprite const& sprite) {
        // Reads the animation the sprite object is playing, not the m_aAnimation text, so
        // m_pSprite must be set.
        gfx::Sprite const* const object = sprite.m_pSprite;
        return object->GetAnimName(object->GetCurrentAnim(0), 0);
    }

    // Members are destroyed in reverse order, so m_root goes before m_capture.
    support::DebugCaptureGuard const m_capture;
    grelm::TobbPlatform* m_pPlatform = nullptr;
    ent::Entity m_root;
};

TEST_F(EntityKindsTest, ColourQuadIsABlackScreenCentredOnItsPosition) {
    ent::ColorQuad* const quad = Add<ent::ColorQuad>();
    // Collected before anything is applied, the defaults are a 320 by 240 opaque black quad.
    ent::PropertyStream stream(ent::PropertyStream::kCollect);
    quad->Serialize(&stream);
    EXPECT_EQ(stream.GetProperty("Width")->GetFloat(), 320);
    EXPECT_EQ(stream.GetProperty("Height")->GetFloat(), 240);
    EXPECT_EQ(stream.GetProperty("Color")->GetColorRGBA(), (gfx::Color4{0, 0, 0, 1}));

    quad->SetPosition(Vec2D(100, 100));
    quad->Render();
    // The box is centred on the position: across, 100 - 320/2 = -60 to 100 + 160 = 260; down, 100
    // - 120 = -20 to 220.
    Box box = quad->GetObjectBox();
    EXPECT_EQ(box.left, -60);
    EXPECT_EQ(box.top, -20);
    EXPECT_EQ(box.right, 260);
    EXPECT_EQ(box.bottom, 220);

    Apply(*quad, "<float name=\"Width\" value=\"41\" /><float name=\"Height\" value=\"9\" />"
                 "<color_rgba name=\"Color\" value=\"1, 0.5, 0, 1\" />");
    // With Width 41 and Height 9, the box runs 41 wide from 100 - 20 = 80 to 121, and starts at
    // 100 - 4 = 96 down. Half a size is taken in whole pixels.
    quad->Render();
    box = quad->GetObjectBox();
    EXPECT_EQ(quad->m_pQuad->m_fWidth, 41);
    EXPECT_EQ(quad->m_pQuad->m_color.g, 0.5);
    EXPECT_EQ(box.left, 80) << "half of 41 whole pixels is 20";
    EXPECT_EQ(box.right, 121);
    EXPECT_EQ(box.top, 96);
}

// The factory applies no properties: drawn and picked before its first stream, a colour quad is
// already the whole 320 by 240 screen.
TEST_F(EntityKindsTest, ColourQuadFromTheFactoryIsTheScreenBeforeItsFirstProperties) {
    enttest::FactoryScope const factory;
    ent::Entity* const made = ent::EntityFactory::m_pInstance->Create("ColorQuad");
    ASSERT_NE(made, nullptr);
    m_root.AddChild(made);
    // RegisterTypes maps "ColorQuad" to Make<ent::ColorQuad>, so the cast holds.
    auto* const quad = static_cast<ent::ColorQuad*>(made);
    EXPECT_EQ(quad->m_pQuad->m_fWidth, 320);
    EXPECT_EQ(quad->m_pQuad->m_fHeight, 240);

    // Centred at (160, 120), the 320 by 240 box covers the screen exactly: 0 to 320 and 0 to 240.
    quad->SetPosition(Vec2D(160, 120));
    quad->Render();
    Box const box = quad->GetObjectBox();
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 320);
    EXPECT_EQ(box.bottom, 240);
    // The far corner (320, 240) still hits, so the box's edges count. One pixel further right
    // misses.
    EXPECT_TRUE(quad->IsSelected(Vec2D(320, 240), false));
    EXPECT_FALSE(quad->IsSelected(Vec2D(321, 120), false));
}

TEST_F(EntityKindsTest, KindsAreTwoDimensionalButNotTheTextEntity2D) {
    ent::Sprite* const sprite = Add<ent::Sprite>();
    // By Id, IsA follows the class chain, so a sprite is an Entity2D. By text only the exact type
    // name matches, so IsA("Entity2D") fails.
    EXPECT_TRUE(sprite->IsA(ent::Entity2D::s_uiEntity2DTypeID));
    EXPECT_TRUE(sprite->IsA(ent::Entity::kAnyType));
    EXPECT_TRUE(sprite->IsA("Sprite"));
    EXPECT_FALSE(sprite->IsA("Entity2D"));
    EXPECT_FALSE(sprite->IsA(ent::TextBox::s_uiTextBoxTypeID));
    // FindPrecursor starts at the entity itself.
    EXPECT_EQ(sprite->FindPrecursor(ent::Entity2D::s_uiEntity2DTypeID), sprite);
    unsigned const ids[] = {ent::ColorQuad::s_uiColorQuadTypeID, ent::Sprite::s_uiSpriteTypeID,
                            ent::TextBox::s_uiTextBoxTypeID,
                            ent::TexturedQuad::s_uiTexturedQuadTypeID,
                            ent::Entity2D::s_uiEntity2DTypeID,
                            ent::EntityManager::s_uiEntityManagerTypeID};
    // j starts after i, so each pair is compared once: the six Ids give fifteen checks.
    for (unsigned i = 0; i < std::size(ids); ++i) {
        for (unsigned j = i + 1; j < std::size(ids); ++j) {
            EXPECT_NE(ids[i], ids[j]);
        }
    }
}

TEST_F(EntityKindsTest, SpriteAnimationFollowsItsPack) {
    // A fresh sprite takes the stored animation with its pack.
    ent::Sprite* const sprite = Add<ent::Sprite>();
    // Path and Animation come in one stream. The sprite object must exist afterwards for
    // CurrentAnim to read it.
    Apply(*sprite, std::string("<file name=\"Path\" value=\"") + kItems +
                       "\" /><sprite_anim name=\"Animation\" value=\"Balloon\" />");
    ASSERT_NE(sprite->m_pSprite, nullptr);
    EXPECT_EQ(CurrentAnim(*sprite), "Balloon");

    // Collected, it names its animation; the same path with another one switches to it.
    ent::PropertyStream stream(ent::PropertyStream::kCollect);
    sprite->Serialize(&stream);
    // The collected stream is reused: its Animation is changed and its mode switched to kApply, so
    // the same Path is applied again with another animation.
    stream.GetProperty("Animation")->SetString("Coin");
    stream.m_iMode = ent::PropertyStream::kApply;
    sprite->Serialize(&stream);
    EXPECT_EQ(CurrentAnim(*sprite), "Coin");

    // A new pack starts its first animation, whatever the stream still names.
    unsigned const before = sprite->m_pSprite->m_uiHandle;
    // Applying another Path makes a new sprite object on the pack's first animation. As the next
    // checks show, the sprite's m_aAnimation and the stream's Animation value are both overwritten
    // with that name.
    stream.GetProperty("Path")->SetString(kPoof);
    sprite->Serialize(&stream);
    std::string const first = sprite->m_pSprite->GetAnimName(0, 0);
    EXPECT_EQ(CurrentAnim(*sprite), first);
    EXPECT_EQ(std::string(sprite->m_aAnimation), first);
    EXPECT_FALSE(gfx::SpriteManager::m_pInstance->IsLive(before)) << "the old instance ends";
    char animation[64] = "";
    stream.GetProperty("Animation")->GetString(animation, sizeof(animation));
    EXPECT_EQ(std::string(animation), first);

    // Never set, the animation is collected as the pack's first.
    ent::Sprite* const fresh = ent::Sprite::Create(kItems);
    m_root.AddChild(fresh);
    EXPECT_FALSE(fresh->m_bSaveWithParent);
    ent::PropertyStream collected(ent::PropertyStream::kCollect);
    fresh->Serialize(&collected);
    collected.GetProperty("Animation")->GetString(animation, sizeof(animation));
    EXPECT_STREQ(animation, "Crate");
}

TEST_F(EntityKindsTest, KindsWithoutTheirObjectDrawAndLoadOnlyTheirChildren) {
    // None of these has a Path, picture or font applied, so none has a drawn object. Loading,
    // updating, drawing and reloading must still run over the tree.
    ent::Sprite* const sprite = Add<ent::Sprite>();
    ent::TexturedQuad* const picture = Add<ent::TexturedQuad>(sprite);
    ent::TextBox* const text = Add<ent::TextBox>(picture);
    m_root.LoadToVRAM();
    m_root.Update(Fixed(1) / 60);
    m_root.Render();
    sprite->Reload();
    // The text box below them still reaches VRAM, so LoadToVRAM goes down through parents that
    // have no object of their own.
    EXPECT_TRUE(text->m_bInVRAM);
    EXPECT_EQ(sprite->GetVRAMSize() + picture->GetVRAMSize(), 0u);
    sprite->SetPosition(Vec2D(50, 50));
    // With no sprite object, the hit test falls back to the plain 2D box, 10 each way of (50, 50),
    // so (60, 40) is its corner.
    EXPECT_TRUE(sprite->IsSelected(Vec2D(60, 40), true)) << "a plain 2D entity's box";
    // Without a picture, no pixel is transparent.
    EXPECT_FALSE(picture->IsPixelTransparent(0, 0));
}

TEST_F(EntityKindsTest, MirroredPixelsAreReadFromTheLastColumnBack) {
    ent::TexturedQuad* const picture = ent::TexturedQuad::Create("images/flag.png");
    m_root.AddChild(picture);
    ASSERT_NE(picture->m_pQuad, nullptr);
    // The flag texture's width in pixels. With HFlip, column x of the entity reads texture column
    // width - 1 - x.
    int const width = static_cast<int>(picture->m_pQuad->GetTexture()->GetWidth());
    Apply(*picture, "<bool name=\"HFlip\" value=\"1\" />");
    ASSERT_TRUE(picture->m_pQuad->m_bFlipped);
    // Checked at both ends and one inner column: column 0 reads width - 1, and width - 1 reads 0.
    for (int x : {0, 10, width - 1}) {
        EXPECT_EQ(picture->IsPixelTransparent(x, 5),
                  picture->m_pQuad->GetTextureAlpha(width - 1 - x, 5) == 0)
            << x;
    }
    EXPECT_FALSE(picture->IsPixelTransparent(0, 5)) << "column 0 mirrors to the last column";

    ent::Sprite* const sprite = ent::Sprite::Create(kItems);
    m_root.AddChild(sprite);
    gfx::TexturedQuad* const part = sprite->m_pSprite->GetQuad(0);
    ASSERT_NE(part, nullptr);
    // The sprite's first quad is flipped by hand, so pixel column 0 then reads the part's last
    // column, partWidth - 1.
    part->m_bFlipped = true;
    int const partWidth = part->m_fWidth.ToInt();
    EXPECT_EQ(sprite->IsPixelTransparent(0, 3),
              !sprite->m_pSprite->GetTextureAlpha(partWidth - 1, 3));
}

TEST_F(EntityKindsTest, TextBoxTakesTheConsoleViewAndAskedSizes) {
    ent::TextBox* const text = ent::TextBox::Create("Font/Sans");
    m_root.AddChild(text);
    ASSERT_NE(text->m_pTextBox, nullptr);
    // Create gives the whole 320 by 240 console view as the box, with font size 10.
    EXPECT_EQ(text->m_vBoxSize, Vec2D(320, 240));
    EXPECT_EQ(text->m_pTextBox->m_iFontSize, 10);
    EXPECT_EQ(text->m_pTextBox->m_box.right, 320);

    Apply(*text, "<int name=\"FontSize\" value=\"20\" /><vec2d name=\"BoxSize\" value=\"100, 40\" />");
    Fixed scale;
    // The slot and scale must be the ones the font gives for size 20, so applying FontSize looks
    // them up again.
    int const slot = text->m_pTextBox->m_pFont->GetFontSizeIndex(20, &scale);
    EXPECT_EQ(text->m_pTextBox->m_iFontSize, 20);
    EXPECT_EQ(text->m_pTextBox->m_iSizeSlot, slot);
    EXPECT_EQ(text->m_pTextBox->m_fScale, scale);

    text->SetPosition(Vec2D(7, 9));
    // The box starts at the position: left is 7, and bottom is 9 + 40 = 49 with the applied
    // BoxSize height.
    Box const box = text->GetObjectBox();
    EXPECT_EQ(box.left, 7);
    EXPECT_EQ(box.bottom, 49);

    gfx::Font* const font = text->m_pTextBox->m_pFont;
    // The text box holds the only reference, and applying another Font drops it to 0.
    EXPECT_EQ(gfx::FontManager::GetRefCount(font), 1);
    Apply(*text, "<file name=\"Font\" value=\"Font/KivCurry\" />");
    EXPECT_EQ(gfx::FontManager::GetRefCount(font), 0) << "the previous font goes back";
}

TEST_F(EntityKindsTest, ChildrenAreDrawnAtTheirAbsolutePositionAboveTheParent) {
    ent::ColorQuad* const panel = Add<ent::ColorQuad>();
    panel->SetPosition(Vec2D(100, 100));
    ent::Sprite* const coin = ent::Sprite::Create(kItems);
    // The coin is the panel's child, so after the root's Render its sprite object stands at the
    // panel's (100, 100) plus its own (10, 0).
    panel->AddChild(coin);
    coin->SetPosition(Vec2D(10, 0));
    m_root.Render();
    EXPECT_EQ(coin->m_pSprite->m_fX, 110);
    EXPECT_EQ(coin->m_pSprite->m_fY, 100);
}

// A sky panel with a picture, two coins and a balloon of the items pack and a caption from the
// text table, drawn as one tree: every kind at its absolute position, children over parents.
TEST_F(EntityKindsTest, GoldenFrameOfEveryKind) {
    ent::ColorQuad* const sky = Add<ent::ColorQuad>();
    // The sky keeps its 320 by 240 default and is centred on the screen. Every other entity is its
    // child, placed relative to (160, 120).
    sky->SetPosition(Vec2D(160, 120));
    Apply(*sky, "<color_rgba name=\"Color\" value=\"0.45, 0.75, 1, 1\" />");
    ent::ColorQuad* const ground = Add<ent::ColorQuad>(sky);
    // Absolute (160, 210): with Height 60 and the default width, the ground spans the full width
    // from y 180 to 240.
    ground->SetPosition(Vec2D(0, 90));
    Apply(*ground, "<float name=\"Height\" value=\"60\" />"
                   "<color_rgba name=\"Color\" value=\"0.3, 0.7, 0.25, 1\" />");

    ent::TexturedQuad* const flag = ent::TexturedQuad::Create("images/flag.png");
    sky->AddChild(flag);
    // The flags stand at absolute x 70 and 250, y 160. The second one is mirrored and turned by
    // -10 degrees.
    flag->SetPosition(Vec2D(-90, 40));
    ent::TexturedQuad* const mirrored = ent::TexturedQuad::Create("images/flag.png");
    sky->AddChild(mirrored);
    mirrored->SetPosition(Vec2D(90, 40));
    Apply(*mirrored, "<bool name=\"HFlip\" value=\"1\" /><float name=\"Rotation\" value=\"-10\" />");

    char const* const anims[] = {"Coin", "Coin", "Balloon"};
    for (int i = 0; i < 3; ++i) {
        ent::Sprite* const item = ent::Sprite::Create(kItems);
        sky->AddChild(item);
        // Items stand at absolute x 120, 160 and 200, y 110: two coins and a balloon from the one
        // pack.
        item->SetPosition(Vec2D(-40 + i * 40, -10));
        Apply(*item, std::string("<sprite_anim name=\"Animation\" value=\"") + anims[i] + "\" />");
    }

    ent::TextBox* const caption = ent::TextBox::Create("Font/Sans");
    sky->AddChild(caption);
    // At absolute (10, 10); with BoxSize 300 by 40, the caption's box runs to (310, 50).
    caption->SetPosition(Vec2D(-150, -110));
    Apply(*caption, "<string name=\"Text\" value=\"TXT_JOURNAL_TITLE\" />"
                    "<int name=\"FontSize\" value=\"20\" />"
                    "<color_rgba name=\"Color\" value=\"0.1, 0.2, 0.5, 1\" />"
                    "<vec2d name=\"BoxSize\" value=\"300, 40\" />");

    // Pictures, packs and fonts of the whole tree are loaded before the frame is drawn.
    m_root.LoadToVRAM();
    capture::Image const frame = support::DrawFrame([this] { m_root.Render(); });
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "entity_kinds", kTolerance);
}

// The sample entity files: the journal cover (the manager's own file) draws the golden tree
// above, the points badge (one entity's file) loads as a child; each writes back byte for byte.
TEST_F(EntityKindsTest, SampleEntityFilesLoadDrawAndWriteBack) {
    enttest::FactoryScope const factory;
    ent::EntityManager manager;
    // Read as the manager's own file (false), the manager takes its name from the file and gets
    // one child that holds seven entities.
    manager.Load("entities/journal_cover.xml", false);
    EXPECT_STREQ(manager.m_aName, "JournalCover");
    ASSERT_EQ(manager.GetChildCount(), 1u);
    EXPECT_EQ(manager.GetChild(0)->GetChildCount(), 7u);
    // Nothing was captured on the debug output, so no picture, pack or font was missing.
    EXPECT_EQ(support::Captured(), "") << "every picture, pack and font was found";
    bool ok = false;
    // Written back, the manager must equal the source file byte for byte, with nothing refused.
    EXPECT_EQ(enttest::WrittenEntity(manager, &manager, ok),
              support::ReadText(GT_DATA_SOURCE_DIR "entities/journal_cover.xml"));
    EXPECT_TRUE(ok);

    manager.LoadToVRAM();
    capture::Image const frame = support::DrawFrame([&manager] { manager.Render(); });
    // This is the same golden as GoldenFrameOfEveryKind, so the file must draw that tree.
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "entity_kinds", kTolerance);

    // Read as a child (true), the badge file adds a second child after the cover's, and the next
    // Id is raised above those it holds.
    manager.Load("entities/points_badge.xml", true);
    ASSERT_EQ(manager.GetChildCount(), 2u);
    ent::Entity* const badge = manager.GetChild(1);
    EXPECT_STREQ(badge->GetTypeName(), "Sprite");
    EXPECT_GT(ent::EntityManager::m_iCurrentEntityID, 21) << "above the badge's label";
    // The badge alone is written as its own node file and must match its source.
    EXPECT_EQ(enttest::WrittenEntity(manager, badge, ok),
              support::ReadText(GT_DATA_SOURCE_DIR "entities/points_badge.xml"));
    manager.Uninit();
}

}  // namespace
