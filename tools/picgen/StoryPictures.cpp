// Every shape here is a signed distance (pixels, negative inside); a shape is painted with a
// one-pixel soft edge, and an outlined one first in its outline colour grown by the outline's
// width, so the characters read as drawn with a pen.
#include "StoryPictures.h"

#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace picgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

using Distance = std::function<double(double x, double y)>;

// Exact distance: the point's distance to the centre less the radius, so a point 3 px outside the
// rim gives 3 and the centre gives -r.
Distance Circle(double const cx, double const cy, double const r) {
    return [=](double const x, double const y) { return std::hypot(x - cx, y - cy) - r; };
}

// An ellipse's distance, close enough near its rim for drawing.
Distance Ellipse(double const cx, double const cy, double const rx, double const ry) {
    // Scales the point into a unit circle, then scales back by the shorter radius. Example:
    // Ellipse(60, 73, 3, 2.2) gives 0 at (63, 73) but 2.2 at (66, 73), where the real gap is 3.
    // Along the longer axis the values grow slower than the true distance, so the soft edge there
    // widens by about rx / ry. The hat brim Ellipse(60, 40, 46, 8) fades over roughly 6 px at its
    // tips.
    return [=](double const x, double const y) {
        double const u = (x - cx) / rx;
        double const v = (y - cy) / ry;
        return (std::hypot(u, v) - 1) * std::min(rx, ry);
    };
}

Distance RoundBox(double const left, double const top, double const right, double const bottom,
                  double const radius) {
    // Shrinks the box by radius on every side, measures to that inner box and takes radius off
    // again, which rounds the corners. With radius 0 it is a sharp rectangle, the cutter used with
    // Cut throughout. Example RoundBox(28, 100, 92, 170, 16): centre (60, 135), hx 16, hy 19. At
    // the centre qx = -16 and qy = -19, so the result is -16 - 16 = -32, the box's half width.
    return [=](double const x, double const y) {
        double const cx = (left + right) / 2;
        double const cy = (top + bottom) / 2;
        double const hx = (right - left) / 2 - radius;
        double const hy = (bottom - top) / 2 - radius;
        // qx and qy say how far past the inner box's sides the point lies on each axis; they are
        // negative when it lies within them.
        double const qx = std::fabs(x - cx) - hx;
        double const qy = std::fabs(y - cy) - hy;
        // Beyond a corner only the first term counts and gives the straight-line distance to that
        // corner. Inside, only the second term is nonzero and gives the nearer side.
        return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
               radius;
    };
}

// A stroke of the given half width from a to b, round at its ends.
Distance Segment(double const ax, double const ay, double const bx, double const by,
                 double const halfWidth) {
    return [=](double const x, double const y) {
        double const dx = bx - ax;
        double const dy = by - ay;
        // t is the point's projection onto a→b as a fraction of the stroke's length. Clamping it
        // to 0..1 makes points beyond either end measure to that end point, which rounds the ends.
        double const t =
            std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        // Distance to the nearest point a + t(b - a), less halfWidth.
        return std::hypot(x - ax - t * dx, y - ay - t * dy) - halfWidth;
    };
}

// A stroke along the circle around (cx, cy) between two angles (radians, y down, 0 to the right).
Distance Arc(double const cx, double const cy, double const r, double const from, double const to,
             double const halfWidth) {
    return [=](double const x, double const y) {
        // atan2 returns a value in (-π, π]. Adding whole turns until the angle reaches from puts
        // it in [from, from + 2π), so a sweep may pass π. The question mark's Arc(..., π, 2.45π)
        // in WhichWay relies on this.
        double angle = std::atan2(y - cy, x - cx);
        while (angle < from) {
            angle += 2 * kPi;
        }
        // Inside the sweep the stroke is a ring of width 2 × halfWidth around radius r.
        if (angle <= to) {
            return std::fabs(std::hypot(x - cx, y - cy) - r) - halfWidth;
        }
        // Outside the sweep the distance is to the nearer end point, rounding the stroke's ends as
        // Segment does.
        double const ax = cx + r * std::cos(from);
        double const ay = cy + r * std::sin(from);
        double const bx = cx + r * std::cos(to);
        double const by = cy + r * std::sin(to);
        return std::min(std::hypot(x - ax, y - ay), std::hypot(x - bx, y - by)) - halfWidth;
    };
}

// A closed polygon, inside by the even-odd rule.
Distance Polygon(std::initializer_list<double> const points) {
    // Copies the flat x, y list so the returned lambda owns it. Points come in pairs, so the
    // list's length must be even.
    std::vector<double> const p(points);
    return [p](double const x, double const y) {
        std::size_t const n = p.size() / 2;
        // best starts far larger than any distance on these canvases, so the first edge always
        // replaces it.
        double best = 1e9;
        bool inside = false;
        // j trails i by one and starts at the last vertex. Each pass handles the edge from vertex
        // j to vertex i, and the first pass closes the loop.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            double const ax = p[2 * j], ay = p[2 * j + 1], bx = p[2 * i], by = p[2 * i + 1];
            double const dx = bx - ax, dy = by - ay;
            double const t =
                std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            // The unsigned distance to the nearest edge; its sign comes from the crossing count.
            best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
            // Counts edges that straddle the horizontal line through the point and cross it to the
            // right of x; an odd count means inside. dy cannot be zero here, because a straddling
            // edge has ay ≠ by.
            if ((ay > y) != (by > y) && x < ax + (y - ay) * dx / dy) {
                inside = !inside;
            }
        }
        return inside ? -best : best;
    };
}

// min keeps the nearer boundary, so a point inside either shape is inside the union.
Distance Union(Distance const a, Distance const b) {
    return [=](double const x, double const y) { return std::min(a(x, y), b(x, y)); };
}

// max with the negated cutter keeps only points inside a and outside away. For example, a circle
// cut by a radius-0 RoundBox loses whatever the box covers.
Distance Cut(Distance const a, Distance const away) {
    return [=](double const x, double const y) { return std::max(a(x, y), -away(x, y)); };
}

void Paint(AlphaCanvas& canvas, Rgb const colour, Distance const& shape, double const alpha = 1) {
    canvas.Shade(colour, [&](double const x, double const y) {
        // Coverage runs from 1 at distance -0.5 to 0 at +0.5, with exactly 0.5 on the rim. This is
        // the one-pixel soft edge, scaled by alpha.
        return std::clamp(0.5 - shape(x, y), 0.0, 1.0) * alpha;
    });
}

// The pen colour for every outline, pupil, brow and line drawn here.
constexpr Rgb kInk = {50, 35, 40};

void Outlined(AlphaCanvas& canvas, Rgb const fill, Distance const& shape, double const pen = 2) {
    // Paints ink over the shape grown by pen, then the fill over the shape itself, leaving a
    // pen-wide ink rim. In the other order the ink would cover the fill. A later outlined shape
    // likewise covers earlier outlines where the two overlap.
    Paint(canvas, kInk, [&](double const x, double const y) { return shape(x, y) - pen; });
    Paint(canvas, fill, shape);
}

// ---- The guides, 120 x 160 ----------------------------------------------------------------------

enum class Mood { kNormal, kHappy, kConcerned, kExplain };

// The colours of one guide, and which head DrawHead gives it.
struct GuideLook {
    Rgb m_skin;
    Rgb m_hair;
    Rgb m_shirt;
    // m_trim colours the collar; on the head without the hat it also colours the hair ties.
    Rgb m_trim;
    // True draws short hair under a hat; false draws the two bunches and the goggles.
    bool m_bTamrin;
};

