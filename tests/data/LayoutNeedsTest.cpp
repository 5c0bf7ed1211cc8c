// The sample title's layouts against what the code that loads them needs: every view it looks
// up by name or tag (of the type it casts to), every animation it starts by name (declared on
// that view, with the chain it relies on) and every call its controller answers (an event of that
// view doing it). One row per layout; a layout the code needs more of gets its row extended.
#include "gui/Image.h"
#include "gui/View.h"
#include "io/IO_File.h"
#include "events/Derby.h"
#include "events/Minigame.h"
#include "shell/ButtonPrompt.h"
#include "xml/Document.h"
#include "services/EngineServices.h"
#include "support/DebugCaptureGuard.h"
#include "support/SampleTitle.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct ViewNeeds {
    // Empty for the layout's root; "row0/Text" for the view Text under row0.
    char const* m_sView;
    // The view type the code takes it as, or null for any.
    char const* m_sType;
    // "name", or "name>chain" for an animation whose chain the code relies on, "name>>last" for
    // one whose chain of chains ends in last, "name@1" for a scale that ends at 1.0.
    std::vector<std::string> m_anims;
    // The start of an action of one of its events: "call Done", "call Choose(Europe,".
    std::vector<std::string> m_actions;
    // The tag the code finds it by (the name then only tells the view in messages), or 0 when
    // it looks the view up by name.
    int m_iTag = 0;
    // The number of children, tagged m_iFirstTag up, that the code finds under it by tag.
    int m_iTaggedChildren = 0;
    int m_iFirstTag = 0;
};

struct LayoutNeeds {
    char const* m_sLayout;
    // Who loads it, for the failure message.
    char const* m_sUser;
    std::vector<ViewNeeds> m_views;
    // Animations no view of the layout may declare: the code acts on their end.
    std::vector<std::string> m_absentAnims = {};
    // Pairs of views shown together whose pictures must not cover each other, each at the full
    // size its animations bring it to. A second name "name#3" stands for the frame drawn along
    // the edges of that view's picture, 3 pixels wide: the first view lies inside it or apart. A
    // name with a leading '=' stands for a picture the code draws over the layout, or for each of
    // the places it draws one at (Where).
    std::vector<std::pair<std::string, std::string>> m_apart = {};
};

