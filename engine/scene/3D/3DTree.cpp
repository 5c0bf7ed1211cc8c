// The 3D box tree: insertion, removal, moving and frustum queries.
#include "scene/3D/3DTree.h"

#include "math/Trig.h"

namespace {

using Box = c3DTree::aabb;

math::Fixed Min(math::Fixed const a, math::Fixed const b) {
    return a < b ? a : b;
}
math::Fixed Max(math::Fixed const a, math::Fixed const b) {
    return a < b ? b : a;
}

// Returns the smallest box that holds both: the per-axis minimum of the mins and the maximum of
// the maxes. It refits inner nodes and measures how much a child would grow.
Box Union(Box const& a, Box const& b) {
    return {
        {Min(a.m_vMin.x, b.m_vMin.x), Min(a.m_vMin.y, b.m_vMin.y), Min(a.m_vMin.z, b.m_vMin.z)},
        {Max(a.m_vMax.x, b.m_vMax.x), Max(a.m_vMax.y, b.m_vMax.y), Max(a.m_vMax.z, b.m_vMax.z)}};
}

// A node and an aabb hold the same two corners; BoxOf and SetBox copy between them so the helpers
// can work on plain aabb values.
Box BoxOf(c3DTree::t3DNode const* const node) {
    return {node->m_vMin, node->m_vMax};
}

void SetBox(c3DTree::t3DNode* const node, Box const& box) {
    node->m_vMin = box.m_vMin;
    node->m_vMax = box.m_vMax;
}

// The three extents are turned into floats before multiplying, so the product is not formed in
// math::Fixed. The result is only compared with other volumes, as growth or gain.
float Volume(Box const& box) {
    return (box.m_vMax.x - box.m_vMin.x).ToFloat() * (box.m_vMax.y - box.m_vMin.y).ToFloat() *
           (box.m_vMax.z - box.m_vMin.z).ToFloat();
}

// Anything that is not child 0 gives 1, so the caller must pass a real child of parent.
int ChildIndex(c3DTree::t3DNode const* const parent, c3DTree::t3DNode const* const child) {
    return parent->m_apChildren[0] == child ? 0 : 1;
}

// The node must have a parent; on a root this reads through a null pointer.
c3DTree::t3DNode* Sibling(c3DTree::t3DNode const* const node) {
    c3DTree::t3DNode const* const parent = node->m_pParent;
    return parent->m_apChildren[1 - ChildIndex(parent, node)];
}

void FitToChildren(c3DTree::t3DNode* const node) {
    SetBox(node, Union(BoxOf(node->m_apChildren[0]), BoxOf(node->m_apChildren[1])));
}

}  // namespace

// The planes stay zeroed until the first QueryInFrustum fills them.
c3DTree::c3DTree() : m_lResult(64), m_pRoot(nullptr), m_aPlanes{} {}

c3DTree::~c3DTree() {
    DeleteInternal(m_pRoot);
}

void c3DTree::DeleteInternal(t3DNode* const node) {
    // Only inner nodes are deleted. A leaf (null first child) is its owner's, so the recursion
    // stops there, and a null root ends it at once.
    if (node == nullptr || node->m_apChildren[0] == nullptr) {
        return;
    }
    DeleteInternal(node->m_apChildren[0]);
    DeleteInternal(node->m_apChildren[1]);
    delete node;
}

void c3DTree::Insert(t3DNode* const leaf) {
    // Clearing both slots marks the node as a leaf, which every walk of the tree tests by a null
    // first child.
    leaf->m_apChildren[0] = leaf->m_apChildren[1] = nullptr;
    if (m_pRoot == nullptr) {
        m_pRoot = leaf;
        leaf->m_pParent = nullptr;
        return;
    }
    // A root that is a leaf cannot be descended into, so a new root is made over the old root
    // (first) and the new leaf (second).
    if (m_pRoot->m_apChildren[0] == nullptr) {
        t3DNode* const node = new t3DNode;
        SetBox(node, Union(BoxOf(m_pRoot), BoxOf(leaf)));
        node->m_apChildren[0] = m_pRoot;
        node->m_apChildren[1] = leaf;
        m_pRoot->m_pParent = node;
        leaf->m_pParent = node;
        m_pRoot = node;
        return;
    }
    Insert(m_pRoot, leaf);
}

