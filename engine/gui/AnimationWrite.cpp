// Writing animations back: the "anim" element that the layout reader turns into the same
// animation, and the animation's settings as the properties of a property stream.
#include "gui/Animation.h"

#include "base/Str.h"
#include "ent/PropertyStream.h"
#include "gui/LayoutAttributes.h"
#include "LayoutText.h"

namespace gui {

namespace {

// What a repeat count can be: the reader takes the integer part of a 16.16 decimal.
constexpr int kMaxRepeatCount = 32767;
// Counts outside this range are still written, but SaveAttributes then refuses the element; for
// example, 40000 is written as "40000" and the writer reports failure.
constexpr int kMinRepeatCount = -32768;

// The helpers below change the animation only when this holds; in any other mode the values that
// the stream leaves in their local copies go unused.
bool IsApplying(ent::PropertyStream const* const stream) {
    return stream->m_iMode == ent::PropertyStream::kApply;
}

// A text property over a copy of a heap text (null read as empty); true when applying gave
// another text, which the caller then takes.
bool SerializeText(ent::PropertyStream* const stream, char const* const name,
                   char const* const current, char (&text)[ent::Property::kTextSize]) {
    // The stream works on this fixed buffer rather than on the heap text, so a new text reaches
    // the animation only through the caller's setter.
    str::cpy(text, sizeof(text), current != nullptr ? current : "");
    ent::Property::Params params;
    // The stream is told the buffer's capacity, the whole kTextSize array.
    params.m_uiMaxLength = sizeof(text);
    stream->Serialize(ent::kPropertyString, name, text, &params);
    // Null and empty compare equal here, so applying an empty text to a null name or end event
    // reports no change and calls no setter.
    return IsApplying(stream) && str::cmp(text, current != nullptr ? current : "") != 0;
}

// An angle kept in radians as a float property in degrees.
void SerializeDegrees(ent::PropertyStream* const stream, char const* const name,
                      math::Fixed& radians) {
    bool exact = true;
    math::Fixed const before = layout::RadiansToDegrees(radians, exact);
    math::Fixed degrees = before;
    // The stream sees and edits degrees, while the member stays in radians.
    stream->Serialize(ent::kPropertyFloat, name, &degrees, nullptr);
    // Radians are set back only when the degrees changed, so an untouched angle is not put through
    // a radians-to-degrees-to-radians round trip that may not return the same value.
    if (IsApplying(stream) && degrees != before) {
        radians = layout::DegreesToRadians(degrees);
    }
}

void SerializeNames(Animation* const animation, ent::PropertyStream* const stream) {
    char text[ent::Property::kTextSize];
    // One buffer serves both texts, since each SerializeText call copies its own current text into
    // it first.
    if (SerializeText(stream, "name", animation->GetName(), text)) {
        animation->SetName(text);
    }
    if (SerializeText(stream, "end_event", animation->GetEndEvent(), text)) {
        // An emptied end event is stored as null, which SaveAttributes then leaves out of the
        // element; an emptied name is set as an empty text.
        animation->SetEndEvent(text[0] != '\0' ? text : nullptr);
    }
}

// The kind's start and end values, both of one property type.
void SerializeExtents(ent::PropertyStream* const stream, ent::E_PropertyType const type,
                      void* const start, void* const end) {
    // Every kind offers "start" before "end" with the same property type, so the stream needs no
    // per-kind order.
    stream->Serialize(type, "start", start, nullptr);
    stream->Serialize(type, "end", end, nullptr);
}

void SerializeChain(Animation* const animation, ent::PropertyStream* const stream) {
    ent::Property::Params params;
    params.m_uiMaxLength = Animation::kChainSize;
    // The chain buffer of kChainSize is handed over in place, so an applied chain text lands in
    // the animation directly, with no setter and no check of the linked animations.
    stream->Serialize(ent::kPropertyString, "chain", animation->m_sChain, &params);
}

// A start value is written only when the animation does not take it from the view.
template <typename Add, typename Value>
void SaveExtents(Animation const* const animation, xml::Writer::Element* const element,
                 Add const& add, Value const& start, Value const& end) {
    // With m_bFromCurrent set, the start comes from the view when the animation runs, so a stored
    // start would be misleading.
    if (!animation->m_bFromCurrent) {
        add(element, "start", start);
    }
    add(element, "end", end);
}

void AddVector(xml::Writer::Element* const element, char const* const name,
               math::Vec2D const& vector) {
    // Written x then y with the default separator; (12, -3.5) becomes "12, -3.5".
    math::Fixed const values[] = {vector.x, vector.y};
    AddDecimals(element, name, values, 2);
}

void AddRgb(xml::Writer::Element* const element, char const* const name, gfx::Color3 const& color) {
    // The alpha of 1 only completes the Color4; with a count of 3, only red, green and blue are
    // written.
    AddColor(element, name, {color.r, color.g, color.b, 1}, 3);
}

}  // namespace

void Animation::GetChainText(char* const buffer, unsigned const size) const {
    // A typed chain text wins over the linked list; with both empty, the buffer comes back empty.
    if (m_sChain[0] != '\0' || m_lChain.IsEmpty()) {
        str::cpy(buffer, size, m_sChain);
        return;
    }
    // Otherwise the text is rebuilt from the linked animations' names, so animations named a, b
    // and c give "a,b,c".
    str::cpy(buffer, size, "");
    for (Wug::ListIterator it = m_lChain.First(); !it.IsEnd(); ++it) {
        char const* const name = (*layout::DataOf<Wug::sptr<Animation>>(it))->GetName();
        // The comma goes in only once the buffer holds something, so the names "" and "b" give "b"
        // and never a leading comma; a null name counts as empty.
        if (buffer[0] != '\0') {
            str::cat(buffer, size, ",");
        }
        str::cat(buffer, size, name != nullptr ? name : "");
    }
}

void Animation::Save(xml::Writer* const writer) {
    xml::Writer::Element element;
    element.m_pName = "anim";
    SaveAttributes(&element);
    writer->WriteElement(&element, true);
    writer->WriteLineBreak();
    // Freed only after the element is written, since the writer reads the values in place.
    FreeAttributeValues(&element);
}

void Animation::SaveAttributes(xml::Writer::Element* const element) {
    if (m_sName != nullptr) {
        AddAttribute(element, "name", m_sName);
    } else {
        // Refused rather than silently omitted, so the writer reports failure.
        RefuseAttribute(element, "name", "the reader skips an animation without one");
    }
    AddAttribute(element, "type", GetTypeName());
    // Any type other than loop or toggle is written with the play-once literal.
    AddAttribute(element, "mode",
                 g_strAnimModeLiterals[m_eType == kLoop     ? kLoop
                                       : m_eType == kToggle ? kToggle
                                                            : kPlayOnce]);
    bool exact = true;
    // SpeedToDuration clears exact when no duration gives this speed; the approximate duration is
    // still written, and the element is refused.
    AddDecimal(element, "duration", layout::SpeedToDuration(m_fSpeed, exact));
    if (!exact) {
        RefuseAttribute(element, "duration", "no duration gives the animation's speed");
    }
    AddDecimal(element, "accel", m_fAcceleration);
    AddInteger(element, "repeat", m_iRepeatCount);
    if (m_iRepeatCount > kMaxRepeatCount || m_iRepeatCount < kMinRepeatCount) {
        RefuseAttribute(element, "repeat", "the reader keeps counts from -32768 to 32767");
    }
    AddFlag(element, "relative", m_bRelative);
    // A null end event means none, and no attribute is written for it.
    if (m_sEndEvent != nullptr) {
        AddAttribute(element, "end_event", m_sEndEvent);
    }
    char chain[kChainSize];
    GetChainText(chain, sizeof(chain));
    // An empty chain, typed or rebuilt, writes no attribute.
    if (chain[0] != '\0') {
        AddAttribute(element, "chain", chain);
    }
}

void Animation::Serialize(ent::PropertyStream* const stream) {
    SerializeNames(this, stream);
    // The enum property works on an int, so the type is copied out here and applied through
    // SetType below.
    int mode = m_eType;
    ent::Property::Params literals;
    literals.m_pLiterals = g_strAnimModeLiterals;
    stream->Serialize(ent::kPropertyEnum, "mode", &mode, &literals);
    bool exact = true;
    // Kept to tell an edited duration from the unchanged one, since the speed-to-duration
    // conversion may be inexact.
    math::Fixed const before = layout::SpeedToDuration(m_fSpeed, exact);
    math::Fixed duration = before;
    stream->Serialize(ent::kPropertyFloat, "duration", &duration, nullptr);
    // Bound to the member itself, so applying changes it at once, with no setter.
    stream->Serialize(ent::kPropertyBool, "relative", &m_bRelative, nullptr);
    int repeat = m_iRepeatCount;
    stream->Serialize(ent::kPropertyInt, "repeat", &repeat, nullptr);
    math::Fixed acceleration = m_fAcceleration;
    stream->Serialize(ent::kPropertyFloat, "accel", &acceleration, nullptr);
    SerializeChain(this, stream);
    // Outside apply mode, the local copies are simply dropped.
    if (!IsApplying(stream)) {
        return;
    }
    SetType(static_cast<EAnimType>(mode));
    // Set only when edited, so an inexact conversion never overwrites an untouched speed.
    if (duration != before) {
        SetDuration(duration);
    }
    // Repeat and acceleration always go through their setters when applying, even when unchanged.
    SetRepeatCount(repeat);
    SetAcceleration(acceleration);
}

void FadeAnim::Serialize(ent::PropertyStream* const stream) {
    Animation::Serialize(stream);
    // The base properties come first, then the kind's start and end as floats.
    SerializeExtents(stream, ent::kPropertyFloat, &m_fStart, &m_fEnd);
}

void FadeAnim::SaveAttributes(xml::Writer::Element* const element) {
    Animation::SaveAttributes(element);
    SaveExtents(this, element, AddDecimal, m_fStart, m_fEnd);
}

void SlideAnim::Serialize(ent::PropertyStream* const stream) {
    Animation::Serialize(stream);
    // Start and end are offered as 2D vectors.
    SerializeExtents(stream, ent::kPropertyVec2D, &m_vStart, &m_vEnd);
}

void SlideAnim::SaveAttributes(xml::Writer::Element* const element) {
    Animation::SaveAttributes(element);
    SaveExtents(this, element, AddVector, m_vStart, m_vEnd);
}

void ScaleAnim::Serialize(ent::PropertyStream* const stream) {
    Animation::Serialize(stream);
    SerializeExtents(stream, ent::kPropertyVec2D, &m_vStart, &m_vEnd);
}

// Both as pairs: an "end" with a comma makes the reader take "start" as a pair too.
void ScaleAnim::SaveAttributes(xml::Writer::Element* const element) {
    Animation::SaveAttributes(element);
    SaveExtents(this, element, AddVector, m_vStart, m_vEnd);
}

void RotateAnim::Serialize(ent::PropertyStream* const stream) {
    Animation::Serialize(stream);
    // Each angle is offered in degrees and set back only if edited.
    SerializeDegrees(stream, "start", m_fStart);
    SerializeDegrees(stream, "end", m_fEnd);
}

void RotateAnim::SaveAttributes(xml::Writer::Element* const element) {
    Animation::SaveAttributes(element);
    SaveExtents(this, element, AddDegrees, m_fStart, m_fEnd);
}

// A property stream carries no colours of a blend; the layout does.
void ColorBlendAnim::SaveAttributes(xml::Writer::Element* const element) {
    Animation::SaveAttributes(element);
    // A colour blend writes its start and end as RGB triples, without alpha.
    SaveExtents(this, element, AddRgb, m_start, m_end);
}

void SpriteAnim::Serialize(ent::PropertyStream* const stream) {
    // Unlike the other kinds, this one does not call Animation::Serialize: only the names, the
    // sprite's animation name and the chain are offered.
    SerializeNames(this, stream);
    ent::Property::Params params;
    params.m_uiMaxLength = kAnimNameSize;
    // The name buffer of kAnimNameSize is edited in place.
    stream->Serialize(ent::kPropertyString, "anim_name", m_sAnimName, &params);
    SerializeChain(this, stream);
}

void SpriteAnim::SaveAttributes(xml::Writer::Element* const element) {
    Animation::SaveAttributes(element);
    // Always written after the base attributes, even when empty.
    AddAttribute(element, "anim_name", m_sAnimName);
}

}  // namespace gui
