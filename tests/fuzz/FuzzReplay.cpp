// Runs a fuzz target over every file of its seed corpus (and of any regression folder given),
// so that the ordinary test build keeps every input the fuzzers ever found.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The fuzz target linked into this program; each replayed file's whole contents go to it in one
// call.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size);

namespace {

// Reads the file in 4096-byte chunks, so any size works; an empty file reaches the target as a
// null pointer with size 0. It returns false only when the file cannot be opened, since a failed
// read just ends the loop.
bool ReplayFile(std::string const& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(f);
    LLVMFuzzerTestOneInput(bytes.empty() ? nullptr : bytes.data(), bytes.size());
    return true;
}

// Counts the inputs replayed under path: 1 for a plain file, the sum over entries for a folder
// walked recursively, or -1 on the first failure.
int ReplayPath(std::string const& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        std::fprintf(stderr, "no such corpus: %s\n", path.c_str());
        return -1;
    }
    if (!S_ISDIR(st.st_mode)) {
        return ReplayFile(path) ? 1 : -1;
    }
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) {
        return -1;
    }
    int count = 0;
    while (dirent* entry = readdir(dir)) {
        std::string const name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        int const n = ReplayPath(path + "/" + name);
        // One failure below stops the whole walk, and the folder is closed before returning.
        if (n < 0) {
            closedir(dir);
            return -1;
        }
        count += n;
    }
    closedir(dir);
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    int total = 0;
    for (int i = 1; i < argc; ++i) {
        int const n = ReplayPath(argv[i]);
        if (n < 0) {
            return 1;
        }
        total += n;
    }
    std::printf("replayed %d inputs\n", total);
    // Fails when nothing was replayed, such as with no arguments or only empty folders, so an
    // empty corpus is never a pass.
    return total > 0 ? 0 : 1;
}
