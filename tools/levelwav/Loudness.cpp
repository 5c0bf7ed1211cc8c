// EBU R128 measurements through libebur128.
#include "Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>

namespace loudness {

namespace {

constexpr unsigned kBlockMilliseconds = 400;  // the momentary window
constexpr unsigned kHopsPerSecond = 100;      // where the loudest momentary loudness is sought
constexpr unsigned kMeanHopsPerSecond = 10;   // a quarter window: each frame in four windows
constexpr double kLoopSeconds = 3.0;          // a loop is measured repeated this long at least
constexpr double kLookAheadSeconds = 0.002;
constexpr double kReleaseSeconds = 0.08;
constexpr int kBringRounds = 12;
constexpr double kTolerance = 0.05;  // dB

// One libebur128 state, freed with the object.
class Ebur128 {
public:
    Ebur128(unsigned const rate, unsigned const channels, int const mode)
        : m_pState(ebur128_init(channels, rate, mode)), m_uiChannels(channels) {
        if (m_pState != nullptr && channels == 1) {
            ebur128_set_channel(m_pState, 0, EBUR128_DUAL_MONO);
        }
    }
    // ebur128_destroy reads the state it frees: a layout the library refused left none.
    ~Ebur128() {
        if (m_pState != nullptr) {
            ebur128_destroy(&m_pState);
        }
    }
    Ebur128(Ebur128 const&) = delete;
    Ebur128& operator=(Ebur128 const&) = delete;

    bool IsValid() const { return m_pState != nullptr; }
    ebur128_state* State() const { return m_pState; }

    void Add(double const* samples, std::size_t const frames) const {
        if (frames != 0) {
            ebur128_add_frames_double(m_pState, samples, frames);
        }
    }

    void Add(std::int16_t const* samples, std::size_t const frames) const {
        if (frames != 0) {
            ebur128_add_frames_short(m_pState, samples, frames);
        }
    }

    double Integrated() const {
        double integrated = -HUGE_VAL;
        ebur128_loudness_global(m_pState, &integrated);
        return integrated;
    }

    // The loudest momentary loudness while the samples, then a window of silence, go in.
    double LoudestMomentary(std::vector<double> const& samples, unsigned const rate) const {
        std::vector<double> padded(samples);
        padded.resize(padded.size() + std::size_t(rate) * kBlockMilliseconds / 1000 * m_uiChannels);
        std::size_t const frames = padded.size() / m_uiChannels;
        std::size_t const hop = std::max(1u, rate / kHopsPerSecond);
        double loudest = -HUGE_VAL;
        for (std::size_t at = 0; at < frames; at += hop) {
            Add(padded.data() + at * m_uiChannels, std::min(hop, frames - at));
            double momentary = -HUGE_VAL;
            if (ebur128_loudness_momentary(m_pState, &momentary) == EBUR128_SUCCESS) {
                loudest = std::max(loudest, momentary);
            }
        }
        return loudest;
    }

    double TruePeak() const {
        double peak = 0;
        for (unsigned channel = 0; channel < m_uiChannels; ++channel) {
            double value = 0;
            if (ebur128_true_peak(m_pState, channel, &value) == EBUR128_SUCCESS) {
                peak = std::max(peak, value);
            }
        }
        return peak > 0 ? 20 * std::log10(peak) : -HUGE_VAL;
    }

private:
    ebur128_state* m_pState;
    unsigned m_uiChannels;
};

void Scale(std::vector<double>& samples, double const decibels) {
    double const factor = std::pow(10.0, decibels / 20);
    for (double& sample : samples) {
        sample *= factor;
    }
}

// Turns every peak above the threshold (linear, sample peak of either channel) down to it: the
// gain each frame needs, its minimum over the look-ahead (so the gain is down before the peak
// comes), averaged over the look-ahead (a ramp rather than a step, still at or under each peak's
// need), and let back up no faster than the release.
void Limit(std::vector<double>& samples, unsigned const rate, unsigned const channels,
           double const threshold) {
    std::size_t const frames = samples.size() / channels;
    std::size_t const ahead = std::max<std::size_t>(1, std::lround(kLookAheadSeconds * rate));
    std::vector<double> need(frames + ahead, 1.0);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (unsigned channel = 0; channel < channels; ++channel) {
            double const peak = std::fabs(samples[frame * channels + channel]);
            if (peak > threshold) {
                need[frame] = std::min(need[frame], threshold / peak);
            }
        }
    }
    std::vector<double> lowest(frames + ahead, 1.0);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        double const least =
            *std::min_element(need.begin() + static_cast<std::ptrdiff_t>(frame),
                              need.begin() + static_cast<std::ptrdiff_t>(frame + ahead + 1));
        lowest[frame + ahead] = least;
    }
    // lowest[f + ahead] covers frames f to f + ahead; the average of the ahead + 1 values ending
    // at f + ahead covers f's own need in every one of them.
    double const release = 1 - std::exp(-1.0 / (kReleaseSeconds * rate));
    double sum = 0;
    double gain = 1;
    for (std::size_t index = 0; index < frames + ahead; ++index) {
        sum += lowest[index];
        if (index > ahead) {
            sum -= lowest[index - ahead - 1];
        }
        if (index < ahead) {
            continue;
        }
        double const ramp = sum / static_cast<double>(ahead + 1);
        gain = std::min(ramp, gain + (1 - gain) * release);
        std::size_t const frame = index - ahead;
        for (unsigned channel = 0; channel < channels; ++channel) {
            samples[frame * channels + channel] *= gain;
        }
    }
}

}  // namespace

