/*
 * A scratch-and-match minigame: the player rubs away a cover picture to reveal a background, then
 * taps which of the icons matches it. ReadQuiz or ReadMission loads the questions from one of two
 * XML files. Each builds the question records in m_lQuestions and a list m_lAnswers that holds, at
 * the same index, the view name of that question's right icon. ProcessTouch and the tutorial
 * stylus turn movement into m_lPoints. Render then writes those points into the cover's texture
 * with glTexSubImage2D before drawing the cover, so scratches build up inside the texture itself.
 * TakeCall judges the taps on icons, and the Minigame base calls the other methods as hooks.
 */
#include "events/ScratchMatch.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "events/QuizOutro.h"
#include "events/StatsScreen.h"
#include "gfx/FadeScreen.h"
#include "gfx/Material.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "gui/Event.h"
#include "gui/Image.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "progress/QuizSystem.h"
#include "shell/GameData.h"
#include "world/ExplorerPoints.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

using math::Fixed;

namespace {

constexpr char kQuizFile[] = "xml/minigames/scratch_match/sm_quiz_mode_gd.xml";
constexpr char kMissionFile[] = "xml/minigames/scratch_match/sm_mission_mode_gd.xml";
constexpr char kScratchSound[] = "MG_GEN_SCRMCH_SFX_001";
// Every texel of the brush gets this 4-4-4-4 RGBA value, and it is what a scratch writes into the
// cover texture.
constexpr unsigned short kClearTexel = 0x0101;
// Large enough for the biggest block from BrushBlocks: 5x5 = 25 texels, against 7x3 = 21 and 3x7 =
// 21.
constexpr int kBrushTexels = 25;
// Stroke segments shorter than this paint nothing; painted points lie closer than kPointStep.
constexpr int kMinStroke = 8;
constexpr int kPointStep = 5;

Minigame::Names const kNames = {
    "SM",
    "ScratchMatch",
    "MG_GEN_MINIG_MUSIC_004",
    "xml/minigames/scratch_match/sm_gui.xml",
    "\nGame State = MiniGame, Id = Scratch & Match",
    "\nEnd of GameState = MiniGame, ID = Scratch & Match",
    // The music playing on entry goes on until this game's starts.
    false,
    // One burst marks the right icon.
    true,
    3,
};

// Growth of the tutorial's move parameter per second: a move takes about 0.3 s.
constexpr Fixed kTutorialSpeed = Fixed(3.3);
// The tutorial stylus: where it appears, where its first stroke starts, the ends of its strokes
// over the cover, and where it leaves the screen.
constexpr int kStylusStart[2] = {300, 200};
constexpr int kStrokeStart[2] = {50, 120};
constexpr int kStrokes[][2] = {{180, 85}, {55, 125}, {180, 90}, {55, 135}, {185, 95}};
// Five strokes, which tutorial steps 4 to 8 walk through.
constexpr int kStrokeCount = static_cast<int>(sizeof kStrokes / sizeof kStrokes[0]);
constexpr int kStylusAway[2] = {400, 300};

// Turns a pair of screen coordinates into a point with z = 0.
math::Vec3D Point(int const (&xy)[2]) {
    return math::Vec3D(xy[0], xy[1], 0);
}

constexpr gfx::Color3 kGreen = {0, 1, 0};
constexpr gfx::Color3 kRed = {1, 0, 0};
constexpr gfx::Color3 kWhite = {1, 1, 1};

bool Training() {
    return events::GameMode() == kModeTraining;
}

bool Quiz() {
    return events::GameMode() == kModeQuiz;
}

// The picture elements of a game's "elements", numbered from 1 in file order.
struct Elements {
    Wug::List<xml::Element const*> m_lBG{16};
    Wug::List<xml::Element const*> m_lFG{16};
    Wug::List<xml::Element const*> m_lIcons{16};

