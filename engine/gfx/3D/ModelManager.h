// The model cache: builds models from their description files and shares them by key with a
// reference count, so that several actors can show one model.
#pragma once

#include "core/LinkedList.h"

namespace io {
class File;
}

namespace gfx {

class Model;

class ModelManager {
public:
    struct tEntry {
        unsigned m_uiKeyHash;
        char* m_sKey;     // owned; compared as well as the hash, which can collide
        Model* m_pModel;  // owned
        bool m_bCacheable;
        int m_iRefCount;
    };

    // The engine build stores the instance in m_pInstance; the constructor does not.
    ModelManager();
    // Deletes every cached model, shared or not.
    virtual ~ModelManager();
    ModelManager(ModelManager const&) = delete;
    ModelManager& operator=(ModelManager const&) = delete;

    // The model of the description file at path (by the game's file lookup). With cache set a
    // cacheable model of the same key is shared. Never null: a missing or broken description
    // gives an empty model and a debug line.
    Model* Load(char const* path, bool cache);
    // The same for a description the caller has opened; name is the key. The file is read and
    // closed, also on a cache hit. extra is not used.
    Model* Load(io::File* file, char const* name, bool cache, char const* extra);
    // One reference back; the model is deleted at zero. A model no entry holds is ignored.
    void Unload(Model* model);
    // Drops the first entry of that key outright.
    void Unload(char const* key);

    // The entry holding the model, or null (for tests and tools).
    tEntry const* FindEntry(Model const* model) const;
    int GetEntryCount() const { return m_lEntries.GetCount(); }

    static ModelManager* m_pInstance;

private:
    Model* Find(char const* key);
    Model* Build(io::File* file, char const* path, char const* key, bool cache, bool pathForm);
    void Drop(Wug::ListIterator const& it);

    Wug::LinkedList m_lEntries;  // of owned tEntry*, in load order
};

}  // namespace gfx
