// Properties: the type table, the text forms (floats that read back to the same 16.16 value),
// enums by literal, and the bounded copies into callers' fields.
#include "ent/Property.h"
#include "ent/PropertyText.h"

#include "support/DebugCaptureGuard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

using math::Fixed;
using support::Captured;

// Unknown or null type names give nullptr, which the unique_ptr holds as empty.
std::unique_ptr<ent::Property> Make(char const* type) {
    return std::unique_ptr<ent::Property>(ent::Property::CreateFromTypeName(type));
}

// A buffer of kTextSize is the size the property's text is bounded by.
std::string Text(ent::Property& property) {
    char buffer[ent::Property::kTextSize];
    property.GetString(buffer, sizeof(buffer));
    return buffer;
}

std::string Format(Fixed const value) {
    char buffer[32];
    ent::FormatFixed(buffer, sizeof(buffer), value);
    return buffer;
}

class PropertyTest : public ::testing::Test {
protected:
    support::DebugCaptureGuard const m_capture;
};

// Each index up to kPropertyTypeCount names a type whose property reports that same index. Index
// 13 is the last, and names differing in case or spelling give no property.
TEST_F(PropertyTest, TypeNamesAreExactAndInCodeOrder) {
    for (int type = 0; type < ent::kPropertyTypeCount; ++type) {
        auto const property = Make(ent::Property::GetTypeName(type));
        ASSERT_NE(property, nullptr) << type;
        EXPECT_EQ(property->GetType(), type);
    }
    EXPECT_STREQ(ent::Property::GetTypeName(13), "struct");
    EXPECT_EQ(ent::Property::GetTypeName(14), nullptr);
    EXPECT_EQ(ent::Property::GetTypeName(-1), nullptr);
    for (char const* const other : {"Int", "vec2D", "", "arrays", "color"}) {
        EXPECT_EQ(Make(other), nullptr) << other;
    }
    EXPECT_EQ(Make(nullptr), nullptr);
    // A fresh color starts at all zero.
    EXPECT_EQ(Make("color_rgba")->GetColorRGBA(), (gfx::Color4{0, 0, 0, 0}));
}

// Each text read, then written back as the property writes it.
TEST_F(PropertyTest, TextsReadAndWrittenBack) {
    struct Case {
        char const* type;
        char const* read;
        char const* written;
    };
    // Floats stop at the first character they cannot use: "1e3" gives 1, and out-of-range values
    // clamp to the 16.16 limits. Ints take their leading digits, bool is true only for "1", and
    // missing vector parts stay 0.
    Case const cases[] = {
        {"float", "2.5", "2.5"},
        {"float", "-0.25", "-0.25"},
        {"float", "0.5", "0.5"},  // the old reader made it 0.50003
        {"float", "320", "320"},
        {"float", "0.33333", "0.33333"},
        {"float", "-.5", "-0.5"},
        {"float", "1e3", "1"},  // no exponent: the number ends at the e
        {"float", "40000", "32767.99998"},
        {"float", "-40000", "-32768"},
        {"float", "junk", "0"},
        {"int", "-42x", "-42"},
        {"int", "-2147483648", "-2147483648"},
        {"bool", "1", "1"},
        {"bool", "true", "0"},
        {"bool", "0", "0"},
        // True is the text "1" exactly.
        {"bool", "01", "0"},
        {"bool", "2", "0"},
        {"bool", "1 ", "0"},
        {"vec2d", "1.5, -2", "1.5, -2"},
        {"vec2d", "320,240", "320, 240"},
        {"vec2d", " 1 ,2", "1, 0"},  // the comma must follow the number at once
        {"vec3d", "1.5", "1.5, 0, 0"},
        {"vec3d", "1,\t2,\r\n3", "1, 2, 3"},
        {"color_rgba", "1, 1, 1, 1", "1, 1, 1, 1"},
        {"color_rgba", "0.5, 0.25", "0.5, 0.25, 0, 0"},
        {"string", "a \"quoted\" text", "a \"quoted\" text"},
        {"enum", "center", "center"},
    };
    for (Case const& c : cases) {
        auto const property = Make(c.type);
        property->SetString(c.read);
        EXPECT_EQ(Text(*property), c.written) << c.type << " " << c.read;
    }
}

// Five fraction digits always reach the same 16.16 value; fewer are written where they do.
TEST_F(PropertyTest, EveryFixedValueReadsBackUnchanged) {
    // back starts one raw step away from the expected value, so the assert fails unless ParseFixed
    // stores the value.
    auto check = [](std::int32_t const raw) {
        Fixed const value = Fixed::FromRaw(raw);
        std::string const text = Format(value);
        Fixed back = Fixed::FromRaw(raw ^ 1);
        ASSERT_NE(ent::ParseFixed(text.c_str(), back), nullptr) << text;
        ASSERT_EQ(back.Raw(), raw) << text;
    };
    // Every raw value from -3.0 to 3.0, checked one by one.
    for (std::int32_t raw = -0x30000; raw <= 0x30000; ++raw) {
        check(raw);
    }
    for (std::int32_t raw : {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1}) {
        check(raw);
    }
    // A fixed seed makes this pseudo-random sample the same on every run.
    std::uint32_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        check(static_cast<std::int32_t>(state));
    }
    // 21845/65536 is about 0.333328, written with five digits as 0.33333, and 0.33333 times 65536
    // is about 21845.1, so it parses back to 21845.
    EXPECT_EQ(Format(Fixed::FromRaw(21845)), "0.33333");
    EXPECT_EQ(Format(Fixed::FromRaw(1)), "0.00002");
    EXPECT_EQ(Format(Fixed::FromRaw(INT32_MAX)), "32767.99998");
    EXPECT_EQ(Format(Fixed(12345.678)), "12345.67773");  // five significant digits gave 12345
}

