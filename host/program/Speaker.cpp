// SDL playback of the audio service's mix. The service mixes on its own thread and queues each
// block here; SDL's queue is safe to feed from any thread.
#include "Speaker.h"

#include "vask/AudioHost.h"

#include <vector>

namespace host {

namespace {

// Silence queued ahead of the first block, so that the service's scheduling jitter never
// starves the device: 60 ms.
constexpr unsigned kLeadFrames = Halvorin::Vask::kAudioMixRate * 60 / 1000;

}  // namespace

Speaker::~Speaker() {
    Close();
}

bool Speaker::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want = {};
    want.freq = static_cast<int>(Halvorin::Vask::kAudioMixRate);
    want.format = AUDIO_S16SYS;
    want.channels = Halvorin::Vask::kAudioMixChannels;
    want.samples = 1024;
    m_uiDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (m_uiDevice == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    std::vector<std::int16_t> const lead(kLeadFrames * Halvorin::Vask::kAudioMixChannels, 0);
    SDL_QueueAudio(m_uiDevice, lead.data(), static_cast<Uint32>(lead.size() * sizeof(lead[0])));
    SDL_PauseAudioDevice(m_uiDevice, 0);
    Halvorin::Vask::HostSetAudioSink(Play, this);
    return true;
}

void Speaker::Close() {
    if (m_uiDevice == 0) {
        return;
    }
    Halvorin::Vask::HostSetAudioSink(nullptr, nullptr);
    SDL_CloseAudioDevice(m_uiDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_uiDevice = 0;
}

void Speaker::Play(void* const speaker, std::int16_t const* const samples, unsigned const frames) {
    SDL_QueueAudio(static_cast<Speaker*>(speaker)->m_uiDevice, samples,
                   frames * Halvorin::Vask::kAudioMixChannels * sizeof(std::int16_t));
}

}  // namespace host
