// The objects of an editable 2D scene: a tree of named, numbered nodes that update and draw
// themselves each frame and describe their settings through a property stream, so that an
// entity file can save and restore them. Entity2D adds a position, a pivot, a rotation and the
// hit test; EntityFactory makes entities by type name for the reader of entity files.
#pragma once

#include "core/List.h"
#include "math/Box.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"

namespace xml {
struct Element;
class Writer;
}  // namespace xml

namespace ent {

class PropertyStream;

// The next free type number: every entity class takes one when the module starts.
extern unsigned s_uiNumEntities;

class Entity {
public:
    // The type number of Entity itself, which every class's IsA accepts: any entity.
    static constexpr unsigned kAnyType = 0xFFFFFFFFu;
    static constexpr unsigned kNameSize = 32;
    static constexpr unsigned kGrow = 64;

    // Takes the next entity Id and the name "Entity<Id>", whatever the class.
    Entity();
    // Frees the child list only: children are deleted by Uninit.
    virtual ~Entity();
    Entity(Entity const&) = delete;
    Entity& operator=(Entity const&) = delete;

    virtual void PreInit() {}
    virtual void PostInit() {}
    virtual void LoadToVRAM();
    virtual void Update(math::Fixed dt);
    virtual void Render();
    virtual void UnloadFromVRAM();
    // Uninit and delete every child, in order.
    virtual void Uninit();
    virtual void Reload() {}
    virtual void InitLinks();
    virtual void SetDefaultName();
    virtual void Serialize(PropertyStream* stream);
    virtual char const* GetTypeName() const { return "Entity"; }
    virtual bool IsA(unsigned typeId) const { return typeId == kAnyType; }
    // True only for the entity's own type name.
    virtual bool IsA(char const* typeName) const;
    virtual unsigned GetTypeID() const { return kAnyType; }
    // Takes the child from its former parent (keeping the order there) and appends it.
    virtual void AddChild(Entity* child);
    virtual unsigned GetVRAMSize() { return 0; }

    // The child's parent is cleared even when it was not a child.
    void RemoveChild(Entity* child, bool keepOrder);
    // Places the child right after the sibling, or first when the sibling is not a child.
    void AddChildBefore(Entity* child, Entity* sibling);
    // The direct child of that name, else a new one of the type made by the factory (null when
    // there is no factory or it cannot make the type), named, added and initialised.
    Entity* AddAutoChild(char const* typeName, char const* name);
    // Depth-first over the descendants (not the entity itself); null when none matches.
    Entity* GetChildByID(int id);
    Entity* GetChildByName(char const* name);
    // The entity or its nearest ancestor of the type; null when none is.
    Entity* FindPrecursor(unsigned typeId);
    Entity* FindPrecursor(char const* typeName);
    // The entity or its first descendant of the type, depth-first; null when none is.
    Entity* FindSuccessor(unsigned typeId);
    Entity* FindSuccessor(char const* typeName);

    bool WriteProperties(xml::Writer* writer);
    void ReadProperties(xml::Element const* element);

    unsigned GetChildCount() const { return m_lChildren.m_uiCount; }
    Entity* GetChild(unsigned i) const { return m_lChildren[i]; }

    Entity* m_pParent = nullptr;
    Wug::List<Entity*> m_lChildren;
    bool m_bVisible = true;
    int m_iId;
    char m_aName[kNameSize];
    bool m_bEnabled = true;
    // An entity file written for the parent includes this child.
    bool m_bSaveWithParent = true;
    // The last LoadToVRAM or UnloadFromVRAM; nothing reads it.
    bool m_bInVRAM = false;

protected:
    // The name from a pattern with one %d for the Id, bounded to the name's buffer.
    void SetNameFrom(char const* pattern);
};

class Entity2D : public Entity {
public:
    static unsigned const s_uiEntity2DTypeID;

    void SetDefaultName() override;
    void Serialize(PropertyStream* stream) override;
    char const* GetTypeName() const override { return "Entity2D"; }
    bool IsA(unsigned typeId) const override {
        return typeId == s_uiEntity2DTypeID || Entity::IsA(typeId);
    }
    using Entity::IsA;
    unsigned GetTypeID() const override { return s_uiEntity2DTypeID; }

    virtual void Translate(math::Vec2D const& by) { m_vPos += by; }
    virtual math::Vec2D& GetPosition() { return m_vPos; }
    virtual void SetPosition(math::Vec2D const& pos) { m_vPos = pos; }
    virtual void SetRotation(math::Fixed radians) { m_fRotation = radians; }
    virtual void SetPivot(math::Vec2D const& pivot) { m_vPivot = pivot; }
    // Screen positions: the parent's absolute position counts while the parents are 2D.
    virtual void SetAbsolutePosition(math::Vec2D const& pos);
    virtual math::Vec2D GetAbsolutePosition();
    // Screen coordinates, unrotated: here the absolute position give or take 10 pixels.
    virtual Box GetObjectBox();
    virtual math::Fixed GetObjectScaleX() { return 1; }
    virtual math::Fixed GetObjectScaleY() { return 1; }
    // x, y in the object's own pixels.
    virtual bool IsPixelTransparent(int, int) { return false; }
    // The screen point, turned back by the rotation about the absolute position, lies in the
    // object box (edges included) and, with the pixel test, on a pixel that is not transparent.
    virtual bool IsSelected(math::Vec2D const& point, bool pixelTest);

    math::Vec2D m_vPos = math::Vec2D::ZERO;  // relative to the parent
    math::Vec2D m_vPivot = math::Vec2D::ZERO;
    math::Fixed m_fRotation;  // radians; degrees in the stream
    bool m_bKeepInRAM = true;
    // m_bKeepInRAM as it was when the properties were last applied.
    bool m_bKeepInRAMApplied = true;
};

// A kind of node that has a type number but no class.
struct GroupNode {
    static unsigned const s_uiGroupNodeTypeID;
};

class EntityFactory {
public:
    struct CreationInfo {
        char const* m_sTypeName;  // not owned
        Entity* (*m_pCreate)();
        char const* m_sGroupName;  // not owned: groups the types in an editor's list
    };

    EntityFactory() : m_lTypes(Entity::kGrow) {}

    // The names are kept, not copied.
    void Register(char const* typeName, Entity* (*create)(), char const* groupName);
    // A new, default-named entity of the first registration of that exact name; null when
    // none has it.
    Entity* Create(char const* typeName);
    // Null past the end.
    char const* GetTypeName(unsigned index) const;
    char const* GetGroupName(unsigned index) const;

    Wug::List<CreationInfo> m_lTypes;

    // The factory in use, made and filled by the host; none until then.
    static EntityFactory* m_pInstance;
};

}  // namespace ent
