// The explorer's journal.
#include "frontend/FEJournal.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "frontend/FEConsole.h"
#include "frontend/FrontendState.h"
#include "gfx/Material.h"
#include "gfx/TexturedQuad.h"
#include "gui/Event.h"
#include "gui/Image.h"
#include "gui/TextBox.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "progress/AdventureCards.h"
#include "progress/ExplorerPointsBase.h"
#include "progress/QuizSystem.h"
#include "shell/GameData.h"
#include "shell/SoundIDs.h"
#include "shell/StateManager.h"

namespace {

// How long a page arrow shows pressed after a d-pad page turn.
constexpr math::Fixed kArrowFlash = math::Fixed::FromRaw(0x2000);

// Played on every page turn, by d-pad or touch.
constexpr char kPageSound[] = "PESK_FieldHighlight_6";
// Played when back is asked for, by B or by touch.
constexpr char kBackSound[] = "FE_GEN_FEND_SFX_004";

// Only a textbox takes text; a null view or another kind is left unchanged.
void SetText(gui::View* const view, char const* const text) {
    if (view != nullptr && str::cmp(view->GetTypeName(), "textbox") == 0) {
        static_cast<gui::TextBox*>(view)->SetText(text);
    }
}

// Tags are the layout's child IDs; a null parent gives null, so callers need no check of their
// own.
gui::View* Tagged(gui::View* const parent, unsigned const tag) {
    return parent != nullptr ? parent->GetChildByID(static_cast<int>(tag)) : nullptr;
}

// Without an AdventureCards instance the journal has zero cards, and the page ring is the ranking
// page alone.
unsigned CardCount() {
    AdventureCards const* const cards = AdventureCards::m_pInstance;
    return cards != nullptr ? cards->cards.m_uiCount : 0;
}

// An index past the count gives null, which UpdateCardPage and AButtonPress check.
AdventureCards::AdventureCard const* GetCard(unsigned const index) {
    return index < CardCount() ? AdventureCards::m_pInstance->cards[index] : nullptr;
}

bool HasText(char const* const text) {
    return text != nullptr && text[0] != '\0';
}

// The picture a card shows once earned, in place of whatever the image showed.
void ShowCardPicture(gui::View* const image, AdventureCards::AdventureCard const& card) {
    // Only an image view that has a quad can take a texture.
    if (image == nullptr || str::cmp(image->GetTypeName(), "image") != 0) {
        return;
    }
    gfx::TexturedQuad* const quad = static_cast<gui::Image*>(image)->m_pQuad;
    if (quad == nullptr) {
        return;
    }
    char path[256];
    AdventureCards::GetImagePath(card, path, sizeof(path));
    // An expansion pack's picture lies in the pack's folder on disk, outside the archive.
    GameData const* const data = GameData::s_pData;
    bool const onDisk = data != nullptr && data->m_szPackDir != nullptr &&
                        IsExpansionSoundFile(card.image_name);
    // Old textures are removed first, so the quad holds only this card's picture.
    quad->m_pMaterial->RemoveAllTextures();
    quad->m_pMaterial->AddTexture(path, false, onDisk);
}

}  // namespace

FEJournal::FEJournal()
    : FEScreen(kLayout),
      m_uiCurrentCard(0),
      m_bRankingPage(true),
      m_bIntroRunning(false),
      m_bFirstUpdate(false),
      m_bArrowFlash(false),
      m_bBackRequested(false),
      m_bDrawnSinceBack(false),
      m_fArrowTimer(0) {
    // nullptr ends the list for ReportMissingViews.
    static char const* const kNeeded[] = {"Ranking", "Cards", "Continent", "image", nullptr};
    ReportMissingViews(kNeeded);
    // Both backgrounds start hidden; UpdateCardPage shows one of them for each card.
    for (char const* const name : {"BackgroundNoFrame", "BackgroundFrame"}) {
        if (gui::View* const view = FindView(name)) {
            view->m_bVisible = false;
        }
    }
    // The card picture stays hidden until an unlocked card is shown.
    ShowAndEnable(FindView("image"), false);
}

void FEJournal::EnableCardsPage() {
    // The flag changes together with the visibility, so UpdatePage and the page ring know which
    // page is up.
    m_bRankingPage = false;
    ShowAndEnable(FindView("Ranking"), false);
    ShowAndEnable(FindView("Cards"), true);
}

void FEJournal::EnableRankingPage() {
    m_bRankingPage = true;
    ShowAndEnable(FindView("Cards"), false);
    ShowAndEnable(FindView("Ranking"), true);
}

