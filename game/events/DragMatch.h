// Drag and match: a background and three pairs of a source icon and its target; the child drags
// each icon onto the target that asks for it, and the question is won when all three are matched.
// The flow (intro, timer, wrong answers, hints, end phase) is the shared one of Minigame.
#pragma once

#include "core/List.h"
#include "events/Minigame.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"

namespace xml {
struct Element;
}

// One question. Entry e of the arrays is the pair shown in "src_icon"(e+1) and "dst_icon"(e+1);
// texts are cut to their field's width minus one.
struct DM_QuizStruct {
    char m_sBG[200];
    char m_sVO[64];
    char m_asSrcIcon[3][200];
    char m_asSrcView[3][16];
    char m_asDstIcon[3][200];
    char m_asDstView[3][16];
    // The items' names for the learning log (quiz mode only).
    char m_asName[3][64];
    math::Vec3D m_avDstPos[3];
    // The targets keep their layout positions.
    bool m_bDefaultPos;
};

class DragMatch final : public Minigame {
public:
    static constexpr int kPairs = 3;
    static char const kLayoutFile[];
    static char const kQuizFile[];
    static char const kMissionFile[];

    DragMatch(char const* gameID, int logID);
    ~DragMatch() override;

    void Process(math::Fixed dt) override;
    // Keeps the second parameter (the source view a target asks for) for the call's handling.
    bool Call(char const* function, gui::Param const* params, int count) override;

    Wug::List<DM_QuizStruct*> m_lQuestions{16};
    gui::View* m_pDragged = nullptr;
    gui::View* m_pTarget = nullptr;
    math::Vec3D m_vDragOrigin;
    math::Vec2D m_vSavedScale;
    math::Vec3D m_avHomePos[kPairs];
    bool m_bMatch = false;
    int m_iExpected = 0;
    int m_iGiven = 0;
    // Seconds of highlight left on the reported target.
    math::Fixed m_fTargetGlow = 0;
    math::Vec3D m_vTutorialFrom;
    math::Vec3D m_vTutorialTo;
    math::Fixed m_fTutorialT = 0;

protected:
    bool LoadContent(bool quiz) override;
    char const* ContentFile(bool quiz) const override;
    unsigned QuestionCount() const override { return m_lQuestions.m_uiCount; }
    void ReleaseContent() override;
    int QuizIntroNumber() const override { return kPairs; }
    char const* SetupQuestion(unsigned index) override;
    bool& FirstTimeFlag() override;
    void TutorialStep() override;
    bool SparklePoints(math::Vec2D& first, math::Vec2D& second) override;
    void ProcessTouch(math::Fixed dt) override;
    bool TakeCall(char const* name, gui::View* view) override;
    void AnswerTexts(bool hinted, char* question, char* answer) override;
    // Where each icon and its target lie.
    void WriteRoundLines() const override;

private:
    // The game element of the game id in the content file's outermost element, or null.
    xml::Element const* FindGame(xml::Element const* top) const;
    // The questions and dialogs of the game element; a question whose background id is not the
    // game's is skipped, and questions stop when fewer than three icons are left for them.
    void ReadGame(xml::Element const* game, bool quiz);
    void TakeHomePositions();
    void Drop();
    // The text of the names' entry for a 1-based view number, empty when out of range.
    char const* ItemName(int number) const;

    // The second text parameter of the call being handled; null when it has none.
    char const* m_szCallParam = nullptr;
    // The dt of the frame being processed, for the tutorial's moves.
    math::Fixed m_fFrameDt = 0;
    bool m_bFirstTimeFallback = false;
};
