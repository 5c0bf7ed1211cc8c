// Textures on a real GL context: reading .oot files from the archive and from disk, tiling,
// VRAM accounting, the upload list, the missing image, damaged files, and the upload and unload
// faults that used to read freed pixels or leak GL names.
#include "TextureFixture.h"

#include <GLES/gl.h>

#include <cstring>
#include <memory>

namespace {

using gfx::State;
using gfx::Texture;
using textest::Bytes;
using textest::ValidOot;
namespace oot = gfx::oot;

class TextureReadTest : public textest::TextureTest {};

// Ratio shifts the numerator into 16.16 and then divides, truncating. For example, (300 << 16) /
// 512 = 38400, the raw value of 300/512. The numerator must stay below 65536 so the shift fits in
// 32 bits.
math::Fixed Ratio(unsigned const numerator, unsigned const denominator) {
    return math::Fixed::FromRaw(static_cast<int32_t>((numerator << 16) / denominator));
}

TEST_F(TextureReadTest, ReadsTheOotOfThePngNameFromTheArchive) {
    Bytes const file = ValidOot(300, 200, 512, 256, oot::kRGBA4444, 5);
    LoadArchive({{"images/map.oot", file}});
    // The second flag queues the texture for upload, and this constructor only reads the file.
    // Asking for the .png name must find the .oot entry in the archive.
    std::unique_ptr<Texture> texture(new Texture("images/map.png", true, false));

    // The stored name carries the .oot extension in place of the one requested.
    EXPECT_STREQ(texture->m_sName, "images/map.oot");
    EXPECT_EQ(texture->m_uiWidth, 300u);
    EXPECT_EQ(texture->m_uiHeight, 200u);
    EXPECT_EQ(texture->m_uiStride, 512u);
    EXPECT_EQ(texture->m_uiRows, 256u);
    EXPECT_EQ(texture->m_uiBpp, 16u);
    // Row bytes follow the stride, not the width: 512 texels x 2 bytes = 1024.
    EXPECT_EQ(texture->m_uiRowBytes, 1024u);
    EXPECT_EQ(texture->m_uiChannelKind, static_cast<unsigned>(Texture::kChannelsRGBA));
    // Everything after the header counts as pixel data, and it is kept as an exact copy until
    // upload.
    EXPECT_EQ(texture->m_uiDataSize, file.size() - oot::kHeaderBytes);
    ASSERT_NE(texture->m_pData, nullptr);
    EXPECT_EQ(std::memcmp(texture->m_pData, file.data() + oot::kHeaderBytes, texture->m_uiDataSize),
              0);
    EXPECT_EQ(Texture::GetPreloadedCount(), 1u);
    EXPECT_FALSE(texture->m_bInVRAM);

    Texture::UploadPreloaded();
    EXPECT_TRUE(texture->m_bInVRAM);
    EXPECT_EQ(texture->m_uiTileCount, 1u);
    EXPECT_EQ(texture->m_pData, nullptr) << "pixels are freed once uploaded";
    EXPECT_EQ(texture->m_uiDataSize, 0u);
    // The account uses the padded 512 x 256 tile at 2 bytes per texel, which is 262144 bytes.
    EXPECT_EQ(texture->m_iVRAMBytes, 2 * 512 * 256);
    EXPECT_EQ(Texture::GetVRAMUsage(), 2 * 512 * 256);
    EXPECT_EQ(Texture::s_lPreloaded, nullptr) << "the drained list is deleted";
    EXPECT_EQ(glIsTexture(texture->m_pGLNames[0]), GL_TRUE);
}

TEST_F(TextureReadTest, FullPathReadsFromDiskPastTheArchive) {
    WriteTitle("loose/a.oot", ValidOot(4, 4, 4, 4, oot::kAlpha8));
    std::string const path = m_title.Title("loose/a.png");
    // The third flag takes the name as a full path, so the loose file is read from disk even
    // though the name is absolute.
    std::unique_ptr<Texture> texture(new Texture(path.c_str(), false, true));
    EXPECT_EQ(texture->m_uiWidth, 4u);
    EXPECT_EQ(texture->m_uiBpp, 8u);
    EXPECT_EQ(Texture::GetPreloadedCount(), 0u) << "not queued without the queue flag";
}

// Tiles of M = 512 pixels: rows from the height, columns from the stride; the last column and
// row are what is left of the stride and of the stored rows. VRAM counts each tile padded to
// powers of two.
TEST_F(TextureReadTest, TilesAndPadFactorsFollowTheStoredRectangle) {
    struct Case {
        unsigned width, height, stride, rows, format;
        unsigned tileRows, tileCols, lastWidth, lastHeight;
        math::Fixed padX, padY;
        int vram;
    };
    // Take the 640 x 480 case: the stride splits into columns of 512 and 128 texels, and the
    // height fits one row. The 480 rows pad to 512 in each tile. In the 1000 x 600 case, the pad
    // factors use what the picture leaves in the last tiles: 1000 - 512 = 488 and 600 - 512 = 88.
    Case const cases[] = {
        {512, 512, 512, 512, oot::kRGB565, 1, 1, 512, 512, 1, 1, 2 * 512 * 512},
        {300, 200, 512, 256, oot::kRGB565, 1, 1, 512, 256, Ratio(300, 512), Ratio(200, 256),
         2 * 512 * 256},
        {300, 200, 300, 200, oot::kRGB565, 1, 1, 300, 200, Ratio(300, 512), Ratio(200, 256),
         2 * 512 * 256},
        {640, 480, 640, 480, oot::kRGBA8888, 1, 2, 128, 480, Ratio(128, 128), Ratio(480, 512),
         4 * (512 * 512 + 128 * 512)},
        {1000, 600, 1024, 1024, oot::kAlpha8, 2, 2, 512, 512, Ratio(488, 512), Ratio(88, 512),
         2 * 4 * 512 * 512},
    };
    for (Case const& c : cases) {
        WriteTitle("t.oot", ValidOot(c.width, c.height, c.stride, c.rows, c.format));
        std::unique_ptr<Texture> texture(new Texture("t.png", false, false));
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " stride " << c.stride);
        EXPECT_EQ(texture->m_uiTileRows, c.tileRows);
        EXPECT_EQ(texture->m_uiTileCols, c.tileCols);
        EXPECT_EQ(texture->m_uiLastTileWidth, c.lastWidth);
        EXPECT_EQ(texture->m_uiLastTileHeight, c.lastHeight);
        EXPECT_EQ(texture->GetPadX(), c.padX);
        EXPECT_EQ(texture->GetPadY(), c.padY);
        // Tile geometry and pad factors are checked before this upload because they are computed
        // when the file is read.
        ASSERT_TRUE(texture->VramUpload(false));
        EXPECT_EQ(texture->m_uiTileCount, c.tileRows * c.tileCols);
        EXPECT_EQ(texture->m_iVRAMBytes, c.vram);
        EXPECT_EQ(Texture::GetVRAMUsage(), c.vram);
    }
}

