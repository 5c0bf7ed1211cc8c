// The XML reader over well-formed and malformed texts, its lookups and typed getters, and the
// text UpdateFile writes, which must read back to the same document.
#include "xml/Document.h"

#include "XmlTestUtil.h"
#include "base/Str.h"
#include "core/List.h"

#include <gtest/gtest.h>

#include <string>

using support::Captured;
using xmltest::DumpTop;
using xmltest::Parse;

namespace {

class DocumentTest : public ::testing::Test {
protected:
    support::DebugCaptureGuard const m_capture;
};

struct ParseCase {
    char const* text;
    char const* tree;
    // The reader met text it could not read, or the text ended inside an element: a debug line.
    bool damaged;
};

ParseCase const kParseCases[] = {
    // Well-formed.
    {"", "", false},
    {"no tags at all", "", false},
    {"<a/>", "a", false},
    {"<a />", "a", false},
    {"< a/>", "a", false},
    {"<a></a>", "a", false},
    {"<a/><b/>", "a b", false},
    {"<a><b><c/></b><d/></a>", "a(b(c) d)", false},
    {"hello <a>text &lt;ignored&gt;</a> world", "a", false},
    {"<a x=\"1\" y=\"two words\"/>", "a{x=1 y=two words}", false},
    {"<a x=\"1\"y=\"2\"/>", "a{x=1 y=2}", false},
    {"<a\tx \r\n=\n \"1\"\t/>", "a{x=1}", false},
    {"<a v=\"\"/>", "a{v=}", false},
    {"<a v=\"&amp;\"/>", "a{v=&amp;}", false},
    {"<a v=\"<b/> = 'q'\nnext\"/>", "a{v=<b/> = 'q'\nnext}", false},
    {"<a x=\"a\"b\"/>", "a{x=a b\"}", false},  // a value ends at the first quote
    {"<a b>", "a{b}", true},
    {"<a b/>", "a{b}", false},
    {"<a b></a>", "a{b}", false},
    {"<?xml version=\"1.0\"?><!-- <x/> --><a/>", "a", false},
    {"<!----><a/><?", "a", true},
    {"<a></b><c/>", "a c", false},  // any closing tag closes the current element
    {"</a></b><c/>", "c", false},   // surplus closing tags leave the root current
    {"</ a ><c/>", "c", false},
    {"<!DOCTYPE html><a/>", "!DOCTYPE{html}(a)", true},
    {"<!-x/>", "!-x", false},
    {"<a<b/>", "a<b", false},
    {"<\"q\" x=\"1\"/>", "\"q\"{x=1}", false},
    // Malformed: the parse stops and keeps what it built.
    {"<a><b/><c x=\"1\" y='2'/></a>", "a(b c{x=1 y})", true},
    {"<a b c=\"1\"/><d/>", "a{b}", true},
    {"<a x=\"1", "a{x}", true},
    {"<a x=\"1\"", "a{x=1}", true},
    {"<a x=", "a{x}", true},
    {"<a x", "a{x}", true},
    {"<a", "a", true},
    {"<a/", "a", true},
    {"<a/x><b/>", "a", true},
    {"<a x=\"1\"/x>", "a{x=1}", true},
    {"<", "", true},
    {"<>", "", true},
    {"< >", "", true},
    {"</>", "", true},
    {"</a", "", true},
    {"<a><b/>", "a(b)", true},
    {"<a/><!-- never closed", "a", true},
    {"<?xml <a/>", "", true},
    {"<!-->", "", true},
    {"<a/><?>", "a", true},
    {"<a =\"1\"/>", "a", true},
};

TEST_F(DocumentTest, ReadsWellFormedAndKeepsWhatPrecedesDamage) {
    for (ParseCase const& c : kParseCases) {
        support::ClearCaptured();
        auto const document = Parse(c.text);
        EXPECT_EQ(DumpTop(*document), c.tree) << c.text;
        EXPECT_EQ(Captured().rfind("XML: ", 0) == 0, c.damaged) << c.text << "\n" << Captured();
    }
}

// Names and values of every length up to a few words, ending at every place in a word and at
// the text's end, made of bytes that end nothing though they lie near those that do (digits,
// punctuation, a control byte, '<' and '?'). Each string of a tag runs to the text's end in
// one of the damaged forms, which fills the name pool exactly.
TEST_F(DocumentTest, NamesAndValuesOfEveryLengthEndWhereTheirStopIs) {
    std::string const nameBytes = "a0.-#!:;<\x01?[Z";
    std::string const valueBytes = "v 1/=<>'\t!x";
    for (int length = 1; length <= 20; ++length) {
        std::string name;
        std::string attribute;
        std::string value;
        for (int i = 0; i < length; ++i) {
            name += nameBytes[static_cast<std::size_t>(i) % nameBytes.size()];
            attribute += nameBytes[static_cast<std::size_t>(i + 3) % nameBytes.size()];
            value += valueBytes[static_cast<std::size_t>(i) % valueBytes.size()];
        }
        for (int pad = 0; pad <= 8; ++pad) {
            std::string const head = std::string(static_cast<std::size_t>(pad), ' ') + "<" + name;
            std::string const tag = head + " " + attribute + "=\"" + value;
            struct Case {
                std::string text;
                std::string tree;
                bool damaged;
            } const cases[] = {
                {tag + "\"/>", name + "{" + attribute + "=" + value + "}", false},
                {tag + "\" " + attribute + "=\"\">",
                 name + "{" + attribute + "=" + value + " " + attribute + "=}", true},
                {tag + "\"", name + "{" + attribute + "=" + value + "}", true},
                {tag, name + "{" + attribute + "}", true},
                {head + " " + attribute, name + "{" + attribute + "}", true},
                {head, name, true},
                {"</" + name + std::string(static_cast<std::size_t>(pad), ' ') + "><" + name + "/>",
                 name, false},
            };
            for (Case const& c : cases) {
                support::ClearCaptured();
                auto const document = Parse(c.text);
                EXPECT_EQ(DumpTop(*document), c.tree) << c.text;
                EXPECT_EQ(Captured().rfind("XML: ", 0) == 0, c.damaged) << c.text;
            }
        }
    }
    // One name as long as the text allows, past the pool's first array.
    std::string const longName(3000, 'n');
    EXPECT_EQ(DumpTop(*Parse("<" + longName)), longName);
}

// More elements and attributes than the arrays' first 1,024 records, spread evenly, packed at
// the start of a long text or at its end: the arrays grow by what the text read so far
// promises, and every record and link survives each move.
TEST_F(DocumentTest, ArraysGrowPastTheirFirstRecordsWhereverTheRecordsLie) {
    auto const records = [](int const first, int const count) {
        std::string text;
        for (int i = first; i < first + count; ++i) {
            text += "<e i=\"" + std::to_string(i) + "\" j=\"" + std::to_string(i * 7) + "\"/>";
        }
        return text;
    };
    std::string const gap = "<!--" + std::string(200000, ' ') + "-->";
    struct Case {
        char const* what;
        std::string text;
        int count;
    } const cases[] = {
        {"even", "<top>" + records(0, 6000) + "</top>", 6000},
        {"packed at the start", "<top>" + records(0, 1500) + gap + records(1500, 6000) + "</top>",
         7500},
        {"packed at the end", "<top>" + gap + records(0, 3000) + "</top>", 3000},
    };
    for (Case const& c : cases) {
        support::ClearCaptured();
        auto const document = Parse(c.text);
        EXPECT_EQ(Captured(), "") << c.what;
        xml::Element const* const top = document->m_pRoot->FindChild("top");
        ASSERT_NE(top, nullptr) << c.what;
        int i = 0;
        for (xml::Element const* e = top->IterateChildren(nullptr); e != nullptr;
             e = top->IterateChildren(e), ++i) {
            ASSERT_EQ(e->m_pParent, top) << c.what << " " << i;
            ASSERT_EQ(e->GetAttributeInt("i"), i) << c.what;
            ASSERT_EQ(e->GetAttributeInt("j"), i * 7) << c.what;
            ASSERT_EQ(e->m_pAttribute->m_pNext->m_pNext, e->m_pAttribute) << c.what << " " << i;
            ASSERT_EQ(e->m_pAttribute->m_pPrev, e->m_pAttribute->m_pNext) << c.what << " " << i;
        }
        EXPECT_EQ(i, c.count) << c.what;
    }
}

TEST_F(DocumentTest, DamageIsReportedWithThePosition) {
    Parse("<a><b x='1'/></a>");
    EXPECT_EQ(Captured(), "XML: text in memory: unreadable text at byte 8 of 17, parse stopped\n");
    support::ClearCaptured();
    Parse("<list><item/>");
    EXPECT_EQ(Captured(), "XML: text in memory: text ends inside element list\n");
}

TEST_F(DocumentTest, RootRingsAndParentLinks) {
    auto const document = Parse("<a><b/><c/><d/></a><e/>");
    xml::Element const* const root = document->m_pRoot;
    EXPECT_STREQ(root->m_pName, "root");
    EXPECT_EQ(root->m_pParent, nullptr);
    EXPECT_EQ(root->m_pAttribute, nullptr);
    xml::Element const* const a = root->m_pChild;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_pParent, root);
    EXPECT_STREQ(a->m_pPrev->m_pName, "e");  // the first child's previous is the last
    EXPECT_STREQ(a->m_pNext->m_pName, "e");
    EXPECT_EQ(a->m_pNext->m_pNext, a);
    xml::Element const* const b = a->m_pChild;
    EXPECT_STREQ(b->m_pPrev->m_pName, "d");
    EXPECT_STREQ(b->m_pNext->m_pNext->m_pName, "d");
    EXPECT_EQ(b->m_pNext->m_pNext->m_pNext, b);
    EXPECT_EQ(b->m_pNext->m_pParent, a);
    EXPECT_EQ(b->m_pChild, nullptr);
}

