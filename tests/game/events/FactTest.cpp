// The fact screen on the sample title's layout and pictures, frame by frame on the virtual audio
// clock: the dialogue set and picture chosen, every entrance ending ready, leaving with A or the
// button, the reminder, the fun fact and its badge, the learning log's records, a pack's
// pictures, a missing layout, and a golden frame after the entrance.
#include "StoryScreenFixture.h"

#include "events/Fact.h"
#include "gfx/ColorQuad.h"
#include "progress/BadgeSystem.h"
#include "progress/FunFacts.h"
#include "support/Files.h"

#include <cstdlib>
#include <string>

namespace {

using story_test::kFrame;
using story_test::StoryScreenTest;

class FactTest : public StoryScreenTest {
protected:
    void SetUp() override {
        StoryScreenTest::SetUp();
        m_pLogger = new CLogger;
    }
    void TearDown() override {
        delete m_pLogger;
        StoryScreenTest::TearDown();
    }

    static gui::View* View(Fact const& fact, char const* const name) {
        return fact.m_pScreen != nullptr ? fact.m_pScreen->GetSubview(name) : nullptr;
    }
    // Frames until the card is ready; false when it is not within two seconds.
    static bool UntilReady(Fact& fact) {
        for (int i = 0; i < 120 && !fact.m_bReady; ++i) {
            Frame(fact);
        }
        return fact.m_bReady;
    }
    // The voice lines heard: the ids starting "VO_".
    static std::string Lines() {
        std::string lines;
        std::string const heard = Heard();
        for (std::size_t at = 0; at < heard.size();) {
            std::size_t const end = heard.find(';', at);
            std::string const id = heard.substr(at, end - at);
            lines += id.rfind("VO_", 0) == 0 ? id + ";" : "";
            at = end + 1;
        }
        return lines;
    }
    std::string Log() const { return support::ReadText(m_title.Profile("learninglog.jsonl")); }
    // The exit codes of the learning log's activity exits, in order, each followed by ';'.
    std::string ExitCodes() const {
        std::string const log = Log();
        std::string codes;
        for (std::size_t at = log.find("\"ActivityExit\""); at != std::string::npos;
             at = log.find("\"ActivityExit\"", at + 1)) {
            std::size_t const code = log.find("\"exitCode\":", at) + 11;
            codes += log.substr(code, log.find_first_not_of("0123456789", code) - code) + ";";
        }
        return codes;
    }

