/*
 * Flies the player's plane over the zone map. Each frame, input sets the boost and picks a
 * steering state, and a state machine eases the heading through banking turns, reversals, spins
 * and landing. The heading then either scrolls the map or moves the sprite across the screen.
 * Process handles hazard hits and their recovery; ProcessVehicleInput reads keys, advances the
 * current state and moves the plane. Hits slow the plane, show a poof or a black-white blink, or
 * start a spin, and touching a screen border bounces the plane and locks steering for a while.
 * Init must run before Reset, Process, ProcessVehicleInput or Render, which use the sprites it
 * creates; Shutdown, also run by the destructor, frees them.
 */
#include "world/Vehicle.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "core/LinkedList.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "gfx/TexturedQuad.h"
#include "io/IO_Input.h"
#include "math/Trig.h"
#include "progress/EventManagerBase.h"
#include "progress/MicromodSystem.h"
#include "shell/GameData.h"
#include "world/ExplorerPoints.h"
#include "world/Hazard.h"
#include "world/Zone.h"

#include <cstdlib>
#include <initializer_list>

namespace {

using math::Fixed;
using math::Vec2D;

// The screen is 320 by 240. The plane starts at its centre and stays there while the map can
// scroll under it.
constexpr Fixed kScreenCentreX = 160;
constexpr Fixed kScreenCentreY = 120;
constexpr Fixed kScreenWidth = 320;
constexpr Fixed kScreenHeight = 240;
// The depth given to the plane and its flip sprites; the poof copies the plane's depth in Process.
constexpr Fixed kPlaneDepth = Fixed::FromRaw(0x6666);
// The scale used when no micromod vehicle is active.
constexpr Fixed kStockScale = Fixed::FromRaw(0xCCCD);
// Taken off each side of the sprite's box, so a 64-pixel-wide box collides as if it were 44 wide.
constexpr Fixed kCollisionInset = 10;
// Frame times are in seconds and the timers count milliseconds, so each timer adds dt times this.
constexpr Fixed kMsPerSecond = 1000;

// Per frame, not scaled by the frame time.
constexpr Fixed kBoostStep = Fixed::FromRaw(3277);
constexpr Fixed kTurnRateStep = Fixed::FromRaw(1311);
constexpr Fixed kMaxBoost = 2;
// m_fTurnRate rests here and climbs toward kMaxTurnRate while B is held. UpdateTurn multiplies it
// by dt.
constexpr Fixed kMinTurnRate = Fixed::FromRaw(0x1999A);
constexpr Fixed kMaxTurnRate = 2;
// The speed factor for diagonal headings, whose components are 0.5 rather than 1.
constexpr Fixed kDiagonalSpeed = Fixed::FromRaw(0x13333);
// While a hit is being recovered from, the plane flies at half speed.
constexpr Fixed kHitSpeed = 0.5;
// How long steering stays locked after a bounce, in milliseconds.
constexpr Fixed kInputLockMs = 2000;

// Bands of the eased component inside which the banking anims change.
constexpr Fixed kCardinalInner = Fixed::FromRaw(11010);
constexpr Fixed kCardinalOuter = Fixed::FromRaw(21889);
constexpr Fixed kDiagonalInner = Fixed::FromRaw(43778);
constexpr Fixed kDiagonalOuter = Fixed::FromRaw(54657);

// Landing: per frame.
constexpr Fixed kLandingStep = Fixed::FromRaw(655);
constexpr Fixed kLandedSpeed = Fixed::FromRaw(6554);
constexpr Fixed kLandedScale = 0.5;

// Spin: degrees and heading units per frame, and the radius that ends it.
constexpr Fixed kSpinAngleStep = 5;
constexpr Fixed kSpinRadiusStep = Fixed::FromRaw(1311);
constexpr Fixed kSpinEndRadius = Fixed::FromRaw(0x38000);

// Reversals: heading units per second before and after the driven component crosses 0.
constexpr Fixed kReverseSlow = Fixed::FromRaw(0x28000);
constexpr Fixed kReverseFast = Fixed::FromRaw(0x50000);

// The storm blink swaps between these two colours; the end of the recovery leaves the plane white.
constexpr gfx::Color4 kWhite = {1, 1, 1, 1};
constexpr gfx::Color4 kBlack = {0, 0, 0, 1};

// Level headings in the order of their straight anims: E, SE, S, SW, W, NW, N, NE.
enum eHeading { kE, kSE, kS, kSW, kW, kNW, kN, kNE, kHeadingCount };

// The exact vectors that level flight keeps. Y grows downward, so N is (0, -1). The diagonals are
// not unit length, which is why diagonal flight uses kDiagonalSpeed.
Vec2D const kHeadings[kHeadingCount] = {
    {1, 0}, {0.5, 0.5}, {0, 1}, {-0.5, 0.5}, {-1, 0}, {-0.5, -0.5}, {0, -1}, {0.5, -0.5},
};

// Indexed like kHeadings. Bounce swaps each anim for the one four places on.
char const* const kStraightAnims[kHeadingCount] = {
    "Straight_01", "Straight_02", "Straight_03", "Straight_04",
    "Straight_05", "Straight_06", "Straight_07", "Straight_08",
};

// The heading matching one of the eight exactly, or -1.
int HeadingIndex(Vec2D const& heading) {
    // Equality is exact. Turns end with MoveToward landing each component on its value, so a
    // finished turn matches one entry. A landed, zero heading matches none.
    for (int i = 0; i < kHeadingCount; ++i) {
        if (heading == kHeadings[i]) {
            return i;
        }
    }
    return -1;
}

// The steering table: the first row whose keys are held acts; per current heading the state
// it starts, -1 for none.
struct SteerRow {
    ButtonMask m_uiKeys;
    // Values below kReverseEastToWest are turn states that index kTurns; the others start a
    // reversal. A -1 sits wherever the keys point the way the plane already flies.
    int m_aStates[kHeadingCount];  // E, SE, S, SW, W, NW, N, NE
};

constexpr ButtonMask kUp = io::kButtonUp;
constexpr ButtonMask kDown = io::kButtonDown;
constexpr ButtonMask kLeft = io::kButtonLeft;
constexpr ButtonMask kRight = io::kButtonRight;

// These rows are checked first, in this order, and match only when both keys are held. Example:
// heading E (column 0) with Up and Right held gives 6, whose kTurns row drives y toward -0.5 and
// eases x to 0.5, which is a north-east diagonal.
SteerRow const kDiagonalRows[] = {
    {kUp | kRight, {6, 3, 4, 1, 6, 5, 4, -1}},
    {kUp | kLeft, {6, 7, 2, 1, 6, -1, 2, 5}},
    {kDown | kRight, {8, -1, 4, 7, 8, 5, 4, 3}},
    {kDown | kLeft, {8, 7, 2, -1, 8, 1, 2, 3}},
};
// Down alone is tried before the single keys, so holding Down with Up acts as Down.
SteerRow const kDownRow = {kDown, {8, 7, -1, 7, 8, 1, 14, 3}};
// Tried in the order Up, Right, Left, and the first held key wins. Steer skips these while a
// diagonal's turn lock stands.
SteerRow const kSingleRows[] = {
    {kUp, {6, 3, 13, 1, 6, 5, -1, 5}},
    {kRight, {-1, 3, 4, 7, 12, 5, 4, 3}},
    {kLeft, {11, 7, 2, 1, -1, 1, 2, 5}},
};

// A banking turn: which component is driven to where, and the anims of the eased component's
// bands (outer positive, inner positive, outer negative, inner negative).
struct Turn {
    bool m_bDriveX;
    Fixed m_fTarget;
    char const* m_aBands[4];
};

// Indexed directly by turn state, with row 0 as a placeholder. Odd rows drive a component to 1 or
// -1 (cardinal) and even rows to 0.5 or -0.5 (diagonal); UpdateTurn and EndTurn tell them apart
// with state % 2.
Turn const kTurns[9] = {
    {},
    {true, -1, {"Bank_Right_07", "Bank_Right_08", "Bank_Left_10", "Bank_Left_09"}},
    {true, -0.5, {"Bank_Right_05", "Bank_Right_06", "Bank_Left_12", "Bank_Left_11"}},
    {true, 1, {"Bank_Left_02", "Bank_Left_01", "Bank_Right_15", "Bank_Right_16"}},
    {true, 0.5, {"Bank_Left_04", "Bank_Left_03", "Bank_Right_13", "Bank_Right_14"}},
    {false, -1, {"Bank_Left_14", "Bank_Left_13", "Bank_Right_11", "Bank_Right_12"}},
    {false, -0.5, {"Bank_Left_16", "Bank_Left_15", "Bank_Right_09", "Bank_Right_10"}},
    {false, 1, {"Bank_Right_03", "Bank_Right_04", "Bank_Left_06", "Bank_Left_05"}},
    {false, 0.5, {"Bank_Right_01", "Bank_Right_02", "Bank_Left_08", "Bank_Left_07"}},
};

// One reversal. It holds which flip sprite plays m_sFlipAnim, the plane's own anim when there are
// no flips, the component driven to m_fTarget, and the straight anim shown at the end.
struct Reversal {
    bool m_bFirstFlip;
    char const* m_sFlipAnim;
    char const* m_sTurnAround;
    bool m_bDriveX;
    Fixed m_fTarget;
    char const* m_sEndAnim;
};

// Indexed by state minus kReverseEastToWest.
Reversal const kReversals[4] = {
    {true, "E>W", "Turn_Around_01", true, -1, "Straight_05"},
    {false, "W>E", "Turn_Around_02", true, 1, "Straight_01"},
    {true, "S>N", "Turn_Around_03", false, -1, "Straight_07"},
    {false, "N>S", "Turn_Around_04", false, 1, "Straight_03"},
};

// Steps value toward target and clamps on arrival, so the result lands exactly on target. Example:
// 0.9 moved toward 1 by 0.25 gives 1, not 1.15.
Fixed MoveToward(Fixed const value, Fixed const target, Fixed const step) {
    if (value < target) {
        return value + step < target ? value + step : target;
    }
    return value - step > target ? value - step : target;
}

// The flash quad's rectangle, centred on its position when the quad says so (halves in whole
// pixels).
Box FlashRect(gfx::TexturedQuad const& quad) {
    Fixed const width = quad.m_fWidth * quad.m_vScale.x;
    Fixed const height = quad.m_fHeight * quad.m_vScale.y;
    Fixed left = quad.m_vPosition.x;
    Fixed top = quad.m_vPosition.y;
    if (quad.m_bCentered) {
        // Halves are whole pixels, so a quad 25 wide moves left by 12.
        left -= Fixed(width.ToInt() / 2);
        top -= Fixed(height.ToInt() / 2);
    }
    return {left, top, left + width, top + height};
}

// The "Sprite" entity type is registered by Init before its first call here.
gfx::Sprite* MakeSprite(char const* const pack) {
    return gfx::Sprite::CreateEntity("Sprite", pack);
}

// Plays nothing when there is no game data.
void PlaySfx(char const* const id) {
    if (GameData::s_pData != nullptr) {
        GameData::s_pData->PlaySFXByID(id, false, false, 1);
    }
}

}  // namespace

