// Fuzz target: a .oot file as the texture reader meets it. Input: the file. A file the reader
// accepts is also tiled, cut into its padded upload copies (GL itself is absent and does
// nothing) and written back.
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
    static std::string const s_sDirectory = [] {
        char pattern[] = "/dev/shm/gt_fuzz_oot_XXXXXX";
        char fallback[] = "/tmp/gt_fuzz_oot_XXXXXX";
        char const* made = mkdtemp(pattern);
        if (made == nullptr) {
            made = mkdtemp(fallback);
        }
        if (made == nullptr) {
            std::abort();
        }
        std::string const directory = std::string(made) + "/";
        HostSetTitlePath(directory.c_str());
        Halvorin::Vask::SetDebugEcho(false);
        return directory;
    }();
    return s_sDirectory;
}

void WriteFile(std::string const& path, std::uint8_t const* const data, std::size_t const size) {
    FILE* const out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::abort();
    }
    if (size != 0) {
        std::fwrite(data, 1, size, out);
    }
    std::fclose(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::string const directory = TitleDirectory();
    WriteFile(directory + "in.oot", data, size);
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
