// The game data store's sound against the audio service stand-in on its virtual clock: sound-id
// lookup (US and UK locales, an expansion pack's table, stock sounds, missing ids), the effect
// channels' rotation, voice queueing, spoken numbers, the limited menu prompts, music, pack
// files and over-long names, the operations by name and handle, and the sample title's table.
#include "support/ChannelFixture.h"

#include "CSystemData.h"
#include "HostSettings.h"
#include "base/Str.h"
#include "core/LinkedList.h"
#include "shell/GameData.h"
#include "shell/SoundIDs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using audiotest::ChannelTest;
using support::Captured;
using support::ClearCaptured;

constexpr char kTable[] = R"(<?xml version="1.0"?>
<!-- The test title's sounds. -->
<sound_id>
  <sound id="HELLO" filename="audio/hello_us.wav"/>
  <SOUND id="BOTH" filename="audio/both_us.wav"/>
  <sound id="BOTH" filename="audio/both_later.wav"/>
  <other id="OTHER" filename="audio/other.wav"/>
  <sound id="NOFILE"/>
  <sound id="PESK_Click" filename="click.wav"/>
</sound_id>
<sound_id_uk>
  <sound id="BOTH" filename="audio/both_uk.wav"/>
  <sound id="UKONLY" filename="audio/ukonly.wav"/>
</sound_id_uk>
<sound_id>
  <sound id="THIRD" filename="audio/third.wav"/>
</sound_id>
)";

constexpr char kPackTable[] = R"(<sound_id>
  <sound id="PACKVOICE" filename="EXPN_voice.wav"/>
  <sound id="BOTH" filename="audio/both_pack.wav"/>
</sound_id>
)";

class GameSoundTest : public ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        m_data.m_bMusicOn = m_data.m_bVoiceOn = m_data.m_bSFXOn = true;
        m_data.SetUpSoundChannels();
        ClearCaptured();
    }

    void TearDown() override {
        m_data.StopAllSound();
        m_data.ReleaseSoundIDs();
        m_data.CleanUp();
        ChannelTest::TearDown();
    }

    void WriteText(std::string const& name, std::string const& text) {
        EXPECT_TRUE(m_title.WriteTitle(name, text.data(), text.size())) << name;
    }

    // The pack's directory in the scratch title, made active.
    std::string UsePack(std::string const& directory = "pack") {
        m_data.CleanUp();
        m_data.m_szPackDir = str::dup(Title(directory).c_str());
        return directory + "/";
    }

    void LoadTables(bool const usOrCanada) {
        m_data.ReleaseSoundIDs();
        m_data.m_bLocaleUSorCA = usOrCanada;
        m_data.LoadSoundIDs();
    }

    std::string Lookup(char const* const id) const {
        char const* const file = m_data.GetSoundByID(id);
        return file != nullptr ? file : "(none)";
    }

    // The channel rotation's debug lines since the capture was last cleared.
    static std::string RotationLines() {
        std::string const text = Captured();
        std::string lines;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t const end = std::min(text.find('\n', start), text.size());
            if (text.compare(start, 4, "FYI ") == 0) {
                lines += text.substr(start, end - start) + "\n";
            }
            start = end + 1;
        }
        return lines;
    }

    // What the sound plays now, under the title directory.
    std::string PlayingOn(audio::Sound const& sound) const { return Playing(sound.GetChannel()); }

    GameData m_data;
};

// ---- The sound-id table ----