// Parallel to g_arrSpinAnims: FindSpinAnimation maps a start frame to the spin anim at the same
// index.
char const* const Vehicle::g_arrStartFrames[kStartFrameCount] = {
    "Straight_01",   "Straight_02",   "Straight_03",   "Straight_04",   "Straight_05",
    "Straight_06",   "Straight_07",   "Straight_08",   "Bank_Left_01",  "Bank_Left_02",
    "Bank_Left_03",  "Bank_Left_04",  "Bank_Left_05",  "Bank_Left_06",  "Bank_Left_07",
    "Bank_Left_08",  "Bank_Left_09",  "Bank_Left_10",  "Bank_Left_11",  "Bank_Left_12",
    "Bank_Left_13",  "Bank_Left_14",  "Bank_Left_15",  "Bank_Left_16",  "Bank_Right_01",
    "Bank_Right_02", "Bank_Right_03", "Bank_Right_04", "Bank_Right_05", "Bank_Right_06",
    "Bank_Right_07", "Bank_Right_08", "Bank_Right_09", "Bank_Right_10", "Bank_Right_11",
    "Bank_Right_12", "Bank_Right_13", "Bank_Right_14", "Bank_Right_15", "Bank_Right_16",
};

char const* const Vehicle::g_arrSpinAnims[kStartFrameCount] = {
    "Straight_01_Spin",   "Straight_02_Spin",   "Straight_03_Spin",   "Straight_04_Spin",
    "Straight_05_Spin",   "Straight_06_Spin",   "Straight_07_Spin",   "Straight_08_Spin",
    "Bank_Left_01_Spin",  "Bank_Left_02_Spin",  "Bank_Left_03_Spin",  "Bank_Left_04_Spin",
    "Bank_Left_05_Spin",  "Bank_Left_06_Spin",  "Bank_Left_07_Spin",  "Bank_Left_08_Spin",
    "Bank_Left_09_Spin",  "Bank_Left_10_Spin",  "Bank_Left_11_Spin",  "Bank_Left_12_Spin",
    "Bank_Left_13_Spin",  "Bank_Left_14_Spin",  "Bank_Left_15_Spin",  "Bank_Left_16_Spin",
    "Bank_Right_01_Spin", "Bank_Right_02_Spin", "Bank_Right_03_Spin", "Bank_Right_04_Spin",
    "Bank_Right_05_Spin", "Bank_Right_06_Spin", "Bank_Right_07_Spin", "Bank_Right_08_Spin",
    "Bank_Right_09_Spin", "Bank_Right_10_Spin", "Bank_Right_11_Spin", "Bank_Right_12_Spin",
    "Bank_Right_13_Spin", "Bank_Right_14_Spin", "Bank_Right_15_Spin", "Bank_Right_16_Spin",
};

