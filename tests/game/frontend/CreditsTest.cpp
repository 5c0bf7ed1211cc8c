// The credits on the sample title's layouts and credits: the first line enters at y 180 at once
// and starts fading out at y 60, the fades taking half as long at double speed; the guides greet
// the child once they have arrived, and chat only a while after; B (arriving or rolling) and the
// end of the roll bring the options back once the guides have gone; Home leads to the quit
// question, and coming back from it the guides return silently to the roll where it was; a
// golden frame mid-roll.
#include "MenuFixture.h"

#include "frontend/FECredits.h"
#include "gfx/TextBox.h"
#include "gui/TextBox.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr char const* kGreetings[] = {"GG_GEN_NIS_WRAPUP_013", "FE_GEN_BADGE_OPENO_001",
                                      "EM_EUR_FUN_FACT_032"};

class CreditsTest : public menu_test::OneMenuTest<FECredits> {
protected:
    FECredits::Credit& Line(unsigned const i) const { return *m_pMenu->m_lCredits.m_pData[i]; }
    gui::TextBox& Box(unsigned const i) const { return *Line(i).m_pTextBox; }
    // Frames until the screen reaches the state; the number run.
    int FramesUntil(int const state, int const limit = 600) {
        int frames = 0;
        for (; frames < limit && m_pMenu->m_eState != state; ++frames) {
            Frame(*m_pMenu);
        }
        EXPECT_EQ(m_pMenu->m_eState, state);
        return frames;
    }
    int FramesUntilScreen(int const screen, int const limit = 2000) {
        int frames = 0;
        for (; frames < limit && FrontendState::s_eNextScreen != screen; ++frames) {
            Frame(*m_pMenu);
        }
        EXPECT_EQ(FrontendState::s_eNextScreen, screen);
        return frames;
    }
    static bool Greeted() {
        std::string const heard = Heard();
        for (char const* const greeting : kGreetings) {
            if (heard.find(greeting) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The first line with the text; null for none.
    gui::TextBox const* Find(char const* const text) const {
        for (unsigned i = 0; i < m_pMenu->m_lCredits.m_uiCount; ++i) {
            if (std::string(Line(i).m_szText) == text) {
                return Line(i).m_pTextBox;
            }
        }
        return nullptr;
    }
    // The text's own lines: one, and one more after each "\n".
    static int OwnLines(char const* const text) {
        int lines = 1;
        for (char const* at = std::strstr(text, "\\n"); at != nullptr;
             at = std::strstr(at + 2, "\\n")) {
            ++lines;
        }
        return lines;
    }
    bool GuidesAt(int const tamrin, int const oleska) const {
        return m_pMenu->Character("tamrin")->m_vPos.x == tamrin &&
               m_pMenu->Character("oleska")->m_vPos.x == oleska;
    }
};

// The first line is placed at y 180 and fades in as the roll begins; after the quarter-second wait
// it moves 50 pixels a second (100 sped up) and starts fading out at y 60; each fade takes 0.5 s
// divided by the speed.
TEST_F(CreditsTest, TheFirstLineEntersAtOnceAndFadesOutAtSixty) {
    struct Case {
        char const* m_sCall;
        int m_iSpeed;
    };
    for (Case const c : {Case{"Slowdown", 1}, Case{"Speedup", 2}}) {
        m_pMenu = std::make_unique<FECredits>();
        Open();
        Touch(*m_pMenu, c.m_sCall);
        EXPECT_EQ(m_pMenu->m_fSpeed, math::Fixed(c.m_iSpeed)) << c.m_sCall;
        FramesUntil(FECredits::kRolling);
        EXPECT_EQ(Box(0).m_vPos.y, math::Fixed(180)) << c.m_sCall;
        Frame(*m_pMenu);
        EXPECT_TRUE(Line(0).m_bShown) << c.m_sCall;
        EXPECT_FALSE(Line(1).m_bShown) << c.m_sCall;
        int const fade = 30 / c.m_iSpeed;
        int frames = 1;
        for (; frames < 60 && Box(0).m_color.a < 1; ++frames) {
            Frame(*m_pMenu);
        }
        // The fade's first step comes the frame after it starts, and its last sets the end.
        EXPECT_GE(frames, fade) << c.m_sCall;
        EXPECT_LE(frames, fade + 3) << c.m_sCall;
        for (; frames < 600 && !Line(0).m_bFading; ++frames) {
            Frame(*m_pMenu);
        }
        // A quarter of a second, then 120 pixels.
        EXPECT_NEAR(frames, 15 + 144 / c.m_iSpeed, 2) << c.m_sCall;
        EXPECT_LE(Box(0).m_vPos.y, math::Fixed(60)) << c.m_sCall;
        EXPECT_GT(Box(0).m_vPos.y, math::Fixed(60 - c.m_iSpeed)) << c.m_sCall;
        int fadeOut = 0;
        for (; fadeOut < 60 && Line(0).m_bShown; ++fadeOut) {
            Frame(*m_pMenu);
        }
        EXPECT_GE(fadeOut, fade) << c.m_sCall;
        EXPECT_LE(fadeOut, fade + 3) << c.m_sCall;
        EXPECT_EQ(Box(0).m_color.a, math::Fixed(0)) << c.m_sCall;
    }
}

// A shown line starts fading out once it stands at y 60 or higher up, and not one 65536th of a
// pixel lower. Before the roll's quarter-second wait is over the lines stay where they are put.
TEST_F(CreditsTest, ALineStartsFadingOutAtSixtyAndNotBelow) {
    struct Case {
        math::Fixed m_fY;
        bool m_bFades;
    };
    Case const cases[] = {
        {math::Fixed(60) + math::Fixed::FromRaw(1), false},
        {math::Fixed(60), true},
        {math::Fixed(59), true},
    };
    Open();
    FramesUntil(FECredits::kRolling);
    for (unsigned i = 0; i < 3; ++i) {
        Box(i).m_vPos.y = cases[i].m_fY;
        Box(i).PositionChanged();
    }
    // The lines start fading in; the next frame decides the fade-out.
    Frame(*m_pMenu);
    for (unsigned i = 0; i < 3; ++i) {
        ASSERT_TRUE(Line(i).m_bShown) << i;
        ASSERT_FALSE(Line(i).m_bFading) << i;
    }
    Frame(*m_pMenu);
    ASSERT_FALSE(m_pMenu->m_bScrolling);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(Box(i).m_vPos.y, cases[i].m_fY) << i;
        EXPECT_EQ(Line(i).m_bFading, cases[i].m_bFades) << i;
    }
}

// The guides greet the child once both have arrived; the first chat line waits 3 to 7 seconds of
// rolling without a line playing.
TEST_F(CreditsTest, TheGuidesGreetOnArrivalAndChatOnlyAfterAWhile) {
    Open();
    Frame(*m_pMenu);
    EXPECT_FALSE(Greeted());
    FramesUntil(FECredits::kRolling);
    EXPECT_TRUE(GuidesAt(-60, 210));
    EXPECT_TRUE(Greeted());
    // The greeting plays its 0.4 s; then at least 3 s pass without a chat line.
    int frames = 0;
    for (; frames < 60 * 8 && !m_pMenu->m_bTamrinTalking && !m_pMenu->m_bOleskaTalking; ++frames) {
        Frame(*m_pMenu);
    }
    EXPECT_GE(frames, 60 * 3);
    EXPECT_LE(frames, 60 * 7 + 30);
    // Each part of each guide shows one of its five pictures.
    for (char const* const guide : {"tamrin", "oleska"}) {
        for (char const* const part : {"body", "lips", "eyes"}) {
            gui::View const* const pictures = m_pMenu->Character(guide)->GetSubview(part);
            ASSERT_NE(pictures, nullptr) << guide << " " << part;
            int shown = 0;
            for (int tag = 0; tag < 5; ++tag) {
                gui::View const* const picture = pictures->GetSubviewWithTag(tag);
                ASSERT_NE(picture, nullptr) << guide << " " << part << " " << tag;
                shown += picture->m_bVisible ? 1 : 0;
            }
            EXPECT_EQ(shown, 1) << guide << " " << part;
        }
    }
}

// B while the guides arrive or while the credits roll sends them away at once, the lines no longer
// drawn; the options come back when both have left, with the lines hidden for the next visit.
// The end of the roll does the same on its own.
TEST_F(CreditsTest, BAndTheEndOfTheRollBringTheOptionsBack) {
    for (int const rollFrames : {-1, 60}) {
        std::string const where = rollFrames < 0 ? "arriving" : "rolling";
        m_pMenu = std::make_unique<FECredits>();
        Open();
        if (rollFrames >= 0) {
            FramesUntil(FECredits::kRolling);
            Frames(*m_pMenu, rollFrames);
        } else {
            // Half way in.
            Frames(*m_pMenu, 10);
            ASSERT_EQ(m_pMenu->m_eState, FECredits::kArriving);
        }
        Frame(*m_pMenu, io::kButtonB);
        EXPECT_EQ(m_pMenu->m_eState, FECredits::kLeaving) << where;
        EXPECT_TRUE(m_pMenu->m_bClosing) << where;
        EXPECT_EQ(FrontendState::s_eNextScreen, kScreenNone) << where;
        FramesUntilScreen(kScreenOptions, 120);
        EXPECT_TRUE(GuidesAt(-200, 320)) << where;
        EXPECT_FALSE(Shown(*m_pMenu)) << where;
        for (unsigned i = 0; i < m_pMenu->m_lCredits.m_uiCount; ++i) {
            EXPECT_FALSE(Line(i).m_bShown) << where << " " << i;
        }
        FrontendState::s_eNextScreen = kScreenNone;
    }
    // Another visit, sped up, to the end of the roll: the last line leaves the top.
    Bring(*m_pMenu);
    Frame(*m_pMenu);
    EXPECT_EQ(Box(0).m_vPos.y, math::Fixed(180));
    Touch(*m_pMenu, "Speedup");
    FramesUntil(FECredits::kRolling);
    FramesUntil(FECredits::kLeaving, 60 * 30);
    FECredits::Credit const& last = Line(m_pMenu->m_lCredits.m_uiCount - 1);
    EXPECT_LT(last.m_pTextBox->m_vPos.y + last.m_pTextBox->m_fHeight, math::Fixed(0));
    FramesUntilScreen(kScreenOptions, 120);
}

// Home during the roll asks the quit question once the guides have gone; answering No brings the
// screen back with the guides arriving and no greeting, and the roll goes on from where it was.
TEST_F(CreditsTest, HomeAndNoReturnToTheRollWhereItWas) {
    Open();
    FramesUntil(FECredits::kRolling);
    Frames(*m_pMenu, 60);
    support::ClearCaptured();
    Frame(*m_pMenu, io::kButtonHome);
    EXPECT_NE(Heard().find("PESK_HomeSfx_6;"), std::string::npos);
    EXPECT_EQ(m_pMenu->m_eState, FECredits::kLeaving);
    EXPECT_FALSE(Line(0).m_bShown);
    math::Fixed const y = Box(0).m_vPos.y;
    FramesUntilScreen(kScreenQuit, 120);
    EXPECT_FALSE(Shown(*m_pMenu));

    // No in the quit question: the front end brings the credits up again.
    FrontendState::s_eNextScreen = kScreenNone;
    support::ClearCaptured();
    Bring(*m_pMenu);
    EXPECT_EQ(m_pMenu->m_eState, FECredits::kArriving);
    FramesUntil(FECredits::kRolling);
    EXPECT_FALSE(Greeted());
    EXPECT_FALSE(m_pMenu->m_bInterrupted);
    EXPECT_EQ(Box(0).m_vPos.y, y);
    Frame(*m_pMenu);
    EXPECT_LT(Box(0).m_vPos.y, y);
    EXPECT_TRUE(Line(0).m_bShown);
}

// Every line of the sample credits rolls between the guides once they have come in: its box
// between Tamrin's picture and Oleska's, its text laid out inside the box on the text's own lines
// (broken at each "\n" and nowhere else), and its outline on the same lines.
TEST_F(CreditsTest, EveryLineRollsBetweenTheGuides) {
    Open();
    FramesUntil(FECredits::kRolling);
    ASSERT_TRUE(GuidesAt(-60, 210));
    gui::View const* const tamrin = m_pMenu->Character("tamrin")->GetSubview("body");
    gui::View const* const oleska = m_pMenu->Character("oleska")->GetSubview("body");
    ASSERT_NE(tamrin, nullptr);
    ASSERT_NE(oleska, nullptr);
    math::Fixed const left = tamrin->GetScreenPos().x + tamrin->m_fWidth;
    math::Fixed const right = oleska->GetScreenPos().x;
    ASSERT_GT(m_pMenu->m_lCredits.m_uiCount, 0u);
    for (unsigned i = 0; i < m_pMenu->m_lCredits.m_uiCount; ++i) {
        gui::TextBox const& box = Box(i);
        SCOPED_TRACE(box.m_pTextBox->m_sText != nullptr ? box.m_pTextBox->m_sText : "");
        EXPECT_GE(box.m_vPos.x, left);
        EXPECT_LE(box.m_vPos.x + box.m_fWidth, right);
        EXPECT_LE(box.m_pTextBox->GetWidth(), box.m_fWidth);
        int const lines = OwnLines(box.m_pTextBox->m_sText);
        EXPECT_EQ(box.m_pTextBox->m_iLineCount, lines);
        if (gfx::TextBox const* const outline = box.m_pTextBox->m_pOutline) {
            EXPECT_EQ(outline->m_iLineCount, lines);
        }
    }
}

// A line too wide for the column is drawn smaller, whole, rather than broken at its spaces; one
// that fits keeps its style's size.
TEST_F(CreditsTest, ALineTooWideForTheColumnIsDrawnSmaller) {
    struct Case {
        char const* m_sText;
        bool m_bSmaller;
    };
    Case const cases[] = {
        {"Tamrin and Oleska", true},
        {"The Globetrotter team", true},
        {"Music and sounds", true},
        {"Everyone who shares\\nfree maps, voices\\nand fonts", true},
        {"Thank you\\nfor playing!", true},
        {"Your guides", false},
        {"Fonts", false},
    };
    Open();
    FramesUntil(FECredits::kRolling);
    Frame(*m_pMenu);
    for (Case const& c : cases) {
        gui::TextBox const* const box = Find(c.m_sText);
        ASSERT_NE(box, nullptr) << c.m_sText;
        EXPECT_EQ(box->m_pTextBox->m_iFontSize < box->GetTextSize().ToInt(), c.m_bSmaller)
            << c.m_sText;
        EXPECT_EQ(box->m_pTextBox->m_iLineCount, OwnLines(c.m_sText)) << c.m_sText;
    }
}

TEST_F(CreditsTest, GoldenFrameMidRoll) {
    Open();
    FramesUntil(FECredits::kRolling);
    Frames(*m_pMenu, 60 * 3);
    capture::Image const frame = support::DrawFrame([this] { m_pMenu->Render2D(); });
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "credits", 2);
}

}  // namespace
