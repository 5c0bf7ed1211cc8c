// The texture registry: textures shared by name with reference counts.
#include "gfx/TextureManager.h"

#include "base/Str.h"
#include "gfx/Texture.h"
#include "io/IO_File.h"
#include "platform/Platform.h"

#include <cstdint>

namespace gfx {

// Created by the first CreateTexture and deleted by ReleaseTexture when its last entry goes, so
// every reader must check for null.
Wug::ExpList<TextureManager::tTexRes>* TextureManager::s_pTextures = nullptr;
mem::Heap* TextureManager::m_aLoaderHeap[TextureManager::kLoaderHeapSlots] = {};
// -1 means no loader heap is pushed, which makes GetLoaderHeap return null.
int TextureManager::m_iHeapStackPtr = -1;

namespace {

// Index of the entry holding texture, or -1.
int FindEntry(Texture const* const texture) {
    Wug::ExpList<TextureManager::tTexRes> const* const list = TextureManager::s_pTextures;
    if (list == nullptr) {
        return -1;
    }
    // A linear search by pointer identity, not by name.
    for (unsigned i = 0; i < list->m_uiCount; ++i) {
        if ((*list)[i].m_pTexture == texture) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

Texture* TextureManager::CreateTexture(char const* const path, bool const queue, bool const mipmap,
                                       bool const fullPath) {
    // A null path is registered and compared as the empty name.
    char const* const name = path != nullptr ? path : "";
    if (s_pTextures == nullptr) {
        s_pTextures = new Wug::ExpList<tTexRes>(kRegistryGrow);
    }
    for (unsigned i = 0; i < s_pTextures->m_uiCount; ++i) {
        tTexRes& entry = (*s_pTextures)[i];
        // On a match the queue, mipmap and fullPath arguments of this call are ignored; the caller
        // gets the existing texture as it was first created.
        if (str::fcmp(entry.m_pTexture->m_sName, name) == 0) {
            ++entry.m_iRefCount;
            return entry.m_pTexture;
        }
    }
    Texture* const texture = new Texture(name, queue, fullPath);
    // Set before the upload list is drained below, so the upload of this texture already sees the
    // flag.
    texture->m_bMipmap = mipmap;
    grelm::Platform const* const platform = grelm::Platform::m_pPlatform;
    bool const background = platform != nullptr && platform->m_bBackgroundLoading;
    // A tile count of 0 means nothing is uploaded yet.
    if (!background && texture->m_uiTileCount == 0) {
        Texture::UploadPreloaded();
    }
    s_pTextures->Add(tTexRes{1, texture});
    return texture;
}

void TextureManager::ReleaseTexture(Texture* const texture) {
    // Null gets index -1 and reaches delete of a null pointer, which does nothing.
    int const index = texture != nullptr ? FindEntry(texture) : -1;
    if (index < 0) {
        // Not shared: its one owner gives it up.
        delete texture;
        return;
    }
    Wug::ExpList<tTexRes>& list = *s_pTextures;
    tTexRes& entry = list[static_cast<unsigned>(index)];
    if (--entry.m_iRefCount > 0) {
        return;
    }
    delete texture;
    // The last entry is moved into the freed slot, so entry order and the indexes of other
    // textures change.
    entry = list[list.m_uiCount - 1];
    --list.m_uiCount;
    if (list.m_uiCount == 0) {
        delete s_pTextures;
        s_pTextures = nullptr;
    }
}

void TextureManager::DumpTextures(io::File* const file) {
    char line[1024];
    // The VRAM actually in use, in KB.
    int length = str::print(line, sizeof(line), "TOTAL %dKB\n", Texture::GetVRAMUsage() >> 10);
    file->Write(line, length);
    for (unsigned i = 0; s_pTextures != nullptr && i < s_pTextures->m_uiCount; ++i) {
        Texture const* const texture = (*s_pTextures)[i].m_pTexture;
        // Image bytes from width, height and depth, not the stored stride or VRAM size; for
        // example, 256 x 128 at 16 bpp gives 65536. The 64-bit product avoids unsigned overflow.
        std::uint64_t const bytes = static_cast<std::uint64_t>(texture->m_uiWidth) *
                                    texture->m_uiHeight * texture->m_uiBpp / 8;
        length = str::print(line, sizeof(line), "tex %s %d\n", texture->m_sName,
                            static_cast<int>(bytes));
        file->Write(line, length);
    }
}

int TextureManager::GetRefCount(Texture const* const texture) {
    int const index = FindEntry(texture);
    return index < 0 ? 0 : (*s_pTextures)[static_cast<unsigned>(index)].m_iRefCount;
}

unsigned TextureManager::GetCount() {
    return s_pTextures != nullptr ? s_pTextures->m_uiCount : 0;
}

mem::Heap* TextureManager::GetLoaderHeap() {
    // An index outside the slots, beyond either end, yields null rather than reading past the
    // array.
    return m_iHeapStackPtr >= 0 && m_iHeapStackPtr < kLoaderHeapSlots
               ? m_aLoaderHeap[m_iHeapStackPtr]
               : nullptr;
}

}  // namespace gfx
