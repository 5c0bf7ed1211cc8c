// The credits screen.
#include "frontend/FECredits.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "frontend/FEConsole.h"
#include "frontend/FrontendState.h"
#include "gfx/TextBox.h"
#include "gui/TextBox.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "platform/Platform.h"
#include "shell/GameData.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <cstdlib>
#include <initializer_list>

namespace {

// Tamrin's chat lines, 29 IDs. Fill copies them into m_lTamrinVoices, and ChooseVO plays one at
// random when the coin flip picks Tamrin.
char const* const kTamrinVoices[] = {
    "FE_GEN_BADGE_OPENT_001",  "FE_GEN_BADGE_OPENT_002",  "FE_GEN_BADGE_OPENT_003",
    "FE_GEN_BADGE_OPENT_004",  "FE_GEN_CHANGE_HQ_025",    "MM_AFR_MISS02_OBJ03_004",
    "MM_AFR_MISS03_OUTRO_002", "MM_NAM_MISS01_OBJ04_003", "MM_NAM_MISS02_OBJ05_005",
    "MM_NAM_MISS02_OUTRO_001", "MM_SAM_MISS01_OBJ03_004", "MM_SAM_MISS02_OBJ01_005",
    "MM_SAM_MISS03_OBJ02_004", "MM_ANT_MISS01_OBJ03_005", "MM_ANT_MISS01_OBJ04_004",
    "MM_ANT_MISS02_OBJ01_005", "MM_ANT_MISS02_OBJ05_004", "MM_ANT_MISS03_OBJ02_005",
    "MM_ASI_MISS03_OBJ04_005", "MM_AUS_MISS01_OUTRO_002", "MM_AUS_MISS03_OBJ01_005",
    "MM_AUS_MISS03_OBJ03_005", "MM_EUR_MISS01_OBJ02_005", "MM_EUR_MISS03_OBJ03_004",
    "EM_NAM_FUN_FACT_102",     "EM_SAM_FUN_FACT_030",     "EM_ANT_FUN_FACT_050",
    "QM_GEN_QUIZ_WON_001",     "TM_GEN_MINIG_OUTRO_001",
};
// Oleska's 15 chat lines, used the same way as Tamrin's when the coin flip picks her.
char const* const kOleskaVoices[] = {
    "QM_GEN_QUIZ_WON_002",     "QM_GEN_QUIZ_LOST_003",    "MM_GEN_OBJ_DONE_002",
    "MM_GEN_OBJ_DONE_004",     "MM_NAM_MISS01_OBJ01_004", "MM_NAM_MISS01_OBJ03_004",
    "GG_GEN_NIS_WRAPUP_014",   "FE_GEN_JOURNL_CARD_008",  "MM_SAM_MISS02_OBJ04_004",
    "MM_SAM_MISS02_OBJ06_004", "MM_ANT_MISS02_OUTRO_002", "MM_AUS_MISS02_OUTRO_001",
    "MM_EUR_MISS01_OBJ01_004", "MM_EUR_MISS03_OBJ01_004", "TM_GEN_MINIG_OUTRO_002",
};
// One of these is played as the guides finish arriving on a fresh visit; after a return from the
// quit question no greeting plays.
char const* const kGreetings[] = {"GG_GEN_NIS_WRAPUP_013", "FE_GEN_BADGE_OPENO_001",
                                  "EM_EUR_FUN_FACT_032"};

// These arrays are the only name pointers handed to Character and walked in AnimateCharacters,
// whose `name == kOleska` test therefore compares pointers, not text.
constexpr char kTamrin[] = "tamrin";
constexpr char kOleska[] = "oleska";
// Where the slides leave the guides: "appear" brings Tamrin in from the left and Oleska from the
// right, "disappear" takes them back out.
constexpr int kTamrinIn = -60;
// Tamrin comes from the left, so she has arrived once x is at or above -60; Oleska comes from the
// right, so at or below 210.
constexpr int kOleskaIn = 210;
// Leaving reverses the tests: Tamrin at or below -200, Oleska at or above 320.
constexpr int kTamrinOut = -200;
constexpr int kOleskaOut = 320;

// Lines enter (fade in) at the screen height minus this and fade out at this y.
constexpr int kRollMargin = 60;
// Pixels per second upwards at normal speed.
constexpr int kRollSpeed = 50;
// The lines wait this long before the first roll moves them: a quarter of a second.
constexpr math::Fixed kRollWait = math::Fixed::FromRaw(0x4000);
// Half a second at normal speed; Roll divides it by m_fSpeed, so a fade takes a quarter second
// while sped up.
constexpr math::Fixed kFadeTime = math::Fixed::FromRaw(0x8000);
// Passed to SetLineSpacing for every line's text box.
constexpr unsigned kLineSpacing = 2;
// Wider than any line of the credits: a text laid out in it breaks only at its own line breaks.
constexpr int kUnwrappedWidth = 30000;

// The guides' timers: a body change every 2 s, lips every 0.25 s, eyes every 0.4 s.
constexpr math::Fixed kBodyTime = math::Fixed(2);
// A quarter of a second, in the same raw scale as kRollWait.
constexpr math::Fixed kLipsTime = math::Fixed::FromRaw(0x4000);
constexpr math::Fixed kEyesTime = math::Fixed::FromRaw(26214);
// Timer values that make every part change at the next step.
constexpr math::Fixed kBodyDue = math::Fixed(3);
// Each due value is a second or more past its period (3 > 2, 1.25 > 0.25, about 1.4 > 0.4), so the
// strict test in AnimateCharacters passes on the next step whatever dt is.
constexpr math::Fixed kLipsDue = math::Fixed::FromRaw(0x14000);
constexpr math::Fixed kEyesDue = math::Fixed::FromRaw(91750);
// Pictures are tagged 0 to kFrames - 1; frame 0 is the one shown for a silent body or lips and for
// eyes looking to the front.
constexpr int kFrames = 5;

// One step at 30 per second, used to animate the guides once as soon as they are shown.
math::Fixed OneFrame() {
    return math::Fixed(1) / 30;
}

// The copy is the caller's to free; null or empty text gives null, so an empty style name never
// matches in CreateTextBox.
char* CopyOrNull(char const* const text) {
    return text != nullptr && *text != '\0' ? str::dup(text) : nullptr;
}

// Adds the pointers in array order; the lists refer to the static strings and free nothing.
template <unsigned N>
void Fill(Wug::List<char const*>& list, char const* const (&ids)[N]) {
    for (char const* const id : ids) {
        list.Add(id);
    }
}

// Needs a non-empty list, since the index is rand() taken modulo the count.
char const* RandomOf(Wug::List<char const*> const& list) {
    return list.m_pData[static_cast<unsigned>(std::rand()) % list.m_uiCount];
}

// Fully transparent at once.
void MakeInvisible(gui::TextBox* const box) {
    // Zero alpha plus a zero-time fade-out leaves the box transparent right away, so a later
    // FadeIn starts from nothing.
    box->m_color.a = 0;
    box->ColorChanged();
    box->FadeOut(0, 1, nullptr, nullptr);
}

// The width is set before SizeChanged and BuildGeometry, so the rebuilt geometry and m_iLineCount
// reflect it.
void LayOut(gui::TextBox* const box, math::Fixed const width) {
    box->m_fWidth = width;
    box->SizeChanged();
    box->BuildGeometry();
}

// Each of the text's own lines is laid out whole in the column: the text is drawn smaller, a step
// at a time, until the column breaks none of them (the text box itself shrinks a word too wide
// for it). It stays above size 0, at which nothing would be drawn.
void LayOutWholeLines(gui::TextBox* const box) {
    gfx::TextBox* const text = box->m_pTextBox;
    // First measure the text unwrapped: with a width of 30000, the line count is just the number
    // of the text's own line breaks plus one.
    LayOut(box, kUnwrappedWidth);
    int const ownLines = text->m_iLineCount;
    LayOut(box, FECredits::kLineWidth);
    // Example: a text of 2 own lines that breaks into 3 in the 130-pixel column shrinks one step
    // at a time until it is back to 2 lines, or its size is no longer above one step.
    while (text->m_iLineCount > ownLines && text->m_iFontSize > gfx::TextBox::kShrinkStep) {
        text->SetFontSize(text->m_iFontSize - gfx::TextBox::kShrinkStep);
        box->BuildGeometry();
    }
}

// x is always the column's left edge; only y varies, and PositionChanged makes the box take the
// new position.
void Place(gui::TextBox* const box, math::Fixed const y) {
    box->m_vPos = math::Vec3D(FECredits::kLineLeft, y, 0);
    box->PositionChanged();
}

// The layout's name, announced before the screen loads it.
char const* AnnounceLayout() {
    // Runs inside the base initializer, so the message is printed before FEScreen loads the
    // layout.
    DebugPrintf("Loading creditsmenu.xml\n");
    return FECredits::kLayout;
}

}  // namespace