// The head's centre and radius. DrawFace's features (eyes at 48 and 72, cheeks at 40 and 80) are
// placed symmetrically about this x of 60.
constexpr double kHeadX = 60;
constexpr double kHeadY = 64;
constexpr double kHeadR = 30;

void DrawBody(AlphaCanvas& canvas, GuideLook const& look, Mood const mood, bool const second) {
    // Arms first, behind the body: down at the sides, one raised to explain, both up for joy.
    double const shoulderY = 112;
    // Draws a shirt-coloured sleeve from the shoulder (sx, 112) to the hand (hx, hy), then a skin
    // disc over its end so the hand covers the sleeve's round cap.
    auto arm = [&](double const sx, double const hx, double const hy) {
        Outlined(canvas, look.m_shirt, Segment(sx, shoulderY, hx, hy, 7));
        Outlined(canvas, look.m_skin, Circle(hx, hy, 7));
    };
    // Only the second happy frame cheers; the first happy frame keeps both arms down.
    bool const cheer = mood == Mood::kHappy && second;
    bool const point = mood == Mood::kExplain;
    // Left arm: raised to (12, 84) when cheering, otherwise hanging to (22, 150).
    arm(30, cheer ? 12 : 22, cheer ? 84 : 150);
    // Explaining raises only the right arm, higher in the second frame: (110, 92) against (104,
    // 100).
    if (point) {
        arm(90, second ? 110 : 104, second ? 92 : 100);
    } else {
        arm(90, cheer ? 108 : 98, cheer ? 84 : 150);
    }
    // The body comes after the arms so it hides their shoulder ends.
    Outlined(canvas, look.m_shirt, RoundBox(28, 100, 92, 170, 16));
    // The collar or scarf, and a badge on the chest.
    Outlined(canvas, look.m_trim, Polygon({44, 100, 76, 100, 60, 118}), 1.5);
    // The badge's colour is fixed, the same for both guides.
    Outlined(canvas, {250, 210, 70}, Circle(76, 128, 5), 1.5);
}

void DrawHead(AlphaCanvas& canvas, GuideLook const& look) {
    // The neck is drawn before the head, which covers its top.
    Outlined(canvas, look.m_skin, Segment(60, 90, 60, 100, 8));
    // The bunches come before the head circle, so the head hides their inner halves.
    if (!look.m_bTamrin) {
        // Oleska's two bunches of hair, behind the head.
        Outlined(canvas, look.m_hair, Circle(26, 74, 12));
        Outlined(canvas, look.m_hair, Circle(94, 74, 12));
        Outlined(canvas, look.m_trim, Circle(32, 64, 4), 1);
        Outlined(canvas, look.m_trim, Circle(88, 64, 4), 1);
    }
    Outlined(canvas, look.m_skin, Circle(kHeadX, kHeadY, kHeadR));
    // Ears.
    Outlined(canvas, look.m_skin, Circle(30, 68, 6), 1.5);
    Outlined(canvas, look.m_skin, Circle(90, 68, 6), 1.5);
    // Repaints the face, without outline, just inside the head's rim. This hides the ears' inner
    // halves and their ink, so the ears appear to sit behind the head.
    Paint(canvas, look.m_skin, Circle(kHeadX, kHeadY, kHeadR - 0.5));
    if (look.m_bTamrin) {
        // Short hair under an explorer's hat: a khaki dome, a band and a wide brim.
        Outlined(canvas, look.m_hair, Cut(Circle(kHeadX, 58, 29), RoundBox(20, 52, 100, 100, 0)));
        Outlined(canvas, {205, 180, 120}, Ellipse(kHeadX, 40, 46, 8));
        // With everything below y 40 cut, the dome's lower edge sits on the brim's centre line.
        Outlined(canvas, {215, 190, 130}, Cut(Ellipse(kHeadX, 40, 26, 24), RoundBox(0, 40, 120, 80, 0)));
        // The band lies on the dome just above the brim.
        Paint(canvas, {140, 90, 50}, RoundBox(35, 32, 85, 38, 1));
    } else {
        // A fringe and flying goggles pushed up on the forehead.
        Outlined(canvas, look.m_hair, Cut(Circle(kHeadX, 56, 31), Ellipse(kHeadX, 78, 34, 26)));
        Paint(canvas, {90, 70, 60}, RoundBox(30, 38, 90, 44, 3));
        Outlined(canvas, {150, 200, 230}, Circle(49, 40, 8));
        Outlined(canvas, {150, 200, 230}, Circle(71, 40, 8));
        // Glints on the goggle lenses, at 0.8 alpha so some lens colour shows through.
        Paint(canvas, {255, 255, 255}, Circle(46, 37, 2.5), 0.8);
        Paint(canvas, {255, 255, 255}, Circle(68, 37, 2.5), 0.8);
    }
}

void DrawFace(AlphaCanvas& canvas, Mood const mood, bool const second) {
    constexpr Rgb kMouth = {150, 40, 50};
    constexpr Rgb kTongue = {240, 120, 120};
    double const eyeY = 64;
    // Cheeks.
    Paint(canvas, {245, 140, 140}, Circle(40, 78, 6), 0.55);
    Paint(canvas, {245, 140, 140}, Circle(80, 78, 6), 0.55);
    // One pass per eye; the cheeks and nose are drawn outside the loop.
    for (double const eyeX : {48.0, 72.0}) {
        // Happy eyes are shut: Arc from π to 2π is the upper half of a circle, since y runs down.
        if (mood == Mood::kHappy) {
            // Eyes shut with joy: little arches.
            Paint(canvas, kInk, Arc(eyeX, eyeY + 2, 5, kPi, 2 * kPi, 1.4));
        } else {
            Paint(canvas, {255, 255, 255}, Ellipse(eyeX, eyeY, 5, 6));
            // The pupil moves one pixel to the right when explaining.
            Paint(canvas, kInk, Ellipse(eyeX + (mood == Mood::kExplain ? 1 : 0), eyeY + 1, 3.2, 4));
            Paint(canvas, {255, 255, 255}, Circle(eyeX + 1.5, eyeY - 1, 1.2));
        }
        // side is -1 for the left eye and 1 for the right, which mirrors the brows about x 60.
        double const side = eyeX < 60 ? -1 : 1;
        if (mood == Mood::kConcerned) {
            // Brows up in the middle: worried.
            Paint(canvas, kInk, Segment(eyeX - 5 * side, eyeY - 9, eyeX + 5 * side, eyeY - 12, 1.3));
        } else if (mood == Mood::kExplain) {
            // An arch over each eye, through angles 1.15π to 1.85π, above its centre.
            Paint(canvas, kInk, Arc(eyeX, eyeY - 6, 6, 1.15 * kPi, 1.85 * kPi, 1.2));
        }
    }
    // The nose.
    Paint(canvas, {220, 150, 120}, Ellipse(60, 73, 3, 2.2));
    double const mouthY = 82;
    switch (mood) {
    case Mood::kNormal:
        if (second) {
            // The second normal frame has a slightly open mouth: the lower half of an ellipse,
            // with everything above y 81 cut.
            Paint(canvas, kMouth, Cut(Ellipse(60, mouthY - 1, 8, 6), RoundBox(40, mouthY - 12, 80, mouthY - 1, 0)));
        } else {
            // The first frame is a smile. Angles 0.2π..0.8π lie below the arc's centre (76), with
            // the lowest point at y 85.
            Paint(canvas, kInk, Arc(60, mouthY - 6, 9, 0.2 * kPi, 0.8 * kPi, 1.4));
        }
        break;
    case Mood::kHappy: {
        // open sets how low the mouth reaches: its bottom lies at mouthY - 2 + open, so 89 or 91.
        double const open = second ? 11 : 9;
        Distance const mouth = Cut(Ellipse(60, mouthY - 2, 11, open), RoundBox(40, mouthY - 20, 80, mouthY - 2, 0));
        Paint(canvas, kMouth, mouth);
        // The max of two distances is their intersection. The tongue is the part of a circle,
        // centred one pixel below the mouth's bottom, that lies inside the mouth.
        Paint(canvas, kTongue, [=](double const x, double const y) {
            return std::max(mouth(x, y), Circle(60, mouthY + open - 1, 5)(x, y));
        });
        break;
    }
    case Mood::kConcerned:
        if (second) {
            // The second concerned frame has a small open mouth.
            Paint(canvas, kMouth, Ellipse(60, mouthY + 1, 3.5, 3));
        } else {
            // A frown: the arc's centre lies below at 89, and its upper quarter runs through the
            // top at y 82.
            Paint(canvas, kInk, Arc(60, mouthY + 7, 7, 1.25 * kPi, 1.75 * kPi, 1.4));
        }
        break;
    case Mood::kExplain:
        // The explain mouth opens wider in the second frame: 6 × 5 against 5 × 3.5.
        Paint(canvas, kMouth, Ellipse(60, mouthY, second ? 6 : 5, second ? 5 : 3.5));
        break;
    }
}

