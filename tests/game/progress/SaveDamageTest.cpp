// The six progress saves damaged as flash and power cuts damage them: the child plays, the save is
// written with its copy, the file is damaged, and the next start and the save after it keep what
// the child had; with the copy damaged too, the defaults and a line naming the file; one owner's
// damage costs the others nothing; the guest leaves no file behind.
#include "HostSettings.h"
#include "ProgressFixture.h"
#include "base/Str.h"
#include "io/IO_KeptFile.h"
#include "progress/AdventureCards.h"
#include "progress/BadgeSystem.h"
#include "progress/FunFacts.h"
#include "progress/MissionSystem.h"
#include "progress/QuizSystem.h"
#include "shell/SaveFile.h"
#include "support/FullFlash.h"
#include "support/SaveOwners.h"
#include "support/SaveText.h"

#include <dirent.h>
#include <sys/stat.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

using progress_test::ProgressTest;
using support::Captured;
using support::ClearCaptured;

constexpr char kMissions[] = R"(<mission_group>
  <group1><M1/><M2/></group1>
  <group2><M3/></group2>
</mission_group>
<balloon_missions><B1/></balloon_missions>
)";

constexpr char kQuizzes[] = R"(<quizzes><quiz_group>
  <group name="Explorer" award="Compass"><quiz name="Q1"/><quiz name="Q2"/><quiz name="Q3"/></group>
  <group name="Navigator" award="Sextant"><quiz name="Q4"/><quiz name="Q5"/></group>
</quiz_group></quizzes>
)";

constexpr char kCards[] = R"(<cards>
  <card region="Europe" name="Paris"/><card region="Asia" name="Tokyo"/>
  <card region="Africa" name="Cairo"/>
</cards>
)";

constexpr char kEvents[] = R"(<events>
  <activator name="nile"><event type="fact"/></activator>
  <activator name="alps"><event type="fact"/></activator>
  <activator name="rome"><event type="fact"/></activator>
</events>
)";

constexpr char kBadges[] = R"(<badges>
  <badge name="Kids" logid="21"/><badge name="Oceans" logid="20"/><badge name="Stars" logid="28"/>
</badges>
)";

// One owner of a save: its file, the line of a value the child won (a record's first value line:
// the line after its name line) and the name line of one of its records (for the game save, the
// headquarters), how the child plays it, and what a start reads from its save, as text (saving
// again after reading when asked).
struct Owner {
    char const* m_sWhat;
    SaveOwner const* m_pOwner;
    char const* m_sValueLine;
    char const* m_sNameLine;
    void (*m_pPlay)(GameData& data);
    std::string (*m_pStart)(GameData& data, bool save);
};

std::string Bit(bool const flag) {
    return flag ? "1" : "0";
}

void PlayGame(GameData& data) {
    data.CleanUp();
    data.m_uiNumExplorerPoints = 1180;
    data.m_szHQLocation = str::dup("Europe");
    data.m_bFirstTimeGoto = false;
    data.m_bFirstTimeMissionGlobeView = false;
    data.m_bHasSeenQuizMenu = true;
    data.m_iThemeMdlActive = 1;
    ASSERT_TRUE(data.Save());
}

// A start of the game: the store as a new run has it, then the save read.
std::string StartGame(GameData& data, bool const save) {
    data.CleanUp();
    data.m_uiNumExplorerPoints = 0;
    data.m_bFirstTimeGoto = true;
    data.m_bFirstTimeMissionGlobeView = true;
    data.m_bHasSeenQuizMenu = false;
    data.m_iThemeMdlActive = -1;
    data.Load();
    std::string const text = std::to_string(data.m_uiNumExplorerPoints) + " " +
                             (data.m_szHQLocation != nullptr ? data.m_szHQLocation : "-") + " " +
                             Bit(data.m_bFirstTimeGoto) + Bit(data.m_bFirstTimeMissionGlobeView) +
                             Bit(data.m_bHasSeenQuizMenu) + " " +
                             std::to_string(data.m_iThemeMdlActive);
    if (save) {
        data.Save();
    }
    return text;
}

void PlayMissions(GameData&) {
    MissionSystem missions;
    for (char const* const name : {"M1", "M2"}) {
        missions.StartMission(name);
        missions.MissionComplete();
    }
}

std::string StartMissions(GameData&, bool const save) {
    MissionSystem const missions;
    std::string text;
    for (char const* const name : {"M1", "M2", "M3", "B1"}) {
        text += std::to_string(missions.FindMission(name)->m_eState);
    }
    text += " " + std::to_string(missions.m_uiBalloonMissionCounter);
    if (save) {
        missions.Save();
    }
    return text;
}

void PlayQuizzes(GameData&) {
    QuizSystem quizzes;
    quizzes.m_iQuizLevel = 2;
    quizzes.m_bHasCompletedFirstQuiz = true;
    quizzes.m_lRewards[4]->m_bUnlocked = true;
    quizzes.GetQuiz(0, 1)->m_eState = QuizSystem::kComplete;
    quizzes.GetQuiz(1, 1)->m_eState = QuizSystem::kComplete;
    quizzes.GetQuiz(1, 1)->m_bClicked = true;
    quizzes.GetQuiz(2, 1)->m_eState = QuizSystem::kOpen;
    quizzes.m_afBestTime[1] = math::Fixed::FromRaw(30 * 65536 + 32768);
    ASSERT_TRUE(quizzes.Save());
}

