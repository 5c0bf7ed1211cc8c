// The splash state's pictures, its phases and the fades that move them on.
#include "shell/SplashState.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "gui/Image.h"
#include "gui/TextBox.h"
#include "io/IO_Input.h"
#include "platform/TobbPlatform.h"
#include "shell/GameData.h"
#include "shell/StateManager.h"

namespace {

// The prompt's blue as the view's colour channels count it (1.0 is full intensity).
gfx::Color4 const kPromptColour = {math::Fixed(80) / 255, math::Fixed(165) / 255,
                                   math::Fixed(190) / 255, 1};

}  // namespace

// Exit destroys the three views and nulls their pointers, so Update and Render skip them
// afterwards.
SplashState::~SplashState() {
    Exit();
}

// Builds the three views transparent or hidden. Spawn starts the logo's fade, and AnimFinished
// moves the phases on from there. Each view's controller is set to this state, and AnimFinished
// compares the view it receives against these members.
void SplashState::Init() {
    m_pLogo = new gui::Image(kLogoPicture, nullptr, nullptr, false);
    m_pLogo->m_pController = this;
    // Invisible until its fade-in.
    m_pLogo->m_color.a = 0;
    // The alpha written to m_color takes effect only through ColorChanged.
    m_pLogo->ColorChanged();

    m_pTitle = new gui::Image(kTitlePicture, nullptr, nullptr, false);
    m_pTitle->m_pController = this;
    // Stays hidden until the logo has faded out.
    m_pTitle->m_bVisible = false;

    m_pPrompt = new gui::TextBox(kPromptText, kPromptFont, 16, nullptr, nullptr);
    m_pPrompt->m_pController = this;
    m_pPrompt->m_color = kPromptColour;
    m_pPrompt->ColorChanged();
    m_pPrompt->SetTextAlignX(0);
    // Value 0 is no vertical alignment: the text box keeps the line in the middle.
    m_pPrompt->SetTextAlignY(0);
    // The fade starts now while the prompt is hidden. Update ticks all three views, so the fade
    // runs on before the prompt is shown.
    m_pPrompt->FadeIn(0.5, 1, nullptr, nullptr);
    // Spanning the whole screen with alignment 0 puts the text in the middle of the screen.
    m_pPrompt->SetSize(grelm::TobbPlatform::kScreenWidth, grelm::TobbPlatform::kScreenHeight);
    m_pPrompt->m_vPos = {0, 0, 0};
    m_pPrompt->PositionChanged();
    m_pPrompt->m_bVisible = false;
}

void SplashState::Spawn() {
    m_pLogo->FadeIn(0.5, 1, nullptr, nullptr);
}

// Either source skips: the A bit in this frame's pressed mask, or a touch on the given view.
bool SplashState::Skipped(gui::View* const picture) {
    return (io::Input::s_uiQueryPressed & io::kButtonA) != 0 || picture->BeingTouched(nullptr);
}

void SplashState::PlaySelect() {
    GameData::s_pData->StopDialogue();
    GameData::s_pData->PlaySFX(kSelectSound, false, false, 1);
}

void SplashState::Update(math::Fixed const dt) {
    // Null views are skipped, so an Update after Exit does nothing to them.
    gui::View* const pictures[] = {m_pLogo, m_pTitle, m_pPrompt};
    for (gui::View* const picture : pictures) {
        if (picture != nullptr) {
            picture->Update(dt);
        }
    }
    switch (m_ePhase) {
        case kPhaseLogoShown:
            m_fTimer += dt;
            if (Skipped(m_pLogo)) {
                PlaySelect();
                // Setting the timer to dt plus the hold time makes the check below pass in this
                // same frame whenever dt is above 0. Example: dt 0.016 gives 2.016, which is above
                // 2. With dt 0 the timer is exactly 2, and the hold ends on the next frame.
                m_fTimer = dt + kHoldTime;
            }
            if (m_fTimer > kHoldTime) {
                // kPhaseFading covers both the logo's fade-out and the title's fade-in.
                // AnimFinished ends it.
                m_ePhase = kPhaseFading;
                m_pLogo->FadeOut(0.5, 1, nullptr, nullptr);
            }
            break;
        case kPhaseTitleShown:
            m_fTimer += dt;
            // Input is not checked until the hold has passed, so a press during the title's first
            // two seconds is ignored.
            if (m_fTimer <= kHoldTime) {
                break;
            }
            // The flag makes the prompt and the title line happen once, not on every later frame.
            if (!m_bPromptShown) {
                m_bPromptShown = true;
                m_pPrompt->m_bVisible = true;
                DebugPrintf("Splash: the prompt and the title line\n");
                GameData::s_pData->PlayDialogue(kTitleLine, false);
            }
            if (Skipped(m_pTitle)) {
                PlaySelect();
                // kPhaseTitleOut takes no input, so the select sound and the fade-out start only
                // once.
                m_ePhase = kPhaseTitleOut;
                m_pPrompt->m_bVisible = false;
                m_pTitle->FadeOut(1, 1, nullptr, nullptr);
            }
            break;
        case kPhaseLogoIn:
        case kPhaseFading:
        case kPhaseTitleOut:
            break;
    }
}

// The views are drawn in the order logo, title, prompt.
void SplashState::Render() {
    if (m_pLogo != nullptr) {
        m_pLogo->Render(true);
    }
    if (m_pTitle != nullptr) {
        m_pTitle->Render(true);
    }
    if (m_pPrompt != nullptr) {
        m_pPrompt->Render(true);
    }
}

void SplashState::Exit() {
    gui::View::Destroy(m_pLogo);
    gui::View::Destroy(m_pTitle);
    gui::View::Destroy(m_pPrompt);
    m_pLogo = nullptr;
    m_pTitle = nullptr;
    m_pPrompt = nullptr;
}

// Every call from the views is accepted, and none does anything.
bool SplashState::Call(char const*, gui::Param const*, int) {
    return true;
}

// The phase changes that follow fades happen here, keyed on the fading view and the fade's name; a
// null name is ignored.
void SplashState::AnimFinished(gui::View* const view, char const* const anim) {
    if (anim == nullptr) {
        return;
    }
    if (view == m_pLogo && str::cmp(anim, "Stock_FadeIn") == 0) {
        // The hold is counted from the end of the fade-in, not from Spawn.
        m_fTimer = 0;
        m_ePhase = kPhaseLogoShown;
    } else if (view == m_pLogo && str::cmp(anim, "Stock_FadeOut") == 0) {
        // The title fades in from nothing: shown at its full alpha, the fade would show nothing.
        m_pTitle->m_bVisible = true;
        m_pTitle->m_color.a = 0;
        m_pTitle->ColorChanged();
        m_pTitle->FadeIn(1, 1, nullptr, nullptr);
        // The phase stays Fading until the title's own fade-in ends.
        m_ePhase = kPhaseFading;
    } else if (view == m_pTitle && str::cmp(anim, "Stock_FadeIn") == 0) {
        m_ePhase = kPhaseTitleShown;
        m_fTimer = 0;
    } else if (view == m_pTitle && str::cmp(anim, "Stock_FadeOut") == 0) {
        DebugPrintf("Splash: the opening slideshow follows\n");
        // This is only a request. The manager's next updates end this state through Exit and then
        // build the slideshow.
        StateManager::s_pInstance->RequestNewState(kStateNis, nullptr, nullptr);
    }
}
