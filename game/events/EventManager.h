// The event manager: the queue of events that plays a mission, a quiz, a training game or a
// hotspot's fact screen one event after another, one layered event over it, and the world
// messages through which the events reach the world. The game state owns the one instance; the
// world lends it its lists and the plane and asks it each frame whether it may update and draw.
#pragma once

#include "core/LinkedList.h"
#include "io/IO_Input.h"
#include "math/Fixed.h"
#include "progress/EventManagerBase.h"

class Event;
class TreasureHunt;

namespace xml {
struct Element;
}

class EventManager : public EventManagerBase {
public:
    // The three lists of a debriefing's lines, as the events file names them.
    enum eDebriefingList {
        kDebriefingStart = 0,
        kDebriefingEndSet01 = 1,
        kDebriefingEndSet02 = 2,
    };

    static constexpr char const* kEventsFile = "xml/design/events.xml";
    // Under the active expansion pack's directory; the pack's copy replaces the title's whole.
    static constexpr char const* kPackEventsFile = "xml/events.xml";
    // The pack path's buffer, terminator included: a longer path is not opened.
    static constexpr unsigned kPackPathSize = 100;
    // A minigame's game id is cut to 63 characters.
    static constexpr unsigned kMinigameIdSize = 64;
    static constexpr char const* kHintSound = "PESK_HintButtonSfx_6";
    // Developer cheats, held with kCheatButton: with B the mission completes, with
    // kCheatEventButton the front event is won.
    static constexpr ButtonMask kCheatButton = 0x80;
    static constexpr ButtonMask kCheatEventButton = 0x100;

    static constexpr char const* kMsgGotoGlobeView = "msg_goto_globeview";
    static constexpr char const* kMsgDisableZoom = "disable_zoom";
    static constexpr char const* kMsgEnableZoom = "enable_zoom";
    static constexpr char const* kMsgPlayZoneMusic = "play_zone_music";

    // Empty; becomes the manager in use (m_pInstance and EventManagerBase::s_pInstance).
    EventManager();
    // Exits (when entered) and deletes every event, frees the messages and texts; the lent
    // lists and the plane are left alone.
    ~EventManager() override;

    // Appends without entering; takes ownership; null is ignored.
    void AddEvent(Event* event);
    // Takes ownership, enters it and posts "disable_zoom" when a fact screen is current; null is
    // ignored. Callers install one only while the slot is empty.
    void AddLayeredEvent(Event* event);
    void RemoveAllEvents() override;
    // The reset happens in the next Process: the queue is replaced by the activator's events.
    void ResetCurrentEvent(char const* activator) override;

    void QueueActivator(char const* name) override;
    // Expands the queued activator and, when it is found, starts a new points tally.
    void PlayQueuedActivator() override;

    // The events file: appends the activator's events to the queue, entering the first when it
    // is the only one queued. dialogSet goes to the activator's fact screens (above 3 counts as
    // 1). False, changing nothing, when no file opens, no activator has the name or it is empty.
    bool FindEvents(char const* name, unsigned dialogSet) override;
    // Installs and enters the activator's fact screen in the layered slot (other kinds are
    // ignored); an event already there is exited and deleted first.
    bool FindLayeredEvent(char const* name);

    // One frame of the layered event, else the front one; finished events are replaced by the
    // next, and the empty queue ends the game mode's play.
    void Process(math::Fixed dt);
    // Front event, then the layered one.
    void PreRender() override;
    void Render();

    bool CanWorldUpdate() const override;
    bool CanWorldRender() const override;
    bool HasEventOveride() const override;
    // True when the layered or the front event is of the kind.
    bool IsCurrentTreasureHunt() const override;
    bool IsCurrentGoto() const override;
    bool IsCurrentDerby() const override;
    bool IsCurrentFact() const;
    bool IsCurrentDebriefing() const;
    bool IsCurrentWrapup() const;
    // The front event only.
    bool IsCurrentMinigame() const override;

    // For the treasure hunt at the front of the queue (the layered slot is not looked at): the
    // tapped hotspot, its current target (null when none), its wrong answers and hints on it.
    void SelectedHotspot(char const* name) override;
    unsigned GetTreasureHuntWACount() const override;
    int GetTreasureHuntHintCount() const override;
    char const* GetTreasureHuntTarget() const override;
    void ActionButtonPressed() override;

    // A minigame of the type ("drag_match", "scratch_match", "supply_deliver", "time_q_a") on
    // the content id (at most 63 characters), owned by the caller; null while that kind cannot
    // be built. The events file builds its minigames through it, and training mode its one
    // game. A test overrides it to record.
    virtual Event* NewMinigame(char const* type, char const* id, int logId);

    static EventManager* m_pInstance;

    // Of Event*, owned; the front is the current event and the only one entered.
    Wug::LinkedList m_lEventQueue;
    // Owned, null when empty; processed instead of the front event while set.
    Event* m_pLayeredEvent;
    bool m_bResetEvent;
    // Owned copies, null when none.
    char* m_sQueuedActivator;
    char* m_sResetActivator;
    // A flying event clears the first while its picture shows; nothing clears the second.
    bool m_bCanWorldUpdate;
    bool m_bCanWorldRender;

protected:
    // What the events file builds, one call per element or line read. Each New* returns the new
    // event, owned by the caller; null skips the element. A test overrides them to record.
    virtual Event* NewFact(unsigned dialogSet, char const* name, char const* image,
                           char const* caption);
    // set 1 to 3; vo and image are never null.
    virtual void AddFactLine(Event* fact, unsigned set, char const* vo);
    virtual void SetFactImage(Event* fact, unsigned set, char const* image);
    virtual Event* NewBriefing();
    // Each text null when the line lacks it.
    virtual void AddBriefingLine(Event* briefing, char const* vo, char const* character,
                                 char const* mood);
    virtual Event* NewDebriefing(bool balloon);
    virtual void AddDebriefingLine(Event* debriefing, eDebriefingList list, char const* vo,
                                   char const* character, char const* mood);

private:
    Event* Front() const;
    // The front event when it is a treasure hunt, else null.
    TreasureHunt* FrontHunt() const;
    // The layered event when it is a treasure hunt, else the front one when it is; null for none.
    TreasureHunt* RunningHunt() const;
    // The layered event when set, else the front one; null when neither exists.
    Event* Current() const;
    template <class Kind>
    bool IsLayeredOrFront() const;
    // The zoom message after an event is entered or installed.
    void PostDisableZoomIfFact();
    // Exits (unless exitEntered is set and the event was never entered), removes and deletes
    // every queued event, front first.
    void DeleteQueue(bool exitEnteredOnly);
    void DeleteLayered(bool exitEnteredOnly);
    // The front event finished: exit it, take it off and enter the next, or end the play.
    void FinishFrontEvent();
    void EndOfQueue();
    void Reset();

    void ParseEventFromXml(xml::Element const* element, unsigned dialogSet, char const* name);
    void ParseFactFromXml(xml::Element const* element, unsigned dialogSet, char const* name,
                          bool layered);
    void ParseHuntFromXml(xml::Element const* element);
    void ParseMinigameFromXml(xml::Element const* element, char const* type);
    void ParseBriefingFromXml(xml::Element const* element);
    void ParseDebriefingFromXml(xml::Element const* element);
    void ParseGotoFromXml(xml::Element const* element);
    void ParseDerbyFromXml(xml::Element const* element);
    void ParseMessageFromXml(xml::Element const* element);
};
