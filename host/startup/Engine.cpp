// The test fixtures' and benchmarks' way into the engine's life, over grelm::Platform's.
#include "startup/Engine.h"

#include "core/TextTable.h"
#include "gfx/Sprite.h"
#include "gfx/State.h"
#include "gfx/Texture.h"
#include "io/IO_Archiver.h"
#include "io/IO_File.h"
#include "platform/TobbPlatform.h"
#include "services/EngineServices.h"

namespace startup {

namespace {

// gfx::Sprite's next entity type when the module has just been loaded.
constexpr unsigned kFirstEntityType = 1;

}  // namespace

grelm::TobbPlatform* StartPlatform(int const heapSize) {
    grelm::StartPlatform(heapSize, 60, true, false);
    return static_cast<grelm::TobbPlatform*>(grelm::Platform::m_pPlatform);
}

void StopEngine() {
    grelm::TextTable::Unload();
    StopFiles();
    grelm::Platform::Cleanup();
    gfx::Sprite::s_uiType = kFirstEntityType;
    gfx::Texture::s_bKeepResident = false;
    gfx::State::ResetCache();
}

void StopFiles() {
    // A bound on the streams a test may leave open, so that a broken stream cannot hang here.
    for (int guard = 0; guard < 1000 && io::Archiver::s_lMtp != nullptr; ++guard) {
        if (!io::Archiver::s_bMtp) {
            io::Archiver::MtpOpen(io::Archiver::GetMtpPending());
        }
        io::Archiver::MtpClose();
    }
    io::Archiver::CloseVirtualFile(0);
    io::Archiver::CloseArchive();
    io::Archiver::DestroyArchive();
    io::File::SetFilenamePrefix("");
    io::File::s_bUsingFullPath = false;
}

}  // namespace startup
