/*
 * Reads a 2D scene file into nodes (pictures, sprites, coloured boxes and text boxes), files each
 * in a 2D tree by its draw box, and writes them back in the same form. Each child of the "Scene"
 * element goes to its Read function, which passes unclaimed attributes to ReadAttribute. That
 * keeps a target name, shared switches and sprite properties pending on the Scene until
 * ApplyAttribute moves them onto the new node and InsertNewObject links it. ResetPending runs
 * before each element. Saving mirrors this: WriteNode writes each node's own attributes and
 * SaveAttribute the shared ones, and a text holding a quote stops the save.
 */
#include "scene/Scene.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "core/Hash.h"
#include "ent/PropertyText.h"
#include "gfx/ColorQuad.h"
#include "gfx/Font.h"
#include "gfx/Material.h"
#include "gfx/TextBox.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "gfx/TexturedQuad.h"
#include "gfx/Walk.h"
#include "io/IO_File.h"
#include "scene/FileText.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <cstring>

// Points at the scene only while Initialize runs; it is null before and after.
Scene* Scene::s_pScene = nullptr;

namespace {

using gfx::Sprite;

constexpr unsigned kNodeGrow = 64;
constexpr unsigned kTextGrow = 256;

// Numbers are read exactly as the writer writes them; text without a number gives 0.
math::Fixed ReadNumber(char const* text) {
    math::Fixed value = 0;
    ent::ParseFixed(text, value);
    return value;
}

// Integer text: the writer writes 1 or 0, and any non-zero number reads as true.
bool ReadFlag(char const* text) {
    return str::toInt(text) != 0;
}

// The two overloads let ReadField store into a number or a flag by the field's type.
void ReadValue(char const* text, math::Fixed& value) {
    value = ReadNumber(text);
}
void ReadValue(char const* text, bool& value) {
    value = ReadFlag(text);
}

// An attribute that sets one number or one flag, by name (ignoring case).
template <typename T>
struct Field {
    char const* m_sName;
    T* m_pValue;
};
typedef Field<math::Fixed> NumberField;
typedef Field<bool> FlagField;

// The array size is deduced from the reference. The first field whose name matches without regard
// to case takes the value, and a match counts as claimed even when the value holds no number.
template <typename T, unsigned N>
bool ReadField(char const* key, char const* value, Field<T> const (&fields)[N]) {
    for (Field<T> const& field : fields) {
        if (str::icmp(key, field.m_sName) == 0) {
            ReadValue(value, *field.m_pValue);
            return true;
        }
    }
    return false;
}

// The position and scale of a picture or sprite; "z" and "trigger_radius" are read and
// ignored. False for any other attribute.
bool ReadPlacement(char const* key, char const* value, math::Vec2D& position, math::Vec2D& scale) {
    NumberField const fields[] = {
        {"scaleX", &scale.x}, {"scaleY", &scale.y}, {"x", &position.x}, {"y", &position.y}};
    return ReadField(key, value, fields) || str::icmp(key, "z") == 0 ||
           str::icmp(key, "trigger_radius") == 0;
}

using scenefile::Append;
using scenefile::NextAttribute;
using scenefile::ValueOf;

constexpr char kWriter[] = "Scene";

// Names this writer in the debug line a refused text produces.
bool AppendText(Scene::Text& out, char const* name, char const* text) {
    return scenefile::AppendText(out, kWriter, name, text);
}

// A path with every '\\' turned into '/'.
bool AppendPath(Scene::Text& out, char const* name, char const* path) {
    if (path == nullptr) {
        path = "";
    }
    // Only the text appended from start on is rewritten, so earlier attributes keep their
    // backslashes; a path "dir\a.png" is written as name="dir/a.png". A refused path leaves
    // nothing to rewrite.
    unsigned const start = out.m_uiCount;
    if (!AppendText(out, name, path)) {
        return false;
    }
    for (unsigned i = start; i < out.m_uiCount; ++i) {
        if (out[i] == '\\') {
            out[i] = '/';
        }
    }
    return true;
}

// Formatted with ent::FormatFixed, the counterpart of ReadNumber's ent::ParseFixed; the result of
// AppendText is not checked here.
void AppendNumber(Scene::Text& out, char const* name, math::Fixed value) {
    char number[32];
    ent::FormatFixed(number, sizeof(number), value);
    AppendText(out, name, number);
}

void AppendInt(Scene::Text& out, char const* name, int value) {
    char number[16];
    str::print(number, sizeof(number), "%d", value);
    AppendText(out, name, number);
}

// The quad that carries a picture's or a sprite's switches, parallax and tint.
gfx::TexturedQuad* QuadOf(SceneNode const* node) {
    if (node->m_eType == SceneNode::NODE_BILLBOARD) {
        return static_cast<gfx::TexturedQuad*>(node->m_pObject);
    }
    // A sprite gives its first quad, which can be null when it has no frames; boxes and text nodes
    // give null, so SaveAttribute writes no switches or tint for them.
    if (node->m_eType == SceneNode::NODE_SPRITE) {
        return static_cast<Sprite*>(node->m_pObject)->GetQuad(0);
    }
    return nullptr;
}

// Null when the material holds no texture; only the first texture is looked at.
gfx::Texture* TextureOf(gfx::TexturedQuad const* quad) {
    return quad->m_pMaterial->m_iTextureCount > 0 ? quad->m_pMaterial->m_aTextures[0] : nullptr;
}

// Frees a pending property built by the reader: its name, and a list's item texts.
void FreePending(Sprite::tProperty* property) {
    if (property->GetType() == Sprite::kPropertyList) {
        auto* const list = static_cast<Sprite::tListProperty*>(property);
        for (unsigned i = 0; i < list->m_lItems.m_uiCount; ++i) {
            delete[] list->m_lItems[i];
        }
    }
    // m_sName is stored const but was duplicated by the reader, so it is freed with delete[]
    // before the property itself.
    delete[] const_cast<char*>(property->m_sName);
    delete property;
}

// Applies a pending property to the sprite's property of that name, if it has one.
void ApplyProperty(Sprite const* sprite, Sprite::tProperty const* pending) {
    Sprite::tProperty* const own = sprite->GetPropertyByName(pending->m_sName);
    // Nothing happens unless the sprite already has a property of that name and of the same type.
    if (own == nullptr || own->GetType() != pending->GetType()) {
        return;
    }
    if (own->GetType() != Sprite::kPropertyList) {
        own->Copy(pending);
        return;
    }
    auto* const list = static_cast<Sprite::tListProperty*>(own);
    auto const* const wanted = static_cast<Sprite::tListProperty const*>(pending);
    // A list selects its own item equal, case-sensitively, to the pending list's first item. With
    // own items {a, b, c}, pending "b" selects 1, while an unmatched or empty pending list selects
    // 3, one past the end, which AppendProperties then skips.
    char const* const first = wanted->m_lItems.m_uiCount > 0 ? wanted->m_lItems[0] : nullptr;
    unsigned choice = 0;
    while (choice < list->m_lItems.m_uiCount &&
           (first == nullptr || str::cmp(list->m_lItems[choice], first) != 0)) {
        ++choice;
    }
    list->m_iSelected = static_cast<int>(choice);
}

// The properties of a sprite, in its order, as name and value attribute pairs.
bool AppendProperties(Scene::Text& out, Sprite const* sprite) {
    for (unsigned i = 0; i < sprite->m_lProperties.m_uiCount; ++i) {
        Sprite::tProperty const* const property = sprite->m_lProperties[i];
        // Each value follows its name, because ReadAttribute attaches a value only to the property
        // read just before it.
        switch (property->GetType()) {
        case Sprite::kPropertyFloat:
            if (!AppendText(out, "fltName", property->m_sName)) {
                return false;
            }
            AppendNumber(out, "fltValue",
                         static_cast<Sprite::tFltProperty const*>(property)->m_fValue);
            break;
        case Sprite::kPropertyInt:
            if (!AppendText(out, "intName", property->m_sName)) {
                return false;
            }
            AppendInt(out, "intValue", static_cast<Sprite::tIntProperty const*>(property)->m_iValue);
            break;
        case Sprite::kPropertyString:
            if (!AppendText(out, "strName", property->m_sName) ||
                !AppendText(out, "strValue",
                            static_cast<Sprite::tStringProperty const*>(property)->m_sValue)) {
                return false;
            }
            break;
        case Sprite::kPropertyList: {
            auto const* const list = static_cast<Sprite::tListProperty const*>(property);
            // A list whose selection is outside its items writes neither name nor value.
            if (list->m_iSelected < 0 ||
                static_cast<unsigned>(list->m_iSelected) >= list->m_lItems.m_uiCount) {
                break;
            }
            if (!AppendText(out, "listName", property->m_sName) ||
                !AppendText(out, "listValue", list->m_lItems[list->m_iSelected])) {
                return false;
            }
            break;
        }
        case Sprite::kPropertySlider:
            if (!AppendText(out, "sliderName", property->m_sName)) {
                return false;
            }
            AppendInt(out, "sliderValue",
                      static_cast<Sprite::tSliderProperty const*>(property)->m_iValue);
            break;
        }
    }
    return true;
}

}  // namespace

