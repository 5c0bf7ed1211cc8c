// The model: reading, GL buffers, materials, bounds, bone tables and drawing.
#include "gfx/3D/Model.h"

#include "PVRTModelPOD.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/State.h"
#include "math/AxisAlignedBox.h"

#include <GLES/gl.h>

#include <cstdio>

namespace gfx {

namespace {

// 0x8B4: about 0.034 s, the step every mesh's material is applied with (UV scrolling).
constexpr math::Fixed kApplyStep = math::Fixed::FromRaw(0x8B4);
// 32000.0, the start of the box search.
constexpr math::Fixed kBoxStart = math::Fixed::FromRaw(0x7D000000);
// The "default" animation's last frame stays within what a 16.16 number holds.
constexpr unsigned kMaxFrames = 0x7FFF;

// Indexed by POD data type. Types with no GL counterpart hold 0x500, the same value PodTypeToGL
// gives for indices past the table.
constexpr unsigned kPodToGL[kPODDataTypeCount] = {
    0x500,    GL_FLOAT,         0x500,    GL_UNSIGNED_SHORT, 0x500,   0x500,   0x500, 0x500, 0x500,
    GL_FIXED, GL_UNSIGNED_BYTE, GL_SHORT, GL_SHORT,          GL_BYTE, GL_BYTE,
};

// Element i of the POD matrix becomes element i of the result as raw 16.16 bits, with no
// conversion.
math::Matrix4 ToMatrix(PVRTMATRIXx const& m) {
    math::Matrix4 out;
    for (int i = 0; i < 16; ++i) {
        out[i] = math::Fixed::FromRaw(m.f[i]);
    }
    return out;
}

// For interleaved meshes, m_pData holds a byte offset, not an address. ReadPosition adds it to
// m_pInterleaved, and gl*Pointer reads it as an offset into the bound buffer.
void const* Offset(CPODData const& data) {
    return data.m_pData;
}

}  // namespace

unsigned PodTypeToGL(unsigned const podType) {
    return podType < kPODDataTypeCount ? kPodToGL[podType] : 0x500;
}

Model::Model(char const* const path, Wug::sptr<Material> material,
             sVertexFormat const* const packing, bool const relative)
    : m_fRadius(0),
      m_pPod(new CPVRTModelPOD),
      m_puiVertexBuffers(nullptr),
      m_puiIndexBuffers(nullptr),
      m_pMaterials(nullptr),
      m_uiMaterialTableSize(0),
      m_lAnimations(nullptr),
      m_lMaterialOverrides(nullptr),
      m_piBones(nullptr),
      m_pBoneAncestors(nullptr),
      m_pCurrentAnim(nullptr),
      m_pNextAnim(nullptr),
      m_pDefaultAnim(nullptr),
      m_fBlendWeight(0),
      m_fBlendStep(0),
      m_bHasAlpha(false),
      m_apContinuousAnims{nullptr, nullptr},
      m_afContinuousFactors{0, 0, 0},
      m_bContinuousBlend(false),
      m_packing{0, 0},
      m_fPositionScale(0),
      m_iBoneCount(0) {
    // The packing is applied before the bounds are computed, so ReadPosition already sees the
    // position scale.
    if (packing != nullptr) {
        SetVertexFormat(*packing);
    }
    // Construction goes on whether or not the read succeeded.
    if (path == nullptr) {
        DebugPrintf("gfx::Model: no POD file named; the model is empty\n");
    } else if (!m_pPod->ReadFromFile(path, nullptr, 0, relative)) {
        DebugPrintf("gfx::Model: %s: %s; the model is empty\n", path, m_pPod->GetReadError());
    }
    // With an override material the per-material table is not built, and GetMaterial returns the
    // override.
    if (material != nullptr) {
        m_pOverrideMaterial = material;
    } else {
        RefreshMaterials();
    }
    CreateBuffers();
    // A file without frames still has its one pose: the range is 0 to 0, never 0 to -1.
    unsigned const frames =
        m_pPod->m_uiFrameCount < kMaxFrames ? m_pPod->m_uiFrameCount : kMaxFrames;
    // For example, 100 frames give the range 0 to 99 and 0 frames give 0 to 0. 40000 frames are
    // capped at 0x7FFF, giving 0 to 32766.
    m_pDefaultAnim =
        new Animation("default", 0, frames > 0 ? static_cast<int>(frames) - 1 : 0, true);
    m_pCurrentAnim = m_pDefaultAnim;
    // Listing the default animation lets the destructor delete it with the rest and lets
    // GetAnimationByName find it as "default".
    m_lAnimations.PushBack(m_pDefaultAnim);
    // The box must come first because the sphere takes its centre from the box. The bone tables
    // are built last.
    CalculateBoundingBox();
    CalculateBoundingSphere();
    BuildBoneTables();
}

Model::~Model() {
    unsigned const meshes = GetMeshCount();
    if (m_puiVertexBuffers != nullptr) {
        // All vertex buffers were generated together, so one call deletes them. Index buffers
        // exist only where the id is nonzero.
        glDeleteBuffers(static_cast<GLsizei>(meshes), m_puiVertexBuffers);
        for (unsigned i = 0; i < meshes; ++i) {
            if (m_puiIndexBuffers[i] != 0) {
                glDeleteBuffers(1, &m_puiIndexBuffers[i]);
            }
        }
        // Binding 0 afterwards leaves no deleted buffer bound.
        State::BindArrayBuffer(0);
        State::BindElementArrayBuffer(0);
    }
    // The list owns every animation in it, including those added through AddAnim.
    for (Wug::ListIterator it = m_lAnimations.First(); !it.IsEnd(); ++it) {
        delete static_cast<Animation*>(*it);
    }
    if (m_pBoneAncestors != nullptr) {
        for (int i = 0; i < m_iBoneCount; ++i) {
            delete[] m_pBoneAncestors[i].m_piBones;
        }
    }
    delete[] m_pBoneAncestors;
    delete[] m_piBones;
    for (Wug::ListIterator it = m_lMaterialOverrides.First(); !it.IsEnd(); ++it) {
        tMaterialOverride* const entry = static_cast<tMaterialOverride*>(*it);
        delete[] entry->m_sName;
        delete entry;
    }
    ReleaseMaterials();
    delete[] m_puiVertexBuffers;
    delete[] m_puiIndexBuffers;
    delete m_pPod;
}

unsigned Model::GetMeshCount() const {
    return m_pPod->m_uiMeshCount;
}

void Model::CreateBuffers() {
    unsigned const meshes = GetMeshCount();
    if (meshes == 0) {
        return;
    }
    // The trailing () zero-fills both arrays. A mesh without faces keeps index buffer 0, which the
    // destructor and RenderNonSkinnedMesh read as "not indexed".
    m_puiVertexBuffers = new unsigned[meshes]();
    m_puiIndexBuffers = new unsigned[meshes]();
    glGenBuffers(static_cast<GLsizei>(meshes), m_puiVertexBuffers);
    for (unsigned i = 0; i < meshes; ++i) {
        SPODMesh const& mesh = m_pPod->m_pMeshes[i];
        State::BindArrayBuffer(m_puiVertexBuffers[i]);
        // The size is the vertex count times the stride, covering the whole interleaved block. For
        // example, 300 vertices at stride 32 take 9600 bytes.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.m_uiVertexCount) * mesh.m_vertex.m_uiStride,
                     mesh.m_pInterleaved, GL_STATIC_DRAW);
        if (mesh.m_faces.m_pData != nullptr) {
            glGenBuffers(1, &m_puiIndexBuffers[i]);
            State::BindElementArrayBuffer(m_puiIndexBuffers[i]);
            // Indices are 16-bit, hence two bytes each. This matches the GL_UNSIGNED_SHORT used
            // when drawing.
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(PVRTModelPODCountIndices(mesh)) * 2,
                         mesh.m_faces.m_pData, GL_STATIC_DRAW);
        }
    }
    State::BindArrayBuffer(0);
    State::BindElementArrayBuffer(0);
}

