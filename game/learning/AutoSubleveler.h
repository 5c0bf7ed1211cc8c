// The curriculum's judge: told of every answer, it keeps the counts of the current evaluation
// period and decides whether the child goes down a sublevel, stays or goes up, at the end of a
// period or earlier on a fast track, letting a wrong question be retried a set number of times.
#pragma once

class XmlEdit;

namespace xml {
struct Element;
}

// The judge's decision.
enum eSublevelChange {
    kSublevelDown = 0,
    kSublevelStay = 1,
    kSublevelUp = 2,
};

// The judge's configuration, named as the curriculum file's attributes.
struct tAutoSublevelParameters {
    // Counted questions in a period.
    int m_iQuestionsToAssess;
    // First-try correct answers in a period at or above which it ends "up".
    int m_iLevelUpThreshold;
    // First-try correct answers in a period at or below which it ends "down".
    int m_iLevelDownThreshold;
    // All-correct questions at the start of a period that give "up" at once.
    int m_iFasttrackUpThreshold;
    // All-wrong questions at the start of a period that give "down" at once.
    int m_iFasttrackDownThreshold;
    // Wrong answers on one question after which it is given up.
    int m_iWAsTillNewQuestion;
};

// The counts of the current period, named as the curriculum save's attributes.
struct tAssesmentState {
    int m_iQuestionsThisEval;
    // Questions of this period answered correctly at the first try.
    int m_iCAsThisEval;
    // First-try correct answers since the period's last first wrong answer.
    int m_iCAsInARow;
    // Wrong questions, counted only while every question of the period so far was wrong.
    int m_iWAsInARow;

    // Brings the curriculum save's AssessmentState element up to date: the four counts'
    // attributes get their values; an element without attributes gets all four.
    void ToXMLNode(xml::Element* element, XmlEdit& edit) const;
};

class AutoSubleveler {
public:
    AutoSubleveler();

    void SetAutoSublevelParameters(tAutoSublevelParameters const& parameters);
    // milestone: the current sublevel is an unbeaten milestone, which switches the fast tracks
    // off.
    eSublevelChange CASelected(bool milestone);
    eSublevelChange WASelected(bool milestone);
    // Ends the period now, whatever its length.
    eSublevelChange EvaluateThisPeriod();
    // The four counts to 0 (not the wrong tries).
    void ResetEvalPeriod();
    void NewQuestionAsked() { m_iWrongTries = 0; }
    // The counts and the wrong tries to 0: the child's level was set anew.
    void ClearAssessment();

    tAutoSublevelParameters m_tParameters;
    tAssesmentState m_tState;
    // Wrong answers so far on the current question.
    int m_iWrongTries;

private:
    // The period test: stay while the period is short, else end it by its correct answers.
    eSublevelChange EvaluateIfPeriodEnded();
    // A settled wrong question: the fast track down (off on a milestone), else the period test.
    eSublevelChange SettleWrongQuestion(bool milestone);
};
