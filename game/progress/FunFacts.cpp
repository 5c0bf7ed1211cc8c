/*
 * Builds the fun-fact list from the fact events in the events file, then applies the unlocked
 * flags from the progress save on top. The constructor parses before it loads, so the saved flags
 * land on the entries the events file produced. UnlockFunFact rewrites the save only when
 * UnlockNamed reports a change. Every name lookup goes through GetFunFactByName's linear, exact,
 * first-match scan. The list owns each entry, and each entry owns its name copy.
 */
#include "progress/FunFacts.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "progress/EventsFile.h"
#include "progress/SavedEntries.h"
#include "shell/GameData.h"
#include "shell/SaveFile.h"
#include "xml/Document.h"

namespace {

// The keys the save check follows: one count, then one name per entry, each followed by its flag,
// which must be 0 or 1. These key texts must match what Save writes and what Load reads.
constexpr SaveKey kFunFactsKeys[] = {
    SaveKey::Value("uiFunFactsCount", SaveKey::kUInt),
    SaveKey::Repeated("strName", SaveKey::kText),
    SaveKey::Field("bUnlocked", SaveKey::kInt).Within(0, 1),
};

}  // namespace

// The record the save helpers take: the file name, the messages printed for a missing, damaged or
// wiped save, and the key table above.
SaveOwner const FunFacts::kSave = {
    "funfactssave.save",
    "savegame",
    true,
    "FunFacts::Load() funfacts.save NOT FOUND - this isn't a problem, I'm just letting you know\n",
    "FunFacts::Load() FunFactsSave CORRUPT - this isn't a problem, I'm just letting you know\n",
    "FunFacts::Load",
    "FunFacts: Save data wiped: %s\n",
    kFunFactsKeys,
    SaveOwner::CountOf(kFunFactsKeys),
};

FunFacts* FunFacts::m_pInstance = nullptr;

namespace {

// A fact event is an element named exactly "event" whose type is exactly "fact". A missing type
// attribute rules the element out before any compare.
bool IsFactEvent(xml::Element const& event) {
    char const* const type = event.GetAttribute(progress::events_file::kType);
    return str::cmp(event.m_pName, progress::events_file::kEvent) == 0 && type != nullptr &&
           str::cmp(type, progress::events_file::kFactType) == 0;
}

}  // namespace

FunFacts::FunFacts() {
    DebugPrintf("FunFacts: Parsing fun facts\n");
    ParseFunFactsXml();
    DebugPrintf("FunFacts: loading fun facts save file\n");
    Load();
}

FunFacts::~FunFacts() {
    // Each entry and its name were made with new and str::dup in ParseFunFactsXml, so both are
    // deleted here. The count is then zeroed so the list holds no freed pointers.
    for (unsigned i = 0; i < m_lFunFacts.m_uiCount; ++i) {
        delete[] m_lFunFacts[i]->name;
        delete m_lFunFacts[i];
    }
    m_lFunFacts.m_uiCount = 0;
}

void FunFacts::ParseFunFactsXml() {
    namespace file = progress::events_file;
    xml::Document const document(file::kPath, false);
    // The document root's first child must be the "events" element. An empty document gives no
    // facts, and any other top element gives a debug line and no facts.
    xml::Element const* const top = document.m_pRoot->m_pChild;
    if (top == nullptr) {
        return;
    }
    if (str::cmp(top->m_pName, file::kRoot) != 0) {
        DebugPrintf("Error: Invalid node name %s when parsing events.xml. Expected 'events'.\n",
                    top->m_pName);
        return;
    }
    // Only activator children are scanned. Each fact event inside one adds an entry named by its
    // activator, so an activator with two fact screens yields two entries of the same name.
    for (xml::Element const* activator = top->IterateChildren(nullptr); activator != nullptr;
         activator = top->IterateChildren(activator)) {
        if (str::cmp(activator->m_pName, file::kActivator) != 0) {
            continue;
        }
        for (xml::Element const* event = activator->IterateChildren(nullptr); event != nullptr;
             event = activator->IterateChildren(event)) {
            if (IsFactEvent(*event)) {
                // Every entry starts locked, and Load sets the flags afterwards.
                m_lFunFacts.Add(new FunFact{str::dup(activator->GetAttribute(file::kName)), false});
            }
        }
    }
}

void FunFacts::Load() {
    char name[SaveFile::kNameSize];
    SaveFile::GetName(FunFacts::kSave, name);
    SaveReader const reader(FunFacts::kSave, name);
    // A save without the count key passes 0 as the bound, so no saved flag is applied.
    char const* const count = reader.Find("uiFunFactsCount");
    // The saved count bounds the entries read; the file's own length bounds them as well.
    progress::ReadSavedEntries(reader.GetRoot(), "strName", "bUnlocked",
                               count != nullptr ? str::toUInt(count) : 0,
                               progress::ApplySavedUnlock<FunFact>, &m_lFunFacts);
}

bool FunFacts::Save() const {
    DebugPrintf("FunFacts: Saving\n");
    char name[SaveFile::kNameSize];
    SaveFile::GetName(FunFacts::kSave, name);
    GameData const* const data = GameData::s_pData;
    // A guest player's save is written in guest mode. Without game data the player counts as no
    // guest.
    SaveWriter writer(FunFacts::kSave, name, data != nullptr && data->m_bGuest);
    // The full entry count is written even when a name is later left out, so the count can exceed
    // the pairs actually present.
    writer.WriteUInt("uiFunFactsCount", m_lFunFacts.m_uiCount);
    for (unsigned i = 0; i < m_lFunFacts.m_uiCount; ++i) {
        // A name that cannot be written is left out with its flag, which then reads as unsaved.
        if (writer.WriteText("strName", m_lFunFacts[i]->name)) {
            writer.WriteInt("bUnlocked", m_lFunFacts[i]->unlocked ? 1 : 0);
        }
    }
    return writer.Finish();
}

void FunFacts::ClearSaveData() {
    SaveFile::Wipe(FunFacts::kSave);
}

void FunFacts::UnlockFunFact(char const* const name) {
    // Only a nonzero result from UnlockNamed rewrites the save.
    if (progress::UnlockNamed(m_lFunFacts, name) != 0) {
        Save();
    }
}

bool FunFacts::CompletedAllFunFacts() const {
    // Stops at the first locked entry. With no entries the loop never runs and the result is true.
    for (unsigned i = 0; i < m_lFunFacts.m_uiCount; ++i) {
        if (!m_lFunFacts[i]->unlocked) {
            return false;
        }
    }
    return true;
}

bool FunFacts::FunFactUnlocked(char const* const name) const {
    FunFact const* const fact = GetFunFact(name);
    return fact != nullptr && fact->unlocked;
}

FunFacts::FunFact* FunFacts::GetFunFact(char const* const name) const {
    int const index = GetFunFactByName(name);
    // GetFunFactByName gives the count when nothing matches, and the unsigned compare turns that
    // into null. For example, with 3 entries and no match the index is 3, 3 < 3 fails, and the
    // result is null.
    return static_cast<unsigned>(index) < m_lFunFacts.m_uiCount ? m_lFunFacts[index] : nullptr;
}

int FunFacts::GetFunFactByName(char const* const name) const {
    // A null name skips the scan and gives the count as not-found. For entries A, B, B, the name
    // "B" stops at 1, the first match.
    unsigned i = 0;
    while (name != nullptr && i < m_lFunFacts.m_uiCount &&
           str::cmp(m_lFunFacts[i]->name, name) != 0) {
        ++i;
    }
    return static_cast<int>(name != nullptr ? i : m_lFunFacts.m_uiCount);
}
