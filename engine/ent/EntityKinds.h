// The entity kinds that make a tree visible, each an Entity2D over one renderer object: a
// filled rectangle, an animated sprite from a sprite pack, laid-out text in a bitmap font and
// one picture. Each exposes its object's settings as properties, pushes applied values into
// the object and draws it at the entity's absolute position before its children.
//
// Only the colour quad makes its object at construction; the others make theirs when a Path
// (or Font) is first applied, and until then draw nothing of their own, load and update only
// their children and hit-test as a plain Entity2D. The sprite and the text box give their
// objects back in Uninit; the quads are deleted with the entity.
#pragma once

#include "ent/Entity.h"
#include "math/Color.h"

namespace gfx {
class ColorQuad;
class Sprite;
class TextBox;
class TexturedQuad;
}  // namespace gfx

namespace ent {

class ColorQuad : public Entity2D {
public:
    static unsigned const s_uiColorQuadTypeID;

    // A centred, black 320 by 240 quad on its own material.
    ColorQuad();
    ~ColorQuad() override;

    void Render() override;
    void SetDefaultName() override;
    void Serialize(PropertyStream* stream) override;
    char const* GetTypeName() const override { return "ColorQuad"; }
    bool IsA(unsigned typeId) const override {
        return typeId == s_uiColorQuadTypeID || Entity2D::IsA(typeId);
    }
    using Entity::IsA;
    unsigned GetTypeID() const override { return s_uiColorQuadTypeID; }
    Box GetObjectBox() override;
    math::Fixed GetObjectScaleX() override;
    math::Fixed GetObjectScaleY() override;

    gfx::ColorQuad* m_pQuad;
    math::Fixed m_fWidth = 320;
    math::Fixed m_fHeight = 240;
    gfx::Color4 m_cColor = {0, 0, 0, 1};
};

class Sprite : public Entity2D {
public:
    static unsigned const s_uiSpriteTypeID;
    static constexpr unsigned kPathSize = 256;

    // An entity showing the pack, left out when its parent is saved.
    static Sprite* Create(char const* path);

    void LoadToVRAM() override;
    void Update(math::Fixed dt) override;
    void Render() override;
    void UnloadFromVRAM() override;
    // Deletes the sprite and unloads the packs no sprite uses, then the children.
    void Uninit() override;
    // Reads the pack again and restarts the stored animation.
    void Reload() override;
    void SetDefaultName() override;
    void Serialize(PropertyStream* stream) override;
    char const* GetTypeName() const override { return "Sprite"; }
    bool IsA(unsigned typeId) const override {
        return typeId == s_uiSpriteTypeID || Entity2D::IsA(typeId);
    }
    using Entity::IsA;
    unsigned GetTypeID() const override { return s_uiSpriteTypeID; }
    unsigned GetVRAMSize() override;
    // Also moves the sprite's tilt origin to the pivot plus half the sprite's size.
    void SetPivot(math::Vec2D const& pivot) override;
    Box GetObjectBox() override;
    math::Fixed GetObjectScaleX() override;
    math::Fixed GetObjectScaleY() override;
    // x, y in part 0's frame; a flipped frame is mirrored (column width - 1 - x).
    bool IsPixelTransparent(int x, int y) override;

    gfx::Sprite* m_pSprite = nullptr;
    char m_aPath[kPathSize] = "";
    char m_aAnimation[kPathSize] = "";
    math::Fixed m_fScale = 1;
    gfx::Color4 m_cColor = {1, 1, 1, 1};
    math::Fixed m_fAnimSpeed = 1;

private:
    // Gives the sprite a new instance of m_aPath, ending its previous one.
    void Rehandle();
};

class TextBox : public Entity2D {
public:
    static unsigned const s_uiTextBoxTypeID;
    static constexpr unsigned kTextSize = 256;

    // An entity writing in the font, left out when its parent is saved.
    static TextBox* Create(char const* fontPath);

    TextBox();

    void LoadToVRAM() override;
    void Render() override;
    void UnloadFromVRAM() override;
    // Gives the font back, deletes the text box, then the children.
    void Uninit() override;
    void SetDefaultName() override;
    void Serialize(PropertyStream* stream) override;
    char const* GetTypeName() const override { return "TextBox"; }
    bool IsA(unsigned typeId) const override {
        return typeId == s_uiTextBoxTypeID || Entity2D::IsA(typeId);
    }
    using Entity::IsA;
    unsigned GetTypeID() const override { return s_uiTextBoxTypeID; }
    // The layout box moved to the absolute position.
    Box GetObjectBox() override;

    // A text-table key or the text itself (at most 255 characters), laid out at once.
    void SetText(char const* text);

    gfx::TextBox* m_pTextBox = nullptr;
    char m_aFont[kTextSize] = "";
    char m_aText[kTextSize] = "";
    int m_iFontSize = 10;
    gfx::Color4 m_cColor = {0, 0, 0, 1};
    math::Vec2D m_vBoxSize;
};

class TexturedQuad : public Entity2D {
public:
    static unsigned const s_uiTexturedQuadTypeID;
    static constexpr unsigned kPathSize = 256;

    // An entity showing the picture, left out when its parent is saved.
    static TexturedQuad* Create(char const* path);

    ~TexturedQuad() override;

    void LoadToVRAM() override;
    void Render() override;
    void UnloadFromVRAM() override;
    // Gives the texture back to the texture registry, then the children.
    void Uninit() override;
    void SetDefaultName() override;
    void Serialize(PropertyStream* stream) override;
    char const* GetTypeName() const override { return "TexturedQuad"; }
    bool IsA(unsigned typeId) const override {
        return typeId == s_uiTexturedQuadTypeID || Entity2D::IsA(typeId);
    }
    using Entity::IsA;
    unsigned GetTypeID() const override { return s_uiTexturedQuadTypeID; }
    unsigned GetVRAMSize() override;
    // Also the quad's tilt pivot.
    void SetPivot(math::Vec2D const& pivot) override;
    Box GetObjectBox() override;
    math::Fixed GetObjectScaleX() override;
    math::Fixed GetObjectScaleY() override;
    // x, y in the picture; a flipped quad is mirrored (column width - 1 - x).
    bool IsPixelTransparent(int x, int y) override;

    gfx::TexturedQuad* m_pQuad = nullptr;
    char m_aPath[kPathSize] = "";
    bool m_bHFlip = false;
    gfx::Color4 m_cColor = {1, 1, 1, 1};
};

}  // namespace ent
