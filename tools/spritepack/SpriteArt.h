// The sample title's world sprites as pictures: the cartoon plane in any heading, bank, pitch
// and roll, and the collectibles (coin, its sparkle, the point multiplier, the balloon, the
// crate, also under its parachute) and the cloud puff. Everything is computed from plain shapes, so the same arguments
// give the same pixels.
#pragma once

#include "capture/Image.h"

namespace spriteart {

struct Colour {
    double r = 0, g = 0, b = 0;  // 0 to 1
};

// The plane's colours. The nose stays yellow in every palette: nothing else on a plane is.
struct Palette {
    Colour body;
    Colour wing;
    Colour accent;  // tail, stripe, wing tips, roundel centre
    Colour nose;    // cowling and spinner
    Colour belly;   // every surface that faces the plane's underside
    Colour canopy;
};

// Angles in degrees. Heading is the screen angle of the nose: 0 east, 90 south (y grows
// downward), 180 west, 270 north. Roll turns about the nose, positive dipping the right wing;
// pitch raises the nose toward the viewer, who looks straight down. The plane is rotated by
// heading, then pitch, then roll about its own axes.
struct Pose {
    double heading = 0;
    double pitch = 0;
    double roll = 0;
    double scale = 1;      // of the whole plane, about the picture's centre
    double propeller = 0;  // the blades' angle about the nose
    double shadowX = 0;    // offset of a ground shadow in pixels; none at (0, 0)
    double shadowY = 0;
};

// The plane's picture: kPlaneSize pixels square, the plane's centre at the picture's centre.
constexpr unsigned kPlaneSize = 80;
capture::Image DrawPlane(Palette const& palette, Pose const& pose);

// The collectibles; frame counts from 0.
constexpr unsigned kCoinSize = 32;
capture::Image DrawCoin(unsigned frame, unsigned frames);
constexpr unsigned kSparkleSize = 44;
capture::Image DrawCoinSparkle(unsigned frame, unsigned frames);
constexpr unsigned kMultiplierSize = 36;
capture::Image DrawMultiplier(unsigned frame, unsigned frames);
constexpr unsigned kBalloonWidth = 28;
constexpr unsigned kBalloonHeight = 44;
capture::Image DrawBalloon(unsigned frame, unsigned frames);
constexpr unsigned kCrateSize = 28;
capture::Image DrawCrate();
// The crate under its parachute, open from 0 (a bundle) to 1, sway from -1 (left) to 1.
constexpr unsigned kParachuteWidth = 48;
constexpr unsigned kParachuteHeight = 56;
capture::Image DrawParachuteCrate(double open, double sway);
constexpr unsigned kPoofSize = 56;
capture::Image DrawPoof(unsigned frame, unsigned frames);

}  // namespace spriteart
