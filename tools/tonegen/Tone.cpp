// Sine notes and the PCM WAV writer.
#include "Tone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tone {

namespace {

// Little-endian, lowest byte first: 0x1234 with bytes 2 gives 0x34 then 0x12.
void Put(std::vector<unsigned char>& out, std::uint32_t const value, int const bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

// Copies exactly four characters, a chunk tag, without its terminator.
void PutText(std::vector<unsigned char>& out, char const* text) {
    out.insert(out.end(), text, text + 4);
}

// Little-endian read of count bytes from at. The caller keeps at + count within bytes.
std::uint32_t Get(std::vector<unsigned char> const& bytes, std::size_t const at, int const count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + i];
    }
    return value;
}

bool IsText(std::vector<unsigned char> const& bytes, std::size_t const at, char const* text) {
    return std::equal(text, text + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

// count rounds seconds times rate: 0.15 s at 22050 gives 3308 samples. fade is rate / 200 (110
// here), limited to half the note. The first 110 samples ramp up from 0 and the last 110 ramp down
// to exactly 0. A frequency of 0 gives sin 0, so the note is silence.
void AppendNote(std::vector<double>& samples, unsigned const rate, Note const& note) {
    constexpr double kPi = 3.14159265358979323846;
    auto const count = static_cast<std::size_t>(std::lround(note.m_dSeconds * rate));
    std::size_t const fade = std::min<std::size_t>(rate / 200, count / 2);
    for (std::size_t i = 0; i < count; ++i) {
        double envelope = 1.0;
        if (fade != 0 && i < fade) {
            envelope = static_cast<double>(i) / fade;
        } else if (fade != 0 && count - i <= fade) {
            envelope = static_cast<double>(count - i - 1) / fade;
        }
        // The phase is computed from i for every sample rather than accumulated, so long notes do
        // not drift.
        double const phase = 2 * kPi * note.m_dFrequency * static_cast<double>(i) / rate;
        samples.push_back(note.m_dAmplitude * envelope * std::sin(phase));
    }
}

std::vector<double> Melody(unsigned const rate, std::vector<Note> const& notes) {
    std::vector<double> samples;
    for (Note const& note : notes) {
        AppendNote(samples, rate, note);
    }
    return samples;
}

// A 44-byte header, then the samples. For 3308 mono 16-bit samples, dataBytes is 6616, the RIFF
// length 6652, the byte rate 44100 and the block alignment 2.
std::vector<unsigned char> WavBytes(WavFormat const& format, std::vector<double> const& samples) {
    unsigned const sampleBytes = format.m_uiBits / 8;
    auto const dataBytes = static_cast<std::uint32_t>(samples.size() * sampleBytes);
    std::vector<unsigned char> out;
    PutText(out, "RIFF");
    Put(out, 36 + dataBytes + (dataBytes & 1), 4);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    Put(out, 16, 4);
    // Format tag 1 is integer PCM.
    Put(out, 1, 2);
    Put(out, format.m_uiChannels, 2);
    Put(out, format.m_uiRate, 4);
    Put(out, format.m_uiRate * format.m_uiChannels * sampleBytes, 4);
    Put(out, format.m_uiChannels * sampleBytes, 2);
    Put(out, format.m_uiBits, 2);
    PutText(out, "data");
    Put(out, dataBytes, 4);
    for (double const sample : samples) {
        double const clamped = std::max(-1.0, std::min(1.0, sample));
        if (format.m_uiBits == 8) {
            // 8-bit samples are unsigned around 128: -1 gives 1, 0 gives 128 and 1 gives 255.
            out.push_back(static_cast<unsigned char>(std::lround(128 + clamped * 127)));
        } else {
            Put(out,
                static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767))),
                2);
        }
    }
    // The data chunk is padded to an even length, which only an odd count of 8-bit samples needs.
    if (dataBytes & 1) {
        out.push_back(0);
    }
    return out;
}

