// The badge system on a scratch title without view types (so without its pop-up): the badge list
// (a damaged one named in a line), the name counters at their thresholds, the missions by zone,
// the minigame and quiz rules, the frame rules on explorer points, quizzes and cards, the fun
// facts, the awards with the player's profile, and the save written in its order and read back
// by key, damaged saves included.
#include "HostSettings.h"
#include "Qorv/CSystem.h"
#include "ProgressFixture.h"
#include "progress/AdventureCards.h"
#include "progress/BadgeSystem.h"
#include "progress/FunFacts.h"
#include "progress/QuizSystem.h"
#include "shell/SoundIDs.h"
#include "support/FakeExplorerPoints.h"

#include <functional>
#include <iterator>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using progress_test::ProgressTest;
using support::Captured;

// Every badge the rules award, named "b<id>".
constexpr int kBadgeIds[] = {7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                             22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 35, 36, 37};

// Every object built here reads the 30 badges written by the constructor, in mission mode.
class BadgeSystemTest : public ProgressTest {
protected:
    // Builds one badge element per id in kBadgeIds. For example, id 20 gives name "b20", logid
    // "20" and vo_name "VO_20". No element is made for 34, so awarding it finds no badge.
    BadgeSystemTest() {
        std::string text = "<badges>\n";
        for (int const id : kBadgeIds) {
            std::string const n = std::to_string(id);
            text += "  <badge name=\"b" + n + "\" image=\"UI/badges/badge_star.png\" logid=\"" + n +
                    "\" vo_name=\"VO_" + n + "\"/>\n";
        }
        WriteTitle("xml/design/badges.xml", text + "</badges>\n");
        // Mission mode, since minigames are counted only there.
        m_data.m_iGameMode = kModeMission;
    }

    // The ids on the just-earned list, in list order, as "28,29,".
    static std::string JustEarned(BadgeSystem const& badges) {
        std::string ids;
        // Ids in the order they were earned, for example "28,29," after two awards.
        for (unsigned i = 0; i < badges.m_lJustEarned.m_uiCount; ++i) {
            ids += std::to_string(badges.m_lJustEarned[i]->m_iLogId) + ",";
        }
        return ids;
    }

    // The saved lines between the magic numbers as "key=value".
    std::vector<std::string> Saved() const {
        std::string const text = ReadProfile("badgesave.save");
        std::vector<std::string> lines;
        std::string const marker = " value=\"";
        // Walks each '<' in the file. An element whose ` value="` is not on the same line, such as
        // the opening and closing tags, is skipped. For `<bUnlocked value="1"/>` the key is the
        // text between '<' and the marker, and the value runs to the next quote, giving
        // "bUnlocked=1".
        for (std::size_t open = text.find('<'); open != std::string::npos;
             open = text.find('<', open + 1)) {
            std::size_t const value = text.find(marker, open);
            std::size_t const close = text.find('\n', open);
            if (value == std::string::npos || value > close) {
                continue;
            }
            std::string const key = text.substr(open + 1, value - open - 1);
            std::size_t const start = value + marker.size();
            std::string const saved = text.substr(start, text.find('"', start) - start);
            // The two magic-number lines are dropped so the comparisons look only at the saved
            // state.
            if (key != "iMagicNumber" && key != "iOtherMagicNumber") {
                lines.push_back(key + "=" + saved);
            }
        }
        return lines;
    }

    static std::string Flags(BadgeSystem const& badges) {
        // One character per badge in list order, '1' for unlocked.
        std::string flags;
        for (unsigned i = 0; i < badges.m_lBadges.m_uiCount; ++i) {
            flags += badges.m_lBadges[i]->m_bUnlocked ? '1' : '0';
        }
        return flags;
    }
};

TEST_F(BadgeSystemTest, ReadsEveryBadgeElementInFileOrder) {
    // The "Badge" element is skipped for its case, so only Star and Bare are read; Bare has no
    // image or voice attributes.
    WriteTitle("xml/design/badges.xml",
               "<list>\n"
               "  <badge name=\"Star\" image=\"star.png\" logid=\"28\" vo_name=\"N\" "
               "vo_locked=\"L\" vo_open=\"O\"/>\n"
               "  <Badge name=\"Wrong case\" logid=\"29\"/>\n"
               "  <badge name=\"Bare\" logid=\"30\"/>\n"
               "</list>\n");
    BadgeSystem const badges;
    ASSERT_EQ(badges.m_lBadges.m_uiCount, 2u);
    BadgeSystem::Badge const& star = *badges.m_lBadges[0];
    EXPECT_STREQ(star.m_szName, "Star");
    EXPECT_STREQ(star.m_szImage, "star.png");
    EXPECT_EQ(star.m_iLogId, 28);
    EXPECT_STREQ(star.m_szVoName, "N");
    EXPECT_STREQ(star.m_szVoLocked, "L");
    EXPECT_STREQ(star.m_szVoOpen, "O");
    BadgeSystem::Badge const& bare = *badges.m_lBadges[1];
    // Missing attributes read as empty texts, while the logid is kept.
    EXPECT_STREQ(bare.m_szImage, "");
    EXPECT_EQ(bare.m_iLogId, 30);
    EXPECT_STREQ(bare.m_szVoOpen, "");
    EXPECT_NE(Captured().find("Invalid node name Badge in badges.xml. Expected 'badge'."),
              std::string::npos);
    // Badge 29 belonged to the skipped element, so it is neither found nor reported as awarded.
    EXPECT_EQ(badges.GetBadgeById(29), nullptr);
    EXPECT_FALSE(badges.HasBeenAwarded(29));
}

