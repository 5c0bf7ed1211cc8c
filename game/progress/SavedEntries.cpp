/*
 * Walks a save element's children two at a time, a name element then a flag element, and hands
 * each pair to the caller's callback with the flag read as a bool; the walk ends at the first pair
 * that breaks that pattern.
 */
#include "progress/SavedEntries.h"

#include "base/Str.h"
#include "xml/Element.h"

namespace progress {

void ReadSavedEntries(xml::Element const* const root, char const* const nameKey,
                      char const* const flagKey, unsigned const limit,
                      void (*const apply)(void*, char const*, bool), void* const context) {
    if (root == nullptr) {
        return;
    }
    xml::Element const* entry = root->IterateChildren(nullptr, nameKey);
    for (unsigned read = 0; entry != nullptr && read < limit; ++read) {
        char const* const name = entry->GetAttribute("value");
        xml::Element const* const flag = root->IterateChildren(entry);
        // Only the first entry was found by name; later ones are whatever follows the previous
        // flag, so their names are checked here too.
        if (name == nullptr || flag == nullptr || str::icmp(entry->m_pName, nameKey) != 0 ||
            str::icmp(flag->m_pName, flagKey) != 0) {
            return;
        }
        apply(context, name, flag->GetAttributeInt("value") != 0);
        entry = root->IterateChildren(flag);
    }
}

}  // namespace progress
