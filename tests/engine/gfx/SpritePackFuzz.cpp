// Fuzz target: a sprite pack (its .anim description, frame map and anchor file) loaded, played
// and placed. Input: the map length and the anchor length (16 bits each, little-endian), one
// byte of frame time (n + 1 sixty-fourths of a second), one byte of flags (bit 0 backwards,
// bit 1 mirrored, bit 2 jump to half way, bits 3 to 5 an anim number to set, bit 6 zero
// durations), then the map bytes, the anchor bytes and the description text.
#include "core/Interpreter.h"
#include "gfx/SpriteManager.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "services/EngineServices.h"
#include "support/ScratchTitle.h"
#include "xml/Document.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t kPrefixBytes = 6;
constexpr int kUpdates = 6;
char const kPackName[] = "fuzz/pack.anim";

void Glue(Wug::List<char*> const&) {}

unsigned g_uiEvents = 0;

void Count(unsigned, int, void*, unsigned) {
    ++g_uiEvents;
}

// An empty title directory, so that page textures and masks are looked for and not found, the
// debug channel quiet, and the texture layer's notes about missing pictures out of the way.
void Prepare() {
    static bool const s_bReady = [] {
        support::FuzzTitle("fuzz_sprite");
        if (std::freopen("/dev/null", "w", stdout) == nullptr) {
            std::abort();
        }
        grelm::StartService(grelm::kScriptInterpreter);
        Interpreter::m_pInstance->AddGlue("log", Glue);
        return true;
    }();
    (void)s_bReady;
}

unsigned Word16(std::uint8_t const* const p) {
    return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8);
}

void Play(gfx::SpriteManager& manager, unsigned const handle, std::uint8_t const step,
          std::uint8_t const flags) {
    manager.RegisterAnimCallback(handle, Count, 7, nullptr);
    if ((flags & 0x40) != 0) {
        for (unsigned part = 0; part < manager.GetParts(handle); ++part) {
            manager.SetAnimDuration(0, handle, manager.GetCurrentAnim(handle, part), part);
        }
    }
    if ((flags & 0x38) != 0) {
        manager.SetAnimIndex(handle, (flags >> 3) & 7);
    }
    manager.SetAnimSpeedFactor(handle, (flags & 1) != 0 ? -1 : 1);
    manager.Flip(handle, (flags & 2) != 0);
    manager.SetPos(handle, 100, 80, 0);
    if ((flags & 4) != 0) {
        manager.SetAnimStatus(handle, math::Fixed(0.5));
    }
    math::Fixed const dt = math::Fixed::FromRaw((step + 1) << 10);
    for (int i = 0; i < kUpdates && manager.IsLive(handle); ++i) {
        manager.Update(handle, dt);
        manager.GetBox(handle);
        for (unsigned part = 0; part < manager.GetParts(handle); ++part) {
            for (unsigned anchor = 0; anchor < 4; ++anchor) {
                manager.GetAnchorPos(handle, part, anchor);
                manager.GetRelativeAnchorPos(handle, part, anchor);
            }
            manager.GetCurrentWalk(handle, part);
            manager.HasAnimationFinished(handle, part);
        }
        manager.Draw(handle);
    }
    manager.SetAnim(handle, 1u);
    manager.SetTiltOrigin(handle, math::Vec2D(3, 3));
    manager.GetCustomBox(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    Prepare();
    if (size < kPrefixBytes) {
        return 0;
    }
    std::size_t const mapSize = Word16(data);
    std::size_t const anchorSize = Word16(data + 2);
    std::uint8_t const step = data[4];
    std::uint8_t const flags = data[5];
    if (kPrefixBytes + mapSize + anchorSize > size) {
        return 0;
    }
    std::uint8_t const* const map = data + kPrefixBytes;
    std::uint8_t const* const anchors = map + mapSize;
    char const* const text = reinterpret_cast<char const*>(anchors + anchorSize);
    int const textSize = static_cast<int>(size - kPrefixBytes - mapSize - anchorSize);

    grelm::StartService(grelm::kSpriteManager);
    gfx::SpriteManager* const manager = gfx::SpriteManager::m_pInstance;
    {
        xml::Document const document(text, textSize);
        manager->LoadPack(kPackName, document, map, static_cast<unsigned>(mapSize), anchors,
                          static_cast<unsigned>(anchorSize));
    }
    unsigned const first = manager->CreateHandle(kPackName);
    unsigned const second = manager->CreateHandle(kPackName);
    Play(*manager, first, step, flags);
    Play(*manager, second, static_cast<std::uint8_t>(step ^ 0x55),
         static_cast<std::uint8_t>(~flags));
    manager->Destroy(first);
    manager->UnloadUninstantiated();
    grelm::StopService(grelm::kSpriteManager);
    if (gfx::TextureManager::s_pTextures != nullptr) {
        std::abort();  // a pack leaked a page or mask texture
    }
    return 0;
}
