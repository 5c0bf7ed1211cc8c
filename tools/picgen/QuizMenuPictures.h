// The quiz menu's pictures: the five bright, numbered quiz rows, the padlock of a locked quiz and
// the check mark of a complete one, the golden rank plate lettered "Rank", and the page arrows at
// rest and pressed. Written under root (which ends with '/'); the words are lettered in the
// title's font.
#pragma once

#include <string>

namespace picgen {

bool DrawQuizMenuPictures(std::string const& root, char const* font);

}  // namespace picgen
