// Drawing interleaved and separate fixed-point vertex arrays, and the immediate clears.
#include "gfx/Draw.h"

#include "gfx/Texture.h"

#include <GLES/gl.h>

namespace gfx {

unsigned const dataSize = GL_FIXED;

// These are initialised in order within this file, so the console copies start at 320 by 240.
unsigned Draw::s_uiViewWidth = 320;
unsigned Draw::s_uiViewHeight = 240;
unsigned Draw::s_uiConsoleViewWidth = Draw::s_uiViewWidth;
unsigned Draw::s_uiConsoleViewHeight = Draw::s_uiViewHeight;
unsigned Draw::s_uiMaxTextureSize = 512;

namespace {

constexpr unsigned kPositionBytes = 12;
constexpr unsigned kColorBytes = 16;
constexpr unsigned kTexCoordBytes = 8;
// Any bit of a part's nibble selects the part.
constexpr unsigned kPositionBits = 0xF;
constexpr unsigned kColorBits = 0xF0;
constexpr unsigned kTexCoordBits = 0xF00;

// This is a shorthand that switches one cached state on or off from a flag.
void SetState(bool const on, State::eState const state) {
    if (on) {
        State::Enable(state);
    } else {
        State::Disable(state);
    }
}

// The common set-up of the immediate operations: blending with the given pair, the depth test
// as the flags say (with the given comparison when it is on), alpha test, no GL buffers.
void SetUpImmediate(bool const texturing, State::BlendMode const& blend, bool const depth,
                    bool const depthWrite, State::eDepthFunc const func, bool const alphaTest) {
    SetState(texturing, State::kTexture2D);
    State::Enable(State::kBlend);
    State::SetBlendMode(blend.m_eSrc, blend.m_eDst);
    if (depth) {
        // The depth-test state itself is left as the caller had it.
        State::SetDepthFunc(func);
        SetState(depthWrite, State::kDepthWrite);
    } else {
        State::Disable(State::kDepthTest);
    }
    SetState(alphaTest, State::kAlphaTest);
    // With no GL buffers bound, the gl*Pointer calls take client memory addresses rather than
    // offsets into a buffer.
    State::BindArrayBuffer(0);
    State::BindElementArrayBuffer(0);
}

void DrawColouredTriangles(unsigned const vertices, math::Fixed* const positions,
                           math::Fixed* const colours, bool const depth, bool const depthWrite,
                           bool const alphaTest, State::BlendMode const& blend) {
    // The state stack brackets the draw, so the blend, depth, texturing and colour-array changes
    // made here are undone afterwards.
    State::Push();
    SetUpImmediate(false, blend, depth, depthWrite, State::kLessEqual, alphaTest);
    State::Enable(State::kColorArray);
    glVertexPointer(3, GL_FIXED, 0, positions);
    glColorPointer(4, GL_FIXED, 0, colours);
    // The count is in vertices, not triangles; the callers multiply it first.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices));
    State::Pop();
}

// The texture's own filter setter keeps its cached mode true; the tile is bound afterwards
// because that setter visits every tile.
void BindFiltered(Texture* const texture, unsigned const tile, bool const linear) {
    texture->SetFilterMode(linear ? State::kFilterLinear : State::kFilterNearest);
    texture->Bind(tile);
}

}  // namespace

// Example: with position, colour and texture coordinates, positions sit at byte 0, colours at 12
// and texture coordinates at 28, with a stride of 36; with position and colour only, the stride is
// 28. Without a position, colours start at byte 0.
void Draw::ProcessVertexFormat(void* const data, unsigned const format, void*& positions,
                               void*& colours, void*& texcoords, unsigned& stride) {
    unsigned char* const bytes = static_cast<unsigned char*>(data);
    unsigned offset = 0;
    positions = nullptr;
    // These masks cover a whole nibble, so any bit within a part's nibble counts as that part
    // being present.
    if ((format & kPositionBits) != 0) {
        positions = bytes;
        offset += kPositionBytes;
    }
    colours = nullptr;
    if ((format & kColorBits) != 0) {
        colours = bytes + offset;
        State::Enable(State::kColorArray);
        offset += kColorBytes;
    } else {
        State::Disable(State::kColorArray);
    }
    texcoords = nullptr;
    if ((format & kTexCoordBits) != 0) {
        texcoords = bytes + offset;
        State::Enable(State::kTexture2D);
        stride = offset + kTexCoordBytes;
    } else {
        State::Disable(State::kTexture2D);
        stride = offset;
    }
}

void Draw::InstantTriangles(unsigned const count, void* const data, unsigned const format) {
    State::Push();
    void* positions = nullptr;
    void* colours = nullptr;
    void* texcoords = nullptr;
    unsigned stride = 0;
    ProcessVertexFormat(data, format, positions, colours, texcoords, stride);
    State::BindArrayBuffer(0);
    State::BindElementArrayBuffer(0);
    // All three pointers share the one stride because the parts are interleaved within each
    // vertex.
    GLsizei const step = static_cast<GLsizei>(stride);
    glVertexPointer(3, GL_FIXED, step, positions);
    glColorPointer(4, GL_FIXED, step, colours);
    glTexCoordPointer(2, GL_FIXED, step, texcoords);
    // count is a number of triangles, so it is multiplied by three to give vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count * 3));
    State::Pop();
}

void Draw::InstantLines(unsigned const count, void* const data, unsigned const format) {
    State::Push();
    void* positions = nullptr;
    void* colours = nullptr;
    void* texcoords = nullptr;
    unsigned stride = 0;
    ProcessVertexFormat(data, format, positions, colours, texcoords, stride);
    GLsizei const step = static_cast<GLsizei>(stride);
    glVertexPointer(3, GL_FIXED, step, positions);
    glColorPointer(4, GL_FIXED, step, colours);
    // Two vertices make each line.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(count * 2));
    State::Pop();
}

// The unnamed flag is ignored; count triangles become count * 3 vertices.
void Draw::InstantTris(unsigned const count, math::Fixed* const positions,
                       math::Fixed* const colours, bool const depth, bool const depthWrite, bool,
                       bool const alphaTest, State::BlendMode const& blend) {
    DrawColouredTriangles(count * 3, positions, colours, depth, depthWrite, alphaTest, blend);
}

// Each quad is two triangles, so 2 quads draw 12 vertices and read 36 position values and 48
// colour values.
void Draw::InstantQuads(unsigned const count, math::Fixed* const positions,
                        math::Fixed* const colours, bool const depth, bool const depthWrite, bool,
                        bool const alphaTest, State::BlendMode const& blend) {
    DrawColouredTriangles(count * 6, positions, colours, depth, depthWrite, alphaTest, blend);
}

void Draw::InstantQuads(unsigned const count, math::Fixed* const positions,
                        math::Fixed* const texcoords, math::Fixed* const colours,
                        Texture* const texture, unsigned const tile, bool const depth,
                        bool const depthWrite, bool, bool const alphaTest,
                        State::BlendMode const& blend, bool const linear) {
    State::Push();
    SetUpImmediate(true, blend, depth, depthWrite, State::kGreaterEqual, alphaTest);
    // The filter is set before the tile is bound, as the helper above requires.
    BindFiltered(texture, tile, linear);
    State::Enable(State::kColorArray);
    glVertexPointer(3, GL_FIXED, 0, positions);
    glColorPointer(4, GL_FIXED, 0, colours);
    glTexCoordPointer(2, GL_FIXED, 0, texcoords);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count * 6));
    State::Pop();
}

