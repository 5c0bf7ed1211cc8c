// Scratch and match: a cover picture lies over a background picture; the child scratches the
// cover away with the stylus and then taps the one of three icons that matches what is hidden.
// A mission or training game is one question; a quiz draws five and plays them one after
// another on one clock.
#pragma once

#include "core/List.h"
#include "events/Minigame.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"

namespace gfx {
class TexturedQuad;
}  // namespace gfx

class ScratchMatch : public Minigame {
public:
    static constexpr unsigned kIconCount = 3;
    static constexpr unsigned kPathSize = 200;
    static constexpr unsigned kViewNameSize = 16;
    static constexpr unsigned kNameSize = 64;
    static constexpr unsigned kQuizQuestions = 5;
    // Touches at or right of this x are on the icons and never scratch.
    static constexpr int kScratchRight = 250;
    // Single-point samples after which taps count.
    static constexpr int kScratchSamples = 19;
    // Seconds without touch before an inactivity prompt.
    static constexpr int kIdlePrompt = 12;
    // The training kind a won training game leaves for the next one.
    static constexpr int kTrainingKind = 1;

    struct SM_QuizStruct {
        char m_sBG[kPathSize] = {};
        char m_sFG[kPathSize] = {};
        // Entry 0 is the right icon in quiz mode; m_lAnswers names the right view in any mode.
        char m_asIconView[kIconCount][kViewNameSize] = {};
        char m_asIconImage[kIconCount][kPathSize] = {};
        char m_asName[kIconCount][kNameSize] = {};
        char m_sAnswerName[kNameSize] = {};
        char m_sVO[kNameSize] = {};
        char m_sAnswerVO[kNameSize] = {};
    };

    // A texel rectangle of the brush.
    struct Block {
        int x;
        int y;
        int w;
        int h;
    };

    ScratchMatch(char const* gameID, int logID);
    ~ScratchMatch() override;

    void Process(math::Fixed dt) override;
    void Render() override;
    void Enter() override;
    void Exit() override;
    void AnimFinished(gui::View* view, char const* animName) override;

    // Adds the points of the stroke segment from -> to to m_lPoints: none below 8 pixels, else
    // points less than 5 pixels apart ending at to.
    void CreatePointList(math::Vec3D const& from, math::Vec3D const& to);
    // Cuts the block to the texture of width x height; false when nothing of it is left.
    static bool ClipBlock(Block& block, int width, int height);
    // The three blocks the brush writes for a point: together a disc 7 texels across.
    static void BrushBlocks(int x, int y, Block (&blocks)[3]);
    // Empties the questions, answers and dialogs so that content can be read again.
    void ResetGame();
    // Writes the name of a GL error code (0 included) as a debug line; other codes write
    // nothing.
    static void CheckGLErr(unsigned int code);

    gfx::TexturedQuad* m_pBGQuad = nullptr;
    gfx::TexturedQuad* m_pCover = nullptr;
    Wug::List<SM_QuizStruct*> m_lQuestions{64};
    // Owned: the view name of the right icon of each question.
    Wug::List<char*> m_lAnswers{64};
    Wug::List<math::Vec2D> m_lPoints{64};
    // (-1, -1, 0) while the stylus is up.
    math::Vec3D m_vLastTouch{-1, -1, 0};
    char* m_pAnswerVO = nullptr;
    // 25 RGBA 4-4-4-4 texels of 0x0101: nearly transparent.
    unsigned short* m_pBrush = nullptr;
    int m_iScratchSamples = 0;
    // Seconds without touch during play.
    math::Fixed m_fIdle = 0;
    bool m_bTouchStarted = false;
    // Enough has been scratched: icon taps count.
    bool m_bScratched = false;
    // All input is ignored until the next question starts.
    bool m_bLocked = false;
    // The tutorial's stylus moves from m_vTutorialFrom to m_vTutorialTo as this grows to 1.
    math::Fixed m_fTutorialT = 0;
    math::Vec3D m_vTutorialFrom;
    math::Vec3D m_vTutorialTo;

protected:
    bool LoadContent(bool quiz) override;
    char const* ContentFile(bool quiz) const override;
    unsigned QuestionCount() const override { return m_lQuestions.m_uiCount; }
    void ReleaseContent() override;
    int AnswersNeeded() const override { return static_cast<int>(m_lAnswers.m_uiCount); }
    bool CarriesScore() const override { return true; }
    bool HintLoses() const override { return m_iWrong > 2; }
    char const* SetupQuestion(unsigned index) override;
    bool& FirstTimeFlag() override;
    bool SparklePoints(math::Vec2D& first, math::Vec2D& second) override;
    void ProcessTouch(math::Fixed dt) override;
    bool TakeCall(char const* name, gui::View* view) override;
    void AnswerTexts(bool hinted, char* question, char* answer) override;
    void TutorialStep() override;
    // The question's voice first (the first question's, or after the first hint), then the
    // intro dialogs.
    Wug::List<char*> const* IntroLines(int step) const override;
    void RestartQuestion(bool timedOut) override;
    // Outside quiz mode a lost game shows the quiz outro offering another go.
    void Lose() override;
    void WonOutsideQuiz() override;
    bool PlayAgainInPlace() override;
    bool MiddleResultLoses() const override { return true; }
    math::Fixed PassedQuizTime() override;

private:
    // The content of the mode read afresh and its first question started.
    void StartContent(bool quiz);
    void OfferOutro();
    // One frame of the tutorial's stylus move; true once it has arrived.
    bool MoveStylus();
    // One frame of a tutorial stroke: the stylus moves and scratches behind it.
    bool Stroke();
    bool ReadQuiz();
    bool ReadMission();
    void ReleaseQuads();
    void PaintPoints();

    // The icon view last tapped, for the answer record.
    char const* m_pTapped = nullptr;
    // Stands in for the game data's flag when there is none.
    bool m_bNoDataFirstTime = false;
    // The dt of the frame being processed, for the tutorial's moves.
    math::Fixed m_fFrameDt = 0;
    // Where the tutorial's stylus points.
    math::Vec3D m_vStylusAt;
};
