// Supply delivery on the sample title: every game id the title plays (training's list and the
// events file's) reads its puzzle, its truck and its path, with pictures and voices that exist
// and a path over every square of the road; and the Great Wall game's road built by the stylus
// through the layout's own calls, the truck on its drive over it compared with
// golden/supply_drive.png.
#include "StatsFixture.h"

#include "events/GameState.h"
#include "events/SupplyDeliver.h"
#include "io/IO_File.h"
#include "io/IO_TouchManager.h"
#include "support/XmlElements.h"
#include "xml/Document.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using math::Fixed;
using statstest::StatsTest;

class SupplyDeliverSampleTest : public StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        m_data.m_bSDFirstTime = false;
        m_data.m_iGameMode = kModeMission;
        m_pLogger = new CLogger;
    }
    void TearDown() override {
        io::TouchManager::m_pInstance = nullptr;
        io::Input::s_bPointerDown = false;
        delete m_pLogger;
        StatsTest::TearDown();
    }

    // One frame with the stylus down at (x, y), or up: as the views and the game's drag see it.
    void Stylus(SupplyDeliver& game, bool const down, math::Vec2D const at = {}) {
        m_touch.m_uiTouchCount = down ? 1 : 0;
        m_touch.m_vTouchPosition = at;
        io::Input::s_bPointerDown = down;
        io::Input::s_iPointerX = at.x.ToInt();
        io::Input::s_iPointerY = at.y.ToInt();
        Frame(game);
    }

    // The middle of the view on the screen, which a turned tile keeps.
    static math::Vec2D Centre(gui::View const* const view) {
        math::Vec3D const pos =
            view->GetScreenPos(math::Vec3D(view->m_fWidth / 2, view->m_fHeight / 2, 0));
        return {pos.x, pos.y};
    }
    static math::Vec2D Corner(gui::View const* const view) {
        return {view->m_vPos.x, view->m_vPos.y};
    }

    CLogger* m_pLogger = nullptr;
    io::TouchManager m_touch;
};

// The supply-delivery ids of the sample events file and of training's list.
std::vector<std::string> PlayedIds() {
    std::vector<std::string> ids;
    xml::Document const events("xml/design/events.xml", false);
    support::ForEachElement(events.m_pRoot, [&](xml::Element const* const element) {
        char const* const type = element->GetAttribute("type");
        if (type != nullptr && str::cmp(type, "supply_deliver") == 0) {
            ids.push_back(element->GetAttribute("id"));
        }
        return true;
    });
    for (unsigned i = 0; GameState::TrainingGameID(SupplyDeliver::kTrainingKind, i) != nullptr;
         ++i) {
        ids.push_back(GameState::TrainingGameID(SupplyDeliver::kTrainingKind, i));
    }
    return ids;
}

std::string Oot(std::string const& png) {
    return png.substr(0, png.rfind('.')) + ".oot";
}

TEST_F(SupplyDeliverSampleTest, EveryIdTheTitlePlaysReadsItsPuzzleTruckAndPath) {
    ASSERT_TRUE(UseSampleLand("Europe")) << GT_SAMPLE_DATA_DIR "data.arc";
    // The world registers the sprite type the truck is made of.
    BuildPlaneAndPoints();
    std::string const sounds = support::ReadText(GT_SAMPLE_DATA_DIR "audio/soundid.conf");
    std::vector<std::string> const ids = PlayedIds();
    // The events file's two games and the twelve of training.
    ASSERT_EQ(ids.size(), 14u);
    for (std::string const& id : ids) {
        SCOPED_TRACE(id);
        support::ClearCaptured();
        SupplyDeliver game(id.c_str(), 4);
        game.Enter();
        ASSERT_NE(game.m_pQuestion, nullptr);
        EXPECT_EQ(support::Captured().find("SupplyDeliver:"), std::string::npos)
            << support::Captured();
        SupplyDeliver::SD_QuizStruct const& q = *game.m_pQuestion;
        EXPECT_TRUE(io::File::Exists(Oot(q.m_sBG).c_str(), false)) << q.m_sBG;
        for (std::string const& voice : {std::string(q.m_sVO), std::string(game.m_lEndVO[0])}) {
            EXPECT_NE(sounds.find("id=\"" + voice + "\""), std::string::npos) << voice;
        }
        // Five different tiles, so that each has one square; every square lies on the map above
        // the tray, and the truck's path crosses it.
        std::set<std::string> tiles;
        std::set<std::pair<int, int>> squares;
        for (int k = 0; k < SupplyDeliver::kTiles; ++k) {
            tiles.insert(q.m_asSrcIcon[k]);
            EXPECT_TRUE(io::File::Exists(Oot(q.m_asSrcIcon[k]).c_str(), false))
                << q.m_asSrcIcon[k];
            int const x = q.m_avDstPos[k].x.ToInt();
            int const y = q.m_avDstPos[k].y.ToInt();
            squares.insert({x, y});
            EXPECT_TRUE(x >= 0 && x <= 280 && y >= 0 && y <= 196 - 40) << x << "," << y;
            bool crossed = false;
            for (unsigned p = 0; p < game.m_lPath.m_uiCount; ++p) {
                int const px = game.m_lPath[p].x.ToInt();
                int const py = game.m_lPath[p].y.ToInt();
                crossed = crossed || (px > x && px < x + 40 && py > y && py < y + 40);
            }
            EXPECT_TRUE(crossed) << "the square at " << x << "," << y;
        }
        EXPECT_EQ(tiles.size(), 5u);
        EXPECT_EQ(squares.size(), 5u);
        EXPECT_NE(game.m_pVehicle, nullptr);
        EXPECT_STREQ(game.m_aVehicleName, "Truck");
        EXPECT_GE(game.m_lPath.m_uiCount, 2u);
        m_fake.m_bEventDone = false;
        game.Exit();
    }
}

