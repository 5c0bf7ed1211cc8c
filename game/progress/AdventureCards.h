// The adventure cards: the catalogue of "adventurecards.xml" (an active expansion pack's copy
// first), which cards the child owns and whether the main menu still has a new card to announce,
// kept in the progress save "cardssave.save". One of the progress singletons the state changes
// make and end.
#pragma once

#include "core/List.h"
#include "gui/ViewController.h"

namespace xml {
struct Element;
}

struct SaveOwner;

class AdventureCards final : public gui::ViewController {
public:
    // Its save file, with the table of the keys its writer writes, which the check follows.
    static SaveOwner const kSave;

    // One card; every text is the card's own copy, "" for a missing attribute except alt.
    struct AdventureCard {
        char* region;
        // The region text shown outside US and Canadian locales; null when the file gives none.
        char* alt;
        // What a mission names its card by, and the card's key in the save.
        char* name;
        // Sound ids of the voice line and the effect.
        char* vo;
        char* sfx;
        // A file of "stock/", or, with a leading "EXPN_", of the active pack's "stock" folder.
        char* image_name;
        bool unlocked;
        unsigned price;
    };

    // Reads the catalogue, then the save.
    AdventureCards();
    ~AdventureCards();
    AdventureCards(AdventureCards const&) = delete;
    AdventureCards& operator=(AdventureCards const&) = delete;

    void ParseCardsFromXml();
    // A save that checks out sets the new-card flag and unlocks every card of each name it holds
    // as owned; a card it does not name keeps its flag. Of a damaged save nothing is taken: its
    // whole copy is read instead, or else nothing changes (SaveReader).
    void Load();
    // False when the file could not be written (the old one stays).
    bool Save() const;
    // Deletes the save and its four expansion variants; the flags in memory stay.
    static void ClearSaveData();

    // The first card of exactly that name (case-sensitive), or null.
    AdventureCard* GetCard(char const* name) const;
    unsigned GetNumCardsUnlocked() const;
    // Owns every card; neither saves nor touches the new-card flag.
    void UnlockAllCards();

    // The picture's path: "stock/" and the name, or for a name with a leading "EXPN_" (any
    // case) while a pack is active, "<pack dir>/stock/" and the name without that prefix. False
    // when it does not fit in size (out is then cut).
    static bool GetImagePath(AdventureCard const& card, char* out, unsigned size);

    // The catalogue in file order; the list owns the cards.
    Wug::List<AdventureCard*> cards{30};
    // A card was dealt that the main menu has not yet announced.
    bool m_bHasUnlockedNewCard;

    static AdventureCards* m_pInstance;

private:
    void AddCard(xml::Element const& element);
};
