// What the globe world's guide says on its own: the globe's entry per game mode, the first-time
// tutorials with the pen that shows a drag, the prompts after a while without input, and the
// headquarters choice.
#include "world/World.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "gui/Image.h"
#include "math/Trig.h"
#include "progress/EventManagerBase.h"
#include "progress/GlobeHotspot.h"
#include "progress/QuizSystem.h"
#include "scene/3D/Entity.h"
#include "shell/GameData.h"
#include "shell/StateManager.h"
#include "world/ExplorerPoints.h"
#include "world/WorldShell.h"

#include <cstdlib>

namespace {

using math::Fixed;

// Every Say call in this file passes one of these two names as its second argument, never a bare
// bool, so the choice for each line can be read at the call.
constexpr bool kQueued = true;
constexpr bool kAtOnce = false;

// The pen and its drag demonstration: pen travel and the globe's turn grow by 50 degrees a
// second, the pen moves right by 170 pixels a second; on land it moves left 70 pixels a second
// and stops at 60.
constexpr Fixed kPenTurnRate = 50;
constexpr Fixed kPenSlideRate = 170;
constexpr Fixed kLandPenRate = 70;
constexpr Fixed kLandPenTravel = 60;
// The pen travel, in degrees of globe turn, at which DemonstrateDrag ends: 65 for the mission,
// quiz and explorer globe tutorials, 75 for the headquarters one. At 50 degrees a second, 65 takes
// 1.3 seconds of frames with the pen fully shown.
constexpr Fixed kGlobeDemoLimit = 65;
constexpr Fixed kHQDemoLimit = 75;
// Alphas just off the two ends, so that the pen counts neither as gone nor as fully shown.
constexpr Fixed kPenAlmostGone = Fixed::FromRaw(655);
constexpr Fixed kPenAlmostShown = Fixed::FromRaw(64881);

// The headquarters tutorial's start scale (0.001) and the growth per frame and axis (0.01).
constexpr Fixed kHQStartScale = Fixed::FromRaw(66);
constexpr Fixed kGrowthStep = Fixed::FromRaw(655);
// The headquarters tutorial's start turn: 65 degrees as radians, and in degrees for the yaw.
constexpr Fixed kHQStartTurn = Fixed::FromRaw(74345);
// kHQStartTurn and kHQStartYaw give the same turn in two units, and EnterHeadquarters applies
// both; changing one without the other leaves m_fYaw out of step with m_mGlobeRotation.
constexpr Fixed kHQStartYaw = 65;

// Button prompts stay 8 seconds; the headquarters choice's B prompt 10.
constexpr Fixed kPromptSeconds = 8;
constexpr Fixed kHQPromptSeconds = 10;

// The inactivity windows, seconds: [10, 11) and [20, 21). A first prompt that leaves the time at
// 11 is not repeated; the second prompt leaves 0.
constexpr Fixed kFirstWindow = 10;
constexpr Fixed kSecondWindow = 20;
constexpr Fixed kWindowLength = 1;
// Setting the time to 11 puts it just past the [10, 11) window, so the first prompt cannot fire
// twice, and the count carries on for 9 more silent seconds to the second window at 20.
constexpr Fixed kAfterFirstPrompt = 11;

// Both loops in ProcessQMTutorial walk this one array, so a type added here is both lit after the
// drag and cleared when the tutorial ends.
char const* const kQuizFlashTypes[] = {"mission_icon_locked", "mission_icon_open",
                                       "mission_icon_complete", "hq"};

using world::Data;
using world::Either;
using world::Mode;
using world::NoPack;
using world::NoVoice;
using world::Say;

// At the land view's places while the world shows the land, else at the globe's.
void ShowPrompt(World const& world, ButtonPrompt::TYPE const type, Fixed const seconds) {
    Zone const* const zone = world.m_pCurrentZone;
    // A null current zone counts as the globe.
    bool const land = zone != nullptr && zone->IsInLand();
    Data().m_cPrompt.Show(type, seconds, land ? ButtonPrompt::kLand : ButtonPrompt::kGlobe);
}

void StartNewTally() {
    // Without an ExplorerPoints instance, no tally is started and nothing else happens.
    if (ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->StartNewTally();
    }
}

bool IsCurrentMinigame() {
    // Both helpers return false without an event manager, so a missing one reads as no minigame,
    // which lets the quiz music play, and as no event, which lets the explorer tutorial finish.
    EventManagerBase const* const events = EventManagerBase::s_pInstance;
    return events != nullptr && events->IsCurrentMinigame();
}

bool HasEvent() {
    EventManagerBase const* const events = EventManagerBase::s_pInstance;
    return events != nullptr && events->HasEventOveride();
}

template <typename T>
T* At(Wug::ListIterator const& it) {
    // The cast is unchecked, so the caller must know which type the list holds.
    return static_cast<T*>(*it);
}

// ---- The pen ----

// Opacity: its alpha, as it has no parent.
bool PenShown(gui::Image const* const pen) {
    // The comparison is exact, so a fade still under way counts as neither shown nor gone. The
    // tutorial steps rely on this to wait for a fade to finish.
    return pen->GetFade() == Fixed(1);
}

bool PenGone(gui::Image const* const pen) {
    return pen->GetFade() == 0;
}

void ShowPen(gui::Image* const pen) {
    pen->m_bVisible = true;
    pen->FadeIn(1, 1, nullptr, nullptr);
}

void HidePen(gui::Image* const pen) {
    pen->FadeOut(1, 1, nullptr, nullptr);
}

void SetPenAlpha(gui::Image* const pen, Fixed const alpha) {
    pen->m_color.a = alpha;
    pen->ColorChanged();
}

void MovePen(gui::Image* const pen, Fixed const x, Fixed const y) {
    pen->m_vPos.x = x;
    pen->m_vPos.y = y;
    pen->PositionChanged();
}

// The drag demonstration on the globe, one frame: true once the pen travel has reached limit
// and the pen is fading out.
bool DemonstrateDrag(World& world, Fixed const dt, Fixed const limit) {
    gui::Image* const pen = world.m_pTutorialPen;
    // While the pen is still fading in nothing moves, so the demonstration only starts once the
    // pen is fully shown.
    if (!PenShown(pen)) {
        return false;
    }
    // The limit is checked before the step, so the call that finds it reached moves nothing and
    // only starts the fade-out. With 5-degree steps, 13 calls bring the travel to 65 and the 14th
    // returns true. Later calls return false because the pen is no longer fully shown, so callers
    // must act on the first true.
    if (world.m_fPenTravel >= limit) {
        HidePen(pen);
        return true;
    }
    Fixed const degrees = kPenTurnRate * dt;
    // m_fPenTravel accumulates across calls, and this function never resets it.
    world.m_fPenTravel += degrees;
    // The pen slides 170 pixels for each 50 degrees of turn. At dt = 0.1 the pen moves 17 pixels
    // right while the globe turns 5 degrees.
    MovePen(pen, pen->m_vPos.x + kPenSlideRate * dt, pen->m_vPos.y);
    world.TurnGlobe(degrees);
    return false;
}

// ---- The headquarters tutorial's growth ----

// One growth step when the actor is below full size; true when it grew.
bool Grow(scene::Actor* const actor) {
    math::Vec3D const scale = actor->m_vAppliedScale;
    // Only the x scale decides, and every call adds the same step to all three axes. From the
    // start scale 0.001, steps of 0.01 first reach or pass 1 after 100 steps, at 1.001.
    if (scale.x >= Fixed(1)) {
        return false;
    }
    actor->SetScale(scale.x + kGrowthStep, scale.y + kGrowthStep, scale.z + kGrowthStep);
    return true;
}

// Every title's actor grows a step when below full size; true when one did.
bool GrowTitles(World& world) {
    bool grew = false;
    for (Wug::ListIterator it = world.m_lTitles.First(); !it.IsEnd(); ++it) {
        // Grow is called before the ||, so every title steps each frame. With grew first, the
        // first title to grow would short-circuit all the rest.
        grew = Grow(At<GlobeTitle>(it)->m_pActor) || grew;
    }
    return grew;
}

// The five globe actors and every title's actor at one scale.
void ScaleGlobe(World& world, Fixed const scale) {
    for (scene::Actor* const actor : world.m_apGlobeActors) {
        actor->SetScale(scale);
    }
    for (Wug::ListIterator it = world.m_lTitles.First(); !it.IsEnd(); ++it) {
        At<GlobeTitle>(it)->m_pActor->SetScale(scale);
    }
}

// The spheres first, then the equator, then the titles: true while anything still grew.
bool GrowGlobe(World& world) {
    bool spheresGrew = false;
    // Indices 0 to 3 are the spheres and 4 is the equator. Each of the five grows every frame,
    // with Grow evaluated before the || for the same reason as in GrowTitles.
    for (int i = 0; i < 4; ++i) {
        spheresGrew = Grow(world.m_apGlobeActors[i]) || spheresGrew;
    }
    // The titles start growing only on the first frame in which none of the five globe actors
    // grew.
    if (Grow(world.m_apGlobeActors[4]) || spheresGrew) {
        return true;
    }
    // Returns false only when all five globe actors and every title are at full size.
    return GrowTitles(world);
}

// ---- The entry ----

void AnnounceOpenings() {
    // The four flags work in pairs: 0 outranks 1, and 2 outranks 3. Only the announced flag is
    // cleared, so when 0 and 1 are both set, 1 waits for a later mission-globe entry.
    bool* const notice = Data().m_abMissionNotice;
    if (notice[0]) {
        notice[0] = false;
        Say("MM_GEN_MISSN_UNLOCK_003", kQueued);
    } else if (notice[1]) {
        notice[1] = false;
        Say(Either("MM_GEN_MISSN_UNLOCK_001", "MM_GEN_MISSN_UNLOCK_002"), kQueued);
    }
    if (notice[2]) {
        notice[2] = false;
        Say("MM_GEN_BDERBY_UNLOCK_001", kQueued);
        Say("MM_GEN_BDERBY_UNLOCK_002", kQueued);
    } else if (notice[3]) {
        notice[3] = false;
        Say("MM_GEN_BDERBY_UNLOCK_003", kQueued);
        Say("MM_GEN_BDERBY_UNLOCK_004", kQueued);
    }
}

void EnterMission(World& world) {
    // The first-time globe tutorial resets pitch, yaw, rotation and camera, so the drag
    // demonstration always turns the globe from the same pose.
    if (NoPack() && Data().m_bFirstTimeMissionGlobeView) {
        world.m_fPitch = 0;
        world.m_pCamera->SetPos(0, 0, World::kCameraDistance);
        world.m_mGlobeRotation = math::Matrix4::IDENTITY;
        world.m_fYaw = 0;
        world.m_bTutorialActive = true;
        world.m_iMissionTutorialStep = 0;
        Say("TT_GEN_MMODE_GLOBE_001", kAtOnce);
        Say("TT_GEN_MMODE_GLOBE_002", kQueued);
        Say("TT_GEN_MMODE_GLOBE_003", kQueued);
    } else {
        world.LookAtHq();
        Say(Either("MM_GEN_MMODE_INTRO_001", "MM_GEN_MMODE_INTRO_002"), kQueued);
        Say("MM_GEN_MMODE_INTRO_003", kQueued);
        AnnounceOpenings();
        // Without the tutorial the mission hotspots flash at once; the tutorial flashes them only
        // in its step 2.
        world.FlashHotspots("mission", true);
    }
    // The globe music plays in both branches, after the lines are queued.
    Data().PlayBGMByID("MM_GEN_GLOBEV_MUSIC_001", true);
}

void EnterQuiz(World& world) {
    StartNewTally();
    // During a minigame the music already playing is left alone.
    if (!IsCurrentMinigame()) {
        Data().PlayBGMByID("MG_GEN_MINIG_MUSIC_003", true);
    }
    // No line is spoken here; the quiz tutorial's first line comes from ProcessQMTutorial step 0
    // once the voice is silent. m_bQuizTutorialPrompts selects the hint and home prompts in
    // ProcessGlobeInactivity, and nothing in this file clears it.
    if (NoPack() && Data().m_bFirstTimeQuizMode) {
        world.m_bTutorialActive = true;
        world.m_iQuizTutorialStep = 0;
        world.m_bQuizTutorialPrompts = true;
    }
}

void EnterExplorer(World& world) {
    StartNewTally();
    if (NoPack() && Data().m_bFirstTimeExplorerMode) {
        world.m_iExplorerTutorialStep = 0;
        world.m_bTutorialActive = true;
        Say("TT_GEN_EMODE_GLOBE_001", kAtOnce);
        Say("TT_GEN_EMODE_GLOBE_002", kQueued);
    } else {
        Say(Either("EM_GEN_EMODEG_INTRO_002", "EM_GEN_EMODEG_INTRO_001"), kQueued);
        Say(Either("EM_GEN_EMODEG_INTRO_004", "EM_GEN_EMODEG_INTRO_003"), kQueued);
    }
    Data().PlayBGMByID("GG_GEN_GLOBEV_MUSIC_001", true);
}

void EnterHeadquarters(World& world) {
    // If a headquarters is already recorded, this is a change of headquarters: only the three
    // lines play and no tutorial runs.
    if (Data().m_szHQLocation != nullptr) {
        Say("FE_GEN_CHANGE_HQ_001", kAtOnce);
        Say("FE_GEN_CHANGE_HQ_002", kQueued);
        Say("FE_GEN_CHANGE_HQ_003", kQueued);
        return;
    }
    // A first choice starts the headquarters tutorial with the globe turned 65 degrees and shrunk
    // to 0.001. ProcessHQTutorial step 1 then grows it back to full size.
    world.m_mGlobeRotation = math::Matrix4::RotateYMatrix(kHQStartTurn) * world.m_mGlobeRotation;
    world.m_fYaw += kHQStartYaw;
    ScaleGlobe(world, kHQStartScale);
    world.m_bTutorialActive = true;
    world.m_iHQTutorialStep = 0;
    Say("FE_GEN_CHANGE_HQ_031", kAtOnce);
}

// The quiz tutorial's end starts the current quiz's events; a quiz that cannot be played (no
// current quiz, or no activator of its name) returns to the front end.
void StartQuizEvents() {
    EventManagerBase* const events = EventManagerBase::s_pInstance;
    if (events == nullptr) {
        DebugPrintf("World: no event manager to start the quiz\n");
        return;
    }
    QuizSystem const* const quizzes = QuizSystem::m_pInstance;
    QuizSystem::Quiz const* const quiz = quizzes != nullptr ? quizzes->m_pCurrentQuiz : nullptr;
    // A quiz without events is not played; the state manager is asked for the front end instead.
    // If the event manager is missing, only the message above is printed and the world stays.
    if (quiz == nullptr || !events->FindEvents(quiz->m_szName, 0)) {
        DebugPrintf("Cant Find Event for quiz - returning to menu\n");
        StateManager::s_pInstance->RequestNewState(kStateFrontend, nullptr, nullptr);
    }
}

// ---- Inactivity ----

// What a prompt does: the inactivity time it leaves, a line (with a second, rand() odd picks the
// first; none for a prompt that only resets the time), queued, and a button prompt for 8 seconds.
struct tPrompt {
    // Give writes this to m_fInactivityTime before anything else. A value of 0 restarts the
    // 10-second count, while kAfterFirstPrompt keeps the count going towards the second window.
    Fixed m_fTimeAfter;
    char const* m_sLine;
    char const* m_sOtherLine;
    // Holds a ButtonPrompt::TYPE as an int, so that kNoButton can stand for no button.
    int m_iButton;
};

constexpr int kNoButton = -1;
constexpr int kHint = ButtonPrompt::kButtonHint;
constexpr int kHome = ButtonPrompt::kButtonHome;
// Used as the second prompt where a mode has none. At 20 seconds it only sets the time back to 0,
// so the first prompt can come again 10 seconds later.
constexpr tPrompt kResetOnly = {0, nullptr, nullptr, kNoButton};
// Without a tutorial.
constexpr tPrompt kMissionGlobePrompt = {0, "MM_GEN_MMODE_INACTV_001", "MM_GEN_MMODE_INACTV_002",
                                         kNoButton};
// Like kMissionGlobePrompt, this leaves the time at 0, so its line returns after every 10 seconds
// of silence and the second window is never reached.
constexpr tPrompt kQuizPrompt = {0, "QM_GEN_QMODE_INACTV_001", "QM_GEN_QMODE_INACTV_002",
                                 kNoButton};
// Worked example for a first prompt that leaves 11: the line plays at 10.02 and the time is set to
// 11. After nine more silent seconds the time reaches 20, and kExplorerHomePrompt gives the home
// button and sets the time back to 0.
constexpr tPrompt kExplorerGlobePrompt = {kAfterFirstPrompt, "EM_GEN_EMODEG_INACTV_001",
                                          "EM_GEN_EMODEG_INACTV_002", kNoButton};
constexpr tPrompt kExplorerLandPrompt = {kAfterFirstPrompt, "EM_GEN_EMODEC_INACTV_001",
                                         "EM_GEN_EMODEC_INACTV_002", kNoButton};
// The quiz tutorial's button prompts, which stay for the rest of the world's life.
constexpr tPrompt kQuizHintPrompt = {kAfterFirstPrompt, "TT_GEN_MMODE_GLOBE_009", nullptr, kHint};
constexpr tPrompt kQuizHomePrompt = {0, "TT_GEN_MMODE_GLOBE_010", nullptr, kHome};
// During the tutorials.
constexpr tPrompt kMissionHintPrompt = kQuizHintPrompt;
constexpr tPrompt kMissionHomePrompt = kQuizHomePrompt;
constexpr tPrompt kExplorerHintPrompt = {kAfterFirstPrompt, "TT_GEN_EMODE_GLOBE_009", nullptr,
                                         kHint};
constexpr tPrompt kExplorerTutorialHomePrompt = {0, "TT_GEN_EMODE_GLOBE_010", nullptr, kHome};
constexpr tPrompt kExplorerLandHintPrompt = {kAfterFirstPrompt, "TT_GEN_EMODE_CONT_010", nullptr,
                                             kHint};
// Explorer mode's second prompt, on the globe and on land, with or without the tutorial.
constexpr tPrompt kExplorerHomePrompt = {0, "TT_GEN_EMODE_CONT_011", nullptr, kHome};

bool InWindow(Fixed const time, Fixed const start) {
    // The window is half-open and one second long: with start 10, times of 10 and 10.9 are in, and
    // 11 is not.
    return time >= start && time < start + kWindowLength;
}

void Give(World& world, tPrompt const& prompt) {
    // The time is written even when no line or button follows, which is all kResetOnly does.
    world.m_fInactivityTime = prompt.m_fTimeAfter;
    if (prompt.m_sLine != nullptr) {
        Say(prompt.m_sOtherLine != nullptr ? Either(prompt.m_sLine, prompt.m_sOtherLine)
                                           : prompt.m_sLine,
            kQueued);
    }
    if (prompt.m_iButton != kNoButton) {
        // Every button prompt given this way stays for kPromptSeconds.
        ShowPrompt(world, static_cast<ButtonPrompt::TYPE>(prompt.m_iButton), kPromptSeconds);
    }
}

// The prompt of the window the time is in, when no voice plays; a null prompt gives nothing.
// The second window has no upper end when openSecond is set.
void PromptInWindow(World& world, tPrompt const* const first, tPrompt const* const second,
                    bool const openSecond = false) {
    // While a voice plays, nothing is given and the time is left alone. GrowInactivity also stops
    // then, so a time inside a window stays there until the voice ends.
    if (!NoVoice()) {
        return;
    }
    Fixed const time = world.m_fInactivityTime;
    if (InWindow(time, kFirstWindow)) {
        // A null first prompt gives nothing and leaves the time growing past 11 towards the second
        // window.
        if (first != nullptr) {
            Give(world, *first);
        }
    } else if (InWindow(time, kSecondWindow) || (openSecond && time >= kSecondWindow)) {
        // openSecond also catches a time that a long frame carried past 21 without landing in [20,
        // 21). For example, 19.8 plus a 1.5-second frame gives 21.3, which still gets the second
        // prompt.
        if (second != nullptr) {
            Give(world, *second);
        }
    }
}

void GrowInactivity(World& world, Fixed const dt) {
    // Time during which a voice is playing does not count as inactivity.
    if (NoVoice()) {
        world.m_fInactivityTime += dt;
    }
}

// The headquarters choice's first prompt: the titles flash, the B prompt and two lines.
void PromptHeadquarters(World& world) {
    // The time is reset first, so this prompt comes again after another 10 silent seconds.
    world.m_fInactivityTime = 0;
    world.FlashTitles(true, false, true);
    ShowPrompt(world, ButtonPrompt::kButtonB, kHQPromptSeconds);
    Say("FE_GEN_CHANGE_HQ_035", kAtOnce);
    Say("FE_GEN_CHANGE_HQ_036", kQueued);
}

// ---- The headquarters choice ----

struct tHQLines {
    char const* m_sZone;
    char const* m_sFirst;
    char const* m_sSecond;
};

// SayHQLines looks rows up by zone name. A zone not listed here gets no lines of its own, only the
// sound and any closing lines from EnableHQ.
constexpr tHQLines kHQLines[] = {
    {"Africa", "FE_GEN_CHANGE_HQ_004", "FE_GEN_CHANGE_HQ_005"},
    {"NorthAmerica", "FE_GEN_CHANGE_HQ_006", "FE_GEN_CHANGE_HQ_007"},
    {"SouthAmerica", "FE_GEN_CHANGE_HQ_008", "FE_GEN_CHANGE_HQ_009"},
    {"Antarctica", "FE_GEN_CHANGE_HQ_010", "FE_GEN_CHANGE_HQ_011"},
    {"Asia", "FE_GEN_CHANGE_HQ_012", "FE_GEN_CHANGE_HQ_013"},
    {"Australia", "FE_GEN_CHANGE_HQ_014", "FE_GEN_CHANGE_HQ_015"},
    {"Europe", "FE_GEN_CHANGE_HQ_018", "FE_GEN_CHANGE_HQ_019"},
    {"PacificOcean", "FE_GEN_CHANGE_HQ_020", "FE_GEN_CHANGE_HQ_021"},
    {"AtlanticOcean", "FE_GEN_CHANGE_HQ_022", "FE_GEN_CHANGE_HQ_023"},
    {"IndianOcean", "FE_GEN_CHANGE_HQ_024", "FE_GEN_CHANGE_HQ_025"},
    {"ArcticOcean", "FE_GEN_CHANGE_HQ_026", "FE_GEN_CHANGE_HQ_027"},
};

void SayHQLines(char const* const zone) {
    // The search stops at the first match, so a duplicated zone would use its first row.
    for (tHQLines const& lines : kHQLines) {
        if (str::equals(zone, lines.m_sZone, true)) {
            Say(lines.m_sFirst, kQueued);
            Say(lines.m_sSecond, kQueued);
            return;
        }
    }
}

}  // namespace

