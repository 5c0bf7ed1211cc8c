/*
 * Drives one question-and-answer minigame as an event through a state machine. Enter loads the
 * layout, the hint image and the questions, then InitRound sets up a question and enters MG_INTRO,
 * which plays voice lines step by step before MG_PLAY, where the clock runs and RightAnswer,
 * WrongAnswer and Hint move the round on. Timeouts, losses and wins pass through UpdateEndGame to
 * MG_FINISH, either directly or via MG_QUIZ_RESULT, which grades a quiz and layers a QuizOutro.
 * MG_FINISH fades out and hands control back with SetEventDone. The voice id lists hold heap
 * strings that ClearContent frees, and the game mode (quiz, mission or training) decides timing,
 * scoring and logging throughout.
 */
#include "events/Minigame.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "events/EventManager.h"
#include "events/GameState.h"
#include "events/QuizOutro.h"
#include "events/StatsScreen.h"
#include "gfx/FadeScreen.h"
#include "gui/Animation.h"
#include "gui/Event.h"
#include "gui/Image.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "progress/BadgeSystem.h"
#include "progress/EventManagerBase.h"
#include "progress/QuizSystem.h"
#include "shell/GameData.h"
#include "shell/SoundIDs.h"
#include "world/ExplorerPoints.h"
#include "xml/Document.h"
#include "xml/Element.h"
#include "shell/FireworkSplash.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using math::Fixed;

namespace {

// The direction, A and B buttons. Pressing one during play draws a wrong-control line.
constexpr ButtonMask kControlButtons =
    io::kButtonLeft | io::kButtonRight | io::kButtonUp | io::kButtonDown | io::kButtonA |
    io::kButtonB;

GameData* Data() {
    return GameData::s_pData;
}

CLogger* Log() {
    return CLogger::m_pInstance;
}

void PlaySfx(char const* const id, bool const loop = false) {
    events::PlaySfx(id, loop);
}

void PlayVoice(char const* const id) {
    events::PlayVoice(id, false);
}

// The first id when rand() is odd, the second when it is even.
char const* Either(char const* const odd, char const* const even) {
    return (std::rand() & 1) != 0 ? odd : even;
}

// Builds an id from the stem and the number into a buffer of kVoiceIDSize bytes, then plays it.
void PlayNumberedVoice(char const* const stem, int const number) {
    char id[Minigame::kVoiceIDSize];
    FormatNumberedSoundID(id, sizeof id, stem, static_cast<unsigned>(number));
    PlayVoice(id);
}

void LevelUp(bool const up) {
    events::ChangeQuizLevel(up);
}

void UnlockNextQuiz() {
    if (QuizSystem::m_pInstance != nullptr) {
        QuizSystem::m_pInstance->UnlockNextQuiz();
    }
}

void AddPoints(int const type) {
    if (ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->AddPoints(type, 1);
    }
}

void QuizWonSounds() {
    PlaySfx("QM_GEN_QUIZW_SFX_001");
    events::PlayVoice(Either("QM_GEN_QUIZ_WON_001", "QM_GEN_QUIZ_WON_002"), true);
}

bool Quiz() {
    return events::GameMode() == kModeQuiz;
}

bool Training() {
    return events::GameMode() == kModeTraining;
}

}  // namespace

Minigame::Minigame(Names const& names, char const* const gameID, int const logID)
    : m_iLogID(logID), m_cNames(names) {
    // A null game id is stored as an empty one.
    str::cpy(m_aGameID, sizeof m_aGameID, gameID != nullptr ? gameID : "");
}

// The view and hint are freed here too, for an event destroyed without Exit. Exit nulls both, so
// nothing is freed twice.
Minigame::~Minigame() {
    ClearContent();
    gui::View::Destroy(m_pView);
    delete m_pHint;
}

gui::View* Minigame::Find(char const* const name) const {
    return m_pView != nullptr ? m_pView->GetSubview(name) : nullptr;
}

