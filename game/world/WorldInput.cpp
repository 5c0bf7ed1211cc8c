// Touches and buttons on the globe and the land view: turning and tilting the globe, picking
// hotspots and titles with a ray from the camera, and what a release does in each game mode.
#include "world/World.h"

#include "ZoneIcons.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/3D/Model.h"
#include "gfx/Material.h"
#include "gfx/Sprite.h"
#include "gfx/State.h"
#include "gui/Image.h"
#include "io/IO_Input.h"
#include "io/IO_TouchManager.h"
#include "math/Trig.h"
#include "platform/Platform.h"
#include "progress/BadgeSystem.h"
#include "progress/EventManagerBase.h"
#include "progress/GlobeHotspot.h"
#include "progress/MissionSystem.h"
#include "scene/3D/Entity.h"
#include "scene/3D/Scene3D.h"
#include "shell/GameData.h"
#include "shell/StateManager.h"
#include "world/CompassRose.h"
#include "world/Vehicle.h"
#include "world/WorldShell.h"

#include <cmath>
#include <cstdlib>

namespace {

using math::Fixed;
using math::Vec2D;
using math::Vec3D;

// These are the second argument to Say: wait behind the line playing, or play now.
constexpr bool kQueued = true;
constexpr bool kAtOnce = false;

constexpr ButtonMask kDpad =
    io::kButtonLeft | io::kButtonRight | io::kButtonUp | io::kButtonDown;

// Seconds the d-pad prompt shows when the plane's land view is touched.
constexpr Fixed kDpadPromptSeconds = 5;
// Seconds of zoom-icon blinking asked for by an explorer's repeated Hint on land.
constexpr Fixed kHintZoomFlashSeconds = 3;
// Pressed land icons show at scale 1. Released ones return to Zone::kIconScale.
constexpr Fixed kLandIconPressedScale = 1;
// A released spin loses this much per frame, and stops below it.
constexpr Fixed kSpinDecay = 1;
// ProcessGlobeInput resets the yaw and the rotation once the yaw reaches a full turn either way.
constexpr Fixed kFullCircle = 360;
// A pressed explorer title pulses between its own size and the pressed size.
constexpr Fixed kTitleRestScale = 1;
constexpr Fixed kHotspotRestScale = 1;

// These are the values stored in World::m_iTitlePulse.
enum eTitlePulse {
    kPulseRelease = 0,
    kPulseGrow = 1,
    kPulseShrink = 2,
};

// These are the values MissionSystem::GetMissionState returns, as the globe's release logic reads
// them.
enum eMissionState {
    kMissionLocked = 0,
    kMissionOpen = 1,
    kMissionComplete = 2,
};

// Explorer touch counts run 1, 2, 3, 1, and so on. The count becomes the dialog set passed to
// FindEvents on release.
constexpr unsigned kTouchCycle = 3;

constexpr char kTreasureType[] = "treasure_hunt";
constexpr char kBalloonType[] = "balloon";
constexpr char kCountryType[] = "country";

// The same oceans as the globe file's list, used for refusals during the tutorial and for ocean
// badges.
char const* const kOceans[] = {"PacificOcean", "AtlanticOcean", "IndianOcean", "ArcticOcean"};

using world::Data;
using world::Either;
using world::Mode;
using world::NoPack;
using world::NoVoice;
using world::Say;
void Effect(char const* const id, bool const first) {
    Data().PlaySFXByID(id, first, false, 1);
}

// A null text never matches, so missing names and types simply fail to match.
bool Is(char const* const text, char const* const name) {
    return text != nullptr && str::equals(text, name, true);
}

bool IsOcean(char const* const name) {
    for (char const* const ocean : kOceans) {
        if (Is(name, ocean)) {
            return true;
        }
    }
    return false;
}

EventManagerBase* Events() {
    return EventManagerBase::s_pInstance;
}

// False without an event manager, so every hunt branch falls back to the normal one.
bool TreasureHuntIsCurrent() {
    return Events() != nullptr && Events()->IsCurrentTreasureHunt();
}

// Without an event manager, the choice is only written to the debug output.
void SelectedHotspot(char const* const name) {
    if (Events() != nullptr) {
        Events()->SelectedHotspot(name);
    } else {
        DebugPrintf("No event manager for the chosen %s\n", name);
    }
}

void FindEvents(char const* const name, unsigned const dialogSet) {
    if (Events() != nullptr) {
        Events()->FindEvents(name, dialogSet);
    } else {
        DebugPrintf("No event manager for the events of %s\n", name);
    }
}

template <typename T>
T* At(Wug::ListIterator const& it) {
    return static_cast<T*>(*it);
}

// The tutorial lines of explorer mode play only on a first visit without a pack.
bool ExplorerTutorialDue() {
    // Needs both conditions: no pack and a first explorer visit.
    return NoPack() && Data().m_bFirstTimeExplorerMode;
}

// No touch manager counts as no finger. The other touch helpers run only after this has returned
// true.
bool FingerDown() {
    io::TouchManager const* const touch = io::TouchManager::m_pInstance;
    return touch != nullptr && touch->m_uiTouchCount != 0;
}

// Reads touch 0 only. It assumes the manager exists, which FingerDown has already established for
// every caller.
Vec2D TouchPosition() {
    return io::TouchManager::m_pInstance->GetTouchPosition(0);
}

// True when any one of the masked buttons was pressed in this frame's query.
bool Pressed(ButtonMask const buttons) {
    return (io::Input::s_uiQueryPressed & buttons) != 0;
}

Fixed Abs(Fixed const value) {
    return value < 0 ? -value : value;
}

// Divides before multiplying, unlike the globe file's version. 45 degrees gives 0.25 × pi ≈ 0.785.
Fixed Radians(Fixed const degrees) {
    return degrees / 180 * math::kPi;
}


// A later frame of a touch: the move since the last applied step. False while the touch has
// not yet gone past the threshold on either axis, so that a tap's jitter moves nothing.
bool DragStep(World& world, Vec2D& delta) {
    // The delta is measured from m_vTouchDown. Until dragging starts, both axes must stay within
    // 10 pixels: a move of (8, 3) returns false, while (12, 0) starts the drag. Once m_bDragging
    // is set, every later step counts, however small, until the finger lifts.
    world.m_vTouch = TouchPosition();
    delta = Vec2D(world.m_vTouch.x - world.m_vTouchDown.x, world.m_vTouch.y - world.m_vTouchDown.y);
    if (!world.m_bDragging) {
        if (Abs(delta.x) <= World::kDragThreshold && Abs(delta.y) <= World::kDragThreshold) {
            return false;
        }
        world.m_bDragging = true;
    }
    return true;
}

// An actor without a model is left as it is.
void SetActorMaterial(scene::Actor* const actor, char const* const material) {
    if (actor->m_pModel != nullptr) {
        actor->m_pModel->SetMaterial(gfx::MaterialManager::GetMaterial(material));
    }
}

gui::View* ZoomButton(World const& world) {
    return world.m_pHud != nullptr ? world.m_pHud->GetSubview("ZoomButton") : nullptr;
}

// A hud without the button counts as hidden, so callers may try to show it.
bool ZoomButtonHidden(World const& world) {
    gui::View const* const button = ZoomButton(world);
    return button == nullptr || !button->m_bVisible;
}

// While the loading picture shows, both input functions swallow input and hold off the inactivity
// prompts.
bool LoadingScreenShown(World const& world) {
    return world.m_pLoadingScreen != nullptr && world.m_pLoadingScreen->m_bVisible;
}

// The camera's spot at the given distance from the centre along the current pitch, where the
// compass rose's arrow starts from.
Vec3D CompassFrom(World const& world, Fixed const distance) {
    // Uses the same circle as SetPitch, but with the radius given. The compass arrow therefore
    // starts from where a camera at that distance would be.
    Fixed const angle = Radians(world.m_fPitch);
    return Vec3D(world.m_pCamera->GetPos().x, distance * math::Sin(angle),
                 distance * math::Cos(angle));
}

// The land hotspot's icon: lit and full size while pressed.
void PressLandIcon(ZoneHotspot const* const hotspot) {
    // Pressing raises the icon to the pressed scale and lights it.
    hotspot->m_pImage->m_vScale = Vec2D(kLandIconPressedScale, kLandIconPressedScale);
    world::ShowIcon(hotspot, hotspot->m_szLitIcon, hotspot->m_bIconFullPath);
}

// Back to the regular picture; the scale of the icons at rest, except an explorer's balloon.
void ReleaseLandIcon(ZoneHotspot const* const hotspot, bool const keepBalloonSize) {
    // The regular picture always comes back. The rest scale comes back too, except for a balloon
    // when keepBalloonSize is set, which only explorer mode does.
    world::ShowIcon(hotspot, hotspot->m_szIcon, hotspot->m_bIconFullPath);
    if (!(keepBalloonSize && Is(hotspot->m_szType, kBalloonType))) {
        hotspot->m_pImage->m_vScale = Vec2D(Zone::kIconScale, Zone::kIconScale);
    }
}

// Country icons get their own sound; every other type shares one.
void PlayIconEffect(char const* const type) {
    Effect(Is(type, kCountryType) ? "EM_GEN_CYICON_SFX_001" : "EM_GEN_FFICON_SFX_001", false);
}

// A wrong control always resets the inactivity timer. The reminder line plays only when no voice
// is playing.
void WrongControl(World& world, char const* const odd, char const* const even) {
    world.m_fInactivityTime = 0;
    if (NoVoice()) {
        Say(Either(odd, even), kAtOnce);
    }
}

// The title's intro (once per title) and one of its voice sets.
void PlayTitleLines(GlobeTitle* const title) {
    // Marked first, so the caller's per-press check plays the lines once per press. The second set
    // is chosen on about half the calls, and only when it has entries.
    title->m_bVoicesPlayed = true;
    Wug::List<char*> const* lines = &title->m_lFirstVoices;
    if (title->m_lSecondVoices.m_uiCount > 0 && (std::rand() & 1) == 0) {
        lines = &title->m_lSecondVoices;
    }
    bool queued = false;
    // The intro plays once in the title's lifetime. With an intro, every set line waits behind it.
    // Without one, the first set line plays at once and cuts off whatever is playing, and the rest
    // queue.
    if (title->m_szIntroVoice != nullptr && !title->m_bIntroPlayed) {
        title->m_bIntroPlayed = true;
        Say(title->m_szIntroVoice, kAtOnce);
        queued = true;
    }
    for (unsigned i = 0; i < lines->m_uiCount; ++i) {
        Say((*lines)[i], queued || i > 0);
    }
}

// Returns the first zone in file order that matches. exact is passed straight to str::equals.
Zone* FindZone(World const& world, char const* const name, bool const exact) {
    for (unsigned i = 0; i < world.m_lZones.m_uiCount; ++i) {
        Zone* const zone = world.m_lZones[i];
        if (name != nullptr && str::equals(zone->GetName(), name, exact)) {
            return zone;
        }
    }
    return nullptr;
}

// ---- The globe's frames ----

void HintOnGlobe(World& world) {
    // This hint counter is shared with the explorer land view's hint.
    ++world.m_iHintPresses;
    switch (Mode()) {
    case kModeMission: {
        Effect("PESK_HintButtonSfx_6", true);
        MissionSystem const* const missions = MissionSystem::m_pInstance;
        // With every mission completed, only the sound plays.
        if (missions == nullptr || missions->CompletedAllMissions()) {
            return;
        }
        Vec3D const target =
            missions->FindNearestMission(world.m_pCamera->GetPos(), world.m_mGlobeRotation);
        // FindNearestMission reports no mission by returning ZERO, so then no arrow appears.
        if (target != Vec3D::ZERO) {
            CompassRose::m_pInstance->Call(CompassFrom(world, target.Length()), target, true,
                                           false);
        }
        return;
    }
    case kModeQuiz: {
        EventManagerBase const* const events = Events();
        // A quiz hint needs a current hunt with a target, hints still left, and at most one wrong
        // answer.
        if (!TreasureHuntIsCurrent() || events->GetTreasureHuntTarget() == nullptr ||
            events->GetTreasureHuntHintCount() <= 0 || events->GetTreasureHuntWACount() > 1) {
            return;
        }
        char const* const name = events->GetTreasureHuntTarget();
        scene::Actor* target = nullptr;
        // The loop stops at the first actor named as the target. Hotspots are searched before
        // titles.
        for (Wug::ListIterator it = world.m_lGlobeHotspots.First(); !it.IsEnd() && !target;
             ++it) {
            scene::Actor* const actor = At<GlobeHotspot>(it)->m_pActor;
            target = Is(actor->GetName(), name) ? actor : nullptr;
        }
        for (Wug::ListIterator it = world.m_lTitles.First(); !it.IsEnd() && !target; ++it) {
            scene::Actor* const actor = At<GlobeTitle>(it)->m_pActor;
            target = Is(actor->GetName(), name) ? actor : nullptr;
        }
        if (target != nullptr) {
            // The target's position is rotated by the globe so the arrow points at where it shows
            // now.
            Vec3D const to = world.m_mGlobeRotation.TransformPoint(target->GetPos());
            CompassRose::m_pInstance->Call(CompassFrom(world, to.Length()), to, true, true);
        }
        return;
    }
    // Explorer's globe hint is only a sound and one of two lines. It never gives a compass arrow.
    case kModeExplorer:
        Effect("PESK_HintButtonSfx_6", false);
        Say(Either("EM_GEN_EMODEG_INTRO_003", "EM_GEN_EMODEG_INTRO_004"), kAtOnce);
        return;
    default:
        return;
    }
}

// Leaving for the front end is allowed only once a headquarters has been chosen. Otherwise a
// reminder line plays.
void BackFromHeadquarters() {
    Effect("PESK_MenuSelectSfx_6", false);
    if (Data().m_szHQLocation != nullptr) {
        StateManager::s_pInstance->RequestNewState(kStateFrontend, nullptr, nullptr);
    } else {
        Say("FE_GEN_CHANGE_HQ_035", kAtOnce);
    }
}

// What a turn or a tilt lets go of before it moves the globe.
void ReleaseForDrag(World& world) {
    // In quiz and explorer modes a drag releases any pressed hotspot, and a pressed title together
    // with its zoom button and current zone. Headquarters mode releases only the title. Mission
    // mode keeps what it pressed.
    switch (Mode()) {
    case kModeQuiz:
    case kModeExplorer:
        world.GlobeHotspotOnUp();
        if (world.m_pPressedTitle != nullptr) {
            world.GlobeTitleOnUp();
            world.ShowZoomButton(false);
            world.m_pCurrentZone = nullptr;
        }
        return;
    case kModeHeadquarters:
        if (world.m_pPressedTitle != nullptr) {
            world.GlobeTitleOnUp();
        }
        return;
    default:
        return;
    }
}

// Starts the touch: a running spin stops, and the ray is cast from the touch point. A pick in
// explorer mode advances the hotspot's touch count: 3 becomes 3 % 3 + 1 = 1.
void FirstGlobeTouch(World& world) {
    world.m_vTouch = TouchPosition();
    world.m_vTouchDown = world.m_vTouch;
    world.m_fSpin = 0;
    world.CalculatePickingRay(world.m_vTouchDown);
    world.CheckCollision();
    GlobeHotspot* const hotspot = world.m_pPressedGlobeHotspot;
    if (Mode() != kModeExplorer || hotspot == nullptr) {
        return;
    }
    hotspot->m_uiTouchCount = hotspot->m_uiTouchCount % kTouchCycle + 1;
    PlayIconEffect(hotspot->m_szType);
    DebugPrintf("(%s) selected\nNumber of Touches = %u\n", hotspot->m_pActor->GetName(),
                hotspot->m_uiTouchCount);
}

// A drag step, measured from the previous applied step.
void DragGlobe(World& world) {
    Vec2D delta;
    if (!DragStep(world, delta)) {
        return;
    }
    if (Abs(delta.x) > Abs(delta.y)) {
        ReleaseForDrag(world);
        world.TurnGlobe(delta.x / 2);
        world.m_fSpin += delta.x / 4;
    } else if (Abs(delta.y) > Abs(delta.x)) {
        ReleaseForDrag(world);
        Fixed const pitch = world.m_fPitch + delta.y / 2;
        if (pitch >= -World::kPitchLimit && pitch <= World::kPitchLimit) {
            world.SetPitch(pitch);
        }
    }
    // A step with no horizontal motion cancels the spin, so a tilt never leaves the globe turning
    // after release.
    if (delta.x == 0) {
        world.m_fSpin = 0;
    }
    // The next step is measured from this frame's position, not from where the touch began.
    world.m_vTouchDown = world.m_vTouch;
}

// Runs every frame without a finger. Each frame turns a quarter of the spin, then moves the spin 1
// toward zero. A spin of 2.5 turns 0.625, then at 1.5 turns 0.375, and at 0.5 it is zeroed.
void Spin(World& world) {
    if (world.m_fSpin == 0) {
        return;
    }
    world.TurnGlobe(world.m_fSpin / 4);
    world.m_fSpin += world.m_fSpin > 0 ? -kSpinDecay : kSpinDecay;
    if (world.m_fSpin > -kSpinDecay && world.m_fSpin < kSpinDecay) {
        world.m_fSpin = 0;
    }
}

// Runs on every frame without a finger. A pressed title plays its lines once per press and is
// released. A locked mission gets its sound and line and is released.
void ReleaseOnMissionGlobe(World& world) {
    GlobeHotspot* const hotspot = world.m_pPressedGlobeHotspot;
    if (hotspot == nullptr) {
        GlobeTitle* const title = world.m_pPressedTitle;
        if (title != nullptr) {
            if (!title->m_bVoicesPlayed) {
                PlayTitleLines(title);
            }
            world.GlobeTitleOnUp();
        }
        return;
    }
    char const* const name = hotspot->m_pActor->GetName();
    int const state = MissionSystem::m_pInstance->GetMissionState(name);
    if (state == kMissionLocked) {
        Effect("MM_GEN_MMICON_SFX_001", false);
        Say("MM_GEN_MISSN_LOCKED_001", kAtOnce);
        if (NoPack() && Data().m_bFirstTimeMissionGlobeView) {
            Say("TT_GEN_MMODE_GLOBE_007", kQueued);
        }
        world.GlobeHotspotOnUp();
        return;
    }
    // An open or completed mission stays pressed. The current zone it sets stops this block from
    // running again on the following frames.
    if ((state != kMissionOpen && state != kMissionComplete) || world.m_pCurrentZone != nullptr) {
        return;
    }
    // A loose name match picks the hotspot's zone. The zoom button appears only when that zone has
    // tiles.
    world.m_pCurrentZone = FindZone(world, hotspot->m_szZone, false);
    if (world.m_pCurrentZone != nullptr && world.m_pCurrentZone->GetTileCount() > 0) {
        world.ShowZoomButton(true);
    }
    if (Events() != nullptr) {
        Events()->QueueActivator(name);
    }
    MissionSystem::m_pInstance->PlayMissionDialog(name);
    // 0x8000 is one half in 16.16, so the music drops to half volume while the mission's dialog
    // plays.
    Data().m_cMusic.SetVolume(Fixed::FromRaw(0x8000));
    world.m_bMusicLowered = true;
}

// Outside a hunt, a quiz hotspot is only released and a title stays pressed. During a hunt, both
// are sent to the event manager as the answer.
void ReleaseOnQuizGlobe(World& world) {
    if (world.m_pPressedGlobeHotspot != nullptr) {
        if (TreasureHuntIsCurrent()) {
            SelectedHotspot(world.m_pPressedGlobeHotspot->m_pActor->GetName());
        }
        world.GlobeHotspotOnUp();
    }
    if (world.m_pPressedTitle != nullptr && TreasureHuntIsCurrent()) {
        SelectedHotspot(world.m_pPressedTitle->m_pActor->GetName());
        world.GlobeTitleOnUp();
    }
}

// A pressed explorer title breathes between its size and the pressed size until released.
void PulseTitle(World& world) {
    scene::Actor* const actor = world.m_pPressedTitle->m_pActor;
    Fixed const scale = actor->m_vScale.x;
    switch (world.m_iTitlePulse) {
    case kPulseGrow:
        actor->SetScale(scale + World::kPulseStep);
        if (actor->m_vScale.x >= World::kPressedTitleScale) {
            world.m_iTitlePulse = kPulseShrink;
        }
        return;
    case kPulseShrink:
        actor->SetScale(scale - World::kPulseStep);
        if (actor->m_vScale.x <= kTitleRestScale) {
            world.m_iTitlePulse = kPulseGrow;
        }
        return;
    case kPulseRelease:
        world.GlobeTitleOnUp();
        return;
    default:
        return;
    }
}

void ReleaseOnExplorerGlobe(World& world) {
    GlobeHotspot* const hotspot = world.m_pPressedGlobeHotspot;
    if (hotspot != nullptr) {
        char const* const name = hotspot->m_pActor->GetName();
        if (TreasureHuntIsCurrent()) {
            SelectedHotspot(name);
        } else {
            // Outside a hunt, the hotspot's touch count picks which dialog set the events use.
            FindEvents(name, hotspot->m_uiTouchCount);
            if (ExplorerTutorialDue() && world.m_iExplorerTutorialStep == 3) {
                world.m_iExplorerTutorialStep = 4;
            }
        }
        world.GlobeHotspotOnUp();
    }
    // Outside a hunt, an explorer title stays pressed and keeps pulsing on every frame without a
    // finger. A drag, another pick, or the release pulse ends it.
    GlobeTitle* const title = world.m_pPressedTitle;
    if (title == nullptr) {
        return;
    }
    if (TreasureHuntIsCurrent()) {
        SelectedHotspot(title->m_pActor->GetName());
        world.GlobeTitleOnUp();
        return;
    }
    // The sound and the zoom button come only once, while the button is still hidden and the zone
    // has tiles.
    if (world.m_pCurrentZone != nullptr && world.m_pCurrentZone->GetTileCount() > 0 &&
        ZoomButtonHidden(world)) {
        Effect("GG_GEN_CONT_SFX_001", false);
        world.ShowZoomButton(true);
    }
    if (!title->m_bVoicesPlayed) {
        PlayTitleLines(title);
    }
    PulseTitle(world);
}

// Releasing a title chooses its zone as the headquarters, unless a line is still playing.
void ReleaseOnHeadquartersGlobe(World& world) {
    GlobeTitle* const title = world.m_pPressedTitle;
    if (title == nullptr) {
        return;
    }
    if (NoVoice()) {
        char const* const name = title->m_pActor->GetName();
        world.EnableHQ(name);
        delete[] Data().m_szHQLocation;
        Data().m_szHQLocation = str::dup(name);
    }
    world.GlobeTitleOnUp();
}

// Clearing the touch positions makes the next finger count as a first touch. The spin keeps
// decaying in every mode.
void GlobeWithoutFinger(World& world) {
    world.m_bDragging = false;
    world.m_vTouchDown = Vec2D();
    world.m_vTouch = Vec2D();
    Spin(world);
    switch (Mode()) {
    case kModeMission:
        ReleaseOnMissionGlobe(world);
        return;
    case kModeQuiz:
        ReleaseOnQuizGlobe(world);
        return;
    case kModeExplorer:
        ReleaseOnExplorerGlobe(world);
        return;
    case kModeHeadquarters:
        ReleaseOnHeadquartersGlobe(world);
        return;
    default:
        return;
    }
}

bool GlobeTakesTouches() {
    int const mode = Mode();
    return mode == kModeMission || mode == kModeQuiz || mode == kModeExplorer ||
           mode == kModeHeadquarters;
}

// ---- The land view's frames ----

void SteerPlane(World& world, Fixed const dt) {
    // The plane is processed before its input every frame. Touching the screen in the plane modes
    // brings up the d-pad prompt and a wrong-control line, but only while no voice plays.
    if (world.m_pVehicle != nullptr) {
        world.m_pVehicle->Process(dt, world.m_pCurrentZone);
        world.m_pVehicle->ProcessVehicleInput(dt, world.m_pCurrentZone);
        // The child watches the plane steered: the button prompt keeps clear of it.
        if (gfx::Sprite const* const plane = world.m_pVehicle->m_pVehicleSprite) {
            Data().m_cPrompt.KeepClearOf(plane->GetBox());
        }
    }
    if (FingerDown() && NoVoice()) {
        Data().m_cPrompt.Show(ButtonPrompt::kButtonDpad, kDpadPromptSeconds, ButtonPrompt::kLand);
        Say(Either("MM_GEN_WRONG_CONTRL_001", "MM_GEN_WRONG_CONTRL_002"), kAtOnce);
    }
}

// A later frame of a touch on land: past the threshold the map follows the finger and a pressed
// icon is let go.
void DragLand(World& world, bool const keepBalloonSize) {
    Vec2D delta;
    if (!DragStep(world, delta)) {
        return;
    }
    world.m_pCurrentZone->SetInput(delta);
    world.m_vTouchDown = world.m_vTouch;
    if (world.m_pPressedLandHotspot != nullptr) {
        ReleaseLandIcon(world.m_pPressedLandHotspot, keepBalloonSize);
        world.m_pPressedLandHotspot = nullptr;
    }
}

void LandWithoutFinger(World& world) {
    world.m_vTouchDown = Vec2D();
    world.m_vTouch = Vec2D();
    world.m_bDragging = false;
}

// A d-pad press only draws a reminder. The first frame of a touch picks a hotspot, and the release
// sends it as the answer during a hunt. The icon is restored whether or not a hunt is running.
void QuizLand(World& world) {
    if (Pressed(kDpad)) {
        WrongControl(world, "QM_GEN_WRONG_CONTRL_001", "QM_GEN_WRONG_CONTRL_002");
    }
    if (FingerDown()) {
        world.m_fInactivityTime = 0;
        // (0, 0) is the marker for "not touching", set by LandWithoutFinger.
        if (world.m_vTouchDown == Vec2D()) {
            world.m_vTouchDown = TouchPosition();
            world.m_pPressedLandHotspot = world.m_pCurrentZone->ProcessHotspotInput();
            if (world.m_pPressedLandHotspot != nullptr) {
                PressLandIcon(world.m_pPressedLandHotspot);
            }
        } else {
            DragLand(world, false);
        }
        return;
    }
    LandWithoutFinger(world);
    ZoneHotspot* const hotspot = world.m_pPressedLandHotspot;
    if (hotspot != nullptr) {
        if (TreasureHuntIsCurrent()) {
            SelectedHotspot(hotspot->m_pImage->GetName());
        }
        ReleaseLandIcon(hotspot, false);
        world.m_pPressedLandHotspot = nullptr;
    }
}

// The first press plays one of two intro lines. Later presses play the tutorial line and ask for 3
// seconds of zoom-icon blinking.
void HintOnExplorerLand(World& world) {
    ++world.m_iHintPresses;
    Effect("PESK_HintButtonSfx_6", true);
    if (world.m_iHintPresses == 1) {
        Say(Either("EM_GEN_EMODEC_INTRO_001", "EM_GEN_EMODEC_INTRO_002"), kAtOnce);
    } else {
        Say("TT_GEN_EMODE_CONT_007", kAtOnce);
        world.m_fZoomFlashDuration = kHintZoomFlashSeconds;
    }
}

void FirstExplorerLandTouch(World& world) {
    world.m_vTouchDown = TouchPosition();
    ZoneHotspot* const hotspot = world.m_pCurrentZone->ProcessHotspotInput();
    world.m_pPressedLandHotspot = hotspot;
    if (hotspot == nullptr) {
        return;
    }
    // At tutorial step 12, only the treasure hunt hotspot can be pressed. Any other gets two lines
    // and stays unpressed.
    if (ExplorerTutorialDue() && world.m_iExplorerTutorialStep == 12 &&
        !Is(hotspot->m_szType, kTreasureType)) {
        Say("TT_GEN_EMODE_CONT_005", kAtOnce);
        Say("TT_GEN_EMODE_CONT_006", kQueued);
        world.m_pPressedLandHotspot = nullptr;
        return;
    }
    // Counts presses toward the next treasure hunt.
    ++world.m_uiLandHotspotPresses;
    PressLandIcon(hotspot);
    PlayIconEffect(hotspot->m_szType);
}

// The marker is found: it goes, and the count toward the next hunt starts again.
void TakeTreasureMarker(World& world, ZoneHotspot* const marker) {
    world.m_uiLandHotspotPresses = 0;
    marker->m_pImage->m_bVisible = false;
    marker->m_pImage->Disable();
}

// During a hunt, the release answers it and the press count starts over. Outside one, the
// hotspot's events run. Once the press count reaches the threshold, a hunt is armed on this
// hotspot and a new threshold of 2 to 5 is drawn, since rand() % 4 gives 0 to 3.
void ReleaseOnExplorerLand(World& world) {
    ZoneHotspot* const hotspot = world.m_pPressedLandHotspot;
    char const* const name = hotspot->m_pImage->GetName();
    if (TreasureHuntIsCurrent()) {
        world.m_uiLandHotspotPresses = 0;
        SelectedHotspot(name);
    } else {
        FindEvents(name, hotspot->m_uiTouches);
        if (!hotspot->m_bTreasureMarker &&
            world.m_uiLandHotspotPresses >= world.m_uiTreasureHuntThreshold) {
            world.m_pPendingTreasureHunt = hotspot;
            world.m_uiLandHotspotPresses = 0;
            world.m_uiTreasureHuntThreshold = static_cast<unsigned>(std::rand() % 4 + 2);
        }
    }
    // A found marker is hidden and disabled whether or not a hunt is current.
    if (hotspot->m_bTreasureMarker) {
        TakeTreasureMarker(world, hotspot);
    }
    ReleaseLandIcon(hotspot, true);
    if (ExplorerTutorialDue()) {
        if (world.m_iExplorerTutorialStep == 12 && Is(hotspot->m_szType, kTreasureType)) {
            world.m_iExplorerTutorialStep = 13;
            world.m_pCurrentZone->FlashHotspots(kTreasureType, false);
        } else if (world.m_iExplorerTutorialStep == 8) {
            // The tutorial's next steps point at this hotspot, so it stays pressed.
            world.m_pCurrentZone->FlashAllHotspots(false);
            world.m_iExplorerTutorialStep = 9;
            return;
        }
    }
    world.m_pPressedLandHotspot = nullptr;
}

// An armed hunt is spawned on the frame after the release that armed it.
void ExplorerLand(World& world) {
    if (world.m_pPendingTreasureHunt != nullptr) {
        world.m_pCurrentZone->SpawnTreasureHunt(world.m_pPendingTreasureHunt);
        world.m_pPendingTreasureHunt = nullptr;
    }
    // The hint is ignored while a hunt runs.
    if (!TreasureHuntIsCurrent() && Pressed(io::kButtonHint)) {
        HintOnExplorerLand(world);
    }
    if (Pressed(kDpad)) {
        WrongControl(world, "EM_GEN_WRONG_CONTRL_001", "EM_GEN_WRONG_CONTRL_002");
    }
    if (FingerDown()) {
        // A touch counts as input for the inactivity prompts, as on the globe.
        world.m_fInactivityTime = 0;
        if (world.m_vTouchDown == Vec2D()) {
            FirstExplorerLandTouch(world);
        } else {
            DragLand(world, true);
        }
        return;
    }
    LandWithoutFinger(world);
    if (world.m_pPressedLandHotspot != nullptr) {
        ReleaseOnExplorerLand(world);
    }
}

}  // namespace

