#include "events/Debriefing.h"

// Until the debriefing screens are built: keeps nothing and draws nothing.

Debriefing::Debriefing(bool) {}
Debriefing::~Debriefing() = default;
void Debriefing::AddDialogToStartList(char const*, char const*, char const*) {}
void Debriefing::AddDialogToEndSet01(char const*, char const*, char const*) {}
void Debriefing::AddDialogToEndSet02(char const*, char const*, char const*) {}
