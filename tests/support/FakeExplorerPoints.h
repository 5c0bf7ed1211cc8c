// A stand-in for the world's explorer points: the instance in use while it lives, recording each
// AddPoints call, with a total the test sets.
#pragma once

#include "progress/ExplorerPointsBase.h"

#include <utility>
#include <vector>

namespace support {

class FakeExplorerPoints final : public ExplorerPointsBase {
public:
    FakeExplorerPoints() { s_pInstance = this; }
    ~FakeExplorerPoints() {
        if (s_pInstance == this) {
            s_pInstance = nullptr;
        }
    }
    FakeExplorerPoints(FakeExplorerPoints const&) = delete;
    FakeExplorerPoints& operator=(FakeExplorerPoints const&) = delete;

    void AddPoints(int const type, unsigned const count) override {
        m_aAdded.emplace_back(type, count);
    }
    unsigned GetTotalPoints() const override { return m_uiTotal; }

    // (type, count) of each call, in order.
    std::vector<std::pair<int, unsigned>> m_aAdded;
    unsigned m_uiTotal = 0;
};

}  // namespace support
