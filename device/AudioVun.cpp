// Host stand-in for the device's audio service: decodes files, mixes every play on a thread of
// its own, reports completions from that thread, and hands the mix to a WAV capture and to a
// playback sink. Memory comes from malloc only: the module's allocation operators, which a test
// binary may link, must never serve the service.
#include "vask/AudioDecode.h"
#include "vask/AudioHost.h"
#include "vask/AudioVun.h"
#include "vask/DebugVun.h"

#include "CSystemData.h"

#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace Halvorin {
namespace Vask {

namespace {

constexpr unsigned kBlockFrames = 512;
constexpr unsigned kCacheSize = 8;
constexpr long kMaxFileBytes = 256L * 1024 * 1024;
constexpr unsigned kPathSize = 2048;

CDebugVun const l_cDbg(0x412);

template <typename T>
struct MallocAllocator {
    typedef T value_type;
    MallocAllocator() = default;
    template <typename U>
    MallocAllocator(MallocAllocator<U> const&) {}
    T* allocate(std::size_t const n) {
        void* const block = std::malloc(n * sizeof(T));
        if (block == nullptr) {
            std::fputs("audio service: out of memory\n", stderr);
            std::abort();
        }
        return static_cast<T*>(block);
    }
    void deallocate(T* const p, std::size_t) { std::free(p); }
    template <typename U>
    bool operator==(MallocAllocator<U> const&) const {
        return true;
    }
    template <typename U>
    bool operator!=(MallocAllocator<U> const&) const {
        return false;
    }
};

template <typename T>
using MallocVector = std::vector<T, MallocAllocator<T>>;

// A decoded file, shared by the cache and every play of it; freed when the last one lets go.
struct Clip {
    int m_iRefs;
    DecodedAudio m_audio;
    char m_sPath[kPathSize];
    struct stat m_info;
};

struct Play {
    tAudioID m_iID;
    Clip* m_pClip;
    std::uint32_t m_uiPosition;
    tAudioVolume m_uiVolume;
    tAudioPan m_iPan;
    float m_fLeft;
    float m_fRight;
    bool m_bPaused;
    bool m_bLooped;
    bool m_bDoneMsg;
    IEventListener* m_pListener;
    tAudioPayload m_uiPayload;

    // Linear balance: the centre plays at full volume on both sides, and panning fades the
    // other side out.
    void SetGains() {
        float const gain = m_uiVolume / 100.0f;
        int const pan = std::max(-100, std::min(100, static_cast<int>(m_iPan)));
        m_fLeft = gain * (pan > 0 ? (100 - pan) / 100.0f : 1.0f);
        m_fRight = gain * (pan < 0 ? (100 + pan) / 100.0f : 1.0f);
    }
};

struct Completion {
    tAudioID m_iID;
    IEventListener* m_pListener;
    tAudioPayload m_uiPayload;
};

bool SameFile(struct stat const& a, struct stat const& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Reads a whole file into a malloc buffer; null, with the reason, when it cannot be read.
unsigned char* ReadFile(char const* path, std::size_t& size, char const** reason) {
    FILE* const file = std::fopen(path, "rb");
    if (file == nullptr) {
        *reason = "the file cannot be opened";
        return nullptr;
    }
    unsigned char* data = nullptr;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        length = std::ftell(file);
    }
    if (length < 0 || length > kMaxFileBytes || std::fseek(file, 0, SEEK_SET) != 0) {
        *reason = length > kMaxFileBytes ? "the file is too large" : "the file cannot be read";
    } else {
        data = static_cast<unsigned char*>(std::malloc(length > 0 ? length : 1));
        size = data != nullptr ? std::fread(data, 1, length, file) : 0;
        if (data == nullptr || size != static_cast<std::size_t>(length)) {
            *reason = "the file cannot be read";
            std::free(data);
            data = nullptr;
        }
    }
    std::fclose(file);
    return data;
}

// The 44-byte header of a 16-bit stereo WAV file at the mix rate holding dataBytes of samples.
void WavHeader(unsigned char* header, std::uint32_t const dataBytes) {
    auto put32 = [](unsigned char* p, std::uint32_t const v) {
        for (int i = 0; i < 4; ++i) {
            p[i] = static_cast<unsigned char>(v >> (8 * i));
        }
    };
    auto put16 = [](unsigned char* p, unsigned const v) {
        p[0] = static_cast<unsigned char>(v);
        p[1] = static_cast<unsigned char>(v >> 8);
    };
    unsigned const frameBytes = kAudioMixChannels * 2;
    std::memcpy(header, "RIFF", 4);
    put32(header + 4, 36 + dataBytes);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    put32(header + 16, 16);
    put16(header + 20, 1);
    put16(header + 22, kAudioMixChannels);
    put32(header + 24, kAudioMixRate);
    put32(header + 28, kAudioMixRate * frameBytes);
    put16(header + 32, frameBytes);
    put16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    put32(header + 40, dataBytes);
}

// The one output. Its thread mixes in blocks up to the clock's target frame and, between
// blocks, delivers completions with the lock released, so that a listener may call the service
// (and take its own locks, which callers of the service may hold while they call it).
class AudioDevice {
public:
    static AudioDevice& Get() {
        static AudioDevice s_cDevice;
        return s_cDevice;
    }

