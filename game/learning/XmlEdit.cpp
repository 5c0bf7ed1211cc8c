// The edits of a parsed document; see XmlEdit.h.
#include "learning/XmlEdit.h"

#include "base/Str.h"
#include "xml/Element.h"

namespace {

// Links the node in as the last of a ring whose first node is first (attributes and children
// alike: the first node's previous link names the last).
template <typename Node>
void LinkLast(Node*& first, Node* const added) {
    if (first == nullptr) {
        added->m_pPrev = added;
        added->m_pNext = added;
        first = added;
        return;
    }
    Node* const last = first->m_pPrev;
    last->m_pNext = added;
    added->m_pPrev = last;
    added->m_pNext = first;
    first->m_pPrev = added;
}

// Takes the node out of the ring whose first node is first.
template <typename Node>
void Unlink(Node*& first, Node* const removed) {
    if (removed->m_pNext == removed) {
        first = nullptr;
    } else {
        removed->m_pPrev->m_pNext = removed->m_pNext;
        removed->m_pNext->m_pPrev = removed->m_pPrev;
        if (first == removed) {
            first = removed->m_pNext;
        }
    }
    removed->m_pPrev = removed;
    removed->m_pNext = removed;
}

}  // namespace

XmlEdit::XmlEdit() = default;

XmlEdit::~XmlEdit() {
    for (unsigned i = 0; i < m_lTexts.m_uiCount; ++i) {
        delete[] m_lTexts[i];
    }
    for (unsigned i = 0; i < m_lAttributes.m_uiCount; ++i) {
        delete m_lAttributes[i];
    }
    for (unsigned i = 0; i < m_lElements.m_uiCount; ++i) {
        delete m_lElements[i];
    }
}

char* XmlEdit::Copy(char const* const text) {
    char* const copy = str::dup(text != nullptr ? text : "");
    m_lTexts.Add(copy);
    return copy;
}

void XmlEdit::SetValue(xml::Attribute* const attribute, char const* const value) {
    attribute->m_pValue = Copy(value);
}

xml::Attribute* XmlEdit::AddAttribute(xml::Element* const element, char const* const name,
                                      char const* const value) {
    xml::Attribute* const added = new xml::Attribute{Copy(name), Copy(value), nullptr, nullptr};
    m_lAttributes.Add(added);
    LinkLast(element->m_pAttribute, added);
    return added;
}

xml::Element* XmlEdit::AppendChild(xml::Element* const parent, char const* const name) {
    xml::Element* const added =
        new xml::Element{Copy(name), nullptr, nullptr, nullptr, parent, nullptr};
    m_lElements.Add(added);
    LinkLast(parent->m_pChild, added);
    return added;
}

xml::Element* XmlEdit::InsertFirstChild(xml::Element* const parent, char const* const name) {
    // In a ring, the last child is the one before the first: appending and then naming the new
    // child first puts it at the front.
    xml::Element* const added = AppendChild(parent, name);
    parent->m_pChild = added;
    return added;
}

void XmlEdit::Remove(xml::Element* const element) {
    if (element->m_pParent != nullptr) {
        Unlink(element->m_pParent->m_pChild, element);
        element->m_pParent = nullptr;
    }
}

void XmlEdit::Move(xml::Element* const element, xml::Element* const parent) {
    Remove(element);
    LinkLast(parent->m_pChild, element);
    element->m_pParent = parent;
}