void World::Enter() {
    // Training only starts a tally, and any mode not listed here enters without lines or music.
    switch (Mode()) {
        case kModeMission:
            EnterMission(*this);
            break;
        case kModeQuiz:
            EnterQuiz(*this);
            break;
        case kModeExplorer:
            EnterExplorer(*this);
            break;
        case kModeTraining:
            StartNewTally();
            break;
        case kModeHeadquarters:
            EnterHeadquarters(*this);
            break;
        default:
            break;
    }
}

void World::ProcessMMTutorial(Fixed const dt) {
    // The steps advance one per frame. Step 0 waits for silence and shows the pen, step 1 drags
    // until the limit, step 2 waits for the pen's fade-out to finish, and step 3 hands over to the
    // globe input. This method never moves the step past 3.
    switch (m_iMissionTutorialStep) {
        case 0:
            if (NoVoice()) {
                Say("TT_GEN_MMODE_GLOBE_004", kAtOnce);
                ShowPen(m_pTutorialPen);
                m_iMissionTutorialStep = 1;
            }
            break;
        case 1:
            if (DemonstrateDrag(*this, dt, kGlobeDemoLimit)) {
                m_iMissionTutorialStep = 2;
            }
            break;
        case 2:
            // PenGone is exact, so the hotspots flash only once the fade-out started in step 1 has
            // ended.
            if (PenGone(m_pTutorialPen)) {
                Say("TT_GEN_MMODE_GLOBE_005", kAtOnce);
                FlashHotspots("mission", true);
                m_iMissionTutorialStep = 3;
            }
            break;
        case 3:
            // Inactivity only counts from this step, once the player may act.
            GrowInactivity(*this, dt);
            ProcessGlobeInput(dt);
            break;
        default:
            break;
    }
}

