// The Hint button's press that starts a tutorial stops the voice it is given; the other presses
// leave it playing.
#include "AppManagerHost.h"
#include "learning/HintButton.h"
#include "support/ChannelFixture.h"

namespace {

using audio::Sound;
using audio::SoundManager;

class HintSoundTest : public audiotest::ChannelTest {};

TEST_F(HintSoundTest, TheTutorialStopsTheVoice) {
    HostResetAppManager();
    Tone("voice.wav", 2.0);
    Sound voice(SoundManager::kVolumePreset0);
    HintButton button;
    std::vector<bool> playing;
    for (int press = 0; press < 4; ++press) {
        if (!voice.IsPlaying()) {
            voice.QueueOrPlay("voice.wav", "voice", false, true);
            Frame();
        }
        button.Pressed("3.4", 1, 2, 3, 4, "hint", &voice);
        Frame();
        playing.push_back(voice.IsPlaying());
    }
    EXPECT_EQ(playing, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(HostCountPushedApps(), 2u);
    // The pushed texts go back to the heap they came from before the fixture counts its bytes.
    HostResetAppManager();
}

}  // namespace
