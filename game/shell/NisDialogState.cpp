// The story dialogue's script, its phases, the sequences' frame timing, the characters' entrances,
// exits and moving parts, the skip, and the state that follows.
#include "shell/NisDialogState.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "shell/GameData.h"
#include "shell/GameParts.h"
#include "shell/StateManager.h"
#include "xml/Document.h"

#include <cstdint>
#include <cstdlib>

// Names of the layout's character and part subviews, looked up by eCharacter and ePart.
char const* const NisDialogState::s_aCharacterViews[kCharacterCount] = {"tamrin", "oleska",
                                                                        "rose"};
char const* const NisDialogState::s_aPartViews[kPartCount] = {"body", "lips", "eyes"};
math::Fixed const NisDialogState::s_aPartPeriods[kPartCount] = {
    math::Fixed(2), math::Fixed::FromRaw(0x4000), math::Fixed::FromRaw(0x6666)};
// Each start is above its part's period (3 against 2 for the body). The single kStartStep run in
// ShowCharacters therefore pushes every timer past its period, and every part changes at once.
math::Fixed const NisDialogState::s_aPartStarts[kPartCount] = {
    math::Fixed(3), math::Fixed::FromRaw(0x14000), math::Fixed::FromRaw(0x16666)};

namespace {

// The script's attributes by character and part.
char const* const kShowAttributes[NisDialogState::kCharacterCount] = {"show_tamrin", "show_oleska",
                                                                      "show_rose"};
char const* const kAnimateAttributes[NisDialogState::kCharacterCount]
                                    [NisDialogState::kPartCount] = {
    {"animate_tamrin_body", "animate_tamrin_lips", "animate_tamrin_eyes"},
    {"animate_oleska_body", "animate_oleska_lips", "animate_oleska_eyes"},
    {"animate_rose_body", "animate_rose_lips", "animate_rose_eyes"},
};

// The order in which the parts of the characters take new frames.
NisDialogState::eCharacter const kAnimationOrder[] = {
    NisDialogState::kOleska, NisDialogState::kTamrin, NisDialogState::kRose};

// A lookup that found no view is ignored here. This lets a layout lacking frames or characters
// still play the rest of the story.
void SetVisible(gui::View* const view, bool const visible) {
    if (view != nullptr) {
        view->m_bVisible = visible;
    }
}

// Adds the view's own animation of that name. Nothing happens when there is no view.
void StartAnimation(gui::View* const view, char const* const name) {
    if (view != nullptr) {
        view->AddAnimation(view->FindAnim(name));
    }
}

}  // namespace

// With no files given, the chosen story's own script and layout are used.
NisDialogState::NisDialogState(void* const story)
    : NisDialogState(story, nullptr, nullptr) {}

// The story arrives as a pointer value. Only kStoryCompassRose picks the compass-rose story; any
// other value picks the front-end story. Paths that are given take precedence over the story's
// defaults.
NisDialogState::NisDialogState(void* const story, char const* const script,
                               char const* const layout)
    : m_iStory(reinterpret_cast<std::intptr_t>(story) == kStoryCompassRose ? kStoryCompassRose
                                                                             : kStoryFrontend),
      m_sScript(script != nullptr ? script
                                  : (m_iStory == kStoryCompassRose ? kRoseScript : kFrontendScript)),
      m_sLayout(layout != nullptr ? layout
                                  : (m_iStory == kStoryCompassRose ? kRoseLayout : kFrontendLayout)) {
}

// Exit already zeroes the list and nulls the layout, so after Exit this loop has nothing left to
// free.
NisDialogState::~NisDialogState() {
    ReleaseSequences();
    gui::View::Destroy(m_pLayout);
}

// Each record owns its two string copies, and they are freed together with it.
void NisDialogState::ReleaseSequences() {
    for (unsigned i = 0; i < m_lSequences.m_uiCount; ++i) {
        Sequence* const sequence = m_lSequences[i];
        delete[] sequence->m_sName;
        delete[] sequence->m_sDialog;
        delete sequence;
    }
    // Zeroing the count means a second call frees nothing twice.
    m_lSequences.m_uiCount = 0;
}

