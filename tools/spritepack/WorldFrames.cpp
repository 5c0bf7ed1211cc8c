// worldframes <folder>: draws the frames of the sample title's world sprites and writes, for each
// pack, a folder of frame pictures and the pack description spritepack builds it from:
//   vehicles/Airplane_Atlas_01  the plane: eight headings, banks, tornado spins, turn-arounds,
//                               landings; 02 and 03 its loops over the top (the flips); 04 to 08
//                               the micromod vehicles' planes in their own colours
//   world/2D/coin_and_balloon_atlas   the crate (0), coin (1), balloon (2), multiplier (3) and
//                               the coin's sparkle (4), the dropped crate's parachute opening
//                               (5, "crate_out") and swaying (6, "crate_loop"): each anim's
//                               index is also its tag
//   world/2D/poof               the cloud puff (tag 1) after its resting cloud (0)
// Output: <folder>/<pack stem>.sprite and the pictures in <folder>/<pack stem>/.
#include "SpriteArt.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using spriteart::Colour;
using spriteart::Palette;
using spriteart::Pose;

constexpr Colour Rgb(int const r, int const g, int const b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

constexpr double kPi() {
    return 3.14159265358979323846;
}

constexpr Colour kNose = Rgb(255, 205, 40);
constexpr Colour kBelly = Rgb(250, 238, 205);
constexpr Colour kCanopy = Rgb(165, 225, 255);

// Headings of "Straight_01" to "Straight_08", as screen angles: east, then clockwise.
constexpr double kStraightStep = 45.0;
// A bank frame lies within its 45-degree sector: the first of a pair nearer the sector's start.
constexpr double kBankOffsets[2] = {15.0, 30.0};
constexpr double kBankRoll = 38.0;
// Tornado spins turn clockwise at 300 degrees a second, as the plane's spiral does: 24 frames of
// 15 degrees each in 1.2 seconds.
constexpr unsigned kSpinFrames = 24;
constexpr double kSpinStep = 360.0 / kSpinFrames;
constexpr double kSpinRoll = 48.0;
constexpr unsigned kTurnFrames = 12;
constexpr unsigned kLandingFrames = 6;
constexpr unsigned kFlipFrames = 16;

struct Output {
    std::string folder;  // ends in '/'
    bool ok = true;
};

void MakeDirectories(std::string const& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
    }
}

// A pack's description and the pictures it names.
class PackWriter {
public:
    PackWriter(Output& output, std::string const& stem) : m_output(output), m_stem(stem) {
        m_text = "# Written by worldframes; the pictures lie beside it in " + stem + "/.\n" +
                 "pack " + stem + ".anim\nsource " + stem + "\npage 512\n";
        MakeDirectories(output.folder + stem + "/");
    }

    void Line(std::string const& line) { m_text += line + "\n"; }

    void Anim(std::string const& name, double const duration, bool const loop, int const tag = -1) {
        char settings[96];
        std::snprintf(settings, sizeof settings, " duration=%g loop=%d", duration, loop ? 1 : 0);
        Line("anim " + name + settings + (tag >= 0 ? " tag=" + std::to_string(tag) : ""));
    }

    // Writes the picture once under its file name and adds it as a frame of the current anim.
    void Frame(std::string const& file, capture::Image const& picture) {
        if (m_written.insert(file)) {
            std::string const path = m_output.folder + m_stem + "/" + file;
            m_output.ok = capture::WritePng(path.c_str(), picture) && m_output.ok;
        }
        Line("frame " + file);
    }
    // A frame already written.
    void Reuse(std::string const& file) { Line("frame " + file); }

    ~PackWriter() {
        std::string const path = m_output.folder + m_stem + ".sprite";
        MakeDirectories(path);
        FILE* const out = std::fopen(path.c_str(), "wb");
        bool const written = out != nullptr && std::fputs(m_text.c_str(), out) >= 0;
        if (out == nullptr || std::fclose(out) != 0 || !written) {
            std::fprintf(stderr, "worldframes: cannot write %s\n", path.c_str());
            m_output.ok = false;
        }
    }

