/*
 * Runs the wrap-up stats screen as a stage machine over m_iStage. Enter loads the StatsScreen,
 * hides its parts, takes any rank text waiting in the quiz system, and finishes at once when there
 * is nothing to show. Process handles input, steps the count-up and the trunk, and queues the
 * voices. AnimFinished moves the stages on as the screen's animations end: the Splat appearing
 * opens the trunk, the Coins fading shows the badges, each Badge fading shows the next one, and
 * the Rank fading leads to the prompt. Call sends GUI calls through the StatsScreen to play again
 * or to decline.
 */
#include "events/QuizOutro.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "progress/EventManagerBase.h"
#include "progress/QuizSystem.h"
#include "shell/GameData.h"
#include "shell/SoundIDs.h"
#include "shell/StateManager.h"
#include "world/ExplorerPoints.h"

#include <cstdint>
#include <initializer_list>

using events::StatsScreen;

namespace {

// The front end's game menu (its FrontendScreen number).
constexpr std::intptr_t kGameMenuScreen = 2;

// The screen number travels as the new state's pointer argument. With no state manager nothing is
// requested.
void RequestGameMenu() {
    if (StateManager::s_pInstance != nullptr) {
        StateManager::s_pInstance->RequestNewState(
            kStateFrontend, reinterpret_cast<void*>(kGameMenuScreen), nullptr);
    }
}

}  // namespace

QuizOutro::QuizOutro(bool const playAgain, bool const second)
    : m_bPlayAgain(playAgain), m_bSecond(second) {}

QuizOutro::~QuizOutro() = default;

// Reads m_bRankPending, so it gives the right answer only after Enter has taken the rank text.
bool QuizOutro::ShouldShowStats() const {
    return events::EventPoints() != 0 || StatsScreen::HasBadgeWaiting() || m_bRankPending ||
           m_bPlayAgain;
}

// Every way out of the outro passes through here. Outside explorer mode, marking the event done is
// all it does.
void QuizOutro::Finish() {
    events::SetEventDone();
    if (events::GameMode() == kModeExplorer) {
        RequestGameMenu();
    }
}

void QuizOutro::Enter() {
    Event::Enter();
    // A layout that fails to load ends the outro before any part is hidden or shown.
    if (!m_cStats.Load(this)) {
        Finish();
        return;
    }
    // Every part starts hidden; the stages then show them one at a time.
    for (char const* const name :
         {"Badge", "Rank", "Yes", "No", "PlayText", "Balloons", "Coins", "PointsText"}) {
        m_cStats.Show(name, false);
    }
    m_cStats.DeselectNo();
    QuizSystem* const quizzes = QuizSystem::m_pInstance;
    // The rank text is taken only once. It is set on the Rank view, freed, and its pointer
    // cleared, so a later outro finds none.
    if (quizzes != nullptr && quizzes->m_szRankText != nullptr) {
        m_bRankPending = true;
        m_cStats.SetText("Rank", quizzes->m_szRankText);
        delete[] quizzes->m_szRankText;
        quizzes->m_szRankText = nullptr;
    }
    // Has to come after the rank check above, because ShouldShowStats reads m_bRankPending.
    if (!ShouldShowStats()) {
        // Never seen: nothing runs on it either.
        m_cStats.Release();
        events::StopVoice();
        Finish();
    }
}

void QuizOutro::Exit() {
    m_cStats.Release();
    events::StopSfx();
    events::StopVoice();
    Event::Exit();
}

void QuizOutro::CheatWin() {
    Finish();
}

void QuizOutro::Render() {
    if (m_cStats.Root() != nullptr) {
        m_cStats.Root()->Render(true);
    }
}

void QuizOutro::Process(math::Fixed const dt) {
    if (!m_cStats.IsLoaded()) {
        return;
    }
    // While the prompt is up, ProcessPrompt returns true once an answer is made. Yes plays again;
    // any other answer closes the trunk.
    if (m_cStats.IsPlayAgainShown()) {
        if (m_cStats.ProcessPrompt(dt)) {
            if (m_cStats.IsYesArmed()) {
                PlayAgain();
            } else {
                m_iStage = kStageTrunkCloses;
            }
        }
    } else if (events::Pressed(io::kButtonA) && m_iStage != kStageWaiting &&
               m_iStage != kStageTrunkCloses) {
        events::StopSfx();
        events::StopVoice();
        if (events::GameMode() == kModeExplorer) {
            Finish();
        } else if (m_bPlayAgain) {
            // A skip made while the trunk is still opening snaps it open, so the prompt appears
            // over an open trunk.
            if (m_iStage == kStageTrunkOpens) {
                m_cStats.ShowTrunkOpen();
            }
            m_iStage = kStagePrompt;
            for (char const* const name : {"Badge", "Rank", "Coins", "PointsText"}) {
                m_cStats.Show(name, false);
            }
            m_cStats.ShowPlayAgain();
        } else {
            events::SetEventDone();
        }
    }
    // The views are updated every frame, including while the prompt is up.
    m_cStats.Root()->Update(dt);
    switch (m_iStage) {
        case kStageCount: {
            unsigned const points = events::EventPoints();
            // StepCount moves the display toward the run's points. Nothing happens until it
            // reports the count reached.
            if (m_cStats.StepCount(points) != StatsScreen::kCountReached) {
                break;
            }
            events::PlayVoice("GG_GEN_NIS_WRAPUP_001", true);
            if (points != 0) {
                GameData::s_pData->QueueNumberSetVo(points);
            } else {
                events::PlayVoice("FE_GEN_GLOBAL_NO_001", true);
            }
            events::PlayVoice(points == 1 ? "GG_GEN_NIS_WRAPUP_017" : "GG_GEN_NIS_WRAPUP_002",
                              true);
            m_iStage = kStageCounted;
            break;
        }
        case kStageCounted:
            // Waits until the queued voices have finished. The Coins "disappear" that follows is
            // what AnimFinished uses to continue to the badges.
            if (!events::IsVoicePlaying()) {
                events::PlaySfx("GG_GEN_NIS_SFX_007");
                m_cStats.PlayAnim("Coins", "disappear", "Splat");
                m_cStats.PlayAnim("PointsText", "disappear", "Splat");
                m_iStage = kStageWaiting;
            }
            break;
        case kStageTrunkOpens:
            // Once the trunk is open, the order is points first, then badges, then AfterBadges.
            if (!m_cStats.StepTrunkOpen(dt)) {
                break;
            }
            if (events::EventPoints() != 0) {
                m_iStage = kStageCount;
                m_cStats.Show("Coins", true);
                m_cStats.Show("PointsText", true);
            } else if (StatsScreen::HasBadgeWaiting()) {
                m_iStage = kStageBadges;
                ShowBadge();
            } else {
                AfterBadges();
            }
            break;
        case kStageTrunkCloses:
            // The outro ends only after the closing animation reports that it is done.
            if (m_cStats.StepTrunkClose(dt)) {
                Finish();
            }
            break;
        default:
            break;
    }
}