// Walks the chunks after the 12-byte header, skipping any it does not use. The first data chunk
// ends the walk. A fmt chunk must come before it, and a short fmt chunk is skipped like any other.
bool ReadWav(std::vector<unsigned char> const& bytes, WavFormat& format,
             std::vector<double>& samples, char const** reason) {
    if (bytes.size() < 12 || !IsText(bytes, 0, "RIFF") || !IsText(bytes, 8, "WAVE")) {
        *reason = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    // Chunks are word-aligned: an odd length is followed by a pad byte.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::size_t const length = Get(bytes, at + 4, 4);
        std::size_t const body = at + 8;
        if (IsText(bytes, at, "fmt ") && length >= 16 && body + 16 <= bytes.size()) {
            // Channels sit at offset 2, the rate at 4 and the bits at 14, given in the struct's
            // order of rate, channels, bits.
            format = {Get(bytes, body + 4, 4), Get(bytes, body + 2, 2), Get(bytes, body + 14, 2)};
            bool const pcm = Get(bytes, body, 2) == 1;
            haveFormat = pcm && format.m_uiRate != 0 &&
                         (format.m_uiChannels == 1 || format.m_uiChannels == 2) &&
                         (format.m_uiBits == 8 || format.m_uiBits == 16);
            if (!haveFormat) {
                *reason = "not 8- or 16-bit PCM in one or two channels";
                return false;
            }
        } else if (IsText(bytes, at, "data")) {
            if (!haveFormat) {
                *reason = "no format before the samples";
                return false;
            }
            std::size_t const sampleBytes = format.m_uiBits / 8;
            // The length is cut to the bytes present and then to whole frames: a 16-bit stereo
            // chunk of 10 bytes gives 5 samples, trimmed to 4.
            std::size_t const count = std::min(length, bytes.size() - body) / sampleBytes /
                                      format.m_uiChannels * format.m_uiChannels;
            samples.resize(count);
            // The inverse of WavBytes's scaling, so that a file read and written back keeps its
            // samples.
            for (std::size_t i = 0; i < count; ++i) {
                samples[i] = format.m_uiBits == 8
                                 ? (static_cast<int>(bytes[body + i]) - 128) / 127.0
                                 : static_cast<std::int16_t>(Get(bytes, body + 2 * i, 2)) / 32767.0;
            }
            return true;
        }
        at = body + length + (length & 1);
    }
    *reason = "no samples";
    return false;
}

// Reads 64 KiB blocks until a short read. A short read counts as success only at end of file.
// bytes is cleared first, so on failure it holds only what was read.
bool ReadFile(std::string const& path, std::vector<unsigned char>& bytes) {
    FILE* const file = std::fopen(path.c_str(), "rb");
    bytes.clear();
    bool ok = file != nullptr;
    unsigned char block[65536];
    for (std::size_t count = 1; ok && count != 0;) {
        count = std::fread(block, 1, sizeof(block), file);
        bytes.insert(bytes.end(), block, block + count);
        ok = count == sizeof(block) || std::feof(file) != 0;
    }
    // fclose runs only on an opened file, and a failing close also fails the read.
    ok = file != nullptr && std::fclose(file) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "tone: cannot read %s\n", path.c_str());
    }
    return ok;
}

bool WriteFile(std::string const& path, std::vector<unsigned char> const& bytes) {
    FILE* const file = std::fopen(path.c_str(), "wb");
    bool ok = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // A failing close counts too, since buffered bytes are written out there.
    ok = file != nullptr && std::fclose(file) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "tone: cannot write %s\n", path.c_str());
    }
    return ok;
}

// Left then right for each sample, the interleaved order WavBytes expects. The output is twice as
// long as mono.
std::vector<double> Stereo(std::vector<double> const& mono, double const left, double const right) {
    std::vector<double> out;
    out.reserve(mono.size() * 2);
    for (double const sample : mono) {
        out.push_back(sample * left);
        out.push_back(sample * right);
    }
    return out;
}

}  // namespace tone
