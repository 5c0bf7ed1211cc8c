// One image of the renderer: read from its ".oot" file, cut into GL textures (tiles) of at most
// the maximum texture size, uploaded through the upload list, and written back or converted in
// memory.
#pragma once

#include "base/Mutex.h"
#include "core/List.h"
#include "core/WugArray.h"
#include "gfx/State.h"
#include "math/Fixed.h"

namespace io {
class File;
}
namespace mem {
class Heap;
}

namespace gfx {

// The ".oot" file: a 64-byte header of sixteen little-endian 32-bit words, then the stored
// rows. Only the words named here carry meaning; the others are written as zero.
namespace oot {
constexpr unsigned kHeaderBytes = 64;
constexpr unsigned kHeaderWords = 16;
constexpr unsigned kWordWidth = 1;
constexpr unsigned kWordHeight = 2;
constexpr unsigned kWordStride = 3;  // pixels per stored row
constexpr unsigned kWordFormat = 9;
constexpr unsigned kWordDataOffset = 10;

// Format codes of word 9.
enum eFormat {
    kRGBA5551 = 0,
    kRGBA4444 = 1,
    kRGB565 = 2,
    kRGBA8888 = 3,
    kMask = 4,   // 1-bit mask kept in memory only
    kMask2 = 5,  // the same
    kAlpha1 = 6,
    kAlpha8 = 7,
};
constexpr unsigned kFormatCount = 8;
}  // namespace oot

class Texture {
public:
    // Channel kinds.
    enum eChannelKind {
        kChannelsAlpha = 0,
        kChannelsRGB = 1,
        kChannelsRGBA = 2,
    };
    // Indexes into m_aChannelBits.
    enum eChannel {
        kRed = 0,
        kGreen = 1,
        kBlue = 2,
        kAlpha = 3,
    };

    // Reads the ".oot" file of the path's stem (the last three characters become "oot"): as an
    // absolute path with fullPath, else through the file lookup. With queue the texture waits on
    // the upload list. A file that is missing or not a valid .oot is replaced by the platform's
    // missing image, the requested name kept; with no usable missing image the texture is left
    // empty (no pixels, nothing to upload).
    Texture(char const* path, bool queue, bool fullPath);
    // Empty: 16 bits per pixel, RGBA 4444, no pixels.
    Texture();
    ~Texture();
    Texture(Texture const&) = delete;
    Texture& operator=(Texture const&) = delete;

    // Uploads every tile from the pixel data and frees the pixels unless s_bKeepResident and
    // keep both ask to retain them. Refused (false, a debug line) without pixel data or without
    // a GL format for the layout (1-bit textures); an earlier upload's GL textures are deleted
    // first, so uploading twice leaks no GL names. A resident texture whose pixels are gone
    // stays as it is (true).
    bool VramUpload(bool keep);
    // Deletes the GL textures. The texture goes back on the upload list only when it still holds
    // the pixels to upload again.
    void UnloadFromVRAM();
    // Binds the GL texture of the tile through the state cache; a tile it does not have binds
    // none.
    void Bind(unsigned tile) const;
    void SetFilterMode(State::eTexFilterMode mode);
    void SetWrapMode(State::eTexWrapMode mode, State::eTexWrapMode u, State::eTexWrapMode v);

    unsigned GetPow2Width() const { return Pow2(m_uiWidth); }
    unsigned GetPow2Height() const { return Pow2(m_uiHeight); }
    // The share of the last tile's padded width (height) that holds image pixels; 1.0 when the
    // image fills its tiles.
    math::Fixed GetPadX() const;
    math::Fixed GetPadY() const;
    void ComputeTiles();
    void ProcessColorspace() const {}
    void SetName(char const* name);

    unsigned GetWidth() const { return m_uiWidth; }
    unsigned GetHeight() const { return m_uiHeight; }
    char const* GetName() const { return m_sName; }
    bool IsInVRAM() const { return m_bInVRAM; }
    bool HasPixels() const { return m_pData != nullptr; }

