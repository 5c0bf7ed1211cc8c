// The 2D box tree against a linear scan of the same boxes: a screen-sized query, a leaf moved by
// a small step, a frame of both, and a query after every box was moved far (the tree refits on
// a move and never rebuilds). 1,000 and 10,000 boxes of 8 to 40 units in a square of 2,000
// units, and 10,000 in one of 6,400 (the density of the first): the tree's area measure counts
// 128 square units in 16.16, so it wraps above 32,767 of them (a square of about 2,000 units)
// and the tree chooses worse up there.
#include <vector>

#include <benchmark/benchmark.h>

#include "core/List.h"
#include "math/Random32.h"
#include "scene/2DTree.h"

namespace {

using math::Fixed;
using Node = c2DTree::t2DNode;

constexpr int kQueries = 64;
constexpr int kOffsets = 8;
// Small offsets from a box's home, so that the boxes stay near it however long a run is.
constexpr int kOffset[kOffsets][2] = {{2, 0}, {-2, 0}, {0, 3}, {0, -3},
                                      {3, 3}, {-3, -3}, {1, -2}, {-1, 2}};

bool Overlaps(Box const& a, Box const& b) {
    return !(b.right < a.left || b.left > a.right || b.bottom < a.top || b.top > a.bottom);
}

Fixed Between(math::Random32& random, int const low, int const high) {
    return Fixed::FromRaw(low * 65536 +
                          static_cast<int>(random.Generate() % ((high - low) * 65536u)));
}

// The same boxes in a tree and in an array scanned whole; the scan fills a list as the tree
// fills its own.
struct World {
    World(int const count, int const size) : side(size) {
        unsigned const seed = 102;
        random.GenerateSeeds(&seed);
        for (int i = 0; i < count; ++i) {
            Box const box = RandomBox(40);
            Node* const leaf = new Node{box, {nullptr, nullptr}, nullptr};
            tree.Insert(leaf);
            leaves.push_back(leaf);
            boxes.push_back(box);
            homes.push_back(box);
        }
        for (int i = 0; i < kQueries; ++i) {
            Fixed const left = Between(random, 0, side - 320);
            Fixed const top = Between(random, 0, side - 240);
            queries.push_back({left, top, left + Fixed(320), top + Fixed(240)});
        }
    }

    Box RandomBox(int const size) {
        Fixed const left = Between(random, 0, side - size);
        Fixed const top = Between(random, 0, side - size);
        return {left, top, left + Between(random, 8, size), top + Between(random, 8, size)};
    }

    void Scan(Box const& query) {
        hits.m_uiCount = 0;
        for (Box const& box : boxes) {
            if (Overlaps(box, query)) {
                hits.Add(&box);
            }
        }
    }

    // The i-th step, of box i % count: to a small offset from its home.
    Box Stepped(unsigned const i) const {
        Box const& box = homes[i % homes.size()];
        int const* const d = kOffset[i / 7 % kOffsets];
        return {box.left + Fixed(d[0]), box.top + Fixed(d[1]), box.right + Fixed(d[0]),
                box.bottom + Fixed(d[1])};
    }

    int const side;
    math::Random32 random;
    c2DTree tree;
    std::vector<Node*> leaves;
    std::vector<Box> boxes;
    std::vector<Box> homes;
    std::vector<Box> queries;
    Wug::ExpList<Box const*> hits{16};
};

// The deepest leaf and the mean depth of the leaves.
void Depths(Node const* const node, int const depth, int& deepest, double& sum) {
    if (node->m_apChild[0] == nullptr) {
        deepest = depth > deepest ? depth : deepest;
        sum += depth;
        return;
    }
    Depths(node->m_apChild[0], depth + 1, deepest, sum);
    Depths(node->m_apChild[1], depth + 1, deepest, sum);
}

void CountShape(benchmark::State& state, World const& world) {
    int deepest = 0;
    double sum = 0;
    Depths(world.tree.m_pRoot, 0, deepest, sum);
    state.counters["depth"] = deepest;
    state.counters["mean_depth"] = sum / static_cast<double>(world.leaves.size());
}

void TreeQuery(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    unsigned i = 0;
    double hits = 0;
    for (auto _ : state) {
        world.tree.QueryInBound(world.queries[i++ % kQueries]);
        hits += world.tree.m_uiCount;
    }
    CountShape(state, world);
    state.counters["hits"] = hits / static_cast<double>(i);
}

void ScanQuery(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    unsigned i = 0;
    for (auto _ : state) {
        world.Scan(world.queries[i++ % kQueries]);
        benchmark::DoNotOptimize(world.hits.m_uiCount);
    }
}

void TreeMove(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    unsigned i = 0;
    for (auto _ : state) {
        Node* const leaf = world.leaves[i % world.leaves.size()];
        leaf->m_box = world.Stepped(i);
        world.tree.Move(leaf);
        ++i;
    }
}

void ScanMove(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    unsigned i = 0;
    for (auto _ : state) {
        Box& box = world.boxes[i % world.boxes.size()];
        box = world.Stepped(i);
        benchmark::DoNotOptimize(box);
        ++i;
    }
}

// A frame of a busy scene: one box in twenty takes a step, then the screen is queried.
void TreeFrame(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    unsigned i = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < world.leaves.size() / 20; ++k, ++i) {
            Node* const leaf = world.leaves[i % world.leaves.size()];
            leaf->m_box = world.Stepped(i);
            world.tree.Move(leaf);
        }
        world.tree.QueryInBound(world.queries[i % kQueries]);
        benchmark::DoNotOptimize(world.tree.m_uiCount);
    }
}

void ScanFrame(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    unsigned i = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < world.boxes.size() / 20; ++k, ++i) {
            Box& box = world.boxes[i % world.boxes.size()];
            box = world.Stepped(i);
        }
        world.Scan(world.queries[i % kQueries]);
        benchmark::DoNotOptimize(world.hits.m_uiCount);
    }
}

// Every box moved once to a random place: the tree keeps its old shape with refitted boxes.
void TreeQueryAfterFarMoves(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (Node* const leaf : world.leaves) {
        leaf->m_box = world.RandomBox(40);
        world.tree.Move(leaf);
    }
    unsigned i = 0;
    for (auto _ : state) {
        world.tree.QueryInBound(world.queries[i++ % kQueries]);
        benchmark::DoNotOptimize(world.tree.m_uiCount);
    }
    CountShape(state, world);
}

void Worlds(benchmark::internal::Benchmark* const benchmark) {
    benchmark->ArgNames({"boxes", "side"});
    benchmark->Args({1000, 2000})->Args({10000, 2000})->Args({10000, 6400});
}

BENCHMARK(TreeQuery)->Apply(Worlds);
BENCHMARK(ScanQuery)->Apply(Worlds);
BENCHMARK(TreeMove)->Apply(Worlds);
BENCHMARK(ScanMove)->Apply(Worlds);
BENCHMARK(TreeFrame)->Apply(Worlds);
BENCHMARK(ScanFrame)->Apply(Worlds);
BENCHMARK(TreeQueryAfterFarMoves)->Apply(Worlds);

}  // namespace
