#include "world/Hazard.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "core/LinkedList.h"
#include "gfx/Sprite.h"
#include "gfx/TextureManager.h"
#include "gfx/TexturedQuad.h"
#include "gui/View.h"
#include "xml/Element.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

char const* const Hazard::kTornadoSprite = "world/2D/tornado.anim";
char const* const Hazard::kCloudSprite = "world/2D/storm_cloud.anim";
char const* const Hazard::kFlashTexture = "world/2D/Meteo_atlas_01.png";

namespace {

// The flash frames of the atlas: 92 by 64 pixels in a row at y 64; the first flash shows the
// one at x 92, later ones one of the three from x 92 on.
constexpr int kFlashWidth = 92;
constexpr int kFlashHeight = 64;
constexpr int kFlashTop = 64;
// The flash hangs 5 pixels above the sprite's position, in front of the map (depth 0.1).
constexpr math::Fixed kFlashRise = 5;
constexpr math::Fixed kFlashDepth = math::Fixed::FromRaw(6554);
// The flash's later intervals in milliseconds: hidden 500 to 999, shown 250 to 499. Both stay
// well above the 167 ms a colour must hold to keep a flash below three a second.
constexpr int kHiddenBase = 500;
constexpr int kShownBase = 250;
// The screen the hazards' warnings are judged against, whatever the platform's size.
constexpr math::Fixed kScreenWidth = 320;
constexpr math::Fixed kScreenHeight = 240;

struct KindName {
    char const* m_sType;
    Hazard::eHazardType m_eKind;
};
constexpr KindName kKinds[] = {
    {"tornado", Hazard::kTornado},
    {"cloud", Hazard::kCloud},
    {"storm_cloud", Hazard::kStormCloud},
};

gui::View* FindTile(Wug::LinkedList const& tiles, char const* const name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (Wug::ListIterator it = tiles.First(); !it.IsEnd(); ++it) {
        gui::View* const tile = static_cast<gui::View*>(*it);
        if (str::cmp(tile->GetName(), name) == 0) {
            return tile;
        }
    }
    return nullptr;
}

double Squared(math::Fixed const value) {
    double const raw = value.Raw();
    return raw * raw;
}

}  // namespace

bool Hazard::KindOfType(char const* const type, eHazardType* const kind) {
    for (KindName const& entry : kKinds) {
        if (type != nullptr && str::cmp(type, entry.m_sType) == 0) {
            *kind = entry.m_eKind;
            return true;
        }
    }
    return false;
}

Hazard* Hazard::Create(Wug::LinkedList const& tiles, xml::Element const* const element) {
    eHazardType kind = kTornado;
    char const* const type = element->GetAttribute("type");
    if (!KindOfType(type, &kind)) {
        DebugPrintf("Hazard: a hazard of unknown type \"%s\" is left out\n",
                    type != nullptr ? type : "");
        return nullptr;
    }
    if (element->IterateChildren(nullptr) == nullptr) {
        DebugPrintf("Hazard: a %s without a waypoint is left out\n", type);
        return nullptr;
    }
    return new Hazard(tiles, element);
}

Hazard::Hazard(Wug::LinkedList const& tiles, xml::Element const* const element) {
    ParseWaypointsFromXml(tiles, element);
    gfx::Sprite::AddEntityType("Sprite", gfx::Sprite::SpriteCreate, gfx::Sprite::SpriteRegister);
    KindOfType(element->GetAttribute("type"), &m_eType);
    switch (m_eType) {
    case kTornado:
        m_pSprite = gfx::Sprite::CreateEntity("Sprite", kTornadoSprite);
        m_pSprite->SetAnimIndex(1);
        break;
    case kCloud:
        m_pSprite = gfx::Sprite::CreateEntity("Sprite", kCloudSprite);
        m_pSprite->SetAnimIndex(static_cast<unsigned>(std::rand() % 3));
        break;
    case kStormCloud:
        m_pSprite = gfx::Sprite::CreateEntity("Sprite", kCloudSprite);
        m_pFlashQuad = new gfx::TexturedQuad(
            gfx::TextureManager::CreateTexture(kFlashTexture, true, false, false));
        m_pFlashQuad->UseSubImage(kFlashWidth, kFlashTop, kFlashWidth, kFlashHeight);
        break;
    }
    m_fSpeed = element->GetAttributeFlt("speed");
    math::Vec3D const start = GetWaypointTarget(0);
    m_pSprite->m_fX = start.x;
    m_pSprite->m_fY = start.y;
    m_pSprite->m_fZ = start.z;
    m_pSprite->SetZTest(true);
}

Hazard::~Hazard() {
    delete m_pSprite;
    for (unsigned i = 0; i < m_lWaypoints.m_uiCount; ++i) {
        delete m_lWaypoints[i];
    }
    if (m_pFlashQuad != nullptr) {
        gfx::Texture* const texture = m_pFlashQuad->GetTexture();
        delete m_pFlashQuad;
        gfx::TextureManager::ReleaseTexture(texture);
    }
}

