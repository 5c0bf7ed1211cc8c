// Line tracers: disc and band geometry appended to, rewritten in and cut from a triangle list.
#include "gfx/LineTracer.h"

#include "base/Debug.h"
#include "gfx/Texture.h"
#include "math/Trig.h"

#include <utility>

namespace gfx {

LineTracer::LineTracer(math::Fixed const width, Texture* const texture, unsigned const jointPoints)
    : m_fWidth(width), m_uiJointPoints(jointPoints), m_lPoints(kGrow) {
    if (m_uiJointPoints == 0) {
        // A band joins two outline points; without one there is nothing to join.
        DebugPrintf("LineTracer: 0 joint points, 1 used\n");
        m_uiJointPoints = 1;
    }
    // Only a textured trail carries texture coordinates; the mapper derives them from each
    // vertex's x and y, so this class never stores any.
    if (texture != nullptr) {
        m_pTriangles = new TriangleList(kVertexPosition | kVertexColor | kVertexTexCoord, texture);
        m_pTriangles->m_pTextureMapper = &LineTracer::TextureMapper;
    } else {
        m_pTriangles = new TriangleList(kVertexPosition | kVertexColor, nullptr);
    }
    m_pTriangles->m_pMaterial->m_eCullMode = State::kCullNone;
    m_pTriangles->m_pMaterial->m_bBlend = true;
    GenerateVertexGeometry();
}

LineTracer::~LineTracer() {
    delete m_pTriangles;
    delete m_plTemplate;
    delete m_plCircle;
    delete m_plNeighbourCircle;
}

// The three lists are recreated with room for the joint points. With width 4 and 4 joint points
// the radius is 2 and the step a quarter turn, giving about (2,0), (0,2), (-2,0) and (0,-2), all
// at z 0.
void LineTracer::GenerateVertexGeometry() {
    delete m_plTemplate;
    delete m_plCircle;
    delete m_plNeighbourCircle;
    m_plTemplate = new Wug::List<math::Vec3D>(m_uiJointPoints);
    m_plCircle = new Wug::List<math::Vec3D>(m_uiJointPoints);
    m_plNeighbourCircle = new Wug::List<math::Vec3D>(m_uiJointPoints);
    math::Fixed const step = math::kTwoPi / math::Fixed(static_cast<int>(m_uiJointPoints));
    math::Fixed const radius = m_fWidth / 2;
    for (unsigned i = 0; i < m_uiJointPoints; ++i) {
        math::Fixed const angle = math::Fixed(static_cast<int>(i)) * step;
        m_plTemplate->Add({radius * math::Cos(angle), radius * math::Sin(angle), 0});
    }
}

void LineTracer::ComputeTranslatedPointGeometry(Wug::List<math::Vec3D>* const circle,
                                                math::Vec3D const& point) {
    // Emptying first reuses the storage; each call overwrites the circle, so the list only holds
    // the last point it was computed for.
    circle->m_uiCount = 0;
    for (unsigned i = 0; i < m_plTemplate->m_uiCount; ++i) {
        circle->Add((*m_plTemplate)[i] + point);
    }
}

// The negated z of the cross product of the two legs: a (0,0), b (1,0), c (1,1) gives 0 * 0 - 1 *
// 1 = -1, so turning from +x toward +y comes out negative.
math::Fixed LineTracer::ComputePointLineDistanceFactor(math::Vec3D const& a, math::Vec3D const& b,
                                                       math::Vec3D const& c) {
    math::Vec3D const first = b - a;
    math::Vec3D const second = c - b;
    return first.y * second.x - first.x * second.y;
}

// Without a material or texture the vertex keeps the coordinates it came with. Otherwise u is x
// over the texture width times its x padding: x 32 on a 64-wide texture with padding 1 gives 0.5.
void LineTracer::TextureMapper(PointColorTexVertex* const vertex,
                               Wug::sptr<Material> const material) {
    if (material == nullptr || material->m_iTextureCount == 0) {
        return;
    }
    Texture const* const texture = material->m_aTextures[0];
    math::Fixed const width(static_cast<int>(texture->GetWidth()));
    math::Fixed const height(static_cast<int>(texture->GetHeight()));
    vertex->m_texCoord.u = (vertex->m_vPosition.x / width) * texture->GetPadX();
    vertex->m_texCoord.v = (vertex->m_vPosition.y / height) * texture->GetPadY();
}

// A fan around outline point 0: triangles (0, i, i-1) for i from 2, so n outline points give n - 2
// triangles, the count DiscTriangles returns, and fewer than three give none.
void LineTracer::AddPointGeometry(Wug::List<math::Vec3D>* const circle, Color4 const& color) {
    Wug::List<math::Vec3D> const& points = *circle;
    for (unsigned i = 2; i < points.m_uiCount; ++i) {
        PointColorTexVertex a = {points[0], color, {0, 0}};
        PointColorTexVertex b = {points[i], color, {0, 0}};
        PointColorTexVertex c = {points[i - 1], color, {0, 0}};
        m_pTriangles->AddTriangle(a, b, c);
    }
}

void LineTracer::UpdatePointGeometry(int const firstVertex, Wug::List<math::Vec3D>* const circle,
                                     Color4 const& color) {
    Wug::List<math::Vec3D> const& points = *circle;
    // The same fan order as AddPointGeometry, so fan triangle i - 2 is rewritten at the three
    // vertices it was first added at.
    for (unsigned i = 2; i < points.m_uiCount; ++i) {
        PointColorTexVertex const disc[3] = {
            {points[0], color, {0, 0}}, {points[i], color, {0, 0}}, {points[i - 1], color, {0, 0}}};
        WriteVertices(firstVertex + 3 * static_cast<int>(i - 2), disc, 3);
    }
}

void LineTracer::BandVertices(math::Vec3D const& from, Color4 const& fromColor,
                              Wug::List<math::Vec3D> const& fromCircle, math::Vec3D const& to,
                              Color4 const& toColor, Wug::List<math::Vec3D> const& toCircle,
                              PointColorTexVertex band[6]) const {
    math::Vec3D const d = to - from;
    unsigned e = 0;
    unsigned f = 0;
    math::Fixed smallest;
    math::Fixed largest;
    // The side of each outline point relative to the segment; the extremes are the points farthest
    // to either side. From (0,0) to (10,0) with the radius-2 template, side is -10 times the
    // point's y, so (0,2) becomes e and (0,-2) becomes f. Ties keep the earlier index.
    for (unsigned k = 0; k < fromCircle.m_uiCount; ++k) {
        math::Vec3D const r = from - fromCircle[k];
        math::Fixed const side = r.y * d.x - r.x * d.y;
        // k == 0 seeds both extremes, so their unset starting values are never compared.
        if (k == 0 || side < smallest) {
            smallest = side;
            e = k;
        }
        if (k == 0 || side > largest) {
            largest = side;
            f = k;
        }
    }
    band[0] = {fromCircle[e], fromColor, {0, 0}};
    band[1] = {fromCircle[f], fromColor, {0, 0}};
    // toCircle is the same template moved, so indices e and f pick the matching points at the
    // other end.
    band[2] = {toCircle[e], toColor, {0, 0}};
    band[3] = {fromCircle[f], fromColor, {0, 0}};
    band[4] = {toCircle[f], toColor, {0, 0}};
    band[5] = {toCircle[e], toColor, {0, 0}};
    // Which way round a band's triangles run depends on the direction of travel. A batch is
    // drawn with its first drawable's culling, so they are turned to run as the discs' do and
    // show whatever the trail is batched with.
    for (int t = 0; t < 6; t += 3) {
        math::Vec3D const u = band[t + 1].m_vPosition - band[t].m_vPosition;
        math::Vec3D const v = band[t + 2].m_vPosition - band[t].m_vPosition;
        // A triangle with a positive turn is flipped: (0,2), (0,-2), (10,2) gives u (0,-4), v
        // (10,0) and 0 - (-4 * 10) = 40, so it is swapped. A flat triangle is left as it is.
        if (u.x * v.y - u.y * v.x > 0) {
            std::swap(band[t + 1], band[t + 2]);
        }
    }
}

void LineTracer::AddConnectionGeometry(math::Vec3D const& from, Color4 const& fromColor,
                                       Wug::List<math::Vec3D>* const fromCircle,
                                       math::Vec3D const& to, Color4 const& toColor,
                                       Wug::List<math::Vec3D>* const toCircle) {
    PointColorTexVertex band[6];
    BandVertices(from, fromColor, *fromCircle, to, toColor, *toCircle, band);
    // The band's six vertices follow the disc's at the end of the list, which is where RewriteBand
    // expects them.
    m_pTriangles->AddTriangle(band[0], band[1], band[2]);
    m_pTriangles->AddTriangle(band[3], band[4], band[5]);
}

void LineTracer::UpdateConnectionGeometry(int const firstVertex, math::Vec3D const& from,
                                          Color4 const& fromColor,
                                          Wug::List<math::Vec3D>* const fromCircle,
                                          math::Vec3D const& to, Color4 const& toColor,
                                          Wug::List<math::Vec3D>* const toCircle) {
    PointColorTexVertex band[6];
    BandVertices(from, fromColor, *fromCircle, to, toColor, *toCircle, band);
    WriteVertices(firstVertex, band, 6);
}

void LineTracer::WriteVertices(int const first, PointColorTexVertex const* const vertices,
                               unsigned const count) {
    for (unsigned i = 0; i < count; ++i) {
        // Only existing vertices are written, and only position and colour; texture coordinates
        // and the triangle count stay as they are.
        unsigned const at = static_cast<unsigned>(first) + i;
        m_pTriangles->m_lPositions[at] = vertices[i].m_vPosition;
        m_pTriangles->m_lColors[at] = vertices[i].m_color;
    }
}

void LineTracer::AddPoint(math::Vec3D const& position, Color4 const& color) {
    ComputeTranslatedPointGeometry(m_plCircle, position);
    // The first vertex is taken before anything is added, and the disc goes in before the band.
    // With 6 joint points (4 disc triangles), point 0 starts at vertex 0, point 1 at 12 with its
    // band as triangles 8 and 9, and point 2 at 30.
    PointData const point = {m_bConnect, 3 * static_cast<int>(m_pTriangles->m_uiTriangleCount),
                             position, color};
    m_lPoints.Add(point);
    AddPointGeometry(m_plCircle, color);
    if (m_bConnect && m_uiPointCount > 0) {
        PointData const& previous = m_lPoints[m_uiPointCount - 1];
        // The neighbour circle takes the previous point, since m_plCircle already holds the new
        // point the band needs.
        ComputeTranslatedPointGeometry(m_plNeighbourCircle, previous.m_vPosition);
        AddConnectionGeometry(previous.m_vPosition, previous.m_color, m_plNeighbourCircle, position,
                              color, m_plCircle);
    }
    ++m_uiPointCount;
}

void LineTracer::RewriteBand(unsigned const index) {
    PointData const& from = m_lPoints[index - 1];
    PointData const& to = m_lPoints[index];
    ComputeTranslatedPointGeometry(m_plNeighbourCircle, from.m_vPosition);
    ComputeTranslatedPointGeometry(m_plCircle, to.m_vPosition);
    // A point's band sits right after its disc in its own block; call this only for index 1 or
    // more with a connected point.
    int const first = to.m_iFirstVertex + 3 * static_cast<int>(DiscTriangles());
    UpdateConnectionGeometry(first, from.m_vPosition, from.m_color, m_plNeighbourCircle,
                             to.m_vPosition, to.m_color, m_plCircle);
}

void LineTracer::UpdatePoint(int const index, math::Vec3D const& position, Color4 const& color) {
    if (index < 0 || static_cast<unsigned>(index) >= m_uiPointCount) {
        DebugPrintf("LineTracer: no point %d of %u to update\n", index, m_uiPointCount);
        return;
    }
    unsigned const at = static_cast<unsigned>(index);
    PointData& point = m_lPoints[at];
    point.m_vPosition = position;
    point.m_color = color;
    ComputeTranslatedPointGeometry(m_plCircle, position);
    UpdatePointGeometry(point.m_iFirstVertex, m_plCircle, color);
    // The band to the previous point lies in this point's block and the band to the next point in
    // the next point's block, so both are rewritten.
    if (at > 0 && point.m_bConnect) {
        RewriteBand(at);
    }
    if (at + 1 < m_uiPointCount && m_lPoints[at + 1].m_bConnect) {
        RewriteBand(at + 1);
    }
}

void LineTracer::UpdateLastPoint(math::Vec3D const& position, Color4 const& color) {
    UpdatePoint(static_cast<int>(m_uiPointCount) - 1, position, color);
}

void LineTracer::RemoveLastPoint() {
    if (m_uiPointCount < 2) {
        Clear();
        return;
    }
    // Everything from the last point's first triangle on is its disc and band, the final triangles
    // in the list.
    unsigned const first = static_cast<unsigned>(m_lPoints[m_uiPointCount - 1].m_iFirstVertex) / 3;
    while (m_pTriangles->m_uiTriangleCount > first) {
        m_pTriangles->RemoveLastTriangle();
    }
    --m_lPoints.m_uiCount;
    --m_uiPointCount;
}

void LineTracer::RemoveFirstPoint() {
    if (m_uiPointCount < 2) {
        Clear();
        return;
    }
    // The first point's disc, then the band that joins the second point to it.
    unsigned const disc = DiscTriangles();
    PointData& second = m_lPoints[1];
    // With 6 joint points and the second point at vertex 12, removed holds triangles 0 to 3 plus 8
    // and 9; the second point loses its link, since no point comes before it.
    Wug::List<unsigned> removed(disc + 2);
    for (unsigned t = 0; t < disc; ++t) {
        removed.Add(t);
    }
    if (second.m_bConnect) {
        unsigned const band = static_cast<unsigned>(second.m_iFirstVertex) / 3 + disc;
        removed.Add(band);
        removed.Add(band + 1);
        second.m_bConnect = false;
    }
    m_pTriangles->RemoveTriangles(removed);
    for (unsigned i = 1; i < m_uiPointCount; ++i) {
        // Point 1 had only the first disc before it, its own band lying after its disc; later
        // points had every removed triangle before them. So 12 becomes 0 and 30 becomes 12, and
        // each entry then moves one slot down.
        int const before = i == 1 ? static_cast<int>(disc) : static_cast<int>(removed.m_uiCount);
        m_lPoints[i].m_iFirstVertex -= 3 * before;
        m_lPoints[i - 1] = m_lPoints[i];
    }
    --m_lPoints.m_uiCount;
    --m_uiPointCount;
}

void LineTracer::Clear() {
    m_pTriangles->ClearList();
    m_lPoints.m_uiCount = 0;
    m_uiPointCount = 0;
    // The template is rebuilt from the unchanged width and joint points.
    GenerateVertexGeometry();
}

void LineTracer::Render() {
    if (m_pTriangles->m_uiTriangleCount > 0) {
        m_pTriangles->Render();
    }
}

}  // namespace gfx
