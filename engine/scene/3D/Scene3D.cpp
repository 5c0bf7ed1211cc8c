// The 3D scene and its file.
//
// Scene file: top element "scene3d" (exact). Children in file order, names ignoring case:
//   camera  name (required); pos, target, fov (radians), near_plane, far_plane, default
//   skybox  model_path, texture_path (both required)
//   actor   name, path (both required; a model description file); pos, scale, anim
//   light   name (required); ambient, diffuse, specular (0 to 255 each), pos, dir
// Vectors are "x,y,z", colours "r,g,b,a". Elements without their required attributes are
// skipped, other elements ignored.
#include "scene/3D/Scene3D.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/3D/Model.h"
#include "scene/3D/Entity.h"
#include "scene/3D/Light.h"
#include "scene/3D/SkyBox.h"
#include "xml/Document.h"

#include <cstdio>

namespace scene {

// The destructor clears this when it points at the scene being destroyed.
Scene3D* Scene3D::m_pActiveScene = nullptr;

namespace {

// Deletes each entry as a T, then empties the list so no freed pointer stays linked; T must be the
// type the list was filled with, as entries are stored untyped.
template <typename T>
void DeleteAll(Wug::LinkedList& list) {
    for (Wug::ListIterator it = list.First(); !it.IsEnd(); ++it) {
        delete static_cast<T*>(*it);
    }
    list.Clear();
}

// Linear search in insertion order, with names compared without regard to case; with duplicate
// names the earliest entry wins, and no match gives null.
template <typename T>
T* FindNamed(Wug::LinkedList const& list, char const* const name) {
    for (Wug::ListIterator it = list.First(); !it.IsEnd(); ++it) {
        T* const entity = static_cast<T*>(*it);
        if (str::icmp(entity->GetName(), name) == 0) {
            return entity;
        }
    }
    return nullptr;
}

}  // namespace

Scene3D::Scene3D()
    : m_lLights(nullptr),
      m_lCameras(nullptr),
      m_lActors(nullptr),
      m_lSkyboxes(nullptr),
      m_pActiveCamera(nullptr),
      m_bPreRendered(false),
      m_lRenderCallbacks(nullptr) {}

Scene3D::~Scene3D() {
    DeleteAll<Actor>(m_lActors);
    DeleteAll<Light>(m_lLights);
    DeleteAll<Camera>(m_lCameras);
    DeleteAll<SkyBox>(m_lSkyboxes);
    DeleteAll<tRenderCallback>(m_lRenderCallbacks);
    if (m_pActiveScene == this) {
        m_pActiveScene = nullptr;
    }
}

// Cameras are advanced last, after every sky box and actor.
void Scene3D::Process(math::Fixed const seconds) {
    for (Wug::ListIterator it = m_lSkyboxes.First(); !it.IsEnd(); ++it) {
        static_cast<SkyBox*>(*it)->Process(seconds);
    }
    for (Wug::ListIterator it = m_lActors.First(); !it.IsEnd(); ++it) {
        static_cast<Actor*>(*it)->Process(seconds);
    }
    for (Wug::ListIterator it = m_lCameras.First(); !it.IsEnd(); ++it) {
        static_cast<Camera*>(*it)->Process(seconds);
    }
}

// The camera renders first because a sky box without its own camera copies gfx::State::m_mMdlView
// as its view. The copy is taken afresh for each sky box, after the previous one has pushed and
// popped the model-view matrix. Setting m_bPreRendered lets a caller run this early and have
// Render skip it for that frame.
void Scene3D::PreRender() {
    if (m_pActiveCamera != nullptr) {
        m_pActiveCamera->Render();
    }
    for (Wug::ListIterator it = m_lSkyboxes.First(); !it.IsEnd(); ++it) {
        SkyBox* const skybox = static_cast<SkyBox*>(*it);
        math::Matrix4 const view = gfx::State::m_mMdlView;
        skybox->Render(skybox->m_bOwnCamera ? nullptr : &view);
    }
    for (Wug::ListIterator it = m_lLights.First(); !it.IsEnd(); ++it) {
        static_cast<Light*>(*it)->Render();
    }
    m_bPreRendered = true;
}

void Scene3D::Render() {
    // The flag is cleared at the end, so the next frame pre-renders again.
    if (!m_bPreRendered) {
        PreRender();
    }
    // Opaque actors come first; each actor with alpha is then called once per blend order, three
    // calls in all.
    RenderOpaque();
    RenderAlpha(gfx::Material::kBlendOrderFirst);
    RenderAlpha(gfx::Material::kBlendOrderDefault);
    RenderAlpha(gfx::Material::kBlendOrderLast);
    m_bPreRendered = false;
}

void Scene3D::RenderOpaque() {
    for (Wug::ListIterator it = m_lActors.First(); !it.IsEnd(); ++it) {
        Actor* const actor = static_cast<Actor*>(*it);
        if (!actor->HasAlpha()) {
            // Opaque actors always get the default blend order.
            actor->Render(gfx::Material::kBlendOrderDefault);
        }
    }
}

void Scene3D::RenderAlpha(gfx::Material::BlendOrder const order) {
    for (Wug::ListIterator it = m_lActors.First(); !it.IsEnd(); ++it) {
        Actor* const actor = static_cast<Actor*>(*it);
        if (actor->HasAlpha()) {
            actor->Render(order);
        }
    }
}

// The scene owns the camera. Names are not checked, so a second camera of an existing name is
// never the one FindNamed returns.
Camera* Scene3D::AddCamera(char const* const name) {
    Camera* const camera = new Camera;
    camera->SetName(name);
    m_lCameras.PushBack(camera);
    return camera;
}

// Null is ignored and returned; otherwise the scene takes ownership and its destructor deletes the
// camera.
Camera* Scene3D::AddCamera(Camera* const camera) {
    if (camera != nullptr) {
        m_lCameras.PushBack(camera);
    }
    return camera;
}

void Scene3D::SetActiveCamera(char const* const name) {
    m_pActiveCamera = name != nullptr ? FindNamed<Camera>(m_lCameras, name) : nullptr;
}

Camera* Scene3D::GetCamera(char const* const name) const {
    return FindNamed<Camera>(m_lCameras, name);
}

Actor* Scene3D::GetActor(char const* const name) const {
    return FindNamed<Actor>(m_lActors, name);
}

Light* Scene3D::GetLight(char const* const name) const {
    return FindNamed<Light>(m_lLights, name);
}

Actor* Scene3D::AddActor(char const* const name, char const* const path, bool const cache) {
    Actor* const actor = new Actor(path, cache);
    actor->SetName(name);
    m_lActors.PushBack(actor);
    return actor;
}

// The last parameter is unused; the actor gets null as its fourth constructor argument.
Actor* Scene3D::AddActor(char const* const name, io::File* const file, char const* const key,
                         bool const cache, char const*) {
    Actor* const actor = new Actor(file, key, cache, nullptr);
    actor->SetName(name);
    m_lActors.PushBack(actor);
    return actor;
}

// Unlinked before deletion, so the list never holds the freed pointer.
void Scene3D::RemoveActor(Actor* const actor) {
    m_lActors.Remove(static_cast<void const*>(actor));
    delete actor;
}

Light* Scene3D::AddLight(char const* const name) {
    Light* const light = new Light;
    light->SetName(name);
    m_lLights.PushBack(light);
    return light;
}

void Scene3D::TurnOnAllLights() {
    for (Wug::ListIterator it = m_lLights.First(); !it.IsEnd(); ++it) {
        static_cast<Light*>(*it)->TurnOn();
    }
}

void Scene3D::TurnOffAllLights() {
    for (Wug::ListIterator it = m_lLights.First(); !it.IsEnd(); ++it) {
        static_cast<Light*>(*it)->TurnOff();
    }
}

// Single-texture sky box: not six-sided, no blending, clamped wrapping.
SkyBox* Scene3D::AddSkybox(char const* const modelPath, char const* const texturePath,
                           char const* const material, bool const flag) {
    return AddSkybox(
        new SkyBox(modelPath, texturePath, material, flag, false, false, gfx::State::kWrapClamp));
}

// texturePath is the base name of the six side pictures; blend and wrap go to every side material.
SkyBox* Scene3D::AddSkybox6(char const* const modelPath, char const* const texturePath,
                            char const* const material, bool const flag, bool const blend,
                            gfx::State::eTexWrapMode const wrap) {
    return AddSkybox(new SkyBox(modelPath, texturePath, material, flag, true, blend, wrap));
}

// Null is ignored and returned; otherwise the scene owns the sky box.
SkyBox* Scene3D::AddSkybox(SkyBox* const skybox) {
    if (skybox != nullptr) {
        m_lSkyboxes.PushBack(skybox);
    }
    return skybox;
}

void Scene3D::RemoveSkybox() {
    DeleteAll<SkyBox>(m_lSkyboxes);
}

// The iterator moves on before the entry is removed, so the walk survives removing the current
// entry; the sky box is left for the caller to delete.
void Scene3D::RemoveSkybox(SkyBox* const skybox) {
    Wug::ListIterator it = m_lSkyboxes.First();
    while (!it.IsEnd()) {
        Wug::ListIterator const here = it;
        ++it;
        if (*here == skybox) {
            m_lSkyboxes.Remove(here);
        }
    }
}

// i counts positions from 0, so index 1 of three sky boxes sets only the second. m_bOwnCamera
// makes PreRender pass null, so the sky box draws at this matrix instead of the scene's view.
void Scene3D::SetSkyboxCameraMatrix(math::Matrix4 const& matrix, int const index) {
    int i = 0;
    for (Wug::ListIterator it = m_lSkyboxes.First(); !it.IsEnd(); ++it, ++i) {
        if (index == -1 || index == i) {
            SkyBox* const skybox = static_cast<SkyBox*>(*it);
            skybox->m_mCamera = matrix;
            skybox->m_bOwnCamera = true;
        }
    }
}

// There is no duplicate check: the same owner and kind can be recorded more than once.
void Scene3D::AddRenderCallback(void* const owner, RenderCallback const function,
                                eSceneRenderCallbackType const kind) {
    m_lRenderCallbacks.PushBack(new tRenderCallback{owner, function, kind});
}

// Removes only the first record matching both owner and kind and returns at once, so the iterator
// is never advanced past a removed entry.
void Scene3D::RemoveRenderCallback(void* const owner, eSceneRenderCallbackType const kind) {
    for (Wug::ListIterator it = m_lRenderCallbacks.First(); !it.IsEnd(); ++it) {
        tRenderCallback* const record = static_cast<tRenderCallback*>(*it);
        if (record->m_pOwner == owner && record->m_eKind == kind) {
            m_lRenderCallbacks.Remove(it);
            delete record;
            return;
        }
    }
}

// ---- The scene file ----

math::Vec3D Scene3D::ParseVec3D(char const* const text) {
    // sscanf stops at the first number it cannot read, so "1,2" gives (1, 2, 0), and null text
    // gives the zero vector.
    float values[3] = {0, 0, 0};
    if (text != nullptr) {
        std::sscanf(text, "%f,%f,%f", &values[0], &values[1], &values[2]);
    }
    return {values[0], values[1], values[2]};
}

// sscanf gives its count of numbers read, negative on empty text, and only that many channels are
// set. Each passes through math::Fixed before division by 255, so "255,51" gives red 1.0, green
// about 0.2, and blue and alpha 1.
gfx::Color4 Scene3D::ParseColor(char const* const text) {
    float values[4] = {-1, -1, -1, -1};
    int const read = text != nullptr ? std::sscanf(text, "%f,%f,%f,%f", &values[0], &values[1],
                                                   &values[2], &values[3])
                                     : 0;
    math::Fixed channels[4] = {1, 1, 1, 1};
    for (int i = 0; i < read && i < 4; ++i) {
        channels[i] = math::Fixed(math::Fixed(values[i]).ToFloat() / 255.0f);
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

namespace {

// Attributes are looked up by name, so their order does not matter; pos is applied before target
// so the view direction runs from the new position.
void ReadCamera(Scene3D& scene, xml::Element const& element) {
    char const* const name = element.GetAttribute("name");
    if (name == nullptr) {
        return;
    }
    Camera* const camera = scene.AddCamera(name);
    if (char const* const pos = element.GetAttribute("pos")) {
        camera->SetPos(Scene3D::ParseVec3D(pos));
    }
    if (char const* const target = element.GetAttribute("target")) {
        camera->m_vTarget = Scene3D::ParseVec3D(target);
        camera->m_vViewDirection = camera->m_vTarget - camera->GetPos();
        camera->m_vViewDirection.Normalize();
        camera->TransformChanged();
    }
    char const* const numbers[3] = {"fov", "near_plane", "far_plane"};
    math::Fixed* const fields[3] = {&camera->m_fFov, &camera->m_fNear, &camera->m_fFar};
    for (int i = 0; i < 3; ++i) {
        if (char const* const value = element.GetAttribute(numbers[i])) {
            *fields[i] = str::toFlt(value);
        }
    }
    // Only presence counts, so default="0" still activates. The camera is found again by name, so
    // with a duplicate name an earlier camera of that name becomes active.
    if (element.GetAttribute("default") != nullptr) {
        scene.SetActiveCamera(name);
    }
}

void ReadActor(Scene3D& scene, xml::Element const& element) {
    char const* const name = element.GetAttribute("name");
    char const* const path = element.GetAttribute("path");
    if (name == nullptr || path == nullptr) {
        return;
    }
    Actor* const actor = scene.AddActor(name, path, true);
    if (char const* const pos = element.GetAttribute("pos")) {
        actor->SetPos(Scene3D::ParseVec3D(pos));
    }
    if (char const* const scale = element.GetAttribute("scale")) {
        actor->Scale(Scene3D::ParseVec3D(scale));
    }
    if (char const* const anim = element.GetAttribute("anim")) {
        actor->SetAnim(anim, 1);
    }
}

void ReadLight(Scene3D& scene, xml::Element const& element) {
    char const* const name = element.GetAttribute("name");
    if (name == nullptr) {
        return;
    }
    Light* const light = scene.AddLight(name);
    // Each colour goes through ParseColor, so channels run 0 to 255 and a missing one reads as
    // 1.0.
    gfx::Color4* const colours[3] = {&light->m_ambient, &light->m_diffuse, &light->m_specular};
    char const* const colourNames[3] = {"ambient", "diffuse", "specular"};
    for (int i = 0; i < 3; ++i) {
        if (char const* const value = element.GetAttribute(colourNames[i])) {
            *colours[i] = Scene3D::ParseColor(value);
        }
    }
    if (char const* const pos = element.GetAttribute("pos")) {
        light->m_vPosition = Scene3D::ParseVec3D(pos);
    }
    if (char const* const dir = element.GetAttribute("dir")) {
        light->m_vDirection = Scene3D::ParseVec3D(dir);
    }
}

}  // namespace

void Scene3D::Initialize(char const* const path) {
    // A null path is passed as an empty name; nothing already in the scene is cleared, and the
    // file's contents are added.
    xml::Document const document(path != nullptr ? path : "", false);
    xml::Element const* const top = document.m_pRoot->IterateChildren(nullptr);
    // The top element must match exactly; child names below are compared without regard to case.
    if (top == nullptr || str::cmp(top->m_pName, "scene3d") != 0) {
        DebugPrintf("scene::Scene3D: %s is not a scene file (top element \"scene3d\")\n",
                    path != nullptr ? path : "");
        return;
    }
    // Elements are handled in file order, so a later default camera replaces an earlier one as
    // active.
    for (xml::Element const* element = top->IterateChildren(nullptr); element != nullptr;
         element = top->IterateChildren(element)) {
        if (str::icmp(element->m_pName, "camera") == 0) {
            ReadCamera(*this, *element);
        } else if (str::icmp(element->m_pName, "skybox") == 0) {
            char const* const model = element->GetAttribute("model_path");
            char const* const texture = element->GetAttribute("texture_path");
            if (model != nullptr && texture != nullptr) {
                AddSkybox(model, texture, nullptr, false);
            }
        } else if (str::icmp(element->m_pName, "actor") == 0) {
            ReadActor(*this, *element);
        } else if (str::icmp(element->m_pName, "light") == 0) {
            ReadLight(*this, *element);
        }
    }
}

}  // namespace scene