// ---- Materials ----

Wug::sptr<Material> Model::GetMaterial() const {
    // The override wins; otherwise the first POD material is used, or an empty pointer when the
    // table is empty.
    if (m_pOverrideMaterial != nullptr) {
        return m_pOverrideMaterial;
    }
    return m_uiMaterialTableSize > 0 ? m_pMaterials[0] : Wug::sptr<Material>();
}

void Model::SetMaterial(Wug::sptr<Material> const material) {
    if (material == nullptr) {
        DebugPrintf("gfx::Model::SetMaterial: no material given; the model keeps its own\n");
        return;
    }
    m_pOverrideMaterial = material;
    // The alpha flag follows the override's blend flag and replaces whatever the table set.
    m_bHasAlpha = material->m_bBlend;
}

void Model::OverrideMaterial(char const* const name, Wug::sptr<Material> const material) {
    // The entry owns its copy of the name, which the destructor frees. The table is rebuilt at
    // once. FindMaterialOverride returns the first match, so an earlier override of the same name
    // takes precedence over a later one.
    m_lMaterialOverrides.PushBack(new tMaterialOverride{material, str::dup(name)});
    RefreshMaterials();
}

Model::tMaterialOverride* Model::FindMaterialOverride(char const* const name) const {
    for (Wug::ListIterator it = m_lMaterialOverrides.First(); !it.IsEnd(); ++it) {
        tMaterialOverride* const entry = static_cast<tMaterialOverride*>(*it);
        // A null POD material name is looked up as the empty string.
        if (str::cmp(entry->m_sName, name != nullptr ? name : "") == 0) {
            return entry;
        }
    }
    return nullptr;
}

