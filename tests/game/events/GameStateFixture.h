// The game state's and the pause dialogue's world: the stats screens' fixture (engine, game data,
// sounds heard on the virtual audio clock) with the world's files, a learning log, a state machine
// whose game parts build the pause dialogue, and an event manager that records what the states ask of it: the
// quizzes it searches and the minigames it builds (events that only record).
#pragma once

#include "RecordingEvents.h"
#include "StatsFixture.h"

#include "events/EventManager.h"
#include "events/PauseState.h"
#include "learning/Logger.h"
#include "shell/GameParts.h"
#include "shell/StateManager.h"
#include "support/WorldFixture.h"

#include <string>
#include <vector>

namespace gamestatetest {

using math::Fixed;

class TestEventManager final : public EventManager {
public:
    // The queued events record into m_log as they go, so they go first.
    ~TestEventManager() override { RemoveAllEvents(); }

    bool FindEvents(char const* const name, unsigned const dialogSet) override {
        m_aFound.push_back(std::string(name) + "/" + std::to_string(dialogSet));
        return m_bFound;
    }
    // Builds a recording event unless m_bBuild is cleared; notes the queue's length at its Enter.
    Event* NewMinigame(char const* const type, char const* const id, int const logId) override {
        m_aBuilt.push_back(std::string(type) + " " + id + " " + std::to_string(logId));
        if (!m_bBuild) {
            return nullptr;
        }
        return new events_test::Recorder<Event>(m_log, "minigame");
    }

    std::vector<std::string> m_aFound;
    std::vector<std::string> m_aBuilt;
    events_test::Log m_log;
    bool m_bFound = true;
    bool m_bBuild = true;
};

class PauseParts final : public GameParts {
public:
    BaseState* BuildState(EGameState const state, void*, void*) override {
        ++m_iBuilt;
        return state == kStatePause ? new PauseState : nullptr;
    }
    int m_iBuilt = 0;
};

class GameStateTest : public worldtest::WorldTitle<statstest::StatsTest> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WorldTitle::SetUp());
        m_pLogger = new CLogger;
        GameParts::s_pInstance = &m_parts;
    }
    void TearDown() override {
        // A dialogue still layered ends with the state machine, before the engine goes.
        if (m_states.GetLayeredState() != nullptr) {
            m_states.RequestLayeredStateEnd();
            m_states.Update(Fixed());
        }
        // What a change to a requested state holds by now (the loading picture, the text table).
        m_states.EndCurrentState(false);
        delete EventManager::m_pInstance;
        GameParts::s_pInstance = nullptr;
        delete m_pLogger;
        // A world that ran took the fixture's compass rose as its own and deleted it at its end.
        if (m_pCompass != nullptr && CompassRose::m_pInstance != m_pCompass.get()) {
            static_cast<void>(m_pCompass.release());
        }
        StatsTest::TearDown();
    }

    // Installed before the game state's Init, which keeps it.
    TestEventManager& InstallEvents() {
        delete EventManager::m_pInstance;
        return *new TestEventManager;
    }

    // The learning log's game-start names, in order.
    std::vector<std::string> GameStarts() const {
        return Records("GameStart");
    }
    std::vector<std::string> Records(std::string const& kind) const {
        std::string const log = support::ReadText(m_title.Profile("learninglog.jsonl"));
        std::vector<std::string> found;
        std::string const mark = "\"record\":\"" + kind + "\"";
        for (std::size_t at = log.find(mark); at != std::string::npos;
             at = log.find(mark, at + 1)) {
            std::size_t const name = log.find("\"name\":\"", at);
            std::size_t const end = log.find('\n', at);
            found.push_back(name < end ? log.substr(name + 8, log.find('"', name + 8) - name - 8)
                                       : "");
        }
        return found;
    }

    static bool DebugSaid(std::string const& line) {
        return support::Captured().find(line) != std::string::npos;
    }

    // Whether the sound's play is held paused by the audio service.
    static bool Paused(audio::Sound const& sound) {
        int const channel = sound.GetChannel();
        if (channel < 0 || audio::SoundManager::s_vSounds == nullptr ||
            static_cast<unsigned>(channel) >= audio::SoundManager::s_vSounds->m_uiCount) {
            return false;
        }
        Halvorin::Vask::tAudioPlayState state;
        return Halvorin::Vask::HostGetAudioPlayState(
                   (*audio::SoundManager::s_vSounds)[static_cast<unsigned>(channel)]->m_iAudioID,
                   state) &&
               state.m_bPaused;
    }

    // A frame of the audio clock and the sound service.
    static void Tick() {
        Halvorin::Vask::HostAdvanceAudioClock(1000000 / 60);
        audio::SoundManager::Update(kFrame);
    }

    CLogger* m_pLogger = nullptr;
    PauseParts m_parts;
    StateManager m_states;
};

}  // namespace gamestatetest
