// Frames as plain RGBA8 pictures: read back from the current GL surface, written to and read
// from PNG files, and compared with golden pictures within a per-channel tolerance.
#pragma once

#include <string>
#include <vector>

namespace capture {

// Rows top to bottom, four bytes per pixel (red, green, blue, alpha).
struct Image {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgba;

    unsigned char const* Pixel(unsigned x, unsigned y) const { return &rgba[(y * width + x) * 4]; }
};

// The whole surface that EGL has current for reading, top row first. False (and the image
// left empty) when no context or surface is current.
bool ReadFrame(Image& out);

// Sets every pixel's alpha to 255: the screen shows no alpha, so a frame is kept as the screen
// shows it.
void MakeOpaque(Image& image);

// False, with a line on standard error, when the file cannot be written or read. Any PNG is
// read: palette, grey, 16-bit and alpha-less pictures are converted to RGBA8.
bool WritePng(char const* path, Image const& image);
bool ReadPng(char const* path, Image& out);
// A baseline or progressive JPEG as opaque RGBA8; false, with a line on standard error, when the
// file cannot be read.
bool ReadJpeg(char const* path, Image& out);

struct Difference {
    bool sizeMatches = false;
    // Largest absolute difference of any channel of any pixel (0 to 255).
    unsigned worstChannel = 0;
    // Pixels with at least one channel off by more than the tolerance; every pixel of the
    // larger picture when the sizes differ.
    unsigned long differingPixels = 0;

    bool Matches() const { return sizeMatches && differingPixels == 0; }
};

Difference Compare(Image const& actual, Image const& expected, unsigned tolerance);

// A picture of where two same-sized images differ: matching pixels as a faint grey copy of the
// expected picture, differing ones in red, brighter the larger the difference. False when the
// sizes differ or the file cannot be written.
bool WriteDiffPng(char const* path, Image const& actual, Image const& expected, unsigned tolerance);

struct GoldenResult {
    bool goldenLoaded = false;
    Difference difference;
    // One line for a test's failure message: what differs and which files were written.
    std::string report;

    bool Matches() const { return goldenLoaded && difference.Matches(); }
};

// Compares with the golden PNG. On any mismatch, or when the golden cannot be read, writes
// "<outputStem>_actual.png" and, when the sizes agree, "<outputStem>_diff.png".
// With GT_REGENERATE_GOLDENS=1 in the environment the frame is written as the golden instead
// (the result then matches when the write succeeded, and the report names the file).
GoldenResult CompareWithGolden(Image const& actual, char const* goldenPath, unsigned tolerance,
                               char const* outputStem);

}  // namespace capture
