// Model animation under a fixed frame time: frames, looping, clamping and callbacks as a log;
// the model's animation list and switching.
#include "support/ModelFixture.h"
#include "gfx/3D/Animation.h"
#include "PVRTModelPOD.h"
#include "gfx/3D/Model.h"

#include <cstring>

#include <sstream>

namespace modeltest {
namespace {

using math::Fixed;

// One update at 30 frames per second advances one frame exactly (0x889 / 0x889).
Fixed const kOneFrame = Fixed::FromRaw(0x889);

struct Log {
    std::ostringstream text;
};

void Record(void* const data, char const* const name, gfx::eAnimState const kind,
            unsigned const value) {
    static_cast<Log*>(data)->text << name << ":" << kind << ":" << value << " ";
}

// Runs updates of dt, noting after each the frame (to 1/100) and the callbacks it made.
std::string Play(gfx::Animation& animation, Fixed const dt, int const updates, Log& log) {
    std::ostringstream out;
    for (int i = 0; i < updates; ++i) {
        log.text.str("");
        animation.Process(dt);
        out << static_cast<int>(animation.m_fFrame.ToFloat() * 100 + 0.5) / 100.0;
        if (!log.text.str().empty()) {
            out << "[" << log.text.str() << "]";
        }
        out << (animation.m_bFinished ? "!" : "") << " ";
    }
    return out.str();
}

TEST(Animation, PlaysLoopsClampsAndCallsBack) {
    struct Case {
        char const* name;
        float start, end;
        bool loop;
        float seconds;  // per update
        float speed;
        int updates;
        char const* expected;
    } const kCases[] = {
        // About 6 frames per 0.2 s; the wrap past 10 reports the end frame (kind 2).
        {"loop", 0, 10, true, 0.2f, 1, 3, "6 2[loop:2:10 ] 8 "},
        {"once", 0, 10, false, 0.2f, 1, 3, "6 10[once:0:0 once:2:10 ]! 10! "},
        {"half", 0, 10, true, 0.2f, 0.5f, 3, "3 6 9 "},
        {"stopped", 0, 10, true, 0.2f, 0, 2, "0 0 "},
        {"short", 3, 3.5f, true, 0.2f, 1, 2, "3[short:2:3 ] 3[short:2:3 ] "},
        {"end0", 0, 0, true, 0.2f, 1, 2, "0[end0:2:0 ] 0[end0:2:0 ] "},
        // An end before the start is taken as the start: the range is empty and holds still.
        {"backwards", 5, 2, true, 0.2f, 1, 2, "5[backwards:2:5 ] 5[backwards:2:5 ] "},
    };
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.name);
        gfx::Animation animation(c.name, c.start, c.end, c.loop);
        animation.m_fSpeed = c.speed;
        Log log;
        animation.AddAnimCallback(&log, Record, gfx::kAnimFinished, 0);
        animation.AddAnimCallback(&log, Record, gfx::kAnimEnd, 0);
        EXPECT_EQ(Play(animation, c.seconds, c.updates, log), c.expected);
    }
}

// Steps of whole frames that land exactly on the end: a one-shot finishes in that update; a
// loop landing on end + k x range goes back k ranges, to the end frame itself.
TEST(Animation, StepsLandingExactlyOnTheEnd) {
    struct Case {
        char const* name;
        float start, end;
        bool loop;
        int framesPerUpdate;
        int updates;
        char const* expected;
    } const kCases[] = {
        {"once", 0, 10, false, 5, 3, "5 10[once:0:0 once:2:10 ]! 10! "},
        {"loop", 0, 10, true, 10, 3, "10[loop:2:10 ] 10[loop:2:10 ] 10[loop:2:10 ] "},
        {"thrice", 0, 10, true, 30, 2, "10[thrice:2:10 ] 10[thrice:2:10 ] "},
        {"offset", 2, 6, true, 8, 2, "6[offset:2:6 ] 6[offset:2:6 ] "},
    };
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.name);
        gfx::Animation animation(c.name, c.start, c.end, c.loop);
        Log log;
        animation.AddAnimCallback(&log, Record, gfx::kAnimFinished, 0);
        animation.AddAnimCallback(&log, Record, gfx::kAnimEnd, 0);
        EXPECT_EQ(Play(animation, kOneFrame * Fixed(c.framesPerUpdate), c.updates, log),
                  c.expected);
    }
}

TEST(Animation, FrameCallbacksFireWhenTheirFrameIsCrossed) {
    gfx::Animation animation("walk", 0, 20, true);
    Log log;
    animation.AddAnimCallback(&log, Record, gfx::kAnimFrame, 5);
    // Whole parts compared: the update from 4 to 5 fires, and so does the one starting on 5.
    EXPECT_EQ(Play(animation, kOneFrame, 6, log), "1 2 3 4 5[walk:1:5 ] 6[walk:1:5 ] ");
    animation.RemoveAnimCallback(Record);
    EXPECT_EQ(Play(animation, kOneFrame, 1, log), "7 ");
}

