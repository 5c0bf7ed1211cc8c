// Writing views and animations back: the form of a written element, children last first, values
// that read back unchanged (every layout of the sample title among them, through the layout
// writer and through property streams), and what cannot be written refused and reported.
#include "GuiFixture.h"

#include "HostSettings.h"
#include "base/Str.h"
#include "core/TextTable.h"
#include "ent/PropertyStream.h"
#include "gfx/TextBox.h"
#include "gui/Image.h"
#include "gui/SpriteView.h"
#include "gui/TextBox.h"
#include "gui/TextEdit.h"
#include "startup/Engine.h"
#include "support/PropertyFiles.h"
#include "support/SampleTitle.h"
#include "support/ViewFields.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace guitest {
namespace {

using gui::Animation;
using gui::View;
using math::Fixed;
using support::Differences;

constexpr Fixed kPi = Fixed::FromRaw(205887);

// A second view type, written under its own tag.
class Panel : public View {
public:
    Panel(xml::Element* const element, View* const parent) : View(element, parent, true) {}
    char const* GetTypeName() const override { return "panel"; }
    static View* Create(xml::Element* const element, View* const parent) {
        return new Panel(element, parent);
    }
};

// A view type that no registry knows.
class Gadget : public View {
public:
    Gadget() : View("gadget", nullptr) {}
    char const* GetTypeName() const override { return "gadget"; }
};

class ViewWriteTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        View::RegisterType("panel", Panel::Create);
    }
    void TearDown() override {
        GuiTest::TearDown();
        startup::StopFiles();
        HostResetSettings();
    }

    // The tree written and read back as the layout reader reads a file; the written text in
    // m_text.
    View* RoundTrip(View& view) {
        bool ok = false;
        m_text = support::SaveLayout(view, ok);
        EXPECT_TRUE(ok) << Debug();
        return Load(m_text);
    }

    // RoundTrip, and the copy must have every written field of the original and write the same
    // text again.
    View* ExpectSameTree(View& original, std::string const& what = "") {
        View* const copy = RoundTrip(original);
        EXPECT_NE(copy, nullptr) << what;
        if (copy != nullptr) {
            EXPECT_EQ(support::LayoutDifferences(original, *copy), Differences()) << what;
            bool ok = false;
            EXPECT_EQ(support::SaveLayout(*copy, ok), m_text) << what;
        }
        return copy;
    }

    std::string m_text;
};

Animation* Declared(View const* const view, unsigned const i) {
    return view->GetLoadedAnimation(i).Get();
}

View::RawEvent* RawEventOf(View const* const view) {
    return static_cast<View::RawEvent*>(*view->m_lRawEvents.First());
}

TEST_F(ViewWriteTest, APlainViewIsOneSelfClosingElement) {
    View* const view = Load("<view name=\"a\"/>");
    bool ok = false;
    EXPECT_EQ(support::SaveLayout(*view, ok),
              "<view name=\"a\" tag=\"-1\" is_root=\"false\" visible=\"true\" disabled=\"false\" "
              "spring_x=\"false\" spring_y=\"false\" scroll_x=\"false\" scroll_y=\"false\" "
              "depth=\"0\" size=\"320, 240\" rotation=\"0\" pos=\"0, 0\" z=\"0\" "
              "color=\"255, 255, 255, 255\" pivot=\"0, 0\" scale_x=\"1\" scale_y=\"1\" "
              "scroll_height=\"0\" inherit_color=\"true\" inherit_alpha=\"true\" "
              "inherit_scale=\"true\" on_top=\"false\" overlay=\"false\" />\r\n");
    EXPECT_TRUE(ok);
}

// Read by type, b (a panel) lands in front of a; written last first with keep_order, the list
// comes back as it was whatever the types.
TEST_F(ViewWriteTest, ChildrenAreWrittenLastFirstAndComeBackInOrder) {
    View* const root = Load(
        "<view name=\"root\"><view name=\"a\"/><panel name=\"b\"/><view name=\"c\" "
        "depth=\"2\"/></view>");
    ASSERT_STREQ(root->GetChild(0)->GetName(), "b");
    View* const copy = RoundTrip(*root);
    ASSERT_NE(copy, nullptr);
    std::size_t const c = m_text.find("name=\"c\"");
    std::size_t const a = m_text.find("name=\"a\"");
    std::size_t const b = m_text.find("<panel name=\"b\"");
    EXPECT_TRUE(c < a && a < b) << m_text;
    EXPECT_NE(m_text.find("keep_order=\"true\""), std::string::npos);
    EXPECT_EQ(support::LayoutDifferences(*root, *copy), Differences());
}