    tAudioID Start(char const* path, tAudioVolume const volume, tAudioPan const pan,
                   IEventListener const* listener, tAudioPayload const payload,
                   tAudioOptionFlags const flags) {
        Clip* const clip = AcquireClip(path);
        if (clip == nullptr) {
            return kNoAudioID;
        }
        std::lock_guard<std::mutex> const lock(m_mutex);
        Play play = {};
        play.m_iID = m_iNextID++;
        play.m_pClip = clip;
        play.m_uiVolume = volume;
        play.m_iPan = pan;
        play.SetGains();
        play.m_bLooped = (flags & kAudioOptionsLooped) != 0;
        play.m_bDoneMsg = !play.m_bLooped && (flags & kAudioOptionsDoneMsg) != 0 &&
                          listener != nullptr && listener->Handles(kAudioCompletedEvent);
        // The platform's interface passes listeners as const; notifying one changes it.
        play.m_pListener = const_cast<IEventListener*>(listener);
        play.m_uiPayload = payload;
        m_aPlays.push_back(play);
        return play.m_iID;
    }

    bool Stop(tAudioID const id, bool const doneMsg) {
        std::lock_guard<std::mutex> const lock(m_mutex);
        if (!doneMsg) {
            Withdraw(id);
        }
        Play* const play = Find(id);
        if (play == nullptr) {
            return false;
        }
        if (doneMsg && play->m_bDoneMsg) {
            m_aPending.push_back({id, play->m_pListener, play->m_uiPayload});
            m_cWork.notify_one();
        }
        Release(play->m_pClip);
        m_aPlays.erase(m_aPlays.begin() + (play - m_aPlays.data()));
        return true;
    }

    template <typename Change>
    bool Modify(tAudioID const id, Change const& change) {
        std::lock_guard<std::mutex> const lock(m_mutex);
        Play* const play = Find(id);
        if (play != nullptr) {
            change(*play);
            play->SetGains();
        }
        return play != nullptr;
    }

    bool IsPlaying(tAudioID const id) {
        std::lock_guard<std::mutex> const lock(m_mutex);
        return Find(id) != nullptr;
    }

    bool State(tAudioID const id, tAudioPlayState& state) {
        std::lock_guard<std::mutex> const lock(m_mutex);
        Play const* const play = Find(id);
        if (play == nullptr) {
            return false;
        }
        state.m_uiVolume = play->m_uiVolume;
        state.m_iPan = play->m_iPan;
        state.m_bPaused = play->m_bPaused;
        state.m_bLooped = play->m_bLooped;
        state.m_uiPosition = play->m_uiPosition;
        state.m_uiLength = play->m_pClip->m_audio.m_uiFrames;
        std::size_t const length = strnlen(play->m_pClip->m_sPath, sizeof(state.m_sPath) - 1);
        std::memcpy(state.m_sPath, play->m_pClip->m_sPath, length);
        state.m_sPath[length] = '\0';
        return true;
    }

    unsigned PlayingCount() {
        std::lock_guard<std::mutex> const lock(m_mutex);
        return static_cast<unsigned>(m_aPlays.size());
    }

    void SetClock(tAudioClock const clock) {
        std::lock_guard<std::mutex> const lock(m_mutex);
        if (clock == m_eClock) {
            return;
        }
        m_eClock = clock;
        m_uiTarget = m_uiMixed;
        m_uiMicroseconds = m_uiMixed * 1000000 / kAudioMixRate;
        m_realStart = std::chrono::steady_clock::now();
        m_cWork.notify_one();
    }

    tAudioClock GetClock() {
        std::lock_guard<std::mutex> const lock(m_mutex);
        return m_eClock;
    }

    void Advance(std::uint64_t const microseconds) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_eClock != kAudioClockVirtual) {
            return;
        }
        m_uiMicroseconds += microseconds;
        m_uiTarget = m_uiMicroseconds * kAudioMixRate / 1000000;
        m_cWork.notify_one();
        m_cDone.wait(lock, [this] { return m_uiDone >= m_uiTarget; });
    }

