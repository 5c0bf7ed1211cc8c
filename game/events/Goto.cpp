/*
 * Flies the plane in the land view to a hotspot named by its image and finishes one of three
 * objectives there: take a picture, drop a crate, or land. Enter finds the hotspot and builds a
 * pulsing radar ring, a white flash, and the crate and puff sprites. Process then steps through a
 * start delay, the objective line and the direction line, and only then shows the target and runs
 * the flight. The flight steers the compass, prompts the child, and treats A within range as
 * reaching the target. A picture flashes and then opens the fact screen while the world is
 * stopped, and the event ends when one of the card's disappear animations finishes. A crate ends
 * the event when its puff finishes, and a landing ends it once the plane has landed. Exit frees
 * what Enter built and always restarts the world.
 */
#include "events/Goto.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "events/EventManager.h"
#include "events/Fact.h"
#include "gfx/Material.h"
#include "gfx/Sprite.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "gui/Animation.h"
#include "gui/Image.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "progress/MicromodSystem.h"
#include "shell/GameData.h"
#include "world/CompassRose.h"
#include "world/ExplorerPoints.h"
#include "world/Vehicle.h"
#include "world/Zone.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

using math::Fixed;
using math::Vec2D;

namespace {

constexpr char kPicture[] = "picture";
constexpr char kDrop[] = "drop";
constexpr char kLand[] = "land";
// The fact screen's card view: it is scaled, textured with the picture and animated. kShadow is
// scaled with it.
constexpr char kCard[] = "Background";
constexpr char kShadow[] = "Shadow";
constexpr char kLeave[] = "LeaveFactScreen";
constexpr char kFadeIn[] = "Stock_FadeIn";
constexpr char kFadeOut[] = "Stock_FadeOut";
// DismissPicture plays one of these at random, and AnimFinished ends the event when any of them
// finishes.
constexpr char const* kDisappear[] = {"disappear", "disappear2", "disappear3"};
constexpr char kControlsLine[] = "TT_GEN_MMODE_CONT_001";
// Applied to both the card and its shadow in the constructor.
constexpr Fixed kPictureScale = Fixed::FromRaw(0x18000);
// 2D points awarded on reaching the target, by objective.
constexpr int kPicturePoints = 1;
constexpr int kDropPoints = 2;
// Seconds.
constexpr Fixed kPromptSeconds = 2;
constexpr Fixed kIdlePromptSeconds = 5;
constexpr Fixed kTutorialPromptSeconds = 10;
// Length of the flash's fade-in on a picture; kFlashOut below is the fade-out that AnimFinished
// starts when the fade-in ends.
constexpr Fixed kFlashIn = Fixed::FromRaw(0x3333);
constexpr Fixed kFlashOut = Fixed::FromRaw(0xCCCD);
// Length of one loop of the radar's scale pulse between kRadarSmallest and kRadarLargest.
constexpr Fixed kRadarPulse = Fixed::FromRaw(0x8000);
// The radar ring's scale at the two ends of its pulse.
constexpr Fixed kRadarSmallest = Fixed::FromRaw(0x4000);
constexpr Fixed kRadarLargest = Fixed::FromRaw(0x8000);
// The on-screen test in ProcessFlight uses strict bounds: a centre at x = 0 or x = 320 counts as
// off screen.
constexpr Fixed kScreenWidth = 320;
constexpr Fixed kScreenHeight = 240;
// The crate's and the puff's depth: the deepest in the 2D pass, under the plane and the hazards,
// one step short of 1.0, the 2D projection's far plane, where the rasteriser clips.
constexpr Fixed kCrateDepth = Fixed::FromRaw(0xFFFF);

// CopyLine turns null or "none" into null, and PlayLine skips null, so an absent line is simply
// silent.
bool IsLine(char const* const dialog) {
    // An absent attribute is the same as "none".
    return dialog != nullptr && str::cmp(dialog, "none") != 0;
}

char* CopyLine(char const* const dialog) {
    return IsLine(dialog) ? str::dup(dialog) : nullptr;
}

GameData* Data() {
    return GameData::s_pData;
}

bool IsVoicePlaying() {
    return Data() != nullptr && Data()->IsVoicePlaying();
}

void PlayLine(char const* const line, bool const queue) {
    if (line != nullptr && Data() != nullptr) {
        Data()->PlayDialogueByID(line, queue);
    }
}

void StopVoice() {
    if (Data() != nullptr) {
        Data()->StopDialogue();
    }
}

// A null or empty id is skipped, for example a vehicle with an empty landing effect.
void PlayEffect(char const* const id, Fixed const volume = 1, bool const loop = false) {
    if (id != nullptr && id[0] != '\0' && Data() != nullptr) {
        Data()->PlaySFXByID(id, false, loop, volume);
    }
}

void StopEffects() {
    if (Data() != nullptr) {
        Data()->StopSFXIfPlaying();
    }
}

void ShowPrompt(ButtonPrompt::TYPE const type, Fixed const seconds) {
    if (Data() != nullptr) {
        Data()->m_cPrompt.Show(type, seconds, ButtonPrompt::kLand);
    }
}

void HidePrompt() {
    if (Data() != nullptr) {
        Data()->m_cPrompt.Hide();
    }
}

bool IsPromptVisible() {
    return Data() != nullptr && Data()->m_cPrompt.IsVisible();
}

// Only flags the manager; the event is left to the manager to remove.
void SetEventDone() {
    if (EventManagerBase::s_pInstance != nullptr) {
        EventManagerBase::s_pInstance->m_bEventDone = true;
    }
}

// The objective's constant goes in as the first argument, and the amount passed is always 1.
void AddPoints(int const type) {
    if (ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->AddPoints(type, 1);
    }
}

void HideCompass(bool const slide) {
    if (CompassRose::m_pInstance != nullptr) {
        CompassRose::m_pInstance->Hide(slide);
    }
}

void CallCompass(Vec2D const& from, Vec2D const& to) {
    if (CompassRose::m_pInstance != nullptr) {
        CompassRose::m_pInstance->Call(from, to, true, true);
    }
}

MicromodSystem::Micromod const* ActiveVehicle() {
    return MicromodSystem::m_pInstance != nullptr ? MicromodSystem::m_pInstance->GetActiveVehicle()
                                                  : nullptr;
}

Vec2D TilePosition(gui::View const* const tile) {
    return tile != nullptr ? Vec2D(tile->m_vPos.x, tile->m_vPos.y) : Vec2D::ZERO;
}

Fixed Abs(Fixed const value) {
    return value < 0 ? -value : value;
}


// Picks by the low bit of rand: odd gives the first id, even gives the second.
char const* Variant(char const* const odd, char const* const even) {
    return (std::rand() & 1) != 0 ? odd : even;
}

}  // namespace

