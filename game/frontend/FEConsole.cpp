// The hangar console: its layout, the chains of animations that bring the monitor, the panel
// and the buttons up and down, the static noise, the lights and the vehicle's launch.
#include "frontend/FEConsole.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/Material.h"
#include "gfx/TexturedQuad.h"
#include "gui/Event.h"
#include "gui/Image.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "math/Trig.h"
#include "memory/MEM_classic.h"
#include "progress/MicromodSystem.h"
#include "shell/GameData.h"

#include <cstdlib>
#include <initializer_list>

// The console's root view, shared by every static helper; Find goes through it, so without it each
// lookup returns null and each helper does nothing.
gui::View* FEConsole::s_pRoot = nullptr;
// False while a chain of animations runs; Call ignores touches until the end of a chain sets it
// again.
bool FEConsole::s_bReady = false;
bool FEConsole::s_bAPressed = false;
bool FEConsole::s_bBPressed = false;
bool FEConsole::s_bButtonPressed = false;
// Time since a timed press; a release sets it to kButtonTime so a pending timed press ends on the
// next Update.
math::Fixed FEConsole::s_fButtonTimer = 0;
// Which buttons are up; Update releases only a raised button's pressed picture, and ShowConsole
// takes down only the raised ones.
bool FEConsole::s_bShowActivate = true;
bool FEConsole::s_bShowBack = false;
// Read when the console finishes appearing: B is raised then and the flag is cleared.
bool FEConsole::s_bForceBack = false;
// While closing, a button's disappearance goes on to the panel's, and with s_bMonitorClose the
// panel's goes on to the monitor's.
bool FEConsole::s_bConsoleClose = false;
bool FEConsole::s_bMonitorClose = false;
// True while the monitor is down: the static sound stays silent then, and the vehicle's launch
// waits for it.
bool FEConsole::s_bMonitorDown = true;
bool FEConsole::s_bShowStatic = false;
math::Fixed FEConsole::s_fStaticTimer = 0;
unsigned char FEConsole::s_uiStaticFrame = 0;
bool FEConsole::s_bShowPlane = false;
// Set once the vehicle is shown; UpdateLaunch starts the launch when the monitor is also down,
// then clears it.
bool FEConsole::s_bWaitingOnConsole = false;
bool FEConsole::s_bHangarAnimationRunning = false;
math::Fixed FEConsole::s_fHangarAnimationTimer = 0;
bool FEConsole::s_bHangarAnimationComplete = true;
// An owned copy, replaced in ShowPlane and freed by the destructor.
char* FEConsole::s_strVehicleStartSFX = nullptr;
int FEConsole::s_eMotionType = kMotionShake;
int FEConsole::s_eVehicleState = kVehicleAtRest;
bool FEConsole::s_bVehicleMoving = false;
math::Vec3D FEConsole::s_vVehicleCenterPos = math::Vec3D::ZERO;
math::Vec3D FEConsole::s_vTargetShakePos = math::Vec3D::ZERO;
math::Fixed FEConsole::s_fPhase = 0;
// Owned copies of the vehicle's frame image paths, freed by ClearPropFrames.
Wug::List<char*> FEConsole::s_lPropAnimations(64);
unsigned char FEConsole::s_uiPropMaxFrames = 0;
unsigned char FEConsole::s_uiPropAnimationFrame = 0;
math::Fixed FEConsole::s_fPropAnimationTimer = 0;
bool FEConsole::s_bShowHangarLights = false;
math::Fixed FEConsole::s_fHangarLightsTimer = 0;
unsigned char FEConsole::s_uiHangarLightsIndex = 0;

// Seconds the launch runs before it counts as complete; A or a console touch during it jumps the
// timer straight here.
math::Fixed const FEConsole::kLaunchTime = 4;

