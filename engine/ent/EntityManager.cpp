/*
 * Reads entity files into a tree, writes trees back and finds the entity under a point. ReadEntity
 * hands an element to ReadNode, which turns "Game" into the manager itself or "node" into a
 * factory-made entity attached to its parent. It then reads that element's properties, recurses
 * into child nodes with a depth bound and runs PreInit and PostInit around the children. Load and
 * the file form of ReadEntity finish a read by raising the Id counter or by linking and loading
 * the new subtree. WriteEntity is the mirror image: it collects each entity's properties, blanks
 * dangling links and writes the children saved with their parent, and Save wraps it in a file.
 */
#include "ent/EntityManager.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "ent/PropertyStream.h"
#include "io/IO_File.h"
#include "xml/Document.h"
#include "xml/Element.h"
#include "xml/Writer.h"

#include <climits>

namespace ent {

namespace {

// The top element of a file; null for a missing or empty one.
xml::Element const* TopElement(xml::Document const& document) {
    // The document root only wraps the file's top element, which is its first child.
    return document.m_pRoot != nullptr ? document.m_pRoot->IterateChildren(nullptr) : nullptr;
}

}  // namespace

// Takes the current value of the shared type counter and counts the counter up.
unsigned const EntityManager::s_uiEntityManagerTypeID = s_uiNumEntities++;
int EntityManager::m_iCurrentEntityID = 0;

void EntityManager::SetDefaultName() {
    SetNameFrom("EntityManager%d");
}

void EntityManager::Uninit() {
    // Reset before Entity::Uninit deletes the tree, so a later load starts its Ids from 0.
    m_iCurrentEntityID = 0;
    Entity::Uninit();
}

Entity* EntityManager::ReadEntity(EntityManager* const manager, xml::Element const* const element,
                                  Entity* const parent) {
    return ReadNode(manager, element, parent, 0);
}

Entity* EntityManager::ReadNode(EntityManager* const manager, xml::Element const* const element,
                                Entity* const parent, int const depth) {
    // The top element is depth 0, so 65 levels are read; a node at depth 65 is dropped together
    // with everything inside it.
    if (depth > kMaxDepth) {
        DebugPrintf("EntityManager: nodes nested deeper than %d are skipped\n", kMaxDepth);
        return nullptr;
    }
    Entity* target = nullptr;
    // A "Game" element reuses the manager and is never attached. With a null manager, as in Load
    // with asChild, target stays null and the whole file is skipped.
    if (str::cmp(element->m_pName, "Game") == 0) {
        target = manager;
    } else if (str::cmp(element->m_pName, "node") == 0) {
        char const* const type = element->GetAttribute("type");
        if (type == nullptr) {
            DebugPrintf("EntityManager: a node without a type is skipped\n");
        } else if (EntityFactory::m_pInstance != nullptr) {
            // A missing factory or a type name it cannot create leaves target null.
            target = EntityFactory::m_pInstance->Create(type);
        }
        // With no parent, as for a file's top node, the new entity is left unattached for the
        // caller to place.
        if (target != nullptr && parent != nullptr) {
            parent->AddChild(target);
        }
    }
    if (target == nullptr) {
        DebugPrintf("EntityManager: <%s> makes no entity; skipped\n", element->m_pName);
        return nullptr;
    }
    bool initialised = false;
    for (xml::Element const* child = element->IterateChildren(nullptr); child != nullptr;
         child = element->IterateChildren(child)) {
        if (str::cmp(child->m_pName, "properties") == 0) {
            target->ReadProperties(child);
        } else if (str::cmp(child->m_pName, "node") == 0) {
            // PreInit runs once, just before the first child node, so properties listed before the
            // children are already set when PreInit runs.
            if (!initialised) {
                target->PreInit();
                initialised = true;
            }
            // A child that is skipped returns null and is ignored, so its siblings are still read.
            ReadNode(manager, child, target, depth + 1);
        }
    }
    if (!initialised) {
        target->PreInit();
    }
    // Runs after every child's own PostInit, since each recursive ReadNode ends with one.
    target->PostInit();
    return target;
}

Entity* EntityManager::ReadEntity(EntityManager* const manager, char const* const path,
                                  Entity* const parent) {
    xml::Document document(path, false);
    xml::Element const* const top = TopElement(document);
    // A missing or empty file gives null and nothing is linked or loaded.
    Entity* const entity = top != nullptr ? ReadEntity(manager, top, parent) : nullptr;
    if (entity != nullptr) {
        // Set so that saving the parent does not write this file's contents inline.
        entity->m_bSaveWithParent = false;
        entity->InitLinks();
        entity->LoadToVRAM();
    }
    return entity;
}

bool EntityManager::Load(char const* const path, bool const asChild) {
    xml::Document document(path, false);
    if (xml::Element const* const top = TopElement(document)) {
        if (!asChild) {
            // The "Game" properties go to the manager itself and its nodes become the manager's
            // children; the return value is not needed.
            ReadEntity(this, top, nullptr);
        } else if (Entity* const entity = ReadEntity(nullptr, top, nullptr)) {
            AddChild(entity);
        }
    }
    // This runs even when the file was missing, which is why Load always reports true.
    RaiseCurrentEntityID();
    InitLinks();
    return true;
}

void EntityManager::RaiseCurrentEntityID() {
    // Starts from the current counter so it never goes down. For example, with the counter at 5
    // and the largest Id in the tree 12, it becomes 13; with the largest Id 3, it becomes 6.
    int top = m_iCurrentEntityID;
    if (m_iId > top) {
        top = m_iId;
    }
    for (unsigned i = 0; i < m_lChildren.m_uiCount; ++i) {
        GetMaxEntityID(m_lChildren[i], top);
    }
    // top + 1 would overflow an int, so the counter stays at INT_MAX.
    if (top == INT_MAX) {
        DebugPrintf("EntityManager: entity Ids have run out; new entities share the last\n");
        m_iCurrentEntityID = INT_MAX;
        return;
    }
    m_iCurrentEntityID = top + 1;
}

void EntityManager::GetMaxEntityID(Entity* const entity, int& value) {
    if (entity->m_iId > value) {
        value = entity->m_iId;
    }
    for (unsigned i = 0; i < entity->GetChildCount(); ++i) {
        GetMaxEntityID(entity->GetChild(i), value);
    }
}

void EntityManager::RemoveMissingLinks(PropertyStream* const stream) {
    for (unsigned i = 0; i < stream->GetPropertyCount(); ++i) {
        Property* const property = stream->GetProperty(i);
        // Links of -1 are left alone; any other Id that GetChildByID cannot find is saved as -1
        // instead of pointing at nothing when read back.
        if (property->GetType() == kPropertyLink && property->GetInt() >= 0 &&
            GetChildByID(property->GetInt()) == nullptr) {
            property->SetString("-1");
        }
    }
}

bool EntityManager::WriteEntity(xml::Writer* const writer, Entity* const entity) {
    if (entity == this) {
        // These attributes are the ones ReadNode expects: the manager is written as "Game" and
        // every other entity as "node" with its type name.
        writer->WriteElement("Game", false, "version", "1", nullptr, nullptr, nullptr, nullptr);
    } else {
        writer->WriteElement("node", false, "type", entity->GetTypeName(), nullptr, nullptr,
                             nullptr, nullptr);
    }
    writer->WriteLineBreak();
    PropertyStream stream(PropertyStream::kCollect);
    entity->Serialize(&stream);
    // Only the collected stream is changed, so only what is written loses the dangling links.
    RemoveMissingLinks(&stream);
    writer->WriteElement("properties", false, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr);
    writer->WriteLineBreak();
    bool written = stream.WriteToXML(writer);
    writer->WriteClosingTag("properties");
    writer->WriteLineBreak();
    for (unsigned i = 0; i < entity->GetChildCount(); ++i) {
        Entity* const child = entity->GetChild(i);
        if (child->m_bSaveWithParent) {
            // The recursive call comes first so that every child is still written after an earlier
            // failure; with written first, && would skip it.
            written = WriteEntity(writer, child) && written;
        }
    }
    writer->WriteClosingTag(entity == this ? "Game" : "node");
    writer->WriteLineBreak();
    return written && !writer->HasFailed();
}

bool EntityManager::Save(char const* const path, Entity* const root) {
    io::File* const file = io::File::Open(path, io::File::kWriteBinary, false);
    if (file == nullptr) {
        DebugPrintf("EntityManager: cannot write %s\n", path);
        return false;
    }
    bool written;
    {
        xml::Writer writer(file);
        written = WriteEntity(&writer, root != nullptr ? root : this);
    }
    bool const closed = io::File::Close(file);
    if (!written) {
        DebugPrintf("EntityManager: %s holds a text that cannot be read back\n", path);
    }
    // True only when both the tree was written and the file closed.
    return written && closed;
}

Entity* EntityManager::GetSelectedEntity(math::Vec2D const& point, bool const pixelTest) {
    // An invisible manager hides the whole tree.
    if (!m_bVisible) {
        return nullptr;
    }
    // Goes from the last child to the first, so a later sibling wins where two overlap.
    for (unsigned i = m_lChildren.m_uiCount; i-- > 0;) {
        if (Entity* const found = GetSelectedEntity(m_lChildren[i], point, pixelTest)) {
            return found;
        }
    }
    return nullptr;
}

Entity* EntityManager::GetSelectedEntity(Entity* const entity, math::Vec2D const& point,
                                         bool const pixelTest) {
    if (entity == nullptr || !entity->m_bVisible) {
        return nullptr;
    }
    // Children are tried before the entity itself, and children of a non-2D entity are still
    // searched.
    for (unsigned i = entity->GetChildCount(); i-- > 0;) {
        if (Entity* const found = GetSelectedEntity(entity->GetChild(i), point, pixelTest)) {
            return found;
        }
    }
    // Only 2D entities can be hit, with IsSelected deciding by box or by pixel.
    if (entity->IsA(Entity2D::s_uiEntity2DTypeID) &&
        static_cast<Entity2D*>(entity)->IsSelected(point, pixelTest)) {
        return entity;
    }
    return nullptr;
}

}  // namespace ent
