// The materials shared by name: read from material XML files, made on request for unknown
// names, and the anonymous materials of quads and other drawables.
#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/Material.h"
#include "gfx/Texture.h"
#include "xml/Document.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace gfx {

// Each list stays null until MakeList is first called for it; Cleanup sets it back to null.
Wug::LinkedList* MaterialManager::m_plLoadedMaterials = nullptr;
Wug::LinkedList* MaterialManager::m_plCreatedMaterials = nullptr;
Wug::LinkedList* MaterialManager::m_plAutoMaterials = nullptr;
// Every automatic material shares this name. GetMaterial never searches the automatic list, so
// asking for this name makes a new material on the created list.
char const* const MaterialManager::m_strAutoMaterialName = "__INTERNAL_AUTO_MATERIAL__";

namespace {

using MaterialRecord = MaterialManager::tLoadedMaterial;

// A keyword and the enum value it stands for, stored as int so one table type serves every enum;
// tables are scanned in order and the first match wins.
struct tKeyword {
    char const* m_sText;
    int m_iValue;
};

// A wrap keyword that is absent or unlisted gives kWrapLeave in ReadTexture.
constexpr tKeyword l_aWrapModes[] = {
    {"repeat", State::kWrapRepeat},
    {"clamp", State::kWrapClamp},
    {"mirrored_repeat", State::kWrapMirroredRepeat},
    {"user_defined", State::kWrapUserDefined},
};
// The per-axis modes of "user_defined".
constexpr tKeyword l_aAxisWrapModes[] = {
    {"repeat", State::kWrapRepeat},
    {"clamp", State::kWrapClamp},
    {"mirrored_repeat", State::kWrapMirroredRepeat},
};
// Only "mipmap" also makes ReadTexture ask the registry for mipmaps.
constexpr tKeyword l_aFilterModes[] = {
    {"linear", State::kFilterLinear},
    {"nearest", State::kFilterNearest},
    {"mipmap", State::kFilterTrilinear},
};
// The depth, alpha and stencil comparisons.
constexpr tKeyword l_aCompareFuncs[] = {
    {"never", State::kNever},        {"less", State::kLess},
    {"equal", State::kEqual},        {"less_equal", State::kLessEqual},
    {"greater", State::kGreater},    {"greater_equal", State::kGreaterEqual},
    {"not_equal", State::kNotEqual}, {"always", State::kAlways},
};
constexpr tKeyword l_aBlendFactors[] = {
    {"zero", State::kBlendZero},
    {"one", State::kBlendOne},
    {"src_color", State::kBlendSrcColor},
    {"one_minus_src_color", State::kBlendOneMinusSrcColor},
    {"src_alpha", State::kBlendSrcAlpha},
    {"one_minus_src_alpha", State::kBlendOneMinusSrcAlpha},
    {"dst_alpha", State::kBlendDstAlpha},
    {"one_minus_dst_alpha", State::kBlendOneMinusDstAlpha},
    {"dst_color", State::kBlendDstColor},
    {"one_minus_dst_color", State::kBlendOneMinusDstColor},
    {"one_minus_src_alpha_saturate", State::kBlendSrcAlphaSaturate},
};
// There is no keyword for kBlendOrderDefault, so it stays only by leaving "order" out or giving an
// unlisted word.
constexpr tKeyword l_aBlendOrders[] = {
    {"first", Material::kBlendOrderFirst},
    {"last", Material::kBlendOrderLast},
};
constexpr tKeyword l_aBlendEquations[] = {
    {"add", State::kEquationAdd},
    {"subtract", State::kEquationSubtract},
    {"reverse_subtract", State::kEquationReverseSubtract},
};
constexpr tKeyword l_aShadingModels[] = {
    {"flat", State::kShadingFlat},
    {"gouraud", State::kShadingGouraud},
    {"phong", State::kShadingPhong},
};
constexpr tKeyword l_aCullModes[] = {
    {"front", State::kCullFront},
    {"back", State::kCullBack},
    {"both", State::kCullBoth},
    {"none", State::kCullNone},
};
// ReadStencil looks these up with exact matching, so "Keep" falls back to kStencilKeep by default
// rather than by match.
constexpr tKeyword l_aStencilOps[] = {
    {"keep", State::kStencilKeep},       {"zero", State::kStencilZero},
    {"replace", State::kStencilReplace}, {"inc", State::kStencilIncrement},
    {"dec", State::kStencilDecrement},   {"invert", State::kStencilInvert},
};
// An unlisted mode leaves the texture mode as it was.
constexpr tKeyword l_aTextureModes[] = {
    {"replace", State::kTexReplace},
    {"modulate", State::kTexModulate},
};

// The value of text in the table, or fallback when text is null or not listed.
template <unsigned N>
int Lookup(tKeyword const (&table)[N], char const* const text, int const fallback,
           bool const exact = false) {
    // A null text ends the loop before any comparison, so fallback comes back. Without exact,
    // "LESS" matches "less" through str::icmp.
    for (unsigned i = 0; text != nullptr && i < N; ++i) {
        if ((exact ? str::cmp(text, table[i].m_sText) : str::icmp(text, table[i].m_sText)) == 0) {
            return table[i].m_iValue;
        }
    }
    return fallback;
}

// A decimal read as floating point, rounded half away from zero to 16.16.
math::Fixed DecimalToFixed(double const value) {
    // Adding or taking 0.5 before the truncating cast rounds symmetrically: 0.00001 scales to
    // 0.655, which becomes 1.155 and then 1, and -0.00001 becomes -1.
    double const scaled = value > 0 ? value * 65536.0 + 0.5 : value * 65536.0 - 0.5;
    // Written as a negated comparison so that NaN, for which every comparison is false, also gives
    // INT32_MIN.
    if (!(scaled > -2147483648.0)) {
        return math::Fixed::FromRaw(INT32_MIN);
    }
    // Values at or above the top saturate, so only in-range values reach the cast.
    if (scaled >= 2147483647.0) {
        return math::Fixed::FromRaw(INT32_MAX);
    }
    return math::Fixed::FromRaw(static_cast<std::int32_t>(scaled));
}

math::Fixed ReadDecimal(char const* const text) {
    // strtod stops at the first character that is not part of a number, so "0.5abc" reads as 0.5
    // and "abc" as 0; a missing attribute reads as 0.
    return DecimalToFixed(text != nullptr ? std::strtod(text, nullptr) : 0.0);
}

// Sets flag from an "on" (or other keyword) attribute when the attribute is present.
void ReadSwitch(xml::Element const& element, char const* const name, char const* const keyword,
                bool& flag) {
    char const* const value = element.GetAttribute(name);
    if (value != nullptr) {
        // Any value other than keyword clears the flag, so "off", "yes" or "" turn it off; a
        // missing attribute keeps the default.
        flag = str::icmp(value, keyword) == 0;
    }
}

template <typename Enum, unsigned N>
void ReadKeyword(xml::Element const& element, char const* const name, tKeyword const (&table)[N],
                 Enum& field) {
    // The field's current value is the fallback, so a missing or unknown keyword keeps the value
    // from earlier (the constructor's default or a previous element).
    field = static_cast<Enum>(Lookup(table, element.GetAttribute(name), field));
}

void ReadColor(xml::Element const* const element, Color4& color) {
    char const* const value = element != nullptr ? element->GetAttribute("color") : nullptr;
    if (value != nullptr) {
        // A local copy, because ParseColor writes NULs into the text it splits; the element's
        // attribute is left intact.
        char text[256];
        str::cpy(text, sizeof(text), value);
        color = ParseColor(text);
    }
}

// One "texture" element: the texture in the next slot, its wrap and filter set on it and stored
// in the material.
void ReadTexture(xml::Element const& element, char const* const prefix, Material& material) {
    char const* const file = element.GetAttribute("file");
    if (file == nullptr) {
        DebugPrintf("WARNING: Material '%s': a texture without \"file\" is ignored\n",
                    material.m_sName);
        return;
    }
    // Checked here as well, because AddTexture returns null for a full material and the calls
    // below use the texture it returns.
    if (material.m_iTextureCount >= Material::kMaxTextures) {
        DebugPrintf("WARNING: Material '%s' already has %d textures; '%s' is ignored\n",
                    material.m_sName, Material::kMaxTextures, file);
        return;
    }
    auto const wrap = static_cast<State::eTexWrapMode>(
        Lookup(l_aWrapModes, element.GetAttribute("wrap"), State::kWrapLeave));
    State::eTexWrapMode wrapU = State::kWrapLeave;
    State::eTexWrapMode wrapV = State::kWrapLeave;
    // Per-axis modes are read only for "user_defined"; with any other mode both stay kWrapLeave.
    if (wrap == State::kWrapUserDefined) {
        ReadKeyword(element, "wrap_u", l_aAxisWrapModes, wrapU);
        ReadKeyword(element, "wrap_v", l_aAxisWrapModes, wrapV);
    }
    auto const filter = static_cast<State::eTexFilterMode>(
        Lookup(l_aFilterModes, element.GetAttribute("filter"), State::kFilterLeave));
    char path[128];
    // The path is prefix followed by file in a 128-byte buffer; for example "textures/" and
    // "stone.png" give "textures/stone.png".
    str::cpy(path, sizeof(path), prefix != nullptr ? prefix : "");
    str::cat(path, sizeof(path), file);
    Texture* const texture = material.AddTexture(path, filter == State::kFilterTrilinear, false);
    texture->SetWrapMode(wrap, wrapU, wrapV);
    texture->SetFilterMode(filter);
    // Overwritten by every texture element, so the last texture's wrap and filter are what Apply
    // sets on the first texture. With a first texture on "clamp" and a second on "repeat", Apply
    // sets "repeat" on the first.
    material.m_eFilterMode = filter;
    material.m_eWrapMode = wrap;
    material.m_eWrapU = wrapU;
    material.m_eWrapV = wrapV;
    char const* const bias = element.GetAttribute("lod_bias");
    if (bias != nullptr) {
        // Only a texture element that carries lod_bias changes the bias, and the last such element
        // wins.
        material.m_fLodBias = str::toFlt(bias);
    }
}

void ReadDepth(xml::Element const& element, Material& material) {
    // Both switches need the word "on"; any other value turns them off.
    ReadSwitch(element, "test", "on", material.m_bDepthTest);
    ReadSwitch(element, "write", "on", material.m_bDepthWrite);
    ReadKeyword(element, "func", l_aCompareFuncs, material.m_eDepthFunc);
}

void ReadAlpha(xml::Element const& element, Material& material) {
    ReadSwitch(element, "test", "on", material.m_bAlphaTest);
    // The blend switch lives on the alpha element, not on its own element.
    ReadSwitch(element, "blend", "on", material.m_bBlend);
    ReadKeyword(element, "func", l_aCompareFuncs, material.m_eAlphaFunc);
    char const* const ref = element.GetAttribute("ref");
    if (ref != nullptr) {
        material.m_fAlphaRef = str::toFlt(ref);
    }
    char const* const src = element.GetAttribute("src");
    if (src != nullptr) {
        // An unknown factor becomes kBlendNotSet, and Apply then leaves the blend pair as it is.
        material.m_eBlendSrc = ConvertStringToBlendMode(src);
    }
    char const* const dst = element.GetAttribute("dst");
    if (dst != nullptr) {
        material.m_eBlendDst = ConvertStringToBlendMode(dst);
    }
    ReadKeyword(element, "order", l_aBlendOrders, material.m_eBlendOrder);
    ReadKeyword(element, "equation", l_aBlendEquations, material.m_eBlendEquation);
}

// The element's presence turns stencil on and sets every stencil value; its keywords match
// exactly.
void ReadStencil(xml::Element const& element, Material& material) {
    // Unlike the other elements, a missing attribute here resets its value: func to always, ref
    // and func_mask to 0, mask to 15 and every op to keep, whatever was set before.
    material.m_bStencil = true;
    material.m_eStencilFunc = static_cast<State::eStencilFunc>(
        Lookup(l_aCompareFuncs, element.GetAttribute("func"), State::kAlways, true));
    char const* const ref = element.GetAttribute("func_ref");
    char const* const mask = element.GetAttribute("func_mask");
    char const* const writeMask = element.GetAttribute("mask");
    // Converted through int, so a negative number wraps to a large unsigned value.
    material.m_uiStencilRef = ref != nullptr ? static_cast<unsigned>(str::toInt(ref)) : 0;
    material.m_uiStencilFuncMask = mask != nullptr ? static_cast<unsigned>(str::toInt(mask)) : 0;
    material.m_uiStencilMask =
        writeMask != nullptr ? static_cast<unsigned>(str::toInt(writeMask)) : 15;
    // Parallel to names below: op_sfail sets the fail op, op_dfail the depth-fail op and op_passed
    // the pass op.
    State::eStencilOp* const ops[] = {&material.m_eStencilOpFail, &material.m_eStencilOpDepthFail,
                                      &material.m_eStencilOpPass};
    char const* const names[] = {"op_sfail", "op_dfail", "op_passed"};
    for (unsigned i = 0; i < 3; ++i) {
        *ops[i] = static_cast<State::eStencilOp>(
            Lookup(l_aStencilOps, element.GetAttribute(names[i]), State::kStencilKeep, true));
    }
}

// Every child is optional; a missing child keeps the constructor's defaults. Only the first child
// of each name is read.
void ReadStates(xml::Element const& element, Material& material) {
    if (xml::Element const* const depth = element.FindChild("depth")) {
        ReadDepth(*depth, material);
    }
    if (xml::Element const* const alpha = element.FindChild("alpha")) {
        ReadAlpha(*alpha, material);
    }
    if (xml::Element const* const lighting = element.FindChild("lighting")) {
        // Lighting turns on only for "true", unlike the "on" used by depth and alpha.
        ReadSwitch(*lighting, "enabled", "true", material.m_bLighting);
    }
    if (xml::Element const* const shading = element.FindChild("shading")) {
        ReadKeyword(*shading, "type", l_aShadingModels, material.m_eShadingModel);
    }
    if (xml::Element const* const culling = element.FindChild("culling")) {
        ReadKeyword(*culling, "mode", l_aCullModes, material.m_eCullMode);
    }
    if (xml::Element const* const stencil = element.FindChild("stencil")) {
        ReadStencil(*stencil, material);
    }
    // ReadColor accepts a null element, so a missing child needs no check here.
    ReadColor(element.FindChild("ambient"), material.m_ambientColor);
    ReadColor(element.FindChild("diffuse"), material.m_diffuseColor);
    if (xml::Element const* const texEnv = element.FindChild("tex_env")) {
        ReadKeyword(*texEnv, "mode", l_aTextureModes, material.m_eTextureMode);
    }
    if (xml::Element const* const scroll = element.FindChild("uv_animation")) {
        // Both speeds are set once the element exists; a missing axis reads as 0, which stops
        // scrolling on that axis.
        material.m_fScrollSpeedU = ReadDecimal(scroll->GetAttribute("scroll_u"));
        material.m_fScrollSpeedV = ReadDecimal(scroll->GetAttribute("scroll_v"));
    }
}

Material* ReadMaterial(xml::Element const& element, char const* const prefix) {
    // Textures are read before the states, filling slots in document order.
    Material* const material = new Material;
    for (xml::Element const* texture = element.IterateChildren(nullptr, "texture");
         texture != nullptr; texture = element.IterateChildren(texture, "texture")) {
        ReadTexture(*texture, prefix, *material);
    }
    ReadStates(element, *material);
    // The attribute is "Name" with a capital N; without it the material keeps "Unnamed".
    char const* const name = element.GetAttribute("Name");
    if (name != nullptr) {
        material->SetName(name);
    }
    return material;
}

// Made on first use. The list is passed by reference so the static pointer itself is filled in.
Wug::LinkedList* MakeList(Wug::LinkedList*& list) {
    if (list == nullptr) {
        list = new Wug::LinkedList(nullptr);
    }
    return list;
}

// The first material of a list of Material* or of records whose name matches (pcmp).
template <typename Entry>
Material* FindByName(Wug::LinkedList const* const list, char const* const name,
                     Material* (*material)(Entry*)) {
    // A null list gives a default iterator, which the loop takes as already at its end, so nothing
    // is found. Lists are searched from the front, so the earliest entry of a name wins.
    for (Wug::ListIterator it = list != nullptr ? list->First() : Wug::ListIterator(); !it.IsEnd();
         ++it) {
        Material* const candidate = material(static_cast<Entry*>(*it));
        if (str::pcmp(candidate->m_sName, name) == 0) {
            return candidate;
        }
    }
    return nullptr;
}

// Adapters that let one FindByName walk both the list of Material* and the list of records.
Material* Itself(Material* const material) {
    return material;
}

Material* OfRecord(MaterialRecord* const record) {
    return record->m_pMaterial;
}

void FreeRecord(MaterialRecord* const record) {
    // Frees only the record and its path (made by str::dup); the material is not touched.
    delete[] record->m_sPath;
    delete record;
}

// The last reference of a loaded record goes.
void ReleaseRecord(MaterialRecord* const record) {
    // The material is taken before FreeRecord deletes the record that holds it.
    Material* const material = record->m_pMaterial;
    FreeRecord(record);
    // When this was the last reference, deleting the material runs its destructor and so
    // MaterialDeleted, which finds no record because the caller has already removed it from the
    // list.
    if (material->Release() == 0) {
        delete material;
    }
}

}  // namespace