// Values at the edges of what the readers take: odd 16.16 values above 256, alignments with
// offsets, degrees, colours off the 0 to 255 grid, every animation kind and its settings.
TEST_F(ViewWriteTest, EveryWrittenValueReadsBackUnchanged) {
    View* const root = Load(R"xml(
<view name="root" size="300.00002, 200.5" is_root="true" spring_x="true" scroll_y="true"
      scroll_height="80.25" tag="-7">
  <anim name="fade" type="fade" start="0.1" end="0.9" duration="0.08" accel="1.1" mode="loop"
        repeat="3" end_event="Faded" chain="move,spin"/>
  <anim name="move" type="slide" end="10,-20" relative="true" duration="0"/>
  <anim name="grow" type="scale" start="0.5" end="1.5" mode="toggle" repeat="-1"/>
  <anim name="spin" type="rotate" start="-8" end="33.3" speed="2"/>
  <anim name="tint" type="color_blend" start="255,0,127" end="12.5,200,33"/>
  <anim name="wait" type="delay" duration="2.5" end_event=""/>
  <anim name="play" type="sprite_anim" anim_name="walk" end_event="Done" chain="wait"/>
  <event type="OnTouch,OnDown" do="call Pick(1, gold)"/>
  <view name="right" align_x="right" align_y="bottom" x="-3.5" y="7" size="40,30"
        rotation="12.345" color="255,128,0,64" bg_color="10,20,30" pivot="bottom_center"
        scale="1.25" scale_y="0.75" z="3" depth="-2" on_top="true" inherit_alpha="false"
        disabled="true" visible="false"/>
  <view name="centered" align_x="center" align_y="center" size="33,17" overlay="true"
        inherit_color="false" inherit_scale="false" scroll_x="true" spring_y="true"/>
  <view name="far" pos="-32000.5, 32000.25" rotation="-720" color="0.3, 254.9"/>
  <panel/>
</view>)xml");
    ASSERT_NE(root, nullptr);
    ExpectSameTree(*root);
    EXPECT_EQ(Debug(), "");
}

TEST_F(ViewWriteTest, LayoutDecimalsRoundToTheNearest16_16) {
    struct Case {
        char const* text;
        std::int32_t raw;
    };
    Case const cases[] = {
        {"255.99999", 16777215},
        {"-128.00001", -8388609},
        {"0.0000076", 0},
        {"0.0000077", 1},
        {"32767.99999", INT32_MAX},
        {"-40000", INT32_MIN},
        {"abc", 0},
        {"200.00002", 13107201},
    };
    for (Case const& c : cases) {
        View* const view = Load(std::string("<view width=\"") + c.text + "\"/>");
        EXPECT_EQ(view->m_fWidth.Raw(), c.raw) << c.text;
    }
}

TEST_F(ViewWriteTest, AChainBuiltInCodeIsWrittenAsTheChainedNames) {
    View* const root = Load(
        "<view><anim name=\"first\" type=\"delay\"/><anim name=\"second\" type=\"fade\" "
        "end=\"1\"/></view>");
    Declared(root, 0)->ChainAnim(root->GetLoadedAnimation(1));
    View* const copy = RoundTrip(*root);
    EXPECT_NE(m_text.find("chain=\"second\""), std::string::npos) << m_text;
    EXPECT_EQ(support::LayoutDifferences(*root, *copy), Differences());
}

