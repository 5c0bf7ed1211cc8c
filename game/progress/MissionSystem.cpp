#include "progress/MissionSystem.h"

// Until the missions are read: there are none.

MissionSystem* MissionSystem::m_pInstance = nullptr;