void FEJournal::UpdatePage() {
    if (m_bRankingPage) {
        UpdateRankingPage();
    } else {
        UpdateCardPage();
    }
}

void FEJournal::UpdateRankingPage() {
    ShowAndEnable(FindView("Ranking"), true);
    ExplorerPointsBase const* const points = ExplorerPointsBase::s_pInstance;
    // Without the points system the score reads zero.
    unsigned const total = points != nullptr ? points->GetTotalPoints() : 0;
    // The formatter has no field widths: the zeros are written out.
    char const* const format = total <= 9       ? "00000%d"
                               : total <= 99    ? "0000%d"
                               : total <= 999   ? "000%d"
                               : total <= 9999  ? "00%d"
                               : total <= 99999 ? "0%d"
                                                : "%d";
    // Example: a total of 42 takes "0000%d" and prints "000042"; six digits plus the terminator
    // fill the seven bytes.
    char score[7];
    str::print(score, sizeof(score), format, static_cast<int>(total));
    SetText(FindView("Score"), score);

    QuizSystem const* const quizzes = QuizSystem::m_pInstance;
    // Ranks up to this index count as reached; with no quiz system none are.
    unsigned const reached = quizzes != nullptr ? quizzes->GetCurrentRankIndex() : 0;
    gui::View* const ranks = FindView("Ranks");
    gui::View* const locks = FindView("Locks");
    // Rank tags run from 1 to kRanks, and both views are hidden first, so a rank never shows its
    // name and its lock together. Example: with rank 3 reached, ranks 1 to 3 show names and the
    // rest show locks.
    for (unsigned rank = 1; rank <= kRanks; ++rank) {
        gui::View* const text = Tagged(ranks, rank);
        gui::View* const lock = Tagged(locks, rank);
        ShowAndEnable(lock, false);
        ShowAndEnable(text, false);
        if (rank <= reached) {
            char const* const name = quizzes != nullptr ? quizzes->GetRankName(rank) : nullptr;
            // A reached rank that has no name shows neither text nor lock.
            if (name != nullptr) {
                SetText(text, name);
                ShowAndEnable(text, true);
            }
        } else {
            ShowAndEnable(lock, true);
        }
    }
}

void FEJournal::UpdateCardPage() {
    ShowAndEnable(FindView("Ranking"), false);
    AdventureCards::AdventureCard const* const card = GetCard(m_uiCurrentCard);
    // With no card for the index the page is left as it was, apart from the hidden ranking.
    if (card == nullptr) {
        DebugPrintf("Card System did not return a card for this journal page\n");
        return;
    }
    gui::View* const continents = FindView("Continent");
    // Every continent is hidden before the card's region, found by name among Continent's
    // subviews, is shown.
    for (unsigned tag = 0; tag < kContinents; ++tag) {
        ShowAndEnable(Tagged(continents, tag), false);
    }
    gui::View* const region =
        continents != nullptr && HasText(card->region) ? continents->GetSubview(card->region)
                                                       : nullptr;
    if (region != nullptr) {
        ShowAndEnable(region, true);
    } else {
        // The page goes on without a continent rather than following a region it lacks.
        DebugPrintf("FEJournal: %s has no continent \"%s\" for the card %s\n", kLayout,
                    card->region != nullptr ? card->region : "", card->name);
    }
    GameData const* const data = GameData::s_pData;
    // Outside the US and Canada locale, the card's alt name replaces the region when it has one.
    bool const uk = data != nullptr && !data->m_bLocaleUSorCA;
    SetText(FindView("Region"), uk && HasText(card->alt) ? card->alt : card->region);
    SetText(FindView("CardName"), card->name);
    gui::View* const frame = FindView("BackgroundFrame");
    gui::View* const noFrame = FindView("BackgroundNoFrame");
    gui::View* const image = FindView("image");
    if (frame != nullptr) {
        // An unlocked card gets the framed background, a locked one the plain one.
        frame->m_bVisible = card->unlocked;
    }
    if (noFrame != nullptr) {
        noFrame->m_bVisible = !card->unlocked;
    }
    ShowAndEnable(image, card->unlocked);
    if (card->unlocked) {
        ShowCardPicture(image, *card);
    }
}

void FEJournal::NextPage() {
    GameData::s_pData->StopDialogue();
    unsigned const count = CardCount();
    // Without cards the ring is the ranking page alone.
    if (count > 0) {
        // The forward ring with three cards runs: ranking, card 0, card 1, card 2, then ranking
        // again.
        if (m_bRankingPage) {
            m_uiCurrentCard = 0;
            EnableCardsPage();
        } else if (m_uiCurrentCard + 1 < count) {
            ++m_uiCurrentCard;
        } else {
            EnableRankingPage();
        }
    }
    // The sound and the redraw happen even when the page did not change.
    PlaySound(kPageSound);
    UpdatePage();
}

