// The fun facts: the entries found in the events file, unlocking by name (every entry of it),
// the save written and read back by name within its count, damaged saves, and the look-ups.
#include "ProgressFixture.h"
#include "progress/FunFacts.h"

#include <string>
#include <vector>

namespace {

using progress_test::ProgressTest;
using support::Captured;

// Four fact entries come from this text. Nile gives one and alps gives two. The capitalised
// Activator and odd's misspelt or typeless events give none. The nameless activator gives one with
// an empty name, which comes last at index 3.
constexpr char kEvents[] =
    "<events>\n"
    "  <activator name=\"nile\">\n"
    "    <event type=\"briefing\"/>\n"
    "    <event type=\"fact\" text=\"a\"/>\n"
    "  </activator>\n"
    "  <activator name=\"alps\">\n"
    "    <event type=\"fact\"/>\n"
    "    <event type=\"goto\"/>\n"
    "    <event type=\"fact\"/>\n"
    "  </activator>\n"
    "  <Activator name=\"skipped\"><event type=\"fact\"/></Activator>\n"
    "  <activator name=\"odd\">\n"
    "    <event type=\"Fact\"/><Event type=\"fact\"/><event/>\n"
    "  </activator>\n"
    "  <activator><event type=\"fact\"/></activator>\n"
    "</events>\n";

class FunFactsTest : public ProgressTest {
protected:
    // Each test starts with kEvents written as the scratch title's events file. The helpers below
    // show a FunFacts as its entry names, or as its unlocked flags, in list order.
    FunFactsTest() { WriteTitle("xml/design/events.xml", kEvents); }

