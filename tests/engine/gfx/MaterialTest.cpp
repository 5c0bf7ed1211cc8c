// Materials: their XML files read into render states, the eight texture slots, applying them
// through the state cache, texture scrolling, and the manager's lists of shared materials.
#include "TextureFixture.h"

#include "HostSettings.h"
#include "gfx/Material.h"
#include "gfx/State.h"
#include "io/IO_File.h"

#include <GLES/gl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using gfx::Material;
using gfx::MaterialManager;
using gfx::State;
using gfx::Texture;
using gfx::TextureManager;
using textest::ValidOot;
namespace oot = gfx::oot;

// Fixture that writes every texture file the materials name into the title data, and unloads the
// material file after each test so no loaded material outlives the test that read it.
class MaterialTest : public textest::TextureTest {
protected:
    // Each test starts with the same texture files: eleven 16x8 RGBA4444 textures and one 600x8
    // texture.
    void SetUp() override {
        textest::TextureTest::SetUp();
        // t8 is the ninth texture that ExtraTexturesAreIgnored names; it is written here so that a
        // failed load cannot be why it is left out.
        for (char const* name : {"a", "b", "t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8"}) {
            WriteTitle(std::string("tex/") + name + ".oot", ValidOot(16, 8, 16, 8, oot::kRGBA4444));
        }
        // 600 pixels wide: ApplySetsTheStatesThroughTheCache requires this texture to be split
        // into two tiles.
        WriteTitle("tex/wide.oot", ValidOot(600, 8, 600, 8, oot::kRGBA4444));
    }
    void TearDown() override {
        // Unloading before the base teardown drops the file records' hold on their materials, and
        // through it on their textures, while the texture fixture is still up.
        MaterialManager::UnloadMaterials("mat.xml");
        textest::TextureTest::TearDown();
    }

    // Loads a file holding the given material elements and returns the first material read.
    Material* Load(std::string const& materials) {
        // Callers pass only material elements; the root element is added here.
        std::string const text = "<materials>" + materials + "</materials>";
        WriteTitle("mat.xml", textest::Bytes(text.begin(), text.end()));
        // Unloading first matters when one test calls Load several times, as the attribute cases
        // do. Otherwise the materials of an earlier Load would still head the loaded list, and the
        // first record would be the wrong one.
        MaterialManager::UnloadMaterials("mat.xml");
        MaterialManager::LoadMaterials("mat.xml", "tex/");
        Wug::LinkedList const* const loaded = MaterialManager::m_plLoadedMaterials;
        // Covers no list and an empty list alike; callers assert against null before using the
        // result.
        if (loaded == nullptr || loaded->IsEmpty()) {
            return nullptr;
        }
        // The loaded list holds tLoadedMaterial records, not materials, so the first record is
        // cast before its material is taken.
        return static_cast<MaterialManager::tLoadedMaterial*>(*loaded->First())->m_pMaterial;
    }
};

