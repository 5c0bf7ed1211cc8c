// The wrap-up stats screen after a quiz, a training game or explorer-mode play: the trunk opens,
// the explorer points of the run are counted up, each badge just earned and a newly reached quiz
// rank are shown, and, when offered, the child may play again.
#pragma once

#include "events/Event.h"
#include "events/StatsScreen.h"
#include "gui/ViewController.h"

class QuizOutro : public Event, public gui::ViewController {
public:
    static constexpr eKind kKind = kQuizOutro;
    eKind GetKind() const override { return kKind; }

    enum eStage {
        // The count-up's points.
        kStageCount = 0,
        // Counted; waiting for the voice to end.
        kStageCounted = 1,
        kStageBadges = 2,
        kStageRank = 3,
        kStagePrompt = 4,
        kStageTrunkOpens = 5,
        kStageTrunkCloses = 6,
        // Waiting for the trunk's "appear", or for the points to fade out.
        kStageWaiting = 7,
    };

    // playAgain offers the play-again prompt and shows the screen even when nothing was earned;
    // the second flag is kept and not read.
    QuizOutro(bool playAgain, bool second);
    ~QuizOutro() override;

    void Process(math::Fixed dt) override;
    void Render() override;
    void Enter() override;
    void Exit() override;
    void CheatWin() override;
    bool Call(char const* function, gui::Param const* params, int count) override;
    void AnimFinished(gui::View* view, char const* anim) override;

    // Points of the run, a badge waiting, a rank to show, or the prompt offered.
    bool ShouldShowStats() const;
    void ShowRank();
    bool ShowBadge();
    void PlayAgain();

    events::StatsScreen m_cStats;
    bool m_bRankPending = false;
    bool m_bPlayAgain;
    bool m_bSecond;
    int m_iStage = kStageWaiting;

private:
    // After the badges: the rank when one is pending, else the prompt step.
    void AfterBadges();
    // The prompt when offered, else the trunk closes.
    void PromptStep();
    // Ends the outro; in explorer mode the front end's game menu follows.
    void Finish();
};
