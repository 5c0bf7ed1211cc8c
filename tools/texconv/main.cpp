// texconv [--format auto|8888|4444|5551|565|a8] [--crop X,Y,W,H] [--scale W,H] [--height N]
//         <in.png|in.jpg> <out.oot>
// converts a picture into the texture file the renderer reads, written by the engine's own
// texture writer. In this order: --crop keeps the rectangle of W x H pixels from X, Y (it must
// lie inside the picture), --scale resamples to W x H, --height box-filters down to that height
// (the width follows).
#include "capture/Image.h"
#include "texconv/Picture.h"
#include "gfx/Texture.h"
#include "io/IO_File.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Format {
    char const* name;
    unsigned bits[4];  // R, G, B, A
};

// "auto" picks 8888 for pictures with any transparency and 565 for opaque ones.
constexpr Format kFormats[] = {
    {"8888", {8, 8, 8, 8}}, {"4444", {4, 4, 4, 4}}, {"5551", {5, 5, 5, 1}},
    {"565", {5, 6, 5, 0}},  {"a8", {0, 0, 0, 8}},
};

bool IsOpaque(capture::Image const& image) {
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        if (image.rgba[i] != 255) {
            return false;
        }
    }
    return true;
}

Format const* FindFormat(std::string const& name, capture::Image const& image) {
    std::string const wanted = name != "auto" ? name : IsOpaque(image) ? "565" : "8888";
    for (Format const& format : kFormats) {
        if (wanted == format.name) {
            return &format;
        }
    }
    return nullptr;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: texconv [--format auto|8888|4444|5551|565|a8] [--crop X,Y,W,H] "
                 "[--scale W,H] [--height N] <in.png|in.jpg> <out.oot>\n");
    return 2;
}

// The picture as an RGBA 8888 texture in memory, then converted to the format's channel widths
// and saved under out.
bool Convert(capture::Image const& image, Format const& format, unsigned const height,
             char const* const out) {
    gfx::Texture texture;
    texture.m_uiBpp = 32;
    texture.m_uiChannelKind = gfx::Texture::kChannelsRGBA;
    for (unsigned c = 0; c < 4; ++c) {
        texture.m_aChannelBits[c] = 8;
    }
    unsigned char* const pixels = new unsigned char[image.rgba.size()];
    std::memcpy(pixels, image.rgba.data(), image.rgba.size());
    texture.ReplaceResident(pixels, image.width, image.height);
    if (height != 0 && height < image.height && !texture.ResizeAndFilterToHeight(height)) {
        return false;
    }
    Wug::Array<unsigned, 4> bits{{format.bits[0], format.bits[1], format.bits[2], format.bits[3]}};
    if (!texture.ConvertBpp(bits, nullptr)) {
        return false;
    }
    // Paths are taken as given, not looked up in a title directory.
    io::File::s_bUsingFullPath = true;
    io::File::SetFilenamePrefix("");
    texture.SetName(out);
    return texture.Save();
}

bool EndsWith(std::string const& text, char const* const end) {
    std::string const tail(end);
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string formatName = "auto";
    unsigned height = 0;
    bool crop = false;
    texconv::Rect rect;
    unsigned scale[2] = {0, 0};
    int arg = 1;
    for (; arg + 1 < argc && std::strncmp(argv[arg], "--", 2) == 0; arg += 2) {
        if (std::strcmp(argv[arg], "--format") == 0) {
            formatName = argv[arg + 1];
        } else if (std::strcmp(argv[arg], "--height") == 0) {
            height = static_cast<unsigned>(std::strtoul(argv[arg + 1], nullptr, 10));
        } else if (std::strcmp(argv[arg], "--crop") == 0) {
            unsigned numbers[4];
            if (!texconv::ParseNumbers(argv[arg + 1], numbers, 4)) {
                return Usage();
            }
            rect = {numbers[0], numbers[1], numbers[2], numbers[3]};
            crop = true;
        } else if (std::strcmp(argv[arg], "--scale") == 0) {
            if (!texconv::ParseNumbers(argv[arg + 1], scale, 2) || scale[0] == 0 || scale[1] == 0) {
                return Usage();
            }
        } else {
            return Usage();
        }
    }
    if (argc - arg != 2) {
        return Usage();
    }
    char const* const in = argv[arg];
    char const* const out = argv[arg + 1];
    capture::Image image;
    bool const jpeg = EndsWith(in, ".jpg") || EndsWith(in, ".jpeg");
    if (!(jpeg ? capture::ReadJpeg(in, image) : capture::ReadPng(in, image))) {
        return 1;
    }
    if (crop && !texconv::Crop(image, rect, image)) {
        std::fprintf(stderr, "texconv: the rectangle %u,%u,%u,%u is not inside %s (%ux%u)\n",
                     rect.x, rect.y, rect.width, rect.height, in, image.width, image.height);
        return 1;
    }
    if (scale[0] != 0 && !texconv::Scale(image, scale[0], scale[1], image)) {
        return 1;
    }
    Format const* const format = FindFormat(formatName, image);
    if (format == nullptr) {
        return Usage();
    }
    if (image.width == 0 || image.height == 0 || !Convert(image, *format, height, out)) {
        std::fprintf(stderr, "texconv: %s could not be written\n", out);
        return 1;
    }
    return 0;
}