// Dialogue lines are kept only when real. Target and objective are always copied, with "" for
// null, so the str::cmp calls in Enter and HasObjective never get null. The fact screen is loaded
// only when an image is given, and starts hidden, disabled and without its caption.
Goto::Goto(char const* const target, Wug::LinkedList const* const hotspots,
           char const* const objective, Vehicle* const vehicle, char const* const objectiveDialog,
           char const* const nearbyDialog, char const* const withinRangeDialog,
           char const* const completeDialog, char const* const image, char const* const imageVo)
    : m_plHotspots(hotspots), m_pVehicle(vehicle) {
    DebugPrintf("\nEnter in Goto constructor\n");
    m_sObjectiveDialog = CopyLine(objectiveDialog);
    m_sNearbyDialog = CopyLine(nearbyDialog);
    m_sWithinRangeDialog = CopyLine(withinRangeDialog);
    m_sCompleteDialog = CopyLine(completeDialog);
    DebugPrintf("\nCreating String for TargetHotspot\n");
    m_sTarget = str::dup(target != nullptr ? target : "");
    DebugPrintf("\nCreating String for ObjectiveName\n");
    m_sObjective = str::dup(objective != nullptr ? objective : "");
    if (image != nullptr) {
        DebugPrintf("\nParsing FactScreen.xml\n");
        m_pFactScreen = gui::View::LoadFromXml(kLayout);
    }
    if (m_pFactScreen != nullptr) {
        // Routes the layout's calls and animation ends to Call and AnimFinished.
        m_pFactScreen->m_pController = this;
        for (char const* const name : {"Caption", "CaptionBackground"}) {
            if (gui::View* const view = m_pFactScreen->GetSubview(name)) {
                view->m_bVisible = false;
            }
        }
        m_pFactScreen->m_bVisible = false;
        m_pFactScreen->Disable();
        for (char const* const name : {kCard, kShadow}) {
            if (gui::View* const view = m_pFactScreen->GetSubview(name)) {
                view->m_vScale = Vec2D(kPictureScale, kPictureScale);
            }
        }
        gui::View* const card = m_pFactScreen->GetSubview(kCard);
        // The texture can be swapped only on an image card. Its old textures are removed first so
        // the picture replaces the layout's own. The sub-image covers the whole texture, so the
        // full picture shows.
        if (card != nullptr && str::cmp(card->GetTypeName(), "image") == 0) {
            if (gfx::TexturedQuad* const quad = static_cast<gui::Image*>(card)->m_pQuad) {
                char path[100];
                // The path is cut to 99 characters if "stock/" plus the name is longer.
                std::snprintf(path, sizeof path, "stock/%s", image);
                quad->m_pMaterial->RemoveAllTextures();
                gfx::Texture const* const texture =
                    quad->m_pMaterial->AddTexture(path, false, false);
                if (texture != nullptr) {
                    quad->UseSubImage(0, 0, static_cast<int>(texture->GetWidth()),
                                      static_cast<int>(texture->GetHeight()));
                }
            }
        }
    }
    // Copied as given, not through CopyLine.
    if (imageVo != nullptr) {
        m_sImageVo = str::dup(imageVo);
    }
}

