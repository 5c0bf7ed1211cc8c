// The host program's 3D pass: the sample title's globe scene (scenes/globe.xml), the textured,
// lit globe turning inside its equator ring before the stars.
#pragma once

#include "math/Fixed.h"

namespace scene {
class Scene3D;
}

namespace host {

class GlobeScene {
public:
    // The models' materials and the scene file, read through the title's archive.
    bool Load();
    void Update(math::Fixed dt);
    // The 3D pass: the scene under the camera, then a depth clear so the 2D pass lies on top.
    void Render();
    void Release();

private:
    scene::Scene3D* m_pScene = nullptr;
};

}  // namespace host
