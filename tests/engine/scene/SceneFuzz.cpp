// Fuzz target of the 2D scene file: any bytes read as a scene, written back, read again and
// written again. A save that refuses nothing must read back to the same nodes (pictures, sprites
// of both registered entities with their properties, boxes and texts with their fonts), and the
// file written from what was read back must be written again unchanged; nothing may crash, leak
// or read past a buffer.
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

// The scratch title with one sprite pack of two animations, the sprite manager and both sprite
// entities, made once for the whole run.
support::ScratchTitle const& StartOnce() {
    static support::DebugCaptureGuard const s_capture;
    static support::BarePlatform s_platform;
    support::ScratchTitle const& title = support::FuzzTitle("fuzz_scene2d");
    static bool s_bStarted = false;
    if (!s_bStarted) {
        s_bStarted = true;
        grelm::StartService(grelm::kSpriteManager);
        scenetest::RegisterSpriteEntities();
        std::string const anims = "<anim name=\"spin\"/><anim name=\"still\"/>";
        if (!title.WriteTitle("pack.anim", anims.data(), anims.size())) {
            std::abort();
        }
    }
    return title;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    support::ScratchTitle const& title = StartOnce();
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
            if (scenetest::Describe(once, false) != scenetest::Describe(read, false)) {
                Fail("the written scene reads back otherwise", scenetest::Describe(read, false),
                     scenetest::Describe(once, false) + written);
            }
            // The registry may hand a picture the texture of an earlier name it takes for the
            // same, under that name (see Describe): from the second save on, the bytes stay as
            // they are.
            if (!once.Save()) {
                Fail("the second save failed", written, "");
            }
            Scene twice;
            twice.Initialize("twice.xml");
            twice.Rename("thrice.xml");
            std::string const second = support::ReadText(title.Title("twice.xml"));
            if (!twice.Save() || support::ReadText(title.Title("thrice.xml")) != second) {
                Fail("the third save differs", second,
                     support::ReadText(title.Title("thrice.xml")));
            }
        }
    }
    grelm::StopService(grelm::kMaterialLists);
    return 0;
}
