// Fuzz target: the input is a data.arc. Once loaded, every file node of its directory is read by
// its index (nodes the binary search cannot find included) and again by its path through
// io::File; the two reads must agree. Reads go past each entry's end, a second entry is asked for
// while one is open, the archive is closed and reopened half way, and every "zzz/<name>.mtp" of
// the archive is loaded as a preload stream and its entries read.
#include "io/IO_Archiver.h"
#include "io/IO_File.h"
#include "startup/Engine.h"
#include "support/DebugCaptureGuard.h"
#include "support/FuzzHeap.h"
#include "support/ScratchTitle.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Bounds the work one input can ask for (a packed entry may claim gigabytes).
constexpr std::size_t kMaxBytesPerEntry = 256u << 10;
constexpr std::size_t kMaxBytesPerInput = 1u << 20;
constexpr int kMaxStreamEntries = 64;

using io::Archiver;

struct FileNode {
    unsigned m_uiNode;
    std::string m_sPath;
};

void Check(bool const condition) {
    if (!condition) {
        std::abort();
    }
}

// The file nodes reachable from the root, with their paths.
std::vector<FileNode> WalkDirectory() {
    std::vector<FileNode> files;
    std::vector<std::pair<unsigned, std::string>> directories = {{0, ""}};
    while (!directories.empty()) {
        auto const [node, prefix] = directories.back();
        directories.pop_back();
        unsigned const* const words = Archiver::s_pVirtual[node].m_aWord;
        for (unsigned i = 0; i < words[io::kDirSubCount]; ++i) {
            unsigned const sub = words[io::kDirFirstSub] + i;
            Check(sub > node && sub < Archiver::s_uiVirtual);
            directories.emplace_back(sub, prefix +
                                              (Archiver::s_strVirtual +
                                               Archiver::s_pVirtual[sub].m_aWord[io::kNodeName]) +
                                              "/");
        }
        for (unsigned i = 0; i < words[io::kDirFileCount]; ++i) {
            unsigned const file = words[io::kDirFirstFile] + i;
            Check(file > node && file < Archiver::s_uiVirtual);
            files.push_back({file, prefix + (Archiver::s_strVirtual +
                                             Archiver::s_pVirtual[file].m_aWord[io::kNodeName])});
        }
    }
    return files;
}

// A read of at most chunk bytes that stops at the budget.
unsigned Want(std::size_t const chunk, std::size_t const done, std::size_t const budget) {
    return static_cast<unsigned>(budget - done < chunk ? budget - done : chunk);
}

