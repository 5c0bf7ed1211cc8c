// The texture registry: one shared gfx::Texture per image name with a reference count, the
// loader heaps texture pixels may come from, and the texture list of the file-list feature.
#pragma once

#include "core/List.h"

namespace io {
class File;
}
namespace mem {
class Heap;
}

namespace gfx {

class Texture;

// Static members only. Used from the rendering thread; no lock.
class TextureManager {
public:
    struct tTexRes {
        int m_iRefCount;
        Texture* m_pTexture;  // owned by the registry
    };

    static constexpr int kLoaderHeapSlots = 4;

    TextureManager() = delete;

    // The shared texture of the path (names compare without their extensions, ignoring case and
    // slash direction), its count raised; or a new texture read from (path, queue, fullPath)
    // with the mipmap flag, registered with count 1, after which the upload list is drained
    // unless the platform is loading in the background.
    static Texture* CreateTexture(char const* path, bool queue, bool mipmap, bool fullPath);
    // One reference back; the texture is destroyed at zero. A texture the registry does not
    // hold is destroyed at once; null does nothing.
    static void ReleaseTexture(Texture* texture);
    // "TOTAL %dKB\n" (the VRAM in use), then "tex %s %d\n" per registered texture.
    static void DumpTextures(io::File* file);

    // The reference count of a registered texture; 0 when the registry does not hold it.
    static int GetRefCount(Texture const* texture);
    static unsigned GetCount();
    // The top loader heap, or null when none is pushed.
    static mem::Heap* GetLoaderHeap();

    // Exists only while it has entries.
    static Wug::ExpList<tTexRes>* s_pTextures;
    static mem::Heap* m_aLoaderHeap[kLoaderHeapSlots];
    static int m_iHeapStackPtr;  // top slot, -1 when empty

private:
    static constexpr unsigned kRegistryGrow = 32;
};

}  // namespace gfx