void World::ProcessQMTutorial(Fixed const dt) {
    // Unlike the other globe tutorials, this one has no step that waits for input. It ends by
    // itself once the line queued after the drag has been spoken.
    switch (m_iQuizTutorialStep) {
        case 0:
            if (NoVoice()) {
                Say("TT_GEN_MMODE_GLOBE_004", kAtOnce);
                ShowPen(m_pTutorialPen);
                m_iQuizTutorialStep = 1;
            }
            break;
        case 1:
            if (DemonstrateDrag(*this, dt, kGlobeDemoLimit)) {
                m_iQuizTutorialStep = 2;
                // The line is queued while the hotspots and titles flash at once; step 2 clears
                // them when the voice falls silent.
                Say("TT_GEN_QUIZ_MODE_003", kQueued);
                for (char const* const type : kQuizFlashTypes) {
                    FlashHotspots(type, true);
                }
                FlashTitles(true, true, true);
            }
            break;
        case 2:
            if (NoVoice()) {
                for (char const* const type : kQuizFlashTypes) {
                    FlashHotspots(type, false);
                }
                FlashTitles(false, true, true);
                m_iQuizTutorialStep = 3;
                // Setting m_bTutorialActive to false and the time to 0 hands over to the normal
                // inactivity prompts. m_bQuizTutorialPrompts stays set, so those prompts are the
                // hint and home ones.
                m_fInactivityTime = 0;
                m_bTutorialActive = false;
                // This comes last, after the world's state is settled, because it may request the
                // front end.
                StartQuizEvents();
            }
            break;
        default:
            break;
    }
}

