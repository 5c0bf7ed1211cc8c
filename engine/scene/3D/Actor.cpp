// Actors (models from the cache placed in the scene) and cameras.
#include "scene/3D/Entity.h"

#include "base/Debug.h"
#include "gfx/3D/Model.h"
#include "gfx/3D/ModelManager.h"
#include "gfx/State.h"
#include "platform/Platform.h"

#include <cstdint>

namespace scene {

namespace {

// Reports through WugReleaseAssert when no model manager instance exists, before the instance is
// dereferenced.
gfx::ModelManager& Manager() {
    if (gfx::ModelManager::m_pInstance == nullptr) {
        WugReleaseAssert("\"No model manager for an actor\"", "Actor.cpp", __LINE__,
                         "gfx::ModelManager::m_pInstance");
    }
    return *gfx::ModelManager::m_pInstance;
}

}  // namespace

// The model comes from the manager, with the cache flag passed on. Its bounds are then copied into
// the actor.
Actor::Actor(char const* const path, bool const cache)
    : m_pModel(Manager().Load(path, cache)),
      m_lSecond(nullptr),
      m_lRenderCallbacks(nullptr),
      m_bVisible(true) {
    TakeModelBounds();
}

// The last argument is not used, and the manager's fourth argument is always null here.
Actor::Actor(io::File* const file, char const* const key, bool const cache, char const*)
    : m_pModel(Manager().Load(file, key, cache, nullptr)),
      m_lSecond(nullptr),
      m_lRenderCallbacks(nullptr),
      m_bVisible(true) {
    TakeModelBounds();
}

Actor::~Actor() {
    // The model is unloaded only while a manager still exists. Each render callback record was
    // allocated by RegisterRenderCallback and is deleted here.
    if (gfx::ModelManager::m_pInstance != nullptr) {
        gfx::ModelManager::m_pInstance->Unload(m_pModel);
    }
    for (Wug::ListIterator it = m_lRenderCallbacks.First(); !it.IsEnd(); ++it) {
        delete static_cast<tRenderCallback*>(*it);
    }
}

// These are copies taken at construction. Later changes to the model's bounds reach the actor only
// if this runs again.
void Actor::TakeModelBounds() {
    m_vBoxMin = m_pModel->m_vBoxMin;
    m_vBoxMax = m_pModel->m_vBoxMax;
    m_vCentre = m_pModel->m_vCentre;
    m_fRadius = m_pModel->m_fRadius;
}

void Actor::Process(math::Fixed const seconds) {
    // A hidden actor neither advances its model nor processes its children.
    if (!m_bVisible) {
        return;
    }
    m_pModel->Process(seconds);
    for (Wug::ListIterator it = m_lChildren.First(); !it.IsEnd(); ++it) {
        static_cast<Entity*>(*it)->Process(seconds);
    }
}

void Actor::CallRenderCallbacks(eActorRenderCallbackType const kind) {
    Wug::ListIterator it = m_lRenderCallbacks.First();
    while (!it.IsEnd()) {
        // The record is copied and the iterator advanced before the call, so a callback may
        // unregister its own record during the call.
        tRenderCallback const record = *static_cast<tRenderCallback*>(*it);
        ++it;
        if (record.m_eKind == kind) {
            record.m_pFunction(this, record.m_pUserData, kind);
        }
    }
}

void Actor::Render(gfx::Material::BlendOrder const order) {
    if (!m_bVisible) {
        return;
    }
    // The before-callbacks run outside the actor's transform. The model, the after-callbacks and
    // the children all run inside the pushed model-view, so children inherit the actor's
    // transform.
    CallRenderCallbacks(kBeforeRender);
    gfx::State::PushMdlView();
    gfx::State::SetMdlView(gfx::State::m_mMdlView * m_mTransform);
    m_pModel->Render(order);
    CallRenderCallbacks(kAfterRender);
    for (Wug::ListIterator it = m_lChildren.First(); !it.IsEnd(); ++it) {
        static_cast<Entity*>(*it)->Render();
    }
    gfx::State::PopMdlView(false);
}

void Actor::AddBoneModifier(char const* const bone, gfx::BoneModifier* const modifier) {
    m_pModel->AddBoneModifier(bone, modifier);
}
void Actor::RemoveBoneModifier(char const* const bone) {
    m_pModel->RemoveBoneModifier(bone);
}
void Actor::RemoveAnim(char const* const name) {
    m_pModel->RemoveAnim(name);
}
void Actor::SetContinuousBlendAnim(char const* const first, char const* const second) {
    m_pModel->SetContinuousBlendAnim(first, second);
}
void Actor::SetContinuousBlendFactor(math::Fixed const a, math::Fixed const b,
                                     math::Fixed const c) {
    m_pModel->SetContinuousBlendFactor(a, b, c);
}
void Actor::AddAnimCallback(char const* const name, void* const userData,
                            gfx::AnimCallback const function, gfx::eAnimState const kind,
                            unsigned const frame) {
    m_pModel->AddAnimCallback(name, userData, function, kind, frame);
}
void Actor::RemoveAnimCallback(char const* const name, gfx::AnimCallback const function) {
    m_pModel->RemoveAnimCallback(name, function);
}
void Actor::SetAnim(char const* const name, math::Fixed const blendStep) {
    m_pModel->SetAnim(name, blendStep);
}
void Actor::SetAnim(gfx::Animation* const animation, math::Fixed const blendStep) {
    m_pModel->SetAnim(animation, blendStep);
}
void Actor::ResetAnim(char const* const name) {
    m_pModel->ResetAnim(name);
}
void Actor::AddAnim(gfx::Animation* const animation) {
    m_pModel->AddAnim(animation);
}
void Actor::SetAnimBlend(math::Fixed const weight) {
    m_pModel->SetAnimBlend(weight);
}
void Actor::SetAnimSpeed(math::Fixed const speed) {
    m_pModel->SetAnimSpeed(speed);
}
bool Actor::AnimationFinished() {
    return m_pModel->AnimationFinished();
}
gfx::Animation* Actor::GetCurrentAnimation() {
    return m_pModel->GetCurrentAnimation();
}
bool Actor::HasAlpha() const {
    return m_pModel->HasAlpha();
}
void Actor::SetFrame(math::Fixed const frame) {
    m_pModel->SetFrame(frame);
}

void Actor::RegisterRenderCallback(eActorRenderCallbackType const kind,
                                   RenderCallback const function, void* const userData) {
    // The list owns the new record. Registering the same triple twice keeps both records, and both
    // are called.
    m_lRenderCallbacks.PushBack(new tRenderCallback{kind, function, userData});
}

void Actor::UnregisterRenderCallback(eActorRenderCallbackType const kind,
                                     RenderCallback const function, void* const userData) {
    // Every record that matches on all three fields is removed and deleted. The iterator moves on
    // before Remove, so removal does not cut the walk short.
    Wug::ListIterator it = m_lRenderCallbacks.First();
    while (!it.IsEnd()) {
        Wug::ListIterator const here = it;
        ++it;
        tRenderCallback* const record = static_cast<tRenderCallback*>(*here);
        if (record->m_eKind == kind && record->m_pFunction == function &&
            record->m_pUserData == userData) {
            m_lRenderCallbacks.Remove(here);
            delete record;
        }
    }
}

// The view starts invalid, so the first Render builds the view matrix.
Camera::Camera()
    : m_fFov(math::Fixed::FromRaw(51471)),
      m_fNear(math::Fixed::FromRaw(6554)),
      m_fFar(1000),
      m_vViewDirection(0, 0, 1),
      m_vUp(0, 1, 0),
      m_vTarget(0, 0, 0),
      m_bViewValid(false) {}

void Camera::Render() {
    grelm::Platform* const platform = grelm::Platform::m_pPlatform;
    // Without a platform the size falls back to 320 by 240, the device's screen size.
    int const width = platform != nullptr ? platform->GetScreenWidth(0) : 320;
    int const height = platform != nullptr ? platform->GetScreenHeight(0) : 240;
    // The view matrix is built only once while m_bViewValid stays true; position, target or up
    // changes show only after the flag is cleared.
    if (!m_bViewValid) {
        m_mView = math::Matrix4::LookAtMatrixRHS(GetPos(), m_vTarget, m_vUp);
        m_bViewValid = true;
    }
    // w / h in 16.16, truncated: 320 by 240 gives 87381.
    math::Fixed const aspect = math::Fixed::FromRaw(
        math::DivideRaw(static_cast<std::int64_t>(width) << 32, math::ShiftLeft(height, 16)));
    // Portrait orientation makes the projection rotated.
    bool const rotated =
        platform != nullptr && platform->GetOrientation() == grelm::kScreenPortrait;
    m_mProjection = math::Matrix4::PerspectiveMatrixRHS(m_fFov, aspect, m_fNear, m_fFar, rotated);
    // Both matrices are stored in gfx::State first, then the projection and the model-view are
    // loaded in that order.
    gfx::State::SetMdlView(m_mView);
    gfx::State::m_mProjection = m_mProjection;
    gfx::State::LoadProjection();
    gfx::State::LoadMdlView();
}

}  // namespace scene