State::eBlendMode ConvertStringToBlendMode(char const* const text) {
    // Matched ignoring case; anything unlisted or null gives kBlendNotSet.
    return static_cast<State::eBlendMode>(Lookup(l_aBlendFactors, text, State::kBlendNotSet));
}

Color4 ParseColor(char* const text) {
    // Channels left unread stay 0, so "1,0.5,0" gives red 1, green 0.5, blue 0 and alpha 0.
    math::Fixed channels[4] = {0, 0, 0, 0};
    char* cursor = text;
    for (math::Fixed& channel : channels) {
        if (cursor == nullptr) {
            break;
        }
        char* const comma = std::strchr(cursor, ',');
        // Each comma becomes a NUL so ReadDecimal sees one number; with five numbers the fourth
        // comma is cut too and the fifth is ignored.
        if (comma != nullptr) {
            *comma = '\0';
        }
        channel = ReadDecimal(cursor);
        // A null cursor after the last number ends the loop before the remaining channels.
        cursor = comma != nullptr ? comma + 1 : nullptr;
    }
    return Color4{channels[0], channels[1], channels[2], channels[3]};
}

void MaterialManager::LoadMaterials(char const* const file, char const* const prefix) {
    // The list is made even for a null file or a file without materials.
    MakeList(m_plLoadedMaterials);
    if (file == nullptr) {
        return;
    }
    xml::Document const document(file, false);
    xml::Element const* const top =
        document.m_pRoot != nullptr ? document.m_pRoot->IterateChildren(nullptr) : nullptr;
    xml::Element const* element =
        top != nullptr ? top->IterateChildren(nullptr, "material") : nullptr;
    if (element == nullptr) {
        DebugPrintf("gfx::MaterialManager: no materials in %s\n", file);
        return;
    }
    for (; element != nullptr; element = top->IterateChildren(element, "material")) {
        Material* const material = ReadMaterial(*element, prefix);
        // The record's reference. Loaded materials get no manager node, so MaterialDeleted finds
        // them by scanning the records instead.
        material->AddRef();
        // Each record keeps its own copy of the path so UnloadMaterials can match it. Loading the
        // same file twice adds a second set of records, and GetMaterial returns the first.
        m_plLoadedMaterials->PushBack(new MaterialRecord{material, str::dup(file)});
    }
}

