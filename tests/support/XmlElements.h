// Every element under a document's root in document order, for fuzz targets whose inputs nest
// without bound: a walk without recursion.
#pragma once

#include "xml/Element.h"

namespace support {

// Calls visit(element) for each element below root, parents before their children, until it
// returns false.
template <typename Visit>
void ForEachElement(xml::Element const* const root, Visit visit) {
    xml::Element const* element = root->m_pChild;
    while (element != nullptr) {
        if (!visit(element)) {
            return;
        }
        if (element->m_pChild != nullptr) {
            element = element->m_pChild;
            continue;
        }
        // The next sibling, or the next sibling of the nearest ancestor that has one.
        while (element != root && element->m_pNext == element->m_pParent->m_pChild) {
            element = element->m_pParent;
        }
        element = element != root ? element->m_pNext : nullptr;
    }
}

}  // namespace support
