// The treasure hunt: a voice asks for a place and the child answers by tapping a hotspot. In quiz
// mode it runs on the globe (globe hotspots and zone titles, by name) as a quiz whose share of
// right answers moves the quiz level and ends with the quiz wrap-up; in the other modes it runs
// on the land view (land hotspots, by name or by type) and awards explorer points, showing the
// found hotspot's fact screen when the hunt had a single answer. A find-all hunt asks its targets
// one after another; a first-find hunt ends with the first found. A duration gives it a timer bar.
//
// It is not a view controller: the world's taps reach it through the event manager
// (SelectedHotspot), and it ends by setting the manager's done flag.
#pragma once

#include "core/LinkedList.h"
#include "events/Event.h"
#include "learning/Logger.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"

namespace gui {
class Image;
class View;
}  // namespace gui
struct ZoneHotspot;

class TreasureHunt : public Event {
public:
    static constexpr eKind kKind = kTreasureHunt;
    eKind GetKind() const override { return kKind; }

    enum TH_TYPE {
        TH_FIND_ALL = 0,
        TH_FIRST_FIND = 1,
    };

    enum eState {
        kStateIntro = 0,
        kStateSearch = 1,
        kStateEnding = 2,
        kStateOutro = 3,
        kStateDone = 4,
    };

    static constexpr char const* kLayout = "xml/game/thunt_hud.xml";
    // Tags of the layout's views: the answers found (a number), a further view, the questions.
    static constexpr int kTagFound = 1;
    static constexpr int kTagExtra = 2;
    static constexpr int kTagQuestions = 3;
    // Seconds of a level-2 quiz without a stored time; a time-out adds kTimeOutPenalty to it.
    static constexpr math::Fixed kDefaultQuizTime = math::Fixed::FromRaw(60 << 16);
    static constexpr math::Fixed kTimeOutPenalty = math::Fixed::FromRaw(20 << 16);

    struct tTarget {
        // A hotspot's name, or a hotspot type when m_bIsType. Owned texts; all but the name may
        // be null.
        char* m_sName;
        char* m_sDialog;
        char* m_sPreDialog;
        bool m_bSaid;
        bool m_bIsType;
        // Further hotspot names that also answer a name target.
        char* m_sSecondary01;
        char* m_sSecondary02;
    };

    // duration in seconds, 0 for none; maxQuestions 0 for every target.
    TreasureHunt(TH_TYPE type, math::Fixed duration, int logId, int maxQuestions);
    ~TreasureHunt() override;

    // Copies of the texts; null texts are kept as null (a null name adds nothing).
    void AddDialogToListStart(char const* vo);
    void AddDialogToListEnd(char const* vo);
    void AddTargetToList(char const* name, bool isType, char const* dialog, char const* preDialog,
                         char const* secondary01, char const* secondary02);

    void Process(math::Fixed dt) override;
    void Render() override;
    void Enter() override;
    void Exit() override;
    void CheatWin() override;
    void Hint() override;

    // A tapped hotspot or title: the answer.
    void SelectedHotspot(char const* name);
    void PlayQuizStartVo() const;

    // The current target's name (null when none) and counts, for the world's prompts.
    char const* GetTargetName() const { return m_pTarget != nullptr ? m_pTarget->m_sName : nullptr; }

    tTarget* m_pTarget = nullptr;
    Wug::LinkedList m_lTargets;
    Wug::LinkedList m_lStartDialogs;
    Wug::LinkedList m_lEndDialogs;
    bool m_bTimerRunning = false;
    math::Fixed m_fDuration;
    math::Fixed m_fElapsed;
    gui::Image* m_pTimerFrame = nullptr;
    gui::Image* m_pTimerFluid = nullptr;
    bool m_bTimeLow = false;
    // Milliseconds.
    math::Fixed m_fFlashTime;
    gui::View* m_pHud = nullptr;
    int m_iState = kStateIntro;
    int m_iQuestions = 0;
    int m_iFound = 0;
    TH_TYPE m_eType;
    REASON_TYPE m_eResult = REASON_ENCLOSING;
    int m_iWrong = 0;
    int m_iHints = 0;
    bool m_bTimerTutorial = false;
    int m_iSublevel = 0;
    int m_iLogID;
    bool m_bOfferReplay = false;
    bool m_bHighlighted = false;
    // Not owned: the land hotspot the sparkle follows.
    ZoneHotspot* m_pSparkleHotspot = nullptr;
    bool m_bAnswersShown = false;
    bool m_bLandHotspotsUsed = false;
    bool m_bQuizTutorial = false;
    bool m_bAllFoundLine = false;
    unsigned m_uiQuestionNo = 1;
    int m_iMaxQuestions;
    bool m_bSingleTarget = false;
    // Owned: the hotspot found, whose fact screen the ending shows.
    char* m_sFactName = nullptr;
    // Of ZoneHotspot*, not owned: hotspots already counted in a timed hunt.
    Wug::LinkedList m_lCounted;

private:
    bool IsQuiz() const;
    bool HasLand() const;
    int LogNumber() const { return m_iLogID + m_iSublevel; }
    // The quiz's random pick, or the first target on the land.
    tTarget* PickTarget() const;
    void ProcessIntro(math::Fixed dt);
    void ProcessSearch(math::Fixed dt);
    void ProcessEnding();
    void ProcessOutro();
    // The time ran out.
    void TimeOut();
    // Explorer points by what was found and how the hunt ran.
    void AwardLandPoints() const;
    void EvaluateQuiz();
    void QuizLost();
    // Judges a tap: true when it answers the current target.
    bool Judge(char const* name);
    void RightAnswer();
    void WrongAnswer(char const* answer);
    // The third wrong answer of a quiz question.
    void QuizThirdStrike();
    // After an answer: to the ending when no question is left. name is the tapped hotspot, or
    // null.
    void EndTest(char const* name);
    void AskQuestion();
    void RepeatQuestion(bool queueFirst) const;

    void CompassHint() const;
    void HighlightTarget(bool say);
    void UnhighlightTarget();
    void FlashAnswerHotspots(bool on);
    void ShowAnswerHotspots() const;
    char const* FindHotspotType(char const* name);
    // The land hotspot of the current target: the nearest of its type, or the first of its name.
    ZoneHotspot* FindTargetHotspot() const;
    void RemoveCurrentTarget();
    void RemoveAllTargets();
    void SetHudText(int tag, char const* text) const;
    void DeleteTimerBar();
};