Wug::sptr<Material> MaterialManager::GetMaterial(char const* const name) {
    // The created list is made here; the loaded list may still be null, which FindByName treats as
    // empty.
    MakeList(m_plCreatedMaterials);
    char const* const wanted = name != nullptr ? name : "";
    // The created list is searched first, so a created material hides a loaded one with the same
    // name.
    Material* found = FindByName<Material>(m_plCreatedMaterials, wanted, Itself);
    if (found == nullptr) {
        found = FindByName<MaterialRecord>(m_plLoadedMaterials, wanted, OfRecord);
    }
    if (found != nullptr) {
        return Wug::sptr<Material>(found);
    }
    Material* const material = new Material;
    // A null name gives a material named "", which later null or empty lookups then find.
    material->SetName(wanted);
    // The list and node are kept so MaterialDeleted can unlink the material without searching.
    material->m_pManagerList = m_plCreatedMaterials;
    material->m_pManagerNode = m_plCreatedMaterials->PushBack(material).m_pNode;
    return Wug::sptr<Material>(material);
}

Wug::sptr<Material> MaterialManager::CreateAutoMaterial() {
    MakeList(m_plAutoMaterials);
    // Every call makes a new material; none is ever returned by GetMaterial.
    Material* const material = new Material;
    material->SetName(m_strAutoMaterialName);
    material->m_pManagerList = m_plAutoMaterials;
    material->m_pManagerNode = m_plAutoMaterials->PushBack(material).m_pNode;
    return Wug::sptr<Material>(material);
}