Goto::~Goto() {
    delete[] m_sObjectiveDialog;
    delete[] m_sNearbyDialog;
    delete[] m_sWithinRangeDialog;
    delete[] m_sCompleteDialog;
    delete[] m_sTarget;
    delete[] m_sObjective;
    gui::View::Destroy(m_pFactScreen);
    delete[] m_sImageVo;
}

// True only with no pack directory and the first-time flag set; it turns on the tutorial lines and
// prompts.
bool Goto::IsFirstFlight() const {
    GameData const* const data = Data();
    return data != nullptr && data->m_szPackDir == nullptr && data->m_bFirstTimeGoto;
}

bool Goto::HasObjective(char const* const objective) const {
    return str::cmp(m_sObjective, objective) == 0;
}

bool Goto::IsTargetVisible() const {
    return m_pTarget != nullptr && m_pTarget->m_pImage != nullptr &&
           m_pTarget->m_pImage->m_bVisible;
}

// Screen position of the target's top-left corner: its parent tile's position plus its position in
// the tile. For example, a tile at (-40, 10) and an image at (100, 50) give (60, 60). A 32 by 32
// image then has TargetCentre (76, 76).
Vec2D Goto::TargetCorner() const {
    gui::Image const* const image = m_pTarget->m_pImage;
    return TilePosition(image->m_pParent) + Vec2D(image->m_vPos.x, image->m_vPos.y);
}

Vec2D Goto::TargetCentre() const {
    gui::Image const* const image = m_pTarget->m_pImage;
    return TargetCorner() + Vec2D(image->m_fWidth, image->m_fHeight) / 2;
}

// The smallest box holding both the target image and the radar ring at its largest pulse, centred
// on the radar's pivot. The button prompt keeps clear of it.
Box Goto::TargetArea() const {
    gui::Image const* const image = m_pTarget->m_pImage;
    Vec2D const corner = TargetCorner();
    Vec2D const pivot = TilePosition(m_pRadar->m_pParent) +
                        Vec2D(m_pRadar->m_vPos.x, m_pRadar->m_vPos.y) + m_pRadar->m_vPivot;
    Vec2D const half = Vec2D(m_pRadar->m_fWidth, m_pRadar->m_fHeight) * kRadarLargest / 2;
    return {std::min(corner.x, pivot.x - half.x), std::min(corner.y, pivot.y - half.y),
            std::max(corner.x + image->m_fWidth, pivot.x + half.x),
            std::max(corner.y + image->m_fHeight, pivot.y + half.y)};
}

Vec2D Goto::VehiclePosition() const {
    gfx::Sprite const* const sprite = m_pVehicle->m_pVehicleSprite;
    return sprite != nullptr ? Vec2D(sprite->m_fX, sprite->m_fY) : Vec2D::ZERO;
}

