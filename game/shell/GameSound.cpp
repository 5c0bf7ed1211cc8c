// The game data store's sound: the voice, music and three rotating effect channels, played by
// file or by sound id through the sound-id tables, with the spoken numbers and the menu prompts
// a player hears a limited number of times.
#include "shell/GameData.h"

#include "CSystemData.h"
#include "audio/SoundManager.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "core/LinkedList.h"
#include "io/IO_File.h"
#include "platform/Platform.h"
#include "shell/SoundIDs.h"
#include "xml/Document.h"

#include <cstdlib>
#include <new>

namespace {

// The file layer's longest path; a longer one is cut with a debug line (JoinSoundPath).
constexpr unsigned kSoundPathSize = io::File::MAX_FILENAME_LENGTH;
// The number of effect channels, used for the channel array, its presets and every rotation below;
// the channel picked is always taken modulo this count.
constexpr unsigned kEffectCount = 3;

// The lines that speak one to twenty, thirty to ninety (twenty is the twentieth), and hundred.
char const* const g_arrNumberDataset[] = {
    "GG_GEN_NUM_DATA_001", "GG_GEN_NUM_DATA_002", "GG_GEN_NUM_DATA_003", "GG_GEN_NUM_DATA_004",
    "GG_GEN_NUM_DATA_005", "GG_GEN_NUM_DATA_006", "GG_GEN_NUM_DATA_007", "GG_GEN_NUM_DATA_008",
    "GG_GEN_NUM_DATA_009", "GG_GEN_NUM_DATA_010", "GG_GEN_NUM_DATA_011", "GG_GEN_NUM_DATA_012",
    "GG_GEN_NUM_DATA_013", "GG_GEN_NUM_DATA_014", "GG_GEN_NUM_DATA_015", "GG_GEN_NUM_DATA_016",
    "GG_GEN_NUM_DATA_017", "GG_GEN_NUM_DATA_018", "GG_GEN_NUM_DATA_019", "GG_GEN_NUM_DATA_020",
    "GG_GEN_NUM_DATA_021", "GG_GEN_NUM_DATA_022", "GG_GEN_NUM_DATA_023", "GG_GEN_NUM_DATA_024",
    "GG_GEN_NUM_DATA_025", "GG_GEN_NUM_DATA_026", "GG_GEN_NUM_DATA_027", "GG_GEN_NUM_DATA_028",
};
// Indexes into the table: one to nineteen sit at n - 1, twenty at 19, thirty to ninety at 20 to 26
// (tens - 3 past kThirty) and hundred at 27. For example, forty is 20 + 4 - 3 = 21.
constexpr unsigned kTwenty = 19;
constexpr unsigned kThirty = 20;
constexpr unsigned kHundred = 27;
static_assert(sizeof(g_arrNumberDataset) / sizeof(g_arrNumberDataset[0]) == kHundred + 1,
              "28 number lines");

// Ids of the platform's stock sounds contain this (exact case).
bool IsStockSound(char const* const name) {
    // A substring search, so the marker may sit anywhere in the id or file name, not only at its
    // start.
    return str::sub(name, "PESK") != nullptr;
}

// Where an effect's file is found.
enum class Where { kTitle, kStock, kFullPath };

// Takes the next effect channel, cuts off what it plays and starts the file there. Stock sounds
// keep their volume and leave the current-effect pointer alone.
void StartEffect(GameData& data, char const* const file, char const* const name, Where const where,
                 bool const loop, math::Fixed const volume) {
    // Every channel may be busy, so the one returned can still be sounding; it is cut off first.
    audio::Sound* const channel = data.GetNextAvailableSFXChannel();
    channel->StopIfPlaying();
    switch (where) {
        case Where::kStock: {
            char path[kSoundPathSize];
            // The stock name is resolved by the platform and joined into the local buffer. Only
            // this case sets the channel's name before playing, and, like the full-path case, it
            // ignores volume.
            JoinSoundPath(path, sizeof(path), {CSystemData::Instance()->FindAudio(file)});
            channel->SetName(name);
            channel->QueueOrPlay(path, name, loop, false);
            break;
        }
        case Where::kFullPath:
            // Only the full-path and title cases record the channel as the current effect.
            data.m_pCurrentSFX = channel;
            channel->QueueOrPlay(file, name, loop, false);
            break;
        case Where::kTitle:
            data.m_pCurrentSFX = channel;
            channel->QueueOrPlay(file, name, loop, true);
            channel->SetVolume(volume);
            break;
    }
}

// An expansion file's path in the active pack; false (the file then plays from the title as it
// is) for any other file, or when no pack is active.
bool PackPath(GameData const& data, char const* const file, char (&path)[kSoundPathSize]) {
    // The path buffer is left untouched whenever this returns false.
    if (!IsExpansionSoundFile(file)) {
        return false;
    }
    if (data.m_szPackDir == nullptr) {
        DebugPrintf("GameData: %s is an expansion sound, but no expansion pack is active\n", file);
        return false;
    }
    MakeExpansionSoundPath(path, sizeof(path), data.m_szPackDir, file);
    return true;
}

// Starts the id's file on the sound, or queues it there while the sound plays: the file of its
// record (the id itself without one) from the title, or an expansion file from the active pack,
// which plays once whatever the caller asks.
void PlayIDOn(GameData const& data, audio::Sound& sound, char const* const id, bool const loop) {
    // A missing record is not an error: the id is then treated as a file name itself.
    char const* const record = data.GetSoundByID(id);
    char const* const file = record != nullptr ? record : id;
    char path[kSoundPathSize];
    // Expansion files are always started without looping, so the caller's loop flag applies only
    // to title files.
    if (PackPath(data, file, path)) {
        sound.QueueOrPlay(path, id, false, false);
    } else {
        sound.QueueOrPlay(file, id, loop, true);
    }
}

// The effect channel whose last-played name (or handle) matches, or null.
template <typename Data>
auto FindEffect(Data& data, char const* const name) -> decltype(&data.m_acSFX[0]) {
    // This is a linear scan in channel order, so the first channel whose name matches exactly
    // wins.
    for (auto& channel : data.m_acSFX) {
        if (str::cmp(channel.GetName(), name) == 0) {
            return &channel;
        }
    }
    return nullptr;
}

// This is the same scan, matching the sound system's channel handle instead of the name.
template <typename Data>
auto FindEffect(Data& data, int const handle) -> decltype(&data.m_acSFX[0]) {
    for (auto& channel : data.m_acSFX) {
        if (channel.GetChannel() == handle) {
            return &channel;
        }
    }
    return nullptr;
}

// Null is accepted, so a failed lookup can be passed straight in. The volume is dropped to zero
// before the stop.
void Silence(audio::Sound* const channel) {
    if (channel != nullptr) {
        channel->SetVolume(0);
        channel->StopIfPlaying();
    }
}

}  // namespace