// The d-pad, the hint and the headquarters' back button are handled before touches. The loading
// picture blocks all of it.
void World::ProcessGlobeInput(Fixed) {
    if (LoadingScreenShown(*this)) {
        m_fInactivityTime = 0;
        return;
    }
    if (Pressed(kDpad)) {
        WrongControl(*this, "GG_GEN_WRONG_CONTRL_001", "GG_GEN_WRONG_CONTRL_002");
    }
    if (Pressed(io::kButtonHint)) {
        HintOnGlobe(*this);
    }
    if (Mode() == kModeHeadquarters && Pressed(io::kButtonB)) {
        BackFromHeadquarters();
    }
    if (GlobeTakesTouches()) {
        if (FingerDown()) {
            m_fInactivityTime = 0;
            if (m_vTouchDown == Vec2D()) {
                FirstGlobeTouch(*this);
            } else {
                DragGlobe(*this);
            }
        } else {
            GlobeWithoutFinger(*this);
        }
    }
    // The rotation holds only turns about the vertical axis, so after a full turn in either
    // direction the identity matches the view. The reset keeps the yaw within one turn.
    if (m_fYaw >= kFullCircle || m_fYaw <= -kFullCircle) {
        m_fYaw = 0;
        m_mGlobeRotation = math::Matrix4::IDENTITY;
    }
}

