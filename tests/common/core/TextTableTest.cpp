// The text table over table files in memory: comment column, several languages, CR LF and LF
// line ends, a missing final line end, broken rows and headers. Each file is handed over in a
// buffer of exactly its size, so a scan past the end is an AddressSanitizer error.
#include "core/TextTable.h"

#include "support/DebugCaptureGuard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using grelm::TextTable;
using support::Captured;

namespace {

// malloc, not new: a heap block may be rounded up, a malloc block is exact under ASan.
void LoadText(std::string const& text, char const* language) {
    // The buffer is exactly text.size() bytes with no terminating zero, so the loader may only
    // stop at the given length. It is freed before any lookup, so every later check relies on the
    // table holding no pointer into it.
    char* const buffer = static_cast<char*>(std::malloc(text.size()));
    std::memcpy(buffer, text.data(), text.size());
    TextTable::LoadFromBuffer(buffer, static_cast<int>(text.size()), language);
    std::free(buffer);
}

// An absent key reads as "<null>", which keeps it apart from a row whose text is the empty string.
std::string Content(char const* key) {
    char const* const text = TextTable::GetContent(key);
    return text != nullptr ? text : "<null>";
}

// Joins rows with the given line end; the last row gets one only when asked.
std::string Table(std::initializer_list<char const*> rows, char const* lineEnd, bool finalEnd) {
    // For example, rows {"a", "b"} with "\r\n" give "a\r\nb\r\n", or "a\r\nb" when finalEnd is
    // false.
    std::string text;
    for (char const* row : rows) {
        text += row;
        text += lineEnd;
    }
    // Drops only the line end that the loop appended after the last row.
    if (!finalEnd) {
        text.resize(text.size() - std::strlen(lineEnd));
    }
    return text;
}

class TextTableTest : public ::testing::Test {
protected:
    // The table is static, so without Unload one test's rows would still be loaded in the next.
    void TearDown() override { TextTable::Unload(); }

