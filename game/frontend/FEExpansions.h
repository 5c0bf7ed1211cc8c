// The expansions menu ("expansions", screen 7, reached from the main menu): one row per expansion
// pack the device can hold, reading "Pack n - On" or "Pack n - Off". A on an owned pack switches
// it on (the pack active before goes off) or switches the active pack off; once the spoken
// confirmation has ended the game data changes the active pack, saves, and the front end is built
// again on this screen, so that every progress system reads the pack's files. A pack that is not
// owned keeps its white row and only chimes. B goes back to the main menu, Home asks the quit
// question.
// The layout holds four textboxes tagged 0 to 3 under "items" (the packs' rows) and the marker
// "SelectedItem"; its touches call "ItemDown" with the row, "BackToMain" and "ResetButtons".
#pragma once

#include "frontend/FERowMenu.h"
#include "frontend/FrontendState.h"

class FEExpansions : public FERowMenu {
public:
    static constexpr char const* kLayout = "xml/game/expansionmenu.xml";
    static constexpr unsigned kPacks = 4;

    FEExpansions();

    void Update(math::Fixed dt) override;
    void Enter() override;

    // Moves the marker to newItem; only an owned pack's row takes the highlight colour (the row
    // highlighted before turns white all the same). With rowVoice the row's line cuts in, with
    // doubleClickVoice the double-touch prompt follows. Nothing while the root is disabled.
    void SelectItem(unsigned newItem, unsigned oldItem, bool doubleClickVoice, bool rowVoice);
    // The highlighted pack switched on or off: the root is disabled until the front end is
    // rebuilt, and the change waits for the confirmation line to end.
    void AButtonPress() override;
    // Back to the main menu without the back sound (nothing calls it).
    void Exit();

    // The menu's on state of each pack's row.
    bool m_abPackOn[kPacks];
    // The pack to make active, -1 for none.
    signed char m_iPackToEnable;
    bool m_bEnablePending;
    bool m_bDisablePending;

protected:
    bool Step(int step) override;
    void TouchRow(unsigned row) override;
    bool HasBack() const override { return true; }
    void GoBack(bool key) override;
    void AskToQuit() override;
    void OtherCall(char const* function) override;

private:
    static bool Owned(unsigned pack);
    // The row's text: "Pack n - On" or "Pack n - Off".
    void ShowState(unsigned pack);
    void Leave(FrontendScreen next);
};
