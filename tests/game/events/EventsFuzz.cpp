// Fuzz target: any bytes, cut at "####" into the title's events file, the active pack's copy
// (no pack is active when the input has no second part), the activator's name and the dialogue
// set (its first byte). The activator is expanded into the queue and as a layered fact screen,
// then every event is finished frame by frame with the cheats and Hint held; nothing is read
// outside the files, and the queue ends empty.
#include "base/Str.h"
#include "events/EventManager.h"
#include "shell/GameData.h"
#include "support/BarePlatform.h"
#include "support/FuzzParts.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    support::ScratchTitle const& title = support::FuzzTitle("eventsfuzz");
    static support::BarePlatform s_platform;
    s_platform.m_sMissingAudioPath = "missing.wav";
    support::WriteFuzzPart(title.Title("missing.wav"), "RIFF");
    std::string const input(reinterpret_cast<char const*>(data), size);
    std::string const packDir = title.Root() + "/pack";
    support::WriteFuzzPart(title.Title(EventManager::kEventsFile), support::FuzzPart(input, 0));
    support::WriteFuzzPart(packDir + "/" + EventManager::kPackEventsFile,
                           support::FuzzPart(input, 1));
    std::string const name = support::FuzzPart(input, 2);
    std::string const set = support::FuzzPart(input, 3);

    GameData store;
    store.m_bCheatsEnabled = true;
    store.m_iGameMode = set.empty() ? kModeMission : static_cast<unsigned char>(set[0]) % 6;
    if (input.find(support::kFuzzPartSeparator) != std::string::npos) {
        store.m_szPackDir = str::dup(packDir.c_str());
    }
    {
        EventManager manager;
        unsigned const dialogSet = set.empty() ? 0 : static_cast<unsigned char>(set[0]) % 8;
        manager.FindEvents(name.c_str(), dialogSet);
        manager.FindLayeredEvent(name.c_str());
        manager.FindEvents(name.c_str(), dialogSet);
        io::Input::s_uiQuery = EventManager::kCheatButton | EventManager::kCheatEventButton;
        io::Input::s_uiQueryPressed = io::kButtonHint;
        for (int frame = 0; frame < 1000 && manager.HasEventOveride(); ++frame) {
            manager.CanWorldUpdate();
            manager.CanWorldRender();
            manager.m_bEventDone = true;
            manager.Process(0);
        }
        if (manager.HasEventOveride()) {
            std::abort();
        }
    }
    io::Input::s_uiQuery = 0;
    io::Input::s_uiQueryPressed = 0;
    store.CleanUp();
    return 0;
}
