/*
 * Runs the queue of events one after another, with one optional layered event over it. Events are
 * appended without being entered, and the next one is entered only when the one before it is
 * finished and taken off the front. Each frame, Process handles the developer cheats and the Hint
 * button, then runs the layered event if there is one, else the front event. When the base's done
 * flag is set, Process deletes the layered event or finishes the front one; a front event's end
 * enters the next event or ends the game mode's play. The kind queries compare GetKind() on the
 * layered and the front event, so the world can ask whether it may update and draw.
 */
#include "events/EventManager.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "events/Debriefing.h"
#include "events/Derby.h"
#include "events/Event.h"
#include "events/Fact.h"
#include "events/Goto.h"
#include "events/Minigame.h"
#include "events/QuizOutro.h"
#include "events/TreasureHunt.h"
#include "progress/ExplorerPointsBase.h"
#include "progress/MissionSystem.h"
#include "progress/QuizSystem.h"
#include "shell/GameData.h"
#include "shell/StateManager.h"
#include "world/ExplorerPoints.h"

#include <cstdint>

EventManager* EventManager::m_pInstance = nullptr;

namespace {

// The front end's screens the empty queue returns to (its FrontendScreen numbers).
constexpr std::intptr_t kQuizMenuScreen = 12;
constexpr std::intptr_t kGameMenuScreen = 2;

// -1 when there is no game data, so no mode case matches and mode-specific steps are skipped.
int CurrentGameMode() {
    return GameData::s_pData != nullptr ? GameData::s_pData->m_iGameMode : -1;
}

bool IsPackActive() {
    return GameData::s_pData != nullptr && GameData::s_pData->m_szPackDir != nullptr;
}

// Compares the event's GetKind() with the class's kKind constant; a null event is never of any
// kind.
template <class Kind>
bool Is(Event const* const event) {
    return event != nullptr && event->GetKind() == Kind::kKind;
}

bool IsMinigame(Event const* const event) {
    return Is<Minigame>(event);
}
bool IsDerby(Event const* const event) {
    return Is<Derby>(event);
}
bool IsTreasureHunt(Event const* const event) {
    return Is<TreasureHunt>(event);
}
bool IsGoto(Event const* const event) {
    return Is<Goto>(event);
}

void SetEventBaseline(unsigned const baseline) {
    if (ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->m_uiEventBaseline = baseline;
    }
}

// The screen number travels through the state request's void* parameter, not as a pointer to
// anything.
void RequestFrontend(std::intptr_t const screen) {
    if (StateManager::s_pInstance != nullptr) {
        StateManager::s_pInstance->RequestNewState(kStateFrontend, reinterpret_cast<void*>(screen),
                                                   nullptr);
    }
}

}  // namespace

// The newest manager replaces both instance pointers, here and in the base.
EventManager::EventManager()
    : m_lEventQueue(nullptr),
      m_pLayeredEvent(nullptr),
      m_bResetEvent(false),
      m_sQueuedActivator(nullptr),
      m_sResetActivator(nullptr),
      m_bCanWorldUpdate(true),
      m_bCanWorldRender(true) {
    m_pInstance = this;
    s_pInstance = this;
}

EventManager::~EventManager() {
    DebugPrintf("\n****Deleting EventManager: Events****\n");
    // Only entered events are exited, so events that were never entered get no Exit without an
    // Enter.
    DeleteQueue(true);
    DeleteLayered(true);
    // The base frees the messages and the parameter.
    DebugPrintf("\n****Deleting EventManager: Messages****\n");
    if (m_sQueuedActivator != nullptr) {
        DebugPrintf("\n****Deleting EventManager: Queued Activator****\n");
    }
    delete[] m_sQueuedActivator;
    delete[] m_sResetActivator;
    m_sQueuedActivator = m_sResetActivator = nullptr;
    // Cleared only when this manager is still the registered one, so a later manager's
    // registration survives this one's deletion.
    if (m_pInstance == this) {
        m_pInstance = nullptr;
    }
    if (s_pInstance == this) {
        s_pInstance = nullptr;
    }
}

Event* EventManager::Front() const {
    return m_lEventQueue.IsEmpty() ? nullptr : static_cast<Event*>(*m_lEventQueue.First());
}

