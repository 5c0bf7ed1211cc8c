// Supply delivery on a scratch title: a quick layout with the five tiles and cells, content and
// path files written by each test, a small vehicle sprite pack; the tiles handled through the
// calls the view tree makes and the input's pointer, frames on the audio stand-in's virtual clock.
#include "RecordingOutros.h"
#include "StatsFixture.h"

#include "events/GameState.h"
#include "events/QuizOutro.h"
#include "events/SupplyDeliver.h"
#include "gfx/Sprite.h"
#include "gui/Event.h"
#include "learning/Logger.h"
#include "support/Files.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using math::Fixed;
using statstest::StatsTest;

// Layout written as the layout file in SetUp. The cells carry no x or y, so every cell position
// the tests read is the one the game sets from the content. The five icon images stand in a row at
// y = 200, the tray, and slot k's icon and cell share the number k.
constexpr char kLayout[] = R"xml(<view name="sd" size="full">
  <image name="background" image="none.png" x="0" y="0" size="320,240"/>
  <view name="timer_frame" x="10" y="10" size="100,10"/>
  <view name="timer_fluid" x="10" y="10" size="100,10"/>
  <view name="cell1" size="20,20"/><view name="cell2" size="20,20"/>
  <view name="cell3" size="20,20"/><view name="cell4" size="20,20"/>
  <view name="cell5" size="20,20"/>
  <image name="icon1" image="none.png" x="10" y="200" size="20,20"/>
  <image name="icon2" image="none.png" x="40" y="200" size="20,20"/>
  <image name="icon3" image="none.png" x="70" y="200" size="20,20"/>
  <image name="icon4" image="none.png" x="100" y="200" size="20,20"/>
  <image name="icon5" image="none.png" x="130" y="200" size="20,20"/>
  <view name="stylus" x="0" y="0" size="8,8"/>
</view>
)xml";

// Five tiles A..E, their cells at x = 100, 130, .. 220.
constexpr char kElements[] = R"xml(<elements><bg src="bg/one.png"/><bg src="bg/two.png"/>
  <icon src_icon="t/A.png" dst_icon="x" dst_icon_pos="100 20 0"/>
  <icon src_icon="t/B.png" dst_icon="x" dst_icon_pos="130,20,0"/>
  <icon src_icon="t/C.png" dst_icon="x" dst_icon_pos="160 20 0"/>
  <icon src_icon="t/D.png" dst_icon="x" dst_icon_pos="190 20 0"/>
  <icon src_icon="t/E.png" dst_icon="x" dst_icon_pos="220 20 0"/>
  <vehicle name="Truck" src_atlas="vehicles/truck.anim"/></elements>)xml";

// With the content's two backgrounds, bg_id 2 gives a picture starting "bg/two."; the cases with
// bg_id 0 and 3 end the game, so the id counts from 1. VO_Q is the line heard again when the first
// hint replays the intro.
constexpr char kQuestion[] = "<question bg_id=\"2\" vo=\"VO_Q\"/>";
// Only the dialog of type "end" is kept: the content test expects one end line, VO_END, and the
// intro dialog is left out.
constexpr char kEnd[] = "<dialog vo=\"VO_END\" type=\"end\"/><dialog vo=\"VO_HI\" type=\"intro\"/>";

// A file whose top holds one element of the tag named g1 (after a decoy g0) of these children.
std::string File(char const* const tag, std::string const& children) {
    // For example, File("game", "<x/>") gives <top><game name="g0"/><game
    // name="g1"><x/></game></top>. The empty g0 comes first, so a reader that took the first
    // element of the tag would find nothing, and every game here is "g1".
    std::string const open = std::string("<") + tag + " name=\"";
    std::string const close = std::string("</") + tag + ">";
    return "<top>" + open + "g0\"/>" + open + "g1\">" + children + close + "</top>";
}

// Each pair becomes one point with slope 0.5. For example, {{10, 100}} gives <point x="10" y="100"
// slope="0.5"/>. An empty list gives no text, which is the "no path" case below.
std::string Points(std::vector<std::pair<int, int>> const& points) {
    std::string text;
    for (auto const& p : points) {
        text += "<point x=\"" + std::to_string(p.first) + "\" y=\"" + std::to_string(p.second) +
                "\" slope=\"0.5\"/>";
    }
    return text;
}

// One-based names matching the layout's icon1..icon5 and cell1..cell5; the game's m_aTiles and
// m_aCells index the same slot as number - 1.
std::string Icon(int const slot) {
    return "icon" + std::to_string(slot);
}
std::string Cell(int const slot) {
    return "cell" + std::to_string(slot);
}

using RecordingDeliver = RecordingOutros<SupplyDeliver>;