// m_eState starts at kStart and m_fSpeed at 1; the voice lists get their entries only at the end
// of the body.
FECredits::FECredits()
    : FEScreen(AnnounceLayout()),
      m_pAnimView(nullptr),
      m_eState(kStart),
      m_fScrollTimer(0),
      m_fSpeed(1),
      m_fNextLineY(0),
      m_fLipsTimer(0),
      m_fBodyTimer(0),
      m_fEyesTimer(0),
      m_fVoiceTimer(0),
      m_fVoiceDelay(0),
      m_bScrolling(false),
      m_bClosing(false),
      m_bEyesFront(false),
      m_bOleskaTalking(false),
      m_bTamrinTalking(false),
      m_bInterrupted(false),
      m_lStyles(),
      m_lCredits(),
      m_lTamrinVoices(30),
      m_lOleskaVoices(15),
      m_lGreetings(5) {
    DebugPrintf("Done loading creditsmenu.xml\n");
    DebugPrintf("Loading creditanim.xml\n");
    // The guides' root reports to this controller and stays disabled until Enter; the destructor
    // deletes it, since LoadGuiFromXml leaves the root to its caller.
    m_pAnimView = LoadGuiFromXml(kAnimLayout, true);
    if (m_pAnimView != nullptr) {
        m_pAnimView->Disable();
        // A missing guide is only logged; every later use goes through Character, which yields
        // null, and the null is skipped.
        for (char const* const name : {kTamrin, kOleska}) {
            if (Character(name) == nullptr) {
                DebugPrintf("FECredits: %s has no view \"%s\"\n", kAnimLayout, name);
            }
        }
    } else {
        DebugPrintf("FECredits: %s could not be loaded; no guides\n", kAnimLayout);
    }
    DebugPrintf("Done loading creditsanim.xml\n");
    DebugPrintf("Loading credits.xml\n");
    // Lines are built here, once, each placed below the previous one starting at the screen height
    // minus 60.
    LoadFromXML(kCreditsFile);
    DebugPrintf("Done loading credits.xml\n");
    Fill(m_lTamrinVoices, kTamrinVoices);
    Fill(m_lOleskaVoices, kOleskaVoices);
    Fill(m_lGreetings, kGreetings);
}

