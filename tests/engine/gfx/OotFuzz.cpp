// Fuzz target: a .oot file as the texture reader meets it. Input: the file. A file the reader
// accepts is also tiled, cut into its padded upload copies (GL itself is absent and does
// nothing) and written back.
#include "FuzzTitle.h"
#include "HostSettings.h"
#include "gfx/Texture.h"
#include "io/IO_File.h"
#include "vask/DebugCapture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string const& TitleDirectory() {
    static std::string const s_sDirectory = fuzz::MakeTitleDirectory("oot");
    return s_sDirectory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::string const directory = TitleDirectory();
    fuzz::WriteFile(directory + "in.oot", data, size);
    Halvorin::Vask::ClearDebugCapture();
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
