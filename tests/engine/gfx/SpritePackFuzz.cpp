// Fuzz target: a sprite pack (its .anim description, frame map and anchor file) loaded, played,
// placed and unloaded. Input: the map length and the anchor length (16 bits each,
// little-endian), one byte of frame time (n + 1 sixty-fourths of a second), one byte of flags
// (bit 0 backwards, bit 1 mirrored, bit 2 jump to half way, bits 3 to 5 an anim number to set,
// bit 6 zero durations, bit 7 the pack read from its three files), then the map bytes, the
// anchor bytes and the description text. The title holds walk masks for single frames named
// "w8.png", "w1.png", "w16.png" and "w32.png" (of that many bits); a walk an anim has is asked
// about pixels and sweeps. A sprite object follows the second instance.
#include "core/Interpreter.h"
#include "gfx/SpriteManager.h"
#include "gfx/RenderManager.h"
#include "gfx/Sprite.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "services/EngineServices.h"
#include "gfx/Walk.h"
#include "support/ScratchTitle.h"
#include "xml/Document.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// A mask .oot of width x height at bpp (format code), its pixels a fixed pattern with zeros.
void WriteMask(support::ScratchTitle const& title, char const* name, unsigned const format,
               unsigned const bpp) {
    unsigned const width = 16;
    unsigned const height = 12;
    std::string file(64 + width * height * bpp / 8, '\0');
    unsigned const words[][2] = {{1, width}, {2, height}, {3, width}, {9, format}, {10, 64}};
    for (auto const& word : words) {
        std::memcpy(&file[4 * word[0]], &word[1], 4);
    }
    for (std::size_t i = 64; i < file.size(); ++i) {
        file[i] = static_cast<char>((i * 7) % 5 == 0 ? 0 : 0xFF - i);
    }
    if (!title.WriteTitle(name, file.data(), file.size())) {
        std::abort();
    }
}

// Page textures are looked for and not found; walk masks are there. The debug channel is quiet,
// and the texture layer's notes about missing pictures out of the way.
void Prepare() {
    static bool const s_bReady = [] {
        support::ScratchTitle const& title = support::FuzzTitle("fuzz_sprite");
        WriteMask(title, "w8_coll.oot", 7, 8);
        WriteMask(title, "w1_coll.oot", 4, 1);
        WriteMask(title, "w16_coll.oot", 1, 16);
        WriteMask(title, "w32_coll.oot", 3, 32);
        if (std::freopen("/dev/null", "w", stdout) == nullptr) {
            std::abort();
        }
        grelm::StartService(grelm::kScriptInterpreter);
        grelm::StartService(grelm::kRenderManager);
        Interpreter::m_pInstance->AddGlue("log", Glue);
        return true;
    }();
    (void)s_bReady;
}

unsigned Word16(std::uint8_t const* const p) {
    return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8);
}

// Pixels and sweeps of a walk mask, the sweep drawn from the input's bytes.
void AskWalk(Walk const& walk, std::uint8_t const step, std::uint8_t const flags) {
    unsigned const width = walk.GetWidth();
    unsigned const height = walk.GetHeight();
    for (unsigned y = 0; y <= height; y += 3) {
        for (unsigned x = 0; x <= width; x += 5) {
            walk.IsCollision(x, y);
            walk.IsEdge(x, y);
        }
    }
    math::Fixed const left = math::Fixed::FromRaw(static_cast<int>(step) << 12);
    math::Fixed const top = math::Fixed::FromRaw(static_cast<int>(flags) << 11);
    Box const box{left, top, left + math::Fixed(3), top + math::Fixed(2)};
    math::Fixed const dx = math::Fixed::FromRaw((static_cast<int>(step) - 128) * 4096);
    math::Fixed const dy = math::Fixed::FromRaw((static_cast<int>(flags) - 100) * 4096);
    for (math::Vec2D const delta :
         {math::Vec2D(dx, dy), math::Vec2D(dx, 0), math::Vec2D(0, dy), math::Vec2D(0, 0)}) {
        math::Fixed t = 7;
        math::Vec2D normal;
        math::Vec2D push;
        math::Vec2D farEnd;
        if (walk.Move(box, delta, t, normal, push, farEnd) && (t < 0 || t > 1)) {
            std::abort();  // a hit lies within the move
        }
    }
}