// A badge is awarded and recorded by its number: one whose logid is missing, not a plain decimal
// number or too large for one is left out, with a debug line naming the file and the badge, and
// the badges around it are read as usual.
TEST_F(BadgeSystemTest, ABadgeWithoutAUsableNumberIsLeftOut) {
    struct Case {
        char const* m_sLogId;
        int m_iKept;  // the id read; -1 for a badge left out
    };
    // Kept: leading zeros, as in "007" read as 7, and 2147483647, the largest int. Left out: a
    // missing or empty logid, "nan", trailing letters, a sign, a leading space, 2147483648 just
    // past the largest int, and a twenty-digit number.
    Case const cases[] = {
        {R"(logid="31")", 31},
        {R"(logid="007")", 7},
        {R"(logid="2147483647")", 2147483647},
        {"", -1},
        {R"(logid="")", -1},
        {R"(logid="nan")", -1},
        {R"(logid="12abc")", -1},
        {R"(logid="-5")", -1},
        {R"(logid=" 31")", -1},
        {R"(logid="2147483648")", -1},
        {R"(logid="99999999999999999999")", -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sLogId);
        WriteTitle("xml/design/badges.xml",
                   std::string("<badges><badge name=\"Before\" logid=\"28\"/>"
                               "<badge name=\"Odd\" ") +
                       c.m_sLogId +
                       " vo_name=\"BM_GEN_BADGE_NAME_\"/><badge name=\"After\" logid=\"29\"/>"
                       "</badges>");
        support::ClearCaptured();
        BadgeSystem const badges;
        // Whether the badge is kept decides if three or two badges are read and where After lands.
        bool const kept = c.m_iKept >= 0;
        ASSERT_EQ(badges.m_lBadges.m_uiCount, kept ? 3u : 2u);
        EXPECT_STREQ(badges.m_lBadges[0]->m_szName, "Before");
        EXPECT_STREQ(badges.m_lBadges[kept ? 2 : 1]->m_szName, "After");
        EXPECT_EQ(badges.m_lBadges[kept ? 2 : 1]->m_iLogId, 29);
        if (kept) {
            EXPECT_EQ(badges.m_lBadges[1]->m_iLogId, c.m_iKept);
        }
        // The debug line quotes the badge's name and the file's path, and it appears exactly when
        // the badge is left out.
        bool const named = Captured().find("\"Odd\" in xml/design/badges.xml") != std::string::npos;
        EXPECT_EQ(named, !kept) << Captured();
    }
}

