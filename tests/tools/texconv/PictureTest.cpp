// texconv's picture steps: the option numbers, the crop's rectangle and its refusals, and the
// resampling's weights, edges and alpha.
#include "texconv/Picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using texconv::Rect;

// width x height pixels, pixel (x, y) = (x, y, 10 * x + y, 255): every pixel tells where it was.
capture::Image Numbered(unsigned const width, unsigned const height) {
    // Rows run top to bottom, four bytes per pixel. 10 * x + y fits a byte only while it stays
    // below 256, which the small sizes here keep (6 x 5 tops out at 54).
    capture::Image image;
    image.width = width;
    image.height = height;
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            image.rgba.insert(image.rgba.end(),
                              {static_cast<unsigned char>(x), static_cast<unsigned char>(y),
                               static_cast<unsigned char>(10 * x + y), 255});
        }
    }
    return image;
}

// A one-pixel-high image whose width is the number of given pixels; each inner vector is expected
// to hold four bytes, as every call here does.
capture::Image Row(std::vector<std::vector<unsigned char>> const& pixels) {
    capture::Image image;
    image.width = static_cast<unsigned>(pixels.size());
    image.height = 1;
    for (std::vector<unsigned char> const& p : pixels) {
        image.rgba.insert(image.rgba.end(), p.begin(), p.end());
    }
    return image;
}

TEST(TexconvNumbers, AcceptsExactlyTheCountOfPlainNumbers) {
    // Each text must be exactly four comma-separated decimal numbers. A sign, a blank at either
    // end, an empty field, a count other than four, or a value too large for unsigned
    // (99999999999) makes ParseNumbers return false.
    struct Case {
        char const* text;
        bool ok;
    };
    Case const cases[] = {
        {"956,102,340,255", true},
        {"0,0,1,1", true},
        {"1,2,3", false},
        {"1,2,3,4,5", false},
        {"-1,2,3,4", false},
        {"1,,3,4", false},
        {" 1,2,3,4", false},
        {"1,2,3,4 ", false},
        {"1,2,3,", false},
        {"", false},
        {"1,2,3,99999999999", false},
        {"+1,2,3,4", false},
    };
    for (Case const& c : cases) {
        unsigned numbers[4] = {7, 7, 7, 7};
        EXPECT_EQ(texconv::ParseNumbers(c.text, numbers, 4), c.ok) << c.text;
    }
    // A successful parse fills the array in the order the numbers appear.
    unsigned numbers[4];
    ASSERT_TRUE(texconv::ParseNumbers("956,102,340,255", numbers, 4));
    EXPECT_EQ(numbers[0], 956u);
    EXPECT_EQ(numbers[1], 102u);
    EXPECT_EQ(numbers[2], 340u);
    EXPECT_EQ(numbers[3], 255u);
}

TEST(TexconvCrop, KeepsTheRectangleInPlace) {
    // Source and destination are the same object, so Crop must work even while writing over its
    // own input.
    capture::Image image = Numbered(6, 5);
    // Rect is x, y, width, height: {2, 1, 3, 4} keeps columns 2..4 and rows 1..4, so result pixel
    // (x, y) carries the numbers x + 2 and y + 1.
    ASSERT_TRUE(texconv::Crop(image, Rect{2, 1, 3, 4}, image));
    ASSERT_EQ(image.width, 3u);
    ASSERT_EQ(image.height, 4u);
    for (unsigned y = 0; y < 4; ++y) {
        for (unsigned x = 0; x < 3; ++x) {
            EXPECT_EQ(image.Pixel(x, y)[0], x + 2);
            EXPECT_EQ(image.Pixel(x, y)[1], y + 1);
        }
    }
}

TEST(TexconvCrop, RefusesRectanglesNotInsideThePicture) {
    // Against a 6 x 5 picture: zero width or height, x + width past 6 ({5,0,2,1}), y + height past
    // 5 ({0,4,1,2}), x at the edge, an oversize rectangle, and sizes of 0xFFFFFFFF, where 1 +
    // 0xFFFFFFFF computed in 32 bits wraps to 0.
    Rect const refused[] = {
        {0, 0, 0, 1}, {0, 0, 1, 0}, {5, 0, 2, 1},           {0, 4, 1, 2},
        {6, 0, 1, 1}, {0, 0, 7, 5}, {1, 0, 0xFFFFFFFFu, 1}, {0, 1, 1, 0xFFFFFFFFu},
    };
    capture::Image const image = Numbered(6, 5);
    for (Rect const& rect : refused) {
        capture::Image out = Numbered(1, 1);
        EXPECT_FALSE(texconv::Crop(image, rect, out))
            << rect.x << "," << rect.y << "," << rect.width << "," << rect.height;
        // A refused crop leaves the output as it was.
        EXPECT_EQ(out.width, 1u);
    }
    capture::Image whole;
    // The full rectangle copies every byte unchanged.
    EXPECT_TRUE(texconv::Crop(image, Rect{0, 0, 6, 5}, whole));
    EXPECT_EQ(whole.rgba, image.rgba);
}

