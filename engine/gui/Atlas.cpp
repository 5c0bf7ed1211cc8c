// The atlas cache: atlas documents parsed once and counted by their users, and the lookup of
// named entries with their rectangles.
#include "gui/Atlas.h"

#include "LayoutText.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "core/Hash.h"
#include "xml/Document.h"
#include "xml/Element.h"

namespace gui {

using layout::DataOf;

// Null until an image view first reads an atlas entry.
Atlas* Atlas::m_pInstance = nullptr;

namespace {

// The root's first child is taken as the atlas's top element; a document with no root gives null,
// which callers treat as no atlas.
xml::Element const* TopElement(xml::Document const* const document) {
    return document->m_pRoot != nullptr ? document->m_pRoot->m_pChild : nullptr;
}

// The "image" of the document's top-level element, or null.
char const* ImagePath(xml::Document const* const document) {
    xml::Element const* const top = TopElement(document);
    return top != nullptr ? top->GetAttribute("image") : nullptr;
}

bool HasName(xml::Element const* const element, char const* const name) {
    // An element without a "name" never matches.
    char const* const own = element->GetAttribute("name");
    return own != nullptr && str::cmp(own, name) == 0;
}

void FreeRecord(Atlas::tAtlasInfo* const record) {
    // Everything a record owns goes with it: the parsed document, which holds every texture path
    // handed out for it, and the path copy.
    delete record->m_pDocument;
    delete[] record->m_sPath;
    delete record;
}

}  // namespace

bool FillAtlasInfo(xml::Element const* const entry, Atlas::sAtlasImageInfo* const info) {
    // Only the entry's first child element is read as the rectangle.
    xml::Element const* const rectangle = entry->m_pChild;
    if (rectangle == nullptr) {
        return false;
    }
    auto read = [rectangle](char const* const name) {
        char const* const text = rectangle->GetAttribute(name);
        // A missing edge reads as 0.
        return text != nullptr ? layout::ReadDecimal(text) : math::Fixed(0);
    };
    info->m_fLeft = read("left");
    info->m_fTop = read("top");
    info->m_fRight = read("right");
    info->m_fBottom = read("bottom");
    // Derived from the edges: a left of 16 and a right of 48 give a width of 32.
    info->m_fWidth = info->m_fRight - info->m_fLeft;
    info->m_fHeight = info->m_fBottom - info->m_fTop;
    return true;
}

// The default filler can be replaced through m_pFill, which GetImageInfo calls for every found
// entry.
Atlas::Atlas() : m_lAtlases(nullptr), m_pFill(FillAtlasInfo) {}

Atlas::~Atlas() {
    for (Wug::ListIterator it = m_lAtlases.First(); !it.IsEnd(); ++it) {
        FreeRecord(DataOf<tAtlasInfo>(it));
    }
    // Cleared after freeing, so the list holds no pointers to deleted records.
    m_lAtlases.Clear();
}

Atlas::tAtlasInfo* Atlas::GetAtlasInfoStruct(unsigned const key) const {
    // A linear scan, so the first record added with that key wins.
    for (Wug::ListIterator it = m_lAtlases.First(); !it.IsEnd(); ++it) {
        if (DataOf<tAtlasInfo>(it)->m_uiKey == key) {
            return DataOf<tAtlasInfo>(it);
        }
    }
    return nullptr;
}

// The hash is the fast key; the path decides, since two paths may share a hash.
Atlas::tAtlasInfo* Atlas::GetAtlasInfoStruct(char const* const path) const {
    if (path == nullptr) {
        return nullptr;
    }
    // Seed 0, matching the key that LoadAtlas stores.
    unsigned const key = Wug::StringToHash(path, 0);
    for (Wug::ListIterator it = m_lAtlases.First(); !it.IsEnd(); ++it) {
        tAtlasInfo* const record = DataOf<tAtlasInfo>(it);
        if (record->m_uiKey == key && str::cmp(record->m_sPath, path) == 0) {
            return record;
        }
    }
    return nullptr;
}

char const* Atlas::LoadAtlas(char const* const path) {
    if (path == nullptr) {
        return nullptr;
    }
    if (tAtlasInfo* const record = GetAtlasInfoStruct(path)) {
        // A second load of a path reuses the parsed document and counts one more reference; the
        // returned path points into that document.
        char const* const image = ImagePath(record->m_pDocument);
        if (image != nullptr) {
            ++record->m_iRefCount;
        }
        return image;
    }
    xml::Document* const document = new xml::Document(path, false);
    char const* const image = ImagePath(document);
    // A document without an image is deleted and not cached, so a later load of the path parses it
    // again.
    if (image == nullptr) {
        DebugPrintf("gui::Atlas: %s names no image on its top element\n", path);
        delete document;
        return nullptr;
    }
    // A new record starts with one reference and its own copy of the path.
    m_lAtlases.PushBack(new tAtlasInfo{1, document, Wug::StringToHash(path, 0), str::dup(path)});
    return image;
}

xml::Element const* Atlas::RecursiveSearchChild(xml::Element const* element,
                                                char const* const name) {
    // A loop rather than a recursion: a deep chain of first children costs no stack.
    for (element = element->m_pChild; element != nullptr; element = element->m_pChild) {
        // The element passed in is not tested itself, only its first child, that child's first
        // child, and so on.
        if (HasName(element, name)) {
            return element;
        }
    }
    return nullptr;
}

bool Atlas::GetImageInfo(char const* const path, char const* const name,
                         sAtlasImageInfo* const info) const {
    tAtlasInfo const* const record = GetAtlasInfoStruct(path);
    // An unknown path, or an atlas with no top element, finds nothing.
    xml::Element const* const top = record != nullptr ? TopElement(record->m_pDocument) : nullptr;
    if (top == nullptr || name == nullptr) {
        return false;
    }
    xml::Element const* const first = top->m_pChild;
    for (xml::Element const* child = first; child != nullptr;
         child = child->m_pNext != first ? child->m_pNext : nullptr) {
        xml::Element const* found = nullptr;
        if (HasName(child, name)) {
            found = child;
        } else if (xml::Element const* const firstChild = child->m_pChild) {
            // Each top-level child is tried by its own name, then its first child, then that
            // child's chain of first children; for top > group > a > b, the entry b is found under
            // group.
            found = HasName(firstChild, name) ? firstChild : RecursiveSearchChild(firstChild, name);
        }
        if (found != nullptr) {
            // An entry that has no rectangle is not taken for found.
            return m_pFill(found, info);
        }
    }
    return false;
}

void Atlas::UnloadAtlas(char const* const path) {
    tAtlasInfo* const record = GetAtlasInfoStruct(path);
    if (record == nullptr) {
        return;
    }
    // Unload must be called once for each successful LoadAtlas; at zero the record is removed and
    // freed, and texture paths returned for it no longer point anywhere valid.
    if (--record->m_iRefCount <= 0) {
        m_lAtlases.Remove(record);
        FreeRecord(record);
    }
}

}  // namespace gui
