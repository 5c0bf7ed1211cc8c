// Collecting a batch of interleaved vertices and drawing it.
#include "gfx/VertexBuffer.h"

#include "base/Debug.h"
#include "gfx/Renderable.h"
#include "platform/Platform.h"

#include <cstring>

namespace gfx {

namespace {

// The time step, about 0.034 s, by which each flush advances the material's texture scrolling.
constexpr math::Fixed kApplyStep = math::Fixed::FromRaw(2228);

// The number of vertices in one primitive. Any other type, including none, counts as one vertex.
unsigned VerticesPerPrimitive(int const type) {
    switch (type) {
        case kPrimitiveTriangles:
            return 3;
        case kPrimitiveLines:
            return 2;
        default:
            return 1;
    }
}

// The stored x: x + x / (2 W), so that a vertex on a pixel edge lands inside the pixel.
math::Fixed AdjustX(math::Fixed const x, math::Fixed const twiceWidth) {
    // On a 320-pixel screen, twiceWidth is 640, so x 320 is stored as 320.5 while x 0 stays 0.
    return x + x / twiceWidth;
}

math::Fixed TwiceScreenWidth() {
    grelm::Platform* const platform = grelm::Platform::m_pPlatform;
    // Without a platform, the width is taken as 320.
    int const width = platform != nullptr ? platform->GetScreenWidth(0) : 320;
    return math::Fixed(2 * width);
}

bool SameTextures(Material const& a, Material const& b) {
    if (a.m_iTextureCount != b.m_iTextureCount) {
        return false;
    }
    for (int i = 0; i < a.m_iTextureCount; ++i) {
        // Textures are compared by pointer, slot by slot, so the same textures in another order do
        // not match.
        if (a.m_aTextures[i] != b.m_aTextures[i]) {
            return false;
        }
    }
    return true;
}

// Only these states take part: a joining renderable is drawn with the batch's values of the
// rest (colour, comparison functions, culling, texture mode, scrolling...).
bool SameBatchStates(Material const& a, Material const& b) {
    if (a.m_bStencil != b.m_bStencil || a.m_bAlphaTest != b.m_bAlphaTest ||
        a.m_bBlend != b.m_bBlend || a.m_bDepthTest != b.m_bDepthTest ||
        a.m_bDepthWrite != b.m_bDepthWrite || a.m_eFilterMode != b.m_eFilterMode) {
        return false;
    }
    // Blend factors only matter when blending is on.
    return !a.m_bBlend || (a.m_eBlendSrc == b.m_eBlendSrc && a.m_eBlendDst == b.m_eBlendDst);
}

}  // namespace

VertexBuffer::~VertexBuffer() {
    delete[] m_pData;
}

void VertexBuffer::Init(unsigned const size) {
    // Any earlier storage is freed, and Clear then points the write position at the start of the
    // new block.
    delete[] m_pData;
    m_pData = new unsigned char[size];
    m_uiSize = size;
    Clear();
}

void VertexBuffer::Clear() {
    m_pWrite = m_pData;
    m_uiVertexCount = 0;
    // Clear also ends the batch set-up: format, primitive and material go back to empty.
    m_uiVertexFormat = 0;
    m_iPrimitiveType = kPrimitiveNone;
    m_pMaterial.Reset();
}

void VertexBuffer::SetUp(Renderable* const renderable) {
    // Any vertices still collected are dropped, so a pending batch has to be flushed before a new
    // set-up.
    Clear();
    m_uiVertexFormat = renderable->GetVertexFormat();
    m_iPrimitiveType = renderable->GetPrimitiveType();
    m_pMaterial = renderable->m_pMaterial;
    m_iMdlViewType = renderable->GetMdlViewType();
}

// Each 4-bit group of the format turns on one component, in the order Append interleaves them:
// position, colour, coordinate.
unsigned VertexBuffer::GetStride(unsigned const format) {
    unsigned stride = 0;
    if ((format & 0xF) != 0) {
        stride += sizeof(math::Vec3D);
    }
    if ((format & 0xF0) != 0) {
        stride += sizeof(Color4);
    }
    if ((format & 0xF00) != 0) {
        stride += sizeof(TexCoord);
    }
    return stride;
}

void VertexBuffer::AddVertex(math::Vec3D const& position, Color4 const& color) {
    Append(&position, &color, nullptr, 1);
}

void VertexBuffer::AddVertex(math::Vec3D const& position, TexCoord const& texcoord) {
    Append(&position, nullptr, &texcoord, 1);
}

void VertexBuffer::AddVertex(math::Vec3D const& position, Color4 const& color,
                             TexCoord const& texcoord) {
    Append(&position, &color, &texcoord, 1);
}

void VertexBuffer::AddVertices(math::Vec3D const* const positions, Color4 const* const colors,
                               unsigned const n) {
    Append(positions, colors, nullptr, n);
}

void VertexBuffer::AddVertices(math::Vec3D const* const positions, TexCoord const* const texcoords,
                               unsigned const n) {
    Append(positions, nullptr, texcoords, n);
}

void VertexBuffer::AddVertices(math::Vec3D const* const positions, Color4 const* const colors,
                               TexCoord const* const texcoords, unsigned const n) {
    Append(positions, colors, texcoords, n);
}

unsigned VertexBuffer::RoomFor(unsigned const stride) const {
    unsigned const used = static_cast<unsigned>(m_pWrite - m_pData);
    return (m_uiSize - used) / stride;
}

void VertexBuffer::Append(math::Vec3D const* positions, Color4 const* colors,
                          TexCoord const* texcoords, unsigned n) {
    // The stride comes from which arrays are given, not from m_uiVertexFormat, so the arrays a
    // caller passes have to match the set-up's format.
    unsigned const stride = sizeof(math::Vec3D) + (colors != nullptr ? sizeof(Color4) : 0) +
                            (texcoords != nullptr ? sizeof(TexCoord) : 0);
    unsigned const capacity = m_uiSize / stride;
    // A buffer too small for one whole primitive can never draw, so all n vertices are dropped.
    if (capacity < VerticesPerPrimitive(m_iPrimitiveType)) {
        DebugPrintf("VertexBuffer: %u bytes hold no whole primitive; %u vertices dropped\n",
                    m_uiSize, n);
        return;
    }
    // The vertices of one call stay in one draw whenever an empty buffer holds them all.
    if (n <= capacity && RoomFor(stride) < n) {
        FlushKeepingSetUp();
    }
    math::Fixed const twiceWidth = TwiceScreenWidth();
    while (n > 0) {
        // A call larger than the buffer is split: each full buffer is flushed and filling
        // continues.
        if (RoomFor(stride) == 0) {
            FlushKeepingSetUp();
        }
        // Room counts whole vertices; leftover bytes smaller than one stride stay unused.
        unsigned const room = RoomFor(stride);
        unsigned const batch = room < n ? room : n;
        for (unsigned i = 0; i < batch; ++i) {
            math::Vec3D const position(AdjustX(positions->x, twiceWidth), positions->y,
                                       positions->z);
            std::memcpy(m_pWrite, &position, sizeof(position));
            m_pWrite += sizeof(position);
            ++positions;
            if (colors != nullptr) {
                std::memcpy(m_pWrite, colors, sizeof(Color4));
                m_pWrite += sizeof(Color4);
                ++colors;
            }
            if (texcoords != nullptr) {
                std::memcpy(m_pWrite, texcoords, sizeof(TexCoord));
                m_pWrite += sizeof(TexCoord);
                ++texcoords;
            }
        }
        m_uiVertexCount += batch;
        n -= batch;
    }
}

// Draws the whole primitives collected so far and starts over with the same batch set-up; the
// vertices of a primitive not yet complete move to the front of the emptied buffer.
void VertexBuffer::FlushKeepingSetUp() {
    unsigned const format = m_uiVertexFormat;
    int const primitive = m_iPrimitiveType;
    // The set-up is saved because Flush ends with Clear, which resets it.
    Wug::sptr<Material> const material = m_pMaterial;
    int const mdlView = m_iMdlViewType;
    unsigned const stride = GetStride(format);
    // These are the vertices past the last whole primitive; with 8 triangle vertices there are 2.
    unsigned const partial = m_uiVertexCount % VerticesPerPrimitive(primitive);
    unsigned const partialBytes = partial * stride;
    unsigned char const* const partialStart = m_pWrite - partialBytes;
    Flush();
    m_uiVertexFormat = format;
    m_iPrimitiveType = primitive;
    m_pMaterial = material;
    m_iMdlViewType = mdlView;
    if (partialBytes != 0) {
        // memmove is used because the source can overlap the start of the buffer. Without a
        // partial primitive, Clear has already left the buffer empty.
        std::memmove(m_pData, partialStart, partialBytes);
        m_pWrite = m_pData + partialBytes;
        m_uiVertexCount = partial;
    }
}

bool VertexBuffer::IsCompatible(Renderable* const renderable) const {
    // An empty batch accepts any renderable.
    if (m_iPrimitiveType == kPrimitiveNone) {
        return true;
    }
    if (renderable->GetPrimitiveType() != m_iPrimitiveType ||
        renderable->GetVertexFormat() != m_uiVertexFormat) {
        return false;
    }
    Material const* const mine = m_pMaterial.Get();
    Material const* const theirs = renderable->m_pMaterial.Get();
    // Two missing materials match; a single missing material does not.
    if (mine == nullptr || theirs == nullptr) {
        return mine == theirs;
    }
    return SameTextures(*mine, *theirs) && SameBatchStates(*mine, *theirs);
}

void VertexBuffer::UpdateMdlView() {
    // The loaded type is remembered so the view is loaded only when it changes. Other types are
    // recorded without loading anything.
    if (m_iMdlViewType == m_iLoadedMdlViewType) {
        return;
    }
    if (m_iMdlViewType == State::kMdlViewCached) {
        State::LoadMdlView();
    } else if (m_iMdlViewType == State::kMdlViewIdentity) {
        State::LoadIdentityMdlView();
    }
    m_iLoadedMdlViewType = m_iMdlViewType;
}

void VertexBuffer::Flush() {
    // Even with nothing to draw, the buffer is still cleared, which ends the batch set-up.
    if (m_iPrimitiveType == kPrimitiveNone || m_uiVertexCount == 0) {
        Clear();
        return;
    }
    UpdateMdlView();
    if (m_pMaterial != nullptr) {
        // The material's state, including its texture scrolling, is applied before the draw, one
        // fixed step per flush.
        m_pMaterial->Apply(kApplyStep);
    }
    if (m_iPrimitiveType == kPrimitiveTriangles) {
        // Counts are given in primitives, so the vertices of an unfinished last primitive are not
        // drawn. Other primitive types are cleared without drawing.
        Draw::InstantTriangles(m_uiVertexCount / 3, m_pData, m_uiVertexFormat);
    } else if (m_iPrimitiveType == kPrimitiveLines) {
        Draw::InstantLines(m_uiVertexCount / 2, m_pData, m_uiVertexFormat);
    }
    Clear();
}

}  // namespace gfx