TEST_F(GameSoundTest, IdsFindTheirFilesByLocaleAndPack) {
    WriteText("audio/soundid.conf", kTable);
    WriteText("pack/audio/soundid.conf", kPackTable);
    struct Case {
        char const* m_sID;
        char const* m_sUS;
        char const* m_sUK;
        char const* m_sPack;  // with the pack active, either locale
    };
    Case const cases[] = {
        {"HELLO", "audio/hello_us.wav", "audio/hello_us.wav", "(none)"},
        // The first record in file order wins; outside the US and Canada the UK section first.
        {"BOTH", "audio/both_us.wav", "audio/both_uk.wav", "audio/both_pack.wav"},
        {"UKONLY", "(none)", "audio/ukonly.wav", "(none)"},
        {"PACKVOICE", "(none)", "(none)", "EXPN_voice.wav"},
        {"PESK_Click", "click.wav", "click.wav", "(none)"},
        // Ids compare exactly; other elements, records without a file and a third section
        // count for nothing.
        {"hello", "(none)", "(none)", "(none)"},
        {"OTHER", "(none)", "(none)", "(none)"},
        {"NOFILE", "(none)", "(none)", "(none)"},
        {"THIRD", "(none)", "(none)", "(none)"},
        {"MISSING", "(none)", "(none)", "(none)"},
    };
    LoadTables(true);
    EXPECT_NE(Captured().find("without an id or a file name is skipped"), std::string::npos);
    for (Case const& c : cases) {
        EXPECT_EQ(Lookup(c.m_sID), c.m_sUS) << c.m_sID;
    }
    LoadTables(false);
    for (Case const& c : cases) {
        EXPECT_EQ(Lookup(c.m_sID), c.m_sUK) << c.m_sID;
    }
    UsePack();
    for (bool const usOrCanada : {true, false}) {
        LoadTables(usOrCanada);
        for (Case const& c : cases) {
            EXPECT_EQ(Lookup(c.m_sID), c.m_sPack) << c.m_sID << " " << usOrCanada;
        }
    }
}

TEST_F(GameSoundTest, TablesLoadOnceAndAreReleased) {
    std::string const longID(300, 'L');
    WriteText("audio/soundid.conf", std::string("<sound_id><sound id=\"") + longID +
                                        "\" filename=\"long.wav\"/></sound_id>" + kTable);
    LoadTables(true);
    // Texts are kept to 255 characters.
    EXPECT_EQ(Lookup(longID.substr(0, 255).c_str()), "long.wav");
    EXPECT_EQ(Lookup(longID.c_str()), "(none)");
    // Loaded tables stay as they are until released.
    WriteText("audio/soundid.conf",
              "<sound_id><sound id=\"NEW\" filename=\"new.wav\"/></sound_id>");
    m_data.LoadSoundIDs();
    EXPECT_EQ(Lookup("NEW"), "(none)");
    m_data.ReleaseSoundIDs();
    EXPECT_EQ(m_data.m_pSoundIDs, nullptr);
    EXPECT_EQ(m_data.m_pSoundIDsUK, nullptr);
    EXPECT_EQ(Lookup("NEW"), "(none)");
    m_data.LoadSoundIDs();
    EXPECT_EQ(Lookup("NEW"), "new.wav");
}

TEST_F(GameSoundTest, ABadOrMissingTableLeavesTheSectionsEmpty) {
    // The first element must be named exactly "sound_id"; the UK section is read all the same.
    WriteText("audio/soundid.conf",
              "<Sound_ID><sound id=\"A\" filename=\"a.wav\"/></Sound_ID>"
              "<sound_id_uk><sound id=\"B\" filename=\"b.wav\"/></sound_id_uk>");
    LoadTables(false);
    EXPECT_EQ(m_data.m_pSoundIDs->GetCount(), 0);
    EXPECT_EQ(Lookup("B"), "b.wav");
    // Damage is reported under the table's name.
    WriteText("audio/soundid.conf", "<?>");
    ClearCaptured();
    LoadTables(false);
    EXPECT_NE(Captured().find("audio/soundid.conf: unreadable text at byte 1 of 3"),
              std::string::npos)
        << Captured();
    // A pack without a table of its own has no ids at all.
    UsePack("emptypack");
    ClearCaptured();
    LoadTables(false);
    EXPECT_NE(Captured().find("Failed to load " + Title("emptypack") + "/audio/soundid.conf"),
              std::string::npos);
    EXPECT_EQ(m_data.m_pSoundIDs->GetCount(), 0);
    EXPECT_EQ(m_data.m_pSoundIDsUK->GetCount(), 0);
}

// ---- Effects ----

struct RotationCase {
    char const* m_sName;
    std::vector<bool> m_abLoops;  // of the three effects already playing
    int m_iChosen;                // the channel the fourth effect takes
    bool m_bAllLoop;
};

