/*
 * Runs a tile-and-cell puzzle followed by a vehicle drive, as a Minigame subclass. LoadContent
 * reads this game's element of kContentFile and deals shuffled icons into the slot views so that
 * tile k always belongs to cell k. LoadVehiclePath then reads the drive's points from kPathFile,
 * and SetupQuestion lays the tiles out by sublevel. During play the layout's calls reach Call,
 * which sets the shared touch state (m_iTile, m_iCell, m_iFromCell, m_bDragging, m_bMatch) that
 * ProcessTouch reads each frame to drag, Drop or PutBack a tile. Taps turn tiles in their cells,
 * TileDone counts finished tiles toward the win, UpdateOutro then drives the vehicle along the
 * path, and TutorialStep scripts a demonstration on first play.
 */
#include "events/SupplyDeliver.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "events/QuizOutro.h"
#include "events/StatsScreen.h"
#include "gfx/Sprite.h"
#include "gui/Event.h"
#include "gui/Image.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "math/Trig.h"
#include "progress/BadgeSystem.h"
#include "shell/FireworkSplash.h"
#include "shell/GameData.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using math::Fixed;

namespace {

// The names handed to the Minigame base; the music id is the one PlayAgainInPlace restarts, and
// the layout is the one it reloads.
Minigame::Names const kNames = {
    "TRB",
    "SupplyDeliver",
    "MG_GEN_MINIG_MUSIC_001",
    SupplyDeliver::kLayoutFile,
    "\nGame State = MiniGame, Id = Path Locator",
    "\nEnd of Game State = MiniGame, Id = Path Locator",
};

// Seconds a puzzle may take by level; any level past the table takes the last entry.
constexpr int kLevelTimeLimit[] = {180, 120, 180};
// Seconds given to the puzzle that follows the tutorial; TutorialStep's last step writes it over
// the level's limit.
constexpr int kTutorialTimeLimit = 300;
// Seconds without a tap before a pending tile is prompted.
constexpr int kIdlePrompt = 10;
// The fourth tap on one tile since its last prompt prompts again.
constexpr int kTapsPrompt = 3;
// Growth per second of the move parameter: tutorial moves with a tile, without one, and the
// drive (every segment takes 1 / 5.5 s whatever its length).
constexpr Fixed kCarrySpeed = Fixed(3.3);
constexpr Fixed kStylusSpeed = Fixed(3.6);
// With five path points the four segments take about 4 / 5.5 = 0.73 s of driving, before the
// one-second pause at the end.
constexpr Fixed kDriveSpeed = Fixed(5.5);
// A tap turns a tile back by a quarter turn: pi / 2 in 16.16.
constexpr Fixed kTapTurn = Fixed::FromRaw(102944);
// Degrees of a direction frame's sector, in 16.16.
constexpr Fixed kSector = Fixed::FromRaw(1474560);

// The blend TileDone starts on a finished tile's cell runs from green to white.
constexpr gfx::Color3 kGreen = {0, 1, 0};
constexpr gfx::Color3 kWhite = {1, 1, 1};

// The global game data, or null when there is none.
GameData* Data() {
    return GameData::s_pData;
}

bool Training() {
    return events::GameMode() == kModeTraining;
}

// Never returns null: a missing element or attribute gives an empty string, so results go straight
// into str::cpy, str::cmp, str::dup and snprintf.
char const* Attribute(xml::Element const* const element, char const* const name) {
    char const* const value = element != nullptr ? element->GetAttribute(name) : nullptr;
    return value != nullptr ? value : "";
}

// Linear search returning the position of item, or -1; Drop uses it to keep a tile from entering
// m_lPending twice.
int IndexOf(Wug::List<int> const& list, int const item) {
    for (unsigned i = 0; i < list.m_uiCount; ++i) {
        if (list[i] == item) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The slot 1..kTiles that a view name of the form ("icon%d", "cell%d") carries; 0 for none.
int Slot(gui::Param const* const params, int const count, char const* const form) {
    // The view name must arrive as the first parameter and be a string; anything else names no
    // slot.
    if (params == nullptr || count < 1 || params[0].m_iType != gui::Param::kString ||
        params[0].m_sText == nullptr) {
        return 0;
    }
    int slot = 0;
    // "icon3" read with "icon%d" gives 3; a name that does not match the form, or a number below 1
    // or above kTiles, gives 0, which Call treats as no slot.
    if (std::sscanf(params[0].m_sText, form, &slot) != 1 || slot < 1 ||
        slot > SupplyDeliver::kTiles) {
        return 0;
    }
    return slot;
}

// snprintf cuts the name to fit kViewNameSize and always ends it, so an oversized slot number
// cannot overrun the buffer.
void SlotName(char (&name)[SupplyDeliver::kViewNameSize], char const* const form, int const slot) {
    std::snprintf(name, sizeof name, form, slot);
}

void ToFront(gui::View* const view) {
    if (view != nullptr) {
        view->BringToFront();
    }
}

// The angle adds to the current z rotation, so turns build up; SetupQuestion takes the last
// question's turns back off by subtracting them.
void Turn(gui::View* const view, Fixed const angle) {
    if (view != nullptr) {
        view->m_vRotation.z += angle;
    }
}

// A missing view counts as being at the origin.
math::Vec3D Position(gui::View const* const view) {
    return view != nullptr ? view->m_vPos : math::Vec3D();
}

}  // namespace

SupplyDeliver::SupplyDeliver(char const* const gameID, int const logID)
    : Minigame(kNames, gameID, logID) {
    // A null game id is kept as an empty one; the id picks the game element in the content file
    // and the mission in the path file.
    str::cpy(m_aGameID, kNameSize, gameID != nullptr ? gameID : "");
}

SupplyDeliver::~SupplyDeliver() {
    // Frees the vehicle sprite and the question and clears the voice strings.
    ResetGame();
}

Fixed SupplyDeliver::QuarterTurns(int const n) {
    // n quarter turns in radians: n = 3 gives 270 / 180 * pi, about 4.712. The product is formed
    // as a float before it becomes Fixed.
    return Fixed(static_cast<float>(n) * 90.0f) / Fixed(180) * math::kPi;
}

// Chooses the vehicle's animation frame for a move: the angle from the x axis in degrees, counted
// anticlockwise on a screen whose y grows downward, divided into kSector sectors of 22.5 degrees
// and rounded up. Up and to the right at 30 degrees gives 1.33 sectors and frame 2; 100 degrees
// gives 4.44 and frame 5.
int SupplyDeliver::DirectionFrame(math::Vec2D const& from, math::Vec2D const& to) {
    // Scaled by its exact length: the library's Length is larger than the true one (its root is
    // exact only at powers of four), which would turn the vehicle by up to two frames.
    math::Vec2D d = to - from;
    double const dx = d.x.Raw();
    double const dy = d.y.Raw();
    // A zero move leaves d at zero, so the dot product is 0 and the angle comes out near 90
    // degrees.
    double const length = std::sqrt(dx * dx + dy * dy);
    if (length > 0) {
        d = math::Vec2D(Fixed(dx / length), Fixed(dy / length));
    }
    Fixed const a = math::ACos(math::Vec2D::XAXIS.DotProduct(d));
    Fixed deg = a / math::kPi * Fixed(180);
    // The deg > 0 check keeps an angle of 0 from turning into 360.
    if (d.y > 0 && deg > 0) {
        deg = Fixed(360) - deg;
    }
    Fixed const s = deg / kSector;
    // Up to the next whole sector, not the nearest.
    int frame = s.ToInt() + ((s.Raw() & 0xFFFF) != 0 ? 1 : 0);
    // An angle just under 360 rounds up to 16 sectors; the clamp keeps every result within
    // 0..kDirections - 1.
    if (frame < 0) {
        frame = 0;
    } else if (frame > kDirections - 1) {
        frame = kDirections - 1;
    }
    return frame;
}

bool& SupplyDeliver::FirstTimeFlag() {
    // Returns a reference, so a write lands in the game data and lasts beyond this game; with no
    // game data, m_bNoDataFirstTime holds the flag for this object only.
    return Data() != nullptr ? Data()->m_bSDFirstTime : m_bNoDataFirstTime;
}

void SupplyDeliver::MoveTo(gui::View* const view, math::Vec3D const& pos) const {
    // Every move in this file goes through here, so PositionChanged follows each position write.
    if (view != nullptr) {
        view->m_vPos = pos;
        view->PositionChanged();
    }
}

void SupplyDeliver::LogAnswer(bool const right) const {
    // Drops, a finished game outside a quiz and a timeout each log one answer against m_iLogID;
    // nothing is logged without a logger.
    if (CLogger::m_pInstance != nullptr) {
        CLogger::m_pInstance->LogUserAnswer(right, "", "", m_iLogID);
    }
}

// ---- Content ----

char const* SupplyDeliver::ContentFile(bool) const {
    // The flag is ignored; there is one content file.
    return kContentFile;
}

bool SupplyDeliver::LoadContent(bool) {
    GameData* const data = Data();
    int const mode = events::GameMode();
    // Only mission and training modes take the level from the game data; other modes keep the
    // m_iSublevel they had.
    if (data != nullptr && (mode == kModeMission || mode == kModeTraining)) {
        m_iSublevel = data->m_iCurrLevel;
    }
    int const levels = static_cast<int>(sizeof kLevelTimeLimit / sizeof kLevelTimeLimit[0]);
    // Level 1 gives 120 s and levels 0 and 2 give 180; any other value, negative ones included,
    // takes the last entry, 180.
    m_fBaseTimeLimit = m_iSublevel >= 0 && m_iSublevel < levels ? kLevelTimeLimit[m_iSublevel]
                                                               : kLevelTimeLimit[levels - 1];

    xml::Document const document(kContentFile, false);
    // Home slots are read from the icon views where the layout places them, before any tile moves,
    // for SetupQuestion, PutBack and OnTray to send tiles back to.
    for (int k = 0; k < kTiles; ++k) {
        char name[kViewNameSize];
        SlotName(name, "icon%d", k + 1);
        m_avHomePos[k] = Position(Find(name));
    }
    xml::Element const* const game = FindNamed(document, "game", m_aGameID);
    if (game == nullptr) {
        DebugPrintf("\nSupplyDeliver: no game %s in %s\n", m_aGameID, kContentFile);
        return false;
    }
    Wug::List<xml::Element const*> backgrounds{8};
    Wug::List<xml::Element const*> icons{8};
    for (xml::Element const* child = game->IterateChildren(nullptr); child != nullptr;
         child = game->IterateChildren(child)) {
        if (str::cmp(child->m_pName, "elements") == 0) {
            for (xml::Element const* e = child->IterateChildren(nullptr); e != nullptr;
                 e = child->IterateChildren(e)) {
                if (str::cmp(e->m_pName, "bg") == 0) {
                    backgrounds.Add(e);
                } else if (str::cmp(e->m_pName, "icon") == 0) {
                    icons.Add(e);
                } else if (str::cmp(e->m_pName, "vehicle") == 0) {
                    str::cpy(m_aVehicleName, sizeof m_aVehicleName, Attribute(e, "name"));
                    // A later vehicle element replaces the earlier sprite.
                    delete m_pVehicle;
                    m_pVehicle = gfx::Sprite::CreateEntity("Sprite", Attribute(e, "src_atlas"));
                }
            }
        } else if (str::cmp(child->m_pName, "question") == 0) {
            // Each question element replaces the one before it; one that fails the checks below
            // leaves m_pQuestion null.
            delete m_pQuestion;
            m_pQuestion = nullptr;
            // bg_id counts backgrounds from 1 in document order; the question also needs at least
            // kTiles icon elements, and the shuffle draws from the first ones listed.
            int const bg = child->GetAttributeInt("bg_id");
            if (bg < 1 || static_cast<unsigned>(bg) > backgrounds.m_uiCount ||
                icons.m_uiCount < static_cast<unsigned>(kTiles)) {
                DebugPrintf("\nSupplyDeliver: the question of %s needs a background and %d tiles\n",
                            m_aGameID, kTiles);
                continue;
            }
            m_pQuestion = new SD_QuizStruct;
            std::snprintf(m_pQuestion->m_sBG, sizeof m_pQuestion->m_sBG, "%s",
                          Attribute(backgrounds[static_cast<unsigned>(bg - 1)], "src"));
            if (Training()) {
                str::cpy(m_pQuestion->m_sVO, sizeof m_pQuestion->m_sVO,
                         (std::rand() & 1) != 0 ? "TM_GEN_SUPDEL_INTRO_001"
                                                : "TM_GEN_SUPDEL_INTRO_002");
            } else {
                str::cpy(m_pQuestion->m_sVO, sizeof m_pQuestion->m_sVO, Attribute(child, "vo"));
            }
            // Which listed tile takes which slot.
            int order[kTiles] = {1, 2, 3, 4, 5};
            // kTiles swaps of two random positions. A position swapped with itself changes
            // nothing, so order always stays a permutation but may come out unchanged.
            for (int swap = 0; swap < kTiles; ++swap) {
                int const i = std::rand() % kTiles;
                int const j = std::rand() % kTiles;
                int const kept = order[i];
                order[i] = order[j];
                order[j] = kept;
            }
            for (int k = 0; k < kTiles; ++k) {
                // Slot k shows listed icon order[k], and cell k takes that same icon's
                // dst_icon_pos, so tile k's own cell is always cell k whatever the shuffle;
                // TileDone and SparklePoints rely on this. With order {3, 1, ...}, slot 1 and cell
                // 1 both come from the third icon.
                xml::Element const* const icon = icons[static_cast<unsigned>(order[k] - 1)];
                SlotName(m_pQuestion->m_asSrcView[k], "icon%d", k + 1);
                SlotName(m_pQuestion->m_asDstView[k], "cell%d", k + 1);
                str::cpy(m_pQuestion->m_asSrcIcon[k], sizeof m_pQuestion->m_asSrcIcon[k],
                         Attribute(icon, "src_icon"));
                m_pQuestion->m_avDstPos[k] = icon->GetAttributeVec3D("dst_icon_pos");
            }
        } else if (str::cmp(child->m_pName, "dialog") == 0 && !Training()) {
            if (str::cmp(Attribute(child, "type"), "end") == 0) {
                // Training skips the file's end lines; the duplicated strings belong to m_lEndVO
                // and are cleared by ResetGame.
                m_lEndVO.Add(str::dup(Attribute(child, "vo")));
            }
        } else if (str::cmp(child->m_pName, "timer") == 0) {
            // Replaced by the level's limit when the puzzle is set up.
            m_fTimeLimit = child->GetAttributeFlt("duration");
        }
    }
    // Training uses one of two outro lines picked at random instead.
    if (Training()) {
        m_lEndVO.Add(str::dup((std::rand() & 1) != 0 ? "TM_GEN_MINIG_OUTRO_001"
                                                     : "TM_GEN_MINIG_OUTRO_002"));
    }
    // Loaded last, so the vehicle sprite from the elements exists when the path places it.
    LoadVehiclePath();
    return true;
}

void SupplyDeliver::LoadVehiclePath() {
    // Points are appended to whatever the lists already hold; each point's x and y are read as
    // integers.
    xml::Document const document(kPathFile, false);
    xml::Element const* const mission = FindNamed(document, "mission", m_aGameID);
    if (mission != nullptr) {
        for (xml::Element const* point = mission->IterateChildren(nullptr); point != nullptr;
             point = mission->IterateChildren(point)) {
            if (str::cmp(point->m_pName, "point") == 0) {
                m_lPath.Add(math::Vec2D(point->GetAttributeInt("x"), point->GetAttributeInt("y")));
                m_lSlopes.Add(point->GetAttributeFlt("slope"));
            }
        }
    } else {
        DebugPrintf("\nSupplyDeliver: no path %s in %s\n", m_aGameID, kPathFile);
    }
    // The vehicle starts on the first point and, when there is a second, faces along the first
    // segment.
    if (m_lPath.m_uiCount > 0) {
        PlaceVehicle(m_lPath[0]);
    }
    if (m_lPath.m_uiCount > 1) {
        SetVechileOrientation(m_lPath[0], m_lPath[1]);
    }
}

void SupplyDeliver::ResetGame() {
    // Returns the game to its unloaded state; the destructor relies on this to free the sprite and
    // the question.
    ClearStrings(m_lQuestionVO);
    ClearStrings(m_lEndVO);
    for (tTile& tile : m_aTiles) {
        tile = tTile();
    }
    for (tCell& cell : m_aCells) {
        cell = tCell();
    }
    // Setting m_uiCount to 0 empties each list in place.
    m_lPath.m_uiCount = 0;
    m_lSlopes.m_uiCount = 0;
    m_lPending.m_uiCount = 0;
    m_pDragged = m_pTarget = nullptr;
    m_iTile = m_iCell = m_iFromCell = -1;
    m_fIdle = 0;
    delete m_pVehicle;
    m_pVehicle = nullptr;
    delete m_pQuestion;
    m_pQuestion = nullptr;
}

// ---- Set-up ----

char const* SupplyDeliver::SetupQuestion(unsigned) {
    // Needs a question built by LoadContent and returns its voice id. All touch state is cleared
    // so that a touch left over from the last question cannot carry over.
    SD_QuizStruct const& q = *m_pQuestion;
    m_iTile = m_iCell = m_iFromCell = -1;
    m_pDragged = m_pTarget = nullptr;
    m_bTouchStarted = m_bMatch = m_bDragging = m_bBringToFront = false;
    m_iSegment = 0;
    m_lPending.m_uiCount = 0;
    // The level is read again for each question, after RestartQuestion may have lowered it.
    if (Data() != nullptr) {
        m_iSublevel = Data()->m_iCurrLevel;
    }
    ShowImage(Find("background"), q.m_sBG);
    // Tiles go back to their home slots before the new question is laid out.
    for (int k = 0; k < kTiles; ++k) {
        MoveTo(Find(q.m_asSrcView[k]), m_avHomePos[k]);
    }
    for (int k = 0; k < kTiles; ++k) {
        if (gui::View* const icon = Find(q.m_asSrcView[k])) {
            ShowImage(icon, q.m_asSrcIcon[k]);
            icon->Enable();
        }
        if (gui::View* const cell = Find(q.m_asDstView[k])) {
            MoveTo(cell, q.m_avDstPos[k]);
            cell->Enable();
            cell->RemoveAllAnimations();
            cell->SendToBack();
            // Each cell is enabled, sent back and faded in again, undoing the disabled, hidden
            // state that TileDone and the tutorial leave behind.
            cell->FadeIn(Fixed(0.1), 1, nullptr, nullptr);
            cell->m_bVisible = true;
        }
    }
    // On the first play the tutorial runs on the level 2 layout: tiles in the tray, turned.
    bool const tutorial = FirstTimeFlag();
    if (tutorial) {
        m_iSublevel = 2;
    }
    for (int t = 0; t < kTiles; ++t) {
        tTile& tile = m_aTiles[t];
        tCell& cell = m_aCells[t];
        tile.m_pView = Find(q.m_asSrcView[t]);
        tile.m_iTaps = 0;
        tile.m_eTileState = TS_TRAY;
        tile.m_bRightCell = false;
        cell.m_pView = Find(q.m_asDstView[t]);
        cell.m_bFree = true;
        cell.m_iTile = -1;
        if (tile.m_pView != nullptr) {
            // Turns about its centre.
            tile.m_pView->m_vPivot = math::Vec2D(tile.m_pView->m_fWidth / 2,
                                                 tile.m_pView->m_fHeight / 2);
        }
        // Undoes the last question's turns so every tile starts upright.
        if (tile.m_iTurns > 0) {
            Turn(tile.m_pView, -QuarterTurns(tile.m_iTurns));
        }
        tile.m_iTurns = 0;
        // Level 1 leaves the tiles upright in the tray; levels 0 and 2 turn each one.
        if (m_iSublevel != 0 && m_iSublevel != 2) {
            continue;
        }
        // One to three quarter turns, never 0, so each turned tile needs at least one tap.
        int const r = std::rand() % 3 + 1;
        Turn(tile.m_pView, QuarterTurns(r));
        tile.m_iTurns = r;
        // Level 0 puts each tile into its own cell at once and marks it pending, so the player
        // only taps; tiles on this level never follow the stylus.
        if (m_iSublevel == 0) {
            tile.m_bRightCell = true;
            tile.m_eTileState = TS_CELL;
            Blink(cell.m_pView);
            ToFront(cell.m_pView);
            MoveTo(tile.m_pView, Position(cell.m_pView));
            cell.m_bFree = false;
            cell.m_iTile = t;
            m_lPending.Add(t);
        }
    }
    if (!tutorial) {
        DebugPrintf("\nCurrent SubLevel = %d\n", m_iSublevel + 1);
        DebugPrintf("\nNumber of Tiles: %d\n", kTiles);
        for (int k = 0; k < kTiles; ++k) {
            math::Vec3D const at = Position(m_aTiles[k].m_pView);
            DebugPrintf("\nTile%d = [%d, %d]\n", k + 1, at.x.ToInt(), at.y.ToInt());
        }
        for (int k = 0; k < kTiles; ++k) {
            math::Vec3D const at = Position(m_aCells[k].m_pView);
            DebugPrintf("\nCA Tile%d = [%d, %d], Rotation = %d, means Tap or Rotate %d times\n",
                        k + 1, at.x.ToInt(), at.y.ToInt(), m_aTiles[k].m_iTurns,
                        m_aTiles[k].m_iTurns);
        }
    }
    return q.m_sVO;
}

// ---- Frame ----

void SupplyDeliver::Process(Fixed const dt) {
    // Kept for TutorialMove, which gets no dt of its own.
    m_fFrameDt = dt;
    // The pressed tile is brought to the front here, at the start of a frame, rather than inside
    // OnIconDown's call.
    if (m_bBringToFront && m_pDragged != nullptr) {
        m_pDragged->BringToFront();
        m_bBringToFront = false;
    }
    Minigame::Process(dt);
    if (m_eState == MG_DRIVE) {
        UpdateOutro(dt);
    }
    if (m_pVehicle != nullptr) {
        m_pVehicle->Update(dt);
    }
    // Pressing A during the drive sends UpdateOutro to its last step, which still waits for
    // m_fStepTimer to run out.
    if (m_eState == MG_DRIVE && (io::Input::s_uiQuery & io::kButtonA) != 0) {
        m_iStep = 2;
    }
}

void SupplyDeliver::Render() {
    Minigame::Render();
    if (m_pVehicle != nullptr) {
        m_pVehicle->Draw();
    }
}

// ---- Touch ----

void SupplyDeliver::ProcessTouch(Fixed const dt) {
    // A timeout logs a wrong answer and takes no touch that frame.
    if (m_eState == MG_TIMEOUT) {
        // The clock ran out this frame.
        LogAnswer(false);
        return;
    }
    // During the intro the idle clock stays at 0, so the prompt's ten seconds count from the start
    // of play.
    if (m_eState == MG_INTRO) {
        m_fIdle = 0;
    }
    // The first frame of a press only notes it. Later frames carry the held tile, centred under
    // the stylus, while it is being dragged and the level is 1 or 2.
    if (io::Input::s_bPointerDown) {
        if (!m_bTouchStarted) {
            m_bTouchStarted = true;
        } else if (m_iTile >= 0 && m_bDragging && m_iSublevel >= 1) {
            tTile& tile = m_aTiles[m_iTile];
            if (tile.m_pView != nullptr) {
                math::Vec3D const at(Fixed(io::Input::s_iPointerX) - tile.m_pView->m_fWidth / 2,
                                     Fixed(io::Input::s_iPointerY) - tile.m_pView->m_fHeight / 2,
                                     0);
                MoveTo(tile.m_pView, at);
            }
            // TS_DRAG marks that the tile really moved, which the release below checks.
            tile.m_eTileState = TS_DRAG;
        }
    } else if (m_iTile >= 0) {
        if (m_aTiles[m_iTile].m_eTileState != TS_DRAG) {
            // Touched but never moved.
        } else {
            if (m_iCell >= 0 && m_aCells[m_iCell].m_bFree) {
                Drop();
            } else {
                PutBack();
            }
            m_iCell = -1;
            m_bDragging = false;
            m_pTarget = nullptr;
        }
        m_iTile = -1;
        m_pDragged = nullptr;
    }
    // The idle prompt counts only during play.
    if (m_eState == MG_PLAY) {
        IdlePrompt(dt);
    }
}

// m_bMatch, set by OnCellEnter, decides the outcome. A wrong cell on level 1 makes the tile
// pending for the idle prompt, and every wrong cell logs a wrong answer. In its own cell an
// upright tile is finished at once, while on level 2 a still-turned tile becomes pending with its
// tap count reset and waits for taps; both right cases log a right answer.
void SupplyDeliver::Drop() {
    int const t = m_iTile;
    tTile& tile = m_aTiles[t];
    tCell& cell = m_aCells[m_iCell];
    events::PlaySfx("MG_GEN_SUPDEL_SFX_004");
    MoveTo(tile.m_pView, Position(cell.m_pView));
    cell.m_iTile = t;
    cell.m_bFree = false;
    // The tile now belongs to this cell, so a later PutBack does not hand back the cell it came
    // from.
    m_iFromCell = -1;
    tile.m_eTileState = TS_CELL;
    tile.m_bRightCell = m_bMatch;
    if (!m_bMatch) {
        if (m_iSublevel == 1 && IndexOf(m_lPending, t) < 0) {
            m_lPending.Add(t);
        }
        LogAnswer(false);
        return;
    }
    if (tile.m_iTurns == 0) {
        TileDone(t, false);
        m_fIdle = 0;
    } else if (m_iSublevel == 2) {
        if (IndexOf(m_lPending, t) < 0) {
            m_lPending.Add(t);
        }
        tile.m_iTaps = 0;
    }
    LogAnswer(true);
}

void SupplyDeliver::PutBack() {
    // Returns the tile to where the drag began, with the state it had; if it was lifted out of a
    // cell, that cell takes it back and blinks.
    int const t = m_iTile;
    tTile& tile = m_aTiles[t];
    if (m_iFromCell >= 0) {
        tCell& from = m_aCells[m_iFromCell];
        from.m_iTile = t;
        from.m_bFree = false;
        Blink(from.m_pView);
        ToFront(from.m_pView);
        m_iFromCell = -1;
    }
    MoveTo(tile.m_pView, m_vDragOrigin);
    tile.m_eTileState = m_ePrevTileState;
    // A tile back in the tray needs no prompting.
    if (m_ePrevTileState == TS_TRAY) {
        RemovePending(t);
    }
}

void SupplyDeliver::RemovePending(int const tile) {
    // The last entry moves into the gap, so the list's order is not kept, and IdlePrompt's choice
    // of the last entry shifts with it.
    int const at = IndexOf(m_lPending, tile);
    if (at >= 0) {
        m_lPending[static_cast<unsigned>(at)] = m_lPending[m_lPending.m_uiCount - 1];
        --m_lPending.m_uiCount;
    }
}

void SupplyDeliver::TileDone(int const t, bool const tapped) {
    // Tile t's own cell is cell t, as LoadContent deals them. When m_iRight reaches kTiles the
    // game is won and the voice stops.
    tTile& tile = m_aTiles[t];
    gui::View* const cell = m_aCells[t].m_pView;
    ++m_iRight;
    if (tapped) {
        events::PlaySfx("MG_GEN_SUPDEL_SFX_002");
    }
    events::PlaySfx("GG_GEN_CA_SFX_001");
    // The cell is disabled, which SparklePoints uses to skip it, and it blends from green to
    // white.
    if (cell != nullptr) {
        cell->RemoveAllAnimations();
        cell->Disable();
        StartBlend(cell, MakeBlend(kGreen, kWhite));
    }
    if (tile.m_pView != nullptr) {
        tile.m_pView->Disable();
    }
    RemovePending(t);
    tile.m_eTileState = TS_DONE;
    if (m_iRight >= kTiles) {
        m_eState = MG_WON;
        m_iVoice = 0;
        events::StopVoice();
    }
    // A finish by tap also drops the target cell.
    if (tapped) {
        m_pTarget = nullptr;
        m_iCell = -1;
    }
}

void SupplyDeliver::Tap(int const c) {
    // A tap turns the tile back a quarter turn. Its count wraps from 0 to 3, so an upright tile in
    // a wrong cell needs four taps to come round. With m_iTurns at 1, a tap makes it 0 and, in the
    // tile's own cell, finishes the tile.
    int const t = m_aCells[c].m_iTile;
    tTile& tile = m_aTiles[t];
    Turn(tile.m_pView, -kTapTurn);
    if (--tile.m_iTurns < 0) {
        tile.m_iTurns = 3;
    }
    ++tile.m_iTaps;
    m_fIdle = 0;
    // The fourth tap since the last prompt (taps above kTapsPrompt = 3) plays the hint voice at
    // once and restarts the count.
    if (tile.m_iTaps > kTapsPrompt) {
        events::PlayVoice("MG_GEN_SDELIV_INACV_002", false);
        tile.m_iTaps = 0;
    }
    if (tile.m_iTurns == 0 && tile.m_bRightCell) {
        TileDone(t, true);
    } else {
        events::PlaySfx("MG_GEN_SUPDEL_SFX_001");
    }
}

void SupplyDeliver::IdlePrompt(Fixed const dt) {
    // Counts only while some tile is pending. After more than kIdlePrompt seconds since the clock
    // was last reset, a hint voice is queued (a different one on level 1), and a sparkle spawns a
    // quarter of the tile's size up and to the left of the last pending tile's corner; then the
    // clock restarts.
    if (m_lPending.m_uiCount == 0) {
        return;
    }
    m_fIdle += dt;
    if (m_fIdle <= kIdlePrompt) {
        return;
    }
    events::PlayVoice(m_iSublevel == 1 ? "MG_GEN_SDELIV_INACV_002" : "MG_GEN_SDELIV_INACV_001",
                      true);
    m_fIdle = 0;
    gui::View const* const view = m_aTiles[m_lPending[m_lPending.m_uiCount - 1]].m_pView;
    if (view != nullptr) {
        m_vSparkle[0] = math::Vec2D(view->m_vPos.x - view->m_fWidth / 4,
                                    view->m_vPos.y - view->m_fHeight / 4);
    }
    GameData* const data = Data();
    if (data != nullptr && data->m_pFireworks[0] != nullptr) {
        data->m_pFireworks[0]->UpdateSpawn(5, m_vSparkle[0]);
    }
    m_bSparkle = true;
}

// ---- Calls ----

bool SupplyDeliver::Call(char const* const function, gui::Param const* const params,
                         int const count) {
    // Layout calls count only in the intro and in play; later ones return false.
    if (m_eState != MG_INTRO && m_eState != MG_PLAY) {
        return false;
    }
    if (function == nullptr) {
        return true;
    }
    if (str::cmp(function, "StylusDownOnIcon") == 0) {
        int const slot = Slot(params, count, "icon%d");
        // A first parameter naming no slot still returns true, as do unknown function names.
        return slot == 0 || OnIconDown(slot);
    }
    if (str::cmp(function, "StylusDownOnCell") == 0) {
        int const slot = Slot(params, count, "cell%d");
        char const* const own =
            count > 1 && params[1].m_iType == gui::Param::kString ? params[1].m_sText : nullptr;
        // The second parameter names the tile view that belongs in the cell; OnCellEnter compares
        // it with the dragged view to set m_bMatch. Without a slot, the result only says whether a
        // tile is held.
        return slot == 0 ? m_iTile >= 0 : OnCellEnter(slot, own);
    }
    if (str::cmp(function, "StylusUpOnCell") == 0) {
        int const slot = Slot(params, count, "cell%d");
        return slot == 0 || OnCellTap(slot);
    }
    if (str::cmp(function, "LeavedCell") == 0) {
        int const slot = Slot(params, count, "cell%d");
        return slot == 0 ? m_iTile >= 0 : OnCellLeave(slot);
    }
    if (str::cmp(function, "TouchedSrcCell") == 0) {
        return OnTray();
    }
    return true;
}

bool SupplyDeliver::OnIconDown(int const slot) {
    // Ignored while a tile is already held, or when this one is finished. The origin and the
    // earlier state are kept for PutBack.
    tTile& tile = m_aTiles[slot - 1];
    if (m_iTile >= 0 || tile.m_eTileState == TS_DONE || tile.m_pView == nullptr) {
        return true;
    }
    events::PlaySfx("MG_GEN_SUPDEL_SFX_003");
    m_pDragged = tile.m_pView;
    m_iTile = slot - 1;
    m_bBringToFront = true;
    m_vDragOrigin = tile.m_pView->m_vPos;
    m_ePrevTileState = tile.m_eTileState;
    // A tile lying in a cell follows only once the stylus has left that cell.
    if (tile.m_eTileState == TS_TRAY) {
        m_bDragging = true;
    }
    return true;
}

bool SupplyDeliver::OnCellEnter(int const slot, char const* const ownTile) {
    // With nothing held this returns false; an occupied cell is not taken as a target.
    if (m_iTile < 0) {
        return false;
    }
    tCell& cell = m_aCells[slot - 1];
    if (!cell.m_bFree) {
        return true;
    }
    m_pTarget = cell.m_pView;
    m_iCell = slot - 1;
    Blink(cell.m_pView);
    ToFront(cell.m_pView);
    // A match needs the cell's own tile view to be the dragged one; a missing name is never a
    // match.
    m_bMatch = ownTile != nullptr && Find(ownTile) == m_pDragged;
    return true;
}

bool SupplyDeliver::OnCellTap(int const slot) {
    // Taps happen only on levels 0 and 2, and only on the cell holding the very tile that was
    // pressed while it lies there.
    tCell const& cell = m_aCells[slot - 1];
    if (m_iSublevel == 1 || cell.m_bFree || cell.m_iTile < 0 || cell.m_iTile != m_iTile ||
        m_aTiles[cell.m_iTile].m_eTileState != TS_CELL) {
        return true;
    }
    Tap(slot - 1);
    return true;
}

bool SupplyDeliver::OnCellLeave(int const slot) {
    int const c = slot - 1;
    tCell& cell = m_aCells[c];
    // Leaving a cell that holds another tile, or leaving with nothing held, is refused.
    if (m_iTile < 0 || (cell.m_iTile >= 0 && cell.m_iTile != m_iTile)) {
        return false;
    }
    // A tile in its own cell is only turned, never dragged out.
    if (cell.m_iTile == m_iTile && m_aTiles[m_iTile].m_bRightCell) {
        return false;
    }
    if (cell.m_pView != nullptr) {
        cell.m_pView->RemoveAllAnimations();
        cell.m_pView->SendToBack();
        cell.m_pView->FadeIn(Fixed(0.5), 1, nullptr, nullptr);
    }
    // Only the cell last entered stops being the target: side by side, the next cell may have
    // reported the stylus coming onto it in the frame before this one reports it gone.
    if (m_iCell == c) {
        m_pTarget = nullptr;
        m_iCell = -1;
    }
    // Lifting a tile out frees its cell and keeps the cell in m_iFromCell, so PutBack can return
    // the tile there; from now on the tile follows the stylus.
    if (cell.m_iTile == m_iTile) {
        cell.m_bFree = true;
        cell.m_iTile = -1;
        m_iFromCell = c;
        m_bDragging = true;
    }
    return true;
}

bool SupplyDeliver::OnTray() {
    // Touching the tray while holding a tile that is not finished in its own cell makes the tray
    // its return point: a failed drop then sends it home as a tray tile, and the cell it left is
    // not reclaimed.
    if (m_iTile < 0) {
        return false;
    }
    tTile const& tile = m_aTiles[m_iTile];
    if (tile.m_bRightCell && tile.m_eTileState == TS_CELL) {
        return false;
    }
    m_iFromCell = -1;
    m_vDragOrigin = m_avHomePos[m_iTile];
    m_ePrevTileState = TS_TRAY;
    m_bDragging = true;
    return true;
}

void SupplyDeliver::AnimFinished(gui::View* const view, char const* const animName) {
    // Hides a view, such as a finished cell, once its animation named "BlendAnim" ends.
    if (view != nullptr && animName != nullptr && str::cmp(animName, "BlendAnim") == 0) {
        view->m_bVisible = false;
    }
}

// ---- Hints and endings ----

bool SupplyDeliver::SparklePoints(math::Vec2D& first, math::Vec2D& second) {
    // The first cell still enabled, which means one not yet finished, gives the two points
    // together with its own tile; returns false once every cell is done.
    for (int k = 0; k < kTiles; ++k) {
        gui::View const* const cell = m_aCells[k].m_pView;
        if (cell == nullptr || cell->IsDisabled()) {
            continue;
        }
        math::Vec3D const tile = Position(m_aTiles[k].m_pView);
        first = math::Vec2D(tile.x, tile.y);
        second = math::Vec2D(cell->m_vPos.x, cell->m_vPos.y);
        return true;
    }
    return false;
}

void SupplyDeliver::RestartQuestion(bool const timedOut) {
    // A timeout also lowers the stored level by one, never below 0, and SetupQuestion reads the
    // lowered level for the next question.
    m_fElapsed = 0;
    GameData* const data = Data();
    if (timedOut && data != nullptr && data->m_iCurrLevel > 0) {
        --data->m_iCurrLevel;
    }
}

void SupplyDeliver::Lose() {
    Minigame::Lose();
    AddLayered(new QuizOutro(true, false));
}

void SupplyDeliver::WonOutsideQuiz() {
    // Logs the win, counts it and starts the drive.
    LogAnswer(true);
    if (GameData* const data = Data()) {
        ++data->m_iSDNumSuccess;
        // Every second win raises the level, up to 2.
        if (data->m_iCurrLevel <= 1 && data->m_iSDNumSuccess > 1) {
            ++data->m_iCurrLevel;
            data->m_iSDNumSuccess = 0;
        }
    }
    m_iStep = 0;
    m_eState = MG_DRIVE;
}

void SupplyDeliver::CheatWin() {
    // Ends the event at once with the badge credited, skipping the puzzle and the drive.
    if (BadgeSystem::m_pInstance != nullptr) {
        BadgeSystem::m_pInstance->MinigameWon("SupplyDeliver");
    }
    if (Data() != nullptr) {
        Data()->StopBGMusic();
    }
    events::StopVoice();
    events::SetEventDone();
}

void SupplyDeliver::StartContent() {
    // With no content or no question, the round is not started and a debug line names the game and
    // the file.
    if (!LoadContent(false) || QuestionCount() == 0) {
        DebugPrintf("\nSupplyDeliver: no puzzle for %s in %s\n", m_aGameID, ContentFile(false));
        return;
    }
    InitRound();
}

bool SupplyDeliver::PlayAgainInPlace() {
    // Goes ahead only when the training game switch succeeds. The layout is rebuilt before
    // StartContent because LoadContent reads the home slots from the icon views.
    if (!SwitchTrainingGame(kTrainingKind)) {
        return false;
    }
    gui::View::Destroy(m_pView);
    m_pView = gui::View::LoadFromXml(kLayoutFile);
    if (m_pView != nullptr) {
        m_pView->m_pController = this;
    }
    m_pTimerFluid = Find("timer_fluid");
    m_pStylus = Find("stylus");
    if (m_pStylus != nullptr) {
        m_pStylus->m_bVisible = false;
    }
    StartContent();
    events::StopSfx();
    Data()->PlayBGMByID("MG_GEN_MINIG_MUSIC_001", true);
    return true;
}

// ---- The drive ----

void SupplyDeliver::PlaceVehicle(math::Vec2D const& at) {
    if (m_pVehicle != nullptr) {
        m_pVehicle->m_fX = at.x;
        m_pVehicle->m_fY = at.y;
    }
}

void SupplyDeliver::SetVechileOrientation(math::Vec2D const& from, math::Vec2D const& to) {
    if (m_pVehicle == nullptr) {
        return;
    }
    // The name and frame cut to kNameSize - 1 characters.
    char anim[kNameSize + 16];
    // A vehicle named "Truck" moving at 30 degrees plays "Truck_2".
    std::snprintf(anim, sizeof anim, "%s_%d", m_aVehicleName, DirectionFrame(from, to));
    anim[kNameSize - 1] = '\0';
    m_pVehicle->SetAnim(anim);
}

void SupplyDeliver::StartSegment() {
    // m_fTutorialT also serves as the drive's segment parameter; m_iSegment + 1 must be a valid
    // path index.
    m_fTutorialT = 0;
    m_vDriveFrom = m_lPath[static_cast<unsigned>(m_iSegment)];
    m_vDriveTo = m_lPath[static_cast<unsigned>(m_iSegment) + 1];
    SetVechileOrientation(m_vDriveFrom, m_vDriveTo);
}

void SupplyDeliver::UpdateOutro(Fixed const dt) {
    // Steps wait while m_fStepTimer is above 0.
    m_fStepTimer -= dt;
    if (m_fStepTimer > 0) {
        return;
    }
    switch (m_iStep) {
    case 0:
        // Without a vehicle or a segment to drive the game finishes at once.
        if (m_pVehicle == nullptr || m_lPath.m_uiCount < 2) {
            m_iStep = 2;
            break;
        }
        m_iSegment = 0;
        StartSegment();
        // The engine sound loops for the whole drive, one sound for "Truck" and another for any
        // other vehicle; the last step stops it.
        events::PlaySfx(str::cmp(m_aVehicleName, "Truck") == 0 ? "MG_GEN_SUPDEL_SFX_005"
                                                               : "MG_GEN_SUPDEL_SFX_006",
                        true);
        m_iStep = 1;
        break;
    case 1: {
        math::Vec2D at;
        // The parameter runs from 0 to past 1 over one segment; passing 1 snaps the vehicle onto
        // the end point.
        at.Interpolate(m_vDriveFrom, m_vDriveTo, m_fTutorialT);
        PlaceVehicle(at);
        m_fTutorialT += kDriveSpeed * dt;
        if (m_fTutorialT <= 1) {
            break;
        }
        PlaceVehicle(m_vDriveTo);
        ++m_iSegment;
        // Every segment up to the last point.
        if (static_cast<unsigned>(m_iSegment) + 1 < m_lPath.m_uiCount) {
            StartSegment();
        } else {
            m_iStep = 2;
            // Pauses a second at the last point before finishing.
            m_fStepTimer = 1;
        }
        break;
    }
    case 2:
        // Training layers the quiz outro; in every mode the state becomes MG_FINISH.
        if (Training()) {
            AddLayered(new QuizOutro(true, false));
            m_fStepTimer = Fixed(0.5);
        }
        m_eState = MG_FINISH;
        events::StopSfx();
        break;
    default:
        break;
    }
}

// ---- The tutorial ----

bool SupplyDeliver::TutorialMove(Fixed const speed, bool const withTile) {
    // Moves the stylus to the current point of the tutorial move and, with a tile, carries the
    // tile centred under it, using the frame's dt from Process. Returns true once the parameter
    // passes 1, which at kCarrySpeed 3.3 takes about 0.3 s.
    math::Vec3D at;
    at.Interpolate(m_vTutorialFrom, m_vTutorialTo, m_fTutorialT);
    MoveTo(m_pStylus, at);
    if (withTile && m_pDragged != nullptr) {
        MoveTo(m_pDragged, math::Vec3D(at.x - m_pDragged->m_fWidth / 2,
                                       at.y - m_pDragged->m_fHeight / 2, m_pDragged->m_vPos.z));
    }
    m_fTutorialT += speed * m_fFrameDt;
    return m_fTutorialT > 1;
}

void SupplyDeliver::TutorialTap(int const next) {
    // Acts on the tile in m_iTile. Each call turns it a quarter turn back and sets a half-second
    // step timer; once the tile is upright, the script moves to step next.
    tTile& tile = m_aTiles[m_iTile];
    if (tile.m_iTurns > 0) {
        events::PlaySfx("MG_GEN_SUPDEL_SFX_001");
        Turn(tile.m_pView, -kTapTurn);
        --tile.m_iTurns;
        m_fStepTimer = Fixed(0.5);
        // The next frame's move has arrived at once: the tap repeats.
        m_fTutorialT = 1;
        return;
    }
    m_iStep = next;
}

void SupplyDeliver::TutorialDrop(int const cell) {
    // The dragged tile lands on the cell, the cell blinks, and the stylus is brought above it.
    gui::View* const view = m_aCells[cell].m_pView;
    MoveTo(m_pDragged, Position(view));
    m_aTiles[m_iTile].m_eTileState = TS_DRAG;
    Blink(view);
    ToFront(view);
    ToFront(m_pStylus);
}

void SupplyDeliver::TutorialStep() {
    // The tutorial shows the first tile dropped and turned in its own cell, then the third put
    // into the fifth cell, turned there and carried back to the tray.
    constexpr int kRight = 0;
    constexpr int kWrongTile = 2;
    constexpr int kWrongCell = 4;
    gui::View* const rightCell = m_aCells[kRight].m_pView;
    gui::View* const wrongCell = m_aCells[kWrongCell].m_pView;
    switch (m_iStep) {
    case 0:
        events::PlayVoice("TT_GEN_SUPPLY_DELVRY_001", false);
        ++m_iStep;
        break;
    // Steps 1, 3 and 19 only set a one-second step timer.
    case 1:
    case 3:
    case 19:
        m_fStepTimer = 1;
        ++m_iStep;
        break;
    case 2:
        if (m_aTiles[kRight].m_pView == nullptr || rightCell == nullptr ||
            m_aTiles[kWrongTile].m_pView == nullptr || wrongCell == nullptr) {
            // Nothing to show on this layout.
            m_iStep = 21;
            break;
        }
        // Steps 2 to 8 show the first tile carried into its own cell and tapped upright.
        events::PlayVoice("TT_GEN_SUPPLY_DELVRY_002", false);
        m_pDragged = m_aTiles[kRight].m_pView;
        m_vTutorialFrom = Centre(m_pDragged);
        m_pTarget = rightCell;
        m_vTutorialTo = Centre(rightCell);
        if (m_pStylus != nullptr) {
            m_pStylus->m_bVisible = true;
            MoveTo(m_pStylus, m_pDragged->m_vPos);
        }
        m_fTutorialT = 0;
        ++m_iStep;
        break;
    case 4:
    case 10:
        // The pick-up sound plays before each carry.
        events::PlaySfx("MG_GEN_SUPDEL_SFX_003");
        ++m_iStep;
        break;
    case 5:
        if (TutorialMove(kCarrySpeed, true)) {
            m_iTile = kRight;
            TutorialDrop(kRight);
            ++m_iStep;
        }
        break;
    case 6:
    case 12: {
        // The stylus backs off from the cell's centre by 30 (20 for the second tile) down and to
        // the right, then in steps 7 and 13 comes back, drawing a tap: from a centre at (100, 100)
        // it goes to (130, 130) and returns.
        int const nudge = m_iStep == 6 ? 30 : 20;
        m_vTutorialFrom = Centre(m_pTarget);
        m_vTutorialTo += math::Vec3D(nudge, nudge, 0);
        m_fTutorialT = 0;
        m_fStepTimer = 1;
        ++m_iStep;
        break;
    }
    case 7:
    case 13:
        if (TutorialMove(kStylusSpeed, false)) {
            if (m_iStep == 7) {
                events::PlayVoice("TT_GEN_SUPPLY_DELVRY_003", false);
            }
            int const nudge = m_iStep == 7 ? 30 : 20;
            m_vTutorialFrom = m_vTutorialTo;
            m_vTutorialTo -= math::Vec3D(nudge, nudge, 0);
            m_fTutorialT = 0;
            ++m_iStep;
        }
        break;
    case 8:
        if (!TutorialMove(kStylusSpeed, false)) {
            break;
        }
        // Step 8 repeats the tap until the tile is upright; once step 9 has been set, the finish
        // effects play.
        TutorialTap(9);
        if (m_iStep == 9) {
            events::PlaySfx("MG_GEN_SUPDEL_SFX_002");
            rightCell->RemoveAllAnimations();
            rightCell->m_bVisible = false;
            rightCell->Disable();
            if (m_pStylus != nullptr) {
                m_pStylus->FadeOut(1, 1, nullptr, nullptr);
            }
            m_fStepTimer = 1;
            m_fTutorialT = 0;
            events::PlaySfx("GG_GEN_CA_SFX_001");
        }
        break;
    case 9:
        events::PlayVoice("TT_GEN_SUPPLY_DELVRY_004", false);
        // The second demonstration starts from the third tile's centre, with the stylus fading
        // back in.
        m_iTile = kWrongTile;
        m_pDragged = m_aTiles[kWrongTile].m_pView;
        m_fTutorialT = 0;
        m_vTutorialFrom = Centre(m_pDragged);
        m_pTarget = wrongCell;
        m_vTutorialTo = Centre(wrongCell);
        if (m_pStylus != nullptr) {
            MoveTo(m_pStylus, m_pDragged->m_vPos);
            m_pStylus->FadeIn(Fixed(0.5), 1, nullptr, nullptr);
        }
        m_fStepTimer = 1;
        ++m_iStep;
        break;
    case 11:
        if (TutorialMove(kCarrySpeed, true)) {
            TutorialDrop(kWrongCell);
            m_fTutorialT = 0;
            ++m_iStep;
        }
        break;
    case 14:
        if (!TutorialMove(kStylusSpeed, false)) {
            break;
        }
        TutorialTap(15);
        if (m_iStep == 15) {
            // The cell stops blinking and goes behind, and the tile's home slot becomes the next
            // target.
            wrongCell->RemoveAllAnimations();
            wrongCell->SendToBack();
            m_vTutorialFrom = Centre(wrongCell);
            m_vTutorialTo = m_avHomePos[kWrongTile];
            m_fStepTimer = 1;
            m_fTutorialT = 0;
        }
        break;
    case 15:
        if (TutorialMove(kCarrySpeed, true)) {
            // Snaps the tile exactly onto its home slot.
            MoveTo(m_pDragged, m_vTutorialTo);
            m_fTutorialT = 0;
            if (m_pStylus != nullptr) {
                m_pStylus->FadeOut(1, 1, nullptr, nullptr);
            }
            m_fStepTimer = 1;
            ++m_iStep;
        }
        break;
    case 16:
        // The hint view blinks while this voice plays; step 17 holds it for two seconds before
        // HintToTimer.
        events::PlayVoice("TT_GEN_SUPPLY_DELVRY_005", false);
        if (m_pHint != nullptr) {
            m_pHint->m_bVisible = true;
            Blink(m_pHint);
        }
        ++m_iStep;
        break;
    case 17:
        m_fStepTimer = 2;
        ++m_iStep;
        break;
    case 18:
        HintToTimer();
        events::PlayVoice("TT_GEN_SUPPLY_DELVRY_006", false);
        ++m_iStep;
        break;
    case 20:
        if (m_pTimerFluid != nullptr) {
            m_pTimerFluid->RemoveAllAnimations();
            m_pTimerFluid->FadeIn(Fixed(0.5), 1, nullptr, nullptr);
        }
        if (m_pHint != nullptr) {
            m_pHint->m_bVisible = false;
        }
        m_fStepTimer = 1;
        ++m_iStep;
        break;
    // Any step past 20, including the early jump to 21, ends the tutorial and resets the step
    // count.
    default:
        // The real puzzle, with five minutes.
        m_fBaseTimeLimit = kTutorialTimeLimit;
        m_iStep = 0;
        EndTutorial();
        break;
    }
}
