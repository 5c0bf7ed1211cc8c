// Random input scripts for the host program: taps anywhere on the screen, every button pressed
// and released (some held for seconds), drags, typed letters, spaces, enters and backspaces,
// long waits and bursts of many inputs in a few frames, from the title's first frame to a quit
// on the last. Home is rare and mostly answered No at once, so that a run usually stays in the
// title. The same seed gives the same script on every machine and library: the generator draws
// from its own small generator, never from a std:: distribution.
#pragma once

#include <cstdint>
#include <string>

namespace monkey {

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

// The script of the seed: frames frames long (at least 2), its last step a quit. Every script
// made reads back through the host's script parser (the generator checks this itself).
std::string MakeScript(std::uint64_t seed, int frames);

}  // namespace monkey
