// gui::TextBox, the view that shows a text-table key or a literal in a bitmap font: the view's
// size is the text's layout box, and the text is laid out again at most once a frame.
#pragma once

#include "gui/View.h"

namespace gfx {
class Font;
class TextBox;
}  // namespace gfx

namespace gui {

// The text alignments of gfx::TextBox by value (0 "center" to 5 "bottom"), null-terminated.
extern char const* const g_strAligmentLiterals[];

class TextBox : public View {
public:
    // A text size that a layout leaves out, or gives as 0 or less.
    static constexpr int kDefaultTextSize = 10;

    // Not added to the parent's child list; shows nothing until its size is set or
    // BuildGeometry is called.
    TextBox(char const* text, char const* fontPath, math::Fixed textSize, char const* name,
            View* parent);
    // From a "textbox" element; a null element gives a text box with no font and no text.
    TextBox(xml::Element* element, View* parent);
    // Deletes the text box, then releases the font.
    ~TextBox() override;

    static View* CreateFromXML(xml::Element* element, View* parent);

    // The view's, then the typewriter, then the layout when one was asked for.
    void Process(math::Fixed dt) override;
    void Render(bool children) const override;
    char const* GetTypeName() const override { return "textbox"; }
    // Writing back: its own attributes, then the view's; its properties and the view's.
    void SaveAttributes(xml::Writer::Element* element) override;
    void Serialize(ent::PropertyStream* stream) override;
    void LoadToVRAM() override;
    void UnloadFromVRAM() override;
    // Reads the text attributes; not the view attributes.
    void ParseXml(xml::Element* element) override;
    // The layout box is the view's size; a move needs no new layout.
    void PositionChanged() override;
    void SizeChanged() override;

    void CommonInit();
    // Lays the text out now.
    void BuildGeometry();
    // A key of the text table or a literal; laid out at the next Process.
    void SetText(char const* text);
    void SetTextAlignX(int alignment);
    void SetTextAlignY(int alignment);
    // Pixels added to the font size for the line height, from the next layout on.
    void SetLineSpacing(unsigned spacing);

    char const* GetText() const { return m_sText; }
    char const* GetFontPath() const { return m_sFontPath; }
    math::Fixed GetTextSize() const { return m_fTextSize; }
    int GetTextAlignX() const { return m_iTextAlignX; }
    int GetTextAlignY() const { return m_iTextAlignY; }
    unsigned GetLineSpacing() const { return m_uiLineSpacing; }
    bool NeedsRebuild() const { return m_bNeedsRebuild; }
    bool GetDebugDraw() const { return m_bDebugDraw; }

    // Public: game code sets its text, reads its line count and lays it out directly.
    gfx::TextBox* m_pTextBox = nullptr;

private:
    void SetLayoutBox();

    gfx::Font* m_pFont = nullptr;  // one reference
    char* m_sFontPath = nullptr;   // heap copy
    char* m_sText = nullptr;       // heap copy: the key or literal last given
    math::Fixed m_fTextSize = kDefaultTextSize;
    bool m_bDebugDraw = false;
    bool m_bNeedsRebuild = false;
    int m_iTextAlignX = 0;  // gfx::TextBox alignments: centre
    int m_iTextAlignY = 3;  // and middle
    unsigned m_uiLineSpacing = 0;
};

}  // namespace gui
