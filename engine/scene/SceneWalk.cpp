#include "scene/SceneWalk.h"

#include "base/Debug.h"
#include "gfx/Sprite.h"
#include "gfx/TexturedQuad.h"
#include "gfx/Walk.h"
#include "scene/2DTree.h"
#include "scene/Scene.h"

using math::Fixed;
using math::Vec2D;

namespace {

bool InDeadZone(Fixed const value) {
    return value.Raw() > -Walk::kDeadZone && value.Raw() < Walk::kDeadZone;
}

// The time at which an edge distance d is covered by a move component c (not 0), in single
// precision: 0 when negative, 2 when 2 or more or no number, otherwise rounded to 1/65536.
Fixed ContactTime(Fixed const d, Fixed const c) {
    float const t = (static_cast<float>(d.Raw()) * (1.0f / 65536.0f)) /
                    (static_cast<float>(c.Raw()) * (1.0f / 65536.0f));
    if (t < 0.0f) {
        return Fixed();
    }
    if (!(t < 2.0f)) {
        return Fixed(2);
    }
    if (t > 0.0f) {
        return Fixed::FromRaw(static_cast<int32_t>(t * 65536.0f + 0.5f));
    }
    return Fixed();
}

// The earliest contact found so far in a sweep.
struct tContact {
    Fixed& m_fFraction;
    unsigned& m_uiIndex;
    unsigned& m_uiSide;

    // A proposal wins when it is strictly earlier and its conditions hold.
    void Propose(Fixed const t, bool const holds, unsigned const index, unsigned const side) {
        if (t < m_fFraction && holds) {
            m_fFraction = t;
            m_uiIndex = index;
            m_uiSide = side;
        }
    }
};

// One axis of a zone's test: the move d along it, the mover's leading and trailing edges on it,
// the zone's edge met, and across it the mover's extent [low, high], its move across and the
// zone's extent [zoneLow, zoneHigh]. The overlap across is strict, so a mover sliding along an
// edge is not stopped.
void TestAxis(tContact& contact, Fixed const d, Fixed const lead, Fixed const trail,
              Fixed const edge, Fixed const low, Fixed const high, Fixed const across,
              Fixed const zoneLow, Fixed const zoneHigh, unsigned const index,
              unsigned const side) {
    Fixed const t = ContactTime(edge - lead, d);
    bool const behind = d > 0 ? trail <= edge : trail >= edge;
    contact.Propose(t, high + across * t > zoneLow && low + across * t < zoneHigh && behind, index,
                    side);
}

// A zone's tests, x before y. Keep-in zones measure to their own edge on the side the mover
// heads for, keep-out zones to the facing edge.
void TestZone(Box const& m, Box const& b, Fixed const dx, Fixed const dy, bool const keepIn,
              unsigned const index, tContact& contact) {
    if (dx != 0) {
        bool const ahead = dx > 0;
        TestAxis(contact, dx, ahead ? m.right : m.left, ahead ? m.left : m.right,
                 ahead == keepIn ? b.right : b.left, m.top, m.bottom, dy, b.top, b.bottom, index,
                 ahead ? SceneWalk::SIDE_RIGHT : SceneWalk::SIDE_LEFT);
    }
    if (dy != 0) {
        bool const ahead = dy > 0;
        TestAxis(contact, dy, ahead ? m.bottom : m.top, ahead ? m.top : m.bottom,
                 ahead == keepIn ? b.bottom : b.top, m.left, m.right, dx, b.left, b.right, index,
                 ahead ? SceneWalk::SIDE_BOTTOM : SceneWalk::SIDE_TOP);
    }
}

Box Shifted(Box const& box, Vec2D const& by) {
    return Box{box.left + by.x, box.top + by.y, box.right + by.x, box.bottom + by.y};
}

// The node's mask for movement: a sprite's is that of its current animation.
Walk* MaskOf(SceneNode const* node) {
    if (node->m_eType == SceneNode::NODE_SPRITE) {
        return static_cast<gfx::Sprite const*>(node->m_pObject)->GetCurrentWalk(0);
    }
    return node->m_pWalk;
}

}  // namespace

void SceneWalk::OneMove(Box const& box, Vec2D move, Vec2D& normal, Vec2D& push,
                        unsigned int& index, unsigned int& side, Fixed& fraction, Vec2D& farEnd) {
    side = 0;
    index = 0;
    fraction = 1;
    bool const stillX = InDeadZone(move.x);
    bool const stillY = InDeadZone(move.y);
    if (stillX && stillY) {
        return;
    }
    Fixed const dx = stillX ? Fixed() : move.x;
    Fixed const dy = stillY ? Fixed() : move.y;

    Box query{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
    (dx > 0 ? query.right : query.left) += dx;
    (dy > 0 ? query.bottom : query.top) += dy;
    m_pTree->QueryInBound(query);

    push = Vec2D(0, 0);
    tContact contact{fraction, index, side};
    for (unsigned i = 0; i < m_pTree->m_uiCount; ++i) {
        auto const* const node = reinterpret_cast<SceneNode const*>((*m_pTree)[i]->m_apChild[1]);
        Box const b = node->GetObjectBox();
        if (node->m_bInescapable || node->m_bPlayerCollide) {
            TestZone(box, b, dx, dy, node->m_bInescapable, i, contact);
            continue;
        }
        if (!node->m_bCollTexture) {
            continue;
        }
        Walk const* const walk = MaskOf(node);
        if (walk == nullptr) {
            continue;
        }
        bool const mirrored = node->m_eType == SceneNode::NODE_BILLBOARD &&
                              static_cast<gfx::TexturedQuad const*>(node->m_pObject)->m_bFlipped;
        Box const local = mirrored ? Box{b.right - box.right, box.top - b.top,
                                         b.right - box.left, box.bottom - b.top}
                                   : Box{box.left - b.left, box.top - b.top, box.right - b.left,
                                         box.bottom - b.top};
        Fixed t;
        if (!walk->Move(local, Vec2D(mirrored ? -dx : dx, dy), t, normal, push, farEnd)) {
            continue;
        }
        if (mirrored) {
            normal.x = -normal.x;
            push.x = -push.x;
        }
        contact.Propose(t, true, i, SIDE_MASK);
    }
}

bool SceneWalk::Move(Box& box, Vec2D const& move, Vec2D& normal) {
    return Step(box, move, normal, 1);
}

bool SceneWalk::Step(Box& box, Vec2D const& move, Vec2D& normal, unsigned const step) {
    Vec2D maskNormal(0, 0);
    Vec2D push(0, 0);
    Vec2D farEnd(0, 0);
    unsigned index = 0;
    unsigned side = 0;
    Fixed fraction;
    OneMove(box, move, maskNormal, push, index, side, fraction, farEnd);

    box = Shifted(box, move * fraction);
    Vec2D const rest = move * (Fixed(1) - fraction);
    if (push != Vec2D(0, 0)) {
        box = Shifted(box, push);
        return Further(box, rest, normal, step);
    }
    if (fraction >= 1) {
        return false;
    }
    static Vec2D const kSideNormals[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    if (side < SIDE_MASK) {
        normal = kSideNormals[side];
    } else if (side == SIDE_MASK) {
        normal = maskNormal;
    }
    Fixed const along = rest.DotProduct(normal);
    Further(box, rest - normal * along, normal, step);
    return true;
}

bool SceneWalk::Further(Box& box, Vec2D const& move, Vec2D& normal, unsigned const step) {
    if (step >= kMaxSteps) {
        DebugPrintf("SceneWalk: move stopped after %u steps\n", kMaxSteps);
        return true;
    }
    return Step(box, move, normal, step + 1);
}