// m_bCollTexture starts true, the same default the reader restores before each element.
SceneNode::SceneNode()
    : m_sTargetName(nullptr),
      m_eType(0),
      m_pObject(nullptr),
      m_uiIndex(0),
      m_pLeaf(nullptr),
      m_pWalk(nullptr),
      m_bPlayerCollide(false),
      m_bInescapable(false),
      m_bCameraBoundary(false),
      m_bCollTexture(true) {}

// The object is freed according to m_eType; other types leave it alone. A picture releases its
// texture before its quad is deleted, since TextureOf reads through the quad. A text box's font is
// read before the box is deleted and released afterwards.
SceneNode::~SceneNode() {
    if (m_pObject != nullptr) {
        switch (m_eType) {
        case NODE_BILLBOARD: {
            auto* const quad = static_cast<gfx::TexturedQuad*>(m_pObject);
            gfx::TextureManager::ReleaseTexture(TextureOf(quad));
            delete quad;
            break;
        }
        case NODE_SPRITE:
            delete static_cast<Sprite*>(m_pObject);
            break;
        case NODE_BOX:
            delete static_cast<gfx::ColorQuad*>(m_pObject);
            break;
        case NODE_TEXT: {
            auto* const box = static_cast<gfx::TextBox*>(m_pObject);
            gfx::Font* const font = box->m_pFont;
            delete box;
            if (font != nullptr) {
                gfx::FontManager::ReleaseFont(font);
            }
            break;
        }
        default:
            break;
        }
    }
    delete[] m_sTargetName;
    delete m_pWalk;
}

