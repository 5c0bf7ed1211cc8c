/*
 * Provides small game-wide helpers, a layout checker and the stats screen. Each helper forwards to
 * one singleton (event manager, game data audio, explorer points, input, quiz system, logger) and
 * does nothing, or returns a fallback, when that singleton is absent. The screen owns a view tree
 * loaded from kLayout through m_pRoot. Callers then step it one frame at a time: the trunk opens
 * through numbered frame images, points count up with a looping sound, earned badges are shown,
 * the trunk closes, and a yes/no play-again prompt is answered by d-pad and A in ProcessPrompt or
 * by layout callbacks through Call. Progress between frames lives in the timer, frame, count and
 * armed fields. Before Load, or after Release, Find returns null, so the setters do nothing.
 */
#include "events/StatsScreen.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/Material.h"
#include "gfx/TexturedQuad.h"
#include "gui/Image.h"
#include "gui/TextBox.h"
#include "gui/View.h"
#include "gui/ViewController.h"
#include "io/IO_Input.h"
#include "progress/BadgeSystem.h"
#include "learning/Logger.h"
#include "progress/EventManagerBase.h"
#include "progress/QuizSystem.h"
#include "shell/GameData.h"
#include "world/ExplorerPoints.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace events {

namespace {

// kCountSfx loops while StepCount climbs and is stopped when the target is reached, at which point
// kCountedSfx plays once.
constexpr char kCountSfx[] = "GG_GEN_NIS_SFX_001";
constexpr char kCountedSfx[] = "GG_GEN_NIS_SFX_002";
constexpr char kBadgeSfx[] = "GG_GEN_NIS_SFX_003";
constexpr char kCloseSfx[] = "GG_GEN_NIS_SFX_006";
constexpr char kSelectSfx[] = "PESK_MenuSelectSfx_6";
constexpr char kHighlightSfx[] = "PESK_FieldHighlight_6";
constexpr char kYesVoice[] = "FE_GEN_GLOBAL_YES_001";
constexpr char kNoVoice[] = "FE_GEN_GLOBAL_NO_001";
// Seconds the pressed look of a button chosen with the d-pad lasts.
constexpr math::Fixed kHighlightSeconds = 0.125;

}  // namespace

// ---- Game-wide services ----

void SetEventDone() {
    // Without an event manager the event cannot be flagged done, so only a debug line is written.
    if (EventManagerBase::s_pInstance != nullptr) {
        EventManagerBase::s_pInstance->m_bEventDone = true;
    } else {
        DebugPrintf("events: no event manager to end the event\n");
    }
}

// Does nothing without game data. A sound started with loop set keeps going until StopSfx, as
// StepCount relies on.
void PlaySfx(char const* const id, bool const loop) {
    if (GameData::s_pData != nullptr) {
        GameData::s_pData->PlaySFXByID(id, false, loop, 1);
    }
}

// ShowBadge passes false for its first line and true for the two lines after it.
void PlayVoice(char const* const id, bool const queue) {
    if (GameData::s_pData != nullptr) {
        GameData::s_pData->PlayDialogueByID(id, queue);
    }
}

void StopSfx() {
    if (GameData::s_pData != nullptr) {
        GameData::s_pData->StopSFXIfPlaying();
    }
}

void StopVoice() {
    if (GameData::s_pData != nullptr) {
        GameData::s_pData->StopDialogue();
    }
}

bool IsVoicePlaying() {
    return GameData::s_pData != nullptr && GameData::s_pData->IsVoicePlaying();
}

int GameMode() {
    // Falls back to kModeMission when there is no game data.
    return GameData::s_pData != nullptr ? GameData::s_pData->m_iGameMode : kModeMission;
}

unsigned EventPoints() {
    // Reports 0 points when there is no ExplorerPoints instance.
    return ExplorerPoints::m_pInstance != nullptr ? ExplorerPoints::m_pInstance->GetEventTotal()
                                                  : 0;
}

void StartNewTally() {
    if (ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->StartNewTally();
    }
}

bool Pressed(unsigned const mask) {
    // True when any bit of mask is among the buttons pressed this frame.
    return (io::Input::s_uiQueryPressed & mask) != 0;
}

