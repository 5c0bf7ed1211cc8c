// Reading .oot files into textures, cutting them into tiles, and moving them between memory,
// the upload list and GL.
#include "gfx/Texture.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/Draw.h"
#include "gfx/TextureManager.h"
#include "io/IO_File.h"
#include "memory/MEM_Heap.h"
#include "platform/Platform.h"

#include "TexturePixels.h"

#include <GLES/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace gfx {

// Textures waiting for UploadPreloaded. Enqueue creates the list on first use, and it is deleted
// whenever it empties. Every access holds s_aUpload.
Wug::ExpList<Texture*>* Texture::s_lPreloaded = nullptr;
Wug::Mutex Texture::s_aUpload;
// Running estimate of GL texture bytes. UploadTexture adds each tile's bytes, and DeleteTiles
// takes back the texture's m_iVRAMBytes.
int Texture::m_iVRAMUsage = 0;
// VramUpload keeps the pixels in memory after an upload only when this flag and its keep argument
// are both true.
bool Texture::s_bKeepResident = false;

namespace {

// Bits per pixel, channel kind, per-channel bit widths in red, green, blue, alpha order, and
// whether the layout is never uploaded to GL.
struct tLayout {
    unsigned m_uiBpp;
    unsigned m_uiChannelKind;
    unsigned m_aBits[4];
    bool m_bRamOnly;
};

// By format code.
constexpr tLayout l_aLayouts[oot::kFormatCount] = {
    {16, Texture::kChannelsRGBA, {5, 5, 5, 1}, false},
    {16, Texture::kChannelsRGBA, {4, 4, 4, 4}, false},
    {16, Texture::kChannelsRGB, {5, 6, 5, 0}, false},
    {32, Texture::kChannelsRGBA, {8, 8, 8, 8}, false},
    {1, Texture::kChannelsAlpha, {0, 0, 0, 1}, true},
    {1, Texture::kChannelsAlpha, {0, 0, 0, 1}, true},
    {1, Texture::kChannelsAlpha, {0, 0, 0, 1}, false},
    {8, Texture::kChannelsAlpha, {0, 0, 0, 8}, false},
};

// Little-endian 32-bit word. For example, bytes 0x10 0x02 0x00 0x00 give 0x0210, which is 528.
unsigned ReadWord(unsigned char const* const bytes) {
    return static_cast<unsigned>(bytes[0]) | static_cast<unsigned>(bytes[1]) << 8 |
           static_cast<unsigned>(bytes[2]) << 16 | static_cast<unsigned>(bytes[3]) << 24;
}

// When the platform counts residency, uploads are reference-counted through m_iUploadCount and no
// texture goes onto the preload list. This is false when there is no platform.
bool CountedResidency() {
    grelm::Platform const* const platform = grelm::Platform::m_pPlatform;
    return platform != nullptr && platform->m_bCountedResidency;
}

// The GL upload format of a layout; false when it has none (1-bit pixels, RAM-only masks).
bool ChooseGLFormat(Texture const& texture, GLenum& format, GLenum& type) {
    unsigned const* const bits = texture.m_aChannelBits;
    // A RAM-only layout is refused before its channels are looked at.
    if (texture.m_bRamOnly) {
        return false;
    }
    switch (texture.m_uiChannelKind) {
        case Texture::kChannelsRGB:
            format = GL_RGB;
            // 16-bit RGB uploads as 5-6-5 and 24-bit as plain bytes; any other depth leaves type
            // 0.
            type = texture.m_uiBpp == 16   ? GL_UNSIGNED_SHORT_5_6_5
                   : texture.m_uiBpp == 24 ? GL_UNSIGNED_BYTE
                                           : 0;
            break;
        case Texture::kChannelsRGBA:
            format = GL_RGBA;
            if (texture.m_uiBpp == 32) {
                type = GL_UNSIGNED_BYTE;
            } else if (texture.m_uiBpp == 16 && bits[0] == 4 && bits[1] == 4 && bits[2] == 4 &&
                       bits[3] == 4) {
                type = GL_UNSIGNED_SHORT_4_4_4_4;
            } else if (texture.m_uiBpp == 16 && bits[0] == 5 && bits[1] == 5 && bits[2] == 5 &&
                       bits[3] == 1) {
                type = GL_UNSIGNED_SHORT_5_5_5_1;
            } else {
                type = 0;
            }
            break;
        // Any other channel kind uploads as alpha, and only at 8 bits per pixel, so the 1-bit
        // alpha layout that is not RAM-only is refused here.
        default:
            format = GL_ALPHA;
            type = texture.m_uiBpp == 8 ? GL_UNSIGNED_BYTE : 0;
            break;
    }
    return type != 0;
}

// The GL name goes in the pointer slot that State uses for the bound texture, so it can be
// compared with State::m_pCurrTex.
void* NameAsPointer(unsigned const name) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(name));
}

}  // namespace

