// The texture registry: sharing by name whatever the extension, reference counts, removal, the
// drain on creation, and the texture list of the file-list feature.
#include "TextureFixture.h"

#include "io/IO_File.h"

#include <string>

namespace {

using gfx::Texture;
using gfx::TextureManager;
using textest::ValidOot;
namespace oot = gfx::oot;

// Every test starts with four 16 x 8 RGBA4444 files, so the names the tests ask for resolve to
// real .oot files. The one under maps/ lets the name-matching test use a sub-directory.
class TextureManagerTest : public textest::TextureTest {
protected:
    void SetUp() override {
        textest::TextureTest::SetUp();
        for (char const* name : {"a.oot", "b.oot", "c.oot", "maps/world.oot"}) {
            WriteTitle(name, ValidOot(16, 8, 16, 8, oot::kRGBA4444));
        }
    }
};

TEST_F(TextureManagerTest, OneTexturePerNameWhateverTheExtensionOrSlash) {
    // The first flag is the queue flag that the tests below toggle. Because CreateTexture drains
    // the upload list, the texture is already in VRAM when the call returns.
    Texture* const texture = TextureManager::CreateTexture("maps/world.png", true, false, false);
    EXPECT_TRUE(texture->m_bInVRAM) << "creating drains the upload list";
    // These differ from the first name only in extension, letter case or slash direction, and each
    // must find the same registry entry.
    char const* const others[] = {"maps/world.oot", "MAPS/World.PNG", "maps\\world.png",
                                  "maps/world.jpg"};
    for (char const* other : others) {
        EXPECT_EQ(TextureManager::CreateTexture(other, true, false, false), texture) << other;
    }
    // One creation plus four lookups give five references, still held by the one entry.
    EXPECT_EQ(TextureManager::GetRefCount(texture), 5);
    EXPECT_EQ(TextureManager::GetCount(), 1u);
    for (int i = 0; i < 4; ++i) {
        TextureManager::ReleaseTexture(texture);
    }
    // Four releases take the count from 5 to 1, and the texture must stay registered until the
    // last one.
    EXPECT_EQ(TextureManager::GetRefCount(texture), 1) << "alive while one reference is held";
    TextureManager::ReleaseTexture(texture);
    EXPECT_EQ(TextureManager::s_pTextures, nullptr) << "the last release deletes the registry";
    EXPECT_EQ(Texture::GetVRAMUsage(), 0);
}

// The first request decides: a texture made without the queue flag stays out of VRAM even when
// it is asked for again with it.
TEST_F(TextureManagerTest, LaterRequestsLeaveTheTextureAsItIs) {
    // With the queue flag false, nothing puts the texture on the upload list, so nothing uploads
    // it.
    Texture* const mask = TextureManager::CreateTexture("a.png", false, false, false);
    EXPECT_FALSE(mask->m_bInVRAM);
    // The second flag asks for mipmaps, but the existing entry is returned unchanged with one more
    // reference. That is why the texture is released twice.
    EXPECT_EQ(TextureManager::CreateTexture("a.png", true, true, false), mask);
    EXPECT_FALSE(mask->m_bInVRAM);
    EXPECT_FALSE(mask->m_bMipmap);
    TextureManager::ReleaseTexture(mask);
    TextureManager::ReleaseTexture(mask);
}

TEST_F(TextureManagerTest, NewTextureDrainsEveryWaitingTexture) {
    // This texture is constructed directly with the queue flag, so it sits on the upload list
    // without being registered. CreateTexture then drains the whole list, not only its own
    // texture.
    Texture* const waiting = new Texture("b.png", true, false);
    Texture* const created = TextureManager::CreateTexture("a.png", true, true, false);
    EXPECT_TRUE(created->m_bMipmap);
    EXPECT_TRUE(created->m_bInVRAM);
    EXPECT_TRUE(waiting->m_bInVRAM);
    TextureManager::ReleaseTexture(created);
    TextureManager::ReleaseTexture(waiting);  // never registered: destroyed at once
    EXPECT_EQ(Texture::GetVRAMUsage(), 0);
}

TEST_F(TextureManagerTest, BackgroundLoadingLeavesTexturesWaiting) {
    // With background loading on, creation skips the drain and the texture waits on the list. It
    // reaches VRAM only when UploadPreloaded runs after the flag is cleared.
    m_pPlatform->m_bBackgroundLoading = true;
    Texture* const texture = TextureManager::CreateTexture("a.png", true, false, false);
    EXPECT_FALSE(texture->m_bInVRAM);
    EXPECT_EQ(Texture::GetPreloadedCount(), 1u);
    m_pPlatform->m_bBackgroundLoading = false;
    Texture::UploadPreloaded();
    EXPECT_TRUE(texture->m_bInVRAM);
    TextureManager::ReleaseTexture(texture);
}

TEST_F(TextureManagerTest, ReleasingTheMiddleEntryMovesTheLastIntoItsPlace) {
    Texture* const a = TextureManager::CreateTexture("a.png", true, false, false);
    Texture* const b = TextureManager::CreateTexture("b.png", true, false, false);
    Texture* const c = TextureManager::CreateTexture("c.png", true, false, false);
    // Releasing b from [a, b, c] must leave [a, c], with c moved into b's slot.
    TextureManager::ReleaseTexture(b);
    ASSERT_EQ(TextureManager::GetCount(), 2u);
    EXPECT_EQ((*TextureManager::s_pTextures)[0].m_pTexture, a);
    EXPECT_EQ((*TextureManager::s_pTextures)[1].m_pTexture, c);
    // A null release leaves the registry as it was.
    TextureManager::ReleaseTexture(nullptr);
    EXPECT_EQ(TextureManager::GetCount(), 2u);
    TextureManager::ReleaseTexture(a);
    TextureManager::ReleaseTexture(c);
}

TEST_F(TextureManagerTest, MissingImageIsSharedUnderTheRequestedName) {
    InstallMissingImage();
    // Standard output is captured to prove the note is printed once: the second request finds the
    // shared entry and reads nothing.
    testing::internal::CaptureStdout();
    Texture* const first = TextureManager::CreateTexture("gone.png", true, false, false);
    Texture* const second = TextureManager::CreateTexture("gone.png", true, false, false);
    std::string const out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(first, second);
    EXPECT_EQ(out, "Note: Image file for gone.oot could not be loaded!\n") << "read once";
    EXPECT_EQ(first->m_uiWidth, 8u);
    TextureManager::ReleaseTexture(first);
    TextureManager::ReleaseTexture(second);
}

// DumpTextures writes into a memory file. Its text is copied out, GetSize bytes long, before Close
// releases the buffer.
std::string Dump() {
    io::File* const file = io::File::OpenInMemory(io::File::kWriteBinary, 64);
    TextureManager::DumpTextures(file);
    std::string const text(reinterpret_cast<char const*>(file->GetMemFileBufferPtr()),
                           static_cast<std::size_t>(file->GetSize()));
    io::File::Close(file);
    return text;
}

// The total is the VRAM in use; each line gives the image's own size in bytes.
TEST_F(TextureManagerTest, DumpListsEveryRegisteredTexture) {
    // An empty registry dumps only the total line.
    EXPECT_EQ(Dump(), "TOTAL 0KB\n");
    WriteTitle("big.oot", ValidOot(300, 200, 512, 256, oot::kRGBA8888));
    Texture* const big = TextureManager::CreateTexture("big.png", true, false, false);
    Texture* const a = TextureManager::CreateTexture("a.png", false, false, false);
    // The total counts only VRAM: big is padded to 512 x 256 at 4 bytes, which is 524288 bytes, or
    // 512KB, and a was never uploaded. Each line gives the picture's own size instead: 300 x 200 x
    // 4 = 240000 for big and 16 x 8 x 2 = 256 for a.
    EXPECT_EQ(Dump(), "TOTAL 512KB\ntex big.oot 240000\ntex a.oot 256\n");
    EXPECT_EQ(io::File::s_pDumpTextures, &TextureManager::DumpTextures)
        << "the file list reaches the registry through the file layer's hook";
    TextureManager::ReleaseTexture(big);
    TextureManager::ReleaseTexture(a);
}

}  // namespace
