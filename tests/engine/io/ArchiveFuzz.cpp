// Fuzz target: the input is a data.arc; it is loaded and every entry it lists is opened by its
// path through io::File and read to its end.
#include "io/IO_Archiver.h"
#include "io/IO_File.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Bounds the work one input can ask for (a packed entry may claim gigabytes).
constexpr std::size_t kMaxBytesPerInput = 16u << 20;

std::size_t ReadEntry(std::string const& path, std::size_t const budget) {
    io::File* const file = io::File::Open(path.c_str(), io::File::kReadBinary, false);
    if (file == nullptr) {
        return 0;
    }
    int const size = file->GetSize();
    std::size_t total = 0;
    if (size >= 0 && static_cast<std::size_t>(size) <= 65536) {
        int got = 0;
        delete[] file->ReadWholeFile(&got);
        if (got < 0 || got > size) {
            std::abort();
        }
        total = static_cast<std::size_t>(got);
    } else {
        unsigned char chunk[4096];
        int n = 0;
        while (total < budget && (n = file->Read(chunk, sizeof(chunk), sizeof(chunk))) > 0) {
            total += static_cast<std::size_t>(n);
        }
        if (total > static_cast<std::size_t>(size)) {
            std::abort();
        }
    }
    io::File::Close(file);
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (!support::FuzzTitle("fuzz_arc").WriteTitle("data.arc", data, size)) {
        std::abort();
    }
    support::ClearCaptured();

    if (io::Archiver::LoadArc("data.arc")) {
        // Walk the directory tree; every file node is looked up again by its path.
        std::vector<std::pair<unsigned, std::string>> directories = {{0, ""}};
        std::size_t budget = kMaxBytesPerInput;
        while (!directories.empty()) {
            auto const [node, prefix] = directories.back();
            directories.pop_back();
            unsigned const* const words = io::Archiver::s_pVirtual[node].m_aWord;
            for (unsigned i = 0; i < words[io::kDirSubCount]; ++i) {
                unsigned const sub = words[io::kDirFirstSub] + i;
                directories.emplace_back(
                    sub, prefix +
                             (io::Archiver::s_strVirtual +
                              io::Archiver::s_pVirtual[sub].m_aWord[io::kNodeName]) +
                             "/");
            }
            for (unsigned i = 0; i < words[io::kDirFileCount] && budget > 0; ++i) {
                unsigned const file = words[io::kDirFirstFile] + i;
                std::string const path =
                    prefix + (io::Archiver::s_strVirtual +
                              io::Archiver::s_pVirtual[file].m_aWord[io::kNodeName]);
                std::size_t const used = ReadEntry(path, budget);
                budget -= used < budget ? used : budget;
            }
        }
    }
    io::Archiver::DestroyArchive();
    io::Archiver::CloseArchive();
    return 0;
}
