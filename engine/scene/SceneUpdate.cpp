// The operations of a built scene while it is shown: update, drawing, picking and shifting.
#include "base/Debug.h"
#include "gfx/ColorQuad.h"
#include "gfx/Draw.h"
#include "gfx/Material.h"
#include "gfx/TextBox.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "scene/Scene.h"

namespace {

using gfx::Sprite;

// The depth GetZ reports for every node that is neither a picture nor a sprite.
constexpr math::Fixed kOtherDepth = math::Fixed::FromRaw(-6554);

// The scene node a tree leaf stands for, read from the leaf's second child slot; the tree's query
// results handled in this file are leaves of this kind.
SceneNode* NodeOf(c2DTree::t2DNode const* leaf) {
    return reinterpret_cast<SceneNode*>(leaf->m_apChild[1]);
}

// The quad a picture or zone is drawn with; null for other kinds.
gfx::BaseQuad* PlainQuad(SceneNode const* node) {
    if (node->m_eType == SceneNode::NODE_BILLBOARD) {
        return static_cast<gfx::TexturedQuad*>(node->m_pObject);
    }
    if (node->m_eType == SceneNode::NODE_BOX) {
        return static_cast<gfx::ColorQuad*>(node->m_pObject);
    }
    return nullptr;
}

// A sprite's removal flag: set by an entity that wants to leave the scene.
bool WantsRemoval(SceneNode const* node) {
    return node->m_eType == SceneNode::NODE_SPRITE &&
           static_cast<Sprite const*>(node->m_pObject)->m_bSpare;
}

// Draws one node by kind: pictures and sprites always, zones only when debugDraw is set, and text
// boxes always, with their debug drawing first when debugDraw is set; other kinds draw nothing.
void DrawNode(SceneNode const* node, bool debugDraw) {
    switch (node->m_eType) {
    case SceneNode::NODE_BILLBOARD:
        static_cast<gfx::TexturedQuad*>(node->m_pObject)->Render();
        break;
    case SceneNode::NODE_SPRITE:
        static_cast<Sprite const*>(node->m_pObject)->Draw();
        break;
    case SceneNode::NODE_BOX:
        if (debugDraw) {
            static_cast<gfx::ColorQuad*>(node->m_pObject)->Render();
        }
        break;
    case SceneNode::NODE_TEXT: {
        auto* const text = static_cast<gfx::TextBox*>(node->m_pObject);
        if (debugDraw) {
            text->DebugDraw();
        }
        text->Draw();
        break;
    }
    default:
        break;
    }
}

}  // namespace

// The visible area in scene coordinates: the quad offset is the top-left corner, and the view size
// in pixels is turned into fixed point by shifting left 16 bits, the scale that Raw() >> 16 undoes
// elsewhere. Example: a 320 by 240 view at offset (10, 0) spans x 10 to 330 and y 0 to 240.
Box Scene::ViewBox() {
    math::Vec2D const offset = gfx::BaseQuad::s_vOffset;
    return Box{offset.x, offset.y,
               offset.x + math::Fixed::FromRaw(static_cast<int>(gfx::Draw::s_uiViewWidth << 16)),
               offset.y + math::Fixed::FromRaw(static_cast<int>(gfx::Draw::s_uiViewHeight << 16))};
}

// Fills the tree's query result with the leaves meeting the view, then sorts them by node index,
// so drawing and partitioned updates follow the node list's order rather than the tree's; fewer
// than two results need no sort.
void Scene::QueryView() {
    m_tree.QueryInBound(ViewBox());
    if (m_tree.m_uiCount >= 2) {
        SortPartitioningQuery(0, m_tree.m_uiCount - 1);
    }
}

