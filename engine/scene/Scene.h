// The editor-side 2D scene: pictures ("Billboard"), entity sprites, zones ("box") and text boxes
// read from an XML scene file in file order, with a camera record, written back to that file.
#pragma once

#include "core/List.h"
#include "gfx/Sprite.h"
#include "math/Box.h"
#include "scene/2DTree.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"

class Walk;

namespace xml {
struct Attribute;
struct Element;
}  // namespace xml

// One picture, sprite, zone or text box of a scene; owned by the scene.
class SceneNode {
public:
    enum eType {
        NODE_BILLBOARD = 1,
        NODE_SPRITE = 2,
        NODE_BOX = 3,
        NODE_TEXT = 4,
    };

    SceneNode();
    // Releases the renderer object by kind (a picture's texture and a text's font go back to
    // their registries), then the name and the walk mask.
    ~SceneNode();
    SceneNode(SceneNode const&) = delete;
    SceneNode& operator=(SceneNode const&) = delete;

    // The box without parallax: a picture's or zone's scaled quad (centred on its position
    // when it is centred, half the width cut to a whole pixel to the left), a sprite's box, a
    // text's layout box; the zero box for other kinds.
    Box GetObjectBox() const;
    // The box as drawn, which the tree leaf carries: a quad's draw rectangle (parallax
    // applied), a sprite's draw box, a text's layout box; the zero box for other kinds.
    Box GetDrawBox() const;
    // The quad's scale of a picture, part 0's of a sprite; 1 for other kinds.
    math::Fixed GetObjectScaleX() const;
    math::Fixed GetObjectScaleY() const;

    char* m_sTargetName;  // owned; null when the node has no name
    int m_eType;          // an eType, or any other value that nothing draws, moves or picks
    // gfx::TexturedQuad, gfx::Sprite, gfx::ColorQuad or gfx::TextBox by kind; owned.
    void* m_pObject;
    unsigned m_uiIndex;  // position in the scene's node list
    // The node's leaf in the scene's tree, whose free slot points back here; owned by the tree.
    c2DTree::t2DNode* m_pLeaf;
    Walk* m_pWalk;       // owned collision mask of a picture, or null
    bool m_bPlayerCollide;
    bool m_bInescapable;
    bool m_bCameraBoundary;
    bool m_bCollTexture;  // the mask takes part in movement
};

class Scene {
public:
    // Every line of the file is built here before it is written; a node line has no length
    // limit.
    typedef Wug::ExpList<char> Text;  // as scenefile::Text

    static constexpr unsigned kNameSize = 255;  // a picture's texture path, terminator included
    static constexpr unsigned kMaskNameSize = 1024;

    Scene();
    // Destroys the nodes in list order, then the pending values; the tree frees the leaves.
    ~Scene();
    Scene(Scene const&) = delete;
    Scene& operator=(Scene const&) = delete;

    // Reads the scene file, appending its nodes; always true. A missing file, or one whose
    // first element is not exactly "Scene", adds nothing.
    bool Initialize(char const* path);
    // Writes the scene to its file. False, and the file left as it was, when a text of a node
    // holds a '"' (the reader could not read it back); false when the file cannot be opened or
    // written whole.
    bool Save();
    // The node's common attributes, valid until the next call.
    char const* SaveAttribute(SceneNode* node);
    // One common attribute into the pending values; other names are ignored.
    void ReadAttribute(xml::Attribute* attribute);
    // Names the node (a copy of name, or else the pending name, whose ownership passes to the
    // node) and applies the pending values to its renderer object.
    void ApplyAttribute(SceneNode* node, char const* name);
    // Appends the node, its index the node count before, and puts a leaf of its draw box into
    // the tree.
    void InsertNewObject(SceneNode* node);
    void CheckCollisionTextures();
    void RemoveCollision(unsigned index);
    // Null or empty clears the name.
    void SetTargetName(unsigned index, char const* name);
    void Rename(char const* path);
    // The first node whose name equals name ignoring ASCII case; -1 when none.
    int GetByTargetName(char const* name) const;