void Minigame::Enter() {
    Event::Enter();
    DebugPrintf("%s\n", m_cNames.m_szEnterLine);
    if (Log() != nullptr) {
        Log()->LogGameAreaStart(m_cNames.m_szArea);
    }
    GameData* const data = Data();
    if (data != nullptr && m_cNames.m_bStopMusic) {
        data->StopBGMusic();
    }
    // Stays empty in other modes, so the gadget start is then logged with no level.
    char level[16] = "";
    int const mode = events::GameMode();
    if (mode == kModeQuiz) {
        if (data != nullptr) {
            data->PlayBGMByID("MG_GEN_MINIG_MUSIC_003", true);
        }
        if (QuizSystem::m_pInstance != nullptr) {
            QuizSystem::m_pInstance->PlayCurrentQuizName();
            // The quiz level is 0-based. Sublevels 0 and 1 run untimed and 2 runs timed (see
            // UpdateGame). The log shows it 1-based, so sublevel 2 is logged as "3".
            m_iSublevel = QuizSystem::m_pInstance->m_iQuizLevel;
        }
        std::snprintf(level, sizeof level, "%d", m_iSublevel + 1);
    } else if (mode == kModeMission || mode == kModeTraining) {
        if (data != nullptr) {
            data->PlayBGMByID(m_cNames.m_szMissionMusic, true);
        }
        // Missions and training always play as sublevel 2, the timed one, and are logged as level
        // "1".
        m_iSublevel = 2;
        str::cpy(level, sizeof level, "1");
    }
    if (Log() != nullptr) {
        Log()->LogGadgetStart(m_cNames.m_szArea, level);
    }

    m_pView = gui::View::LoadFromXml(m_cNames.m_szLayout);
    if (m_pView == nullptr) {
        // Nothing to show or answer: back to the event manager at once.
        DebugPrintf("\nMinigame: no layout %s\n", m_cNames.m_szLayout);
        m_eState = MG_DONE;
        events::SetEventDone();
        return;
    }
    // Layout calls come back to Call on this object.
    m_pView->m_pController = this;
    m_pTimerFluid = Find("timer_fluid");
    m_pStylus = Find("stylus");
    if (m_pStylus != nullptr) {
        m_pStylus->m_bVisible = false;
    }
    m_pHint = new gui::Image(kHintPicture, nullptr, nullptr, false);
    m_pHint->m_bVisible = false;
    m_pHint->m_vPos.x = kHintLeft;
    m_pHint->m_vPos.y = kHintTop;
    m_pHint->PositionChanged();
    // The blink animation is built once and shared by every view given to Blink.
    BuildBlink();

    bool const quiz = mode == kModeQuiz;
    // A stored quiz time above zero replaces the default; zero or less keeps kDefaultTimeLimit.
    m_fBaseTimeLimit = kDefaultTimeLimit;
    if (quiz && QuizSystem::m_pInstance != nullptr) {
        Fixed const stored = QuizSystem::m_pInstance->GetPlayerTimeInCurrQuiz();
        if (stored > 0) {
            m_fBaseTimeLimit = stored;
        }
    }
    // A failed load and an empty question set both end the event at once, as a missing layout
    // does.
    if (!LoadContent(quiz) || QuestionCount() == 0) {
        DebugPrintf("\nMinigame: no questions for %s in %s\n", m_aGameID, ContentFile(quiz));
        m_eState = MG_DONE;
        events::SetEventDone();
        return;
    }
    // The quiz intro lines are queued before InitRound, so that step 0 of UpdateIntro plays them
    // first.
    if (quiz) {
        BuildQuizIntro();
    }
    InitRound();
    if (BadgeSystem::m_pInstance != nullptr) {
        BadgeSystem::m_pInstance->MinigamePlayed(m_cNames.m_szBadge);
    }
}

void Minigame::BuildQuizIntro() {
    // A negative count builds no intro and leaves m_bQuizIntro false.
    int const number = QuizIntroNumber();
    if (number < 0) {
        return;
    }
    m_uiQuizIntroCount = static_cast<unsigned>(number);
    m_lQuizIntro.Add(str::dup("QM_GEN_QUIZ_INTRO_001"));
    char id[kVoiceIDSize] = "";
    // Counts up to kQuizCountLines get a numbered line. Above that the entry stays "", and
    // PlayNextQuizIntro plays it as a queued number set.
    if (m_uiQuizIntroCount <= kQuizCountLines) {
        FormatNumberedSoundID(id, sizeof id, "GG_GEN_NUM_DATA_", m_uiQuizIntroCount);
    }
    m_lQuizIntro.Add(str::dup(id));
    m_lQuizIntro.Add(str::dup("QM_GEN_QUIZ_INTRO_002"));
    m_bQuizIntro = true;
}

