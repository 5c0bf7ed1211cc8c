/*
 * Replaces a globe hotspot's two material names with fresh copies.
 */
#include "progress/GlobeHotspot.h"

#include "base/Str.h"

void GlobeHotspot::SetIcon(char const* const material, char const* const highlight) {
    delete[] m_szMaterial;
    delete[] m_szHighlightMaterial;
    m_szMaterial = str::dup(material);
    m_szHighlightMaterial = str::dup(highlight);
}
