// Sky boxes.
#include "scene/3D/SkyBox.h"

#include "base/Str.h"
#include "gfx/3D/Model.h"

namespace scene {

// The unnamed bool is unused. Six-sided: the model is loaded without a material. Side s (0 to 5)
// then gets the material "__grelm_skybox<s>" and the texture "<base>0<s+1>.png", and replaces the
// model's POD material "side0<s+1>". With base "sky/day", side 0 reads "sky/day01.png" for
// "side01". Side materials cull back faces; the single material culls front faces.
SkyBox::SkyBox(char const* const modelPath, char const* const texturePath,
               char const* const materialName, bool, bool const sixSided, bool const blend,
               gfx::State::eTexWrapMode const wrap)
    : m_pModel(nullptr), m_bOwnCamera(false) {
    if (sixSided) {
        m_pModel = new gfx::Model(modelPath, Wug::sptr<gfx::Material>(), nullptr, true);
        for (int side = 0; side < 6; ++side) {
            char name[gfx::Material::kNameSize];
            str::print(name, sizeof(name), "__grelm_skybox%d", side);
            Wug::sptr<gfx::Material> const material = gfx::MaterialManager::GetMaterial(name);
            material->m_eFilterMode = gfx::State::kFilterTrilinear;
            material->m_bDepthTest = false;
            material->m_bDepthWrite = false;
            material->m_bLighting = false;
            material->m_bBlend = blend;
            material->m_eWrapMode = wrap;
            material->m_eCullMode = gfx::State::kCullBack;
            material->m_eShadingModel = gfx::State::kShadingFlat;
            char texture[1024];
            str::print(texture, sizeof(texture), "%s0%d.png",
                       texturePath != nullptr ? texturePath : "", side + 1);
            material->AddTexture(texture, true, false);
            char podMaterial[16];
            str::print(podMaterial, sizeof(podMaterial), "side0%d", side + 1);
            m_pModel->OverrideMaterial(podMaterial, material);
        }
    } else {
        // The material is set up and given its texture before the model is built, so the model is
        // created with it.
        m_pMaterial = gfx::MaterialManager::GetMaterial(materialName != nullptr ? materialName
                                                                                : "__grelm_skybox");
        m_pMaterial->m_bDepthTest = false;
        m_pMaterial->m_bDepthWrite = false;
        m_pMaterial->m_bLighting = false;
        m_pMaterial->m_eCullMode = gfx::State::kCullFront;
        m_pMaterial->m_eShadingModel = gfx::State::kShadingFlat;
        m_pMaterial->m_eFilterMode = gfx::State::kFilterTrilinear;
        m_pMaterial->m_eWrapMode = gfx::State::kWrapClamp;
        m_pMaterial->AddTexture(texturePath, true, false);
        m_pModel = new gfx::Model(modelPath, m_pMaterial, nullptr, true);
    }
}

// Only the model is owned; materials are held through shared pointers.
SkyBox::~SkyBox() {
    delete m_pModel;
}

// The model-view matrix is pushed and popped around the draw, so the caller's matrix is restored
// afterwards; the offset is applied as a translation in both cases.
void SkyBox::Render(math::Matrix4 const* const view) {
    gfx::State::PushMdlView();
    math::Matrix4 matrix;
    if (view != nullptr) {
        matrix = *view;
        matrix.Translate(m_vOffset);
    } else {
        matrix = m_mCamera * math::Matrix4::TranslationMatrix(m_vOffset);
    }
    gfx::State::SetMdlView(matrix);
    gfx::State::LoadMdlView();
    m_pModel->Render(gfx::Material::kBlendOrderDefault);
    gfx::State::PopMdlView(true);
}

}  // namespace scene
