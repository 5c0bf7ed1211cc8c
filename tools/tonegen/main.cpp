// tonegen: writes one of the sample title's generated sounds as a PCM WAV file.
//   tonegen <sound> <output.wav>
// The sounds use different WAV layouts on purpose, so that the title exercises each one the
// audio service reads.
#include "Tone.h"

#include <cstdio>
#include <cstring>

namespace {

struct Sound {
    char const* m_sName;
    tone::WavFormat m_format;
    std::vector<tone::Note> m_aNotes;
    double m_dLeft;  // stereo gains; unused for mono
    double m_dRight;
};

// Equal-tempered pitches in hertz.
constexpr double kC5 = 523.25, kE5 = 659.26, kG5 = 783.99, kA4 = 440.0, kA5 = 880.0;
constexpr double kD5 = 587.33, kE6 = 1318.51, kB6 = 1975.53, kC6 = 1046.50;
constexpr double kF5 = 698.46, kB5 = 987.77, kG4 = 392.00;

std::vector<Sound> const& Sounds() {
    static std::vector<Sound> const s_aSounds = {
        // Played in place of a sound file that cannot be found: two falling beeps.
        {"missingaudio", {22050, 1, 16}, {{kA5, 0.15, 0.6}, {0, 0.05, 0}, {kA4, 0.2, 0.6}}, 1, 1},
        // A coin: two quick rising notes, 8-bit at a low rate.
        {"coin", {11025, 1, 8}, {{kE6, 0.07, 0.5}, {kB6, 0.18, 0.5}}, 1, 1},
        // A chime, louder on the left.
        {"chime", {44100, 2, 16}, {{kC5, 0.2, 0.5}, {kE5, 0.2, 0.5}, {kG5, 0.4, 0.5}}, 1.0, 0.6},
        // The music's source: a short tune that loops.
        {"theme",
         {22050, 1, 16},
         {{kC5, 0.3, 0.4},
          {kE5, 0.3, 0.4},
          {kG5, 0.3, 0.4},
          {kC6, 0.6, 0.4},
          {kA4, 0.3, 0.4},
          {kD5, 0.3, 0.4},
          {kG5, 0.6, 0.4},
          {0, 0.3, 0}},
         1,
         1},
        // The platform's menu-select click: two short high notes.
        {"menuselect", {22050, 1, 16}, {{kG5, 0.04, 0.5}, {kC6, 0.08, 0.5}}, 1, 1},
        // The zoom effect: a quick rising run.
        {"zoom",
         {22050, 1, 16},
         {{kC5, 0.05, 0.4}, {kE5, 0.05, 0.4}, {kG5, 0.05, 0.4}, {kC6, 0.1, 0.4}},
         1,
         1},
        // The opening slideshow's music: a calm tune of four seconds that loops.
        {"opening",
         {22050, 2, 16},
         {{kC5, 0.25, 0.3},
          {kE5, 0.25, 0.3},
          {kG5, 0.25, 0.3},
          {kE5, 0.25, 0.3},
          {kF5, 0.25, 0.3},
          {kA5, 0.25, 0.3},
          {kC6, 0.5, 0.3},
          {kB5, 0.25, 0.3},
          {kG5, 0.25, 0.3},
          {kD5, 0.25, 0.3},
          {kB5, 0.25, 0.3},
          {kC6, 0.5, 0.3},
          {kG4, 0.25, 0.3},
          {0, 0.25, 0}},
         0.9,
         0.9},
        // The hangar's menu music: a bouncy tune of about five seconds that loops.
        {"menumusic",
         {22050, 1, 16},
         {{kG4, 0.2, 0.3},
          {kC5, 0.2, 0.3},
          {kE5, 0.2, 0.3},
          {kG5, 0.4, 0.3},
          {kE5, 0.2, 0.3},
          {kG5, 0.6, 0.3},
          {kA5, 0.2, 0.3},
          {kG5, 0.2, 0.3},
          {kF5, 0.2, 0.3},
          {kD5, 0.4, 0.3},
          {kE5, 0.2, 0.3},
          {kC5, 0.6, 0.3},
          {kD5, 0.2, 0.3},
          {kB5, 0.2, 0.25},
          {kC6, 0.6, 0.3},
          {0, 0.4, 0}},
         1,
         1},
        // The land view's effects. A cloud drifting in: soft falling notes.
        {"breeze", {22050, 1, 16}, {{kG5, 0.15, 0.2}, {kE5, 0.15, 0.2}, {kC5, 0.3, 0.15}}, 1, 1},
        // A storm cloud: a low rumble dying away.
        {"thunder",
         {22050, 1, 16},
         {{65.41, 0.15, 0.6}, {55.0, 0.25, 0.45}, {49.0, 0.4, 0.3}},
         1,
         1},
        // Its lightning: a quick crackle.
        {"crackle",
         {22050, 1, 16},
         {{kE6, 0.03, 0.3}, {kB6, 0.03, 0.3}, {kE6, 0.03, 0.3}, {kB6, 0.06, 0.3}},
         1,
         1},
        // A tornado: a run that whirls up and down.
        {"whirl",
         {22050, 1, 16},
         {{kC5, 0.05, 0.35},
          {kD5, 0.05, 0.35},
          {kE5, 0.05, 0.35},
          {kF5, 0.05, 0.35},
          {kG5, 0.05, 0.35},
          {kF5, 0.05, 0.35},
          {kE5, 0.05, 0.35},
          {kD5, 0.05, 0.35},
          {kC5, 0.1, 0.35}},
         1,
         1},
        // The plane's engine, looped through a flight: a low, even purr.
        {"engine",
         {22050, 1, 16},
         {{98.0, 0.08, 0.18}, {110.0, 0.08, 0.18}, {98.0, 0.08, 0.18}, {104.0, 0.08, 0.18}},
         1,
         1},
        // The compass rose sliding in.
        {"swish", {22050, 1, 16}, {{kE5, 0.06, 0.35}, {kA5, 0.1, 0.35}}, 1, 1},
        // The stats screen: the count's tick (looped while it counts), the count reached, a
        // badge's fanfare, a card dealt, the trunk's lid creaking open and thudding shut, a
        // display popping away, a new quiz rank, and the platform's highlight of a button.
        {"tick", {22050, 1, 16}, {{kC6, 0.02, 0.3}, {0, 0.06, 0}}, 1, 1},
        {"ding", {22050, 1, 16}, {{kE6, 0.25, 0.4}}, 1, 1},
        {"fanfare",
         {22050, 1, 16},
         {{kG4, 0.1, 0.4}, {kC5, 0.1, 0.4}, {kE5, 0.1, 0.4}, {kG5, 0.3, 0.4}},
         1,
         1},
        {"flip", {22050, 1, 16}, {{kA5, 0.04, 0.3}, {kE6, 0.06, 0.3}}, 1, 1},
        {"creak", {22050, 1, 16}, {{kG4, 0.08, 0.3}, {kA4, 0.08, 0.3}, {kC5, 0.1, 0.3}}, 1, 1},
        {"thud", {22050, 1, 16}, {{kC5, 0.05, 0.4}, {kG4, 0.12, 0.4}}, 1, 1},
        {"pop", {22050, 1, 16}, {{kB5, 0.03, 0.35}, {kE5, 0.05, 0.35}}, 1, 1},
        {"rankup",
         {22050, 1, 16},
         {{kC5, 0.08, 0.4},
          {kE5, 0.08, 0.4},
          {kG5, 0.08, 0.4},
          {kC6, 0.08, 0.4},
          {kG5, 0.06, 0.4},
          {kC6, 0.25, 0.4}},
         1,
         1},
        {"highlight", {22050, 1, 16}, {{kE5, 0.05, 0.4}}, 1, 1},
        // The hangar monitor's static: a soft, quick flutter of high notes.
        {"hiss",
         {22050, 1, 16},
         {{kB6, 0.02, 0.12}, {kE6, 0.02, 0.1}, {kB6, 0.02, 0.12}, {kC6, 0.02, 0.1},
          {kE6, 0.02, 0.12}, {kB6, 0.02, 0.1}, {kC6, 0.02, 0.12}, {kE6, 0.04, 0.08}},
         1,
         1},
        // The hangar's biplane starting up: two coughs, then the engine catching and purring.
        {"startup",
         {22050, 1, 16},
         {{82.41, 0.12, 0.3},
          {0, 0.15, 0},
          {87.31, 0.12, 0.3},
          {0, 0.1, 0},
          {98.0, 0.1, 0.25},
          {110.0, 0.1, 0.25},
          {123.47, 0.1, 0.25},
          {110.0, 0.08, 0.22},
          {123.47, 0.08, 0.22},
          {110.0, 0.08, 0.22},
          {123.47, 0.3, 0.2}},
         1,
         1},
        // A point multiplier collected: a bright rising arpeggio.
        {"powerup",
         {22050, 1, 16},
         {{kC5, 0.05, 0.4}, {kE5, 0.05, 0.4}, {kG5, 0.05, 0.4}, {kC6, 0.05, 0.4}, {kE6, 0.15, 0.4}},
         1,
         1},
    };
    return s_aSounds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3) {
        for (Sound const& sound : Sounds()) {
            if (std::strcmp(sound.m_sName, argv[1]) != 0) {
                continue;
            }
            std::vector<double> samples = tone::Melody(sound.m_format.m_uiRate, sound.m_aNotes);
            if (sound.m_format.m_uiChannels == 2) {
                samples = tone::Stereo(samples, sound.m_dLeft, sound.m_dRight);
            }
            return tone::WriteFile(argv[2], tone::WavBytes(sound.m_format, samples)) ? 0 : 1;
        }
    }
    std::fprintf(stderr, "usage: tonegen <sound> <output.wav>; sounds:");
    for (Sound const& sound : Sounds()) {
        std::fprintf(stderr, " %s", sound.m_sName);
    }
    std::fprintf(stderr, "\n");
    return 2;
}
