/*
 * Runs a timed picture quiz. Questions come from an XML game entry picked by game id or, for the
 * grid quiz, are built at random as circles on a lettered grid. LoadContent fills m_lQuestions.
 * SetupQuestion dresses the layout's icon views for one question and lists the right icons' view
 * names in m_lAnswers, and TakeCall checks each tapped icon against that list before calling the
 * base's RightAnswer or WrongAnswer. m_bLocked is set once a question is answered and cleared by
 * the next setup, and Call drops input in between. Two scripted tutorials, one per layout, advance
 * through m_iStep, their stylus moves driven by the frame step that Process stores;
 * ReleaseContent, also run by the destructor, deletes the questions.
 */
#include "events/TimeQandA.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "events/StatsScreen.h"
#include "gui/Animation.h"
#include "gui/Event.h"
#include "gui/Image.h"
#include "gui/View.h"
#include "shell/FireworkSplash.h"
#include "shell/GameData.h"
#include "shell/SoundIDs.h"
#include "world/ExplorerPoints.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <cstdio>
#include <cstdlib>

using math::Fixed;

namespace {

// Names handed to the Minigame base by the constructor.
Minigame::Names const kNames = {"TQA",
                                "TimeQA",
                                "MG_GEN_MINIG_MUSIC_003",
                                TimeQandA::kLayout,
                                "\nGame State = MiniGame, Id = Beat the Clock",
                                "\nEnd of Game State = MiniGame, Id = MatchUp"};

constexpr int kIcons = TQA_QuizStruct::kIcons;
// The grid's top-left cell centre and the cell pitch, pixels.
constexpr int kGridLeft = 67;
// A cell's centre lies kGridLeft + 25 * column across and kGridTop + 25 * row down, so column 3,
// row 3 sits at (142, 97).
constexpr int kGridTop = 22;
constexpr int kGridPitch = 25;

// Up to max numbers separated by spaces or commas; the count read.
int ReadNumbers(char const* text, float* const out, int const max) {
    // strtof skips leading spaces itself, and any character that cannot start a number, such as a
    // comma, is stepped over one at a time. For "3, 5" the loop reads 3, skips the comma, reads 5
    // and returns 2. A null text returns 0 and leaves out untouched.
    int count = 0;
    while (text != nullptr && *text != '\0' && count < max) {
        char* end = nullptr;
        float const value = std::strtof(text, &end);
        if (end == text) {
            ++text;
            continue;
        }
        out[count++] = value;
        text = end;
    }
    return count;
}

// A missing attribute reads as an empty string, so callers can compare and copy without null
// checks.
char const* Attribute(xml::Element const* const element, char const* const name) {
    char const* const value = element->GetAttribute(name);
    return value != nullptr ? value : "";
}

// The N of "iconN"; 0 for another name.
int IconNumber(char const* const name) {
    int number = 0;
    // sscanf returns 1 only when the literal icon prefix matched and digits followed: "icon12"
    // gives 12, while "cell3" or a null name gives 0.
    return name != nullptr && std::sscanf(name, "icon%d", &number) == 1 ? number : 0;
}

// A tapped icon flashes from green (right) or red (wrong) back to white over a second: the icon
// itself where the game places its icons, its frame where they keep the layout's places.
void Flash(gui::View* const icon, bool const defaultPos, bool const right) {
    // In the default layout the tint goes on subview 0, the frame; without a frame nothing
    // flashes.
    gui::View* const target = defaultPos ? icon->GetSubviewWithIndex(0) : icon;
    if (target == nullptr) {
        return;
    }
    gui::ColorBlendAnim* const blend = new gui::ColorBlendAnim;
    // The blend is handed to the view through the shared pointer rather than deleted here.
    Wug::sptr<gui::Animation> const shared(blend);
    blend->SetName("BlendAnim");
    blend->m_start = right ? gfx::Color3{0, 1, 0} : gfx::Color3{1, 0, 0};
    blend->m_end = gfx::Color3{1, 1, 1};
    blend->SetDuration(1);
    blend->SetType(gui::Animation::kPlayOnce);
    target->AddAnimation(shared);
}

// Parameter growth per second of the tutorials' moves: the stylus of the normal one, the circles
// and the stylus of the grid one.
constexpr Fixed kNormalMoveSpeed = Fixed(1.3);
// At 1.3 a move lasts about 0.77 s (1 / 1.3); at 5.3 about 0.19 s.
constexpr Fixed kGridMoveSpeed = Fixed(5.3);
// Where the normal tutorial's stylus comes from and goes back to: off the screen, bottom right.
math::Vec3D const kStylusRest(400, 300, 0);
// Where the grid tutorial's stylus comes from.
math::Vec3D const kGridStylusStart(280, 120, 0);
// The spawn area of the single sparkle burst: the particles rise from the icon's centre.
constexpr int kSparkleArea = 2;

// These helpers do nothing for a null view, so callers can pass a Find result or an unset tutorial
// view directly.
void MoveTo(gui::View* const view, math::Vec3D const& pos) {
    if (view != nullptr) {
        view->m_vPos = pos;
        // Each direct write to m_vPos is followed by PositionChanged, the same pairing
        // SetupQuestion uses; Paint pairs m_color with ColorChanged likewise.
        view->PositionChanged();
    }
}

void Paint(gui::View* const view, gfx::Color4 const& color) {
    if (view != nullptr) {
        view->m_color = color;
        view->ColorChanged();
    }
}

void Show(gui::View* const view, bool const shown) {
    if (view != nullptr) {
        view->m_bVisible = shown;
    }
}

// Stops the view's animations (the blink) and brings it back to opaque in half a second.
void Settle(gui::View* const view) {
    if (view != nullptr) {
        view->RemoveAllAnimations();
        view->FadeIn(Fixed(0.5), 1, nullptr, nullptr);
    }
}

void FadeAway(gui::View* const view) {
    if (view != nullptr) {
        view->FadeOut(Fixed(0.5), 1, nullptr, nullptr);
    }
}

// Tutorial tints for the tapped icon: green on the tap, white to restore it.
gfx::Color4 const kGreen{0, 1, 0, 1};
gfx::Color4 const kWhite{1, 1, 1, 1};

// One icon element of the content; its picture and name point into the XML document and must be
// copied while the document is still open.
struct Icon {
    char const* m_szImage;
    char const* m_szName;
    math::Vec3D m_vPos;
};

}  // namespace