// Each change leaves something no text gives back: the write is reported failed, with a debug
// line naming it.
TEST_F(ViewWriteTest, WhatCannotBeReadBackIsRefusedAndReported) {
    struct Case {
        char const* line;
        std::function<void(View*)> change;
    };
    Case const cases[] = {
        {"holds a double quote", [](View* v) { v->SetName("say \"hi\""); }},
        {"holds a double quote",
         [](View* v) { str::cpy(RawEventOf(v)->m_sDo, View::RawEvent::kDoSize, "call \"x\""); }},
        {"align_x of view", [](View* v) { v->m_eAlignX = View::kAlignTop; }},
        {"align_y of view", [](View* v) { v->m_eAlignY = View::kAlignLeft; }},
        {"bg_color of view",
         [](View* v) {
             v->m_bgColor = {1, 0, 0, Fixed(0.5)};
         }},
        {"bg_color of view",
         [](View* v) {
             v->m_bgColor = {1, 0, 0, 0};
         }},
        {"overlay of view", [](View* v) { v->m_bOverlay = true; }},
        {"children of view", [](View* v) { v->GetChild(0)->BringToFront(); }},
        {"rotation of view", [](View* v) { v->m_vRotation.z = Fixed::FromRaw(1); }},
        // Above 256 the colour reader's single precision skips odd raw values.
        {"color of view", [](View* v) { v->m_color.r = Fixed::FromRaw(300 * 65536 + 1); }},
        {"duration of anim", [](View* v) { Declared(v, 0)->SetSpeed(Fixed::FromRaw(819200)); }},
        {"repeat of anim", [](View* v) { Declared(v, 0)->SetRepeatCount(40000); }},
        {"name of anim", [](View* v) { Declared(v, 0)->SetName(nullptr); }},
        {"declared under another name", [](View* v) { Declared(v, 0)->SetName("other"); }},
        {"would not read back",
         [](View* v) {
             Wug::sptr<Animation> const ghost(new gui::DelayAnim);
             ghost->SetName("ghost");
             Declared(v, 0)->ChainAnim(ghost);
         }},
        {"would not read back", [](View* v) { str::cpy(Declared(v, 0)->m_sChain, 8, "fade"); }},
        {"type of gadget", [](View* v) { v->GetChild(0)->AddSubview(new Gadget); }},
    };
    for (Case const& c : cases) {
        View* const view = Load(
            "<view name=\"v\"><anim name=\"fade\" type=\"fade\" end=\"1\"/>"
            "<event type=\"OnTouch\" do=\"call Go\"/>"
            "<view name=\"low\"/><view name=\"high\" depth=\"1\"/></view>");
        support::ClearCaptured();
        c.change(view);
        bool ok = true;
        std::string const text = support::SaveLayout(*view, ok);
        EXPECT_FALSE(ok) << c.line;
        EXPECT_NE(Debug().find(c.line), std::string::npos) << c.line << ": " << Debug();
        // What was written still reads.
        EXPECT_NE(Load(text), nullptr) << c.line;
    }
}

TEST_F(ViewWriteTest, RotationGoesToTheStreamInDegrees) {
    View* const view = Load("<view/>");
    view->m_vRotation.z = kPi / 2;
    ent::PropertyStream collected(ent::PropertyStream::kCollect);
    view->Serialize(&collected);
    ASSERT_NE(collected.GetProperty("rotation"), nullptr);
    EXPECT_EQ(collected.GetProperty("rotation")->GetFloat(), Fixed(90));

    support::ReadBack const read = support::ReadStream(
        "<p><float name=\"rotation\" value=\"180\"/><string name=\"name\" value=\"moved\"/>"
        "<enum name=\"align_x\" value=\"right\"/><vec3d name=\"pos\" value=\"1, 2, 3\"/></p>");
    view->m_color = {1, 0, 0, 1};
    view->Serialize(read.stream.get());
    EXPECT_EQ(view->m_vRotation.z, kPi);
    EXPECT_STREQ(view->GetName(), "moved");
    // The alignment is kept, not applied: "pos" says where the view is.
    EXPECT_EQ(view->m_eAlignX, View::kAlignRight);
    EXPECT_EQ(view->m_vPos, math::Vec3D(1, 2, 3));
    // What the stream does not name stays.
    EXPECT_EQ(view->m_color, (gfx::Color4{1, 0, 0, 1}));
}

