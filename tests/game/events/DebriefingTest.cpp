// The debriefing driven frame by frame: a mission's whole run (start lines, the trunk, the points
// counted from the event's baseline, each badge in turn, the card dealt with its line, the end
// lines), the card's first frame however it is dealt, the finale played once, a balloon derby's
// count and its prompt, and what a card's picture name, an empty mission and missing layouts do.
#include "StatsFixture.h"

#include "events/Debriefing.h"
#include "shell/GameData.h"

#include <cstdio>

namespace statstest {
namespace {

class DebriefingTest : public StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        BuildWorld();
    }

    static gui::View* View(Debriefing const& debriefing, char const* const name) {
        return debriefing.m_cStats.Find(name);
    }

    // A debriefing with one start line and one line in each end set.
    static std::unique_ptr<Debriefing> Make(bool const balloon = false) {
        auto debriefing = std::make_unique<Debriefing>(balloon);
        debriefing->AddDialogToStartList("VO_START", "tamrin", "happy");
        debriefing->AddDialogToEndSet01("VO_END_1", "oleska", "normal");
        debriefing->AddDialogToEndSet02("VO_END_2", "tamrin", "explain");
        return debriefing;
    }

    // The voice lines among the sounds: every id not of an effect.
    static std::vector<std::string> Lines(std::vector<std::string> const& sounds) {
        std::vector<std::string> lines;
        for (std::string const& sound : sounds) {
            if (sound.find("_SFX_") == std::string::npos) {
                lines.push_back(sound);
            }
        }
        return lines;
    }

    bool AtStage(Debriefing const& debriefing, int const stage) const {
        return debriefing.m_iPhase == Debriefing::kPhaseStats && debriefing.m_iStage == stage;
    }
};

// M1 deals card a (the collection's first), the completion awards 5 points on top of 3 earned in
// the mission, and a badge waits: the points are counted to 8, the badge shown, the card dealt
// with the first card's line, then the end lines; the mission is complete and the card saved.
TEST_F(DebriefingTest, AMissionsWholeRun) {
    m_pMissions->StartMission("M1");
    EarnPoints(3);
    EarnBadge(21);
    auto const debriefing = Make();
    debriefing->Enter();
    EXPECT_EQ(m_pMissions->GetMissionState("M1"), kMissionComplete);
    EXPECT_EQ(m_pMissions->m_pCurrentMission, nullptr);
    ASSERT_TRUE(debriefing->m_bShowCard);
    EXPECT_TRUE(m_pCards->GetCard("card_a")->unlocked);
    EXPECT_TRUE(m_pCards->m_bHasUnlockedNewCard);
    EXPECT_TRUE(InProfileFile("cardssave.save"));
    EXPECT_EQ(Picture(View(*debriefing, "Card")), "stock/card_a.oot");
    EXPECT_EQ(m_pPoints->GetEventTotal(), 8u);
    EXPECT_FALSE(Shown(debriefing->m_cStats.Root())) << "the start lines come first";

    std::vector<std::string> counts;
    std::vector<std::string> badges;
    std::vector<int> stages;
    int frames = 0;
    while (frames < 600 && !Frame(*debriefing)) {
        ++frames;
        if (stages.empty() || stages.back() != debriefing->m_iStage) {
            stages.push_back(debriefing->m_iStage);
        }
        std::string const count = Text(View(*debriefing, "PointsText"));
        if (debriefing->m_iStage <= Debriefing::kStageCounted && count != "00" &&
            (counts.empty() || counts.back() != count)) {
            counts.push_back(count);
        }
        if (debriefing->m_iStage == Debriefing::kStageBadges &&
            (badges.empty() || badges.back() != Picture(View(*debriefing, "Badge")))) {
            badges.push_back(Picture(View(*debriefing, "Badge")));
        }
    }
    ASSERT_LT(frames, 600) << "the debriefing never ended";
    EXPECT_EQ(counts, (std::vector<std::string>{"01", "02", "03", "04", "05", "06", "07", "08"}));
    EXPECT_EQ(badges, (std::vector<std::string>{"UI/badges/kids.oot"}));
    EXPECT_EQ(stages, (std::vector<int>{Debriefing::kStageWaiting, Debriefing::kStageTrunkOpens,
                                        Debriefing::kStagePoints, Debriefing::kStageCounted,
                                        Debriefing::kStageWaiting, Debriefing::kStageBadges,
                                        Debriefing::kStageCard, Debriefing::kStageTrunkCloses}));
    std::vector<std::string> const lines = Lines(Sounds());
    std::vector<std::string> const expected = {"VO_START",
                                               "GG_GEN_NIS_WRAPUP_001",
                                               "GG_GEN_NUM_DATA_008",
                                               "GG_GEN_NIS_WRAPUP_002",
                                               "GG_GEN_NIS_WRAPUP_003",
                                               "VO_BADGE_KIDS",
                                               "GG_GEN_NIS_WRAPUP_004",
                                               "GG_GEN_NIS_WRAPUP_007"};
    ASSERT_EQ(lines.size(), expected.size() + 1) << "and one end line";
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), lines.begin()));
    EXPECT_TRUE(lines.back() == "VO_END_1" || lines.back() == "VO_END_2") << lines.back();
    EXPECT_FALSE(Shown(View(*debriefing, "Splat"))) << "the trunk went before the end lines";
    debriefing->Exit();
    EXPECT_EQ(m_data.m_iBalloonsPopped, 0);
}