    std::uint64_t Frames() {
        std::lock_guard<std::mutex> const lock(m_mutex);
        return m_uiMixed;
    }

    bool StartCapture(char const* path) {
        std::lock_guard<std::mutex> const lock(m_mutex);
        CloseCapture();
        m_pCapture = path != nullptr ? std::fopen(path, "wb") : nullptr;
        if (m_pCapture == nullptr) {
            std::fprintf(stderr, "audio service: cannot write %s\n", path != nullptr ? path : "");
            return false;
        }
        unsigned char header[44];
        WavHeader(header, 0);
        m_bCaptureOK = std::fwrite(header, sizeof(header), 1, m_pCapture) == 1;
        m_uiCaptureFrames = 0;
        return true;
    }

    bool StopCapture() {
        std::lock_guard<std::mutex> const lock(m_mutex);
        return CloseCapture();
    }

    void SetSink(tAudioSink const sink, void* const user) {
        std::lock_guard<std::mutex> const lock(m_mutex);
        m_pSink = sink;
        m_pSinkUser = user;
    }

    void Reset() {
        std::lock_guard<std::mutex> const lock(m_mutex);
        for (Play const& play : m_aPlays) {
            Release(play.m_pClip);
        }
        m_aPlays.clear();
        m_aPending.clear();
        for (Clip*& clip : m_apCache) {
            Release(clip);
            clip = nullptr;
        }
    }

private:
    AudioDevice() {
        m_aPlays.reserve(64);
        m_aPending.reserve(64);
        if (pthread_create(&m_thread, nullptr, ThreadMain, this) != 0) {
            std::fputs("audio service: cannot start its thread\n", stderr);
            std::abort();
        }
    }

    ~AudioDevice() {
        {
            std::lock_guard<std::mutex> const lock(m_mutex);
            m_bQuit = true;
            m_cWork.notify_one();
        }
        pthread_join(m_thread, nullptr);
        Reset();
        CloseCapture();
    }

