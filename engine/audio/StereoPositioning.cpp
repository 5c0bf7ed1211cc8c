// Stereo positioning over the sound channels: sources loop on the device while audible.
#include "audio/StereoPositioning.h"

#include "audio/SoundManager.h"
#include "base/Str.h"

#include <algorithm>

namespace audio {

namespace {

constexpr SoundManager::eVolumePreset kPreset = SoundManager::kVolumePreset1;

}  // namespace

StereoPositioning::StereoPositioning(math::Fixed const fadeDistance, math::Fixed const halfSize)
    : m_fFadeDistance(fadeDistance), m_fHalfSize(halfSize) {}

StereoPositioning::~StereoPositioning() {
    // Skips slots already removed, so each live source's channel is stopped and its file copy
    // freed exactly once.
    for (unsigned i = 0; i < m_lSources.m_uiCount; ++i) {
        if (!m_lSources[i].m_bRemoved) {
            RemoveSource(static_cast<int>(i));
        }
    }
}

// Reuses the first removed slot before growing the list, so the slots of other sources never
// change; with slot 0 live, 1 removed and 2 live, the new source takes slot 1.
int StereoPositioning::AddSource(char const* file, math::Vec2D const& position) {
    unsigned slot = 0;
    while (slot < m_lSources.m_uiCount && !m_lSources[slot].m_bRemoved) {
        ++slot;
    }
    if (slot == m_lSources.m_uiCount) {
        m_lSources.Add(tSource());
    }
    tSource& source = m_lSources[slot];
    source.m_sFile = str::dup(file);
    source.m_vPosition = position;
    source.m_iChannel = -1;
    // New sources have no radius, so they are heard only while their point lies strictly inside
    // the hearing area.
    source.m_fRadius = 0;
    source.m_bRemoved = false;
    // Tests audibility against the bounds SetHearingPos last set, so the listener's position
    // should be set before sources are added.
    UpdateSource(static_cast<int>(slot));
    return static_cast<int>(slot);
}

void StereoPositioning::MoveSource(int const slot, math::Vec2D const& position) {
    m_lSources[static_cast<unsigned>(slot)].m_vPosition = position;
    UpdateSource(slot);
}

void StereoPositioning::RemoveSource(int const slot) {
    tSource& source = m_lSources[static_cast<unsigned>(slot)];
    if (source.m_iChannel != -1) {
        SoundManager::Stop(source.m_iChannel, false);
    }
    source.m_iChannel = -1;
    source.m_bRemoved = true;
    // Frees the file only after the channel is stopped, so no play is left running from a removed
    // source.
    delete[] source.m_sFile;
    source.m_sFile = nullptr;
}

void StereoPositioning::SetHearingPos(math::Vec2D const& position) {
    // Builds a square of side twice the half size around the listener: at (100, 50) with half size
    // 40 the bounds are 60 to 140 across and 10 to 90 down.
    m_fLeft = position.x - m_fHalfSize;
    m_fTop = position.y - m_fHalfSize;
    m_fRight = position.x + m_fHalfSize;
    m_fBottom = position.y + m_fHalfSize;
    for (unsigned i = 0; i < m_lSources.m_uiCount; ++i) {
        if (!m_lSources[i].m_bRemoved) {
            UpdateSource(static_cast<int>(i));
        }
    }
}

void StereoPositioning::UpdateSource(int const slot) {
    tSource& source = m_lSources[static_cast<unsigned>(slot)];
    bool const audible = IsAudible(source.m_vPosition, source.m_fRadius);
    // Silent and inaudible does nothing, silent and audible starts a loop, playing and inaudible
    // stops it, and playing and audible only refreshes volume and pan.
    if (source.m_iChannel == -1) {
        if (!audible) {
            return;
        }
        // A source the device cannot start stays silent and is tried again at its next update.
        source.m_iChannel = SoundManager::PlaySteadyLoop(source.m_sFile, kPreset);
        if (source.m_iChannel == -1) {
            return;
        }
    } else if (!audible) {
        SoundManager::Stop(source.m_iChannel, false);
        source.m_iChannel = -1;
        return;
    }
    SoundManager::SetVolume(source.m_iChannel, Volume(source.m_vPosition, source.m_fRadius));
    SoundManager::SetPan(source.m_iChannel, Pan(source.m_vPosition));
}

void StereoPositioning::PlayFrom(char const* file, char const* name, math::Vec2D const& position,
                                 math::Fixed const radius) {
    if (!IsAudible(position, radius)) {
        return;
    }
    int const channel = SoundManager::PlayChangingLoop(file, name, kPreset, false, true);
    if (channel == -1) {
        return;
    }
    SoundManager::SetVolume(channel, Volume(position, radius));
    SoundManager::SetPan(channel, Pan(position));
    // Removing the next loop makes the channel stop after this single play.
    SoundManager::ChangeLoop(channel, nullptr, nullptr, false, true);
}

bool StereoPositioning::IsAudible(math::Vec2D const& position, math::Fixed const radius) const {
    // The bounds are widened by the radius and compared strictly, so a position on the widened
    // edge counts as inaudible.
    return m_fLeft - radius < position.x && position.x < m_fRight + radius &&
           m_fTop - radius < position.y && position.y < m_fBottom + radius;
}

math::Fixed StereoPositioning::Volume(math::Vec2D const& position, math::Fixed const radius) const {
    // Distance to the nearest widened edge, which is positive for any audible position.
    math::Fixed const nearest =
        std::min({position.x - (m_fLeft - radius), (m_fRight + radius) - position.x,
                  position.y - (m_fTop - radius), (m_fBottom + radius) - position.y});
    // With fade distance 10, a position 5 inside the nearest edge gets volume 0.5; from 10 inward
    // it stays at 1.0.
    return std::min(nearest / m_fFadeDistance, math::FIXED_ONE);
}

math::Fixed StereoPositioning::Pan(math::Vec2D const& position) const {
    // Offset from the area's centre over the half size: centre 100, half size 40, x 120 gives 0.5.
    return (position.x - (m_fLeft + m_fRight) / 2) / m_fHalfSize;
}

}  // namespace audio
