/*
 * Defines the shared pointer that the world's explorer points set.
 */
#include "progress/ExplorerPointsBase.h"

ExplorerPointsBase* ExplorerPointsBase::s_pInstance = nullptr;
