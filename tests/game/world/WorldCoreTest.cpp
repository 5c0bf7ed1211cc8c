// The world controller: building per game mode, the frame's order, the switches between the
// globe and the land view, the zoom button and the world messages.
#include "support/WorldFixture.h"

namespace worldtest {
namespace {

TEST_F(WorldTest, BuildsAndShutsDown) {
    World& world = BuildWorld(kModeMission);
    StepWorld(2);
    EXPECT_TRUE(world.m_bGlobeView);
}

}  // namespace
}  // namespace worldtest
