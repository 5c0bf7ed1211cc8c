// The host program's --events-demo: an activator of the sample title's events file played as the
// game state will play it in mission mode, with the progress systems and the explorer points
// made as the states make them; what happens is reported on standard output.
#pragma once

#include "DemoState.h"
#include "gamebase/TobbGame.h"

#include <memory>
#include <string>

class AdventureCards;
class BadgeSystem;
class CLogger;
class CompassRose;
class EventManager;
class ExplorerPoints;
class FunFacts;
class MissionSystem;
class QuizSystem;

namespace host {

class EventsDemoGame : public tobb::TobbGame {
public:
    explicit EventsDemoGame(std::string activator);
    ~EventsDemoGame() override;
    EventsDemoGame(EventsDemoGame const&) = delete;
    EventsDemoGame& operator=(EventsDemoGame const&) = delete;

    // The activator queued and started, as the land view of mission mode starts it. False, with
    // the reason on standard error, when the events file has no such activator.
    bool Load();
    void Release();

    void Update(math::Fixed dt) override;
    void Render2D(math::Fixed) override;
    void Render3D(math::Fixed) override {}

private:
    // A line for each event that starts and for the end of the queue.
    void Report();
    double Seconds() const { return static_cast<double>(m_fTime.ToFloat()); }

    std::string m_sActivator;
    std::unique_ptr<CLogger> m_pLogger;
    DemoState m_cState;
    std::unique_ptr<MissionSystem> m_pMissions;
    std::unique_ptr<QuizSystem> m_pQuizzes;
    std::unique_ptr<AdventureCards> m_pCards;
    std::unique_ptr<BadgeSystem> m_pBadges;
    std::unique_ptr<ExplorerPoints> m_pPoints;
    std::unique_ptr<FunFacts> m_pFacts;
    std::unique_ptr<CompassRose> m_pCompass;
    std::unique_ptr<EventManager> m_pEvents;
    // Since the first frame.
    math::Fixed m_fTime;
    void const* m_pFront = nullptr;
    bool m_bEnded = false;
};

}  // namespace host