// The open entry's bytes up to its end (or the budget), then reads past the end, which must
// deliver nothing.
std::vector<unsigned char> ReadOpenEntry(unsigned const node, std::size_t const budget) {
    unsigned const size = Archiver::GetVirtualFileSize(node);
    std::vector<unsigned char> bytes;
    unsigned char chunk[3000];
    unsigned n = 0;
    while (bytes.size() < budget &&
           (n = Archiver::ReadVirtualFile(node, Want(sizeof(chunk), bytes.size(), budget), chunk)) >
               0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    Check(bytes.size() <= size && Archiver::GetVirtualFileRead() == bytes.size());
    if (bytes.size() == size) {
        Check(Archiver::ReadVirtualFile(node, sizeof(chunk), chunk) == 0);
    }
    return bytes;
}

// The same entry through io::File, with a second entry asked for while it is open.
std::vector<unsigned char> ReadByPath(FileNode const& entry, FileNode const& other,
                                      std::size_t const budget) {
    std::vector<unsigned char> bytes;
    io::File* const file = io::File::Open(entry.m_sPath.c_str(), io::File::kReadBinary, false);
    if (file == nullptr) {
        return bytes;
    }
    Check(file->IsArchiveEntry());
    // One entry at a time: the second is refused, and the first reads on undisturbed.
    io::File* const second = io::File::Open(other.m_sPath.c_str(), io::File::kReadBinary, false);
    Check(second == nullptr || !second->IsArchiveEntry());
    io::File::Close(second);
    Check(!Archiver::OpenVirtualFile(other.m_uiNode));
    int const size = file->GetSize();
    if (size >= 0 && size <= 4096 && budget >= 4096) {
        int got = 0;
        char* const whole = file->ReadWholeFile(&got);
        Check(got >= 0 && got <= size);
        bytes.assign(whole, whole + got);
        delete[] whole;
    } else {
        unsigned char chunk[4096];
        int n = 0;
        while (bytes.size() < budget &&
               (n = file->Read(chunk, sizeof(chunk),
                               static_cast<int>(Want(sizeof(chunk), bytes.size(), budget)))) > 0) {
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        Check(size < 0 || bytes.size() <= static_cast<std::size_t>(size));
    }
    io::File::Close(file);
    return bytes;
}

// Lookups and calls the directory's users can make wrongly: none may reach outside the tables,
// and the building steps refuse to run outside LoadArc.
void AskAtTheEdges() {
    std::string const longName(1100, 'a');
    for (char const* path : {"", "/", "a//b", "a/", "\\a", longName.c_str()}) {
        Check(Archiver::FindVirtualFile(path) == 0 || path[0] == '\\');
    }
    Check(Archiver::FindVirtualFile("a", Archiver::s_uiVirtual) == 0 &&
          Archiver::FindVirtualDirectory("a", Archiver::s_uiVirtual) == 0);
    Check(Archiver::GetVirtualFileSize(0) == 0 &&
          Archiver::GetVirtualFileSize(Archiver::s_uiVirtual) == 0);
    unsigned char byte = 0;
    Check(Archiver::ReadVirtualFile(1, 1, &byte) == 0 && !Archiver::OpenVirtualFile(0) &&
          !Archiver::OpenVirtualFile(Archiver::s_uiVirtual));
}

// A stream's entries in turn, alternately read whole and closed early.
void DrainStream() {
    for (int entry = 0; entry < kMaxStreamEntries && Archiver::IsMtpPending(); ++entry) {
        if (Archiver::GetMtpPending() == 0) {
            break;
        }
        Check(io::File::Exists(Archiver::s_strPending, false));
        io::File* const file = io::File::Open(Archiver::s_strPending, io::File::kReadBinary, false);
        Check(file != nullptr && file->IsStreamEntry());
        unsigned char chunk[2000];
        std::size_t total = 0;
        int n = 0;
        std::size_t const limit = entry % 2 == 0 ? kMaxBytesPerEntry : 10;
        while (total < limit && (n = file->Read(chunk, sizeof(chunk), sizeof(chunk))) > 0) {
            total += static_cast<std::size_t>(n);
        }
        Check(total <= static_cast<std::size_t>(file->GetSize()));
        io::File::Close(file);
    }
    startup::StopFiles();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    Check(support::FuzzTitle("fuzz_arc").WriteTitle("data.arc", data, size));
    support::ClearCaptured();
    support::FuzzHeapScope const heap;

    if (Archiver::LoadArc("data.arc")) {
        std::vector<FileNode> const files = WalkDirectory();
        std::size_t budget = kMaxBytesPerInput;
        for (std::size_t i = 0; i < files.size() && budget > 0; ++i) {
            FileNode const& entry = files[i];
            if (i == files.size() / 2) {
                Archiver::CloseArchive();
                Check(!Archiver::IsLoaded() && !Archiver::OpenVirtualFile(entry.m_uiNode));
                Archiver::ReopenArchive();
                Check(Archiver::IsLoaded());
            }
            std::size_t const limit = budget < kMaxBytesPerEntry ? budget : kMaxBytesPerEntry;
            Check(Archiver::OpenVirtualFile(entry.m_uiNode));
            std::vector<unsigned char> const byIndex = ReadOpenEntry(entry.m_uiNode, limit);
            Archiver::CloseVirtualFile(entry.m_uiNode);
            budget -= byIndex.size() < budget ? byIndex.size() : budget;
            // Only where the lookup finds this very node must the path give the same bytes.
            if (Archiver::FindVirtualFile(entry.m_sPath.c_str()) == entry.m_uiNode) {
                std::vector<unsigned char> const byPath =
                    ReadByPath(entry, files[(i + 1) % files.size()], limit);
                // A damaged entry reads short, and where its last decoding step ends depends on
                // the read sizes: the two reads agree on what both delivered, and differ in
                // length only when the damage was reported.
                std::size_t const common =
                    byPath.size() < byIndex.size() ? byPath.size() : byIndex.size();
                Check(std::equal(byPath.begin(), byPath.begin() + common, byIndex.begin()));
                Check(byPath.size() == byIndex.size() ||
                      support::Captured().find("is damaged") != std::string::npos);
            }
            Check(Archiver::GetVirtualFileRead() == 0);
        }
        AskAtTheEdges();
        for (FileNode const& entry : files) {
            std::string const& path = entry.m_sPath;
            if (path.size() > 8 && path.compare(0, 4, "zzz/") == 0 &&
                path.compare(path.size() - 4, 4, ".mtp") == 0) {
                Archiver::LoadMtp(path.substr(4, path.size() - 8).c_str());
                DrainStream();
                Check(Archiver::s_lMtp == nullptr && Archiver::s_pArc == nullptr);
                Archiver::LoadArc("data.arc");
            }
        }
    }
    startup::StopFiles();
    Check(!Archiver::LoadArc("missing.arc") && !Archiver::IsLoaded());
    return 0;
}
