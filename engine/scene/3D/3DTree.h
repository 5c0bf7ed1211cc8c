// A tree of axis-aligned boxes for culling 3D objects against the view frustum: owner-supplied
// leaves under internal nodes the tree makes, each internal box the union of its two children,
// insertion by the least growth of volume.
#pragma once

#include "core/List.h"
#include "math/Fixed.h"
#include "math/Vec3D.h"

class c3DTree {
public:
    // A leaf when m_apChildren[0] is null. Leaves belong to the owner (who may embed them);
    // internal nodes belong to the tree.
    struct t3DNode {
        math::Vec3D m_vMin;
        math::Vec3D m_vMax;
        t3DNode* m_apChildren[2] = {nullptr, nullptr};
        t3DNode* m_pParent = nullptr;
    };
    struct aabb {
        math::Vec3D m_vMin;
        math::Vec3D m_vMax;
    };
    struct tPlane {
        math::Vec3D m_vNormal;
        math::Fixed m_fDistance;  // inside: normal . p > distance
    };

    c3DTree();
    // Deletes the internal nodes it still holds; the leaves are the owner's.
    ~c3DTree();
    c3DTree(c3DTree const&) = delete;
    c3DTree& operator=(c3DTree const&) = delete;

    void Insert(t3DNode* leaf);
    void Remove(t3DNode* leaf);
    // After the leaf's box changed.
    void Move(t3DNode* leaf);
    // near, far, horizontal and vertical angle (full angles, radians), eye, unit forward and up:
    // the leaves that may be inside, in m_lResult.
    void QueryInFrustum(math::Fixed nearDistance, math::Fixed farDistance, math::Fixed horizontal,
                        math::Fixed vertical, math::Vec3D const& eye, math::Vec3D const& forward,
                        math::Vec3D const& up);

    t3DNode* GetRoot() const { return m_pRoot; }

    Wug::List<t3DNode*> m_lResult;
    t3DNode* m_pRoot;
    tPlane m_aPlanes[6];

    // The recursive steps.
    void QueryInFrustum(t3DNode* node);
    void QueryAll(t3DNode* node);
    void Insert(t3DNode* node, t3DNode* leaf);
    t3DNode* MoveGain(t3DNode* leaf, t3DNode* node, t3DNode* from, aabb const& box, float best);
    void Rebound(t3DNode* node);

private:
    void Unlink(t3DNode* leaf);
    void DeleteInternal(t3DNode* node);
};
