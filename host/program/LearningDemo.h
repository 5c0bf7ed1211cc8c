// The host program's --learning-demo: the curriculum engine on one track of the sample title's
// curriculum, for the device's current player, with a question card on screen. A answers the
// card's question right, B wrong, Hint asks for the sublevel's tutorial (the tutorial module is
// pushed to the application manager), Home ends the demo; the level manager moves the child up
// and down the ladder, logs each move in the learning log and keeps the track in "Curric.save".
#pragma once

#include "gamebase/TobbGame.h"
#include "gfx/ColorQuad.h"
#include "learning/HintButton.h"

#include <memory>

class CLogger;
class LevelManager;

namespace gfx {
class Font;
class TextBox;
class TexturedQuad;
}  // namespace gfx

namespace host {

class LearningDemoGame : public tobb::TobbGame {
public:
    // The answers the card shows as dots, the latest last.
    static constexpr int kDots = 16;
    static constexpr int kPrompts = 4;

    explicit LearningDemoGame(int track);
    ~LearningDemoGame() override;
    LearningDemoGame(LearningDemoGame const&) = delete;
    LearningDemoGame& operator=(LearningDemoGame const&) = delete;

    // The title started in the learning log and the level manager built on the track. False,
    // with the reason on standard error, when the curriculum has no such track or the card's
    // pictures and fonts cannot be had.
    bool Load();
    // The level manager goes first (it saves), then the title ends in the learning log.
    void Release();

    void Update(math::Fixed dt) override;
    void Render2D(math::Fixed) override;
    void Render3D(math::Fixed) override {}

    // Home was pressed.
    bool IsOver() const { return m_bOver; }

private:
    void Answer(bool right);
    void Hint();
    // The card's texts and dots anew, after the level or the answers changed.
    void UpdateCard();
    bool LoadCard();
    void ReleaseCard();
    double Seconds() const { return static_cast<double>(m_fTime.ToFloat()); }

    int m_iTrack;
    std::unique_ptr<CLogger> m_pLogger;
    std::unique_ptr<LevelManager> m_pLevels;
    HintButton m_cHint;
    // The question on the card, from 1; a question answered wrong stays until it is answered
    // right or the judge gives it up.
    int m_iQuestion = 1;
    int m_iRight = 0;
    int m_iWrong = 0;
    // The latest answers, oldest first: true right.
    bool m_aAnswers[kDots] = {};
    int m_iAnswerCount = 0;
    unsigned m_uiPushesSeen = 0;
    math::Fixed m_fTime;
    bool m_bOver = false;
    bool m_bTextLoaded = false;

    gfx::ColorQuad m_sky{320, 240};
    gfx::ColorQuad m_card{280, 168};
    gfx::ColorQuad m_dots[kDots] = {
        {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8},
        {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8},
    };
    gfx::TexturedQuad* m_pSea = nullptr;
    gfx::TexturedQuad* m_pGlobe = nullptr;
    gfx::TexturedQuad* m_pButtons[kPrompts] = {};
    gfx::Font* m_pTitleFont = nullptr;
    gfx::Font* m_pBodyFont = nullptr;
    gfx::TextBox* m_pLevel = nullptr;
    gfx::TextBox* m_pName = nullptr;
    gfx::TextBox* m_pQuestion = nullptr;
    gfx::TextBox* m_pTally = nullptr;
    gfx::TextBox* m_pPrompts[kPrompts] = {};
};

}  // namespace host
