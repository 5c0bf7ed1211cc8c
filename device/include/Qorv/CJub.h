// Host stand-in for the platform's customised learning content: per player and curriculum type,
// the list of content items chosen for the child, each with a value (a level's name) and a
// status that the title writes back.
//
// The platform's storage is a text file per player, "<content root>player<p>.jub" (the root is a
// host setting, see HostSetContentPath in HostSettings.h). One item a line:
//     <curriculum type> <status> <value>
// the two numbers in decimal, separated by spaces or tabs; the value is the rest of the line
// after the blanks that follow the status (UTF-8, blanks inside it kept, a carriage return at
// its end dropped; it may be empty). Blank lines and lines whose first non-blank character is
// '#' are comments. A type's items are numbered in file order, the other types' lines not
// counted. A line that is not an item (a number missing or out of range, bytes that are not
// UTF-8, a zero byte) is skipped, with a warning on the debug channel when size is asked.
//
// Every call reads the file again, so what one object wrote the next call of any object sees. A
// status written back replaces the status field of the item's line and nothing else of the file,
// which is written atomically.
#pragma once

#include "Qorv/CSystem.h"

#include <glibmm/ustring.h>

#include <cstddef>

namespace Qorv {

// The platform does not interpret its curriculum types; they only keep lists apart.
typedef int tJubCurricType;
// Statuses other than these two are the platform's own and are kept as they are.
typedef int tJubStatus;
constexpr tJubStatus kJubStatusNotCompleted = 0;
constexpr tJubStatus kJubStatusCompleted = 1;

// One content item as GetItem hands it out. The item belongs to the caller, who deletes it; its
// storage and every special member live on the platform's side, so code with an allocator of its
// own can delete it.
class CJubItem {
public:
    ~CJubItem();
    CJubItem(CJubItem const&) = delete;
    CJubItem& operator=(CJubItem const&) = delete;
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    // Valid while the item lives.
    Glib::ustring const& GetValue() const;
    tJubStatus GetStatus() const;
    // Records the status in the platform's storage too. When the item's line changed since the
    // item was fetched, only the item takes the status (a warning on the debug channel).
    void SetStatus(tJubStatus status);

private:
    friend class CJub;
    CJubItem(tPlayerID player, int line, tJubCurricType type, Glib::ustring const& value,
             tJubStatus status);

    tPlayerID const m_iPlayer;
    // The item's line in the file, from 0.
    int const m_iLine;
    tJubCurricType const m_iType;
    Glib::ustring const m_sValue;
    tJubStatus m_iStatus;
};

class CJub {
public:
    CJub(tPlayerID player, tJubCurricType type);
    virtual ~CJub();

    // True when the player's content file can be read.
    bool IsLoaded() const;
    // The number of the type's items; 0 when not loaded.
    int size() const;
    // A new item for index 0 to size() - 1; null for any other index or when not loaded.
    CJubItem* GetItem(int index) const;

private:
    tPlayerID const m_iPlayer;
    tJubCurricType const m_iType;
};

}  // namespace Qorv