// A file that gives no badge, or holds an element other than a badge or a badge whose voice id
// names no line (empty, missing, or longer than the sound-id table keeps an id), is named in one
// line; a file that is fine, with ids as long as the table keeps, adds no line naming it.
TEST_F(BadgeSystemTest, ADamagedFileIsNamedInOneLine) {
    // The longest voice id that still fits the sound-id table beside its terminator; one more V
    // overflows it.
    std::string const fits(SoundIDRecord::kTextSize - 1, 'V');
    // One Star badge with the given voice attributes, followed by any extra elements inside the
    // same top element.
    auto const file = [](std::string const& voices, std::string const& more = "") {
        return "<badges><badge name=\"Star\" logid=\"28\" " + voices + "/>" + more + "</badges>";
    };
    std::string const none = "BadgeSystem: xml/design/badges.xml gives no badges\n";
    // The line for a file that gives badges but has faults, with a count of each kind. For
    // example, damaged(0, 2) means two badges with bad voice ids and no stray element.
    auto const damaged = [](int const others, int const voices) {
        return "BadgeSystem: xml/design/badges.xml is damaged: elements other than badge: " +
               std::to_string(others) +
               ", badges with an empty or overlong voice id: " + std::to_string(voices) + "\n";
    };
    // Each case gives the text, the badges still read and the line expected. The first four, a cut
    // file among them, give no badge and the "gives no badges" line. The overflowing case adds a
    // Moon badge with an empty vo_name, so two voice faults are counted while both badges are
    // still read. A stray <list/> counts as one other element.
    std::vector<progress_test::DamagedFile> const cases = {
        {"empty", "", 0, none},
        {"nothing under the top", "<badges/>", 0, none},
        {"no badge element", "<badges><Badge name=\"Star\" logid=\"28\"/></badges>", 0, none},
        {"cut short", "<badges><badge name=\"Star\" logid=\"2", 0, none},
        {"an empty voice id", file("vo_name=\"\" vo_locked=\"L\" vo_open=\"O\""), 1, damaged(0, 1)},
        {"a missing voice id", file("vo_name=\"N\" vo_locked=\"L\""), 1, damaged(0, 1)},
        {"an overflowing voice id",
         file("vo_name=\"N\" vo_locked=\"L\" vo_open=\"" + fits + "V\"",
              "<badge name=\"Moon\" logid=\"29\" vo_name=\"\"/>"),
         2, damaged(0, 2)},
        {"another element", file("vo_name=\"N\" vo_locked=\"L\" vo_open=\"O\"", "<list/>"), 1,
         damaged(1, 0)},
    };
    for (progress_test::DamagedFile const& c : cases) {
        SCOPED_TRACE(c.m_sWhat);
        WriteTitle("xml/design/badges.xml", c.m_sText);
        support::ClearCaptured();
        EXPECT_EQ(BadgeSystem().m_lBadges.m_uiCount, c.m_uiRead);
        // HoldsOnce requires the line to appear exactly once in the captured output.
        EXPECT_TRUE(progress_test::HoldsOnce(Captured(), c.m_sLine));
    }
    // With ids exactly as long as the table keeps, the badge is read and no line names the file.
    WriteTitle("xml/design/badges.xml",
               file("vo_name=\"N\" vo_locked=\"L\" vo_open=\"" + fits + "\""));
    support::ClearCaptured();
    EXPECT_EQ(BadgeSystem().m_lBadges.m_uiCount, 1u);
    EXPECT_EQ(Captured().find("xml/design/badges.xml"), std::string::npos) << Captured();
}

// Each counter: the names below its threshold award nothing, a repeated name changes nothing
// and writes nothing, the threshold's name awards the counter's badge, one more name is counted
// and saved without another award.
TEST_F(BadgeSystemTest, EveryNameCounterAwardsAtItsThreshold) {
    using Report = std::function<void(BadgeSystem&, char const*)>;
    // Makes a reporter that completes the named mission in a fixed zone, so the zone counters fit
    // the same shape as the other report methods.
    auto mission = [](char const* const zone) {
        return [zone](BadgeSystem& b, char const* const name) { b.MissionComplete(name, zone); };
    };
    struct Case {
        BadgeSystem::eCounter m_eCounter;
        Report m_report;
        int m_iBadge;
        unsigned m_uiThreshold;
    };
    // Each row names the counter, the method that feeds it, the badge it awards and the count that
    // awards it. For kKidsDiscovered, KidFound with name1 and name2 leaves 2, name1 again leaves
    // 2, "last" makes 3 and awards 21, and "beyond" makes 4.
    Case const cases[] = {
        {BadgeSystem::kMinigamesPlayed, &BadgeSystem::MinigamePlayed, 8, 4},
        {BadgeSystem::kContinentsDiscovered, &BadgeSystem::ContVisited, 33, 7},
        {BadgeSystem::kAnimalsAfr, &BadgeSystem::AfricaAnimalFound, 14, 3},
        {BadgeSystem::kLandmarksNam, &BadgeSystem::NamLandmarkFound, 13, 3},
        {BadgeSystem::kAnimalsSam, &BadgeSystem::SamAnimalFound, 15, 3},
        {BadgeSystem::kLandmarksAsi, &BadgeSystem::AsiLandmarkFound, 16, 3},
        {BadgeSystem::kAnimalsAnt, &BadgeSystem::AntAnimalFound, 17, 3},
        {BadgeSystem::kAnimalsAus, &BadgeSystem::AusAnimalFound, 18, 3},
        {BadgeSystem::kLandmarksEur, &BadgeSystem::EurLandmarkFound, 19, 3},
        {BadgeSystem::kOceansDiscovered, &BadgeSystem::OceanFound, 20, 4},
        {BadgeSystem::kKidsDiscovered, &BadgeSystem::KidFound, 21, 3},
        {BadgeSystem::kMissionsCompleteAfr, mission("Africa"), 24, 4},
        {BadgeSystem::kMissionsCompleteNam, mission("NorthAmerica"), 22, 4},
        {BadgeSystem::kMissionsCompleteSam, mission("SouthAmerica"), 23, 4},
        {BadgeSystem::kMissionsCompleteEur, mission("Europe"), 25, 4},
        {BadgeSystem::kMissionsCompleteAsi, mission("Asia"), 26, 4},
        {BadgeSystem::kMissionsCompleteAus, mission("Australia"), 27, 4},
        {BadgeSystem::kMissionsCompleteAnt, mission("Antarctica"), 35, 4},
    };
    for (Case const& c : cases) {
        // Each case starts from no save, so the previous case's counts are not read back.
        BadgeSystem::ClearSaveData();
        BadgeSystem badges;
        std::string const badge = std::to_string(c.m_iBadge);
        // The threshold minus one distinct names, from "name1" up.
        for (unsigned i = 1; i < c.m_uiThreshold; ++i) {
            c.m_report(badges, ("name" + std::to_string(i)).c_str());
        }
        EXPECT_EQ(badges.GetCount(c.m_eCounter), c.m_uiThreshold - 1) << badge;
        EXPECT_FALSE(badges.HasBeenAwarded(c.m_iBadge)) << badge;
        // The file is deleted just before the repeat, so its absence afterwards shows the repeat
        // wrote nothing.
        BadgeSystem::ClearSaveData();
        c.m_report(badges, "name1");
        EXPECT_EQ(badges.GetCount(c.m_eCounter), c.m_uiThreshold - 1) << badge;
        EXPECT_FALSE(InProfile("badgesave.save")) << badge << ": a repeated name saves nothing";
        c.m_report(badges, "last");
        EXPECT_TRUE(badges.HasBeenAwarded(c.m_iBadge)) << badge;
        EXPECT_EQ(JustEarned(badges), badge + ",");
        // Deleted again, so the file found after "beyond" shows that name was saved.
        BadgeSystem::ClearSaveData();
        c.m_report(badges, "beyond");
        EXPECT_EQ(badges.GetCount(c.m_eCounter), c.m_uiThreshold + 1) << badge;
        EXPECT_TRUE(InProfile("badgesave.save")) << badge;
        // Still only the one badge: passing the threshold does not award again.
        EXPECT_EQ(JustEarned(badges), badge + ",") << badge;
        // Every other counter stayed at 0.
        unsigned total = 0;
        for (int i = 0; i < BadgeSystem::kCounterCount; ++i) {
            total += badges.GetCount(static_cast<BadgeSystem::eCounter>(i));
        }
        EXPECT_EQ(total, c.m_uiThreshold + 1) << badge;
    }
}

