// The audio service stand-in's decoders: WAV (PCM, 8 or 16 bits, mono or stereo) and Ogg
// Vorbis, both brought to the mix format (stereo 16-bit at kAudioMixRate). Host only; the
// service decodes through them and the fuzz target feeds them directly.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Halvorin {
namespace Vask {

// Interleaved stereo frames from malloc; FreeDecodedAudio returns them.
struct DecodedAudio {
    std::int16_t* m_pSamples = nullptr;
    std::uint32_t m_uiFrames = 0;
};

// Longest sound accepted: ten minutes of the mix.
constexpr std::uint32_t kMaxDecodedFrames = 10u * 60u * 44100u;
// Sample rates accepted in a file.
constexpr std::uint32_t kMinSourceRate = 4000;
constexpr std::uint32_t kMaxSourceRate = 192000;

// Chooses the decoder by the file's first bytes ("RIFF" or "OggS"). On failure returns false,
// leaves out empty and points reason at a static text saying why.
bool DecodeAudio(unsigned char const* data, std::size_t size, DecodedAudio& out,
                 char const** reason);
bool DecodeWav(unsigned char const* data, std::size_t size, DecodedAudio& out, char const** reason);
bool DecodeOggVorbis(unsigned char const* data, std::size_t size, DecodedAudio& out,
                     char const** reason);
void FreeDecodedAudio(DecodedAudio& audio);

}  // namespace Vask
}  // namespace Halvorin
