// The explorer points: the value table, awards by type with the multiplier's doubling and the
// total kept at 0 and above, a coin's value applied the same way, lost coins after a hazard hit,
// the points box's states, and coin placement with and without tiles.
#include "PlaneFixture.h"
#include "capture/Image.h"
#include "core/LinkedList.h"
#include "gui/View.h"
#include "io/IO_TouchManager.h"
#include "world/ExplorerPoints.h"
#include "xml/Document.h"

#include <climits>
#include <memory>

namespace planetest {
namespace {

using Points = ExplorerPoints;

TEST(PointValues, ChildrenInOrderUpToTwentyTwo) {
    struct Case {
        std::string text;
        int first;
        int fifth;
        int last;
    };
    std::string thirty = "<v>";
    for (int i = 0; i < 30; ++i) {
        thirty += "<a value=\"" + std::to_string(i + 1) + "\"/>";
    }
    thirty += "</v>";
    Case const kCases[] = {
        {thirty, 1, 5, 22},
        {"<v><a value=\"3\"/><b/><c value=\"-7\"/><d/><e value=\"9\"/></v>", 3, 9, -1},
        {"<v/>", -1, -1, -1},
        {"", -1, -1, -1},
    };
    for (Case const& c : kCases) {
        int values[Points::kValueCount];
        std::fill(std::begin(values), std::end(values), -1);
        xml::Document const document(c.text.data(), static_cast<int>(c.text.size()));
        Points::ParseValues(document.m_pRoot->m_pChild, values);
        EXPECT_EQ(values[0], c.first) << c.text;
        EXPECT_EQ(values[4], c.fifth) << c.text;
        EXPECT_EQ(values[21], c.last) << c.text;
    }
}

class ExplorerPointsTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        WriteCoinPack();
        WritePointsBox();
    }
    void TearDown() override {
        m_points.reset();
        for (gui::Image* const tile : m_tiles) {
            delete tile;
        }
        PlaneTest::TearDown();
    }
    // The table: entry n is n + 1, with the overrides.
    void Make(std::vector<std::pair<int, int>> const& overrides = {}) {
        std::vector<int> values;
        for (int i = 0; i < Points::kValueCount; ++i) {
            values.push_back(i + 1);
        }
        for (auto const& o : overrides) {
            values[o.first] = o.second;
        }
        WriteValues(values);
        m_points = std::make_unique<Points>();
        ASSERT_NE(m_points->m_pPointsBox, nullptr);
    }
    Wug::LinkedList& Tiles(std::vector<gui::Image*> const& tiles) {
        for (gui::Image* const tile : tiles) {
            m_tiles.push_back(tile);
            m_list.PushBack(tile);
        }
        return m_list;
    }

    std::unique_ptr<Points> m_points;
    std::vector<gui::Image*> m_tiles;
    Wug::LinkedList m_list{nullptr};
};

TEST_F(ExplorerPointsTest, AwardsByTypeDoubledForBalloonsAndNeverBelowZero) {
    m_data.m_uiNumExplorerPoints = 100;
    Make({{5, -50}});
    EXPECT_EQ(ExplorerPointsBase::s_pInstance, m_points.get());
    EXPECT_EQ(m_points->GetTotalPoints(), 100u) << "taken from the game data";
    struct Case {
        int type;
        unsigned count;
        bool doubling;
        unsigned total;
    };
    Case const kCases[] = {
        {Points::kGotoPicture, 1, false, 102},
        {Points::kBalloon, 3, false, 162},         // 3 x 20
        {Points::kBalloon, 3, true, 282},          // doubled: 6 x 20
        {Points::kBalloonStreakNext, 1, true, 326},  // 2 x 22
        {Points::kCoin, 2, true, 328},             // only balloons double
        {Points::kMinigameGrade1, 1, false, 278},  // -50
        {Points::kMinigameGrade1, 10, false, 0},   // -500: kept at 0
        {Points::kMinigameGrade1, 1, true, 0},
        {Points::kValueCount, 1, false, 0},  // no such type: nothing
    };
    for (Case const& c : kCases) {
        m_points->m_bDoubling = c.doubling;
        m_points->AddPoints(c.type, c.count);
        EXPECT_EQ(m_points->m_uiTotalPoints, c.total) << c.type << " x " << c.count;
        EXPECT_EQ(m_data.m_uiNumExplorerPoints, c.total) << "mirrored";
    }
    m_points.reset();
    EXPECT_EQ(ExplorerPointsBase::s_pInstance, nullptr);
}

TEST_F(ExplorerPointsTest, LargeAwardsSaturateInsteadOfWrapping) {
    Make({{1, INT_MAX}, {2, INT_MIN}});
    m_points->AddPoints(Points::kGotoPicture, UINT_MAX);
    EXPECT_EQ(m_points->m_uiTotalPoints, UINT_MAX);
    m_points->AddPoints(Points::kGotoDrop, UINT_MAX);
    EXPECT_EQ(m_points->m_uiTotalPoints, 0u);
}

