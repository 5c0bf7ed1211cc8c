// The pictures of the button prompt (a disc per button with its letter or sign, a brighter
// flash of each, the d-pad plain and lit), the sparkle of the bursts and the hotspot icons.
#include "PromptPictures.h"

#include "capture/Image.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct Colour {
    unsigned char r, g, b;
};

using Glyph = char const* const[7];

// 5 by 7 glyphs, '#' set.
constexpr Glyph kLetterA = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
constexpr Glyph kLetterB = {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."};
constexpr Glyph kQuestion = {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};

class Canvas {
public:
    explicit Canvas(unsigned const size) {
        m_image.width = size;
        m_image.height = size;
        m_image.rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
    }
    unsigned Size() const { return m_image.width; }
    // Paints over what is there, alpha taken as coverage.
    void Blend(unsigned const x, unsigned const y, Colour const c, double const coverage) {
        if (x >= m_image.width || y >= m_image.height || coverage <= 0) {
            return;
        }
        double const a = std::min(coverage, 1.0);
        unsigned char* const p = &m_image.rgba[(static_cast<std::size_t>(y) * Size() + x) * 4];
        double const old = p[3] / 255.0;
        double const out = a + old * (1 - a);
        auto mix = [&](unsigned char const from, unsigned char const to) {
            return static_cast<unsigned char>(
                std::lround((to * a + from * old * (1 - a)) / std::max(out, 1e-9)));
        };
        p[0] = mix(p[0], c.r);
        p[1] = mix(p[1], c.g);
        p[2] = mix(p[2], c.b);
        p[3] = static_cast<unsigned char>(std::lround(out * 255));
    }
    // A disc with a one-pixel soft edge and a darker rim of the given width.
    void Disc(double const radius, Colour const fill, Colour const rim, double const rimWidth) {
        double const centre = Size() / 2.0;
        for (unsigned y = 0; y < Size(); ++y) {
            for (unsigned x = 0; x < Size(); ++x) {
                double const d = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
                double const coverage = std::clamp(radius - d + 0.5, 0.0, 1.0);
                Blend(x, y, d > radius - rimWidth ? rim : fill, coverage);
            }
        }
    }
    // A glyph scaled up, centred.
    void Text(Glyph const& glyph, unsigned const scale, Colour const c) {
        unsigned const left = (Size() - 5 * scale) / 2;
        unsigned const top = (Size() - 7 * scale) / 2;
        for (unsigned row = 0; row < 7; ++row) {
            for (unsigned column = 0; column < 5; ++column) {
                if (glyph[row][column] != '#') {
                    continue;
                }
                for (unsigned dy = 0; dy < scale; ++dy) {
                    for (unsigned dx = 0; dx < scale; ++dx) {
                        Blend(left + column * scale + dx, top + row * scale + dy, c, 1);
                    }
                }
            }
        }
    }
    // Every pixel for which inside(x, y) holds.
    template <typename Inside>
    void Fill(Colour const c, Inside const& inside) {
        for (unsigned y = 0; y < Size(); ++y) {
            for (unsigned x = 0; x < Size(); ++x) {
                if (inside(static_cast<int>(x), static_cast<int>(y))) {
                    Blend(x, y, c, 1);
                }
            }
        }
    }
    capture::Image const& Image() const { return m_image; }

private:
    capture::Image m_image;
};

constexpr Colour kWhite = {255, 255, 255};
constexpr Colour kDark = {30, 30, 40};
constexpr Colour kFlashFill = {255, 250, 200};

// Every prompt picture has the d-pad's size: the prompt swaps textures under one quad, which
// keeps the first picture's size and texture rectangle.
constexpr unsigned kPromptSize = 40;

// A button disc: plain, or flashing (pale, the sign in the button's colour).
Canvas Button(Colour const fill, Colour const rim, bool const flash) {
    Canvas canvas(kPromptSize);
    canvas.Disc(18.5, flash ? kFlashFill : fill, rim, 2.5);
    return canvas;
}

Canvas Letter(Colour const fill, Colour const rim, Glyph const& glyph, bool const flash) {
    Canvas canvas = Button(fill, rim, flash);
    canvas.Text(glyph, 4, flash ? rim : kWhite);
    return canvas;
}

Canvas Home(bool const flash) {
    Colour const fill = {40, 110, 220};
    Colour const rim = {15, 50, 120};
    Canvas canvas = Button(fill, rim, flash);
    Colour const sign = flash ? rim : kWhite;
    // A roof over a house with a door, drawn on a 32-pixel grid centred in the disc.
    canvas.Fill(sign, [](int x, int y) {
        x = x * 4 / 5;
        y = y * 4 / 5;
        bool const roof = y >= 7 && y <= 15 && std::abs(x - 16) <= y - 6;
        bool const body = y >= 15 && y <= 24 && x >= 10 && x <= 22;
        bool const door = y >= 19 && x >= 14 && x <= 18;
        return roof || (body && !door);
    });
    return canvas;
}

// The d-pad: a grey cross with arrow marks; lit, its arms turn yellow.
Canvas Dpad(bool const lit) {
    Canvas canvas(40);
    Colour const rim = {40, 40, 50};
    Colour const arm = lit ? Colour{255, 210, 40} : Colour{150, 150, 165};
    canvas.Fill(rim, [](int x, int y) {
        return (x >= 13 && x <= 26 && y >= 1 && y <= 38) ||
               (y >= 13 && y <= 26 && x >= 1 && x <= 38);
    });
    canvas.Fill(arm, [](int x, int y) {
        return (x >= 15 && x <= 24 && y >= 3 && y <= 36) ||
               (y >= 15 && y <= 24 && x >= 3 && x <= 36);
    });
    canvas.Fill(kDark, [](int x, int y) {
        int const cx = std::abs(x - 19) + std::abs(x - 20);
        int const cy = std::abs(y - 19) + std::abs(y - 20);
        bool const up = y >= 5 && y <= 9 && cx <= 2 * (y - 5) + 1;
        bool const down = y >= 30 && y <= 34 && cx <= 2 * (34 - y) + 1;
        bool const left = x >= 5 && x <= 9 && cy <= 2 * (x - 5) + 1;
        bool const right = x >= 30 && x <= 34 && cy <= 2 * (34 - x) + 1;
        return up || down || left || right;
    });
    return canvas;
}

// A four-pointed white star with a warm glow, fading out to its tips.
Canvas Sparkle() {
    Canvas canvas(16);
    for (unsigned y = 0; y < 16; ++y) {
        for (unsigned x = 0; x < 16; ++x) {
            double const dx = std::fabs(x + 0.5 - 8.0);
            double const dy = std::fabs(y + 0.5 - 8.0);
            double const star = std::max(1.0 - (dx * dy) / 2.5 - std::hypot(dx, dy) / 8.0, 0.0);
            double const glow = std::max(0.6 - std::hypot(dx, dy) / 6.0, 0.0);
            canvas.Blend(x, y, {255, 220, 120}, glow);
            canvas.Blend(x, y, kWhite, star);
        }
    }
    return canvas;
}

// Hotspot icons, 24 by 24: a landmark tower, an animal's paw, a treasure chest; lit ones on a
// yellow halo.
Canvas Icon(char const kind, bool const lit) {
    Canvas canvas(24);
    if (lit) {
        canvas.Disc(11.5, {255, 230, 80}, {255, 190, 30}, 1.5);
    }
    if (kind == 'l') {
        canvas.Fill({120, 90, 60}, [](int x, int y) {
            return y >= 3 && y <= 20 && std::abs(2 * x - 23) <= 3 + (y - 3) / 2;
        });
        canvas.Fill({200, 40, 40},
                    [](int x, int y) { return y >= 1 && y <= 4 && x >= 12 && x <= 17 - y; });
    } else if (kind == 'a') {
        Colour const paw = {90, 60, 40};
        canvas.Fill(paw, [](int x, int y) { return std::hypot(x - 11.5, y - 15.0) <= 5.0; });
        canvas.Fill(paw, [](int x, int y) {
            return std::hypot(x - 5.5, y - 8.0) <= 2.5 || std::hypot(x - 9.5, y - 5.0) <= 2.5 ||
                   std::hypot(x - 13.5, y - 5.0) <= 2.5 || std::hypot(x - 17.5, y - 8.0) <= 2.5;
        });
    } else {
        canvas.Fill({140, 80, 30},
                    [](int x, int y) { return x >= 3 && x <= 20 && y >= 7 && y <= 19; });
        canvas.Fill({230, 190, 40}, [](int x, int y) {
            return (y == 11 && x >= 3 && x <= 20) || (x >= 10 && x <= 13 && y >= 10 && y <= 14);
        });
    }
    return canvas;
}

bool Write(std::string const& root, char const* const path, Canvas const& canvas) {
    std::string const file = root + path;
    for (std::size_t slash = file.find('/', root.size()); slash != std::string::npos;
         slash = file.find('/', slash + 1)) {
        mkdir(file.substr(0, slash).c_str(), 0755);
    }
    if (!capture::WritePng(file.c_str(), canvas.Image())) {
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

}  // namespace

bool WritePromptPictures(std::string const& root) {
    Colour const green = {40, 170, 70};
    Colour const greenRim = {15, 80, 30};
    Colour const red = {220, 50, 50};
    Colour const redRim = {110, 20, 20};
    Colour const yellow = {240, 180, 20};
    Colour const yellowRim = {130, 90, 10};
    return Write(root, "UI/A.png", Letter(green, greenRim, kLetterA, false)) &&
           Write(root, "UI/A_flash.png", Letter(green, greenRim, kLetterA, true)) &&
           Write(root, "UI/B.png", Letter(red, redRim, kLetterB, false)) &&
           Write(root, "UI/B_flash.png", Letter(red, redRim, kLetterB, true)) &&
           Write(root, "UI/Hint.png", Letter(yellow, yellowRim, kQuestion, false)) &&
           Write(root, "UI/Hint_flash.png", Letter(yellow, yellowRim, kQuestion, true)) &&
           Write(root, "UI/Home.png", Home(false)) &&
           Write(root, "UI/Home_flash.png", Home(true)) &&
           Write(root, "UI/dpad.png", Dpad(false)) && Write(root, "UI/dpad_lit.png", Dpad(true)) &&
           Write(root, "UI/Common/Sparkle.png", Sparkle()) &&
           Write(root, "UI/icons/landmark.png", Icon('l', false)) &&
           Write(root, "UI/icons/landmark_lit.png", Icon('l', true)) &&
           Write(root, "UI/icons/animal.png", Icon('a', false)) &&
           Write(root, "UI/icons/animal_lit.png", Icon('a', true)) &&
           Write(root, "UI/icons/treasure.png", Icon('t', false)) &&
           Write(root, "UI/icons/treasure_lit.png", Icon('t', true));
}