void ChangeQuizLevel(bool const up) {
    QuizSystem* const quizzes = QuizSystem::m_pInstance;
    // Without a quiz system neither the level nor the log changes.
    if (quizzes == nullptr) {
        return;
    }
    if (up) {
        quizzes->SetLevelUp();
    } else {
        quizzes->SetLevelDown();
    }
    char level[16];
    // The log gets the new level counted from 1: an m_iQuizLevel of 2 is logged as "3".
    std::snprintf(level, sizeof level, "%d", quizzes->m_iQuizLevel + 1);
    if (CLogger* const log = CLogger::m_pInstance) {
        if (up) {
            log->LogSublevelUp(level);
        } else {
            log->LogSublevelDown(level);
        }
    }
}

namespace {

// The view a name finds under root, or for "a/b" the view b under the view a.
gui::View const* FindPath(gui::View const* const root, char const* const path) {
    // Splits at the first slash and recurses on the rest, so "Yes/Select" finds Yes under root and
    // then Select under Yes. Any missing step gives null.
    char const* const slash = str::sub(path, "/");
    if (slash == nullptr) {
        return root->GetSubview(path);
    }
    char first[64];
    str::mid(first, path, 0, static_cast<int>(slash - path));
    gui::View const* const parent = root->GetSubview(first);
    return parent != nullptr ? FindPath(parent, slash + 1) : nullptr;
}

}  // namespace

void ReportMissingViews(gui::View const* const root, char const* const who,
                        char const* const layout, std::initializer_list<LayoutView> const needs) {
    // Each need is looked up by tag when m_iTag is nonzero, otherwise by name path. It counts as
    // present only if found and, when a type is given, its type name matches. All misses go into
    // one comma-separated debug line such as "Badge (image), tag 5". Loading goes on either way.
    char missing[256] = "";
    for (LayoutView const& need : needs) {
        gui::View const* const view =
            need.m_iTag != 0 ? root->GetSubviewWithTag(need.m_iTag) : FindPath(root, need.m_sName);
        if (view != nullptr &&
            (need.m_sType == nullptr || str::cmp(view->GetTypeName(), need.m_sType) == 0)) {
            continue;
        }
        char item[64];
        if (need.m_iTag != 0) {
            // The ", " separator is added only once something is already listed.
            str::print(item, sizeof item, "%stag %d", missing[0] != '\0' ? ", " : "", need.m_iTag);
        } else {
            str::print(item, sizeof item, "%s%s", missing[0] != '\0' ? ", " : "", need.m_sName);
        }
        str::cat(missing, sizeof missing, item);
        if (need.m_sType != nullptr) {
            str::print(item, sizeof item, " (%s)", need.m_sType);
            str::cat(missing, sizeof missing, item);
        }
    }
    if (missing[0] != '\0') {
        DebugPrintf("%s: %s lacks %s\n", who, layout, missing);
    }
}

// ---- The screen ----

StatsScreen::~StatsScreen() {
    Release();
}

bool StatsScreen::Load(gui::ViewController* const controller) {
    // Dropping any earlier tree first lets Load be called again. Only a layout that yields no root
    // fails; missing subviews are just reported.
    Release();
    m_pRoot = gui::View::LoadFromXml(kLayout);
    if (m_pRoot == nullptr) {
        DebugPrintf("StatsScreen: no view in %s\n", kLayout);
        return false;
    }
    ReportMissingViews(m_pRoot, "StatsScreen", kLayout,
                       {{"Splat", 0, "image"},
                        {"Coins", 0, nullptr},
                        {"Balloons", 0, nullptr},
                        {"PointsText", 0, "textbox"},
                        {"Badge", 0, "image"},
                        {"Rank", 0, "textbox"},
                        {"Card", 0, "image"},
                        {"PlayText", 0, nullptr},
                        {"Yes/Select", 0, nullptr},
                        {"Yes/Normal", 0, nullptr},
                        {"Yes/BG", 0, nullptr},
                        {"No/Select", 0, nullptr},
                        {"No/Normal", 0, nullptr},
                        {"No/BG", 0, nullptr}});
    m_pRoot->m_pController = controller;
    return true;
}

void StatsScreen::Release() {
    // Nulled after destroying so later Find calls return null instead of reaching freed views.
    gui::View::Destroy(m_pRoot);
    m_pRoot = nullptr;
}

