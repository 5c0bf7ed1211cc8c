// Fuzz target: the audio service stand-in's WAV and Ogg Vorbis decoders on any bytes.
#include "vask/AudioDecode.h"

#include <cstddef>
#include <cstdint>

// libvorbisfile (1.3.7) leaks the serial-number list it gathered when ov_open_callbacks fails
// on a damaged chained stream (8 bytes a file; a bare ov_open on the same bytes leaks it too).
// Nothing of it reaches the caller, so no code of ours can free it: the leak checker leaves that
// library's blocks alone, and a missing ov_clear of ours is still caught by the tests.
extern "C" char const* __lsan_default_suppressions() {
    return "leak:libvorbisfile.so\n";
}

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