// The collection's first card has its own line; a later one the other.
TEST_F(DebriefingTest, TheFirstCardsLineAndLaterOnes) {
    struct Case {
        char const* mission;
        char const* line;
    };
    for (Case const& c :
         {Case{"M1", "GG_GEN_NIS_WRAPUP_007"}, Case{"M2", "GG_GEN_NIS_WRAPUP_008"}}) {
        m_pMissions->StartMission(c.mission);
        auto const debriefing = Make();
        debriefing->Enter();
        ASSERT_TRUE(
            RunUntil(*debriefing, [&] { return AtStage(*debriefing, Debriefing::kStageCard); }));
        std::vector<std::string> const sounds = Sounds();
        EXPECT_TRUE(Has(sounds, c.line)) << c.mission;
        EXPECT_TRUE(Has(sounds, "GG_GEN_NIS_SFX_004")) << c.mission;
        EXPECT_TRUE(Shown(View(*debriefing, "Card")));
        EXPECT_GT(RunToEnd(*debriefing), 0);
        debriefing->Exit();
    }
}

// The card grows from nothing however it is dealt: when a badge leaves, when the points leave,
// or straight from the trunk's opening when nothing else was earned. The first frame that shows
// it draws it at the grow's start, never at the size the layout gives it.
TEST_F(DebriefingTest, TheCardIsNeverDrawnBeforeItsGrow) {
    struct Case {
        char const* m_sWhen;
        int m_iBadge;
        int m_iPoints;
    };
    for (Case const& c : {Case{"after a badge", 21, 5}, Case{"after the points", 0, 5},
                          Case{"from the trunk", 0, 0}}) {
        m_pCards->GetCard("card_a")->unlocked = false;
        m_pPoints->m_aValues[ExplorerPoints::kDebriefing] = c.m_iPoints;
        EarnPoints(0);
        if (c.m_iBadge != 0) {
            EarnBadge(c.m_iBadge);
        }
        m_pMissions->StartMission("M1");
        auto const debriefing = Make();
        debriefing->Enter();
        gui::View const* const card = View(*debriefing, "Card");
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(RunUntil(*debriefing, [&] { return Shown(card); })) << c.m_sWhen;
        EXPECT_EQ(card->m_vScale.x, 0) << c.m_sWhen;
        EXPECT_EQ(card->m_vScale.y, 0) << c.m_sWhen;
        EXPECT_EQ(card->m_color.a, 0) << c.m_sWhen << ": its fade starts with it";
        debriefing->Exit();
    }
}