TEST(TexconvScale, SameSizeIsTheIdentity) {
    capture::Image const image = Numbered(5, 3);
    capture::Image out;
    ASSERT_TRUE(texconv::Scale(image, 5, 3, out));
    // Scaling to the source's own size returns the bytes exactly, with no rounding drift.
    EXPECT_EQ(out.rgba, image.rgba);
}

TEST(TexconvScale, KeepsAPlainColourAndTheEdgesUpAndDown) {
    struct Case {
        unsigned width, height;
    };
    // Enlarging (2.5x, 1.6x) and shrinking (0.6x, 0.25x), the axes apart.
    Case const sizes[] = {{10, 7}, {8, 4}, {3, 4}, {1, 1}, {10, 1}};
    capture::Image const plain =
        Row({{40, 90, 200, 255}, {40, 90, 200, 255}, {40, 90, 200, 255}, {40, 90, 200, 255}});
    // Black on the left, white on the right.
    capture::Image const ramp =
        Row({{0, 0, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}});
    // Every enlarging and shrinking size must reproduce the plain colour exactly, so each output
    // pixel's weights must sum to one without rounding loss.
    for (Case const& c : sizes) {
        capture::Image out;
        ASSERT_TRUE(texconv::Scale(plain, c.width, c.height, out));
        ASSERT_EQ(out.width, c.width);
        ASSERT_EQ(out.height, c.height);
        for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
            EXPECT_EQ(out.rgba[i], 40);
            EXPECT_EQ(out.rgba[i + 1], 90);
            EXPECT_EQ(out.rgba[i + 2], 200);
            EXPECT_EQ(out.rgba[i + 3], 255);
        }
        // Width 1 has no separate left and right end, so the ramp checks need at least three
        // columns.
        if (c.width < 3) {
            continue;
        }
        ASSERT_TRUE(texconv::Scale(ramp, c.width, c.height, out));
        // The ends stay near black and white, and no column is darker than the one to its left, so
        // resampling neither washes the edge out nor overshoots it.
        EXPECT_LT(out.Pixel(0, 0)[0], 64) << c.width;
        EXPECT_GT(out.Pixel(c.width - 1, 0)[0], 191) << c.width;
        for (unsigned x = 1; x < c.width; ++x) {
            EXPECT_GE(out.Pixel(x, 0)[0], out.Pixel(x - 1, 0)[0]) << c.width << " at " << x;
        }
    }
}

TEST(TexconvScale, TransparentPixelsLendNoColour) {
    // An opaque red pixel beside a transparent black one: the mixed pixels are less opaque but
    // stay red, not darkened toward black.
    capture::Image const image = Row({{255, 0, 0, 255}, {0, 0, 0, 0}});
    capture::Image out;
    // Stretching 2 pixels to 5: the first output pixel stays opaque, the last fully transparent,
    // and the middle one partly opaque.
    ASSERT_TRUE(texconv::Scale(image, 5, 1, out));
    for (unsigned x = 0; x < 5; ++x) {
        // Colour is weighted by alpha, so only pixels with some opacity are checked. Those keep
        // red at 255 instead of averaging in the transparent pixel's black.
        if (out.Pixel(x, 0)[3] != 0) {
            EXPECT_EQ(out.Pixel(x, 0)[0], 255) << x;
        }
    }
    EXPECT_EQ(out.Pixel(0, 0)[3], 255);
    EXPECT_EQ(out.Pixel(4, 0)[3], 0);
    EXPECT_GT(out.Pixel(2, 0)[3], 0);
    EXPECT_LT(out.Pixel(2, 0)[3], 255);
}

TEST(TexconvScale, RefusesAZeroSize) {
    // A zero width or height fails and leaves the output untouched.
    capture::Image out = Numbered(1, 1);
    EXPECT_FALSE(texconv::Scale(Numbered(3, 3), 0, 4, out));
    EXPECT_FALSE(texconv::Scale(Numbered(3, 3), 4, 0, out));
    EXPECT_EQ(out.width, 1u);
}

}  // namespace
