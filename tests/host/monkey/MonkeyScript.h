// Random input scripts for the host program, from the title's first frame on a fresh profile to
// a quit on the last. Each script skips the opening as a child would (A, then a continent's title
// tapped as the headquarters, B back to the hangar), then follows the menus' routes one after
// another: d-pad and A (or the taps a screen needs) to a screen, random input weighted to that
// screen's buttons, and back to the main menu (Home, the pause dialogue's Yes, B). Between the
// routes and after the last one the input is the child's at random: taps anywhere, every button
// pressed and released (some held for seconds), drags, typed letters, spaces, enters and
// backspaces, long waits and bursts of many inputs in a few frames. The quit question is always
// answered No, so that a run stays in the title.
//
// The script says what it plans in comments: "# host options: ..." (the host program's options
// of the seed: --cheats on on even seeds, --download NAME, a download of the sample title, on
// those not one past a multiple of three) and "# route NAME" where each route starts. Seeds one
// past a multiple of kTestSeeds play the first mission first (its events and a minigame), from a
// headquarters in Europe. The seeds 1 to kTestSeeds, each kTestFrames long, follow every route
// between them.
//
// The same seed gives the same script on every machine and library: the generator draws from its
// own small generator, never from a std:: distribution.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace monkey {

// The seeds the test runs, and their length (./test.sh: monkey.seed.1 to monkey.seed.N).
constexpr int kTestSeeds = 6;
constexpr int kTestFrames = 15000;

// splitmix64: small, fast, and the same sequence everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_uiState(seed) {}

    std::uint64_t Next();
    // 0 to count - 1 (count > 0).
    int Below(int count);
    // from to to, both included.
    int Between(int from, int to) { return from + Below(to - from + 1); }
    // True percent times in a hundred.
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::uint64_t m_uiState;
};

// The routes' names, in the order the seeds take them.
std::vector<std::string> const& RouteNames();

// The script of the seed: frames frames long (at least 2), its last step a quit. Every script
// made reads back through the host's script parser (the generator checks this itself).
std::string MakeScript(std::uint64_t seed, int frames);

}  // namespace monkey
