// Shared by the file-layer tests: byte builders, reading an io::File to its end, and a fixture on
// a scratch title tree that leaves no archive or stream behind.
#pragma once

#include "archive/Archive.h"
#include "io/IO_Archiver.h"
#include "io/IO_File.h"
#include "support/DebugCaptureGuard.h"
#include "support/Files.h"
#include "support/ScratchTitle.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace iotest {

using support::Bytes;
using support::Noise;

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

// A scratch title tree (title/ with its zzz/ folder for preload streams, the player's profile,
// the package's local data) and a quiet debug channel for every test.
class IoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(mkdir(Title("zzz").c_str(), 0755), 0); }

    std::string Title(std::string const& name = "") const { return m_title.Title(name); }
    std::string Profile(std::string const& name = "") const { return m_title.Profile(name); }
    std::string Local(std::string const& name = "") const { return m_title.Local(name); }

    // Packs entries into title/data.arc and loads it.
    void LoadArchive(std::vector<arc::Entry> entries, bool const endMarker = false) {
        Bytes image;
        std::string error;
        ASSERT_TRUE(arc::BuildArchive(std::move(entries), image, error, endMarker)) << error;
        ASSERT_TRUE(support::WriteFile(Title("data.arc"), image));
        ASSERT_TRUE(io::Archiver::LoadArc("data.arc"));
    }

    support::DebugCaptureGuard const m_capture;
    support::ScratchTitle const m_title{"io"};
};

}  // namespace iotest
