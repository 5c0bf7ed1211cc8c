// Sprite instances driven by a fixed frame time: the handle table, the frame, callback and
// frame-script log of looping, stopping, running backwards and self-destructing, shared frames,
// anim selection, and placement of the part quads.
#include "SpriteFixture.h"
#include "gfx/Material.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"

namespace {

using math::Fixed;
using math::Vec2D;
using spritetest::AnchorBytes;
using spritetest::Log;
using spritetest::LogCallback;
using spritetest::MapBytes;
using spritetest::MapRecord;
using spritetest::SpriteTest;
using Lines = std::vector<std::string>;
using SM = gfx::SpriteManager;

// Four frames with frame scripts, shared by a looping and a stopping anim, a one-frame anim and
// one whose file duration is 0. Every frame is 8 x 8 at its own place on one page.
std::string const kPlayAnim =
    "<anchor name=\"tip\" pos=\"0 0\"/>"
    "<anim name=\"four\" duration=\"1\" loop=\"1\" tag=\"3\">"
    "  <frame src=\"f0.png\"><enter script=\"log(enter,0);\"/><exit script=\"log(exit,0);\"/>"
    "  </frame>"
    "  <frame src=\"f1.png\"><enter script=\"log(enter,1);\"/><exit script=\"log(exit,1);\"/>"
    "  </frame>"
    "  <frame src=\"f2.png\"><enter script=\"log(enter,2);\"/><exit script=\"log(exit,2);\"/>"
    "  </frame>"
    "  <frame src=\"f3.png\"><enter script=\"log(enter,3);\"/><exit script=\"log(exit,3);\"/>"
    "  </frame>"
    "</anim>"
    "<anim name=\"once\" loop=\"0\" tag=\"3\"><frame src=\"f0.png\"/><frame src=\"f1.png\"/>"
    "  <frame src=\"f2.png\"/><frame src=\"f3.png\"/></anim>"
    "<anim name=\"single\" tag=\"5\"><frame src=\"f0.png\"/></anim>"
    "<anim name=\"instant\" duration=\"0\"><frame src=\"f0.png\"/><frame src=\"f1.png\"/></anim>";

// Fixture whose SetUp writes two packs, p/play.anim and p/parts.anim, before each test; Play and
// Run give every case the same way to start an instance and to log what each update does.
class PlaybackTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        std::vector<MapRecord> records;
        for (unsigned k = 0; k < 4; ++k) {
            // Frame k's record starts at x = 8k on the page, so f0 to f3 take x 0, 8, 16 and 24
            // and never overlap.
            records.push_back({8 * k, 0, 8, 8, 0, 0, 0, 0, 0, 0});
        }
        WritePack("p/play.anim", kPlayAnim, MapBytes(records),
                  AnchorBytes({{1, 1}, {2, 2}, {1, 1}, {2, 2}, {1, 1}, {2, 2}, {1, 1}, {2, 2}}));
        // A root part that stops and a part "arm" that destroys the instance at its end.
        WritePack("p/parts.anim",
                  "<anim name=\"go\" loop=\"0\"><frame src=\"r0.png\"/><frame src=\"r1.png\"/>"
                  "</anim><part name=\"arm\"><anim name=\"go\" loop=\"0\"><frame src=\"a0.png\"/>"
                  "<frame src=\"a1.png\"/></anim></part>",
                  MapBytes({{}, {}, {}, {}}), AnchorBytes({{}, {}, {}, {}}));
    }

    // Picks the anim by name and logs stop, loop and destroy events. In the log, stopped shows as
    // 1, looped as 2 and destroyed as 4; a mask of 7 registers all three and a trigger of stopped
    // plus destroyed shows as 5.
    unsigned Play(char const* const anim) {
        unsigned const handle = Manager().CreateHandle("p/play.anim");
        Manager().SetAnim(handle, anim);
        // Registering after SetAnim means nothing SetAnim raises can reach LogCallback; the cases
        // still discard the log once after Play.
        Manager().RegisterAnimCallback(handle, LogCallback,
                                       SM::kEventStopped | SM::kEventLooped | SM::kEventDestroyed,
                                       nullptr);
        return handle;
    }

    // Each update's scripts and callbacks, then "frame <n>" (or "gone").
    Lines Run(unsigned const handle, Fixed const dt, int const steps) {
        // After each update, the line for part 0's frame (or "gone" for a dead handle) follows
        // that update's scripts and events, so the expected logs read update by update.
        for (int i = 0; i < steps; ++i) {
            Manager().Update(handle, dt);
            Log().push_back(Manager().IsLive(handle)
                                ? "frame " + std::to_string(Manager().GetCurrentFrame(handle, 0))
                                : "gone");
        }
        // TakeLog hands back the collected lines and, as its use before each case shows, leaves
        // the log empty for the next run.
        return TakeLog();
    }
};

