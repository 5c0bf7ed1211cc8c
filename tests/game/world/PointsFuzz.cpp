// Fuzz target: any bytes as "explorerpoint_values.xml". The table is read from the top element's
// children in order: no entry past the 22nd may be touched, and entries without a child keep
// what they held.
#include "world/ExplorerPoints.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* const data, std::size_t const size) {
    constexpr int kGuard = 0x5A5A5A5A;
    struct {
        int values[ExplorerPoints::kValueCount];
        int guard;
    } table;
    for (int& value : table.values) {
        value = kGuard;
    }
    table.guard = kGuard;
    xml::Document const document(reinterpret_cast<char const*>(data), static_cast<int>(size));
    xml::Element const* const top = document.m_pRoot->m_pChild;
    ExplorerPoints::ParseValues(top, table.values);
    int children = 0;
    for (xml::Element const* child = top != nullptr ? top->IterateChildren(nullptr) : nullptr;
         child != nullptr; child = top->IterateChildren(child)) {
        ++children;
    }
    for (int i = children; i < ExplorerPoints::kValueCount; ++i) {
        if (table.values[i] != kGuard) {
            std::fprintf(stderr, "entry %d has no child but changed\n", i);
            std::abort();
        }
    }
    if (table.guard != kGuard) {
        std::abort();
    }
    return 0;
}