// What each attribute of the material file sets; absent attributes leave the defaults and
// unknown keywords fall back as the format says.
TEST_F(MaterialTest, AttributesSetRenderStates) {
    // One material element and the checks for what it should set. Each case is loaded on its own,
    // so earlier cases cannot affect later ones.
    struct Case {
        char const* xml;
        std::function<void(Material const&)> check;
    };
    Case const cases[] = {
        {"<material><texture file=\"a.png\" filter=\"mipmap\" /></material>",
         [](Material const& m) {
             // With no Name attribute, the material is called "Unnamed".
             EXPECT_STREQ(m.m_sName, "Unnamed");
             ASSERT_EQ(m.m_iTextureCount, 1);
             // The file name is resolved against the "tex/" prefix with its extension replaced, so
             // a.png becomes tex/a.oot.
             EXPECT_STREQ(m.m_aTextures[0]->m_sName, "tex/a.oot");
             // filter="mipmap" asks for mipmaps on the texture and trilinear filtering on the
             // material.
             EXPECT_TRUE(m.m_aTextures[0]->m_bMipmap);
             EXPECT_FALSE(m.m_aExternal[0]);
             EXPECT_EQ(m.m_eFilterMode, State::kFilterTrilinear);
             // No wrap attribute means the material leaves the wrap mode as it is.
             EXPECT_EQ(m.m_eWrapMode, State::kWrapLeave);
         }},
        {"<material><texture file=\"a.png\" wrap=\"user_defined\" wrap_u=\"REPEAT\" "
         "wrap_v=\"clamp\" /></material>",
         [](Material const& m) {
             // With wrap="user_defined", the u and v modes come from wrap_u and wrap_v. The
             // upper-case REPEAT shows that these keywords ignore case.
             EXPECT_EQ(m.m_eWrapMode, State::kWrapUserDefined);
             EXPECT_EQ(m.m_eWrapU, State::kWrapRepeat);
             EXPECT_EQ(m.m_eWrapV, State::kWrapClamp);
             // The texture itself gets the user-defined mode too, not just the material.
             EXPECT_EQ(m.m_aTextures[0]->m_eWrapMode, State::kWrapUserDefined);
         }},
        {"<material><texture file=\"a.png\" filter=\"linear\" wrap=\"repeat\" />"
         "<texture file=\"b.png\" filter=\"nearest\" wrap=\"clamp\" /></material>",
         [](Material const& m) {
             ASSERT_EQ(m.m_iTextureCount, 2);
             EXPECT_STREQ(m.m_aTextures[1]->m_sName, "tex/b.oot");
             // Each texture keeps the filter of its own element, while the material takes the last
             // one.
             EXPECT_EQ(m.m_aTextures[0]->m_eFilterMode, State::kFilterLinear);
             EXPECT_EQ(m.m_eFilterMode, State::kFilterNearest) << "the last texture decides";
             EXPECT_EQ(m.m_eWrapMode, State::kWrapClamp);
         }},
        {"<material Name=\"Ocean\"><texture file=\"a.png\" filter=\"fuzzy\" wrap=\"bounce\" "
         "lod_bias=\"0.25\" /></material>",
         [](Material const& m) {
             EXPECT_STREQ(m.m_sName, "Ocean");
             // Unknown filter and wrap keywords fall back to leaving the state as it is, not to a
             // concrete mode.
             EXPECT_EQ(m.m_eFilterMode, State::kFilterLeave);
             EXPECT_EQ(m.m_eWrapMode, State::kWrapLeave);
             // Read with the library's parser, whose fractions are close, not exact.
             EXPECT_EQ(m.m_fLodBias.Raw(), 16383);
         }},
        {"<material><depth test=\"off\" write=\"on\" func=\"greater\" /></material>",
         [](Material const& m) {
             // test and write are read separately: depth testing is off while depth writes are on.
             EXPECT_FALSE(m.m_bDepthTest);
             EXPECT_TRUE(m.m_bDepthWrite);
             EXPECT_EQ(m.m_eDepthFunc, State::kGreater);
         }},
        {"<material><depth func=\"EQUAL\" /><stencil func=\"EQUAL\" /></material>",
         [](Material const& m) {
             EXPECT_EQ(m.m_eDepthFunc, State::kEqual) << "depth keywords ignore case";
             EXPECT_EQ(m.m_eStencilFunc, State::kAlways) << "stencil keywords match exactly";
         }},
        {"<material><stencil /></material>",
         [](Material const& m) {
             // A bare stencil element turns stenciling on with defaults: always pass, reference 0,
             // function mask 0, keep on every outcome, write mask 15.
             EXPECT_TRUE(m.m_bStencil);
             EXPECT_EQ(m.m_eStencilFunc, State::kAlways);
             EXPECT_EQ(m.m_uiStencilRef, 0u);
             EXPECT_EQ(m.m_uiStencilFuncMask, 0u);
             EXPECT_EQ(m.m_eStencilOpFail, State::kStencilKeep);
             EXPECT_EQ(m.m_eStencilOpDepthFail, State::kStencilKeep);
             EXPECT_EQ(m.m_eStencilOpPass, State::kStencilKeep);
             EXPECT_EQ(m.m_uiStencilMask, 15u);
         }},
        {"<material><stencil func=\"less\" func_ref=\"3\" func_mask=\"255\" op_sfail=\"replace\" "
         "op_dfail=\"inc\" op_passed=\"invert\" mask=\"7\" /></material>",
         [](Material const& m) {
             EXPECT_EQ(m.m_eStencilFunc, State::kLess);
             EXPECT_EQ(m.m_uiStencilRef, 3u);
             EXPECT_EQ(m.m_uiStencilFuncMask, 255u);
             EXPECT_EQ(m.m_eStencilOpFail, State::kStencilReplace);
             // The short keyword "inc" means increment.
             EXPECT_EQ(m.m_eStencilOpDepthFail, State::kStencilIncrement);
             EXPECT_EQ(m.m_eStencilOpPass, State::kStencilInvert);
             EXPECT_EQ(m.m_uiStencilMask, 7u);
         }},
        {"<material><alpha src=\"one\" /></material>",
         [](Material const& m) {
             // Naming a source factor neither turns blending on nor changes the default
             // destination.
             EXPECT_EQ(m.m_eBlendSrc, State::kBlendOne);
             EXPECT_EQ(m.m_eBlendDst, State::kBlendOneMinusSrcAlpha);
             EXPECT_FALSE(m.m_bBlend);
         }},
        {"<material><alpha test=\"on\" func=\"greater_equal\" ref=\"0.5\" blend=\"on\" "
         "dst=\"one_minus_src_alpha_saturate\" order=\"last\" equation=\"subtract\" /></material>",
         [](Material const& m) {
             EXPECT_TRUE(m.m_bAlphaTest);
             EXPECT_EQ(m.m_eAlphaFunc, State::kGreaterEqual);
             // An exact 0.5 in 16.16 fixed point is 32768 (65536 is 1.0, as in the scrolling
             // test). The parser's fraction gives 32770.
             EXPECT_EQ(m.m_fAlphaRef.Raw(), 32770);
             EXPECT_TRUE(m.m_bBlend);
             EXPECT_EQ(m.m_eBlendDst, State::kBlendSrcAlphaSaturate);
             EXPECT_EQ(m.m_eBlendOrder, Material::kBlendOrderLast);
             EXPECT_EQ(m.m_eBlendEquation, State::kEquationSubtract);
         }},
        {"<material><alpha src=\"purple\" order=\"middle\" /><culling mode=\"diagonal\" />"
         "<depth func=\"sideways\" /><shading type=\"toon\" /></material>",
         [](Material const& m) {
             // An unknown blend factor becomes kBlendNotSet, not the default factor. Unknown
             // order, culling, depth and shading keywords do fall back to their defaults.
             EXPECT_EQ(m.m_eBlendSrc, State::kBlendNotSet);
             EXPECT_EQ(m.m_eBlendOrder, Material::kBlendOrderDefault);
             EXPECT_EQ(m.m_eCullMode, State::kCullBack);
             EXPECT_EQ(m.m_eDepthFunc, State::kLessEqual);
             EXPECT_EQ(m.m_eShadingModel, State::kShadingGouraud);
         }},
        {"<material><lighting enabled=\"TRUE\" /><shading type=\"flat\" />"
         "<culling mode=\"none\" /><tex_env mode=\"replace\" /></material>",
         [](Material const& m) {
             // The boolean keyword matches in upper case.
             EXPECT_TRUE(m.m_bLighting);
             EXPECT_EQ(m.m_eShadingModel, State::kShadingFlat);
             EXPECT_EQ(m.m_eCullMode, State::kCullNone);
             EXPECT_EQ(m.m_eTextureMode, State::kTexReplace);
         }},
        {"<material><ambient color=\"1,0.5,0,0.25\" /><diffuse color=\"0.2\" />"
         "<uv_animation scroll_u=\"1.0\" scroll_v=\"-0.5\" /></material>",
         [](Material const& m) {
             // Colours are comma-separated r, g, b, a values.
             EXPECT_EQ(m.m_ambientColor, (gfx::Color4{1, 0.5, 0, 0.25}));
             // A single 0.2 gives red as raw 13107 (0.2 x 65536 = 13107.2, truncated). Green, blue
             // and even alpha read as 0, so this diffuse colour is fully transparent.
             EXPECT_EQ(m.m_diffuseColor.r.Raw(), 13107);
             EXPECT_EQ(m.m_diffuseColor.g, 0) << "a missing number reads as 0";
             EXPECT_EQ(m.m_diffuseColor.a, 0);
             EXPECT_EQ(m.m_fScrollSpeedU, 1);
             EXPECT_EQ(m.m_fScrollSpeedV, -0.5);
         }},
    };
    for (Case const& c : cases) {
        // The failing case's XML appears in any failure message from inside the loop.
        SCOPED_TRACE(c.xml);
        Material const* const material = Load(c.xml);
        ASSERT_NE(material, nullptr);
        c.check(*material);
    }
}

