// Numbered sound channels over the device's audio service: loops whose file can change while
// they play, queues, volume presets with group muting, fades and pan. Completions arrive on the
// service's thread and are turned into start requests that the game thread issues each frame.
// The same class carries the object-style sound-effect interface, a stub on this device.
#pragma once

#include "core/List.h"
#include "base/Mutex.h"
#include "math/Fixed.h"
#include "vask/EventListener.h"

namespace Wug {
class LinkedList;
}

namespace audio {

class Sound;
class SoundEffect;

// Hears the device's completions (kAudioCompletedEvent only).
class StopController : public Halvorin::Vask::IEventListener {
public:
    StopController();
    int Notify(Halvorin::Vask::IEventMessage const& message) override;
};

class SoundManager {
public:
    // An index into the preset volumes; the game gives voices 0, music 2 and effects 1, 6, 7.
    enum eVolumePreset {
        kVolumePreset0 = 0,
        kVolumePreset1,
        kVolumePreset2,
        kVolumePreset3,
        kVolumePreset4,
        kVolumePreset5,
        kVolumePreset6,
        kVolumePreset7,
        kVolumePreset8,
        kVolumePreset9,
        kVolumePreset10,
        kVolumePreset11,
        kVolumePreset12,
        kNumVolumePresets
    };

    // One file to play; file and name are new[] copies owned by the record.
    struct QueuedSound {
        char* m_sFile;
        char* m_sName;     // null when the play has no name
        bool m_bRelative;  // the file is relative to the title directory
    };

    typedef Wug::ExpList<QueuedSound*> QueueList;

    // One channel. The play lock guards the next loop, queue, owner and the free flag.
    struct tSoundInfo {
        QueuedSound* m_pNextLoop;  // starts when the current play completes
        QueueList* m_plQueue;      // further files, or null
        int m_iAudioID;            // the device's id of the current play
        eVolumePreset m_ePreset;
        Wug::Mutex m_cLock;  // only WaitToStop takes it
        bool m_bSteadyLoop;  // the device loops the file and reports nothing
        bool m_bFree;
        bool m_bPaused;
        math::Fixed m_fPresetVolume;  // the preset's volume when the play started
        math::Fixed m_fSavedVolume;   // restored when the preset is unmuted
        math::Fixed m_fVolume;        // 0 to 1.0
        Sound* m_pOwner;              // told when the channel stops
        math::Fixed m_fFadeTarget;
        math::Fixed m_fFadeTime;  // seconds left
        math::Fixed m_fFadeStep;  // volume per second
        bool m_bFadeActive;
        bool m_bRelative;  // as passed with the channel's latest file
    };

    // A start posted by a completion, issued on the game thread (allocated on the heap that is
    // current when the completion arrives).
    struct tStartRequest {
        char m_sPath[1024];
        unsigned char m_uiVolume;
        unsigned char m_uiPriority;
        signed char m_iPan;
        Halvorin::Vask::IEventListener const* m_pListener;
        unsigned m_uiPayload;
        unsigned m_uiFlags;
        int m_iChannel;
    };

    // ---- Channels (static) ----

    // Takes the title directory, clears the mute flags and creates the request list. Called
    // at every engine build.
    static void Init();
    // Returns the channel, or -1 when the device could not start the file.
    static int PlayChangingLoop(char const* file, char const* name, eVolumePreset preset,
                                bool locked, bool relative);
    // The device loops the file (relative to the title directory); -1 when it did not start.
    static int PlaySteadyLoop(char const* file, eVolumePreset preset);
    // A null file removes the next loop: the channel stops after the current play.
    static void ChangeLoop(int channel, char const* file, char const* name, bool locked,
                           bool relative);
    static void Queue(int channel, char const* file, char const* name, bool locked, bool relative);
    static void Stop(int channel, bool locked);
    static void Pause(int channel);
    static void UnPause(int channel);
    static void SetVolume(int channel, math::Fixed volume);
    static void SetVolumeFader(int channel, math::Fixed target, math::Fixed seconds);
    static void SetPan(int channel, math::Fixed pan);
    static void MuteChannel(eVolumePreset preset, bool mute);
    // Issues the posted start requests; the game's frame calls it once per frame.
    static void UpdateNoFadeOrPan(math::Fixed dt);
    // UpdateNoFadeOrPan, then the fades.
    static void Update(math::Fixed dt);
    // Copies of the channel's queued files, or null when it has none.
    static QueueList* StoreCurrentQueue(int channel);
    static void WaitToStop(int channel);
    static void StopAllSounds();
    static void Clear();
    // Stops everything and frees the channels and the request list. Called at every engine
    // teardown.
    static void Close();
    static Wug::Mutex* GetPlayMutex();

    // Frees a queued file record and its copies; null does nothing.
    static void FreeQueuedSound(QueuedSound* sound);
    // Frees every record of the list, then the list.
    static void FreeQueue(QueueList* queue);

    static Wug::ExpList<tSoundInfo*>* s_vSounds;
    static bool s_vChannelMute[kNumVolumePresets];
    static Wug::LinkedList* s_llStartAudioRequests;

    // ---- Sound effects: a stub on this device; nothing creates the object ----

    // Record of a loaded sound.
    struct tLoadedSound {
        unsigned m_uiData;
        unsigned m_uiID;
        unsigned m_uiGroup;
    };

    SoundManager();
    ~SoundManager();
    SoundManager(SoundManager const&) = delete;
    SoundManager& operator=(SoundManager const&) = delete;

    // Loads nothing and records nothing.
    int LoadSound(char const* file, unsigned id, unsigned group);
    tLoadedSound* FindFile(unsigned id) const;
    void UnloadSound(unsigned id);
    void UnloadSoundsInGroup(unsigned group);
    void UnloadAllSounds() {}
    // Null when no loaded sound has the id.
    SoundEffect* CreateSFX(unsigned id, bool autoDelete);
    void QuickPlay(unsigned id);
    void DeleteSFX(SoundEffect* effect);
    // Deletes every finished auto-delete effect.
    void Update();
    void StopAllSoundsInGroup(unsigned group);
    void SetVolumeOfSoundsInGroup(unsigned group, math::Fixed volume);
    void ResumeAllSoundsInGroup(unsigned group);
    void PauseAllSoundsInGroup(unsigned group);

    static SoundManager* m_pInstance;

private:
    template <typename Action>
    void ForEachInGroup(unsigned group, Action const& action);

    Wug::LinkedList* m_plLoaded;      // tLoadedSound*
    Wug::LinkedList* m_plEffects;     // SoundEffect*
    Wug::LinkedList* m_plAutoDelete;  // SoundEffect*
};

// One effect of the stub layer: it never sounds and is always finished.
class SoundEffect {
public:
    SoundEffect(unsigned data, unsigned group);
    ~SoundEffect() {}

    void Play() {}
    void Pause() {}
    void Stop() {}
    void SetVolume(math::Fixed) {}
    void SetPitch(math::Fixed) {}
    void SetLoop(bool) {}
    bool IsFinished() const { return true; }
    bool IsPlaying() const { return false; }
    math::Fixed TimeSincePlayed() const { return 0; }
    unsigned GetGroup() const { return m_uiGroup; }

    // Kept for the effect's callers; the stub never sets them.
    bool m_bPlaying;
    bool m_bPaused;
    bool m_bLoop;

private:
    unsigned m_uiGroup;
};

}  // namespace audio
