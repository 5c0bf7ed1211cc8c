// Where the world's camera shows a point of the globe, for the tests that tap or aim at the
// globe's objects: the point turned by the globe's rotation, then the camera's view and
// projection matrices applied in double precision, on the 320 by 240 screen.
#pragma once

#include "math/Matrix4.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"
#include "scene/3D/Scene3D.h"
#include "world/World.h"

namespace support {

// p is a position on the unturned globe; the result is in screen pixels, y down.
inline math::Vec2D GlobeScreenPoint(World const& world, math::Vec3D const& p) {
    world.m_pCamera->Render();
    math::Matrix4 const view = world.m_pCamera->m_mView;
    math::Matrix4 const projection = world.m_pCamera->m_mProjection;
    math::Vec3D const q = world.m_mGlobeRotation.TransformPoint(p);
    double const point[4] = {q.x.ToFloat(), q.y.ToFloat(), q.z.ToFloat(), 1};
    double eye[4] = {};
    double clip[4] = {};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            eye[r] += view.At(r, c).ToFloat() * point[c];
        }
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            clip[r] += projection.At(r, c).ToFloat() * eye[c];
        }
    }
    double const x = clip[0] / clip[3];
    double const y = clip[1] / clip[3];
    return math::Vec2D(math::Fixed(static_cast<float>((x + 1) / 2 * 320)),
                       math::Fixed(static_cast<float>((1 - y) / 2 * 240)));
}

}  // namespace support