// Frees everything the parse allocated: both style strings, each line's strings and text box, then
// the record itself.
FECredits::~FECredits() {
    DebugPrintf("Destroying FECredits\n");
    for (unsigned i = 0; i < m_lStyles.m_uiCount; ++i) {
        Style* const style = m_lStyles.m_pData[i];
        delete[] style->m_szName;
        delete[] style->m_szFont;
        delete style;
    }
    for (unsigned i = 0; i < m_lCredits.m_uiCount; ++i) {
        Credit* const credit = m_lCredits.m_pData[i];
        delete[] credit->m_szStyle;
        delete[] credit->m_szText;
        delete credit->m_pTextBox;
        delete credit;
    }
    delete m_pAnimView;
}

// When there is no platform object, 240 is used as the height.
math::Fixed FECredits::ScreenHeight() {
    grelm::Platform* const platform = grelm::Platform::m_pPlatform;
    return platform != nullptr ? platform->GetScreenHeight(0) : 240;
}

void FECredits::LoadFromXML(char const* const file) {
    DebugPrintf("Parsing credits.xml\n");
    xml::Document const document(file, false);
    // Set before any line is created. Example: height 240 gives the first line y 180; a two-line
    // credit with LineHeight 12 moves the next line to 204.
    m_fNextLineY = ScreenHeight() - kRollMargin;
    xml::Element const* const credits = document.m_pRoot->m_pChild;
    // The name test is case-sensitive; without a matching "Credits" element the screen has no
    // lines, and Rolling closes at once.
    if (credits == nullptr || str::cmp(credits->m_pName, "Credits") != 0) {
        DebugPrintf("FECredits: %s does not start with \"Credits\"; no credits\n", file);
        return;
    }
    // IterateChildren(nullptr) yields the first child, and passing a child yields its next
    // sibling.
    for (xml::Element const* part = credits->IterateChildren(nullptr); part != nullptr;
         part = credits->IterateChildren(part)) {
        // "Styles" and "Content" may come in any order, but a Line finds only styles parsed before
        // it, because its text box is built at parse time.
        bool const styles = str::cmp(part->m_pName, "Styles") == 0;
        if (!styles && str::cmp(part->m_pName, "Content") != 0) {
            continue;
        }
        for (xml::Element const* child = part->IterateChildren(nullptr); child != nullptr;
             child = part->IterateChildren(child)) {
            if (styles) {
                ParseStyles(child);
            } else {
                ParseContent(child);
            }
        }
    }
}