// The first hotspot whose image name equals the target wins.
void Goto::Enter() {
    Event::Enter();
    if (m_plHotspots != nullptr) {
        for (Wug::ListIterator it = m_plHotspots->First(); !it.IsEnd(); ++it) {
            ZoneHotspot* const hotspot = static_cast<ZoneHotspot*>(*it);
            if (hotspot->m_pImage != nullptr &&
                str::cmp(hotspot->m_pImage->GetName(), m_sTarget) == 0) {
                m_pTarget = hotspot;
                break;
            }
        }
    }
    if (m_pTarget == nullptr || m_pVehicle == nullptr) {
        // Nothing to fly to (the land view has no such hotspot, or has not lent its lists): the
        // first frame ends the event.
        DebugPrintf("Goto: no land hotspot %s to fly to (or no plane); the flight ends\n",
                    m_sTarget);
        // Also cleared when the hotspot was found but there is no plane. Process then ends the
        // event, and Exit skips the tutorial and point-collecting steps.
        m_pTarget = nullptr;
        return;
    }
    BuildRadar();
    m_pFlash = new gui::Image(kFlashImage, nullptr, nullptr, false);
    m_pFlash->m_vPos = math::Vec3D(0, 0, 0);
    m_pFlash->m_bVisible = false;
    m_pFlash->m_pController = this;

    // Registers the "Sprite" entity type so the two CreateEntity calls below can make it by that
    // name.
    gfx::Sprite::AddEntityType("Sprite", gfx::Sprite::SpriteCreate, gfx::Sprite::SpriteRegister);
    m_pCrate = gfx::Sprite::CreateEntity("Sprite", kCratePack);
    if (m_pCrate != nullptr) {
        m_pCrate->m_fX = 0;
        m_pCrate->m_fY = 0;
        m_pCrate->m_fZ = kCrateDepth;
    }
    // The puff gets a position only when it starts, in ProcessCrate.
    m_pPoof = gfx::Sprite::CreateEntity("Sprite", kPoofPack);
    if (ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->StartZoneCollecting();
    }
    PlayEngineSound();
}

// The ring is parented to the target's tile so it scrolls with the land. Its pivot is its centre
// so the pulse scales about the middle. It is moved up and left by a quarter of its size; for
// example, a 64-wide ring over a target at x = 100 sits at x = 84.
void Goto::BuildRadar() {
    gui::Image* const target = m_pTarget->m_pImage;
    m_pRadar = new gui::Image(kRadarImage, "Radar", target->m_pParent, false);
    m_pRadar->m_vPivot = Vec2D(m_pRadar->m_fWidth / 2, m_pRadar->m_fHeight / 2);
    m_pRadar->m_vPos = math::Vec3D(target->m_vPos.x - m_pRadar->m_fWidth / 4,
                                   target->m_vPos.y - m_pRadar->m_fHeight / 4, target->m_vPos.z);
    m_pRadar->PositionChanged();
    // Held by a shared pointer and handed to the ring; it loops between the two scales forever
    // until Exit removes it.
    gui::ScaleAnim* const pulse = new gui::ScaleAnim;
    Wug::sptr<gui::Animation> const pulsing(pulse);
    pulse->m_vStart = Vec2D(kRadarSmallest, kRadarSmallest);
    pulse->m_vEnd = Vec2D(kRadarLargest, kRadarLargest);
    pulse->SetDuration(kRadarPulse);
    pulse->SetType(gui::Animation::kLoop);
    m_pRadar->AddAnimation(pulsing);
}

void Goto::PlayEngineSound() const {
    if (MicromodSystem::Micromod const* const vehicle = ActiveVehicle()) {
        // The X-19 flies at a lower volume than other vehicles. With no active vehicle a fixed
        // default effect loops instead.
        Fixed const volume =
            str::cmp(vehicle->m_szName, "X-19") == 0 ? Fixed::FromRaw(0xB333) : Fixed(1);
        PlayEffect(vehicle->m_szFlyingSfx, volume, true);
    } else {
        PlayEffect("MM_GEN_BPLANE_SFX_001", Fixed::FromRaw(0xCCCD), true);
    }
}

// Each frame, before the state step, the radar pulses and the prompt moves off the target once the
// target is visible.
void Goto::Process(Fixed const dt) {
    if (m_pTarget == nullptr) {
        SetEventDone();
        return;
    }
    if (IsTargetVisible() && m_pRadar != nullptr) {
        m_pRadar->Process(dt);
        if (Data() != nullptr) {
            Data()->m_cPrompt.KeepClearOf(TargetArea());
        }
    }
    switch (m_iState) {
    case kStateStartDelay:
        // The timer stops growing once it reaches the delay, so it does not keep counting while
        // later states run.
        if (m_fStartDelay < kStartDelay) {
            m_fStartDelay += dt;
        }
        if (m_fStartDelay >= kStartDelay) {
            // The first picture flight plays the controls line at once, shows the D-pad prompt and
            // queues the objective line behind it. Other flights play the objective line alone.
            if (IsFirstFlight() && HasObjective(kPicture)) {
                PlayLine(kControlsLine, false);
                ShowPrompt(ButtonPrompt::kButtonDpad, kPromptSeconds);
                PlayLine(m_sObjectiveDialog, true);
            } else {
                PlayLine(m_sObjectiveDialog, false);
            }
            m_iState = kStateObjectiveLine;
        }
        break;
    case kStateObjectiveLine:
        if (IsVoicePlaying()) {
            // The B prompt appears once, while the controls line plays and no other prompt is up;
            // m_bBoostPrompt keeps it from repeating.
            if (IsFirstFlight() && !IsPromptVisible() &&
                Data()->IsDialoguePlaying(kControlsLine) && !m_bBoostPrompt) {
                m_bBoostPrompt = true;
                ShowPrompt(ButtonPrompt::kButtonB, kPromptSeconds);
            }
        } else {
            // The target is revealed only after the objective line ends, and IsTargetVisible gates
            // the radar, compass and action from here on.
            m_pTarget->m_pImage->m_bVisible = true;
            m_pTarget->m_pImage->Enable();
            m_iState = kStateDirectionLine;
            ShowDirection();
        }
        break;
    case kStateDirectionLine:
        // The flight starts only after the direction line is silent.
        if (!IsVoicePlaying()) {
            m_iState = kStateFlight;
        }
        break;
    default:
        ProcessFlight(dt);
        break;
    }
}