void Minigame::InitRound() {
    // Past the last question nothing is set up and the state is left as it is.
    if (m_uiQuestion >= QuestionCount()) {
        return;
    }
    ClearStrings(m_lQuestionVO);
    events::StopSfx();
    // Per-round values are reset here. Hints, score and clock survive only when KeepsHints,
    // CarriesScore or CarriesClock say so.
    m_iTotal = AnswersNeeded();
    m_fTimeLimit = m_fBaseTimeLimit;
    // The first intro step waits one second.
    m_fStepTimer = 1;
    m_bSparkle = m_bTimeLow = m_bFadePending = false;
    m_iWrong = m_iStep = m_iVoice = 0;
    if (!KeepsHints()) {
        m_iHints = 0;
    }
    if (!CarriesScore()) {
        m_iRight = 0;
    }
    if (!CarriesClock()) {
        m_fElapsed = 0;
    }
    m_eState = MG_INTRO;
    if (m_pTimerFluid != nullptr) {
        m_pTimerFluid->m_vScale.x = 1;
    }
    if (FadeScreen::m_pInstance != nullptr) {
        FadeScreen::m_pInstance->SetFadeIn(false, Fixed(0.35));
    }
    char const* const voice = SetupQuestion(m_uiQuestion);
    m_lQuestionVO.Add(str::dup(voice != nullptr ? voice : ""));
    // The first-time flag sends play to the tutorial before the round lines. EndTutorial clears
    // the flag and runs InitRound again.
    if (FirstTimeFlag()) {
        m_eState = MG_TUTORIAL;
        return;
    }
    // Quiz sublevels 0 and 1 hide the timer, and sublevel 0 also shows the sparkles from the
    // start.
    if (Quiz() && m_iSublevel != 2) {
        for (char const* const name : {"timer_fluid", "timer_frame", "timer_text"}) {
            if (gui::View* const view = Find(name)) {
                view->m_bVisible = false;
            }
        }
        if (m_iSublevel == 0) {
            m_bSparkle = SetupSparklePos();
        }
    }
    DebugPrintf("\nCurrent SubLevel = %d\n", m_iSublevel + 1);
    WriteRoundLines();
}

void Minigame::Process(Fixed const dt) {
    if (m_pHint != nullptr) {
        m_pHint->Update(dt);
    }
    if (m_pView != nullptr) {
        m_pView->Update(dt);
    }
    FadeScreen* const fade = FadeScreen::m_pInstance;
    // Once MG_FINISH has started a fade-out and it reaches zero alpha, the fade-in starts. This
    // happens only once, because the flag is cleared.
    if (m_bFadePending && fade != nullptr && fade->IsFadeOut() && fade->GetAlpha() <= 0) {
        m_bFadePending = false;
        fade->SetFadeIn(true, 1);
    }
    switch (m_eState) {
    case MG_INTRO:
        UpdateIntro(dt);
        break;
    case MG_TUTORIAL:
        UpdateTutorial(dt);
        break;
    case MG_PLAY:
        UpdateGame(dt);
        break;
    case MG_TIMEOUT:
    case MG_LOST:
    case MG_WON:
    case MG_FINISH:
    case MG_QUIZ_RESULT:
        UpdateEndGame(dt);
        break;
    default:
        break;
    }
    GameData* const data = Data();
    if (m_bSparkle) {
        // Without the bursts no particle is alive.
        bool alive = false;
        if (data != nullptr && data->m_pFireworks[0] != nullptr) {
            for (int i = 0; i < Bursts(); ++i) {
                if (data->m_pFireworks[i] != nullptr) {
                    data->m_pFireworks[i]->Update(dt);
                }
            }
            // Only the first burst's particles are read. Once none of them is alive, the sparkles
            // are no longer updated or drawn.
            for (bool const particle : data->m_pFireworks[0]->m_abAlive) {
                alive = alive || particle;
            }
        }
        m_bSparkle = alive;
    }
    // While a voice is still playing no line is added, so wrong-control lines never overlap.
    if (m_eState == MG_PLAY && (io::Input::s_uiQuery & kControlButtons) != 0 &&
        !events::IsVoicePlaying()) {
        PlayVoice(Either("MG_GEN_WRONG_CONTRL_001", "MG_GEN_WRONG_CONTRL_002"));
    }
}

void Minigame::Render() {
    if (m_pView != nullptr) {
        m_pView->Render(true);
    }
    if (m_pHint != nullptr) {
        m_pHint->Render(true);
    }
    GameData* const data = Data();
    if (m_bSparkle && data != nullptr) {
        for (int i = 0; i < Bursts(); ++i) {
            if (data->m_pFireworks[i] != nullptr) {
                data->m_pFireworks[i]->Draw();
            }
        }
    }
}

int Minigame::Bursts() const {
    int const bursts = SparkleBursts();
    // Clamped to 0 to kFireworkCount, so the m_pFireworks loops stay inside the array whatever
    // SparkleBursts returns.
    return bursts < 0 ? 0 : bursts > GameData::kFireworkCount ? GameData::kFireworkCount : bursts;
}

