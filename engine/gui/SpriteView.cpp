// The sprite view: the sprite made from the layout's pack, sized by its box, advanced every
// frame and drawn with the view's transform.
#include "gui/SpriteView.h"

#include "LayoutText.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "gfx/State.h"
#include "xml/Element.h"

namespace gui {

namespace {

// A length in pixels to the nearest whole pixel, halves up.
math::Fixed WholePixels(math::Fixed const length) {
    // Adding half a pixel before taking the integer part rounds to the nearest pixel: a width of
    // 10.5 becomes 11.0 and 10.49 becomes 10.0, so the draw offset is half of a whole number.
    return math::Fixed((length + math::Fixed::FromRaw(0x8000)).ToInt());
}

}  // namespace

SpriteView::SpriteView(char const* const spritePath, char const* const name, View* const parent)
    : View(name, parent), m_pSprite(nullptr), m_vDrawOffset(math::Vec3D::ZERO) {
    // A null path is stored as empty, which CommonInit reports as "no sprite_path" and leaves the
    // view without a sprite.
    str::cpy(m_sSpritePath, kTextSize, spritePath != nullptr ? spritePath : "");
    m_sSpriteAnim[0] = '\0';
    CommonInit();
}

SpriteView::SpriteView(xml::Element* const element, View* const parent)
    : View(element, parent, false), m_pSprite(nullptr), m_vDrawOffset(math::Vec3D::ZERO) {
    m_sSpritePath[0] = '\0';
    m_sSpriteAnim[0] = '\0';
    // Without an element the view stays white and unnamed, and never runs CommonInit, so m_pSprite
    // stays null and every sprite step below is skipped.
    if (element == nullptr) {
        m_color = {1, 1, 1, 1};
        return;
    }
    // Path and animation are copied first because CommonInit reads both to make and start the
    // sprite.
    ParseXml(element);
    // Named before the sprite is made, for its debug lines.
    SetName(element->GetAttribute("name"));
    CommonInit();
    // The view attributes are read only after CommonInit, so the sprite's size is already in
    // m_fWidth and m_fHeight when they are applied.
    View::ParseXml(element);
}

SpriteView::~SpriteView() {
    delete m_pSprite;
    m_pSprite = nullptr;
}

View* SpriteView::CreateFromXML(xml::Element* const element, View* const parent) {
    return new SpriteView(element, parent);
}

void SpriteView::ParseXml(xml::Element* const element) {
    if (element == nullptr) {
        return;
    }
    if (char const* const path = element->GetAttribute("sprite_path")) {
        str::cpy(m_sSpritePath, kTextSize, path);
    }
    if (char const* const anim = element->GetAttribute("sprite_anim")) {
        str::cpy(m_sSpriteAnim, kTextSize, anim);
    }
}

void SpriteView::CommonInit() {
    // The colour goes back to white on every call, so SetSprite resets it too, even when no sprite
    // can be made.
    m_color = {1, 1, 1, 1};
    gfx::SpriteManager* const manager = gfx::SpriteManager::m_pInstance;
    if (manager == nullptr || m_sSpritePath[0] == '\0') {
        DebugPrintf("gui::SpriteView: \"%s\" has %s\n", layout::NameOf(this),
                    manager == nullptr ? "no sprite manager" : "no sprite_path");
        return;
    }
    // A handle of 0 is the manager's failure; the view then keeps no sprite.
    unsigned const handle = manager->CreateHandle(m_sSpritePath);
    if (handle == 0) {
        DebugPrintf("gui::SpriteView: \"%s\" cannot have the sprite pack %s\n",
                    layout::NameOf(this), m_sSpritePath);
        return;
    }
    // A pack that could not be read is an empty one: the sprite stays, showing nothing.
    if (manager->GetParts(handle) == 0) {
        DebugPrintf("gui::SpriteView: \"%s\" shows the sprite pack %s, which has nothing\n",
                    layout::NameOf(this), m_sSpritePath);
    }
    m_pSprite = new gfx::Sprite(handle);
    manager->Link(m_pSprite);
    // The sprite draws without depth test, depth writes or stencil, and with alpha test and
    // blending, so overlapping views layer by drawing order alone.
    m_pSprite->SetZTest(false);
    m_pSprite->SetZWrite(false);
    m_pSprite->SetStencil(false);
    m_pSprite->SetATest(true);
    m_pSprite->SetABlend(true);
    Box const box = m_pSprite->GetBox();
    m_fWidth = WholePixels(box.right - box.left);
    m_fHeight = WholePixels(box.bottom - box.top);
    // Half the rounded size: for a box 33 pixels wide the width is 33 and the offset 16.5.
    m_vDrawOffset = {m_fWidth / 2, m_fHeight / 2, 0};
    // The sprite's own offset is ignored and the model-view is identity, so only the matrix set in
    // Render places it.
    m_pSprite->SetIgnoreOffset(true);
    m_pSprite->SetMdlViewType(gfx::State::kMdlViewIdentity);
    if (m_sSpriteAnim[0] != '\0') {
        m_pSprite->SetAnim(m_sSpriteAnim);
    }
}

void SpriteView::SetSprite(char const* const spritePath) {
    // The path is replaced before CommonInit, which reads it; the old sprite goes first, so a
    // failed load leaves m_pSprite null rather than the old pack.
    str::cpy(m_sSpritePath, kTextSize, spritePath != nullptr ? spritePath : "");
    delete m_pSprite;
    m_pSprite = nullptr;
    CommonInit();
}

void SpriteView::Process(math::Fixed const dt) {
    Dispatch const dispatch;
    View::Process(dt);
    // View::Process may destroy the view, so the sprite is not touched after that.
    if (IsDestroyed()) {
        return;
    }
    if (m_pSprite != nullptr) {
        m_pSprite->Update(dt);
    }
}

void SpriteView::Render(bool const children) const {
    if (!m_bVisible) {
        return;
    }
    // The view's own drawing comes first and the children last, so the sprite sits between them.
    View::Render(false);
    gfx::State::SetBlendMode(gfx::State::kBlendSrcAlpha, gfx::State::kBlendOneMinusSrcAlpha);
    if (m_pSprite != nullptr) {
        m_pSprite->SetTransform(GetTransformationMatrix(true));
        m_pSprite->SetColor(GetColor());
        // Only while drawing: the sprite's own position is the same before and after.
        m_pSprite->m_fX = m_pSprite->m_fX + m_vDrawOffset.x;
        m_pSprite->m_fY = m_pSprite->m_fY + m_vDrawOffset.y;
        m_pSprite->Draw();
        // UpdatePos runs while the offset is still added, and the offset is taken off only after
        // it.
        m_pSprite->UpdatePos();
        m_pSprite->m_fX = m_pSprite->m_fX - m_vDrawOffset.x;
        m_pSprite->m_fY = m_pSprite->m_fY - m_vDrawOffset.y;
    }
    if (children) {
        RenderChildren();
    }
}

void SpriteView::LoadToVRAM() {
    if (m_pSprite != nullptr) {
        // The sprite is loaded before the view's own resources and unloaded in the same order.
        m_pSprite->LoadToVRAM(true);
    }
    View::LoadToVRAM();
}

void SpriteView::UnloadFromVRAM() {
    if (m_pSprite != nullptr) {
        m_pSprite->UnloadFromVRAM();
    }
    View::UnloadFromVRAM();
}

void SpriteView::SetProperty(Event const* const event) {
    if (layout::Is(event->m_sFunction, "sprite_anim")) {
        char const* const anim = event->Text(0);
        if (anim == nullptr) {
            DebugPrintf("gui::SpriteView: set sprite_anim on \"%s\" needs an animation name\n",
                        layout::NameOf(this));
        } else {
            // The name is stored even without a sprite, so a later SetSprite starts it on the new
            // pack.
            str::cpy(m_sSpriteAnim, kTextSize, anim);
            if (m_pSprite != nullptr) {
                m_pSprite->SetAnim(m_sSpriteAnim);
            }
        }
    }
    // Every event, "sprite_anim" included, also goes on to the view.
    View::SetProperty(event);
}

}  // namespace gui