TimeQandA::TimeQandA(char const* const gameID, int const logID) : Minigame(kNames, gameID, logID) {
    // A game id equal to kNoTutorialQuiz makes FirstTimeFlag hand out a flag that is always false.
    m_bNoTutorial = str::cmp(m_aGameID, kNoTutorialQuiz) == 0;
}

TimeQandA::~TimeQandA() {
    // Deletes any questions still held, so a game destroyed mid-quiz leaves none behind.
    ReleaseContent();
}

void TimeQandA::Enter() {
    Minigame::Enter();
    // Hidden on their start places until the grid tutorial shows them.
    m_pRowCircle = Find("4_Circle");
    m_pColumnCircle = Find("D_Circle");
    Show(m_pRowCircle, false);
    Show(m_pColumnCircle, false);
    // The grid tutorial's step 8 slides both circles from these start places.
    MoveTo(m_pRowCircle, math::Vec3D(kRowCircleX, kRowCircleY, 0));
    MoveTo(m_pColumnCircle, math::Vec3D(kColumnCircleX, kColumnCircleY, 0));
}

void TimeQandA::Exit() {
    // The views go with the screen.
    m_pRowCircle = m_pColumnCircle = m_pTutorialIcon = nullptr;
    Minigame::Exit();
}

void TimeQandA::Process(Fixed const dt) {
    // Stored before the base processing, for MoveStylus and the grid circles, which advance by
    // this frame's step.
    m_fFrameDt = dt;
    Minigame::Process(dt);
}

void TimeQandA::CellName(int const cell, char* const out, unsigned const size) {
    // The column letter comes from the remainder and the row number from the quotient plus one, so
    // cell 3 + 3 * kGridSide is named D4.
    std::snprintf(out, size, "%c%d", 'A' + cell % kGridSide, cell / kGridSide + 1);
}

bool TimeQandA::LoadContent(bool const quiz) {
    // Every load restarts the clock and the right-answer count and shows the timer fluid full.
    m_fElapsed = 0;
    m_iTotalRight = 0;
    if (m_pTimerFluid != nullptr) {
        m_pTimerFluid->m_vScale.x = 1;
    }
    // The grid quiz reads no file; any other game id looks itself up in the quiz or mission file.
    if (quiz && str::cmp(m_aGameID, kGridQuiz) == 0) {
        BuildGridQuiz();
        return true;
    }
    return ReadContent(ContentFile(quiz), quiz);
}

char const* TimeQandA::ContentFile(bool const quiz) const {
    return quiz ? kQuizFile : kMissionFile;
}

int TimeQandA::QuizIntroNumber() const {
    // -1 for the grid quiz, otherwise the number of loaded questions.
    return str::cmp(m_aGameID, kGridQuiz) == 0 ? -1 : static_cast<int>(QuestionCount());
}

