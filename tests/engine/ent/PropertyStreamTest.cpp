// Property streams: collecting and applying, the exact XML they write, reading files back, and
// the round trip of an object through a file, with what cannot be written refused and reported.
#include "PropertyFixture.h"

#include "support/DebugCaptureGuard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using math::Fixed;
using proptest::ReadBack;
using proptest::ReadStream;
using proptest::Thing;
using proptest::WriteStream;
using support::Captured;

// Each test gets a debug-capture guard, so Captured() holds only the warnings logged during that
// test.
class PropertyStreamTest : public ::testing::Test {
protected:
    // Fails the test when the write refuses something, but still returns whatever text was
    // produced.
    static std::string Written(ent::PropertyStream& stream) {
        bool ok = false;
        std::string const text = WriteStream(stream, ok);
        EXPECT_TRUE(ok);
        return text;
    }

    support::DebugCaptureGuard const m_capture;
};

// Depth 1 indents the opening element by one tab and each property by two. Only the stream's
// properties follow it, with no closing element, and true is written as "1".
TEST_F(PropertyStreamTest, CollectedEntityIsWrittenAsFourElements) {
    char name[64] = "Entity7";
    int id = 7;
    bool visible = true;
    bool enabled = true;
    ent::PropertyStream stream(ent::PropertyStream::kCollect);
    stream.Serialize(ent::kPropertyString, "Name", name, nullptr);
    stream.Serialize(ent::kPropertyInt, "Id", &id, nullptr);
    stream.Serialize(ent::kPropertyBool, "Visible", &visible, nullptr);
    stream.Serialize(ent::kPropertyBool, "Enabled", &enabled, nullptr);
    // The in-memory file's buffer is read back directly as the written text.
    io::File* const file = io::File::OpenInMemory(io::File::kWriteBinary, 256);
    xml::Writer writer(file);
    writer.m_iDepth = 1;
    writer.WriteElement("properties", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    writer.WriteLineBreak();
    EXPECT_TRUE(stream.WriteToXML(&writer));
    std::string const text(reinterpret_cast<char const*>(file->GetMemFileBufferPtr()),
                           static_cast<std::size_t>(file->GetSize()));
    io::File::Close(file);
    EXPECT_EQ(text,
              "\t<properties>\r\n"
              "\t\t<string name=\"Name\" value=\"Entity7\" />\r\n"
              "\t\t<int name=\"Id\" value=\"7\" />\r\n"
              "\t\t<bool name=\"Visible\" value=\"1\" />\r\n"
              "\t\t<bool name=\"Enabled\" value=\"1\" />\r\n");
}

// Names match exactly and the first of two wins; a missing name, another type or another mode
// leaves the field as it was.
TEST_F(PropertyStreamTest, ApplyingFindsTheFirstExactName) {
    // Two "pos" entries with different values, then a "size" stored as a string, so first-match
    // and type-mismatch can both be probed.
    ReadBack const read = ReadStream(
        "<p><vec2d name=\"pos\" value=\"1, 2\" /><vec2d name=\"pos\" value=\"3, 4\" />"
        "<string name=\"size\" value=\"big\" /></p>");
    struct Case {
        char const* name;
        int mode;
        math::Vec2D expected;
    };
    // "Pos" differs only in case and is not found. "size" has the wrong type. Mode 2 is neither
    // apply nor collect. In each of these cases the 9, 9 set before the call must survive.
    Case const cases[] = {
        {"pos", ent::PropertyStream::kApply, {1, 2}},
        {"Pos", ent::PropertyStream::kApply, {9, 9}},
        {"absent", ent::PropertyStream::kApply, {9, 9}},
        {"size", ent::PropertyStream::kApply, {9, 9}},  // stored as a string
        {"pos", 2, {9, 9}},
    };
    for (Case const& c : cases) {
        // The one read stream is reused, so each case sets its mode before the call.
        read.stream->m_iMode = c.mode;
        math::Vec2D field(9, 9);
        read.stream->Serialize(ent::kPropertyVec2D, c.name, &field, nullptr);
        EXPECT_EQ(field, c.expected) << c.name << " " << c.mode;
    }
    // Only the type mismatch is reported; a missing name passes silently.
    EXPECT_NE(Captured().find("size is stored as string, not vec2d"), std::string::npos);
}

TEST_F(PropertyStreamTest, AnObjectRoundTripsThroughAFile) {
    Thing thing;
    // The name holds XML-special characters, a quote mark and CR LF, but no double quote, so the
    // write must escape them rather than refuse.
    str::cpy(thing.m_sName, sizeof(thing.m_sName), "Plane <one> & 'two'\r\n");
    // Extreme values at each end (INT32_MIN, raw -1, INT32_MAX and INT32_MIN as 16.16) test that
    // nothing is clamped or rounded on the way.
    thing.m_iId = -2147483647 - 1;
    thing.m_bVisible = true;
    thing.m_fRotation = Fixed::FromRaw(-1);
    thing.m_vSize = {Fixed::FromRaw(21845), Fixed(12345.678)};
    thing.m_vPos = {Fixed::FromRaw(INT32_MAX), Fixed::FromRaw(INT32_MIN), Fixed(0.1)};
    thing.m_iAlign = 2;
    thing.m_color = {1, Fixed::FromRaw(0x7FFF), 0, Fixed(0.75)};
    str::cpy(thing.m_sFont, sizeof(thing.m_sFont), "Font/KivCurry.ttf");
    thing.m_iTarget = 12;
    thing.m_inner.m_iCount = 3;
    thing.m_inner.m_vOffset = {Fixed(-0.001), 99};

    ent::PropertyStream collected(ent::PropertyStream::kCollect);
    thing.Serialize(&collected);
    std::string const text = Written(collected);
    // The enum is written by its literal, not its index: m_iAlign 2 picks kAlignment[2].
    EXPECT_NE(text.find("<enum name=\"align_x\" value=\"center\" />"), std::string::npos);
    EXPECT_NE(text.find("<struct name=\"inner\">\r\n\t\t<int name=\"count\" value=\"3\" />"),
              std::string::npos);

    // Saved and loaded again and again, nothing drifts.
    std::string again = text;
    // Each pass reads the last text, fills a fresh Thing, collects and writes it again. The text
    // must equal the first one every time, so formatting is stable and not just close.
    for (int i = 0; i < 3; ++i) {
        ReadBack const read = ReadStream(again);
        ASSERT_TRUE(read.complete);
        Thing copy;
        copy.Serialize(read.stream.get());
        EXPECT_TRUE(copy == thing) << again;
        ent::PropertyStream recollected(ent::PropertyStream::kCollect);
        copy.Serialize(&recollected);
        again = Written(recollected);
        EXPECT_EQ(again, text);
    }
}

// A double quote cannot be read back from a value: that property is left out, the others are
// written, and the write reports failure.
TEST_F(PropertyStreamTest, AQuoteInAValueIsRefusedAndReported) {
    char name[64] = "say \"hi\"";
    int id = 3;
    ent::PropertyStream stream(ent::PropertyStream::kCollect);
    stream.Serialize(ent::kPropertyString, "name", name, nullptr);
    stream.Serialize(ent::kPropertyInt, "Id", &id, nullptr);
    bool ok = true;
    std::string const text = WriteStream(stream, ok);
    EXPECT_FALSE(ok);
    // Id alone is written, and the file is still closed with </properties>.
    EXPECT_EQ(text, "<properties>\r\n\t<int name=\"Id\" value=\"3\" />\r\n</properties>\r\n");
    EXPECT_NE(Captured().find("name holds a double quote, not written"), std::string::npos);
}

TEST_F(PropertyStreamTest, UnknownElementsAndValuelessOnesAreSkipped) {
    // "Int" is not a type name because matching is case-sensitive, so it is skipped with its
    // child. "c" has no value and "thing" is no type, so both are skipped; only "a" and "d"
    // remain.
    ReadBack const read = ReadStream(
        "<p><int name=\"a\" value=\"1\" /><Int name=\"b\" value=\"2\"><int value=\"9\" /></Int>"
        "<int name=\"c\" /><thing /><bool name=\"d\" value=\"1\" /></p>");
    ASSERT_EQ(read.stream->GetPropertyCount(), 2u);
    EXPECT_STREQ(read.stream->GetProperty(0u)->m_sName, "a");
    EXPECT_STREQ(read.stream->GetProperty(1u)->m_sName, "d");
    // An index past the count gives nullptr rather than failing.
    EXPECT_EQ(read.stream->GetProperty(2u), nullptr);
    EXPECT_EQ(read.stream->GetProperty("c"), nullptr);
    EXPECT_TRUE(read.stream->GetProperty("d")->GetBool());
}

// Elements of an array keep the names the file gave them, so that the file reads back the same.
TEST_F(PropertyStreamTest, ArraysAndStructsNest) {
    // Array elements carry no names. Five elements are read: three ints, a nested array and a
    // struct.
    ReadBack const read = ReadStream(
        "<p><array name=\"path\"><int value=\"1\" /><int value=\"2\" /><int value=\"3\" />"
        "<array name=\"inner\"><float value=\"0.5\" /></array>"
        "<struct name=\"kept\"><bool name=\"b\" value=\"1\" /></struct></array></p>");
    ASSERT_EQ(read.stream->GetPropertyCount(), 1u);
    auto* const array = static_cast<ent::ArrayProperty*>(read.stream->GetProperty("path"));
    ASSERT_EQ(array->GetType(), ent::kPropertyArray);
    ASSERT_EQ(array->m_lElements.m_uiCount, 5u);
    EXPECT_EQ(array->m_lElements[2]->GetInt(), 3);
    // Elements read without a name are written without one, so the file reads back the same.
    EXPECT_EQ(Written(*read.stream),
              "<properties>\r\n"
              "\t<array name=\"path\">\r\n"
              "\t\t<int value=\"1\" />\r\n"
              "\t\t<int value=\"2\" />\r\n"
              "\t\t<int value=\"3\" />\r\n"
              "\t\t<array name=\"inner\">\r\n"
              "\t\t\t<float value=\"0.5\" />\r\n"
              "\t\t</array>\r\n"
              "\t\t<struct name=\"kept\">\r\n"
              "\t\t\t<bool name=\"b\" value=\"1\" />\r\n"
              "\t\t</struct>\r\n"
              "\t</array>\r\n"
              "</properties>\r\n");
}

// Nesting beyond what the reader takes is not read, reported, and not written back as if whole.
TEST_F(PropertyStreamTest, DeepNestingStopsAtTheLimit) {
    // 200 levels of arrays, more than the reader accepts.
    std::string text = "<p>";
    for (int i = 0; i < 200; ++i) {
        text += "<array name=\"a\">";
    }
    text += "<int value=\"1\" />";
    for (int i = 0; i < 200; ++i) {
        text += "</array>";
    }
    text += "</p>";
    ReadBack const read = ReadStream(text);
    // The reader marks the stream incomplete, and writing that stream reports failure.
    EXPECT_FALSE(read.complete);
    bool ok = true;
    WriteStream(*read.stream, ok);
    EXPECT_FALSE(ok);
}

TEST_F(PropertyStreamTest, ClearEmptiesTheStream) {
    int value = 5;
    ent::PropertyStream stream(ent::PropertyStream::kCollect);
    stream.Serialize(ent::kPropertyInt, "v", &value, nullptr);
    stream.Serialize(ent::kPropertyInt, "w", &value, nullptr);
    // Clear leaves the collecting stream usable: the next Serialize adds "x" as the only property.
    stream.Clear();
    EXPECT_EQ(stream.GetPropertyCount(), 0u);
    stream.Serialize(ent::kPropertyInt, "x", &value, nullptr);
    EXPECT_EQ(stream.GetProperty("x")->GetInt(), 5);
}

}  // namespace