// An empty material element gives every default at once.
TEST_F(MaterialTest, EverythingDefaultsWithoutAttributes) {
    Material const* const m = Load("<material />");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->m_bDepthTest && m->m_bDepthWrite);
    EXPECT_EQ(m->m_eDepthFunc, State::kLessEqual);
    EXPECT_FALSE(m->m_bAlphaTest || m->m_bBlend || m->m_bStencil || m->m_bLighting);
    EXPECT_EQ(m->m_eAlphaFunc, State::kGreater);
    EXPECT_EQ(m->m_eBlendSrc, State::kBlendSrcAlpha);
    EXPECT_EQ(m->m_eCullMode, State::kCullBack);
    EXPECT_EQ(m->m_diffuseColor, (gfx::Color4{1, 1, 1, 1}));
    EXPECT_EQ(m->m_eTextureMode, State::kTexModulate);
    // The loaded-file record is the only holder, since Load returns a plain pointer.
    EXPECT_EQ(m->GetRefCount(), 1) << "the file's record holds it";
}

// Eight slots: a ninth texture element is left out with a debug line and never loaded.
TEST_F(MaterialTest, ExtraTexturesAreIgnored) {
    std::string xml = "<material Name=\"Many\">";
    // Nine texture elements, t0 to t8, then a tenth (a.png). Only the first eight fit the slots.
    for (int i = 0; i <= 8; ++i) {
        xml += "<texture file=\"t" + std::to_string(i) + ".png\" filter=\"linear\" />";
    }
    xml += "<texture file=\"a.png\" filter=\"nearest\" /></material>";
    Material* const material = Load(xml);
    ASSERT_NE(material, nullptr);
    // The slots are full at eight, the count the warning below names.
    EXPECT_EQ(material->m_iTextureCount, Material::kMaxTextures);
    EXPECT_STREQ(material->m_aTextures[7]->m_sName, "tex/t7.oot");
    EXPECT_EQ(material->m_eFilterMode, State::kFilterLinear) << "ignored elements set nothing";
    // Neither ignored element was ever loaded: the registry holds only the eight kept textures.
    EXPECT_EQ(TextureManager::GetCount(), 8u);
    std::string const log = support::Captured();
    EXPECT_NE(log.find("WARNING: Material 'Unnamed' already has 8 textures; 't8.png' is ignored"),
              std::string::npos)
        << log;

    // Once the slots are full, adding a texture by name gives null, and adding an external texture
    // is refused, even one the material already holds.
    EXPECT_EQ(material->AddTexture("tex/a.png", false, false), nullptr);
    EXPECT_FALSE(material->AddExternalTexture(material->m_aTextures[0]));
    EXPECT_EQ(TextureManager::GetCount(), 8u);
}

