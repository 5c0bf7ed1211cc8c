// One step of play that the event manager runs: a briefing, a fact screen, a minigame, a flight,
// a debriefing... The manager enters an event when it reaches the front of the queue, runs it
// once a frame until it sets the manager's done flag, then exits and deletes it.
#pragma once

#include "math/Fixed.h"

class Event {
public:
    // What an event is, for the manager's questions about its queue (the module carries no run-time
    // type information).
    enum eKind {
        kOther = 0,
        kBriefing,
        kFact,
        kDebriefing,
        kQuizOutro,
        kMinigame,
        kDerby,
        kTreasureHunt,
        kGoto,
    };

    Event() = default;
    virtual ~Event() = default;
    Event(Event const&) = delete;
    Event& operator=(Event const&) = delete;

    // One frame of the event.
    virtual void Process(math::Fixed) {}
    // Drawing under the plane in the land view.
    virtual void PreRender() {}
    // Drawing over the world.
    virtual void Render() {}
    // The event starts: its screens are built and its first lines play. Overrides set the flag
    // first, through this.
    virtual void Enter() { m_bActive = true; }
    // The event ends: screens released, sounds stopped.
    virtual void Exit() { m_bActive = false; }
    // Developer cheat: finish at once as won.
    virtual void CheatWin() {}
    // The Hint button was pressed.
    virtual void Hint() {}
    virtual eKind GetKind() const { return kOther; }

    // Entered and not yet exited; the manager enters or exits by it.
    bool m_bActive = false;
};
