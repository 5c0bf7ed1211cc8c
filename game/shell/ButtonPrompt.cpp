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

// The pictures are 40 pixels square. What they keep clear of, in screen pixels: the globe spans
// x 75 to 245; the compass rose takes the top left corner to (62, 62), the explorer points' box
// and its x2 badge the top right from x 220 down to y 72, the zoom button the bottom right from
// (264, 184); the treasure hunt's timer bar runs along the top to y 38, its radar and plate
// along the bottom left from y 174 to x 164; the balloon derby's count sits in the top middle
// to y 38 and its timer bar along the bottom from y 200. A target within 75 pixels of the plane
// at the screen's centre has its ring, 32 pixels across, left of x 252.
constexpr ButtonPrompt::Place kGlobePlaces[] = {{8, 100}};
constexpr ButtonPrompt::Place kLandPlaces[] = {{272, 100}, {8, 100}, {140, 44}, {176, 156}};

// Areas wholly off the screen are not kept.
constexpr Box kScreen = {0, 0, 320, 240};

bool IsType(int const type) {
    return type >= 0 && type < ButtonPrompt::kTypeCount;
}

}  // namespace

ButtonPrompt::Places const ButtonPrompt::kGlobe = {kGlobePlaces, 1};
ButtonPrompt::Places const ButtonPrompt::kLand = {kLandPlaces, 4};

void ButtonPrompt::CreateImage() {
    DeleteImage();
    m_pImage = new gui::Image("UI/dpad.png", nullptr, nullptr, false);
    math::Fixed const width = m_pImage->m_fWidth;
    math::Fixed const height = m_pImage->m_fHeight;
    m_pImage->m_vPivot = math::Vec2D(width / 2, height / 2);
    m_cPlaces = kGlobe;
    MoveTo(m_cPlaces.m_pPlaces[0]);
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

void ButtonPrompt::MoveTo(Place const& place) {
    m_pImage->m_vPos = math::Vec3D(place.m_iLeft, place.m_iTop, 0);
    m_pImage->PositionChanged();
}

bool ButtonPrompt::IsClear(Place const& place) const {
    Box const picture = {place.m_iLeft, place.m_iTop, m_pImage->m_fWidth + place.m_iLeft,
                         m_pImage->m_fHeight + place.m_iTop};
    for (int i = 0; i < m_iAreaCount; ++i) {
        if (Overlap(picture, m_aAreas[i])) {
            return false;
        }
    }
    return true;
}

void ButtonPrompt::MoveToClearPlace() {
    for (int i = 0; i < m_cPlaces.m_iCount; ++i) {
        if (IsClear(m_cPlaces.m_pPlaces[i])) {
            MoveTo(m_cPlaces.m_pPlaces[i]);
            return;
        }
    }
}

void ButtonPrompt::KeepClearOf(Box const& area) {
    if (Overlap(area, kScreen) && m_iAreaCount < kMaxAreas) {
        m_aAreas[m_iAreaCount++] = area;
    }
}

void ButtonPrompt::Show(TYPE const type, math::Fixed const duration, Places const& places) {
    if (!IsType(type) || m_pImage == nullptr) {
        return;
    }
    m_cPlaces = places;
    MoveTo(m_cPlaces.m_pPlaces[0]);
    MoveToClearPlace();
    SetPicture(kPictures[type].m_sShown);
    m_pImage->m_bVisible = true;
    m_pImage->Enable();
    m_fElapsed = 0;
    m_fDuration = duration;
    m_eType = type;
}

void ButtonPrompt::Update(math::Fixed const dt) {
    if (IsVisible()) {
        Place const here = {m_pImage->m_vPos.x.ToInt(), m_pImage->m_vPos.y.ToInt()};
        if (!IsClear(here)) {
            MoveToClearPlace();
        }
    }
    m_iAreaCount = 0;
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