TEST_F(MaterialTest, MissingFileGivesNoMaterials) {
    // A missing file still leaves an empty loaded list rather than no list, as the assertion below
    // relies on.
    MaterialManager::LoadMaterials("absent.xml", nullptr);
    EXPECT_TRUE(MaterialManager::m_plLoadedMaterials->IsEmpty());
    EXPECT_NE(support::Captured().find("Failed to load absent.xml"), std::string::npos);
}

// A file that gives no material, empty or damaged, is named in a line.
TEST_F(MaterialTest, AFileWithoutMaterialsIsNamed) {
    // Empty text, an empty root, a root without materials, binary bytes and broken markup all take
    // the same path and name the file.
    for (std::string const text : {"", "<materials/>", "<materials><shading/></materials>",
                                   "\x01\x02 not xml", "<<materials>"}) {
        WriteTitle("mat.xml", textest::Bytes(text.begin(), text.end()));
        // Each input's log is checked alone.
        support::ClearCaptured();
        MaterialManager::LoadMaterials("mat.xml", nullptr);
        EXPECT_TRUE(MaterialManager::m_plLoadedMaterials->IsEmpty()) << text;
        EXPECT_NE(support::Captured().find("gfx::MaterialManager: no materials in mat.xml"),
                  std::string::npos)
            << text << support::Captured();
    }
}