void World::ProcessLandInput(Fixed const dt) {
    if (LoadingScreenShown(*this)) {
        m_fInactivityTime = 0;
        return;
    }
    switch (Mode()) {
    case kModeMission:
    case kModeDerby:
        SteerPlane(*this, dt);
        return;
    case kModeQuiz:
        QuizLand(*this);
        return;
    case kModeExplorer:
        ExplorerLand(*this);
        return;
    default:
        return;
    }
}

// The camera's Render loads its matrices into the pushed state, which is popped at the end. The
// screen point is mapped to -1..1, so the centre of a 480-wide screen gives 0. Dividing by the
// projection's scale terms gives the eye-space slope. Points at the near and far planes along -z
// become the ray.
void World::CalculatePickingRay(Vec2D& screen) {
    gfx::State::PushProjection();
    gfx::State::PushMdlView();
    scene::Camera* const camera = m_pScene->GetActiveCamera();
    camera->Render();
    grelm::Platform* const platform = grelm::Platform::m_pPlatform;
    Fixed const width = platform->GetScreenWidth(0);
    Fixed const height = platform->GetScreenHeight(0);
    math::Matrix4 const& projection = gfx::State::m_mProjection;
    Fixed const x = (2 * screen.x / width - 1) / projection[0];
    Fixed const y = (1 - 2 * screen.y / height) / projection[5];
    Fixed const n = camera->m_fNear;
    Fixed const f = camera->m_fFar;
    Vec3D const nearPoint(x * n, y * n, -n);
    Vec3D const farPoint(x * f, y * f, -f);

    // The inverse model-view takes the two eye-space points into world space. The origin sits on
    // the near plane.
    math::Matrix4 const eyeToWorld = gfx::State::m_mMdlView.GetInverse();
    m_vRayOrigin = eyeToWorld.TransformPoint(nearPoint);
    Vec3D const direction = eyeToWorld.TransformVector(farPoint - nearPoint);
    // Normalised in floating point: the 16.16 square root loses too much over a far plane's
    // length.
    float const dx = direction.x.ToFloat();
    float const dy = direction.y.ToFloat();
    float const dz = direction.z.ToFloat();
    float const length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A zero-length direction gives a ZERO ray direction.
    if (length > 0) {
        m_vRayDirection = Vec3D(Fixed(dx / length), Fixed(dy / length), Fixed(dz / length));
    } else {
        m_vRayDirection = Vec3D::ZERO;
    }
    gfx::State::PopProjection();
    gfx::State::PopMdlView(true);
}

