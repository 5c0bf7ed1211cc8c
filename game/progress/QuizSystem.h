// The quizzes of quiz mode.
#pragma once

class QuizSystem {
public:
    // Every quiz of every set is complete (true when there are none).
    bool CompletedAllQuizzes() const;

    static QuizSystem* m_pInstance;
};