    static void* ThreadMain(void* device) {
        static_cast<AudioDevice*>(device)->Run();
        return nullptr;
    }

    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_bQuit) {
            if (m_eClock == kAudioClockRealTime) {
                auto const elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - m_realStart);
                m_uiTarget = m_uiMicroseconds * kAudioMixRate / 1000000 +
                             static_cast<std::uint64_t>(elapsed.count()) * kAudioMixRate / 1000000;
            }
            if (!m_aPending.empty()) {
                Deliver(lock);
            } else if (m_uiMixed < m_uiTarget) {
                unsigned const frames = static_cast<unsigned>(
                    std::min<std::uint64_t>(kBlockFrames, m_uiTarget - m_uiMixed));
                MixBlock(frames);
            } else {
                m_uiDone = m_uiMixed;
                m_cDone.notify_all();
                if (m_eClock == kAudioClockRealTime) {
                    m_cWork.wait_for(lock, std::chrono::milliseconds(5));
                } else {
                    m_cWork.wait(lock);
                }
            }
        }
        m_uiDone = m_uiMixed;
        m_cDone.notify_all();
    }

    // Notifies one listener at a time without the lock; a completion withdrawn meanwhile by
    // StopAudio is gone from the list before its turn comes.
    void Deliver(std::unique_lock<std::mutex>& lock) {
        Completion const completion = m_aPending.front();
        m_aPending.erase(m_aPending.begin());
        lock.unlock();
        CAudioEventMessage const message(completion.m_iID, completion.m_uiPayload);
        completion.m_pListener->Notify(message);
        lock.lock();
    }

    void MixBlock(unsigned const frames) {
        std::fill(m_afMix, m_afMix + frames * kAudioMixChannels, 0.0f);
        for (Play& play : m_aPlays) {
            if (!play.m_bPaused) {
                MixPlay(play, frames);
            }
        }
        // Finished plays leave in the order they started, so completions come in that order.
        auto const finished = [](Play const& play) {
            return !play.m_bLooped && play.m_uiPosition >= play.m_pClip->m_audio.m_uiFrames;
        };
        for (Play const& play : m_aPlays) {
            if (finished(play)) {
                if (play.m_bDoneMsg) {
                    m_aPending.push_back({play.m_iID, play.m_pListener, play.m_uiPayload});
                }
                Release(play.m_pClip);
            }
        }
        m_aPlays.erase(std::remove_if(m_aPlays.begin(), m_aPlays.end(), finished), m_aPlays.end());
        for (unsigned i = 0; i < frames * kAudioMixChannels; ++i) {
            float const value = std::max(-32768.0f, std::min(32767.0f, m_afMix[i]));
            m_aiOut[i] = static_cast<std::int16_t>(value >= 0 ? value + 0.5f : value - 0.5f);
        }
        m_uiMixed += frames;
        if (m_pCapture != nullptr && m_bCaptureOK) {
            m_bCaptureOK =
                std::fwrite(m_aiOut, kAudioMixChannels * 2, frames, m_pCapture) == frames;
            m_uiCaptureFrames += frames;
        }
        if (m_pSink != nullptr) {
            m_pSink(m_pSinkUser, m_aiOut, frames);
        }
    }

    void MixPlay(Play& play, unsigned const frames) {
        DecodedAudio const& audio = play.m_pClip->m_audio;
        unsigned done = 0;
        while (done < frames && audio.m_uiFrames != 0 && play.m_uiPosition < audio.m_uiFrames) {
            unsigned const take = std::min(frames - done, audio.m_uiFrames - play.m_uiPosition);
            std::int16_t const* const in = audio.m_pSamples + play.m_uiPosition * 2;
            float* const out = m_afMix + done * 2;
            for (unsigned i = 0; i < take; ++i) {
                out[2 * i] += in[2 * i] * play.m_fLeft;
                out[2 * i + 1] += in[2 * i + 1] * play.m_fRight;
            }
            done += take;
            play.m_uiPosition += take;
            if (play.m_bLooped && play.m_uiPosition == audio.m_uiFrames) {
                play.m_uiPosition = 0;
            }
        }
    }

    bool CloseCapture() {
        if (m_pCapture == nullptr) {
            return false;
        }
        unsigned char header[44];
        std::uint64_t const bytes = m_uiCaptureFrames * kAudioMixChannels * 2;
        WavHeader(header, bytes < 0xFFFFFFD0u ? static_cast<std::uint32_t>(bytes) : 0xFFFFFFD0u);
        bool ok = m_bCaptureOK && std::fseek(m_pCapture, 0, SEEK_SET) == 0 &&
                  std::fwrite(header, sizeof(header), 1, m_pCapture) == 1;
        ok = std::fclose(m_pCapture) == 0 && ok;
        m_pCapture = nullptr;
        return ok;
    }

    Play* Find(tAudioID const id) {
        for (Play& play : m_aPlays) {
            if (play.m_iID == id) {
                return &play;
            }
        }
        return nullptr;
    }

    void Withdraw(tAudioID const id) {
        m_aPending.erase(std::remove_if(m_aPending.begin(), m_aPending.end(),
                                        [id](Completion const& c) { return c.m_iID == id; }),
                         m_aPending.end());
    }

    static void Release(Clip* const clip) {
        if (clip != nullptr && --clip->m_iRefs == 0) {
            FreeDecodedAudio(clip->m_audio);
            std::free(clip);
        }
    }

    // The path as given, else, when it is relative, in the title directory.
    static bool Resolve(char const* path, char* resolved, struct stat& info) {
        if (path == nullptr) {
            return false;
        }
        if (stat(path, &info) == 0) {
            std::snprintf(resolved, kPathSize, "%s", path);
            return true;
        }
        if (path[0] == '/') {
            return false;
        }
        std::snprintf(resolved, kPathSize, "%s%s", CSystemData::Instance()->GetCurrentTitlePath(),
                      path);
        return stat(resolved, &info) == 0;
    }

    // A decoded file from the cache, or decoded now (without the lock) and cached.
    Clip* AcquireClip(char const* path) {
        char resolved[kPathSize];
        struct stat info;
        char const* reason = "the file cannot be opened";
        if (!Resolve(path, resolved, info)) {
            l_cDbg.DebugOut(kDebugLevelWarning, "CAudioVun::StartAudio: cannot play %s: %s\n",
                            path != nullptr ? path : "(null)", reason);
            return nullptr;
        }
        {
            std::lock_guard<std::mutex> const lock(m_mutex);
            for (Clip* const clip : m_apCache) {
                if (clip != nullptr && std::strcmp(clip->m_sPath, resolved) == 0 &&
                    SameFile(clip->m_info, info)) {
                    ++clip->m_iRefs;
                    return clip;
                }
            }
        }
        std::size_t size = 0;
        unsigned char* const data = ReadFile(resolved, size, &reason);
        DecodedAudio audio;
        bool const decoded = data != nullptr && DecodeAudio(data, size, audio, &reason);
        std::free(data);
        auto* const clip = decoded ? static_cast<Clip*>(std::calloc(1, sizeof(Clip))) : nullptr;
        if (clip == nullptr) {
            FreeDecodedAudio(audio);
            l_cDbg.DebugOut(kDebugLevelWarning, "CAudioVun::StartAudio: cannot play %s: %s\n",
                            resolved, decoded ? "out of memory" : reason);
            return nullptr;
        }
        clip->m_audio = audio;
        clip->m_info = info;
        std::snprintf(clip->m_sPath, kPathSize, "%s", resolved);
        std::lock_guard<std::mutex> const lock(m_mutex);
        clip->m_iRefs = 2;  // the caller's and the cache's
        Release(m_apCache[kCacheSize - 1]);
        std::memmove(m_apCache + 1, m_apCache, (kCacheSize - 1) * sizeof(Clip*));
        m_apCache[0] = clip;
        return clip;
    }

    std::mutex m_mutex;
    std::condition_variable m_cWork;
    std::condition_variable m_cDone;
    pthread_t m_thread;
    bool m_bQuit = false;
    tAudioClock m_eClock = kAudioClockVirtual;
    // Virtual clock: microseconds advanced so far. Real-time clock: the time at the switch.
    std::uint64_t m_uiMicroseconds = 0;
    std::chrono::steady_clock::time_point m_realStart;
    std::uint64_t m_uiTarget = 0;  // mix up to this frame
    std::uint64_t m_uiMixed = 0;   // frames mixed
    std::uint64_t m_uiDone = 0;    // frames mixed with their completions delivered
    MallocVector<Play> m_aPlays;
    MallocVector<Completion> m_aPending;
    Clip* m_apCache[kCacheSize] = {};
    tAudioID m_iNextID = 1;
    FILE* m_pCapture = nullptr;
    bool m_bCaptureOK = false;
    std::uint64_t m_uiCaptureFrames = 0;
    tAudioSink m_pSink = nullptr;
    void* m_pSinkUser = nullptr;
    float m_afMix[kBlockFrames * kAudioMixChannels];
    std::int16_t m_aiOut[kBlockFrames * kAudioMixChannels];
};

}  // namespace

