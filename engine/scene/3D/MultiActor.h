// N copies of one POD model drawn as one batch per mesh: the copies' vertices share a buffer,
// are placed on the CPU each update and drawn with one indexed call per mesh.
#pragma once

#include "core/Shareable.h"
#include "gfx/Material.h"
#include "math/AxisAlignedBox.h"
#include "math/Fixed.h"
#include "math/Matrix4.h"
#include "math/Vec3D.h"

#include <cstdint>

class CPVRTModelPOD;

namespace gfx {
// Vertex colour of four bytes, red first.
struct Color4b {
    std::uint8_t r, g, b, a;
};
}  // namespace gfx

namespace scene {

class Actor;

class MultiActor {
public:
    struct tCopy {
        math::Vec3D m_vPosition;
        math::Vec3D m_vWorldPosition;  // computed
        math::Fixed m_fRotationX;
        math::Fixed m_fRotationY;
        math::Fixed m_fRotationZ;
        math::Fixed m_fScale;
        math::Matrix4 m_mParent;
        math::Matrix4 m_mOwn;
        bool m_bUseOwnMatrix;
        bool m_bVisible;
        bool m_bUseOwnRotation;
    };

    // The POD model of the actor's model (not owned).
    MultiActor(Actor* actor, unsigned copies);
    // The POD file named by the model description at path, read and owned. A file that cannot be
    // read leaves an empty multi-actor that draws nothing.
    MultiActor(char const* path, unsigned copies);
    virtual ~MultiActor();
    MultiActor(MultiActor const&) = delete;
    MultiActor& operator=(MultiActor const&) = delete;

    virtual void Update(math::Fixed seconds);
    void UpdateTransform();
    void Render();
    // Index outside the materials: ignored.
    void SetMaterial(Wug::sptr<gfx::Material> material, int index);
    // Turns vertex colours on (every copy white; the colour itself is not applied).
    void SetVertexColor(unsigned copy, gfx::Color4b const& color);
    // Parks the copy far away (10000, 10000, 10000) and hides it from updates.
    void RemoveFromScene(unsigned copy);
    void CalculateBoundingBox();
    void CalculateBoundingSphere();

    unsigned GetCopyCount() const { return m_uiCopyCount; }
    tCopy& GetCopy(unsigned i) { return m_pCopies[i]; }
    // The batch vertices of mesh k (copy i at i x bytes per copy), for tests.
    std::uint8_t const* GetBatchVertices(unsigned k) const { return m_ppBatchVertices[k]; }
    std::uint16_t const* GetBatchIndices(unsigned k) const { return m_ppBatchIndices[k]; }
    unsigned GetBatchStride(unsigned k) const { return m_puiBatchStride[k]; }

    bool m_bHasAlpha;
    Wug::sptr<gfx::Material>* m_pMaterials;
    unsigned m_uiMaterialCount;
    unsigned m_uiMeshCount;
    unsigned* m_puiBytesPerCopy;
    unsigned* m_puiVertexCount;
    CPVRTModelPOD* m_pPod;
    bool m_bOwnsModel;
    unsigned* m_puiBatchStride;
    std::uint8_t** m_ppBatchVertices;
    std::uint16_t** m_ppBatchIndices;
    unsigned* m_puiFaceCount;
    std::uint8_t** m_ppRestVertices;
    std::uint8_t** m_ppVertexColours;
    bool m_bColoursOn;
    math::Fixed m_fRotationX;
    math::Fixed m_fRotationY;
    math::Fixed m_fRotationZ;
    math::Fixed m_fScale;
    math::Vec3D m_vSphereCentre;
    math::Fixed m_fSphereRadius;
    math::AxisAlignedBox m_box;
    unsigned m_uiCopyCount;
    unsigned m_uiParkedCount;
    tCopy* m_pCopies;

private:
    void CommonInit(unsigned copies);
    bool LayoutUsable() const;
    math::Vec3D RestPosition(unsigned mesh, unsigned vertex) const;
    void PlaceCopy(unsigned copy, unsigned mesh, math::Matrix4 const& transform);
};

}  // namespace scene