// The Great Wall game at level 2: each tile dragged by the stylus from the tray into its square
// and tapped upright there; the win's end line, then the truck's drive, caught on the bridge.
TEST_F(SupplyDeliverSampleTest, TheRoadBuiltByTheStylusAndTheTruckOnItsWay) {
    ASSERT_TRUE(UseSampleLand("Europe")) << GT_SAMPLE_DATA_DIR "data.arc";
    // The world registers the sprite type the truck is made of.
    BuildPlaneAndPoints();
    io::TouchManager::m_pInstance = &m_touch;
    m_data.m_iCurrLevel = 2;
    std::srand(7);
    SupplyDeliver game("sd_asia_wall", 4);
    game.Enter();
    ASSERT_TRUE(RunUntil(game, [&] { return game.m_eState == Minigame::MG_PLAY; }, 1200));
    EXPECT_EQ(Picture(game.m_pView->GetSubview("background")),
              "minigames/supply_deliver/bg_asia_wall.oot");
    for (int k = 0; k < SupplyDeliver::kTiles; ++k) {
        SCOPED_TRACE(k + 1);
        SupplyDeliver::tTile const& tile = game.m_aTiles[k];
        gui::View* const cell = game.m_aCells[k].m_pView;
        ASSERT_NE(tile.m_pView, nullptr);
        ASSERT_NE(cell, nullptr);
        math::Vec2D const from = Centre(tile.m_pView);
        math::Vec2D const to = Centre(cell);
        constexpr int kSteps = 12;
        for (int step = 0; step <= kSteps; ++step) {
            Stylus(game, true, from + (to - from) * (Fixed(step) / Fixed(kSteps)));
        }
        Stylus(game, false);
        ASSERT_TRUE(tile.m_eTileState == SupplyDeliver::TS_CELL ||
                    tile.m_eTileState == SupplyDeliver::TS_DONE)
            << tile.m_eTileState;
        EXPECT_TRUE(tile.m_bRightCell);
        EXPECT_EQ(Corner(tile.m_pView).x, Corner(cell).x);
        EXPECT_EQ(Corner(tile.m_pView).y, Corner(cell).y);
        for (int tap = 0; tap < 3 && tile.m_eTileState != SupplyDeliver::TS_DONE; ++tap) {
            Stylus(game, true, to);
            Stylus(game, false);
        }
        EXPECT_EQ(tile.m_eTileState, SupplyDeliver::TS_DONE);
        EXPECT_EQ(tile.m_iTurns, 0);
    }
    ASSERT_TRUE(RunUntil(game, [&] { return game.m_eState == Minigame::MG_DRIVE; }, 1200));
    // On the bridge, heading down the screen.
    ASSERT_TRUE(RunUntil(game, [&] { return game.m_iSegment >= 10; }, 600));
    for (int i = 0; i < 3; ++i) {
        Frame(game);
    }
    ASSERT_EQ(game.m_eState, Minigame::MG_DRIVE);
    capture::Image const frame = support::DrawFrame([&game] { game.Render(); }, 0, 0, 0);
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "supply_drive", landview::kTolerance);
    EXPECT_TRUE(RunUntil(game, [&] { return game.m_eState == Minigame::MG_FINISH; }, 600));
    // The truck at the door: the path's last point.
    EXPECT_EQ(game.m_pVehicle->m_fX.ToInt(), 260);
    EXPECT_EQ(game.m_pVehicle->m_fY.ToInt(), 156);
    game.Exit();
}

}  // namespace
