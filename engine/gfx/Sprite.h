// gfx::Sprite: the object through which game code owns an animated sprite instance (a position,
// the instance handle and a few flags, nearly every operation forwarded to the sprite manager),
// the registry of entity types that creates sprites by type name, and typed named properties.
#pragma once

#include "core/List.h"
#include "gfx/SpriteManager.h"
#include "gfx/State.h"
#include "math/Box.h"
#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Matrix4.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"

class Walk;

namespace gfx {

class TexturedQuad;

class Sprite {
public:
    enum ePropertyType {
        kPropertyFloat = 0,
        kPropertyInt = 1,
        kPropertyString = 2,
        kPropertyList = 3,
        kPropertySlider = 4,
    };

    // A named value that editors and level loaders fill and copy. The name belongs to whoever
    // built the property; next chains properties for their builders.
    struct tProperty {
        explicit tProperty(char const* name) : m_sName(name) {}
        virtual ~tProperty() {}
        tProperty(tProperty const&) = delete;
        tProperty& operator=(tProperty const&) = delete;
        virtual ePropertyType GetType() const = 0;
        // Copies from a property of the same kind; another kind changes nothing.
        virtual void Copy(tProperty const* from) = 0;

        char const* m_sName;
        tProperty* m_pNext = nullptr;
    };
    struct tFltProperty : tProperty {
        using tProperty::tProperty;
        ePropertyType GetType() const override { return kPropertyFloat; }
        void Copy(tProperty const* from) override;
        math::Fixed m_fValue;
    };
    struct tIntProperty : tProperty {
        using tProperty::tProperty;
        ePropertyType GetType() const override { return kPropertyInt; }
        void Copy(tProperty const* from) override;
        int m_iValue = 0;
    };
    // Owns its text, a heap string or null.
    struct tStringProperty : tProperty {
        using tProperty::tProperty;
        ~tStringProperty() override;
        ePropertyType GetType() const override { return kPropertyString; }
        // Frees the old text and takes a copy of from's (on the current heap).
        void Copy(tProperty const* from) override;
        char* m_sValue = nullptr;
    };
    // A choice among item texts owned elsewhere; only the selection is copied.
    struct tListProperty : tProperty {
        explicit tListProperty(char const* name) : tProperty(name), m_lItems(16) {}
        ePropertyType GetType() const override { return kPropertyList; }
        void Copy(tProperty const* from) override;
        int m_iSelected = 0;
        Wug::List<char*> m_lItems;
    };
    struct tSliderProperty : tProperty {
        using tProperty::tProperty;
        ePropertyType GetType() const override { return kPropertySlider; }
        void Copy(tProperty const* from) override;
        int m_iValue = 0;
        int m_iRange = 10;
    };

    typedef Sprite* (*CreateFunc)(char const* pack);
    typedef void (*RegisterFunc)();

    struct tEntity {
        char* m_sName;  // heap copy
        CreateFunc m_pCreate;
    };

    // A sprite for an instance that already exists; Link makes the instance follow it.
    explicit Sprite(unsigned handle);
    Sprite(Sprite const&) = delete;
    Sprite& operator=(Sprite const&) = delete;

    virtual char const* GetEntity() const { return "Sprite"; }
    virtual unsigned GetEntityType() { return s_uiSpriteType; }
    // Destroys the instance, then frees the property list (not the properties).
    virtual ~Sprite();
    virtual void Update(math::Fixed dt);
    virtual void PartitionedUpdate(math::Fixed) {}
    // Nothing while hidden.
    virtual void Draw() const;
    virtual void Spawn() {}
    virtual void Save() {}
    virtual void SetAnim(char const* name) const;
    virtual void SetAnim(unsigned tag) const;
    virtual Box GetBox() const;
    virtual Box GetCustomBox() const;
    virtual Box GetStaticCustomBox() const;
    virtual bool HasCustomBox() const;
    virtual Box GetDrawBox() const { return GetBox(); }

    // The parts follow the position without time passing.
    void UpdatePos();
    // The last anim of part 0 with that name (ignoring case) or tag; -1 when none has it.
    int GetAnimIndex(char const* name) const;
    int GetAnimIndex(unsigned tag) const;
    // The name, in part, of the anim number that GetAnimIndex(tag) finds; "" when none.
    char const* GetAnimNameWithTag(unsigned tag, unsigned part) const;
    char const* GetAnimName(unsigned anim, unsigned part) const;
    unsigned GetAnims(unsigned part) const;
    // The first property with that name, ignoring case; null when there is none.
    tProperty* GetPropertyByName(char const* name) const;
    // Whether the point (screen pixels) hits a visible pixel of part 0's frame.
    bool IsPointInside(math::Vec2D point) const;
    // Whether part 0's frame pixel (x, y) of the stored image is not fully transparent. Without
    // pixel data in memory (pages free theirs after upload) every point inside counts.
    bool GetTextureAlpha(int x, int y) const;

