// logview: prints a learning log (the device's JSON lines) as an indented outline of its scopes
// with their answers, hints, rewards and level changes. Lines that are no record are named on
// standard error and left out.
#include "logview/LogView.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc > 2 ||
        (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::fprintf(stderr, "usage: logview [learning log, default standard input]\n");
        return 2;
    }
    std::stringstream text;
    if (argc == 2 && std::string(argv[1]) != "-") {
        std::ifstream file(argv[1], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "logview: cannot read %s\n", argv[1]);
            return 1;
        }
        text << file.rdbuf();
    } else {
        text << std::cin.rdbuf();
    }
    std::vector<std::string> problems;
    std::string const outline = logview::Outline(text.str(), problems);
    std::fwrite(outline.data(), 1, outline.size(), stdout);
    for (std::string const& problem : problems) {
        std::fprintf(stderr, "logview: %s\n", problem.c_str());
    }
    return 0;
}
