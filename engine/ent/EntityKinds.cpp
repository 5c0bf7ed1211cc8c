/*
 * Implements four drawable entity kinds; each one wraps a renderer object from gfx that it
 * creates, keeps in step and frees. Serialize does double duty: it reports the properties, and on
 * a changed file name it loads the new sprite pack, font or texture. It releases the previous one
 * only once nothing uses it. Each Render places the renderer object at the absolute position (and,
 * except for TextBox, the rotation), draws it and then calls Entity::Render, so children are drawn
 * after their parent. Kinds that load an object to VRAM do so before their children and unload it
 * after them.
 */
#include "ent/EntityKinds.h"

#include "base/Str.h"
#include "ent/PropertyStream.h"
#include "gfx/ColorQuad.h"
#include "gfx/Draw.h"
#include "gfx/Font.h"
#include "gfx/Material.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "gfx/TextBox.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "gfx/TexturedQuad.h"
#include "math/Matrix4.h"

namespace ent {

// Taken in the order written here; the numbers they get depend on the order in which files are
// initialised.
unsigned const ColorQuad::s_uiColorQuadTypeID = s_uiNumEntities++;
unsigned const Sprite::s_uiSpriteTypeID = s_uiNumEntities++;
unsigned const TextBox::s_uiTextBoxTypeID = s_uiNumEntities++;
unsigned const TexturedQuad::s_uiTexturedQuadTypeID = s_uiNumEntities++;

namespace {

// A kind made for one file: the file property set in its collected stream, which is then
// applied, so that the kind loads its renderer object as it does from an entity file.
template <typename Kind>
Kind* CreateFor(char const* const property, char const* const path) {
    // The entity is allocated with new and belongs to the caller. The collect pass fills the
    // stream with the current values, so the apply pass changes only the file property. Serialize
    // loads only when that path differs from the one held before. When the stream has no such
    // property, the path is ignored.
    Kind* const entity = new Kind;
    PropertyStream stream(PropertyStream::kCollect);
    entity->Serialize(&stream);
    if (Property* const file = stream.GetProperty(property)) {
        file->SetString(path);
    }
    stream.m_iMode = PropertyStream::kApply;
    entity->Serialize(&stream);
    entity->m_bSaveWithParent = false;
    return entity;
}

// The screen box of a quad drawn last at its position: a centred quad starts half its scaled
// size (whole pixels, cut) before the position.
Box QuadBox(gfx::BaseQuad const& quad) {
    // For example, width 33 at scale 1, centred at x 100, gives w 33 and left -16 (33/2 cut), so
    // the box runs from 84 to 117.
    math::Fixed const w = quad.m_fWidth * quad.m_vScale.x;
    math::Fixed const h = quad.m_fHeight * quad.m_vScale.y;
    math::Fixed left = 0;
    math::Fixed top = 0;
    if (quad.m_bCentered) {
        left = -math::Fixed(w.ToInt() / 2);
        top = -math::Fixed(h.ToInt() / 2);
    }
    math::Fixed const x = quad.m_vPosition.x;
    math::Fixed const y = quad.m_vPosition.y;
    return {left + x, top + y, left + w + x, top + h + y};
}

void PlaceQuad(gfx::BaseQuad& quad, math::Vec2D const& at, math::Fixed const rotation) {
    // Only position and tilt change; the quad keeps its own scale, size and colour.
    quad.m_vPosition.x = at.x;
    quad.m_vPosition.y = at.y;
    quad.m_fTilt = rotation;
}

Property::Params FileParams(char const* const filter) {
    Property::Params params;
    // Both file properties share this 256-character limit, each with its own filter.
    params.m_uiMaxLength = 256;
    params.m_sFilter = filter;
    params.m_bFileFlag = true;
    return params;
}

}  // namespace

// --- ColorQuad ---

// The quad is made in the body: it is declared before the size and colour it takes.
ColorQuad::ColorQuad() {
    // The quad takes the width and height held at this point and is centred, so QuadBox spans half
    // its size on each side of the position.
    m_pQuad = new gfx::ColorQuad(m_fWidth, m_fHeight);
    m_pQuad->m_bCentered = true;
    m_pQuad->SetColor(m_cColor);
}

ColorQuad::~ColorQuad() {
    // ColorQuad frees its quad here; it has no Uninit of its own.
    delete m_pQuad;
}

void ColorQuad::Render() {
    // The quad is placed every frame before it is drawn, so moving a parent moves the quad.
    PlaceQuad(*m_pQuad, GetAbsolutePosition(), m_fRotation);
    m_pQuad->Render();
    Entity::Render();
}

void ColorQuad::SetDefaultName() {
    SetNameFrom("ColorQuad%d");
}

void ColorQuad::Serialize(PropertyStream* const stream) {
    Entity2D::Serialize(stream);
    stream->Serialize(kPropertyFloat, "Width", &m_fWidth, nullptr);
    // Each field is copied to the quad right after its property, in both modes, so the quad
    // follows applied values. In collect mode the copies are the unchanged values.
    m_pQuad->m_fWidth = m_fWidth;
    stream->Serialize(kPropertyFloat, "Height", &m_fHeight, nullptr);
    m_pQuad->m_fHeight = m_fHeight;
    stream->Serialize(kPropertyColorRGBA, "Color", &m_cColor, nullptr);
    m_pQuad->SetColor(m_cColor);
    // Re-applies the pivot through the virtual SetPivot, as Sprite and TexturedQuad do.
    SetPivot(m_vPivot);
}

Box ColorQuad::GetObjectBox() {
    return QuadBox(*m_pQuad);
}

math::Fixed ColorQuad::GetObjectScaleX() {
    return m_pQuad->m_vScale.x;
}

math::Fixed ColorQuad::GetObjectScaleY() {
    return m_pQuad->m_vScale.y;
}

// --- Sprite ---

Sprite* Sprite::Create(char const* const path) {
    return CreateFor<Sprite>("Path", path);
}

void Sprite::LoadToVRAM() {
    if (m_pSprite != nullptr) {
        // m_bKeepInRAMApplied is the value recorded at the last apply, not the field as it is
        // currently being edited.
        m_pSprite->LoadToVRAM(m_bKeepInRAMApplied);
    }
    Entity::LoadToVRAM();
}

void Sprite::Update(math::Fixed const dt) {
    if (m_pSprite != nullptr) {
        m_pSprite->Update(dt);
    }
    Entity::Update(dt);
}

void Sprite::Render() {
    if (m_pSprite != nullptr) {
        math::Vec2D const at = GetAbsolutePosition();
        // Position, colour, scale and tilt are pushed every frame rather than at Serialize. The
        // scale is uniform, with m_fScale on both axes.
        m_pSprite->m_fX = at.x;
        m_pSprite->m_fY = at.y;
        m_pSprite->SetColor(m_cColor);
        m_pSprite->SetScale(math::Vec2D(m_fScale, m_fScale));
        m_pSprite->SetTilt(m_fRotation);
        m_pSprite->Draw();
        m_pSprite->UpdatePos();
    }
    Entity::Render();
}

void Sprite::UnloadFromVRAM() {
    // Children are unloaded first, the reverse of LoadToVRAM.
    Entity::UnloadFromVRAM();
    if (m_pSprite != nullptr) {
        m_pSprite->UnloadFromVRAM();
    }
}

void Sprite::Uninit() {
    delete m_pSprite;
    m_pSprite = nullptr;
    // The manager is asked only after this entity's sprite is gone.
    if (gfx::SpriteManager::m_pInstance != nullptr) {
        gfx::SpriteManager::m_pInstance->UnloadUninstantiated();
    }
    Entity::Uninit();
}

void Sprite::Rehandle() {
    // Needs both a sprite and a manager; Reload and Serialize check both before calling.
    gfx::SpriteManager* const manager = gfx::SpriteManager::m_pInstance;
    // The previous instance ends here: a handle replaced is never drawn again.
    manager->Destroy(m_pSprite->m_uiHandle);
    m_pSprite->m_uiHandle = manager->CreateHandle(m_aPath);
    manager->Link(m_pSprite);
}

void Sprite::Reload() {
    gfx::SpriteManager* const manager = gfx::SpriteManager::m_pInstance;
    if (m_pSprite == nullptr || manager == nullptr) {
        return;
    }
    // The path's data is unloaded before Rehandle makes a new handle for the same path. LoadToVRAM
    // then loads this sprite and every child.
    manager->Unload(m_aPath, false);
    Rehandle();
    LoadToVRAM();
    // The held animation name is set again on the new handle; nothing is set when the name is
    // empty.
    if (m_aAnimation[0] != '\0') {
        m_pSprite->SetAnim(m_aAnimation);
    }
}

void Sprite::SetDefaultName() {
    SetNameFrom("Sprite%d");
}

void Sprite::Serialize(PropertyStream* const stream) {
    Entity2D::Serialize(stream);

    char path[kPathSize];
    // The old path is kept so a change can be detected after the stream has written m_aPath.
    str::cpy(path, sizeof(path), m_aPath);
    Property::Params const file = FileParams("Sprite Files (*.xml)|*.xml");
    stream->Serialize(kPropertyFile, "Path", m_aPath, &file);
    gfx::SpriteManager* const manager = gfx::SpriteManager::m_pInstance;
    // A change is acted on only when applying and when a sprite manager exists; otherwise the new
    // path is stored without loading anything.
    if (stream->m_iMode == PropertyStream::kApply && str::cmp(path, m_aPath) != 0 &&
        manager != nullptr) {
        if (m_pSprite != nullptr) {
            // A new pack starts its first animation, whatever the stream names.
            Rehandle();
            str::cpy(m_aAnimation, sizeof(m_aAnimation), m_pSprite->GetAnimName(0, 0));
            // The stream's Animation value is overwritten so that the Animation property below
            // applies this first animation instead of the stream's name.
            if (Property* const animation = stream->GetProperty("Animation")) {
                animation->SetString(m_aAnimation);
            }
            m_pSprite->SetAnim(m_aAnimation);
        } else {
            // A first sprite is made with depth test and depth writes off and is linked to the
            // manager. Its animation comes from the Animation property below.
            m_pSprite = new gfx::Sprite(manager->CreateHandle(m_aPath));
            m_pSprite->SetZTest(false);
            m_pSprite->SetZWrite(false);
            manager->Link(m_pSprite);
        }
    }

    char animationBefore[kPathSize];
    str::cpy(animationBefore, sizeof(animationBefore), m_aAnimation);
    Property::Params animation;
    animation.m_pSprite = m_pSprite;
    stream->Serialize(kPropertySpriteAnim, "Animation", m_aAnimation, &animation);
    // SetAnim runs only when the name changed and a sprite exists.
    if (str::cmp(animationBefore, m_aAnimation) != 0 && m_pSprite != nullptr) {
        m_pSprite->SetAnim(m_aAnimation);
    }

    // "scale" and "color" are the keys stored in files, in lower case, unlike ColorQuad's "Color";
    // renaming them changes which file entries are read.
    stream->Serialize(kPropertyFloat, "scale", &m_fScale, nullptr);
    stream->Serialize(kPropertyColorRGBA, "color", &m_cColor, nullptr);
    SetPivot(m_vPivot);
    stream->Serialize(kPropertyFloat, "AnimationSpeed", &m_fAnimSpeed, nullptr);
    // Applied on every call, in both modes.
    if (m_pSprite != nullptr) {
        m_pSprite->SetAnimSpeedFactor(m_fAnimSpeed);
    }
}

unsigned Sprite::GetVRAMSize() {
    return m_pSprite != nullptr ? static_cast<unsigned>(m_pSprite->GetVRAMSize()) : 0;
}

void Sprite::SetPivot(math::Vec2D const& pivot) {
    m_vPivot = pivot;
    if (m_pSprite == nullptr) {
        return;
    }
    Box const box = m_pSprite->GetBox();
    // Whole pixels to the nearest, halves up; then halved.
    int const w = ((box.right - box.left).Raw() + 0x8000) >> 16;
    int const h = ((box.bottom - box.top).Raw() + 0x8000) >> 16;
    // For example, a box 33.5 wide rounds to 34 and gives a half of 17, while 33.4 rounds to 33
    // and gives 16.5. Pivot (0,0) therefore puts the tilt origin at half the rounded size.
    math::Vec2D const half(math::Fixed(static_cast<float>(w) / 2.0f),
                           math::Fixed(static_cast<float>(h) / 2.0f));
    m_pSprite->SetTiltOrigin(pivot + half);
}

Box Sprite::GetObjectBox() {
    // Without a sprite, the default 20-pixel box around the position is used.
    return m_pSprite != nullptr ? m_pSprite->GetBox() : Entity2D::GetObjectBox();
}

math::Fixed Sprite::GetObjectScaleX() {
    gfx::TexturedQuad const* const quad = m_pSprite != nullptr ? m_pSprite->GetQuad(0) : nullptr;
    // The scale of the first quad; with no sprite or no quad, 1 from Entity2D.
    return quad != nullptr ? quad->m_vScale.x : Entity2D::GetObjectScaleX();
}

math::Fixed Sprite::GetObjectScaleY() {
    gfx::TexturedQuad const* const quad = m_pSprite != nullptr ? m_pSprite->GetQuad(0) : nullptr;
    return quad != nullptr ? quad->m_vScale.y : Entity2D::GetObjectScaleY();
}

bool Sprite::IsPixelTransparent(int x, int const y) {
    if (m_pSprite == nullptr) {
        return false;
    }
    gfx::TexturedQuad const* const quad = m_pSprite->GetQuad(0);
    if (quad != nullptr && quad->m_bFlipped) {
        // A flipped quad mirrors x; for example, width 32 turns 0 into 31.
        x = quad->m_fWidth.ToInt() - 1 - x;
    }
    // A zero result from GetTextureAlpha counts as transparent.
    return !m_pSprite->GetTextureAlpha(x, y);
}

// --- TextBox ---

TextBox* TextBox::Create(char const* const fontPath) {
    return CreateFor<TextBox>("Font", fontPath);
}

// The box starts at the console view's width and height.
TextBox::TextBox()
    : m_vBoxSize(math::Fixed(static_cast<int>(gfx::Draw::s_uiConsoleViewWidth)),
                 math::Fixed(static_cast<int>(gfx::Draw::s_uiConsoleViewHeight))) {}

void TextBox::LoadToVRAM() {
    if (m_pTextBox != nullptr) {
        // Always true, unlike Sprite and TexturedQuad, which pass the applied keep-in-RAM value.
        m_pTextBox->LoadToVRAM(true);
    }
    Entity::LoadToVRAM();
}

void TextBox::Render() {
    if (m_pTextBox != nullptr) {
        math::Vec2D const at = GetAbsolutePosition();
        // Only a translation is set, from the absolute position.
        m_pTextBox->SetTransform(math::Matrix4::TranslationMatrix(at.x, at.y, 0));
        m_pTextBox->Draw();
    }
    Entity::Render();
}

void TextBox::UnloadFromVRAM() {
    Entity::UnloadFromVRAM();
    if (m_pTextBox != nullptr) {
        m_pTextBox->UnloadFromVRAM();
    }
}

void TextBox::Uninit() {
    if (m_pTextBox != nullptr) {
        // The font is released before the text box is deleted; both steps are skipped when no box
        // exists.
        gfx::FontManager::ReleaseFont(m_pTextBox->m_pFont);
        delete m_pTextBox;
        m_pTextBox = nullptr;
    }
    Entity::Uninit();
}

void TextBox::SetDefaultName() {
    SetNameFrom("TextBox%d");
}

void TextBox::Serialize(PropertyStream* const stream) {
    Entity2D::Serialize(stream);

    char font[kTextSize];
    str::cpy(font, sizeof(font), m_aFont);
    stream->Serialize(kPropertyFile, "Font", m_aFont, nullptr);
    // The glyphs built with the previous font keep its page textures until the geometry is built
    // again below: that font goes back only then.
    gfx::Font* previous = nullptr;
    // A font change loads the new font at once. The first change also creates the text box; later
    // changes keep the old font so it can be released at the end.
    if (str::cmp(font, m_aFont) != 0) {
        gfx::Font* const loaded = gfx::FontManager::CreateFont(m_aFont);
        if (m_pTextBox != nullptr) {
            previous = m_pTextBox->m_pFont;
        } else {
            m_pTextBox = new gfx::TextBox;
        }
        m_pTextBox->SetFont(loaded);
    }

    Property::Params text;
    text.m_uiMaxLength = sizeof(m_aText);
    stream->Serialize(kPropertyString, "Text", m_aText, &text);
    stream->Serialize(kPropertyInt, "FontSize", &m_iFontSize, nullptr);
    stream->Serialize(kPropertyColorRGBA, "Color", &m_cColor, nullptr);
    stream->Serialize(kPropertyVec2D, "BoxSize", &m_vBoxSize, nullptr);
    // Until a font has created the text box, the values are only stored; a later apply pass with a
    // font pushes them all.
    if (m_pTextBox == nullptr) {
        return;
    }
    // All values are pushed and the geometry is rebuilt on every call, collect mode included.
    m_pTextBox->SetText(m_aText);
    m_pTextBox->SetFontSize(m_iFontSize);
    m_pTextBox->SetColor(m_cColor);
    m_pTextBox->SetBox(Box{0, 0, m_vBoxSize.x, m_vBoxSize.y});
    m_pTextBox->BuildGeometry();
    if (previous != nullptr) {
        gfx::FontManager::ReleaseFont(previous);
    }
}

Box TextBox::GetObjectBox() {
    if (m_pTextBox == nullptr) {
        return Entity2D::GetObjectBox();
    }
    math::Vec2D const at = GetAbsolutePosition();
    Box const& box = m_pTextBox->m_box;
    // m_box is relative to the entity, so it is offset by the absolute position.
    return {box.left + at.x, box.top + at.y, box.right + at.x, box.bottom + at.y};
}

void TextBox::SetText(char const* const text) {
    // The text is cut to fit the buffer, and the geometry is rebuilt at once.
    str::cpy(m_aText, sizeof(m_aText), text);
    if (m_pTextBox != nullptr) {
        m_pTextBox->SetText(m_aText);
        m_pTextBox->BuildGeometry();
    }
}

// --- TexturedQuad ---

TexturedQuad* TexturedQuad::Create(char const* const path) {
    return CreateFor<TexturedQuad>("Path", path);
}

TexturedQuad::~TexturedQuad() {
    // Only the quad is deleted here; its texture is given back in Uninit.
    delete m_pQuad;
}

void TexturedQuad::LoadToVRAM() {
    if (m_pQuad != nullptr) {
        m_pQuad->m_pMaterial->LoadToVRAM(m_bKeepInRAMApplied);
    }
    Entity::LoadToVRAM();
}

void TexturedQuad::Render() {
    if (m_pQuad != nullptr) {
        PlaceQuad(*m_pQuad, GetAbsolutePosition(), m_fRotation);
        m_pQuad->Render();
    }
    Entity::Render();
}

void TexturedQuad::UnloadFromVRAM() {
    Entity::UnloadFromVRAM();
    if (m_pQuad != nullptr) {
        // Children are unloaded first, as in the other kinds.
        m_pQuad->m_pMaterial->UnloadFromVRAM();
    }
}

void TexturedQuad::Uninit() {
    if (m_pQuad != nullptr) {
        gfx::Texture* const texture = m_pQuad->GetTexture();
        // The quad drops its texture before the release, so it never points at a released texture.
        m_pQuad->SetTexture(nullptr);
        gfx::TextureManager::ReleaseTexture(texture);
    }
    Entity::Uninit();
}

void TexturedQuad::SetDefaultName() {
    SetNameFrom("TexturedQuad%d");
}

void TexturedQuad::Serialize(PropertyStream* const stream) {
    Entity2D::Serialize(stream);

    char path[kPathSize];
    str::cpy(path, sizeof(path), m_aPath);
    Property::Params const file = FileParams("PNG Files (*.png)|*.png");
    stream->Serialize(kPropertyFile, "Path", m_aPath, &file);
    // Unlike Sprite, a changed path loads in either mode and needs no manager.
    if (str::cmp(path, m_aPath) != 0) {
        gfx::Texture* const texture =
            gfx::TextureManager::CreateTexture(m_aPath, true, false, false);
        if (m_pQuad != nullptr) {
            // The previous picture's reference goes back with it.
            gfx::Texture* const previous = m_pQuad->GetTexture();
            // The new texture is set before the previous one is released, so the quad is never
            // left holding a released texture.
            m_pQuad->SetTexture(texture);
            gfx::TextureManager::ReleaseTexture(previous);
        } else {
            // A first quad is centred, with depth test and depth writes off.
            m_pQuad = new gfx::TexturedQuad(texture);
            m_pQuad->m_bCentered = true;
            m_pQuad->m_pMaterial->m_bDepthTest = false;
            m_pQuad->m_pMaterial->m_bDepthWrite = false;
        }
    }

    stream->Serialize(kPropertyBool, "HFlip", &m_bHFlip, nullptr);
    if (m_pQuad != nullptr) {
        // Flip and colour are applied to the quad right after their properties, whenever a quad
        // exists.
        m_pQuad->m_bFlipped = m_bHFlip;
    }
    stream->Serialize(kPropertyColorRGBA, "color", &m_cColor, nullptr);
    if (m_pQuad != nullptr) {
        m_pQuad->SetColor(m_cColor);
    }
    SetPivot(m_vPivot);
}

unsigned TexturedQuad::GetVRAMSize() {
    return m_pQuad != nullptr ? static_cast<unsigned>(m_pQuad->m_pMaterial->GetVRAMSize()) : 0;
}

void TexturedQuad::SetPivot(math::Vec2D const& pivot) {
    m_vPivot = pivot;
    if (m_pQuad != nullptr) {
        // The pivot becomes the tilt origin as given, with no half-size offset as in Sprite.
        m_pQuad->m_vTiltOrigin = pivot;
    }
}

Box TexturedQuad::GetObjectBox() {
    return m_pQuad != nullptr ? QuadBox(*m_pQuad) : Entity2D::GetObjectBox();
}

math::Fixed TexturedQuad::GetObjectScaleX() {
    return m_pQuad != nullptr ? m_pQuad->m_vScale.x : Entity2D::GetObjectScaleX();
}

math::Fixed TexturedQuad::GetObjectScaleY() {
    return m_pQuad != nullptr ? m_pQuad->m_vScale.y : Entity2D::GetObjectScaleY();
}

bool TexturedQuad::IsPixelTransparent(int x, int const y) {
    if (m_pQuad == nullptr) {
        return false;
    }
    gfx::Texture const* const texture = m_pQuad->GetTexture();
    if (m_pQuad->m_bFlipped && texture != nullptr) {
        // For example, width 64 turns 10 into 53.
        x = static_cast<int>(texture->GetWidth()) - 1 - x;
    }
    // Alpha 0 is transparent, and any other alpha is not.
    return m_pQuad->GetTextureAlpha(x, y) == 0;
}

}  // namespace ent
