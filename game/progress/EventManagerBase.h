// What the progress systems and the world use of the event manager: its world messages, the
// done flag, the lists the world lends it, and the operations they call. The events folder
// derives the event manager from this and makes it; here nothing runs events. Every caller
// tests s_pInstance first: without a manager (before the game state builds it, or in a test)
// the call is lost with a debug line, and nothing else happens.
#pragma once

#include "core/LinkedList.h"

class Vehicle;

class EventManagerBase {
public:
    // The manager in use, set by the derived manager while it lives; null when none exists.
    static EventManagerBase* s_pInstance;

    // Finds the named activator in the events file (a pack's copy first) and queues its events,
    // entering the first when the queue was empty; dialogSet picks the fact screens' lines (0
    // none). False when no activator has that name.
    virtual bool FindEvents(char const* activator, unsigned dialogSet) = 0;
    // Keeps a copy of the name for the land view to run and makes the mission of that name the
    // current one.
    virtual void QueueActivator(char const* name) = 0;
    // Exits and deletes every queued event (the layered one stays); in mission mode then ends
    // the mission as a debriefing would and posts "msg_goto_globeview".
    virtual void RemoveAllEvents() = 0;

    // Whether the world may update and draw its views this frame.
    virtual bool CanWorldUpdate() const = 0;
    virtual bool CanWorldRender() const = 0;
    // Whether the layered event, else the front one, is a treasure hunt, a flight or a derby.
    virtual bool IsCurrentTreasureHunt() const = 0;
    virtual bool IsCurrentGoto() const = 0;
    virtual bool IsCurrentDerby() const = 0;
    // Whether the front event is one of the four minigames.
    virtual bool IsCurrentMinigame() const = 0;
    // Whether any event is queued or layered.
    virtual bool HasEventOveride() const = 0;

    // The plane's action button (A), for the flying event when it is the front event; nothing
    // otherwise.
    virtual void ActionButtonPressed() {}
    // Finds the activator QueueActivator kept (the land view opening in mission mode).
    virtual void PlayQueuedActivator() {}
    // A hotspot or title the child chose, for the running treasure hunt.
    virtual void SelectedHotspot(char const*) {}
    // The running treasure hunt's target (null when none), hints left and wrong answers.
    virtual char const* GetTreasureHuntTarget() const { return nullptr; }
    virtual int GetTreasureHuntHintCount() const { return 0; }
    virtual unsigned GetTreasureHuntWACount() const { return 0; }
    // The front event's drawing under the plane, in the land view's 2D pass.
    virtual void PreRender() {}
    // Replaces the running events by the named activator's at the start of the next frame (the
    // quiz wrap-up's play again). Without the events folder's manager the request is lost with a
    // debug line.
    virtual void ResetCurrentEvent(char const* activator);

    // Takes a copy of the text for the world (oldest first); the world frees what it handles.
    void PostMessage(char const* text);

    // World messages: owned texts, oldest first.
    Wug::LinkedList m_lMessages;
    // The "param" of the last message the events file gave (for "goto_zone", the zone's name);
    // owned, null when none.
    char* m_sMessageParam = nullptr;
    // Set to end the running event at the end of this frame.
    bool m_bEventDone = false;
    // Lent by the world, null until it lends them: the open land view's hotspot records
    // (ZoneHotspot) and tile images, the globe's hotspot records (GlobeHotspot) and titles, and
    // the plane.
    Wug::LinkedList* m_plLandHotspots = nullptr;
    Wug::LinkedList* m_plLandTiles = nullptr;
    Wug::LinkedList* m_plGlobeHotspots = nullptr;
    Wug::LinkedList* m_plGlobeTitles = nullptr;
    Vehicle* m_pVehicle = nullptr;

protected:
    // The message list is made on the heap current now.
    EventManagerBase();
    // Frees the messages and the parameter.
    virtual ~EventManagerBase();
    EventManagerBase(EventManagerBase const&) = delete;
    EventManagerBase& operator=(EventManagerBase const&) = delete;
};
