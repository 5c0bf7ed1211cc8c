// The briefing on the sample title's stage, frame by frame on the virtual audio clock: the lines
// in turn with the guides' moods, the vehicle's frames and exit, the skip, the sunburst, the
// lines' absent attributes, a layout that is missing, and a golden frame of the stage.
#include "StoryScreenFixture.h"

#include "events/Briefing.h"
#include "progress/MicromodSystem.h"

#include <string>
#include <vector>

namespace {

using story_test::kFrame;
using story_test::StoryScreenTest;

class BriefingTest : public StoryScreenTest {
protected:
    static gui::View* View(Briefing const& briefing, char const* const name) {
        return briefing.m_stage.GetView(name);
    }
};

// Three lines, Tamrin, Oleska, Tamrin: each guide steps in with the line's mood as it speaks and
// the other steps out; after the last line the biplane takes its last frame, leaves with its
// sound, and the briefing is done only when its "disappear" has ended.
TEST_F(BriefingTest, SpeaksTheLinesInTurnThenTheVehicleLeaves) {
    Briefing briefing;
    briefing.AddDialogToList("VO_ONE", "tamrin", "happy");
    briefing.AddDialogToList("VO_TWO", "oleska", "concerned");
    briefing.AddDialogToList("VO_THREE", "tamrin", "explain");
    briefing.Enter();
    ASSERT_NE(briefing.m_stage.GetScreen(), nullptr);
    EXPECT_EQ(Heard(), "MM_GEN_BPLANE_SFX_004;");
    gui::View const* const tamrin = View(briefing, "Tamrin");
    gui::View const* const oleska = View(briefing, "Oleska");
    gui::View const* const vehicle = View(briefing, "Vehicle");

    // Per line as it starts: who is coming in, who going out, and the speaker's picture.
    std::vector<std::string> shown;
    std::string const before = Heard();
    int leftAt = -1;
    int frame = 0;
    for (; frame < 900 && !m_manager.m_bEventDone; ++frame) {
        int const linesBefore = briefing.m_lDialog.GetCount();
        Frame(briefing);
        if (briefing.m_lDialog.GetCount() != linesBefore) {
            shown.push_back(std::string(Running(tamrin, "appear") ? "T+" : "") +
                            (Running(tamrin, "disappear") ? "T-" : "") +
                            (Running(oleska, "appear") ? "O+" : "") +
                            (Running(oleska, "disappear") ? "O-" : "") + " " +
                            Picture(tamrin) + " " + Picture(oleska));
        }
        if (briefing.m_bLeaving && leftAt < 0) {
            leftAt = frame;
            EXPECT_EQ(Picture(vehicle), "vehicles/biplane_5.oot");
            EXPECT_TRUE(Running(vehicle, "disappear") && Running(vehicle, "disappear2"));
        }
    }
    ASSERT_TRUE(m_manager.m_bEventDone);
    EXPECT_EQ(Heard(), before + "VO_ONE;VO_TWO;VO_THREE;MM_GEN_BPLANE_SFX_005;");
    // rand() picks the first or second picture of each pair.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].rfind("T+ nis/tamrin_happy", 0) == 0) << shown[0];
    EXPECT_TRUE(shown[1].rfind("T-O+ nis/tamrin_happy", 0) == 0) << shown[1];
    EXPECT_NE(shown[1].find("nis/oleska_concerned"), std::string::npos) << shown[1];
    EXPECT_TRUE(shown[2].rfind("T+O- nis/tamrin_explain", 0) == 0) << shown[2];
    // "disappear" lasts 1.6 s: the done flag waits for its end.
    EXPECT_GE(frame - leftAt, 90);
    briefing.Exit();
    EXPECT_FALSE(m_data.IsVoicePlaying());
    EXPECT_EQ(briefing.m_stage.GetScreen(), nullptr);
}

// A, or a finger on the screen, ends the briefing in that frame and silences the line; nothing
// further is spoken.
TEST_F(BriefingTest, AOrATouchSkipsAtOnce) {
    struct Case {
        char const* m_sName;
        bool m_bTouch;
        int m_iFrame;  // the frame the skip comes in
    };
    Case const cases[] = {{"A while the first line plays", false, 5},
                          {"a finger held from the start", true, 0}};
    for (Case const& c : cases) {
        m_manager.m_bEventDone = false;
        Briefing briefing;
        briefing.AddDialogToList("VO_ONE", "tamrin", "normal");
        briefing.AddDialogToList("VO_TWO", "oleska", "normal");
        briefing.Enter();
        for (int i = 0; i < c.m_iFrame; ++i) {
            Frame(briefing);
        }
        support::ClearCaptured();
        if (c.m_bTouch) {
            Halvorin::Vask::HostPushTouch(true, 160, 120);
        }
        Frame(briefing, c.m_bTouch ? 0 : io::kButtonA);
        EXPECT_TRUE(m_manager.m_bEventDone) << c.m_sName;
        EXPECT_FALSE(m_data.IsVoicePlaying()) << c.m_sName;
        EXPECT_EQ(Heard(), "") << c.m_sName;
        briefing.Exit();
        Halvorin::Vask::HostPushTouch(false, 160, 120);
        io::TouchManager::m_pInstance->Update(kFrame);
    }
}

// Who steps where, line by line, once the previous line has ended: a guide already standing is
// not brought in again, a mood outside the four keeps the picture, any other speaker (or none,
// when the attribute is absent) shows nobody but is heard, and an absent sound id is silent.
TEST_F(BriefingTest, GuidesStepInOnlyWhenOffTheStage) {
    Briefing briefing;
    briefing.AddDialogToList("VO_ONE", "tamrin", "happy");
    briefing.AddDialogToList("VO_TWO", "tamrin", "sleepy");
    briefing.AddDialogToList("VO_THREE", "narrator", "happy");
    briefing.AddDialogToList("VO_FOUR", nullptr, nullptr);
    briefing.AddDialogToList(nullptr, "oleska", "explain");
    briefing.Enter();
    gui::View const* const tamrin = View(briefing, "Tamrin");
    gui::View const* const oleska = View(briefing, "Oleska");
    struct Step {
        char const* m_sHeard;
        bool m_bTamrinIn;
        bool m_bOleskaIn;
        char const* m_sTamrinPicture;  // a prefix
    };
    Step const steps[] = {
        {"VO_ONE;", true, false, "nis/tamrin_happy"},
        {"VO_TWO;", false, false, "nis/tamrin_happy"},
        {"VO_THREE;", false, false, "nis/tamrin_happy"},
        {"VO_FOUR;", false, false, "nis/tamrin_happy"},
        {"", false, true, "nis/tamrin_happy"},
    };
    // Each line is taken in the frame after the previous one has ended; the guides then have
    // time to come to rest before it ends.
    for (Step const& step : steps) {
        support::ClearCaptured();
        int const lines = briefing.m_lDialog.GetCount();
        for (int i = 0; i < 120 && briefing.m_lDialog.GetCount() == lines; ++i) {
            Frame(briefing);
        }

        ASSERT_EQ(briefing.m_lDialog.GetCount(), lines - 1) << step.m_sHeard;

        EXPECT_EQ(Heard(), step.m_sHeard);
        EXPECT_EQ(Running(tamrin, "appear"), step.m_bTamrinIn) << step.m_sHeard;
        EXPECT_EQ(Running(oleska, "appear"), step.m_bOleskaIn) << step.m_sHeard;
        EXPECT_EQ(Picture(tamrin).rfind(step.m_sTamrinPicture, 0), 0u) << Picture(tamrin);
    }
    EXPECT_EQ(Picture(oleska).rfind("nis/oleska_explain", 0), 0u) << Picture(oleska);
    briefing.Exit();
}

// The biplane's frames change about once a second, in order and round again; the sunburst turns
// by the same angle each frame whatever the frame's length.
TEST_F(BriefingTest, BiplaneFramesAndSunburst) {
    Briefing briefing;
    for (char const* const vo : {"VO_ONE", "VO_TWO", "VO_THREE", "VO_FOUR", "VO_FIVE", "VO_SIX"}) {
        briefing.AddDialogToList(vo, "tamrin", "normal");
    }
    briefing.Enter();
    gui::View const* const vehicle = View(briefing, "Vehicle");
    std::vector<std::pair<int, std::string>> changes;
    std::string shown = Picture(vehicle);
    EXPECT_EQ(shown, "vehicles/biplane_1.oot") << "the layout's picture until the first change";
    for (int frame = 1; frame <= 62 * 6; ++frame) {
        Frame(briefing);
        if (!briefing.m_bLeaving && Picture(vehicle) != shown) {
            shown = Picture(vehicle);
            changes.emplace_back(frame, shown);
        }
        if (briefing.m_bLeaving) {
            break;
        }
    }
    ASSERT_FALSE(changes.empty());
    EXPECT_GE(changes[0].first, 60);
    EXPECT_LE(changes[0].first, 62);
    EXPECT_EQ(changes[0].second, "vehicles/biplane_2.oot");

    Briefing turning;
    turning.Enter();
    int32_t const start = turning.m_stage.m_pParallax->m_fTilt.Raw();
    turning.Process(kFrame);
    turning.Process(kFrame * 4);
    turning.Process(0);
    EXPECT_EQ(turning.m_stage.m_pParallax->m_fTilt.Raw(), start - 3 * 113);
    turning.Exit();
    briefing.Exit();
}

// With a vehicle micromod active, its story frames and sounds replace the biplane's: its first
// frame shows at once, and it leaves with its own sound.
TEST_F(BriefingTest, TheActiveVehicleFliesWithItsOwnFramesAndSounds) {
    MicromodSystem micromods;
    MicromodSystem::m_pInstance = &micromods;
    micromods.Activate(2);  // the sample title's second vehicle
    ASSERT_NE(micromods.GetActiveVehicle(), nullptr);
    MicromodSystem::Micromod const& vehicle = *micromods.GetActiveVehicle();
    ASSERT_STREQ(vehicle.m_szName, "Seaplane");
    ASSERT_GE(vehicle.m_lNisFrames.m_uiCount, 1u);
    support::ClearCaptured();
    Briefing briefing;
    briefing.Enter();
    std::string const first = vehicle.m_lNisFrames[0];
    EXPECT_EQ(Picture(View(briefing, "Vehicle")), first.substr(0, first.rfind('.')) + ".oot");
    EXPECT_EQ(Heard(), std::string(vehicle.m_szNisFlyingSfx) + ";");
    EXPECT_LT(FramesUntilDone(briefing, 300), 300);
    EXPECT_EQ(Heard(), std::string(vehicle.m_szNisFlyingSfx) + ";" + vehicle.m_szNisLeavingSfx + ";");
    briefing.Exit();
}

// CheatWin ends the briefing; the call from a layout does nothing and answers true.
TEST_F(BriefingTest, CheatWinEndsIt) {
    Briefing briefing;
    briefing.AddDialogToList("VO_ONE", "tamrin", "normal");
    briefing.Enter();
    EXPECT_TRUE(briefing.Call("Anything", nullptr, 0));
    EXPECT_FALSE(m_manager.m_bEventDone);
    briefing.CheatWin();
    EXPECT_TRUE(m_manager.m_bEventDone);
    briefing.Exit();
}

// The stage with Tamrin at rest speaking his second line, the biplane flying, over the backdrop
// and the sunburst (golden/briefing.png). Half a second in: the lines last 0.4 s each, so the
// frame never depends on the frame in which one ends.
TEST_F(BriefingTest, GoldenFrameOfTheStage) {
    Briefing briefing;
    for (char const* const vo : {"VO_ONE", "VO_TWO", "VO_THREE"}) {
        briefing.AddDialogToList(vo, "tamrin", "explain");
    }
    briefing.Enter();
    for (int i = 0; i < 30; ++i) {
        Frame(briefing);
    }
    ASSERT_EQ(briefing.m_lDialog.GetCount(), 1);
    capture::Image const frame = support::DrawFrame([&] { briefing.Render(); });
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "briefing", 2);
    briefing.Exit();
}

// Without its layout the briefing ends at once with a debug line, says nothing and draws nothing.
using BriefingWithoutLayoutTest = story_test::NoLayoutTest;

TEST_F(BriefingWithoutLayoutTest, EndsAtOnce) {
    support::ClearCaptured();
    Briefing briefing;
    briefing.AddDialogToList("VO_ONE", "tamrin", "normal");
    briefing.Enter();
    EXPECT_TRUE(m_manager.m_bEventDone);
    EXPECT_NE(support::Captured().find("no stage in xml/game/briefingscreen.xml"),
              std::string::npos);
    briefing.Process(kFrame);
    briefing.Render();
    EXPECT_EQ(support::Captured().find("VO_ONE"), std::string::npos);
    briefing.Exit();
}

}  // namespace
