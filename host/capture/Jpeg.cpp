// Reads JPEG pictures through libjpeg, for the tools that take the world map.
#include "capture/Image.h"

#include <jpeglib.h>

#include <cstdio>
#include <string>

namespace capture {

bool ReadJpeg(char const* const path, Image& out) {
    FILE* const file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return false;
    }
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // This is set before jpeg_start_decompress, so libjpeg converts greyscale or YCbCr sources to
    // three-byte RGB and each scanline is width*3 bytes.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.width = info.output_width;
    out.height = info.output_height;
    // The buffer is filled with 255 so alpha stays opaque; the loop writes only channels 0 to 2.
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 255);
    std::string row(static_cast<std::size_t>(out.width) * 3, '\0');
    while (info.output_scanline < info.output_height) {
        // y is read before jpeg_read_scanlines, which advances output_scanline by the rows it
        // returns.
        unsigned const y = info.output_scanline;
        JSAMPROW line = reinterpret_cast<JSAMPROW>(&row[0]);
        // Each call reads one scanline into row, which is then spread into four-byte pixels.
        jpeg_read_scanlines(&info, &line, 1);
        for (unsigned x = 0; x < out.width; ++x) {
            for (unsigned c = 0; c < 3; ++c) {
                out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + c] =
                    static_cast<unsigned char>(row[x * 3 + c]);
            }
        }
    }
    jpeg_finish_decompress(&info);
    // The decompressor is destroyed before the file it reads from is closed.
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return true;
}

}  // namespace capture