Vehicle::Vehicle()
    : m_pVehicleSprite(nullptr),
      m_pFirstFlip(nullptr),
      m_pSecondFlip(nullptr),
      m_vHeading(1, 0),
      m_eState(kLevel),
      m_ePrevState(kLevel),
      m_iRegion(kRegionCentre),
      m_bLanded(false),
      m_bLandRequested(false),
      m_fHitSpeedFactor(1),
      m_fBoost(1),
      m_fDirectionSpeedFactor(1),
      m_fTurnRate(kMinTurnRate),
      // A new plane steers at once; only a bounce locks the keys.
      m_bInputEnabled(true),
      m_bIdle(false),
      m_bTurnLock(false),
      m_bHasFlips(false),
      m_fScale(1),
      m_vSavedHeading(Vec2D::ZERO),
      m_pPoofSprite(nullptr),
      m_eCollisionState(kCollisionNormal),
      m_szSavedAnim(nullptr) {}

Vehicle::~Vehicle() {
    Shutdown();
}

// Registers the sprite entity type before creating any sprite. An active micromod supplies the
// atlas and scale, and it supplies flip sprites only when it names both flip anims. Otherwise the
// stock plane with both flips is used. Every use of the flips after Init checks m_bHasFlips.
void Vehicle::Init() {
    gfx::Sprite::AddEntityType("Sprite", gfx::Sprite::SpriteCreate, gfx::Sprite::SpriteRegister);
    DebugPrintf("\n****Vehicle: Creating the vehicle sprite****\n");
    MicromodSystem::Micromod const* const micromod =
        MicromodSystem::m_pInstance != nullptr ? MicromodSystem::m_pInstance->GetActiveVehicle()
                                               : nullptr;
    if (micromod != nullptr) {
        m_pVehicleSprite = MakeSprite(micromod->m_szAtlas);
        m_fScale = micromod->m_fScale;
        if (micromod->m_szFlipAnim01 != nullptr && micromod->m_szFlipAnim02 != nullptr) {
            m_pFirstFlip = MakeSprite(micromod->m_szFlipAnim01);
            m_pSecondFlip = MakeSprite(micromod->m_szFlipAnim02);
            m_bHasFlips = true;
        }
    } else {
        m_pVehicleSprite = MakeSprite(kPlanePack);
        m_fScale = kStockScale;
        m_pFirstFlip = MakeSprite(kFirstFlipPack);
        m_pSecondFlip = MakeSprite(kSecondFlipPack);
        m_bHasFlips = true;
    }
    // The flips start hidden at the plane's spot; StartReversal shows one in the plane's place.
    for (gfx::Sprite* const flip : {m_pFirstFlip, m_pSecondFlip}) {
        if (flip != nullptr) {
            flip->m_fX = kScreenCentreX;
            flip->m_fY = kScreenCentreY;
            flip->m_fZ = kPlaneDepth;
            flip->m_bHidden = true;
            flip->SetScale(Vec2D(m_fScale, m_fScale));
        }
    }
    m_pVehicleSprite->SetScale(Vec2D(m_fScale, m_fScale));
    m_pVehicleSprite->SetAnim("Straight_01");
    m_pVehicleSprite->m_fX = kScreenCentreX;
    m_pVehicleSprite->m_fY = kScreenCentreY;
    m_pVehicleSprite->m_fZ = kPlaneDepth;
    DebugPrintf("\n****Vehicle: Creating the poof animation sprite****\n");
    m_pPoofSprite = MakeSprite(kPoofPack);
    // The poof stays hidden until a cloud hit shows it.
    m_pPoofSprite->SetAnimIndex(1);
    m_pPoofSprite->m_bHidden = true;
}

void Vehicle::Shutdown() {
    delete m_pPoofSprite;
    delete m_pVehicleSprite;
    delete m_pFirstFlip;
    delete m_pSecondFlip;
    // Nulled, so the destructor's Shutdown after an explicit one deletes nothing twice.
    m_pPoofSprite = m_pVehicleSprite = m_pFirstFlip = m_pSecondFlip = nullptr;
    delete[] m_szSavedAnim;
    m_szSavedAnim = nullptr;
}

