// Sprite instances: the handle table, creating and destroying instances, structure and anchor
// queries, placing the part quads, their look and material states, boxes and drawing.
#include "gfx/SpriteManager.h"

#include "base/Str.h"
#include "gfx/BaseQuad.h"
#include "gfx/Draw.h"
#include "gfx/Material.h"
#include "gfx/Sprite.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"

#include <cstring>

namespace gfx {

namespace {

using math::Fixed;
using math::Vec2D;

Vec2D AnchorOffset(SpriteManager::tFrame const* const frame, unsigned const anchor) {
    // Rectangle frames carry only their pivot, and anchors may be declared after frames.
    return frame != nullptr && anchor < frame->m_lAnchors.m_uiCount ? frame->m_lAnchors[anchor]
                                                                    : Vec2D::ZERO;
}

// The trim on the quad's left side: the frame's right trim when it is drawn mirrored.
int LeftTrimOnScreen(SpriteManager::tFrame const* const frame, TexturedQuad const* const quad) {
    return quad->m_bFlipped ? frame->m_iRightTrim : frame->m_iLeftTrim;
}

int NamedAnchor(SpriteManager::tXML const* const pack, unsigned const part,
                char const* const name) {
    if (pack == nullptr || part >= pack->m_lParts.m_uiCount || name == nullptr) {
        return -1;
    }
    Wug::List<SpriteManager::tAnchor> const& anchors = pack->m_lParts[part]->m_lAnchors;
    for (unsigned i = 1; i < anchors.m_uiCount; ++i) {
        if (anchors[i].m_sName != nullptr && str::icmp(anchors[i].m_sName, name) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

// Entries hold the live handles from m_uiFirstHandle upward, so handle h sits at index h -
// m_uiFirstHandle: with a first handle of 5 and three entries, handle 7 is entry 2. The lower
// bound is tested first so that the unsigned subtraction cannot wrap.
SpriteManager::tInstance* SpriteManager::FindInstance(unsigned const handle) const {
    if (handle < m_uiFirstHandle || handle - m_uiFirstHandle >= m_lHandles.m_uiCount) {
        return nullptr;
    }
    tHandle const& entry = m_lHandles[handle - m_uiFirstHandle];
    // A freed entry carries pack -1; the pack index and the slot are both checked, so an entry
    // that names a pack or slot that no longer exists also yields null.
    if (entry.m_iPack < 0 || static_cast<unsigned>(entry.m_iPack) >= m_lPacks.m_uiCount) {
        return nullptr;
    }
    tXML const* const pack = m_lPacks[static_cast<unsigned>(entry.m_iPack)];
    return entry.m_uiSlot < pack->m_lInstances.m_uiCount ? pack->m_lInstances[entry.m_uiSlot]
                                                         : nullptr;
}

// The handle table is indexed only after FindInstance has accepted the handle, so the entry and
// its pack index are known to be valid.
SpriteManager::tXML* SpriteManager::PackOf(unsigned const handle) const {
    return FindInstance(handle) != nullptr
               ? m_lPacks[static_cast<unsigned>(m_lHandles[handle - m_uiFirstHandle].m_iPack)]
               : nullptr;
}

bool SpriteManager::IsLive(unsigned const handle) const {
    return FindInstance(handle) != nullptr;
}

// The pack must not be null: it is dereferenced without a check.
SpriteManager::tAnim* SpriteManager::AnimOf(tXML const* const pack, unsigned const part,
                                            tPlay const& play) {
    if (part >= pack->m_lParts.m_uiCount) {
        return nullptr;
    }
    Wug::List<tAnim*> const& anims = pack->m_lParts[part]->m_lAnims;
    return play.m_uiAnim < anims.m_uiCount ? anims[play.m_uiAnim] : nullptr;
}

// An anim's frame list holds frame numbers of the whole pack, so the frame itself comes from
// pack->m_lFrames, not from the anim.
SpriteManager::tFrame* SpriteManager::FrameOf(tXML const* const pack, unsigned const part,
                                              tPlay const& play) {
    tAnim const* const anim = AnimOf(pack, part, play);
    if (anim == nullptr || play.m_uiFrame >= anim->m_lFrames.m_uiCount) {
        return nullptr;
    }
    return pack->m_lFrames[anim->m_lFrames[play.m_uiFrame]];
}

SpriteManager::tFrame const* SpriteManager::GetFrame(unsigned const handle,
                                                     unsigned const part) const {
    tInstance const* const instance = FindInstance(handle);
    if (instance == nullptr || part >= instance->m_lPlays.m_uiCount) {
        return nullptr;
    }
    // PackOf cannot be null here, because FindInstance has already accepted the handle.
    return FrameOf(PackOf(handle), part, instance->m_lPlays[part]);
}

// Returns 0 when the pack cannot be found after Load; otherwise the new handle is one past the
// highest entry in the table.
unsigned SpriteManager::CreateHandle(char const* const name) {
    Load(name);
    int const index = FindPack(name);
    if (index < 0) {
        return 0;
    }
    tXML* const pack = m_lPacks[static_cast<unsigned>(index)];
    tInstance* const instance = new tInstance;
    unsigned const handle = m_lHandles.m_uiCount + m_uiFirstHandle;
    instance->m_uiHandle = handle;
    // The table entry is added before the parts are set up, because SetPartAnimIndex looks the
    // instance up by handle and would refuse it otherwise.
    m_lHandles.Add(tHandle{index, pack->m_lInstances.m_uiCount});
    pack->m_lInstances.Add(instance);
    for (unsigned part = 0; part < pack->m_lParts.m_uiCount; ++part) {
        // Each part starts on anim 0 with no quad, at time 0, with speed 1, on frame 0 and not
        // playing; the plays must exist before SetPartAnimIndex picks the part's default anim.
        instance->m_lPlays.Add(tPlay{0, 0, nullptr, 0, 1, 0, false, Vec2D::ZERO});
        SetPartAnimIndex(handle, part, pack->m_lParts[part]->m_uiDefaultAnim);
    }
    return handle;
}

Sprite* SpriteManager::Create(char const* const pack) {
    // When CreateHandle gives 0 the sprite still exists, and Link records it only if that handle
    // is live.
    Sprite* const sprite = new Sprite(CreateHandle(pack));
    Link(sprite);
    return sprite;
}

void SpriteManager::Link(Sprite* const sprite) {
    tInstance* const instance = sprite != nullptr ? FindInstance(sprite->m_uiHandle) : nullptr;
    if (instance != nullptr) {
        instance->m_pSprite = sprite;
    }
}

void SpriteManager::Destroy(unsigned const handle) {
    tInstance* const instance = FindInstance(handle);
    if (instance == nullptr) {
        return;
    }
    tHandle& entry = m_lHandles[handle - m_uiFirstHandle];
    tXML* const pack = m_lPacks[static_cast<unsigned>(entry.m_iPack)];
    for (unsigned i = 0; i < instance->m_lPlays.m_uiCount; ++i) {
        // The quads of the parts and the registered callbacks belong to the instance and are freed
        // with it.
        delete instance->m_lPlays[i].m_pQuad;
    }
    for (Wug::ListIterator it = instance->m_lCallbacks.First(); !it.IsEnd(); ++it) {
        delete static_cast<tCallback*>(*it);
    }
    delete instance;

    // The pack's last instance takes the freed slot.
    Wug::ExpList<tInstance*>& instances = pack->m_lInstances;
    // When the destroyed instance was the last one, moved is that instance itself; its pointer is
    // dropped when the count shrinks, and its handle entry is not updated because it is being
    // freed.
    tInstance* const moved = instances[instances.m_uiCount - 1];
    instances[entry.m_uiSlot] = moved;
    --instances.m_uiCount;
    if (moved != instance) {
        m_lHandles[moved->m_uiHandle - m_uiFirstHandle].m_uiSlot = entry.m_uiSlot;
    }
    // Leading free entries leave the table in the next step; a free entry in the middle stays
    // until every entry before it is free too. entry is not used after the memmove, which shifts
    // the entries it refers to.
    entry.m_iPack = -1;

    // Leading free entries leave the table, so handle numbers only ever grow.
    unsigned run = 0;
    while (run < m_lHandles.m_uiCount && m_lHandles[run].m_iPack == -1) {
        ++run;
    }
    if (run != 0) {
        // For example, with a first handle of 5 and entries 5 and 6 both free, run is 2; the rest
        // of the table moves down two places and the first handle becomes 7.
        std::memmove(static_cast<void*>(m_lHandles.m_pData), m_lHandles.m_pData + run,
                     (m_lHandles.m_uiCount - run) * sizeof(tHandle));
        m_lHandles.m_uiCount -= run;
        m_uiFirstHandle += run;
    }
}

unsigned SpriteManager::GetParts(unsigned const handle) const {
    tXML const* const pack = PackOf(handle);
    return pack != nullptr ? pack->m_lParts.m_uiCount : 0;
}

char const* SpriteManager::GetPartName(unsigned const handle, unsigned const part) const {
    tXML const* const pack = PackOf(handle);
    return pack != nullptr && part < pack->m_lParts.m_uiCount ? pack->m_lParts[part]->m_sName
                                                              : nullptr;
}

// Names are compared ignoring case, and the first part with a matching name wins.
int SpriteManager::GetPartIndex(unsigned const handle, char const* const name) const {
    tXML const* const pack = PackOf(handle);
    for (unsigned i = 0; pack != nullptr && name != nullptr && i < pack->m_lParts.m_uiCount; ++i) {
        if (str::icmp(pack->m_lParts[i]->m_sName, name) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

char const* SpriteManager::GetXMLName(unsigned const handle) const {
    tXML const* const pack = PackOf(handle);
    return pack != nullptr ? pack->m_sName : nullptr;
}

TexturedQuad* SpriteManager::GetQuad(unsigned const handle, unsigned const part) const {
    tInstance const* const instance = FindInstance(handle);
    return instance != nullptr && part < instance->m_lPlays.m_uiCount
               ? instance->m_lPlays[part].m_pQuad
               : nullptr;
}

int SpriteManager::GetAnchorIndex(unsigned const handle, unsigned const part,
                                  char const* const name) const {
    // Searches anchors from 1 upward, ignoring case; anchor 0, the pivot, is never matched, and
    // when names repeat the lowest index wins.
    return NamedAnchor(PackOf(handle), part, name);
}

int SpriteManager::AnchorExists(unsigned const handle, unsigned const part,
                                char const* const name) const {
    // Gives the same index, or -1, as GetAnchorIndex rather than a true or false value.
    return NamedAnchor(PackOf(handle), part, name);
}

Vec2D SpriteManager::GetAnchorPos(unsigned const handle, unsigned const part,
                                  unsigned const anchor) const {
    tInstance const* const instance = FindInstance(handle);
    if (instance == nullptr) {
        return Vec2D::ZERO;
    }
    tFrame const* const frame = GetFrame(handle, part);
    // Uses the frame's raw offsets, with no scale or mirroring: at position (100,50) with a pivot
    // of (10,20) and an anchor at (30,5), the result is (120,35). With no frame, both offsets are
    // zero and the result is the instance position.
    return Vec2D(instance->m_fX, instance->m_fY) - AnchorOffset(frame, 0) +
           AnchorOffset(frame, anchor);
}

Vec2D SpriteManager::GetRelativeAnchorPos(unsigned const handle, unsigned const part,
                                          unsigned const anchor) const {
    tFrame const* const frame = GetFrame(handle, part);
    if (frame == nullptr) {
        return Vec2D::ZERO;
    }
    // Adds the left and top trims, so the result is measured from the untrimmed frame's top-left.
    // The left trim is used even when the quad is mirrored.
    return AnchorOffset(frame, anchor) + Vec2D(frame->m_iLeftTrim, frame->m_iTopTrim);
}

template <typename Apply>
void SpriteManager::ForEachQuad(unsigned const handle, Apply const& apply) const {
    tInstance const* const instance = FindInstance(handle);
    // Parts without a quad are skipped; for a handle that is not live, nothing is applied.
    for (unsigned i = 0; instance != nullptr && i < instance->m_lPlays.m_uiCount; ++i) {
        if (instance->m_lPlays[i].m_pQuad != nullptr) {
            apply(*instance->m_lPlays[i].m_pQuad);
        }
    }
}

void SpriteManager::SetPosOfParts(tInstance* const instance, tXML const* const pack) {
    for (unsigned part = 0; part < instance->m_lPlays.m_uiCount; ++part) {
        tPlay const& play = instance->m_lPlays[part];
        tFrame const* const frame = FrameOf(pack, part, play);
        TexturedQuad* const quad = play.m_pQuad;
        if (frame == nullptr || quad == nullptr) {
            continue;
        }
        Vec2D const pivot = AnchorOffset(frame, 0);
        // The pivot is scaled by the quad's current scale, so a later SetScale or Flip does not
        // move the quads until the next placement. For example, at (100,50) with pivot (10,20) and
        // scale 2, the quad sits at (80,10).
        quad->m_vPosition.x = instance->m_fX - pivot.x * quad->m_vScale.x;
        quad->m_vPosition.y = instance->m_fY - pivot.y * quad->m_vScale.y;
        if (quad->m_bFlipped) {
            // When mirrored, with a right trim of 3, a left trim of 1 and a scale of 2, x moves by
            // 4, so 80 becomes 84.
            quad->m_vPosition.x +=
                Fixed(frame->m_iRightTrim - frame->m_iLeftTrim) * quad->m_vScale.x;
        }
        quad->m_vPosition.z = instance->m_fZ;
    }
}

void SpriteManager::SetPos(unsigned const handle, Fixed const x, Fixed const y, Fixed const z) {
    tInstance* const instance = FindInstance(handle);
    if (instance == nullptr) {
        return;
    }
    instance->m_fX = x;
    instance->m_fY = y;
    instance->m_fZ = z;
    SetPosOfParts(instance, PackOf(handle));
}

void SpriteManager::SetTiltOriginOfParts(tInstance* const instance, tXML const* const pack,
                                         Vec2D const& origin) {
    for (unsigned part = 0; part < instance->m_lPlays.m_uiCount; ++part) {
        tPlay& play = instance->m_lPlays[part];
        // The origin is stored on each play even when the part has no frame or quad, so the part
        // keeps it.
        play.m_vTiltOrigin = origin;
        tFrame const* const frame = FrameOf(pack, part, play);
        if (frame != nullptr && play.m_pQuad != nullptr) {
            // The quad's origin is measured from the trimmed image: an origin of (16,16) with an
            // on-screen left trim of 4 and a top trim of 2 becomes (12,14).
            play.m_pQuad->m_vTiltOrigin =
                origin - Vec2D(LeftTrimOnScreen(frame, play.m_pQuad), frame->m_iTopTrim);
        }
    }
}

void SpriteManager::SetTiltOrigin(unsigned const handle, Vec2D const& origin) {
    tInstance* const instance = FindInstance(handle);
    if (instance != nullptr) {
        SetTiltOriginOfParts(instance, PackOf(handle), origin);
    }
}

void SpriteManager::SetTilt(unsigned const handle, Fixed const angle) {
    // A mirrored part turns the other way: 2 pi - angle.
    ForEachQuad(handle, [angle](TexturedQuad& quad) {
        // The mirroring is read when this is called; a later Flip does not recompute the tilt.
        quad.m_fTilt = quad.m_bFlipped ? Fixed::FromRaw(411775) - angle : angle;
    });
}

Fixed SpriteManager::GetTilt(unsigned const handle) const {
    // Reads part 0 only, and returns the default when that part has no quad; the same holds for
    // GetScale and GetColor.
    TexturedQuad const* const quad = GetQuad(handle, 0);
    return quad != nullptr ? quad->m_fTilt : Fixed();
}

void SpriteManager::Flip(unsigned const handle, bool const on) {
    ForEachQuad(handle, [on](TexturedQuad& quad) { quad.m_bFlipped = on; });
}

void SpriteManager::SetScale(unsigned const handle, Vec2D const& scale) {
    ForEachQuad(handle, [&scale](TexturedQuad& quad) { quad.m_vScale = scale; });
}

Vec2D SpriteManager::GetScale(unsigned const handle) const {
    TexturedQuad const* const quad = GetQuad(handle, 0);
    return quad != nullptr ? quad->m_vScale : Vec2D(1, 1);
}

void SpriteManager::SetParallax(unsigned const handle, Fixed const factor) {
    ForEachQuad(handle, [factor](TexturedQuad& quad) { quad.m_fParallax = factor; });
}

void SpriteManager::SetParallaxOrigin(unsigned const handle, Vec2D const& origin) {
    ForEachQuad(handle, [&origin](TexturedQuad& quad) { quad.m_vParallaxOrigin = origin; });
}

void SpriteManager::SetTransform(unsigned const handle, math::Matrix4 const& transform) {
    ForEachQuad(handle, [&transform](TexturedQuad& quad) { quad.m_mTransform = transform; });
}

void SpriteManager::SetMdlViewType(unsigned const handle, State::eMdlViewType const type) {
    ForEachQuad(handle, [type](TexturedQuad& quad) { quad.SetMdlViewType(type); });
}

void SpriteManager::SetIgnoreOffset(unsigned const handle, bool const on) {
    ForEachQuad(handle, [on](TexturedQuad& quad) { quad.m_bIgnoreOffset = on; });
}

void SpriteManager::SetColor(unsigned const handle, Color4 const& color) {
    ForEachQuad(handle, [&color](TexturedQuad& quad) { quad.SetColor(color); });
}

Color4 SpriteManager::GetColor(unsigned const handle) const {
    TexturedQuad const* const quad = GetQuad(handle, 0);
    return quad != nullptr ? quad->m_color : Color4{1, 1, 1, 1};
}

void SpriteManager::SetStencil(unsigned const handle, bool const on) {
    // These material setters change the material of each quad of the instance.
    ForEachQuad(handle, [on](TexturedQuad& quad) { quad.m_pMaterial->m_bStencil = on; });
}

void SpriteManager::SetZFunction(unsigned const handle, State::eDepthFunc const function) {
    ForEachQuad(handle,
                [function](TexturedQuad& quad) { quad.m_pMaterial->m_eDepthFunc = function; });
}

void SpriteManager::SetAdditive(unsigned const handle, bool const on) {
    ForEachQuad(handle, [on](TexturedQuad& quad) {
        // The source factor is set to one both ways; only the destination factor switches, between
        // one when on and zero when off.
        quad.m_pMaterial->m_eBlendSrc = State::kBlendOne;
        quad.m_pMaterial->m_eBlendDst = on ? State::kBlendOne : State::kBlendZero;
    });
}

void SpriteManager::SetABlend(unsigned const handle, bool const on) {
    ForEachQuad(handle, [on](TexturedQuad& quad) { quad.m_pMaterial->m_bBlend = on; });
}

void SpriteManager::SetATest(unsigned const handle, bool const on) {
    ForEachQuad(handle, [on](TexturedQuad& quad) { quad.m_pMaterial->m_bAlphaTest = on; });
}

void SpriteManager::SetZTest(unsigned const handle, bool const on) {
    ForEachQuad(handle, [on](TexturedQuad& quad) { quad.m_pMaterial->m_bDepthTest = on; });
}

void SpriteManager::SetZWrite(unsigned const handle, bool const on) {
    ForEachQuad(handle, [on](TexturedQuad& quad) { quad.m_pMaterial->m_bDepthWrite = on; });
}

void SpriteManager::LoadToVRAM(unsigned const handle, bool const keep) {
    // The pages belong to the pack, so uploading or unloading them affects every instance of that
    // pack.
    tXML const* const pack = PackOf(handle);
    for (unsigned i = 0; pack != nullptr && i < pack->m_lPages.m_uiCount; ++i) {
        Texture* const page = pack->m_lPages[i].m_pTexture;
        // Uploading again would only be refused: the pixels went with the first upload.
        if (!page->IsInVRAM()) {
            page->VramUpload(keep);
        }
    }
}

void SpriteManager::UnloadFromVRAM(unsigned const handle) {
    tXML const* const pack = PackOf(handle);
    for (unsigned i = 0; pack != nullptr && i < pack->m_lPages.m_uiCount; ++i) {
        pack->m_lPages[i].m_pTexture->UnloadFromVRAM();
    }
}

int SpriteManager::GetVRAMSize(unsigned const handle) const {
    tXML const* const pack = PackOf(handle);
    int bytes = 0;
    for (unsigned i = 0; pack != nullptr && i < pack->m_lPages.m_uiCount; ++i) {
        // Sums the byte counts recorded on the pack's pages, as each texture holds them.
        bytes += pack->m_lPages[i].m_pTexture->m_iVRAMBytes;
    }
    return bytes;
}

Box SpriteManager::GetBox(unsigned const handle) const {
    TexturedQuad const* const quad = GetQuad(handle, 0);
    tFrame const* const frame = GetFrame(handle, 0);
    if (quad == nullptr || frame == nullptr) {
        return Box{};
    }
    Vec2D const scale = quad->m_vScale;
    // Mirroring swaps the trims, so the left edge uses the frame's right trim. For example, with x
    // at 100, a left trim of 2, a right trim of 3, a width of 20 and a scale of 1, the box runs
    // from 98 to 123.
    int const leftTrim = LeftTrimOnScreen(frame, quad);
    int const rightTrim = quad->m_bFlipped ? frame->m_iLeftTrim : frame->m_iRightTrim;
    Box box;
    box.left = quad->m_vPosition.x - Fixed(leftTrim) * scale.x;
    box.right = quad->m_vPosition.x + Fixed(rightTrim + frame->m_iWidth) * scale.x;
    box.top = quad->m_vPosition.y - Fixed(frame->m_iTopTrim) * scale.y;
    box.bottom = quad->m_vPosition.y + Fixed(frame->m_iBottomTrim + frame->m_iHeight) * scale.y;
    if (!BaseQuad::s_bParallax) {
        return box;
    }
    Fixed const parallax = quad->m_fParallax;
    // A factor of zero or less would divide by zero or flip the box in the lines below; instead
    // the box runs from -32768 to the largest Fixed value on both axes.
    if (parallax <= 0) {
        return Box{Fixed(-32768), Fixed(-32768), math::FIXED_MAX, math::FIXED_MAX};
    }
    Vec2D const origin = quad->m_vParallaxOrigin;
    Fixed const farX = origin.x + Fixed(static_cast<int>(Draw::s_uiViewWidth));
    Fixed const farY = origin.y + Fixed(static_cast<int>(Draw::s_uiViewHeight));
    // Left and top are scaled toward the far corner, which is the origin plus the view size; right
    // and bottom are scaled toward the origin itself. With origin x 0 and a factor of 2, a right
    // edge of 200 becomes 100.
    box.left = farX + (box.left - farX) / parallax;
    box.right = origin.x + (box.right - origin.x) / parallax;
    box.top = farY + (box.top - farY) / parallax;
    box.bottom = origin.y + (box.bottom - origin.y) / parallax;
    return box;
}

Box SpriteManager::GetCustomBox(unsigned const handle) const {
    tInstance const* const instance = FindInstance(handle);
    if (instance == nullptr) {
        return Box{};
    }
    // The pack is known here because the instance was found. The stored values are distances: at
    // (100,50) with a custom box of (8,16,8,0), the result is (92,34,108,50).
    Box const& custom = PackOf(handle)->m_customBox;
    return Box{instance->m_fX - custom.left, instance->m_fY - custom.top,
               instance->m_fX + custom.right, instance->m_fY + custom.bottom};
}

Box SpriteManager::GetStaticCustomBox(unsigned const handle) const {
    tXML const* const pack = PackOf(handle);
    return pack != nullptr ? pack->m_customBox : Box{};
}

bool SpriteManager::HasCustomBox(unsigned const handle) const {
    Box const box = GetStaticCustomBox(handle);
    // True only when the stored right and left values differ and the stored bottom and top values
    // differ too.
    return box.right != box.left && box.bottom != box.top;
}

void SpriteManager::Draw(unsigned const handle) const {
    tInstance const* const instance = FindInstance(handle);
    tXML const* const pack = PackOf(handle);
    for (unsigned part = 0; instance != nullptr && part < instance->m_lPlays.m_uiCount; ++part) {
        tPlay const& play = instance->m_lPlays[part];
        // A part whose anim has no frame keeps no picture to show.
        if (play.m_pQuad != nullptr && FrameOf(pack, part, play) != nullptr) {
            play.m_pQuad->Render();
        }
    }
}

}  // namespace gfx
