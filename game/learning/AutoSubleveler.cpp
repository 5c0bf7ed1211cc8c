// The judge's rules: the period test, the fast tracks and the retries of a wrong question.
#include "learning/AutoSubleveler.h"

AutoSubleveler::AutoSubleveler() : m_tParameters{}, m_tState{}, m_iWrongTries(0) {}

void AutoSubleveler::SetAutoSublevelParameters(tAutoSublevelParameters const& parameters) {
    m_tParameters = parameters;
}

// Clears only the period's counters; a question being retried keeps its m_iWrongTries, which
// ClearAssessment also clears.
void AutoSubleveler::ResetEvalPeriod() {
    m_tState = tAssesmentState{};
}

void AutoSubleveler::ClearAssessment() {
    ResetEvalPeriod();
    m_iWrongTries = 0;
}

// The up test comes first. With thresholds of 4 up and 1 down, 4 or more right answers go up, 1 or
// fewer go down, and 2 or 3 stay; the period restarts either way.
eSublevelChange AutoSubleveler::EvaluateThisPeriod() {
    eSublevelChange change = kSublevelStay;
    if (m_tState.m_iCAsThisEval >= m_tParameters.m_iLevelUpThreshold) {
        change = kSublevelUp;
    } else if (m_tState.m_iCAsThisEval <= m_tParameters.m_iLevelDownThreshold) {
        change = kSublevelDown;
    }
    ResetEvalPeriod();
    return change;
}

eSublevelChange AutoSubleveler::EvaluateIfPeriodEnded() {
    if (m_tState.m_iQuestionsThisEval < m_tParameters.m_iQuestionsToAssess) {
        return kSublevelStay;
    }
    return EvaluateThisPeriod();
}

eSublevelChange AutoSubleveler::SettleWrongQuestion(bool const milestone) {
    // The fast track down needs the wrong run to equal the threshold exactly, outside a milestone.
    if (!milestone && m_tState.m_iWAsInARow == m_tParameters.m_iFasttrackDownThreshold) {
        ResetEvalPeriod();
        return kSublevelDown;
    }
    return EvaluateIfPeriodEnded();
}

eSublevelChange AutoSubleveler::CASelected(bool const milestone) {
    if (m_iWrongTries > 0) {
        // Right only on a retry: the question was counted as wrong at its first wrong answer.
        m_iWrongTries = 0;
        return SettleWrongQuestion(milestone);
    }
    ++m_tState.m_iQuestionsThisEval;
    ++m_tState.m_iCAsThisEval;
    ++m_tState.m_iCAsInARow;
    m_tState.m_iWAsInARow = 0;
    // Fast track up only while every question of the period was right: with threshold 3, three
    // right answers from a fresh period go up at once.
    if (m_tState.m_iQuestionsThisEval == m_tState.m_iCAsInARow && !milestone &&
        m_tState.m_iQuestionsThisEval == m_tParameters.m_iFasttrackUpThreshold) {
        ResetEvalPeriod();
        return kSublevelUp;
    }
    return EvaluateIfPeriodEnded();
}

eSublevelChange AutoSubleveler::WASelected(bool const milestone) {
    int const tries = m_tParameters.m_iWAsTillNewQuestion;
    if (m_iWrongTries > 0) {
        // With m_iWAsTillNewQuestion at 3, the first wrong answer counts the question and sets the
        // tries to 1, and the second makes 2. The third, with 2 equal to 3 - 1, settles the
        // question.
        if (m_iWrongTries != tries - 1) {
            ++m_iWrongTries;
            return kSublevelStay;
        }
        m_iWrongTries = 0;
        return SettleWrongQuestion(milestone);
    }
    if (tries > 1) {
        m_iWrongTries = 1;
    }
    m_tState.m_iCAsInARow = 0;
    // The wrong run grows only while every question of the period so far was wrong; after any
    // right answer it stays 0 until the period restarts.
    if (m_tState.m_iQuestionsThisEval == m_tState.m_iWAsInARow) {
        ++m_tState.m_iWAsInARow;
    }
    ++m_tState.m_iQuestionsThisEval;
    if (tries > 1) {
        return kSublevelStay;
    }
    return SettleWrongQuestion(milestone);
}
