/*
 * Runs the balloon derby event. The constructor picks balloons from the land view's hotspots into
 * an owned list of tBalloon records and makes the first of them the lead. Enter builds the HUD,
 * the optional timer bar, the opening voice, the music and the engine loop. Each Process then runs
 * the timer, the inactivity prompts, the tutorial and the balloon updates, in that order. A pop
 * starts a stretch-then-shrink animation, and the balloon is removed only once its width reaches
 * zero; the emptied list ends the event. Exit releases what Enter made, and the destructor frees
 * the balloons and anything Exit left.
 */
#include "events/Derby.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "core/List.h"
#include "events/StatsScreen.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "gui/Image.h"
#include "gui/TextBox.h"
#include "gui/View.h"
#include "math/Box.h"
#include "math/Vec2D.h"
#include "progress/ExplorerPointsBase.h"
#include "progress/MicromodSystem.h"
#include "shell/GameData.h"
#include "world/CompassRose.h"
#include "world/ExplorerPoints.h"
#include "world/Vehicle.h"
#include "world/Zone.h"

#include <cstdlib>

using math::Fixed;

namespace {

// The constructor keeps only hotspots whose type matches this string exactly; hotspots with no
// type are skipped.
constexpr char kBalloonType[] = "balloon";
constexpr unsigned kCandidateGrow = 64;
// The text of a count, terminator included.
constexpr unsigned kCountTextSize = 15;

constexpr char kMusic[] = "MM_GEN_CONTV_MUSIC_008";
constexpr char kStockEngineSfx[] = "MM_GEN_BPLANE_SFX_001";
// The engine loop's volume when no micromod vehicle is active; an active vehicle's own flying
// sound plays at 1.
constexpr Fixed kStockEngineVolume = Fixed::FromRaw(0xCCCD);
constexpr char kObjective[] = "MM_GEN_BDERBY_OBJ_001";
constexpr char kFirstLeadPopped[] = "MM_GEN_BDERBY_OBJ_002";
constexpr char kLeadPopSfx[] = "MM_GEN_BDERBY_SFX_003";
constexpr char kPopSfx[] = "MM_GEN_BDERBY_SFX_002";
constexpr char kTimeLowSfx[] = "GG_GEN_TIMEL_SFX_001";
constexpr char kTimeLow[] = "QM_GEN_TIME_LOW_001";
constexpr char kTimeOutSfx[] = "GG_GEN_TIMEO_SFX_001";
constexpr char kTutorialIntro[] = "TT_GEN_MMODE_DERBY_001";
constexpr char kTutorialBoost[] = "TT_GEN_MMODE_DERBY_002";
constexpr char kTutorialLead[] = "TT_GEN_MMODE_DERBY_003";
constexpr char kTutorialHint[] = "TT_GEN_MMODE_DERBY_007";
constexpr char kTutorialHome[] = "TT_GEN_MMODE_DERBY_008";
constexpr char kTutorialCount[] = "TT_GEN_MMODE_DERBY_009";

// Screen size in pixels.
constexpr Fixed kScreenWidth = 320;
constexpr Fixed kScreenHeight = 240;
// The fill's share of the bar at which the low-time warning sounds.
constexpr Fixed kTimeLowShare = 0.25;
// Milliseconds per blink of the fill.
constexpr Fixed kTimerBlinkMs = 250;
// A lead balloon's flash counter: 10000 a second, a tint change at 2000.
constexpr Fixed kLeadFlashRate = 10000;
constexpr Fixed kLeadFlashPeriod = 2000;
// Per-frame scale steps of a popping balloon.
constexpr Fixed kStretchStep = Fixed::FromRaw(6554);
// The width shrinks by twice the height's step, so x reaches zero first; UpdateBalloons removes a
// balloon on its x scale alone.
constexpr Fixed kShrinkStepX = Fixed::FromRaw(13107);
constexpr Fixed kShrinkStepY = Fixed::FromRaw(6554);
constexpr Fixed kStretchLimit = 1.5;
// Seconds without steering before the prompts; the tutorial's windows last a second each.
constexpr Fixed kInactivitySeconds = 10;
// Used only by the tutorial: a second prompt at 20 s without steering, after which the counter
// starts again.
constexpr Fixed kSecondPromptSeconds = 20;
constexpr Fixed kPromptWindow = 1;
constexpr Fixed kPromptSeconds = 10;

constexpr gfx::Color4 kWhite = {1, 1, 1, 1};

// Odd rand() picks the first of two variants.
char const* Variant(char const* const first, char const* const second) {
    return (std::rand() & 1) != 0 ? first : second;
}

// Null when there is no game data; every caller checks it before showing or hiding.
GameData::ButtonPrompt* Prompt() {
    return GameData::s_pData != nullptr ? &GameData::s_pData->m_cPrompt : nullptr;
}

// One point of the given type per call; nothing is added when there is no explorer points
// instance.
void AddPoints(int const type) {
    if (ExplorerPointsBase::s_pInstance != nullptr) {
        ExplorerPointsBase::s_pInstance->AddPoints(type, 1);
    }
}

// Only outside a pack, and only while the first-time flag is set; Enter starts the tutorial on
// this.
bool IsFirstDerby() {
    GameData const* const data = GameData::s_pData;
    return data != nullptr && data->m_szPackDir == nullptr && data->m_bFirstTimeDerby;
}

}  // namespace

