/*
 * Runs the match-up minigame, in which each source icon is dragged onto its matching target.
 * LoadContent picks the quiz or mission XML, finds this game's element by ID, records the sources'
 * home positions, and ReadGame turns the "question" children into DM_QuizStruct records.
 * SetupQuestion lays one question out on the layout's views. The layout's touch calls arrive
 * through Call and TakeCall, which set the dragged icon and the target. ProcessTouch moves the
 * icon while the finger is down, and Drop decides the outcome on release. TutorialStep scripts a
 * stylus demonstration of the first pair.
 */
#include "events/DragMatch.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "gui/Animation.h"
#include "gui/Event.h"
#include "gui/Image.h"
#include "gui/View.h"
#include "io/IO_TouchManager.h"
#include "events/StatsScreen.h"
#include "shell/GameData.h"
#include "xml/Document.h"

#include <cstdio>
#include <cstdlib>

using math::Fixed;

namespace {

// Names handed to the Minigame base; the fourth is this game's layout file.
Minigame::Names const kNames = {
    "DM",
    "DragMatch",
    "MG_GEN_MINIG_MUSIC_002",
    DragMatch::kLayoutFile,
    "\nGame State = MiniGame, Id = MatchUp",
    "\nEnd of GameState = MiniGame, ID = MatchUp",
};

// At-rest scale of a source icon, 0.82 in 16.16.
constexpr Fixed kRestScale = Fixed::FromRaw(53740);
// Parameter growth of the tutorial's stylus move per second.
constexpr Fixed kTutorialSpeed = Fixed(3.3);

// Strings as Attr returns them; the questions keep their own copies made with str::print.
struct IconEntry {
    char const* m_szSrc;
    char const* m_szDst;
    char const* m_szName;
    math::Vec3D m_vPos;
};

char const* Attr(xml::Element const* const element, char const* const name) {
    char const* const value = element->GetAttribute(name);
    // A missing attribute becomes the empty string, so str::cmp and str::print are never given
    // null.
    return value != nullptr ? value : "";
}

bool TrainingMode() {
    return events::GameMode() == kModeTraining;
}

bool QuizMode() {
    return events::GameMode() == kModeQuiz;
}

// Tolerates null because FirstChild may return null.
void SetWhite(gui::View* const view) {
    if (view != nullptr) {
        view->m_color = gfx::Color4{1, 1, 1, 1};
        view->ColorChanged();
    }
}

// Starts a blend from the given colour back to white.
void Blend(gui::View* const view, gfx::Color3 const& from) {
    Minigame::StartBlend(view, Minigame::MakeBlend(from, gfx::Color3{1, 1, 1}));
}

gui::View* FirstChild(gui::View* const view) {
    return view != nullptr ? view->GetChild(0) : nullptr;
}

// The number N of a "src_iconN" name; 0 when the name is not one.
int SourceNumber(char const* const name) {
    int number = 0;
    // For example, "src_icon2" gives 2, while "dst_icon2" or null gives 0.
    if (name == nullptr || std::sscanf(name, "src_icon%d", &number) != 1) {
        return 0;
    }
    return number;
}

void MoveTo(gui::View* const view, math::Vec3D const& pos) {
    view->m_vPos = pos;
    view->PositionChanged();
}

// t 0 gives from and t 1 gives to. The tutorial's t can pass 1 by one frame's step before the step
// ends.
math::Vec3D Lerp(math::Vec3D const& from, math::Vec3D const& to, Fixed const t) {
    return math::Vec3D(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                       from.z + (to.z - from.z) * t);
}

}  // namespace

char const DragMatch::kLayoutFile[] = "xml/minigames/drag_match/dm_gui.xml";
char const DragMatch::kQuizFile[] = "xml/minigames/drag_match/dm_quiz_mode_gd.xml";
char const DragMatch::kMissionFile[] = "xml/minigames/drag_match/dm_mission_mode_gd.xml";

// Only names the game; its questions come later from LoadContent.
DragMatch::DragMatch(char const* const gameID, int const logID) : Minigame(kNames, gameID, logID) {}

DragMatch::~DragMatch() {
    ReleaseContent();
}

void DragMatch::ReleaseContent() {
    for (unsigned i = 0; i < m_lQuestions.m_uiCount; ++i) {
        delete m_lQuestions[i];
    }
    // The list keeps its storage; only the count is reset after each question is deleted.
    m_lQuestions.m_uiCount = 0;
}