std::vector<LayoutNeeds> const kLayouts = {
    {"xml/game/badge_box.xml",
     "BadgeSystem",
     {{"", "image", {"appear", "disappear"}, {"call BadgeBoxTouched"}}}},
    {"xml/game/briefingscreen.xml",
     "Briefing and Debriefing (GuideStage)",
     {{"Tamrin", "image", {"appear", "disappear"}, {}},
      {"Oleska", "image", {"appear", "disappear"}, {}},
      {"Vehicle", "image", {"disappear", "disappear2"}, {}}}},
    // The fact starts each animation found from "Background" on both the card and its shadow,
    // so they are declared on the root, which both reach; it is ready only at the end of
    // "scale_up" or "shake2", so "zoom" chains into "shake2".
    {"xml/game/factscreen.xml",
     "Fact",
     {{"",
       nullptr,
       {"zoom>shake2", "shake2", "scale_up", "slide_right", "slide_left", "spin_right",
        "spin_left", "idle", "idle3", "disappear", "disappear2", "disappear3"},
       {}},
      {"Background", "image", {}, {}},
      {"Shadow", nullptr, {}, {}},
      {"Caption", "textbox", {}, {}},
      {"CaptionBackground", nullptr, {}, {}},
      {"Leave", nullptr, {}, {"call LeaveFactScreen"}}}},
    {"xml/game/statsscreen.xml",
     "Debriefing and QuizOutro",
     {{"Splat", "image", {"appear@1", "disappear"}, {"add_anim(appear)"}},
      {"Coins", "image", {}, {}},
      {"Balloons", "image", {}, {}},
      {"PointsText", "textbox", {}, {}},
      {"Badge", "image", {"appear>>disappear"}, {}},
      {"Rank", "textbox", {"appear>>disappear"}, {}},
      {"Card", "image", {"appear1>>delay", "appear2"}, {}},
      {"PlayText", "textbox", {}, {}},
      {"Yes", nullptr, {}, {"call YesPressed", "call YesReleased", "call ResetButtons"}},
      {"No", nullptr, {}, {"call NoPressed", "call NoReleased", "call ResetButtons"}},
      {"Select", nullptr, {}, {}},
      {"Normal", nullptr, {}, {}},
      {"BG", nullptr, {}, {}}},
     {},
     // The open trunk stays up while the play-again prompt asks.
     {{"Splat", "PlayText"}, {"Splat", "Yes"}, {"Splat", "No"}}},
    {"xml/game/exittomainmenu.xml",
     "PauseState",
     {{"Monitor", nullptr, {"startup", "disappear"}, {}},
      {"Yes", nullptr, {}, {"call YesPressed", "call YesReleased", "call ResetButtons"}},
      {"No", nullptr, {}, {"call NoPressed", "call NoReleased", "call ResetButtons"}},
      {"Select", nullptr, {}, {}},
      {"Normal", nullptr, {}, {}},
      {"BG", nullptr, {}, {}},
      {"Items", nullptr, {}, {}},
      {"SelectedItem", nullptr, {}, {}}}},
    // The console's chains run from the ends of these animations; nothing but the layout's chain
    // brings the monitor up when the front end starts, so "startup" chains into "appear".
    {"xml/game/menu_console.xml",
     "FEConsole",
     {{"HangarBG", "image", {}, {"call ConsoleClicked"}},
      {"Monitor", "image", {"startup>appear", "appear", "disappear"}, {}},
      {"MonitorStatic", nullptr, {}, {}},
      {"Static0", "image", {}, {}},
      {"Static4", "image", {}, {}},
      {"Console", nullptr, {"appear", "disappear", "pause"}, {}},
      {"Console_A", nullptr, {"appear", "disappear"}, {"call Select"}},
      {"ANormal", nullptr, {}, {}},
      {"ASelected", nullptr, {}, {}},
      {"Console_B", nullptr, {"appear", "disappear"}, {"call BackToMain"}},
      {"BNormal", nullptr, {}, {}},
      {"BSelected", nullptr, {}, {}},
      {"Lights", nullptr, {}, {}},
      {"LightLeft", "image", {}, {}},
      {"LightRight", "image", {}, {}},
      {"Vehicle", "image", {}, {}},
      {"Shadow", nullptr, {}, {}},
      {"LeftDoor", nullptr, {"disappear"}, {}},
      {"RightDoor", nullptr, {"disappear"}, {}},
      {"Loading", nullptr, {}, {}},
      {"items", nullptr, {}, {}},
      {"SelectedItem", nullptr, {}, {}}}},
    {"xml/game/menu.xml",
     "the host program's menu",
     {{"mission", "image", {}, {"call StartMission"}},
      {"explorer", "image", {}, {"call StartExplorer"}},
      {"quiz", "image", {}, {"call StartQuiz"}},
      {"training", "image", {}, {"call StartTraining"}},
      {"derby", "image", {}, {"call StartDerby"}},
      {"headquarters", "image", {}, {"call StartHeadquarters"}},
      {"europe", "image", {}, {"call Choose(Europe,"}},
      {"asia", "image", {}, {"call Choose(Asia,"}},
      {"africa", "image", {}, {"call Choose(Africa,"}}}},
    // ---- The hangar's menus (keep as one block) ----
    // A row menu tints its rows and shows their monitor cards by tag, moves the arrow, and
    // answers each row's touch with its index; the main menu hides "Editor".
    {"xml/game/mainmenu.xml",
     "FEMenu",
     {{"", nullptr, {}, {"call ResetButtons"}},
      {"items", nullptr, {}, {}, 0, 4},
      {"MonitorBG", nullptr, {}, {}, 0, 4},
      {"SelectedItem", nullptr, {}, {}},
      {"Editor", nullptr, {}, {}},
      {"play", nullptr, {}, {"call ItemDown(0)"}},
      {"journal", nullptr, {}, {"call ItemDown(1)"}},
      {"options", nullptr, {}, {"call ItemDown(2)"}},
      {"expansions", nullptr, {}, {"call ItemDown(3)"}}}},
    {"xml/game/gamemenu.xml",
     "FEGameMenu",
     {{"", nullptr, {}, {"call ResetButtons"}},
      {"items", nullptr, {}, {}, 0, 6},
      {"MonitorBG", nullptr, {}, {}, 0, 6},
      {"SelectedItem", nullptr, {}, {}},
      {"adventure", nullptr, {}, {"call ItemDown(0)"}},
      {"explorer", nullptr, {}, {"call ItemDown(1)"}},
      {"quiz", nullptr, {}, {"call ItemDown(2)"}},
      {"scratch", nullptr, {}, {"call ItemDown(3)"}},
      {"supply", nullptr, {}, {"call ItemDown(4)"}},
      {"derby", nullptr, {}, {"call ItemDown(5)"}},
      {"Back", nullptr, {}, {"call BackToMain"}}}},
    // The badges menu writes each row's name, shows its lock and selection and flips the arrows'
    // faces.
    {"xml/game/badgesmenu.xml",
     "FEBadges",
     {{"", nullptr, {}, {"call ArrowReset"}},
      {"items", nullptr, {}, {}, 0, 6},
      {"row0", nullptr, {}, {"call ItemDown(0)"}},
      {"row1", nullptr, {}, {"call ItemDown(1)"}},
      {"row2", nullptr, {}, {"call ItemDown(2)"}},
      {"row3", nullptr, {}, {"call ItemDown(3)"}},
      {"row4", nullptr, {}, {"call ItemDown(4)"}},
      {"row5", nullptr, {}, {"call ItemDown(5)"}},
      {"Text", "textbox", {}, {}},
      {"Lock", nullptr, {}, {}},
      {"Selection", nullptr, {}, {}},
      {"UpArrow", nullptr, {}, {"call UpPressed", "call UpReleased"}},
      {"DownArrow", nullptr, {}, {"call DownPressed", "call DownReleased"}},
      {"UpArrowNormal", nullptr, {}, {}},
      {"UpArrowSelected", nullptr, {}, {}},
      {"DownArrowNormal", nullptr, {}, {}},
      {"DownArrowSelected", nullptr, {}, {}}}},
    // The journal fills in the score and the ranks' names, shows the ranks' locks, one continent
    // of the card by tag and by its region's name, the card's region, name, frame and picture,
    // and flips the page arrows' and the back button's faces.
    {"xml/game/journal.xml",
     "FEJournal",
     {{"", nullptr, {}, {"call ArrowReset"}},
      {"Ranking", nullptr, {}, {}},
      {"Score", "textbox", {}, {}},
      {"Ranks", nullptr, {}, {}, 0, 6, 1},
      {"rank1", "textbox", {}, {"call PlayRankVO(1)"}},
      {"rank2", "textbox", {}, {"call PlayRankVO(2)"}},
      {"rank3", "textbox", {}, {"call PlayRankVO(3)"}},
      {"rank4", "textbox", {}, {"call PlayRankVO(4)"}},
      {"rank5", "textbox", {}, {"call PlayRankVO(5)"}},
      {"rank6", "textbox", {}, {"call PlayRankVO(6)"}},
      {"Locks", nullptr, {}, {}, 0, 6, 1},
      {"Cards", nullptr, {}, {}},
      {"Continent", nullptr, {}, {}, 0, 7},
      {"Europe", nullptr, {}, {}},
      {"Africa", nullptr, {}, {}},
      {"Asia", nullptr, {}, {}},
      {"Region", "textbox", {}, {}},
      {"CardName", "textbox", {}, {}},
      {"BackgroundNoFrame", nullptr, {}, {}},
      {"BackgroundFrame", nullptr, {}, {}},
      {"imagearea", nullptr, {}, {"call PlayVO"}},
      {"image", "image", {}, {}},
      {"PageLeft", nullptr, {}, {"call PrevPagePressed", "call PrevPageReleased"}},
      {"PageRight", nullptr, {}, {"call NextPagePressed", "call NextPageReleased"}},
      {"PageLeftNormal", nullptr, {}, {}},
      {"PageLeftSelected", nullptr, {}, {}},
      {"PageRightNormal", nullptr, {}, {}},
      {"PageRightSelected", nullptr, {}, {}},
      {"Back", nullptr, {}, {"call BackToMain"}},
      {"BackNormal", nullptr, {}, {}},
      {"BackSelected", nullptr, {}, {}}}},
    // The quiz menu writes each row's name and the rank, shows a row's lock, check mark and
    // selection, touches choose by a row's name, and the arrows turn the pages and flip faces.
    {"xml/game/quizmenu.xml",
     "FEQuizMenu",
     {{"", nullptr, {}, {"call ArrowReset"}},
      {"items", nullptr, {}, {}, 0, 5},
      {"row0/Text", "textbox", {}, {"call ItemDown(0)"}},
      {"row0/Selection", nullptr, {}, {}},
      {"row0/Lock", nullptr, {}, {}},
      {"row0/Check", nullptr, {}, {}},
      {"row1/Text", "textbox", {}, {"call ItemDown(1)"}},
      {"row1/Selection", nullptr, {}, {}},
      {"row1/Lock", nullptr, {}, {}},
      {"row1/Check", nullptr, {}, {}},
      {"row2/Text", "textbox", {}, {"call ItemDown(2)"}},
      {"row2/Selection", nullptr, {}, {}},
      {"row2/Lock", nullptr, {}, {}},
      {"row2/Check", nullptr, {}, {}},
      {"row3/Text", "textbox", {}, {"call ItemDown(3)"}},
      {"row3/Selection", nullptr, {}, {}},
      {"row3/Lock", nullptr, {}, {}},
      {"row3/Check", nullptr, {}, {}},
      {"row4/Text", "textbox", {}, {"call ItemDown(4)"}},
      {"row4/Selection", nullptr, {}, {}},
      {"row4/Lock", nullptr, {}, {}},
      {"row4/Check", nullptr, {}, {}},
      {"rank", "textbox", {}, {}},
      {"LeftArrow", nullptr, {}, {"call QuizMenuLeftPressed", "call QuizMenuLeftReleased"}},
      {"RightArrow", nullptr, {}, {"call QuizMenuRightPressed", "call QuizMenuRightReleased"}},
      {"LeftArrowNormal", nullptr, {}, {}},
      {"LeftArrowSelected", nullptr, {}, {}},
      {"RightArrowNormal", nullptr, {}, {}},
      {"RightArrowSelected", nullptr, {}, {}}}},
    // The options menu: its five rows (the fifth, "Cheats", shown with the cheats setting) with
    // their cards, and the sound switches it writes; its cheats page's eight rows, the locale's
    // a textbox it writes, answered by row only.
    {"xml/game/optionsmenu.xml",
     "FEOptions",
     {{"", nullptr, {}, {"call ResetButtons"}},
      {"items", nullptr, {}, {}, 0, 5},
      {"MonitorBG", nullptr, {}, {}, 0, 5},
      {"SelectedItem", nullptr, {}, {}},
      {"micromods", nullptr, {}, {"call ItemDown(0)"}},
      {"badges", nullptr, {}, {"call ItemDown(1)"}},
      {"headquarters", nullptr, {}, {"call ItemDown(2)"}},
      {"credits", nullptr, {}, {"call ItemDown(3)"}},
      {"Cheats", nullptr, {}, {"call ItemDown(4)"}},
      {"Music", "textbox", {}, {}},
      {"SFX", "textbox", {}, {}},
      {"Back", nullptr, {}, {"call BackToMain"}}}},
    {"xml/game/cheatsmenu.xml",
     "FEOptions",
     {{"items", nullptr, {}, {}, 0, 8},
      {"SelectedItem", nullptr, {}, {}},
      {"missions", nullptr, {}, {"call ItemDown(0)"}},
      {"quizzes", nullptr, {}, {"call ItemDown(1)"}},
      {"level_up", nullptr, {}, {"call ItemDown(2)"}},
      {"level_down", nullptr, {}, {"call ItemDown(3)"}},
      {"lock_level", nullptr, {}, {"call ItemDown(4)"}},
      {"badges", nullptr, {}, {"call ItemDown(5)"}},
      {"cards", nullptr, {}, {"call ItemDown(6)"}},
      {"locale", "textbox", {}, {"call ItemDown(7)"}, 7}}},
    // The expansions menu writes each pack's row (a textbox, found by its tag) and moves the
    // marker.
    {"xml/game/expansionmenu.xml",
     "FEExpansions",
     {{"", nullptr, {}, {"call ResetButtons"}},
      {"items", nullptr, {}, {}, 0, 4},
      {"pack1", "textbox", {}, {"call ItemDown(0)"}, 0},
      {"pack2", "textbox", {}, {"call ItemDown(1)"}, 1},
      {"pack3", "textbox", {}, {"call ItemDown(2)"}, 2},
      {"pack4", "textbox", {}, {"call ItemDown(3)"}, 3},
      {"SelectedItem", nullptr, {}, {}},
      {"Back", nullptr, {}, {"call BackToMain"}}}},
    {"xml/game/micromodsmenu.xml",
     "FEMicromods",
     {{"", nullptr, {}, {"call ArrowReset"}},
      {"items", nullptr, {}, {}, 0, 6},
      {"row0", nullptr, {}, {"call ItemDown(0)"}},
      {"row1", nullptr, {}, {"call ItemDown(1)"}},
      {"row2", nullptr, {}, {"call ItemDown(2)"}},
      {"row3", nullptr, {}, {"call ItemDown(3)"}},
      {"row4", nullptr, {}, {"call ItemDown(4)"}},
      {"row5", nullptr, {}, {"call ItemDown(5)"}},
      {"Text", "textbox", {}, {}},
      {"Check", nullptr, {}, {}},
      {"Lock", nullptr, {}, {}},
      {"Selection", nullptr, {}, {}},
      {"UpArrow", nullptr, {}, {"call UpPressed", "call UpReleased"}},
      {"DownArrow", nullptr, {}, {"call DownPressed", "call DownReleased"}},
      {"UpArrowNormal", nullptr, {}, {}},
      {"UpArrowSelected", nullptr, {}, {}},
      {"DownArrowNormal", nullptr, {}, {}},
      {"DownArrowSelected", nullptr, {}, {}}}},
    // The quit question shows and hides each answer's three faces.
    {"xml/game/quitmenu.xml",
     "FEQuitMenu",
     {{"Yes", nullptr, {}, {"call YesPressed", "call YesReleased", "call ResetButtons"}},
      {"No", nullptr, {}, {"call NoPressed", "call NoReleased", "call ResetButtons"}},
      {"Select", nullptr, {}, {}},
      {"Normal", nullptr, {}, {}},
      {"BG", nullptr, {}, {}}}},
    // The credits answer the touches that change the roll's speed; their guides slide in and
    // out and show one of the five tagged pictures of each part (the parts found are Tamrin's,
    // the first guide; the credits' own test runs Oleska's).
    {"xml/game/creditsmenu.xml",
     "FECredits",
     {{"", nullptr, {}, {"call ResetButtons"}},
      {"Faster", nullptr, {}, {"call Speedup", "call Slowdown"}}}},
    {"xml/game/creditsanim.xml",
     "FECredits",
     {{"tamrin", nullptr, {"appear", "disappear"}, {}},
      {"oleska", nullptr, {"appear", "disappear"}, {}},
      {"body", nullptr, {}, {}, 0, 5},
      {"lips", nullptr, {}, {}, 0, 5},
      {"eyes", nullptr, {}, {}, 0, 5}}},
    // ---- End of the hangar's menus ----
    // The world hides, shows and repaints the zoom button and answers its call; it puts the
    // zone's loading picture into tag 1 and a vehicle's into tag 2. The button prompt asks clear
    // of the zoom button, over the globe and over the land.
    {"xml/game/hud.xml",
     "World",
     {{"ZoomButton", "image", {}, {"call ZoomPressed"}}},
     {},
     {{"=GlobePrompt", "ZoomButton"}, {"=LandPrompt", "ZoomButton"}}},
    {"xml/game/loading.xml",
     "World",
     {{"LoadingPicture", "image", {}, {}, 1}, {"LoadingPlane", "image", {}, {}, 2}}},
    {"xml/game/passport.xml",
     "the host program's PassportScreen",
     {{"name", "textedit", {}, {}}, {"ok", nullptr, {}, {"call Done"}}}},
    // Drag and match: each picture calls when the stylus comes down on it, each place when the
    // stylus carrying a picture slides on and off it, naming the picture that belongs there; a
    // place's first child is the ring the game tints. The title reads whole beside the Hint
    // button that the tutorial shows in the corner.
    {"xml/minigames/drag_match/dm_gui.xml",
     "DragMatch",
     {{"background", "image", {}, {}},
      {"src_icon1", "image", {}, {"call TouchedSrc(src_icon1)"}},
      {"src_icon2", "image", {}, {"call TouchedSrc(src_icon2)"}},
      {"src_icon3", "image", {}, {"call TouchedSrc(src_icon3)"}},
      {"dst_icon1", "image", {}, {"call TouchedDst(dst_icon1, src_icon1)", "call LeavedDst"}},
      {"dst_icon2", "image", {}, {"call TouchedDst(dst_icon2, src_icon2)", "call LeavedDst"}},
      {"dst_icon3", "image", {}, {"call TouchedDst(dst_icon3, src_icon3)", "call LeavedDst"}},
      {"glow1", "image", {}, {}},
      {"glow2", "image", {}, {}},
      {"glow3", "image", {}, {}},
      {"timer_fluid", nullptr, {}, {}},
      {"timer_frame", nullptr, {}, {}},
      {"timer_text", "textbox", {}, {}},
      {"stylus", nullptr, {}, {}}},
     {},
     {{"title", "=Hint"}, {"title", "timer_text"}}},
    // Beat the clock: each card taps with its own name and has a frame as its first child; the
    // end of an animation named "disappear" would end the game.
    {"xml/minigames/time_q_a/tqa_gui.xml",
     "TimeQandA",
     {{"background", "image", {}, {}},
      {"icon1", "image", {}, {"call Leaved(icon1)"}},
      {"icon2", "image", {}, {"call Leaved(icon2)"}},
      {"icon3", "image", {}, {"call Leaved(icon3)"}},
      {"icon4", "image", {}, {"call Leaved(icon4)"}},
      {"icon5", "image", {}, {"call Leaved(icon5)"}},
      {"frame", nullptr, {}, {}},
      {"timer_fluid", nullptr, {}, {}},
      {"timer_frame", nullptr, {}, {}},
      {"timer_text", nullptr, {}, {}},
      {"stylus", nullptr, {}, {}},
      {"D_Circle", nullptr, {}, {}},
      {"4_Circle", nullptr, {}, {}}},
     {"disappear"}},
    // Scratch and match sets each icon's picture and tints its first child (the ring); the
    // stylus and the timer views are the flow's.
    {"xml/minigames/scratch_match/sm_gui.xml",
     "ScratchMatch",
     {{"icon1", "image", {}, {"call TouchedIcon", "call OnUp(icon1)"}},
      {"icon2", "image", {}, {"call TouchedIcon", "call OnUp(icon2)"}},
      {"icon3", "image", {}, {"call TouchedIcon", "call OnUp(icon3)"}},
      {"ring1", nullptr, {}, {}},
      {"ring2", nullptr, {}, {}},
      {"ring3", nullptr, {}, {}},
      {"timer_fluid", nullptr, {}, {}},
      {"timer_frame", nullptr, {}, {}},
      {"timer_text", nullptr, {}, {}},
      {"stylus", nullptr, {}, {}}}},
    // Supply delivery: each tile reports the stylus coming down on it with its own name, each
    // cell the stylus coming onto it (with its own tile's name), lifted on it and leaving it, the
    // tray the stylus on it; the end of an animation named "BlendAnim" hides its view.
    {"xml/minigames/supply_deliver/sd_gui.xml",
     "SupplyDeliver",
     {{"background", "image", {}, {}},
      {"icon1", "image", {}, {"call StylusDownOnIcon(icon1)"}},
      {"icon2", "image", {}, {"call StylusDownOnIcon(icon2)"}},
      {"icon3", "image", {}, {"call StylusDownOnIcon(icon3)"}},
      {"icon4", "image", {}, {"call StylusDownOnIcon(icon4)"}},
      {"icon5", "image", {}, {"call StylusDownOnIcon(icon5)"}},
      {"cell1",
       nullptr,
       {},
       {"call StylusDownOnCell(cell1, icon1)", "call StylusUpOnCell(cell1)",
        "call LeavedCell(cell1)"}},
      {"cell2",
       nullptr,
       {},
       {"call StylusDownOnCell(cell2, icon2)", "call StylusUpOnCell(cell2)",
        "call LeavedCell(cell2)"}},
      {"cell3",
       nullptr,
       {},
       {"call StylusDownOnCell(cell3, icon3)", "call StylusUpOnCell(cell3)",
        "call LeavedCell(cell3)"}},
      {"cell4",
       nullptr,
       {},
       {"call StylusDownOnCell(cell4, icon4)", "call StylusUpOnCell(cell4)",
        "call LeavedCell(cell4)"}},
      {"cell5",
       nullptr,
       {},
       {"call StylusDownOnCell(cell5, icon5)", "call StylusUpOnCell(cell5)",
        "call LeavedCell(cell5)"}},
      {"tray", nullptr, {}, {"call TouchedSrcCell"}},
      {"timer_fluid", nullptr, {}, {}},
      {"stylus", nullptr, {}, {}}},
     {"BlendAnim"}},
    // The balloon derby writes the balloons popped and their total; its tutorial flashes the
    // count. The button prompt asks above the derby's timer bar and clear of the count.
    {"xml/game/derby_hud.xml",
     "Derby",
     {{"CurrentCount", "textbox", {"flash"}, {}}, {"BalloonTotal", "textbox", {}, {}}},
     {},
     {{"=LandPrompt", "=DerbyTimer"}, {"=LandPrompt", "Panel"}}},
    // The treasure hunt counts the places found up in tag 1 and writes the places asked into
    // tag 3; a timed hunt hides tags 2 and 3. The radar's sweep turns from the layout's start.
    // The word "Found" sits on the plate above the count, all of it inside the plate's frame; the
    // button prompt asks clear of the plate and the radar, in the globe's hunts and the land's.
    {"xml/game/thunt_hud.xml",
     "TreasureHunt",
     {{"Found", "textbox", {}, {}, 1},
      {"Of", nullptr, {}, {}, 2},
      {"Questions", "textbox", {}, {}, 3},
      {"Sweep", "image", {"sweep"}, {"add_anim(sweep)"}}},
     {},
     {{"Plate", "Radar"},
      {"FoundWord", "Found"},
      {"FoundWord", "Plate#3"},
      {"Found", "Plate#3"},
      {"Of", "Plate#3"},
      {"Questions", "Plate#3"},
      {"=GlobePrompt", "Plate"},
      {"=GlobePrompt", "Radar"},
      {"=LandPrompt", "Plate"},
      {"=LandPrompt", "Radar"}}},
    // A flight's picture screen is the fact screen's layout: the card's texture replaced by the
    // picture, the caption hidden, the idle and disappear animations started from the card on the
    // card and its shadow, the end of a disappear ending the flight; the leave button dismisses it.
    {"xml/game/factscreen.xml",
     "Goto",
     {{"", nullptr, {"idle", "idle3", "disappear", "disappear2", "disappear3"}, {}},
      {"Background", "image", {}, {}},
      {"Shadow", nullptr, {}, {}},
      {"Caption", nullptr, {}, {}},
      {"CaptionBackground", nullptr, {}, {}},
      {"Leave", nullptr, {}, {"call LeaveFactScreen"}}}},
    // ---- The story dialogue's stages (keep as one block) ----
    // The background and each character with its slides in and out; the sequences' views and
    // the characters' parts with their tagged frames are checked against the scripts below.
    {"nis/frontend_nis/frontend_nis.xml",
     "NisDialogState (story 0)",
     {{"background", nullptr, {}, {}},
      {"tamrin", nullptr, {"appear", "disappear"}, {}},
      {"oleska", nullptr, {"appear", "disappear"}, {}}}},
    {"nis/compass_rose/compass_rose_nis.xml",
     "NisDialogState (story 1)",
     {{"background", nullptr, {}, {}},
      {"tamrin", nullptr, {"appear", "disappear"}, {}},
      {"oleska", nullptr, {"appear", "disappear"}, {}},
      {"rose", nullptr, {"appear", "disappear"}, {}}}},
    // ---- End of the story dialogue's stages ----
};