// Draws body, head and face in that order; each layer covers the one before. Reordering them would
// hide the face or the arms' shoulder ends.
capture::Image Guide(GuideLook const& look, Mood const mood, bool const second) {
    AlphaCanvas canvas(120, 160);
    DrawBody(canvas, look, mood, second);
    DrawHead(canvas, look);
    DrawFace(canvas, mood, second);
    return canvas.Image();
}

// The two guides by the names of their pictures.
struct Who {
    char const* m_sName;
    GuideLook m_look;
};
// Each entry supplies the first part of its pictures' file names and the look. DrawGuides and
// DrawCharacterParts write the guides in this order.
Who const kGuides[] = {
    {"tamrin", {{235, 190, 150}, {110, 70, 40}, {60, 130, 200}, {240, 240, 230}, true}},
    {"oleska", {{200, 145, 105}, {190, 70, 40}, {80, 170, 90}, {250, 200, 60}, false}},
};

bool DrawGuides(std::string const& root) {
    struct MoodName {
        Mood m_eMood;
        char const* m_sName;
    };
    MoodName const moods[] = {{Mood::kNormal, "normal"},
                              {Mood::kHappy, "happy"},
                              {Mood::kConcerned, "concerned"},
                              {Mood::kExplain, "explain"}};
    // Sixteen pictures come from this: two guides, four moods, and a first and second frame of
    // each.
    bool ok = true;
    for (Who const& who : kGuides) {
        for (MoodName const& mood : moods) {
            for (bool const second : {false, true}) {
                char path[64];
                // For example, the first guide's second happy frame becomes
                // "nis/tamrin_happy_2.png"; first frames carry no suffix.
                std::snprintf(path, sizeof path, "nis/%s_%s%s.png", who.m_sName, mood.m_sName,
                              second ? "_2" : "");
                // The write is evaluated before && ok, so every picture is still attempted after a
                // failure; ok only records that one happened.
                ok = WritePicture(root, path, Guide(who.m_look, mood.m_eMood, second)) && ok;
            }
        }
    }
    return ok;
}

// ---- Backdrop and sunburst -----------------------------------------------------------------------

// 320 x 240: a morning sky over rolling hills, with a few soft clouds.
capture::Image Backdrop() {
    AlphaCanvas canvas(320, 240);
    // Lays full coverage over the whole canvas before the sky is blended on.
    canvas.Shade({0, 0, 0}, [](double, double) { return 1.0; });
    for (unsigned y = 0; y < 240; ++y) {
        // t runs from 0 on the top row to 1 on row 239, so the sky goes from (110, 180, 240) to
        // (230, 230, 220).
        double const t = y / 239.0;
        Rgb const sky = {static_cast<unsigned char>(110 + 120 * t), static_cast<unsigned char>(180 + 50 * t),
                         static_cast<unsigned char>(240 - 20 * t)};
        for (unsigned x = 0; x < 320; ++x) {
            canvas.Blend(x, y, sky, 1);
        }
    }
    // A cloud is three circles over a rounded base box, all scaled by s about (cx, cy).
    auto cloud = [&](double const cx, double const cy, double const s) {
        Distance const puff = Union(Union(Circle(cx - 14 * s, cy + 4 * s, 11 * s), Circle(cx, cy - 3 * s, 15 * s)),
                                    Union(Circle(cx + 15 * s, cy + 4 * s, 10 * s),
                                          RoundBox(cx - 24 * s, cy + 2 * s, cx + 24 * s, cy + 14 * s, 6 * s)));
        Paint(canvas, {255, 255, 255}, puff, 0.9);
    };
    cloud(60, 40, 1.0);
    cloud(250, 28, 0.8);
    cloud(170, 78, 0.6);
    // The hills are circles centred below the canvas, so only their tops show. The first two reach
    // up to y 200, the third, darker one to 210.
    Paint(canvas, {120, 190, 110}, Union(Circle(60, 330, 130), Circle(270, 340, 140)));
    Paint(canvas, {90, 165, 90}, Circle(170, 380, 170));
    return canvas.Image();
}

// 512 x 512: twenty soft golden rays from the centre, every other one clear, fading outwards
// to a third of their strength at the rim (the stage shows only their outer half).
capture::Image Sunburst() {
    AlphaCanvas canvas(512);
    canvas.Shade({255, 240, 170}, [](double const x, double const y) {
        double const dx = x - 256;
        double const dy = y - 256;
        double const r = std::hypot(dx, dy);
        // Nothing is drawn beyond radius 255, so the rays end on a circle.
        if (r > 255) {
            return 0.0;
        }
        // sin of ten times the angle has ten positive and ten negative lobes around the circle.
        // Clamping removes the negative ones, giving twenty alternating rays and gaps.
        double const wave = std::sin(std::atan2(dy, dx) * 10);
        // Tripling before the clamp makes a ray full wherever sin ≥ 1/3, which sharpens its sides.
        double const ray = std::clamp(wave * 3, 0.0, 1.0);
        // Strength is 0.5 at the centre and 0.5 × (1 − 0.65 × 255/256) ≈ 0.176 at the rim, about a
        // third of the centre's.
        return ray * 0.5 * (1 - 0.65 * r / 256);
    });
    return canvas.Image();
}

// ---- The standard biplane, 96 x 64, facing right ----------------------------------------------

