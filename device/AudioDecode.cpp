// Decoders of the audio service stand-in. Everything a file says is checked against the bytes
// that are really there; memory comes from malloc because the service never uses the module's
// allocation operators.
#include "vask/AudioDecode.h"

#include "vask/AudioHost.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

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

std::uint16_t Read16(unsigned char const* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t Read32(unsigned char const* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool Fail(char const** reason, char const* text) {
    if (reason != nullptr) {
        *reason = text;
    }
    return false;
}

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
    mixFrames = frames * kAudioMixRate / rate;
    return mixFrames <= kMaxDecodedFrames || Fail(reason, "longer than ten minutes");
}

// Brings interleaved samples of 1 or 2 channels at rate to the mix format. Other rates are
// resampled by linear interpolation; the position steps in 32.32 fixed point, rounded down, so
// it never passes the last source frame.
bool ToMix(std::int16_t const* in, std::uint32_t const frames, unsigned const channels,
           std::uint32_t const rate, DecodedAudio& out, char const** reason) {
    std::uint64_t mixFrames = 0;
    if (!MixLength(frames, rate, mixFrames, reason)) {
        return false;
    }
    std::size_t const bytes = (mixFrames != 0 ? mixFrames : 1) * 2 * sizeof(std::int16_t);
    auto* const samples = static_cast<std::int16_t*>(std::malloc(bytes));
    if (samples == nullptr) {
        return Fail(reason, "out of memory");
    }
    auto sample = [&](std::uint64_t const frame, unsigned const channel) -> std::int32_t {
        return in[frame * channels + (channels == 2 ? channel : 0)];
    };
    std::uint64_t const step = (static_cast<std::uint64_t>(rate) << 32) / kAudioMixRate;
    std::uint64_t position = 0;
    for (std::uint64_t i = 0; i < mixFrames; ++i, position += step) {
        std::uint64_t const frame = position >> 32;
        std::uint64_t const next = frame + 1 < frames ? frame + 1 : frame;
        std::int64_t const fraction = static_cast<std::int64_t>((position >> 16) & 0xFFFF);
        for (unsigned channel = 0; channel < 2; ++channel) {
            std::int32_t const a = sample(frame, channel);
            std::int32_t const b = sample(next, channel);
            samples[i * 2 + channel] = static_cast<std::int16_t>(a + (((b - a) * fraction) >> 16));
        }
    }
    out.m_pSamples = samples;
    out.m_uiFrames = static_cast<std::uint32_t>(mixFrames);
    return true;
}

struct WavFormat {
    unsigned m_uiChannels = 0;
    std::uint32_t m_uiRate = 0;
    unsigned m_uiBits = 0;
};

// The "fmt " chunk: plain PCM, or the extensible form whose sub-format is PCM.
bool ReadWavFormat(unsigned char const* body, std::uint64_t const size, WavFormat& format,
                   char const** reason) {
    if (size < 16) {
        return Fail(reason, "WAV format chunk too short");
    }
    unsigned tag = Read16(body);
    if (tag == 0xFFFE) {
        if (size < 40) {
            return Fail(reason, "WAV extensible format chunk too short");
        }
        tag = Read16(body + 24);
    }
    if (tag != 1) {
        return Fail(reason, "WAV data is not PCM");
    }
    format.m_uiChannels = Read16(body + 2);
    format.m_uiRate = Read32(body + 4);
    format.m_uiBits = Read16(body + 14);
    if (format.m_uiBits != 8 && format.m_uiBits != 16) {
        return Fail(reason, "only 8-bit and 16-bit WAV samples are played");
    }
    return CheckFormat(format.m_uiChannels, format.m_uiRate, reason);
}

// A reader of a file held in memory for vorbisfile.
struct MemorySource {
    unsigned char const* m_pData;
    std::size_t m_uiSize;
    std::size_t m_uiPosition;
};

std::size_t ReadMemory(void* buffer, std::size_t const size, std::size_t const count,
                       void* source) {
    auto* const memory = static_cast<MemorySource*>(source);
    if (size == 0) {
        return 0;
    }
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
    if (offset < -base || offset > static_cast<ogg_int64_t>(memory->m_uiSize) - base) {
        return -1;
    }
    memory->m_uiPosition = static_cast<std::size_t>(base + offset);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemorySource*>(source)->m_uiPosition);
}

