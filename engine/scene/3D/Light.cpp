// Scene lights on the GL light pool.
#include "scene/3D/Light.h"

#include "base/Debug.h"

namespace scene {

// A new light starts off, with no pool light and generation 0. It is white in all three colours,
// directional, pointing along -y, with constant attenuation 1.
Light::Light()
    : m_bOn(false),
      m_pLight(nullptr),
      m_uiPoolGeneration(0),
      m_ambient{1, 1, 1, 1},
      m_diffuse{1, 1, 1, 1},
      m_specular{1, 1, 1, 1},
      m_vDirection(0, -1, 0),
      m_vPosition(0, 0, 0),
      m_iKind(kDirectional),
      m_fSpotExponent(0),
      m_fSpotCutoff(180),
      m_fConstantAttenuation(1),
      m_fLinearAttenuation(0),
      m_fQuadraticAttenuation(0) {}

Light::~Light() {
    TurnOff();
}

void Light::TurnOn() {
    // Calling it again while on does nothing.
    if (m_bOn) {
        return;
    }
    m_pLight = gfx::LightManager::GetLight();
    if (m_pLight == nullptr) {
        // On failure m_bOn stays false, so a later TurnOn tries the pool again.
        DebugPrintf("scene::Light: no GL light left for \"%s\"; it stays off\n",
                    m_sName != nullptr ? m_sName : "");
        return;
    }
    // The pool's generation is recorded so that HoldsPoolLight can later tell whether this light
    // still belongs to a live pool.
    m_uiPoolGeneration = gfx::LightManager::m_uiGeneration;
    m_pLight->Enable();
    m_bOn = true;
}

void Light::TurnOff() {
    if (!m_bOn) {
        return;
    }
    if (HoldsPoolLight()) {
        gfx::LightManager::ReturnLight(m_pLight);
        m_pLight->Disable();
    }
    // Both fields are cleared on every path, so the destructor's call and any later TurnOn start
    // fresh.
    m_bOn = false;
    m_pLight = nullptr;
}

bool Light::HoldsPoolLight() const {
    return m_pLight != nullptr && m_uiPoolGeneration == gfx::LightManager::m_uiGeneration;
}

void Light::Render() {
    if (!HoldsPoolLight()) {
        return;
    }
    m_pLight->SetAmbient(m_ambient);
    m_pLight->SetSpecular(m_specular);
    m_pLight->SetDiffuse(m_diffuse);
    // m_iKind picks the calls. A point light sends its position; a spot sends its spot parameters,
    // position and direction; any other value sends a direction.
    if (m_iKind == kPoint) {
        m_pLight->SetPosition(m_vPosition);
    } else if (m_iKind == kSpot) {
        m_pLight->SetSpotlight(m_fSpotExponent, m_fSpotCutoff, m_fConstantAttenuation,
                               m_fLinearAttenuation, m_fQuadraticAttenuation);
        m_pLight->SetPosition(m_vPosition);
        m_pLight->SetSpotDirection(m_vDirection);
    } else {
        m_pLight->SetDirection(m_vDirection);
    }
}

// The values are only stored. They reach GL on the next Render, and only while m_iKind is kSpot.
void Light::SetSpotlight(math::Fixed const exponent, math::Fixed const cutoff,
                         math::Fixed const constant, math::Fixed const linear,
                         math::Fixed const quadratic) {
    m_fSpotExponent = exponent;
    m_fSpotCutoff = cutoff;
    m_fConstantAttenuation = constant;
    m_fLinearAttenuation = linear;
    m_fQuadraticAttenuation = quadratic;
}

}  // namespace scene
