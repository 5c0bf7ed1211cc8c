// audio::Sound: one logical sound on at most one channel at a time. Every change of the channel
// it names happens under the play lock, as the channel may stop on the audio service's thread.
#include "audio/Sound.h"

#include "base/Debug.h"
#include "base/Mutex.h"
#include "base/Str.h"

#include <cstring>

namespace audio {

// The preset is kept for every later play, since each call that starts a channel passes it to the
// manager.
Sound::Sound(SoundManager::eVolumePreset const preset) : m_ePreset(preset) {}

// The owner is cleared only while the channel's record still names this sound, under the play
// lock, so neither Stop nor the completion handler can later call StoppedNotification on a
// destroyed object; a channel already reused by another sound keeps that sound as its owner.
Sound::~Sound() {
    Wug::Mutex* const lock = SoundManager::GetPlayMutex();
    lock->Lock();
    Wug::ExpList<SoundManager::tSoundInfo*> const* const sounds = SoundManager::s_vSounds;
    if (m_iChannel != -1 && sounds != nullptr &&
        static_cast<unsigned>(m_iChannel) < sounds->m_uiCount &&
        (*sounds)[static_cast<unsigned>(m_iChannel)]->m_pOwner == this) {
        (*sounds)[static_cast<unsigned>(m_iChannel)]->m_pOwner = nullptr;
    }
    lock->Unlock();
    FreeStoredQueue();
    std::memset(m_sName, 0, sizeof(m_sName));
}

// Volume, fade and pause calls reach the manager only while the sound holds a channel; on an idle
// sound they do nothing.
void Sound::SetVolume(math::Fixed const volume) {
    if (m_iChannel != -1) {
        SoundManager::SetVolume(m_iChannel, volume);
    }
}

void Sound::SetVolumeFader(math::Fixed const target, math::Fixed const seconds) {
    if (m_iChannel != -1) {
        SoundManager::SetVolumeFader(m_iChannel, target, seconds);
    }
}

void Sound::Pause() {
    if (m_iChannel != -1) {
        SoundManager::Pause(m_iChannel);
    }
}

void Sound::UnPause() {
    if (m_iChannel != -1) {
        SoundManager::UnPause(m_iChannel);
    }
}

void Sound::QueueOrPlay(char const* file, char const* name, bool const loop, bool const relative) {
    // The play lock is held across the whole call and passed on as locked, so the completion
    // handler cannot free the channel between the idle check and the start or queueing.
    Wug::Mutex* const lock = SoundManager::GetPlayMutex();
    lock->Lock();
    m_bLoop = loop;
    if (m_iChannel == -1) {
        int const channel = SoundManager::PlayChangingLoop(file, name, m_ePreset, true, relative);
        if (channel != -1) {
            m_iChannel = channel;
            SetName(name);
            (*SoundManager::s_vSounds)[static_cast<unsigned>(channel)]->m_pOwner = this;
            if (!loop) {
                // Clearing the next loop makes the file play once: at its completion nothing
                // follows and the channel ends.
                SoundManager::ChangeLoop(channel, nullptr, nullptr, true, true);
            }
        }
    } else {
        SoundManager::Queue(m_iChannel, file, name, true, relative);
    }
    lock->Unlock();
}

void Sound::StopIfPlaying() {
    Wug::Mutex* const lock = SoundManager::GetPlayMutex();
    lock->Lock();
    if (m_iChannel != -1) {
        // Stop runs with the lock held and already calls StoppedNotification through the owner
        // record; the reset below leaves the sound idle either way.
        SoundManager::Stop(m_iChannel, true);
        m_iChannel = -1;
        std::memset(m_sName, 0, sizeof(m_sName));
    }
    lock->Unlock();
}

// Takes no lock of its own, as the manager calls it with the play lock held.
void Sound::StoppedNotification() {
    m_iChannel = -1;
    std::memset(m_sName, 0, sizeof(m_sName));
}

void Sound::SetName(char const* name) {
    if (name == nullptr) {
        std::memset(m_sName, 0, sizeof(m_sName));
        DebugPrintf("Sound::SetName called without a name!\n");
        return;
    }
    str::cpy(m_sName, sizeof(m_sName), name);
}

void Sound::StoreCurrentQueue() {
    if (m_iChannel != -1) {
        FreeStoredQueue();
        m_plStoredQueue = SoundManager::StoreCurrentQueue(m_iChannel);
    }
}

// Replays the kept copy in order: the first entry starts a channel if the sound is idle and the
// rest queue behind it, each once and as a relative path whatever its stored flag; the copy is
// then freed, so a second call does nothing.
void Sound::PlayOldQueue() {
    if (m_plStoredQueue == nullptr || m_plStoredQueue->m_uiCount == 0) {
        return;
    }
    for (unsigned i = 0; i < m_plStoredQueue->m_uiCount; ++i) {
        SoundManager::QueuedSound const* const sound = (*m_plStoredQueue)[i];
        QueueOrPlay(sound->m_sFile, sound->m_sName, false, true);
    }
    FreeStoredQueue();
}

void Sound::FreeStoredQueue() {
    SoundManager::FreeQueue(m_plStoredQueue);
    m_plStoredQueue = nullptr;
}

}  // namespace audio
