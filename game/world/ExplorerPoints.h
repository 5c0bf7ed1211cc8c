// The explorer points: the player's score, the value of each kind of award, the land view's coin
// and point multiplier with their collection by the plane or by touch, the coins a hazard hit
// knocks off the plane, and the small points box shown whenever the score changes.
#pragma once

#include "gui/ViewController.h"
#include "math/Box.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"
#include "progress/ExplorerPointsBase.h"

namespace gfx {
class Sprite;
}
namespace gui {
class View;
}
namespace Wug {
class LinkedList;
}
namespace xml {
struct Element;
}
class Vehicle;

// A progress singleton (m_pInstance), made and deleted with the states; while it lives it is
// also ExplorerPointsBase::s_pInstance. The points box reports its animations to it.
class ExplorerPoints final : public ExplorerPointsBase, public gui::ViewController {
public:
    // Indexes into the value table; each awarding part passes its own.
    enum VALUE_TYPE {
        kCoin = 0,
        kGotoPicture = 1,
        kGotoDrop = 2,
        kDebriefing = 3,
        kMinigameGrade0 = 4,
        kMinigameGrade1 = 5,
        kMinigameGrade2 = 6,
        kTreasureHuntOne = 10,
        kTreasureHuntMany = 11,
        kTreasureHuntFind = 12,
        kQuizAnswer = 13,
        kQuizPassed = 14,
        kCloudHit = 16,
        kStormHit = 17,
        kTornadoHit = 18,
        kBalloon = 19,
        kBalloonStreakFirst = 20,
        kBalloonStreakNext = 21,
    };
    static constexpr int kValueCount = 22;
    static constexpr int kLostCoinCount = 5;

    // Coin and multiplier states.
    enum eItemState {
        kItemShown = 0,
        kItemWaiting = 1,
        kItemCollected = 2,
        kItemIdle = 3,
    };
    // Points-box states.
    enum eBoxState {
        kBoxHidden = 0,
        kBoxAppearing = 1,
        kBoxWaiting = 2,
        kBoxDisappearing = 3,
    };

    static constexpr char const* kValuesFile = "xml/design/explorerpoint_values.xml";
    static constexpr char const* kPointsBoxFile = "xml/game/points_box.xml";
    static constexpr char const* kSpritePack = "world/2D/coin_and_balloon_atlas.anim";
    static constexpr unsigned kCoinAnim = 1;
    static constexpr unsigned kMultiplierAnim = 3;
    static constexpr unsigned kCompanionAnim = 4;

    struct LostCoin {
        gfx::Sprite* m_pSprite;
        // Each component -1, 0 or 1.
        math::Vec2D m_vDirection;
        bool m_bActive;
    };

    // Loads the points box and the sprites, reads the value table and takes the total from the
    // game data store.
    ExplorerPoints();
    ~ExplorerPoints();
    ExplorerPoints(ExplorerPoints const&) = delete;
    ExplorerPoints& operator=(ExplorerPoints const&) = delete;

    // The type's value count times (twice for the balloon types while doubling), the total kept
    // between 0 and the largest unsigned; mirrored and shown. A type outside the table adds
    // nothing.
    void AddPoints(int type, unsigned count) override;
    unsigned GetTotalPoints() const override { return m_uiTotalPoints; }
    // A hazard hit at origin (screen pixels): one, three (storm) or five (tornado) coins fly off
    // and the type's value is applied.
    void LoseCoin(math::Vec2D const& origin, int type);
    // The points since the current event started; never below 0.
    unsigned GetEventTotal() const;
    // A new tally for the event starting now: the event total counts from the current total, and
    // the first coin and multiplier are announced again.
    void StartNewTally();

    // The zone's tile views and the plane, not owned; null off land.
    void SetZoneInfo(Wug::LinkedList const* tiles, Vehicle* vehicle);
    void ClearZoneInfo();
    void StartZoneCollecting();
    void StopZoneCollecting();
    void RemoveUncollectedCoin();

    void Update(math::Fixed dt);
    // The coin, its companion, the multiplier and the flying lost coins, while collecting.
    void Render() const;
    void RenderPointsBox() const;
    void ShowPointsBox();

    // gui::ViewController: the box's "appear", "wait" and "disappear" in turn.
    void AnimFinished(gui::View* view, char const* anim) override;

    // Kept for completeness; nothing calls them: the collection steps without a voice line, and
    // the coin 75 pixels right of and 15 below a position on a tile.
    void CoinCollected();
    void MultiCollected();
    void SpawnCoin(gui::View* tile, math::Vec2D const& position);

    // The table from the children of the file's top element, in order (tag names not looked
    // at, "value" missing gives 0); entries without a child are left as they are.
    static void ParseValues(xml::Element const* top, int (&values)[kValueCount]);

    static ExplorerPoints* m_pInstance;

    gui::View* m_pCoinTile;  // not owned
    math::Vec2D m_vCoinOffset;
    gfx::Sprite* m_pCoinSprite;
    gfx::Sprite* m_pCoinCompanion;
    // Milliseconds.
    math::Fixed m_fCoinRespawnTime;
    math::Fixed m_fCoinShowTime;
    math::Fixed m_fCoinSpinFactor;
    unsigned m_uiTotalPoints;
    gui::View* m_pPointsBox;  // owned
    gui::View* m_pPointsText;
    int m_iPointsBoxState;
    int m_iCoinState;
    LostCoin m_aLostCoins[kLostCoinCount];
    math::Vec2D m_vLostCoinOrigin;
    gfx::Sprite* m_pMultiSprite;
    gui::View* m_pMultiTile;  // not owned
    math::Vec2D m_vMultiOffset;
    math::Fixed m_fMultiRespawnTime;
    math::Fixed m_fMultiShowTime;
    int m_iMultiState;
    bool m_bDoubling;
    math::Fixed m_fDoublingTime;
    Vehicle* m_pVehicle;  // not owned
    Wug::LinkedList const* m_plTiles;  // not owned
    // The total when the current event started.
    unsigned m_uiEventBaseline;
    int m_aValues[kValueCount];
    // The goto tutorial's lines for the first coin and multiplier of an event were spoken.
    bool m_bCoinHintSpoken;
    bool m_bMultiHintSpoken;
    bool m_bDerbyCoinHintSpoken;
    bool m_bDerbyMultiHintSpoken;
    bool m_bCollecting;
    bool m_bDerbyTutorial;

private:
    enum ePlacement { kPlaceNone, kPlaceMission, kPlaceExplorer };

    // The total after adding delta points, kept between 0 and the largest unsigned.
    void ApplyPoints(int value, unsigned count, bool doubled);
    void ReadValues();
    static ePlacement PlacementRule();
    // Shows the sprites, picks a tile and an offset in it and puts them there; false (nothing
    // moved) when no tile is found.
    bool Place(ePlacement rule, gui::View*& tile, math::Vec2D& offset, gfx::Sprite* first,
               gfx::Sprite* second);
    void PlaceCoin();
    void PlaceMultiplier();
    void UpdateCoinState(math::Fixed dt);
    void UpdateMultiState(math::Fixed dt);
    void UpdateLostCoins(math::Fixed dt);
    bool PlaneTouches(Box const& box) const;
    static bool TouchInside(Box const& box);
    void CollectCoin();
    void CollectMultiplier();
    void SpeakMaybe(char const* line) const;
    void ShowMulti(bool show);
    void StartBoxAnim(char const* name);
};