// Handles start at 1 and only count upward. The table keeps a base handle and a count that spans
// from the base to the highest live handle, holes included.
TEST_F(PlaybackTest, HandlesGrowAndAreNeverReused) {
    unsigned const h1 = Manager().CreateHandle("p/play.anim");
    unsigned const h2 = Manager().CreateHandle("p/play.anim");
    unsigned const h3 = Manager().CreateHandle("p/play.anim");
    EXPECT_EQ(std::vector<unsigned>({h1, h2, h3}), std::vector<unsigned>({1, 2, 3}));
    Manager().Destroy(h1);
    // Removing the lowest handle moves the base up to the next live one: 1 goes, so the base
    // becomes 2.
    EXPECT_EQ(Manager().m_uiFirstHandle, 2u);
    Manager().Destroy(h3);
    // Destroying h3 does not shrink the span: slots 2 and 3 remain with only 2 live.
    EXPECT_EQ(Manager().m_lHandles.m_uiCount, 2u) << "a hole stays";
    unsigned const h4 = Manager().CreateHandle("p/play.anim");
    // The next handle is 4 even though 3 is free, so a stale handle can never name a newer
    // instance.
    EXPECT_EQ(h4, 4u);
    Manager().Destroy(h2);
    // With 2 gone, the base skips the hole at 3 and lands on 4, leaving a span of one slot.
    EXPECT_EQ(Manager().m_uiFirstHandle, 4u);
    EXPECT_EQ(Manager().m_lHandles.m_uiCount, 1u);
    EXPECT_TRUE(Manager().IsLive(h4));
    // The pack keeps its own list of live instances: one here, for h4.
    EXPECT_EQ(Manager().m_lPacks[0]->m_lInstances.m_uiCount, 1u);
    Manager().Destroy(h1);  // dead handles are ignored
    // Handle 0 is never issued, since numbering starts at 1, and Destroy ignores it just as it
    // ignores the dead h1.
    Manager().Destroy(0);
}

// "four" lasts 1 s over four frames, so each frame holds for 0.25 s. When a frame changes, the
// exit script of the old frame runs, then the enter script of the new one, then Run adds the frame
// line. Loop and stop events come before the scripts of the update in which the pass ends.
TEST_F(PlaybackTest, FrameCallbackAndScriptLog) {
    struct Case {
        char const* what;
        char const* anim;
        Fixed speed;
        Fixed dt;
        int steps;
        Lines log;
    } const kCases[] = {
        {"looping: the exit scripts of the frame left, then the enter scripts of the new one",
         "four",
         1,
         Fixed(0.25),
         5,
         {"exit 0", "enter 1", "frame 1", "exit 1", "enter 2", "frame 2", "exit 2", "enter 3",
          "frame 3", "event 2 anim 0", "exit 3", "enter 0", "frame 0", "exit 0", "enter 1",
          "frame 1"}},
        {"stopping on the last frame, the shared frames running their scripts",
         "once",
         1,
         Fixed(0.25),
         5,
         {"exit 0", "enter 1", "frame 1", "exit 1", "enter 2", "frame 2", "exit 2", "enter 3",
          "frame 3", "event 1 anim 1", "frame 3", "frame 3"}},
        {"looping backwards wraps from 0 to the end",
         "four",
         -1,
         Fixed(0.25),
         2,
         {"event 2 anim 0", "exit 0", "enter 3", "frame 3", "exit 3", "enter 2", "frame 2"}},
        {"stopping backwards ends on frame 0",
         "once",
         -1,
         Fixed(0.25),
         2,
         {"event 1 anim 1", "frame 0", "frame 0"}},
        {"one update passing two ends wraps twice",
         "four",
         1,
         Fixed(2.5),
         1,
         {"event 2 anim 0", "event 2 anim 0", "exit 0", "enter 2", "frame 2"}},
        {"a one-frame anim never runs scripts",
         "single",
         1,
         Fixed(0.6),
         2,
         {"frame 0", "event 2 anim 2", "frame 0"}},
        {"a duration of 0 plays as one frame's time (1/60 s): 0.1 s wraps 6 times",
         "instant",
         1,
         Fixed(0.1),
         1,
         {"event 2 anim 3", "event 2 anim 3", "event 2 anim 3", "event 2 anim 3", "event 2 anim 3",
          "event 2 anim 3", "frame 0"}},
    };
    // Each case gets a fresh instance and destroys it at the end, so no case sees an earlier
    // case's status or log.
    for (Case const& c : kCases) {
        unsigned const handle = Play(c.anim);
        // A factor of -1 plays the same anim backwards; the first backward update from status 0
        // crosses the start of the pass at once.
        Manager().SetAnimSpeedFactor(handle, c.speed);
        // Discards whatever Play or the speed change logged, so the expected lines hold only what
        // Run's updates produce.
        TakeLog();
        EXPECT_EQ(Run(handle, c.dt, c.steps), c.log) << c.what;
        Manager().Destroy(handle);
    }
}