// Element names are matched without case here; attribute names are passed exactly as written.
void FECredits::ParseStyles(xml::Element const* const element) {
    if (str::icmp(element->m_pName, "Style") != 0) {
        return;
    }
    // A style is kept even without a name, but an unnamed style can never be matched.
    Style* const style = new Style;
    style->m_szName = CopyOrNull(element->GetAttribute("Name"));
    style->m_szFont = nullptr;
    if (style->m_szName != nullptr) {
        style->m_szFont = CopyOrNull(element->GetAttribute("Font"));
        if (style->m_szFont == nullptr) {
            // A line in a style without its font would be laid out empty and never seen.
            DebugPrintf("FECredits: style \"%s\" names no font; it takes %s\n", style->m_szName,
                        kDefaultFont);
            style->m_szFont = str::dup(kDefaultFont);
        }
    }
    style->m_fFontSize = element->GetAttributeFlt("FontSize");
    style->m_fLineHeight = element->GetAttributeFlt("LineHeight");
    style->m_cColor = element->GetAttributeColor4("Color");
    m_lStyles.Add(style);
}

void FECredits::ParseContent(xml::Element const* const element) {
    if (str::icmp(element->m_pName, "Line") != 0) {
        return;
    }
    // A missing Text attribute gives an empty string, so every credit has text to free.
    char const* const text = element->GetAttribute("Text");
    Credit* const credit = new Credit;
    credit->m_szStyle = CopyOrNull(element->GetAttribute("Style"));
    credit->m_szText = str::dup(text != nullptr ? text : "");
    // Built now, so the line's y comes from m_fNextLineY at this point in the file.
    credit->m_pTextBox = CreateTextBox(credit->m_szStyle, credit->m_szText);
    credit->m_bShown = false;
    credit->m_bFading = false;
    m_lCredits.Add(credit);
}