Event* EventManager::Current() const {
    return m_pLayeredEvent != nullptr ? m_pLayeredEvent : Front();
}

template <class Kind>
bool EventManager::IsLayeredOrFront() const {
    return Is<Kind>(m_pLayeredEvent) || Is<Kind>(Front());
}

void EventManager::PostDisableZoomIfFact() {
    if (IsCurrentFact()) {
        PostMessage(kMsgDisableZoom);
    }
}

void EventManager::AddEvent(Event* const event) {
    if (event != nullptr) {
        m_lEventQueue.PushBack(event);
    }
}

void EventManager::AddLayeredEvent(Event* const event) {
    if (event == nullptr) {
        return;
    }
    // The slot is overwritten, not freed; callers install an event only while it is empty.
    m_pLayeredEvent = event;
    event->Enter();
    // Checked after Enter, so a fact screen just installed here counts as current.
    PostDisableZoomIfFact();
}

void EventManager::DeleteQueue(bool const exitEnteredOnly) {
    while (Event* const event = Front()) {
        // Exited while still at the front: its Exit may ask what is current.
        if (!exitEnteredOnly || event->m_bActive) {
            event->Exit();
        }
        m_lEventQueue.Remove(m_lEventQueue.First());
        delete event;
    }
}

// The slot is cleared before the delete, so nothing reaches the event through the manager once it
// is gone.
void EventManager::DeleteLayered(bool const exitEnteredOnly) {
    Event* const event = m_pLayeredEvent;
    if (event == nullptr) {
        return;
    }
    if (!exitEnteredOnly || event->m_bActive) {
        event->Exit();
    }
    m_pLayeredEvent = nullptr;
    delete event;
}

// The layered event is left alone. In mission mode, clearing the queue also counts as finishing:
// debriefing points, mission completion, zone info cleared and a return to the globe.
void EventManager::RemoveAllEvents() {
    if (GameData::s_pData != nullptr) {
        GameData::s_pData->StopDialogue();
        GameData::s_pData->StopSFXIfPlaying();
    }
    DeleteQueue(true);
    if (CurrentGameMode() != kModeMission) {
        return;
    }
    if (ExplorerPointsBase::s_pInstance != nullptr) {
        ExplorerPointsBase::s_pInstance->AddPoints(ExplorerPoints::kDebriefing, 1);
    }
    if (MissionSystem::m_pInstance != nullptr) {
        MissionSystem::m_pInstance->MissionComplete();
    }
    if (ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->ClearZoneInfo();
    }
    PostMessage(kMsgGotoGlobeView);
}

// Only records the request; Process carries it out. With a null activator, the reset just drops
// the queued events.
void EventManager::ResetCurrentEvent(char const* const activator) {
    m_bResetEvent = true;
    delete[] m_sResetActivator;
    m_sResetActivator = activator != nullptr ? str::dup(activator) : nullptr;
}

// The mission starts now, while the activator's events are expanded later by PlayQueuedActivator.
void EventManager::QueueActivator(char const* const name) {
    delete[] m_sQueuedActivator;
    m_sQueuedActivator = str::dup(name);
    if (MissionSystem::m_pInstance != nullptr) {
        MissionSystem::m_pInstance->StartMission(name);
    }
}

void EventManager::PlayQueuedActivator() {
    // No tally starts when nothing is queued or the events file has no such activator.
    if (m_sQueuedActivator == nullptr || !FindEvents(m_sQueuedActivator, 0)) {
        return;
    }
    if (ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->StartNewTally();
    }
}

