// Helpers shared by the texture reader, the uploader and the texture writer; not part of the
// renderer's interface.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gfx {
namespace texbuf {

// Bytes of one stored row of stride pixels; 0 for an empty row.
inline std::uint64_t RowBytes(std::uint64_t const stride, unsigned const bpp) {
    return stride == 0 || bpp == 0 ? 0 : ((stride * bpp - 1) >> 3) + 1;
}

// Pixel buffers and upload staging: a new[] block from the top loader heap while one is pushed,
// else from the current heap.
unsigned char* Alloc(std::size_t size);

// The last three characters become "oot" (a shorter name is kept as it is).
void ToOotExtension(char* name);

}  // namespace texbuf
}  // namespace gfx