    CLogger* m_pLogger = nullptr;
};

// The set's lines, queued in order, and the picture: the main one wins, else the chosen set's;
// a set without lines falls back to set 2, then set 1.
TEST_F(FactTest, DialogueSetChoosesLinesAndPicture) {
    struct Case {
        unsigned m_iSet;
        char const* m_sMain;
        int m_iSetsWithLines;  // sets 1 .. n have lines
        char const* m_sLines;
        char const* m_sPicture;
    };
    Case const cases[] = {
        {1, nullptr, 3, "VO_1A;VO_1B;", "stock/sahara.oot"},
        {2, nullptr, 3, "VO_2A;", "stock/great_wall.oot"},
        {2, nullptr, 1, "VO_1A;VO_1B;", "stock/sahara.oot"},
        {3, nullptr, 3, "VO_3A;", "stock/eiffel_tower.oot"},
        {3, nullptr, 2, "VO_2A;", "stock/great_wall.oot"},
        {3, nullptr, 1, "VO_1A;VO_1B;", "stock/sahara.oot"},
        {3, "eiffel_tower.png", 1, "VO_1A;VO_1B;", "stock/eiffel_tower.oot"},
        {2, "sahara.png", 3, "VO_2A;", "stock/sahara.oot"},
        {0, "great_wall.png", 3, "", "stock/great_wall.oot"},
        {0, nullptr, 3, "", "UI/fact/card.oot"},
    };
    for (Case const& c : cases) {
        Fact fact(c.m_iSet, "Sahara_Desert", c.m_sMain, "The Sahara");
        fact.AddDialogToList1("VO_1A");
        fact.AddDialogToList1("VO_1B");
        fact.AddImageToDialogSet1("sahara.png");
        fact.AddImageToDialogSet2("great_wall.png");
        fact.AddImageToDialogSet3("eiffel_tower.png");
        if (c.m_iSetsWithLines >= 2) {
            fact.AddDialogToList2("VO_2A");
        }
        if (c.m_iSetsWithLines >= 3) {
            fact.AddDialogToList3("VO_3A");
        }
        support::ClearCaptured();
        fact.Enter();
        for (int i = 0; i < 120; ++i) {
            Frame(fact);
        }
        std::string const where = "set " + std::to_string(c.m_iSet) + ", " +
                                  std::to_string(c.m_iSetsWithLines) + " with lines";
        EXPECT_EQ(Lines(), c.m_sLines) << where;
        EXPECT_EQ(Picture(View(fact, "Background")), c.m_sPicture) << where;
        EXPECT_NE(Heard().find("EM_GEN_CYICON_SFX_002;"), std::string::npos) << where;
        fact.Exit();
    }
}

// Whichever entrance rand() picks, the card becomes ready and idles (a "zoom" through its chain
// into "shake2"); the caption shows its text, or is hidden with its band when there is none.
TEST_F(FactTest, EveryEntranceEndsReady) {
    bool seen[3] = {};
    for (unsigned seed = 1; seed < 40 && !(seen[0] && seen[1] && seen[2]); ++seed) {
        std::srand(seed);
        int const entrance = std::rand() % 3;
        if (seen[entrance]) {
            continue;
        }
        seen[entrance] = true;
        std::srand(seed);
        Fact fact(0, "Great_Wall", "great_wall.png", entrance == 0 ? nullptr : "The Great Wall");
        support::ClearCaptured();
        fact.Enter();
        gui::View const* const card = View(fact, "Background");
        EXPECT_TRUE(Running(card, entrance == 1 ? "zoom" : "scale_up")) << entrance;
        EXPECT_FALSE(fact.m_bReady);
        ASSERT_TRUE(UntilReady(fact)) << "entrance " << entrance;
        EXPECT_TRUE(Running(card, "idle") || Running(card, "idle3"));
        EXPECT_TRUE(Running(View(fact, "Shadow"), "idle") || Running(View(fact, "Shadow"), "idle3"));
        gui::View const* const caption = View(fact, "Caption");
        EXPECT_EQ(caption->m_bVisible, entrance != 0);
        EXPECT_EQ(View(fact, "CaptionBackground")->m_bVisible, entrance != 0);
        EXPECT_NE(Heard().find(entrance == 0 ? "EM_GEN_FFICON_SFX_002;" : "EM_GEN_CYICON_SFX_002;"),
                  std::string::npos);
        fact.Exit();
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

// A during the entrance is ignored; once ready, A starts the exit once (a second A does not
// restart it), the exit's end sets the done flag, and leaving logs the activity as won and
// unlocks the fun fact; the last fun fact found earns the fun-fact badge.
TEST_F(FactTest, AStartsTheExitOnceAndLeavingUnlocksTheFact) {
    FunFacts facts;
    BadgeSystem badges;
    FunFacts::m_pInstance = &facts;
    BadgeSystem::m_pInstance = &badges;
    // The sample's fun facts: the first Europe mission's, the globe's three landmarks' and the
    // Eiffel Tower's on Europe's land.
    facts.UnlockFunFact("EUR_Mission_01");
    facts.UnlockFunFact("Eiffel_Tower");
    facts.UnlockFunFact("Sahara_Desert");
    facts.UnlockFunFact("The Eiffel Tower");
    ASSERT_FALSE(facts.CompletedAllFunFacts());
    Fact fact(1, "Great_Wall", "great_wall.png", "The Great Wall");
    fact.AddDialogToList1("VO_WALL");
    fact.Enter();
    Frame(fact, io::kButtonA);
    EXPECT_FALSE(fact.m_bLeaving) << "A during the entrance";
    ASSERT_TRUE(UntilReady(fact));
    support::ClearCaptured();
    Frame(fact, io::kButtonA);
    EXPECT_TRUE(fact.m_bLeaving);
    EXPECT_EQ(Heard(), "EM_GEN_CYICON_SFX_003;");
    EXPECT_TRUE(fact.m_pScreen->m_bDisabled);
    Frame(fact, io::kButtonA);
    EXPECT_EQ(Heard(), "EM_GEN_CYICON_SFX_003;") << "the exit starts once";
    EXPECT_LT(FramesUntilDone(fact, 120), 120);
    EXPECT_FALSE(fact.m_pScreen->m_bVisible);
    fact.Exit();
    EXPECT_TRUE(facts.FunFactUnlocked("Great_Wall"));
    EXPECT_TRUE(badges.GetBadgeById(11)->m_bUnlocked) << "every fun fact found";
    std::string const log = Log();
    EXPECT_NE(log.find("\"GameAreaStart\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"name\":\"FF\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"GameAreaExit\""), std::string::npos) << log;
    EXPECT_EQ(ExitCodes(), "1;") << "won: " << log;
}

// The leave button: before the card is ready its call is ignored (and answers true); a touch on
// it once ready starts the exit, and every further call starts it again.
TEST_F(FactTest, LeaveButtonWorksOnlyWhenReady) {
    Fact fact(0, "Eiffel_Tower", "eiffel_tower.png", nullptr);
    fact.Enter();
    support::ClearCaptured();
    EXPECT_TRUE(fact.Call("LeaveFactScreen", nullptr, 0));
    EXPECT_EQ(Heard(), "");
    ASSERT_TRUE(UntilReady(fact));
    gui::View const* const leave = View(fact, "Leave");
    int const x = (leave->m_vPos.x + 20).ToInt();
    int const y = (leave->m_vPos.y + 20).ToInt();
    Halvorin::Vask::HostPushTouch(true, x, y);
    Frame(fact);
    Halvorin::Vask::HostPushTouch(false, x, y);
    Frame(fact);
    EXPECT_EQ(Heard(), "EM_GEN_FFICON_SFX_003;");
    EXPECT_EQ(fact.m_iExitReason, 3);
    EXPECT_TRUE(fact.Call("LeaveFactScreen", nullptr, 0));
    EXPECT_EQ(Heard(), "EM_GEN_FFICON_SFX_003;EM_GEN_FFICON_SFX_003;");
    EXPECT_LT(FramesUntilDone(fact, 120), 120);
    fact.Exit();
}

// The reminder plays after ten seconds without a voice line, then after every further ten.
TEST_F(FactTest, ReminderAfterTenSecondsOfSilence) {
    Fact fact(1, "Sahara_Desert", "sahara.png", nullptr);
    fact.AddDialogToList1("VO_SAND");
    fact.Enter();
    ASSERT_TRUE(UntilReady(fact));
    auto const reminders = [] {
        std::string const heard = Heard();
        int count = 0;
        for (std::size_t at = heard.find("TT_GEN_EMODE_GLOBE_005"); at != std::string::npos;
             at = heard.find("TT_GEN_EMODE_GLOBE_005", at + 1)) {
            ++count;
        }
        return count;
    };
    for (int i = 0; i < 60 * 10 - 30; ++i) {
        Frame(fact);
    }
    EXPECT_EQ(reminders(), 0);
    for (int i = 0; i < 60; ++i) {
        Frame(fact);
    }
    EXPECT_EQ(reminders(), 1);
    for (int i = 0; i < 60 * 10 + 60; ++i) {
        Frame(fact);
    }
    EXPECT_EQ(reminders(), 2);
    fact.Exit();
}

// Ended by the manager before the child left (a mission cheat): the fun fact is still unlocked
// and the activity is logged with reason 0.
TEST_F(FactTest, EndedByTheManagerStillUnlocks) {
    FunFacts facts;
    BadgeSystem badges;
    FunFacts::m_pInstance = &facts;
    BadgeSystem::m_pInstance = &badges;
    Fact fact(0, "Sahara_Desert", "sahara.png", nullptr);
    fact.Enter();
    Frame(fact);
    fact.Exit();
    EXPECT_TRUE(facts.FunFactUnlocked("Sahara_Desert"));
    std::string const codes = ExitCodes();
    ASSERT_FALSE(codes.empty()) << Log();
    EXPECT_NE(codes, "1;") << "not logged as won: " << Log();
}

// Only a leading "EXPN_" (any case) marks an expansion pack's picture, loaded from the pack's
// stock folder without the prefix; "EXPN" elsewhere in the name is part of a title picture's
// name.
TEST_F(FactTest, OnlyALeadingExpnMarksAPackPicture) {
    std::string const pack = ActivatePack();
    struct Case {
        char const* m_sImage;
        std::string m_sLoaded;
    };
    Case const cases[] = {
        {"EXPN_tower.png", pack + "/stock/tower.png"},
        {"expn_tower.png", pack + "/stock/tower.png"},
        {"TOWER_EXPN_1.png", "stock/TOWER_EXPN_1.png"},
        {"myexpnpic.png", "stock/myexpnpic.png"},
    };
    for (Case const& c : cases) {
        Fact fact(0, "Eiffel_Tower", c.m_sImage, nullptr);
        support::ClearCaptured();
        fact.Enter();
        std::string const loaded = c.m_sLoaded.substr(0, c.m_sLoaded.rfind('.')) + ".oot";
        EXPECT_NE(support::Captured().find("texture file '" + loaded + "'"), std::string::npos)
            << c.m_sImage << "\n" << support::Captured();
        fact.Exit();
    }
}

// The card once its entrance has ended, over a plain ground standing for the world
// (golden/fact.png).
TEST_F(FactTest, GoldenFrameAfterTheEntrance) {
    std::srand(3);
    Fact fact(1, "Eiffel_Tower", "eiffel_tower.png", "The Eiffel Tower");
    fact.AddDialogToList1("VO_TOWER");
    fact.Enter();
    ASSERT_TRUE(UntilReady(fact));
    Frame(fact);
    gfx::ColorQuad ground(320, 240);
    ground.SetColor({0.35, 0.6, 0.4, 1});
    capture::Image const frame = support::DrawFrame([&] {
        ground.Render();
        fact.Render();
    });
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "fact", 2);
    fact.Exit();
}

// Without its layout the fact screen ends at once with a debug line; leaving still unlocks it.
using FactWithoutLayoutTest = story_test::NoLayoutTest;

TEST_F(FactWithoutLayoutTest, EndsAtOnce) {
    support::ClearCaptured();
    Fact fact(1, "Great_Wall", nullptr, "The Great Wall");
    fact.AddDialogToList1("VO_WALL");
    fact.Enter();
    EXPECT_TRUE(m_manager.m_bEventDone);
    EXPECT_NE(support::Captured().find("no fact screen in xml/game/factscreen.xml"),
              std::string::npos);
    fact.Process(kFrame);
    fact.Render();
    EXPECT_EQ(support::Captured().find("VO_WALL"), std::string::npos);
    fact.Exit();
}

}  // namespace