// An out-of-range index gives null instead of reading past the list.
NisDialogState::Sequence const* NisDialogState::GetSequence(unsigned const i) const {
    return i < m_lSequences.m_uiCount ? m_lSequences[i] : nullptr;
}

// Returns null for a character the script does not use or that DropWhatTheLayoutLacks cleared. It
// also returns null before any layout is loaded.
gui::View* NisDialogState::GetCharacter(eCharacter const who) const {
    return m_abUses[who] && m_pLayout != nullptr ? m_pLayout->GetSubview(s_aCharacterViews[who])
                                                 : nullptr;
}

// Walks from the layout to the character view, then to the part holder, then to the frame tagged
// frame. It stops with null at the first missing step.
gui::View* NisDialogState::GetPartFrame(eCharacter const who, ePart const part,
                                        int const frame) const {
    gui::View* const character = GetCharacter(who);
    gui::View* const holder =
        character != nullptr ? character->GetSubview(s_aPartViews[part]) : nullptr;
    return holder != nullptr ? holder->GetSubviewWithTag(frame) : nullptr;
}

// A sequence's frames are the subviews of its named view, tagged 0 to frames - 1.
gui::View* NisDialogState::GetSequenceFrame(unsigned const sequence, unsigned const frame) const {
    Sequence const* const record = GetSequence(sequence);
    gui::View* const view =
        record != nullptr && m_pLayout != nullptr ? m_pLayout->GetSubview(record->m_sName) : nullptr;
    return view != nullptr ? view->GetSubviewWithTag(static_cast<int>(frame)) : nullptr;
}

// ---- The script -------------------------------------------------------------------------------

void NisDialogState::LoadNisFromXml() {
    xml::Document const document(m_sScript, false);
    xml::Element const* const root = document.m_pRoot;
    // The script's top element is the root's first child. A document without one reads as no
    // script.
    ReadScript(root != nullptr ? root->IterateChildren(nullptr) : nullptr);
    if (!m_bHasScript) {
        DebugPrintf("NisDialogState: no script in %s\n", m_sScript);
    }
}

void NisDialogState::ReadScript(xml::Element const* const top) {
    // A script counts as present even with no sequences; in that case StartSequence(0) closes at
    // once.
    m_bHasScript = top != nullptr;
    if (top == nullptr) {
        return;
    }
    // The top element's tamrin, oleska and rose attributes say which characters the story uses.
    m_abUses[kTamrin] = top->GetAttributeBool("tamrin");
    m_abUses[kOleska] = top->GetAttributeBool("oleska");
    m_abUses[kRose] = top->GetAttributeBool("rose");
    for (xml::Element const* child = top->IterateChildren(nullptr); child != nullptr;
         child = top->IterateChildren(child)) {
        // Only sequence children become records; any other element is skipped.
        if (str::cmp(child->m_pName, "sequence") != 0) {
            continue;
        }
        char const* const name = child->GetAttribute("name");
        char const* const dialog = child->GetAttribute("dialog");
        Sequence* const sequence = new Sequence;
        // A missing name or dialog becomes an empty copy. Every record therefore owns two heap
        // strings, and UpdatePlaying can safely read m_sDialog[0].
        sequence->m_sName = str::dup(name != nullptr ? name : "");
        sequence->m_sDialog = str::dup(dialog != nullptr ? dialog : "");
        sequence->m_fDuration = child->GetAttributeFlt("duration");
        // The frame time divides the duration by the frames: none would divide by 0.
        unsigned const frames = child->GetAttributeUInt("frames");
        sequence->m_uiFrames = frames != 0 ? frames : 1;
        // Show and animate flags are read for each character and part through the attribute tables
        // above.
        for (int who = 0; who < kCharacterCount; ++who) {
            sequence->m_abShow[who] = child->GetAttributeBool(kShowAttributes[who]);
            for (int part = 0; part < kPartCount; ++part) {
                sequence->m_abAnimate[who][part] =
                    child->GetAttributeBool(kAnimateAttributes[who][part]);
            }
        }
        sequence->m_bHide = child->GetAttributeBool("hide");
        m_lSequences.Add(sequence);
    }
}