bool Minigame::PlayNext(Wug::List<char*> const& list) {
    // m_iVoice is the one cursor shared by every list, and callers reset it to 0 before a new
    // list. Returns false when the list is used up, which tells the intro and end steps to move
    // on.
    if (static_cast<unsigned>(m_iVoice) >= list.m_uiCount) {
        return false;
    }
    PlayVoice(list[static_cast<unsigned>(m_iVoice)]);
    ++m_iVoice;
    return true;
}

bool Minigame::PlayNextQuizIntro() {
    unsigned const entry = static_cast<unsigned>(m_iVoice);
    // Only an empty entry is treated apart; any other entry, and the end of the list, go through
    // PlayNext.
    if (entry >= m_lQuizIntro.m_uiCount || m_lQuizIntro[entry][0] != '\0') {
        return PlayNext(m_lQuizIntro);
    }
    // The lines past twenty name the tens and the hundred ("GG_GEN_NUM_DATA_021" is thirty):
    // the number lines put them together.
    ++m_iVoice;
    events::StopVoice();
    if (Data() != nullptr) {
        Data()->QueueNumberSetVo(m_uiQuizIntroCount);
    }
    return true;
}

void Minigame::UpdateIntro(Fixed const dt) {
    // A step waits for both the timer and the current voice. PlayNext sets no timer, so the lines
    // of one step follow each other directly.
    m_fStepTimer -= dt;
    if (m_fStepTimer <= 0 && !events::IsVoicePlaying()) {
        switch (m_iStep) {
        case 0:
            // Step 0 plays the quiz intro. When it ends, or when there is none, the cursor is
            // reset and step 1 starts after half a second.
            if (!m_bQuizIntro || !PlayNextQuizIntro()) {
                m_iStep = 1;
                m_fStepTimer = Fixed(0.5);
                m_iVoice = 0;
                m_bQuizIntro = false;
            }
            break;
        case 1:
        case 2: {
            Wug::List<char*> const* const lines = IntroLines(m_iStep);
            // Steps 1 and 2 play the lists from IntroLines. A null or used-up list moves on to the
            // next step.
            if (lines == nullptr || !PlayNext(*lines)) {
                ++m_iStep;
                m_iVoice = 0;
            }
            break;
        }
        case 3:
            m_eState = MG_PLAY;
            m_iStep = 0;
            // Sparkles shown after a first hint are cleared when play begins again.
            if (m_bSparkle && m_iHints > 0) {
                m_bSparkle = false;
            }
            break;
        // Reached from UpdateEndGame after a timeout or a loss: the round is set up again and the
        // intro starts over.
        case kStepRestart:
            InitRound();
            m_iStep = 0;
            break;
        default:
            break;
        }
    }
    ProcessTouch(dt);
}

void Minigame::UpdateTutorial(Fixed const dt) {
    m_fStepTimer -= dt;
    if (m_fStepTimer <= 0 && !events::IsVoicePlaying()) {
        TutorialStep();
    }
}

void Minigame::EndTutorial() {
    // FirstTimeFlag yields an assignable flag, so this clears the stored flag itself and the
    // tutorial does not come back.
    FirstTimeFlag() = false;
    InitRound();
}

void Minigame::HintToTimer() {
    if (m_pHint != nullptr) {
        m_pHint->RemoveAllAnimations();
        m_pHint->FadeOut(Fixed(0.5), 1, nullptr, nullptr);
    }
    Blink(m_pTimerFluid);
}

void Minigame::FinishTutorial() {
    if (m_pTimerFluid != nullptr) {
        m_pTimerFluid->RemoveAllAnimations();
        m_pTimerFluid->FadeIn(Fixed(0.5), 1, nullptr, nullptr);
    }
    if (m_pHint != nullptr) {
        m_pHint->m_bVisible = false;
    }
    m_iStep = 0;
    EndTutorial();
}