// The value of the shortest text in a range: 0 when it lies inside, else the fewest fraction
// digits, nearest to 0.
TEST_F(PropertyTest, ShortestTextInARange) {
    struct Case {
        std::int32_t low;
        std::int32_t high;
        char const* expected;
    };
    // A single raw value gives its own text, so 5242 is 0.079986 written as 0.07999. 163840 is
    // exactly 2.5, so that range gives 2.5 with one digit.
    Case const cases[] = {
        {-5, 70000, "0"},
        {5242, 5242, "0.07999"},
        {163834, 163840, "2.5"},
        {808940, 809119, "12.344"},  // the degrees of one raw step of radians
        {-809119, -808940, "-12.344"},
        {0x10000 * 3 - 100, 0x10000 * 3 + 100, "3"},
        {INT32_MAX, INT32_MAX, "32767.99998"},
        {INT32_MIN + 1, INT32_MIN + 5, "-32767.99992"},
        {INT32_MIN, INT32_MIN, "-32768"},
        {10, 9, "0.00015"},  // an empty range gives its low end
    };
    for (Case const& c : cases) {
        Fixed const value = ent::ShortestIn(Fixed::FromRaw(c.low), Fixed::FromRaw(c.high));
        EXPECT_EQ(Format(value), c.expected) << c.low << ".." << c.high;
    }
    std::uint32_t state = 777;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1664525u + 1013904223u;
        std::int32_t const low = static_cast<std::int32_t>(state);
        std::int32_t const high = low + static_cast<std::int32_t>(state % 5000);
        // A case whose high came out below low is skipped.
        if (high < low) {
            continue;
        }
        Fixed const value = ent::ShortestIn(Fixed::FromRaw(low), Fixed::FromRaw(high));
        ASSERT_TRUE(value.Raw() >= low && value.Raw() <= high) << low << ".." << high;
    }
}

// With literals set, text maps to index. "center" is index 2 with no warning; an unknown literal
// gives 0 and a warning. Setting an index writes its literal.
TEST_F(PropertyTest, EnumsGoByLiteral) {
    char const* const literals[] = {"left", "right", "center", nullptr};
    ent::Property::Params params;
    params.m_pLiterals = literals;
    auto const property = Make("enum");
    property->SetParams(&params);

    property->SetString("center");
    int index = -1;
    property->GetValue(&index);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(Captured(), "");

    property->SetString("middle");
    property->GetValue(&index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Captured(),
              "WARNING: saved enum literal no longer conform to static literal, defaulting to 0\n");

    int const right = 1;
    property->SetValue(&right);
    EXPECT_EQ(Text(*property), "right");
    // Past the list's end nothing is read and the text stays.
    support::ClearCaptured();
    // Index 3 is where the nullptr terminator sits, so it names no literal: the text keeps "right"
    // and the index is reported.
    int const beyond = 3;
    property->SetValue(&beyond);
    EXPECT_EQ(Text(*property), "right");
    EXPECT_NE(Captured().find("enum index 3"), std::string::npos);
}

TEST_F(PropertyTest, TextsAreBoundedByTheirBuffers) {
    auto const property = Make("string");
    // Stored text is cut to 255 characters.
    property->SetString(std::string(300, 'x').c_str());
    EXPECT_EQ(Text(*property), std::string(255, 'x'));

    ent::Property::Params params;
    // With max length 32, GetValue copies 31 characters and a terminator. field[32] keeping '#'
    // shows nothing was written past that.
    params.m_uiMaxLength = 32;
    property->SetParams(&params);
    char field[40];
    std::fill(std::begin(field), std::end(field), '#');
    property->GetValue(field);
    EXPECT_EQ(std::string(field), std::string(31, 'x'));
    EXPECT_EQ(field[32], '#');
}

// Neither kind has a text or scalar value, so a caller's buffer and field keep what they held.
TEST_F(PropertyTest, ArraysAndStructsLeaveFieldsAndBuffersAlone) {
    for (char const* const type : {"array", "struct"}) {
        auto const property = Make(type);
        char buffer[8] = "keep";
        property->GetString(buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, "keep");
        int field = 7;
        property->GetValue(&field);
        EXPECT_EQ(field, 7);
    }
}

TEST_F(PropertyTest, TypedGettersOfAnotherKindGiveZero) {
    auto const vector = Make("vec2d");
    vector->SetString("3, 4");
    EXPECT_EQ(vector->GetVec2D(), math::Vec2D(3, 4));
    // A vector asked for an int, a float or a 3D vector gives zero, not a conversion.
    EXPECT_EQ(vector->GetInt(), 0);
    EXPECT_EQ(vector->GetFloat(), Fixed(0));
    EXPECT_EQ(vector->GetVec3D(), math::Vec3D::ZERO);
    auto const link = Make("link");
    // A link holds its value as an int, so -1 reads back through GetInt.
    link->SetString("-1");
    EXPECT_EQ(link->GetInt(), -1);
}

}  // namespace
