/*
 * Runs a treasure hunt in which spoken questions ask the player to tap hotspots on the land view
 * or the globe. Callers fill the owned targets and dialog lists before Enter, which builds the HUD
 * and an optional timer bar and picks the first target. Process then steps a state machine from
 * intro to search to ending, with quiz mode adding an outro, and any other state ends the event.
 * Each tap arrives through SelectedHotspot: Judge decides it, WrongAnswer and Hint escalate
 * through repeating the question, highlighting the answer and giving the question up, and EndTest
 * moves to the ending once targets run out. Quiz results feed the QuizSystem's level, stored time
 * and unlocks.
 */
#include "events/TreasureHunt.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "events/EventManager.h"
#include "events/QuizOutro.h"
#include "events/StatsScreen.h"
#include "gfx/3D/Model.h"
#include "gfx/Material.h"
#include "gfx/TexturedQuad.h"
#include "gui/Image.h"
#include "gui/TextBox.h"
#include "gui/View.h"
#include "progress/BadgeSystem.h"
#include "progress/GlobeHotspot.h"
#include "progress/QuizSystem.h"
#include "scene/3D/Entity.h"
#include "shell/FireworkSplash.h"
#include "shell/GameData.h"
#include "world/CompassRose.h"
#include "world/ExplorerPoints.h"
#include "world/World.h"
#include "world/Zone.h"

#include <cstdlib>
#include <initializer_list>

using math::Fixed;
using math::Vec2D;

namespace {

// The share of right answers that passes a quiz (0.7) and the one that keeps its level (0.5).
constexpr Fixed kPassShare = Fixed::FromRaw(0xB333);
// In EvaluateQuiz, a lost quiz above level 0 whose share is below this drops a level; at or above
// it the level stays.
constexpr Fixed kKeepShare = Fixed::FromRaw(0x8000);
// Once the timer's share left falls to this or below, the low-time sound and voice play, only once
// per hunt because of m_bTimeLow.
constexpr Fixed kLowTimeShare = Fixed::FromRaw(0x4000);
// Milliseconds between the timer fill's blinks during the timer tutorial.
constexpr Fixed kBlinkInterval = Fixed::FromRaw(250 << 16);
// The time handed to the sparkle's UpdateSpawn whenever it is spawned or respawned on a
// highlighted hotspot.
constexpr Fixed kSparkleTime = Fixed::FromRaw(10 << 16);
// The screen centre the compass points from and the nearest hotspot of a type is measured to.
constexpr int kCentreX = 160;
constexpr int kCentreY = 120;
// An untimed hunt of exactly this many questions with all of them found plays one extra line, and
// AwardLandPoints gives two points instead of one for exactly this many finds.
constexpr unsigned kAllFoundQuestions = 3;
// The material the globe titles get back when their flashing stops.
constexpr char kTitlesMaterial[] = "Titles";

// Shortcuts to singletons; each can be null, and callers test it before use, except where HasLand
// has already vouched for the manager.
CLogger* Log() {
    return CLogger::m_pInstance;
}

QuizSystem* Quizzes() {
    return QuizSystem::m_pInstance;
}

EventManager* Manager() {
    return EventManager::m_pInstance;
}

// Awards nothing when the points system is absent.
void AddPoints(int const type, unsigned const count) {
    if (ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->AddPoints(type, count);
    }
}

void PlayEffect(char const* const id) {
    events::PlaySfx(id);
}

// The first variant on an odd random number, else the second.
char const* Variant(char const* const odd, char const* const even) {
    return (std::rand() & 1) != 0 ? odd : even;
}

// Hands n to the game data's number voice; nothing happens without game data.
void QueueNumber(unsigned const n) {
    if (GameData::s_pData != nullptr) {
        GameData::s_pData->QueueNumberSetVo(n);
    }
}

// Gives the target its own copy of an optional text; null stays null.
char* Copy(char const* const text) {
    return text != nullptr ? str::dup(text) : nullptr;
}

// Two nulls are not the same, so a target's missing secondary answer never matches a hotspot
// without a name.
bool Same(char const* const a, char const* const b) {
    return a != nullptr && b != nullptr && str::cmp(a, b) == 0;
}

// Pops the first text of the list and plays it, not queued.
void PlayFirstOf(Wug::LinkedList& list) {
    // The list holds str::dup copies; this takes the first out of the list and frees it once it is
    // handed to PlayVoice. The list must not be empty.
    char* const vo = static_cast<char*>(*list.First());
    list.Remove(list.First());
    events::PlayVoice(vo, false);
    delete[] vo;
}

// Frees every text a dialog list owns; each was copied in by AddDialogToListStart or
// AddDialogToListEnd.
void FreeTexts(Wug::LinkedList& list) {
    while (!list.IsEmpty()) {
        delete[] static_cast<char*>(*list.First());
        list.Remove(list.First());
    }
}

// Frees the target and the five texts it owns; a null text is fine for delete[].
void FreeTarget(TreasureHunt::tTarget* const target) {
    delete[] target->m_sName;
    delete[] target->m_sDialog;
    delete[] target->m_sPreDialog;
    delete[] target->m_sSecondary01;
    delete[] target->m_sSecondary02;
    delete target;
}

// A land hotspot is named by its image view; a hotspot without an image has no name and matches
// nothing.
char const* ViewName(ZoneHotspot const* const hotspot) {
    return hotspot->m_pImage != nullptr ? hotspot->m_pImage->GetName() : nullptr;
}

char const* ActorName(scene::Actor const* const actor) {
    return actor != nullptr ? actor->GetName() : nullptr;
}

// On the land view: the tile's position plus the image's own.
Vec2D HotspotPosition(ZoneHotspot const* const hotspot) {
    // The image's position is relative to its parent tile, so the parent's offset is added.
    // Example: an image at (10,5) on a tile at (100,50) gives (110,55). The hotspot must have an
    // image.
    gui::View const* const image = hotspot->m_pImage;
    Vec2D position(image->m_vPos.x, image->m_vPos.y);
    if (image->m_pParent != nullptr) {
        position.x += image->m_pParent->m_vPos.x;
        position.y += image->m_pParent->m_vPos.y;
    }
    return position;
}

// A missing actor, model or material name leaves the model as it is.
void SetModelMaterial(scene::Actor* const actor, char const* const material) {
    if (actor != nullptr && actor->GetModel() != nullptr && material != nullptr) {
        actor->GetModel()->SetMaterial(gfx::MaterialManager::GetMaterial(material));
    }
}

// The icon's picture back as its only texture (a flash may have left the lit one).
void ShowOwnIcon(ZoneHotspot const* const hotspot) {
    gfx::TexturedQuad* const quad = hotspot->m_pImage->m_pQuad;
    if (quad != nullptr && quad->m_pMaterial.Get() != nullptr && hotspot->m_szIcon != nullptr) {
        quad->m_pMaterial->RemoveAllTextures();
        quad->m_pMaterial->AddTexture(hotspot->m_szIcon, false, hotspot->m_bIconFullPath);
    }
}

// Only the first firework splash of the game data is used for the target sparkle.
FireworkSplash* Sparkle() {
    return GameData::s_pData != nullptr ? GameData::s_pData->m_pFireworks[0] : nullptr;
}

// A null list visits nothing, which lets callers pass null to skip a list.
template <class Visit>
void ForEach(Wug::LinkedList const* const list, Visit const& visit) {
    if (list == nullptr) {
        return;
    }
    for (Wug::ListIterator it = list->First(); !it.IsEnd(); ++it) {
        visit(*it);
    }
}

}  // namespace