// SetAnimStatus jumps to a fraction of the pass without running the frames in between. For
// example, 0.5 of "four" goes from frame 0 straight to frame 2 with one exit/enter pair. A status
// of 1 ends the pass. The looping anim reports the loop and returns to frame 0, so no scripts run.
// The stopping anim reports the stop, moves to frame 3 and stops playing.
TEST_F(PlaybackTest, StatusJumpsToThePlace) {
    struct Case {
        char const* anim;
        Fixed status;
        Lines log;
        unsigned frame;
        bool playing;
    } const kCases[] = {
        {"four", Fixed(0.5), {"exit 0", "enter 2"}, 2, true},
        {"four", 1, {"event 2 anim 0"}, 0, true},
        {"once", 1, {"event 1 anim 1", "exit 0", "enter 3"}, 3, false},
    };
    for (Case const& c : kCases) {
        unsigned const handle = Play(c.anim);
        TakeLog();
        Manager().SetAnimStatus(handle, c.status);
        EXPECT_EQ(TakeLog(), c.log) << c.anim << " " << c.status.ToFloat();
        EXPECT_EQ(Manager().GetCurrentFrame(handle, 0), c.frame) << c.anim;
        EXPECT_EQ(Manager().IsPlaying(handle), c.playing) << c.anim;
        Manager().Destroy(handle);
    }
    // 0.75 s into the 1 s pass lands on frame 3, the last one, so HasAnimationFinished is already
    // true on a looping anim that has not yet wrapped.
    unsigned const handle = Play("four");
    Manager().Update(handle, Fixed(0.75));
    EXPECT_EQ(Manager().GetAnimStatus(handle), Fixed(0.75));
    EXPECT_TRUE(Manager().HasAnimationFinished(handle, 0)) << "the last frame of a pass";
}

// Ending the pass logs one stop event for part 0 and then the destroy event. After that the handle
// is dead and the pack's instance list is empty.
TEST_F(PlaybackTest, NamedPartsDestroyTheInstanceAtTheEnd) {
    unsigned const handle = Manager().CreateHandle("p/parts.anim");
    Manager().RegisterAnimCallback(handle, LogCallback, 7, nullptr);
    Manager().SetAnimStatus(handle, 1);
    EXPECT_EQ(TakeLog(), Lines({"event 1 anim 0", "event 4 anim 0"}));
    EXPECT_FALSE(Manager().IsLive(handle));
    EXPECT_EQ(Manager().m_lPacks[0]->m_lInstances.m_uiCount, 0u);
    Manager().Update(handle, 1);  // a dead handle does nothing
}

