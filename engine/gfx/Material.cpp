// A material: its texture slots and the render states it applies through the state cache.
#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/Material.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "math/Matrix4.h"

namespace gfx {

// Shared by every material: set by any material that loads a scroll offset into the texture
// matrix, so that the next material without scrolling loads the identity once. It starts false, so
// nothing is reset until some material has scrolled.
bool Material::m_bTextureMatrixChanged = false;
// Static, so clearing it stops the scroll offsets of all materials from advancing in Apply; the
// offsets keep their last values.
bool Material::m_sbUpdateOnApply = true;

namespace {

// One scroll step keeps an offset within (-1.0, 1.0] by one turn of the texture.
math::Fixed WrapOffset(math::Fixed const offset) {
    // Exactly 1 is returned unchanged; above it one unit is taken off, so 0.9 + 0.3 = 1.2 becomes
    // 0.2. Only one unit is removed per call, so the range holds only while a single step (speed
    // times dt) is at most 1 in magnitude.
    if (offset > 1) {
        return offset - 1;
    }
    return offset < -1 ? offset + 1 : offset;
}

}  // namespace

// Defaults: depth test and write on with less-or-equal, no alpha test, blend or stencil, back-face
// culling, no lighting, an opaque white diffuse tint, modulate texturing, and the "leave" wrap and
// filter modes that Apply passes to the texture. The stencil write mask 15 covers the low four
// bits.
Material::Material()
    : m_iTextureCount(0),
      m_uiCurrentTile(0),
      m_bDepthTest(true),
      m_bDepthWrite(true),
      m_eDepthFunc(State::kLessEqual),
      m_bAlphaTest(false),
      m_eAlphaFunc(State::kGreater),
      m_fAlphaRef(0),
      m_bBlend(false),
      m_eBlendSrc(State::kBlendSrcAlpha),
      m_eBlendDst(State::kBlendOneMinusSrcAlpha),
      m_eBlendEquation(State::kEquationAdd),
      m_eBlendOrder(kBlendOrderDefault),
      m_bStencil(false),
      m_eCullMode(State::kCullBack),
      m_bLighting(false),
      m_diffuseColor{1, 1, 1, 1},
      m_ambientColor{0, 0, 0, 0},
      m_eShadingModel(State::kShadingGouraud),
      m_eTextureMode(State::kTexModulate),
      m_eWrapMode(State::kWrapLeave),
      m_eWrapU(State::kWrapLeave),
      m_eWrapV(State::kWrapLeave),
      m_eFilterMode(State::kFilterLeave),
      m_fScrollSpeedU(0),
      m_fScrollSpeedV(0),
      m_fScrollOffsetU(0),
      m_fScrollOffsetV(0),
      m_eStencilOpFail(State::kStencilKeep),
      m_eStencilOpDepthFail(State::kStencilKeep),
      m_eStencilOpPass(State::kStencilKeep),
      m_eStencilFunc(State::kAlways),
      m_uiStencilRef(0),
      m_uiStencilFuncMask(0),
      m_uiStencilMask(15),
      m_fLodBias(0),
      m_pManagerList(nullptr),
      m_pManagerNode(nullptr) {
    str::cpy(m_sName, kNameSize, "Unnamed");
    // Every slot starts empty and not external, which is what ReleaseSlot and the removal loops
    // expect past m_iTextureCount.
    for (int i = 0; i < kMaxTextures; ++i) {
        m_aTextures[i] = nullptr;
        m_aExternal[i] = false;
    }
}

Material::~Material() {
    // Owned textures go back to the registry first; MaterialDeleted then drops this material from
    // the manager's lists and frees its loaded record without releasing it again.
    RemoveAllTextures();
    MaterialManager::MaterialDeleted(this);
}

void Material::Apply(math::Fixed const dt) {
    // The diffuse tint is set whether or not a texture is present.
    State::SetColor(m_diffuseColor);
    // Only slot 0 is bound and configured here; further slots are carried but not applied by this
    // method.
    if (m_iTextureCount > 0) {
        Texture* const texture = m_aTextures[0];
        State::Enable(State::kTexture2D);
        texture->Bind(m_uiCurrentTile);
        texture->ProcessColorspace();
        texture->SetFilterMode(m_eFilterMode);
        texture->SetWrapMode(m_eWrapMode, m_eWrapU, m_eWrapV);
        // The LOD bias is set only with a texture, so without one the previous bias stays in the
        // state cache.
        State::SetLodBias(m_fLodBias);
    } else {
        State::Disable(State::kTexture2D);
    }
    m_bDepthTest ? State::Enable(State::kDepthTest) : State::Disable(State::kDepthTest);
    m_bDepthWrite ? State::Enable(State::kDepthWrite) : State::Disable(State::kDepthWrite);
    State::SetDepthFunc(m_eDepthFunc);
    if (m_bAlphaTest) {
        State::Enable(State::kAlphaTest);
        State::SetAlphaFunc(m_eAlphaFunc, m_fAlphaRef);
    } else {
        State::Disable(State::kAlphaTest);
    }
    if (m_bBlend) {
        State::Enable(State::kBlend);
        // An unknown factor from a material file names no GL factor: the pair is left as it is.
        if (m_eBlendSrc < State::kBlendNotSet && m_eBlendDst < State::kBlendNotSet) {
            State::SetBlendMode(m_eBlendSrc, m_eBlendDst);
        }
        // The equation is set even when an unknown factor made the pair be skipped.
        State::SetBlendEquation(m_eBlendEquation);
    } else {
        State::Disable(State::kBlend);
    }
    if (m_bStencil) {
        State::Enable(State::kStencilTest);
        State::SetStencilFunc(m_eStencilFunc, m_uiStencilRef, m_uiStencilFuncMask);
        State::SetStencilMask(m_uiStencilMask);
        State::SetStencilOp(m_eStencilOpFail, m_eStencilOpDepthFail, m_eStencilOpPass);
    } else {
        State::Disable(State::kStencilTest);
    }
    State::SetCullMode(m_eCullMode);
    m_bLighting ? State::Enable(State::kLighting) : State::Disable(State::kLighting);
    State::SetShadingModel(m_eShadingModel);
    State::SetTextureMode(m_eTextureMode);
    if (m_sbUpdateOnApply) {
        AdvanceScroll(dt);
    }
}

// Scrolling advances per application; a material without scrolling undoes the texture matrix
// that an earlier scrolling material left, once.
void Material::AdvanceScroll(math::Fixed const dt) {
    // A scrolling material reloads the texture matrix on every application, even when the matrix
    // already holds its offset.
    if (m_fScrollSpeedU != 0 || m_fScrollSpeedV != 0) {
        m_bTextureMatrixChanged = true;
        // For example, an offset of 0.99 with speed 0.5 and dt 0.05 becomes 1.015, which
        // WrapOffset turns into 0.015.
        m_fScrollOffsetU = WrapOffset(m_fScrollOffsetU + m_fScrollSpeedU * dt);
        m_fScrollOffsetV = WrapOffset(m_fScrollOffsetV + m_fScrollSpeedV * dt);
        State::LoadTextureMatrix(
            math::Matrix4::TranslationMatrix(m_fScrollOffsetU, m_fScrollOffsetV, 0));
    } else if (m_bTextureMatrixChanged) {
        m_bTextureMatrixChanged = false;
        // Cleared first, so later non-scrolling materials load nothing until a scrolling one sets
        // the flag again.
        State::LoadTextureIdentityMatrix();
    }
}

// The argument is used only to name the rejected texture in the warning.
bool Material::HasFreeSlot(char const* const what) const {
    if (m_iTextureCount < kMaxTextures) {
        return true;
    }
    DebugPrintf("WARNING: Material '%s' already has %d textures; '%s' is ignored\n", m_sName,
                kMaxTextures, what);
    return false;
}

Texture* Material::AddTexture(char const* const path, bool const mipmap, bool const fullPath) {
    if (!HasFreeSlot(path)) {
        return nullptr;
    }
    Texture* const texture = TextureManager::CreateTexture(path, true, mipmap, fullPath);
    m_aTextures[m_iTextureCount] = texture;
    // Marked as owned, so ReleaseSlot hands it back to TextureManager.
    m_aExternal[m_iTextureCount] = false;
    ++m_iTextureCount;
    return texture;
}

bool Material::AddExternalTexture(Texture* const texture) {
    // Null is rejected before HasFreeSlot reads the texture's name.
    if (texture == nullptr || !HasFreeSlot(texture->m_sName)) {
        return false;
    }
    m_aTextures[m_iTextureCount] = texture;
    m_aExternal[m_iTextureCount] = true;
    ++m_iTextureCount;
    return true;
}

void Material::ReleaseSlot(int const index) {
    // External textures are left to their owner; only the slot is emptied.
    if (!m_aExternal[index]) {
        TextureManager::ReleaseTexture(m_aTextures[index]);
    }
    m_aTextures[index] = nullptr;
    m_aExternal[index] = false;
}

void Material::RemoveTexture(char const* const name) {
    for (int i = 0; i < m_iTextureCount; ++i) {
        // Empty slots are skipped. The search stops at the first match, so a second texture of the
        // same name stays.
        if (m_aTextures[i] != nullptr && str::icmp(m_aTextures[i]->m_sName, name) == 0) {
            RemoveTextureByIndex(static_cast<unsigned>(i));
            return;
        }
    }
}

void Material::RemoveTextureByIndex(unsigned const index) {
    // An out-of-range index is ignored. Because the comparison is unsigned, a count of 0 rejects
    // every index.
    if (index >= static_cast<unsigned>(m_iTextureCount)) {
        return;
    }
    ReleaseSlot(static_cast<int>(index));
    // Later slots move down to keep the array packed, so slot 0 stays the texture Apply binds.
    // With a count of 3 and index 1, slot 2 moves to slot 1 and the count becomes 2.
    for (int i = static_cast<int>(index); i + 1 < m_iTextureCount; ++i) {
        m_aTextures[i] = m_aTextures[i + 1];
        m_aExternal[i] = m_aExternal[i + 1];
    }
    --m_iTextureCount;
    // Clears the tail, which still holds a copy of the last pointer moved down.
    for (int i = m_iTextureCount; i < kMaxTextures; ++i) {
        m_aTextures[i] = nullptr;
        m_aExternal[i] = false;
    }
}

void Material::RemoveAllTextures() {
    // Slots at or past the count are already empty, so only the first m_iTextureCount slots are
    // released.
    for (int i = 0; i < m_iTextureCount; ++i) {
        ReleaseSlot(i);
    }
    m_iTextureCount = 0;
}

bool Material::IsLoadedInVRAM() const {
    // Only slot 0 is checked; the other textures may be in or out of VRAM.
    return m_iTextureCount == 0 || m_aTextures[0]->m_bInVRAM;
}

int Material::GetVRAMSize() const {
    int bytes = 0;
    for (int i = 0; i < m_iTextureCount; ++i) {
        // External textures are counted too.
        bytes += m_aTextures[i]->m_iVRAMBytes;
    }
    return bytes;
}

void Material::UnloadFromVRAM() {
    for (int i = 0; i < m_iTextureCount; ++i) {
        m_aTextures[i]->UnloadFromVRAM();
    }
}

void Material::LoadToVRAM(bool const keep) {
    for (int i = 0; i < m_iTextureCount; ++i) {
        m_aTextures[i]->VramUpload(keep);
    }
}

void Material::SetName(char const* const name) {
    // Null is stored as the empty name.
    str::cpy(m_sName, kNameSize, name != nullptr ? name : "");
}

}  // namespace gfx
