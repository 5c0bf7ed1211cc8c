// texconv [--format auto|8888|4444|5551|565|a8] <in.png> <out.oot>: converts a picture into the
// texture file the renderer reads, written by the engine's own texture writer.
#include "capture/Image.h"
#include "gfx/Texture.h"
#include "io/IO_File.h"

#include <cstdio>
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
                 "usage: texconv [--format auto|8888|4444|5551|565|a8] <in.png> <out.oot>\n");
    return 2;
}

// The picture as an RGBA 8888 texture in memory, then converted to the format's channel widths
// and saved under out.
bool Convert(capture::Image const& image, Format const& format, char const* const out) {
    gfx::Texture texture;
    texture.m_uiBpp = 32;
    texture.m_uiChannelKind = gfx::Texture::kChannelsRGBA;
    for (unsigned c = 0; c < 4; ++c) {
        texture.m_aChannelBits[c] = 8;
    }
    unsigned char* const pixels = new unsigned char[image.rgba.size()];
    std::memcpy(pixels, image.rgba.data(), image.rgba.size());
    texture.ReplaceResident(pixels, image.width, image.height);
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

}  // namespace

int main(int argc, char** argv) {
    std::string formatName = "auto";
    int arg = 1;
    if (argc == 5 && std::strcmp(argv[1], "--format") == 0) {
        formatName = argv[2];
        arg = 3;
    } else if (argc != 3) {
        return Usage();
    }
    char const* const in = argv[arg];
    char const* const out = argv[arg + 1];
    capture::Image image;
    if (!capture::ReadPng(in, image)) {
        return 1;
    }
    Format const* const format = FindFormat(formatName, image);
    if (format == nullptr) {
        return Usage();
    }
    if (image.width == 0 || image.height == 0 || !Convert(image, *format, out)) {
        std::fprintf(stderr, "texconv: %s could not be written\n", out);
        return 1;
    }
    return 0;
}