TEST_F(BadgeSystemTest, MissionOfAnotherZoneCountsForNone) {
    BadgeSystem badges;
    // An unknown zone, the right zone in the wrong case, and a null zone each write the same line
    // and count nothing.
    for (char const* const zone : {"Arctic", "europe", static_cast<char const*>(nullptr)}) {
        support::ClearCaptured();
        badges.MissionComplete("mission", zone);
        EXPECT_NE(Captured().find("BadgeSystem: A zone cannot be found for this mission\n"),
                  std::string::npos);
    }
    for (int i = 0; i < BadgeSystem::kCounterCount; ++i) {
        EXPECT_EQ(badges.GetCount(static_cast<BadgeSystem::eCounter>(i)), 0u);
    }
    // Nothing counted, so nothing saved.
    EXPECT_FALSE(InProfile("badgesave.save"));
}

TEST_F(BadgeSystemTest, MinigamesCountOnlyInMissionMode) {
    for (int const mode :
         {kModeQuiz, kModeExplorer, kModeTraining, kModeHeadquarters, kModeDerby}) {
        // Every mode but mission, with a fresh object per mode; no save is written in any of them.
        m_data.m_iGameMode = mode;
        BadgeSystem badges;
        for (int i = 0; i < 5; ++i) {
            badges.MinigamePlayed(("game" + std::to_string(i)).c_str());
            badges.MinigameWon(("game" + std::to_string(i)).c_str());
        }
        EXPECT_EQ(badges.GetCount(BadgeSystem::kMinigamesPlayed), 0u) << mode;
        EXPECT_EQ(badges.GetCount(BadgeSystem::kMinigamesWon), 0u) << mode;
        EXPECT_EQ(badges.m_uiMiniGameWonInRow, 0u) << mode;
        EXPECT_EQ(JustEarned(badges), "") << mode;
        EXPECT_FALSE(InProfile("badgesave.save")) << mode;
    }
    m_data.m_iGameMode = kModeMission;
    BadgeSystem badges;
    // The same game won five times: counted once, five in a row on the fifth.
    for (int i = 1; i <= 5; ++i) {
        // Badge 10 is checked after each win: false for the first four, true on the fifth.
        badges.MinigameWon("DragMatch");
        EXPECT_EQ(badges.HasBeenAwarded(10), i == 5) << i;
    }
    // The same name counts once among games won, while the run counts every win.
    EXPECT_EQ(badges.GetCount(BadgeSystem::kMinigamesWon), 1u);
    EXPECT_EQ(badges.m_uiMiniGameWonInRow, 5u);
    // A loss ends the run, and the zero is written to the save.
    badges.MinigameLost("DragMatch");
    EXPECT_EQ(badges.m_uiMiniGameWonInRow, 0u);
    EXPECT_NE(ReadProfile("badgesave.save").find("<m_uiMiniGameWonInRow value=\"0\"/>"),
              std::string::npos);
    // Four different games won: badge 9, and each win saves, a repeated name too.
    for (char const* const game : {"ScratchMatch", "SupplyDeliver", "TimeQA"}) {
        badges.MinigameWon(game);
    }
    EXPECT_TRUE(badges.HasBeenAwarded(9));
    BadgeSystem::ClearSaveData();
    badges.MinigameWon("TimeQA");
    EXPECT_TRUE(InProfile("badgesave.save"));
    // Awards come in the order earned: the five-win run first, then the four games.
    EXPECT_EQ(JustEarned(badges), "10,9,");
}