bool TimeQandA::ReadContent(char const* const path, bool const quiz) {
    xml::Document const document(path, false);
    // A file without a top element loads nothing and reports failure.
    xml::Element const* const top = document.m_pRoot->m_pChild;
    if (top == nullptr) {
        return false;
    }
    xml::Element const* game = nullptr;
    // The first game element whose name equals the game id wins; later ones with the same name are
    // ignored.
    for (xml::Element const* g = top->IterateChildren(nullptr, "game"); g != nullptr;
         g = top->IterateChildren(g, "game")) {
        if (str::cmp(Attribute(g, "name"), m_aGameID) == 0) {
            game = g;
            break;
        }
    }
    if (game == nullptr) {
        return false;
    }
    // Read once per game, m_bDefaultPos decides whether icons keep the layout's places and which
    // tutorial and first-time flag apply.
    m_bDefaultPos = game->GetAttributeBool("default_pos");
    bool const training = events::GameMode() == kModeTraining;
    // The pictures point into the document, which lives until the questions are built.
    Wug::List<char const*> backgrounds{8};
    Wug::List<Icon> icons{8};
    // Children are read in document order, and a question sees only the backgrounds and icons
    // listed before it, so element lists must precede the questions that use them.
    for (xml::Element const* child = game->IterateChildren(nullptr); child != nullptr;
         child = game->IterateChildren(child)) {
        char const* const name = child->m_pName;
        if (str::cmp(name, "elements") == 0) {
            for (xml::Element const* e = child->IterateChildren(nullptr); e != nullptr;
                 e = child->IterateChildren(e)) {
                if (str::cmp(e->m_pName, "bg") == 0) {
                    backgrounds.Add(Attribute(e, "src"));
                } else if (str::cmp(e->m_pName, "icon") == 0) {
                    float pos[3] = {0, 0, 0};
                    ReadNumbers(e->GetAttribute("pos"), pos, 3);
                    icons.Add(Icon{Attribute(e, "src"), Attribute(e, "name"),
                                   math::Vec3D(pos[0], pos[1], pos[2])});
                }
            }
        } else if (str::cmp(name, "question") == 0) {
            // The icons read so far; a question's numbers are checked against this count.
            int const count = static_cast<int>(icons.m_uiCount);
            int const bg = child->GetAttributeInt("bg_id");
            float read[3] = {0, 0, 0};
            ReadNumbers(child->GetAttribute("ans_icon_id"), read, 3);
            // Right-icon numbers outside the icons (their whole part) stand for none; the range is
            // checked on the float, as a value beyond an int (or NaN) has no int to convert to.
            int answers[3];
            bool any = false;
            for (int j = 0; j < 3; ++j) {
                // With 8 icons, "2.7 9 x" fills read with 2.7 and 9 and leaves the third at 0: 2.7
                // truncates to icon 2, 9 falls outside 1..8 and becomes 0, and the unread third
                // stays 0.
                answers[j] = read[j] >= 1 && read[j] < count + 1 ? static_cast<int>(read[j]) : 0;
                any = any || answers[j] != 0;
            }
            // A question is skipped when its background id lies outside the backgrounds read so
            // far or it names no right icon. The quiz needs at least kIcons icons to draw from;
            // mission mode needs exactly kIcons, all shown.
            if (bg < 1 || bg > static_cast<int>(backgrounds.m_uiCount) || !any ||
                (quiz ? count < kIcons : count != kIcons)) {
                DebugPrintf("\nTime Q&A: question %s skipped\n", Attribute(child, "vo"));
                continue;
            }
            TQA_QuizStruct* const q = new TQA_QuizStruct;
            str::cpy(q->m_sBG, sizeof q->m_sBG, backgrounds[static_cast<unsigned>(bg - 1)]);
            // In mission training mode a random one of two intro lines replaces the question's own
            // voice.
            char const* const vo = !quiz && training
                                       ? ((std::rand() & 1) != 0 ? "TM_GEN_TIMEQA_INTRO_001"
                                                                 : "TM_GEN_TIMEQA_INTRO_002")
                                       : Attribute(child, "vo");
            str::cpy(q->m_sVO, sizeof q->m_sVO, vo);
            q->m_bDefaultPos = m_bDefaultPos;
            // The icon number (1-based) of each slot.
            int chosen[kIcons];
            if (quiz) {
                // One icon from each fifth of the pool, then the right icons take the first
                // places unless they were drawn already; a place that holds a right icon is
                // never given to another, so none is dropped.
                int const band = count / kIcons;
                for (int k = 0; k < kIcons; ++k) {
                    chosen[k] = k * band + 1 + std::rand() % band;
                }
                auto const isRight = [&answers](int const icon) {
                    return icon == answers[0] || icon == answers[1] || icon == answers[2];
                };
                for (int j = 0; j < 3; ++j) {
                    // A zero answer needs no place, and an answer already drawn keeps its slot.
                    bool drawn = answers[j] == 0;
                    for (int k = 0; k < kIcons && !drawn; ++k) {
                        drawn = chosen[k] == answers[j];
                    }
                    if (drawn) {
                        continue;
                    }
                    // With answers 7 and 2 and first draws 3, 5, 8: 7 takes place 0; 2 starts at
                    // place 1, which holds 5, not a right icon, so 2 takes place 1. Had 7 been
                    // drawn at place 1, it would keep that place and 2 would move on to place 2.
                    int place = j;
                    while (place < kIcons - 1 && isRight(chosen[place])) {
                        ++place;
                    }
                    chosen[place] = answers[j];
                }
            } else {
                // Mission mode shows all kIcons icons, mixed by kIcons swaps of two random slots;
                // a swap may pick the same slot twice and change nothing.
                for (int k = 0; k < kIcons; ++k) {
                    chosen[k] = k + 1;
                }
                for (int s = 0; s < kIcons; ++s) {
                    int const i = std::rand() % kIcons;
                    int const j = std::rand() % kIcons;
                    int const t = chosen[i];
                    chosen[i] = chosen[j];
                    chosen[j] = t;
                }
            }
            for (int k = 0; k < kIcons; ++k) {
                // chosen holds 1-based icon numbers, hence the - 1.
                Icon const& icon = icons[static_cast<unsigned>(chosen[k] - 1)];
                // Slot k is always shown by the layout view named icon<k+1>, whatever icon it
                // holds; names are kept only for the quiz.
                std::snprintf(q->m_asIconView[k], sizeof q->m_asIconView[k], "icon%d", k + 1);
                str::cpy(q->m_asIconImage[k], sizeof q->m_asIconImage[k], icon.m_szImage);
                if (quiz) {
                    str::cpy(q->m_asName[k], sizeof q->m_asName[k], icon.m_szName);
                }
                if (!m_bDefaultPos) {
                    q->m_avIconPos[k] = icon.m_vPos;
                }
                // chosen is never 0, so an empty answer marks no slot.
                bool const right = chosen[k] == answers[0] || chosen[k] == answers[1] ||
                                   chosen[k] == answers[2];
                (right ? q->m_lRight : q->m_lWrong).Add(k);
            }
            m_lQuestions.Add(q);
        } else if (str::cmp(name, "dialog") == 0) {
            char const* const type = Attribute(child, "type");
            // Dialog intro lines are kept in the quiz and outside training; end lines only in
            // mission mode outside training.
            if (quiz || !training) {
                if (str::cmp(type, "intro") == 0) {
                    m_lIntroVO.Add(str::dup(Attribute(child, "vo")));
                } else if (!quiz && str::cmp(type, "end") == 0) {
                    m_lEndVO.Add(str::dup(Attribute(child, "vo")));
                }
            }
        } else if (str::cmp(name, "timer") == 0) {
            // Replaced by the base limit when the question starts.
            m_fTimeLimit = child->GetAttributeFlt("duration");
        }
    }
    // Training mission mode ends with one of two random outro lines instead of the file's.
    if (!quiz && training) {
        m_lEndVO.Add(str::dup((std::rand() & 1) != 0 ? "TM_GEN_MINIG_OUTRO_001"
                                                     : "TM_GEN_MINIG_OUTRO_002"));
    }
    if (quiz) {
        // Each of n swaps exchanges a random question with the last one; with no questions the
        // loop does not run, so the modulo never sees zero.
        unsigned const n = m_lQuestions.m_uiCount;
        for (unsigned s = 0; s < n; ++s) {
            unsigned const j = static_cast<unsigned>(std::rand()) % n;
            TQA_QuizStruct* const t = m_lQuestions[j];
            m_lQuestions[j] = m_lQuestions[n - 1];
            m_lQuestions[n - 1] = t;
        }
    }
    // A found game reports success even if every question was skipped.
    return true;
}

