// The pause dialogue: the exit question over the game.
#include "events/PauseState.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "events/EventManager.h"
#include "events/QuizOutro.h"
#include "gfx/FadeScreen.h"
#include "gui/Event.h"
#include "gui/TextBox.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "shell/GameData.h"
#include "shell/StateManager.h"

#include <initializer_list>

namespace {

// The monitor subview carries the two slides; AnimFinished reacts only to this view name, moving
// on when "startup" ends and ending the layered state when "disappear" ends.
constexpr char kMonitor[] = "Monitor";
constexpr char kStartupAnim[] = "startup";
constexpr char kDisappearAnim[] = "disappear";
constexpr char kYes[] = "Yes";
constexpr char kNo[] = "No";

// Spoken each time the dialogue enters kConfirm, and cut off by StopAnswerVoices as soon as an
// answer is spoken.
constexpr char kQuestionVoice[] = "FE_GEN_IM_EXIT_001";
constexpr char kYesVoice[] = "FE_GEN_GLOBAL_YES_001";
constexpr char kNoVoice[] = "FE_GEN_GLOBAL_NO_001";
constexpr char kSlideSound[] = "FE_GEN_FEND_SFX_008";
constexpr char kBackSound[] = "FE_GEN_FEND_SFX_004";
constexpr char kHighlightSound[] = "PESK_FieldHighlight_6";
constexpr char kSelectSound[] = "PESK_MenuSelectSfx_6";

// The pressed face shows this long after a press: 0.125 s.
constexpr math::Fixed kFlashTime = math::Fixed::FromRaw(0x2000);
// The cursor sits this far below the top of the item it marks.
constexpr math::Fixed kCursorOffset = math::Fixed::FromRaw(2 << 16);

// Colours are 16.16 fixed point, so 0x10000 is 1.0: an unselected item gets every component at
// full.
constexpr gfx::Color4 kItemColor = {math::Fixed::FromRaw(0x10000), math::Fixed::FromRaw(0x10000),
                                    math::Fixed::FromRaw(0x10000), math::Fixed::FromRaw(0x10000)};
// The highlight keeps the first and last components at 1.0, drops the second to 0x3333 (about 0.2)
// and the third to 0.
constexpr gfx::Color4 kSelectedItemColor = {math::Fixed::FromRaw(0x10000),
                                            math::Fixed::FromRaw(0x3333), math::Fixed::FromRaw(0),
                                            math::Fixed::FromRaw(0x10000)};

// The pause list's entries, spoken as they are highlighted.
constexpr char const* kPauseListVoices[] = {"FE_GEN_INGAME_MENU_001", "FE_GEN_INGAME_MENU_002",
                                            "FE_GEN_MAIN_MENU_004", "FE_GEN_INGAME_MENU_003",
                                            "FE_GEN_INGAME_MENU_004"};

// Every sound and voice of the dialogue goes through this one call with the same flags.
void PlaySound(char const* const id) {
    GameData::s_pData->PlaySFXByID(id, false, false, 1);
}

// Visibility and the disabled flag always move together, so a hidden view is also disabled; a null
// view is ignored.
void ShowView(gui::View* const view, bool const show) {
    if (view != nullptr) {
        view->m_bVisible = show;
        view->m_bDisabled = !show;
    }
}

// Looks up the answer button and then its face inside it; if any level is missing, nothing
// changes. Only visibility is touched, never the disabled flag.
void ShowFace(gui::View* const root, char const* const button, char const* const face,
              bool const show) {
    gui::View* const answer = root != nullptr ? root->GetSubview(button) : nullptr;
    gui::View* const view = answer != nullptr ? answer->GetSubview(face) : nullptr;
    if (view != nullptr) {
        view->m_bVisible = show;
    }
}

// An answer's three faces at once.
void ShowFaces(gui::View* const root, char const* const button, bool const select,
               bool const normal, bool const bg) {
    ShowFace(root, button, "Select", select);
    ShowFace(root, button, "Normal", normal);
    ShowFace(root, button, "BG", bg);
}

// Either answer's spoken word stops before the other one's is heard.
void StopAnswerVoices() {
    GameData* const data = GameData::s_pData;
    data->StopSFXIfPlaying(kYesVoice);
    data->StopSFXIfPlaying(kNoVoice);
    data->StopSFXIfPlaying(kQuestionVoice);
}

// Items are found by child id, and the id is the item's index, so tags 0 to m_uiItemCount - 1 must
// exist under "Items" to be coloured.
void ColourItem(gui::View* const items, unsigned const tag, gfx::Color4 const& colour) {
    gui::View* const item =
        items != nullptr ? items->GetChildByID(static_cast<int>(tag)) : nullptr;
    if (item != nullptr) {
        item->m_color = colour;
    }
}

// The type name is checked first, so the cast to TextBox only ever happens on a textbox view.
void SetText(gui::View* const view, char const* const text) {
    if (view != nullptr && str::cmp(view->GetTypeName(), "textbox") == 0) {
        static_cast<gui::TextBox*>(view)->SetText(text);
    }
}

// The debug line is printed even when the view is already null; the pointer is cleared so later
// passes, such as the destructor, see null.
void DeleteView(gui::View*& view, char const* const line) {
    DebugPrintf("%s", line);
    if (view != nullptr) {
        gui::View::Destroy(view);
        view = nullptr;
    }
}

}  // namespace

