// One 3D model read from a POD file: its meshes in GL buffers, a material per POD material (or
// one for everything), its animations, its bounds, and the world matrices of its nodes at the
// current frame.
#pragma once

#include "core/LinkedList.h"
#include "core/Shareable.h"
#include "gfx/3D/Animation.h"
#include "gfx/Material.h"
#include "math/Fixed.h"
#include "math/Matrix4.h"
#include "math/Vec3D.h"

#include <cstdint>

class CPVRTModelPOD;
struct SPODMesh;
struct SPODNode;

namespace gfx {

// Packed vertices: positions stored as shorts scaled by 2^-m_uiPositionShift, texture
// coordinates scaled by 2^-m_uiTextureShift. Shifts run from 0 to 14.
struct sVertexFormat {
    std::uint16_t m_uiPositionShift;
    std::uint16_t m_uiTextureShift;
};
constexpr unsigned kMaxVertexShift = 14;

class Model {
public:
    struct tMaterialOverride {
        Wug::sptr<Material> m_pMaterial;
        char* m_sName;  // the POD material it replaces, owned
    };
    struct tBoneAncestors {
        int m_iCount;
        int* m_piBones;  // flat bone indices, nearest ancestor first
    };

    // Reads the POD file (by the game's lookup when relative, else as a full path). A file that
    // cannot be read, or is damaged, gives an empty model and a debug line. An empty material
    // gives a material per POD material; a set one is used for everything.
    Model(char const* path, Wug::sptr<Material> material, sVertexFormat const* packing,
          bool relative);
    virtual ~Model();
    Model(Model const&) = delete;
    Model& operator=(Model const&) = delete;

    // Draws the meshes of that pass with the cached model-view as the model's placement.
    void Render(Material::BlendOrder order) const;
    // The override, else the material of POD material 0; empty when there is neither.
    Wug::sptr<Material> GetMaterial() const;
    // For every mesh; has-alpha follows its blend flag. An empty material is refused.
    void SetMaterial(Wug::sptr<Material> material);
    // The POD material of that name (exact) uses the material from now on, unless an earlier
    // override of that name exists.
    void OverrideMaterial(char const* name, Wug::sptr<Material> material);
    tMaterialOverride* FindMaterialOverride(char const* name) const;
    void RefreshMaterials();
    void ReleaseMaterials();

    CPVRTModelPOD* GetPod() const { return m_pPod; }
    void CalculateBoundingBox();
    void CalculateBoundingSphere();
    void CalculateBoundingVolume() {
        CalculateBoundingBox();
        CalculateBoundingSphere();
    }
    // The translation of the node's world matrix at the current frame; zero for a node the
    // model does not have.
    math::Vec3D GetSubMeshPos(unsigned node) const;
    // The first mesh node of that name (ignoring case); zero when none.
    math::Vec3D GetSubMeshPos(char const* name) const;
    // The world matrix of the first node of that name (ignoring case); identity when none.
    math::Matrix4 GetNodeTransform(char const* name) const;
    // Bone queries by node index; -1 (0 for the count) for nodes outside the node list.
    int GetNumberOfParents(int node) const;
    int GetBoneParentId(int node) const;
    int GetBoneParentOffset(int node) const;
    // Shifts above 14 are refused with a debug line and leave the packing as it was.
    void SetVertexFormat(sVertexFormat const& format);
    void RenderSkinnedMesh(unsigned, Material::BlendOrder) const {}

    // Animation (the current animation's frame reaches the POD reader in Process).
    void Process(math::Fixed seconds);
    void SetAnim(Animation* animation, math::Fixed blendStep);
    // The first animation of that name (ignoring case); an unknown name changes nothing.
    void SetAnim(char const* name, math::Fixed blendStep);
    void SetAnimBlend(math::Fixed weight) { m_fBlendWeight = weight; }
    void SetAnimSpeed(math::Fixed speed);
    void SetContinuousBlendAnim(char const* first, char const* second);
    void SetContinuousBlendFactor(math::Fixed a, math::Fixed b, math::Fixed c);
    void SetFrame(math::Fixed frame);
    bool AnimationFinished() const;
    // The model owns it from now on.
    void AddAnim(Animation* animation);
    // Unlinks every animation of that name without deleting it: the caller owns it again.
    void RemoveAnim(char const* name);
    void ResetAnim(char const* name);
    void SetLoop(char const* name, bool loop);
    Animation* GetAnimation(int index) const;
    char const* GetAnimationName(int index) const;
    Animation* GetAnimationByName(char const* name) const;
    void AddAnimCallback(char const* name, void* userData, AnimCallback function, eAnimState kind,
                         unsigned frame);
    void RemoveAnimCallback(char const* name, AnimCallback function);
    void AddBoneModifier(char const* bone, BoneModifier* modifier);
    void RemoveBoneModifier(char const* bone);

    Animation* GetCurrentAnimation() const { return m_pCurrentAnim; }
    Animation* GetDefaultAnimation() const { return m_pDefaultAnim; }
    bool HasAlpha() const { return m_bHasAlpha; }
    unsigned GetMeshCount() const;

    math::Vec3D m_vBoxMin;
    math::Vec3D m_vBoxMax;
    math::Vec3D m_vCentre;
    math::Fixed m_fRadius;

private:
    void CreateBuffers();
    void BuildBoneTables();
    void RenderNonSkinnedMesh(SPODNode const& node, Material::BlendOrder order) const;
    // The position of vertex v of the first mesh; false when the mesh's position attribute
    // cannot hold the numbers the packing says it has.
    bool ReadPosition(SPODMesh const& mesh, unsigned v, math::Vec3D& out) const;
    math::Matrix4 WorldMatrix(SPODNode const& node) const;
    int FindBone(int node) const;

    CPVRTModelPOD* m_pPod;
    unsigned* m_puiVertexBuffers;
    unsigned* m_puiIndexBuffers;
    Wug::sptr<Material>* m_pMaterials;  // one per POD material, or null
    unsigned m_uiMaterialTableSize;
    Wug::sptr<Material> m_pOverrideMaterial;
    Wug::LinkedList m_lAnimations;         // of owned Animation*
    Wug::LinkedList m_lMaterialOverrides;  // of owned tMaterialOverride*
    int* m_piBones;                        // node index of each bone entry
    tBoneAncestors* m_pBoneAncestors;
    Animation* m_pCurrentAnim;
    Animation* m_pNextAnim;
    Animation* m_pDefaultAnim;
    math::Fixed m_fBlendWeight;
    math::Fixed m_fBlendStep;
    bool m_bHasAlpha;
    Animation* m_apContinuousAnims[2];
    math::Fixed m_afContinuousFactors[3];
    bool m_bContinuousBlend;
    sVertexFormat m_packing;
    math::Fixed m_fPositionScale;
    math::Matrix4 m_mTextureMatrix;
    int m_iBoneCount;
};

// The GL type of a POD data type (0x500, an invalid enum, where GL has none).
unsigned PodTypeToGL(unsigned podType);

}  // namespace gfx
