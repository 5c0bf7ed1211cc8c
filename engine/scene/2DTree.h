// A tree of axis-aligned 2D boxes for culling and for finding the scene nodes near a moving box:
// leaves filled by their user under inner nodes the tree makes, each inner box the union of its
// two children, insertion by the least growth of area, queries into a result list the tree owns.
#pragma once

#include "core/List.h"
#include "math/Box.h"
#include "math/Fixed.h"

// One node of a c2DTree (known there as c2DTree::t2DNode). A leaf has a null first child; its
// second slot belongs to the user, who keeps its own object there.
struct t2DTreeNode {
    Box m_box;
    t2DTreeNode* m_apChild[2];
    t2DTreeNode* m_pParent;
};

// The inherited list holds the leaves of the last query, in the tree's depth-first order (first
// child first). The tree owns every node it holds: a leaf handed to Insert must come from `new`,
// and the tree's destruction deletes it unless it was removed first.
class c2DTree : public Wug::ExpList<t2DTreeNode*> {
public:
    using t2DNode = t2DTreeNode;

    c2DTree();
    ~c2DTree() override;
    c2DTree(c2DTree const&) = delete;
    c2DTree& operator=(c2DTree const&) = delete;

    // The leaf's box is set and its first child slot is null.
    void Insert(t2DNode* leaf);
    // Takes the leaf out without deleting it; its parent link is left stale.
    void Remove(t2DNode* leaf);
    // After the user changed the box of a leaf that is in the tree.
    void Move(t2DNode* leaf);
    // The result list becomes the leaves that overlap the box (touching counts).
    void QueryInBound(Box const& box);

    // The steps of the operations above.
    void Insert(t2DNode* node, t2DNode* leaf);
    void Rebound(t2DNode* node);
    void QueryInBound(t2DNode* node, Box const& box);
    void QueryAll(t2DNode* node);
    t2DNode* MoveGain(t2DNode* leaf, t2DNode* node, t2DNode* child, Box const& rest,
                      math::Fixed best);
    void Destroy(t2DNode* node);

    t2DNode* m_pRoot;
};
