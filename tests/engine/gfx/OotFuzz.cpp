// Fuzz target: a .oot file as the texture reader meets it. Input: the file. A file the reader
// accepts is also tiled, cut into its padded upload copies (GL itself is absent and does
// nothing) and written back.
#include "gfx/Texture.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (!support::FuzzTitle("fuzz_oot").WriteTitle("in.oot", data, size)) {
        std::abort();
    }
    support::ClearCaptured();
    std::fflush(stdout);
    gfx::Texture texture("in.png", false, false);
    if (texture.m_pData == nullptr) {
        return 0;
    }
    // Whatever the header said, the stored rows lie inside the pixels read.
    if (static_cast<std::uint64_t>(texture.m_uiRows) * texture.m_uiRowBytes >
            texture.m_uiDataSize ||
        texture.m_uiRows < texture.m_uiHeight || texture.m_uiStride < texture.m_uiWidth) {
        std::abort();
    }
    texture.GetPadX();
    texture.GetPadY();
    texture.SetName("out.oot");
    texture.Save();
    texture.VramUpload(true);
    return 0;
}