void EventManager::Process(math::Fixed const dt) {
    // With an empty queue, even a layered event is not processed this frame.
    if (m_lEventQueue.IsEmpty()) {
        return;
    }
    GameData* const data = GameData::s_pData;
    ButtonMask const held = io::Input::s_uiQuery;
    // B with the cheat button completes the mission only in mission mode; elsewhere B does
    // nothing, and the event cheat is not tried either.
    if (data != nullptr && data->m_bCheatsEnabled && (held & kCheatButton) != 0) {
        if ((held & io::kButtonB) != 0) {
            if (data->m_iGameMode == kModeMission) {
                DebugPrintf("Cheat Activated: Complete Mission\n");
                RemoveAllEvents();
                return;
            }
        } else if ((held & kCheatEventButton) != 0) {
            DebugPrintf("Cheat Activated: Complete Event\n");
            // Front() is not null here because the queue was checked non-empty above.
            Front()->CheatWin();
        }
    }
    if ((io::Input::s_uiQueryPressed & io::kButtonHint) != 0) {
        DebugPrintf("Hint Button Activated\n");
        if (data != nullptr) {
            data->PlaySFXByID(kHintSound, false, false, math::Fixed(1));
        }
        // The hint goes to the front event even while a layered event is running.
        Front()->Hint();
    }
    if (Event* const current = Current()) {
        current->Process(dt);
    }
    if (m_bEventDone) {
        // Cleared first: the next event may end in its own Enter (nothing to show), and that
        // must finish it in the next frame.
        m_bEventDone = false;
        // A finished layered event takes priority: the front event stays as it was and keeps
        // running next frame.
        if (m_pLayeredEvent != nullptr) {
            if (IsCurrentFact()) {
                PostMessage(kMsgEnableZoom);
            }
            DeleteLayered(false);
        } else if (!m_lEventQueue.IsEmpty()) {
            FinishFrontEvent();
        }
        // A pending reset waits for a frame in which no event finishes.
        return;
    }
    if (m_bResetEvent) {
        Reset();
    }
}

void EventManager::FinishFrontEvent() {
    Event* const finished = Front();
    // The mode is read once, before Exit and deletion can change the game's state.
    int const mode = CurrentGameMode();
    // Zoom comes back after a fact screen only with an expansion pack active or outside first-time
    // explorer mode.
    if (Is<Fact>(finished) &&
        (IsPackActive() ||
         (GameData::s_pData != nullptr && !GameData::s_pData->m_bFirstTimeExplorerMode))) {
        PostMessage(kMsgEnableZoom);
    }
    finished->Exit();
    // IsCurrentMinigame looks at the front, which is still the finished event because it has not
    // been removed yet.
    if ((mode == kModeMission && (IsCurrentMinigame() || IsDerby(finished))) ||
        (mode == kModeExplorer && IsTreasureHunt(finished))) {
        PostMessage(kMsgPlayZoneMusic);
    }
    m_lEventQueue.Remove(m_lEventQueue.First());
    delete finished;

    Event* const next = Front();
    if (next == nullptr) {
        EndOfQueue();
        return;
    }
    // Zoom is disabled before Enter, so the fact screen starts without it.
    if (Is<Fact>(next)) {
        PostMessage(kMsgDisableZoom);
    } else if (mode == kModeMission && Is<Debriefing>(next)) {
        // The world does not draw behind a debriefing and shuts the land view down after it;
        // its tiles are the world's to free (its hotspot images still hang from them).
        m_plLandTiles = nullptr;
    }
    next->Enter();
}

void EventManager::EndOfQueue() {
    // Example: a quiz that runs out of events completes the quiz, zeroes the event baseline and
    // requests front-end screen 12.
    switch (CurrentGameMode()) {
    case kModeMission:
        SetEventBaseline(0);
        PostMessage(kMsgGotoGlobeView);
        break;
    case kModeQuiz:
        if (QuizSystem::m_pInstance != nullptr) {
            QuizSystem::m_pInstance->QuizComplete();
        }
        SetEventBaseline(0);
        RequestFrontend(kQuizMenuScreen);
        break;
    case kModeTraining:
    case kModeDerby:
        SetEventBaseline(0);
        RequestFrontend(kGameMenuScreen);
        break;
    default:
        // Explorer mode flies on freely.
        break;
    }
}

void EventManager::Reset() {
    // The layered event is exited even if it was never entered.
    DeleteLayered(false);
    if (Event* const front = Front()) {
        // The front event is exited whether or not it was entered.
        front->Exit();
        m_lEventQueue.Remove(m_lEventQueue.First());
        delete front;
        // The events behind it were never entered: the activator's events replace them, so that
        // its first one is entered.
        DeleteQueue(true);
        // With a null reset activator, the queue is simply left empty.
        if (m_sResetActivator != nullptr) {
            FindEvents(m_sResetActivator, 0);
            delete[] m_sResetActivator;
            m_sResetActivator = nullptr;
        }
    }
    m_bResetEvent = false;
}

