// Golden-picture comparison with a per-channel tolerance, and the difference picture.
#include "capture/Image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace capture {

namespace {

// Largest absolute difference over all four channels, alpha included; the bytes are promoted to
// int, so the subtraction can go negative before abs. Example: (10,200,30,255) against
// (14,190,30,255) gives 10.
unsigned WorstChannel(unsigned char const* a, unsigned char const* b) {
    unsigned worst = 0;
    for (int channel = 0; channel < 4; ++channel) {
        worst = std::max(worst, static_cast<unsigned>(std::abs(a[channel] - b[channel])));
    }
    return worst;
}

// Only the dimensions are compared; pixel contents are not looked at.
bool SameSize(Image const& a, Image const& b) {
    return a.width == b.width && a.height == b.height;
}

}  // namespace

Difference Compare(Image const& actual, Image const& expected, unsigned const tolerance) {
    Difference result;
    // On differing sizes no pixel is read. worstChannel becomes the channel maximum 255, and every
    // pixel of the larger picture counts: 640x480 against 320x240 gives 307200. sizeMatches stays
    // false, so Matches() fails.
    if (!SameSize(actual, expected)) {
        result.worstChannel = 255;
        result.differingPixels =
            std::max(static_cast<unsigned long>(actual.width) * actual.height,
                     static_cast<unsigned long>(expected.width) * expected.height);
        return result;
    }
    result.sizeMatches = true;
    // Every pixel feeds worstChannel, even one within tolerance, so a passing comparison still
    // reports how close it came.
    for (unsigned y = 0; y < actual.height; ++y) {
        for (unsigned x = 0; x < actual.width; ++x) {
            unsigned const worst = WorstChannel(actual.Pixel(x, y), expected.Pixel(x, y));
            result.worstChannel = std::max(result.worstChannel, worst);
            // The test is strictly greater, so a difference equal to the tolerance passes, and a
            // tolerance of 0 demands exact equality.
            if (worst > tolerance) {
                ++result.differingPixels;
            }
        }
    }
    return result;
}

bool WriteDiffPng(char const* path, Image const& actual, Image const& expected,
                  unsigned const tolerance) {
    // With unequal sizes nothing is written; CompareWithGolden calls this only once the sizes
    // agree.
    if (!SameSize(actual, expected)) {
        return false;
    }
    Image diff;
    diff.width = actual.width;
    diff.height = actual.height;
    // The diff has the same byte count as actual, and the loop fills every byte, alpha included.
    diff.rgba.resize(actual.rgba.size());
    for (unsigned y = 0; y < actual.height; ++y) {
        for (unsigned x = 0; x < actual.width; ++x) {
            unsigned char const* const want = expected.Pixel(x, y);
            unsigned char* const out = &diff.rgba[(y * diff.width + x) * 4];
            unsigned const worst = WorstChannel(actual.Pixel(x, y), want);
            if (worst > tolerance) {
                // worst is above the tolerance here and at most 255, so red runs from 128 to 255:
                // worst 200 gives 228. Green and blue are zero.
                out[0] = static_cast<unsigned char>(128 + worst / 2);
                out[1] = out[2] = 0;
            } else {
                // A matching pixel becomes the average of the expected RGB, mapped into 192..255
                // so it reads as faint: grey 100 gives 217.
                unsigned const grey = (want[0] + want[1] + want[2]) / 3;
                out[0] = out[1] = out[2] = static_cast<unsigned char>(192 + grey / 4);
            }
            // Alpha is forced opaque, so the diff shows whatever the source alpha was.
            out[3] = 255;
        }
    }
    return WritePng(path, diff);
}

GoldenResult CompareWithGolden(Image const& actual, char const* goldenPath,
                               unsigned const tolerance, char const* outputStem) {
    GoldenResult result;
    // Regeneration happens only when the variable is exactly "1"; any other value compares
    // normally.
    char const* const regenerate = std::getenv("GT_REGENERATE_GOLDENS");
    if (regenerate != nullptr && std::string(regenerate) == "1") {
        result.goldenLoaded = WritePng(goldenPath, actual);
        // No failing pixels are counted, so setting sizeMatches to the write's outcome makes
        // Matches() true exactly when the golden was written.
        result.difference.sizeMatches = result.goldenLoaded;
        result.report = std::string(result.goldenLoaded ? "wrote " : "could not write ") +
                        goldenPath;
        std::printf("%s\n", result.report.c_str());
        return result;
    }
    Image golden;
    result.goldenLoaded = ReadPng(goldenPath, golden);
    if (result.goldenLoaded) {
        result.difference = Compare(actual, golden, tolerance);
        // A match returns with an empty report and writes no files.
        if (result.Matches()) {
            return result;
        }
    }
    std::string const stem = outputStem;
    std::string const actualPath = stem + "_actual.png";
    std::string const diffPath = stem + "_diff.png";
    // The frame is written on every failure path below, an unreadable golden included.
    WritePng(actualPath.c_str(), actual);
    if (!result.goldenLoaded) {
        result.report = std::string("golden ") + goldenPath +
                        " could not be read; the frame is in " + actualPath;
        return result;
    }
    // golden holds the picture that was read, so its dimensions can go in the report.
    if (!result.difference.sizeMatches) {
        result.report = "frame is " + std::to_string(actual.width) + "x" +
                        std::to_string(actual.height) + ", golden " + goldenPath + " is " +
                        std::to_string(golden.width) + "x" + std::to_string(golden.height) +
                        "; the frame is in " + actualPath;
        return result;
    }
    // This is reached only with equal sizes and at least one pixel over the tolerance.
    WriteDiffPng(diffPath.c_str(), actual, golden, tolerance);
    result.report = std::to_string(result.difference.differingPixels) + " pixels differ from " +
                    goldenPath + " by more than " + std::to_string(tolerance) +
                    " (worst channel difference " + std::to_string(result.difference.worstChannel) +
                    "); see " + actualPath + " and " + diffPath;
    return result;
}

}  // namespace capture
