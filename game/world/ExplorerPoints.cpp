/*
 * Runs the explorer-points pickups and the points box: a coin with a companion sprite drawn
 * alongside it, an x2 multiplier and a set of lost coins. The constructor makes all these sprites,
 * and the destructor deletes them. The game mode chooses where items go: mission and derby use the
 * tile under the plane, explorer mode a random tile, each at a random offset inside the tile.
 * While collecting, each Update moves the coin and the multiplier through shown, collected
 * (fading) and waiting back to shown. An item is collected when the plane touches it in mission or
 * derby, or when the player touches it in explorer mode. Points come from the values file through
 * ApplyPoints, which clamps the total and copies it into GameData. The points box then shows the
 * total with animations whose ends arrive through AnimFinished. SetZoneInfo has to supply tiles
 * and a vehicle before anything can be placed.
 */
#include "world/ExplorerPoints.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "core/LinkedList.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "gui/Image.h"
#include "gui/TextBox.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "io/IO_TouchManager.h"
#include "progress/EventManagerBase.h"
#include "shell/GameData.h"
#include "world/Vehicle.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

using math::Fixed;

// Every timer below counts milliseconds, so each frame adds dt times 1000. Example: dt = 1/30 adds
// about 33 ms.
constexpr Fixed kMsPerSecond = 1000;
// Milliseconds as 16.16.
constexpr Fixed kCoinRespawnMs = 5000;
constexpr Fixed kMultiRespawnMs = 10000;
// How long an uncollected coin or multiplier stays up before it hides and waits to respawn.
constexpr Fixed kShowMs = 20000;
// How long one collected multiplier keeps doubling.
constexpr Fixed kDoublingMs = 20000;
// Per frame while a collected coin or multiplier fades: alpha down, scale up, spin faster.
constexpr Fixed kFadeStep = Fixed::FromRaw(655);
// Added to the coin's animation speed factor on each fade frame, starting from 1, so the coin
// spins faster as it fades.
constexpr Fixed kSpinStep = Fixed::FromRaw(6554);
// Lost coins: pixels per second on each moving axis, and scale lost per second.
constexpr Fixed kLostCoinSpeed = 75;
// Example: a lost coin starts at scale 1 and reaches 0 after 2 seconds. By then it has moved 150
// pixels on each axis whose direction is not zero.
constexpr Fixed kLostCoinShrink = 0.5;
// The coins' and multiplier's depth: the deepest in the 2D pass, under the plane and the
// hazards. One step short of 1.0, the 2D projection's far plane, where the rasteriser clips.
constexpr Fixed kSpriteDepth = Fixed::FromRaw(0xFFFF);
// The hint lines' chance, in 100.
constexpr int kHintChance = 40;

constexpr gfx::Color4 kWhite = {1, 1, 1, 1};

char const* const kCoinSfx = "GG_GEN_EXCOIN_SFX_002";
char const* const kMultiSfx = "GG_GEN_POINT_MLTPLY_001";
char const* const kCoinTutorialLine = "TT_GEN_MMODE_CONT_004";
char const* const kMultiTutorialLine = "TT_GEN_MMODE_CONT_005";
char const* const kCoinLine = "GG_GEN_EXPLR_POINTS_002";
char const* const kMultiLine = "GG_GEN_POINT_MLTPLY_002";

GameData* Data() {
    return GameData::s_pData;
}

int CurrentMode() {
    return Data() != nullptr ? Data()->m_iGameMode : -1;
}

// An active pack suppresses the first-time tutorial line in both collision checks.
bool PackActive() {
    return Data() != nullptr && Data()->m_szPackDir != nullptr;
}

// Needs the "Sprite" entity type, which the constructor registers before its first call here.
gfx::Sprite* MakeSprite(unsigned const anim) {
    gfx::Sprite* const sprite = gfx::Sprite::CreateEntity("Sprite", ExplorerPoints::kSpritePack);
    sprite->SetAnimIndex(anim);
    sprite->m_bHidden = true;
    return sprite;
}

// Called every frame for an item on a tile, so the item follows the tile when the tile's position
// changes.
void PutOnTile(gfx::Sprite* const sprite, gui::View const* const tile, math::Vec2D const& offset) {
    sprite->m_fX = tile->m_vPos.x + offset.x;
    sprite->m_fY = tile->m_vPos.y + offset.y;
    sprite->m_fZ = kSpriteDepth;
}

