// The screen that closes a mission or a balloon derby: on the guides' stage the start lines are
// spoken, then the stats screen counts up what was earned (balloons, explorer points, badges, the
// mission's adventure card), a derby offers to play again, and the end lines close it. In mission
// mode entering it completes the mission.
#pragma once

#include "core/LinkedList.h"
#include "events/Event.h"
#include "events/GuideStage.h"
#include "events/StatsScreen.h"
#include "gui/ViewController.h"
#include "progress/AdventureCards.h"

namespace gui {
class View;
}

class Debriefing : public Event, public gui::ViewController {
public:
    static constexpr eKind kKind = kDebriefing;
    eKind GetKind() const override { return kKind; }

    using DialogLine = GuideStage::Line;

    enum ePhase {
        kPhaseStartLines = 0,
        kPhaseStats = 1,
        kPhaseEndLines = 2,
    };

    enum eStage {
        kStagePoints = 0,
        // Points counted; waiting for the voice to end.
        kStageCounted = 1,
        kStageBadges = 2,
        kStageCard = 3,
        kStageBalloons = 4,
        kStageTrunkOpens = 5,
        kStageTrunkCloses = 6,
        kStagePrompt = 7,
        // Waiting for the trunk's "appear", or for a count to fade out.
        kStageWaiting = 8,
    };

    // balloon: balloon-derby mode (offers play again).
    explicit Debriefing(bool balloon);
    ~Debriefing() override;

    // Copies of the three texts; a null text is copied as an empty one.
    void AddDialogToStartList(char const* vo, char const* character, char const* mood);
    void AddDialogToEndSet01(char const* vo, char const* character, char const* mood);
    void AddDialogToEndSet02(char const* vo, char const* character, char const* mood);

    void Process(math::Fixed dt) override;
    void Render() override;
    void Enter() override;
    void Exit() override;
    void CheatWin() override;
    bool Call(char const* function, gui::Param const* params, int count) override;
    void AnimFinished(gui::View* view, char const* anim) override;

    void ShowCharacterSpeaking(DialogLine const* line);
    // Balloons popped, points of the event, a badge waiting, a card dealt, or a derby.
    bool ShouldShowStats() const;
    bool ShowBadge();
    void ShowCard();
    void PlayAgain();

    // The guides, the vehicle, the backdrop and the sunburst.
    GuideStage m_cStage;
    events::StatsScreen m_cStats;
    // Of owned DialogLine*, in order; m_plEndLines is one of the end sets, chosen at Enter.
    Wug::LinkedList m_lStartLines{nullptr};
    Wug::LinkedList m_lEndSet1{nullptr};
    Wug::LinkedList m_lEndSet2{nullptr};
    Wug::LinkedList* m_plEndLines = nullptr;
    int m_iPhase = kPhaseStartLines;
    int m_iStage = kStageWaiting;
    bool m_bBalloon;
    bool m_bShowCard = false;
    // The card dealt; owned by the collection.
    AdventureCards::AdventureCard const* m_pCard = nullptr;

private:
    // Speaks and frees the first line of the list; false when it is empty.
    bool SpeakNext(Wug::LinkedList& list);
    void CompleteMission();
    void ProcessStats(math::Fixed dt);
    // After the points: the badges, else the card.
    void GoToBadges();
    // The card, else a derby's prompt, else the trunk closes.
    void GoToCard();
    // The stats skipped with A.
    void SkipStats();
};
