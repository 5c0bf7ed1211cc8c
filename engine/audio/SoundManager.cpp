// Sound channels: choosing and starting channels, loops, queues, mute, fades and pan on the game
// thread, and the completion handler on the audio service's thread. The play lock guards what
// both threads touch; the completion handler never starts a sound itself but posts a request
// that the game thread issues in its next frame.
#include "audio/SoundManager.h"

#include "CSystemData.h"
#include "audio/Sound.h"
#include "base/Debug.h"
#include "core/LinkedList.h"
#include "base/Str.h"
#include "io/IO_File.h"
#include "platform/Platform.h"
#include "vask/AudioVun.h"

#include <cstring>

namespace audio {

namespace {

using Halvorin::Vask::CAudioEventMessage;
using Halvorin::Vask::CAudioVun;
using Halvorin::Vask::kAudioCompletedEvent;
using Halvorin::Vask::kAudioOptionsDoneMsg;
using Halvorin::Vask::kAudioOptionsLooped;
using Halvorin::Vask::kNoAudioID;
using Halvorin::Vask::tAudioID;

typedef SoundManager::QueuedSound QueuedSound;
typedef SoundManager::tSoundInfo tSoundInfo;
typedef SoundManager::tStartRequest tStartRequest;

constexpr int kPathSize = io::File::MAX_FILENAME_LENGTH;
// Every start in this file, direct or posted, uses this one priority.
constexpr unsigned char kPriority = 255;
// The device loops steady loops; the payload is what the device's own looped plays carry.
constexpr unsigned kSteadyLoopPayload = 1u << 30;
// Lines of the "Sound file not found on disk!" assertion.
constexpr int kChangingLoopAssertLine = 860;
constexpr int kSteadyLoopAssertLine = 745;
constexpr int kCompletionAssertLine = 544;

// One volume per preset, indexed by eVolumePreset; BeginPlay copies the preset's entry into the
// channel, and every device volume is that entry times the channel volume.
math::Fixed const l_vVolumePresets[SoundManager::kNumVolumePresets] = {
    math::Fixed::FromRaw(0x10000), math::Fixed::FromRaw(0xCCCD),  math::Fixed::FromRaw(0xCCCD),
    math::Fixed::FromRaw(0x999A),  math::Fixed::FromRaw(0x10000), math::Fixed::FromRaw(0x10000),
    math::Fixed::FromRaw(0xCCCD),  math::Fixed::FromRaw(0xCCCD),  math::Fixed::FromRaw(0xCCCD),
    math::Fixed::FromRaw(0x999A),  math::Fixed::FromRaw(0x999A),  math::Fixed::FromRaw(0xC000),
    math::Fixed::FromRaw(0xC000),
};

// Guards the channel records and the request list against the completion handler, and is handed to
// Sound through GetPlayMutex.
Wug::Mutex l_cPlay;
CAudioVun l_audioVun;
// The one listener that every completion-reporting start names; its Notify runs Complete.
StopController l_stopController;
// The prefix of relative paths: the title path that Init copies.
char pathRemember[kPathSize];

// Null for -1, for any other out-of-range number, and before the channel list exists, so callers
// can pass a Sound's idle channel unchecked.
tSoundInfo* Channel(int const channel) {
    Wug::ExpList<tSoundInfo*>* const sounds = SoundManager::s_vSounds;
    return sounds != nullptr && channel >= 0 && static_cast<unsigned>(channel) < sounds->m_uiCount
               ? (*sounds)[static_cast<unsigned>(channel)]
               : nullptr;
}

// Where a play starts the product is formed as (preset volume x 100) x volume ...
unsigned char StartVolume(tSoundInfo const& info) {
    // With preset volume 0.5 and volume 0.5: 0.5 x 100 = 50, times 0.5 gives 25. A muted channel,
    // whose volume BeginPlay set to 0, starts at 0.
    return static_cast<unsigned char>(((info.m_fPresetVolume * 100) * info.m_fVolume).ToInt());
}

// ... and everywhere else as (volume x preset volume) x 100; each product is truncated.
unsigned char DeviceVolume(math::Fixed const volume, math::Fixed const presetVolume) {
    // The same numbers give 0.5 x 0.5 = 0.25, times 100 = 25.
    return static_cast<unsigned char>(((volume * presetVolume) * 100).ToInt());
}

// Null when no platform is set; then a missing file is not substituted.
char const* MissingAudioPath() {
    grelm::Platform const* const platform = grelm::Platform::m_pPlatform;
    return platform != nullptr ? platform->m_sMissingAudioPath : nullptr;
}

// Both strings are duplicated, so the caller's buffers may go; a null name stays null.
// FreeQueuedSound frees all three.
QueuedSound* NewQueuedSound(char const* file, char const* name, bool const relative) {
    QueuedSound* const sound = new QueuedSound;
    sound->m_sFile = str::dup(file);
    sound->m_sName = name != nullptr ? str::dup(name) : nullptr;
    sound->m_bRelative = relative;
    return sound;
}

// A file that is not on disk plays the platform's missing-audio file, when there is one. That
// file's name is relative to the title directory whatever the missing one was, so that a loop of
// it finds it again at every completion.
void SubstituteMissing(char const*& file, bool& relative) {
    char const* const missing = MissingAudioPath();
    if (missing != nullptr && !io::File::ExistsOnDisk(file, false, !relative)) {
        DebugPrintf("WARNING: Failed to load sound file %s\n", file);
        // Both references change, so the caller stores and plays the substitute.
        file = missing;
        relative = true;
    }
}

void BuildPath(char* path, char const* file, bool const relative) {
    // Relative files get the title path in front; full paths are used as given.
    str::print(path, kPathSize, "%s%s", relative ? pathRemember : "", file);
}

// The test is a real open for binary reading, closed at once.
bool Opens(char const* path) {
    io::File* const file = io::File::OpenFullPath(path, io::File::kReadBinary);
    if (file == nullptr) {
        return false;
    }
    io::File::Close(file);
    return true;
}

// Builds the path of file and makes sure it opens: otherwise the missing-audio file takes its
// place, and without one the program stops.
void PathThatOpens(char* path, char const* file, bool const relative, int const assertLine) {
    BuildPath(path, file, relative);
    if (Opens(path)) {
        return;
    }
    char const* const missing = MissingAudioPath();
    if (missing == nullptr) {
        DebugPrintf("Couldn't open %s\n", path);
        WugReleaseAssert("\"Sound file not found on disk!\"", "SoundManager", assertLine, "0");
        return;
    }
    DebugPrintf("WARNING: Failed to load sound file %s\n", path);
    // The fallback is always built relative to the title directory.
    BuildPath(path, missing, true);
}

// Takes the first free channel, or appends a new one. Under the play lock.
int ChooseChannel() {
    // The channel list is made on first use, and again after Clear or Close.
    if (SoundManager::s_vSounds == nullptr) {
        SoundManager::s_vSounds = new Wug::ExpList<tSoundInfo*>(8);
    }
    Wug::ExpList<tSoundInfo*>& sounds = *SoundManager::s_vSounds;
    // The lowest free channel comes first; records are never removed one by one, so a channel's
    // number stays valid while it is held.
    for (unsigned i = 0; i < sounds.m_uiCount; ++i) {
        if (sounds[i]->m_bFree) {
            return static_cast<int>(i);
        }
    }
    sounds.Add(new tSoundInfo());
    return static_cast<int>(sounds.m_uiCount - 1);
}

// A chosen channel's state for a new play. Under the play lock.
void BeginPlay(tSoundInfo& info, SoundManager::eVolumePreset const preset, bool const steady) {
    // The previous owner is dropped without notice; each path that frees a channel has already
    // told and cleared its owner.
    info.m_pOwner = nullptr;
    SoundManager::FreeQueue(info.m_plQueue);
    info.m_plQueue = nullptr;
    SoundManager::FreeQueuedSound(info.m_pNextLoop);
    info.m_pNextLoop = nullptr;
    info.m_bSteadyLoop = steady;
    info.m_bFree = false;
    info.m_bPaused = false;
    info.m_fPresetVolume = l_vVolumePresets[preset];
    info.m_fVolume = math::FIXED_ONE;
    info.m_ePreset = preset;
    info.m_bFadeActive = false;
    // Under mute the channel starts silent with full volume saved, so unmuting plays it at volume
    // 1; otherwise the saved volume is set to 0.
    if (SoundManager::s_vChannelMute[preset]) {
        info.m_fSavedVolume = math::FIXED_ONE;
        info.m_fVolume = 0;
    } else {
        info.m_fSavedVolume = 0;
    }
}

// A start the device refused: the channel keeps its number and becomes free, so handles and
// posted requests that name other channels stay right. Under the play lock.
void ReleaseFailedChannel(tSoundInfo& info) {
    DebugPrintf("\nStartAudio return  - kNoAudioID\n");
    SoundManager::FreeQueuedSound(info.m_pNextLoop);
    info.m_pNextLoop = nullptr;
    DebugPrintf("\nDeleted info->nextLoop\n");
    SoundManager::FreeQueue(info.m_plQueue);
    info.m_plQueue = nullptr;
    // The owner learns that the channel ended, so its handle goes back to -1.
    if (info.m_pOwner != nullptr) {
        info.m_pOwner->StoppedNotification();
        info.m_pOwner = nullptr;
    }
    info.m_bFree = true;
    info.m_bPaused = false;
}

// Stores the device's answer to a start on the channel; the lock is taken unless held.
int FinishStart(int const channel, tSoundInfo& info, tAudioID const id, bool const locked) {
    if (!locked) {
        l_cPlay.Lock();
    }
    info.m_iAudioID = id;
    if (id == kNoAudioID) {
        ReleaseFailedChannel(info);
    }
    if (!locked) {
        l_cPlay.Unlock();
    }
    // -1 tells the caller the start failed; the channel itself was freed.
    return id == kNoAudioID ? -1 : channel;
}

// The paused flag changes before the lock is taken; the device hears of it unless the channel
// is free.
void SetPaused(int const channel, bool const paused) {
    tSoundInfo* const info = Channel(channel);
    // A repeated pause or resume returns at once, so the device sees each change once.
    if (info == nullptr || info->m_bPaused == paused) {
        return;
    }
    info->m_bPaused = paused;
    l_cPlay.Lock();
    // A free channel only records the flag; BeginPlay clears it on the next play.
    if (!info->m_bFree && paused) {
        l_audioVun.PauseAudio(info->m_iAudioID);
    } else if (!info->m_bFree) {
        l_audioVun.ResumeAudio(info->m_iAudioID);
    }
    l_cPlay.Unlock();
}

// Deletes every posted request and empties the list; the list itself stays.
void FreeRequests() {
    Wug::LinkedList* const requests = SoundManager::s_llStartAudioRequests;
    if (requests == nullptr) {
        return;
    }
    for (Wug::ListIterator it = requests->First(); !it.IsEnd(); ++it) {
        delete static_cast<tStartRequest*>(*it);
    }
    requests->Clear();
}

// Withdraws the posted requests of one channel, so that a stopped channel stays stopped.
void RemoveRequests(int const channel) {
    Wug::LinkedList* const requests = SoundManager::s_llStartAudioRequests;
    if (requests == nullptr) {
        return;
    }
    Wug::ListIterator it = requests->First();
    while (!it.IsEnd()) {
        // The next position is saved before the removal so the walk survives it.
        Wug::ListIterator const next = Wug::ListIterator(it.m_pNode->m_pNext);
        tStartRequest* const request = static_cast<tStartRequest*>(*it);
        if (request->m_iChannel == channel) {
            requests->Remove(it);
            delete request;
        }
        it = next;
    }
}

// Deletes every channel record and the list; the next play builds a new list from channel 0.
void FreeChannels() {
    Wug::ExpList<tSoundInfo*>* const sounds = SoundManager::s_vSounds;
    if (sounds == nullptr) {
        return;
    }
    for (unsigned i = 0; i < sounds->m_uiCount; ++i) {
        delete (*sounds)[i];
    }
    delete sounds;
    SoundManager::s_vSounds = nullptr;
}

void StopEveryChannel(bool const locked) {
    // The bound is read again at each step; locked is passed on to Stop unchanged.
    for (unsigned i = 0;
         SoundManager::s_vSounds != nullptr && i < SoundManager::s_vSounds->m_uiCount; ++i) {
        SoundManager::Stop(static_cast<int>(i), locked);
    }
}

// The completion handler's work under the play lock: the channel's next file, posted as a start
// request, or the channel's end.
void Complete(tAudioID const id) {
    // Runs on the audio service's thread. Example: A plays and loops, then B and C are queued,
    // giving next B and queue [C]. When A ends, B is posted, next becomes C and the queue is
    // empty. When B ends, C is posted, the empty queue is deleted and next is cleared. When C ends
    // there is no path, so the channel is freed and its owner is told.
    Wug::ExpList<tSoundInfo*>* const sounds = SoundManager::s_vSounds;
    if (sounds == nullptr) {
        return;
    }
    int channel = -1;
    // The channel is found by the device id of the play that ended; an id that matches no channel
    // is ignored.
    for (unsigned i = 0; i < sounds->m_uiCount && channel == -1; ++i) {
        if ((*sounds)[i]->m_iAudioID == id) {
            channel = static_cast<int>(i);
        }
    }
    if (channel == -1) {
        return;
    }
    tSoundInfo& info = *(*sounds)[static_cast<unsigned>(channel)];
    char path[kPathSize];
    // The path is built from the next loop before the queue moves it, so the file posted now is
    // the one set before this completion.
    bool const havePath = info.m_pNextLoop != nullptr;
    if (havePath) {
        BuildPath(path, info.m_pNextLoop->m_sFile, info.m_pNextLoop->m_bRelative);
    }
    // Without a queue the next loop stays, so the same file repeats at every completion; with one,
    // the queue's head moves into the next loop and the rest shift down.
    if (info.m_plQueue != nullptr) {
        SoundManager::FreeQueuedSound(info.m_pNextLoop);
        info.m_pNextLoop = nullptr;
        SoundManager::QueueList* const queue = info.m_plQueue;
        if (queue->m_uiCount == 0) {
            delete queue;
            info.m_plQueue = nullptr;
        } else {
            info.m_pNextLoop = (*queue)[0];
            --queue->m_uiCount;
            std::memmove(queue->m_pData, queue->m_pData + 1,
                         queue->m_uiCount * sizeof(QueuedSound*));
        }
    }
    if (!havePath) {
        if (info.m_pOwner != nullptr) {
            info.m_pOwner->StoppedNotification();
            info.m_pOwner = nullptr;
        }
        info.m_bFree = true;
        info.m_bPaused = false;
        return;
    }
    if (!Opens(path)) {
        DebugPrintf("Couldn't open %s\n", path);
        WugReleaseAssert("\"Sound file not found on disk!\"", "SoundManager", kCompletionAssertLine,
                         "0");
    }
    tStartRequest* const request = new tStartRequest;
    str::cpy(request->m_sPath, sizeof(request->m_sPath), path);
    // The volume follows the channel as it is now, and is 0 while its preset is muted.
    request->m_uiVolume = SoundManager::s_vChannelMute[info.m_ePreset]
                              ? 0
                              : DeviceVolume(info.m_fVolume, info.m_fPresetVolume);
    request->m_uiPriority = kPriority;
    request->m_iPan = 0;
    request->m_pListener = &l_stopController;
    request->m_uiPayload = 0;
    // Done messages are asked for again, so this play's end also comes back here.
    request->m_uiFlags = kAudioOptionsDoneMsg;
    request->m_iChannel = channel;
    // Pushed onto the list that Init creates; the game thread's next UpdateNoFadeOrPan starts it.
    SoundManager::s_llStartAudioRequests->PushBack(request);
}

Halvorin::Vask::tEventType const kCompletedEvents[] = {kAudioCompletedEvent};

}  // namespace

Wug::ExpList<SoundManager::tSoundInfo*>* SoundManager::s_vSounds = nullptr;
bool SoundManager::s_vChannelMute[SoundManager::kNumVolumePresets] = {};
Wug::LinkedList* SoundManager::s_llStartAudioRequests = nullptr;

StopController::StopController() : IEventListener(kCompletedEvents, 1) {}

int StopController::Notify(Halvorin::Vask::IEventMessage const& message) {
    // Other event types are ignored; 1 is returned in every case.
    if (message.GetType() != kAudioCompletedEvent) {
        return 1;
    }
    l_cPlay.Lock();
    Complete(static_cast<CAudioEventMessage const&>(message).GetAudioID());
    l_cPlay.Unlock();
    return 1;
}

void SoundManager::Init() {
    // Must run before any play: it sets the relative-path prefix, clears every mute and makes the
    // request list that the completion handler posts to.
    str::cpy(pathRemember, sizeof(pathRemember), CSystemData::Instance()->GetCurrentTitlePath());
    for (bool& mute : s_vChannelMute) {
        mute = false;
    }
    s_llStartAudioRequests = new Wug::LinkedList(nullptr);
}

// The channel's next loop is the file itself, so it repeats through the completion handler until
// ChangeLoop or Queue changes that. When the lock is taken here, it covers only the channel's
// setup, not the file check or the device call.
int SoundManager::PlayChangingLoop(char const* file, char const* name, eVolumePreset const preset,
                                   bool const locked, bool relative) {
    if (!locked) {
        l_cPlay.Lock();
    }
    int const channel = ChooseChannel();
    tSoundInfo& info = *(*s_vSounds)[static_cast<unsigned>(channel)];
    BeginPlay(info, preset, false);
    SubstituteMissing(file, relative);
    info.m_pNextLoop = NewQueuedSound(file, name, relative);
    info.m_bRelative = relative;
    if (!locked) {
        l_cPlay.Unlock();
    }
    char path[kPathSize];
    // SubstituteMissing changed file before it was stored as the next loop, so this start and
    // later repeats use the same name.
    PathThatOpens(path, file, relative, kChangingLoopAssertLine);
    tAudioID const id = l_audioVun.StartAudio(path, StartVolume(info), kPriority, 0,
                                              &l_stopController, 0, kAudioOptionsDoneMsg);
    return FinishStart(channel, info, id, locked);
}

// The device loops the file itself with no listener, so no completion comes and the channel has no
// next loop; the file is always relative.
int SoundManager::PlaySteadyLoop(char const* file, eVolumePreset const preset) {
    l_cPlay.Lock();
    int const channel = ChooseChannel();
    tSoundInfo& info = *(*s_vSounds)[static_cast<unsigned>(channel)];
    BeginPlay(info, preset, true);
    info.m_bRelative = true;
    l_cPlay.Unlock();
    char path[kPathSize];
    PathThatOpens(path, file, true, kSteadyLoopAssertLine);
    tAudioID const id = l_audioVun.StartAudio(path, StartVolume(info), kPriority, 0, nullptr,
                                              kSteadyLoopPayload, kAudioOptionsLooped);
    return FinishStart(channel, info, id, false);
}

// Replaces what plays after the current file; a null file makes the current play the last one. The
// queue is left as it is.
void SoundManager::ChangeLoop(int const channel, char const* file, char const* name,
                              bool const locked, bool relative) {
    if (!locked) {
        l_cPlay.Lock();
    }
    tSoundInfo* const info = Channel(channel);
    if (info != nullptr) {
        FreeQueuedSound(info->m_pNextLoop);
        info->m_pNextLoop = nullptr;
        if (file != nullptr) {
            SubstituteMissing(file, relative);
            info->m_pNextLoop = NewQueuedSound(file, name, relative);
        }
    }
    if (!locked) {
        l_cPlay.Unlock();
    }
}

// Queued files only start when the current play completes; the relative flag of the latest call is
// kept on the channel.
void SoundManager::Queue(int const channel, char const* file, char const* name, bool const locked,
                         bool relative) {
    SubstituteMissing(file, relative);
    if (!locked) {
        l_cPlay.Lock();
    }
    tSoundInfo* const info = Channel(channel);
    if (info != nullptr && info->m_plQueue == nullptr) {
        // The file replaces whatever would have looped and follows the current play at once.
        info->m_plQueue = new QueueList(32);
        FreeQueuedSound(info->m_pNextLoop);
        info->m_pNextLoop = NewQueuedSound(file, name, relative);
    } else if (info != nullptr) {
        info->m_plQueue->Add(NewQueuedSound(file, name, relative));
    }
    if (info != nullptr) {
        info->m_bRelative = relative;
    }
    if (!locked) {
        l_cPlay.Unlock();
    }
}

void SoundManager::Stop(int const channel, bool const locked) {
    // Queue, next loop and posted requests go before the device stop, so a completion that the
    // stop brings finds nothing to start and only frees the channel again.
    tSoundInfo* const info = Channel(channel);
    if (info == nullptr) {
        return;
    }
    if (!locked) {
        l_cPlay.Lock();
    }
    FreeQueue(info->m_plQueue);
    info->m_plQueue = nullptr;
    if (info->m_pOwner != nullptr) {
        info->m_pOwner->StoppedNotification();
        info->m_pOwner = nullptr;
    }
    FreeQueuedSound(info->m_pNextLoop);
    info->m_pNextLoop = nullptr;
    RemoveRequests(channel);
    if (!locked) {
        l_cPlay.Unlock();
    }
    // With locked false the lock is let go around the device call; with locked true the caller
    // keeps it throughout.
    l_audioVun.StopAudio(info->m_iAudioID, 1);
    // The free flag is shared with the completion handler: set it under the lock.
    if (!locked) {
        l_cPlay.Lock();
    }
    info->m_bFree = true;
    info->m_bPaused = false;
    if (!locked) {
        l_cPlay.Unlock();
    }
}

void SoundManager::Pause(int const channel) {
    SetPaused(channel, true);
}

void SoundManager::UnPause(int const channel) {
    SetPaused(channel, false);
}

void SoundManager::SetVolume(int const channel, math::Fixed const volume) {
    // Under mute only the saved volume changes and the device stays silent; unmuting then applies
    // it. Example: with preset 0.5, volume 0.5 reaches the device as 25.
    tSoundInfo* const info = Channel(channel);
    if (info == nullptr) {
        return;
    }
    if (s_vChannelMute[info->m_ePreset]) {
        info->m_fSavedVolume = volume;
        return;
    }
    l_cPlay.Lock();
    info->m_fVolume = volume;
    l_audioVun.SetAudioVolume(info->m_iAudioID, DeviceVolume(volume, info->m_fPresetVolume));
    l_cPlay.Unlock();
}

void SoundManager::SetVolumeFader(int const channel, math::Fixed const target,
                                  math::Fixed const seconds) {
    // The step is the volume change per second, applied by Update. Example: volume 1 to 0 over 2
    // seconds gives a step of -0.5; a zero duration puts the whole change into one step, and the
    // first Update jumps to the target.
    tSoundInfo* const info = Channel(channel);
    if (info == nullptr || info->m_bFree) {
        return;
    }
    info->m_fFadeTarget = target;
    info->m_fFadeTime = seconds;
    info->m_fFadeStep =
        seconds != 0 ? (target - info->m_fVolume) / seconds : target - info->m_fVolume;
    info->m_bFadeActive = true;
}

void SoundManager::SetPan(int const channel, math::Fixed const pan) {
    tSoundInfo* const info = Channel(channel);
    if (info != nullptr) {
        // The pan is multiplied by 100 and truncated: -0.5 gives -50.
        l_audioVun.SetAudioPan(info->m_iAudioID, static_cast<signed char>((pan * 100).ToInt()));
    }
}

void SoundManager::MuteChannel(eVolumePreset const preset, bool const mute) {
    // Out-of-range presets and calls that change nothing return at once, so a repeated mute never
    // overwrites the saved volume.
    if (preset < 0 || preset >= kNumVolumePresets || s_vChannelMute[preset] == mute) {
        return;
    }
    s_vChannelMute[preset] = mute;
    l_cPlay.Lock();
    for (unsigned i = 0; s_vSounds != nullptr && i < s_vSounds->m_uiCount; ++i) {
        tSoundInfo& info = *(*s_vSounds)[i];
        if (info.m_bFree || info.m_ePreset != preset) {
            continue;
        }
        if (mute) {
            // Muting saves the volume and silences the device; unmuting restores the saved one,
            // including any SetVolume made in between.
            info.m_fSavedVolume = info.m_fVolume;
            info.m_fVolume = 0;
            l_audioVun.SetAudioVolume(info.m_iAudioID, 0);
        } else {
            info.m_fVolume = info.m_fSavedVolume;
            l_audioVun.SetAudioVolume(info.m_iAudioID,
                                      DeviceVolume(info.m_fVolume, info.m_fPresetVolume));
        }
    }
    l_cPlay.Unlock();
}

void SoundManager::UpdateNoFadeOrPan(math::Fixed) {
    // Drains the posted requests in order, under the lock, on the game thread; the time step is
    // unused.
    if (s_vSounds == nullptr || s_llStartAudioRequests == nullptr) {
        return;
    }
    l_cPlay.Lock();
    while (!s_llStartAudioRequests->IsEmpty()) {
        Wug::ListIterator const first = s_llStartAudioRequests->First();
        tStartRequest* const request = static_cast<tStartRequest*>(*first);
        s_llStartAudioRequests->Remove(first);
        tAudioID const id = l_audioVun.StartAudio(
            request->m_sPath, request->m_uiVolume, request->m_uiPriority, request->m_iPan,
            request->m_pListener, request->m_uiPayload, request->m_uiFlags);
        tSoundInfo* const info = Channel(request->m_iChannel);
        if (info != nullptr) {
            // The id is stored on the request's channel so that its completion can be matched
            // later.
            info->m_iAudioID = id;
            // A next file the device cannot play ends the channel instead of leaving it busy
            // forever with no completion to come.
            if (id == kNoAudioID) {
                ReleaseFailedChannel(*info);
            }
        }
        delete request;
    }
    l_cPlay.Unlock();
}

void SoundManager::Update(math::Fixed const dt) {
    // Fades run after the requests. Example: volume 1, step -0.5, 2 seconds left and dt 0.5 give
    // volume 0.75 and 1.5 seconds left; once the time left reaches 0, the target is set exactly
    // and the fade ends.
    UpdateNoFadeOrPan(dt);
    for (unsigned i = 0; s_vSounds != nullptr && i < s_vSounds->m_uiCount; ++i) {
        tSoundInfo& info = *(*s_vSounds)[i];
        if (info.m_bFree || !info.m_bFadeActive) {
            continue;
        }
        info.m_fFadeTime -= dt;
        math::Fixed volume = info.m_fVolume + info.m_fFadeStep * dt;
        if (info.m_fFadeTime <= 0) {
            volume = info.m_fFadeTarget;
            info.m_bFadeActive = false;
        }
        // Goes through SetVolume, so under mute the fade only updates the saved volume.
        SetVolume(static_cast<int>(i), volume);
    }
}

// A deep copy of the waiting queue only, without the current play or the next loop; null when
// there is no queue or it is empty. The caller owns the copy and frees it with FreeQueue.
SoundManager::QueueList* SoundManager::StoreCurrentQueue(int const channel) {
    l_cPlay.Lock();
    tSoundInfo const* const info = Channel(channel);
    QueueList* copy = nullptr;
    if (info != nullptr && info->m_plQueue != nullptr && info->m_plQueue->m_uiCount != 0) {
        copy = new QueueList(32);
        for (unsigned i = 0; i < info->m_plQueue->m_uiCount; ++i) {
            QueuedSound const* const sound = (*info->m_plQueue)[i];
            copy->Add(NewQueuedSound(sound->m_sFile, sound->m_sName, sound->m_bRelative));
        }
    }
    l_cPlay.Unlock();
    return copy;
}

// Returns once nobody holds the channel's own lock.
void SoundManager::WaitToStop(int const channel) {
    tSoundInfo* const info = Channel(channel);
    if (info != nullptr) {
        info->m_cLock.Lock();
        info->m_cLock.Unlock();
    }
}

void SoundManager::StopAllSounds() {
    // The lock is held throughout, so no completion can post between the stops and the clearing of
    // requests.
    l_cPlay.Lock();
    StopEveryChannel(true);
    FreeRequests();
    l_cPlay.Unlock();
}

void SoundManager::Clear() {
    // Stops every channel first without the lock, then frees every record and request.
    StopEveryChannel(false);
    l_cPlay.Lock();
    FreeChannels();
    FreeRequests();
    l_cPlay.Unlock();
}

void SoundManager::Close() {
    // Like Clear, but the request list itself is deleted; UpdateNoFadeOrPan then does nothing
    // until Init makes a new one.
    StopEveryChannel(false);
    l_cPlay.Lock();
    FreeRequests();
    delete s_llStartAudioRequests;
    s_llStartAudioRequests = nullptr;
    FreeChannels();
    l_cPlay.Unlock();
}

Wug::Mutex* SoundManager::GetPlayMutex() {
    return &l_cPlay;
}

// Null is ignored; both strings and the record are freed.
void SoundManager::FreeQueuedSound(QueuedSound* const sound) {
    if (sound != nullptr) {
        delete[] sound->m_sFile;
        delete[] sound->m_sName;
        delete sound;
    }
}

// Frees every queued sound and then the list; null is ignored.
void SoundManager::FreeQueue(QueueList* const queue) {
    if (queue != nullptr) {
        for (unsigned i = 0; i < queue->m_uiCount; ++i) {
            FreeQueuedSound((*queue)[i]);
        }
        delete queue;
    }
}

}  // namespace audio
