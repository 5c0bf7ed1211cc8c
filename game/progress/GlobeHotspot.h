// One hotspot of the globe: a plane on the globe that the child taps. The world reads them from
// its zones file and owns them; the mission system changes the icons of mission hotspots.
#pragma once

#include "math/Fixed.h"

namespace scene {
class Actor;
}

struct GlobeHotspot {
    // Sets both material names to copies of the given ones, freeing the old.
    void SetIcon(char const* material, char const* highlight);

    // The hotspot plane, owned by the scene; its name is the hotspot's (a mission's name for a
    // mission hotspot).
    scene::Actor* m_pActor = nullptr;
    // Owned texts: the zone it belongs to, its type ("mission", "hq", "country", ...), and the
    // materials of its normal and its lit or pressed look.
    char* m_szZone = nullptr;
    char* m_szType = nullptr;
    char* m_szMaterial = nullptr;
    char* m_szHighlightMaterial = nullptr;
    bool m_bFlashing = false;
    // The flash shows the highlight material now.
    bool m_bLit = false;
    // Milliseconds since the last flash change.
    math::Fixed m_fFlashTime;
    // Explorer mode: 1, 2, 3, 1, ... counted per press.
    unsigned m_uiTouchCount = 0;
};