// Puts the plane back in level flight heading east at the screen centre, shown and not landed.
// Boost, turn rate, region, collision state and the input lock keep their current values.
void Vehicle::Reset() {
    m_vHeading = Vec2D(1, 0);
    m_eState = kLevel;
    m_bLanded = false;
    m_pVehicleSprite->SetScale(Vec2D(m_fScale, m_fScale));
    m_pVehicleSprite->m_fX = kScreenCentreX;
    m_pVehicleSprite->m_fY = kScreenCentreY;
    m_pVehicleSprite->m_fZ = kPlaneDepth;
    m_pVehicleSprite->SetAnim("Straight_01");
    m_pVehicleSprite->m_bHidden = false;
    if (m_bHasFlips) {
        for (gfx::Sprite* const flip : {m_pFirstFlip, m_pSecondFlip}) {
            flip->SetScale(Vec2D(m_fScale, m_fScale));
            flip->m_fX = kScreenCentreX;
            flip->m_fY = kScreenCentreY;
            flip->m_fZ = kPlaneDepth;
            flip->m_bHidden = true;
        }
    }
}

Box Vehicle::GetCollisionRect() const {
    Box box = m_pVehicleSprite->GetBox();
    box.left += kCollisionInset;
    box.top += kCollisionInset;
    box.right -= kCollisionInset;
    box.bottom -= kCollisionInset;
    return box;
}

bool Vehicle::IsPlayerInControl() const {
    return m_eState != kLanding && m_eState != kSpinning && m_eCollisionState != kRecoverCloud &&
           m_eCollisionState != kRecoverStorm;
}

// Hazards are ignored through the run of states from kLanding to kReverseNorthToSouth, and while
// m_eCollisionState is not normal, so a cloud or storm hit cannot repeat during its own recovery.
bool Vehicle::CanCheckCollision() const {
    return (m_eState < kLanding || m_eState > kReverseNorthToSouth) &&
           m_eCollisionState == kCollisionNormal;
}

bool Vehicle::CanVehicleLand() const {
    return m_eState < kLanding || m_eState > kReverseNorthToSouth;
}

// Returns false when the current anim is not one of the start frames, for example a turn-around
// anim.
bool Vehicle::FindSpinAnimation(char const* const anim) {
    for (int i = 0; i < kStartFrameCount; ++i) {
        if (str::cmp(anim, g_arrStartFrames[i]) == 0) {
            m_pVehicleSprite->SetAnim(g_arrSpinAnims[i]);
            return true;
        }
    }
    return false;
}

// Each frame this updates the sprites, hazard hits, hit recovery and any pending landing; steering
// and movement happen in ProcessVehicleInput.
void Vehicle::Process(Fixed const dt, Zone* const zone) {
    m_pVehicleSprite->Update(dt);
    if (m_bHasFlips) {
        m_pFirstFlip->Update(dt);
        m_pSecondFlip->Update(dt);
    }
    if (CanCheckCollision() && zone != nullptr) {
        Box const plane = GetCollisionRect();
        // A direct overlap gives one hit and ends the scan. A storm cloud's shown flash also
        // counts as a storm hit, but the scan then goes on.
        for (Wug::ListIterator it = zone->m_lHazards.First(); !it.IsEnd(); ++it) {
            Hazard const* const hazard = static_cast<Hazard*>(*it);
            if (Overlap(plane, hazard->GetCollisionRect())) {
                Hit(hazard->GetType());
                break;
            }
            if (hazard->GetType() == Hazard::kStormCloud && hazard->IsFlashShown() &&
                Overlap(plane, FlashRect(*hazard->GetFlashQuad()))) {
                Hit(Hazard::kStormCloud);
            }
        }
    }
    // The poof follows the plane and hides itself once its anim has finished.
    if (!m_pPoofSprite->m_bHidden) {
        m_pPoofSprite->m_fX = m_pVehicleSprite->m_fX;
        m_pPoofSprite->m_fY = m_pVehicleSprite->m_fY;
        m_pPoofSprite->m_fZ = m_pVehicleSprite->m_fZ;
        m_pPoofSprite->Update(dt);
        if (m_pPoofSprite->HasAnimationFinished(0)) {
            m_pPoofSprite->m_bHidden = true;
        }
    }
    UpdateCollisionState(dt);
    // A landing request waits through the kLanding to kReverseNorthToSouth run and is taken on the
    // first frame outside it, after the collision state has been updated.
    if (m_bLandRequested && CanVehicleLand()) {
        m_eState = kLanding;
        m_bLandRequested = false;
    }
}

void Vehicle::Hit(int const kind) {
    DebugPrintf("Vehicle-Hazard Collision\n");
    GameData* const data = GameData::s_pData;
    if (data != nullptr && !data->IsVoicePlaying()) {
        data->PlayDialogueByID(std::rand() % 2 != 0 ? "MM_GEN_HAZARD_HIT_001"
                                                    : "MM_GEN_HAZARD_HIT_002",
                               false);
    }
    // Saved so that UpdateSpin can return to the state the plane had when it was hit.
    m_ePrevState = m_eState;
    int valueType = ExplorerPoints::kTornadoHit;
    char const* sfx = "MM_GEN_HAZHIT_SFX_003";
    // Any kind other than a cloud or a storm cloud counts as a tornado hit.
    if (kind == Hazard::kCloud) {
        valueType = ExplorerPoints::kCloudHit;
        sfx = "MM_GEN_HAZHIT_SFX_001";
    } else if (kind == Hazard::kStormCloud) {
        valueType = ExplorerPoints::kStormHit;
        sfx = "MM_GEN_HAZHIT_SFX_002";
    }
    ExplorerPoints* const points = ExplorerPoints::m_pInstance;
    // A coin is lost only when the player has points.
    if (points != nullptr && points->m_uiTotalPoints != 0) {
        points->LoseCoin(Vec2D(m_pVehicleSprite->m_fX, m_pVehicleSprite->m_fY), valueType);
    }
    PlaySfx(sfx);
    switch (kind) {
        case Hazard::kCloud:
            m_pPoofSprite->SetAnimIndex(1);
            m_pPoofSprite->m_bHidden = false;
            m_eCollisionState = kRecoverCloud;
            break;
        case Hazard::kStormCloud:
            m_eCollisionState = kRecoverStorm;
            // The colour the plane shows now is held a whole flash from the hit on.
            m_fBlinkTime = 0;
            break;
        // A tornado or any other kind makes the plane spin; m_eCollisionState stays normal.
        default:
            m_eState = kSpinning;
            break;
    }
}