// The channels are constructed in place with placement new: the voice on preset 0, the music on
// preset 2, and the effects on presets 1, 6 and 7. The flag marks them as built, so
// ReleaseSoundChannels destroys them only once.
void GameData::BuildSoundChannels() {
    new (&m_cVoice) audio::Sound(audio::SoundManager::kVolumePreset0);
    new (&m_cMusic) audio::Sound(audio::SoundManager::kVolumePreset2);
    audio::SoundManager::eVolumePreset const effectPresets[kEffectCount] = {
        audio::SoundManager::kVolumePreset1, audio::SoundManager::kVolumePreset6,
        audio::SoundManager::kVolumePreset7};
    for (unsigned i = 0; i < kEffectCount; ++i) {
        new (&m_acSFX[i]) audio::Sound(effectPresets[i]);
    }
    m_bSoundChannels = true;
}

void GameData::ReleaseSoundChannels() {
    if (!m_bSoundChannels) {
        return;
    }
    // The flag is cleared and the pointers are nulled before the destructors run, so nothing keeps
    // pointing at dead channels.
    m_bSoundChannels = false;
    m_pCurrentSFX = nullptr;
    for (unsigned i = 0; i < kEffectCount; ++i) {
        m_apSFXChannel[i] = nullptr;
        m_acSFX[i].~Sound();
    }
    m_cMusic.~Sound();
    m_cVoice.~Sound();
}