// While the block is allocated, the loader heap of TextureManager is pushed if there is one, so
// only this block lands there. The caller frees it with delete[].
unsigned char* texbuf::Alloc(std::size_t const size) {
    mem::Heap* const heap = TextureManager::GetLoaderHeap();
    if (heap != nullptr) {
        mem::PushHeap(heap);
    }
    unsigned char* const block = new unsigned char[size];
    if (heap != nullptr) {
        mem::PopHeap();
    }
    return block;
}

// Overwrites the last three characters in place, so "a.png" becomes "a.oot" and "abc" becomes
// "oot". Shorter names stay as they are.
void texbuf::ToOotExtension(char* const name) {
    int const length = str::len(name);
    if (length >= 3) {
        std::memcpy(name + length - 3, "oot", 3);
    }
}

// Smallest power of two not below value: 100 gives 128, 128 gives 128, and 0 gives 1. The cap at
// 0x80000000 ends the loop for larger values.
unsigned Texture::Pow2(unsigned const value) {
    unsigned p = 1;
    while (p < value && p < 0x80000000u) {
        p <<= 1;
    }
    return p;
}

Texture::Texture() {
    ResetFields();
}

// The stored name always ends in "oot". When the file cannot be read, the missing image is loaded
// under that same name. The texture is queued only if pixels arrived and residency is not counted.
Texture::Texture(char const* const path, bool const queue, bool const fullPath) {
    ResetFields();
    m_sName = str::dup(path);
    texbuf::ToOotExtension(m_sName);
    if (!LoadFile(m_sName, fullPath)) {
        LoadMissingImage();
    }
    if (queue && m_pData != nullptr && !CountedResidency()) {
        Enqueue();
    }
}

Texture::~Texture() {
    // Leaving the preload list first means UploadPreloaded cannot reach a texture that is being
    // destroyed.
    RemoveFromPreloaded(this);
    FreePixels();
    DeleteTiles();
    delete[] m_sName;
    m_sName = nullptr;
}

void Texture::ResetFields() {
    m_uiTileCount = 0;
    m_pGLNames = nullptr;
    m_uiDataSize = 0;
    m_pData = nullptr;
    m_sName = nullptr;
    m_uiWidth = 0;
    m_uiHeight = 0;
    m_uiStride = 0;
    m_uiRows = 0;
    m_uiRowBytes = 0;
    m_uiTileRows = 0;
    m_uiTileCols = 0;
    m_uiLastTileWidth = 0;
    m_uiLastTileHeight = 0;
    m_eWrapMode = State::kWrapLeave;
    m_eFilterMode = State::kFilterLeave;
    m_bMipmap = false;
    m_iVRAMBytes = 0;
    m_bInVRAM = false;
    m_iUploadCount = 0;
    // Until a file sets its own format, the layout is RGBA 4-4-4-4.
    SetLayout(oot::kRGBA4444);
}

void Texture::SetLayout(unsigned const format) {
    // format must be below oot::kFormatCount. ReadOot checks it before calling, and ResetFields
    // passes a constant.
    tLayout const& layout = l_aLayouts[format];
    m_uiBpp = layout.m_uiBpp;
    m_uiChannelKind = layout.m_uiChannelKind;
    m_bRamOnly = layout.m_bRamOnly;
    for (unsigned c = 0; c < 4; ++c) {
        m_aChannelBits[c] = layout.m_aBits[c];
    }
}

