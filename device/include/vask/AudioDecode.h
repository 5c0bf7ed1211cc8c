// The audio service stand-in's decoders: WAV (PCM, 8 or 16 bits, mono or stereo) and Ogg
// Vorbis, both brought to the mix format (stereo 16-bit at kAudioMixRate), whole or a slice at
// a time. Host only; the service decodes through them and the fuzz target feeds them directly.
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

// A file decoded a slice at a time, as the service's own thread decodes: the frames of all its
// slices, in order, are exactly those DecodeAudio gives for the file, and a file DecodeAudio
// refuses either does not open or fails at a step with the same reason.
struct AudioStream;

enum eAudioStep {
    kAudioStepMore,    // a slice was decoded; more follow
    kAudioStepEnd,     // the last slice was decoded
    kAudioStepFailed,  // the rest of the file cannot be decoded: the slices before are all
};

// Checks the file's headers; the bytes must stay until the stream is closed. Null, with the
// reason, when the file is no sound the service plays (or memory ran out).
AudioStream* OpenAudioStream(unsigned char const* data, std::size_t size, char const** reason);
// The length in mix frames the headers announce: exact for WAV, from the granule positions for
// Ogg Vorbis. For reserving only; the decode decides.
std::uint32_t AudioStreamLengthHint(AudioStream const& stream);
// Decodes the next slice; *frames and *count are its interleaved stereo frames (count may be 0),
// valid until the next step. On kAudioStepFailed, reason says why.
eAudioStep StepAudioStream(AudioStream& stream, std::int16_t const** frames, std::uint32_t* count,
                           char const** reason);
void CloseAudioStream(AudioStream* stream);

}  // namespace Vask
}  // namespace Halvorin
