// Fuzz target: any bytes, cut at "####" into the scratch-and-match content file (written as both
// the quiz and the mission file), the game id, and the play bytes: the game mode, the quiz level
// and the first-time flag (bit 0) in the first three, then a script of stylus moves and icon taps
// (none: a built-in round of strokes and taps on each icon in turn). The game is entered on a
// fixed layout, stepped and drawn until it ends or the frame limit; the title holds one cover
// picture (c.png, smaller than the screen) for the brush to scratch at its edges.
#include "MinigameFuzz.h"

#include "events/ScratchMatch.h"
#include "gfx/Texture.h"
#include "io/IO_Input.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr char kLayout[] = R"xml(<view name="sm" size="full">
  <view name="timer_frame" x="10" y="10" size="100,10"/>
  <view name="timer_fluid" x="10" y="10" size="100,10"/>
  <view name="stylus" size="8,8"/>
  <image name="icon1" image="i.png" x="260" y="20"><view name="glow1" size="8,8"/></image>
  <image name="icon2" image="i.png" x="260" y="90"><view name="glow2" size="8,8"/></image>
  <image name="icon3" image="i.png" x="260" y="160"><view name="glow3" size="8,8"/></image>
</view>
)xml";

constexpr char kQuizFile[] = "xml/minigames/scratch_match/sm_quiz_mode_gd.xml";
constexpr char kMissionFile[] = "xml/minigames/scratch_match/sm_mission_mode_gd.xml";
constexpr char kLayoutFile[] = "xml/minigames/scratch_match/sm_gui.xml";
constexpr int kFrames = 3000;

// An opaque RGBA 8888 picture of 40 by 30 texels.
std::string CoverPicture() {
    unsigned const width = 40;
    unsigned const height = 30;
    std::string file(gfx::oot::kHeaderBytes + width * height * 4, '\xC0');
    unsigned const words[][2] = {{gfx::oot::kWordWidth, width},
                                 {gfx::oot::kWordHeight, height},
                                 {gfx::oot::kWordStride, width},
                                 {gfx::oot::kWordFormat, gfx::oot::kRGBA8888},
                                 {gfx::oot::kWordDataOffset, gfx::oot::kHeaderBytes}};
    std::memset(&file[0], 0, gfx::oot::kHeaderBytes);
    for (auto const& word : words) {
        std::memcpy(&file[4 * word[0]], &word[1], 4);
    }
    return file;
}

using minigamefuzz::Call;

std::string Icon(unsigned const number) {
    return "icon" + std::to_string(number % ScratchMatch::kIconCount + 1);
}

// One frame's input from a script byte: the low two bits pick the move, the rest its argument.
void Scripted(ScratchMatch& game, unsigned const byte, int const frame) {
    switch (byte & 3) {
    case 0:
    case 1:
        // The stylus down somewhere on the screen, icons included.
        io::Input::s_bPointerDown = true;
        io::Input::s_iPointerX = static_cast<int>((byte >> 1) * 5 + frame) % 320;
        io::Input::s_iPointerY = static_cast<int>(byte * 7 + frame * 3) % 240;
        break;
    case 2:
        io::Input::s_bPointerDown = false;
        break;
    default:
        Call(game, (byte & 0x80) != 0 ? "TouchedIcon" : "OnUp", Icon(byte >> 2));
        if ((byte & 0x7C) == 0x7C) {
            game.Hint();
        }
        break;
    }
}

// The built-in round of 40 frames: a stroke across the cover and off its right edge, the stylus
// lifted, then a tap on the next icon.
void Round(ScratchMatch& game, int const frame) {
    int const step = frame % 40;
    if (step < 25) {
        io::Input::s_bPointerDown = true;
        io::Input::s_iPointerX = 2 + step * 2;
        io::Input::s_iPointerY = step * 2;
    } else {
        io::Input::s_bPointerDown = false;
    }
    if (step == 30) {
        std::string const icon = Icon(static_cast<unsigned>(frame / 40));
        Call(game, "TouchedIcon", icon);
        Call(game, "OnUp", icon);
    }
    if (frame % 397 == 200) {
        game.Hint();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    minigamefuzz::Play const play = minigamefuzz::Prepare(
        "scratchmatchfuzz", kLayoutFile, kLayout, kQuizFile, kMissionFile, data, size);
    static bool const s_bCover = [] {
        support::WriteFuzzPart(support::FuzzTitle("scratchmatchfuzz").Title("c.oot"),
                               CoverPicture());
        return true;
    }();
    (void)s_bCover;
    std::string const script = play.Script();

    GameData store;
    store.m_iGameMode = play.Mode();
    store.m_bSMFirstTime = play.Flag(0);
    io::Input::s_bPointerDown = false;
    {
        ScratchMatch game(play.m_sID.c_str(), 1);
        game.Enter();
        game.m_iSublevel = play.Level();
        for (int frame = 0; frame < kFrames && game.m_eState != Minigame::MG_DONE; ++frame) {
            if (script.empty()) {
                Round(game, frame);
            } else {
                Scripted(game, static_cast<unsigned char>(script[frame % script.size()]), frame);
            }
            game.Process(math::Fixed(0.1));
            game.Render();
        }
        game.Exit();
    }
    io::Input::s_bPointerDown = false;
    store.CleanUp();
    return 0;
}
