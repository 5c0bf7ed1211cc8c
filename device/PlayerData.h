// What the stand-ins keep per player (grades, installed downloads, earned badges), for the
// settings' reset.
#pragma once

namespace device {

// No grades of players' own, no downloads, no badges; the guest's milestones forgotten.
void ResetPlayerData();
// Forgets the guest's milestones (the other players' records are files of their profiles).
void ResetMilestones();

}  // namespace device
