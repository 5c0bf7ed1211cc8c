// The button prompt: its picture, shown, flashed and hidden.
#include "shell/ButtonPrompt.h"

#include "gfx/Material.h"
#include "gfx/TexturedQuad.h"
#include "gui/Image.h"

namespace {

// The picture Show sets, and the pictures a swap loads when the lit flag is clear and set.
struct tPictures {
    char const* m_sShown;
    char const* m_sUnlit;
    char const* m_sLit;
};

constexpr tPictures kPictures[ButtonPrompt::kTypeCount] = {
    {"UI/A.png", "UI/A_flash.png", "UI/A.png"},
    {"UI/B.png", "UI/B_flash.png", "UI/B.png"},
    {"UI/Hint.png", "UI/Hint_flash.png", "UI/Hint.png"},
    {"UI/Home.png", "UI/Home_flash.png", "UI/Home.png"},
    {"UI/dpad.png", "UI/dpad.png", "UI/dpad_lit.png"},
};

// Where the picture's bottom left corner sits on the 320 by 240 screen: low and just right of the
// middle, clear of what the bottom of the screen holds while a prompt asks, the balloon derby's
// timer bar along it (its top at y 200), the treasure hunt's radar and plate at its left (the
// plate's right edge at x 164) and the world's zoom button at its right (from x 264).
constexpr int kLeft = 176;
constexpr int kBottom = 196;

bool IsType(int const type) {
    return type >= 0 && type < ButtonPrompt::kTypeCount;
}

}  // namespace

void ButtonPrompt::CreateImage() {
    DeleteImage();
    m_pImage = new gui::Image("UI/dpad.png", nullptr, nullptr, false);
    math::Fixed const width = m_pImage->m_fWidth;
    math::Fixed const height = m_pImage->m_fHeight;
    m_pImage->m_vPivot = math::Vec2D(width / 2, height / 2);
    m_pImage->m_vPos = math::Vec3D(kLeft, math::Fixed(kBottom) - height, 0);
    m_pImage->PositionChanged();
    Hide();
}

void ButtonPrompt::DeleteImage() {
    delete m_pImage;
    m_pImage = nullptr;
}

void ButtonPrompt::SetPicture(char const* const path) const {
    if (m_pImage->m_pQuad == nullptr) {
        return;
    }
    gfx::Material& material = *m_pImage->m_pQuad->m_pMaterial;
    material.RemoveAllTextures();
    material.AddTexture(path, false, false);
}

void ButtonPrompt::Show(TYPE const type, math::Fixed const duration) {
    if (!IsType(type) || m_pImage == nullptr) {
        return;
    }
    SetPicture(kPictures[type].m_sShown);
    m_pImage->m_bVisible = true;
    m_pImage->Enable();
    m_fElapsed = 0;
    m_fDuration = duration;
    m_eType = type;
}

void ButtonPrompt::Update(math::Fixed const dt) {
    if (m_pImage == nullptr || m_pImage->m_bDisabled) {
        return;
    }
    if (m_fFlashTimer < kFlashMilliseconds) {
        m_fFlashTimer += dt * 1000;
    } else {
        m_fFlashTimer = 0;
        if (IsType(m_eType)) {
            tPictures const& pictures = kPictures[m_eType];
            SetPicture(m_bLit ? pictures.m_sLit : pictures.m_sUnlit);
            m_bLit = !m_bLit;
        }
    }
    if (m_fDuration > 0) {
        if (m_fElapsed < m_fDuration) {
            m_fElapsed += dt;
        } else {
            m_fDuration = 0;
            m_fElapsed = 0;
            Hide();
        }
    }
}

void ButtonPrompt::Hide() {
    if (m_pImage != nullptr) {
        m_pImage->m_bVisible = false;
        m_pImage->Disable();
    }
}

bool ButtonPrompt::IsVisible() const {
    return m_pImage != nullptr && m_pImage->m_bVisible;
}
