// Decoders of the audio service stand-in. Everything a file says is checked against the bytes
// that are really there; memory comes from malloc because the service never uses the module's
// allocation operators.
#include "vask/AudioDecode.h"

#include "vask/AudioHost.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Halvorin {
namespace Vask {

namespace {

// Interleaved 16-bit samples of the file's own format, grown with realloc.
struct SourceSamples {
    std::int16_t* m_pData = nullptr;
    std::size_t m_uiCount = 0;
    std::size_t m_uiCapacity = 0;

    ~SourceSamples() { std::free(m_pData); }

    bool Reserve(std::size_t const count) {
        if (count <= m_uiCapacity) {
            return true;
        }
        std::size_t capacity = m_uiCapacity == 0 ? 4096 : m_uiCapacity;
        while (capacity < count) {
            capacity *= 2;
        }
        void* const grown = std::realloc(m_pData, capacity * sizeof(std::int16_t));
        if (grown == nullptr) {
            return false;
        }
        m_pData = static_cast<std::int16_t*>(grown);
        m_uiCapacity = capacity;
        return true;
    }
};

// Little-endian, the byte order RIFF fields use: bytes 0x34 then 0x12 give 0x1234.
std::uint16_t Read16(unsigned char const* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t Read32(unsigned char const* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A null reason means the caller wants no message. The result is always false, so a failure can be
// written as a single return of Fail.
bool Fail(char const** reason, char const* text) {
    if (reason != nullptr) {
        *reason = text;
    }
    return false;
}

// Both openers use this, so WAV and Ogg Vorbis files are held to the same channel counts and rate
// bounds.
bool CheckFormat(unsigned const channels, std::uint32_t const rate, char const** reason) {
    if (channels != 1 && channels != 2) {
        return Fail(reason, "only mono and stereo sounds are played");
    }
    if (rate < kMinSourceRate || rate > kMaxSourceRate) {
        return Fail(reason, "sample rate out of range");
    }
    return true;
}

// The source's frame count, its length in mix frames, or false when that is too long.
bool MixLength(std::uint64_t const frames, std::uint32_t const rate, std::uint64_t& mixFrames,
               char const** reason) {
    // Computed in 64 bits and rounded down. For example, a source holding exactly one second
    // (frames equal to rate) gives kAudioMixRate mix frames. On failure mixFrames still holds the
    // computed length.
    mixFrames = frames * kAudioMixRate / rate;
    return mixFrames <= kMaxDecodedFrames || Fail(reason, "longer than ten minutes");
}

struct WavFormat {
    unsigned m_uiChannels = 0;
    std::uint32_t m_uiRate = 0;
    unsigned m_uiBits = 0;
};

// The "fmt " chunk: plain PCM, or the extensible form whose sub-format is PCM.
bool ReadWavFormat(unsigned char const* body, std::uint64_t const size, WavFormat& format,
                   char const** reason) {
    // Sixteen bytes reach the bits-per-sample field at offset 14. An extensible chunk must also
    // reach its sub-format at offset 24.
    if (size < 16) {
        return Fail(reason, "WAV format chunk too short");
    }
    unsigned tag = Read16(body);
    if (tag == 0xFFFE) {
        if (size < 40) {
            return Fail(reason, "WAV extensible format chunk too short");
        }
        // For the extensible form, the sub-format's leading tag replaces the outer one. Channels,
        // rate and bits are still read from the outer fields below.
        tag = Read16(body + 24);
    }
    if (tag != 1) {
        return Fail(reason, "WAV data is not PCM");
    }
    format.m_uiChannels = Read16(body + 2);
    format.m_uiRate = Read32(body + 4);
    format.m_uiBits = Read16(body + 14);
    // With channels limited to 1 or 2 by CheckFormat, this keeps a frame at 1, 2 or 4 bytes, so
    // OpenWav never divides by zero.
    if (format.m_uiBits != 8 && format.m_uiBits != 16) {
        return Fail(reason, "only 8-bit and 16-bit WAV samples are played");
    }
    return CheckFormat(format.m_uiChannels, format.m_uiRate, reason);
}

// A reader of a file held in memory for vorbisfile.
struct MemorySource {
    // m_uiPosition stays within 0..m_uiSize because SeekMemory refuses any move outside it, which
    // keeps the subtraction in ReadMemory from wrapping.
    unsigned char const* m_pData;
    std::size_t m_uiSize;
    std::size_t m_uiPosition;
};

std::size_t ReadMemory(void* buffer, std::size_t const size, std::size_t const count,
                       void* source) {
    auto* const memory = static_cast<MemorySource*>(source);
    // A zero item size would otherwise divide by zero below.
    if (size == 0) {
        return 0;
    }
    // Only whole items are copied, and a shorter tail is left unread. Example: size 4, ten bytes
    // left, count 5 gives 2 items and 8 bytes copied.
    std::size_t const items = std::min(count, (memory->m_uiSize - memory->m_uiPosition) / size);
    std::memcpy(buffer, memory->m_pData + memory->m_uiPosition, items * size);
    memory->m_uiPosition += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t const offset, int const whence) {
    auto* const memory = static_cast<MemorySource*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<ogg_int64_t>(memory->m_uiPosition);
    } else if (whence == SEEK_END) {
        base = static_cast<ogg_int64_t>(memory->m_uiSize);
    }
    // The target must land in 0..m_uiSize, so seeking exactly to the end succeeds. Example: size
    // 100, SEEK_END, offset -10 moves to 90, while offset 1 returns -1. For SEEK_SET the base
    // stays 0.
    if (offset < -base || offset > static_cast<ogg_int64_t>(memory->m_uiSize) - base) {
        return -1;
    }
    memory->m_uiPosition = static_cast<std::size_t>(base + offset);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemorySource*>(source)->m_uiPosition);
}

// Source frames a WAV slice converts.
constexpr std::uint32_t kWavSliceFrames = 16384;

}  // namespace

// The decode's state between slices. The source samples gather whole; the resampler emits each
// mix frame once every source frame it reads is there, so that no emitted frame changes when
// more of the file comes.
struct AudioStream {
    // ov_clear runs only after a successful ov_open_callbacks, since m_bVorbisOpen is set only
    // then.
    ~AudioStream() {
        if (m_bVorbisOpen) {
            ov_clear(&m_vorbis);
        }
        std::free(m_pSlice);
    }