void Minigame::UpdateGame(Fixed const dt) {
    // Quiz sublevels 0 and 1 have no clock; every other case is timed.
    bool const timed = !Quiz() || m_iSublevel >= 2;
    if (timed) {
        if (m_fElapsed > m_fTimeLimit) {
            PlaySfx("QM_GEN_QUIZL_SFX_001");
            PlayVoice(Either("MG_GEN_TIME_OUT_001", "MG_GEN_TIME_OUT_002"));
            m_eState = MG_TIMEOUT;
            if (Data() != nullptr) {
                Data()->StopSFXIfPlaying("GG_GEN_TIMEL_SFX_001");
            }
        } else {
            if (m_pTimerFluid != nullptr && m_fTimeLimit != 0) {
                // The width is set before dt is added. With a 20-second limit and 5 seconds
                // elapsed, the fluid is 0.75 wide. The test against zero keeps the division valid.
                m_pTimerFluid->m_vScale.x = (m_fTimeLimit - m_fElapsed) / m_fTimeLimit;
            }
            m_fElapsed += dt;
            // The low-time warning comes once per round, at three quarters of the limit (15 of 20
            // seconds, for example). Its looping sound is stopped when time runs out.
            if (!m_bTimeLow && m_fElapsed >= m_fTimeLimit * Fixed(0.75)) {
                if (Data() != nullptr) {
                    Data()->PlaySFXByID("GG_GEN_TIMEL_SFX_001", false, true,
                                        m_cNames.m_iLowTimeVolume);
                }
                PlayVoice(Either("MG_GEN_TIME_LOW_001", "MG_GEN_TIME_LOW_002"));
                m_bTimeLow = true;
            }
        }
    }
    ProcessTouch(dt);
}

bool Minigame::SetupSparklePos() {
    // False when the game offers no sparkle points. Callers store the result in m_bSparkle, so
    // nothing is drawn then.
    if (!SparklePoints(m_vSparkle[0], m_vSparkle[1])) {
        return false;
    }
    GameData* const data = Data();
    if (data != nullptr) {
        for (int i = 0; i < Bursts(); ++i) {
            if (data->m_pFireworks[i] != nullptr) {
                data->m_pFireworks[i]->UpdateSpawn(5, m_vSparkle[i]);
            }
        }
    }
    PlaySfx("GG_GEN_SPRKLE_SFX_001");
    return true;
}

void Minigame::LogUserAnser(bool const right, bool const hinted) {
    if (Log() == nullptr) {
        return;
    }
    // Outside quizzes the texts are empty and the base log id is used. In a quiz the sublevel is
    // added to the id.
    if (!Quiz()) {
        Log()->LogUserAnswer(right, "", "", m_iLogID);
        return;
    }
    char question[kVoiceIDSize] = "";
    char answer[kVoiceIDSize] = "";
    AnswerTexts(hinted, question, answer);
    // A hinted answer is logged with the question but no answer text.
    if (hinted) {
        answer[0] = '\0';
    }
    Log()->LogUserAnswer(right, question, answer, m_iLogID + m_iSublevel);
}

void Minigame::RightAnswer() {
    PlaySfx("GG_GEN_CA_SFX_001");
    LogUserAnser(true, false);
    ++m_iRight;
    // The round is won once the right answers reach AnswersNeeded.
    if (m_iRight >= m_iTotal) {
        m_eState = MG_WON;
    }
}

void Minigame::PlayThirdWrongVoice(int const r) {
    if (Quiz()) {
        PlayVoice("QM_GEN_WRONG_ANS3_001");
    } else {
        PlayNumberedVoice(Training() ? "TM_GEN_WRONG_ANS3_" : "MG_GEN_WRONG_ANS3_", r);
    }
}

void Minigame::WrongAnswer() {
    ++m_iWrong;
    LogUserAnser(false, false);
    // 1 or 2, choosing between two numbered lines.
    int const r = std::rand() % 2 + 1;
    // The first wrong answer replays the intro and so the question. The second shows the sparkles.
    // The third or later loses the question.
    if (m_iWrong == 1) {
        PlaySfx("GG_GEN_WA1_SFX_001");
        PlayNumberedVoice("MG_GEN_WRONG_ANS1_", r);
        m_iStep = 0;
        m_eState = MG_INTRO;
    } else if (m_iWrong == 2) {
        PlaySfx("GG_GEN_WA1_SFX_002");
        PlayNumberedVoice("MG_GEN_WRONG_ANS2_", r);
        m_bSparkle = SetupSparklePos();
    } else {
        PlaySfx("GG_GEN_WA1_SFX_003");
        PlayThirdWrongVoice(r);
        m_bSparkle = false;
        m_eState = MG_LOST;
    }
}

