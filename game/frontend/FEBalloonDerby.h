// The balloon-derby training menu (screen 11): seven rows, one per region, each starting a derby
// there (screen 18); the highlight goes round at either end. B goes back to the training menu.
// Outside the US locales the row tagged 5 reads "Oceanic". A row reading "Australia" or "Europe"
// says its own line rather than its row's.
#pragma once

#include "frontend/FEChoiceMenu.h"

class FEBalloonDerby : public FEChoiceMenu {
public:
    static constexpr char const* kLayout = "xml/game/balloonderby.xml";
    static constexpr unsigned kRows = 7;
    static constexpr unsigned kOceanicRow = 5;

    FEBalloonDerby();

protected:
    // The derby region is the row.
    void Choose(unsigned row) override;
    // The highlight sound and the double-touch prompt come before the row's line.
    void TouchRow(unsigned row) override;
    char const* RowVoice(unsigned row) const override;
};