TEST_F(ExplorerPointsTest, EventTotalIsNeverNegative) {
    m_data.m_uiNumExplorerPoints = 10;
    Make({{3, -50}});
    m_points->m_uiEventBaseline = 10;
    m_points->AddPoints(Points::kDebriefing, 1);
    EXPECT_EQ(m_points->m_uiTotalPoints, 0u);
    EXPECT_EQ(m_points->GetEventTotal(), 0u);
    m_points->m_uiEventBaseline = 0;
    m_points->AddPoints(Points::kGotoPicture, 4);
    EXPECT_EQ(m_points->GetEventTotal(), 8u);
}

// A coin's value goes through the same clamp: a negative first entry once wrapped the unsigned
// total to about four billion.
TEST_F(ExplorerPointsTest, ACollectedCoinIsClampedAndDoubled) {
    m_data.m_uiNumExplorerPoints = 3;
    Make({{0, -5}});
    m_points->CoinCollected();
    EXPECT_EQ(m_points->m_uiTotalPoints, 0u);
    EXPECT_EQ(m_data.m_uiNumExplorerPoints, 0u);
    EXPECT_EQ(m_points->m_iCoinState, Points::kItemCollected);
    m_points.reset();

    Make({{0, 7}});
    m_points->m_bDoubling = true;
    m_points->CoinCollected();
    EXPECT_EQ(m_points->m_uiTotalPoints, 14u) << "a coin doubles while the multiplier runs";
}

// A tornado hit knocks five coins off from the plane (each moving on some axis), applies its
// value, and in mission mode the coins fly for two seconds and vanish; a second hit restarts the
// first records from the new place.
TEST_F(ExplorerPointsTest, LostCoinsAfterATornadoHit) {
    m_data.m_uiNumExplorerPoints = 50;
    Make({{Points::kTornadoHit, -20}, {Points::kCloudHit, -5}});
    m_points->StartZoneCollecting();
    m_points->LoseCoin(Vec2D(100, 80), Points::kTornadoHit);
    EXPECT_EQ(m_points->m_uiTotalPoints, 30u);
    for (Points::LostCoin const& coin : m_points->m_aLostCoins) {
        EXPECT_TRUE(coin.m_bActive);
        EXPECT_FALSE(coin.m_pSprite->m_bHidden);
        EXPECT_EQ(coin.m_pSprite->m_fX, 100);
        EXPECT_NE(coin.m_vDirection, Vec2D::ZERO);
    }
    Fixed const quarter = 0.25;
    for (int i = 0; i < 4; ++i) {
        m_points->Update(quarter);
    }
    Points::LostCoin const& first = m_points->m_aLostCoins[0];
    EXPECT_EQ(first.m_pSprite->m_fX, 100 + first.m_vDirection.x * 75);
    EXPECT_EQ(first.m_pSprite->GetScale().x, Fixed(0.5));

    m_points->LoseCoin(Vec2D(10, 10), Points::kCloudHit);
    EXPECT_EQ(m_points->m_uiTotalPoints, 25u);
    EXPECT_EQ(first.m_pSprite->m_fX, 10) << "restarted from the new hit";
    EXPECT_EQ(m_points->m_aLostCoins[1].m_pSprite->m_fX, 100 + m_points->m_aLostCoins[1].m_vDirection.x * 75);

    for (int i = 0; i < 9; ++i) {
        m_points->Update(quarter);
    }
    for (Points::LostCoin const& coin : m_points->m_aLostCoins) {
        EXPECT_FALSE(coin.m_bActive);
        EXPECT_TRUE(coin.m_pSprite->m_bHidden);
        EXPECT_EQ(coin.m_pSprite->GetScale().x, 1) << "ready for the next hit";
    }
}

TEST_F(ExplorerPointsTest, ThePointsBoxAppearsWaitsAndGoes) {
    Make();
    EXPECT_EQ(m_points->m_iPointsBoxState, Points::kBoxHidden);
    m_points->AddPoints(Points::kGotoPicture, 1);
    EXPECT_EQ(m_points->m_iPointsBoxState, Points::kBoxAppearing);
    Fixed const tenth = 0.1;
    int frames = 0;
    while (m_points->m_iPointsBoxState != Points::kBoxWaiting && frames < 100) {
        m_points->Update(tenth);
        ++frames;
    }
    EXPECT_EQ(m_points->m_iPointsBoxState, Points::kBoxWaiting);
    // A new award while it waits starts the wait again.
    for (int i = 0; i < 15; ++i) {
        m_points->Update(tenth);
    }
    m_points->AddPoints(Points::kGotoPicture, 1);
    for (int i = 0; i < 15; ++i) {
        m_points->Update(tenth);
    }
    EXPECT_EQ(m_points->m_iPointsBoxState, Points::kBoxWaiting) << "3 s after it began waiting";
    frames = 0;
    while (m_points->m_iPointsBoxState != Points::kBoxHidden && frames < 100) {
        m_points->Update(tenth);
        ++frames;
    }
    EXPECT_EQ(m_points->m_iPointsBoxState, Points::kBoxHidden);
    m_points->AnimFinished(nullptr, "Appear");
    EXPECT_EQ(m_points->m_iPointsBoxState, Points::kBoxHidden) << "names compare exactly";
}

