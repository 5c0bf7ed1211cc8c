// The customised-content walk over the platform's content items.
#include "learning/CustomContent.h"

#include "base/Debug.h"

#include <string>

JUBFileHandler* JUBFileHandler::CreateJUBFileHandler(Qorv::tPlayerID const player,
                                                     Qorv::tJubCurricType const type) {
    return new JUBFileHandler(player, type);
}

JUBFileHandler::JUBFileHandler(Qorv::tPlayerID const player, Qorv::tJubCurricType const type)
    : Qorv::CJub(player, type),
      m_bLastAvailable(false),
      m_bHasCurrent(false),
      m_iItemCount(0),
      m_pLevelList(nullptr),
      m_pCurrent(nullptr) {}

// Entries are freed front to back, reading each next link before its entry is deleted. There is no
// list to free when no content item matched a level name.
JUBFileHandler::~JUBFileHandler() {
    if (m_pLevelList != nullptr) {
        Entry* entry = m_pLevelList->m_pFirst;
        while (entry != nullptr) {
            Entry* const next = entry->m_pNext;
            delete entry;
            entry = next;
        }
        delete m_pLevelList;
    }
}

// Every item fetched with GetItem is deleted here after use. Items whose value matches no level
// name are left out of the walk but still count in m_iItemCount. For example, with matched items A
// completed, B not completed and C not completed, B becomes current, and m_bLastAvailable is false
// because C is still to be done.
void JUBFileHandler::LoadAndInit(char const** const levelNames, int const count) {
    if (!IsLoaded()) {
        return;
    }
    m_iItemCount = size();
    for (int i = 0; i < m_iItemCount; ++i) {
        Qorv::CJubItem* const item = GetItem(i);
        if (item == nullptr) {
            // A missing item is skipped, and the loop goes on with the next index.
            DebugPrintf("JUBFileHandler: content item %d is gone\n", i);
            continue;
        }
        int const levelIndex = GetLevelIndex(item->GetValue(), levelNames, count);
        if (levelIndex >= 0) {
            Qorv::tJubStatus const status = item->GetStatus();
            Append(levelIndex, i, status);
            if (status == Qorv::kJubStatusNotCompleted && m_pCurrent == nullptr) {
                // Append has just put this item's entry at the end, so the last entry is this
                // item's entry.
                m_pCurrent = m_pLevelList->m_pLast;
                m_bHasCurrent = true;
            }
        }
        delete item;
    }
    // When every matched item is already completed, there is no current entry and m_bHasCurrent
    // stays false.
    if (m_pCurrent != nullptr) {
        m_bLastAvailable = NoneToDoAfter(m_pCurrent);
    }
}

// Null names in the table are passed over. When a name appears twice, the first position is the
// one returned.
int JUBFileHandler::GetLevelIndex(Glib::ustring const& value, char const** const levelNames,
                                  int const count) {
    // Byte for byte: Glib::ustring's own comparison collates by the locale.
    std::string const& bytes = value.raw();
    for (int i = 0; i < count; ++i) {
        if (levelNames[i] != nullptr && bytes == levelNames[i]) {
            return i;
        }
    }
    return -1;
}

// Computed again from the entries rather than read from m_bLastAvailable.
bool JUBFileHandler::IsLastAvailableLevel() const {
    return m_pCurrent == nullptr || NoneToDoAfter(m_pCurrent);
}

void JUBFileHandler::SetCurrentJUBItemCompleted() {
    SetCurrentStatus(Qorv::kJubStatusCompleted);
}

void JUBFileHandler::SetCurrentJUBItemNotCompleted() {
    SetCurrentStatus(Qorv::kJubStatusNotCompleted);
}

// For example, with B current, C completed and D not completed: B is completed, C is skipped and D
// becomes current. D then has nothing after it to do, so m_bLastAvailable turns true. The next
// call completes D and clears m_bHasCurrent, while D stays the current entry.
void JUBFileHandler::NextLevel() {
    if (m_pCurrent == nullptr) {
        return;
    }
    SetCurrentJUBItemCompleted();
    if (m_bLastAvailable) {
        m_bHasCurrent = false;
        return;
    }
    Entry* next = m_pCurrent->m_pNext;
    while (next != nullptr && next->m_iStatus != Qorv::kJubStatusNotCompleted) {
        next = next->m_pNext;
    }
    // When no later entry is still to be done, the last entry becomes current.
    m_pCurrent = next != nullptr ? next : m_pLevelList->m_pLast;
    m_bLastAvailable = NoneToDoAfter(m_pCurrent);
}

// At the first entry the walk stays where it is, but that entry is still marked not completed.
void JUBFileHandler::PrevLevel() {
    if (m_pCurrent == nullptr) {
        return;
    }
    if (m_pCurrent->m_pPrev != nullptr) {
        m_pCurrent = m_pCurrent->m_pPrev;
    }
    SetCurrentJUBItemNotCompleted();
    // The entry left behind is still to be done: without this the next move would end the
    // content before it.
    m_bLastAvailable = NoneToDoAfter(m_pCurrent);
}

int JUBFileHandler::GetCurrentLevelIndex() const {
    return m_pCurrent != nullptr ? m_pCurrent->m_iLevelIndex : -1;
}

// Entries are linked both ways. The first call makes the list, with the one entry as both first
// and last.
void JUBFileHandler::Append(int const levelIndex, int const itemIndex,
                            Qorv::tJubStatus const status) {
    Entry* const entry = new Entry{levelIndex, itemIndex, status, nullptr, nullptr};
    if (m_pLevelList == nullptr) {
        m_pLevelList = new LevelList{entry, entry};
        return;
    }
    entry->m_pPrev = m_pLevelList->m_pLast;
    m_pLevelList->m_pLast->m_pNext = entry;
    m_pLevelList->m_pLast = entry;
}

// The item is fetched again by its stored index, changed and deleted. The entry's own status
// changes even when the item is missing, so the walk still moves on.
void JUBFileHandler::SetCurrentStatus(Qorv::tJubStatus const status) {
    if (m_pCurrent == nullptr) {
        return;
    }
    Qorv::CJubItem* const item = GetItem(m_pCurrent->m_iItemIndex);
    if (item != nullptr) {
        item->SetStatus(status);
        delete item;
    } else {
        DebugPrintf("JUBFileHandler: content item %d is gone\n", m_pCurrent->m_iItemIndex);
    }
    m_pCurrent->m_iStatus = status;
}

// Only entries after the given one are looked at; its own status does not count.
bool JUBFileHandler::NoneToDoAfter(Entry const* const entry) {
    for (Entry const* later = entry->m_pNext; later != nullptr; later = later->m_pNext) {
        if (later->m_iStatus == Qorv::kJubStatusNotCompleted) {
            return false;
        }
    }
    return true;
}
