// The journal's pictures: the open book, the score's star medal and the rank ribbons, the
// continents' name tags, the card's golden frame and the empty place of a card not yet found,
// the page arrows and the back button, each with its pressed face. Written under root (which
// ends with '/'); the words are lettered in the title's font.
#pragma once

#include <string>

namespace picgen {

bool DrawJournalPictures(std::string const& root, char const* font);

}  // namespace picgen
