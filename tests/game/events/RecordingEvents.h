// The event manager's tests: events of every kind that record what the manager does with them
// into one log, a manager whose events file builds such events, and a scratch title with a game
// data store to run them in.
#pragma once

#include "base/Str.h"
#include "events/Briefing.h"
#include "events/Debriefing.h"
#include "events/EventManager.h"
#include "events/Fact.h"
#include "events/QuizOutro.h"
#include "io/IO_Input.h"
#include "shell/GameData.h"
#include "support/BarePlatform.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace events_test {

// "<label>:<call>" in call order, the calls being Enter, Exit, Process, PreRender, Render,
// CheatWin, Hint and deleted.
using Log = std::vector<std::string>;

// An event of kind Base (Event itself, or a screen class, so that the manager's class tests see
// it as one) whose operations only record; the screens' own Enter and Exit never run.
template <class Base>
class Recorder final : public Base {
public:
    template <class... Args>
    Recorder(Log& log, std::string label, Args&&... args)
        : Base(std::forward<Args>(args)...), m_log(log), m_sLabel(std::move(label)) {}
    ~Recorder() override { Record("deleted"); }

    void Process(math::Fixed) override { Record("Process"); }
    void PreRender() override { Record("PreRender"); }
    void Render() override { Record("Render"); }
    void Enter() override {
        Event::Enter();
        Record("Enter");
    }
    void Exit() override {
        Event::Exit();
        Record("Exit");
    }
    void CheatWin() override { Record("CheatWin"); }
    void Hint() override { Record("Hint"); }

private:
    void Record(char const* const call) { m_log.push_back(m_sLabel + ":" + call); }

    Log& m_log;
    std::string m_sLabel;
};

inline std::string Text(char const* const text) {
    return text != nullptr ? text : "-";
}

// A manager whose events file builds recording events and logs what each element gave: "fact(set
// name image caption)", "fact+<set>:<vo>", "fact=<set>:<image>", "briefing", "briefing+vo/
// character/mood", "debriefing(balloon)", "debriefing+<list>:vo/character/mood", "minigame(type id
// logid)"; a missing text shows as "-". The built events are labelled by their kind.
class RecordingManager final : public EventManager {
public:
    explicit RecordingManager(Log& log) : m_log(log) {}

protected:
    Event* NewFact(unsigned const set, char const* const name, char const* const image,
                   char const* const caption) override {
        m_log.push_back("fact(" + std::to_string(set) + " " + Text(name) + " " + Text(image) + " " +
                        Text(caption) + ")");
        return new Recorder<Fact>(m_log, "fact", set, name, image, caption);
    }
    void AddFactLine(Event*, unsigned const set, char const* const vo) override {
        m_log.push_back("fact+" + std::to_string(set) + ":" + Text(vo));
    }
    void SetFactImage(Event*, unsigned const set, char const* const image) override {
        m_log.push_back("fact=" + std::to_string(set) + ":" + Text(image));
    }
    Event* NewBriefing() override {
        m_log.push_back("briefing");
        return new Recorder<Briefing>(m_log, "briefing");
    }
    void AddBriefingLine(Event*, char const* const vo, char const* const character,
                         char const* const mood) override {
        m_log.push_back("briefing+" + Text(vo) + "/" + Text(character) + "/" + Text(mood));
    }
    Event* NewDebriefing(bool const balloon) override {
        m_log.push_back(std::string("debriefing(") + (balloon ? "1" : "0") + ")");
        return new Recorder<Debriefing>(m_log, "debriefing", balloon);
    }
    void AddDebriefingLine(Event*, eDebriefingList const list, char const* const vo,
                           char const* const character, char const* const mood) override {
        m_log.push_back("debriefing+" + std::to_string(list) + ":" + Text(vo) + "/" +
                        Text(character) + "/" + Text(mood));
    }
    Event* NewMinigame(char const* const type, char const* const id, int const logId) override {
        m_log.push_back("minigame(" + Text(type) + " " + Text(id) + " " + std::to_string(logId) +
                        ")");
        return new Recorder<Event>(m_log, "minigame");
    }

private:
    Log& m_log;
};

// A scratch title with a platform object, a game data store in the given mode, the buttons released, and a recording
// manager (built by Make, so that a test can write the events file first).
class EventsTest : public ::testing::Test {
protected:
    EventsTest() {
        // No sound file exists: every sound (Hint's) plays this one instead.
        m_platform.m_sMissingAudioPath = "missing.wav";
        EXPECT_TRUE(m_title.WriteTitle("missing.wav", "RIFF", 4));
        m_data.m_iGameMode = kModeMission;
        m_data.m_bFirstTimeExplorerMode = false;
        io::Input::s_uiQuery = 0;
        io::Input::s_uiQueryPressed = 0;
    }
    ~EventsTest() override {
        m_pManager.reset();
        io::Input::s_uiQuery = 0;
        io::Input::s_uiQueryPressed = 0;
        m_data.CleanUp();
    }

    RecordingManager& Make() {
        m_pManager = std::make_unique<RecordingManager>(m_log);
        return *m_pManager;
    }
    void WriteEvents(std::string const& text) const {
        ASSERT_TRUE(m_title.WriteTitle(EventManager::kEventsFile, text.data(), text.size()));
    }
    // Pack 1 active with its directory "<root>/pack1"; its events file when text is given.
    void ActivatePack(char const* const text) {
        m_data.m_szPackDir = str::dup((m_title.Root() + "/pack1").c_str());
        m_data.m_iPackMdlActive = 1;
        if (text != nullptr) {
            ASSERT_TRUE(support::WriteFile(
                m_title.Root() + "/pack1/" + EventManager::kPackEventsFile, std::string(text)));
        }
    }
    // The world messages, oldest first.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (Wug::ListIterator it = m_pManager->m_lMessages.First(); !it.IsEnd(); ++it) {
            texts.emplace_back(static_cast<char const*>(*it));
        }
        return texts;
    }
    // The log so far, and empties it.
    Log Take() {
        Log taken;
        taken.swap(m_log);
        return taken;
    }

    support::DebugCaptureGuard m_quiet;
    support::ScratchTitle m_title{"events"};
    support::BarePlatform m_platform;
    GameData m_data;
    Log m_log;
    std::unique_ptr<RecordingManager> m_pManager;
};

}  // namespace events_test
