// The flow every minigame shares: the screen from a layout file, the voice lines that introduce
// each question, the first-time tutorial, the timed play with up to two wrong answers and hints,
// and the end phase (explorer points, badges, learning log, the quiz's result and outro) before
// control goes back to the event manager. A minigame derives it and fills the hooks: its content,
// its questions on the screen, its play mechanics and its tutorial.
#pragma once

#include "core/List.h"
#include "core/Shareable.h"
#include "events/Event.h"
#include "gui/ViewController.h"
#include "learning/Logger.h"
#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"

namespace xml {
class Document;
struct Element;
}  // namespace xml

namespace gui {
class Animation;
class Image;
class View;
}  // namespace gui

class Minigame : public Event, public gui::ViewController {
public:
    enum MINIGAME_STATE {
        MG_DONE = -1,
        MG_INTRO = 0,
        MG_TUTORIAL = 1,
        MG_PLAY = 2,
        MG_TIMEOUT = 3,
        MG_LOST = 4,
        MG_WON = 5,
        MG_FINISH = 6,
        MG_DRIVE = 7,
        MG_QUIZ_RESULT = 8,
    };

    // The intro step that restarts the question at m_uiQuestion.
    static constexpr int kStepRestart = 10;
    static constexpr unsigned kGameIDSize = 100;
    // Voice ids built from a stem and a number.
    static constexpr unsigned kVoiceIDSize = 64;
    // The quiz intro's counts that have a line of their own, "GG_GEN_NUM_DATA_001" to
    // "GG_GEN_NUM_DATA_020"; the game's number lines (GameData::QueueNumberSetVo) speak a larger
    // one.
    static constexpr unsigned kQuizCountLines = 20;
    // Seconds.
    static constexpr int kDefaultTimeLimit = 30;
    static constexpr int kTimeoutGrowth = 20;
    // The Hint button drawn over the layout through the tutorial, its top left corner in the
    // screen's top left corner.
    static constexpr char const* kHintPicture = "UI/Hint.png";
    static constexpr int kHintLeft = 0;
    static constexpr int kHintTop = 0;
    // Quiz result thresholds in 16.16: 0.7 and 0.49.
    static constexpr int kPassRaw = 0xB333;
    static constexpr int kFailRaw = 0x7D71;

    // What differs between the minigames that the flow itself uses.
    struct Names {
        // Game area and activity in the learning log.
        char const* m_szArea;
        // For the badge system.
        char const* m_szBadge;
        char const* m_szMissionMusic;
        char const* m_szLayout;
        char const* m_szEnterLine;
        char const* m_szExitLine;
        // The music that plays is stopped before the game's own starts.
        bool m_bStopMusic = true;
        // The sparkle is the first firework burst alone.
        bool m_bOneBurst = false;
        // Of the looping low-time sound.
        int m_iLowTimeVolume = 1;
    };

    // Loads nothing; the game id is cut to kGameIDSize - 1 characters.
    Minigame(Names const& names, char const* gameID, int logID);
    ~Minigame() override;

    static constexpr eKind kKind = kMinigame;
    eKind GetKind() const override { return kKind; }
    void Process(math::Fixed dt) override;
    void Render() override;
    // A missing layout or content, or no question, ends the event at once with a debug line.
    void Enter() override;
    void Exit() override;
    void CheatWin() override;
    void Hint() override;
    // Refused outside the intro and play. A first parameter that is a text must name a subview;
    // when none has that name the call is ignored.
    bool Call(char const* function, gui::Param const* params, int count) override;

    // A one-second colour blend named "BlendAnim" from -> to, played once.
    static Wug::sptr<gui::Animation> MakeBlend(gfx::Color3 const& from, gfx::Color3 const& to);
    // The view (when there is one) starts the blend in place of a running one.
    static void StartBlend(gui::View* view, Wug::sptr<gui::Animation> const& blend);

