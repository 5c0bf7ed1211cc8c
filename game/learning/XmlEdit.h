// Changes to a parsed document before it is written back: attribute values replaced, attributes
// and elements added, linked into the document's rings as the reader links its own. The new
// texts and nodes are owned here, so an edit outlives every write of the document it changed.
#pragma once

#include "core/List.h"

namespace xml {
struct Attribute;
struct Element;
}  // namespace xml

class XmlEdit {
public:
    XmlEdit();
    ~XmlEdit();
    XmlEdit(XmlEdit const&) = delete;
    XmlEdit& operator=(XmlEdit const&) = delete;

    void SetValue(xml::Attribute* attribute, char const* value);
    // The attribute becomes the element's last.
    xml::Attribute* AddAttribute(xml::Element* element, char const* name, char const* value);
    // A childless element as the parent's first child.
    xml::Element* InsertFirstChild(xml::Element* parent, char const* name);
    // A childless element as the parent's last child.
    xml::Element* AppendChild(xml::Element* parent, char const* name);
    // Unlinks the element, with its children, from its parent.
    void Remove(xml::Element* element);
    // Unlinks the element, with its children, from its parent and links it in as the new
    // parent's last child. The parent may belong to another document: the element's names and
    // values stay in its own document, which must then outlive every write of this one.
    void Move(xml::Element* element, xml::Element* parent);

private:
    char* Copy(char const* text);

    Wug::List<char*> m_lTexts{16};
    Wug::List<xml::Attribute*> m_lAttributes{16};
    Wug::List<xml::Element*> m_lElements{16};
};
