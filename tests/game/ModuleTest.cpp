// The game module as the device's application manager sees it: a shared library whose only
// dynamic export is CreateApp and which imports nothing of the C++ library that allocates, loaded
// with dlopen and driven frame by frame from the host program's sample script (Enter, the opening
// skipped, a headquarters chosen on the globe, the front end, Home and the quit question's Yes,
// Exit), leaving the game save behind and nothing else: no leak (the sanitizers' leak check), no
// listener left on the device's services; the next start reads the save back.
#include "AppManagerHost.h"
#include "CAppInterface.h"
#include "HostSettings.h"
#include "support/DebugCaptureGuard.h"
#include "script/Script.h"
#include "support/Files.h"
#include "support/ScratchTitle.h"
#include "vask/AudioHost.h"
#include "vask/ButtonVun.h"
#include "vask/InputInjection.h"
#include "vask/KernelHost.h"

#include <dlfcn.h>
#include <elf.h>

#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// One global or weak symbol of a shared library's dynamic symbol table (64-bit ELF): its name,
// whether the library defines it, and for one it needs, the file its version is required from
// (empty when it has none).
struct DynamicSymbol {
    std::string m_sName;
    bool m_bDefined;
    std::string m_sFrom;
};

std::vector<DynamicSymbol> DynamicSymbols(std::string const& path) {
    support::Bytes const file = support::ReadFile(path);
    std::vector<DynamicSymbol> symbols;
    if (file.size() < sizeof(Elf64_Ehdr) || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0) {
        return symbols;
    }
    unsigned char const* const data = file.data();
    auto const* const header = reinterpret_cast<Elf64_Ehdr const*>(data);
    auto const* const sections = reinterpret_cast<Elf64_Shdr const*>(data + header->e_shoff);
    Elf64_Shdr const* table = nullptr;
    Elf64_Shdr const* versions = nullptr;
    Elf64_Shdr const* needs = nullptr;
    for (unsigned i = 0; i < header->e_shnum; ++i) {
        switch (sections[i].sh_type) {
            case SHT_DYNSYM:
                table = &sections[i];
                break;
            case SHT_GNU_versym:
                versions = &sections[i];
                break;
            case SHT_GNU_verneed:
                needs = &sections[i];
                break;
        }
    }
    if (table == nullptr) {
        return symbols;
    }
    // The version indexes of the needed files: the entries chained from each file's record.
    std::map<unsigned, std::string> from;
    if (needs != nullptr) {
        auto const* const strings =
            reinterpret_cast<char const*>(data + sections[needs->sh_link].sh_offset);
        std::size_t at = needs->sh_offset;
        for (unsigned n = 0; n < needs->sh_info; ++n) {
            auto const* const need = reinterpret_cast<Elf64_Verneed const*>(data + at);
            std::size_t entry = at + need->vn_aux;
            for (unsigned a = 0; a < need->vn_cnt; ++a) {
                auto const* const version = reinterpret_cast<Elf64_Vernaux const*>(data + entry);
                from[version->vna_other] = strings + need->vn_file;
                entry += version->vna_next;
            }
            at += need->vn_next;
        }
    }
    auto const* const strings =
        reinterpret_cast<char const*>(data + sections[table->sh_link].sh_offset);
    auto const* const entries = reinterpret_cast<Elf64_Sym const*>(data + table->sh_offset);
    auto const* const indexes =
        versions != nullptr ? reinterpret_cast<Elf64_Half const*>(data + versions->sh_offset)
                            : nullptr;
    for (std::size_t s = 0; s < table->sh_size / sizeof(Elf64_Sym); ++s) {
        unsigned char const binding = ELF64_ST_BIND(entries[s].st_info);
        if (binding != STB_GLOBAL && binding != STB_WEAK) {
            continue;
        }
        bool const defined = entries[s].st_shndx != SHN_UNDEF;
        auto const version = from.find(indexes != nullptr ? indexes[s] & 0x7fffu : 0u);
        symbols.push_back({strings + entries[s].st_name, defined,
                           !defined && version != from.end() ? version->second : ""});
    }
    return symbols;
}

