// Fuzz target of entity files: any bytes read as an entity file into a manager (a "Game" file)
// or as one of its children (a "node" file), written, read into a fresh manager and written
// again must give the same text whenever the first write refused nothing: the tree read back is
// the tree written, every kind with its paths, font and texts. No sprite manager: a sprite keeps
// its path and animation as text only. Nothing may crash, leak or read past a buffer, whatever
// elements, types, names, links and nesting the file holds.
#include "EntityFixture.h"

#include "services/EngineServices.h"
#include "support/BarePlatform.h"
#include "support/ScratchTitle.h"
#include "vask/DebugCapture.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The file's text as the manager writes it after reading it; empty when the file makes no
// entity. ok tells whether the writer refused nothing.
std::string ReadAndWrite(char const* const text, std::size_t const size, bool& ok) {
    ok = false;
    xml::Document const document(text, static_cast<int>(size));
    xml::Element const* const top =
        document.m_pRoot != nullptr ? document.m_pRoot->IterateChildren(nullptr) : nullptr;
    if (top == nullptr) {
        return {};
    }
    ent::EntityManager manager;
    ent::Entity* const entity = ent::EntityManager::ReadEntity(&manager, top, nullptr);
    std::string written;
    if (entity != nullptr) {
        if (entity != &manager) {
            manager.AddChild(entity);
        }
        // As Load finishes a file.
        manager.RaiseCurrentEntityID();
        manager.InitLinks();
        written = enttest::WrittenEntity(manager, entity, ok);
    }
    manager.Uninit();
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    static ent::EntityFactory* s_pFactory = nullptr;
    if (s_pFactory == nullptr) {
        Halvorin::Vask::SetDebugEcho(false);
        // Pictures and fonts are looked for in an empty scratch title: the platform's stand-ins.
        static support::BarePlatform s_platform;
        support::FuzzTitle("fuzz_entities");
        s_pFactory = new ent::EntityFactory;
        enttest::RegisterTypes(*s_pFactory);
        ent::EntityFactory::m_pInstance = s_pFactory;
    }
    if (size > 64 * 1024) {
        return 0;
    }
    bool ok = false;
    std::string const first = ReadAndWrite(reinterpret_cast<char const*>(data), size, ok);
    if (ok) {
        bool again = false;
        std::string const second = ReadAndWrite(first.data(), first.size(), again);
        if (!again || second != first) {
            std::fprintf(stderr, "written:\n%s\nread back and written:\n%s\n", first.c_str(),
                         second.c_str());
            std::abort();
        }
    }
    grelm::StopService(grelm::kMaterialLists);
    Halvorin::Vask::ClearDebugCapture();
    return 0;
}