    unsigned m_uiChannels = 0;
    std::uint32_t m_uiRate = 0;
    SourceSamples m_source;
    // Mix frames expected at open time: exact for WAV, capped for Ogg Vorbis, and zero when an Ogg
    // stream reports no total.
    std::uint32_t m_uiHint = 0;
    // Mix frames emitted so far, and the source step per mix frame in 32.32 fixed point.
    std::uint64_t m_uiEmitted = 0;
    std::uint64_t m_uiStep = 0;
    // The frames of the last slice.
    std::int16_t* m_pSlice = nullptr;
    // Counted in stereo frames; the buffer holds twice as many samples, because Emit always writes
    // two channels.
    std::uint64_t m_uiSliceCapacity = 0;

    // WAV: the data chunk's bytes, its frames and those converted so far.
    bool m_bWav = false;
    unsigned char const* m_pWavBytes = nullptr;
    unsigned m_uiWavBits = 0;
    std::uint64_t m_uiWavFrames = 0;
    std::uint64_t m_uiWavDone = 0;

    // Ogg Vorbis: the reader over the file's bytes, and the most source frames ten minutes of
    // the mix take.
    MemorySource m_memory = {};
    OggVorbis_File m_vorbis;
    bool m_bVorbisOpen = false;
    std::uint64_t m_uiMaxSourceFrames = 0;
};

namespace {

// Placement new into malloc memory. CloseAudioStream undoes it by running the destructor and then
// calling free.
AudioStream* NewStream() {
    void* const block = std::malloc(sizeof(AudioStream));
    return block != nullptr ? new (block) AudioStream() : nullptr;
}

void SetFormat(AudioStream& stream, unsigned const channels, std::uint32_t const rate) {
    stream.m_uiChannels = channels;
    stream.m_uiRate = rate;
    // rate divided by the mix rate, shifted into 32.32 fixed point and rounded down. Example: a
    // source at half the mix rate gives 0x80000000, so each mix frame advances half a source
    // frame.
    stream.m_uiStep = (static_cast<std::uint64_t>(rate) << 32) / kAudioMixRate;
}

// The mix frames the source samples so far allow into the slice; on the last slice every frame
// up to the length, the last source frame standing in for the one past it. Other rates are
// resampled by linear interpolation; the position steps in 32.32 fixed point, rounded down, so
// it never passes the last source frame.
bool Emit(AudioStream& stream, bool const last, std::uint32_t* count, char const** reason) {
    std::uint64_t const frames = stream.m_source.m_uiCount / stream.m_uiChannels;
    // Before the last slice the length is only known to be at least this much.
    std::uint64_t end = 0;
    // Only the last slice reports an over-long source. Earlier slices cap the length at
    // kMaxDecodedFrames and go on, and the Ogg decode bounds its source frames itself.
    if (!MixLength(frames, stream.m_uiRate, end, last ? reason : nullptr)) {
        if (last) {
            return false;
        }
        end = kMaxDecodedFrames;
    }
    *count = 0;
    if (end <= stream.m_uiEmitted) {
        return true;
    }
    // The buffer holds one call's output and only grows, sized to the most frames this call can
    // emit.
    if (end - stream.m_uiEmitted > stream.m_uiSliceCapacity) {
        std::uint64_t const capacity = end - stream.m_uiEmitted;
        void* const grown = std::realloc(stream.m_pSlice, capacity * 2 * sizeof(std::int16_t));
        if (grown == nullptr) {
            return Fail(reason, "out of memory");
        }
        stream.m_pSlice = static_cast<std::int16_t*>(grown);
        stream.m_uiSliceCapacity = capacity;
    }
    std::int16_t const* const in = stream.m_source.m_pData;
    unsigned const channels = stream.m_uiChannels;
    // A mono source reads channel 0 for both outputs, so the slice is always stereo.
    auto sample = [&](std::uint64_t const frame, unsigned const channel) -> std::int32_t {
        return in[frame * channels + (channels == 2 ? channel : 0)];
    };
    std::int16_t* out = stream.m_pSlice;
    std::uint64_t i = stream.m_uiEmitted;
    for (; i < end; ++i) {
        // The position is recomputed from i each time rather than accumulated, so rounding errors
        // do not build up across slices.
        std::uint64_t const position = i * stream.m_uiStep;
        std::uint64_t const frame = position >> 32;
        // Before the last slice, a frame whose right neighbour is not decoded yet is held back;
        // the loop stops there and resumes from m_uiEmitted on the next call.
        if (!last && frame + 1 >= frames) {
            break;
        }
        std::uint64_t const next = frame + 1 < frames ? frame + 1 : frame;
        // The top 16 bits of the 32-bit fraction weight b. Example: fraction 0x80000000 gives
        // 0x8000, the midpoint of a and b.
        std::int64_t const fraction = static_cast<std::int64_t>((position >> 16) & 0xFFFF);
        for (unsigned channel = 0; channel < 2; ++channel) {
            std::int32_t const a = sample(frame, channel);
            std::int32_t const b = sample(next, channel);
            *out++ = static_cast<std::int16_t>(a + (((b - a) * fraction) >> 16));
        }
    }
    *count = static_cast<std::uint32_t>(i - stream.m_uiEmitted);
    stream.m_uiEmitted = i;
    return true;
}

// The header walk up to the data chunk. Chunks are walked in 64 bits so that no size can wrap
// the offset; a chunk that claims more than the file holds is cut to what is there (truncated
// files play what they have).
bool OpenWav(AudioStream& stream, unsigned char const* data, std::size_t const size,
             char const** reason) {
    if (data == nullptr || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WAVE", 4) != 0) {
        return Fail(reason, "not a RIFF WAVE file");
    }
    WavFormat format;
    bool haveFormat = false;
    // The 8-byte chunk header must fit, so a trailing partial header ends the walk.
    for (std::uint64_t offset = 12; offset + 8 <= size;) {
        unsigned char const* const chunk = data + offset;
        std::uint64_t const declared = Read32(chunk + 4);
        // The body is cut to the bytes present, while the skip below still uses the declared size,
        // so an over-long chunk ends the walk.
        std::uint64_t const body = std::min<std::uint64_t>(declared, size - offset - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!ReadWavFormat(chunk + 8, body, format, reason)) {
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                return Fail(reason, "WAV data before its format");
            }
            unsigned const frameBytes = format.m_uiChannels * format.m_uiBits / 8;
            std::uint64_t const frames = body / frameBytes;
            std::uint64_t mixFrames = 0;
            if (!MixLength(frames, format.m_uiRate, mixFrames, reason)) {
                return false;
            }
            // The whole sample buffer is reserved here, so StepWav writes into it without growing
            // it. At least one sample is reserved so an empty data chunk still has a buffer.
            std::size_t const count = static_cast<std::size_t>(frames) * format.m_uiChannels;
            if (!stream.m_source.Reserve(count != 0 ? count : 1)) {
                return Fail(reason, "out of memory");
            }
            SetFormat(stream, format.m_uiChannels, format.m_uiRate);
            stream.m_bWav = true;
            stream.m_pWavBytes = chunk + 8;
            stream.m_uiWavBits = format.m_uiBits;
            stream.m_uiWavFrames = frames;
            stream.m_uiHint = static_cast<std::uint32_t>(mixFrames);
            return true;
        }
        // RIFF pads odd-sized chunks with one byte, which the skip includes.
        offset += 8 + declared + (declared & 1);
    }
    return Fail(reason, haveFormat ? "WAV file without data" : "WAV file without a format");
}

// Converts up to kWavSliceFrames frames per call and emits what they allow. Example: 40000 frames
// take three calls of 16384, 16384 and 7232, and the third is last. An empty data chunk is last on
// the first call and emits nothing.
eAudioStep StepWav(AudioStream& stream, std::uint32_t* count, char const** reason) {
    std::uint64_t const take =
        std::min<std::uint64_t>(kWavSliceFrames, stream.m_uiWavFrames - stream.m_uiWavDone);
    unsigned const channels = stream.m_uiChannels;
    std::size_t const first = static_cast<std::size_t>(stream.m_uiWavDone) * channels;
    std::size_t const end = first + static_cast<std::size_t>(take) * channels;
    unsigned char const* const bytes = stream.m_pWavBytes;
    for (std::size_t i = first; i < end; ++i) {
        // 8-bit WAV samples are unsigned around 128. Subtracting 128 and scaling by 256 maps 255
        // to 32512 and 0 to -32768.
        stream.m_source.m_pData[i] = stream.m_uiWavBits == 8
                                         ? static_cast<std::int16_t>((bytes[i] - 128) * 256)
                                         : static_cast<std::int16_t>(Read16(bytes + 2 * i));
    }
    stream.m_source.m_uiCount = end;
    stream.m_uiWavDone += take;
    bool const last = stream.m_uiWavDone == stream.m_uiWavFrames;
    if (!Emit(stream, last, count, reason)) {
        return kAudioStepFailed;
    }
    return last ? kAudioStepEnd : kAudioStepMore;
}

bool OpenOggVorbis(AudioStream& stream, unsigned char const* data, std::size_t const size,
                   char const** reason) {
    if (data == nullptr) {
        return Fail(reason, "not an Ogg Vorbis file");
    }
    // The reader points into data, so the caller's bytes must outlive the stream.
    stream.m_memory = {data, size, 0};
    ov_callbacks const callbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};
    if (ov_open_callbacks(&stream.m_memory, &stream.m_vorbis, nullptr, 0, callbacks) != 0) {
        return Fail(reason, "not an Ogg Vorbis file");
    }
    // Set as soon as the open succeeds, so a failure below still leads the destructor to clear the
    // handle.
    stream.m_bVorbisOpen = true;
    vorbis_info const* const info = ov_info(&stream.m_vorbis, -1);
    if (info == nullptr || info->rate <= 0) {
        return Fail(reason, "not an Ogg Vorbis file");
    }
    unsigned const channels = static_cast<unsigned>(info->channels);
    if (!CheckFormat(channels, static_cast<std::uint32_t>(info->rate), reason)) {
        return false;
    }
    std::uint32_t const rate = static_cast<std::uint32_t>(info->rate);
    SetFormat(stream, channels, rate);
    // Any source longer than this would give more than kMaxDecodedFrames mix frames. StepOggVorbis
    // enforces the bound, so an over-long file fails without being decoded in full.
    stream.m_uiMaxSourceFrames =
        static_cast<std::uint64_t>(kMaxDecodedFrames + 1) * rate / kAudioMixRate + 1;
    ogg_int64_t const total = ov_pcm_total(&stream.m_vorbis, -1);
    if (total > 0) {
        std::uint64_t const frames =
            std::min<std::uint64_t>(static_cast<std::uint64_t>(total), stream.m_uiMaxSourceFrames);
        stream.m_uiHint = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(frames * kAudioMixRate / rate, kMaxDecodedFrames));
    }
    return true;
}

