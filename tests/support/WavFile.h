// Reading back a WAV file that the audio service wrote (44-byte header, 16-bit samples), for
// the tests that check what was mixed; and a silent one for the title's missing-sound stand-in.
#pragma once

#include "support/Files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace audiotest {

// A 16-bit WAV file read back: interleaved samples.
struct Wav {
    unsigned m_uiRate = 0;
    unsigned m_uiChannels = 0;
    unsigned m_uiBits = 0;
    std::vector<std::int16_t> m_aSamples;

    std::size_t Frames() const { return m_uiChannels != 0 ? m_aSamples.size() / m_uiChannels : 0; }
};

// Reads the canonical 44-byte-header layout the service writes; false when the file is shorter
// than its header says.
inline bool ReadWav(std::string const& path, Wav& wav) {
    constexpr std::size_t kHeaderBytes = 44;
    support::Bytes const bytes = support::ReadFile(path);
    if (bytes.size() < kHeaderBytes) {
        return false;
    }
    auto u16 = [&](int at) { return static_cast<unsigned>(bytes[at] | bytes[at + 1] << 8); };
    auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    wav.m_uiChannels = u16(22);
    wav.m_uiRate = u32(24);
    wav.m_uiBits = u16(34);
    wav.m_aSamples.resize(u32(40) / 2);
    std::size_t const sampleBytes = wav.m_aSamples.size() * 2;
    if (bytes.size() - kHeaderBytes < sampleBytes) {
        return false;
    }
    if (sampleBytes > 0) {
        std::memcpy(wav.m_aSamples.data(), bytes.data() + kHeaderBytes, sampleBytes);
    }
    return true;
}

// The largest sample magnitude between two times in seconds, on one channel or (-1) on all.
inline int Peak(Wav const& wav, double const from, double const to, int const channel = -1) {
    int peak = 0;
    std::size_t const first = static_cast<std::size_t>(std::lround(from * wav.m_uiRate));
    std::size_t const last =
        std::min(wav.Frames(), static_cast<std::size_t>(std::lround(to * wav.m_uiRate)));
    for (std::size_t frame = first; frame < last; ++frame) {
        for (unsigned c = 0; c < wav.m_uiChannels; ++c) {
            if (channel < 0 || static_cast<unsigned>(channel) == c) {
                int const sample = wav.m_aSamples[frame * wav.m_uiChannels + c];
                peak = std::max(peak, sample < 0 ? -sample : sample);
            }
        }
    }
    return peak;
}

// A mono 16-bit WAV of frames silent samples at 44.1 kHz in the canonical 44-byte layout.
inline support::Bytes SilentWav(unsigned const frames = 441) {
    unsigned const data = frames * 2;
    support::Bytes wav;
    auto text = [&wav](char const* const word) { wav.insert(wav.end(), word, word + 4); };
    auto number = [&wav](unsigned const value, unsigned const bytes) {
        for (unsigned i = 0; i < bytes; ++i) {
            wav.push_back(static_cast<unsigned char>(value >> (8 * i)));
        }
    };
    text("RIFF");
    number(36 + data, 4);
    text("WAVE");
    text("fmt ");
    number(16, 4);
    number(1, 2);  // PCM
    number(1, 2);  // mono
    number(44100, 4);
    number(44100 * 2, 4);
    number(2, 2);
    number(16, 2);
    text("data");
    number(data, 4);
    wav.resize(wav.size() + data, 0);
    return wav;
}

}  // namespace audiotest