// A reference so callers can clear the flag; without game data a member flag stands in.
bool& DragMatch::FirstTimeFlag() {
    if (GameData::s_pData == nullptr) {
        return m_bFirstTimeFallback;
    }
    return GameData::s_pData->m_bDMFirstTime;
}

// Walks the m_pNext chain from the first "game" child until it comes back to that child, so the
// siblings are taken as a ring. It matches the "name" attribute against this game's ID.
xml::Element const* DragMatch::FindGame(xml::Element const* const top) const {
    xml::Element const* const start = top != nullptr ? top->FindChild("game") : nullptr;
    if (start == nullptr) {
        return nullptr;
    }
    xml::Element const* element = start;
    do {
        char const* const name = element->GetAttribute("name");
        if (name != nullptr && str::cmp(name, m_aGameID) == 0) {
            return element;
        }
        element = element->m_pNext;
    } while (element != start);
    return nullptr;
}

void DragMatch::TakeHomePositions() {
    for (int e = 0; e < kPairs; ++e) {
        char name[32];
        std::snprintf(name, sizeof name, "src_icon%d", e + 1);
        gui::View* const view = Find(name);
        // A missing source view gets the zero vector as its home.
        m_avHomePos[e] = view != nullptr ? view->m_vPos : math::Vec3D();
    }
}

char const* DragMatch::ContentFile(bool const quiz) const {
    return quiz ? kQuizFile : kMissionFile;
}

bool DragMatch::LoadContent(bool const quiz) {
    char const* const path = ContentFile(quiz);
    xml::Document const document(path, false);
    xml::Element const* const game = FindGame(document.m_pRoot->m_pChild);
    if (game == nullptr) {
        DebugPrintf("\nDragMatch: no game %s in %s\n", m_aGameID, path);
        return false;
    }
    // Home positions come from the layout as loaded, before any question moves a source.
    TakeHomePositions();
    ReadGame(game, quiz);
    return true;
}

namespace {

// The bg paths and icons of the "elements" children read so far.
struct Pool {
    Wug::List<char const*> m_lBackgrounds{8};
    Wug::List<IconEntry> m_lIcons{16};

    // Appends, so the bg and icon lists of several "elements" children accumulate in document
    // order.
    void Read(xml::Element const* const elements) {
        for (xml::Element const* child = elements->IterateChildren(nullptr); child != nullptr;
             child = elements->IterateChildren(child)) {
            if (str::cmp(child->m_pName, "bg") == 0) {
                m_lBackgrounds.Add(Attr(child, "src"));
            } else if (str::cmp(child->m_pName, "icon") == 0) {
                m_lIcons.Add(IconEntry{Attr(child, "src_icon"), Attr(child, "dst_icon"),
                                       Attr(child, "name"), child->GetAttributeVec3D("pos")});
            }
        }
    }
    // The path of the 1-based background id, null when there is no such background.
    char const* Background(xml::Element const* const question) const {
        // For example, bg_id 2 with 3 backgrounds gives index 1, while 0 or 4 gives null.
        int const id = question->GetAttributeInt("bg_id");
        if (id < 1 || static_cast<unsigned>(id) > m_lBackgrounds.m_uiCount) {
            return nullptr;
        }
        return m_lBackgrounds[static_cast<unsigned>(id - 1)];
    }
};

DM_QuizStruct* NewQuestion(char const* const bg, char const* const vo, bool const defaultPos) {
    DM_QuizStruct* const question = new DM_QuizStruct();
    str::print(question->m_sBG, sizeof question->m_sBG, "%s", bg);
    str::print(question->m_sVO, sizeof question->m_sVO, "%s", vo);
    question->m_bDefaultPos = defaultPos;
    return question;
}

void SetPair(DM_QuizStruct* const question, int const e, IconEntry const& icon) {
    str::print(question->m_asSrcView[e], sizeof question->m_asSrcView[e], "src_icon%d", e + 1);
    str::print(question->m_asDstView[e], sizeof question->m_asDstView[e], "dst_icon%d", e + 1);
    str::print(question->m_asSrcIcon[e], sizeof question->m_asSrcIcon[e], "%s", icon.m_szSrc);
    str::print(question->m_asDstIcon[e], sizeof question->m_asDstIcon[e], "%s", icon.m_szDst);
}

bool DefaultPos(xml::Element const* const game) {
    char const* const value = game->GetAttribute("default_pos");
    // Case-insensitive "true"; any other value, or no attribute, leaves targets to be moved to
    // per-question positions.
    return value != nullptr && str::icmp(value, "true") == 0;
}

// Declared here because ReadGame, defined below, uses them before their definitions.
void DrawQuizPairs(DM_QuizStruct* question, Wug::List<IconEntry>& icons);
void ShuffleMissionPairs(DM_QuizStruct* question, Wug::List<IconEntry> const& icons,
                         xml::Element const* element);

}  // namespace