// After Exit has run, all four pointers are already null through DeleteView.
PauseState::~PauseState() {
    gui::View::Destroy(m_pConfirmView);
    gui::View::Destroy(m_pPauseView);
    gui::View::Destroy(m_pCheatView);
    gui::View::Destroy(m_pJournal);
}

// Resets the list cursor and the press flash before anything can be shown.
void PauseState::Init() {
    m_uiSelectedItem = 0;
    m_bFlash = false;
    m_pConfirmView = gui::View::LoadFromXml(kLayout);
    if (m_pConfirmView == nullptr) {
        DebugPrintf("PauseState: no view in %s\n", kLayout);
    } else {
        // With the controller set, the layout's calls reach Call and its animation ends reach
        // AnimFinished.
        m_pConfirmView->m_pController = this;
        gui::View* const monitor = m_pConfirmView->GetSubview(kMonitor);
        if (monitor != nullptr) {
            // The end of this slide, reported to AnimFinished, is what moves the dialogue from
            // kStartup to kConfirm.
            monitor->AddAnimation(monitor->FindAnim(kStartupAnim));
        }
    }
    // Yes starts with only its Normal face; No shows Normal plus its BG.
    ShowFaces(m_pConfirmView, kYes, false, true, false);
    ShowFaces(m_pConfirmView, kNo, false, true, true);
    // The game's sounds are paused before the slide sound starts, so the slide is still heard;
    // Exit resumes them only when the exit is not confirmed.
    GameData::s_pData->PauseAllSound();
    PlaySound(kSlideSound);
    SetSoundText();
    // Without a monitor subview, ChangeState goes straight on to kConfirm inside this call.
    ChangeState(kStartup);
}

void PauseState::Spawn() {
    if (FadeScreen::m_pInstance != nullptr) {
        FadeScreen::m_pInstance->SetFadeIn(false, 1);
    }
}

// The monitor's slides end in AnimFinished, which moves on from the start-up and the closing.
void PauseState::Update(math::Fixed const dt) {
    // kStartup and kClosing only animate the confirm view; leaving those states is left to
    // AnimFinished.
    switch (m_eMenuState) {
        case kStartup:
        case kClosing:
            if (m_pConfirmView != nullptr) {
                m_pConfirmView->Update(dt);
            }
            break;
        case kConfirm:
            UpdateConfirm(dt);
            break;
        case kPauseList:
        case kCheatList:
            UpdateList(dt);
            break;
        case kJournal:
            // The journal is never built: back to the pause list at once.
            ChangeState(kPauseList);
            break;
    }
}

