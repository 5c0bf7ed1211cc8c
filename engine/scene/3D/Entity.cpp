// Scene entities: placement, scaling, rotation, bounds and user data.
#include "scene/3D/Entity.h"

#include "base/Str.h"

namespace scene {

namespace {

// Returns a unless b is strictly greater, so equal inputs give a. Scale uses it to pick the
// largest factor for the radius.
math::Fixed Larger(math::Fixed const a, math::Fixed const b) {
    return a > b ? a : b;
}

}  // namespace

// Both m_vScale and m_vAppliedScale start at unit scale. A first SetScale therefore divides out 1
// and leaves the transform as it was. The other vectors and the transform take their types'
// defaults.
Entity::Entity()
    : m_vScale(1, 1, 1),
      m_sName(nullptr),
      m_lChildren(nullptr),
      m_fRadius(0),
      m_vAppliedScale(1, 1, 1),
      m_lUserData(nullptr) {}

// Each record comes from new in UserData and its text from new[] in SetUserData, so both are
// released here with the matching form.
Entity::~Entity() {
    for (Wug::ListIterator it = m_lUserData.First(); !it.IsEnd(); ++it) {
        tUserData* const record = static_cast<tUserData*>(*it);
        delete[] record->m_sText;
        delete record;
    }
    delete[] m_sName;
}

// The old buffer is freed before the copy is taken, so name must not point into the entity's own
// m_sName.
void Entity::SetName(char const* const name) {
    delete[] m_sName;
    m_sName = str::dup(name);
}

void Entity::SetPos(math::Vec3D const& p) {
    m_mTransform.SetTranslation(p);
    m_vCentre = p + m_vCentreOffset;
    // The half extent is taken from the current box, so the box keeps its size. E.g. min (0,0,0)
    // and max (2,4,2) moved to p (10,0,0) with zero offsets give half (1,2,1), a new min of
    // (9,-2,-1) and a new max of (11,2,1).
    math::Vec3D const half = (m_vBoxMax - m_vBoxMin) * math::Fixed(0.5);
    m_vBoxMin = p - half + m_vBoxMinOffset;
    m_vBoxMax = p + half + m_vBoxMaxOffset;
    // This is the subclasses' hook; Camera uses it to mark its view stale.
    TransformChanged();
}

// The factors compose with the existing transform, while the box offsets are multiplied per axis.
// E.g. offsets (-1,-1,-1) and (1,1,1) scaled by (2,3,1) become (-2,-3,-1) and (2,3,1), and the box
// is rebuilt around GetPos.
void Entity::Scale(math::Fixed const x, math::Fixed const y, math::Fixed const z) {
    m_mTransform = m_mTransform * math::Matrix4::ScaleMatrix(x, y, z);
    math::Vec3D const factors(x, y, z);
    m_vAppliedScale = factors;
    m_vBoxMinOffset = m_vBoxMinOffset * factors;
    m_vBoxMaxOffset = m_vBoxMaxOffset * factors;
    math::Vec3D const position = GetPos();
    m_vBoxMin = position + m_vBoxMinOffset;
    m_vBoxMax = position + m_vBoxMaxOffset;
    // The radius grows by the largest factor, with 0 as the floor. Factors (2,3,1) multiply it by
    // 3; factors that are all negative multiply it by 0.
    m_fRadius = m_fRadius * Larger(Larger(x, y), Larger(z, 0));
    // The centre is the midpoint of the box just rebuilt.
    m_vCentre = m_vBoxMin + (m_vBoxMax - m_vBoxMin) * math::Fixed(0.5);
    m_vScale = factors;
    TransformChanged();
}

void Entity::SetScale(math::Fixed const s) {
    SetScale(s, s, s);
}

// The old scale is divided out only when it can be: a zero factor has no inverse.
void Entity::SetScale(math::Fixed const x, math::Fixed const y, math::Fixed const z) {
    if (m_vScale.x > 0 && m_vScale.y > 0 && m_vScale.z > 0) {
        math::Fixed const one(1);
        m_mTransform = m_mTransform * math::Matrix4::ScaleMatrix(one / m_vScale.x, one / m_vScale.y,
                                                                 one / m_vScale.z);
        // Only the old x factor is divided out of the radius before Scale multiplies by the
        // largest new factor. E.g. old scale 2 and radius 10 give 5, and a new scale of 3 then
        // gives 15.
        m_fRadius = m_fRadius / m_vScale.x;
    }
    Scale(x, y, z);
}

void Entity::RotateX(math::Fixed const angle) {
    // Rotation changes only the transform. The box, centre and radius stay as they are.
    m_mTransform = m_mTransform * math::Matrix4::RotateXMatrix(angle);
    TransformChanged();
}

void Entity::RotateY(math::Fixed const angle) {
    m_mTransform = m_mTransform * math::Matrix4::RotateYMatrix(angle);
    TransformChanged();
}

void Entity::RotateZ(math::Fixed const angle) {
    m_mTransform = m_mTransform * math::Matrix4::RotateZMatrix(angle);
    TransformChanged();
}

void Entity::RotateAxis(math::Vec3D const& axis, math::Fixed const angle) {
    m_mTransform = m_mTransform * math::Matrix4::RotateAxisMatrix(axis, angle);
    TransformChanged();
}

// Elements 4c to 4c+3 take axis c (x, then y, then z) with a zero fourth entry, and the
// translation elements are left alone. Scale(m_vScale) then reapplies the stored scale, which also
// multiplies the box offsets and radius again.
void Entity::SetOrientation(math::Vec3D const& zAxis, math::Vec3D const& xAxis,
                            math::Vec3D const& yAxis) {
    math::Vec3D const* const columns[3] = {&xAxis, &yAxis, &zAxis};
    for (int c = 0; c < 3; ++c) {
        m_mTransform[4 * c] = columns[c]->x;
        m_mTransform[4 * c + 1] = columns[c]->y;
        m_mTransform[4 * c + 2] = columns[c]->z;
        m_mTransform[4 * c + 3] = 0;
    }
    Scale(m_vScale);
}

void Entity::AddChild(Entity* const child) {
    // A null child is ignored. No duplicate check is made, so the same child can be listed twice.
    if (child != nullptr) {
        m_lChildren.PushBack(child);
    }
}

void Entity::RemoveChild(Entity* const child) {
    m_lChildren.Remove(static_cast<void const*>(child));
}

Entity::tUserData* Entity::GetUserData(char const* const name) const {
    // Names are kept cut to 31 characters; a longer name is compared whole and so not found.
    for (Wug::ListIterator it = m_lUserData.First(); !it.IsEnd(); ++it) {
        tUserData* const record = static_cast<tUserData*>(*it);
        if (str::icmp(record->m_sName, name) == 0) {
            return record;
        }
    }
    return nullptr;
}

// Finds the record or creates it. A new record is zero-initialised, so its text is null and its
// numbers are zero. Its name is truncated to fit the 32-byte field.
Entity::tUserData* Entity::UserData(char const* const name) {
    tUserData* record = GetUserData(name);
    if (record == nullptr) {
        record = new tUserData{};
        str::cpy(record->m_sName, sizeof(record->m_sName), name);
        m_lUserData.PushBack(record);
    }
    return record;
}

void Entity::SetUserData(char const* const name, math::Fixed const value) {
    UserData(name)->m_fNumber = value;
}

void Entity::SetUserData(char const* const name, int const value) {
    UserData(name)->m_iInteger = value;
}

void Entity::SetUserData(char const* const name, void* const value) {
    UserData(name)->m_pPointer = value;
}

void Entity::SetUserData(char const* const name, char const* const text) {
    tUserData* const record = UserData(name);
    unsigned const needed = static_cast<unsigned>(str::len(text)) + 1;
    // The buffer is reused when it is large enough and only ever grows. E.g. "abc" allocates 4
    // bytes, and a later "ab" reuses those 4 bytes.
    if (record->m_sText == nullptr || needed > record->m_uiTextSize) {
        delete[] record->m_sText;
        record->m_sText = new char[needed];
        record->m_uiTextSize = needed;
    }
    // A null text is stored as an empty string.
    str::cpy(record->m_sText, record->m_uiTextSize, text != nullptr ? text : "");
}

void Entity::RemoveUserData(char const* const name) {
    // Only the record GetUserData finds is removed. UserData never adds a second record for a name
    // it already finds.
    tUserData* const record = GetUserData(name);
    if (record != nullptr) {
        m_lUserData.Remove(static_cast<void const*>(record));
        delete[] record->m_sText;
        delete record;
    }
}

}  // namespace scene
