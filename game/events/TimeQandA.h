// Beat the clock: a question shows a background and five icons, its voice asks for something, and
// the child taps every icon that answers it (one to three of the five) before the time runs out.
// Mission and training mode play the first question of a game; quiz mode plays all the questions
// of a quiz game in a shuffled order, each drawing its five icons from the game's icon pool; the
// quiz "tqa_quiz16" is built in code on a 7 by 7 grid of letters and numbers.
#pragma once

#include "core/List.h"
#include "events/Minigame.h"
#include "math/Vec3D.h"

struct TQA_QuizStruct {
    static constexpr int kIcons = 5;
    char m_sBG[200] = {};
    char m_asIconView[kIcons][16] = {};
    char m_asIconImage[kIcons][200] = {};
    // For the learning log (quiz mode and the grid quiz).
    char m_asName[kIcons][16] = {};
    char m_sVO[64] = {};
    // The grid quiz: the reference's column and row.
    char m_sBody1VO[64] = {};
    char m_sBody2VO[64] = {};
    bool m_bDefaultPos = false;
    bool m_bGrid = false;
    // Pixels; used when m_bDefaultPos is false.
    math::Vec3D m_avIconPos[kIcons];
    // Slots 0..4.
    Wug::List<int> m_lRight{4};
    Wug::List<int> m_lWrong{4};
};

class TimeQandA final : public Minigame {
public:
    static constexpr char kLayout[] = "xml/minigames/time_q_a/tqa_gui.xml";
    static constexpr char kMissionFile[] = "xml/minigames/time_q_a/tqa_mission_mode_gd.xml";
    static constexpr char kQuizFile[] = "xml/minigames/time_q_a/tqa_quiz_mode_gd.xml";
    static constexpr char kGridQuiz[] = "tqa_quiz16";
    // The quiz that never shows a tutorial.
    static constexpr char kNoTutorialQuiz[] = "tqa_quiz07";
    static constexpr int kGridSide = 7;
    static constexpr int kGridQuestions = 5;
    // The grid tutorial's circles start on the letter D above the grid and the number 4 left of
    // it, and meet at the cell D4; pixels.
    static constexpr int kColumnCircleX = 142;
    static constexpr int kColumnCircleY = -2;
    static constexpr int kRowCircleX = 42;
    static constexpr int kRowCircleY = 97;

    TimeQandA(char const* gameID, int logID);
    ~TimeQandA() override;

    void Enter() override;
    void Exit() override;
    void Process(math::Fixed dt) override;
    bool Call(char const* function, gui::Param const* params, int count) override;
    void AnimFinished(gui::View* view, char const* name) override;

    // The grid cell's name: column letter A..G and row number 1..7, such as "C3".
    static void CellName(int cell, char* out, unsigned size);

    Wug::List<TQA_QuizStruct*> m_lQuestions{16};
    // Owned: the view names of the current question's right icons.
    Wug::List<char*> m_lAnswers{4};
    // Questions answered since the quiz (re)started; the numerator of the quiz result.
    int m_iTotalRight = 0;
    int m_iExpected = 0;
    int m_iGiven = 0;
    // Taps refused until the next question starts.
    bool m_bLocked = false;
    bool m_bDefaultPos = false;
    // The grid tutorial's "D_Circle" (slides down its column) and "4_Circle" (along its row).
    gui::View* m_pColumnCircle = nullptr;
    gui::View* m_pRowCircle = nullptr;
    // The right icon the normal tutorial's stylus taps.
    gui::View* m_pTutorialIcon = nullptr;
    // A stylus move of the tutorials, pixels, and its parameter 0..1.
    math::Vec3D m_vTutorialFrom;
    math::Vec3D m_vTutorialTo;
    math::Fixed m_fTutorialT = 0;

protected:
    bool LoadContent(bool quiz) override;
    char const* ContentFile(bool quiz) const override;
    unsigned QuestionCount() const override { return m_lQuestions.m_uiCount; }
    void ReleaseContent() override;
    int QuizIntroNumber() const override;
    int AnswersNeeded() const override;
    char const* SetupQuestion(unsigned index) override;
    bool& FirstTimeFlag() override;
    void TutorialStep() override;
    bool SparklePoints(math::Vec2D& first, math::Vec2D& second) override;
    int SparkleBursts() const override { return 1; }
    bool TakeCall(char const* function, gui::View* view) override;
    void AnswerTexts(bool hinted, char* question, char* answer) override;
    bool CarriesClock() const override { return true; }
    bool HintLoses() const override { return m_iWrong > 2; }
    void RestartQuestion(bool timedOut) override;
    void QuizScore(int& right, int& total) const override;
    void QuizTimeStored() override;

private:
    bool ReadContent(char const* path, bool quiz);
    void BuildGridQuiz();
    void QuizCleanUp();
    void NormalTutorialStep();
    void GridTutorialStep();
    // Moves the stylus to the tutorial move's point and advances the parameter by speed per
    // second; true, with the stylus on the move's end, once the parameter reaches 1.
    bool MoveStylus(math::Fixed speed);

    bool m_bNoTutorial = false;
    // Of the frame being processed, for the tutorials' moves.
    math::Fixed m_fFrameDt = 0;
};