    static std::string Names(FunFacts const& facts) {
        std::string names;
        for (unsigned i = 0; i < facts.m_lFunFacts.m_uiCount; ++i) {
            names += std::string(facts.m_lFunFacts[i]->name) + ";";
        }
        return names;
    }
    static std::string Flags(FunFacts const& facts) {
        std::string flags;
        for (unsigned i = 0; i < facts.m_lFunFacts.m_uiCount; ++i) {
            flags += facts.m_lFunFacts[i]->unlocked ? '1' : '0';
        }
        return flags;
    }
    // One saved entry is a name line followed by its unlocked line. The reader expects these pairs
    // after the count.
    static std::string Pair(std::string const& name, char const* unlocked) {
        return Line("strName", name) + Line("bUnlocked", unlocked);
    }
};

TEST_F(FunFactsTest, OneEntryPerFactEventNamedByItsActivator) {
    FunFacts const facts;
    EXPECT_EQ(Names(facts), "nile;alps;alps;;");
    EXPECT_EQ(Flags(facts), "0000");
}

// The top element must be spelt exactly, so Events yields no entries. With nothing to unlock,
// CompletedAllFunFacts holds.
TEST_F(FunFactsTest, WrongTopOrMissingFileHasNoFacts) {
    {
        WriteTitle("xml/design/events.xml",
                   "<Events><activator name=\"a\">"
                   "<event type=\"fact\"/></activator></Events>");
        FunFacts const facts;
        EXPECT_EQ(facts.m_lFunFacts.m_uiCount, 0u);
        EXPECT_TRUE(facts.CompletedAllFunFacts());
        EXPECT_NE(Captured().find("Invalid node name Events when parsing events.xml"),
                  std::string::npos);
    }
    WriteTitle("xml/design/events.xml", "");
    EXPECT_EQ(FunFacts().m_lFunFacts.m_uiCount, 0u);
}

// An activator with two fact screens: finding its fact unlocks both, so every fact can be had.
TEST_F(FunFactsTest, UnlockingANameUnlocksEveryEntryOfItAndSaves) {
    FunFacts facts;
    // Names compare exactly, so ALPS matches nothing, just as an unknown name does.
    facts.UnlockFunFact("ALPS");
    facts.UnlockFunFact("nowhere");
    EXPECT_EQ(Flags(facts), "0000");
    EXPECT_FALSE(InProfile("funfactssave.save")) << "an unknown name writes nothing";
    facts.UnlockFunFact("alps");
    EXPECT_EQ(Flags(facts), "0110");
    EXPECT_TRUE(facts.FunFactUnlocked("alps"));
    EXPECT_FALSE(facts.FunFactUnlocked("nile"));
    EXPECT_FALSE(facts.FunFactUnlocked("nowhere"));
    // The look-up by name gives the first matching index. When nothing matches it gives the entry
    // count, 4 here. The empty name finds the nameless entry at index 3.
    EXPECT_EQ(facts.GetFunFactByName("alps"), 1);
    EXPECT_EQ(facts.GetFunFactByName("nowhere"), 4);
    EXPECT_EQ(facts.GetFunFact("nowhere"), nullptr);
    EXPECT_EQ(facts.GetFunFact(""), facts.m_lFunFacts[3]);
    facts.UnlockFunFact("nile");
    EXPECT_FALSE(facts.CompletedAllFunFacts());
    // Unlocking the nameless entry completes all four. The save then records the count of every
    // entry, not only the unlocked ones.
    facts.UnlockFunFact("");
    EXPECT_TRUE(facts.CompletedAllFunFacts());
    EXPECT_NE(ReadProfile("funfactssave.save").find("<uiFunFactsCount value=\"4\"/>"),
              std::string::npos);
    EXPECT_EQ(Flags(FunFacts()), "1111");
}

TEST_F(FunFactsTest, SaveFollowsTheActivePack) {
    // While a pack is active, the save goes to the pack's suffixed file and the base file is never
    // written.
    ActivatePack();
    FunFacts().UnlockFunFact("nile");
    EXPECT_TRUE(InProfile("funfactssave.save_expan_1"));
    EXPECT_FALSE(InProfile("funfactssave.save"));
    EXPECT_EQ(Flags(FunFacts()), "1000");
    // Once the store is cleaned up, the pack's file is no longer read, so a fresh read shows
    // nothing unlocked.
    m_data.CleanUp();
    EXPECT_EQ(Flags(FunFacts()), "0000");
}

// The saved entries are matched by name; the count bounds how many are read, and so does the
// file itself.
TEST_F(FunFactsTest, SavedEntriesAreReadByNameWithinTheCount) {
    struct Case {
        char const* m_sWhat;
        std::string m_sLines;
        char const* m_sFlags;
    };
    // The flags trace through kEvents: a saved alps sets indexes 1 and 2, nile sets 0, and the
    // empty name sets 3. Rome matches nothing. A later pair that saves alps as locked does not
    // relock a name already unlocked.
    std::vector<Case> const cases = {
        {"in another order", Line("uiFunFactsCount", "2") + Pair("alps", "1") + Pair("nile", "1"),
         "1110"},
        {"fewer than the count", Line("uiFunFactsCount", "9") + Pair("nile", "1"), "1000"},
        {"more than the count",
         Line("uiFunFactsCount", "1") + Pair("nile", "1") + Pair("alps", "1"), "1000"},
        {"a huge count", Line("uiFunFactsCount", "4294967295") + Pair("alps", "1"), "0110"},
        {"an unknown name", Line("uiFunFactsCount", "2") + Pair("rome", "1") + Pair("", "1"),
         "0001"},
        // Saved before both entries of a name were unlocked together.
        {"one name found once of twice",
         Line("uiFunFactsCount", "2") + Pair("alps", "1") + Pair("alps", "0"), "0110"},
    };
    for (Case const& c : cases) {
        WriteProfile("funfactssave.save", Save("savegame", c.m_sLines));
        EXPECT_EQ(Flags(FunFacts()), c.m_sFlags) << c.m_sWhat;
    }
}

// A damage anywhere costs the whole file: bad magic numbers, another root, a cut, no count, a
// stray element, a name without its flag.
TEST_F(FunFactsTest, DamagedSaveChangesNothingAndDeletesOnlyItself) {
    std::string const lines = Line("uiFunFactsCount", "1") + Pair("nile", "1");
    for (std::string const& text :
         {Save("savegame", lines, 3, 4), Save("savecards", lines),
          Save("savegame", lines).substr(0, 100), Save("savegame", Pair("nile", "1")),
          Save("savegame", lines + Line("junk", "1") + Pair("alps", "1")),
          Save("savegame",
               Line("uiFunFactsCount", "2") + Line("strName", "alps") + Pair("nile", "1"))}) {
        WriteProfile("funfactssave.save", text);
        // The pack's save and the cards save are rewritten in every case, so each pass shows that
        // only the damaged base file is deleted.
        WriteProfile("funfactssave.save_expan_2", Save("savegame", ""));
        WriteProfile("cardssave.save", Save("savecards", ""));
        // Cleared so that the deletion line found below belongs to this case alone.
        support::ClearCaptured();
        EXPECT_EQ(Flags(FunFacts()), "0000") << text;
        EXPECT_FALSE(InProfile("funfactssave.save"));
        EXPECT_TRUE(InProfile("funfactssave.save_expan_2"));
        EXPECT_TRUE(InProfile("cardssave.save"));
        EXPECT_NE(Captured().find("funfactssave.save is deleted"), std::string::npos) << Captured();
    }
    FunFacts facts;
    facts.UnlockFunFact("nile");
    // ClearSaveData removes both the base and the pack files, but the unlocked flags already in
    // memory stay set.
    FunFacts::ClearSaveData();
    EXPECT_FALSE(InProfile("funfactssave.save"));
    EXPECT_FALSE(InProfile("funfactssave.save_expan_2"));
    EXPECT_TRUE(facts.FunFactUnlocked("nile"));
}

}  // namespace