void TimeQandA::BuildGridQuiz() {
    // Grid questions place their circles themselves, so the layout's places are not used.
    m_bDefaultPos = false;
    for (int n = 0; n < kGridQuestions; ++n) {
        TQA_QuizStruct* const q = new TQA_QuizStruct;
        q->m_bGrid = true;
        str::cpy(q->m_sBG, sizeof q->m_sBG, "UI/Common/backgrounds/sam_tqa_machu_pichu_bg.png");
        // One slot, chosen at random, holds the right circle; only that slot sets the question's
        // voice lines.
        int const answer = std::rand() % kIcons;
        for (int k = 0; k < kIcons; ++k) {
            str::cpy(q->m_asIconImage[k], sizeof q->m_asIconImage[k], "UI/Common/grid_circle.png");
            std::snprintf(q->m_asIconView[k], sizeof q->m_asIconView[k], "icon%d", k + 1);
            // Each slot its own band of nine cells, so no two circles share a cell.
            int const cell = 10 * k + std::rand() % 9;
            int const row = cell / kGridSide;
            int const column = cell % kGridSide;
            // A cell in column 2, row 1 centres at (117, 47).
            q->m_avIconPos[k] = math::Vec3D(kGridLeft + kGridPitch * column,
                                            kGridTop + kGridPitch * row, 0);
            CellName(cell, q->m_asName[k], sizeof q->m_asName[k]);
            if (k == answer) {
                q->m_lRight.Add(k);
                str::cpy(q->m_sVO, sizeof q->m_sVO, "QM_GEN_QUIZ16_INTRO_001");
                // The two body lines name the answer's column and row, each numbered from 1.
                FormatNumberedSoundID(q->m_sBody1VO, sizeof q->m_sBody1VO,
                                      "QM_GEN_QUIZ16_BODY1_", static_cast<unsigned>(column + 1));
                FormatNumberedSoundID(q->m_sBody2VO, sizeof q->m_sBody2VO,
                                      "QM_GEN_QUIZ16_BODY2_", static_cast<unsigned>(row + 1));
            } else {
                q->m_lWrong.Add(k);
            }
        }
        m_lQuestions.Add(q);
    }
}