// The root part has no loop attribute and each named part has a one-frame looping anim. One second
// of update therefore logs one loop event per part, three in all, each for anim 0 of its own part.
TEST_F(PlaybackTest, EveryPartReportsItsOwnLoop) {
    WritePack(
        "p/trio.anim",
        "<anim name=\"spin\"><frame src=\"t0.png\"/><frame src=\"t1.png\"/></anim>"
        "<part name=\"a\"><anim name=\"spin\" loop=\"1\"><frame src=\"t0.png\"/></anim></part>"
        "<part name=\"b\"><anim name=\"spin\" loop=\"1\"><frame src=\"t1.png\"/></anim></part>",
        MapBytes({{}, {}}), AnchorBytes({{}, {}}));
    unsigned const handle = Manager().CreateHandle("p/trio.anim");
    // The same callback is registered twice, once per event mask; the registrations are told apart
    // by mask.
    Manager().RegisterAnimCallback(handle, LogCallback, SM::kEventLooped, nullptr);
    Manager().RegisterAnimCallback(handle, LogCallback, SM::kEventStopped, nullptr);
    Manager().Update(handle, 1);
    EXPECT_EQ(TakeLog(), Lines(3, "event 2 anim 0"));
    // Only the stop registration matches. It runs once and receives the whole triggered mask (5)
    // and the anim number passed in (9), not its own mask.
    Manager().TriggerCallbacks(handle, 9, SM::kEventStopped | SM::kEventDestroyed);
    EXPECT_EQ(TakeLog(), Lines({"event 5 anim 9"}));
    // Removing the stop registration leaves the loop one, so a later stop trigger reaches nothing.
    Manager().UnregisterAnimCallback(handle, LogCallback, SM::kEventStopped, nullptr);
    Manager().TriggerCallbacks(handle, 9, SM::kEventStopped);
    EXPECT_TRUE(TakeLog().empty());
}

// SetAnimDuration takes the duration first, then handle, part and anim. It writes the anim record
// that both instances share, so the change made through first is read back through second.
TEST_F(PlaybackTest, ZeroDurationSetByCallIsFiniteForEveryInstance) {
    unsigned const first = Play("four");
    unsigned const second = Play("four");
    Manager().SetAnimDuration(0, first, 0, 0);
    EXPECT_EQ(Manager().GetAnimDuration(second, 0, 0), Fixed(0)) << "the shared anim record";
    TakeLog();
    // A duration of 0 plays as a 1/60 s pass: 0.1 s gives 6 loops.
    Manager().Update(second, Fixed(0.1));
    EXPECT_EQ(TakeLog(), Lines(6, "event 2 anim 0"));
    // A negative duration plays the same way: 0.05 s gives 3 loops.
    Manager().SetAnimDuration(-1, first, 0, 0);
    Manager().Update(first, Fixed(0.05));
    EXPECT_EQ(TakeLog(), Lines(3, "event 2 anim 0"));
}

// An instance starts on anim 0. SetAnim takes a tag as an unsigned number or a name; a tag or name
// that matches nothing leaves the current anim as it was.
TEST_F(PlaybackTest, AnimsChosenByNameAndTag) {
    unsigned const handle = Manager().CreateHandle("p/play.anim");
    EXPECT_EQ(Manager().GetCurrentAnim(handle, 0), 0u);
    // Tag 3 is carried by "four" (anim 0) and "once" (anim 1); the search settles on anim 1.
    Manager().SetAnim(handle, 3u);
    EXPECT_EQ(Manager().GetCurrentAnim(handle, 0), 1u) << "the later anim with the tag wins";
    EXPECT_EQ(Manager().GetCurrentAnimTag(handle, 0), 3);
    Manager().SetAnim(handle, 99u);
    EXPECT_EQ(Manager().GetCurrentAnim(handle, 0), 1u) << "an unknown tag changes nothing";
    // The name match ignores case: "SINGLE" selects "single", whose only frame makes the last
    // frame 0.
    Manager().SetAnim(handle, "SINGLE");
    EXPECT_EQ(Manager().GetCurrentAnim(handle, 0), 2u);
    EXPECT_EQ(Manager().GetLastFrame(handle, 0), 0u);
    Manager().SetAnim(handle, "missing");
    EXPECT_EQ(Manager().GetCurrentAnim(handle, 0), 2u);
    // There are four anims, so index 7 is out of range and ignored.
    Manager().SetAnimIndex(handle, 7);
    EXPECT_EQ(Manager().GetCurrentAnim(handle, 0), 2u) << "an anim number beyond the part";
    Manager().SetAnimIndex(handle, 1);
    // Anim 1 is "once", whose loop attribute is 0.
    EXPECT_FALSE(Manager().IsLooping(handle, 0));
}

// A stop callback that starts another anim, as game code does.
void RestartFour(unsigned const handle, int, void*, unsigned) {
    gfx::SpriteManager::m_pInstance->SetAnim(handle, "four");
}