TEST_F(DocumentTest, LookupsIgnoreCaseAndIterateOnceInOrder) {
    auto const document = Parse(
        "<Layout><View Name=\"first\" name=\"shadowed\"/><image/><VIEW name=\"second\"/>"
        "<view/></Layout>");
    xml::Element const* const layout = document->m_pRoot->FindChild("layout");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(document->m_pRoot->FindChild("view"), nullptr);  // children only, not deeper
    xml::Element const* const view = layout->FindChild("view");
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->GetAttribute("NAME"), "first");
    EXPECT_STREQ(view->GetAttributeStr("name"), "first");
    EXPECT_EQ(view->GetAttribute("missing"), nullptr);
    EXPECT_EQ(layout->FindChild("none"), nullptr);

    std::string all;
    for (xml::Element const* child = layout->IterateChildren(nullptr); child != nullptr;
         child = layout->IterateChildren(child)) {
        all += std::string(child->m_pName) + " ";
    }
    EXPECT_EQ(all, "View image VIEW view ");
    std::string views;
    for (xml::Element const* child = layout->IterateChildren(nullptr, "View"); child != nullptr;
         child = layout->IterateChildren(child, "View")) {
        views += std::string(child->m_pName) + " ";
    }
    EXPECT_EQ(views, "View VIEW view ");
    EXPECT_EQ(layout->FindChild("image")->IterateChildren(nullptr), nullptr);
}

