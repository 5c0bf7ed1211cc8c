// The game data store: its values at load and after Reset from the device's settings, the game
// save written and read back, damaged saves (each costs its own file and nothing else), entries
// found by name, texts that must read back, the active content checked against what is owned,
// the expansion switch, and wiping the player's saves.
#include "HostSettings.h"
#include "base/Str.h"
#include "fopenAtomic.h"
#include "io/IO_KeptFile.h"
#include "progress/AdventureCards.h"
#include "progress/BadgeSystem.h"
#include "progress/MissionSystem.h"
#include "shell/GameData.h"
#include "shell/SaveFile.h"
#include "shell/StateManager.h"
#include "support/DebugCaptureGuard.h"
#include "support/SaveOwners.h"
#include "support/SaveText.h"
#include "support/ScratchTitle.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using support::Captured;

bool Exists(std::string const& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

class GameDataTest : public ::testing::Test {
protected:
    std::string SaveText() const { return support::ReadText(m_title.Profile("gamesave.save")); }
    bool WriteSave(std::string const& text) const {
        return support::WriteFile(m_title.Profile("gamesave.save"), text);
    }
    // A whole save of the store as it is, with the magic number 77, and no copy beside it: the
    // file that cases change.
    std::string Written() {
        int (*const random)() = SaveWriter::s_pRandom;
        SaveWriter::s_pRandom = [] { return 77; };
        bool const saved = m_data.Save();
        SaveWriter::s_pRandom = random;
        std::remove(m_title.Profile("gamesave.save.bak").c_str());
        EXPECT_TRUE(saved);
        return SaveText();
    }
    // Files of the other owners that a damaged game save must leave alone.
    std::vector<std::string> const m_aOthers = {"missionsave.save", "missionsave.save_expan_1",
                                                "quizsave.save",    "badgesave.save",
                                                "cardssave.save",   "funfactssave.save"};
    void WriteOthers() const {
        for (std::string const& name : m_aOthers) {
            ASSERT_TRUE(support::WriteFile(m_title.Profile(name), std::string("<savegame/>")));
        }
    }

    support::DebugCaptureGuard m_quiet;
    support::ScratchTitle m_title{"gamedata"};
    GameData m_data;
};

TEST_F(GameDataTest, StartsWithTheValuesOfANewGame) {
    EXPECT_EQ(GameData::s_pData, &m_data);
    EXPECT_EQ(m_data.m_iQuizGroup, 1);
    EXPECT_EQ(m_data.m_iTrainingType, -1);
    EXPECT_EQ(m_data.m_iPackMdlActive, -1);
    EXPECT_EQ(m_data.m_iVehicleMdlActive, -1);
    EXPECT_TRUE(m_data.m_bFirstTimeGoto);
    EXPECT_TRUE(m_data.m_bSDFirstTime);
    EXPECT_TRUE(m_data.m_bCheatsEnabled);
    EXPECT_TRUE(m_data.m_bLocaleUSorCA);
    EXPECT_FALSE(m_data.m_bMusicOn);
    EXPECT_EQ(m_data.m_szHQLocation, nullptr);
    EXPECT_EQ(m_data.m_szPackDir, nullptr);
    EXPECT_STREQ(m_data.GetSaveFilename(), "gamesave.save");
    EXPECT_FALSE(m_data.SaveExists());
}

TEST_F(GameDataTest, ResetTakesThePlayerGradeLocaleAndCheatsFromTheDevice) {
    struct Case {
        int m_iPlayer;
        unsigned m_uiGrade;
        char const* m_sLocale;
        bool m_bCheats;
        bool m_bGuest;
        int m_iLevel;
        bool m_bUSorCA;
    };
    Case const cases[] = {
        {1, 3, "en-us", true, false, 2, true},
        {1, 255, "en-gb", false, false, 0, false},
        {1, 0, "fr-CA", false, false, 1, true},
        {2, 8, "EN-US", false, false, 2, true},
        {1, 1, "de-de", false, false, 2, false},
        // The guest: no profile is asked for a grade, so the level stays at 0.
        {3, 3, "en-us", false, true, 0, true},
    };
    for (Case const& c : cases) {
        HostSetPlayerID(c.m_iPlayer);
        HostSetPlayerGrade(c.m_iPlayer, c.m_uiGrade);
        HostSetLocale(c.m_sLocale);
        HostSetCheats(c.m_bCheats);
        m_data.m_iCurrLevel = 7;
        m_data.m_bFirstTimeGoto = false;
        support::ClearCaptured();
        m_data.Reset();
        std::string const what = std::to_string(c.m_iPlayer) + " " + c.m_sLocale;
        EXPECT_EQ(m_data.m_bGuest, c.m_bGuest) << what;
        EXPECT_EQ(m_data.m_iCurrLevel, c.m_iLevel) << what;
        EXPECT_EQ(m_data.m_bLocaleUSorCA, c.m_bUSorCA) << what;
        EXPECT_EQ(m_data.m_bCheatsEnabled, c.m_bCheats) << what;
        EXPECT_STREQ(m_data.m_szLocale, c.m_sLocale) << what;
        EXPECT_TRUE(m_data.m_bFirstTimeGoto) << what;
        EXPECT_EQ(Captured().find("Grade=") != std::string::npos, !c.m_bGuest) << what;
    }
    // The locale is kept to 31 characters; a grade that may not set the level leaves it.
    HostSetPlayerID(1);
    HostSetLocale("xx-yy-a-locale-of-far-more-than-31-characters");
    m_data.Reset();
    EXPECT_STREQ(m_data.m_szLocale, "xx-yy-a-locale-of-far-more-than");
    m_data.m_bGetPlayerGrade = false;
    m_data.m_iCurrLevel = 1;
    m_data.GetPlayerLevel();
    EXPECT_EQ(m_data.m_iCurrLevel, 1);
}

TEST_F(GameDataTest, TheGameSaveReadsBackEveryValue) {
    m_data.m_bFirstTimeMissionGlobeView = false;
    m_data.m_bFirstTimeDerby = false;
    m_data.m_bTQAGridFirstTime = false;
    m_data.m_iCurrLevel = 2;
    m_data.m_iSDNumSuccess = -17;
    m_data.m_uiNumExplorerPoints = 4000000000u;
    m_data.m_iNumClickFE = 2;
    m_data.m_iNumButtonFE = 3;
    m_data.m_bHasPlayedCompassRose = true;
    m_data.m_bHasSeenJournalMenu = true;
    m_data.m_bGetPlayerGrade = false;
    m_data.m_bFirstTimeStorm = false;
    m_data.m_uiRankIndex = 3000000000u;
    m_data.m_szHQLocation = str::dup("south_america");
    ASSERT_TRUE(m_data.Save());
    std::string const text = SaveText();
    std::string const opening = "<savegame>\n\t\t<iMagicNumber value=\"";
    EXPECT_EQ(text.compare(0, opening.size(), opening), 0) << text;
    EXPECT_NE(text.find("\t\t<strHQLocation value=\"south_america\"/>\n"), std::string::npos);
    EXPECT_NE(text.find("\t\t<m_uiRankIndex value=\"3000000000\"/>\n"), std::string::npos);
    std::size_t const sealAt = text.size() - io::KeptFile::kSealSize;
    EXPECT_EQ(text.substr(sealAt - 12, 12), "</savegame>\n");
    EXPECT_EQ(text.compare(sealAt, 9, io::KeptFile::kSealStart), 0) << text;

    GameData loaded;
    loaded.Load();
    EXPECT_FALSE(loaded.m_bFirstTimeMissionGlobeView);
    EXPECT_TRUE(loaded.m_bFirstTimeExplorerMode);
    EXPECT_FALSE(loaded.m_bFirstTimeDerby);
    EXPECT_FALSE(loaded.m_bTQAGridFirstTime);
    EXPECT_EQ(loaded.m_iCurrLevel, 2);
    EXPECT_EQ(loaded.m_iSDNumSuccess, -17);
    EXPECT_EQ(loaded.m_uiNumExplorerPoints, 4000000000u);
    EXPECT_EQ(loaded.m_iNumClickFE, 2);
    EXPECT_EQ(loaded.m_iNumButtonFE, 3);
    EXPECT_TRUE(loaded.m_bHasPlayedCompassRose);
    EXPECT_TRUE(loaded.m_bHasSeenJournalMenu);
    EXPECT_FALSE(loaded.m_bGetPlayerGrade);
    EXPECT_FALSE(loaded.m_bFirstTimeStorm);
    EXPECT_EQ(loaded.m_uiRankIndex, 3000000000u);
    ASSERT_NE(loaded.m_szHQLocation, nullptr);
    EXPECT_STREQ(loaded.m_szHQLocation, "south_america");
    loaded.CleanUp();
    m_data.CleanUp();
    EXPECT_EQ(m_data.m_szHQLocation, nullptr);
}

// Each damaged file gives the values the store had (here: a new game's), costs that file alone,
// and says why. The file of each case is the good save below, changed: a damage anywhere in it
// costs all of it, never only the values it touched.
TEST_F(GameDataTest, ADamagedGameSaveCostsItsOwnFileAndNothingElse) {
    m_data.m_iCurrLevel = 2;
    m_data.m_szHQLocation = str::dup("asia");
    // As a release before the seal wrote it: today's check alone judges it.
    std::string const good = support::Unsealed(Written());
    m_data.CleanUp();
    m_data.m_iCurrLevel = 0;
    // The good save with one line changed.
    auto const changed = [&good](std::string const& line, std::string const& into) {
        std::size_t const at = good.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        return good.substr(0, at) + into + good.substr(at + line.size());
    };
    std::string const points = "\t\t<m_uiNumExplorerPoints value=\"0\"/>\n";
    std::string const level = "\t\t<m_iCurrLevel value=\"2\"/>\n";
    // The first magic number and the line after it swapped: "<savegame>\n" is 11 bytes.
    std::size_t const magicEnd = good.find('\n', 11) + 1;
    std::size_t const nextEnd = good.find('\n', magicEnd) + 1;
    std::string const swapped = good.substr(0, 11) + good.substr(magicEnd, nextEnd - magicEnd) +
                                good.substr(11, magicEnd - 11) + good.substr(nextEnd);
    struct Case {
        char const* m_sWhat;
        std::string m_sText;
        bool m_bDeleted;
        char const* m_sLine;
    };
    Case const cases[] = {
        {"magic numbers differ",
         "<savegame><iMagicNumber value=\"5\"/><m_iCurrLevel value=\"2\"/>"
         "<iOtherMagicNumber value=\"6\"/></savegame>",
         true,
         "GameData::Load: gamesave.save: Magic numbers not as magic as you might like: 5 6\n"},
        {"magic numbers 0",
         "<savegame><iMagicNumber value=\"0\"/><m_iCurrLevel value=\"2\"/>"
         "<iOtherMagicNumber value=\"0\"/></savegame>",
         true, "Magic numbers not as magic as you might like: 0 0\n"},
        {"cut off before the last magic number", good.substr(0, 70), true,
         "Magic numbers not as magic as you might like: 77 0\n"},
        {"cut off inside the last line", good.substr(0, good.size() - 15), true,
         "gamesave.save is cut off before its closing tag\n"},
        {"cut off before its closing tag", good.substr(0, good.size() - 5), true, "cut off"},
        {"another owner's root",
         "<savecards><iMagicNumber value=\"77\"/><m_iCurrLevel "
         "value=\"2\"/><iOtherMagicNumber value=\"77\"/></savecards>",
         true, "Magic numbers not as magic as you might like: 0 0\n"},
        {"a line of NUL bytes", changed(points, std::string(points.size() - 1, '\0') + "\n"), true,
         "gamesave.save is damaged: byte "},
        {"a control byte in a text", changed("asia", "as\x01ia"), true,
         "gamesave.save is damaged: byte "},
        // The reading stops there, before the last magic number.
        {"a byte that stops the reading",
         changed(points, "\t\t<m_uiNumExplorerPoints value=\"0\"/~\n"), true,
         "Magic numbers not as magic as you might like: 77 0\n"},
        {"unreadable text after the last value", changed("</savegame>", "\t\t<>\n</savegame>"),
         true, "gamesave.save is damaged: its reading stopped at unreadable text"},
        {"a misnamed attribute", changed(points, "\t\t<m_uiNumExplorerPoints valeu=\"0\"/>\n"),
         true, "gamesave.save is damaged: a value of m_uiNumExplorerPoints does not read whole"},
        {"a value without an attribute", changed(points, "\t\t<m_uiNumExplorerPoints/>\n"), true,
         "a value of m_uiNumExplorerPoints does not read whole"},
        {"a second attribute",
         changed(points, "\t\t<m_uiNumExplorerPoints value=\"0\" value=\"9\"/>\n"), true,
         "a value of m_uiNumExplorerPoints does not read whole"},
        {"a number with more after it", changed(level, "\t\t<m_iCurrLevel value=\"2x\"/>\n"), true,
         "a value of m_iCurrLevel does not read whole"},
        {"a number out of its range",
         changed(points, "\t\t<m_uiNumExplorerPoints value=\"4294967296\"/>\n"), true,
         "a value of m_uiNumExplorerPoints does not read whole"},
        {"a negative unsigned number",
         changed(points, "\t\t<m_uiNumExplorerPoints value=\"-1\"/>\n"), true,
         "a value of m_uiNumExplorerPoints does not read whole"},
        {"a misnamed key", changed(points, "\t\t<m_uiNumExplorerPoinus value=\"0\"/>\n"), true,
         "it holds m_uiNumExplorerPoinus, a key its writer never writes"},
        {"a key gone", changed(points, ""), true, "it lacks m_uiNumExplorerPoints"},
        {"a key twice", changed(points, points + "\t\t<m_uiNumExplorerPoints value=\"300\"/>\n"),
         true, "it holds m_uiNumExplorerPoints more than once"},
        {"a key in another case", changed(points, "\t\t<M_UINUMEXPLORERPOINTS value=\"0\"/>\n"),
         true, "it holds M_UINUMEXPLORERPOINTS, a key its writer never writes"},
        {"the headquarters twice",
         changed(level, level + "\t\t<strHQLocation value=\"europe\"/>\n"), true,
         "it holds strHQLocation more than once"},
        {"a magic number twice", changed(level, level + "\t\t<iMagicNumber value=\"77\"/>\n"), true,
         "it holds iMagicNumber, a key its writer never writes"},
        {"the magic numbers not first and last", swapped, true,
         "its magic numbers are not its first and last values"},
        {"empty", "", false, "GAME SAVE DATA CORRUPT"},
        {"no element", "not a save at all", false, "GAME SAVE DATA CORRUPT"},
        {"unreadable text", "<?>", false, "gamesave.save: unreadable text at byte 1 of 3"},
    };
    for (Case const& c : cases) {
        WriteOthers();
        ASSERT_TRUE(WriteSave(c.m_sText));
        support::ClearCaptured();
        GameData loaded;
        loaded.Load();
        EXPECT_EQ(loaded.m_iCurrLevel, 0) << c.m_sWhat;
        EXPECT_EQ(loaded.m_szHQLocation, nullptr) << c.m_sWhat;
        EXPECT_EQ(Exists(m_title.Profile("gamesave.save")), !c.m_bDeleted) << c.m_sWhat;
        for (std::string const& other : m_aOthers) {
            EXPECT_TRUE(Exists(m_title.Profile(other))) << c.m_sWhat << ": " << other;
        }
        EXPECT_NE(Captured().find(c.m_sLine), std::string::npos) << c.m_sWhat << "\n" << Captured();
        EXPECT_NE(Captured().find("GameData::Load: neither gamesave.save nor a copy of it is "
                                  "whole; nothing is read from them\n"),
                  std::string::npos)
            << c.m_sWhat;
        EXPECT_FALSE(loaded.SaveExists()) << c.m_sWhat;
        loaded.CleanUp();
    }
    // The good file itself, and then a missing one.
    ASSERT_TRUE(WriteSave(good));
    EXPECT_TRUE(m_data.SaveExists());
    m_data.Load();
    EXPECT_EQ(m_data.m_iCurrLevel, 2);
    // The copy its reading wrote beside it goes with it.
    EXPECT_EQ(support::ReadText(m_title.Profile("gamesave.save.bak")), good);
    std::remove(m_title.Profile("gamesave.save").c_str());
    std::remove(m_title.Profile("gamesave.save.bak").c_str());
    support::ClearCaptured();
    m_data.m_iCurrLevel = 1;
    m_data.Load();
    EXPECT_EQ(m_data.m_iCurrLevel, 1);
    EXPECT_NE(Captured().find("GAME SAVE DATA NOT FOUND"), std::string::npos);
    m_data.CleanUp();
}

// What follows the values decides whether a file is whole: the root's closing tag, in any case as
// the root itself, and after it no more markup; text, white space, NUL bytes, comments and
// declarations after it are passed over.
TEST_F(GameDataTest, AFileIsWholeWhenNoMarkupFollowsTheRootsClosingTag) {
    m_data.m_iCurrLevel = 2;
    std::string const written = support::Unsealed(Written());
    m_data.m_iCurrLevel = 0;
    std::string const values =
        "<SaveGame>" + written.substr(10, written.size() - 10 - std::strlen("</savegame>\n"));
    struct Case {
        std::string m_sTail;
        bool m_bWhole;
    };
    Case const cases[] = {
        {"</savegame>\n", true},
        {"</savegame>", true},
        {"</SAVEGAME>\n", true},
        {"</ savegame >\n", true},
        {"</savegame>\n<!-- kept by hand -->\n", true},
        {"</savegame><!-- <savegame> -->", true},
        {"</savegame>\n<?note?>\n", true},
        {"</savegame>\n\n \t\r\n", true},
        {std::string("</savegame>\n\0\0\0\0", 16), true},
        {"</savegame>\nwords after it\n", true},
        {"</savegame>\n<!-- never closed", true},
        {"", false},
        {"</savegame", false},
        {"</savegam>\n", false},
        {"</savegames>\n", false},
        {"</savecards>\n", false},
        {"</savegame>\n<savegame>\n", false},
        {"</savegame>\n<m_iCurrLevel value=\"3\"/>\n", false},
        {"</savegame>\n</other>\n", false},
    };
    for (Case const& c : cases) {
        std::string const what = "tail \"" + c.m_sTail + "\"";
        // Alone, as each reading of a whole one writes its copy.
        std::remove(m_title.Profile("gamesave.save.bak").c_str());
        ASSERT_TRUE(WriteSave(values + c.m_sTail)) << what;
        GameData loaded;
        loaded.Load();
        EXPECT_EQ(loaded.m_iCurrLevel, c.m_bWhole ? 2 : 0) << what;
        EXPECT_EQ(Exists(m_title.Profile("gamesave.save")), c.m_bWhole) << what;
        loaded.CleanUp();
    }
}

// A save killed before its rename leaves its temporary file; the next save of that file removes
// those of its own name, and no other file's, nor the temporary of a write still open.
TEST_F(GameDataTest, ASaveRemovesTheTemporariesThatKilledSavesOfItsFileLeft) {
    std::vector<std::string> const stale = {"gamesave.save.atomicAb12Cd",
                                            "gamesave.save.atomic000000"};
    std::vector<std::string> const others = {
        "missionsave.save.atomicAb12Cd", "gamesave.save_expan_1.atomicAb12Cd",
        "xgamesave.save.atomicAb12Cd",   "gamesave.save.atomicAb12",
        "gamesave.save.atomicAb12Cd7",   "gamesave.save.atomicAb-2Cd",
        "gamesave.save.atomicAb12Cd.bak"};
    ASSERT_TRUE(m_data.Save());
    for (std::string const& name : stale) {
        ASSERT_TRUE(support::WriteFile(m_title.Profile(name), std::string("<savegame>\n")));
    }
    for (std::string const& name : others) {
        ASSERT_TRUE(support::WriteFile(m_title.Profile(name), std::string("<savegame>\n")));
    }
    FILE* const open = fopenAtomic(m_title.Profile("gamesave.save").c_str(), "w");
    ASSERT_NE(open, nullptr);
    m_data.m_iCurrLevel = 2;
    ASSERT_TRUE(m_data.Save());
    for (std::string const& name : stale) {
        EXPECT_FALSE(Exists(m_title.Profile(name))) << name;
    }
    for (std::string const& name : others) {
        EXPECT_TRUE(Exists(m_title.Profile(name))) << name;
    }
    // The write still open goes in place when it closes.
    std::fputs("<savegame/>", open);
    EXPECT_EQ(fcloseAtomic(open), 0);
    EXPECT_EQ(SaveText(), "<savegame/>");
}

// Entries are found by name, in any order and any case; an 8-bit counter keeps the low 8 bits.
TEST_F(GameDataTest, EntriesAreFoundByNameInAnyOrderAndCase) {
    m_data.m_uiNumExplorerPoints = 250;
    m_data.m_bFirstTimeGoto = false;
    std::string const written = support::Unsealed(Written());
    m_data.m_uiNumExplorerPoints = 0;
    m_data.m_bFirstTimeGoto = true;
    // The value lines in reverse order between the magic numbers.
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < written.size();) {
        std::size_t const next = written.find('\n', start) + 1;
        lines.push_back(written.substr(start, next - start));
        start = next;
    }
    std::reverse(lines.begin() + 2, lines.end() - 2);
    std::string text;
    for (std::string const& line : lines) {
        text += line;
    }
    std::string const buttons = "<m_iNumButtonFE value=\"0\"/>";
    text.replace(text.find(buttons), buttons.size(), "<M_INUMBUTTONFE value=\"259\"/>");
    std::string const go = "<m_bFirstTimeGoto ";
    text.replace(text.find(go), go.size(), "<M_BFIRSTTIMEGOTO ");
    // Sealed as written: such a file is read whole, never judged by the writer's shape, and kept.
    ASSERT_TRUE(WriteSave(support::Sealed(text)));
    support::ClearCaptured();
    m_data.Load();
    EXPECT_EQ(m_data.m_uiNumExplorerPoints, 250u);
    EXPECT_FALSE(m_data.m_bFirstTimeGoto);
    EXPECT_EQ(m_data.m_iNumButtonFE, 3);
    EXPECT_TRUE(m_data.m_bFirstTimeDerby);
    EXPECT_TRUE(Exists(m_title.Profile("gamesave.save")));
    EXPECT_NE(Captured().find("GameData::Load: gamesave.save is read as its seal says it was "
                              "written, though it holds M_"),
              std::string::npos)
        << Captured();
    // Without its seal, and alone as the last release may have left it, the same text is
    // damaged: keys are as the writer writes them.
    std::remove(m_title.Profile("gamesave.save.bak").c_str());
    ASSERT_TRUE(WriteSave(text));
    m_data.m_uiNumExplorerPoints = 0;
    m_data.Load();
    EXPECT_EQ(m_data.m_uiNumExplorerPoints, 0u);
    EXPECT_FALSE(Exists(m_title.Profile("gamesave.save")));
}

