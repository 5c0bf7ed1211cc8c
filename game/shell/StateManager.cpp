// The state machine's phases and its frame.
#include "shell/StateManager.h"

#include "base/Debug.h"
#include "core/TextTable.h"
#include "gfx/Texture.h"
#include "gui/Image.h"
#include "io/IO_Input.h"
#include "io/IO_TouchManager.h"
#include "memory/MEM_Heap.h"
#include "platform/Platform.h"
#include "shell/GameData.h"
#include "shell/GameParts.h"
#include "shell/LoadingScreen.h"

// Set by the constructor. The destructor clears it only while it still points at that manager, so
// a newer manager's pointer survives an older one's destruction.
StateManager* StateManager::s_pInstance = nullptr;

// Starts in the running phase with no state. Nothing is built until a state is requested.
StateManager::StateManager()
    : m_pLoadingScreen(nullptr),
      m_pCurrent(nullptr),
      m_eCurrent(kStateNone),
      m_pLayered(nullptr),
      m_pLoadingPicture(nullptr),
      m_bPictureDrawn(false),
      m_ePhase(kPhaseRunning),
      m_eRequested(kStateNone),
      m_pFirst(nullptr),
      m_pSecond(nullptr),
      m_bPassInput(false),
      m_bEndLayered(false),
      m_uiStartFree(0) {
    s_pInstance = this;
}

StateManager::~StateManager() {
    if (s_pInstance == this) {
        s_pInstance = nullptr;
    }
}

// Records the request only. Later Updates carry it out: Requested, then WaitForPicture (skipped
// for the splash), then Build, then Running. A second request before the build replaces the first.
void StateManager::RequestNewState(EGameState const state, void* const first, void* const second) {
    m_ePhase = kPhaseRequested;
    m_eRequested = state;
    m_pFirst = first;
    m_pSecond = second;
}

// Unlike RequestNewState, this acts at once. Any layered state is exited and deleted first, even
// when the new state is not one of the four that can be layered, and in that case none remains. It
// also overwrites the arguments a pending request will pass to BuildState.
void StateManager::RequestNewLayeredState(EGameState const state, void* const first,
                                          void* const second) {
    m_pFirst = first;
    m_pSecond = second;
    if (m_pLayered != nullptr) {
        m_pLayered->Exit();
        delete m_pLayered;
        m_pLayered = nullptr;
    }
    if (state != kStateGame && state != kStateFrontend && state != kStatePause &&
        state != kStateNisDialog) {
        return;
    }
    m_pLayered = GameParts::Get().BuildState(state, first, second);
    if (m_pLayered == nullptr) {
        DebugPrintf("StateManager: the game has no state %d to layer\n", state);
        return;
    }
    // A layered state gets Init only, not the Spawn that BuildState also calls.
    m_pLayered->Init();
}

// m_pLayered must not be null here.
void StateManager::DeleteLayered() {
    m_pLayered->Exit();
    delete m_pLayered;
    m_pLayered = nullptr;
}

// Runs in the Build phase. The splash is built without dynamic data, sound ids or progress.
void StateManager::BuildState() {
    EGameState const state = m_eRequested;
    if (state != kStateSplash) {
        GameData::s_pData->InitDynamicData();
        GameData::s_pData->LoadSoundIDs();
        GameParts::Get().CreateProgress();
    }
    m_pCurrent = GameParts::Get().BuildState(state, m_pFirst, m_pSecond);
    // A failed build leaves kStateNone, which ReportHeap later skips.
    m_eCurrent = m_pCurrent != nullptr ? state : kStateNone;
    m_eRequested = kStateNone;
    if (m_pCurrent == nullptr) {
        DebugPrintf("StateManager: the game has no state %d\n", state);
    } else {
        m_pCurrent->Init();
        m_pCurrent->Spawn();
    }
    // Input reaches the state again from the next Update, provided the state reports IsReady.
    m_bPassInput = true;
    // A request made by the new state's Init or Spawn stays for the next update.
    if (m_eRequested == kStateNone) {
        m_ePhase = kPhaseRunning;
    }
    // The flag is reset so the next change waits for a fresh draw. The picture is only hidden
    // here; EndState deletes it.
    m_bPictureDrawn = false;
    if (m_pLoadingPicture != nullptr) {
        m_pLoadingPicture->m_bVisible = false;
    }
}

void StateManager::Update(math::Fixed const dt) {
    // A deferred end of the layered state happens at the start of a frame, before any state
    // updates.
    if (m_bEndLayered && m_pLayered != nullptr) {
        DeleteLayered();
        m_bEndLayered = false;
    }
    switch (m_ePhase) {
        case kPhaseRequested:
            if (m_eRequested == kStateNone) {
                break;
            }
            // Ends the current state as part of a change, saving first if it is the game.
            EndState(true, true);
            // EndState unloaded the text table, so each change loads it again before the build.
            grelm::TextTable::Load("Font/text.csv", "ENGLISH");
            if (m_eRequested == kStateSplash) {
                m_ePhase = kPhaseBuild;
            } else {
                // A picture kept across a change to the slideshow is deleted here before a new one
                // is made.
                delete m_pLoadingPicture;
                m_pLoadingPicture = new gui::Image(kLoadingPicture, nullptr, nullptr, false);
                // The build waits until Render has drawn the loading picture once, so the picture
                // is on screen while the build runs.
                m_ePhase = kPhaseWaitForPicture;
            }
            break;
        case kPhaseWaitForPicture:
            if (m_bPictureDrawn) {
                m_ePhase = kPhaseBuild;
            }
            break;
        case kPhaseBuild:
            BuildState();
            break;
        case kPhaseRunning:
            break;
    }
    // Without a current state, nothing below runs: no texture upload, input, touch or menus.
    if (m_pCurrent == nullptr) {
        return;
    }
    // Every texture read since the last frame reaches the graphics memory before the states
    // run, the most recently read first.
    gfx::Texture::UploadPreloaded();
    // Input is latched only when a change is not under way and the state is ready. Otherwise it is
    // cleared, so presses made during loading do not reach the new state.
    if (m_bPassInput && m_pCurrent->IsReady()) {
        io::Input::Latch();
    } else {
        io::Input::ClearAllKeys();
    }
    if (io::TouchManager::m_pInstance != nullptr) {
        io::TouchManager::m_pInstance->Update(dt);
    }
    // While a layered state exists, only it updates; the current state is frozen but still drawn
    // beneath it.
    if (m_pLayered != nullptr) {
        m_pLayered->Update(dt);
    } else {
        m_pCurrent->Update(dt);
    }
    GameParts::Get().UpdateMenus(dt);
}