bool Texture::LoadFile(char const* const name, bool const fullPath) {
    io::File* const file = fullPath ? io::File::OpenFullPath(name, io::File::kReadBinary)
                                    : io::File::Open(name, io::File::kReadBinary, false);
    // A file that does not open fails without a warning; only an opened but unusable file is
    // reported.
    if (file == nullptr) {
        return false;
    }
    char const* reason = "";
    bool const read = ReadOot(file, &reason);
    io::File::Close(file);
    if (!read) {
        DebugPrintf("WARNING: '%s' is not a usable .oot file: %s\n", name, reason);
    }
    return read;
}

void Texture::LoadMissingImage() {
    std::printf("Note: Image file for %s could not be loaded!\n", m_sName);
    grelm::Platform const* const platform = grelm::Platform::m_pPlatform;
    // Without a platform or a missing-image path, the texture stays empty.
    if (platform == nullptr || platform->m_sMissingImagePath == nullptr) {
        return;
    }
    DebugPrintf("WARNING: Failed to load .oot texture file '%s'\n", m_sName);
    char missing[256];
    // The platform path is copied into a local buffer because ToOotExtension rewrites its
    // argument.
    str::cpy(missing, sizeof(missing), platform->m_sMissingImagePath);
    texbuf::ToOotExtension(missing);
    if (!LoadFile(missing, false)) {
        // Nothing to stand in: the texture stays empty and is never uploaded.
        DebugPrintf("WARNING: The missing image '%s' could not be loaded either\n", missing);
    }
}

// Every number of the header is checked before it sizes a read or a buffer: a damaged or
// foreign file must not make the reader divide by zero or read past the pixels it has.
bool Texture::ReadOot(io::File* const file, char const** const reason) {
    // The header is zeroed, so after a short read the words decoded below come from zeros. Their
    // checks then run only once the length test has passed.
    unsigned char header[oot::kHeaderBytes] = {};
    int const fileSize = file->GetSize();
    int const headerRead = file->Read(header, sizeof(header), sizeof(header));
    // Each header word is 4 bytes, so its index times 4 gives its offset.
    unsigned const width = ReadWord(header + 4 * oot::kWordWidth);
    unsigned const height = ReadWord(header + 4 * oot::kWordHeight);
    unsigned const stride = ReadWord(header + 4 * oot::kWordStride);
    unsigned const format = ReadWord(header + 4 * oot::kWordFormat);
    unsigned const offset = ReadWord(header + 4 * oot::kWordDataOffset);
    *reason = nullptr;
    if (headerRead != static_cast<int>(sizeof(header)) ||
        fileSize < static_cast<int>(sizeof(header))) {
        *reason = "shorter than its header";
    } else if (format >= oot::kFormatCount) {
        *reason = "unknown format code";
    } else if (width == 0 || height == 0) {
        *reason = "no pixels";
    } else if (stride < width) {
        *reason = "stride below the width";
    } else if (offset < oot::kHeaderBytes || offset > static_cast<unsigned>(fileSize)) {
        *reason = "data offset outside the file";
    }
    if (*reason != nullptr) {
        return false;
    }
    unsigned const bpp = l_aLayouts[format].m_uiBpp;
    // The offset was checked to lie within the file, so this subtraction cannot wrap.
    std::uint64_t const dataSize = static_cast<unsigned>(fileSize) - offset;
    std::uint64_t const rowBytes = texbuf::RowBytes(stride, bpp);
    // The stored rows by the bit count, but never more rows than the data holds whole: a 1-bit
    // row whose stride is no multiple of 8 still starts on a byte boundary.
    std::uint64_t rows = dataSize * 8 / bpp / stride;
    // With stride 10 at 1 bit and 20 data bytes, the bit count gives 16 rows, but with 2-byte rows
    // only 10 whole rows fit, so rows becomes 10.
    if (rows > dataSize / rowBytes) {
        rows = dataSize / rowBytes;
    }
    // Stored rows may exceed the height, but never fall below it.
    if (rows < height) {
        *reason = "pixel data shorter than the image";
        return false;
    }
    unsigned char* const pixels = texbuf::Alloc(static_cast<std::size_t>(dataSize));
    // Everything from the offset to the end of the file is read, including any bytes past the last
    // whole row.
    int const got = file->Read(pixels, static_cast<int>(dataSize), static_cast<int>(dataSize));
    if (got != static_cast<int>(dataSize)) {
        delete[] pixels;
        *reason = "pixel data cut short";
        return false;
    }
    // The old pixels and layout are replaced only after every check and read has passed, so a
    // failed read leaves the texture as it was.
    FreePixels();
    SetLayout(format);
    m_pData = pixels;
    m_uiDataSize = static_cast<unsigned>(dataSize);
    m_uiWidth = width;
    m_uiHeight = height;
    m_uiStride = stride;
    m_uiRows = static_cast<unsigned>(rows);
    m_uiRowBytes = static_cast<unsigned>(rowBytes);
    ComputeTiles();
    return true;
}