Fixed Alpha(gfx::Sprite const* const sprite) {
    return gfx::SpriteManager::m_pInstance->GetColor(sprite->m_uiHandle).a;
}

// One frame of a collected item's fade; true once it has faded out.
bool Fade(gfx::Sprite* const sprite) {
    // An item that is already transparent ends its fade without growing any further.
    if (Alpha(sprite) <= 0) {
        return true;
    }
    Fixed alpha = Alpha(sprite) - kFadeStep;
    // Clamping to zero makes the following call report the fade as finished.
    if (alpha < 0) {
        alpha = 0;
    }
    sprite->SetColor({1, 1, 1, alpha});
    math::Vec2D const scale = sprite->GetScale();
    sprite->SetScale(math::Vec2D(scale.x + kFadeStep, scale.y + kFadeStep));
    return false;
}

void ShowSprites(gfx::Sprite* const first, gfx::Sprite* const second) {
    first->m_bHidden = false;
    if (second != nullptr) {
        second->m_bHidden = false;
    }
}

// Recurses through all children, so an animation restarted on the box never runs alongside an
// older one left on a subview.
void StopAnimations(gui::View* const view) {
    view->RemoveAllAnimations();
    for (Wug::ListIterator it = view->m_lChildren.First(); !it.IsEnd(); ++it) {
        StopAnimations(static_cast<gui::View*>(*it));
    }
}

// Undoes the fade's alpha and growth and the lost coins' shrinking before a sprite is shown again.
void ResetLook(gfx::Sprite* const sprite) {
    sprite->SetScale(math::Vec2D(1, 1));
    sprite->SetColor(kWhite);
}

}  // namespace

ExplorerPoints* ExplorerPoints::m_pInstance = nullptr;

ExplorerPoints::ExplorerPoints()
    : m_pCoinTile(nullptr),
      m_vCoinOffset(math::Vec2D::ZERO),
      m_pCoinSprite(nullptr),
      m_pCoinCompanion(nullptr),
      m_fCoinSpinFactor(1),
      m_uiTotalPoints(0),
      m_pPointsBox(nullptr),
      m_pPointsText(nullptr),
      m_iPointsBoxState(kBoxHidden),
      m_iCoinState(kItemIdle),
      m_aLostCoins(),
      m_vLostCoinOrigin(math::Vec2D::ZERO),
      m_pMultiSprite(nullptr),
      m_pMultiTile(nullptr),
      m_vMultiOffset(math::Vec2D::ZERO),
      m_iMultiState(kItemIdle),
      m_bDoubling(false),
      m_pVehicle(nullptr),
      m_plTiles(nullptr),
      m_uiEventBaseline(0),
      m_aValues(),
      m_bCoinHintSpoken(false),
      m_bMultiHintSpoken(false),
      m_bDerbyCoinHintSpoken(false),
      m_bDerbyMultiHintSpoken(false),
      m_bCollecting(false),
      m_bDerbyTutorial(false) {
    DebugPrintf("Creating ExplorerPoints: HUD\n");
    m_pPointsBox = gui::View::LoadFromXml(kPointsBoxFile);
    if (m_pPointsBox != nullptr) {
        // The box reports to this object as its controller, and NumPoints is the subview whose
        // text ShowPointsBox sets.
        m_pPointsBox->m_pController = this;
        m_pPointsText = m_pPointsBox->GetSubview("NumPoints");
    }
    // The x2 mark stays hidden until a multiplier is collected.
    ShowMulti(false);
    // Registered before the MakeSprite calls below, which create entities of this type.
    gfx::Sprite::AddEntityType("Sprite", gfx::Sprite::SpriteCreate, gfx::Sprite::SpriteRegister);
    DebugPrintf("Creating ExplorerPoints: Coin Sprite\n");
    m_pCoinSprite = MakeSprite(kCoinAnim);
    m_pCoinCompanion = MakeSprite(kCompanionAnim);
    DebugPrintf("Creating ExplorerPoints: Multiplier Sprite\n");
    m_pMultiSprite = MakeSprite(kMultiplierAnim);
    for (LostCoin& coin : m_aLostCoins) {
        coin.m_pSprite = MakeSprite(kCoinAnim);
    }
    ReadValues();
    if (Data() != nullptr) {
        // The running total starts from the one kept in GameData.
        m_uiTotalPoints = Data()->m_uiNumExplorerPoints;
    }
    // The destructor clears this pointer only while it still points here.
    ExplorerPointsBase::s_pInstance = this;
}