void DragMatch::ReadGame(xml::Element const* const game, bool const quiz) {
    Pool pool;
    bool const defaultPos = DefaultPos(game);
    // Training applies only to mission content.
    bool const training = !quiz && TrainingMode();
    for (xml::Element const* child = game->IterateChildren(nullptr); child != nullptr;
         child = game->IterateChildren(child)) {
        if (str::cmp(child->m_pName, "elements") == 0) {
            pool.Read(child);
        } else if (str::cmp(child->m_pName, "question") == 0) {
            char const* const bg = pool.Background(child);
            if (bg == nullptr) {
                DebugPrintf("\nDragMatch: a question with no background of its game is skipped\n");
                continue;
            }
            if (pool.m_lIcons.m_uiCount < kPairs) {
                // The quiz draws from what the earlier questions left; the mission's icons
                // are the same for every question.
                DebugPrintf("\nDragMatch: too few icons for another question of %s\n", m_aGameID);
                // Ends the whole loop, so any later "dialog" children are not read either.
                break;
            }
            // In training, a random intro line replaces the question's own "vo".
            char const* const vo =
                training ? ((std::rand() & 1) != 0 ? "TM_GEN_DRGMCH_INTRO_001"
                                                   : "TM_GEN_DRGMCH_INTRO_002")
                         : Attr(child, "vo");
            DM_QuizStruct* const question = NewQuestion(bg, vo, defaultPos);
            if (quiz) {
                DrawQuizPairs(question, pool.m_lIcons);
            } else {
                ShuffleMissionPairs(question, pool.m_lIcons, child);
            }
            m_lQuestions.Add(question);
        } else if (str::cmp(child->m_pName, "dialog") == 0 && !training) {
            char const* const type = Attr(child, "type");
            if (quiz && str::cmp(type, "intro") == 0) {
                m_lIntroVO.Add(str::dup(Attr(child, "vo")));
            } else if (!quiz && str::cmp(type, "end") == 0) {
                m_lEndVO.Add(str::dup(Attr(child, "vo")));
            }
        }
    }
    // Training's single end line is a randomly chosen outro.
    if (training) {
        m_lEndVO.Add(str::dup((std::rand() & 1) != 0 ? "TM_GEN_MINIG_OUTRO_001"
                                                     : "TM_GEN_MINIG_OUTRO_002"));
    }
}

namespace {

// Three icons drawn at random from the pool, which keeps what is left for later questions.
void DrawQuizPairs(DM_QuizStruct* const question, Wug::List<IconEntry>& icons) {
    for (int e = 0; e < DragMatch::kPairs; ++e) {
        // Swap-remove, as in the derby. For example, with 7 icons, drawing index 2 moves slot 6
        // into slot 2 and leaves 6, so after one question 4 remain.
        unsigned const k = static_cast<unsigned>(std::rand()) % icons.m_uiCount;
        IconEntry const icon = icons[k];
        SetPair(question, e, icon);
        str::print(question->m_asName[e], sizeof question->m_asName[e], "%s", icon.m_szName);
        question->m_avDstPos[e] = icon.m_vPos;
        icons[k] = icons[icons.m_uiCount - 1];
        --icons.m_uiCount;
    }
}

// The game's first three icons in a random order, each target at the question's position of
// its icon.
void ShuffleMissionPairs(DM_QuizStruct* const question, Wug::List<IconEntry> const& icons,
                         xml::Element const* const element) {
    int order[DragMatch::kPairs] = {0, 1, 2};
    // Each of the three swaps picks two slots at random, possibly the same one.
    for (int swap = 0; swap < 3; ++swap) {
        int const a = std::rand() % 3;
        int const b = std::rand() % 3;
        int const keep = order[a];
        order[a] = order[b];
        order[b] = keep;
    }
    math::Vec3D const positions[DragMatch::kPairs] = {element->GetAttributeVec3D("icon1_pos"),
                                                      element->GetAttributeVec3D("icon2_pos"),
                                                      element->GetAttributeVec3D("icon3_pos")};
    for (int e = 0; e < DragMatch::kPairs; ++e) {
        SetPair(question, e, icons[static_cast<unsigned>(order[e])]);
        // An icon and its position move together. For example, order {2,0,1} gives pair 1 the
        // third icon at "icon3_pos".
        question->m_avDstPos[e] = positions[order[e]];
    }
}

}  // namespace