// The first style with an equal name wins; a later style of the same name is never used.
gui::TextBox* FECredits::CreateTextBox(char const* const styleName, char const* const text) {
    Style const* style = nullptr;
    for (unsigned i = 0; i < m_lStyles.m_uiCount && style == nullptr; ++i) {
        Style const* const candidate = m_lStyles.m_pData[i];
        if (candidate->m_szName != nullptr && styleName != nullptr &&
            str::cmp(candidate->m_szName, styleName) == 0) {
            style = candidate;
        }
    }
    if (style == nullptr) {
        return nullptr;
    }
    gui::TextBox* const box =
        new gui::TextBox(text, style->m_szFont, style->m_fFontSize, nullptr, nullptr);
    box->m_color = style->m_cColor;
    box->ColorChanged();
    box->SetTextAlignX(gfx::TextBox::kAlignCenter);
    box->SetLineSpacing(kLineSpacing);
    // A word wider than the column is drawn smaller rather than run under a guide.
    box->m_pTextBox->m_bAutoShrink = true;
    // Made transparent before layout, so the line stays unseen until Roll fades it in.
    MakeInvisible(box);
    box->m_fHeight = style->m_fLineHeight;
    LayOutWholeLines(box);
    // The final height is the style's line height times the lines actually laid out. Example:
    // LineHeight 12 and 3 lines give 36.
    box->SetSize(kLineWidth, style->m_fLineHeight * box->m_pTextBox->m_iLineCount);
    Place(box, m_fNextLineY);
    m_fNextLineY += box->m_fHeight;
    return box;
}

// Stacks from the current m_fNextLineY, so a caller wanting the start position sets it first, as
// the kStart step does.
void FECredits::ResetCredits() {
    for (unsigned i = 0; i < m_lCredits.m_uiCount; ++i) {
        Credit* const credit = m_lCredits.m_pData[i];
        gui::TextBox* const box = credit->m_pTextBox;
        if (box == nullptr) {
            continue;
        }
        credit->m_bShown = false;
        credit->m_bFading = false;
        MakeInvisible(box);
        Place(box, m_fNextLineY);
        m_fNextLineY += box->m_fHeight;
    }
}

gui::View* FECredits::Character(char const* const name) const {
    return m_pAnimView != nullptr ? m_pAnimView->GetSubview(name) : nullptr;
}

// The guides come from the sides: at the end of a slide a guide may stand a little short of or
// past the layout's point, and either way it has arrived.
bool FECredits::CharactersArrived() const {
    gui::View const* const tamrin = Character(kTamrin);
    gui::View const* const oleska = Character(kOleska);
    return (tamrin == nullptr || tamrin->m_vPos.x >= kTamrinIn) &&
           (oleska == nullptr || oleska->m_vPos.x <= kOleskaIn);
}

bool FECredits::CharactersLeft() const {
    gui::View const* const tamrin = Character(kTamrin);
    gui::View const* const oleska = Character(kOleska);
    return (tamrin == nullptr || tamrin->m_vPos.x <= kTamrinOut) &&
           (oleska == nullptr || oleska->m_vPos.x >= kOleskaOut);
}

// The animation is looked up by name on the view; a missing guide is skipped.
void FECredits::StartAnim(gui::View* const view, char const* const name) {
    if (view != nullptr) {
        view->AddAnimation(view->FindAnim(name));
    }
}

// Showing also marks every timer due and steps once, so each guide gets a body, lips and eyes
// picture at once.
void FECredits::ShowCharacters(bool const show) {
    char const* const anim = show ? "appear" : "disappear";
    StartAnim(Character(kTamrin), anim);
    StartAnim(Character(kOleska), anim);
    if (show) {
        m_fBodyTimer = kBodyDue;
        m_fLipsTimer = kLipsDue;
        m_fEyesTimer = kEyesDue;
        AnimateCharacters(OneFrame());
    }
}