    // Children other than bg, fg and icon are skipped. The order of appearance gives each picture
    // its number from 1. The elements block has to come before any question that uses it, because
    // questions are read in the same pass.
    void Read(xml::Element const* const elements) {
        for (xml::Element const* e = elements->IterateChildren(nullptr); e != nullptr;
             e = elements->IterateChildren(e)) {
            if (str::cmp(e->m_pName, "bg") == 0) {
                m_lBG.Add(e);
            } else if (str::cmp(e->m_pName, "fg") == 0) {
                m_lFG.Add(e);
            } else if (str::cmp(e->m_pName, "icon") == 0) {
                m_lIcons.Add(e);
            }
        }
    }
};

// The element numbered by the attribute, or null when the number is outside 1..count.
xml::Element const* Numbered(Wug::List<xml::Element const*> const& list,
                             xml::Element const* const question, char const* const attribute) {
    int const id = question->GetAttributeInt(attribute);
    // With 3 icons, an id of 3 gives list[2], while 0 or 4 give null. A negative id is caught by
    // the first test, before the unsigned cast.
    if (id < 1 || static_cast<unsigned>(id) > list.m_uiCount) {
        return nullptr;
    }
    return list[static_cast<unsigned>(id - 1)];
}

char const* Attribute(xml::Element const* const element, char const* const name) {
    // Gives "" when the element or the attribute is missing, so callers always copy some string.
    char const* const value = element != nullptr ? element->GetAttribute(name) : nullptr;
    return value != nullptr ? value : "";
}

// The question's pictures; false when either number is outside the game's elements.
bool ReadPictures(ScratchMatch::SM_QuizStruct& record, Elements const& elements,
                  xml::Element const* const question) {
    xml::Element const* const bg = Numbered(elements.m_lBG, question, "bg_id");
    xml::Element const* const fg = Numbered(elements.m_lFG, question, "fg_id");
    if (bg == nullptr || fg == nullptr) {
        return false;
    }
    str::cpy(record.m_sBG, sizeof record.m_sBG, Attribute(bg, "src"));
    str::cpy(record.m_sFG, sizeof record.m_sFG, Attribute(fg, "src"));
    return true;
}

void SetIcon(ScratchMatch::SM_QuizStruct& record, unsigned const entry, int const view,
             xml::Element const* const icon) {
    // The entry is the slot in the record. The view number names the icon view; for example, view
    // 2 gives "icon2".
    std::snprintf(record.m_asIconView[entry], sizeof record.m_asIconView[entry], "icon%d", view);
    str::cpy(record.m_asIconImage[entry], sizeof record.m_asIconImage[entry], Attribute(icon, "src"));
    str::cpy(record.m_asName[entry], sizeof record.m_asName[entry], Attribute(icon, "name"));
}

// Three different numbers 1..3 in random order.
void DrawOrder(int (&order)[3]) {
    order[0] = std::rand() % 3 + 1;
    do {
        order[1] = std::rand() % 3 + 1;
    } while (order[1] == order[0]);
    // Since 1 + 2 + 3 = 6, the third number is the one that remains. For example, 2 and 3 leave 1.
    order[2] = 6 - order[0] - order[1];
}

// Takes entry k out of the list, the last entry taking its place.
template <typename T>
T TakeOut(Wug::List<T>& list, unsigned const k) {
    // Takes constant time but changes the order of the list. The list must not be empty, and k
    // must be below the count.
    T const item = list[k];
    list[k] = list[list.m_uiCount - 1];
    --list.m_uiCount;
    return item;
}

void SetColor(gui::View* const view, gfx::Color4 const& color) {
    if (view != nullptr) {
        view->m_color = color;
        view->ColorChanged();
    }
}

gui::View* FirstChild(gui::View* const view) {
    return view != nullptr ? view->GetChild(0) : nullptr;
}

}  // namespace

ScratchMatch::ScratchMatch(char const* const gameID, int const logID)
    : Minigame(kNames, gameID, logID) {}

ScratchMatch::~ScratchMatch() {
    // Frees all loaded content. Exit has already cleared m_pBrush, so deleting it here after Exit
    // does nothing.
    ResetGame();
    delete[] m_pBrush;
}

void ScratchMatch::Enter() {
    m_pBrush = new unsigned short[kBrushTexels];
    // The brush is a fixed block of clear texels. Copying it over the cover texture is what makes
    // a scratch.
    for (int i = 0; i < kBrushTexels; ++i) {
        m_pBrush[i] = kClearTexel;
    }
    // An x of -1 marks that there is no earlier touch to draw a stroke from.
    m_vLastTouch = math::Vec3D(-1, -1, 0);
    Minigame::Enter();
}

void ScratchMatch::Process(Fixed const dt) {
    // Stored for MoveStylus, which takes no time step of its own.
    m_fFrameDt = dt;
    Minigame::Process(dt);
}

void ScratchMatch::Exit() {
    Minigame::Exit();
    delete[] m_pBrush;
    m_pBrush = nullptr;
}

bool& ScratchMatch::FirstTimeFlag() {
    // With no game data, the tutorial's first-time flag is kept in a member instead.
    return GameData::s_pData != nullptr ? GameData::s_pData->m_bSMFirstTime : m_bNoDataFirstTime;
}

char const* ScratchMatch::ContentFile(bool const quiz) const {
    return quiz ? kQuizFile : kMissionFile;
}

bool ScratchMatch::LoadContent(bool const quiz) {
    return quiz ? ReadQuiz() : ReadMission();
}