TEST_F(DocumentTest, TypedGettersConvertOrReturnTheirDefaults) {
    auto const document = Parse(
        "<e int=\"-42\" uint=\"4000000000\" flt=\"1.5\" bool=\"TRUE\" no=\"yes\" empty=\"\" "
        "color4=\"255 0 0 255\" color3=\"0, 255, 0\" box=\"1 2 3 4\" vec3=\"1, 2, 3\" vec2=\"-1 "
        "0.5\" "
        "novalue/>");
    xml::Element const* const e = document->m_pRoot->FindChild("e");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetAttributeInt("int"), -42);
    EXPECT_EQ(e->GetAttributeUInt("uint"), 4000000000u);
    EXPECT_EQ(e->GetAttributeFlt("flt"), str::toFlt("1.5"));
    EXPECT_TRUE(e->GetAttributeBool("bool"));
    EXPECT_FALSE(e->GetAttributeBool("no"));
    EXPECT_STREQ(e->GetAttributeStr("empty"), "");
    EXPECT_EQ(e->GetAttributeInt("empty"), 0);
    EXPECT_EQ(e->GetAttributeColor4("color4"), (gfx::Color4{1, 0, 0, 1}));
    EXPECT_EQ(e->GetAttributeColor3("color3"), (gfx::Color3{0, 1, 0}));
    Box const box = e->GetAttributeBox("box");
    EXPECT_EQ(box.left, math::Fixed(1));
    EXPECT_EQ(box.bottom, math::Fixed(4));
    EXPECT_EQ(e->GetAttributeVec3D("vec3"), (math::Vec3D{1, 2, 3}));
    EXPECT_EQ(e->GetAttributeVec2D("vec2"), (math::Vec2D{-1, 0.5}));
    math::Fixed out = 7;
    EXPECT_STREQ(e->GetAttribute("flt", &out), "1.5");
    EXPECT_EQ(out, str::toFlt("1.5"));
    EXPECT_STREQ(e->GetAttribute("flt", nullptr), "1.5");

    // Missing attributes and attributes without a value give the defaults.
    for (char const* name : {"missing", "novalue"}) {
        EXPECT_EQ(e->GetAttributeStr(name), nullptr) << name;
        EXPECT_EQ(e->GetAttributeInt(name), 0) << name;
        EXPECT_EQ(e->GetAttributeUInt(name), 0u) << name;
        EXPECT_EQ(e->GetAttributeFlt(name), math::Fixed(0)) << name;
        EXPECT_FALSE(e->GetAttributeBool(name)) << name;
        EXPECT_EQ(e->GetAttributeColor4(name), (gfx::Color4{1, 1, 1, 1})) << name;
        EXPECT_EQ(e->GetAttributeColor3(name), (gfx::Color3{1, 1, 1})) << name;
        Box const none = e->GetAttributeBox(name);
        EXPECT_EQ(none.left + none.top + none.right + none.bottom, math::Fixed(0)) << name;
        EXPECT_EQ(e->GetAttributeVec3D(name), math::Vec3D::ZERO) << name;
        EXPECT_EQ(e->GetAttributeVec2D(name), math::Vec2D::ZERO) << name;
        out = 7;
        EXPECT_EQ(e->GetAttribute(name, &out), nullptr) << name;
        EXPECT_EQ(out, math::Fixed(0)) << name;
    }
}