// Texel sizes of the account: 2 bytes for alpha and the packed 16-bit types, 4 for 8888; a
// generated mip chain adds its levels while both sides stay above 1.
TEST_F(TextureReadTest, VramBytesPerTexelAndMipChain) {
    struct Case {
        unsigned width, height, format;
        bool mipmap;
        int bytes;
    };
    // The 256 x 64 chain halves down to 8 x 2, then adds 4 x 1, and stops because its height has
    // reached 1. The alpha-8 case counts 2 bytes per texel: 2 x 64 x 64 = 8192.
    Case const cases[] = {
        {64, 64, oot::kAlpha8, false, 8192},
        {64, 64, oot::kRGBA5551, false, 8192},
        {64, 64, oot::kRGBA8888, false, 16384},
        {256, 64, oot::kRGBA4444, true,
         2 * (256 * 64 + 128 * 32 + 64 * 16 + 32 * 8 + 16 * 4 + 8 * 2 + 4 * 1)},
        // Padded into 512 x 256, with its chain as well.
        {300, 200, oot::kRGBA4444, true,
         2 * (512 * 256 + 256 * 128 + 128 * 64 + 64 * 32 + 32 * 16 + 16 * 8 + 8 * 4 + 4 * 2 +
              2 * 1)},
    };
    for (Case const& c : cases) {
        WriteTitle("t.oot", ValidOot(c.width, c.height, c.width, c.height, c.format));
        std::unique_ptr<Texture> texture(new Texture("t.png", false, false));
        texture->m_bMipmap = c.mipmap;
        ASSERT_TRUE(texture->VramUpload(false));
        EXPECT_EQ(texture->m_iVRAMBytes, c.bytes) << "format " << c.format;
        // Destroying the texture inside the loop returns its VRAM, so each case starts its account
        // from zero.
        texture.reset();
        EXPECT_EQ(Texture::GetVRAMUsage(), 0) << "destruction gives the bytes back";
    }
}

