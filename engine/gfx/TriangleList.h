// A drawable list of coloured, optionally textured triangles, handed to the render list's batch
// in one call; triangles can be removed from the end or by index.
#pragma once

#include "core/List.h"
#include "gfx/Renderable.h"
#include "gfx/VertexBuffer.h"
#include "math/Color.h"
#include "math/Vec3D.h"

namespace gfx {

class Texture;

// One vertex given to a triangle list.
struct PointColorTexVertex {
    math::Vec3D m_vPosition;
    Color4 m_color;
    TexCoord m_texCoord;
};

class TriangleList : public Renderable {
public:
    // Called on every vertex before it is stored, with the list's material.
    typedef void (*TextureMapperFunc)(PointColorTexVertex* vertex, Wug::sptr<Material> material);

    static constexpr unsigned kGrow = 180;

    // format: position and colour, or position, colour and texture coordinate (any of the
    // bits 0xF00 stores coordinates). The texture, when given, goes into the list's own
    // material (clamp, nearest) as a texture owned elsewhere.
    TriangleList(unsigned format, Texture* texture);
    ~TriangleList() override {}

    int GetPrimitiveType() const override { return kPrimitiveTriangles; }
    int GetNumPrimitives() const override { return static_cast<int>(m_uiTriangleCount); }
    unsigned GetVertexFormat() const override { return m_uiVertexFormat; }
    // The positions through the transform (the stored ones stay as they are), with colours and
    // coordinates, in one call. The tile is not used.
    void AddToVertexBuffer(unsigned tile) override;

    void AddTriangle(PointColorTexVertex& a, PointColorTexVertex& b, PointColorTexVertex& c);
    // An empty list stays as it is.
    void RemoveLastTriangle();
    // Removes the triangles of the given indices, which ascend without repeats; an index out of
    // order or past the last triangle is ignored with a debug line.
    void RemoveTriangles(Wug::List<unsigned> const& indices);
    void ClearList();

    bool IsTextured() const { return (m_uiVertexFormat & 0xF00) != 0; }

    unsigned m_uiVertexFormat;
    unsigned m_uiTriangleCount = 0;
    // Three entries a triangle, in vertex order; coordinates only in textured lists.
    Wug::List<math::Vec3D> m_lPositions;
    Wug::List<Color4> m_lColors;
    Wug::List<TexCoord> m_lTexCoords;
    TextureMapperFunc m_pTextureMapper = nullptr;

private:
    // The transformed positions of the last draw.
    Wug::List<math::Vec3D> m_lDrawPositions;
};

}  // namespace gfx