    // Forwarded to the sprite manager with the sprite's handle.
    TexturedQuad* GetQuad(unsigned part) const;
    int GetVRAMSize() const;
    void UnloadFromVRAM() const;
    void LoadToVRAM(bool keep) const;
    bool IsLooping(unsigned part) const;
    math::Fixed GetTilt() const;
    void SetTilt(math::Fixed angle) const;
    void SetTiltOrigin(math::Vec2D const& origin) const;
    math::Fixed GetAnimStatus() const;
    bool HasAnimationFinished(unsigned part) const;
    bool IsPlaying() const;
    void SetParallaxOrigin(math::Vec2D const& origin) const;
    math::Vec2D GetScale() const;
    void SetScale(math::Vec2D const& scale) const;
    void SetParallax(math::Fixed factor) const;
    void SetTransform(math::Matrix4 const& transform) const;
    void SetMdlViewType(State::eMdlViewType type) const;
    void SetIgnoreOffset(bool on) const;
    void SetAdditive(bool on) const;
    void SetABlend(bool on) const;
    void SetATest(bool on) const;
    void SetStencil(bool on) const;
    void SetZWrite(bool on) const;
    void SetZTest(bool on) const;
    void SetZFunc(State::eDepthFunc function) const;
    void SetColor(Color4 const& color) const;
    char const* GetXMLName() const;
    void Flip(bool on) const;
    char const* GetPartName(unsigned part) const;
    unsigned GetParts() const;
    math::Vec2D GetRelativeAnchorPos(unsigned part, unsigned anchor) const;
    math::Vec2D GetAnchorPos(unsigned part, unsigned anchor) const;
    int AnchorExists(unsigned part, char const* name) const;
    int GetAnchorIndex(unsigned part, char const* name) const;
    int GetPartIndex(char const* name) const;
    unsigned GetLastFrame(unsigned part) const;
    unsigned GetCurrentFrame(unsigned part) const;
    Walk* GetCurrentWalk(unsigned part) const;
    int GetCurrentAnimTag(unsigned part) const;
    unsigned GetCurrentAnim(unsigned part) const;
    void SetPartAnimIndex(unsigned part, unsigned anim) const;
    void SetAnimIndex(unsigned anim) const;
    void SetAnimStatus(math::Fixed status) const;
    void SetAnimSpeedFactor(math::Fixed factor) const;
    void SetAnimDuration(math::Fixed duration, unsigned anim, unsigned part) const;
    math::Fixed GetAnimDuration(unsigned anim, unsigned part) const;

    // Entity types. AddEntityType makes the registry on first use, appends the type (a later
    // entry of the same name is never found) and calls reg.
    static void AddEntityType(char const* name, CreateFunc create, RegisterFunc reg);
    // The type is compared exactly (case-sensitive); null when it is not registered.
    static Sprite* CreateEntity(char const* type, char const* pack);
    static void SpriteRegister();
    static Sprite* SpriteCreate(char const* pack);
    // The engine teardown: frees the registry and starts type numbers from 0.
    static void ReleaseEntityTypes();

    static Wug::ExpList<tEntity>* s_vEntities;
    static unsigned s_uiType;  // the next type number handed out
    static unsigned s_uiSpriteType;

    // Position; owners write it, every update copies it to the instance.
    math::Fixed m_fX;
    math::Fixed m_fY;
    math::Fixed m_fZ;
    unsigned m_uiHandle;
    math::Vec3D m_vVector = math::Vec3D::ZERO;  // not read by the renderer
    // Holders driving many sprites call Update while it is set and UpdatePos while it is clear.
    bool m_bUpdate = true;
    // Set by owners after a move; cleared by holders that index sprites by their boxes.
    bool m_bChanged = false;
    bool m_bHidden = false;
    bool m_bSpare = false;
    Wug::ExpList<tProperty*> m_lProperties;

private:
    static SpriteManager* Manager() { return SpriteManager::m_pInstance; }
};

}  // namespace gfx
