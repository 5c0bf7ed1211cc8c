// Element animations as tables of what the element receives frame by frame: play once, loop,
// toggle, repeats, acceleration, the two bounces, chains, and odd speeds and durations.
#include "ui/Animation.h"
#include "ui/Quad.h"

#include "support/DebugCaptureGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using math::Fixed;

constexpr Fixed kEighth = 0.125;

// A fade from 0 to 1 shows its progress as the first corner's alpha.
Wug::sptr<ui::Animation> Fade(Fixed const speed, ui::Animation::EAnimType const type,
                              int const repeats) {
    ui::FadeAnim* const fade = new ui::FadeAnim;
    fade->m_fFrom = 0;
    fade->m_fTo = 1;
    fade->SetSpeed(speed);
    fade->SetType(type);
    fade->SetRepeatCount(repeats);
    return fade;
}

class AnimationTest : public ::testing::Test {
protected:
    // What probe reads after each of frames updates of dt.
    std::vector<float> Frames(int const frames, Fixed const dt,
                              std::function<Fixed()> const& probe) {
        std::vector<float> seen;
        for (int i = 0; i < frames; ++i) {
            m_element.Process(dt);
            seen.push_back(probe().ToFloat());
        }
        return seen;
    }
    Fixed Alpha() const { return m_element.m_aCornerColors[0].a; }

    ui::Quad m_element{10, 10, nullptr};
    support::DebugCaptureGuard const m_capture;
};

TEST_F(AnimationTest, PlayModesAndRepeats) {
    struct Case {
        char const* what;
        ui::Animation::EAnimType type;
        int repeats;
        Fixed speed;
        std::vector<float> alphas;  // 8 frames of 0.125 s
        int runningAfter;
    };
    Case const cases[] = {
        // Speed 2 (half a second): 1 is written in the frame after the one that finished.
        {"once", ui::Animation::kPlayOnce, 3, 2, {0, 0.25, 0.5, 0.75, 1, 1, 1, 1}, 0},
        {"loop twice", ui::Animation::kLoop, 2, 2, {0, 0.25, 0.5, 0.75, 0, 0.25, 0.5, 0.75}, 1},
        {"toggle twice", ui::Animation::kToggle, 2, 2, {0, 0.25, 0.5, 0.75, 1, 0.75, 0.5, 0.25}, 1},
        // The turn at 0 comes when the progress would go below it, so 0 shows twice.
        {"toggle endless", ui::Animation::kToggle, 0, 4, {0, 0.5, 1, 0.5, 0, 0, 0.5, 1}, 1},
        {"stopped", ui::Animation::kLoop, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 1},
    };
    for (Case const& c : cases) {
        m_element.RemoveAllAnimations();
        m_element.m_aCornerColors[0].a = 9;
        m_element.AddAnimation(Fade(c.speed, c.type, c.repeats));
        EXPECT_EQ(Frames(8, kEighth, [this] { return Alpha(); }), c.alphas) << c.what;
        EXPECT_EQ(m_element.GetAnimationCount(), c.runningAfter) << c.what;
    }
}

