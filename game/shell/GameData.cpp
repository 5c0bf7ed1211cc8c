// The game data store: its values over a run, the game save, and the expansion switch.
#include "shell/GameData.h"

#include "Qorv/CPlayerProfile.h"
#include "Qorv/CSystem.h"
#include "audio/SoundManager.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "io/IO_File.h"
#include "platform/Platform.h"
#include "shell/GameParts.h"
#include "shell/SaveFile.h"
#include "shell/StateManager.h"
#include "xml/Element.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// GameData::GetKeys, in its order; the headquarters only once chosen.
constexpr SaveKey kGameKeys[] = {
    SaveKey::Value("m_bFirstTimeMissionGlobeView", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bFirstTimeExplorerMode", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bFirstTimeGoto", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bFirstTimeDerby", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bFirstTimeQuizMode", SaveKey::kInt).Within(0, 1),
    SaveKey::Maybe("strHQLocation", SaveKey::kText),
    SaveKey::Value("m_bSDFirstTime", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bDMFirstTime", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bSMFirstTime", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bTQAGridFirstTime", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bTQANormalFirstTime", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_iCurrLevel", SaveKey::kInt),
    SaveKey::Value("m_iSDNumSuccess", SaveKey::kInt),
    SaveKey::Value("m_uiNumExplorerPoints", SaveKey::kUInt),
    SaveKey::Value("m_iNumClickFE", SaveKey::kInt).Within(0, 255),
    SaveKey::Value("m_iNumButtonFE", SaveKey::kInt).Within(0, 255),
    SaveKey::Value("m_bHasPlayedCompassRose", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bHasPlayedFrontendNis", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bHasSeenMainMenu", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bHasSeenQuizMenu", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bHasSeenTrainingMenu", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bHasSeenMicromodMenu", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bHasSeenJournalMenu", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bGetPlayerGrade", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_iVehicleMdlActive", SaveKey::kInt),
    SaveKey::Value("m_iThemeMdlActive", SaveKey::kInt),
    SaveKey::Value("m_iPackMdlActive", SaveKey::kInt),
    SaveKey::Value("m_bFirstTimeCloud", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bFirstTimeStorm", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_bFirstTimeTornado", SaveKey::kInt).Within(0, 1),
    SaveKey::Value("m_uiRankIndex", SaveKey::kUInt),
};

}  // namespace

// Handed to SaveWriter, SaveReader and SaveFile::Wipe: the file name, the debug lines for a
// missing, damaged or cleared save, and kGameKeys with its count. The 31 entries of kGameKeys
// follow GetKeys one for one, so a key added to one table goes into the other at the same place.
// Its range must match what Save writes: 0 or 1 for a flag, 0 to 255 for a byte.
SaveOwner const GameData::kSave = {
    "gamesave.save",
    "savegame",
    false,
    "GameData::Load() GAME SAVE DATA NOT FOUND - this isn't a problem, I'm just letting you "
    "know\n",
    "GameData::Load() GAME SAVE DATA CORRUPT - this isn't a problem, I'm just letting you know\n",
    "GameData::Load",
    "GameData: Clearing Save Data: %s\n",
    kGameKeys,
    SaveOwner::CountOf(kGameKeys),
};

// Null until a store is constructed; each constructor then points it at the newest store.
GameData* GameData::s_pData = nullptr;

namespace {

// Both expansion switches pass this, cast to a pointer, as the front end's state argument.
constexpr int kFrontendExpansionsScreen = 7;

// Nulling keeps the pointer usable as a flag. Save skips a null text, OpenPackOrTitleFile reads
// null as no pack, and a second FreeText does nothing.
void FreeText(char*& text) {
    delete[] text;
    text = nullptr;
}

}  // namespace

