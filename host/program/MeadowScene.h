// The host program's 2D scene: the sample title's meadow (scenes/2d/meadow.xml), its pictures,
// windmill, title and zones, seen through a camera panned down so that the far sky lags behind
// the hills; a tap picks what the child sees under it.
#pragma once

#include "gfx/ColorQuad.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"

#include <string>

class Scene;

namespace host {

class MeadowScene {
public:
    // The camera's place over the meadow: a quarter of it moves the sky, all of it the hills.
    static math::Vec2D const kPan;

    // Reads the scene file through the title's archive (the text table already loaded for its
    // title); false when it gives no nodes.
    bool Load();
    void Update(math::Fixed dt);
    // The 2D pass's share, inside Begin2D/End2D: a backdrop of the sky's colour, then the nodes
    // that meet the panned view. The camera is left in place (gfx::BaseQuad::s_vOffset) for
    // the sprites drawn at the end of the pass: the caller puts it back after End2D.
    void Render();
    // The name of the topmost picture or sprite whose opaque texel lies under the screen point;
    // zones and texts, which the child does not see as things, are passed over. Empty when none.
    std::string Pick(int x, int y) const;
    void Release();

    bool IsLoaded() const { return m_pScene != nullptr; }
    Scene* GetScene() const { return m_pScene; }

private:
    Scene* m_pScene = nullptr;
    gfx::ColorQuad m_backdrop{320, 240};
};

}  // namespace host
