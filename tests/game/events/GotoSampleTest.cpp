// The flight on the sample title's Europe in mission mode: the second mission's flight built as
// the events file gives it, flown to its target, and its crate dropped; the land view drawn in the
// world's order with the flight's own drawing between the coins and the plane.
#include "support/LandViewFixture.h"

#include "events/Goto.h"
#include "gui/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using landview::LandViewTest;
using math::Fixed;
using math::Vec2D;

class GotoSampleTest : public LandViewTest {
protected:
    void TearDown() override {
        if (m_pFlight != nullptr) {
            m_pFlight->Exit();
            m_pFlight.reset();
        }
        LandViewTest::TearDown();
    }

    // Europe's land view for the mission, with its flight entered and its target shown, as the
    // flight shows it once its opening lines have played.
    void FlyToEurope(char const* const mission, char const* const objective) {
        ASSERT_NO_FATAL_FAILURE(SampleEurope(kModeMission, mission));
        m_pFlight = std::make_unique<Goto>(mission, &m_pZone->m_lHotspots, objective,
                                           m_pVehicle.get(), "none", "none", "none", "none",
                                           nullptr, nullptr);
        m_pFlight->Enter();
        ASSERT_NE(m_pFlight->m_pTarget, nullptr);
        m_pFlight->m_pTarget->m_pImage->m_bVisible = true;
        m_pFlight->m_iState = Goto::kStateFlight;
    }

    // Frames of the world and the flight.
    void Fly(int const frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            m_pFlight->Process(kFrame);
        }
    }

    capture::Image DrawWithFlight() const {
        return support::DrawFrame([this] {
            m_pZone->Render();
            m_pPoints->Render();
            m_pFlight->PreRender();
            m_pVehicle->Render();
            m_pZone->RenderHazards();
            m_pFlight->Render();
            m_pPoints->RenderPointsBox();
            m_pCompass->Render();
        });
    }

    std::unique_ptr<Goto> m_pFlight;
};

// The crate on its parachute falls behind the plane over Europe, the target's ring gone.
TEST_F(GotoSampleTest, GoldenCrateDrop) {
    ASSERT_TRUE(UseSampleLand("Europe"));
    std::srand(5);
    ASSERT_NO_FATAL_FAILURE(FlyToEurope("EUR_Mission_02", "drop"));
    Fly(60);
    // The map scrolled so that the target lies 40 pixels ahead of the plane, which flies west.
    Vec2D const plane = m_pFlight->VehiclePosition();
    Vec2D const target = m_pFlight->TargetCentre();
    ASSERT_EQ(m_pZone->SetInput(plane - target - Vec2D(40, 0)), Zone::kScrolled);
    Fly(1);
    ASSERT_LE((m_pFlight->TargetCentre() - m_pFlight->VehiclePosition()).Length(),
              Goto::kActionRange);
    m_pFlight->ActionButtonPressed();
    ASSERT_TRUE(m_pFlight->m_bCrateDropping);
    Fly(24);
    ASSERT_FALSE(m_pFlight->m_bPoofing);
    support::ExpectGolden(DrawWithFlight(), GT_GOLDEN_DIR, "crate_drop", landview::kTolerance);
}

}  // namespace