void EventManager::PreRender() {
    if (Event* const front = Front()) {
        front->PreRender();
    }
    if (m_pLayeredEvent != nullptr) {
        m_pLayeredEvent->PreRender();
    }
}

void EventManager::Render() {
    if (Event* const front = Front()) {
        front->Render();
    }
    if (m_pLayeredEvent != nullptr) {
        m_pLayeredEvent->Render();
    }
}

// Example: a treasure hunt at the front with a fact screen layered over it makes this false, and
// so does a minigame at the front.
bool EventManager::CanWorldUpdate() const {
    if (!m_bCanWorldUpdate) {
        return false;
    }
    if (!HasEventOveride() || IsCurrentGoto() || IsCurrentDerby()) {
        return true;
    }
    // The world stands still under a hunt's fact screen or quiz outro.
    return IsCurrentTreasureHunt() && !IsCurrentFact() && !IsCurrentWrapup();
}

// A minigame, briefing or debriefing in the queue hides the world; a hunt, goto, fact screen,
// derby or quiz outro keeps it drawn.
bool EventManager::CanWorldRender() const {
    if (!m_bCanWorldRender) {
        return false;
    }
    return !HasEventOveride() || IsCurrentTreasureHunt() || IsCurrentGoto() || IsCurrentFact() ||
           IsCurrentDerby() || IsCurrentWrapup();
}

bool EventManager::HasEventOveride() const {
    return !m_lEventQueue.IsEmpty() || m_pLayeredEvent != nullptr;
}

bool EventManager::IsCurrentTreasureHunt() const {
    return IsTreasureHunt(m_pLayeredEvent) || IsTreasureHunt(Front());
}

bool EventManager::IsCurrentGoto() const {
    return IsGoto(m_pLayeredEvent) || IsGoto(Front());
}

bool EventManager::IsCurrentDerby() const {
    return IsDerby(m_pLayeredEvent) || IsDerby(Front());
}

bool EventManager::IsCurrentFact() const {
    return IsLayeredOrFront<Fact>();
}

bool EventManager::IsCurrentDebriefing() const {
    return IsLayeredOrFront<Debriefing>();
}

bool EventManager::IsCurrentWrapup() const {
    return IsLayeredOrFront<QuizOutro>();
}

bool EventManager::IsCurrentMinigame() const {
    return IsMinigame(Front());
}

TreasureHunt* EventManager::FrontHunt() const {
    Event* const front = Front();
    return IsTreasureHunt(front) ? static_cast<TreasureHunt*>(front) : nullptr;
}

// A layered hunt is preferred; the front hunt is used only when the layered slot holds none.
TreasureHunt* EventManager::RunningHunt() const {
    return IsTreasureHunt(m_pLayeredEvent) ? static_cast<TreasureHunt*>(m_pLayeredEvent)
                                           : FrontHunt();
}

// Only a hunt at the front gets the tap; a layered hunt is not told.
void EventManager::SelectedHotspot(char const* const name) {
    if (TreasureHunt* const hunt = FrontHunt()) {
        hunt->SelectedHotspot(name);
    }
}

unsigned EventManager::GetTreasureHuntWACount() const {
    TreasureHunt const* const hunt = RunningHunt();
    // The hunt's signed wrong-answer count is returned as unsigned, and 0 when no hunt runs.
    return hunt != nullptr ? static_cast<unsigned>(hunt->m_iWrong) : 0;
}

int EventManager::GetTreasureHuntHintCount() const {
    TreasureHunt const* const hunt = RunningHunt();
    return hunt != nullptr ? hunt->m_iHints : 0;
}

char const* EventManager::GetTreasureHuntTarget() const {
    TreasureHunt const* const hunt = RunningHunt();
    return hunt != nullptr ? hunt->GetTargetName() : nullptr;
}

// Only a goto event at the front receives the button; otherwise the press is dropped.
void EventManager::ActionButtonPressed() {
    Event* const front = Front();
    if (IsGoto(front)) {
        static_cast<Goto*>(front)->ActionButtonPressed();
    }
}
