// Writing a view back: the layout XML that the layout reader turns into the same tree, and the
// view's settings as the properties of a property stream.
#include "gui/View.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "ent/PropertyStream.h"
#include "gui/LayoutAttributes.h"
#include "LayoutText.h"

#include <cstddef>

namespace gui {

using layout::DataOf;
using layout::NameOf;

namespace {

// Pairs a layout attribute name with a pointer to one bool member of View, so a table of these
// lets one loop write every flag of a view.
struct tFlag {
    char const* m_sName;
    bool View::*m_pField;
};

// Written after the name and the tag.
constexpr tFlag kLeadingFlags[] = {
    {"is_root", &View::m_bIsRoot},    {"visible", &View::m_bVisible},
    {"disabled", &View::m_bDisabled}, {"spring_x", &View::m_bSpringX},
    {"spring_y", &View::m_bSpringY},  {"scroll_x", &View::m_bScrollX},
    {"scroll_y", &View::m_bScrollY},
};

// Written after "scroll_height"; the reader looks each attribute up by name, so its differently
// ordered list of the same three flags reads these back all the same.
constexpr tFlag kInheritFlags[] = {
    {"inherit_color", &View::m_bInheritColor},
    {"inherit_alpha", &View::m_bInheritAlpha},
    {"inherit_scale", &View::m_bInheritScale},
};

// N is deduced from the array, so the loop covers every entry of whichever table is passed;
// view->*m_pField reads that member of the given view.
template <std::size_t N>
void AddFlags(View const* const view, xml::Writer::Element* const element,
              tFlag const (&flags)[N]) {
    for (tFlag const& flag : flags) {
        AddFlag(element, flag.m_sName, view->*flag.m_pField);
    }
}

// The setter calls after each Serialize call in View::Serialize run only in this mode; in any
// other mode the stream sees local copies and nothing is pushed back through SetName, SetTag or
// SetSize.
bool IsApplying(ent::PropertyStream const* const stream) {
    return stream->m_iMode == ent::PropertyStream::kApply;
}

// The reader rebuilds children from their tags compared exactly.
bool IsRegisteredTag(char const* const tag) {
    // With no registry nothing counts as registered, so CheckWritable refuses every element.
    if (View::m_plRegisteredCreators == nullptr) {
        return false;
    }
    for (Wug::ListIterator it = View::m_plRegisteredCreators->First(); !it.IsEnd(); ++it) {
        // Exact comparison, the same test ParseChildren uses in keep_order mode, which
        // SaveAttributes turns on whenever there are children.
        if (str::cmp(DataOf<View::tCreator>(it)->m_sTag, tag) == 0) {
            return true;
        }
    }
    return false;
}

// The reader's depth rule only ever builds a child list of ascending depth.
bool ChildrenInDepthOrder(Wug::LinkedList const& children) {
    // The first child's depth is never compared, so it may be negative; equal depths pass.
    // Example: depths 1, 1, 3 give true; 2 then 1 gives false at the second child.
    int depth = 0;
    bool first = true;
    for (Wug::ListIterator it = children.First(); !it.IsEnd(); ++it) {
        View const* const child = DataOf<View>(it);
        if (!first && child->m_iDepth < depth) {
            return false;
        }
        depth = child->m_iDepth;
        first = false;
    }
    return true;
}

// Whether the words the animation's "chain" attribute gets find, from view upward, exactly the
// animations of its chain, as the reader looks them up.
bool ChainResolves(View const* const view, Animation const* const animation) {
    // The chain's words as text, bounded by kChainSize.
    char text[Animation::kChainSize];
    animation->GetChainText(text, sizeof(text));
    Wug::ListIterator link = animation->m_lChain.First();
    bool same = true;
    // A word FindAnim cannot resolve is skipped, as the reader would find nothing for it. Each
    // word it does resolve must be the next chain entry. Example: chain [A, B] and words "A X B"
    // with X unknown: A matches, X is skipped, B matches, link ends, so true.
    layout::ForEachChainWord(text, [view, &link, &same](char const* const word) {
        Wug::sptr<Animation> const found = view->FindAnim(word);
        if (found == nullptr) {
            return;
        }
        if (link.IsEnd() || *DataOf<Wug::sptr<Animation>>(link) != found) {
            same = false;
            return;
        }
        ++link;
    });
    // Fails on any mismatch, or when chain entries are left over that no word reached, e.g. chain
    // [A, B] with the words "A" alone.
    return same && link.IsEnd();
}

// One axis of the position: the alignment, when the reader takes it on this axis, and the
// offset from the place it gives (aligned); without one, the position itself.
math::Fixed SaveAxis(xml::Writer::Element* const element, char const* const name,
                     View::eAlignment const alignment, View::eAlignment const (&accepted)[3],
                     math::Fixed const pos, math::Fixed const aligned) {
    // accepted lists the three alignments ParsePosition applies on this axis. Example on x: right
    // alignment, parent width 800, view width 100, pos 300 gives aligned 700 and a written offset
    // of -400; the reader moves to 700 and adds -400, back to 300.
    for (View::eAlignment const known : accepted) {
        if (alignment == known) {
            AddAttribute(element, name, g_strViewAlignmentLiterals[alignment]);
            return pos - aligned;
        }
    }
    // An alignment the reader never applies on this axis, such as top on x, is refused, and the
    // position is written as an absolute value.
    if (alignment != View::kAlignNone) {
        RefuseAttribute(element, name, "the reader does not align this axis so");
    }
    return pos;
}

}  // namespace

// Attributes are gathered first, then CheckWritable adds its refusals to the same element; the
// element is written self-closing when there is nothing to nest.
void View::Save(xml::Writer* const writer) {
    xml::Writer::Element element;
    element.m_pName = GetTypeName();
    SaveAttributes(&element);
    CheckWritable(&element);
    bool const open =
        !m_lLoadedAnims.IsEmpty() || !m_lRawEvents.IsEmpty() || !m_lChildren.IsEmpty();
    writer->WriteElement(&element, !open);
    writer->WriteLineBreak();
    // The attribute values must stay alive until WriteElement has written them, so they are freed
    // only after it.
    FreeAttributeValues(&element);
    if (!open) {
        return;
    }
    // Nested content follows in a fixed order: animations, then events, then children, the
    // children going from the list's last entry to its first.
    SaveAnims(writer);
    SaveEvents(writer);
    for (Wug::ListIterator it = m_lChildren.Last(); !it.IsEnd(); --it) {
        DataOf<View>(it)->Save(writer);
    }
    // The closing tag uses the same type name as the opening one.
    writer->WriteClosingTag(GetTypeName());
    writer->WriteLineBreak();
}

void View::SaveAnims(xml::Writer* const writer) {
    for (Wug::ListIterator it = m_lLoadedAnims.First(); !it.IsEnd(); ++it) {
        DataOf<tLoadedAnim>(it)->m_pAnim->Save(writer);
    }
}

void View::SaveEvents(xml::Writer* const writer) {
    for (Wug::ListIterator it = m_lRawEvents.First(); !it.IsEnd(); ++it) {
        DataOf<RawEvent>(it)->Save(writer);
    }
}

// The trailing nullptr pair ends the attribute list of WriteElement.
void View::RawEvent::Save(xml::Writer* const writer) const {
    writer->WriteElement("event", true, "type", m_sType, "do", m_sDo, nullptr, nullptr);
    writer->WriteLineBreak();
}

// The stream names the action "action" while the layout attribute is "do"; each text is bounded by
// its own field size.
void View::RawEvent::Serialize(ent::PropertyStream* const stream) {
    ent::Property::Params type;
    type.m_uiMaxLength = kTypeSize;
    stream->Serialize(ent::kPropertyString, "type", m_sType, &type);
    ent::Property::Params action;
    action.m_uiMaxLength = kDoSize;
    stream->Serialize(ent::kPropertyString, "action", m_sDo, &action);
}

// The name is left out when null; every other attribute is always written, so defaults read back
// as they are.
void View::SaveAttributes(xml::Writer::Element* const element) {
    if (m_sName != nullptr) {
        AddAttribute(element, "name", m_sName);
    }
    AddInteger(element, "tag", m_iTag);
    AddFlags(this, element, kLeadingFlags);
    AddInteger(element, "depth", m_iDepth);
    math::Fixed const size[] = {m_fWidth, m_fHeight};
    AddDecimals(element, "size", size, 2);
    // Only the z rotation is written, as degrees; ParseXml converts it back with DegreesToRadians.
    AddDegrees(element, "rotation", m_vRotation.z);
    SavePosition(element);
    AddColor(element, "color", m_color, 4);
    SaveBackground(element);
    math::Fixed const pivot[] = {m_vPivot.x, m_vPivot.y};
    AddDecimals(element, "pivot", pivot, 2);
    AddDecimal(element, "scale_x", m_vScale.x);
    AddDecimal(element, "scale_y", m_vScale.y);
    AddDecimal(element, "scroll_height", m_fScrollHeight);
    AddFlags(this, element, kInheritFlags);
    // An overlay is read as on top as well.
    if (m_bOverlay && !m_bOnTop) {
        RefuseAttribute(element, "overlay", "an overlay that is not on top reads back on top");
    }
    AddFlag(element, "on_top", m_bOnTop);
    AddFlag(element, "overlay", m_bOverlay && m_bOnTop);
    // Children in the order written, whatever their types.
    if (!m_lChildren.IsEmpty()) {
        AddFlag(element, "keep_order", true);
    }
}

void View::SavePosition(xml::Writer::Element* const element) const {
    // Exactly the alignments ParsePosition accepts on each axis, with center shared.
    static eAlignment const kHorizontal[] = {kAlignLeft, kAlignRight, kAlignCenter};
    static eAlignment const kVertical[] = {kAlignTop, kAlignBottom, kAlignCenter};
    math::Fixed const pos[] = {
        SaveAxis(element, "align_x", m_eAlignX, kHorizontal, m_vPos.x,
                 AlignedX(m_eAlignX, m_vPos.x)),
        SaveAxis(element, "align_y", m_eAlignY, kVertical, m_vPos.y, AlignedY(m_eAlignY, m_vPos.y)),
    };
    AddDecimals(element, "pos", pos, 2);
    // z takes no alignment and is written as an absolute value.
    AddDecimal(element, "z", m_vPos.z);
}

// The reader makes every background it reads opaque; without one the colour stays white.
void View::SaveBackground(xml::Writer::Element* const element) const {
    // The reader sets alpha to 1 on any "bg_color" it reads, so a fully transparent background can
    // only be kept by leaving the attribute out, which is exact only for white.
    if (m_bgColor.a == 0) {
        if (m_bgColor.r != 1 || m_bgColor.g != 1 || m_bgColor.b != 1) {
            RefuseAttribute(element, "bg_color", "a transparent background reads back white");
        }
        return;
    }
    // Three channels only, since alpha is forced to 1 on reading; any alpha between 0 and 1 is
    // refused.
    AddColor(element, "bg_color", m_bgColor, 3);
    if (m_bgColor.a != 1) {
        RefuseAttribute(element, "bg_color", "a background reads back opaque");
    }
}

// Gathers every reason the element would not read back as this view: an unregistered tag, children
// out of depth order, and animations that are misnamed or have unresolvable chains, the last two
// reported with DebugPrintf and m_bRefused.
void View::CheckWritable(xml::Writer::Element* const element) const {
    if (!IsRegisteredTag(GetTypeName())) {
        RefuseAttribute(element, "type", "no view type is registered under its tag");
    }
    if (!ChildrenInDepthOrder(m_lChildren)) {
        RefuseAttribute(element, "children", "their order is not one of ascending depth");
    }
    for (Wug::ListIterator it = m_lLoadedAnims.First(); !it.IsEnd(); ++it) {
        tLoadedAnim const* const record = DataOf<tLoadedAnim>(it);
        char const* const name = record->m_pAnim->GetName();
        // A nameless animation, or one whose own name differs from the name it was declared under,
        // is refused.
        if (name == nullptr || str::cmp(record->m_sName, name) != 0) {
            DebugPrintf("gui: animation \"%s\" of \"%s\" is declared under another name\n",
                        record->m_sName != nullptr ? record->m_sName : "", NameOf(this));
            element->m_bRefused = true;
        }
        if (!ChainResolves(this, record->m_pAnim.Get())) {
            DebugPrintf("gui: the chain of animation \"%s\" of \"%s\" would not read back\n",
                        name != nullptr ? name : "", NameOf(this));
            element->m_bRefused = true;
        }
    }
}

// Each setting is copied into a local, handed to the stream, and in apply mode written back
// through its setter only when it changed. Bool, colour, pivot and scroll fields are handed over
// directly.
void View::Serialize(ent::PropertyStream* const stream) {
    bool const apply = IsApplying(stream);
    char name[ent::Property::kTextSize];
    str::cpy(name, sizeof(name), NameOf(this));
    ent::Property::Params text;
    // The stream may fill at most the buffer's size.
    text.m_uiMaxLength = sizeof(name);
    stream->Serialize(ent::kPropertyString, "name", name, &text);
    if (apply && str::cmp(name, NameOf(this)) != 0) {
        SetName(name);
    }
    int tag = m_iTag;
    // Both properties go through the same local, so the value compared below is whatever remains
    // after the "tag" call.
    stream->Serialize(ent::kPropertyInt, "Id", &tag, nullptr);
    stream->Serialize(ent::kPropertyInt, "tag", &tag, nullptr);
    if (apply && tag != m_iTag) {
        SetTag(tag);
    }
    stream->Serialize(ent::kPropertyBool, "visible", &m_bVisible, nullptr);
    stream->Serialize(ent::kPropertyBool, "disabled", &m_bDisabled, nullptr);
    stream->Serialize(ent::kPropertyBool, "is_root", &m_bIsRoot, nullptr);
    math::Vec2D size(m_fWidth, m_fHeight);
    stream->Serialize(ent::kPropertyVec2D, "size", &size, nullptr);
    if (apply && (size.x != m_fWidth || size.y != m_fHeight)) {
        SetSize(size);
    }
    math::Vec3D pos = m_vPos;
    stream->Serialize(ent::kPropertyVec3D, "pos", &pos, nullptr);
    // The position is stored as given and followed by PositionChanged; no alignment is applied to
    // it again.
    if (apply && pos != m_vPos) {
        m_vPos = pos;
        PositionChanged();
    }
    bool exact = true;
    // Comparing against this converted value rather than converting back means an untouched
    // rotation keeps its exact radians.
    math::Fixed const before = layout::RadiansToDegrees(m_vRotation.z, exact);
    math::Fixed degrees = before;
    stream->Serialize(ent::kPropertyFloat, "rotation", &degrees, nullptr);
    if (apply && degrees != before) {
        m_vRotation.z = layout::DegreesToRadians(degrees);
    }
    ent::Property::Params alignment;
    alignment.m_pLiterals = g_strViewAlignmentLiterals;
    int alignX = m_eAlignX;
    int alignY = m_eAlignY;
    stream->Serialize(ent::kPropertyEnum, "align_x", &alignX, &alignment);
    stream->Serialize(ent::kPropertyEnum, "align_y", &alignY, &alignment);
    // A copy taken before the stream writes m_color directly, so ColorChanged fires only on a real
    // change.
    gfx::Color4 const color = m_color;
    stream->Serialize(ent::kPropertyColorRGBA, "color", &m_color, nullptr);
    stream->Serialize(ent::kPropertyColorRGBA, "bg_color", &m_bgColor, nullptr);
    stream->Serialize(ent::kPropertyVec2D, "pivot", &m_vPivot, nullptr);
    stream->Serialize(ent::kPropertyBool, "spring_x", &m_bSpringX, nullptr);
    stream->Serialize(ent::kPropertyBool, "spring_y", &m_bSpringY, nullptr);
    stream->Serialize(ent::kPropertyBool, "scroll_x", &m_bScrollX, nullptr);
    stream->Serialize(ent::kPropertyBool, "scroll_y", &m_bScrollY, nullptr);
    stream->Serialize(ent::kPropertyFloat, "scroll_height", &m_fScrollHeight, nullptr);
    // In any other mode the alignment locals are dropped unapplied.
    if (!apply) {
        return;
    }
    // An alignment is applied once, when set; "pos" already holds where it put the view.
    m_eAlignX = static_cast<eAlignment>(alignX);
    m_eAlignY = static_cast<eAlignment>(alignY);
    if (m_color != color) {
        ColorChanged();
    }
}

}  // namespace gui
