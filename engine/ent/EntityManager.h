// The root of an entity tree: reads an entity file into itself or as a new child, writes the
// tree back, keeps the next entity Id above every Id it loaded, clears links to entities that
// are gone and picks the topmost visible 2D entity under a screen point.
//
// An entity file is XML: a top element "Game" (the manager, attribute version "1") or "node"
// (any other entity, attribute type = its type name), each holding one "properties" element
// and then one "node" per child saved with its parent.
#pragma once

#include "ent/Entity.h"

namespace ent {

class EntityManager : public Entity {
public:
    static unsigned const s_uiEntityManagerTypeID;
    // The next entity Id: every entity constructor takes it and counts it up.
    static int m_iCurrentEntityID;

    void SetDefaultName() override;
    char const* GetTypeName() const override { return "EntityManager"; }
    bool IsA(unsigned typeId) const override {
        return typeId == s_uiEntityManagerTypeID || Entity::IsA(typeId);
    }
    using Entity::IsA;
    unsigned GetTypeID() const override { return s_uiEntityManagerTypeID; }
    // Restarts the Id counter at 0, then deletes the tree.
    void Uninit() override;

    // Reads the file into the manager ("Game") or, as a child, adds its entity as the last
    // child; then raises the Id counter above every Id loaded and resolves links. A missing
    // file adds nothing. Always true.
    virtual bool Load(char const* path, bool asChild);
    // Writes root (the manager when null) as an entity file; false when a text could not be
    // written so that it reads back the same, or the file could not be written.
    bool Save(char const* path, Entity* root);

    // The entity of a "Game" (the manager) or "node" element and its subtree; null when the
    // element makes none (another name, or a type the factory cannot create).
    static Entity* ReadEntity(EntityManager* manager, xml::Element const* element,
                              Entity* parent);
    // A whole file as a sub-tree of its own: not saved with its parent, linked and loaded.
    static Entity* ReadEntity(EntityManager* manager, char const* path, Entity* parent);
    // One entity element and its saved subtree; false when something was refused.
    bool WriteEntity(xml::Writer* writer, Entity* entity);
    // Sets the links of a collected stream that name no entity of the tree to -1.
    void RemoveMissingLinks(PropertyStream* stream);
    // The next Id above the manager's own, every Id in the tree and every Id taken so far;
    // it stays at the largest Id when no larger one is left.
    void RaiseCurrentEntityID();
    // Raises value to the largest Id in the subtree, the entity included.
    static void GetMaxEntityID(Entity* entity, int& value);

    // The topmost visible 2D entity under the point: last child first, a child before its
    // parent; invisible entities hide their subtree.
    Entity* GetSelectedEntity(math::Vec2D const& point, bool pixelTest);
    static Entity* GetSelectedEntity(Entity* entity, math::Vec2D const& point, bool pixelTest);

    // Nodes nest at most this deep in a file; deeper ones are skipped with their content.
    static constexpr int kMaxDepth = 64;

private:
    static Entity* ReadNode(EntityManager* manager, xml::Element const* element, Entity* parent,
                            int depth);
};

}  // namespace ent
