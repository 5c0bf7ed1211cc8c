// The quit question ("quitmenu", screen 21) that Home opens from every menu: Yes on the left,
// No on the right, No highlighted at first. Yes leaves the program (screen 22); No or B goes
// back to the screen that was showing. Sound effects and lines pause while it asks; No and B
// resume them, Yes stops them. The layout provides "Yes" and "No", each with "Select" (pressed),
// "Normal" (at rest) and "BG" (highlight) children, and calls "YesPressed", "YesReleased",
// "NoPressed", "NoReleased" and "ResetButtons".
#pragma once

#include "frontend/FEScreen.h"
#include "math/Fixed.h"

class FEQuitMenu : public FEScreen {
public:
    static constexpr char const* kLayout = "xml/game/quitmenu.xml";

    FEQuitMenu();

    bool Call(char const* function, gui::Param const* params, int count) override;
    void Update(math::Fixed dt) override;
    // The question asked anew: No highlighted, sounds paused, the question's sound.
    void Enter() override;

    // The screen No and B return to (the front end gives the screen Home was pressed on).
    void SetNextScreen(int screen) { m_iReturnScreen = screen; }
    // The highlighted answer confirmed: Yes leaves through Quit, No through Exit, next frame.
    void AButtonPress();
    // Leaves the program: screen 22.
    void Quit();
    // Back to the return screen, with the console calls that screen needs.
    void Exit();
    // Highlights Yes (item 0) or No (any other); nothing calls it.
    void SelectItem(unsigned item, unsigned oldItem, bool doubleClickVoice, bool buttonVoice);

    int m_iReturnScreen;
    bool m_bYesSelected;
    bool m_bNoSelected;
    bool m_bQuitRequested;
    bool m_bBackRequested;
    // Until a choice is made the question is shown again whenever the console is at rest.
    bool m_bWaitingToShow;
    // A d-pad move shows the highlighted button pressed for a moment.
    bool m_bFlashing;
    math::Fixed m_fFlashTimer;

private:
    // The chosen button pressed and highlighted, the other at rest.
    void Highlight(bool yes);
    void ShowFace(char const* button, char const* face, bool show) const;
    // A button pressed ("Select") or at rest ("Normal"), with or without its highlight.
    void ShowFaces(char const* button, bool pressed, bool bg) const;
    // A d-pad move to the other button: it flashes pressed and its word is heard.
    void Move(bool yes);
    // A touch on a button: a second touch on the highlighted one confirms it.
    void Touch(bool yes);
    // Either way out: No highlighted again, no request left, the line stopped, the root hidden.
    void Close();
    // B or the console's B: back at once.
    void Back(bool key);
};