// Explorer mode places the coin on a random tile; without tiles, or on a tile of no size, it
// places nothing (a division by zero before).
TEST_F(ExplorerPointsTest, ExplorerPlacementNeedsATileWithASize) {
    m_data.m_iGameMode = kModeExplorer;
    Make();
    struct Case {
        std::vector<gui::Image*> tiles;
        bool placed;
    };
    std::vector<Case> const cases = {
        {{}, false},
        {{MakeTile(0, 0, 0, 50)}, false},
        {{MakeTile(0, 0, 50, Fixed(0.5))}, false},
        {{MakeTile(40, 30, 20, 10)}, true},
    };
    for (Case const& c : cases) {
        m_list.Clear();
        m_points->SetZoneInfo(&Tiles(c.tiles), nullptr);
        m_points->RemoveUncollectedCoin();
        m_points->StartZoneCollecting();
        EXPECT_EQ(m_points->m_pCoinTile != nullptr, c.placed) << c.tiles.size();
        EXPECT_EQ(!m_points->m_pCoinSprite->m_bHidden, c.placed);
        if (c.placed) {
            gfx::Sprite const& coin = *m_points->m_pCoinSprite;
            EXPECT_GE(coin.m_fX, 40);
            EXPECT_LT(coin.m_fX, 60);
            EXPECT_GE(coin.m_fY, 30);
            EXPECT_LT(coin.m_fY, 40);
        }
    }
}

// A touch on the coin collects it in explorer mode; the coin fades and comes back 5 s later.
TEST_F(ExplorerPointsTest, ATouchCollectsTheCoin) {
    m_data.m_iGameMode = kModeExplorer;
    Make({{0, 4}});
    m_points->SetZoneInfo(&Tiles({MakeTile(40, 30, 1, 1)}), nullptr);
    m_points->StartZoneCollecting();
    ASSERT_EQ(m_points->m_pCoinSprite->m_fX, 40);
    io::TouchManager touch;
    io::TouchManager::m_pInstance = &touch;
    touch.m_uiTouchCount = 1;
    touch.m_vTouchPosition = Vec2D(200, 200);
    m_points->Update(kFrame);
    EXPECT_EQ(m_points->m_iCoinState, Points::kItemShown) << "touched elsewhere";
    touch.m_vTouchPosition = Vec2D(40, 30);
    m_points->Update(kFrame);
    io::TouchManager::m_pInstance = nullptr;
    EXPECT_EQ(m_points->m_iCoinState, Points::kItemCollected);
    EXPECT_EQ(m_points->m_uiTotalPoints, 4u);
    int frames = 0;
    while (m_points->m_iCoinState == Points::kItemCollected && frames < 1000) {
        m_points->Update(kFrame);
        ++frames;
    }
    // 655 raw off the alpha a frame: 0 after 101 frames, hidden in the next.
    EXPECT_EQ(frames, 102);
    EXPECT_EQ(m_points->m_iCoinState, Points::kItemWaiting);
    EXPECT_TRUE(m_points->m_pCoinSprite->m_bHidden);
}

// The coin and the multiplier are drawn where they were placed, in front of the 2D pass's far
// plane (depth 1.0 lies on it, and the rasteriser clipped them away there).
TEST_F(ExplorerPointsTest, TheCoinAndMultiplierAreDrawnWherePlaced) {
    m_data.m_iGameMode = kModeExplorer;
    Make();
    m_points->SetZoneInfo(&Tiles({MakeTile(100, 80, 1, 1)}), nullptr);
    m_points->StartZoneCollecting();
    capture::Image const frame = support::DrawFrame([this] { m_points->Render(); });
    ASSERT_EQ(frame.width, 320u);
    // The 16 by 16 frame centred on (100, 80), from the pack's page of 0xFF3080E0.
    for (auto const& point : {std::make_pair(100u, 80u), std::make_pair(94u, 86u)}) {
        unsigned char const* const pixel = frame.Pixel(point.first, point.second);
        EXPECT_EQ(pixel[0], 0xFF) << point.first << "," << point.second;
        EXPECT_EQ(pixel[1], 0x30) << point.first << "," << point.second;
    }
}

}  // namespace
}  // namespace planetest
