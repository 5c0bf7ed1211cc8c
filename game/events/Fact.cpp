/*
 * Shows a fact card as a queued or layered event. Construction and the add methods store copies of
 * the main image, caption, name and up to three sets of voice lines and set pictures. Enter loads
 * the layout, plays a random entrance animation on the card and its shadow, and fills the caption
 * and picture. It then plays the set ChosenSet picks, with music at half volume. The screen
 * accepts leaving only after m_bReady, which AnimFinished sets when "scale_up" or "shake2" ends.
 * Leaving, by the A button or the LeaveFactScreen call, starts a random disappear animation. When
 * that ends, AnimFinished stops dialogue, hides the screen and marks the manager's event done.
 * Exit then logs, reports the fact to the badge system, restores the music volume and destroys the
 * screen.
 */
#include "events/Fact.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/Material.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "gui/Image.h"
#include "gui/TextBox.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "learning/Logger.h"
#include "progress/BadgeSystem.h"
#include "progress/EventManagerBase.h"
#include "shell/GameData.h"
#include "shell/SoundIDs.h"

#include <cstdlib>

namespace {

constexpr char kCard[] = "Background";
constexpr char kShadow[] = "Shadow";
constexpr char kCaption[] = "Caption";
constexpr char kCaptionBackground[] = "CaptionBackground";
constexpr char kLeave[] = "LeaveFactScreen";
// Dialogue played on the first explorer visit without a pack, and again in Process after each idle
// stretch.
constexpr char kReminder[] = "TT_GEN_EMODE_GLOBE_005";
constexpr char kLogArea[] = "FF";

}  // namespace

// A null name becomes an empty string, so m_sFactName is never null for logging and badges.
Fact::Fact(unsigned const dialogSet, char const* const name, char const* const image,
           char const* const caption)
    : m_iDialogSet(dialogSet) {
    ReplaceText(m_sImage, image);
    ReplaceText(m_sCaption, caption);
    m_sFactName = str::dup(name != nullptr ? name : "");
}

Fact::~Fact() {
    gui::View::Destroy(m_pScreen);
    for (int i = 0; i < kSetCount; ++i) {
        for (Wug::ListIterator it = m_aSetLines[i].First(); !it.IsEnd(); ++it) {
            delete[] static_cast<char*>(*it);
        }
        delete[] m_aSetImage[i];
    }
    delete[] m_sImage;
    delete[] m_sCaption;
    delete[] m_sFactName;
}

// Frees the old text before copying; a null value leaves the field null.
void Fact::ReplaceText(char*& text, char const* const value) {
    delete[] text;
    text = value != nullptr ? str::dup(value) : nullptr;
}

void Fact::AddLine(Wug::LinkedList& lines, char const* const vo) {
    // An element without a sound id adds no line.
    if (vo != nullptr && vo[0] != '\0') {
        lines.PushBack(str::dup(vo));
    }
}

void Fact::AddDialogToList1(char const* const vo) {
    AddLine(m_aSetLines[0], vo);
}
void Fact::AddDialogToList2(char const* const vo) {
    AddLine(m_aSetLines[1], vo);
}
void Fact::AddDialogToList3(char const* const vo) {
    AddLine(m_aSetLines[2], vo);
}
void Fact::AddImageToDialogSet1(char const* const image) {
    ReplaceText(m_aSetImage[0], image);
}
void Fact::AddImageToDialogSet2(char const* const image) {
    ReplaceText(m_aSetImage[1], image);
}
void Fact::AddImageToDialogSet3(char const* const image) {
    ReplaceText(m_aSetImage[2], image);
}

// Maps the requested set to an array index. Set 2 falls back to set 1 when list 2 is empty, and
// set 3 falls back to 2, then 1. For example, request 3 with list 3 empty and list 2 filled gives
// 1. A request outside 1–3 gives -1, meaning no set picture or lines.
int Fact::ChosenSet() const {
    switch (m_iDialogSet) {
    case 1:
        return 0;
    case 2:
        return m_aSetLines[1].IsEmpty() ? 0 : 1;
    case 3:
        return !m_aSetLines[2].IsEmpty() ? 2 : !m_aSetLines[1].IsEmpty() ? 1 : 0;
    default:
        return -1;
    }
}