bool Measure(std::vector<double> const& samples, unsigned const rate, unsigned const channels,
             eMeasure const measure, Level& level) {
    if (channels < 1 || channels > 2 || rate == 0) {
        return false;
    }
    Ebur128 const meter(rate, channels, EBUR128_MODE_I | EBUR128_MODE_M | EBUR128_MODE_TRUE_PEAK);
    if (!meter.IsValid()) {
        return false;
    }
    std::size_t const frames = samples.size() / channels;
    if (measure == kLooped && frames != 0) {
        std::vector<double> looped;
        while (looped.size() < kLoopSeconds * rate * channels ||
               looped.size() < 3 * samples.size()) {
            looped.insert(looped.end(), samples.begin(), samples.end());
        }
        level.m_dLoudness = meter.LoudestMomentary(looped, rate);
    } else if (measure == kMomentary) {
        level.m_dLoudness = meter.LoudestMomentary(samples, rate);
    } else {
        meter.Add(samples.data(), frames);
        level.m_dLoudness = meter.Integrated();
        if (frames < std::size_t(rate) * kBlockMilliseconds / 1000) {
            Ebur128 const shortMeter(rate, channels, EBUR128_MODE_M);
            level.m_dLoudness =
                shortMeter.IsValid() ? shortMeter.LoudestMomentary(samples, rate) : -HUGE_VAL;
        }
    }
    level.m_dTruePeak = meter.TruePeak();
    return true;
}

bool Bring(std::vector<double>& samples, unsigned const rate, unsigned const channels,
           eMeasure const measure, double const target, double const ceiling, Level& reached) {
    Level original = {};
    if (!Measure(samples, rate, channels, measure, original)) {
        return false;
    }
    reached = original;
    if (!std::isfinite(original.m_dLoudness) || !std::isfinite(original.m_dTruePeak)) {
        return true;
    }
    // Plain scaling, as loud as the ceiling lets it: the answer when the peaks allow the target,
    // and what limiting must beat when they do not.
    std::vector<double> const source(samples);
    double gain = target - original.m_dLoudness;
    Scale(samples, std::min(gain, ceiling - original.m_dTruePeak));
    Measure(samples, rate, channels, measure, reached);
    if (original.m_dTruePeak + gain <= ceiling) {
        return true;
    }
    // Scale to the target, limit the peaks to the ceiling, measure, and correct both the gain
    // (limiting takes loudness away) and the limiter's threshold (a true peak falls between the
    // samples the limiter sees) until both hold; the loudest result under the ceiling is kept.
    double threshold = ceiling;
    std::vector<double> limited;
    for (int round = 0; round < kBringRounds; ++round) {
        limited = source;
        Scale(limited, gain);
        Limit(limited, rate, channels, std::pow(10.0, threshold / 20));
        Level level = {};
        Measure(limited, rate, channels, measure, level);
        bool const over = level.m_dTruePeak > ceiling;
        if (!over && level.m_dLoudness > reached.m_dLoudness) {
            samples.swap(limited);
            reached = level;
        }
        if (!over && level.m_dLoudness >= target - kTolerance) {
            break;
        }
        if (over) {
            threshold -= level.m_dTruePeak - ceiling + kTolerance / 2;
        } else {
            gain += target - level.m_dLoudness;
        }
    }
    return true;
}

double MeanLoudness(std::vector<double> const& samples, unsigned const rate,
                    unsigned const channels) {
    std::size_t const frames = channels != 0 ? samples.size() / channels : 0;
    std::size_t const hop = rate / kMeanHopsPerSecond;
    Ebur128 const meter(rate, channels, EBUR128_MODE_M);
    if (frames == 0 || hop == 0 || !meter.IsValid()) {
        return -HUGE_VAL;
    }
    // The momentary windows, one every hop from the first that ends in the span to the last that
    // begins in it, cover each frame the same number of times (the meter starts out silent and
    // silence follows): their mean power, over that number, is the span's.
    std::vector<double> padded(samples);
    std::size_t const windowHops = kBlockMilliseconds * kMeanHopsPerSecond / 1000;
    padded.resize(padded.size() + (windowHops - 1) * hop * channels);
    double power = 0;
    for (std::size_t at = 0; at + hop <= padded.size() / channels; at += hop) {
        meter.Add(padded.data() + at * channels, hop);
        double momentary = -HUGE_VAL;
        if (ebur128_loudness_momentary(meter.State(), &momentary) == EBUR128_SUCCESS) {
            power += std::pow(10.0, momentary / 10);
        }
    }
    double const mean = power * static_cast<double>(hop) / static_cast<double>(frames);
    return mean > 0 ? 10 * std::log10(mean) : -HUGE_VAL;
}

struct Meter::State {
    Ebur128 m_meter;
};

Meter::Meter(unsigned const rate, unsigned const channels)
    : m_pState(new State{{rate, channels, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK}}) {}

Meter::~Meter() {
    delete m_pState;
}

bool Meter::IsValid() const {
    return m_pState->m_meter.IsValid();
}

void Meter::Add(std::int16_t const* samples, std::size_t const frames) {
    m_pState->m_meter.Add(samples, frames);
}

Level Meter::Integrated() const {
    return {m_pState->m_meter.Integrated(), m_pState->m_meter.TruePeak()};
}

}  // namespace loudness
