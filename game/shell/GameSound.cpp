// The game data store's sound: the voice, music and three effect channels, played by file or by
// sound id.
#include "shell/GameData.h"

#include "audio/SoundManager.h"
#include "platform/Platform.h"

void GameData::SetUpSoundChannels() {
    if (grelm::Platform::m_pPlatform != nullptr) {
        grelm::Platform::m_pPlatform->m_sMissingAudioPath = "audio/missingaudio.wav";
    }
    audio::SoundManager::MuteChannel(audio::SoundManager::kVolumePreset2, !m_bMusicOn);
    audio::SoundManager::MuteChannel(audio::SoundManager::kVolumePreset0, !m_bVoiceOn);
    audio::SoundManager::MuteChannel(audio::SoundManager::kVolumePreset1, !m_bSFXOn);
    for (int i = 0; i < 3; ++i) {
        m_apSFXChannel[i] = &m_acSFX[i];
    }
    m_pCurrentSFX = m_apSFXChannel[0];
}

// Until the sound-id table is read, no id has a record and each plays as its own file.
void GameData::LoadSoundIDs() {}
void GameData::ReleaseSoundIDs() {}
char const* GameData::GetSoundByID(char const*) const {
    return nullptr;
}

audio::Sound* GameData::GetNextAvailableSFXChannel() {
    for (int step = 0; step < 3; ++step) {
        unsigned const i = (m_uiNextSFXChannel + step) % 3;
        if (!m_acSFX[i].IsPlaying()) {
            m_uiNextSFXChannel = static_cast<std::uint8_t>(i);
            return &m_acSFX[i];
        }
    }
    m_uiNextSFXChannel = static_cast<std::uint8_t>((m_uiNextSFXChannel + 1) % 3);
    return &m_acSFX[m_uiNextSFXChannel];
}

void GameData::PlaySFXByID(char const* const id, bool const unused, bool const loop,
                           math::Fixed const volume) {
    PlaySFX(id, unused, loop, volume);
}

void GameData::PlaySFX(char const* const file, bool, bool const loop, math::Fixed const volume) {
    audio::Sound* const channel = GetNextAvailableSFXChannel();
    channel->StopIfPlaying();
    m_pCurrentSFX = channel;
    channel->QueueOrPlay(file, file, loop, true);
    channel->SetVolume(volume);
}

void GameData::PlayDialogueByID(char const* const id, bool const queue) {
    PlayDialogue(id, queue);
}

void GameData::PlayDialogue(char const* const file, bool const queue) {
    if (!queue) {
        m_cVoice.StopIfPlaying();
    }
    m_cVoice.QueueOrPlay(file, file, false, true);
}

void GameData::QueueNumberSetVo(unsigned) {}
void GameData::PlayButtonVO() {}
void GameData::PlayDoubleClickVO() {}
void GameData::PlayFEChooseVO() {}

void GameData::PlayBGMByID(char const* const id, bool const loop) {
    m_cMusic.StopIfPlaying();
    m_cMusic.QueueOrPlay(id, id, loop, true);
}

void GameData::PlayBGM(char const* const name, bool const loop) {
    m_cMusic.StopIfPlaying();
    m_cMusic.QueueOrPlay(name, name, loop, true);
}

void GameData::FadeOutBGM(math::Fixed const seconds) {
    m_cMusic.SetVolumeFader(0, seconds);
}
void GameData::FadeOutSFX(math::Fixed const seconds) {
    m_acSFX[0].SetVolumeFader(0, seconds);
}

void GameData::StopSFXIfPlaying() {
    for (audio::Sound* const channel : m_apSFXChannel) {
        if (channel != nullptr) {
            channel->SetVolume(0);
            channel->StopIfPlaying();
        }
    }
}

void GameData::StopDialogue() {
    m_cVoice.StopIfPlaying();
}
void GameData::StopBGMusic() {
    m_cMusic.StopIfPlaying();
}

void GameData::StopAllSound() {
    StopSFXIfPlaying();
    m_cVoice.StopIfPlaying();
    m_cMusic.StopIfPlaying();
}

void GameData::PauseSFX() {
    for (audio::Sound& channel : m_acSFX) {
        channel.Pause();
    }
}

void GameData::ResumeSFX() {
    for (audio::Sound& channel : m_acSFX) {
        channel.UnPause();
    }
}

void GameData::PauseDialogue() {
    m_cVoice.Pause();
}
void GameData::ResumeDialogue() {
    m_cVoice.UnPause();
}
void GameData::PauseBGMusic() {
    m_cMusic.Pause();
}
void GameData::ResumeBGMusic() {
    m_cMusic.UnPause();
}

void GameData::PauseAllSound() {
    PauseSFX();
    PauseDialogue();
    PauseBGMusic();
}

void GameData::ResumeAllSound() {
    ResumeSFX();
    ResumeDialogue();
    ResumeBGMusic();
}

bool GameData::IsSFXPlaying(char const*) const {
    return false;
}
bool GameData::IsSFXPlaying(int) const {
    return false;
}
void GameData::StopSFXIfPlaying(char const*) {}
void GameData::StopSFXIfPlaying(int) {}
void GameData::PauseSFX(char const*) {}
void GameData::PauseSFX(int) {}
void GameData::ResumeSFX(char const*) {}
void GameData::ResumeSFX(int) {}
int GameData::GetSFXHandle(char const*) const {
    return -1;
}
bool GameData::IsVoicePlaying() const {
    return m_cVoice.IsPlaying();
}
bool GameData::IsDialoguePlaying(char const*) const {
    return false;
}
bool GameData::IsDialoguePlaying(int) const {
    return false;
}
void GameData::StopDialogueIfPlaying(char const*) {}
void GameData::StopDialogueIfPlaying(int) {}
