// Fuzz target: any bytes, cut at "####" into the supply-delivery content (written as both the
// content file and the path file: each reader takes its own elements, "game" or "mission", from
// the one text), the game id, and the play bytes: the game mode, the level and the first-time
// flag (bit 0) in the first three, then a script of stylus moves, the view tree's calls (slot
// numbers 0..6, so also names of no tile), hints and A (none: a built-in round that drags each
// tile to its own cell and taps it). The game is entered on a fixed layout, stepped and drawn
// until it ends or the frame limit.
#include "MinigameFuzz.h"

#include "events/SupplyDeliver.h"
#include "io/IO_Input.h"

#include <cstdint>
#include <string>

namespace {

constexpr char kLayout[] = R"xml(<view name="sd" size="full">
  <image name="background" image="none.png" size="320,240"/>
  <view name="timer_fluid" x="10" y="10" size="100,10"/>
  <view name="cell1" size="20,20"/><view name="cell2" size="20,20"/>
  <view name="cell3" size="20,20"/><view name="cell4" size="20,20"/>
  <view name="cell5" size="20,20"/>
  <image name="icon1" image="none.png" x="10" y="200" size="20,20"/>
  <image name="icon2" image="none.png" x="40" y="200" size="20,20"/>
  <image name="icon3" image="none.png" x="70" y="200" size="20,20"/>
  <image name="icon4" image="none.png" x="100" y="200" size="20,20"/>
  <image name="icon5" image="none.png" x="130" y="200" size="20,20"/>
  <view name="stylus" size="8,8"/>
</view>
)xml";

constexpr int kFrames = 3000;

std::string Name(char const* const stem, unsigned const number) {
    return stem + std::to_string(number % 7);
}

using minigamefuzz::Call;

// One frame's input from a script byte: the low three bits pick the move, the rest its argument.
void Scripted(SupplyDeliver& game, unsigned const byte, int const frame) {
    unsigned const arg = byte >> 3;
    io::Input::s_uiQuery = 0;
    switch (byte & 7) {
    case 0:
        io::Input::s_bPointerDown = true;
        io::Input::s_iPointerX = static_cast<int>(arg * 11 + frame) % 320;
        io::Input::s_iPointerY = static_cast<int>(arg * 7 + frame * 3) % 240;
        break;
    case 1:
        io::Input::s_bPointerDown = false;
        break;
    case 2:
        Call(game, "StylusDownOnIcon", {Name("icon", arg)});
        break;
    case 3:
        Call(game, "StylusDownOnCell", {Name("cell", arg), Name("icon", arg / 7)});
        break;
    case 4:
        Call(game, "StylusUpOnCell", {Name("cell", arg)});
        break;
    case 5:
        Call(game, (arg & 1) != 0 ? "LeavedCell" : "TouchedSrcCell", {Name("cell", arg >> 1)});
        break;
    case 6:
        game.Hint();
        break;
    default:
        io::Input::s_uiQuery = io::kButtonA;
        break;
    }
}

// The built-in round of 12 frames a tile: picked up, dragged, dropped on its own cell, then
// tapped four times.
void Round(SupplyDeliver& game, int const frame) {
    int const step = frame % 12;
    std::string const slot = std::to_string(frame / 12 % SupplyDeliver::kTiles + 1);
    io::Input::s_uiQuery = 0;
    if (step == 0) {
        Call(game, "StylusDownOnIcon", {"icon" + slot});
    }
    io::Input::s_bPointerDown = step >= 1 && step <= 3;
    io::Input::s_iPointerX = 150 + step;
    io::Input::s_iPointerY = 120;
    if (step == 3) {
        Call(game, "StylusDownOnCell", {"cell" + slot, "icon" + slot});
    }
    if (step >= 5 && step % 2 == 1) {
        Call(game, "StylusDownOnIcon", {"icon" + slot});
        Call(game, "StylusUpOnCell", {"cell" + slot});
    }
    if (frame % 397 == 200) {
        game.Hint();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    minigamefuzz::Play const play =
        minigamefuzz::Prepare("supplydeliverfuzz", SupplyDeliver::kLayoutFile, kLayout,
                              SupplyDeliver::kContentFile, SupplyDeliver::kPathFile, data, size);
    std::string const script = play.Script();

    GameData store;
    store.m_iGameMode = play.Mode();
    store.m_iCurrLevel = play.Level();
    store.m_bSDFirstTime = play.Flag(0);
    io::Input::s_bPointerDown = false;
    io::Input::s_uiQuery = 0;
    {
        SupplyDeliver game(play.m_sID.c_str(), 1);
        minigamefuzz::Run(game, kFrames, [&](int const frame) {
            if (script.empty()) {
                Round(game, frame);
            } else {
                Scripted(game, static_cast<unsigned char>(script[frame % script.size()]), frame);
            }
        });
    }
    io::Input::s_bPointerDown = false;
    io::Input::s_uiQuery = 0;
    store.CleanUp();
    return 0;
}
