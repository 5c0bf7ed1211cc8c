// An object with a field of every kind a view or an entity describes, its Serialize naming them
// all, and the comparison of streams, shared by the property tests and the property-stream fuzz
// target.
#pragma once

#include "base/Str.h"
#include "ent/PropertyStream.h"
#include "support/PropertyFiles.h"

#include <cstring>

namespace proptest {

// Literal list for the "align_x" enum, ended by nullptr; an index into it is the stored value, so
// m_iAlign 2 is written as "center".
inline char const* const kAlignment[] = {"left",   "right", "center", "top",
                                         "bottom", "none",  nullptr};

// A nested object, described through a struct property.
struct Inner : ent::Serializable {
    // One call order serves both modes: a collecting stream records these fields, and an applying
    // stream fills them from properties of the same names and types.
    void Serialize(ent::PropertyStream* const stream) override {
        stream->Serialize(ent::kPropertyInt, "count", &m_iCount, nullptr);
        stream->Serialize(ent::kPropertyVec2D, "offset", &m_vOffset, nullptr);
    }
    int m_iCount = 0;
    math::Vec2D m_vOffset = math::Vec2D::ZERO;
};

// Holds one field of each property kind. Its Serialize names every field once, and the tests use
// it both to build a stream and to fill a copy from a stream read back.
struct Thing : ent::Serializable {
    void Serialize(ent::PropertyStream* const stream) override {
        ent::Property::Params name;
        // Bounds the copy back into the 64-byte array when applying. A max length of N gives at
        // most N-1 characters plus the terminator, as the bounded-texts test checks with 32.
        name.m_uiMaxLength = sizeof(m_sName);
        stream->Serialize(ent::kPropertyString, "name", m_sName, &name);
        stream->Serialize(ent::kPropertyInt, "Id", &m_iId, nullptr);
        stream->Serialize(ent::kPropertyBool, "visible", &m_bVisible, nullptr);
        stream->Serialize(ent::kPropertyFloat, "rotation", &m_fRotation, nullptr);
        stream->Serialize(ent::kPropertyVec2D, "size", &m_vSize, nullptr);
        stream->Serialize(ent::kPropertyVec3D, "pos", &m_vPos, nullptr);
        ent::Property::Params align;
        align.m_pLiterals = kAlignment;
        stream->Serialize(ent::kPropertyEnum, "align_x", &m_iAlign, &align);
        stream->Serialize(ent::kPropertyColorRGBA, "color", &m_color, nullptr);
        ent::Property::Params font;
        // The filter travels only in the params, so it plays no part in the compared values.
        font.m_sFilter = "TTF Files (*.ttf)|*.ttf";
        stream->Serialize(ent::kPropertyFile, "font", m_sFont, &font);
        stream->Serialize(ent::kPropertyLink, "target", &m_iTarget, nullptr);
        // Nests m_inner's own Serialize under "inner". A stream read from a file holds it as a
        // struct property with its own stream.
        stream->Serialize(ent::kPropertyStruct, "inner", &m_inner, nullptr);
    }

    // Compares field by field, using strcmp for the char arrays. Inner is compared member by
    // member here because it has no operator== of its own.
    bool operator==(Thing const& o) const {
        return std::strcmp(m_sName, o.m_sName) == 0 && m_iId == o.m_iId &&
               m_bVisible == o.m_bVisible && m_fRotation == o.m_fRotation && m_vSize == o.m_vSize &&
               m_vPos == o.m_vPos && m_iAlign == o.m_iAlign && m_color == o.m_color &&
               std::strcmp(m_sFont, o.m_sFont) == 0 && m_iTarget == o.m_iTarget &&
               m_inner.m_iCount == o.m_inner.m_iCount && m_inner.m_vOffset == o.m_inner.m_vOffset;
    }

    char m_sName[64] = "";
    int m_iId = 0;
    bool m_bVisible = false;
    math::Fixed m_fRotation;
    math::Vec2D m_vSize = math::Vec2D::ZERO;
    math::Vec3D m_vPos = math::Vec3D::ZERO;
    int m_iAlign = 0;
    gfx::Color4 m_color = {0, 0, 0, 0};
    char m_sFont[256] = "";
    // Defaults to -1 rather than 0.
    int m_iTarget = -1;
    Inner m_inner;
};

using support::ReadBack;
using support::ReadStream;
using support::WriteStream;

// Declared ahead because SameProperty recurses into it for struct properties.
bool SameStreams(ent::PropertyStream const& a, ent::PropertyStream const& b);

// Two null texts are equal; a null and a non-null one are not.
inline bool SameText(char const* const a, char const* const b) {
    return a == b || (a != nullptr && b != nullptr && std::strcmp(a, b) == 0);
}

// Same type, name, text and typed value, elements and members included.
inline bool SameProperty(ent::Property& a, ent::Property& b) {
    if (a.GetType() != b.GetType() || !SameText(a.m_sName, b.m_sName)) {
        return false;
    }
    // Both texts must match in full, up to kTextSize, as the property gives them.
    char x[ent::Property::kTextSize] = "";
    char y[ent::Property::kTextSize] = "";
    a.GetString(x, sizeof(x));
    b.GetString(y, sizeof(y));
    // Every typed getter is compared whatever the type. Getters of another kind give zero (as
    // PropertyTest checks for a vector), so only the property's own value can make a difference.
    if (std::strcmp(x, y) != 0 || a.GetFloat() != b.GetFloat() || a.GetVec3D() != b.GetVec3D() ||
        a.GetVec2D() != b.GetVec2D() || a.GetColorRGBA() != b.GetColorRGBA() ||
        a.GetBool() != b.GetBool()) {
        return false;
    }
    // An enum's index needs its literal list, which a stream read from a file lacks.
    if (a.GetType() != ent::kPropertyEnum && a.GetInt() != b.GetInt()) {
        return false;
    }
    // The types already matched above, so the cast of b is as valid as that of a.
    if (a.GetType() == ent::kPropertyArray) {
        auto& left = static_cast<ent::ArrayProperty&>(a).m_lElements;
        auto& right = static_cast<ent::ArrayProperty&>(b).m_lElements;
        if (left.m_uiCount != right.m_uiCount) {
            return false;
        }
        // Elements are compared by position, recursing into nested arrays and structs.
        for (unsigned i = 0; i < left.m_uiCount; ++i) {
            if (!SameProperty(*left[i], *right[i])) {
                return false;
            }
        }
    }
    if (a.GetType() == ent::kPropertyStruct) {
        ent::PropertyStream* const left = static_cast<ent::StructProperty&>(a).m_pStream;
        ent::PropertyStream* const right = static_cast<ent::StructProperty&>(b).m_pStream;
        // A struct with a stream never equals one without. Two without are equal.
        if ((left == nullptr) != (right == nullptr)) {
            return false;
        }
        return left == nullptr || SameStreams(*left, *right);
    }
    return true;
}

// Properties are matched by index, not name, so the same properties in another order count as
// different streams.
inline bool SameStreams(ent::PropertyStream const& a, ent::PropertyStream const& b) {
    if (a.GetPropertyCount() != b.GetPropertyCount()) {
        return false;
    }
    for (unsigned i = 0; i < a.GetPropertyCount(); ++i) {
        if (!SameProperty(*a.GetProperty(i), *b.GetProperty(i))) {
            return false;
        }
    }
    return true;
}

}  // namespace proptest