namespace {

// Seconds.
math::Fixed const kButtonTime = math::Fixed(1) / 8;
// The time each static frame shows; the frame steps only once the timer has passed it.
math::Fixed const kStaticFrameTime = math::Fixed::FromRaw(6554);
math::Fixed const kLightTime = math::Fixed(1) / 2;
math::Fixed const kPropellerFrameTime = math::Fixed(1) / 4;
// Radians per second of the hover, its height in pixels, and one turn.
math::Fixed const kHoverSpeed = 8;
math::Fixed const kHoverHeight = 5;
math::Fixed const kFullTurn = math::Fixed::FromRaw(411774);
// The shake: the share of the way to go taken per second, and how near a leg's x ends it.
math::Fixed const kShakeSpeed = 50;
math::Fixed const kShakeArrived = math::Fixed::FromRaw(6554);

// The static's frames are tags 0 to 4 under "MonitorStatic", the lights tags 0 to 2 under
// "Lights".
unsigned char const kStaticFrames = 5;
unsigned char const kLights = 3;

// The frames played when no vehicle is active.
char const* const kBiplaneFrames[] = {
    "frontend/Hangar_biplane_2.png",
    "frontend/Hangar_biplane_3.png",
    "frontend/Hangar_biplane_4.png",
};

// The rows a menu spreads down the monitor, in pixels.
math::Fixed const kSingleRowY = 190;
math::Fixed const kFirstRowY = 40;
// Rows are spread evenly from kFirstRowY across kRowsHeight: four rows step 130 / 3 apart and sit
// at about 40, 83, 127 and 170.
math::Fixed const kRowsHeight = 130;
math::Fixed const kSelectedBarOffset = 2;

gfx::Color4 const kWhite = {1, 1, 1, 1};
gfx::Color4 const kConsoleRow = {math::Fixed::FromRaw(20316), math::Fixed::FromRaw(41943),
                                 math::Fixed::FromRaw(48497), 1};
gfx::Color4 const kConsoleRowSelected = {math::Fixed::FromRaw(55050), math::Fixed::FromRaw(25559),
                                         math::Fixed::FromRaw(21627), 1};

// A missing game data or a null id is ignored, which also covers a null start sound; the sound is
// stopped first so a second call starts it over.
void PlaySound(char const* const id) {
    GameData* const data = GameData::s_pData;
    if (data == nullptr || id == nullptr) {
        return;
    }
    data->StopSFXIfPlaying(id);
    data->PlaySFXByID(id, false, false, 1);
}

void StopSound(char const* const id) {
    if (GameData::s_pData != nullptr) {
        GameData::s_pData->StopSFXIfPlaying(id);
    }
}

void SetShown(gui::View* const view, bool const shown) {
    if (view != nullptr) {
        view->m_bVisible = shown;
    }
}

void SetEnabled(gui::View* const view, bool const enabled) {
    if (view == nullptr) {
        return;
    }
    if (enabled) {
        view->Enable();
    } else {
        view->Disable();
    }
}

// Whether the view and every ancestor are shown: a hidden view's animations do not advance.
bool IsShown(gui::View const* view) {
    for (; view != nullptr; view = view->m_pParent) {
        if (!view->m_bVisible) {
            return false;
        }
    }
    return true;
}

// Shows only the child of the container tagged shown (none for -1).
void ShowOnlyTagged(gui::View* const container, int const count, int const shown) {
    if (container == nullptr) {
        return;
    }
    for (int tag = 0; tag < count; ++tag) {
        // Tags 0 to count - 1 are visited, so -1, or any tag outside that range, hides them all.
        SetShown(container->GetSubviewWithTag(tag), tag == shown);
    }
}

void SetColor(gui::View* const view, gfx::Color4 const& color) {
    if (view != nullptr) {
        view->m_color = color;
        view->ColorChanged();
    }
}

// A new shake target: the rest position moved by up to a pixel to the side of xSign and up to
// three pixels down.
math::Vec3D ShakeTarget(int const xSign) {
    math::Vec3D target = FEConsole::s_vVehicleCenterPos;
    target.x += xSign * (std::rand() % 2);
    target.y += std::rand() % 4;
    return target;
}

}  // namespace

// ---- Construction, entering and drawing ----

FEConsole::FEConsole() : fe::Controller(0), m_pView(nullptr), m_uiCurrentItem(0) {
    m_pView = LoadGuiFromXml(kLayout, true);
    // Set before the Find calls below, which all go through it.
    s_pRoot = m_pView;
    if (m_pView == nullptr) {
        DebugPrintf("FEConsole: %s could not be loaded; the console has no screen\n", kLayout);
    }
    // The rest position comes from the layout, before any hover or shake moves the vehicle.
    if (gui::View const* const vehicle = Find("Vehicle")) {
        s_vVehicleCenterPos = vehicle->m_vPos;
    }
    s_vTargetShakePos = s_vVehicleCenterPos;
    s_lPropAnimations.m_uiGrow = 3;
    MicromodSystem const* const micromods = MicromodSystem::m_pInstance;
    // A theme replaces the layout's pictures; without one they are left as loaded.
    if (MicromodSystem::Micromod const* const theme =
            micromods != nullptr ? micromods->GetActiveTheme() : nullptr) {
        SetTexture(Find("HangarBG"), theme->m_szHangar);
        SetTexture(Find("Monitor"), theme->m_szMonitor);
    }
    // Construction starts the opening chain at once.
    Enter();
}

FEConsole::~FEConsole() {
    // Cleared only if it still names this console's view, so a root set by another console is not
    // wiped.
    if (s_pRoot == m_pView) {
        s_pRoot = nullptr;
    }
    delete m_pView;
    delete[] s_strVehicleStartSFX;
    s_strVehicleStartSFX = nullptr;
    ClearPropFrames();
}

