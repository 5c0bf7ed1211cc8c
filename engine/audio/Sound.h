// The handle game code holds for one logical sound (music, a voice, an effect): it owns at most
// one channel at a time, queues further files on it, and is told when the channel stops.
#pragma once

#include "audio/SoundManager.h"
#include "math/Fixed.h"

namespace audio {

class Sound {
public:
    static constexpr int kNameSize = 255;

    explicit Sound(SoundManager::eVolumePreset preset);
    // Lets the channel play on without an owner and frees the stored queue.
    ~Sound();
    Sound(Sound const&) = delete;
    Sound& operator=(Sound const&) = delete;

    bool IsPlaying() const { return m_iChannel != -1; }
    void SetVolume(math::Fixed volume);
    void SetVolumeFader(math::Fixed target, math::Fixed seconds);
    void Pause();
    void UnPause();
    // Starts the file on a new channel when idle (once unless loop), otherwise queues it.
    void QueueOrPlay(char const* file, char const* name, bool loop, bool relative);
    void StopIfPlaying();
    // Called by the channel, under the play lock, when it stops.
    void StoppedNotification();
    // At most kNameSize - 1 characters are kept.
    void SetName(char const* name);
    // Keeps a copy of the channel's queue for PlayOldQueue.
    void StoreCurrentQueue();
    void PlayOldQueue();

    int GetChannel() const { return m_iChannel; }
    char const* GetName() const { return m_sName; }
    bool IsLooping() const { return m_bLoop; }
    SoundManager::eVolumePreset GetPreset() const { return m_ePreset; }

private:
    void FreeStoredQueue();

    bool m_bLoop = false;
    int m_iChannel = -1;
    SoundManager::QueueList* m_plStoredQueue = nullptr;
    SoundManager::eVolumePreset m_ePreset;
    char m_sName[kNameSize] = {};
};

}  // namespace audio
