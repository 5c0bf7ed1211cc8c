// The stats screen of "xml/game/statsscreen.xml" that the debriefing and the quiz wrap-up share:
// the steamer trunk ("Splat") opening and closing frame by frame, the count-up into
// "PointsText", the badges just earned shown one by one, and the play-again prompt with its
// "Yes" and "No" buttons. The events keep their own stages and decide what comes next; this
// keeps the views and the steps they have in common.
#pragma once

#include "math/Fixed.h"

#include <initializer_list>

namespace gui {
class View;
class ViewController;
}  // namespace gui

namespace events {

class StatsScreen {
public:
    static constexpr char const* kLayout = "xml/game/statsscreen.xml";
    static constexpr int kTrunkFrames = 6;
    // Milliseconds per trunk frame.
    static constexpr int kTrunkFrameMs = 25;

    // What a touch of the prompt's buttons asks of the event.
    enum ePromptAnswer {
        kAnswerNone = 0,
        kAnswerPlayAgain = 1,
        kAnswerDecline = 2,
    };

    StatsScreen() = default;
    ~StatsScreen();
    StatsScreen(StatsScreen const&) = delete;
    StatsScreen& operator=(StatsScreen const&) = delete;

    // Builds the screen with the controller on its root; false, with a debug line, when the
    // layout holds no view. Building starts the layout's own animations (the trunk's "appear").
    bool Load(gui::ViewController* controller);
    // Deletes the screen (deferred while it is reporting to its controller).
    void Release();
    bool IsLoaded() const { return m_pRoot != nullptr; }
    gui::View* Root() const { return m_pRoot; }
    // The named view of the screen, or null.
    gui::View* Find(char const* name) const;

    // Shows and enables, or hides and disables, the named view (the root for null).
    void Show(char const* name, bool show) const;
    // The named image's material gets only this picture (a full disk path when asked).
    void SetPicture(char const* name, char const* path, bool fullPath = false) const;
    void SetText(char const* name, char const* text) const;
    // Starts the animation found by name from the "from" view (the view itself for null) on the
    // named view; false when either is missing.
    bool PlayAnim(char const* name, char const* anim, char const* from = nullptr) const;

    // One frame of the trunk opening: true once frame 6 has shown and a frame period passed.
    bool StepTrunkOpen(math::Fixed dt);
    // Gives the trunk its open frame at once.
    void ShowTrunkOpen();
    // One frame of the trunk closing, with its sound the first time: true after frame 1.
    bool StepTrunkClose(math::Fixed dt);

    enum eCount {
        kCounting = 0,
        // This frame: the effects are stopped and the reached sound plays.
        kCountReached = 1,
        kCountDone = 2,
    };
    // One frame of a count-up to target: the number rises by one into "PointsText" ("0%u" below
    // 10), the count sound looping from the first step.
    eCount StepCount(unsigned target);
    // For the next count-up: the number back to 0, its sound played again.
    void RestartCount();
    unsigned GetShownCount() const { return m_uiShownCount; }

    // Takes the next badge just earned and shows it with its lines; false when none waits.
    static bool HasBadgeWaiting();
    bool ShowBadge() const;

    // The prompt: shown with No armed and its question spoken, or hidden.
    void ShowPlayAgain();
    void HidePlayAgain();
    bool IsPlayAgainShown() const { return m_bPlayAgainShown; }
    bool IsYesArmed() const { return m_bYesArmed; }
    // The looks of the two buttons ("Select" pressed, "Normal" at rest, "BG" the armed choice).
    void SelectYes() const;
    void DeselectYes() const;
    void SelectNo() const;
    void DeselectNo() const;
    // One frame of the shown prompt's highlight and the d-pad: Left arms Yes, Right arms No.
    // True when A was newly pressed: the prompt is then hidden and the select sound plays; the
    // event acts on IsYesArmed().
    bool ProcessPrompt(math::Fixed dt);
    // The buttons' calls ("YesPressed", "NoPressed", ...): the answer confirmed by a second
    // touch of the armed button, the prompt then hidden.
    ePromptAnswer Call(char const* function);

private:
    void SetLook(char const* button, bool select, bool normal, bool armed) const;
    void ArmYes(bool yes);
    void ShowTrunkFrame(int frame) const;

    gui::View* m_pRoot = nullptr;
    unsigned m_uiShownCount = 0;
    bool m_bCountSoundPlayed = false;
    bool m_bCountReached = false;
    // Milliseconds.
    math::Fixed m_fTrunkTimer = 0;
    int m_iTrunkFrame = 0;
    bool m_bCloseSoundPlayed = false;
    bool m_bPlayAgainShown = false;
    bool m_bYesArmed = false;
    bool m_bNoArmed = true;
    bool m_bHighlightTimer = false;
    // Seconds.
    math::Fixed m_fHighlightTimer = 0;
};

// Game-wide services the events reach, each null-safe with a debug line where it matters.
// Sets the event manager's done flag.
void SetEventDone();
// The sound calls of the game data, when there is one.
void PlaySfx(char const* id, bool loop = false);
void PlayVoice(char const* id, bool queue);
void StopSfx();
void StopVoice();
bool IsVoicePlaying();
int GameMode();
// The explorer points earned since the event started (0 without the explorer points).
unsigned EventPoints();
// A new points tally from the current total, the coin and multiplier hints to be spoken again.
void StartNewTally();
// The buttons newly pressed this frame include these.
bool Pressed(unsigned mask);
// A quiz's level one up or down (as the quiz system allows), written to the learning log as the
// new level plus 1; nothing without a quiz system.
void ChangeQuizLevel(bool up);

// A view that an event's code finds in its layout: by name, or by tag when m_iTag is not 0; of
// the type (null for any).
struct LayoutView {
    char const* m_sName;
    int m_iTag;
    char const* m_sType;
};
// One debug line naming the layout file as opened and every view of needs that the loaded root
// lacks or has of another type; nothing when it has them all. The events run on without those
// views, so the damaged file is named once here rather than at each use.
void ReportMissingViews(gui::View const* root, char const* who, char const* layout,
                        std::initializer_list<LayoutView> needs);

}  // namespace events