capture::Image Biplane(int const frame) {
    AlphaCanvas canvas(96, 64);
    constexpr Rgb kRed = {210, 50, 40};
    constexpr Rgb kWing = {250, 200, 60};
    // The lower wing behind the body, the struts, the wheels.
    Outlined(canvas, {60, 60, 60}, Segment(44, 44, 40, 56, 1.5), 1);
    Outlined(canvas, {60, 60, 60}, Circle(40, 57, 5), 1.5);
    Outlined(canvas, kWing, RoundBox(28, 40, 70, 47, 3.5));
    // Tail.
    Outlined(canvas, kRed, Polygon({8, 18, 18, 18, 26, 32, 8, 34}));
    Outlined(canvas, kWing, RoundBox(4, 30, 26, 35, 2.5));
    // Body.
    Outlined(canvas, kRed, Union(Ellipse(48, 34, 34, 9), Circle(76, 34, 10)));
    Paint(canvas, {255, 255, 255}, Segment(20, 33, 70, 33, 1.2), 0.8);
    // Pilot with a scarf.
    Outlined(canvas, {235, 190, 150}, Circle(50, 22, 6));
    Paint(canvas, {120, 80, 40}, Cut(Circle(50, 21, 6.2), RoundBox(40, 21, 60, 30, 0)));
    // The scarf's loose end moves with frame. x is 34 or 32 by frame % 2, and y is 25 to 27 by
    // frame % 3. Frames 0 to 4 give (34, 25), (32, 26), (34, 27), (32, 25), (34, 26).
    Paint(canvas, {255, 255, 255}, Segment(44, 27, 34 - frame % 2 * 2, 25 + frame % 3, 1.6));
    // Upper wing and its struts.
    Outlined(canvas, {60, 60, 60}, Segment(38, 18, 38, 40, 1), 1);
    Outlined(canvas, {60, 60, 60}, Segment(62, 18, 62, 40, 1), 1);
    Outlined(canvas, kWing, RoundBox(26, 12, 74, 19, 3.5));
    // The nose and the turning propeller: a blur disc and a blade seen at the frame's angle.
    Outlined(canvas, {90, 90, 100}, Circle(86, 34, 4), 1.5);
    // A faint disc standing for the propeller's blur, at 0.35 alpha.
    Paint(canvas, {230, 230, 230}, Ellipse(89, 34, 3, 17), 0.35);
    // Each frame turns the blade by π/5.
    double const angle = frame * kPi / 5;
    // reach is the blade's half length seen edge on: 16, 12.9, 4.9, -4.9 and -12.9 for frames 0 to
    // 4. The negative ones draw like their positive values, since the segment spans both sides of
    // the hub.
    double const reach = 16 * std::cos(angle);
    Paint(canvas, {110, 70, 40}, Segment(89, 34 - reach, 89, 34 + reach, 2.2));
    return canvas.Image();
}

bool DrawStage(std::string const& root) {
    bool ok = WritePicture(root, "nis/Background.png", Backdrop());
    ok = WritePicture(root, "nis/Parallax.png", Sunburst()) && ok;
    // File numbers 1 to 5 hold Biplane frames 0 to 4.
    for (int frame = 1; frame <= 5; ++frame) {
        char path[48];
        std::snprintf(path, sizeof path, "vehicles/biplane_%d.png", frame);
        ok = WritePicture(root, path, Biplane(frame - 1)) && ok;
    }
    return ok;
}

// ---- The fact screen: the landmarks, 160 x 112, and the card's pieces ----------------------------

AlphaCanvas Scene(Rgb const top, Rgb const bottom, unsigned const width = 160,
                  unsigned const height = 112) {
    AlphaCanvas canvas(width, height);
    for (unsigned y = 0; y < height; ++y) {
        // t runs from 0 on the top row to 1 on the bottom row.
        double const t = y / (height - 1.0);
        // Each channel is interpolated in double, then truncated by the cast. For example, red
        // going from 120 to 250 gives 185 at t 0.5.
        Rgb const c = {static_cast<unsigned char>(top.r + (bottom.r - top.r) * t),
                       static_cast<unsigned char>(top.g + (bottom.g - top.g) * t),
                       static_cast<unsigned char>(top.b + (bottom.b - top.b) * t)};
        for (unsigned x = 0; x < width; ++x) {
            canvas.Blend(x, y, c, 1);
        }
    }
    return canvas;
}

// The card's white frame, drawn last over the scene.
void Frame(AlphaCanvas& canvas) {
    double const w = canvas.Width();
    double const h = canvas.Height();
    // A full rectangle less an inner box inset by 5, with corners of radius 4. This leaves a
    // 5-pixel border rounded on its inside. It takes its size from the canvas, so it fits both the
    // 160 x 112 landmarks and the 128 x 96 sequence cards.
    Paint(canvas, {255, 252, 240}, Cut(RoundBox(0, 0, w, h, 0), RoundBox(5, 5, w - 5, h - 5, 4)));
}

// The Eiffel Tower against an evening sky over Paris's trees.
capture::Image EiffelTower() {
    AlphaCanvas canvas = Scene({120, 170, 235}, {250, 200, 160});
    Paint(canvas, {255, 240, 180}, Circle(128, 30, 12));
    constexpr Rgb kIron = {110, 80, 70};
    // Legs meeting in a spire, an arch cut between them, two platforms and the lattice.
    Distance const tower = Cut(Polygon({52, 100, 108, 100, 84, 56, 82, 14, 78, 14, 76, 56}),
                               Ellipse(80, 100, 14, 16));
    // The tower is a polygon of the two legs rising into the spire, less an ellipse at the base
    // that opens the arch between them.
    Paint(canvas, kIron, tower);
    Paint(canvas, kIron, RoundBox(60, 70, 100, 74, 1));
    Paint(canvas, kIron, RoundBox(70, 46, 90, 50, 1));
    // Lattice bars run every 8 px, at y 56, 64, …, 96.
    for (double y = 56; y < 100; y += 8) {
        Paint(canvas, {170, 130, 110}, [&](double const x, double const yy) {
            // Each bar is the intersection of the tower with a band 1.2 px tall around y, so it
            // stops at the tower's edges and gaps. The parameter is named yy because y is the loop
            // variable the lambda captures.
            return std::max(tower(x, yy), std::fabs(yy - y) - 0.6);
        });
    }
    Paint(canvas, kIron, Segment(80, 14, 80, 6, 0.8));
    // Trees and a strip of grass along the bottom, painted over the tower's feet.
    Paint(canvas, {80, 150, 80}, Union(Circle(20, 108, 18), Circle(140, 110, 20)));
    Paint(canvas, {100, 175, 90}, RoundBox(0, 100, 160, 112, 0));
    Frame(canvas);
    return canvas.Image();
}

// Golden dunes under a hot sun, with a camel on the ridge.
capture::Image Sahara() {
    AlphaCanvas canvas = Scene({100, 180, 240}, {255, 225, 170});
    Paint(canvas, {255, 230, 90}, Circle(36, 28, 14));
    Paint(canvas, {235, 180, 90}, Union(Ellipse(40, 120, 90, 50), Ellipse(150, 116, 70, 36)));
    Paint(canvas, {215, 150, 70}, Ellipse(110, 130, 90, 36));
    constexpr Rgb kCamel = {140, 90, 50};
    // The body with its first hump; the next line adds the second hump and the neck, then the
    // head.
    Paint(canvas, kCamel, Union(Ellipse(104, 66, 13, 7), Circle(100, 59, 5)));
    Paint(canvas, kCamel, Union(Circle(110, 59, 4), Segment(116, 64, 122, 52, 2.2)));
    Paint(canvas, kCamel, Ellipse(125, 51, 4, 2.5));
    // Four legs hang from the body's underside, from y 70 to 82.
    for (double const x : {95.0, 100.0, 108.0, 113.0}) {
        Paint(canvas, kCamel, Segment(x, 70, x, 82, 1.3));
    }
    Frame(canvas);
    return canvas.Image();
}