// Only a leading "EXPN_" names a pack's picture: a card with "expn" inside its name is an
// ordinary picture of stock/, and "EXPN_" pictures come from the active pack's stock folder.
TEST_F(DebriefingTest, OnlyALeadingExpnNamesAPacksCardPicture) {
    m_pMissions->StartMission("M2");
    auto const plain = Make();
    plain->Enter();
    EXPECT_EQ(Picture(View(*plain, "Card")), "stock/card_expn_b.oot");
    plain->Exit();

    std::string const pack = ActivateTestPack();
    ASSERT_TRUE(
        support::WriteFile(pack + "/stock/card_c.oot", landview::Picture(8, 8, {0, 0, 255, 255})));
    m_pMissions->StartMission("M4");
    auto const packed = Make();
    packed->Enter();
    EXPECT_EQ(Picture(View(*packed, "Card")), pack + "/stock/card_c.oot");
    packed->Exit();
}

// Nothing earned (the completion's award is 0 here, the mission's card missing from the
// collection): no stats screen, the end lines follow the start lines.
TEST_F(DebriefingTest, NothingEarnedGoesFromStartToEndLines) {
    m_pPoints->m_aValues[ExplorerPoints::kDebriefing] = 0;
    m_pMissions->StartMission("M3");
    auto const debriefing = Make();
    debriefing->Enter();
    EXPECT_FALSE(debriefing->m_bShowCard);
    EXPECT_FALSE(m_pCards->m_bHasUnlockedNewCard);
    EXPECT_GT(RunToEnd(*debriefing), 0);
    EXPECT_FALSE(Shown(debriefing->m_cStats.Root()));
    std::vector<std::string> const lines = Lines(Sounds());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "VO_START");
    debriefing->Exit();
}

// The completion of the last mission plays the four finale lines instead of the end set, once:
// the next debriefing closes with its own lines.
TEST_F(DebriefingTest, TheFinalePlaysOnce) {
    for (char const* const name : {"M1", "M2", "M4"}) {
        m_pMissions->StartMission(name);
        m_pMissions->MissionComplete();
    }
    std::vector<std::vector<std::string>> endings;
    for (int run = 0; run < 2; ++run) {
        m_pMissions->StartMission("M3");
        auto const debriefing = Make();
        debriefing->Enter();
        Sounds();
        ASSERT_GT(RunToEnd(*debriefing, 2000), 0) << run;
        std::vector<std::string> lines = Lines(Sounds());
        std::vector<std::string> ending;
        for (std::string const& line : lines) {
            if (line.rfind("VO_END", 0) == 0 || line == "GG_GEN_NIS_WRAPUP_010" ||
                line == "GG_GEN_NIS_WRAPUP_011" || line == "GG_GEN_NIS_WRAPUP_013" ||
                line == "GG_GEN_NIS_WRAPUP_014") {
                ending.push_back(line);
            }
        }
        endings.push_back(ending);
        debriefing->Exit();
    }
    EXPECT_EQ(endings[0],
              (std::vector<std::string>{"GG_GEN_NIS_WRAPUP_010", "GG_GEN_NIS_WRAPUP_011",
                                        "GG_GEN_NIS_WRAPUP_013", "GG_GEN_NIS_WRAPUP_014"}));
    ASSERT_EQ(endings[1].size(), 1u);
    EXPECT_EQ(endings[1][0].rfind("VO_END", 0), 0u) << endings[1][0];
    EXPECT_FALSE(m_pMissions->m_bAllMissionsDone);
}

