// Multi-actors: the batch buffers, the CPU placement of the copies, and the batched draw.
#include "scene/3D/MultiActor.h"

#include "PVRTModelPOD.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/3D/Model.h"
#include "gfx/State.h"
#include "scene/3D/Entity.h"
#include "xml/Document.h"

#include <GLES/gl.h>

#include <cstring>

namespace scene {

namespace {

// 10000.0: where a parked copy's vertices go.
constexpr std::int32_t kParked = 655360000;
// About 0.034 s: the step the meshes' materials are applied with.
constexpr math::Fixed kApplyStep = math::Fixed::FromRaw(2228);
constexpr unsigned kMaxBatchVertices = 65536;

// memcpy keeps these word reads and writes valid at any alignment inside the byte buffers.
std::int32_t ReadWord(std::uint8_t const* const p) {
    std::int32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

void WriteWord(std::uint8_t* const p, std::int32_t const value) {
    std::memcpy(p, &value, 4);
}

// Vertex v's position in the POD mesh: three 16.16 numbers at the start of the vertex.
math::Vec3D SourcePosition(SPODMesh const& mesh, unsigned const v) {
    std::uint8_t const* const p = mesh.m_pInterleaved + v * mesh.m_vertex.m_uiStride;
    return {math::Fixed::FromRaw(ReadWord(p)), math::Fixed::FromRaw(ReadWord(p + 4)),
            math::Fixed::FromRaw(ReadWord(p + 8))};
}

// Returns value-initialised (zeroed) elements, or null for a count of zero. Render skips a mesh
// whose batch vertices are null.
template <typename T>
T* NewZeroed(unsigned const count) {
    return count != 0 ? new T[count]() : nullptr;
}

}  // namespace

MultiActor::MultiActor(Actor* const actor, unsigned const copies)
    : MultiActor(static_cast<char const*>(nullptr), 0) {
    if (actor == nullptr) {
        // A null actor leaves zero copies, so Update and Render return at once.
        return;
    }
    m_pPod = actor->GetModel()->GetPod();
    m_bOwnsModel = false;
    CommonInit(copies);
}

MultiActor::MultiActor(char const* const path, unsigned const copies)
    : m_bHasAlpha(false),
      m_pMaterials(nullptr),
      m_uiMaterialCount(0),
      m_uiMeshCount(0),
      m_puiBytesPerCopy(nullptr),
      m_puiVertexCount(nullptr),
      m_pPod(nullptr),
      m_bOwnsModel(false),
      m_puiBatchStride(nullptr),
      m_ppBatchVertices(nullptr),
      m_ppBatchIndices(nullptr),
      m_puiFaceCount(nullptr),
      m_ppRestVertices(nullptr),
      m_ppVertexColours(nullptr),
      m_bColoursOn(false),
      m_fRotationX(0),
      m_fRotationY(0),
      m_fRotationZ(0),
      m_fScale(1),
      m_fSphereRadius(0),
      m_uiCopyCount(0),
      m_uiParkedCount(0),
      m_pCopies(nullptr) {
    // A null path leaves no POD and zero copies, and Update and Render return at once because the
    // parked and copy counts are equal.
    if (path == nullptr) {
        return;
    }
    // The model path is the "model" attribute of the first child element under the document root.
    xml::Document const document(path, false);
    xml::Element const* const top = document.m_pRoot->IterateChildren(nullptr);
    char const* const model = top != nullptr ? top->GetAttribute("model") : nullptr;
    CPVRTModelPOD* const pod = new CPVRTModelPOD;
    if (model == nullptr || !pod->ReadFromFile(model, nullptr, 0, true)) {
        DebugPrintf("scene::MultiActor: %s gives no readable model (%s); nothing is drawn\n", path,
                    model == nullptr ? "no model named" : pod->GetReadError());
        delete pod;
        return;
    }
    m_pPod = pod;
    m_bOwnsModel = true;
    CommonInit(copies);
}

MultiActor::~MultiActor() {
    // Each material slot still filled is unloaded by name. m_uiMeshCount stays 0 when CommonInit
    // gave up, so the per-mesh loop is then skipped and the outer arrays are still null.
    for (unsigned j = 0; j < m_uiMaterialCount; ++j) {
        if (m_pMaterials[j] != nullptr) {
            gfx::MaterialManager::UnloadMaterials(m_pMaterials[j]->m_sName);
        }
    }
    delete[] m_pMaterials;
    for (unsigned k = 0; k < m_uiMeshCount; ++k) {
        delete[] m_ppBatchVertices[k];
        delete[] m_ppBatchIndices[k];
        delete[] m_ppRestVertices[k];
        if (m_ppVertexColours != nullptr) {
            delete[] m_ppVertexColours[k];
        }
    }
    delete[] m_ppBatchVertices;
    delete[] m_ppBatchIndices;
    delete[] m_ppRestVertices;
    delete[] m_ppVertexColours;
    delete[] m_puiBytesPerCopy;
    delete[] m_puiVertexCount;
    delete[] m_puiBatchStride;
    delete[] m_puiFaceCount;
    delete[] m_pCopies;
    // The POD is deleted only when this object read it from a file.
    if (m_bOwnsModel) {
        delete m_pPod;
    }
}

// The batch layout puts three 16.16 numbers first, and one draw call serves every mesh with the
// first mesh's layout: anything else would be read wrongly or past a buffer.
bool MultiActor::LayoutUsable() const {
    SPODMesh const& first = m_pPod->m_pMeshes[0];
    for (unsigned k = 0; k < m_pPod->m_uiMeshCount; ++k) {
        SPODMesh const& mesh = m_pPod->m_pMeshes[k];
        if (mesh.m_vertex.m_eType != EPODDataFixed16_16 || mesh.m_vertex.m_uiComponents != 3 ||
            mesh.m_vertex.m_pData != nullptr ||
            mesh.m_vertex.m_uiStride != first.m_vertex.m_uiStride ||
            mesh.m_uiUvSetCount != first.m_uiUvSetCount ||
            (mesh.m_uiUvSetCount != 0 && mesh.m_pUvs[0].m_pData != first.m_pUvs[0].m_pData) ||
            mesh.m_normals.m_uiComponents != first.m_normals.m_uiComponents ||
            mesh.m_normals.m_pData != first.m_normals.m_pData || mesh.m_uiStripCount != 0) {
            return false;
        }
        // The product is taken in 64 bits so a large copy count cannot wrap. The cap keeps every
        // batch index (vertex + copy × vertex count) within 16 bits. E.g. 100 copies of a
        // 600-vertex mesh make 60000 and pass, while 110 copies make 66000 and fail.
        if (static_cast<std::uint64_t>(m_uiCopyCount) * mesh.m_uiVertexCount > kMaxBatchVertices) {
            return false;
        }
    }
    return true;
}

// m_pPod must be set. An empty or unbatchable model drops the copy count to 0 and allocates no
// buffers, which makes Update and Render return without work.
void MultiActor::CommonInit(unsigned const copies) {
    m_uiCopyCount = copies;
    CPVRTModelPOD const& pod = *m_pPod;
    if (pod.m_uiMeshCount == 0 || !LayoutUsable()) {
        if (pod.m_uiMeshCount != 0) {
            DebugPrintf("scene::MultiActor: the model's meshes cannot be batched %d times\n",
                        static_cast<int>(copies));
        }
        m_uiCopyCount = 0;
        return;
    }
    m_uiMaterialCount = pod.m_uiMaterialCount;
    m_pMaterials =
        m_uiMaterialCount != 0 ? new Wug::sptr<gfx::Material>[m_uiMaterialCount] : nullptr;
    for (unsigned j = 0; j < m_uiMaterialCount; ++j) {
        // The material of node j's POD material, or POD material j where node j has none.
        int material = static_cast<int>(j);
        // E.g. with 3 materials and 2 nodes, slot 2 has no node and so takes POD material 2.
        if (j < pod.m_uiNodeCount && pod.m_pNodes[j].m_iMaterial >= 0) {
            material = pod.m_pNodes[j].m_iMaterial;
        }
        char const* const name = pod.m_pMaterials[material].m_sName;
        m_pMaterials[j] = gfx::MaterialManager::GetMaterial(name != nullptr ? name : "");
        // m_bHasAlpha becomes true once any chosen material blends.
        m_bHasAlpha = m_bHasAlpha || m_pMaterials[j]->m_bBlend;
    }
    m_uiMeshCount = pod.m_uiMeshCount;
    // The box must be computed first, because the sphere is centred on it.
    CalculateBoundingBox();
    CalculateBoundingSphere();
    m_puiBytesPerCopy = NewZeroed<unsigned>(m_uiMeshCount);
    m_puiVertexCount = NewZeroed<unsigned>(m_uiMeshCount);
    m_puiBatchStride = NewZeroed<unsigned>(m_uiMeshCount);
    m_puiFaceCount = NewZeroed<unsigned>(m_uiMeshCount);
    m_ppBatchVertices = new std::uint8_t*[m_uiMeshCount];
    m_ppBatchIndices = new std::uint16_t*[m_uiMeshCount];
    m_ppRestVertices = new std::uint8_t*[m_uiMeshCount];
    for (unsigned k = 0; k < m_uiMeshCount; ++k) {
        SPODMesh const& mesh = pod.m_pMeshes[k];
        unsigned const sourceStride = mesh.m_vertex.m_uiStride;
        // Each batch vertex is the source vertex with one extra 4-byte word after its 12-byte
        // position, so a 32-byte source vertex becomes 36 bytes.
        unsigned const stride = sourceStride + 4;
        m_puiBatchStride[k] = stride;
        m_puiVertexCount[k] = mesh.m_uiVertexCount;
        m_puiBytesPerCopy[k] = mesh.m_uiVertexCount * stride;
        // The buffer holds copies × bytes per copy, laid out copy after copy. For 0 copies it is
        // null.
        m_ppBatchVertices[k] = NewZeroed<std::uint8_t>(copies * m_puiBytesPerCopy[k]);
        for (unsigned i = 0; i < copies; ++i) {
            for (unsigned v = 0; v < mesh.m_uiVertexCount; ++v) {
                std::uint8_t const* const source = mesh.m_pInterleaved + v * sourceStride;
                std::uint8_t* const target =
                    m_ppBatchVertices[k] + i * m_puiBytesPerCopy[k] + v * stride;
                // The position comes first, then the inserted word, then the rest of the source
                // vertex shifted by 4. That shift is why Render adds 4 to the UV and normal
                // offsets.
                std::memcpy(target, source, 12);
                WriteWord(target + 12, 0x10000);
                std::memcpy(target + 16, source + 12, sourceStride - 12);
            }
        }
        // The rest buffer keeps one untransformed copy. PlaceCopy always transforms from it, so
        // repeated updates never compound.
        m_ppRestVertices[k] = NewZeroed<std::uint8_t>(m_puiBytesPerCopy[k]);
        // The copy is guarded because both buffers are null when there are no copies or no bytes.
        if (copies != 0 && m_puiBytesPerCopy[k] != 0) {
            std::memcpy(m_ppRestVertices[k], m_ppBatchVertices[k], m_puiBytesPerCopy[k]);
        }
        m_puiFaceCount[k] = mesh.m_uiFaceCount;
        unsigned const perCopy = mesh.m_uiFaceCount * 3;
        m_ppBatchIndices[k] = NewZeroed<std::uint16_t>(copies * perCopy);
        for (unsigned i = 0; i < copies; ++i) {
            for (unsigned n = 0; n < perCopy; ++n) {
                // Without a face list the vertices are the triangles, in order.
                unsigned const index =
                    mesh.m_faces.m_pData != nullptr
                        ? mesh.m_faces.m_pData[2 * n] | (mesh.m_faces.m_pData[2 * n + 1] << 8)
                        : n;
                // Face indices are read as two little-endian bytes each. Each copy's indices are
                // offset by copy × vertex count, e.g. copy 2 of a 100-vertex mesh maps index 5 to
                // 205.
                m_ppBatchIndices[k][i * perCopy + n] =
                    static_cast<std::uint16_t>(index + i * mesh.m_uiVertexCount);
            }
        }
    }
    m_pCopies = new tCopy[copies];
    for (unsigned i = 0; i < copies; ++i) {
        // Every copy starts from the same values: zero vectors, zero rotations, a scale of 1,
        // identity matrices and the same three flags.
        m_pCopies[i] = tCopy{math::Vec3D::ZERO,       math::Vec3D::ZERO,       0,     0,    0,    1,
                             math::Matrix4::IDENTITY, math::Matrix4::IDENTITY, false, true, false};
    }
}

math::Vec3D MultiActor::RestPosition(unsigned const mesh, unsigned const vertex) const {
    // Reads with the batch stride, since the rest buffer has the batch layout.
    std::uint8_t const* const p = m_ppRestVertices[mesh] + vertex * m_puiBatchStride[mesh];
    return {math::Fixed::FromRaw(ReadWord(p)), math::Fixed::FromRaw(ReadWord(p + 4)),
            math::Fixed::FromRaw(ReadWord(p + 8))};
}

void MultiActor::CalculateBoundingBox() {
    if (m_pPod == nullptr || m_pPod->m_uiMeshCount == 0) {
        return;
    }
    // The box starts inverted at the extreme values, so the first vertex sets both ends. It spans
    // every source vertex in model space, before any copy is placed.
    math::Vec3D min(math::FIXED_MAX, math::FIXED_MAX, math::FIXED_MAX);
    math::Vec3D max = -min;
    for (unsigned k = 0; k < m_pPod->m_uiMeshCount; ++k) {
        SPODMesh const& mesh = m_pPod->m_pMeshes[k];
        for (unsigned v = 0; v < mesh.m_uiVertexCount; ++v) {
            math::Vec3D const q = SourcePosition(mesh, v);
            min = {q.x < min.x ? q.x : min.x, q.y < min.y ? q.y : min.y, q.z < min.z ? q.z : min.z};
            max = {q.x > max.x ? q.x : max.x, q.y > max.y ? q.y : max.y, q.z > max.z ? q.z : max.z};
        }
    }
    m_box = math::AxisAlignedBox(min, max);
}

void MultiActor::CalculateBoundingSphere() {
    if (m_pPod == nullptr || m_pPod->m_uiMeshCount == 0) {
        return;
    }
    // The radius is the distance from the box's position to the farthest source vertex, so m_box
    // must already hold this model's box.
    m_vSphereCentre = m_box.GetPos();
    m_fSphereRadius = 0;
    for (unsigned k = 0; k < m_pPod->m_uiMeshCount; ++k) {
        SPODMesh const& mesh = m_pPod->m_pMeshes[k];
        for (unsigned v = 0; v < mesh.m_uiVertexCount; ++v) {
            math::Vec3D const q = SourcePosition(mesh, v);
            math::Fixed const length = (q - m_vSphereCentre).Length();
            m_fSphereRadius = length > m_fSphereRadius ? length : m_fSphereRadius;
        }
    }
}

void MultiActor::Update(math::Fixed) {
    // Once every copy is parked, no vertices are rewritten.
    if (m_uiParkedCount != m_uiCopyCount) {
        UpdateTransform();
    }
}

void MultiActor::PlaceCopy(unsigned const copy, unsigned const mesh,
                           math::Matrix4 const& transform) {
    // Only the 12-byte positions in this copy's slot for this mesh are overwritten. The inserted
    // word, UVs and normals stay as they were copied at init.
    std::uint8_t* const base = m_ppBatchVertices[mesh] + copy * m_puiBytesPerCopy[mesh];
    for (unsigned v = 0; v < m_puiVertexCount[mesh]; ++v) {
        math::Vec3D const p = transform.TransformPoint(RestPosition(mesh, v));
        std::uint8_t* const target = base + v * m_puiBatchStride[mesh];
        WriteWord(target, p.x.Raw());
        WriteWord(target + 4, p.y.Raw());
        WriteWord(target + 8, p.z.Raw());
    }
}

void MultiActor::UpdateTransform() {
    // The product Z·Y·X·scale is built once per call and shared by every visible copy and mesh.
    math::Matrix4 const shared = math::Matrix4::RotateZMatrix(m_fRotationZ) *
                                 math::Matrix4::RotateYMatrix(m_fRotationY) *
                                 math::Matrix4::RotateXMatrix(m_fRotationX) *
                                 math::Matrix4::ScaleMatrix(m_fScale, m_fScale, m_fScale);
    for (unsigned i = 0; i < m_uiCopyCount; ++i) {
        tCopy& copy = m_pCopies[i];
        // Invisible copies are skipped, so parked copies keep their parked positions.
        if (!copy.m_bVisible) {
            continue;
        }
        for (unsigned k = 0; k < m_uiMeshCount; ++k) {
            math::Matrix4 transform = shared;
            // The copy's own position becomes the translation, then the parent matrix is applied
            // in front.
            transform.SetTranslation(copy.m_vPosition);
            transform = copy.m_mParent * transform;
            copy.m_vWorldPosition = copy.m_mParent.TransformPoint(copy.m_vPosition);
            PlaceCopy(i, k, transform);
            // When a copy has its own matrix or rotation, the second PlaceCopy overwrites the
            // first. The shared rotation and scale then have no effect on that copy.
            if (!copy.m_bUseOwnMatrix && !copy.m_bUseOwnRotation) {
                continue;
            }
            math::Matrix4 own;
            if (copy.m_bUseOwnMatrix) {
                own = copy.m_mParent * copy.m_mOwn;
            } else {
                // Zero rotations and a unit scale are left out of the product.
                if (copy.m_fRotationZ != 0) {
                    own = own * math::Matrix4::RotateZMatrix(copy.m_fRotationZ);
                }
                if (copy.m_fRotationY != 0) {
                    own = own * math::Matrix4::RotateYMatrix(copy.m_fRotationY);
                }
                if (copy.m_fRotationX != 0) {
                    own = own * math::Matrix4::RotateXMatrix(copy.m_fRotationX);
                }
                if (copy.m_fScale != 1) {
                    own = own *
                          math::Matrix4::ScaleMatrix(copy.m_fScale, copy.m_fScale, copy.m_fScale);
                }
                own.SetTranslation(copy.m_vPosition);
                own = copy.m_mParent * own;
            }
            PlaceCopy(i, k, own);
        }
    }
}

void MultiActor::Render() {
    if (m_uiParkedCount == m_uiCopyCount) {
        return;
    }
    math::Matrix4 node;
    // With at least one node, the first node's POD world matrix is added to the model-view. Its 16
    // raw words become the Fixed elements one to one.
    if (m_pPod->m_uiNodeCount != 0) {
        PVRTMATRIXx world;
        m_pPod->GetWorldMatrix(world, m_pPod->m_pNodes[0]);
        for (int e = 0; e < 16; ++e) {
            node[e] = math::Fixed::FromRaw(world.f[e]);
        }
    }
    gfx::State::LoadMdlView(gfx::State::m_mMdlView * node);
    // Meshes by the blend order of their material entry, this exchange sort's order.
    unsigned order[64];
    // At most 64 meshes are ordered and drawn.
    unsigned const count = m_uiMeshCount < 64 ? m_uiMeshCount : 64;
    auto const orderOf = [this](unsigned const k) {
        // A mesh beyond the material slots sorts as kBlendOrderDefault.
        return k < m_uiMaterialCount ? static_cast<int>(m_pMaterials[k]->m_eBlendOrder)
                                     : static_cast<int>(gfx::Material::kBlendOrderDefault);
    };
    for (unsigned k = 0; k < count; ++k) {
        order[k] = k;
    }
    // Each pass compares order[j] with every k and swaps when j's blend order is smaller. E.g.
    // blend orders 2,0,1 end as 0,1,2.
    for (unsigned j = 1; j < count; ++j) {
        for (unsigned k = 0; k < count; ++k) {
            if (orderOf(order[j]) < orderOf(order[k])) {
                unsigned const swap = order[j];
                order[j] = order[k];
                order[k] = swap;
            }
        }
    }
    // The colour array is disabled after the loop only when it was off on entry.
    bool const colourArrayWasOn = gfx::State::m_aCurrState[gfx::State::kColorArray];
    SPODMesh const& first = m_pPod->m_pMeshes[0];
    for (unsigned n = 0; n < count; ++n) {
        unsigned const k = order[n];
        if (m_ppBatchVertices[k] == nullptr) {
            continue;  // a mesh without vertices draws nothing
        }
        if (k < m_uiMaterialCount) {
            m_pMaterials[k]->Apply(kApplyStep);
        }
        // Buffer objects are unbound so the pointers below are read as client memory addresses.
        gfx::State::BindArrayBuffer(0);
        gfx::State::BindElementArrayBuffer(0);
        if (m_bColoursOn) {
            // m_bColoursOn is set only by SetVertexColor, which builds m_ppVertexColours first.
            gfx::State::Enable(gfx::State::kColorArray);
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_ppVertexColours[k]);
        } else {
            gfx::State::Disable(gfx::State::kColorArray);
        }
        GLsizei const stride = static_cast<GLsizei>(m_puiBatchStride[k]);
        // Every mesh is drawn with the first mesh's types and offsets, which LayoutUsable required
        // to match.
        glVertexPointer(3, gfx::PodTypeToGL(first.m_vertex.m_eType), stride, m_ppBatchVertices[k]);
        if (first.m_uiUvSetCount != 0) {
            // The POD's UV offset is moved by 4 for the word inserted after each position.
            glTexCoordPointer(2, gfx::PodTypeToGL(first.m_pUvs[0].m_eType), stride,
                              m_ppBatchVertices[k] +
                                  reinterpret_cast<std::uintptr_t>(first.m_pUvs[0].m_pData) + 4);
        }
        if (first.m_normals.m_uiComponents != 0) {
            glNormalPointer(gfx::PodTypeToGL(first.m_normals.m_eType), stride,
                            m_ppBatchVertices[k] +
                                reinterpret_cast<std::uintptr_t>(first.m_normals.m_pData) + 4);
        }
        // The index count is copies × faces × 3 and covers every copy. Parked copies are still
        // drawn, at their parked positions.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_uiCopyCount * m_puiFaceCount[k] * 3),
                       GL_UNSIGNED_SHORT, m_ppBatchIndices[k]);
    }
    if (!colourArrayWasOn) {
        gfx::State::Disable(gfx::State::kColorArray);
    }
}