// The Great Wall winding over green hills to a watchtower.
capture::Image GreatWall() {
    AlphaCanvas canvas = Scene({150, 200, 245}, {220, 235, 250});
    Paint(canvas, {120, 170, 120}, Union(Circle(30, 150, 90), Circle(140, 160, 100)));
    Paint(canvas, {90, 150, 90}, Circle(90, 190, 110));
    constexpr Rgb kStone = {190, 170, 140};
    // The wall's centre line at column x: a sine of period 2π × 22 ≈ 138 px, plus a rise of 0.12
    // per px. For example, wallY(0) = 70.
    auto wallY = [](double const x) { return 70 + 18 * std::sin(x / 22) + x * 0.12; };
    // A band from wallY − 7 down to wallY + 5, measured straight down the column; it is negative
    // between those two limits.
    Distance const wall = [&](double const x, double const y) {
        double const top = wallY(x) - 7;
        return std::max(top - y, y - (wallY(x) + 5));
    };
    Paint(canvas, kStone, wall);
    // Battlements along the top.
    Paint(canvas, kStone, [&](double const x, double const y) {
        // Merlons stand on the columns where x / 5 rounds down to an even number, giving
        // alternating 5-px steps.
        bool const merlon = static_cast<int>(x / 5) % 2 == 0;
        double const top = wallY(x) - 7;
        // A merlon rises 4 px above the wall's top. Elsewhere the value 1.0 gives no coverage.
        return merlon ? std::max(top - 4 - y, y - top) : 1.0;
    });
    Paint(canvas, {120, 100, 80}, [&](double const x, double const y) {
        // A thin dark line, 1 px above the centre line, runs along the wall's face.
        return std::fabs(y - (wallY(x) - 1)) - 0.5;
    });
    double const towerX = 118;
    // The watchtower stands on the wall's lower edge at x 118.
    double const base = wallY(towerX) + 5;
    Paint(canvas, {175, 150, 120}, RoundBox(towerX - 10, base - 34, towerX + 10, base, 1));
    Paint(canvas, {175, 150, 120}, RoundBox(towerX - 12, base - 38, towerX + 12, base - 32, 1));
    Paint(canvas, {80, 60, 50}, RoundBox(towerX - 3, base - 26, towerX + 3, base - 18, 2));
    Frame(canvas);
    return canvas.Image();
}

// A castle on a green hill under a blue sky: towers with pointed red roofs and pennants, a
// gate, windows, and a road winding up to it.
capture::Image Castle() {
    AlphaCanvas canvas = Scene({110, 175, 240}, {215, 235, 250});
    Paint(canvas, {255, 255, 255}, Union(Ellipse(30, 26, 16, 6), Ellipse(42, 22, 12, 6)));
    Paint(canvas, {255, 255, 255}, Union(Ellipse(128, 32, 14, 5), Ellipse(138, 28, 9, 5)));
    Paint(canvas, {110, 180, 90}, Ellipse(80, 122, 110, 40));
    Paint(canvas, {90, 160, 75}, Ellipse(20, 118, 40, 22));
    // The road has no coverage above y 84. Below that, its centre swings as a sine of y around x
    // 86. Its half width grows from 1.5 by 0.18 per row, reaching 6.54 at y 112, so it widens
    // towards the viewer.
    Paint(canvas, {200, 180, 130}, [](double const x, double const y) {
        double const centre = 86 + 14 * std::sin((y - 84) / 8);
        return y < 84 ? 1.0 : std::fabs(x - centre) - (1.5 + (y - 84) * 0.18);
    });
    constexpr Rgb kStone = {190, 180, 170};
    constexpr Rgb kShade = {160, 150, 142};
    constexpr Rgb kRoof = {210, 60, 55};
    // The keep between two towers, battlements along its top.
    Outlined(canvas, kStone, RoundBox(56, 48, 104, 88, 1), 1.5);
    // Merlons at x 56, 64, …, 96, each 5 wide with 3-pixel gaps.
    for (double x = 56; x < 104; x += 8) {
        Outlined(canvas, kStone, RoundBox(x, 42, x + 5, 49, 0.5), 1.2);
    }
    // Two side towers, each with a roof, flagpole, pennant and window.
    for (double const x : {46.0, 114.0}) {
        Outlined(canvas, kShade, RoundBox(x - 9, 36, x + 9, 88, 1), 1.5);
        Outlined(canvas, kRoof, Polygon({x - 12, 37, x + 12, 37, x, 14}), 1.5);
        Paint(canvas, kInk, Segment(x, 14, x, 6, 0.6));
        Paint(canvas, {255, 215, 60}, Polygon({x, 6, x + 9, 8.5, x, 11}));
        Paint(canvas, {60, 50, 70}, RoundBox(x - 2.5, 50, x + 2.5, 58, 2.5));
    }
    // The middle tower over the gate.
    Outlined(canvas, kStone, RoundBox(70, 26, 90, 50, 1), 1.5);
    Outlined(canvas, kRoof, Polygon({66, 27, 94, 27, 80, 2}), 1.5);
    Paint(canvas, {60, 50, 70}, RoundBox(77, 32, 83, 42, 3));
    // A box joined to a circle gives the gate its arched top.
    Outlined(canvas, {110, 75, 45}, Union(RoundBox(72, 70, 88, 88, 0), Circle(80, 70, 8)), 1.5);
    // A line down the middle splits the gate into two doors.
    Paint(canvas, {80, 55, 35}, Segment(80, 64, 80, 88, 0.5));
    Paint(canvas, {60, 50, 70}, RoundBox(62, 58, 67, 65, 2.5));
    Paint(canvas, {60, 50, 70}, RoundBox(93, 58, 98, 65, 2.5));
    Frame(canvas);
    return canvas.Image();
}

// The card the layout shows until a fact's picture replaces it: the frame around a pale globe.
capture::Image Card() {
    AlphaCanvas canvas = Scene({200, 225, 250}, {235, 245, 255});
    Outlined(canvas, {110, 170, 230}, Circle(80, 56, 30));
    Paint(canvas, {100, 180, 100}, Union(Ellipse(72, 48, 12, 9), Ellipse(92, 66, 8, 10)));
    Frame(canvas);
    return canvas.Image();
}

// 40 x 40: the leave button, a green disc with a white tick.
capture::Image LeaveButton() {
    AlphaCanvas canvas(40);
    Outlined(canvas, {80, 180, 90}, Circle(20, 20, 16));
    // The tick is two strokes that share the corner (18, 27).
    Paint(canvas, {255, 255, 255}, Union(Segment(12, 21, 18, 27, 2.5), Segment(18, 27, 29, 13, 2.5)));
    return canvas.Image();
}

bool DrawFactPictures(std::string const& root) {
    // Each write runs before being combined with ok, so all six are attempted.
    bool ok = WritePicture(root, "stock/eiffel_tower.png", EiffelTower());
    ok = WritePicture(root, "stock/sahara.png", Sahara()) && ok;
    ok = WritePicture(root, "stock/great_wall.png", GreatWall()) && ok;
    ok = WritePicture(root, "stock/castle.png", Castle()) && ok;
    ok = WritePicture(root, "UI/fact/card.png", Card()) && ok;
    return WritePicture(root, "UI/fact/leave.png", LeaveButton()) && ok;
}

// ---- The story dialogue: the characters in parts, and the sequences' cards ---------------------

// A guide's body and head without eyes and mouth, 120 x 160: the five poses its body frames take.
capture::Image GuideBody(GuideLook const& look, int const pose) {
    struct Pose {
        Mood m_eMood;
        bool m_bSecond;
    };
    // Maps pose 0 to 4 to the mood and frame DrawBody is given; callers must keep pose within 0 to
    // 4.
    Pose const poses[] = {{Mood::kNormal, false},
                          {Mood::kExplain, false},
                          {Mood::kExplain, true},
                          {Mood::kHappy, true},
                          {Mood::kConcerned, false}};
    AlphaCanvas canvas(120, 160);
    DrawBody(canvas, look, poses[pose].m_eMood, poses[pose].m_bSecond);
    // The cheeks and nose match DrawFace's. The eyes and mouth come from the separate eyes and
    // lips pictures.
    DrawHead(canvas, look);
    Paint(canvas, {245, 140, 140}, Circle(40, 78, 6), 0.55);
    Paint(canvas, {245, 140, 140}, Circle(80, 78, 6), 0.55);
    Paint(canvas, {220, 150, 120}, Ellipse(60, 73, 3, 2.2));
    return canvas.Image();
}

