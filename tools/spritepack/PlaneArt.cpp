// The cartoon plane, ray cast from above: the plane is a handful of ellipsoids in its own axes
// (u toward the nose, v toward the right wing, w up), each ray looks straight down the screen's
// z axis, the nearest surface is shaded in three flat bands with a highlight, and part edges and
// the silhouette get a dark outline. Rendered at three samples a pixel each way, then averaged.
#include "SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace spriteart {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr unsigned kSamples = 3;                 // per pixel, each way
constexpr double kPixelsPerUnit = 24.0;          // the plane is about 2.2 units long and wide
constexpr double kOutlineSamples = 2.0;          // outline width, in samples
constexpr Colour kOutline{0.12, 0.11, 0.22};
constexpr Colour kWhite{1, 1, 1};
constexpr Colour kTyre{0.18, 0.18, 0.2};
constexpr Colour kBlade{0.35, 0.3, 0.3};

struct Vec {
    double x = 0, y = 0, z = 0;
};

Vec operator+(Vec const a, Vec const b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec const a, Vec const b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(Vec const a, double const s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(Vec const a, Vec const b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Normalised(Vec const a) {
    double const length = std::sqrt(Dot(a, a));
    return length > 0 ? a * (1.0 / length) : a;
}

// Columns are the plane's axes (u, v, w) in screen space (x right, y down, z toward the
// viewer).
struct Basis {
    Vec u, v, w;

    Vec ToScreen(Vec const b) const { return u * b.x + v * b.y + w * b.z; }
    Vec ToBody(Vec const s) const { return {Dot(s, u), Dot(s, v), Dot(s, w)}; }
};

Basis Orientation(Pose const& pose) {
    double const h = pose.heading * kPi / 180;
    double const p = pose.pitch * kPi / 180;
    double const r = pose.roll * kPi / 180;
    Basis b{{std::cos(h), std::sin(h), 0}, {-std::sin(h), std::cos(h), 0}, {0, 0, 1}};
    // Pitch about the plane's own v: the nose rises toward w.
    Basis const pitched{b.u * std::cos(p) + b.w * std::sin(p), b.v,
                        b.w * std::cos(p) - b.u * std::sin(p)};
    // Roll about the plane's own u: positive takes the right wing down, away from the viewer.
    return {pitched.u, pitched.v * std::cos(r) - pitched.w * std::sin(r),
            pitched.w * std::cos(r) + pitched.v * std::sin(r)};
}

enum Material { kBody, kWing, kAccent, kNose, kCanopy, kTyreMaterial, kBladeMaterial, kDisc };

// An ellipsoid in the plane's axes, turned by spin degrees about u.
struct Ellipsoid {
    Vec centre;
    Vec radii;
    double spin;
    Material material;
};

std::vector<Ellipsoid> Parts(Pose const& pose) {
    std::vector<Ellipsoid> parts = {
        {{0, 0, 0}, {1.0, 0.2, 0.2}, 0, kBody},
        {{0.05, 0, 0.02}, {0.26, 1.05, 0.05}, 0, kWing},
        {{0.1, 0, 0.16}, {0.24, 0.13, 0.12}, 0, kCanopy},
        {{0.86, 0, 0}, {0.17, 0.18, 0.18}, 0, kNose},
        {{1.02, 0, 0}, {0.09, 0.07, 0.07}, 0, kNose},
        {{-0.82, 0, 0.05}, {0.14, 0.44, 0.035}, 0, kAccent},
        {{-0.84, 0, 0.2}, {0.18, 0.035, 0.22}, 0, kAccent},
        {{0.2, -0.32, -0.2}, {0.09, 0.04, 0.09}, 0, kTyreMaterial},
        {{0.2, 0.32, -0.2}, {0.09, 0.04, 0.09}, 0, kTyreMaterial},
    };
    for (int blade = 0; blade < 2; ++blade) {
        parts.push_back({{1.08, 0, 0}, {0.015, 0.05, 0.34}, pose.propeller + blade * 180.0,
                         kBladeMaterial});
    }
    parts.push_back({{1.09, 0, 0}, {0.03, 0.37, 0.37}, 0, kDisc});
    return parts;
}

Vec Spun(Vec const v, double const degrees) {
    double const a = degrees * kPi / 180;
    return {v.x, v.y * std::cos(a) - v.z * std::sin(a), v.y * std::sin(a) + v.z * std::cos(a)};
}

// The nearer crossing of the ray origin + t * direction with the ellipsoid, as t; false when the
// ray misses.
bool Cross(Ellipsoid const& e, Vec const origin, Vec const direction, double& t, Vec& normal) {
    Vec const o = Spun(origin - e.centre, -e.spin);
    Vec const d = Spun(direction, -e.spin);
    Vec const os{o.x / e.radii.x, o.y / e.radii.y, o.z / e.radii.z};
    Vec const ds{d.x / e.radii.x, d.y / e.radii.y, d.z / e.radii.z};
    double const a = Dot(ds, ds);
    double const b = 2 * Dot(os, ds);
    double const c = Dot(os, os) - 1;
    double const discriminant = b * b - 4 * a * c;
    if (discriminant < 0) {
        return false;
    }
    t = (-b - std::sqrt(discriminant)) / (2 * a);
    Vec const hit = o + d * t;
    Vec const gradient{hit.x / (e.radii.x * e.radii.x), hit.y / (e.radii.y * e.radii.y),
                       hit.z / (e.radii.z * e.radii.z)};
    normal = Normalised(Spun(gradient, e.spin));
    return true;
}

// What one sample sees.
struct Sample {
    int part = -1;  // nearest opaque part, -1 for none
    double depth = 0;
    Colour colour;
    double disc = 0;  // cover of the propeller's blur in front of it
};

Colour Mix(Colour const a, Colour const b, double const amount) {
    return {a.r + (b.r - a.r) * amount, a.g + (b.g - a.g) * amount, a.b + (b.b - a.b) * amount};
}

Colour Scaled(Colour const c, double const s) {
    return {c.r * s, c.g * s, c.b * s};
}

// The surface colour at a point of the plane (its own axes) with its own-axes normal.
Colour BaseColour(Palette const& palette, Material const material, Vec const at, Vec const normal) {
    bool const underside = normal.z < -0.35;
    switch (material) {
    case kBody:
        if (underside) {
            return palette.belly;
        }
        return at.x > -0.52 && at.x < -0.38 ? palette.accent : palette.body;
    case kWing: {
        if (underside) {
            return palette.belly;
        }
        double const side = std::fabs(at.y);
        if (side > 0.8) {
            return palette.accent;
        }
        double const dx = at.x - 0.05;
        double const dy = side - 0.56;
        double const roundel = dx * dx + dy * dy;
        if (roundel < 0.05 * 0.05) {
            return palette.accent;
        }
        return roundel < 0.11 * 0.11 ? kWhite : palette.wing;
    }
    case kAccent:
        return underside ? palette.belly : palette.accent;
    case kNose:
        return palette.nose;
    case kCanopy:
        return palette.canopy;
    case kTyreMaterial:
        return kTyre;
    case kBladeMaterial:
        return kBlade;
    case kDisc:
        break;
    }
    return kWhite;
}

Colour Shade(Colour const base, Vec const normal, bool const glossy) {
    Vec const light = Normalised({-0.4, -0.5, 1.0});
    double const diffuse = std::max(0.0, Dot(normal, light));
    double const band = diffuse > 0.72 ? 1.0 : diffuse > 0.3 ? 0.82 : 0.64;
    Colour shaded = Scaled(base, band);
    Vec const half = Normalised(light + Vec{0, 0, 1});
    double const shine = std::pow(std::max(0.0, Dot(normal, half)), glossy ? 20.0 : 60.0);
    if (shine > 0.6) {
        shaded = Mix(shaded, kWhite, glossy ? 0.75 : 0.45);
    }
    return shaded;
}

Sample Trace(Palette const& palette, std::vector<Ellipsoid> const& parts, Basis const& basis,
             double const x, double const y) {
    // Body-axes ray: from high above the screen point straight down.
    Vec const origin = basis.ToBody({x, y, 10});
    Vec const direction = basis.ToBody({0, 0, -1});
    Sample sample;
    double nearest = 1e9;
    double disc = 1e9;
    Vec normal;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        double t = 0;
        Vec n;
        // Most rays pass far from most parts: a screen-space circle around each rules them out.
        Vec const centre = basis.ToScreen(parts[i].centre);
        double const reach =
            std::max({parts[i].radii.x, parts[i].radii.y, parts[i].radii.z});
        if ((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y) > reach * reach ||
            !Cross(parts[i], origin, direction, t, n) || t >= nearest) {
            continue;
        }
        if (parts[i].material == kDisc) {
            disc = t;
            continue;
        }
        nearest = t;
        normal = n;
        sample.part = static_cast<int>(i);
    }
    if (sample.part >= 0) {
        Ellipsoid const& part = parts[static_cast<std::size_t>(sample.part)];
        Vec const at = origin + direction * nearest;
        Colour const base = BaseColour(palette, part.material, at, normal);
        sample.colour = Shade(base, basis.ToScreen(normal), part.material == kCanopy);
        sample.depth = nearest;
    }
    if (disc < nearest) {
        sample.disc = 0.45;
    }
    return sample;
}

// Premultiplied colour and cover of one picture.
struct Layer {
    unsigned size = 0;
    std::vector<double> rgba;  // premultiplied

    double* At(unsigned const x, unsigned const y) { return &rgba[(y * size + x) * 4]; }
};

void Resolve(std::vector<Sample> const& samples, unsigned const side, Layer& layer) {
    // A sample is outline when it lies just outside the silhouette or on the far side of a
    // boundary between two parts.
    int const reach = static_cast<int>(std::ceil(kOutlineSamples));
    auto const outline = [&](int const sx, int const sy) {
        Sample const& self = samples[static_cast<std::size_t>(sy) * side + sx];
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                int const nx = sx + dx;
                int const ny = sy + dy;
                if ((dx == 0 && dy == 0) || dx * dx + dy * dy > kOutlineSamples * kOutlineSamples ||
                    nx < 0 || ny < 0 || nx >= static_cast<int>(side) ||
                    ny >= static_cast<int>(side)) {
                    continue;
                }
                Sample const& other = samples[static_cast<std::size_t>(ny) * side + nx];
                if (other.part < 0) {
                    continue;
                }
                if (self.part < 0 || (other.part != self.part && self.depth > other.depth + 0.02)) {
                    return true;
                }
            }
        }
        return false;
    };
    layer.size = side / kSamples;
    layer.rgba.assign(static_cast<std::size_t>(layer.size) * layer.size * 4, 0.0);
    double const share = 1.0 / (kSamples * kSamples);
    for (unsigned sy = 0; sy < side; ++sy) {
        for (unsigned sx = 0; sx < side; ++sx) {
            Sample const& s = samples[static_cast<std::size_t>(sy) * side + sx];
            Colour colour = s.colour;
            double alpha = s.part >= 0 ? 1.0 : 0.0;
            if (outline(static_cast<int>(sx), static_cast<int>(sy))) {
                colour = kOutline;
                alpha = 1.0;
            }
            // The propeller's blur lies over whatever is behind it.
            colour = Mix(Scaled(colour, alpha), kWhite, s.disc);
            alpha = alpha + (1 - alpha) * s.disc;
            double* const p = layer.At(sx / kSamples, sy / kSamples);
            p[0] += colour.r * share;
            p[1] += colour.g * share;
            p[2] += colour.b * share;
            p[3] += alpha * share;
        }
    }
}

