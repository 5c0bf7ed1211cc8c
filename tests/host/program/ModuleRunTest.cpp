// The host program as the game module's application manager, driven as CI and a person drive
// it: the headless run, the sample script (the opening skipped, a headquarters chosen on the
// globe, the loading picture, the front end, Home and the quit question's Yes leaving the title,
// the run's learning log), the game script (the game menu to the globe, the pause dialogue's No
// and Yes), the menus script (every mode of the game menu started and left, the quit question),
// the save read back at the next start, the guest leaving no save and starting afresh over a
// cut-off guest's saves, the host settings file with
// its command-line overrides and the ranges of both, the help, a title that cannot start, a save
// that cannot be written, and a signal that ends the run.
#include "HostProgramFixture.h"
#include "capture/Image.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using hosttest::HostProgramTest;
using hosttest::Load;
using hosttest::Outcome;
using support::ReadText;
using support::WriteFile;

bool Exists(std::string const& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The reason of the learning log's last title-exit record; -1 when there is none.
int TitleExitReason(std::string const& log) {
    std::string::size_type const exit = log.rfind("{\"record\":\"TitleExit\",");
    std::string::size_type const reason = log.find("\"reason\":", exit);
    if (exit == std::string::npos || reason == std::string::npos) {
        return -1;
    }
    return std::atoi(log.c_str() + reason + 9);
}

// The learning log's first activity-exit record after from, as its line; empty when there is none.
std::string ActivityExitAfter(std::string const& log, std::string::size_type const from) {
    std::string::size_type const exit = log.find("{\"record\":\"ActivityExit\"", from);
    if (exit == std::string::npos) {
        return std::string();
    }
    return log.substr(exit, log.find('\n', exit) - exit);
}

TEST_F(HostProgramTest, TheModuleRunsHeadlessAndWritesItsLastFrame) {
    Outcome const run = Module("'" + Path("run/frame.png") + "' --frames 45");
    ASSERT_EQ(run.status, 0) << run.err;
    capture::Image const frame = Load(Path("run/frame.png"));
    EXPECT_EQ(frame.width, 320u);
    EXPECT_EQ(frame.height, 240u);
    EXPECT_TRUE(Exists(Path("run/frame.wav")));
    // The first run made the settings file with the device's defaults.
    std::string const settings = ReadText(Path("profiles/host-settings.txt"));
    EXPECT_NE(settings.find("\nplayer = 1\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\ngrade 1 = 3\n"), std::string::npos) << settings;
    EXPECT_NE(run.err.find("Grade=3\n"), std::string::npos);
    // Three quarters of a second in, the splash runs, which is built without the game save.
    EXPECT_EQ(run.err.find("GAME SAVE DATA NOT FOUND"), std::string::npos);
}

// --frames ends a scripted run too, at its frame: the script's later steps, its quit among them,
// are not played.
TEST_F(HostProgramTest, FramesEndAScriptedRunBeforeItsLaterSteps) {
    WriteFile(Path("short.txt"), "0.20 shot early\n1.00 shot late\n2.00 quit\n");
    Outcome const run =
        Module("--frames 30 --script '" + Path("short.txt") + "' --out '" + Path("shots") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Exists(Path("shots/early.png")));
    EXPECT_FALSE(Exists(Path("shots/late.png")));
}

// The game script: the game menu's Adventure row starts mission mode after the compass-rose
// story, the pause dialogue's No goes back to the game and its Yes to the front end, which is
// built anew; every shot is written.
TEST_F(HostProgramTest, TheGameScriptGoesFromTheMenuToTheGlobeAndBack) {
    Outcome const run =
        Module("--script '" GT_SCRIPTS_DIR "/game.txt' --out '" + Path("game") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string const& err = run.err;
    std::string::size_type const menu = err.find("Creating Main Menu");
    ASSERT_NE(menu, std::string::npos) << err;
    std::string::size_type const story = err.find("voice/NIS_CR_LINE_001", menu);
    ASSERT_NE(story, std::string::npos) << err;
    // Mission mode's globe: its tutorial's first line.
    std::string::size_type const start = err.find("voice/TT_GEN_MMODE_GLOBE_001", story);
    ASSERT_NE(start, std::string::npos) << err;
    std::string::size_type const no = err.find("****Deleting Pause Menu****", start);
    ASSERT_NE(no, std::string::npos) << err;
    std::string::size_type const yes = err.find("****Deleting Pause Menu****", no + 1);
    ASSERT_NE(yes, std::string::npos) << err;
    EXPECT_NE(err.find("Creating Main Menu", yes), std::string::npos) << err;
    std::string const save = ReadText(Path("profiles/player1/gamesave.save"));
    EXPECT_NE(save.find("<m_bHasPlayedCompassRose value=\"1\"/>"), std::string::npos) << save;
    for (char const* const shot : {"globe", "pause", "no", "menu"}) {
        Load(Path(std::string("game/") + shot + ".png"));
    }
    // The globe after No is the globe before the pause, not the menu.
    EXPECT_GT(capture::Compare(Load(Path("game/no.png")), Load(Path("game/menu.png")), 0)
                  .differingPixels,
              10000u);
}

// The menus script on a fresh profile: each row of the game menu starts its mode (the first
// Adventure after the compass-rose story; Quiz through the quiz menu, left once with B after its
// introduction;
// both training rows; the balloon race), and each mode's pause dialogue leaves it for the front
// end, built anew. The quit question's No keeps the front end; its Yes ends the program cleanly
// with the saves written. The hangar with the monitor coming up, the main menu and the game menu
// match their golden frames.
TEST_F(HostProgramTest, TheMenusScriptStartsEveryModeOfTheGameMenuAndLeaves) {
    Outcome const run =
        Module("--script '" GT_SCRIPTS_DIR "/menus.txt' --out '" + Path("menus") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("globetrotter-host: the title left\n"), std::string::npos) << run.out;
    std::string const& err = run.err;
    std::string::size_type at = err.find("Creating Main Menu");
    ASSERT_NE(at, std::string::npos) << err;
    // Each mode in the script's order: what comes first (its row's line on the game menu; for
    // the first Adventure, the compass-rose story), what shows that the mode started, then the
    // pause dialogue and the front end again.
    struct Mode {
        char const* m_sFirst;
        char const* m_sStarted;
        bool m_bBackFirst;  // B on the quiz menu went back before the quiz
    };
    Mode const modes[] = {
        {"voice/NIS_CR_LINE_001", "voice/TT_GEN_MMODE_GLOBE_001", false},
        {"voice/FE_GEN_PLAY_MENU_002", "voice/TT_GEN_EMODE_GLOBE_001", false},
        {"voice/FE_GEN_PLAY_MENU_003", "Activator Found: Countries of Europe", true},
        {"voice/FE_GEN_TRAIN_MGMENU_002", "TrainingMode: SM - ", false},
        {"voice/FE_GEN_TRAIN_MGMENU_004", "TrainingMode: SD - ", false},
        {"voice/FE_GEN_TRAIN_MENU_002", "****Derby: Creating Timer Bar****", false},
    };
    for (Mode const& mode : modes) {
        SCOPED_TRACE(mode.m_sStarted);
        at = err.find(mode.m_sFirst, at);
        ASSERT_NE(at, std::string::npos) << err;
        std::string::size_type const started = err.find(mode.m_sStarted, at);
        ASSERT_NE(started, std::string::npos) << err;
        if (mode.m_bBackFirst) {
            // The quiz menu's back sound, once its introduction was over.
            EXPECT_LT(err.find("voice/FE_GEN__QUIZM_INTRO_005", at), err.find("audio/sfx/pop.wav", at))
                << err;
            EXPECT_LT(err.find("audio/sfx/pop.wav", at), started) << err;
        }
        at = err.find("****Deleting Pause Menu****", started);
        ASSERT_NE(at, std::string::npos) << err;
        at = err.find("Creating Main Menu", at);
        ASSERT_NE(at, std::string::npos) << err;
    }
    // The quit question twice: No, then Yes; the front end was not built again between them.
    std::string::size_type const question = err.find("voice/FE_GEN_MM_EXIT_001", at);
    ASSERT_NE(question, std::string::npos) << err;
    std::string::size_type const again = err.find("voice/FE_GEN_MM_EXIT_001", question + 1);
    ASSERT_NE(again, std::string::npos) << err;
    EXPECT_EQ(err.find("Creating Main Menu", at + 1), std::string::npos) << err;
    EXPECT_NE(err.find("voice/FE_GEN_GLOBAL_YES_001", again), std::string::npos) << err;
    // The saves: the headquarters and both stories kept; the learning log's title scope closed
    // by the child (reason "user", 1).
    std::string const save = ReadText(Path("profiles/player1/gamesave.save"));
    for (char const* const value :
         {"<strHQLocation value=\"SouthAmerica\"/>", "<m_bHasPlayedFrontendNis value=\"1\"/>",
          "<m_bHasPlayedCompassRose value=\"1\"/>"}) {
        EXPECT_NE(save.find(value), std::string::npos) << value << "\n" << save;
    }
    EXPECT_TRUE(Exists(Path("profiles/player1/quizsave.save")));
    EXPECT_EQ(TitleExitReason(ReadText(Path("profiles/player1/learninglog.jsonl"))), 1);
    ExpectGolden("menus/hangar.png", "menus_hangar");
    ExpectGolden("menus/main-menu.png", "menus_main");
    ExpectGolden("menus/game-menu.png", "menus_game");
    Load(Path("menus/quit.png"));
}

// A fresh profile's first missions, played as a child would from the menu: the globe's tutorial,
// a drag to Europe, a mission chosen and zoomed into, its events in the land view (the flight to
// its target first), back on the globe (turned to the headquarters), a second mission the same
// way, with all four minigames. The save holds both complete and the next group open; the learning
// log holds the mission game, the fact screen and every minigame.
TEST_F(HostProgramTest, TheMissionScriptCompletesTwoMissionsAndOpensTheNextGroup) {
    Outcome const run =
        Module("--script '" GT_SCRIPTS_DIR "/mission.txt' --out '" + Path("mission") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string const& err = run.err;
    std::string::size_type const first = err.find("Activator Found: EUR_Mission_02");
    ASSERT_NE(first, std::string::npos) << err;
    std::string::size_type const second = err.find("Activator Found: EUR_Mission_01", first);
    EXPECT_NE(second, std::string::npos) << err;
    // Each mission's flight showed its target, and only the press of A in range ends a flight:
    // the missions below are complete only because the plane was flown to both targets.
    std::string::size_type const shown = err.find("Show Direction Called", first);
    EXPECT_LT(shown, second) << err;
    EXPECT_NE(err.find("Show Direction Called", second), std::string::npos) << err;
    EXPECT_EQ(err.find("Goto: "), std::string::npos) << err;
    // Europe, where the sample title's missions are, was chosen as the headquarters.
    std::string const game = ReadText(Path("profiles/player1/gamesave.save"));
    EXPECT_NE(game.find("<strHQLocation value=\"Europe\"/>"), std::string::npos) << game;
    std::string const save = ReadText(Path("profiles/player1/missionsave.save"));
    for (char const* const mission :
         {"EUR_Mission_01\"/>\n\t\t<uiMissionState value=\"2\"",
          "EUR_Mission_02\"/>\n\t\t<uiMissionState value=\"2\"",
          "AFR_Mission_01\"/>\n\t\t<uiMissionState value=\"1\"",
          "ASI_Mission_01\"/>\n\t\t<uiMissionState value=\"1\"",
          "ASI_Mission_02\"/>\n\t\t<uiMissionState value=\"1\"",
          "AFR_Mission_02\"/>\n\t\t<uiMissionState value=\"0\""}) {
        EXPECT_NE(save.find(mission), std::string::npos) << mission << "\n" << save;
    }
    std::string const log = ReadText(Path("profiles/player1/learninglog.jsonl"));
    EXPECT_NE(log.find("\"record\":\"GameStart\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"MMM\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"FF\""), std::string::npos) << log;
    // Both missions' minigames were played and won: scratch and match, then the castle's drag
    // and match, scratch and match, beat the clock and supply delivery ("TRB").
    std::string::size_type at = 0;
    for (char const* const area : {"SM", "DM", "SM", "TQA", "TRB"}) {
        SCOPED_TRACE(area);
        at = log.find(std::string("\"name\":\"") + area + "\",\"description\"", at);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_NE(ActivityExitAfter(log, at).find("\"exitCode\":1"), std::string::npos) << log;
        ++at;
    }
    // The globe before the first mission and after the second differ: the icons changed.
    EXPECT_GT(capture::Compare(Load(Path("mission/globe-europe.png")),
                               Load(Path("mission/complete.png")), 0)
                  .differingPixels,
              100u);
}

// The game menu's two training rows, one after the other: scratch and match (kind 1) and supply
// delivery (kind 3). Each is won (its answers in the learning log; supply delivery's activity is
// "TRB") and leads back to the game menu, which is drawn again and takes input (its row's voice).
TEST_F(HostProgramTest, TheTrainingScriptWinsEachTrainingRowAndReturnsToTheGameMenu) {
    Outcome const run =
        Module("--script '" GT_SCRIPTS_DIR "/training.txt' --out '" + Path("training") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string const& err = run.err;
    std::string::size_type const scratch = err.find("TrainingMode: SM - ");
    ASSERT_NE(scratch, std::string::npos) << err;
    std::string::size_type const supply = err.find("TrainingMode: SD - ", scratch);
    ASSERT_NE(supply, std::string::npos) << err;
    std::string const log = ReadText(Path("profiles/player1/learninglog.jsonl"));
    for (char const* const area : {"SM", "TRB"}) {
        SCOPED_TRACE(area);
        std::string::size_type const start =
            log.find(std::string("\"name\":\"") + area + "\",\"description\"");
        ASSERT_NE(start, std::string::npos) << log;
        std::string::size_type const answer = log.find("\"CorrectAnswer\"", start);
        std::string::size_type const exit = log.find("\"ActivityExit\"", start);
        ASSERT_NE(exit, std::string::npos) << log;
        EXPECT_LT(answer, exit) << log;
        EXPECT_NE(log.substr(exit, log.find('\n', exit) - exit).find("\"exitCode\":1"),
                  std::string::npos)
            << log;
    }
    EXPECT_EQ(log.find("\"WrongAnswer\""), std::string::npos) << log;
    // After the second game the game menu is up again: down says its Explorer row.
    std::string::size_type const menu = err.find("Done Creating Menus", supply);
    ASSERT_NE(menu, std::string::npos) << err;
    EXPECT_NE(err.find("voice/FE_GEN_PLAY_MENU_002", menu), std::string::npos) << err;
    // The menu after each game is the game menu, not an empty screen or the game left behind:
    // the two shots differ only where the monitor still settles, and the last from the game's
    // last picture in most pixels.
    capture::Image const menuAfterSd = Load(Path("training/menu-after-sd.png"));
    EXPECT_LT(
        capture::Compare(Load(Path("training/menu-after-sm.png")), menuAfterSd, 16).differingPixels,
        320u * 240u / 3u);
    EXPECT_GT(capture::Compare(Load(Path("training/sd-play-again.png")), menuAfterSd, 16)
                  .differingPixels,
              320u * 240u / 2u);
}

// One quiz of each minigame from the quiz menu, each to its outro and back to the quiz menu,
// which has jumped to the quiz the win opened and starts it with A: all three are complete in the
// quiz save, and the learning log holds each answer with its question (the wrong one and the hint
// too). The menu's second page, shown on its first visit, matches its golden frame.
TEST_F(HostProgramTest, TheQuizScriptCompletesAQuizOfEachMinigame) {
    Outcome const run =
        Module("--script '" GT_SCRIPTS_DIR "/quiz.txt' --out '" + Path("quiz") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string const save = ReadText(Path("profiles/player1/quizsave.save"));
    for (char const* const quiz :
         {"Countries of Europe", "Capitals of Europe", "Rivers of the World"}) {
        EXPECT_NE(save.find(std::string("<strQuizName value=\"") + quiz +
                            "\"/>\n\t\t<uiQuizState value=\"2\""),
                  std::string::npos)
            << quiz << "\n"
            << save;
    }
    std::string const log = ReadText(Path("profiles/player1/learninglog.jsonl"));
    for (char const* const record :
         {"\"question\":\"Spain\"", "\"question\":\"Yangtze\"",
          "\"record\":\"HintRequest\"", "\"record\":\"WrongAnswer\""}) {
        EXPECT_NE(log.find(record), std::string::npos) << record << "\n" << log;
    }
    // After the second and the last quiz the quiz menu is up again, not the game left behind.
    capture::Image const menu = Load(Path("quiz/menu.png"));
    EXPECT_LT(capture::Compare(Load(Path("quiz/menu-after-tqa.png")), menu, 16).differingPixels,
              320u * 240u / 3u);
    EXPECT_GT(capture::Compare(Load(Path("quiz/sm-stats.png")), menu, 16).differingPixels,
              320u * 240u / 2u);
    ExpectGolden("quiz/quizmenu-page2.png", "quiz_menu_page2");
}

// The balloon race from the game menu on a fresh profile: the front end built a second time (the
// options' Home base left with B) makes the race's draw Asia's, whose race plays after its
// briefing: the first derby's tutorial, lead balloons popped in a row (the streak's line), the
// time running out, the debriefing and its No back to the game menu, which takes input again (its
// row's voice, not the main menu's). The learning log holds the race as a game, and the points it
// earned gave the first points badge.
TEST_F(HostProgramTest, TheDerbyScriptPlaysAsiasRaceToTheDebriefing) {
    Outcome const run =
        Module("--script '" GT_SCRIPTS_DIR "/derby.txt' --out '" + Path("derby") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string const& err = run.err;
    std::string::size_type const race = err.find("Activator Found: asi_balloon");
    ASSERT_NE(race, std::string::npos) << err;
    EXPECT_EQ(err.find("Activator Found: ", race + 1), std::string::npos) << err;
    std::string::size_type const timer = err.find("****Derby: Creating Timer Bar****", race);
    ASSERT_NE(timer, std::string::npos) << err;
    // The second lead balloon's line, said once the streak is made.
    std::string::size_type streak = err.find("voice/MM_GEN_BDERBY_OBJ_003", timer);
    if (streak == std::string::npos) {
        streak = err.find("voice/MM_GEN_BDERBY_OBJ_004", timer);
    }
    ASSERT_NE(streak, std::string::npos) << err;
    std::string::size_type const timeOut = err.find("voice/QM_GEN_TIME_OUT_00", streak);
    ASSERT_NE(timeOut, std::string::npos) << err;
    std::string::size_type const popped = err.find("voice/GG_GEN_NIS_WRAPUP_015", timeOut);
    ASSERT_NE(popped, std::string::npos) << err;
    std::string::size_type const menu = err.find("Done Creating Menus", popped);
    ASSERT_NE(menu, std::string::npos) << err;
    // Down on the game menu says its Explorer row (on the main menu it would say Journal).
    EXPECT_NE(err.find("voice/FE_GEN_PLAY_MENU_002", menu), std::string::npos) << err;
    EXPECT_NE(err.find("Profile: player 1 earned badge 28"), std::string::npos) << err;
    std::string const log = ReadText(Path("profiles/player1/learninglog.jsonl"));
    std::string::size_type const start = log.find("\"TRM\"");
    ASSERT_NE(start, std::string::npos) << log;
    EXPECT_NE(log.find("\"record\":\"GameExit\"", start), std::string::npos) << log;
    for (char const* const shot :
         {"hangar", "briefing", "balloons", "popped", "streak", "last-second", "menu"}) {
        Load(Path(std::string("derby/") + shot + ".png"));
    }
}

// The globe's treasure-hunt quiz from the quiz menu, every quiz opened and the quiz level raised
// on the cheats page: its three places answered on the globe, one of them after a wrong tap, pass
// the quiz, which the save holds complete; the learning log holds each answer with its question.
TEST_F(HostProgramTest, TheHuntQuizScriptFindsThePlacesOnTheGlobe) {
    Outcome const run = Module("--cheats on --script '" GT_SCRIPTS_DIR "/hunt-quiz.txt' --out '" +
                               Path("hunt-quiz") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    // The quiz menu's first visit speaks its introduction to its end before the quiz starts.
    std::string::size_type const greeting = run.err.find("voice/FE_GEN__QUIZM_INTRO_005");
    ASSERT_NE(greeting, std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Activator Found: Globe Symbols", greeting), std::string::npos)
        << run.err;
    std::string const save = ReadText(Path("profiles/player1/quizsave.save"));
    for (char const* const quiz :
         {"Globe Symbols\"/>\n\t\t<uiQuizState value=\"2\"",
          "Countries of Africa\"/>\n\t\t<uiQuizState value=\"1\""}) {
        EXPECT_NE(save.find(quiz), std::string::npos) << quiz << "\n" << save;
    }
    std::string const log = ReadText(Path("profiles/player1/learninglog.jsonl"));
    std::string::size_type const area = log.find("\"name\":\"TH\"");
    ASSERT_NE(area, std::string::npos) << log;
    std::string::size_type const wrong = log.find("\"record\":\"WrongAnswer\"", area);
    ASSERT_NE(wrong, std::string::npos) << log;
    EXPECT_NE(log.substr(wrong, log.find('\n', wrong) - wrong).find("\"question\":\"Sahara_Desert\""),
              std::string::npos)
        << log;
    // Each place's right answer is a line of its own.
    std::string const right = "{\"record\":\"CorrectAnswer\"";
    for (char const* const question : {"Equator", "Sahara_Desert", "Africa"}) {
        std::string const answer =
            std::string("\"question\":\"") + question + "\",\"answer\":\"" + question + "\"}";
        std::string::size_type const at = log.find(answer, area);
        ASSERT_NE(at, std::string::npos) << question << "\n" << log;
        std::string::size_type const line = log.rfind('\n', at) + 1;
        EXPECT_EQ(log.compare(line, right.size(), right), 0) << question;
    }
    EXPECT_NE(ActivityExitAfter(log, area).find("\"exitCode\":1"), std::string::npos) << log;
}

// An explorer's treasure hunt from the game menu on a fresh profile: the tutorial's marker beside
// Poland starts the Viking Coin's timed hunt, whose three children's places are all tapped before
// the time runs out; the guide counts three, the hunt's last line is said, and the points it
// awards (20 a place) are the save's only explorer points. The learning log holds the hunt won.
TEST_F(HostProgramTest, TheHuntExplorerScriptFindsEveryChildrensPlaceInTime) {
    Outcome const run = Module("--script '" GT_SCRIPTS_DIR "/hunt-explorer.txt' --out '" +
                               Path("hunt-explorer") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string const& err = run.err;
    std::string::size_type const hunt = err.find("Activator Found: Viking Coin");
    ASSERT_NE(hunt, std::string::npos) << err;
    std::string::size_type at = err.find("****Creating Treasure Hunt: Timer Bar****", hunt);
    ASSERT_NE(at, std::string::npos) << err;
    for (char const* const place : {"Amsterdam", "Naples", "Madrid"}) {
        at = err.find(std::string("(Kids in ") + place + ") selected", at);
        ASSERT_NE(at, std::string::npos) << place << "\n" << err;
        at = err.find("voice/EM_GEN_THUNT_LOGIC_001", at);
        ASSERT_NE(at, std::string::npos) << place << "\n" << err;
    }
    // The time-out's count of places found, then the hunt's own last line, before it goes.
    for (char const* const line :
         {"voice/EM_GEN_THUNT_LOGIC_012", "voice/GG_GEN_NUM_DATA_003",
          "voice/EM_THUNT_COIN_END_001", "****Deleting Treasure Hunt: Timer Bar****",
          "voice/TT_GEN_EMODE_CONT_008"}) {
        at = err.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << err;
    }
    std::string const save = ReadText(Path("profiles/player1/gamesave.save"));
    EXPECT_NE(save.find("<m_uiNumExplorerPoints value=\"60\"/>"), std::string::npos) << save;
    EXPECT_NE(save.find("<m_bFirstTimeExplorerMode value=\"0\"/>"), std::string::npos) << save;
    std::string const log = ReadText(Path("profiles/player1/learninglog.jsonl"));
    std::string::size_type const area = log.find("\"name\":\"TH\"");
    ASSERT_NE(area, std::string::npos) << log;
    EXPECT_NE(ActivityExitAfter(log, area).find("\"exitCode\":1"), std::string::npos) << log;
    for (char const* const shot :
         {"fact", "land", "marker", "hunt", "found", "time-low", "time-out", "points", "end"}) {
        Load(Path(std::string("hunt-explorer/") + shot + ".png"));
    }
}

// Progress by the cheats page: "Every adventure card" earns every card, which earns the badge for
// every card, whose pop-up a touch sends away; "Every badge" leaves each badge earned in the badges
// menu, and in the save the title writes.
TEST_F(HostProgramTest, TheProgressScriptEarnsBadgesThroughTheCheatsPage) {
    Outcome const run = Module("--cheats on --script '" GT_SCRIPTS_DIR "/progress.txt' --out '" +
                               Path("progress") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Profile: player 1 earned badge 7\n"), std::string::npos) << run.err;
    EXPECT_GT(capture::Compare(Load(Path("progress/badge.png")),
                               Load(Path("progress/badge-gone.png")), 0)
                  .differingPixels,
              100u);
    Load(Path("progress/badge-final.png"));
    std::string const save = ReadText(Path("profiles/player1/badgesave.save"));
    EXPECT_EQ(save.find("<bUnlocked value=\"0\"/>"), std::string::npos) << save;
    EXPECT_NE(save.find("<bUnlocked value=\"1\"/>"), std::string::npos) << save;
}

// The headquarters chosen on the globe on a fresh profile, which the guides' first story leads to
// (skipped with A; the save keeps it played): the title tapped after the tutorial is stored, and
// the front end, built only then, comes after B.
TEST_F(HostProgramTest, TheHeadquartersScriptChoosesATitleOnTheGlobe) {
    Outcome const run = Module("--script '" GT_SCRIPTS_DIR "/headquarters.txt' --out '" +
                               Path("headquarters") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string::size_type const story = run.err.find("voice/NIS_FE_LINE_001");
    ASSERT_NE(story, std::string::npos) << run.err;
    std::string::size_type const globe = run.err.find("World: Creating Globe Zones", story);
    ASSERT_NE(globe, std::string::npos) << run.err;
    std::string::size_type const menu = run.err.find("Creating Main Menu");
    EXPECT_NE(menu, std::string::npos) << run.err;
    EXPECT_GT(menu, globe) << run.err;
    std::string const save = ReadText(Path("profiles/player1/gamesave.save"));
    EXPECT_NE(save.find("<strHQLocation value=\"SouthAmerica\"/>"), std::string::npos) << save;
    EXPECT_NE(save.find("<m_bHasPlayedFrontendNis value=\"1\"/>"), std::string::npos) << save;
    // The front end's main menu after B, not the globe.
    EXPECT_GT(capture::Compare(Load(Path("headquarters/chosen.png")),
                               Load(Path("headquarters/menu.png")), 0)
                  .differingPixels,
              10000u);
}

// The sample script: Europe chosen as the headquarters at the first choice, the front end, and
// the quit question's Yes leaving the title; the next start reads the headquarters back.
TEST_F(HostProgramTest, TheSampleScriptChoosesAHeadquartersThatTheNextStartReads) {
    Outcome const run = Module("--script '" GT_MODULE_SCRIPT "' --out '" + Path("shots") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    // The loading picture, drawn while the front end is built, is the title's picture (as its
    // texture and the image view draw it, colours within 16).
    capture::Image const loading = Load(Path("shots/loading.png"));
    capture::Difference const difference = capture::Compare(loading, Load(GT_LOADING_PICTURE), 16);
    EXPECT_TRUE(difference.Matches())
        << difference.differingPixels << " pixels differ, worst by " << difference.worstChannel;
    // The quit question came over the menu: the two shots differ, but not everywhere (the
    // hangar's monitor is behind both).
    unsigned const question =
        capture::Compare(Load(Path("shots/menu.png")), Load(Path("shots/question.png")), 0)
            .differingPixels;
    EXPECT_GT(question, 1000u);
    EXPECT_LT(question, 320u * 240u);
    EXPECT_NE(run.out.find("globetrotter-host: the title left\n"), std::string::npos) << run.out;
    std::string const save = ReadText(Path("profiles/player1/gamesave.save"));
    EXPECT_NE(save.find("<strHQLocation value=\"Europe\"/>"), std::string::npos) << save;
    // The learning log holds the run's title scope, opened with the sample title's meta.inf and
    // closed by the quit question's Yes, which the device gives the reason "user" (1).
    std::string const log = ReadText(Path("profiles/player1/learninglog.jsonl"));
    EXPECT_EQ(log.rfind("{\"record\":\"TitleStart\",\"time\":0,\"productID\":397502,", 0), 0u)
        << log;
    EXPECT_EQ(TitleExitReason(log), 1) << log;

    // The next start: with the story seen and a headquarters stored, the front end follows the
    // opening, and the headquarters choice does not come again.
    Outcome const next =
        Module("--script '" GT_SCRIPTS_DIR "/opening-skip.txt' --out '" + Path("next") + "'");
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_NE(next.err.find("NisState: closed; state 2 follows\n"), std::string::npos) << next.err;
    EXPECT_NE(next.err.find("Creating Main Menu\n"), std::string::npos) << next.err;
    EXPECT_EQ(next.err.find("World: Creating Globe Zones"), std::string::npos) << next.err;
}

TEST_F(HostProgramTest, TheGuestLeavesNoSaveBehind) {
    Outcome const run =
        Module("--player 3 --script '" GT_MODULE_SCRIPT "' --out '" + Path("shots") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    // The guest's choice was saved during the run, in the package's local data, and wiped at
    // the exit; no profile directory was made for the guest.
    EXPECT_NE(run.err.find("GameData::Save()"), std::string::npos);
    EXPECT_NE(run.err.find("GameData: Clearing Save Data: gamesave.save\n"), std::string::npos);
    EXPECT_FALSE(Exists(Path("profiles/localdata/globetrotter/gamesave.save")));
    EXPECT_FALSE(Exists(Path("profiles/player3")));
    EXPECT_FALSE(Exists(Path("profiles/player1/gamesave.save")));
    // Nor is a title scope logged for the guest.
    EXPECT_FALSE(Exists(Path("profiles/localdata/globetrotter/learninglog.jsonl")));
}

// A guest's run cut off before its exit leaves its saves (here a player's whole progress, each
// save with its copy): the next guest starts with none of it, and leaves nothing either.
TEST_F(HostProgramTest, AGuestStartsAfreshOverTheSavesACutOffGuestLeft) {
    Outcome const player =
        Module("--script '" GT_MODULE_SCRIPT "' --out '" + Path("player") + "'");
    ASSERT_EQ(player.status, 0) << player.err;
    std::string const guest = Path("profiles/localdata/globetrotter/");
    mkdir(Path("profiles/localdata").c_str(), 0755);
    mkdir(guest.c_str(), 0755);
    std::vector<std::string> left;
    if (DIR* const directory = opendir(Path("profiles/player1").c_str())) {
        while (dirent const* const entry = readdir(directory)) {
            std::string const name = entry->d_name;
            if (name.find(".save") != std::string::npos) {
                ASSERT_TRUE(WriteFile(guest + name, ReadText(Path("profiles/player1/" + name))));
                left.push_back(name);
            }
        }
        closedir(directory);
    }
    ASSERT_NE(std::find(left.begin(), left.end(), "gamesave.save.bak"), left.end());
    // Every save a guest's play can leave, named here rather than taken from the game's list of
    // owners, so that an owner the game forgets to wipe is found.
    for (std::string const base :
         {"missionsave", "quizsave", "cardssave", "funfactssave", "badgesave", "gamesave"}) {
        std::vector<std::string> names = {base + ".save"};
        if (base != "badgesave" && base != "gamesave") {
            for (int pack = 0; pack < 4; ++pack) {
                names.push_back(base + ".save_expan_" + std::to_string(pack));
            }
        }
        for (std::string const& name : names) {
            for (std::string const& file : {name, name + ".bak"}) {
                if (std::find(left.begin(), left.end(), file) == left.end()) {
                    ASSERT_TRUE(WriteFile(guest + file, "<savegame/>\n"));
                    left.push_back(file);
                }
            }
        }
    }

    Outcome const run = Module("--player 3 --script '" GT_SCRIPTS_DIR
                               "/opening-skip.txt' --out '" + Path("guest") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::size_t const wiped = run.err.find("GameData: Clearing Save Data: gamesave.save\n");
    EXPECT_LT(wiped, run.err.find("GAME SAVE DATA NOT FOUND")) << run.err;
    EXPECT_EQ(run.err.find("is read instead"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("NisState: closed; state 2 follows\n"), std::string::npos) << run.err;
    for (std::string const& name : left) {
        EXPECT_FALSE(Exists(guest + name)) << name;
    }
}

TEST_F(HostProgramTest, TheSettingsFileAndTheCommandLineSetTheDevice) {
    WriteFile(Path("profiles/host-settings.txt"),
              "# two players\nplayer = 2\ngrade 2 = 255\ngrade 1 = 0\nlocale = en-gb\n");
    Outcome const fromFile = Module("'" + Path("a/frame.png") + "' --frames 5");
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_NE(fromFile.err.find("Grade=255\n"), std::string::npos) << fromFile.err;
    // The command line wins for one run; the file stays as it was.
    Outcome const overridden =
        Module("'" + Path("b/frame.png") + "' --frames 5 --player 1 --cheats on");
    ASSERT_EQ(overridden.status, 0) << overridden.err;
    EXPECT_NE(overridden.err.find("Grade=0\n"), std::string::npos) << overridden.err;
    EXPECT_EQ(ReadText(Path("profiles/host-settings.txt")).find("cheats"), std::string::npos);

    struct Case {
        std::string m_sArguments;
        char const* m_sError;
    };
    Case const cases[] = {
        {"--cheats maybe", "--cheats takes on or off, not \"maybe\""},
        {"--grade 300", "--grade takes 255 before kindergarten, 0 kindergarten or 1 to 8"},
        {"--player 7", "--player takes a whole number 0 to 3 (3 the guest), not \"7\""},
        {"--player -5", "--player takes a whole number 0 to 3 (3 the guest), not \"-5\""},
        {"--download '" + Path("no-such-pack") + "'", "--download: no directory"},
        {"--frames 0", "--frames takes a whole number 1 to 216000 (an hour), not \"0\""},
        {"--frames 216001", "--frames takes a whole number 1 to 216000"},
        {"--scale 9", "--scale takes a whole number 1 to 8, not \"9\""},
        // NaN once passed every comparison and ran for ever; 0.001 s rounded to no frame at
        // all and ran the default 3 seconds.
        {"--seconds nan", "--seconds takes a number of seconds from 0.01 to 3600, not \"nan\""},
        {"--seconds 0.001", "--seconds takes a number of seconds from 0.01 to 3600"},
        {"--script '" + Path("") + "'", ": Is a directory"},
        {"--bogus", "usage: globetrotter-host"},
    };
    for (Case const& c : cases) {
        Outcome const bad = Module(c.m_sArguments);
        EXPECT_EQ(bad.status, 2) << c.m_sArguments;
        EXPECT_NE(bad.err.find(c.m_sError), std::string::npos) << bad.err;
    }
}

// The settings file: refused with the line that is wrong, or taken with a warning that names it.
TEST_F(HostProgramTest, TheSettingsFileIsCheckedLineByLine) {
    struct Case {
        char const* m_sText;
        int m_iStatus;
        char const* m_sMessage;
    };
    Case const cases[] = {
        {"player = 1\nvolume = 11\n", 2, "host-settings.txt: line 2: unknown setting \"volume\""},
        {"player = 7\n", 2, "host-settings.txt: line 1: \"7\" is no player (0 to 3, 3 the guest)"},
        {"grade -5 = 2\n", 2, "host-settings.txt: line 1: \"-5\" is no player"},
        {"locale = english\n", 0,
         "host-settings.txt: line 1: warning: the locale \"english\" is no language-country code"},
        // A byte-order mark, as some editors write, is no part of the first key.
        {"\xEF\xBB\xBFgrade 1 = 6\n", 0, "Grade=6\n"},
    };
    for (Case const& c : cases) {
        WriteFile(Path("profiles/host-settings.txt"), c.m_sText);
        Outcome const run = Module("'" + Path("run/frame.png") + "' --frames 2");
        EXPECT_EQ(run.status, c.m_iStatus) << c.m_sText << run.err;
        EXPECT_NE(run.err.find(c.m_sMessage), std::string::npos) << c.m_sText << run.err;
    }
    // A directory in the file's place is refused, not read.
    std::remove(Path("profiles/host-settings.txt").c_str());
    mkdir(Path("profiles/host-settings.txt").c_str(), 0755);
    Outcome const directory = Module("--frames 2");
    EXPECT_EQ(directory.status, 2);
    EXPECT_NE(directory.err.find("host-settings.txt: Is a directory"), std::string::npos)
        << directory.err;
}

// A signal ends the run as the device's system ends a title: the title is exited, with the
// reason "system" (logged as 3), and the program's status names the signal.
TEST_F(HostProgramTest, ASignalExitsTheTitleForTheSystem) {
    std::string const log = Path("profiles/player1/learninglog.jsonl");
    pid_t const pid = Start(
        "--profiles '" + Path("profiles") + "' '" + Path("run/frame.png") + "' --frames 216000",
        "");
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(WaitForText(log, "\"TitleStart\""));
    kill(pid, SIGTERM);
    Outcome const run = Finish(pid);
    EXPECT_EQ(run.status, 128 + SIGTERM) << run.err;
    EXPECT_EQ(TitleExitReason(ReadText(log)), 3) << ReadText(log);
}

// A bare output name is a file in the current directory, and so is a bare module name, rather
// than a library for dlopen to look for on its search path.
TEST_F(HostProgramTest, BareNamesAreFilesInTheCurrentDirectory) {
    mkdir(Path("here").c_str(), 0755);
    ASSERT_EQ(symlink(GT_MODULE, Path("here/libcopy.so").c_str()), 0);
    Outcome const run =
        Module("frame.png --frames 2 --module libcopy.so", "cd '" + Path("here") + "' &&");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Exists(Path("here/frame.png")));
    EXPECT_TRUE(Exists(Path("here/frame.wav")));
}

TEST_F(HostProgramTest, TheHelpIsOnePageOnStandardOutput) {
    Outcome const help = Run("--help", "");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (char const* const part : {"--engine-demo", "--frames N", "--profiles D", "--language L",
                                   "--window", "0.50 tap 160 120", "GT_TITLE_PATH"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
}

// A title that cannot start is named with its path, fails the run, and leaves no sound file.
TEST_F(HostProgramTest, ATitleThatCannotStartFailsTheRunAndWritesNoSound) {
    WriteFile(Path("damaged/data.arc"), std::string(40, 'x'));
    mkdir(Path("empty").c_str(), 0755);
    struct Case {
        std::string m_sEnvironment;
        std::string m_sArguments;
        std::string m_sError;
    };
    Case const cases[] = {
        {"GT_TITLE_PATH='" + Path("empty") + "'", "",
         "the title's archive " + Path("empty") + "/data.arc cannot be read: No such file"},
        {"GT_TITLE_PATH='" + Path("damaged") + "'", "",
         "the title's archive " + Path("damaged") + "/data.arc is not a valid archive"},
        {"", "--module '" + Path("missing.so") + "'", "missing.so: cannot open shared object"},
    };
    for (Case const& c : cases) {
        Outcome const run = Module("'" + Path("run/frame.png") + "' --frames 2 " + c.m_sArguments,
                                   c.m_sEnvironment);
        EXPECT_EQ(run.status, 1) << c.m_sError;
        EXPECT_NE(run.err.find(c.m_sError), std::string::npos) << run.err;
        EXPECT_FALSE(Exists(Path("run/frame.wav"))) << c.m_sError;
    }
}

// A save the title cannot write is named with its path, and the run's status says so.
TEST_F(HostProgramTest, ASaveThatCannotBeWrittenFailsTheRun) {
    // A directory where the game save goes: the new file cannot replace it.
    mkdir(Path("profiles").c_str(), 0755);
    mkdir(Path("profiles/player1").c_str(), 0755);
    mkdir(Path("profiles/player1/gamesave.save").c_str(), 0755);
    Outcome const run = Module("--script '" GT_MODULE_SCRIPT "' --out '" + Path("shots") + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("globetrotter-host: " + Path("profiles/player1/gamesave.save") +
                           " was not saved"),
              std::string::npos)
        << run.err;
}

}  // namespace