    int m_eState = MG_INTRO;
    REASON_TYPE m_eResult = REASON_ENCLOSING;
    gui::View* m_pView = nullptr;
    gui::View* m_pTimerFluid = nullptr;
    gui::View* m_pStylus = nullptr;
    gui::Image* m_pHint = nullptr;
    // Built in Enter: a looping quarter-second fade out, then 2 s, then back to opaque.
    Wug::sptr<gui::Animation> m_pBlinkAnim;
    // Owned voice ids. The quiz intro's count is its second entry, an empty one when the count
    // has no line of its own (m_uiQuizIntroCount).
    Wug::List<char*> m_lQuizIntro{64};
    Wug::List<char*> m_lQuestionVO{64};
    Wug::List<char*> m_lIntroVO{64};
    Wug::List<char*> m_lEndVO{64};
    bool m_bQuizIntro = false;
    bool m_bSparkle = false;
    bool m_bTimeLow = false;
    bool m_bFadePending = false;
    char m_aGameID[kGameIDSize] = {};
    int m_iLogID;
    int m_iHints = 0;
    // 0..2: the quiz level in quiz mode, 2 in the other modes.
    int m_iSublevel = 0;
    int m_iWrong = 0;
    int m_iRight = 0;
    int m_iTotal = 0;
    int m_iStep = 0;
    int m_iTimeouts = 0;
    int m_iVoice = 0;
    unsigned m_uiQuestion = 0;
    // The count the quiz intro speaks.
    unsigned m_uiQuizIntroCount = 0;
    // Seconds.
    math::Fixed m_fStepTimer = 0;
    math::Fixed m_fTimeLimit = 0;
    math::Fixed m_fBaseTimeLimit = 0;
    math::Fixed m_fElapsed = 0;
    math::Fixed m_fQuizTime = 0;
    math::Vec2D m_vSparkle[2];

protected:
    void BuildBlink();
    // The view (when there is one) starts the blink animation.
    void Blink(gui::View* view) const;
    // Shows the picture on the view when it is an image view.
    static void ShowImage(gui::View* view, char const* path);
    // The view's screen position plus half its size.
    static math::Vec3D Centre(gui::View const* view);
    // Deletes the strings and empties the list.
    static void ClearStrings(Wug::List<char*>& list);
    // The child of the document's outermost element called tag whose "name" is id exactly: the
    // search starts at the first child called tag (any case) and goes round all the children.
    static xml::Element const* FindNamed(xml::Document const& document, char const* tag,
                                         char const* id);