// Width and height are scaled sizes. A centred quad's position is its middle, so half of each is
// taken off. The halving uses Raw() >> 16 and integer division, so a size that shifts to 5 moves
// the edge by 2 and the odd remainder is dropped.
Box SceneNode::GetObjectBox() const {
    switch (m_eType) {
    case NODE_BILLBOARD:
    case NODE_BOX: {
        gfx::BaseQuad const* const quad =
            m_eType == NODE_BOX
                ? static_cast<gfx::BaseQuad const*>(static_cast<gfx::ColorQuad const*>(m_pObject))
                : static_cast<gfx::TexturedQuad const*>(m_pObject);
        math::Fixed const w = quad->m_fWidth * quad->m_vScale.x;
        math::Fixed const h = quad->m_fHeight * quad->m_vScale.y;
        math::Fixed left = quad->m_vPosition.x;
        math::Fixed top = quad->m_vPosition.y;
        if (quad->m_bCentered) {
            left = left - math::Fixed((w.Raw() >> 16) / 2);
            top = top - math::Fixed((h.Raw() >> 16) / 2);
        }
        return Box{left, top, left + w, top + h};
    }
    case NODE_SPRITE:
        return static_cast<Sprite const*>(m_pObject)->GetBox();
    case NODE_TEXT:
        return static_cast<gfx::TextBox const*>(m_pObject)->m_box;
    default:
        // Node types without an object box give an empty box at the origin.
        return Box{0, 0, 0, 0};
    }
}

// Pictures, boxes and sprites give their own draw rectangle; text and other types fall back to the
// object box.
Box SceneNode::GetDrawBox() const {
    switch (m_eType) {
    case NODE_BILLBOARD:
        return static_cast<gfx::TexturedQuad const*>(m_pObject)->GetDrawRect();
    case NODE_BOX:
        return static_cast<gfx::ColorQuad const*>(m_pObject)->GetDrawRect();
    case NODE_SPRITE:
        return static_cast<Sprite const*>(m_pObject)->GetDrawBox();
    default:
        return GetObjectBox();
    }
}

// Gives 1 for any node without a picture or sprite quad, boxes and text included.
math::Fixed SceneNode::GetObjectScaleX() const {
    gfx::TexturedQuad const* const quad = QuadOf(this);
    return quad != nullptr ? quad->m_vScale.x : math::Fixed(1);
}

math::Fixed SceneNode::GetObjectScaleY() const {
    gfx::TexturedQuad const* const quad = QuadOf(this);
    return quad != nullptr ? quad->m_vScale.y : math::Fixed(1);
}

// The pending fields start at the same defaults ResetPending restores; the four camera sides keep
// these values when the file has no camera element.
Scene::Scene()
    : m_sFileName(nullptr),
      m_lNodes(kNodeGrow),
      m_sTargetName(nullptr),
      m_aSaveText(kTextGrow),
      m_fParallax(1),
      m_vParallaxOrigin(0, 0),
      m_bZTest(false),
      m_bZWrite(false),
      m_bATest(true),
      m_bABlend(true),
      m_bHFlip(false),
      m_bCollTexture(true),
      m_fRed(1),
      m_fGreen(1),
      m_fBlue(1),
      m_pFirstProperty(nullptr),
      m_pLastProperty(nullptr),
      m_bDebugDraw(false),
      m_fCameraLeft(100),
      m_fCameraTop(80),
      m_fCameraRight(100),
      m_fCameraBottom(80),
      m_uiFileHash(0),
      m_uiSpawnIndex(0),
      m_bSaveRefused(false) {}

// Deleting each node frees its object, texture, font and walk; any pending properties are freed
// too.
Scene::~Scene() {
    for (unsigned i = 0; i < m_lNodes.m_uiCount; ++i) {
        delete m_lNodes[i];
    }
    delete[] m_sFileName;
    delete[] m_sTargetName;
    FreePendingProperties();
}

// Runs before every element so one element's settings never reach the next. The pending property
// chain is left alone: ApplyAttribute frees it for sprites, and Initialize does so at the end of
// the file.
void Scene::ResetPending() {
    delete[] m_sTargetName;
    m_sTargetName = nullptr;
    m_fParallax = 1;
    m_vParallaxOrigin = math::Vec2D(0, 0);
    m_bZTest = false;
    m_bZWrite = false;
    m_bATest = true;
    m_bABlend = true;
    m_bHFlip = false;
    m_bCollTexture = true;
    m_fRed = 1;
    m_fGreen = 1;
    m_fBlue = 1;
}

// Walks the chain from the head, reading m_pNext before freeing each property.
void Scene::FreePendingProperties() {
    while (m_pFirstProperty != nullptr) {
        Sprite::tProperty* const next = m_pFirstProperty->m_pNext;
        FreePending(m_pFirstProperty);
        m_pFirstProperty = next;
    }
    m_pLastProperty = nullptr;
}

// Appends at the tail, so properties keep their file order.
void Scene::AddPendingProperty(Sprite::tProperty* const property) {
    if (m_pLastProperty != nullptr) {
        m_pLastProperty->m_pNext = property;
    } else {
        m_pFirstProperty = property;
    }
    m_pLastProperty = property;
}

