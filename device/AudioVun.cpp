// Host stand-in for the device's audio service: decodes files on a thread of its own, mixes
// every play on another, reports completions from the mixing thread, and hands the mix to a WAV
// capture and to a playback sink. Memory comes from malloc only: the module's allocation operators,
// which a test binary may link, must never serve the service.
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

enum eDecode { kDecoding, kDecoded, kDecodeFailed };

// The files of a capture: the mix, and with stems the plays of marked files and the others.
enum eCaptureFile { kCaptureMix, kCaptureMarked, kCaptureOther, kCaptureFiles };

struct CaptureFile {
    FILE* m_pFile;
    bool m_bOK;
};

// A file's samples, shared by the cache, every play of it and its decode while that runs; freed
// when the last one lets go. The decode appends to m_audio: its frames are those decoded so far,
// all of them once the decode has ended (a failed one keeps what came before the damage).
struct Clip {
    int m_iRefs;
    DecodedAudio m_audio;
    std::uint32_t m_uiCapacity;  // frames m_audio has room for
    eDecode m_eDecode;
    char m_sPath[kPathSize];
    struct stat m_info;
};

// A clip being decoded: its stream reads the file's bytes, which the job owns.
struct DecodeJob {
    Clip* m_pClip;
    unsigned char* m_pData;
    AudioStream* m_pStream;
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

// Rounds the mix to 16-bit samples, cutting what lies beyond full scale; returns how many were
// cut.
unsigned Quantize(float const* mix, std::int16_t* out, unsigned const count) {
    unsigned clipped = 0;
    for (unsigned i = 0; i < count; ++i) {
        float const value = std::max(-32768.0f, std::min(32767.0f, mix[i]));
        clipped += value != mix[i] ? 1 : 0;
        out[i] = static_cast<std::int16_t>(value >= 0 ? value + 0.5f : value - 0.5f);
    }
    return clipped;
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
        std::unique_lock<std::mutex> lock(m_mutex, std::defer_lock);
        Clip* const clip = AcquireClip(path, lock);
        if (clip == nullptr) {
            return kNoAudioID;
        }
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
        m_cDecoded.notify_all();  // a state waiting for its decode ends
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

    // The length is the whole sound's: the state waits for the decode to end.
    bool State(tAudioID const id, tAudioPlayState& state) {
        std::unique_lock<std::mutex> lock(m_mutex);
        Play const* play = Find(id);
        for (; play != nullptr && play->m_pClip->m_eDecode == kDecoding; play = Find(id)) {
            m_cDecoded.wait(lock);
        }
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

    bool StartCapture(char const* path, tAudioStems const* stems) {
        std::lock_guard<std::mutex> const lock(m_mutex);
        CloseCapture();
        char const* const paths[kCaptureFiles] = {path,
                                                  stems != nullptr ? stems->m_sMarkedPath : nullptr,
                                                  stems != nullptr ? stems->m_sOtherPath : nullptr};
        for (int file = 0; file < kCaptureFiles; ++file) {
            if (file != kCaptureMix && stems == nullptr) {
                continue;
            }
            CaptureFile& capture = m_aCapture[file];
            capture.m_pFile = paths[file] != nullptr ? std::fopen(paths[file], "wb") : nullptr;
            if (capture.m_pFile == nullptr) {
                std::fprintf(stderr, "audio service: cannot write %s\n",
                             paths[file] != nullptr ? paths[file] : "");
                CloseCapture();
                return false;
            }
            unsigned char header[44];
            WavHeader(header, 0);
            capture.m_bOK = std::fwrite(header, sizeof(header), 1, capture.m_pFile) == 1;
        }
        for (unsigned mark = 0; stems != nullptr && mark < stems->m_uiMarks; ++mark) {
            char const* const text = stems->m_asMarks[mark];
            m_aMarks.insert(m_aMarks.end(), text, text + std::strlen(text) + 1);
        }
        m_uiCaptureFrames = 0;
        m_uiCaptureClipped = 0;
        return true;
    }

    std::uint64_t CaptureClipped() {
        std::lock_guard<std::mutex> const lock(m_mutex);
        return m_uiCaptureClipped;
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

    // Returns once no call of the hook it replaces runs.
    void SetDecodeHook(tAudioDecodeHook const hook, void* const user) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cDecoded.wait(lock, [this] { return !m_bInHook; });
        m_pDecodeHook = hook;
        m_pDecodeHookUser = user;
    }

    void Reset() {
        std::lock_guard<std::mutex> const lock(m_mutex);
        for (Play const& play : m_aPlays) {
            Release(play.m_pClip);
        }
        m_aPlays.clear();
        m_cDecoded.notify_all();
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
        m_aJobs.reserve(kCacheSize);
        if (pthread_create(&m_thread, nullptr, ThreadMain, this) != 0 ||
            pthread_create(&m_decodeThread, nullptr, DecodeThreadMain, this) != 0) {
            std::fputs("audio service: cannot start its threads\n", stderr);
            std::abort();
        }
    }

    ~AudioDevice() {
        {
            std::lock_guard<std::mutex> const lock(m_mutex);
            m_bQuit = true;
            m_cWork.notify_one();
            m_cJobs.notify_one();
        }
        pthread_join(m_thread, nullptr);
        pthread_join(m_decodeThread, nullptr);
        for (DecodeJob const& job : m_aJobs) {
            EndJob(job);
        }
        m_aJobs.clear();
        Reset();
        CloseCapture();
    }

    static void* ThreadMain(void* device) {
        static_cast<AudioDevice*>(device)->Run();
        return nullptr;
    }

    static void* DecodeThreadMain(void* device) {
        static_cast<AudioDevice*>(device)->Decode();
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
                // On the virtual clock a block waits for every sample it plays, so that the mix
                // never depends on how far the decodes have come; on the wall clock a play
                // waiting for its samples plays on once they are there.
                if (m_eClock == kAudioClockVirtual && Starved(frames)) {
                    m_cWork.wait(lock);
                } else {
                    MixBlock(frames);
                }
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
        unsigned const count = frames * kAudioMixChannels;
        // Only a capture with stems mixes the marked files' plays apart.
        bool const stems = m_aCapture[kCaptureMarked].m_pFile != nullptr;
        std::fill(m_afMix, m_afMix + count, 0.0f);
        if (stems) {
            std::fill(m_afMarked, m_afMarked + count, 0.0f);
        }
        for (Play& play : m_aPlays) {
            if (!play.m_bPaused) {
                MixPlay(play, frames, stems && IsMarked(*play.m_pClip) ? m_afMarked : m_afMix);
            }
        }
        // Finished plays leave in the order they started, so completions come in that order.
        // Their clips may go with them (a failed decode's is no longer cached).
        for (Play& play : m_aPlays) {
            if (!play.m_bLooped && play.m_pClip->m_eDecode != kDecoding &&
                play.m_uiPosition >= play.m_pClip->m_audio.m_uiFrames) {
                if (play.m_bDoneMsg) {
                    m_aPending.push_back({play.m_iID, play.m_pListener, play.m_uiPayload});
                }
                Release(play.m_pClip);
                play.m_pClip = nullptr;
            }
        }
        m_aPlays.erase(std::remove_if(m_aPlays.begin(), m_aPlays.end(),
                                      [](Play const& play) { return play.m_pClip == nullptr; }),
                       m_aPlays.end());
        bool const capturing = m_aCapture[kCaptureMix].m_pFile != nullptr;
        if (stems) {
            Quantize(m_afMix, m_aiOut, count);
            WriteCapture(kCaptureOther, frames);
            Quantize(m_afMarked, m_aiOut, count);
            WriteCapture(kCaptureMarked, frames);
            for (unsigned i = 0; i < count; ++i) {
                m_afMix[i] += m_afMarked[i];
            }
        }
        unsigned const clipped = Quantize(m_afMix, m_aiOut, count);
        m_uiMixed += frames;
        if (capturing) {
            m_uiCaptureClipped += clipped;
            if (m_aCapture[kCaptureMix].m_bOK) {
                m_uiCaptureFrames += frames;
            }
            WriteCapture(kCaptureMix, frames);
        }
        if (m_pSink != nullptr) {
            m_pSink(m_pSinkUser, m_aiOut, frames);
        }
    }

    void WriteCapture(eCaptureFile const file, unsigned const frames) {
        CaptureFile& capture = m_aCapture[file];
        if (capture.m_pFile != nullptr && capture.m_bOK) {
            capture.m_bOK =
                std::fwrite(m_aiOut, kAudioMixChannels * 2, frames, capture.m_pFile) == frames;
        }
    }

    bool IsMarked(Clip const& clip) const {
        for (std::size_t at = 0; at < m_aMarks.size(); at += std::strlen(&m_aMarks[at]) + 1) {
            if (std::strstr(clip.m_sPath, &m_aMarks[at]) != nullptr) {
                return true;
            }
        }
        return false;
    }

    // Whether a block of frames would reach past the samples decoded so far of a play.
    bool Starved(unsigned const frames) const {
        for (Play const& play : m_aPlays) {
            Clip const& clip = *play.m_pClip;
            if (!play.m_bPaused && clip.m_eDecode == kDecoding &&
                clip.m_audio.m_uiFrames - play.m_uiPosition < frames) {
                return true;
            }
        }
        return false;
    }

    // Up to the frames decoded so far; a loop starts over once its decode has ended.
    void MixPlay(Play& play, unsigned const frames, float* const mix) {
        DecodedAudio const& audio = play.m_pClip->m_audio;
        bool const whole = play.m_pClip->m_eDecode != kDecoding;
        unsigned done = 0;
        while (done < frames && audio.m_uiFrames != 0 && play.m_uiPosition < audio.m_uiFrames) {
            unsigned const take = std::min(frames - done, audio.m_uiFrames - play.m_uiPosition);
            std::int16_t const* const in = audio.m_pSamples + play.m_uiPosition * 2;
            float* const out = mix + done * 2;
            for (unsigned i = 0; i < take; ++i) {
                out[2 * i] += in[2 * i] * play.m_fLeft;
                out[2 * i + 1] += in[2 * i + 1] * play.m_fRight;
            }
            done += take;
            play.m_uiPosition += take;
            if (play.m_bLooped && whole && play.m_uiPosition == audio.m_uiFrames) {
                play.m_uiPosition = 0;
            }
        }
    }

    // The mix's file decides the result; the stems' headers are completed alike.
    bool CloseCapture() {
        bool const capturing = m_aCapture[kCaptureMix].m_pFile != nullptr;
        bool ok = m_aCapture[kCaptureMix].m_bOK;
        for (CaptureFile& capture : m_aCapture) {
            if (capture.m_pFile == nullptr) {
                continue;
            }
            unsigned char header[44];
            std::uint64_t const bytes = m_uiCaptureFrames * kAudioMixChannels * 2;
            WavHeader(header,
                      bytes < 0xFFFFFFD0u ? static_cast<std::uint32_t>(bytes) : 0xFFFFFFD0u);
            bool const written = capture.m_bOK && std::fseek(capture.m_pFile, 0, SEEK_SET) == 0 &&
                                 std::fwrite(header, sizeof(header), 1, capture.m_pFile) == 1;
            ok = std::fclose(capture.m_pFile) == 0 && written && ok;
            capture = {};
        }
        m_aMarks.clear();
        return capturing && ok;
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

    // A file from the cache, or read and opened now (without the lock) and cached, its decode
    // handed to the decoding thread. Returns with the lock held when it gives a clip.
    Clip* AcquireClip(char const* path, std::unique_lock<std::mutex>& lock) {
        char resolved[kPathSize];
        struct stat info;
        char const* reason = "the file cannot be opened";
        if (!Resolve(path, resolved, info)) {
            l_cDbg.DebugOut(kDebugLevelWarning, "CAudioVun::StartAudio: cannot play %s: %s\n",
                            path != nullptr ? path : "(null)", reason);
            return nullptr;
        }
        lock.lock();
        for (Clip* const clip : m_apCache) {
            if (clip != nullptr && std::strcmp(clip->m_sPath, resolved) == 0 &&
                SameFile(clip->m_info, info)) {
                ++clip->m_iRefs;
                return clip;
            }
        }
        lock.unlock();
        std::size_t size = 0;
        unsigned char* const data = ReadFile(resolved, size, &reason);
        AudioStream* const stream =
            data != nullptr ? OpenAudioStream(data, size, &reason) : nullptr;
        auto* const clip =
            stream != nullptr ? static_cast<Clip*>(std::calloc(1, sizeof(Clip))) : nullptr;
        if (clip == nullptr) {
            CloseAudioStream(stream);
            std::free(data);
            l_cDbg.DebugOut(kDebugLevelWarning, "CAudioVun::StartAudio: cannot play %s: %s\n",
                            resolved, stream != nullptr ? "out of memory" : reason);
            return nullptr;
        }
        clip->m_eDecode = kDecoding;
        clip->m_info = info;
        std::snprintf(clip->m_sPath, kPathSize, "%s", resolved);
        lock.lock();
        clip->m_iRefs = 3;  // the caller's, the cache's and the decode's
        Release(m_apCache[kCacheSize - 1]);
        std::memmove(m_apCache + 1, m_apCache, (kCacheSize - 1) * sizeof(Clip*));
        m_apCache[0] = clip;
        m_aJobs.push_back({clip, data, stream});
        m_cJobs.notify_one();
        return clip;
    }

    // The decoding thread: one slice of each decode in turn, so that a short sound started
    // during a long one's decode is not kept waiting for it.
    void Decode() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_bQuit) {
            if (m_aJobs.empty()) {
                m_cJobs.wait(lock);
                continue;
            }
            DecodeJob const job = m_aJobs.front();
            m_aJobs.erase(m_aJobs.begin());
            if (job.m_pClip->m_iRefs == 1) {
                EndJob(job);  // nothing plays or keeps the clip any more
                continue;
            }
            tAudioDecodeHook const hook = m_pDecodeHook;
            void* const hookUser = m_pDecodeHookUser;
            if (hook != nullptr) {
                m_bInHook = true;
                lock.unlock();
                hook(hookUser);
                lock.lock();
                m_bInHook = false;
                m_cDecoded.notify_all();
            }
            lock.unlock();
            std::int16_t const* frames = nullptr;
            std::uint32_t count = 0;
            char const* reason = "";
            eAudioStep const step = StepAudioStream(*job.m_pStream, &frames, &count, &reason);
            lock.lock();
            Clip& clip = *job.m_pClip;
            bool const appended =
                Append(clip, frames, count, AudioStreamLengthHint(*job.m_pStream));
            if (appended && step == kAudioStepMore) {
                m_aJobs.push_back(job);
                m_cWork.notify_one();
                continue;
            }
            if (appended && step == kAudioStepEnd) {
                clip.m_eDecode = kDecoded;
            } else {
                // A file damaged past its headers plays what came before the damage, and is
                // decoded anew when started again. The line comes before the plays may end.
                lock.unlock();
                l_cDbg.DebugOut(kDebugLevelWarning, "CAudioVun::StartAudio: cannot play %s: %s\n",
                                clip.m_sPath, appended ? reason : "out of memory");
                lock.lock();
                clip.m_eDecode = kDecodeFailed;
                Evict(clip);
            }
            EndJob(job);
            m_cWork.notify_one();
            m_cDecoded.notify_all();
        }
    }

    // Appends a slice to the clip's frames, with room for what the file announced at first.
    static bool Append(Clip& clip, std::int16_t const* frames, std::uint32_t const count,
                       std::uint32_t const hint) {
        DecodedAudio& audio = clip.m_audio;
        if (count > clip.m_uiCapacity - audio.m_uiFrames) {
            // A decode never gives more than kMaxDecodedFrames.
            std::uint32_t const need = audio.m_uiFrames + count;
            std::uint32_t const capacity =
                std::max(need, std::min(std::max(hint, 2 * clip.m_uiCapacity), kMaxDecodedFrames));
            void* const grown = std::realloc(audio.m_pSamples, capacity * 2 * sizeof(std::int16_t));
            if (grown == nullptr) {
                return false;
            }
            audio.m_pSamples = static_cast<std::int16_t*>(grown);
            clip.m_uiCapacity = capacity;
        }
        if (count != 0) {
            std::memcpy(audio.m_pSamples + 2 * static_cast<std::size_t>(audio.m_uiFrames), frames,
                        count * 2 * sizeof(std::int16_t));
            audio.m_uiFrames += count;
        }
        return true;
    }

    void Evict(Clip& clip) {
        for (Clip*& cached : m_apCache) {
            if (cached == &clip) {
                Release(cached);
                cached = nullptr;
            }
        }
    }

    static void EndJob(DecodeJob const& job) {
        CloseAudioStream(job.m_pStream);
        std::free(job.m_pData);
        Release(job.m_pClip);
    }

    std::mutex m_mutex;
    std::condition_variable m_cWork;     // the mixing thread's: work to do, samples decoded
    std::condition_variable m_cDone;     // frames mixed and their completions delivered
    std::condition_variable m_cJobs;     // the decoding thread's: a decode to do
    std::condition_variable m_cDecoded;  // a decode has ended
    pthread_t m_thread;
    pthread_t m_decodeThread;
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
    CaptureFile m_aCapture[kCaptureFiles] = {};
    MallocVector<char> m_aMarks;  // the stems' marks, each ending in its zero byte
    std::uint64_t m_uiCaptureFrames = 0;
    std::uint64_t m_uiCaptureClipped = 0;
    tAudioSink m_pSink = nullptr;
    void* m_pSinkUser = nullptr;
    MallocVector<DecodeJob> m_aJobs;  // in turn, the first next
    tAudioDecodeHook m_pDecodeHook = nullptr;
    void* m_pDecodeHookUser = nullptr;
    bool m_bInHook = false;
    float m_afMix[kBlockFrames * kAudioMixChannels];
    float m_afMarked[kBlockFrames * kAudioMixChannels];  // the plays of marked files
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

bool HostStartAudioCapture(char const* path, tAudioStems const* stems) {
    return AudioDevice::Get().StartCapture(path, stems);
}

bool HostStopAudioCapture() {
    return AudioDevice::Get().StopCapture();
}

std::uint64_t HostGetAudioCaptureClipped() {
    return AudioDevice::Get().CaptureClipped();
}

void HostSetAudioSink(tAudioSink const sink, void* const user) {
    AudioDevice::Get().SetSink(sink, user);
}

void HostSetAudioDecodeHook(tAudioDecodeHook const hook, void* const user) {
    AudioDevice::Get().SetDecodeHook(hook, user);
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
