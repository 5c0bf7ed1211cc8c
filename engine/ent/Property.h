// One named, typed value of an object (a position, a colour, an animation name) lifted out of
// the object so that a property stream can carry it between the object and a text file: the
// fourteen property types, their text forms and the copies to and from the object's field.
#pragma once

#include "core/List.h"
#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"

#include <cstdint>

namespace gfx {
class Sprite;
}

namespace ent {

class PropertyStream;

// The codes are stored nowhere but are the order of g_propertyTypeNames.
enum E_PropertyType {
    kPropertyInt = 0,
    kPropertyFloat = 1,
    kPropertyString = 2,
    kPropertyBool = 3,
    kPropertyVec2D = 4,
    kPropertyVec3D = 5,
    kPropertyFile = 6,
    kPropertyDir = 7,
    kPropertyLink = 8,
    kPropertyEnum = 9,
    kPropertyColorRGBA = 10,
    kPropertySpriteAnim = 11,
    kPropertyArray = 12,
    kPropertyStruct = 13,
};
constexpr int kPropertyTypeCount = 14;

// The type names as property files spell them, in code order, then null.
extern char const* const g_propertyTypeNames[kPropertyTypeCount + 1];

// An object that a struct property describes: it names its fields to the stream it is given.
class Serializable {
public:
    virtual void Serialize(PropertyStream* stream) = 0;

protected:
    ~Serializable() = default;
};

class Property {
public:
    // What a caller tells one property about its field, built on the caller's stack for one
    // Serialize call. Each type reads only its own members; nothing is kept but the values.
    struct Params {
        // string, dir, file: the size of the caller's character buffer.
        std::uint16_t m_uiMaxLength = 256;
        // file: the chooser's filter ("PNG Files (*.png)|*.png") and flag, only kept.
        char const* m_sFilter = nullptr;
        bool m_bFileFlag = false;
        // enum: the literal texts, ended by null.
        char const* const* m_pLiterals = nullptr;
        // sprite_anim: the sprite whose first animation stands in for an empty name.
        gfx::Sprite* m_pSprite = nullptr;
    };

    static constexpr unsigned kTextSize = 256;

    Property() = default;
    virtual ~Property() {}
    Property(Property const&) = delete;
    Property& operator=(Property const&) = delete;

    // A new property of the type spelled exactly so (case counts), with default values, on the
    // current heap; null for any other text.
    static Property* CreateFromTypeName(char const* name);
    // Null for a code outside the table.
    static char const* GetTypeName(int type);

    virtual E_PropertyType GetType() const = 0;
    // Typed getters: each kind answers its own, the others give zero.
    virtual int GetInt() { return 0; }
    virtual math::Fixed GetFloat() { return 0; }
    virtual bool GetBool() { return false; }
    virtual math::Vec3D GetVec3D() { return math::Vec3D::ZERO; }
    virtual math::Vec2D GetVec2D() { return math::Vec2D::ZERO; }
    virtual gfx::Color4 GetColorRGBA() { return {0, 0, 0, 0}; }
    // The value's text, at most size - 1 characters and a terminator.
    virtual void GetString(char* buffer, unsigned size) = 0;
    virtual void SetString(char const* text) = 0;
    // The value into the caller's field, and back from it.
    virtual void GetValue(void* field) = 0;
    virtual void SetValue(void const* field) = 0;
    virtual void SetParams(Params const*) {}

    // Not owned: a literal of the caller's or a name inside the document it was read from.
    char const* m_sName = nullptr;
};

class IntProperty : public Property {
public:
    E_PropertyType GetType() const override { return kPropertyInt; }
    int GetInt() override { return m_iValue; }
    void GetString(char* buffer, unsigned size) override;
    void SetString(char const* text) override;
    void GetValue(void* field) override;
    void SetValue(void const* field) override;

    int m_iValue = 0;
};

// The Id of another entity, -1 for none.
class LinkProperty : public IntProperty {
public:
    E_PropertyType GetType() const override { return kPropertyLink; }
};

class FloatProperty : public Property {
public:
    E_PropertyType GetType() const override { return kPropertyFloat; }
    math::Fixed GetFloat() override { return m_fValue; }
    void GetString(char* buffer, unsigned size) override;
    void SetString(char const* text) override;
    void GetValue(void* field) override;
    void SetValue(void const* field) override;