// Fixture for the scratch title. The pointer and button query in io::Input are statics, so SetUp
// and TearDown both reset them.
class SupplyDeliverTest : public StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        // The layout has to be on the title before any game is built from it.
        WriteText(SupplyDeliver::kLayoutFile, kLayout);
        // Tile pictures for A..E and the second background, each an 8x8 picture.
        for (char const* const picture : {"t/A", "t/B", "t/C", "t/D", "t/E", "bg/two"}) {
            WriteTitle(std::string(picture) + ".oot", landview::Picture(8, 8, {90, 60, 30, 255}));
        }
        // One animation named Truck_i for each direction index, matching the vehicle name "Truck"
        // in the content. The path test expects Truck_4 when the vehicle faces straight up.
        std::vector<std::string> anims;
        for (int i = 0; i < SupplyDeliver::kDirections; ++i) {
            anims.push_back("Truck_" + std::to_string(i));
        }
        landview::WriteSpritePack(m_title, "vehicles/truck.anim", landview::AnimsText(anims, true),
                                  16, 16, landview::Picture(16, 16, {200, 200, 0, 255}));
        // Minigame grades 10, 20 and 40. The win test expects the total to rise by 10 at every
        // level it tries.
        std::vector<int> values(ExplorerPoints::kValueCount, 0);
        values[ExplorerPoints::kMinigameGrade0] = 10;
        values[ExplorerPoints::kMinigameGrade1] = 20;
        values[ExplorerPoints::kMinigameGrade2] = 40;
        BuildPlaneAndPoints(values);
        // The fixture owns the badge system, and the static instance points at it for the test's
        // length.
        m_pBadges = std::make_unique<BadgeSystem>();
        BadgeSystem::m_pInstance = m_pBadges.get();
        // Created before any game. The answers the game logs are read back from the profile's
        // learninglog.jsonl by Count.
        m_pLogger = new CLogger;
        // Defaults for every test: no tutorial, level 1, no wins counted yet, stylus up, no
        // button.
        m_data.m_bSDFirstTime = false;
        m_data.m_iCurrLevel = 1;
        m_data.m_iSDNumSuccess = 0;
        io::Input::s_bPointerDown = false;
        io::Input::s_uiQuery = 0;
        // Default content and path for game "g1". Tests that rewrite either file do it before
        // constructing their game.
        WriteGame(std::string(kElements) + kQuestion + kEnd);
        // Two segments: right along y = 100 from x 10 to 60, then up to y 50.
        WritePath({{10, 100}, {60, 100}, {60, 50}});
        support::ClearCaptured();
    }
    // Resets the shared input statics so that the next test does not start with the pointer down
    // or A held.
    void TearDown() override {
        io::Input::s_bPointerDown = false;
        io::Input::s_uiQuery = 0;
        delete m_pLogger;
        StatsTest::TearDown();
    }

    void WriteGame(std::string const& children) {
        WriteText(SupplyDeliver::kContentFile, File("game", children));
    }
    void WritePath(std::vector<std::pair<int, int>> const& points) {
        WriteText(SupplyDeliver::kPathFile, File("mission", Points(points)));
    }

    // Runs frames until the game reaches state, for at most limit frames (600 if not given).
    // Returns false if the limit comes first.
    bool UntilState(SupplyDeliver& game, int const state, int const limit = 600) {
        return RunUntil(game, [&] { return game.m_eState == state; }, limit);
    }
    // The ASSERT here only returns from Start, since gtest's fatal assertions leave just the
    // function they are in. A test whose game never reaches play carries on and fails at its later
    // checks.
    void Start(SupplyDeliver& game) {
        game.Enter();
        ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    }

    // Builds one string Param for each name, pointing into that name's buffer. names is taken by
    // value, so the buffers live until game.Call returns. The bool is the game's answer, which the
    // tests read as whether the call was acted on; for example, LeavedCell returns false at level
    // 0.
    static bool Call(SupplyDeliver& game, char const* const function,
                     std::vector<std::string> names) {
        std::vector<gui::Param> params;
        for (std::string& name : names) {
            params.push_back(gui::Param{gui::Param::kString, &name[0], 0});
        }
        return game.Call(function, params.data(), static_cast<int>(params.size()));
    }
    static bool Down(SupplyDeliver& game, int const tile) {
        return Call(game, "StylusDownOnIcon", {Icon(tile)});
    }
    // The second name is the icon with the cell's own number, not the dragged tile's. The
    // wrong-cell drops below still land the dragged tile.
    static bool Over(SupplyDeliver& game, int const cell) {
        return Call(game, "StylusDownOnCell", {Cell(cell), Icon(cell)});
    }
    static bool Leave(SupplyDeliver& game, int const cell) {
        return Call(game, "LeavedCell", {Cell(cell)});
    }
    // Called with no names; it returns true only when the tile can go back to the tray.
    static bool Tray(SupplyDeliver& game) { return Call(game, "TouchedSrcCell", {}); }

    // The tile picked up, moved over the stylus and let go over the cell.
    void Drag(SupplyDeliver& game, int const tile, int const cell) {
        // Down picks the tile up. The two touches 5 px apart give the drag a move before the
        // stylus enters the cell. Lift then drops the tile over the cell last entered.
        Down(game, tile);
        Touch(game, 150, 150);
        Touch(game, 155, 150);
        Over(game, cell);
        Lift(game);
    }
    // A tap on the tile lying in the cell.
    void TapIn(SupplyDeliver& game, int const tile, int const cell) {
        // Press on the tile, release over the cell, lift. This is the tap that turns a tile at
        // levels 0 and 2 and does nothing at level 1.
        Down(game, tile);
        Call(game, "StylusUpOnCell", {Cell(cell)});
        Lift(game);
    }
    // Taps until the tile lying in its own cell is done; the taps it took.
    int Finish(SupplyDeliver& game, int const tile) {
        // The cap of 8 stops a tile that never becomes done from looping forever; a needed turn
        // count is 1 to 3. A tile already done returns 0 taps.
        int taps = 0;
        while (game.m_aTiles[tile - 1].m_eTileState != SupplyDeliver::TS_DONE && taps < 8) {
            TapIn(game, tile, tile);
            ++taps;
        }
        return taps;
    }
    // Every tile dropped into its own cell and turned upright.
    void Solve(SupplyDeliver& game) {
        for (int k = 1; k <= SupplyDeliver::kTiles; ++k) {
            // Skips the drag for tiles that already lie in a cell, such as level 0's, which start
            // in their own cells.
            if (game.m_aTiles[k - 1].m_eTileState == SupplyDeliver::TS_TRAY) {
                Drag(game, k, k);
            }
            Finish(game, k);
        }
    }

    int Count(std::string const& what) const {
        std::string const log = support::ReadText(m_title.Profile("learninglog.jsonl"));
        int n = 0;
        // Counts every match, searching again one character past each one. Each call reads the
        // whole log file again.
        for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) {
            ++n;
        }
        return n;
    }
    int Right() const { return Count("\"CorrectAnswer\""); }
    int Wrong() const { return Count("\"WrongAnswer\""); }

    // m_vPos is the view's position as laid out, the value the game writes when it places tiles
    // and cells.
    static math::Vec3D Pos(SupplyDeliver const& game, std::string const& name) {
        return game.m_pView->GetSubview(name.c_str())->m_vPos;
    }

    CLogger* m_pLogger = nullptr;
};

