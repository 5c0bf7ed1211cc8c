// gui::Atlas, the cache of atlas files: an atlas names one texture and the rectangles of named
// pictures inside it, so that many small pictures of a screen share one texture.
#pragma once

#include "core/LinkedList.h"
#include "math/Fixed.h"

namespace xml {
class Document;
struct Element;
}  // namespace xml

namespace gui {

class Atlas {
public:
    // One entry's rectangle in texture pixels.
    struct sAtlasImageInfo {
        math::Fixed m_fLeft;
        math::Fixed m_fTop;
        math::Fixed m_fRight;
        math::Fixed m_fBottom;
        math::Fixed m_fWidth;   // right - left
        math::Fixed m_fHeight;  // bottom - top
    };

    // One cached atlas file.
    struct tAtlasInfo {
        int m_iRefCount;
        xml::Document* m_pDocument;  // owned
        unsigned m_uiKey;            // Wug::StringToHash of the path, seed 0
        char* m_sPath;               // heap copy: two paths of one hash are two atlases
    };

    // Fills info from the entry's first child element; false when the entry has none.
    typedef bool (*FillFunc)(xml::Element const* entry, sAtlasImageInfo* info);

    Atlas();
    // Deletes every cached document; texture paths handed out become invalid.
    ~Atlas();
    Atlas(Atlas const&) = delete;
    Atlas& operator=(Atlas const&) = delete;

    // The atlas's texture path (owned by the cached document) with one more reference; null,
    // with nothing cached or counted, for a missing file or one without an "image" on its
    // top-level element.
    char const* LoadAtlas(char const* path);
    // Whether the loaded atlas of that path has the entry (names match exactly); info is filled
    // only when it has.
    bool GetImageInfo(char const* path, char const* name, sAtlasImageInfo* info) const;
    // One reference back; the last removes the atlas from the cache.
    void UnloadAtlas(char const* path);
    // The first record with that key, whatever its path; null when there is none.
    tAtlasInfo* GetAtlasInfoStruct(unsigned key) const;
    // The record of that path: its key, then the path itself, must match.
    tAtlasInfo* GetAtlasInfoStruct(char const* path) const;

    // Made on demand by the image view; deleted with the engine's services.
    static Atlas* m_pInstance;

private:
    // Below the top level only first children are searched, down the chain of first children.
    static xml::Element const* RecursiveSearchChild(xml::Element const* element, char const* name);

    Wug::LinkedList m_lAtlases;  // of tAtlasInfo*, owned
    FillFunc m_pFill;
};

// Reads "left", "top", "right" and "bottom" (decimals) from the entry's first child element.
bool FillAtlasInfo(xml::Element const* entry, Atlas::sAtlasImageInfo* info);

}  // namespace gui