bool ScratchMatch::ReadQuiz() {
    xml::Document const document(kQuizFile, false);
    xml::Element const* const game = FindNamed(document, "game", m_aGameID);
    if (game == nullptr) {
        return false;
    }
    Elements elements;
    Wug::List<SM_QuizStruct*> pool{64};
    for (xml::Element const* child = game->IterateChildren(nullptr); child != nullptr;
         child = game->IterateChildren(child)) {
        if (str::cmp(child->m_pName, "elements") == 0) {
            elements.Read(child);
        } else if (str::cmp(child->m_pName, "question") == 0) {
            xml::Element const* const right = Numbered(elements.m_lIcons, child, "ans_icon_id");
            xml::Element const* const wrong1 = Numbered(elements.m_lIcons, child, "wa1_icon_id");
            xml::Element const* const wrong2 = Numbered(elements.m_lIcons, child, "wa2_icon_id");
            // The record is allocated before its numbers are checked, and it is deleted again when
            // they are not valid.
            SM_QuizStruct* const record = new SM_QuizStruct;
            if (right == nullptr || wrong1 == nullptr || wrong2 == nullptr ||
                !ReadPictures(*record, elements, child)) {
                DebugPrintf("\nScratchMatch: a question of %s names no such picture or icon\n",
                            m_aGameID);
                delete record;
                continue;
            }
            str::cpy(record->m_sVO, sizeof record->m_sVO, Attribute(child, "vo"));
            str::cpy(record->m_sAnswerVO, sizeof record->m_sAnswerVO, Attribute(child, "ans_name"));
            str::cpy(record->m_sAnswerName, sizeof record->m_sAnswerName, Attribute(right, "name"));
            int order[3];
            DrawOrder(order);
            // In a quiz, entry 0 is always the right icon. Its view name becomes the answer,
            // further down.
            SetIcon(*record, 0, order[0], right);
            SetIcon(*record, 1, order[1], wrong1);
            SetIcon(*record, 2, order[2], wrong2);
            pool.Add(record);
        } else if (str::cmp(child->m_pName, "dialog") == 0 &&
                   str::cmp(Attribute(child, "type"), "intro") == 0) {
            m_lIntroVO.Add(str::dup(Attribute(child, "vo")));
        }
    }
    // Drawn without replacement.
    while (m_lQuestions.m_uiCount < kQuizQuestions && pool.m_uiCount > 0) {
        m_lQuestions.Add(TakeOut(pool, static_cast<unsigned>(std::rand()) % pool.m_uiCount));
    }
    // A short quiz is only logged and goes ahead with the questions it has. An empty one is caught
    // in StartContent.
    if (m_lQuestions.m_uiCount < kQuizQuestions) {
        DebugPrintf("\nScratchMatch: %s has only %u questions\n", m_aGameID,
                    m_lQuestions.m_uiCount);
    }
    unsigned const drawn = m_lQuestions.m_uiCount;
    // Each pass takes out a random entry among those drawn, moves the last entry into its place,
    // and appends the taken entry again. The count therefore stays at drawn.
    for (unsigned i = 0; i < drawn; ++i) {
        m_lQuestions.Add(TakeOut(m_lQuestions, static_cast<unsigned>(std::rand()) % drawn));
    }
    for (unsigned i = 0; i < pool.m_uiCount; ++i) {
        delete pool[i];
    }
    for (unsigned i = 0; i < m_lQuestions.m_uiCount; ++i) {
        // The answer names follow the questions' final order, so index i of each list belongs to
        // the same question.
        m_lAnswers.Add(str::dup(m_lQuestions[i]->m_asIconView[0]));
    }
    return true;
}

bool ScratchMatch::ReadMission() {
    xml::Document const document(kMissionFile, false);
    xml::Element const* const game = FindNamed(document, "game", m_aGameID);
    if (game == nullptr) {
        return false;
    }
    bool const training = Training();
    Elements elements;
    for (xml::Element const* child = game->IterateChildren(nullptr); child != nullptr;
         child = game->IterateChildren(child)) {
        if (str::cmp(child->m_pName, "elements") == 0) {
            elements.Read(child);
        } else if (str::cmp(child->m_pName, "question") == 0) {
            int const answer = child->GetAttributeInt("ans_icon_id");
            SM_QuizStruct* const record = new SM_QuizStruct;
            // At least kIconCount icons are needed, because every question shows the first
            // kIconCount icons of the game.
            if (elements.m_lIcons.m_uiCount < kIconCount || answer < 1 ||
                answer > static_cast<int>(kIconCount) || !ReadPictures(*record, elements, child)) {
                DebugPrintf("\nScratchMatch: a question of %s names no such picture or icon\n",
                            m_aGameID);
                delete record;
                continue;
            }
            // In training, the questions' voices and the file's dialogs are left out, and a
            // randomly chosen outro line is added as the end voice.
            if (!training) {
                str::cpy(record->m_sVO, sizeof record->m_sVO, Attribute(child, "vo"));
            }
            int order[3];
            DrawOrder(order);
            // View i+1 shows icon order[i]. For example, with order {2,3,1} and an answer of 1,
            // view 3 shows icon 1, so "icon3" is added as this question's answer.
            for (unsigned i = 0; i < kIconCount; ++i) {
                SetIcon(*record, i, static_cast<int>(i) + 1,
                        elements.m_lIcons[static_cast<unsigned>(order[i] - 1)]);
                if (order[i] == answer) {
                    m_lAnswers.Add(str::dup(record->m_asIconView[i]));
                }
            }
            m_lQuestions.Add(record);
        } else if (!training && str::cmp(child->m_pName, "dialog") == 0) {
            char const* const type = Attribute(child, "type");
            if (str::cmp(type, "intro") == 0) {
                m_lIntroVO.Add(str::dup(Attribute(child, "vo")));
            } else if (str::cmp(type, "end") == 0) {
                m_lEndVO.Add(str::dup(Attribute(child, "vo")));
            }
        }
    }
    if (training) {
        m_lEndVO.Add(str::dup((std::rand() & 1) != 0 ? "TM_GEN_MINIG_OUTRO_001"
                                                     : "TM_GEN_MINIG_OUTRO_002"));
    }
    // Appended after the file's intro lines, so it is always the last one played.
    m_lIntroVO.Add(str::dup("TM_GEN_SCRMCH_INTRO_002"));
    return true;
}