void FEConsole::Enter() {
    DeselectA();
    DeselectB();
    // Both buttons stay hidden and disabled until their appear animation ends and enables them.
    for (char const* const button : {"Console_A", "Console_B"}) {
        SetEnabled(Find(button), false);
        SetShown(Find(button), false);
    }
    SetShown(Find("Loading"), false);
    ShowPlane(false);
    StopLights();
    // Returns at once, since ShowPlane(false) has just cleared s_bShowPlane.
    MoveVehicle(false);
    ShowStatic(true);
    // Last: without its animations the whole opening chain runs at once, and nothing above
    // may undo it.
    StartAnim("Monitor", "startup");
}

void FEConsole::Update(math::Fixed const dt) {
    if (m_pView != nullptr) {
        m_pView->Process(dt);
    }
    m_bUpdated = true;
    // A timed press shows for kButtonTime, then the raised buttons show released.
    if (s_bButtonPressed) {
        s_fButtonTimer += dt;
        if (s_fButtonTimer > kButtonTime) {
            if (s_bShowActivate) {
                DeselectA();
            }
            if (s_bShowBack) {
                DeselectB();
            }
            s_bButtonPressed = false;
        }
    }
    if (s_bShowStatic) {
        UpdateStatic(dt);
    }
    // Runs every frame, both to start a launch that is waiting and to advance one already running.
    UpdateLaunch(dt);
}

void FEConsole::Render2D() {
    if (m_pView != nullptr) {
        m_pView->Render(true);
    }
}

gui::View* FEConsole::Find(char const* const name) {
    return s_pRoot != nullptr ? s_pRoot->GetSubview(name) : nullptr;
}

void FEConsole::SetTexture(gui::View* const image, char const* const path) {
    // Only image views change; a null view or path, or another type, is ignored.
    if (image == nullptr || path == nullptr || str::cmp(image->GetTypeName(), "image") != 0) {
        return;
    }
    gfx::TexturedQuad* const quad = static_cast<gui::Image*>(image)->m_pQuad;
    if (quad != nullptr) {
        // The quad keeps a single texture: every earlier one is removed first.
        quad->m_pMaterial->RemoveAllTextures();
        quad->m_pMaterial->AddTexture(path, false, false);
    }
}

// ---- The chains of animations ----

void FEConsole::StartAnim(char const* const view, char const* const animation) {
    gui::View* const target = Find(view);
    // Plays only when the view has the animation and it and every ancestor are shown; otherwise
    // the animation counts as over at once, so its chain still goes on.
    if (target != nullptr && target->HaveAnim(animation) && IsShown(target)) {
        target->AddAnimation(target->FindAnim(animation));
        return;
    }
    DebugPrintf("FEConsole: \"%s\" cannot play \"%s\"; it counts as over\n", view, animation);
    AnimationOver(view, animation);
    // The layout chains the monitor's start-up into its appearance.
    if (str::equals(view, "Monitor", true) && str::equals(animation, "startup", true)) {
        StartAnim("Monitor", "appear");
    }
}

void FEConsole::AnimFinished(gui::View* const view, char const* const name) {
    // Ignored while the root is disabled; only the five watched views drive the chains.
    if (m_pView == nullptr || m_pView->IsDisabled() || view == nullptr) {
        return;
    }
    for (char const* const watched :
         {"Monitor", "Console", "Console_A", "Console_B", "RightDoor"}) {
        if (view == Find(watched)) {
            AnimationOver(watched, name);
            return;
        }
    }
}