// A pair of eyes, centres apart by gap on a canvas of width x height: open ahead, looking left,
// looking right, half shut, shut. size scales them.
capture::Image Eyes(unsigned const width, unsigned const height, double const gap,
                    double const size, int const frame) {
    AlphaCanvas canvas(width, height);
    // The eyes sit one pixel below the canvas's middle.
    double const cy = height / 2.0 + 1;
    // The two eye centres lie gap apart around the canvas middle. With width 48 and gap 24 they
    // are at x 12 and 36.
    for (double const cx : {(width - gap) / 2, (width + gap) / 2}) {
        if (frame == 4) {
            // Shut eyes: the lower arc from 0.15π to 0.85π, centred 2 × size above the eye.
            Paint(canvas, kInk, Arc(cx, cy - 2 * size, 5 * size, 0.15 * kPi, 0.85 * kPi, 1.4));
            continue;
        }
        Paint(canvas, {255, 255, 255}, Ellipse(cx, cy, 5 * size, 6 * size));
        // The pupil shifts -2 for frame 1 and +2 for frame 2, scaled by size. The glint moves with
        // it.
        double const look = frame == 1 ? -2 : frame == 2 ? 2 : 0;
        Paint(canvas, kInk, Ellipse(cx + look * size, cy + size, 3.2 * size, 4 * size));
        Paint(canvas, {255, 255, 255}, Circle(cx + (look + 1.5) * size, cy - size, 1.2 * size));
        if (frame == 3) {
            // The lid down to the middle.
            Paint(canvas, {225, 175, 140}, Cut(Ellipse(cx, cy, 5.5 * size, 6.5 * size),
                                               RoundBox(0, cy, width, height, 0)));
            Paint(canvas, kInk, Segment(cx - 5 * size, cy, cx + 5 * size, cy, 1));
        }
    }
    return canvas.Image();
}

// A mouth on a canvas of width x height centred at (width / 2, cy): a smile, a little open, open
// wide, an "o", a big grin.
capture::Image Lips(unsigned const width, unsigned const height, double const cy,
                    double const size, int const frame) {
    constexpr Rgb kMouth = {150, 40, 50};
    constexpr Rgb kTongue = {240, 120, 120};
    AlphaCanvas canvas(width, height);
    double const cx = width / 2.0;
    switch (frame) {
        case 0:
            // Frame 0 is the same smile arc DrawFace uses, scaled by size.
            Paint(canvas, kInk, Arc(cx, cy - 6 * size, 9 * size, 0.2 * kPi, 0.8 * kPi, 1.4));
            break;
        case 1:
            Paint(canvas, kMouth, Ellipse(cx, cy, 6 * size, 3 * size));
            break;
        case 2: {
            // The open mouth, with the tongue painted as its intersection with a circle near its
            // bottom.
            Distance const mouth = Ellipse(cx, cy + size, 8 * size, 6 * size);
            Paint(canvas, kMouth, mouth);
            Paint(canvas, kTongue, [=](double const x, double const y) {
                return std::max(mouth(x, y), Circle(cx, cy + 6 * size, 4 * size)(x, y));
            });
            break;
        }
        case 3:
            Paint(canvas, kMouth, Ellipse(cx, cy + size, 4 * size, 5 * size));
            break;
        default:
            // Frame 4, and any other value, is the grin: an ellipse with everything above cy −
            // size cut, then the part of a narrower ellipse above cy + 2 × size in white.
            Paint(canvas, kMouth, Cut(Ellipse(cx, cy - size, 10 * size, 8 * size),
                                      RoundBox(0, 0, width, cy - size, 0)));
            Paint(canvas, {255, 255, 255}, Cut(Ellipse(cx, cy - size, 9 * size, 8 * size),
                                               RoundBox(0, cy + 2 * size, width, height, 0)));
            break;
    }
    return canvas.Image();
}

// The compass rose, 100 x 100: an eight-pointed star turned by angle (radians) around a round
// face, north red.
capture::Image RoseBody(double const angle) {
    AlphaCanvas canvas(100);
    // Builds one point of the star as a triangle. Its tip lies reach out along direction, measured
    // from straight up and turning clockwise since y runs down. Its base is width to either side
    // through the centre. sx and cy are the direction's unit x and y.
    auto point = [&](double const direction, double const reach, double const width) {
        double const a = direction + angle;
        double const sx = std::sin(a), cy = -std::cos(a);
        return Polygon({50 + sx * reach, 50 + cy * reach, 50 + cy * -width, 50 + sx * width, 50,
                        50, 50 - cy * -width, 50 - sx * width});
    };
    // The four diagonal points are shorter and drawn first, so the cardinal points lie over them.
    for (int i = 0; i < 4; ++i) {
        Outlined(canvas, {150, 190, 230}, point(kPi / 4 + i * kPi / 2, 34, 9), 1.5);
    }
    for (int i = 0; i < 4; ++i) {
        // North (i 0) is red; east, south and west are gold.
        Rgb const colour = i == 0 ? Rgb{220, 60, 50} : Rgb{250, 200, 60};
        Outlined(canvas, colour, point(i * kPi / 2, 48, 12), 1.5);
    }
    Outlined(canvas, {255, 240, 200}, Circle(50, 50, 22));
    Paint(canvas, {245, 140, 140}, Circle(37, 56, 4), 0.55);
    Paint(canvas, {245, 140, 140}, Circle(63, 56, 4), 0.55);
    return canvas.Image();
}

bool DrawCharacterParts(std::string const& root) {
    // The rose's tilt for each frame: upright, then ±0.08 and ±0.16 rad.
    double const roseAngles[] = {0, -0.08, 0.08, -0.16, 0.16};
    bool ok = true;
    auto write = [&](char const* const who, char const* const part, int const frame,
                     capture::Image const& image) {
        char path[64];
        // For example, "nis/dialog/oleska_lips_3.png".
        std::snprintf(path, sizeof path, "nis/dialog/%s_%s_%d.png", who, part, frame);
        ok = WritePicture(root, path, image) && ok;
    };
    // Each frame writes nine pictures: body, eyes and lips for both guides and for the rose,
    // forty-five in all.
    for (int frame = 0; frame < 5; ++frame) {
        for (Who const& who : kGuides) {
            write(who.m_sName, "body", frame, GuideBody(who.m_look, frame));
            // Both guides use the same eyes and lips at the same size; only their bodies differ.
            write(who.m_sName, "eyes", frame, Eyes(48, 20, 24, 1, frame));
            write(who.m_sName, "lips", frame, Lips(32, 24, 10, 1, frame));
        }
        write("rose", "body", frame, RoseBody(roseAngles[frame]));
        // The rose's eyes and lips are scaled by 0.75 on shorter canvases.
        write("rose", "eyes", frame, Eyes(48, 16, 18, 0.75, frame));
        write("rose", "lips", frame, Lips(32, 20, 7, 0.75, frame));
    }
    return ok;
}

// The sequences' cards, 128 x 96.
constexpr unsigned kCardWidth = 128;
constexpr unsigned kCardHeight = 96;

AlphaCanvas Card(Rgb const top, Rgb const bottom) {
    return Scene(top, bottom, kCardWidth, kCardHeight);
}

// Another picture laid over the canvas with its top left corner at (left, top).
void Stamp(AlphaCanvas& canvas, capture::Image const& picture, int const left, int const top) {
    for (unsigned y = 0; y < picture.height; ++y) {
        for (unsigned x = 0; x < picture.width; ++x) {
            // Pixels are row-major with 4 bytes each (RGBA), so (x, y) starts at (y × width + x) ×
            // 4. The widening to size_t comes before the multiply.
            unsigned char const* const p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
            int const cx = left + static_cast<int>(x);
            int const cy = top + static_cast<int>(y);
            // Positions left of or above the canvas are skipped. This lets a picture start off the
            // card, as PlaneAcross's first step does at x −40.
            if (cx >= 0 && cy >= 0) {
                // Alpha runs 0 to 255 and becomes a blend weight from 0 to 1.
                canvas.Blend(static_cast<unsigned>(cx), static_cast<unsigned>(cy), {p[0], p[1], p[2]},
                             p[3] / 255.0);
            }
        }
    }
}