std::string StartQuizzes(GameData&, bool const save) {
    QuizSystem quizzes;
    std::string text =
        std::to_string(quizzes.m_iQuizLevel) + Bit(quizzes.m_bHasCompletedFirstQuiz) + " ";
    for (unsigned i = 0; i < quizzes.m_lRewards.m_uiCount; ++i) {
        text += Bit(quizzes.m_lRewards[i]->m_bUnlocked);
    }
    for (int group = 1; group <= 2; ++group) {
        text += " ";
        for (int index = 0; quizzes.GetQuiz(index, group) != nullptr; ++index) {
            QuizSystem::Quiz const& quiz = *quizzes.GetQuiz(index, group);
            text += std::to_string(quiz.m_eState) + (quiz.m_bClicked ? "c" : "");
        }
    }
    for (unsigned slot = 0; slot < quizzes.m_uiNumBestTimes; ++slot) {
        text += " " + std::to_string(quizzes.m_afBestTime[slot].Raw());
    }
    if (save) {
        quizzes.Save();
    }
    return text;
}

void PlayCards(GameData&) {
    AdventureCards cards;
    cards.GetCard("Tokyo")->unlocked = true;
    cards.GetCard("Cairo")->unlocked = true;
    cards.m_bHasUnlockedNewCard = true;
    ASSERT_TRUE(cards.Save());
}

std::string StartCards(GameData&, bool const save) {
    AdventureCards const cards;
    std::string text;
    for (unsigned i = 0; i < cards.cards.m_uiCount; ++i) {
        text += Bit(cards.cards[i]->unlocked);
    }
    text += " " + Bit(cards.m_bHasUnlockedNewCard);
    if (save) {
        cards.Save();
    }
    return text;
}

void PlayFunFacts(GameData&) {
    FunFacts facts;
    facts.UnlockFunFact("alps");
    facts.UnlockFunFact("rome");
}

std::string StartFunFacts(GameData&, bool const save) {
    FunFacts const facts;
    std::string text;
    for (unsigned i = 0; i < facts.m_lFunFacts.m_uiCount; ++i) {
        text += Bit(facts.m_lFunFacts[i]->unlocked);
    }
    if (save) {
        facts.Save();
    }
    return text;
}

void PlayBadges(GameData&) {
    BadgeSystem badges;
    badges.KidFound("Ana");
    badges.KidFound("Bo");
    badges.OceanFound("Pacific");
    badges.m_lBadges[1]->m_bUnlocked = true;
    badges.m_uiQuizzesWonInRow = 3;
    ASSERT_TRUE(badges.Save());
}

std::string StartBadges(GameData&, bool const save) {
    BadgeSystem const badges;
    std::string text = std::to_string(badges.GetCount(BadgeSystem::kKidsDiscovered)) +
                       std::to_string(badges.GetCount(BadgeSystem::kOceansDiscovered)) + " ";
    for (unsigned i = 0; i < badges.m_lBadges.m_uiCount; ++i) {
        text += Bit(badges.m_lBadges[i]->m_bUnlocked);
    }
    text += " " + std::to_string(badges.m_uiQuizzesWonInRow) + " " +
            std::to_string(badges.m_uiNumNewBadgesEarned);
    if (save) {
        badges.Save();
    }
    return text;
}

Owner const kOwners[] = {
    {"game", &GameData::kSave, "<m_uiNumExplorerPoints ", "<strHQLocation ", PlayGame, StartGame},
    {"missions", &MissionSystem::kSave, "<strMissionName value=\"M2\"",
     "<strMissionName value=\"M2\"", PlayMissions, StartMissions},
    {"quizzes", &QuizSystem::kSave, "<strQuizName value=\"Q2\"", "<strQuizName value=\"Q2\"",
     PlayQuizzes, StartQuizzes},
    {"cards", &AdventureCards::kSave, "<strCardName value=\"Cairo\"",
     "<strCardName value=\"Cairo\"", PlayCards, StartCards},
    {"fun facts", &FunFacts::kSave, "<strName value=\"alps\"", "<strName value=\"alps\"",
     PlayFunFacts, StartFunFacts},
    {"badges", &BadgeSystem::kSave, "<strBadgeName value=\"Oceans\"",
     "<strBadgeName value=\"Oceans\"", PlayBadges, StartBadges},
};

// Everything of the owner's a child can earn, each list and record as full as play makes it.
void PlayEverything(Owner const& owner) {
    SaveOwner const* const which = owner.m_pOwner;
    if (which == &MissionSystem::kSave) {
        MissionSystem missions;
        for (char const* const name : {"M1", "M2", "M3", "B1"}) {
            missions.StartMission(name);
            missions.MissionComplete();
        }
    } else if (which == &QuizSystem::kSave) {
        QuizSystem quizzes;
        for (unsigned i = 0; i < quizzes.m_lRewards.m_uiCount; ++i) {
            quizzes.m_lRewards[i]->m_bUnlocked = true;
        }
        for (int group = 1; group <= 2; ++group) {
            for (int index = 0; quizzes.GetQuiz(index, group) != nullptr; ++index) {
                quizzes.GetQuiz(index, group)->m_eState = QuizSystem::kComplete;
                quizzes.GetQuiz(index, group)->m_bClicked = true;
            }
        }
        for (unsigned slot = 0; slot < quizzes.m_uiNumBestTimes; ++slot) {
            quizzes.m_afBestTime[slot] = math::Fixed::FromRaw(static_cast<int>(slot + 1) * 70000);
        }
        ASSERT_TRUE(quizzes.Save());
    } else if (which == &AdventureCards::kSave) {
        AdventureCards cards;
        for (unsigned i = 0; i < cards.cards.m_uiCount; ++i) {
            cards.cards[i]->unlocked = true;
        }
        ASSERT_TRUE(cards.Save());
    } else if (which == &FunFacts::kSave) {
        FunFacts facts;
        for (char const* const name : {"nile", "alps", "rome"}) {
            facts.UnlockFunFact(name);
        }
    } else if (which == &BadgeSystem::kSave) {
        BadgeSystem badges;
        for (char const* const name : {"Ana", "Bo"}) {
            badges.KidFound(name);
            badges.OceanFound(name);
            badges.AfricaAnimalFound(name);
            badges.SamAnimalFound(name);
            badges.AntAnimalFound(name);
            badges.AusAnimalFound(name);
            badges.NamLandmarkFound(name);
            badges.AsiLandmarkFound(name);
            badges.EurLandmarkFound(name);
            badges.ContVisited(name);
            badges.MinigamePlayed(name);
            badges.MinigameWon(name);
            for (char const* const zone : {"NorthAmerica", "SouthAmerica", "Africa", "Europe",
                                           "Asia", "Australia", "Antarctica"}) {
                badges.MissionComplete(name, zone);
            }
        }
        badges.QuizWon();
        badges.UnlockAllBadges();
        ASSERT_TRUE(badges.Save());
    }
}

