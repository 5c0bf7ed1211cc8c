// The missions of mission mode.
#pragma once

class MissionSystem {
public:
    static MissionSystem* m_pInstance;
};