void Goto::ProcessFlight(Fixed const dt) {
    m_pFlash->Process(dt);
    if (m_pFactScreen != nullptr) {
        m_pFactScreen->Process(dt);
        // A closes the picture only once the fact screen shows and no voice is playing.
        if (m_pFactScreen->m_bVisible && !IsVoicePlaying() &&
            (io::Input::s_uiQueryPressed & io::kButtonA) != 0) {
            DismissPicture();
        }
    }
    // Landing ends the event whatever the objective.
    if (m_pVehicle->m_bLanded) {
        SetEventDone();
        m_pVehicle->Reset();
    }
    // The crate runs before the visibility check, because TargetReached hides the target before
    // the crate falls.
    if (m_bCrateDropping) {
        ProcessCrate(dt);
    }
    if (!IsTargetVisible()) {
        return;
    }
    Vec2D const plane = VehiclePosition();
    Vec2D const centre = TargetCentre();
    if (CompassRose* const compass = CompassRose::m_pInstance) {
        if (compass->m_iState == CompassRose::kShown) {
            compass->UpdateDirection(plane, centre);
        }
    }
    // Every kCompassInterval seconds the compass is called afresh; in between it only turns while
    // shown.
    if (m_fCompassTime < kCompassInterval) {
        m_fCompassTime += dt;
    }
    if (m_fCompassTime >= kCompassInterval) {
        CallCompass(plane, centre);
        m_fCompassTime = 0;
    }
    bool const onScreen =
        centre.x > 0 && centre.x < kScreenWidth && centre.y > 0 && centre.y < kScreenHeight;
    // Leaving the screen re-arms the nearby line, so it plays again each time the target comes
    // back into view while the child is flying.
    if (!onScreen) {
        m_bNearbyPlayed = false;
    } else if (!m_bNearbyPlayed && m_sNearbyDialog != nullptr && m_pVehicle->IsPlayerInControl()) {
        PlayLine(m_sNearbyDialog, false);
        if (IsFirstFlight()) {
            PlayLine("TT_GEN_MMODE_CONT_002", true);
        }
        m_bNearbyPlayed = true;
    }
    Fixed const distance = (centre - plane).Length();
    // m_bActionPrompt makes the A prompt show or hide once per crossing of kActionRange, not every
    // frame. The -1 passed as its time keeps it up.
    if (distance > kActionRange && m_bActionPrompt) {
        HidePrompt();
        m_bActionPrompt = false;
    } else if (distance <= kActionRange && !m_bActionPrompt) {
        ShowPrompt(ButtonPrompt::kButtonA, -1);
        m_bActionPrompt = true;
    }
    ProcessInactivity(dt);
    // Logs the target's and the plane's positions against the first land tile; nothing here
    // changes state.
    EventManagerBase const* const manager = EventManagerBase::s_pInstance;
    if (manager != nullptr && manager->m_plLandTiles != nullptr &&
        !manager->m_plLandTiles->IsEmpty()) {
        Vec2D const tile = TilePosition(static_cast<gui::View*>(*manager->m_plLandTiles->First()));
        Vec2D const target = centre - tile;
        DebugPrintf("Target Position=(%f, %f)\n", static_cast<double>(target.x.ToFloat()),
                    static_cast<double>(target.y.ToFloat()));
        Vec2D const vehicle = plane + Vec2D(Abs(tile.x), Abs(tile.y));
        DebugPrintf("Vehicle Position=(%f, %f)\n", static_cast<double>(vehicle.x.ToFloat()),
                    static_cast<double>(vehicle.y.ToFloat()));
    }
}