char const* DragMatch::SetupQuestion(unsigned const index) {
    // Clears the drag, target and match state left from the previous question.
    m_pDragged = m_pTarget = nullptr;
    m_bMatch = false;
    m_iExpected = m_iGiven = 0;
    m_fTargetGlow = 0;
    DM_QuizStruct const* const question = m_lQuestions[index];
    ShowImage(Find("background"), question->m_sBG);
    // Puts every source back home, since Drop left matched ones on their targets.
    for (int e = 0; e < kPairs; ++e) {
        char name[32];
        std::snprintf(name, sizeof name, "src_icon%d", e + 1);
        if (gui::View* const view = Find(name)) {
            MoveTo(view, m_avHomePos[e]);
        }
    }
    for (int e = 0; e < kPairs; ++e) {
        if (gui::View* const source = Find(question->m_asSrcView[e])) {
            ShowImage(source, question->m_asSrcIcon[e]);
            // Sources rest at this smaller scale; TouchedSrc sets 1 while dragging, and a failed
            // drop restores the saved scale. Enable undoes Drop's Disable.
            source->m_vScale = math::Vec2D(kRestScale, kRestScale);
            source->Enable();
        }
        gui::View* const target = Find(question->m_asDstView[e]);
        if (target == nullptr) {
            continue;
        }
        ShowImage(target, question->m_asDstIcon[e]);
        if (!question->m_bDefaultPos) {
            MoveTo(target, question->m_avDstPos[e]);
        }
        // Clears any tint left by an earlier blend on the target and on its first child.
        SetWhite(target);
        SetWhite(FirstChild(target));
        target->Enable();
        target->m_bVisible = true;
    }
    return question->m_sVO;
}

void DragMatch::WriteRoundLines() const {
    struct Line {
        char const* m_sView;
        char const* m_sText;
    };
    static Line const s_aLines[] = {{"src_icon%d", "\nIcon%d = [%d, %d]\n"},
                                    {"dst_icon%d", "\nCA Icon%d = [%d, %d]\n"}};
    // Logs the position of each source and each target by number, for debugging.
    DebugPrintf("\nNumber of Icons: %d\n", kPairs);
    for (int i = 1; i <= kPairs; ++i) {
        for (Line const& line : s_aLines) {
            char name[32];
            std::snprintf(name, sizeof name, line.m_sView, i);
            if (gui::View const* const view = Find(name)) {
                DebugPrintf(line.m_sText, i, view->m_vPos.x.ToInt(), view->m_vPos.y.ToInt());
            }
        }
    }
}

void DragMatch::Process(Fixed const dt) {
    // Kept for TutorialStep, which takes no dt of its own.
    m_fFrameDt = dt;
    Minigame::Process(dt);
    // A touched target glows for one second, then its child turns white and the target is dropped.
    // A release after that finds no target, and the icon simply goes home.
    if (m_eState == MG_PLAY && m_pTarget != nullptr) {
        m_fTargetGlow -= dt;
        if (m_fTargetGlow <= 0) {
            SetWhite(FirstChild(m_pTarget));
            m_fTargetGlow = 0;
            m_pTarget = nullptr;
        }
    }
}

bool DragMatch::Call(char const* const function, gui::Param const* const params, int const count) {
    m_szCallParam = nullptr;
    // The string is kept only while Minigame::Call runs and is cleared afterwards, so it never
    // outlives params.
    if (count > 1 && params != nullptr && params[1].m_iType == gui::Param::kString) {
        m_szCallParam = params[1].m_sText;
    }
    bool const taken = Minigame::Call(function, params, count);
    m_szCallParam = nullptr;
    return taken;
}