    PackWriter(PackWriter const&) = delete;
    PackWriter& operator=(PackWriter const&) = delete;

private:
    struct Names {
        std::vector<std::string> names;
        bool insert(std::string const& name) {
            for (std::string const& n : names) {
                if (n == name) {
                    return false;
                }
            }
            names.push_back(name);
            return true;
        }
    };

    Output& m_output;
    std::string m_stem;
    std::string m_text;
    Names m_written;
};

std::string Numbered(char const* prefix, unsigned const number) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%02u", prefix, number);
    return text;
}

double Smooth(double const t) {
    return t * t * (3 - 2 * t);
}

// The plane's own pack: every anim the plane plays, flips aside.
void WritePlane(Output& output, std::string const& stem, Palette const& palette) {
    PackWriter pack(output, stem);
    pack.Line("default Straight_01");
    pack.Line("pivot 40 40");
    for (unsigned n = 1; n <= 8; ++n) {
        Pose pose;
        pose.heading = (n - 1) * kStraightStep;
        pack.Anim(Numbered("Straight_", n), 1, true);
        pack.Frame(Numbered("straight_", n) + ".png", spriteart::DrawPlane(palette, pose));
    }
    // Bank frame n (1 to 16) lies in sector (n - 1) / 2, left banks with the left wing down.
    std::vector<double> bankHeadings;
    for (unsigned n = 1; n <= 16; ++n) {
        bankHeadings.push_back(((n - 1) / 2) * kStraightStep + kBankOffsets[(n - 1) % 2]);
    }
    for (int side = 0; side < 2; ++side) {
        char const* const name = side == 0 ? "Bank_Left_" : "Bank_Right_";
        char const* const file = side == 0 ? "bank_left_" : "bank_right_";
        for (unsigned n = 1; n <= 16; ++n) {
            Pose pose;
            pose.heading = bankHeadings[n - 1];
            pose.roll = side == 0 ? -kBankRoll : kBankRoll;
            pack.Anim(Numbered(name, n), 1, true);
            pack.Frame(Numbered(file, n) + ".png", spriteart::DrawPlane(palette, pose));
        }
    }
    // The spins: each starts at its plane's heading and turns once round, looping.
    std::vector<std::string> spinFrames;
    for (unsigned i = 0; i < kSpinFrames; ++i) {
        spinFrames.push_back(Numbered("spin_", i) + ".png");
    }
    bool firstSpin = true;
    auto const spin = [&](std::string const& start, double const heading) {
        pack.Anim(start + "_Spin", kSpinFrames * 0.05, true);
        unsigned const first = static_cast<unsigned>(std::lround(heading / kSpinStep)) % kSpinFrames;
        for (unsigned i = 0; i < kSpinFrames; ++i) {
            unsigned const at = (first + i) % kSpinFrames;
            if (firstSpin) {
                Pose pose;
                pose.heading = at * kSpinStep;
                pose.roll = kSpinRoll;
                pose.propeller = at * 40.0;
                pack.Frame(spinFrames[at], spriteart::DrawPlane(palette, pose));
            } else {
                pack.Reuse(spinFrames[at]);
            }
        }
        firstSpin = false;
    };
    for (unsigned n = 1; n <= 8; ++n) {
        spin(Numbered("Straight_", n), (n - 1) * kStraightStep);
    }
    for (char const* const name : {"Bank_Left_", "Bank_Right_"}) {
        for (unsigned n = 1; n <= 16; ++n) {
            spin(Numbered(name, n), bankHeadings[n - 1]);
        }
    }
    // Turn-arounds without flips: a tight right-hand half circle, banked hard at its middle.
    double const turnStarts[4] = {0, 180, 90, 270};  // E>W, W>E, S>N, N>S
    for (unsigned n = 1; n <= 4; ++n) {
        pack.Anim(Numbered("Turn_Around_", n), 1, false);
        for (unsigned i = 0; i < kTurnFrames; ++i) {
            double const t = static_cast<double>(i) / (kTurnFrames - 1);
            Pose pose;
            pose.heading = turnStarts[n - 1] + 180 * Smooth(t);
            pose.roll = 55 * std::sin(kPi() * t);
            pack.Frame(Numbered("turn_", n) + Numbered("_", i) + ".png",
                       spriteart::DrawPlane(palette, pose));
        }
    }
    // Landings: the nose dips, the propeller slows until its blades show, and the plane comes
    // down onto its shadow.
    for (unsigned n = 1; n <= 8; ++n) {
        pack.Anim(Numbered("Landing_", n), 1, false);
        for (unsigned i = 0; i < kLandingFrames; ++i) {
            double const t = static_cast<double>(i) / (kLandingFrames - 1);
            Pose pose;
            pose.heading = (n - 1) * kStraightStep;
            pose.pitch = -8 * std::sin(kPi() * t);
            pose.propeller = 70.0 * i * (1 - t);
            pose.shadowX = 9 * (1 - t) + 1;
            pose.shadowY = 11 * (1 - t) + 1;
            pack.Frame(Numbered("landing_", n) + Numbered("_", i) + ".png",
                       spriteart::DrawPlane(palette, pose));
        }
    }
}

