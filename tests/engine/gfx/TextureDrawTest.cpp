// Uploaded textures drawn on the EGL stand-in's surface and read back: every format reaches GL
// with its channels where they belong, and padded and tiled uploads put each texel in its place.
#include "TextureFixture.h"

#include "gfx/Material.h"
#include "gfx/State.h"
#include "math/Matrix4.h"
#include "math/Vec2D.h"

#include <GLES/gl.h>

#include <cstdlib>
#include <memory>

namespace {

using gfx::State;
using gfx::Texture;
using textest::Bytes;
namespace oot = gfx::oot;

struct Rgba {
    unsigned r, g, b, a;  // 0 to 255
};

class TextureDrawTest : public textest::TextureTest {
protected:
    // A 2D pass over a black frame with blending (source alpha) and no culling or depth.
    template <typename Draw>
    capture::Image DrawFrame(Draw const& draw) {
        State::SetClearColor(0, 0, 0, 1);
        State::ClearFramebuffer(false);
        State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
        State::Disable(State::kDepthTest);
        State::SetCullMode(State::kCullNone);
        State::Enable(State::kBlend);
        State::SetBlendMode(State::kBlendNormal);
        State::SetTextureMode(State::kTexModulate);
        State::SetColor({1, 1, 1, 1});
        draw();
        State::End2D(false);
        return support::ReadFrame();
    }
};

// One rectangle of a tile in 2D-pass pixels, with texture coordinates as 16.16.
void DrawTile(Texture const& texture, unsigned const tile, int const left, int const top,
              int const right, int const bottom, math::Fixed const u0, math::Fixed const v0,
              math::Fixed const u1, math::Fixed const v1) {
    State::LoadMdlView();
    State::Enable(State::kTexture2D);
    texture.Bind(tile);
    GLfixed const l = left << 16;
    GLfixed const t = top << 16;
    GLfixed const r = right << 16;
    GLfixed const b = bottom << 16;
    GLfixed const vertices[] = {l, t, 0, r, t, 0, r, b, 0, l, t, 0, r, b, 0, l, b, 0};
    GLfixed const uv[] = {u0.Raw(), v0.Raw(), u1.Raw(), v0.Raw(), u1.Raw(), v1.Raw(),
                          u0.Raw(), v0.Raw(), u1.Raw(), v1.Raw(), u0.Raw(), v1.Raw()};
    glVertexPointer(3, GL_FIXED, 0, vertices);
    glTexCoordPointer(2, GL_FIXED, 0, uv);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Source-alpha blending over black.
Rgba OverBlack(Rgba const c) {
    auto const scale = [&c](unsigned const v) { return (v * c.a + 127) / 255; };
    return {scale(c.r), scale(c.g), scale(c.b), 255};
}

void ExpectPixel(capture::Image const& frame, unsigned const x, unsigned const y,
                 Rgba const expected, unsigned const tolerance, char const* what) {
    unsigned char const* const p = frame.Pixel(x, y);
    unsigned const actual[3] = {p[0], p[1], p[2]};
    unsigned const wanted[3] = {expected.r, expected.g, expected.b};
    for (unsigned c = 0; c < 3; ++c) {
        ASSERT_LE(static_cast<unsigned>(
                      std::abs(static_cast<int>(actual[c]) - static_cast<int>(wanted[c]))),
                  tolerance)
            << what << " pixel (" << x << ", " << y << ") channel " << c << ": " << actual[c]
            << " instead of " << wanted[c];
    }
}

// Channel values of texel (x, y) for channel widths, each within its range.
unsigned Channel(unsigned const x, unsigned const y, unsigned const c, unsigned const bits) {
    unsigned const max = (1u << bits) - 1;
    unsigned const mix[4] = {x * 5 + y, x + y * 3, 15 - x + y * 2, x * 2 + y * 7 + 3};
    return bits == 0 ? max : (mix[c] * 17) % (max + 1);
}

// Each 16-bit format is packed R first from the top bit; 8888 is the bytes R, G, B, A; alpha 8
// is one byte. Expanded to 8 bits the way GL does, within rounding.
TEST_F(TextureDrawTest, EveryFormatUploadsItsChannelsInPlace) {
    struct Case {
        unsigned format;
        unsigned bits[4];
    };
    Case const cases[] = {
        {oot::kRGBA5551, {5, 5, 5, 1}}, {oot::kRGBA4444, {4, 4, 4, 4}},
        {oot::kRGB565, {5, 6, 5, 0}},   {oot::kRGBA8888, {8, 8, 8, 8}},
        {oot::kAlpha8, {0, 0, 0, 8}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format);
        unsigned const bytes = textest::BitsPerPixel(c.format) / 8;
        Bytes data;
        for (unsigned y = 0; y < 16; ++y) {
            for (unsigned x = 0; x < 16; ++x) {
                unsigned value = 0;
                for (unsigned ch = 0; ch < 4; ++ch) {
                    value =
                        value << c.bits[ch] | (c.bits[ch] != 0 ? Channel(x, y, ch, c.bits[ch]) : 0);
                }
                if (c.format == oot::kRGBA8888) {
                    for (unsigned ch = 0; ch < 4; ++ch) {
                        data.push_back(static_cast<unsigned char>(Channel(x, y, ch, 8)));
                    }
                } else {
                    for (unsigned i = 0; i < bytes; ++i) {
                        data.push_back(static_cast<unsigned char>(value >> (8 * i)));
                    }
                }
            }
        }
        WriteTitle("t.oot", textest::MakeOot({16, 16, 16, c.format, 64}, data));
        std::unique_ptr<Texture> texture(new Texture("t.png", false, false));
        ASSERT_TRUE(texture->VramUpload(false));
        capture::Image const frame =
            DrawFrame([&] { DrawTile(*texture, 0, 0, 0, 16, 16, 0, 0, 1, 1); });
        for (unsigned y = 0; y < 16; ++y) {
            for (unsigned x = 0; x < 16; ++x) {
                unsigned expanded[4];
                for (unsigned ch = 0; ch < 4; ++ch) {
                    unsigned const max = (1u << c.bits[ch]) - 1;
                    // A channel the format does not have reads as full.
                    expanded[ch] =
                        c.bits[ch] == 0 ? 255 : Channel(x, y, ch, c.bits[ch]) * 255 / max;
                }
                Rgba const texel{expanded[0], expanded[1], expanded[2], expanded[3]};
                ASSERT_NO_FATAL_FAILURE(ExpectPixel(frame, x, y, OverBlack(texel), 3, "format"));
            }
        }
    }
}

Rgba WideTexel(unsigned const x, unsigned const y) {
    return {x & 0xFF, (x >> 8) * 60 + y, y * 6, 255};
}

Bytes Rgba8888(unsigned const width, unsigned const height, Rgba (*texel)(unsigned, unsigned)) {
    Bytes data;
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            Rgba const c = texel(x, y);
            data.insert(data.end(),
                        {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                         static_cast<unsigned char>(c.b), static_cast<unsigned char>(c.a)});
        }
    }
    return data;
}

