// Fuzz target: any bytes, cut at "####" into the scratch-and-match content file (written as both
// the quiz and the mission file), the game id, and the game mode and level (the first two bytes
// of the third part; the third byte's low bit asks for the tutorial, its second bit for another
// training game after a win). The game is entered on a fixed layout and played with strokes over
// the cover and taps on the icons in turn until it ends; nothing is read outside the files.
#include "events/ScratchMatch.h"
#include "gui/Event.h"
#include "io/IO_Input.h"
#include "shell/GameData.h"
#include "support/BarePlatform.h"
#include "support/FuzzParts.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <string>

namespace {

constexpr char kLayoutFile[] = "xml/minigames/scratch_match/sm_gui.xml";
constexpr char kQuizFile[] = "xml/minigames/scratch_match/sm_quiz_mode_gd.xml";
constexpr char kMissionFile[] = "xml/minigames/scratch_match/sm_mission_mode_gd.xml";

constexpr char kLayout[] = R"xml(<view name="sm" size="full">
  <view name="timer_fluid" size="100,10"/><view name="timer_frame" size="100,10"/>
  <view name="timer_text" size="100,10"/><view name="stylus" size="8,8"/>
  <image name="icon1" image="i.png" x="260" y="20"><view name="r1"/></image>
  <image name="icon2" image="i.png" x="260" y="90"><view name="r2"/></image>
  <image name="icon3" image="i.png" x="260" y="160"><view name="r3"/></image>
</view>
)xml";

void Tap(ScratchMatch& game, int const icon) {
    std::string name = "icon" + std::to_string(icon);
    gui::Param const param{gui::Param::kString, &name[0], 0};
    game.Call("TouchedIcon", nullptr, 0);
    game.Call("OnUp", &param, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    support::ScratchTitle const& title = support::FuzzTitle("scratchmatchfuzz");
    static support::BarePlatform s_platform;
    s_platform.m_sMissingAudioPath = "missing.wav";
    support::WriteFuzzPart(title.Title("missing.wav"), "RIFF");
    support::WriteFuzzPart(title.Title(kLayoutFile), kLayout);
    std::string const input(reinterpret_cast<char const*>(data), size);
    std::string const content = support::FuzzPart(input, 0);
    support::WriteFuzzPart(title.Title(kQuizFile), content);
    support::WriteFuzzPart(title.Title(kMissionFile), content);
    std::string const id = support::FuzzPart(input, 1);
    std::string const mode = support::FuzzPart(input, 2);

    GameData store;
    store.m_iGameMode = mode.empty() ? kModeMission : static_cast<unsigned char>(mode[0]) % 4;
    unsigned const flags = mode.size() > 2 ? static_cast<unsigned char>(mode[2]) : 0;
    store.m_bSMFirstTime = (flags & 1) != 0;
    {
        ScratchMatch game(id.c_str(), 1);
        game.Enter();
        game.m_iSublevel = mode.size() > 1 ? static_cast<unsigned char>(mode[1]) % 3 : 2;
        for (int frame = 0; frame < 3000 && game.m_eState != Minigame::MG_DONE; ++frame) {
            // A stroke to and fro, lifted every eighth frame, then the icons tapped in turn.
            io::Input::s_bPointerDown = frame % 8 != 7;
            io::Input::s_iPointerX = 20 + (frame % 8) * 40;
            io::Input::s_iPointerY = 40 + (frame % 5) * 30;
            if (frame % 8 == 7) {
                Tap(game, frame / 8 % 3 + 1);
            }
            if (game.m_eState == Minigame::MG_FINISH && (flags & 2) != 0) {
                store.m_bTrainingReplay = true;
            }
            game.Process(math::Fixed(0.1));
            if (frame % 97 == 50) {
                game.Hint();
            }
        }
        io::Input::s_bPointerDown = false;
        game.Exit();
    }
    store.CleanUp();
    return 0;
}