void ScratchMatch::ReleaseQuads() {
    gfx::TexturedQuad::DeleteRegistered(m_pBGQuad);
    gfx::TexturedQuad::DeleteRegistered(m_pCover);
    // The answer voice is set up again with each question, so it is freed along with the quads.
    delete[] m_pAnswerVO;
    m_pAnswerVO = nullptr;
}

void ScratchMatch::ReleaseContent() {
    ResetGame();
}

void ScratchMatch::ResetGame() {
    m_uiQuestion = 0;
    m_fStepTimer = m_fQuizTime = m_fElapsed = m_fIdle = m_fTutorialT = 0;
    m_iVoice = m_iScratchSamples = m_iStep = m_iRight = 0;
    m_bTouchStarted = m_bLocked = m_bFadePending = m_bQuizIntro = false;
    // The fluid is set back to full so the next round's timer starts from the whole limit.
    if (m_pTimerFluid != nullptr) {
        m_pTimerFluid->m_vScale.x = 1;
    }
    ReleaseQuads();
    ClearStrings(m_lAnswers);
    ClearStrings(m_lIntroVO);
    ClearStrings(m_lQuizIntro);
    ClearStrings(m_lEndVO);
    // The records are owned here. The lists of strings are freed by ClearStrings.
    for (unsigned i = 0; i < m_lQuestions.m_uiCount; ++i) {
        delete m_lQuestions[i];
    }
    m_lQuestions.m_uiCount = 0;
    m_lPoints.m_uiCount = 0;
}

char const* ScratchMatch::SetupQuestion(unsigned const index) {
    // Clears the previous question's quads, strokes and lock, so the cover starts whole. Returns
    // the question's voice ID.
    ReleaseQuads();
    m_iScratchSamples = 0;
    m_bScratched = m_bLocked = false;
    m_lPoints.m_uiCount = 0;
    m_vLastTouch = math::Vec3D(-1, -1, 0);
    if (FadeScreen::m_pInstance != nullptr) {
        FadeScreen::m_pInstance->SetFadeIn(false, Fixed(1.2));
    }
    DebugPrintf("\nActualTime = %d\n", m_fBaseTimeLimit.ToInt());
    DebugPrintf("\nCurr Time = %d\n", m_fElapsed.ToInt());
    // A quiz's clock runs on over its questions: the fluid keeps showing the time left.
    if (m_pTimerFluid != nullptr && m_fElapsed > 0 && m_fTimeLimit > m_fElapsed) {
        m_pTimerFluid->m_vScale.x = (m_fTimeLimit - m_fElapsed) / m_fTimeLimit;
    }
    SM_QuizStruct const& record = *m_lQuestions[index];
    m_pBGQuad = gfx::TexturedQuad::CreateRegistered(record.m_sBG);
    m_pCover = gfx::TexturedQuad::CreateRegistered(record.m_sFG);
    if (Quiz()) {
        m_pAnswerVO = str::dup(record.m_sAnswerVO);
    }
    for (unsigned e = 0; e < kIconCount; ++e) {
        gui::View* const view = Find(record.m_asIconView[e]);
        if (view == nullptr) {
            continue;
        }
        view->Enable();
        view->m_bVisible = true;
        // Each icon is shown again at 0.82 scale with a white tint, which undoes the disable and
        // the tint left by the previous answer.
        view->m_vScale = math::Vec2D(Fixed(0.82), Fixed(0.82));
        ShowImage(view, record.m_asIconImage[e]);
        SetColor(FirstChild(view), gfx::Color4{1, 1, 1, 1});
    }
    if (gui::View const* const right = index < m_lAnswers.m_uiCount ? Find(m_lAnswers[index])
                                                                    : nullptr) {
        DebugPrintf("\nLocation of CA Icon = [%d, %d]\n", right->m_vPos.x.ToInt(),
                    right->m_vPos.y.ToInt());
    }
    DebugPrintf("\nTime = %d ms\n", m_fTimeLimit.ToInt() * 1000);
    return record.m_sVO;
}

