// PNG files and picture comparison of the capture helper used by the golden-image tests.
#include "capture/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Builds a width by height image with every pixel set to the same four RGBA bytes, appended in row
// order; for example, 5x3 gives 60 bytes.
capture::Image Filled(unsigned const width, unsigned const height, unsigned char const r,
                      unsigned char const g, unsigned char const b, unsigned char const a) {
    capture::Image image;
    image.width = width;
    image.height = height;
    for (unsigned i = 0; i < width * height; ++i) {
        image.rgba.insert(image.rgba.end(), {r, g, b, a});
    }
    return image;
}

void SetPixel(capture::Image& image, unsigned x, unsigned y, unsigned char r, unsigned char g,
              unsigned char b, unsigned char a) {
    // Pixels are stored row by row at four bytes each, so (2,1) in a 3-wide image starts at byte
    // (1*3+2)*4 = 20; x and y must lie inside the image, since the index is used as it stands.
    unsigned char* const p = &image.rgba[(y * image.width + x) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

bool FileExists(std::string const& path) {
    // The stream is good only if the file could be opened, which is all this test helper needs.
    return std::ifstream(path).good();
}

TEST(CaptureImageTest, PngKeepsEveryChannelIncludingAlpha) {
    capture::Image image = Filled(5, 3, 10, 20, 30, 255);
    // Alpha 0 on an opaque-red pixel and 128 on another show that alpha survives apart from the
    // colour channels.
    SetPixel(image, 0, 0, 255, 0, 0, 0);
    SetPixel(image, 4, 2, 1, 2, 3, 128);
    ASSERT_TRUE(capture::WritePng("capture_roundtrip.png", image));
    capture::Image read;
    ASSERT_TRUE(capture::ReadPng("capture_roundtrip.png", read));
    EXPECT_EQ(read.width, 5u);
    EXPECT_EQ(read.height, 3u);
    EXPECT_EQ(read.rgba, image.rgba);
}

TEST(CaptureImageTest, UnreadableFilesAndEmptyPicturesFail) {
    // The image starts as 1x1, so the zero width after the failed read shows that ReadPng clears
    // its output when it fails.
    capture::Image read = Filled(1, 1, 0, 0, 0, 0);
    EXPECT_FALSE(capture::ReadPng("no_such_picture.png", read));
    EXPECT_EQ(read.width, 0u);
    std::ofstream("capture_not_a_png.png") << "not a picture";
    EXPECT_FALSE(capture::ReadPng("capture_not_a_png.png", read));
    // A default Image has no pixels, and WritePng must refuse it rather than write an empty PNG.
    EXPECT_FALSE(capture::WritePng("capture_empty.png", capture::Image()));
    EXPECT_FALSE(capture::WritePng("no_such_directory/capture.png", Filled(1, 1, 0, 0, 0, 0)));
}

TEST(CaptureImageTest, CompareReportsWorstChannelAndPixelsBeyondTolerance) {
    struct Case {
        char const* what;
        int offsets[3];  // added to one channel of pixels 0, 1 and 2
        unsigned tolerance;
        unsigned worst;
        unsigned long differing;
    };
    // For "one beyond", the changed channels differ by 3, 2 and 0; so worst is 3, and only the
    // first pixel is beyond tolerance 2. For "zero tolerance", differences 1, 0 and 1 give two
    // pixels.
    Case const cases[] = {
        {"identical", {0, 0, 0}, 0, 0, 0},      {"within tolerance", {2, -2, 1}, 2, 2, 0},
        {"one beyond", {3, -2, 0}, 2, 3, 1},    {"both directions", {-40, 40, 0}, 2, 40, 2},
        {"zero tolerance", {1, 0, 1}, 0, 1, 2},
    };
    capture::Image const expected = Filled(4, 2, 100, 100, 100, 100);
    for (Case const& c : cases) {
        capture::Image actual = expected;
        // Pixel p changes byte p*4+p+1, which is the green of pixel 0, the blue of pixel 1 and the
        // alpha of pixel 2.
        for (int pixel = 0; pixel < 3; ++pixel) {
            // A different channel per pixel, so that every channel is compared.
            actual.rgba[pixel * 4 + pixel + 1] = static_cast<unsigned char>(100 + c.offsets[pixel]);
        }
        capture::Difference const d = capture::Compare(actual, expected, c.tolerance);
        EXPECT_TRUE(d.sizeMatches) << c.what;
        EXPECT_EQ(d.worstChannel, c.worst) << c.what;
        EXPECT_EQ(d.differingPixels, c.differing) << c.what;
        EXPECT_EQ(d.Matches(), c.differing == 0) << c.what;
    }
}

TEST(CaptureImageTest, DifferentSizesNeverMatch) {
    capture::Difference const d =
        capture::Compare(Filled(4, 2, 0, 0, 0, 0), Filled(2, 4, 0, 0, 0, 0), 255);
    EXPECT_FALSE(d.sizeMatches);
    EXPECT_FALSE(d.Matches());
    EXPECT_EQ(d.differingPixels, 8u);
}

TEST(CaptureImageTest, GoldenMismatchWritesTheFrameAndAMarkedDiff) {
    capture::Image const golden = Filled(3, 2, 50, 60, 70, 255);
    ASSERT_TRUE(capture::WritePng("capture_golden.png", golden));
    // Outputs from an earlier run are removed, so the FileExists check below sees only what this
    // run wrote.
    std::remove("capture_case_actual.png");
    std::remove("capture_case_diff.png");

    capture::Image actual = golden;
    // Red goes from 50 to 51, a difference of 1, which equals the tolerance; so the images match
    // and no actual frame is written.
    actual.rgba[0] = 51;
    capture::GoldenResult const close =
        capture::CompareWithGolden(actual, "capture_golden.png", 1, "capture_case");
    EXPECT_TRUE(close.Matches()) << close.report;
    EXPECT_FALSE(FileExists("capture_case_actual.png"));

    // Red at (2,1) goes from 50 to 250, giving 200; that is the worst channel and the one pixel
    // beyond tolerance.
    SetPixel(actual, 2, 1, 250, 60, 70, 255);
    capture::GoldenResult const far =
        capture::CompareWithGolden(actual, "capture_golden.png", 1, "capture_case");
    EXPECT_FALSE(far.Matches());
    EXPECT_EQ(far.difference.differingPixels, 1u);
    EXPECT_EQ(far.report,
              "1 pixels differ from capture_golden.png by more than 1 (worst channel difference "
              "200); see capture_case_actual.png and capture_case_diff.png");
    capture::Image written;
    ASSERT_TRUE(capture::ReadPng("capture_case_actual.png", written));
    EXPECT_EQ(written.rgba, actual.rgba);
    capture::Image diff;
    ASSERT_TRUE(capture::ReadPng("capture_case_diff.png", diff));
    // In the diff, a pixel beyond tolerance is strong red with no green, and a matching pixel is
    // grey, with equal nonzero red and green.
    unsigned char const* const marked = diff.Pixel(2, 1);
    unsigned char const* const same = diff.Pixel(0, 0);
    EXPECT_GT(marked[0], 200);
    EXPECT_EQ(marked[1], 0);
    EXPECT_EQ(same[0], same[1]) << "matching pixels are grey";
    EXPECT_NE(same[1], 0);

    // With no golden file, the comparison fails, yet the actual frame is still written under the
    // given prefix.
    capture::GoldenResult const missing =
        capture::CompareWithGolden(actual, "no_such_golden.png", 1, "capture_missing");
    EXPECT_FALSE(missing.goldenLoaded);
    EXPECT_FALSE(missing.Matches());
    EXPECT_TRUE(FileExists("capture_missing_actual.png"));
}

}  // namespace
