// Shared by the texture and material tests: a real GL context from the EGL stand-in, a
// temporary title directory for loose files and archives, .oot file builders, and a fixture
// that fails a test which leaves textures, upload entries or VRAM behind.
#pragma once

#include "GlContext.h"
#include "HostSettings.h"
#include "archive/Archive.h"
#include "capture/Image.h"
#include "gfx/Material.h"
#include "gfx/State.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "io/IO_Archiver.h"
#include "io/IO_File.h"
#include "platform/TobbPlatform.h"
#include "vask/DebugCapture.h"
#include "vask/OpenGLConfig.h"

#include <ftw.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace textest {

using Bytes = std::vector<unsigned char>;

// Header fields of a .oot file; every other word is zero.
struct OotHeader {
    unsigned width;
    unsigned height;
    unsigned stride;
    unsigned format;
    unsigned offset;
};

inline void PutWord(Bytes& bytes, std::size_t const at, unsigned const value) {
    for (unsigned i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

inline Bytes MakeOot(OotHeader const& header, Bytes const& data) {
    Bytes bytes(gfx::oot::kHeaderBytes, 0);
    bytes.reserve(bytes.size() + data.size());
    PutWord(bytes, 4 * gfx::oot::kWordWidth, header.width);
    PutWord(bytes, 4 * gfx::oot::kWordHeight, header.height);
    PutWord(bytes, 4 * gfx::oot::kWordStride, header.stride);
    PutWord(bytes, 4 * gfx::oot::kWordFormat, header.format);
    PutWord(bytes, 4 * gfx::oot::kWordDataOffset, header.offset);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// Bytes that differ from their neighbours, so a misplaced row or column shows.
inline Bytes Pattern(std::size_t const size, unsigned const seed) {
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<unsigned char>((i * 7 + (i >> 8) * 13 + seed) & 0xFF);
    }
    return out;
}

inline unsigned BitsPerPixel(unsigned const format) {
    static unsigned const kBits[gfx::oot::kFormatCount] = {16, 16, 16, 32, 1, 1, 1, 8};
    return kBits[format];
}

inline std::size_t RowBytes(unsigned const stride, unsigned const format) {
    return ((static_cast<std::size_t>(stride) * BitsPerPixel(format) - 1) >> 3) + 1;
}

// A well-formed file of rows stored rows of stride pixels, filled with Pattern(seed).
inline Bytes ValidOot(unsigned const width, unsigned const height, unsigned const stride,
                      unsigned const rows, unsigned const format, unsigned const seed = 1) {
    return MakeOot({width, height, stride, format, gfx::oot::kHeaderBytes},
                   Pattern(RowBytes(stride, format) * rows, seed));
}

inline std::string Captured() {
    return Halvorin::Vask::CapturedDebugText();
}

inline int RemoveEntry(char const* path, struct stat const*, int, struct FTW*) {
    return std::remove(path);
}

// Every test runs with a GL context current, an empty title directory and no platform stand-in
// for missing images unless it sets one.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(gltest::StartGl(m_pPlatform));
        char pattern[] = "/tmp/gt_tex_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_sRoot = std::string(pattern) + "/";
        HostSetTitlePath(m_sRoot.c_str());
        Halvorin::Vask::SetDebugEcho(false);
        Halvorin::Vask::ClearDebugCapture();
    }

    void TearDown() override {
        EXPECT_EQ(gfx::TextureManager::s_pTextures, nullptr) << "a test left textures registered";
        EXPECT_EQ(gfx::Texture::s_lPreloaded, nullptr) << "a test left textures waiting";
        EXPECT_EQ(gfx::Texture::GetVRAMUsage(), 0) << "a test left textures in VRAM";
        gfx::MaterialManager::Cleanup();
        gfx::Texture::s_bKeepResident = false;
        io::Archiver::CloseVirtualFile(0);
        io::Archiver::DestroyArchive();
        io::Archiver::CloseArchive();
        HostResetSettings();
        Halvorin::Vask::SetDebugEcho(true);
        if (m_pPlatform != nullptr) {
            grelm::TobbPlatform::Cleanup();
            delete m_pPlatform;
            grelm::Platform::m_pPlatform = nullptr;
        }
        gfx::State::ResetCache();
        nftw(m_sRoot.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    // A loose file of the title directory (sub-directories made as needed).
    void WriteTitle(std::string const& name, Bytes const& bytes) const {
        std::string const path = m_sRoot + name;
        for (std::size_t slash = path.find('/', m_sRoot.size()); slash != std::string::npos;
             slash = path.find('/', slash + 1)) {
            mkdir(path.substr(0, slash).c_str(), 0755);
        }
        FILE* const file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << path;
        if (!bytes.empty()) {
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        }
        std::fclose(file);
    }

    // Packs entries into the title's data.arc with our packer and loads it.
    void LoadArchive(std::vector<arc::Entry> entries) const {
        Bytes image;
        std::string error;
        ASSERT_TRUE(arc::BuildArchive(std::move(entries), image, error)) << error;
        WriteTitle("data.arc", image);
        ASSERT_TRUE(io::Archiver::LoadArc("data.arc"));
    }

    // The stand-in picture for missing files: an 8 x 4 alpha-8 image in the title directory.
    void InstallMissingImage() {
        WriteTitle("stock/missingimage.oot", ValidOot(8, 4, 8, 4, gfx::oot::kAlpha8, 99));
        m_pPlatform->m_sMissingImagePath = "stock/missingimage.png";
    }

    static capture::Image Frame() {
        capture::Image image;
        EXPECT_TRUE(capture::ReadFrame(image));
        return image;
    }

    grelm::TobbPlatform* m_pPlatform = nullptr;
    std::string m_sRoot;
};

}  // namespace textest
