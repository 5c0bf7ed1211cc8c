// The module's exit as the device takes it: Exit ends the game data store's sound channels while
// the sound manager still exists. The store is a static object of the module and is destroyed at
// unload, after the sound manager's play lock (a static object of the engine) may already be gone:
// under the tsan preset a channel left to the store's destructor shows, as the process ends, as a
// lock of a destroyed mutex. Entered twice, so the second start-up's channels go the same way; and
// a module loaded but never entered, whose store has no channel to end.
#include "ModuleFixture.h"

#include "shell/GameData.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

namespace {

class ModuleExitTest : public moduletest::ModuleTest<> {
protected:
    support::DebugCaptureGuard const m_quiet;
    support::ScratchTitle const m_title{"exit"};
};

TEST_F(ModuleExitTest, ExitEndsTheSoundChannelsBeforeTheEngine) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Enter();
        Update();
        Update();
        // A line, the music and an effect hold channels of the sound manager as the game leaves.
        GameData& data = *GameData::s_pData;
        mem::PopHeap();
        data.PlayDialogueByID("GG_GEN_NIS_WRAPUP_001", false);
        data.PlayBGMByID("GG_GEN_NIS_SFX_002", true);
        data.PlaySFXByID("GG_GEN_NIS_SFX_001", false, true, 1);
        mem::PushHeap(nullptr);
        EXPECT_TRUE(data.IsVoicePlaying());
        EXPECT_TRUE(data.m_cMusic.IsPlaying());
        Update();
        Exit();
    }
}

// Only loaded (as when the tests are listed): the store's channels are built at start-up.
TEST_F(ModuleExitTest, AModuleNeverEnteredHoldsNoChannel) {
    EXPECT_NE(GameData::s_pData, nullptr);
}

}  // namespace
