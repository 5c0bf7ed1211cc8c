// The 2D box tree: insertion, removal, moving and box queries.
#include "scene/2DTree.h"

namespace {

using Node = c2DTree::t2DNode;

bool IsLeaf(Node const* const node) {
    return node->m_apChild[0] == nullptr;
}

Box Union(Box const& a, Box const& b) {
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
            a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

// In units of 128 square units: the width is divided first so that the product of two scene
// lengths stays in 32 bits; the division's truncation is part of the measure.
math::Fixed Area(Box const& box) {
    return (box.right - box.left) / math::Fixed(128) * (box.bottom - box.top);
}

bool Overlaps(Box const& node, Box const& query) {
    return !(query.right < node.left || query.left > node.right || query.bottom < node.top ||
             query.top > node.bottom);
}

bool Inside(Box const& node, Box const& query) {
    return node.left >= query.left && node.right <= query.right && node.top >= query.top &&
           node.bottom <= query.bottom;
}

Node* Other(Node const* const parent, Node const* const child) {
    return parent->m_apChild[parent->m_apChild[0] == child ? 1 : 0];
}

void FitToChildren(Node* const node) {
    node->m_box = Union(node->m_apChild[0]->m_box, node->m_apChild[1]->m_box);
}

// A new inner node over two nodes, first and second in that order.
Node* Join(Node* const first, Node* const second, Node* const parent) {
    Node* const joint = new Node;
    joint->m_box = Union(first->m_box, second->m_box);
    joint->m_apChild[0] = first;
    joint->m_apChild[1] = second;
    joint->m_pParent = parent;
    first->m_pParent = joint;
    second->m_pParent = joint;
    return joint;
}

}  // namespace

c2DTree::c2DTree() : Wug::ExpList<t2DNode*>(16), m_pRoot(nullptr) {}

c2DTree::~c2DTree() {
    if (m_pRoot != nullptr) {
        Destroy(m_pRoot);
        m_pRoot = nullptr;
    }
}

void c2DTree::Destroy(t2DNode* const node) {
    if (!IsLeaf(node)) {
        Destroy(node->m_apChild[0]);
        Destroy(node->m_apChild[1]);
    }
    delete node;
}

void c2DTree::Insert(t2DNode* const leaf) {
    if (m_pRoot == nullptr) {
        m_pRoot = leaf;
        leaf->m_pParent = nullptr;
    } else if (IsLeaf(m_pRoot)) {
        m_pRoot = Join(m_pRoot, leaf, nullptr);
    } else {
        Insert(m_pRoot, leaf);
    }
}

void c2DTree::Insert(t2DNode* node, t2DNode* const leaf) {
    // Each turn of the loop is the descent's step at one inner node.
    for (;;) {
        node->m_box = Union(node->m_box, leaf->m_box);
        Box grown[2];
        math::Fixed growth[2];
        for (int k = 0; k < 2; ++k) {
            grown[k] = Union(node->m_apChild[k]->m_box, leaf->m_box);
            growth[k] = Area(grown[k]) - Area(node->m_apChild[k]->m_box);
        }
        int const chosen = growth[0] < growth[1] ? 0 : 1;
        t2DNode* const child = node->m_apChild[chosen];
        if (!IsLeaf(child)) {
            node = child;
            continue;
        }
        // Unlike the second leaf of the tree, the new leaf comes first here.
        node->m_apChild[chosen] = Join(leaf, child, node);
        return;
    }
}

void c2DTree::Remove(t2DNode* const leaf) {
    t2DNode* const parent = leaf->m_pParent;
    if (parent == nullptr) {
        m_pRoot = nullptr;
        return;
    }
    t2DNode* const sibling = Other(parent, leaf);
    t2DNode* const grandparent = parent->m_pParent;
    if (grandparent != nullptr) {
        grandparent->m_apChild[grandparent->m_apChild[0] == parent ? 0 : 1] = sibling;
        sibling->m_pParent = grandparent;
        FitToChildren(grandparent);
        if (grandparent->m_pParent != nullptr) {
            Rebound(grandparent->m_pParent);
        }
    } else {
        m_pRoot = sibling;
        sibling->m_pParent = nullptr;
    }
    delete parent;
}

void c2DTree::Rebound(t2DNode* node) {
    for (; node != nullptr; node = node->m_pParent) {
        FitToChildren(node);
    }
}

// The climb of a re-insertion: the gain of an ancestor is its area less the area it would have
// over the leaf and the boxes that stay below it. On a refitted tree that is zero everywhere, so
// no ancestor qualifies and a move is the refit alone; the scene needs no more.
void c2DTree::Move(t2DNode* const leaf) {
    t2DNode* const parent = leaf->m_pParent;
    if (parent == nullptr) {
        return;
    }
    FitToChildren(parent);
    t2DNode* const grandparent = parent->m_pParent;
    if (grandparent == nullptr) {
        return;
    }
    Rebound(grandparent);
    Box const rest = Union(Other(parent, leaf)->m_box, Other(grandparent, parent)->m_box);
    math::Fixed const area = Area(grandparent->m_box);
    if (area <= Area(rest)) {
        return;
    }
    math::Fixed const gain = area - Area(Union(rest, leaf->m_box));
    t2DNode* target = nullptr;
    if (grandparent->m_pParent != nullptr) {
        target = MoveGain(leaf, grandparent->m_pParent, grandparent, rest, gain);
    }
    if (target == nullptr) {
        if (gain <= 0) {
            return;
        }
        target = grandparent;
    }
    // The target is the grandparent or above it, so it outlives the parent that Remove deletes.
    Remove(leaf);
    Insert(target, leaf);
}

c2DTree::t2DNode* c2DTree::MoveGain(t2DNode* const leaf, t2DNode* const node,
                                    t2DNode* const child, Box const& rest,
                                    math::Fixed const best) {
    Box const remaining = Union(rest, Other(node, child)->m_box);
    math::Fixed const area = Area(node->m_box);
    if (area <= Area(remaining)) {
        return nullptr;
    }
    math::Fixed const gain = area - Area(Union(remaining, leaf->m_box));
    if (node->m_pParent != nullptr) {
        if (t2DNode* const found = MoveGain(leaf, node->m_pParent, node, remaining, gain)) {
            return found;
        }
    }
    return gain > best ? node : nullptr;
}

void c2DTree::QueryInBound(Box const& box) {
    m_uiCount = 0;
    if (m_pRoot != nullptr) {
        QueryInBound(m_pRoot, box);
    }
}

void c2DTree::QueryInBound(t2DNode* const node, Box const& box) {
    if (!Overlaps(node->m_box, box)) {
        return;
    }
    if (IsLeaf(node)) {
        Add(node);
    } else if (Inside(node->m_box, box)) {
        QueryAll(node);
    } else {
        QueryInBound(node->m_apChild[0], box);
        QueryInBound(node->m_apChild[1], box);
    }
}

void c2DTree::QueryAll(t2DNode* const node) {
    if (IsLeaf(node)) {
        Add(node);
        return;
    }
    QueryAll(node->m_apChild[0]);
    QueryAll(node->m_apChild[1]);
}