// Needs a loaded layout. Kept sequences are compacted to the front in script order. Example: with
// sequences a, b and c and no view for b, a stays at 0, c moves to 1 and the count becomes 2.
void NisDialogState::DropWhatTheLayoutLacks() {
    unsigned kept = 0;
    for (unsigned i = 0; i < m_lSequences.m_uiCount; ++i) {
        Sequence* const sequence = m_lSequences[i];
        if (m_pLayout->GetSubview(sequence->m_sName) != nullptr) {
            m_lSequences[kept++] = sequence;
            continue;
        }
        DebugPrintf("NisDialogState: %s has no view \"%s\"; its sequence is skipped\n", m_sLayout,
                    sequence->m_sName);
        delete[] sequence->m_sName;
        delete[] sequence->m_sDialog;
        delete sequence;
    }
    m_lSequences.m_uiCount = kept;
    // A character without a view is marked unused. GetCharacter, ChangePart and CharactersOut then
    // treat it as absent.
    for (int who = 0; who < kCharacterCount; ++who) {
        if (m_abUses[who] && m_pLayout->GetSubview(s_aCharacterViews[who]) == nullptr) {
            DebugPrintf("NisDialogState: %s has no view \"%s\"; the story goes on without it\n",
                        m_sLayout, s_aCharacterViews[who]);
            m_abUses[who] = false;
        }
    }
}

// The story is marked played and saved before the layout is checked, so it counts as played even
// when it cannot be shown.
void NisDialogState::Init() {
    LoadNisFromXml();
    m_pLayout = gui::View::LoadFromXml(m_sLayout);
    GameData* const data = GameData::s_pData;
    // After the front-end story comes the front end when an HQ location exists, otherwise the game
    // in headquarters mode. The compass-rose story always leads to the game.
    if (m_iStory == kStoryFrontend) {
        data->m_bHasPlayedFrontendNis = true;
        data->Save();
        if (data->m_szHQLocation != nullptr) {
            m_eNextState = kStateFrontend;
        } else {
            data->m_iGameMode = kModeHeadquarters;
            m_eNextState = kStateGame;
        }
    } else {
        m_eNextState = kStateGame;
        data->m_bHasPlayedCompassRose = true;
        data->Save();
    }
    // Without a layout the story is treated as having no script, so the first update leaves at
    // once.
    if (m_pLayout == nullptr) {
        DebugPrintf("NisDialogState: no layout in %s\n", m_sLayout);
        m_bHasScript = false;
        return;
    }
    // Makes the layout report its finished animations to AnimFinished.
    m_pLayout->m_pController = this;
    DropWhatTheLayoutLacks();
    // CharactersOut compares the guides' later positions against these loaded x values.
    if (gui::View const* const oleska = GetCharacter(kOleska)) {
        m_fOleskaStart = oleska->m_vPos.x;
    }
    if (gui::View const* const tamrin = GetCharacter(kTamrin)) {
        m_fTamrinStart = tamrin->m_vPos.x;
    }
    // Every sequence view and character starts hidden; StartSequence and ShowCharacters reveal
    // them.
    for (unsigned i = 0; i < m_lSequences.m_uiCount; ++i) {
        SetVisible(m_pLayout->GetSubview(m_lSequences[i]->m_sName), false);
    }
    for (int who = 0; who < kCharacterCount; ++who) {
        SetVisible(GetCharacter(static_cast<eCharacter>(who)), false);
        m_abShown[who] = false;
    }
}

// ---- The phases -------------------------------------------------------------------------------

bool NisDialogState::APressed() {
    return (io::Input::s_uiQueryPressed & io::kButtonA) != 0;
}

