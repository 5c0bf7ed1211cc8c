// gui::SpriteView puts an animated sprite of a sprite pack into a view tree: the sprite follows
// the view's transform and colour and plays the animation the layout, a "set" action or a
// sprite animation selects.
#pragma once

#include "gui/View.h"

namespace gui {

class SpriteView : public View {
public:
    // Texts longer than this less one are cut.
    static constexpr unsigned kTextSize = 256;

    // Not added to the parent's child list.
    SpriteView(char const* spritePath, char const* name, View* parent);
    // From a "sprite" element; a null element gives a view without a sprite.
    SpriteView(xml::Element* element, View* parent);
    ~SpriteView() override;

    static View* CreateFromXML(xml::Element* element, View* parent);

    // The view's, then the sprite's animation (also while the view is hidden).
    void Process(math::Fixed dt) override;
    void Render(bool children) const override;
    char const* GetTypeName() const override { return "sprite"; }
    // Writing back: its own attributes, then the view's; its properties and the view's.
    void SaveAttributes(xml::Writer::Element* element) override;
    void Serialize(ent::PropertyStream* stream) override;
    void LoadToVRAM() override;
    void UnloadFromVRAM() override;
    // Copies "sprite_path" and "sprite_anim"; neither the view attributes nor a new sprite.
    void ParseXml(xml::Element* element) override;
    // "sprite_anim" name switches the animation and keeps the name; every event then goes to the
    // view's own.
    void SetProperty(Event const* event) override;
    gfx::Sprite* GetSprite() const override { return m_pSprite; }

    // Builds the sprite of the path and takes its size; the view has no sprite when there is no
    // sprite manager or the pack cannot be had (a debug line).
    void CommonInit();
    // Another pack; the stored animation name starts again on it.
    void SetSprite(char const* spritePath);

    char const* GetSpritePath() const { return m_sSpritePath; }
    char const* GetSpriteAnim() const { return m_sSpriteAnim; }
    math::Vec3D const& GetDrawOffset() const { return m_vDrawOffset; }

    // Public: the sprite animations of views play on it.
    gfx::Sprite* m_pSprite;

private:
    char m_sSpritePath[kTextSize];
    char m_sSpriteAnim[kTextSize];  // empty: the pack's default
    // Added to the sprite's position while it is drawn: half the sprite's size.
    math::Vec3D m_vDrawOffset;
};

}  // namespace gui