ExplorerPoints::~ExplorerPoints() {
    if (ExplorerPointsBase::s_pInstance == this) {
        ExplorerPointsBase::s_pInstance = nullptr;
    }
    gui::View::Destroy(m_pPointsBox);
    m_pPointsBox = nullptr;
    m_pPointsText = nullptr;
    delete m_pCoinSprite;
    delete m_pCoinCompanion;
    delete m_pMultiSprite;
    for (LostCoin& coin : m_aLostCoins) {
        delete coin.m_pSprite;
        coin.m_pSprite = nullptr;
    }
    m_pCoinSprite = m_pCoinCompanion = m_pMultiSprite = nullptr;
    m_pCoinTile = m_pMultiTile = nullptr;
    // The tiles and the vehicle come from SetZoneInfo and are not owned, so they are only
    // forgotten.
    m_plTiles = nullptr;
    m_pVehicle = nullptr;
}

// The children of top fill values in document order, so the child at position i holds the value
// for type i. Reading stops at kValueCount. Types with no child keep the zero that ReadValues set.
void ExplorerPoints::ParseValues(xml::Element const* const top, int (&values)[kValueCount]) {
    if (top == nullptr) {
        return;
    }
    int entry = 0;
    for (xml::Element const* child = top->IterateChildren(nullptr);
         child != nullptr && entry < kValueCount; child = top->IterateChildren(child), ++entry) {
        values[entry] = child->GetAttributeInt("value");
    }
}

void ExplorerPoints::ReadValues() {
    for (int& value : m_aValues) {
        value = 0;
    }
    xml::Document const document(kValuesFile, false);
    // The values list is the first child of the document's root.
    ParseValues(document.m_pRoot->m_pChild, m_aValues);
}

// Example: total 100, value 10, count 3, doubled: delta 30 becomes 60, and the total becomes 160.
// With total 5 and value -10, the sum -5 clamps to 0.
void ExplorerPoints::ApplyPoints(int const value, unsigned const count, bool const doubled) {
    // value x count fits 64 bits; anything past +-2^40 saturates the total either way, so the
    // doubling cannot overflow after this bound.
    constexpr std::int64_t kBound = std::int64_t{1} << 40;
    std::int64_t delta = static_cast<std::int64_t>(value) * count;
    if (delta > kBound) {
        delta = kBound;
    } else if (delta < -kBound) {
        delta = -kBound;
    }
    if (doubled) {
        delta *= 2;
    }
    // The total is kept between 0 and UINT_MAX. GameData gets the same number, so a later
    // ExplorerPoints starts from it.
    std::int64_t total = static_cast<std::int64_t>(m_uiTotalPoints) + delta;
    if (total < 0) {
        total = 0;
    } else if (total > UINT_MAX) {
        total = UINT_MAX;
    }
    m_uiTotalPoints = static_cast<unsigned>(total);
    if (Data() != nullptr) {
        Data()->m_uiNumExplorerPoints = m_uiTotalPoints;
    }
}

void ExplorerPoints::AddPoints(int const type, unsigned const count) {
    if (type < 0 || type >= kValueCount) {
        DebugPrintf("ExplorerPoints: no value of type %d\n", type);
        return;
    }
    // Doubling applies only to the three balloon types here, while CollectCoin doubles every coin.
    bool const balloon = type == kBalloon || type == kBalloonStreakFirst || type == kBalloonStreakNext;
    ApplyPoints(m_aValues[type], count, m_bDoubling && balloon);
    ShowPointsBox();
}

