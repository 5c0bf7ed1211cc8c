// The learning log's outline: scopes indented with their answers, hints, rewards and level
// changes, exits named after the scope they close, and damaged lines named and left out.
#include "logview/LogView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Empty description, hint text, question and answer fields are left out of the outline, as are the
// title's type and the activity's zero score, so the second CorrectAnswer shows only its number.
TEST(LogViewTest, ScopesAreIndentedWithWhatHappenedInThem) {
    std::string const log =
        R"({"record":"TitleStart","time":0,"productID":127757,"partNumber":"GT-0042","version":"1.2.3","titleType":1})"
        "\n"
        R"({"record":"GameStart","time":1200,"name":"MMM"})"
        "\n"
        R"({"record":"GameAreaStart","time":1500,"name":"DM"})"
        "\n"
        R"({"record":"ActivityStart","time":1500,"name":"DM","description":"","data":"1"})"
        "\n"
        R"({"record":"WrongAnswer","time":2250,"number":12,"question":"Brazil","answer":"Asia"})"
        "\n"
        R"({"record":"HintRequest","time":3000,"number":12,"text":""})"
        "\n"
        R"({"record":"CorrectAnswer","time":4000,"number":12,"question":"Brazil","answer":"South America"})"
        "\n"
        R"({"record":"CorrectAnswer","time":4100,"number":13,"question":"","answer":""})"
        "\n"
        R"({"record":"ActivityExit","time":5000,"score":0,"exitCode":1})"
        "\n"
        R"({"record":"GameAreaExit","time":5000})"
        "\n"
        R"({"record":"AchievementEarned","time":5100,"number":34})"
        "\n"
        R"({"record":"LevelUp","time":5100,"level":"3"})"
        "\n"
        R"({"record":"GameExit","time":6000})"
        "\n"
        R"({"record":"NavAreaStart","time":6100,"name":"Say \"hi\"\n\u00e9"})"
        "\n"
        R"({"record":"NavAreaExit","time":6200})"
        "\n"
        R"({"record":"TitleExit","time":75025,"reason":1})"
        "\n";
    std::vector<std::string> problems;
    // Times are thousandths of a second, printed as seconds with three decimals and right-aligned
    // in 13 columns (1200 becomes "        1.200"). Each open scope adds two spaces after the two
    // that follow the time. Exits repeat the name of the start they close. The reward and level
    // change sit at the game's depth because the area closed before them.
    EXPECT_EQ(logview::Outline(log, problems),
              "        0.000  title started: product 127757, part number \"GT-0042\", version "
              "\"1.2.3\"\n"
              "        1.200    game \"MMM\"\n"
              "        1.500      game area \"DM\"\n"
              "        1.500        activity \"DM\", data \"1\"\n"
              "        2.250          wrong answer #12: question \"Brazil\", answer \"Asia\"\n"
              "        3.000          hint #12\n"
              "        4.000          correct answer #12: question \"Brazil\", answer \"South "
              "America\"\n"
              "        4.100          correct answer #13\n"
              "        5.000        end of activity \"DM\": won (code 1)\n"
              "        5.000      end of game area \"DM\"\n"
              "        5.100      reward 34\n"
              "        5.100      level up to \"3\"\n"
              "        6.000    end of game \"MMM\"\n"
              "        6.100    navigation area \"Say \\\"hi\\\"\\n\xC3\xA9\"\n"
              "        6.200    end of navigation area \"Say \\\"hi\\\"\\n\xC3\xA9\"\n"
              "       75.025  title ended: the user left (reason 1)\n");
    // A well-formed log reports no problems.
    EXPECT_TRUE(problems.empty());
}

TEST(LogViewTest, DamagedLinesAreNamedAndLeftOut) {
    // Eleven lines counted from 1, including the empty fourth one, which is not reported; the last
    // line has no newline and is still read.
    std::string const log =
        R"({"record":"TitleStart","time":0,"productID":80085,"partNumber":"P","version":"V","titleType":1})"
        "\n"
        R"({"record":"GameStart","time":10,"na)"  // cut short by a crash
        "\n"
        R"({"record":"GameStart","time":20,"name":"XX"})"
        "\n"
        "\n"
        R"({"record":"GameAreaStart","time":30})"
        "\n"
        R"({"record":"Teleport","time":40})"
        "\n"
        R"({"record":"GameAreaExit","time":-5})"
        "\n"
        "\x01\xFF garbage\n"
        R"({"record":"GameExit","time":50} trailing)"
        "\n"
        R"({"record":"ActivityExit","time":60,"score":0,"exitCode":5})"
        "\n"
        R"({"record":"GameExit","time":70})";
    std::vector<std::string> problems;
    // Only the title, the second GameStart and the two later exits survive. The stray ActivityExit
    // prints at the depth inside the game with "(none was open)", exit code 5 reads "the system
    // ended it", and time 60 shows as 0.060.
    EXPECT_EQ(logview::Outline(log, problems),
              "        0.000  title started: product 80085, part number \"P\", version \"V\"\n"
              "        0.020    game \"XX\"\n"
              "        0.060      end of activity (none was open): the system ended it (code 5)\n"
              "        0.070    end of game \"XX\"\n");
    // Each skipped line is reported with its number: the cut JSON (2), the area start lacking its
    // name (5), the unknown kind (6), the negative time (7), the non-JSON bytes (8) and the text
    // after the object (9).
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "line 2: not a record of the learning log, skipped",
                            "line 5: a GameAreaStart record without its fields, skipped",
                            "line 6: unknown record kind \"Teleport\", skipped",
                            "line 7: no record kind and time, skipped",
                            "line 8: not a record of the learning log, skipped",
                            "line 9: not a record of the learning log, skipped",
                        }));
}

}  // namespace