void Vehicle::UpdateCollisionState(Fixed const dt) {
    if (m_eCollisionState == kCollisionNormal) {
        return;
    }
    // The plane flies at kHitSpeed until kRecoveryMs has been counted. The first call after that
    // returns it to normal, full speed and white.
    if (m_fRecoveryTime < kRecoveryMs) {
        m_fRecoveryTime += kMsPerSecond * dt;
        m_fHitSpeedFactor = kHitSpeed;
    } else {
        m_eCollisionState = kCollisionNormal;
        m_fRecoveryTime = 0;
        m_fHitSpeedFactor = 1;
    }
    if (m_eCollisionState == kRecoverStorm) {
        // Each time kStormFlashMs has been counted, the plane swaps between white and black.
        if (m_fBlinkTime < kStormFlashMs) {
            m_fBlinkTime += kMsPerSecond * dt;
        } else {
            gfx::Color4 const colour =
                gfx::SpriteManager::m_pInstance->GetColor(m_pVehicleSprite->m_uiHandle);
            bool const white = colour.r == 1 && colour.g == 1 && colour.b == 1;
            // The recovery's end turns the plane white: black only with a whole flash left
            // before it, else white is held on to the end.
            if (!white || kRecoveryMs - m_fRecoveryTime >= kStormFlashMs) {
                m_fBlinkTime = 0;
                m_pVehicleSprite->SetColor(white ? kBlack : kWhite);
            }
        }
    } else if (m_eCollisionState == kCollisionNormal) {
        // The recovery just ended: whatever the flash left, the plane is white again.
        m_pVehicleSprite->SetColor(kWhite);
    }
}

// Reads the held keys once per frame. m_bIdle ends true only if A was not pressed, B was not held
// and Steer found no row.
void Vehicle::ProcessVehicleInput(Fixed const dt, Zone* const zone) {
    unsigned const held = io::Input::s_uiQuery;
    m_bIdle = true;
    if ((io::Input::s_uiQueryPressed & io::kButtonA) != 0) {
        m_bIdle = false;
        if (EventManagerBase::s_pInstance != nullptr) {
            EventManagerBase::s_pInstance->ActionButtonPressed();
        }
    }
    // B raises boost and turn rate by one step per frame, up to 2 each; without B they fall back
    // to 1 and kMinTurnRate. Example: a boost of 1.9 plus a step that would pass 2 is held at 2.
    if ((held & io::kButtonB) != 0) {
        m_bIdle = false;
        m_fBoost = m_fBoost + kBoostStep < kMaxBoost ? m_fBoost + kBoostStep : kMaxBoost;
        m_fTurnRate =
            m_fTurnRate + kTurnRateStep < kMaxTurnRate ? m_fTurnRate + kTurnRateStep : kMaxTurnRate;
    } else {
        m_fBoost = m_fBoost - kBoostStep > 1 ? m_fBoost - kBoostStep : Fixed(1);
        m_fTurnRate =
            m_fTurnRate - kTurnRateStep > kMinTurnRate ? m_fTurnRate - kTurnRateStep : kMinTurnRate;
    }
    // After a bounce, steering stays off until kInputLockMs has been counted. Flight states, boost
    // and movement go on meanwhile.
    if (!m_bInputEnabled) {
        if (m_fInputLockTime < kInputLockMs) {
            m_fInputLockTime += kMsPerSecond * dt;
        } else {
            m_fInputLockTime = 0;
            m_bInputEnabled = true;
        }
    }
    // Arrow keys start a state only in level flight; UpdateTurn reads them itself to chain turns.
    if (m_eState != kLevel) {
        UpdateFlightState(dt);
    } else if (m_bInputEnabled) {
        Steer(held);
    }
    UpdateVehicle(dt, zone);
}

// Picks a row: a held diagonal pair first, then Down, then a single key, and looks up the state
// for the current heading. m_bTurnLock, set by a diagonal, makes the first frame without a pair
// only clear the lock. So letting go of one key of a pair does not start that key's single turn at
// once.
void Vehicle::Steer(unsigned const held) {
    int const heading = HeadingIndex(m_vHeading);
    SteerRow const* row = nullptr;
    for (SteerRow const& diagonal : kDiagonalRows) {
        if ((held & diagonal.m_uiKeys) == diagonal.m_uiKeys) {
            row = &diagonal;
            m_bTurnLock = true;
            break;
        }
    }
    if (row == nullptr && (held & kDown) != 0) {
        if (m_bTurnLock) {
            m_bTurnLock = false;
            return;
        }
        row = &kDownRow;
    }
    if (row == nullptr && !m_bTurnLock) {
        for (SteerRow const& single : kSingleRows) {
            if ((held & single.m_uiKeys) != 0) {
                row = &single;
                break;
            }
        }
    }
    if (row == nullptr) {
        m_bTurnLock = false;
        return;
    }
    m_bIdle = false;
    // A heading not in kHeadings, such as zero after landing, steers nowhere.
    int const state = heading >= 0 ? row->m_aStates[heading] : -1;
    if (state < 0) {
        return;
    }
    if (state >= kReverseEastToWest) {
        StartReversal(state);
    } else {
        m_eState = state;
    }
}