// Apply binds the current tile of the first texture only and sets what the material says.
TEST_F(MaterialTest, ApplySetsTheStatesThroughTheCache) {
    // Two textures are given, so the test can show that only the first is bound.
    Material* const material = Load(
        "<material><texture file=\"wide.png\" filter=\"linear\" /><texture file=\"a.png\" />"
        "<depth test=\"off\" /><alpha test=\"on\" func=\"less\" ref=\"0.5\" blend=\"on\" "
        "dst=\"one\" /><culling mode=\"front\" /></material>");
    ASSERT_NE(material, nullptr);
    Texture const* const wide = material->m_aTextures[0];
    ASSERT_EQ(wide->m_uiTileCount, 2u);
    // Tile 1 is chosen and the filter overridden after loading, to show that Apply reads these
    // fields at the time it is called.
    material->m_uiCurrentTile = 1;
    material->m_eFilterMode = State::kFilterNearest;
    material->Apply(2228);

    // The cache keeps the bound GL name in a pointer-sized field. The expected value is the wide
    // texture's second tile name, cast the same way.
    EXPECT_EQ(State::m_pCurrTex,
              reinterpret_cast<void*>(static_cast<std::uintptr_t>(wide->m_pGLNames[1])));
    // Apply pushes the material's filter onto the bound texture.
    EXPECT_EQ(wide->m_eFilterMode, State::kFilterNearest);
    EXPECT_TRUE(State::m_aCurrState[State::kTexture2D]);
    EXPECT_FALSE(State::m_aCurrState[State::kDepthTest]);
    EXPECT_TRUE(State::m_aCurrState[State::kAlphaTest]);
    EXPECT_EQ(State::m_eCurrAlphaFunc, State::kLess);
    EXPECT_TRUE(State::m_aCurrState[State::kBlend]);
    EXPECT_EQ(State::m_currBlendMode.m_eDst, State::kBlendOne);
    EXPECT_EQ(State::m_eCurrCullMode, State::kCullFront);
    EXPECT_FALSE(State::m_aCurrState[State::kStencilTest]);
    // The GL state is checked as well as the cache, to show that the cache really issued the
    // enable.
    EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), GL_TRUE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    Wug::sptr<Material> const plain = MaterialManager::CreateAutoMaterial();
    // A material with no textures and default states turns texturing back off and depth testing
    // back on. Nothing carries over from the previous Apply.
    plain->Apply(2228);
    EXPECT_FALSE(State::m_aCurrState[State::kTexture2D]);
    EXPECT_TRUE(State::m_aCurrState[State::kDepthTest]);
}