gui::View* StatsScreen::Find(char const* const name) const {
    if (m_pRoot == nullptr) {
        return nullptr;
    }
    // A null name means the root itself. Other names are looked up as direct subviews only, with
    // no "a/b" paths as in FindPath.
    return name == nullptr ? m_pRoot : m_pRoot->GetSubview(name);
}

void StatsScreen::Show(char const* const name, bool const show) const {
    gui::View* const view = Find(name);
    if (view == nullptr) {
        return;
    }
    // Visibility and enabled state are switched together, so a hidden view is also disabled.
    view->m_bVisible = show;
    if (show) {
        view->Enable();
    } else {
        view->Disable();
    }
}

void StatsScreen::SetPicture(char const* const name, char const* const path,
                             bool const fullPath) const {
    gui::View* const view = Find(name);
    // The type check guards the cast to gui::Image below. An image without a quad is left
    // unchanged and nothing is logged.
    if (view == nullptr || str::cmp(view->GetTypeName(), "image") != 0) {
        DebugPrintf("StatsScreen: no image %s for %s\n", name, path);
        return;
    }
    gfx::TexturedQuad* const quad = static_cast<gui::Image*>(view)->m_pQuad;
    if (quad != nullptr) {
        // All existing textures are removed so the view shows only the new picture.
        quad->m_pMaterial->RemoveAllTextures();
        quad->m_pMaterial->AddTexture(path, false, fullPath);
    }
}

void StatsScreen::SetText(char const* const name, char const* const text) const {
    gui::View* const view = Find(name);
    if (view == nullptr || str::cmp(view->GetTypeName(), "textbox") != 0) {
        DebugPrintf("StatsScreen: no text view %s\n", name);
        return;
    }
    static_cast<gui::TextBox*>(view)->SetText(text);
}

bool StatsScreen::PlayAnim(char const* const name, char const* const anim,
                           char const* const from) const {
    gui::View* const view = Find(name);
    // The animation may come from another view (from) and still be played on name, so one view can
    // carry animations for another. Returns false when either view or the animation is missing.
    gui::View* const source = from != nullptr ? Find(from) : view;
    if (view == nullptr || source == nullptr) {
        return false;
    }
    Wug::sptr<gui::Animation> const animation = source->FindAnim(anim);
    if (animation.Get() == nullptr) {
        DebugPrintf("StatsScreen: no animation %s for %s\n", anim, name);
        return false;
    }
    view->AddAnimation(animation);
    return true;
}

// ---- The trunk ----

void StatsScreen::ShowTrunkFrame(int const frame) const {
    char path[48];
    std::snprintf(path, sizeof(path), "nis/steamer_trunk_%d.png", frame);
    SetPicture("Splat", path);
}

bool StatsScreen::StepTrunkOpen(math::Fixed const dt) {
    // dt is in seconds and the timer in milliseconds. When a frame fires the timer restarts at 0,
    // so any overshoot is dropped.
    m_fTrunkTimer = m_fTrunkTimer + dt * 1000;
    if (m_fTrunkTimer < kTrunkFrameMs) {
        return false;
    }
    m_fTrunkTimer = 0;
    ++m_iTrunkFrame;
    // True comes one tick after frame kTrunkFrames was shown. The frame is clamped back, so later
    // calls keep returning true.
    if (m_iTrunkFrame > kTrunkFrames) {
        m_iTrunkFrame = kTrunkFrames;
        return true;
    }
    ShowTrunkFrame(m_iTrunkFrame);
    return false;
}

void StatsScreen::ShowTrunkOpen() {
    // Jumps straight to the open picture and leaves m_iTrunkFrame where StepTrunkClose starts
    // counting down.
    m_iTrunkFrame = kTrunkFrames;
    ShowTrunkFrame(kTrunkFrames);
}

bool StatsScreen::StepTrunkClose(math::Fixed const dt) {
    // The close sound plays once. The flag is never cleared in this method.
    if (!m_bCloseSoundPlayed) {
        m_bCloseSoundPlayed = true;
        PlaySfx(kCloseSfx);
    }
    m_fTrunkTimer = m_fTrunkTimer + dt * 1000;
    if (m_fTrunkTimer < kTrunkFrameMs) {
        return false;
    }
    m_fTrunkTimer = 0;
    if (m_iTrunkFrame < 1) {
        return true;
    }
    // Shows the current frame and then counts down. From frame 3 the ticks show 3, 2 and 1, and
    // the next tick returns true.
    ShowTrunkFrame(m_iTrunkFrame);
    --m_iTrunkFrame;
    return false;
}