// One packet's samples; all links of a chained stream must share one format.
eAudioStep StepOggVorbis(AudioStream& stream, std::uint32_t* count, char const** reason) {
    char buffer[8192];
    int link = 0;
    // Requests little-endian, 16-bit, signed samples, interleaved in the file's channel count.
    long const bytes = ov_read(&stream.m_vorbis, buffer, sizeof(buffer), 0, 2, 1, &link);
    // End of stream: the remaining frames are emitted, with the last frame standing in as its own
    // neighbour.
    if (bytes == 0) {
        return Emit(stream, true, count, reason) ? kAudioStepEnd : kAudioStepFailed;
    }
    *count = 0;
    // A hole reports progress with no frames and no error.
    if (bytes == OV_HOLE) {
        return kAudioStepMore;
    }
    if (bytes < 0) {
        Fail(reason, "damaged Ogg Vorbis data");
        return kAudioStepFailed;
    }
    vorbis_info const* const info = ov_info(&stream.m_vorbis, link);
    if (info == nullptr || static_cast<unsigned>(info->channels) != stream.m_uiChannels ||
        static_cast<std::uint32_t>(info->rate) != stream.m_uiRate) {
        Fail(reason, "Ogg Vorbis links of different formats");
        return kAudioStepFailed;
    }
    SourceSamples& samples = stream.m_source;
    std::size_t const added = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    // Checked before appending, so an over-long file fails as soon as it passes the bound.
    if ((samples.m_uiCount + added) / stream.m_uiChannels > stream.m_uiMaxSourceFrames) {
        Fail(reason, "longer than ten minutes");
        return kAudioStepFailed;
    }
    if (!samples.Reserve(samples.m_uiCount + added)) {
        Fail(reason, "out of memory");
        return kAudioStepFailed;
    }
    std::memcpy(samples.m_pData + samples.m_uiCount, buffer, added * sizeof(std::int16_t));
    samples.m_uiCount += added;
    return Emit(stream, false, count, reason) ? kAudioStepMore : kAudioStepFailed;
}

