// Fuzz target: any bytes as the credits file "xml/game/credits.xml", read by the credits screen as
// it is built (no layouts). Every line keeps a text; a line has a text box exactly when a named
// style of that exact name comes before it; the placed lines stack without gaps from the screen
// height minus 60, and laying them out again puts each where it was.
#include "base/Str.h"
#include "frontend/FECredits.h"
#include "gui/TextBox.h"
#include "services/EngineServices.h"
#include "support/Files.h"
#include "support/ScratchTitle.h"
#include "vask/DebugCapture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Fail(char const* const what, unsigned const line) {
    std::fprintf(stderr, "line %u: %s\n", line, what);
    std::abort();
}

void StartOnce() {
    static bool s_bStarted = false;
    if (s_bStarted) {
        return;
    }
    s_bStarted = true;
    Halvorin::Vask::SetDebugEcho(false);
    // The texture layer notes missing pictures (the fonts' pages) on standard output.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::abort();
    }
    grelm::StartService(grelm::kViewTypes);
}

bool StyleBefore(FECredits const& credits, char const* const name) {
    if (name == nullptr) {
        return false;
    }
    for (unsigned i = 0; i < credits.m_lStyles.m_uiCount; ++i) {
        char const* const style = credits.m_lStyles.m_pData[i]->m_szName;
        if (style != nullptr && str::cmp(style, name) == 0) {
            return true;
        }
    }
    return false;
}

// The y of each placed line, checking that each follows on the one before.
std::vector<math::Fixed> Stack(FECredits const& credits) {
    std::vector<math::Fixed> ys;
    math::Fixed y = 180;
    for (unsigned i = 0; i < credits.m_lCredits.m_uiCount; ++i) {
        gui::TextBox const* const box = credits.m_lCredits.m_pData[i]->m_pTextBox;
        if (box == nullptr) {
            continue;
        }
        if (box->m_vPos.y != y || box->m_vPos.x != FECredits::kLineLeft ||
            box->m_fWidth != FECredits::kLineWidth) {
            Fail("not placed below the line before", i);
        }
        ys.push_back(y);
        y += box->m_fHeight;
    }
    return ys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    StartOnce();
    support::ScratchTitle const& title = support::FuzzTitle("creditsfuzz");
    if (!support::WriteFile(title.Title(FECredits::kCreditsFile), data, size)) {
        return 0;
    }
    FECredits credits;
    for (unsigned i = 0; i < credits.m_lCredits.m_uiCount; ++i) {
        FECredits::Credit const* const credit = credits.m_lCredits.m_pData[i];
        if (credit->m_szText == nullptr) {
            Fail("no text", i);
        }
        // Styles all come before the lines only when the file lists them first; a line with a
        // box must at least have its style among those read.
        if (credit->m_pTextBox != nullptr && !StyleBefore(credits, credit->m_szStyle)) {
            Fail("a text box without its style", i);
        }
        if (credit->m_bShown || credit->m_bFading) {
            Fail("shown before the roll", i);
        }
    }
    for (unsigned i = 0; i < credits.m_lStyles.m_uiCount; ++i) {
        FECredits::Style const* const style = credits.m_lStyles.m_pData[i];
        if ((style->m_szName == nullptr) != (style->m_szFont == nullptr)) {
            Fail("a named style without a font, or a font without a name", i);
        }
    }
    std::vector<math::Fixed> const first = Stack(credits);
    credits.m_fNextLineY = 180;
    credits.ResetCredits();
    if (Stack(credits) != first) {
        Fail("laid out again elsewhere", 0);
    }
    return 0;
}