void TimeQandA::QuizCleanUp() {
    // Frees the right-icon names copied for the current question.
    ClearStrings(m_lAnswers);
}

void TimeQandA::ReleaseContent() {
    QuizCleanUp();
    for (unsigned i = 0; i < m_lQuestions.m_uiCount; ++i) {
        delete m_lQuestions[i];
    }
    // The questions are deleted and dropped by zeroing the count, so a later load refills the same
    // list.
    m_lQuestions.m_uiCount = 0;
}

int TimeQandA::AnswersNeeded() const {
    // Past the last question nothing is needed, so the question index may run one past the end
    // without reading out of range.
    return m_uiQuestion < QuestionCount()
               ? static_cast<int>(m_lQuestions[m_uiQuestion]->m_lRight.m_uiCount)
               : 0;
}

char const* TimeQandA::SetupQuestion(unsigned const index) {
    // Each setup clears the answers, the recorded tap and the input lock left by the previous
    // question.
    QuizCleanUp();
    m_iExpected = m_iGiven = 0;
    m_bLocked = false;
    DebugPrintf("\nActual Time = %d\n", m_fBaseTimeLimit.ToInt());
    DebugPrintf("\nCurr Time = %d\n", m_fElapsed.ToInt());
    // The clock runs on over a quiz's questions: the fluid keeps showing the time left.
    if (m_fElapsed > 0 && m_pTimerFluid != nullptr && m_fTimeLimit > m_fElapsed) {
        m_pTimerFluid->m_vScale.x = (m_fTimeLimit - m_fElapsed) / m_fTimeLimit;
    }
    TQA_QuizStruct const* const q = m_lQuestions[index];
    if (auto* const bg = static_cast<gui::Image*>(Find("background"))) {
        bg->SetImage(q->m_sBG);
    }
    for (int k = 0; k < kIcons; ++k) {
        gui::View* const icon = Find(q->m_asIconView[k]);
        if (icon == nullptr) {
            continue;
        }
        static_cast<gui::Image*>(icon)->SetImage(q->m_asIconImage[k]);
        // In the default layout icons carry no places of their own and stay where the layout put
        // them.
        if (!q->m_bDefaultPos) {
            icon->m_vPos = q->m_avIconPos[k];
            icon->PositionChanged();
        }
        icon->Enable();
        icon->m_bVisible = true;
        gui::View* const frame = icon->GetSubviewWithIndex(0);
        // The tint reset undoes Flash and the tutorial's Paint: the frame carries the colour in
        // the default layout, the icon itself otherwise.
        if (m_bDefaultPos) {
            if (frame != nullptr) {
                frame->m_color = gfx::Color4{1, 1, 1, 1};
                frame->ColorChanged();
                frame->m_bVisible = true;
            }
        } else {
            icon->m_color = gfx::Color4{1, 1, 1, 1};
            icon->ColorChanged();
            if (frame != nullptr) {
                frame->m_bVisible = false;
            }
        }
    }
    // m_lAnswers holds view names such as icon3, which TakeCall compares with the tapped view's
    // name.
    for (unsigned i = 0; i < q->m_lRight.m_uiCount; ++i) {
        m_lAnswers.Add(str::dup(q->m_asIconView[q->m_lRight[i]]));
    }
    if (q->m_bGrid) {
        // The question's own voice goes first through the flow; the reference follows.
        m_lQuestionVO.Add(str::dup(q->m_sBody1VO));
        m_lQuestionVO.Add(str::dup(q->m_sBody2VO));
    }
    DebugPrintf("\nNumber of CA Icons: %u\n", m_lAnswers.m_uiCount);
    for (unsigned i = 0; i < m_lAnswers.m_uiCount; ++i) {
        if (gui::View const* const icon = Find(m_lAnswers[i])) {
            DebugPrintf("\nLocation of CA Icon%u = [%d, %d]\n", i + 1, icon->m_vPos.x.ToInt(),
                        icon->m_vPos.y.ToInt());
        }
    }
    return q->m_sVO;
}