bool ScratchMatch::SparklePoints(math::Vec2D& first, math::Vec2D& second) {
    // Uses the current question's right icon. The second burst point is set to the same position.
    if (m_uiQuestion >= m_lAnswers.m_uiCount) {
        return false;
    }
    gui::View* const view = Find(m_lAnswers[m_uiQuestion]);
    if (view == nullptr) {
        return false;
    }
    first = math::Vec2D(view->m_vPos.x, view->m_vPos.y);
    // The second burst is not used.
    second = first;
    return true;
}

void ScratchMatch::CheckGLErr(unsigned int const code) {
    struct Name {
        unsigned int m_uiCode;
        char const* m_sLine;
    };
    static Name const s_aNames[] = {
        {GL_NO_ERROR, "\nNo error in GL Function "},
        {GL_INVALID_ENUM, "\nGL_INVALID_ENUM"},
        {GL_INVALID_VALUE, "\nGL_INVALID_VALUE"},
        {GL_INVALID_OPERATION, "\nGL_INVALID_OPERATION"},
        {GL_STACK_OVERFLOW, "\nGL_STACK_OVERFLOW"},
        {GL_STACK_UNDERFLOW, "\nGL_STACK_UNDERFLOW"},
        {GL_OUT_OF_MEMORY, "\nGL_OUT_OF_MEMORY"},
    };
    // A code not in the table prints nothing.
    for (Name const& name : s_aNames) {
        if (name.m_uiCode == code) {
            DebugPrintf("%s\n", name.m_sLine);
            return;
        }
    }
}

void ScratchMatch::CreatePointList(math::Vec3D const& from, math::Vec3D const& to) {
    // Gives nothing for length 7. For length 20: n = 4 and step = 1/7, so points lie at 1/7 to 6/7
    // along the line, then at `to` itself, about 2.9 apart. The `from` point is never added.
    int const length = (from - to).IntLength();
    if (length < kMinStroke) {
        return;
    }
    int const n = length / kPointStep;
    Fixed const step(1.0 / (n + 3));
    for (int k = 1; k <= n + 2; ++k) {
        math::Vec3D point;
        point.Interpolate(from, to, step * k);
        m_lPoints.Add(math::Vec2D(point.x, point.y));
    }
    m_lPoints.Add(math::Vec2D(to.x, to.y));
}

void ScratchMatch::ProcessTouch(Fixed const dt) {
    // A locked question ignores touches entirely, so the idle timer does not run either.
    if (m_bLocked) {
        return;
    }
    if (m_eState == MG_INTRO) {
        m_fIdle = 0;
    }
    if (io::Input::s_bPointerDown) {
        m_fIdle = 0;
        // The first frame of a press only marks the touch as started. Its position is not used.
        if (!m_bTouchStarted) {
            m_bTouchStarted = true;
            return;
        }
        // Cleared every frame, so PaintPoints writes only this frame's points.
        m_lPoints.m_uiCount = 0;
        int const x = io::Input::s_iPointerX;
        int const y = io::Input::s_iPointerY;
        if (x >= kScratchRight) {
            return;
        }
        math::Vec3D const p(x, y, 0);
        if (m_vLastTouch.x == -1 || m_vLastTouch.x == p.x) {
            m_lPoints.Add(math::Vec2D(p.x, p.y));
            // The first sample, or a sample in the same column as the last one, paints a single
            // point. The scratch counts as done only after more than kScratchSamples such samples.
            if (++m_iScratchSamples > kScratchSamples) {
                m_bScratched = true;
            }
        } else {
            // During the intro, before any hint, a real stroke cuts the intro voice short and
            // starts play.
            if (m_eState == MG_INTRO && m_iHints == 0 && events::IsVoicePlaying()) {
                events::StopVoice();
                m_eState = MG_PLAY;
                m_iStep = 0;
            }
            GameData* const data = GameData::s_pData;
            // The looping scratch sound is started only when it is not playing already.
            if (data != nullptr && data->GetSFXHandle(kScratchSound) == -1) {
                events::PlaySfx(kScratchSound, true);
            }
            CreatePointList(m_vLastTouch, p);
            m_bScratched = true;
            // At 60 samples a second a steady stroke moves less than the shortest painted segment
            // from one sample to the next: it then goes on from the last painted point, so that
            // a slow stroke is painted in pieces instead of not at all.
            if (m_lPoints.m_uiCount == 0) {
                return;
            }
        }
        m_vLastTouch = p;
        return;
    }
    // Lifting the finger ends the stroke, so the next press starts a new one instead of joining
    // the old one.
    m_bTouchStarted = false;
    m_vLastTouch = math::Vec3D(-1, -1, 0);
    if (GameData::s_pData != nullptr) {
        GameData::s_pData->StopSFXIfPlaying(kScratchSound);
    }
    m_fIdle += dt;
    // Idle prompts stop once time runs low. A cover that has already been scratched gets a green
    // flash on the three icons; one that has not gets a random general prompt.
    if (m_fIdle > kIdlePrompt && !m_bTimeLow) {
        if (m_bScratched) {
            events::PlayVoice("MG_GEN_SMATCH_INACV_001", false);
            Wug::sptr<gui::Animation> const flash = MakeBlend(kGreen, kGreen);
            for (char const* const name : {"icon1", "icon2", "icon3"}) {
                StartBlend(FirstChild(Find(name)), flash);
            }
        } else {
            events::PlayVoice((std::rand() & 1) != 0 ? "MG_GEN_MINIG_INACV_001"
                                                     : "MG_GEN_MINIG_INACV_002",
                              false);
        }
        m_fIdle = 0;
    }
}