void MultiActor::SetMaterial(Wug::sptr<gfx::Material> const material, int const index) {
    // An index outside the material slots is ignored.
    if (index >= 0 && static_cast<unsigned>(index) < m_uiMaterialCount) {
        m_pMaterials[index] = material;
    }
}

// Both arguments are ignored. The first call fills every mesh's colour array with 255 bytes (4 per
// vertex per copy), and every call switches colours on.
void MultiActor::SetVertexColor(unsigned, gfx::Color4b const&) {
    if (m_uiMeshCount == 0) {
        return;
    }
    if (m_ppVertexColours == nullptr) {
        m_ppVertexColours = new std::uint8_t*[m_uiMeshCount];
        for (unsigned k = 0; k < m_uiMeshCount; ++k) {
            unsigned const bytes = m_uiCopyCount * m_puiVertexCount[k] * 4;
            m_ppVertexColours[k] = new std::uint8_t[bytes];
            std::memset(m_ppVertexColours[k], 255, bytes);
        }
    }
    m_bColoursOn = true;
}

void MultiActor::RemoveFromScene(unsigned const copy) {
    // An out-of-range copy only prints a debug line.
    if (copy >= m_uiCopyCount) {
        DebugPrintf("scene::MultiActor::RemoveFromScene: copy %d of %d\n", static_cast<int>(copy),
                    static_cast<int>(m_uiCopyCount));
        return;
    }
    // kParked is written into all three position words of every vertex of this copy.
    for (unsigned k = 0; k < m_uiMeshCount; ++k) {
        std::uint8_t* const base = m_ppBatchVertices[k] + copy * m_puiBytesPerCopy[k];
        for (unsigned v = 0; v < m_puiVertexCount[k]; ++v) {
            for (int a = 0; a < 3; ++a) {
                WriteWord(base + v * m_puiBatchStride[k] + 4 * a, kParked);
            }
        }
    }
    // Clearing visibility stops UpdateTransform from moving the copy back.
    m_pCopies[copy].m_bVisible = false;
}

}  // namespace scene