// The magic number is the random source's draw, except that a draw of 0, which no check passes,
// is written as 1.
TEST_F(GameDataTest, AMagicNumberDrawnAs0IsWrittenAs1) {
    struct Case {
        int (*m_pDraw)();
        char const* m_sWritten;
    };
    Case const cases[] = {
        {[] { return 0; }, "1"},
        {[] { return 7; }, "7"},
    };
    int (*const random)() = SaveWriter::s_pRandom;
    for (Case const& c : cases) {
        SaveWriter::s_pRandom = c.m_pDraw;
        m_data.m_iCurrLevel = 2;
        bool const saved = m_data.Save();
        SaveWriter::s_pRandom = random;
        ASSERT_TRUE(saved) << c.m_sWritten;
        std::string const text = SaveText();
        std::string const value = std::string(" value=\"") + c.m_sWritten + "\"/>\n";
        EXPECT_NE(text.find("<iMagicNumber" + value), std::string::npos) << text;
        EXPECT_NE(text.find("<iOtherMagicNumber" + value), std::string::npos) << text;
        GameData loaded;
        loaded.Load();
        EXPECT_EQ(loaded.m_iCurrLevel, 2) << c.m_sWritten;
        loaded.CleanUp();
    }
}

TEST_F(GameDataTest, OnlyTextsThatReadBackAreWritten) {
    for (char const* const text : {"<Zone & Co>", "", "tab\there", "a/b\\c"}) {
        m_data.m_szHQLocation = str::dup(text);
        ASSERT_TRUE(m_data.Save()) << text;
        m_data.CleanUp();
        m_data.Load();
        ASSERT_NE(m_data.m_szHQLocation, nullptr) << text;
        EXPECT_STREQ(m_data.m_szHQLocation, text);
        m_data.CleanUp();
    }
    // A double quote would end the value early, a text too long for its line would be cut, and
    // a control byte is one no save holds: the entry is left out, the rest is saved.
    std::string const longest(SaveWriter::kLineSize - 30, 'n');
    for (std::string const& text : {std::string("the \"big\" one"), longest + "n",
                                    std::string("Eu\x01rope"), std::string("Eu\x7frope")}) {
        m_data.m_szHQLocation = str::dup(text.c_str());
        m_data.m_iCurrLevel = 2;
        support::ClearCaptured();
        ASSERT_TRUE(m_data.Save());
        EXPECT_NE(Captured().find("strHQLocation cannot be written"), std::string::npos);
        m_data.CleanUp();
        GameData loaded;
        loaded.Load();
        EXPECT_EQ(loaded.m_szHQLocation, nullptr);
        EXPECT_EQ(loaded.m_iCurrLevel, 2);
        m_data.m_iCurrLevel = 0;
    }
    // The longest text that fits its line.
    m_data.m_szHQLocation = str::dup(longest.c_str());
    ASSERT_TRUE(m_data.Save());
    m_data.CleanUp();
    m_data.Load();
    ASSERT_NE(m_data.m_szHQLocation, nullptr);
    EXPECT_EQ(m_data.m_szHQLocation, longest);
    m_data.CleanUp();
}

