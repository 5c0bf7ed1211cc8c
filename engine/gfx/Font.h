// A bitmap font for the current language: one page texture holding every glyph and, per
// character code and size slot, where the glyph lies on the page and how it sits on the line;
// and the registry that shares fonts by name (gfx::FontManager).
#pragma once

#include "core/List.h"
#include "math/Fixed.h"

namespace gfx {

class Texture;

class Font {
public:
    static constexpr unsigned kSlotCount = 8;
    static constexpr unsigned kHeaderBytes = 64;
    static constexpr unsigned kRecordBytes = 34;
    static constexpr unsigned kPathSize = 1024;
    static constexpr unsigned kChainGrow = 1024;
    static constexpr unsigned kGroupGrow = 64;
    // The chain nodes built before any record: node k answers bit 14 - k of codes whose higher
    // bits are all zero, so single-byte characters start their walk at node 8.
    static constexpr int kPrebuiltChains = 9;

    // One node of the code trie: the child for bit value 0 and for bit value 1, -1 for none. A
    // leaf (reached after bit 0) holds its code's metric group index in the first link.
    struct tCodeChain {
        int m_aLink[2];
    };

    // One glyph at one size, in pixels: its rectangle on the page (u, v, width, height), the
    // pen-to-left-edge offset, the baseline-to-top bearing, and how far the pen then moves.
    struct tMetric {
        int m_iU;
        int m_iV;
        int m_iWidth;
        int m_iHeight;
        int m_iXOffset;
        int m_iBearing;
        int m_iAdvance;
    };

    // One code at every size slot; index = slot. Slots no record filled are zero.
    struct tMetricGroup {
        tMetric m_aSlot[kSlotCount];
    };

    // Loads name + "_<language>.png" as the page and name + "_<language>.fnt" as the metrics,
    // the language being the text table's. A missing or malformed .fnt gives an empty font whose
    // lookups return a zero metric; records that the file does not hold whole, or that name a
    // slot of 8 or more, are skipped.
    explicit Font(char const* name);
    ~Font();
    Font(Font const&) = delete;
    Font& operator=(Font const&) = delete;

    // The slot nearest the requested pixel size (ties to the lower slot) and, through scale,
    // requested size / slot size. Size stays below 32768.
    int GetFontSizeIndex(unsigned size, math::Fixed* scale) const;
    // The metric of code at slot, bits being the significant low bits of the code (7 for a
    // one-byte character, 11 for two bytes, 16 for three). A code the font lacks gets group 0's
    // metric (the first record's code); a font with no groups gives a zero metric. Never null.
    tMetric const* GetMetrics(unsigned short code, unsigned bits, unsigned slot) const;

    Texture* GetTexture() const { return m_pTexture; }
    Font* GetOutlineFont() const { return m_pOutlineFont; }
    char const* GetName() const { return m_sName; }
    // Header words.
    unsigned GetSlotCount() const;
    int GetSlotSize(unsigned slot) const;
    unsigned GetRecordCount() const;
    bool HasOutline() const { return m_aHeader[kOutlineFlag] != 0; }
    // The outline colour channel (0 red, 1 green, 2 blue) as stored: 0.0 to 1.0.
    float GetOutlineColor(unsigned channel) const;
    // The line box of a slot around the baseline, in pixels: top negative, bottom positive.
    int GetLineTop(unsigned slot) const { return m_aLineTop[slot % kSlotCount]; }
    int GetLineBottom(unsigned slot) const { return m_aLineBottom[slot % kSlotCount]; }
    unsigned GetGroupCount() const { return m_plMetricGroups->m_uiCount; }

    // Header offsets of the .fnt file.
    static constexpr unsigned kSlotCountOffset = 8;
    static constexpr unsigned kSlotSizeOffset = 12;
    static constexpr unsigned kRecordCountOffset = 20;
    static constexpr unsigned kOutlineFlag = 24;
    static constexpr unsigned kOutlineColorOffset = 28;

    Texture* m_pTexture;
    Wug::ExpList<tCodeChain>* m_plCodeChains;
    Wug::ExpList<tMetricGroup>* m_plMetricGroups;
    int m_aLineBottom[kSlotCount];
    int m_aLineTop[kSlotCount];
    char* m_sName;
    tCodeChain m_root;
    unsigned char m_aHeader[kHeaderBytes];
    Font* m_pOutlineFont;

private:
    // Reads the .fnt file into the header and the trie; false leaves the font empty.
    bool LoadMetrics(char const* path);
    void AddRecord(unsigned char const* record);
    int AppendChain();
    tCodeChain& Chain(int index) { return m_plCodeChains->m_pData[index]; }
    void StretchLineBoxes();
};

// Static members only; fonts are made and released on the game thread.
class FontManager {
public:
    struct tFontRes {
        Font* m_pFont;
        int m_iRefCount;
    };

    static constexpr unsigned kListGrow = 4;

    FontManager() = delete;

    // The registered font of that name (ignoring case, '\\' equal to '/'), its count raised; or
    // a new font registered with count 1. Never null.
    static Font* CreateFont(char const* name);
    // One reference back; the last deletes the font, and the registry list once it is empty.
    // A font the registry does not hold is left alone (a debug line).
    static void ReleaseFont(Font* font);
    // The count of a registered font; 0 when the registry does not hold it.
    static int GetRefCount(Font const* font);

    // Null while no font is registered; made on the heap current at the first CreateFont.
    static Wug::ExpList<tFontRes>* s_pList;
};

}  // namespace gfx