// Finds the first rule whose view and animation match, ignoring case, and runs its effect; any
// other pair does nothing. Opening runs Monitor "appear", then Console "appear", which raises A,
// whose "appear" sets s_bReady.
void FEConsole::AnimationOver(char const* const view, char const* const animation) {
    struct Rule {
        char const* m_sView;
        char const* m_sAnimation;
        void (*m_pEffect)();
    };
    static Rule const kRules[] = {
        {"Monitor", "startup",
         [] {
             PlaySound(kPanelSound);
             PlaySound(kStaticSound);
         }},
        {"Monitor", "appear",
         [] {
             // The monitor is up, so static may now sound.
             s_bMonitorDown = false;
             StartAnim("Console", "appear");
         }},
        {"Console", "appear",
         [] {
             ActivateButton(true);
             // B is raised after A only when it was asked for before the console had appeared.
             if (s_bForceBack) {
                 BackButton(true);
                 s_bForceBack = false;
             }
         }},
        {"Console_A", "appear",
         [] {
             SetEnabled(Find("Console_A"), true);
             s_bReady = true;
         }},
        {"Console_B", "appear",
         [] {
             SetEnabled(Find("Console_B"), true);
             s_bReady = true;
         }},
        {"Console_A", "disappear",
         [] {
             SetShown(Find("Console_A"), false);
             // A button taken down on its own makes the console ready; while closing, the panel
             // follows, and only A's disappearance plays the panel sound.
             if (!s_bConsoleClose) {
                 s_bReady = true;
             } else {
                 StartAnim("Console", "disappear");
                 PlaySound(kPanelSound);
             }
         }},
        {"Console_B", "disappear",
         [] {
             SetShown(Find("Console_B"), false);
             if (!s_bConsoleClose) {
                 s_bReady = true;
             } else {
                 StartAnim("Console", "disappear");
             }
         }},
        {"Console", "disappear",
         [] {
             // Without s_bMonitorClose only the panel goes and the monitor stays up.
             if (s_bMonitorClose) {
                 StartAnim("Monitor", "disappear");
             }
         }},
        {"Monitor", "disappear",
         [] {
             s_bConsoleClose = false;
             s_bMonitorDown = true;
             // With the vehicle shown the hangar doors open, and ready waits for the right door to
             // finish.
             if (!s_bShowPlane) {
                 s_bReady = true;
             } else {
                 StartAnim("LeftDoor", "disappear");
                 StartAnim("RightDoor", "disappear");
             }
         }},
        {"RightDoor", "disappear", [] { s_bReady = true; }},
        {"Console", "pause", [] { s_bReady = true; }},
    };
    for (Rule const& rule : kRules) {
        if (str::equals(rule.m_sView, view, true) && str::equals(rule.m_sAnimation, animation, true)) {
            rule.m_pEffect();
            return;
        }
    }
}

// ---- The buttons ----

namespace {

// The console's two buttons: the panel and its normal and pressed pictures.
struct Button {
    char const* m_sPanel;
    char const* m_sNormal;
    char const* m_sSelected;
};

Button const kButtonA = {"Console_A", "ANormal", "ASelected"};
Button const kButtonB = {"Console_B", "BNormal", "BSelected"};

}  // namespace

void FEConsole::ShowButton(char const* const panel, char const* const normal,
                           char const* const selected, bool const pressed) {
    gui::View* const view = Find(panel);
    gui::View* const normalView = view != nullptr ? view->GetSubview(normal) : nullptr;
    gui::View* const selectedView = view != nullptr ? view->GetSubview(selected) : nullptr;
    // A pressed button shows and enables only its selected picture; a released one only its normal
    // picture.
    SetShown(normalView, !pressed);
    SetEnabled(normalView, !pressed);
    SetShown(selectedView, pressed);
    SetEnabled(selectedView, pressed);
}

void FEConsole::PressButton(bool const a, bool const pressed, bool const timed) {
    Button const& button = a ? kButtonA : kButtonB;
    ShowButton(button.m_sPanel, button.m_sNormal, button.m_sSelected, pressed);
    if (!pressed) {
        s_fButtonTimer = kButtonTime;
    } else if (timed) {
        // An untimed press stays shown until a Deselect call.
        s_fButtonTimer = 0;
        s_bButtonPressed = true;
    }
}

void FEConsole::SelectA(bool const timed) {
    PressButton(true, true, timed);
}

void FEConsole::DeselectA() {
    PressButton(true, false, false);
}

void FEConsole::SelectB(bool const timed) {
    PressButton(false, true, timed);
}

void FEConsole::DeselectB() {
    PressButton(false, false, false);
}

// Sets the button's flag; brought up it shows normal and appears, taken down it disappears.
void FEConsole::RaiseButton(bool const a, bool const show) {
    Button const& button = a ? kButtonA : kButtonB;
    (a ? s_bShowActivate : s_bShowBack) = show;
    // Not ready until the button's appear or disappear animation ends.
    s_bReady = false;
    if (show) {
        SetEnabled(Find(button.m_sPanel), true);
        SetShown(Find(button.m_sPanel), true);
        ShowButton(button.m_sPanel, button.m_sNormal, button.m_sSelected, false);
        StartAnim(button.m_sPanel, "appear");
    } else {
        StartAnim(button.m_sPanel, "disappear");
    }
}

void FEConsole::ActivateButton(bool const show) {
    RaiseButton(true, show);
}

void FEConsole::BackButton(bool const show) {
    // B changes only when its state differs, so a repeated call starts no animation;
    // ActivateButton has no such test.
    if (show != s_bShowBack) {
        RaiseButton(false, show);
    }
}

// Read and cleared, so each console press is reported once.
bool FEConsole::WasAPressed() {
    bool const pressed = s_bAPressed;
    s_bAPressed = false;
    return pressed;
}