// Runs one step of the current phase. The layout is then updated in every phase, so its fades and
// slides keep advancing.
void NisDialogState::Update(math::Fixed const dt) {
    switch (m_ePhase) {
        case kPhaseStartFade:
            if (!m_bHasScript) {
                // Nothing to play: the story is over before it shows.
                Leave(false);
                break;
            }
            // The end of this fade reaches AnimFinished as Stock_FadeIn, which sets m_bFadedIn.
            m_pLayout->FadeIn(1, 1, nullptr, nullptr);
            m_ePhase = kPhaseFadingIn;
            break;
        case kPhaseFadingIn:
            if (m_bFadedIn) {
                m_ePhase = kPhasePlaying;
                StartSequence(0);
            }
            break;
        case kPhasePlaying:
            UpdatePlaying(dt);
            break;
        case kPhaseClosing:
            // Closing lasts until CharactersOut reports the guides gone; then Leave fades out.
            if (CharactersOut()) {
                Leave(true);
            }
            break;
        case kPhaseLeaving:
            // The front-end story waits for m_bFadedOut, set by the fade's end or directly by
            // Leave. It then asks for the next state, and keeps asking each update until the state
            // changes.
            if (m_iStory == kStoryFrontend) {
                if (m_bFadedOut) {
                    StateManager::s_pInstance->RequestNewState(m_eNextState, nullptr, nullptr);
                }
            } else if (GameParts::Get().IsConsoleReady()) {
                GameParts::Get().ShowLoadingBanner();
                StateManager::s_pInstance->RequestLayeredStateEnd();
                StateManager::s_pInstance->RequestNewState(m_eNextState, nullptr, nullptr);
            }
            break;
    }
    if (m_pLayout != nullptr) {
        m_pLayout->Update(dt);
    }
}

// Both timers grow by dt. The frame timer restarts at each new frame; the sequence timer restarts
// at each new sequence.
void NisDialogState::UpdatePlaying(math::Fixed const dt) {
    m_fFrameTimer += dt;
    m_fSequenceTimer += dt;
    Sequence const* const sequence = m_lSequences[m_uiSequence];
    // The test is strictly greater, so a sequence of duration 3 ends on the first update whose
    // total passes 3.
    if (m_fSequenceTimer > sequence->m_fDuration) {
        m_bVoiceStarted = false;
        // Clearing the voice flag lets the next sequence start its own line.
        StartSequence(m_uiSequence + 1);
    } else {
        SetVisible(m_pLayout->GetSubview(sequence->m_sName), true);
        // The duration is split evenly: duration 3 with 6 frames gives 0.5 s per frame.
        math::Fixed const frameTime = sequence->m_fDuration / math::Fixed(sequence->m_uiFrames);
        if (m_fFrameTimer > frameTime) {
            // The last frame stays until the sequence ends.
            if (m_uiFrame + 1 < sequence->m_uiFrames) {
                // With m_bHide the old frame is hidden before the new one shows. Without it,
                // earlier frames stay visible underneath.
                if (sequence->m_bHide) {
                    SetVisible(GetSequenceFrame(m_uiSequence, m_uiFrame), false);
                }
                ++m_uiFrame;
                m_fFrameTimer = 0;
                SetVisible(GetSequenceFrame(m_uiSequence, m_uiFrame), true);
            }
        } else {
            // Keeps the current frame shown on updates between frame changes.
            SetVisible(GetSequenceFrame(m_uiSequence, m_uiFrame), true);
            // The previous sequence's pictures stay until this one has its first frame up.
            if (m_uiSequence > 0 && m_bPreviousPending) {
                HideSequence(m_uiSequence - 1, true);
                m_bPreviousPending = false;
            }
        }
        // Characters animate only in sequences that show at least one of them.
        bool showsAny = false;
        for (bool const show : sequence->m_abShow) {
            showsAny = showsAny || show;
        }
        if (showsAny) {
            AnimateCharacters(dt);
        }
        GameData* const data = GameData::s_pData;
        if (m_bVoiceStarted) {
            if (!data->IsVoicePlaying()) {
                // The line is over: the sequence ends at the next update.
                m_fSequenceTimer = sequence->m_fDuration;
            }
        } else if (sequence->m_sDialog[0] != '\0') {
            // The line starts once per sequence, on its first playing update. An empty dialog
            // starts nothing.
            data->PlayDialogueByID(sequence->m_sDialog, false);
            m_bVoiceStarted = true;
        }
    }
    // The phase check stops a second Close when StartSequence above has already closed the story
    // after its last sequence.
    if (m_ePhase == kPhasePlaying && (APressed() || m_pLayout->BeingTouched(nullptr))) {
        GameData::s_pData->PlaySFXByID(kSelectSound, false, false, 1);
        Close();
    }
}

