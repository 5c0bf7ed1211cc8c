// Shared by the texture and material tests: a real GL context from the EGL stand-in, a scratch
// title tree for loose files and archives, and a fixture that fails a test which leaves
// textures, upload entries or VRAM behind.
#pragma once

#include "OotFile.h"
#include "archive/Archive.h"
#include "capture/Image.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "io/IO_Archiver.h"
#include "platform/TobbPlatform.h"
#include "startup/Engine.h"
#include "support/DebugCaptureGuard.h"
#include "support/GlContext.h"
#include "support/ScratchTitle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace textest {

// Every test runs with a GL context current, an empty title directory and no platform stand-in
// for missing images unless it sets one.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(support::StartGl(m_pPlatform)); }

    // The engine goes first, so that what its singletons held is released before the count.
    void TearDown() override {
        startup::StopEngine();
        EXPECT_EQ(gfx::TextureManager::s_pTextures, nullptr) << "a test left textures registered";
        EXPECT_EQ(gfx::Texture::s_lPreloaded, nullptr) << "a test left textures waiting";
        EXPECT_EQ(gfx::Texture::GetVRAMUsage(), 0) << "a test left textures in VRAM";
    }

    // A loose file of the title directory (sub-directories made as needed).
    void WriteTitle(std::string const& name, Bytes const& bytes) const {
        ASSERT_TRUE(m_title.WriteTitle(name, bytes)) << name;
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

    support::DebugCaptureGuard const m_capture;
    support::ScratchTitle const m_title{"tex"};
    grelm::TobbPlatform* m_pPlatform = nullptr;
};

}  // namespace textest
