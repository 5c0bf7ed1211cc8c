// picgen <data directory>: draws the sample title's pictures and writes them as PNG files. The
// pictures are ours, computed from plain shapes, so regenerating them gives the same files.
// The data directory keeps the results; run this only to change them on purpose.
#include "BadgePictures.h"
#include "ConsolePictures.h"
#include "DerbyPictures.h"
#include "DragMatchPictures.h"
#include "ExpansionsPictures.h"
#include "FrontMenuPictures.h"
#include "GlobePictures.h"
#include "HuntPictures.h"
#include "JournalPictures.h"
#include "LandPictures.h"
#include "MenuPictures.h"
#include "MicromodPictures.h"
#include "OptionsPictures.h"
#include "PausePictures.h"
#include "PromptPictures.h"
#include "QuizMenuPictures.h"
#include "ScenePictures.h"
#include "ScratchMatchPictures.h"
#include "StatsPictures.h"
#include "StoryPictures.h"
#include "SupplyDeliverPictures.h"
#include "TitlePictures.h"
#include "TimeQandAPictures.h"
#include "WorldPictures.h"
#include "capture/Image.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

struct Rgba {
    unsigned char r, g, b, a;
};

using Painter = Rgba (*)(unsigned x, unsigned y);

capture::Image Paint(unsigned const width, unsigned const height, Painter const painter) {
    capture::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            Rgba const c = painter(x, y);
            unsigned char* const p = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return image;
}

// The stand-in for pictures that cannot be found: a magenta and black checkerboard of 8-pixel
// squares, loud enough that nobody mistakes it for art.
Rgba MissingImage(unsigned const x, unsigned const y) {
    return ((x / 8) + (y / 8)) % 2 == 0 ? Rgba{255, 0, 255, 255} : Rgba{0, 0, 0, 255};
}

// 640 x 96: wider than one 512-pixel tile. Sea blue deepening to the right, white marks every
// 64 pixels, and the last column of the first tile red and the first column of the second tile
// green, so a misplaced tile shows at once.
Rgba Sea(unsigned const x, unsigned const y) {
    if (x == 511) {
        return {255, 0, 0, 255};
    }
    if (x == 512) {
        return {0, 255, 0, 255};
    }
    if (x % 64 == 0 && y < 16) {
        return {255, 255, 255, 255};
    }
    unsigned char const blue = static_cast<unsigned char>(255 - x * 160 / 639);
    unsigned char const green = static_cast<unsigned char>(96 + (y * 64) / 95);
    return {0, green, blue, 255};
}

// 64 x 64 with alpha: a golden compass disc with a red north needle on a transparent ground;
// the disc's rim fades out over two pixels.
Rgba Compass(unsigned const x, unsigned const y) {
    double const dx = x + 0.5 - 32.0;
    double const dy = y + 0.5 - 32.0;
    double const distance = std::sqrt(dx * dx + dy * dy);
    if (distance >= 30.0) {
        return {0, 0, 0, 0};
    }
    unsigned char const alpha =
        distance <= 28.0 ? 255 : static_cast<unsigned char>((30.0 - distance) / 2.0 * 255.0);
    // The needle: a triangle from the centre up to the rim, 12 pixels wide at its base.
    bool const needle = dy <= 0 && dy >= -26.0 && std::fabs(dx) <= (26.0 + dy) * 6.0 / 26.0;
    if (needle) {
        return {220, 20, 20, alpha};
    }
    return {240, 190, 40, alpha};
}

// 48 x 32, not a power of two: three vertical bands (green, yellow, blue) of 16 pixels.
Rgba Flag(unsigned const x, unsigned const) {
    if (x < 16) {
        return {0, 160, 60, 255};
    }
    return x < 32 ? Rgba{250, 210, 0, 255} : Rgba{0, 70, 180, 255};
}