bool& TimeQandA::FirstTimeFlag() {
    // For a game without a tutorial, or without game data, the caller gets a static flag reset to
    // false on every call, so nothing it writes there lasts.
    static bool s_bNever;
    s_bNever = false;
    GameData* const data = GameData::s_pData;
    if (m_bNoTutorial || data == nullptr) {
        return s_bNever;
    }
    // The normal and grid layouts keep separate first-time flags in the game data.
    return m_bDefaultPos ? data->m_bTQANormalFirstTime : data->m_bTQAGridFirstTime;
}

void TimeQandA::TutorialStep() {
    if (m_bDefaultPos) {
        NormalTutorialStep();
    } else {
        GridTutorialStep();
    }
}

bool TimeQandA::MoveStylus(Fixed const speed) {
    // The stylus is placed at the parameter from before this frame's step, and then the parameter
    // advances by speed * dt; at 1.3 and 60 frames a second that is about 0.022 per frame.
    math::Vec3D at;
    at.Interpolate(m_vTutorialFrom, m_vTutorialTo, m_fTutorialT);
    MoveTo(m_pStylus, at);
    m_fTutorialT += speed * m_fFrameDt;
    if (m_fTutorialT < 1) {
        return false;
    }
    // The move ends on its point, whatever the last frame's step was.
    MoveTo(m_pStylus, m_vTutorialTo);
    return true;
}

// The right icons blink, the stylus comes in from the corner, taps the last of them (it flashes
// green) and goes back; then the hint button and the timer blink in turn while their lines play.
void TimeQandA::NormalTutorialStep() {
    // Each call runs one step and moves m_iStep on; the stylus steps return early instead, so they
    // repeat every frame until their move ends.
    switch (m_iStep) {
    case 0:
        for (unsigned i = 0; i < m_lAnswers.m_uiCount; ++i) {
            Blink(Find(m_lAnswers[i]));
        }
        m_fStepTimer = 1;
        break;
    case 1:
        events::PlayVoice("TT_GEN_TIMED_QANDA_001", false);
        break;
    case 2:
        m_pTutorialIcon = nullptr;
        // Each right icon stops blinking; the stylus aims at the last one looked up, or stays at
        // its rest place if that lookup found nothing.
        for (unsigned i = 0; i < m_lAnswers.m_uiCount; ++i) {
            m_pTutorialIcon = Find(m_lAnswers[i]);
            Settle(m_pTutorialIcon);
        }
        m_vTutorialTo = m_pTutorialIcon != nullptr ? Centre(m_pTutorialIcon) : kStylusRest;
        m_vTutorialFrom = kStylusRest;
        MoveTo(m_pStylus, m_vTutorialFrom);
        m_fStepTimer = 1;
        break;
    case 3:
        events::PlayVoice("TT_GEN_TIMED_QANDA_002", false);
        m_fTutorialT = 0;
        Show(m_pStylus, true);
        break;
    case 4:
        if (!MoveStylus(kNormalMoveSpeed)) {
            return;
        }
        events::PlaySfx("GG_GEN_CA_SFX_001");
        if (m_pTutorialIcon != nullptr) {
            // In this layout the frame, subview 0, carries the tint, as in SetupQuestion.
            Paint(m_pTutorialIcon->GetSubviewWithIndex(0), kGreen);
        }
        // The way back starts from the icon just tapped.
        m_vTutorialFrom = m_vTutorialTo;
        m_vTutorialTo = kStylusRest;
        m_fTutorialT = 0;
        break;
    case 5:
        if (!MoveStylus(kNormalMoveSpeed)) {
            return;
        }
        if (m_pTutorialIcon != nullptr) {
            Paint(m_pTutorialIcon->GetSubviewWithIndex(0), kWhite);
        }
        m_fTutorialT = 0;
        break;
    case 6:
        Show(m_pHint, true);
        Blink(m_pHint);
        m_fStepTimer = 1;
        break;
    case 7:
        events::PlayVoice("TT_GEN_TIMED_QANDA_003", false);
        break;
    case 8:
        Blink(m_pTimerFluid);
        m_fStepTimer = 1;
        break;
    case 9:
        FadeAway(m_pHint);
        events::PlayVoice("TT_GEN_TIMED_QANDA_004", false);
        m_fStepTimer = 1;
        break;
    case 10:
        Settle(m_pTimerFluid);
        Show(m_pHint, false);
        m_fStepTimer = 1;
        break;
    default:
        // Clears the first-time flag and sets the question up again with its intro.
        EndTutorial();
        return;
    }
    ++m_iStep;
}