// 600 x 40 stored tightly: tile 0 is 512 x 40 and tile 1 88 x 40, each copied into a padded
// power-of-two texture (512 x 64 and 128 x 64). Drawn around the seam at one texel per pixel,
// columns 448 to 599 come back in order.
TEST_F(TextureDrawTest, TilesMeetAtTheirSeam) {
    WriteTitle("wide.oot",
               textest::MakeOot({600, 40, 600, oot::kRGBA8888, 64}, Rgba8888(600, 40, WideTexel)));
    std::unique_ptr<Texture> texture(new Texture("wide.png", false, false));
    ASSERT_TRUE(texture->VramUpload(false));
    ASSERT_EQ(texture->m_uiTileCount, 2u);
    math::Fixed const v1 = math::Fixed(40) / math::Fixed(64);
    capture::Image const frame = DrawFrame([&] {
        DrawTile(*texture, 0, 0, 0, 64, 40, math::Fixed(448) / math::Fixed(512), 0, 1, v1);
        DrawTile(*texture, 1, 64, 0, 152, 40, 0, 0, texture->GetPadX(), v1);
    });
    EXPECT_EQ(texture->GetPadX(), math::Fixed(88) / math::Fixed(128));
    for (unsigned y = 0; y < 40; ++y) {
        for (unsigned x = 0; x < 152; ++x) {
            ASSERT_NO_FATAL_FAILURE(ExpectPixel(frame, x, y, WideTexel(448 + x, y), 1, "seam"));
        }
    }
}

