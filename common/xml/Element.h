// The nodes of a parsed XML document: elements with their attributes, linked in rings, and the
// case-insensitive lookups and typed attribute getters that design and layout code use.
#pragma once

#include "math/Box.h"
#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"

namespace xml {

// One name and raw value pair. The attributes of an element form a ring in document order.
struct Attribute {
    char* m_pName;
    // The text between the quotes, undecoded; null when the attribute has no complete
    // double-quoted value.
    char* m_pValue;
    Attribute* m_pPrev;
    Attribute* m_pNext;
};

// The children of one parent form a ring: the first child's previous sibling is the last child
// and the last child's next sibling is the first. Names and values point into the document's
// name pool and live as long as the document.
struct Element {
    char* m_pName;
    Element* m_pPrev;
    Element* m_pNext;
    Element* m_pChild;        // first child, null when none
    Element* m_pParent;       // null for the document's root
    Attribute* m_pAttribute;  // first attribute, null when none

    // Names are compared ignoring ASCII case; "first" is first in document order.
    Element* FindChild(char const* name) const;
    // Null gives the first child, a child the one after it; null follows the last.
    Element* IterateChildren(Element const* prev) const;
    Element* IterateChildren(Element const* prev, char const* name) const;

    // The first matching attribute's value, or null when it is missing or has no value.
    char const* GetAttribute(char const* name) const;
    char const* GetAttributeStr(char const* name) const;
    // As GetAttribute; out (when given) receives the value as 16.16, 0 when there is none.
    char const* GetAttribute(char const* name, math::Fixed* out) const;

    // A missing attribute or one without a value gives the default named here.
    int GetAttributeInt(char const* name) const;             // 0
    unsigned GetAttributeUInt(char const* name) const;       // 0
    math::Fixed GetAttributeFlt(char const* name) const;     // 0
    bool GetAttributeBool(char const* name) const;           // false
    gfx::Color4 GetAttributeColor4(char const* name) const;  // opaque white
    gfx::Color3 GetAttributeColor3(char const* name) const;  // white
    Box GetAttributeBox(char const* name) const;             // all 0
    math::Vec3D GetAttributeVec3D(char const* name) const;   // zero
    math::Vec2D GetAttributeVec2D(char const* name) const;   // zero
};

}  // namespace xml
