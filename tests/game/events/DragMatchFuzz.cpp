// Fuzz target: any bytes, cut at "####" into the drag-and-match content file (written as both the
// quiz and the mission file), the game id, and the game mode and level (the first two bytes of
// the third part). The minigame is entered on a fixed layout and every question is played with
// drops on the targets, right or wrong, until it ends; nothing is read outside the files.
#include "MinigameFuzz.h"
#include "events/DragMatch.h"
#include "gui/Event.h"

#include <cstdint>
#include <string>

namespace {

constexpr char kLayout[] = R"xml(<view name="dm" size="full">
  <image name="background" image="bg.png"/>
  <view name="timer_fluid" size="100,10"/><view name="stylus" size="8,8"/>
  <image name="src_icon1" image="s.png" x="10" y="200"/>
  <image name="src_icon2" image="s.png" x="40" y="200"/>
  <image name="src_icon3" image="s.png" x="70" y="200"/>
  <image name="dst_icon1" image="d.png" x="200" y="30"><view name="g1"/></image>
  <image name="dst_icon2" image="d.png" x="200" y="80"><view name="g2"/></image>
  <image name="dst_icon3" image="d.png" x="200" y="130"><view name="g3"/></image>
</view>
)xml";

void Call(DragMatch& game, char const* const function, std::string first, std::string second) {
    gui::Param const params[2] = {{gui::Param::kString, &first[0], 0},
                                  {gui::Param::kString, &second[0], 0}};
    game.Call(function, params, 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    minigamefuzz::Play const play =
        minigamefuzz::Prepare("dragmatchfuzz", DragMatch::kLayoutFile, kLayout, DragMatch::kQuizFile,
                              DragMatch::kMissionFile, data, size);
    GameData store;
    store.m_iGameMode = play.Mode();
    store.m_bDMFirstTime = play.Flag(0);
    {
        DragMatch game(play.m_sID.c_str(), 1);
        game.Enter();
        game.m_iSublevel = play.Level();
        for (int frame = 0; frame < 3000 && game.m_eState != Minigame::MG_DONE; ++frame) {
            int const pair = frame % 3 + 1;
            int const target = (frame / 3) % 3 + 1;
            Call(game, "TouchedSrc", "src_icon" + std::to_string(pair), "");
            Call(game, "TouchedDst", "dst_icon" + std::to_string(target),
                 "src_icon" + std::to_string(target));
            game.Process(math::Fixed(0.1));
            if (frame % 97 == 50) {
                game.Hint();
            }
        }
        game.Exit();
    }
    store.CleanUp();
    return 0;
}