void Minigame::Hint() {
    // Ignored outside play and while sparkles already show.
    if (m_eState != MG_PLAY || m_bSparkle) {
        return;
    }
    if (Log() != nullptr) {
        Log()->LogHint("", Quiz() ? m_iLogID + m_iSublevel : m_iLogID);
    }
    ++m_iHints;
    // The first hint only replays the question. Each later hint shows sparkles and counts as a
    // wrong answer, logged as hinted, and HintLoses decides whether it ends the question.
    if (m_iHints == 1) {
        m_iStep = 0;
        m_eState = MG_INTRO;
        return;
    }
    m_bSparkle = true;
    ++m_iWrong;
    LogUserAnser(false, true);
    int const r = std::rand() % 2 + 1;
    if (HintLoses()) {
        PlaySfx("GG_GEN_WA1_SFX_003");
        PlayThirdWrongVoice(r);
        m_eState = MG_LOST;
    } else {
        SetupSparklePos();
        PlayVoice("MG_GEN_WRONG_ANS2_001");
    }
}

void Minigame::Lose() {
    m_eResult = REASON_LOST;
    m_eState = MG_FINISH;
    m_fStepTimer = Fixed(0.5);
}

void Minigame::UpdateEndGame(Fixed const dt) {
    m_fStepTimer -= dt;
    // Each end state waits for its timer and for the current voice before it acts.
    if (m_fStepTimer > 0 || events::IsVoicePlaying()) {
        return;
    }
    switch (m_eState) {
    case MG_TIMEOUT:
        // Training loses on a timeout. Elsewhere the question restarts, and from the second
        // timeout on the base limit grows by kTimeoutGrowth for the rest of the game.
        if (Training()) {
            Lose();
            break;
        }
        ++m_iTimeouts;
        m_fStepTimer = 1;
        m_eState = MG_INTRO;
        m_iStep = kStepRestart;
        if (m_iTimeouts > 1) {
            m_fBaseTimeLimit += kTimeoutGrowth;
        }
        RestartQuestion(true);
        break;
    case MG_LOST:
        PlaySfx("QM_GEN_QUIZL_SFX_001");
        // A quiz moves on to the next question after a loss. Other modes restart the same question
        // while m_uiQuestion is below the count.
        if (Quiz()) {
            ++m_uiQuestion;
        }
        if (Training()) {
            Lose();
        } else if (m_uiQuestion < QuestionCount()) {
            RestartQuestion(false);
            m_eState = MG_INTRO;
            m_iStep = kStepRestart;
            m_fStepTimer = 1;
        } else if (Quiz()) {
            m_eState = MG_QUIZ_RESULT;
        } else {
            Lose();
        }
        break;
    case MG_WON:
        // Plays one end line per call while m_lEndVO has lines left; the grading below runs once
        // the list is used up.
        if (PlayNext(m_lEndVO)) {
            break;
        }
        // Graded by the wrong answers, 0 to 2. Hints can take them to three (two wrong answers
        // and a second hint): such a win has no grade and earns nothing.
        if (events::GameMode() == kModeMission && m_iWrong >= 0 && m_iWrong <= 2) {
            AddPoints(ExplorerPoints::kMinigameGrade0 + m_iWrong);
        }
        if (Quiz()) {
            m_eState = MG_QUIZ_RESULT;
        } else {
            m_eResult = REASON_WON;
            m_fStepTimer = Fixed(0.5);
            m_eState = MG_FINISH;
            WonOutsideQuiz();
        }
        if (BadgeSystem::m_pInstance != nullptr) {
            BadgeSystem::m_pInstance->MinigameWon(m_cNames.m_szBadge);
        }
        break;
    case MG_FINISH:
        // PlayAgainInPlace can keep the event running. Otherwise the screen fades out, the event
        // is marked done, and music and effects stop.
        if (PlayAgainInPlace()) {
            break;
        }
        m_bFadePending = true;
        if (FadeScreen::m_pInstance != nullptr) {
            FadeScreen::m_pInstance->SetFadeIn(false, 1);
        }
        events::SetEventDone();
        m_iVoice = 0;
        m_eState = MG_DONE;
        if (Data() != nullptr) {
            Data()->StopBGMusic();
        }
        events::StopSfx();
        break;
    case MG_QUIZ_RESULT:
        QuizResult();
        break;
    default:
        break;
    }
}

