// Helpers of the XML tests: parsing from an exact-size buffer, and a compact text form of a
// parsed tree to compare documents with.
#pragma once

#include "support/DebugCaptureGuard.h"
#include "xml/Document.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace xmltest {

// malloc, not new: the buffer is exactly the text's size, so AddressSanitizer sees any read
// past it.
inline std::unique_ptr<xml::Document> Parse(std::string const& text) {
    char* const buffer = static_cast<char*>(std::malloc(text.size()));
    if (!text.empty()) {
        std::memcpy(buffer, text.data(), text.size());
    }
    auto document = std::make_unique<xml::Document>(buffer, static_cast<int>(text.size()));
    std::free(buffer);
    return document;
}

// name{attribute=value attribute}(child child): an attribute without a value shows its name
// alone. Walks the rings the way callers do, so broken links show.
inline std::string Dump(xml::Element const* element) {
    std::string text = element->m_pName;
    if (xml::Attribute const* const first = element->m_pAttribute) {
        text += "{";
        xml::Attribute const* attribute = first;
        do {
            text += attribute != first ? " " : "";
            text += attribute->m_pName;
            if (attribute->m_pValue != nullptr) {
                text += std::string("=") + attribute->m_pValue;
            }
            attribute = attribute->m_pNext;
        } while (attribute != first);
        text += "}";
    }
    if (element->m_pChild != nullptr) {
        text += "(";
        for (xml::Element const* child = element->IterateChildren(nullptr); child != nullptr;
             child = element->IterateChildren(child)) {
            text += child != element->m_pChild ? " " : "";
            text += Dump(child);
        }
        text += ")";
    }
    return text;
}

// The top-level elements only, without the root's name.
inline std::string DumpTop(xml::Document const& document) {
    std::string const all = Dump(document.m_pRoot);
    return all == "root" ? "" : all.substr(5, all.size() - 6);
}

}  // namespace xmltest