TEST(ModuleTest, TheOnlyDynamicExportIsCreateApp) {
    std::set<std::string> exports;
    for (DynamicSymbol const& symbol : DynamicSymbols(GT_MODULE_PATH)) {
        if (symbol.m_bDefined) {
            exports.insert(symbol.m_sName);
        }
    }
    EXPECT_EQ(exports, std::set<std::string>{"CreateApp"});
}

// Whether a symbol is the C++ library's: its version required from libstdc++, or its name one of
// the library's (the C library's __cxa_atexit and __cxa_finalize are not).
bool IsTheCppLibrarys(DynamicSymbol const& symbol) {
    if (symbol.m_sFrom.rfind("libstdc++", 0) == 0) {
        return true;
    }
    // Mangled names of std, std::string, the streams, std::allocator, the library's type
    // information and tables, and the allocation operators.
    char const* const prefixes[] = {"_ZNSt", "_ZNKSt", "_ZSt",   "_ZNSs",  "_ZNKSs",
                                    "_ZNSo", "_ZNKSo", "_ZNSi",  "_ZNKSi", "_ZNSd",
                                    "_ZNSa", "_ZTISt", "_ZTSSt", "_ZTVSt", "_ZTVN10__cxxabiv1",
                                    "_Znw",  "_Zna",   "_Zdl",   "_Zda"};
    for (char const* const prefix : prefixes) {
        if (symbol.m_sName.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

// The module's allocation operators serve its own heap: a standard-library member that
// allocates inside libstdc++ (std::string's out-of-line growth, say) would take its block from
// malloc and give it back to the module's heap. Of the C++ library the module imports only
// what cannot hand it a block:
TEST(ModuleTest, TheModuleImportsNothingOfTheCppLibraryThatAllocates) {
    std::set<std::string> const allowed = {
        // Reached from the containers' inline size checks; they end the program (the module has
        // no handlers), and the exception object they make is the library's own to free.
        "_ZSt17__throw_bad_allocv",
        "_ZSt20__throw_length_errorPKc",
        "_ZSt28__throw_bad_array_new_lengthv",
        // Type information and virtual tables: data.
        "_ZTISt9exception",
        "_ZTVSt9exception",
        "_ZTVSt9bad_alloc",
        "_ZTVN10__cxxabiv117__class_type_infoE",
        "_ZTVN10__cxxabiv120__si_class_type_infoE",
        "_ZTVN10__cxxabiv121__vmi_class_type_infoE",
        // The guards of function-local statics, and the stop of a pure virtual call.
        "__cxa_guard_acquire",
        "__cxa_guard_release",
        "__cxa_pure_virtual",
    };
    std::vector<DynamicSymbol> const symbols = DynamicSymbols(GT_MODULE_PATH);
    ASSERT_FALSE(symbols.empty());
    std::vector<std::string> unexpected;
    for (DynamicSymbol const& symbol : symbols) {
        if (!symbol.m_bDefined && IsTheCppLibrarys(symbol) && allowed.count(symbol.m_sName) == 0) {
            unexpected.push_back(symbol.m_sName + " from " +
                                 (symbol.m_sFrom.empty() ? "?" : symbol.m_sFrom));
        }
    }
    EXPECT_EQ(unexpected, std::vector<std::string>{});
}

typedef boost::shared_ptr<CAppInterface> (*CreateAppFunction)(void*);

// The host's part of one run: the module loaded, its application entered, frames driven at the
// fixed frame time with the kernel timer and the audio clock following, and the end.
class Device {
public:
    bool Start() {
        HostResetAppManager();
        m_pModule = dlopen(GT_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        if (m_pModule == nullptr) {
            return false;
        }
        auto const create = reinterpret_cast<CreateAppFunction>(dlsym(m_pModule, "CreateApp"));
        if (create == nullptr) {
            return false;
        }
        m_pApp = create(nullptr);
        m_pApp->Enter();
        return true;
    }
    void Frame() {
        Halvorin::Vask::HostAdvanceKernelClock(16667);
        Halvorin::Vask::HostAdvanceAudioClock(16667);
        m_pApp->Update();
        ++m_iFrame;
    }
    // The script's inputs of the coming frame, as the host program gives them: the touches,
    // then every button change before the latch.
    void Play(std::vector<script::FrameEvent> const& events) {
        for (script::FrameEvent const& event : events) {
            if (event.frame != m_iFrame) {
                continue;
            }
            if (event.kind == script::FrameEvent::kTouch) {
                Halvorin::Vask::HostPushTouch(event.touching, event.x, event.y);
            } else if (event.kind == script::FrameEvent::kButtonDown ||
                       event.kind == script::FrameEvent::kButtonUp) {
                m_uiHeld ^= event.button;
                Halvorin::Vask::HostPushButtons(m_uiHeld, event.button);
            }
        }
        Halvorin::Vask::HostFlushButtonEvents();
    }
    void Stop() {
        if (m_pApp) {
            m_pApp->Exit();
            m_pApp.reset();
        }
        if (m_pModule != nullptr) {
            dlclose(m_pModule);
            m_pModule = nullptr;
        }
    }
    ~Device() { Stop(); }

    boost::shared_ptr<CAppInterface> m_pApp;
    int m_iFrame = 0;

private:
    std::uint32_t m_uiHeld = 0;
    void* m_pModule = nullptr;
};

class ModuleRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostSetTitlePath(GT_SAMPLE_DATA_DIR);
        Halvorin::Vask::HostResetKernelClock();
        Halvorin::Vask::HostSetAudioClock(Halvorin::Vask::kAudioClockVirtual);
    }

    support::DebugCaptureGuard const m_quiet;
    support::ScratchTitle const m_title{"module"};
};

// The frame events of one of the host program's scripts.
std::vector<script::FrameEvent> ScriptEvents(char const* const name) {
    std::string const path = std::string(GT_SCRIPTS_DIR "/") + name;
    std::vector<script::Step> steps;
    std::string error;
    EXPECT_TRUE(script::Parse(support::ReadText(path), steps, error)) << path << ": " << error;
    return script::Expand(steps);
}

TEST_F(ModuleRunTest, TheModuleRunsFromCreateAppToExit) {
    {
        Device device;
        ASSERT_TRUE(device.Start());
        EXPECT_EQ(Halvorin::Vask::HostCountButtonListeners(), 1u);
        // host/program/scripts/module.txt: the opening and the guides' first story skipped with
        // A; with no headquarters stored the story leads to the choice on the globe, turned to
        // Europe, whose title is tapped; B goes back to the front end; Home asks the quit
        // question, and its Yes (left, then A: the script's last press) leaves the title.
        std::vector<script::FrameEvent> const events = ScriptEvents("module.txt");
        int yesFrame = 0;
        for (script::FrameEvent const& event : events) {
            if (event.kind == script::FrameEvent::kButtonDown) {
                yesFrame = event.frame;
            }
        }
        ASSERT_GT(yesFrame, 0);
        while (device.m_iFrame < yesFrame + 600 && !HostHasAppPopped()) {
            device.Play(events);
            device.Frame();
        }
        // The title leaves once the console has closed after Yes (about a second).
        EXPECT_TRUE(HostHasAppPopped());
        EXPECT_GT(device.m_iFrame, yesFrame);
        EXPECT_LT(device.m_iFrame, yesFrame + 120);
        device.Stop();
    }
    EXPECT_EQ(Halvorin::Vask::HostCountButtonListeners(), 0u);
    EXPECT_EQ(Halvorin::Vask::HostCountEventListeners(), 0u);
    std::string const save = support::ReadText(m_title.Profile("gamesave.save"));
    EXPECT_NE(save.find("<strHQLocation value=\"Europe\"/>"), std::string::npos) << save;

    // The next start reads the save back: the story was seen and a headquarters is stored, so
    // the front end follows the opening, and the headquarters choice does not come again.
    support::ClearCaptured();
    Device again;
    ASSERT_TRUE(again.Start());
    std::vector<script::FrameEvent> const skip = ScriptEvents("opening-skip.txt");
    while (again.m_iFrame <= skip.back().frame) {
        again.Play(skip);
        again.Frame();
    }
    again.Stop();
    std::string const captured = support::Captured();
    EXPECT_NE(captured.find("NisState: closed; state 2 follows\n"), std::string::npos) << captured;
    EXPECT_NE(captured.find("Creating Main Menu\n"), std::string::npos) << captured;
    EXPECT_EQ(captured.find("World: Creating Globe Zones"), std::string::npos) << captured;
}

}  // namespace