// Loop and toggle end after their count of wraps, the loop on progress 1, the toggle on 0.
TEST_F(AnimationTest, RepeatCountsEndLoopsAndToggles) {
    m_element.AddAnimation(Fade(4, ui::Animation::kLoop, 2));
    EXPECT_EQ(Frames(10, kEighth, [this] { return Alpha(); }),
              std::vector<float>({0, 0.5, 0, 0.5, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(m_element.GetAnimationCount(), 0);
    m_element.AddAnimation(Fade(4, ui::Animation::kToggle, 2));
    EXPECT_EQ(Frames(6, kEighth, [this] { return Alpha(); }),
              std::vector<float>({0, 0.5, 1, 0.5, 0, 0}));
    EXPECT_EQ(m_element.GetAnimationCount(), 0);
}

// The rate is multiplied once a frame, after the frame's step.
TEST_F(AnimationTest, AccelerationChangesTheRateEachFrame) {
    Wug::sptr<ui::Animation> const fade = Fade(1, ui::Animation::kPlayOnce, 0);
    fade->SetAcceleration(2);
    m_element.AddAnimation(fade);
    EXPECT_EQ(Frames(5, kEighth, [this] { return Alpha(); }),
              std::vector<float>({0, 0.125, 0.375, 0.875, 1}));
}

// A wrap keeps what the step went past the end; a loop played backward comes in from 1.
TEST_F(AnimationTest, LoopsCarryTheirOvershootIntoTheNextCycle) {
    struct Case {
        Fixed speed;
        std::vector<float> alphas;  // 7 frames of 0.375 s
    };
    Case const cases[] = {
        {1, {0, 0.375, 0.75, 0.125, 0.5, 0.875, 0.25}},
        {-1, {0, 0.625, 0.25, 0.875, 0.5, 0.125, 0.75}},
    };
    for (Case const& c : cases) {
        m_element.RemoveAllAnimations();
        m_element.AddAnimation(Fade(c.speed, ui::Animation::kLoop, 0));
        EXPECT_EQ(Frames(7, 0.375, [this] { return Alpha(); }), c.alphas) << c.speed.ToFloat();
    }
}

TEST_F(AnimationTest, SlideBounceGoesOutAndBackOnBothSides) {
    ui::SlideBounceAnim* const bounce = new ui::SlideBounceAnim;
    bounce->m_fDistanceX = 10;
    bounce->SetSpeed(4);
    m_element.AddAnimation(bounce);
    EXPECT_EQ(Frames(10, kEighth, [this] { return m_element.m_vBounceOffset.x; }),
              std::vector<float>({0, 10, 0, -10, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m_element.GetAnimationCount(), 0);
}

TEST_F(AnimationTest, StretchBounce) {
    ui::StretchBounceAnim* const stretch = new ui::StretchBounceAnim;
    stretch->m_fAmount = 0.5;
    stretch->SetSpeed(4);
    m_element.AddAnimation(stretch);
    EXPECT_EQ(Frames(4, kEighth, [this] { return m_element.m_vStretch.y; }),
              std::vector<float>({1, 1.5, 1, 1}));
}

// Each kind writes its own property from the progress.
TEST_F(AnimationTest, KindsWriteTheirProperties) {
    ui::ColorBlendAnim* const blend = new ui::ColorBlendAnim;
    blend->m_fFromRed = 0;
    blend->m_fToRed = 1;
    ui::RotateAnim* const rotate = new ui::RotateAnim;
    rotate->m_fTo = 2;
    ui::ScaleNonUniformAnim* const scale = new ui::ScaleNonUniformAnim;
    scale->m_fFromX = 1;
    scale->m_fToX = 3;
    scale->m_fFromY = 2;
    scale->m_fToY = 0;
    ui::SlideAnim* const slide = new ui::SlideAnim;
    slide->m_fToX = 40;
    slide->m_fToY = -20;
    for (ui::Animation* const animation :
         std::vector<ui::Animation*>{blend, rotate, scale, slide}) {
        animation->SetSpeed(2);
        m_element.AddAnimation(animation);
    }
    m_element.Process(0.25);
    m_element.Process(0.25);  // writes progress 0.5
    EXPECT_EQ(m_element.m_aCornerColors[3].r, Fixed(0.5));
    EXPECT_EQ(m_element.m_aCornerColors[3].g, Fixed(1));
    EXPECT_EQ(m_element.m_fRotation, Fixed(1));
    EXPECT_EQ(m_element.m_vScale, math::Vec2D(2, 1));
    EXPECT_EQ(m_element.m_vPosition.x, Fixed(20));
    EXPECT_EQ(m_element.m_vPosition.y, Fixed(-10));
}

// FadeTo with a first and a then: the first starts at once, the fade when it ends, the then
// when the fade ends; adding a running animation again returns its instance as it is.
TEST_F(AnimationTest, ShortcutsChain) {
    Wug::sptr<ui::Animation> const first = new ui::DelayAnim;
    first->SetDuration(0.25);
    Wug::sptr<ui::Animation> const then = new ui::DelayAnim;
    then->SetDuration(0.25);
    m_element.m_aCornerColors[0].a = 1;
    m_element.FadeTo(0, 0.5, 1, false, first, then);
    EXPECT_EQ(m_element.GetAnimationCount(), 1);
    ui::Animation::Instance* const running = m_element.AddAnimation(first);
    m_element.Process(kEighth);
    EXPECT_EQ(m_element.AddAnimation(first), running);
    EXPECT_EQ(running->m_fProgress, Fixed(0.5));
    std::vector<int> counts;
    for (int i = 0; i < 10; ++i) {
        m_element.Process(kEighth);
        counts.push_back(m_element.GetAnimationCount());
    }
    // The delay ends, the fade runs four frames and ends, the then runs and ends.
    EXPECT_EQ(counts, std::vector<int>({1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(Alpha(), Fixed(0));

    m_element.SlideTo(10, 0, 0.25, 1, true, nullptr, nullptr);
    m_element.ScaleTo(1, 0.25, 1, true, nullptr, nullptr);
    for (int i = 0; i < 4; ++i) {
        m_element.Process(kEighth);
    }
    EXPECT_EQ(m_element.m_vPosition.x, Fixed(10));
    EXPECT_EQ(m_element.m_vScale.x, Fixed(2));
}

// Chained to itself it does not restart: adding finds its own finished instance, which the
// removal that follows takes away.
TEST_F(AnimationTest, AnimationChainedToItselfEnds) {
    Wug::sptr<ui::Animation> const fade = Fade(8, ui::Animation::kPlayOnce, 0);
    fade->ChainAnim(fade);
    m_element.AddAnimation(fade);
    Frames(3, kEighth, [this] { return Alpha(); });
    EXPECT_EQ(m_element.GetAnimationCount(), 0);
    // The chain holds the animation itself; let it go.
    for (Wug::ListIterator it = fade->m_plChain->First(); !it.IsEnd(); ++it) {
        delete static_cast<Wug::sptr<ui::Animation>*>(*it);
    }
    fade->m_plChain->Clear();
}

// No duration gives no speed to divide by: such an animation ends at its first step.
TEST_F(AnimationTest, DurationsTooShortEndAtOnce) {
    for (Fixed const duration : {Fixed(0), Fixed(-1), Fixed::FromRaw(1)}) {
        Wug::sptr<ui::Animation> const fade = Fade(1, ui::Animation::kPlayOnce, 0);
        fade->SetDuration(duration);
        m_element.AddAnimation(fade);
        EXPECT_EQ(Frames(2, Fixed(0.01), [this] { return Alpha(); }), std::vector<float>({0, 1}))
            << duration.ToFloat();
        EXPECT_EQ(m_element.GetAnimationCount(), 0);
    }
    EXPECT_NE(support::Captured().find("duration of 0 or less"), std::string::npos);
    ui::DelayAnim delay;
    delay.SetDuration(0.5);
    EXPECT_EQ(delay.GetSpeed(), Fixed(2));
}

}  // namespace