// The sphere's centre is moved by m. With b = offset·direction and k = |offset|² − r², an origin
// outside a sphere that lies behind it misses. Otherwise the ray hits when b² − k ≥ 0. This
// assumes a unit direction. For origin (0, 0, 10), direction (0, 0, −1), centre 0 and radius 1: b
// = −10 and k = 99, so 100 − 99 = 1 and the ray hits.
bool World::IntersectRaySphere(Vec3D& origin, Vec3D& direction, math::Matrix4& m,
                               math::BoundingSphere& sphere, Vec3D*) {
    Vec3D const centre = m.TransformPoint(sphere.m_vCentre);
    Vec3D const offset = origin - centre;
    Fixed const b = offset.DotProduct(direction);
    Fixed const k = offset.DotProduct(offset) - sphere.m_fRadius * sphere.m_fRadius;
    if (k > 0 && b > 0) {
        return false;
    }
    return b * b - k >= 0;
}

void World::CheckCollision() {
    DebugPrintf("\n----------RAY-PICKING---------\n");
    Fixed best;
    scene::Actor* chosen = nullptr;
    // The nearer of what the ray meets within reach replaces what was pressed.
    auto const consider = [&](scene::Actor* const actor, GlobeHotspot* const hotspot,
                              GlobeTitle* const title) {
        // The sphere is tested at the actor's centre, but the distance is measured to its
        // position.
        math::BoundingSphere sphere(actor->m_vCentre, actor->m_fRadius);
        if (!actor->m_bVisible ||
            !IntersectRaySphere(m_vRayOrigin, m_vRayDirection, m_mGlobeRotation, sphere,
                                nullptr)) {
            return;
        }
        Vec3D const position = m_mGlobeRotation.TransformPoint(actor->GetPos());
        DebugPrintf("Testing object for distance: %s\n", actor->GetName());
        Fixed const distance = (m_vRayOrigin - position).LengthSquared();
        // best stays 0 until something is chosen. Only squared distances under 100, that is,
        // within 10 units of the ray origin, count. Each new nearest choice releases the previous
        // one, along with the current zone and the zoom button. Ties keep the earlier pick, and
        // hotspots are tested before titles.
        if ((best == 0 || distance < best) && distance < kPickRangeSquared) {
            m_pCurrentZone = nullptr;
            ShowZoomButton(false);
            best = distance;
            GlobeHotspotOnUp();
            GlobeTitleOnUp();
            m_pPressedGlobeHotspot = hotspot;
            m_pPressedTitle = title;
            chosen = actor;
        }
    };
    for (Wug::ListIterator it = m_lGlobeHotspots.First(); !it.IsEnd(); ++it) {
        GlobeHotspot* const hotspot = At<GlobeHotspot>(it);
        consider(hotspot->m_pActor, hotspot, nullptr);
    }
    for (Wug::ListIterator it = m_lTitles.First(); !it.IsEnd(); ++it) {
        GlobeTitle* const title = At<GlobeTitle>(it);
        consider(title->m_pActor, nullptr, title);
    }
    DebugPrintf("DistanceToOrigin = %f\n", static_cast<double>(best.ToFloat()));
    if (best == 0) {
        return;
    }
    DebugPrintf("Object has been selected: %s\n", chosen->GetName());
    if (m_pPressedGlobeHotspot != nullptr) {
        GlobeHotspotOnDown();
    } else {
        GlobeTitleOnDown();
    }
}