using Opener = bool (*)(AudioStream&, unsigned char const*, std::size_t, char const**);

// A failed open still closes the stream, so openers may fail partway and leave the destructor to
// free what they took.
AudioStream* Open(Opener const open, unsigned char const* data, std::size_t const size,
                  char const** reason) {
    AudioStream* const stream = NewStream();
    if (stream == nullptr) {
        Fail(reason, "out of memory");
        return nullptr;
    }
    if (!open(*stream, data, size, reason)) {
        CloseAudioStream(stream);
        return nullptr;
    }
    return stream;
}

// Every slice of an open stream in one buffer; the stream is closed.
bool DecodeWhole(AudioStream* const stream, DecodedAudio& out, char const** reason) {
    // Reset first, so every failure leaves out empty.
    out = DecodedAudio();
    if (stream == nullptr) {
        return false;
    }
    // At least one frame's room, so that even an empty sound has samples to point at.
    std::uint64_t capacity = 1;
    auto* samples = static_cast<std::int16_t*>(std::malloc(capacity * 2 * sizeof(std::int16_t)));
    std::uint64_t frames = 0;
    eAudioStep step = samples != nullptr ? kAudioStepMore : kAudioStepFailed;
    if (samples == nullptr) {
        Fail(reason, "out of memory");
    }
    while (step == kAudioStepMore) {
        std::int16_t const* slice = nullptr;
        std::uint32_t count = 0;
        // The end step can carry frames, so they are copied before the loop condition looks at
        // step again.
        step = StepAudioStream(*stream, &slice, &count, reason);
        if (frames + count > capacity) {
            // Doubling keeps regrowth rare; the max covers a slice larger than the doubled room.
            capacity = std::max(frames + count, capacity * 2);
            void* const grown = std::realloc(samples, capacity * 2 * sizeof(std::int16_t));
            if (grown == nullptr) {
                step = kAudioStepFailed;
                Fail(reason, "out of memory");
                break;
            }
            samples = static_cast<std::int16_t*>(grown);
        }
        if (count != 0) {
            std::memcpy(samples + frames * 2, slice, count * 2 * sizeof(std::int16_t));
            frames += count;
        }
    }
    // Reached after the open on every path, so the stream is always closed here.
    CloseAudioStream(stream);
    if (step != kAudioStepEnd) {
        std::free(samples);
        return false;
    }
    out.m_pSamples = samples;
    out.m_uiFrames = static_cast<std::uint32_t>(frames);
    return true;
}

}  // namespace