// These values differ from Reset's: the sound flags are off here and on there. Reset later gives a
// new run's values.
GameData::GameData(eChannels const channels)
    : m_bMusicOn(false),
      m_bVoiceOn(false),
      m_bSFXOn(false),
      m_iCurrLevel(0),
      m_iSDNumSuccess(0),
      m_iQuizGroup(1),
      m_iQuizIndex(0),
      m_iTrainingType(-1),
      m_iDerbyZone(-1),
      m_bNisClosed(false),
      m_bPlayedChooseVO(false),
      m_bAllMissionsOpen(false),
      m_bAllQuizzesOpen(false),
      m_bQuizLevelLocked(false),
      m_bSMFirstTime(true),
      m_bDMFirstTime(true),
      m_bTQANormalFirstTime(true),
      m_bTQAGridFirstTime(true),
      m_bSDFirstTime(true),
      m_bTrainingReplay(false),
      m_abVehicleOwned(),
      m_abThemeOwned(),
      m_abPackOwned(),
      m_iPackMdlActive(-1),
      m_iVehicleMdlActive(-1),
      m_iThemeMdlActive(-1),
      m_uiNumExplorerPoints(0),
      m_iBalloonsPopped(0),
      m_bGetPlayerGrade(true),
      m_bFirstTimeCloud(true),
      m_bFirstTimeStorm(true),
      m_bFirstTimeTornado(true),
      m_abMissionNotice(),
      m_pCurrentSFX(nullptr),
      m_apSFXChannel(),
      m_uiNextSFXChannel(0),
      m_bGuest(false),
      m_bFirstTimeGoto(true),
      m_bFirstTimeDerby(true),
      m_bFirstTimeMissionGlobeView(true),
      m_bFirstTimeExplorerMode(true),
      m_bFirstTimeQuizMode(true),
      m_uiRankIndex(0),
      m_iNumClickFE(0),
      m_iNumButtonFE(0),
      m_bHasPlayedFrontendNis(false),
      m_bHasPlayedCompassRose(false),
      m_bHasSeenQuizMenu(false),
      m_bHasSeenTrainingMenu(false),
      m_bHasSeenMicromodMenu(false),
      m_bHasSeenJournalMenu(false),
      m_bHasSeenMainMenu(false),
      m_iGameMode(kModeMission),
      m_bCheatsEnabled(true),
      m_bLocaleUSorCA(true),
      m_szLocale(),
      m_szPackDir(nullptr),
      m_szHQLocation(nullptr) {
    // With kChannelsAtStartUp no channel is built here; SetUpSoundChannels builds them once the
    // engine is up.
    if (channels == kChannelsNow) {
        BuildSoundChannels();
    }
    // Set last, so s_pData names the newest store.
    s_pData = this;
}

GameData::~GameData() {
    ReleaseSoundChannels();
    // Only this store's own entry is cleared, so ending an older store leaves a newer one
    // reachable.
    if (s_pData == this) {
        s_pData = nullptr;
    }
}

void GameData::Reset() {
    m_bMusicOn = true;
    m_bVoiceOn = true;
    m_bSFXOn = true;
    m_iCurrLevel = 0;
    m_iQuizGroup = 1;
    m_iQuizIndex = 0;
    m_iTrainingType = -1;
    m_iDerbyZone = -1;
    m_bSMFirstTime = true;
    m_bDMFirstTime = true;
    m_bTQANormalFirstTime = true;
    m_bTQAGridFirstTime = true;
    m_bSDFirstTime = true;
    m_bFirstTimeCloud = true;
    m_bFirstTimeStorm = true;
    m_bFirstTimeTornado = true;
    m_bFirstTimeGoto = true;
    m_bFirstTimeDerby = true;
    m_bFirstTimeMissionGlobeView = true;
    m_bFirstTimeExplorerMode = true;
    m_bFirstTimeQuizMode = true;
    m_bAllMissionsOpen = false;
    m_bAllQuizzesOpen = false;
    m_bNisClosed = false;
    m_bHasSeenQuizMenu = false;
    m_bHasSeenTrainingMenu = false;
    m_bHasSeenMicromodMenu = false;
    m_bHasSeenJournalMenu = false;
    m_bHasSeenMainMenu = false;
    m_bHasPlayedFrontendNis = false;
    m_bHasPlayedCompassRose = false;
    m_iNumClickFE = 0;
    m_iNumButtonFE = 0;
    m_iPackMdlActive = -1;
    m_iVehicleMdlActive = -1;
    m_iThemeMdlActive = -1;
    m_iBalloonsPopped = 0;
    std::memset(m_abMissionNotice, 0, sizeof(m_abMissionNotice));
    // The platform's values come first: the guest flag must be known before the grade is
    // asked, so that no profile is made for the guest.
    Qorv::CSystem const system;
    m_bCheatsEnabled = system.AreCheatsEnabled();
    m_bGuest = system.GetCurrentPlayerID() == Qorv::kGuestPlayerID;
    str::cpy(m_szLocale, sizeof(m_szLocale), system.GetLocale().c_str());
    // A locale containing "-us" or "-ca", such as "en-us", counts as US or Canada. Any other
    // locale makes GetSoundByID try the UK section first.
    m_bLocaleUSorCA =
        str::isub(m_szLocale, "-us") != nullptr || str::isub(m_szLocale, "-ca") != nullptr;
    // GetMDLs fills the shared download flags. The store copies them, both sides sized by the same
    // counts, and CheckActiveContent and EnableExpansion read the store's own copy.
    GetMDLs();
    std::memcpy(m_abVehicleOwned, bVehiclesOwned, sizeof(m_abVehicleOwned));
    std::memcpy(m_abThemeOwned, bThemesOwned, sizeof(m_abThemeOwned));
    std::memcpy(m_abPackOwned, bPacksOwned, sizeof(m_abPackOwned));
    GetPlayerLevel();
}