// At explorer tutorial step 5, hotspots are refused with a line. Outside quiz mode, hq hotspots
// cannot be pressed. A press lights the hotspot and scales it by 1.5.
void World::GlobeHotspotOnDown() {
    GlobeHotspot* const hotspot = m_pPressedGlobeHotspot;
    if (hotspot == nullptr) {
        return;
    }
    if (ExplorerTutorialDue() && m_iExplorerTutorialStep == 5) {
        Say("TT_GEN_EMODE_GLOBE_007", kAtOnce);
        m_pPressedGlobeHotspot = nullptr;
        return;
    }
    if (Is(hotspot->m_szType, "hq") && Mode() != kModeQuiz) {
        m_pPressedGlobeHotspot = nullptr;
        return;
    }
    SetActorMaterial(hotspot->m_pActor, hotspot->m_szHighlightMaterial);
    hotspot->m_pActor->SetScale(kPressedHotspotScale);
}

// Puts back the resting material and scale, then clears the press.
void World::GlobeHotspotOnUp() {
    GlobeHotspot* const hotspot = m_pPressedGlobeHotspot;
    if (hotspot == nullptr) {
        return;
    }
    SetActorMaterial(hotspot->m_pActor, hotspot->m_szMaterial);
    hotspot->m_pActor->SetScale(kHotspotRestScale);
    m_pPressedGlobeHotspot = nullptr;
}

