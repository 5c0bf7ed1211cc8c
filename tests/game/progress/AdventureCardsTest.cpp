// The adventure cards: the catalogue from the title's or the active pack's design file, the save
// written and read back by card name, damaged saves (each costs its own file and no flag), the
// look-ups and the picture paths.
#include "ProgressFixture.h"
#include "progress/AdventureCards.h"
#include "shell/SaveFile.h"
#include "support/SampleTitle.h"

#include <string>
#include <vector>

namespace {

using progress_test::ProgressTest;
using support::Captured;

// Five children, of which only the three lowercase card elements are read: Paris, Cairo in Africa,
// and a second Cairo in region Second. "Card" and "note" are rejected by an exact name match. The
// repeated name shows that GetCard gives the first Cairo, and the EXPN_ picture gives a card for
// the picture paths.
constexpr char kCatalogue[] =
    "<cards>\n"
    "  <card region=\"Europe\" alt=\"Europa\" name=\"Paris\" vo=\"VO_1\" sfx=\"SFX_1\"\n"
    "        image_name=\"card_paris.png\" price=\"12\"/>\n"
    "  <Card region=\"Asia\" name=\"Tokyo\"/>\n"
    "  <card region=\"Africa\" name=\"Cairo\" image_name=\"EXPN_cairo.png\"/>\n"
    "  <note name=\"Lima\"/>\n"
    "  <card name=\"Cairo\" region=\"Second\"/>\n"
    "</cards>\n";

class AdventureCardsTest : public ProgressTest {
protected:
    // Written before each body runs, so every AdventureCards built here reads this catalogue
    // unless the body writes another file first.
    AdventureCardsTest() { WriteTitle("xml/design/adventurecards.xml", kCatalogue); }

