// The sample title played through as a child plays it (host/program/scripts/playthrough.txt) from
// a fresh profile with the moon garden theme installed, headless on the virtual clock: the frames
// at the moments that show the child's way compared with golden/playthrough_*.png, the learning
// log's outline (its records without their times) with golden/playthrough_outline.txt, the saves
// read back, the voice in run.wav where a known line is spoken and silence where nothing plays,
// and how loud it all is: the whole mix, and each line against the music under it.
// Then the next start from the same profile (playthrough-again.txt): the opening skipped, the
// front end at once, the globe and the journal as the first run left them and the saves as they
// were. GT_REGENERATE_GOLDENS=1 writes the frames and the outline instead
// (regenerate-goldens.sh); look at each before committing it.
#include "HostProgramFixture.h"
#include "MixLevels.h"
#include "logview/LogView.h"
#include "support/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using hosttest::HostProgramTest;
using hosttest::Outcome;
using support::ReadText;

constexpr char kOutlineGolden[] = GT_OPENING_GOLDEN_DIR "/playthrough_outline.txt";

class PlaythroughRunTest : public HostProgramTest {
protected:
    // A script of the scripts folder on the test's profiles with the moon garden theme
    // installed, its shots and sound in out (options: more of the host's).
    Outcome Play(char const* const script, std::string const& out,
                 std::string const& options = "") const {
        return Module(std::string("--download '" GT_THEME_MOON "' --script '") + GT_SCRIPTS_DIR +
                      "/" + script + "' --out '" + Path(out) + "' " + options);
    }

    std::string Save(char const* const name) const {
        return ReadText(Path(std::string("profiles/player1/") + name));
    }

    // The learning log as tools/logview prints it, each line without its time: what the child
    // did, in order, and how deep in the scopes.
    std::string Outline() const {
        std::vector<std::string> problems;
        std::istringstream lines(logview::Outline(Save("learninglog.jsonl"), problems));
        EXPECT_TRUE(problems.empty()) << problems.front();
        std::string outline;
        for (std::string line; std::getline(lines, line);) {
            std::string::size_type const time = line.find_first_not_of(' ');
            std::string::size_type const text = line.find_first_not_of("0123456789.", time);
            // The two spaces after the time part it from the scopes' indentation.
            if (text != std::string::npos) {
                outline += line.substr(std::min(text + 2, line.size()));
            }
            outline += "\n";
        }
        return outline;
    }

    // "NAME"/>, then the value key of its save entry with this value.
    static std::string Entry(char const* const name, char const* const key,
                             char const* const value) {
        return std::string(name) + "\"/>\n\t\t<" + key + " value=\"" + value + "\"/>";
    }
};