// The globe turning: its land moved along by turn (pixels).
capture::Image TurningGlobe(double const turn) {
    AlphaCanvas canvas = Card({30, 40, 90}, {60, 60, 130});
    for (auto const& star : {std::make_pair(20.0, 20.0), {108.0, 18.0}, {100.0, 76.0}, {24.0, 70.0}}) {
        Paint(canvas, {255, 250, 200}, Circle(star.first, star.second, 1.5));
    }
    Distance const globe = Circle(64, 48, 34);
    Outlined(canvas, {70, 140, 220}, globe);
    // Land is shifted right by turn and clipped to the globe by taking the max with its distance,
    // so land past the rim disappears.
    Paint(canvas, {90, 180, 90}, [=](double const x, double const y) {
        Distance const land = Union(Ellipse(50 + turn, 38, 12, 9), Union(Ellipse(74 + turn, 56, 9, 13),
                                                                          Ellipse(30 + turn, 60, 7, 6)));
        return std::max(land(x, y), globe(x, y));
    });
    // A faint shine on the globe's upper left, at 0.35 alpha.
    Paint(canvas, {255, 255, 255}, Circle(52, 34, 5), 0.35);
    Frame(canvas);
    return canvas.Image();
}

// Hello: a waving hand beside a heart, the hand tipped one way or the other.
capture::Image Hello(int const frame) {
    AlphaCanvas canvas = Card({255, 220, 230}, {255, 245, 210});
    // The heart is two circles over a downward triangle.
    Outlined(canvas, {230, 70, 90}, Union(Union(Circle(38, 42, 12), Circle(58, 42, 12)),
                                          Polygon({27, 48, 69, 48, 48, 74})));
    // Frame 0 tips the hand −0.25 rad; any other frame tips it +0.25.
    double const tip = frame == 0 ? -0.25 : 0.25;
    double const cx = 90, cy = 56;
    for (int finger = 0; finger < 4; ++finger) {
        // The fingers fan 0.28 rad apart around tip. For frame 0 they point at −0.67, −0.39, −0.11
        // and 0.17 rad from straight up.
        double const a = tip + (finger - 1.5) * 0.28;
        Outlined(canvas, {235, 190, 150},
                 Segment(cx, cy, cx + 24 * std::sin(a), cy - 24 * std::cos(a), 4), 1.5);
    }
    // The palm is drawn after the fingers so it covers their bases.
    Outlined(canvas, {235, 190, 150}, Circle(cx, cy + 4, 11), 1.5);
    Frame(canvas);
    return canvas.Image();
}

// The biplane crossing a sky with clouds, at step 0 to 2.
capture::Image PlaneAcross(int const step) {
    AlphaCanvas canvas = Card({110, 180, 240}, {200, 230, 250});
    Paint(canvas, {255, 255, 255}, Union(Circle(30, 70, 10), Union(Circle(42, 66, 12), Circle(54, 72, 9))),
          0.9);
    Paint(canvas, {255, 255, 255}, Union(Circle(92, 30, 8), Circle(102, 28, 10)), 0.9);
    // Each step moves the plane 40 right and 6 up, from (−40, 22) to (40, 10). It also shows the
    // propeller frame equal to step.
    Stamp(canvas, Biplane(step), -40 + step * 40, 22 - step * 6);
    Frame(canvas);
    return canvas.Image();
}

// The world map with its first pin, and each further pin on its own (those frames pile up).
capture::Image MapPin(int const pin) {
    struct Place {
        double m_dX, m_dY;
        Rgb m_colour;
    };
    Place const places[] = {{40, 34, {230, 60, 60}}, {70, 30, {250, 170, 40}},
                            {66, 60, {90, 90, 220}}, {100, 44, {160, 60, 200}}};
    AlphaCanvas canvas(kCardWidth, kCardHeight);
    // Only pin 0 draws the map and frame. Later pins start from the blank card-sized canvas, so
    // their pictures hold just the pin, to lie over the first picture.
    if (pin == 0) {
        canvas = Card({120, 190, 235}, {90, 160, 220});
        Paint(canvas, {120, 190, 100}, Union(Ellipse(36, 38, 18, 14), Ellipse(40, 68, 8, 14)));
        Paint(canvas, {120, 190, 100}, Union(Ellipse(74, 34, 18, 10), Ellipse(68, 62, 10, 14)));
        Paint(canvas, {120, 190, 100}, Union(Ellipse(100, 40, 16, 12), Ellipse(104, 72, 8, 6)));
        Frame(canvas);
    }
    // pin must lie within 0 to 3, the entries of places.
    Place const& place = places[pin];
    // A light stalk rises 12 px from the place, topped by a coloured head centred 14 px above it.
    Outlined(canvas, {240, 240, 240}, Segment(place.m_dX, place.m_dY, place.m_dX, place.m_dY - 12, 1), 1);
    Outlined(canvas, place.m_colour, Circle(place.m_dX, place.m_dY - 14, 5), 1.5);
    return canvas.Image();
}

// A little house with a flag on a green hill: the home base.
capture::Image Home() {
    AlphaCanvas canvas = Card({140, 200, 245}, {220, 240, 250});
    Paint(canvas, {255, 230, 90}, Circle(104, 22, 9));
    // The hill is a circle centred below the card; its top reaches y 66.
    Paint(canvas, {110, 190, 100}, Circle(64, 150, 84));
    Outlined(canvas, {240, 220, 180}, RoundBox(44, 46, 84, 76, 1));
    Outlined(canvas, {210, 70, 60}, Polygon({38, 48, 64, 26, 90, 48}));
    Outlined(canvas, {130, 80, 50}, RoundBox(58, 58, 70, 76, 1), 1.5);
    // A flagpole from the roofline up to y 10, with a blue pennant at its top.
    Paint(canvas, kInk, Segment(84, 30, 84, 10, 1));
    Paint(canvas, {60, 130, 220}, Polygon({84, 10, 98, 14, 84, 18}));
    Frame(canvas);
    return canvas.Image();
}

// A map with a question mark in a speech bubble: where shall we go?
capture::Image WhichWay() {
    AlphaCanvas canvas = Card({235, 225, 190}, {220, 205, 165});
    // Two faint crossing routes across the map.
    Paint(canvas, {180, 150, 110}, Segment(20, 70, 100, 30, 1.2), 0.6);
    Paint(canvas, {180, 150, 110}, Segment(30, 30, 110, 75, 1.2), 0.6);
    Outlined(canvas, {255, 255, 255}, Union(Ellipse(64, 44, 30, 22), Polygon({54, 60, 62, 64, 44, 80})));
    // The question mark's hook runs from π (left) over the top and round to 2.45π, just short of
    // straight down on its right side. A short stem and a dot follow below.
    Paint(canvas, {60, 130, 220}, Arc(64, 38, 8, 1.0 * kPi, 2.45 * kPi, 3));
    Paint(canvas, {60, 130, 220}, Segment(65, 46, 65, 50, 3));
    Paint(canvas, {60, 130, 220}, Circle(65, 58, 3));
    Frame(canvas);
    return canvas.Image();
}