// Splits the image into square tiles of the largest texture size. Columns come from the stride and
// rows from the height; the last tile's height comes from the stored rows. With tile 1024, stride
// 1500 and 600 rows, this gives 1 row and 2 columns, with a last tile 476 wide and 600 high.
void Texture::ComputeTiles() {
    unsigned const tileSize = Draw::s_uiMaxTextureSize;
    if (m_uiHeight == 0 || m_uiStride == 0 || m_uiRows == 0) {
        m_uiTileRows = 0;
        m_uiTileCols = 0;
        m_uiLastTileWidth = 0;
        m_uiLastTileHeight = 0;
        return;
    }
    m_uiTileRows = (m_uiHeight - 1) / tileSize + 1;
    m_uiTileCols = (m_uiStride - 1) / tileSize + 1;
    m_uiLastTileWidth = m_uiStride % tileSize != 0 ? m_uiStride % tileSize : tileSize;
    m_uiLastTileHeight = m_uiRows % tileSize != 0 ? m_uiRows % tileSize : tileSize;
}

// The share of the padded last tile that the image covers, in 16.16 fixed point. With tile 1024,
// width 300 and stride 300, the share is 300/512, about 0.586. A size that is an exact multiple of
// the tile gives 1.
math::Fixed Texture::PadFactor(unsigned const size, unsigned const stored) const {
    unsigned const tileSize = Draw::s_uiMaxTextureSize;
    unsigned const covered = size % tileSize;
    if (covered == 0) {
        return 1;
    }
    unsigned last = ((stored - 1) % tileSize) + 1;
    if (m_bRamOnly) {
        // For a mask, the last tile is sized from the larger image side rather than from the
        // stored count.
        last = (m_uiWidth > m_uiHeight ? m_uiWidth : m_uiHeight) % tileSize;
        // A mask whose larger side fills its tiles exactly.
        if (last == 0) {
            last = tileSize;
        }
    }
    unsigned const padded = Pow2(last);
    return math::Fixed::FromRaw(
        static_cast<std::int32_t>((static_cast<std::uint64_t>(covered) << 16) / padded));
}

math::Fixed Texture::GetPadX() const {
    return PadFactor(m_uiWidth, m_uiStride);
}

math::Fixed Texture::GetPadY() const {
    return PadFactor(m_uiHeight, m_uiRows);
}

void Texture::SetName(char const* const name) {
    delete[] m_sName;
    m_sName = str::dup(name);
}

void Texture::FreePixels() {
    // Only the copy in memory goes; GL tiles stay.
    delete[] m_pData;
    m_pData = nullptr;
    m_uiDataSize = 0;
}

