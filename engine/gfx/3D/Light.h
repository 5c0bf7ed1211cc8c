// The eight fixed-function GL lights: gfx::Light sends one light's parameters, and
// gfx::LightManager lends them out from a pool and sets the global ambient colour.
#pragma once

#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Vec3D.h"

namespace gfx {

class Light {
public:
    // GL_LIGHT0 + m_iIndex. Each setter stores what it is given and sends it at once.
    void SetAmbient(Color4 const& color);
    void SetDiffuse(Color4 const& color);
    void SetSpecular(Color4 const& color);
    // A positional light at the point (w = 1).
    void SetPosition(math::Vec3D const& position);
    // A directional light shining along the direction (sent as its negation with w = 0).
    void SetDirection(math::Vec3D const& direction);
    void SetSpotDirection(math::Vec3D const& direction);
    // Exponent, cut-off angle in degrees, constant, linear and quadratic attenuation.
    void SetSpotlight(math::Fixed exponent, math::Fixed cutoff, math::Fixed constant,
                      math::Fixed linear, math::Fixed quadratic);
    void Enable();
    void Disable();

    int m_iIndex;
    Color4 m_ambient;
    Color4 m_diffuse;
    Color4 m_specular;
};

// Static members only; the pool is used on the rendering thread.
class LightManager {
public:
    static constexpr int kPoolSize = 8;

    LightManager() = delete;

    static void Init();
    // The first free light, now lent out; null before Init and when all eight are out.
    static Light* GetLight();
    // Frees the pool entry at that address; a light that is not lent out, or not in the pool,
    // changes nothing and gets a debug line.
    static void ReturnLight(Light* light);
    static void SetGlobalAmbient(Color4 const& color);
    // Frees the pool; GetLight gives null until the next Init.
    static void Cleanup();

    // Changes whenever a pool is freed, so that a borrower that kept the value from its GetLight
    // can tell whether its light is still the pool's (a new pool may sit at the old address).
    static unsigned m_uiGeneration;
    static int m_iNumLights;
    static Light* m_aLights;
    static bool* m_aUsed;
    static Color4 m_globalAmbient;
};

}  // namespace gfx
