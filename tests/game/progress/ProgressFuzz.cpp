// Fuzz target: any bytes, cut at "####" into the cards' design file, the events file, the cards'
// save and the fun facts' save (missing parts are empty), read by the two progress systems. The
// readers stay within the bytes and end however large a count the save claims; the cards and
// facts each save what they read, and a second reading of those saves finds the same flags.
#include "progress/AdventureCards.h"
#include "progress/FunFacts.h"
#include "shell/GameData.h"
#include "support/FuzzParts.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string CardFlags(AdventureCards const& cards, bool& writable) {
    std::string flags(cards.m_bHasUnlockedNewCard ? "N" : "-");
    for (unsigned i = 0; i < cards.cards.m_uiCount; ++i) {
        flags += cards.cards[i]->unlocked ? '1' : '0';
        writable = writable && support::SaveLineHolds(cards.cards[i]->name);
    }
    if (cards.GetNumCardsUnlocked() > cards.cards.m_uiCount) {
        std::abort();
    }
    return flags;
}

std::string FactFlags(FunFacts const& facts, bool& writable) {
    std::string flags;
    for (unsigned i = 0; i < facts.m_lFunFacts.m_uiCount; ++i) {
        flags += facts.m_lFunFacts[i]->unlocked ? '1' : '0';
        writable = writable && support::SaveLineHolds(facts.m_lFunFacts[i]->name);
    }
    return flags;
}

void Check(bool const same, char const* const what, std::string const& before,
           std::string const& after) {
    if (!same) {
        std::fprintf(stderr, "%s read back differently: %s / %s\n", what, before.c_str(),
                     after.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    support::ScratchTitle const& title = support::FuzzTitle("progressfuzz");
    std::string const input(reinterpret_cast<char const*>(data), size);
    support::WriteFuzzPart(title.Title("xml/design/adventurecards.xml"),
                           support::FuzzPart(input, 0));
    support::WriteFuzzPart(title.Title("xml/design/events.xml"), support::FuzzPart(input, 1));
    support::WriteFuzzPart(title.Profile("cardssave.save"), support::FuzzPart(input, 2));
    support::WriteFuzzPart(title.Profile("funfactssave.save"), support::FuzzPart(input, 3));
    GameData store;
    bool writable = true;
    std::string cardsBefore;
    {
        AdventureCards const cards;
        cardsBefore = CardFlags(cards, writable);
        cards.Save();
    }
    std::string factsBefore;
    {
        FunFacts const facts;
        factsBefore = FactFlags(facts, writable);
        facts.Save();
        if (facts.GetFunFactByName("") > static_cast<int>(facts.m_lFunFacts.m_uiCount)) {
            std::abort();
        }
    }
    bool ignored = true;
    std::string const cardsAfter = CardFlags(AdventureCards(), ignored);
    std::string const factsAfter = FactFlags(FunFacts(), ignored);
    Check(!writable || cardsBefore == cardsAfter, "the cards", cardsBefore, cardsAfter);
    Check(!writable || factsBefore == factsAfter, "the fun facts", factsBefore, factsAfter);
    AdventureCards::ClearSaveData();
    FunFacts::ClearSaveData();
    return 0;
}