void GameData::GetPlayerLevel() {
    // m_bGetPlayerGrade is one of the saved keys, so a save can turn the grade lookup off.
    if (m_bGuest || !m_bGetPlayerGrade) {
        return;
    }
    unsigned const grade = Qorv::CPlayerProfile(Qorv::CSystem().GetCurrentPlayerID()).GetGrade();
    DebugPrintf("Grade=%u\n", grade);
    m_iCurrLevel = grade == 255 ? 0 : grade == 0 ? 1 : 2;
}

void GameData::InitDynamicData() {
    // Load comes first because, through CheckActiveContent, it sets m_szPackDir. The icon parse
    // and the sound-id load use that directory to pick the active pack's copies of their files.
    // RebuildFireworks deletes the previous bursts itself.
    Load();
    ParseIconsFromXml();
    RebuildFireworks();
    m_cPrompt.CreateImage();
    LoadSoundIDs();
}

void GameData::CleanUp() {
    // The headquarters text and the pack directory are freed here. Until the next Load the pack
    // directory is null, so OpenPackOrTitleFile opens title files.
    FreeText(m_szHQLocation);
    DeleteFireworks();
    FreeHotspotIcons(m_lIcons);
    m_cPrompt.DeleteImage();
    FreeText(m_szPackDir);
}

// The table holds this store's field addresses, so it is built at each call. Each kind must match
// its field's type, because Save and Load cast m_pField to int, unsigned, bool, uint8_t or char*
// by the kind alone.
void GameData::GetKeys(tKey (&keys)[kKeyCount]) {
    tKey const table[kKeyCount] = {
        {"m_bFirstTimeMissionGlobeView", kBool, &m_bFirstTimeMissionGlobeView},
        {"m_bFirstTimeExplorerMode", kBool, &m_bFirstTimeExplorerMode},
        {"m_bFirstTimeGoto", kBool, &m_bFirstTimeGoto},
        {"m_bFirstTimeDerby", kBool, &m_bFirstTimeDerby},
        {"m_bFirstTimeQuizMode", kBool, &m_bFirstTimeQuizMode},
        {"strHQLocation", kText, &m_szHQLocation},
        {"m_bSDFirstTime", kBool, &m_bSDFirstTime},
        {"m_bDMFirstTime", kBool, &m_bDMFirstTime},
        {"m_bSMFirstTime", kBool, &m_bSMFirstTime},
        {"m_bTQAGridFirstTime", kBool, &m_bTQAGridFirstTime},
        {"m_bTQANormalFirstTime", kBool, &m_bTQANormalFirstTime},
        {"m_iCurrLevel", kInt, &m_iCurrLevel},
        {"m_iSDNumSuccess", kInt, &m_iSDNumSuccess},
        {"m_uiNumExplorerPoints", kUInt, &m_uiNumExplorerPoints},
        {"m_iNumClickFE", kByte, &m_iNumClickFE},
        {"m_iNumButtonFE", kByte, &m_iNumButtonFE},
        {"m_bHasPlayedCompassRose", kBool, &m_bHasPlayedCompassRose},
        {"m_bHasPlayedFrontendNis", kBool, &m_bHasPlayedFrontendNis},
        {"m_bHasSeenMainMenu", kBool, &m_bHasSeenMainMenu},
        {"m_bHasSeenQuizMenu", kBool, &m_bHasSeenQuizMenu},
        {"m_bHasSeenTrainingMenu", kBool, &m_bHasSeenTrainingMenu},
        {"m_bHasSeenMicromodMenu", kBool, &m_bHasSeenMicromodMenu},
        {"m_bHasSeenJournalMenu", kBool, &m_bHasSeenJournalMenu},
        {"m_bGetPlayerGrade", kBool, &m_bGetPlayerGrade},
        {"m_iVehicleMdlActive", kInt, &m_iVehicleMdlActive},
        {"m_iThemeMdlActive", kInt, &m_iThemeMdlActive},
        {"m_iPackMdlActive", kInt, &m_iPackMdlActive},
        {"m_bFirstTimeCloud", kBool, &m_bFirstTimeCloud},
        {"m_bFirstTimeStorm", kBool, &m_bFirstTimeStorm},
        {"m_bFirstTimeTornado", kBool, &m_bFirstTimeTornado},
        // Written with %u: an index read back as unsigned must also be written as one.
        {"m_uiRankIndex", kUInt, &m_uiRankIndex},
    };
    std::memcpy(keys, table, sizeof(table));
}

