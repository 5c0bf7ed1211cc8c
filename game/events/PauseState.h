// The dialogue laid over the game when Home is pressed: a monitor slides in and asks whether to
// leave for the main menu. No goes back to the game with its sounds; Yes leaves for the front
// end, except in explorer mode, where the outro screen replaces the event queue.
#pragma once

#include "gui/ViewController.h"
#include "shell/BaseState.h"

namespace gui {
class View;
}

class PauseState : public BaseState, public gui::ViewController {
public:
    enum MenuState {
        kStartup = 0,
        kPauseList = 1,
        kCheatList = 2,
        kConfirm = 3,
        kJournal = 4,
        kClosing = 5,
    };

    static constexpr char const* kLayout = "xml/game/exittomainmenu.xml";

    PauseState() = default;
    ~PauseState() override;

    void Init() override;
    void Spawn() override;
    void Update(math::Fixed dt) override;
    void Render() override;
    void Exit() override;
    bool Call(char const* function, gui::Param const* params, int count) override;
    void AnimFinished(gui::View* view, char const* anim) override;

    void ChangeState(MenuState state);
    void SelectItem(unsigned selected, unsigned previous, int unused, bool speak);
    void AButtonPress();
    void BButtonPress();
    void SetSoundText();

    MenuState GetMenuState() const { return m_eMenuState; }
    bool IsConfirmed() const { return m_bConfirmed; }
    bool IsYesSelected() const { return m_bYesSelected; }
    bool IsNoSelected() const { return m_bNoSelected; }
    unsigned GetSelectedItem() const { return m_uiSelectedItem; }
    gui::View* GetConfirmView() const { return m_pConfirmView; }

private:
    // One frame of the question, and of the pause or cheat list.
    void UpdateConfirm(math::Fixed dt);
    void UpdateList(math::Fixed dt);
    void RestartFlash();
    // The highlight, then the answer's word in place of any word still playing.
    void SpeakAnswer(char const* voice);
    // The d-pad moves the selection to Yes or No, the new one shown pressed for a moment.
    void MoveSelection(bool yes);
    // A touch on Yes or No: the first selects it, a second on the selected one chooses it.
    void PressAnswer(bool yes);

    MenuState m_eMenuState = kStartup;
    gui::View* m_pConfirmView = nullptr;
    // Never built: the pause list, the cheat list and the journal have no layouts.
    gui::View* m_pPauseView = nullptr;
    gui::View* m_pCheatView = nullptr;
    gui::View* m_pJournal = nullptr;
    unsigned m_uiSelectedItem = 0;
    unsigned m_uiItemCount = 0;
    bool m_bConfirmed = false;
    bool m_bYesSelected = false;
    bool m_bNoSelected = true;
    bool m_bFlash = false;
    math::Fixed m_fFlashTimer;
};
