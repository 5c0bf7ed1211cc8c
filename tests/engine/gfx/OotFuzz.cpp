// Fuzz target: a .oot file as the texture reader meets it. Input: one byte of modes, then the
// file. Modes: bit 0 serves the file from a packed entry of a data.arc, which with bit 1 claims
// 4 KiB more than it holds (pixel data cut short); bit 2 loads it through the texture registry
// (twice, so it is shared) rather than on its own; bit 3 converts the pixels to fewer bits, bit
// 4 resamples them to half the height; bit 5 asks for counted residency, bit 6 for background
// loading; bit 7 uploads it before the rest; with bit 1 and without bit 0 new pixels are taken
// over. The file's last byte picks the bits of the conversion. A file the reader refuses is
// replaced by the missing image. A texture with pixels is tiled, cut into its padded upload copies
// (GL itself is absent and does nothing), written back and read back to the same pixels.
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "io/IO_Archiver.h"
#include "io/IO_File.h"
#include "startup/Engine.h"
#include "support/BarePlatform.h"
#include "support/DebugCaptureGuard.h"
#include "support/FuzzHeap.h"
#include "support/PackedArchive.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool const condition) {
    if (!condition) {
        std::abort();
    }
}

// A 4 x 2 RGBA 4444 image standing in for files that cannot be read.
void WriteMissingImage(support::ScratchTitle const& title) {
    unsigned char file[64 + 16] = {};
    unsigned const words[][2] = {{1, 4}, {2, 2}, {3, 4}, {9, 1}, {10, 64}};
    for (auto const& word : words) {
        std::memcpy(file + 4 * word[0], &word[1], 4);
    }
    for (unsigned i = 64; i < sizeof(file); ++i) {
        file[i] = static_cast<unsigned char>(i * 37);
    }
    Check(title.WriteTitle("missing.oot", file, sizeof(file)));
}

// The platform the texture code asks for its missing image and residency modes.
support::BarePlatform& Prepare() {
    static support::BarePlatform* const s_pPlatform = [] {
        support::ScratchTitle const& title = support::FuzzTitle("fuzz_oot");
        WriteMissingImage(title);
        std::fflush(stdout);
        if (std::freopen("/dev/null", "w", stdout) == nullptr) {
            std::abort();
        }
        // Never deleted: the platform serves the process to its end.
        support::BarePlatform* const platform = new support::BarePlatform;
        platform->m_sMissingImagePath = "missing.png";
        return platform;
    }();
    return *s_pPlatform;
}

// Written to out.oot (rows padded or cut to the power-of-two stride) and read back: the same
// layout, and every row's image pixels the same.
void CheckWriteBack(gfx::Texture& texture) {
    if (!texture.HasPixels()) {
        return;
    }
    char const* const name = texture.GetName();
    char* const kept = new char[std::strlen(name) + 1];
    std::strcpy(kept, name);
    texture.SetName("out.png");
    std::remove(support::FuzzTitle("fuzz_oot").Title("out.oot").c_str());
    unsigned const bpp = texture.m_uiBpp;
    if (!texture.Save()) {
        // Only depths no format code holds are refused.
        Check(bpp != 1 && bpp != 8 && bpp != 16 && bpp != 32);
        texture.SetName(kept);
        delete[] kept;
        return;
    }
    gfx::Texture const again("out.png", false, false);
    Check(again.HasPixels() && again.m_uiWidth == texture.m_uiWidth &&
          again.m_uiHeight == texture.m_uiHeight && again.m_uiBpp == texture.m_uiBpp &&
          again.GetFormatCode() == texture.GetFormatCode());
    std::size_t const pixelBytes =
        static_cast<std::size_t>(texture.m_uiWidth) * texture.m_uiBpp / 8;
    for (unsigned y = 0; y < texture.m_uiHeight; ++y) {
        Check(std::memcmp(again.m_pData + static_cast<std::size_t>(y) * again.m_uiRowBytes,
                          texture.m_pData + static_cast<std::size_t>(y) * texture.m_uiRowBytes,
                          pixelBytes) == 0);
    }
    texture.SetName(kept);
    delete[] kept;
}

// New pixels of half the width taken over: the layout follows them.
void TakeOverPixels(gfx::Texture& texture) {
    if (!texture.HasPixels() || texture.m_uiBpp < 8) {
        return;
    }
    unsigned const width = texture.GetWidth() / 2 + 1;
    std::size_t const bytes =
        static_cast<std::size_t>(width) * texture.m_uiBpp / 8 * texture.GetHeight();
    texture.ReplaceResident(new unsigned char[bytes](), width, texture.GetHeight());
    Check(texture.m_uiDataSize == bytes && texture.m_uiStride == width);
}