// GL textures, names and accounting of the last upload go. The cache forgets a binding to one
// of them: GL reuses deleted names, and a stale cache entry would skip binding the new owner.
void Texture::DeleteTiles() {
    if (m_uiTileCount != 0) {
        for (unsigned i = 0; i < m_uiTileCount; ++i) {
            if (State::m_pCurrTex == NameAsPointer(m_pGLNames[i])) {
                State::BindTexture(nullptr);
            }
        }
        // Takes back this texture's share of the VRAM estimate before its names are deleted.
        m_iVRAMUsage -= m_iVRAMBytes;
        glDeleteTextures(static_cast<GLsizei>(m_uiTileCount), m_pGLNames);
    }
    delete[] m_pGLNames;
    m_pGLNames = nullptr;
    m_uiTileCount = 0;
    m_iVRAMBytes = 0;
    m_bInVRAM = false;
    // With no tiles, the recorded modes describe nothing, so they go back to Leave.
    m_eFilterMode = State::kFilterLeave;
    m_eWrapMode = State::kWrapLeave;
}

// In counted mode only the first call uploads; each later call just raises the count. For example,
// two uploads and one unload leave the count at 1 with the tiles intact.
bool Texture::VramUpload(bool const keep) {
    bool const counted = CountedResidency();
    // The post-increment lets a count of 0 go on to upload and leaves it at 1.
    if (counted && m_iUploadCount++ > 0) {
        return true;
    }
    // Already resident with its pixels freed: there is nothing new to upload.
    if (m_pData == nullptr && m_bInVRAM) {
        return true;
    }
    GLenum format = 0;
    GLenum type = 0;
    char const* const refusal = !ChooseGLFormat(*this, format, type) ? "has no GL format"
                                : m_pData == nullptr                 ? "has no pixel data"
                                                                     : nullptr;
    if (refusal != nullptr) {
        if (counted) {
            // After a refusal the count is cleared, so the next call tries again rather than
            // counting a texture that has no tiles.
            m_iUploadCount = 0;
        }
        DebugPrintf("WARNING: Texture '%s' %s and is not uploaded\n", m_sName, refusal);
        return false;
    }
    // Any earlier tiles and their accounting go before new names are generated.
    DeleteTiles();
    unsigned const tileSize = Draw::s_uiMaxTextureSize;
    unsigned const count = m_uiTileRows * m_uiTileCols;
    m_pGLNames = new unsigned[count]();
    glGenTextures(static_cast<GLsizei>(count), m_pGLNames);
    m_uiTileCount = count;
    int bytes = 0;
    for (unsigned row = 0; row < m_uiTileRows; ++row) {
        for (unsigned col = 0; col < m_uiTileCols; ++col) {
            // Only the last column and the last row use the last-tile sizes; every other tile is a
            // full tile.
            unsigned const width = col + 1 == m_uiTileCols ? m_uiLastTileWidth : tileSize;
            unsigned const height = row + 1 == m_uiTileRows ? m_uiLastTileHeight : tileSize;
            bytes += static_cast<int>(
                UploadTexture(m_pGLNames[row * m_uiTileCols + col], col * tileSize, row * tileSize,
                              width, height, 0, format, type, m_uiRowBytes,
                              reinterpret_cast<char const*>(m_pData), m_uiBpp, m_bMipmap));
        }
    }
    m_iVRAMBytes = bytes;
    // When the pixels are freed, the early return above answers later calls while the texture is
    // resident.
    if (!(s_bKeepResident && keep)) {
        FreePixels();
    }
    // Each tile starts with nearest filtering and clamping. The modes are recorded so
    // SetFilterMode and SetWrapMode skip unchanged requests.
    for (unsigned i = 0; i < m_uiTileCount; ++i) {
        Bind(i);
        State::SetTexFilterMode(State::kFilterNearest);
        State::SetTexWrapMode(State::kWrapClamp, State::kWrapLeave, State::kWrapLeave);
    }
    m_eFilterMode = State::kFilterNearest;
    m_eWrapMode = State::kWrapClamp;
    m_bInVRAM = true;
    return true;
}

// In counted mode, the tiles are deleted only when the count reaches zero. Otherwise they always
// go, and a texture that still has its pixels rejoins the preload list so it can be uploaded
// again.
void Texture::UnloadFromVRAM() {
    bool const counted = CountedResidency();
    if (counted) {
        if (m_iUploadCount > 0) {
            --m_iUploadCount;
        }
        if (m_iUploadCount > 0) {
            return;
        }
    }
    DeleteTiles();
    // Without its pixels the texture cannot be uploaded again, so it does not wait for it.
    if (!counted && m_pData != nullptr) {
        Enqueue();
    }
}

