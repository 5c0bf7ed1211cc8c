// What the heap tests share: a block's address as a number.
#pragma once

#include "memory/MEM_Heap.h"

#include <cstdint>

namespace heaptest {

inline std::uintptr_t Address(void const* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

}  // namespace heaptest
