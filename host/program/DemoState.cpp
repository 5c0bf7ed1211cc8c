/*
 * Sets up the text table and a sound-enabled GameData store for demos run outside a game state,
 * and tears both down in reverse order. Stop undoes what Start did and also runs from the
 * destructor.
 */
#include "DemoState.h"

#include "core/TextTable.h"
#include "shell/GameData.h"

namespace host {

DemoState::DemoState() = default;

DemoState::~DemoState() {
    Stop();
}

void DemoState::Start() {
    grelm::TextTable::Load("Font/text.csv", "ENGLISH");
    m_bTextLoaded = true;
    m_pData.reset(new GameData);
    m_pData->m_bMusicOn = m_pData->m_bVoiceOn = m_pData->m_bSFXOn = true;
    m_pData->SetUpSoundChannels();
    m_pData->LoadSoundIDs();
}

void DemoState::Stop() {
    if (m_pData != nullptr) {
        m_pData->StopAllSound();
        m_pData->ReleaseSoundIDs();
        m_pData->CleanUp();
    }
    m_pData.reset();
    // The flag keeps Unload from running when Start never loaded the table.
    if (m_bTextLoaded) {
        grelm::TextTable::Unload();
        m_bTextLoaded = false;
    }
}

}  // namespace host