// Where a line begins and ends (before its line feed).
struct Span {
    std::size_t m_uiBegin;
    std::size_t m_uiEnd;
};

// The line holding marker, or with after the line after that one.
Span LineOf(std::string const& text, std::string const& marker, bool const after) {
    std::size_t at = text.find(marker);
    if (at == std::string::npos) {
        return {0, 0};
    }
    if (after) {
        at = text.find('\n', at) + 1;
    }
    std::size_t const begin = text.rfind('\n', at) + 1;
    return {begin, text.find('\n', at)};
}

// The value line: a record's first value line, or the game save's own value line.
Span ValueLine(std::string const& text, Owner const& owner) {
    std::string const marker = owner.m_sValueLine;
    return LineOf(text, marker, marker == owner.m_sNameLine);
}

// The first letter of the value on the record's name line.
std::size_t NameLetter(std::string const& text, Owner const& owner) {
    Span const line = LineOf(text, owner.m_sNameLine, false);
    return text.find("value=\"", line.m_uiBegin) + 7;
}

std::string ToNul(std::string text, Span const span) {
    for (std::size_t at = span.m_uiBegin; at < span.m_uiEnd; ++at) {
        text[at] = '\0';
    }
    return text;
}

// The damages a save meets, each made on the text of a whole one.
struct Damage {
    char const* m_sWhat;
    std::string (*m_pMake)(std::string const& text, Owner const& owner);
};

Damage const kDamages[] = {
    {"one byte that stops the reading",
     [](std::string const& text, Owner const& owner) {
         std::string damaged = text;
         damaged[ValueLine(text, owner).m_uiEnd - 1] = '~';
         return damaged;
     }},
    {"a value line turned to NUL bytes",
     [](std::string const& text, Owner const& owner) {
         return ToNul(text, ValueLine(text, owner));
     }},
    {"a misnamed attribute",
     [](std::string const& text, Owner const& owner) {
         std::string damaged = text;
         damaged.replace(damaged.find("value=", ValueLine(text, owner).m_uiBegin), 6, "valeu=");
         return damaged;
     }},
    {"a record's name line turned to NUL bytes",
     [](std::string const& text, Owner const& owner) {
         return ToNul(text, LineOf(text, owner.m_sNameLine, false));
     }},
    {"the first magic number gone",
     [](std::string const& text, Owner const&) {
         Span const line = LineOf(text, "<iMagicNumber ", false);
         return text.substr(0, line.m_uiBegin) + text.substr(line.m_uiEnd + 1);
     }},
    {"cut in the middle",
     [](std::string const& text, Owner const&) { return text.substr(0, text.size() / 2); }},
    // Changes that keep the shape: only the seal tells them.
    {"a letter of a record's name in another case",
     [](std::string const& text, Owner const& owner) {
         std::string damaged = text;
         std::size_t const at = NameLetter(text, owner);
         damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
         return damaged;
     }},
    {"a letter of a record's name changed",
     [](std::string const& text, Owner const& owner) {
         std::string damaged = text;
         std::size_t const at = NameLetter(text, owner) + 1;
         damaged[at] = damaged[at] == 'x' ? 'y' : 'x';
         return damaged;
     }},
    {"a run of 0xFF bytes from a record's name into the next record",
     [](std::string const& text, Owner const& owner) {
         std::size_t const from = NameLetter(text, owner);
         std::size_t const to = text.find('\n', text.find('\n', from) + 1) + 6;
         std::string damaged = text;
         for (std::size_t at = from; at < to; ++at) {
             damaged[at] = '\xff';
         }
         return damaged;
     }},
    {"a record's name line deleted",
     [](std::string const& text, Owner const& owner) {
         Span const line = LineOf(text, owner.m_sNameLine, false);
         return text.substr(0, line.m_uiBegin) + text.substr(line.m_uiEnd + 1);
     }},
    {"a record's name line and the line after it deleted",
     [](std::string const& text, Owner const& owner) {
         Span const line = LineOf(text, owner.m_sNameLine, false);
         std::size_t const next = text.find('\n', line.m_uiEnd + 1);
         return text.substr(0, line.m_uiBegin) + text.substr(next + 1);
     }},
    {"a list's name line deleted, its counter unchanged",
     [](std::string const& text, Owner const& owner) {
         Span const line = ValueLine(text, owner);
         return text.substr(0, line.m_uiBegin) + text.substr(line.m_uiEnd + 1);
     }},
};