// A factor the file did not name has no GL value: the blend pair is left as it was.
TEST_F(MaterialTest, UnknownBlendFactorLeavesTheBlendPair) {
    Material* const material = Load("<material><alpha blend=\"on\" src=\"purple\" /></material>");
    ASSERT_NE(material, nullptr);
    // Additive blending sets source alpha and destination one, a pair the material must leave
    // alone.
    State::SetBlendMode(State::kBlendAdditive);
    // Blending is still enabled, but the unset source factor means the pair is not changed.
    material->Apply(2228);
    EXPECT_TRUE(State::m_aCurrState[State::kBlend]);
    EXPECT_EQ(State::m_currBlendMode.m_eSrc, State::kBlendSrcAlpha);
    EXPECT_EQ(State::m_currBlendMode.m_eDst, State::kBlendOne);
}

// Scrolling advances by speed x step per application and wraps past 1.0; the next material
// without scrolling loads the identity texture matrix once.
TEST_F(MaterialTest, ScrollingAdvancesPerApplication) {
    Wug::sptr<Material> const scrolling = MaterialManager::CreateAutoMaterial();
    scrolling->m_fScrollSpeedU = 1;
    // Speed 1 with a step of raw 2228: 29 steps reach 64612, still below 65536 (1.0).
    for (int i = 0; i < 29; ++i) {
        scrolling->Apply(math::Fixed::FromRaw(2228));
    }
    EXPECT_EQ(scrolling->m_fScrollOffsetU.Raw(), 29 * 2228);
    scrolling->Apply(math::Fixed::FromRaw(2228));
    // The 30th step gives 66840, which wraps to 1304.
    EXPECT_EQ(scrolling->m_fScrollOffsetU.Raw(), 30 * 2228 - 65536);
    EXPECT_TRUE(Material::m_bTextureMatrixChanged);

    Wug::sptr<Material> const still = MaterialManager::CreateAutoMaterial();
    // One Apply without scrolling loads the identity texture matrix, clears the flag, and returns
    // the matrix mode to model-view.
    still->Apply(math::Fixed::FromRaw(2228));
    EXPECT_FALSE(Material::m_bTextureMatrixChanged);
    EXPECT_EQ(State::m_eMatrixMode, State::kModelView);
}

TEST_F(MaterialTest, GetMaterialMakesDefaultsAndSharesThem) {
    Material* created = nullptr;
    {
        Wug::sptr<Material> const first = MaterialManager::GetMaterial("Sky");
        // Names are looked up ignoring case. The second call finds the material the first one
        // created, which keeps the first spelling.
        Wug::sptr<Material> const second = MaterialManager::GetMaterial("sky");
        created = first.Get();
        EXPECT_EQ(first, second);
        EXPECT_STREQ(first->m_sName, "Sky");
        EXPECT_EQ(first->GetRefCount(), 2);
    }
    // A created material leaves the created list when its last holder goes.
    EXPECT_TRUE(MaterialManager::m_plCreatedMaterials->IsEmpty()) << "gone with its last holder";

    Load("<material Name=\"Land\" />");
    // Materials read from a file are found by name too, again ignoring case.
    Wug::sptr<Material> const land = MaterialManager::GetMaterial("LAND");
    EXPECT_STREQ(land->m_sName, "Land");
    // Two holders: the file's record and this pointer.
    EXPECT_EQ(land->GetRefCount(), 2);
    (void)created;
}

