// Fuzz target: a POD file as the model code meets it. Input: the file. It is read into a model
// (GL itself is absent and does nothing), animated over its whole timeline, drawn in every pass,
// its nodes and bones queried, and batched three times by a multi-actor.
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
    }
    scene::MultiActor batch("in.xml", 3);
    batch.RemoveFromScene(1);
    batch.Update(0);
    batch.Render();
    gfx::MaterialManager::Cleanup();
    std::fflush(stdout);
    return 0;
}