void Fact::Enter() {
    Event::Enter();
    if (CLogger* const logger = CLogger::m_pInstance) {
        logger->LogGameAreaStart(kLogArea);
        logger->LogGadgetStart(kLogArea, "1");
    }
    m_pScreen = gui::View::LoadFromXml(kLayout);
    // Without a layout, the event marks itself done at once so the manager moves on.
    if (m_pScreen == nullptr) {
        DebugPrintf("Fact: no fact screen in %s; %s ends unseen\n", kLayout, m_sFactName);
        if (EventManagerBase::s_pInstance != nullptr) {
            EventManagerBase::s_pInstance->m_bEventDone = true;
        }
        return;
    }
    m_pScreen->m_pController = this;
    // Case 1 plays zoom alone; cases 2 and 0 play scale_up plus a random slide or spin direction.
    switch (std::rand() % 3) {
    case 1:
        StartOnCard("zoom");
        break;
    case 2:
        StartOnCard("scale_up");
        StartOnCard((std::rand() & 1) != 0 ? "slide_right" : "slide_left");
        break;
    default:
        StartOnCard("scale_up");
        StartOnCard((std::rand() & 1) != 0 ? "spin_right" : "spin_left");
        break;
    }
    gui::View* const caption = m_pScreen->GetSubview(kCaption);
    gui::View* const captionBackground = m_pScreen->GetSubview(kCaptionBackground);
    if (m_sCaption != nullptr) {
        if (caption != nullptr && str::cmp(caption->GetTypeName(), "textbox") == 0) {
            static_cast<gui::TextBox*>(caption)->SetText(m_sCaption);
        }
    } else {
        // Without a caption, both the caption and its background are hidden.
        for (gui::View* const view : {caption, captionBackground}) {
            if (view != nullptr) {
                view->m_bVisible = false;
            }
        }
    }
    int const set = ChosenSet();
    char const* picture = m_sImage;
    // The main image wins; a set picture is used only when there is no main image and a set was
    // chosen.
    if (picture == nullptr && set >= 0) {
        picture = m_aSetImage[set];
    }
    if (picture != nullptr) {
        ShowPicture(picture);
    }
    GameData* const data = GameData::s_pData;
    if (data == nullptr) {
        return;
    }
    // Halves the music and stops current dialogue, then plays each line of the chosen set in
    // order.
    if (set >= 0 && !m_aSetLines[set].IsEmpty()) {
        data->m_cMusic.SetVolume(math::Fixed(1) / 2);
        data->StopDialogue();
        for (Wug::ListIterator it = m_aSetLines[set].First(); !it.IsEnd(); ++it) {
            data->PlayDialogueByID(static_cast<char const*>(*it), true);
        }
    }
    if (data->m_iGameMode == kModeExplorer && data->m_bFirstTimeExplorerMode &&
        data->m_szPackDir == nullptr) {
        data->PlayDialogueByID(kReminder, true);
    }
    data->PlaySFXByID(m_sCaption != nullptr ? "EM_GEN_CYICON_SFX_002" : "EM_GEN_FFICON_SFX_002",
                      false, false, 1);
}

void Fact::ShowPicture(char const* const name) const {
    gui::View* const card = m_pScreen->GetSubview(kCard);
    if (card == nullptr || str::cmp(card->GetTypeName(), "image") != 0) {
        return;
    }
    gfx::TexturedQuad* const quad = static_cast<gui::Image*>(card)->m_pQuad;
    if (quad == nullptr) {
        return;
    }
    GameData const* const data = GameData::s_pData;
    char path[256];
    // An oversized path is logged with its limit, 255 characters for this buffer.
    if (!MakeStockPicturePath(path, sizeof path, data != nullptr ? data->m_szPackDir : nullptr,
                              name)) {
        DebugPrintf("Fact: the picture path of %s does not fit %u characters\n", name,
                    static_cast<unsigned>(sizeof path) - 1);
    }
    // Replaces the card's textures and maps the whole new texture onto the quad.
    quad->m_pMaterial->RemoveAllTextures();
    gfx::Texture const* const texture = quad->m_pMaterial->AddTexture(path, false, false);
    if (texture != nullptr) {
        quad->UseSubImage(0, 0, static_cast<int>(texture->GetWidth()),
                          static_cast<int>(texture->GetHeight()));
    }
}