    // Once per frame: takes out the sprites whose removal flag is set, updates the sprites
    // (refitting the leaves of those that moved), then gives the sprites in view their culled
    // update, in file order.
    void Update(math::Fixed dt);
    // The nodes that meet the view, in file order; zones only with debug drawing.
    void Draw();
    // The same for every node, without the tree.
    void DrawUnpartitioned();
    // Sorts the tree's query result from first to last (both included) by node index.
    void SortPartitioningQuery(unsigned first, unsigned last);
    // A picture's or sprite's depth; about -0.1 for other kinds.
    math::Fixed GetZ(unsigned index) const;
    // The topmost node whose object box holds the point (left and top edges in, right and
    // bottom out); with alphaTest only where its texel is not clear. False, index untouched,
    // when none.
    bool GetObject(math::Vec2D const& point, unsigned& index, bool alphaTest) const;
    // Whether the node's texel (x, y) is opaque (0 or 1); a flipped picture or sprite reads the
    // mirrored column.
    int GetObjectAlpha(unsigned index, int x, int y) const;
    // The quad's texel test, with (x, y) clamped into the quad.
    int GetTextureAlpha(gfx::TexturedQuad* quad, int x, int y) const;
    // Moves every node by the displacement and rebuilds the tree.
    void Shift(math::Vec2D const& by);
    // Moves the pictures, zones and sprites of exactly that parallax factor; rebuilds the tree.
    void ShiftParallax(math::Fixed parallax, math::Vec2D const& by);
    // Pins every node to the screen.
    void IgnoreOffset();

    unsigned GetCount() const { return m_lNodes.m_uiCount; }
    SceneNode* GetNode(unsigned index) const { return m_lNodes[index]; }

    // The scene whose Initialize runs, for the sprite entities made and spawned while it reads.
    static Scene* s_pScene;

    char* m_sFileName;
    Wug::ExpList<SceneNode*> m_lNodes;
    char* m_sTargetName;  // pending
    Text m_aSaveText;
    math::Fixed m_fParallax;
    math::Vec2D m_vParallaxOrigin;
    bool m_bZTest;
    bool m_bZWrite;
    bool m_bATest;
    bool m_bABlend;
    bool m_bHFlip;
    bool m_bCollTexture;
    math::Fixed m_fRed;
    math::Fixed m_fGreen;
    math::Fixed m_fBlue;
    gfx::Sprite::tProperty* m_pFirstProperty;
    gfx::Sprite::tProperty* m_pLastProperty;
    c2DTree m_tree;
    bool m_bDebugDraw;
    math::Fixed m_fCameraLeft;
    math::Fixed m_fCameraTop;
    math::Fixed m_fCameraRight;
    math::Fixed m_fCameraBottom;
    unsigned m_uiFileHash;
    unsigned m_uiSpawnIndex;

private:
    // The visible rectangle: the global 2D offset and the view's size.
    static Box ViewBox();
    // The tree's leaves that meet the view, sorted into file order.
    void QueryView();
    // Takes every leaf out, refits it to its node's draw box and inserts them again in order.
    void RebuildTree();
    // Back to the defaults before an element; a name no node took is freed.
    void ResetPending();
    // Frees the pending property chain with its names and texts.
    void FreePendingProperties();
    void AddPendingProperty(gfx::Sprite::tProperty* property);
    SceneNode* ReadBillboard(xml::Element const* element);
    SceneNode* ReadSprite(xml::Element const* element);
    SceneNode* ReadBox(xml::Element const* element);
    SceneNode* ReadText(xml::Element const* element);
    void ReadCamera(xml::Element const* element);
    // The node's line, its own attributes and then the common ones; false when a text of it
    // cannot be written.
    bool WriteNode(SceneNode* node, Text& out);
    bool m_bSaveRefused;
};
