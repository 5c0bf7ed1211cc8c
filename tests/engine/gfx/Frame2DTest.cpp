// The 2D frame: the viewport and projection Begin2D sets for each screen orientation, the
// model-view it saves, and the order in which End2D runs the frame hooks before restoring it.
#include "StateFixture.h"

#include <cmath>
#include <string>

namespace gltest {
namespace {

using gfx::State;

struct PixelCase {
    double px, py;  // a 2D-pass pixel, y downwards
    double x, y;    // where it lands in normalised device coordinates
};

struct OrientationCase {
    grelm::ScreenOrientation orientation;
    math::Vec2D origin;
    Call viewport;
    std::vector<PixelCase> pixels;
};

// Gives the last matrix sent to glLoadMatrixx as 16 raw fixed-point entries. If none was loaded it
// gives 16 zeros, so callers can index it without checking.
std::vector<long long> LastLoadedMatrix() {
    std::vector<Call> const loads = CallsNamed("glLoadMatrixx");
    return loads.empty() ? std::vector<long long>(16, 0) : loads.back().args;
}

// Landscape draws the 320x240 pixel space straight; the portrait orientations use a 240x320
// viewport, turned a quarter turn, and upside down a further half turn about the centre.
TEST_F(StateTest, Begin2DSetsViewportAndProjectionPerOrientation) {
    // In portrait, pixel x runs down the screen's y axis and pixel y runs right to left. So (80,
    // 180) gives x = 1 - 2*180/240 = -0.5 and y = 1 - 2*80/320 = 0.5. Upside down negates both.
    // With origin (10, 20), pixel (-10, -20) lands on the top-left corner, so the origin is added
    // before projecting.
    std::vector<OrientationCase> const cases = {
        {grelm::kScreenLandscape,
         {0, 0},
         MakeCall("glViewport", {0, 0, 320, 240}),
         {{0, 0, -1, 1},
          {320, 0, 1, 1},
          {0, 240, -1, -1},
          {160, 120, 0, 0},
          {80, 180, -0.5, -0.5}}},
        {grelm::kScreenPortrait,
         {0, 0},
         MakeCall("glViewport", {0, 0, 240, 320}),
         {{0, 0, 1, 1}, {320, 0, 1, -1}, {0, 240, -1, 1}, {160, 120, 0, 0}, {80, 180, -0.5, 0.5}}},
        {grelm::kScreenPortraitUpsideDown,
         {0, 0},
         MakeCall("glViewport", {0, 0, 240, 320}),
         {{0, 0, -1, -1},
          {320, 0, -1, 1},
          {0, 240, 1, -1},
          {160, 120, 0, 0},
          {80, 180, 0.5, -0.5}}},
        {grelm::kScreenLandscape,
         {10, 20},
         MakeCall("glViewport", {0, 0, 320, 240}),
         {{-10, -20, -1, 1}, {310, 220, 1, -1}}},
    };
    for (OrientationCase const& c : cases) {
        // Clears the cached viewport. Otherwise a repeated viewport would not be sent, as the next
        // test shows.
        State::ResetCache();
        m_platform.SetOrientation(c.orientation);
        // A translation, not the identity, so that saving it into m_mMdlView is visible.
        math::Matrix4 const matrix = math::Matrix4::TranslationMatrix(5, 6, 0);
        std::vector<Call> const calls = CallsOf([&] { State::Begin2D(c.origin, matrix, true); });
        EXPECT_EQ(CallsNamed("glViewport"), std::vector<Call>{c.viewport}) << c.orientation;
        // Only the projection reaches GL in Begin2D.
        ASSERT_EQ(CallsNamed("glLoadMatrixx").size(), 1u) << Describe(calls);
        EXPECT_EQ(CallsNamed("glMatrixMode"),
                  std::vector<Call>{MakeCall("glMatrixMode", {GL_PROJECTION})});
        std::vector<long long> const projection = LastLoadedMatrix();
        for (PixelCase const& p : c.pixels) {
            Ndc const ndc = Transform(projection, p.px, p.py);
            EXPECT_NEAR(ndc.x, p.x, 0.01) << c.orientation << " pixel " << p.px << "," << p.py;
            EXPECT_NEAR(ndc.y, p.y, 0.01) << c.orientation << " pixel " << p.px << "," << p.py;
        }
        // The model-view is saved and replaced on the CPU only; the cached projection stays.
        EXPECT_EQ(State::m_iCurrMdlView, 1);
        EXPECT_EQ(State::m_mMdlView, matrix);
        EXPECT_EQ(State::m_mProjection, math::Matrix4::IDENTITY);
        EXPECT_EQ(State::m_eMatrixMode, State::kProjection);
        // Restores the state so the next case starts from a closed frame.
        State::End2D(false);
    }
}

TEST_F(StateTest, Begin2DTouchesTheViewportOnlyWhenAskedAndChanged) {
    State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
    State::End2D(false);
    // Same viewport as the frame just ended, so no glViewport call is issued.
    CallsOf([] { State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true); });
    EXPECT_TRUE(CallsNamed("glViewport").empty()) << "same viewport again";
    State::End2D(false);
    m_platform.SetOrientation(grelm::kScreenPortrait);
    // The orientation changed, but the viewport was not asked for, so again no call.
    CallsOf([] { State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, false); });
    EXPECT_TRUE(CallsNamed("glViewport").empty()) << "viewport not asked for";
    State::End2D(false);
}