// LogCallback is registered first, in Play, so the stop line is logged before RestartFour switches
// to "four".
TEST_F(PlaybackTest, ACallbackMaySetTheNextAnim) {
    unsigned const handle = Play("once");
    Manager().RegisterAnimCallback(handle, RestartFour, SM::kEventStopped, nullptr);
    TakeLog();
    // 1.25 s passes the end of "once". The stop switches the instance to "four". The extra 0.25 s
    // does not advance the new anim: it starts at frame 0, playing, with no enter script logged.
    Manager().Update(handle, Fixed(1.25));
    EXPECT_EQ(TakeLog(), Lines({"event 1 anim 1"}));
    EXPECT_EQ(Manager().GetCurrentAnim(handle, 0), 0u);
    EXPECT_EQ(Manager().GetCurrentFrame(handle, 0), 0u);
    EXPECT_TRUE(Manager().IsPlaying(handle));
    // The restarted anim then plays normally, its first quarter second taking it to frame 1.
    EXPECT_EQ(Run(handle, Fixed(0.25), 1), Lines({"exit 0", "enter 1", "frame 1"}));
}

// The pack has a custom box, one anchor and two frames whose records differ in place and in their
// last two fields. The final argument to WritePack gives the pack two pages.
TEST_F(PlaybackTest, PartsArePlacedByPivotTrimsFlipAndScale) {
    WritePack("p/place.anim",
              "<box left=\"2\" top=\"3\" right=\"4\" bottom=\"5\"/><anchor name=\"tip\"/>"
              "<anim name=\"a\"><frame src=\"a.png\"/><frame src=\"b.png\"/></anim>",
              MapBytes({{8, 0, 10, 6, 1, 3, 2, 4, 0, 0}, {16, 8, 10, 6, 1, 3, 2, 4, 1, 1}}),
              AnchorBytes({{4, 5}, {9, 1}, {4, 5}, {9, 1}}), 2);
    unsigned const handle = Manager().CreateHandle("p/place.anim");
    gfx::TexturedQuad* const quad = Manager().GetQuad(handle, 0);
    ASSERT_NE(quad, nullptr);
    // U0 is the frame's x of 8 as a fraction of a 64-wide page.
    EXPECT_EQ(quad->m_fU0, Fixed(8) / 64);
    EXPECT_EQ(quad->m_fWidth, Fixed(10));

    Manager().SetPos(handle, 100, 50, 7);
    // At position (100, 50) the quad starts at (96, 45), which is 4 left of and 5 above the
    // position.
    EXPECT_EQ(quad->m_vPosition.x, Fixed(96));
    EXPECT_EQ(quad->m_vPosition.y, Fixed(45));
    EXPECT_EQ(quad->m_vPosition.z, Fixed(7));
    Box const box = Manager().GetBox(handle);
    // The box 95..109 is the 10-wide quad at 96 widened by 1 on the left and 3 on the right. The
    // span 43..55 is the 6-high quad at 45 widened by 2 above and 4 below. These match the
    // record's fifth to eighth fields.
    EXPECT_EQ(std::vector<int>(
                  {box.left.ToInt(), box.top.ToInt(), box.right.ToInt(), box.bottom.ToInt()}),
              std::vector<int>({95, 43, 109, 55}));
    // Anchor 1 is (9, 1) from the quad's corner: 96 + 9 = 105 and 45 + 1 = 46. The relative form
    // measures it from the box's top-left (95, 43), giving (10, 3).
    EXPECT_EQ(Manager().GetAnchorPos(handle, 0, 1), Vec2D(105, 46));
    EXPECT_EQ(Manager().GetRelativeAnchorPos(handle, 0, 1), Vec2D(10, 3));
    // The name match ignores case. A found anchor gives 1 here and a missing one gives -1.
    EXPECT_EQ(Manager().AnchorExists(handle, 0, "TIP"), 1);
    EXPECT_EQ(Manager().AnchorExists(handle, 0, "none"), -1);
    EXPECT_EQ(Manager().GetPartIndex(handle, "ROOT"), 0);
    Box const custom = Manager().GetCustomBox(handle);
    // The custom box is placed from the position: left 100 - 2 = 98 and bottom 50 + 5 = 55.
    EXPECT_EQ(custom.left, Fixed(98));
    EXPECT_EQ(custom.bottom, Fixed(55));
    EXPECT_TRUE(Manager().HasCustomBox(handle));

    // Mirrored, the parts are placed with the right trims and the box stays where it was.
    Manager().Flip(handle, true);
    Manager().SetPos(handle, 100, 50, 7);
    EXPECT_EQ(quad->m_vPosition.x, Fixed(98));
    EXPECT_EQ(Manager().GetBox(handle).left, Fixed(95));
    Manager().SetTilt(handle, Fixed(0.5));
    // While flipped, the tilt reads back as the set angle subtracted from a fixed constant, not as
    // the angle itself.
    EXPECT_EQ(Manager().GetTilt(handle), Fixed::FromRaw(411775) - Fixed(0.5));
    Manager().SetTiltOrigin(handle, Vec2D(5, 5));
    // The tilt origin loses the trim on the side where the quad starts. Flipped, that is the right
    // trim: 5 - 3 = 2. The y value loses the top trim: 5 - 2 = 3.
    EXPECT_EQ(quad->m_vTiltOrigin, Vec2D(2, 3));
    Manager().Flip(handle, false);
    Manager().SetTiltOrigin(handle, Vec2D(5, 5));
    // Unflipped, the left trim of 1 applies instead: 5 - 1 = 4.
    EXPECT_EQ(quad->m_vTiltOrigin, Vec2D(4, 3));
    Manager().SetScale(handle, Vec2D(2, 2));
    // The scale takes effect on the next update. An update of 0 s changes no frame but places the
    // quad again: 100 - 2 × 4 = 92.
    Manager().Update(handle, 0);
    EXPECT_EQ(quad->m_vPosition.x, Fixed(92));

    // The second frame is rotated on page 1: the quad takes that page and a turned rectangle.
    Manager().Update(handle, Fixed(0.5));
    EXPECT_EQ(quad->GetTexture(), Manager().m_lPacks[0]->m_lPages[1].m_pTexture);
    EXPECT_TRUE(quad->m_bRotatedFrame);
    EXPECT_EQ(quad->m_fWidth, Fixed(6));
    EXPECT_EQ(quad->m_fHeight, Fixed(10));

    // With parallax 0, GetBox reports the widest range, from -32768 up to the largest fixed value,
    // instead of the placed box.
    Manager().SetParallax(handle, 0);
    Box const widest = Manager().GetBox(handle);
    EXPECT_EQ(widest.left, Fixed(-32768));
    EXPECT_EQ(widest.bottom, math::FIXED_MAX);
}

