// The host program's 2D scene.
#include "MeadowScene.h"

#include "gfx/BaseQuad.h"
#include "gfx/Sprite.h"
#include "scene/Scene.h"

#include <cstdio>

namespace host {

// The camera's pan, written to the global quad offset while the scene updates and draws.
math::Vec2D const MeadowScene::kPan{0, -32};

bool MeadowScene::Load() {
    // The meadow's windmill is a plain sprite entity.
    gfx::Sprite::AddEntityType("Sprite", gfx::Sprite::SpriteCreate, gfx::Sprite::SpriteRegister);
    m_pScene = new Scene;
    m_pScene->Initialize("scenes/2d/meadow.xml");
    if (m_pScene->GetCount() == 0) {
        std::fprintf(stderr, "globetrotter-host: scenes/2d/meadow.xml gave no nodes\n");
        // Release nulls the scene, which makes Update, Render and Pick do nothing.
        Release();
        return false;
    }
    // The sky's own blue where the lagging sky leaves the top of the screen open.
    m_backdrop.SetColor({70 / 255.0, 150 / 255.0, 235 / 255.0, 1});
    // The backdrop ignores the pan and stays fixed to the screen.
    m_backdrop.m_bIgnoreOffset = true;
    return true;
}

void MeadowScene::Update(math::Fixed const dt) {
    if (m_pScene != nullptr) {
        // The previous offset is restored after the update, so the pan does not carry over to
        // other drawing. Render sets the pan and leaves it in place.
        math::Vec2D const offset = gfx::BaseQuad::s_vOffset;
        gfx::BaseQuad::s_vOffset = kPan;
        m_pScene->Update(dt);
        gfx::BaseQuad::s_vOffset = offset;
    }
}

void MeadowScene::Render() {
    if (m_pScene == nullptr) {
        return;
    }
    gfx::BaseQuad::s_vOffset = kPan;
    m_backdrop.Render();
    m_pScene->Draw();
}

std::string MeadowScene::Pick(int const x, int const y) const {
    if (m_pScene == nullptr) {
        return {};
    }
    // The point in the scene: the screen point where the camera stands.
    math::Vec2D const point = math::Vec2D(x, y) + kPan;
    // Nodes are walked from last to first, so the one drawn on top wins.
    for (unsigned i = m_pScene->GetCount(); i-- > 0;) {
        SceneNode const* const node = m_pScene->GetNode(i);
        if (node->m_eType != SceneNode::NODE_BILLBOARD && node->m_eType != SceneNode::NODE_SPRITE) {
            continue;
        }
        Box const box = node->GetObjectBox();
        if (point.x < box.left || point.x >= box.right || point.y < box.top ||
            point.y >= box.bottom) {
            continue;
        }
        // Scene coordinates are turned into the node's unscaled image coordinates. Whole values
        // come from shifting the raw value down 16 bits.
        math::Fixed const tx = (point.x - box.left) / node->GetObjectScaleX();
        math::Fixed const ty = (point.y - box.top) / node->GetObjectScaleY();
        // Transparent pixels don't count, so a click there falls through to the nodes beneath.
        if (m_pScene->GetObjectAlpha(i, tx.Raw() >> 16, ty.Raw() >> 16) != 0) {
            return node->m_sTargetName != nullptr ? node->m_sTargetName : "(no name)";
        }
    }
    return {};
}

void MeadowScene::Release() {
    delete m_pScene;
    m_pScene = nullptr;
}

}  // namespace host
