// gui::TextEdit, a one-line text entry field: a tap on it opens the keyboard and makes it take
// typed characters behind a blinking caret; a tap elsewhere or Enter accepts the text. A field
// low on the screen slides its root view up while it is edited; an "expose" field is brought
// forward instead, over a dimmed screen.
#pragma once

#include "gui/View.h"
#include "io/IO_Keyboard.h"

namespace gfx {
class Font;
class TextBox;
}  // namespace gfx

namespace gui {

class TextEdit : public View {
public:
    // The characters a field takes at most, and by default; "max_length" may lower it.
    static constexpr int kMaxLength = 255;
    // Screen y above which an edited field's top is kept, pixels.
    static constexpr int kEditLine = 100;

    // From a "textedit" element; a null element gives a field with no font.
    TextEdit(xml::Element* element, View* parent);
    // Not added to the parent's child list; the prompt shows in white.
    TextEdit(char const* fontPath, math::Fixed textSize, char const* prompt, char const* name,
             View* parent);
    ~TextEdit() override;

    static View* CreateFromXML(xml::Element* element, View* parent);

    // Touch (activation, accepting), then the view's, the layout, the caret.
    void Process(math::Fixed dt) override;
    void Render(bool children) const override;
    // The colour, or the prompt colour while the prompt shows, times the parent's in all four
    // channels.
    gfx::Color4 GetColor() const override;
    // Its own tag, so that a written field reads back as a field.
    char const* GetTypeName() const override { return "textedit"; }
    // Its own attributes, then the view's; the stream carries the view's alone.
    void SaveAttributes(xml::Writer::Element* element) override;
    // Reads the field's attributes; not the view attributes.
    void ParseXml(xml::Element* element) override;
    void PositionChanged() override;
    void SizeChanged() override;

    void CommonInit();
    // Ends editing: an expose goes back, a slid root slides home, the keyboard hides.
    void Accept();
    // Shows the empty text in the field's own colour.
    void RemovePrompt();
    // Keys reach a field only while it is active: characters (the key is the code, up to
    // 0xFFFF, stored as UTF-8), backspace (the last character goes) and Enter (Accept).
    void KeyHandler(io::Keyboard::KeyType type, int key);
    static void _KeyHandler(io::Keyboard::KeyType type, int key, void* user);
    // The end of an expose's scale-up: the field takes keys.
    void ExposeEntered(View* view);
    static void _ExposeEntered(View* view, void* user);
    // The end of an expose's slide back: the field returns to its parent.
    void ExposeFinished(View* view);
    static void _ExposeFinished(View* view, void* user);

    // The typed text, "" before the first character.
    char const* GetText() const { return m_sText != nullptr ? m_sText : ""; }
    int GetLength() const { return m_iLength; }
    int GetCapacity() const { return m_iCapacity; }
    int GetMaxLength() const { return m_iMaxLength; }
    bool IsActive() const { return m_bActive; }
    bool IsExposed() const { return m_bExposed; }
    bool IsPromptShown() const { return m_bPromptColorActive; }
    View const* GetCaret() const { return m_pCaret; }

    // The field that is exposed, or null.
    static TextEdit* s_pExposeObj;

    // Public: game code reads and sets the shown text directly.
    gfx::TextBox* m_pTextBox;

private:
    void SetDefaults();
    void Activate();
    void StartExpose();
    // The expose's place for the field: the upper middle of the screen.
    math::Vec2D ExposedPosition() const;
    // The characters of the typed text.
    int CountCharacters() const;
    void Append(int key);
    void DropLastCharacter();
    void PlaceCaret();
    // Starts a one-second animation, accelerating by 1.5, on view.
    static Animation::Instance* Run(View* view, Animation* animation);

    View* m_pCaret;  // owned; drawn only while on the on-top list
    gfx::Font* m_pFont;
    char* m_sFontPath;  // heap copy, read at construction
    math::Fixed m_fTextSize;
    bool m_bDebugDraw;
    bool m_bNeedsRebuild;
    bool m_bEditTouched;  // the field or its parent was touched in an earlier frame
    bool m_bActive;
    char* m_sText;    // typed text, UTF-8, terminated; null before the first character
    char* m_sPrompt;  // heap copy or null, read at construction
    int m_iLength;    // bytes of the typed text
    int m_iCapacity;  // bytes of m_sText
    int m_iMaxLength;
    gfx::Color4 m_promptColor;
    bool m_bPromptColorActive;
    int m_iTextAlignX;
    int m_iTextAlignY;
    math::Vec3D m_vSavedPos;
    math::Vec3D m_vSavedScreenPos;
    View* m_pSavedParent;
    bool m_bExposed;
    View* m_pDimmedRoot;
    gfx::Color3 m_savedColor;
    gfx::Color3 m_savedRootColor;
    math::Fixed m_fSavedScale;
    View* m_pExposeBar;  // listed in the saved parent, without a parent pointer, while exposed
    int m_iBlinkCounter;
    bool m_bExpose;
    bool m_bRootSlid;
    math::Vec2D m_vSavedRootPos;
    gfx::Color4 m_exposeColor;
    gfx::Color4 m_exposeTextColor;
};

}  // namespace gui