// With flips, the plane is hidden and the chosen flip sprite plays in its place; UpdateReversal
// swaps them back.
void Vehicle::StartReversal(int const state) {
    m_eState = state;
    Reversal const& reversal = kReversals[state - kReverseEastToWest];
    if (m_bHasFlips) {
        gfx::Sprite* const flip = reversal.m_bFirstFlip ? m_pFirstFlip : m_pSecondFlip;
        m_pVehicleSprite->m_bHidden = true;
        flip->m_bHidden = false;
        flip->SetAnim(reversal.m_sFlipAnim);
    } else {
        m_pVehicleSprite->SetAnim(reversal.m_sTurnAround);
    }
}

void Vehicle::UpdateFlightState(Fixed const dt) {
    if (m_eState >= kTurnWest && m_eState <= kTurnSouthDiagonal) {
        UpdateTurn(dt, io::Input::s_uiQuery);
    } else if (m_eState == kLanding) {
        UpdateLanding();
    } else if (m_eState == kSpinning) {
        UpdateSpin();
    } else if (m_eState >= kReverseEastToWest && m_eState <= kReverseNorthToSouth) {
        UpdateReversal(dt);
    }
}

// Finishes a turn in level flight on the given straight anim. Even states are diagonal and fly at
// kDiagonalSpeed, odd ones at 1.
void Vehicle::EndTurn(char const* const anim, int const state) {
    m_pVehicleSprite->SetAnim(anim);
    m_fDirectionSpeedFactor = state % 2 == 0 ? kDiagonalSpeed : Fixed(1);
    m_eState = kLevel;
}

// Each frame moves the driven component toward the turn's target, and the eased one toward its
// rest, by m_fTurnRate * dt. A bank anim is picked from where the eased component sits. The turn
// is done only when the eased component reaches its rest.
void Vehicle::UpdateTurn(Fixed const dt, unsigned const held) {
    int const state = m_eState;
    Turn const& turn = kTurns[state];
    bool const diagonal = state % 2 == 0;
    Fixed const d = m_fTurnRate * dt;
    Fixed& driven = turn.m_bDriveX ? m_vHeading.x : m_vHeading.y;
    Fixed& eased = turn.m_bDriveX ? m_vHeading.y : m_vHeading.x;
    driven = MoveToward(driven, turn.m_fTarget, d);
    // Cardinal turns ease to 0. Diagonal turns ease to 0.5 on the side the component is already
    // on, with 0 counting as positive.
    Fixed const rest = !diagonal ? Fixed(0) : eased < 0 ? Fixed(-0.5) : Fixed(0.5);
    eased = MoveToward(eased, rest, d);

    Fixed const inner = diagonal ? kDiagonalInner : kCardinalInner;
    Fixed const outer = diagonal ? kDiagonalOuter : kCardinalOuter;
    char const* anim = nullptr;
    // Boundary values, zero and values beyond the outer band match no band, so the current anim
    // stays.
    if (eased > inner && eased < outer) {
        anim = turn.m_aBands[0];
    } else if (eased > 0 && eased < inner) {
        anim = turn.m_aBands[1];
    } else if (eased > -outer && eased < -inner) {
        anim = turn.m_aBands[2];
    } else if (eased > -inner && eased < 0) {
        anim = turn.m_aBands[3];
    }
    if (eased != rest) {
        if (anim != nullptr) {
            m_pVehicleSprite->SetAnim(anim);
        }
        return;
    }

    // At the end, keys still held can chain a further turn. Example: kTurnWestDiagonal resting at
    // south-west (rest 0.5) goes on to kTurnWest with Left alone, but ends level on Straight_04
    // with Left and Down.
    bool const up = (held & kUp) != 0;
    bool const down = (held & kDown) != 0;
    bool const left = (held & kLeft) != 0;
    bool const right = (held & kRight) != 0;
    bool const positive = rest > 0;
    switch (state) {
        case kTurnWest:
        case kTurnEast:
            if (up) {
                m_eState = kTurnNorthDiagonal;
            } else if (down) {
                m_eState = kTurnSouthDiagonal;
            } else {
                EndTurn(state == kTurnWest ? "Straight_05" : "Straight_01", state);
            }
            break;
        case kTurnNorth:
        case kTurnSouth:
            if (right) {
                m_eState = kTurnEastDiagonal;
            } else if (left) {
                m_eState = kTurnWestDiagonal;
            } else {
                EndTurn(state == kTurnNorth ? "Straight_07" : "Straight_03", state);
            }
            break;
        case kTurnWestDiagonal:
            if (left && !(positive ? down : up)) {
                m_eState = kTurnWest;
            } else {
                EndTurn(positive ? "Straight_04" : "Straight_06", state);
            }
            break;
        case kTurnEastDiagonal:
            if (right && !(positive ? down : up)) {
                m_eState = kTurnEast;
            } else {
                EndTurn(positive ? "Straight_02" : "Straight_08", state);
            }
            break;
        case kTurnNorthDiagonal:
            if (up && !(positive ? right : left)) {
                m_eState = kTurnNorth;
            } else {
                EndTurn(positive ? "Straight_08" : "Straight_06", state);
            }
            break;
        default:  // kTurnSouthDiagonal
            if (down && !(positive ? right : left)) {
                m_eState = kTurnSouth;
            } else {
                EndTurn(positive ? "Straight_02" : "Straight_04", state);
            }
            break;
    }
}

// Each frame moves both heading components toward 0, and the sprite's scale toward kLandedScale,
// by kLandingStep. Once both components are within kLandedSpeed of 0, the heading is zeroed and
// m_bLanded is set. Level flight then resumes with a zero heading, which Steer cannot turn.
void Vehicle::UpdateLanding() {
    for (Fixed* const component : {&m_vHeading.x, &m_vHeading.y}) {
        if (*component > 0) {
            *component -= kLandingStep;
        } else if (*component < 0) {
            *component += kLandingStep;
        }
    }
    Vec2D const scale = m_pVehicleSprite->GetScale();
    if (scale.x > kLandedScale && scale.y > kLandedScale) {
        m_pVehicleSprite->SetScale(Vec2D(scale.x - kLandingStep, scale.y - kLandingStep));
    }
    if (m_vHeading.x > -kLandedSpeed && m_vHeading.x < kLandedSpeed &&
        m_vHeading.y > -kLandedSpeed && m_vHeading.y < kLandedSpeed) {
        m_vHeading = Vec2D::ZERO;
        m_bLanded = true;
        m_eState = kLevel;
    }
}

