// Crop and tent-filtered resampling of RGBA8 pictures.
#include "texconv/Picture.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace texconv {

// Each field must begin with a digit, which keeps out the leading spaces and signs that strtoul
// would otherwise accept. "12,0,64,64" with count 4 fills out with 12, 0, 64 and 64. When it fails
// partway, the fields read so far have already been stored in out.
bool ParseNumbers(char const* text, unsigned* const out, unsigned const count) {
    if (text == nullptr) {
        return false;
    }
    for (unsigned i = 0; i < count; ++i) {
        if (*text < '0' || *text > '9') {
            return false;
        }
        char* end = nullptr;
        errno = 0;
        unsigned long const value = std::strtoul(text, &end, 10);
        // errno reports overflow of unsigned long itself, and the bound also rejects values that
        // fit a 64-bit unsigned long but not a 32-bit unsigned.
        if (errno != 0 || value > 0xFFFFFFFFul) {
            return false;
        }
        out[i] = static_cast<unsigned>(value);
        text = end;
        if (i + 1 < count) {
            if (*text != ',') {
                return false;
            }
            ++text;
        }
    }
    // Trailing text fails, so "1,2,3,4,5" with count 4 stops at the fifth comma and returns false.
    return *text == '\0';
}

bool Crop(capture::Image const& in, Rect const& rect, capture::Image& out) {
    // Compared as 64-bit so that a huge width cannot wrap x + width back inside the picture.
    if (rect.width == 0 || rect.height == 0 ||
        static_cast<unsigned long long>(rect.x) + rect.width > in.width ||
        static_cast<unsigned long long>(rect.y) + rect.height > in.height) {
        return false;
    }
    // The cut is built apart from out and moved in only at the end, so in and out may be the same
    // image, as texconv's main passes them.
    capture::Image cut;
    cut.width = rect.width;
    cut.height = rect.height;
    cut.rgba.resize(static_cast<std::size_t>(rect.width) * rect.height * 4);
    for (unsigned row = 0; row < rect.height; ++row) {
        unsigned char const* const from = in.Pixel(rect.x, rect.y + row);
        std::copy(from, from + static_cast<std::size_t>(rect.width) * 4,
                  cut.rgba.begin() + static_cast<std::ptrdiff_t>(row) * rect.width * 4);
    }
    out = std::move(cut);
    return true;
}

namespace {

// One source pixel along an axis and its share of a target pixel, normalised by Taps.
struct Tap {
    unsigned source;
    double weight;
};

// For every target pixel along one axis, the source pixels it takes and their weights (summing
// to 1). Pixel centres are matched, so the picture's edges stay where they were.
std::vector<std::vector<Tap>> Taps(unsigned const from, unsigned const to) {
    // step is source pixels per target pixel. Trace for from 4, to 2: step 2, radius 2, target 0
    // centres on 0.5, s runs -1 to 2 with weights 0.25, 0.75, 0.75, 0.25, which normalise to
    // 0.125, 0.375, 0.375, 0.125, and s = -1 clamps to source 0.
    double const step = static_cast<double>(from) / to;
    double const radius = std::max(1.0, step);
    std::vector<std::vector<Tap>> taps(to);
    for (unsigned t = 0; t < to; ++t) {
        double const centre = (t + 0.5) * step - 0.5;
        // first and last are the integers strictly inside centre plus or minus radius, since the
        // tent is zero at its ends.
        int const first = static_cast<int>(std::floor(centre - radius)) + 1;
        int const last = static_cast<int>(std::ceil(centre + radius)) - 1;
        double total = 0;
        for (int s = first; s <= last; ++s) {
            double const weight = 1.0 - std::fabs(s - centre) / radius;
            if (weight <= 0) {
                continue;
            }
            // Past the edges the edge pixel repeats.
            unsigned const clamped =
                static_cast<unsigned>(std::clamp(s, 0, static_cast<int>(from) - 1));
            taps[t].push_back({clamped, weight});
            total += weight;
        }
        // At least one pixel lies within half a pixel of the centre and radius is at least 1, so
        // total is above zero before dividing.
        for (Tap& tap : taps[t]) {
            tap.weight /= total;
        }
    }
    return taps;
}

}  // namespace

// Two passes, one per axis: across fills rows (width columns by the source's height), then down
// reads rows into the result. Both passes work in premultiplied doubles. The result is moved into
// out last, so in and out may be the same image.
bool Scale(capture::Image const& in, unsigned const width, unsigned const height,
           capture::Image& out) {
    if (width == 0 || height == 0 || in.width == 0 || in.height == 0) {
        return false;
    }
    // Premultiplied: red, green and blue times alpha, then alpha, all 0 to 1.
    std::vector<double> source(static_cast<std::size_t>(in.width) * in.height * 4);
    for (std::size_t i = 0; i < source.size(); i += 4) {
        double const alpha = in.rgba[i + 3] / 255.0;
        for (unsigned c = 0; c < 3; ++c) {
            source[i + c] = in.rgba[i + c] / 255.0 * alpha;
        }
        source[i + 3] = alpha;
    }
    std::vector<std::vector<Tap>> const across = Taps(in.width, width);
    std::vector<std::vector<Tap>> const down = Taps(in.height, height);
    // Zero-filled because each cell sums its taps.
    std::vector<double> rows(static_cast<std::size_t>(width) * in.height * 4, 0.0);
    for (unsigned y = 0; y < in.height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            double* const cell = &rows[(static_cast<std::size_t>(y) * width + x) * 4];
            for (Tap const& tap : across[x]) {
                double const* const p =
                    &source[(static_cast<std::size_t>(y) * in.width + tap.source) * 4];
                for (unsigned c = 0; c < 4; ++c) {
                    cell[c] += p[c] * tap.weight;
                }
            }
        }
    }
    capture::Image scaled;
    scaled.width = width;
    scaled.height = height;
    scaled.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            double cell[4] = {0, 0, 0, 0};
            for (Tap const& tap : down[y]) {
                double const* const p =
                    &rows[(static_cast<std::size_t>(tap.source) * width + x) * 4];
                for (unsigned c = 0; c < 4; ++c) {
                    cell[c] += p[c] * tap.weight;
                }
            }
            unsigned char* const p = &scaled.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            double const alpha = cell[3];
            for (unsigned c = 0; c < 3; ++c) {
                // Dividing by alpha undoes the premultiplication. Half an opaque red pixel and
                // half a fully transparent green one sum to 0.5, 0, 0, 0.5, giving red 255 at
                // alpha 128. Where alpha is zero, the colour is written as black.
                double const colour = alpha > 0 ? cell[c] / alpha : 0.0;
                // The clamp keeps floating error from carrying a value past 0 to 255.
                p[c] = static_cast<unsigned char>(std::lround(std::clamp(colour, 0.0, 1.0) * 255));
            }
            p[3] = static_cast<unsigned char>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
        }
    }
    out = std::move(scaled);
    return true;
}

}  // namespace texconv