TEST_F(SupplyDeliverTest, ContentPairsEachTileWithItsOwnCellInADrawnOrder) {
    std::map<std::string, int> const cellX = {
        {"t/A", 100}, {"t/B", 130}, {"t/C", 160}, {"t/D", 190}, {"t/E", 220}};
    std::set<std::string> firstTiles;
    // Six seeds, each with a new game. The slot order comes from rand, so at least two of them
    // must put a different tile first.
    for (unsigned const seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        std::srand(seed);
        // The second argument is the log id; tests read it back as m_iLogID.
        SupplyDeliver game("g1", 112);
        game.Enter();
        ASSERT_NE(game.m_pQuestion, nullptr);
        // rfind with start 0 is a prefix test; the picture's extension is left open.
        EXPECT_EQ(Picture(game.m_pView->GetSubview("background")).rfind("bg/two.", 0), 0u);
        std::set<std::string> shown;
        for (int k = 1; k <= SupplyDeliver::kTiles; ++k) {
            std::string picture = Picture(game.m_pView->GetSubview(Icon(k).c_str()));
            // Drops the extension, so "t/A.png" becomes "t/A", a key of cellX.
            picture = picture.substr(0, picture.rfind('.'));
            shown.insert(picture);
            ASSERT_EQ(cellX.count(picture), 1u) << picture;
            // The cell of slot k stands where the listed tile shown in slot k belongs.
            EXPECT_EQ(Pos(game, Cell(k)).x.ToInt(), cellX.at(picture));
            EXPECT_EQ(Pos(game, Cell(k)).y.ToInt(), 20);
        }
        EXPECT_EQ(shown.size(), 5u);
        // m_asSrcIcon[0] is the picture listed for slot 1, drawn anew with each seed.
        firstTiles.insert(game.m_pQuestion->m_asSrcIcon[0]);
        EXPECT_STREQ(game.m_aVehicleName, "Truck");
        // Of kEnd's two dialogs, only the "end" one is listed.
        ASSERT_EQ(game.m_lEndVO.m_uiCount, 1u);
        EXPECT_STREQ(game.m_lEndVO[0], "VO_END");
        game.Exit();
    }
    // The order is drawn anew for each game.
    EXPECT_GT(firstTiles.size(), 1u);
}

TEST_F(SupplyDeliverTest, ContentWithoutAPuzzleEndsTheGameAtOnce) {
    struct Case {
        char const* what;
        char const* id;
        std::string children;
    };
    // kElements without the exact text of tile E's icon element, leaving four tiles.
    std::string const four = std::string(kElements).replace(
        std::string(kElements).find("<icon src_icon=\"t/E.png\""),
        std::string("<icon src_icon=\"t/E.png\" dst_icon=\"x\" dst_icon_pos=\"220 20 0\"/>").size(),
        "");
    // Each case lacks a puzzle: an id not in the file; no question; four tiles; a background id
    // out of 1..2; or the question written before the elements it needs.
    Case const cases[] = {
        {"no such game", "g9", std::string(kElements) + kQuestion},
        {"no question", "g1", kElements},
        {"four tiles", "g1", four + kQuestion},
        {"background 0", "g1", std::string(kElements) + "<question bg_id=\"0\" vo=\"V\"/>"},
        {"background 3", "g1", std::string(kElements) + "<question bg_id=\"3\" vo=\"V\"/>"},
        {"question before its elements", "g1", std::string(kQuestion) + kElements},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        WriteGame(c.children);
        SupplyDeliver game(c.id, 112);
        game.Enter();
        // The game ends during Enter: no question, state MG_DONE, and the event marked done. The
        // flag is cleared so that the next case checks it afresh.
        EXPECT_EQ(game.m_pQuestion, nullptr);
        EXPECT_EQ(game.m_eState, Minigame::MG_DONE);
        EXPECT_TRUE(m_fake.m_bEventDone);
        m_fake.m_bEventDone = false;
        game.Exit();
    }
}

TEST_F(SupplyDeliverTest, PathOfTheGameIsReadAndTheVehicleFacesItsSecondPoint) {
    // The decoy g0 has one point. In g1 only the <point> children count, so <other> is skipped and
    // two points with their slopes are read.
    WriteText(SupplyDeliver::kPathFile,
              "<paths><mission name=\"g0\"><point x=\"1\" y=\"1\"/></mission>"
              "<mission name=\"g1\"><point x=\"10\" y=\"100\" slope=\"1.5\"/><other x=\"5\"/>"
              "<point x=\"10\" y=\"40\" slope=\"-2\"/></mission></paths>");
    SupplyDeliver game("g1", 112);
    game.Enter();
    ASSERT_EQ(game.m_lPath.m_uiCount, 2u);
    EXPECT_EQ(game.m_lPath[1].y, Fixed(40));
    ASSERT_EQ(game.m_lSlopes.m_uiCount, 2u);
    EXPECT_NEAR(game.m_lSlopes[0].ToFloat(), 1.5, 0.001);
    ASSERT_NE(game.m_pVehicle, nullptr);
    // The vehicle starts at the first point. From (10, 100) to (10, 40) y falls by 60, which is
    // straight up the screen, so it shows the direction frame Truck_4.
    EXPECT_EQ(game.m_pVehicle->m_fX, Fixed(10));
    EXPECT_EQ(game.m_pVehicle->m_fY, Fixed(100));
    // Straight up the screen: 90 degrees.
    EXPECT_EQ(static_cast<int>(game.m_pVehicle->GetCurrentAnim(0)),
              game.m_pVehicle->GetAnimIndex("Truck_4"));
    game.Exit();
}