void Texture::Bind(unsigned const tile) const {
    // A tile index out of range binds no texture.
    State::BindTexture(tile < m_uiTileCount ? NameAsPointer(m_pGLNames[tile]) : nullptr);
}

void Texture::SetFilterMode(State::eTexFilterMode const mode) {
    if (mode == m_eFilterMode) {
        return;
    }
    m_eFilterMode = mode;
    // With no tiles, only the recorded mode changes.
    for (unsigned i = 0; i < m_uiTileCount; ++i) {
        Bind(i);
        State::SetTexFilterMode(mode);
    }
}

void Texture::SetWrapMode(State::eTexWrapMode const mode, State::eTexWrapMode const u,
                          State::eTexWrapMode const v) {
    // Unlike the filter, the wrap mode is neither recorded nor applied while there are no tiles.
    // Only mode is compared; u and v pass through to State.
    if (m_uiTileCount == 0 || mode == m_eWrapMode) {
        return;
    }
    m_eWrapMode = mode;
    for (unsigned i = 0; i < m_uiTileCount; ++i) {
        Bind(i);
        State::SetTexWrapMode(mode, u, v);
    }
}

void Texture::Enqueue() {
    s_aUpload.Lock();
    if (s_lPreloaded == nullptr) {
        s_lPreloaded = new Wug::ExpList<Texture*>(kPreloadedGrow);
    }
    bool waiting = false;
    // A linear search under the lock keeps each texture on the list at most once.
    for (unsigned i = 0; i < s_lPreloaded->m_uiCount && !waiting; ++i) {
        waiting = (*s_lPreloaded)[i] == this;
    }
    if (!waiting) {
        s_lPreloaded->Add(this);
    }
    s_aUpload.Unlock();
}

void Texture::UploadPreloaded() {
    // Takes one texture at a time from the end and uploads it with keep set, holding the lock
    // during the upload so Enqueue and RemoveFromPreloaded wait. The list is deleted once it
    // empties.
    for (;;) {
        s_aUpload.Lock();
        if (s_lPreloaded == nullptr || s_lPreloaded->m_uiCount == 0) {
            s_aUpload.Unlock();
            return;
        }
        Texture* const texture = (*s_lPreloaded)[s_lPreloaded->m_uiCount - 1];
        texture->VramUpload(true);
        // The upload leaves the list untouched, so dropping the last entry is a decrement of the
        // count.
        --s_lPreloaded->m_uiCount;
        if (s_lPreloaded->m_uiCount == 0) {
            delete s_lPreloaded;
            s_lPreloaded = nullptr;
        }
        s_aUpload.Unlock();
    }
}

void Texture::RemoveFromPreloaded(Texture* const texture) {
    s_aUpload.Lock();
    if (s_lPreloaded != nullptr) {
        Wug::ExpList<Texture*>& list = *s_lPreloaded;
        for (unsigned i = 0; i < list.m_uiCount; ++i) {
            if (list[i] == texture) {
                // The last entry moves into the gap, so order is not kept. Only the first match is
                // removed.
                list[i] = list[list.m_uiCount - 1];
                --list.m_uiCount;
                break;
            }
        }
        if (list.m_uiCount == 0) {
            delete s_lPreloaded;
            s_lPreloaded = nullptr;
        }
    }
    s_aUpload.Unlock();
}

unsigned Texture::GetPreloadedCount() {
    s_aUpload.Lock();
    // Read under the lock, but the count can change as soon as it is released.
    unsigned const count = s_lPreloaded != nullptr ? s_lPreloaded->m_uiCount : 0;
    s_aUpload.Unlock();
    return count;
}

