// Scratch and match on the sample title: every game a training game or the events file may start
// is in its content with its pictures, the covers are RGBA 4-4-4-4 textures the size of the
// scratch area, and a game with its cover partly scratched is compared with
// golden/scratch_match.png (the Eiffel Tower showing through six strokes).
#include "StatsFixture.h"

#include "core/TextTable.h"
#include "events/GameState.h"
#include "events/ScratchMatch.h"
#include "io/IO_File.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <string>
#include <vector>

namespace {

using statstest::StatsTest;

class ScratchMatchSampleTest : public StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        m_data.m_bSMFirstTime = false;
        io::Input::s_bPointerDown = false;
    }
    void TearDown() override {
        io::Input::s_bPointerDown = false;
        grelm::TextTable::Unload();
        StatsTest::TearDown();
    }

    // The game ids of the events file's scratch-and-match events.
    static std::vector<std::string> EventGameIDs() {
        std::vector<std::string> ids;
        xml::Document const document("xml/design/events.xml", false);
        std::vector<xml::Element const*> pending = {document.m_pRoot};
        while (!pending.empty()) {
            xml::Element const* const element = pending.back();
            pending.pop_back();
            for (xml::Element const* child = element->IterateChildren(nullptr); child != nullptr;
                 child = element->IterateChildren(child)) {
                char const* const type = child->GetAttribute("type");
                if (type != nullptr && std::string(type) == "scratch_match") {
                    ids.emplace_back(child->GetAttribute("id"));
                }
                pending.push_back(child);
            }
        }
        return ids;
    }

    // The game's question and pictures as it starts in the mode: its questions, or 0 when it has
    // none there.
    unsigned CheckGame(std::string const& id, int const mode) {
        m_data.m_iGameMode = mode;
        ScratchMatch game(id.c_str(), 105);
        game.Enter();
        unsigned const questions = game.m_lQuestions.m_uiCount;
        if (questions > 0) {
            gfx::Texture const* const cover = game.m_pCover->GetTexture();
            gfx::Texture const* const hidden = game.m_pBGQuad->GetTexture();
            EXPECT_EQ(cover->GetWidth(), static_cast<unsigned>(ScratchMatch::kScratchRight));
            EXPECT_EQ(hidden->GetWidth(), static_cast<unsigned>(ScratchMatch::kScratchRight));
            for (unsigned channel = 0; channel < 4; ++channel) {
                EXPECT_EQ(cover->m_aChannelBits[channel], 4u) << "channel " << channel;
            }
            for (char const* const icon : {"icon1", "icon2", "icon3"}) {
                std::string const picture = Picture(game.m_pView->GetSubview(icon));
                EXPECT_EQ(picture.rfind("minigames/scratch_match/icon_", 0), 0u) << picture;
                EXPECT_TRUE(io::File::Exists(picture.c_str(), false)) << picture;
            }
        }
        game.Exit();
        return questions;
    }
};

TEST_F(ScratchMatchSampleTest, EveryTrainingGameAndEventIsInTheContent) {
    ASSERT_TRUE(UseSampleLand("Europe")) << GT_SAMPLE_DATA_DIR "data.arc";
    // The nine games a training game of this kind is picked from.
    for (unsigned i = 0; i < 9; ++i) {
        char const* id = nullptr;
        int logID = 0;
        ASSERT_TRUE(GameState::PickTrainingGame(ScratchMatch::kTrainingKind, i, id, logID));
        SCOPED_TRACE(id);
        EXPECT_EQ(CheckGame(id, kModeTraining), 1u);
        EXPECT_EQ(CheckGame(id, kModeMission), 1u);
    }
    std::vector<std::string> const events = EventGameIDs();
    ASSERT_EQ(events.size(), 4u);
    for (std::string const& id : events) {
        SCOPED_TRACE(id);
        bool const quiz = id.find("quiz") != std::string::npos;
        EXPECT_EQ(CheckGame(id, quiz ? kModeQuiz : kModeMission),
                  quiz ? ScratchMatch::kQuizQuestions : 1u);
    }
}

TEST_F(ScratchMatchSampleTest, TheEiffelTowerHalfScratched) {
    ASSERT_TRUE(UseSampleLand("Europe")) << GT_SAMPLE_DATA_DIR "data.arc";
    BuildPlaneAndPoints();
    m_data.m_iGameMode = kModeMission;
    ScratchMatch game("sm_eur_mission_2_03", 110);
    game.Enter();
    ASSERT_TRUE(RunUntil(game, [&] { return game.m_eState == Minigame::MG_PLAY; }));
    auto render = [&game] { game.Render(); };
    // Strokes to and fro over the tower, each painted as it is made.
    int const strokes[][4] = {{40, 30, 200, 40},   {200, 52, 50, 64},   {60, 78, 210, 86},
                              {205, 100, 45, 112}, {50, 126, 200, 136}, {190, 150, 70, 162}};
    for (auto const& stroke : strokes) {
        io::Input::s_bPointerDown = true;
        for (int step = 0; step <= 12; ++step) {
            io::Input::s_iPointerX = stroke[0] + (stroke[2] - stroke[0]) * step / 12;
            io::Input::s_iPointerY = stroke[1] + (stroke[3] - stroke[1]) * step / 12;
            Frame(game);
            support::DrawFrame(render);
        }
        io::Input::s_bPointerDown = false;
        Frame(game);
    }
    EXPECT_TRUE(game.m_bScratched);
    capture::Image const frame = support::DrawFrame(render);
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "scratch_match", landview::kTolerance);
    game.Exit();
}

}  // namespace
