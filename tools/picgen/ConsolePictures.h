// The hangar console's pictures: the bright hangar with its bunting, lamps and open doorway onto
// the airfield, its two sliding doors, a lamp's glow, the friendly monitor and the five frames of
// its static, the console panel with its A and B buttons (lettered with the text table's words in
// the title's font) at rest and pressed, and the biplane seen from the front with its propeller
// starting up, and its shadow; written under root (which ends with '/'). The hangar, the monitor
// and the biplane are drawn in a look of their colours, so that the micromods can draw them anew
// in theirs.
#pragma once

#include "Canvas.h"

#include <string>

namespace picgen {

// The hangar's colours: the plank wall, the roof band, the doorway's and windows' frame, the sky,
// hills and runway through the doorway, the floor with its boards and the circle where the plane
// stands, and the lamps' shades.
struct HangarLook {
    Rgb m_wall, m_plank, m_roof, m_trim;
    Rgb m_skyTop, m_skyLow, m_hill, m_hillFar, m_runway;
    Rgb m_floor, m_floorDark, m_circle, m_lampShade;
};

// The monitor's casing, its darker edge and the shine along its top.
struct MonitorLook {
    Rgb m_casing, m_casingDark, m_shine;
};

// The biplane's wings, their shade and its nose and fin; floats under it instead of wheels.
struct PlaneLook {
    Rgb m_wing, m_wingDark, m_nose;
    bool m_bFloats;
};

constexpr HangarLook kHangarLook = {
    {250, 228, 160}, {236, 208, 136}, {120, 186, 236}, {226, 84, 60},  {110, 180, 245},
    {200, 232, 255}, {110, 196, 100}, {160, 214, 130}, {150, 150, 160}, {214, 214, 222},
    {190, 190, 202}, {250, 204, 60},  {60, 160, 110}};
constexpr MonitorLook kMonitorLook = {{90, 170, 230}, {40, 100, 170}, {150, 210, 250}};
constexpr PlaneLook kPlaneLook = {{250, 200, 60}, {204, 150, 30}, {210, 50, 40}, false};

// 320 x 240.
AlphaCanvas HangarPicture(HangarLook const& look);
// 300 x 192: the casing, its dark screen (14, 12) to (286, 168), and the smiling chin.
AlphaCanvas MonitorPicture(MonitorLook const& look);
// 128 x 88: the biplane from the front at frame 0 (still) to 3 (the propeller a blur).
AlphaCanvas BiplanePicture(int frame, PlaneLook const& look);

bool DrawConsolePictures(std::string const& root, char const* font);

}  // namespace picgen