// Quicksort of the query result range [first, last] by ascending node index, partitioning around
// the middle element's index. Empty or single ranges, and ranges reaching past the result count,
// return at once. i and j are signed because j can step to first - 1, which is -1 when first is 0.
void Scene::SortPartitioningQuery(unsigned const first, unsigned const last) {
    if (first >= last || last >= m_tree.m_uiCount) {
        return;
    }
    unsigned const pivot = NodeOf(m_tree[(first + last) / 2])->m_uiIndex;
    int i = static_cast<int>(first);
    int j = static_cast<int>(last);
    while (i <= j) {
        while (NodeOf(m_tree[static_cast<unsigned>(i)])->m_uiIndex < pivot) {
            ++i;
        }
        while (NodeOf(m_tree[static_cast<unsigned>(j)])->m_uiIndex > pivot) {
            --j;
        }
        // After the loop, [first, j] holds indices not above the pivot and [i, last] holds indices
        // not below it, so only those two ranges recurse.
        if (i <= j) {
            c2DTree::t2DNode* const swap = m_tree[static_cast<unsigned>(i)];
            m_tree[static_cast<unsigned>(i)] = m_tree[static_cast<unsigned>(j)];
            m_tree[static_cast<unsigned>(j)] = swap;
            ++i;
            --j;
        }
    }
    if (static_cast<int>(first) < j) {
        SortPartitioningQuery(first, static_cast<unsigned>(j));
    }
    if (i < static_cast<int>(last)) {
        SortPartitioningQuery(static_cast<unsigned>(i), last);
    }
}

// Runs in three passes: it removes flagged sprites, then updates every sprite and moves its leaf,
// then runs the partitioned update for sprites in view.
void Scene::Update(math::Fixed const dt) {
    // There is no ++i in the header: after a removal the next node slides into slot i, so i stays
    // put.
    for (unsigned i = 0; i < m_lNodes.m_uiCount;) {
        SceneNode* const node = m_lNodes[i];
        if (!WantsRemoval(node)) {
            ++i;
            continue;
        }
        if (node->m_pLeaf != nullptr) {
            m_tree.Remove(node->m_pLeaf);
            delete node->m_pLeaf;
        }
        delete node;
        // Shifting the later nodes down keeps the list in order and keeps each m_uiIndex equal to
        // its slot, which the sort in QueryView relies on. Example: removing slot 1 of 4 moves
        // slots 2 and 3 to slots 1 and 2, with indices 1 and 2.
        for (unsigned k = i + 1; k < m_lNodes.m_uiCount; ++k) {
            m_lNodes[k - 1] = m_lNodes[k];
            m_lNodes[k - 1]->m_uiIndex = k - 1;
        }
        --m_lNodes.m_uiCount;
    }
    for (unsigned i = 0; i < m_lNodes.m_uiCount; ++i) {
        SceneNode* const node = m_lNodes[i];
        if (node->m_eType != SceneNode::NODE_SPRITE) {
            continue;
        }
        auto* const sprite = static_cast<Sprite*>(node->m_pObject);
        // Sprites with m_bUpdate get the full Update; the others only get UpdatePos.
        if (sprite->m_bUpdate) {
            sprite->Update(dt);
        } else {
            sprite->UpdatePos();
        }
        // The changed flag is cleared every frame, even for sprites without a leaf. Only a changed
        // sprite with a leaf gets its leaf box reset to the draw box and moved in the tree, so the
        // view query below sees its new place.
        bool const moved = sprite->m_bChanged;
        sprite->m_bChanged = false;
        if (moved && node->m_pLeaf != nullptr) {
            node->m_pLeaf->m_box = sprite->GetDrawBox();
            m_tree.Move(node->m_pLeaf);
        }
    }
    // PartitionedUpdate runs after every move is done, only for updating sprites that meet the
    // view, and in node order.
    QueryView();
    for (unsigned i = 0; i < m_tree.m_uiCount; ++i) {
        SceneNode const* const node = NodeOf(m_tree[i]);
        if (node->m_eType == SceneNode::NODE_SPRITE) {
            auto* const sprite = static_cast<Sprite*>(node->m_pObject);
            if (sprite->m_bUpdate) {
                sprite->PartitionedUpdate(dt);
            }
        }
    }
}

void Scene::Draw() {
    QueryView();
    for (unsigned i = 0; i < m_tree.m_uiCount; ++i) {
        DrawNode(NodeOf(m_tree[i]), m_bDebugDraw);
    }
}