// Any frame outside 0 to 4 hides every picture of the part; a tag with no picture is skipped.
void FECredits::ShowFrame(gui::View* const character, char const* const part, int const frame) {
    gui::View* const pictures = character->GetSubview(part);
    if (pictures == nullptr) {
        return;
    }
    for (int tag = 0; tag < kFrames; ++tag) {
        if (gui::View* const picture = pictures->GetSubviewWithTag(tag)) {
            picture->m_bVisible = tag == frame;
        }
    }
}

// Each timer restarts from 0 rather than carrying over. Example: the lips timer at 0.2 plus a dt
// of 0.1 gives 0.3, which is above 0.25, so the lips change and the timer goes back to 0.
void FECredits::AnimateCharacters(math::Fixed const dt) {
    m_fBodyTimer += dt;
    bool const body = m_fBodyTimer > kBodyTime;
    if (body) {
        m_fBodyTimer = 0;
    }
    m_fLipsTimer += dt;
    bool const lips = m_fLipsTimer > kLipsTime;
    if (lips) {
        m_fLipsTimer = 0;
    }
    m_fEyesTimer += dt;
    bool const eyes = m_fEyesTimer > kEyesTime;
    if (eyes) {
        m_fEyesTimer = 0;
    }
    for (char const* const name : {kOleska, kTamrin}) {
        gui::View* const character = Character(name);
        if (character == nullptr) {
            continue;
        }
        bool const talking = name == kOleska ? m_bOleskaTalking : m_bTamrinTalking;
        if (body) {
            // A silent guide rests on frame 0; only a talking one picks a random body or lips
            // picture.
            ShowFrame(character, "body", talking ? std::rand() % kFrames : 0);
        }
        if (lips) {
            ShowFrame(character, "lips", talking ? std::rand() % kFrames : 0);
        }
        if (eyes) {
            ShowFrame(character, "eyes", m_bEyesFront ? 0 : std::rand() % kFrames);
        }
    }
    // Cleared after every step, whether or not the eyes were due, so the flag counts only when the
    // caller has also made the eyes due.
    m_bEyesFront = false;
}

// Called only while no voice plays, so m_fVoiceTimer counts silent time.
void FECredits::ChooseVO(math::Fixed const dt) {
    m_fVoiceTimer += dt;
    if (m_fVoiceTimer < m_fVoiceDelay) {
        return;
    }
    // The next line waits 3, 4 or 5 s; the body and lips are marked due so the chosen guide starts
    // moving at once.
    m_fVoiceDelay = std::rand() % 3 + 3;
    m_fVoiceTimer = 0;
    m_fBodyTimer = kBodyDue;
    m_fLipsTimer = kLipsDue;
    GameData* const data = GameData::s_pData;
    if (std::rand() % 2 == 0) {
        data->PlayDialogueByID(RandomOf(m_lTamrinVoices), false);
        m_bTamrinTalking = true;
    } else {
        data->PlayDialogueByID(RandomOf(m_lOleskaVoices), false);
        m_bOleskaTalking = true;
    }
}

// Dialogue left over from the previous screen is stopped before the guides appear.
void FECredits::Enter() {
    Arrive();
    GameData::s_pData->StopDialogue();
    if (m_pAnimView != nullptr) {
        m_pAnimView->Enable();
    }
    DebugPrintf(" Entering FECredits\n");
    // The quit path skips kStart, so the lines keep their positions. m_bInterrupted stays set
    // until arrival, which suppresses the greeting.
    if (m_bInterrupted) {
        // Back from the quit question: the guides return to the roll where it was.
        ShowView();
        m_bEyesFront = true;
        ShowCharacters(true);
        AnimateCharacters(OneFrame());
        m_eState = kArriving;
    } else {
        m_eState = kStart;
    }
    m_fVoiceTimer = 0;
    // The first chat line waits 3 to 7 s of silence.
    m_fVoiceDelay = std::rand() % 5 + 3;
}

