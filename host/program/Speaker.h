// The host program's loudspeaker: hands the audio service's mix to SDL's audio device, so that
// a window run is heard as well as written to its WAV file.
#pragma once

#include <SDL.h>

#include <string>

namespace host {

class Speaker {
public:
    Speaker() = default;
    ~Speaker();
    Speaker(Speaker const&) = delete;
    Speaker& operator=(Speaker const&) = delete;

    // Opens the default audio device for the mix format and becomes the audio service's sink.
    // False, with the reason in error, when the machine has no audio device.
    bool Open(std::string& error);
    void Close();

private:
    static void Play(void* speaker, std::int16_t const* samples, unsigned frames);

    SDL_AudioDeviceID m_uiDevice = 0;
};

}  // namespace host