// The active pack is a number 0 to 3: one that is not installed, or lies outside, is dropped;
// one that is stays over any number of state changes. The active vehicle and theme are indexes in
// the micromod list, which only the micromod system can check: the store keeps them as saved.
TEST_F(GameDataTest, ActiveContentIsCheckedAgainstWhatIsInstalled) {
    struct Case {
        int m_iVehicle;
        int m_iTheme;
        int m_iPack;
        int m_iVehicleAfter;
        int m_iThemeAfter;
        int m_iPackAfter;
    };
    // Owned: vehicle 1, theme 2, pack 2 (in "packdir").
    Case const cases[] = {
        {1, 2, 2, 1, 2, 2},     {0, 1, 1, 0, 1, -1},      {3, 3, 4, 3, 3, -1},
        {7, 42, 99, 7, 42, -1}, {-1, -1, -1, -1, -1, -1}, {-5, -9, -1, -1, -1, -1},
    };
    std::string const packDirectory = m_title.Root() + "/packdir";
    ASSERT_TRUE(support::WriteFile(packDirectory + "/pack.txt", std::string("2")));
    HostAddDownload(1, packDirectory.c_str());
    m_data.Reset();
    m_data.m_abVehicleOwned[1] = true;
    m_data.m_abThemeOwned[2] = true;
    ASSERT_TRUE(m_data.m_abPackOwned[2]);
    for (Case const& c : cases) {
        m_data.m_iVehicleMdlActive = c.m_iVehicle;
        m_data.m_iThemeMdlActive = c.m_iTheme;
        m_data.m_iPackMdlActive = c.m_iPack;
        for (int change = 0; change < 3; ++change) {
            ASSERT_TRUE(m_data.Save());
            m_data.CleanUp();
            m_data.Load();
        }
        EXPECT_EQ(m_data.m_iVehicleMdlActive, c.m_iVehicleAfter) << c.m_iVehicle;
        EXPECT_EQ(m_data.m_iThemeMdlActive, c.m_iThemeAfter) << c.m_iTheme;
        EXPECT_EQ(m_data.m_iPackMdlActive, c.m_iPackAfter) << c.m_iPack;
        if (c.m_iPackAfter >= 0) {
            ASSERT_NE(m_data.m_szPackDir, nullptr);
            EXPECT_EQ(m_data.m_szPackDir, packDirectory);
        } else {
            EXPECT_EQ(m_data.m_szPackDir, nullptr) << c.m_iPack;
            EXPECT_NE(SaveText().find("<m_iPackMdlActive value=\"-1\"/>"), std::string::npos);
        }
        m_data.CleanUp();
    }
}

