// Tones and PCM WAV files: the sample title's generated sounds and the audio tests' fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tone {

// One note: frequency in hertz (0 is a rest), length in seconds, amplitude 0 to 1.
struct Note {
    double m_dFrequency;
    double m_dSeconds;
    double m_dAmplitude;
};

// A sine note with 5 ms fades at both ends (no clicks), appended to samples at rate.
void AppendNote(std::vector<double>& samples, unsigned rate, Note const& note);
// The notes one after another.
std::vector<double> Melody(unsigned rate, std::vector<Note> const& notes);

// PCM WAV layout: rate, 1 or 2 channels, 8 or 16 bits.
struct WavFormat {
    unsigned m_uiRate;
    unsigned m_uiChannels;
    unsigned m_uiBits;
};

// The file's bytes. Samples run from -1 to 1, interleaved when there are two channels.
std::vector<unsigned char> WavBytes(WavFormat const& format, std::vector<double> const& samples);
// False, with a line on standard error, when the file cannot be written.
bool WriteFile(std::string const& path, std::vector<unsigned char> const& bytes);

// A PCM WAV file's layout and samples (-1 to 1, interleaved), the layouts WavBytes writes: any
// rate, 1 or 2 channels, 8 or 16 bits. A data chunk longer than the file (a header written
// before the length was known) ends with the file. False, with the reason, for anything else.
bool ReadWav(std::vector<unsigned char> const& bytes, WavFormat& format,
             std::vector<double>& samples, char const** reason);
// The whole file; false, with a line on standard error, when it cannot be read.
bool ReadFile(std::string const& path, std::vector<unsigned char>& bytes);

// Duplicates each mono sample into a left and right sample scaled by the two gains.
std::vector<double> Stereo(std::vector<double> const& mono, double left, double right);

}  // namespace tone