class LayoutNeedsTest : public ::testing::Test {
protected:
    void SetUp() override {
        grelm::StartService(grelm::kViewTypes);
        ASSERT_TRUE(support::UseSampleTitle()) << GT_SAMPLE_DATA_DIR "data.arc";
    }
    void TearDown() override { grelm::StopService(grelm::kViewTypes); }

    support::DebugCaptureGuard m_quiet;
};

// The last animation of the chain of chains from the named one ("" when one is missing or the
// chain runs in a circle).
std::string ChainEnd(gui::View const& view, std::string name) {
    for (int step = 0; step < 16; ++step) {
        Wug::sptr<gui::Animation> const anim = view.FindAnim(name.c_str());
        if (anim.Get() == nullptr) {
            return "";
        }
        if (anim->m_sChain[0] == '\0') {
            return name;
        }
        name = anim->m_sChain;
    }
    return "";
}

bool HasAnim(gui::View const& view, std::string const& need) {
    std::size_t const chain = need.find(">>");
    if (chain != std::string::npos) {
        return ChainEnd(view, need.substr(0, chain)) == need.substr(chain + 2);
    }
    std::size_t const at = need.find('@');
    if (at != std::string::npos) {
        Wug::sptr<gui::Animation> const anim = view.FindAnim(need.substr(0, at).c_str());
        auto const* const scale = dynamic_cast<gui::ScaleAnim const*>(anim.Get());
        math::Fixed const end = std::stof(need.substr(at + 1));
        return scale != nullptr && !scale->m_bRelative && scale->m_vEnd.x == end &&
               scale->m_vEnd.y == end;
    }
    std::size_t const arrow = need.find('>');
    std::string const name = need.substr(0, arrow);
    for (unsigned i = 0; view.GetLoadedAnimation(i) != nullptr; ++i) {
        Wug::sptr<gui::Animation> const anim = view.GetLoadedAnimation(i);
        if (anim->GetName() != nullptr && name == anim->GetName()) {
            return arrow == std::string::npos || need.substr(arrow + 1) == anim->m_sChain;
        }
    }
    return false;
}