void PauseState::UpdateConfirm(math::Fixed const dt) {
    // All existing views are updated in every interactive state, hidden ones included.
    for (gui::View* const view : {m_pPauseView, m_pCheatView, m_pConfirmView}) {
        if (view != nullptr) {
            view->Update(dt);
        }
    }
    // After a press, the pressed face stays up until more than kFlashTime has built up, then the
    // selected answer goes back to its Normal face.
    if (m_bFlash) {
        m_fFlashTimer += dt;
        if (m_fFlashTimer > kFlashTime) {
            // Yes wins if both flags are set; with neither set there is no face to restore.
            char const* const selected = m_bYesSelected ? kYes : m_bNoSelected ? kNo : nullptr;
            if (selected != nullptr) {
                ShowFace(m_pConfirmView, selected, "Select", false);
                ShowFace(m_pConfirmView, selected, "Normal", true);
            }
            m_bFlash = false;
        }
    }
    ButtonMask const pressed = io::Input::s_uiQueryPressed;
    // Only one button acts per frame, checked in the order right, left, A, B. Right only moves
    // from Yes to No and left only from No to Yes, so with neither answer selected both arrows do
    // nothing.
    if ((pressed & io::kButtonRight) != 0) {
        if (m_bYesSelected) {
            MoveSelection(false);
        }
    } else if ((pressed & io::kButtonLeft) != 0) {
        if (m_bNoSelected) {
            MoveSelection(true);
        }
    } else if ((pressed & io::kButtonA) != 0) {
        // The flash restarts before the press, so the Select face shows for 0.125 s even if
        // AButtonPress closes the dialogue.
        RestartFlash();
        char const* const selected = m_bYesSelected ? kYes : m_bNoSelected ? kNo : nullptr;
        if (selected != nullptr) {
            ShowFace(m_pConfirmView, selected, "Select", true);
            ShowFace(m_pConfirmView, selected, "Normal", false);
        }
        AButtonPress();
    } else if ((pressed & io::kButtonB) != 0) {
        // B on the question always closes without confirming, so Exit resumes the sounds.
        PlaySound(kBackSound);
        ChangeState(kClosing);
    }
}

void PauseState::UpdateList(math::Fixed const dt) {
    for (gui::View* const view : {m_pPauseView, m_pCheatView, m_pConfirmView}) {
        if (view != nullptr) {
            view->Update(dt);
        }
    }
    GameData* const data = GameData::s_pData;
    ButtonMask const pressed = io::Input::s_uiQueryPressed;
    if ((pressed & (io::kButtonDown | io::kButtonUp)) != 0) {
        unsigned const previous = m_uiSelectedItem;
        // Down wins when both are pressed. The cursor stops at both ends: with 6 items, Down at
        // index 5 fails 5 + 1 < 6 and nothing changes.
        if ((pressed & io::kButtonDown) != 0 && m_uiSelectedItem + 1 < m_uiItemCount) {
            ++m_uiSelectedItem;
        } else if ((pressed & io::kButtonDown) == 0 && m_uiSelectedItem > 0) {
            --m_uiSelectedItem;
        }
        // Only a real move recolours and plays the highlight sound.
        if (m_uiSelectedItem != previous) {
            SelectItem(m_uiSelectedItem, previous, 0, true);
            PlaySound(kHighlightSound);
        }
        // The button voice plays on every up or down press, even when the cursor was already at an
        // end.
        data->PlayButtonVO();
    } else if ((pressed & io::kButtonA) != 0) {
        // AButtonPress acts only in kConfirm, so in the lists the press only raises the front-end
        // button count.
        AButtonPress();
        // The count is raised to 3 and saved only while it is 2 or less, so later presses do not
        // save again.
        if (data->m_iNumButtonFE <= 2) {
            data->m_iNumButtonFE = 3;
            data->Save();
        }
    } else if ((pressed & io::kButtonB) != 0) {
        PlaySound(kBackSound);
        // B steps back one level: the cheat list returns to the pause list, and the pause list
        // closes the dialogue.
        ChangeState(m_eMenuState == kCheatList ? kPauseList : kClosing);
    }
}