// Missing crate or puff sprites end the event at once. Otherwise the crate follows its tile
// through m_vCrateOffset so it stays on the land as it scrolls.
void Goto::ProcessCrate(Fixed const dt) {
    if (m_pCrate == nullptr || m_pPoof == nullptr) {
        SetEventDone();
        return;
    }
    Vec2D const crate = TilePosition(m_pTarget->m_pImage->m_pParent) + m_vCrateOffset;
    m_pCrate->m_fX = crate.x;
    m_pCrate->m_fY = crate.y;
    m_pCrate->m_fZ = kCrateDepth;
    if (m_bPoofing) {
        m_pPoof->m_fX = m_pCrate->m_fX;
        m_pPoof->m_fY = m_pCrate->m_fY;
        m_pPoof->m_fZ = m_pCrate->m_fZ;
    }
    Vec2D const scale = m_pCrate->GetScale();
    if (scale.x < 0) {
        if (!m_bPoofing) {
            PlayEffect("MM_GEN_OBJCTV_SFX_003");
            m_pPoof->m_fX = m_pCrate->m_fX;
            m_pPoof->m_fY = m_pCrate->m_fY;
            m_pPoof->m_fZ = m_pCrate->m_fZ;
            m_pPoof->SetAnimIndex(1);
            m_bPoofing = true;
        }
    } else {
        // The scale drops by kCrateShrink per call, not scaled by dt, until x goes below zero.
        // Then the puff starts once at the crate's spot.
        m_pCrate->SetScale(Vec2D(scale.x - kCrateShrink, scale.y - kCrateShrink));
    }
    // When the one-shot "crate_out" finishes, the crate switches to its looping animation.
    if (m_pCrate->HasAnimationFinished(0) && !m_pCrate->IsLooping(0)) {
        m_pCrate->SetAnim("crate_loop");
    }
    // The event ends when the puff's animation finishes.
    if (m_bPoofing && m_pPoof->HasAnimationFinished(0)) {
        SetEventDone();
    }
    m_pCrate->Update(dt);
    m_pPoof->Update(dt);
}

void Goto::ProcessInactivity(Fixed const dt) {
    // The timer restarts every frame the plane is not idle, so it measures only unbroken idling.
    if (!m_pVehicle->m_bIdle) {
        m_fInactivityTime = 0;
    }
    m_fInactivityTime += dt;
    if (!IsFirstFlight()) {
        // After the first flight, each full idle limit without voice shows the D-pad prompt, plays
        // a wrong-controls line and starts the count again.
        if (m_fInactivityTime >= kInactivityLimit && !IsVoicePlaying()) {
            m_fInactivityTime = 0;
            ShowPrompt(ButtonPrompt::kButtonDpad, kIdlePromptSeconds);
            PlayLine(Variant("MM_GEN_WRONG_CONTRL_001", "MM_GEN_WRONG_CONTRL_002"), true);
        }
        return;
    }
    // On the first flight, one-second windows at one and at two idle limits give the hint prompt
    // and then the Home prompt. For a limit of 10, these are 10 to 11 and 20 to 21 seconds. The
    // second window resets the count, so the pair repeats.
    if (m_fInactivityTime >= kInactivityLimit && m_fInactivityTime < kInactivityLimit + 1 &&
        !IsVoicePlaying()) {
        PlayLine("TT_GEN_MMODE_CONT_006", true);
        ShowPrompt(ButtonPrompt::kButtonHint, kTutorialPromptSeconds);
    } else if (m_fInactivityTime >= 2 * kInactivityLimit &&
               m_fInactivityTime < 2 * kInactivityLimit + 1 && !IsVoicePlaying()) {
        m_fInactivityTime = 0;
        PlayLine("TT_GEN_MMODE_CONT_007", true);
        ShowPrompt(ButtonPrompt::kButtonHome, kTutorialPromptSeconds);
    }
}

