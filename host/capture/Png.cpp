// PNG files through libpng's simplified API, always as 8-bit RGBA.
#include "capture/Image.h"

#include <png.h>

#include <cstdio>

namespace capture {

bool WritePng(char const* path, Image const& image) {
    // Empty images, and any buffer that is not exactly width*height*4 bytes, are rejected, so
    // libpng never reads past rgba.
    if (image.width == 0 || image.height == 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        std::fprintf(stderr, "capture: no picture to write to %s\n", path);
        return false;
    }
    // The struct is zeroed and given its version, as libpng's simplified API requires before use.
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGBA;
    // A row stride of 0 makes libpng take packed top-to-bottom rows; no colormap is given.
    if (!png_image_write_to_file(&png, path, 0, image.rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "capture: cannot write %s: %s\n", path, png.message);
        return false;
    }
    return true;
}

bool ReadPng(char const* path, Image& out) {
    // The image is reset first, so a failure leaves it empty.
    out = Image();
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) {
        std::fprintf(stderr, "capture: cannot read %s: %s\n", path, png.message);
        return false;
    }
    // The format is set after the header is read and before sizing, so libpng converts to RGBA8
    // and PNG_IMAGE_SIZE gives width*height*4.
    png.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "capture: cannot decode %s: %s\n", path, png.message);
        // Only the failure path frees here; a successful finish releases libpng's state itself.
        png_image_free(&png);
        return false;
    }
    out.width = png.width;
    out.height = png.height;
    // The decoded buffer is swapped in, so it is taken without a copy.
    out.rgba.swap(pixels);
    return true;
}

}  // namespace capture
