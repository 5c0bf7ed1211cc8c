// Loudness as EBU R128 measures it (libebur128): a sound's level in LUFS and its true peak in
// dBTP, and the gain that brings a sound to a level under a true-peak ceiling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace loudness {

// How a sound's level is taken.
enum eMeasure {
    // The gated integrated loudness; a sound too short for one 400 ms block falls back to its
    // loudest momentary loudness. Lines and music.
    kIntegrated,
    // The loudest momentary (400 ms) loudness of the sound between silences: how loud a short
    // effect is heard.
    kMomentary,
    // The loudest momentary loudness of the sound played over and over, as a loop is heard.
    kLooped,
};

struct Level {
    double m_dLoudness;  // LUFS; -HUGE_VAL for silence
    double m_dTruePeak;  // dBTP; -HUGE_VAL for silence
};

// Samples run from -1 to 1, interleaved when there are two channels. A mono sound is measured
// as the device plays it, on both sides of the mix (dual mono, 3 dB above one side alone).
// False when libebur128 refuses the layout (it takes 1 or 2 channels here, at 16 Hz or more).
bool Measure(std::vector<double> const& samples, unsigned rate, unsigned channels, eMeasure measure,
             Level& level);

// Brings the samples to the target loudness with their true peak at or below the ceiling: scaled,
// and where their peaks stand too far above their loudness for that, those peaks turned down by a
// limiter (2 ms look-ahead, 80 ms release) until the ceiling holds. Returns the level reached,
// which falls short of the target only where neither gets there (a sound that is nearly all
// peak, such as a click, ends as loud as either makes it; silence stays). False as Measure.
bool Bring(std::vector<double>& samples, unsigned rate, unsigned channels, eMeasure measure,
           double target, double ceiling, Level& reached);

// The integrated loudness and true peak of a long recording fed in pieces, 16-bit samples
// interleaved (two channels are taken as left and right, one as dual mono).
class Meter {
public:
    Meter(unsigned rate, unsigned channels);
    ~Meter();
    Meter(Meter const&) = delete;
    Meter& operator=(Meter const&) = delete;

    // False when libebur128 refuses the layout.
    bool IsValid() const;
    void Add(std::int16_t const* samples, std::size_t frames);
    // Everything added so far: gated integrated loudness, true peak.
    Level Integrated() const;

private:
    struct State;
    State* m_pState;
};

// The K-weighted mean power of a span in LUFS, without gating: how loud a bed is on average
// under something else, quiet stretches included. -HUGE_VAL for silence.
double MeanLoudness(std::vector<double> const& samples, unsigned rate, unsigned channels);

}  // namespace loudness
