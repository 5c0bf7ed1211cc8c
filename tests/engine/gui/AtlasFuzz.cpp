// Fuzz target: an atlas file loaded into the atlas cache (twice, and under a second path), every
// named element of it looked up as an entry, image views built from its entries, processed and
// drawn as far as our own work goes (render list and vertices; no GL), every reference given
// back until the cache lets the atlas go.
// Input: the atlas file's bytes. The title holds a 16 x 16 page that "fuzz/page.png" names.
#include "core/Hash.h"
#include "core/TextTable.h"
#include "gfx/RenderManager.h"
#include "gfx/Texture.h"
#include "gui/Atlas.h"
#include "gui/Image.h"
#include "gui/View.h"
#include "services/EngineServices.h"
#include "support/RenderListVertices.h"
#include "support/ScratchTitle.h"
#include "support/XmlElements.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The atlas under its own path and under the path "#LANGUAGE" gives with the language "atlas".
char const kAtlas[] = "fuzz/atlas.xml";
char const kLanguageAtlas[] = "fuzz/#LANGUAGE.xml";
constexpr unsigned kMaxViews = 8;
constexpr std::size_t kMaxNames = 64;

void PutWord(support::Bytes& bytes, std::size_t const at, unsigned const value) {
    for (unsigned i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// A 16 x 16 page of 32-bit pixels, so that rectangles have a texture to select from.
support::Bytes Page() {
    constexpr unsigned kSide = 16;
    support::Bytes bytes(gfx::oot::kHeaderBytes + kSide * kSide * 4, 0x80);
    std::memset(bytes.data(), 0, gfx::oot::kHeaderBytes);
    PutWord(bytes, 4 * gfx::oot::kWordWidth, kSide);
    PutWord(bytes, 4 * gfx::oot::kWordHeight, kSide);
    PutWord(bytes, 4 * gfx::oot::kWordStride, kSide);
    PutWord(bytes, 4 * gfx::oot::kWordFormat, 0);
    PutWord(bytes, 4 * gfx::oot::kWordDataOffset, gfx::oot::kHeaderBytes);
    return bytes;
}

support::ScratchTitle const& Prepare() {
    static support::ScratchTitle const& s_title = []() -> support::ScratchTitle const& {
        support::ScratchTitle const& title = support::FuzzTitle("fuzz_atlas");
        // The texture layer notes missing pictures on standard output.
        if (std::freopen("/dev/null", "w", stdout) == nullptr ||
            !title.WriteTitle("fuzz/page.oot", Page())) {
            std::abort();
        }
        grelm::StartService(grelm::kViewTypes);
        grelm::StartService(grelm::kRenderManager);
        std::strcpy(grelm::TextTable::s_strLanguage, "atlas");
        return title;
    }();
    return s_title;
}

// The "name" of the document's elements in document order, at most kMaxNames of them.
void CollectNames(xml::Element const* const root, std::vector<std::string>& names) {
    support::ForEachElement(root, [&names](xml::Element const* const element) {
        if (char const* const name = element->GetAttribute("name")) {
            names.push_back(name);
        }
        return names.size() < kMaxNames;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    support::ScratchTitle const& title = Prepare();
    if (!title.WriteTitle(kAtlas, data, size)) {
        return 0;
    }
    grelm::StartService(grelm::kAtlas);
    gui::Atlas& atlas = *gui::Atlas::m_pInstance;
    atlas.LoadAtlas(kAtlas);
    atlas.LoadAtlas(kAtlas);
    std::vector<std::string> names;
    {
        xml::Document const document(reinterpret_cast<char const*>(data), static_cast<int>(size));
        CollectNames(document.m_pRoot, names);
    }
    names.push_back("");
    for (std::string const& name : names) {
        gui::Atlas::sAtlasImageInfo info = {};
        atlas.GetImageInfo(kAtlas, name.c_str(), &info);
    }
    // Image views of the first entries, the first through the language's path; the names must
    // fit in an attribute value.
    gui::View root("root", nullptr);
    unsigned built = 0;
    for (std::string const& name : names) {
        if (built == kMaxViews) {
            break;
        }
        if (name.find('"') != std::string::npos) {
            continue;
        }
        std::string const layout = std::string("<image name=\"entry\" atlas=\"") +
                                   (built == 0 ? kLanguageAtlas : kAtlas) + "\" image=\"" + name +
                                   "\" size=\"curr,curr\" pivot=\"center\" scale=\"1.5\"/>";
        xml::Document const document(layout.data(), static_cast<int>(layout.size()));
        root.AddSubview(gui::Image::CreateFromXML(document.m_pRoot->m_pChild, &root));
        ++built;
    }
    root.Process(math::Fixed(1) / 60);
    root.Render(true);
    gui::View::RenderTopViews();
    support::WriteQueuedVertices();
    while (root.GetChild(0) != nullptr) {
        delete root.GetChild(0);
    }
    // A caller with nothing to name, then every reference given back: the image views keep
    // theirs until the cache goes, so the loads are counted off one by one until the atlas
    // leaves the cache, and one more unload finds nothing.
    atlas.LoadAtlas(nullptr);
    atlas.GetImageInfo(nullptr, "", nullptr);
    if (atlas.GetAtlasInfoStruct(Wug::StringToHash(kAtlas, 0)) !=
        atlas.GetAtlasInfoStruct(kAtlas)) {
        std::abort();
    }
    for (unsigned i = 0; i <= kMaxViews + 2 && atlas.GetAtlasInfoStruct(kAtlas) != nullptr; ++i) {
        atlas.UnloadAtlas(kAtlas);
    }
    if (atlas.GetAtlasInfoStruct(kAtlas) != nullptr) {
        std::fprintf(stderr, "the atlas stays cached after every reference was given back\n");
        std::abort();
    }
    atlas.UnloadAtlas(kAtlas);
    grelm::StopService(grelm::kAtlas);
    return 0;
}