bool Exists(std::string const& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

class SaveDamageTest : public ProgressTest {
protected:
    SaveDamageTest() {
        WriteTitle("xml/design/mission_structure.xml", kMissions);
        WriteTitle("xml/design/quiz_structure.xml", kQuizzes);
        WriteTitle("xml/design/ranks.xml", "<ranks><r name=\"Cadet\"/><r name=\"Pilot\"/></ranks>");
        WriteTitle("xml/design/adventurecards.xml", kCards);
        WriteTitle("xml/design/events.xml", kEvents);
        WriteTitle("xml/design/badges.xml", kBadges);
        m_data.m_bGetPlayerGrade = false;
        m_data.m_iGameMode = kModeMission;
        m_data.m_bAllMissionsOpen = false;
    }
    ~SaveDamageTest() override { support::WipeSaves(); }

    // A new player plays the owner's part and saves it; what the next start reads.
    std::string Played(Owner const& owner) {
        support::WipeSaves();
        owner.m_pPlay(m_data);
        return owner.m_pStart(m_data, false);
    }

    static std::string Copy(Owner const& owner) {
        return std::string(owner.m_pOwner->m_sFile) + ".bak";
    }

    // What a start of each owner reads, as a new player has none of it.
    std::vector<std::string> Defaults() {
        support::WipeSaves();
        std::vector<std::string> texts;
        for (Owner const& owner : kOwners) {
            texts.push_back(owner.m_pStart(m_data, false));
        }
        return texts;
    }
};

// Each damage of each save: the start reads the copy, says so, and keeps all the child had; the
// save written after it is the one the child made (magic numbers aside), and reads back the same.
TEST_F(SaveDamageTest, ADamagedSaveIsReadFromItsCopyAndSavedWhole) {
    for (Owner const& owner : kOwners) {
        std::string const file = owner.m_pOwner->m_sFile;
        for (Damage const& damage : kDamages) {
            SCOPED_TRACE(std::string(owner.m_sWhat) + ": " + damage.m_sWhat);
            std::string const played = Played(owner);
            std::string const saved = ReadProfile(file);
            EXPECT_EQ(ReadProfile(Copy(owner)), saved);
            std::string const damaged = damage.m_pMake(saved, owner);
            ASSERT_NE(damaged, saved);
            WriteProfile(file, damaged);
            ClearCaptured();
            // The start reads the copy and writes the file again from it at once.
            EXPECT_EQ(owner.m_pStart(m_data, false), played);
            EXPECT_NE(Captured().find(file + " is not whole; its copy " + Copy(owner) +
                                      " is read instead\n"),
                      std::string::npos)
                << Captured();
            EXPECT_NE(Captured().find(file + " is written again from its copy\n"),
                      std::string::npos);
            EXPECT_EQ(ReadProfile(file), saved);
            EXPECT_EQ(owner.m_pStart(m_data, true), played);
            EXPECT_EQ(support::WithoutMagicLines(ReadProfile(file)),
                      support::WithoutMagicLines(saved));
            EXPECT_EQ(ReadProfile(Copy(owner)), ReadProfile(file));
            EXPECT_EQ(owner.m_pStart(m_data, false), played);
        }
    }
}

// A missing file with a whole copy beside it is read from the copy, and written again from it; a
// whole file is read whatever its copy holds.
TEST_F(SaveDamageTest, TheCopyStandsInForAMissingFileOnly) {
    for (Owner const& owner : kOwners) {
        SCOPED_TRACE(owner.m_sWhat);
        std::string const file = owner.m_pOwner->m_sFile;
        std::string const played = Played(owner);
        std::remove(m_title.Profile(file).c_str());
        EXPECT_EQ(owner.m_pStart(m_data, false), played);
        EXPECT_NE(Captured().find(file + " is missing; its copy"), std::string::npos);
        EXPECT_EQ(ReadProfile(file), ReadProfile(Copy(owner)));
        WriteProfile(Copy(owner), "");
        EXPECT_EQ(owner.m_pStart(m_data, false), played);
    }
}

// A file read whole keeps a whole copy: a copy damaged, cut, resealed or missing is named and
// written again from the file by a start that only reads, so that a fault in the file before
// the next save still finds the child's save in the copy.
TEST_F(SaveDamageTest, ADamagedOrMissingCopyIsWrittenAgainFromAWholeFile) {
    struct CopyDamage {
        char const* m_sWhat;
        std::string (*m_pMake)(std::string const& text);
        char const* m_sLine;
    };
    CopyDamage const damages[] = {
        {"a byte changed",
         [](std::string const& text) {
             std::string damaged = text;
             damaged[text.size() / 2] = static_cast<char>(damaged[text.size() / 2] ^ 0x01);
             return damaged;
         },
         "differs from it; it is written again from "},
        {"cut in half", [](std::string const& text) { return text.substr(0, text.size() / 2); },
         "differs from it; it is written again from "},
        {"its seal changed",
         [](std::string const& text) {
             std::string damaged = text;
             std::size_t const digit = text.rfind(support::kSealStart) + support::kSealStart.size();
             damaged[digit] = damaged[digit] == '0' ? '1' : '0';
             return damaged;
         },
         "differs from it; it is written again from "},
        {"empty", [](std::string const&) { return std::string(); },
         "differs from it; it is written again from "},
        {"missing", nullptr, "is missing; it is written again from "},
    };
    for (Owner const& owner : kOwners) {
        std::string const file = owner.m_pOwner->m_sFile;
        for (CopyDamage const& damage : damages) {
            SCOPED_TRACE(std::string(owner.m_sWhat) + ": " + damage.m_sWhat);
            std::string const played = Played(owner);
            std::string const saved = ReadProfile(file);
            if (damage.m_pMake != nullptr) {
                WriteProfile(Copy(owner), damage.m_pMake(saved));
            } else {
                std::remove(m_title.Profile(Copy(owner)).c_str());
            }
            ClearCaptured();
            EXPECT_EQ(owner.m_pStart(m_data, false), played);
            EXPECT_NE(Captured().find("its copy " + Copy(owner) + " " + damage.m_sLine + file),
                      std::string::npos)
                << Captured();
            EXPECT_EQ(ReadProfile(Copy(owner)), saved);
            EXPECT_EQ(ReadProfile(file), saved);
        }
    }
}

// With the copy damaged too, nothing is taken from either: the start has what a new player has,
// a line names the file, and both damaged files are gone.
TEST_F(SaveDamageTest, AFileAndCopyBothDamagedGiveTheDefaultsAndNameTheFile) {
    std::vector<std::string> const defaults = Defaults();
    for (std::size_t i = 0; i < std::size(kOwners); ++i) {
        Owner const& owner = kOwners[i];
        SCOPED_TRACE(owner.m_sWhat);
        std::string const file = owner.m_pOwner->m_sFile;
        support::WipeSaves();
        owner.m_pPlay(m_data);
        std::string const saved = ReadProfile(file);
        WriteProfile(file, ToNul(saved, ValueLine(saved, owner)));
        WriteProfile(Copy(owner), saved.substr(0, saved.size() - 20));
        ClearCaptured();
        EXPECT_EQ(owner.m_pStart(m_data, false), defaults[i]);
        EXPECT_NE(Captured().find(std::string(owner.m_pOwner->m_sPrefix) + ": neither " + file +
                                  " nor a copy of it is whole"),
                  std::string::npos)
            << Captured();
        EXPECT_FALSE(InProfile(file));
        EXPECT_FALSE(InProfile(Copy(owner)));
    }
}

// One owner's file and copy damaged: every other owner reads all the child had, and keeps its
// files.
TEST_F(SaveDamageTest, ADamagedSaveCostsNoOtherOwnerAnything) {
    std::vector<std::string> const defaults = Defaults();
    for (std::size_t damaged = 0; damaged < std::size(kOwners); ++damaged) {
        SCOPED_TRACE(kOwners[damaged].m_sWhat);
        support::WipeSaves();
        std::vector<std::string> played;
        for (Owner const& owner : kOwners) {
            owner.m_pPlay(m_data);
            played.push_back(owner.m_pStart(m_data, false));
        }
        Owner const& owner = kOwners[damaged];
        std::string const saved = ReadProfile(owner.m_pOwner->m_sFile);
        std::string const nul = ToNul(saved, LineOf(saved, owner.m_sNameLine, false));
        WriteProfile(owner.m_pOwner->m_sFile, nul);
        WriteProfile(Copy(owner), nul);
        for (std::size_t i = 0; i < std::size(kOwners); ++i) {
            EXPECT_EQ(kOwners[i].m_pStart(m_data, false), i == damaged ? defaults[i] : played[i])
                << kOwners[i].m_sWhat;
            if (i != damaged) {
                EXPECT_TRUE(InProfile(kOwners[i].m_pOwner->m_sFile)) << kOwners[i].m_sWhat;
                EXPECT_TRUE(InProfile(Copy(kOwners[i]))) << kOwners[i].m_sWhat;
            }
        }
    }
}

// A write stopped after its first file, as a power cut stops it: the file holds the newest
// text, the copy the one before, and the next start reads the newest and writes the copy again
// from it.
TEST_F(SaveDamageTest, AWriteStoppedAfterItsFirstFileLeavesTheNewestRead) {
    for (Owner const& owner : kOwners) {
        SCOPED_TRACE(owner.m_sWhat);
        std::string const played = Played(owner);
        support::WipeSaves();
        owner.m_pStart(m_data, true);
        std::string const before = ReadProfile(Copy(owner));
        ASSERT_FALSE(before.empty());
        io::KeptFile::s_pBetweenWrites = [] { return false; };
        owner.m_pPlay(m_data);
        io::KeptFile::s_pBetweenWrites = nullptr;
        EXPECT_EQ(ReadProfile(Copy(owner)), before);
        ClearCaptured();
        EXPECT_EQ(owner.m_pStart(m_data, false), played);
        EXPECT_EQ(Captured().find("read instead"), std::string::npos) << Captured();
        EXPECT_EQ(ReadProfile(Copy(owner)), ReadProfile(owner.m_pOwner->m_sFile));
    }
}

// Every byte of each owner's save changed, one at a time, two ways: the change is caught and
// the copy read, or it changes nothing the owner reads (the seal's own opening, which leaves the
// text as a save without a seal). A changed value is never taken.
TEST_F(SaveDamageTest, EveryByteChangedIsCaughtOrHarmless) {
    for (Owner const& owner : kOwners) {
        SCOPED_TRACE(owner.m_sWhat);
        std::string const file = owner.m_pOwner->m_sFile;
        std::string const played = Played(owner);
        std::string const saved = ReadProfile(file);
        for (std::size_t at = 0; at < saved.size(); ++at) {
            for (int const bit : {0x20, 0x01}) {
                std::string damaged = saved;
                damaged[at] = static_cast<char>(damaged[at] ^ bit);
                WriteProfile(file, damaged);
                ASSERT_EQ(owner.m_pStart(m_data, false), played) << "byte " << at << " ^ " << bit;
            }
        }
        EXPECT_EQ(ReadProfile(Copy(owner)), saved);
    }
}

// A save written before saves were sealed (file and copy) is judged by its owner's table: each
// number made unreadable, too large or outside what its writer writes, each line written once
// removed or written twice, a byte no save holds in a name: each is refused and the copy read.
// The save itself, unchanged, is read whole and kept.
TEST_F(SaveDamageTest, ASaveWithoutASealIsJudgedByItsOwnersTable) {
    for (Owner const& owner : kOwners) {
        SCOPED_TRACE(owner.m_sWhat);
        std::string const file = owner.m_pOwner->m_sFile;
        std::string const played = Played(owner);
        std::string const old = support::Unsealed(ReadProfile(file));
        WriteProfile(file, old);
        WriteProfile(Copy(owner), old);
        ClearCaptured();
        EXPECT_EQ(owner.m_pStart(m_data, false), played);
        EXPECT_EQ(Captured().find("is not whole"), std::string::npos) << Captured();
        EXPECT_EQ(ReadProfile(file), old);

        std::vector<std::pair<std::string, std::string>> damages;
        Span const name = LineOf(old, owner.m_sNameLine, false);
        damages.emplace_back("0x7F in a name", old.substr(0, name.m_uiEnd - 3) + '\x7f' +
                                                   old.substr(name.m_uiEnd - 3));
        for (std::size_t begin = 0; begin < old.size();) {
            std::size_t const end = old.find('\n', begin);
            std::size_t const open = old.find('<', begin);
            std::size_t const space = old.find(' ', open);
            std::string const key = old.substr(open + 1, space - open - 1);
            std::size_t const value = old.find("value=\"", begin) + 7;
            std::size_t const close = old.find('"', value);
            for (int k = 0; k < owner.m_pOwner->m_iKeyCount && end != std::string::npos; ++k) {
                SaveKey const& entry = owner.m_pOwner->m_pKeys[k];
                if (key != entry.m_sKey) {
                    continue;
                }
                std::string const head = old.substr(0, value);
                std::string const tail = old.substr(close);
                if (entry.m_eValue != SaveKey::kText) {
                    damages.emplace_back(key + " made x", head + "x" + tail);
                }
                if (entry.m_eValue == SaveKey::kInt) {
                    damages.emplace_back(key + " past the signed range",
                                         head + "2147483648" + tail);
                }
                if (entry.m_eValue == SaveKey::kUInt) {
                    damages.emplace_back(key + " past the unsigned range",
                                         head + "4294967296" + tail);
                }
                if (entry.m_bRanged) {
                    damages.emplace_back(key + " below its range",
                                         head + std::to_string(entry.m_iMin - 1) + tail);
                    damages.emplace_back(key + " above its range",
                                         head + std::to_string(entry.m_iMax + 1) + tail);
                }
                if (entry.m_eFollows == SaveKey::kAlone && entry.m_eCount == SaveKey::kOnce) {
                    damages.emplace_back(key + " removed",
                                         old.substr(0, begin) + old.substr(end + 1));
                    damages.emplace_back(key + " written twice",
                                         old.substr(0, end + 1) + old.substr(begin));
                }
            }
            begin = end == std::string::npos ? old.size() : end + 1;
        }
        // Rows of their own, not made from the tables, so that a table loosened fails them.
        struct Pinned {
            char const* m_sOwner;
            char const* m_sKey;
            char const* m_sValue;  // null: the line written twice; "": the line removed
        };
        Pinned const pinned[] = {
            {"badges", "m_uiQuizzesWonInRow", nullptr},
            {"badges", "m_uiQuizzesWonInRow", ""},
            {"badges", "m_uiMiniGameWonInRow", nullptr},
            {"badges", "m_uiMiniGameWonInRow", ""},
            {"missions", "uiMissionState", "9"},
            {"missions", "uiMissionState", "-1"},
            {"missions", "m_uiBalloonMissionCounter", nullptr},
            {"quizzes", "uiQuizState", "3"},
            {"quizzes", "m_iQuizLevel", nullptr},
            {"quizzes", "bHasBeenClicked", "2"},
            {"game", "m_bFirstTimeGoto", "2"},
            {"game", "m_uiNumExplorerPoints", ""},
            {"game", "m_iNumClickFE", "256"},
            {"cards", "bUnlocked", "2"},
            {"cards", "m_bHasUnlockedNewCard", ""},
            {"fun facts", "bUnlocked", "-1"},
            {"fun facts", "uiFunFactsCount", nullptr},
        };
        for (Pinned const& row : pinned) {
            if (std::string(row.m_sOwner) != owner.m_sWhat) {
                continue;
            }
            Span const line = LineOf(old, std::string("<") + row.m_sKey + " ", false);
            ASSERT_LT(line.m_uiBegin, line.m_uiEnd) << row.m_sKey;
            std::string const whole = old.substr(line.m_uiBegin, line.m_uiEnd + 1 - line.m_uiBegin);
            std::string changed = whole;
            if (row.m_sValue != nullptr && *row.m_sValue != '\0') {
                std::size_t const value = whole.find("value=\"") + 7;
                changed =
                    whole.substr(0, value) + row.m_sValue + whole.substr(whole.find('"', value));
            } else if (row.m_sValue == nullptr) {
                changed = whole + whole;
            } else {
                changed.clear();
            }
            damages.emplace_back(
                std::string(row.m_sKey) + " pinned: " + changed,
                old.substr(0, line.m_uiBegin) + changed + old.substr(line.m_uiEnd + 1));
        }
        for (auto const& [what, damaged] : damages) {
            WriteProfile(file, damaged);
            ClearCaptured();
            EXPECT_EQ(owner.m_pStart(m_data, false), played) << what;
            EXPECT_NE(Captured().find(file + " is not whole; its copy"), std::string::npos)
                << what << "\n"
                << Captured();
        }
    }
}

// Whatever a save holds, every key its writer writes is in its owner's table: a rich play of
// every owner, under each expansion pack too, writes files whose values have their owner's
// shape, with nothing left out.
TEST_F(SaveDamageTest, EveryKeyARichPlayWritesIsInItsOwnersTable) {
    for (int pack = -1; pack < SaveFile::kVariantCount; ++pack) {
        SCOPED_TRACE("pack " + std::to_string(pack));
        support::WipeSaves();
        if (pack >= 0) {
            m_data.m_szPackDir = str::dup((m_title.Root() + "/pack").c_str());
            m_data.m_iPackMdlActive = pack;
        }
        ClearCaptured();
        for (Owner const& owner : kOwners) {
            owner.m_pPlay(m_data);
            PlayEverything(owner);
            if (HasFailure()) {
                return;
            }
            char name[SaveFile::kNameSize];
            SaveFile::GetName(*owner.m_pOwner, name);
            EXPECT_TRUE(SaveReader::IsAsWritten(*owner.m_pOwner, name)) << owner.m_sWhat;
        }
        EXPECT_EQ(Captured().find("left out"), std::string::npos) << Captured();
        EXPECT_EQ(Captured().find("Save: "), std::string::npos) << Captured();
        delete[] m_data.m_szPackDir;
        m_data.m_szPackDir = nullptr;
    }
}

// A save holding another save's whole sealed text (blocks crossed, a file copied under another's
// name) is damaged, for each of the thirty pairs: its own copy is read and the file written again
// from it, the other save untouched. A copy holding another's text is judged the same way: it
// mends nothing, and the owner starts with what a new player has.
TEST_F(SaveDamageTest, AnotherSavesTextIsNeverTakenForTheOwnersOwn) {
    support::OwnersParts const parts;
    std::vector<std::string> const defaults = Defaults();
    std::vector<std::string> played;
    std::vector<std::string> saved;
    for (Owner const& owner : kOwners) {
        played.push_back(Played(owner));
    }
    support::WipeSaves();
    for (Owner const& owner : kOwners) {
        owner.m_pPlay(m_data);
        saved.push_back(ReadProfile(owner.m_pOwner->m_sFile));
    }
    for (std::size_t i = 0; i < std::size(kOwners); ++i) {
        Owner const& owner = kOwners[i];
        std::string const file = owner.m_pOwner->m_sFile;
        for (std::size_t j = 0; j < std::size(kOwners); ++j) {
            if (j == i) {
                continue;
            }
            SCOPED_TRACE(std::string(owner.m_sWhat) + " holding " + kOwners[j].m_sWhat);
            WriteProfile(file, saved[j]);
            ClearCaptured();
            EXPECT_EQ(owner.m_pStart(m_data, false), played[i]);
            EXPECT_NE(Captured().find(file + " is damaged: it "), std::string::npos) << Captured();
            EXPECT_NE(Captured().find(file + " is written again from its copy"), std::string::npos);
            EXPECT_EQ(ReadProfile(file), saved[i]);
            EXPECT_EQ(ReadProfile(kOwners[j].m_pOwner->m_sFile), saved[j]);

            WriteProfile(file, ToNul(saved[i], ValueLine(saved[i], owner)));
            WriteProfile(Copy(owner), saved[j]);
            EXPECT_EQ(owner.m_pStart(m_data, false), defaults[i]);
            EXPECT_FALSE(InProfile(file) && ReadProfile(file) == saved[j]);
            WriteProfile(file, saved[i]);
            WriteProfile(Copy(owner), saved[i]);
        }
    }
}

// Where neither the file nor its copy is sealed whole, each is judged as a save without a seal,
// the file first, and the one that passes is read, in one line; nothing is written or deleted.
TEST_F(SaveDamageTest, WhereNoSealHoldsEachTextIsJudgedAsBeforeSeals) {
    auto const breakSeal = [](std::string text) {
        std::size_t const digit = text.rfind(support::kSealStart) + support::kSealStart.size();
        text[digit] = text[digit] == '0' ? '1' : '0';
        return text;
    };
    for (Owner const& owner : kOwners) {
        std::string const file = owner.m_pOwner->m_sFile;
        std::string const played = Played(owner);
        std::string const saved = ReadProfile(file);
        std::string const broken = breakSeal(saved);
        std::string const unreadable = breakSeal(ToNul(saved, ValueLine(saved, owner)));
        struct Case {
            char const* m_sWhat;
            std::string m_sFile;
            std::string m_sCopy;
            std::string m_sLine;
        };
        Case const cases[] = {
            {"both seals broken", broken, broken, file + " is read, as its check finds it whole"},
            {"both seals broken, the copy unreadable", broken, unreadable,
             file + " is read, as its check finds it whole"},
            {"the file's seal broken, the copy without a seal", broken, support::Unsealed(saved),
             file + " is read, as its check finds it whole"},
            {"both seals broken, the file unreadable", unreadable, broken,
             "its copy " + Copy(owner) + " is read, as its check finds it whole"},
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(owner.m_sWhat) + ": " + c.m_sWhat);
            WriteProfile(file, c.m_sFile);
            WriteProfile(Copy(owner), c.m_sCopy);
            ClearCaptured();
            EXPECT_EQ(owner.m_pStart(m_data, false), played);
            EXPECT_NE(Captured().find(std::string(owner.m_pOwner->m_sPrefix) + ": neither " + file +
                                      " nor its copy is sealed whole; " + c.m_sLine),
                      std::string::npos)
                << Captured();
            EXPECT_EQ(Captured().find("written again"), std::string::npos) << Captured();
            EXPECT_EQ(ReadProfile(Copy(owner)), c.m_sCopy);
            if (c.m_sFile == broken) {
                EXPECT_EQ(ReadProfile(file), c.m_sFile);
            }
        }
    }
}

