// monkey_script SEED FRAMES [FILE]: the random input script of the seed, FRAMES frames long,
// written to FILE or to standard output.
#include "MonkeyScript.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Reads a whole decimal number of at most most. The first character must be a digit, which refuses
// what strtoull would take: leading space, '+' or '-', and the empty text.
bool ReadNumber(char const* const text, unsigned long long const most, unsigned long long& value) {
    char* end = nullptr;
    // strtoull sets errno only on failure (ERANGE on overflow), so it is cleared first.
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return *text >= '0' && *text <= '9' && *end == '\0' && errno == 0 && value <= most;
}

}  // namespace

int main(int const argc, char** const argv) {
    unsigned long long seed = 0;
    unsigned long long frames = 0;
    // The host plays at most an hour.
    constexpr unsigned long long kMostFrames = 3600ULL * 60;
    if ((argc != 3 && argc != 4) || !ReadNumber(argv[1], ~0ULL, seed) ||
        !ReadNumber(argv[2], kMostFrames, frames) || frames < 2) {
        std::fprintf(stderr,
                     "usage: monkey_script SEED FRAMES [FILE]\n"
                     "  the random input script of SEED (a whole number), FRAMES frames (2 to "
                     "216000) long, to FILE or standard output\n");
        return 2;
    }
    std::string const text = monkey::MakeScript(seed, static_cast<int>(frames));
    // argv[3] is read only when argc is 4, the only case in which fopen can give null.
    FILE* const out = argc == 4 ? std::fopen(argv[3], "w") : stdout;
    if (out == nullptr) {
        std::fprintf(stderr, "monkey_script: cannot write %s: %s\n", argv[3], std::strerror(errno));
        return 1;
    }
    bool const written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // stdout is flushed but left open. A file is closed, and fclose can report buffered data that
    // failed to write.
    bool const closed = out == stdout ? std::fflush(out) == 0 : std::fclose(out) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "monkey_script: the script was not written whole\n");
        return 1;
    }
    return 0;
}