void FEJournal::PreviousPage() {
    GameData::s_pData->StopDialogue();
    unsigned const count = CardCount();
    if (count > 0) {
        if (m_bRankingPage) {
            // Backward from the ranking page, the ring wraps round to the last card.
            m_uiCurrentCard = count - 1;
            EnableCardsPage();
        } else if (m_uiCurrentCard > 0) {
            --m_uiCurrentCard;
        } else {
            EnableRankingPage();
        }
    }
    PlaySound(kPageSound);
    UpdatePage();
}

void FEJournal::AButtonPress() {
    // A on the ranking page does nothing, not even a sound.
    if (m_bRankingPage) {
        return;
    }
    GameData* const data = GameData::s_pData;
    // Running effects and dialogue stop, so only the card's own sounds follow.
    data->StopSFXIfPlaying();
    data->StopDialogue();
    PlaySound("PESK_MenuSelectSfx_6");
    AdventureCards::AdventureCard const* const card = GetCard(m_uiCurrentCard);
    if (card == nullptr) {
        return;
    }
    if (!card->unlocked) {
        // A locked card answers with one fixed line instead of its own.
        data->PlayDialogueByID("FE_GEN_JOURNL_CARD_001", false);
        return;
    }
    // An unlocked card may have a voice line, a sound effect, both or neither.
    if (HasText(card->vo)) {
        data->PlayDialogueByID(card->vo, false);
    }
    if (HasText(card->sfx)) {
        PlaySound(card->sfx);
    }
}

void FEJournal::SetArrow(bool const right, bool const pressed) {
    ShowPressed(right ? "PageRight" : "PageLeft", pressed);
}

void FEJournal::ArrowsAtRest() {
    SetArrow(true, false);
    SetArrow(false, false);
}

void FEJournal::SetBackPressed(bool const pressed) {
    if (gui::View* const normal = FindView("BackNormal")) {
        // The two back images swap, so exactly one of them shows when both exist.
        normal->m_bVisible = !pressed;
    }
    if (gui::View* const selected = FindView("BackSelected")) {
        selected->m_bVisible = pressed;
    }
}

void FEJournal::Enter() {
    // Update and Call ignore input while this is set.
    m_bJustEntered = true;
    // A back request left from the last visit is cleared, so the journal does not close at once.
    m_bBackRequested = m_bDrawnSinceBack = false;
    ArrowsAtRest();
    SetBackPressed(false);
    GameData* const data = GameData::s_pData;
    data->StopDialogue();
    ShowView();
    DebugPrintf("Entering Journal\n");
    // Each entry opens on the ranking page, with card 0 as the start of the card ring.
    m_uiCurrentCard = 0;
    EnableRankingPage();
    UpdatePage();
    if (!data->m_bHasSeenJournalMenu) {
        m_bIntroRunning = m_bFirstUpdate = true;
        // The flag is saved at once, so the long intro plays only on the first visit even if the
        // journal is left early.
        data->m_bHasSeenJournalMenu = true;
        data->Save();
        if (m_pView != nullptr) {
            // The root stays disabled until Update sees the intro voices end.
            m_pView->Disable();
        }
        // The first line cuts in; the ones after it queue behind it.
        data->PlayDialogueByID("FE_GEN_JOURNL_INTRO_001", false);
        data->PlayDialogueByID("FE_GEN_JOURNL_INTRO_002", true);
        data->PlayDialogueByID("FE_GEN_JOURNL_INTRO_003", true);
    } else {
        m_bIntroRunning = m_bFirstUpdate = false;
        data->PlayDialogueByID("FE_GEN_JOURNL_INTRO_005", false);
    }
    // Both paths end with the same two queued lines.
    data->PlayDialogueByID("FE_GEN_JOURNL_INTRO_007", true);
    data->PlayDialogueByID("FE_GEN_JOURNL_INTRO_008", true);
}

void FEJournal::Leave() {
    Disable();
    StateManager const* const states = StateManager::s_pInstance;
    // While the game state is running, no front-end screen is asked for and the console is left as
    // it is.
    if (states != nullptr && states->GetCurrentStateType() == kStateGame) {
        return;
    }
    FrontendState::s_eNextScreen = kScreenMainMenu;
    FEConsole::ShowStatic(true);
    FEConsole::ShowConsole(true, false);
}

void FEJournal::Exit() {
    Leave();
}