// Draws every node in list order, including nodes without a leaf, with no view test.
void Scene::DrawUnpartitioned() {
    for (unsigned i = 0; i < m_lNodes.m_uiCount; ++i) {
        DrawNode(m_lNodes[i], m_bDebugDraw);
    }
}

// index must be below the node count; it is not checked.
math::Fixed Scene::GetZ(unsigned const index) const {
    SceneNode const* const node = m_lNodes[index];
    if (node->m_eType == SceneNode::NODE_BILLBOARD) {
        return static_cast<gfx::TexturedQuad const*>(node->m_pObject)->m_vPosition.z;
    }
    if (node->m_eType == SceneNode::NODE_SPRITE) {
        return static_cast<Sprite const*>(node->m_pObject)->m_fZ;
    }
    return kOtherDepth;
}

// Picking walks the nodes from last to first, so the one latest in list order wins. Boxes are
// half-open: left and top are inside, right and bottom are not. With alphaTest, the point becomes
// texel coordinates by dividing its offset in the box by the node's scale and keeping the whole
// part. Example: x 30 in a box starting at 10 with scale 2 gives column 10. Hits of alpha 0 are
// skipped. On false, index is left untouched.
bool Scene::GetObject(math::Vec2D const& point, unsigned& index, bool const alphaTest) const {
    for (unsigned i = m_lNodes.m_uiCount; i-- > 0;) {
        SceneNode const* const node = m_lNodes[i];
        Box const box = node->GetObjectBox();
        if (point.x < box.left || point.x >= box.right || point.y < box.top ||
            point.y >= box.bottom) {
            continue;
        }
        if (alphaTest) {
            math::Fixed const tx = (point.x - box.left) / node->GetObjectScaleX();
            math::Fixed const ty = (point.y - box.top) / node->GetObjectScaleY();
            if (GetObjectAlpha(i, tx.Raw() >> 16, ty.Raw() >> 16) == 0) {
                continue;
            }
        }
        index = i;
        return true;
    }
    return false;
}

// Pictures that are flipped mirror x on their texture's width, and flipped sprites mirror x on
// their first quad's width; for example, width 64 maps column 0 to 63. Zones and text count as
// opaque with 1. Other kinds, and sprites without a quad, give 0.
int Scene::GetObjectAlpha(unsigned const index, int x, int const y) const {
    SceneNode const* const node = m_lNodes[index];
    switch (node->m_eType) {
    case SceneNode::NODE_BILLBOARD: {
        auto* const quad = static_cast<gfx::TexturedQuad*>(node->m_pObject);
        if (quad->m_bFlipped) {
            gfx::Texture const* const texture = quad->GetTexture();
            // The mirrored column of x; column 0 is the picture's last one.
            int const width = texture != nullptr ? static_cast<int>(texture->GetWidth()) : 0;
            x = width - 1 - x;
        }
        return GetTextureAlpha(quad, x, y);
    }
    case SceneNode::NODE_SPRITE: {
        gfx::TexturedQuad* const quad = static_cast<Sprite const*>(node->m_pObject)->GetQuad(0);
        if (quad == nullptr) {
            return 0;
        }
        if (quad->m_bFlipped) {
            x = (quad->m_fWidth.Raw() >> 16) - 1 - x;
        }
        return GetTextureAlpha(quad, x, y);
    }
    case SceneNode::NODE_BOX:
    case SceneNode::NODE_TEXT:
        return 1;
    default:
        return 0;
    }
}

// Clamps the texel into [0, width - 1] and [0, height - 1] of the quad's size in whole pixels, so
// reads just past an edge take the edge texel. Example with width 64: x 70 becomes 63 and -2
// becomes 0. The upper clamp runs first, so a width of 0 still ends at 0.
int Scene::GetTextureAlpha(gfx::TexturedQuad* const quad, int x, int y) const {
    int const width = quad->m_fWidth.Raw() >> 16;
    int const height = quad->m_fHeight.Raw() >> 16;
    x = x < width - 1 ? x : width - 1;
    y = y < height - 1 ? y : height - 1;
    x = x > 0 ? x : 0;
    y = y > 0 ? y : 0;
    return quad->GetTextureAlpha(x, y);
}