// The first flight only points the compass at the target's corner. Later flights speak the compass
// direction instead.
void Goto::ShowDirection() {
    DebugPrintf("Show Direction Called\n");
    Vec2D const plane = VehiclePosition();
    Vec2D const corner = TargetCorner();
    if (IsFirstFlight()) {
        CallCompass(plane, corner);
        return;
    }
    // Indexed by the compass's direction; the four main ones have two variants.
    static char const* const kLines[CompassRose::kDirectionCount][2] = {
        {"MM_GEN_TARGET_NORTH_001", "MM_GEN_TARGET_NORTH_002"},
        {"MM_GEN_TARGET_SOUTH_001", "MM_GEN_TARGET_SOUTH_002"},
        {"MM_GEN_TARGET_EAST_001", "MM_GEN_TARGET_EAST_002"},
        {"MM_GEN_TARGET_WEST_001", "MM_GEN_TARGET_WEST_002"},
        {"GG_GEN_COMPAS_ROSE_012", nullptr},
        {"GG_GEN_COMPAS_ROSE_013", nullptr},
        {"GG_GEN_COMPAS_ROSE_014", nullptr},
        {"GG_GEN_COMPAS_ROSE_015", nullptr},
    };
    // FindDirection's result indexes this table. The four main directions pick a variant at
    // random; the others have one line.
    char const* const* const line = kLines[CompassRose::FindDirection(plane, corner)];
    PlayLine(line[1] != nullptr ? Variant(line[0], line[1]) : line[0], true);
}

void Goto::ActionButtonPressed() {
    if (!IsTargetVisible() || !m_pVehicle->IsPlayerInControl()) {
        return;
    }
    // The distance is measured from the plane to the target's centre; a press out of range gets a
    // miss line unless a voice is playing.
    if ((TargetCentre() - VehiclePosition()).Length() <= kActionRange) {
        TargetReached();
    } else if (!IsVoicePlaying()) {
        PlayLine(Variant("MM_GEN_OBJ_MISS_001", "MM_GEN_OBJ_MISS_002"), false);
    }
}

// Ends the approach: the compass and prompt go, the target hides, the complete line plays and the
// objective's ending begins.
void Goto::TargetReached() {
    if (!IsTargetVisible()) {
        return;
    }
    m_iState = kStateFlight;
    HideCompass(true);
    HidePrompt();
    HideTargetAndSayComplete();
    if (HasObjective(kPicture)) {
        AddPoints(kPicturePoints);
        // The flash's alpha is zeroed so the fade-in starts from clear. Its end reaches
        // AnimFinished, which opens the fact screen.
        m_pFlash->m_color.a = 0;
        m_pFlash->ColorChanged();
        m_pFlash->FadeIn(kFlashIn, 1, nullptr, nullptr);
        m_pFlash->m_bVisible = true;
        PlayEffect("MM_GEN_OBJCTV_SFX_001");
        PlayLine(m_sImageVo, true);
        if (IsFirstFlight()) {
            PlayLine("TT_GEN_MMODE_CONT_003", true);
            PlayLine("TT_GEN_MMODE_CONT_012", true);
        }
    } else if (HasObjective(kDrop)) {
        AddPoints(kDropPoints);
        if (m_pCrate == nullptr) {
            SetEventDone();
            return;
        }
        Vec2D const heading = m_pVehicle->m_vHeading;
        // The crate lands kCrateDistance behind the plane along its heading. Its offset from the
        // tile is stored so ProcessCrate keeps it fixed on the land.
        Vec2D const point =
            VehiclePosition() - Vec2D(kCrateDistance * heading.x, kCrateDistance * heading.y);
        m_vCrateOffset = point - TilePosition(m_pTarget->m_pImage->m_pParent);
        m_pCrate->m_fX = point.x;
        m_pCrate->m_fY = point.y;
        m_pCrate->m_fZ = kCrateDepth;
        m_pCrate->SetAnim("crate_out");
        m_pCrate->SetScale(Vec2D(1, 1));
        m_bCrateDropping = true;
        PlayEffect("MM_GEN_OBJCTV_SFX_002");
    } else if (HasObjective(kLand)) {
        // The vehicle is asked to land; ProcessFlight ends the event once m_bLanded is set.
        m_pVehicle->m_bLandRequested = true;
        StopEffects();
        if (MicromodSystem::Micromod const* const vehicle = ActiveVehicle()) {
            PlayEffect(vehicle->m_szLandingSfx);
        } else {
            PlayEffect("MM_GEN_BPLANE_SFX_002");
        }
    } else {
        // No ending for an objective the game does not know: the flight ends at the target.
        DebugPrintf("Goto: objective %s has no ending; the flight ends at the target\n",
                    m_sObjective);
        SetEventDone();
    }
}

void Goto::DismissPicture() {
    // A random disappear animation runs on the card, and its end reaches AnimFinished, which ends
    // the event.
    Fact::StartOnCard(m_pFactScreen, kDisappear[std::rand() % 3]);
    m_pFactScreen->Disable();
    StopVoice();
    PlayEffect("EM_GEN_FFICON_SFX_003");
}