// ---- The count-up ----

StatsScreen::eCount StatsScreen::StepCount(unsigned const target) {
    // Once reached, the count reports kCountDone even if target changes, until RestartCount.
    if (m_bCountReached) {
        return kCountDone;
    }
    if (m_uiShownCount < target) {
        // One point per call, so the count speed follows the frame rate. The text is padded to two
        // digits: 7 shows "07" and 12 shows "12".
        ++m_uiShownCount;
        char text[16];
        std::snprintf(text, sizeof(text), m_uiShownCount < 10 ? "0%u" : "%u", m_uiShownCount);
        SetText("PointsText", text);
        if (!m_bCountSoundPlayed) {
            m_bCountSoundPlayed = true;
            PlaySfx(kCountSfx, true);
        }
    }
    if (m_uiShownCount < target) {
        return kCounting;
    }
    // A target of 0 reaches this at once: no looping sound starts, and only the reached sound
    // plays.
    m_bCountReached = true;
    // StopSfx ends the looping count sound started above.
    StopSfx();
    PlaySfx(kCountedSfx);
    return kCountReached;
}

void StatsScreen::RestartCount() {
    // Clears all three fields so the next StepCount counts up from 0 and starts the looping sound
    // again.
    m_uiShownCount = 0;
    m_bCountSoundPlayed = false;
    m_bCountReached = false;
}

// ---- Badges ----

bool StatsScreen::HasBadgeWaiting() {
    BadgeSystem const* const badges = BadgeSystem::m_pInstance;
    return badges != nullptr && badges->m_lJustEarned.m_uiCount != 0;
}

bool StatsScreen::ShowBadge() const {
    BadgeSystem* const badges = BadgeSystem::m_pInstance;
    // Returns false and changes nothing when there is no badge system or no badge waiting.
    BadgeSystem::Badge const* const badge =
        badges != nullptr ? badges->GetNextBadgeJustEarned() : nullptr;
    if (badge == nullptr) {
        return false;
    }
    SetPicture("Badge", badge->m_szImage);
    Show("Badge", true);
    PlayAnim("Badge", "appear");
    PlaySfx(kBadgeSfx);
    // The badge's own voice is spoken between the two wrap-up lines.
    PlayVoice("GG_GEN_NIS_WRAPUP_003", false);
    PlayVoice(badge->m_szVoName, true);
    PlayVoice("GG_GEN_NIS_WRAPUP_004", true);
    return true;
}

// ---- The play-again prompt ----

void StatsScreen::SetLook(char const* const button, bool const select, bool const normal,
                          bool const armed) const {
    // Each button has Select (pressed look), Normal (plain look) and BG (armed marker) subviews.
    // Each one is set if present and skipped if missing.
    gui::View* const root = Find(button);
    if (root == nullptr) {
        return;
    }
    struct Part {
        char const* m_sName;
        bool m_bShown;
    };
    for (Part const& part : {Part{"Select", select}, Part{"Normal", normal}, Part{"BG", armed}}) {
        gui::View* const view = root->GetSubview(part.m_sName);
        if (view != nullptr) {
            view->m_bVisible = part.m_bShown;
        }
    }
}

void StatsScreen::SelectYes() const {
    // The four Select and Deselect methods differ only in which button shows the pressed look and
    // which keeps BG. Deselecting keeps the armed button's BG.
    SetLook("Yes", true, false, true);
    SetLook("No", false, true, false);
}

void StatsScreen::DeselectYes() const {
    SetLook("Yes", false, true, true);
    SetLook("No", false, true, false);
}

void StatsScreen::SelectNo() const {
    SetLook("Yes", false, true, false);
    SetLook("No", true, false, true);
}

void StatsScreen::DeselectNo() const {
    SetLook("Yes", false, true, false);
    SetLook("No", false, true, true);
}

