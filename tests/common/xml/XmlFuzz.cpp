// Fuzz target of the XML reader: any bytes must parse without a read past the buffer, a crash
// or a hang, and whatever was built must be written by Format and read back to the same tree.
#include "support/DebugCaptureGuard.h"
#include "xml/Document.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The element after e in document order, or null after the last.
xml::Element const* Next(xml::Element const* e, xml::Element const* root) {
    if (e->m_pChild != nullptr) {
        return e->m_pChild;
    }
    for (; e != root; e = e->m_pParent) {
        if (e->m_pNext != e->m_pParent->m_pChild) {
            return e->m_pNext;
        }
    }
    return nullptr;
}

bool SameText(char const* a, char const* b) {
    return a == b || (a != nullptr && b != nullptr && std::strcmp(a, b) == 0);
}

bool SameAttributes(xml::Element const* a, xml::Element const* b) {
    xml::Attribute const* x = a->m_pAttribute;
    xml::Attribute const* y = b->m_pAttribute;
    if (x == nullptr || y == nullptr) {
        return x == y;
    }
    do {
        if (!SameText(x->m_pName, y->m_pName) || !SameText(x->m_pValue, y->m_pValue)) {
            return false;
        }
        x = x->m_pNext;
        y = y->m_pNext;
    } while (x != a->m_pAttribute && y != b->m_pAttribute);
    return x == a->m_pAttribute && y == b->m_pAttribute;
}

// Same elements, nesting, names and values, in the same order.
bool SameTree(xml::Document const& a, xml::Document const& b) {
    xml::Element const* x = a.m_pRoot;
    xml::Element const* y = b.m_pRoot;
    while (x != nullptr && y != nullptr) {
        bool const sameShape = (x->m_pChild == nullptr) == (y->m_pChild == nullptr);
        if (!sameShape || !SameText(x->m_pName, y->m_pName) || !SameAttributes(x, y)) {
            return false;
        }
        x = Next(x, a.m_pRoot);
        y = Next(y, b.m_pRoot);
    }
    return x == y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    static support::DebugCaptureGuard const s_quiet;
    if (size > 64 * 1024) {
        return 0;
    }
    xml::Document const document(reinterpret_cast<char const*>(data), static_cast<int>(size));
    Wug::ExpList<char> text(1024);
    if (!document.Format(text)) {
        // Everything the reader builds from text is representable; only a zero byte, which cuts
        // a name short (even to nothing), may make the write refuse.
        if (size != 0 && std::memchr(data, 0, size) == nullptr) {
            std::abort();
        }
        return 0;
    }
    xml::Document const again(text.m_pData, static_cast<int>(text.m_uiCount));
    if (!SameTree(document, again)) {
        std::abort();
    }
    return 0;
}