TEST_F(MaterialTest, MaterialsLeaveTheirListsInAnyOrder) {
    // Named and automatic materials, released in a scrambled order: after each release both
    // lists hold the others in the order they were made.
    std::vector<Wug::sptr<Material>> held;
    for (int i = 0; i < 40; ++i) {
        // Every third material is named and the rest are automatic, so they are spread over the
        // two lists.
        held.push_back(i % 3 == 0 ? MaterialManager::GetMaterial(("m" + std::to_string(i)).c_str())
                                  : MaterialManager::CreateAutoMaterial());
    }
    auto const listed = [](Wug::LinkedList const* const list) {
        std::vector<Material*> out;
        for (Wug::ListIterator it = list->First(); !it.IsEnd(); ++it) {
            out.push_back(static_cast<Material*>(*it));
        }
        return out;
    };
    for (int step = 0; step < 40; ++step) {
        // 17 and 40 share no factor, so the 40 steps release each index exactly once, in the order
        // 0, 17, 34, 11, 28 and so on.
        held[(step * 17) % 40] = Wug::sptr<Material>();
        std::vector<Material*> named;
        std::vector<Material*> automatic;
        for (int i = 0; i < 40; ++i) {
            if (held[i].Get() != nullptr) {
                (i % 3 == 0 ? named : automatic).push_back(held[i].Get());
            }
        }
        // The expected lists are rebuilt from the survivors in creation order. Unlinking from the
        // middle must keep that order.
        ASSERT_EQ(listed(MaterialManager::m_plCreatedMaterials), named) << step;
        ASSERT_EQ(listed(MaterialManager::m_plAutoMaterials), automatic) << step;
    }
}

TEST_F(MaterialTest, UnloadIgnoresCaseAndKeepsMaterialsStillHeld) {
    Load("<material Name=\"Land\"><texture file=\"a.png\" /></material><material Name=\"Sea\" />");
    Wug::sptr<Material> const kept = MaterialManager::GetMaterial("Land");
    // The file name matches ignoring case.
    MaterialManager::UnloadMaterials("MAT.XML");
    EXPECT_TRUE(MaterialManager::m_plLoadedMaterials->IsEmpty());
    // Land survives with only this holder. Sea had no holder besides its record and is gone.
    EXPECT_EQ(kept->GetRefCount(), 1);
    // Land's a.png is still registered, while Sea had no texture.
    EXPECT_EQ(TextureManager::GetCount(), 1u) << "the held material keeps its texture";
    Wug::sptr<Material> const again = MaterialManager::GetMaterial("Land");
    // Unloaded materials are no longer found by name, so a new default is made.
    EXPECT_NE(again, kept) << "no longer found by name: a new default material";
}

TEST_F(MaterialTest, CleanupForgetsMaterialsThatAreStillHeld) {
    Wug::sptr<Material> const held = MaterialManager::GetMaterial("Globe");
    Wug::sptr<Material> const automatic = MaterialManager::CreateAutoMaterial();
    // Automatic materials all share this reserved name, which keeps them apart from named ones.
    EXPECT_STREQ(automatic->m_sName, "__INTERNAL_AUTO_MATERIAL__");
    MaterialManager::Cleanup();
    // Cleanup drops both lists even though materials are still held, so the held ones are no
    // longer found.
    EXPECT_EQ(MaterialManager::m_plCreatedMaterials, nullptr);
    EXPECT_EQ(MaterialManager::m_plAutoMaterials, nullptr);
    Wug::sptr<Material> const second = MaterialManager::GetMaterial("Globe");
    EXPECT_NE(second, held);
}

