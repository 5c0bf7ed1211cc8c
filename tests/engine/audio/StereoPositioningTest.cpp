// Stereo positioning over the channels: audibility at the hearing area's edges, volume, pan,
// sources that come and go, and slots that are reused.
#include "support/ChannelFixture.h"

#include "audio/StereoPositioning.h"

namespace {

using audio::StereoPositioning;
using audiotest::ChannelTest;
using Halvorin::Vask::tAudioPlayState;

// A hearing area from -100 to 100 around the origin, fading over the outer 10.
class StereoTest : public ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        Tone("loop.wav", 0.5);
        m_pStereo = new StereoPositioning(10, 100);
        m_pStereo->SetHearingPos({0, 0});
    }
    void TearDown() override {
        delete m_pStereo;
        ChannelTest::TearDown();
    }

    StereoPositioning* m_pStereo = nullptr;
};

// Preset 1 plays at 0.8, so full volume is device volume 80. Each 16.16 product truncates:
// half volume gives 39 and a pan of 0.9 gives 89.
TEST_F(StereoTest, SourcesPlayByTheirPlace) {
    struct Case {
        char const* m_sName;
        math::Vec2D m_vPosition;
        bool m_bAudible;
        int m_iVolume;
        int m_iPan;
    } const cases[] = {
        {"on the right edge", {100, 0}, false, 0, 0},
        {"on the top edge", {0, -100}, false, 0, 0},
        {"a fade distance inside every edge", {90, -90}, true, 80, 89},
        {"half the fade distance inside", {-95, 0}, true, 39, -95},
        {"straight above", {0, -50}, true, 80, 0},
        {"straight below", {0, 50}, true, 80, 0},
    };
    for (Case const& c : cases) {
        int const slot = m_pStereo->AddSource("loop.wav", c.m_vPosition);
        int const channel = m_pStereo->GetSource(slot).m_iChannel;
        EXPECT_EQ(channel != -1, c.m_bAudible) << c.m_sName;
        tAudioPlayState state;
        if (c.m_bAudible && DeviceState(channel, state)) {
            EXPECT_NEAR(state.m_uiVolume, c.m_iVolume, 1) << c.m_sName;
            EXPECT_EQ(state.m_iPan, c.m_iPan) << c.m_sName;
            EXPECT_TRUE(state.m_bLooped) << c.m_sName;
        }
        m_pStereo->RemoveSource(slot);
    }
}

TEST_F(StereoTest, MovingOutStopsAndMovingBackStartsAgain) {
    int const slot = m_pStereo->AddSource("loop.wav", {0, 0});
    int const first = m_pStereo->GetSource(slot).m_iChannel;
    ASSERT_NE(first, -1);
    m_pStereo->MoveSource(slot, {150, 0});
    EXPECT_EQ(m_pStereo->GetSource(slot).m_iChannel, -1);
    EXPECT_TRUE(Info(first).m_bFree);
    EXPECT_EQ(Halvorin::Vask::HostGetPlayingCount(), 0u);
    m_pStereo->MoveSource(slot, {50, 0});
    EXPECT_NE(m_pStereo->GetSource(slot).m_iChannel, -1);
    EXPECT_EQ(Halvorin::Vask::HostGetPlayingCount(), 1u);
    // The listener moving away does the same.
    m_pStereo->SetHearingPos({300, 0});
    EXPECT_EQ(m_pStereo->GetSource(slot).m_iChannel, -1);
}

TEST_F(StereoTest, RemovedSlotIsReused) {
    int const a = m_pStereo->AddSource("loop.wav", {0, 0});
    int const b = m_pStereo->AddSource("loop.wav", {10, 0});
    m_pStereo->RemoveSource(a);
    EXPECT_TRUE(m_pStereo->GetSource(a).m_bRemoved);
    EXPECT_EQ(m_pStereo->AddSource("loop.wav", {20, 0}), a);
    EXPECT_NE(b, a);
    EXPECT_EQ(Halvorin::Vask::HostGetPlayingCount(), 2u);
}

// A one-shot at the edge is heard through its radius, fully to one side, and plays once.
TEST_F(StereoTest, PlayFromPlaysOnceWithItsPan) {
    Tone("shot.wav", 0.11);
    m_pStereo->PlayFrom("shot.wav", "shot", {100, 0}, 5);
    int const channel = 0;
    tAudioPlayState state;
    ASSERT_TRUE(DeviceState(channel, state));
    EXPECT_EQ(state.m_iPan, 100);
    EXPECT_EQ(state.m_uiVolume, 39);
    Frames(10);
    EXPECT_TRUE(Info(channel).m_bFree);
    m_pStereo->PlayFrom("shot.wav", "shot", {106, 0}, 5);
    EXPECT_EQ(Halvorin::Vask::HostGetPlayingCount(), 0u);
}

// A source whose file cannot be played stays silent.
TEST_F(StereoTest, UnplayableSourceStaysSilent) {
    Broken("broken.wav");
    int const slot = m_pStereo->AddSource("broken.wav", {0, 0});
    EXPECT_EQ(m_pStereo->GetSource(slot).m_iChannel, -1);
    m_pStereo->MoveSource(slot, {5, 0});
    EXPECT_EQ(m_pStereo->GetSource(slot).m_iChannel, -1);
}

}  // namespace