AudioStream* OpenAudioStream(unsigned char const* data, std::size_t const size,
                             char const** reason) {
    // The format is chosen from the first four bytes alone.
    if (data != nullptr && size >= 4 && std::memcmp(data, "RIFF", 4) == 0) {
        return Open(OpenWav, data, size, reason);
    }
    if (data != nullptr && size >= 4 && std::memcmp(data, "OggS", 4) == 0) {
        return Open(OpenOggVorbis, data, size, reason);
    }
    Fail(reason, "neither a WAV nor an Ogg Vorbis file");
    return nullptr;
}

std::uint32_t AudioStreamLengthHint(AudioStream const& stream) {
    return stream.m_uiHint;
}

// The slice pointer refers to the stream's own buffer, which the next step may reallocate. It can
// be null if nothing has been emitted yet.
eAudioStep StepAudioStream(AudioStream& stream, std::int16_t const** frames, std::uint32_t* count,
                           char const** reason) {
    *count = 0;
    eAudioStep const step =
        stream.m_bWav ? StepWav(stream, count, reason) : StepOggVorbis(stream, count, reason);
    *frames = stream.m_pSlice;
    return step;
}

void CloseAudioStream(AudioStream* const stream) {
    if (stream != nullptr) {
        stream->~AudioStream();
        std::free(stream);
    }
}

bool DecodeWav(unsigned char const* data, std::size_t const size, DecodedAudio& out,
               char const** reason) {
    return DecodeWhole(Open(OpenWav, data, size, reason), out, reason);
}

bool DecodeOggVorbis(unsigned char const* data, std::size_t const size, DecodedAudio& out,
                     char const** reason) {
    return DecodeWhole(Open(OpenOggVorbis, data, size, reason), out, reason);
}

bool DecodeAudio(unsigned char const* data, std::size_t const size, DecodedAudio& out,
                 char const** reason) {
    return DecodeWhole(OpenAudioStream(data, size, reason), out, reason);
}

// Resets the struct after freeing, so freeing it a second time only frees null.
void FreeDecodedAudio(DecodedAudio& audio) {
    std::free(audio.m_pSamples);
    audio = DecodedAudio();
}

}  // namespace Vask
}  // namespace Halvorin