// On the first frame, while the saved heading is still zero, this stores the heading and the
// current anim name and swaps in the matching spin anim. It backs out at once if no spin anim
// matches. Later frames drive the heading round a widening circle until the radius reaches
// kSpinEndRadius; then heading, state and anim are restored.
void Vehicle::UpdateSpin() {
    if (m_vSavedHeading == Vec2D::ZERO) {
        m_vSavedHeading = m_vHeading;
        m_vHeading = Vec2D::ZERO;
        delete[] m_szSavedAnim;
        unsigned const anim = m_pVehicleSprite->GetCurrentAnim(0);
        m_szSavedAnim = str::dup(m_pVehicleSprite->GetAnimName(anim, 0));
        if (!FindSpinAnimation(m_szSavedAnim)) {
            m_vHeading = m_vSavedHeading;
            m_eState = m_ePrevState;
            m_vSavedHeading = Vec2D::ZERO;
            delete[] m_szSavedAnim;
            m_szSavedAnim = nullptr;
        }
        return;
    }
    // Degrees to radians: 90 degrees gives pi/2, so the heading becomes (0, radius), pointing
    // south.
    Fixed const radians = m_fSpinAngle / 180 * math::kPi;
    m_vHeading = Vec2D(m_fSpinRadius * math::Cos(radians), m_fSpinRadius * math::Sin(radians));
    m_fSpinAngle += kSpinAngleStep;
    m_fSpinRadius += kSpinRadiusStep;
    if (m_fSpinRadius >= kSpinEndRadius) {
        m_vHeading = m_vSavedHeading;
        m_fSpinRadius = 0;
        m_fSpinAngle = 0;
        m_eState = m_ePrevState;
        m_vSavedHeading = Vec2D::ZERO;
        if (m_szSavedAnim != nullptr) {
            m_pVehicleSprite->SetAnim(m_szSavedAnim);
        }
        delete[] m_szSavedAnim;
        m_szSavedAnim = nullptr;
    }
}

// Without flips, the plane's turn-around anim sets the pace. The driven component moves at
// kReverseSlow until it crosses 0, then at kReverseFast while short of the target, and snaps to
// the target when the anim ends. Example, E>W: x starts at 1, falls by kReverseSlow * dt to 0 or
// below, then by kReverseFast * dt to -1.
void Vehicle::UpdateReversal(Fixed const dt) {
    Reversal const& reversal = kReversals[m_eState - kReverseEastToWest];
    Fixed& driven = reversal.m_bDriveX ? m_vHeading.x : m_vHeading.y;
    Fixed& other = reversal.m_bDriveX ? m_vHeading.y : m_vHeading.x;
    Fixed const target = reversal.m_fTarget;
    // The driven component starts on the side opposite its target.
    bool const onStartSide = target > 0 ? driven < 0 : driven > 0;
    bool const shortOfTarget = target > 0 ? driven < target : driven > target;
    Fixed const sign = target > 0 ? Fixed(1) : Fixed(-1);
    if (!m_bHasFlips) {
        if (m_pVehicleSprite->HasAnimationFinished(0)) {
            driven = target;
            m_pVehicleSprite->SetAnim(reversal.m_sEndAnim);
            m_eState = kLevel;
        } else if (onStartSide) {
            driven += sign * kReverseSlow * dt;
        } else if (shortOfTarget) {
            driven += sign * kReverseFast * dt;
        }
        return;
    }
    gfx::Sprite* const flip = reversal.m_bFirstFlip ? m_pFirstFlip : m_pSecondFlip;
    if (flip->HasAnimationFinished(0)) {
        flip->m_bHidden = true;
        m_pVehicleSprite->m_bHidden = false;
        m_pVehicleSprite->SetAnim(reversal.m_sEndAnim);
        driven = target;
        other = 0;
        m_eState = kLevel;
        return;
    }
    // With flips, the flip anim's progress p sets the pace: no movement before 0.25, slow on the
    // start side up to 0.5, and fast after that while short of the target.
    Fixed const p = flip->GetAnimStatus();
    if (p >= Fixed(0.5)) {
        if (shortOfTarget) {
            driven += sign * kReverseFast * dt;
        }
    } else if (p >= Fixed(0.25) && onStartSide) {
        driven += sign * kReverseSlow * dt;
    }
    // When p reaches 1 before the anim reports finished, the other component keeps its last value.
    if (p >= 1) {
        return;
    }
    // Until the end, the other component is set from p rather than stepped, swinging the plane
    // sideways through the flip; the finish zeroes it.
    if (reversal.m_bDriveX) {
        other = p < Fixed(0.25)   ? Fixed(1)
                : p < Fixed(0.75) ? Fixed(-1)
                : p < Fixed::FromRaw(0xE666) ? Fixed(2)
                                             : Fixed(-1);
    } else {
        other = p < Fixed(0.25) ? Fixed(-0.2) : p < Fixed(0.75) ? Fixed(0.2) : Fixed(-0.3);
    }
}