void Fact::StartOnCard(char const* const anim) const {
    StartOnCard(m_pScreen, anim);
}

void Fact::StartOnCard(gui::View const* const screen, char const* const anim) {
    gui::View* const card = screen->GetSubview(kCard);
    if (card == nullptr) {
        return;
    }
    // The same animation goes to the card and the shadow, so both move together.
    Wug::sptr<gui::Animation> const found = card->FindAnim(anim);
    card->AddAnimation(found);
    if (gui::View* const shadow = screen->GetSubview(kShadow)) {
        shadow->AddAnimation(found);
    }
}

void Fact::StopCardAnims() const {
    for (char const* const name : {kCard, kShadow}) {
        if (gui::View* const view = m_pScreen->GetSubview(name)) {
            view->RemoveAllAnimations();
        }
    }
}

// Stops entrance or idle animations before the exit animation, and disables the screen.
void Fact::StartExit() {
    m_iExitReason = REASON_WON;
    StopCardAnims();
    static char const* const kExits[] = {"disappear", "disappear2", "disappear3"};
    StartOnCard(kExits[std::rand() % 3]);
    m_pScreen->Disable();
    if (GameData* const data = GameData::s_pData) {
        data->PlaySFXByID(m_sCaption != nullptr ? "EM_GEN_CYICON_SFX_003" : "EM_GEN_FFICON_SFX_003",
                          false, false, 1);
    }
}

void Fact::Process(math::Fixed const dt) {
    if (m_pScreen == nullptr) {
        return;
    }
    // The screen animates every frame, but input is read only once m_bReady is set.
    m_pScreen->Process(dt);
    if (!m_bReady) {
        return;
    }
    // m_bLeaving keeps a held or repeated A press from restarting the exit.
    if ((io::Input::s_uiQueryPressed & io::kButtonA) != 0 && !m_bLeaving) {
        StartExit();
        m_bLeaving = true;
    }
    GameData* const data = GameData::s_pData;
    // The timer grows only while no voice plays and resets to 0 after each reminder.
    if (data != nullptr && !data->IsVoicePlaying()) {
        m_fReminderTimer += dt;
        if (m_fReminderTimer >= kReminderSeconds) {
            m_fReminderTimer = 0;
            data->PlayDialogueByID(kReminder, false);
        }
    }
}

void Fact::Render() {
    if (m_pScreen != nullptr) {
        m_pScreen->Render(true);
    }
}

void Fact::Exit() {
    if (CLogger* const logger = CLogger::m_pInstance) {
        logger->LogGadgetStop(static_cast<REASON_TYPE>(m_iExitReason));
        logger->LogGameAreaStop();
    }
    if (BadgeSystem::m_pInstance != nullptr) {
        BadgeSystem::m_pInstance->FunFactFound(m_sFactName);
    }
    if (GameData* const data = GameData::s_pData) {
        // Undoes the half volume Enter set for the lines.
        data->m_cMusic.SetVolume(1);
    }
    gui::View::Destroy(m_pScreen);
    // Nulling the screen makes Process, Render and the destructor skip it.
    m_pScreen = nullptr;
    Event::Exit();
}

bool Fact::Call(char const* const function, gui::Param const*, int) {
    // Acts only on LeaveFactScreen once ready; every call reports true.
    if (m_bReady && str::cmp(function, kLeave) == 0) {
        StartExit();
    }
    return true;
}

void Fact::AnimFinished(gui::View*, char const* const anim) {
    // After the entrance, the card settles into one of two idle loops.
    if (str::cmp(anim, "scale_up") == 0 || str::cmp(anim, "shake2") == 0) {
        m_bReady = true;
        StopCardAnims();
        StartOnCard((std::rand() & 1) != 0 ? "idle" : "idle3");
    } else if (str::cmp(anim, "disappear") == 0 || str::cmp(anim, "disappear2") == 0 ||
               str::cmp(anim, "disappear3") == 0) {
        if (GameData* const data = GameData::s_pData) {
            data->StopDialogue();
        }
        m_pScreen->m_bVisible = false;
        if (EventManagerBase::s_pInstance != nullptr) {
            EventManagerBase::s_pInstance->m_bEventDone = true;
        }
    }
}
