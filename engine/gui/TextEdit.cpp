// The text entry field: its attributes, activation by touch, the keys it takes, the caret, the
// root slid up while editing and the expose animations.
#include "gui/TextEdit.h"

#include "LayoutText.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/TextBox.h"
#include "gui/TextBox.h"
#include "io/IO_TouchManager.h"
#include "platform/Platform.h"
#include "xml/Element.h"

#include <cstring>

namespace gui {

// At most one field is exposed at a time: Process starts an expose only while this is null, and
// ExposeFinished and the destructor clear it.
TextEdit* TextEdit::s_pExposeObj = nullptr;

namespace {

// The caret of an in-place field and of an exposed one, pixels.
constexpr int kCaretWidth = 2;
// Caret heights of a field edited in place and of one exposed, which is scaled up by kExposeScale.
constexpr int kCaretHeight = 16;
constexpr int kExposedCaretHeight = 30;
// The caret shows for this many frames plus one, then hides as long.
constexpr int kBlinkFrames = 10;
// The dimmed screen behind an expose, and the bar behind the field.
constexpr math::Fixed kDimmed = 0.25;
constexpr int kBarWidth = 480;
constexpr int kBarHeight = 40;
constexpr math::Fixed kBarFade = 0.75;
constexpr math::Fixed kExposeTime = 1;
constexpr math::Fixed kExposeAcceleration = 1.5;
constexpr math::Fixed kExposeScale = 1.5;
// The field's top sits this far above the screen's middle while exposed, the bar lower still.
constexpr int kExposeRaise = 80;
constexpr int kBarRaise = 82;

// UTF-8 continuation bytes look like 10xxxxxx: 0xA9 & 0xC0 is 0x80, so it continues a character,
// while a lead byte 0xC3 gives 0xC0.
bool IsContinuation(char const byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Without a platform the centre of a 320 by 240 screen is used.
math::Vec2D ScreenCentre() {
    grelm::Platform* const platform = grelm::Platform::m_pPlatform;
    if (platform == nullptr) {
        return {160, 120};
    }
    return {math::Fixed(platform->GetScreenWidth(0)) / 2,
            math::Fixed(platform->GetScreenHeight(0)) / 2};
}

// The colour blend animations take three channels, so alpha is dropped.
gfx::Color3 Rgb(gfx::Color4 const& color) {
    return {color.r, color.g, color.b};
}

}  // namespace

// Every member is set before anything reads it; ParseXml and CommonInit free or read m_sFontPath
// and m_sPrompt, so both must start null.
void TextEdit::SetDefaults() {
    m_pTextBox = nullptr;
    m_pCaret = nullptr;
    m_pFont = nullptr;
    m_sFontPath = nullptr;
    m_fTextSize = TextBox::kDefaultTextSize;
    m_bDebugDraw = false;
    m_bNeedsRebuild = false;
    m_bEditTouched = false;
    m_bActive = false;
    m_sText = nullptr;
    m_sPrompt = nullptr;
    m_iLength = 0;
    m_iCapacity = 0;
    m_iMaxLength = kMaxLength;
    m_promptColor = {0, 0, 0, 0};
    m_bPromptColorActive = false;
    m_iTextAlignX = gfx::TextBox::kAlignCenter;
    m_iTextAlignY = gfx::TextBox::kAlignMiddle;
    m_vSavedPos = math::Vec3D::ZERO;
    m_vSavedScreenPos = math::Vec3D::ZERO;
    m_pSavedParent = nullptr;
    m_bExposed = false;
    m_pDimmedRoot = nullptr;
    m_savedColor = {0, 0, 0};
    m_savedRootColor = {0, 0, 0};
    m_fSavedScale = 1;
    m_pExposeBar = nullptr;
    m_iBlinkCounter = 0;
    m_bExpose = false;
    m_bRootSlid = false;
    m_vSavedRootPos = math::Vec2D::ZERO;
    m_exposeColor = {0, 0, 0, math::Fixed::FromRaw(0xE666)};
    m_exposeTextColor = {1, 1, 1, 1};
}

TextEdit::TextEdit(xml::Element* const element, View* const parent) : View(element, parent, false) {
    SetDefaults();
    ParseXml(element);
    // A field without an element or a font still gets a heap path, which MakeTextBox reads and the
    // destructor frees.
    if (m_sFontPath == nullptr) {
        m_sFontPath = str::dup("");
    }
    CommonInit();
    if (element != nullptr) {
        View::ParseXml(element);
    }
    // CommonInit gave the caret the colour before the view attributes were read; it takes m_color
    // again now that they are.
    if (!m_bExpose) {
        m_pCaret->m_bgColor = m_color;
    }
}

TextEdit::TextEdit(char const* const fontPath, math::Fixed const textSize, char const* const prompt,
                   char const* const name, View* const parent)
    : View(name, parent) {
    SetDefaults();
    m_sFontPath = str::dup(fontPath != nullptr ? fontPath : "");
    m_fTextSize = textSize;
    // A null prompt stays null; CommonInit then shows an empty text.
    m_sPrompt = prompt != nullptr ? str::dup(prompt) : nullptr;
    m_promptColor = {1, 1, 1, 1};
    CommonInit();
    m_pTextBox->SetColor(m_promptColor);
}

// An exposed field's bar goes with it while the saved parent lists the bar (a parent being
// deleted may have deleted it already).
TextEdit::~TextEdit() {
    if (s_pExposeObj == this) {
        s_pExposeObj = nullptr;
    }
    if (m_pExposeBar != nullptr && m_pSavedParent != nullptr) {
        Wug::LinkedList const& siblings = m_pSavedParent->m_lChildren;
        if (!siblings.Find(siblings.First(), siblings.End(), m_pExposeBar).IsEnd()) {
            View::Destroy(m_pExposeBar);
        }
        m_pExposeBar = nullptr;
    }
    // The keyboard handler goes before the box and text are freed, so no key can reach a field
    // half taken apart.
    io::Keyboard::UnregisterKeyDownHandler(_KeyHandler, this);
    layout::FreeTextBox(&m_pTextBox, &m_pFont);
    delete m_pCaret;
    m_pCaret = nullptr;
    delete[] m_sText;
    m_sText = nullptr;
    delete[] m_sPrompt;
    m_sPrompt = nullptr;
    delete[] m_sFontPath;
    m_sFontPath = nullptr;
}

View* TextEdit::CreateFromXML(xml::Element* const element, View* const parent) {
    return new TextEdit(element, parent);
}

void TextEdit::ParseXml(xml::Element* const element) {
    if (element == nullptr) {
        return;
    }
    char const* const name = layout::NameOf(element);
    // The flag is only ever set here, never cleared, so a later ParseXml without "expose" keeps an
    // earlier true.
    if (layout::Flag(element, "expose")) {
        m_bExpose = true;
    }
    char const* value = nullptr;
    if ((value = element->GetAttribute("expose_color")) != nullptr) {
        m_exposeColor = ParseColor(value);
    }
    if ((value = element->GetAttribute("expose_text_color")) != nullptr) {
        m_exposeTextColor = ParseColor(value);
    }
    if ((value = element->GetAttribute("font")) == nullptr) {
        DebugPrintf("gui::TextEdit: \"%s\" names no font\n", name);
    }
    delete[] m_sFontPath;
    // A missing font gives an empty path after the debug line, not a null one.
    m_sFontPath = str::dup(value != nullptr ? value : "");
    m_fTextSize = layout::ReadTextSize(element, name);
    if ((value = element->GetAttribute("prompt")) != nullptr) {
        delete[] m_sPrompt;
        m_sPrompt = str::dup(value);
    }
    if ((value = element->GetAttribute("prompt_color")) != nullptr) {
        m_promptColor = ParseColor(value);
        m_bPromptColorActive = true;
    }
    if ((value = element->GetAttribute("debug_draw")) != nullptr) {
        m_bDebugDraw = str::toBool(value);
    }
    layout::ReadTextAlignment(element, &m_iTextAlignX, &m_iTextAlignY);
    if ((value = element->GetAttribute("max_length")) != nullptr) {
        int const limit = str::toInt(value);
        // Only 1 to kMaxLength characters are taken: "0", "-5" or a value above kMaxLength keeps
        // the earlier limit and prints the line.
        if (limit >= 1 && limit <= kMaxLength) {
            m_iMaxLength = limit;
        } else {
            DebugPrintf("gui::TextEdit: \"%s\" has max_length \"%s\"; it takes %d characters\n",
                        name, value, kMaxLength);
        }
    }
}

void TextEdit::CommonInit() {
    m_bRootSlid = false;
    m_iBlinkCounter = 0;
    // Each constructor registers once, so the destructor's one unregistering matches it.
    io::Keyboard::RegisterKeyDownHandler(_KeyHandler, this);
    m_bExposed = false;
    m_bEditTouched = false;
    m_bActive = false;
    m_bNeedsRebuild = false;
    m_iLength = 0;
    m_iCapacity = 0;
    // The box first shows the prompt, or nothing without one.
    m_pTextBox = layout::MakeTextBox(m_sFontPath, m_fTextSize, m_iTextAlignX, m_iTextAlignY,
                                     m_sPrompt != nullptr ? m_sPrompt : "", &m_pFont);
    // Placed in screen space like every widget's drawing.
    m_pTextBox->IgnoreOffset(true);
    // The caret is a separate view with no parent, so its m_vPos is a screen position, which
    // PlaceCaret sets from the field's screen position.
    m_pCaret = new View(static_cast<char const*>(nullptr), nullptr);
    if (m_bExpose) {
        m_pCaret->SetSize(kCaretWidth, kExposedCaretHeight);
        m_pCaret->m_bgColor = {1, 1, 1, 1};
    } else {
        m_pCaret->SetSize(kCaretWidth, kCaretHeight);
        m_pCaret->m_bgColor = m_color;
    }
    m_pCaret->m_vPos = math::Vec3D::ZERO;
    m_pCaret->PositionChanged();
    // It stays hidden until the blink in Process shows it, and only while the field is active.
    m_pCaret->m_bVisible = false;
}

void TextEdit::PositionChanged() {
    // Unlike the text box view, a move sets the box again and asks for a new layout too.
    SizeChanged();
}

void TextEdit::SizeChanged() {
    if (m_pTextBox != nullptr) {
        m_pTextBox->SetBox(Box{0, 0, m_fWidth, m_fHeight});
    }
    m_bNeedsRebuild = true;
}

gfx::Color4 TextEdit::GetColor() const {
    // While the prompt shows, its colour replaces the view's; the result is multiplied channel by
    // channel by the parent's: a white prompt under a parent of (0.5, 0.5, 0.5, 1) draws at (0.5,
    // 0.5, 0.5, 1). An exposed field has no parent, so nothing is multiplied.
    gfx::Color4 color = m_bPromptColorActive ? m_promptColor : m_color;
    if (m_pParent != nullptr) {
        gfx::Color4 const parent = m_pParent->GetColor();
        color = {color.r * parent.r, color.g * parent.g, color.b * parent.b, color.a * parent.a};
    }
    return color;
}

void TextEdit::Process(math::Fixed const dt) {
    Dispatch const dispatch;
    io::TouchManager const* const touch = io::TouchManager::m_pInstance;
    // A touch on the field or its parent marks it; any other touch ends editing through Accept;
    // the first frame without a touch after a marked one starts editing.
    if (BeingTouched(nullptr) || (m_pParent != nullptr && m_pParent->BeingTouched(nullptr))) {
        m_bEditTouched = true;
        // Touched again while the root slides home: the root comes back up.
        View* const root = GetRoot();
        if (root != nullptr && root->m_bSliding && root->m_bTouchableWhileSliding) {
            math::Fixed const y = GetScreenPos().y;
            // The left side is the field's screen y once the root is back at its saved position: y
            // 200, root at -50 and saved at 0 give 250. Still below the edit line, the root is
            // sent back so the field's top lands on kEditLine.
            if (y + m_vSavedRootPos.y - root->m_vPos.y > kEditLine) {
                m_bRootSlid = true;
                root->m_bSliding = true;
                root->m_vSlideTarget = {0, root->m_vPos.y - y + kEditLine};
            }
        }
    } else if (touch != nullptr && touch->m_uiTouchCount != 0) {
        Accept();
        m_bEditTouched = false;
    } else if (m_bEditTouched) {
        if (!m_bExpose) {
            Activate();
        } else if (s_pExposeObj == nullptr) {
            StartExpose();
        }
        m_bEditTouched = false;
    }
    View::Process(dt);
    if (IsDestroyed()) {
        return;
    }
    // Layout is done at most once a frame, after the touch handling, which may have changed the
    // text or box.
    if (m_bNeedsRebuild) {
        m_pTextBox->BuildGeometry();
        m_bNeedsRebuild = false;
    }
    if (m_bActive) {
        if (++m_iBlinkCounter > kBlinkFrames) {
            m_iBlinkCounter = 0;
            m_pCaret->m_bVisible = !m_pCaret->m_bVisible;
        }
        // The caret is placed on every active frame, since the field or its root may be sliding.
        PlaceCaret();
    }
}

void TextEdit::PlaceCaret() {
    math::Vec3D const screen = GetScreenPos();
    // With no text the caret sits just left of the field's screen position; with text it goes 2
    // pixels past the laid-out width scaled by the field: x 100, width 50 and scale 1.5 give 177.
    math::Fixed x = screen.x - (m_bExpose ? 4 : 2);
    if (m_iLength > 0) {
        x = screen.x + m_pTextBox->GetWidth() * m_vScale.x + 2;
    }
    m_pCaret->m_vPos = {x, screen.y + 2, m_pCaret->m_vPos.z};
    m_pCaret->PositionChanged();
}

// A field low on the screen brings its top up to the edit line by sliding its root.
void TextEdit::Activate() {
    View* const root = GetRoot();
    math::Fixed const y = GetScreenPos().y;
    // Only a field whose top is below the edit line moves it: the root slides by kEditLine - y, so
    // the field's top ends on the edit line; x always goes to 0.
    if (root != nullptr && y > kEditLine) {
        m_bRootSlid = true;
        // Accept slides the root back to this position.
        m_vSavedRootPos = {root->m_vPos.x, root->m_vPos.y};
        root->m_bSliding = true;
        root->m_vSlideTarget = {0, root->m_vPos.y - y + kEditLine};
    }
    io::Keyboard::Show(GetText());
    m_bActive = true;
    if (!m_pCaret->m_bOnTop) {
        m_pCaret->SetOnTop();
    }
}

Animation::Instance* TextEdit::Run(View* const view, Animation* const animation) {
    // The animation is handed to a shared pointer here; every expose animation takes the same time
    // and acceleration.
    Wug::sptr<Animation> const shared(animation);
    shared->SetDuration(kExposeTime);
    shared->SetAcceleration(kExposeAcceleration);
    return view->AddAnimation(shared);
}

math::Vec2D TextEdit::ExposedPosition() const {
    math::Vec2D const centre = ScreenCentre();
    // Centred on the screen by the unscaled size and raised by kExposeRaise: a 200 by 30 field on
    // a 320 by 240 screen goes to (60, 25).
    return {centre.x - m_fWidth / 2, centre.y - m_fHeight / 2 - kExposeRaise};
}

void TextEdit::StartExpose() {
    s_pExposeObj = this;
    // Parent, positions and scale are saved so ExposeFinished and Accept can put the field back.
    m_pSavedParent = m_pParent;
    m_vSavedScreenPos = GetScreenPos();
    m_vSavedPos = m_vPos;
    m_fSavedScale = m_vScale.x;
    m_bExposed = true;
    bool const prompt = m_bPromptColorActive;
    // The colour is taken with the prompt colour off, so the tint animates from and back to the
    // view's own colour.
    m_bPromptColorActive = false;
    m_savedColor = Rgb(GetColor());
    m_bPromptColorActive = prompt;
    // Only a field in a tree dims the tree; the root is found anew for every expose.
    m_pDimmedRoot = m_pParent != nullptr ? m_pParent->GetTrueRoot() : nullptr;
    if (m_pDimmedRoot != nullptr) {
        m_savedRootColor = Rgb(m_pDimmedRoot->GetColor());
        auto* const dim = new ColorBlendAnim;
        dim->m_start = m_savedRootColor;
        dim->m_end = {kDimmed, kDimmed, kDimmed};
        Run(m_pDimmedRoot, dim);
    }
    auto* const tint = new ColorBlendAnim;
    tint->m_start = m_savedColor;
    tint->m_end = Rgb(m_exposeTextColor);
    Run(this, tint);
    math::Vec2D const centre = ScreenCentre();
    if (m_pParent != nullptr) {
        View* const bar = new View(static_cast<char const*>(nullptr), nullptr);
        bar->m_bgColor = m_exposeColor;
        // The bar starts fully transparent and fades in with the field.
        bar->m_color.a = 0;
        bar->ColorChanged();
        bar->m_vPos = {0, centre.y - m_fHeight * 3 / 4 - kBarRaise, 0};
        bar->PositionChanged();
        bar->SetSize(kBarWidth, kBarHeight);
        bar->FadeIn(kBarFade, kExposeAcceleration, nullptr, nullptr);
        bar->SetOnTop();
        // The bar is listed before the field in the parent's children, which the destructor checks
        // before destroying it.
        m_pParent->AddSubviewBefore(bar, this);
        // Placed in screen coordinates, as the field is while exposed.
        bar->m_pParent = nullptr;
        m_pExposeBar = bar;
    }
    if (!m_pCaret->m_bOnTop) {
        m_pCaret->SetOnTop();
    }
    m_pCaret->m_bVisible = false;
    auto* const slide = new SlideAnim;
    slide->m_vStart = {m_vSavedScreenPos.x, m_vSavedScreenPos.y};
    slide->m_vEnd = ExposedPosition();
    Run(this, slide);
    auto* const scale = new ScaleAnim;
    scale->m_vStart = {m_fSavedScale, m_fSavedScale};
    scale->m_vEnd = {m_fSavedScale * kExposeScale, m_fSavedScale * kExposeScale};
    Wug::sptr<Animation> const scaling(scale);
    Run(this, scale);
    // Editing starts only when the scaling up ends, so keys typed during the animation are
    // ignored.
    RegisterAnimFinishedCallback(scaling, _ExposeEntered, this);
    // With no parent the field's position is a screen position, which the slide starting from the
    // saved screen position needs.
    m_pParent = nullptr;
    m_bNeedsRebuild = true;
    if (!m_bOnTop) {
        SetOnTop();
    }
    io::Keyboard::Show(GetText());
}

void TextEdit::Accept() {
    // Only an exposed field animates back; Accept runs on every touch outside the field, so
    // everything below also runs when nothing is being edited.
    if (m_bExposed && m_bExpose) {
        if (m_pDimmedRoot != nullptr) {
            auto* const undim = new ColorBlendAnim;
            // The undim starts from the root's current colour, so an Accept during the dimming
            // blends back from wherever it reached.
            undim->m_start = Rgb(m_pDimmedRoot->GetColor());
            undim->m_end = m_savedRootColor;
            Run(m_pDimmedRoot, undim);
        }
        auto* const tint = new ColorBlendAnim;
        tint->m_start = Rgb(m_exposeTextColor);
        tint->m_end = m_savedColor;
        Run(this, tint);
        auto* const slide = new SlideAnim;
        slide->m_vStart = ExposedPosition();
        slide->m_vEnd = {m_vSavedScreenPos.x, m_vSavedScreenPos.y};
        Wug::sptr<Animation> const sliding(slide);
        Run(this, slide);
        auto* const scale = new ScaleAnim;
        // The scale starts from its current value for the same reason, and ends at the saved
        // scale.
        scale->m_vStart = m_vScale;
        scale->m_vEnd = {m_fSavedScale, m_fSavedScale};
        Run(this, scale);
        if (m_pExposeBar != nullptr) {
            m_pExposeBar->FadeOut(kBarFade, kExposeAcceleration, nullptr, nullptr);
        }
        // The field gets its parent back only when the slide ends, so until then it stays in
        // screen coordinates.
        RegisterAnimFinishedCallback(sliding, _ExposeFinished, this);
        m_bNeedsRebuild = true;
        m_bExposed = false;
        m_pCaret->m_bVisible = false;
    }
    // A root still on its way keeps the flag; a later Accept slides it home.
    View* const root = GetRoot();
    if (m_bRootSlid && root != nullptr && !root->m_bSliding) {
        m_bRootSlid = false;
        // Touchable while sliding lets Process send the root back up if the field is touched
        // during the slide home.
        root->m_bTouchableWhileSliding = true;
        root->m_bSliding = true;
        root->m_vSlideTarget = m_vSavedRootPos;
    }
    io::Keyboard::Hide();
    m_bActive = false;
    if (!m_bExpose) {
        m_pCaret->RemoveFromOnTop();
    }
}

void TextEdit::RemovePrompt() {
    m_bPromptColorActive = false;
    // The prompt string itself is kept, but nothing shows it again.
    m_pTextBox->SetText("");
    m_bNeedsRebuild = true;
}

void TextEdit::ExposeEntered(View*) {
    // Only now do keys reach the field; KeyHandler ignores them while inactive.
    m_bActive = true;
}

void TextEdit::_ExposeEntered(View* const view, void* const user) {
    static_cast<TextEdit*>(user)->ExposeEntered(view);
}

void TextEdit::ExposeFinished(View*) {
    // The saved local position is restored together with the parent, since the slide ended at the
    // matching screen position.
    m_pParent = m_pSavedParent;
    m_vPos = m_vSavedPos;
    if (s_pExposeObj == this) {
        s_pExposeObj = nullptr;
    }
    // A bar exists only when the field had a parent at expose, so it is destroyed only with the
    // parent back.
    if (m_pParent != nullptr && m_pExposeBar != nullptr) {
        m_pExposeBar->RemoveFromOnTop();
        View::Destroy(m_pExposeBar);
    }
    m_pExposeBar = nullptr;
    m_pCaret->RemoveFromOnTop();
    RemoveFromOnTop();
}

void TextEdit::_ExposeFinished(View* const view, void* const user) {
    static_cast<TextEdit*>(user)->ExposeFinished(view);
}

void TextEdit::KeyHandler(io::Keyboard::KeyType const type, int const key) {
    // Key types other than these three are ignored.
    if (!m_bActive) {
        return;
    }
    switch (type) {
        case io::Keyboard::kCharacter:
            Append(key);
            break;
        case io::Keyboard::kBackspace:
            DropLastCharacter();
            break;
        case io::Keyboard::kEnter:
            Accept();
            break;
    }
}

void TextEdit::_KeyHandler(io::Keyboard::KeyType const type, int const key, void* const user) {
    static_cast<TextEdit*>(user)->KeyHandler(type, key);
}

int TextEdit::CountCharacters() const {
    int characters = 0;
    for (int i = 0; i < m_iLength; ++i) {
        // Only lead bytes are counted: "aé", bytes 61 C3 A9, has 2 characters.
        characters += IsContinuation(m_sText[i]) ? 0 : 1;
    }
    return characters;
}

// A code beyond one byte is stored as UTF-8, which is what the text box reads; codes outside
// 1 to 0xFFFF, and characters past the limit, are not taken.
void TextEdit::Append(int const key) {
    // The limit is in characters, not bytes, so a three-byte character counts as one.
    if (key <= 0 || key > 0xFFFF || CountCharacters() >= m_iMaxLength) {
        return;
    }
    if (m_bPromptColorActive) {
        RemovePrompt();
    }
    char bytes[3];
    int count = 1;
    if (key < 0x80) {
        bytes[0] = static_cast<char>(key);
    } else if (key < 0x800) {
        // Two bytes for codes below 0x800: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
        bytes[0] = static_cast<char>(0xC0 | key >> 6);
        bytes[1] = static_cast<char>(0x80 | (key & 0x3F));
        count = 2;
    } else {
        bytes[0] = static_cast<char>(0xE0 | key >> 12);
        bytes[1] = static_cast<char>(0x80 | (key >> 6 & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (key & 0x3F));
        count = 3;
    }
    if (m_sText == nullptr) {
        m_iCapacity = 8;
        m_sText = new char[m_iCapacity];
    }
    // The buffer doubles until the text, the new bytes and the terminator fit: a length of 6 plus
    // 2 bytes plus 1 needs 9, so 8 grows to 16.
    if (m_iLength + count + 1 >= m_iCapacity) {
        int capacity = m_iCapacity;
        while (m_iLength + count + 1 >= capacity) {
            capacity *= 2;
        }
        char* const grown = new char[capacity];
        // The terminator is copied as well: length + 1 bytes.
        std::memcpy(grown, m_sText, static_cast<std::size_t>(m_iLength) + 1);
        delete[] m_sText;
        m_sText = grown;
        m_iCapacity = capacity;
    }
    std::memcpy(m_sText + m_iLength, bytes, static_cast<std::size_t>(count));
    m_iLength += count;
    m_sText[m_iLength] = '\0';
    m_pTextBox->SetText(m_sText);
    m_bNeedsRebuild = true;
}

// The prompt does not come back when the text empties.
void TextEdit::DropLastCharacter() {
    if (m_iLength == 0) {
        return;
    }
    do {
        --m_iLength;
    } while (m_iLength > 0 && IsContinuation(m_sText[m_iLength]));
    m_sText[m_iLength] = '\0';
    m_pTextBox->SetText(m_sText);
    m_bNeedsRebuild = true;
}

void TextEdit::Render(bool const children) const {
    if (!m_bVisible) {
        return;
    }
    View::Render(false);
    // The transform is set before DebugDraw, so the outline follows the field while it slides and
    // scales.
    m_pTextBox->SetTransform(GetTransformationMatrix(true));
    if (m_bDebugDraw) {
        m_pTextBox->DebugDraw();
    }
    m_pTextBox->SetColor(GetColor());
    m_pTextBox->Draw();
    if (children) {
        RenderChildren();
    }
}

}  // namespace gui
