// Explorer points for the progress systems' tests: a total the test sets, and the points added
// (type and count, in order). Installed as ExplorerPointsBase::s_pInstance while it lives.
#pragma once

#include "progress/ExplorerPointsBase.h"

#include <utility>
#include <vector>

namespace support {

class FakeExplorerPoints final : public ExplorerPointsBase {
public:
    FakeExplorerPoints() { s_pInstance = this; }
    ~FakeExplorerPoints() { s_pInstance = nullptr; }
    FakeExplorerPoints(FakeExplorerPoints const&) = delete;
    FakeExplorerPoints& operator=(FakeExplorerPoints const&) = delete;

    void AddPoints(int const type, unsigned const count) override {
        m_added.emplace_back(type, count);
    }
    unsigned GetTotalPoints() const override { return m_uiTotal; }

    unsigned m_uiTotal = 0;
    std::vector<std::pair<int, unsigned>> m_added;
};

}  // namespace support
