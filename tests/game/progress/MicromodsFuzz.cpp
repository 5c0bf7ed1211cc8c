// Fuzz target: any bytes as "micromods.xml". The first byte gives the six owned flags, the second
// the kept vehicle and theme list indexes (-1 to 6), the rest is the file. Every micromod must
// come out with a name and a type and only the fields of its kind, owned only among the first
// three of its kind, active only when it is the owned one of its kind at its kept index, and
// switching any of them on must leave it the one active micromod of its type, found again through
// its index.
#include "base/Str.h"
#include "progress/MicromodSystem.h"
#include "shell/GameData.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

using Micromod = MicromodSystem::Micromod;

void Fail(char const* const what, unsigned const index) {
    std::fprintf(stderr, "micromod %u: %s\n", index, what);
    std::abort();
}

bool Is(char const* const type, char const* const kind) {
    return str::equals(type, kind, true);
}

void CheckFields(Micromod const& micromod, unsigned const index) {
    if (micromod.m_szName == nullptr || micromod.m_szType == nullptr) {
        Fail("has no name or type", index);
    }
    bool const vehicle = Is(micromod.m_szType, MicromodSystem::kVehicle);
    bool const theme = Is(micromod.m_szType, MicromodSystem::kTheme);
    if (!vehicle && (micromod.m_szAtlas != nullptr || micromod.m_szFlyingSfx != nullptr ||
                     micromod.m_lNisFrames.m_uiCount != 0 || micromod.m_lHangarAnims.m_uiCount != 0 ||
                     micromod.m_fScale.Raw() != 0x10000 || micromod.m_iMotion != 0)) {
        Fail("holds vehicle fields without being a vehicle", index);
    }
    if (!theme && (micromod.m_szHangar != nullptr || micromod.m_szMonitor != nullptr)) {
        Fail("holds theme fields without being a theme", index);
    }
    if (micromod.m_szFlipAnim02 != nullptr && micromod.m_szFlipAnim01 == nullptr) {
        Fail("has a second flip without a first", index);
    }
    if (micromod.m_iMotion < MicromodSystem::kMotionNone ||
        micromod.m_iMotion > MicromodSystem::kMotionShake) {
        Fail("has an unknown motion", index);
    }
}

// Exactly one micromod of the chosen one's type text is active, and a kind's active index is
// it.
void CheckActivated(MicromodSystem const& system, unsigned const chosen) {
    for (unsigned i = 0; i < system.m_lMicromods.m_uiCount; ++i) {
        Micromod const& micromod = *system.m_lMicromods[i];
        bool const sameType = Is(micromod.m_szType, system.m_lMicromods[chosen]->m_szType);
        if (sameType && micromod.m_bActive != (i == chosen)) {
            Fail("is not the one active micromod of its type", chosen);
        }
    }
    for (char const* const kind : {MicromodSystem::kVehicle, MicromodSystem::kTheme}) {
        if (Is(system.m_lMicromods[chosen]->m_szType, kind) &&
            system.GetActiveIndex(kind) != static_cast<int>(chosen)) {
            Fail("is not found again through its index", chosen);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    support::ScratchTitle const& title = support::FuzzTitle("micromodsfuzz");
    if (!support::WriteFile(title.Title("xml/design/micromods.xml"), data + 2, size - 2)) {
        return 0;
    }
    GameData store;
    for (int i = 0; i < 3; ++i) {
        store.m_abVehicleOwned[i] = (data[0] >> i & 1) != 0;
        store.m_abThemeOwned[i] = (data[0] >> (i + 3) & 1) != 0;
    }
    int const keptVehicle = (data[1] & 7) - 1;
    int const keptTheme = (data[1] >> 3 & 7) - 1;
    store.m_iVehicleMdlActive = keptVehicle;
    store.m_iThemeMdlActive = keptTheme;

    MicromodSystem system;
    int seen[2] = {0, 0};
    for (unsigned i = 0; i < system.m_lMicromods.m_uiCount; ++i) {
        Micromod const& micromod = *system.m_lMicromods[i];
        CheckFields(micromod, i);
        bool const vehicle = Is(micromod.m_szType, MicromodSystem::kVehicle);
        bool const theme = Is(micromod.m_szType, MicromodSystem::kTheme);
        int& position = seen[vehicle ? 0 : 1];
        bool const* const owned = vehicle ? store.m_abVehicleOwned : store.m_abThemeOwned;
        bool const expected = (vehicle || theme) && position < 3 && owned[position];
        if (micromod.m_bUnlocked != expected) {
            Fail("has the wrong owned flag", i);
        }
        int const kept = vehicle ? keptVehicle : keptTheme;
        if (micromod.m_bActive != (expected && kept == static_cast<int>(i))) {
            Fail("is active without being kept, or kept and owned without being active", i);
        }
        if (vehicle || theme) {
            ++position;
        }
    }
    for (unsigned i = 0; i < system.m_lMicromods.m_uiCount; ++i) {
        system.Activate(i);
        CheckActivated(system, i);
    }
    store.CleanUp();
    return 0;
}