bool DragMatch::TakeCall(char const* const name, gui::View* const view) {
    if (str::cmp(name, "TouchedSrc") == 0) {
        // A second touch while something is being dragged is ignored but still reported as taken.
        if (m_pDragged != nullptr || view == nullptr) {
            return true;
        }
        m_pDragged = view;
        m_iGiven = SourceNumber(view->m_sName);
        // Saved so a failed drop can restore the rest scale; the icon is dragged at full size.
        m_vSavedScale = view->m_vScale;
        view->m_vScale = math::Vec2D(1, 1);
        m_vDragOrigin = view->m_vPos;
        events::PlaySfx("MG_GEN_DRGMCH_SFX_001");
        return true;
    }
    if (str::cmp(name, "TouchedDst") == 0) {
        if (m_pDragged == nullptr || view == nullptr) {
            // Without a dragged icon the call is not taken.
            return false;
        }
        m_pTarget = view;
        Blend(FirstChild(view), gfx::Color3{1, 1, 0});
        m_fTargetGlow = 1;
        // The call's parameter names the source that belongs to this target. For example, a target
        // calling with "src_icon3" expects 3 and matches only while src_icon3 is the one being
        // dragged.
        m_iExpected = SourceNumber(m_szCallParam);
        m_bMatch = m_szCallParam != nullptr && Find(m_szCallParam) == m_pDragged;
        return true;
    }
    if (str::cmp(name, "LeavedDst") == 0) {
        m_pTarget = nullptr;
        m_bMatch = false;
    }
    return true;
}

void DragMatch::ProcessTouch(Fixed) {
    io::TouchManager const* const touch = io::TouchManager::m_pInstance;
    // Only the first touch point is read; any touch count above zero counts as down.
    bool const down = touch != nullptr && touch->m_uiTouchCount != 0;
    if (down) {
        if (m_pDragged != nullptr) {
            math::Vec2D const at = touch->GetTouchPosition(0);
            // Centres the dragged icon on the touch point.
            MoveTo(m_pDragged, math::Vec3D(at.x - m_pDragged->m_fWidth / 2,
                                           at.y - m_pDragged->m_fHeight / 2, 0));
        }
        return;
    }
    if (m_pDragged != nullptr) {
        Drop();
    } else if (m_pTarget != nullptr) {
        m_bMatch = false;
    }
}

void DragMatch::Drop() {
    gui::View* const icon = m_pDragged;
    gui::View* const target = m_pTarget;
    m_pDragged = nullptr;
    // A match moves the icon onto the target and disables both, then reports RightAnswer.
    if (m_bMatch && target != nullptr) {
        Blend(FirstChild(target), gfx::Color3{0, 1, 0});
        MoveTo(icon, target->m_vPos);
        target->Disable();
        icon->Disable();
        m_pTarget = nullptr;
        m_bMatch = false;
        RightAnswer();
        // A sparkle is set up only in the quiz's first sublevel, and only while the game is not
        // yet won.
        if (m_eState != MG_WON && QuizMode() && m_iSublevel == 0) {
            m_bSparkle = SetupSparklePos();
        }
        return;
    }
    MoveTo(icon, m_vDragOrigin);
    icon->m_vScale = m_vSavedScale;
    // Only a release over a target counts as wrong; a release elsewhere just sends the icon home.
    if (target != nullptr) {
        Blend(FirstChild(target), gfx::Color3{1, 0, 0});
        WrongAnswer();
        m_pTarget = nullptr;
        m_bMatch = false;
    }
}

bool DragMatch::SparklePoints(math::Vec2D& first, math::Vec2D& second) {
    // SetPair gives pair k the views src_iconk and dst_iconk, so the first target still enabled,
    // by number, and its source give the sparkle's two points.
    for (int k = 1; k <= kPairs; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "dst_icon%d", k);
        gui::View* const target = Find(name);
        if (target == nullptr || target->m_bDisabled) {
            continue;
        }
        std::snprintf(name, sizeof name, "src_icon%d", k);
        gui::View* const source = Find(name);
        if (source == nullptr) {
            return false;
        }
        first = math::Vec2D(source->m_vPos.x, source->m_vPos.y);
        second = math::Vec2D(target->m_vPos.x, target->m_vPos.y);
        return true;
    }
    return false;
}

char const* DragMatch::ItemName(int const number) const {
    // Out-of-range questions or numbers give the empty string.
    if (m_uiQuestion >= m_lQuestions.m_uiCount || number < 1 || number > kPairs) {
        return "";
    }
    return m_lQuestions[m_uiQuestion]->m_asName[number - 1];
}

