// Writing a texture back as a .oot file, and the in-memory pixel operations: replacing the
// pixels, converting channel widths and box-filtered resampling.
#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/Texture.h"
#include "io/IO_File.h"
#include "memory/MEM_Heap.h"

#include "TexturePixels.h"

#include <cstdint>
#include <cstring>

namespace gfx {

namespace {

void PutWord(unsigned char* const bytes, unsigned const value) {
    bytes[0] = static_cast<unsigned char>(value);
    bytes[1] = static_cast<unsigned char>(value >> 8);
    bytes[2] = static_cast<unsigned char>(value >> 16);
    bytes[3] = static_cast<unsigned char>(value >> 24);
}

// A little-endian pixel of 1 to 4 bytes.
unsigned ReadPixel(unsigned char const* const bytes, unsigned const count) {
    unsigned value = 0;
    for (unsigned i = count; i-- > 0;) {
        value = value << 8 | bytes[i];
    }
    return value;
}

void WritePixel(unsigned char* const bytes, unsigned const count, unsigned const value) {
    for (unsigned i = 0; i < count; ++i) {
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

unsigned char* AllocZeroed(std::size_t const size, mem::Heap* const heap) {
    if (heap != nullptr) {
        mem::PushHeap(heap);
    }
    unsigned char* const block = new unsigned char[size]();
    if (heap != nullptr) {
        mem::PopHeap();
    }
    return block;
}

// Packed pixels hold their channels from the top bit down, R first and A in the lowest bits.
struct tChannelLayout {
    unsigned m_uiCount;    // channels with a width above 0
    unsigned m_aShift[4];  // of each present channel
    unsigned m_aMax[4];    // 2^width - 1
};

tChannelLayout ChannelLayout(unsigned const* const bits) {
    tChannelLayout layout{};
    unsigned shift = 0;
    for (unsigned c = 4; c-- > 0;) {
        if (bits[c] != 0) {
            layout.m_aShift[layout.m_uiCount] = shift;
            layout.m_aMax[layout.m_uiCount] = (1u << bits[c]) - 1;
            ++layout.m_uiCount;
            shift += bits[c];
        }
    }
    return layout;
}

}  // namespace

void Texture::RecomputeAfterResize(unsigned const width, unsigned const height) {
    m_uiWidth = width;
    m_uiStride = width;
    m_uiHeight = height;
    m_uiRows = height;
    m_uiRowBytes = static_cast<unsigned>(texbuf::RowBytes(width, m_uiBpp));
    m_uiDataSize = m_uiRowBytes * height;
    ComputeTiles();
}

void Texture::ReplaceResident(void* const pixels, unsigned const width, unsigned const height) {
    FreePixels();
    m_pData = static_cast<unsigned char*>(pixels);
    RecomputeAfterResize(width, height);
}

unsigned Texture::GetFormatCode() const {
    switch (m_uiBpp) {
        case 16:
            if (m_uiChannelKind == kChannelsRGB) {
                return oot::kRGB565;
            }
            return m_aChannelBits[kRed] == 4 && m_aChannelBits[kGreen] == 4 &&
                           m_aChannelBits[kBlue] == 4 && m_aChannelBits[kAlpha] == 4
                       ? oot::kRGBA4444
                       : oot::kRGBA5551;
        case 32:
            return oot::kRGBA8888;
        case 8:
            return oot::kAlpha8;
        case 1:
            return oot::kAlpha1;
        default:
            return oot::kRGBA5551;
    }
}

bool Texture::ConvertBpp(Wug::Array<unsigned, 4>& bits, mem::Heap* const heap) {
    unsigned oldBpp = 0;
    unsigned newBpp = 0;
    bool convertible = m_pData != nullptr && m_uiStride == m_uiWidth && m_uiRows >= m_uiHeight;
    for (unsigned c = 0; c < 4; ++c) {
        convertible = convertible && (m_aChannelBits[c] == 0 || m_aChannelBits[c] == 8) &&
                      bits[c] <= m_aChannelBits[c];
        oldBpp += m_aChannelBits[c];
        newBpp += bits[c];
    }
    if (!convertible || oldBpp != m_uiBpp) {
        DebugPrintf("WARNING: Texture '%s' cannot be converted\n", m_sName);
        return false;
    }
    unsigned const rowBytes = static_cast<unsigned>(texbuf::RowBytes(m_uiWidth, newBpp));
    unsigned char* const converted =
        AllocZeroed(static_cast<std::size_t>(rowBytes) * m_uiHeight, heap);
    unsigned char const* source = m_pData;
    for (unsigned y = 0; y < m_uiHeight; ++y) {
        unsigned char* const row = converted + static_cast<std::size_t>(y) * rowBytes;
        for (unsigned x = 0; x < m_uiWidth; ++x) {
            unsigned value = 0;
            for (unsigned c = 0; c < 4; ++c) {
                value <<= m_aChannelBits[c];
                if (m_aChannelBits[c] != 0) {
                    value |= *source++;
                }
                value >>= m_aChannelBits[c] - bits[c];
            }
            if (newBpp == 1) {
                row[x >> 3] = static_cast<unsigned char>(row[x >> 3] | (value & 1) << (x & 7));
            } else if (newBpp == 32) {
                // 32-bit pixels are the bytes R, G, B, A, as files and uploads hold them; a
                // little-endian word (R highest) would store them A, B, G, R.
                unsigned char* const pixel = row + x * 4;
                for (unsigned i = 0; i < 4; ++i) {
                    pixel[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
                }
            } else if (newBpp == 8 || newBpp == 16) {
                WritePixel(row + x * (newBpp / 8), newBpp / 8, value);
            }
        }
        // The unused bits of a 1-bit row's last byte are set.
        if (newBpp == 1 && (m_uiWidth & 7) != 0) {
            row[m_uiWidth >> 3] =
                static_cast<unsigned char>(row[m_uiWidth >> 3] | 0xFFu << (m_uiWidth & 7));
        }
    }
    m_uiBpp = newBpp;
    for (unsigned c = 0; c < 4; ++c) {
        m_aChannelBits[c] = bits[c];
    }
    m_uiChannelKind = bits[kAlpha] == 0                                ? kChannelsRGB
                      : (bits[kRed] | bits[kGreen] | bits[kBlue]) != 0 ? kChannelsRGBA
                                                                       : kChannelsAlpha;
    delete[] m_pData;
    m_pData = converted;
    m_uiRowBytes = rowBytes;
    m_uiRows = m_uiHeight;
    m_uiDataSize = rowBytes * m_uiHeight;
    ComputeTiles();
    return true;
}

// Each source pixel covers the output rectangle from its edges times the scale; its normalised
// channels are added to every output pixel it overlaps, weighted by the overlap's area. All
// coordinates and weights are 16.16.
bool Texture::ResizeAndFilterToHeight(unsigned const height) {
    if (height == m_uiHeight) {
        return true;
    }
    unsigned const bytes = m_uiBpp / 8;
    if (m_pData == nullptr || m_uiHeight == 0 || height == 0 ||
        (m_uiBpp != 8 && m_uiBpp != 16 && m_uiBpp != 32)) {
        DebugPrintf("WARNING: Texture '%s' cannot be resized\n", m_sName);
        return false;
    }
    std::uint64_t const scale = (static_cast<std::uint64_t>(height) << 16) / m_uiHeight;
    unsigned const width = static_cast<unsigned>((m_uiWidth * scale) >> 16);
    if (width == 0) {
        // A texture narrower than the shrink factor would have no pixels left.
        DebugPrintf("WARNING: Texture '%s' cannot be resized\n", m_sName);
        return false;
    }
    tChannelLayout const layout = ChannelLayout(m_aChannelBits);
    std::size_t const cells = static_cast<std::size_t>(width) * height * layout.m_uiCount;
    std::int64_t* const sums = new std::int64_t[cells != 0 ? cells : 1]();
    for (unsigned sy = 0; sy < m_uiHeight; ++sy) {
        std::uint64_t const top = sy * scale;
        std::uint64_t const bottom = top + scale;
        for (unsigned sx = 0; sx < m_uiWidth; ++sx) {
            std::uint64_t const left = sx * scale;
            std::uint64_t const right = left + scale;
            unsigned const value = ReadPixel(
                m_pData + static_cast<std::size_t>(sy) * m_uiRowBytes + sx * bytes, bytes);
            std::int64_t normalised[4];
            for (unsigned c = 0; c < layout.m_uiCount; ++c) {
                unsigned const channel = (value >> layout.m_aShift[c]) & layout.m_aMax[c];
                normalised[c] = (static_cast<std::int64_t>(channel) << 16) / layout.m_aMax[c];
            }
            for (std::uint64_t oy = top >> 16; oy < height && (oy << 16) < bottom; ++oy) {
                std::uint64_t const y0 = top > (oy << 16) ? top : oy << 16;
                std::uint64_t const y1 = bottom < ((oy + 1) << 16) ? bottom : (oy + 1) << 16;
                for (std::uint64_t ox = left >> 16; ox < width && (ox << 16) < right; ++ox) {
                    std::uint64_t const x0 = left > (ox << 16) ? left : ox << 16;
                    std::uint64_t const x1 = right < ((ox + 1) << 16) ? right : (ox + 1) << 16;
                    std::int64_t const area =
                        static_cast<std::int64_t>(((x1 - x0) * (y1 - y0)) >> 16);
                    std::int64_t* const cell = sums + (oy * width + ox) * layout.m_uiCount;
                    for (unsigned c = 0; c < layout.m_uiCount; ++c) {
                        cell[c] += (normalised[c] * area) >> 16;
                    }
                }
            }
        }
    }
    unsigned char* const resized =
        new unsigned char[static_cast<std::size_t>(width) * height * bytes];
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        unsigned value = 0;
        for (unsigned c = 0; c < layout.m_uiCount; ++c) {
            std::int64_t const channel = (sums[i * layout.m_uiCount + c] * layout.m_aMax[c]) >> 16;
            value |= (static_cast<unsigned>(channel) & layout.m_aMax[c]) << layout.m_aShift[c];
        }
        WritePixel(resized + i * bytes, bytes, value);
    }
    delete[] sums;
    delete[] m_pData;
    m_pData = resized;
    RecomputeAfterResize(width, height);
    return true;
}

// The file always holds a power-of-two rectangle: rows padded with zero bytes to the stride
// written in the header, zero rows up to the next power of two of the height.
bool Texture::Save() const {
    if (m_pData == nullptr || m_sName == nullptr) {
        return false;
    }
    // Other depths (left by ConvertBpp) have no format code: written as RGBA 5551 they would not
    // read back.
    if (m_uiBpp != 1 && m_uiBpp != 8 && m_uiBpp != 16 && m_uiBpp != 32) {
        DebugPrintf(
            "WARNING: Texture '%s' has %u bits per pixel, which no .oot format holds; "
            "not saved\n",
            m_sName, m_uiBpp);
        return false;
    }
    char* const name = str::dup(m_sName);
    texbuf::ToOotExtension(name);
    io::File* const file = io::File::Open(name, io::File::kWriteBinary, false);
    delete[] name;
    if (file == nullptr) {
        return false;
    }
    unsigned const stride = Pow2(m_uiWidth);
    unsigned char header[oot::kHeaderBytes] = {};
    PutWord(header + 4 * oot::kWordWidth, m_uiWidth);
    PutWord(header + 4 * oot::kWordHeight, m_uiHeight);
    PutWord(header + 4 * oot::kWordStride, stride);
    PutWord(header + 4 * oot::kWordFormat, GetFormatCode());
    PutWord(header + 4 * oot::kWordDataOffset, oot::kHeaderBytes);
    bool written = file->Write(header, sizeof(header)) == static_cast<int>(sizeof(header));
    unsigned const fileRowBytes = static_cast<unsigned>(texbuf::RowBytes(stride, m_uiBpp));
    // A stored row wider than the written stride is cut to it, so the rows stay where the
    // header says they are.
    unsigned const copy = m_uiRowBytes < fileRowBytes ? m_uiRowBytes : fileRowBytes;
    unsigned char* const row = new unsigned char[fileRowBytes]();
    unsigned const rows = Pow2(m_uiHeight);
    for (unsigned y = 0; y < rows && written; ++y) {
        if (y < m_uiHeight && y < m_uiRows) {
            std::memcpy(row, m_pData + static_cast<std::size_t>(y) * m_uiRowBytes, copy);
        } else {
            std::memset(row, 0, copy);
        }
        written =
            file->Write(row, static_cast<int>(fileRowBytes)) == static_cast<int>(fileRowBytes);
    }
    delete[] row;
    bool const closed = io::File::Close(file);
    return written && closed;
}

}  // namespace gfx