// Direction frames run counterclockwise from the right. Exact multiples of 45 degrees give 0, 2,
// 4, 8, 10 and 12. An angle a little past 0 or 90 degrees takes the next frame (1 or 5), and one a
// little short of 360 gives 15, not 0.
TEST_F(SupplyDeliverTest, DirectionFramesGoRoundFromTheRightTakenUpToTheNextSector) {
    struct Case {
        int dx;
        int dy;
        int frame;
    };
    // The screen's y points down: a negative dy goes up. {100, -18} is 10 degrees, {-17, -100}
    // 100 degrees and {100, 18} 350 degrees.
    Case const cases[] = {
        {10, 0, 0},  {100, -1, 1}, {100, 1, 15}, {100, -18, 1}, {-17, -100, 5}, {100, 18, 15},
        {0, -10, 4}, {-10, 0, 8},  {0, 10, 12},  {10, -10, 2},  {-10, 10, 10},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        // Only the difference between the two points counts; both are placed around (50, 50).
        EXPECT_EQ(SupplyDeliver::DirectionFrame(math::Vec2D(50, 50),
                                                math::Vec2D(50 + c.dx, 50 + c.dy)),
                  c.frame);
    }
}

// Level 0 starts with the tiles in their own cells, turned, with 180 s. Level 1 starts in the
// tray, unturned, with 120 s. Level 2 starts in the tray, turned, with 180 s.
TEST_F(SupplyDeliverTest, LevelsSetUpTheTilesAndTheTime) {
    struct Case {
        int level;
        int limit;
        SupplyDeliver::TILE_STATE state;
        bool turned;
    };
    Case const cases[] = {
        {0, 180, SupplyDeliver::TS_CELL, true},
        {1, 120, SupplyDeliver::TS_TRAY, false},
        {2, 180, SupplyDeliver::TS_TRAY, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.level);
        m_data.m_iCurrLevel = c.level;
        SupplyDeliver game("g1", 112);
        game.Enter();
        EXPECT_EQ(game.m_iSublevel, c.level);
        EXPECT_EQ(game.m_fTimeLimit, Fixed(c.limit));
        for (int t = 0; t < SupplyDeliver::kTiles; ++t) {
            SupplyDeliver::tTile const& tile = game.m_aTiles[t];
            EXPECT_EQ(tile.m_eTileState, c.state);
            if (c.turned) {
                EXPECT_GE(tile.m_iTurns, 1);
                EXPECT_LE(tile.m_iTurns, 3);
                // A turned tile's view rotation is its quarter turns; m_iTurns stays within 1..3.
                EXPECT_EQ(tile.m_pView->m_vRotation.z, SupplyDeliver::QuarterTurns(tile.m_iTurns));
            } else {
                EXPECT_EQ(tile.m_iTurns, 0);
            }
            bool const inCell = c.state == SupplyDeliver::TS_CELL;
            // A cell is free exactly when its tile does not start in it.
            EXPECT_EQ(game.m_aCells[t].m_bFree, !inCell);
            EXPECT_EQ(tile.m_pView->m_vPos, inCell ? Pos(game, Cell(t + 1)) : game.m_avHomePos[t]);
        }
        // At level 0 all five tiles start out waiting in their cells, so five are pending.
        EXPECT_EQ(game.m_lPending.m_uiCount, c.level == 0 ? 5u : 0u);
        game.Exit();
    }
}

TEST_F(SupplyDeliverTest, LevelZeroTilesOnlyTurnAndAreDoneUprightWithoutAnAnswerLogged) {
    m_data.m_iCurrLevel = 0;
    SupplyDeliver game("g1", 112);
    Start(game);
    // The press, leave and moves below must leave the tile where it lies.
    math::Vec3D const at = Pos(game, Icon(1));
    // No tile follows the stylus or leaves its cell.
    Down(game, 1);
    EXPECT_FALSE(Leave(game, 1));
    Touch(game, 150, 150);
    Touch(game, 160, 150);
    Lift(game);
    EXPECT_EQ(Pos(game, Icon(1)), at);
    EXPECT_EQ(game.m_aTiles[0].m_eTileState, SupplyDeliver::TS_CELL);

    for (int k = 1; k <= SupplyDeliver::kTiles; ++k) {
        int const turns = game.m_aTiles[k - 1].m_iTurns;
        // Drains the sounds heard so far, so the check after Finish sees only this tile's.
        Sounds();
        // One tap per quarter turn: the taps needed equal the turns the tile started with.
        EXPECT_EQ(Finish(game, k), turns);
        EXPECT_TRUE(Has(Sounds(), "MG_GEN_SUPDEL_SFX_002"));
        EXPECT_TRUE(game.m_aCells[k - 1].m_pView->IsDisabled());
        // Upright but for the rounding of the turns.
        EXPECT_LE(std::abs(game.m_aTiles[k - 1].m_pView->m_vRotation.z.Raw()), 2);
    }
    EXPECT_EQ(game.m_eState, Minigame::MG_WON);
    EXPECT_EQ(game.m_lPending.m_uiCount, 0u);
    game.Exit();
    // Level 0 tiles are only turned, so no right or wrong answer reaches the log.
    EXPECT_EQ(Right() + Wrong(), 0);
}

