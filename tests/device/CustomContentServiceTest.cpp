// The customised-content service stand-in: the player's content file as items of a curriculum
// type (comments, other types and damaged lines skipped), a missing file, and statuses written
// back into their own lines and nowhere else.
#include "HostSettings.h"
#include "Qorv/CJub.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr Qorv::tPlayerID kPlayer = 2;

class ContentServiceTest : public ::testing::Test {
protected:
    // Each test starts with the content path at its own empty scratch directory, so no content
    // file exists until Write makes one; TearDown restores the settings for later tests.
    void SetUp() override { HostSetContentPath(m_scratch.Root().c_str()); }
    void TearDown() override { HostResetSettings(); }

    // Replaces the whole file in binary mode, so "\r\n" endings and raw bytes reach the parser
    // unchanged.
    static void Write(std::string const& text) {
        std::ofstream(HostGetContentFilePath(kPlayer), std::ios::binary) << text;
    }
    static std::string Read() {
        std::ifstream file(HostGetContentFilePath(kPlayer), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The type's items as "value=status;" in order.
    static std::string Items(Qorv::tJubCurricType const type) {
        // Each item from GetItem is owned by the caller, hence the unique_ptr; for example, the
        // line "5 1 Rivers" adds "Rivers=1;".
        Qorv::CJub const content(kPlayer, type);
        std::string items;
        for (int i = 0; i < content.size(); ++i) {
            std::unique_ptr<Qorv::CJubItem> const item(content.GetItem(i));
            items += item->GetValue().raw() + "=" + std::to_string(item->GetStatus()) + ";";
        }
        return items;
    }

    support::ScratchDir const m_scratch{"content"};
};

TEST_F(ContentServiceTest, TheFileGivesEachTypeItsItemsInOrder) {
    Write("# comment\n"
          "\n"
          "   \t\n"
          "  # indented comment\n"
          "5 0 Rivers of Europe\r\n"
          "6 1 Capitals\n"
          "5\t1\t\tCapitals \n"
          "-2 7 Negative type\n"
          "5 0\n"
          "5 2 Océan\n"
          "5 x Damaged status\n"
          "5 1Damaged separator\n"
          "5 Damaged, one number\n"
          "5 9999999999 Damaged, out of range\n"
          "5 0 Damaged \xC3\x28 bytes\n"
          "5 1 Last, no line feed");
    // The tab-separated line keeps its trailing space ("Capitals "), "5 0" gives an empty value,
    // and a "\r" before the line feed is dropped; the "x" status, missing separator, lone number,
    // out-of-range status and bad UTF-8 lines give no item.
    EXPECT_EQ(Items(5), "Rivers of Europe=0;Capitals =1;=0;Océan=2;Last, no line feed=1;");
    EXPECT_EQ(Items(6), "Capitals=1;");
    EXPECT_EQ(Items(-2), "Negative type=7;");
    EXPECT_EQ(Items(4), "");
    Qorv::CJub const content(kPlayer, 5);
    EXPECT_TRUE(content.IsLoaded());
    // With five type-5 items, indices -1 and 5 are both outside the range and give null.
    EXPECT_EQ(content.GetItem(-1), nullptr);
    EXPECT_EQ(content.GetItem(5), nullptr);
}

TEST_F(ContentServiceTest, WithoutAFileNothingIsLoaded) {
    Qorv::CJub const content(kPlayer, 5);
    EXPECT_FALSE(content.IsLoaded());
    EXPECT_EQ(content.size(), 0);
    EXPECT_EQ(content.GetItem(0), nullptr);
}

TEST_F(ContentServiceTest, AStatusIsWrittenIntoItsOwnLineOnly) {
    std::string const before =
        "# keep\r\n"
        "6 0 Oceans\n"
        "5  0   Oceans\r\n"
        "5 1 Rivers";
    Write(before);
    Qorv::CJub const content(kPlayer, 5);
    std::unique_ptr<Qorv::CJubItem> const oceans(content.GetItem(0));
    std::unique_ptr<Qorv::CJubItem> const rivers(content.GetItem(1));
    // Only the status number changes: "5  0   Oceans" becomes "5  1   Oceans" with its spacing
    // kept, and the type-6 line with the same text is left alone.
    oceans->SetStatus(Qorv::kJubStatusCompleted);
    rivers->SetStatus(-12);
    EXPECT_EQ(Read(), "# keep\r\n6 0 Oceans\n5  1   Oceans\r\n5 -12 Rivers");
    EXPECT_EQ(oceans->GetStatus(), Qorv::kJubStatusCompleted);
    // A later call sees what was written.
    EXPECT_EQ(Items(5), "Oceans=1;Rivers=-12;");

    // An item whose line changed since it was fetched keeps its status to itself.
    Write("5 0 Deserts\n5 1 Rivers");
    oceans->SetStatus(Qorv::kJubStatusNotCompleted);
    EXPECT_EQ(oceans->GetStatus(), Qorv::kJubStatusNotCompleted);
    EXPECT_EQ(Read(), "5 0 Deserts\n5 1 Rivers");
    // Once the file is removed, SetStatus still returns, and the content reports itself as not
    // loaded.
    std::remove(HostGetContentFilePath(kPlayer));
    rivers->SetStatus(0);
    EXPECT_FALSE(content.IsLoaded());
}

}  // namespace