void Model::RefreshMaterials() {
    // The table is rebuilt from scratch. m_bHasAlpha is only ever set to true here, never cleared.
    ReleaseMaterials();
    unsigned const count = m_pPod->m_uiMaterialCount;
    if (count == 0) {
        return;
    }
    m_pMaterials = new Wug::sptr<Material>[count];
    m_uiMaterialTableSize = count;
    for (unsigned i = 0; i < count; ++i) {
        char const* const name = m_pPod->m_pMaterials[i].m_sName;
        tMaterialOverride const* const entry = FindMaterialOverride(name);
        m_pMaterials[i] = entry != nullptr
                              ? entry->m_pMaterial
                              : MaterialManager::GetMaterial(name != nullptr ? name : "");
        // An empty entry does not count toward alpha.
        if (m_pMaterials[i] != nullptr && m_pMaterials[i]->m_bBlend) {
            m_bHasAlpha = true;
        }
    }
}

void Model::ReleaseMaterials() {
    // The size is reset with the array, so GetMaterial treats the table as empty.
    delete[] m_pMaterials;
    m_pMaterials = nullptr;
    m_uiMaterialTableSize = 0;
}

// ---- Packing and bounds ----

void Model::SetVertexFormat(sVertexFormat const& format) {
    // A refused format leaves the previous packing and scales untouched.
    if (format.m_uiPositionShift > kMaxVertexShift || format.m_uiTextureShift > kMaxVertexShift) {
        DebugPrintf("gfx::Model: packing shifts %d and %d refused; shifts run from 0 to 14\n",
                    format.m_uiPositionShift, format.m_uiTextureShift);
        return;
    }
    m_packing = format;
    // The scale is 1/2^shift. A shift of 8 gives raw 0x100, or 1/256, so a stored 512 reads as
    // 2.0. A shift of 0 gives a scale of 0, which ReadPosition treats as "unpacked".
    m_fPositionScale = format.m_uiPositionShift != 0
                           ? math::Fixed::FromRaw(0x10000 >> format.m_uiPositionShift)
                           : 0;
    m_mTextureMatrix.SetIdentity();
    math::Fixed const scale =
        format.m_uiTextureShift != 0 ? math::Fixed::FromRaw(0x10000 >> format.m_uiTextureShift) : 0;
    // Only the first three diagonal entries are scaled, so GL scales packed UVs at draw time while
    // element 15 stays 1.
    m_mTextureMatrix[0] = m_mTextureMatrix[5] = m_mTextureMatrix[10] = scale;
}

