// The game data store: what the whole game shares and what outlives a state change (first-time
// and menu-seen flags, the game mode and its choices, levels, downloadable content and the
// active expansion pack, cheats, locale, explorer points, the headquarters choice, the sound
// channels), most of it kept in the game save "gamesave.save".
#pragma once

#include "audio/Sound.h"
#include "shell/ButtonPrompt.h"
#include "shell/Downloads.h"
#include "shell/HotspotIcon.h"

#include <cstdint>

class FireworkSplash;
namespace io {
class File;
}
namespace Wug {
class LinkedList;
}

// 0 mission, 1 quiz, 2 explorer, 3 training, 4 headquarters choice, 5 balloon derby.
enum GameMode {
    kModeMission = 0,
    kModeQuiz = 1,
    kModeExplorer = 2,
    kModeTraining = 3,
    kModeHeadquarters = 4,
    kModeDerby = 5,
};

struct SaveOwner;

// One instance, a static object of the module (s_pData); other parts read and write its fields
// directly. No virtual operations and no base.
class GameData {
public:
    // Its save file, with the table of the keys its writer writes, which the check follows.
    static SaveOwner const kSave;

    static constexpr unsigned kLocaleSize = 32;

    // When the sound channels are built: at once, or at start-up (SetUpSoundChannels) for the
    // module's own store, a static object that must hold no channel while the engine is down.
    enum eChannels { kChannelsNow, kChannelsAtStartUp };

    // The constructor's values; s_pData becomes this.
    explicit GameData(eChannels channels = kChannelsNow);
    // Runs when the module unloads, after the heaps are gone: CleanUp must have freed the texts,
    // and ReleaseSoundChannels must have ended the channels (ends them itself otherwise).
    ~GameData();
    GameData(GameData const&) = delete;
    GameData& operator=(GameData const&) = delete;

    // Once at start-up: the values of a new run, then the platform's guest flag, cheats setting
    // and locale, the installed content, and the level from the player's grade.
    void Reset();
    // The minigame level from the player's grade (255 gives 0, 0 gives 1, any other 2), unless
    // the player is the guest or the grade may not set it.
    void GetPlayerLevel();
    // When a state other than the splash is built: the game save is read again.
    void InitDynamicData();
    // When a state ends (not before the opening slideshow): the texts on the heap are freed.
    void CleanUp();

    // Writes the game save (its keys in their order; the headquarters only when chosen).
    // False when nothing was written (the old save then stays).
    bool Save();
    // Reads the game save, or its copy when the save is not whole (SaveReader). When neither is
    // whole every field stays as it is (a damaged file is deleted, that file alone); a whole one
    // sets each field whose key it holds, whatever the order. Then an active pack, vehicle or
    // theme that is no longer installed is dropped, and an installed active pack's directory is
    // taken.
    void Load();
    // Whether there is a game save to go on from: the file, or else its copy, whole.
    bool SaveExists() const;
    char const* GetSaveFilename() const;
    // Deletes every save file of the player: the game save and the five progress saves with
    // their expansion variants (the guest's exit).
    void ClearSaveData();
    // Clears the first-time flag of a finished tutorial, then saves (also for any other name).
    void TutorialComplete(char const* name);
    void Init3DParticles() {}
    void Destroy3DParticles() {}

    // The expansions menu's switch: an installed pack becomes active (saved, and the front end
    // rebuilt on its expansions screen); any other number only drops the pack directory.
    void EnableExpansion(int pack);
    void DisableExpansion();
    // A file an active expansion pack replaces whole: the pack's copy "<pack dir>/<packFile>" (by
    // full path) while a pack is active, otherwise titleFile through the normal lookup, not in
    // the profile. Null when it cannot be opened or the pack's path does not fit in size; path
    // then names what was tried, for the caller's debug line.
    io::File* OpenPackOrTitleFile(char const* titleFile, char const* packFile, char* path,
                                  unsigned size) const;