void Draw::InstantQuads(unsigned const count, math::Fixed* const positions,
                        math::Fixed* const texcoords, Texture* const texture, unsigned const tile,
                        bool const depth, bool const depthWrite, bool, bool const alphaTest,
                        State::BlendMode const& blend, bool const linear) {
    State::Push();
    SetUpImmediate(true, blend, depth, depthWrite, State::kLessEqual, alphaTest);
    BindFiltered(texture, tile, linear);
    // With the colour array off, every vertex takes the current GL colour.
    State::Disable(State::kColorArray);
    glVertexPointer(3, GL_FIXED, 0, positions);
    glTexCoordPointer(2, GL_FIXED, 0, texcoords);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count * 6));
    State::Pop();
}

void Draw::ClearDepth(math::Fixed const d) {
    // The depth buffer is cleared to one minus d; for example, d = 0 clears to 1.0 and d = 0.25
    // clears to 0.75, and GL clamps the value to the range 0 to 1.
    glClearDepthx((math::FIXED_ONE - d).Raw());
    glClear(GL_DEPTH_BUFFER_BIT);
}

void Draw::ClearColor(Color4 const& color) {
    // The channels go to GL as raw 16.16 values, which is the GLfixed form.
    glClearColorx(color.r.Raw(), color.g.Raw(), color.b.Raw(), color.a.Raw());
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace gfx
