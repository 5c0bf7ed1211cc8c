/*
 * Keeps the entity tree: each entity owns an ordered list of child pointers, and the per-frame and
 * load/unload calls walk it from parent to children, skipping disabled or hidden subtrees.
 * AddChild sets parent links and RemoveChild clears them; the search helpers below use those links
 * to climb the tree and use the child lists to descend it. Properties pass through a
 * PropertyStream in two modes: collect reads the fields out, and apply writes stream values back.
 * WriteProperties and ReadProperties wrap those two modes around XML. Entity2D stores rotation in
 * radians but exchanges degrees with the stream, choosing degrees that convert back exactly. The
 * factory maps type names to creation functions.
 */
#include "ent/Entity.h"

#include "base/Str.h"
#include "ent/EntityManager.h"
#include "ent/PropertyStream.h"
#include "ent/PropertyText.h"
#include "math/Trig.h"
#include "xml/Writer.h"

#include <climits>
#include <cstdint>

namespace ent {

// The counter is constant-initialised to zero before any dynamic initialiser runs. Within this
// file the type numbers below are taken in the order written, but the language does not fix the
// order against other files, so no code should depend on a particular number.
unsigned s_uiNumEntities = 0;
unsigned const Entity2D::s_uiEntity2DTypeID = s_uiNumEntities++;
unsigned const GroupNode::s_uiGroupNodeTypeID = s_uiNumEntities++;
EntityFactory* EntityFactory::m_pInstance = nullptr;

// The Id is the manager's current value, read before the increment.
Entity::Entity() : m_lChildren(kGrow), m_iId(EntityManager::m_iCurrentEntityID) {
    // A file may hold the largest Id: the count then stays there rather than overflow.
    if (EntityManager::m_iCurrentEntityID < INT_MAX) {
        ++EntityManager::m_iCurrentEntityID;
    }
    // Derived classes get their own name pattern only later, through SetDefaultName, which
    // EntityFactory::Create calls after construction.
    SetNameFrom("Entity%d");
}

Entity::~Entity() {}

void Entity::SetNameFrom(char const* const pattern) {
    // For example, the pattern "Sprite%d" with Id 7 gives "Sprite7".
    str::print(m_aName, sizeof(m_aName), pattern, m_iId);
}

void Entity::SetDefaultName() {
    SetNameFrom("Entity%d");
}

bool Entity::IsA(char const* const typeName) const {
    // A null name never matches. Entity2D's numeric IsA also accepts the base type number, but
    // this string form compares with GetTypeName alone.
    return typeName != nullptr && str::cmp(typeName, GetTypeName()) == 0;
}

void Entity::LoadToVRAM() {
    // Children are loaded before the flag is set. UnloadFromVRAM does the same, so a parent's flag
    // changes only after its whole subtree has changed.
    for (unsigned i = 0; i < m_lChildren.m_uiCount; ++i) {
        m_lChildren[i]->LoadToVRAM();
    }
    m_bInVRAM = true;
}

void Entity::UnloadFromVRAM() {
    for (unsigned i = 0; i < m_lChildren.m_uiCount; ++i) {
        m_lChildren[i]->UnloadFromVRAM();
    }
    m_bInVRAM = false;
}

void Entity::Update(math::Fixed const dt) {
    // A child's update may add or remove children: the count is read each time.
    for (unsigned i = 0; i < m_lChildren.m_uiCount; ++i) {
        // The parent checks the flag, so a disabled child's whole subtree is skipped, while an
        // entity's own Update never checks its own m_bEnabled.
        if (m_lChildren[i]->m_bEnabled) {
            m_lChildren[i]->Update(dt);
        }
    }
}

void Entity::Render() {
    for (unsigned i = 0; i < m_lChildren.m_uiCount; ++i) {
        // As in Update, a hidden child hides its whole subtree, and Render itself does not check
        // the entity's own m_bVisible.
        if (m_lChildren[i]->m_bVisible) {
            m_lChildren[i]->Render();
        }
    }
}

void Entity::Uninit() {
    // Each child is uninitialised before it is deleted, so its own children go first. The count is
    // zeroed afterwards so the list keeps no deleted pointers. The entity itself stays alive.
    for (unsigned i = 0; i < m_lChildren.m_uiCount; ++i) {
        m_lChildren[i]->Uninit();
        delete m_lChildren[i];
    }
    m_lChildren.m_uiCount = 0;
}

void Entity::InitLinks() {
    for (unsigned i = 0; i < m_lChildren.m_uiCount; ++i) {
        m_lChildren[i]->InitLinks();
    }
}

void Entity::Serialize(PropertyStream* const stream) {
    // The name buffer's own size bounds a name read from a file.
    Property::Params name;
    name.m_uiMaxLength = sizeof(m_aName);
    stream->Serialize(kPropertyString, "Name", m_aName, &name);
    stream->Serialize(kPropertyInt, "Id", &m_iId, nullptr);
    stream->Serialize(kPropertyBool, "Visible", &m_bVisible, nullptr);
    stream->Serialize(kPropertyBool, "Enabled", &m_bEnabled, nullptr);
}

void Entity::AddChild(Entity* const child) {
    // An entity already under a parent, including this one, is first removed there with the order
    // kept. Re-adding an existing child therefore moves it to the end.
    if (child->m_pParent != nullptr) {
        child->m_pParent->RemoveChild(child, true);
    }
    m_lChildren.Add(child);
    child->m_pParent = this;
}

void Entity::RemoveChild(Entity* const child, bool const keepOrder) {
    // Only the first occurrence is removed. For example, [A,B,C,D] without B gives [A,C,D] with
    // keepOrder, and [A,D,C] without it, where the last child fills the hole.
    unsigned const count = m_lChildren.m_uiCount;
    for (unsigned i = 0; i < count; ++i) {
        if (m_lChildren[i] != child) {
            continue;
        }
        if (keepOrder) {
            for (unsigned j = i + 1; j < count; ++j) {
                m_lChildren[j - 1] = m_lChildren[j];
            }
        } else {
            m_lChildren[i] = m_lChildren[count - 1];
        }
        m_lChildren.m_uiCount = count - 1;
        break;
    }
    child->m_pParent = nullptr;
}

void Entity::AddChildBefore(Entity* const child, Entity* const sibling) {
    // AddChild appends the child, and then it is shifted back. For example, [A,B,C] with X and
    // sibling B becomes [A,B,C,X]; B is found at 1, so place is 2, C moves to 3 and the result is
    // [A,B,X,C]. When the sibling is not found, place stays 0 and X goes first.
    AddChild(child);
    unsigned const last = m_lChildren.m_uiCount - 1;
    unsigned place = 0;
    for (unsigned i = 0; i < last; ++i) {
        if (m_lChildren[i] == sibling) {
            place = i + 1;
            break;
        }
    }
    for (unsigned j = last; j > place; --j) {
        m_lChildren[j] = m_lChildren[j - 1];
    }
    m_lChildren[place] = child;
}

Entity* Entity::AddAutoChild(char const* const typeName, char const* const name) {
    // Only direct children are searched, and a child of that name is returned whatever its type.
    for (unsigned i = 0; i < m_lChildren.m_uiCount; ++i) {
        if (str::cmp(m_lChildren[i]->m_aName, name) == 0) {
            return m_lChildren[i];
        }
    }
    if (EntityFactory::m_pInstance == nullptr) {
        return nullptr;
    }
    Entity* const child = EntityFactory::m_pInstance->Create(typeName);
    if (child == nullptr) {
        return nullptr;
    }
    // The name is copied before AddChild and the init calls, so PreInit and PostInit already see
    // both the name and the parent link.
    str::cpy(child->m_aName, sizeof(child->m_aName), name);
    AddChild(child);
    child->PreInit();
    child->PostInit();
    return child;
}

namespace {

// Depth-first over the descendants: each child, then its own descendants, then the next child.
template <typename Match>
Entity* FindBelow(Entity* const entity, Match const& match) {
    // The recursion goes as deep as the tree, and the entity passed in is never tested itself.
    for (unsigned i = 0; i < entity->GetChildCount(); ++i) {
        Entity* const child = entity->GetChild(i);
        if (match(child)) {
            return child;
        }
        if (Entity* const found = FindBelow(child, match)) {
            return found;
        }
    }
    return nullptr;
}

template <typename Match>
Entity* FindAbove(Entity* entity, Match const& match) {
    // Starts with the entity itself and climbs the m_pParent links until it reaches the root's
    // null parent.
    for (; entity != nullptr; entity = entity->m_pParent) {
        if (match(entity)) {
            return entity;
        }
    }
    return nullptr;
}

}  // namespace

Entity* Entity::GetChildByID(int const id) {
    // Only the subtree is searched, so this entity's own Id is never matched.
    return FindBelow(this, [id](Entity* e) { return e->m_iId == id; });
}

Entity* Entity::GetChildByName(char const* const name) {
    return FindBelow(this, [name](Entity* e) { return str::cmp(e->m_aName, name) == 0; });
}

Entity* Entity::FindPrecursor(unsigned const typeId) {
    return FindAbove(this, [typeId](Entity* e) { return e->IsA(typeId); });
}

Entity* Entity::FindPrecursor(char const* const typeName) {
    return FindAbove(this, [typeName](Entity* e) { return e->IsA(typeName); });
}

Entity* Entity::FindSuccessor(unsigned const typeId) {
    auto const match = [typeId](Entity* e) { return e->IsA(typeId); };
    // The entity itself is tested first, because FindBelow starts at the children.
    return match(this) ? this : FindBelow(this, match);
}

Entity* Entity::FindSuccessor(char const* const typeName) {
    auto const match = [typeName](Entity* e) { return e->IsA(typeName); };
    return match(this) ? this : FindBelow(this, match);
}

bool Entity::WriteProperties(xml::Writer* const writer) {
    PropertyStream stream(PropertyStream::kCollect);
    // Serialize runs first to gather every property; then the properties element is opened, filled
    // from the stream and closed.
    Serialize(&stream);
    writer->WriteElement("properties", false, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr);
    writer->WriteLineBreak();
    bool const written = stream.WriteToXML(writer);
    writer->WriteClosingTag("properties");
    writer->WriteLineBreak();
    // False when the stream could not write or when the writer failed at any step.
    return written && !writer->HasFailed();
}

void Entity::ReadProperties(xml::Element const* const element) {
    PropertyStream stream(PropertyStream::kApply);
    // The stream is filled from the XML before Serialize runs, because in apply mode Serialize
    // copies the stream's values into the fields.
    stream.ReadFromXML(element, nullptr);
    Serialize(&stream);
}

namespace {

// One raw unit, the smallest step of the fixed-point type; the searches below move by it.
constexpr math::Fixed kOneRaw = math::Fixed::FromRaw(1);
// Further than this from the plain conversion no degrees give the radians back.
constexpr int kDegreeSteps = 128;

// How a stream's degrees become the rotation: 16.16 products and quotients.
math::Fixed DegreesToRadians(math::Fixed const degrees) {
    // For example, 90 degrees gives about 1.5708.
    return degrees * math::kPi / math::Fixed(180);
}

// The degrees to write for a rotation: of the degrees that convert back to exactly these
// radians, the one of shortest text, so that a file read and saved again keeps its angles. The
// plain conversion when none does (angles too large for the conversion).
math::Fixed RadiansToDegrees(math::Fixed const radians) {
    // Each raw step of radians spans about 180/pi, that is about 57, raw steps of degrees, so many
    // degree values map to the same radians. The first two loops bring the estimate onto that run
    // from below or from above.
    math::Fixed degrees = radians * math::Fixed(180) / math::kPi;
    for (int i = 0; i < kDegreeSteps && DegreesToRadians(degrees) < radians; ++i) {
        degrees += kOneRaw;
    }
    for (int i = 0; i < kDegreeSteps && DegreesToRadians(degrees) > radians; ++i) {
        degrees -= kOneRaw;
    }
    if (DegreesToRadians(degrees) != radians) {
        return radians * math::Fixed(180) / math::kPi;
    }
    math::Fixed low = degrees;
    math::Fixed high = degrees;
    // These loops widen the run to its lowest and highest degrees. The INT32 checks keep low -
    // kOneRaw and high + kOneRaw inside the raw range. With about 57 values per run, kDegreeSteps
    // reaches both ends.
    for (int i = 0; i < kDegreeSteps && low.Raw() > INT32_MIN &&
                    DegreesToRadians(low - kOneRaw) == radians;
         ++i) {
        low -= kOneRaw;
    }
    for (int i = 0; i < kDegreeSteps && high.Raw() < INT32_MAX &&
                    DegreesToRadians(high + kOneRaw) == radians;
         ++i) {
        high += kOneRaw;
    }
    // ShortestIn picks the written value from the range low to high.
    return ShortestIn(low, high);
}

}  // namespace

void Entity2D::SetDefaultName() {
    SetNameFrom("Entity2D%d");
}

void Entity2D::Serialize(PropertyStream* const stream) {
    Entity::Serialize(stream);
    stream->Serialize(kPropertyVec2D, "Pos", &m_vPos, nullptr);
    stream->Serialize(kPropertyVec2D, "Pivot", &m_vPivot, nullptr);
    stream->Serialize(kPropertyBool, "keep_in_ram", &m_bKeepInRAM, nullptr);
    // In collect mode only a converted copy goes to the stream and the function returns, so
    // SetRotation and m_bKeepInRAMApplied are left unchanged.
    if (stream->m_iMode == PropertyStream::kCollect) {
        math::Fixed degrees = RadiansToDegrees(m_fRotation);
        stream->Serialize(kPropertyFloat, "Rotation", &degrees, nullptr);
        return;
    }
    // The stream holds degrees; without a "Rotation" the angle stays as it is.
    if (stream->GetProperty("Rotation") != nullptr) {
        math::Fixed degrees;
        stream->Serialize(kPropertyFloat, "Rotation", &degrees, nullptr);
        m_fRotation = DegreesToRadians(degrees);
    }
    // Called even when Rotation was absent, so an override of SetRotation sees the applied angle.
    // The applied keep-in-RAM value is then recorded for the next load.
    SetRotation(m_fRotation);
    m_bKeepInRAMApplied = m_bKeepInRAM;
}

math::Vec2D Entity2D::GetAbsolutePosition() {
    // Sums the positions up the chain while each parent is 2D and stops at the first parent that
    // is not; parent rotation is not applied. For example, a child at (10,5) under a parent at
    // (100,50) whose own parent is not 2D gives (110,55).
    if (m_pParent != nullptr && m_pParent->IsA(s_uiEntity2DTypeID)) {
        return m_vPos + static_cast<Entity2D*>(m_pParent)->GetAbsolutePosition();
    }
    return m_vPos;
}

void Entity2D::SetAbsolutePosition(math::Vec2D const& pos) {
    if (m_pParent != nullptr && m_pParent->IsA(s_uiEntity2DTypeID)) {
        // The inverse of GetAbsolutePosition: with the parent at absolute (100,50), a target of
        // (110,55) stores (10,5).
        SetPosition(pos - static_cast<Entity2D*>(m_pParent)->GetAbsolutePosition());
    } else {
        SetPosition(pos);
    }
}

Box Entity2D::GetObjectBox() {
    math::Vec2D const a = GetAbsolutePosition();
    // For example, an absolute position of (200,100) gives left 190, top 90, right 210 and bottom
    // 110.
    return {a.x - 10, a.y - 10, a.x + 10, a.y + 10};
}

bool Entity2D::IsSelected(math::Vec2D const& point, bool const pixelTest) {
    Box const box = GetObjectBox();
    math::Vec2D const a = GetAbsolutePosition();
    math::Vec2D const d = point - a;
    // The point's offset from the absolute position is rotated by minus the rotation, so the test
    // can use the unrotated box.
    math::Fixed const c = math::Cos(-m_fRotation);
    math::Fixed const s = math::Sin(-m_fRotation);
    math::Fixed const x = a.x + d.x * c - d.y * s;
    math::Fixed const y = a.y + d.y * c + d.x * s;
    if (x < box.left || x > box.right || y < box.top || y > box.bottom) {
        return false;
    }
    if (!pixelTest) {
        return true;
    }
    // Pixel coordinates are the offset from the box's top-left divided by the object's scale. For
    // example, x 100 with box left 90 and scale 2 gives u 5.
    int const u = ((x - box.left) / GetObjectScaleX()).ToInt();
    int const v = ((y - box.top) / GetObjectScaleY()).ToInt();
    return !IsPixelTransparent(u, v);
}

void EntityFactory::Register(char const* const typeName, Entity* (*const create)(),
                             char const* const groupName) {
    // Duplicate names are appended too, and Create only ever finds the first of them.
    m_lTypes.Add(CreationInfo{typeName, create, groupName});
}

Entity* EntityFactory::Create(char const* const typeName) {
    for (unsigned i = 0; i < m_lTypes.m_uiCount; ++i) {
        if (str::cmp(m_lTypes[i].m_sTypeName, typeName) == 0) {
            Entity* const entity = m_lTypes[i].m_pCreate();
            // The constructor named the entity with the Entity pattern; SetDefaultName applies the
            // class's own pattern with the same Id.
            entity->SetDefaultName();
            return entity;
        }
    }
    return nullptr;
}

char const* EntityFactory::GetTypeName(unsigned const index) const {
    return index < m_lTypes.m_uiCount ? m_lTypes[index].m_sTypeName : nullptr;
}

char const* EntityFactory::GetGroupName(unsigned const index) const {
    return index < m_lTypes.m_uiCount ? m_lTypes[index].m_sGroupName : nullptr;
}

}  // namespace ent