bool Model::ReadPosition(SPODMesh const& mesh, unsigned const v, math::Vec3D& out) const {
    CPODData const& data = mesh.m_vertex;
    bool const packed = m_fPositionScale != 0;
    // The reader checked that the attribute's own components fit its stride; what is read here
    // must fit inside them.
    unsigned const bytes = PVRTModelPODDataTypeSize(data.m_eType) * data.m_uiComponents;
    // Packed positions need three 2-byte values and unpacked ones three 4-byte values. Three float
    // components give 12 bytes and pass.
    if (data.m_uiComponents == 0 || bytes < (packed ? 6u : 12u)) {
        return false;
    }
    // The attribute's offset plus the vertex index times the stride locates vertex v inside the
    // interleaved block.
    std::uint8_t const* const p = mesh.m_pInterleaved +
                                  reinterpret_cast<std::uintptr_t>(data.m_pData) +
                                  static_cast<std::size_t>(v) * data.m_uiStride;
    math::Fixed* const axes[3] = {&out.x, &out.y, &out.z};
    for (int k = 0; k < 3; ++k) {
        if (packed) {
            // The two bytes are read little-endian and sign-extended through int16. Bytes 0x00 and
            // 0xFF give 0xFF00, which is -256, before scaling.
            std::int16_t const value = static_cast<std::int16_t>(p[2 * k] | (p[2 * k + 1] << 8));
            *axes[k] = math::Fixed(static_cast<int>(value)) * m_fPositionScale;
        } else {
            // The four bytes are assembled little-endian and taken as raw 16.16 bits.
            std::uint32_t const raw = p[4 * k] | (p[4 * k + 1] << 8) | (p[4 * k + 2] << 16) |
                                      (static_cast<std::uint32_t>(p[4 * k + 3]) << 24);
            *axes[k] = math::Fixed::FromRaw(static_cast<std::int32_t>(raw));
        }
    }
    return true;
}

void Model::CalculateBoundingBox() {
    if (GetMeshCount() == 0) {
        return;
    }
    SPODMesh const& mesh = m_pPod->m_pMeshes[0];
    // The box starts inside out, with min at +32000 and max at -32000, so the first vertex
    // replaces both. Only the first mesh is measured.
    math::Vec3D min(kBoxStart, kBoxStart, kBoxStart);
    math::Vec3D max = -min;
    for (unsigned v = 0; v < mesh.m_uiVertexCount; ++v) {
        math::Vec3D p;
        if (!ReadPosition(mesh, v, p)) {
            // On a mismatch, the box keeps the values it had before.
            DebugPrintf("gfx::Model: the first mesh's positions do not match the packing\n");
            return;
        }
        min = {p.x < min.x ? p.x : min.x, p.y < min.y ? p.y : min.y, p.z < min.z ? p.z : min.z};
        max = {p.x > max.x ? p.x : max.x, p.y > max.y ? p.y : max.y, p.z > max.z ? p.z : max.z};
    }
    math::AxisAlignedBox const box(min, max);
    m_vBoxMin = box.m_vMin;
    m_vBoxMax = box.m_vMax;
}

void Model::CalculateBoundingSphere() {
    if (GetMeshCount() == 0) {
        return;
    }
    // Raw 0x8000 is one half, so this is the box midpoint. For example, min (-2,0,0) and max
    // (4,2,2) give the centre (1,1,1).
    m_vCentre = m_vBoxMin + (m_vBoxMax - m_vBoxMin) * math::Fixed::FromRaw(0x8000);
    m_fRadius = 0;
    SPODMesh const& mesh = m_pPod->m_pMeshes[0];
    for (unsigned v = 0; v < mesh.m_uiVertexCount; ++v) {
        math::Vec3D p;
        if (!ReadPosition(mesh, v, p)) {
            return;
        }
        // The radius is the distance to the farthest vertex of the first mesh, so it can be
        // shorter than the box's half-diagonal.
        math::Fixed const length = (p - m_vCentre).Length();
        if (length > m_fRadius) {
            m_fRadius = length;
        }
    }
}

// ---- Nodes and bones ----

math::Matrix4 Model::WorldMatrix(SPODNode const& node) const {
    PVRTMATRIXx world;
    // The POD computes the world matrix for the frame last passed to its SetFrame, which Process
    // updates.
    m_pPod->GetWorldMatrix(world, node);
    return ToMatrix(world);
}

