/*
 * Keeps the adventure-card catalogue and the record of which cards the child owns. The constructor
 * parses every "card" element of the design file into heap cards held by the list. Load then reads
 * the progress save and sets the flags of the cards already listed, matched by name, so parsing
 * must come first. Save writes the new-card flag and one name and unlocked pair per card, in the
 * layout kCardsKeys declares. The reader checks a save against that same table, and the destructor
 * frees each card with its texts.
 */
#include "progress/AdventureCards.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "io/IO_File.h"
#include "progress/DesignFile.h"
#include "progress/SavedEntries.h"
#include "shell/GameData.h"
#include "shell/SaveFile.h"
#include "shell/SoundIDs.h"
#include "xml/Document.h"

namespace {

// The keys in the order Save writes them: the flag, then for each card its name followed by its
// unlocked flag, with both flags limited to 0 or 1. A change to what Save writes must be matched
// here, since the check follows this table.
constexpr SaveKey kCardsKeys[] = {
    SaveKey::Value("m_bHasUnlockedNewCard", SaveKey::kInt).Within(0, 1),
    SaveKey::Repeated("strCardName", SaveKey::kText),
    SaveKey::Field("bUnlocked", SaveKey::kUInt).Within(0, 1),
};

}  // namespace

// The file name, the messages for a missing, damaged or wiped save, and the key table. Load, Save
// and ClearSaveData all take their file from here.
SaveOwner const AdventureCards::kSave = {
    "cardssave.save",
    "savecards",
    true,
    "AdventureCards::Load() cardssave NOT FOUND - this isn't a problem, I'm just letting you "
    "know\n",
    "AdventureCards::Load() cardssave CORRUPT - this isn't a problem, I'm just letting you know\n",
    "AdventureCards::Load",
    "AdventureCards: Save data wiped: %s\n",
    kCardsKeys,
    SaveOwner::CountOf(kCardsKeys),
};


AdventureCards* AdventureCards::m_pInstance = nullptr;

namespace {

// The design file, and the pack copy that OpenDesignFile is given to prefer; path receives
// whichever file was opened.
constexpr char kDesignFile[] = "xml/design/adventurecards.xml";
constexpr char kPackDesignFile[] = "xml/adventurecards.xml";

// Gives the card its own copy of the attribute, which FreeCard releases with delete[].
char* CopyAttribute(xml::Element const& element, char const* const name) {
    return str::dup(element.GetAttribute(name));
}

// Must free exactly the texts AddCard copies, so a new text field needs a line here too.
void FreeCard(AdventureCards::AdventureCard* const card) {
    delete[] card->region;
    delete[] card->alt;
    delete[] card->name;
    delete[] card->vo;
    delete[] card->sfx;
    delete[] card->image_name;
    delete card;
}

}  // namespace

AdventureCards::AdventureCards() : m_bHasUnlockedNewCard(false) {
    DebugPrintf("AdventureCards: parsing cards from xml\n");
    ParseCardsFromXml();
    DebugPrintf("AdventureCards: Loading player cards\n");
    Load();
}

AdventureCards::~AdventureCards() {
    for (unsigned i = 0; i < cards.m_uiCount; ++i) {
        FreeCard(cards[i]);
    }
    // Zeroed so the list no longer names the freed cards.
    cards.m_uiCount = 0;
}

void AdventureCards::AddCard(xml::Element const& element) {
    // Every card starts unowned, and only Load or UnlockAllCards sets the flag. alt alone stays
    // null when its attribute is missing; the other texts go through CopyAttribute.
    AdventureCard* const card = new AdventureCard;
    card->region = CopyAttribute(element, "region");
    char const* const alt = element.GetAttribute("alt");
    card->alt = alt != nullptr ? str::dup(alt) : nullptr;
    card->name = CopyAttribute(element, "name");
    card->vo = CopyAttribute(element, "vo");
    card->sfx = CopyAttribute(element, "sfx");
    card->image_name = CopyAttribute(element, "image_name");
    card->unlocked = false;
    card->price = element.GetAttributeUInt("price");
    cards.Add(card);
}