void StatsScreen::ArmYes(bool const yes) {
    // Exactly one of the two buttons is armed afterwards.
    m_bYesArmed = yes;
    m_bNoArmed = !yes;
}

void StatsScreen::ShowPlayAgain() {
    // The prompt opens with No armed and shown in its plain look, and plays one of two voices at
    // random.
    m_bPlayAgainShown = true;
    Show("Yes", true);
    Show("No", true);
    Show("PlayText", true);
    DeselectNo();
    ArmYes(false);
    PlayVoice(std::rand() % 2 != 0 ? "QM_GEN_QUIZ_LOST_007" : "QM_GEN_QUIZ_LOST_008", false);
}

void StatsScreen::HidePlayAgain() {
    m_bPlayAgainShown = false;
    Show("No", false);
    Show("Yes", false);
    Show("PlayText", false);
}

bool StatsScreen::ProcessPrompt(math::Fixed const dt) {
    // The pressed look from a d-pad move reverts to plain after kHighlightSeconds, about 0.125 s,
    // while BG stays.
    if (m_bHighlightTimer) {
        m_fHighlightTimer = m_fHighlightTimer + dt;
        if (m_fHighlightTimer > kHighlightSeconds) {
            if (m_bYesArmed) {
                DeselectYes();
            } else {
                DeselectNo();
            }
            m_bHighlightTimer = false;
        }
    }
    // A is checked before the d-pad and confirms whichever button is armed. It returns true for
    // either one, and m_bYesArmed still tells which was chosen.
    if (Pressed(io::kButtonA)) {
        HidePlayAgain();
        PlaySfx(kSelectSfx);
        StopVoice();
        return true;
    }
    // Right only moves from Yes to No and left only from No to Yes. toYes is skipped when toNo
    // holds, so at most one move happens per frame.
    bool const toNo = Pressed(io::kButtonRight) && m_bYesArmed;
    bool const toYes = !toNo && Pressed(io::kButtonLeft) && m_bNoArmed;
    if (toNo || toYes) {
        m_bHighlightTimer = true;
        m_fHighlightTimer = 0;
        if (toNo) {
            SelectNo();
        } else {
            SelectYes();
        }
        PlaySfx(kHighlightSfx);
        if (GameData::s_pData != nullptr) {
            GameData::s_pData->PlayButtonVO();
        }
        PlayVoice(toNo ? kNoVoice : kYesVoice, false);
        ArmYes(toYes);
    }
    return false;
}

StatsScreen::ePromptAnswer StatsScreen::Call(char const* const function) {
    // A first tap on an unarmed button arms and selects it. A tap on the button already armed
    // hides the prompt and returns its answer.
    bool const yes = str::cmp(function, "YesPressed") == 0;
    if (yes || str::cmp(function, "NoPressed") == 0) {
        if (yes ? m_bYesArmed : m_bNoArmed) {
            HidePlayAgain();
            PlaySfx(kSelectSfx);
            return yes ? kAnswerPlayAgain : kAnswerDecline;
        }
        if (yes) {
            SelectYes();
        } else {
            SelectNo();
        }
        if (GameData::s_pData != nullptr) {
            GameData::s_pData->PlayDoubleClickVO();
        }
        PlaySfx(kHighlightSfx);
        PlayVoice(yes ? kYesVoice : kNoVoice, false);
        ArmYes(yes);
    } else if (str::cmp(function, "YesReleased") == 0) {
        // A release goes back to the plain look but keeps the armed state and BG.
        DeselectYes();
    } else if (str::cmp(function, "NoReleased") == 0) {
        DeselectNo();
    } else if (str::cmp(function, "ResetButtons") == 0) {
        // Shows both buttons in their plain look but leaves BG and the armed flags unchanged.
        for (char const* const button : {"Yes", "No"}) {
            gui::View* const root = Find(button);
            gui::View* const select = root != nullptr ? root->GetSubview("Select") : nullptr;
            gui::View* const normal = root != nullptr ? root->GetSubview("Normal") : nullptr;
            if (select != nullptr) {
                select->m_bVisible = false;
            }
            if (normal != nullptr) {
                normal->m_bVisible = true;
            }
        }
    }
    // Releases, resets and unknown names all answer kAnswerNone.
    return kAnswerNone;
}

}  // namespace events