// Nesting far deeper than any stack could recurse: reading, walking and writing are iterative.
TEST_F(DocumentTest, DeepNestingIsReadAndWritten) {
    constexpr int kDepth = 200000;
    std::string text;
    for (int i = 0; i < kDepth; ++i) {
        text += "<n>";
    }
    auto const document = Parse(text);
    EXPECT_EQ(Captured(), "XML: text in memory: text ends inside element n\n");
    int depth = 0;
    for (xml::Element const* e = document->m_pRoot->m_pChild; e != nullptr; e = e->m_pChild) {
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);

    // Written back with every element closed. Indentation grows with the square of the depth,
    // so the writing side is shown on a shallower chain.
    std::string shallow;
    for (int i = 0; i < 2000; ++i) {
        shallow += "<n>";
    }
    auto const small = Parse(shallow);
    Wug::ExpList<char> out(1024);
    ASSERT_TRUE(small->Format(out));
    support::ClearCaptured();
    auto const again = Parse(std::string(out.m_pData, out.m_uiCount));
    EXPECT_EQ(Captured(), "");
    EXPECT_EQ(DumpTop(*again), DumpTop(*small));
}

std::string Format(xml::Document const& document) {
    Wug::ExpList<char> out(1024);
    EXPECT_TRUE(document.Format(out));
    return std::string(out.m_pData != nullptr ? out.m_pData : "", out.m_uiCount);
}

