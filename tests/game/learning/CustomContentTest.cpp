// The walk through the player's customised content against the content service stand-in: items
// matched to level names (unknown ones skipped), the first level to do, moves forward and back
// with the statuses written back into the player's file, the end of the content, and a handler
// with no current level.
#include "HostSettings.h"
#include "learning/CustomContent.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr Qorv::tPlayerID kPlayer = 1;
constexpr Qorv::tJubCurricType kType = 5;

char const* kLevelNames[] = {"Rivers", "Capitals", "Oceans", "Mountains"};
constexpr int kLevelCount = 4;

class CustomContentTest : public ::testing::Test {
protected:
    void SetUp() override { HostSetContentPath((m_title.Root() + "/content").c_str()); }

    void WriteContent(std::string const& text) const {
        ASSERT_TRUE(support::WriteFile(HostGetContentFilePath(kPlayer), text.data(), text.size()));
    }
    static std::string Content() { return support::ReadText(HostGetContentFilePath(kPlayer)); }

    std::unique_ptr<JUBFileHandler> Load() const {
        std::unique_ptr<JUBFileHandler> handler(
            JUBFileHandler::CreateJUBFileHandler(kPlayer, kType));
        handler->LoadAndInit(kLevelNames, kLevelCount);
        return handler;
    }

    support::DebugCaptureGuard const m_quiet;
    support::ScratchTitle const m_title{"content"};
};

// Type 5's items are Capitals, Atlantis (no level), Oceans, Mountains and Rivers, in that
// order; another type's line and a comment sit between them.
std::string const kContent =
    "# chosen by the teacher\n"
    "5 1 Capitals\n"
    "7 0 Oceans\n"
    "5 0 Atlantis\n"
    "5 0 Oceans\n"
    "5 1 Mountains\n"
    "5 0 Rivers\n";

TEST_F(CustomContentTest, TheWalkGoesThroughTheLevelsToDoAndWritesTheirStatus) {
    WriteContent(kContent);
    std::unique_ptr<JUBFileHandler> const handler = Load();
    EXPECT_EQ(handler->m_iItemCount, 5);
    // The level list: Capitals, Oceans, Mountains, Rivers with their item indexes.
    std::string entries;
    for (auto const* entry = handler->GetLevelList()->m_pFirst; entry != nullptr;
         entry = entry->m_pNext) {
        entries += std::to_string(entry->m_iLevelIndex) + "@" +
                   std::to_string(entry->m_iItemIndex) + ":" + std::to_string(entry->m_iStatus) +
                   " ";
    }
    EXPECT_EQ(entries, "1@0:1 2@2:0 3@3:1 0@4:0 ");

    struct Step {
        char const* m_sMove;
        int m_iLevel;
        bool m_bHasCurrent;
        bool m_bLast;
    };
    Step const steps[] = {
        {"load", 2, true, false},
        // Oceans done; Mountains is done already, so Rivers is next and the last to do.
        {"next", 0, true, true},
        // Back onto Mountains, which is to be done again, with Rivers still after it.
        {"prev", 3, true, false},
        {"next", 0, true, true},
        // Rivers done: the content is finished.
        {"next", 0, false, true},
    };
    for (Step const& step : steps) {
        std::string const move = step.m_sMove;
        SCOPED_TRACE(move + " to " + std::to_string(step.m_iLevel));
        if (move == "next") {
            handler->NextLevel();
        } else if (move == "prev") {
            handler->PrevLevel();
        }
        EXPECT_EQ(handler->GetCurrentLevelIndex(), step.m_iLevel);
        EXPECT_EQ(handler->m_bHasCurrent, step.m_bHasCurrent);
        EXPECT_EQ(handler->m_bLastAvailable, step.m_bLast);
        EXPECT_EQ(handler->IsLastAvailableLevel(), step.m_bLast);
    }
    // Every matched item is completed; the unknown item and the other type's stay as they were.
    EXPECT_EQ(Content(),
              "# chosen by the teacher\n"
              "5 1 Capitals\n"
              "7 0 Oceans\n"
              "5 0 Atlantis\n"
              "5 1 Oceans\n"
              "5 1 Mountains\n"
              "5 1 Rivers\n");
}

TEST_F(CustomContentTest, BackOnTheFirstLevelMarksItNotCompletedWithoutMoving) {
    WriteContent("5 0 Oceans\n5 0 Rivers\n");
    std::unique_ptr<JUBFileHandler> const handler = Load();
    handler->SetCurrentJUBItemCompleted();
    EXPECT_EQ(Content(), "5 1 Oceans\n5 0 Rivers\n");
    handler->PrevLevel();
    EXPECT_EQ(handler->GetCurrentLevelIndex(), 2);
    EXPECT_EQ(Content(), "5 0 Oceans\n5 0 Rivers\n");
}

// Without a current level (no content, nothing matched, everything completed) every operation
// leaves the handler and the player's file as they are.
TEST_F(CustomContentTest, WithoutACurrentLevelTheOperationsDoNothing) {
    struct Case {
        char const* m_sName;
        char const* m_sContent;  // null: no file
        int m_iItems;
    };
    Case const cases[] = {
        {"no content", nullptr, 0},
        {"nothing matched", "5 0 Atlantis\n7 0 Oceans\n", 1},
        {"everything completed", "5 1 Oceans\n5 1 Rivers\n", 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sName);
        std::remove(HostGetContentFilePath(kPlayer));
        if (c.m_sContent != nullptr) {
            WriteContent(c.m_sContent);
        }
        std::unique_ptr<JUBFileHandler> const handler = Load();
        EXPECT_EQ(handler->m_iItemCount, c.m_iItems);
        handler->SetCurrentJUBItemCompleted();
        handler->SetCurrentJUBItemNotCompleted();
        handler->NextLevel();
        handler->PrevLevel();
        EXPECT_TRUE(handler->IsLastAvailableLevel());
        EXPECT_FALSE(handler->m_bHasCurrent);
        EXPECT_EQ(handler->GetCurrentLevelIndex(), -1);
        if (c.m_sContent != nullptr) {
            EXPECT_EQ(Content(), c.m_sContent);
        }
    }
}

TEST_F(CustomContentTest, LevelNamesMatchByteForByte) {
    char const* names[] = {"Ocean", nullptr, "Océan", "ocean", "Ocean"};
    struct Case {
        char const* m_sValue;
        int m_iIndex;
    };
    Case const cases[] = {{"Ocean", 0}, {"ocean", 3}, {"Océan", 2}, {"Ocean ", -1}, {"", -1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sValue);
        EXPECT_EQ(JUBFileHandler::GetLevelIndex(Glib::ustring(c.m_sValue), names, 5), c.m_iIndex);
    }
}

}  // namespace