bool ScratchMatch::TakeCall(char const* const name, gui::View* const view) {
    // Taps are refused until the cover has been scratched, and after a right answer has locked the
    // question.
    if (!m_bScratched || m_bLocked || name == nullptr) {
        return false;
    }
    if (str::cmp(name, "TouchedIcon") == 0) {
        if (GameData::s_pData != nullptr) {
            GameData::s_pData->PlaySFXByID("MG_GEN_SCRMCH_SFX_002", false, false, 3);
        }
        return true;
    }
    if (str::cmp(name, "OnUp") != 0 || view == nullptr) {
        return true;
    }
    // Kept for AnswerTexts, to find which of the record's entries was tapped.
    m_pTapped = view->m_sName;
    bool const right = m_uiQuestion < m_lAnswers.m_uiCount &&
                       str::cmp(view->m_sName, m_lAnswers[m_uiQuestion]) == 0;
    if (!right) {
        StartBlend(FirstChild(view), MakeBlend(kRed, kWhite));
        WrongAnswer();
        return true;
    }
    events::StopSfx();
    StartBlend(FirstChild(view), MakeBlend(kGreen, kWhite));
    // The lock and RightAnswer both come before the increment, so RightAnswer still sees the
    // question that was just answered.
    m_bLocked = true;
    RightAnswer();
    view->Disable();
    ++m_uiQuestion;
    if (m_pCover != nullptr) {
        m_pCover->SetHidden(true);
    }
    if (Quiz()) {
        // The elapsed time at the right answer is what PassedQuizTime reports.
        m_fQuizTime = m_fElapsed;
        if (m_pAnswerVO != nullptr) {
            events::PlayVoice(m_pAnswerVO, false);
        }
    }
    // A quiz with questions left goes back into the intro after a short step timer and adds one
    // quiz answer to the explorer points. Any other case counts as a win.
    if (Quiz() && m_uiQuestion < m_lQuestions.m_uiCount) {
        m_fStepTimer = 1;
        m_eState = MG_INTRO;
        m_iStep = kStepRestart;
        if (ExplorerPoints::m_pInstance != nullptr) {
            ExplorerPoints::m_pInstance->AddPoints(ExplorerPoints::kQuizAnswer, 1);
        }
    } else {
        m_eState = MG_WON;
        m_iVoice = 0;
    }
    return true;
}

Wug::List<char*> const* ScratchMatch::IntroLines(int const step) const {
    // Step 2 gives the intro lines. Otherwise the question voice is used only outside training,
    // and only on the first question or when m_iHints is 1.
    if (step == 2) {
        return &m_lIntroVO;
    }
    bool const heard = !Training() && (m_uiQuestion == 0 || m_iHints == 1);
    return heard ? &m_lQuestionVO : nullptr;
}

void ScratchMatch::StartContent(bool const quiz) {
    // When loading fails or there are no questions, the round is never started.
    if (!LoadContent(quiz) || QuestionCount() == 0) {
        DebugPrintf("\nScratchMatch: no questions for %s in %s\n", m_aGameID, ContentFile(quiz));
        return;
    }
    if (quiz) {
        BuildQuizIntro();
    }
    m_uiQuestion = 0;
    InitRound();
}

void ScratchMatch::RestartQuestion(bool const timedOut) {
    m_fElapsed = 0;
    // On a quiz timeout the quiz restarts with a fresh draw. ResetGame has to come first, because
    // loading appends to lists that it empties. Any other restart just locks the question.
    if (timedOut && Quiz()) {
        // The whole quiz again, newly drawn, with the grown limit as the quiz's time.
        ResetGame();
        StartContent(true);
        if (QuizSystem::m_pInstance != nullptr) {
            QuizSystem::m_pInstance->ModifyPlayerTimeInCurrQuiz(m_fBaseTimeLimit);
        }
        return;
    }
    m_bLocked = true;
}

void ScratchMatch::OfferOutro() {
    // The outro offers to play again.
    AddLayered(new QuizOutro(true, false));
}

void ScratchMatch::Lose() {
    Minigame::Lose();
    OfferOutro();
}

void ScratchMatch::WonOutsideQuiz() {
    // Outside training, a win adds nothing here.
    if (!Training()) {
        return;
    }
    OfferOutro();
    if (GameData::s_pData != nullptr) {
        GameData::s_pData->m_iTrainingType = kTrainingKind;
    }
}

