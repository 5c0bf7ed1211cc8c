// The batch being collected by the render list: interleaved fixed-point vertices of one
// primitive type, vertex format, material and model-view, drawn with one GL call per flush.
#pragma once

#include "core/Shareable.h"
#include "gfx/Draw.h"
#include "gfx/Material.h"
#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Vec3D.h"

namespace gfx {

class Renderable;

struct TexCoord {
    math::Fixed u;
    math::Fixed v;
};

class VertexBuffer {
public:
    // Model-view types beyond State::eMdlViewType: the buffer's "nothing wanted or loaded yet".
    static constexpr int kMdlViewNone = 3;

    VertexBuffer() = default;
    // Frees the vertex memory and releases the material.
    ~VertexBuffer();
    VertexBuffer(VertexBuffer const&) = delete;
    VertexBuffer& operator=(VertexBuffer const&) = delete;

    // size bytes of vertex memory on the current heap, any previous block freed; then Clear.
    void Init(unsigned size);
    // Empties the batch and releases its material; the two model-view types stay.
    void Clear();
    // Empties the buffer and takes the renderable's primitive type, vertex format, material and
    // model-view type as the batch's.
    void SetUp(Renderable* renderable);

    // One vertex, or n from parallel arrays, in the layout of the parts passed. x is stored as
    // x + x / (2 * screen width), so that pixel edges fall inside pixels. A batch that would
    // overflow the buffer is drawn first and collection goes on in the emptied buffer with the
    // same set-up (a started primitive moves along), so no renderable is too large.
    void AddVertex(math::Vec3D const& position, Color4 const& color);
    void AddVertex(math::Vec3D const& position, TexCoord const& texcoord);
    void AddVertex(math::Vec3D const& position, Color4 const& color, TexCoord const& texcoord);
    void AddVertices(math::Vec3D const* positions, Color4 const* colors, unsigned n);
    void AddVertices(math::Vec3D const* positions, TexCoord const* texcoords, unsigned n);
    void AddVertices(math::Vec3D const* positions, Color4 const* colors, TexCoord const* texcoords,
                     unsigned n);

    // Whether the renderable may join the batch: same primitive type and vertex format, and a
    // material with the same textures and the render states that a batch shares.
    bool IsCompatible(Renderable* renderable) const;
    // Loads the model-view that the batch wants, when it is not the one loaded.
    void UpdateMdlView();
    // Draws the batch, if any, and clears the buffer.
    void Flush();

    bool IsEmpty() const { return m_pWrite == m_pData; }
    // Bytes of one vertex of the format (0 for a format without parts).
    static unsigned GetStride(unsigned format);

    unsigned char* m_pData = nullptr;
    unsigned char* m_pWrite = nullptr;  // where the next vertex goes
    unsigned m_uiSize = 0;              // bytes of m_pData
    int m_iPrimitiveType = kPrimitiveNone;
    Wug::sptr<Material> m_pMaterial;
    // Wanted by the batch, and what the last flush loaded (kMdlViewNone: nothing yet this frame).
    int m_iMdlViewType = kMdlViewNone;
    int m_iLoadedMdlViewType = kMdlViewNone;
    unsigned m_uiVertexFormat = 0;
    unsigned m_uiVertexCount = 0;

private:
    void Append(math::Vec3D const* positions, Color4 const* colors, TexCoord const* texcoords,
                unsigned n);
    unsigned RoomFor(unsigned stride) const;
    void FlushKeepingSetUp();
};

}  // namespace gfx
