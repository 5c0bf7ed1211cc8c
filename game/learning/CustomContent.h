// The walk through the player's customised learning content: the platform's content items
// matched against the game's own level names, the first level not yet completed as the current
// one, and moves forward and back that write the completed status back to the platform.
#pragma once

#include "Qorv/CJub.h"

#include <glibmm/ustring.h>

class JUBFileHandler : public Qorv::CJub {
public:
    // One matched content item; the entries run in the platform's order.
    struct Entry {
        // Position of the item's value in the caller's level-name table.
        int m_iLevelIndex;
        // The item's index in the platform's list.
        int m_iItemIndex;
        // The platform's status as this handler last saw or wrote it.
        Qorv::tJubStatus m_iStatus;
        Entry* m_pNext;
        Entry* m_pPrev;
    };
    struct LevelList {
        Entry* m_pFirst;
        Entry* m_pLast;
    };

    // A new handler for the player's content of the type; the caller deletes it.
    static JUBFileHandler* CreateJUBFileHandler(Qorv::tPlayerID player,
                                                Qorv::tJubCurricType type);

    JUBFileHandler(Qorv::tPlayerID player, Qorv::tJubCurricType type);
    ~JUBFileHandler() override;
    JUBFileHandler(JUBFileHandler const&) = delete;
    JUBFileHandler& operator=(JUBFileHandler const&) = delete;

    // Matches the platform's items against the table of count level names and makes the first
    // item not completed current. Nothing happens while the content is not loaded; to be called
    // once.
    void LoadAndInit(char const** levelNames, int count);
    // The index of the first name of the table equal to value byte for byte, or -1.
    static int GetLevelIndex(Glib::ustring const& value, char const** levelNames, int count);
    // True when no entry after the current one is still to be done, and when there is no current
    // entry. Without a current entry (content not loaded, nothing matched, everything completed)
    // the setters and the moves do nothing.
    bool IsLastAvailableLevel() const;
    void SetCurrentJUBItemCompleted();
    void SetCurrentJUBItemNotCompleted();
    // Completes the current level and moves to the next one still to be done; on the last
    // available level the content is finished instead (m_bHasCurrent false).
    void NextLevel();
    // Moves back one entry when there is one, and marks the current entry not completed.
    void PrevLevel();

    // The current entry's level index, or -1 when there is no current entry.
    int GetCurrentLevelIndex() const;
    LevelList const* GetLevelList() const { return m_pLevelList; }

    // No level after the current one is still to be done.
    bool m_bLastAvailable;
    // A current level exists.
    bool m_bHasCurrent;
    // The number of content items the platform reported.
    int m_iItemCount;

private:
    void Append(int levelIndex, int itemIndex, Qorv::tJubStatus status);
    void SetCurrentStatus(Qorv::tJubStatus status);
    // True when no entry after the given one has status 0.
    static bool NoneToDoAfter(Entry const* entry);

    // Made at the first matched entry; null until then.
    LevelList* m_pLevelList;
    // The level being played; null before loading.
    Entry* m_pCurrent;
};