// Value attributes fill only the property read just before them, and only when its type matches.
// intName="hp" intValue="3" gives hp 3, while a fltValue after intName is dropped. Each listValue
// adds one item, and names not listed here are ignored.
void Scene::ReadAttribute(xml::Attribute* const attribute) {
    char const* const name = attribute->m_pName;
    char const* const value = ValueOf(attribute);
    Sprite::tProperty* const last = m_pLastProperty;
    int const lastType = last != nullptr ? last->GetType() : -1;
    // The field tables point straight into the pending members, so ReadField stores into them.
    NumberField const numbers[] = {{"parallax", &m_fParallax}, {"originx", &m_vParallaxOrigin.x},
                                   {"originy", &m_vParallaxOrigin.y}, {"red", &m_fRed},
                                   {"green", &m_fGreen}, {"blue", &m_fBlue}};
    FlagField const flags[] = {{"ztest", &m_bZTest},   {"zwrite", &m_bZWrite},
                               {"atest", &m_bATest},   {"ablend", &m_bABlend},
                               {"hflip", &m_bHFlip},   {"collTexture", &m_bCollTexture}};
    if (str::icmp(name, "target_name") == 0) {
        delete[] m_sTargetName;
        m_sTargetName = str::dup(value);
    } else if (ReadField(name, value, numbers) || ReadField(name, value, flags)) {
    } else if (str::icmp(name, "fltName") == 0) {
        AddPendingProperty(new Sprite::tFltProperty(str::dup(value)));
    } else if (str::icmp(name, "intName") == 0) {
        AddPendingProperty(new Sprite::tIntProperty(str::dup(value)));
    } else if (str::icmp(name, "strName") == 0) {
        AddPendingProperty(new Sprite::tStringProperty(str::dup(value)));
    } else if (str::icmp(name, "listName") == 0) {
        AddPendingProperty(new Sprite::tListProperty(str::dup(value)));
    } else if (str::icmp(name, "sliderName") == 0) {
        auto* const slider = new Sprite::tSliderProperty(str::dup(value));
        // Every slider read from the file gets range 10.
        slider->m_iRange = 10;
        AddPendingProperty(slider);
    } else if (str::icmp(name, "fltValue") == 0) {
        if (lastType == Sprite::kPropertyFloat) {
            static_cast<Sprite::tFltProperty*>(last)->m_fValue = ReadNumber(value);
        }
    } else if (str::icmp(name, "intValue") == 0) {
        if (lastType == Sprite::kPropertyInt) {
            static_cast<Sprite::tIntProperty*>(last)->m_iValue = str::toInt(value);
        }
    } else if (str::icmp(name, "strValue") == 0) {
        if (lastType == Sprite::kPropertyString) {
            auto* const text = static_cast<Sprite::tStringProperty*>(last);
            delete[] text->m_sValue;
            text->m_sValue = str::dup(value);
        }
    } else if (str::icmp(name, "listValue") == 0) {
        if (lastType == Sprite::kPropertyList) {
            static_cast<Sprite::tListProperty*>(last)->m_lItems.Add(str::dup(value));
        }
    } else if (str::icmp(name, "sliderValue") == 0) {
        if (lastType == Sprite::kPropertySlider) {
            static_cast<Sprite::tSliderProperty*>(last)->m_iValue = str::toInt(value);
        }
    }
}

// With a name, the node gets its own copy. Without one, it takes ownership of the pending target
// name, which is then cleared so ResetPending does not free it. Pictures take the switches on
// their material and quad, and sprites through their setters plus the pending properties, which
// are freed afterwards. Boxes and text nodes take only the target name, and the tint's alpha is
// always 1.
void Scene::ApplyAttribute(SceneNode* const node, char const* const name) {
    delete[] node->m_sTargetName;
    if (name != nullptr) {
        node->m_sTargetName = str::dup(name);
    } else {
        node->m_sTargetName = m_sTargetName;
        m_sTargetName = nullptr;
    }
    gfx::Color4 const tint = {m_fRed, m_fGreen, m_fBlue, 1};
    if (node->m_eType == SceneNode::NODE_BILLBOARD) {
        auto* const quad = static_cast<gfx::TexturedQuad*>(node->m_pObject);
        gfx::Material* const material = quad->m_pMaterial.Get();
        material->m_bDepthTest = m_bZTest;
        material->m_bDepthWrite = m_bZWrite;
        material->m_bAlphaTest = m_bATest;
        material->m_bBlend = m_bABlend;
        quad->m_bFlipped = m_bHFlip;
        quad->m_fParallax = m_fParallax;
        quad->m_vParallaxOrigin = m_vParallaxOrigin;
        node->m_bCollTexture = m_bCollTexture;
        quad->SetColor(tint);
    } else if (node->m_eType == SceneNode::NODE_SPRITE) {
        auto const* const sprite = static_cast<Sprite*>(node->m_pObject);
        sprite->SetZTest(m_bZTest);
        sprite->SetZWrite(m_bZWrite);
        sprite->SetATest(m_bATest);
        sprite->SetABlend(m_bABlend);
        sprite->Flip(m_bHFlip);
        sprite->SetParallax(m_fParallax);
        sprite->SetParallaxOrigin(m_vParallaxOrigin);
        for (Sprite::tProperty const* p = m_pFirstProperty; p != nullptr; p = p->m_pNext) {
            ApplyProperty(sprite, p);
        }
        FreePendingProperties();
        node->m_bCollTexture = m_bCollTexture;
        sprite->SetColor(tint);
    }
}

