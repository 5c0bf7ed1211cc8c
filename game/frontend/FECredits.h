// The credits ("credits", screen 20), opened from the options: the two guides slide in, greet the
// child and chat with random lines while they blink and move, and the credits roll up the screen
// in the column between them, each line of the text whole (drawn smaller where it is wider than
// the column), fading in as it enters at the screen height minus 60 and out as it nears y 60.
// The layout's "Speedup" doubles the roll and "Slowdown" restores it. When the last line has
// left, or on B, the guides slide out and the options come back; Home asks the quit question, and
// No returns to the roll where it was.
//
// The screen is "xml/game/creditsmenu.xml" (m_pView); the guides are "xml/game/creditsanim.xml"
// (m_pAnimView): views "tamrin" and "oleska", each with "appear" and "disappear" slides and the
// containers "body", "lips" and "eyes" of five pictures tagged 0 to 4. The screen waits for the
// guides to stand at (or past) x -60 and 210 after "appear" and x -200 and 320 after
// "disappear". The text is "xml/game/credits.xml": under the first top-level element "Credits",
// "Styles" elements of "Style" (Name, Font, FontSize, LineHeight, Color) and "Content" elements
// of "Line" (Style, Text), read once as the controller is built.
#pragma once

#include "core/List.h"
#include "frontend/FEScreen.h"
#include "math/Color.h"
#include "math/Fixed.h"

namespace gui {
class TextBox;
}  // namespace gui
namespace xml {
struct Element;
}  // namespace xml

class FECredits : public FEScreen {
public:
    static constexpr char const* kLayout = "xml/game/creditsmenu.xml";
    static constexpr char const* kAnimLayout = "xml/game/creditsanim.xml";
    static constexpr char const* kCreditsFile = "xml/game/credits.xml";
    // The font of a style that names none.
    static constexpr char const* kDefaultFont = "Font/Sans";
    // The column the lines roll in, each broken only where its text breaks and drawn smaller
    // where wider than the column: between the guides' pictures where they peek in, Tamrin's
    // ending at x 90 and Oleska's starting at 220 (his hat brim reaches x 89, her hair 247).
    static constexpr int kLineLeft = 90;
    static constexpr int kLineWidth = 130;

    // The states of a visit (m_eState).
    enum eState {
        kStart = 0,
        kArriving = 1,
        kRolling = 2,
        kLeaving = 3,
    };

    // One "Style" of the credits file.
    struct Style {
        char* m_szName;  // owned; null when empty
        char* m_szFont;  // owned; null when the style has no name
        math::Fixed m_fFontSize;
        // Pixels per text line.
        math::Fixed m_fLineHeight;
        gfx::Color4 m_cColor;
    };
    // One "Line" of the credits file.
    struct Credit {
        char* m_szStyle;  // owned; null when empty
        char* m_szText;   // owned
        // Owned; null when the style is not defined before the line: such a line is never placed,
        // moved or drawn.
        gui::TextBox* m_pTextBox;
        // The line is drawn.
        bool m_bShown;
        // The line has started fading out.
        bool m_bFading;
    };

    // Loads both layouts (disabled) and reads the credits file.
    FECredits();
    ~FECredits() override;

    void Update(math::Fixed dt) override;
    // The screen, the shown lines (unless the guides are leaving), then the guides in front.
    void Render2D() override;
    void Enter() override;
    bool Call(char const* function, gui::Param const* params, int count) override;

    // Reads a credits file: its styles and lines, each line's text box stacked below the last
    // from the screen height minus 60.
    void LoadFromXML(char const* file);
    void ParseStyles(xml::Element const* element);
    void ParseContent(xml::Element const* element);
    // A text box for the text in the named style, placed at m_fNextLineY; null for a style not
    // defined.
    gui::TextBox* CreateTextBox(char const* style, char const* text);
    // Every line hidden and stacked again from m_fNextLineY.
    void ResetCredits();
    // The guides slide in (every picture chosen at once) or out.
    void ShowCharacters(bool show);
    // Bodies, lips and eyes change on their own timers; a talking guide moves.
    void AnimateCharacters(math::Fixed dt);
    // Starts a random chat line once the delay has passed without a line playing.
    void ChooseVO(math::Fixed dt);
    // Back to the options.
    void Exit();
    // Home without its sound; nothing calls it.
    void Pause();
    // B without the state test; nothing calls it.
    void Close();
    // Nothing calls these, and they do nothing.
    void SelectItem(unsigned, unsigned, bool, bool) {}
    void AButtonPress() {}

    // The guide found by name in m_pAnimView; null when missing.
    gui::View* Character(char const* name) const;
    // Both guides stand where "appear" (or "disappear") takes them, or beyond; a missing guide
    // counts as there.
    bool CharactersArrived() const;
    bool CharactersLeft() const;

    gui::View* m_pAnimView;
    int m_eState;
    math::Fixed m_fScrollTimer;
    // 1.0, or 2.0 while sped up.
    math::Fixed m_fSpeed;
    // Where the next line is placed.
    math::Fixed m_fNextLineY;
    math::Fixed m_fLipsTimer;
    math::Fixed m_fBodyTimer;
    math::Fixed m_fEyesTimer;
    math::Fixed m_fVoiceTimer;
    math::Fixed m_fVoiceDelay;
    // The lines move (a quarter of a second after the first roll began).
    bool m_bScrolling;
    // The guides are leaving: the lines are not drawn.
    bool m_bClosing;
    // The next eye change looks to the front.
    bool m_bEyesFront;
    bool m_bOleskaTalking;
    bool m_bTamrinTalking;
    // Home was pressed: the guides leave for the quit question and come back without greeting.
    bool m_bInterrupted;
    Wug::List<Style*> m_lStyles;
    Wug::List<Credit*> m_lCredits;
    Wug::List<char const*> m_lTamrinVoices;
    Wug::List<char const*> m_lOleskaVoices;
    Wug::List<char const*> m_lGreetings;

private:
    // Leaving the screen with the guides: lines not drawn, guides out, the line stopped.
    void SendCharactersAway();
    // One roll step of every placed line.
    void Roll(math::Fixed dt);
    // The last line that has a text box; null for none.
    Credit* LastPlacedCredit() const;
    // Hides the part's pictures 0 to 4 of the guide and shows the one tagged frame.
    static void ShowFrame(gui::View* character, char const* part, int frame);
    static void StartAnim(gui::View* view, char const* name);
    static math::Fixed ScreenHeight();
};