// The file is written, sealed, before its copy: a file without a seal beside a copy sealed whole
// lost its seal since, with whatever else changed with it. The copy is read and the file written
// again from it.
TEST_F(SaveDamageTest, AFileThatLostItsSealBesideASealedCopyIsReadFromTheCopy) {
    for (Owner const& owner : kOwners) {
        std::string const file = owner.m_pOwner->m_sFile;
        std::string const played = Played(owner);
        std::string const saved = ReadProfile(file);
        std::string renamed = saved;
        std::size_t const letter = NameLetter(saved, owner) + 1;
        renamed[letter] = renamed[letter] == 'x' ? 'y' : 'x';
        std::string openingFlipped = renamed;
        openingFlipped[saved.rfind(support::kSealStart) + 4] ^= 0x01;  // "<!--real "
        Span const line = LineOf(saved, owner.m_sNameLine, false);
        struct Case {
            char const* m_sWhat;
            std::string m_sFile;
            char const* m_sWhy;
        };
        Case const cases[] = {
            {"the seal line gone", support::Unsealed(saved), "it has lost its seal"},
            // Today's check finds a record without its name itself; the headquarters' line it
            // does not.
            {"the seal line and a name line gone",
             support::Unsealed(saved.substr(0, line.m_uiBegin) + saved.substr(line.m_uiEnd + 1)),
             nullptr},
            {"the seal line gone, a letter of a name changed", support::Unsealed(renamed),
             "its copy, sealed whole, holds another text"},
            {"the seal's opening changed, a letter of a name changed", openingFlipped,
             "its copy, sealed whole, holds another text"},
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(owner.m_sWhat) + ": " + c.m_sWhat);
            WriteProfile(file, c.m_sFile);
            ClearCaptured();
            EXPECT_EQ(owner.m_pStart(m_data, false), played);
            EXPECT_NE(Captured().find(file + " is damaged: "), std::string::npos) << Captured();
            if (c.m_sWhy != nullptr) {
                EXPECT_NE(Captured().find(c.m_sWhy), std::string::npos) << Captured();
            }
            EXPECT_EQ(ReadProfile(file), saved);
            EXPECT_EQ(ReadProfile(Copy(owner)), saved);
        }
    }
}

