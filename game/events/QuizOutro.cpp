#include "events/QuizOutro.h"

// Until the stats screen is built: keeps nothing and draws nothing.

QuizOutro::QuizOutro(bool, bool) {}
QuizOutro::~QuizOutro() = default;