// The getters and setters of an instance, each part and anim asked about.
void Query(gfx::SpriteManager& manager, unsigned const handle) {
    manager.GetAnimStatus(handle);
    manager.IsPlaying(handle);
    manager.GetXMLName(handle);
    for (unsigned part = 0; part < manager.GetParts(handle); ++part) {
        char const* const name = manager.GetPartName(handle, part);
        if (name != nullptr && manager.GetPartIndex(handle, name) < 0) {
            std::abort();  // a part is found by its own name
        }
        manager.GetAnimDuration(handle, manager.GetCurrentAnim(handle, part), part);
        manager.IsLooping(handle, part);
        manager.GetCurrentFrame(handle, part);
        manager.GetLastFrame(handle, part);
        manager.GetCurrentAnimTag(handle, part);
        manager.GetFrame(handle, part);
        manager.GetQuad(handle, part);
        manager.AnchorExists(handle, part, "tip");
        manager.GetAnchorIndex(handle, part, "tip");
    }
    manager.GetTilt(handle);
    manager.GetScale(handle);
    manager.GetColor(handle);
    manager.GetVRAMSize(handle);
    manager.GetStaticCustomBox(handle);
    manager.HasCustomBox(handle);
}

void Place(gfx::SpriteManager& manager, unsigned const handle, std::uint8_t const flags) {
    bool const on = (flags & 0x10) != 0;
    manager.SetTilt(handle, math::Fixed(flags % 7));
    manager.SetScale(handle, math::Vec2D(math::Fixed(1.5), math::Fixed(0.5)));
    manager.SetParallax(handle, math::Fixed(0.25));
    manager.SetParallaxOrigin(handle, math::Vec2D(10, 20));
    if (on) {
        math::Matrix4 transform;
        transform.SetIdentity();
        manager.SetTransform(handle, transform);
    }
    manager.SetMdlViewType(handle, on ? gfx::State::kMdlViewIdentity : gfx::State::kMdlViewCached);
    manager.SetIgnoreOffset(handle, on);
    manager.SetColor(
        handle, gfx::Color4{math::Fixed(1), math::Fixed(0.5), math::Fixed(0.5), math::Fixed(0.75)});
    manager.SetStencil(handle, on);
    manager.SetZFunction(handle, gfx::State::kLessEqual);
    manager.SetAdditive(handle, on);
    manager.SetABlend(handle, !on);
    manager.SetATest(handle, on);
    manager.SetZTest(handle, !on);
    manager.SetZWrite(handle, on);
    manager.LoadToVRAM(handle, on);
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
    Place(manager, handle, flags);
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
            if (Walk const* const walk = manager.GetCurrentWalk(handle, part)) {
                AskWalk(*walk, step, flags);
            }
            manager.HasAnimationFinished(handle, part);
        }
        manager.Draw(handle);
        Query(manager, handle);
    }
    gfx::RenderManager::m_pInstance->Render();
    if (manager.GetParts(handle) != 0) {
        manager.SetPartAnimIndex(handle, manager.GetParts(handle) - 1, step % 3);
        manager.SetAnim(handle, "spin");
    }
    manager.TriggerCallbacks(handle, 0, 7);
    manager.UnregisterAnimCallback(handle, Count, 7, nullptr);
    manager.UnloadFromVRAM(handle);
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
    if ((flags & 0x80) != 0) {
        support::ScratchTitle const& title = support::FuzzTitle("fuzz_sprite");
        if (!title.WriteTitle("fuzz/pack._pack.map", map, mapSize) ||
            !title.WriteTitle("fuzz/pack._pack.anc", anchors, anchorSize) ||
            !title.WriteTitle(kPackName, text, static_cast<std::size_t>(textSize))) {
            std::abort();
        }
        manager->Load(kPackName);
    } else {
        xml::Document const document(text, textSize);
        manager->LoadPack(kPackName, document, map, static_cast<unsigned>(mapSize), anchors,
                          static_cast<unsigned>(anchorSize));
    }
    unsigned const first = manager->CreateHandle(kPackName);
    gfx::Sprite* const sprite = manager->Create(kPackName);
    unsigned const second = sprite->m_uiHandle;
    Play(*manager, first, step, flags);
    Play(*manager, second, static_cast<std::uint8_t>(step ^ 0x55),
         static_cast<std::uint8_t>(~flags));
    manager->Destroy(first);
    if ((flags & 8) != 0) {
        delete sprite;  // the instance goes with its object
    }
    manager->UnloadUninstantiated();
    // The pack goes (with its other instance) by name or by index, whichever the flags pick.
    if ((flags & 1) != 0) {
        manager->Unload("FUZZ\\pack.anim", false);
        manager->Unload(kPackName, false);
    } else {
        manager->Unload(manager->FindPack(kPackName));
    }
    if (manager->FindPack(kPackName) >= 0 || manager->IsLive(second)) {
        std::abort();
    }
    if ((flags & 8) == 0) {
        delete sprite;  // its instance went with the pack: a dead handle is ignored
    }
    grelm::StopService(grelm::kSpriteManager);
    if (gfx::TextureManager::s_pTextures != nullptr) {
        std::abort();  // a pack leaked a page or mask texture
    }
    return 0;
}
