// The replaced global allocation operators: every `new` of the code linked with this file takes
// its block from the current heap, and every `delete` returns it to the owner in its header.
//
// Allocation design (decided here, once):
// - This file is an OBJECT library linked only into the game module and into the unit tests that
//   need heap-backed allocation. The module exports nothing but CreateApp (version script), so
//   these operators stay local to it and never serve the host program, Mesa, libstdc++
//   internals or a test framework outside such a test binary.
// - `new` takes its block from mem::g_pCurrentHeap; a null result is the fatal assertion
//   "\"Out of memory!\"" of memory/MEM_classic, line 232 for an object and 254 for an array,
//   expression "pResult". The nothrow forms return null instead. Aligned forms pass the
//   alignment to the heap's alignment index (up to 512 bytes; a larger one cannot be served and
//   counts as out of memory).
// - While no heap is current, blocks come from a system source over malloc/free that writes the
//   same AllocationHeader naming itself as owner, so allocations made before start-up or in a
//   test binary outside a pushed heap work, and every delete dispatches through the header.
//   Tests keep a heap current only in narrow push/pop scopes.
// - Header and alignment: the header is 12 bytes on the 32-bit device and 16 on a 64-bit host;
//   block sizes are rounded to a granule of 4 (device) or 16 (host), so blocks are aligned for
//   any object. Free-list nodes, pool slices and list nodes follow the pointer size; the
//   smallest region a heap carves or leaves free is mem::kMinRegion, the larger of header and
//   free node rounded to the granule: 12 on the device, exactly the original arithmetic.
// - Sizes are computed in 64-bit arithmetic, and a request whose usable size would not fit the
//   30-bit size field fails with null instead of wrapping into a small block.
#include "memory/MEM_classic.h"

#include <new>

void* operator new(std::size_t size) {
    return mem::NewObject(size);
}
void* operator new[](std::size_t size) {
    return mem::NewArray(size);
}

void* operator new(std::size_t size, std::nothrow_t const&) noexcept {
    return mem::TryNew(size, mem::kGranule);
}
void* operator new[](std::size_t size, std::nothrow_t const&) noexcept {
    return mem::TryNew(size, mem::kGranule);
}

void* operator new(std::size_t size, std::align_val_t align) {
    return mem::NewObjectAligned(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return mem::NewArrayAligned(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, std::align_val_t align, std::nothrow_t const&) noexcept {
    return mem::TryNew(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align, std::nothrow_t const&) noexcept {
    return mem::TryNew(size, static_cast<std::size_t>(align));
}

void operator delete(void* p) noexcept {
    mem::DeleteBlock(p);
}
void operator delete[](void* p) noexcept {
    mem::DeleteBlock(p);
}
void operator delete(void* p, std::size_t) noexcept {
    mem::DeleteBlock(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    mem::DeleteBlock(p);
}
void operator delete(void* p, std::nothrow_t const&) noexcept {
    mem::DeleteBlock(p);
}
void operator delete[](void* p, std::nothrow_t const&) noexcept {
    mem::DeleteBlock(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    mem::DeleteBlock(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    mem::DeleteBlock(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    mem::DeleteBlock(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    mem::DeleteBlock(p);
}
void operator delete(void* p, std::align_val_t, std::nothrow_t const&) noexcept {
    mem::DeleteBlock(p);
}
void operator delete[](void* p, std::align_val_t, std::nothrow_t const&) noexcept {
    mem::DeleteBlock(p);
}