// The channels are built here if they were not built at construction or were released. Effect
// muting covers only preset 1; the presets 6 and 7 of the second and third effect channels are not
// muted here.
void GameData::SetUpSoundChannels() {
    if (!m_bSoundChannels) {
        BuildSoundChannels();
    }
    if (grelm::Platform::m_pPlatform != nullptr) {
        grelm::Platform::m_pPlatform->m_sMissingAudioPath = "audio/missingaudio.wav";
    }
    audio::SoundManager::MuteChannel(audio::SoundManager::kVolumePreset2, !m_bMusicOn);
    audio::SoundManager::MuteChannel(audio::SoundManager::kVolumePreset0, !m_bVoiceOn);
    audio::SoundManager::MuteChannel(audio::SoundManager::kVolumePreset1, !m_bSFXOn);
    for (unsigned i = 0; i < kEffectCount; ++i) {
        m_apSFXChannel[i] = &m_acSFX[i];
    }
    m_pCurrentSFX = m_apSFXChannel[0];
}

// This loads only once: the early return fires if either table exists. Both lists are allocated
// before the file is opened, so a missing file leaves two empty tables and no later retry.
void GameData::LoadSoundIDs() {
    if (m_pSoundIDs != nullptr || m_pSoundIDsUK != nullptr) {
        return;
    }
    m_pSoundIDs = new Wug::LinkedList(nullptr);
    m_pSoundIDsUK = new Wug::LinkedList(nullptr);
    // An active pack's table replaces the title's completely.
    char path[kSoundPathSize];
    // The same name is tried in the pack and the title; path receives the name used, for the
    // failure line.
    io::File* const file = OpenPackOrTitleFile(kSoundIDFile, kSoundIDFile, path, sizeof(path));
    if (file == nullptr) {
        DebugPrintf("Failed to load %s\n", path);
        return;
    }
    xml::Document const document(file, path);
    ReadSoundIDTables(document, *m_pSoundIDs, *m_pSoundIDsUK);
}

void GameData::ReleaseSoundIDs() {
    FreeSoundIDTable(m_pSoundIDs);
    FreeSoundIDTable(m_pSoundIDsUK);
}

// Outside the US and Canada, the UK table is checked first and falls back to the main table;
// inside them, only the main table is used. The result is null when neither table has the id.
char const* GameData::GetSoundByID(char const* const id) const {
    if (!m_bLocaleUSorCA) {
        char const* const file = FindSoundID(m_pSoundIDsUK, id);
        if (file != nullptr) {
            return file;
        }
    }
    return FindSoundID(m_pSoundIDs, id);
}

// The first pass starts at the cursor itself, so an idle channel is reused until it plays. The
// second pass, when all are playing, looks for a non-looping one starting after the cursor. For
// example, with the cursor at 2 and channel 0 looping, step 1 rejects 0 and step 2 takes 1. If all
// three loop, the channel after the cursor is taken.
audio::Sound* GameData::GetNextAvailableSFXChannel() {
    unsigned const cursor = m_uiNextSFXChannel % kEffectCount;
    unsigned chosen = kEffectCount;
    for (unsigned step = 0; step < kEffectCount && chosen == kEffectCount; ++step) {
        unsigned const i = (cursor + step) % kEffectCount;
        if (!m_acSFX[i].IsPlaying()) {
            chosen = i;
        }
    }
    if (chosen == kEffectCount) {
        DebugPrintf("FYI - SFX Channels exceeded (GameData::GetNextAvailableChannel).\n");
        for (unsigned step = 1; step <= kEffectCount && chosen == kEffectCount; ++step) {
            unsigned const i = (cursor + step) % kEffectCount;
            if (!m_acSFX[i].IsLooping()) {
                chosen = i;
            }
        }
    }
    if (chosen == kEffectCount) {
        DebugPrintf(
            "FYI - All SFX Channels contain looping sounds! "
            "(GameData::GetNextAvailableChannel).\n");
        chosen = (cursor + 1) % kEffectCount;
    }
    // The chosen index becomes the next call's cursor.
    m_uiNextSFXChannel = static_cast<std::uint8_t>(chosen);
    return &m_acSFX[chosen];
}