void ExplorerPoints::LoseCoin(math::Vec2D const& origin, int const type) {
    if (type < 0 || type >= kValueCount) {
        DebugPrintf("ExplorerPoints: no value of type %d\n", type);
        return;
    }
    m_vLostCoinOrigin = origin;
    // A storm hit throws 3 coins, a tornado hit 5, and anything else 1. The coins reuse slots from
    // 0 up, restarting any that are still flying.
    int const count = type == kStormHit ? 3 : type == kTornadoHit ? 5 : 1;
    for (int i = 0; i < count; ++i) {
        LostCoin& coin = m_aLostCoins[i];
        // Each axis gets -1, 0 or 1. The (0, 0) case becomes (1, 0), so every thrown coin moves.
        math::Vec2D direction(std::rand() % 3 - 1, std::rand() % 3 - 1);
        if (direction.x == 0 && direction.y == 0) {
            direction.x = 1;
        }
        coin.m_vDirection = direction;
        coin.m_pSprite->m_fX = origin.x;
        coin.m_pSprite->m_fY = origin.y;
        coin.m_pSprite->m_fZ = kSpriteDepth;
        coin.m_pSprite->m_bHidden = false;
        ResetLook(coin.m_pSprite);
        coin.m_bActive = true;
    }
    bool const balloon = type == kBalloon || type == kBalloonStreakFirst || type == kBalloonStreakNext;
    // The type's value is applied once, however many coins fly off.
    ApplyPoints(m_aValues[type], 1, m_bDoubling && balloon);
    ShowPointsBox();
}

unsigned ExplorerPoints::GetEventTotal() const {
    // Losses can take the total under the baseline, and then the event total is 0 rather than
    // wrapping.
    return m_uiTotalPoints > m_uiEventBaseline ? m_uiTotalPoints - m_uiEventBaseline : 0;
}

// Only the per-event tutorial flags reset here. The derby hint flags, once set, stay set for this
// object's life.
void ExplorerPoints::StartNewTally() {
    m_uiEventBaseline = m_uiTotalPoints;
    m_bCoinHintSpoken = false;
    m_bMultiHintSpoken = false;
}

void ExplorerPoints::SetZoneInfo(Wug::LinkedList const* const tiles, Vehicle* const vehicle) {
    m_plTiles = tiles;
    m_pVehicle = vehicle;
}

void ExplorerPoints::ClearZoneInfo() {
    m_plTiles = nullptr;
    m_pVehicle = nullptr;
}

// Mission and derby share the plane rule, explorer mode the random rule, and any other mode places
// nothing.
ExplorerPoints::ePlacement ExplorerPoints::PlacementRule() {
    switch (CurrentMode()) {
        case kModeMission:
        case kModeDerby:
            return kPlaceMission;
        case kModeExplorer:
            return kPlaceExplorer;
        default:
            return kPlaceNone;
    }
}

// On failure tile and offset keep their old values. Example: a 64 by 32 tile gives an offset from
// 0 to 63 across and 0 to 31 down, measured from the tile's position.
bool ExplorerPoints::Place(ePlacement const rule, gui::View*& tile, math::Vec2D& offset,
                           gfx::Sprite* const first, gfx::Sprite* const second) {
    if (rule == kPlaceNone || m_plTiles == nullptr) {
        return false;
    }
    if (rule == kPlaceMission && m_pVehicle == nullptr) {
        return false;
    }
    gui::View* found = nullptr;
    if (rule == kPlaceMission) {
        // The sprites show even when no tile holds the plane: they stay where they were.
        ShowSprites(first, second);
        gfx::Sprite const* const plane = m_pVehicle->m_pVehicleSprite;
        // The first tile whose rectangle, edges included, holds the plane sprite's position wins.
        for (Wug::ListIterator it = m_plTiles->First(); !it.IsEnd(); ++it) {
            gui::View* const view = static_cast<gui::Image*>(*it);
            math::Vec3D const& p = view->m_vPos;
            if (p.x <= plane->m_fX && plane->m_fX <= p.x + view->m_fWidth && p.y <= plane->m_fY &&
                plane->m_fY <= p.y + view->m_fHeight) {
                found = view;
                break;
            }
        }
    } else if (!m_plTiles->IsEmpty()) {
        // Picks one of the list's tiles at random. The iterator check stops the walk if the count
        // is larger than the list.
        int index = std::rand() % m_plTiles->GetCount();
        Wug::ListIterator it = m_plTiles->First();
        while (index-- > 0 && !it.IsEnd()) {
            ++it;
        }
        found = it.IsEnd() ? nullptr : static_cast<gui::Image*>(*it);
    }
    if (found == nullptr) {
        return false;
    }
    // Without a tile of at least a pixel each way there is nowhere to put it.
    int const width = found->m_fWidth.ToInt();
    int const height = found->m_fHeight.ToInt();
    if (width <= 0 || height <= 0) {
        DebugPrintf("ExplorerPoints: tile %s has no size to place on\n", found->GetName());
        return false;
    }
    ShowSprites(first, second);
    tile = found;
    int const x = std::rand() % width;
    int const y = std::rand() % height;
    offset = math::Vec2D(x, y);
    for (gfx::Sprite* const sprite : {first, second}) {
        if (sprite != nullptr) {
            PutOnTile(sprite, tile, offset);
            sprite->Update(0);
        }
    }
    return true;
}

