// The expansions menu as the host program plays it with the sample islands pack installed
// (host/program/scripts/expansions.txt, --download of the pack the build puts beside data.arc):
// the main menu's Expansions row, the islands pack switched on with A, its line, then the front
// end built again on the expansions screen with every progress system reading the pack and no
// file of it missing; the save records the pack, and the game menu after it is the one without.
#include "HostProgramFixture.h"
#include "capture/Image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hosttest::HostProgramTest;
using hosttest::Load;
using hosttest::Outcome;

TEST_F(HostProgramTest, TheExpansionsScriptSwitchesTheIslandsPackOn) {
    Outcome const run = Module("--download '" GT_PACK_ISLANDS "' --script '" GT_SCRIPTS_DIR
                               "/expansions.txt' --out '" +
                               Path("expansions") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string const& err = run.err;
    // In order: the menu, the pack's line, the front end torn down and built again from the pack
    // (its sound ids, icons and cards read from it), the menu built again.
    std::string::size_type at = 0;
    for (char const* const line :
         {"Creating Expansions Menu", "voice/FE_GEN_EPACK_MENU_005.ogg",
          "Destroying FE Controller: expansions", "pack-islands/xml/icons.xml",
          "pack-islands/audio/soundid.conf", "pack-islands/xml/adventurecards.xml",
          "Creating Expansions Menu"}) {
        at = err.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << err;
    }
    for (char const* const missing :
         {"cannot be opened", "Failed to load /", "Failed to load .oot", "Cant Find"}) {
        EXPECT_EQ(err.find(missing), std::string::npos) << missing << "\n" << err;
    }
    std::string const save = support::ReadText(Path("profiles/player1/gamesave.save"));
    EXPECT_NE(save.find("<m_iPackMdlActive value=\"0\"/>"), std::string::npos) << save;

    // The row turned "Pack 1 - On" as the line began; the rebuilt menu shows it so.
    EXPECT_GT(capture::Compare(Load(Path("expansions/menu.png")),
                               Load(Path("expansions/switching.png")), 0)
                  .differingPixels,
              50u);
    ExpectGolden("expansions/switched.png", "expansions_switched");
    Load(Path("expansions/main.png"));
    // The pack brings no change to the game menu.
    ExpectGolden("expansions/game.png", "menus_game");
}

}  // namespace
