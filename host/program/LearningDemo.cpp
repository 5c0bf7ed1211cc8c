// The learning demo of the host program (see LearningDemo.h).
#include "LearningDemo.h"

#include "AppManager.h"
#include "AppManagerHost.h"
#include "Play.h"
#include "base/Debug.h"
#include "core/TextTable.h"
#include "gfx/Font.h"
#include "gfx/State.h"
#include "gfx/TextBox.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "io/IO_Input.h"
#include "io/IO_TouchManager.h"
#include "learning/LevelManager.h"
#include "learning/Logger.h"
#include "vask/KernelHost.h"
#include "xml/Document.h"

#include <cstdio>
#include <string>

namespace host {

namespace {

// Colours are red, green, blue and alpha from 0 to 1. kRight and kWrong colour the answer dots.
gfx::Color4 const kSky = {0.55, 0.80, 0.95, 1};
gfx::Color4 const kCard = {1, 0.97, 0.86, 1};
gfx::Color4 const kInk = {0.10, 0.20, 0.45, 1};
gfx::Color4 const kGold = {1, 0.75, 0.15, 1};
gfx::Color4 const kRight = {0.20, 0.70, 0.25, 1};
gfx::Color4 const kWrong = {0.85, 0.20, 0.15, 1};

// The card's dots: 8 pixels wide, 14 apart, centred under the tally.
constexpr int kDotStep = 14;
// The dots span (16 × 14 − 6) = 218 pixels, from the first dot's left edge to the last dot's right
// edge. 160 − 109 puts the first dot at x 51, so the row is centred on the 320-wide screen.
constexpr int kDotsLeft = 160 - (LearningDemoGame::kDots * kDotStep - 6) / 2;
constexpr int kDotsTop = 154;

// The prompts along the bottom, over the sea: a button and what it does.
struct Prompt {
    char const* picture;
    char const* word;
};
// The array is sized by kPrompts, so an extra entry does not compile. Entry i gives the picture
// and word for button i in LoadCard.
Prompt const kPromptList[LearningDemoGame::kPrompts] = {
    {"UI/A.png", "TXT_LEARN_RIGHT"},
    {"UI/B.png", "TXT_LEARN_WRONG"},
    {"UI/Hint.png", "TXT_LEARN_HINT"},
    {"UI/Home.png", "TXT_LEARN_HOME"},
};
// Prompt i starts at x 8 + 78i, which gives 8, 86, 164 and 242. Its text runs from 27 past that
// left edge to 2 short of the next prompt.
constexpr int kPromptStep = 78;
constexpr int kPromptTop = 202;

// The application manager's exit reason for a child who leaves.
constexpr unsigned char kExitReasonUser = 1;

// The text table's word for the key; the key itself when the table has none.
std::string Word(char const* const key) {
    // A missing key still shows as its own name on the card, never as an empty string.
    char const* const content = grelm::TextTable::GetContent(key);
    return content != nullptr ? content : key;
}

// The box is heap-made and owned by the caller, and ReleaseCard deletes each one. The left
// alignment is set only when asked for; otherwise the box keeps its default until the caller
// changes it.
gfx::TextBox* MakeText(gfx::Font* const font, int const size, Box const& area,
                       gfx::Color4 const& color, bool const left) {
    gfx::TextBox* const box = new gfx::TextBox;
    box->SetFont(font);
    box->SetFontSize(size);
    box->SetBox(area);
    box->m_bAutoShrink = true;
    if (left) {
        box->SetAlignment(gfx::TextBox::kAlignLeft);
    }
    box->SetColor(color);
    return box;
}

// The geometry is rebuilt right after the text is set, so the next Draw shows the new text.
void SetText(gfx::TextBox* const box, std::string const& text) {
    box->SetActualText(text.c_str());
    box->BuildGeometry();
}

}  // namespace

LearningDemoGame::LearningDemoGame(int const track) : m_iTrack(track) {}

LearningDemoGame::~LearningDemoGame() {
    Release();
}

bool LearningDemoGame::Load() {
    m_pLogger.reset(new CLogger);
    m_pLogger->LogTitleStart();
    {
        // Built on a track the file lacks, the level manager would save an empty ladder.
        xml::Document const curriculum(LevelManager::kCurriculumFile, false);
        // A throwaway set is read from the curriculum only to count the track's sublevels, and it
        // is gone before the level manager is built.
        SublevelSet probe;
        probe.Init(curriculum, m_iTrack);
        if (probe.m_cLevel.GetSublevelCount() <= 0) {
            std::fprintf(stderr, "globetrotter-host: the curriculum (%s) has no track %d\n",
                         LevelManager::kCurriculumFile, m_iTrack);
            return false;
        }
    }
    m_pLevels.reset(new LevelManager(m_iTrack));
    // Records how many apps were pushed before the demo, so ReportPushedApp in Update counts from
    // this point.
    m_uiPushesSeen = HostCountPushedApps();
    // On failure the logger and the level manager stay until Release, which the destructor also
    // calls.
    if (!LoadCard()) {
        return false;
    }
    CurricularLevel const& level = m_pLevels->GetLevel();
    // Sublevel numbers count from 0 and are printed from 1.
    std::printf(
        "globetrotter-host: track %d of the curriculum, %d sublevels; the child starts at "
        "level %d, %s\n",
        m_iTrack, level.GetSublevelCount(), level.GetSublevelNum() + 1, level.GetSublevelName());
    UpdateCard();
    return true;
}

// Also run by the destructor. After the first call both pointers are null, so the title stop is
// logged only once.
void LearningDemoGame::Release() {
    ReleaseCard();
    m_pLevels.reset();
    if (m_pLogger != nullptr) {
        m_pLogger->LogTitleStop();
        // The exit-reason line it writes has no newline of its own.
        DebugPrintf("\n");
    }
    m_pLogger.reset();
}

bool LearningDemoGame::LoadCard() {
    // Flagged as loaded at once, so ReleaseCard unloads the table even when the fonts below fail.
    grelm::TextTable::Load("Font/text.csv", "ENGLISH");
    m_bTextLoaded = true;
    m_pTitleFont = gfx::FontManager::CreateFont("Font/KivCurry");
    m_pBodyFont = gfx::FontManager::CreateFont("Font/Sans");
    // Returning false here leaves the table and any font that did load for ReleaseCard to free.
    if (m_pTitleFont == nullptr || m_pBodyFont == nullptr) {
        std::fprintf(stderr, "globetrotter-host: the card's fonts could not be loaded\n");
        return false;
    }
    m_sky.SetColor(kSky);
    m_pSea = gfx::TexturedQuad::CreateRegistered("images/sea.png");
    m_pSea->m_vPosition = {-60, 144, 0};
    // The card is 280 by 168 at (20,8), so it spans to (300,176) on the 320 by 240 sky.
    m_card.m_vPosition = {20, 8, 0};
    m_card.SetColor(kCard);
    m_pGlobe = gfx::TexturedQuad::CreateRegistered("UI/fact/card.png");
    m_pGlobe->m_vPosition = {28, 14, 0};
    m_pGlobe->m_vScale = {0.5, 0.5};
    // Boxes are left, top, right and bottom in screen pixels, and the title and question sit right
    // of the globe picture.
    m_pLevel = MakeText(m_pTitleFont, 24, Box{116, 14, 292, 42}, kGold, false);
    m_pQuestion = MakeText(m_pBodyFont, 16, Box{116, 44, 292, 66}, kInk, false);
    // A long name takes two lines.
    m_pName = MakeText(m_pTitleFont, 24, Box{24, 68, 296, 128}, kGold, false);
    m_pName->SetAlignment(gfx::TextBox::kAlignMiddle);
    m_pTally = MakeText(m_pBodyFont, 16, Box{28, 128, 292, 148}, kInk, false);
    // For i = 2 the button sits at (164,202) at 0.6 scale, and its word fills x 191 to 240 and y
    // 202 to 226.
    for (int i = 0; i < kPrompts; ++i) {
        int const left = 8 + i * kPromptStep;
        m_pButtons[i] = gfx::TexturedQuad::CreateRegistered(kPromptList[i].picture);
        m_pButtons[i]->m_vPosition = {left, kPromptTop, 0};
        m_pButtons[i]->m_vScale = {0.6, 0.6};
        m_pPrompts[i] = MakeText(
            m_pBodyFont, 12, Box{left + 27, kPromptTop, left + kPromptStep - 2, kPromptTop + 24},
            {1, 1, 1, 1}, true);
        m_pPrompts[i]->m_bDropShadow = true;
        m_pPrompts[i]->SetAlignment(gfx::TextBox::kAlignMiddle);
        SetText(m_pPrompts[i], Word(kPromptList[i].word));
    }
    // Every dot gets a position now, but only the first m_iAnswerCount are coloured and drawn.
    for (int i = 0; i < kDots; ++i) {
        m_dots[i].m_vPosition = {kDotsLeft + i * kDotStep, kDotsTop, 0};
    }
    return true;
}

// The boxes go before their fonts, the fonts before the table they were loaded for.
void LearningDemoGame::ReleaseCard() {
    // Each box is deleted and nulled, so a second call deletes only null pointers.
    for (gfx::TextBox** const box : {&m_pLevel, &m_pQuestion, &m_pName, &m_pTally}) {
        delete *box;
        *box = nullptr;
    }
    for (int i = 0; i < kPrompts; ++i) {
        delete m_pPrompts[i];
        m_pPrompts[i] = nullptr;
        gfx::TexturedQuad::DeleteRegistered(m_pButtons[i]);
    }
    gfx::TexturedQuad::DeleteRegistered(m_pSea);
    gfx::TexturedQuad::DeleteRegistered(m_pGlobe);
    // Only loaded fonts are released, and each pointer is nulled afterwards.
    for (gfx::Font** const font : {&m_pTitleFont, &m_pBodyFont}) {
        if (*font != nullptr) {
            gfx::FontManager::ReleaseFont(*font);
            *font = nullptr;
        }
    }
    // The flag keeps the table from being unloaded twice, or unloaded when it was never loaded.
    if (m_bTextLoaded) {
        grelm::TextTable::Unload();
        m_bTextLoaded = false;
    }
}

void LearningDemoGame::Update(math::Fixed const dt) {
    // The learning log's times follow the frames, as the device's manager moves the timer.
    Halvorin::Vask::HostAdvanceKernelClock(Microseconds(dt));
    // As the game's frame: the buttons latched and the touch queue drained before anything reads
    // them, the pictures read meanwhile brought up.
    io::Input::Latch();
    io::TouchManager::m_pInstance->Update(dt);
    gfx::Texture::UploadPreloaded();
    m_fTime += dt;
    // Buttons pressed in the same frame are all handled, in the order A, B, Hint. A and B together
    // log one right answer, then one wrong answer.
    ButtonMask const pressed = io::Input::s_uiQueryPressed;
    if ((pressed & io::kButtonA) != 0) {
        Answer(true);
    }
    if ((pressed & io::kButtonB) != 0) {
        Answer(false);
    }
    if ((pressed & io::kButtonHint) != 0) {
        Hint();
    }
    ReportPushedApp(m_uiPushesSeen);
    // m_bOver makes Home act and print only once.
    if ((pressed & io::kButtonHome) != 0 && !m_bOver) {
        m_bOver = true;
        // The child left, as Home leaves the title on the device.
        HostSetExitReason(kExitReasonUser);
        std::printf("globetrotter-host: %.2f s: Home: the demo ends after %d answers, %d right\n",
                    Seconds(), m_iRight + m_iWrong, m_iRight);
    }
}

void LearningDemoGame::Answer(bool const right) {
    CurricularLevel const& level = m_pLevels->GetLevel();
    // The sublevel before the answer is kept for comparison, because the level manager may move
    // the child during QuestionAnswered.
    int const before = level.GetSublevelNum();
    std::string const question =
        std::string(level.GetSublevelName()) + ": question " + std::to_string(m_iQuestion);
    bool const decided =
        m_pLevels->QuestionAnswered(right, question.c_str(), right ? "A" : "B", m_iQuestion, true);
    (right ? m_iRight : m_iWrong) += 1;
    // Once 16 answers are held, entries 1 to 15 shift down to 0 to 14 and the oldest is dropped.
    // The new answer then goes in slot 15, so the count stays at 16.
    if (m_iAnswerCount == kDots) {
        for (int i = 1; i < kDots; ++i) {
            m_aAnswers[i - 1] = m_aAnswers[i];
        }
        --m_iAnswerCount;
    }
    m_aAnswers[m_iAnswerCount++] = right;
    // Settled: answered right, or given up by the judge after its wrong tries.
    if (m_pLevels->GetSublevelSet().m_cJudge.m_iWrongTries == 0) {
        ++m_iQuestion;
    }
    int const after = level.GetSublevelNum();
    // A change of sublevel is reported as up or down. When there is no change but QuestionAnswered
    // decided the ladder, its end is reported instead.
    if (after != before) {
        std::printf("globetrotter-host: %.2f s: level %s to %d, %s\n", Seconds(),
                    after > before ? "up" : "down", after + 1, level.GetSublevelName());
    } else if (decided) {
        std::printf("globetrotter-host: %.2f s: the ladder ends at level %d, %s\n", Seconds(),
                    after + 1, level.GetSublevelName());
    }
    UpdateCard();
}

void LearningDemoGame::Hint() {
    CurricularLevel const& level = m_pLevels->GetLevel();
    char const* const tutorial = level.GetTutorialName();
    std::string const question =
        std::string(level.GetSublevelName()) + ": question " + std::to_string(m_iQuestion);
    // The same question name and number are passed as in Answer. A message is printed only when
    // Pressed returns 1 and the level has no tutorial.
    int const cycle =
        m_cHint.Pressed(tutorial, m_iQuestion, m_iQuestion, 1, 0, question.c_str(), nullptr);
    if (cycle == 1 && tutorial == nullptr) {
        std::printf("globetrotter-host: %.2f s: %s has no tutorial\n", Seconds(),
                    level.GetSublevelName());
    }
}

void LearningDemoGame::UpdateCard() {
    CurricularLevel const& level = m_pLevels->GetLevel();
    // Shown from 1, so sublevel 2 of 9 reads "3 / 9".
    SetText(m_pLevel, Word("TXT_LEARN_LEVEL") + " " + std::to_string(level.GetSublevelNum() + 1) +
                          " / " + std::to_string(level.GetSublevelCount()));
    SetText(m_pQuestion, Word("TXT_LEARN_QUESTION") + " " + std::to_string(m_iQuestion));
    SetText(m_pName, level.GetSublevelName());
    SetText(m_pTally, Word("TXT_LEARN_RIGHT") + " " + std::to_string(m_iRight) + "     " +
                          Word("TXT_LEARN_WRONG") + " " + std::to_string(m_iWrong));
    // Only the dots that hold answers are recoloured. The newest answer is the rightmost dot once
    // the row is full.
    for (int i = 0; i < m_iAnswerCount; ++i) {
        m_dots[i].SetColor(m_aAnswers[i] ? kRight : kWrong);
    }
}

// Drawn back to front: the sky, sea, card and globe, then the texts, the dots and the prompts on
// top.
void LearningDemoGame::Render2D(math::Fixed) {
    gfx::State::Push();
    gfx::State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
    m_sky.Render();
    m_pSea->Render();
    m_card.Render();
    m_pGlobe->Render();
    for (gfx::TextBox* const box : {m_pLevel, m_pQuestion, m_pName, m_pTally}) {
        box->Draw();
    }
    for (int i = 0; i < m_iAnswerCount; ++i) {
        m_dots[i].Render();
    }
    for (int i = 0; i < kPrompts; ++i) {
        m_pButtons[i]->Render();
        m_pPrompts[i]->Draw();
    }
    gfx::State::End2D(true);
    gfx::State::Pop();
}

}  // namespace host
