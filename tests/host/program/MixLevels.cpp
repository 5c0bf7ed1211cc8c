// EBU R128 measurements of the audio service's captures, read a piece at a time (a playthrough's
// capture is some 190 MB).
#include "MixLevels.h"

#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace mixlevels {

namespace {

constexpr unsigned kChannels = 2;
constexpr long kHeaderBytes = 44;
constexpr unsigned kStepsPerSecond = 100;
constexpr int kSilence = 64;            // a step whose peak stays under this is silent
constexpr double kShortestLine = 0.25;  // seconds; shorter stretches are no line

struct Closer {
    void operator()(FILE* const file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, Closer>;

// A capture as the service writes it: the 44-byte header, 16-bit stereo frames.
struct Capture {
    File m_file;
    unsigned m_uiRate = 0;
    std::size_t m_uiFrames = 0;
};

bool Open(std::string const& path, Capture& capture) {
    capture.m_file.reset(std::fopen(path.c_str(), "rb"));
    unsigned char header[kHeaderBytes];
    if (!capture.m_file || std::fread(header, sizeof(header), 1, capture.m_file.get()) != 1) {
        return false;
    }
    // Reads the canonical WAV header little-endian: channels at byte 22, sample rate at 24, bits
    // per sample at 34 and the data size at 40. A data size of 176400 bytes gives 176400 / 4 =
    // 44100 frames. The fields are filled even when the check below fails.
    auto u16 = [&](int at) { return static_cast<unsigned>(header[at] | header[at + 1] << 8); };
    auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    capture.m_uiRate = u32(24);
    capture.m_uiFrames = u32(40) / (2 * kChannels);
    return u16(22) == kChannels && u16(34) == 16 && capture.m_uiRate != 0;
}

// The frames from first on, at most count of them (fewer at the end).
std::vector<std::int16_t> Read(Capture const& capture, std::size_t const first,
                               std::size_t const count) {
    // A first frame at or past the end gives zero frames and so an empty vector, with no seek.
    std::size_t const frames =
        first < capture.m_uiFrames ? std::min(count, capture.m_uiFrames - first) : 0;
    std::vector<std::int16_t> samples(frames * kChannels);
    // A failed seek or short read clears the samples, so callers see an empty vector rather than a
    // partial one.
    if (frames != 0 &&
        (std::fseek(capture.m_file.get(), kHeaderBytes + static_cast<long>(first * 2 * kChannels),
                    SEEK_SET) != 0 ||
         std::fread(samples.data(), 2 * kChannels, frames, capture.m_file.get()) != frames)) {
        samples.clear();
    }
    return samples;
}

// The peak of each step (a hundredth of a second) of the capture.
std::vector<int> StepPeaks(Capture const& capture) {
    // At 44100 Hz a step is 441 frames.
    std::size_t const step = capture.m_uiRate / kStepsPerSecond;
    // Rounds up so a final partial step gets a peak: 10000 frames at 441 a step make 23 peaks.
    std::vector<int> peaks((capture.m_uiFrames + step - 1) / step, 0);
    // Reads one second at a time, so a long capture never sits in memory whole.
    for (std::size_t first = 0; first < capture.m_uiFrames; first += capture.m_uiRate) {
        std::vector<std::int16_t> const samples = Read(capture, first, capture.m_uiRate);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // i / kChannels is the frame within the chunk, so both channels of a frame feed the
            // same step's peak.
            int& peak = peaks[(first + i / kChannels) / step];
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        }
    }
    return peaks;
}

std::vector<double> Samples(Capture const& capture, double const from, double const to) {
    // Seconds are truncated to frames: 0.5 to 2.3 s at 44100 Hz reads frames 22050 up to 101430.
    auto const first = static_cast<std::size_t>(from * capture.m_uiRate);
    auto const last = static_cast<std::size_t>(to * capture.m_uiRate);
    std::vector<std::int16_t> const read = Read(capture, first, last - first);
    std::vector<double> samples(read.size());
    std::transform(read.begin(), read.end(), samples.begin(),
                   [](std::int16_t const sample) { return sample / 32768.0; });
    return samples;
}

}  // namespace

bool MeasureMix(std::string const& path, Mix& mix) {
    Capture capture;
    if (!Open(path, capture)) {
        return false;
    }
    loudness::Meter meter(capture.m_uiRate, kChannels);
    // Reset here because the loop below only adds to it.
    mix.m_uiFullScale = 0;
    for (std::size_t first = 0; first < capture.m_uiFrames; first += capture.m_uiRate) {
        std::vector<std::int16_t> const samples = Read(capture, first, capture.m_uiRate);
        // One unreadable second fails the whole measurement rather than measuring a shortened mix.
        if (samples.empty()) {
            return false;
        }
        meter.Add(samples.data(), samples.size() / kChannels);
        mix.m_uiFullScale += static_cast<std::uint64_t>(std::count_if(
            samples.begin(), samples.end(),
            [](std::int16_t const sample) { return sample == 32767 || sample == -32768; }));
    }
    loudness::Level const level = meter.Integrated();
    mix.m_dIntegrated = level.m_dLoudness;
    mix.m_dTruePeak = level.m_dTruePeak;
    return meter.IsValid();
}

bool MeasureLines(std::string const& voicePath, std::string const& restPath,
                  std::vector<Line>& lines) {
    Capture voice, rest;
    // The stems are compared step by step at the same index, so they must agree in rate and
    // length.
    if (!Open(voicePath, voice) || !Open(restPath, rest) || voice.m_uiFrames != rest.m_uiFrames ||
        voice.m_uiRate != rest.m_uiRate) {
        return false;
    }
    std::vector<int> const spoken = StepPeaks(voice);
    std::vector<int> const under = StepPeaks(rest);
    // 0.7 s at 100 steps a second is 70 steps of silence.
    auto const pause = static_cast<std::size_t>(kLinePause * kStepsPerSecond);
    lines.clear();
    for (std::size_t step = 0; step < spoken.size();) {
        if (spoken[step] < kSilence) {
            ++step;
            continue;
        }
        // The stretch ends where the silence after a step of speech reaches a pause.
        std::size_t end = step + 1;
        // quiet counts silent steps in a row and any loud step resets it. A 0.3 s gap (30 steps)
        // therefore joins two parts of a line, and 1.5 s of silence ends it.
        for (std::size_t quiet = 0; end < spoken.size() && quiet < pause; ++end) {
            quiet = spoken[end] < kSilence ? quiet + 1 : 0;
        }
        // Trims the trailing silence the scan ran over, so m_dTo is the end of the last spoken
        // step: 0.5 + 1.0 + 0.3 + 0.5 gives 2.3 s.
        while (end > step && spoken[end - 1] < kSilence) {
            --end;
        }
        Line line;
        line.m_dFrom = static_cast<double>(step) / kStepsPerSecond;
        line.m_dTo = static_cast<double>(end) / kStepsPerSecond;
        std::size_t const sounding = static_cast<std::size_t>(
            std::count_if(under.begin() + static_cast<std::ptrdiff_t>(step),
                          under.begin() + static_cast<std::ptrdiff_t>(end),
                          [](int const peak) { return peak >= kSilence; }));
        // end is always above step, since the step at step was loud, so the division has a
        // non-zero divisor.
        line.m_dCovered = static_cast<double>(sounding) / static_cast<double>(end - step);
        // Advanced before the length check, so a stretch that is too short is skipped, not scanned
        // again.
        step = end;
        if (line.m_dTo - line.m_dFrom < kShortestLine) {
            continue;
        }
        loudness::Level level = {};
        // A stretch the meter cannot measure fails the whole call, and lines keeps what was pushed
        // so far.
        if (!loudness::Measure(Samples(voice, line.m_dFrom, line.m_dTo), voice.m_uiRate, kChannels,
                               loudness::kIntegrated, level)) {
            return false;
        }
        line.m_dLoudness = level.m_dLoudness;
        line.m_dUnder = loudness::MeanLoudness(Samples(rest, line.m_dFrom, line.m_dTo),
                                               rest.m_uiRate, kChannels);
        lines.push_back(line);
    }
    return true;
}

}  // namespace mixlevels
