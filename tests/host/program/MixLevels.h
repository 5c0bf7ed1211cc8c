// How loud a run's sound is, as EBU R128 measures it: the whole mix (run.wav) and each spoken
// line against what plays under it (the voice and rest stems written beside it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mixlevels {

struct Mix {
    double m_dIntegrated = 0;         // LUFS
    double m_dTruePeak = 0;           // dBTP
    std::uint64_t m_uiFullScale = 0;  // samples at 32767 or -32768
};

// False when the file is no WAV file the audio service wrote.
bool MeasureMix(std::string const& path, Mix& mix);

// A stretch of speech in the voice stem: silences shorter than kLinePause do not end it, so lines
// queued one after another make one stretch.
struct Line {
    double m_dFrom = 0, m_dTo = 0;  // seconds
    double m_dLoudness = 0;         // the speech's integrated loudness, LUFS
    double m_dUnder = 0;            // the rest stem's mean loudness over the stretch, LUFS
    double m_dCovered = 0;          // the share of the stretch in which the rest sounds, 0 to 1
};

constexpr double kLinePause = 0.7;  // seconds

// The stretches of speech in order; false when a stem cannot be read or the two differ in
// length.
bool MeasureLines(std::string const& voicePath, std::string const& restPath,
                  std::vector<Line>& lines);

}  // namespace mixlevels