    // Sound (GameSound.cpp). Start-up's muting by the three flags and the effect channels; the
    // channels are built first when there are none (the module's start-up, or one after an exit).
    void SetUpSoundChannels();
    // At the application's exit, while the sound manager still exists: ends the five channels,
    // letting what they play go on without an owner. Nothing may play until SetUpSoundChannels.
    void ReleaseSoundChannels();
    // The sound-id tables of "audio/soundid.conf" (the active pack's copy first): loaded once
    // per state build, released at a state's end. Between those, every id plays as its own file.
    void LoadSoundIDs();
    void ReleaseSoundIDs();
    // The file of a sound id (the UK section first outside US and Canadian locales), or null.
    char const* GetSoundByID(char const* id) const;

    // Effects, on three channels in rotation.
    audio::Sound* GetNextAvailableSFXChannel();
    void PlaySFXByID(char const* id, bool unused, bool loop, math::Fixed volume);
    void PlaySFX(char const* file, bool unused, bool loop, math::Fixed volume);
    // Spoken lines on the voice channel; queue keeps the line that plays and follows it.
    void PlayDialogueByID(char const* id, bool queue);
    void PlayDialogue(char const* file, bool queue);
    // Queues the lines that speak n (1 to 999).
    void QueueNumberSetVo(unsigned n);
    // The menu prompts a player hears a limited number of times.
    void PlayButtonVO();
    void PlayDoubleClickVO();
    void PlayFEChooseVO();
    // Music.
    void PlayBGMByID(char const* id, bool loop);
    void PlayBGM(char const* name, bool loop);
    void FadeOutBGM(math::Fixed seconds);
    void FadeOutSFX(math::Fixed seconds);

    void StopSFXIfPlaying();
    void StopDialogue();
    void StopBGMusic();
    void StopAllSound();
    void PauseSFX();
    void ResumeSFX();
    void PauseDialogue();
    void ResumeDialogue();
    void PauseBGMusic();
    void ResumeBGMusic();
    void PauseAllSound();
    void ResumeAllSound();

    // By the name a channel last played or by its handle; the effect forms act on the first
    // effect channel that matches.
    bool IsSFXPlaying(char const* name) const;
    bool IsSFXPlaying(int handle) const;
    void StopSFXIfPlaying(char const* name);
    void StopSFXIfPlaying(int handle);
    void PauseSFX(char const* name);
    void PauseSFX(int handle);
    void ResumeSFX(char const* name);
    void ResumeSFX(int handle);
    int GetSFXHandle(char const* name) const;
    bool IsVoicePlaying() const;
    bool IsDialoguePlaying(char const* name) const;
    bool IsDialoguePlaying(int handle) const;
    void StopDialogueIfPlaying(char const* name);
    void StopDialogueIfPlaying(int handle);

    static GameData* s_pData;

