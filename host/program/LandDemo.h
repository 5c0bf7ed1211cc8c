// The host program's --land-demo: a zone's land view played as the world will play it (see
// LandView.h), the plane under the d-pad, A and B of the script or the window, Hint pointing the
// compass rose at the zone's mission; what happens is reported on standard output.
#pragma once

#include "LandView.h"
#include "gamebase/TobbGame.h"

#include <string>
#include <utility>

namespace host {

class LandDemoGame : public tobb::TobbGame {
public:
    // Where the coin waits when the flight starts: on the path the land script flies.
    static constexpr int kCoinX = 102;
    static constexpr int kCoinY = 80;

    explicit LandDemoGame(std::string zone) : m_sZone(std::move(zone)) {}

    // The land view built with the random numbers seeded, so that a script plays the same
    // flight every time. False, with the reason on standard error, when it cannot be.
    bool Load();
    void Release();

    void Update(math::Fixed dt) override;
    void Render2D(math::Fixed) override { m_land.Render(); }
    void Render3D(math::Fixed) override {}

private:
    // One line on standard output, with the time, for each change a script's shot is about: a
    // turn, the points, the multiplier, a hazard hit.
    void Report();
    double Seconds() const { return static_cast<double>(m_fTime.ToFloat()); }

    std::string m_sZone;
    LandView m_land;
    // Since the first frame.
    math::Fixed m_fTime;
    int m_iFlightState = 0;
    int m_iCollisionState = 0;
    unsigned m_uiPoints = 0;
    bool m_bDoubling = false;
};

}  // namespace host