// The letter circle slides down its column and the number circle along its row until they meet
// at D4, where the stylus taps; then the hint button and the timer blink while their lines play.
void TimeQandA::GridTutorialStep() {
    switch (m_iStep) {
    case 0:
        Show(m_pColumnCircle, true);
        Show(m_pRowCircle, true);
        m_fStepTimer = 1;
        break;
    case 1:
        events::PlayVoice("TT_GEN_TIMED_QANDA_006", false);
        break;
    case 2:
        m_fStepTimer = 0;
        break;
    case 3:
        events::PlayVoice("TT_GEN_TIMED_QANDA_007", false);
        break;
    case 4:
        Show(m_pColumnCircle, true);
        Blink(m_pColumnCircle);
        m_fStepTimer = Fixed(0.5);
        break;
    case 5:
        events::PlayVoice("TT_GEN_TIMED_QANDA_008", false);
        break;
    case 6:
        Show(m_pRowCircle, true);
        Blink(m_pRowCircle);
        m_fStepTimer = Fixed(0.5);
        break;
    case 7:
        events::PlayVoice("TT_GEN_TIMED_QANDA_009", false);
        m_fTutorialT = 0;
        break;
    case 8: {
        // Both circles end on D4 itself, whatever the last frame's step was.
        Fixed const t = m_fTutorialT < 1 ? m_fTutorialT : Fixed(1);
        math::Vec2D row;
        // The row circle slides across at its own height and the column circle down at its own x,
        // so they meet at (kColumnCircleX, kRowCircleY).
        row.Interpolate(math::Vec2D(kRowCircleX, kRowCircleY),
                        math::Vec2D(kColumnCircleX, kRowCircleY), t);
        math::Vec2D column;
        column.Interpolate(math::Vec2D(kColumnCircleX, kColumnCircleY),
                           math::Vec2D(kColumnCircleX, kRowCircleY), t);
        MoveTo(m_pRowCircle, math::Vec3D(row.x, row.y, 0));
        MoveTo(m_pColumnCircle, math::Vec3D(column.x, column.y, 0));
        if (m_fTutorialT >= 1) {
            // Only the column circle stays on the meeting point, as the stylus target; the row
            // circle is hidden.
            if (m_pRowCircle != nullptr) {
                m_pRowCircle->RemoveAllAnimations();
                m_pRowCircle->m_bVisible = false;
            }
            if (m_pColumnCircle != nullptr) {
                m_pColumnCircle->RemoveAllAnimations();
            }
            m_vTutorialFrom = kGridStylusStart;
            m_vTutorialTo = m_pColumnCircle != nullptr ? Centre(m_pColumnCircle)
                                                       : kGridStylusStart;
            MoveTo(m_pStylus, m_vTutorialFrom);
            if (m_pStylus != nullptr) {
                m_pStylus->m_bVisible = true;
                m_pStylus->FadeIn(1, 1, nullptr, nullptr);
            }
            m_fTutorialT = 0;
            m_fStepTimer = 1;
            break;
        }
        // At 5.3 the slide lasts about 0.19 s; the step repeats each frame until the parameter
        // reaches 1.
        m_fTutorialT += kGridMoveSpeed * m_fFrameDt;
        return;
    }
    case 9:
        if (!MoveStylus(kGridMoveSpeed)) {
            return;
        }
        // The tapped circle turns green, and back to white in the next step.
        Paint(m_pColumnCircle, kGreen);
        m_fStepTimer = 1;
        break;
    case 10:
        FadeAway(m_pStylus);
        Paint(m_pColumnCircle, kWhite);
        events::PlayVoice("TT_GEN_TIMED_QANDA_010", false);
        Show(m_pHint, true);
        Blink(m_pHint);
        m_fStepTimer = 0;
        break;
    case 11:
        if (m_pHint != nullptr) {
            m_pHint->RemoveAllAnimations();
        }
        FadeAway(m_pHint);
        Blink(m_pTimerFluid);
        m_fStepTimer = 1;
        break;
    case 12:
        events::PlayVoice("TT_GEN_TIMED_QANDA_011", false);
        m_fStepTimer = 3;
        break;
    default:
        Settle(m_pTimerFluid);
        Show(m_pColumnCircle, false);
        EndTutorial();
        return;
    }
    ++m_iStep;
}

bool TimeQandA::SparklePoints(math::Vec2D& first, math::Vec2D& second) {
    gui::View* target = nullptr;
    // The first right icon still enabled wins; if every one is disabled, target is the last one
    // found, and it is still used.
    for (unsigned i = 0; i < m_lAnswers.m_uiCount; ++i) {
        target = Find(m_lAnswers[i]);
        if (target != nullptr && !target->m_bDisabled) {
            break;
        }
    }
    if (target == nullptr) {
        return false;
    }
    // The centre is the view's position plus half its size.
    first = math::Vec2D(target->m_vPos.x + target->m_fWidth / 2,
                        target->m_vPos.y + target->m_fHeight / 2);
    second = first;
    // One burst, its particles rising from the icon's centre: its area shrinks to a point before
    // it spawns, and stays so until the game data rebuilds the bursts.
    GameData* const data = GameData::s_pData;
    if (data != nullptr && data->m_pFireworks[0] != nullptr) {
        data->m_pFireworks[0]->m_fWidth = kSparkleArea;
        data->m_pFireworks[0]->m_fHeight = kSparkleArea;
    }
    return true;
}