// The lists start empty. Targets must be added before Enter, because Enter sizes the question
// count from them.
TreasureHunt::TreasureHunt(TH_TYPE const type, Fixed const duration, int const logId,
                           int const maxQuestions)
    : m_lTargets(nullptr),
      m_lStartDialogs(nullptr),
      m_lEndDialogs(nullptr),
      m_fDuration(duration),
      m_eType(type),
      m_iLogID(logId),
      m_iMaxQuestions(maxQuestions),
      m_lCounted(nullptr) {}

// The dialog texts, targets and fact name are owned and freed; m_lCounted only points at land
// hotspots, so it is cleared, not freed.
TreasureHunt::~TreasureHunt() {
    DebugPrintf("\n****Deleting Treasure Hunt: Start Dialog Set****\n");
    FreeTexts(m_lStartDialogs);
    DebugPrintf("\n****Deleting Treasure Hunt: End Dialog Set****\n");
    FreeTexts(m_lEndDialogs);
    DebugPrintf("\n****Deleting Treasure Hunt: Targets List****\n");
    RemoveAllTargets();
    m_lCounted.Clear();
    delete[] m_sFactName;
    // Exit releases them; a hunt deleted without being exited still frees them.
    delete m_pHud;
    delete m_pTimerFrame;
    delete m_pTimerFluid;
}

// Start dialogs play one by one in ProcessSearch before the question is asked; a null line is
// ignored.
void TreasureHunt::AddDialogToListStart(char const* const vo) {
    if (vo != nullptr) {
        m_lStartDialogs.PushBack(str::dup(vo));
    }
}

// End dialogs play one by one in ProcessEnding before the result; a null line is ignored.
void TreasureHunt::AddDialogToListEnd(char const* const vo) {
    if (vo != nullptr) {
        m_lEndDialogs.PushBack(str::dup(vo));
    }
}

void TreasureHunt::AddTargetToList(char const* const name, bool const isType,
                                   char const* const dialog, char const* const preDialog,
                                   char const* const secondary01, char const* const secondary02) {
    // A target without a name is dropped, since Judge, PickTarget and the hotspot search all match
    // on it.
    if (name == nullptr) {
        return;
    }
    // The target starts not yet said. isType makes any land hotspot of that type an answer instead
    // of one named view.
    m_lTargets.PushBack(new tTarget{str::dup(name), Copy(dialog), Copy(preDialog), false, isType,
                                    Copy(secondary01), Copy(secondary02)});
}

bool TreasureHunt::IsQuiz() const {
    return events::GameMode() == kModeQuiz;
}

// The land view is in use when the manager has a land hotspot list; otherwise the hunt works on
// the globe's hotspots and titles.
bool TreasureHunt::HasLand() const {
    return Manager() != nullptr && Manager()->m_plLandHotspots != nullptr;
}

// Outside quiz mode the first target in the list is always taken; in quiz mode one is drawn at
// random. Example: with 4 targets and rand() % 4 == 2, the iterator steps twice and gives the
// third. An empty list gives null.
TreasureHunt::tTarget* TreasureHunt::PickTarget() const {
    int const count = m_lTargets.GetCount();
    if (count == 0) {
        return nullptr;
    }
    Wug::ListIterator it = m_lTargets.First();
    if (IsQuiz() && count > 1) {
        for (int i = std::rand() % count; i > 0; --i) {
            ++it;
        }
    }
    return static_cast<tTarget*>(*it);
}

// Says the quiz's name, then the intro line, the question count and the closing line, the last
// three queued after each other. m_iQuestions must already be set, which Enter does before calling
// this.
void TreasureHunt::PlayQuizStartVo() const {
    if (Quizzes() != nullptr) {
        Quizzes()->PlayCurrentQuizName();
    }
    events::PlayVoice("QM_GEN_QUIZ_INTRO_001", true);
    QueueNumber(static_cast<unsigned>(m_iQuestions));
    events::PlayVoice("QM_GEN_QUIZ_INTRO_002", true);
}

// Only a textbox takes text; a missing HUD, a missing tag or any other view type does nothing.
void TreasureHunt::SetHudText(int const tag, char const* const text) const {
    gui::View* const view = m_pHud != nullptr ? m_pHud->GetSubviewWithTag(tag) : nullptr;
    if (view != nullptr && str::cmp(view->GetTypeName(), "textbox") == 0) {
        static_cast<gui::TextBox*>(view)->SetText(text);
    }
}

