// The GL lights and their pool.
#include "gfx/3D/Light.h"

#include "base/Debug.h"

#include <GLES/gl.h>

namespace gfx {

namespace {

// GL numbers its lights consecutively from GL_LIGHT0, so pool slot i maps to GL_LIGHTi; slot 3,
// for example, gives GL_LIGHT3.
GLenum Number(int const index) {
    return static_cast<GLenum>(GL_LIGHT0 + index);
}

void Send(int const index, GLenum const parameter, math::Fixed const a, math::Fixed const b,
          math::Fixed const c, math::Fixed const d) {
    // GLfixed uses the same 16.16 layout as Fixed, so the raw bits go to glLightxv unchanged and
    // need no conversion.
    GLfixed const values[4] = {a.Raw(), b.Raw(), c.Raw(), d.Raw()};
    glLightxv(Number(index), parameter, values);
}

void SendColor(int const index, GLenum const parameter, Color4 const& color) {
    Send(index, parameter, color.r, color.g, color.b, color.a);
}

}  // namespace

unsigned LightManager::m_uiGeneration = 0;
int LightManager::m_iNumLights = 0;
Light* LightManager::m_aLights = nullptr;
bool* LightManager::m_aUsed = nullptr;
Color4 LightManager::m_globalAmbient = {0, 0, 0, 0};

void Light::SetAmbient(Color4 const& color) {
    m_ambient = color;
    SendColor(m_iIndex, GL_AMBIENT, color);
}

void Light::SetDiffuse(Color4 const& color) {
    m_diffuse = color;
    SendColor(m_iIndex, GL_DIFFUSE, color);
}

void Light::SetSpecular(Color4 const& color) {
    m_specular = color;
    SendColor(m_iIndex, GL_SPECULAR, color);
}

void Light::SetPosition(math::Vec3D const& position) {
    // With w = 1, GL treats the first three values as a point in eye space.
    Send(m_iIndex, GL_POSITION, position.x, position.y, position.z, 1);
}

void Light::SetDirection(math::Vec3D const& direction) {
    // GL reads a w = 0 position as the direction toward the light. A light shining down along
    // (0,-1,0) is therefore sent as (0,1,0,0).
    Send(m_iIndex, GL_POSITION, -direction.x, -direction.y, -direction.z, 0);
}

void Light::SetSpotDirection(math::Vec3D const& direction) {
    GLfixed const values[3] = {direction.x.Raw(), direction.y.Raw(), direction.z.Raw()};
    glLightxv(Number(m_iIndex), GL_SPOT_DIRECTION, values);
}

void Light::SetSpotlight(math::Fixed const exponent, math::Fixed const cutoff,
                         math::Fixed const constant, math::Fixed const linear,
                         math::Fixed const quadratic) {
    GLenum const parameters[5] = {GL_SPOT_EXPONENT, GL_SPOT_CUTOFF, GL_CONSTANT_ATTENUATION,
                                  GL_LINEAR_ATTENUATION, GL_QUADRATIC_ATTENUATION};
    math::Fixed const values[5] = {exponent, cutoff, constant, linear, quadratic};
    for (int i = 0; i < 5; ++i) {
        // glLightf takes floats, so each raw 16.16 value is divided by 65536. A cutoff with raw
        // value 0x2D0000 becomes 45.0f.
        glLightf(Number(m_iIndex), parameters[i], values[i].Raw() / 65536.0f);
    }
}

void Light::Enable() {
    glEnable(Number(m_iIndex));
}

void Light::Disable() {
    glDisable(Number(m_iIndex));
}

void LightManager::Init() {
    // Init runs Cleanup first, so a second Init frees the old arrays and bumps the generation.
    Cleanup();
    m_iNumLights = kPoolSize;
    m_aLights = new Light[kPoolSize];
    m_aUsed = new bool[kPoolSize];
    for (int i = 0; i < kPoolSize; ++i) {
        // Each light's index is set to its own slot, which keeps Number mapping slot i to
        // GL_LIGHTi.
        m_aLights[i] = Light{i, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
        m_aUsed[i] = false;
    }
}

Light* LightManager::GetLight() {
    // The array is never reallocated between Init and Cleanup, so a returned pointer stays valid
    // until then.
    for (int i = 0; i < m_iNumLights; ++i) {
        if (!m_aUsed[i]) {
            m_aUsed[i] = true;
            return &m_aLights[i];
        }
    }
    return nullptr;
}

void LightManager::ReturnLight(Light* const light) {
    for (int i = 0; i < m_iNumLights; ++i) {
        if (light == &m_aLights[i]) {
            if (!m_aUsed[i]) {
                DebugPrintf("gfx::LightManager: light %d returned twice\n", i);
            }
            // The slot is cleared even on a double return, so it simply stays free.
            m_aUsed[i] = false;
            return;
        }
    }
    DebugPrintf("gfx::LightManager: a light that is not from the pool was returned\n");
}

void LightManager::SetGlobalAmbient(Color4 const& color) {
    m_globalAmbient = color;
    GLfixed const values[4] = {color.r.Raw(), color.g.Raw(), color.b.Raw(), color.a.Raw()};
    glLightModelxv(GL_LIGHT_MODEL_AMBIENT, values);
}

void LightManager::Cleanup() {
    if (m_aLights != nullptr) {
        // The generation only moves when a pool existed. Cleanup with no pool, as in the first
        // Init, leaves it unchanged.
        ++m_uiGeneration;
    }
    delete[] m_aLights;
    delete[] m_aUsed;
    m_aLights = nullptr;
    m_aUsed = nullptr;
    m_iNumLights = 0;
}

}  // namespace gfx