TEST_F(GameDataTest, TheExpansionSwitchSavesAndRebuildsTheFrontEnd) {
    StateManager states;
    std::string const packDirectory = m_title.Root() + "/packs/one";
    ASSERT_TRUE(support::WriteFile(packDirectory + "/pack.txt", std::string("1")));
    HostAddDownload(1, packDirectory.c_str());
    m_data.Reset();

    // A pack that is not installed: no directory, no save, the screen stays.
    m_data.EnableExpansion(3);
    m_data.EnableExpansion(-1);
    EXPECT_EQ(m_data.m_szPackDir, nullptr);
    EXPECT_FALSE(m_data.SaveExists());
    EXPECT_EQ(states.GetPhase(), StateManager::kPhaseRunning);

    m_data.EnableExpansion(1);
    ASSERT_NE(m_data.m_szPackDir, nullptr);
    EXPECT_EQ(m_data.m_szPackDir, packDirectory);
    EXPECT_EQ(m_data.m_iPackMdlActive, 1);
    EXPECT_NE(SaveText().find("<m_iPackMdlActive value=\"1\"/>"), std::string::npos);
    EXPECT_EQ(states.GetPhase(), StateManager::kPhaseRequested);
    EXPECT_EQ(states.GetRequestedState(), kStateFrontend);
    // The progress saves take the pack's names now; the game and badge saves never do.
    char name[SaveFile::kNameSize];
    SaveFile::GetName(MissionSystem::kSave, name);
    EXPECT_STREQ(name, "missionsave.save_expan_1");
    SaveFile::GetName(AdventureCards::kSave, name);
    EXPECT_STREQ(name, "cardssave.save_expan_1");
    SaveFile::GetName(GameData::kSave, name);
    EXPECT_STREQ(name, "gamesave.save");
    SaveFile::GetName(BadgeSystem::kSave, name);
    EXPECT_STREQ(name, "badgesave.save");

    m_data.DisableExpansion();
    EXPECT_EQ(m_data.m_iPackMdlActive, -1);
    EXPECT_EQ(m_data.m_szPackDir, nullptr);
    EXPECT_NE(SaveText().find("<m_iPackMdlActive value=\"-1\"/>"), std::string::npos);
    SaveFile::GetName(MissionSystem::kSave, name);
    EXPECT_STREQ(name, "missionsave.save");
}