math::Vec3D Model::GetSubMeshPos(unsigned const node) const {
    if (node >= m_pPod->m_uiNodeCount) {
        return math::Vec3D::ZERO;
    }
    math::Matrix4 const world = WorldMatrix(m_pPod->m_pNodes[node]);
    // Elements 12 to 14 hold the translation in GL's column-major layout.
    return {world[12], world[13], world[14]};
}

math::Vec3D Model::GetSubMeshPos(char const* const name) const {
    // Only mesh nodes, the first m_uiMeshNodeCount nodes, are searched. Names are compared
    // case-insensitively, and the node index is forwarded.
    for (unsigned i = 0; i < m_pPod->m_uiMeshNodeCount; ++i) {
        if (str::icmp(m_pPod->m_pNodes[i].m_sName, name) == 0) {
            return GetSubMeshPos(i);
        }
    }
    return math::Vec3D::ZERO;
}

math::Matrix4 Model::GetNodeTransform(char const* const name) const {
    // Every node is searched. With no match, the identity matrix is returned.
    for (unsigned i = 0; i < m_pPod->m_uiNodeCount; ++i) {
        if (str::icmp(m_pPod->m_pNodes[i].m_sName, name) == 0) {
            return WorldMatrix(m_pPod->m_pNodes[i]);
        }
    }
    return math::Matrix4::IDENTITY;
}

// Returns the slot in the bone table, not the node index. With a repeated node, the first slot is
// returned.
int Model::FindBone(int const node) const {
    for (int i = 0; i < m_iBoneCount; ++i) {
        if (m_piBones[i] == node) {
            return i;
        }
    }
    return -1;
}

int Model::GetNumberOfParents(int const node) const {
    if (node < 0 || static_cast<unsigned>(node) >= m_pPod->m_uiNodeCount) {
        return 0;
    }
    int count = 0;
    // The reader refuses chains of parents that loop, so this ends.
    for (int parent = m_pPod->m_pNodes[node].m_iParent; parent != -1 && FindBone(parent) >= 0;
         parent = m_pPod->m_pNodes[parent].m_iParent) {
        ++count;
    }
    return count;
}

int Model::GetBoneParentId(int const node) const {
    if (node < 0 || static_cast<unsigned>(node) >= m_pPod->m_uiNodeCount) {
        return -1;
    }
    int const parent = m_pPod->m_pNodes[node].m_iParent;
    // Gives the parent's node index, whereas GetBoneParentOffset gives the parent's bone slot.
    return parent != -1 && FindBone(parent) >= 0 ? parent : -1;
}

int Model::GetBoneParentOffset(int const node) const {
    if (node < 0 || static_cast<unsigned>(node) >= m_pPod->m_uiNodeCount) {
        return -1;
    }
    int const parent = m_pPod->m_pNodes[node].m_iParent;
    return parent != -1 ? FindBone(parent) : -1;
}

void Model::BuildBoneTables() {
    CPVRTModelPOD const& pod = *m_pPod;
    int count = 0;
    // The first pass only counts, to size the array; the second fills it. A count of 0 returns
    // early, leaving no tables and m_iBoneCount at 0.
    for (int pass = 0; pass < 2; ++pass) {
        count = 0;
        for (unsigned n = 0; n < pod.m_uiMeshNodeCount; ++n) {
            SPODBoneBatches const& batches = pod.m_pMeshes[pod.m_pNodes[n].m_iIndex].m_boneBatches;
            for (int b = 0; b < batches.m_iBatchCount; ++b) {
                for (int k = 0; k < batches.m_piBatchBoneCount[b]; ++k) {
                    if (pass == 1) {
                        // Batches are stored as rows of m_iBatchStride entries, of which only the
                        // first m_piBatchBoneCount[b] are used. With stride 8, batch 1 and k 2
                        // read element 10.
                        m_piBones[count] = batches.m_piBatches[b * batches.m_iBatchStride + k];
                    }
                    ++count;
                }
            }
        }
        if (pass == 0) {
            if (count == 0) {
                return;
            }
            m_piBones = new int[count];
        }
    }
    m_iBoneCount = count;
    m_pBoneAncestors = new tBoneAncestors[count];
    for (int i = 0; i < count; ++i) {
        int const ancestors = GetNumberOfParents(m_piBones[i]);
        // Walks the same chain as GetNumberOfParents, nearest parent first. Every parent visited
        // is therefore a bone, and FindBone finds it.
        m_pBoneAncestors[i] = {ancestors, ancestors > 0 ? new int[ancestors] : nullptr};
        int parent = m_pPod->m_pNodes[m_piBones[i]].m_iParent;
        for (int a = 0; a < ancestors; ++a) {
            m_pBoneAncestors[i].m_piBones[a] = FindBone(parent);
            parent = m_pPod->m_pNodes[parent].m_iParent;
        }
    }
}