// m_uiIndex is the node's position in m_lNodes. The tree leaf has no first child and carries the
// node itself, cast, in its second child slot. Its box is the draw box at insertion, which
// Initialize takes after ApplyAttribute.
void Scene::InsertNewObject(SceneNode* const node) {
    node->m_uiIndex = m_lNodes.m_uiCount;
    m_lNodes.Add(node);
    auto* const leaf = new c2DTree::t2DNode;
    leaf->m_box = node->GetDrawBox();
    leaf->m_apChild[0] = nullptr;
    leaf->m_apChild[1] = reinterpret_cast<c2DTree::t2DNode*>(node);
    leaf->m_pParent = nullptr;
    node->m_pLeaf = leaf;
    m_tree.Insert(leaf);
}

// Scale defaults to 0 here, against 1 for sprites, so a picture element without scaleX and scaleY
// gets a zero-sized box. The texture is created from an empty name when no name attribute was
// given. The collision attribute WriteNode writes reaches ReadAttribute and is dropped;
// CheckCollisionTextures finds the mask again.
SceneNode* Scene::ReadBillboard(xml::Element const* const element) {
    char name[kNameSize] = "";
    math::Vec2D scale(0, 0);
    math::Vec2D position(0, 0);
    m_bCollTexture = true;
    for (xml::Attribute* attribute = NextAttribute(element, nullptr); attribute != nullptr;
         attribute = NextAttribute(element, attribute)) {
        char const* const key = attribute->m_pName;
        char const* const value = ValueOf(attribute);
        if (str::icmp(key, "name") == 0) {
            str::cpy(name, sizeof(name), value);
        } else if (!ReadPlacement(key, value, position, scale)) {
            ReadAttribute(attribute);
        }
    }

    auto* const node = new SceneNode;
    node->m_eType = SceneNode::NODE_BILLBOARD;
    auto* const quad = new gfx::TexturedQuad(nullptr);
    quad->m_pMaterial = gfx::MaterialManager::CreateAutoMaterial();
    quad->SetTexture(gfx::TextureManager::CreateTexture(name, true, false, false));
    quad->m_vScale = scale;
    quad->m_vPosition = math::Vec3D(position.x, position.y, 0);
    quad->m_bCentered = true;
    node->m_pObject = quad;
    return node;
}

// entity defaults to "Sprite" and path is required. Without a path, or when CreateEntity gives
// null, no node is made and the pending settings go unused. The value pointers stay valid only
// while the document is alive.
SceneNode* Scene::ReadSprite(xml::Element const* const element) {
    char const* entity = "Sprite";
    char const* path = nullptr;
    char const* anim = nullptr;
    math::Vec2D scale(1, 1);
    math::Vec2D position(0, 0);
    m_bCollTexture = true;
    for (xml::Attribute* attribute = NextAttribute(element, nullptr); attribute != nullptr;
         attribute = NextAttribute(element, attribute)) {
        char const* const key = attribute->m_pName;
        char const* const value = ValueOf(attribute);
        if (str::icmp(key, "entity") == 0) {
            entity = value;
        } else if (str::icmp(key, "path") == 0) {
            path = value;
        } else if (str::icmp(key, "anim") == 0) {
            anim = value;
        } else if (!ReadPlacement(key, value, position, scale)) {
            ReadAttribute(attribute);
        }
    }
    if (path == nullptr) {
        return nullptr;
    }
    Sprite* const sprite = Sprite::CreateEntity(entity, path);
    if (sprite == nullptr) {
        return nullptr;
    }
    auto* const node = new SceneNode;
    node->m_eType = SceneNode::NODE_SPRITE;
    node->m_pObject = sprite;
    if (anim != nullptr) {
        sprite->SetAnim(anim);
    }
    sprite->m_fX = position.x;
    sprite->m_fY = position.y;
    sprite->m_fZ = 0;
    sprite->UpdatePos();
    sprite->SetScale(scale);
    return node;
}

// The node is made first so the flag table can point into it. z is skipped, and every other
// unclaimed attribute goes to ReadAttribute. Width and height default to 0, the quad is centred on
// x and y, and camera boundaries are tinted translucent blue, other boxes translucent green.
SceneNode* Scene::ReadBox(xml::Element const* const element) {
    auto* const node = new SceneNode;
    node->m_eType = SceneNode::NODE_BOX;
    math::Vec2D position(0, 0);
    math::Fixed width = 0;
    math::Fixed height = 0;
    NumberField const numbers[] = {
        {"x", &position.x}, {"y", &position.y}, {"width", &width}, {"height", &height}};
    FlagField const flags[] = {{"playerCollide", &node->m_bPlayerCollide},
                               {"inescapableBoundary", &node->m_bInescapable},
                               {"cameraBoundary", &node->m_bCameraBoundary}};
    for (xml::Attribute* attribute = NextAttribute(element, nullptr); attribute != nullptr;
         attribute = NextAttribute(element, attribute)) {
        char const* const key = attribute->m_pName;
        char const* const value = ValueOf(attribute);
        if (ReadField(key, value, numbers) || ReadField(key, value, flags)) {
        } else if (str::icmp(key, "z") != 0) {
            ReadAttribute(attribute);
        }
    }
    auto* const quad = new gfx::ColorQuad(width, height);
    quad->m_vScale = math::Vec2D(1, 1);
    quad->m_bCentered = true;
    quad->m_vPosition = math::Vec3D(position.x, position.y, 0);
    quad->m_pMaterial->m_bDepthTest = false;
    quad->m_pMaterial->m_bDepthWrite = false;
    quad->m_pMaterial->m_bBlend = true;
    quad->SetColor(node->m_bCameraBoundary ? gfx::Color4{0, 0, 1, 0.5}
                                           : gfx::Color4{0, 1, 0, 0.5});
    node->m_pObject = quad;
    return node;
}

