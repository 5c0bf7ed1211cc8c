// Host stand-in for the platform's player profile: a player's school grade and the badges the
// player earned (see HostSettings.h for setting the grades and reading the badges back).
#pragma once

#include "Qorv/CSystem.h"

namespace Qorv {

class CPlayerProfile {
public:
    explicit CPlayerProfile(tPlayerID player) : m_iPlayer(player) {}

    // 255 before kindergarten, 0 kindergarten, 1 to 8 the school grades.
    unsigned GetGrade() const;
    // Records a badge's log id in the player's profile (also as a line on the debug channel).
    void AddBadge(unsigned long badge);

private:
    tPlayerID const m_iPlayer;
};

}  // namespace Qorv
