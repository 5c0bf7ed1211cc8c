// Supply delivery: a delivery vehicle's road is cut into five square tiles. The child drags each
// tile from the tray into its own cell of the road and taps it until it lies upright, every tap a
// quarter turn; with all five done the vehicle drives its path over the road. The level (the
// game data's m_iCurrLevel, 0..2) decides how much is left to do: at 0 the tiles lie turned in
// their cells, at 1 they lie upright in the tray, at 2 turned in the tray.
#pragma once

#include "core/List.h"
#include "events/Minigame.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"

namespace gfx {
class Sprite;
}  // namespace gfx

class SupplyDeliver : public Minigame {
public:
    static constexpr int kTiles = 5;
    static constexpr unsigned kPathSize = 200;
    static constexpr unsigned kViewNameSize = 16;
    static constexpr unsigned kNameSize = 64;
    // Direction frames of the vehicle, a 22.5 degree sector each, 0 pointing right.
    static constexpr int kDirections = 16;
    // The training kind of the game state's table.
    static constexpr int kTrainingKind = 3;
    static constexpr char const* kContentFile =
        "xml/minigames/supply_deliver/sd_mission_mode_gd.xml";
    static constexpr char const* kPathFile = "xml/minigames/supply_deliver/vehicle_path.xml";
    static constexpr char const* kLayoutFile = "xml/minigames/supply_deliver/sd_gui.xml";

    enum TILE_STATE { TS_TRAY = 0, TS_CELL = 1, TS_DRAG = 2, TS_DONE = 3 };

    struct SD_QuizStruct {
        char m_sBG[kPathSize] = {};
        char m_sVO[kNameSize] = {};
        // Slot k - 1: tile view "icon<k>" shows m_asSrcIcon and belongs in cell view "cell<k>",
        // which stands at m_avDstPos.
        char m_asSrcIcon[kTiles][kPathSize] = {};
        char m_asSrcView[kTiles][kViewNameSize] = {};
        char m_asDstView[kTiles][kViewNameSize] = {};
        math::Vec3D m_avDstPos[kTiles];
    };

    struct tTile {
        // Quarter turns still needed, 0..3; upright at 0.
        int m_iTurns = 0;
        // Taps since the last taps prompt.
        int m_iTaps = 0;
        gui::View* m_pView = nullptr;
        TILE_STATE m_eTileState = TS_TRAY;
        bool m_bRightCell = false;
    };

    struct tCell {
        gui::View* m_pView = nullptr;
        bool m_bFree = true;
        // The tile lying in the cell, -1 for none.
        int m_iTile = -1;
    };

    // The game id is cut to 63 characters.
    SupplyDeliver(char const* gameID, int logID);
    ~SupplyDeliver() override;

    void Process(math::Fixed dt) override;
    void Render() override;
    void CheatWin() override;
    bool Call(char const* function, gui::Param const* params, int count) override;
    void AnimFinished(gui::View* view, char const* animName) override;

    // The direction frame, 0..15, of a move from -> to with the screen's y pointing down: right
    // is 0 and the frames go round counter-clockwise, a sector ending on its upper edge.
    static int DirectionFrame(math::Vec2D const& from, math::Vec2D const& to);
    // n quarter turns in radians.
    static math::Fixed QuarterTurns(int n);
    // Frees the question, the vehicle, the path and the voice lists; clears tiles and cells.
    void ResetGame();

    SD_QuizStruct* m_pQuestion = nullptr;
    tTile m_aTiles[kTiles];
    tCell m_aCells[kTiles];
    // The layout's places of "icon1".."icon5": the tray.
    math::Vec3D m_avHomePos[kTiles];
    math::Vec3D m_vTutorialFrom;
    math::Vec3D m_vTutorialTo;
    // 0..1 along the tutorial's current move, and along the drive's current segment.
    math::Fixed m_fTutorialT = 0;
    // The held tile.
    gui::View* m_pDragged = nullptr;
    int m_iTile = -1;
    // The free cell last entered with the held tile.
    gui::View* m_pTarget = nullptr;
    int m_iCell = -1;
    // The cell the held tile was lifted out of.
    int m_iFromCell = -1;
    // Where the held tile goes back when it is not dropped into a free cell.
    math::Vec3D m_vDragOrigin;
    TILE_STATE m_ePrevTileState = TS_TRAY;
    // The cell last entered is the held tile's own.
    bool m_bMatch = false;
    // The held tile follows the stylus.
    bool m_bDragging = false;
    bool m_bBringToFront = false;
    // The first touch frame after a set-up only sets this.
    bool m_bTouchStarted = false;
    // Tiles lying in a cell and not done, for the inactivity prompt.
    Wug::List<int> m_lPending{8};
    // Seconds without a tap while a tile is pending.
    math::Fixed m_fIdle = 0;
    gfx::Sprite* m_pVehicle = nullptr;
    char m_aVehicleName[kNameSize] = {};
    // Pixels.
    Wug::List<math::Vec2D> m_lPath{16};
    // Read with the points; nothing uses them.
    Wug::List<math::Fixed> m_lSlopes{16};
    // The path point where the current drive segment starts.
    int m_iSegment = 0;
    math::Vec2D m_vDriveFrom;
    math::Vec2D m_vDriveTo;

protected:
    bool LoadContent(bool quiz) override;
    char const* ContentFile(bool quiz) const override;
    unsigned QuestionCount() const override { return m_pQuestion != nullptr ? 1 : 0; }
    void ReleaseContent() override { ResetGame(); }
    int AnswersNeeded() const override { return kTiles; }
    bool HintLoses() const override { return m_iWrong > 2; }
    bool KeepsHints() const override { return true; }
    char const* SetupQuestion(unsigned index) override;
    bool& FirstTimeFlag() override;
    void TutorialStep() override;
    bool SparklePoints(math::Vec2D& first, math::Vec2D& second) override;
    void ProcessTouch(math::Fixed dt) override;
    Wug::List<char*> const* IntroLines(int step) const override {
        return step == 1 ? &m_lQuestionVO : nullptr;
    }
    void RestartQuestion(bool timedOut) override;
    // Outside mission mode a lost game shows the quiz outro offering another go.
    void Lose() override;
    // The win is logged and counted towards the level; the vehicle's drive follows.
    void WonOutsideQuiz() override;
    bool PlayAgainInPlace() override;

private:
    void LoadVehiclePath();
    void SetVechileOrientation(math::Vec2D const& from, math::Vec2D const& to);
    void PlaceVehicle(math::Vec2D const& at);
    // The drive, state MG_DRIVE.
    void UpdateOutro(math::Fixed dt);
    // Starts the drive segment from path point m_iSegment.
    void StartSegment();
    void Drop();
    void PutBack();
    void TileDone(int tile, bool tapped);
    void Tap(int cell);
    void RemovePending(int tile);
    void IdlePrompt(math::Fixed dt);
    bool OnIconDown(int slot);
    bool OnCellEnter(int slot, char const* ownTile);
    bool OnCellTap(int slot);
    bool OnCellLeave(int slot);
    bool OnTray();
    // One frame of a tutorial move; with the tile when withTile. True once it has passed 1.
    bool TutorialMove(math::Fixed speed, bool withTile);
    void TutorialTap(int next);
    void TutorialDrop(int cell);
    void StartContent();
    void LogAnswer(bool right) const;
    void MoveTo(gui::View* view, math::Vec3D const& pos) const;

    bool m_bNoDataFirstTime = false;
    math::Fixed m_fFrameDt = 0;
};