void PauseState::Render() {
    // The views are drawn in this fixed order, the journal last.
    for (gui::View* const view : {m_pPauseView, m_pCheatView, m_pConfirmView, m_pJournal}) {
        if (view != nullptr) {
            view->Render(true);
        }
    }
}

void PauseState::Exit() {
    // The views are gone before the sound state is settled, whichever way the dialogue ended.
    DeleteView(m_pPauseView, "\n****Deleting Pause Menu****\n");
    DeleteView(m_pCheatView, "\n****Deleting Cheats Menu****\n");
    DeleteView(m_pConfirmView, "\n****Deleting Confirmation Menu****\n");
    DeleteView(m_pJournal, "\n****Deleting Journal Menu****\n");
    GameData* const data = GameData::s_pData;
    // Only a Yes in the question sets m_bConfirmed; any other way out just resumes the paused
    // game.
    if (!m_bConfirmed) {
        data->ResumeAllSound();
        return;
    }
    // Play ends either way, and with it the count of popped balloons.
    data->m_iBalloonsPopped = 0;
    if (data->m_iGameMode == kModeExplorer) {
        // Explorer mode ends through the wrap-up, which then leaves for the front end; the sounds
        // stay paused until it plays its own.
        EventManager* const events = EventManager::m_pInstance;
        if (events != nullptr) {
            // The outro is entered before the event list is cleared and added after it, so
            // RemoveAllEvents cannot remove it.
            QuizOutro* const outro = new QuizOutro(false, true);
            outro->Enter();
            events->RemoveAllEvents();
            events->AddEvent(outro);
        }
        return;
    }
    data->StopAllSound();
    if (StateManager::s_pInstance != nullptr) {
        StateManager::s_pInstance->RequestNewState(kStateFrontend, nullptr, nullptr);
    }
}

bool PauseState::Call(char const* const function, gui::Param const* const params, int const count) {
    // Every call is accepted (true) but ignored while the monitor slides in or out.
    if (m_eMenuState == kStartup || m_eMenuState == kClosing || function == nullptr) {
        return true;
    }
    if (str::cmp(function, "ItemDown") == 0) {
        // The index is the integer part of the number; anything else names no item.
        if (count < 1 || params == nullptr || params[0].m_iType != gui::Param::kNumber) {
            return true;
        }
        // For example, 2.75 names item 2; with 6 items, 6 or more is ignored.
        int const index = params[0].m_fValue.ToInt();
        if (index < 0 || static_cast<unsigned>(index) >= m_uiItemCount) {
            return true;
        }
        unsigned const item = static_cast<unsigned>(index);
        // Touching the item that is already selected acts like A; the first touch on another item
        // only selects it.
        if (item == m_uiSelectedItem) {
            AButtonPress();
        } else {
            // SelectItem runs before the selection is stored, so the old index is passed as
            // previous and gets its normal colour back.
            SelectItem(item, m_uiSelectedItem, 0, true);
            m_uiSelectedItem = item;
            PlaySound(kHighlightSound);
        }
    } else if (str::cmp(function, "YesPressed") == 0) {
        PressAnswer(true);
    } else if (str::cmp(function, "NoPressed") == 0) {
        PressAnswer(false);
    } else if (str::cmp(function, "YesReleased") == 0) {
        ShowFace(m_pConfirmView, kYes, "Select", false);
        ShowFace(m_pConfirmView, kYes, "Normal", true);
    } else if (str::cmp(function, "NoReleased") == 0) {
        ShowFace(m_pConfirmView, kNo, "Select", false);
        ShowFace(m_pConfirmView, kNo, "Normal", true);
    } else if (str::cmp(function, "ResetButtons") == 0) {
        // Both answers drop their Select face; BG faces are left as they are.
        for (char const* const answer : {kYes, kNo}) {
            ShowFace(m_pConfirmView, answer, "Select", false);
            ShowFace(m_pConfirmView, answer, "Normal", true);
        }
    }
    return true;
}