// Begin2DEx counts only orientation 0 as rotated and places its viewport rectangle by it.
TEST_F(StateTest, Begin2DExViewportAndRotation) {
    struct Case {
        grelm::ScreenOrientation orientation;
        Call viewport;
        Ndc topLeft;
    };
    Case const cases[] = {
        {grelm::kScreenLandscape, MakeCall("glViewport", {10, 20, 100, 50}), {-1, 1}},
        {grelm::kScreenPortraitUpsideDown, MakeCall("glViewport", {10, 20, 100, 50}), {-1, 1}},
        {grelm::kScreenPortrait, MakeCall("glViewport", {40, 20, 50, 100}), {1, 1}},
    };
    for (Case const& c : cases) {
        State::ResetCache();
        m_platform.SetOrientation(c.orientation);
        CallsOf([] {
            State::Begin2DEx(10, 20, 100, 50, math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
        });
        EXPECT_EQ(CallsNamed("glViewport"), std::vector<Call>{c.viewport}) << c.orientation;
        // Pixel (0, 0) lands on the top-left corner unless the frame is rotated. Rotated, it lands
        // at (1, 1), as in Begin2D's portrait case.
        Ndc const ndc = Transform(LastLoadedMatrix(), 0, 0);
        EXPECT_NEAR(ndc.x, c.topLeft.x, 0.01) << c.orientation;
        EXPECT_NEAR(ndc.y, c.topLeft.y, 0.01) << c.orientation;
        State::End2D(false);
    }
}

// A platform with another screen: the sizes must come from the platform object.
class WidePlatform : public grelm::TobbPlatform {
public:
    WidePlatform() : grelm::TobbPlatform(60) {}
    // The argument is ignored; every query answers 400 x 300.
    int GetScreenWidth(int) override { return 400; }
    int GetScreenHeight(int) override { return 300; }
};

TEST_F(StateTest, ScreenSizeComesFromThePlatform) {
    WidePlatform wide;
    // Replaces the global platform for this test only. It is restored at the end so later tests
    // see the fixture's platform.
    grelm::Platform::m_pPlatform = &wide;
    CallsOf([] { State::Init(); });
    EXPECT_EQ(CallsNamed("glViewport"),
              std::vector<Call>{MakeCall("glViewport", {0, 0, 400, 300})});
    wide.SetOrientation(grelm::kScreenPortraitUpsideDown);
    CallsOf([] { State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true); });
    EXPECT_EQ(CallsNamed("glViewport"),
              std::vector<Call>{MakeCall("glViewport", {0, 0, 300, 400})});
    // The far pixel corner lands at (1, 1) upside down, so the projection is also built from 400 x
    // 300.
    Ndc const corner = Transform(LastLoadedMatrix(), 400, 300);
    EXPECT_NEAR(corner.x, 1, 0.01);
    EXPECT_NEAR(corner.y, 1, 0.01);
    State::End2D(false);
    grelm::Platform::m_pPlatform = &m_platform;
}

// The hooks are lambdas with no captures, so they log through this file-level vector.
std::vector<std::string> l_hookLog;

// Each hook notes its name and how many GL matrices had been loaded when it ran.
void Note(char const* name) {
    l_hookLog.push_back(std::string(name) + "@" +
                        std::to_string(CallsNamed("glLoadMatrixx").size()));
}

TEST_F(StateTest, FrameHooksRunInOrderAndEnd2DRestoresTheModelView) {
    struct Case {
        bool fadeRegistered;
        bool drawFade;
        std::vector<std::string> expected;
    };
    // The counts show the billboard flush runs before Begin2D loads its projection. The other
    // hooks run after that load and before the model-view is loaded back. Fade runs only when it
    // is registered and End2D is asked to draw it.
    Case const cases[] = {
        {true, true, {"billboards@0", "top@1", "fade@1", "list@1"}},
        {true, false, {"billboards@0", "top@1", "list@1"}},
        {false, true, {"billboards@0", "top@1", "list@1"}},
    };
    math::Matrix4 const outer = math::Matrix4::TranslationMatrix(7, 8, 9);
    for (Case const& c : cases) {
        State::ResetCache();
        State::s_pFlushBillboards = [] { Note("billboards"); };
        State::s_pRenderTopViews = [] { Note("top"); };
        // Reset on every case so that an earlier case's fade hook does not linger.
        State::s_pRenderFade = nullptr;
        if (c.fadeRegistered) {
            State::s_pRenderFade = [] { Note("fade"); };
        }
        State::s_pRenderList = [] { Note("list"); };
        l_hookLog.clear();
        // Set before the frame so that End2D has a non-identity model-view to restore.
        State::SetMdlView(outer);
        // Cleared after SetMdlView so the load counts start at zero for the frame.
        ClearCalls();
        State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
        State::End2D(c.drawFade);
        EXPECT_EQ(l_hookLog, c.expected);
        EXPECT_EQ(State::m_mMdlView, outer);
        EXPECT_EQ(State::m_iCurrMdlView, 0);
        EXPECT_EQ(State::m_eMatrixMode, State::kModelView);
        ASSERT_EQ(CallsNamed("glLoadMatrixx").size(), 2u);
        // The second load sends the restored model-view. Entry 14 is its z translation, 9,
        // compared in raw fixed point.
        EXPECT_EQ(LastLoadedMatrix()[14], outer[14].Raw());
    }
}

TEST_F(StateTest, FrameWithoutHooksOnlyRestoresTheModelView) {
    State::Begin2D(math::Vec2D::ZERO, math::Matrix4::ScaleMatrix(2, 2, 1), true);
    std::vector<Call> const calls = CallsOf([] { State::End2D(true); });
    EXPECT_EQ(calls.size(), 2u) << Describe(calls);
    // The model-view returns to the identity it held before Begin2D, not the 2x scale.
    EXPECT_EQ(State::m_mMdlView, math::Matrix4::IDENTITY);
}

}  // namespace
}  // namespace gltest