// Decodes every packet into samples; all links of a chained stream must share one format.
bool ReadVorbis(OggVorbis_File& file, unsigned const channels, std::uint32_t const rate,
                SourceSamples& samples, char const** reason) {
    std::uint64_t const maxFrames =
        static_cast<std::uint64_t>(kMaxDecodedFrames + 1) * rate / kAudioMixRate + 1;
    char buffer[8192];
    for (;;) {
        int link = 0;
        long const bytes = ov_read(&file, buffer, sizeof(buffer), 0, 2, 1, &link);
        if (bytes == 0) {
            return true;
        }
        if (bytes == OV_HOLE) {
            continue;
        }
        if (bytes < 0) {
            return Fail(reason, "damaged Ogg Vorbis data");
        }
        vorbis_info const* const info = ov_info(&file, link);
        if (info == nullptr || static_cast<unsigned>(info->channels) != channels ||
            static_cast<std::uint32_t>(info->rate) != rate) {
            return Fail(reason, "Ogg Vorbis links of different formats");
        }
        std::size_t const count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
        if ((samples.m_uiCount + count) / channels > maxFrames) {
            return Fail(reason, "longer than ten minutes");
        }
        if (!samples.Reserve(samples.m_uiCount + count)) {
            return Fail(reason, "out of memory");
        }
        std::memcpy(samples.m_pData + samples.m_uiCount, buffer, count * sizeof(std::int16_t));
        samples.m_uiCount += count;
    }
}

}  // namespace

bool DecodeWav(unsigned char const* data, std::size_t const size, DecodedAudio& out,
               char const** reason) {
    out = DecodedAudio();
    if (data == nullptr || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WAVE", 4) != 0) {
        return Fail(reason, "not a RIFF WAVE file");
    }
    WavFormat format;
    bool haveFormat = false;
    // Chunks are walked in 64 bits so that no size can wrap the offset; a chunk that claims
    // more than the file holds is cut to what is there (truncated files play what they have).
    for (std::uint64_t offset = 12; offset + 8 <= size;) {
        unsigned char const* const chunk = data + offset;
        std::uint64_t const declared = Read32(chunk + 4);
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
            SourceSamples samples;
            std::size_t const count = static_cast<std::size_t>(frames) * format.m_uiChannels;
            if (!samples.Reserve(count != 0 ? count : 1)) {
                return Fail(reason, "out of memory");
            }
            unsigned char const* const bytes = chunk + 8;
            for (std::size_t i = 0; i < count; ++i) {
                samples.m_pData[i] = format.m_uiBits == 8
                                         ? static_cast<std::int16_t>((bytes[i] - 128) * 256)
                                         : static_cast<std::int16_t>(Read16(bytes + 2 * i));
            }
            return ToMix(samples.m_pData, static_cast<std::uint32_t>(frames), format.m_uiChannels,
                         format.m_uiRate, out, reason);
        }
        offset += 8 + declared + (declared & 1);
    }
    return Fail(reason, haveFormat ? "WAV file without data" : "WAV file without a format");
}

bool DecodeOggVorbis(unsigned char const* data, std::size_t const size, DecodedAudio& out,
                     char const** reason) {
    out = DecodedAudio();
    if (data == nullptr) {
        return Fail(reason, "not an Ogg Vorbis file");
    }
    MemorySource source{data, size, 0};
    ov_callbacks const callbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) {
        return Fail(reason, "not an Ogg Vorbis file");
    }
    vorbis_info const* const info = ov_info(&file, -1);
    unsigned const channels = info != nullptr ? static_cast<unsigned>(info->channels) : 0;
    long const rate = info != nullptr ? info->rate : 0;
    SourceSamples samples;
    bool const ok = info != nullptr && rate > 0 &&
                    CheckFormat(channels, static_cast<std::uint32_t>(rate), reason) &&
                    ReadVorbis(file, channels, static_cast<std::uint32_t>(rate), samples, reason);
    ov_clear(&file);
    if (info == nullptr || rate <= 0) {
        return Fail(reason, "not an Ogg Vorbis file");
    }
    return ok && ToMix(samples.m_pData, static_cast<std::uint32_t>(samples.m_uiCount / channels),
                       channels, static_cast<std::uint32_t>(rate), out, reason);
}

bool DecodeAudio(unsigned char const* data, std::size_t const size, DecodedAudio& out,
                 char const** reason) {
    if (data != nullptr && size >= 4 && std::memcmp(data, "RIFF", 4) == 0) {
        return DecodeWav(data, size, out, reason);
    }
    if (data != nullptr && size >= 4 && std::memcmp(data, "OggS", 4) == 0) {
        return DecodeOggVorbis(data, size, out, reason);
    }
    out = DecodedAudio();
    return Fail(reason, "neither a WAV nor an Ogg Vorbis file");
}

void FreeDecodedAudio(DecodedAudio& audio) {
    std::free(audio.m_pSamples);
    audio = DecodedAudio();
}

}  // namespace Vask
}  // namespace Halvorin
