// The 3D box tree: its shape after inserts and removals, and frustum queries as a table checked
// against testing every box on its own, over a seeded random set of boxes that move.
#include "scene/3D/3DTree.h"

#include "math/Random32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using math::Fixed;
using math::Vec3D;
using Node = c3DTree::t3DNode;

// Builds a node with only its bounds set, leaving every other field as the node's default
// constructor makes it.
Node Leaf(Vec3D const& min, Vec3D const& max) {
    Node node;
    node.m_vMin = min;
    node.m_vMax = max;
    return node;
}

TEST(Tree, InsertsAndRemovesKeepEveryInternalNodeTheUnionOfTwo) {
    c3DTree tree;
    Node a = Leaf({0, 0, 0}, {1, 1, 1});
    Node b = Leaf({4, 0, 0}, {5, 1, 1});
    // A lone leaf becomes the root itself. The second insert adds an internal root whose box is
    // the union, max (5, 1, 1).
    tree.Insert(&a);
    EXPECT_EQ(tree.GetRoot(), &a);
    tree.Insert(&b);
    Node* const root = tree.GetRoot();
    EXPECT_EQ(root->m_apChildren[0], &a);
    EXPECT_EQ(root->m_apChildren[1], &b);
    EXPECT_EQ(root->m_vMax, Vec3D(5, 1, 1));
    // Equal growth on both sides: the second child is chosen.
    Node c = Leaf({2, 0, 0}, {3, 1, 1});
    // c lies between a and b. Joining a grows a's box from 0–1 to 0–3, and joining b grows b's
    // from 4–5 to 2–5, each by 2, so c pairs with b.
    tree.Insert(&c);
    EXPECT_EQ(c.m_pParent->m_apChildren[1], &b);
    // Each removal drops the emptied internal node. b ends as the root with no parent, and after
    // the last removal the tree has no root.
    tree.Remove(&c);
    tree.Remove(&a);
    EXPECT_EQ(tree.GetRoot(), &b);
    EXPECT_EQ(b.m_pParent, nullptr);
    tree.Remove(&b);
    EXPECT_EQ(tree.GetRoot(), nullptr);
    // A query on an empty tree returns no leaves.
    tree.QueryInFrustum(0.1, 100, 1, 1, {0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    EXPECT_EQ(tree.m_lResult.m_uiCount, 0u);
}

// The leaves a box-by-box test keeps: a box is out when all its corners are outside one plane.
std::set<Node*> BruteForce(c3DTree const& tree, std::vector<Node>& leaves) {
    std::set<Node*> inside;
    for (Node& leaf : leaves) {
        bool out = false;
        // Uses the planes the tree's last `QueryInFrustum` left in `m_aPlanes`, so call this only
        // after a query.
        for (c3DTree::tPlane const& plane : tree.m_aPlanes) {
            int corners = 0;
            // Bits 4, 2 and 1 of k pick max or min for x, y and z, so k from 0 to 7 covers all 8
            // corners. A corner counts when it lies on the inner side of the plane.
            for (int k = 0; k < 8; ++k) {
                Vec3D const p((k & 4) ? leaf.m_vMax.x : leaf.m_vMin.x,
                              (k & 2) ? leaf.m_vMax.y : leaf.m_vMin.y,
                              (k & 1) ? leaf.m_vMax.z : leaf.m_vMin.z);
                corners += plane.m_vNormal.DotProduct(p) > plane.m_fDistance ? 1 : 0;
            }
            out = out || corners == 0;
        }
        if (!out) {
            inside.insert(&leaf);
        }
    }
    return inside;
}

// The raw value is low * 65536 plus a remainder below (high - low) * 65536, so results lie in
// [low, high) in steps of 1/65536.
Fixed Random(math::Random32& random, int const low, int const high) {
    return Fixed::FromRaw(low * 65536 +
                          static_cast<int>(random.Generate() % ((high - low) * 65536u)));
}

TEST(Tree, FrustumQueriesMatchTestingEveryBox) {
    struct View {
        char const* name;
        Vec3D eye, forward, up;
        float nearDistance, farDistance, horizontal, vertical;
    } const kViews[] = {
        {"down -z from the origin", {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0.1f, 60, 1.2f, 0.9f},
        {"along +x from aside", {-30, 5, 2}, {1, 0, 0}, {0, 1, 0}, 1, 40, 0.8f, 0.6f},
        {"down from above", {0, 40, 0}, {0, -1, 0}, {0, 0, -1}, 5, 30, 1.5f, 1.5f},
        {"narrow", {0, 0, 45}, {0, 0, -1}, {0, 1, 0}, 2, 60, 0.4f, 0.4f},
        {"the far plane cuts", {0, 0, 30}, {0, 0, -1}, {0, 1, 0}, 0.5f, 25, 2, 2},
    };
    math::Random32 random;
    // The fixed seed gives the same boxes and moves on every run.
    unsigned const seed = 1234;
    random.GenerateSeeds(&seed);
    // The vector is sized once and never grows, so the leaf addresses held by the tree stay valid.
    std::vector<Node> leaves(300);
    c3DTree tree;
    for (Node& leaf : leaves) {
        Vec3D const min(Random(random, -40, 40), Random(random, -40, 40), Random(random, -40, 40));
        Vec3D const size(Random(random, 0, 6), Random(random, 0, 6), Random(random, 0, 6));
        leaf = Leaf(min, min + size);
        tree.Insert(&leaf);
    }
    for (int round = 0; round < 3; ++round) {
        for (View const& view : kViews) {
            SCOPED_TRACE(::testing::Message() << view.name << ", round " << round);
            tree.QueryInFrustum(view.nearDistance, view.farDistance, view.horizontal, view.vertical,
                                view.eye, view.forward, view.up);
            std::set<Node*> const found(tree.m_lResult.m_pData,
                                        tree.m_lResult.m_pData + tree.m_lResult.m_uiCount);
            // The set drops duplicates, so equal sizes show that no leaf was returned twice.
            EXPECT_EQ(found.size(), tree.m_lResult.m_uiCount) << "no leaf twice";
            std::set<Node*> const expected = BruteForce(tree, leaves);
            EXPECT_EQ(found, expected);
            // Each view must keep some boxes and drop others; otherwise matching the box-by-box
            // test would prove nothing.
            EXPECT_GT(expected.size(), 0u);
            EXPECT_LT(expected.size(), leaves.size());
        }
        // Move a third of the boxes, remove and re-insert a few, and ask again.
        for (std::size_t i = 0; i < leaves.size(); i += 3) {
            Vec3D const shift(Random(random, -10, 10), Random(random, -10, 10), 0);
            leaves[i].m_vMin += shift;
            leaves[i].m_vMax += shift;
            // A leaf's bounds are changed first and then `Move` refits the tree to them.
            tree.Move(&leaves[i]);
        }
        // Leaves 1, 51, 101 and so on are removed and re-inserted, six in all.
        for (std::size_t i = 1; i < leaves.size(); i += 50) {
            tree.Remove(&leaves[i]);
            tree.Insert(&leaves[i]);
        }
    }
}

TEST(Tree, QueriesMeasureFromTheEye) {
    c3DTree tree;
    // All boxes sit near x 100, beside the eye. If the query measured from the origin instead of
    // the eye, they would lie far off the view axis.
    Node near = Leaf({99, -1, -6}, {101, 1, -4});   // 5 ahead of the eye
    Node far = Leaf({99, -1, -56}, {101, 1, -54});  // 55 ahead, past the far plane
    Node behind = Leaf({99, -1, 4}, {101, 1, 6});
    for (Node* const leaf : {&near, &far, &behind}) {
        tree.Insert(leaf);
    }
    // Far distance 50 drops the box 55 ahead, and the box behind the eye is dropped too, leaving
    // only the near one.
    tree.QueryInFrustum(1, 50, 1, 1, {100, 0, 0}, {0, 0, -1}, {0, 1, 0});
    ASSERT_EQ(tree.m_lResult.m_uiCount, 1u);
    EXPECT_EQ(tree.m_lResult[0], &near);
}

// The horizontal angle bounds left and right, the vertical one up and down: small boxes 10
// ahead and 5 to each side (26.6 degrees off the axis) against half-angles of 14.3 and 43.
TEST(Tree, HorizontalAndVerticalAnglesBoundTheirOwnSides) {
    struct Box {
        char const* name;
        Vec3D centre;
    };
    Box const boxes[] = {
        {"ahead", {0, 0, -10}}, {"up", {0, 5, -10}},    {"down", {0, -5, -10}},
        {"left", {-5, 0, -10}}, {"right", {5, 0, -10}},
    };
    std::vector<Node> leaves;
    for (Box const& box : boxes) {
        // Each box is 0.2 wide around its centre, small enough that its centre decides whether it
        // is in.
        leaves.push_back(
            Leaf(box.centre - Vec3D(0.1, 0.1, 0.1), box.centre + Vec3D(0.1, 0.1, 0.1)));
    }
    c3DTree tree;
    for (Node& leaf : leaves) {
        tree.Insert(&leaf);
    }
    // A horizontal 0.5 rejects left and right, and a vertical 1.5 admits up and down; the other
    // cases swap or combine these.
    struct Case {
        float horizontal, vertical;
        std::set<std::string> found;
    } const cases[] = {
        {0.5f, 1.5f, {"ahead", "up", "down"}},
        {1.5f, 0.5f, {"ahead", "left", "right"}},
        {1.5f, 1.5f, {"ahead", "up", "down", "left", "right"}},
        {0.5f, 0.5f, {"ahead"}},
    };
    for (Case const& c : cases) {
        tree.QueryInFrustum(1, 50, c.horizontal, c.vertical, {0, 0, 0}, {0, 0, -1}, {0, 1, 0});
        std::set<std::string> found;
        for (unsigned i = 0; i < tree.m_lResult.m_uiCount; ++i) {
            // The leaves were pushed in the boxes' order and all before any insert, so a leaf's
            // offset from `leaves.data()` indexes its box name.
            found.insert(boxes[tree.m_lResult[i] - leaves.data()].name);
        }
        EXPECT_EQ(found, c.found) << "horizontal " << c.horizontal << ", vertical " << c.vertical;
    }
}

}  // namespace
