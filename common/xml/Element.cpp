// Lookups on parsed elements: linear walks of the child and attribute rings.
#include "xml/Element.h"

#include "base/Str.h"

namespace xml {

// The first child, in document order, whose name matches ignoring case; null when there is none.
// It is the named walk started from null, so it and IterateChildren(nullptr, name) always agree.
Element* Element::FindChild(char const* name) const {
    return IterateChildren(nullptr, name);
}

Element* Element::IterateChildren(Element const* prev) const {
    if (prev == nullptr) {
        return m_pChild;
    }
    // The children form a ring, so the last child's m_pNext is m_pChild again; meeting the first
    // child ends the walk with null. prev must be a child of this element, or the walk runs
    // through another parent's ring.
    return prev->m_pNext != m_pChild ? prev->m_pNext : nullptr;
}

Element* Element::IterateChildren(Element const* prev, char const* name) const {
    Element* child = IterateChildren(prev);
    // The search starts after prev, so passing the last match back in gives the next one. For
    // children a, B, b searched for "b", null gives B, and B then gives b.
    while (child != nullptr && str::icmp(child->m_pName, name) != 0) {
        child = IterateChildren(child);
    }
    return child;
}

char const* Element::GetAttribute(char const* name) const {
    Attribute const* const first = m_pAttribute;
    if (first == nullptr) {
        return nullptr;
    }
    Attribute const* attribute = first;
    // The attributes form a ring, so a do-while visits each one once and stops on coming back to
    // first.
    do {
        if (str::icmp(attribute->m_pName, name) == 0) {
            // The first name match decides, even when its value is null; a later attribute of the
            // same name is never reached.
            return attribute->m_pValue;
        }
        attribute = attribute->m_pNext;
    } while (attribute != first);
    return nullptr;
}

char const* Element::GetAttributeStr(char const* name) const {
    return GetAttribute(name);
}

char const* Element::GetAttribute(char const* name, math::Fixed* out) const {
    char const* const value = GetAttribute(name);
    // out is written even when the attribute is missing, so a stale value never survives in it.
    if (out != nullptr) {
        *out = value != nullptr ? str::toFlt(value) : math::Fixed(0);
    }
    return value;
}

int Element::GetAttributeInt(char const* name) const {
    char const* const value = GetAttribute(name);
    return value != nullptr ? str::toInt(value) : 0;
}

unsigned Element::GetAttributeUInt(char const* name) const {
    char const* const value = GetAttribute(name);
    return value != nullptr ? str::toUInt(value) : 0;
}

math::Fixed Element::GetAttributeFlt(char const* name) const {
    char const* const value = GetAttribute(name);
    return value != nullptr ? str::toFlt(value) : math::Fixed(0);
}

bool Element::GetAttributeBool(char const* name) const {
    char const* const value = GetAttribute(name);
    // A missing attribute reads as false, whatever str::toBool would make of an empty text.
    return value != nullptr && str::toBool(value);
}

gfx::Color4 Element::GetAttributeColor4(char const* name) const {
    char const* const value = GetAttribute(name);
    return value != nullptr ? str::toColor4(value) : gfx::Color4{1, 1, 1, 1};
}

gfx::Color3 Element::GetAttributeColor3(char const* name) const {
    char const* const value = GetAttribute(name);
    return value != nullptr ? str::toColor3(value) : gfx::Color3{1, 1, 1};
}

Box Element::GetAttributeBox(char const* name) const {
    char const* const value = GetAttribute(name);
    return value != nullptr ? str::toBox(value) : Box{0, 0, 0, 0};
}

math::Vec3D Element::GetAttributeVec3D(char const* name) const {
    char const* const value = GetAttribute(name);
    return value != nullptr ? str::toVec3D(value) : math::Vec3D::ZERO;
}

math::Vec2D Element::GetAttributeVec2D(char const* name) const {
    char const* const value = GetAttribute(name);
    return value != nullptr ? str::toVec2D(value) : math::Vec2D::ZERO;
}

}  // namespace xml