// The sky box: deep blue shading to black, with stars where a hash of the pixel falls under
// a threshold; the same on every face, so the edges meet.
Rgba Sky(unsigned const x, unsigned const y) {
    unsigned hash = x * 73856093u ^ y * 19349663u;
    hash ^= hash >> 13;
    hash *= 0x5bd1e995u;
    hash ^= hash >> 15;
    double const dx = x / 255.0 - 0.5;
    double const dy = y / 255.0 - 0.5;
    unsigned char const glow = static_cast<unsigned char>(40 * (1 - std::sqrt(dx * dx + dy * dy)));
    if (hash % 97 == 0) {
        unsigned char const star = static_cast<unsigned char>(150 + hash % 100);
        return {star, star, static_cast<unsigned char>(star > 235 ? 255 : star + 20), 255};
    }
    return {static_cast<unsigned char>(glow / 4), static_cast<unsigned char>(glow / 3), glow, 255};
}

// 16 x 16 with alpha: a white spark for the particles, opaque at its centre and fading to
// nothing at its rim, so that point sprites of any size and colour look round and soft.
Rgba Spark(unsigned const x, unsigned const y) {
    double const dx = x + 0.5 - 8.0;
    double const dy = y + 0.5 - 8.0;
    double const fade = 1.0 - std::sqrt(dx * dx + dy * dy) / 8.0;
    if (fade <= 0.0) {
        return {255, 255, 255, 0};
    }
    return {255, 255, 255, static_cast<unsigned char>(fade * fade * 255.0 + 0.5)};
}

// 320 x 240: the loading picture shown while a state is built. A globe of sea and land on
// deep blue, with its meridians and parallels, and three dots below it.
Rgba LoadingScreen(unsigned const x, unsigned const y) {
    double const dx = x + 0.5 - 160.0;
    double const dy = y + 0.5 - 104.0;
    double const radius = 72.0;
    double const distance = std::sqrt(dx * dx + dy * dy);
    for (int dot = -1; dot <= 1; ++dot) {
        double const ex = x + 0.5 - (160.0 + dot * 24.0);
        double const ey = y + 0.5 - 206.0;
        if (ex * ex + ey * ey <= 36.0) {
            return {250, 210, 60, 255};
        }
    }
    if (distance > radius) {
        unsigned char const shade = static_cast<unsigned char>(30 + y * 40 / 239);
        return {10, static_cast<unsigned char>(shade / 2), shade, 255};
    }
    if (distance > radius - 2.0) {
        return {230, 240, 255, 255};
    }
    // Longitude and latitude on the visible half of the sphere.
    double const nx = dx / radius;
    double const ny = dy / radius;
    double const nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
    double const longitude = std::atan2(nx, nz) * 180.0 / M_PI;
    double const latitude = std::asin(ny) * 180.0 / M_PI;
    if (std::fabs(std::fmod(longitude + 180.0, 30.0)) < 1.0 ||
        std::fabs(std::fmod(latitude + 90.0, 30.0)) < 1.0) {
        return {200, 225, 255, 255};
    }
    // Two blobs of land.
    double const a = (longitude + 25.0) / 30.0;
    double const b = (latitude + 20.0) / 25.0;
    double const c = (longitude - 35.0) / 22.0;
    double const d = (latitude - 25.0) / 30.0;
    if (a * a + b * b < 1.0 || c * c + d * d < 1.0) {
        return {70, 160, 80, 255};
    }
    unsigned char const light = static_cast<unsigned char>(120 + 100 * nz);
    return {20, static_cast<unsigned char>(light / 2 + 20), light, 255};
}

// A cog of the animated loading screen, size pixels square: teeth around a rim, a hole in the
// middle, transparent around it.
Rgba Gear(unsigned const x, unsigned const y, unsigned const size, unsigned const teeth) {
    double const half = size / 2.0;
    double const dx = x + 0.5 - half;
    double const dy = y + 0.5 - half;
    double const distance = std::sqrt(dx * dx + dy * dy);
    double const tooth = std::cos(std::atan2(dy, dx) * teeth) > 0.0 ? half - 1.0 : half * 0.78;
    if (distance > tooth || distance < half * 0.25) {
        return {0, 0, 0, 0};
    }
    return distance < half * 0.4 ? Rgba{120, 120, 130, 255} : Rgba{190, 190, 200, 255};
}