bool ScratchMatch::PlayAgainInPlace() {
    // Returns false, and leaves everything as it is, when the training game cannot be switched.
    if (!SwitchTrainingGame(kTrainingKind)) {
        return false;
    }
    StartContent(false);
    GameData::s_pData->PlayBGMByID("MG_GEN_MINIG_MUSIC_004", true);
    events::StopSfx();
    return true;
}

Fixed ScratchMatch::PassedQuizTime() {
    DebugPrintf("\nTime Taken by user = %d\n", m_fQuizTime.ToInt());
    return m_fQuizTime;
}

bool ScratchMatch::MoveStylus() {
    // At 3.3 per second and 1/60 s a frame, a move takes 0.055 per frame and arrives on frame 19
    // (19 × 0.055 ≈ 1.05). The parameter is clamped to 1, so the stylus ends exactly on its
    // target.
    m_fTutorialT += kTutorialSpeed * m_fFrameDt;
    bool const arrived = m_fTutorialT > 1;
    math::Vec3D at;
    at.Interpolate(m_vTutorialFrom, m_vTutorialTo, arrived ? Fixed(1) : m_fTutorialT);
    if (m_pStylus != nullptr) {
        m_pStylus->m_vPos = at;
        m_pStylus->PositionChanged();
    }
    m_vStylusAt = at;
    return arrived;
}

bool ScratchMatch::Stroke() {
    bool const arrived = MoveStylus();
    // Only this frame's points are painted; the earlier ones are in the cover already.
    m_lPoints.m_uiCount = 0;
    CreatePointList(m_vLastTouch, m_vStylusAt);
    // A frame's move can be shorter than the shortest painted segment: the stroke then goes on
    // from the last painted point, so that the cover is scratched all along the way.
    if (m_lPoints.m_uiCount > 0) {
        m_vLastTouch = m_vStylusAt;
    }
    return arrived;
}

void ScratchMatch::TutorialStep() {
    gui::View* const icon = m_lAnswers.m_uiCount > 0 ? Find(m_lAnswers[0]) : nullptr;
    // Each case does its work and then moves on one step, some only once the stylus has arrived.
    // Steps 3 to 11 move the stylus, and steps 4 to 8 scratch.
    switch (m_iStep) {
    case 0:
        events::PlayVoice("TT_GEN_SCRACH_MATCH_001", false);
        ++m_iStep;
        break;
    case 1:
        ++m_iStep;
        break;
    case 2:
        events::PlayVoice("TT_GEN_SCRACH_MATCH_002", false);
        m_fTutorialT = 0;
        m_vTutorialFrom = Point(kStylusStart);
        m_vTutorialTo = Point(kStrokeStart);
        if (m_pStylus != nullptr) {
            m_pStylus->m_bVisible = true;
            m_pStylus->m_vPos = m_vTutorialFrom;
            m_pStylus->PositionChanged();
        }
        ++m_iStep;
        break;
    case 3:
        if (MoveStylus()) {
            m_vTutorialFrom = m_vTutorialTo;
            m_vTutorialTo = Point(kStrokes[0]);
            m_vLastTouch = m_vTutorialFrom;
            m_fTutorialT = 0;
            m_fStepTimer = 1;
            ++m_iStep;
        }
        break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: {
        GameData* const data = GameData::s_pData;
        if (m_iStep == 4 && data != nullptr && data->GetSFXHandle(kScratchSound) == -1) {
            events::PlaySfx(kScratchSound, true);
        }
        if (Stroke()) {
            // Step 4 heads for kStrokes[0], which step 3 set. When it arrives, next = 1 and the
            // target becomes kStrokes[1]. At step 8, next = 5, which is not below kStrokeCount, so
            // the target is left as it was and step 9 takes over.
            int const next = m_iStep - 3;
            m_vTutorialFrom = m_vTutorialTo;
            m_vLastTouch = m_vTutorialFrom;
            m_fTutorialT = 0;
            if (next < kStrokeCount) {
                m_vTutorialTo = Point(kStrokes[next]);
            }
            ++m_iStep;
        }
        break;
    }
    case 9:
        events::PlayVoice("TT_GEN_SCRACH_MATCH_003", false);
        events::StopSfx();
        m_lPoints.m_uiCount = 0;
        Blink(icon);
        if (icon != nullptr) {
            // The target is the centre of the icon: its screen position plus half its width and
            // half its height.
            m_vTutorialTo = icon->GetScreenPos();
            m_vTutorialTo.x += icon->m_fWidth / 2;
            m_vTutorialTo.y += icon->m_fHeight / 2;
        }
        m_fTutorialT = 0;
        ++m_iStep;
        break;
    case 10:
        if (MoveStylus()) {
            m_vTutorialFrom = m_vTutorialTo;
            events::PlaySfx("GG_GEN_CA_SFX_001");
            if (icon != nullptr) {
                icon->RemoveAllAnimations();
                icon->FadeIn(Fixed(0.5), 1, nullptr, nullptr);
            }
            // Shows the right icon green, the way a right tap does, until step 11 sets it back to
            // white.
            SetColor(FirstChild(icon), gfx::Color4{0, 1, 0, 1});
            m_vTutorialTo = Point(kStylusAway);
            m_fTutorialT = 0;
            m_fStepTimer = 2;
            ++m_iStep;
        }
        break;
    case 11:
        if (MoveStylus()) {
            SetColor(FirstChild(icon), gfx::Color4{1, 1, 1, 1});
            if (m_pHint != nullptr) {
                m_pHint->m_bVisible = true;
                Blink(m_pHint);
            }
            m_fStepTimer = 1;
            ++m_iStep;
        }
        break;
    case 12:
        events::PlayVoice("TT_GEN_SCRACH_MATCH_004", false);
        ++m_iStep;
        break;
    case 13:
        HintToTimer();
        m_fStepTimer = 1;
        ++m_iStep;
        break;
    case 14:
        events::PlayVoice("TT_GEN_SCRACH_MATCH_005", false);
        ++m_iStep;
        break;
    case 15:
        m_fStepTimer = 1;
        ++m_iStep;
        break;
    default:
        // Clears the first-time flag and starts the question afresh with a new cover.
        FinishTutorial();
        break;
    }
}