void PauseState::AnimFinished(gui::View* const view, char const* const anim) {
    if (view == nullptr || anim == nullptr || str::cmp(view->GetName(), kMonitor) != 0) {
        return;
    }
    if (m_eMenuState == kStartup && str::cmp(anim, kStartupAnim) == 0) {
        // The question only becomes active once the slide-in has finished.
        ChangeState(kConfirm);
    } else if (m_eMenuState == kClosing && str::cmp(anim, kDisappearAnim) == 0 &&
               StateManager::s_pInstance != nullptr) {
        StateManager::s_pInstance->RequestLayeredStateEnd();
    }
}

void PauseState::ChangeState(MenuState const state) {
    m_eMenuState = state;
    // The confirm view stays visible in every state as the backdrop; each other view is shown only
    // by its own case below.
    ShowView(m_pPauseView, false);
    ShowView(m_pCheatView, false);
    ShowView(m_pConfirmView, true);
    ShowView(m_pJournal, false);
    gui::View* view = nullptr;
    switch (state) {
        case kPauseList:
            view = m_pPauseView;
            // The item counts fix the cursor range: 6 in the pause list, 8 in the cheat list, 2
            // answers in the question. The pause list and cheat list start on item 0, the question
            // on item 1.
            m_uiItemCount = 6;
            m_uiSelectedItem = 0;
            break;
        case kCheatList:
            view = m_pCheatView;
            m_uiItemCount = 8;
            m_uiSelectedItem = 0;
            break;
        case kConfirm:
            view = m_pConfirmView;
            m_uiItemCount = 2;
            m_uiSelectedItem = 1;
            break;
        case kJournal:
            // The journal state shows only the journal and skips the item colouring.
            ShowView(m_pJournal, true);
            return;
        case kClosing: {
            PlaySound(kSlideSound);
            gui::View* const monitor =
                m_pConfirmView != nullptr ? m_pConfirmView->GetSubview(kMonitor) : nullptr;
            if (monitor != nullptr) {
                monitor->AddAnimation(monitor->FindAnim(kDisappearAnim));
            } else if (StateManager::s_pInstance != nullptr) {
                // Nothing to slide away: the dialogue goes at once.
                StateManager::s_pInstance->RequestLayeredStateEnd();
            }
            return;
        }
        case kStartup:
            // Startup with no monitor calls ChangeState again, which enters kConfirm at once.
            if (m_pConfirmView == nullptr || m_pConfirmView->GetSubview(kMonitor) == nullptr) {
                // No monitor slides in: the question stands at once.
                ChangeState(kConfirm);
            }
            return;
    }
    // A state whose view was never loaded keeps its item count but shows no highlight.
    if (view == nullptr) {
        return;
    }
    ShowView(view, true);
    gui::View* const items = view->GetSubview("Items");
    // Every item is reset to the normal colour, so no highlight left from an earlier visit
    // remains.
    for (unsigned tag = 0; tag < m_uiItemCount; ++tag) {
        ColourItem(items, tag, kItemColor);
    }
    if (state == kConfirm) {
        PlaySound(kQuestionVoice);
    }
    // Passing the same index as selected and previous highlights it; speak is false, so entering a
    // list never speaks an entry.
    SelectItem(m_uiSelectedItem, m_uiSelectedItem, 0, false);
}