// Every leaf is first taken out, its parent cleared and its box reset to the node's current draw
// box; only then are the leaves reinserted. This way no leaf goes back in while stale leaves
// remain in the tree.
void Scene::RebuildTree() {
    for (unsigned i = 0; i < m_lNodes.m_uiCount; ++i) {
        SceneNode* const node = m_lNodes[i];
        if (node->m_pLeaf != nullptr) {
            m_tree.Remove(node->m_pLeaf);
            node->m_pLeaf->m_pParent = nullptr;
            node->m_pLeaf->m_box = node->GetDrawBox();
        }
    }
    for (unsigned i = 0; i < m_lNodes.m_uiCount; ++i) {
        if (m_lNodes[i]->m_pLeaf != nullptr) {
            m_tree.Insert(m_lNodes[i]->m_pLeaf);
        }
    }
}

// Pictures and zones move their quad position, sprites move m_fX and m_fY and then call UpdatePos,
// text boxes shift themselves, and other kinds stay put. The tree is rebuilt because every leaf
// box is now stale.
void Scene::Shift(math::Vec2D const& by) {
    for (unsigned i = 0; i < m_lNodes.m_uiCount; ++i) {
        SceneNode* const node = m_lNodes[i];
        if (gfx::BaseQuad* const quad = PlainQuad(node)) {
            quad->m_vPosition.x += by.x;
            quad->m_vPosition.y += by.y;
        } else if (node->m_eType == SceneNode::NODE_SPRITE) {
            auto* const sprite = static_cast<Sprite*>(node->m_pObject);
            sprite->m_fX += by.x;
            sprite->m_fY += by.y;
            sprite->UpdatePos();
        } else if (node->m_eType == SceneNode::NODE_TEXT) {
            static_cast<gfx::TextBox*>(node->m_pObject)->Shift(by);
        }
    }
    RebuildTree();
}

// Only items whose parallax equals the given value exactly are moved. A sprite is judged by its
// first quad, and text is never moved. The tree is rebuilt in every case.
void Scene::ShiftParallax(math::Fixed const parallax, math::Vec2D const& by) {
    for (unsigned i = 0; i < m_lNodes.m_uiCount; ++i) {
        SceneNode* const node = m_lNodes[i];
        if (gfx::BaseQuad* const quad = PlainQuad(node)) {
            if (quad->m_fParallax == parallax) {
                quad->m_vPosition.x += by.x;
                quad->m_vPosition.y += by.y;
            }
        } else if (node->m_eType == SceneNode::NODE_SPRITE) {
            auto* const sprite = static_cast<Sprite*>(node->m_pObject);
            gfx::TexturedQuad const* const quad = sprite->GetQuad(0);
            if (quad != nullptr && quad->m_fParallax == parallax) {
                sprite->m_fX += by.x;
                sprite->m_fY += by.y;
                sprite->UpdatePos();
            }
        }
    }
    RebuildTree();
}

// Marks every picture, zone and sprite first quad to ignore the offset, with an identity model
// view; text boxes ignore it and rebuild their geometry. Leaf boxes and ViewBox still use the
// offset, and the tree is not rebuilt.
void Scene::IgnoreOffset() {
    for (unsigned i = 0; i < m_lNodes.m_uiCount; ++i) {
        SceneNode* const node = m_lNodes[i];
        gfx::BaseQuad* quad = PlainQuad(node);
        if (node->m_eType == SceneNode::NODE_SPRITE) {
            quad = static_cast<Sprite*>(node->m_pObject)->GetQuad(0);
        }
        if (quad != nullptr) {
            quad->m_bIgnoreOffset = true;
            quad->SetMdlViewType(gfx::State::kMdlViewIdentity);
        } else if (node->m_eType == SceneNode::NODE_TEXT) {
            auto* const text = static_cast<gfx::TextBox*>(node->m_pObject);
            text->IgnoreOffset(true);
            text->BuildGeometry();
        }
    }
}