// A damaged file whose place cannot be written again (a full flash) is deleted alone: the copy it
// was read from stays, the child's only whole text.
TEST_F(SaveDamageTest, TheCopyStaysWhenItsFileCannotBeWrittenAgain) {
    for (Owner const& owner : kOwners) {
        SCOPED_TRACE(owner.m_sWhat);
        std::string const file = owner.m_pOwner->m_sFile;
        std::string const played = Played(owner);
        std::string const saved = ReadProfile(file);
        WriteProfile(file, ToNul(saved, ValueLine(saved, owner)));
        ClearCaptured();
        {
            support::FullFlash const full;
            EXPECT_EQ(owner.m_pStart(m_data, false), played);
        }
        EXPECT_NE(Captured().find(file + " could not be written again from its copy"),
                  std::string::npos)
            << Captured();
        EXPECT_EQ(ReadProfile(Copy(owner)), saved);
        EXPECT_EQ(owner.m_pStart(m_data, false), played);
    }
}

// The writer holds every line to its owner's table: a key the table lacks, and a record's value
// with no record of its own, are left out with a line, and what it writes stays as written.
TEST_F(SaveDamageTest, TheWriterLeavesOutWhatItsOwnersTableLacks) {
    for (Owner const& owner : kOwners) {
        SCOPED_TRACE(owner.m_sWhat);
        support::WipeSaves();
        char name[SaveFile::kNameSize];
        SaveFile::GetName(*owner.m_pOwner, name);
        SaveWriter writer(*owner.m_pOwner, name, false);
        ClearCaptured();
        EXPECT_FALSE(writer.WriteInt("m_iNoSuchKey", 1));
        EXPECT_NE(Captured().find("m_iNoSuchKey, a key its writer never writes; that line is left "
                                  "out"),
                  std::string::npos)
            << Captured();
        SaveKey const* field = nullptr;
        for (int k = 0; k < owner.m_pOwner->m_iKeyCount && field == nullptr; ++k) {
            if (owner.m_pOwner->m_pKeys[k].m_eFollows == SaveKey::kField) {
                field = &owner.m_pOwner->m_pKeys[k];
            }
        }
        if (field != nullptr) {
            EXPECT_FALSE(writer.WriteInt(field->m_sKey, 1));
            EXPECT_NE(Captured().find("follows no record of its own; that line is left out"),
                      std::string::npos)
                << Captured();
        }
        writer.Finish();
        std::string const text = ReadProfile(name);
        EXPECT_EQ(text.find("m_iNoSuchKey"), std::string::npos);
        EXPECT_TRUE(field == nullptr || text.find(field->m_sKey) == std::string::npos);
    }
}