void ExplorerPoints::PlaceCoin() {
    // The result is not used, so callers move to shown whether or not a tile was found.
    Place(PlacementRule(), m_pCoinTile, m_vCoinOffset, m_pCoinSprite, m_pCoinCompanion);
}

void ExplorerPoints::PlaceMultiplier() {
    m_pMultiSprite->SetAnimIndex(kMultiplierAnim);
    Place(PlacementRule(), m_pMultiTile, m_vMultiOffset, m_pMultiSprite, nullptr);
}

// Every item starts fresh: normal look and spin, both placed and shown. The derby tutorial is
// armed only for a first-time derby with no active pack.
void ExplorerPoints::StartZoneCollecting() {
    m_bCollecting = true;
    ResetLook(m_pCoinSprite);
    m_pCoinSprite->SetAnimSpeedFactor(1);
    m_pCoinCompanion->SetAnimSpeedFactor(1);
    m_fCoinSpinFactor = 1;
    ResetLook(m_pMultiSprite);
    PlaceCoin();
    m_iCoinState = kItemShown;
    PlaceMultiplier();
    m_iMultiState = kItemShown;
    EventManagerBase const* const events = EventManagerBase::s_pInstance;
    if (events != nullptr && events->IsCurrentDerby() && !PackActive() && Data() != nullptr &&
        Data()->m_bFirstTimeDerby) {
        m_bDerbyTutorial = true;
    }
}

// Doubling ends at once here. Lost coins keep their active flag, but Update and Render skip them
// until collecting starts again.
void ExplorerPoints::StopZoneCollecting() {
    m_bCollecting = false;
    m_bDoubling = false;
    m_fDoublingTime = 0;
    ShowMulti(false);
    m_pMultiSprite->m_bHidden = true;
    m_pCoinSprite->m_bHidden = true;
    m_pCoinCompanion->m_bHidden = true;
    m_bDerbyTutorial = false;
}

void ExplorerPoints::RemoveUncollectedCoin() {
    m_pCoinSprite->m_bHidden = true;
    m_pCoinCompanion->m_bHidden = true;
    // With no tile the coin is no longer pinned each frame, and the next placement sets a new one.
    m_pCoinTile = nullptr;
    m_vCoinOffset = math::Vec2D::ZERO;
}

bool ExplorerPoints::PlaneTouches(Box const& box) const {
    return m_pVehicle != nullptr && Overlap(m_pVehicle->GetCollisionRect(), box);
}

// Only the first touch counts, edges included.
bool ExplorerPoints::TouchInside(Box const& box) {
    io::TouchManager const* const touch = io::TouchManager::m_pInstance;
    if (touch == nullptr || touch->m_uiTouchCount == 0) {
        return false;
    }
    math::Vec2D const p = touch->GetTouchPosition(0);
    return box.left <= p.x && p.x <= box.right && box.top <= p.y && p.y <= box.bottom;
}

void ExplorerPoints::SpeakMaybe(char const* const line) const {
    if (std::rand() % 100 < kHintChance && Data() != nullptr) {
        Data()->PlayDialogueByID(line, true);
    }
}

void ExplorerPoints::CollectCoin() {
    // Resetting the show timer gives the next appearance its full time. The collected state makes
    // the following updates fade the coin.
    m_fCoinShowTime = 0;
    if (Data() != nullptr) {
        Data()->PlaySFXByID(kCoinSfx, false, false, 1);
    }
    ApplyPoints(m_aValues[kCoin], 1, m_bDoubling);
    ShowPointsBox();
    m_iCoinState = kItemCollected;
}

void ExplorerPoints::CollectMultiplier() {
    m_fMultiShowTime = 0;
    if (Data() != nullptr) {
        Data()->PlaySFXByID(kMultiSfx, false, false, 1);
    }
    m_iMultiState = kItemCollected;
    // Collecting a multiplier while already doubling restarts the doubling period.
    m_bDoubling = true;
    m_fDoublingTime = 0;
    ShowMulti(true);
}

