// The game object, and the static objects of the game's state: the state manager, the game
// data store and the activity logger, made when the module is loaded.
#include "shell/GlobeGame.h"

#include "audio/SoundManager.h"
#include "base/Debug.h"
#include "gfx/FadeScreen.h"
#include "gfx/State.h"
#include "io/IO_Archiver.h"
#include "io/IO_Input.h"
#include "learning/Logger.h"
#include "platform/Platform.h"
#include "shell/GameData.h"
#include "shell/GameParts.h"
#include "shell/StateManager.h"
#include "vask/ButtonVun.h"
#include "vask/KernelVun.h"

#include <cstdlib>

GlobeGame* g_pGame = nullptr;

namespace {

// In this order: the game data store and whatever follows may rely on the state manager. The
// store's sound channels live from the start-up to the exit, while the sound manager exists.
StateManager l_cStateManager;
GameData l_cData(GameData::kChannelsAtStartUp);
CLogger l_cLogger;

constexpr unsigned kTouchSamplingRate = 200;

}  // namespace

GlobeGame::GlobeGame() {
    m_b2DFirst = false;
    g_pGame = this;
}

GlobeGame::~GlobeGame() {
    g_pGame = nullptr;
}

void GlobeGame::Init() {
    io::Archiver::LoadArc("data.arc");
    tobb::TobbGame::Init(30, 0);
    Halvorin::Vask::CButtonVun().SetTouchSamplingRate(kTouchSamplingRate);
    std::srand(Halvorin::Vask::CKernelVun().GetElapsedTimeAsMSecs());
    if (grelm::Platform::m_pPlatform != nullptr) {
        grelm::Platform::m_pPlatform->m_sMissingImagePath = "stock/missingimage.png";
    }
    GameData::s_pData->Reset();
    if (GameData::s_pData->m_bGuest) {
        // A guest's run cut off before its exit leaves its saves: the guest starts afresh all
        // the same.
        GameData::s_pData->ClearSaveData();
    }
    GameData::s_pData->SetUpSoundChannels();
    CLogger::m_pInstance->LogTitleStart();
    StateManager::s_pInstance->RequestNewState(kStateSplash, nullptr, nullptr);
}

math::Fixed GlobeGame::ClampFrameTime(math::Fixed const dt) {
    return dt.Raw() >= kMaxFrameTime ? math::Fixed::FromRaw(kMaxFrameTime) : dt;
}

void GlobeGame::Update(math::Fixed const frameTime) {
    tobb::TobbGame::Update(1);
    math::Fixed const dt = ClampFrameTime(frameTime);
    StateManager::s_pInstance->Update(dt);
    GameParts::Get().UpdateBadges(dt);
    if (FadeScreen::m_pInstance != nullptr) {
        FadeScreen::m_pInstance->Update(dt);
    }
    // The starts that the audio-completion listener queued are made on this thread.
    audio::SoundManager::UpdateNoFadeOrPan(dt);
}

void GlobeGame::Render(math::Fixed const dt) {
    // Neither cleared nor presented: what the display shows until the loading picture is the
    // state's last frame, not whatever it left behind (the world under an event just ended).
    if (StateManager::s_pInstance->IsStateEnding()) {
        return;
    }
    tobb::TobbGame::Render(dt);
}

void GlobeGame::Render3D(math::Fixed) {
    gfx::State::SetClearColor(0, 0, 0, 1);
    gfx::State::ClearFramebuffer(true);
    gfx::State::Push();
    gfx::State::PushMdlView();
    gfx::State::PushProjection();
    StateManager::s_pInstance->Render3D();
    gfx::State::PopMdlView(true);
    gfx::State::PopProjection();
    gfx::State::Pop();
}

void GlobeGame::Render2D(math::Fixed) {
    gfx::State::Push();
    gfx::State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
    StateManager::s_pInstance->Render();
    GameParts::Get().RenderBadges();
    if (FadeScreen::m_pInstance != nullptr) {
        FadeScreen::m_pInstance->Render();
    }
    gfx::State::End2D(true);
    gfx::State::Pop();
}

void GlobeGame::Cleanup() {
    GameData* const data = GameData::s_pData;
    if (data->m_bGuest) {
        // A guest starts every run afresh: nothing of this run stays behind.
        data->ClearSaveData();
        StateManager::s_pInstance->EndCurrentState(false);
    } else {
        StateManager::s_pInstance->EndCurrentState(true);
    }
    // While the sound manager still exists: the store outlives it (see GameData).
    data->ReleaseSoundChannels();
    CLogger::m_pInstance->LogTitleStop();
    DebugPrintf("Archiver::DestroyArchive()\n");
    io::Archiver::DestroyArchive();
    DebugPrintf("TobbGame::Cleanup()\n");
    tobb::TobbGame::Cleanup();
    DebugPrintf("Done Cleaning up game\n");
}

void GlobeGame::Suspend() {
    DebugPrintf("SUSPEND!!!\n");
}

void GlobeGame::Resume() {
    DebugPrintf("RESUME!!!\n");
    io::Input::ClearAllKeys();
}
