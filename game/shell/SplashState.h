// The first state after start-up: the studio logo fades in and out, the title screen fades in,
// and after a pause the prompt shows and the title line is spoken; the child's touch or A fades
// the title out and the opening slideshow follows. Built without the game save or the sound
// ids, so its sounds play by file.
#pragma once

#include "gui/ViewController.h"
#include "shell/BaseState.h"

namespace gui {
class Image;
class TextBox;
}  // namespace gui

class SplashState : public BaseState, public gui::ViewController {
public:
    enum ePhase {
        kPhaseLogoIn = 0,
        kPhaseLogoShown = 1,
        kPhaseFading = 2,
        kPhaseTitleShown = 3,
        kPhaseTitleOut = 6,
    };

    static constexpr char const* kLogoPicture = "frontend/Farrowmere_Logo.png";
    static constexpr char const* kTitlePicture = "frontend/Title_screen.png";
    static constexpr char const* kPromptText = "Touch the screen or press A to start!";
    static constexpr char const* kPromptFont = "Font/KivCurry";
    static constexpr char const* kTitleLine = "audio/ogg/FE_GEN_TITLE_SCREEN_001.ogg";
    static constexpr char const* kSelectSound = "L_PESK_MenuSelectSfx_6.ogg";
    // Seconds the logo stays, and the title before the prompt.
    static constexpr math::Fixed kHoldTime = 2;

    SplashState() = default;
    ~SplashState() override;

    void Init() override;
    void Spawn() override;
    void Update(math::Fixed dt) override;
    void Render() override;
    void Exit() override;

    bool Call(char const* function, gui::Param const* params, int count) override;
    void AnimFinished(gui::View* view, char const* anim) override;

    ePhase GetPhase() const { return m_ePhase; }
    math::Fixed GetTimer() const { return m_fTimer; }
    gui::Image* GetLogo() const { return m_pLogo; }
    gui::Image* GetTitle() const { return m_pTitle; }
    gui::TextBox* GetPrompt() const { return m_pPrompt; }

private:
    // A press of A this frame, or a touch on the picture.
    static bool Skipped(gui::View* picture);
    // Stops the voice and plays the menu's select sound.
    static void PlaySelect();

    gui::Image* m_pLogo = nullptr;
    gui::Image* m_pTitle = nullptr;
    gui::TextBox* m_pPrompt = nullptr;
    math::Fixed m_fTimer = 0;
    ePhase m_ePhase = kPhaseLogoIn;
    bool m_bPromptShown = false;
};
