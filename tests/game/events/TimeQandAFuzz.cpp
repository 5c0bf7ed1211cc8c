// Fuzz target: any bytes, cut at "####" into the beat-the-clock content file (written as both the
// quiz and the mission file), the game id, and the play bytes: the game mode, the quiz level and
// the first-time flags (bit 0 the normal tutorial, bit 1 the grid's) in the first three, then a
// script of icon taps and hints (none: a tap on each icon in turn, every 25 frames). The game is entered on a
// fixed layout and stepped until it ends or the frame limit; nothing is read outside the files.
#include "MinigameFuzz.h"

#include "events/TimeQandA.h"

#include <cstdint>
#include <string>

namespace {

constexpr char kLayout[] = R"xml(<view name="tqa" size="full">
  <image name="background" image="bg.png" x="0" y="0"/>
  <image name="icon1" image="i.png" x="10" y="150"><view name="frame" size="8,8"/></image>
  <image name="icon2" image="i.png" x="70" y="150"><view name="frame" size="8,8"/></image>
  <image name="icon3" image="i.png" x="130" y="150"><view name="frame" size="8,8"/></image>
  <image name="icon4" image="i.png" x="190" y="150"><view name="frame" size="8,8"/></image>
  <image name="icon5" image="i.png" x="250" y="150"><view name="frame" size="8,8"/></image>
  <view name="timer_frame" x="10" y="10" size="100,10"/>
  <view name="timer_fluid" x="10" y="10" size="100,10"/>
  <view name="stylus" size="8,8"/>
  <view name="D_Circle" size="8,8"/>
  <view name="4_Circle" size="8,8"/>
</view>
)xml";

constexpr int kFrames = 3000;

void Tap(TimeQandA& game, unsigned const icon) {
    minigamefuzz::Call(game, "Leaved", "icon" + std::to_string(icon % TQA_QuizStruct::kIcons + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    minigamefuzz::Play const play =
        minigamefuzz::Prepare("timeqandafuzz", TimeQandA::kLayout, kLayout, TimeQandA::kQuizFile,
                              TimeQandA::kMissionFile, data, size);
    std::string const script = play.Script();

    GameData store;
    store.m_iGameMode = play.Mode();
    store.m_bTQANormalFirstTime = play.Flag(0);
    store.m_bTQAGridFirstTime = play.Flag(1);
    {
        TimeQandA game(play.m_sID.c_str(), 1);
        game.Enter();
        game.m_iSublevel = play.Level();
        for (int frame = 0; frame < kFrames && game.m_eState != Minigame::MG_DONE; ++frame) {
            if (script.empty()) {
                // One tap every 25 frames, so that the intro gives way to play first.
                if (frame % 25 == 24) {
                    Tap(game, static_cast<unsigned>(frame / 25));
                }
                if (frame % 97 == 50) {
                    game.Hint();
                }
            } else {
                // A script byte: a tap on icon byte % 5, a hint (bit 7 set and bit 6), or a pause.
                unsigned const byte = static_cast<unsigned char>(script[frame % script.size()]);
                if ((byte & 0xC0) == 0xC0) {
                    game.Hint();
                } else if ((byte & 0x80) == 0) {
                    Tap(game, byte);
                }
            }
            game.Process(math::Fixed(0.1));
        }
        game.Exit();
    }
    store.CleanUp();
    return 0;
}
