// Fuzz target: the audio service stand-in's WAV and Ogg Vorbis decoders on any bytes.
#include "vask/AudioDecode.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    using namespace Halvorin::Vask;
    // Each decoder directly as well, so that neither hides behind the other's magic check.
    bool (*const decoders[])(unsigned char const*, std::size_t, DecodedAudio&, char const**) = {
        DecodeAudio, DecodeWav, DecodeOggVorbis};
    for (auto const decode : decoders) {
        DecodedAudio audio;
        char const* reason = nullptr;
        if (decode(data, size, audio, &reason)) {
            // Every frame the decoder claims must be there to read.
            volatile int sum = 0;
            for (std::uint32_t i = 0; i < audio.m_uiFrames * 2; i += 97) {
                sum = sum + audio.m_pSamples[i];
            }
            if (audio.m_uiFrames != 0) {
                sum = sum + audio.m_pSamples[audio.m_uiFrames * 2 - 1];
            }
        } else if (reason == nullptr || audio.m_pSamples != nullptr) {
            __builtin_trap();
        }
        FreeDecodedAudio(audio);
    }
    return 0;
}