// Owned textures go back to the registry when their slot empties or the material dies;
// external ones are never released, and keep their flag when they move down a slot.
TEST_F(MaterialTest, SlotsReleaseOwnedTexturesOnly) {
    // The test holds one reference to this texture. It is passed to the material as external and
    // released by the test at the end.
    Texture* const external = TextureManager::CreateTexture("tex/b.png", true, false, false);
    {
        Wug::sptr<Material> const material = MaterialManager::CreateAutoMaterial();
        Texture* const owned = material->AddTexture("tex/a.png", false, false);
        ASSERT_NE(owned, nullptr);
        EXPECT_TRUE(owned->m_bInVRAM) << "added textures are uploaded at once";
        ASSERT_TRUE(material->AddExternalTexture(external));
        // Null is refused and takes no slot.
        EXPECT_FALSE(material->AddExternalTexture(nullptr));
        // The material's VRAM size is the sum over all its slots, owned and external.
        EXPECT_EQ(material->GetVRAMSize(), owned->m_iVRAMBytes + external->m_iVRAMBytes);

        // Removing slot 0 releases the owned texture. The slots above move down a place, and each
        // keeps its external flag.
        material->RemoveTextureByIndex(0);
        EXPECT_EQ(TextureManager::GetRefCount(owned), 0) << "the owned texture was released";
        ASSERT_EQ(material->m_iTextureCount, 1);
        EXPECT_EQ(material->m_aTextures[0], external);
        EXPECT_TRUE(material->m_aExternal[0]);
        EXPECT_EQ(material->m_aTextures[1], nullptr);
        // An index past the used slots changes nothing.
        material->RemoveTextureByIndex(5);
        EXPECT_EQ(material->m_iTextureCount, 1);

        material->AddTexture("tex/a.png", false, false);
        // Removal by name ignores case and uses the resolved .oot name.
        material->RemoveTexture("TEX/A.OOT");
        EXPECT_EQ(material->m_iTextureCount, 1);
        // This texture stays in the material and is released when the material dies at the end of
        // the scope.
        material->AddTexture("tex/a.png", false, false);
    }
    // After the material dies, only the external texture is left, with the test's reference alone.
    EXPECT_EQ(TextureManager::GetCount(), 1u);
    EXPECT_EQ(TextureManager::GetRefCount(external), 1);
    TextureManager::ReleaseTexture(external);
}

TEST_F(MaterialTest, VramOfAllTexturesMovesTogether) {
    Wug::sptr<Material> const material = MaterialManager::CreateAutoMaterial();
    // A material with no textures counts as loaded.
    EXPECT_TRUE(material->IsLoadedInVRAM()) << "no texture: nothing to wait for";
    Texture::s_bKeepResident = true;
    material->AddTexture("tex/a.png", false, false);
    material->AddTexture("tex/b.png", false, false);
    material->UnloadFromVRAM();
    EXPECT_FALSE(material->IsLoadedInVRAM());
    // Unloading the material unloads every texture, so the total VRAM usage drops to zero.
    EXPECT_EQ(Texture::GetVRAMUsage(), 0);
    material->LoadToVRAM(true);
    EXPECT_TRUE(material->IsLoadedInVRAM());
    // After reloading, the material accounts for all the VRAM in use.
    EXPECT_EQ(material->GetVRAMSize(), Texture::GetVRAMUsage());
    Texture::UploadPreloaded();
    // RemoveAllTextures empties every slot.
    material->RemoveAllTextures();
    EXPECT_EQ(material->m_iTextureCount, 0);
}

TEST(MaterialKeywords, BlendFactorsAndColours) {
    struct Case {
        char const* text;
        State::eBlendMode mode;
    };
    // Keywords ignore case. "saturate" alone is not a factor, and a null keyword gives
    // kBlendNotSet.
    Case const cases[] = {
        {"zero", State::kBlendZero},
        {"ONE", State::kBlendOne},
        {"src_color", State::kBlendSrcColor},
        {"one_minus_dst_color", State::kBlendOneMinusDstColor},
        {"one_minus_src_alpha_saturate", State::kBlendSrcAlphaSaturate},
        {"saturate", State::kBlendNotSet},
        {nullptr, State::kBlendNotSet},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(gfx::ConvertStringToBlendMode(c.text), c.mode) << (c.text ? c.text : "null");
    }
    // Only the first four numbers form the colour, the fifth is not used, and negative values are
    // kept.
    char text[] = "0.5,-0.5,0,1,7";
    EXPECT_EQ(gfx::ParseColor(text), (gfx::Color4{0.5, -0.5, 0, 1}));
}

}  // namespace