void StateManager::Render() {
    GameParts::Get().RenderMenus2D();
    if (m_pLoadingPicture != nullptr && m_pLoadingPicture->m_bVisible) {
        m_pLoadingPicture->Render(true);
        // This is the flag the WaitForPicture phase waits on.
        m_bPictureDrawn = true;
    }
    if (m_pCurrent == nullptr) {
        return;
    }
    m_pCurrent->Render();
    if (m_pLayered != nullptr) {
        m_pLayered->Render();
    }
}

void StateManager::Render3D() {
    // While a loading screen exists, it replaces every state's 3D drawing.
    if (m_pLoadingScreen != nullptr) {
        m_pLoadingScreen->Draw();
        GameParts::Get().RenderMenus3D();
        return;
    }
    if (m_pCurrent == nullptr) {
        return;
    }
    m_pCurrent->Render3D();
    if (m_pLayered != nullptr) {
        m_pLayered->Render3D();
    }
    GameParts::Get().RenderMenus3D();
}

void StateManager::EndCurrentState(bool const save) {
    EndState(save, false);
}

// With change false, the function ends the game: the text table, picture and sounds are released
// even with no current state.
void StateManager::EndState(bool const save, bool const change) {
    m_bPassInput = false;
    if (m_pLayered != nullptr) {
        DeleteLayered();
        m_bEndLayered = false;
    }
    // A change with no state current (the first request, or one made while a change is under
    // way) has nothing to release: the change itself replaces the text table and the picture.
    // At the game's end nothing replaces them, so they go, state or none.
    if (m_pCurrent == nullptr && change) {
        if (m_uiStartFree == 0 && mem::g_pMasterHeap != nullptr) {
            // The heap's free bytes are recorded once, at the first change, for ReportHeap's
            // start-up figure.
            m_uiStartFree = mem::g_pMasterHeap->GetBytesAvailable();
            mem::g_pMasterHeap->ResetLowestBytesAvailable();
        }
        return;
    }
    EGameState const ended = m_eCurrent;
    if (m_pCurrent != nullptr) {
        // Only the game state saves, and only when save is true.
        if (save && m_eCurrent == kStateGame) {
            GameData::s_pData->Save();
        }
        m_pCurrent->Exit();
        delete m_pCurrent;
        m_pCurrent = nullptr;
        m_eCurrent = kStateNone;
    }
    grelm::TextTable::Unload();
    // Sounds the splash started play on into the opening slideshow.
    bool const release = !change || m_eRequested != kStateNis;
    // release is false only for a change into the slideshow, which keeps the loading picture,
    // sounds and sound ids.
    if (release) {
        delete m_pLoadingPicture;
        m_pLoadingPicture = nullptr;
        GameData* const data = GameData::s_pData;
        data->StopAllSound();
        data->ReleaseSoundIDs();
        data->CleanUp();
        GameParts::Get().DeleteProgress();
    }
    // The heap is defragmented after every free above, before its figures are reported.
    grelm::Platform::DefragHeap();
    ReportHeap(ended, release);
}

// Reports the ended state's peak heap use as the heap size minus its lowest free bytes. Example: a
// 1000-byte heap whose free bytes fell to 300 peaked at 700. The reset afterwards makes the next
// report measure only the next state.
void StateManager::ReportHeap(EGameState const ended, bool const released) {
    mem::Heap* const heap = mem::g_pMasterHeap;
    if (heap == nullptr || ended == kStateNone) {
        return;
    }
    // ended indexes this table directly.
    static char const* const kNames[] = {"none",   "game", "front end", "pause",
                                         "splash", "nis",  "nis dialog"};
    unsigned const size = static_cast<unsigned>(heap->GetStorageEnd() - heap->GetStorage());
    int const mode = GameData::s_pData != nullptr ? GameData::s_pData->m_iGameMode : -1;
    DebugPrintf(
        "StateManager: heap after %s (mode %d): peak %u of %u bytes, %u free (%u at "
        "start-up)%s\n",
        kNames[ended], ended == kStateGame ? mode : -1, size - heap->GetLowestBytesAvailable(),
        size, heap->GetBytesAvailable(), m_uiStartFree,
        released ? "" : ", its sounds and loading picture kept");
    heap->ResetLowestBytesAvailable();
}

// Runs the given state's Init, then clears the platform's background-loading flag if a platform
// exists.
void BackgroundLoad(void* const state) {
    static_cast<BaseState*>(state)->Init();
    if (grelm::Platform::m_pPlatform != nullptr) {
        grelm::Platform::m_pPlatform->m_bBackgroundLoading = false;
    }
}
