// The options menu ("options", screen 6, reached from the main menu). Its options page has four
// rows: vehicles and themes (the micromods menu, 3), badges (4), change headquarters (19, on the
// globe) and credits (20); with the device's cheats setting on, a fifth row, Cheats, opens a
// second page of eight developer cheats (every mission open, every quiz open, quiz level up and
// down, the quiz level locked, every badge, every adventure card, the UK or US locale). B on the
// options page goes back to the main menu, B on the cheats page back to the options page; Home
// asks the quit question from either page. Which page shows is which root is enabled: the options
// page is m_pView, the cheats page m_pCheatsView.
// The options layout holds the rows tagged 0 to 4 under "items" (row 4 named "Cheats"), one
// monitor picture per row under "MonitorBG", the bar "SelectedItem" and the textboxes "Music" and
// "SFX"; its touches call "ItemDown" with the row, "BackToMain" and "ResetButtons". The cheats
// layout holds the eight rows tagged 0 to 7 under "items" (row 7 a textbox, the locale's) and its
// own "SelectedItem"; its touches call "ItemDown" with the row.
#pragma once

#include "frontend/FERowMenu.h"

class FEOptions : public FERowMenu {
public:
    static constexpr char const* kLayout = "xml/game/optionsmenu.xml";
    static constexpr char const* kCheatsLayout = "xml/game/cheatsmenu.xml";
    static constexpr unsigned kRows = 4;
    static constexpr unsigned kCheatsRow = 4;
    static constexpr unsigned kCheats = 8;

    // The options page with four rows, or five (its "Cheats" shown) when the cheats setting is
    // on; both pages loaded disabled, the cheats page hidden, its locale row written.
    FEOptions();
    ~FEOptions() override;

    // Both pages' views processed, then the frame's input on the page that shows.
    void Update(math::Fixed dt) override;
    // The options page, then the cheats page (a hidden one draws nothing).
    void Render2D() override;
    // The options page on the row highlighted last, after its greeting (queued); the sound
    // switches written.
    void Enter() override;
    // Touches on the options page once it has been drawn; on the cheats page only "ItemDown".
    bool Call(char const* function, gui::Param const* params, int count) override;

    // Moves the highlight on the page that shows: on the options page with its monitor picture
    // and (rowVoice) the row's line; on the cheats page only the row's colour and the bar.
    void SelectItem(unsigned newItem, unsigned oldItem, bool doubleClickVoice, bool rowVoice);
    // Options rows 0 to 3 leave for their screens, row 4 opens the cheats page; a cheat row
    // turns green and takes effect.
    void AButtonPress() override;
    // Back: from the options page to the main menu, from the cheats page to the options page.
    void Exit();
    // "Music On" or "Music Off", "SFX On" or "SFX Off", from the game data's switches.
    void SetSoundText();

    bool CheatsShowing() const;

    // Owned; null when the cheats layout could not be loaded.
    gui::View* m_pCheatsView;
    // The cheats page's highlighted row: 0 each time the page opens.
    unsigned m_uiCurrentCheat;

protected:
    bool Step(int step) override;
    // The options page's row 4 (Cheats) has no line.
    char const* RowVoice(unsigned row) const override;
    bool HasBack() const override { return true; }
    // The back sound, then Exit.
    void GoBack(bool key) override;
    // Home: the page that shows hidden, the quit question asked (it returns to the options).
    void AskToQuit() override;
    // "BackToMain": Exit.
    void OtherCall(char const* function) override;

private:
    void ApplyCheat(unsigned row);
    void SetLocaleText();
    // Which page takes input: one of the two roots enabled.
    bool OptionsShowing() const { return ViewActive(); }
};
