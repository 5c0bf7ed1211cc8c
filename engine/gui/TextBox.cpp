// The text box view: its text attributes, the gfx::TextBox it wraps, the layout box taken from
// the view's size and the layout done at most once a frame.
#include "gui/TextBox.h"

#include "LayoutText.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/Font.h"
#include "gfx/TextBox.h"
#include "xml/Element.h"

namespace gui {

char const* const g_strAligmentLiterals[] = {"center", "left",   "right", "middle",
                                             "top",    "bottom", nullptr};

namespace layout {

// Each attribute is checked alone; a missing attribute fails every Is test, so "text_align_x"
// without "text_align_y" keeps the vertical value.
void ReadTextAlignment(xml::Element const* const element, int* const alignX, int* const alignY) {
    char const* const x = element->GetAttribute("text_align_x");
    if (Is(x, "left")) {
        *alignX = gfx::TextBox::kAlignLeft;
    } else if (Is(x, "center")) {
        *alignX = gfx::TextBox::kAlignCenter;
    } else if (Is(x, "right")) {
        *alignX = gfx::TextBox::kAlignRight;
    }
    // "middle" is not a word of layouts, though the property stream names the value so.
    char const* const y = element->GetAttribute("text_align_y");
    // The vertical "center" is stored as kAlignMiddle, so "CENTER" gives middle, not the
    // horizontal centre.
    if (Is(y, "top")) {
        *alignY = gfx::TextBox::kAlignTop;
    } else if (Is(y, "center")) {
        *alignY = gfx::TextBox::kAlignMiddle;
    } else if (Is(y, "bottom")) {
        *alignY = gfx::TextBox::kAlignBottom;
    }
}

math::Fixed ReadTextSize(xml::Element const* const element, char const* const view) {
    char const* const text = element->GetAttribute("text_size");
    // A missing attribute counts as 0, so it fails the test below just like "0", "-3" or text
    // without a number.
    math::Fixed const size = text != nullptr ? ReadDecimal(text) : math::Fixed(0);
    if (size > 0) {
        return size;
    }
    // "12.5" passes as 12.5; "0" or a missing size gives 10 and this line.
    DebugPrintf("gui: \"%s\" has no text_size above 0 (\"%s\"); it takes %d\n", view,
                text != nullptr ? text : "", TextBox::kDefaultTextSize);
    return TextBox::kDefaultTextSize;
}

gfx::TextBox* MakeTextBox(char const* const fontPath, math::Fixed const size, int const alignX,
                          int const alignY, char const* const text, gfx::Font** const font) {
    *font = gfx::FontManager::CreateFont(fontPath);
    gfx::TextBox* const box = new gfx::TextBox;
    box->SetFont(*font);
    // The box takes only the integer part, cut toward zero: 12.75 gives font size 12.
    box->SetFontSize(IntegerPart(size));
    box->SetColor({1, 1, 1, 1});
    // The same setter takes the horizontal value, then the vertical one.
    box->SetAlignment(alignX);
    box->SetAlignment(alignY);
    box->SetText(text);
    return box;
}

void FreeTextBox(gfx::TextBox** const box, gfx::Font** const font) {
    // The box is deleted before the font is released, since the box was given the font by SetFont
    // and keeps using it until it is gone.
    delete *box;
    *box = nullptr;
    if (*font != nullptr) {
        gfx::FontManager::ReleaseFont(*font);
        *font = nullptr;
    }
}

}  // namespace layout

namespace {

char* EmptyBuffer() {
    // A zero-filled heap buffer is an empty string that the destructor can free with delete[], the
    // same as the str::dup copies.
    return new char[256]();
}

}  // namespace

TextBox::TextBox(char const* const text, char const* const fontPath, math::Fixed const textSize,
                 char const* const name, View* const parent)
    : View(name, parent),
      m_sFontPath(str::dup(fontPath != nullptr ? fontPath : "")),
      m_sText(str::dup(text != nullptr ? text : "")),
      m_fTextSize(textSize) {
    // No ParseXml runs here, so the box uses the member defaults: alignments 0 and 3, line spacing
    // 0 and no debug drawing.
    CommonInit();
    m_pTextBox->IgnoreOffset(true);
}

TextBox::TextBox(xml::Element* const element, View* const parent) : View(element, parent, false) {
    // Without an element the box has no font or text; m_pFont stays null, so FreeTextBox releases
    // nothing.
    if (element == nullptr) {
        m_sFontPath = EmptyBuffer();
        m_sText = EmptyBuffer();
        m_pTextBox = new gfx::TextBox;
        m_pTextBox->IgnoreOffset(true);
        return;
    }
    // The attributes are read first because CommonInit needs the font path, size, text and
    // alignments to build the box.
    ParseXml(element);
    CommonInit();
    // CommonInit does not pass the line spacing, so it is copied into the box here, after the box
    // exists.
    m_pTextBox->m_iLineSpacing = static_cast<int>(m_uiLineSpacing);
    // The view attributes are read last, once the box exists and holds the text settings.
    View::ParseXml(element);
    m_pTextBox->IgnoreOffset(true);
}

TextBox::~TextBox() {
    layout::FreeTextBox(&m_pTextBox, &m_pFont);
    delete[] m_sText;
    m_sText = nullptr;
    delete[] m_sFontPath;
    m_sFontPath = nullptr;
}

View* TextBox::CreateFromXML(xml::Element* const element, View* const parent) {
    return new TextBox(element, parent);
}

void TextBox::ParseXml(xml::Element* const element) {
    if (element == nullptr) {
        return;
    }
    char const* const name = layout::NameOf(element);
    char const* const font = element->GetAttribute("font");
    if (font == nullptr) {
        DebugPrintf("gui::TextBox: \"%s\" names no font\n", name);
    }
    char const* const text = element->GetAttribute("text");
    // The old copies are freed before the new ones; the members start null, so the first call
    // frees nothing.
    delete[] m_sFontPath;
    m_sFontPath = str::dup(font != nullptr ? font : "");
    delete[] m_sText;
    m_sText = str::dup(text != nullptr ? text : "");
    m_fTextSize = layout::ReadTextSize(element, name);
    // debug_draw and line_spacing change only when present, so a later ParseXml keeps earlier
    // values for missing attributes.
    char const* value = element->GetAttribute("debug_draw");
    if (value != nullptr) {
        m_bDebugDraw = str::toBool(value);
    }
    layout::ReadTextAlignment(element, &m_iTextAlignX, &m_iTextAlignY);
    if ((value = element->GetAttribute("line_spacing")) != nullptr) {
        m_uiLineSpacing = str::toUInt(value);
    }
}

void TextBox::CommonInit() {
    // A new box is laid out only when BuildGeometry runs, so the flag starts clear and the first
    // layout waits for a size change or a text change.
    m_bNeedsRebuild = false;
    m_pTextBox = layout::MakeTextBox(m_sFontPath, m_fTextSize, m_iTextAlignX, m_iTextAlignY,
                                     m_sText, &m_pFont);
}

void TextBox::SetLayoutBox() {
    if (m_pTextBox != nullptr) {
        m_pTextBox->SetBox(Box{0, 0, m_fWidth, m_fHeight});
    }
}

void TextBox::PositionChanged() {
    // A move keeps the same box size, so it sets the box again without asking for a new layout.
    SetLayoutBox();
}

void TextBox::SizeChanged() {
    SetLayoutBox();
    // The layout waits for the next Process, so several changes in one frame lay the text out only
    // once.
    m_bNeedsRebuild = true;
}

void TextBox::Process(math::Fixed const dt) {
    Dispatch const dispatch;
    View::Process(dt);
    if (IsDestroyed()) {
        return;
    }
    // The box advances before any layout, and a layout asked for this frame is done before Render.
    m_pTextBox->Update(dt);
    if (m_bNeedsRebuild) {
        BuildGeometry();
    }
}

void TextBox::BuildGeometry() {
    m_pTextBox->BuildGeometry();
    m_bNeedsRebuild = false;
}

void TextBox::SetText(char const* const text) {
    // The copy is made before the old text is freed, so a text that points into m_sText itself,
    // such as GetText(), is still readable while it is copied.
    char* const copy = str::dup(text != nullptr ? text : "");
    delete[] m_sText;
    m_sText = copy;
    m_pTextBox->SetText(m_sText);
    m_bNeedsRebuild = true;
}

void TextBox::SetTextAlignX(int const alignment) {
    // The stored value is what the getter gives back; the box gets it through the same setter for
    // either axis.
    m_iTextAlignX = alignment;
    m_pTextBox->SetAlignment(alignment);
    m_bNeedsRebuild = true;
}

void TextBox::SetTextAlignY(int const alignment) {
    m_iTextAlignY = alignment;
    m_pTextBox->SetAlignment(alignment);
    m_bNeedsRebuild = true;
}

void TextBox::SetLineSpacing(unsigned const spacing) {
    m_uiLineSpacing = spacing;
    // The box is not laid out again here; the spacing shows from the next layout on.
    if (m_pTextBox != nullptr) {
        m_pTextBox->m_iLineSpacing = static_cast<int>(spacing);
    }
}

void TextBox::Render(bool const children) const {
    if (!m_bVisible) {
        return;
    }
    View::Render(false);
    // The transform is set before DebugDraw, so the debug outline and the text share the same
    // placement.
    m_pTextBox->SetTransform(GetTransformationMatrix(true));
    if (m_bDebugDraw) {
        m_pTextBox->DebugDraw();
    }
    // The colour is taken again on every draw, so a colour change or animation on the view shows
    // without touching the box.
    m_pTextBox->SetColor(GetColor());
    m_pTextBox->Draw();
    if (children) {
        RenderChildren();
    }
}

void TextBox::LoadToVRAM() {
    m_pTextBox->LoadToVRAM(true);
    View::LoadToVRAM();
}

void TextBox::UnloadFromVRAM() {
    m_pTextBox->UnloadFromVRAM();
    View::UnloadFromVRAM();
}

}  // namespace gui
