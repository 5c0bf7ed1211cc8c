// Sounds placed in a 2D world around a listener: looping sources that start when they come
// within hearing and stop when they leave it, and one-shot sounds played from a position. The
// volume falls off linearly near the edges of a square hearing area; the pan follows the
// horizontal offset from the listener.
#pragma once

#include "core/List.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"

namespace audio {

class StereoPositioning {
public:
    struct tSource {
        int m_iChannel;  // -1 while silent
        math::Vec2D m_vPosition;
        bool m_bRemoved;  // the slot may be reused
        char* m_sFile;    // new[] copy, relative to the title directory
        math::Fixed m_fRadius;
    };

    // fadeDistance: the distance inside the area's edge over which the volume rises from 0 to
    // 1.0. halfSize: half the side of the hearing area, also the offset that pans fully.
    StereoPositioning(math::Fixed fadeDistance, math::Fixed halfSize);
    // Stops and releases every source.
    ~StereoPositioning();
    StereoPositioning(StereoPositioning const&) = delete;
    StereoPositioning& operator=(StereoPositioning const&) = delete;

    // Returns the source's slot.
    int AddSource(char const* file, math::Vec2D const& position);
    void MoveSource(int slot, math::Vec2D const& position);
    void RemoveSource(int slot);
    void SetHearingPos(math::Vec2D const& position);
    void UpdateSource(int slot);
    // Plays the file once when the position is audible with the radius.
    void PlayFrom(char const* file, char const* name, math::Vec2D const& position,
                  math::Fixed radius);

    tSource const& GetSource(int slot) const { return m_lSources[static_cast<unsigned>(slot)]; }

    math::Fixed m_fFadeDistance;
    math::Fixed m_fHalfSize;

private:
    bool IsAudible(math::Vec2D const& position, math::Fixed radius) const;
    math::Fixed Volume(math::Vec2D const& position, math::Fixed radius) const;
    math::Fixed Pan(math::Vec2D const& position) const;

    Wug::ExpList<tSource> m_lSources;
    math::Fixed m_fLeft;
    math::Fixed m_fTop;
    math::Fixed m_fRight;
    math::Fixed m_fBottom;
};

}  // namespace audio
