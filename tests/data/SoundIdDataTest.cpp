// Every sound id the game's code can ask for, against the sample title's sound table as the
// build writes it, read with the game's own reader. The ids come from the game's sources
// themselves: each string literal in the form of an id, or of a prefix the code adds a number
// to. Each id needs a record in the "sound_id" section whose file was made (beside data.arc, or
// among the platform's stock sounds for a "PESK" id), and its "sound_id_uk" record, where it has
// one, needs its file too: otherwise the child hears the missing-audio beep.
#include "core/LinkedList.h"
#include "events/Minigame.h"
#include "shell/SoundIDs.h"
#include "support/Files.h"
#include "xml/Document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

// A prefix to which the code adds a number, as the code writes it (a stem of
// FormatNumberedSoundID, or a format with "%d"), and the numbers it can add.
struct Numbered {
    char const* m_sPrefix;
    unsigned m_uiFirst;
    unsigned m_uiLast;
};

constexpr Numbered kNumbered[] = {
    // A minigame's first, second and third miss (Minigame::WrongAnswer, Hint): rand() % 2 + 1.
    {"MG_GEN_WRONG_ANS1_", 1, 2},
    {"MG_GEN_WRONG_ANS2_", 1, 2},
    {"MG_GEN_WRONG_ANS3_", 1, 2},
    {"TM_GEN_WRONG_ANS3_", 1, 2},
    // A quiz's start around its number of questions (Minigame::BuildQuizIntro), for the counts
    // that have a line of their own; the number lines speak a larger one (GameSound.cpp, whose
    // ids are literals).
    {"GG_GEN_NUM_DATA_", 1, Minigame::kQuizCountLines},
    // The rank (FEQuizMenu, FEJournal, QuizOutro): its index + 1 over the six of
    // xml/design/ranks.xml, which the journal's layout also names.
    {"FE_GEN_QUIZ_RANK_", 1, 6},
    // A micromod's lines (FEMicromods): its index + 1 over the seven of xml/design/micromods.xml.
    {"FE_GEN_MMOD_NAME_", 1, 7},
    {"FE_GEN_MMOD_INFO_", 1, 7},
    {"FE_GEN_MMOD_INFON_", 1, 7},
    // A pack switched on (5 + pack) or off (9 + pack), four packs (FEExpansions).
    {"FE_GEN_EPACK_MENU_", 5, 12},
    // The grid quiz's cell (TimeQandA): its column and its row + 1 on the grid of seven by seven.
    {"QM_GEN_QUIZ16_BODY1_", 1, 7},
    {"QM_GEN_QUIZ16_BODY2_", 1, 7},
    // The cheer after an earned badge's line (FEBadges): rand() % 4 + 1.
    {"FE_GEN_BADGE_OPENT_00%d", 1, 4},
};

// Ids in code that play never reaches: the pause dialogue's list (PauseState), which the dialogue
// never builds, and the rows and greetings of the choice menus that the front end does not build
// (FEGameSub, FETraining, FEMiniGames, FEBalloonDerby; see FrontendState.h).
char const* const kNeverAsked[] = {
    "FE_GEN_INGAME_MENU_001",  "FE_GEN_INGAME_MENU_002",  "FE_GEN_INGAME_MENU_003",
    "FE_GEN_INGAME_MENU_004",  "FE_GEN_MISSN_MENU_001",   "FE_GEN_MISSN_MENU_002",
    "FE_GEN_TRAIN_INTRO_001",  "FE_GEN_TRAIN_INTRO_002",  "FE_GEN_TRAIN_INTRO_003",
    "FE_GEN_TRAIN_INTRO_004",  "FE_GEN_TRAIN_MENU_001",   "FE_GEN_TRAIN_MGMENU_001",
    "FE_GEN_TRAIN_MGMENU_003", "FE_GEN_TRAIN_BDMENU_001", "FE_GEN_TRAIN_BDMENU_002",
    "FE_GEN_TRAIN_BDMENU_003", "FE_GEN_TRAIN_BDMENU_004", "FE_GEN_TRAIN_BDMENU_005",
    "FE_GEN_TRAIN_BDMENU_006", "FE_GEN_TRAIN_BDMENU_007", "FE_GEN_TRAIN_BDMENU_008",
};

// The string literals of a C++ source, those in comments left out (there are no raw strings).
std::vector<std::string> Literals(std::string const& text) {
    std::vector<std::string> literals;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i + 2);
            i = i == std::string::npos ? i : i + 2;
        } else if (text[i] == '"' || text[i] == '\'') {
            char const quote = text[i];
            std::string literal;
            for (++i; i < text.size() && text[i] != quote; ++i) {
                i += text[i] == '\\' ? 1 : 0;
                literal += text[i];
            }
            ++i;
            if (quote == '"') {
                literals.push_back(literal);
            }
        } else {
            ++i;
        }
    }
    return literals;
}

