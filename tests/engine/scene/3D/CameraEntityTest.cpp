// Entities, actors and cameras: placement, scaling and bounds, user data, render callbacks, and
// the camera's view and projection against the maths' own values.
#include "support/ModelFixture.h"
#include "gfx/3D/Model.h"
#include "gfx/State.h"
#include "scene/3D/Entity.h"
#include "support/BarePlatform.h"

#include <cmath>

namespace modeltest {
namespace {

using math::Fixed;
using math::Vec3D;

// Fixture for the entity and camera tests: before each test it writes a sphere scene and a model
// file that names it, so each `scene::Actor` built from "ball.xml" loads that sphere; the last
// camera test changes `m_platform`'s orientation.
class SceneTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The sphere's first argument of 2 matches the bounds checked below: radius 2 and a box 4
        // wide on each axis.
        WriteScene("ball.pod", pod::SingleMesh(pod::UvSphere(2, 8, 4), "ball", "plain", ""));
        WriteText("ball.xml", "<model model=\"ball.pod\" />");
    }
    support::BarePlatform m_platform;
};

// Compares a `Fixed` vector one component at a time as floats within the tolerance, since
// fixed-point results rarely equal exact decimals.
void ExpectNear(Vec3D const& actual, Vec3D const& expected, float const tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x.ToFloat(), expected.x.ToFloat(), tolerance);
    EXPECT_NEAR(actual.y.ToFloat(), expected.y.ToFloat(), tolerance);
    EXPECT_NEAR(actual.z.ToFloat(), expected.z.ToFloat(), tolerance);
}

TEST_F(SceneTest, ActorsTakeTheirModelsBoundsAndFollowPlacementAndScale) {
    scene::Actor actor("ball.xml", true);
    EXPECT_NEAR(actor.m_fRadius.ToFloat(), 2, 1e-2);
    ExpectNear(actor.m_vBoxMax - actor.m_vBoxMin, Vec3D(4, 4, 4), 1e-2f);

    // Moving the entity moves its centre and its box together: min is (10-2, 0-2, -3-2) = (8, -2,
    // -5) and max is (12, 2, -1).
    actor.SetPos(10, 0, -3);
    ExpectNear(actor.m_vCentre, Vec3D(10, 0, -3));
    ExpectNear(actor.m_vBoxMin, Vec3D(8, -2, -5), 1e-2f);
    ExpectNear(actor.m_vBoxMax, Vec3D(12, 2, -1), 1e-2f);

    // `Scale` multiplies, so the radius goes from 2 to 4; `SetScale(3)` then gives 6, not 4 * 3 =
    // 12, because the earlier factor 2 is removed first.
    actor.Scale(2);
    EXPECT_NEAR(actor.m_fRadius.ToFloat(), 4, 2e-2);
    actor.SetScale(3);
    EXPECT_NEAR(actor.m_fRadius.ToFloat(), 6, 3e-2) << "the old scale is divided out first";
    // Element 0 holds the x scale and element 12 the x translation, so the transform carries both
    // the new scale and the earlier position.
    EXPECT_NEAR(actor.m_mTransform[0].ToFloat(), 3, 1e-3);
    EXPECT_NEAR(actor.m_mTransform[12].ToFloat(), 10, 1e-3);
}

// The radius follows the largest factor of the three, whichever axis it is on, and never goes
// below 0.
TEST_F(SceneTest, TheRadiusTakesTheLargestScaleFactor) {
    // Each case starts from radius 2, so the expected radius is 2 times the largest factor: (1, 4,
    // 2) gives 8. With (-1, -2, -3) the largest is -1, giving -2, and the result is 0.
    struct Case {
        Fixed x, y, z;
        Fixed radius;
    } const cases[] = {
        {1, 1, 3, 6}, {1, 4, 2, 8}, {5, 1, 1, 10}, {0.5, 0.5, 0.5, 1}, {-1, -2, -3, 0},
    };
    for (Case const& c : cases) {
        scene::Entity entity;
        entity.m_fRadius = 2;
        entity.Scale(c.x, c.y, c.z);
        // An exact comparison is used because each expected product is exactly representable in
        // fixed point.
        EXPECT_EQ(entity.m_fRadius.ToFloat(), c.radius.ToFloat())
            << c.x.ToFloat() << ", " << c.y.ToFloat() << ", " << c.z.ToFloat();
    }
}

// A zero x factor cannot be divided out. After `SetScale(2)`, x stays 0 while y (element 5)
// becomes 2.
TEST_F(SceneTest, AZeroScaleIsNotDividedOut) {
    scene::Entity entity;
    entity.Scale(0, 1, 1);
    entity.SetScale(2);
    EXPECT_EQ(entity.m_mTransform[0], 0);
    EXPECT_EQ(entity.m_mTransform[5], 2);
}