void TreasureHunt::Enter() {
    Event::Enter();
    if (Log() != nullptr) {
        Log()->LogGameAreaStart("TH");
    }
    // Missing expected views are only reported; every later HUD access tests for null.
    m_pHud = gui::View::LoadFromXml(kLayout);
    if (m_pHud != nullptr) {
        events::ReportMissingViews(m_pHud, "TreasureHunt", kLayout,
                                   {{nullptr, kTagFound, "textbox"},
                                    {nullptr, kTagExtra, nullptr},
                                    {nullptr, kTagQuestions, "textbox"}});
    }

    char text[15];
    // A first-find hunt shows one question whatever the target count and leaves m_iQuestions
    // untouched.
    if (m_eType == TH_FIRST_FIND) {
        SetHudText(kTagQuestions, "1");
    } else {
        int const targets = m_lTargets.GetCount();
        // The count is the number of targets, capped by a positive m_iMaxQuestions. Example: 8
        // targets with a cap of 5 gives 5; a cap of 0 gives 8.
        m_iQuestions = m_iMaxQuestions > 0 && m_iMaxQuestions < targets ? m_iMaxQuestions : targets;
        str::print(text, sizeof(text), "%d", m_iQuestions);
        SetHudText(kTagQuestions, text);
    }

    GameData* const data = GameData::s_pData;
    if (IsQuiz()) {
        m_pTarget = PickTarget();
        m_iSublevel = Quizzes() != nullptr ? Quizzes()->m_iQuizLevel : 0;
        if (m_iSublevel == 2) {
            // At level 2 the limit is the player's stored time, or the default when no time is
            // stored yet.
            Fixed const stored = Quizzes() != nullptr ? Quizzes()->GetPlayerTimeInCurrQuiz() : Fixed(0);
            m_fDuration = stored > 0 ? stored : kDefaultQuizTime;
        }
        char level[16];
        str::print(level, sizeof(level), "%d", m_iSublevel + 1);
        if (Log() != nullptr) {
            Log()->LogGadgetStart("TH", level);
        }
        // The quiz tutorial runs only on the first quiz-mode visit outside a pack. At level 2 it
        // first explains the timer, and the quiz announcement waits until ProcessIntro ends that
        // tutorial.
        bool const pack = data != nullptr && data->m_szPackDir != nullptr;
        if (!pack && data != nullptr && data->m_bFirstTimeQuizMode) {
            m_bQuizTutorial = true;
            if (m_iSublevel == 2) {
                m_bTimerTutorial = true;
                events::PlayVoice("TT_GEN_QUIZ_MODE_004", false);
            } else {
                PlayQuizStartVo();
                data->TutorialComplete("quiz_mode");
            }
        } else {
            PlayQuizStartVo();
        }
    } else {
        // Every mode but the quiz hunts on the land, as explorer mode does.
        if (Log() != nullptr) {
            Log()->LogGadgetStart("TH", "1");
        }
        m_pTarget = PickTarget();
        if (data != nullptr) {
            data->PlayBGMByID("EM_GEN_TRHUNT_MUSIC_001", true);
        }
        // Only a single-target hunt keeps the found name, which EndTest turns into a fact to open.
        m_bSingleTarget = m_eType == TH_FIRST_FIND || m_lTargets.GetCount() == 1;
    }

    // A timed hunt gets a timer bar in place of the HUD's extra and question views, which are
    // hidden; the fluid's x scale later shows the share of time left.
    if (m_fDuration != 0) {
        DebugPrintf("\n****Creating Treasure Hunt: Timer Bar****\n");
        m_pTimerFrame = new gui::Image("UI/Common/timer_frame_big.png", nullptr, nullptr, false);
        m_pTimerFrame->m_vPos = math::Vec3D(Fixed(2), Fixed(0), Fixed(0));
        m_pTimerFluid = new gui::Image("UI/Common/timer_fluid_big.png", nullptr, nullptr, false);
        m_pTimerFluid->m_vPos = math::Vec3D(Fixed(36), Fixed(20), Fixed(0));
        for (int const tag : {kTagExtra, kTagQuestions}) {
            if (gui::View* const view = m_pHud != nullptr ? m_pHud->GetSubviewWithTag(tag) : nullptr) {
                view->m_bVisible = false;
            }
        }
    }
}

// Both pointers are nulled, so the destructor's deletes after Exit find nothing left to free.
void TreasureHunt::DeleteTimerBar() {
    if (m_pTimerFrame != nullptr && m_pTimerFluid != nullptr) {
        DebugPrintf("\n****Deleting Treasure Hunt: Timer Bar****\n");
    }
    delete m_pTimerFrame;
    delete m_pTimerFluid;
    m_pTimerFrame = m_pTimerFluid = nullptr;
}

void TreasureHunt::Exit() {
    // Only the pointer is dropped; the targets themselves stay until the destructor.
    m_pTarget = nullptr;
    if (Log() != nullptr) {
        Log()->LogGadgetStop(m_eResult);
        Log()->LogGameAreaStop();
    }
    delete m_pHud;
    m_pHud = nullptr;
    DeleteTimerBar();
    // Only a non-quiz Enter started music, so only then is it stopped.
    if (!IsQuiz() && GameData::s_pData != nullptr) {
        GameData::s_pData->StopBGMusic();
    }
    Event::Exit();
}

void TreasureHunt::Process(Fixed const dt) {
    // In quiz mode, on the first frame the land is present, the hotspots that answer no target are
    // hidden.
    if (IsQuiz() && !m_bAnswersShown && HasLand()) {
        m_bAnswersShown = true;
        ShowAnswerHotspots();
    }
    // The sparkle follows the highlighted hotspot and respawns there once every particle has died,
    // so it keeps going until UnhighlightTarget clears the hotspot.
    if (m_pSparkleHotspot != nullptr) {
        if (FireworkSplash* const sparkle = Sparkle()) {
            Vec2D const position = HotspotPosition(m_pSparkleHotspot);
            sparkle->m_vPos = position;
            sparkle->Update(dt);
            bool alive = false;
            for (bool const particle : sparkle->m_abAlive) {
                alive = alive || particle;
            }
            if (!alive) {
                sparkle->UpdateSpawn(kSparkleTime, position);
            }
        }
    }
    switch (m_iState) {
    case kStateIntro:
        ProcessIntro(dt);
        break;
    case kStateSearch:
        ProcessSearch(dt);
        break;
    case kStateEnding:
        ProcessEnding();
        break;
    case kStateOutro:
        ProcessOutro();
        break;
    // kStateDone, which the outro sets, ends the event on the next frame.
    default:
        events::SetEventDone();
        break;
    }
}