// Lets other code collect the coin through the same path as a contact in UpdateCoinState.
void ExplorerPoints::CoinCollected() {
    CollectCoin();
}

void ExplorerPoints::MultiCollected() {
    CollectMultiplier();
}

void ExplorerPoints::SpawnCoin(gui::View* const tile, math::Vec2D const& position) {
    m_pCoinTile = tile;
    // The coin goes 75 right and 15 down from the given position. Without a tile the sprites keep
    // their old coordinates but still show. The coin's state is left as it is.
    m_vCoinOffset = math::Vec2D(position.x + 75, position.y + 15);
    if (tile != nullptr) {
        PutOnTile(m_pCoinSprite, tile, m_vCoinOffset);
        PutOnTile(m_pCoinCompanion, tile, m_vCoinOffset);
    }
    m_pCoinSprite->m_bHidden = false;
    m_pCoinCompanion->m_bHidden = false;
}

void ExplorerPoints::UpdateCoinState(Fixed const dt) {
    if (m_pCoinTile != nullptr) {
        // Pinning happens before the state switch, so even a hidden or fading coin tracks its
        // tile.
        PutOnTile(m_pCoinSprite, m_pCoinTile, m_vCoinOffset);
        PutOnTile(m_pCoinCompanion, m_pCoinTile, m_vCoinOffset);
    }
    m_pCoinSprite->Update(dt);
    m_pCoinCompanion->Update(dt);
    switch (m_iCoinState) {
        case kItemWaiting:
            // Example: at dt = 1/30 the wait takes about 150 frames to reach 5000 ms.
            if (m_fCoinRespawnTime < kCoinRespawnMs) {
                m_fCoinRespawnTime += kMsPerSecond * dt;
                return;
            }
            m_fCoinRespawnTime = 0;
            ResetLook(m_pCoinSprite);
            m_pCoinSprite->SetAnimSpeedFactor(1);
            m_pCoinCompanion->SetAnimSpeedFactor(1);
            m_fCoinSpinFactor = 1;
            PlaceCoin();
            m_iCoinState = kItemShown;
            return;
        case kItemCollected:
            // The companion has no fade of its own. It hides together with the coin when the
            // coin's alpha reaches zero.
            if (Fade(m_pCoinSprite)) {
                m_pCoinSprite->m_bHidden = true;
                m_pCoinCompanion->m_bHidden = true;
                m_iCoinState = kItemWaiting;
                return;
            }
            m_pCoinSprite->SetAnimSpeedFactor(m_fCoinSpinFactor);
            m_pCoinCompanion->SetAnimSpeedFactor(m_fCoinSpinFactor);
            m_fCoinSpinFactor += kSpinStep;
            return;
        case kItemShown:
            break;
        default:
            return;
    }
    if (m_fCoinShowTime < kShowMs) {
        m_fCoinShowTime += kMsPerSecond * dt;
    } else {
        m_fCoinShowTime = 0;
        m_pCoinSprite->m_bHidden = true;
        m_pCoinCompanion->m_bHidden = true;
        m_iCoinState = kItemWaiting;
    }
    Box const box = m_pCoinSprite->GetBox();
    int const mode = CurrentMode();
    // Contact with the plane first plays the first-time line once per tally, then the derby
    // tutorial line once, and after that a line only by chance.
    if ((mode == kModeMission || mode == kModeDerby) && m_pVehicle != nullptr) {
        if (!PlaneTouches(box)) {
            return;
        }
        DebugPrintf("Vehicle - ExP Collision\n");
        if (!PackActive() && Data()->m_bFirstTimeGoto && !m_bCoinHintSpoken) {
            m_bCoinHintSpoken = true;
            Data()->PlayDialogueByID(kCoinTutorialLine, true);
        } else if (m_bDerbyTutorial && !m_bDerbyCoinHintSpoken) {
            m_bDerbyCoinHintSpoken = true;
            Data()->PlayDialogueByID(kCoinTutorialLine, true);
        } else {
            SpeakMaybe(kCoinLine);
        }
    } else if (mode == kModeExplorer) {
        if (!TouchInside(box)) {
            return;
        }
        DebugPrintf("Player has touched a Coin\n");
        SpeakMaybe(kCoinLine);
    } else {
        // Other modes never collect the coin.
        return;
    }
    CollectCoin();
}