TEST_F(BadgeSystemTest, QuizzesWonInARowAndALossStartsAgain) {
    BadgeSystem badges;
    // Four wins, one short of the badge, before the loss.
    for (int i = 0; i < 4; ++i) {
        badges.QuizWon();
    }
    BadgeSystem::ClearSaveData();
    // The loss sets the run to zero without writing a file, as the deleted save shows.
    badges.QuizLost();
    EXPECT_EQ(badges.m_uiQuizzesWonInRow, 0u);
    EXPECT_FALSE(InProfile("badgesave.save")) << "a lost quiz saves nothing";
    // The earlier four wins no longer count, so badge 12 comes only on the fifth win after the
    // loss.
    for (int i = 1; i <= 5; ++i) {
        badges.QuizWon();
        EXPECT_EQ(badges.HasBeenAwarded(12), i == 5) << i;
    }
    EXPECT_NE(ReadProfile("badgesave.save").find("<m_uiQuizzesWonInRow value=\"5\"/>"),
              std::string::npos);
}

// A total jumping past four bounds in one frame earns the four badges in order; the list of
// badges to show gives each back with the last moved into the gap.
TEST_F(BadgeSystemTest, ExplorerPointsAwardEveryBoundPassedInOrder) {
    // This object sets the total that the badge system reads on each Update.
    support::FakeExplorerPoints points;
    BadgeSystem badges;
    points.m_uiTotal = 50;
    // 50 is below every bound.
    badges.Update(math::Fixed(1) / 60);
    EXPECT_EQ(JustEarned(badges), "");
    points.m_uiTotal = 2500;
    badges.Update(math::Fixed(1) / 60);
    // A second frame at the same total awards nothing again.
    badges.Update(math::Fixed(1) / 60);
    EXPECT_EQ(JustEarned(badges), "28,29,30,31,");
    EXPECT_EQ(badges.m_uiNumNewBadgesEarned, 4u);
    // Each badge is also recorded with the host for player 1, in the order earned.
    ASSERT_EQ(HostCountBadges(1), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(HostGetBadge(1, i), 28u + i);
    }
    // The list always gives its first entry and moves the last into that slot. From 28,29,30,31,
    // taking 28 leaves 31,29,30; taking 31 leaves 30,29; then 30 and 29 follow.
    std::string taken;
    while (BadgeSystem::Badge const* const badge = badges.GetNextBadgeJustEarned()) {
        taken += std::to_string(badge->m_iLogId) + ",";
    }
    EXPECT_EQ(taken, "28,31,30,29,");
    // The bounds: 99 and 199 are not above, 1000, 2000 and 5000 are reached.
    struct Case {
        unsigned m_uiTotal;
        char const* m_sEarned;
    };
    // Each total is tried on a fresh object with no save. For example, 999 lies past the first two
    // bounds but below 1000, giving 28 and 29, and 5000 adds 32.
    for (Case const& c : {Case{99, ""}, Case{100, "28,"}, Case{199, "28,"}, Case{999, "28,29,"},
                          Case{1000, "28,29,30,"}, Case{1999, "28,29,30,"},
                          Case{4999, "28,29,30,31,"}, Case{5000, "28,29,30,31,32,"}}) {
        BadgeSystem::ClearSaveData();
        // ClearSaveData before each object keeps the previous case's awards from being read back.
        BadgeSystem fresh;
        points.m_uiTotal = c.m_uiTotal;
        fresh.Update(0);
        EXPECT_EQ(JustEarned(fresh), c.m_sEarned) << c.m_uiTotal;
    }
}