TEST_F(SupplyDeliverTest, LevelOneDropsAreAnsweredAndTapsDoNothing) {
    SupplyDeliver game("g1", 112);
    Start(game);
    // Its own cell: done at once.
    Drag(game, 1, 1);
    EXPECT_EQ(game.m_aTiles[0].m_eTileState, SupplyDeliver::TS_DONE);
    // Dropping tile 1 into cell 1 counts one right answer and makes the tile done.
    EXPECT_EQ(game.m_iRight, 1);
    // A wrong cell: the tile stays there and waits.
    Drag(game, 2, 3);
    EXPECT_EQ(game.m_aTiles[1].m_eTileState, SupplyDeliver::TS_CELL);
    // m_iTile and m_lPending hold zero-based tile indexes: 1 is tile 2.
    EXPECT_EQ(game.m_aCells[2].m_iTile, 1);
    EXPECT_EQ(Pos(game, Icon(2)), Pos(game, Cell(3)));
    ASSERT_EQ(game.m_lPending.m_uiCount, 1u);
    EXPECT_EQ(game.m_lPending[0], 1);
    TapIn(game, 2, 3);
    // A level 1 tile never turns, so the tap leaves its turns at 0.
    EXPECT_EQ(game.m_aTiles[1].m_iTurns, 0);
    // A cell that holds a tile sends the next one back to the tray.
    Drag(game, 3, 3);
    EXPECT_EQ(game.m_aTiles[2].m_eTileState, SupplyDeliver::TS_TRAY);
    EXPECT_EQ(Pos(game, Icon(3)), game.m_avHomePos[2]);
    // The refused drop into an occupied cell adds no wrong answer. The log still counts one wrong
    // answer below, from the earlier drop into cell 3.
    EXPECT_EQ(game.m_iWrong, 0);
    // The waiting tile is prompted for after ten seconds.
    Sounds();
    // 660 frames, taken as eleven seconds, so the ten-second prompt for the waiting tile has come.
    for (int i = 0; i < 11 * 60; ++i) {
        Frame(game);
    }
    EXPECT_TRUE(Has(Sounds(), "MG_GEN_SDELIV_INACV_002"));
    game.Exit();
    EXPECT_EQ(Right(), 1);
    EXPECT_EQ(Wrong(), 1);
}

// Side by side cells: the stylus comes onto the tile's own cell in the frame it leaves the one
// before, and the cell left may report it after the cell entered.
TEST_F(SupplyDeliverTest, LeavingACellAfterEnteringTheNextKeepsTheNextAsTheTarget) {
    SupplyDeliver game("g1", 112);
    Start(game);
    Down(game, 1);
    Touch(game, 150, 150);
    Touch(game, 155, 150);
    // Cell 2 is entered, then cell 1, then cell 2 reports being left, out of order. The target
    // must stay cell 1, index 0.
    Over(game, 2);
    Over(game, 1);
    Leave(game, 2);
    EXPECT_EQ(game.m_iCell, 0);
    Lift(game);
    EXPECT_EQ(game.m_aTiles[0].m_eTileState, SupplyDeliver::TS_DONE);
    EXPECT_EQ(Pos(game, Icon(1)), Pos(game, Cell(1)));
    // Leaving the cell entered last still lets the tile go back.
    Down(game, 2);
    Touch(game, 150, 150);
    Touch(game, 155, 150);
    Over(game, 2);
    // Leaving the only cell entered clears the target, so the lift sends tile 2 home.
    Leave(game, 2);
    Lift(game);
    EXPECT_EQ(game.m_aTiles[1].m_eTileState, SupplyDeliver::TS_TRAY);
    EXPECT_EQ(Pos(game, Icon(2)), game.m_avHomePos[1]);
    game.Exit();
}

TEST_F(SupplyDeliverTest, LevelTwoTilesAreTurnedInTheirCellAndWrapRoundElsewhere) {
    m_data.m_iCurrLevel = 2;
    SupplyDeliver game("g1", 112);
    Start(game);
    Drag(game, 1, 1);
    // At level 2 a tile in its own cell still has turns left, so it stays TS_CELL and waits.
    EXPECT_EQ(game.m_aTiles[0].m_eTileState, SupplyDeliver::TS_CELL);
    EXPECT_EQ(game.m_lPending.m_uiCount, 1u);
    // It can no longer be dragged out, only turned.
    Down(game, 1);
    // Once in a cell, a level 2 tile can only be turned: both calls are refused.
    EXPECT_FALSE(Leave(game, 1));
    EXPECT_FALSE(Tray(game));
    Lift(game);
    int const needed = game.m_aTiles[0].m_iTurns;
    EXPECT_EQ(Finish(game, 1), needed);
    EXPECT_EQ(game.m_aTiles[0].m_eTileState, SupplyDeliver::TS_DONE);

    // In a wrong cell the turns go round: upright, a tap turns it on.
    Drag(game, 2, 3);
    int const turns = game.m_aTiles[1].m_iTurns;
    // Each tap takes one turn off. After turns taps the tile is upright, but in a wrong cell it
    // does not become done.
    for (int i = 0; i < turns; ++i) {
        TapIn(game, 2, 3);
    }
    EXPECT_EQ(game.m_aTiles[1].m_iTurns, 0);
    EXPECT_EQ(game.m_aTiles[1].m_eTileState, SupplyDeliver::TS_CELL);
    TapIn(game, 2, 3);
    // A tap on an upright tile wraps its turns round from 0 to 3.
    EXPECT_EQ(game.m_aTiles[1].m_iTurns, 3);
    game.Exit();
}

TEST_F(SupplyDeliverTest, FourthTapOnATilePrompts) {
    m_data.m_iCurrLevel = 2;
    SupplyDeliver game("g1", 112);
    Start(game);
    Drag(game, 1, 2);
    Sounds();
    // Three taps on the same tile bring no prompt; the fourth does, and its tap count starts again
    // from 0.
    for (int i = 0; i < 3; ++i) {
        TapIn(game, 1, 2);
    }
    EXPECT_FALSE(Has(Sounds(), "MG_GEN_SDELIV_INACV_002"));
    TapIn(game, 1, 2);
    EXPECT_TRUE(Has(Sounds(), "MG_GEN_SDELIV_INACV_002"));
    EXPECT_EQ(game.m_aTiles[0].m_iTaps, 0);
    game.Exit();
}