// None of these colours is white, since each has a zero component. This lets FlashLead tell the
// white flash from the balloon's own colour.
gfx::Color4 const Derby::s_aBalloonColors[kBalloonColorCount] = {
    {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1},
};

Derby::Derby(unsigned const count, Fixed const duration, Wug::LinkedList const* const hotspots,
             Vehicle* const vehicle)
    : m_lBalloons(nullptr), m_pVehicle(vehicle), m_fDuration(duration) {
    // Registers the "Sprite" entity type before the loop below creates balloon sprites by that
    // name.
    gfx::Sprite::AddEntityType("Sprite", gfx::Sprite::SpriteCreate, gfx::Sprite::SpriteRegister);
    if (hotspots == nullptr) {
        DebugPrintf("Derby: the land view has lent no hotspots...leaving balloon derby event\n");
        return;
    }
    Wug::List<ZoneHotspot*> candidates(kCandidateGrow);
    for (Wug::ListIterator it = hotspots->First(); !it.IsEnd(); ++it) {
        ZoneHotspot* const hotspot = static_cast<ZoneHotspot*>(*it);
        if (hotspot->m_szType != nullptr && str::cmp(hotspot->m_szType, kBalloonType) == 0) {
            candidates.Add(hotspot);
        }
    }
    if (candidates.m_uiCount == 0) {
        DebugPrintf("There are no balloons found for this zone...leaving balloon derby event\n");
        return;
    }
    // At least one pick, so that a count of 0 runs out of candidates: a balloon on each.
    do {
        // Swap-remove: the picked slot takes the last candidate and the count shrinks, so no
        // hotspot gets two balloons. For example, with 5 candidates and index 1, slot 1 takes slot
        // 4's hotspot and 4 remain.
        unsigned const index = static_cast<unsigned>(std::rand()) % candidates.m_uiCount;
        gui::Image* const image = candidates[index]->m_pImage;
        candidates[index] = candidates[candidates.m_uiCount - 1];
        --candidates.m_uiCount;

        tBalloon* const balloon = new tBalloon{};
        balloon->m_pSprite = gfx::Sprite::CreateEntity("Sprite", kBalloonPack);
        balloon->m_pSprite->SetAnimIndex(kBalloonAnim);
        balloon->m_pParent = image->m_pParent;
        // Offset from the tile's position to the image's centre; UpdateBalloons adds the tile's
        // current position every frame, so the balloon scrolls with the tile.
        balloon->m_vOffset = math::Vec3D(image->m_vPos.x + image->GetScreenWidth() / 2,
                                         image->m_vPos.y + image->GetScreenHeight() / 2, 0);
        balloon->m_cColor = s_aBalloonColors[std::rand() % kBalloonColorCount];
        balloon->m_pSprite->SetColor(balloon->m_cColor);
        balloon->m_iState = kWaiting;
        m_lBalloons.PushBack(balloon);
    } while (static_cast<unsigned>(m_lBalloons.GetCount()) != count && candidates.m_uiCount != 0);
    if (m_lBalloons.IsEmpty()) {
        DebugPrintf("Picking random balloons from the list has failed...leaving balloon derby "
                    "event\n");
        return;
    }
    // The earliest pick leads first; RemoveBalloon keeps handing the lead to the list's new head.
    static_cast<tBalloon*>(*m_lBalloons.First())->m_bLead = true;
}