// A derby: the balloons are counted with their lines, then the points, then the prompt; Right
// does nothing while No is armed, Left arms Yes and A plays the region's derby again behind the
// debriefing; A without moving declines. Either way the trunk closes and the end lines follow.
TEST_F(DebriefingTest, ADerbysCountAndItsPrompt) {
    struct Case {
        std::vector<unsigned> keys;
        std::vector<std::string> found;
    };
    Case const kCases[] = {
        {{io::kButtonRight, io::kButtonLeft, io::kButtonA}, {"asi_balloon/0"}},
        {{io::kButtonA}, {}},
    };
    m_data.m_iGameMode = kModeDerby;
    m_data.m_iDerbyZone = 4;
    for (Case const& c : kCases) {
        m_fake.m_aFound.clear();
        m_data.m_iBalloonsPopped = 3;
        EarnPoints(2);
        auto const debriefing = Make(true);
        debriefing->Enter();
        ASSERT_TRUE(RunUntil(*debriefing,
                             [&] { return AtStage(*debriefing, Debriefing::kStageBalloons); }));
        EXPECT_TRUE(Shown(View(*debriefing, "Balloons")));
        Sounds();
        ASSERT_TRUE(
            RunUntil(*debriefing, [&] { return AtStage(*debriefing, Debriefing::kStagePoints); }));
        std::vector<std::string> const balloonLines = Lines(Sounds());
        EXPECT_EQ(balloonLines,
                  (std::vector<std::string>{"GG_GEN_NIS_WRAPUP_015", "GG_GEN_NUM_DATA_003",
                                            "GG_GEN_NIS_WRAPUP_016"}));
        EXPECT_TRUE(Shown(View(*debriefing, "Coins")));
        ASSERT_TRUE(
            RunUntil(*debriefing, [&] { return AtStage(*debriefing, Debriefing::kStagePrompt); }));
        EXPECT_EQ(Text(View(*debriefing, "PointsText")), "02") << "counted anew";
        for (unsigned const key : c.keys) {
            Frame(*debriefing, key);
            if (key == io::kButtonRight) {
                EXPECT_FALSE(debriefing->m_cStats.IsYesArmed());
            }
        }
        EXPECT_EQ(m_fake.m_aFound, c.found);
        EXPECT_EQ(m_pPoints->GetEventTotal(), c.found.empty() ? 2u : 0u)
            << "playing again starts a new tally";
        EXPECT_EQ(debriefing->m_iStage, Debriefing::kStageTrunkCloses);
        EXPECT_GT(RunToEnd(*debriefing), 0);
        debriefing->Exit();
        EXPECT_EQ(m_data.m_iBalloonsPopped, 0);
    }
}

// A during the trunk's opening in a derby: the trunk shows its open frame and the prompt comes.
// Outside a derby A ends the debriefing at once, without the end lines.
TEST_F(DebriefingTest, ASkipsTheStats) {
    m_data.m_iGameMode = kModeDerby;
    m_data.m_iBalloonsPopped = 5;
    auto const derby = Make(true);
    derby->Enter();
    ASSERT_TRUE(RunUntil(*derby, [&] { return AtStage(*derby, Debriefing::kStageTrunkOpens); }));
    Frame(*derby, io::kButtonA);
    EXPECT_EQ(Picture(View(*derby, "Splat")), "nis/steamer_trunk_6.oot");
    EXPECT_EQ(derby->m_iStage, Debriefing::kStagePrompt);
    EXPECT_TRUE(Shown(View(*derby, "No")));
    EXPECT_FALSE(Shown(View(*derby, "Balloons")));
    derby->Exit();

    m_data.m_iGameMode = kModeMission;
    m_pMissions->StartMission("M1");
    auto const mission = Make();
    mission->Enter();
    ASSERT_TRUE(RunUntil(*mission, [&] { return AtStage(*mission, Debriefing::kStagePoints); }));
    Sounds();
    EXPECT_TRUE(Frame(*mission, io::kButtonA));
    EXPECT_FALSE(Has(Sounds(), "VO_END_1"));
    mission->Exit();
}

// A missing stage or stats layout ends the debriefing at once, saying so; nothing runs on it.
TEST_F(DebriefingTest, AMissingLayoutEndsAtOnce) {
    for (char const* const layout : {"xml/game/statsscreen.xml", "xml/game/briefingscreen.xml"}) {
        WriteText("xml/game/statsscreen.xml", kStatsLayout);
        WriteText("xml/game/briefingscreen.xml", kStageLayout);
        ASSERT_EQ(std::remove(m_title.Title(layout).c_str()), 0) << layout;
        auto const debriefing = Make();
        debriefing->Enter();
        EXPECT_TRUE(m_fake.m_bEventDone) << layout;
        m_fake.m_bEventDone = false;
        EXPECT_NE(Debug().find("Debriefing: cannot build its screens"), std::string::npos);
        Frame(*debriefing, io::kButtonA);
        debriefing->Render();
        debriefing->Exit();
    }
}

}  // namespace
}  // namespace statstest