void TreasureHunt::ProcessIntro(Fixed const dt) {
    bool const speaking = events::IsVoicePlaying();
    // Outside quiz mode the intro only waits for the voice to end.
    if (!IsQuiz()) {
        if (!speaking) {
            m_iState = kStateSearch;
        }
        return;
    }
    if (speaking) {
        if (m_bTimerTutorial) {
            // While the timer tutorial speaks, the fluid toggles visibility once the interval is
            // reached; dt times 1000 turns seconds into milliseconds, so it blinks about every 250
            // ms.
            if (m_fFlashTime < kBlinkInterval) {
                m_fFlashTime += dt * 1000;
            } else {
                m_fFlashTime = 0;
                if (m_pTimerFluid != nullptr) {
                    m_pTimerFluid->m_bVisible = !m_pTimerFluid->m_bVisible;
                }
            }
        } else if (!m_bLandHotspotsUsed && !m_bQuizTutorial) {
            // Without a tutorial the answer hotspots flash while the intro speaks. On the land,
            // FlashAnswerHotspots sets m_bLandHotspotsUsed, so it runs only once there; on the
            // globe it is called every frame.
            FlashAnswerHotspots(true);
        }
        return;
    }
    // Once the voice ends, the timer tutorial finishes with the fluid shown and the delayed
    // announcement. Otherwise flashing stops, and at level 0 the target is highlighted without a
    // voice.
    m_iState = kStateSearch;
    if (m_bTimerTutorial) {
        if (m_pTimerFluid != nullptr) {
            m_pTimerFluid->m_bVisible = true;
        }
        m_bTimerTutorial = false;
        if (GameData::s_pData != nullptr) {
            GameData::s_pData->TutorialComplete("quiz_mode");
        }
        PlayQuizStartVo();
    } else {
        FlashAnswerHotspots(false);
        if (m_iSublevel == 0) {
            HighlightTarget(false);
        }
    }
}

void TreasureHunt::ProcessSearch(Fixed const dt) {
    if (m_pHud != nullptr) {
        m_pHud->Process(dt);
    }
    // The timer runs only after the question has been said or a tap has started it. Example: a
    // duration of 60 with 45 elapsed gives a share of 0.25. Once elapsed exceeds the duration, the
    // hunt times out.
    if (m_pTimerFrame != nullptr && m_pTimerFluid != nullptr && m_bTimerRunning) {
        if (m_fElapsed > m_fDuration) {
            TimeOut();
            return;
        }
        Fixed const left = (m_fDuration - m_fElapsed) / m_fDuration;
        m_pTimerFluid->m_vScale.x = left;
        m_fElapsed += dt;
        if (left <= kLowTimeShare && !m_bTimeLow) {
            events::PlaySfx("GG_GEN_TIMEL_SFX_001", true);
            m_bTimeLow = true;
            events::PlayVoice("QM_GEN_TIME_LOW_001", true);
        }
        m_pTimerFluid->Process(dt);
    }
    // Nothing new is said while a voice plays; the start dialogs come first, one per finished
    // voice, and then the question.
    if (events::IsVoicePlaying()) {
        return;
    }
    if (!m_lStartDialogs.IsEmpty()) {
        PlayFirstOf(m_lStartDialogs);
        return;
    }
    AskQuestion();
}

void TreasureHunt::AskQuestion() {
    if (m_pTarget == nullptr) {
        return;
    }
    // A question already said, or one without dialog, starts the timer instead. So the timer
    // starts on the first frame after the question's voice has ended.
    if (m_pTarget->m_sDialog == nullptr || m_pTarget->m_bSaid) {
        m_bTimerRunning = true;
        return;
    }
    // In a non-quiz find-all hunt with more than one question, the question's number is spoken
    // before it.
    if (!IsQuiz() && m_eType == TH_FIND_ALL && m_iQuestions > 1) {
        QueueNumber(m_uiQuestionNo);
    }
    if (m_pTarget->m_sPreDialog != nullptr) {
        events::PlayVoice(m_pTarget->m_sPreDialog, true);
    }
    events::PlayVoice(m_pTarget->m_sDialog, true);
    m_pTarget->m_bSaid = true;
}

void TreasureHunt::TimeOut() {
    events::StopSfx();
    if (IsQuiz()) {
        if (QuizSystem* const quizzes = Quizzes()) {
            // The next limit is the one this quiz ran out of, plus the penalty: at level 2
            // without a stored time that limit was the default, not the stored 0.
            Fixed penalty = kTimeOutPenalty;
            // Example: a stored 40 ran with a duration of 40, so 40 + P - 40 adds just the penalty
            // P. A stored 0 ran on the default D, so D + P - 0 makes the stored time D + P.
            if (m_iSublevel == 2) {
                penalty = m_fDuration + kTimeOutPenalty - quizzes->GetPlayerTimeInCurrQuiz();
            }
            quizzes->AddTimeInCurrQuiz(penalty);
        }
        PlayEffect("QM_GEN_QUIZL_SFX_001");
        events::PlayVoice(Variant("QM_GEN_TIME_OUT_001", "QM_GEN_TIME_OUT_002"), false);
        events::PlayVoice("QM_GEN_QUIZ_LOST_001", true);
        events::PlayVoice("QM_GEN_QUIZ_LOST_002", true);
        // A quiz timeout skips the ending and goes straight to the outro, with a replay offer.
        m_iState = kStateOutro;
        m_bOfferReplay = true;
        m_eResult = REASON_LOST;
        return;
    }
    PlayEffect("GG_GEN_TIMEO_SFX_001");
    // Outside quiz mode the found count is spoken only when something was found; the ending
    // follows either way.
    if (m_iFound > 0) {
        events::PlayVoice("EM_GEN_THUNT_LOGIC_012", false);
        QueueNumber(static_cast<unsigned>(m_iFound));
        events::PlayVoice("EM_GEN_THUNT_LOGIC_013", true);
        events::PlayVoice("EM_GEN_THUNT_LOGIC_014", true);
    }
    m_iState = kStateEnding;
}