// The second parameter is ignored. A non-stock id plays its record, or the id itself, from the
// title at the given volume. A stock id with a record goes through the stock lookup, and one
// without a record is played as a full path.
void GameData::PlaySFXByID(char const* const id, bool, bool const loop, math::Fixed const volume) {
    char const* const file = GetSoundByID(id);
    if (!IsStockSound(id)) {
        StartEffect(*this, file != nullptr ? file : id, id, Where::kTitle, loop, volume);
    } else if (file != nullptr) {
        StartEffect(*this, file, id, Where::kStock, loop, volume);
    } else {
        StartEffect(*this, id, id, Where::kFullPath, loop, volume);
    }
}

// The file is played directly: stock names go through the platform lookup, everything else from
// the title.
void GameData::PlaySFX(char const* const file, bool, bool const loop, math::Fixed const volume) {
    StartEffect(*this, file, file, IsStockSound(file) ? Where::kStock : Where::kTitle, loop,
                volume);
}

// Without queue, the current line is cut off; with it, the line waits behind the one playing.
void GameData::PlayDialogueByID(char const* const id, bool const queue) {
    if (!queue) {
        m_cVoice.StopIfPlaying();
    }
    PlayIDOn(*this, m_cVoice, id, false);
}

void GameData::PlayDialogue(char const* const file, bool const queue) {
    if (!queue) {
        m_cVoice.StopIfPlaying();
    }
    m_cVoice.QueueOrPlay(file, file, false, true);
}

// Speaks 1 to 999 as queued lines; 0 and 1000 or more are silent. For 347: three, hundred, leaving
// 47; then forty (index 21), leaving 7; then seven (index 6). For 120: one, hundred, leaving 20;
// the loop ends and index 19 says twenty.
void GameData::QueueNumberSetVo(unsigned n) {
    if (n == 0 || n >= 1000) {
        return;
    }
    while (n > 20) {
        if (n >= 100) {
            PlayDialogueByID(g_arrNumberDataset[n / 100 - 1], true);
            PlayDialogueByID(g_arrNumberDataset[kHundred], true);
            n %= 100;
            if (n == 0) {
                return;
            }
        } else {
            unsigned const tens = n / 10;
            // Only 21 to 99 reach this branch; a round ten such as 60 speaks its tens line and
            // stops.
            PlayDialogueByID(g_arrNumberDataset[tens == 2 ? kTwenty : kThirty + tens - 3], true);
            if (n % 10 == 0) {
                return;
            }
            n %= 10;
        }
    }
    PlayDialogueByID(g_arrNumberDataset[n - 1], true);
}

// The counter is checked before incrementing, so the prompt plays for counts 0, 1 and 2, at most
// three times. Save() keeps the count across runs.
void GameData::PlayButtonVO() {
    if (m_iNumButtonFE > 2) {
        return;
    }
    PlayDialogueByID("FE_GEN_MMENU_PROMPT_003", true);
    ++m_iNumButtonFE;
    Save();
}

void GameData::PlayDoubleClickVO() {
    if (m_iNumClickFE > 2) {
        return;
    }
    // The choice is random between the two prompts, using the rand seed set at start-up.
    PlayDialogueByID(std::rand() % 2 != 0 ? "FE_GEN_MMENU_PROMPT_001" : "FE_GEN_MMENU_PROMPT_002",
                     true);
    ++m_iNumClickFE;
    Save();
}