void World::ProcessEMTutorial(Fixed const dt) {
    gui::Image* const pen = m_pTutorialPen;
    // Steps 0 to 5 run on the globe and steps 6 to 13 on land. Steps 3, 5, 8 and 12 wait for
    // ProcessGlobeInput or ProcessLandInput to move the step on. The others act once, or wait for
    // silence or for a fade to end.
    switch (m_iExplorerTutorialStep) {
        case 0:
            if (NoVoice()) {
                Say("TT_GEN_EMODE_GLOBE_003", kAtOnce);
                ShowPen(pen);
                m_iExplorerTutorialStep = 1;
            }
            break;
        case 1:
            if (DemonstrateDrag(*this, dt, kGlobeDemoLimit)) {
                m_iExplorerTutorialStep = 2;
            }
            break;
        case 2:
            if (PenGone(pen)) {
                Say("TT_GEN_EMODE_GLOBE_004", kAtOnce);
                FlashHotspots("culture", true);
                m_iExplorerTutorialStep = 3;
            }
            break;
        case 3:
        case 5:
            // The input moves step 3 to 4 on a hotspot's release; a zoom into land sets 6.
            GrowInactivity(*this, dt);
            ProcessGlobeInput(dt);
            break;
        case 4:
            // Step 4 runs for a single frame: the culture hotspots stop flashing, two lines play,
            // and the titles flash while step 5 waits for input.
            FlashHotspots("culture", false);
            Say("TT_GEN_EMODE_GLOBE_006", kAtOnce);
            Say("TT_GEN_EMODE_GLOBE_007", kQueued);
            m_iExplorerTutorialStep = 5;
            FlashTitles(true, false, false);
            break;
        case 6:
            Say("TT_GEN_EMODE_CONT_001", kQueued);
            Say("TT_GEN_EMODE_CONT_002", kQueued);
            // The zoom button stays hidden for the whole land part and comes back at step 13.
            ShowZoomButton(false);
            pen->m_bVisible = true;
            // The pen is made visible but at alpha 0, so step 7 finds it gone and starts the
            // fade-in from (235, 100).
            SetPenAlpha(pen, 0);
            MovePen(pen, 235, 100);
            m_iExplorerTutorialStep = 7;
            break;
        case 7:
            if (!NoVoice()) {
                break;
            }
            // Starting the fade from just above 0 makes PenGone false on the next frame, so the
            // fade-in starts and the travel resets only once. Until the fade completes, neither
            // branch runs.
            if (PenGone(pen)) {
                SetPenAlpha(pen, kPenAlmostGone);
                pen->FadeIn(1, 1, nullptr, nullptr);
                m_fPenTravel = 0;
            } else if (PenShown(pen)) {
                // Worked example at dt = 0.1: each frame moves the pen 7 pixels left. After 9
                // frames the travel is 63, and the tenth frame, finding 63 at or above 60, ends
                // the drag.
                if (m_fPenTravel < kLandPenTravel) {
                    Fixed const step = kLandPenRate * dt;
                    m_fPenTravel += step;
                    MovePen(pen, pen->m_vPos.x - step, pen->m_vPos.y);
                    // The map is given the same leftward step as the pen.
                    m_pCurrentZone->SetInput(math::Vec2D(-step, 0));
                } else {
                    // The alpha is set just below full before fading out, so PenShown turns false
                    // at once.
                    SetPenAlpha(pen, kPenAlmostShown);
                    HidePen(pen);
                    m_pCurrentZone->FlashAllHotspots(true);
                    Say("TT_GEN_EMODE_CONT_003", kAtOnce);
                    m_iExplorerTutorialStep = 8;
                }
            }
            break;
        case 8:
            // The input moves 8 to 9 on a land hotspot's release, keeping it pressed.
            GrowInactivity(*this, dt);
            ProcessLandInput(dt);
            break;
        case 9:
            Say("TT_GEN_EMODE_CONT_004", kAtOnce);
            m_iExplorerTutorialStep = 10;
            break;
        case 10:
            if (!NoVoice()) {
                break;
            }
            if (PenGone(pen)) {
                // m_pPressedLandHotspot was kept from the input at step 8. The pen fades in over
                // the centre of its icon, whose position is relative to its parent tile. For
                // example, a tile at (100, 40) and an icon at (30, 20), 32 by 32, give (146, 76).
                gui::Image const* const icon = m_pPressedLandHotspot->m_pImage;
                // An icon without a parent is placed by its own position alone.
                math::Vec3D const tile =
                    icon->m_pParent != nullptr ? icon->m_pParent->m_vPos : math::Vec3D::ZERO;
                MovePen(pen, tile.x + icon->m_vPos.x + icon->m_fWidth / 2,
                        tile.y + icon->m_vPos.y + icon->m_fHeight / 2);
                SetPenAlpha(pen, kPenAlmostGone);
                pen->FadeIn(1, 1, nullptr, nullptr);
            } else if (PenShown(pen)) {
                // The treasure hunt is spawned only once the pen is fully shown over the icon, and
                // the pressed hotspot is cleared after this single use.
                m_pCurrentZone->SpawnTreasureHunt(m_pPressedLandHotspot);
                m_pPressedLandHotspot = nullptr;
                HidePen(pen);
                m_iExplorerTutorialStep = 11;
            }
            break;
        case 11:
            Say("TT_GEN_EMODE_CONT_005", kAtOnce);
            Say("TT_GEN_EMODE_CONT_006", kQueued);
            m_pCurrentZone->FlashHotspots("treasure_hunt", true);
            m_iExplorerTutorialStep = 12;
            break;
        case 12:
            // The input moves 12 to 13 on a treasure marker's release.
            if (NoVoice()) {
                // Input waits for silence here, so nothing can be pressed while the step 11 lines
                // play.
                GrowInactivity(*this, dt);
                ProcessLandInput(dt);
            }
            break;
        case 13:
            GrowInactivity(*this, dt);
            ProcessLandInput(dt);
            // The tutorial ends only when the voice is silent and no event override is running.
            if (NoVoice() && !HasEvent()) {
                ShowZoomButton(true);
                Say("TT_GEN_EMODE_CONT_008", kAtOnce);
                Say("TT_GEN_EMODE_CONT_009", kQueued);
                m_bTutorialActive = false;
                // Jumps to 16, which no case handles, so later calls do nothing. The completion is
                // recorded under "explorer_mode".
                m_iExplorerTutorialStep = 16;
                Data().TutorialComplete("explorer_mode");
            }
            break;
        default:
            break;
    }
}

