// What the 2D scene tests and fuzz targets share: a scratch title without GL (GL calls do
// nothing), a scene read from text, written back and compared node by node.
#pragma once

#include "base/Str.h"
#include "gfx/ColorQuad.h"
#include "gfx/Material.h"
#include "gfx/TextBox.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "scene/Scene.h"
#include "scene/Triggers.h"
#include "support/BarePlatform.h"
#include "support/Files.h"
#include "support/ScratchTitle.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace scenetest {

// One line per node and one for the camera: every value the file carries. Without textures the
// pictures' texture names are left out: the texture registry may hand a picture the texture of
// an earlier name that it takes for the same (ignoring case, extension and more), under that
// earlier name, so a name read back can differ from the name written.
inline std::string Describe(Scene const& scene, bool const textures = true) {
    std::ostringstream out;
    // The file keeps the camera's whole pixels only.
    out << "camera " << (scene.m_fCameraLeft.Raw() >> 16) << ' ' << (scene.m_fCameraTop.Raw() >> 16)
        << ' ' << (scene.m_fCameraRight.Raw() >> 16) << ' ' << (scene.m_fCameraBottom.Raw() >> 16)
        << '\n';
    for (unsigned i = 0; i < scene.GetCount(); ++i) {
        SceneNode const* const node = scene.GetNode(i);
        out << node->m_uiIndex << " kind " << node->m_eType << " name "
            << (node->m_sTargetName != nullptr ? node->m_sTargetName : "(none)") << " walk "
            << (node->m_pWalk != nullptr) << " coll " << node->m_bCollTexture;
        if (node->m_eType == SceneNode::NODE_BILLBOARD) {
            auto const* const quad = static_cast<gfx::TexturedQuad const*>(node->m_pObject);
            gfx::Material const* const m = quad->m_pMaterial.Get();
            // At a parallax factor of 1 the origin changes nothing, and the file leaves it out.
            math::Vec2D const origin =
                quad->m_fParallax != 1 ? quad->m_vParallaxOrigin : math::Vec2D(0, 0);
            // The file writes every '\\' of a texture name as '/'.
            std::string texture = quad->GetTexture()->GetName();
            std::replace(texture.begin(), texture.end(), '\\', '/');
            if (!textures) {
                texture = "-";
            }
            out << " tex " << texture << " at "
                << quad->m_vPosition.x.Raw() << ',' << quad->m_vPosition.y.Raw() << " scale "
                << quad->m_vScale.x.Raw() << ',' << quad->m_vScale.y.Raw() << " parallax "
                << quad->m_fParallax.Raw() << ' ' << origin.x.Raw() << ',' << origin.y.Raw()
                << " switches " << m->m_bDepthTest
                << m->m_bDepthWrite << m->m_bAlphaTest << m->m_bBlend << quad->m_bFlipped
                << " tint " << quad->m_color.r.Raw() << ',' << quad->m_color.g.Raw() << ','
                << quad->m_color.b.Raw();
        } else if (node->m_eType == SceneNode::NODE_BOX) {
            auto const* const quad = static_cast<gfx::ColorQuad const*>(node->m_pObject);
            out << " at " << quad->m_vPosition.x.Raw() << ',' << quad->m_vPosition.y.Raw()
                << " size " << quad->m_fWidth.Raw() << ',' << quad->m_fHeight.Raw() << " flags "
                << node->m_bPlayerCollide << node->m_bInescapable << node->m_bCameraBoundary
                << " colour " << quad->m_color.g.Raw() << ',' << quad->m_color.b.Raw();
        } else if (node->m_eType == SceneNode::NODE_TEXT) {
            auto const* const text = static_cast<gfx::TextBox const*>(node->m_pObject);
            out << " caption " << (text->m_sKey != nullptr ? text->m_sKey : "(none)")
                << " size " << text->m_iFontSize << " box " << text->m_box.left.Raw() << ','
                << text->m_box.top.Raw() << ',' << text->m_box.right.Raw() << ','
                << text->m_box.bottom.Raw() << " shadow " << text->m_bDropShadow << " align "
                << text->m_iHorizontalAlignment << ',' << text->m_iVerticalAlignment;
        }
        out << '\n';
    }
    return out.str();
}

// The triggers: each one's texts and the index of its node.
inline std::string Describe(TriggerManager const& triggers) {
    std::ostringstream out;
    for (unsigned i = 0; i < triggers.m_uiCount; ++i) {
        tTrigger const* const t = triggers[i];
        out << (t->m_sEnter != nullptr ? "enter[" + std::string(t->m_sEnter) + "]" : "-") << ' '
            << (t->m_sExit != nullptr ? "exit[" + std::string(t->m_sExit) + "]" : "-") << ' '
            << (t->m_pNode != nullptr ? static_cast<int>(t->m_pNode->m_uiIndex) : -1) << '\n';
    }
    return out.str();
}

}  // namespace scenetest