// What the save check of a player's files (the monkey's) calls as written: only a file sealed,
// its seal holding and its values of its owner's shape.
TEST_F(SaveDamageTest, OnlyASealedSaveOfItsOwnersShapeIsAsWritten) {
    support::OwnersParts const parts;
    for (std::size_t i = 0; i < std::size(kOwners); ++i) {
        Owner const& owner = kOwners[i];
        SCOPED_TRACE(owner.m_sWhat);
        std::string const file = owner.m_pOwner->m_sFile;
        Played(owner);
        std::string const saved = ReadProfile(file);
        Owner const& other = kOwners[(i + 1) % std::size(kOwners)];
        other.m_pPlay(m_data);
        Span const magic = LineOf(saved, "<iOtherMagicNumber ", false);
        std::string const later = support::Sealed(
            support::Unsealed(saved).insert(magic.m_uiBegin, "\t\t<m_iLaterKey value=\"1\"/>\n"));
        struct Case {
            char const* m_sWhat;
            std::string m_sText;
            bool m_bAsWritten;
        };
        Case const cases[] = {
            {"as written", saved, true},
            {"without its seal", support::Unsealed(saved), false},
            {"sealed, with a key no owner knows", later, false},
            {"another save's text", ReadProfile(other.m_pOwner->m_sFile), false},
            {"its seal broken", saved.substr(0, saved.size() - 2) + "x\n", false},
        };
        for (Case const& c : cases) {
            WriteProfile(file, c.m_sText);
            EXPECT_EQ(SaveReader::IsAsWritten(*owner.m_pOwner, file.c_str()), c.m_bAsWritten)
                << c.m_sWhat;
        }
        support::WipeSaves();
    }
}

// The guest's saves and their copies are made in the platform's place for the guest and are all
// gone when the guest leaves.
TEST_F(SaveDamageTest, TheGuestLeavesNoSaveAndNoCopy) {
    support::OwnersParts const parts;
    HostSetPlayerID(3);
    m_data.Reset();
    m_data.m_bGetPlayerGrade = false;
    ASSERT_TRUE(m_data.m_bGuest);
    for (Owner const& owner : kOwners) {
        owner.m_pPlay(m_data);
        EXPECT_TRUE(Exists(m_title.Local(owner.m_pOwner->m_sFile))) << owner.m_sWhat;
        EXPECT_TRUE(Exists(m_title.Local(Copy(owner)))) << owner.m_sWhat;
    }
    m_data.ClearSaveData();
    std::vector<std::string> left;
    if (DIR* const directory = opendir(m_title.Local("").c_str())) {
        while (dirent const* const entry = readdir(directory)) {
            if (std::string(entry->d_name).find(".save") != std::string::npos) {
                left.push_back(entry->d_name);
            }
        }
        closedir(directory);
    }
    EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
    HostResetSettings();
}

}  // namespace
