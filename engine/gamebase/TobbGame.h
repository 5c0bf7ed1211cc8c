// The device's base game: it owns the shape of a frame (clear, a 3D and a 2D pass in the
// chosen order, present) and leaves the two passes to the concrete game.
#pragma once

#include "gamebase/Game.h"

namespace tobb {

class TobbGame : public Wug::Game {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    TobbGame() = default;
    ~TobbGame() override {}

    // Both arguments are ignored; records that the base initialisation ran.
    void Init(int, int) override;
    void Update(math::Fixed) override {}
    // Clears colour and depth to black, runs the two passes, swaps the buffers.
    void Render(math::Fixed dt) override;
    // A concrete game that overrides Cleanup calls this one at its end.
    void Cleanup() override;
    // The device's screen, whatever the platform object reports.
    int GetCurrentWidth() override { return kWidth; }
    int GetCurrentHeight() override { return kHeight; }

    virtual void Render2D(math::Fixed dt) = 0;
    virtual void Render3D(math::Fixed dt) = 0;
    virtual void Sleep() {}
    virtual void Wakeup() {}

    bool m_bBaseInitialised = false;
    // The 2D pass runs before the 3D pass; the game's frames run 3D first.
    bool m_b2DFirst = false;
};

}  // namespace tobb
