// Fuzz target of the 2D scene file: any bytes read as a scene, written back, read again and
// written again. A save that refuses nothing must read back to the same nodes and write the
// same bytes the second time; nothing may crash, leak or read past a buffer.
#include "SceneFixture.h"

#include "services/EngineServices.h"
#include "support/DebugCaptureGuard.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Names the step that broke and shows both sides before stopping.
[[noreturn]] void Fail(char const* what, std::string const& before, std::string const& after) {
    std::fprintf(stderr, "%s\n--- before\n%s\n--- after\n%s\n", what, before.c_str(),
                 after.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    static support::DebugCaptureGuard const s_capture;
    static support::BarePlatform s_platform;
    support::ScratchTitle const& title = support::FuzzTitle("fuzz_scene2d");
    if (!title.WriteTitle("in.xml", data, size)) {
        std::abort();
    }
    {
        Scene read;
        read.Initialize("in.xml");
        read.Rename("once.xml");
        if (read.Save()) {
            Scene once;
            once.Initialize("once.xml");
            once.Rename("twice.xml");
            std::string const written = support::ReadText(title.Title("once.xml"));
            if (scenetest::Describe(once) != scenetest::Describe(read)) {
                Fail("the written scene reads back otherwise", scenetest::Describe(read),
                     scenetest::Describe(once) + written);
            }
            if (!once.Save() || support::ReadText(title.Title("twice.xml")) != written) {
                Fail("the second save differs", written,
                     support::ReadText(title.Title("twice.xml")));
            }
        }
    }
    grelm::StopService(grelm::kMaterialLists);
    return 0;
}
