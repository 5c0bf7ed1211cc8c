// Reading a view from its layout element: the view attributes in their fixed order, alignment,
// the children by registered type, and the small text parsers of colours and vectors.
#include "gui/View.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "LayoutText.h"
#include "xml/Element.h"

#include <cstdlib>

namespace gui {

using layout::DegreesToRadians;
using layout::Flag;
using layout::Is;

namespace {

// Only space, tab, CR and LF count as space.
bool IsSpace(char const ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// One comma-separated component of text, spaces around it dropped, into out (terminated,
// cut at size - 1). Returns the position after its comma, or null after the last component.
char const* NextComponent(char const* text, char* const out, unsigned const size) {
    // Example: " 10 , 20" gives "10" and returns the position of " 20"; the next call gives "20"
    // and returns null.
    while (IsSpace(*text)) {
        ++text;
    }
    unsigned length = 0;
    while (*text != '\0' && *text != ',') {
        // Characters past size - 1 are read but dropped, so the returned position still follows
        // the comma.
        if (length + 1 < size) {
            out[length++] = *text;
        }
        ++text;
    }
    while (length > 0 && IsSpace(out[length - 1])) {
        --length;
    }
    out[length] = '\0';
    return *text == ',' ? text + 1 : nullptr;
}

// Calls read(i, component) for each of the first count comma-separated components of text.
template <typename Read>
void ReadComponents(char const* text, int const count, Read const& read) {
    // Components longer than 63 characters are cut.
    char component[64];
    // Stops after count components, at the last one, or when the rest is empty, as after "1,".
    // Components never read keep the caller's defaults.
    for (int i = 0; text != nullptr && *text != '\0' && i < count; ++i) {
        text = NextComponent(text, component, sizeof(component));
        read(i, component);
    }
}

// A named point of a view of size w x h.
struct tPivotName {
    char const* m_sName;
    int m_iHalvesX;  // the point's x in halves of the width
    int m_iHalvesY;
};

// ParsePivot halves these counts. Example: "bottom_right" on a 200 x 100 view gives (200, 100).
constexpr tPivotName kPivotNames[] = {
    {"center", 1, 1},    {"top_center", 1, 0},  {"top_right", 2, 0},     {"mid_left", 0, 1},
    {"mid_right", 2, 1}, {"bottom_left", 0, 2}, {"bottom_center", 1, 2}, {"bottom_right", 2, 2},
};

}  // namespace

// Components are 0 to 255 and are divided by 255; missing ones stay 1. Example: "255,128" gives r
// 1, g about 0.502, b 1, a 1. Text that is not a number reads as 0 through strtod.
gfx::Color4 View::ParseColor(char const* const text) {
    gfx::Color4 color = {1, 1, 1, 1};
    math::Fixed* const channels[] = {&color.r, &color.g, &color.b, &color.a};
    ReadComponents(text, 4, [&channels](int const i, char const* const component) {
        *channels[i] = math::Fixed(std::strtod(component, nullptr) / 255.0);
    });
    return color;
}

namespace layout {

// Values within plus or minus kPositionLimit pass unchanged; anything beyond is clamped to the
// limit of its sign and reported. Example: -kPositionLimit - 5 reads as -kPositionLimit.
math::Fixed LimitPosition(math::Fixed const value, char const* const view,
                          char const* const attribute, char const* const text) {
    math::Fixed const limit = kPositionLimit;
    if (value >= -limit && value <= limit) {
        return value;
    }
    math::Fixed const limited = value > 0 ? limit : -limit;
    DebugPrintf("gui: \"%s\" has %s \"%s\", beyond %d pixels; it reads as %d\n", view, attribute,
                text, kPositionLimit, limited.ToInt());
    return limited;
}

}  // namespace layout

// A "curr" component takes the matching current value; missing components stay 0. The callers in
// this file pass 0, 0, so "curr" reads as 0 there.
math::Vec2D View::ParseVec2D(char const* const text, math::Fixed const currentX,
                             math::Fixed const currentY) {
    math::Vec2D vector = math::Vec2D::ZERO;
    math::Fixed* const values[] = {&vector.x, &vector.y};
    math::Fixed const currents[] = {currentX, currentY};
    ReadComponents(text, 2, [&values, &currents](int const i, char const* const component) {
        *values[i] = Is(component, "curr") ? currents[i] : layout::ReadDecimal(component);
    });
    return vector;
}

// Missing components stay 0.
math::Vec3D View::ParseVec3D(char const* const text) {
    math::Vec3D vector = math::Vec3D::ZERO;
    math::Fixed* const values[] = {&vector.x, &vector.y, &vector.z};
    ReadComponents(text, 3, [&values](int const i, char const* const component) {
        *values[i] = layout::ReadDecimal(component);
    });
    return vector;
}

// Measured against the parent's width. Example: parent 800, view width 100 gives 700 for right,
// 350 for center and 0 for left. Any other alignment, none included, keeps current.
math::Fixed View::AlignedX(eAlignment const alignment, math::Fixed const current) const {
    math::Fixed const reference = ParentSize().x;
    switch (alignment) {
        case kAlignRight:
            return reference - m_fWidth;
        case kAlignCenter:
            return reference / 2 - m_fWidth / 2;
        case kAlignLeft:
            return 0;
        default:
            return current;
    }
}

// The same as AlignedX, against the parent's height and this view's height.
math::Fixed View::AlignedY(eAlignment const alignment, math::Fixed const current) const {
    math::Fixed const reference = ParentSize().y;
    switch (alignment) {
        case kAlignBottom:
            return reference - m_fHeight;
        case kAlignCenter:
            return reference / 2 - m_fHeight / 2;
        case kAlignTop:
            return 0;
        default:
            return current;
    }
}

// x moves to the aligned place at the moment of the call, using the view's current width, then the
// alignment is stored and PositionChanged notified.
void View::SetHorizontalAlignment(eAlignment const alignment) {
    m_vPos.x = AlignedX(alignment, m_vPos.x);
    m_eAlignX = alignment;
    PositionChanged();
}

void View::SetVerticalAlignment(eAlignment const alignment) {
    m_vPos.y = AlignedY(alignment, m_vPos.y);
    m_eAlignY = alignment;
    PositionChanged();
}

// Horizontal first, then vertical; each axis is independent.
void View::SetAlignment(eAlignment const horizontal, eAlignment const vertical) {
    SetHorizontalAlignment(horizontal);
    SetVerticalAlignment(vertical);
}

// A null element is ignored. The order matters: size comes before position and pivot, which use
// the width and height, and onCreate fires only after animations, events and children are in
// place.
void View::ParseXml(xml::Element* const element) {
    if (element == nullptr) {
        return;
    }
    char const* value = nullptr;
    struct tFlag {
        char const* m_sName;
        bool View::*m_pField;
    };
    static tFlag const kLeadingFlags[] = {
        {"is_root", &View::m_bIsRoot},   {"spring_x", &View::m_bSpringX},
        {"spring_y", &View::m_bSpringY}, {"scroll_x", &View::m_bScrollX},
        {"scroll_y", &View::m_bScrollY},
    };
    // An absent flag keeps its current value.
    for (tFlag const& flag : kLeadingFlags) {
        if ((value = element->GetAttribute(flag.m_sName)) != nullptr) {
            this->*flag.m_pField = str::toBool(value);
        }
    }
    if ((value = element->GetAttribute("scroll_height")) != nullptr) {
        m_fScrollHeight = layout::ReadDecimal(value);
    }
    if ((value = element->GetAttribute("visible")) != nullptr) {
        m_bVisible = str::toBool(value);
    }
    if ((value = element->GetAttribute("disabled")) != nullptr) {
        m_bDisabled = str::toBool(value);
    }
    if ((value = element->GetAttribute("depth")) != nullptr) {
        m_iDepth = str::toInt(value);
    }
    // Called whether or not the attribute exists, with null when it is absent.
    SetName(element->GetAttribute("name"));
    // Must precede ParsePosition and ParsePivot, which align and place named pivots by this size.
    ParseSize(element);
    if ((value = element->GetAttribute("rotation")) != nullptr) {
        m_vRotation.z = DegreesToRadians(layout::ReadDecimal(value));
    }
    ParsePosition(element);
    if ((value = element->GetAttribute("color")) != nullptr) {
        m_color = ParseColor(value);
        ColorChanged();
    }
    if ((value = element->GetAttribute("bg_color")) != nullptr) {
        m_bgColor = ParseColor(value);
        // The background's alpha is always 1 after reading, whatever the text gave.
        m_bgColor.a = 1;
    }
    ParsePivot(element->GetAttribute("pivot"));
    // "scale" sets both axes, and "scale_x" and "scale_y" then override each one. Example:
    // scale="2" scale_y="3" gives (2, 3).
    if ((value = element->GetAttribute("scale")) != nullptr) {
        m_vScale.x = m_vScale.y = layout::ReadDecimal(value);
    }
    if ((value = element->GetAttribute("scale_x")) != nullptr) {
        m_vScale.x = layout::ReadDecimal(value);
    }
    if ((value = element->GetAttribute("scale_y")) != nullptr) {
        m_vScale.y = layout::ReadDecimal(value);
    }
    static tFlag const kInheritFlags[] = {
        {"inherit_color", &View::m_bInheritColor},
        {"inherit_scale", &View::m_bInheritScale},
        {"inherit_alpha", &View::m_bInheritAlpha},
    };
    for (tFlag const& flag : kInheritFlags) {
        if ((value = element->GetAttribute(flag.m_sName)) != nullptr) {
            this->*flag.m_pField = str::toBool(value);
        }
    }
    // One listing serves both attributes; an overlay is drawn in the overlays' turn.
    bool const onTop = Flag(element, "on_top");
    bool const overlay = Flag(element, "overlay");
    // Either attribute puts the view on top, and SetOnTop is called only when it is not already.
    if ((onTop || overlay) && !m_bOnTop) {
        SetOnTop();
    }
    if (overlay) {
        m_bOverlay = true;
    }
    if ((value = element->GetAttribute("tag")) != nullptr) {
        SetTag(str::toInt(value));
    }
    // Animations are read before events, and children last.
    ParseAnimsFromXml(element);
    ParseEventsFromXml(element);
    ParseChildren(element);
    TriggerEvent(s_strEvtOnCreate, false, 1);
}

// "size" takes the whole parent size for "fullscreen" or "full"; "width" and "height" are read
// afterwards and override it. Example: size="100,50" width="full" gives the parent's width by 50.
void View::ParseSize(xml::Element const* const element) {
    math::Vec2D const full = ParentSize();
    char const* value = element->GetAttribute("size");
    if (value != nullptr) {
        math::Vec2D const size =
            Is(value, "fullscreen") || Is(value, "full") ? full : ParseVec2D(value, 0, 0);
        m_fWidth = size.x;
        m_fHeight = size.y;
        SizeChanged();
    }
    // Only the exact word "full" takes the parent's width or height here.
    if ((value = element->GetAttribute("width")) != nullptr) {
        m_fWidth = str::cmp(value, "full") == 0 ? full.x : layout::ReadDecimal(value);
        SizeChanged();
    }
    if ((value = element->GetAttribute("height")) != nullptr) {
        m_fHeight = str::cmp(value, "full") == 0 ? full.y : layout::ReadDecimal(value);
        SizeChanged();
    }
}

void View::ParsePosition(xml::Element const* const element) {
    char const* value = element->GetAttribute("align_x");
    // After an alignment, "x", "y" and "pos" are offsets from the aligned place.
    bool const offsetX = value != nullptr;
    if (Is(value, "center")) {
        SetHorizontalAlignment(kAlignCenter);
    } else if (Is(value, "left")) {
        SetHorizontalAlignment(kAlignLeft);
    } else if (Is(value, "right")) {
        SetHorizontalAlignment(kAlignRight);
    }
    value = element->GetAttribute("align_y");
    bool const offsetY = value != nullptr;
    if (Is(value, "center")) {
        SetVerticalAlignment(kAlignCenter);
    } else if (Is(value, "top")) {
        SetVerticalAlignment(kAlignTop);
    } else if (Is(value, "bottom")) {
        SetVerticalAlignment(kAlignBottom);
    }
    // "-width" and "-height" give the negated size; "width", "height" and any other text that
    // is not a number give 0.
    char const* const name = layout::NameOf(this);
    // Reads a decimal and clamps it, naming the view and attribute in the report.
    auto const read = [name](char const* const attribute, char const* const text) {
        return layout::LimitPosition(layout::ReadDecimal(text), name, attribute, text);
    };
    if ((value = element->GetAttribute("x")) != nullptr) {
        math::Fixed const x = Is(value, "-width") ? -m_fWidth : read("x", value);
        // Example: parent 800, width 100, align_x="right", x="-20": the alignment gives 700, then
        // 680.
        m_vPos.x = offsetX ? m_vPos.x + x : x;
    }
    if ((value = element->GetAttribute("y")) != nullptr) {
        math::Fixed const y = Is(value, "-height") ? -m_fHeight : read("y", value);
        m_vPos.y = offsetY ? m_vPos.y + y : y;
    }
    if ((value = element->GetAttribute("z")) != nullptr) {
        m_vPos.z = read("z", value);
    }
    // Read after "x" and "y", so with no alignment its x and y replace theirs.
    if ((value = element->GetAttribute("pos")) != nullptr) {
        math::Vec3D pos = ParseVec3D(value);
        pos.x = layout::LimitPosition(pos.x, name, "pos", value);
        pos.y = layout::LimitPosition(pos.y, name, "pos", value);
        m_vPos.x = offsetX ? m_vPos.x + pos.x : pos.x;
        m_vPos.y = offsetY ? m_vPos.y + pos.y : pos.y;
        PositionChanged();
    }
}

// A comma means a numeric pair; otherwise a name from kPivotNames. An absent attribute, or a word
// not in the table, leaves the pivot as it was.
void View::ParsePivot(char const* const text) {
    if (text == nullptr) {
        return;
    }
    if (str::sub(text, ",") != nullptr) {
        m_vPivot = ParseVec2D(text, 0, 0);
        return;
    }
    for (tPivotName const& name : kPivotNames) {
        if (Is(text, name.m_sName)) {
            // Example: "bottom_center" on 200 x 100 gives (100, 100).
            m_vPivot = {m_fWidth * name.m_iHalvesX / 2, m_fHeight * name.m_iHalvesY / 2};
            return;
        }
    }
}

// Children come grouped by type in registry order, unless "keep_order" asks for document order
// (tags then match exactly). Either way the depth rule places them.
void View::ParseChildren(xml::Element* const element) {
    // With no registry no children are read.
    if (m_plRegisteredCreators == nullptr) {
        return;
    }
    // Example: children image, view, image with "view" registered before "image" are added as
    // view, image, image.
    if (!Flag(element, "keep_order")) {
        for (Wug::ListIterator it = m_plRegisteredCreators->First(); !it.IsEnd(); ++it) {
            tCreator const* const creator = static_cast<tCreator const*>(*it);
            for (xml::Element* child = element->IterateChildren(nullptr, creator->m_sTag);
                 child != nullptr; child = element->IterateChildren(child, creator->m_sTag)) {
                AddSubview(creator->m_pCreate(child, this));
            }
        }
        return;
    }
    for (xml::Element* child = element->IterateChildren(nullptr); child != nullptr;
         child = element->IterateChildren(child)) {
        for (Wug::ListIterator it = m_plRegisteredCreators->First(); !it.IsEnd(); ++it) {
            tCreator const* const creator = static_cast<tCreator const*>(*it);
            // The first creator with exactly this tag builds the child; a child whose tag matches
            // none is skipped.
            if (str::cmp(child->m_pName, creator->m_sTag) == 0) {
                AddSubview(creator->m_pCreate(child, this));
                break;
            }
        }
    }
}

}  // namespace gui
