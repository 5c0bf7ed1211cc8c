// The streaming writer into an in-memory file: its exact text, the pairing of attribute names
// and values, and that what it writes reads back to the same values.
#include "xml/Writer.h"

#include "XmlTestUtil.h"
#include "io/IO_File.h"

#include <gtest/gtest.h>

#include <string>

using support::Captured;
using xmltest::DumpTop;
using xmltest::Parse;

namespace {

// Each test gets a fresh in-memory file with a 256-byte size argument, opened for binary writing;
// Text() shows everything the writer has put there so far.
class WriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pFile = io::File::OpenInMemory(io::File::kWriteBinary, 256);
        ASSERT_NE(m_pFile, nullptr);
    }
    void TearDown() override { io::File::Close(m_pFile); }

    // The message tests compare Captured() with the writer's debug text, and this guard lives as
    // long as the fixture.
    support::DebugCaptureGuard const m_capture;

    std::string Text() const {
        // The length comes from GetSize(), so the string holds exactly the bytes written and does
        // not depend on a terminator.
        return std::string(reinterpret_cast<char const*>(m_pFile->GetMemFileBufferPtr()),
                           static_cast<std::size_t>(m_pFile->GetSize()));
    }

    io::File* m_pFile = nullptr;
};

// A non-leaf element raises the depth, so the next element gets one tab per level, and the closing
// tag lowers it again.
TEST_F(WriterTest, LinesAreTheCallersAndTabsFollowTheDepth) {
    xml::Writer writer(m_pFile);
    writer.WriteElement("a", false, "x", "1", nullptr, nullptr, nullptr, nullptr);
    writer.WriteLineBreak();
    writer.WriteElement("b", true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    writer.WriteLineBreak();
    writer.WriteClosingTag("a");
    writer.WriteLineBreak();
    // Trace: <a> at depth 0 has no tab, <b /> at depth 1 has one tab, and </a> is written back at
    // depth 0 with no tab. Each line break is CR LF.
    EXPECT_EQ(Text(), "<a x=\"1\">\r\n\t<b />\r\n</a>\r\n");
    EXPECT_EQ(writer.m_iDepth, 0);
    EXPECT_FALSE(writer.HasFailed());
    EXPECT_EQ(DumpTop(*Parse(Text())), "a{x=1}(b)");
}

// A null name drops its value with it, and a null value drops its name, so only complete pairs are
// written.
TEST_F(WriterTest, ThreePairsDropANullNameTogetherWithItsValue) {
    struct Case {
        char const* pairs[6];
        char const* text;
    };
    Case const cases[] = {
        {{"n1", "v1", "n2", "v2", "n3", "v3"}, "<e n1=\"v1\" n2=\"v2\" n3=\"v3\" />"},
        {{"n1", "v1", nullptr, "v2", "n3", "v3"}, "<e n1=\"v1\" n3=\"v3\" />"},
        {{nullptr, "v1", nullptr, "v2", "n3", "v3"}, "<e n3=\"v3\" />"},
        {{"n1", nullptr, "n2", "v2", "n3", "v3"}, "<e n2=\"v2\" n3=\"v3\" />"},
        {{"n1", "v1", "n2", nullptr, nullptr, "v3"}, "<e n1=\"v1\" />"},
        {{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, "<e />"},
    };
    // Each case writes into its own file, so the texts of earlier cases do not pile up.
    for (Case const& c : cases) {
        io::File* const file = io::File::OpenInMemory(io::File::kWriteBinary, 64);
        xml::Writer writer(file);
        char const* const* p = c.pairs;
        writer.WriteElement("e", true, p[0], p[1], p[2], p[3], p[4], p[5]);
        EXPECT_EQ(std::string(reinterpret_cast<char const*>(file->GetMemFileBufferPtr()),
                              static_cast<std::size_t>(file->GetSize())),
                  c.text);
        io::File::Close(file);
    }
}

// Three names but only two values: "extra" has no partner, and "image" is paired with a null, so
// only name="title" is written.
TEST_F(WriterTest, ListsAndElementDescriptions) {
    xml::Writer::Element element;
    element.m_pName = "view";
    for (char const* name : {"name", "image", "extra"}) {
        element.m_lNames.Add(name);
    }
    // The cast gives the braced list one element type, char const*, so the null can sit beside the
    // string.
    for (char const* value : {"title", static_cast<char const*>(nullptr)}) {
        element.m_lValues.Add(value);
    }
    xml::Writer writer(m_pFile);
    // Pairs run while both lists have one; a null value is not written.
    writer.WriteElement(&element, false);
    writer.WriteClosingTag("view");
    EXPECT_EQ(Text(), "<view name=\"title\"></view>");
}

// A closing tag with nothing open still writes a tab and takes the depth below zero, and this test
// pins that output.
TEST_F(WriterTest, ClosingAtDepthZeroWritesOneTab) {
    xml::Writer writer(m_pFile);
    writer.WriteClosingTag("x");
    EXPECT_EQ(Text(), "\t</x>");
    EXPECT_EQ(writer.m_iDepth, -1);
}

// Only the pair whose value holds a double quote is skipped. Pairs before and after it are still
// written, and the writer records the failure.
TEST_F(WriterTest, AValueWithADoubleQuoteIsRefused) {
    xml::Writer writer(m_pFile);
    writer.WriteElement("e", true, "a", "1", "b", "say \"hi\"", "c", "3");
    EXPECT_EQ(Text(), "<e a=\"1\" c=\"3\" />");
    EXPECT_TRUE(writer.HasFailed());
    EXPECT_EQ(Captured(), "XML: value of b holds a double quote, not written\n");
}

// Fuzz finding: names the reader would take for a declaration or a comment were written bare and
// read back as something else; names that end early were written and read back cut.
TEST_F(WriterTest, NamesReadBackOrAreRefused) {
    struct Case {
        char const* element;
        char const* attribute;
        char const* text;
        char const* debug;
    };
    // Names starting with ? or !-- are written with a space after <, so they read back as plain
    // element names. A space, a slash or an empty name refuses the whole element. A bad attribute
    // name loses only that pair.
    Case const cases[] = {
        {"?pi", "a", "< ?pi a=\"1\" />", ""},
        {"!--c", "a", "< !--c a=\"1\" />", ""},
        {"a b", "a", "", "XML: element name a b cannot be written\n"},
        {"a/", "a", "", "XML: element name a/ cannot be written\n"},
        {"", "a", "", "XML: element name  cannot be written\n"},
        {"e", "x=y", "<e />", "XML: attribute name x=y cannot be written\n"},
        {"e", "x y", "<e />", "XML: attribute name x y cannot be written\n"},
    };
    for (Case const& c : cases) {
        io::File* const file = io::File::OpenInMemory(io::File::kWriteBinary, 64);
        xml::Writer writer(file);
        support::ClearCaptured();
        writer.WriteElement(c.element, true, c.attribute, "1", nullptr, nullptr, nullptr, nullptr);
        std::string const text(reinterpret_cast<char const*>(file->GetMemFileBufferPtr()),
                               static_cast<std::size_t>(file->GetSize()));
        EXPECT_EQ(text, c.text) << c.element;
        // A failure is expected exactly when a debug message is expected.
        EXPECT_EQ(writer.HasFailed(), c.debug[0] != 0) << c.element;
        EXPECT_EQ(Captured(), c.debug) << c.element;
        // Only output written without refusal is parsed back, and it must give the element name
        // unchanged with a=1.
        if (c.debug[0] == 0) {
            EXPECT_EQ(DumpTop(*Parse(text)), std::string(c.element) + "{a=1}");
        }
        io::File::Close(file);
    }
}

// The refused element still counts as opened, so the later closing tag brings the depth back to 0.
TEST_F(WriterTest, ARefusedElementKeepsTheDepthBalanced) {
    xml::Writer writer(m_pFile);
    writer.WriteElement("a b", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(writer.m_iDepth, 1);
    writer.WriteClosingTag("x");
    EXPECT_EQ(writer.m_iDepth, 0);
    EXPECT_TRUE(writer.HasFailed());
}

// Nested elements with awkward but representable values: the reader gets every value back.
TEST_F(WriterTest, OutputReadsBackToTheSameValues) {
    // The values hold <, slashes, =, single quotes, an empty string, CR LF and &, and each must
    // survive the round trip through the reader.
    xml::Writer writer(m_pFile);
    writer.WriteElement("scene", false, "name", "Globe <main>", "file", "a/b=c.xml", nullptr,
                        nullptr);
    writer.WriteLineBreak();
    writer.WriteElement("layer", false, "depth", "-1", "note", "it's 'quoted'", "empty", "");
    writer.WriteLineBreak();
    writer.WriteElement("sprite", true, "pos", "1.5 2", "text", "line\r\nbreak & more", nullptr,
                        nullptr);
    writer.WriteLineBreak();
    writer.WriteClosingTag("layer");
    writer.WriteLineBreak();
    writer.WriteElement("layer", true, "depth", "2", nullptr, nullptr, nullptr, nullptr);
    writer.WriteLineBreak();
    writer.WriteClosingTag("scene");
    writer.WriteLineBreak();
    EXPECT_FALSE(writer.HasFailed());
    auto const document = Parse(Text());
    EXPECT_EQ(
        DumpTop(*document),
        "scene{name=Globe <main> file=a/b=c.xml}("
        "layer{depth=-1 note=it's 'quoted' empty=}(sprite{pos=1.5 2 text=line\r\nbreak & more}) "
        "layer{depth=2})");
    // No value or name was refused, so nothing was reported.
    EXPECT_EQ(Captured(), "");
}

}  // namespace