// The prompt plays only while the flag is unset; unlike the two counters above, no save follows.
void GameData::PlayFEChooseVO() {
    if (m_bPlayedChooseVO) {
        return;
    }
    m_bPlayedChooseVO = true;
    PlayDialogueByID("FE_GEN_CHOOSE_OPTION_001", true);
}

// The music is stopped first, so QueueOrPlay starts the new track instead of queueing it behind
// the old one.
void GameData::PlayBGMByID(char const* const id, bool const loop) {
    m_cMusic.StopIfPlaying();
    PlayIDOn(*this, m_cMusic, id, loop);
}

void GameData::PlayBGM(char const* const name, bool const loop) {
    m_cMusic.StopIfPlaying();
    char path[kSoundPathSize];
    // For example, the name "title" gives "audio/ogg/title.ogg"; the bare name becomes the sound's
    // name.
    JoinSoundPath(path, sizeof(path), {"audio/ogg/", name, ".ogg"});
    m_cMusic.QueueOrPlay(path, name, loop, true);
}

void GameData::FadeOutBGM(math::Fixed const seconds) {
    m_cMusic.SetVolumeFader(0, seconds);
}

void GameData::FadeOutSFX(math::Fixed const seconds) {
    // Only the first effect channel is faded; the other two keep their volume.
    m_acSFX[0].SetVolumeFader(0, seconds);
}

void GameData::StopSFXIfPlaying() {
    for (audio::Sound& channel : m_acSFX) {
        Silence(&channel);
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

bool GameData::IsSFXPlaying(char const* const name) const {
    audio::Sound const* const channel = FindEffect(*this, name);
    return channel != nullptr && channel->IsPlaying();
}

bool GameData::IsSFXPlaying(int const handle) const {
    audio::Sound const* const channel = FindEffect(*this, handle);
    return channel != nullptr && channel->IsPlaying();
}

void GameData::StopSFXIfPlaying(char const* const name) {
    Silence(FindEffect(*this, name));
}

void GameData::StopSFXIfPlaying(int const handle) {
    Silence(FindEffect(*this, handle));
}

void GameData::PauseSFX(char const* const name) {
    if (audio::Sound* const channel = FindEffect(*this, name)) {
        channel->Pause();
    }
}

void GameData::PauseSFX(int const handle) {
    if (audio::Sound* const channel = FindEffect(*this, handle)) {
        channel->Pause();
    }
}

void GameData::ResumeSFX(char const* const name) {
    if (audio::Sound* const channel = FindEffect(*this, name)) {
        channel->UnPause();
    }
}

void GameData::ResumeSFX(int const handle) {
    if (audio::Sound* const channel = FindEffect(*this, handle)) {
        channel->UnPause();
    }
}

// The result is -1 when no effect channel carries the name.
int GameData::GetSFXHandle(char const* const name) const {
    audio::Sound const* const channel = FindEffect(*this, name);
    return channel != nullptr ? channel->GetChannel() : -1;
}

bool GameData::IsVoicePlaying() const {
    return m_cVoice.IsPlaying();
}

// Both checks must hold: the voice must be playing and must carry that name.
bool GameData::IsDialoguePlaying(char const* const name) const {
    return m_cVoice.IsPlaying() && str::cmp(m_cVoice.GetName(), name) == 0;
}

bool GameData::IsDialoguePlaying(int const handle) const {
    return m_cVoice.IsPlaying() && m_cVoice.GetChannel() == handle;
}

void GameData::StopDialogueIfPlaying(char const* const name) {
    // Playback is not checked here; Silence still zeroes the voice's volume even when nothing is
    // playing.
    if (str::cmp(m_cVoice.GetName(), name) == 0) {
        Silence(&m_cVoice);
    }
}

void GameData::StopDialogueIfPlaying(int const handle) {
    if (m_cVoice.GetChannel() == handle) {
        Silence(&m_cVoice);
    }
}