bool FEConsole::WasBPressed() {
    bool const pressed = s_bBPressed;
    s_bBPressed = false;
    return pressed;
}

bool FEConsole::Call(char const* const function, gui::Param const* const params,
                     int const count) {
    // Touches wait while a chain of animations runs.
    if (m_pView == nullptr || m_pView->IsDisabled() || !s_bReady) {
        return true;
    }
    // A console touch during the launch jumps to its end; the same touch still goes on to the
    // branches below.
    if (s_bHangarAnimationRunning && str::equals(function, "ConsoleClicked", true)) {
        DeselectA();
        DeselectB();
        s_fHangarAnimationTimer = kLaunchTime;
    }
    if (str::equals(function, "ItemDown", true) && count > 0 && params != nullptr) {
        // The row is the first parameter as a whole number; touching the row already highlighted
        // changes nothing.
        unsigned const row = static_cast<unsigned>(params[0].m_fValue.ToInt());
        if (row != m_uiCurrentItem) {
            SelectItem(row, m_uiCurrentItem, false, true);
            m_uiCurrentItem = row;
        }
    } else if (str::equals(function, "Select", true)) {
        // The flag is picked up by the menu's next WasAPressed.
        SelectA(false);
        s_bAPressed = true;
    } else if (str::equals(function, "BackToMain", true)) {
        SelectB(false);
        s_bBPressed = true;
    }
    return true;
}

// ---- The monitor and the panel ----

void FEConsole::ResetStatics() {
    // Puts every shared value back to its starting state without freeing anything; the root is
    // forgotten.
    s_pRoot = nullptr;
    s_bReady = false;
    s_bAPressed = s_bBPressed = false;
    s_bButtonPressed = false;
    s_fButtonTimer = kButtonTime;
    s_bShowActivate = true;
    s_bShowBack = false;
    s_bForceBack = false;
    s_bConsoleClose = s_bMonitorClose = false;
    s_bMonitorDown = true;
    s_bShowStatic = false;
    s_fStaticTimer = 0;
    s_uiStaticFrame = 0;
    s_bShowPlane = false;
    s_bWaitingOnConsole = false;
    s_bHangarAnimationRunning = false;
    s_fHangarAnimationTimer = 0;
    s_bHangarAnimationComplete = true;
    // The console's destructor frees the copy.
    s_strVehicleStartSFX = nullptr;
    s_eMotionType = kMotionShake;
    s_eVehicleState = kVehicleAtRest;
    s_bVehicleMoving = false;
    s_vVehicleCenterPos = s_vTargetShakePos = math::Vec3D::ZERO;
    s_fPhase = 0;
    s_uiPropMaxFrames = s_uiPropAnimationFrame = 0;
    s_fPropAnimationTimer = 0;
    s_bShowHangarLights = false;
    s_fHangarLightsTimer = 0;
    s_uiHangarLightsIndex = 0;
}

void FEConsole::ShowConsole(bool const show, bool const keepMonitor) {
    // Showing starts the chain from the monitor's appearance: the console's appearance follows,
    // then A's.
    if (show) {
        PlaySound(kPanelSound);
        PlaySound(kStaticSound);
        s_bReady = false;
        s_bShowActivate = true;
        ShowStatic(true);
        StartAnim("Monitor", "appear");
        return;
    }
    s_bMonitorClose = !keepMonitor;
    s_bConsoleClose = true;
    s_bReady = false;
    ShowStatic(true);
    // Taken before ActivateButton and BackButton clear the flags.
    bool const buttonUp = s_bShowActivate || s_bShowBack;
    if (s_bShowActivate) {
        ActivateButton(false);
    }
    if (s_bShowBack) {
        BackButton(false);
    }
    // With no button up, no disappearance leads to the panel's, so it starts here.
    if (!buttonUp) {
        StartAnim("Console", "disappear");
        PlaySound(kPanelSound);
    }
}

void FEConsole::PauseConsole() {
    s_bReady = false;
    // The "pause" animation's end makes the console ready again.
    StartAnim("Console", "pause");
}

void FEConsole::HideMonitor() {
    s_bMonitorClose = true;
    s_bReady = false;
    // The panel and buttons vanish at once; only the monitor animates down.
    for (char const* const hidden : {"Console", "Console_A", "Console_B"}) {
        SetShown(Find(hidden), false);
    }
    StartAnim("Monitor", "disappear");
    ShowStatic(true);
}

void FEConsole::ShowStatic(bool const show) {
    gui::View* const noise = Find("MonitorStatic");
    // Each call starts the noise again from frame 0.
    s_uiStaticFrame = 0;
    s_fStaticTimer = 0;
    s_bShowStatic = show;
    SetShown(noise, show);
    if (!show) {
        StopSound(kStaticSound);
    } else if (!s_bMonitorDown) {
        PlaySound(kStaticSound);
    }
}