TEST_F(SupplyDeliverTest, TileDraggedOutOfACellGoesBackThereOrToTheTray) {
    SupplyDeliver game("g1", 112);
    Start(game);
    Drag(game, 1, 2);
    // Out of the cell and let go over nothing: back into that cell.
    Down(game, 1);
    // Leaving the cell returns true and frees the cell at once.
    EXPECT_TRUE(Leave(game, 2));
    EXPECT_TRUE(game.m_aCells[1].m_bFree);
    Touch(game, 250, 150);
    Touch(game, 260, 150);
    // Let go over no cell, the tile goes back to the cell it left, cell 2, and m_iTile names tile
    // 1 by its index 0.
    Lift(game);
    EXPECT_FALSE(game.m_aCells[1].m_bFree);
    EXPECT_EQ(game.m_aCells[1].m_iTile, 0);
    EXPECT_EQ(game.m_aTiles[0].m_eTileState, SupplyDeliver::TS_CELL);
    EXPECT_EQ(Pos(game, Icon(1)), Pos(game, Cell(2)));
    // Over the tray on the way: back into the tray, no longer waiting.
    Down(game, 1);
    Leave(game, 2);
    Touch(game, 250, 150);
    // The stylus crossed the tray on the way, so the tile goes home and is no longer pending.
    EXPECT_TRUE(Tray(game));
    Touch(game, 20, 210);
    Lift(game);
    EXPECT_TRUE(game.m_aCells[1].m_bFree);
    EXPECT_EQ(game.m_aTiles[0].m_eTileState, SupplyDeliver::TS_TRAY);
    EXPECT_EQ(Pos(game, Icon(1)), game.m_avHomePos[0]);
    EXPECT_EQ(game.m_lPending.m_uiCount, 0u);
    // Now into its own cell.
    Drag(game, 1, 1);
    EXPECT_EQ(game.m_aTiles[0].m_eTileState, SupplyDeliver::TS_DONE);
    game.Exit();
}

TEST_F(SupplyDeliverTest, HintsReplaySparkleThenLoseAndCountAcrossARestart) {
    SupplyDeliver game("g1", 112);
    Start(game);
    Drag(game, 1, 1);
    Sounds();
    // First hint: the intro plays again, question line included, and play resumes.
    game.Hint();
    EXPECT_EQ(game.m_eState, Minigame::MG_INTRO);
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    EXPECT_TRUE(Has(Sounds(), "VO_Q"));
    // Second hint: the sparkle shows and the hint counts as a wrong answer.
    game.Hint();
    EXPECT_TRUE(game.m_bSparkle);
    EXPECT_EQ(game.m_iWrong, 1);
    // The first tile not done: the second, with its cell.
    EXPECT_EQ(game.m_vSparkle[0].x, Pos(game, Icon(2)).x);
    EXPECT_EQ(game.m_vSparkle[1].x, Pos(game, Cell(2)).x);
    // The sparkle flag is cleared by hand before each further hint instead of waiting for it to
    // end.
    game.m_bSparkle = false;
    game.Hint();
    game.m_bSparkle = false;
    EXPECT_EQ(game.m_eState, Minigame::MG_PLAY);
    game.Hint();
    // The fourth hint loses the game.
    EXPECT_EQ(game.m_eState, Minigame::MG_LOST);
    // Mission mode: the puzzle is set up again at the same level.
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    // Mission mode sets the same level up again: the wrongs are cleared and the tiles are back in
    // the tray. The hints are still counted, so the next hint does not replay the intro.
    EXPECT_EQ(game.m_iWrong, 0);
    EXPECT_EQ(game.m_aTiles[0].m_eTileState, SupplyDeliver::TS_TRAY);
    EXPECT_EQ(m_data.m_iCurrLevel, 1);
    game.Hint();
    EXPECT_EQ(game.m_eState, Minigame::MG_PLAY);
    EXPECT_EQ(game.m_iWrong, 1);
    game.Exit();
}

TEST_F(SupplyDeliverTest, WinsPlayTheEndThenDriveAndRaiseTheLevelEverySecondWin) {
    struct Case {
        int level;
        int successes;
        int levelAfter;
        int successesAfter;
    };
    // Each case is {level, wins, level after, wins after}. Every second win raises the level and
    // clears the count, up to level 2, where the count just grows: 4 becomes 5.
    Case const cases[] = {{0, 0, 0, 1}, {0, 1, 1, 0}, {1, 1, 2, 0}, {2, 4, 2, 5}};
    for (Case const& c : cases) {
        // The trace reads level and wins as one number, e.g. 24 for level 2 after four wins.
        SCOPED_TRACE(c.level * 10 + c.successes);
        m_data.m_iCurrLevel = c.level;
        m_data.m_iSDNumSuccess = c.successes;
        SupplyDeliver game("g1", 112);
        Start(game);
        unsigned const before = m_pPoints->m_uiTotalPoints;
        Sounds();
        Solve(game);
        ASSERT_EQ(game.m_eState, Minigame::MG_WON);
        // After the win the end line plays and the drive starts. The points, level and win count
        // are already updated when it does.
        ASSERT_TRUE(UntilState(game, Minigame::MG_DRIVE));
        EXPECT_TRUE(Has(Sounds(), "VO_END"));
        EXPECT_EQ(m_pPoints->m_uiTotalPoints, before + 10);
        EXPECT_EQ(m_data.m_iCurrLevel, c.levelAfter);
        EXPECT_EQ(m_data.m_iSDNumSuccess, c.successesAfter);
        // RunToEnd must run at least one frame for the game to end, won.
        EXPECT_GT(RunToEnd(game), 0);
        EXPECT_EQ(game.m_eResult, REASON_WON);
        EXPECT_EQ(game.m_eState, Minigame::MG_DONE);
        game.Exit();
    }
}

