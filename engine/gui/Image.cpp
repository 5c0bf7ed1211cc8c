// The image view: reading its picture from a layout (a path, a rectangle of it, or an atlas
// entry, with the language put into "#LANGUAGE"), its textured quad, drawing and swapping.
#include "gui/Image.h"

#include "LayoutText.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "core/TextTable.h"
#include "gfx/Material.h"
#include "gfx/State.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "gfx/TexturedQuad.h"
#include "gui/Atlas.h"
#include "xml/Element.h"

#include <cstring>

namespace gui {

namespace {

constexpr char kLanguageMark[] = "#LANGUAGE";
// The mark's length without the terminator.
constexpr int kLanguageMarkLength = sizeof(kLanguageMark) - 1;

// The quad is placed in screen space and carries the view's whole transform itself.
void PlaceInScreenSpace(gfx::TexturedQuad* const quad) {
    if (quad != nullptr) {
        quad->m_bIgnoreOffset = true;
        quad->SetMdlViewType(gfx::State::kMdlViewIdentity);
    }
}

}  // namespace

// The search goes on after the language text just put in, so a language name that itself holds
// the mark cannot make it replace forever.
char* ReplaceLanguage(char const* const text, bool const all) {
    char const* const language = grelm::TextTable::s_strLanguage;
    int const languageLength = str::len(language);
    // A first pass counts the marks; with all false it stops after one.
    int marks = 0;
    for (char const* at = str::sub(text, kLanguageMark); at != nullptr && (all || marks == 0);
         at = str::sub(at + kLanguageMarkLength, kLanguageMark)) {
        ++marks;
    }
    // Sized by the count, so "ui/#LANGUAGE/a.png" (18 characters) with the language "en" needs 18
    // + 1 × (2 − 9) + 1 = 12 bytes for "ui/en/a.png".
    char* const result =
        new char[str::len(text) + marks * (languageLength - kLanguageMarkLength) + 1];
    char* out = result;
    char const* in = text;
    // The second pass finds the same marks again, each searched from just after the previous one
    // in the source text.
    for (int i = 0; i < marks; ++i) {
        char const* const at = str::sub(in, kLanguageMark);
        std::memcpy(out, in, static_cast<std::size_t>(at - in));
        out += at - in;
        std::memcpy(out, language, static_cast<std::size_t>(languageLength));
        out += languageLength;
        in = at + kLanguageMarkLength;
    }
    // Copies the rest with its terminator; with all false, any later marks stay as they are.
    std::strcpy(out, in);
    return result;
}

Image::Image(char const* const path, char const* const name, View* const parent,
             bool const fullPath)
    : View(name, parent), m_sImagePath(str::dup(path != nullptr ? path : "")) {
    CommonInit(fullPath);
    PlaceInScreenSpace(m_pQuad);
}

Image::Image(xml::Element* const element, View* const parent) : View(element, parent, false) {
    if (element == nullptr) {
        // A zeroed 256-byte path, with no texture and no quad, so Render draws nothing until
        // SetImage gives it a picture.
        m_sImagePath = new char[256]();
        m_color = {1, 1, 1, 1};
        return;
    }
    // The path and sub-image must be read before CommonInit, which loads that path and sizes the
    // view from it.
    ParseXml(element);
    CommonInit(false);
    // The view's own attributes are read after CommonInit has already set the width and height
    // from the texture.
    View::ParseXml(element);
    PlaceInScreenSpace(m_pQuad);
}

Image::~Image() {
    // The quad goes before the texture is released.
    delete m_pQuad;
    m_pQuad = nullptr;
    delete[] m_sImagePath;
    m_sImagePath = nullptr;
    gfx::TextureManager::ReleaseTexture(m_pTexture);
    m_pTexture = nullptr;
}

View* Image::CreateFromXML(xml::Element* const element, View* const parent) {
    return new Image(element, parent);
}

void Image::ParseXml(xml::Element* const element) {
    if (element == nullptr) {
        return;
    }
    char const* const image = element->GetAttribute("image");
    char const* const atlas = element->GetAttribute("atlas");
    // The old path is freed before either branch sets a new one.
    delete[] m_sImagePath;
    m_sImagePath = nullptr;
    // An atlas overrides a plain path; "image" then names the atlas entry, and "subimage" is not
    // read.
    if (atlas != nullptr) {
        ParseAtlas(atlas, image);
        return;
    }
    if (image == nullptr) {
        DebugPrintf("gui::Image: \"%s\" names no picture and shows the missing image\n",
                    layout::NameOf(element));
        // An empty path, which shows the missing image.
        m_sImagePath = str::dup("");
    } else {
        // Only the first mark is replaced here, whereas atlas paths replace every mark.
        m_sImagePath = ReplaceLanguage(image, false);
    }
    char const* const subimage = element->GetAttribute("subimage");
    if (subimage != nullptr) {
        // Four numbers with a positive width and height are needed; "0,0,64,32" takes the 64×32
        // rectangle at the origin. Otherwise the whole texture is shown.
        if (str::scan(subimage, "%f,%f,%f,%f", &m_fSubX, &m_fSubY, &m_fSubWidth, &m_fSubHeight) ==
                4 &&
            m_fSubWidth > 0 && m_fSubHeight > 0) {
            m_bHasSubImage = true;
        } else {
            DebugPrintf("gui::Image: subimage \"%s\" of %s needs x,y,width,height with an area\n",
                        subimage, m_sImagePath);
        }
    }
}

void Image::ParseAtlas(char const* const atlas, char const* const entry) {
    if (Atlas::m_pInstance == nullptr) {
        // The shared atlas cache is made on first use.
        Atlas::m_pInstance = new Atlas;
    }
    // Every mark in an atlas path is replaced.
    char* const path = ReplaceLanguage(atlas, true);
    char const* const texture = Atlas::m_pInstance->LoadAtlas(path);
    Atlas::sAtlasImageInfo info = {};
    if (texture == nullptr) {
        DebugPrintf("gui::Image: the atlas %s gives no texture\n", path);
    } else if (entry == nullptr || !Atlas::m_pInstance->GetImageInfo(path, entry, &info)) {
        DebugPrintf("gui::Image: the atlas %s has no entry \"%s\"\n", path,
                    entry != nullptr ? entry : "");
    } else if (info.m_fWidth <= 0 || info.m_fHeight <= 0) {
        DebugPrintf("gui::Image: the entry \"%s\" of the atlas %s has no area\n", entry, path);
    } else {
        m_fSubX = info.m_fLeft;
        m_fSubY = info.m_fTop;
        m_fSubWidth = info.m_fWidth;
        m_fSubHeight = info.m_fHeight;
        m_bHasSubImage = true;
    }
    // Without its entry the page would show whole; the missing image says what went wrong.
    m_sImagePath = str::dup(m_bHasSubImage ? texture : "");
    // Only this copy of the path is freed; the cache keeps its own.
    delete[] path;
}

void Image::CommonInit(bool const fullPath) {
    m_color = {1, 1, 1, 1};
    // An empty path or failed load may leave the texture null; the quad is still made.
    m_pTexture = gfx::TextureManager::CreateTexture(m_sImagePath, true, false, fullPath);
    m_pQuad = new gfx::TexturedQuad(m_pTexture);
    gfx::Material* const material = m_pQuad->m_pMaterial.Get();
    // Drawn as a flat overlay: no depth or stencil, alpha blending, and a clamped, linearly
    // filtered texture.
    material->m_bDepthTest = false;
    material->m_bDepthWrite = false;
    material->m_bStencil = false;
    material->m_bAlphaTest = false;
    material->m_bBlend = true;
    material->m_eWrapMode = gfx::State::kWrapClamp;
    material->m_eFilterMode = gfx::State::kFilterLinear;
    m_pQuad->m_bKeepFilter = true;
    // Without a texture, the view keeps whatever size it had.
    if (m_pTexture != nullptr) {
        m_fWidth = math::Fixed(static_cast<int>(m_pTexture->GetWidth()));
        m_fHeight = math::Fixed(static_cast<int>(m_pTexture->GetHeight()));
    }
    if (m_bHasSubImage) {
        // A sub-image overrides the texture's size: a 64×32 rectangle of a 256×256 texture makes a
        // 64×32 view.
        m_fWidth = m_fSubWidth;
        m_fHeight = m_fSubHeight;
        m_pQuad->UseSubImage(m_fSubX, m_fSubY, m_fSubWidth, m_fSubHeight);
    }
}

void Image::SetImage(char const* const path) {
    // Copied before the old path is freed, so the image's own GetImagePath can be passed back in.
    char* const copy = str::dup(path != nullptr ? path : "");
    delete[] m_sImagePath;
    m_sImagePath = copy;
    gfx::TextureManager::ReleaseTexture(m_pTexture);
    m_pTexture = nullptr;
    if (m_pQuad == nullptr) {
        // An image built from no element gets its quad with its first picture, shown whole.
        bool const hadSubImage = m_bHasSubImage;
        m_bHasSubImage = false;
        CommonInit(false);
        PlaceInScreenSpace(m_pQuad);
        m_bHasSubImage = hadSubImage;
        return;
    }
    m_pTexture = gfx::TextureManager::CreateTexture(m_sImagePath, true, false, false);
    gfx::Material* const material = m_pQuad->m_pMaterial.Get();
    // The quad is kept; only its material's texture is swapped.
    material->RemoveAllTextures();
    material->AddExternalTexture(m_pTexture);
    if (m_pTexture != nullptr) {
        m_fWidth = math::Fixed(static_cast<int>(m_pTexture->GetWidth()));
        m_fHeight = math::Fixed(static_cast<int>(m_pTexture->GetHeight()));
    }
    // The whole texture; if the new texture failed to load, the previous size is used.
    m_pQuad->UseSubImage(0, 0, m_fWidth, m_fHeight);
    m_bHasSubImage = false;
}

void Image::Render(bool const children) const {
    // A negative alpha hides the image like m_bVisible does, children included.
    if (!m_bVisible || m_color.a < 0) {
        return;
    }
    // The view part is drawn without its children, which come after the quad.
    View::Render(false);
    if (m_pQuad != nullptr) {
        // Set for each draw, since other views may change the blend mode.
        gfx::State::SetBlendMode(gfx::State::kBlendSrcAlpha, gfx::State::kBlendOneMinusSrcAlpha);
        // The transform is recomputed every frame, so moves and animations of the view show
        // without rebuilding the quad.
        m_pQuad->m_mTransform = GetTransformationMatrix(true);
        m_pQuad->SetColor(GetColor());
        m_pQuad->Render();
    }
    if (children) {
        // Drawn after the quad, so children appear on top of the picture.
        RenderChildren();
    }
}

void Image::LoadToVRAM() {
    if (m_pTexture != nullptr) {
        // The image's own texture first, then whatever the view loads.
        m_pTexture->VramUpload(true);
    }
    View::LoadToVRAM();
}

void Image::UnloadFromVRAM() {
    if (m_pTexture != nullptr) {
        m_pTexture->UnloadFromVRAM();
    }
    View::UnloadFromVRAM();
}

void Image::SetProperty(Event const* const event) {
    if (layout::Is(event->m_sFunction, "subimage")) {
        // A subimage event with fewer than four arguments is logged and ignored.
        if (event->m_iParamCount < 4) {
            DebugPrintf("gui::Image: set subimage on \"%s\" needs 4 arguments, has %d\n",
                        layout::NameOf(this), event->m_iParamCount);
        } else if (m_pQuad != nullptr) {
            Param const* const params = event->m_pParams;
            // The four arguments are read as numbers in texture pixels; the view's size is not
            // changed.
            m_pQuad->UseSubImage(params[0].m_fValue, params[1].m_fValue, params[2].m_fValue,
                                 params[3].m_fValue);
        }
    }
    // Every event, including a subimage event, also goes to the view's own handler.
    View::SetProperty(event);
}

}  // namespace gui
