// The story screens' pictures: the two guides in their four moods (two pictures each), the
// backdrop and sunburst behind them, the standard biplane's five frames, the fact screen's card
// pieces and the three landmark pictures of the sample's fun facts; the story dialogue's guides
// and compass rose in parts (five frames each of body, eyes and lips) and its sequences' cards;
// written under root (which ends with '/').
#pragma once

#include <string>

namespace picgen {

bool DrawStoryPictures(std::string const& root);

}  // namespace picgen