void Minigame::QuizResult() {
    bool playAgain = true;
    int right = 0;
    int total = 0;
    QuizScore(right, total);
    // No question asked gives no result.
    if (total > 0) {
        // This is right/total as a 16.16 fraction. For 3 right of 4: (3 << 32) / (4 << 16) =
        // 49152, which is 0.75. All answers right gives exactly 0x10000.
        std::int64_t const raw = (static_cast<std::int64_t>(right) << 32) /
                                 (static_cast<std::int64_t>(total) << 16);
        bool const whole = raw == 0x10000;
        switch (m_iSublevel) {
        // Sublevel 0 passes only above kPassRaw and then moves the level up. Sublevels 1 and 2
        // pass at kPassRaw or more, and at kFailRaw or less they move the level down.
        case 0:
            if (raw > kPassRaw) {
                AddPoints(ExplorerPoints::kQuizPassed);
                PlayVoice("QM_GEN_QUIZ_LOST_004");
                LevelUp(true);
                QuizWonSounds();
                m_eResult = REASON_WON;
            } else {
                PlaySfx("QM_GEN_QUIZL_SFX_001");
                m_eResult = REASON_LOST;
            }
            break;
        case 1:
        case 2:
            if (raw >= kPassRaw) {
                AddPoints(ExplorerPoints::kQuizPassed);
                // Sublevel 1 moves up only with every answer right. Sublevel 2 stores the passed
                // time for this quiz.
                if (m_iSublevel == 1 && whole) {
                    LevelUp(true);
                }
                if (m_iSublevel == 2) {
                    m_fQuizTime = PassedQuizTime();
                    if (QuizSystem::m_pInstance != nullptr) {
                        QuizSystem::m_pInstance->SetPlayerTimeInCurrQuiz(m_fQuizTime);
                    }
                    QuizTimeStored();
                }
                UnlockNextQuiz();
                if (m_iSublevel == 2 || whole) {
                    QuizWonSounds();
                }
                m_eResult = REASON_WON;
                // A pass on sublevel 1 or 2 builds the outro with playAgain false.
                playAgain = false;
            } else if (raw <= kFailRaw) {
                LevelUp(false);
                PlaySfx("QM_GEN_QUIZL_SFX_001");
                m_eResult = REASON_LOST;
            } else if (m_iSublevel == 2 && MiddleResultLoses()) {
                m_eResult = REASON_LOST;
            }
            break;
        default:
            break;
        }
    }
    // The outro is layered over this event, which then finishes after half a second.
    AddLayered(new QuizOutro(playAgain, true));
    m_fStepTimer = Fixed(0.5);
    m_eState = MG_FINISH;
}

void Minigame::AddLayered(Event* const outro) {
    // Without an event manager the outro is deleted here, so ownership either passes on or ends.
    if (EventManager::m_pInstance != nullptr) {
        EventManager::m_pInstance->AddLayeredEvent(outro);
    } else {
        delete outro;
    }
}

bool Minigame::Call(char const* const function, gui::Param const* const params, int const count) {
    // Layout calls are taken only during the intro and play; at other times they return false.
    if (m_eState != MG_INTRO && m_eState != MG_PLAY) {
        return false;
    }
    gui::View* view = nullptr;
    // A first string parameter must name a view of the layout. Without such a parameter, TakeCall
    // gets a null view.
    if (count > 0 && params != nullptr && params[0].m_iType == gui::Param::kString) {
        view = Find(params[0].m_sText);
        if (view == nullptr) {
            DebugPrintf("\nMinigame: %s names no view\n", function != nullptr ? function : "");
            return false;
        }
    }
    return TakeCall(function, view);
}

void Minigame::CheatWin() {
    // Skips the game: the next quiz is unlocked and the win badge given, but no points are added.
    UnlockNextQuiz();
    if (BadgeSystem::m_pInstance != nullptr) {
        BadgeSystem::m_pInstance->MinigameWon(m_cNames.m_szBadge);
    }
    if (Data() != nullptr) {
        Data()->StopBGMusic();
    }
    events::StopVoice();
    events::SetEventDone();
}

void Minigame::ClearContent() {
    ClearStrings(m_lQuestionVO);
    ClearStrings(m_lQuizIntro);
    ClearStrings(m_lIntroVO);
    ClearStrings(m_lEndVO);
}

void Minigame::BuildBlink() {
    // The chain fades out over a quarter second, waits two seconds, then fades back in from the
    // current alpha. The whole chain is kept as the shared m_pBlinkAnim.
    gui::FadeAnim* const out = new gui::FadeAnim(1, 0);
    out->SetDuration(Fixed(0.25));
    out->SetType(gui::Animation::kLoop);
    gui::DelayAnim* const pause = new gui::DelayAnim();
    pause->SetDuration(2);
    gui::FadeAnim* const back = new gui::FadeAnim(0, 1);
    back->m_bFromCurrent = true;
    back->SetDuration(Fixed(0.25));
    pause->ChainAnim(Wug::sptr<gui::Animation>(back));
    out->ChainAnim(Wug::sptr<gui::Animation>(pause));
    m_pBlinkAnim = Wug::sptr<gui::Animation>(out);
}