namespace {

// Bytes GL keeps per texel, for the VRAM account.
unsigned TexelBytes(unsigned const format, unsigned const type) {
    // RGBA bytes count 4 and RGB bytes count 3; every other format and type counts 2.
    if (type == GL_UNSIGNED_BYTE && format == GL_RGBA) {
        return 4;
    }
    return type == GL_UNSIGNED_BYTE && format == GL_RGB ? 3 : 2;
}

// A copy of the tile in a zeroed power-of-two buffer of p x q pixels (a new[] block).
unsigned char* PadTile(unsigned const x, unsigned const y, unsigned const width,
                       unsigned const height, unsigned const p, unsigned const q,
                       unsigned const sourceRowBytes, char const* const pixels,
                       unsigned const bpp) {
    // Bytes per padded row; 16 bits over 128 pixels give 256.
    unsigned const paddedRowBytes = (bpp * p) >> 3;
    unsigned char* const buffer = texbuf::Alloc(static_cast<std::size_t>(paddedRowBytes) * q);
    // x is in pixels, so this is the byte where the tile's first column starts within a source
    // row.
    unsigned const firstColumnByte = (x * bpp) >> 3;
    // Never more than the source row holds from the tile's first byte.
    unsigned const available =
        sourceRowBytes > firstColumnByte ? sourceRowBytes - firstColumnByte : 0;
    // Tile row bytes are rounded up, then capped at what the source row holds from the first byte
    // and at the padded row.
    unsigned copy = ((width * bpp) + 7) >> 3;
    if (copy > available) {
        copy = available;
    }
    if (copy > paddedRowBytes) {
        copy = paddedRowBytes;
    }
    char const* source = pixels + static_cast<std::size_t>(y) * sourceRowBytes + firstColumnByte;
    for (unsigned row = 0; row < height; ++row, source += sourceRowBytes) {
        unsigned char* const target = buffer + static_cast<std::size_t>(row) * paddedRowBytes;
        std::memcpy(target, source, copy);
        // The rest of each row, and below the loop every row past the height, are zeroed, so the
        // padding is blank.
        std::memset(target + copy, 0, paddedRowBytes - copy);
    }
    std::memset(buffer + static_cast<std::size_t>(height) * paddedRowBytes, 0,
                static_cast<std::size_t>(q - height) * paddedRowBytes);
    return buffer;
}

}  // namespace

// Padded tiles get their mip chain as well as straight ones: a mipmap filter on a texture
// without its levels would leave it incomplete, drawn as if untextured.
unsigned UploadTexture(unsigned const name, unsigned const x, unsigned const y,
                       unsigned const width, unsigned const height, int, unsigned const format,
                       unsigned const type, unsigned const sourceRowBytes, char const* const pixels,
                       unsigned const bpp, bool const mipmap) {
    State::BindTexture(NameAsPointer(name));
    // A 300 by 200 tile is stored as 512 by 256.
    unsigned const p = Texture::Pow2(width);
    unsigned const q = Texture::Pow2(height);
    unsigned const texel = TexelBytes(format, type);
    unsigned bytes = texel * p * q;
    if (mipmap) {
        // Set on the bound texture before glTexImage2D, so the levels are built from this upload.
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 1);
        // Each level halves both sides until either reaches 1. At 4 by 4 with 2-byte texels, that
        // gives 32 + 8 + 2 = 42 bytes.
        for (unsigned s = p, t = q; s > 1 && t > 1;) {
            s >>= 1;
            t >>= 1;
            bytes += texel * s * t;
        }
    }
    // Only a power-of-two tile at the origin, with tightly packed rows, is handed to GL straight
    // from the image.
    bool const straight =
        width == p && height == q && x == 0 && y == 0 && sourceRowBytes == (bpp * width) >> 3;
    unsigned char* const padded =
        straight ? nullptr : PadTile(x, y, width, height, p, q, sourceRowBytes, pixels, bpp);
    // Rows are packed tightly; GL's default of 4-byte rows would read past narrow tiles.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The estimate grows before the upload and whatever its outcome.
    Texture::m_iVRAMUsage += static_cast<int>(bytes);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(p),
                 static_cast<GLsizei>(q), 0, format, type,
                 straight ? static_cast<void const*>(pixels) : padded);
    // glTexImage2D has taken the data, so the padded copy can go.
    delete[] padded;
    return bytes;
}

}  // namespace gfx
