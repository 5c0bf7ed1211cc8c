// The render states and textures one batch is drawn with (gfx::Material), and the registry of
// materials shared by name, read from material XML files or made on request
// (gfx::MaterialManager).
#pragma once

#include "core/LinkedList.h"
#include "core/Shareable.h"
#include "gfx/State.h"
#include "math/Color.h"
#include "math/Fixed.h"

namespace gfx {

class Texture;

// Held through Wug::sptr<gfx::Material>; the last holder's release deletes it. Fields are public:
// the render list, quads and text boxes set them directly.
class Material : public Wug::Shareable<Material> {
public:
    static constexpr int kMaxTextures = 8;
    static constexpr unsigned kNameSize = 64;

    enum BlendOrder {
        kBlendOrderFirst = 0,
        kBlendOrderLast = 1,
        kBlendOrderDefault = 2,
    };

    Material();
    // Releases the owned textures through the texture registry and tells the manager.
    virtual ~Material();
    Material(Material const&) = delete;
    Material& operator=(Material const&) = delete;

    // The states through the state cache; dt (16.16 seconds) advances the texture scrolling.
    void Apply(math::Fixed dt);
    // The registry's texture for the path (uploaded at once) in the next slot, owned. With all
    // eight slots taken nothing is loaded: a debug line, and null.
    Texture* AddTexture(char const* path, bool mipmap, bool fullPath);
    // A texture owned elsewhere in the next slot; never released by the material. False for
    // null, and (with a debug line) when all eight slots are taken.
    bool AddExternalTexture(Texture* texture);
    // The first slot whose texture's name equals name ignoring case.
    void RemoveTexture(char const* name);
    void RemoveTextureByIndex(unsigned index);
    void RemoveAllTextures();
    // True without textures, else whether the first texture is in VRAM.
    bool IsLoadedInVRAM() const;
    int GetVRAMSize() const;
    void UnloadFromVRAM();
    void LoadToVRAM(bool keep);
    void SetName(char const* name);

    char m_sName[kNameSize];
    Texture* m_aTextures[kMaxTextures];
    bool m_aExternal[kMaxTextures];  // the slot's texture is owned elsewhere
    int m_iTextureCount;
    unsigned m_uiCurrentTile;  // the tile of the first texture that Apply binds
    bool m_bDepthTest;
    bool m_bDepthWrite;
    State::eDepthFunc m_eDepthFunc;
    bool m_bAlphaTest;
    State::eAlphaFunc m_eAlphaFunc;
    math::Fixed m_fAlphaRef;
    bool m_bBlend;
    State::eBlendMode m_eBlendSrc;
    State::eBlendMode m_eBlendDst;
    State::eBlendEquation m_eBlendEquation;
    BlendOrder m_eBlendOrder;
    bool m_bStencil;
    State::eCullMode m_eCullMode;
    bool m_bLighting;
    Color4 m_diffuseColor;  // every vertex is tinted with it
    Color4 m_ambientColor;
    State::eShadingModel m_eShadingModel;
    State::eTextureMode m_eTextureMode;
    State::eTexWrapMode m_eWrapMode;
    State::eTexWrapMode m_eWrapU;
    State::eTexWrapMode m_eWrapV;
    State::eTexFilterMode m_eFilterMode;
    math::Fixed m_fScrollSpeedU;  // texture-coordinate units per second
    math::Fixed m_fScrollSpeedV;
    math::Fixed m_fScrollOffsetU;
    math::Fixed m_fScrollOffsetV;
    State::eStencilOp m_eStencilOpFail;
    State::eStencilOp m_eStencilOpDepthFail;
    State::eStencilOp m_eStencilOpPass;
    State::eStencilFunc m_eStencilFunc;
    unsigned m_uiStencilRef;
    unsigned m_uiStencilFuncMask;
    unsigned m_uiStencilMask;
    math::Fixed m_fLodBias;
    // The manager's created or automatic list that holds it, and its node there (both null on
    // neither list): a dying material leaves its list without a search.
    Wug::LinkedList* m_pManagerList;
    Wug::ListNode* m_pManagerNode;

    // The GL texture matrix holds a scroll offset.
    static bool m_bTextureMatrixChanged;
    // Scroll offsets advance when a material is applied.
    static bool m_sbUpdateOnApply;

private:
    bool HasFreeSlot(char const* what) const;
    void ReleaseSlot(int index);
    void AdvanceScroll(math::Fixed dt);
};

// Static members only; materials are made, applied and destroyed on the rendering thread.
class MaterialManager {
public:
    // One material read from a file. The record holds one reference (taken with AddRef) until
    // the file is unloaded; a dying material's record is dropped without releasing it again.
    struct tLoadedMaterial {
        Material* m_pMaterial;
        char* m_sPath;  // the XML file's path, owned
    };

    MaterialManager() = delete;

    // Reads the material XML file; texture paths are prefix (null: none) + "file". A file that
    // gives no material gets a debug line naming it.
    static void LoadMaterials(char const* file, char const* prefix);
    // The created, then the loaded material of that name (ignoring case, '\\' equal to '/'), or
    // a new default material of that name kept on the created list.
    static Wug::sptr<Material> GetMaterial(char const* name);
    // A new default material named "__INTERNAL_AUTO_MATERIAL__" on the automatic list.
    static Wug::sptr<Material> CreateAutoMaterial();
    // Drops the records of every material loaded from file (ignoring case).
    static void UnloadMaterials(char const* file);
    // Called by a dying material: forgets it everywhere.
    static void MaterialDeleted(Material* material);
    // Deletes the three lists; the materials in them are not released.
    static void Cleanup();

    // Each made on the current heap when first needed.
    static Wug::LinkedList* m_plLoadedMaterials;   // of tLoadedMaterial*
    static Wug::LinkedList* m_plCreatedMaterials;  // of Material*, no reference held
    static Wug::LinkedList* m_plAutoMaterials;     // of Material*, no reference held
    static char const* const m_strAutoMaterialName;
};

// Blend factor keyword to factor; anything unknown is kBlendNotSet.
State::eBlendMode ConvertStringToBlendMode(char const* text);
// The first four comma-separated numbers (1.0 = full) of text, which is split in place; a
// missing number reads as 0.
Color4 ParseColor(char* text);

}  // namespace gfx