// Reverses the heading (not while landing) and locks steering for kInputLockMs. In level flight
// the straight anim flips to the opposite one, so Straight_02 (SE) becomes Straight_06 (NW).
// During a turn the state is mirrored so the turn carries on toward the reversed target; other
// states keep theirs.
void Vehicle::Bounce() {
    if (m_eState != kLanding) {
        m_vHeading = -m_vHeading;
    }
    m_bInputEnabled = false;
    m_fInputLockTime = 0;
    if (m_eState == kLevel) {
        unsigned const anim = m_pVehicleSprite->GetCurrentAnim(0);
        char const* const name = m_pVehicleSprite->GetAnimName(anim, 0);
        for (int i = 0; i < kHeadingCount; ++i) {
            if (str::cmp(name, kStraightAnims[i]) == 0) {
                m_pVehicleSprite->SetAnim(kStraightAnims[(i + kHeadingCount / 2) % kHeadingCount]);
                return;
            }
        }
        DebugPrintf("Error: A turn around animation can now be found for this anim: %s\n", name);
        return;
    }
    // Swaps 1 with 3 and 2 with 4 (the x-driven turns), and 5 with 7 and 6 with 8 (the y-driven
    // turns).
    static int const kMirror[kTurnSouthDiagonal + 1] = {0, 3, 4, 1, 2, 7, 8, 5, 6};
    if (m_eState >= kTurnWest && m_eState <= kTurnSouthDiagonal) {
        m_eState = kMirror[m_eState];
    }
}

// Places the plane and keeps the flips on it at the plane's depth.
void Vehicle::MoveTo(Fixed const x, Fixed const y) {
    m_pVehicleSprite->m_fX = x;
    m_pVehicleSprite->m_fY = y;
    PlaceSprites(kPlaneDepth);
}

void Vehicle::PlaceSprites(Fixed const z) {
    m_pVehicleSprite->m_fZ = z;
    if (m_bHasFlips) {
        for (gfx::Sprite* const flip : {m_pFirstFlip, m_pSecondFlip}) {
            flip->m_fX = m_pVehicleSprite->m_fX;
            flip->m_fY = m_pVehicleSprite->m_fY;
            flip->m_fZ = z;
        }
    }
}

void Vehicle::UpdateVehicle(Fixed, Zone* const zone) {
    // The plane moves by this once per frame, so dt is unused. m_iRegion decides where the move
    // goes. In the centre the map scrolls by -v and the plane stays put. On a left or right edge
    // the plane moves across and the map scrolls only vertically; top and bottom work the other
    // way. In a corner only the sprite moves.
    Vec2D const v = m_vHeading * m_fDirectionSpeedFactor * m_fBoost * m_fHitSpeedFactor;
    // The map's answer to a scroll; without a zone there is nothing to stop it.
    auto const scroll = [zone](Vec2D const& delta) {
        return zone != nullptr ? zone->SetInput(delta) : int{Zone::kScrolled};
    };
    Fixed x = m_pVehicleSprite->m_fX;
    Fixed y = m_pVehicleSprite->m_fY;
    Fixed const nx = x + v.x;
    Fixed const ny = y + v.y;
    int const region = m_iRegion;
    switch (region) {
        case kRegionCentre:
            // The edge the map stops at picks the next region, which takes effect next frame.
            switch (scroll(-v)) {
                case Zone::kLeftEdge:
                    m_iRegion = kRegionLeft;
                    break;
                case Zone::kTopEdge:
                    m_iRegion = kRegionTop;
                    break;
                case Zone::kRightEdge:
                    m_iRegion = kRegionRight;
                    break;
                case Zone::kBottomEdge:
                    m_iRegion = kRegionBottom;
                    break;
                default:
                    break;
            }
            return;
        case kRegionRight:
        case kRegionLeft:
            if (scroll(Vec2D(0, -v.y)) != Zone::kScrolled) {
                bool const right = region == kRegionRight;
                m_iRegion = v.y < 0 ? (right ? kRegionTopRight : kRegionTopLeft)
                                    : (right ? kRegionBottomRight : kRegionBottomLeft);
            }
            // A step that would reach the screen's border bounces instead of moving. Example: in
            // the right region, x = 300 with v.x = 25 gives 325, which is at least 320, so the
            // plane bounces.
            if (region == kRegionRight ? nx >= kScreenWidth : nx <= 0) {
                Bounce();
                return;
            }
            x = nx;
            MoveTo(x, y);
            // Crossing back over the screen centre hands scrolling back to the map. Example: in
            // the left region, x = 150 moving 12 to the right reaches 162, which is at least 160.
            if (region == kRegionRight ? x <= kScreenCentreX : x >= kScreenCentreX) {
                m_iRegion = kRegionCentre;
            }
            return;
        case kRegionTop:
        case kRegionBottom:
            if (scroll(Vec2D(-v.x, 0)) != Zone::kScrolled) {
                bool const top = region == kRegionTop;
                m_iRegion = v.x < 0 ? (top ? kRegionTopLeft : kRegionBottomLeft)
                                    : (top ? kRegionTopRight : kRegionBottomRight);
            }
            if (region == kRegionTop ? ny <= 0 : ny >= kScreenHeight) {
                Bounce();
                return;
            }
            y = ny;
            MoveTo(x, y);
            if (region == kRegionTop ? y >= kScreenCentreY : y <= kScreenCentreY) {
                m_iRegion = kRegionCentre;
            }
            return;
        default:
            break;
    }
    // In a corner the sprite moves on both axes. Coming back past the centre on x moves to the top
    // or bottom region; coming back on y moves to the left or right region.
    bool const right = region == kRegionTopRight || region == kRegionBottomRight;
    bool const top = region == kRegionTopRight || region == kRegionTopLeft;
    if ((right ? nx >= kScreenWidth : nx <= 0) || (top ? ny <= 0 : ny >= kScreenHeight)) {
        Bounce();
        return;
    }
    MoveTo(nx, ny);
    if (right ? nx <= kScreenCentreX : nx >= kScreenCentreX) {
        m_iRegion = top ? kRegionTop : kRegionBottom;
    } else if (top ? ny >= kScreenCentreY : ny <= kScreenCentreY) {
        m_iRegion = right ? kRegionRight : kRegionLeft;
    }
}

void Vehicle::Render() const {
    m_pVehicleSprite->Draw();
    if (m_bHasFlips) {
        m_pFirstFlip->Draw();
        m_pSecondFlip->Draw();
    }
    m_pPoofSprite->Draw();
}