// Degrees read into radians and durations into speeds lose digits; the writers pick the text
// that gives the same radians and speed again. A sweep over small, large and odd raw values.
TEST_F(ViewWriteTest, DegreesAndDurationsGiveBackTheSameRadiansAndSpeeds) {
    std::vector<std::int32_t> raws = {0, 1, 2, 3, 65, 66, 67, 179, 180, 181, INT32_MAX, INT32_MIN};
    for (std::int64_t raw = -2000000000; raw <= 2000000000; raw += 7919 * 1237) {
        raws.push_back(static_cast<std::int32_t>(raw));
    }
    for (std::int32_t raw = -5000; raw <= 5000; raw += 7) {
        raws.push_back(raw);
    }
    View* const view = Load("<view/>");
    View* const copy = Load("<view/>");
    gui::FadeAnim fade;
    gui::FadeAnim fresh;
    for (std::int32_t const raw : raws) {
        ent::PropertyStream stream(ent::PropertyStream::kApply);
        ent::FloatProperty* const degrees = new ent::FloatProperty;
        degrees->m_sName = "rotation";
        degrees->m_fValue = Fixed::FromRaw(raw);
        stream.m_lProperties.Add(degrees);
        view->Serialize(&stream);
        ASSERT_TRUE(support::CopyThroughFile(*view, *copy));
        EXPECT_EQ(copy->m_vRotation.z, view->m_vRotation.z) << raw;

        fade.SetDuration(Fixed::FromRaw(raw));
        ASSERT_TRUE(support::CopyThroughFile(fade, fresh));
        EXPECT_EQ(fresh.m_fSpeed, fade.m_fSpeed) << raw;
    }
    EXPECT_EQ(Debug(), "");
}

// Each widget writes what its reader takes: an atlas entry as its page and rectangle, a text
// with its size and alignments, a field as a field; a stream sets what no text can hold.
TEST_F(ViewWriteTest, WidgetsWriteTheirOwnAttributes) {
    ASSERT_TRUE(support::UseSampleTitle());
    grelm::TextTable::Load("Font/text.csv", "ENGLISH");
    View* const root = Load(R"xml(
<view>
  <image name="flag" atlas="atlas/passport_#LANGUAGE.xml" image="flag"/>
  <image name="part" image="atlas/passport_ENGLISH.png" subimage="8,16,24,32.5"/>
  <textbox name="fact" font="Font/Sans" text="TXT_OCEANS" text_size="12.5" text_align_x="right"
           text_align_y="bottom" line_spacing="3" debug_draw="true"/>
  <textedit name="field" font="Font/Sans" text_size="16" prompt="TXT_NAME_PROMPT"
            prompt_color="150,150,150" max_length="16" expose="true" expose_color="10,20,30,40"/>
  <sprite name="windmill" sprite_path="sprites/windmill.anim" sprite_anim="still"/>
</view>)xml");
    ASSERT_NE(root, nullptr);
    View* const copy = ExpectSameTree(*root);
    ASSERT_NE(copy, nullptr);
    bool ok = false;
    auto const* const flag = static_cast<gui::Image const*>(copy->GetSubview("flag"));
    EXPECT_STREQ(flag->GetImagePath(), "atlas/passport_ENGLISH.png");
    // The rectangle's reader makes 32.5 a little more (its tenths are rounded); that is kept.
    EXPECT_NE(m_text.find("subimage=\"8,16,24,32.50003\""), std::string::npos) << m_text;
    auto const* const fact = static_cast<gui::TextBox const*>(copy->GetSubview("fact"));
    EXPECT_EQ(fact->GetTextSize(), Fixed(12.5));
    EXPECT_EQ(fact->GetTextAlignX(), gfx::TextBox::kAlignRight);
    EXPECT_EQ(fact->GetTextAlignY(), gfx::TextBox::kAlignBottom);
    EXPECT_EQ(fact->GetLineSpacing(), 3u);
    EXPECT_TRUE(fact->GetDebugDraw());
    auto const* const field = static_cast<gui::TextEdit const*>(copy->GetSubview("field"));
    EXPECT_STREQ(field->GetTypeName(), "textedit");
    EXPECT_EQ(field->GetMaxLength(), 16);
    EXPECT_TRUE(field->IsPromptShown());
    EXPECT_EQ(field->GetColor(), root->GetSubview("field")->GetColor());
    auto const* const windmill = static_cast<gui::SpriteView const*>(copy->GetSubview("windmill"));
    EXPECT_STREQ(windmill->GetSpriteAnim(), "still");
    // A picture swapped in whole has no rectangle left to write.
    gui::Image* const part = static_cast<gui::Image*>(copy->GetSubview("part"));
    part->SetImage("atlas/passport_ENGLISH.png");
    EXPECT_EQ(support::SaveLayout(*part, ok).find("subimage"), std::string::npos);

    // A path that holds the language mark would read back with the language in it.
    gui::Image marked("#LANGUAGE/x.png", "marked", nullptr, false);
    support::SaveLayout(marked, ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(Debug().find("image of image \"marked\""), std::string::npos) << Debug();

    // Through a stream, values no layout text gives back.
    support::ReadBack const read = support::ReadStream(
        "<p><float name=\"text_size\" value=\"0\"/><enum name=\"text_align_x\" value=\"top\"/>"
        "<string name=\"text\" value=\"Hello\"/></p>");
    copy->GetSubview("fact")->Serialize(read.stream.get());
    EXPECT_STREQ(fact->GetText(), "Hello");
    support::SaveLayout(*copy->GetSubview("fact"), ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(Debug().find("text_size of textbox \"fact\""), std::string::npos) << Debug();
    EXPECT_NE(Debug().find("text_align_x of textbox \"fact\""), std::string::npos) << Debug();
    grelm::TextTable::Unload();
    grelm::TextTable::s_strLanguage[0] = '\0';
}

// Calls f with the relative path of every layout of the sample title, read in English as the
// game reads it; files that hold no view (design files) are passed over. At least the three
// layouts the title has now.
void ForEachSampleLayout(std::function<void(std::string const&, View*)> const& f) {
    ASSERT_TRUE(support::UseSampleTitle());
    grelm::TextTable::Load("Font/text.csv", "ENGLISH");
    std::filesystem::path const title = std::string(GT_SAMPLE_DATA_DIR) + "staging";
    int layouts = 0;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(title / "xml")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") {
            continue;
        }
        std::string const path = entry.path().lexically_relative(title).generic_string();
        View* const view = View::LoadFromXml(path.c_str());
        if (view != nullptr) {
            ++layouts;
            f(path, view);
            delete view;
        }
    }
    grelm::TextTable::Unload();
    grelm::TextTable::s_strLanguage[0] = '\0';
    EXPECT_GE(layouts, 3);
}