void ScratchMatch::AnswerTexts(bool const hinted, char* const question, char* const answer) {
    // Called before a right tap advances m_uiQuestion.
    if (m_uiQuestion >= m_lQuestions.m_uiCount) {
        return;
    }
    SM_QuizStruct const& record = *m_lQuestions[m_uiQuestion];
    // Stays at entry 0 when nothing tapped matches an entry of the record.
    unsigned entry = 0;
    for (unsigned i = 0; i < kIconCount; ++i) {
        if (m_pTapped != nullptr && str::cmp(record.m_asIconView[i], m_pTapped) == 0) {
            entry = i;
        }
    }
    str::cpy(question, kVoiceIDSize, record.m_sAnswerName);
    // After a hint, the answer text is left empty.
    str::cpy(answer, kVoiceIDSize, hinted ? "" : record.m_asName[entry]);
}

void ScratchMatch::AnimFinished(gui::View* const view, char const* const animName) {
    if (view != nullptr && animName != nullptr && str::cmp(animName, "BlendAnim") == 0) {
        // Puts back the plain white tint once a blend started by a tap or an idle prompt has
        // finished.
        SetColor(view, gfx::Color4{1, 1, 1, 1});
    }
}

bool ScratchMatch::ClipBlock(Block& block, int const width, int const height) {
    // For example, x = -1 with w = 7 on a texture 256 wide becomes x = 0 with w = 6. Returns false
    // when the block lies wholly outside the texture.
    if (block.x < 0) {
        block.w += block.x;
        block.x = 0;
    }
    if (block.y < 0) {
        block.h += block.y;
        block.y = 0;
    }
    if (block.x + block.w > width) {
        block.w = width - block.x;
    }
    if (block.y + block.h > height) {
        block.h = height - block.y;
    }
    return block.w > 0 && block.h > 0;
}

void ScratchMatch::BrushBlocks(int const x, int const y, Block (&blocks)[3]) {
    // A 5x5 core with a 7x3 band and a 3x7 band across it: together a 7x7 square with its corners
    // cut off.
    blocks[0] = Block{x, y, 5, 5};
    blocks[1] = Block{x - 1, y + 1, 7, 3};
    blocks[2] = Block{x + 1, y - 1, 3, 7};
}

void ScratchMatch::PaintPoints() {
    gfx::Texture* const texture = m_pCover != nullptr ? m_pCover->GetTexture() : nullptr;
    if (texture == nullptr || m_pBrush == nullptr || m_lPoints.m_uiCount == 0) {
        return;
    }
    // The points are used as texel coordinates unchanged, so the cover texture has to be bound
    // before the writes.
    texture->Bind(0);
    int const width = static_cast<int>(texture->GetWidth());
    int const height = static_cast<int>(texture->GetHeight());
    for (unsigned i = 0; i < m_lPoints.m_uiCount; ++i) {
        Block blocks[3];
        BrushBlocks(m_lPoints[i].x.ToInt(), m_lPoints[i].y.ToInt(), blocks);
        for (Block& block : blocks) {
            // Every brush texel is the same, so a clipped block writes the start of the brush.
            if (ClipBlock(block, width, height)) {
                glTexSubImage2D(GL_TEXTURE_2D, 0, block.x, block.y, block.w, block.h, GL_RGBA,
                                GL_UNSIGNED_SHORT_4_4_4_4, m_pBrush);
            }
        }
    }
}

void ScratchMatch::Render() {
    if (m_pBGQuad != nullptr) {
        m_pBGQuad->Render();
    }
    // The scratches are written before the cover is drawn, so this frame's strokes already show.
    // The base class draws last, on top of the cover.
    PaintPoints();
    if (m_pCover != nullptr) {
        m_pCover->Render();
    }
    Minigame::Render();
}
