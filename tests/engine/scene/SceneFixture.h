// What the 2D scene tests and fuzz targets share: a scratch title without GL (GL calls do
// nothing), a sprite entity with properties, a scene read from text, written back and compared
// node by node.
#pragma once

#include "base/Str.h"
#include "gfx/ColorQuad.h"
#include "gfx/Font.h"
#include "gfx/Material.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "gfx/TextBox.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "scene/Scene.h"
#include "scene/Triggers.h"
#include "support/BarePlatform.h"
#include "support/Files.h"
#include "support/ScratchTitle.h"

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace scenetest {

// A sprite entity with one property of every kind, registered as "Pinwheel"; the culled updates
// it gets are recorded in s_order by its int property "speed".
class Pinwheel : public gfx::Sprite {
public:
    explicit Pinwheel(char const* pack)
        : Sprite(gfx::SpriteManager::m_pInstance->CreateHandle(pack)),
          m_speed("speed"),
          m_mood("mood"),
          m_song("song"),
          m_spin("spin"),
          m_wind("wind") {
        gfx::SpriteManager::m_pInstance->Link(this);
        m_mood.m_lItems.Add(const_cast<char*>("happy"));
        m_mood.m_lItems.Add(const_cast<char*>("sad"));
        for (tProperty* property :
             std::initializer_list<tProperty*>{&m_speed, &m_mood, &m_song, &m_spin, &m_wind}) {
            m_lProperties.Add(property);
        }
    }
    char const* GetEntity() const override { return "Pinwheel"; }
    void PartitionedUpdate(math::Fixed) override { s_order.push_back(m_speed.m_iValue); }
    static Sprite* Create(char const* pack) { return new Pinwheel(pack); }
    static void Register() {}

    static inline std::vector<int> s_order;

    tIntProperty m_speed;
    tListProperty m_mood;
    tStringProperty m_song;
    tFltProperty m_spin;
    tSliderProperty m_wind;
};

// The plain sprite entity and the pinwheel, as a title registers its sprite entities.
inline void RegisterSpriteEntities() {
    gfx::Sprite::AddEntityType("Sprite", gfx::Sprite::SpriteCreate, gfx::Sprite::SpriteRegister);
    gfx::Sprite::AddEntityType("Pinwheel", Pinwheel::Create, Pinwheel::Register);
}

// The file writes every '\\' of a path as '/'.
inline std::string FilePath(char const* const path) {
    std::string text = path != nullptr ? path : "(none)";
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// A picture's or a sprite's quad as the file carries it: scale, parallax, switches and tint.
inline void DescribeQuad(std::ostream& out, gfx::TexturedQuad const& quad) {
    gfx::Material const* const m = quad.m_pMaterial.Get();
    // At a parallax factor of 1 the origin changes nothing, and the file leaves it out.
    math::Vec2D const origin = quad.m_fParallax != 1 ? quad.m_vParallaxOrigin : math::Vec2D(0, 0);
    out << " scale " << quad.m_vScale.x.Raw() << ',' << quad.m_vScale.y.Raw() << " parallax "
        << quad.m_fParallax.Raw() << ' ' << origin.x.Raw() << ',' << origin.y.Raw()
        << " switches " << m->m_bDepthTest << m->m_bDepthWrite << m->m_bAlphaTest << m->m_bBlend
        << quad.m_bFlipped << " tint " << quad.m_color.r.Raw() << ',' << quad.m_color.g.Raw()
        << ',' << quad.m_color.b.Raw();
}

// A sprite's entity, pack, animation, place, part 0's quad and properties.
inline void DescribeSprite(std::ostream& out, gfx::Sprite const& sprite) {
    char const* const anim = sprite.GetAnimName(sprite.GetCurrentAnim(0), 0);
    out << " entity " << sprite.GetEntity() << " path " << FilePath(sprite.GetXMLName())
        << " anim " << (anim != nullptr ? anim : "(none)") << " at " << sprite.m_fX.Raw() << ','
        << sprite.m_fY.Raw();
    if (gfx::TexturedQuad const* const quad = sprite.GetQuad(0)) {
        DescribeQuad(out, *quad);
    }
    for (unsigned i = 0; i < sprite.m_lProperties.m_uiCount; ++i) {
        gfx::Sprite::tProperty const* const property = sprite.m_lProperties[i];
        out << ' ' << property->m_sName << '=';
        switch (property->GetType()) {
        case gfx::Sprite::kPropertyFloat:
            out << static_cast<gfx::Sprite::tFltProperty const*>(property)->m_fValue.Raw();
            break;
        case gfx::Sprite::kPropertyInt:
            out << static_cast<gfx::Sprite::tIntProperty const*>(property)->m_iValue;
            break;
        case gfx::Sprite::kPropertyString: {
            char const* const text =
                static_cast<gfx::Sprite::tStringProperty const*>(property)->m_sValue;
            out << '[' << (text != nullptr ? text : "") << ']';
            break;
        }
        case gfx::Sprite::kPropertyList: {
            // A selection that is none of the choices is left out of the file, so it reads back
            // as the sprite's own first choice.
            auto const* const list = static_cast<gfx::Sprite::tListProperty const*>(property);
            bool const chosen = list->m_iSelected >= 0 &&
                                static_cast<unsigned>(list->m_iSelected) < list->m_lItems.m_uiCount;
            out << (chosen ? list->m_iSelected : 0);
            break;
        }
        case gfx::Sprite::kPropertySlider:
            out << static_cast<gfx::Sprite::tSliderProperty const*>(property)->m_iValue;
            break;
        }
    }
}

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
            out << " tex " << (textures ? FilePath(quad->GetTexture()->GetName()) : "-") << " at "
                << quad->m_vPosition.x.Raw() << ',' << quad->m_vPosition.y.Raw();
            DescribeQuad(out, *quad);
        } else if (node->m_eType == SceneNode::NODE_SPRITE) {
            DescribeSprite(out, *static_cast<gfx::Sprite const*>(node->m_pObject));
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
                << text->m_iHorizontalAlignment << ',' << text->m_iVerticalAlignment << " font "
                << (text->m_pFont != nullptr ? text->m_pFont->GetName() : "(none)");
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
