// levelwav: brings a PCM WAV file to a loudness under a true-peak ceiling, keeping its layout.
//   levelwav --loudness LUFS [--measure integrated|momentary|looped] [--ceiling dBTP]
//            <input.wav> <output.wav>
// Peaks that the ceiling would cut are turned down by a limiter (loudness::Bring). The sample
// title's sounds go through it at build time (data/audio-levels.md has the levels). A sound that
// still falls short of the loudness is written as loud as it gets, with a line on standard error.
// A silent sound, or one that cannot be measured (libebur128 takes rates from 16 Hz), is refused
// with a line naming it and exit status 1, and nothing is written.
#include "Loudness.h"
#include "Tone.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr double kDefaultCeiling = -1.0;    // dBTP
constexpr double kReportedShortfall = 0.5;  // dB

struct Arguments {
    double m_dLoudness = 0;
    bool m_bLoudness = false;
    double m_dCeiling = kDefaultCeiling;
    loudness::eMeasure m_eMeasure = loudness::kIntegrated;
    std::string m_sInput;
    std::string m_sOutput;
};

bool ParseNumber(char const* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(value);
}

bool ParseMeasure(char const* text, loudness::eMeasure& measure) {
    struct Name {
        char const* m_sName;
        loudness::eMeasure m_eMeasure;
    };
    for (Name const name :
         {Name{"integrated", loudness::kIntegrated}, Name{"momentary", loudness::kMomentary},
          Name{"looped", loudness::kLooped}}) {
        if (std::strcmp(text, name.m_sName) == 0) {
            measure = name.m_eMeasure;
            return true;
        }
    }
    return false;
}

bool Parse(int const argc, char** argv, Arguments& arguments) {
    for (int i = 1; i < argc; ++i) {
        std::string const option = argv[i];
        bool const hasValue = i + 1 < argc;
        if (option == "--loudness" && hasValue) {
            arguments.m_bLoudness = ParseNumber(argv[++i], arguments.m_dLoudness);
            if (!arguments.m_bLoudness) {
                return false;
            }
        } else if (option == "--ceiling" && hasValue) {
            if (!ParseNumber(argv[++i], arguments.m_dCeiling)) {
                return false;
            }
        } else if (option == "--measure" && hasValue) {
            if (!ParseMeasure(argv[++i], arguments.m_eMeasure)) {
                return false;
            }
        } else if (arguments.m_sInput.empty() && option.rfind("--", 0) != 0) {
            arguments.m_sInput = option;
        } else if (arguments.m_sOutput.empty() && option.rfind("--", 0) != 0) {
            arguments.m_sOutput = option;
        } else {
            return false;
        }
    }
    return arguments.m_bLoudness && !arguments.m_sOutput.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!Parse(argc, argv, arguments)) {
        std::fprintf(stderr,
                     "usage: levelwav --loudness LUFS [--measure integrated|momentary|looped] "
                     "[--ceiling dBTP] <input.wav> <output.wav>\n");
        return 2;
    }
    std::vector<unsigned char> bytes;
    if (!tone::ReadFile(arguments.m_sInput, bytes)) {
        return 1;
    }
    tone::WavFormat format = {};
    std::vector<double> samples;
    char const* reason = "";
    if (!tone::ReadWav(bytes, format, samples, &reason)) {
        std::fprintf(stderr, "levelwav: %s: %s\n", arguments.m_sInput.c_str(), reason);
        return 1;
    }
    loudness::Level reached = {};
    if (!loudness::Bring(samples, format.m_uiRate, format.m_uiChannels, arguments.m_eMeasure,
                         arguments.m_dLoudness, arguments.m_dCeiling, reached)) {
        std::fprintf(stderr, "levelwav: %s: cannot be measured\n", arguments.m_sInput.c_str());
        return 1;
    }
    // Silence has no loudness to scale from; written as it is, it would stand in the title where
    // a sound was meant to be heard.
    if (!std::isfinite(reached.m_dLoudness)) {
        std::fprintf(stderr, "levelwav: %s: silent, nothing to bring to %.1f LUFS\n",
                     arguments.m_sInput.c_str(), arguments.m_dLoudness);
        return 1;
    }
    if (reached.m_dLoudness < arguments.m_dLoudness - kReportedShortfall) {
        std::fprintf(stderr, "levelwav: %s: %.1f LUFS, not %.1f, under %.1f dBTP\n",
                     arguments.m_sInput.c_str(), reached.m_dLoudness, arguments.m_dLoudness,
                     arguments.m_dCeiling);
    }
    return tone::WriteFile(arguments.m_sOutput, tone::WavBytes(format, samples)) ? 0 : 1;
}
