// Fuzz target: any bytes as a player's customised-content file. Every item the service hands out
// has a value of UTF-8 without a line break or zero byte; a status written back changes that
// item alone; and a walk through the content ends within as many moves as it has levels.
#include "HostSettings.h"
#include "Qorv/CJub.h"
#include "learning/CustomContent.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <glib.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr Qorv::tPlayerID kPlayer = 1;
constexpr Qorv::tJubCurricType kTypes[] = {0, 1, 5};
char const* kLevelNames[] = {"Oceans", "Rivers", "a", "b", ""};

void Check(bool const condition) {
    if (!condition) {
        std::abort();
    }
}

struct Item {
    std::string m_sValue;
    Qorv::tJubStatus m_iStatus;
    bool operator==(Item const& other) const {
        return m_sValue == other.m_sValue && m_iStatus == other.m_iStatus;
    }
};

std::vector<Item> Items(Qorv::tJubCurricType const type) {
    Qorv::CJub const content(kPlayer, type);
    std::vector<Item> items;
    int const count = content.size();
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Qorv::CJubItem> const item(content.GetItem(i));
        Check(item != nullptr);
        std::string const& value = item->GetValue().raw();
        Check(g_utf8_validate(value.data(), static_cast<gssize>(value.size()), nullptr));
        Check(value.find_first_of(std::string("\n\0", 2)) == std::string::npos);
        items.push_back(Item{value, item->GetStatus()});
    }
    Check(content.GetItem(count) == nullptr);
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    static support::DebugCaptureGuard const s_quiet;
    support::ScratchTitle const& title = support::FuzzTitle("contentfuzz");
    HostSetContentPath(title.Root().c_str());
    if (!support::WriteFile(HostGetContentFilePath(kPlayer), data, size)) {
        return 0;
    }
    std::vector<std::vector<Item>> before;
    for (Qorv::tJubCurricType const type : kTypes) {
        before.push_back(Items(type));
    }

    // A new status for the middle item of type 5 (the last of kTypes).
    std::vector<Item>& fives = before.back();
    if (!fives.empty()) {
        int const index = static_cast<int>(fives.size() / 2);
        Item& changed = fives[static_cast<std::size_t>(index)];
        changed.m_iStatus = changed.m_iStatus == Qorv::kJubStatusNotCompleted
                                ? Qorv::kJubStatusCompleted
                                : Qorv::kJubStatusNotCompleted;
        std::unique_ptr<Qorv::CJubItem> const item(Qorv::CJub(kPlayer, 5).GetItem(index));
        item->SetStatus(changed.m_iStatus);
        for (std::size_t t = 0; t < before.size(); ++t) {
            Check(Items(kTypes[t]) == before[t]);
        }
    }

    // The walk: one step back, then forward to the end of the content.
    JUBFileHandler handler(kPlayer, 5);
    handler.LoadAndInit(kLevelNames, 5);
    Check(handler.m_iItemCount == static_cast<int>(fives.size()));
    handler.PrevLevel();
    int levels = 0;
    for (auto const* entry = handler.GetLevelList() != nullptr ? handler.GetLevelList()->m_pFirst
                                                               : nullptr;
         entry != nullptr; entry = entry->m_pNext) {
        Check(entry->m_iLevelIndex >= 0 && entry->m_iLevelIndex < 5);
        ++levels;
    }
    for (int moves = 0; handler.m_bHasCurrent; ++moves) {
        Check(moves <= levels);
        handler.NextLevel();
    }
    return 0;
}
