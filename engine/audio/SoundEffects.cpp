// The object-style sound-effect layer of the sound manager. On this device it is a stub:
// loading records nothing, so no effect is ever created from a loaded sound, and every effect
// operation does nothing.
#include "audio/SoundManager.h"

#include "core/LinkedList.h"

namespace audio {

// The single-instance pointer starts null; nothing in this file sets it.
SoundManager* SoundManager::m_pInstance = nullptr;

// The first argument, the loaded data, is ignored; an effect starts stopped, unpaused and not
// looping, in its group.
SoundEffect::SoundEffect(unsigned, unsigned const group)
    : m_bPlaying(false), m_bPaused(false), m_bLoop(false), m_uiGroup(group) {}

// Three lists: loaded sounds, every live effect, and the effects Update deletes once finished; an
// auto-delete effect is on both of the last two.
SoundManager::SoundManager()
    : m_plLoaded(new Wug::LinkedList(nullptr)),
      m_plEffects(new Wug::LinkedList(nullptr)),
      m_plAutoDelete(new Wug::LinkedList(nullptr)) {}

// The lists go; what they hold does not (the stub never fills them from loading).
SoundManager::~SoundManager() {
    delete m_plAutoDelete;
    delete m_plEffects;
    delete m_plLoaded;
}

// Records nothing and returns 0 for any file, so FindFile, and with it CreateSFX and QuickPlay,
// find no sound.
int SoundManager::LoadSound(char const*, unsigned, unsigned) {
    return 0;
}

// A linear search by id; null when no record matches.
SoundManager::tLoadedSound* SoundManager::FindFile(unsigned const id) const {
    for (Wug::ListIterator it = m_plLoaded->First(); !it.IsEnd(); ++it) {
        tLoadedSound* const sound = static_cast<tLoadedSound*>(*it);
        if (sound->m_uiID == id) {
            return sound;
        }
    }
    return nullptr;
}

// Only unlinks the record; it is not deleted.
void SoundManager::UnloadSound(unsigned const id) {
    tLoadedSound* const sound = FindFile(id);
    if (sound != nullptr) {
        m_plLoaded->Remove(sound);
    }
}

void SoundManager::UnloadSoundsInGroup(unsigned const group) {
    Wug::ListIterator it = m_plLoaded->First();
    while (!it.IsEnd()) {
        // The next position is taken before any removal, so the walk goes on past a removed node.
        Wug::ListIterator const next(it.m_pNode->m_pNext);
        if (static_cast<tLoadedSound*>(*it)->m_uiGroup == group) {
            m_plLoaded->Remove(it);
        }
        it = next;
    }
}

// Returns null for an unknown id. A created effect goes on the effect list, and also on the
// auto-delete list when asked, so that Update frees it once finished; other effects stay until
// DeleteSFX.
SoundEffect* SoundManager::CreateSFX(unsigned const id, bool const autoDelete) {
    tLoadedSound const* const sound = FindFile(id);
    if (sound == nullptr) {
        return nullptr;
    }
    SoundEffect* const effect = new SoundEffect(sound->m_uiData, sound->m_uiGroup);
    m_plEffects->PushBack(effect);
    if (autoDelete) {
        m_plAutoDelete->PushBack(effect);
    }
    return effect;
}

// The effect is created as auto-delete, so the caller never sees it and Update frees it after it
// finishes.
void SoundManager::QuickPlay(unsigned const id) {
    SoundEffect* const effect = CreateSFX(id, true);
    if (effect != nullptr) {
        effect->Play();
    }
}

void SoundManager::DeleteSFX(SoundEffect* const effect) {
    if (effect == nullptr) {
        return;
    }
    // The effect is unlinked from both lists before the delete, so neither keeps a pointer to
    // freed memory; null is ignored.
    m_plEffects->Remove(effect);
    m_plAutoDelete->Remove(effect);
    delete effect;
}

void SoundManager::Update() {
    Wug::ListIterator it = m_plAutoDelete->First();
    while (!it.IsEnd()) {
        // Each finished auto-delete effect leaves both lists and is deleted; the next position is
        // saved first so the walk survives the removal.
        Wug::ListIterator const next(it.m_pNode->m_pNext);
        SoundEffect* const effect = static_cast<SoundEffect*>(*it);
        if (effect->IsFinished()) {
            m_plAutoDelete->Remove(it);
            m_plEffects->Remove(effect);
            delete effect;
        }
        it = next;
    }
}

template <typename Action>
void SoundManager::ForEachInGroup(unsigned const group, Action const& action) {
    // Applies the action to every effect of the group, in list order.
    for (Wug::ListIterator it = m_plEffects->First(); !it.IsEnd(); ++it) {
        SoundEffect* const effect = static_cast<SoundEffect*>(*it);
        if (effect->GetGroup() == group) {
            action(*effect);
        }
    }
}

void SoundManager::StopAllSoundsInGroup(unsigned const group) {
    ForEachInGroup(group, [](SoundEffect& effect) { effect.Stop(); });
}

void SoundManager::SetVolumeOfSoundsInGroup(unsigned const group, math::Fixed const volume) {
    ForEachInGroup(group, [volume](SoundEffect& effect) { effect.SetVolume(volume); });
}

void SoundManager::ResumeAllSoundsInGroup(unsigned const group) {
    ForEachInGroup(group, [](SoundEffect& effect) { effect.Play(); });
}

void SoundManager::PauseAllSoundsInGroup(unsigned const group) {
    ForEachInGroup(group, [](SoundEffect& effect) { effect.Pause(); });
}

}  // namespace audio
