// Fuzz target: a POD file as the model code meets it. Input: the file. It is read into a model
// (GL itself is absent and does nothing), animated over its whole timeline, drawn in every pass,
// its nodes and bones queried, and batched three times by a multi-actor.
#include "FuzzTitle.h"
#include "PVRTModelPOD.h"
#include "gfx/3D/Model.h"
#include "gfx/Material.h"
#include "scene/3D/MultiActor.h"
#include "vask/DebugCapture.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string const& TitleDirectory() {
    static std::string const s_sDirectory = [] {
        std::string const directory = fuzz::MakeTitleDirectory("pod");
        std::string const description = "<model model=\"in.pod\" />";
        fuzz::WriteFile(directory + "in.xml",
                        reinterpret_cast<std::uint8_t const*>(description.data()),
                        description.size());
        return directory;
    }();
    return s_sDirectory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::string const directory = TitleDirectory();
    fuzz::WriteFile(directory + "in.pod", data, size);
    Halvorin::Vask::ClearDebugCapture();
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