// Sparkles around a little compass rose.
capture::Image RoseHello() {
    AlphaCanvas canvas = Card({250, 240, 200}, {255, 225, 170});
    capture::Image const rose = RoseBody(0);
    AlphaCanvas small(64);
    for (unsigned y = 0; y < 64; ++y) {
        for (unsigned x = 0; x < 64; ++x) {
            // A nearest-pixel shrink from 100 to 64: small pixel x takes rose pixel x × 100 / 64,
            // rounded down, so 63 takes 98.
            unsigned const sx = x * 100 / 64, sy = y * 100 / 64;
            unsigned char const* const p = &rose.rgba[(sy * 100 + sx) * 4];
            small.Blend(x, y, {p[0], p[1], p[2]}, p[3] / 255.0);
        }
    }
    // Placing it at (32, 16) centres the 64 px rose on the 128 x 96 card.
    Stamp(canvas, small.Image(), 32, 16);
    for (auto const& spark : {std::make_pair(20.0, 24.0), {108.0, 30.0}, {24.0, 72.0}, {104.0, 74.0}}) {
        Paint(canvas, {255, 200, 60}, Union(Segment(spark.first - 6, spark.second, spark.first + 6, spark.second, 1.5),
                                            Segment(spark.first, spark.second - 6, spark.first, spark.second + 6, 1.5)));
    }
    Frame(canvas);
    return canvas.Image();
}

// One of the four directions: a big arrow from the middle of a grid map, north first, clockwise.
capture::Image Direction(int const direction) {
    Rgb const colours[] = {{220, 60, 50}, {250, 170, 40}, {60, 130, 220}, {80, 170, 90}};
    AlphaCanvas canvas = Card({235, 245, 250}, {210, 230, 245});
    // Grid lines every 16 px, from 16 up to 112 across and to 80 down.
    for (double x = 16; x < kCardWidth; x += 16) {
        Paint(canvas, {180, 200, 220}, Segment(x, 6, x, kCardHeight - 6, 0.5));
    }
    for (double y = 16; y < kCardHeight; y += 16) {
        Paint(canvas, {180, 200, 220}, Segment(6, y, kCardWidth - 6, y, 0.5));
    }
    // direction 0 to 3 gives angles 0, π/2, π and 3π/2: north, east, south and west. (dx, dy) is
    // the unit vector with y running down.
    double const a = direction * kPi / 2;
    double const dx = std::sin(a), dy = -std::cos(a);
    // The reach is 32 up and down but 44 sideways, since the card is 128 wide and 96 high.
    double const reach = direction % 2 == 0 ? 32 : 44;
    double const tipX = 64 + dx * reach, tipY = 48 + dy * reach;
    // The shaft stops 8 px short of the tip so it ends inside the head.
    Outlined(canvas, colours[direction], Segment(64, 48, tipX - dx * 8, tipY - dy * 8, 4));
    // The head is the tip plus two corners 14 back and 10 to each side. For direction 1 that is a
    // tip at (108, 48) with corners at (94, 58) and (94, 38).
    Outlined(canvas, colours[direction],
             Polygon({tipX, tipY, tipX - dx * 14 - dy * 10, tipY - dy * 14 + dx * 10,
                      tipX - dx * 14 + dy * 10, tipY - dy * 14 - dx * 10}));
    // A hub over the shafts' shared start at the card's centre.
    Outlined(canvas, {255, 240, 200}, Circle(64, 48, 6), 1.5);
    Frame(canvas);
    return canvas.Image();
}

// The plane following a dotted arrow to a star: step 0 at its start, step 1 near the star.
capture::Image Follow(int const step) {
    AlphaCanvas canvas = Card({120, 190, 240}, {190, 225, 250});
    // Dots every 10 px along a line rising 0.45 per px, from (20, 70) to (90, 38.5).
    for (double x = 20; x < 100; x += 10) {
        Paint(canvas, {255, 255, 255}, Circle(x, 70 - (x - 20) * 0.45, 2));
    }
    // A five-pointed star, from ten alternating outer and inner corners around (108, 35).
    Outlined(canvas, {255, 210, 60},
             Polygon({108, 20, 111, 29, 120, 29, 113, 35, 116, 44, 108, 38, 100, 44, 103, 35, 96, 29, 105, 29}),
             1.5);
    // Step 0 puts the plane at (−20, 44) with propeller frame 0; step 1 puts it at (30, 16) with
    // frame 2.
    Stamp(canvas, Biplane(step * 2), step == 0 ? -20 : 30, step == 0 ? 44 : 16);
    Frame(canvas);
    return canvas.Image();
}

// Off we fly: the plane over the sea towards the sun.
capture::Image FlyAway() {
    AlphaCanvas canvas = Card({250, 190, 120}, {120, 180, 230});
    Paint(canvas, {255, 235, 120}, Circle(96, 58, 16));
    // The sea starts at y 66 and covers the lower part of the sun (which spans 42 to 74), so the
    // sun sits on the horizon.
    Paint(canvas, {60, 120, 200}, RoundBox(0, 66, kCardWidth, kCardHeight, 0));
    Paint(canvas, {255, 255, 255}, Segment(20, 78, 40, 78, 1), 0.6);
    Paint(canvas, {255, 255, 255}, Segment(70, 86, 96, 86, 1), 0.6);
    Stamp(canvas, Biplane(3), 10, 14);
    Frame(canvas);
    return canvas.Image();
}

bool DrawDialogueCards(std::string const& root) {
    // Two welcome frames: the globe's land at offset 0 and at 10 px.
    bool ok = WritePicture(root, "nis/frontend_nis/welcome_0.png", TurningGlobe(0));
    ok = WritePicture(root, "nis/frontend_nis/welcome_1.png", TurningGlobe(10)) && ok;
    ok = WritePicture(root, "nis/frontend_nis/hello_0.png", Hello(0)) && ok;
    ok = WritePicture(root, "nis/frontend_nis/hello_1.png", Hello(1)) && ok;
    for (int step = 0; step < 3; ++step) {
        char path[48];
        std::snprintf(path, sizeof path, "nis/frontend_nis/plane_%d.png", step);
        ok = WritePicture(root, path, PlaneAcross(step)) && ok;
    }
    for (int pin = 0; pin < 4; ++pin) {
        char path[48];
        std::snprintf(path, sizeof path, "nis/frontend_nis/map_%d.png", pin);
        ok = WritePicture(root, path, MapPin(pin)) && ok;
    }
    ok = WritePicture(root, "nis/frontend_nis/home_0.png", Home()) && ok;
    ok = WritePicture(root, "nis/compass_rose/meet_0.png", WhichWay()) && ok;
    ok = WritePicture(root, "nis/compass_rose/rose_hello_0.png", RoseHello()) && ok;
    for (int direction = 0; direction < 4; ++direction) {
        char path[48];
        std::snprintf(path, sizeof path, "nis/compass_rose/directions_%d.png", direction);
        ok = WritePicture(root, path, Direction(direction)) && ok;
    }
    ok = WritePicture(root, "nis/compass_rose/follow_0.png", Follow(0)) && ok;
    ok = WritePicture(root, "nis/compass_rose/follow_1.png", Follow(1)) && ok;
    return WritePicture(root, "nis/compass_rose/fly_0.png", FlyAway()) && ok;
}

}  // namespace

bool DrawStoryPictures(std::string const& root) {
    // Each group's result goes into its own variable, so all five groups run even if an earlier
    // one fails. Joining the calls with && in one expression would skip the later groups.
    bool const guides = DrawGuides(root);
    bool const stage = DrawStage(root);
    bool const facts = DrawFactPictures(root);
    bool const parts = DrawCharacterParts(root);
    bool const cards = DrawDialogueCards(root);
    return guides && stage && facts && parts && cards;
}

}  // namespace picgen
