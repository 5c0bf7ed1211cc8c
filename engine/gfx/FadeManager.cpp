// The engine's timed full-screen fade and its callbacks.
#include "gfx/FadeManager.h"

#include "gfx/ColorQuad.h"
#include "gfx/Draw.h"
#include "gfx/Material.h"
#include "gfx/State.h"
#include "platform/Platform.h"

namespace gfx {

FadeManager* FadeManager::m_pInstance = nullptr;

namespace {

// A frame time above this (just under 0.2 s) advances a fade by this much only.
constexpr math::Fixed kLongestStep = math::Fixed::FromRaw(0x3333);
// A fade-in ends once the opacity is this close to 0.
constexpr math::Fixed kNearlyTransparent = math::Fixed::FromRaw(7);

int ScreenWidth() {
    grelm::Platform* const platform = grelm::Platform::m_pPlatform;
    // When there is no platform object, the size falls back to the 2D view size.
    return platform != nullptr ? platform->GetScreenWidth(0)
                               : static_cast<int>(Draw::s_uiViewWidth);
}

int ScreenHeight() {
    grelm::Platform* const platform = grelm::Platform::m_pPlatform;
    return platform != nullptr ? platform->GetScreenHeight(0)
                               : static_cast<int>(Draw::s_uiViewHeight);
}

}  // namespace

// The lists must exist before CreateScreen runs, because the destructor frees all three.
FadeManager::FadeManager()
    : m_plFadeInCallbacks(new Wug::LinkedList(nullptr)),
      m_plFadeOutCallbacks(new Wug::LinkedList(nullptr)),
      m_plRenderCallbacks(new Wug::LinkedList(nullptr)) {
    CreateScreen();
}

FadeManager::~FadeManager() {
    // The quad is deleted first; the callback records are then freed before the lists that hold
    // them are deleted.
    delete m_pQuad;
    FreeAll(m_plFadeOutCallbacks);
    FreeAll(m_plFadeInCallbacks);
    FreeAll(m_plRenderCallbacks);
    delete m_plFadeOutCallbacks;
    delete m_plFadeInCallbacks;
    delete m_plRenderCallbacks;
    // The static pointer is cleared only when it refers to this instance.
    if (m_pInstance == this) {
        m_pInstance = nullptr;
    }
}

void FadeManager::RenderInstance() {
    if (m_pInstance != nullptr) {
        m_pInstance->Render();
    }
}

void FadeManager::CreateScreen() {
    // The platform size is stored here so that Update can tell when the screen has changed and
    // rebuild the quad.
    m_fScreenWidth = ScreenWidth();
    m_fScreenHeight = ScreenHeight();
    m_pQuad = new ColorQuad(m_fScreenWidth, m_fScreenHeight);
    // With an identity model-view and the offset ignored, the quad stays fixed to the screen from
    // (0, 0) whatever the 2D offset is.
    m_pQuad->m_vPosition = math::Vec3D::ZERO;
    m_pQuad->m_bCentered = false;
    m_pQuad->SetColor(m_color);
    // The quad stays hidden until it is shown, as MakeOpaque does.
    m_pQuad->SetHidden(true);
    Material& material = *m_pQuad->m_pMaterial;
    material.m_bBlend = true;
    material.m_bDepthTest = false;
    material.m_bDepthWrite = false;
    m_pQuad->SetMdlViewType(State::kMdlViewIdentity);
    m_pQuad->m_bIgnoreOffset = true;
}

void FadeManager::SetOrientationLandscape() {
    // The old quad is deleted before CreateScreen because CreateScreen does not delete it; the new
    // quad takes the platform's current size.
    delete m_pQuad;
    m_pQuad = nullptr;
    CreateScreen();
}

void FadeManager::SetScreenSize(math::Fixed const width, math::Fixed const height) {
    m_fScreenWidth = width;
    m_fScreenHeight = height;
}

void FadeManager::ApplyColor() {
    m_pQuad->SetColor(m_color);
}

void FadeManager::SetColor(math::Fixed const r, math::Fixed const g, math::Fixed const b) {
    m_color.r = r;
    m_color.g = g;
    m_color.b = b;
    ApplyColor();
}

void FadeManager::MakeOpaque() {
    m_color.a = math::FIXED_ONE;
    ApplyColor();
    m_pQuad->SetHidden(false);
}

void FadeManager::Append(Wug::LinkedList* const list, tCallback const& record) {
    // The record is copied to the heap; Remove or FreeAll deletes it.
    list->PushBack(new tCallback(record));
}

void FadeManager::AddFadeInCallback(void* const user, FadeCallback const callback) {
    // Value-initialising the record zeroes the union and the user pointer before one member is
    // set.
    tCallback record{};
    record.m_pFade = callback;
    record.m_pUser = user;
    Append(m_plFadeInCallbacks, record);
}

void FadeManager::AddFadeOutCallback(void* const user, FadeCallback const callback) {
    tCallback record{};
    record.m_pFade = callback;
    record.m_pUser = user;
    Append(m_plFadeOutCallbacks, record);
}

void FadeManager::AddRenderCallback(void* const user, RenderCallback const callback) {
    tCallback record{};
    record.m_pRender = callback;
    record.m_pUser = user;
    Append(m_plRenderCallbacks, record);
}

void FadeManager::Remove(Wug::LinkedList* const list, void const* const user) {
    for (Wug::ListIterator it = list->First(); !it.IsEnd(); ++it) {
        tCallback* const record = static_cast<tCallback*>(*it);
        if (record->m_pUser == user) {
            // The function returns at once after removing the record, so the iterator is never
            // advanced past the removed entry.
            list->Remove(it);
            delete record;
            return;
        }
    }
}

void FadeManager::RemoveOnFadeInCallback(void* const user) {
    Remove(m_plFadeInCallbacks, user);
}

void FadeManager::RemoveOnFadeOutCallback(void* const user) {
    Remove(m_plFadeOutCallbacks, user);
}

void FadeManager::RemoveRenderCallback(void* const user) {
    Remove(m_plRenderCallbacks, user);
}

// The next record is taken before each call, so a callback may remove its own record.
void FadeManager::CallFadeCallbacks(Wug::LinkedList const* const list) {
    Wug::ListIterator it = list->First();
    while (!it.IsEnd()) {
        tCallback const* const record = static_cast<tCallback const*>(*it);
        ++it;
        record->m_pFade(record->m_pUser);
    }
}

void FadeManager::FreeAll(Wug::LinkedList* const list) {
    for (Wug::ListIterator it = list->First(); !it.IsEnd(); ++it) {
        // Each record is freed before Clear drops the list's entries.
        delete static_cast<tCallback*>(*it);
    }
    list->Clear();
}

void FadeManager::Update(math::Fixed const dt) {
    // m_bChanged stays true only for the update in which a fade reaches its end opacity.
    m_bChanged = false;
    if (m_iMode == kIdle) {
        return;
    }
    // Only the integer parts are compared; any change in the platform's screen size rebuilds the
    // quad at the new size.
    if (m_fScreenWidth.ToInt() != ScreenWidth() || m_fScreenHeight.ToInt() != ScreenHeight()) {
        delete m_pQuad;
        m_pQuad = nullptr;
        CreateScreen();
    }
    // The frame time is capped, so one long frame cannot jump a fade to its end.
    m_fElapsed += dt < kLongestStep ? dt : kLongestStep;
    if (m_iMode == kFadingIn) {
        // Example: with a start alpha of 1, a fade-in time of 0.5 and 0.25 seconds elapsed, the
        // opacity is 1 - 0.25 / 0.5 = 0.5.
        m_color.a = m_fStartAlpha - m_fElapsed / m_fFadeInTime;
        if (m_color.a <= kNearlyTransparent) {
            m_bChanged = true;
            m_bFinished = true;
            // The mode and elapsed time are reset before the callbacks run, so the fade counts as
            // ended while they run.
            m_iMode = kIdle;
            m_fElapsed = 0;
            m_color.a = 0;
            CallFadeCallbacks(m_plFadeInCallbacks);
        }
    } else if (m_iMode == kFadingOut) {
        // Example: with a start alpha of 0, a fade-out time of 1 and 0.4 seconds elapsed, the
        // opacity is 0.4.
        m_color.a = m_fStartAlpha + m_fElapsed / m_fFadeOutTime;
        if (m_color.a >= math::FIXED_ONE) {
            m_bChanged = true;
            m_bFinished = true;
            m_color.a = math::FIXED_ONE;
            // During the hold the opacity stays at 1 and m_bChanged is set on every update; with a
            // fade-out time of 1 and a hold of 0.5, the fade ends on the first update at which
            // more than 1.5 seconds have elapsed.
            if (m_fElapsed - m_fFadeOutTime > m_fHoldTime) {
                m_iMode = kIdle;
                m_fElapsed = 0;
                CallFadeCallbacks(m_plFadeOutCallbacks);
            }
        }
    }
    // The quad's colour is refreshed on every update while a fade runs.
    ApplyColor();
}

void FadeManager::Render() {
    // A hidden or fully transparent quad skips both the draw and the render callbacks.
    if (m_pQuad->GetHidden() || m_pQuad->m_color.a == 0) {
        return;
    }
    m_pQuad->Render();
    math::Fixed const opacity = m_pQuad->m_color.a;
    Wug::ListIterator it = m_plRenderCallbacks->First();
    while (!it.IsEnd()) {
        tCallback const* const record = static_cast<tCallback const*>(*it);
        // The next record is taken before each call, as in CallFadeCallbacks, so a render callback
        // may remove its own record.
        ++it;
        record->m_pRender(record->m_pUser, opacity);
    }
}

}  // namespace gfx