void c3DTree::Insert(t3DNode* node, t3DNode* const leaf) {
    // Iterative descent: each step is the recursive step of one node.
    for (;;) {
        // Each node on the way is grown to cover the leaf before the choice, since the leaf will
        // end up somewhere below it.
        SetBox(node, Union(BoxOf(node), BoxOf(leaf)));
        Box grown[2];
        float growth[2];
        for (int k = 0; k < 2; ++k) {
            grown[k] = Union(BoxOf(node->m_apChildren[k]), BoxOf(leaf));
            growth[k] = Volume(grown[k]) - Volume(BoxOf(node->m_apChildren[k]));
        }
        // Ties go to child 1: with growths of 3.0 and 3.0 the test 3.0 < 3.0 fails, so chosen is
        // 1.
        int const chosen = growth[0] < growth[1] ? 0 : 1;
        t3DNode* const child = node->m_apChildren[chosen];
        if (child->m_apChildren[0] != nullptr) {
            node = child;
            continue;
        }
        // The chosen child is a leaf. A new inner node takes its slot with the grown box already
        // computed, holding the new leaf first and the old leaf second.
        t3DNode* const joint = new t3DNode;
        SetBox(joint, grown[chosen]);
        joint->m_apChildren[0] = leaf;
        joint->m_apChildren[1] = child;
        joint->m_pParent = node;
        node->m_apChildren[chosen] = joint;
        leaf->m_pParent = joint;
        child->m_pParent = joint;
        return;
    }
}

// Removal steps 2 and 3: the sibling takes the parent's place, the parent is deleted.
void c3DTree::Unlink(t3DNode* const leaf) {
    // This must only be called for a leaf that has a parent. The parent, an inner node the tree
    // owns, is the node deleted.
    t3DNode* const parent = leaf->m_pParent;
    t3DNode* const sibling = Sibling(leaf);
    t3DNode* const grandparent = parent->m_pParent;
    if (grandparent != nullptr) {
        grandparent->m_apChildren[ChildIndex(grandparent, parent)] = sibling;
        sibling->m_pParent = grandparent;
        // The grandparent's box is rebuilt from its new children, then Rebound refits every
        // ancestor above it up to the root.
        FitToChildren(grandparent);
        if (grandparent->m_pParent != nullptr) {
            Rebound(grandparent->m_pParent);
        }
    } else {
        // The parent was the root, so the sibling becomes the root, whether it is a leaf or not.
        m_pRoot = sibling;
        sibling->m_pParent = nullptr;
    }
    delete parent;
    // The cleared link marks the leaf as out of the tree, so a later Remove or Move returns early.
    leaf->m_pParent = nullptr;
}

void c3DTree::Remove(t3DNode* const leaf) {
    // A parentless leaf is either the lone root, which empties the tree, or already out of the
    // tree, and then nothing changes.
    if (leaf->m_pParent == nullptr) {
        if (m_pRoot == leaf) {
            m_pRoot = nullptr;
        }
        return;
    }
    Unlink(leaf);
}

void c3DTree::Rebound(t3DNode* node) {
    for (; node != nullptr; node = node->m_pParent) {
        FitToChildren(node);
    }
}

void c3DTree::Move(t3DNode* const leaf) {
    t3DNode* const parent = leaf->m_pParent;
    if (parent == nullptr) {
        return;
    }
    // Only the parent is refitted here. Rebound then refits from the grandparent to the root, so
    // every box on the path covers the leaf's new box.
    FitToChildren(parent);
    t3DNode* const grandparent = parent->m_pParent;
    if (grandparent == nullptr) {
        return;
    }
    Rebound(grandparent);
    t3DNode* const sibling = Sibling(leaf);
    t3DNode* const uncle = Sibling(parent);
    // b holds what stays under the grandparent without the leaf: the sibling's box and the uncle's
    // box.
    Box const b = Union(BoxOf(sibling), BoxOf(uncle));
    float const own = Volume(BoxOf(grandparent));
    // If the grandparent is no bigger than what remains without the leaf, moving the leaf cannot
    // shrink it, so the move ends with the refit.
    if (own - Volume(b) <= 0) {
        return;
    }
    // After the refit, the grandparent's box equals the union of b and the leaf, so this gain
    // comes to zero. It is the mark the climb must beat.
    float const gain = own - Volume(Union(Union(b, BoxOf(uncle)), BoxOf(leaf)));
    t3DNode* target = nullptr;
    if (grandparent->m_pParent != nullptr) {
        target = MoveGain(leaf, grandparent->m_pParent, grandparent, b, gain);
    }
    // When no ancestor beats the gain, the leaf is put back under the grandparent only if the gain
    // is positive.
    if (target == nullptr) {
        if (gain <= 0) {
            return;
        }
        target = grandparent;
    }
    // The target is the grandparent or above it, so it outlives the parent that Unlink deletes.
    Unlink(leaf);
    Insert(target, leaf);
}

c3DTree::t3DNode* c3DTree::MoveGain(t3DNode* const leaf, t3DNode* const node, t3DNode* const from,
                                    aabb const& box, float const best) {
    // The climb goes from `from` up to its parent `node`; `other` is from's sibling, which joins
    // the boxes that would remain.
    t3DNode* const other = node->m_apChildren[1 - ChildIndex(node, from)];
    Box const b2 = Union(box, BoxOf(other));
    float const own = Volume(BoxOf(node));
    // If node is no bigger than the remaining boxes it cannot shrink, and the climb stops at this
    // level.
    if (own - Volume(b2) <= 0) {
        return nullptr;
    }
    float const gain = own - Volume(Union(Union(b2, BoxOf(other)), BoxOf(leaf)));
    if (node->m_pParent != nullptr) {
        // Higher ancestors are asked first and a non-null answer from above wins. The result is
        // the highest ancestor whose gain beats the gain of the level below it.
        if (t3DNode* const found = MoveGain(leaf, node->m_pParent, node, b2, gain)) {
            return found;
        }
    }
    return gain > best ? node : nullptr;
}