void World::ProcessHQTutorial(Fixed const dt) {
    // Step 0 waits for silence, step 1 grows the globe, steps 2 and 3 show the pen and drag to the
    // 75-degree limit, and steps 4 and 5 introduce the B prompt. The tutorial ends at step 6.
    switch (m_iHQTutorialStep) {
        case 0:
            if (NoVoice()) {
                Say("FE_GEN_CHANGE_HQ_032", kAtOnce);
                m_iHQTutorialStep = 1;
            }
            break;
        case 1:
            // Step 1 waits both for the growth to finish and for the voice to stop, since the
            // globe may reach full size while the step 0 line still plays.
            if (GrowGlobe(*this) || !NoVoice()) {
                break;
            }
            // Growth overshoots (0.001 plus 100 steps of 0.01 is 1.001), so every actor is set to
            // exactly 1 before moving on.
            ScaleGlobe(*this, 1);
            Say("FE_GEN_CHANGE_HQ_033", kAtOnce);
            m_iHQTutorialStep = 2;
            break;
        case 2:
            if (NoVoice()) {
                m_iHQTutorialStep = 3;
                ShowPen(m_pTutorialPen);
                Say("FE_GEN_CHANGE_HQ_034", kAtOnce);
            }
            break;
        case 3:
            if (DemonstrateDrag(*this, dt, kHQDemoLimit)) {
                m_iHQTutorialStep = 4;
                Say("FE_GEN_CHANGE_HQ_035", kAtOnce);
            }
            break;
        case 4:
            if (!NoVoice()) {
                // The titles are flashed on every frame while the drag's line plays, and turned
                // off on the first silent frame.
                FlashTitles(true, false, true);
                break;
            }
            FlashTitles(false, false, true);
            Say("FE_GEN_CHANGE_HQ_036", kAtOnce);
            // This prompt is given -1 seconds, unlike the inactivity prompts, and step 5 hides it
            // itself.
            ShowPrompt(*this, ButtonPrompt::kButtonB, -1);
            m_iHQTutorialStep = 5;
            break;
        case 5:
            if (NoVoice()) {
                Data().m_cPrompt.Hide();
                Say("FE_GEN_CHANGE_HQ_037", kAtOnce);
                m_bTutorialActive = false;
                m_iHQTutorialStep = 6;
            }
            break;
        default:
            break;
    }
}