void FEConsole::UpdateStatic(math::Fixed const dt) {
    s_fStaticTimer += dt;
    // At most one frame steps per update, however large dt is.
    if (s_fStaticTimer > kStaticFrameTime) {
        ++s_uiStaticFrame;
        s_fStaticTimer = 0;
    }
    if (s_uiStaticFrame >= kStaticFrames) {
        s_uiStaticFrame = 0;
    }
    ShowOnlyTagged(Find("MonitorStatic"), kStaticFrames, s_uiStaticFrame);
}

// ---- The lights ----

void FEConsole::StopLights() {
    s_bShowHangarLights = false;
    s_fHangarLightsTimer = 0;
    s_uiHangarLightsIndex = 0;
}

void FEConsole::ShowHangarLights(bool const show) {
    // The cycle starts again at tag 0 but shows nothing until its first step in
    // UpdateHangarLights.
    StopLights();
    SetShown(Find("Lights"), show);
}

void FEConsole::UpdateHangarLights(math::Fixed const dt) {
    s_fHangarLightsTimer += dt;
    // Steps only once the timer is past kLightTime, then cycles tags 0, 1, 2, 0 and so on.
    if (s_fHangarLightsTimer <= kLightTime) {
        return;
    }
    s_fHangarLightsTimer = 0;
    ++s_uiHangarLightsIndex;
    if (s_uiHangarLightsIndex >= kLights) {
        s_uiHangarLightsIndex = 0;
    }
    ShowOnlyTagged(Find("Lights"), kLights, s_uiHangarLightsIndex);
}

// ---- The vehicle ----

void FEConsole::ClearPropFrames() {
    for (unsigned i = 0; i < s_lPropAnimations.m_uiCount; ++i) {
        delete[] s_lPropAnimations[i];
    }
    // Each path is freed, then the block; a count of 0 leaves the list ready to fill again.
    mem::DeleteBlock(s_lPropAnimations.m_pData);
    s_lPropAnimations.m_pData = nullptr;
    s_lPropAnimations.m_uiCount = 0;
}

void FEConsole::ShowPlane(bool const show) {
    s_bShowPlane = show;
    if (!show) {
        // Hiding stops the motion first, then hides the vehicle, its shadow and the lights.
        s_bHangarAnimationComplete = true;
        s_bWaitingOnConsole = false;
        MoveVehicle(false);
        SetShown(Find("Vehicle"), false);
        SetShown(Find("Shadow"), false);
        StopLights();
        SetShown(Find("Lights"), false);
        return;
    }
    MicromodSystem const* const micromods = MicromodSystem::m_pInstance;
    MicromodSystem::Micromod const* const vehicle =
        micromods != nullptr ? micromods->GetActiveVehicle() : nullptr;
    // The previous vehicle's sound and frames are freed before the new copies are made.
    delete[] s_strVehicleStartSFX;
    ClearPropFrames();
    if (vehicle != nullptr) {
        SetTexture(Find("Vehicle"), vehicle->m_szHangarImage);
        s_strVehicleStartSFX = str::dup(vehicle->m_szStartingUpSfx);
        // Without an active vehicle the biplane stays still (kMotionNone), but its frames still
        // play.
        s_eMotionType = vehicle->m_iMotion;
        for (unsigned i = 0; i < vehicle->m_lHangarAnims.m_uiCount; ++i) {
            s_lPropAnimations.Add(str::dup(vehicle->m_lHangarAnims[i]));
        }
    } else {
        s_strVehicleStartSFX = str::dup(kBiplaneStartSound);
        s_eMotionType = kMotionNone;
        for (char const* const frame : kBiplaneFrames) {
            s_lPropAnimations.Add(str::dup(frame));
        }
    }
    s_uiPropMaxFrames = static_cast<unsigned char>(s_lPropAnimations.m_uiCount);
    SetShown(Find("Vehicle"), true);
    SetShown(Find("Shadow"), true);
    // The launch itself waits until the monitor is down (UpdateLaunch).
    s_bWaitingOnConsole = true;
    // Called after s_bShowPlane is set, without which it would return at once.
    MoveVehicle(true);
    StopLights();
    SetShown(Find("Lights"), true);
}

