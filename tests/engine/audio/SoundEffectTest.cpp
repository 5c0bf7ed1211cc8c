// The sound-effect stub layer: it loads nothing, so nothing it is asked to play exists.
#include "audio/SoundManager.h"

#include <gtest/gtest.h>

namespace {

// LoadSound returns 0, yet nothing is stored: FindFile and CreateSFX give null, the other calls
// just return, and making a manager does not set the shared instance.
TEST(SoundEffectStub, LoadedSoundsAreNeverFound) {
    audio::SoundManager manager;
    EXPECT_EQ(manager.LoadSound("audio/sfx/coin.wav", 5, 1), 0);
    EXPECT_EQ(manager.FindFile(5), nullptr);
    EXPECT_EQ(manager.CreateSFX(5, false), nullptr);
    manager.QuickPlay(5);
    manager.UnloadSound(5);
    manager.UnloadSoundsInGroup(1);
    manager.StopAllSoundsInGroup(1);
    manager.SetVolumeOfSoundsInGroup(1, 0.5);
    manager.PauseAllSoundsInGroup(1);
    manager.ResumeAllSoundsInGroup(1);
    manager.DeleteSFX(nullptr);
    manager.Update();
    EXPECT_EQ(audio::SoundManager::m_pInstance, nullptr);
}

TEST(SoundEffectStub, EffectsNeverSound) {
    // The effect keeps group 3, but Play and SetLoop leave the playing, paused and loop flags
    // false.
    audio::SoundEffect effect(7, 3);
    effect.Play();
    effect.SetLoop(true);
    EXPECT_EQ(effect.GetGroup(), 3u);
    EXPECT_TRUE(effect.IsFinished());
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_EQ(effect.TimeSincePlayed(), 0);
    EXPECT_FALSE(effect.m_bPlaying || effect.m_bPaused || effect.m_bLoop);
}

}  // namespace
