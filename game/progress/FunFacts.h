// The fun facts: one entry per fact screen of the events file, named by the activator that holds
// it, with whether the child has found it, kept in the progress save "funfactssave.save". One of
// the progress singletons the state changes make and end.
#pragma once

#include "core/List.h"

struct SaveOwner;

class FunFacts {
public:
    // Its save file, with the table of the keys its writer writes, which the check follows.
    static SaveOwner const kSave;

    struct FunFact {
        // The activator's name, the entry's own copy ("" when the activator has none).
        char* name;
        bool unlocked;
    };

    // Reads the events file, then the save.
    FunFacts();
    ~FunFacts();
    FunFacts(FunFacts const&) = delete;
    FunFacts& operator=(FunFacts const&) = delete;

    void ParseFunFactsXml();
    // A save that checks out unlocks every entry of each name it holds as found; entries it
    // does not name keep their flags. Of a damaged save nothing is taken: its whole copy is read
    // instead, or else nothing changes (SaveReader).
    void Load();
    // False when the file could not be written (the old one stays).
    bool Save() const;
    // Deletes the save and its four expansion variants; the flags in memory stay.
    static void ClearSaveData();

    // Unlocks every entry of exactly that name (an activator with two fact screens has two) and
    // saves; a name of no entry changes and writes nothing.
    void UnlockFunFact(char const* name);
    // True for an empty list.
    bool CompletedAllFunFacts() const;
    // Of the first entry of exactly that name: its flag (false when there is none), the entry
    // (or null), its index (or the number of entries).
    bool FunFactUnlocked(char const* name) const;
    FunFact* GetFunFact(char const* name) const;
    int GetFunFactByName(char const* name) const;

    // In the events file's order; the list owns the entries.
    Wug::List<FunFact*> m_lFunFacts{50};

    static FunFacts* m_pInstance;
};