void ExplorerPoints::UpdateMultiState(Fixed const dt) {
    if (m_pMultiTile != nullptr) {
        PutOnTile(m_pMultiSprite, m_pMultiTile, m_vMultiOffset);
    }
    m_pMultiSprite->Update(dt);
    // The doubling timer runs whatever state the multiplier is in. It ends after 20 seconds and
    // hides the x2 mark.
    if (m_bDoubling) {
        if (m_fDoublingTime < kDoublingMs) {
            m_fDoublingTime += kMsPerSecond * dt;
        } else {
            m_fDoublingTime = 0;
            m_bDoubling = false;
            ShowMulti(false);
        }
    }
    switch (m_iMultiState) {
        case kItemWaiting:
            // The multiplier waits 10 seconds before it returns, twice as long as the coin.
            if (m_fMultiRespawnTime < kMultiRespawnMs) {
                m_fMultiRespawnTime += kMsPerSecond * dt;
                return;
            }
            m_fMultiRespawnTime = 0;
            ResetLook(m_pMultiSprite);
            PlaceMultiplier();
            m_iMultiState = kItemShown;
            return;
        case kItemCollected:
            // Unlike the coin, a fading multiplier does not spin faster.
            if (Fade(m_pMultiSprite)) {
                m_pMultiSprite->m_bHidden = true;
                m_iMultiState = kItemWaiting;
            }
            return;
        case kItemShown:
            break;
        default:
            return;
    }
    if (m_fMultiShowTime < kShowMs) {
        m_fMultiShowTime += kMsPerSecond * dt;
    } else {
        m_fMultiShowTime = 0;
        m_pMultiSprite->m_bHidden = true;
        m_iMultiState = kItemWaiting;
    }
    int const mode = CurrentMode();
    if ((mode == kModeMission || mode == kModeDerby) && m_pVehicle != nullptr) {
        // Position plus the box's size, each rounded to whole pixels.
        Box const sprite = m_pMultiSprite->GetBox();
        Fixed const half = 0.5;
        Box box;
        box.left = m_pMultiSprite->m_fX;
        box.top = m_pMultiSprite->m_fY;
        // Example: a box 31.6 wide gives 31.6 + 0.5 = 32.1, which rounds down to 32, so the test
        // box runs from m_fX to m_fX + 32.
        box.right = box.left + Fixed((sprite.right - sprite.left + half).ToInt());
        box.bottom = box.top + Fixed((sprite.bottom - sprite.top + half).ToInt());
        if (!PlaneTouches(box)) {
            return;
        }
        DebugPrintf("Vehicle - ExP Multiplier Collision\n");
        if (!PackActive() && Data()->m_bFirstTimeGoto && !m_bMultiHintSpoken) {
            m_bMultiHintSpoken = true;
            Data()->PlayDialogueByID(kMultiTutorialLine, true);
        } else if (m_bDerbyTutorial && !m_bDerbyMultiHintSpoken) {
            m_bDerbyMultiHintSpoken = true;
            Data()->PlayDialogueByID(kMultiTutorialLine, true);
        } else {
            SpeakMaybe(kMultiLine);
        }
    } else if (mode == kModeExplorer) {
        // Touch uses the sprite's own box, without the rounding used for the plane.
        if (!TouchInside(m_pMultiSprite->GetBox())) {
            return;
        }
        DebugPrintf("Player has touched a Multiplier\n");
        SpeakMaybe(kMultiLine);
    } else {
        return;
    }
    CollectMultiplier();
}

void ExplorerPoints::UpdateLostCoins(Fixed const dt) {
    for (LostCoin& coin : m_aLostCoins) {
        if (!coin.m_bActive) {
            continue;
        }
        gfx::Sprite* const sprite = coin.m_pSprite;
        sprite->Update(dt);
        math::Vec2D const scale = sprite->GetScale();
        // A coin that has shrunk to nothing gets its scale back for its next throw and leaves the
        // active set.
        if (scale.x <= 0) {
            sprite->SetScale(math::Vec2D(1, 1));
            sprite->m_bHidden = true;
            coin.m_bActive = false;
            continue;
        }
        sprite->m_fX += coin.m_vDirection.x * kLostCoinSpeed * dt;
        sprite->m_fY += coin.m_vDirection.y * kLostCoinSpeed * dt;
        sprite->m_fZ = kSpriteDepth;
        Fixed const shrink = kLostCoinShrink * dt;
        sprite->SetScale(math::Vec2D(scale.x - shrink, scale.y - shrink));
    }
}