void DragMatch::AnswerTexts(bool const hinted, char* const question, char* const answer) {
    // With no target touched, the expected name falls back to item 1; a hinted answer leaves the
    // answer text empty.
    str::cpy(question, kVoiceIDSize, ItemName(m_iExpected > 0 ? m_iExpected : 1));
    str::cpy(answer, kVoiceIDSize, hinted ? "" : ItemName(m_iGiven));
}

void DragMatch::TutorialStep() {
    gui::View* const source = Find("src_icon1");
    gui::View* const target = Find("dst_icon1");
    // Without the first pair's views the tutorial ends at once.
    if (source == nullptr || target == nullptr) {
        EndTutorial();
        return;
    }
    Fixed const dt = m_fFrameDt;
    switch (m_iStep) {
    case 0:
        events::PlayVoice("TT_GEN_DRAG_MATCH_001", false);
        // Marks the first pair as dragged and targeted for the length of the demonstration.
        m_pDragged = source;
        m_pTarget = target;
        Blink(source);
        Blink(target);
        m_vTutorialFrom = Centre(source);
        m_vTutorialTo = Centre(target);
        ++m_iStep;
        break;
    case 1:
        source->RemoveAllAnimations();
        target->RemoveAllAnimations();
        source->FadeIn(Fixed(0.5), 1, nullptr, nullptr);
        target->FadeIn(Fixed(0.5), 1, nullptr, nullptr);
        m_fStepTimer = 1;
        ++m_iStep;
        break;
    case 2:
        events::PlayVoice("TT_GEN_DRAG_MATCH_002", false);
        if (m_pStylus != nullptr) {
            MoveTo(m_pStylus, m_vTutorialFrom);
            m_pStylus->m_bVisible = true;
        }
        m_fTutorialT = 0;
        source->m_vScale = math::Vec2D(1, 1);
        ++m_iStep;
        break;
    case 3: {
        math::Vec3D const p = Lerp(m_vTutorialFrom, m_vTutorialTo, m_fTutorialT);
        if (m_pStylus != nullptr) {
            MoveTo(m_pStylus, p);
        }
        // The source trails the stylus, offset by a quarter of its size. t grows 3.3 per second,
        // so the move takes about 0.3 s.
        MoveTo(source, math::Vec3D(p.x - source->m_fWidth / 4, p.y - source->m_fHeight / 4, 0));
        m_fTutorialT += kTutorialSpeed * dt;
        if (m_fTutorialT > 1) {
            // Snaps the source exactly onto the target once t passes 1; the stylus then heads on
            // to (360, 100).
            MoveTo(source, target->m_vPos);
            m_vTutorialFrom = m_vTutorialTo;
            m_vTutorialTo = math::Vec3D(360, 100, 0);
            m_fTutorialT = 0;
            m_pTarget = FirstChild(target);
            if (m_pTarget != nullptr) {
                m_pTarget->m_color = gfx::Color4{0, 1, 0, 1};
                m_pTarget->ColorChanged();
            }
            events::PlaySfx("GG_GEN_CA_SFX_001");
            ++m_iStep;
        }
        break;
    }
    case 4:
        if (m_pStylus != nullptr) {
            MoveTo(m_pStylus, Lerp(m_vTutorialFrom, m_vTutorialTo, m_fTutorialT));
        }
        m_fTutorialT += kTutorialSpeed * dt;
        if (m_fTutorialT > 1) {
            SetWhite(FirstChild(target));
            m_fTutorialT = 0;
            if (m_pHint != nullptr) {
                m_pHint->m_bVisible = true;
                Blink(m_pHint);
                m_pHint->FadeIn(Fixed(0.5), 1, nullptr, nullptr);
            }
            m_fStepTimer = 1;
            ++m_iStep;
        }
        break;
    case 5:
        events::PlayVoice("TT_GEN_DRAG_MATCH_003", false);
        m_fStepTimer = 1;
        ++m_iStep;
        break;
    case 6:
        HintToTimer();
        m_fStepTimer = 1;
        ++m_iStep;
        break;
    case 7:
        events::PlayVoice("TT_GEN_DRAG_MATCH_004", false);
        m_fStepTimer = Fixed(0.5);
        ++m_iStep;
        break;
    default:
        // Clears the first-time flag and starts the question with its intro.
        FinishTutorial();
        break;
    }
}