// Each align attribute goes to SetAlignment in file order, and WriteNode writes horizontal then
// vertical. A font replaces the current one, which is released after the new one is set. Box and
// geometry are built once all attributes are read, so they reflect the final caption, size and
// font.
SceneNode* Scene::ReadText(xml::Element const* const element) {
    auto* const node = new SceneNode;
    node->m_eType = SceneNode::NODE_TEXT;
    auto* const text = new gfx::TextBox;
    node->m_pObject = text;
    Box box = {0, 0, 0, 0};
    NumberField const sides[] = {
        {"left", &box.left}, {"top", &box.top}, {"right", &box.right}, {"bottom", &box.bottom}};
    for (xml::Attribute* attribute = NextAttribute(element, nullptr); attribute != nullptr;
         attribute = NextAttribute(element, attribute)) {
        char const* const key = attribute->m_pName;
        char const* const value = ValueOf(attribute);
        if (str::icmp(key, "caption") == 0) {
            text->SetText(value);
        } else if (str::icmp(key, "size") == 0) {
            text->SetFontSize(str::toInt(value));
        } else if (ReadField(key, value, sides)) {
        } else if (str::icmp(key, "shadow") == 0) {
            text->m_bDropShadow = ReadFlag(value);
        } else if (str::icmp(key, "font") == 0) {
            gfx::Font* const old = text->m_pFont;
            text->SetFont(gfx::FontManager::CreateFont(value));
            if (old != nullptr) {
                gfx::FontManager::ReleaseFont(old);
            }
        } else if (str::icmp(key, "align") == 0) {
            text->SetAlignment(str::toInt(value));
        } else {
            ReadAttribute(attribute);
        }
    }
    text->SetBox(box);
    text->BuildGeometry();
    return node;
}

// Only the four sides are read; any other attribute is ignored and never reaches ReadAttribute.
void Scene::ReadCamera(xml::Element const* const element) {
    NumberField const sides[] = {{"left", &m_fCameraLeft},
                                 {"top", &m_fCameraTop},
                                 {"right", &m_fCameraRight},
                                 {"bottom", &m_fCameraBottom}};
    for (xml::Attribute* attribute = NextAttribute(element, nullptr); attribute != nullptr;
         attribute = NextAttribute(element, attribute)) {
        ReadField(attribute->m_pName, ValueOf(attribute), sides);
    }
}

// Always returns true, a missing or wrong file included, and nodes are added to those already
// held. m_uiFileHash is taken from the stored copy of path.
bool Scene::Initialize(char const* const path) {
    s_pScene = this;
    Rename(path);
    m_uiFileHash = Wug::StringToHash(m_sFileName, 0);
    {
        // The document is freed when this block ends; nodes keep only their own copies of its
        // texts.
        xml::Document const document(m_sFileName, false);
        xml::Element const* const top = document.m_pRoot->IterateChildren(nullptr);
        // The top element must be named "Scene" exactly; child names are compared without regard
        // to case, and unknown ones are skipped.
        if (top != nullptr && str::cmp(top->m_pName, "Scene") == 0) {
            for (xml::Element const* element = top->IterateChildren(nullptr);
                 element != nullptr; element = top->IterateChildren(element)) {
                ResetPending();
                char const* const kind = element->m_pName;
                SceneNode* node = nullptr;
                if (str::icmp(kind, "Billboard") == 0) {
                    node = ReadBillboard(element);
                } else if (str::icmp(kind, "sprite") == 0) {
                    node = ReadSprite(element);
                } else if (str::icmp(kind, "box") == 0) {
                    node = ReadBox(element);
                } else if (str::icmp(kind, "text") == 0) {
                    node = ReadText(element);
                } else if (str::icmp(kind, "camera") == 0) {
                    ReadCamera(element);
                }
                // A null node (a camera, an unknown element, or a sprite that could not be made)
                // is neither given settings nor inserted.
                if (node != nullptr) {
                    ApplyAttribute(node, nullptr);
                    InsertNewObject(node);
                }
            }
        }
    }
    // A name or properties that no node took are not kept past the file.
    ResetPending();
    FreePendingProperties();
    // Sprites spawn only after every node is inserted; m_uiSpawnIndex holds the index of the
    // sprite being spawned.
    for (unsigned i = 0; i < m_lNodes.m_uiCount; ++i) {
        if (m_lNodes[i]->m_eType == SceneNode::NODE_SPRITE) {
            m_uiSpawnIndex = i;
            static_cast<Sprite*>(m_lNodes[i]->m_pObject)->Spawn();
        }
    }
    CheckCollisionTextures();
    s_pScene = nullptr;
    return true;
}