Derby::~Derby() {
    while (!m_lBalloons.IsEmpty()) {
        tBalloon* const balloon = static_cast<tBalloon*>(*m_lBalloons.First());
        // Unlinked before deletion so the list never holds a freed record.
        m_lBalloons.Remove(m_lBalloons.First());
        DeleteBalloon(balloon);
    }
    // Left only by a derby deleted without its Exit.
    gui::View::Destroy(m_pHud);
    // Both are null when there was no timer or when Exit already deleted them, and deleting null
    // does nothing.
    delete m_pTimerFrame;
    delete m_pTimerFluid;
}

void Derby::DeleteBalloon(tBalloon* const balloon) {
    delete balloon->m_pSprite;
    delete balloon;
}

void Derby::SetCountText(gui::View* const view, unsigned const value,
                         char const* const format) const {
    // The type check guards the static_cast below; a missing or non-text view only logs.
    if (view == nullptr || str::cmp(view->GetTypeName(), "textbox") != 0) {
        DebugPrintf("Derby: no count text in %s\n", kHudLayout);
        return;
    }
    // 15 characters hold any 32-bit unsigned value in decimal (10 digits) with room to spare.
    char text[kCountTextSize];
    str::print(text, sizeof(text), format, value);
    static_cast<gui::TextBox*>(view)->SetText(text);
}

void Derby::Enter() {
    Event::Enter();
    if (m_lBalloons.IsEmpty()) {
        // Nothing to show or say: the first Process ends the derby.
        return;
    }
    m_pHud = gui::View::LoadFromXml(kHudLayout);
    if (m_pHud != nullptr) {
        // Routes the HUD's calls back to this derby.
        m_pHud->m_pController = this;
        // Kept for Pop's count updates and the tutorial's flash; it may be null if the layout
        // lacks it.
        m_pCurrentCount = m_pHud->GetSubview("CurrentCount");
        SetCountText(m_pHud->GetSubview("BalloonTotal"),
                     static_cast<unsigned>(m_lBalloons.GetCount()), "%d");
    } else {
        DebugPrintf("Derby: no view in %s\n", kHudLayout);
    }

    GameData* const data = GameData::s_pData;
    // Inside a pack the tutorial never runs, even on a first derby.
    if (data != nullptr && data->m_szPackDir != nullptr) {
        events::PlayVoice(kObjective, true);
    } else if (IsFirstDerby()) {
        m_bTutorial = true;
        events::PlayVoice(kTutorialIntro, false);
        // ProcessTutorial waits until this intro voice ends before it runs step 0.
        m_iTutorialStep = 0;
    } else {
        events::PlayVoice(kObjective, true);
    }

    // The timer bar exists only with a non-zero duration; ProcessTimer, Exit and Render each check
    // both images.
    if (m_fDuration != 0) {
        DebugPrintf("\n****Derby: Creating Timer Bar****\n");
        m_pTimerFrame = new gui::Image(kTimerFrame, nullptr, nullptr, false);
        m_pTimerFrame->m_vPos = math::Vec3D(kTimerFrameLeft, kTimerFrameTop, 0);
        m_pTimerFrame->PositionChanged();
        m_pTimerFluid = new gui::Image(kTimerFluid, nullptr, nullptr, false);
        m_pTimerFluid->m_vPos = math::Vec3D(kTimerFluidLeft, kTimerFluidTop, 0);
        m_pTimerFluid->PositionChanged();
    }

    if (ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->StartZoneCollecting();
    }
    if (data != nullptr) {
        data->PlayBGMByID(kMusic, true);
        MicromodSystem::Micromod const* const vehicle =
            MicromodSystem::m_pInstance != nullptr
                ? MicromodSystem::m_pInstance->GetActiveVehicle()
                : nullptr;
        // With no active micromod vehicle the stock engine loop plays; a vehicle with no flying
        // sound plays none.
        if (vehicle == nullptr) {
            data->PlaySFXByID(kStockEngineSfx, false, true, kStockEngineVolume);
        } else if (vehicle->m_szFlyingSfx != nullptr) {
            data->PlaySFXByID(vehicle->m_szFlyingSfx, false, true, 1);
        }
    }
}

