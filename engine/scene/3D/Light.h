// A light of the 3D scene: its colours, kind, position, direction and spot parameters, sent
// through a GL light borrowed from gfx::LightManager's pool while it is switched on.
#pragma once

#include "gfx/3D/Light.h"
#include "scene/3D/Entity.h"

namespace scene {

class Light : public Entity {
public:
    enum eKind {
        kDirectional = 0,
        kPoint = 1,
        kSpot = 2,
    };

    Light();
    // Gives back a light it still holds, so that deleted lights never keep pool entries.
    ~Light() override;

    // Borrows a pool light and enables it; with every light lent out it stays off (a debug line).
    void TurnOn();
    // Returns and disables the pool light while the pool that lent it lives; a light whose pool
    // was freed since only forgets it.
    void TurnOff();
    // Sends the colours and the position or direction while a pool light is held.
    void Render() override;
    void SetSpotlight(math::Fixed exponent, math::Fixed cutoff, math::Fixed constant,
                      math::Fixed linear, math::Fixed quadratic);
    // A pool light is held and its pool has not been freed since it was borrowed.
    bool HoldsPoolLight() const;

    bool m_bOn;
    gfx::Light* m_pLight;
    unsigned m_uiPoolGeneration;  // gfx::LightManager's generation when m_pLight was borrowed
    gfx::Color4 m_ambient;
    gfx::Color4 m_diffuse;
    gfx::Color4 m_specular;
    math::Vec3D m_vDirection;
    math::Vec3D m_vPosition;
    int m_iKind;  // eKind; other values act as directional
    math::Fixed m_fSpotExponent;
    math::Fixed m_fSpotCutoff;
    math::Fixed m_fConstantAttenuation;
    math::Fixed m_fLinearAttenuation;
    math::Fixed m_fQuadraticAttenuation;
};

}  // namespace scene