// For each picture whose texture name contains ".oot", the mask name inserts "_coll" before that
// match, so "bg/hill.oot" gives "bg/hill_coll.oot". The mask counts as found when a file of that
// name exists or a registered texture has it, ignoring case. Nodes without a found mask, every
// non-picture included, lose their walk; found ones get a Walk unless they already have one.
void Scene::CheckCollisionTextures() {
    for (unsigned i = 0; i < m_lNodes.m_uiCount; ++i) {
        SceneNode* const node = m_lNodes[i];
        gfx::Texture const* const texture =
            node->m_eType == SceneNode::NODE_BILLBOARD
                ? TextureOf(static_cast<gfx::TexturedQuad*>(node->m_pObject))
                : nullptr;
        char const* const name = texture != nullptr ? texture->GetName() : nullptr;
        char const* const oot = name != nullptr ? str::isub(name, ".oot") : nullptr;
        bool found = false;
        char mask[kMaskNameSize];
        if (oot != nullptr) {
            unsigned const stem = static_cast<unsigned>(oot - name);
            // stem + 1 leaves room for the terminator, so the copy holds exactly the part before
            // ".oot", cut short when mask is smaller.
            str::cpy(mask, stem + 1 < sizeof(mask) ? stem + 1 : sizeof(mask), name);
            str::cat(mask, sizeof(mask), "_coll");
            str::cat(mask, sizeof(mask), oot);
            found = io::File::Exists(mask, false);
            gfx::TextureManager::tTexRes const* const registered =
                gfx::TextureManager::s_pTextures != nullptr
                    ? &(*gfx::TextureManager::s_pTextures)[0]
                    : nullptr;
            unsigned const count =
                registered != nullptr ? gfx::TextureManager::s_pTextures->m_uiCount : 0;
            for (unsigned t = 0; !found && t < count; ++t) {
                char const* const other = registered[t].m_pTexture->GetName();
                found = other != nullptr && str::icmp(other, mask) == 0;
            }
        }
        if (!found) {
            RemoveCollision(i);
        } else if (node->m_pWalk == nullptr) {
            node->m_pWalk = new Walk(mask);
        }
    }
}

// index must be a valid position in m_lNodes.
void Scene::RemoveCollision(unsigned const index) {
    SceneNode* const node = m_lNodes[index];
    delete node->m_pWalk;
    node->m_pWalk = nullptr;
}

// Null or empty clears the target name; otherwise the node gets its own copy.
void Scene::SetTargetName(unsigned const index, char const* const name) {
    SceneNode* const node = m_lNodes[index];
    delete[] node->m_sTargetName;
    node->m_sTargetName = name != nullptr && name[0] != '\0' ? str::dup(name) : nullptr;
}

void Scene::Rename(char const* const path) {
    delete[] m_sFileName;
    m_sFileName = str::dup(path);
}