Rgba SmallTexel(unsigned const x, unsigned const y) {
    return {x * 3, y * 4, 200 - x - y, 255};
}

// A picture of 80 x 60 in a stride of 128: one straight-uploaded tile of 128 x 64 whose pad
// factors frame exactly the picture.
TEST_F(TextureDrawTest, PadFactorsFrameThePicture) {
    Bytes const picture = Rgba8888(80, 60, SmallTexel);
    Bytes stored(128 * 64 * 4, 0);
    for (unsigned y = 0; y < 60; ++y) {
        std::copy(picture.begin() + y * 80 * 4, picture.begin() + (y + 1) * 80 * 4,
                  stored.begin() + y * 128 * 4);
    }
    WriteTitle("small.oot", textest::MakeOot({80, 60, 128, oot::kRGBA8888, 64}, stored));
    std::unique_ptr<Texture> texture(new Texture("small.png", false, false));
    ASSERT_TRUE(texture->VramUpload(false));
    capture::Image const frame = DrawFrame([&] {
        DrawTile(*texture, 0, 10, 20, 90, 80, 0, 0, texture->GetPadX(), texture->GetPadY());
    });
    for (unsigned y = 0; y < 60; ++y) {
        for (unsigned x = 0; x < 80; ++x) {
            ASSERT_NO_FATAL_FAILURE(
                ExpectPixel(frame, 10 + x, 20 + y, SmallTexel(x, y), 1, "picture"));
        }
    }
}

// Rows of a 2 x 2 alpha texture are 2 bytes long: GL must read them packed, not at the 4-byte
// row alignment it assumes by default.
TEST_F(TextureDrawTest, NarrowRowsArePackedTightly) {
    WriteTitle("dots.oot", textest::MakeOot({2, 2, 2, oot::kAlpha8, 64}, {255, 0, 60, 180}));
    std::unique_ptr<Texture> texture(new Texture("dots.png", false, false));
    ASSERT_TRUE(texture->VramUpload(false));
    capture::Image const frame = DrawFrame([&] { DrawTile(*texture, 0, 0, 0, 2, 2, 0, 0, 1, 1); });
    unsigned const alpha[4] = {255, 0, 60, 180};
    for (unsigned i = 0; i < 4; ++i) {
        unsigned const a = alpha[i];
        ASSERT_NO_FATAL_FAILURE(
            ExpectPixel(frame, i % 2, i / 2, OverBlack({255, 255, 255, a}), 1, "packed row"));
    }
}

// A mipmap filter on a padded texture still draws the picture: the padded upload generates
// the levels that make the texture complete.
TEST_F(TextureDrawTest, MipmappedPaddedTexturesAreComplete) {
    WriteTitle("small.oot",
               textest::MakeOot({80, 60, 80, oot::kRGBA8888, 64}, Rgba8888(80, 60, SmallTexel)));
    std::unique_ptr<Texture> texture(new Texture("small.png", false, false));
    texture->m_bMipmap = true;
    ASSERT_TRUE(texture->VramUpload(false));
    texture->SetFilterMode(State::kFilterTrilinear);
    capture::Image const frame = DrawFrame(
        [&] { DrawTile(*texture, 0, 0, 0, 80, 60, 0, 0, texture->GetPadX(), texture->GetPadY()); });
    for (unsigned y = 0; y < 60; y += 7) {
        for (unsigned x = 0; x < 80; x += 9) {
            ASSERT_NO_FATAL_FAILURE(ExpectPixel(frame, x, y, SmallTexel(x, y), 2, "mipmapped"));
        }
    }
}

}  // namespace