TEST_F(GameDataTest, ClearingDeletesEverySaveOfThePlayer) {
    support::OwnersParts const parts;
    WriteOthers();
    std::vector<std::string> names = m_aOthers;
    for (int pack = 0; pack < 4; ++pack) {
        for (char const* const base :
             {"missionsave.save", "quizsave.save", "cardssave.save", "funfactssave.save"}) {
            names.push_back(std::string(base) + "_expan_" + std::to_string(pack));
        }
    }
    // Each with its copy.
    for (std::size_t i = 0, count = names.size(); i < count; ++i) {
        names.push_back(names[i] + ".bak");
    }
    for (std::string const& name : names) {
        ASSERT_TRUE(support::WriteFile(m_title.Profile(name), std::string("x")));
    }
    ASSERT_TRUE(m_data.Save());
    ASSERT_TRUE(support::WriteFile(m_title.Profile("unrelated.txt"), std::string("x")));
    m_data.ClearSaveData();
    for (std::string const& name : names) {
        EXPECT_FALSE(Exists(m_title.Profile(name))) << name;
    }
    EXPECT_FALSE(m_data.SaveExists());
    EXPECT_TRUE(Exists(m_title.Profile("unrelated.txt")));
    EXPECT_NE(Captured().find("MissionSystem: Save data wiped: missionsave.save\n"),
              std::string::npos);
}

TEST_F(GameDataTest, SavesMakeThePlayersDirectoryButNeverTheGuests) {
    std::string const profiles = m_title.Root() + "/profiles/";
    HostSetPlayerID(2);
    ASSERT_TRUE(m_data.Save());
    EXPECT_TRUE(Exists(profiles + "player2/gamesave.save"));

    HostSetPlayerID(3);
    m_data.Reset();
    ASSERT_TRUE(m_data.Save());
    EXPECT_FALSE(Exists(profiles + "player3"));
    EXPECT_TRUE(Exists(m_title.Local("gamesave.save")));
    // A finished tutorial saves, whatever its name.
    std::remove(m_title.Local("gamesave.save").c_str());
    m_data.TutorialComplete("no_such_tutorial");
    EXPECT_TRUE(Exists(m_title.Local("gamesave.save")));
    m_data.TutorialComplete("derby");
    EXPECT_FALSE(m_data.m_bFirstTimeDerby);
    m_data.ClearSaveData();
    EXPECT_FALSE(Exists(m_title.Local("gamesave.save")));
}

}  // namespace