// Clearing m_bVoicesPlayed lets this press play the title's lines again. Outside explorer, or
// during a hunt, the title just grows to 1.3. The one exception is the equator in headquarters
// mode, which is refused.
void World::GlobeTitleOnDown() {
    GlobeTitle* const title = m_pPressedTitle;
    if (title == nullptr) {
        return;
    }
    DebugPrintf("---------TITLE-ON-DOWN---------\n");
    title->m_bVoicesPlayed = false;
    scene::Actor* const actor = title->m_pActor;
    char const* const name = actor->GetName();
    if (TreasureHuntIsCurrent() || Mode() != kModeExplorer) {
        if (Mode() == kModeHeadquarters && Is(name, "Equator")) {
            m_pPressedTitle = nullptr;
        } else {
            actor->SetScale(kPressedTitleScale);
        }
        return;
    }
    // At tutorial step 3, titles are refused. At step 5, oceans and the equator are refused, and
    // any other title stops the tutorial's flashing.
    if (ExplorerTutorialDue()) {
        if (m_iExplorerTutorialStep == 3) {
            Say("TT_GEN_EMODE_GLOBE_004", kAtOnce);
            m_pPressedTitle = nullptr;
            return;
        }
        if (m_iExplorerTutorialStep == 5) {
            if (IsOcean(name) || Is(name, "Equator")) {
                Say("TT_GEN_EMODE_GLOBE_007", kAtOnce);
                m_pPressedTitle = nullptr;
                return;
            }
            FlashTitles(false, false, false);
        }
    }
    m_iTitlePulse = kPulseGrow;
    // A continent's tap shows or hides the titles of the zones inside it.
    for (Wug::ListIterator it = m_lTitles.First(); !it.IsEnd(); ++it) {
        GlobeTitle* const nested = At<GlobeTitle>(it);
        if (Is(nested->m_szParentZone, name)) {
            nested->m_pActor->m_bVisible = !nested->m_pActor->m_bVisible;
        }
    }
    // Only an exact name match makes the title's zone current. A zone without tiles cannot be
    // zoomed into, so its title is set to be released on the first frame without a finger.
    Zone* const zone = FindZone(*this, name, true);
    if (zone == nullptr) {
        return;
    }
    m_pCurrentZone = zone;
    if (zone->GetTileCount() == 0) {
        m_iTitlePulse = kPulseRelease;
        actor->SetScale(kPressedTitleScale);
    }
}

