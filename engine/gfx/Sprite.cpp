// gfx::Sprite: entity types, properties, the anim lookups of part 0, the alpha hit test and the
// operations forwarded to the sprite manager.
#include "gfx/Sprite.h"

#include "base/Str.h"
#include "gfx/TexturedQuad.h"

namespace gfx {

// Null until the first AddEntityType; ReleaseEntityTypes frees it.
Wug::ExpList<Sprite::tEntity>* Sprite::s_vEntities = nullptr;
// Numbers start at 1, so the first SpriteRegister gives 1; s_uiSpriteType stays 0 until then.
unsigned Sprite::s_uiType = 1;
unsigned Sprite::s_uiSpriteType = 0;

namespace {

constexpr unsigned kEntityGrow = 64;
constexpr unsigned kPropertyGrow = 4;

}  // namespace

void Sprite::tFltProperty::Copy(tProperty const* const from) {
    // The kinds are compared through GetType before the cast, and a null or different kind is
    // ignored.
    if (from != nullptr && from->GetType() == GetType()) {
        m_fValue = static_cast<tFltProperty const*>(from)->m_fValue;
    }
}

void Sprite::tIntProperty::Copy(tProperty const* const from) {
    if (from != nullptr && from->GetType() == GetType()) {
        m_iValue = static_cast<tIntProperty const*>(from)->m_iValue;
    }
}

Sprite::tStringProperty::~tStringProperty() {
    // The text must come from new[] or be null.
    delete[] m_sValue;
}

void Sprite::tStringProperty::Copy(tProperty const* const from) {
    if (from == nullptr || from->GetType() != GetType()) {
        return;
    }
    char const* const text = static_cast<tStringProperty const*>(from)->m_sValue;
    // The copy is taken before the old text is freed, so copying a property into itself keeps its
    // text.
    char* const copy = text != nullptr ? str::dup(text) : nullptr;
    delete[] m_sValue;
    m_sValue = copy;
}

void Sprite::tListProperty::Copy(tProperty const* const from) {
    if (from != nullptr && from->GetType() == GetType()) {
        // The item list is not copied, and the selection is not checked against it.
        m_iSelected = static_cast<tListProperty const*>(from)->m_iSelected;
    }
}

void Sprite::tSliderProperty::Copy(tProperty const* const from) {
    if (from != nullptr && from->GetType() == GetType()) {
        // The range is not copied.
        m_iValue = static_cast<tSliderProperty const*>(from)->m_iValue;
    }
}

Sprite::Sprite(unsigned const handle) : m_uiHandle(handle), m_lProperties(kPropertyGrow) {}

Sprite::~Sprite() {
    // A dead handle (its instance ended itself) is ignored by the manager.
    if (Manager() != nullptr) {
        Manager()->Destroy(m_uiHandle);
    }
}

void Sprite::AddEntityType(char const* const name, CreateFunc const create,
                           RegisterFunc const reg) {
    if (s_vEntities == nullptr) {
        s_vEntities = new Wug::ExpList<tEntity>(kEntityGrow);
    }
    // The name is duplicated, so the caller's string need not outlive the call; reg runs after the
    // entry is added.
    s_vEntities->Add(tEntity{str::dup(name), create});
    if (reg != nullptr) {
        reg();
    }
}

Sprite* Sprite::CreateEntity(char const* const type, char const* const pack) {
    // A null registry or type ends the search at once, and the first entry with the name wins.
    for (unsigned i = 0; s_vEntities != nullptr && type != nullptr && i < s_vEntities->m_uiCount;
         ++i) {
        tEntity const& entity = (*s_vEntities)[i];
        if (str::cmp(entity.m_sName, type) == 0) {
            // The pack string is passed to the create function unchanged.
            return entity.m_pCreate(pack);
        }
    }
    return nullptr;
}

void Sprite::SpriteRegister() {
    // Takes the next number and advances the counter; after ReleaseEntityTypes the first number
    // handed out is 0.
    s_uiSpriteType = s_uiType++;
}

Sprite* Sprite::SpriteCreate(char const* const pack) {
    // The manager instance must exist, since it is used here without a check.
    Sprite* const sprite = new Sprite(Manager()->CreateHandle(pack));
    Manager()->Link(sprite);
    return sprite;
}

void Sprite::ReleaseEntityTypes() {
    if (s_vEntities == nullptr) {
        return;
    }
    // Only the names are owned; the entries otherwise hold function pointers. s_uiSpriteType keeps
    // its value.
    for (unsigned i = 0; i < s_vEntities->m_uiCount; ++i) {
        delete[](*s_vEntities)[i].m_sName;
    }
    delete s_vEntities;
    s_vEntities = nullptr;
    s_uiType = 0;
}

void Sprite::Update(math::Fixed const dt) {
    Manager()->Update(m_uiHandle, dt);
}

void Sprite::UpdatePos() {
    Manager()->Update(m_uiHandle, 0);
}

void Sprite::Draw() const {
    if (!m_bHidden) {
        Manager()->Draw(m_uiHandle);
    }
}

void Sprite::SetAnim(char const* const name) const {
    Manager()->SetAnim(m_uiHandle, name);
}

void Sprite::SetAnim(unsigned const tag) const {
    Manager()->SetAnim(m_uiHandle, tag);
}

Box Sprite::GetBox() const {
    return Manager()->GetBox(m_uiHandle);
}

Box Sprite::GetCustomBox() const {
    return Manager()->GetCustomBox(m_uiHandle);
}

Box Sprite::GetStaticCustomBox() const {
    return Manager()->GetStaticCustomBox(m_uiHandle);
}

bool Sprite::HasCustomBox() const {
    return Manager()->HasCustomBox(m_uiHandle);
}

int Sprite::GetAnimIndex(char const* const name) const {
    SpriteManager::tXML const* const pack = Manager()->GetPack(m_uiHandle);
    if (pack == nullptr || pack->m_lParts.m_uiCount == 0 || name == nullptr) {
        return -1;
    }
    Wug::List<SpriteManager::tAnim*> const& anims = pack->m_lParts[0]->m_lAnims;
    // Counting down with a-- > 0 visits count - 1 down to 0 without unsigned wrap. For 3 anims it
    // checks 2, 1 and 0, so the last match wins.
    for (unsigned a = anims.m_uiCount; a-- > 0;) {
        // Anims without a name are skipped.
        if (anims[a]->m_sName != nullptr && str::icmp(anims[a]->m_sName, name) == 0) {
            return static_cast<int>(a);
        }
    }
    return -1;
}

int Sprite::GetAnimIndex(unsigned const tag) const {
    SpriteManager::tXML const* const pack = Manager()->GetPack(m_uiHandle);
    if (pack == nullptr || pack->m_lParts.m_uiCount == 0) {
        return -1;
    }
    Wug::List<SpriteManager::tAnim*> const& anims = pack->m_lParts[0]->m_lAnims;
    for (unsigned a = anims.m_uiCount; a-- > 0;) {
        // The tag is compared as an int.
        if (anims[a]->m_iTag == static_cast<int>(tag)) {
            return static_cast<int>(a);
        }
    }
    return -1;
}

char const* Sprite::GetAnimNameWithTag(unsigned const tag, unsigned const part) const {
    // The index is found in part 0 but the name is read from part, so the result matches the tag
    // only when part lists its anims in part 0's order.
    int const anim = GetAnimIndex(tag);
    if (anim < 0) {
        return "";
    }
    char const* const name = GetAnimName(static_cast<unsigned>(anim), part);
    // A null name also becomes "", so the result is never null.
    return name != nullptr ? name : "";
}

char const* Sprite::GetAnimName(unsigned const anim, unsigned const part) const {
    SpriteManager::tXML const* const pack = Manager()->GetPack(m_uiHandle);
    // Null for a missing pack or an out-of-range part or anim; a found anim may still have a null
    // name.
    if (pack == nullptr || part >= pack->m_lParts.m_uiCount ||
        anim >= pack->m_lParts[part]->m_lAnims.m_uiCount) {
        return nullptr;
    }
    return pack->m_lParts[part]->m_lAnims[anim]->m_sName;
}

unsigned Sprite::GetAnims(unsigned const part) const {
    SpriteManager::tXML const* const pack = Manager()->GetPack(m_uiHandle);
    // 0 for a missing pack or an out-of-range part.
    return pack != nullptr && part < pack->m_lParts.m_uiCount
               ? pack->m_lParts[part]->m_lAnims.m_uiCount
               : 0;
}

Sprite::tProperty* Sprite::GetPropertyByName(char const* const name) const {
    // A null name finds nothing, and properties without a name are skipped.
    for (unsigned i = 0; name != nullptr && i < m_lProperties.m_uiCount; ++i) {
        tProperty* const property = m_lProperties[i];
        if (property->m_sName != nullptr && str::icmp(property->m_sName, name) == 0) {
            return property;
        }
    }
    return nullptr;
}

bool Sprite::IsPointInside(math::Vec2D const point) const {
    TexturedQuad const* const quad = GetQuad(0);
    SpriteManager::tFrame const* const frame = Manager()->GetFrame(m_uiHandle, 0);
    // False when part 0 has no quad or frame.
    if (quad == nullptr || frame == nullptr) {
        return false;
    }
    // Example: box.left 100, point.x 130, scale 2 and left trim 5 give u = 15 - 5 = 10. Mirrored,
    // with right trim 3 and width 40, u is 15 - 3 = 12 and then 40 - 12 = 28.
    Box const box = GetBox();
    // The box includes the trimmed margins; the stored image starts after the left and top
    // ones (the right trim is on the left of a mirrored frame).
    int u = ((point.x - box.left) / quad->m_vScale.x).ToInt() -
            (quad->m_bFlipped ? frame->m_iRightTrim : frame->m_iLeftTrim);
    int const v = ((point.y - box.top) / quad->m_vScale.y).ToInt() - frame->m_iTopTrim;
    // Mirroring counts u from the right edge of the unscaled width.
    if (quad->m_bFlipped) {
        u = (quad->m_fWidth - math::Fixed(u)).ToInt();
    }
    return GetTextureAlpha(u, v);
}

bool Sprite::GetTextureAlpha(int const x, int const y) const {
    TexturedQuad const* const quad = GetQuad(0);
    // False without a quad; any nonzero alpha counts as a hit.
    return quad != nullptr && quad->GetTextureAlpha(x, y) != 0;
}

// This and every call below pass this sprite's handle to the manager, which must exist.
TexturedQuad* Sprite::GetQuad(unsigned const part) const {
    return Manager()->GetQuad(m_uiHandle, part);
}
int Sprite::GetVRAMSize() const {
    return Manager()->GetVRAMSize(m_uiHandle);
}
void Sprite::UnloadFromVRAM() const {
    Manager()->UnloadFromVRAM(m_uiHandle);
}
void Sprite::LoadToVRAM(bool const keep) const {
    Manager()->LoadToVRAM(m_uiHandle, keep);
}
bool Sprite::IsLooping(unsigned const part) const {
    return Manager()->IsLooping(m_uiHandle, part);
}
math::Fixed Sprite::GetTilt() const {
    return Manager()->GetTilt(m_uiHandle);
}
void Sprite::SetTilt(math::Fixed const angle) const {
    Manager()->SetTilt(m_uiHandle, angle);
}
void Sprite::SetTiltOrigin(math::Vec2D const& origin) const {
    Manager()->SetTiltOrigin(m_uiHandle, origin);
}
math::Fixed Sprite::GetAnimStatus() const {
    return Manager()->GetAnimStatus(m_uiHandle);
}
bool Sprite::HasAnimationFinished(unsigned const part) const {
    return Manager()->HasAnimationFinished(m_uiHandle, part);
}
bool Sprite::IsPlaying() const {
    return Manager()->IsPlaying(m_uiHandle);
}
void Sprite::SetParallaxOrigin(math::Vec2D const& origin) const {
    Manager()->SetParallaxOrigin(m_uiHandle, origin);
}
math::Vec2D Sprite::GetScale() const {
    return Manager()->GetScale(m_uiHandle);
}
void Sprite::SetScale(math::Vec2D const& scale) const {
    Manager()->SetScale(m_uiHandle, scale);
}
void Sprite::SetParallax(math::Fixed const factor) const {
    Manager()->SetParallax(m_uiHandle, factor);
}
void Sprite::SetTransform(math::Matrix4 const& transform) const {
    Manager()->SetTransform(m_uiHandle, transform);
}
void Sprite::SetMdlViewType(State::eMdlViewType const type) const {
    Manager()->SetMdlViewType(m_uiHandle, type);
}
void Sprite::SetIgnoreOffset(bool const on) const {
    Manager()->SetIgnoreOffset(m_uiHandle, on);
}
void Sprite::SetAdditive(bool const on) const {
    Manager()->SetAdditive(m_uiHandle, on);
}
void Sprite::SetABlend(bool const on) const {
    Manager()->SetABlend(m_uiHandle, on);
}
void Sprite::SetATest(bool const on) const {
    Manager()->SetATest(m_uiHandle, on);
}
void Sprite::SetStencil(bool const on) const {
    Manager()->SetStencil(m_uiHandle, on);
}
void Sprite::SetZWrite(bool const on) const {
    Manager()->SetZWrite(m_uiHandle, on);
}
void Sprite::SetZTest(bool const on) const {
    Manager()->SetZTest(m_uiHandle, on);
}
void Sprite::SetZFunc(State::eDepthFunc const function) const {
    // Forwards to the manager's SetZFunction.
    Manager()->SetZFunction(m_uiHandle, function);
}
void Sprite::SetColor(Color4 const& color) const {
    Manager()->SetColor(m_uiHandle, color);
}
char const* Sprite::GetXMLName() const {
    return Manager()->GetXMLName(m_uiHandle);
}
void Sprite::Flip(bool const on) const {
    Manager()->Flip(m_uiHandle, on);
}
char const* Sprite::GetPartName(unsigned const part) const {
    return Manager()->GetPartName(m_uiHandle, part);
}
unsigned Sprite::GetParts() const {
    return Manager()->GetParts(m_uiHandle);
}
math::Vec2D Sprite::GetRelativeAnchorPos(unsigned const part, unsigned const anchor) const {
    return Manager()->GetRelativeAnchorPos(m_uiHandle, part, anchor);
}
math::Vec2D Sprite::GetAnchorPos(unsigned const part, unsigned const anchor) const {
    return Manager()->GetAnchorPos(m_uiHandle, part, anchor);
}
int Sprite::AnchorExists(unsigned const part, char const* const name) const {
    return Manager()->AnchorExists(m_uiHandle, part, name);
}
int Sprite::GetAnchorIndex(unsigned const part, char const* const name) const {
    return Manager()->GetAnchorIndex(m_uiHandle, part, name);
}
int Sprite::GetPartIndex(char const* const name) const {
    return Manager()->GetPartIndex(m_uiHandle, name);
}
unsigned Sprite::GetLastFrame(unsigned const part) const {
    return Manager()->GetLastFrame(m_uiHandle, part);
}
unsigned Sprite::GetCurrentFrame(unsigned const part) const {
    return Manager()->GetCurrentFrame(m_uiHandle, part);
}
Walk* Sprite::GetCurrentWalk(unsigned const part) const {
    return Manager()->GetCurrentWalk(m_uiHandle, part);
}
int Sprite::GetCurrentAnimTag(unsigned const part) const {
    return Manager()->GetCurrentAnimTag(m_uiHandle, part);
}
unsigned Sprite::GetCurrentAnim(unsigned const part) const {
    return Manager()->GetCurrentAnim(m_uiHandle, part);
}
void Sprite::SetPartAnimIndex(unsigned const part, unsigned const anim) const {
    Manager()->SetPartAnimIndex(m_uiHandle, part, anim);
}
void Sprite::SetAnimIndex(unsigned const anim) const {
    Manager()->SetAnimIndex(m_uiHandle, anim);
}
void Sprite::SetAnimStatus(math::Fixed const status) const {
    Manager()->SetAnimStatus(m_uiHandle, status);
}
void Sprite::SetAnimSpeedFactor(math::Fixed const factor) const {
    Manager()->SetAnimSpeedFactor(m_uiHandle, factor);
}
void Sprite::SetAnimDuration(math::Fixed const duration, unsigned const anim,
                             unsigned const part) const {
    // The manager takes the duration first, ahead of the handle.
    Manager()->SetAnimDuration(duration, m_uiHandle, anim, part);
}
math::Fixed Sprite::GetAnimDuration(unsigned const anim, unsigned const part) const {
    return Manager()->GetAnimDuration(m_uiHandle, anim, part);
}

}  // namespace gfx