TEST_F(BadgeSystemTest, QuizAndCardBadgesAreTestedEveryFrame) {
    WriteTitle("xml/design/adventurecards.xml",
               "<cards><card name=\"Paris\"/><card name=\"Cairo\"/></cards>");
    // No quiz file: no quizzes, every one of them complete.
    QuizSystem quizzes;
    // The cards read the two-card catalogue written above.
    AdventureCards cards;
    {
        BadgeSystem badges;
        badges.Update(0);
        EXPECT_EQ(JustEarned(badges), "") << "without the systems no frame rule runs";
        // The frame rules reach the systems through these static pointers, which point at the
        // objects on the stack here.
        QuizSystem::m_pInstance = &quizzes;
        AdventureCards::m_pInstance = &cards;
        cards.GetCard("Paris")->unlocked = true;
        // One card unlocked awards 36.
        badges.Update(0);
        EXPECT_EQ(JustEarned(badges), "36,");
        cards.GetCard("Cairo")->unlocked = true;
        // While a pack is active, even with every card unlocked, badge 7 is not awarded.
        ActivatePack();
        badges.Update(0);
        EXPECT_FALSE(badges.HasBeenAwarded(7)) << "a pack's cards earn no badge";
        m_data.CleanUp();
        // After CleanUp no pack is active, so the next frames award 7.
        badges.Update(0);
        badges.Update(0);
        EXPECT_EQ(JustEarned(badges), "36,7,");
    }
    // Reset so the static pointers do not outlive the objects they point at.
    QuizSystem::m_pInstance = nullptr;
    AdventureCards::m_pInstance = nullptr;
}

TEST_F(BadgeSystemTest, FunFactsUnlockAndTheLastEarnsBadge11) {
    // Two fun-fact activators, so the second fact found is the last.
    WriteTitle("xml/design/events.xml",
               "<events><activator name=\"volcano\"><event type=\"fact\"/></activator>"
               "<activator name=\"glacier\"><event type=\"fact\"/></activator></events>");
    BadgeSystem badges;
    // Without a FunFacts instance the call only writes a line.
    badges.FunFactFound("volcano");
    EXPECT_NE(Captured().find("no fun facts"), std::string::npos) << "without the fun facts";
    FunFacts facts;
    FunFacts::m_pInstance = &facts;
    // Unlocks the fact in the FunFacts object, and its own save file appears.
    badges.FunFactFound("volcano");
    EXPECT_TRUE(facts.FunFactUnlocked("volcano"));
    EXPECT_TRUE(InProfile("funfactssave.save"));
    // One of two facts found, so no badge yet.
    EXPECT_FALSE(badges.HasBeenAwarded(11));
    badges.FunFactFound("glacier");
    EXPECT_TRUE(badges.HasBeenAwarded(11));
    // Reset before facts leaves scope.
    FunFacts::m_pInstance = nullptr;
}

TEST_F(BadgeSystemTest, AwardSavesQueuesAndRecordsForPlayersButNotTheGuest) {
    {
        BadgeSystem badges;
        // A repeated award and an id that no badge carries both add nothing, leaving one entry and
        // one new badge.
        badges.AwardBadge(20);
        badges.AwardBadge(20);
        badges.AwardBadge(34);
        EXPECT_EQ(JustEarned(badges), "20,");
        EXPECT_EQ(badges.m_uiNumNewBadgesEarned, 1u);
        // The award is recorded with the host for player 1.
        ASSERT_EQ(HostCountBadges(1), 1u);
        EXPECT_EQ(HostGetBadge(1, 0), 20u);
    }
    // A fresh object reads the award back, so AwardBadge saved it itself.
    EXPECT_TRUE(BadgeSystem().HasBeenAwarded(20)) << "saved at once";
    // As a guest the award is still queued, but nothing is recorded with the host, and the save is
    // found in the title's Local folder.
    HostSetPlayerID(Qorv::kGuestPlayerID);
    m_data.m_bGuest = true;
    BadgeSystem guest;
    guest.AwardBadge(21);
    EXPECT_EQ(JustEarned(guest), "21,");
    EXPECT_EQ(HostCountBadges(Qorv::kGuestPlayerID), 0u);
    EXPECT_NE(
        support::ReadText(m_title.Local("badgesave.save")).find("<strBadgeName value=\"b21\"/>"),
        std::string::npos);
}

TEST_F(BadgeSystemTest, UnlockAllBadgesEarnsEveryBadgeQuietly) {
    BadgeSystem badges;
    // Every flag is set without the award path: nothing queued, nothing recorded with the host, no
    // file written.
    badges.UnlockAllBadges();
    EXPECT_EQ(Flags(badges), std::string(std::size(kBadgeIds), '1'));
    EXPECT_EQ(JustEarned(badges), "");
    EXPECT_EQ(HostCountBadges(1), 0u);
    EXPECT_FALSE(InProfile("badgesave.save"));
}

