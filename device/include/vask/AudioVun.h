// Host stand-in for the device platform's audio service: plays WAV and Ogg Vorbis files from
// the title directory, mixes everything that plays at 44.1 kHz stereo, and reports each finished
// play to a listener on the service's own thread. AudioHost.h has the host's controls (clock,
// WAV capture, playback sink).
#pragma once

#include "vask/EventListener.h"

#include <cstdint>

namespace Halvorin {
namespace Vask {

typedef std::int32_t tAudioID;
typedef std::uint8_t tAudioVolume;    // 0 silent, 100 full, up to 255 louder
typedef std::int8_t tAudioPan;        // -100 left only, 0 centre, 100 right only
typedef std::uint8_t tAudioPriority;  // accepted and not used: every play is heard
typedef std::uint32_t tAudioPayload;  // handed back in the completion message
typedef std::uint32_t tAudioOptionFlags;

constexpr tAudioID kNoAudioID = -1;

// Flags of StartAudio.
constexpr tAudioOptionFlags kAudioOptionsDoneMsg = 0x1;  // report the completed play
constexpr tAudioOptionFlags kAudioOptionsLooped = 0x2;   // loop on the device, never complete

// One finished play: sent once, on the audio service's thread, when the play's length has
// passed on the service's clock, or at once when StopAudio is asked for a message.
class CAudioEventMessage : public IEventMessage {
public:
    CAudioEventMessage(tAudioID const id, tAudioPayload const payload)
        : IEventMessage(kAudioCompletedEvent), m_iAudioID(id), m_uiPayload(payload) {}

    tAudioID GetAudioID() const { return m_iAudioID; }
    tAudioPayload GetPayload() const { return m_uiPayload; }

private:
    tAudioID m_iAudioID;
    tAudioPayload m_uiPayload;
};

// Every object drives the one output of the host; ids are unique across them and never reused.
// Building an object starts nothing, so it may be a static of a module.
class CAudioVun {
public:
    // The listener, when given, hears the completions of plays started without one.
    explicit CAudioVun(IEventListener const* listener = nullptr) : m_pListener(listener) {}
    CAudioVun(CAudioVun const&) = delete;
    CAudioVun& operator=(CAudioVun const&) = delete;

    // Reads the file and checks its headers; the service decodes it on its own thread, and the
    // play starts as soon as its first samples are (on the virtual clock the mix waits for every
    // sample it plays). A path that does not open as given and is not absolute is looked for in
    // the title directory. The completion goes to the listener when flags hold
    // kAudioOptionsDoneMsg and the listener handles kAudioCompletedEvent. Returns kNoAudioID,
    // with a debug line, when the file cannot be read or is no sound the service plays; a file
    // damaged past its headers plays what decodes before the damage, with a debug line then.
    tAudioID StartAudio(char const* path, tAudioVolume volume, tAudioPriority priority,
                        tAudioPan pan, IEventListener const* listener, tAudioPayload payload,
                        tAudioOptionFlags flags);
    // Ends the play. suppressDoneMsg 0 sends its completion (when it would have one) on the
    // service's thread; any other value sends none, and withdraws one not yet delivered.
    // False for an id that is not playing.
    bool StopAudio(tAudioID id, int suppressDoneMsg);
    bool PauseAudio(tAudioID id);
    bool ResumeAudio(tAudioID id);
    bool SetAudioVolume(tAudioID id, tAudioVolume volume);
    bool SetAudioPan(tAudioID id, tAudioPan pan);
    // True while the play has not finished or been stopped (paused plays count).
    bool IsAudioPlaying(tAudioID id) const;

private:
    IEventListener const* m_pListener;
};

}  // namespace Vask
}  // namespace Halvorin
