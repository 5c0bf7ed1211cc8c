#include "events/Fact.h"

// Until the fact screen is built: keeps nothing and draws nothing.

Fact::Fact(unsigned, char const*, char const*, char const*) {}
Fact::~Fact() = default;
void Fact::AddDialogToList1(char const*) {}
void Fact::AddDialogToList2(char const*) {}
void Fact::AddDialogToList3(char const*) {}
void Fact::AddImageToDialogSet1(char const*) {}
void Fact::AddImageToDialogSet2(char const*) {}
void Fact::AddImageToDialogSet3(char const*) {}