void Derby::Exit() {
    if (ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->StopZoneCollecting();
    }
    if (GameData::ButtonPrompt* const prompt = Prompt()) {
        prompt->Hide();
    }
    gui::View::Destroy(m_pHud);
    m_pHud = nullptr;
    m_pCurrentCount = nullptr;
    // Both images exist or neither does, since Enter creates them together.
    if (m_pTimerFrame != nullptr && m_pTimerFluid != nullptr) {
        DebugPrintf("\n****Derby: Deleting Timer Bar****\n");
        delete m_pTimerFrame;
        delete m_pTimerFluid;
        m_pTimerFrame = nullptr;
        m_pTimerFluid = nullptr;
    }
    events::StopSfx();
    if (GameData::s_pData != nullptr) {
        GameData::s_pData->StopBGMusic();
    }
    // The base Exit runs last, after the derby's own sound and views are gone.
    Event::Exit();
}

void Derby::CheatWin() {
    // Ends the event at once; balloons are not popped and no points are given.
    events::SetEventDone();
}

void Derby::Hint() {
    if (m_lBalloons.IsEmpty() || m_pVehicle == nullptr || CompassRose::m_pInstance == nullptr) {
        return;
    }
    gfx::Sprite const* const plane = m_pVehicle->m_pVehicleSprite;
    gfx::Sprite const* const target = static_cast<tBalloon*>(*m_lBalloons.First())->m_pSprite;
    if (plane == nullptr) {
        return;
    }
    // Points from the plane to the list's head. That is the lead balloon, except after the
    // tutorial's step 3, which clears every lead flag.
    CompassRose::m_pInstance->Call(math::Vec2D(plane->m_fX, plane->m_fY),
                                   math::Vec2D(target->m_fX, target->m_fY), true, true);
}

void Derby::Process(Fixed const dt) {
    if (m_lBalloons.IsEmpty()) {
        // Built without balloons; the last pop has ended the derby already otherwise.
        events::SetEventDone();
        return;
    }
    if (m_pHud != nullptr) {
        m_pHud->Process(dt);
    }
    if (m_pTimerFrame != nullptr && m_pTimerFluid != nullptr) {
        // Checked before ProcessTimer advances the clock, so the derby ends on the first frame
        // that begins with elapsed beyond the duration.
        if (m_fElapsed > m_fDuration) {
            events::StopSfx();
            events::PlayVoice(Variant("QM_GEN_TIME_OUT_001", "QM_GEN_TIME_OUT_002"), false);
            events::PlaySfx(kTimeOutSfx);
            events::SetEventDone();
            return;
        }
        ProcessTimer(dt);
    }
    // UpdateBalloons runs last because it may end the event and return partway through the list.
    ProcessInactivity(dt);
    ProcessTutorial();
    UpdateBalloons(dt);
}