void World::ProcessGlobeInactivity(Fixed const dt) {
    // The time grows first, so the windows below see this frame's total.
    GrowInactivity(*this, dt);
    int const mode = Mode();
    // Below 10 seconds, the headquarters titles get FlashTitles(false, false, true) on every
    // frame.
    if (mode == kModeHeadquarters && m_fInactivityTime < kFirstWindow) {
        FlashTitles(false, false, true);
    }
    // In the headquarters choice, the first window belongs to PromptHeadquarters alone. The return
    // skips the generic prompts even while a voice holds the prompt back.
    if (mode == kModeHeadquarters && InWindow(m_fInactivityTime, kFirstWindow)) {
        if (NoVoice()) {
            PromptHeadquarters(*this);
        }
        return;
    }
    // These defaults cover every mode not matched below: no first prompt, and a reset at 20
    // seconds or later.
    tPrompt const* first = nullptr;
    tPrompt const* second = &kResetOnly;
    if (mode == kModeMission) {
        first = &kMissionGlobePrompt;
    } else if (mode == kModeQuiz && m_bQuizTutorialPrompts) {
        first = &kQuizHintPrompt;
        second = &kQuizHomePrompt;
    } else if (mode == kModeQuiz) {
        first = &kQuizPrompt;
    } else if (mode == kModeExplorer) {
        first = &kExplorerGlobePrompt;
        second = &kExplorerHomePrompt;
    }
    // openSecond is set on the globe, so a time past 21 still reaches the second prompt or the
    // reset.
    PromptInWindow(*this, first, second, true);
}