// The keys in their order; a second object reads back every value.
TEST_F(BadgeSystemTest, SaveWritesItsOrderAndReadsBack) {
    // Two badges, Kids (21) and Ocean (20), in that list order.
    WriteTitle("xml/design/badges.xml",
               "<b><badge name=\"Kids\" logid=\"21\"/><badge name=\"Ocean\" logid=\"20\"/></b>");
    {
        BadgeSystem badges;
        badges.MinigamePlayed("DragMatch");
        badges.MinigameWon("TimeQA");
        badges.ContVisited("Asia");
        badges.QuizWon();
        badges.QuizWon();
        // Three kids reach the Kids threshold of 3 and award 21, the one new badge.
        for (char const* const kid : {"Ana", "Bo", "Cy"}) {
            badges.KidFound(kid);
        }
        badges.MissionComplete("Dig", "Antarctica");
    }
    // Each counter is followed by its names, counters with nothing still write 0, the badges
    // follow as name and flag pairs in list order, and the new-badge count comes last.
    std::vector<std::string> const expected = {"m_uiNumMinigamesPlayed=1",
                                               "strMGPlayed=DragMatch",
                                               "m_uiNumMinigamesWon=1",
                                               "strMGWon=TimeQA",
                                               "m_uiMiniGameWonInRow=1",
                                               "m_uiNumContinentsDiscovered=1",
                                               "strContDiscovered=Asia",
                                               "m_uiQuizzesWonInRow=2",
                                               "m_uiNumAnimalsAfr=0",
                                               "m_uiNumLandmarksNam=0",
                                               "m_uiNumAnimalsSam=0",
                                               "m_uiNumLandmarksAsi=0",
                                               "m_uiNumAnimalsAnt=0",
                                               "m_uiNumAnimalsAus=0",
                                               "m_uiNumLandmarksEur=0",
                                               "m_uiNumOceansDiscovered=0",
                                               "m_uiNumKidsDiscovered=3",
                                               "strKidName=Ana",
                                               "strKidName=Bo",
                                               "strKidName=Cy",
                                               "m_uiNumMissionsCompleteAfr=0",
                                               "m_uiNumMissionsCompleteNam=0",
                                               "m_uiNumMissionsCompleteSam=0",
                                               "m_uiNumMissionsCompleteEur=0",
                                               "m_uiNumMissionsCompleteAsi=0",
                                               "m_uiNumMissionsCompleteAus=0",
                                               "m_uiNumMissionsCompleteAnt=1",
                                               "strMissionCompleteAnt=Dig",
                                               "strBadgeName=Kids",
                                               "bUnlocked=1",
                                               "strBadgeName=Ocean",
                                               "bUnlocked=0",
                                               "m_uiNumNewBadgesEarned=1"};
    EXPECT_EQ(Saved(), expected);
    std::string const text = ReadProfile("badgesave.save");
    // The file opens with the savebadges element.
    EXPECT_EQ(text.rfind("<savebadges>\n", 0), 0u) << text;
    {
        BadgeSystem badges;
        EXPECT_EQ(Flags(badges), "10");
        EXPECT_EQ(badges.m_uiNumNewBadgesEarned, 1u);
        EXPECT_EQ(badges.m_uiQuizzesWonInRow, 2u);
        EXPECT_EQ(badges.m_uiMiniGameWonInRow, 1u);
        // A repeated name leaves the count at 3, which shows that the three names were read back
        // and not just the count.
        badges.KidFound("Bo");
        EXPECT_EQ(badges.GetCount(BadgeSystem::kKidsDiscovered), 3u) << "names read back";
        // Saving the read-back state gives the same lines again.
        badges.Save();
    }
    EXPECT_EQ(Saved(), expected);
    // One file whatever pack is active.
    ActivatePack();
    EXPECT_EQ(BadgeSystem().m_uiQuizzesWonInRow, 2u);
    // ClearSaveData deletes the file and logs the wipe.
    BadgeSystem::ClearSaveData();
    EXPECT_FALSE(InProfile("badgesave.save"));
    EXPECT_NE(Captured().find("BadgeSystem: Save data wiped: badgesave.save"), std::string::npos);
}