void Derby::ProcessTimer(Fixed const dt) {
    // Computed before elapsed advances, so the bar shows the share left at the start of the frame.
    // For example, duration 60 and elapsed 45 give 0.25, and the low-time warning fires, since the
    // test is <=.
    Fixed const left = (m_fDuration - m_fElapsed) / m_fDuration;
    m_pTimerFluid->m_vScale.x = left;
    m_fElapsed += dt;
    if (left <= kTimeLowShare && !m_bTimeLow) {
        events::PlaySfx(kTimeLowSfx, true);
        m_bTimeLow = true;
        events::PlayVoice(kTimeLow, true);
    }
    // Set only during the tutorial's step 1. It toggles visibility once every 250 ms; the counter
    // is in milliseconds, hence dt times 1000.
    if (m_bTimerFlashing) {
        if (m_fFlashTime < kTimerBlinkMs) {
            m_fFlashTime += Fixed(1000) * dt;
        } else {
            m_fFlashTime = 0;
            m_pTimerFluid->m_bVisible = !m_pTimerFluid->m_bVisible;
        }
    }
    m_pTimerFluid->Process(dt);
}

void Derby::ProcessTutorial() {
    // The tutorial advances at most one step per frame, and only when no voice is playing, so each
    // step's voice finishes before the next step starts. A derby without the tutorial sits at
    // kTutorialDone.
    if (m_iTutorialStep >= kTutorialDone || events::IsVoicePlaying()) {
        return;
    }
    GameData::ButtonPrompt* const prompt = Prompt();
    switch (m_iTutorialStep) {
    case 0:
        events::PlayVoice(kTutorialBoost, false);
        if (prompt != nullptr) {
            prompt->Show(GameData::ButtonPrompt::kButtonB, -1, GameData::ButtonPrompt::kLand);
        }
        m_iTutorialStep = 1;
        break;
    case 1:
        if (prompt != nullptr) {
            prompt->Hide();
        }
        events::PlayVoice(kObjective, false);
        // Without a time limit there is no bar to blink.
        m_bTimerFlashing = m_pTimerFluid != nullptr;
        m_iTutorialStep = 2;
        break;
    case 2:
        m_bTimerFlashing = false;
        if (m_pTimerFluid != nullptr) {
            m_pTimerFluid->m_bVisible = true;
        }
        events::PlayVoice(kTutorialLead, false);
        // Every balloon is marked lead so that all of them flash while the lead voice plays.
        for (Wug::ListIterator it = m_lBalloons.First(); !it.IsEnd(); ++it) {
            static_cast<tBalloon*>(*it)->m_bLead = true;
        }
        m_iTutorialStep = 3;
        break;
    case 3:
        for (Wug::ListIterator it = m_lBalloons.First(); !it.IsEnd(); ++it) {
            tBalloon* const balloon = static_cast<tBalloon*>(*it);
            // Restores each balloon's own colour, since a flash may have left it white. With every
            // lead flag cleared, RemoveBalloon never hands the lead on, and every later pop counts
            // as plain.
            balloon->m_pSprite->SetColor(balloon->m_cColor);
            balloon->m_bLead = false;
        }
        events::PlayVoice(kTutorialCount, false);
        if (m_pCurrentCount != nullptr) {
            Wug::sptr<gui::Animation> const flash = m_pCurrentCount->FindAnim("flash");
            if (flash.Get() != nullptr) {
                m_pCurrentCount->AddAnimation(flash);
            }
        }
        m_iTutorialStep = 4;
        if (events::IsVoicePlaying()) {
            break;
        }
        // If the count voice did not start, the tutorial completes on this same frame.
        [[fallthrough]];
    case 4:
        if (GameData::s_pData != nullptr) {
            GameData::s_pData->TutorialComplete("derby");
        }
        m_iTutorialStep = kTutorialDone;
        break;
    default:
        break;
    }
}