    math::Fixed m_fValue;
};

// The text is 1 or 0; only "1" reads as true.
class BoolProperty : public Property {
public:
    E_PropertyType GetType() const override { return kPropertyBool; }
    bool GetBool() override { return m_bValue; }
    void GetString(char* buffer, unsigned size) override;
    void SetString(char const* text) override;
    void GetValue(void* field) override;
    void SetValue(void const* field) override;

    bool m_bValue = false;
};

class Vec2DProperty : public Property {
public:
    E_PropertyType GetType() const override { return kPropertyVec2D; }
    math::Vec2D GetVec2D() override { return m_vValue; }
    void GetString(char* buffer, unsigned size) override;
    void SetString(char const* text) override;
    void GetValue(void* field) override;
    void SetValue(void const* field) override;

    math::Vec2D m_vValue = math::Vec2D::ZERO;
};

class Vec3DProperty : public Property {
public:
    E_PropertyType GetType() const override { return kPropertyVec3D; }
    math::Vec3D GetVec3D() override { return m_vValue; }
    void GetString(char* buffer, unsigned size) override;
    void SetString(char const* text) override;
    void GetValue(void* field) override;
    void SetValue(void const* field) override;

    math::Vec3D m_vValue = math::Vec3D::ZERO;
};

// Channels 1.0 at full strength.
class ColorRGBAProperty : public Property {
public:
    E_PropertyType GetType() const override { return kPropertyColorRGBA; }
    gfx::Color4 GetColorRGBA() override { return m_cValue; }
    void GetString(char* buffer, unsigned size) override;
    void SetString(char const* text) override;
    void GetValue(void* field) override;
    void SetValue(void const* field) override;

    gfx::Color4 m_cValue = {0, 0, 0, 0};
};

// A text of at most 255 characters; the caller's buffer holds m_uiMaxLength characters.
class StringProperty : public Property {
public:
    E_PropertyType GetType() const override { return kPropertyString; }
    void GetString(char* buffer, unsigned size) override;
    void SetString(char const* text) override;
    void GetValue(void* field) override;
    void SetValue(void const* field) override;
    void SetParams(Params const* params) override;

    char m_aText[kTextSize] = {};
    std::uint16_t m_uiMaxLength = 256;
};

class FileProperty : public StringProperty {
public:
    E_PropertyType GetType() const override { return kPropertyFile; }
    void SetParams(Params const* params) override;

    char const* m_sFilter = nullptr;
    bool m_bFileFlag = false;
};

class DirProperty : public StringProperty {
public:
    E_PropertyType GetType() const override { return kPropertyDir; }
};

// Kept as the literal's text, so that reordering a literal list keeps stored files valid; the
// caller's field is the literal's index.
class EnumProperty : public StringProperty {
public:
    E_PropertyType GetType() const override { return kPropertyEnum; }
    // The index of the literal equal to the text; 0, with a warning, when none is.
    int GetInt() override;
    void GetValue(void* field) override;
    void SetValue(void const* field) override;
    void SetParams(Params const* params) override;

    char const* const* m_pLiterals = nullptr;
};

// An animation name; an empty one stands for the sprite's first animation.
class SpriteAnimProperty : public StringProperty {
public:
    E_PropertyType GetType() const override { return kPropertySpriteAnim; }
    void GetString(char* buffer, unsigned size) override;
    void SetParams(Params const* params) override;

    gfx::Sprite* m_pSprite = nullptr;
};

// Element properties (owned), read from a file; no field of an object corresponds to it.
class ArrayProperty : public Property {
public:
    static constexpr unsigned kGrow = 64;

    ArrayProperty() : m_lElements(kGrow) {}
    ~ArrayProperty() override;

    E_PropertyType GetType() const override { return kPropertyArray; }
    void GetString(char*, unsigned) override {}
    void SetString(char const*) override {}
    void GetValue(void*) override {}
    void SetValue(void const*) override {}

    Wug::List<Property*> m_lElements;
};

// The properties of a Serializable field, in a nested stream (owned).
class StructProperty : public Property {
public:
    ~StructProperty() override;

    E_PropertyType GetType() const override { return kPropertyStruct; }
    void GetString(char*, unsigned) override {}
    void SetString(char const*) override {}
    void GetValue(void*) override {}
    void SetValue(void const*) override {}

    PropertyStream* m_pStream = nullptr;
};

}  // namespace ent