// parts.anim has two parts, the root and "arm". Each setter reaches the material of both parts.
TEST_F(PlaybackTest, MaterialSettersAndDrawingEveryPart) {
    unsigned const handle = Manager().CreateHandle("p/parts.anim");
    Manager().SetAdditive(handle, true);
    Manager().SetABlend(handle, false);
    Manager().SetZTest(handle, true);
    Manager().SetZFunction(handle, gfx::State::kGreater);
    for (unsigned part = 0; part < 2; ++part) {
        gfx::Material const& material = *Manager().GetQuad(handle, part)->m_pMaterial;
        // The additive setting shows up in the material as a one/one blend pair.
        EXPECT_EQ(material.m_eBlendSrc, gfx::State::kBlendOne);
        EXPECT_EQ(material.m_eBlendDst, gfx::State::kBlendOne);
        EXPECT_FALSE(material.m_bBlend);
        EXPECT_TRUE(material.m_bDepthTest);
        EXPECT_EQ(material.m_eDepthFunc, gfx::State::kGreater);
    }
    // Each part owns its own material, so changing one part's material cannot change the other's.
    EXPECT_NE(Manager().GetQuad(handle, 0)->m_pMaterial, Manager().GetQuad(handle, 1)->m_pMaterial);
    Manager().SetColor(handle, gfx::Color4{1, 0.5, 1, 1});
    EXPECT_EQ(Manager().GetColor(handle).g, Fixed(0.5));
    Manager().Draw(handle);
    // Draw queues one quad per part with the render manager.
    EXPECT_EQ(gfx::RenderManager::m_pInstance->GetCount(), 2u);
    gfx::RenderManager::m_pInstance->Render();
    // After a render the instance reports some VRAM in use; unloading brings it back to 0.
    EXPECT_GT(Manager().GetVRAMSize(handle), 0);
    Manager().UnloadFromVRAM(handle);
    EXPECT_EQ(Manager().GetVRAMSize(handle), 0);
}

}  // namespace