    // Collects debug output so that tests can compare it through Captured().
    support::DebugCaptureGuard const m_capture;
};

// The header's "Note" column comes before "ID", and two rows leave that comment cell empty. This
// shows that the key column is found by name and not by position.
TEST_F(TextTableTest, CommentColumnSeveralLanguagesAndEveryLineEnd) {
    // A comment column before the key; the last language cell ends its row.
    auto const rows = {
        "Note\tID\tENGLISH\tFRENCH\tGERMAN",
        "menu\tBACK\tBack\tRetour\tZur\xC3\xBC"
        "ck",
        "\tPLAY\tPlay\tJouer\tSpielen",
        "quiz\tQUIZ_1\tWhich ocean?\tQuel oc\xC3\xA9"
        "an ?\tWelcher Ozean?",
        "\tplay\tlower-case key\tcl\xC3\xA9\tSchl\xC3\xBCssel",
    };
    struct Expected {
        char const* language;
        char const* back;
        char const* play;
        char const* quiz;
        char const* lower;
    };
    Expected const languages[] = {
        {"ENGLISH", "Back", "Play", "Which ocean?", "lower-case key"},
        {"FRENCH", "Retour", "Jouer",
         "Quel oc\xC3\xA9"
         "an ?",
         "cl\xC3\xA9"},
        {"GERMAN",
         "Zur\xC3\xBC"
         "ck",
         "Spielen", "Welcher Ozean?", "Schl\xC3\xBCssel"},
    };
    // Two line ends, with and without a final line end, for three languages: twelve loads of the
    // same rows.
    for (char const* lineEnd : {"\r\n", "\n"}) {
        for (bool const finalEnd : {true, false}) {
            std::string const text = Table(rows, lineEnd, finalEnd);
            for (Expected const& e : languages) {
                SCOPED_TRACE(std::string(e.language) + (lineEnd[0] == '\r' ? " CRLF" : " LF") +
                             (finalEnd ? "" : " no final line end"));
                LoadText(text, e.language);
                EXPECT_STREQ(TextTable::s_strLanguage, e.language);
                // Four data rows; the header row is not counted.
                EXPECT_EQ(TextTable::s_uiIds, 4u);
                EXPECT_EQ(Content("BACK"), e.back);
                EXPECT_EQ(Content("PLAY"), e.play);
                EXPECT_EQ(Content("QUIZ_1"), e.quiz);
                EXPECT_EQ(Content("play"), e.lower);  // keys differ by case
                // Lookup is case-sensitive, and the keys "A" and "" are in no row.
                EXPECT_EQ(Content("Play"), "<null>");
                EXPECT_EQ(Content("ZZZ"), "<null>");
                EXPECT_EQ(Content("A"), "<null>");
                EXPECT_EQ(Content(""), "<null>");
            }
        }
    }
    // None of the twelve well-formed loads writes any debug output.
    EXPECT_EQ(Captured(), "");
}

TEST_F(TextTableTest, KeyColumnFirstAndSecondLanguageCell) {
    // With the key in the first column, ENGLISH is the first text cell and SPANISH the second.
    LoadText("ID\tENGLISH\tSPANISH\r\nA\tone\tuno\r\nB\ttwo\tdos\r\n", "ENGLISH");
    EXPECT_EQ(Content("A"), "one");
    EXPECT_EQ(Content("B"), "two");
    LoadText("ID\tENGLISH\tSPANISH\r\nA\tone\tuno\r\nB\ttwo\tdos\r\n", "SPANISH");
    EXPECT_EQ(Content("A"), "uno");
    EXPECT_EQ(Content("B"), "dos");
}

// %04d keeps the keys K0000 to K0999 in the same order as text and as numbers. Every one of the
// thousand must be found, and K1000 must not.
TEST_F(TextTableTest, LookupFindsEveryRowOfALargerTable) {
    std::string text = "ID\tENGLISH\r\n";
    for (int i = 0; i < 1000; ++i) {
        char row[32];
        std::snprintf(row, sizeof(row), "K%04d\tText %d\r\n", i, i);
        text += row;
    }
    LoadText(text, "ENGLISH");
    ASSERT_EQ(TextTable::s_uiIds, 1000u);
    for (int i = 0; i < 1000; ++i) {
        char key[16];
        std::snprintf(key, sizeof(key), "K%04d", i);
        EXPECT_EQ(Content(key), "Text " + std::to_string(i)) << key;
    }
    EXPECT_EQ(Content("K1000"), "<null>");
}

TEST_F(TextTableTest, BrokenRowsAreBoundedByTheBuffer) {
    struct Case {
        char const* name;
        char const* text;
        char const* language;
        unsigned rows;
        char const* key;
        char const* expected;
    };
    // Row A has only its EN cell, so asking for FR gives an empty text rather than no row. Row B
    // has both cells.
    char const* const shortRow = "c\tID\tEN\tFR\r\nc\tA\ta\r\nc\tB\tb\tbb\r\n";
    // A row with no tab ("only comment") has no key cell and is dropped. A key with no tab before
    // the end of the file ("B") still counts, with empty text. The test does not allow the empty
    // rows to be counted.
    Case const cases[] = {
        {"row without its language cell", shortRow, "FR", 2, "A", ""},
        {"row after a short row", shortRow, "FR", 2, "B", "bb"},
        {"row without a key cell is skipped", "c\tID\tEN\r\nonly comment\r\nc\tB\tb", "EN", 1, "B",
         "b"},
        {"key cell ends the file", "ID\tEN\r\nA\ta\r\nB", "EN", 2, "B", ""},
        {"text ends the file", "ID\tEN\r\nA\ta\r\nB\tlast", "EN", 2, "B", "last"},
        {"empty rows skipped", "ID\tEN\r\n\r\nA\ta\r\n\r\n\r\n", "EN", 1, "A", "a"},
        {"lone CR ends a row", "ID\tEN\r\nA\ta\rB\tb\r\n", "EN", 2, "B", "b"},
        {"bare LF inside a CR LF cell is text", "ID\tEN\r\nA\tline\nbreak\r\n", "EN", 1, "A",
         "line\nbreak"},
        {"CR LF rows in a LF file", "ID\tEN\nA\ta\r\nB\tb\n", "EN", 2, "A", "a"},
        {"header only", "ID\tEN\r\n", "EN", 0, "A", "<null>"},
        {"header without line end", "ID\tEN", "EN", 0, "A", "<null>"},
        // The key column is the first "ID" and tab, even at the end of an earlier cell.
        {"cell ending in ID", "XID\tID\tEN\r\nk\tA\ta\r\n", "EN", 1, "k", "a"},
    };
    // Each case reloads the table, replacing the rows of the case before.
    for (Case const& c : cases) {
        LoadText(c.text, c.language);
        EXPECT_EQ(TextTable::s_uiIds, c.rows) << c.name;
        EXPECT_EQ(Content(c.key), c.expected) << c.name;
    }
}

TEST_F(TextTableTest, MissingLanguageOrKeyColumnGivesAnEmptyTable) {
    struct Case {
        char const* text;
        char const* language;
        char const* debug;
    };
    Case const cases[] = {
        {"ID\tENGLISH\tFRENCH\r\nA\ta\tb\r\n", "GERMAN", "TextTable: no column GERMAN\n"},
        {"ID\tENGLISH\tFRENCH\r\nA\ta\tb\r\n", "ENGLISH ", "TextTable: no column ENGLISH \n"},
        {"ID\tENGLISH\tFRENCH\r\nA\ta\tb\r\n", "ID", "TextTable: no column ID\n"},
        {"KEY\tENGLISH\r\nA\ta\r\n", "ENGLISH", "TextTable: no ID column\n"},
        {"ENGLISH\tID\r\nA\ta\r\n", "ENGLISH", "TextTable: no ID column\n"},
        {"x\r\nID\tENGLISH\r\nA\ta\r\n", "ENGLISH", "TextTable: no ID column\n"},
        {"", "ENGLISH", ""},
    };
    for (Case const& c : cases) {
        // Loads a good table first, so each case shows that a failed load also throws away the
        // rows already loaded.
        LoadText("ID\tENGLISH\r\nA\told\r\n", "ENGLISH");
        ASSERT_EQ(Content("A"), "old");
        support::ClearCaptured();
        LoadText(c.text, c.language);
        EXPECT_EQ(TextTable::s_uiIds, 0u) << c.text;
        EXPECT_EQ(Content("A"), "<null>") << c.text;
        // The requested language name is kept even when no column carries it.
        EXPECT_STREQ(TextTable::s_strLanguage, c.language);
        EXPECT_EQ(Captured(), c.debug) << c.text;
    }
}

TEST_F(TextTableTest, UnloadEmptiesTheTableAndTheLanguageNameIsBounded) {
    // A 200-character language name that matches the header still finds its column, but
    // s_strLanguage keeps only its first 127 characters.
    std::string const language(200, 'L');
    std::string const text = "ID\t" + language + "\r\nA\ta\r\n";
    LoadText(text, language.c_str());
    EXPECT_EQ(Content("A"), "a");
    EXPECT_EQ(std::string(TextTable::s_strLanguage), language.substr(0, 127));
    TextTable::Unload();
    EXPECT_EQ(TextTable::s_uiIds, 0u);
    EXPECT_EQ(Content("A"), "<null>");
    // A null key gives null also after Unload has emptied the table.
    EXPECT_EQ(TextTable::GetContent(nullptr), nullptr);
}

}  // namespace