// ---- Drawing ----

void Model::Render(Material::BlendOrder const order) const {
    // Only mesh nodes are drawn. A mesh carrying bone weights goes through the skinned path.
    for (unsigned n = 0; n < m_pPod->m_uiMeshNodeCount; ++n) {
        SPODNode const& node = m_pPod->m_pNodes[n];
        if (m_pPod->m_pMeshes[node.m_iIndex].m_boneWeights.m_uiComponents != 0) {
            RenderSkinnedMesh(n, order);
        } else {
            RenderNonSkinnedMesh(node, order);
        }
    }
}

void Model::RenderNonSkinnedMesh(SPODNode const& node, Material::BlendOrder const order) const {
    if (m_pOverrideMaterial != nullptr) {
        // The override material draws in its own pass and in the default pass.
        if (order != Material::kBlendOrderDefault && order != m_pOverrideMaterial->m_eBlendOrder) {
            return;
        }
        m_pOverrideMaterial->Apply(kApplyStep);
    } else if (m_pMaterials != nullptr) {
        // A mesh without a material of its own draws in the default pass, untextured.
        if (node.m_iMaterial < 0) {
            if (order != Material::kBlendOrderDefault) {
                return;
            }
            State::Disable(State::kTexture2D);
        } else {
            // Table materials draw only in the pass equal to their own order. With neither an
            // override nor a table, no material state is touched.
            Material* const material = m_pMaterials[node.m_iMaterial].Get();
            if (material->m_eBlendOrder != order) {
                return;
            }
            material->Apply(kApplyStep);
        }
    }
    unsigned const index = static_cast<unsigned>(node.m_iIndex);
    SPODMesh const& mesh = m_pPod->m_pMeshes[index];
    if (mesh.m_vertex.m_uiComponents == 0) {
        return;  // nothing to place
    }
    // The node's world matrix is applied on top of the current model-view for this mesh.
    State::LoadMdlView(State::m_mMdlView * WorldMatrix(node));
    // Packed UVs need the scaled texture matrix, which is put back to identity at the end so later
    // draws are unaffected.
    if (m_packing.m_uiTextureShift != 0) {
        State::LoadTextureMatrix(m_mTextureMatrix);
    }
    State::BindArrayBuffer(m_puiVertexBuffers[index]);
    State::BindElementArrayBuffer(m_puiIndexBuffers[index]);
    glVertexPointer(static_cast<GLint>(mesh.m_vertex.m_uiComponents),
                    PodTypeToGL(mesh.m_vertex.m_eType),
                    static_cast<GLsizei>(mesh.m_vertex.m_uiStride), Offset(mesh.m_vertex));
    for (unsigned i = 0; i < mesh.m_uiUvSetCount; ++i) {
        CPODData const& uv = mesh.m_pUvs[i];
        glTexCoordPointer(static_cast<GLint>(uv.m_uiComponents), PodTypeToGL(uv.m_eType),
                          static_cast<GLsizei>(uv.m_uiStride), Offset(uv));
    }
    if (mesh.m_normals.m_uiComponents != 0) {
        glNormalPointer(PodTypeToGL(mesh.m_normals.m_eType),
                        static_cast<GLsizei>(mesh.m_normals.m_uiStride), Offset(mesh.m_normals));
    }
    if (mesh.m_colours.m_uiComponents != 0) {
        State::Enable(State::kColorArray);
        // ARGB colours are always four unsigned bytes per vertex, whatever the component count
        // says.
        bool const argb = mesh.m_colours.m_eType == EPODDataARGB;
        glColorPointer(argb ? 4 : static_cast<GLint>(mesh.m_colours.m_uiComponents),
                       argb ? GL_UNSIGNED_BYTE : PodTypeToGL(mesh.m_colours.m_eType),
                       static_cast<GLsizei>(mesh.m_colours.m_uiStride), Offset(mesh.m_colours));
    } else {
        State::Disable(State::kColorArray);
    }
    bool const indexed = m_puiIndexBuffers[index] != 0;
    if (mesh.m_uiStripCount == 0) {
        // Each face takes three indices, so 100 faces draw 300.
        GLsizei const count = static_cast<GLsizei>(mesh.m_uiFaceCount * 3);
        if (indexed) {
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
        } else {
            glDrawArrays(GL_TRIANGLES, 0, count);
        }
    } else {
        unsigned first = 0;
        for (unsigned s = 0; s < mesh.m_uiStripCount; ++s) {
            // A strip of n triangles uses n + 2 indices. With strips of lengths 4 and 2, the draw
            // covers 6 indices from 0, then 4 from index 6, at a byte offset of 12.
            GLsizei const count = static_cast<GLsizei>(mesh.m_puiStripLength[s] + 2);
            if (indexed) {
                glDrawElements(
                    GL_TRIANGLE_STRIP, count, GL_UNSIGNED_SHORT,
                    reinterpret_cast<void const*>(static_cast<std::uintptr_t>(first) * 2));
            } else {
                glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(first), count);
            }
            first += static_cast<unsigned>(count);
        }
    }
    if (m_packing.m_uiTextureShift != 0) {
        State::LoadTextureIdentityMatrix();
    }
}