tAudioID CAudioVun::StartAudio(char const* path, tAudioVolume const volume, tAudioPriority,
                               tAudioPan const pan, IEventListener const* listener,
                               tAudioPayload const payload, tAudioOptionFlags const flags) {
    return AudioDevice::Get().Start(path, volume, pan, listener != nullptr ? listener : m_pListener,
                                    payload, flags);
}

bool CAudioVun::StopAudio(tAudioID const id, int const suppressDoneMsg) {
    return AudioDevice::Get().Stop(id, suppressDoneMsg == 0);
}

bool CAudioVun::PauseAudio(tAudioID const id) {
    return AudioDevice::Get().Modify(id, [](Play& play) { play.m_bPaused = true; });
}

bool CAudioVun::ResumeAudio(tAudioID const id) {
    return AudioDevice::Get().Modify(id, [](Play& play) { play.m_bPaused = false; });
}

bool CAudioVun::SetAudioVolume(tAudioID const id, tAudioVolume const volume) {
    return AudioDevice::Get().Modify(id, [volume](Play& play) { play.m_uiVolume = volume; });
}

bool CAudioVun::SetAudioPan(tAudioID const id, tAudioPan const pan) {
    return AudioDevice::Get().Modify(id, [pan](Play& play) { play.m_iPan = pan; });
}

bool CAudioVun::IsAudioPlaying(tAudioID const id) const {
    return AudioDevice::Get().IsPlaying(id);
}

void HostSetAudioClock(tAudioClock const clock) {
    AudioDevice::Get().SetClock(clock);
}

tAudioClock HostGetAudioClock() {
    return AudioDevice::Get().GetClock();
}

void HostAdvanceAudioClock(std::uint64_t const microseconds) {
    AudioDevice::Get().Advance(microseconds);
}

std::uint64_t HostGetAudioFrames() {
    return AudioDevice::Get().Frames();
}

bool HostStartAudioCapture(char const* path) {
    return AudioDevice::Get().StartCapture(path);
}

bool HostStopAudioCapture() {
    return AudioDevice::Get().StopCapture();
}

void HostSetAudioSink(tAudioSink const sink, void* const user) {
    AudioDevice::Get().SetSink(sink, user);
}

void HostResetAudio() {
    AudioDevice::Get().Reset();
}

unsigned HostGetPlayingCount() {
    return AudioDevice::Get().PlayingCount();
}

bool HostGetAudioPlayState(tAudioID const id, tAudioPlayState& state) {
    return AudioDevice::Get().State(id, state);
}

}  // namespace Vask
}  // namespace Halvorin