bool GameData::Save() {
    DebugPrintf("GameData::Save()\n");
    // The active vehicle and theme are taken from the micromod system first, so the save holds the
    // ones in use rather than the last loaded indexes.
    GameParts::Get().GetActiveMicromods(m_iVehicleMdlActive, m_iThemeMdlActive);
    tKey keys[kKeyCount];
    GetKeys(keys);
    SaveWriter writer(GameData::kSave, GameData::kSave.m_sFile, m_bGuest);
    for (tKey const& key : keys) {
        switch (key.m_eKind) {
            case kInt:
                writer.WriteInt(key.m_sKey, *static_cast<int*>(key.m_pField));
                break;
            case kUInt:
                writer.WriteUInt(key.m_sKey, *static_cast<unsigned*>(key.m_pField));
                break;
            case kBool:
                // Flags are written as 1 or 0 and bytes as 0 to 255, the ranges kGameKeys allows.
                writer.WriteInt(key.m_sKey, *static_cast<bool*>(key.m_pField) ? 1 : 0);
                break;
            case kByte:
                writer.WriteInt(key.m_sKey, *static_cast<std::uint8_t*>(key.m_pField));
                break;
            case kText: {
                char const* const text = *static_cast<char**>(key.m_pField);
                // With no headquarters chosen the key is left out; kGameKeys marks it as optional.
                if (text != nullptr) {
                    writer.WriteText(key.m_sKey, text);
                }
                break;
            }
        }
    }
    return writer.Finish();
}

void GameData::Load() {
    SaveReader const reader(GameData::kSave, GameData::kSave.m_sFile);
    // Null when neither file is whole. The loop then runs zero times and only CheckActiveContent
    // acts.
    xml::Element const* const root = reader.GetRoot();
    tKey keys[kKeyCount];
    GetKeys(keys);
    // Only a file that checked out whole reaches here; every entry is matched by its name.
    for (xml::Element const* entry = root != nullptr ? root->IterateChildren(nullptr) : nullptr;
         entry != nullptr; entry = root->IterateChildren(entry)) {
        char const* const value = entry->GetAttribute("value");
        for (tKey const& key : keys) {
            // An entry with no value attribute, or with a name matching no key, sets nothing. A
            // name that appears twice is applied twice, so the later value wins; for the text the
            // earlier copy is freed first.
            if (value == nullptr || str::icmp(entry->m_pName, key.m_sKey) != 0) {
                continue;
            }
            switch (key.m_eKind) {
                case kInt:
                    *static_cast<int*>(key.m_pField) = str::toInt(value);
                    break;
                case kUInt:
                    *static_cast<unsigned*>(key.m_pField) = str::toUInt(value);
                    break;
                case kBool:
                    *static_cast<bool*>(key.m_pField) = str::toInt(value) != 0;
                    break;
                case kByte:
                    *static_cast<std::uint8_t*>(key.m_pField) =
                        static_cast<std::uint8_t>(str::toInt(value));
                    break;
                case kText: {
                    char*& text = *static_cast<char**>(key.m_pField);
                    FreeText(text);
                    text = str::dup(value);
                    break;
                }
            }
        }
    }
    // Runs even when nothing was read, so the pack directory always follows the current
    // m_iPackMdlActive.
    CheckActiveContent();
}

