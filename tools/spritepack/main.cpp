// spritepack [--pages N] <description> <frames folder> <output folder>: builds one sprite pack
// from the description and the frame pictures it names, writing the pack's files (paths as in
// the data) below the output folder. The page pictures are PNG; texconv turns them into
// textures. With --pages the pack must fill exactly N pages: a build that lists the pages it
// converts fails here, naming the count, instead of leaving a page out of the data.
#include "spritepack/SpritePackTool.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    long expectedPages = -1;
    if (argc == 6 && std::strcmp(argv[1], "--pages") == 0) {
        char* end = nullptr;
        expectedPages = std::strtol(argv[2], &end, 10);
        if (*end != '\0' || end == argv[2] || expectedPages < 1) {
            expectedPages = 0;
        }
        argv += 2;
        argc -= 2;
    }
    if (argc != 4 || expectedPages == 0) {
        std::fprintf(stderr,
                     "usage: spritepack [--pages N] <description> <frames folder> <output folder>\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::fprintf(stderr, "spritepack: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << input.rdbuf();
    std::string error;
    spritepack::Description description;
    spritepack::Pack pack;
    std::string const frames = std::string(argv[2]) + "/";
    auto const load = [&frames](std::string const& file, capture::Image& out) {
        return capture::ReadPng((frames + file).c_str(), out);
    };
    if (!spritepack::ParseDescription(text.str(), description, error) ||
        !spritepack::BuildPack(description, load, pack, error)) {
        std::fprintf(stderr, "spritepack: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (expectedPages > 0 && pack.pages.size() != static_cast<std::size_t>(expectedPages)) {
        std::fprintf(stderr, "spritepack: %s: the pack fills %zu pages, the build expects %ld\n",
                     argv[1], pack.pages.size(), expectedPages);
        return 1;
    }
    if (!spritepack::WritePack(pack, argv[3], error)) {
        std::fprintf(stderr, "spritepack: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    for (spritepack::File const& file : pack.files) {
        std::printf("%s\n", file.path.c_str());
    }
    for (spritepack::Page const& page : pack.pages) {
        std::printf("%s\n", page.path.c_str());
    }
    return 0;
}