// ---- Animation ----

void Model::Process(math::Fixed const seconds) {
    // In continuous mode, only the blend pair advances. The POD frame still comes from the current
    // animation.
    if (m_bContinuousBlend) {
        for (Animation* const animation : m_apContinuousAnims) {
            if (animation != nullptr) {
                animation->Process(seconds);
            }
        }
    } else {
        m_pCurrentAnim->Process(seconds);
        if (m_pNextAnim != nullptr) {
            m_pNextAnim->Process(seconds);
            // The weight grows once per call, not per second. A step of 0.25 switches on the
            // fourth call; a step of 0 keeps both animations playing and never switches.
            m_fBlendWeight += m_fBlendStep;
            if (m_fBlendWeight >= 1) {
                m_pCurrentAnim = m_pNextAnim;
                m_pNextAnim = nullptr;
            }
        }
    }
    // The raw 16.16 frame is passed to the POD.
    m_pPod->SetFrame(m_pCurrentAnim->m_fFrame.Raw());
}

void Model::SetAnim(Animation* const animation, math::Fixed const blendStep) {
    if (animation == nullptr) {
        DebugPrintf("gfx::Model::SetAnim: no animation given\n");
        return;
    }
    m_pNextAnim = animation;
    // The incoming animation restarts, while the current one keeps playing until the weight
    // reaches 1.
    animation->m_fFrame = animation->m_fStart;
    animation->m_bFinished = false;
    m_bContinuousBlend = false;
    m_fBlendStep = blendStep;
    m_fBlendWeight = 0;
}

void Model::SetAnim(char const* const name, math::Fixed const blendStep) {
    Animation* const animation = GetAnimationByName(name);
    if (animation == nullptr) {
        DebugPrintf("gfx::Model::SetAnim: the model has no animation \"%s\"\n", name);
        return;
    }
    SetAnim(animation, blendStep);
}

void Model::SetAnimSpeed(math::Fixed const speed) {
    // Outside continuous mode, a pending next animation keeps its own speed.
    if (m_bContinuousBlend) {
        for (Animation* const animation : m_apContinuousAnims) {
            if (animation != nullptr) {
                animation->m_fSpeed = speed;
            }
        }
    } else {
        m_pCurrentAnim->m_fSpeed = speed;
    }
}

void Model::SetContinuousBlendAnim(char const* const first, char const* const second) {
    // An unknown name leaves a null slot, which Process and SetAnimSpeed skip.
    m_apContinuousAnims[0] = GetAnimationByName(first);
    m_apContinuousAnims[1] = GetAnimationByName(second);
    m_bContinuousBlend = true;
}

