// Model description files and the model cache.
#include "gfx/3D/ModelManager.h"

#include "base/Debug.h"
#include "core/Hash.h"
#include "base/Str.h"
#include "gfx/3D/Animation.h"
#include "gfx/3D/Model.h"
#include "io/IO_File.h"
#include "xml/Document.h"

#include <cstdio>

namespace gfx {

// Starts null; the constructor leaves it alone, so it is null until something outside this class
// stores the instance.
ModelManager* ModelManager::m_pInstance = nullptr;

namespace {

constexpr unsigned kPackingBufferSize = 256;

// "position shift,texture shift" into format; false, with a debug line, for a text without two
// numbers or with a shift outside 0 to 14.
bool ReadPacking(char const* const text, sVertexFormat& format) {
    // The attribute is copied so that the comma can be overwritten with a terminator without
    // changing the element's text.
    char buffer[kPackingBufferSize];
    str::cpy(buffer, sizeof(buffer), text);
    char* const comma = str::sub(buffer, ",");
    if (comma == nullptr) {
        DebugPrintf("gfx::ModelManager: packing \"%s\" is not two numbers; no packing\n", buffer);
        return false;
    }
    *comma = '\0';
    // For "3,8" the position shift is 3 and the texture shift is 8; "12,15" is refused because 15
    // is above kMaxVertexShift, and format keeps its earlier values.
    int const position = str::toInt(buffer);
    int const texture = str::toInt(comma + 1);
    if (position < 0 || position > static_cast<int>(kMaxVertexShift) || texture < 0 ||
        texture > static_cast<int>(kMaxVertexShift)) {
        DebugPrintf("gfx::ModelManager: packing shifts %d,%d refused; shifts run from 0 to 14\n",
                    position, texture);
        return false;
    }
    format.m_uiPositionShift = static_cast<std::uint16_t>(position);
    format.m_uiTextureShift = static_cast<std::uint16_t>(texture);
    // The original attribute text is printed, not the buffer, which now ends at the comma.
    std::printf("Model has packing set to %s \n", text);
    return true;
}

}  // namespace

ModelManager::ModelManager() : m_lEntries(nullptr) {}

// Entries are deleted whatever their reference counts are, so any Model pointer still held
// elsewhere dangles after this.
ModelManager::~ModelManager() {
    for (Wug::ListIterator it = m_lEntries.First(); !it.IsEnd(); ++it) {
        tEntry* const entry = static_cast<tEntry*>(*it);
        delete entry->m_pModel;
        delete[] entry->m_sKey;
        delete entry;
    }
}

// The hash only rules out entries quickly; the key text is still compared because hashes can
// collide. Entries loaded without caching are skipped, so they are never shared. A hit counts as a
// new reference.
Model* ModelManager::Find(char const* const key) {
    unsigned const hash = Wug::StringToHash(key, 0);
    for (Wug::ListIterator it = m_lEntries.First(); !it.IsEnd(); ++it) {
        tEntry* const entry = static_cast<tEntry*>(*it);
        if (entry->m_bCacheable && entry->m_uiKeyHash == hash &&
            str::cmp(entry->m_sKey, key) == 0) {
            ++entry->m_iRefCount;
            return entry->m_pModel;
        }
    }
    return nullptr;
}

// A null path becomes the key "", so every null path shares one key. A load with cache off still
// adds an entry, which is how Unload(Model*) can find and delete that model later.
Model* ModelManager::Load(char const* const path, bool const cache) {
    char const* const key = path != nullptr ? path : "";
    if (cache) {
        if (Model* const model = Find(key)) {
            return model;
        }
    }
    return Build(nullptr, path, key, cache, true);
}

Model* ModelManager::Load(io::File* const file, char const* const name, bool const cache,
                          char const*) {
    char const* const key = name != nullptr ? name : "";
    if (cache) {
        if (Model* const model = Find(key)) {
            // Nobody else holds the file: it is closed here rather than left open.
            io::File::Close(file);
            return model;
        }
    }
    return Build(file, nullptr, key, cache, false);
}

Model* ModelManager::Build(io::File* const file, char const* const path, char const* const key,
                           bool const cache, bool const pathForm) {
    // The path form reads the description by file name; the file form reads the open file, with
    // the key as its name.
    xml::Document const document =
        pathForm ? xml::Document(path != nullptr ? path : "", false) : xml::Document(file, key);
    // Only the first child of the root is read. A description without one still builds a model,
    // with no POD path and no animations.
    xml::Element const* const top = document.m_pRoot->IterateChildren(nullptr);
    char const* podPath = nullptr;
    bool relative = true;
    sVertexFormat packing{0, 0};
    bool packed = false;
    if (top == nullptr) {
        DebugPrintf("gfx::ModelManager: the model description %s is empty\n", key);
    } else {
        podPath = top->GetAttribute("model");
        if (podPath == nullptr) {
            DebugPrintf("gfx::ModelManager: the model description %s names no model\n", key);
        }
        if (char const* const text = top->GetAttribute("packing")) {
            packed = ReadPacking(text, packing);
        }
        // append_path is read only in the file form. If it is missing, the POD path goes through
        // the game's lookup; the path form always uses the lookup.
        if (!pathForm) {
            char const* const append = top->GetAttribute("append_path");
            relative = append == nullptr || str::toBool(append);
        }
    }
    // An empty material gives one material per POD material. The packing pointer is null when the
    // attribute is absent or was refused, so the model keeps its own default packing.
    Model* const model =
        new Model(podPath, Wug::sptr<Material>(), packed ? &packing : nullptr, relative);
    if (top != nullptr) {
        // Each anim child adds one animation in document order. A child lacking start or end is
        // skipped and the rest are still read.
        for (xml::Element const* anim = top->IterateChildren(nullptr, "anim"); anim != nullptr;
             anim = top->IterateChildren(anim, "anim")) {
            char const* const start = anim->GetAttribute("start");
            char const* const end = anim->GetAttribute("end");
            if (start == nullptr || end == nullptr) {
                DebugPrintf("gfx::ModelManager: an animation of %s lacks its start or end\n", key);
                continue;
            }
            char const* const loop = anim->GetAttribute("loop");
            // Looping is the default: only a loop attribute whose text compares equal to "false"
            // turns it off.
            bool const loops = loop == nullptr || str::cmp(loop, "false") != 0;
            model->AddAnim(new Animation(anim->GetAttribute("name"), str::toFlt(start),
                                         str::toFlt(end), loops));
        }
    }
    // The key is duplicated because the caller's string may not outlive the entry. The cache flag
    // is stored so that Find can skip uncacheable entries, and the count starts at 1 for this
    // caller.
    m_lEntries.PushBack(new tEntry{Wug::StringToHash(key, 0), str::dup(key), model, cache, 1});
    return model;
}

// The node is unlinked before the model is deleted.
void ModelManager::Drop(Wug::ListIterator const& it) {
    tEntry* const entry = static_cast<tEntry*>(*it);
    m_lEntries.Remove(it);
    delete entry->m_pModel;
    delete[] entry->m_sKey;
    delete entry;
}

void ModelManager::Unload(Model* const model) {
    for (Wug::ListIterator it = m_lEntries.First(); !it.IsEnd(); ++it) {
        tEntry* const entry = static_cast<tEntry*>(*it);
        if (entry->m_pModel == model) {
            // The model is deleted only when the last reference is given back; earlier calls only
            // lower the count.
            if (--entry->m_iRefCount <= 0) {
                Drop(it);
            }
            return;
        }
    }
}

// The reference count is not consulted, and cacheable and uncacheable entries are both matched;
// only the first entry with this key is dropped.
void ModelManager::Unload(char const* const key) {
    unsigned const hash = Wug::StringToHash(key, 0);
    for (Wug::ListIterator it = m_lEntries.First(); !it.IsEnd(); ++it) {
        tEntry* const entry = static_cast<tEntry*>(*it);
        if (entry->m_uiKeyHash == hash && str::cmp(entry->m_sKey, key != nullptr ? key : "") == 0) {
            Drop(it);
            return;
        }
    }
}

ModelManager::tEntry const* ModelManager::FindEntry(Model const* const model) const {
    for (Wug::ListIterator it = m_lEntries.First(); !it.IsEnd(); ++it) {
        tEntry const* const entry = static_cast<tEntry const*>(*it);
        if (entry->m_pModel == model) {
            return entry;
        }
    }
    return nullptr;
}

}  // namespace gfx