TEST_F(SceneTest, UserDataIsKeptByItsFirst31Characters) {
    scene::Entity entity;
    // A 40-character key is stored under its first 31 characters, so looking up the full key fails
    // and looking up the 31-character prefix succeeds.
    std::string const longName(40, 'k');
    entity.SetUserData(longName.c_str(), 7);
    EXPECT_EQ(entity.GetUserData(longName.c_str()), nullptr);
    ASSERT_NE(entity.GetUserData(longName.substr(0, 31).c_str()), nullptr);
    // Keys ignore case, so "Label", "label" and "LABEL" are one entry. A longer text replaces the
    // shorter one, and a `Fixed` then replaces the text.
    entity.SetUserData("Label", "short");
    entity.SetUserData("label", "a much longer text than before");
    EXPECT_STREQ(entity.GetUserData("LABEL")->m_sText, "a much longer text than before");
    entity.SetUserData("label", Fixed(1.5));
    EXPECT_EQ(entity.GetUserData("label")->m_fNumber, 1.5);
    entity.RemoveUserData("label");
    EXPECT_EQ(entity.GetUserData("label"), nullptr);
}

// Counter shared by every registered callback. `Count` ignores its arguments, so before and after
// callbacks add to one total.
int l_iCalls = 0;
void Count(scene::Actor*, void*, scene::Actor::eActorRenderCallbackType) {
    ++l_iCalls;
}

TEST_F(SceneTest, RenderCallbacksRunOnlyForVisibleActors) {
    scene::Actor actor("ball.xml", true);
    l_iCalls = 0;
    // The same function and context are registered three times and kept as three entries. With one
    // after-render callback, each visible render adds 4.
    for (int i = 0; i < 3; ++i) {
        actor.RegisterRenderCallback(scene::Actor::kBeforeRender, Count, nullptr);
    }
    actor.RegisterRenderCallback(scene::Actor::kAfterRender, Count, &l_iCalls);
    actor.Render(gfx::Material::kBlendOrderDefault);
    EXPECT_EQ(l_iCalls, 4);
    // A hidden actor runs none of its callbacks, so the count stays 4.
    actor.m_bVisible = false;
    actor.Render(gfx::Material::kBlendOrderDefault);
    EXPECT_EQ(l_iCalls, 4);
    actor.m_bVisible = true;
    // One unregister with the matching function and context removes all three before-render
    // copies. Only the after-render callback is left, so the count goes from 4 to 5.
    actor.UnregisterRenderCallback(scene::Actor::kBeforeRender, Count, nullptr);
    actor.Render(gfx::Material::kBlendOrderDefault);
    EXPECT_EQ(l_iCalls, 5) << "every duplicate went at once";
}

TEST_F(SceneTest, CameraLoadsTheLookAtViewAndThePerspective) {
    scene::Camera camera;
    camera.SetPos(0, 0, 5);
    camera.Render();
    // Looking down -z from (0, 0, 5): the view is a translation by -5 along z.
    math::Matrix4 const view = gfx::State::m_mMdlView;
    for (int e = 0; e < 16; ++e) {
        // Identity on the diagonal (elements 0, 5, 10, 15, where e % 5 == 0) plus -5 at element
        // 14, the z translation.
        float const expected = e == 14 ? -5.0f : (e % 5 == 0 ? 1.0f : 0.0f);
        EXPECT_NEAR(view[e].ToFloat(), expected, 2e-3) << "view element " << e;
    }
    // The camera's view equals `LookAtMatrixRHS` built from its position, the origin and +y up,
    // bit for bit.
    EXPECT_EQ(view, math::Matrix4::LookAtMatrixRHS({0, 0, 5}, {0, 0, 0}, {0, 1, 0}));
    // 320 by 240 gives the aspect 87381; the field of view pi/4, near 0.1, far 1000.
    math::Matrix4 const& projection = gfx::State::m_mProjection;
    EXPECT_EQ(projection,
              math::Matrix4::PerspectiveMatrixRHS(Fixed::FromRaw(51471), Fixed::FromRaw(87381),
                                                  Fixed::FromRaw(6554), 1000, false));
    // f is 1 / tan(fov / 2) with fov = pi/4, about 2.414. Element 0 is f divided by the aspect
    // 4/3, which is f * 0.75 (about 1.811). Element 5 is f, and element 11 is the -1 of a
    // right-handed perspective.
    double const f = 1 / std::tan(3.14159265 / 8);
    EXPECT_NEAR(projection[0].ToFloat(), f * 0.75, 2e-3);
    EXPECT_NEAR(projection[5].ToFloat(), f, 2e-3);
    EXPECT_NEAR(projection[11].ToFloat(), -1, 1e-4);

    // A new target alone is not seen until TransformChanged; a move is.
    camera.m_vTarget = {5, 0, 5};
    camera.Render();
    EXPECT_EQ(gfx::State::m_mMdlView, view);
    camera.TransformChanged();
    camera.Render();
    EXPECT_NE(gfx::State::m_mMdlView,
              math::Matrix4::LookAtMatrixRHS({0, 0, 5}, {0, 0, 0}, {0, 1, 0}));

    // The portrait orientation builds the rotated projection.
    m_platform.m_eOrientation = grelm::kScreenPortrait;
    camera.Render();
    EXPECT_EQ(gfx::State::m_mProjection,
              math::Matrix4::PerspectiveMatrixRHS(Fixed::FromRaw(51471), Fixed::FromRaw(87381),
                                                  Fixed::FromRaw(6554), 1000, true));
}

}  // namespace
}  // namespace modeltest
