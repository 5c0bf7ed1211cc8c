// A model drawn around the viewer before the rest of the scene: one texture on one material, or
// six sides with a picture each.
#pragma once

#include "core/Shareable.h"
#include "gfx/Material.h"
#include "gfx/State.h"
#include "math/Matrix4.h"
#include "math/Vec3D.h"

namespace gfx {
class Model;
}

namespace scene {

class SkyBox {
public:
    // model path, texture path (six-sided: the base name of "<base>01.png" to "<base>06.png"),
    // material name (null: "__grelm_skybox"), unused flag, six-sided, alpha blend and wrap mode
    // of the side materials.
    SkyBox(char const* modelPath, char const* texturePath, char const* materialName, bool,
           bool sixSided, bool blend, gfx::State::eTexWrapMode wrap);
    virtual ~SkyBox();
    SkyBox(SkyBox const&) = delete;
    SkyBox& operator=(SkyBox const&) = delete;

    void Process(math::Fixed) {}
    // With a view matrix: drawn at it (plus the offset); without: at the own camera matrix.
    void Render(math::Matrix4 const* view);

    Wug::sptr<gfx::Material> m_pMaterial;
    gfx::Model* m_pModel;
    math::Matrix4 m_mCamera;
    math::Vec3D m_vOffset;
    bool m_bOwnCamera;
};

}  // namespace scene
