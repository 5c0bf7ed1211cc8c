// The game module as the device's application manager sees it: a shared library whose only
// dynamic export is CreateApp, loaded with dlopen and driven frame by frame (Enter, the opening
// skipped, a few hundred Updates with a tap and a Home press, Exit), leaving the game save behind
// and nothing else: no leak (the sanitizers' leak check), no listener left on the device's
// services.
#include "AppManagerHost.h"
#include "CAppInterface.h"
#include "HostSettings.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"
#include "vask/AudioHost.h"
#include "vask/ButtonVun.h"
#include "vask/InputInjection.h"
#include "vask/KernelHost.h"

#include <dlfcn.h>
#include <elf.h>

#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// The defined symbols of a shared library's dynamic symbol table (64-bit ELF).
std::set<std::string> DynamicExports(std::string const& path) {
    support::Bytes const file = support::ReadFile(path);
    std::set<std::string> names;
    if (file.size() < sizeof(Elf64_Ehdr) || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0) {
        return names;
    }
    auto const* const header = reinterpret_cast<Elf64_Ehdr const*>(file.data());
    auto const* const sections = reinterpret_cast<Elf64_Shdr const*>(file.data() + header->e_shoff);
    for (unsigned i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNSYM) {
            continue;
        }
        Elf64_Shdr const& strings = sections[sections[i].sh_link];
        auto const* const symbols =
            reinterpret_cast<Elf64_Sym const*>(file.data() + sections[i].sh_offset);
        for (std::size_t s = 0; s < sections[i].sh_size / sizeof(Elf64_Sym); ++s) {
            unsigned char const binding = ELF64_ST_BIND(symbols[s].st_info);
            if (symbols[s].st_shndx != SHN_UNDEF &&
                (binding == STB_GLOBAL || binding == STB_WEAK)) {
                names.insert(reinterpret_cast<char const*>(file.data() + strings.sh_offset +
                                                           symbols[s].st_name));
            }
        }
    }
    return names;
}

TEST(ModuleTest, TheOnlyDynamicExportIsCreateApp) {
    EXPECT_EQ(DynamicExports(GT_MODULE_PATH), std::set<std::string>{"CreateApp"});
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
    // The opening skipped with A as soon as each part allows (the logo, the title once its
    // prompt shows, the slideshow), as host/program/scripts/opening-skip.txt does; the front
    // end is up from frame kFrontEnd on.
    static constexpr int kFrontEnd = 500;
    void SkipTheOpening() {
        for (int const frame : {60, 288, 372}) {
            if (m_iFrame == frame || m_iFrame == frame + 6) {
                bool const down = m_iFrame == frame;
                Halvorin::Vask::HostPushButtons(down ? Halvorin::Vask::kDeviceButtonA : 0,
                                                Halvorin::Vask::kDeviceButtonA);
                Halvorin::Vask::HostFlushButtonEvents();
            }
        }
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

TEST_F(ModuleRunTest, TheModuleRunsFromCreateAppToExit) {
    {
        Device device;
        ASSERT_TRUE(device.Start());
        EXPECT_EQ(Halvorin::Vask::HostCountButtonListeners(), 1u);
        int const menu = Device::kFrontEnd;
        while (device.m_iFrame < menu + 200 && !HostHasAppPopped()) {
            device.SkipTheOpening();
            // A tap on the menu's first zone once it is up, then Home, which leaves the title.
            if (device.m_iFrame == menu + 105 || device.m_iFrame == menu + 111) {
                Halvorin::Vask::HostPushTouch(device.m_iFrame == menu + 105, 160, 90);
            }
            if (device.m_iFrame == menu + 195 || device.m_iFrame == menu + 201) {
                bool const down = device.m_iFrame == menu + 195;
                Halvorin::Vask::HostPushButtons(down ? Halvorin::Vask::kDeviceButtonHome : 0,
                                                Halvorin::Vask::kDeviceButtonHome);
                Halvorin::Vask::HostFlushButtonEvents();
            }
            device.Frame();
        }
        EXPECT_TRUE(HostHasAppPopped());
        EXPECT_GT(device.m_iFrame, menu + 195);
        EXPECT_LT(device.m_iFrame, menu + 205);
        device.Stop();
    }
    EXPECT_EQ(Halvorin::Vask::HostCountButtonListeners(), 0u);
    EXPECT_EQ(Halvorin::Vask::HostCountEventListeners(), 0u);
    std::string const save = support::ReadText(m_title.Profile("gamesave.save"));
    EXPECT_NE(save.find("<strHQLocation value=\"europe\"/>"), std::string::npos) << save;

    // The next start reads the save back.
    support::ClearCaptured();
    Device again;
    ASSERT_TRUE(again.Start());
    while (again.m_iFrame < Device::kFrontEnd + 10) {
        again.SkipTheOpening();
        again.Frame();
    }
    again.Stop();
    EXPECT_NE(support::Captured().find("Main menu: the headquarters is europe\n"),
              std::string::npos);
}

}  // namespace