void FECredits::SendCharactersAway() {
    ShowCharacters(false);
    GameData::s_pData->StopDialogue();
    m_eState = kLeaving;
}

// m_bClosing hides the lines in Render2D for the rest of the visit, until kStart clears it.
void FECredits::Close() {
    m_bClosing = true;
    SendCharactersAway();
}

// Stops drawing every line without marking it as fading, so after the return Roll can fade lines
// in again at their current positions.
void FECredits::Pause() {
    for (unsigned i = 0; i < m_lCredits.m_uiCount; ++i) {
        m_lCredits.m_pData[i]->m_bShown = false;
    }
    SendCharactersAway();
    m_bInterrupted = true;
}

// Scans backwards for the last line that has a text box; lines without one are never moved.
FECredits::Credit* FECredits::LastPlacedCredit() const {
    for (unsigned i = m_lCredits.m_uiCount; i > 0; --i) {
        if (m_lCredits.m_pData[i - 1]->m_pTextBox != nullptr) {
            return m_lCredits.m_pData[i - 1];
        }
    }
    return nullptr;
}

void FECredits::Roll(math::Fixed const dt) {
    // Negative means upwards. Example: at speed 1 with a dt of 1/30, the step is about -1.67 px;
    // sped up, about -3.33 px.
    math::Fixed const step = m_fSpeed * -kRollSpeed * dt;
    m_fScrollTimer += dt;
    // Only the constructor clears the timer and m_bScrolling, so the wait applies to the
    // controller's first roll.
    if (m_fScrollTimer > kRollWait) {
        m_bScrolling = true;
    }
    math::Fixed const fadeTime = kFadeTime / m_fSpeed;
    math::Fixed const enterY = ScreenHeight() - kRollMargin;
    for (unsigned i = 0; i < m_lCredits.m_uiCount; ++i) {
        Credit* const credit = m_lCredits.m_pData[i];
        gui::TextBox* const box = credit->m_pTextBox;
        if (box == nullptr) {
            continue;
        }
        // Advances the box's running fade before its position and state are tested.
        box->Update(dt);
        if (m_bScrolling) {
            Place(box, box->m_vPos.y + step);
        }
        // The fade-out starts only once per line, when it reaches y 60; m_bFading keeps such a
        // line from being faded in again until ResetCredits.
        if (credit->m_bShown && !credit->m_bFading && box->m_vPos.y <= kRollMargin) {
            box->FadeOut(fadeTime, 1, nullptr, nullptr);
            credit->m_bFading = true;
        }
        if (!credit->m_bShown && !credit->m_bFading && box->m_vPos.y <= enterY) {
            box->FadeIn(fadeTime, 1, nullptr, nullptr);
            credit->m_bShown = true;
        }
        // The parent's fade is folded in, so a line counts as gone when either fade reaches zero.
        math::Fixed const opacity =
            box->m_pParent != nullptr ? box->m_color.a * box->m_pParent->GetFade() : box->m_color.a;
        if (credit->m_bFading && opacity <= 0) {
            credit->m_bShown = false;
        }
    }
}

