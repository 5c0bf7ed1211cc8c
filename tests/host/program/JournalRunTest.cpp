// The journal as the host program plays it from a fresh profile (host/program/scripts/journal.txt):
// the main menu's Journal row opens the book on its ranking page while the first visit's
// introduction plays, right turns to the first card's page once it is over, B goes back to the
// main menu, the console coming up again.
#include "HostProgramFixture.h"
#include "capture/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using hosttest::HostProgramTest;
using hosttest::Load;
using hosttest::Outcome;

struct Rgb {
    int r, g, b;
};

// The frame's pixel is the colour, within a few steps.
bool Near(capture::Image const& frame, unsigned const x, unsigned const y, Rgb const c) {
    unsigned char const* const p = frame.Pixel(x, y);
    return std::abs(p[0] - c.r) <= 8 && std::abs(p[1] - c.g) <= 8 && std::abs(p[2] - c.b) <= 8;
}

// The book's leather at its left edge, a padlock of the first rank (none reached yet) and the
// question mark of a card not yet found.
constexpr Rgb kLeather = {150, 82, 40};
constexpr Rgb kLock = {200, 135, 20};
constexpr Rgb kQuestion = {120, 160, 220};

class JournalRunTest : public HostProgramTest {};

TEST_F(JournalRunTest, TheJournalOpensFromTheMainMenuTurnsToACardAndGoesBack) {
    Outcome const run =
        Module("--script '" GT_SCRIPTS_DIR "/journal.txt' --out '" + Path("journal") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string const& err = run.err;
    // In order: the journal entered with its introduction, the page turn only once the
    // introduction is over, the back sound, and the main menu's choosing line.
    std::string::size_type at = err.find("Creating Main Menu");
    for (char const* const step :
         {"Entering Journal", "voice/FE_GEN_JOURNL_INTRO_001", "voice/FE_GEN_JOURNL_INTRO_008",
          "L_PESK_FieldHighlight_6", "audio/sfx/pop.wav", "voice/FE_GEN_CHOOSE_OPTION_"}) {
        ASSERT_NE(at, std::string::npos) << step << "\n" << err;
        at = err.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << "\n" << err;
    }
    EXPECT_EQ(err.find("Card System did not return a card"), std::string::npos);
    EXPECT_NE(support::ReadText(Path("profiles/player1/gamesave.save"))
                  .find("<m_bHasSeenJournalMenu value=\"1\"/>"),
              std::string::npos);

    capture::Image const ranking = Load(Path("journal/ranking.png"));
    capture::Image const card = Load(Path("journal/card.png"));
    capture::Image const menu = Load(Path("journal/menu.png"));
    ASSERT_EQ(ranking.width, 320u);
    ASSERT_EQ(card.width, 320u);
    ASSERT_EQ(menu.width, 320u);
    EXPECT_TRUE(Near(ranking, 6, 120, kLeather));
    EXPECT_TRUE(Near(ranking, 233, 100, kLock));
    EXPECT_TRUE(Near(card, 6, 120, kLeather));
    EXPECT_TRUE(Near(card, 233, 100, kQuestion));
    EXPECT_FALSE(Near(menu, 6, 120, kLeather)) << "the book is gone";
}

}  // namespace
