// The text UpdateFile writes: tab-indented elements, attributes as name="value", self-closing
// when childless. Only what the reader reads back unchanged is written; anything else is refused.
#include "base/Debug.h"
#include "base/Str.h"
#include "xml/Document.h"

#include <cstring>

namespace xml {

namespace {

void Put(Wug::List<char>& out, char const* text) {
    out.Add(text, str::len(text));
}

void PutTabs(Wug::List<char>& out, int depth) {
    for (; depth > 0; --depth) {
        out.Add('\t');
    }
}

bool IsWritableAttribute(Element const& element, Attribute const& attribute) {
    if (!Document::IsWritableName(attribute.m_pName, true)) {
        return false;
    }
    // The reader reads no attribute after one without a value.
    if (attribute.m_pValue == nullptr) {
        return attribute.m_pNext == element.m_pAttribute;
    }
    return std::strchr(attribute.m_pValue, '"') == nullptr;
}

// Writes "<name" and the attributes, at depth tabs.
bool PutOpening(Wug::List<char>& out, Element const& element, int const depth) {
    if (!Document::IsWritableName(element.m_pName, false)) {
        DebugPrintf("XML: element name %s cannot be written\n", element.m_pName);
        return false;
    }
    PutTabs(out, depth);
    Put(out, "<");
    char const* const name = element.m_pName;
    if (Document::NeedsSpaceBefore(name)) {
        Put(out, " ");
    }
    Put(out, name);
    Attribute const* const first = element.m_pAttribute;
    for (Attribute const* attribute = first; attribute != nullptr;) {
        if (!IsWritableAttribute(element, *attribute)) {
            DebugPrintf("XML: attribute %s of %s cannot be written\n", attribute->m_pName, name);
            return false;
        }
        Put(out, " ");
        Put(out, attribute->m_pName);
        if (attribute->m_pValue != nullptr) {
            Put(out, "=\"");
            Put(out, attribute->m_pValue);
            Put(out, "\"");
        }
        attribute = attribute->m_pNext != first ? attribute->m_pNext : nullptr;
    }
    return true;
}

}  // namespace

bool Document::IsWritableName(char const* name, bool const attribute) {
    if (name == nullptr || name[0] == 0) {
        return false;
    }
    char const* const endBytes = attribute ? "\t\n\r =>/" : "\t\n\r >/";
    for (char const* p = name; *p != 0; ++p) {
        if (std::strchr(endBytes, *p) != nullptr) {
            return false;
        }
    }
    return true;
}

bool Document::NeedsSpaceBefore(char const* name) {
    return name[0] == '?' || (name[0] == '!' && name[1] == '-' && name[2] == '-');
}

// Walks the tree without recursion, so any nesting depth is written.
bool Document::Format(Wug::List<char>& out) const {
    Element const* const root = m_pRoot;
    Element const* element = root->m_pChild;
    int depth = 0;
    while (element != nullptr) {
        if (!PutOpening(out, *element, depth)) {
            return false;
        }
        if (element->m_pChild != nullptr) {
            Put(out, ">\n");
            element = element->m_pChild;
            ++depth;
            continue;
        }
        Put(out, "/>\n");
        // Step to the next sibling, closing every parent whose last child this was.
        for (;;) {
            Element const* const parent = element->m_pParent;
            if (element->m_pNext != parent->m_pChild) {
                element = element->m_pNext;
                break;
            }
            if (parent == root) {
                element = nullptr;
                break;
            }
            --depth;
            PutTabs(out, depth);
            Put(out, "</");
            Put(out, parent->m_pName);
            Put(out, ">\n");
            element = parent;
        }
    }
    return true;
}

}  // namespace xml