void Model::SetContinuousBlendFactor(math::Fixed const a, math::Fixed const b,
                                     math::Fixed const c) {
    m_afContinuousFactors[0] = a;
    m_afContinuousFactors[1] = b;
    m_afContinuousFactors[2] = c;
}

void Model::SetFrame(math::Fixed const frame) {
    // The POD only receives this frame on the next Process.
    m_pCurrentAnim->m_fFrame = frame;
}

bool Model::AnimationFinished() const {
    // True only when the frame equals the end exactly.
    return m_pCurrentAnim->m_fFrame == m_pCurrentAnim->m_fEnd;
}

void Model::AddAnim(Animation* const animation) {
    if (animation != nullptr) {
        // The model takes ownership, and its destructor deletes every listed animation.
        m_lAnimations.PushBack(animation);
    }
}

void Model::RemoveAnim(char const* const name) {
    // The iterator moves on before Remove, so removing the current entry does not break the walk.
    // Every case-insensitive match is removed.
    Wug::ListIterator it = m_lAnimations.First();
    while (!it.IsEnd()) {
        Wug::ListIterator const here = it;
        ++it;
        if (str::icmp(static_cast<Animation*>(*here)->m_sName, name) == 0) {
            m_lAnimations.Remove(here);
        }
    }
}

void Model::ResetAnim(char const* const name) {
    for (Wug::ListIterator it = m_lAnimations.First(); !it.IsEnd(); ++it) {
        Animation* const animation = static_cast<Animation*>(*it);
        // Unlike GetAnimationByName, this comparison is case-sensitive. ResetAnim resets every
        // match, while SetLoop changes only the first.
        if (str::cmp(animation->m_sName, name) == 0) {
            animation->m_fFrame = animation->m_fStart;
            animation->m_bFinished = false;
        }
    }
}

void Model::SetLoop(char const* const name, bool const loop) {
    for (Wug::ListIterator it = m_lAnimations.First(); !it.IsEnd(); ++it) {
        Animation* const animation = static_cast<Animation*>(*it);
        if (str::cmp(animation->m_sName, name) == 0) {
            animation->m_bLoop = loop;
            return;
        }
    }
}

Animation* Model::GetAnimation(int const index) const {
    int i = 0;
    // Indices follow list order, so index 0 is "default" while it remains first.
    for (Wug::ListIterator it = m_lAnimations.First(); !it.IsEnd(); ++it, ++i) {
        if (i == index) {
            return static_cast<Animation*>(*it);
        }
    }
    return nullptr;
}

char const* Model::GetAnimationName(int const index) const {
    Animation const* const animation = GetAnimation(index);
    return animation != nullptr ? animation->m_sName : nullptr;
}

Animation* Model::GetAnimationByName(char const* const name) const {
    for (Wug::ListIterator it = m_lAnimations.First(); !it.IsEnd(); ++it) {
        Animation* const animation = static_cast<Animation*>(*it);
        // Names are compared case-insensitively, and the first match is returned.
        if (str::icmp(animation->m_sName, name) == 0) {
            return animation;
        }
    }
    return nullptr;
}

void Model::AddAnimCallback(char const* const name, void* const userData,
                            AnimCallback const function, eAnimState const kind,
                            unsigned const frame) {
    Animation* const animation = GetAnimationByName(name);
    if (animation == nullptr) {
        DebugPrintf("gfx::Model::AddAnimCallback: the model has no animation \"%s\"\n", name);
        return;
    }
    animation->AddAnimCallback(userData, function, kind, frame);
}

void Model::RemoveAnimCallback(char const* const name, AnimCallback const function) {
    Animation* const animation = GetAnimationByName(name);
    if (animation != nullptr) {
        animation->RemoveAnimCallback(function);
    }
}

// The modifier is not stored; the bone name only goes to a temporary that is discarded.
void Model::AddBoneModifier(char const* const bone, BoneModifier*) {
    BoneModifier().SetBoneName(bone);
}

void Model::RemoveBoneModifier(char const* const bone) {
    BoneModifier().SetBoneName(bone);
}

}  // namespace gfx