void Hazard::ParseWaypointsFromXml(Wug::LinkedList const& tiles,
                                   xml::Element const* const element) {
    for (xml::Element const* child = element->IterateChildren(nullptr); child != nullptr;
         child = element->IterateChildren(child)) {
        Waypoint* const waypoint = new Waypoint;
        waypoint->m_pTile = FindTile(tiles, child->GetAttribute("parent_tile"));
        waypoint->m_vOffset = child->GetAttributeVec3D("offset");
        if (waypoint->m_vOffset.z == 0) {
            waypoint->m_vOffset.z = kDefaultDepth;
        }
        m_lWaypoints.Add(waypoint);
    }
}

math::Vec3D Hazard::GetWaypointTarget(unsigned const i) const {
    if (i >= m_lWaypoints.m_uiCount || m_lWaypoints[i]->m_pTile == nullptr) {
        return math::Vec3D::ZERO;
    }
    Waypoint const& waypoint = *m_lWaypoints[i];
    return waypoint.m_pTile->m_vPos + waypoint.m_vOffset;
}

math::Vec2D Hazard::GetHazardDirection() const {
    math::Vec3D const target = GetWaypointTarget(m_uiCurrentWaypoint);
    math::Vec2D direction(target.x - m_pSprite->m_fX, target.y - m_pSprite->m_fY);
    direction.Normalize();
    return direction;
}

void Hazard::Update(math::Fixed const dt) {
    math::Vec3D const target = GetWaypointTarget(m_uiCurrentWaypoint);
    math::Vec2D const remaining(target.x - m_pSprite->m_fX, target.y - m_pSprite->m_fY);
    math::Fixed const step = m_fSpeed * dt;
    math::Vec2D const direction = GetHazardDirection();
    // A hazard that can reach its waypoint this frame stops on it; the next frame heads for
    // the next one. (Stepping past it would swing about it for good once a step is half a
    // pixel or more.)
    if (direction == math::Vec2D::ZERO ||
        Squared(remaining.x) + Squared(remaining.y) <= Squared(step)) {
        m_pSprite->m_fX = target.x;
        m_pSprite->m_fY = target.y;
        m_pSprite->m_fZ = target.z;
        m_uiCurrentWaypoint = m_uiCurrentWaypoint + 1 < m_lWaypoints.m_uiCount
                                  ? m_uiCurrentWaypoint + 1
                                  : 0;
    } else {
        // The step along the line to the target at full length: the library's unit vector
        // (GetHazardDirection, which the plane reads) comes out up to a tenth short, which
        // would slow every hazard below its speed.
        double const scale =
            step.Raw() / std::sqrt(Squared(remaining.x) + Squared(remaining.y));
        m_pSprite->m_fX += math::Fixed::FromRaw(static_cast<int32_t>(remaining.x.Raw() * scale));
        m_pSprite->m_fY += math::Fixed::FromRaw(static_cast<int32_t>(remaining.y.Raw() * scale));
        m_pSprite->m_fZ = target.z;
    }
    m_pSprite->Update(dt);
    if (m_pFlashQuad != nullptr) {
        UpdateFlash(dt);
    }
}

void Hazard::UpdateFlash(math::Fixed const dt) {
    math::Fixed const elapsed = dt * 1000;
    if (!m_bFlashShown) {
        if (m_fHiddenTime < m_iHiddenInterval) {
            m_fHiddenTime += elapsed;
        } else {
            m_fHiddenTime = 0;
            m_iHiddenInterval = kHiddenBase + std::rand() % kHiddenBase;
            int const frame = std::rand() % 3;
            m_pFlashQuad->UseSubImage(kFlashWidth * (frame + 1), kFlashTop, kFlashWidth,
                                      kFlashHeight);
            m_bFlashShown = true;
        }
    } else if (m_fShownTime < m_iShownInterval) {
        m_fShownTime += elapsed;
    } else {
        m_fShownTime = 0;
        m_iShownInterval = kShownBase + std::rand() % kShownBase;
        m_bFlashShown = false;
    }
    Box const box = m_pSprite->GetBox();
    math::Fixed const halfWidth = (box.right - box.left) / 2;
    int const halfPixels = (halfWidth.Raw() + 0x8000) >> 16;
    m_pFlashQuad->m_vPosition =
        math::Vec3D(m_pSprite->m_fX - halfPixels, m_pSprite->m_fY - kFlashRise, kFlashDepth);
}

void Hazard::Render() const {
    if (m_pFlashQuad != nullptr && m_bFlashShown) {
        m_pFlashQuad->Render();
    }
    m_pSprite->Draw();
}

bool Hazard::IsOnScreen() const {
    return m_pSprite->m_fX > 0 && m_pSprite->m_fX < kScreenWidth && m_pSprite->m_fY > 0 &&
           m_pSprite->m_fY < kScreenHeight;
}

Box Hazard::GetCollisionRect() const {
    Box const box = m_pSprite->GetBox();
    return {box.left + kCollisionInset, box.top + kCollisionInset, box.right - kCollisionInset,
            box.bottom - kCollisionInset};
}

void Hazard::Move(math::Vec2D const& delta) {
    m_pSprite->m_fX += delta.x;
    m_pSprite->m_fY += delta.y;
}
