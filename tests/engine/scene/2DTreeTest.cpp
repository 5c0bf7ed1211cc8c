// The 2D box tree: its shape after inserts, removals and moves, the area measure that chooses
// where a leaf goes, and a seeded random run checked against testing every box on its own.
#include "scene/2DTree.h"

#include "math/Random32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

using math::Fixed;
using Node = c2DTree::t2DNode;

// The tree deletes the leaves it still holds, so leaves come from `new`. The second child slot
// is the user's: the tag shows that the tree leaves it alone.
Node* NewLeaf(Fixed const left, Fixed const top, Fixed const right, Fixed const bottom,
              Node* const tag = nullptr) {
    return new Node{{left, top, right, bottom}, {nullptr, tag}, nullptr};
}

bool SameBox(Box const& a, Box const& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// An inner node's box is exactly the union of its children's.
bool FitsItsChildren(Node const* const node) {
    Box const& first = node->m_apChild[0]->m_box;
    Box const& second = node->m_apChild[1]->m_box;
    return SameBox(node->m_box,
                   {std::min(first.left, second.left), std::min(first.top, second.top),
                    std::max(first.right, second.right), std::max(first.bottom, second.bottom)});
}

std::vector<Node*> Result(c2DTree const& tree) {
    return std::vector<Node*>(tree.m_pData, tree.m_pData + tree.m_uiCount);
}

TEST(BoxTree, TheFirstLeafIsTheRootAndTheSecondJoinsItUnderAnInnerNode) {
    c2DTree tree;
    tree.QueryInBound({-100, -100, 100, 100});
    EXPECT_EQ(tree.m_uiCount, 0u);

    Node* const a = NewLeaf(0, 0, 10, 10);
    tree.Insert(a);
    EXPECT_EQ(tree.m_pRoot, a);
    EXPECT_EQ(a->m_pParent, nullptr);
    // Touching only the right edge is an overlap; one unit beyond it is not.
    tree.QueryInBound({10, 5, 20, 6});
    EXPECT_EQ(Result(tree), std::vector<Node*>{a});
    tree.QueryInBound({Fixed::FromRaw(10 * 65536 + 1), 5, 20, 6});
    EXPECT_EQ(tree.m_uiCount, 0u) << "a query that meets nothing empties the previous result";

    Node* const b = NewLeaf(20, 0, 30, 10);
    tree.Insert(b);
    Node* const root = tree.m_pRoot;
    ASSERT_NE(root, a);
    EXPECT_EQ(root->m_apChild[0], a);
    EXPECT_EQ(root->m_apChild[1], b);
    EXPECT_EQ(root->m_pParent, nullptr);
    EXPECT_EQ(a->m_pParent, root);
    EXPECT_EQ(b->m_pParent, root);
    EXPECT_TRUE(SameBox(root->m_box, {0, 0, 30, 10}));

    // Halfway between: equal growth on both sides, so the second child takes it, and below an
    // inner node the new leaf comes first.
    Node* const c = NewLeaf(13, 0, 17, 10);
    tree.Insert(c);
    EXPECT_EQ(root->m_apChild[0], a);
    Node* const joint = root->m_apChild[1];
    EXPECT_EQ(joint->m_apChild[0], c);
    EXPECT_EQ(joint->m_apChild[1], b);
    EXPECT_TRUE(SameBox(joint->m_box, {13, 0, 30, 10}));
}

// Boxes that only touch overlap, whichever side they touch, both for a root leaf and for a leaf
// below an inner node; the smallest step further off misses.
TEST(BoxTree, BoxesTouchingOnAnySideOverlap) {
    Fixed const step = Fixed::FromRaw(1);
    struct Case {
        char const* side;
        Box touching;
        Fixed dx, dy;  // the way off the leaf
    } const cases[] = {
        {"left", {-5, 4, 0, 6}, -1, 0},
        {"right", {10, 4, 15, 6}, 1, 0},
        {"top", {4, -5, 6, 0}, 0, -1},
        {"bottom", {4, 10, 6, 15}, 0, 1},
        {"corner", {10, 10, 12, 12}, 1, 1},
    };
    c2DTree tree;
    Node* const a = NewLeaf(0, 0, 10, 10);
    tree.Insert(a);
    for (int round = 0; round < 2; ++round) {
        for (Case const& c : cases) {
            tree.QueryInBound(c.touching);
            EXPECT_EQ(Result(tree), std::vector<Node*>{a}) << c.side << " round " << round;
            Box const off = {c.touching.left + c.dx * step, c.touching.top + c.dy * step,
                             c.touching.right + c.dx * step, c.touching.bottom + c.dy * step};
            tree.QueryInBound(off);
            EXPECT_EQ(tree.m_uiCount, 0u) << c.side << " round " << round;
        }
        // Far off below and right, so that the root's box shares the leaf's left and top edges.
        tree.Insert(NewLeaf(100, 100, 110, 110));
    }
}

// Areas are counted in 128 square units after a truncating division of the width, so a leaf that
// widens a child by less than 1/512 of a unit grows it by nothing, as much as the child it fits
// exactly: a tie, which goes to the second child. An exact area would choose the first.
TEST(BoxTree, GrowthBelowTheAreaMeasuresStepIsATie) {
    struct Case {
        int extra;  // raw 16.16 width the first child and the new leaf have beyond one unit
        int sibling;
    } const kCases[] = {{64, 1}, {127, 1}, {256, 0}};
    for (Case const& test : kCases) {
        SCOPED_TRACE(::testing::Message() << "1 + " << test.extra << "/65536 wide");
        Fixed const wide = Fixed::FromRaw(65536 + test.extra);
        c2DTree tree;
        Node* const children[2] = {NewLeaf(0, 0, wide, 1), NewLeaf(0, 0, 1, 1)};
        tree.Insert(children[0]);
        tree.Insert(children[1]);
        Node* const leaf = NewLeaf(0, 0, wide, 1);
        tree.Insert(leaf);
        EXPECT_EQ(leaf->m_pParent->m_apChild[1], children[test.sibling]);
    }
}

// A scene-sized tree: the width is divided before the multiplication, so 300 by 300 boxes are
// measured without wrapping and the leaf still goes where it grows the tree least.
TEST(BoxTree, SceneSizedBoxesAreMeasuredWithoutWrapping) {
    c2DTree tree;
    Node* const left = NewLeaf(0, 0, 300, 300);
    Node* const right = NewLeaf(2000, 0, 2300, 300);
    tree.Insert(left);
    tree.Insert(right);
    Node* const near = NewLeaf(0, 300, 300, 600);
    tree.Insert(near);
    EXPECT_EQ(near->m_pParent->m_apChild[1], left);
}

// a alone under the root's first child; c joins b under its second.
struct ThreeLeaves : ::testing::Test {
    ThreeLeaves() {
        tree.Insert(a);
        tree.Insert(b);
        tree.Insert(c);
    }
    c2DTree tree;
    Node* const a = NewLeaf(0, 0, 10, 10);
    Node* const b = NewLeaf(100, 0, 110, 10);
    Node* const c = NewLeaf(90, 50, 95, 60);
};

TEST_F(ThreeLeaves, RemovalsFreeTheInnerNodeAndRefitTheBoxesAbove) {
    Node* const root = tree.m_pRoot;
    ASSERT_EQ(c->m_pParent->m_pParent, root);
    EXPECT_TRUE(SameBox(root->m_box, {0, 0, 110, 60}));

    tree.Remove(c);
    EXPECT_EQ(root->m_apChild[1], b);
    EXPECT_EQ(b->m_pParent, root);
    EXPECT_TRUE(SameBox(root->m_box, {0, 0, 110, 10}));

    tree.Remove(a);
    EXPECT_EQ(tree.m_pRoot, b);
    EXPECT_EQ(b->m_pParent, nullptr);

    tree.Remove(b);
    EXPECT_EQ(tree.m_pRoot, nullptr);
    tree.QueryInBound({-1000, -1000, 1000, 1000});
    EXPECT_EQ(tree.m_uiCount, 0u);
    // Removed leaves are the user's again.
    delete a;
    delete b;
    delete c;
}

TEST_F(ThreeLeaves, AMovedLeafsAncestorsFitTheirChildrenExactly) {
    struct Case {
        char const* name;
        Box box;
        Box root;
    } const kCases[] = {
        {"grows beyond the tree", {80, -20, 130, 70}, {0, -20, 130, 70}},
        {"shrinks inside its sibling", {101, 1, 102, 2}, {0, 0, 110, 10}},
        {"moves to the far side", {-50, -50, -40, -40}, {-50, -50, 110, 10}},
    };
    for (Case const& test : kCases) {
        SCOPED_TRACE(test.name);
        c->m_box = test.box;
        tree.Move(c);
        EXPECT_TRUE(SameBox(tree.m_pRoot->m_box, test.root));
        for (Node* node = c->m_pParent; node != nullptr; node = node->m_pParent) {
            EXPECT_TRUE(FitsItsChildren(node));
        }
        tree.QueryInBound(test.box);
        std::vector<Node*> const found = Result(tree);
        EXPECT_NE(std::find(found.begin(), found.end(), c), found.end());
    }
    // A lone root moves without an inner node to refit.
    c2DTree single;
    Node* const only = NewLeaf(0, 0, 1, 1);
    single.Insert(only);
    only->m_box = {5, 5, 6, 6};
    single.Move(only);
    EXPECT_EQ(single.m_pRoot, only);
}

// The climb over stale boxes (leaf l shrank, nothing refitted): r over u2 and g, g over u1 and
// p, p over l and s. From g's gain the climb goes on at r while r is larger than what stays below
// it, and r is chosen when its gain beats g's.
TEST(BoxTree, TheReinsertionClimbChoosesAnAncestorThatGainsMore) {
    struct Case {
        char const* name;
        Box root, uncle;
        bool chosen;
    } const kCases[] = {
        {"r gains more than g", {0, 0, 200, 200}, {50, 50, 60, 60}, true},
        {"r gains less than g", {0, 0, 100, 100}, {50, 50, 60, 60}, false},
        {"what stays fills r: the climb stops", {0, 0, 200, 200}, {0, 0, 200, 200}, false},
    };
    for (Case const& test : kCases) {
        SCOPED_TRACE(test.name);
        Node l{{0, 0, 1, 1}, {nullptr, nullptr}, nullptr};
        Node s{{10, 10, 20, 20}, {nullptr, nullptr}, nullptr};
        Node u1{{20, 20, 30, 30}, {nullptr, nullptr}, nullptr};
        Node u2{test.uncle, {nullptr, nullptr}, nullptr};
        Node p{{0, 0, 100, 100}, {&l, &s}, nullptr};
        Node g{{0, 0, 100, 100}, {&u1, &p}, nullptr};
        Node r{test.root, {&u2, &g}, nullptr};
        l.m_pParent = s.m_pParent = &p;
        u1.m_pParent = p.m_pParent = &g;
        u2.m_pParent = g.m_pParent = &r;
        c2DTree tree;  // holds none of them
        // g's gain: its area (78.125) less that of l with s and u1 (0..30 square, 7.03).
        Box const rest = {10, 10, 30, 30};
        Fixed const gain = Fixed(78.125) - Fixed(7.03125);
        EXPECT_EQ(tree.MoveGain(&l, &r, &g, rest, gain), test.chosen ? &r : nullptr);
    }
}

// An inner node inside the query box gives all its leaves without a look below it: a leaf's box
// changed behind the tree's back is still reported under a root that the query covers.
TEST(BoxTree, AQueryCoveringTheRootTakesEveryLeafInTreeOrderUntested) {
    c2DTree tree;
    Node* leaves[4];
    for (int i = 0; i < 4; ++i) {
        leaves[i] = NewLeaf(i * 10, 0, i * 10 + 5, 5);
        tree.Insert(leaves[i]);
    }
    std::vector<Node*> order;
    std::vector<Node*> stack{tree.m_pRoot};
    while (!stack.empty()) {
        Node* const node = stack.back();
        stack.pop_back();
        if (node->m_apChild[0] == nullptr) {
            order.push_back(node);
        } else {
            stack.push_back(node->m_apChild[1]);
            stack.push_back(node->m_apChild[0]);
        }
    }
    leaves[2]->m_box = {500, 500, 501, 501};
    tree.QueryInBound({0, 0, 100, 100});
    EXPECT_EQ(Result(tree), order);
}

// --- A seeded random run: inserts, removals and moves, the invariants checked after each. ---

math::Random32 Seeded(unsigned const seed) {
    math::Random32 random;
    random.GenerateSeeds(&seed);
    return random;
}

Fixed RandomBetween(math::Random32& random, int const low, int const high) {
    return Fixed::FromRaw(low * 65536 +
                          static_cast<int>(random.Generate() % ((high - low) * 65536u)));
}

Box RandomBox(math::Random32& random, int const world, int const size) {
    Fixed const left = RandomBetween(random, -world, world);
    Fixed const top = RandomBetween(random, -world, world);
    return {left, top, left + RandomBetween(random, 0, size), top + RandomBetween(random, 0, size)};
}

bool Meets(Box const& a, Box const& b) {
    return !(b.right < a.left || b.left > a.right || b.bottom < a.top || b.top > a.bottom);
}

// Walks the whole tree; fails on any broken invariant and returns the leaves met.
std::vector<Node*> CheckTree(c2DTree const& tree, std::map<Node*, Node*> const& tags) {
    std::vector<Node*> leaves;
    if (tree.m_pRoot == nullptr) {
        return leaves;
    }
    EXPECT_EQ(tree.m_pRoot->m_pParent, nullptr);
    std::vector<Node*> stack{tree.m_pRoot};
    while (!stack.empty()) {
        Node* const node = stack.back();
        stack.pop_back();
        if (node->m_apChild[0] == nullptr) {
            leaves.push_back(node);
            auto const tag = tags.find(node);
            EXPECT_TRUE(tag != tags.end() && node->m_apChild[1] == tag->second)
                << "a leaf the user holds, its own slot untouched";
            continue;
        }
        Node* const first = node->m_apChild[0];
        Node* const second = node->m_apChild[1];
        if (second == nullptr) {
            ADD_FAILURE() << "an inner node with one child";
            continue;
        }
        EXPECT_EQ(first->m_pParent, node);
        EXPECT_EQ(second->m_pParent, node);
        EXPECT_TRUE(FitsItsChildren(node));
        stack.push_back(first);
        stack.push_back(second);
    }
    return leaves;
}

TEST(BoxTree, RandomInsertsRemovesAndMovesKeepTheTreeExactAndFindable) {
    math::Random32 random = Seeded(31);
    c2DTree tree;
    std::vector<Node*> live;
    std::map<Node*, Node*> tags;  // leaf -> its user slot
    std::vector<Node*> removed;

    for (int step = 0; step < 1500; ++step) {
        unsigned const action = random.Generate() % 10;
        Node* changed = nullptr;
        if (live.empty() || action < 4) {
            Node* const tag = reinterpret_cast<Node*>(static_cast<std::uintptr_t>(step + 1) * 16);
            Box const box = RandomBox(random, 300, 40);
            changed = NewLeaf(box.left, box.top, box.right, box.bottom, tag);
            tags[changed] = tag;
            tree.Insert(changed);
            live.push_back(changed);
        } else if (action < 6) {
            std::size_t const i = random.Generate() % live.size();
            Node* const leaf = live[i];
            live[i] = live.back();
            live.pop_back();
            tree.Remove(leaf);
            tags.erase(leaf);
            removed.push_back(leaf);
        } else {
            changed = live[random.Generate() % live.size()];
            if (action < 8) {
                // A small step, as a sprite makes in a frame.
                Fixed const dx = RandomBetween(random, -3, 3);
                Fixed const dy = RandomBetween(random, -3, 3);
                changed->m_box = {changed->m_box.left + dx, changed->m_box.top + dy,
                                  changed->m_box.right + dx, changed->m_box.bottom + dy};
            } else {
                changed->m_box = RandomBox(random, 300, action == 9 ? 200 : 10);
            }
            tree.Move(changed);
        }
        SCOPED_TRACE(::testing::Message() << "step " << step << ", action " << action);

        std::vector<Node*> inTree = CheckTree(tree, tags);
        std::sort(inTree.begin(), inTree.end());
        std::vector<Node*> expected = live;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(inTree, expected) << "every live leaf once, no removed one";

        if (changed != nullptr) {
            tree.QueryInBound(changed->m_box);
            std::vector<Node*> const found = Result(tree);
            EXPECT_NE(std::find(found.begin(), found.end(), changed), found.end());
        }
        Box const query = RandomBox(random, 300, 150);
        tree.QueryInBound(query);
        std::vector<Node*> found = Result(tree);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "no leaf twice";
        std::vector<Node*> meeting;
        for (Node* const leaf : expected) {
            if (Meets(leaf->m_box, query)) {
                meeting.push_back(leaf);
            }
        }
        ASSERT_EQ(found, meeting);
    }
    EXPECT_GT(live.size(), 100u);
    // Half the survivors go out one by one; the tree deletes the rest (the leak check of the
    // sanitizer build sees any inner node left behind or freed twice).
    for (std::size_t i = 0; i < live.size(); i += 2) {
        tree.Remove(live[i]);
        removed.push_back(live[i]);
        tags.erase(live[i]);
    }
    CheckTree(tree, tags);
    for (Node* const leaf : removed) {
        delete leaf;
    }
}

TEST(BoxTree, RemovingEveryLeafLeavesAnEmptyTree) {
    math::Random32 random = Seeded(7);
    c2DTree tree;
    std::vector<Node*> leaves;
    for (int i = 0; i < 64; ++i) {
        Box const box = RandomBox(random, 100, 20);
        leaves.push_back(NewLeaf(box.left, box.top, box.right, box.bottom));
        tree.Insert(leaves.back());
    }
    for (Node* const leaf : leaves) {
        tree.Remove(leaf);
    }
    EXPECT_EQ(tree.m_pRoot, nullptr);
    tree.QueryInBound({-1000, -1000, 1000, 1000});
    EXPECT_EQ(tree.m_uiCount, 0u);
    for (Node* const leaf : leaves) {
        delete leaf;
    }
}

}  // namespace