TEST_F(ViewWriteTest, EveryLayoutOfTheSampleTitleReadsBackTheSame) {
    ForEachSampleLayout(
        [this](std::string const& path, View* const original) { ExpectSameTree(*original, path); });
}

// A new sprite starts white at its own size: a sprite view's colour and size applied from a
// property file must outlast the sprite its path makes.
TEST_F(ViewWriteTest, ASpriteKeepsItsColourAndSizeThroughPropertyFiles) {
    ASSERT_TRUE(support::UseSampleTitle());
    View* const root = Load(
        "<view><sprite name=\"mill\" sprite_path=\"sprites/windmill.anim\" color=\"20,30,60\" "
        "size=\"50,60\"/></view>");
    ASSERT_NE(root, nullptr);
    bool ok = false;
    View* const copy = support::CopyThroughStreams(*root, ok);
    EXPECT_TRUE(ok);
    View const* const mill = copy->GetSubview("mill");
    ASSERT_NE(mill, nullptr);
    EXPECT_EQ(mill->GetColor(), root->GetSubview("mill")->GetColor());
    EXPECT_EQ(mill->m_fWidth, Fixed(50));
    EXPECT_EQ(mill->m_fHeight, Fixed(60));
    EXPECT_EQ(support::StreamTreeDifferences(*root, *copy), Differences());
    delete copy;
}

TEST_F(ViewWriteTest, EveryLayoutOfTheSampleTitleGoesThroughPropertyStreams) {
    ForEachSampleLayout([](std::string const& path, View* const original) {
        bool ok = false;
        View* const copy = support::CopyThroughStreams(*original, ok);
        EXPECT_TRUE(ok) << path;
        EXPECT_EQ(support::StreamTreeDifferences(*original, *copy), Differences()) << path;
        delete copy;
    });
}

}  // namespace
}  // namespace guitest