TEST_F(SupplyDeliverTest, DriveGoesAlongEverySegmentToTheLastPoint) {
    struct Case {
        std::vector<std::pair<int, int>> points;
        int segments;
    };
    // Paths of one to three segments; the drive must cover each one.
    Case const cases[] = {
        {{{10, 100}, {60, 100}}, 1},
        {{{10, 100}, {60, 100}, {60, 50}}, 2},
        {{{10, 100}, {60, 100}, {60, 50}, {200, 50}}, 3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.segments);
        WritePath(c.points);
        SupplyDeliver game("g1", 112);
        Start(game);
        Solve(game);
        ASSERT_TRUE(UntilState(game, Minigame::MG_DRIVE));
        EXPECT_EQ(game.m_pVehicle->m_fX, Fixed(c.points[0].first));
        Sounds();
        ASSERT_TRUE(UntilState(game, Minigame::MG_FINISH));
        EXPECT_TRUE(Has(Sounds(), "MG_GEN_SUPDEL_SFX_005"));
        // m_iSegment counts the segments driven: one less than the points.
        EXPECT_EQ(game.m_iSegment, c.segments);
        EXPECT_EQ(game.m_pVehicle->m_fX, Fixed(c.points.back().first));
        EXPECT_EQ(game.m_pVehicle->m_fY, Fixed(c.points.back().second));
        EXPECT_GT(RunToEnd(game), 0);
        game.Exit();
    }
}