// No file, or no top element, leaves the catalogue as it is. Only children named exactly "card"
// are read; any other child is logged and skipped. Each call appends, so a second call lists every
// card twice, and GetCard then finds the first copy.
void AdventureCards::ParseCardsFromXml() {
    char path[io::File::MAX_FILENAME_LENGTH];
    io::File* const file =
        progress::OpenDesignFile(kDesignFile, kPackDesignFile, path, sizeof(path));
    if (file == nullptr) {
        return;
    }
    xml::Document const document(file, path);
    xml::Element const* const top = document.m_pRoot->m_pChild;
    if (top == nullptr) {
        return;
    }
    for (xml::Element const* child = top->IterateChildren(nullptr); child != nullptr;
         child = top->IterateChildren(child)) {
        if (str::cmp(child->m_pName, "card") == 0) {
            AddCard(*child);
        } else {
            DebugPrintf("Invalid node name %s in adventurecards.xml. Expected 'card',\n",
                        child->m_pName);
        }
    }
}

// A save that yields no root leaves every flag as it is. The new-card flag changes only when its
// key is present.
void AdventureCards::Load() {
    char name[SaveFile::kNameSize];
    SaveFile::GetName(AdventureCards::kSave, name);
    SaveReader const reader(AdventureCards::kSave, name);
    xml::Element const* const root = reader.GetRoot();
    if (root == nullptr) {
        return;
    }
    char const* const announce = reader.Find("m_bHasUnlockedNewCard");
    if (announce != nullptr) {
        m_bHasUnlockedNewCard = str::toInt(announce) != 0;
    }
    progress::ReadSavedEntries(root, "strCardName", "bUnlocked", ~0u,
                               progress::ApplySavedUnlock<AdventureCard>, &cards);
}

bool AdventureCards::Save() const {
    DebugPrintf("AdventureCards: Saving\n");
    char name[SaveFile::kNameSize];
    SaveFile::GetName(AdventureCards::kSave, name);
    GameData const* const data = GameData::s_pData;
    // Passes the current game data's guest flag to the writer, false when there is no game data,
    // and returns what Finish reports.
    SaveWriter writer(AdventureCards::kSave, name, data != nullptr && data->m_bGuest);
    writer.WriteInt("m_bHasUnlockedNewCard", m_bHasUnlockedNewCard ? 1 : 0);
    for (unsigned i = 0; i < cards.m_uiCount; ++i) {
        // A name that cannot be written is left out with its flag, which then reads as unsaved.
        if (writer.WriteText("strCardName", cards[i]->name)) {
            writer.WriteUInt("bUnlocked", cards[i]->unlocked ? 1 : 0);
        }
    }
    return writer.Finish();
}

void AdventureCards::ClearSaveData() {
    SaveFile::Wipe(AdventureCards::kSave);
}

// A linear, case-sensitive search; a null name finds nothing.
AdventureCards::AdventureCard* AdventureCards::GetCard(char const* const name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (unsigned i = 0; i < cards.m_uiCount; ++i) {
        if (str::cmp(cards[i]->name, name) == 0) {
            return cards[i];
        }
    }
    return nullptr;
}

unsigned AdventureCards::GetNumCardsUnlocked() const {
    unsigned count = 0;
    for (unsigned i = 0; i < cards.m_uiCount; ++i) {
        count += cards[i]->unlocked ? 1 : 0;
    }
    return count;
}

void AdventureCards::UnlockAllCards() {
    for (unsigned i = 0; i < cards.m_uiCount; ++i) {
        cards[i]->unlocked = true;
    }
}

bool AdventureCards::GetImagePath(AdventureCard const& card, char* const out, unsigned const size) {
    // Without game data no pack directory is passed. The debug line reports size - 1, the
    // characters left beside the terminator: a 64-byte buffer reports 63.
    GameData const* const data = GameData::s_pData;
    char const* const packDir = data != nullptr ? data->m_szPackDir : nullptr;
    if (!MakeStockPicturePath(out, size, packDir, card.image_name)) {
        DebugPrintf("AdventureCards: the picture path of %s does not fit %u characters\n",
                    card.name, size - 1);
        return false;
    }
    return true;
}
