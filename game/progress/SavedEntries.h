// The named entries of a progress save: pairs of a name line and a flag line ("strCardName" and
// "bUnlocked", "strName" and "bUnlocked"), matched to the owner's entries by name, never by
// their place in the file.
#pragma once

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

}  // namespace progress
