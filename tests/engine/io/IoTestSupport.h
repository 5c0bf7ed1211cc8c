// Shared by the file-layer tests: a temporary title/profile/local-data tree set into the
// platform stand-ins, byte helpers, and a fixture that leaves no archive or stream behind.
#pragma once

#include "HostSettings.h"
#include "archive/Archive.h"
#include "io/IO_Archiver.h"
#include "io/IO_File.h"
#include "vask/DebugCapture.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace iotest {

using Bytes = std::vector<unsigned char>;

inline Bytes ToBytes(std::string const& text) {
    return Bytes(text.begin(), text.end());
}

// Text-like bytes that LZMA packs well.
inline Bytes Compressible(std::size_t const size, unsigned const seed) {
    static char const* const kWords[] = {"<zone ", "name=\"", "Africa", "\" x=\"",
                                         "12",     "\"/>\n",  "ocean",  "tile"};
    Bytes out;
    unsigned state = seed;
    while (out.size() < size) {
        state = state * 1103515245u + 12345u;
        char const* word = kWords[(state >> 16) % 8];
        while (*word != '\0' && out.size() < size) {
            out.push_back(static_cast<unsigned char>(*word++));
        }
    }
    return out;
}

// Bytes that LZMA cannot shrink.
inline Bytes Noise(std::size_t const size, unsigned const seed) {
    Bytes out(size);
    unsigned state = seed;
    for (unsigned char& byte : out) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    return out;
}

inline void WriteBytes(std::string const& path, Bytes const& bytes) {
    FILE* const file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    }
    std::fclose(file);
}

inline Bytes ReadBytes(std::string const& path) {
    Bytes out;
    FILE* const file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return out;
    }
    int ch;
    while ((ch = std::fgetc(file)) != EOF) {
        out.push_back(static_cast<unsigned char>(ch));
    }
    std::fclose(file);
    return out;
}

// Reads an io::File to its end in chunks (at most limit bytes) and closes it.
inline Bytes ReadAndClose(io::File* file, std::size_t const limit = 1u << 26) {
    Bytes out;
    unsigned char chunk[777];  // not a multiple of the 1,024-byte packed blocks
    while (out.size() < limit) {
        int const n = file->Read(chunk, sizeof(chunk), sizeof(chunk));
        if (n <= 0) {
            break;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    io::File::Close(file);
    return out;
}

inline std::string Captured() {
    return Halvorin::Vask::CapturedDebugText();
}

inline int RemoveEntry(char const* path, struct stat const*, int, struct FTW*) {
    return std::remove(path);
}

// A fresh directory tree: <root>/title/, <root>/profiles/player1/, <root>/local/pkg/, set as
// the stand-ins' directories with player 1 current. Removed again with everything in it.
class IoTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/gt_io_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_sRoot = pattern;
        for (char const* sub :
             {"/title", "/title/zzz", "/profiles", "/profiles/player1", "/local", "/local/pkg"}) {
            ASSERT_EQ(mkdir((m_sRoot + sub).c_str(), 0755), 0);
        }
        HostSetTitlePath((m_sRoot + "/title").c_str());
        HostSetProfilePath((m_sRoot + "/profiles").c_str());
        HostSetLocalDataPath((m_sRoot + "/local").c_str());
        HostSetPackageID("pkg");
        HostSetPlayerID(1);
        Halvorin::Vask::SetDebugEcho(false);
        Halvorin::Vask::ClearDebugCapture();
    }

    void TearDown() override {
        // Streams left by a failed test are drained through their own operations.
        for (int guard = 0; guard < 1000 && io::Archiver::s_lMtp != nullptr; ++guard) {
            if (!io::Archiver::s_bMtp) {
                io::Archiver::MtpOpen(io::Archiver::GetMtpPending());
            }
            io::Archiver::MtpClose();
        }
        io::Archiver::CloseVirtualFile(0);
        io::Archiver::DestroyArchive();
        io::Archiver::CloseArchive();
        io::File::SetFilenamePrefix("");
        io::File::s_bUsingFullPath = false;
        HostResetSettings();
        Halvorin::Vask::SetDebugEcho(true);
        nftw(m_sRoot.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    std::string Title(std::string const& name = "") const { return m_sRoot + "/title/" + name; }
    std::string Profile(std::string const& name = "") const {
        return m_sRoot + "/profiles/player1/" + name;
    }
    std::string Local(std::string const& name = "") const { return m_sRoot + "/local/pkg/" + name; }

    // Packs entries into title/data.arc and loads it.
    void LoadArchive(std::vector<arc::Entry> entries, bool const endMarker = false) {
        Bytes image;
        std::string error;
        ASSERT_TRUE(arc::BuildArchive(std::move(entries), image, error, endMarker)) << error;
        WriteBytes(Title("data.arc"), image);
        ASSERT_TRUE(io::Archiver::LoadArc("data.arc"));
    }

    std::string m_sRoot;
};

}  // namespace iotest
