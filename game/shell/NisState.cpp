// The opening slideshow's file, its slides' timing and fades, the child's skip, and the choice
// of the state that follows.
#include "shell/NisState.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "gui/Image.h"
#include "io/IO_Input.h"
#include "shell/GameData.h"
#include "shell/StateManager.h"
#include "xml/Document.h"

// A null file falls back to kSlideshowFile.
NisState::NisState(char const* const file)
    : m_sFile(file != nullptr ? file : kSlideshowFile), m_lSlides(nullptr) {}

// Release frees any slides and music ID still held when the state is destroyed without Exit.
NisState::~NisState() {
    Release();
}

// Slides are read here; the music waits for Spawn.
void NisState::Init() {
    LoadNisFromXml();
}

void NisState::LoadNisFromXml() {
    xml::Document const document(m_sFile, false);
    xml::Element const* const root = document.m_pRoot;
    // The children of the file's top element, whatever its name.
    xml::Element const* const top = root != nullptr ? root->IterateChildren(nullptr) : nullptr;
    if (top == nullptr) {
        DebugPrintf("NisState: no slides in %s\n", m_sFile);
        return;
    }
    // Slides keep file order, so the first image becomes the top slide and is shown first.
    for (xml::Element const* child = top->IterateChildren(nullptr); child != nullptr;
         child = top->IterateChildren(child)) {
        if (str::cmp(child->m_pName, "image") == 0) {
            char const* const picture = child->GetAttribute("file_name");
            if (picture == nullptr) {
                DebugPrintf("NisState: an image of %s names no file_name\n", m_sFile);
            }
            // Each slide owns its picture, and the picture reports its animations to this state.
            tSlide* const slide = new tSlide;
            slide->m_pPicture =
                new gui::Image(picture != nullptr ? picture : "", nullptr, nullptr, false);
            slide->m_pPicture->m_pController = this;
            slide->m_fDelay = child->GetAttributeFlt("delay_duration");
            slide->m_fFade = child->GetAttributeFlt("fade_duration");
            slide->m_bFading = false;
            m_lSlides.PushBack(slide);
        } else if (str::cmp(child->m_pName, "play_audio") == 0) {
            char const* const id = child->GetAttribute("file_name");
            if (id != nullptr) {
                // A later play_audio replaces an earlier one, so the last ID wins.
                delete[] m_sMusicID;
                m_sMusicID = str::dup(id);
            }
        }
    }
}

// Music plays at kMusicVolume; Exit later restores full volume.
void NisState::Spawn() {
    if (m_sMusicID != nullptr) {
        GameData::s_pData->PlayBGMByID(m_sMusicID, false);
        GameData::s_pData->m_cMusic.SetVolume(kMusicVolume);
    }
}

NisState::tSlide* NisState::GetTopSlide() const {
    return m_lSlides.IsEmpty() ? nullptr : static_cast<tSlide*>(*m_lSlides.First());
}

// Counts i down at each step. A negative or too-large i gives null.
NisState::tSlide* NisState::GetSlide(int i) const {
    for (Wug::ListIterator it = m_lSlides.First(); !it.IsEnd(); ++it, --i) {
        if (i == 0) {
            return static_cast<tSlide*>(*it);
        }
    }
    return nullptr;
}

bool NisState::APressed() {
    return (io::Input::s_uiQueryPressed & io::kButtonA) != 0;
}

void NisState::StartFade(tSlide* const slide, math::Fixed const seconds) {
    slide->m_bFading = true;
    if (seconds <= 0) {
        // A fade of no length (or a negative one from the file) is over before it is drawn.
        slide->m_pPicture->m_color.a = 0;
        slide->m_pPicture->ColorChanged();
        // The flag is set directly because no fade will report to AnimFinished.
        m_bFinished = true;
        return;
    }
    // The end of this fade reaches AnimFinished as Stock_FadeOut.
    slide->m_pPicture->FadeOut(seconds, 1, nullptr, nullptr);
}

void NisState::ProcessPictures(math::Fixed const dt) {
    // Every slide's picture is processed, not only the top one.
    for (Wug::ListIterator it = m_lSlides.First(); !it.IsEnd(); ++it) {
        static_cast<tSlide*>(*it)->m_pPicture->Process(dt);
    }
}

void NisState::RemoveTopSlide() {
    tSlide* const slide = GetTopSlide();
    if (slide == nullptr) {
        return;
    }
    // The slide is unlinked first, then its picture is destroyed and its record freed.
    m_lSlides.Remove(m_lSlides.First());
    gui::View::Destroy(slide->m_pPicture);
    delete slide;
}

