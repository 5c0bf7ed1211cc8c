// The named entries of a progress save: pairs of a name line and a flag line ("strCardName" and
// "bUnlocked", "strName" and "bUnlocked"), matched to the owner's entries by name, never by
// their place in the file.
#pragma once

#include "base/Str.h"
#include "core/List.h"

namespace xml {
struct Element;
}

namespace progress {

// Calls apply(context, name, flag) for each pair under root, in file order: from the first
// element named nameKey, as long as pairs follow one another, at most limit of them. A pair is a
// nameKey element with a value followed by a flagKey element (its value, 0 when it has none, as
// a non-zero integer); reading stops at the first element that does not begin or end a pair, and
// at the last child (never wrapping round the sibling ring). Keys match ignoring ASCII case.
void ReadSavedEntries(xml::Element const* root, char const* nameKey, char const* flagKey,
                      unsigned limit, void (*apply)(void* context, char const* name, bool flag),
                      void* context);

// Marks unlocked every entry (a record with name and unlocked) of exactly that name, as several
// entries may share one; returns how many there are. A null name names none.
template <typename Entry>
unsigned UnlockNamed(Wug::List<Entry*> const& entries, char const* const name) {
    unsigned found = 0;
    for (unsigned i = 0; name != nullptr && i < entries.m_uiCount; ++i) {
        if (str::cmp(entries[i]->name, name) == 0) {
            entries[i]->unlocked = true;
            ++found;
        }
    }
    return found;
}

// The apply of ReadSavedEntries for a context that is a Wug::List<Entry*>: entries are only ever
// won, so a pair saved as locked leaves them as they are, and of a name saved in several pairs,
// any one unlocked counts for all its entries.
template <typename Entry>
void ApplySavedUnlock(void* const context, char const* const name, bool const unlocked) {
    if (unlocked) {
        UnlockNamed(*static_cast<Wug::List<Entry*> const*>(context), name);
    }
}

}  // namespace progress