void GameData::CheckActiveContent() {
    FreeText(m_szPackDir);
    if (m_iPackMdlActive >= 0) {
        // For example, 5, or 2 when pack 2 is not installed, becomes -1 with no directory. An
        // installed 1 gets a heap copy of pack 1's directory.
        if (m_iPackMdlActive >= kPackCount || !m_abPackOwned[m_iPackMdlActive]) {
            m_iPackMdlActive = -1;
        } else {
            m_szPackDir = str::dup(GetPackDirectory(m_iPackMdlActive));
        }
    }
    // Only negatives are evened out, so -7 becomes -1; an index at or above 0 stays as it is.
    for (int* const index : {&m_iVehicleMdlActive, &m_iThemeMdlActive}) {
        if (*index < 0) {
            *index = -1;
        }
    }
}

bool GameData::SaveExists() const {
    return SaveReader::IsWhole(GameData::kSave, GameData::kSave.m_sFile);
}

char const* GameData::GetSaveFilename() const {
    return GameData::kSave.m_sFile;
}

void GameData::ClearSaveData() {
    // Wipes the files of every owner GameParts lists. This store's fields keep their current
    // values.
    for (SaveOwner const* const owner : GameParts::Get().GetSaveOwners()) {
        SaveFile::Wipe(*owner);
    }
}

void GameData::TutorialComplete(char const* const name) {
    struct Tutorial {
        char const* m_sName;
        bool* m_pFirstTime;
    };
    Tutorial const tutorials[] = {
        {"mission_globe_view", &m_bFirstTimeMissionGlobeView},
        {"explorer_mode", &m_bFirstTimeExplorerMode},
        {"goto", &m_bFirstTimeGoto},
        {"derby", &m_bFirstTimeDerby},
        {"quiz_mode", &m_bFirstTimeQuizMode},
    };
    for (Tutorial const& tutorial : tutorials) {
        if (str::equals(name, tutorial.m_sName, true)) {
            *tutorial.m_pFirstTime = false;
            break;
        }
    }
    Save();
}

void GameData::EnableExpansion(int const pack) {
    // Freed before the check, so a bad number leaves no pack directory while m_iPackMdlActive
    // keeps its old value.
    FreeText(m_szPackDir);
    if (pack < 0 || pack >= kPackCount || !m_abPackOwned[pack]) {
        return;
    }
    m_szPackDir = str::dup(GetPackDirectory(pack));
    m_iPackMdlActive = pack;
    // Saved before the state request because the rebuilt front end's InitDynamicData loads the
    // save again. Only a saved m_iPackMdlActive survives that load and gets its directory back.
    Save();
    StateManager::s_pInstance->RequestNewState(
        kStateFrontend, reinterpret_cast<void*>(kFrontendExpansionsScreen), nullptr);
}

void GameData::DisableExpansion() {
    m_iPackMdlActive = -1;
    FreeText(m_szPackDir);
    // Same order as EnableExpansion, so the reload after the state change finds no active pack.
    Save();
    StateManager::s_pInstance->RequestNewState(
        kStateFrontend, reinterpret_cast<void*>(kFrontendExpansionsScreen), nullptr);
}

io::File* GameData::OpenPackOrTitleFile(char const* const titleFile, char const* const packFile,
                                        char* const path, unsigned const size) const {
    // With no pack, the title path goes into path for the caller's debug line, and the normal
    // lookup opens it.
    if (m_szPackDir == nullptr) {
        str::cpy(path, size, titleFile);
        return io::File::Open(titleFile, io::File::kReadBinary, false);
    }
    // With pack directory "p1" and packFile "xml/icons.xml" the path is "p1/xml/icons.xml", 16
    // characters, so size must be at least 17. A negative result, or one of size or more, means
    // the path did not fit.
    int const length = std::snprintf(path, size, "%s/%s", m_szPackDir, packFile);
    if (length < 0 || static_cast<unsigned>(length) >= size) {
        DebugPrintf("GameData: the pack's %s does not fit a path of %u characters\n", packFile,
                    size - 1);
        return nullptr;
    }
    return io::File::OpenFullPath(path, io::File::kReadBinary);
}