void Goto::StopWorld() {
    if (EventManager::m_pInstance != nullptr) {
        // m_bWorldStopped is set only when a manager was there to stop, so StartWorld restores
        // only a stop this event made.
        EventManager::m_pInstance->m_bCanWorldUpdate = false;
        m_bWorldStopped = true;
    }
}

void Goto::StartWorld() {
    if (m_bWorldStopped && EventManager::m_pInstance != nullptr) {
        EventManager::m_pInstance->m_bCanWorldUpdate = true;
    }
    m_bWorldStopped = false;
}

// Only the leave button acts, and only when a fact screen exists; every call reports true.
bool Goto::Call(char const* const function, gui::Param const*, int) {
    if (m_pFactScreen != nullptr && str::cmp(function, kLeave) == 0) {
        DismissPicture();
    }
    return true;
}

void Goto::AnimFinished(gui::View*, char const* const anim) {
    if (str::cmp(anim, kFadeIn) == 0) {
        // When the fade-in ends, the flash fades out. With a fact screen, the world stops and the
        // card appears with a random idle animation.
        m_pFlash->FadeOut(kFlashOut, 1, nullptr, nullptr);
        if (m_pFactScreen != nullptr) {
            StopWorld();
            m_pFactScreen->m_bVisible = true;
            m_pFactScreen->Enable();
            Fact::StartOnCard(m_pFactScreen, (std::rand() & 1) != 0 ? "idle" : "idle3");
        }
        return;
    }
    if (str::cmp(anim, kFadeOut) == 0) {
        // Without a fact screen, the flash's fade-out is the picture's end.
        if (m_pFactScreen == nullptr) {
            SetEventDone();
        }
        return;
    }
    for (char const* const disappear : kDisappear) {
        if (str::cmp(anim, disappear) == 0) {
            StartWorld();
            SetEventDone();
            return;
        }
    }
}

// Replays the objective line and restarts the compass interval, so the compass shown here is not
// recalled at once.
void Goto::Hint() {
    if (!IsTargetVisible()) {
        return;
    }
    PlayLine(m_sObjectiveDialog, false);
    m_fCompassTime = 0;
    CallCompass(VehiclePosition(), TargetCorner());
}

void Goto::HideTargetAndSayComplete() {
    if (m_pTarget != nullptr && m_pTarget->m_pImage != nullptr) {
        m_pTarget->m_pImage->m_bVisible = false;
        m_pTarget->m_pImage->Disable();
    }
    StopVoice();
    PlayLine(m_sCompleteDialog, false);
}

// Finishes at once with the objective's points but none of the flash, crate or landing.
void Goto::CheatWin() {
    HideTargetAndSayComplete();
    if (HasObjective(kPicture)) {
        AddPoints(kPicturePoints);
    } else if (HasObjective(kDrop)) {
        AddPoints(kDropPoints);
    }
    SetEventDone();
    StopEffects();
}

void Goto::Exit() {
    if (m_pRadar != nullptr) {
        // The radar's looping pulse is removed before the view is destroyed.
        m_pRadar->RemoveAllAnimations();
    }
    gui::View::Destroy(m_pRadar);
    gui::View::Destroy(m_pFlash);
    delete m_pCrate;
    delete m_pPoof;
    // Cleared so the PreRender and Render checks skip freed views and sprites.
    m_pRadar = m_pFlash = nullptr;
    m_pCrate = m_pPoof = nullptr;
    m_bCrateDropping = m_bPoofing = false;
    // The goto tutorial is marked complete only after a first flight with a landing objective.
    if (m_pTarget != nullptr && HasObjective(kLand) && IsFirstFlight()) {
        Data()->TutorialComplete("goto");
    }
    // Collection stops only when Enter found a target, which is the case in which it started.
    if (m_pTarget != nullptr && ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->StopZoneCollecting();
    }
    HideCompass(false);
    StopEffects();
    // However the event ends (the picture's close, a cheat, the queue emptied), the world runs.
    StartWorld();
    Event::Exit();
}

// Drawn before the event's Render: radar ring, then crate, then puff.
void Goto::PreRender() {
    if (IsTargetVisible() && m_pRadar != nullptr) {
        m_pRadar->Render(true);
    }
    if (m_bCrateDropping && m_pCrate != nullptr) {
        m_pCrate->Draw();
    }
    if (m_bPoofing && m_pPoof != nullptr) {
        m_pPoof->Draw();
    }
}

// The fact screen is drawn first and the flash over it.
void Goto::Render() {
    if (m_pFactScreen != nullptr) {
        m_pFactScreen->Render(true);
    }
    if (m_pFlash != nullptr) {
        m_pFlash->Render(true);
    }
}