void PauseState::SelectItem(unsigned const selected, unsigned const previous, int, bool const speak) {
    // Only the pause list speaks its entries. It has 6 items but 5 voices, so highlighting index 5
    // is silent.
    if (m_eMenuState == kPauseList && speak &&
        selected < sizeof(kPauseListVoices) / sizeof(kPauseListVoices[0])) {
        PlaySound(kPauseListVoices[selected]);
    }
    // kConfirm and every other state fall back to the confirm view.
    gui::View* const view = m_eMenuState == kPauseList   ? m_pPauseView
                            : m_eMenuState == kCheatList ? m_pCheatView
                                                         : m_pConfirmView;
    if (view == nullptr) {
        return;
    }
    gui::View* const items = view->GetSubview("Items");
    ColourItem(items, previous, kItemColor);
    ColourItem(items, selected, kSelectedItemColor);
    gui::View* const cursor = view->GetSubview("SelectedItem");
    gui::View* const item = view->GetSubviewWithTag(static_cast<int>(selected));
    if (cursor != nullptr && item != nullptr) {
        // The cursor follows the item found by tag anywhere in the view, 2 units below its top;
        // its x position is kept.
        cursor->m_vPos.y = item->m_vPos.y + kCursorOffset;
    }
}

void PauseState::AButtonPress() {
    // Outside the question, A and the ItemDown repeat do nothing here.
    if (m_eMenuState != kConfirm) {
        return;
    }
    PlaySound(kSelectSound);
    if (m_bYesSelected) {
        ShowFace(m_pConfirmView, kYes, "Select", true);
        ShowFace(m_pConfirmView, kYes, "Normal", false);
        // This flag is what makes Exit leave the game instead of resuming it.
        m_bConfirmed = true;
    } else if (m_bNoSelected) {
        ShowFace(m_pConfirmView, kNo, "Select", true);
        ShowFace(m_pConfirmView, kNo, "Normal", false);
    } else {
        return;
    }
    ChangeState(kClosing);
}

void PauseState::BButtonPress() {
    // The question and the pause list both close; the cheat list goes back one level instead.
    if (m_eMenuState == kPauseList || m_eMenuState == kConfirm) {
        ChangeState(kClosing);
    } else if (m_eMenuState == kCheatList) {
        ChangeState(kPauseList);
    }
}

void PauseState::SetSoundText() {
    // Does nothing unless a pause view exists and is enabled.
    if (m_pPauseView == nullptr || m_pPauseView->IsDisabled()) {
        return;
    }
    GameData const* const data = GameData::s_pData;
    SetText(m_pPauseView->GetSubview("Music"), data->m_bMusicOn ? "Music On" : "Music Off");
    SetText(m_pPauseView->GetSubview("SFX"), data->m_bSFXOn ? "SFX On" : "SFX Off");
}

void PauseState::RestartFlash() {
    // Picked up by UpdateConfirm, which restores the Normal face once 0.125 s have passed.
    m_bFlash = true;
    m_fFlashTimer = 0;
}

void PauseState::SpeakAnswer(char const* const voice) {
    PlaySound(kHighlightSound);
    // The earlier answer word and the question are stopped, so only the new word is heard.
    StopAnswerVoices();
    PlaySound(voice);
}

void PauseState::MoveSelection(bool const yes) {
    RestartFlash();
    // The answer now chosen shows Select and BG, the other only Normal; after the flash the chosen
    // one swaps Select back to Normal but keeps its BG.
    ShowFaces(m_pConfirmView, yes ? kYes : kNo, true, false, true);
    ShowFaces(m_pConfirmView, yes ? kNo : kYes, false, true, false);
    SpeakAnswer(yes ? kYesVoice : kNoVoice);
    m_bYesSelected = yes;
    m_bNoSelected = !yes;
}

void PauseState::PressAnswer(bool const yes) {
    char const* const pressed = yes ? kYes : kNo;
    char const* const other = yes ? kNo : kYes;
    ShowFaces(m_pConfirmView, pressed, true, false, true);
    ShowFaces(m_pConfirmView, other, false, true, false);
    // A touch confirms only an answer that is already selected: the first touch on No selects it
    // and speaks "no", the second runs AButtonPress and closes the dialogue.
    if (yes ? m_bYesSelected : m_bNoSelected) {
        PlaySound(kSelectSound);
        AButtonPress();
        return;
    }
    SpeakAnswer(yes ? kYesVoice : kNoVoice);
    m_bYesSelected = yes;
    m_bNoSelected = !yes;
}