// A loop over the top that reverses the plane: the nose rises toward the viewer and over, the
// plane comes out upside down facing the other way and rolls upright. It grows as it climbs.
void WriteFlip(PackWriter& pack, Palette const& palette, std::string const& name,
               std::string const& file, double const heading) {
    pack.Anim(name, 1.2, false);
    for (unsigned i = 0; i < kFlipFrames; ++i) {
        double const t = static_cast<double>(i) / (kFlipFrames - 1);
        Pose pose;
        pose.heading = heading;
        pose.pitch = 180 * Smooth(std::min(1.0, t / 0.6));
        pose.roll = t <= 0.6 ? 0 : 180 * Smooth((t - 0.6) / 0.4);
        pose.scale = 1 + 0.3 * std::sin(pose.pitch * kPi() / 180);
        pose.propeller = i * 50.0;
        pack.Frame(file + Numbered("_", i) + ".png", spriteart::DrawPlane(palette, pose));
    }
}

void WriteFlips(Output& output, std::string const& first, std::string const& second,
                Palette const& palette) {
    {
        PackWriter pack(output, first);
        pack.Line("pivot 40 40");
        WriteFlip(pack, palette, "E>W", "east_to_west", 0);
        WriteFlip(pack, palette, "S>N", "south_to_north", 90);
    }
    PackWriter pack(output, second);
    pack.Line("pivot 40 40");
    WriteFlip(pack, palette, "W>E", "west_to_east", 180);
    WriteFlip(pack, palette, "N>S", "north_to_south", 270);
}

void WriteCollectibles(Output& output) {
    PackWriter pack(output, "world/2D/coin_and_balloon_atlas");
    pack.Line("default Crate");
    pack.Line("pivot 14 14");
    pack.Anim("Crate", 1, true, 0);
    pack.Frame("crate.png", spriteart::DrawCrate());
    // The multiplier is hit-tested from its position over its box's size, so its pivot is its
    // picture's top left; the others turn about their middles (the balloon about its knot).
    struct Animated {
        char const* anim;
        char const* file;
        char const* pivot;
        double duration;
        unsigned frames;
        capture::Image (*draw)(unsigned frame, unsigned frames);
    };
    Animated const anims[] = {
        {"Coin", "coin_", "pivot 16 16", 0.8, 8, spriteart::DrawCoin},
        {"Balloon", "balloon_", "pivot 14 30", 1.6, 4, spriteart::DrawBalloon},
        {"Multiplier", "multiplier_", "pivot 0 0", 1, 8, spriteart::DrawMultiplier},
        {"Coin_Sparkle", "sparkle_", "pivot 22 22", 1.2, 8, spriteart::DrawCoinSparkle},
    };
    int tag = 1;
    for (Animated const& anim : anims) {
        pack.Line(anim.pivot);
        pack.Anim(anim.anim, anim.duration, true, tag++);
        for (unsigned i = 0; i < anim.frames; ++i) {
            pack.Frame(Numbered(anim.file, i) + ".png", anim.draw(i, anim.frames));
        }
    }
    // The crate a flight drops: its parachute unfurls once, then it sways as it falls.
    pack.Line("pivot 24 44");
    pack.Anim("crate_out", 0.5, false, tag++);
    constexpr unsigned kOpening = 6;
    for (unsigned i = 0; i < kOpening; ++i) {
        pack.Frame(Numbered("crate_out_", i) + ".png",
                   spriteart::DrawParachuteCrate(static_cast<double>(i) / (kOpening - 1), 0));
    }
    pack.Anim("crate_loop", 1.6, true, tag++);
    constexpr unsigned kSwaying = 8;
    for (unsigned i = 0; i < kSwaying; ++i) {
        pack.Frame(Numbered("crate_loop_", i) + ".png",
                   spriteart::DrawParachuteCrate(1, std::sin(2 * kPi() * i / kSwaying)));
    }
}