// Saves read by key: each counter's names are the entries of its key right after it (no more than
// it says, never past the file's end), each badge pair is found by name; a file that fails its
// check (a line it never holds, a name or flag without its own counter or badge among them)
// gives nothing and costs only itself.
TEST_F(BadgeSystemTest, SavesAreReadByKeyAndDamagedOnesGiveNothing) {
    WriteTitle("xml/design/badges.xml",
               "<b><badge name=\"Kids\" logid=\"21\"/><badge name=\"Ocean\" logid=\"20\"/>"
               "<badge name=\"Star\" logid=\"28\"/></b>");
    // A badge name line followed by its flag line.
    auto pair = [](char const* const name, char const* const flag) {
        return Line("strBadgeName", name) + Line("bUnlocked", flag);
    };
    struct Case {
        char const* m_sWhat;
        std::string m_sLines;
        unsigned m_uiKids;
        char const* m_sKidNames;
        char const* m_sFlags;
    };
    // Traces: a counter of 4294967295 is kept as written though only Ana and Bo follow, and the
    // Ocean pair gives 010. A counter of 1 followed by two names keeps only Ana. Keys in any order
    // still give Kids and Star as 101. The unknown badge "Gone" is ignored. A counter of 2 at the
    // end of the file keeps 2 with no names.
    Case const cases[] = {
        {"a huge counter",
         Line("m_uiNumKidsDiscovered", "4294967295") + Line("strKidName", "Ana") +
             Line("strKidName", "Bo") + pair("Ocean", "1"),
         4294967295u, "Ana,Bo,", "010"},
        {"more names than the counter says",
         Line("m_uiNumKidsDiscovered", "1") + Line("strKidName", "Ana") + Line("strKidName", "Bo"),
         1, "Ana,", "000"},
        {"keys in another order",
         pair("Star", "1") + Line("m_uiNumKidsDiscovered", "2") + Line("strKidName", "Ana") +
             Line("strKidName", "Bo") + pair("Kids", "1"),
         2, "Ana,Bo,", "101"},
        {"reordered badges", pair("Star", "1") + pair("Ocean", "1") + pair("Gone", "1"), 0, "",
         "011"},
        {"a counter at the file's end", Line("m_uiNumKidsDiscovered", "2"), 2, "", "000"},
    };
    for (Case const& c : cases) {
        WriteProfile("badgesave.save", Save("savebadges", Whole(BadgeSystem::kSave, c.m_sLines)));
        // Alone, as a release before the seal may have left it: the copy the last case's save
        // wrote, sealed, would stand in for it.
        std::remove(m_title.Profile("badgesave.save.bak").c_str());
        BadgeSystem badges;
        EXPECT_EQ(badges.GetCount(BadgeSystem::kKidsDiscovered), c.m_uiKids) << c.m_sWhat;
        EXPECT_EQ(Flags(badges), c.m_sFlags) << c.m_sWhat;
        // Writing the state back shows which kid names were kept; the rewritten names are
        // collected and compared.
        badges.Save();
        std::string names;
        for (std::string const& line : Saved()) {
            if (line.rfind("strKidName=", 0) == 0) {
                names += line.substr(11) + ",";
            }
        }
        EXPECT_EQ(names, c.m_sKidNames) << c.m_sWhat;
    }
    // A file that fails its check: nothing taken, only badgesave.save deleted.
    std::string const lines =
        Whole(BadgeSystem::kSave, Line("m_uiQuizzesWonInRow", "4") + pair("Kids", "1"));
    std::string const kids = Line("m_uiNumKidsDiscovered", "3") + Line("strKidName", "Ana");
    // In order: two wrong pairs of magic numbers, the top element savegame, the text cut at 100
    // characters, a misspelled strKidName, a misspelled bUnlocked, a trailing kid name with no
    // counter before it, a trailing flag with no badge name, and an upper-case badge-name key.
    for (std::string const& text :
         {Save("savebadges", lines, 7, 8), Save("savebadges", lines, 0, 0), Save("savegame", lines),
          Save("savebadges", lines).substr(0, 100),
          Save("savebadges",
               Whole(BadgeSystem::kSave, kids + Line("strKidNam", "Bo") +
                                           Line("m_uiQuizzesWonInRow", "4") + pair("Kids", "1"))),
          Save("savebadges",
               Whole(BadgeSystem::kSave, Line("m_uiQuizzesWonInRow", "4") +
                                           Line("strBadgeName", "Kids") + Line("bUnlock", "1"))),
          Save("savebadges", lines + Line("strKidName", "Bo")),
          Save("savebadges", lines + Line("bUnlocked", "1")),
          // A key not as the writer writes it.
          Save("savebadges", Whole(BadgeSystem::kSave, Line("m_uiQuizzesWonInRow", "4") +
                                                         Line("STRBADGENAME", "Kids") +
                                                         Line("bUnlocked", "1")))}) {
        WriteProfile("badgesave.save", text);
        std::remove(m_title.Profile("badgesave.save.bak").c_str());  // no copy to stand in
        // Another system's save, to show that it survives.
        WriteProfile("cardssave.save", Save("savecards", ""));
        support::ClearCaptured();
        BadgeSystem const badges;
        // Nothing from the file is taken: the quiz run stays 0 and every flag stays locked.
        EXPECT_EQ(badges.m_uiQuizzesWonInRow, 0u) << text;
        EXPECT_EQ(Flags(badges), "000") << text;
        EXPECT_FALSE(InProfile("badgesave.save")) << text;
        EXPECT_TRUE(InProfile("cardssave.save"));
        // The deletion line names the file.
        EXPECT_NE(Captured().find("badgesave.save is deleted"), std::string::npos) << Captured();
    }
}

}  // namespace