void MaterialManager::UnloadMaterials(char const* const file) {
    if (m_plLoadedMaterials == nullptr || file == nullptr) {
        return;
    }
    Wug::ListIterator it = m_plLoadedMaterials->First();
    while (!it.IsEnd()) {
        // The iterator moves on before the current node may be removed, so the walk continues past
        // it.
        Wug::ListIterator const current = it;
        ++it;
        auto* const record = static_cast<MaterialRecord*>(*current);
        if (str::icmp(record->m_sPath, file) == 0) {
            // Off the list first: the dying material looks for its record there.
            m_plLoadedMaterials->Remove(current);
            // A material that is still held elsewhere outlives its record but can no longer be
            // found by GetMaterial.
            ReleaseRecord(record);
        }
    }
}

void MaterialManager::MaterialDeleted(Material* const material) {
    // Only materials on the created or automatic list have a node; the pointers are cleared so a
    // second call does nothing there.
    if (material->m_pManagerNode != nullptr) {
        material->m_pManagerList->Remove(Wug::ListIterator(material->m_pManagerNode));
        material->m_pManagerList = nullptr;
        material->m_pManagerNode = nullptr;
    }
    if (m_plLoadedMaterials == nullptr) {
        return;
    }
    for (Wug::ListIterator it = m_plLoadedMaterials->First(); !it.IsEnd(); ++it) {
        auto* const record = static_cast<MaterialRecord*>(*it);
        if (record->m_pMaterial == material) {
            m_plLoadedMaterials->Remove(it);
            // The material is dying, so its record is freed without the Release that
            // UnloadMaterials would do.
            FreeRecord(record);
            return;
        }
    }
}

void MaterialManager::Cleanup() {
    // The materials still held outlive their nodes.
    for (Wug::LinkedList* const list : {m_plCreatedMaterials, m_plAutoMaterials}) {
        for (Wug::ListIterator it = list != nullptr ? list->First() : Wug::ListIterator();
             !it.IsEnd(); ++it) {
            auto* const material = static_cast<Material*>(*it);
            material->m_pManagerList = nullptr;
            material->m_pManagerNode = nullptr;
        }
    }
    // After this, m_plLoadedMaterials is also null, so a material destroyed later returns from
    // MaterialDeleted without touching any list.
    delete m_plCreatedMaterials;
    m_plCreatedMaterials = nullptr;
    delete m_plAutoMaterials;
    m_plAutoMaterials = nullptr;
    if (m_plLoadedMaterials != nullptr) {
        // The records go; the materials they held are not released.
        for (Wug::ListIterator it = m_plLoadedMaterials->First(); !it.IsEnd(); ++it) {
            // The references that the records held stay taken, so those materials are never
            // deleted through the manager.
            FreeRecord(static_cast<MaterialRecord*>(*it));
        }
        delete m_plLoadedMaterials;
        m_plLoadedMaterials = nullptr;
    }
}

}  // namespace gfx