// Gives the first node whose name matches without regard to case, or -1; a null name always gives
// -1.
int Scene::GetByTargetName(char const* const name) const {
    for (unsigned i = 0; i < m_lNodes.m_uiCount; ++i) {
        char const* const own = m_lNodes[i]->m_sTargetName;
        if (own != nullptr && name != nullptr && str::icmp(own, name) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Writes the shared attributes in the form ReadAttribute reads, into m_aSaveText, which is reused,
// so the returned text holds only until the next call. Settings at their reading defaults are left
// out, except ztest and zwrite, and parallax 1 writes no origin either. A refused text still
// returns what was built and sets m_bSaveRefused.
char const* Scene::SaveAttribute(SceneNode* const node) {
    Text& out = m_aSaveText;
    out.m_uiCount = 0;
    m_bSaveRefused = false;
    bool ok = true;
    if (node->m_sTargetName != nullptr) {
        ok = AppendText(out, "target_name", node->m_sTargetName);
    }
    gfx::TexturedQuad const* const quad = QuadOf(node);
    if (quad != nullptr) {
        if (quad->m_fParallax != 1) {
            AppendNumber(out, "parallax", quad->m_fParallax);
            AppendNumber(out, "originx", quad->m_vParallaxOrigin.x);
            AppendNumber(out, "originy", quad->m_vParallaxOrigin.y);
        }
        // Both depth switches are always written: they read back as off when missing.
        gfx::Material const* const material = quad->m_pMaterial.Get();
        AppendInt(out, "ztest", material->m_bDepthTest ? 1 : 0);
        AppendInt(out, "zwrite", material->m_bDepthWrite ? 1 : 0);
        if (!material->m_bAlphaTest) {
            Append(out, " atest=\"0\"");
        }
        if (!material->m_bBlend) {
            Append(out, " ablend=\"0\"");
        }
        if (quad->m_bFlipped) {
            Append(out, " hflip=\"1\"");
        }
    }
    // A sprite whose pack has no frames has no quad, but its properties and flag are its own.
    if (node->m_eType == SceneNode::NODE_SPRITE) {
        // AppendProperties runs first in the expression, so properties are written even after a
        // refused target name.
        ok = AppendProperties(out, static_cast<Sprite*>(node->m_pObject)) && ok;
    }
    if ((quad != nullptr || node->m_eType == SceneNode::NODE_SPRITE) && !node->m_bCollTexture) {
        Append(out, " collTexture=\"0\"");
    }
    if (quad != nullptr) {
        gfx::Color4 const& tint = quad->m_color;
        // Only a tint other than white is written, all three channels together.
        if (tint.r != 1 || tint.g != 1 || tint.b != 1) {
            AppendNumber(out, "red", tint.r);
            AppendNumber(out, "green", tint.g);
            AppendNumber(out, "blue", tint.b);
        }
    }
    m_bSaveRefused = !ok;
    // The terminator makes the result a C string for Append in WriteNode.
    out.Add('\0');
    return &out[0];
}

// Writes "<type" with the node's own attributes, then the shared ones from SaveAttribute and the
// closing "/>". The text is appended even when something was refused; only the result tells.
bool Scene::WriteNode(SceneNode* const node, Text& out) {
    bool ok = true;
    switch (node->m_eType) {
    case SceneNode::NODE_BILLBOARD: {
        auto const* const quad = static_cast<gfx::TexturedQuad*>(node->m_pObject);
        gfx::Texture const* const texture = TextureOf(quad);
        Append(out, "<Billboard");
        ok = AppendPath(out, "name", texture != nullptr ? texture->GetName() : "");
        AppendNumber(out, "x", quad->m_vPosition.x);
        AppendNumber(out, "y", quad->m_vPosition.y);
        AppendNumber(out, "z", quad->m_vPosition.z);
        AppendNumber(out, "scaleX", quad->m_vScale.x);
        AppendNumber(out, "scaleY", quad->m_vScale.y);
        if (node->m_pWalk != nullptr && node->m_pWalk->GetTexture() != nullptr) {
            ok = AppendText(out, "collision", node->m_pWalk->GetTexture()->GetName()) && ok;
        }
        break;
    }
    case SceneNode::NODE_SPRITE: {
        auto* const sprite = static_cast<Sprite*>(node->m_pObject);
        // Save is called on the sprite before its entity, path and animation are read.
        sprite->Save();
        Append(out, "<sprite");
        ok = AppendText(out, "entity", sprite->GetEntity());
        ok = AppendPath(out, "path", sprite->GetXMLName()) && ok;
        ok = AppendText(out, "anim", sprite->GetAnimName(sprite->GetCurrentAnim(0), 0)) && ok;
        AppendNumber(out, "x", sprite->m_fX);
        AppendNumber(out, "y", sprite->m_fY);
        AppendNumber(out, "z", sprite->m_fZ);
        gfx::TexturedQuad const* const quad = sprite->GetQuad(0);
        // A sprite without a first quad is written with scale 1.
        math::Vec2D const scale = quad != nullptr ? quad->m_vScale : math::Vec2D(1, 1);
        AppendNumber(out, "scaleX", scale.x);
        AppendNumber(out, "scaleY", scale.y);
        break;
    }
    case SceneNode::NODE_BOX: {
        auto const* const quad = static_cast<gfx::ColorQuad*>(node->m_pObject);
        Append(out, "<box");
        AppendNumber(out, "x", quad->m_vPosition.x);
        AppendNumber(out, "y", quad->m_vPosition.y);
        AppendNumber(out, "width", quad->m_fWidth);
        AppendNumber(out, "height", quad->m_fHeight);
        AppendInt(out, "playerCollide", node->m_bPlayerCollide ? 1 : 0);
        AppendInt(out, "inescapableBoundary", node->m_bInescapable ? 1 : 0);
        AppendInt(out, "cameraBoundary", node->m_bCameraBoundary ? 1 : 0);
        break;
    }
    case SceneNode::NODE_TEXT: {
        auto const* const text = static_cast<gfx::TextBox*>(node->m_pObject);
        Append(out, "<text");
        // The key is preferred over the shown text as caption.
        char const* const caption = text->m_sKey != nullptr ? text->m_sKey : text->m_sText;
        if (caption != nullptr) {
            ok = AppendText(out, "caption", caption);
        }
        AppendInt(out, "size", text->m_iFontSize);
        AppendNumber(out, "left", text->m_box.left);
        AppendNumber(out, "top", text->m_box.top);
        AppendNumber(out, "right", text->m_box.right);
        AppendNumber(out, "bottom", text->m_box.bottom);
        AppendInt(out, "shadow", text->m_bDropShadow ? 1 : 0);
        if (text->m_pFont != nullptr) {
            ok = AppendText(out, "font", text->m_pFont->GetName()) && ok;
        }
        AppendInt(out, "align", text->m_iHorizontalAlignment);
        AppendInt(out, "align", text->m_iVerticalAlignment);
        break;
    }
    default:
        // The reader skips element names it does not know, so such a node is not read back.
        Append(out, "<unknown");
        break;
    }
    char const* const common = SaveAttribute(node);
    ok = ok && !m_bSaveRefused;
    Append(out, common);
    Append(out, "/>\r\n");
    return ok;
}

// Camera sides are written as whole numbers with the fraction dropped, so 100.5 is saved as 100.
// Nodes follow in index order. The first node that cannot be written stops the save before the
// file is opened, leaving it as it was.
bool Scene::Save() {
    Text out(kTextGrow);
    Append(out, "<Scene version=\"1.01\">\r\n");
    char line[128];
    str::print(line, sizeof(line), "<camera left=\"%d\" top=\"%d\" right=\"%d\" bottom=\"%d\"/>\r\n",
               m_fCameraLeft.Raw() >> 16, m_fCameraTop.Raw() >> 16, m_fCameraRight.Raw() >> 16,
               m_fCameraBottom.Raw() >> 16);
    Append(out, line);
    for (unsigned i = 0; i < m_lNodes.m_uiCount; ++i) {
        if (!WriteNode(m_lNodes[i], out)) {
            DebugPrintf("Scene: %s not saved: node %u cannot be written\n",
                        m_sFileName != nullptr ? m_sFileName : "", i);
            return false;
        }
    }
    Append(out, "</Scene>\r\n");
    return scenefile::WriteFile(m_sFileName, out);
}