// Passing view false hides only the frames, as at a sequence start, so they appear one by one.
// Passing true also hides the sequence's own view.
void NisDialogState::HideSequence(unsigned const index, bool const view) {
    Sequence const* const sequence = GetSequence(index);
    if (sequence == nullptr) {
        return;
    }
    for (unsigned frame = 0; frame < sequence->m_uiFrames; ++frame) {
        SetVisible(GetSequenceFrame(index, frame), false);
    }
    if (view) {
        SetVisible(m_pLayout->GetSubview(sequence->m_sName), false);
    }
}

void NisDialogState::StartSequence(unsigned const index) {
    // The background is shown at every sequence start, including the call past the end that closes
    // the story.
    SetVisible(m_pLayout->GetSubview("background"), true);
    // Running past the last sequence, or starting with none, ends the story.
    if (index >= m_lSequences.m_uiCount) {
        Close();
        return;
    }
    m_uiSequence = index;
    // UpdatePlaying hides the previous sequence once this sequence's first frame is up.
    m_bPreviousPending = true;
    m_uiFrame = 0;
    m_fSequenceTimer = 0;
    m_fFrameTimer = 0;
    // These zeroed timers are overwritten below by ShowCharacters with the start values.
    for (math::Fixed& timer : m_afPartTimers) {
        timer = 0;
    }
    HideSequence(index, false);
    ShowCharacters();
}

// Plays appear for a character that is newly shown and disappear for one the sequence drops.
// m_abShown keeps either animation from replaying while the character's state holds. Every part
// then gets a forced first frame.
void NisDialogState::ShowCharacters() {
    Sequence const* const sequence = m_lSequences[m_uiSequence];
    for (int who = 0; who < kCharacterCount; ++who) {
        gui::View* const view = GetCharacter(static_cast<eCharacter>(who));
        if (view == nullptr) {
            continue;
        }
        // Only showing is set directly here; hiding is left to the disappear animation.
        if (sequence->m_abShow[who]) {
            view->m_bVisible = true;
            if (!m_abShown[who]) {
                StartAnimation(view, "appear");
                m_abShown[who] = true;
            }
        } else if (m_abShown[who]) {
            StartAnimation(view, "disappear");
            m_abShown[who] = false;
        }
    }
    for (int part = 0; part < kPartCount; ++part) {
        m_afPartTimers[part] = s_aPartStarts[part];
    }
    // m_bForced makes every used character's parts change whatever the animate flags say, with the
    // eyes on frame 0.
    m_bForced = true;
    AnimateCharacters(kStartStep);
}

void NisDialogState::AnimateCharacters(math::Fixed const dt) {
    for (int part = 0; part < kPartCount; ++part) {
        m_afPartTimers[part] += dt;
        // A part changes when its timer passes its period; the lips, at 0.25 s, take a new frame
        // about every 0.25 s.
        if (m_afPartTimers[part] > s_aPartPeriods[part]) {
            m_afPartTimers[part] = 0;
            // Forced eyes open: frame 0.
            ChangePart(static_cast<ePart>(part), !(part == kEyes && m_bForced));
        }
    }
    // Only the first run after ShowCharacters is forced.
    m_bForced = false;
}