    // ---- Hooks ----
    // Reads the content of the game id for the mode into the dialog lists and the questions;
    // false when the file or the game id is missing.
    virtual bool LoadContent(bool quiz) = 0;
    // The file LoadContent opens for the mode, as it opens it, for the debug line of a game
    // without questions.
    virtual char const* ContentFile(bool quiz) const = 0;
    virtual unsigned QuestionCount() const = 0;
    virtual void ReleaseContent() = 0;
    // The number the quiz intro speaks (the questions of the quiz); negative for no quiz intro.
    virtual int QuizIntroNumber() const { return static_cast<int>(QuestionCount()); }
    // Answers the question needs.
    virtual int AnswersNeeded() const { return 3; }
    // The right count runs on from question to question.
    virtual bool CarriesScore() const { return false; }
    // The play time runs on from question to question; only RestartQuestion may reset it.
    virtual bool CarriesClock() const { return CarriesScore(); }
    // Whether the hint just asked loses the question: by default the third hint, for games that
    // count hints as wrong answers the one that makes the third wrong answer.
    virtual bool HintLoses() const { return m_iHints >= 3; }
    // The hints asked count from the game's start instead of each question's.
    virtual bool KeepsHints() const { return false; }
    // Puts the question on the screen; its voice id.
    virtual char const* SetupQuestion(unsigned index) = 0;
    virtual bool& FirstTimeFlag() = 0;
    // One tutorial step when its timer has run out and no voice plays; calls EndTutorial last.
    virtual void TutorialStep() { EndTutorial(); }
    // The two points the sparkle marks (the right answer); false for none.
    virtual bool SparklePoints(math::Vec2D& first, math::Vec2D& second) = 0;
    // How many of the game data's bursts the sparkle uses (from the first): both, or one.
    virtual int SparkleBursts() const { return m_cNames.m_bOneBurst ? 1 : 2; }
    // The touch handling of the intro and play.
    virtual void ProcessTouch(math::Fixed) {}
    // A call from the view tree in the intro or play; view is the one its first parameter names.
    virtual bool TakeCall(char const*, gui::View*) { return false; }
    // The texts of the quiz-mode answer record (at most kVoiceIDSize - 1 characters each).
    virtual void AnswerTexts(bool hinted, char* question, char* answer) {
        (void)hinted;
        question[0] = answer[0] = '\0';
    }
    // A question starts again after a time-out (timedOut) or a lost question.
    virtual void RestartQuestion(bool timedOut) { (void)timedOut; }
    // The quiz result's fraction right / total.
    virtual void QuizScore(int& right, int& total) const {
        right = m_iRight;
        total = m_iTotal;
    }
    // The quiz outro goes to the event manager's layered slot.
    virtual void AddLayered(Event* outro);
    // The voice list the intro plays at step 1 or 2 (null: none): the intro dialogs, then the
    // question's voice.
    virtual Wug::List<char*> const* IntroLines(int step) const {
        return step == 1 ? &m_lIntroVO : &m_lQuestionVO;
    }
    // The question is lost for good (m_eResult, the state and its timer set).
    virtual void Lose();
    // A game outside quiz mode was won; the state is MG_FINISH already.
    virtual void WonOutsideQuiz() {}
    // On MG_FINISH's turn: true when the game started again in place instead of ending.
    virtual bool PlayAgainInPlace() { return false; }
    // At quiz level 2 a result between the thresholds counts as lost.
    virtual bool MiddleResultLoses() const { return false; }
    // The time a quiz passed at level 2 stores as the child's time.
    virtual math::Fixed PassedQuizTime() { return m_fElapsed; }
    // After the time of a quiz passed at level 2 (m_fQuizTime) was handed to the quiz system.
    virtual void QuizTimeStored() {}
    // The round's own debug lines, after the sub-level's.
    virtual void WriteRoundLines() const {}

    // ---- Called by the mechanics ----
    void RightAnswer();
    void WrongAnswer();
    void EndTutorial();
    // The tutorial's last steps: the hint image fades out as the timer starts blinking; then the
    // timer stops blinking, the hint hides and the tutorial ends (EndTutorial).
    void HintToTimer();
    void FinishTutorial();
    void InitRound();
    // The quiz intro's voice ids for the content just read, around its count (QuizIntroNumber);
    // none when that is negative.
    void BuildQuizIntro();
    bool SetupSparklePos();
    gui::View* Find(char const* name) const;
    // On the play-again choice in training mode, another training game of the kind (the game
    // state's table) takes this one's place: the content released, the learning log's gadget
    // and area closed and opened again, the game and log ids set, the choice cleared. False, with
    // nothing done, otherwise.
    bool SwitchTrainingGame(int kind);

private:
    void UpdateIntro(math::Fixed dt);
    void UpdateTutorial(math::Fixed dt);
    void UpdateGame(math::Fixed dt);
    void UpdateEndGame(math::Fixed dt);
    void QuizResult();
    void LogUserAnser(bool right, bool hinted);
    void PlayThirdWrongVoice(int r);
    // Plays the entry m_iVoice of the list and advances it; false once the list is played.
    bool PlayNext(Wug::List<char*> const& list);
    // PlayNext over the quiz intro: its empty entry queues the count's number lines instead.
    bool PlayNextQuizIntro();
    void ClearContent();
    // SparkleBursts within the game data's bursts.
    int Bursts() const;

    Names const m_cNames;
};