// While closing, only the pictures advance until the fade ends. Otherwise the top slide waits out
// its delay and then fades; once the fade ends the slide is removed and the next one becomes the
// top.
void NisState::Update(math::Fixed const dt) {
    if (m_bClosing) {
        if (m_bFinished) {
            // Asked again every update until the state manager ends this state.
            StateManager::s_pInstance->RequestNewState(m_eNextState, nullptr, nullptr);
        } else {
            ProcessPictures(dt);
        }
        return;
    }
    if (tSlide* const top = GetTopSlide()) {
        if (!top->m_bFading) {
            // The timer grows while it is below the delay. With delay 2 and dt 0.5, the fade
            // starts on the fifth update, and the timer restarts at 0 for the next slide.
            if (m_fTimer < top->m_fDelay) {
                m_fTimer += dt;
            } else {
                m_fTimer = 0;
                StartFade(top, top->m_fFade);
            }
        }
        ProcessPictures(dt);
    }
    // A finished fade removes the top slide. When the list is then empty, Close finds nothing to
    // fade, so the next state follows.
    if (m_bFinished) {
        m_bFinished = false;
        RemoveTopSlide();
        if (m_lSlides.IsEmpty()) {
            Close();
        }
    }
    // Returning here stops the touch check below from closing a second time in the same update.
    if (APressed()) {
        GameData::s_pData->PlaySFXByID(kSelectSound, false, false, 1);
        Close();
        return;
    }
    tSlide* const top = GetTopSlide();
    // Only a touch on the top slide skips the show.
    if (top != nullptr && top->m_pPicture->BeingTouched(nullptr)) {
        GameData::s_pData->PlaySFXByID(kSelectSound, false, false, 1);
        Close();
    }
}

// Marks this state as closing and records in GameData that the slideshow was closed.
void NisState::Close() {
    m_bClosing = true;
    GameData* const data = GameData::s_pData;
    data->m_bNisClosed = true;
    tSlide* const top = GetTopSlide();
    // With no slide left there is nothing to fade, so closing ends at once.
    if (top == nullptr) {
        m_bFinished = true;
    } else {
        m_bFinished = false;
        m_fTimer = 0;
        // A slide that is already fading keeps its own fade; otherwise a kSkipFade fade starts.
        if (!top->m_bFading) {
            StartFade(top, kSkipFade);
        }
        for (Wug::ListIterator it = m_lSlides.First(); !it.IsEnd(); ++it) {
            tSlide* const slide = static_cast<tSlide*>(*it);
            // The other slides are hidden so nothing shows behind the fading top slide.
            if (slide != top) {
                slide->m_pPicture->m_bVisible = false;
            }
        }
    }
    // The first time, the story dialogue follows. After that comes the front end when an HQ
    // location exists, otherwise the game in headquarters mode.
    if (!data->m_bHasPlayedFrontendNis) {
        m_eNextState = kStateNisDialog;
    } else if (data->m_szHQLocation != nullptr) {
        m_eNextState = kStateFrontend;
    } else {
        data->m_iGameMode = kModeHeadquarters;
        m_eNextState = kStateGame;
    }
    DebugPrintf("NisState: closed; state %d follows\n", m_eNextState);
}

void NisState::Render() {
    // Drawn from last to first, so the top (first) slide is drawn last, over the rest.
    for (Wug::ListIterator it = m_lSlides.Last(); !it.IsEnd(); --it) {
        static_cast<tSlide*>(*it)->m_pPicture->Render(true);
    }
}

// Removing the top slide until the list is empty frees every slide. Nulling the music ID means a
// second call frees nothing again.
void NisState::Release() {
    while (!m_lSlides.IsEmpty()) {
        RemoveTopSlide();
    }
    delete[] m_sMusicID;
    m_sMusicID = nullptr;
}

void NisState::Exit() {
    Release();
    // The music channel goes back to full volume for the states after the show.
    GameData::s_pData->m_cMusic.SetVolume(1);
    GameData::s_pData->StopBGMusic();
}

bool NisState::Call(char const*, gui::Param const*, int) {
    return true;
}

// A Stock_FadeOut from any picture counts, because StartFade is only ever called on the top slide.
void NisState::AnimFinished(gui::View*, char const* const anim) {
    if (anim != nullptr && str::cmp(anim, "Stock_FadeOut") == 0) {
        m_bFinished = true;
    }
}