unsigned char Byte(double const value) {
    return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

}  // namespace

capture::Image DrawPlane(Palette const& palette, Pose const& pose) {
    unsigned const side = kPlaneSize * kSamples;
    Basis const basis = Orientation(pose);
    std::vector<Ellipsoid> const parts = Parts(pose);
    double const unit = kPixelsPerUnit * kSamples * pose.scale;
    std::vector<Sample> samples(static_cast<std::size_t>(side) * side);
    for (unsigned sy = 0; sy < side; ++sy) {
        for (unsigned sx = 0; sx < side; ++sx) {
            double const x = (sx + 0.5 - side / 2.0) / unit;
            double const y = (sy + 0.5 - side / 2.0) / unit;
            samples[static_cast<std::size_t>(sy) * side + sx] = Trace(palette, parts, basis, x, y);
        }
    }
    Layer layer;
    Resolve(samples, side, layer);

    capture::Image image;
    image.width = image.height = kPlaneSize;
    image.rgba.resize(static_cast<std::size_t>(kPlaneSize) * kPlaneSize * 4);
    int const shiftX = static_cast<int>(std::lround(pose.shadowX));
    int const shiftY = static_cast<int>(std::lround(pose.shadowY));
    bool const shadow = shiftX != 0 || shiftY != 0;
    for (unsigned y = 0; y < kPlaneSize; ++y) {
        for (unsigned x = 0; x < kPlaneSize; ++x) {
            double const* const p = layer.At(x, y);
            double r = p[0], g = p[1], b = p[2], a = p[3];
            int const fromX = static_cast<int>(x) - shiftX;
            int const fromY = static_cast<int>(y) - shiftY;
            if (shadow && fromX >= 0 && fromY >= 0 && fromX < static_cast<int>(kPlaneSize) &&
                fromY < static_cast<int>(kPlaneSize)) {
                // A soft dark shape on the ground, under the plane.
                double const cover = layer.At(static_cast<unsigned>(fromX),
                                              static_cast<unsigned>(fromY))[3] * 0.3;
                a = a + (1 - a) * cover;
            }
            unsigned char* const out = &image.rgba[(static_cast<std::size_t>(y) * kPlaneSize + x) * 4];
            out[0] = Byte(a > 0 ? r / a : 0);
            out[1] = Byte(a > 0 ? g / a : 0);
            out[2] = Byte(a > 0 ? b / a : 0);
            out[3] = Byte(a);
        }
    }
    return image;
}

}  // namespace spriteart