    bool m_bMusicOn;
    bool m_bVoiceOn;
    bool m_bSFXOn;
    int m_iCurrLevel;
    int m_iSDNumSuccess;
    int m_iQuizGroup;
    int m_iQuizIndex;
    int m_iTrainingType;
    int m_iDerbyZone;
    bool m_bNisClosed;
    bool m_bPlayedChooseVO;
    bool m_bAllMissionsOpen;
    bool m_bAllQuizzesOpen;
    bool m_bQuizLevelLocked;
    bool m_bSMFirstTime;
    bool m_bDMFirstTime;
    bool m_bTQANormalFirstTime;
    bool m_bTQAGridFirstTime;
    bool m_bSDFirstTime;
    bool m_bTrainingReplay;
    bool m_abVehicleOwned[kVehicleCount];
    bool m_abThemeOwned[kThemeCount];
    bool m_abPackOwned[kPackCount];
    // The active pack's number, -1 for none.
    int m_iPackMdlActive;
    // The active vehicle's and theme's indexes in the micromod list, -1 for none. Which owned flag
    // an index stands for is known only from the list: the micromod system drops one that names
    // no owned micromod of its kind when it switches the kept ones on.
    int m_iVehicleMdlActive;
    int m_iThemeMdlActive;
    unsigned m_uiNumExplorerPoints;
    int m_iBalloonsPopped;
    bool m_bGetPlayerGrade;
    bool m_bFirstTimeCloud;
    bool m_bFirstTimeStorm;
    bool m_bFirstTimeTornado;
    bool m_abMissionNotice[4];
    // The button prompt, the hotspot icons and the two sparkle bursts (GamePrompts.cpp): made at
    // each state build, freed at each state's end.
    using ButtonPrompt = ::ButtonPrompt;
    using HotspotIcon = ::HotspotIcon;
    static constexpr int kFireworkCount = 2;
    // Fills m_lIcons from "xml/design/icons.xml", or the active pack's "<pack>/xml/icons.xml",
    // which replaces it. A missing file leaves the list empty.
    void ParseIconsFromXml();
    FireworkSplash* m_pFireworks[kFireworkCount] = {};
    HotspotIconList m_lIcons{64};
    ButtonPrompt m_cPrompt;
    // Each channel sits in a union of its own, so that it is built and ended only where
    // BuildSoundChannels and ReleaseSoundChannels say: the play lock a channel takes as it ends is
    // a static object of the sound manager's, which may be destroyed before the module's store.
    union {
        audio::Sound m_cVoice;
    };
    union {
        audio::Sound m_cMusic;
    };
    union {
        audio::Sound m_acSFX[3];
    };
    audio::Sound* m_pCurrentSFX;
    audio::Sound* m_apSFXChannel[3];
    std::uint8_t m_uiNextSFXChannel;
    // The sound-id tables' records (SoundIDs.h) in file order, null while not loaded.
    Wug::LinkedList* m_pSoundIDs = nullptr;
    Wug::LinkedList* m_pSoundIDsUK = nullptr;
    bool m_bGuest;
    bool m_bFirstTimeGoto;
    bool m_bFirstTimeDerby;
    bool m_bFirstTimeMissionGlobeView;
    bool m_bFirstTimeExplorerMode;
    bool m_bFirstTimeQuizMode;
    unsigned m_uiRankIndex;
    std::uint8_t m_iNumClickFE;
    std::uint8_t m_iNumButtonFE;
    bool m_bHasPlayedFrontendNis;
    bool m_bHasPlayedCompassRose;
    bool m_bHasSeenQuizMenu;
    bool m_bHasSeenTrainingMenu;
    bool m_bHasSeenMicromodMenu;
    bool m_bHasSeenJournalMenu;
    bool m_bHasSeenMainMenu;
    int m_iGameMode;
    bool m_bCheatsEnabled;
    bool m_bLocaleUSorCA;
    char m_szLocale[kLocaleSize];
    // The active pack's directory (a heap copy), null for none.
    char* m_szPackDir;
    // The chosen headquarters zone (a heap copy), null until chosen.
    char* m_szHQLocation;

private:
    // One key of the game save and the field it keeps.
    enum eKind { kInt, kUInt, kBool, kByte, kText };
    struct tKey {
        char const* m_sKey;
        eKind m_eKind;
        void* m_pField;
    };
    static constexpr int kKeyCount = 31;

    // The keys in the order Save writes them, between the two magic numbers.
    void GetKeys(tKey (&keys)[kKeyCount]);
    // Drops an active pack that is not installed and takes the active pack's directory; a
    // negative vehicle or theme index becomes -1.
    void CheckActiveContent();
    // The two bursts, 60 by 60, made anew; and deleted.
    void RebuildFireworks();
    void DeleteFireworks();
    // The five channels with their volume presets (GameSound.cpp).
    void BuildSoundChannels();

    // The channels exist: built and not yet released.
    bool m_bSoundChannels = false;
};
