// The story dialogue: one of two scripted stories in which the guides Tamrin and Oleska (and in
// the compass-rose story the rose) talk to the child: picture sequences with spoken lines, the
// characters sliding in and out and moving their bodies, lips and eyes. Story 0 plays once after
// the opening slideshow as the current state; story 1 lies over the front end before the first
// mission and starts the game itself. A or a touch skips to the end.
#pragma once

#include "core/List.h"
#include "gui/ViewController.h"
#include "shell/BaseState.h"

namespace gui {
class View;
}  // namespace gui

namespace xml {
struct Element;
}  // namespace xml

class NisDialogState : public BaseState, public gui::ViewController {
public:
    enum eStory { kStoryFrontend = 0, kStoryCompassRose = 1 };
    enum ePhase {
        kPhaseStartFade = 1,
        kPhaseFadingIn = 2,
        kPhasePlaying = 3,
        kPhaseClosing = 4,
        kPhaseLeaving = 5,
    };
    enum eCharacter { kTamrin = 0, kOleska = 1, kRose = 2, kCharacterCount = 3 };
    enum ePart { kBody = 0, kLips = 1, kEyes = 2, kPartCount = 3 };

    static constexpr char const* kFrontendScript = "nis/frontend_nis/script.xml";
    static constexpr char const* kFrontendLayout = "nis/frontend_nis/frontend_nis.xml";
    static constexpr char const* kRoseScript = "nis/compass_rose/script.xml";
    static constexpr char const* kRoseLayout = "nis/compass_rose/compass_rose_nis.xml";
    static constexpr char const* kSelectSound = "PESK_MenuSelectSfx_6";
    // Views and animations of the layout, by character and part.
    static char const* const s_aCharacterViews[kCharacterCount];
    static char const* const s_aPartViews[kPartCount];
    // Frame views of each part, tagged 0 to kPartFrames - 1.
    static constexpr int kPartFrames = 5;
    // Seconds between new frames of each part (the body's 2.0, the lips' 0.25, the eyes' 0.4),
    // and what each timer starts at when a sequence starts, so that every part changes at once.
    static math::Fixed const s_aPartPeriods[kPartCount];
    static math::Fixed const s_aPartStarts[kPartCount];
    // The step run when a sequence starts: one frame of 1/30 s.
    static constexpr math::Fixed kStartStep = math::Fixed::FromRaw(0x889);

    // One sequence of the script.
    struct Sequence {
        char* m_sName;    // heap copy: the layout's view holding the frames
        char* m_sDialog;  // heap copy: the spoken line's sound id, "" for none
        math::Fixed m_fDuration;  // seconds; the longest the sequence lasts
        unsigned m_uiFrames;      // at least 1: a script's 0 counts as 1
        bool m_abShow[kCharacterCount];
        bool m_abAnimate[kCharacterCount][kPartCount];
        bool m_bHide;  // each frame hidden when the next shows; otherwise they pile up
    };

    // story: 0 the front-end story, 1 the compass-rose story.
    explicit NisDialogState(void* story);
    // The same with the story's files given (tests give their own).
    NisDialogState(void* story, char const* script, char const* layout);
    ~NisDialogState() override;

    void Init() override;
    void Spawn() override {}
    void Update(math::Fixed dt) override;
    void Render() override;
    void Exit() override;
    // Hides the three characters at once; nothing calls it.
    void HideCharacters();

    bool Call(char const* function, gui::Param const* params, int count) override;
    // Notes the ends of the layout's fades and of the rose's leaving; the rest is ignored.
    void AnimFinished(gui::View* view, char const* anim) override;

    // Reads a script's top element into the sequences and the characters used; null reads as no
    // script.
    void ReadScript(xml::Element const* top);

    int GetStory() const { return m_iStory; }
    ePhase GetPhase() const { return m_ePhase; }
    EGameState GetNextState() const { return m_eNextState; }
    gui::View* GetLayout() const { return m_pLayout; }
    unsigned GetSequenceCount() const { return m_lSequences.m_uiCount; }
    Sequence const* GetSequence(unsigned i) const;
    unsigned GetCurrentSequence() const { return m_uiSequence; }
    unsigned GetCurrentFrame() const { return m_uiFrame; }
    bool Uses(eCharacter who) const { return m_abUses[who]; }
    bool IsShown(eCharacter who) const { return m_abShown[who]; }
    bool HasScript() const { return m_bHasScript; }
    // The character's view, or null when the story does not use it.
    gui::View* GetCharacter(eCharacter who) const;
    // Frame view tagged frame of a part of a character, or of a sequence; null when missing.
    gui::View* GetPartFrame(eCharacter who, ePart part, int frame) const;
    gui::View* GetSequenceFrame(unsigned sequence, unsigned frame) const;

private:
    void LoadNisFromXml();
    // Drops the sequences whose view the layout lacks and the characters whose view it lacks,
    // each with a debug line.
    void DropWhatTheLayoutLacks();
    void UpdatePlaying(math::Fixed dt);
    void StartSequence(unsigned index);
    void ShowCharacters();
    void AnimateCharacters(math::Fixed dt);
    // Shows frame (or, with frame -1, none) of one part of every used character the sequence
    // animates, or of every one when forced.
    void ChangePart(ePart part, bool randomFrame);
    void Close();
    // The closing wait: true once the characters are out.
    bool CharactersOut() const;
    // The end of the story: story 0 fades the layout out (or, without fade, has it gone at
    // once); story 1 hands the screen back to the hangar console. Then the leaving phase.
    void Leave(bool fade);
    // Every frame view of a sequence and, with view set, the sequence's view hidden.
    void HideSequence(unsigned index, bool view);
    void ReleaseSequences();
    static bool APressed();

    int const m_iStory;
    char const* const m_sScript;
    char const* const m_sLayout;
    ePhase m_ePhase = kPhaseStartFade;
    EGameState m_eNextState = kStateFrontend;
    gui::View* m_pLayout = nullptr;  // owned
    Wug::List<Sequence*> m_lSequences{10};  // owned records
    unsigned m_uiSequence = 0;
    unsigned m_uiFrame = 0;
    bool m_bHasScript = false;
    bool m_bVoiceStarted = false;
    bool m_bForced = false;
    bool m_bPreviousPending = false;
    bool m_abUses[kCharacterCount] = {};
    bool m_abShown[kCharacterCount] = {};
    // The layout's fade-in and fade-out have reached their ends; the rose is still sliding out.
    bool m_bFadedIn = false;
    bool m_bFadedOut = false;
    bool m_bRoseLeaving = false;
    math::Fixed m_fSequenceTimer = 0;
    math::Fixed m_fFrameTimer = 0;
    math::Fixed m_afPartTimers[kPartCount] = {};
    // Tamrin's and Oleska's x positions as loaded: each slides in from there and back past it.
    math::Fixed m_fTamrinStart = 0;
    math::Fixed m_fOleskaStart = 0;
};