void PrintTo(RotationCase const& c, std::ostream* out) {
    *out << c.m_sName;
}

class RotationTest : public GameSoundTest, public ::testing::WithParamInterface<RotationCase> {};

// Three effects in one frame take the three channels; a fourth cuts off the first that does
// not loop, starting after the cursor, or the one after the cursor when all loop.
TEST_P(RotationTest, TheFourthEffectCutsOffAChannel) {
    RotationCase const& c = GetParam();
    char const* const ids[] = {"E0", "E1", "E2", "E3"};
    for (char const* const id : ids) {
        Tone(id, 0.5);
    }
    for (int i = 0; i < 3; ++i) {
        m_data.PlaySFXByID(ids[i], false, c.m_abLoops[static_cast<unsigned>(i)], math::Fixed(0.5));
        EXPECT_EQ(m_data.m_pCurrentSFX, &m_data.m_acSFX[i]);
        EXPECT_EQ(m_data.m_uiNextSFXChannel, static_cast<unsigned>(i));
        EXPECT_EQ(PlayingOn(m_data.m_acSFX[i]), ids[i]);
        EXPECT_EQ(Info(m_data.m_acSFX[i].GetChannel()).m_fVolume, math::Fixed(0.5));
    }
    EXPECT_EQ(RotationLines(), "");
    m_data.PlaySFXByID("E3", false, false, math::Fixed(1.0));
    audio::Sound const& chosen = m_data.m_acSFX[c.m_iChosen];
    EXPECT_EQ(PlayingOn(chosen), "E3");
    EXPECT_STREQ(chosen.GetName(), "E3");
    EXPECT_EQ(m_data.m_uiNextSFXChannel, static_cast<unsigned>(c.m_iChosen));
    EXPECT_EQ(m_data.m_pCurrentSFX, &chosen);
    std::string expected = "FYI - SFX Channels exceeded (GameData::GetNextAvailableChannel).\n";
    if (c.m_bAllLoop) {
        expected +=
            "FYI - All SFX Channels contain looping sounds! "
            "(GameData::GetNextAvailableChannel).\n";
    }
    EXPECT_EQ(RotationLines(), expected);
    for (int i = 0; i < 3; ++i) {
        if (i != c.m_iChosen) {
            EXPECT_EQ(PlayingOn(m_data.m_acSFX[i]), ids[i]) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Effects, RotationTest,
    ::testing::Values(RotationCase{"none_loop", {false, false, false}, 0, false},
                      RotationCase{"first_loops", {true, false, false}, 1, false},
                      RotationCase{"two_loop", {true, true, false}, 2, false},
                      RotationCase{"middle_loops", {false, true, false}, 0, false},
                      RotationCase{"all_loop", {true, true, true}, 0, true}),
    [](auto const& info) { return std::string(info.param.m_sName); });

TEST_F(GameSoundTest, AFinishedChannelIsTakenFromTheCursorOn) {
    Tone("short", 0.05);
    Tone("long", 1.0);
    m_data.PlaySFX("long", false, false, math::Fixed(1.0));
    m_data.PlaySFX("short", false, false, math::Fixed(1.0));
    m_data.PlaySFX("long", false, false, math::Fixed(1.0));
    Frames(10);
    // The cursor is at channel 2; channel 1 is the first free one after it.
    m_data.PlaySFX("short", false, false, math::Fixed(1.0));
    EXPECT_EQ(m_data.m_uiNextSFXChannel, 1u);
    EXPECT_EQ(RotationLines(), "");
}

TEST_F(GameSoundTest, StockSoundsComeFromThePlatform) {
    WriteText("audio/soundid.conf", kTable);
    LoadTables(true);
    HostSetSystemAudioPath(Title("system").c_str());
    Tone("system/click.wav", 0.5);
    Tone("system/PESK_file.wav", 0.5);
    Tone("PESK_raw.wav", 0.5);
    Tone("plain.wav", 0.5);
    m_data.PlaySFX("plain.wav", false, false, math::Fixed(0.25));
    audio::Sound* const current = m_data.m_pCurrentSFX;
    // A stock sound by id: the record's file in the platform's directory, at its own volume; the
    // current effect stays.
    m_data.PlaySFXByID("PESK_Click", false, false, math::Fixed(0.25));
    EXPECT_EQ(PlayingOn(m_data.m_acSFX[1]), "system/click.wav");
    EXPECT_STREQ(m_data.m_acSFX[1].GetName(), "PESK_Click");
    EXPECT_EQ(Info(m_data.m_acSFX[1].GetChannel()).m_fVolume, math::Fixed(1.0));
    EXPECT_EQ(m_data.m_pCurrentSFX, current);
    // By file, the same.
    m_data.PlaySFX("PESK_file.wav", false, false, math::Fixed(0.25));
    EXPECT_EQ(PlayingOn(m_data.m_acSFX[2]), "system/PESK_file.wav");
    EXPECT_EQ(m_data.m_pCurrentSFX, current);
    // A stock id without a record is a full path, and becomes the current effect.
    m_data.StopSFXIfPlaying();
    std::string const raw = Title("PESK_raw.wav");
    m_data.PlaySFXByID(raw.c_str(), false, false, math::Fixed(0.25));
    EXPECT_EQ(PlayingOn(*m_data.m_pCurrentSFX), "PESK_raw.wav");
    EXPECT_STREQ(m_data.m_pCurrentSFX->GetName(), raw.c_str());
}

// ---- Voices ----

TEST_F(GameSoundTest, VoiceLinesQueueOrCutIn) {
    WriteText("audio/soundid.conf", kTable);
    LoadTables(true);
    for (char const* const file : {"audio/hello_us.wav", "audio/both_us.wav", "UNLISTED"}) {
        Tone(file, 0.1);
    }
    m_data.PlayDialogueByID("HELLO", false);
    m_data.PlayDialogueByID("BOTH", true);
    m_data.PlayDialogueByID("UNLISTED", true);
    int const channel = m_data.m_cVoice.GetChannel();
    EXPECT_TRUE(m_data.IsDialoguePlaying("HELLO"));
    EXPECT_EQ(PlaysOn(channel, 60),
              (std::vector<std::string>{"audio/hello_us.wav", "audio/both_us.wav", "UNLISTED"}));
    EXPECT_FALSE(m_data.IsVoicePlaying());
    // Without the queue flag the line that plays is cut off.
    m_data.PlayDialogueByID("HELLO", false);
    m_data.PlayDialogue("audio/both_us.wav", false);
    EXPECT_EQ(PlaysOn(m_data.m_cVoice.GetChannel(), 60),
              (std::vector<std::string>{"audio/both_us.wav"}));
}

struct NumberCase {
    unsigned m_uiNumber;
    std::vector<std::string> m_aLines;  // the numbers of the GG_GEN_NUM_DATA lines
};

TEST_F(GameSoundTest, NumbersAreSpokenLineByLine) {
    for (int i = 1; i <= 28; ++i) {
        char id[32];
        FormatNumberedSoundID(id, sizeof(id), "GG_GEN_NUM_DATA_", static_cast<unsigned>(i));
        Tone(id, 0.02);
    }
    NumberCase const cases[] = {
        {0, {}},
        {7, {"007"}},
        {20, {"020"}},
        {21, {"020", "001"}},
        {30, {"021"}},
        {99, {"027", "009"}},
        {100, {"001", "028"}},
        {105, {"001", "028", "005"}},
        {120, {"001", "028", "020"}},
        {999, {"009", "028", "027", "009"}},
        {1000, {}},
    };
    for (NumberCase const& c : cases) {
        m_data.QueueNumberSetVo(c.m_uiNumber);
        std::vector<std::string> expected;
        for (std::string const& line : c.m_aLines) {
            expected.push_back("GG_GEN_NUM_DATA_" + line);
        }
        std::vector<std::string> const heard = m_data.IsVoicePlaying()
                                                   ? PlaysOn(m_data.m_cVoice.GetChannel(), 120)
                                                   : std::vector<std::string>();
        EXPECT_EQ(heard, expected) << c.m_uiNumber;
    }
}

// The menu prompts: three times in a player's life, each time saved; the choose prompt once per
// run, not saved.
TEST_F(GameSoundTest, LimitedPromptsPlayAndSaveUntilUsedUp) {
    for (char const* const id : {"FE_GEN_MMENU_PROMPT_001", "FE_GEN_MMENU_PROMPT_002",
                                 "FE_GEN_MMENU_PROMPT_003", "FE_GEN_CHOOSE_OPTION_001"}) {
        Tone(id, 0.02);
    }
    std::string const save = m_title.Profile("gamesave.save");
    struct Prompt {
        void (GameData::*m_pPlay)();
        std::uint8_t GameData::*m_pCount;
    };
    for (Prompt const prompt : {Prompt{&GameData::PlayButtonVO, &GameData::m_iNumButtonFE},
                                Prompt{&GameData::PlayDoubleClickVO, &GameData::m_iNumClickFE}}) {
        for (int call = 1; call <= 4; ++call) {
            std::remove(save.c_str());
            std::srand(static_cast<unsigned>(call));
            bool const odd = std::rand() % 2 != 0;
            std::srand(static_cast<unsigned>(call));
            (m_data.*prompt.m_pPlay)();
            bool const heard = call <= 3;
            EXPECT_EQ(m_data.*prompt.m_pCount, heard ? call : 3) << call;
            EXPECT_EQ(support::ReadText(save).empty(), !heard) << call;
            std::string const line = prompt.m_pPlay == &GameData::PlayButtonVO
                                         ? "FE_GEN_MMENU_PROMPT_003"
                                     : odd ? "FE_GEN_MMENU_PROMPT_001"
                                           : "FE_GEN_MMENU_PROMPT_002";
            EXPECT_EQ(m_data.IsDialoguePlaying(line.c_str()), heard) << call;
            Frames(5);
        }
    }
    std::remove(save.c_str());
    m_data.PlayFEChooseVO();
    EXPECT_TRUE(m_data.IsDialoguePlaying("FE_GEN_CHOOSE_OPTION_001"));
    EXPECT_TRUE(m_data.m_bPlayedChooseVO);
    Frames(5);
    m_data.PlayFEChooseVO();
    EXPECT_FALSE(m_data.IsVoicePlaying());
    EXPECT_TRUE(support::ReadText(save).empty());
}

// ---- Music ----

TEST_F(GameSoundTest, MusicLoopsUnlessItComesFromThePack) {
    std::string const pack = UsePack();
    Tone("SONG", 0.1);
    Tone(pack + "song.wav", 0.1);
    Tone("audio/ogg/theme.ogg", 0.1);
    m_data.PlayBGMByID("SONG", true);
    std::vector<std::string> const looped = PlaysOn(m_data.m_cMusic.GetChannel(), 30);
    EXPECT_GE(looped.size(), 3u);
    EXPECT_EQ(looped, std::vector<std::string>(looped.size(), "SONG"));
    EXPECT_TRUE(m_data.m_cMusic.IsPlaying());
    m_data.PlayBGMByID("EXPN_song.wav", true);
    EXPECT_EQ(PlaysOn(m_data.m_cMusic.GetChannel(), 30),
              std::vector<std::string>{pack + "song.wav"});
    EXPECT_FALSE(m_data.m_cMusic.IsPlaying());
    m_data.PlayBGM("theme", true);
    EXPECT_EQ(PlayingOn(m_data.m_cMusic), "audio/ogg/theme.ogg");
    EXPECT_STREQ(m_data.m_cMusic.GetName(), "theme");
    EXPECT_TRUE(m_data.m_cMusic.IsLooping());
    m_data.FadeOutBGM(math::Fixed(2.0));
    EXPECT_TRUE(Info(m_data.m_cMusic.GetChannel()).m_bFadeActive);
    EXPECT_EQ(Info(m_data.m_cMusic.GetChannel()).m_fFadeTarget, 0);
}

// ---- Expansion files and long names ----

// Only a leading "EXPN_" (any case) names a pack file; a shorter name is read no further than
// its end (each id lives in a block of exactly its size, where the sanitizer sees an over-read).
TEST_F(GameSoundTest, OnlyALeadingExpansionPrefixNamesAPackFile) {
    std::string const pack = UsePack();
    struct Case {
        char const* m_sFile;
        std::string m_sPlays;
    };
    Case const cases[] = {
        {"EXPN_a.wav", pack + "a.wav"},
        {"expn_b.wav", pack + "b.wav"},
        {"Expn_c.wav", pack + "c.wav"},
        {"MY_EXPN_d.wav", "MY_EXPN_d.wav"},
        {"EXPNe.wav", "EXPNe.wav"},
        {"EXPN", "EXPN"},
        {"EXP", "EXP"},
    };
    for (Case const& c : cases) {
        Tone(c.m_sPlays, 0.1);
        // From the C library, not the test heap, so that the sanitizer guards its end.
        std::size_t const size = std::strlen(c.m_sFile) + 1;
        std::unique_ptr<char, decltype(&std::free)> const id(static_cast<char*>(std::malloc(size)),
                                                             &std::free);
        std::memcpy(id.get(), c.m_sFile, size);
        m_data.PlayDialogueByID(id.get(), false);
        EXPECT_EQ(PlayingOn(m_data.m_cVoice), c.m_sPlays) << c.m_sFile;
        EXPECT_STREQ(m_data.m_cVoice.GetName(), c.m_sFile);
        m_data.StopDialogue();
    }
    // Through the pack's table.
    WriteText(pack + "audio/soundid.conf", kPackTable);
    Tone(pack + "voice.wav", 0.1);
    LoadTables(true);
    m_data.PlayDialogueByID("PACKVOICE", false);
    EXPECT_EQ(PlayingOn(m_data.m_cVoice), pack + "voice.wav");
    // Without an active pack the file is the title's, with a debug line.
    m_data.StopDialogue();
    m_data.CleanUp();
    Tone("EXPN_a.wav", 0.1);
    ClearCaptured();
    m_data.PlayDialogueByID("EXPN_a.wav", false);
    EXPECT_EQ(PlayingOn(m_data.m_cVoice), "EXPN_a.wav");
    EXPECT_NE(Captured().find("no expansion pack is active"), std::string::npos);
}

TEST_F(GameSoundTest, LongNamesPlayOrAreCutWithoutOverrunning) {
    // A pack directory and file names far beyond 100 characters play as they are.
    std::string const directory = "pack/" + std::string(120, 'd') + "/" + std::string(100, 'e');
    std::string const pack = UsePack(directory);
    std::string const file = std::string(80, 'f') + ".wav";
    Tone(pack + file, 0.1);
    m_data.PlayDialogueByID(("EXPN_" + file).c_str(), false);
    EXPECT_EQ(PlayingOn(m_data.m_cVoice), pack + file);
    Tone("audio/ogg/" + file.substr(0, 80) + ".ogg", 0.1);
    m_data.PlayBGM(file.substr(0, 80).c_str(), false);
    EXPECT_EQ(PlayingOn(m_data.m_cMusic), "audio/ogg/" + file.substr(0, 80) + ".ogg");
    // Paths beyond the file layer's limit are cut, with a debug line: the missing sound plays.
    std::string const huge(1500, 'h');
    ClearCaptured();
    m_data.PlayDialogueByID(("EXPN_" + huge).c_str(), false);
    EXPECT_EQ(PlayingOn(m_data.m_cVoice), audiotest::kMissingAudio);
    m_data.PlayBGM(huge.c_str(), false);
    EXPECT_EQ(PlayingOn(m_data.m_cMusic), audiotest::kMissingAudio);
    std::string const log = Captured();
    std::size_t const first = log.find("is cut to 1023");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(log.find("is cut to 1023", first + 1), std::string::npos);
    // A pack whose table path does not fit has no table.
    UsePack(std::string(1100, 'p'));
    LoadTables(true);
    EXPECT_EQ(m_data.m_pSoundIDs->GetCount(), 0);
}

// ---- By name and handle ----

TEST_F(GameSoundTest, EffectsAndVoiceAnswerByNameAndHandle) {
    Tone("E0", 0.5);
    Tone("E1", 0.5);
    m_data.PlaySFXByID("E0", false, true, math::Fixed(1.0));
    m_data.PlaySFXByID("E1", false, false, math::Fixed(1.0));
    int const handle0 = m_data.GetSFXHandle("E0");
    int const handle1 = m_data.GetSFXHandle("E1");
    EXPECT_EQ(handle0, m_data.m_acSFX[0].GetChannel());
    EXPECT_EQ(handle1, m_data.m_acSFX[1].GetChannel());
    EXPECT_EQ(m_data.GetSFXHandle("e0"), -1);
    EXPECT_TRUE(m_data.IsSFXPlaying("E0"));
    EXPECT_TRUE(m_data.IsSFXPlaying(handle1));
    EXPECT_FALSE(m_data.IsSFXPlaying("E2"));
    EXPECT_FALSE(m_data.IsSFXPlaying(handle1 + 10));

    Halvorin::Vask::tAudioPlayState state;
    m_data.PauseSFX("E0");
    m_data.PauseSFX(handle1);
    ASSERT_TRUE(DeviceState(handle0, state));
    EXPECT_TRUE(state.m_bPaused);
    ASSERT_TRUE(DeviceState(handle1, state));
    EXPECT_TRUE(state.m_bPaused);
    m_data.ResumeSFX(handle0);
    m_data.ResumeSFX("E1");
    ASSERT_TRUE(DeviceState(handle0, state));
    EXPECT_FALSE(state.m_bPaused);
    ASSERT_TRUE(DeviceState(handle1, state));
    EXPECT_FALSE(state.m_bPaused);

    m_data.StopSFXIfPlaying("E1");
    m_data.StopSFXIfPlaying("nothing");
    EXPECT_FALSE(m_data.IsSFXPlaying("E1"));
    EXPECT_TRUE(m_data.IsSFXPlaying("E0"));
    m_data.StopSFXIfPlaying(handle0);
    EXPECT_EQ(m_data.GetSFXHandle("E0"), -1);

    Tone("V", 0.5);
    m_data.PlayDialogueByID("V", false);
    int const voice = m_data.m_cVoice.GetChannel();
    EXPECT_TRUE(m_data.IsDialoguePlaying("V"));
    EXPECT_TRUE(m_data.IsDialoguePlaying(voice));
    EXPECT_FALSE(m_data.IsDialoguePlaying("W"));
    m_data.StopDialogueIfPlaying("W");
    m_data.StopDialogueIfPlaying(voice + 1);
    EXPECT_TRUE(m_data.IsVoicePlaying());
    m_data.StopDialogueIfPlaying("V");
    EXPECT_FALSE(m_data.IsVoicePlaying());
    m_data.PlayDialogueByID("V", false);
    m_data.StopDialogueIfPlaying(m_data.m_cVoice.GetChannel());
    EXPECT_FALSE(m_data.IsVoicePlaying());
}

TEST_F(GameSoundTest, AllSoundPausesResumesAndStops) {
    Tone("E", 0.5);
    m_data.PlaySFX("E", false, false, math::Fixed(1.0));
    m_data.PlayDialogue("E", false);
    m_data.PlayBGMByID("E", true);
    audio::Sound const* const sounds[] = {&m_data.m_acSFX[0], &m_data.m_cVoice, &m_data.m_cMusic};
    auto paused = [&](audio::Sound const* const sound) {
        Halvorin::Vask::tAudioPlayState state;
        return DeviceState(sound->GetChannel(), state) && state.m_bPaused;
    };
    m_data.PauseAllSound();
    for (audio::Sound const* const sound : sounds) {
        EXPECT_TRUE(paused(sound));
    }
    m_data.ResumeAllSound();
    for (audio::Sound const* const sound : sounds) {
        EXPECT_FALSE(paused(sound));
    }
    m_data.StopAllSound();
    for (audio::Sound const* const sound : sounds) {
        EXPECT_FALSE(sound->IsPlaying());
    }
    EXPECT_EQ(Halvorin::Vask::HostGetPlayingCount(), 0u);
}

TEST_F(GameSoundTest, StartUpMutesByTheThreeSwitches) {
    m_data.m_bMusicOn = false;
    m_data.m_bVoiceOn = true;
    m_data.m_bSFXOn = false;
    m_platform.m_sMissingAudioPath = nullptr;
    m_data.SetUpSoundChannels();
    EXPECT_STREQ(m_platform.m_sMissingAudioPath, "audio/missingaudio.wav");
    EXPECT_TRUE(audio::SoundManager::s_vChannelMute[audio::SoundManager::kVolumePreset2]);
    EXPECT_FALSE(audio::SoundManager::s_vChannelMute[audio::SoundManager::kVolumePreset0]);
    EXPECT_TRUE(audio::SoundManager::s_vChannelMute[audio::SoundManager::kVolumePreset1]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_data.m_apSFXChannel[i], &m_data.m_acSFX[i]);
    }
    EXPECT_EQ(m_data.m_pCurrentSFX, &m_data.m_acSFX[0]);
}

// Numbered ids carry three digits whatever the number.
TEST(SoundIDNames, NumberedIdsHaveThreeDigits) {
    struct Case {
        unsigned m_uiNumber;
        char const* m_sID;
    };
    Case const cases[] = {{1, "FE_GEN_QUIZ_RANK_001"},
                          {10, "FE_GEN_QUIZ_RANK_010"},
                          {28, "FE_GEN_QUIZ_RANK_028"},
                          {123, "FE_GEN_QUIZ_RANK_123"},
                          {1234, "FE_GEN_QUIZ_RANK_1234"}};
    for (Case const& c : cases) {
        char id[24];
        FormatNumberedSoundID(id, sizeof(id), "FE_GEN_QUIZ_RANK_", c.m_uiNumber);
        EXPECT_STREQ(id, c.m_sID);
    }
    char small[8];
    FormatNumberedSoundID(small, sizeof(small), "FE_GEN_QUIZ_RANK_", 5);
    EXPECT_STREQ(small, "FE_GEN_");
}

}  // namespace