TEST_F(DocumentTest, FormatWritesTabIndentedElements) {
    auto const document =
        Parse("<save><a value=\"1\"/><group x=\"\"><b/><c y/></group></save><end/>");
    EXPECT_EQ(Format(*document),
              "<save>\n"
              "\t<a value=\"1\"/>\n"
              "\t<group x=\"\">\n"
              "\t\t<b/>\n"
              "\t\t<c y/>\n"
              "\t</group>\n"
              "</save>\n"
              "<end/>\n");
    EXPECT_EQ(Format(*Parse("")), "");
}

// Whatever the reader built, from well-formed or damaged text, is written so that it reads back
// to the same tree, values included.
TEST_F(DocumentTest, FormattedTextReadsBackToTheSameTree) {
    for (ParseCase const& c : kParseCases) {
        auto const document = Parse(c.text);
        std::string const text = Format(*document);
        support::ClearCaptured();
        auto const again = Parse(text);
        EXPECT_EQ(DumpTop(*again), DumpTop(*document)) << c.text << "\n" << text;
        EXPECT_EQ(Captured(), "") << text;
    }
    // Names that would read as a declaration or a comment are written after a blank.
    auto const odd = Parse("< ?pi x=\"1\"/>< !--c/><!x/>");
    EXPECT_EQ(DumpTop(*odd), "?pi{x=1} !--c !x");
    EXPECT_EQ(Format(*odd), "< ?pi x=\"1\"/>\n< !--c/>\n<!x/>\n");
    EXPECT_EQ(DumpTop(*Parse(Format(*odd))), "?pi{x=1} !--c !x");
}

// A writer may change texts in place before writing; what the reader could not read back is
// refused, with a debug line.
TEST_F(DocumentTest, FormatRefusesWhatCannotBeReadBack) {
    struct Case {
        char const* what;
        void (*change)(xml::Element* e);
        char const* debug;
    };
    static char s_aQuote[] = "say \"hi\"";
    static char s_aEmpty[] = "";
    static char s_aSpaced[] = "two words";
    static char s_aEquals[] = "a=b";
    static char s_aSlash[] = "a/b";
    Case const cases[] = {
        {"value with a double quote", [](xml::Element* e) { e->m_pAttribute->m_pValue = s_aQuote; },
         "XML: attribute x of e cannot be written\n"},
        {"empty attribute name", [](xml::Element* e) { e->m_pAttribute->m_pName = s_aEmpty; },
         "XML: attribute  of e cannot be written\n"},
        {"attribute name with '='", [](xml::Element* e) { e->m_pAttribute->m_pName = s_aEquals; },
         "XML: attribute a=b of e cannot be written\n"},
        {"valueless attribute before another",
         [](xml::Element* e) { e->m_pAttribute->m_pValue = nullptr; },
         "XML: attribute x of e cannot be written\n"},
        {"element name with a blank", [](xml::Element* e) { e->m_pName = s_aSpaced; },
         "XML: element name two words cannot be written\n"},
        {"element name with '/'", [](xml::Element* e) { e->m_pName = s_aSlash; },
         "XML: element name a/b cannot be written\n"},
        {"empty element name", [](xml::Element* e) { e->m_pName = s_aEmpty; },
         "XML: element name  cannot be written\n"},
    };
    for (Case const& c : cases) {
        auto const document = Parse("<top><e x=\"1\" y=\"2\"/></top>");
        c.change(document->m_pRoot->m_pChild->m_pChild);
        support::ClearCaptured();
        Wug::ExpList<char> out(1024);
        EXPECT_FALSE(document->Format(out)) << c.what;
        EXPECT_EQ(Captured(), c.debug) << c.what;
    }
    // The last attribute may lack a value: it reads back the same.
    auto const document = Parse("<e x=\"1\" y=\"2\"/>");
    document->m_pRoot->m_pChild->m_pAttribute->m_pPrev->m_pValue = nullptr;
    EXPECT_EQ(Format(*document), "<e x=\"1\" y/>\n");
}

}  // namespace
