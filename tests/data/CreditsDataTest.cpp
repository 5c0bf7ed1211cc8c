// The sample title's credits: every free source of its voices, maps and fonts is credited under a
// role, and no line names a program the build runs as if it had made the title.
#include "xml/Document.h"
#include "xml/Element.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One Line element of the credits file; a missing Style or Text attribute is kept as an empty
// string.
struct Line {
    std::string style;
    std::string text;
};

// Walks root, Credits, Content, then each Line child in file order; if any level is missing the
// loop never starts and no lines come back.
std::vector<Line> ReadCredits() {
    std::ifstream in(GT_CREDITS_FILE, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string const text = bytes.str();
    std::vector<Line> lines;
    // An unreadable or empty file is returned as no lines before parsing, and each test's
    // ASSERT_FALSE then fails on it.
    if (text.empty()) {
        return lines;
    }
    xml::Document const document(text.data(), static_cast<int>(text.size()), "credits.xml");
    xml::Element const* const top =
        document.m_pRoot != nullptr ? document.m_pRoot->IterateChildren(nullptr, "Credits") : nullptr;
    xml::Element const* const content =
        top != nullptr ? top->IterateChildren(nullptr, "Content") : nullptr;
    for (xml::Element const* line = content != nullptr ? content->IterateChildren(nullptr, "Line")
                                                       : nullptr;
         line != nullptr; line = content->IterateChildren(line, "Line")) {
        char const* const style = line->GetAttribute("Style");
        char const* const words = line->GetAttribute("Text");
        // A null attribute is swapped for "" because building a std::string from a null pointer is
        // undefined.
        lines.push_back({style != nullptr ? style : "", words != nullptr ? words : ""});
    }
    return lines;
}

TEST(CreditsData, TheFreeSourcesAreCreditedUnderTheirRoles) {
    struct Credit {
        char const* role;
        char const* name;
    };
    std::vector<Line> const lines = ReadCredits();
    ASSERT_FALSE(lines.empty());
    for (Credit const credit : {Credit{"Voices", "espeak-ng"}, Credit{"Maps of the Earth", "xplanet"},
                                Credit{"Fonts", "DejaVu"}}) {
        bool found = false;
        // Stopping at i + 1 keeps the following Name line in range. A match needs the Role line
        // directly above the Name line. The name only has to be contained, so "DejaVu Sans"
        // matches "DejaVu".
        for (std::size_t i = 0; i + 1 < lines.size() && !found; ++i) {
            found = lines[i].style == "Role" && lines[i].text == credit.role &&
                    lines[i + 1].style == "Name" &&
                    lines[i + 1].text.find(credit.name) != std::string::npos;
        }
        EXPECT_TRUE(found) << credit.name << " is not credited under \"" << credit.role << "\"";
    }
}

TEST(CreditsData, NoLineNamesABuildTool) {
    std::vector<Line> const lines = ReadCredits();
    ASSERT_FALSE(lines.empty());
    for (Line const& line : lines) {
        for (char const* const tool : {"GCC", "Clang", "CMake", "Ninja", "tonegen", "picgen",
                                       "spritepack", "texconv", "fonttool", "oggenc", "vorbis"}) {
            // The substring match is case-sensitive: "libvorbis" is caught by "vorbis", but
            // "Vorbis" is not.
            EXPECT_EQ(line.text.find(tool), std::string::npos) << "\"" << line.text << "\"";
        }
    }
}

}  // namespace