// The tile is bound first so that glGetTexParameteriv reads that tile's GL texture.
GLint TexParameter(Texture const& texture, unsigned const tile, GLenum const name) {
    texture.Bind(tile);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

TEST_F(TextureReadTest, UploadResetsEveryTileToNearestAndClamp) {
    // A width of 600 needs two tiles, so the loops check more than one GL texture.
    WriteTitle("t.oot", ValidOot(600, 16, 600, 16, oot::kRGBA4444));
    std::unique_ptr<Texture> texture(new Texture("t.png", false, false));
    texture->SetFilterMode(State::kFilterLinear);
    texture->SetWrapMode(State::kWrapRepeat, State::kWrapLeave, State::kWrapLeave);
    // Before upload, the filter mode is only cached on the object, and wrap calls are ignored.
    EXPECT_EQ(texture->m_eFilterMode, State::kFilterLinear) << "before upload the cache changes";
    EXPECT_EQ(texture->m_eWrapMode, State::kWrapLeave) << "before upload wrap changes nothing";

    // Upload sets nearest filtering and clamping on every tile, whatever was asked for earlier.
    ASSERT_TRUE(texture->VramUpload(false));
    EXPECT_EQ(texture->m_eFilterMode, State::kFilterNearest);
    EXPECT_EQ(texture->m_eWrapMode, State::kWrapClamp);
    for (unsigned tile = 0; tile < texture->m_uiTileCount; ++tile) {
        EXPECT_EQ(TexParameter(*texture, tile, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
        EXPECT_EQ(TexParameter(*texture, tile, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
        EXPECT_EQ(TexParameter(*texture, tile, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    }

    // Once uploaded, these setters reach the GL state of every tile.
    texture->SetWrapMode(State::kWrapRepeat, State::kWrapLeave, State::kWrapLeave);
    texture->SetFilterMode(State::kFilterLinear);
    for (unsigned tile = 0; tile < texture->m_uiTileCount; ++tile) {
        EXPECT_EQ(TexParameter(*texture, tile, GL_TEXTURE_WRAP_T), GL_REPEAT);
        EXPECT_EQ(TexParameter(*texture, tile, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    }
}

TEST_F(TextureReadTest, UploadListDrainsNewestFirstAndLivesOnlyWhileUsed) {
    WriteTitle("a.oot", ValidOot(8, 8, 8, 8, oot::kRGBA4444));
    WriteTitle("b.oot", ValidOot(8, 8, 8, 8, oot::kRGBA4444));
    std::unique_ptr<Texture> older(new Texture("a.png", true, false));
    std::unique_ptr<Texture> newer(new Texture("b.png", true, false));
    ASSERT_EQ(Texture::GetPreloadedCount(), 2u);
    Texture::UploadPreloaded();
    ASSERT_TRUE(older->m_bInVRAM && newer->m_bInVRAM);
    // The upload list is drained last-in first-out. The check relies on the earlier upload
    // receiving the lower GL name.
    EXPECT_LT(newer->m_pGLNames[0], older->m_pGLNames[0])
        << "the newest entry is uploaded first and gets the first GL name";

    // Destroying the only waiting texture deletes the list; the next append makes a new one.
    std::unique_ptr<Texture> waiting(new Texture("a.png", true, false));
    ASSERT_NE(Texture::s_lPreloaded, nullptr);
    waiting.reset();
    EXPECT_EQ(Texture::s_lPreloaded, nullptr);
    waiting.reset(new Texture("b.png", true, false));
    EXPECT_EQ(Texture::GetPreloadedCount(), 1u);
    // Removing the only entry by hand deletes the list, just as destruction does.
    Texture::RemoveFromPreloaded(waiting.get());
    EXPECT_EQ(Texture::s_lPreloaded, nullptr);
}

TEST_F(TextureReadTest, DestroyingTheBoundTextureUnbindsIt) {
    WriteTitle("t.oot", ValidOot(8, 8, 8, 8, oot::kRGBA4444));
    std::unique_ptr<Texture> texture(new Texture("t.png", false, false));
    ASSERT_TRUE(texture->VramUpload(false));
    texture->Bind(0);
    ASSERT_NE(State::m_pCurrTex, nullptr);
    // The destructor clears State's current-texture pointer when it points at this texture, so
    // State is not left holding a destroyed object.
    texture.reset();
    EXPECT_EQ(State::m_pCurrTex, nullptr);
}

// A missing file becomes the platform's missing image under the requested name, with a note on
// standard output and a warning on the debug channel.
TEST_F(TextureReadTest, MissingFileGivesTheMissingImageUnderTheRequestedName) {
    InstallMissingImage();
    testing::internal::CaptureStdout();
    std::unique_ptr<Texture> texture(new Texture("maps/nowhere.png", true, false));
    std::string const out = testing::internal::GetCapturedStdout();

    EXPECT_STREQ(texture->m_sName, "maps/nowhere.oot");
    EXPECT_EQ(texture->m_uiWidth, 8u);
    EXPECT_EQ(texture->m_uiHeight, 4u);
    EXPECT_EQ(texture->m_uiBpp, 8u);
    EXPECT_EQ(out, "Note: Image file for maps/nowhere.oot could not be loaded!\n");
    EXPECT_EQ(support::Captured(),
              "WARNING: Failed to load .oot texture file 'maps/nowhere.oot'\n");
    EXPECT_EQ(Texture::GetPreloadedCount(), 1u);
    Texture::UploadPreloaded();
    EXPECT_TRUE(texture->m_bInVRAM);
}

// With no stand-in to read, the texture stays empty: nothing is read from a file that is not
// there, nothing waits for upload, and an upload is refused.
TEST_F(TextureReadTest, MissingFileWithoutAFallbackLeavesAnEmptyTexture) {
    struct Case {
        char const* missingPath;
        char const* warning;
    };
    Case const cases[] = {
        {nullptr, ""},
        {"stock/absent.png",
         "WARNING: The missing image 'stock/absent.oot' could not be loaded either\n"},
    };
    for (Case const& c : cases) {
        m_pPlatform->m_sMissingImagePath = c.missingPath;
        support::ClearCaptured();
        testing::internal::CaptureStdout();
        std::unique_ptr<Texture> texture(new Texture("nowhere.png", true, false));
        // The captured note is discarded, because this test checks only the debug channel.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(texture->m_pData, nullptr);
        EXPECT_EQ(texture->m_uiWidth, 0u);
        EXPECT_EQ(texture->m_uiTileRows * texture->m_uiTileCols, 0u);
        // A texture with no tiles reports a pad factor of 1.
        EXPECT_EQ(texture->GetPadX(), 1);
        EXPECT_EQ(Texture::GetPreloadedCount(), 0u);
        EXPECT_NE(support::Captured().find(c.warning), std::string::npos) << support::Captured();
        // With no pixels, the upload is refused and the texture never counts as resident.
        EXPECT_FALSE(texture->VramUpload(true));
        EXPECT_FALSE(texture->m_bInVRAM);
    }
}

// The header fields are width, height, stride, format code and data offset, followed by dataBytes
// of patterned pixel data.
Bytes WithHeader(textest::OotHeader const& header, std::size_t const dataBytes) {
    return textest::MakeOot(header, textest::Pattern(dataBytes, 3));
}

// Damaged headers are treated as missing files: the missing image stands in, under the name
// that was asked for, and one debug line gives the reason.
TEST_F(TextureReadTest, DamagedFilesAreTreatedAsMissing) {
    struct Case {
        char const* what;
        Bytes file;
        char const* reason;
    };
    // Some cases need a worked number. In "rows short of the height", 16 rows of 16 x 4 bytes need
    // 1024 bytes, and 960 hold only 15. In "huge stride", 0x40000000 x 4 bytes is 2^32, which
    // wraps to 0 in 32-bit unsigned arithmetic, yet the shortfall must still be reported.
    Case const cases[] = {
        {"format code 8", WithHeader({4, 4, 4, 8, 64}, 64), "unknown format code"},
        {"format code 2^32-1", WithHeader({4, 4, 4, 0xFFFFFFFFu, 64}, 64), "unknown format code"},
        {"stride 0", WithHeader({4, 4, 0, oot::kAlpha8, 64}, 64), "stride below the width"},
        {"stride below width", WithHeader({8, 4, 4, oot::kAlpha8, 64}, 64),
         "stride below the width"},
        {"width 0", WithHeader({0, 4, 4, oot::kAlpha8, 64}, 64), "no pixels"},
        {"height 0", WithHeader({4, 0, 4, oot::kAlpha8, 64}, 64), "no pixels"},
        {"rows short of the height", WithHeader({16, 16, 16, oot::kRGBA8888, 64}, 64 * 15),
         "pixel data shorter than the image"},
        {"no pixel data", WithHeader({4, 4, 4, oot::kAlpha8, 64}, 0),
         "pixel data shorter than the image"},
        {"offset past the end", WithHeader({4, 4, 4, oot::kAlpha8, 4096}, 16),
         "data offset outside the file"},
        {"offset inside the header", WithHeader({4, 4, 4, oot::kAlpha8, 8}, 16),
         "data offset outside the file"},
        {"huge stride", WithHeader({4, 4, 0x40000000u, oot::kRGBA8888, 64}, 64),
         "pixel data shorter than the image"},
        // 1-bit rows of 12 pixels take two bytes each: 7 bytes hold 3 whole rows, not the 4 that
        // the bit count alone would give.
        {"1-bit rows cut short", WithHeader({12, 4, 12, oot::kAlpha1, 64}, 7),
         "pixel data shorter than the image"},
        {"shorter than the header", Bytes(40, 0), "shorter than its header"},
    };
    InstallMissingImage();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTitle("bad.oot", c.file);
        // Clearing the debug channel first means the search below sees only this case's reason.
        support::ClearCaptured();
        testing::internal::CaptureStdout();
        std::unique_ptr<Texture> texture(new Texture("bad.png", false, false));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Note: Image file for bad.oot could not be loaded!\n");
        EXPECT_STREQ(texture->m_sName, "bad.oot");
        EXPECT_EQ(texture->m_uiWidth, 8u) << "the missing image stands in";
        EXPECT_EQ(texture->m_uiHeight, 4u);
        EXPECT_NE(support::Captured().find(std::string("is not a usable .oot file: ") + c.reason),
                  std::string::npos)
            << support::Captured();
    }
}

TEST_F(TextureReadTest, OneBitRowsStartOnByteBoundaries) {
    // Each row of 12 one-bit pixels is rounded up to 2 bytes, so 8 bytes hold exactly the 4 rows.
    WriteTitle("mask.oot", textest::MakeOot({12, 4, 12, oot::kAlpha1, 64}, textest::Pattern(8, 0)));
    std::unique_ptr<Texture> texture(new Texture("mask.png", false, false));
    EXPECT_EQ(texture->m_uiWidth, 12u);
    EXPECT_EQ(texture->m_uiRowBytes, 2u);
    EXPECT_EQ(texture->m_uiRows, 4u);
    EXPECT_FALSE(texture->VramUpload(false)) << "1-bit pixels have no GL format";
    // A refused upload leaves the texture as it was read, pixels included.
    EXPECT_NE(texture->m_pData, nullptr) << "a refused upload keeps the pixels";
}

TEST_F(TextureReadTest, RamOnlyMasksAreNeverUploaded) {
    // The mask format marks the texture as RAM-only. UploadPreloaded passes over it, keeps its
    // pixels and logs that there is no GL format.
    WriteTitle("walk.oot", ValidOot(16, 16, 16, 16, oot::kMask));
    std::unique_ptr<Texture> texture(new Texture("walk.png", true, false));
    EXPECT_TRUE(texture->m_bRamOnly);
    Texture::UploadPreloaded();
    EXPECT_FALSE(texture->m_bInVRAM);
    EXPECT_NE(texture->m_pData, nullptr);
    EXPECT_NE(support::Captured().find("has no GL format"), std::string::npos);
}

// Uploading frees the pixels, so an unloaded texture cannot come back: it is not queued again,
// and an upload without pixels is refused instead of reading freed memory.
TEST_F(TextureReadTest, UnloadAfterPixelsWereFreedDoesNotQueueAReupload) {
    WriteTitle("t.oot", ValidOot(32, 32, 32, 32, oot::kRGBA4444));
    std::unique_ptr<Texture> texture(new Texture("t.png", true, false));
    Texture::UploadPreloaded();
    ASSERT_TRUE(texture->m_bInVRAM);
    ASSERT_EQ(texture->m_pData, nullptr);

    // Unloading frees the tiles and their VRAM. With no pixels left to upload again, nothing is
    // queued.
    texture->UnloadFromVRAM();
    EXPECT_FALSE(texture->m_bInVRAM);
    EXPECT_EQ(texture->m_uiTileCount, 0u);
    EXPECT_EQ(Texture::GetVRAMUsage(), 0);
    EXPECT_EQ(Texture::GetPreloadedCount(), 0u);
    EXPECT_FALSE(texture->VramUpload(true));
    EXPECT_NE(support::Captured().find("WARNING: Texture 't.oot' has no pixel data"),
              std::string::npos);
}

// With the pixels kept, an unloaded texture waits on the list and comes back in full.
TEST_F(TextureReadTest, KeptPixelsAllowUnloadAndReupload) {
    // Keeping the texture resident stops the upload from freeing the pixels, so an unload can
    // queue a reupload.
    Texture::s_bKeepResident = true;
    WriteTitle("t.oot", ValidOot(32, 32, 32, 32, oot::kRGBA4444));
    std::unique_ptr<Texture> texture(new Texture("t.png", true, false));
    Texture::UploadPreloaded();
    ASSERT_NE(texture->m_pData, nullptr);
    texture->UnloadFromVRAM();
    // The second unload finds the texture already out of VRAM and already queued, so it is not
    // added twice.
    texture->UnloadFromVRAM();
    EXPECT_EQ(Texture::GetPreloadedCount(), 1u) << "queued once, however often unloaded";
    Texture::UploadPreloaded();
    EXPECT_TRUE(texture->m_bInVRAM);
    // After the reupload, VRAM holds 32 x 32 x 2 = 2048 bytes, counted once.
    EXPECT_EQ(Texture::GetVRAMUsage(), 2 * 32 * 32);
}

// A second upload replaces the first: its GL textures are deleted and VRAM is counted once.
TEST_F(TextureReadTest, UploadingTwiceLeaksNoGlNames) {
    Texture::s_bKeepResident = true;
    // A width of 600 gives two tiles. Tile 0 is bound before the second upload, so a GL name still
    // in use gets deleted.
    WriteTitle("t.oot", ValidOot(600, 8, 600, 8, oot::kRGBA4444));
    std::unique_ptr<Texture> texture(new Texture("t.png", false, false));
    ASSERT_TRUE(texture->VramUpload(true));
    std::vector<unsigned> const first(texture->m_pGLNames,
                                      texture->m_pGLNames + texture->m_uiTileCount);
    int const bytes = Texture::GetVRAMUsage();
    texture->Bind(0);
    ASSERT_TRUE(texture->VramUpload(true));
    EXPECT_EQ(Texture::GetVRAMUsage(), bytes);
    for (unsigned const name : first) {
        bool reused = false;
        for (unsigned tile = 0; tile < texture->m_uiTileCount; ++tile) {
            reused = reused || texture->m_pGLNames[tile] == name;
        }
        // GL may hand a deleted name back for a new tile, so a reused name is accepted. Any other
        // old name must no longer be a texture.
        EXPECT_TRUE(reused || glIsTexture(name) == GL_FALSE) << "GL name " << name << " leaked";
    }

    // Once the pixels are gone a further upload keeps what is in VRAM.
    Texture::s_bKeepResident = false;
    // This upload frees the pixels because residency is no longer kept.
    ASSERT_TRUE(texture->VramUpload(true));
    ASSERT_EQ(texture->m_pData, nullptr);
    unsigned const resident = texture->m_pGLNames[0];
    // Without pixels but still in VRAM, the upload succeeds and leaves the tiles and account
    // untouched. That differs from the unloaded case above, where the same call is refused.
    EXPECT_TRUE(texture->VramUpload(true));
    EXPECT_EQ(texture->m_pGLNames[0], resident);
    EXPECT_EQ(Texture::GetVRAMUsage(), bytes);
}

// Counted residency: uploads nest, and only the last unload leaves VRAM; nothing is queued.
TEST_F(TextureReadTest, CountedResidencyNestsUploads) {
    // In counted mode, the queue flag puts nothing on the list. Each VramUpload adds to
    // m_iUploadCount and each unload takes one away, and only reaching zero leaves VRAM.
    m_pPlatform->m_bCountedResidency = true;
    WriteTitle("t.oot", ValidOot(16, 16, 16, 16, oot::kRGBA4444));
    std::unique_ptr<Texture> texture(new Texture("t.png", true, false));
    EXPECT_EQ(Texture::GetPreloadedCount(), 0u);
    ASSERT_TRUE(texture->VramUpload(false));
    ASSERT_TRUE(texture->VramUpload(false));
    EXPECT_EQ(texture->m_iUploadCount, 2);
    texture->UnloadFromVRAM();
    EXPECT_TRUE(texture->m_bInVRAM);
    texture->UnloadFromVRAM();
    EXPECT_FALSE(texture->m_bInVRAM);
    texture->UnloadFromVRAM();
    EXPECT_EQ(texture->m_iUploadCount, 0) << "never below zero";
    EXPECT_EQ(Texture::GetPreloadedCount(), 0u);
}

}  // namespace