void WritePoof(Output& output) {
    PackWriter pack(output, "world/2D/poof");
    pack.Line("pivot 28 28");
    pack.Anim("Cloud", 1, false, 0);
    pack.Frame("poof_02.png", spriteart::DrawPoof(2, 8));
    pack.Anim("Poof", 0.6, false, 1);
    for (unsigned i = 0; i < 8; ++i) {
        if (i == 2) {
            pack.Reuse("poof_02.png");
        } else {
            pack.Frame(Numbered("poof_", i) + ".png", spriteart::DrawPoof(i, 8));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: worldframes <folder>\n");
        return 2;
    }
    std::string const folder = std::string(argv[1]) + "/";
    Palette const standard{Rgb(225, 55, 50), Rgb(70, 160, 235), Rgb(30, 80, 200), kNose, kBelly,
                           kCanopy};
    Palette const biplane{Rgb(70, 175, 80), Rgb(245, 245, 232), Rgb(240, 125, 30), kNose, kBelly,
                          kCanopy};
    Palette const seaplane{Rgb(55, 110, 210), Rgb(240, 242, 248), Rgb(220, 50, 65), kNose,
                           kBelly, kCanopy};
    Palette const balloon{Rgb(150, 80, 200), Rgb(250, 135, 185), Rgb(35, 185, 195), kNose, kBelly,
                          kCanopy};
    // Each job writes packs of its own; the planes take most of the time.
    std::vector<std::function<void(Output&)>> const jobs = {
        [&](Output& o) { WritePlane(o, "vehicles/Airplane_Atlas_01", standard); },
        [&](Output& o) { WritePlane(o, "vehicles/Airplane_Atlas_04", biplane); },
        [&](Output& o) { WritePlane(o, "vehicles/Airplane_Atlas_05", seaplane); },
        [&](Output& o) { WritePlane(o, "vehicles/Airplane_Atlas_08", balloon); },
        [&](Output& o) {
            WriteFlips(o, "vehicles/Airplane_Atlas_02", "vehicles/Airplane_Atlas_03", standard);
            WriteFlips(o, "vehicles/Airplane_Atlas_06", "vehicles/Airplane_Atlas_07", seaplane);
            WriteCollectibles(o);
            WritePoof(o);
        },
    };
    std::vector<Output> outputs(jobs.size(), Output{folder});
    std::atomic<std::size_t> next{0};
    auto const work = [&] {
        for (std::size_t job = next++; job < jobs.size(); job = next++) {
            jobs[job](outputs[job]);
        }
    };
    unsigned const threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < threads; ++i) {
        workers.emplace_back(work);
    }
    work();
    for (std::thread& worker : workers) {
        worker.join();
    }
    bool ok = true;
    for (Output const& output : outputs) {
        ok = ok && output.ok;
    }
    return ok ? 0 : 1;
}
