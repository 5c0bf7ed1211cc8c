// A trail through a growing sequence of points, built on a triangle list: every point is a
// filled disc and each point joined to the one before it gets a band as wide as the disc.
#pragma once

#include "core/List.h"
#include "gfx/TriangleList.h"
#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Vec3D.h"

namespace gfx {

class Texture;

class LineTracer {
public:
    struct PointData {
        bool m_bConnect;     // joined to the point before it
        int m_iFirstVertex;  // its first vertex in the triangle list
        math::Vec3D m_vPosition;
        Color4 m_color;
    };

    static constexpr unsigned kGrow = 64;

    // width: the disc's diameter; jointPoints: the points on each disc's outline (at least 1;
    // three or more make a disc, fewer only the bands). A texture is laid flat on the x-y
    // plane, one texel a unit. The list's material draws both faces, blended.
    LineTracer(math::Fixed width, Texture* texture, unsigned jointPoints);
    virtual ~LineTracer();
    LineTracer(LineTracer const&) = delete;
    LineTracer& operator=(LineTracer const&) = delete;

    void AddPoint(math::Vec3D const& position, Color4 const& color);
    // Moves a point and recolours it, its disc and the bands at its sides rewritten in place.
    // An index outside the trail changes nothing (a debug line).
    void UpdatePoint(int index, math::Vec3D const& position, Color4 const& color);
    void UpdateLastPoint(math::Vec3D const& position, Color4 const& color);
    void RemoveLastPoint();
    // The oldest point with its disc, and the band that joined the next point to it.
    void RemoveFirstPoint();
    void Clear();
    // Queues the triangle list when it holds a triangle.
    void Render();

    // The template: joint points on a circle of the width's radius about the origin.
    void GenerateVertexGeometry();
    // The disc of the circle's points.
    void AddPointGeometry(Wug::List<math::Vec3D>* circle, Color4 const& color);
    void UpdatePointGeometry(int firstVertex, Wug::List<math::Vec3D>* circle, Color4 const& color);
    // The band between the two circle points lying farthest to either side of the segment; its
    // triangles run the same way round as the discs'.
    void AddConnectionGeometry(math::Vec3D const& from, Color4 const& fromColor,
                               Wug::List<math::Vec3D>* fromCircle, math::Vec3D const& to,
                               Color4 const& toColor, Wug::List<math::Vec3D>* toCircle);
    void UpdateConnectionGeometry(int firstVertex, math::Vec3D const& from, Color4 const& fromColor,
                                  Wug::List<math::Vec3D>* fromCircle, math::Vec3D const& to,
                                  Color4 const& toColor, Wug::List<math::Vec3D>* toCircle);
    // The template moved to the point.
    void ComputeTranslatedPointGeometry(Wug::List<math::Vec3D>* circle, math::Vec3D const& point);

    // The signed side of the turn from a through b to c in the x-y plane.
    static math::Fixed ComputePointLineDistanceFactor(math::Vec3D const& a, math::Vec3D const& b,
                                                      math::Vec3D const& c);
    // The texture coordinate of a vertex at (x, y) on the material's first texture.
    static void TextureMapper(PointColorTexVertex* vertex, Wug::sptr<Material> material);

    math::Fixed m_fWidth;
    unsigned m_uiJointPoints;
    Wug::List<math::Vec3D>* m_plTemplate = nullptr;
    Wug::List<math::Vec3D>* m_plCircle = nullptr;           // the template at the current point
    Wug::List<math::Vec3D>* m_plNeighbourCircle = nullptr;  // and at its neighbour
    TriangleList* m_pTriangles;
    // New points are joined to the one before; nothing here changes it.
    bool m_bConnect = true;
    Wug::List<PointData> m_lPoints;
    unsigned m_uiPointCount = 0;

private:
    unsigned DiscTriangles() const { return m_uiJointPoints >= 3 ? m_uiJointPoints - 2 : 0; }
    // The six vertices of the band from one point to the next.
    void BandVertices(math::Vec3D const& from, Color4 const& fromColor,
                      Wug::List<math::Vec3D> const& fromCircle, math::Vec3D const& to,
                      Color4 const& toColor, Wug::List<math::Vec3D> const& toCircle,
                      PointColorTexVertex band[6]) const;
    // Rewrites vertices from first on, positions and colours only.
    void WriteVertices(int first, PointColorTexVertex const* vertices, unsigned count);
    void RewriteBand(unsigned index);
};

}  // namespace gfx
