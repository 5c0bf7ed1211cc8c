// A stand-in for a menu still to be built (quiz menu, journal, micromods): one
// shared layout ("xml/game/standin.xml") showing the menu's title from the text table. B and its
// "BackToMain" go back to the screen the menu returns to, Home asks the quit question; where the
// real menu leads on to a game mode the stand-in's A does so too (the quiz menu's first open
// quiz), so those paths stay reachable.
// The layout provides the textboxes "Title" and "ChooseLabel" and the button "Choose", which
// calls "Choose"; its other touches call "BackToMain" and "ResetButtons".
#pragma once

#include "frontend/FEScreen.h"

class FEStandInMenu : public FEScreen {
public:
    static constexpr char const* kLayout = "xml/game/standin.xml";

    // What A does.
    enum eChoice { kChooseNothing, kChooseHeadquarters, kChooseQuiz };
    // How the console goes back with the menu.
    enum eBack {
        kBackPause,        // static and the panel's pause
        kBackToMainMenu,   // the same, and the B button goes down
        kBackFromJournal,  // the console comes back up around the static
    };
    struct tKind {
        int m_iScreen;
        // The name the front end registers it under.
        char const* m_sName;
        // Text-table keys of its title and of the choice's button (null: no choice).
        char const* m_sTitle;
        char const* m_sChooseLabel;
        int m_iBackScreen;
        eBack m_eBack;
        eChoice m_eChoice;
    };

    // The stand-ins by screen; null for a screen that has none.
    static tKind const* FindKind(int screen);
    static tKind const s_aKinds[];
    static unsigned const s_uiKindCount;

    // The stand-in of that kind (one of s_aKinds).
    explicit FEStandInMenu(tKind const& kind);

    bool Call(char const* function, gui::Param const* params, int count) override;
    void Update(math::Fixed dt) override;
    void Enter() override;

    // A: the choice, if the menu has one.
    void AButtonPress();
    // B: back to the screen the real menu returns to.
    void Exit();

    tKind const& m_kind;

private:
    void AskToQuit();
    // The root hidden and the console's change begun: static and the panel's pause, or for the
    // journal's whole screen the console coming back up.
    void LeaveScreen();
};
