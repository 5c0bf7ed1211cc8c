// The audio service stand-in's mixer: 16 plays looping at once, one second of the mix per
// iteration. The counter mix_time_per_audio_time is the share of the audio's duration that the
// mixing takes (shown with an SI prefix: 1.3m is 0.0013, one second of sound mixed in 1.3 ms).
#include "Tone.h"
#include "support/ScratchTitle.h"
#include "vask/AudioHost.h"
#include "vask/AudioVun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int kPlays = 16;

void BM_MixSixteenPlays(benchmark::State& state) {
    using namespace Halvorin::Vask;
    support::ScratchTitle const title("audio_bench");
    CAudioVun audio;
    std::vector<tAudioID> ids;
    // Different lengths and layouts, so the plays wrap at different points.
    for (int i = 0; i < kPlays; ++i) {
        std::string const path = title.Title("tone" + std::to_string(i) + ".wav");
        tone::WavFormat const format = {i % 2 == 0 ? 44100u : 22050u, 1u + i % 2, 16};
        std::vector<double> samples =
            tone::Melody(format.m_uiRate, {{220.0 + 40 * i, 0.7 + 0.1 * i, 0.05}});
        if (format.m_uiChannels == 2) {
            samples = tone::Stereo(samples, 1, 0.5);
        }
        support::WriteFile(path, tone::WavBytes(format, samples));
        ids.push_back(audio.StartAudio(path.c_str(), 100, 255, static_cast<tAudioPan>(i * 12 - 90),
                                       nullptr, 0, kAudioOptionsLooped));
    }
    if (HostGetPlayingCount() != kPlays) {
        state.SkipWithError("the plays did not start");
    }
    auto const start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        HostAdvanceAudioClock(1000000);
    }
    std::chrono::duration<double> const spent = std::chrono::steady_clock::now() - start;
    double const ratio =
        state.iterations() != 0 ? spent.count() / static_cast<double>(state.iterations()) : 0;
    state.counters["mix_time_per_audio_time"] = ratio;
    for (tAudioID const id : ids) {
        audio.StopAudio(id, 1);
    }
}

BENCHMARK(BM_MixSixteenPlays)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