void World::ProcessContInactivity(Fixed const dt) {
    GrowInactivity(*this, dt);
    int const mode = Mode();
    if (mode == kModeExplorer) {
        PromptInWindow(*this, &kExplorerLandPrompt, &kExplorerHomePrompt);
    } else {
        // Outside explorer mode, land gives the quiz line at 10 seconds only in quiz mode, and
        // every other mode gets just the reset in [20, 21).
        PromptInWindow(*this, mode == kModeQuiz ? &kQuizPrompt : nullptr, &kResetOnly);
    }
}

void World::ProcessGlobeTutorialInactivity(Fixed) {
    // dt is unused and the time is not grown here; the tutorial steps that accept input call
    // GrowInactivity themselves. Modes other than mission and explorer get no prompts.
    int const mode = Mode();
    if (mode == kModeMission) {
        PromptInWindow(*this, &kMissionHintPrompt, &kMissionHomePrompt);
    } else if (mode == kModeExplorer) {
        PromptInWindow(*this, &kExplorerHintPrompt, &kExplorerTutorialHomePrompt);
    }
}

void World::ProcessContTutorialInactivity(Fixed) {
    // Outside explorer mode, only the reset in [20, 21) applies.
    if (Mode() == kModeExplorer) {
        PromptInWindow(*this, &kExplorerLandHintPrompt, &kExplorerHomePrompt);
    } else {
        PromptInWindow(*this, nullptr, &kResetOnly);
    }
}

void World::EnableHQ(char const* const zone) {
    // Every hq hotspot is made visible only when its zone is the chosen one, which also hides any
    // other hq hotspot.
    for (Wug::ListIterator it = m_lGlobeHotspots.First(); !it.IsEnd(); ++it) {
        GlobeHotspot* const hotspot = At<GlobeHotspot>(it);
        if (!str::equals(hotspot->m_szType, "hq", true)) {
            continue;
        }
        bool const chosen = str::equals(hotspot->m_szZone, zone, true);
        hotspot->m_pActor->m_bVisible = chosen;
        // The sound and the zone's two lines play once for each matching hotspot.
        if (chosen) {
            Data().PlaySFXByID("FE_GEN_CHANGE_HQ_028", false, false, 1);
            SayHQLines(zone);
        }
    }
    // This is read after the loop. While no headquarters is recorded yet, two more lines are
    // queued after the zone's.
    if (Data().m_szHQLocation == nullptr) {
        Say("FE_GEN_CHANGE_HQ_039", kQueued);
        Say("FE_GEN_CHANGE_HQ_040", kQueued);
    }
}