void FEJournal::Update(math::Fixed const dt) {
    // Leaving waits until Render2D has drawn a frame since the request, so the pressed back button
    // is seen.
    if (m_bBackRequested && m_bDrawnSinceBack) {
        Leave();
    }
    if (m_bArrowFlash) {
        m_fArrowTimer += dt;
        // A d-pad page turn shows the arrow pressed for kArrowFlash, then both arrows go back to
        // rest.
        if (m_fArrowTimer > kArrowFlash) {
            ArrowsAtRest();
            m_bArrowFlash = false;
        }
    }
    GameData* const data = GameData::s_pData;
    // m_bFirstUpdate skips this test on the first Update after Enter; after that the root is
    // enabled once no voice is playing.
    if (m_bIntroRunning && !m_bFirstUpdate && !data->IsVoicePlaying()) {
        m_bIntroRunning = false;
        if (m_pView != nullptr) {
            m_pView->Enable();
        }
    }
    if (m_pView != nullptr) {
        m_pView->Process(dt);
    }
    m_bFirstUpdate = false;
    m_bUpdated = true;
    // Buttons are read only with an active root that is not flagged as just entered, a ready
    // console and the monitor down.
    if (!ViewActive() || m_bJustEntered || !FEConsole::s_bReady || !FEConsole::s_bMonitorDown) {
        return;
    }
    ButtonMask const pressed = io::Input::s_uiQueryPressed;
    // One action per frame, checked in order: page turn, A, B, Home. With left and right pressed
    // together, right wins.
    if ((pressed & (io::kButtonRight | io::kButtonLeft)) != 0) {
        bool const right = (pressed & io::kButtonRight) != 0;
        m_bArrowFlash = true;
        m_fArrowTimer = math::Fixed(0);
        SetArrow(right, true);
        if (right) {
            NextPage();
        } else {
            PreviousPage();
        }
    } else if ((pressed & io::kButtonA) != 0) {
        FEConsole::SelectA(true);
        AButtonPress();
    } else if ((pressed & io::kButtonB) != 0) {
        data->StopDialogue();
        PlaySound(kBackSound);
        SetBackPressed(true);
        m_bDrawnSinceBack = false;
        // The leave itself is left to Update, after the next draw.
        m_bBackRequested = true;
    } else if ((pressed & io::kButtonHome) != 0) {
        PlaySound("PESK_HomeSfx_6");
        HideView();
        FEConsole::ShowStatic(true);
        FEConsole::ShowConsole(true, false);
        // Home asks for the quit screen at once, without the wait that B has.
        FrontendState::s_eNextScreen = kScreenQuit;
    }
}

bool FEJournal::Call(char const* const function, gui::Param const* const params, int const count) {
    // Every call is reported as handled, even one ignored while the root is inactive or just
    // entered.
    if (!ViewActive() || m_bJustEntered) {
        return true;
    }
    if (str::equals(function, "NextPagePressed", true)) {
        SetArrow(true, true);
        NextPage();
    } else if (str::equals(function, "PrevPagePressed", true)) {
        SetArrow(false, true);
        PreviousPage();
    } else if (str::equals(function, "NextPageReleased", true)) {
        // A release only resets the arrow image; the page turned on the press.
        SetArrow(true, false);
    } else if (str::equals(function, "PrevPageReleased", true)) {
        SetArrow(false, false);
    } else if (str::equals(function, "ArrowReset", true)) {
        ArrowsAtRest();
        SetBackPressed(false);
        FEConsole::DeselectA();
        FEConsole::DeselectB();
    } else if (str::equals(function, "BackToMain", true)) {
        SetBackPressed(true);
        m_bBackRequested = true;
        m_bDrawnSinceBack = false;
        GameData::s_pData->StopDialogue();
        PlaySound(kBackSound);
    } else if (str::equals(function, "PlayVO", true)) {
        AButtonPress();
    } else if (str::equals(function, "PlayRankVO", true)) {
        int rank = 0;
        // A missing or negative number is ignored. Example: rank 2 plays the line numbered 2 under
        // "FE_GEN_QUIZ_RANK_".
        if (NumberParam(params, count, rank) && rank >= 0) {
            GameData::s_pData->StopDialogue();
            char id[32];
            FormatNumberedSoundID(id, sizeof(id), "FE_GEN_QUIZ_RANK_", static_cast<unsigned>(rank));
            GameData::s_pData->PlayDialogueByID(id, false);
        }
    }
    return true;
}

void FEJournal::Render2D() {
    FEScreen::Render2D();
    if (m_bBackRequested) {
        // Set after the base draw, this lets Update carry out the leave on the next frame.
        m_bDrawnSinceBack = true;
    }
}
