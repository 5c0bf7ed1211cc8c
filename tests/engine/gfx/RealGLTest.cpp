// The state cache on a real OpenGL ES 1.1 context (Mesa's llvmpipe on the host): the GL
// surface stand-in comes up, GL agrees with the cache, and the 2D set-up puts pixels where
// each screen orientation wants them. Without a working EGL these tests fail; they never skip.
#include "GlRecorder.h"
#include "capture/Image.h"
#include "gfx/State.h"
#include "platform/TobbPlatform.h"
#include "startup/Engine.h"
#include "support/GlContext.h"
#include "vask/OpenGLConfig.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using gfx::State;

class RealGLTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(support::StartGl(m_pPlatform)); }
    void TearDown() override { startup::StopEngine(); }

    grelm::TobbPlatform* m_pPlatform = nullptr;
};

TEST_F(RealGLTest, ClearColourSetThroughTheCacheIsReadBack) {
    State::SetClearColor(0.25, 0.5, 0.75, 1);
    State::ClearFramebuffer(true);
    capture::Image const frame = support::ReadFrame();
    ASSERT_EQ(frame.width, 320u);
    ASSERT_EQ(frame.height, 240u);
    capture::Image expected = frame;
    for (size_t i = 0; i < expected.rgba.size(); i += 4) {
        expected.rgba[i] = 64;
        expected.rgba[i + 1] = 128;
        expected.rgba[i + 2] = 191;
        expected.rgba[i + 3] = 255;
    }
    capture::Difference const difference = capture::Compare(frame, expected, 1);
    EXPECT_TRUE(difference.Matches())
        << difference.differingPixels << " pixels off, worst " << difference.worstChannel;
    EXPECT_TRUE(capture::WritePng("realgl_clear.png", frame));
}

bool IsEnabled(GLenum const capability) {
    return glIsEnabled(capability) == GL_TRUE;
}

GLint Integer(GLenum const name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// After a mixed run of setters, pushes and pops, what GL reports is what the cache says.
TEST_F(RealGLTest, GLAgreesWithTheCache) {
    State::Push();
    State::Enable(State::kBlend);
    State::Enable(State::kTexture2D);
    State::Enable(State::kColorArray);
    State::Push();
    State::Disable(State::kBlend);
    State::Enable(State::kDepthTest);
    State::Enable(State::kDepthWrite);
    State::SetBlendMode(State::kBlendAdditive);
    State::Pop();
    State::SetDepthFunc(State::kGreater);
    State::SetShadingModel(State::kShadingFlat);
    State::SetCullMode(State::kCullFront);
    m_pPlatform->SetOrientation(grelm::kScreenPortrait);
    State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
    State::End2D(false);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    struct Capability {
        State::eState state;
        GLenum capability;
    };
    Capability const capabilities[] = {
        {State::kDepthTest, GL_DEPTH_TEST},
        {State::kBlend, GL_BLEND},
        {State::kAlphaTest, GL_ALPHA_TEST},
        {State::kTexture2D, GL_TEXTURE_2D},
        {State::kTexture2D, GL_TEXTURE_COORD_ARRAY},
        {State::kNormalize, GL_NORMALIZE},
        {State::kColorMaterial, GL_COLOR_MATERIAL},
        {State::kLighting, GL_LIGHTING},
        {State::kColorArray, GL_COLOR_ARRAY},
        {State::kPointSprite, GL_POINT_SPRITE_OES},
        {State::kDither, GL_DITHER},
    };
    for (Capability const& c : capabilities) {
        EXPECT_EQ(IsEnabled(c.capability), State::m_aCurrState[c.state])
            << "state " << c.state << " capability 0x" << std::hex << c.capability;
    }
    EXPECT_EQ(Integer(GL_DEPTH_WRITEMASK) != 0, State::m_aCurrState[State::kDepthWrite]);
    EXPECT_TRUE(IsEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(IsEnabled(GL_CULL_FACE));
    EXPECT_EQ(Integer(GL_CULL_FACE_MODE), GL_FRONT);
    EXPECT_EQ(Integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(Integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_GREATER);
    EXPECT_EQ(Integer(GL_SHADE_MODEL), GL_FLAT);
    EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
    GLint textureMode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &textureMode);
    EXPECT_EQ(textureMode, GL_MODULATE);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 240);
    EXPECT_EQ(viewport[3], 320);
}

struct Box {
    int left, top, right, bottom;  // inclusive pixel bounds in the captured frame
};

// The bounds of the pure red pixels of a frame; left > right when there are none.
Box RedBounds(capture::Image const& frame) {
    Box box{static_cast<int>(frame.width), static_cast<int>(frame.height), -1, -1};
    for (unsigned y = 0; y < frame.height; ++y) {
        for (unsigned x = 0; x < frame.width; ++x) {
            unsigned char const* const p = frame.Pixel(x, y);
            if (p[0] > 200 && p[1] < 50 && p[2] < 50) {
                box.left = std::min(box.left, static_cast<int>(x));
                box.top = std::min(box.top, static_cast<int>(y));
                box.right = std::max(box.right, static_cast<int>(x));
                box.bottom = std::max(box.bottom, static_cast<int>(y));
            }
        }
    }
    return box;
}

// Draws a red rectangle in 2D-pass pixels, the way a batch does: model-view loaded, then a
// fixed-point vertex array.
void DrawRed(int const left, int const top, int const right, int const bottom) {
    State::LoadMdlView();
    State::SetColor({1, 0, 0, 1});
    GLfixed const l = left << 16;
    GLfixed const t = top << 16;
    GLfixed const r = right << 16;
    GLfixed const b = bottom << 16;
    GLfixed const vertices[] = {l, t, 0, r, t, 0, r, b, 0, l, t, 0, r, b, 0, l, b, 0};
    glVertexPointer(3, GL_FIXED, 0, vertices);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// A rectangle at pixels x 100 to 110, y 20 to 30 of the 2D pass, on the 320x240 surface: in
// landscape it stays there; in portrait the pass is turned a quarter turn into a 240x320
// viewport whose top 80 rows lie above the surface; upside down adds a half turn.
TEST_F(RealGLTest, OrientationsPlaceTheTwoDPassOnTheSurface) {
    struct Case {
        grelm::ScreenOrientation orientation;
        Box expected;
        char const* file;
    };
    Case const cases[] = {
        {grelm::kScreenLandscape, {100, 20, 109, 29}, "realgl_orientation2.png"},
        {grelm::kScreenPortrait, {210, 20, 219, 29}, "realgl_orientation0.png"},
        {grelm::kScreenPortraitUpsideDown, {20, 130, 29, 139}, "realgl_orientation1.png"},
    };
    for (Case const& c : cases) {
        m_pPlatform->SetOrientation(c.orientation);
        State::SetClearColor(0, 0, 0, 1);
        State::ClearFramebuffer(false);
        State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
        DrawRed(100, 20, 110, 30);
        State::End2D(true);
        capture::Image const frame = support::ReadFrame();
        capture::WritePng(c.file, frame);
        Box const box = RedBounds(frame);
        EXPECT_NEAR(box.left, c.expected.left, 1) << c.orientation;
        EXPECT_NEAR(box.top, c.expected.top, 1) << c.orientation;
        EXPECT_NEAR(box.right, c.expected.right, 1) << c.orientation;
        EXPECT_NEAR(box.bottom, c.expected.bottom, 1) << c.orientation;
    }
}

}  // namespace