bool HasAction(gui::View const& view, std::string const& start) {
    for (unsigned i = 0; view.GetRawEvent(i) != nullptr; ++i) {
        if (std::string(view.GetRawEvent(i)->m_sDo).rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

// The view, or one below it, that declares the animation; null when none does.
gui::View const* Declaring(gui::View const& view, std::string const& name) {
    for (unsigned i = 0; view.GetLoadedAnimation(i) != nullptr; ++i) {
        char const* const declared = view.GetLoadedAnimation(i)->GetName();
        if (declared != nullptr && name == declared) {
            return &view;
        }
    }
    for (unsigned i = 0; view.GetChild(i) != nullptr; ++i) {
        if (gui::View const* const found = Declaring(*view.GetChild(i), name)) {
            return found;
        }
    }
    return nullptr;
}

struct Rect {
    math::Fixed left, top, right, bottom;
};

// Where the view's picture lies on the screen at the size its animations bring it to (scale 1):
// its own and its ancestors' positions, and its width and height.
Rect FullSize(gui::View const& view) {
    math::Vec3D position = view.m_vPos;
    for (gui::View const* parent = view.m_pParent; parent != nullptr; parent = parent->m_pParent) {
        position = position + parent->m_vPos;
    }
    return {position.x, position.y, position.x + view.m_fWidth, position.y + view.m_fHeight};
}

bool Overlap(Rect const& a, Rect const& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether a covers the band width pixels wide inside the edges of frame.
bool CoversFrame(Rect const& a, Rect const& frame, math::Fixed const width) {
    bool const inside = a.left >= frame.left + width && a.top >= frame.top + width &&
                        a.right <= frame.right - width && a.bottom <= frame.bottom - width;
    return Overlap(a, frame) && !inside;
}

// The view a name finds under root, or for "a/b" the view b under the view a.
gui::View const* FindPath(gui::View const& root, std::string const& path) {
    std::size_t const slash = path.find('/');
    gui::View const* const first = root.GetSubview(path.substr(0, slash).c_str());
    if (first == nullptr || slash == std::string::npos) {
        return first;
    }
    return FindPath(*first, path.substr(slash + 1));
}

// Pictures that the code draws over the layouts at places of its own, as their code places them.
struct Placed {
    char const* m_sName;
    char const* m_sPicture;
    int m_iX;
    int m_iY;
};
constexpr Placed kPlaced[] = {
    // The minigames' Hint button, shown through their tutorials.
    {"=Hint", Minigame::kHintPicture, Minigame::kHintLeft, Minigame::kHintTop},
    // The balloon derby's timer bar (its frame; the fill lies inside it).
    {"=DerbyTimer", Derby::kTimerFrame, Derby::kTimerFrameLeft, Derby::kTimerFrameTop},
};

// The button prompt's places over the globe and over the land.
struct PromptPlaces {
    char const* m_sName;
    ButtonPrompt::Places const& m_cPlaces;
};
PromptPlaces const kPromptPlaces[] = {
    {"=GlobePrompt", ButtonPrompt::kGlobe},
    {"=LandPrompt", ButtonPrompt::kLand},
};

// Where a name of a row lies on the screen at full size: a view of root, a picture of kPlaced, or
// each place of kPromptPlaces with the button prompt's picture as its code makes it; nothing when
// there is nothing of that name.
std::vector<Rect> Where(gui::View const& root, std::string const& name) {
    for (PromptPlaces const& prompt : kPromptPlaces) {
        if (name != prompt.m_sName) {
            continue;
        }
        ButtonPrompt picture;
        picture.CreateImage();
        std::vector<Rect> rects;
        for (int i = 0; i < prompt.m_cPlaces.m_iCount; ++i) {
            ButtonPrompt::Place const& place = prompt.m_cPlaces.m_pPlaces[i];
            picture.m_pImage->m_vPos = math::Vec3D(place.m_iLeft, place.m_iTop, 0);
            rects.push_back(FullSize(*picture.m_pImage));
        }
        picture.DeleteImage();
        return rects;
    }
    for (Placed const& placed : kPlaced) {
        if (name == placed.m_sName) {
            gui::Image picture(placed.m_sPicture, nullptr, nullptr, false);
            picture.m_vPos = math::Vec3D(placed.m_iX, placed.m_iY, 0);
            if (picture.m_fWidth <= 0 || picture.m_fHeight <= 0) {
                return {};
            }
            return {FullSize(picture)};
        }
    }
    gui::View const* const view = FindPath(root, name);
    if (view == nullptr) {
        return {};
    }
    return {FullSize(*view)};
}

TEST_F(LayoutNeedsTest, EveryLayoutHasWhatItsCodeNeeds) {
    for (LayoutNeeds const& layout : kLayouts) {
        gui::View* const root = gui::View::LoadFromXml(layout.m_sLayout);
        ASSERT_NE(root, nullptr) << layout.m_sLayout;
        for (ViewNeeds const& need : layout.m_views) {
            std::string const where =
                std::string(layout.m_sLayout) + " (" + layout.m_sUser + "), view \"" +
                need.m_sView + "\"" +
                (need.m_iTag != 0 ? " tagged " + std::to_string(need.m_iTag) : "");
            gui::View const* view = root;
            if (need.m_iTag != 0) {
                view = root->GetSubviewWithTag(need.m_iTag);
            } else if (need.m_sView[0] != '\0') {
                view = FindPath(*root, need.m_sView);
            }
            if (view == nullptr) {
                ADD_FAILURE() << where << " is missing";
                continue;
            }
            if (need.m_sType != nullptr) {
                EXPECT_STREQ(view->GetTypeName(), need.m_sType) << where;
            }
            for (std::string const& anim : need.m_anims) {
                EXPECT_TRUE(HasAnim(*view, anim)) << where << ": animation " << anim;
            }
            for (std::string const& action : need.m_actions) {
                EXPECT_TRUE(HasAction(*view, action)) << where << ": action " << action;
            }
            for (int tag = need.m_iFirstTag; tag < need.m_iFirstTag + need.m_iTaggedChildren;
                 ++tag) {
                EXPECT_NE(view->GetChildByID(tag), nullptr) << where << ": child tagged " << tag;
            }
        }
        for (auto const& [first, second] : layout.m_apart) {
            std::size_t const frame = second.find('#');
            std::vector<Rect> const firsts = Where(*root, first);
            std::vector<Rect> const seconds = Where(*root, second.substr(0, frame));
            if (firsts.empty() || seconds.empty()) {
                ADD_FAILURE() << layout.m_sLayout << ": " << first << " or " << second
                              << " is missing";
                continue;
            }
            for (std::size_t i = 0; i < firsts.size(); ++i) {
                for (Rect const& b : seconds) {
                    Rect const& a = firsts[i];
                    bool const covers =
                        frame == std::string::npos
                            ? Overlap(a, b)
                            : CoversFrame(a, b, std::stoi(second.substr(frame + 1)));
                    EXPECT_FALSE(covers)
                        << layout.m_sLayout << " (" << layout.m_sUser << "): \"" << first << "\""
                        << (firsts.size() > 1 ? " at its place " + std::to_string(i + 1) : "")
                        << " covers \"" << second << "\"";
                }
            }
        }
        for (std::string const& anim : layout.m_absentAnims) {
            gui::View const* const view = Declaring(*root, anim);
            EXPECT_EQ(view, nullptr) << layout.m_sLayout << " (" << layout.m_sUser
                                     << "): animation " << anim << " declared on \""
                                     << (view != nullptr && view->m_sName != nullptr ? view->m_sName : "")
                                     << "\"";
        }
        delete root;
    }
}

// The pictures the world names in its code rather than in a layout, looked up as the texture
// loader looks them up: the ".oot" of the path in the archive, whose lookup ignores case, so the
// globe's "world/2d/loading.png" is the staged "world/2D/loading.oot".
TEST_F(LayoutNeedsTest, ThePicturesTheWorldNamesAreInTheArchive) {
    for (char const* const picture :
         {"world/2d/loading.oot", "world/Europe/2D/loading.oot", "world/Africa/2D/loading.oot",
          "world/Asia/2D/loading.oot", "world/3D/Background.oot", "Sprites/stylus.oot",
          "Icons/Icon_Zoom_In.oot", "Icons/Icon_Zoom_In_lit.oot", "Icons/Icon_Zoom_Out.oot",
          "Icons/Icon_Zoom_Out_lit.oot"}) {
        EXPECT_TRUE(io::File::Exists(picture, false)) << picture;
    }
}

// ---- The story dialogue: each script against its stage (keep as one block) ----
// Every sequence of a story's script has its view in the stage with its frames tagged 0 to
// frames - 1 as direct children, and every character the script uses has its body, lips and eyes
// with five frames tagged 0 to 4.
TEST_F(LayoutNeedsTest, EveryStorysScriptFindsItsViewsAndFramesOnItsStage) {
    struct Story {
        char const* m_sScript;
        char const* m_sLayout;
    };
    for (Story const& story : {Story{"nis/frontend_nis/script.xml", "nis/frontend_nis/frontend_nis.xml"},
                               Story{"nis/compass_rose/script.xml",
                                     "nis/compass_rose/compass_rose_nis.xml"}}) {
        SCOPED_TRACE(story.m_sScript);
        xml::Document const document(story.m_sScript, false);
        xml::Element const* const top =
            document.m_pRoot != nullptr ? document.m_pRoot->IterateChildren(nullptr) : nullptr;
        ASSERT_NE(top, nullptr);
        gui::View* const root = gui::View::LoadFromXml(story.m_sLayout);
        ASSERT_NE(root, nullptr);
        int sequences = 0;
        for (xml::Element const* child = top->IterateChildren(nullptr, "sequence"); child != nullptr;
             child = top->IterateChildren(child, "sequence"), ++sequences) {
            char const* const name = child->GetAttribute("name");
            gui::View const* const view = root->GetSubview(name);
            ASSERT_NE(view, nullptr) << name;
            unsigned const frames = child->GetAttributeUInt("frames");
            EXPECT_GT(frames, 0u) << name;
            for (unsigned tag = 0; tag < frames; ++tag) {
                EXPECT_NE(view->GetChildByID(static_cast<int>(tag)), nullptr) << name << " " << tag;
            }
        }
        EXPECT_GT(sequences, 0);
        for (char const* const character : {"tamrin", "oleska", "rose"}) {
            if (!top->GetAttributeBool(character)) {
                continue;
            }
            gui::View const* const view = root->GetSubview(character);
            ASSERT_NE(view, nullptr) << character;
            for (char const* const part : {"body", "lips", "eyes"}) {
                gui::View const* const holder = view->GetSubview(part);
                ASSERT_NE(holder, nullptr) << character << " " << part;
                for (int tag = 0; tag < 5; ++tag) {
                    EXPECT_NE(holder->GetChildByID(tag), nullptr) << character << " " << part << tag;
                }
            }
        }
        delete root;
    }
}
// ---- End of the story dialogue's scripts ----

}  // namespace