// The opening waited through (the prompt, a slide's fade), the guides' first story heard in part,
// Europe chosen as the headquarters, the front end, the compass-rose story, the globe's tutorial,
// the castle mission with its briefing, flight, fact screen and all four minigames, the
// debriefing dealing badges and the castle's card, the globe with the next group open, Home's Yes
// back to the main menu; then the quiz menu and the first group's four quizzes won, its award
// and the new rank; explorer mode's treasure hunt; a balloon race over Europe; the journal's card
// page with the card just earned, the badges, the theme switched on, the credits and the quit
// question's Yes.
// The next start goes straight to the front end and finds the globe, the journal, the theme and
// the saves as they were.
TEST_F(PlaythroughRunTest, ThePlaythroughPlaysFromAFreshProfileAndTheNextStartKeepsIt) {
    // The spoken lines: the voice folder's, and the title's own line in the music's folder.
    Outcome const run = Play("playthrough.txt", "playthrough",
                             "--voice-stem /audio/voice/ --voice-stem /FE_GEN_TITLE_SCREEN_001.");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string const& err = run.err;
    EXPECT_NE(err.find("Activator Found: EUR_Mission_01"), std::string::npos) << err;
    // Four minigames played in a mission: the badge for four played (8), and for four won (9).
    for (char const* const badge : {"earned badge 8\n", "earned badge 9\n"}) {
        EXPECT_NE(err.find(badge), std::string::npos) << badge << "\n" << err;
    }
    // The explorer's treasure and its hunt's three finds; the race over Europe.
    for (char const* const found : {"Activator Found: Viking Coin", "(Kids in Amsterdam) selected",
                                    "(Kids in Naples) selected", "(Kids in Madrid) selected",
                                    "Activator Found: eur_balloon"}) {
        EXPECT_NE(err.find(found), std::string::npos) << found << "\n" << err;
    }

    struct Moment {
        char const* m_sShot;
        char const* m_sGolden;
    };
    Moment const moments[] = {
        {"title", "playthrough_title"},                // the title, its prompt in blue
        {"slide", "playthrough_slide"},                // a slide fading into the next
        {"story", "playthrough_story"},                // the guides' first story
        {"headquarters", "playthrough_headquarters"},  // Europe's marker
        {"main-menu", "playthrough_main_menu"},        // on the hangar's monitor
        {"compass-rose", "playthrough_compass_rose"},  // the guides and the question
        {"tutorial", "playthrough_tutorial"},          // the pen showing the drag
        {"briefing", "playthrough_briefing"},
        {"flight", "playthrough_flight"},             // the plane over Europe, the compass
        {"fact", "playthrough_fact"},                 // the Eiffel Tower
        {"flags-matched", "playthrough_drag_match"},  // each flag on its country
        {"scratched", "playthrough_scratched"},
        {"tqa-question", "playthrough_beat_the_clock"},
        {"sd-drive", "playthrough_supply_delivery"},           // the truck on the road built
        {"debriefing-badge", "playthrough_debriefing_badge"},  // a badge out of the trunk
        {"card", "playthrough_card"},                          // the castle's adventure card
        {"next-group", "playthrough_next_group"},    // the castle's icon complete, Africa's open
        {"quiz-drag", "playthrough_quiz_drag"},      // "Countries of Europe": the flags on them
        {"quiz-won", "playthrough_quiz_won"},        // both quizzes ticked, the third open
        {"quiz-rivers", "playthrough_quiz_rivers"},  // the Thames under Big Ben, answered
        {"quiz-award", "playthrough_quiz_award"},    // the group's award out of the chest
        {"quiz-rank", "playthrough_quiz_rank"},      // the rank Deckhand, the second group
        {"explorer-found", "playthrough_explorer_found"},  // the first children found
        {"derby-balloons", "playthrough_derby_balloons"},  // the race over Europe
        {"journal-card", "playthrough_journal_card"},      // the castle's card found
        {"badges", "playthrough_badges"},                  // the two earned without a padlock
        {"theme", "playthrough_theme"},                    // the moon garden on, the casing its own
        {"credits", "playthrough_credits"},                // the guides beside the names
        {"question", "playthrough_question"},              // the quit question, Yes chosen
    };
    for (Moment const& moment : moments) {
        SCOPED_TRACE(moment.m_sShot);
        ExpectGolden(std::string("playthrough/") + moment.m_sShot + ".png", moment.m_sGolden);
    }

    // What the child did as the learning log tells it: the mission game, the fact screen and the
    // four minigames with their answers (beat the clock's wrong flag first), the two quizzes with
    // theirs (a wrong flag before the last capital), the exit the child chose.
    std::string const outline = Outline();
    if (std::getenv("GT_REGENERATE_GOLDENS") != nullptr) {
        support::WriteFile(kOutlineGolden, outline.data(), outline.size());
    }
    EXPECT_EQ(outline, ReadText(kOutlineGolden));

    // The saves: the castle mission complete, the second group open, the third still locked; the
    // badges for four minigames; the castle's card; the fact screen's fun fact; the headquarters.
    struct Saved {
        char const* m_sFile;
        std::string m_sEntry;
    };
    Saved const saved[] = {
        {"missionsave.save", Entry("EUR_Mission_01", "uiMissionState", "2")},
        {"missionsave.save", Entry("EUR_Mission_02", "uiMissionState", "1")},
        {"missionsave.save", Entry("AFR_Mission_01", "uiMissionState", "1")},
        {"missionsave.save", Entry("ASI_Mission_01", "uiMissionState", "1")},
        {"missionsave.save", Entry("AFR_Mission_02", "uiMissionState", "0")},
        {"badgesave.save", Entry("Game Taster", "bUnlocked", "1")},
        {"badgesave.save", Entry("Game Champion", "bUnlocked", "1")},
        {"cardssave.save", Entry("card_europe_castle", "bUnlocked", "1")},
        {"funfactssave.save", Entry("EUR_Mission_01", "bUnlocked", "1")},
        {"gamesave.save", "<strHQLocation value=\"Europe\"/>"},
        // The quizzes: the first group's four won and its award, the next group's first open, the
        // quiz level of the player's grade; the four wins in a row for the badges; the explorer
        // points' badge for a thousand.
        {"quizsave.save", Entry("Countries of Europe", "uiQuizState", "2")},
        {"quizsave.save", Entry("Capitals of Europe", "uiQuizState", "2")},
        {"quizsave.save", Entry("Rivers of the World", "uiQuizState", "2")},
        {"quizsave.save", Entry("Globe Symbols", "uiQuizState", "2")},
        {"quizsave.save", Entry("Countries of Africa", "uiQuizState", "1")},
        {"quizsave.save", Entry("Countries of Europe", "bAchievementUnlocked", "1")},
        {"quizsave.save", "<m_iQuizLevel value=\"2\"/>"},
        {"badgesave.save", "<m_uiQuizzesWonInRow value=\"4\"/>"},
        {"badgesave.save", Entry("Explorer Points 1000", "bUnlocked", "1")},
        // The moon garden (the micromod list's second entry) switched on, no vehicle.
        {"gamesave.save", "<m_iThemeMdlActive value=\"1\"/>"},
        {"gamesave.save", "<m_iVehicleMdlActive value=\"-1\"/>"},
    };
    for (Saved const& entry : saved) {
        std::string const text = Save(entry.m_sFile);
        EXPECT_NE(text.find(entry.m_sEntry), std::string::npos)
            << entry.m_sFile << ": " << entry.m_sEntry << "\n"
            << text;
    }

    // What the child hears. Silence over the logo and the title before its prompt, between the
    // slideshow and the story, and while the headquarters globe waits for the child; the story's
    // first line and the compass-rose story's out of silence; the debriefing's first line over
    // the music before it; a guide's line in the credits over their music.
    audiotest::Wav wav;
    ASSERT_TRUE(audiotest::ReadWav(Path("playthrough/run.wav"), wav));
    struct Quiet {
        double m_dFrom;
        double m_dTo;
    };
    for (Quiet const quiet : {Quiet{0.0, 5.9}, Quiet{11.6, 12.4}, Quiet{46.2, 51.8}}) {
        EXPECT_EQ(audiotest::Peak(wav, quiet.m_dFrom, quiet.m_dTo), 0) << quiet.m_dFrom;
    }
    EXPECT_GT(audiotest::Peak(wav, 12.75, 14.5), 5000);  // NIS_FE_LINE_001
    EXPECT_EQ(audiotest::Peak(wav, 60.5, 61.0), 0);
    EXPECT_GT(audiotest::Peak(wav, 61.25, 62.5), 5000);  // NIS_CR_LINE_001
    EXPECT_GT(audiotest::Peak(wav, 344.8, 349.0), audiotest::Peak(wav, 340.5, 344.3) + 5000);
    EXPECT_GT(audiotest::Peak(wav, 1060.0, 1061.0), audiotest::Peak(wav, 1057.0, 1059.5) + 5000);

    // How loud the child hears it (EBU R128): the whole run at a level for a handheld's
    // loudspeaker, nothing clipped, and every line that plays over music or a looped effect well
    // above it, at the game's own volumes.
    EXPECT_NE(run.out.find("playthrough/run.wav (0 samples clipped)"), std::string::npos)
        << run.out;
    mixlevels::Mix mix;
    ASSERT_TRUE(mixlevels::MeasureMix(Path("playthrough/run.wav"), mix));
    EXPECT_GE(mix.m_dIntegrated, -20.0);
    EXPECT_LE(mix.m_dIntegrated, -14.0);
    EXPECT_LE(mix.m_dTruePeak, -1.0);
    EXPECT_EQ(mix.m_uiFullScale, 0u);
    std::vector<mixlevels::Line> lines;
    ASSERT_TRUE(mixlevels::MeasureLines(Path("playthrough/run-voice.wav"),
                                        Path("playthrough/run-rest.wav"), lines));
    constexpr double kBedCovers = 0.75;   // of the line's length
    constexpr double kLeastMargin = 6.0;  // LU
    std::size_t overMusic = 0;
    double lowest = HUGE_VAL;
    for (mixlevels::Line const& line : lines) {
        if (line.m_dCovered < kBedCovers) {
            continue;
        }
        ++overMusic;
        double const margin = line.m_dLoudness - line.m_dUnder;
        lowest = std::min(lowest, margin);
        EXPECT_GE(margin, kLeastMargin)
            << "the line at " << line.m_dFrom << " to " << line.m_dTo << " s: " << line.m_dLoudness
            << " LUFS over " << line.m_dUnder << " LUFS";
    }
    // Lines queued one after another make one stretch; the playthrough has some ninety
    // stretches over music: a check of a handful would say little.
    EXPECT_GE(overMusic, 50u);
    std::printf(
        "playthrough levels: integrated %.1f LUFS, true peak %.1f dBTP, %llu samples at "
        "full scale; %zu stretches of speech, %zu over music, the lowest %.1f LU above "
        "it\n",
        mix.m_dIntegrated, mix.m_dTruePeak, static_cast<unsigned long long>(mix.m_uiFullScale),
        lines.size(), overMusic, lowest);

    // The next start from the same profile: the front end after the opening, no story, no
    // headquarters choice, no compass-rose story; the globe and the journal as the first run left
    // them.
    std::vector<std::string> before;
    char const* const files[] = {"missionsave.save",  "badgesave.save", "cardssave.save",
                                 "funfactssave.save", "quizsave.save",  "gamesave.save"};
    for (char const* const file : files) {
        before.push_back(Save(file));
    }
    Outcome const again = Play("playthrough-again.txt", "again");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.err.find("NisState: closed; state 2 follows"), std::string::npos) << again.err;
    for (char const* const unheard :
         {"voice/NIS_FE_LINE_001", "voice/FE_GEN_CHANGE_HQ_", "voice/NIS_CR_LINE_001"}) {
        EXPECT_EQ(again.err.find(unheard), std::string::npos) << unheard << "\n" << again.err;
    }
    ExpectGolden("again/globe.png", "playthrough_again_globe");
    // The journal's castle page with the card the first run earned.
    ExpectGolden("again/journal-card.png", "playthrough_again_journal_card");
    // Nothing new was done: every save as it was, but for the game save's magic numbers, which
    // each save draws anew.
    auto const withoutMagic = [](std::string const& text) {
        std::istringstream lines(text);
        std::string kept;
        for (std::string line; std::getline(lines, line);) {
            if (line.find("MagicNumber") == std::string::npos) {
                kept += line + "\n";
            }
        }
        return kept;
    };
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(files[i]);
        std::string const after = Save(files[i]);
        EXPECT_FALSE(after.empty());
        EXPECT_EQ(withoutMagic(after), withoutMagic(before[i]));
    }
}

}  // namespace
