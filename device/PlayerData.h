// What the stand-ins keep per player (grades, installed downloads, earned badges), for the
// settings' reset.
#pragma once

namespace device {

// No grades of players' own, no downloads, no badges.
void ResetPlayerData();

}  // namespace device