// Each change hides all kPartFrames frames of the part and shows one, for characters in
// kAnimationOrder.
void NisDialogState::ChangePart(ePart const part, bool const randomFrame) {
    Sequence const* const sequence = m_lSequences[m_uiSequence];
    for (eCharacter const who : kAnimationOrder) {
        // Unused characters are skipped. The others change only when this sequence animates that
        // part, or when the change is forced.
        if (!m_abUses[who] || !(sequence->m_abAnimate[who][part] || m_bForced)) {
            continue;
        }
        for (int frame = 0; frame < kPartFrames; ++frame) {
            SetVisible(GetPartFrame(who, part, frame), false);
        }
        // std::rand() % kPartFrames picks a frame from 0 to kPartFrames - 1. When randomFrame is
        // false, frame 0 shows.
        SetVisible(GetPartFrame(who, part, randomFrame ? std::rand() % kPartFrames : 0), true);
    }
}

// Sends every shown character off with its disappear animation and stops the spoken line. The
// closing phase then waits on CharactersOut.
void NisDialogState::Close() {
    for (int who = 0; who < kCharacterCount; ++who) {
        gui::View* const view = GetCharacter(static_cast<eCharacter>(who));
        if (view != nullptr && m_abShown[who]) {
            StartAnimation(view, "disappear");
            m_abShown[who] = false;
            // Notes that the rose is leaving, so CharactersOut waits until AnimFinished clears the
            // flag.
            m_bRoseLeaving = m_bRoseLeaving || who == kRose;
        }
    }
    GameData::s_pData->StopDialogue();
    m_ePhase = kPhaseClosing;
}

// Returns true as soon as Oleska's x is at or past its loaded x, or Tamrin's x is at or below its
// loaded x.
bool NisDialogState::CharactersOut() const {
    if (gui::View const* const oleska = GetCharacter(kOleska)) {
        if (oleska->m_vPos.x >= m_fOleskaStart) {
            return true;
        }
    }
    if (gui::View const* const tamrin = GetCharacter(kTamrin)) {
        if (tamrin->m_vPos.x <= m_fTamrinStart) {
            return true;
        }
    }
    // Without a guide the rose alone is waited for: until its own exit is over.
    return !m_abUses[kTamrin] && !m_abUses[kOleska] && !m_bRoseLeaving;
}

void NisDialogState::Leave(bool const fade) {
    if (m_iStory == kStoryFrontend) {
        if (fade && m_pLayout != nullptr) {
            m_pLayout->FadeOut(1, 1, nullptr, nullptr);
        } else {
            // Without a fade the flag is set directly, so the leaving phase moves on at its first
            // update.
            m_bFadedOut = true;
        }
    } else {
        GameParts::Get().HandBackToConsole();
        // Hides the whole layout; the leaving phase then waits for the console.
        SetVisible(m_pLayout, false);
    }
    m_ePhase = kPhaseLeaving;
}

void NisDialogState::HideCharacters() {
    for (int who = 0; who < kCharacterCount; ++who) {
        SetVisible(GetCharacter(static_cast<eCharacter>(who)), false);
        m_abShown[who] = false;
    }
}

void NisDialogState::Render() {
    if (m_pLayout != nullptr) {
        m_pLayout->Render(true);
    }
}

// Frees the sequences and the layout and nulls the pointer, leaving nothing for the destructor.
void NisDialogState::Exit() {
    ReleaseSequences();
    gui::View::Destroy(m_pLayout);
    m_pLayout = nullptr;
}

// Calls from the layout are accepted and ignored.
bool NisDialogState::Call(char const*, gui::Param const*, int) {
    return true;
}

void NisDialogState::AnimFinished(gui::View* const view, char const* const anim) {
    if (view == nullptr || anim == nullptr) {
        return;
    }
    if (view == m_pLayout) {
        if (str::cmp(anim, "Stock_FadeIn") == 0) {
            m_bFadedIn = true;
        } else if (str::cmp(anim, "Stock_FadeOut") == 0) {
            m_bFadedOut = true;
        }
    } else if (view == GetCharacter(kRose) && str::cmp(anim, "disappear") == 0) {
        m_bRoseLeaving = false;
    }
}