// The name "BlendAnim" lets StartBlend remove a running blend before adding a new one.
Wug::sptr<gui::Animation> Minigame::MakeBlend(gfx::Color3 const& from, gfx::Color3 const& to) {
    gui::ColorBlendAnim* const anim = new gui::ColorBlendAnim;
    anim->m_start = from;
    anim->m_end = to;
    anim->SetDuration(1);
    anim->SetName("BlendAnim");
    anim->SetType(gui::Animation::kPlayOnce);
    return Wug::sptr<gui::Animation>(anim);
}

void Minigame::StartBlend(gui::View* const view, Wug::sptr<gui::Animation> const& blend) {
    if (view != nullptr) {
        view->RemoveAnimation("BlendAnim");
        view->AddAnimation(blend);
    }
}

void Minigame::Blink(gui::View* const view) const {
    if (view != nullptr && m_pBlinkAnim.Get() != nullptr) {
        view->AddAnimation(m_pBlinkAnim);
    }
}

void Minigame::ShowImage(gui::View* const view, char const* const path) {
    if (view != nullptr && str::cmp(view->GetTypeName(), "image") == 0) {
        static_cast<gui::Image*>(view)->SetImage(path);
    }
}

void Minigame::ClearStrings(Wug::List<char*>& list) {
    // Frees each string, then empties the list by its count.
    for (unsigned i = 0; i < list.m_uiCount; ++i) {
        delete[] list[i];
    }
    list.m_uiCount = 0;
}

xml::Element const* Minigame::FindNamed(xml::Document const& document, char const* const tag,
                                        char const* const id) {
    // The search starts at the first child of the root's first child that has this tag. It walks
    // the following siblings, wraps to the first one and stops on returning to the start. Each
    // sibling's "name" is compared, whatever its tag.
    xml::Element const* const top =
        document.m_pRoot != nullptr ? document.m_pRoot->m_pChild : nullptr;
    xml::Element const* const start = top != nullptr ? top->FindChild(tag) : nullptr;
    if (start == nullptr) {
        return nullptr;
    }
    xml::Element const* child = start;
    do {
        char const* const name = child->GetAttribute("name");
        if (name != nullptr && str::cmp(name, id) == 0) {
            return child;
        }
        child = child->m_pNext != nullptr ? child->m_pNext : top->m_pChild;
    } while (child != start);
    return nullptr;
}

// The view must not be null; the centre is its screen position plus half its size.
math::Vec3D Minigame::Centre(gui::View const* const view) {
    math::Vec3D centre = view->GetScreenPos();
    centre.x += view->m_fWidth / 2;
    centre.y += view->m_fHeight / 2;
    return centre;
}

bool Minigame::SwitchTrainingGame(int const kind) {
    GameData* const data = Data();
    // Switches only in training with the replay flag set. A switch clears the flag, so each replay
    // switches at most once.
    if (data == nullptr || !data->m_bTrainingReplay || !Training()) {
        return false;
    }
    char const* gameID = nullptr;
    int logID = -1;
    // The pick uses a rand() value. A failed pick keeps the current game and its logs.
    if (!GameState::PickTrainingGame(kind, static_cast<unsigned>(std::rand()), gameID, logID)) {
        return false;
    }
    ReleaseContent();
    if (Log() != nullptr) {
        Log()->LogGadgetStop(m_eResult);
        Log()->LogGameAreaStop();
    }
    str::cpy(m_aGameID, sizeof m_aGameID, gameID);
    m_iLogID = logID;
    data->m_bTrainingReplay = false;
    if (Log() != nullptr) {
        Log()->LogGameAreaStart(m_cNames.m_szArea);
        Log()->LogGadgetStart(m_cNames.m_szArea, "1");
    }
    return true;
}

void Minigame::Exit() {
    DebugPrintf("%s\n", m_cNames.m_szExitLine);
    gui::View::Destroy(m_pView);
    // The timer and stylus are subviews of m_pView, so all three are nulled once it is destroyed.
    m_pView = m_pTimerFluid = m_pStylus = nullptr;
    ClearContent();
    ReleaseContent();
    delete m_pHint;
    m_pHint = nullptr;
    // A lost quiz is reported to the badge system only here, on the way out.
    if (Quiz() && m_eResult == REASON_LOST && BadgeSystem::m_pInstance != nullptr) {
        BadgeSystem::m_pInstance->QuizLost();
    }
    if (Log() != nullptr) {
        Log()->LogGadgetStop(m_eResult);
        Log()->LogGameAreaStop();
    }
    Event::Exit();
}
