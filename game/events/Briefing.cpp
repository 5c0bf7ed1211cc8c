#include "events/Briefing.h"

// Until the briefing screen is built: a briefing that ends as soon as it starts would need the
// manager; this one keeps nothing and draws nothing.

Briefing::Briefing() = default;
Briefing::~Briefing() = default;
void Briefing::AddDialogToList(char const*, char const*, char const*) {}