TEST_F(SupplyDeliverTest, WithoutAVehicleOrASegmentTheWonGameFinishes) {
    struct Case {
        char const* what;
        bool vehicle;
        std::vector<std::pair<int, int>> points;
    };
    Case const cases[] = {
        {"one point", true, {{10, 100}}},
        {"no path", true, {}},
        {"no vehicle", false, {{10, 100}, {60, 100}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::string elements = kElements;
        if (!c.vehicle) {
            // Cuts the content from "<vehicle" up to the closing tag, leaving no vehicle element.
            elements.erase(elements.find("<vehicle"), elements.find("</elements>") -
                                                          elements.find("<vehicle"));
        }
        WriteGame(elements + kQuestion);
        WritePath(c.points);
        SupplyDeliver game("g1", 112);
        Start(game);
        Solve(game);
        // With nothing to drive, the won game must still end with REASON_WON.
        EXPECT_GT(RunToEnd(game), 0);
        EXPECT_EQ(game.m_eResult, REASON_WON);
        game.Exit();
    }
}

TEST_F(SupplyDeliverTest, HoldingAEndsTheDriveWhereTheVehicleIs) {
    m_data.m_iGameMode = kModeTraining;
    WritePath({{10, 100}, {60, 100}, {60, 50}, {200, 50}});
    RecordingDeliver game("g1", 112);
    Start(game);
    Solve(game);
    ASSERT_TRUE(UntilState(game, Minigame::MG_DRIVE));
    // Waits until the drive has taken a step, then one more frame, so the vehicle has moved but is
    // still on the first segment.
    ASSERT_TRUE(RunUntil(game, [&] { return game.m_iStep == 1; }));
    Frame(game);
    // A held for two frames ends the drive where the vehicle stands: x below 60, segment 0.
    io::Input::s_uiQuery = io::kButtonA;
    Frame(game);
    Frame(game);
    io::Input::s_uiQuery = 0;
    EXPECT_EQ(game.m_eState, Minigame::MG_FINISH);
    EXPECT_LT(game.m_pVehicle->m_fX, Fixed(60));
    EXPECT_EQ(game.m_iSegment, 0);
    // Training: the outro offers another go, as after a whole drive.
    EXPECT_EQ(game.m_aOutros, std::vector<bool>{true});
    game.Exit();
}

TEST_F(SupplyDeliverTest, MissionTimeOutsRestartOneLevelLowerAndLaterOnesAddTime) {
    m_data.m_iCurrLevel = 2;
    SupplyDeliver game("g1", 112);
    Start(game);
    Drag(game, 1, 1);
    // Sets the elapsed time past the limit so the next frame times out.
    game.m_fElapsed = game.m_fTimeLimit + 1;
    ASSERT_TRUE(UntilState(game, Minigame::MG_TIMEOUT));
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    EXPECT_EQ(m_data.m_iCurrLevel, 1);
    EXPECT_EQ(game.m_iSublevel, 1);
    // The restart drops one level, to 1, but gets 180 s rather than level 1's 120; the next
    // time-out gives 200 s at level 0. Tile 1, done before, is back in the tray and unturned.
    EXPECT_EQ(game.m_fTimeLimit, Fixed(180));
    EXPECT_EQ(game.m_aTiles[0].m_eTileState, SupplyDeliver::TS_TRAY);
    EXPECT_EQ(game.m_aTiles[0].m_iTurns, 0);
    EXPECT_EQ(game.m_aTiles[0].m_pView->m_vRotation.z.ToInt(), 0);
    game.m_fElapsed = game.m_fTimeLimit + 1;
    ASSERT_TRUE(UntilState(game, Minigame::MG_TIMEOUT));
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    EXPECT_EQ(m_data.m_iCurrLevel, 0);
    EXPECT_EQ(game.m_fTimeLimit, Fixed(200));
    game.Exit();
    // Each time-out logs one wrong answer.
    EXPECT_EQ(Wrong(), 2);
}

TEST_F(SupplyDeliverTest, TrainingLossesOfferTheOutro) {
    m_data.m_iGameMode = kModeTraining;
    // Training loses by a time-out, or by four hints that each wait for play again.
    for (bool const timeOut : {true, false}) {
        SCOPED_TRACE(timeOut);
        RecordingDeliver game("g1", 112);
        Start(game);
        if (timeOut) {
            game.m_fElapsed = game.m_fTimeLimit + 1;
        } else {
            for (int i = 0; i < 4; ++i) {
                ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
                game.m_bSparkle = false;
                game.Hint();
            }
        }
        EXPECT_GT(RunToEnd(game), 0);
        EXPECT_EQ(game.m_eResult, REASON_LOST);
        EXPECT_EQ(game.m_aOutros, std::vector<bool>{true});
        // A training loss leaves the level at 1.
        EXPECT_EQ(m_data.m_iCurrLevel, 1);
        game.Exit();
    }
}

// On a first game the tutorial plays level 2's setup whatever the level. Its demo puts tile 1 into
// cell 1 and turns it upright by step 9. Stylus input and hints are ignored while it runs.
TEST_F(SupplyDeliverTest, TutorialShowsLevelTwoThenThePuzzleGetsFiveMinutes) {
    m_data.m_iCurrLevel = 0;
    m_data.m_bSDFirstTime = true;
    SupplyDeliver game("g1", 112);
    game.Enter();
    EXPECT_EQ(game.m_eState, Minigame::MG_TUTORIAL);
    EXPECT_EQ(game.m_iSublevel, 2);
    EXPECT_EQ(game.m_aTiles[0].m_eTileState, SupplyDeliver::TS_TRAY);
    EXPECT_FALSE(Down(game, 1));
    game.Hint();
    EXPECT_EQ(game.m_iHints, 0);
    bool tileInCell = false;
    bool upright = false;
    ASSERT_TRUE(RunUntil(game, [&] {
        tileInCell = tileInCell || Pos(game, Icon(1)) == Pos(game, Cell(1));
        // The demo's tile must be upright at step 9 of the tutorial.
        upright = upright || (game.m_iStep == 9 && game.m_aTiles[0].m_iTurns == 0);
        return game.m_eState != Minigame::MG_TUTORIAL;
    }, 2000));
    EXPECT_TRUE(tileInCell);
    EXPECT_TRUE(upright);
    std::vector<std::string> const heard = Sounds();
    for (char const* const line : {"TT_GEN_SUPPLY_DELVRY_001", "TT_GEN_SUPPLY_DELVRY_003",
                                   "TT_GEN_SUPPLY_DELVRY_006"}) {
        EXPECT_TRUE(Has(heard, line)) << line;
    }
    // Once the tutorial ends, the first-time flag is cleared and the intro starts with 300 s.
    EXPECT_FALSE(m_data.m_bSDFirstTime);
    EXPECT_EQ(game.m_eState, Minigame::MG_INTRO);
    EXPECT_EQ(game.m_fTimeLimit, Fixed(300));
    // The puzzle of the game's own level, with every cell back.
    EXPECT_EQ(game.m_iSublevel, 0);
    EXPECT_TRUE(game.m_aCells[0].m_pView->m_bVisible);
    EXPECT_FALSE(game.m_aCells[0].m_pView->IsDisabled());
    EXPECT_EQ(Pos(game, Icon(1)), Pos(game, Cell(1)));
    game.Exit();
}

TEST_F(SupplyDeliverTest, TrainingPlayAgainStartsAnotherTrainingGameInPlace) {
    m_data.m_iGameMode = kModeTraining;
    // g1 first, then one game and one two-point path for each of the twelve training ids.
    std::string games = "<top><game name=\"g1\">" + std::string(kElements) + kQuestion + "</game>";
    std::string paths = "<top><mission name=\"g1\">" + Points({{0, 0}, {5, 0}}) + "</mission>";
    for (unsigned i = 0; i < 12; ++i) {
        std::string const id = GameState::TrainingGameID(SupplyDeliver::kTrainingKind, i);
        games += "<game name=\"" + id + "\">" + kElements + kQuestion + "</game>";
        paths += "<mission name=\"" + id + "\">" + Points({{0, 0}, {5, 0}}) + "</mission>";
    }
    WriteText(SupplyDeliver::kContentFile, games + "</top>");
    WriteText(SupplyDeliver::kPathFile, paths + "</top>");
    RecordingDeliver game("g1", 112);
    Start(game);
    Solve(game);
    ASSERT_TRUE(UntilState(game, Minigame::MG_FINISH));
    // Raising the replay flag once the game has finished starts another training game in the same
    // object; the flag is then cleared.
    m_data.m_bTrainingReplay = true;
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    EXPECT_FALSE(m_data.m_bTrainingReplay);
    // The new game is one of the training list's: its id starts with "sd_", its log id lies
    // between 112 and 123, and its path has two points.
    EXPECT_EQ(std::string(game.m_aGameID).compare(0, 3, "sd_"), 0) << game.m_aGameID;
    EXPECT_GE(game.m_iLogID, 112);
    EXPECT_LE(game.m_iLogID, 123);
    EXPECT_EQ(game.m_lPath.m_uiCount, 2u);
    EXPECT_EQ(game.m_iRight, 0);
    Solve(game);
    EXPECT_GT(RunToEnd(game), 0);
    // Each finished game offers the outro once, so two games give two entries.
    EXPECT_EQ(game.m_aOutros.size(), 2u);
    game.Exit();
}

TEST_F(SupplyDeliverTest, DoneCellVanishesWhenItsFlashEnds) {
    SupplyDeliver game("g1", 112);
    Start(game);
    Drag(game, 1, 1);
    gui::View* const cell = game.m_aCells[0].m_pView;
    // The cell of a done tile must be hidden within 120 frames.
    EXPECT_TRUE(RunUntil(game, [&] { return !cell->m_bVisible; }, 120));
    // Finish calls for another cell, one with "blendanim" and one with no name, must leave that
    // cell shown.
    game.AnimFinished(game.m_aCells[1].m_pView, "blendanim");
    game.AnimFinished(game.m_aCells[1].m_pView, nullptr);
    EXPECT_TRUE(game.m_aCells[1].m_pView->m_bVisible);
    game.Exit();
}

}  // namespace