// The sample title's table: the ids other parts of the title play, each naming a file the build
// made, the UK prompts in their own files, and the stock click where the host's platform finds it.
TEST(SampleSoundIDs, EveryIdNamesABuiltFile) {
    support::DebugCaptureGuard const quiet;
    HostSetTitlePath(GT_SAMPLE_DATA_DIR);
    HostSetSystemAudioPath(GT_SAMPLE_SYSTEM_AUDIO_DIR);
    GameData data;
    data.LoadSoundIDs();
    std::vector<std::string> ids = {"PESK_MenuSelectSfx_6",    "MUS_OPEN_NIS_001",
                                    "FE_GEN_MMENU_PROMPT_001", "FE_GEN_MMENU_PROMPT_002",
                                    "FE_GEN_MMENU_PROMPT_003", "FE_GEN_CHOOSE_OPTION_001",
                                    "FE_GEN_TITLE_SCREEN_001", "GG_GEN_ZOOM_SFX_001"};
    for (unsigned i = 1; i <= 28; ++i) {
        char id[32];
        FormatNumberedSoundID(id, sizeof(id), "GG_GEN_NUM_DATA_", i);
        ids.push_back(id);
    }
    for (bool const usOrCanada : {true, false}) {
        data.m_bLocaleUSorCA = usOrCanada;
        for (std::string const& id : ids) {
            char const* const file = data.GetSoundByID(id.c_str());
            ASSERT_NE(file, nullptr) << id;
            std::string const path = id.find("PESK") != std::string::npos
                                         ? CSystemData::Instance()->FindAudio(file)
                                         : std::string(GT_SAMPLE_DATA_DIR) + file;
            EXPECT_FALSE(support::ReadFile(path).empty()) << path;
        }
    }
    data.m_bLocaleUSorCA = false;
    EXPECT_STREQ(data.GetSoundByID("FE_GEN_MMENU_PROMPT_003"),
                 "audio/voice/uk/FE_GEN_MMENU_PROMPT_003.ogg");
    EXPECT_FALSE(
        support::ReadFile(std::string(GT_SAMPLE_DATA_DIR) + "audio/ogg/FE_GEN_TITLE_SCREEN_001.ogg")
            .empty());
    data.ReleaseSoundIDs();
    HostResetSettings();
}