bool TimeQandA::Call(char const* const function, gui::Param const* const params, int const count) {
    // While locked, between an answered question and the next setup or restart, every call is
    // dropped before the base sees it.
    if (m_bLocked) {
        return false;
    }
    return Minigame::Call(function, params, count);
}

bool TimeQandA::TakeCall(char const* const function, gui::View* const view) {
    // Only a Leaved call on a view is judged; any other call is let through as handled.
    if (str::cmp(function, "Leaved") != 0 || view == nullptr) {
        return true;
    }
    // 0 for a view not named iconN.
    int const given = IconNumber(view->m_sName);
    bool right = false;
    for (unsigned i = 0; i < m_lAnswers.m_uiCount && !right; ++i) {
        right = str::cmp(m_lAnswers[i], view->m_sName) == 0;
    }
    bool const quiz = events::GameMode() == kModeQuiz;
    if (!right) {
        m_iGiven = given;
        // For the answer texts, a wrong tap records the tapped icon and takes the first right icon
        // as the one expected.
        m_iExpected = m_lAnswers.m_uiCount > 0 ? IconNumber(m_lAnswers[0]) : 0;
        Flash(view, m_bDefaultPos, false);
        WrongAnswer();
        return true;
    }
    m_iExpected = m_iGiven = given;
    Flash(view, m_bDefaultPos, true);
    // Disabled so that it cannot score twice and SparklePoints moves on to the next right icon.
    view->Disable();
    RightAnswer();
    // Until the base reports MG_WON, right icons remain; the sparkle then points at the next one,
    // but only at the quiz's sublevel 0.
    if (m_eState != MG_WON) {
        if (quiz && m_iSublevel == 0) {
            m_bSparkle = SetupSparklePos();
        }
        return true;
    }
    // The question is answered.
    ++m_uiQuestion;
    ++m_iTotalRight;
    m_bLocked = true;
    if (quiz) {
        m_fQuizTime = m_fElapsed;
    }
    events::StopVoice();
    m_iVoice = 0;
    // With questions left in the quiz, the flow goes back to the intro at kStepRestart after one
    // second, and explorer points are added; after the last question, and in mission mode, the
    // state stays MG_WON.
    if (quiz && m_uiQuestion < QuestionCount()) {
        m_iStep = kStepRestart;
        m_fStepTimer = 1;
        m_eState = MG_INTRO;
        if (ExplorerPoints::m_pInstance != nullptr) {
            ExplorerPoints::m_pInstance->AddPoints(ExplorerPoints::kQuizAnswer, 1);
        }
    }
    return true;
}

void TimeQandA::AnswerTexts(bool const hinted, char* const question, char* const answer) {
    if (m_uiQuestion >= QuestionCount()) {
        return;
    }
    TQA_QuizStruct const* const q = m_lQuestions[m_uiQuestion];
    // Without a hint the question is the icon expected at the last tap; with one it is the right
    // icon at index m_iRight in m_lAnswers.
    int asked = m_iExpected;
    if (hinted) {
        unsigned const index = static_cast<unsigned>(m_iRight);
        asked = index < m_lAnswers.m_uiCount ? IconNumber(m_lAnswers[index]) : 0;
    }
    // Numbers are 1-based slots; 0 or an out-of-range number copies nothing and leaves the buffer
    // as it was.
    if (asked >= 1 && asked <= kIcons) {
        str::cpy(question, kVoiceIDSize, q->m_asName[asked - 1]);
    }
    if (!hinted && m_iGiven >= 1 && m_iGiven <= kIcons) {
        str::cpy(answer, kVoiceIDSize, q->m_asName[m_iGiven - 1]);
    }
}

void TimeQandA::RestartQuestion(bool const timedOut) {
    // Any restart zeroes the clock and locks input until SetupQuestion runs again.
    m_fElapsed = 0;
    m_bLocked = true;
    if (timedOut && events::GameMode() == kModeQuiz) {
        // The quiz starts again at its first question, in the same order, and so does its count.
        m_uiQuestion = 0;
        m_iTotalRight = 0;
    }
}

void TimeQandA::QuizScore(int& right, int& total) const {
    // Right answers so far, out of all questions loaded.
    right = m_iTotalRight;
    total = static_cast<int>(QuestionCount());
}

void TimeQandA::QuizTimeStored() {
    DebugPrintf("\nTime Taken by Player = %d\n", m_fQuizTime.ToInt());
}

void TimeQandA::AnimFinished(gui::View* const, char const* const name) {
    // The end of the disappear animation marks the event done.
    if (str::cmp(name, "disappear") == 0) {
        events::SetEventDone();
    }
}