    // The unlocked flags in catalogue order, as "1" and "0".
    static std::string Flags(AdventureCards const& cards) {
        std::string flags;
        // One character per card in catalogue order. An empty catalogue gives an empty string, and
        // "100" means only the first card is unlocked.
        for (unsigned i = 0; i < cards.cards.m_uiCount; ++i) {
            flags += cards.cards[i]->unlocked ? '1' : '0';
        }
        return flags;
    }
};

TEST_F(AdventureCardsTest, ReadsEveryCardElementInFileOrder) {
    AdventureCards const cards;
    // Three, not five: Paris, Cairo and the second Cairo, with the first Cairo at index 1.
    ASSERT_EQ(cards.cards.m_uiCount, 3u);
    AdventureCards::AdventureCard const& paris = *cards.cards[0];
    EXPECT_STREQ(paris.region, "Europe");
    EXPECT_STREQ(paris.alt, "Europa");
    EXPECT_STREQ(paris.name, "Paris");
    EXPECT_STREQ(paris.vo, "VO_1");
    EXPECT_STREQ(paris.sfx, "SFX_1");
    EXPECT_STREQ(paris.image_name, "card_paris.png");
    EXPECT_EQ(paris.price, 12u);
    // Missing attributes: empty texts, no alt, no price.
    AdventureCards::AdventureCard const& second = *cards.cards[2];
    EXPECT_STREQ(second.region, "Second");
    // A missing alt stays null, while the other missing texts come back as empty strings.
    EXPECT_EQ(second.alt, nullptr);
    EXPECT_STREQ(second.vo, "");
    EXPECT_STREQ(second.image_name, "");
    EXPECT_EQ(second.price, 0u);
    // No save is in the profile yet, so every flag starts locked and no new card is marked.
    EXPECT_EQ(Flags(cards), "000");
    EXPECT_FALSE(cards.m_bHasUnlockedNewCard);
    // Element names are matched exactly.
    EXPECT_NE(Captured().find("Invalid node name Card in adventurecards.xml"), std::string::npos);
    EXPECT_NE(Captured().find("Invalid node name note in adventurecards.xml"), std::string::npos);
}

TEST_F(AdventureCardsTest, SampleTitleHasACardPerContinentMission) {
    ASSERT_TRUE(support::UseSampleTitle());
    // Cleared after switching titles so the final check sees only lines written while this
    // catalogue is read.
    support::ClearCaptured();
    AdventureCards const cards;
    std::string regions;
    for (unsigned i = 0; i < cards.cards.m_uiCount; ++i) {
        regions += std::string(cards.cards[i]->region) + ";";
        EXPECT_NE(cards.cards[i]->image_name[0], '\0');
    }
    // Six cards, in the sample file's order, each with a picture name.
    EXPECT_EQ(regions, "Europe;Africa;Asia;Europe;Asia;Africa;");
    EXPECT_EQ(Captured().find("Invalid"), std::string::npos) << Captured();
}

TEST_F(AdventureCardsTest, AnActivePackReplacesTheCatalogueWhenItHasOne) {
    std::string const pack = ActivatePack();
    {
        AdventureCards const cards;
        // The pack folder has no adventurecards.xml yet, so the title's three cards stay.
        EXPECT_EQ(cards.cards.m_uiCount, 3u) << "a pack without its own file keeps the title's";
    }
    // The pack's file lives under xml/ rather than xml/design/, and its top element is named "x":
    // only the card children are read.
    ASSERT_TRUE(support::WriteFile(pack + "/xml/adventurecards.xml",
                                   std::string("<x><card name=\"Oslo\"/></x>")));
    AdventureCards const cards;
    ASSERT_EQ(cards.cards.m_uiCount, 1u);
    EXPECT_STREQ(cards.cards[0]->name, "Oslo");
}

TEST_F(AdventureCardsTest, MissingOrEmptyCatalogueHasNoCards) {
    // An empty file and a top element with no children both leave the list empty, and the look-up
    // and the unlocked count still answer on that empty list.
    for (std::string const& text : {std::string(), std::string("<cards/>")}) {
        WriteTitle("xml/design/adventurecards.xml", text);
        AdventureCards const cards;
        EXPECT_EQ(cards.cards.m_uiCount, 0u);
        EXPECT_EQ(cards.GetCard("Paris"), nullptr);
        EXPECT_EQ(cards.GetNumCardsUnlocked(), 0u);
    }
}

TEST_F(AdventureCardsTest, GetCardMatchesExactlyAndGivesTheFirst) {
    AdventureCards cards;
    // The match is exact and case-sensitive: "paris" finds nothing, "Cairo" gives index 1 rather
    // than the second Cairo at index 2, and a null name gives null.
    EXPECT_EQ(cards.GetCard("Paris"), cards.cards[0]);
    EXPECT_EQ(cards.GetCard("paris"), nullptr);
    EXPECT_EQ(cards.GetCard("Cairo"), cards.cards[1]);
    EXPECT_EQ(cards.GetCard(nullptr), nullptr);
    // All three flags are set in memory only; the new-card mark stays false and no file is
    // written.
    cards.UnlockAllCards();
    EXPECT_EQ(cards.GetNumCardsUnlocked(), 3u);
    EXPECT_FALSE(cards.m_bHasUnlockedNewCard);
    EXPECT_FALSE(InProfile("cardssave.save")) << "unlocking all saves nothing";
}

TEST_F(AdventureCardsTest, SavedFlagsReadBackUnderTheActivePacksName) {
    {
        AdventureCards cards;
        // The flag and the new-card mark are set by hand, then Save writes a name line followed by
        // its flag line for the card.
        cards.GetCard("Paris")->unlocked = true;
        cards.m_bHasUnlockedNewCard = true;
        ASSERT_TRUE(cards.Save());
    }
    EXPECT_NE(ReadProfile("cardssave.save")
                  .find("<strCardName value=\"Paris\"/>\n"
                        "\t\t<bUnlocked value=\"1\"/>"),
              std::string::npos);
    {
        AdventureCards const cards;
        // Read back from cardssave.save: Paris unlocked, both Cairos locked, and the new-card mark
        // restored.
        EXPECT_EQ(Flags(cards), "100");
        EXPECT_TRUE(cards.m_bHasUnlockedNewCard);
    }
    // Pack 1's own file: the base save is not read while it is active, nor the other way round.
    ActivatePack();
    {
        AdventureCards cards;
        // With pack 1 active the object reads cardssave.save_expan_1, which does not exist yet, so
        // the base file's Paris flag is not seen.
        EXPECT_EQ(Flags(cards), "000");
        cards.GetCard("Cairo")->unlocked = true;
        ASSERT_TRUE(cards.Save());
    }
    EXPECT_TRUE(InProfile("cardssave.save_expan_1"));
    // The save is read by name, so the saved Cairo pair unlocks both cards named Cairo, giving 011
    // though only the first was set.
    EXPECT_EQ(Flags(AdventureCards()), "011");
    // With no pack active the base file is read again, and its 100 is untouched by the pack's
    // save.
    m_data.CleanUp();
    EXPECT_EQ(Flags(AdventureCards()), "100");
}

// Each save is read by card name: order, missing cards, unknown names and extra pairs do not
// matter, and a card the file does not name keeps its flag.
TEST_F(AdventureCardsTest, SavedPairsAreMatchedByName) {
    struct Case {
        char const* m_sWhat;
        std::string m_sLines;
        char const* m_sFlags;
    };
    std::string const paris = Line("strCardName", "Paris") + Line("bUnlocked", "1");
    std::string const cairo = Line("strCardName", "Cairo") + Line("bUnlocked", "1");
    std::string const unknown = Line("strCardName", "Rome") + Line("bUnlocked", "1");
    // Traces: cairo then paris unlocks all three, since both Cairos share the name; three Rome
    // pairs match nothing and the Cairo after them still gives 011; Paris with flag 0 stays
    // locked.
    std::vector<Case> const cases = {
        {"another order", cairo + paris, "111"},
        {"a card left out", paris, "100"},
        // More pairs than the catalogue has cards.
        {"extra names", unknown + unknown + unknown + cairo, "011"},
        {"a locked pair", Line("strCardName", "Paris") + Line("bUnlocked", "0") + cairo, "011"},
        {"a name in another case", Line("strCardName", "PARIS") + Line("bUnlocked", "1"), "000"},
    };
    // Each case rewrites the same file with the new-card line first, then the pairs under test.
    for (Case const& c : cases) {
        WriteProfile("cardssave.save",
                     Save("savecards", Line("m_bHasUnlockedNewCard", "0") + c.m_sLines));
        EXPECT_EQ(Flags(AdventureCards()), c.m_sFlags) << c.m_sWhat;
    }
}

// A damaged save gives no flag at all and costs its own file only: bad magic numbers, a cut, a
// name without its flag, a flag without its name, no new-card flag.
TEST_F(AdventureCardsTest, DamagedSaveChangesNothingAndDeletesOnlyItself) {
    std::string const paris = Line("strCardName", "Paris") + Line("bUnlocked", "1");
    // A sound body: the new-card line, then one Paris pair. Each damaged text below spoils it in
    // one way.
    std::string const lines = Line("m_bHasUnlockedNewCard", "1") + paris;
    // In order: two wrong pairs of magic numbers, the text cut after 90 characters, a trailing
    // name without its flag, a Cairo name directly before Paris's name, a trailing flag without a
    // name, and the pairs with no new-card line.
    for (std::string const& text :
         {Save("savecards", lines, 7, 8), Save("savecards", lines, 0, 0),
          Save("savecards", lines).substr(0, 90),
          Save("savecards", lines + Line("strCardName", "Cairo")),
          Save("savecards",
               Line("m_bHasUnlockedNewCard", "1") + Line("strCardName", "Cairo") + paris),
          Save("savecards", lines + Line("bUnlocked", "1")), Save("savecards", paris)}) {
        WriteProfile("cardssave.save", text);
        // A pack variant and another system's save are written beside it; their survival shows
        // that only cardssave.save is deleted.
        WriteProfile("cardssave.save_expan_0", Save("savecards", ""));
        WriteProfile("funfactssave.save", Save("savegame", ""));
        // Cleared so the deletion line found below comes from this construction only.
        support::ClearCaptured();
        AdventureCards const cards;
        EXPECT_EQ(Flags(cards), "000") << text;
        EXPECT_FALSE(cards.m_bHasUnlockedNewCard);
        EXPECT_FALSE(InProfile("cardssave.save"));
        EXPECT_TRUE(InProfile("cardssave.save_expan_0"));
        EXPECT_TRUE(InProfile("funfactssave.save"));
        EXPECT_NE(Captured().find("cardssave.save is deleted"), std::string::npos) << Captured();
    }
}

TEST_F(AdventureCardsTest, ClearSaveDataDeletesEveryVariantAndKeepsTheFlags) {
    AdventureCards cards;
    // The flags are set before the files are deleted, to show that ClearSaveData leaves the object
    // in memory alone.
    cards.UnlockAllCards();
    // A pack-3 variant is written though no pack is active, and ClearSaveData removes it all the
    // same.
    for (char const* const name : {"cardssave.save", "cardssave.save_expan_3"}) {
        WriteProfile(name, Save("savecards", ""));
    }
    AdventureCards::ClearSaveData();
    EXPECT_FALSE(InProfile("cardssave.save"));
    EXPECT_FALSE(InProfile("cardssave.save_expan_3"));
    EXPECT_EQ(cards.GetNumCardsUnlocked(), 3u);
}

// Only a leading "EXPN_" (any case) names a file of the active pack.
TEST_F(AdventureCardsTest, PicturePathsTakeThePacksFolderForPackPictures) {
    std::string const pack = ActivatePack();
    struct Case {
        char const* m_sImage;
        std::string m_sPath;
    };
    // Traces: "EXPN_cairo.png" and "expn_cairo.png" drop the five-character prefix and go under
    // the pack's stock folder. "MY_EXPN_card.png" holds the text only in the middle, while "EXPN"
    // without its underscore and "EXP" are shorter than the prefix, so all three keep their name
    // under stock/. An empty name gives "stock/".
    Case const cases[] = {
        {"card_paris.png", "stock/card_paris.png"},
        {"EXPN_cairo.png", pack + "/stock/cairo.png"},
        {"expn_cairo.png", pack + "/stock/cairo.png"},
        {"MY_EXPN_card.png", "stock/MY_EXPN_card.png"},
        {"EXPN", "stock/EXPN"},
        {"EXP", "stock/EXP"},
        {"", "stock/"},
    };
    for (Case const& c : cases) {
        char image[32];
        // name and image_name both point at this one buffer, copied fresh for each case.
        str::cpy(image, sizeof(image), c.m_sImage);
        AdventureCards::AdventureCard card{};
        card.name = image;
        card.image_name = image;
        char path[256];
        // Returns true whenever the whole path fits the buffer.
        EXPECT_TRUE(AdventureCards::GetImagePath(card, path, sizeof(path)));
        EXPECT_EQ(path, c.m_sPath) << c.m_sImage;
    }
    // CleanUp leaves no pack active, so the prefix is no longer stripped.
    m_data.CleanUp();
    char image[] = "EXPN_cairo.png";
    AdventureCards::AdventureCard card{};
    card.name = image;
    card.image_name = image;
    char path[8];
    // "stock/EXPN_cairo.png" is 20 characters plus its terminator, too long for 8, so the call
    // reports false; the 64-character buffer below takes it.
    EXPECT_FALSE(AdventureCards::GetImagePath(card, path, sizeof(path)));
    char whole[64];
    EXPECT_TRUE(AdventureCards::GetImagePath(card, whole, sizeof(whole)));
    EXPECT_STREQ(whole, "stock/EXPN_cairo.png") << "no pack active";
}

}  // namespace