void FEConsole::MoveVehicle(bool const start) {
    if (!s_bShowPlane) {
        return;
    }
    if (start) {
        s_bHangarAnimationComplete = false;
        s_bVehicleMoving = false;
        // The first shake leg goes right, by 0 or 1 pixel.
        s_vTargetShakePos = ShakeTarget(1);
        // 255 makes the first step land on frame 0.
        s_uiPropAnimationFrame = 255;
        s_fPropAnimationTimer = 0;
        // Hovering and shaking each start their own state; any other motion stays at rest.
        s_eVehicleState = s_eMotionType == kMotionHover   ? kVehicleHovering
                          : s_eMotionType == kMotionShake ? kVehicleOutRight
                                                          : kVehicleAtRest;
        return;
    }
    s_bHangarAnimationComplete = true;
    s_bVehicleMoving = false;
    s_vTargetShakePos = s_vVehicleCenterPos;
    // An outward leg turns back, and with s_bVehicleMoving false the return leg ends at rest.
    if (s_eVehicleState == kVehicleOutLeft) {
        s_eVehicleState = kVehicleBackFromLeft;
    } else if (s_eVehicleState == kVehicleOutRight) {
        s_eVehicleState = kVehicleBackFromRight;
    }
}

void FEConsole::UpdateLaunch(math::Fixed const dt) {
    // Happens once per showing, since the waiting flag is cleared here.
    if (s_bWaitingOnConsole && s_bMonitorDown) {
        PlaySound(s_strVehicleStartSFX);
        s_bVehicleMoving = true;
        s_bShowHangarLights = true;
        s_bHangarAnimationRunning = true;
        s_bWaitingOnConsole = false;
        s_fHangarAnimationTimer = 0;
    }
    if (!s_bHangarAnimationRunning) {
        return;
    }
    s_fHangarAnimationTimer += dt;
    if ((io::Input::s_uiQueryPressed & io::kButtonA) != 0) {
        s_fHangarAnimationTimer = kLaunchTime;
    }
    // Motion and lights stop being advanced, leaving the vehicle and lights as they last were.
    if (s_fHangarAnimationTimer > kLaunchTime) {
        s_bHangarAnimationComplete = true;
        s_bHangarAnimationRunning = false;
        return;
    }
    if (s_bVehicleMoving) {
        UpdateVehicleMotion(dt);
    }
    if (s_bShowHangarLights) {
        UpdateHangarLights(dt);
    }
}

void FEConsole::UpdateVehicleMotion(math::Fixed const dt) {
    if (s_bShowPlane) {
        if (s_eMotionType == kMotionHover) {
            UpdateVehicleHover(dt);
        } else if (s_eMotionType == kMotionShake) {
            UpdateVehicleShake(dt);
        }
    }
    // With no frames the vehicle's picture is never switched.
    if (s_lPropAnimations.m_uiCount == 0) {
        return;
    }
    s_fPropAnimationTimer += dt;
    if (s_fPropAnimationTimer <= kPropellerFrameTime) {
        return;
    }
    // 255 before the first step, so the first frame shown is frame 0; the last frame stays.
    unsigned char const next = static_cast<unsigned char>(s_uiPropAnimationFrame + 1);
    // With three frames the index goes 255, 0, 1, 2, then stays 2 because 3 is not below the frame
    // count.
    if (s_uiPropAnimationFrame == 255 || next < s_uiPropMaxFrames) {
        s_uiPropAnimationFrame = next;
    }
    s_fPropAnimationTimer = 0;
    SetTexture(Find("Vehicle"), s_lPropAnimations[s_uiPropAnimationFrame]);
}

void FEConsole::UpdateVehicleHover(math::Fixed const dt) {
    gui::View* const vehicle = Find("Vehicle");
    if (s_eVehicleState != kVehicleHovering || vehicle == nullptr) {
        return;
    }
    // A whole turn comes off, so the height runs on smoothly from one period into the next.
    s_fPhase += dt * kHoverSpeed;
    if (s_fPhase > kFullTurn) {
        s_fPhase -= kFullTurn;
    }
    // The height swings kHoverHeight pixels either side of the rest height.
    vehicle->m_vPos.y = s_vVehicleCenterPos.y + kHoverHeight * math::Sin(s_fPhase);
    vehicle->PositionChanged();
}