void TreasureHunt::ProcessEnding() {
    if (events::IsVoicePlaying()) {
        return;
    }
    // Once the voices end, a single found target's fact opens as a layered event. The name is
    // taken off the hunt first, so this happens only once, and the next frame goes on to the end
    // dialogs.
    if (m_sFactName != nullptr) {
        char* const name = m_sFactName;
        m_sFactName = nullptr;
        if (Manager() != nullptr) {
            Manager()->FindLayeredEvent(name);
        }
        delete[] name;
        return;
    }
    if (!m_lEndDialogs.IsEmpty()) {
        PlayFirstOf(m_lEndDialogs);
        return;
    }
    if (IsQuiz()) {
        EvaluateQuiz();
        m_iState = kStateOutro;
        return;
    }
    // Every other mode ends as explorer mode does.
    bool const timed = m_fDuration > 0;
    // An untimed hunt of three questions with all three found plays one extra line. The flag makes
    // the next pass go on to the points.
    if (!timed && m_iQuestions == static_cast<int>(kAllFoundQuestions) &&
        m_iFound == static_cast<int>(kAllFoundQuestions) && !m_bAllFoundLine) {
        m_bAllFoundLine = true;
        events::PlayVoice("EM_GEN_THUNT_LOGIC_009", false);
        return;
    }
    AwardLandPoints();
    m_eResult = m_iFound > 0 ? REASON_WON : REASON_LOST;
    events::SetEventDone();
}

void TreasureHunt::AwardLandPoints() const {
    // Zero finds earn nothing. Timed hunts earn a point per find and untimed one-question hunts
    // one point. Longer hunts earn one point, or two when exactly three were found.
    if (m_iFound == 0) {
        return;
    }
    if (m_fDuration > 0) {
        AddPoints(ExplorerPoints::kTreasureHuntFind, static_cast<unsigned>(m_iFound));
    } else if (m_iQuestions == 1) {
        AddPoints(ExplorerPoints::kTreasureHuntOne, 1);
    } else if (m_iQuestions >= 2) {
        AddPoints(ExplorerPoints::kTreasureHuntMany,
                  m_iFound == static_cast<int>(kAllFoundQuestions) ? 2 : 1);
    }
}

void TreasureHunt::QuizLost() {
    PlayEffect("QM_GEN_QUIZL_SFX_001");
    events::PlayVoice("QM_GEN_QUIZ_LOST_005", false);
    events::PlayVoice("QM_GEN_QUIZ_LOST_006", true);
    m_eResult = REASON_LOST;
    m_bOfferReplay = true;
}

void TreasureHunt::EvaluateQuiz() {
    QuizSystem* const quizzes = Quizzes();
    // A first-find hunt counts no questions: it asks one.
    int const questions = m_iQuestions > 0 ? m_iQuestions : 1;
    // Example: 4 of 5 found gives 0.8 and passes; 3 of 5 gives 0.6 and loses but keeps the level;
    // 2 of 5 gives 0.4 and drops a level above level 0.
    Fixed const share = Fixed(m_iFound) / Fixed(questions);
    auto const won = [](bool const queue) {
        PlayEffect("QM_GEN_QUIZW_SFX_001");
        events::PlayVoice(Variant("QM_GEN_QUIZ_WON_001", "QM_GEN_QUIZ_WON_002"), queue);
    };
    auto const unlock = [quizzes] {
        if (quizzes != nullptr) {
            quizzes->UnlockNextQuiz();
        }
    };
    if (share >= kPassShare) {
        m_eResult = REASON_WON;
        m_bOfferReplay = false;
        // A pass at level 0 raises the level and offers a replay instead of unlocking the next
        // quiz.
        if (m_iSublevel == 0) {
            events::ChangeQuizLevel(true);
            won(false);
            events::PlayVoice("QM_GEN_QUIZ_LOST_004", false);
            m_bOfferReplay = true;
        } else if (m_iSublevel == 1) {
            // Every question found.
            if (share == Fixed(1)) {
                events::ChangeQuizLevel(true);
            }
            won(false);
            unlock();
        } else {
            // At level 2 the time taken becomes the stored limit for the next try.
            if (quizzes != nullptr) {
                quizzes->SetPlayerTimeInCurrQuiz(m_fElapsed);
            }
            won(true);
            unlock();
        }
        return;
    }
    QuizLost();
    if (m_iSublevel != 0 && share < kKeepShare) {
        events::ChangeQuizLevel(false);
    }
}

void TreasureHunt::ProcessOutro() {
    if (events::IsVoicePlaying()) {
        return;
    }
    // Once the voices end, points or the badge bookkeeping are applied once, then the outro is
    // layered on and the default branch ends the event.
    if (m_eResult == REASON_WON) {
        AddPoints(ExplorerPoints::kQuizPassed, 1);
    } else if (m_eResult == REASON_LOST && BadgeSystem::m_pInstance != nullptr) {
        BadgeSystem::m_pInstance->QuizLost();
    }
    m_iState = kStateDone;
    if (Manager() != nullptr) {
        Manager()->AddLayeredEvent(new QuizOutro(m_bOfferReplay, true));
    }
}

void TreasureHunt::Render() {
    // Drawn in the order sparkle, fluid, frame, HUD, so the frame covers the fluid and the HUD
    // sits on top.
    if (m_pSparkleHotspot != nullptr && Sparkle() != nullptr) {
        Sparkle()->Draw();
    }
    if (m_pTimerFrame != nullptr && m_pTimerFluid != nullptr) {
        m_pTimerFluid->Render(true);
        m_pTimerFrame->Render(true);
    }
    if (m_pHud != nullptr) {
        m_pHud->Render(true);
    }
}

bool TreasureHunt::Judge(char const* const name) {
    // m_pTarget must be non-null, which SelectedHotspot ensures. A type target is right for a land
    // hotspot with the tapped view name and the target's type; on the globe no list is visited, so
    // it is never right. A timed non-quiz hunt counts each hotspot once, so a second tap on one in
    // m_lCounted is judged wrong.
    if (m_pTarget->m_bIsType) {
        bool right = false;
        ForEach(HasLand() ? Manager()->m_plLandHotspots : nullptr, [&](void* const item) {
            ZoneHotspot* const hotspot = static_cast<ZoneHotspot*>(item);
            if (right || !Same(ViewName(hotspot), name) ||
                !Same(hotspot->m_szType, m_pTarget->m_sName)) {
                return;
            }
            if (m_fDuration > 0 && !IsQuiz()) {
                if (!m_lCounted.Find(m_lCounted.First(), m_lCounted.End(), hotspot).IsEnd()) {
                    return;
                }
                m_lCounted.PushBack(hotspot);
            }
            right = true;
        });
        return right;
    }
    // A first find accepts any target's name, not only the current one.
    if (m_eType == TH_FIRST_FIND) {
        for (Wug::ListIterator it = m_lTargets.First(); !it.IsEnd(); ++it) {
            if (Same(static_cast<tTarget*>(*it)->m_sName, name)) {
                return true;
            }
        }
        return false;
    }
    return Same(name, m_pTarget->m_sName) || Same(name, m_pTarget->m_sSecondary01) ||
           Same(name, m_pTarget->m_sSecondary02);
}

