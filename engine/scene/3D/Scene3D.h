// The 3D scene: owns its lights, cameras, actors and sky boxes, names and finds them, advances
// them each update and draws them in blend-order passes; and reads scene files.
#pragma once

#include "core/LinkedList.h"
#include "gfx/Material.h"
#include "gfx/State.h"
#include "math/Color.h"
#include "math/Matrix4.h"
#include "math/Vec3D.h"

namespace io {
class File;
}

namespace scene {

class Actor;
class Camera;
class Light;
class SkyBox;

class Scene3D {
public:
    enum eSceneRenderCallbackType {
        kBeforeRender = 0,
        kAfterRender = 1,
    };
    typedef void (*RenderCallback)(void* owner, eSceneRenderCallbackType kind);
    struct tRenderCallback {
        void* m_pOwner;
        RenderCallback m_pFunction;
        eSceneRenderCallbackType m_eKind;
    };

    Scene3D();
    // Deletes the actors, lights, cameras and sky boxes.
    virtual ~Scene3D();
    Scene3D(Scene3D const&) = delete;
    Scene3D& operator=(Scene3D const&) = delete;

    // Sky boxes, actors, then cameras.
    virtual void Process(math::Fixed seconds);
    // The pre-render step unless it ran already, the opaque actors, then the three alpha passes.
    virtual void Render();
    virtual void RenderOpaque();
    virtual void RenderAlpha(gfx::Material::BlendOrder order);
    virtual void ResetAnimations() {}
    virtual math::Fixed GetCurrentFrame() { return 0; }
    virtual void SetCurrentFrame(math::Fixed) {}
    virtual void SetBeginFrame(math::Fixed) {}
    virtual void SetEndFrame(math::Fixed) {}
    virtual void SetLoop(bool) {}
    virtual math::Vec3D GetNodePosition(char const*) { return math::Vec3D::ZERO; }
    virtual void AddSceneContents(char const*, bool) {}
    virtual math::Matrix4 GetNodeTransform(char const*) { return math::Matrix4::IDENTITY; }
    virtual math::Matrix4 GetLastNodeTransform(char const*) { return math::Matrix4::IDENTITY; }

    // The active camera's view and projection, the sky boxes, then the lights' parameters.
    void PreRender();

    Camera* AddCamera(char const* name);
    Camera* AddCamera(Camera* camera);
    // Null, or a name no camera has, leaves the scene without an active camera.
    void SetActiveCamera(char const* name);
    Camera* GetActiveCamera() const { return m_pActiveCamera; }
    Camera* GetCamera(char const* name) const;
    Actor* GetActor(char const* name) const;
    Light* GetLight(char const* name) const;
    Actor* AddActor(char const* name, char const* path, bool cache);
    Actor* AddActor(char const* name, io::File* file, char const* key, bool cache,
                    char const* extra);
    // Unlinks and deletes it.
    void RemoveActor(Actor* actor);
    Light* AddLight(char const* name);
    void TurnOnAllLights();
    void TurnOffAllLights();
    SkyBox* AddSkybox(char const* modelPath, char const* texturePath, char const* material,
                      bool flag);
    SkyBox* AddSkybox6(char const* modelPath, char const* texturePath, char const* material,
                       bool flag, bool blend, gfx::State::eTexWrapMode wrap);
    SkyBox* AddSkybox(SkyBox* skybox);
    // Deletes every sky box.
    void RemoveSkybox();
    // Unlinks every entry holding it, without deleting it.
    void RemoveSkybox(SkyBox* skybox);
    // Index -1: every sky box; otherwise the one at that position (none when out of range).
    void SetSkyboxCameraMatrix(math::Matrix4 const& matrix, int index);
    void AddRenderCallback(void* owner, RenderCallback function, eSceneRenderCallbackType kind);
    void RemoveRenderCallback(void* owner, eSceneRenderCallbackType kind);

    // Adds what the scene file at path describes (see Scene3D.cpp). A missing file, or one
    // whose top element is not "scene3d", adds nothing (a debug line).
    void Initialize(char const* path);
    // "x,y,z" with missing numbers 0, each rounded to nearest.
    static math::Vec3D ParseVec3D(char const* text);
    // "r,g,b,a" of 0 to 255 with missing numbers 1.0.
    static gfx::Color4 ParseColor(char const* text);

    Wug::LinkedList m_lLights;    // of owned Light*
    Wug::LinkedList m_lCameras;   // of owned Camera*
    Wug::LinkedList m_lActors;    // of owned Actor*
    Wug::LinkedList m_lSkyboxes;  // of owned SkyBox*
    Camera* m_pActiveCamera;
    bool m_bPreRendered;
    math::Matrix4 m_mSkyboxMatrix;
    Wug::LinkedList m_lRenderCallbacks;  // of owned tRenderCallback*

    static Scene3D* m_pActiveScene;
};

}  // namespace scene