Rgba Gear01(unsigned const x, unsigned const y) {
    return Gear(x, y, 64, 10);
}

Rgba Gear02(unsigned const x, unsigned const y) {
    return Gear(x, y, 48, 8);
}

// 128 x 48 with alpha: the loading screen's logo, a golden band with rounded ends.
Rgba Logo(unsigned const x, unsigned const y) {
    double const cx = x < 24 ? 24.0 : x > 103 ? 103.0 : x + 0.5;
    double const dx = x + 0.5 - cx;
    double const dy = y + 0.5 - 24.0;
    if (dx * dx + dy * dy > 22.0 * 22.0) {
        return {0, 0, 0, 0};
    }
    return {250, static_cast<unsigned char>(170 + y), 40, 255};
}

// The passport screen's atlas page, 128 x 64 with alpha, one per language; the atlas files
// (data/atlas/passport_<LANGUAGE>.xml) name these rectangles:
//   badge   0,0 to 48,48: a gold compass rose on a blue disc with a gold rim
//   flag    56,0 to 104,32: the language's flag
//   button  56,36 to 104,60: a green button with rounded corners
// Everything else is transparent.
Rgba Badge(unsigned const x, unsigned const y) {
    double const dx = x + 0.5 - 24.0;
    double const dy = y + 0.5 - 24.0;
    double const distance = std::sqrt(dx * dx + dy * dy);
    if (distance >= 23.0) {
        return {0, 0, 0, 0};
    }
    Rgba const gold = {245, 195, 50, 255};
    double const ax = std::fabs(dx);
    double const ay = std::fabs(dy);
    // Two diamonds across each other make the rose's four points.
    if (distance >= 20.0 || ax + 3.5 * ay < 19.0 || 3.5 * ax + ay < 19.0) {
        return gold;
    }
    return {30, 60, 130, 255};
}

// England's flag: a red cross on white.
Rgba FlagEnglish(unsigned const x, unsigned const y) {
    bool const cross = (x >= 20 && x < 28) || (y >= 12 && y < 20);
    return cross ? Rgba{200, 16, 46, 255} : Rgba{255, 255, 255, 255};
}

// France's flag: blue, white and red bands.
Rgba FlagFrench(unsigned const x, unsigned const) {
    if (x < 16) {
        return {0, 85, 164, 255};
    }
    return x < 32 ? Rgba{255, 255, 255, 255} : Rgba{239, 65, 53, 255};
}

Rgba Button(unsigned const x, unsigned const y) {
    // Corners rounded with a radius of 6 pixels.
    double const cx = x < 6 ? 6.0 - (x + 0.5) : (x >= 42 ? x + 0.5 - 42.0 : 0.0);
    double const cy = y < 6 ? 6.0 - (y + 0.5) : (y >= 18 ? y + 0.5 - 18.0 : 0.0);
    if (cx * cx + cy * cy > 36.0) {
        return {0, 0, 0, 0};
    }
    bool const rim = x == 0 || y == 0 || x == 47 || y == 23 || cx * cx + cy * cy > 25.0;
    return rim ? Rgba{20, 90, 40, 255} : Rgba{60, 170, 80, 255};
}

Rgba PassportPage(unsigned const x, unsigned const y, Painter const flag) {
    if (x < 48 && y < 48) {
        return Badge(x, y);
    }
    if (x >= 56 && x < 104 && y < 32) {
        return flag(x - 56, y);
    }
    if (x >= 56 && x < 104 && y >= 36 && y < 60) {
        return Button(x - 56, y - 36);
    }
    return {0, 0, 0, 0};
}

Rgba PassportEnglish(unsigned const x, unsigned const y) {
    return PassportPage(x, y, FlagEnglish);
}

Rgba PassportFrench(unsigned const x, unsigned const y) {
    return PassportPage(x, y, FlagFrench);
}

