// The objects of a 3D scene: scene::Entity (a named transform with bounds for picking and a
// store of named values), scene::Actor (an entity that shows a model from the model cache) and
// scene::Camera (an entity whose position, target and up give the view and projection).
#pragma once

#include "core/LinkedList.h"
#include "gfx/3D/Animation.h"
#include "gfx/Material.h"
#include "math/Fixed.h"
#include "math/Matrix4.h"
#include "math/Vec3D.h"

namespace io {
class File;
}
namespace gfx {
class Model;
}

namespace scene {

class Entity {
public:
    static constexpr unsigned kUserDataNameSize = 32;

    struct tUserData {
        char m_sName[kUserDataNameSize];  // at most 31 characters kept
        char* m_sText;                    // owned copy, or null
        unsigned m_uiTextSize;            // bytes of m_sText's buffer
        math::Fixed m_fNumber;
        int m_iInteger;
        void* m_pPointer;
    };

    Entity();
    // Frees the user data and the name; children are not deleted.
    virtual ~Entity();
    Entity(Entity const&) = delete;
    Entity& operator=(Entity const&) = delete;

    virtual void Process(math::Fixed) {}
    virtual void Render() {}
    virtual void TransformChanged() {}

    // The translation, the centre and the box move to p; the box keeps its size.
    void SetPos(math::Vec3D const& p);
    void SetPos(math::Fixed x, math::Fixed y, math::Fixed z) { SetPos(math::Vec3D(x, y, z)); }
    // Multiplies the transform by a scale and scales the bounds.
    void Scale(math::Fixed x, math::Fixed y, math::Fixed z);
    void Scale(math::Vec3D const& s) { Scale(s.x, s.y, s.z); }
    void Scale(math::Fixed s) { Scale(s, s, s); }
    // Replaces the current scale; the old one is divided out only when all its factors are
    // above 0.
    void SetScale(math::Fixed s);
    void SetScale(math::Fixed x, math::Fixed y, math::Fixed z);
    void RotateX(math::Fixed angle);
    void RotateY(math::Fixed angle);
    void RotateZ(math::Fixed angle);
    void RotateAxis(math::Vec3D const& axis, math::Fixed angle);
    void SetOrientation(math::Vec3D const& zAxis, math::Vec3D const& xAxis,
                        math::Vec3D const& yAxis);
    void RemoveChild(Entity* child);
    void AddChild(Entity* child);

    void SetUserData(char const* name, math::Fixed value);
    void SetUserData(char const* name, int value);
    void SetUserData(char const* name, void* value);
    void SetUserData(char const* name, char const* text);
    tUserData* GetUserData(char const* name) const;
    void RemoveUserData(char const* name);

    char const* GetName() const { return m_sName; }
    // A copy of the name (the scene names what it adds).
    void SetName(char const* name);
    math::Vec3D GetPos() const { return {m_mTransform[12], m_mTransform[13], m_mTransform[14]}; }

    math::Matrix4 m_mTransform;
    math::Vec3D m_vScale;
    char* m_sName;
    Wug::LinkedList m_lChildren;  // of Entity*, not owned
    math::Vec3D m_vBoxMin;
    math::Vec3D m_vBoxMax;
    math::Vec3D m_vCentre;
    math::Fixed m_fRadius;
    math::Vec3D m_vAppliedScale;
    math::Vec3D m_vCentreOffset;
    math::Vec3D m_vBoxMinOffset;
    math::Vec3D m_vBoxMaxOffset;
    Wug::LinkedList m_lUserData;  // of owned tUserData*

private:
    tUserData* UserData(char const* name);
};

class Actor : public Entity {
public:
    enum eActorRenderCallbackType {
        kBeforeRender = 0,
        kAfterRender = 1,
    };
    typedef void (*RenderCallback)(Actor* actor, void* userData, eActorRenderCallbackType kind);
    struct tRenderCallback {
        eActorRenderCallbackType m_eKind;
        RenderCallback m_pFunction;
        void* m_pUserData;
    };

    // The model from the model cache (gfx::ModelManager::m_pInstance, which must exist).
    Actor(char const* path, bool cache);
    Actor(io::File* file, char const* key, bool cache, char const* extra);
    // Gives the model back to the cache.
    ~Actor() override;

    // When visible: the model's animation, then the children's Process.
    void Process(math::Fixed seconds) override;
    // When visible: the callbacks around the model's pass at the cached model-view x transform,
    // then the children.
    virtual void Render(gfx::Material::BlendOrder order);
    using Entity::Render;

    virtual void AddBoneModifier(char const* bone, gfx::BoneModifier* modifier);
    virtual void RemoveBoneModifier(char const* bone);
    virtual void RemoveAnim(char const* name);
    virtual void SetContinuousBlendAnim(char const* first, char const* second);
    virtual void SetContinuousBlendFactor(math::Fixed a, math::Fixed b, math::Fixed c);
    virtual void AddAnimCallback(char const* name, void* userData, gfx::AnimCallback function,
                                 gfx::eAnimState kind, unsigned frame);
    virtual void RemoveAnimCallback(char const* name, gfx::AnimCallback function);
    virtual void SetAnim(char const* name, math::Fixed blendStep);
    virtual void SetAnim(gfx::Animation* animation, math::Fixed blendStep);
    virtual void ResetAnim(char const* name);
    virtual void AddAnim(gfx::Animation* animation);
    virtual void SetAnimBlend(math::Fixed weight);
    virtual void SetAnimSpeed(math::Fixed speed);
    virtual bool AnimationFinished();
    virtual gfx::Animation* GetCurrentAnimation();

    bool HasAlpha() const;
    void RegisterRenderCallback(eActorRenderCallbackType kind, RenderCallback function,
                                void* userData);
    // Removes every record equal in all three.
    void UnregisterRenderCallback(eActorRenderCallbackType kind, RenderCallback function,
                                  void* userData);
    void SetFrame(math::Fixed frame);
    gfx::Model* GetModel() const { return m_pModel; }

    gfx::Model* m_pModel;
    Wug::LinkedList m_lSecond;           // nothing fills it
    Wug::LinkedList m_lRenderCallbacks;  // of owned tRenderCallback*
    bool m_bVisible;

private:
    void TakeModelBounds();
    void CallRenderCallbacks(eActorRenderCallbackType kind);
};

class Camera : public Entity {
public:
    Camera();

    // Loads the view (from the position, target and up) and the perspective into the renderer
    // and GL.
    void Render() override;
    void TransformChanged() override { m_bViewValid = false; }

    math::Fixed m_fFov;  // vertical, radians
    math::Fixed m_fNear;
    math::Fixed m_fFar;
    math::Vec3D m_vViewDirection;  // not used for drawing
    math::Vec3D m_vUp;
    math::Vec3D m_vTarget;
    math::Matrix4 m_mView;
    math::Matrix4 m_mProjection;
    bool m_bViewValid;
};

}  // namespace scene
