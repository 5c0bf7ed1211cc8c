// The property kinds: text forms and the copies to and from an object's fields.
#include "ent/Property.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "ent/PropertyStream.h"
#include "ent/PropertyText.h"
#include "gfx/Sprite.h"

#include <cstring>

namespace ent {

// The index of each name must equal its E_PropertyType code; CreateFromTypeName and GetTypeName
// both depend on that order. The trailing null ends the table.
char const* const g_propertyTypeNames[kPropertyTypeCount + 1] = {
    "int",  "float", "string",     "bool",        "vec2d", "vec3d",  "file", "dir",
    "link", "enum",  "color_rgba", "sprite_anim", "array", "struct", nullptr};

namespace {

// Components joined by ", ", each as FormatFixed writes it.
void FormatComponents(char* const buffer, unsigned const size, math::Fixed const* const values,
                      int const count) {
    // A zero size writes nothing, not even a terminator.
    if (size == 0) {
        return;
    }
    buffer[0] = '\0';
    unsigned used = 0;
    // used + 1 < size stops the loop once only the terminator's byte is left.
    for (int i = 0; i < count && used + 1 < size; ++i) {
        if (i > 0) {
            str::cat(buffer, size, ", ");
            // Measured again because the joined text may have been cut short at the end of the
            // buffer.
            used = static_cast<unsigned>(str::len(buffer));
        }
        used += static_cast<unsigned>(FormatFixed(buffer + used, size - used, values[i]));
    }
}

}  // namespace

Property* Property::CreateFromTypeName(char const* const name) {
    if (name == nullptr) {
        return nullptr;
    }
    // A case-sensitive linear search; any unknown name ends at kPropertyTypeCount and falls
    // through to the default case.
    int type = 0;
    while (type < kPropertyTypeCount && str::cmp(name, g_propertyTypeNames[type]) != 0) {
        ++type;
    }
    switch (type) {
        case kPropertyInt:
            return new IntProperty;
        case kPropertyFloat:
            return new FloatProperty;
        case kPropertyString:
            return new StringProperty;
        case kPropertyBool:
            return new BoolProperty;
        case kPropertyVec2D:
            return new Vec2DProperty;
        case kPropertyVec3D:
            return new Vec3DProperty;
        case kPropertyFile:
            return new FileProperty;
        case kPropertyDir:
            return new DirProperty;
        case kPropertyLink:
            return new LinkProperty;
        case kPropertyEnum:
            return new EnumProperty;
        case kPropertyColorRGBA:
            return new ColorRGBAProperty;
        case kPropertySpriteAnim:
            return new SpriteAnimProperty;
        case kPropertyArray:
            return new ArrayProperty;
        case kPropertyStruct:
            return new StructProperty;
        default:
            return nullptr;
    }
}

char const* Property::GetTypeName(int const type) {
    // Rejects negative codes and kPropertyTypeCount itself, which is the table's null slot.
    return type >= 0 && type < kPropertyTypeCount ? g_propertyTypeNames[type] : nullptr;
}

void IntProperty::GetString(char* const buffer, unsigned const size) {
    if (size != 0) {
        str::print(buffer, size, "%d", m_iValue);
    }
}

void IntProperty::SetString(char const* const text) {
    m_iValue = str::toInt(text);
}

void IntProperty::GetValue(void* const field) {
    // Copies exactly sizeof(int) bytes, so the field must be an int.
    std::memcpy(field, &m_iValue, sizeof(m_iValue));
}

void IntProperty::SetValue(void const* const field) {
    std::memcpy(&m_iValue, field, sizeof(m_iValue));
}

void FloatProperty::GetString(char* const buffer, unsigned const size) {
    FormatFixed(buffer, size, m_fValue);
}

void FloatProperty::SetString(char const* const text) {
    // Cleared first so that the result does not depend on the previous value wherever ParseFixed
    // leaves it unwritten.
    m_fValue = 0;
    ParseFixed(text, m_fValue);
}

void FloatProperty::GetValue(void* const field) {
    std::memcpy(field, &m_fValue, sizeof(m_fValue));
}

void FloatProperty::SetValue(void const* const field) {
    std::memcpy(&m_fValue, field, sizeof(m_fValue));
}

void BoolProperty::GetString(char* const buffer, unsigned const size) {
    if (size != 0) {
        str::print(buffer, size, "%d", m_bValue ? 1 : 0);
    }
}

void BoolProperty::SetString(char const* const text) {
    // Only the exact text "1" is true; "2", "true" and an empty text all read as false.
    m_bValue = str::cmp(text, "1") == 0;
}

// Writes a real bool, while SetValue reads a single raw byte.
void BoolProperty::GetValue(void* const field) {
    *static_cast<bool*>(field) = m_bValue;
}

void BoolProperty::SetValue(void const* const field) {
    // Any non-zero byte is true, so the text stays 0 or 1.
    unsigned char byte = 0;
    std::memcpy(&byte, field, 1);
    m_bValue = byte != 0;
}

void Vec2DProperty::GetString(char* const buffer, unsigned const size) {
    math::Fixed const values[] = {m_vValue.x, m_vValue.y};
    FormatComponents(buffer, size, values, 2);
}

void Vec2DProperty::SetString(char const* const text) {
    math::Fixed* const components[] = {&m_vValue.x, &m_vValue.y};
    // Fills x then y, in the order the components appear in the text.
    ParseFixedList(text, components, 2);
}

void Vec2DProperty::GetValue(void* const field) {
    std::memcpy(field, &m_vValue, sizeof(m_vValue));
}

void Vec2DProperty::SetValue(void const* const field) {
    std::memcpy(&m_vValue, field, sizeof(m_vValue));
}

void Vec3DProperty::GetString(char* const buffer, unsigned const size) {
    math::Fixed const values[] = {m_vValue.x, m_vValue.y, m_vValue.z};
    FormatComponents(buffer, size, values, 3);
}

void Vec3DProperty::SetString(char const* const text) {
    math::Fixed* const components[] = {&m_vValue.x, &m_vValue.y, &m_vValue.z};
    ParseFixedList(text, components, 3);
}

void Vec3DProperty::GetValue(void* const field) {
    std::memcpy(field, &m_vValue, sizeof(m_vValue));
}

void Vec3DProperty::SetValue(void const* const field) {
    std::memcpy(&m_vValue, field, sizeof(m_vValue));
}

void ColorRGBAProperty::GetString(char* const buffer, unsigned const size) {
    math::Fixed const values[] = {m_cValue.r, m_cValue.g, m_cValue.b, m_cValue.a};
    // The text lists the channels as r, g, b, a.
    FormatComponents(buffer, size, values, 4);
}

void ColorRGBAProperty::SetString(char const* const text) {
    math::Fixed* const components[] = {&m_cValue.r, &m_cValue.g, &m_cValue.b, &m_cValue.a};
    ParseFixedList(text, components, 4);
}

void ColorRGBAProperty::GetValue(void* const field) {
    std::memcpy(field, &m_cValue, sizeof(m_cValue));
}

void ColorRGBAProperty::SetValue(void const* const field) {
    std::memcpy(&m_cValue, field, sizeof(m_cValue));
}

void StringProperty::GetString(char* const buffer, unsigned const size) {
    if (size != 0) {
        str::cpy(buffer, size, m_aText);
    }
}

void StringProperty::SetString(char const* const text) {
    // A null text is stored as empty; anything longer is cut to 255 characters.
    str::cpy(m_aText, kTextSize, text != nullptr ? text : "");
}

void StringProperty::GetValue(void* const field) {
    // The write into the field is bounded by m_uiMaxLength, the buffer size from SetParams, which
    // is 256 by default. For example, a 32-byte field receives at most 31 characters and a
    // terminator.
    GetString(static_cast<char*>(field), m_uiMaxLength);
}

void StringProperty::SetValue(void const* const field) {
    SetString(static_cast<char const*>(field));
}

void StringProperty::SetParams(Params const* const params) {
    m_uiMaxLength = params->m_uiMaxLength;
}

void FileProperty::SetParams(Params const* const params) {
    m_uiMaxLength = params->m_uiMaxLength;
    m_sFilter = params->m_sFilter;
    m_bFileFlag = params->m_bFileFlag;
}

int EnumProperty::GetInt() {
    // For example, with literals {"Left", "Right", null} and text "Right", the result is 1. A null
    // list, or a text that matches no literal, gives 0 with a warning.
    if (m_pLiterals != nullptr) {
        for (int i = 0; m_pLiterals[i] != nullptr; ++i) {
            if (str::cmp(m_pLiterals[i], m_aText) == 0) {
                return i;
            }
        }
    }
    DebugPrintf(
        "WARNING: saved enum literal no longer conform to static literal, defaulting to 0\n");
    return 0;
}

void EnumProperty::GetValue(void* const field) {
    // The field receives the literal's index, not its text.
    int const index = GetInt();
    std::memcpy(field, &index, sizeof(index));
}

void EnumProperty::SetValue(void const* const field) {
    if (m_pLiterals == nullptr) {
        return;
    }
    // A negative index never matches. With two literals, index 2 stops at the null, logs the
    // message and keeps the old text.
    int index = 0;
    std::memcpy(&index, field, sizeof(index));
    // The list has no stored length: walk it, so that an index past its end reads nothing.
    for (int i = 0; m_pLiterals[i] != nullptr; ++i) {
        if (i == index) {
            SetString(m_pLiterals[i]);
            return;
        }
    }
    DebugPrintf("Property %s: enum index %d is not in the literal list, text kept\n",
                m_sName != nullptr ? m_sName : "", index);
}

void EnumProperty::SetParams(Params const* const params) {
    m_pLiterals = params->m_pLiterals;
}

void SpriteAnimProperty::GetString(char* const buffer, unsigned const size) {
    if (size == 0) {
        return;
    }
    char const* text = m_aText;
    // Only the text form stands in the first animation, from GetAnimName(0, 0); m_aText itself
    // stays empty. When the sprite has no such name, the result is empty.
    if (text[0] == '\0' && m_pSprite != nullptr) {
        char const* const first = m_pSprite->GetAnimName(0, 0);
        text = first != nullptr ? first : "";
    }
    str::cpy(buffer, size, text);
}

void SpriteAnimProperty::SetParams(Params const* const params) {
    m_pSprite = params->m_pSprite;
}

ArrayProperty::~ArrayProperty() {
    // The array owns its elements and deletes each one.
    for (unsigned i = 0; i < m_lElements.m_uiCount; ++i) {
        delete m_lElements[i];
    }
}

StructProperty::~StructProperty() {
    // The struct owns its nested stream.
    delete m_pStream;
}

}  // namespace ent
