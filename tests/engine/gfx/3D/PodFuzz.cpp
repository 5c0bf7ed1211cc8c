// Fuzz target: a POD file as the model code meets it. Input: the file. It is read into a model
// (GL itself is absent and does nothing), animated over its whole timeline, drawn in every pass,
// its nodes and bones queried, and batched three times by a multi-actor. Then as a game state
// uses a model: animations of its own over the file's frames, blended, looped and called back,
// materials overridden and swapped, packed vertices, nodes looked up by name.
#include "PVRTModelPOD.h"
#include "gfx/3D/Model.h"
#include "gfx/Material.h"
#include "scene/3D/MultiActor.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

support::ScratchTitle const& Title() {
    support::ScratchTitle const& title = support::FuzzTitle("fuzz_pod");
    static bool const s_bDescribed =
        support::WriteFile(title.Title("in.xml"), std::string("<model model=\"in.pod\" />"));
    if (!s_bDescribed) {
        std::abort();
    }
    return title;
}

void Count(void* const userData, char const*, gfx::eAnimState, unsigned) {
    ++*static_cast<int*>(userData);
}

// Ranges within the file's timeline as the model reads it (its frame count capped), or a few
// frames past the one pose of a file without frames.
void DriveAnimations(gfx::Model& model) {
    int const end = model.GetDefaultAnimation()->m_fEnd.ToInt();
    int const last = end > 0 ? end : 4;
    model.AddAnim(new gfx::Animation("walk", 0, last, true));
    model.AddAnim(new gfx::Animation("wave", last / 2, last, false));
    model.AddAnim(new gfx::Animation("backwards", last, 0, false));
    model.AddAnim(nullptr);
    int calls = 0;
    model.AddAnimCallback("walk", &calls, Count, gfx::kAnimFrame, static_cast<unsigned>(last / 2));
    model.AddAnimCallback("walk", &calls, Count, gfx::kAnimEnd, 0);
    model.AddAnimCallback("wave", &calls, Count, gfx::kAnimFinished, 0);
    model.AddAnimCallback("missing", &calls, Count, gfx::kAnimFinished, 0);
    model.SetAnim("missing", 1);
    model.SetAnim(static_cast<gfx::Animation*>(nullptr), 1);
    model.SetAnim("Walk", math::Fixed(1) / 4);
    for (int step = 0; step < 6; ++step) {
        model.Process(math::Fixed(1) / 2);
    }
    model.SetAnimSpeed(3);
    model.SetAnim(model.GetAnimationByName("wave"), 1);
    for (int step = 0; step < 4; ++step) {
        model.Process(1);
    }
    model.AnimationFinished();
    model.ResetAnim("wave");
    model.SetLoop("wave", true);
    model.SetLoop("missing", true);
    for (int i = 0; model.GetAnimation(i) != nullptr; ++i) {
        model.GetAnimationName(i);
    }
    model.SetContinuousBlendAnim("walk", "missing");
    model.SetContinuousBlendFactor(math::Fixed(1) / 2, math::Fixed(1) / 4, math::Fixed(1) / 4);
    model.SetAnimSpeed(2);
    model.Process(1);
    model.RemoveAnimCallback("walk", Count);
    model.RemoveAnimCallback("walk", Count);
    model.RemoveAnimCallback("walk", Count);
    model.RemoveAnimCallback("missing", Count);
    gfx::BoneModifier modifier;
    model.AddBoneModifier("bone", &modifier);
    model.RemoveBoneModifier("bone");
    // A removed animation is the caller's again.
    gfx::Animation* const backwards = model.GetAnimationByName("backwards");
    model.RemoveAnim("backwards");
    delete backwards;
}

void DriveMaterials(gfx::Model& model, CPVRTModelPOD const& pod) {
    model.GetMaterial();
    Wug::sptr<gfx::Material> const material = gfx::MaterialManager::CreateAutoMaterial();
    char const* const name = pod.m_uiMaterialCount > 0 ? pod.m_pMaterials[0].m_sName : "none";
    model.OverrideMaterial(name, material);
    model.OverrideMaterial(name, gfx::MaterialManager::CreateAutoMaterial());
    model.FindMaterialOverride(name);
    model.FindMaterialOverride(nullptr);
    model.Render(gfx::Material::kBlendOrderDefault);
    model.SetMaterial(Wug::sptr<gfx::Material>());
    model.SetMaterial(material);
    model.GetMaterial();
    for (int order = 0; order < 3; ++order) {
        model.Render(static_cast<gfx::Material::BlendOrder>(order));
    }
}

void DrivePacking(gfx::Model& model, CPVRTModelPOD const& pod) {
    model.SetVertexFormat({gfx::kMaxVertexShift + 1, 0});
    model.SetVertexFormat({8, 4});
    model.CalculateBoundingVolume();
    model.Render(gfx::Material::kBlendOrderDefault);
    for (unsigned n = 0; n < pod.m_uiNodeCount; ++n) {
        char const* const name = pod.m_pNodes[n].m_sName;
        model.GetSubMeshPos(name != nullptr ? name : "");
        model.GetNodeTransform(name != nullptr ? name : "");
        model.GetBoneParentId(static_cast<int>(n));
    }
    model.GetSubMeshPos("missing");
    model.GetBoneParentId(-1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (!Title().WriteTitle("in.pod", data, size)) {
        std::abort();
    }
    support::ClearCaptured();
    {
        gfx::Model model("in.pod", Wug::sptr<gfx::Material>(), nullptr, true);
        CPVRTModelPOD const& pod = *model.GetPod();
        for (int step = 0; step < 12; ++step) {
            model.Process(0.25);
            for (int order = 0; order < 3; ++order) {
                model.Render(static_cast<gfx::Material::BlendOrder>(order));
            }
        }
        for (unsigned n = 0; n < pod.m_uiNodeCount; ++n) {
            model.GetSubMeshPos(n);
            model.GetNumberOfParents(static_cast<int>(n));
            model.GetBoneParentOffset(static_cast<int>(n));
        }
        model.GetNodeTransform("node");
        model.SetFrame(-3);
        model.Process(0);
        DriveAnimations(model);
        DriveMaterials(model, pod);
        DrivePacking(model, pod);
    }
    scene::MultiActor batch("in.xml", 3);
    batch.RemoveFromScene(1);
    batch.Update(0);
    batch.Render();
    gfx::MaterialManager::Cleanup();
    std::fflush(stdout);
    return 0;
}
