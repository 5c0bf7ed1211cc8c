#include "progress/QuizSystem.h"

// Until the quizzes are read: there are none.

QuizSystem* QuizSystem::m_pInstance = nullptr;

bool QuizSystem::CompletedAllQuizzes() const { return true; }