void Exercise(gfx::Texture& texture, unsigned const modes, unsigned const depth) {
    // Whatever the header said, the stored rows lie inside the pixels read.
    if (texture.HasPixels()) {
        Check(static_cast<std::uint64_t>(texture.m_uiRows) * texture.m_uiRowBytes <=
                  texture.m_uiDataSize &&
              texture.m_uiRows >= texture.m_uiHeight && texture.m_uiStride >= texture.m_uiWidth);
    }
    texture.GetPadX();
    texture.GetPadY();
    if ((modes & 8) != 0) {
        // Each present channel halved, kept, or cut to one bit, as the file's last byte picks.
        Wug::Array<unsigned, 4> bits;
        for (unsigned c = 0; c < 4; ++c) {
            unsigned const old = texture.m_aChannelBits[c];
            bits[c] = depth == 0 ? old / 2 : depth == 1 ? old : (old != 0 ? 1 : 0);
        }
        texture.ConvertBpp(bits, nullptr);
    }
    if ((modes & 16) != 0) {
        texture.ResizeAndFilterToHeight(texture.GetHeight() / 2 + 1);
    }
    CheckWriteBack(texture);
    if ((modes & 2) != 0) {
        TakeOverPixels(texture);
        CheckWriteBack(texture);
    }
    texture.SetFilterMode(gfx::State::kFilterLinear);
    texture.SetWrapMode(gfx::State::kWrapRepeat, gfx::State::kWrapClamp, gfx::State::kWrapClamp);
    texture.VramUpload(true);
    texture.SetFilterMode(gfx::State::kFilterNearest);
    texture.SetWrapMode(gfx::State::kWrapUserDefined, gfx::State::kWrapRepeat,
                        gfx::State::kWrapClamp);
    texture.Bind(0);
    texture.Bind(texture.m_uiTileCount);
    texture.UnloadFromVRAM();
    gfx::Texture::UploadPreloaded();
    texture.UnloadFromVRAM();
    gfx::Texture::RemoveFromPreloaded(&texture);
}

// An empty texture refuses what needs pixels; one the registry does not hold is destroyed
// when released.
void Empty() {
    gfx::Texture* const empty = new gfx::Texture;
    Check(!empty->VramUpload(true) && !empty->Save() &&
          empty->GetFormatCode() < gfx::oot::kFormatCount);
    gfx::TextureManager::ReleaseTexture(empty);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    support::BarePlatform& platform = Prepare();
    support::ScratchTitle const& title = support::FuzzTitle("fuzz_oot");
    unsigned const modes = data[0];
    ++data;
    --size;
    unsigned const depth = size != 0 ? data[size - 1] % 3 : 0;
    support::ClearCaptured();
    support::FuzzHeapScope const heap;
    if ((modes & 1) != 0) {
        unsigned const declared = static_cast<unsigned>(size) + ((modes & 2) != 0 ? 4096 : 0);
        Check(title.WriteTitle("data.arc",
                               support::PackedEntryArchive("in.oot", data, size, declared)));
        Check(io::Archiver::LoadArc("data.arc"));
    } else {
        Check(title.WriteTitle("in.oot", data, size));
    }
    platform.m_bCountedResidency = (modes & 32) != 0;
    // Now and then the missing image is missing too.
    platform.m_sMissingImagePath = size % 5 == 0 ? "nothere.png" : "missing.png";
    platform.m_bBackgroundLoading = (modes & 64) != 0;

    if ((modes & 4) != 0) {
        gfx::Texture* const shared =
            gfx::TextureManager::CreateTexture("in.png", true, true, false);
        Check(gfx::TextureManager::CreateTexture("IN.oot", false, false, false) == shared &&
              gfx::TextureManager::GetRefCount(shared) == 2 &&
              gfx::TextureManager::GetCount() == 1);
        io::File* const list = io::File::OpenInMemory(io::File::kWriteBinary, 256);
        gfx::TextureManager::DumpTextures(list);
        io::File::Close(list);
        if ((modes & 128) != 0) {
            shared->VramUpload(false);
        }
        Empty();  // while the registry holds another
        Exercise(*shared, modes, depth);
        gfx::TextureManager::ReleaseTexture(shared);
        gfx::TextureManager::ReleaseTexture(shared);
        Check(gfx::TextureManager::s_pTextures == nullptr &&
              gfx::TextureManager::GetRefCount(shared) == 0);
    } else {
        gfx::Texture texture("in.png", (modes & 64) != 0, false);
        if ((modes & 128) != 0) {
            texture.VramUpload(false);
        }
        Exercise(texture, modes, depth);
    }
    Check(gfx::Texture::GetPreloadedCount() == 0);
    Empty();
    startup::StopFiles();
    return 0;
}