    // The writer and the pixel operations; each needs the pixel data in memory.
    // Takes pixels (a new[] buffer) as the new data of width x height, stride = width; the bit
    // depth and channel layout stay.
    void ReplaceResident(void* pixels, unsigned width, unsigned height);
    // To the new R, G, B, A widths (each at most the old); for one byte per present channel and
    // stride equal to the width. False when the pixels are not in that form.
    bool ConvertBpp(Wug::Array<unsigned, 4>& bits, mem::Heap* heap);
    // Box-filtered resampling to a new height (width scaled alike); 8, 16 and 32 bits per pixel.
    // False, with a debug line and the texture unchanged, when the width would scale to nothing.
    bool ResizeAndFilterToHeight(unsigned height);
    // Writes the ".oot" file of the texture's name through the file lookup ("wb"). False when
    // there are no pixels, when no format code holds the bit depth (a debug line), or when the
    // file cannot be written whole.
    bool Save() const;
    void SaveAsPng() const {}
    // The format code Save writes for the current layout.
    unsigned GetFormatCode() const;

    static int GetVRAMUsage() { return m_iVRAMUsage; }
    // Uploads every texture waiting on the upload list, newest first.
    static void UploadPreloaded();
    static void RemoveFromPreloaded(Texture* texture);
    // The number of textures waiting; 0 when there is no list.
    static unsigned GetPreloadedCount();

    static unsigned Pow2(unsigned value);

    // Fields in the order of the texture record. Read freely; the pixel operations and the
    // reader keep them consistent.
    unsigned m_uiTileCount;  // GL textures of the last upload; 0 while not in VRAM
    unsigned* m_pGLNames;    // m_uiTileCount names, row-major tile order
    unsigned m_uiDataSize;   // bytes of m_pData; 0 without pixels
    unsigned char* m_pData;  // m_uiRows stored rows of m_uiRowBytes
    char* m_sName;           // the requested path with its extension "oot"
    unsigned m_uiWidth;
    unsigned m_uiHeight;
    unsigned m_uiStride;  // pixels per stored row
    unsigned m_uiRows;    // stored rows
    unsigned m_uiRowBytes;
    unsigned m_uiBpp;          // 1, 8, 16, 24 or 32
    unsigned m_uiChannelKind;  // eChannelKind
    // Tiles are gfx::Draw::s_uiMaxTextureSize square, those of the last row and column smaller.
    unsigned m_uiTileRows;                // from the height
    unsigned m_uiTileCols;                // from the stride
    unsigned m_uiLastTileWidth;           // of the last tile column, pixels
    unsigned m_uiLastTileHeight;          // of the last tile row, pixels
    bool m_bRamOnly;                      // a 1-bit mask that is never uploaded
    unsigned m_aChannelBits[4];           // R, G, B, A widths
    State::eTexWrapMode m_eWrapMode;      // last applied to the GL textures; kWrapLeave: none
    State::eTexFilterMode m_eFilterMode;  // likewise; kFilterLeave: none
    bool m_bMipmap;
    int m_iVRAMBytes;
    bool m_bInVRAM;
    int m_iUploadCount;  // nesting of uploads in counted-residency mode

    // Textures waiting for upload; exists only while it has entries. Guarded by s_aUpload.
    static Wug::ExpList<Texture*>* s_lPreloaded;
    static Wug::Mutex s_aUpload;
    // Bytes of every uploaded tile, mip levels included.
    static int m_iVRAMUsage;
    static bool s_bKeepResident;

private:
    static constexpr unsigned kPreloadedGrow = 32;

    void ResetFields();
    void SetLayout(unsigned format);
    // Reads and validates an open file, which stays open: the caller closes it. False (with the
    // reason) leaves the texture without pixels.
    bool ReadOot(io::File* file, char const** reason);
    bool LoadFile(char const* name, bool fullPath);
    void LoadMissingImage();
    void DeleteTiles();
    void Enqueue();
    void FreePixels();
    void RecomputeAfterResize(unsigned width, unsigned height);
    math::Fixed PadFactor(unsigned size, unsigned stored) const;
};

// Uploads one tile of the pixels at (x, y) of width x height to the GL name and returns its
// VRAM bytes. Tiles not already power-of-two sized and packed go through a zero-padded copy.
// components has no effect.
unsigned UploadTexture(unsigned name, unsigned x, unsigned y, unsigned width, unsigned height,
                       int components, unsigned format, unsigned type, unsigned sourceRowBytes,
                       char const* pixels, unsigned bpp, bool mipmap);

}  // namespace gfx