void TreasureHunt::SelectedHotspot(char const* const name) {
    // Taps count only during the search. The first tap of a timed hunt starts the timer even if
    // the question has not been said yet.
    if (m_pTarget == nullptr || name == nullptr || m_iState == kStateIntro ||
        m_iState == kStateEnding || m_iState == kStateOutro) {
        return;
    }
    if (m_fDuration > 0) {
        m_bTimerRunning = true;
    }
    // The question's name outlives the first find's removal of every target.
    char* const question = str::dup(m_pTarget->m_sName);
    bool const typeTarget = m_pTarget->m_bIsType;
    // For a type target the logged answer is the tapped hotspot's type; it points into hotspot
    // data and is not owned.
    char const* const answer = typeTarget ? FindHotspotType(name) : name;
    if (Judge(name)) {
        // A right first find by name ends the hunt: every target goes, so EndTest finds the list
        // empty.
        if (!typeTarget && m_eType == TH_FIRST_FIND) {
            RemoveAllTargets();
        }
        PlayEffect("GG_GEN_CA_SFX_001");
        ++m_iFound;
        m_iWrong = m_iHints = 0;
        UnhighlightTarget();
        // In quiz mode the next target is drawn at once. Outside quiz mode only untimed hunts move
        // on; timed hunts keep the same target, so more finds are counted until time runs out.
        if (IsQuiz()) {
            events::StopVoice();
            if (Log() != nullptr) {
                Log()->LogUserAnswer(true, question, answer, LogNumber());
            }
            AddPoints(ExplorerPoints::kQuizAnswer, 1);
            RemoveCurrentTarget();
        } else {
            events::PlayVoice("EM_GEN_THUNT_LOGIC_001", false);
            if (m_fDuration <= 0) {
                RemoveCurrentTarget();
            }
        }
        // The found counter is read back from the textbox and raised by one; text that is not a
        // number counts as 0.
        if (gui::View* const found = m_pHud != nullptr ? m_pHud->GetSubviewWithTag(kTagFound)
                                                       : nullptr) {
            if (str::cmp(found->GetTypeName(), "textbox") == 0) {
                gui::TextBox* const text = static_cast<gui::TextBox*>(found);
                char const* const shown = text->GetText();
                unsigned const count = shown != nullptr ? std::strtoul(shown, nullptr, 10) : 0;
                char buffer[15];
                str::print(buffer, sizeof(buffer), "%u", count + 1);
                text->SetText(buffer);
            }
            m_pHud->Process(0);
        }
    } else {
        if (IsQuiz() && Log() != nullptr) {
            Log()->LogUserAnswer(false, question, answer, LogNumber());
        }
        WrongAnswer(question);
    }
    delete[] question;
    // EndTest runs after every tap, right or wrong, so the hunt ends as soon as the last target is
    // removed.
    EndTest(name);
}

// queueFirst decides whether the first line waits behind a playing voice; the dialog always queues
// after it.
void TreasureHunt::RepeatQuestion(bool const queueFirst) const {
    if (m_pTarget->m_sPreDialog != nullptr) {
        events::PlayVoice(m_pTarget->m_sPreDialog, queueFirst);
    }
    if (m_pTarget->m_sDialog != nullptr) {
        events::PlayVoice(m_pTarget->m_sDialog, true);
    }
}

// Strikes escalate. The first repeats the question in quiz mode or says a wrong line otherwise,
// the second moves the highlight with a spoken hint, and the third gives the question up. The quiz
// cap keeps the count at 3 so that the third-strike branch is reached.
void TreasureHunt::WrongAnswer(char const*) {
    PlayEffect("GG_GEN_WA1_SFX_001");
    ++m_iWrong;
    bool const quiz = IsQuiz();
    if (quiz && m_iWrong > 3) {
        m_iWrong = 3;
    }
    if (m_iWrong == 1) {
        if (quiz) {
            events::PlayVoice(Variant("QM_GEN_WRONG_ANS1_001", "QM_GEN_WRONG_ANS1_002"), true);
            RepeatQuestion(true);
        } else {
            events::PlayVoice(Variant("EM_GEN_WRONG_ANS1_001", "EM_GEN_WRONG_ANS1_002"), false);
        }
    } else if (m_iWrong == 2) {
        // Unhighlighting first makes HighlightTarget, which does nothing while something is
        // highlighted, run again and say its hint.
        UnhighlightTarget();
        HighlightTarget(true);
    } else if (m_iWrong == 3) {
        if (quiz) {
            QuizThirdStrike();
            return;
        }
        // Outside quiz mode a third strike drops the question. A find-all hunt moves to the next
        // target; other hunts lose every target and, with m_bSingleTarget cleared, show no fact.
        m_bSingleTarget = false;
        m_iWrong = m_iHints = 0;
        events::PlayVoice("EM_GEN_THUNT_LOGIC_003", false);
        if (m_eType == TH_FIND_ALL) {
            RemoveCurrentTarget();
        } else {
            RemoveAllTargets();
        }
    }
}

void TreasureHunt::QuizThirdStrike() {
    // Gives the question up and draws the next target; the closing line depends on whether any
    // targets remain.
    m_iWrong = m_iHints = 0;
    events::PlayVoice("EM_GEN_THUNT_LOGIC_003", false);
    UnhighlightTarget();
    RemoveCurrentTarget();
    events::PlayVoice(m_lTargets.IsEmpty() ? "QM_GEN_WRONG_ANS3_001" : "QM_GEN_WRONG_ANS3_002",
                      false);
}

