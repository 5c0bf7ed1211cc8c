// The curriculum's judge: the decisions a run of answers gives (the period test, the fast tracks,
// retries of a wrong question, milestones switching the fast tracks off, up before down).
#include "learning/AutoSubleveler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Most cases start from these parameters, and any case that needs other values gives its own set.
tAutoSublevelParameters const kDefaults = {10, 8, 5, 5, 4, 3};

// One decision digit per answer: 'C' correct, 'W' wrong; a lower-case letter is the same answer
// on an unbeaten milestone level.
std::string Decisions(AutoSubleveler& judge, std::string const& answers) {
    std::string decisions;
    for (char const answer : answers) {
        bool const milestone = answer == 'c' || answer == 'w';
        eSublevelChange const change = answer == 'C' || answer == 'c' ? judge.CASelected(milestone)
                                                                      : judge.WASelected(milestone);
        // The change is written as '0' plus its value, so the expected strings read 2 as up, 1 as
        // no change and 0 as down. For example, "11112" stays for four answers and goes up on the
        // fifth.
        decisions += static_cast<char>('0' + change);
    }
    return decisions;
}

// Each case feeds a run of answers to a fresh judge and compares the decision string, one digit
// per answer.
TEST(AutoSublevelerTest, DecisionsFollowTheAnswers) {
    struct Case {
        char const* m_sWhat;
        tAutoSublevelParameters m_tParameters;
        std::string m_sAnswers;
        std::string m_sDecisions;
    };
    // This is kDefaults with one try per question, so every wrong answer settles its question and
    // counts toward the period.
    tAutoSublevelParameters const oneTry = {10, 8, 5, 5, 4, 1};
    Case const cases[] = {
        {"five first-try answers go up after the fifth", kDefaults, "CCCCC", "11112"},
        {"four questions given up after three wrong answers go down when the fourth settles",
         kDefaults, "WWWWWWWWWWWW", "111111111110"},
        {"four questions right only on a retry go down as well", kDefaults, "WCWCWCWC",
         "11111110"},
        {"the second wrong answer lets the child try again; the third settles the question",
         kDefaults, "WWWC", "1111"},
        {"a wrong first question stops the fast track up: the period of ten ends up",
         kDefaults, "WWWCCCCCCCCC", "111111111112"},
        {"five of ten go down at the period's end", oneTry, "CWCWCWCWCW", "1111111110"},
        {"six of ten stay, and a new period starts with its own fast track", oneTry,
         "CWCWCWCWCCCCCCC", "111111111111112"},
        {"a first-try correct answer ends the all-wrong run: no fast track down", oneTry,
         "CWWWWW", "111111"},
        {"on a milestone neither fast track fires; the period decides", kDefaults, "cccccccccc",
         "1111111112"},
        {"on a milestone four given-up questions do not go down", oneTry, "wwww", "1111"},
        {"up is tested before down", {4, 3, 5, 99, 99, 1}, "CCCW", "1112"},
        {"no retries: a wrong answer settles its question at once", {10, 8, 5, 5, 2, 0}, "WW",
         "10"},
        {"a fast track of period plus one never fires", {3, 3, 0, 4, 4, 1}, "CCCWWW", "112110"},
    };
    for (Case const& c : cases) {
        // A fresh judge for each case means no counts or retry state carry over from the case
        // before.
        AutoSubleveler judge;
        judge.SetAutoSublevelParameters(c.m_tParameters);
        EXPECT_EQ(Decisions(judge, c.m_sAnswers), c.m_sDecisions) << c.m_sWhat;
    }
}

TEST(AutoSublevelerTest, RetriesLeaveTheCountsAndDecisionsResetThem) {
    AutoSubleveler judge;
    judge.SetAutoSublevelParameters(kDefaults);
    // This is one first-try correct answer, then a first wrong try at the next question.
    Decisions(judge, "CW");
    EXPECT_EQ(judge.m_iWrongTries, 1);
    tAssesmentState const afterFirstWrong = judge.m_tState;
    // The second wrong try is a retry of the same question: it raises m_iWrongTries but leaves the
    // question count as it was.
    Decisions(judge, "W");
    EXPECT_EQ(judge.m_iWrongTries, 2);
    EXPECT_EQ(judge.m_tState.m_iQuestionsThisEval, afterFirstWrong.m_iQuestionsThisEval);
    EXPECT_EQ(judge.m_tState.m_iCAsThisEval, 1);
    EXPECT_EQ(judge.m_tState.m_iCAsInARow, 0);

    // Asking a new question clears the wrong tries, so the next answer counts as a first try.
    judge.NewQuestionAsked();
    EXPECT_EQ(judge.m_iWrongTries, 0);
    Decisions(judge, "CCC");
    EXPECT_EQ(judge.EvaluateThisPeriod(), kSublevelDown);  // 4 of 5 right: at most 5
    // Evaluating the period settles it and clears the question and correct counts for the next
    // period.
    EXPECT_EQ(judge.m_tState.m_iQuestionsThisEval, 0);
    EXPECT_EQ(judge.m_tState.m_iCAsThisEval, 0);
}

}  // namespace
