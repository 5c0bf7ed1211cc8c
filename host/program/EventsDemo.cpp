// The events demo of the host program (see EventsDemo.h).
#include "EventsDemo.h"

#include "Play.h"
#include "audio/SoundManager.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "core/LinkedList.h"
#include "events/Briefing.h"
#include "events/Debriefing.h"
#include "events/EventManager.h"
#include "events/Fact.h"
#include "events/QuizOutro.h"
#include "gfx/State.h"
#include "gfx/Texture.h"
#include "io/IO_Input.h"
#include "io/IO_TouchManager.h"
#include "learning/Logger.h"
#include "progress/AdventureCards.h"
#include "progress/BadgeSystem.h"
#include "progress/FunFacts.h"
#include "progress/MissionSystem.h"
#include "progress/QuizSystem.h"
#include "shell/GameData.h"
#include "vask/KernelHost.h"
#include "world/CompassRose.h"
#include "world/ExplorerPoints.h"

#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

// The same random choices (entrances, lines) on every run of a script.
constexpr unsigned kSeed = 24;

// What an event is, for the report.
char const* KindOf(Event const* const event) {
    if (event == nullptr) {
        return "an event";
    }
    switch (event->GetKind()) {
    case Event::kBriefing:
        return "the briefing";
    case Event::kFact:
        return "a fact screen";
    case Event::kDebriefing:
        return "the debriefing";
    case Event::kQuizOutro:
        return "the quiz wrap-up";
    case Event::kMinigame:
        return "a minigame";
    case Event::kDerby:
        return "the balloon derby";
    case Event::kTreasureHunt:
        return "a treasure hunt";
    case Event::kGoto:
        return "a flight";
    case Event::kOther:
        break;
    }
    return "an event";
}

template <typename System>
void Install(std::unique_ptr<System>& owner, System*& instance) {
    owner.reset(new System);
    instance = owner.get();
}

template <typename System>
void Uninstall(std::unique_ptr<System>& owner, System*& instance) {
    if (owner != nullptr && instance == owner.get()) {
        instance = nullptr;
    }
    owner.reset();
}

}  // namespace

EventsDemoGame::EventsDemoGame(std::string activator) : m_sActivator(std::move(activator)) {}

EventsDemoGame::~EventsDemoGame() {
    Release();
}

bool EventsDemoGame::Load() {
    std::srand(kSeed);
    m_pLogger.reset(new CLogger);
    m_pLogger->LogTitleStart();
    m_cState.Start();
    m_cState.GetData()->m_iGameMode = kModeMission;
    // The progress singletons in the build's order, as the states make them.
    Install(m_pMissions, MissionSystem::m_pInstance);
    Install(m_pQuizzes, QuizSystem::m_pInstance);
    Install(m_pCards, AdventureCards::m_pInstance);
    Install(m_pBadges, BadgeSystem::m_pInstance);
    Install(m_pPoints, ExplorerPoints::m_pInstance);
    Install(m_pFacts, FunFacts::m_pInstance);
    Install(m_pCompass, CompassRose::m_pInstance);
    m_pCompass->Init();
    m_pEvents.reset(new EventManager);
    // As the globe queues a tapped mission and the land view then plays it.
    m_pEvents->QueueActivator(m_sActivator.c_str());
    m_pEvents->PlayQueuedActivator();
    if (m_pEvents->m_lEventQueue.IsEmpty()) {
        std::fprintf(stderr, "globetrotter-host: the events file has no activator %s with events\n",
                     m_sActivator.c_str());
        return false;
    }
    std::printf("globetrotter-host: the activator %s: %d events queued\n", m_sActivator.c_str(),
                m_pEvents->m_lEventQueue.GetCount());
    return true;
}

void EventsDemoGame::Release() {
    m_pEvents.reset();
    if (m_pCompass != nullptr) {
        m_pCompass->Shutdown();
    }
    Uninstall(m_pCompass, CompassRose::m_pInstance);
    Uninstall(m_pFacts, FunFacts::m_pInstance);
    Uninstall(m_pPoints, ExplorerPoints::m_pInstance);
    Uninstall(m_pBadges, BadgeSystem::m_pInstance);
    Uninstall(m_pCards, AdventureCards::m_pInstance);
    Uninstall(m_pQuizzes, QuizSystem::m_pInstance);
    Uninstall(m_pMissions, MissionSystem::m_pInstance);
    m_cState.Stop();
    if (m_pLogger != nullptr) {
        m_pLogger->LogTitleStop();
        // The exit-reason line it writes has no newline of its own.
        DebugPrintf("\n");
    }
    m_pLogger.reset();
}

void EventsDemoGame::Update(math::Fixed const dt) {
    // The learning log stamps its records with the kernel timer, which the device's manager moves
    // before each frame.
    Halvorin::Vask::HostAdvanceKernelClock(Microseconds(dt));
    // As the game's frame: the buttons latched, the touch queue drained, the sound and the
    // pictures read meanwhile brought up to date, then the events and the badge pop-up.
    io::Input::Latch();
    io::TouchManager::m_pInstance->Update(dt);
    audio::SoundManager::UpdateNoFadeOrPan(dt);
    gfx::Texture::UploadPreloaded();
    m_pCompass->Update(dt);
    m_pEvents->Process(dt);
    m_pPoints->Update(dt);
    m_pBadges->Update(dt);
    m_fTime += dt;
    Report();
}

void EventsDemoGame::Render2D(math::Fixed) {
    gfx::State::Push();
    gfx::State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
    m_pEvents->Render();
    m_pPoints->RenderPointsBox();
    m_pCompass->Render();
    m_pBadges->Render();
    gfx::State::End2D(true);
    gfx::State::Pop();
}

void EventsDemoGame::Report() {
    Wug::LinkedList const& queue = m_pEvents->m_lEventQueue;
    void const* const front = queue.IsEmpty() ? nullptr : *queue.First();
    if (front != m_pFront && front != nullptr) {
        std::printf("globetrotter-host: %.2f s: %s\n", Seconds(),
                    KindOf(static_cast<Event const*>(front)));
    }
    m_pFront = front;
    if (front == nullptr && !m_bEnded) {
        m_bEnded = true;
        MissionSystem const* const missions = MissionSystem::m_pInstance;
        std::printf("globetrotter-host: %.2f s: the events ended; %s is %s\n", Seconds(),
                    m_sActivator.c_str(),
                    missions != nullptr && missions->GetMissionState(m_sActivator.c_str()) ==
                                               kMissionComplete
                        ? "complete"
                        : "not complete");
    }
}

}  // namespace host
