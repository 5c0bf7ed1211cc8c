// arcpack <directory> <out.arc>: packs a directory tree into a data archive.
#include "archive/Archive.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: arcpack <directory> <out.arc>\n");
        return 2;
    }
    std::string error;
    if (!arc::PackDirectory(argv[1], argv[2], error)) {
        std::fprintf(stderr, "arcpack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