void FECredits::Update(math::Fixed const dt) {
    if (m_pView != nullptr) {
        m_pView->Update(dt);
    }
    if (m_pAnimView != nullptr) {
        m_pAnimView->Update(dt);
    }
    m_bUpdated = true;
    // Checked again after the buttons, because Close or Pause can change whether the view is
    // active.
    if (!ViewActive()) {
        return;
    }
    bool const consoleA = FEConsole::WasAPressed();
    bool const consoleB = FEConsole::WasBPressed();
    ButtonMask const pressed = io::Input::s_uiQueryPressed;
    // The console's A is lit only when the console itself did not register the press.
    if ((pressed & io::kButtonA) != 0 && !consoleA) {
        FEConsole::SelectA(true);
    }
    // B from the pad or the console leaves, unless the guides are already leaving.
    if ((pressed & io::kButtonB) != 0 || consoleB) {
        if (!consoleB) {
            FEConsole::SelectB(true);
        }
        if (m_eState != kLeaving) {
            Close();
        }
    }
    if ((pressed & io::kButtonHome) != 0) {
        PlaySound("PESK_HomeSfx_6");
        Pause();
    }
    if (!ViewActive()) {
        return;
    }
    switch (m_eState) {
        // A fresh visit restacks the lines from the screen height minus 60, with the guides
        // looking to the front as they come in.
        case kStart:
            m_fNextLineY = ScreenHeight() - kRollMargin;
            ResetCredits();
            m_pView->Enable();
            m_bEyesFront = true;
            ShowCharacters(true);
            AnimateCharacters(dt);
            m_bClosing = false;
            m_eState = kArriving;
            break;
        case kArriving:
            if (CharactersArrived()) {
                if (m_bInterrupted) {
                    m_bInterrupted = false;
                } else {
                    GameData::s_pData->PlayDialogueByID(RandomOf(m_lGreetings), false);
                }
                m_eState = kRolling;
            }
            break;
        case kRolling: {
            Roll(dt);
            Credit const* const last = LastPlacedCredit();
            // Closes once the bottom of the last placed line has passed above y 0, or at once when
            // no line was placed.
            if (last == nullptr || last->m_pTextBox->m_vPos.y + last->m_pTextBox->m_fHeight < 0) {
                Close();
            }
            // Both talking flags are cleared while silent, so the guides rest until the next chat
            // line plays.
            if (!GameData::s_pData->IsVoicePlaying()) {
                m_bOleskaTalking = false;
                m_bTamrinTalking = false;
                ChooseVO(dt);
            }
            AnimateCharacters(dt);
            break;
        }
        case kLeaving:
            // Waits for both guides to be out, then goes to the quit question if Home was pressed
            // and to the options otherwise.
            if (CharactersLeft()) {
                if (m_bInterrupted) {
                    HideView();
                    FEConsole::ShowStatic(true);
                    FEConsole::PauseConsole();
                    FrontendState::s_eNextScreen = kScreenQuit;
                } else {
                    Exit();
                }
            }
            break;
        default:
            break;
    }
}

void FECredits::Exit() {
    DebugPrintf("Exiting FECredits\n");
    GameData::s_pData->StopDialogue();
    HideView();
    // Hides every line again before the options return.
    ResetCredits();
    FEConsole::ShowStatic(true);
    FEConsole::PauseConsole();
    FEConsole::ActivateButton(true);
    FrontendState::s_eNextScreen = kScreenOptions;
}

// The guides are drawn last, so they appear in front of the rolling lines.
void FECredits::Render2D() {
    FEScreen::Render2D();
    if (!m_bClosing) {
        for (unsigned i = 0; i < m_lCredits.m_uiCount; ++i) {
            Credit const* const credit = m_lCredits.m_pData[i];
            if (credit->m_bShown && credit->m_pTextBox != nullptr) {
                credit->m_pTextBox->Render(true);
            }
        }
    }
    if (m_pAnimView != nullptr) {
        m_pAnimView->Render(true);
    }
}

// The layout's calls are ignored while the view is inactive or was just entered; every call
// reports as handled.
bool FECredits::Call(char const* const function, gui::Param const*, int) {
    if (!ViewActive() || m_bJustEntered) {
        return true;
    }
    if (str::equals(function, "Speedup", true)) {
        // Speed 2 doubles each roll step and halves each fade.
        m_fSpeed = 2;
    } else if (str::equals(function, "Slowdown", true)) {
        m_fSpeed = 1;
    } else if (str::equals(function, "ResetButtons", true)) {
        FEConsole::DeselectA();
        FEConsole::DeselectB();
    }
    return true;
}