class SoundIdData : public ::testing::Test {
protected:
    void SetUp() override {
        std::regex const id("[A-Z][A-Z0-9]*_[A-Z0-9_]*[A-Z0-9]|PESK_[A-Za-z]+_[0-9]+");
        std::regex const prefix("[A-Z][A-Z0-9]*_[A-Z0-9_]*(_|%d)");
        for (auto const& entry : std::filesystem::recursive_directory_iterator(GT_GAME_SOURCES)) {
            std::string const extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") {
                continue;
            }
            std::string const source =
                std::filesystem::relative(entry.path(), GT_GAME_SOURCES).string();
            for (std::string const& literal : Literals(support::ReadText(entry.path()))) {
                if (std::regex_match(literal, id)) {
                    m_ids.emplace(literal, source);
                } else if (std::regex_match(literal, prefix)) {
                    m_prefixes.emplace(literal, source);
                }
            }
        }
        ASSERT_FALSE(m_ids.empty()) << "no id found under " GT_GAME_SOURCES;

        std::string const text = support::ReadText(GT_SAMPLE_DATA_DIR "audio/soundid.conf");
        ASSERT_FALSE(text.empty());
        xml::Document const document(text.data(), static_cast<int>(text.size()), "soundid.conf");
        m_pMain = new Wug::LinkedList(nullptr);
        m_pUK = new Wug::LinkedList(nullptr);
        ReadSoundIDTables(document, *m_pMain, *m_pUK);
    }

    void TearDown() override {
        FreeSoundIDTable(m_pMain);
        FreeSoundIDTable(m_pUK);
    }

    // The id, asked for in source, has its US record and the files of its records were made.
    void ExpectPlays(std::string const& id, std::string const& source) const {
        char const* const file = FindSoundID(m_pMain, id.c_str());
        if (file == nullptr) {
            ADD_FAILURE() << id << " (" << source << ") has no record";
            return;
        }
        EXPECT_TRUE(Made(id, file)) << id << " (" << source << "): " << file;
        if (char const* const uk = FindSoundID(m_pUK, id.c_str())) {
            EXPECT_TRUE(Made(id, uk)) << id << " (" << source << ", UK): " << uk;
        }
    }

    static bool Made(std::string const& id, char const* const file) {
        std::string const folder = id.find("PESK") != std::string::npos
                                       ? GT_SAMPLE_SYSTEM_AUDIO_DIR
                                       : GT_SAMPLE_DATA_DIR;
        return std::filesystem::is_regular_file(folder + file);
    }

    static bool NeverAsked(std::string const& id) {
        for (char const* const never : kNeverAsked) {
            if (id == never) {
                return true;
            }
        }
        return false;
    }

    // Each id or prefix with the first source that names it.
    std::map<std::string, std::string> m_ids;
    std::map<std::string, std::string> m_prefixes;
    Wug::LinkedList* m_pMain = nullptr;
    Wug::LinkedList* m_pUK = nullptr;
};

TEST_F(SoundIdData, EveryIdTheCodeNamesHasARecordAndItsFile) {
    for (auto const& [id, source] : m_ids) {
        if (!NeverAsked(id)) {
            ExpectPlays(id, source);
        }
    }
}

TEST_F(SoundIdData, EveryNumberTheCodeAddsToAPrefixGivesAnIdWithARecordAndItsFile) {
    for (auto const& [prefix, source] : m_prefixes) {
        Numbered const* numbered = nullptr;
        for (Numbered const& row : kNumbered) {
            numbered = prefix == row.m_sPrefix ? &row : numbered;
        }
        if (numbered == nullptr) {
            ADD_FAILURE() << prefix << " (" << source << ") is not in kNumbered: which numbers "
                          << "can the code add to it?";
            continue;
        }
        for (unsigned n = numbered->m_uiFirst; n <= numbered->m_uiLast; ++n) {
            char id[SoundIDRecord::kTextSize];
            std::size_t const format = prefix.find("%d");
            if (format != std::string::npos) {
                std::snprintf(id, sizeof id, "%s%u", prefix.substr(0, format).c_str(), n);
            } else {
                FormatNumberedSoundID(id, sizeof id, prefix.c_str(), n);
            }
            ExpectPlays(id, source);
        }
    }
}

// The two lists above stay true to the code: each prefix and each id left out is still there.
TEST_F(SoundIdData, ItsListsNameOnlyWhatTheCodeStillHas) {
    for (Numbered const& row : kNumbered) {
        EXPECT_EQ(m_prefixes.count(row.m_sPrefix), 1u) << row.m_sPrefix;
    }
    for (char const* const id : kNeverAsked) {
        EXPECT_EQ(m_ids.count(id), 1u) << id;
    }
}

}  // namespace
