// The base game's frame: clear, the two passes in the chosen order with the same time, one
// buffer swap; and its start and end checks.
#include "RenderFixture.h"
#include "gamebase/TobbGame.h"

#include <GLES/gl.h>

namespace rendertest {
namespace {

// Logs each pass with the raw time it was given, so both the order of the passes and the time they
// share show up.
class PassLog : public tobb::TobbGame {
public:
    void Render2D(math::Fixed const dt) override { m_log.push_back("2D " + Time(dt)); }
    void Render3D(math::Fixed const dt) override { m_log.push_back("3D " + Time(dt)); }
    static std::string Time(math::Fixed const dt) { return std::to_string(dt.Raw()); }
    std::vector<std::string> m_log;
};

TEST_F(RenderTest, AFrameClearsRunsBothPassesInOrderAndSwapsOnce) {
    struct Case {
        bool twoDFirst;
        std::vector<std::string> passes;
    };
    Case const cases[] = {
        {false, {"3D 1000", "2D 1000"}},
        {true, {"2D 1000", "3D 1000"}},
    };
    for (Case const& c : cases) {
        PassLog game;
        game.Init(0, 0);
        game.m_b2DFirst = c.twoDFirst;
        // Depth writes are turned off beforehand, so the single glDepthMask(GL_TRUE) proves that
        // Render turns them back on itself.
        gfx::State::Disable(gfx::State::kDepthWrite);
        gltest::ClearCalls();
        // Raw 1000 must reach both passes unchanged.
        game.Render(math::Fixed::FromRaw(1000));
        EXPECT_EQ(game.m_log, c.passes);
        EXPECT_EQ(gltest::CallsNamed("eglSwapBuffers").size(), 1u);
        EXPECT_EQ(gltest::CallsNamed("glDepthMask"),
                  std::vector<gltest::Call>({gltest::MakeCall("glDepthMask", {GL_TRUE})}));
        EXPECT_TRUE(gfx::State::m_aCurrState[gfx::State::kDepthWrite]);
        // One clear of both colour and depth, with the clear colour left at transparent black.
        EXPECT_EQ(gltest::CallsNamed("glClear"),
                  std::vector<gltest::Call>(
                      {gltest::MakeCall("glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT})}));
        EXPECT_EQ(gfx::State::m_clearColor, (gfx::Color4{0, 0, 0, 0}));
    }
}

TEST_F(RenderTest, TheGameIsTheDeviceScreenWhateverThePlatformSays) {
    // The platform reports portrait, yet the game still answers 320 x 240.
    m_pPlatform->SetOrientation(grelm::kScreenPortrait);
    PassLog game;
    EXPECT_EQ(game.GetCurrentWidth(), 320);
    EXPECT_EQ(game.GetCurrentHeight(), 240);
}

TEST_F(RenderTest, CleanupWarnsOnlyWhenTheBaseInitNeverRan) {
    PassLog skipped;
    ::testing::internal::CaptureStdout();
    // Init never ran on this object, so Cleanup prints the warning.
    skipped.Cleanup();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Wug WARNING - Your custom game class overrode Init, but not Cleanup. Is this "
              "intentional??");
    PassLog initialised;
    initialised.Init(1, 2);
    ::testing::internal::CaptureStdout();
    // After the base Init, Cleanup prints nothing.
    initialised.Cleanup();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace rendertest