void TreasureHunt::EndTest(char const* const name) {
    // The hunt is over when no target is left or, with a positive cap, when the question number,
    // raised on each removal, has passed the cap.
    bool const over = m_lTargets.IsEmpty() ||
                      (m_iMaxQuestions > 0 && m_uiQuestionNo > static_cast<unsigned>(m_iMaxQuestions));
    if (!over) {
        return;
    }
    // Only a single-target hunt keeps the tapped name for its fact; a third strike from Hint
    // passes null and leaves none.
    if (m_bSingleTarget && name != nullptr) {
        delete[] m_sFactName;
        m_sFactName = str::dup(name);
    }
    m_iState = kStateEnding;
}

void TreasureHunt::Hint() {
    // The hint count rises even when the hint is refused for lack of a target or outside the
    // search.
    ++m_iHints;
    if (m_pTarget == nullptr || m_iState != kStateSearch) {
        return;
    }
    // Outside quiz mode every hint shows the compass, repeats the question and moves the
    // highlight.
    if (!IsQuiz()) {
        events::StopVoice();
        CompassHint();
        RepeatQuestion(false);
        UnhighlightTarget();
        HighlightTarget(true);
        return;
    }
    if (Log() != nullptr) {
        Log()->LogHint("", LogNumber());
    }
    events::StopVoice();
    // In quiz mode the first hint only repeats the question. The second counts as a wrong answer
    // and, at three strikes, gives the question up; from the second hint on, the compass and
    // highlight are shown.
    if (m_iHints == 1) {
        RepeatQuestion(false);
        return;
    }
    if (m_iHints == 2) {
        ++m_iWrong;
        if (Log() != nullptr) {
            Log()->LogUserAnswer(false, m_pTarget->m_sName, "", LogNumber());
        }
        if (m_iWrong >= 3) {
            QuizThirdStrike();
            EndTest(nullptr);
            return;
        }
    }
    CompassHint();
    UnhighlightTarget();
    HighlightTarget(true);
}

ZoneHotspot* TreasureHunt::FindTargetHotspot() const {
    // A named target gives the first land hotspot whose view has that name. A type target gives
    // the hotspot of that type nearest the screen centre by squared distance. Example: hotspots at
    // (170,120) and (160,100) give 100 and 400, so the first wins. The globe gives null.
    if (m_pTarget == nullptr || !HasLand()) {
        return nullptr;
    }
    ZoneHotspot* found = nullptr;
    long best = 0;
    ForEach(Manager()->m_plLandHotspots, [&](void* const item) {
        ZoneHotspot* const hotspot = static_cast<ZoneHotspot*>(item);
        if (!m_pTarget->m_bIsType) {
            if (found == nullptr && Same(ViewName(hotspot), m_pTarget->m_sName)) {
                found = hotspot;
            }
            return;
        }
        if (!Same(hotspot->m_szType, m_pTarget->m_sName)) {
            return;
        }
        Vec2D const position = HotspotPosition(hotspot);
        long const dx = position.x.ToInt() - kCentreX;
        long const dy = position.y.ToInt() - kCentreY;
        long const distance = dx * dx + dy * dy;
        if (found == nullptr || distance < best) {
            found = hotspot;
            best = distance;
        }
    });
    return found;
}

void TreasureHunt::CompassHint() const {
    // The compass points from the screen centre to the target's hotspot; on the globe none is
    // found, so no compass shows.
    ZoneHotspot const* const hotspot = FindTargetHotspot();
    if (hotspot != nullptr && CompassRose::m_pInstance != nullptr) {
        CompassRose::m_pInstance->Call(Vec2D(Fixed(kCentreX), Fixed(kCentreY)),
                                       HotspotPosition(hotspot), true, true);
    }
}

void TreasureHunt::HighlightTarget(bool const say) {
    // Does nothing while something is already highlighted, so callers unhighlight first. A target
    // found nowhere leaves no highlight and says nothing.
    if (m_pTarget == nullptr || m_bHighlighted) {
        return;
    }
    char const* odd = nullptr;
    char const* even = nullptr;
    if (HasLand()) {
        ZoneHotspot* const hotspot = FindTargetHotspot();
        if (hotspot == nullptr) {
            return;
        }
        // On the land the sparkle spawns at the target's hotspot and then follows it in Process.
        if (FireworkSplash* const sparkle = Sparkle()) {
            sparkle->UpdateSpawn(kSparkleTime, HotspotPosition(hotspot));
        }
        m_pSparkleHotspot = hotspot;
        odd = "QM_GEN_WRONG_ANS2_001";
        even = "QM_GEN_WRONG_ANS2_002";
    } else {
        EventManager const* const manager = Manager();
        bool* flashing = nullptr;
        // On the globe the first hotspot actor named as the target flashes; the titles are
        // searched only when no hotspot matched.
        ForEach(manager != nullptr ? manager->m_plGlobeHotspots : nullptr, [&](void* const item) {
            GlobeHotspot* const hotspot = static_cast<GlobeHotspot*>(item);
            if (flashing == nullptr && Same(ActorName(hotspot->m_pActor), m_pTarget->m_sName)) {
                flashing = &hotspot->m_bFlashing;
                odd = "QM_GEN_WRONG_ANS2_005";
                even = "QM_GEN_WRONG_ANS2_006";
            }
        });
        ForEach(manager != nullptr && flashing == nullptr ? manager->m_plGlobeTitles : nullptr,
                [&](void* const item) {
                    GlobeTitle* const title = static_cast<GlobeTitle*>(item);
                    if (flashing == nullptr && Same(ActorName(title->m_pActor), m_pTarget->m_sName)) {
                        flashing = &title->m_bFlashing;
                        odd = "QM_GEN_WRONG_ANS2_003";
                        even = "QM_GEN_WRONG_ANS2_004";
                    }
                });
        if (flashing == nullptr) {
            return;
        }
        *flashing = true;
    }
    m_bHighlighted = true;
    PlayEffect("GG_GEN_SPRKLE_SFX_001");
    if (say) {
        events::PlayVoice(Variant(odd, even), true);
    }
}

void TreasureHunt::UnhighlightTarget() {
    // On the land, clearing the sparkle's hotspot is enough. On the globe every hotspot and title
    // stops flashing and gets its own material back, whichever one was lit.
    if (!m_bHighlighted) {
        return;
    }
    m_bHighlighted = false;
    if (HasLand()) {
        m_pSparkleHotspot = nullptr;
        return;
    }
    EventManager const* const manager = Manager();
    if (manager == nullptr) {
        return;
    }
    ForEach(manager->m_plGlobeHotspots, [](void* const item) {
        GlobeHotspot* const hotspot = static_cast<GlobeHotspot*>(item);
        hotspot->m_bFlashing = false;
        SetModelMaterial(hotspot->m_pActor, hotspot->m_szMaterial);
    });
    ForEach(manager->m_plGlobeTitles, [](void* const item) {
        GlobeTitle* const title = static_cast<GlobeTitle*>(item);
        title->m_bFlashing = false;
        SetModelMaterial(title->m_pActor, kTitlesMaterial);
    });
}

