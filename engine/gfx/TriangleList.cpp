// Triangle lists: three parallel vertex arrays, appended, compacted and drawn in one call.
#include "gfx/TriangleList.h"

#include "base/Debug.h"
#include "gfx/RenderManager.h"

namespace gfx {

namespace {

// Drops the entries of the sorted vertex indices, moving the others down in order.
template <typename T>
void Compact(Wug::List<T>& list, Wug::List<unsigned> const& removed) {
    // The removed indices are vertex indices in ascending order; entries before the first one stay
    // where they are.
    if (removed.m_uiCount == 0) {
        return;
    }
    unsigned next = 0;
    unsigned write = removed[0];
    for (unsigned read = removed[0]; read < list.m_uiCount; ++read) {
        if (next < removed.m_uiCount && removed[next] == read) {
            ++next;
            continue;
        }
        // A single pass does the work. With nine entries and {3, 4, 5} removed, entries 6 to 8
        // move to 3 to 5 and the count becomes 6.
        list[write++] = list[read];
    }
    list.m_uiCount = write;
}

}  // namespace

TriangleList::TriangleList(unsigned const format, Texture* const texture)
    : m_uiVertexFormat(format),
      m_lPositions(kGrow),
      m_lColors(kGrow),
      m_lTexCoords(kGrow),
      m_lDrawPositions(kGrow) {
    m_pMaterial = MaterialManager::CreateAutoMaterial();
    m_pMaterial->m_eWrapMode = State::kWrapClamp;
    m_pMaterial->m_eFilterMode = State::kFilterNearest;
    if (texture != nullptr) {
        // Slot 0 is emptied before the texture goes in, so the given texture takes slot 0.
        m_pMaterial->RemoveTextureByIndex(0);
        m_pMaterial->AddExternalTexture(texture);
    }
}

void TriangleList::AddTriangle(PointColorTexVertex& a, PointColorTexVertex& b,
                               PointColorTexVertex& c) {
    PointColorTexVertex* const vertices[] = {&a, &b, &c};
    for (PointColorTexVertex* const vertex : vertices) {
        // The mapper runs before the vertex is stored and may change the caller's vertex, since it
        // receives a pointer to it.
        if (m_pTextureMapper != nullptr) {
            m_pTextureMapper(vertex, m_pMaterial);
        }
        m_lPositions.Add(vertex->m_vPosition);
        m_lColors.Add(vertex->m_color);
        // Coordinates are stored only in textured lists; every list that is kept holds three
        // entries per triangle.
        if (IsTextured()) {
            m_lTexCoords.Add(vertex->m_texCoord);
        }
    }
    ++m_uiTriangleCount;
}

void TriangleList::RemoveLastTriangle() {
    if (m_uiTriangleCount == 0) {
        return;
    }
    --m_uiTriangleCount;
    // Only the counts drop; the arrays keep their memory.
    m_lPositions.m_uiCount -= 3;
    m_lColors.m_uiCount -= 3;
    if (IsTextured()) {
        m_lTexCoords.m_uiCount -= 3;
    }
}

void TriangleList::RemoveTriangles(Wug::List<unsigned> const& indices) {
    Wug::List<unsigned> vertices(3 * indices.m_uiCount + 1);
    unsigned removed = 0;
    for (unsigned i = 0; i < indices.m_uiCount; ++i) {
        unsigned const triangle = indices[i];
        // The last vertex recorded divided by 3 is the last accepted triangle, so each index must
        // be greater than that one. This also rejects repeats.
        bool const ascending = removed == 0 || triangle > vertices[vertices.m_uiCount - 1] / 3;
        if (triangle >= m_uiTriangleCount || !ascending) {
            DebugPrintf("TriangleList: triangle %u of %u cannot be removed\n", triangle,
                        m_uiTriangleCount);
            continue;
        }
        for (unsigned k = 0; k < 3; ++k) {
            vertices.Add(3 * triangle + k);
        }
        ++removed;
    }
    // Every list is compacted with the same vertex indices so they stay in step.
    Compact(m_lPositions, vertices);
    Compact(m_lColors, vertices);
    if (IsTextured()) {
        Compact(m_lTexCoords, vertices);
    }
    m_uiTriangleCount -= removed;
}

void TriangleList::ClearList() {
    m_lPositions.m_uiCount = 0;
    m_lColors.m_uiCount = 0;
    // Only the counts are reset; the arrays keep their memory for the next triangles.
    m_lTexCoords.m_uiCount = 0;
    m_uiTriangleCount = 0;
}

void TriangleList::AddToVertexBuffer(unsigned) {
    unsigned const count = 3 * m_uiTriangleCount;
    if (count == 0) {
        return;
    }
    m_lDrawPositions.m_uiCount = 0;
    // Resetting the count lets the same copy be reused on every draw.
    m_lDrawPositions.Add(m_lPositions.m_pData, static_cast<int>(count));
    for (unsigned i = 0; i < count; ++i) {
        m_lDrawPositions[i] = m_mTransform.TransformPoint(m_lDrawPositions[i]);
    }
    VertexBuffer* const buffer = RenderManager::m_pInstance->GetVertexBuffer();
    // The call with coordinates suits the textured format; untextured lists send positions and
    // colours only.
    if (IsTextured()) {
        buffer->AddVertices(m_lDrawPositions.m_pData, m_lColors.m_pData, m_lTexCoords.m_pData,
                            count);
    } else {
        buffer->AddVertices(m_lDrawPositions.m_pData, m_lColors.m_pData, count);
    }
}

}  // namespace gfx