void c3DTree::QueryInFrustum(math::Fixed const nearDistance, math::Fixed const farDistance,
                             math::Fixed const horizontal, math::Fixed const vertical,
                             math::Vec3D const& eye, math::Vec3D const& forward,
                             math::Vec3D const& up) {
    // Resetting the count empties the result before the planes are built, so only this query's
    // leaves remain.
    m_lResult.m_uiCount = 0;
    // right = forward × up is the axis that the two horizontal-angle planes tilt toward.
    math::Vec3D const right = forward.CrossProduct(up);
    math::Fixed const eyeDistance = forward.DotProduct(eye);
    // For the near and far planes, p is inside when forward·p lies between eye·forward + near and
    // eye·forward + far, because plane 1 negates both sides.
    m_aPlanes[0] = {forward, eyeDistance + nearDistance};
    m_aPlanes[1] = {-forward, -eyeDistance - farDistance};
    // These are the half angles. Each side plane's normal is the cross product of a direction
    // tilted by a half angle with right or up.
    math::Fixed const a = vertical * math::Fixed(0.5);
    math::Fixed const b = horizontal * math::Fixed(0.5);
    math::Fixed const ca = math::Cos(a), sa = math::Sin(a);
    math::Fixed const cb = math::Cos(b), sb = math::Sin(b);
    m_aPlanes[2].m_vNormal = (forward * ca + up * sa).CrossProduct(right);
    m_aPlanes[3].m_vNormal = right.CrossProduct(forward * ca - up * sa);
    m_aPlanes[4].m_vNormal = up.CrossProduct(forward * cb + right * sb);
    m_aPlanes[5].m_vNormal = (forward * cb - right * sb).CrossProduct(up);
    // Every side plane passes through the eye, so its distance is its normal dotted with the eye.
    for (int p = 2; p < 6; ++p) {
        m_aPlanes[p].m_fDistance = m_aPlanes[p].m_vNormal.DotProduct(eye);
    }
    if (m_pRoot != nullptr) {
        QueryInFrustum(m_pRoot);
    }
}

void c3DTree::QueryInFrustum(t3DNode* const node) {
    math::Vec3D corners[8];
    for (int k = 0; k < 8; ++k) {
        // Bit 4 picks the max x, bit 2 the max y and bit 1 the max z, so corner 0 is m_vMin and
        // corner 7 is m_vMax.
        corners[k] = {(k & 4) ? node->m_vMax.x : node->m_vMin.x,
                      (k & 2) ? node->m_vMax.y : node->m_vMin.y,
                      (k & 1) ? node->m_vMax.z : node->m_vMin.z};
    }
    // State 2 means inside every plane tested so far, 1 straddling and 0 outside. A plane can only
    // lower it, and 0 skips the remaining planes.
    int state = 2;
    for (tPlane const& plane : m_aPlanes) {
        auto const inside = [&plane](math::Vec3D const& p) {
            return plane.m_vNormal.DotProduct(p) > plane.m_fDistance;
        };
        int insideCount = 0;
        for (math::Vec3D const& corner : corners) {
            insideCount += inside(corner) ? 1 : 0;
        }
        if (state == 0) {
            continue;
        }
        if (inside(node->m_vMax)) {
            // The box stays fully inside this plane only when all eight corners are; a single
            // corner outside makes it straddle.
            if (insideCount != 8) {
                state = 1;
            }
        } else {
            // The max corner (corner 7) is outside: any other corner inside straddles.
            state = insideCount > 0 ? 1 : 0;
        }
    }
    if (state == 0) {
        return;
    }
    // A leaf is added whether it straddles or lies inside. An inner node that is fully inside
    // hands its whole subtree to QueryAll without more plane tests.
    if (node->m_apChildren[0] == nullptr) {
        m_lResult.Add(node);
    } else if (state == 1) {
        QueryInFrustum(node->m_apChildren[0]);
        QueryInFrustum(node->m_apChildren[1]);
    } else {
        QueryAll(node->m_apChildren[0]);
        QueryAll(node->m_apChildren[1]);
    }
}

// Adds every leaf under node in depth-first order, child 0 first.
void c3DTree::QueryAll(t3DNode* const node) {
    if (node->m_apChildren[0] == nullptr) {
        m_lResult.Add(node);
        return;
    }
    QueryAll(node->m_apChildren[0]);
    QueryAll(node->m_apChildren[1]);
}