TEST(Animation, AHugeStepWrapsAtOnce) {
    gfx::Animation animation("spin", 0, 1.5f, true);
    animation.m_fSpeed = 1000;  // 30000 frames in one update
    Log log;
    animation.Process(1);
    EXPECT_GE(animation.m_fFrame, 0);
    EXPECT_LE(animation.m_fFrame, Fixed(1.5));
}

TEST_F(ModelTest, APodWithoutFramesStaysOnItsOnePose) {
    Bytes bytes = Encode(SmallScene());
    // The frame count block: the writer always writes at least one frame.
    for (std::size_t p = 0; p + 8 <= bytes.size();) {
        std::uint32_t id, length;
        std::memcpy(&id, &bytes[p], 4);
        std::memcpy(&length, &bytes[p + 4], 4);
        if (id == 2009 && length == 4) {
            std::memset(&bytes[p + 8], 0, 4);
            break;
        }
        p += 8 + length;
    }
    WriteBytes("still.pod", bytes);
    gfx::Model model("still.pod", Wug::sptr<gfx::Material>(), nullptr, true);
    ASSERT_EQ(model.GetPod()->m_uiFrameCount, 0u);
    gfx::Animation const& animation = *model.GetDefaultAnimation();
    EXPECT_EQ(animation.m_fStart, 0);
    EXPECT_EQ(animation.m_fEnd, 0);
    for (int i = 0; i < 5; ++i) {
        model.Process(0.5);
    }
    EXPECT_EQ(animation.m_fFrame, 0);
}

TEST_F(ModelTest, TheModelKeepsItsAnimationsByName) {
    WriteScene("plane.pod", SmallScene());
    gfx::Model model("plane.pod", Wug::sptr<gfx::Material>(), nullptr, true);
    model.AddAnim(new gfx::Animation("Fly", 0, 10, true));
    model.AddAnim(new gfx::Animation("land", 2, 4, false));
    EXPECT_STREQ(model.GetAnimationName(0), "default");
    EXPECT_STREQ(model.GetAnimationName(2), "land");
    EXPECT_EQ(model.GetAnimation(3), nullptr);

    // SetAnim ignores case; the switch happens once the blend weight reaches 1.0.
    model.SetAnim("fly", 0.5);
    model.Process(kOneFrame);
    EXPECT_STREQ(model.GetCurrentAnimation()->GetName(), "default");
    model.Process(kOneFrame);
    EXPECT_STREQ(model.GetCurrentAnimation()->GetName(), "Fly");
    EXPECT_EQ(model.GetCurrentAnimation()->m_fFrame, 2);
    model.SetAnim("nothing", 1);  // unknown: a debug line, nothing changes
    EXPECT_NE(Captured().find("no animation \"nothing\""), std::string::npos);
    model.Process(kOneFrame);
    EXPECT_STREQ(model.GetCurrentAnimation()->GetName(), "Fly");

    // ResetAnim matches case-sensitively.
    model.ResetAnim("fly");
    EXPECT_EQ(model.GetCurrentAnimation()->m_fFrame, 3);
    model.ResetAnim("Fly");
    EXPECT_EQ(model.GetCurrentAnimation()->m_fFrame, 0);

    // SetAnim on the running animation starts it again from its start frame, a finished
    // one-shot included.
    model.SetAnim("land", 1);
    model.Process(kOneFrame);
    gfx::Animation const& land = *model.GetAnimationByName("land");
    ASSERT_EQ(model.GetCurrentAnimation(), &land);
    EXPECT_EQ(land.m_fFrame.ToFloat(), 3);
    model.SetAnim("land", 1);
    EXPECT_EQ(land.m_fFrame.ToFloat(), 2);
    for (int i = 0; i < 3; ++i) {
        model.Process(1);
    }
    ASSERT_TRUE(land.m_bFinished);
    model.SetAnim("land", 1);
    EXPECT_EQ(land.m_fFrame.ToFloat(), 2);
    EXPECT_FALSE(land.m_bFinished);
    model.SetAnim("fly", 1);
    model.Process(0);

    // RemoveAnim hands the animation back; the current pointer stays.
    gfx::Animation* const fly = model.GetAnimationByName("FLY");
    model.RemoveAnim("fly");
    EXPECT_EQ(model.GetAnimationByName("Fly"), nullptr);
    EXPECT_EQ(model.GetCurrentAnimation(), fly);
    model.SetAnim("land", 1);
    model.Process(0);
    delete fly;
    for (int i = 0; i < 3; ++i) {
        model.Process(1);
    }
    EXPECT_TRUE(model.AnimationFinished());
}

}  // namespace
}  // namespace modeltest
