// Fuzz target: any bytes, cut at "####" into the drag-and-match content file (written as both the
// quiz and the mission file), the game id, and the game mode and level (the first two bytes of
// the third part). The minigame is entered on a fixed layout and every question is played with
// drops on the targets, right or wrong, until it ends; nothing is read outside the files.
#include "events/DragMatch.h"
#include "gui/Event.h"
#include "progress/QuizSystem.h"
#include "shell/GameData.h"
#include "support/BarePlatform.h"
#include "support/FuzzParts.h"
#include "support/ScratchTitle.h"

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
    support::ScratchTitle const& title = support::FuzzTitle("dragmatchfuzz");
    static support::BarePlatform s_platform;
    s_platform.m_sMissingAudioPath = "missing.wav";
    support::WriteFuzzPart(title.Title("missing.wav"), "RIFF");
    support::WriteFuzzPart(title.Title(DragMatch::kLayoutFile), kLayout);
    std::string const input(reinterpret_cast<char const*>(data), size);
    std::string const content = support::FuzzPart(input, 0);
    support::WriteFuzzPart(title.Title(DragMatch::kQuizFile), content);
    support::WriteFuzzPart(title.Title(DragMatch::kMissionFile), content);
    std::string const id = support::FuzzPart(input, 1);
    std::string const mode = support::FuzzPart(input, 2);

    GameData store;
    store.m_iGameMode = mode.empty() ? kModeMission : static_cast<unsigned char>(mode[0]) % 4;
    store.m_bDMFirstTime = mode.size() > 2 && (mode[2] & 1) != 0;
    {
        DragMatch game(id.c_str(), 1);
        game.Enter();
        int const level = mode.size() > 1 ? static_cast<unsigned char>(mode[1]) % 3 : 2;
        game.m_iSublevel = level;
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