// Only visible land images or globe actors change; turning flashing off also restores their own
// icon or material.
void TreasureHunt::FlashAnswerHotspots(bool const on) {
    EventManager const* const manager = Manager();
    if (manager == nullptr) {
        return;
    }
    if (HasLand()) {
        m_bLandHotspotsUsed = true;
        ForEach(manager->m_plLandHotspots, [on](void* const item) {
            ZoneHotspot* const hotspot = static_cast<ZoneHotspot*>(item);
            if (hotspot->m_pImage == nullptr ||
                !hotspot->m_pImage->m_bVisible) {
                return;
            }
            hotspot->m_bFlashing = on;
            if (!on) {
                ShowOwnIcon(hotspot);
            }
        });
        return;
    }
    ForEach(manager->m_plGlobeHotspots, [on](void* const item) {
        GlobeHotspot* const hotspot = static_cast<GlobeHotspot*>(item);
        if (hotspot->m_pActor == nullptr || !hotspot->m_pActor->m_bVisible) {
            return;
        }
        hotspot->m_bFlashing = on;
        if (!on) {
            SetModelMaterial(hotspot->m_pActor, hotspot->m_szMaterial);
        }
    });
    ForEach(manager->m_plGlobeTitles, [on](void* const item) {
        GlobeTitle* const title = static_cast<GlobeTitle*>(item);
        if (title->m_pActor == nullptr || !title->m_pActor->m_bVisible) {
            return;
        }
        title->m_bFlashing = on;
        if (!on) {
            SetModelMaterial(title->m_pActor, kTitlesMaterial);
        }
    });
}

void TreasureHunt::ShowAnswerHotspots() const {
    // A land hotspot stays visible and enabled only if it answers some remaining target, by type
    // or by name or secondary name. Process calls this once, so targets removed later do not hide
    // more hotspots.
    if (!HasLand()) {
        return;
    }
    ForEach(Manager()->m_plLandHotspots, [this](void* const item) {
        ZoneHotspot* const hotspot = static_cast<ZoneHotspot*>(item);
        gui::View* const image = hotspot->m_pImage;
        if (image == nullptr) {
            return;
        }
        bool answers = false;
        for (Wug::ListIterator it = m_lTargets.First(); !it.IsEnd(); ++it) {
            tTarget const* const target = static_cast<tTarget const*>(*it);
            char const* const name = ViewName(hotspot);
            answers = answers ||
                      (target->m_bIsType ? Same(hotspot->m_szType, target->m_sName)
                                         : Same(name, target->m_sName) ||
                                               Same(name, target->m_sSecondary01) ||
                                               Same(name, target->m_sSecondary02));
        }
        image->m_bVisible = answers;
        if (answers) {
            image->Enable();
        } else {
            image->Disable();
        }
    });
}

char const* TreasureHunt::FindHotspotType(char const* const name) {
    // On the land this gives the tapped hotspot's type. On the globe it gives the tapped actor's
    // own name, from the hotspots and then the titles. It gives null when nothing matches.
    EventManager const* const manager = Manager();
    if (manager == nullptr) {
        return nullptr;
    }
    char const* found = nullptr;
    if (HasLand()) {
        m_bLandHotspotsUsed = true;
        ForEach(manager->m_plLandHotspots, [&](void* const item) {
            ZoneHotspot const* const hotspot = static_cast<ZoneHotspot const*>(item);
            if (found == nullptr && Same(ViewName(hotspot), name)) {
                found = hotspot->m_szType;
            }
        });
        return found;
    }
    ForEach(manager->m_plGlobeHotspots, [&](void* const item) {
        GlobeHotspot const* const hotspot = static_cast<GlobeHotspot const*>(item);
        if (found == nullptr && Same(ActorName(hotspot->m_pActor), name)) {
            found = ActorName(hotspot->m_pActor);
        }
    });
    ForEach(found == nullptr ? manager->m_plGlobeTitles : nullptr, [&](void* const item) {
        GlobeTitle const* const title = static_cast<GlobeTitle const*>(item);
        if (found == nullptr && Same(ActorName(title->m_pActor), name)) {
            found = ActorName(title->m_pActor);
        }
    });
    return found;
}

void TreasureHunt::RemoveCurrentTarget() {
    // A first find has already removed every target: there is nothing to remove.
    if (m_pTarget == nullptr) {
        return;
    }
    // The question number rises with each removal. m_pTarget must be in m_lTargets, because it is
    // removed by pointer before being freed.
    ++m_uiQuestionNo;
    m_lTargets.Remove(static_cast<void const*>(m_pTarget));
    FreeTarget(m_pTarget);
    m_pTarget = nullptr;
    if (m_lTargets.IsEmpty()) {
        return;
    }
    m_pTarget = PickTarget();
    // At quiz level 0 the new target is highlighted at once, without a voice.
    if (IsQuiz() && m_iSublevel == 0) {
        HighlightTarget(false);
    }
}

void TreasureHunt::RemoveAllTargets() {
    // Frees every target; m_pTarget pointed into them, so it is nulled.
    while (!m_lTargets.IsEmpty()) {
        FreeTarget(static_cast<tTarget*>(*m_lTargets.First()));
        m_lTargets.Remove(m_lTargets.First());
    }
    m_pTarget = nullptr;
}

void TreasureHunt::CheatWin() {
    // Skips to a win. A quiz passes and unlocks the next quiz, other modes get the land points,
    // and the event ends directly without the outro.
    events::PlayVoice("thatsabsolutely_tam", false);
    if (IsQuiz()) {
        m_eResult = REASON_WON;
        AddPoints(ExplorerPoints::kQuizPassed, 1);
        if (Quizzes() != nullptr) {
            Quizzes()->UnlockNextQuiz();
        }
    } else {
        AwardLandPoints();
    }
    events::SetEventDone();
}
