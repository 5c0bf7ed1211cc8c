// The widgets on a real GL context with the sample title: each widget's layout attributes
// against its fields and what it queues, the text edit driven by touches and injected keys, the
// expose mode, the passport screen in both languages compared with golden/, and its button
// reaching the controller.
#include "RenderFixture.h"

#include "core/TextTable.h"
#include "ent/PropertyStream.h"
#include "gfx/Font.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "gfx/TextBox.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "gui/Image.h"
#include "gui/SpriteView.h"
#include "gui/TextBox.h"
#include "gui/TextEdit.h"
#include "io/IO_Keyboard.h"

#include <string>
#include <vector>

namespace guitest {
namespace {

using gui::View;
using math::Fixed;

class WidgetTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        grelm::Platform::m_pPlatform->m_sMissingImagePath = "stock/missingimage.png";
        grelm::TextTable::Load("Font/text.csv", "ENGLISH");
    }

    template <typename T>
    T* Widget(View* const root, char const* const name) {
        T* const widget = dynamic_cast<T*>(root->GetSubview(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // A finger down on (x, y) and lifted: a text field becomes active in the frame after.
    void Tap(View* const root, int const x, int const y) {
        Touch(x, y);
        Frames(root, 3);
        Lift();
        Frames(root, 2);
    }

    static void Type(char const* const text) {
        for (char const* c = text; *c != '\0'; ++c) {
            io::Keyboard::KeyPressed(static_cast<unsigned char>(*c));
        }
    }
};

// ---- Image ----

TEST_F(WidgetTest, ImageAttributes) {
    struct Case {
        char const* attributes;
        char const* path;     // the texture the image shows
        Fixed width, height;  // the view's size
        Fixed quadWidth, quadHeight;
        Fixed u0;           // where the picture starts in the texture
        char const* debug;  // a debug line the layout must give, or ""
    };
    Case const cases[] = {
        {"image=\"images/flag.png\"", "images/flag.png", 48, 32, 48, 32, 0, ""},
        {"image=\"images/compass.png\" subimage=\"32,0,16,16\"", "images/compass.png", 16, 16, 16,
         16, 0.5, ""},
        {"atlas=\"atlas/passport_#LANGUAGE.xml\" image=\"flag\"", "atlas/passport_ENGLISH.png", 48,
         32, 48, 32, Fixed(56) / 128, ""},
        // Found along the first children of a group; a sub-image beside an atlas does nothing.
        {"atlas=\"atlas/passport_ENGLISH.xml\" image=\"button\" subimage=\"0,0,8,8\"",
         "atlas/passport_ENGLISH.png", 48, 24, 48, 24, Fixed(56) / 128, ""},
        // The view's box grows; the picture keeps its size.
        {"image=\"images/flag.png\" size=\"100,100\"", "images/flag.png", 100, 100, 48, 32, 0, ""},
        // Only the first mark of a picture path names the language.
        {"image=\"a/#LANGUAGE/b_#LANGUAGE.png\"", "a/ENGLISH/b_#LANGUAGE.png", 64, 64, 64, 64, 0,
         ""},
        // Damaged: the missing image at its own size, and a line for the maintainers.
        {"", "", 64, 64, 64, 64, 0, "names no picture"},
        {"atlas=\"atlas/none.xml\" image=\"flag\"", "", 64, 64, 64, 64, 0, "gives no texture"},
        {"atlas=\"atlas/passport_ENGLISH.xml\" image=\"Flag\"", "", 64, 64, 64, 64, 0,
         "has no entry \"Flag\""},
        // The group's own name finds the group, whose first child holds no rectangle.
        {"atlas=\"atlas/passport_ENGLISH.xml\" image=\"buttons\"", "", 64, 64, 64, 64, 0,
         "entry \"buttons\" of the atlas atlas/passport_ENGLISH.xml has no area"},
        {"image=\"images/flag.png\" subimage=\"1,2\"", "images/flag.png", 48, 32, 48, 32, 0,
         "needs x,y,width,height"},
        {"image=\"images/flag.png\" subimage=\"0,0,-8,8\"", "images/flag.png", 48, 32, 48, 32, 0,
         "needs x,y,width,height"},
    };
    for (Case const& c : cases) {
        support::ClearCaptured();
        View* const root =
            Load(std::string("<view><image name=\"i\" ") + c.attributes + "/></view>");
        auto* const image = Widget<gui::Image>(root, "i");
        ASSERT_NE(image, nullptr) << c.attributes;
        EXPECT_STREQ(image->GetImagePath(), c.path) << c.attributes;
        EXPECT_EQ(image->m_fWidth, c.width) << c.attributes;
        EXPECT_EQ(image->m_fHeight, c.height) << c.attributes;
        EXPECT_EQ(image->m_pQuad->m_fWidth, c.quadWidth) << c.attributes;
        EXPECT_EQ(image->m_pQuad->m_fHeight, c.quadHeight) << c.attributes;
        EXPECT_EQ(image->m_pQuad->m_fU0, c.u0) << c.attributes;
        if (c.debug[0] != '\0') {
            EXPECT_NE(Debug().find(c.debug), std::string::npos) << c.attributes << Debug();
        }
    }
}

// The quad is queued whenever the view is visible and its alpha is not negative; "set subimage"
// changes what is drawn, not the view; SetImage takes the new picture's size.
TEST_F(WidgetTest, ImageDrawingSubImageAndSwapping) {
    View* const root = Load(
        "<view><image name=\"i\" image=\"images/compass.png\" subimage=\"0,0,32,32\">"
        "<event type=\"Small\" do=\"set subimage 0 0 8 8\"/>"
        "<event type=\"Short\" do=\"set subimage 0 0\"/></image></view>");
    auto* const image = Widget<gui::Image>(root, "i");
    struct Case {
        Fixed alpha;
        size_t queued;
    };
    for (Case const& c : {Case{1, 1}, Case{0, 1}, Case{-0.01, 0}}) {
        image->m_color.a = c.alpha;
        root->Render(true);
        EXPECT_EQ(TakeQueued().size(), c.queued) << c.alpha.ToFloat();
    }
    image->m_color.a = 1;
    root->Render(true);
    EXPECT_EQ(TakeQueued(), std::vector<gfx::Renderable*>{image->m_pQuad});

    image->TriggerEvent("Small", false, 1);
    EXPECT_EQ(image->m_pQuad->m_fWidth, 8);
    EXPECT_EQ(image->m_fWidth, 32);
    image->TriggerEvent("Short", false, 1);
    EXPECT_EQ(image->m_pQuad->m_fWidth, 8);
    EXPECT_NE(Debug().find("set subimage on \"i\" needs 4 arguments, has 2"), std::string::npos);

    image->SetImage("images/flag.png");
    EXPECT_EQ(image->m_fWidth, 48);
    EXPECT_EQ(image->m_fHeight, 32);
    EXPECT_EQ(image->m_pQuad->m_fWidth, 48);
    EXPECT_EQ(image->m_pQuad->GetTexture(), image->GetTexture());
    EXPECT_EQ(image->m_pQuad->m_fU1, image->GetTexture()->GetPadX());
}

// An image from no element has no quad and draws nothing until it is given a picture.
TEST_F(WidgetTest, AnImageOfNoElementDrawsOnlyOnceItHasAPicture) {
    View* const image = View::CreateFromType("image");
    ASSERT_NE(image, nullptr);
    image->Render(true);
    EXPECT_TRUE(TakeQueued().empty());
    static_cast<gui::Image*>(image)->SetImage("images/flag.png");
    image->Render(true);
    EXPECT_EQ(TakeQueued().size(), 1u);
    EXPECT_EQ(image->m_fWidth, 48);
    delete image;
}

// ---- Text box ----

TEST_F(WidgetTest, TextBoxAttributes) {
    struct Case {
        char const* attributes;
        Fixed size;
        int alignX, alignY;
        int lineSpacing;
        bool debugDraw;
        char const* debug;
    };
    Case const cases[] = {
        {"font=\"Font/Sans\" text_size=\"16.5\"", 16.5, 0, 3, 0, false, ""},
        {"font=\"Font/Sans\" text_size=\"16\" text_align_x=\"LEFT\" text_align_y=\"top\"", 16, 1, 4,
         0, false, ""},
        {"font=\"Font/Sans\" text_size=\"16\" text_align_x=\"right\" text_align_y=\"bottom\" "
         "line_spacing=\"4\" debug_draw=\"true\"",
         16, 2, 5, 4, true, ""},
        // "middle" is not a word of layouts; the value stays centre.
        {"font=\"Font/Sans\" text_size=\"16\" text_align_x=\"middle\" text_align_y=\"middle\"", 16,
         0, 3, 0, false, ""},
        {"font=\"Font/Sans\"", 10, 0, 3, 0, false, "has no text_size above 0"},
        {"font=\"Font/Sans\" text_size=\"0\"", 10, 0, 3, 0, false, "has no text_size above 0"},
        {"text_size=\"16\"", 16, 0, 3, 0, false, "names no font"},
    };
    for (Case const& c : cases) {
        support::ClearCaptured();
        View* const root = Load(std::string("<view><textbox name=\"t\" text=\"TXT_TITLE\" ") +
                                c.attributes + "/></view>");
        auto* const text = Widget<gui::TextBox>(root, "t");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetTextSize(), c.size) << c.attributes;
        EXPECT_EQ(text->m_pTextBox->m_iHorizontalAlignment, c.alignX) << c.attributes;
        EXPECT_EQ(text->m_pTextBox->m_iVerticalAlignment, c.alignY) << c.attributes;
        EXPECT_EQ(text->m_pTextBox->m_iLineSpacing, c.lineSpacing) << c.attributes;
        EXPECT_EQ(text->GetDebugDraw(), c.debugDraw) << c.attributes;
        EXPECT_STREQ(text->m_pTextBox->m_sText, "Globetrotter") << c.attributes;
        if (c.debug[0] != '\0') {
            EXPECT_NE(Debug().find(c.debug), std::string::npos) << c.attributes << Debug();
        }
    }
}

// The view's size is the layout box; any number of changes in a frame cost one layout, at the
// next Process; a move needs none.
TEST_F(WidgetTest, TextBoxLaysOutOncePerFrameInTheViewsBox) {
    View* const root = Load(
        "<view><textbox name=\"t\" size=\"200,40\" font=\"Font/Sans\" text_size=\"16\" "
        "text=\"TXT_WELCOME\"/><textbox name=\"bare\" font=\"Font/Sans\" text_size=\"16\" "
        "text=\"TXT_WELCOME\" pos=\"5,0\"/></view>");
    auto* const text = Widget<gui::TextBox>(root, "t");
    EXPECT_EQ(text->m_pTextBox->m_box.right, 200);
    EXPECT_EQ(text->m_pTextBox->m_box.bottom, 40);
    EXPECT_TRUE(text->NeedsRebuild());
    Frame(root);
    EXPECT_FALSE(text->NeedsRebuild());
    EXPECT_EQ(text->m_pTextBox->m_iLineCount, 1);
    text->SetText("TXT_TITLE");
    text->SetText("TXT_CONTINENTS");
    text->SetTextAlignY(gfx::TextBox::kAlignTop);
    EXPECT_EQ(text->m_pTextBox->m_iLineCount, 1);
    Frame(root);
    EXPECT_FALSE(text->NeedsRebuild());
    EXPECT_GT(text->m_pTextBox->m_iLineCount, 2);
    text->m_vPos.x = 30;
    text->PositionChanged();
    EXPECT_FALSE(text->NeedsRebuild());
    // Drawn with the view's transform and colour.
    root->Render(true);
    EXPECT_EQ(text->m_pTextBox->m_vTranslation, (math::Vec2D{30, 0}));
    EXPECT_FALSE(TakeQueued().empty());
    // Without a size the box is the parent's size, passed on by the position, with no layout.
    auto* const bare = Widget<gui::TextBox>(root, "bare");
    EXPECT_EQ(bare->m_pTextBox->m_box.right, 320);
    EXPECT_FALSE(bare->NeedsRebuild());
}

// A text box and an image placed far beyond the screen are drawn at the position limit; the
// text box's parent takes its translation past the last half pixel of 16.16, which the glyphs'
// rounding to a whole pixel wraps round.
TEST_F(WidgetTest, FarPositionsDrawAtTheLimit) {
    View* const root = Load(
        "<view><view x=\"0.5\"><textbox name=\"t\" x=\"40000\" y=\"-40000\" size=\"200,40\" "
        "font=\"Font/Sans\" text_size=\"16\" text=\"TXT_WELCOME\"/></view>"
        "<image name=\"i\" pos=\"40000,40000\" image=\"images/compass.png\"/></view>");
    EXPECT_EQ(Widget<gui::TextBox>(root, "t")->m_vPos, (math::Vec3D{32767, -32767, 0}));
    EXPECT_EQ(Widget<gui::Image>(root, "i")->m_vPos, (math::Vec3D{32767, 32767, 0}));
    EXPECT_NE(Debug().find("\"t\" has x \"40000\""), std::string::npos) << Debug();
    EXPECT_NE(Debug().find("\"i\" has pos \"40000,40000\""), std::string::npos) << Debug();
    Frame(root);
    support::DrawFrame([root] { root->Render(true); });
}

// ---- Sprite view ----

TEST_F(WidgetTest, SpriteViewTakesItsSpritesSizeAndAnimation) {
    View* const root = Load(
        "<view><sprite name=\"mill\" sprite_path=\"sprites/windmill.anim\" x=\"10\" y=\"20\"/>"
        "<sprite name=\"still\" sprite_path=\"sprites/windmill.anim\" sprite_anim=\"still\">"
        "<event type=\"Spin\" do=\"set sprite_anim spin\"/>"
        "<event type=\"Nothing\" do=\"set sprite_anim\"/></sprite>"
        "<sprite name=\"lost\" sprite_path=\"sprites/none.anim\"/><sprite name=\"none\"/></view>");
    auto* const mill = Widget<gui::SpriteView>(root, "mill");
    ASSERT_NE(mill->m_pSprite, nullptr);
    Box const box = mill->m_pSprite->GetBox();
    EXPECT_EQ(mill->m_fWidth, Fixed((box.right - box.left + 0.5).ToInt()));
    EXPECT_EQ(mill->m_fHeight, Fixed((box.bottom - box.top + 0.5).ToInt()));
    EXPECT_EQ(mill->GetDrawOffset(), (math::Vec3D{mill->m_fWidth / 2, mill->m_fHeight / 2, 0}));

    auto* const still = Widget<gui::SpriteView>(root, "still");
    int const stillAnim = still->m_pSprite->GetAnimIndex("still");
    EXPECT_EQ(static_cast<int>(still->m_pSprite->GetCurrentAnim(0)), stillAnim);
    EXPECT_NE(static_cast<int>(mill->m_pSprite->GetCurrentAnim(0)), stillAnim);
    still->TriggerEvent("Spin", false, 1);
    EXPECT_EQ(static_cast<int>(still->m_pSprite->GetCurrentAnim(0)),
              still->m_pSprite->GetAnimIndex("spin"));
    EXPECT_STREQ(still->GetSpriteAnim(), "spin");
    still->TriggerEvent("Nothing", false, 1);
    EXPECT_NE(Debug().find("set sprite_anim on \"still\" needs an animation name"),
              std::string::npos);
    // SetSprite starts the kept name again on the new sprite.
    still->SetSprite("sprites/windmill.anim");
    EXPECT_EQ(static_cast<int>(still->m_pSprite->GetCurrentAnim(0)),
              still->m_pSprite->GetAnimIndex("spin"));

    // The offset applies only while drawing; a hidden view's sprite still plays.
    root->Render(true);
    EXPECT_EQ(mill->m_pSprite->m_fX, 0);
    EXPECT_EQ(mill->m_pSprite->m_fY, 0);
    EXPECT_FALSE(TakeQueued().empty());
    mill->m_bVisible = false;
    unsigned const frame = mill->m_pSprite->GetCurrentFrame(0);
    for (int i = 0; i < 30 && mill->m_pSprite->GetCurrentFrame(0) == frame; ++i) {
        mill->Process(Fixed(1) / 30);
    }
    EXPECT_NE(mill->m_pSprite->GetCurrentFrame(0), frame);

    // A pack that cannot be read gives an empty sprite; no path gives none.
    EXPECT_EQ(Widget<gui::SpriteView>(root, "lost")->m_fWidth, 0);
    EXPECT_EQ(Widget<gui::SpriteView>(root, "none")->m_pSprite, nullptr);
    EXPECT_NE(Debug().find("\"lost\" shows the sprite pack sprites/none.anim, which has nothing"),
              std::string::npos);
    EXPECT_NE(Debug().find("\"none\" has no sprite_path"), std::string::npos);
    root->Render(true);
    Frame(root);
}

// The view's "sprite_anim" property names the sprite's first animation while the view names
// none; a name the view holds is its own; without a sprite an empty name stays empty.
TEST_F(WidgetTest, SpriteAnimPropertyFallsBackToTheFirstAnimation) {
    View* const root = Load(
        "<view><sprite name=\"plain\" sprite_path=\"sprites/windmill.anim\"/>"
        "<sprite name=\"still\" sprite_path=\"sprites/windmill.anim\" sprite_anim=\"still\"/>"
        "<sprite name=\"none\"/></view>");
    struct Case {
        char const* view;
        char const* anim;
    } const cases[] = {
        {"plain", "spin"},
        {"still", "still"},
        {"none", ""},
    };
    for (Case const& c : cases) {
        ent::PropertyStream stream(ent::PropertyStream::kCollect);
        Widget<gui::SpriteView>(root, c.view)->Serialize(&stream);
        ent::Property* const property = stream.GetProperty("sprite_anim");
        ASSERT_NE(property, nullptr) << c.view;
        char text[ent::Property::kTextSize];
        property->GetString(text, sizeof(text));
        EXPECT_STREQ(text, c.anim) << c.view;
    }
}

// ---- Text edit ----

constexpr char kField[] =
    "<view size=\"full\" is_root=\"true\"><view name=\"box\" x=\"20\" y=\"%d\" size=\"200,24\">"
    "<textedit name=\"field\" size=\"200,24\" font=\"Font/Sans\" text_size=\"16\" "
    "text_align_x=\"left\" color=\"10,20,30\" %s/></view></view>";

std::string FieldLayout(int const y, char const* const attributes) {
    char text[512];
    std::snprintf(text, sizeof(text), kField, y, attributes);
    return text;
}

TEST_F(WidgetTest, TextEditTakesKeysOnlyWhileActive) {
    View* const root =
        Load(FieldLayout(60, "prompt=\"TXT_NAME_PROMPT\" prompt_color=\"150,150,150\""));
    auto* const field = Widget<gui::TextEdit>(root, "field");
    EXPECT_TRUE(field->IsPromptShown());
    EXPECT_STREQ(field->m_pTextBox->m_sText, "Type your name");
    EXPECT_NEAR(field->GetColor().r.ToFloat(), 150 / 255.0, 1e-4);
    Type("no");
    EXPECT_STREQ(field->GetText(), "");
    Tap(root, 40, 70);
    ASSERT_TRUE(field->IsActive());

    // Characters replace the prompt and show in the field's colour; the array grows from 8 to
    // 16 bytes with the seventh.
    struct Step {
        char const* keys;  // '<' is backspace
        char const* text;
        int capacity;
    };
    Step const steps[] = {
        {"A", "A", 8}, {"dventu", "Adventu", 16}, {"<<", "Adven", 16}, {"<<<<<<", "", 16},
        {"<", "", 16}, {"Zo", "Zo", 16},
    };
    for (Step const& step : steps) {
        for (char const* key = step.keys; *key != '\0'; ++key) {
            if (*key == '<') {
                io::Keyboard::BackspacePressed();
            } else {
                io::Keyboard::KeyPressed(*key);
            }
        }
        EXPECT_STREQ(field->GetText(), step.text) << step.keys;
        EXPECT_EQ(field->GetCapacity(), step.capacity) << step.keys;
    }
    EXPECT_FALSE(field->IsPromptShown());
    EXPECT_NEAR(field->GetColor().r.ToFloat(), 10 / 255.0, 1e-4);
    // A code beyond one byte is stored as UTF-8; backspace takes the whole character.
    io::Keyboard::KeyPressed(0xE9);
    EXPECT_STREQ(field->GetText(), "Zo\xC3\xA9");
    Frame(root);
    EXPECT_STREQ(field->m_pTextBox->m_sText, "Zo\xC3\xA9");
    io::Keyboard::BackspacePressed();
    EXPECT_STREQ(field->GetText(), "Zo");

    // Enter accepts: the field takes no more keys.
    io::Keyboard::EnterPressed();
    EXPECT_FALSE(field->IsActive());
    Type("x");
    EXPECT_STREQ(field->GetText(), "Zo");
}

TEST_F(WidgetTest, TextEditLengthLimit) {
    struct Case {
        char const* attributes;
        int limit;
        char const* debug;
    };
    Case const cases[] = {
        {"max_length=\"3\"", 3, ""},
        {"", gui::TextEdit::kMaxLength, ""},
        {"max_length=\"0\"", gui::TextEdit::kMaxLength, "has max_length \"0\""},
        {"max_length=\"-2\"", gui::TextEdit::kMaxLength, "has max_length \"-2\""},
        {"max_length=\"many\"", gui::TextEdit::kMaxLength, "has max_length \"many\""},
        {"max_length=\"256\"", gui::TextEdit::kMaxLength, "has max_length \"256\""},
    };
    std::string const many(300, 'x');
    for (Case const& c : cases) {
        support::ClearCaptured();
        View* const root = Load(FieldLayout(60, c.attributes));
        auto* const field = Widget<gui::TextEdit>(root, "field");
        EXPECT_EQ(field->GetMaxLength(), c.limit) << c.attributes;
        Tap(root, 40, 70);
        Type(many.c_str());
        EXPECT_EQ(field->GetLength(), c.limit) << c.attributes;
        io::Keyboard::BackspacePressed();
        io::Keyboard::KeyPressed(0x20AC);
        EXPECT_EQ(field->GetLength(), c.limit + 2) << c.attributes;
        if (c.debug[0] != '\0') {
            EXPECT_NE(Debug().find(c.debug), std::string::npos) << c.attributes << Debug();
        }
        Release(root);
        delete root;
    }
}

// The caret is hidden for the first 11 active frames, then blinks with a period of 22, after
// the text; a tap elsewhere accepts and takes it off the on-top list.
TEST_F(WidgetTest, TextEditCaretBlinksAfterTheText) {
    View* const root = Load(FieldLayout(60, ""));
    auto* const field = Widget<gui::TextEdit>(root, "field");
    View const* const caret = field->GetCaret();
    Touch(40, 70);
    Frames(root, 3);
    Lift();
    Frame(root);
    EXPECT_FALSE(field->IsActive());
    std::string shown;
    for (int i = 0; i < 44; ++i) {
        Frame(root);
        shown += caret->m_bVisible ? '1' : '0';
    }
    EXPECT_EQ(shown, std::string(10, '0') + std::string(11, '1') + std::string(11, '0') +
                         std::string(11, '1') + "0");
    EXPECT_TRUE(caret->IsOnTop());
    // Before any text it stands left of the field; then after the text.
    EXPECT_EQ(caret->m_vPos, (math::Vec3D{20 - 2, 62, 0}));
    Type("Ada");
    Frame(root);
    EXPECT_EQ(caret->m_vPos.x, 20 + field->m_pTextBox->GetWidth() + 2);
    EXPECT_GT(field->m_pTextBox->GetWidth(), 20);
    Tap(root, 300, 200);
    EXPECT_FALSE(field->IsActive());
    EXPECT_FALSE(caret->IsOnTop());
}

// A field below y 100 slides its root up until its top is at 100 while it is edited, and back
// once a tap elsewhere accepts it; a finger slid off the field does not open it.
TEST_F(WidgetTest, TextEditLowOnTheScreenSlidesItsRoot) {
    View* const root = Load(FieldLayout(150, ""));
    auto* const field = Widget<gui::TextEdit>(root, "field");
    Touch(40, 160);
    Frames(root, 3);
    Touch(40, 100);
    Frames(root, 3);
    Lift();
    Frames(root, 3);
    EXPECT_FALSE(field->IsActive());
    EXPECT_EQ(root->m_vPos.y, 0);

    Tap(root, 40, 160);
    EXPECT_TRUE(field->IsActive());
    Frames(root, 60);
    EXPECT_EQ(root->m_vPos.y, -50);
    EXPECT_EQ(field->GetScreenPos().y, 100);
    Tap(root, 300, 20);
    EXPECT_FALSE(field->IsActive());
    Frames(root, 60);
    EXPECT_EQ(root->m_vPos.y, 0);

    // Near the top: no slide.
    View* const high = Load(FieldLayout(60, ""));
    Tap(high, 40, 70);
    EXPECT_TRUE(Widget<gui::TextEdit>(high, "field")->IsActive());
    Frames(high, 30);
    EXPECT_EQ(high->m_vPos.y, 0);
}

// Only a field below the edit line slides: one with its top on it leaves its root where it is.
// The slide's target puts the root at x 0, so a root set off to the right shows a slide on
// both axes.
TEST_F(WidgetTest, TextEditOnTheEditLineDoesNotSlide) {
    struct Case {
        int y;
        math::Vec3D rootWhileEditing;
    } const cases[] = {
        {100, {8, 0, 0}},
        {101, {0, -1, 0}},
    };
    for (Case const& c : cases) {
        View* const root = Load(FieldLayout(c.y, ""));
        root->m_vPos.x = 8;
        root->PositionChanged();
        Tap(root, 48, c.y + 10);
        ASSERT_TRUE(Widget<gui::TextEdit>(root, "field")->IsActive()) << c.y;
        Frames(root, 60);
        EXPECT_EQ(root->m_vPos, c.rootWhileEditing) << c.y;
        Release(root);
        delete root;
    }
}

// An expose field comes forward over a dimmed screen and takes keys once it has grown; one
// field at a time; accepting reverses it all and gives the field back to its parent.
TEST_F(WidgetTest, TextEditExpose) {
    View* const root = Load(
        "<view size=\"full\"><view name=\"a_box\" x=\"20\" y=\"150\" size=\"120,24\">"
        "<textedit name=\"a\" size=\"120,24\" font=\"Font/Sans\" text_size=\"16\" "
        "expose=\"true\"/></view><view name=\"b_box\" x=\"180\" y=\"150\" size=\"120,24\">"
        "<textedit name=\"b\" size=\"120,24\" font=\"Font/Sans\" text_size=\"16\" "
        "expose=\"true\"/></view></view>");
    auto* const a = Widget<gui::TextEdit>(root, "a");
    auto* const b = Widget<gui::TextEdit>(root, "b");
    View* const parent = a->m_pParent;
    Tap(root, 40, 160);
    EXPECT_EQ(gui::TextEdit::s_pExposeObj, a);
    EXPECT_TRUE(a->IsExposed());
    EXPECT_EQ(a->m_pParent, nullptr);
    EXPECT_FALSE(a->IsActive());
    // The bar stands just before the field in the parent's list.
    ASSERT_EQ(parent->m_lChildren.GetCount(), 2);
    EXPECT_EQ(parent->GetChild(1), a);
    // A tap on the other field sends the first back, and the other stays put until it is home.
    Tap(root, 200, 160);
    EXPECT_FALSE(a->IsExposed());
    EXPECT_FALSE(b->IsExposed());
    EXPECT_EQ(gui::TextEdit::s_pExposeObj, a);
    Frames(root, 70);
    EXPECT_EQ(gui::TextEdit::s_pExposeObj, nullptr);
    EXPECT_EQ(a->m_pParent, parent);

    Tap(root, 40, 160);
    Frames(root, 70);
    EXPECT_TRUE(a->IsActive());
    EXPECT_EQ(a->m_vScale.x, 1.5);
    EXPECT_EQ(a->m_vPos, (math::Vec3D{160 - 60, 120 - 12 - 80, 0}));
    EXPECT_EQ(root->m_color.r, 0.25);
    Type("Oz");
    EXPECT_STREQ(a->GetText(), "Oz");

    io::Keyboard::EnterPressed();
    EXPECT_FALSE(a->IsExposed());
    Frames(root, 70);
    EXPECT_EQ(gui::TextEdit::s_pExposeObj, nullptr);
    EXPECT_EQ(a->m_pParent, parent);
    EXPECT_EQ(a->m_vPos, math::Vec3D::ZERO);
    EXPECT_EQ(a->m_vScale.x, 1);
    EXPECT_EQ(root->m_color.r, 1);
    EXPECT_EQ(parent->m_lChildren.GetCount(), 1);
    EXPECT_FALSE(a->IsOnTop());

    // Deleted while exposed, the field and the screen go without a trace.
    Tap(root, 200, 160);
    EXPECT_EQ(gui::TextEdit::s_pExposeObj, b);
    Frames(root, 10);
    Release(root);
    delete root;
    EXPECT_EQ(gui::TextEdit::s_pExposeObj, nullptr);
    EXPECT_EQ(View::m_plOnTop, nullptr);
}

// An exposed field has no parent pointer yet keeps its place among its siblings: moving it
// reorders the saved parent's list, and the field comes home to it.
TEST_F(WidgetTest, TextEditExposedMovesWithinItsParent) {
    View* const root = Load(
        "<view size=\"full\"><view name=\"box\" x=\"20\" y=\"150\" size=\"120,24\">"
        "<textedit name=\"field\" size=\"120,24\" font=\"Font/Sans\" text_size=\"16\" "
        "expose=\"true\"/></view></view>");
    auto* const field = Widget<gui::TextEdit>(root, "field");
    View* const parent = field->m_pParent;
    Tap(root, 40, 160);
    ASSERT_TRUE(field->IsExposed());
    ASSERT_EQ(parent->m_lChildren.GetCount(), 2);
    View* const bar = parent->GetChild(0);
    field->SendToBack();
    EXPECT_EQ(parent->GetChild(0), field);
    field->BringToFront();
    EXPECT_EQ(parent->GetChild(1), field);
    field->SetDepth(-1);
    EXPECT_EQ(parent->GetChild(0), field);
    EXPECT_EQ(parent->GetChild(1), bar);
    EXPECT_EQ(parent->m_lChildren.GetCount(), 2);

    Frames(root, 70);
    ASSERT_TRUE(field->IsActive());
    io::Keyboard::EnterPressed();
    Frames(root, 70);
    EXPECT_EQ(field->m_pParent, parent);
    ASSERT_EQ(parent->m_lChildren.GetCount(), 1);
    EXPECT_EQ(parent->GetChild(0), field);

    // Deleted while exposed with the field ahead of its bar, both go.
    Tap(root, 40, 160);
    ASSERT_TRUE(field->IsExposed());
    field->SendToBack();
    Frames(root, 10);
    Release(root);
    delete root;
    EXPECT_EQ(gui::TextEdit::s_pExposeObj, nullptr);
    EXPECT_EQ(View::m_plOnTop, nullptr);
}

// ---- The passport screen ----

class PassportTest : public WidgetTest {
protected:
    // The screen in the language, a tap on the name field, a name typed, and frames to the
    // middle of the caret's first visible stretch.
    View* Open(char const* const language) {
        grelm::TextTable::Load("Font/text.csv", language);
        View* const screen = View::LoadFromXml("xml/game/passport.xml");
        EXPECT_NE(screen, nullptr);
        if (screen != nullptr) {
            screen->m_pController = &m_controller;
            Frames(screen, 2);
            Tap(screen, 150, 86);
            Type("Ada");
            Frames(screen, 14);
        }
        return screen;
    }
};

TEST_F(PassportTest, GoldenEnglish) {
    View* const screen = Open("ENGLISH");
    ASSERT_NE(screen, nullptr);
    EXPECT_STREQ(Widget<gui::TextEdit>(screen, "name")->GetText(), "Ada");
    EXPECT_TRUE(Widget<gui::TextEdit>(screen, "name")->GetCaret()->m_bVisible);
    EXPECT_STREQ(Widget<gui::Image>(screen, "flag")->GetImagePath(), "atlas/passport_ENGLISH.png");
    ExpectFrame(screen, "gui_passport_english");
    delete screen;
}

TEST_F(PassportTest, GoldenFrench) {
    View* const screen = Open("FRENCH");
    ASSERT_NE(screen, nullptr);
    EXPECT_STREQ(Widget<gui::Image>(screen, "flag")->GetImagePath(), "atlas/passport_FRENCH.png");
    EXPECT_STREQ(Widget<gui::TextBox>(screen, "title")->m_pTextBox->m_sText,
                 "Passeport d'explorateur");
    ExpectFrame(screen, "gui_passport_french");
    delete screen;
}

// The button's tap reaches the controller and accepts the name.
TEST_F(PassportTest, TheButtonCallsTheController) {
    View* const screen = Open("ENGLISH");
    ASSERT_NE(screen, nullptr);
    m_controller.Take();
    Tap(screen, 280, 216);
    std::vector<std::string> calls;
    for (std::string const& line : m_controller.Take()) {
        if (line.compare(0, 5, "call ") == 0) {
            calls.push_back(line);
        }
    }
    EXPECT_EQ(calls, std::vector<std::string>{"call Done"});
    EXPECT_FALSE(Widget<gui::TextEdit>(screen, "name")->IsActive());
    EXPECT_STREQ(Widget<gui::TextEdit>(screen, "name")->GetText(), "Ada");
    delete screen;
}

}  // namespace
}  // namespace guitest