struct Picture {
    char const* path;
    unsigned width;
    unsigned height;
    Painter painter;
};

constexpr Picture kPictures[] = {
    {"stock/missingimage.png", 64, 64, MissingImage},
    {"images/sea.png", 640, 96, Sea},
    {"images/compass.png", 64, 64, Compass},
    {"images/flag.png", 48, 32, Flag},
    {"models/sky.png", 256, 256, Sky},
    {"images/spark.png", 16, 16, Spark},
    {"UI/generic_loading_screen.png", 320, 240, LoadingScreen},
    {"Loader/Gear01.png", 64, 64, Gear01},
    {"Loader/Gear02.png", 48, 48, Gear02},
    {"Loader/Logo_blend.png", 128, 48, Logo},
    {"atlas/passport_ENGLISH.png", 128, 64, PassportEnglish},
    {"atlas/passport_FRENCH.png", 128, 64, PassportFrench},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picgen <data directory>\n");
        return 2;
    }
    std::string const root = std::string(argv[1]) + "/";
    for (Picture const& picture : kPictures) {
        std::string const path = root + picture.path;
        std::string const directory = path.substr(0, path.rfind('/'));
        mkdir(directory.c_str(), 0755);
        if (!capture::WritePng(path.c_str(),
                               Paint(picture.width, picture.height, picture.painter))) {
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    bool const prompts = WritePromptPictures(root);
    bool const badges = WriteBadgePictures(root);
    bool const titles = picgen::DrawTitlePictures(root, GT_PICGEN_MAP, GT_PICGEN_FONT);
    bool const land = picgen::DrawLandPictures(root);
    bool const stats = WriteStatsPictures(root);
    bool const story = picgen::DrawStoryPictures(root);
    bool const globe = picgen::DrawGlobePictures(root);
    bool const pause = WritePausePictures(root);
    bool const menu = WriteMenuPictures(root);
    bool const world = picgen::DrawWorldPictures(root);
    bool const dragMatch = picgen::DrawDragMatchPictures(root, GT_PICGEN_MAP, GT_PICGEN_FONT);
    bool const scratch = picgen::DrawScratchMatchPictures(root, GT_PICGEN_FONT);
    // Beat the clock.
    bool const timeQandA = picgen::DrawTimeQandAPictures(root, GT_PICGEN_MAP, GT_PICGEN_FONT);
    // Supply delivery.
    bool const supplyDeliver = picgen::DrawSupplyDeliverPictures(root, GT_PICGEN_FONT);
    // The balloon derby, whose big timer bar the treasure hunt shares.
    bool const derby = picgen::DrawDerbyPictures(root);
    // The treasure hunt.
    bool const hunt = picgen::DrawHuntPictures(root);
    // The hangar's menus.
    bool const frontMenus = picgen::DrawFrontMenuPictures(root, GT_PICGEN_FONT);
    // The options menu.
    bool const options = picgen::DrawOptionsPictures(root, GT_PICGEN_FONT);
    // The expansions menu and the islands pack.
    bool const expansions = picgen::DrawExpansionsPictures(root, GT_PICGEN_FONT);
    // The hangar console.
    bool const console = picgen::DrawConsolePictures(root, GT_PICGEN_FONT);
    // The journal.
    bool const journal = picgen::DrawJournalPictures(root, GT_PICGEN_FONT);
    // The quiz menu.
    bool const quizMenu = picgen::DrawQuizMenuPictures(root, GT_PICGEN_FONT);
    // The vehicles-and-themes menu and the micromods' vehicles and themes.
    bool const micromods = picgen::DrawMicromodPictures(root, GT_PICGEN_FONT);
    // The sample 2D scene.
    bool const scene = picgen::DrawScenePictures(root);
    return scene && prompts && badges && titles && land && stats && story && globe && pause && menu &&
                   world && dragMatch && scratch && timeQandA && supplyDeliver && derby && hunt &&
                   frontMenus && options && console && expansions && journal && quizMenu &&
                   micromods
               ? 0
               : 1;
}