void Derby::ProcessInactivity(Fixed const dt) {
    // Any steering resets the counter; with no vehicle it is never reset.
    if (m_pVehicle != nullptr && !m_pVehicle->m_bIdle) {
        m_fInactivityTime = 0;
    }
    m_fInactivityTime += dt;
    Fixed const t = m_fInactivityTime;
    // The counter keeps growing while a voice plays, so a prompt window that a voice covers is
    // skipped.
    if (events::IsVoicePlaying()) {
        return;
    }
    GameData::ButtonPrompt* const prompt = Prompt();
    if (m_bTutorial) {
        // The first window leaves the counter running so the 20 s window can follow. The second
        // one resets it, so the pair repeats every 20 s of idling.
        if (t >= kInactivitySeconds && t < kInactivitySeconds + kPromptWindow) {
            events::PlayVoice(kTutorialHint, true);
            if (prompt != nullptr) {
                prompt->Show(GameData::ButtonPrompt::kButtonHint, kPromptSeconds,
                             GameData::ButtonPrompt::kLand);
            }
        } else if (t >= kSecondPromptSeconds && t < kSecondPromptSeconds + kPromptWindow) {
            m_fInactivityTime = 0;
            events::PlayVoice(kTutorialHome, true);
            if (prompt != nullptr) {
                prompt->Show(GameData::ButtonPrompt::kButtonHome, kPromptSeconds,
                             GameData::ButtonPrompt::kLand);
            }
        }
    } else if (t >= kInactivitySeconds) {
        // Outside the tutorial a line plays, and the counter restarts, every 10 s of idling.
        m_fInactivityTime = 0;
        events::PlayVoice(Variant("MM_GEN_BDERBY_INACTV_001", "MM_GEN_BDERBY_INACTV_002"), true);
    }
}

void Derby::FlashLead(tBalloon& balloon, Fixed const dt) {
    // At 10000 a second the counter passes 2000 after 0.2 s; the frame that resets it adds no
    // time.
    if (balloon.m_fFlashTime < kLeadFlashPeriod) {
        balloon.m_fFlashTime += kLeadFlashRate * dt;
        return;
    }
    balloon.m_fFlashTime = 0;
    gfx::Color4 const tint =
        gfx::SpriteManager::m_pInstance->GetColor(balloon.m_pSprite->m_uiHandle);
    // The sprite's current tint decides the next one: white gives way to the palette colour, and
    // anything else turns white.
    bool const white = tint.r == 1 && tint.g == 1 && tint.b == 1;
    balloon.m_pSprite->SetColor(white ? balloon.m_cColor : kWhite);
}

void Derby::Pop(tBalloon& balloon) {
    if (balloon.m_bLead) {
        // The streak counts consecutive lead pops, and a plain pop resets it. For example, lead,
        // lead, plain, lead score first, next, plain, first.
        ++m_iStreak;
        ++m_iLeadPops;
        AddPoints(m_iStreak == 1 ? ExplorerPoints::kBalloonStreakFirst
                                 : ExplorerPoints::kBalloonStreakNext);
        // Voice lines play only for the first and second lead pops of the derby.
        if (m_iLeadPops == 1) {
            events::PlayVoice(kFirstLeadPopped, true);
        } else if (m_iLeadPops == 2) {
            events::PlayVoice(Variant("MM_GEN_BDERBY_OBJ_003", "MM_GEN_BDERBY_OBJ_004"), true);
        }
        events::PlaySfx(kLeadPopSfx);
    } else {
        m_iStreak = 0;
        AddPoints(ExplorerPoints::kBalloon);
        events::PlaySfx(kPopSfx);
    }
    ++m_uiPopped;
    if (GameData::s_pData != nullptr) {
        ++GameData::s_pData->m_iBalloonsPopped;
    }
    // The balloon stays in the list through its animation; UpdateBalloons removes it once it has
    // shrunk.
    balloon.m_iState = kStretching;
    SetCountText(m_pCurrentCount, m_uiPopped, "%u");
}

void Derby::RemoveBalloon(tBalloon* const balloon) {
    bool const lead = balloon->m_bLead;
    m_lBalloons.Remove(balloon);
    DeleteBalloon(balloon);
    // Only a lead balloon's removal moves the lead, and it passes to the earliest remaining pick.
    if (lead && !m_lBalloons.IsEmpty()) {
        static_cast<tBalloon*>(*m_lBalloons.First())->m_bLead = true;
    }
}

