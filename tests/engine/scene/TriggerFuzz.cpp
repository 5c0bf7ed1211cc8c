// Fuzz target of the trigger file: any bytes read as triggers over a small scene of named
// nodes, written back, read again and written again. A save that refuses nothing must read back
// to the same triggers on the same nodes and write the same bytes the second time.
#include "SceneFixture.h"

#include "services/EngineServices.h"
#include "support/DebugCaptureGuard.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr char kScene[] =
    "<Scene><box target_name=\"mill\"/><box/><box target_name=\"pond\"/>"
    "<box target_name=\"Mill\"/></Scene>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    static support::DebugCaptureGuard const s_capture;
    static support::BarePlatform s_platform;
    support::ScratchTitle const& title = support::FuzzTitle("fuzz_triggers");
    if (!title.WriteTitle("scene.xml", kScene, sizeof(kScene) - 1) ||
        !title.WriteTitle("in.xml", data, size)) {
        std::abort();
    }
    {
        Scene scene;
        scene.Initialize("scene.xml");
        TriggerManager read(&scene);
        read.LoadScriptFile("in.xml");
        for (unsigned i = 0; i <= read.m_uiCount; ++i) {
            SceneNode const* const node = read.GetSceneNode(i);
            if (node != nullptr && read.GetIndex(node->m_sTargetName) > static_cast<int>(i)) {
                std::abort();
            }
        }
        if (read.SaveScriptFile("once.xml")) {
            TriggerManager once(&scene);
            once.LoadScriptFile("once.xml");
            if (!once.SaveScriptFile("twice.xml") ||
                scenetest::Describe(once) != scenetest::Describe(read) ||
                support::ReadText(title.Title("once.xml")) !=
                    support::ReadText(title.Title("twice.xml"))) {
                std::abort();
            }
        }
        // The manager made last has gone: the pointer is cleared, never left dangling.
        if (TriggerManager::s_pManager != &read && TriggerManager::s_pManager != nullptr) {
            std::abort();
        }
    }
    if (TriggerManager::s_pManager != nullptr) {
        std::abort();
    }
    grelm::StopService(grelm::kMaterialLists);
    return 0;
}