void FEConsole::UpdateVehicleShake(math::Fixed const dt) {
    gui::View* const vehicle = Find("Vehicle");
    if (!s_bShowPlane || vehicle == nullptr) {
        return;
    }
    math::Vec3D& position = vehicle->m_vPos;
    math::Vec3D const& target = s_vTargetShakePos;
    math::Vec3D const& rest = s_vVehicleCenterPos;
    int const state = s_eVehicleState;
    // Only the four leg states, the values from kVehicleOutLeft to kVehicleBackFromRight, move;
    // each step closes the share dt * kShakeSpeed of the gap.
    if (state >= kVehicleOutLeft && state <= kVehicleBackFromRight) {
        // With dt 0.01 half the gap closes in one frame; from dt 0.02 up the share reaches 1 or
        // more, overshoot the clamps below undo.
        math::Fixed const share = dt * kShakeSpeed;
        position.x += (target.x - position.x) * share;
        position.y += (target.y - position.y) * share;
        vehicle->PositionChanged();
    }
    // Each leg stops at its goal rather than overshooting it.
    switch (state) {
        case kVehicleOutLeft:
            position.x = position.x < target.x ? target.x : position.x;
            position.y = position.y < target.y ? target.y : position.y;
            break;
        case kVehicleBackFromLeft:
            position.x = position.x > rest.x ? rest.x : position.x;
            position.y = position.y > rest.y ? rest.y : position.y;
            break;
        case kVehicleOutRight:
            position.x = position.x > target.x ? target.x : position.x;
            position.y = position.y < target.y ? target.y : position.y;
            break;
        case kVehicleBackFromRight:
            position.x = position.x < rest.x ? rest.x : position.x;
            position.y = position.y > rest.y ? rest.y : position.y;
            break;
        default:
            return;
    }
    vehicle->PositionChanged();
    bool const outward = state == kVehicleOutLeft || state == kVehicleOutRight;
    math::Fixed const goalX = outward ? target.x : rest.x;
    // Arrival is judged on x alone.
    math::Fixed const distance = position.x > goalX ? position.x - goalX : goalX - position.x;
    if (distance >= kShakeArrived) {
        return;
    }
    // An outward leg then heads back to rest; a return leg either stops there, when the vehicle is
    // no longer moving, or sets out toward the other side.
    if (outward) {
        s_vTargetShakePos = rest;
        s_eVehicleState = state == kVehicleOutLeft ? kVehicleBackFromLeft : kVehicleBackFromRight;
    } else if (!s_bVehicleMoving) {
        s_eVehicleState = kVehicleAtRest;
    } else if (state == kVehicleBackFromLeft) {
        s_vTargetShakePos = ShakeTarget(1);
        s_eVehicleState = kVehicleOutRight;
    } else {
        s_vTargetShakePos = ShakeTarget(-1);
        s_eVehicleState = kVehicleOutLeft;
    }
    // Legs move only x and y; z is held at the rest depth.
    s_vTargetShakePos.z = rest.z;
}

// ---- Menus and themes ----

void FEConsole::InitMenu(gui::View* const menuView, unsigned char const count, bool const layout) {
    // No menu or no rows: nothing changes.
    if (menuView == nullptr || count == 0) {
        return;
    }
    gui::View* const items = menuView->GetSubview("items");
    if (items == nullptr) {
        DebugPrintf("FEConsole: the menu %s has no \"items\"\n", menuView->GetName());
        return;
    }
    // One row has no step and sits alone at kSingleRowY.
    math::Fixed const step = count > 1 ? kRowsHeight / (count - 1) : math::Fixed(0);
    for (int row = 0; row < count; ++row) {
        gui::View* const view = items->GetSubviewWithTag(row);
        if (view == nullptr) {
            continue;
        }
        SetColor(view, kWhite);
        if (layout) {
            // Without layout the rows are only whitened and keep their positions.
            view->m_vPos.y = count == 1 ? kSingleRowY : kFirstRowY + step * row;
            view->PositionChanged();
        }
    }
}

void FEConsole::SelectItem(unsigned const newItem, unsigned const oldItem, bool, bool) {
    gui::View* const items = Find("items");
    // Ignored while the root is disabled; the last two flags are not used.
    if (m_pView == nullptr || m_pView->IsDisabled() || items == nullptr) {
        return;
    }
    SetColor(items->GetSubviewWithTag(static_cast<int>(oldItem)), kConsoleRow);
    gui::View* const row = items->GetSubviewWithTag(static_cast<int>(newItem));
    SetColor(row, kConsoleRowSelected);
    gui::View* const bar = Find("SelectedItem");
    if (row != nullptr && bar != nullptr) {
        // The bar sits kSelectedBarOffset below the selected row's top.
        bar->m_vPos.y = row->m_vPos.y + kSelectedBarOffset;
        bar->PositionChanged();
    }
}

void FEConsole::ChangeTheme() {
    MicromodSystem const* const micromods = MicromodSystem::m_pInstance;
    MicromodSystem::Micromod const* const theme =
        micromods != nullptr ? micromods->GetActiveTheme() : nullptr;
    // Without a theme the defaults go back on, unlike the constructor, which then keeps the
    // layout's pictures.
    SetTexture(Find("HangarBG"), theme != nullptr ? theme->m_szHangar : kDefaultHangar);
    SetTexture(Find("Monitor"), theme != nullptr ? theme->m_szMonitor : kDefaultMonitor);
}
