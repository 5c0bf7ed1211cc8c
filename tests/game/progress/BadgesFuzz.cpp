// Fuzz target: any bytes, cut at "####" into "badges.xml" and "badgesave.save" (a missing part is
// empty), read by the badge system. The reader stays within the file and ends however large a
// count the save claims; what it read and then saved reads back and saves as the same file, and
// no badge it earned is lost on the way.
#include "base/Str.h"
#include "progress/BadgeSystem.h"
#include "shell/GameData.h"
#include "shell/SaveFile.h"
#include "support/Files.h"
#include "support/FuzzParts.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Fail(char const* const what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

int FixedMagic() {
    return 7;
}

// Two badges of one name are each saved, and a name unlocked in any pair unlocks both on reading:
// such a file changes once more on its way back.
bool NamesDistinct(BadgeSystem const& badges) {
    for (unsigned i = 0; i < badges.m_lBadges.m_uiCount; ++i) {
        for (unsigned j = i + 1; j < badges.m_lBadges.m_uiCount; ++j) {
            if (str::cmp(badges.m_lBadges[i]->m_szName, badges.m_lBadges[j]->m_szName) == 0) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    support::ScratchTitle const& title = support::FuzzTitle("badgesfuzz");
    SaveWriter::s_pRandom = FixedMagic;
    std::string const input(reinterpret_cast<char const*>(data), size);
    std::string const save = title.Profile(BadgeSystem::kSave.m_sFile);
    if (!support::WriteFile(title.Title("xml/design/badges.xml"), support::FuzzPart(input, 0)) ||
        !support::WriteFile(save, support::SavePart(support::FuzzPart(input, 1)))) {
        Fail("cannot write the inputs");
    }
    GameData store;
    std::string first;
    std::string flags;
    bool distinct = true;
    {
        BadgeSystem const badges;
        distinct = NamesDistinct(badges);
        for (unsigned i = 0; i < badges.m_lBadges.m_uiCount; ++i) {
            flags += badges.m_lBadges[i]->m_bUnlocked ? '1' : '0';
        }
        if (badges.Save()) {
            first = support::ReadText(save);
        }
    }
    if (!first.empty()) {
        BadgeSystem const badges;
        for (unsigned i = 0; i < badges.m_lBadges.m_uiCount; ++i) {
            // A name the save's line cannot hold is left out, and its badge with it.
            if (flags[i] == '1' && !badges.m_lBadges[i]->m_bUnlocked &&
                support::SaveLineHolds(badges.m_lBadges[i]->m_szName)) {
                Fail("an earned badge was lost in the save");
            }
        }
        if (badges.Save() && distinct && support::ReadText(save) != first) {
            Fail("the save read back differently");
        }
    }
    BadgeSystem::ClearSaveData();
    return 0;
}