void QuizOutro::AfterBadges() {
    if (m_bRankPending) {
        m_iStage = kStageRank;
        ShowRank();
    } else {
        PromptStep();
    }
}

void QuizOutro::PromptStep() {
    if (m_bPlayAgain) {
        m_iStage = kStagePrompt;
        m_cStats.ShowPlayAgain();
    } else {
        m_iStage = kStageTrunkCloses;
    }
}

bool QuizOutro::ShowBadge() {
    return m_cStats.ShowBadge();
}

void QuizOutro::ShowRank() {
    GameData const* const data = GameData::s_pData;
    // With a pack directory set, the rank is skipped even though m_bRankPending is set.
    if (data != nullptr && data->m_szPackDir != nullptr) {
        // A pack has no ranks of its own to announce: the outro goes straight on.
        PromptStep();
        return;
    }
    m_cStats.Show("Rank", true);
    gui::View* const rank = m_cStats.Find("Rank");
    if (rank != nullptr) {
        // The Rank view starts at zero scale before its "appear" animation plays.
        rank->m_vScale.x = 0;
        rank->m_vScale.y = 0;
    }
    m_cStats.PlayAnim("Rank", "appear");
    events::PlaySfx("QM_GEN_NIS_SFX_001");
    events::PlayVoice("GG_GEN_NIS_WRAPUP_005", false);
    events::PlayVoice("GG_GEN_NIS_WRAPUP_006", true);
    QuizSystem const* const quizzes = QuizSystem::m_pInstance;
    char id[24];
    // The rank's sound ID is the prefix numbered from 1. Rank index 0 gives number 1, and index 0
    // is also used when no quiz system exists.
    FormatNumberedSoundID(id, sizeof(id), "FE_GEN_QUIZ_RANK_",
                          (quizzes != nullptr ? quizzes->GetCurrentRankIndex() : 0) + 1);
    events::PlayVoice(id, true);
}

void QuizOutro::PlayAgain() {
    // The new tally starts in every mode. Outside quiz and training mode, nothing else changes and
    // the stage stays as it was.
    events::StartNewTally();
    int const mode = events::GameMode();
    if (mode == kModeQuiz) {
        QuizSystem const* const quizzes = QuizSystem::m_pInstance;
        QuizSystem::Quiz const* const quiz = quizzes != nullptr ? quizzes->m_pCurrentQuiz : nullptr;
        if (quiz == nullptr || EventManagerBase::s_pInstance == nullptr) {
            DebugPrintf("QuizOutro: no current quiz to play again\n");
            m_iStage = kStageTrunkCloses;
            return;
        }
        // The quiz is played again by resetting the current event under the quiz's own name.
        EventManagerBase::s_pInstance->ResetCurrentEvent(quiz->m_szName);
    } else if (mode == kModeTraining) {
        m_iStage = kStageTrunkCloses;
        // Training mode closes the trunk and leaves the replay to the flag in the game data.
        GameData::s_pData->m_bTrainingReplay = true;
    }
}

bool QuizOutro::Call(char const* const function, gui::Param const*, int) {
    // Always returns true, whatever the StatsScreen makes of the call.
    switch (m_cStats.Call(function)) {
        case StatsScreen::kAnswerPlayAgain:
            PlayAgain();
            break;
        case StatsScreen::kAnswerDecline:
            m_iStage = kStageTrunkCloses;
            break;
        default:
            break;
    }
    return true;
}

void QuizOutro::AnimFinished(gui::View* const view, char const* const anim) {
    // Only the pairs of view name and animation tested below have any effect.
    if (view == nullptr || anim == nullptr) {
        return;
    }
    char const* const name = view->GetName();
    bool const disappear = str::cmp(anim, "disappear") == 0;
    if (str::cmp(anim, "appear") == 0 && str::cmp(name, "Splat") == 0) {
        m_iStage = kStageTrunkOpens;
        events::PlaySfx("GG_GEN_NIS_SFX_005");
    } else if (disappear && str::cmp(name, "Coins") == 0) {
        if (StatsScreen::HasBadgeWaiting()) {
            m_iStage = kStageBadges;
            ShowBadge();
        } else {
            AfterBadges();
        }
    } else if (disappear && str::cmp(name, "Badge") == 0) {
        // ShowBadge returns false when no badge is left, and the outro then goes on past the
        // badges.
        if (!ShowBadge()) {
            AfterBadges();
        }
    } else if (disappear && str::cmp(name, "Rank") == 0) {
        PromptStep();
    }
}