void ExplorerPoints::Update(Fixed const dt) {
    if (m_pPointsBox != nullptr) {
        // The box is processed even when not collecting, so its animations still run to their end.
        m_pPointsBox->Process(dt);
    }
    if (!m_bCollecting) {
        return;
    }
    UpdateCoinState(dt);
    UpdateMultiState(dt);
    // The coin and the x2 pickup are there to be flown to or touched.
    if (Data() != nullptr) {
        for (gfx::Sprite const* const item : {m_pCoinSprite, m_pMultiSprite}) {
            if (!item->m_bHidden) {
                // Each visible pickup's box is passed to the prompt every frame.
                Data()->m_cPrompt.KeepClearOf(item->GetBox());
            }
        }
    }
    // Only mission mode moves lost coins. In other modes active ones are still drawn, standing
    // still.
    if (CurrentMode() == kModeMission) {
        UpdateLostCoins(dt);
    }
}

void ExplorerPoints::Render() const {
    if (!m_bCollecting) {
        return;
    }
    // The points box is drawn apart from these sprites, through RenderPointsBox, so it shows
    // whether or not collecting is on.
    m_pCoinSprite->Draw();
    m_pCoinCompanion->Draw();
    m_pMultiSprite->Draw();
    for (LostCoin const& coin : m_aLostCoins) {
        if (coin.m_bActive) {
            coin.m_pSprite->Draw();
        }
    }
}

void ExplorerPoints::RenderPointsBox() const {
    if (m_pPointsBox != nullptr) {
        m_pPointsBox->Render(true);
    }
}

void ExplorerPoints::ShowMulti(bool const show) {
    gui::View* const multi = m_pPointsBox != nullptr ? m_pPointsBox->GetSubview("Multi") : nullptr;
    if (multi != nullptr) {
        // Only a subview named "Multi" is toggled. A box without one ignores the call.
        multi->m_bVisible = show;
    }
}

void ExplorerPoints::StartBoxAnim(char const* const name) {
    gui::View* const box = m_pPointsBox != nullptr ? m_pPointsBox->GetSubview("PointsBox") : nullptr;
    if (box == nullptr) {
        return;
    }
    // An animation name the box lacks starts nothing, and the box state then waits for an end that
    // never comes.
    Wug::sptr<gui::Animation> const anim = box->FindAnim(name);
    if (anim.Get() != nullptr) {
        box->AddAnimation(anim);
    }
}

void ExplorerPoints::ShowPointsBox() {
    char text[50];
    // 50 bytes hold any unsigned value in decimal. The text is set only when NumPoints is a
    // textbox.
    std::snprintf(text, sizeof(text), "%u", m_uiTotalPoints);
    if (m_pPointsText != nullptr && str::cmp(m_pPointsText->GetTypeName(), "textbox") == 0) {
        static_cast<gui::TextBox*>(m_pPointsText)->SetText(text);
    }
    // From hidden the box appears. While waiting, the wait animation restarts and so lasts longer.
    // While disappearing, it appears again. While appearing, only the number changes.
    switch (m_iPointsBoxState) {
        case kBoxHidden:
            m_iPointsBoxState = kBoxAppearing;
            StartBoxAnim("appear");
            break;
        case kBoxWaiting:
            DebugPrintf("Adding More time to Points Box\n");
            if (m_pPointsBox != nullptr) {
                StopAnimations(m_pPointsBox);
            }
            StartBoxAnim("wait");
            break;
        case kBoxDisappearing:
            if (m_pPointsBox != nullptr) {
                StopAnimations(m_pPointsBox);
            }
            StartBoxAnim("appear");
            break;
        default:
            break;
    }
}

// Animation ends move the box from appearing to waiting, from waiting to disappearing, and from
// disappearing to hidden. Other names leave the state unchanged.
void ExplorerPoints::AnimFinished(gui::View*, char const* const anim) {
    if (str::cmp(anim, "appear") == 0) {
        m_iPointsBoxState = kBoxWaiting;
    } else if (str::cmp(anim, "wait") == 0) {
        m_iPointsBoxState = kBoxDisappearing;
    } else if (str::cmp(anim, "disappear") == 0) {
        m_iPointsBoxState = kBoxHidden;
    }
}
