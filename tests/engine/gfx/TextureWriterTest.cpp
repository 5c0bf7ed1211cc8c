// The texture writer and the pixel operations: .oot files written and read back, channel
// conversion and box-filtered resampling.
#include "TextureFixture.h"

#include "core/WugArray.h"

#include <array>
#include <cstring>
#include <memory>

namespace {

using gfx::Texture;
using textest::Bytes;
using textest::ValidOot;
namespace oot = gfx::oot;

class TextureWriterTest : public textest::TextureTest {
protected:
    Bytes ReadTitle(std::string const& name) const {
        return support::ReadFile(m_title.Title(name));
    }
};

// Word number word of a .oot file's header.
unsigned Word(Bytes const& bytes, unsigned const word) {
    return support::GetWord(bytes, 4 * word);
}

// Rows of the image as read back must equal the rows written, whatever the stride.
void ExpectSameRows(Texture const& a, Texture const& b) {
    // The three asserts stop this helper before the row loop if the sizes differ, so the compare
    // below never reads past the shorter image.
    ASSERT_EQ(a.m_uiWidth, b.m_uiWidth);
    ASSERT_EQ(a.m_uiHeight, b.m_uiHeight);
    ASSERT_EQ(a.m_uiBpp, b.m_uiBpp);
    // Only the bytes that hold pixels are compared, so stride padding is ignored: 300 pixels at 16
    // bpp give (4800 + 7) / 8 = 600 bytes, and 12 pixels at 1 bpp give (12 + 7) / 8 = 2.
    std::size_t const imageBytes = (static_cast<std::size_t>(a.m_uiWidth) * a.m_uiBpp + 7) / 8;
    // Each image is walked by its own m_uiRowBytes, because source and read-back can have
    // different strides, such as 1024 and 512.
    for (unsigned y = 0; y < a.m_uiHeight; ++y) {
        ASSERT_EQ(
            std::memcmp(a.m_pData + y * a.m_uiRowBytes, b.m_pData + y * b.m_uiRowBytes, imageBytes),
            0)
            << "row " << y;
    }
}

// A 300 x 200 source is saved with stride and row count rounded up to the next powers of two, 512
// and 256, while the header keeps the true size.
TEST_F(TextureWriterTest, SaveWritesAPowerOfTwoRectangleThatReadsBack) {
    WriteTitle("src.oot", ValidOot(300, 200, 300, 200, oot::kRGBA4444, 11));
    // The texture is opened as src.png but loads the src.oot written above, and Save under out.png
    // produces out.oot, so the extension of the name does not pick the file read or written.
    std::unique_ptr<Texture> source(new Texture("src.png", false, false));
    source->SetName("out.png");
    ASSERT_TRUE(source->Save());

    Bytes const file = ReadTitle("out.oot");
    // 64 header bytes plus 512 x 256 pixels at 2 bytes each gives 262208 bytes.
    ASSERT_EQ(file.size(), 64u + 512 * 256 * 2);
    EXPECT_EQ(Word(file, oot::kWordWidth), 300u);
    EXPECT_EQ(Word(file, oot::kWordHeight), 200u);
    EXPECT_EQ(Word(file, oot::kWordStride), 512u);
    EXPECT_EQ(Word(file, oot::kWordFormat), static_cast<unsigned>(oot::kRGBA4444));
    EXPECT_EQ(Word(file, oot::kWordDataOffset), 64u);
    // Row 0 holds 300 pixels x 2 bytes = 600 image bytes, so data offset 600 is the first padding
    // byte of that row.
    EXPECT_EQ(file[64 + 600], 0) << "rows are padded with zero bytes";

    // The read-back texture takes its stride and row count from the saved header, not from the 300
    // x 200 image size.
    std::unique_ptr<Texture> back(new Texture("out.png", false, false));
    EXPECT_EQ(back->m_uiStride, 512u);
    EXPECT_EQ(back->m_uiRows, 256u);
    ExpectSameRows(*source, *back);
}

// Every layout the writer knows survives a round trip, its format code chosen from the layout.
TEST_F(TextureWriterTest, EveryFormatRoundTrips) {
    // format is the layout the source is written in, and written is the code expected in the saved
    // header; kMask and kMask2 sources are saved as kAlpha1.
    struct Case {
        unsigned format;
        unsigned written;
    };
    Case const cases[] = {
        {oot::kRGBA5551, oot::kRGBA5551}, {oot::kRGBA4444, oot::kRGBA4444},
        {oot::kRGB565, oot::kRGB565},     {oot::kRGBA8888, oot::kRGBA8888},
        {oot::kAlpha8, oot::kAlpha8},     {oot::kAlpha1, oot::kAlpha1},
        {oot::kMask, oot::kAlpha1},       {oot::kMask2, oot::kAlpha1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format);
        // The stored stride of 24 is wider than the width of 20, so every source row carries
        // padding that the row compare must skip.
        WriteTitle("src.oot", ValidOot(20, 10, 24, 10, c.format, c.format));
        std::unique_ptr<Texture> source(new Texture("src.png", false, false));
        // Here the name ends in .oot, yet the read-back below opens out.png; both names reach the
        // same out.oot.
        source->SetName("out.oot");
        ASSERT_TRUE(source->Save());
        EXPECT_EQ(Word(ReadTitle("out.oot"), oot::kWordFormat), c.written);
        std::unique_ptr<Texture> back(new Texture("out.png", false, false));
        ExpectSameRows(*source, *back);
    }
}

// A stored row wider than the written stride is cut, so the file's rows stay where its header
// says; the image itself is unchanged.
TEST_F(TextureWriterTest, WideStoredRowsAreCutToTheWrittenStride) {
    // The stored stride is 1024, but a 300-wide image is written with stride 512, so the file
    // holds 64 + 512 x 4 x 2 = 4160 bytes.
    WriteTitle("src.oot", ValidOot(300, 4, 1024, 4, oot::kRGB565, 2));
    std::unique_ptr<Texture> source(new Texture("src.png", false, false));
    source->SetName("out.oot");
    ASSERT_TRUE(source->Save());
    EXPECT_EQ(ReadTitle("out.oot").size(), 64u + 512 * 4 * 2);
    std::unique_ptr<Texture> back(new Texture("out.png", false, false));
    ExpectSameRows(*source, *back);
}

// Save works only from pixels held in memory: after VramUpload, and on a default-constructed
// Texture, it returns false.
TEST_F(TextureWriterTest, SaveNeedsThePixels) {
    WriteTitle("src.oot", ValidOot(8, 8, 8, 8, oot::kRGBA4444));
    std::unique_ptr<Texture> texture(new Texture("src.png", false, false));
    ASSERT_TRUE(texture->VramUpload(false));
    EXPECT_FALSE(texture->Save());
    std::unique_ptr<Texture> empty(new Texture());
    EXPECT_FALSE(empty->Save());
}

// An RGBA 8888 texture in memory of width x height with the given bytes per pixel.
std::unique_ptr<Texture> InMemory(unsigned const width, unsigned const height, Bytes const& pixels,
                                  unsigned const bpp, gfx::Texture::eChannelKind const kind,
                                  std::array<unsigned, 4> const& bits) {
    // The layout fields are set before ReplaceResident, because it derives stride, row bytes and
    // data size from them, as the next test shows.
    std::unique_ptr<Texture> texture(new Texture());
    texture->m_uiBpp = bpp;
    texture->m_uiChannelKind = kind;
    for (unsigned c = 0; c < 4; ++c) {
        texture->m_aChannelBits[c] = bits[c];
    }
    // The buffer is allocated with new[] because ReplaceResident takes ownership of it; pixels
    // must hold at least width x height x bpp / 8 bytes.
    unsigned char* const data = new unsigned char[pixels.size()];
    std::memcpy(data, pixels.data(), pixels.size());
    texture->ReplaceResident(data, width, height);
    return texture;
}

// The stride stays 600 and is not rounded to a power of two; row bytes are 600 x 4 = 2400, and the
// data size is 2400 x 3 = 7200.
TEST_F(TextureWriterTest, ReplaceResidentTakesTheBufferAndKeepsTheLayout) {
    std::unique_ptr<Texture> texture =
        InMemory(600, 3, Bytes(600 * 3 * 4, 9), 32, Texture::kChannelsRGBA, {8, 8, 8, 8});
    EXPECT_EQ(texture->m_uiStride, 600u);
    EXPECT_EQ(texture->m_uiRows, 3u);
    EXPECT_EQ(texture->m_uiRowBytes, 2400u);
    EXPECT_EQ(texture->m_uiDataSize, 7200u);
    EXPECT_EQ(texture->m_uiTileCols, 2u);
    EXPECT_EQ(texture->m_uiBpp, 32u);
}

TEST_F(TextureWriterTest, ConvertBppKeepsTheTopBitsOfEachChannel) {
    // The two pixels are stored as R, G, B, A bytes.
    Bytes const rgba = {0x12, 0x34, 0x56, 0x78, 0xFF, 0x80, 0x7F, 0x01};
    std::unique_ptr<Texture> texture =
        InMemory(2, 1, rgba, 32, Texture::kChannelsRGBA, {8, 8, 8, 8});
    Wug::Array<unsigned, 4> to4444{{4, 4, 4, 4}};
    // Each channel keeps its top four bits. Pixel 0 packs as 0x12→1, 0x34→3, 0x56→5, 0x78→7,
    // giving 0x1357. Pixel 1 packs as 0xFF→F, 0x80→8, 0x7F→7, 0x01→0, giving 0xF870. Two 16-bit
    // pixels make 4 row bytes.
    ASSERT_TRUE(texture->ConvertBpp(to4444, nullptr));
    EXPECT_EQ(texture->m_uiBpp, 16u);
    EXPECT_EQ(texture->m_uiChannelKind, static_cast<unsigned>(Texture::kChannelsRGBA));
    EXPECT_EQ(texture->m_uiRowBytes, 4u);
    Bytes const expected = {0x57, 0x13, 0x70, 0xF8};  // 0x1357 and 0xF870, little-endian
    EXPECT_EQ(Bytes(texture->m_pData, texture->m_pData + 4), expected);
    EXPECT_EQ(texture->GetFormatCode(), static_cast<unsigned>(oot::kRGBA4444));

    // With 0 alpha bits the alpha channel is dropped, and the channel kind becomes RGB.
    std::unique_ptr<Texture> opaque =
        InMemory(1, 1, {0xFF, 0x00, 0xFF, 0x80}, 32, Texture::kChannelsRGBA, {8, 8, 8, 8});
    Wug::Array<unsigned, 4> to565{{5, 6, 5, 0}};
    ASSERT_TRUE(opaque->ConvertBpp(to565, nullptr));
    EXPECT_EQ(opaque->m_uiChannelKind, static_cast<unsigned>(Texture::kChannelsRGB));
    // The top bits 11111, 000000 and 11111 pack to 0xF81F, and the 0x80 alpha is lost.
    EXPECT_EQ(opaque->m_pData[0] | opaque->m_pData[1] << 8, 0xF81F);
}

// Fuzz finding: a depth that ConvertBpp can leave but no format code holds was written as RGBA
// 5551, a file that did not read back, and reported as saved.
TEST_F(TextureWriterTest, SaveRefusesDepthsNoFormatHolds) {
    Bytes const rgba = {0xF0, 0xBE, 0x28, 0xFF, 0x01, 0x02, 0x03, 0x04};
    struct Case {
        Wug::Array<unsigned, 4> bits;
        unsigned bpp;
    };
    // ConvertBpp accepts 1+1+1+1 = 4, 8+8+8 = 24 and 4+4+4 = 12 bits per pixel, but the writer has
    // no format code for any of them.
    Case const cases[] = {{{{1, 1, 1, 1}}, 4}, {{{8, 8, 8, 0}}, 24}, {{{4, 4, 4, 0}}, 12}};
    for (Case const& c : cases) {
        std::unique_ptr<Texture> texture =
            InMemory(2, 1, rgba, 32, Texture::kChannelsRGBA, {8, 8, 8, 8});
        Wug::Array<unsigned, 4> bits = c.bits;
        ASSERT_TRUE(texture->ConvertBpp(bits, nullptr));
        ASSERT_EQ(texture->m_uiBpp, c.bpp);
        texture->SetName("odd.png");
        // The capture is cleared first, so Captured holds only the warning from this Save.
        support::ClearCaptured();
        EXPECT_FALSE(texture->Save()) << c.bpp;
        EXPECT_EQ(support::Captured(), "WARNING: Texture 'odd.png' has " + std::to_string(c.bpp) +
                                           " bits per pixel, which no .oot format holds; not "
                                           "saved\n");
        // A refused Save leaves no odd.oot behind, so ReadTitle returns an empty file.
        EXPECT_TRUE(ReadTitle("odd.oot").empty());
    }
}

// Converting 8888 to 8888 must leave the R, G, B, A bytes exactly where they were.
TEST_F(TextureWriterTest, ConvertBppTo8888KeepsTheByteOrder) {
    Bytes const rgba = {0xF0, 0xBE, 0x28, 0xFF, 0x01, 0x02, 0x03, 0x04};
    std::unique_ptr<Texture> texture =
        InMemory(2, 1, rgba, 32, Texture::kChannelsRGBA, {8, 8, 8, 8});
    Wug::Array<unsigned, 4> to8888{{8, 8, 8, 8}};
    ASSERT_TRUE(texture->ConvertBpp(to8888, nullptr));
    EXPECT_EQ(texture->m_uiBpp, 32u);
    EXPECT_EQ(Bytes(texture->m_pData, texture->m_pData + 8), rgba);
}

TEST_F(TextureWriterTest, ConvertBppToOneBitMasksSetTheRowTail) {
    // Each alpha byte is either 0x80, with its top bit set, or 0x7F, with it clear, so keeping
    // only the top bit gives 1 at every third pixel and 0 elsewhere.
    Bytes alpha(12 * 2);
    for (unsigned i = 0; i < alpha.size(); ++i) {
        alpha[i] = i % 3 == 0 ? 0x80 : 0x7F;
    }
    std::unique_ptr<Texture> texture =
        InMemory(12, 2, alpha, 8, Texture::kChannelsAlpha, {0, 0, 0, 8});
    Wug::Array<unsigned, 4> to1{{0, 0, 0, 1}};
    ASSERT_TRUE(texture->ConvertBpp(to1, nullptr));
    EXPECT_EQ(texture->m_uiBpp, 1u);
    EXPECT_EQ(texture->m_uiChannelKind, static_cast<unsigned>(Texture::kChannelsAlpha));
    // Twelve 1-bit pixels need (12 + 7) / 8 = 2 bytes per row.
    EXPECT_EQ(texture->m_uiRowBytes, 2u);
    // Pixels 0, 3, 6, 9 of row 0 and 0, 3, 6, 9 of row 1 (12 + 0, 3, ...) are set, then the
    // four unused bits of each row's second byte.
    Bytes const expected = {0x49, 0xF2, 0x49, 0xF2};
    // Pixels fill bits from the lowest up. Byte 0 gets bits 0, 3 and 6, giving 0x49. Byte 1 gets
    // bit 1 for pixel 9 and bits 4 to 7 for the tail, giving 0xF2.
    EXPECT_EQ(Bytes(texture->m_pData, texture->m_pData + 4), expected);
}

// A texture loaded from a 4444 file is refused by ConvertBpp, and every data byte stays as it was.
TEST_F(TextureWriterTest, ConvertBppRefusesPackedPixels) {
    WriteTitle("src.oot", ValidOot(4, 4, 4, 4, oot::kRGBA4444, 4));
    std::unique_ptr<Texture> texture(new Texture("src.png", false, false));
    Bytes const before(texture->m_pData, texture->m_pData + texture->m_uiDataSize);
    Wug::Array<unsigned, 4> bits{{4, 4, 4, 0}};
    EXPECT_FALSE(texture->ConvertBpp(bits, nullptr));
    EXPECT_EQ(Bytes(texture->m_pData, texture->m_pData + texture->m_uiDataSize), before);
}

// Halving averages 2 x 2 blocks; 0 and 255 mix exactly (255 and 0 give 127, truncated).
TEST_F(TextureWriterTest, ResizeAveragesBlocksByArea) {
    // Each 2 x 2 block has red in all four pixels, giving 255. Green is in two, giving 510 / 4 =
    // 127. Blue is in one, giving 255 / 4 = 63. Alpha switches at x = 32, an even column, so no
    // block mixes 0 and 255 alpha.
    Bytes pixels(64 * 32 * 4);
    for (unsigned y = 0; y < 32; ++y) {
        for (unsigned x = 0; x < 64; ++x) {
            unsigned char* const p = &pixels[(y * 64 + x) * 4];
            p[0] = 255;                                   // full everywhere
            p[1] = x % 2 == 0 ? 255 : 0;                  // half of each block
            p[2] = (x % 2 == 0 && y % 2 == 0) ? 255 : 0;  // a quarter
            p[3] = x < 32 ? 0 : 255;
        }
    }
    std::unique_ptr<Texture> texture =
        InMemory(64, 32, pixels, 32, Texture::kChannelsRGBA, {8, 8, 8, 8});
    // Halving the height also halves the width, from 64 to 32, and the stride shrinks to match.
    ASSERT_TRUE(texture->ResizeAndFilterToHeight(16));
    ASSERT_EQ(texture->m_uiWidth, 32u);
    ASSERT_EQ(texture->m_uiHeight, 16u);
    EXPECT_EQ(texture->m_uiStride, 32u);
    EXPECT_EQ(texture->m_uiDataSize, 32u * 16 * 4);
    for (unsigned y = 0; y < 16; ++y) {
        for (unsigned x = 0; x < 32; ++x) {
            unsigned char const* const p = texture->m_pData + (y * 32 + x) * 4;
            ASSERT_EQ(p[0], 255) << x << "," << y;
            ASSERT_EQ(p[1], 127);
            ASSERT_EQ(p[2], 63);
            ASSERT_EQ(p[3], x < 16 ? 0 : 255);
        }
    }
    // A call with the current height changes nothing and still returns true.
    EXPECT_TRUE(texture->ResizeAndFilterToHeight(16)) << "same height: nothing to do";
}

// Fuzz finding: a texture narrower than the shrink factor became one of no pixels (width 0),
// which Save wrote as a file that does not read back.
TEST_F(TextureWriterTest, ResizeThatLeavesNoWidthIsRefused) {
    // This is a 1 x 3 image at 16 bpp, 6 bytes in all. Shrinking it to height 2 would leave less
    // than one pixel of width, so the call fails, warns, and leaves size and bytes untouched.
    Bytes const pixels = {1, 2, 3, 4, 5, 6};
    std::unique_ptr<Texture> texture =
        InMemory(1, 3, pixels, 16, Texture::kChannelsRGBA, {5, 5, 5, 1});
    texture->SetName("thin.png");
    support::ClearCaptured();
    EXPECT_FALSE(texture->ResizeAndFilterToHeight(2));
    EXPECT_EQ(support::Captured(), "WARNING: Texture 'thin.png' cannot be resized\n");
    EXPECT_EQ(texture->m_uiWidth, 1u);
    EXPECT_EQ(texture->m_uiHeight, 3u);
    EXPECT_EQ(Bytes(texture->m_pData, texture->m_pData + 6), pixels);
    // Doubling the height from 3 to 6 doubles the width from 1 to 2.
    EXPECT_TRUE(texture->ResizeAndFilterToHeight(6)) << "growing keeps a width";
    EXPECT_EQ(texture->m_uiWidth, 2u);
}

TEST_F(TextureWriterTest, ResizeOfSixteenBitPixelsWorksPerChannel) {
    // RGB 565 pixels: white and black alternate by column; doubling spreads each over 2 x 2.
    Bytes pixels;
    // Each 565 pixel is pushed low byte first, alternating 0xFFFF and 0x0000 by column.
    for (unsigned i = 0; i < 4 * 2; ++i) {
        unsigned const value = i % 2 == 0 ? 0xFFFF : 0x0000;
        pixels.push_back(static_cast<unsigned char>(value));
        pixels.push_back(static_cast<unsigned char>(value >> 8));
    }
    std::unique_ptr<Texture> texture =
        InMemory(4, 2, pixels, 16, Texture::kChannelsRGB, {5, 6, 5, 0});
    // Doubling the height to 4 doubles the width to 8, so output column x takes source column x /
    // 2, white when x / 2 is even.
    ASSERT_TRUE(texture->ResizeAndFilterToHeight(4));
    ASSERT_EQ(texture->m_uiWidth, 8u);
    for (unsigned y = 0; y < 4; ++y) {
        for (unsigned x = 0; x < 8; ++x) {
            unsigned const value =
                texture->m_pData[(y * 8 + x) * 2] | texture->m_pData[(y * 8 + x) * 2 + 1] << 8;
            EXPECT_EQ(value, (x / 2) % 2 == 0 ? 0xFFFFu : 0u) << x << "," << y;
        }
    }
}

}  // namespace
