// Writing the widgets back: the attributes of their layout elements, which their readers turn
// into the same picture, text, field and sprite, and their settings as property-stream
// properties. Each adds its own, then the view's.
#include "gui/Image.h"
#include "gui/SpriteView.h"
#include "gui/TextBox.h"
#include "gui/TextEdit.h"

#include "LayoutText.h"
#include "base/Str.h"
#include "ent/PropertyStream.h"
#include "gfx/Font.h"
#include "gfx/Sprite.h"
#include "gfx/TextBox.h"
#include "gui/LayoutAttributes.h"

namespace gui {

namespace {

bool IsApplying(ent::PropertyStream const* const stream) {
    return stream->m_iMode == ent::PropertyStream::kApply;
}

// The layouts' words for the text alignments: x by gfx::TextBox value 0 to 2, y by 3 to 5.
constexpr char const* kTextAlignX[] = {"center", "left", "right"};
constexpr char const* kTextAlignY[] = {"center", "top", "bottom"};

// "text_size", "text_align_x" and "text_align_y" as the text views read them.
void AddTextLayout(xml::Writer::Element* const element, char const* const view,
                   math::Fixed const size, int const alignX, int const alignY) {
    AddDecimal(element, "text_size", size);
    if (size <= 0) {
        RefuseAttribute(element, "text_size", "the reader takes only sizes above 0", view);
    }
    if (alignX >= gfx::TextBox::kAlignCenter && alignX <= gfx::TextBox::kAlignRight) {
        AddAttribute(element, "text_align_x", kTextAlignX[alignX]);
    } else {
        RefuseAttribute(element, "text_align_x", "not an alignment of the x axis", view);
    }
    if (alignY >= gfx::TextBox::kAlignMiddle && alignY <= gfx::TextBox::kAlignBottom) {
        AddAttribute(element, "text_align_y", kTextAlignY[alignY - gfx::TextBox::kAlignMiddle]);
    } else {
        RefuseAttribute(element, "text_align_y", "not an alignment of the y axis", view);
    }
}

// A heap text as a property over a copy (null read as empty); true when applying gave another.
bool SerializeText(ent::PropertyStream* const stream, ent::E_PropertyType const type,
                   char const* const name, char const* const current,
                   ent::Property::Params const* const params,
                   char (&text)[ent::Property::kTextSize]) {
    str::cpy(text, sizeof(text), current != nullptr ? current : "");
    stream->Serialize(type, name, text, params);
    return IsApplying(stream) && str::cmp(text, current != nullptr ? current : "") != 0;
}

}  // namespace

// An atlas entry is written as its texture and rectangle, in the current language.
void Image::SaveAttributes(xml::Writer::Element* const element) {
    AddAttribute(element, "image", m_sImagePath);
    // The reader puts the language in place of the first "#LANGUAGE" of the path.
    if (str::sub(m_sImagePath, "#LANGUAGE") != nullptr) {
        RefuseAttribute(element, "image", "the reader would put the language into its path",
                        layout::NameOf(this));
    }
    if (m_pQuad == nullptr) {
        RefuseAttribute(element, "image",
                        "an image without a picture reads back as the missing "
                        "image");
    }
    if (m_bHasSubImage) {
        math::Fixed const rectangle[] = {m_fSubX, m_fSubY, m_fSubWidth, m_fSubHeight};
        // Its reader takes commas alone between the numbers, and fewer fraction digits.
        AddDecimals(element, "subimage", rectangle, 4, ",");
        char const* const text = element->m_lValues[element->m_lValues.m_uiCount - 1];
        math::Fixed read[4] = {};
        if (str::scan(text, "%f,%f,%f,%f", &read[0], &read[1], &read[2], &read[3]) != 4 ||
            read[0] != m_fSubX || read[1] != m_fSubY || read[2] != m_fSubWidth ||
            read[3] != m_fSubHeight) {
            RefuseAttribute(element, "subimage", "its reader gives other numbers back",
                            layout::NameOf(this));
        }
    }
    View::SaveAttributes(element);
}

void Image::Serialize(ent::PropertyStream* const stream) {
    char path[ent::Property::kTextSize];
    if (SerializeText(stream, ent::kPropertyFile, "image", m_sImagePath, nullptr, path)) {
        SetImage(path);
        SizeChanged();
    }
    View::Serialize(stream);
}

void SpriteView::SaveAttributes(xml::Writer::Element* const element) {
    AddAttribute(element, "sprite_path", m_sSpritePath);
    AddAttribute(element, "sprite_anim", m_sSpriteAnim);
    View::SaveAttributes(element);
}

// The view's settings come last: a new sprite starts white at its own size, which must not
// undo the colour and size the stream gives.
void SpriteView::Serialize(ent::PropertyStream* const stream) {
    char text[kTextSize];
    str::cpy(text, sizeof(text), m_sSpritePath);
    stream->Serialize(ent::kPropertyFile, "sprite_path", text, nullptr);
    if (IsApplying(stream) && str::cmp(text, m_sSpritePath) != 0) {
        SetSprite(text);
        SizeChanged();
    }
    str::cpy(text, sizeof(text), m_sSpriteAnim);
    ent::Property::Params sprite;
    sprite.m_pSprite = m_pSprite;
    stream->Serialize(ent::kPropertySpriteAnim, "sprite_anim", text, &sprite);
    if (IsApplying(stream) && str::cmp(text, m_sSpriteAnim) != 0) {
        str::cpy(m_sSpriteAnim, kTextSize, text);
        if (m_pSprite != nullptr) {
            m_pSprite->SetAnim(m_sSpriteAnim);
        }
    }
    View::Serialize(stream);
}

// The size, alignments, spacing and frame are written too: without them the text would read
// back in the default size and places.
void TextBox::SaveAttributes(xml::Writer::Element* const element) {
    AddAttribute(element, "text", m_sText);
    AddAttribute(element, "font", m_sFontPath);
    AddTextLayout(element, layout::NameOf(this), m_fTextSize, m_iTextAlignX, m_iTextAlignY);
    char spacing[16];
    str::print(spacing, sizeof(spacing), "%u", m_uiLineSpacing);
    AddAttribute(element, "line_spacing", spacing);
    AddFlag(element, "debug_draw", m_bDebugDraw);
    View::SaveAttributes(element);
}

void TextBox::Serialize(ent::PropertyStream* const stream) {
    char text[ent::Property::kTextSize];
    ent::Property::Params font;
    font.m_sFilter = "TTF Files (*.ttf)|*.ttf";
    if (SerializeText(stream, ent::kPropertyFile, "font", m_sFontPath, &font, text)) {
        gfx::Font* const old = m_pFont;
        m_pFont = gfx::FontManager::CreateFont(text);
        m_pTextBox->SetFont(m_pFont);
        if (old != nullptr) {
            gfx::FontManager::ReleaseFont(old);
        }
        delete[] m_sFontPath;
        m_sFontPath = str::dup(text);
        m_bNeedsRebuild = true;
    }
    math::Fixed size = m_fTextSize;
    stream->Serialize(ent::kPropertyFloat, "text_size", &size, nullptr);
    if (IsApplying(stream) && size != m_fTextSize) {
        m_fTextSize = size;
        m_pTextBox->SetFontSize(layout::IntegerPart(size));
        m_bNeedsRebuild = true;
    }
    if (SerializeText(stream, ent::kPropertyString, "text", m_sText, nullptr, text)) {
        SetText(text);
    }
    ent::Property::Params literals;
    literals.m_pLiterals = g_strAligmentLiterals;
    int alignX = m_iTextAlignX;
    int alignY = m_iTextAlignY;
    stream->Serialize(ent::kPropertyEnum, "text_align_x", &alignX, &literals);
    if (IsApplying(stream) && alignX != m_iTextAlignX) {
        SetTextAlignX(alignX);
    }
    stream->Serialize(ent::kPropertyEnum, "text_align_y", &alignY, &literals);
    if (IsApplying(stream) && alignY != m_iTextAlignY) {
        SetTextAlignY(alignY);
    }
    stream->Serialize(ent::kPropertyBool, "debug_draw", &m_bDebugDraw, nullptr);
    m_pTextBox->SetColor({1, 1, 1, 1});
    View::Serialize(stream);
}

// What the field reads from its element; the typed text is the child's, not the layout's.
void TextEdit::SaveAttributes(xml::Writer::Element* const element) {
    AddAttribute(element, "font", m_sFontPath);
    AddTextLayout(element, layout::NameOf(this), m_fTextSize, m_iTextAlignX, m_iTextAlignY);
    if (m_sPrompt != nullptr) {
        AddAttribute(element, "prompt", m_sPrompt);
    }
    // The prompt colour shows only while the prompt does.
    if (m_bPromptColorActive) {
        AddColor(element, "prompt_color", m_promptColor, 4);
    }
    AddInteger(element, "max_length", m_iMaxLength);
    AddFlag(element, "debug_draw", m_bDebugDraw);
    AddFlag(element, "expose", m_bExpose);
    AddColor(element, "expose_color", m_exposeColor, 4);
    AddColor(element, "expose_text_color", m_exposeTextColor, 4);
    View::SaveAttributes(element);
}

}  // namespace gui