// Releasing an ocean title in explorer mode reports the ocean to the badge system.
void World::GlobeTitleOnUp() {
    GlobeTitle* const title = m_pPressedTitle;
    if (title == nullptr) {
        return;
    }
    DebugPrintf("----------TITLE-ON-UP----------\n");
    char const* const name = title->m_pActor->GetName();
    if (Mode() == kModeExplorer && IsOcean(name) && BadgeSystem::m_pInstance != nullptr) {
        BadgeSystem::m_pInstance->OceanFound(name);
    }
    title->m_pActor->SetScale(kTitleRestScale);
    m_pPressedTitle = nullptr;
}

void World::TurnGlobe(Fixed const degrees) {
    m_mGlobeRotation = math::Matrix4::RotateYMatrix(Radians(degrees)) * m_mGlobeRotation;
    m_fYaw += degrees;
}

// The camera moves on a circle of radius 10 in the y-z plane and keeps its x. Pitch 0 puts it at
// (x, 0, 10), and 90 at (x, 10, 0).
void World::SetPitch(Fixed const degrees) {
    m_fPitch = degrees;
    Fixed const angle = Radians(degrees);
    Vec3D const position = m_pCamera->GetPos();
    m_pCamera->SetPos(position.x, kCameraDistance * math::Sin(angle),
                      kCameraDistance * math::Cos(angle));
}