void Derby::UpdateBalloons(Fixed const dt) {
    Wug::ListIterator it = m_lBalloons.First();
    while (!it.IsEnd()) {
        tBalloon* const balloon = static_cast<tBalloon*>(*it);
        // Advanced before any work on this balloon, because RemoveBalloon may delete the node the
        // iterator was on.
        ++it;
        gfx::Sprite* const sprite = balloon->m_pSprite;
        math::Vec3D const& tile = balloon->m_pParent->m_vPos;
        Fixed const x = tile.x + balloon->m_vOffset.x;
        Fixed const y = tile.y + balloon->m_vOffset.y;
        Box const box = sprite->GetBox();
        // The width is rounded to an integer, then halved with integer division. For example, 31.6
        // + 0.5 gives 32 and a half-width of 16, while 31 + 0.5 gives 31 and 15.
        Fixed const halfWidth = (box.right - box.left + Fixed(0.5)).ToInt() / 2;
        Fixed const halfHeight = (box.bottom - box.top + Fixed(0.5)).ToInt() / 2;
        // Off-screen balloons still follow their tile but are hidden and skip popping, flashing
        // and animation, so a popping balloon freezes until it scrolls back on screen.
        if (x - halfWidth > kScreenWidth || x + halfWidth < 0 || y - halfHeight > kScreenHeight ||
            y + halfHeight < 0) {
            sprite->m_fX = x;
            sprite->m_fY = y;
            sprite->UpdatePos();
            sprite->m_bHidden = true;
            continue;
        }
        sprite->m_bHidden = false;
        if (balloon->m_bLead) {
            FlashLead(*balloon, dt);
        }
        math::Vec2D const scale = sprite->GetScale();
        if (balloon->m_iState == kWaiting) {
            if (m_pVehicle != nullptr) {
                Box const plane = m_pVehicle->GetCollisionRect();
                // The box comes from the sprite before this frame's move, so the test uses where
                // the balloon was last drawn.
                if (Overlap(box, plane)) {
                    Pop(*balloon);
                }
            }
        } else if (balloon->m_iState == kStretching) {
            // Stretching widens only x, up to 1.5, then the balloon starts to shrink.
            if (scale.x >= kStretchLimit) {
                balloon->m_iState = kShrinking;
            } else {
                sprite->SetScale(math::Vec2D(scale.x + kStretchStep, scale.y));
            }
        } else if (scale.x > 0) {
            sprite->SetScale(math::Vec2D(scale.x - kShrinkStepX, scale.y - kShrinkStepY));
        } else {
            // The last removal ends the derby; the return avoids touching the emptied list.
            RemoveBalloon(balloon);
            if (m_lBalloons.IsEmpty()) {
                events::SetEventDone();
                return;
            }
            continue;
        }
        sprite->m_fX = x;
        sprite->m_fY = y;
        // The z offset is 0 from the constructor, so this is the tile's depth.
        sprite->m_fZ = tile.z + balloon->m_vOffset.z;
        sprite->Update(dt);
        // Where it is drawn this frame, not where it was: the prompt keeps clear of it.
        GameData::ButtonPrompt* const prompt = Prompt();
        if (balloon->m_iState == kWaiting && prompt != nullptr) {
            prompt->KeepClearOf(sprite->GetBox());
        }
    }
}

// Drawn in this order: balloons first, then the fill under the frame, then the HUD on top.
void Derby::Render() {
    for (Wug::ListIterator it = m_lBalloons.First(); !it.IsEnd(); ++it) {
        static_cast<tBalloon*>(*it)->m_pSprite->Draw();
    }
    if (m_pTimerFrame != nullptr && m_pTimerFluid != nullptr) {
        m_pTimerFluid->Render(true);
        m_pTimerFrame->Render(true);
    }
    if (m_pHud != nullptr) {
        m_pHud->Render(true);
    }
}
