// The GL calls that draw: interleaved fixed-point vertex arrays from the render list, a few
// immediate drawing and clearing operations, and the engine's screen constants.
#pragma once

#include "gfx/State.h"
#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"

namespace gfx {

class Texture;

// Vertex format bits: the parts present, interleaved in this order, every value 16.16.
enum eVertexFormat : unsigned {
    kVertexPosition = 0x1,   // x, y, z: 12 bytes
    kVertexColor = 0x10,     // r, g, b, a: 16 bytes
    kVertexTexCoord = 0x100  // u, v: 8 bytes
};

// Primitive types of a batch; a quad is a triangle list of six vertices.
enum ePrimitiveType {
    kPrimitiveNone = 0,
    kPrimitiveTriangles = 1,
    kPrimitiveLines = 2,
};

// The GL type of every vertex array (GL_FIXED).
extern unsigned const dataSize;

class Draw {
public:
    Draw() = delete;

    static void Init() {}
    static void SetViewport(math::Vec2D const&, math::Vec2D const&) {}

    // Splits an interleaved array into its part pointers (null for absent parts) and stride, and
    // turns the colour array and 2D texturing on or off as the format needs.
    static void ProcessVertexFormat(void* data, unsigned format, void*& positions, void*& colours,
                                    void*& texcoords, unsigned& stride);
    // count triangles (or lines) from an interleaved array, the state saved around the draw.
    static void InstantTriangles(unsigned count, void* data, unsigned format);
    static void InstantLines(unsigned count, void* data, unsigned format);

    // Immediate drawing from separate arrays, each bracketed by Push and Pop. The flags are depth
    // test, depth write, one that is ignored, and alpha test; positions are three values a
    // vertex, colours four, texture coordinates two; a quad is two triangles.
    static void InstantTris(unsigned count, math::Fixed* positions, math::Fixed* colours,
                            bool depth, bool depthWrite, bool, bool alphaTest,
                            State::BlendMode const& blend);
    static void InstantQuads(unsigned count, math::Fixed* positions, math::Fixed* colours,
                             bool depth, bool depthWrite, bool, bool alphaTest,
                             State::BlendMode const& blend);
    static void InstantQuads(unsigned count, math::Fixed* positions, math::Fixed* texcoords,
                             math::Fixed* colours, Texture* texture, unsigned tile, bool depth,
                             bool depthWrite, bool, bool alphaTest, State::BlendMode const& blend,
                             bool linear);
    static void InstantQuads(unsigned count, math::Fixed* positions, math::Fixed* texcoords,
                             Texture* texture, unsigned tile, bool depth, bool depthWrite, bool,
                             bool alphaTest, State::BlendMode const& blend, bool linear);

    // glClearDepthx(1.0 - d), then the depth buffer is cleared.
    static void ClearDepth(math::Fixed d);
    // Clears the colour buffer at once, past the state cache (its clear colour is not updated).
    static void ClearColor(Color4 const& color);

    // The 2D view in pixels.
    static unsigned s_uiViewWidth;
    static unsigned s_uiViewHeight;
    // Copies of the view size taken when the module loads.
    static unsigned s_uiConsoleViewWidth;
    static unsigned s_uiConsoleViewHeight;
    // The largest texture edge, and so the tile size of large textures.
    static unsigned s_uiMaxTextureSize;
};

}  // namespace gfx
