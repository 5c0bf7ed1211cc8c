// The state cache: which setters reach GL, with which values, and which repeated calls are
// skipped; the state stack and the matrix stacks.
#include "StateFixture.h"

#include "base/Debug.h"
#include "vask/DebugCapture.h"

#include <cstdio>
#include <functional>
#include <string>

namespace gltest {
namespace {

using gfx::State;

// One row of the setter tables: a label, the call under test and the GL calls the fixture's
// recorder should capture for it.
struct SetterCase {
    char const* what;
    std::function<void()> set;
    std::vector<Call> expected;
};

// Every cached setter's first call reaches GL, even with GL's own default value, and the same
// call again is skipped.
TEST_F(StateTest, FirstSetReachesGLAndRepeatIsSkipped) {
    // Each value here equals GL's own default. A reset cache therefore holds no value, not GL's
    // defaults, or these first calls would be skipped.
    std::vector<SetterCase> const cases = {
        {"blend pair GL default",
         [] { State::SetBlendMode(State::kBlendOne, State::kBlendZero); },
         {MakeCall("glBlendFunc", {GL_ONE, GL_ZERO})}},
        {"depth function GL default",
         [] { State::SetDepthFunc(State::kLess); },
         {MakeCall("glDepthFunc", {GL_LESS})}},
        {"alpha function GL default",
         [] { State::SetAlphaFunc(State::kAlways, 0); },
         {MakeCall("glAlphaFuncx", {GL_ALWAYS, 0})}},
        {"culling off",
         [] { State::SetCullMode(State::kCullNone); },
         {MakeCall("glDisable", {GL_CULL_FACE})}},
        {"smooth shading",
         [] { State::SetShadingModel(State::kShadingGouraud); },
         {MakeCall("glShadeModel", {GL_SMOOTH})}},
        {"modulate",
         [] { State::SetTextureMode(State::kTexModulate); },
         {MakeCall("glTexEnvx", {GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE})}},
        {"model-view mode",
         [] { State::SetMatrixMode(State::kModelView); },
         {MakeCall("glMatrixMode", {GL_MODELVIEW})}},
        {"colour",
         [] {
             // Colours reach GL as 16.16 fixed point: 1 becomes 0x10000 and 0.5 becomes 0x8000.
             State::SetColor({1, 0.5, 0, 1});
         },
         {MakeCall("glColor4x", {0x10000, 0x8000, 0, 0x10000})}},
        {"viewport integer parts",
         [] { State::SetViewport(1.5, 2, 100.75, 50); },
         {MakeCall("glViewport", {1, 2, 100, 50})}},
        {"texture name",
         [] { State::BindTexture(reinterpret_cast<void*>(7)); },
         {MakeCall("glBindTexture", {GL_TEXTURE_2D, 7})}},
        {"clear colour",
         [] { State::SetClearColor(0, 0, 0, 0); },
         {MakeCall("glClearColorx", {0, 0, 0, 0})}},
        {"enable blending",
         [] { State::Enable(State::kBlend); },
         {MakeCall("glEnable", {GL_BLEND})}},
    };
    // The reset before each case keeps an earlier case's cached value from skipping this one's
    // first call; the second CallsOf then shows the cache at work.
    for (SetterCase const& c : cases) {
        State::ResetCache();
        EXPECT_EQ(CallsOf(c.set), c.expected) << c.what;
        EXPECT_EQ(CallsOf(c.set), std::vector<Call>()) << c.what << " repeated";
    }
}

// Changed values reach GL through the translation tables.
TEST_F(StateTest, ChangedValuesReachGLThroughTheTables) {
    // Each case runs once after a reset; the tables translate engine enums into GL values and
    // sometimes into several calls.
    std::vector<SetterCase> const cases = {
        {"normal blending",
         [] { State::SetBlendMode(State::kBlendNormal); },
         {MakeCall("glBlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA})}},
        {"additive blending",
         [] { State::SetBlendMode(State::kBlendAdditive); },
         {MakeCall("glBlendFunc", {GL_SRC_ALPHA, GL_ONE})}},
        {"blend factors",
         [] { State::SetBlendMode(State::kBlendDstColor, State::kBlendSrcAlphaSaturate); },
         {MakeCall("glBlendFunc", {GL_DST_COLOR, GL_SRC_ALPHA_SATURATE})}},
        {"depth greater-or-equal",
         [] { State::SetDepthFunc(State::kGreaterEqual); },
         {MakeCall("glDepthFunc", {GL_GEQUAL})}},
        {"alpha greater than half",
         [] { State::SetAlphaFunc(State::kGreater, 0.5); },
         {MakeCall("glAlphaFuncx", {GL_GREATER, 0x8000})}},
        {"cull front",
         [] { State::SetCullMode(State::kCullFront); },
         {MakeCall("glEnable", {GL_CULL_FACE}), MakeCall("glCullFace", {GL_FRONT})}},
        {"cull both",
         [] { State::SetCullMode(State::kCullBoth); },
         {MakeCall("glEnable", {GL_CULL_FACE}), MakeCall("glCullFace", {GL_FRONT_AND_BACK})}},
        {"flat shading",
         [] { State::SetShadingModel(State::kShadingFlat); },
         {MakeCall("glShadeModel", {GL_FLAT})}},
        {"replace",
         [] { State::SetTextureMode(State::kTexReplace); },
         {MakeCall("glTexEnvx", {GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE})}},
        {"texture matrix mode",
         [] { State::SetMatrixMode(State::kTexture); },
         {MakeCall("glMatrixMode", {GL_TEXTURE})}},
        {"palette matrix mode",
         [] { State::SetMatrixMode(State::kMatrixPalette); },
         {MakeCall("glMatrixMode", {GL_MATRIX_PALETTE_OES})}},
        {"stencil function",
         [] { State::SetStencilFunc(State::kNotEqual, 3, 0xFF); },
         {MakeCall("glStencilFunc", {GL_NOTEQUAL, 3, 0xFF})}},
        {"stencil operations",
         [] {
             // The three arguments map in order to GL_REPLACE, GL_INCR and GL_INVERT.
             State::SetStencilOp(State::kStencilReplace, State::kStencilIncrement,
                                 State::kStencilInvert);
         },
         {MakeCall("glStencilOp", {GL_REPLACE, GL_INCR, GL_INVERT})}},
        {"trilinear filter",
         [] { State::SetTexFilterMode(State::kFilterTrilinear); },
         {MakeCall("glTexParameteri",
                   {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR}),
          MakeCall("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR})}},
        {"nearest filter",
         [] { State::SetTexFilterMode(State::kFilterNearest); },
         {MakeCall("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST}),
          MakeCall("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST})}},
        {"filter left as is", [] { State::SetTexFilterMode(State::kFilterLeave); }, {}},
        {"repeat both axes",
         [] { State::SetTexWrapMode(State::kWrapRepeat, {}, {}); },
         {MakeCall("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT}),
          MakeCall("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT})}},
        {"user-defined axes",
         [] {
             // User-defined wrapping takes the S axis from the second argument and the T axis from
             // the third.
             State::SetTexWrapMode(State::kWrapUserDefined, State::kWrapRepeat, State::kWrapClamp);
         },
         {MakeCall("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT}),
          MakeCall("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE})}},
        {"user-defined axis without a GL value",
         [] {
             // An axis given kWrapLeave gets no call, so only T is set.
             State::SetTexWrapMode(State::kWrapUserDefined, State::kWrapLeave, State::kWrapClamp);
         },
         {MakeCall("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE})}},
        {"wrap left as is", [] { State::SetTexWrapMode(State::kWrapLeave, {}, {}); }, {}},
        {"depth and colour clear",
         [] { State::ClearFramebuffer(true); },
         {MakeCall("glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT})}},
        {"colour mask off",
         [] { State::DisableColorMask(); },
         {MakeCall("glColorMask", {0, 0, 0, 0})}},
    };
    // No repeat check here; caching is covered by the tests before and after this one.
    for (SetterCase const& c : cases) {
        State::ResetCache();
        EXPECT_EQ(CallsOf(c.set), c.expected) << c.what;
    }
}

// The stencil setters, the texture parameters, buffer bindings, colour masks and clears are
// not cached: each call reaches GL again.
TEST_F(StateTest, UncachedSettersAlwaysReachGL) {
    // The expected lists are not consulted. Each setter only has to call GL at all and then, with
    // no reset between, make the same calls again, which a cached setter would have skipped.
    std::vector<SetterCase> const cases = {
        {"stencil function", [] { State::SetStencilFunc(State::kAlways, 0, 1); }, {}},
        {"stencil mask", [] { State::SetStencilMask(0xF); }, {}},
        {"stencil operations",
         [] { State::SetStencilOp(State::kStencilKeep, State::kStencilKeep, State::kStencilKeep); },
         {}},
        {"filter", [] { State::SetTexFilterMode(State::kFilterLinear); }, {}},
        {"wrap", [] { State::SetTexWrapMode(State::kWrapClamp, {}, {}); }, {}},
        {"array buffer", [] { State::BindArrayBuffer(0); }, {}},
        {"element buffer", [] { State::BindElementArrayBuffer(0); }, {}},
        {"colour mask", [] { State::EnableColorMask(); }, {}},
        {"clear", [] { State::ClearFramebuffer(false); }, {}},
    };
    for (SetterCase const& c : cases) {
        std::vector<Call> const first = CallsOf(c.set);
        EXPECT_FALSE(first.empty()) << c.what;
        EXPECT_EQ(CallsOf(c.set), first) << c.what << " repeated";
    }
}

// The cache keeps the function and the reference value as a pair. Changing either one, here 0 to
// 0.25 (raw 0x4000) and then GREATER to LESS, sends the whole pair.
TEST_F(StateTest, AlphaFunctionSkipsOnlyWhenFunctionAndReferenceMatch) {
    State::SetAlphaFunc(State::kGreater, 0);
    EXPECT_TRUE(CallsOf([] { State::SetAlphaFunc(State::kGreater, 0); }).empty());
    EXPECT_EQ(CallsOf([] { State::SetAlphaFunc(State::kGreater, 0.25); }),
              std::vector<Call>{MakeCall("glAlphaFuncx", {GL_GREATER, 0x4000})});
    EXPECT_EQ(CallsOf([] { State::SetAlphaFunc(State::kLess, 0.25); }),
              std::vector<Call>{MakeCall("glAlphaFuncx", {GL_LESS, 0x4000})});
}

// Each case shifts the cached clear colour by a few raw fixed-point units per channel. Shifts of
// at most 6 in every channel are skipped; 7 in any one channel sends the colour.
TEST_F(StateTest, ClearColorIgnoresChangesBelowSevenUnits) {
    struct Case {
        int r, g, b, a;  // raw offsets from the cached colour
        bool reachesGL;
    };
    Case const cases[] = {
        {6, 6, 6, 6, false}, {-6, -6, -6, -6, false}, {0, 0, 0, 7, true},
        {-7, 0, 0, 0, true}, {0, 6, -6, 0, false},    {0, 0, 7, 0, true},
    };
    // 0.5 is raw 0x8000, far enough from 0 and 1 that ±7 raw units stay in range.
    math::Fixed const base = 0.5;
    for (Case const& c : cases) {
        State::ResetCache();
        State::SetClearColor(base, base, base, base);
        // Adds raw units directly so that the offsets fall below what a decimal Fixed literal
        // could express.
        auto const offset = [base](int raw) { return math::Fixed::FromRaw(base.Raw() + raw); };
        std::vector<Call> const calls = CallsOf(
            [&] { State::SetClearColor(offset(c.r), offset(c.g), offset(c.b), offset(c.a)); });
        EXPECT_EQ(calls.size(), c.reachesGL ? 1u : 0u)
            << c.r << " " << c.g << " " << c.b << " " << c.a;
    }
}

// What enabling each state sends to GL, and that disabling it again reverses exactly that.
TEST_F(StateTest, EnableAndDisableIssueEachStatesCalls) {
    // For each state: the calls sent when it is turned on and the calls sent when it is turned
    // off.
    struct Case {
        State::eState state;
        std::vector<Call> on;
        std::vector<Call> off;
    };
    // The stencil test is tracked in the cache but sends nothing either way. Texture 2D also
    // toggles the texture-coordinate array. Point sprites enable 2D texturing on the way in and
    // disable it on the way out.
    std::vector<Case> const cases = {
        {State::kDepthTest,
         {MakeCall("glEnable", {GL_DEPTH_TEST})},
         {MakeCall("glDisable", {GL_DEPTH_TEST})}},
        {State::kDepthWrite, {MakeCall("glDepthMask", {1})}, {MakeCall("glDepthMask", {0})}},
        {State::kStencilTest, {}, {}},
        {State::kTexture2D,
         {MakeCall("glEnable", {GL_TEXTURE_2D}),
          MakeCall("glEnableClientState", {GL_TEXTURE_COORD_ARRAY})},
         {MakeCall("glDisable", {GL_TEXTURE_2D}),
          MakeCall("glDisableClientState", {GL_TEXTURE_COORD_ARRAY})}},
        {State::kColorArray,
         {MakeCall("glEnableClientState", {GL_COLOR_ARRAY}),
          MakeCall("glTexEnvx", {GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE})},
         {MakeCall("glDisableClientState", {GL_COLOR_ARRAY})}},
        {State::kLighting,
         {MakeCall("glEnable", {GL_LIGHTING}), MakeCall("glEnableClientState", {GL_NORMAL_ARRAY}),
          MakeCall("glTexEnvx", {GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE})},
         {MakeCall("glDisable", {GL_LIGHTING}),
          MakeCall("glDisableClientState", {GL_NORMAL_ARRAY})}},
        {State::kPointSprite,
         {MakeCall("glEnable", {GL_POINT_SPRITE_OES}),
          MakeCall("glTexEnvx", {GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, 1}),
          MakeCall("glEnableClientState", {GL_POINT_SIZE_ARRAY_OES}),
          MakeCall("glEnable", {GL_TEXTURE_2D})},
         {MakeCall("glDisable", {GL_POINT_SPRITE_OES}),
          MakeCall("glDisableClientState", {GL_POINT_SIZE_ARRAY_OES}),
          MakeCall("glDisable", {GL_TEXTURE_2D})}},
        {State::kDither, {MakeCall("glEnable", {GL_DITHER})}, {MakeCall("glDisable", {GL_DITHER})}},
    };
    for (Case const& c : cases) {
        State::ResetCache();
        // Replace mode gives the colour-array and lighting cases a mode to switch: both turn
        // replace into modulate when enabled.
        State::SetTextureMode(State::kTexReplace);
        EXPECT_EQ(CallsOf([&] { State::Enable(c.state); }), c.on) << c.state;
        // The cache records each state's on/off value, which is what lets the repeated enable and
        // disable below be skipped.
        EXPECT_TRUE(State::m_aCurrState[c.state]);
        EXPECT_TRUE(CallsOf([&] { State::Enable(c.state); }).empty()) << c.state;
        EXPECT_EQ(CallsOf([&] { State::Disable(c.state); }), c.off) << c.state;
        EXPECT_FALSE(State::m_aCurrState[c.state]);
        EXPECT_TRUE(CallsOf([&] { State::Disable(c.state); }).empty()) << c.state;
    }
}

// Enabling the colour array switches replace to modulate, and disabling it does not switch back.
TEST_F(StateTest, ColorArrayTurnsReplaceIntoModulateButNotBack) {
    State::SetTextureMode(State::kTexReplace);
    State::Enable(State::kColorArray);
    EXPECT_EQ(State::m_eTexMode, State::kTexModulate);
    State::Disable(State::kColorArray);
    EXPECT_EQ(State::m_eTexMode, State::kTexModulate);
    // Already modulating: the colour array leaves the environment alone.
    EXPECT_EQ(CallsOf([] { State::Enable(State::kColorArray); }),
              std::vector<Call>{MakeCall("glEnableClientState", {GL_COLOR_ARRAY})});
}

// The first enable at the start sends the coordinate-replace call, so the enable measured later
// does not send it again.
TEST_F(StateTest, PointSpritesSetCoordinateReplacementOnceAndRespectTexturing) {
    State::Enable(State::kPointSprite);
    State::Disable(State::kPointSprite);
    State::Enable(State::kTexture2D);
    // With texturing already on, point sprites turn off the texture-coordinate array instead of
    // enabling 2D texturing.
    std::vector<Call> const on = CallsOf([] { State::Enable(State::kPointSprite); });
    EXPECT_EQ(on, (std::vector<Call>{MakeCall("glEnable", {GL_POINT_SPRITE_OES}),
                                     MakeCall("glEnableClientState", {GL_POINT_SIZE_ARRAY_OES}),
                                     MakeCall("glDisableClientState", {GL_TEXTURE_COORD_ARRAY})}));
    // Disabling turns the coordinate array back on and leaves 2D texturing enabled.
    std::vector<Call> const off = CallsOf([] { State::Disable(State::kPointSprite); });
    EXPECT_EQ(off, (std::vector<Call>{MakeCall("glDisable", {GL_POINT_SPRITE_OES}),
                                      MakeCall("glDisableClientState", {GL_POINT_SIZE_ARRAY_OES}),
                                      MakeCall("glEnableClientState", {GL_TEXTURE_COORD_ARRAY})}));
    EXPECT_TRUE(State::m_aCurrState[State::kTexture2D]);
}

TEST_F(StateTest, PhongFallsBackToGouraudWithAWarning) {
    // Empties the debug capture first, so the text compared afterwards is only this setter's
    // warning.
    Halvorin::Vask::ClearDebugCapture();
    EXPECT_EQ(CallsOf([] { State::SetShadingModel(State::kShadingPhong); }),
              std::vector<Call>{MakeCall("glShadeModel", {GL_SMOOTH})});
    char text[256];
    Halvorin::Vask::CopyDebugCapture(text, sizeof(text));
    EXPECT_STREQ(text, "Warning, Phong is not supported on this platform. Using Gouraud instead\n");
}

TEST_F(StateTest, MirroredRepeatOnlyPrintsItsMessage) {
    testing::internal::CaptureStdout();
    std::vector<Call> const calls =
        CallsOf([] { State::SetTexWrapMode(State::kWrapMirroredRepeat, {}, {}); });
    // Flushes stdout so the printed line is in the capture before it is read.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "code not available for this platform. please write me :)\n");
    EXPECT_TRUE(calls.empty());
    // No GL call is made, yet the mode is still recorded in the cache.
    EXPECT_EQ(State::m_eTexWrapMode, State::kWrapMirroredRepeat);
}

// These setters only store values or copy matrices and never call GL.
TEST_F(StateTest, RecordedOnlySettersMakeNoGLCall) {
    EXPECT_TRUE(CallsOf([] {
                    State::SetBlendEquation(State::kEquationSubtract);
                    State::SetStencilPlane(3);
                    State::SetMasterLodBias(0.5);
                    State::SetLodBias(0.25);
                    State::SetMdlView(math::Matrix4::TranslationMatrix(1, 2, 3));
                    State::PushMdlView();
                    State::PushProjection();
                }).empty());
    EXPECT_EQ(State::m_eCurrBlendEquation, State::kEquationSubtract);
    EXPECT_EQ(State::m_uiStencilPlane, 3u);
    // The stored bias is the master bias plus the bias: 0.5 + 0.25 = 0.75.
    EXPECT_EQ(State::m_fLodBias, math::Fixed(0.75));
}

// Each expected call must appear somewhere in Init's output, in any order.
TEST_F(StateTest, InitReachesGLForEveryDefaultAndEnablesTheVertexArray) {
    std::vector<Call> const calls = CallsOf([] { State::Init(); });
    for (Call const& expected : {
             MakeCall("glDisable", {GL_DEPTH_TEST}),
             MakeCall("glDepthMask", {0}),
             MakeCall("glDisable", {GL_BLEND}),
             MakeCall("glDisableClientState", {GL_COLOR_ARRAY}),
             MakeCall("glDisable", {GL_DITHER}),
             MakeCall("glShadeModel", {GL_SMOOTH}),
             MakeCall("glDisable", {GL_CULL_FACE}),
             MakeCall("glBlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}),
             MakeCall("glDepthFunc", {GL_LEQUAL}),
             MakeCall("glAlphaFuncx", {GL_GREATER, 0}),
             MakeCall("glTexEnvx", {GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE}),
             MakeCall("glViewport", {0, 0, 320, 240}),
             MakeCall("glMatrixMode", {GL_MODELVIEW}),
         }) {
        EXPECT_NE(std::find(calls.begin(), calls.end(), expected), calls.end())
            << "missing " << Describe({expected}) << "in\n"
            << Describe(calls);
    }
    ASSERT_FALSE(calls.empty());
    // The last call Init makes enables the vertex array.
    EXPECT_EQ(calls.back(), MakeCall("glEnableClientState", {GL_VERTEX_ARRAY}));
    // CallsNamed filters the calls just captured: Init sends no clear colour.
    EXPECT_TRUE(CallsNamed("glClearColorx").empty());
    // The cache now agrees with what Init sent, so the same values are skipped.
    EXPECT_TRUE(CallsOf([] {
                    State::SetShadingModel(State::kShadingGouraud);
                    State::SetCullMode(State::kCullNone);
                    State::SetBlendMode(State::kBlendNormal);
                    State::SetDepthFunc(State::kLessEqual);
                    State::SetAlphaFunc(State::kGreater, 0);
                    State::SetTextureMode(State::kTexReplace);
                    State::SetViewport(0, 0, 320, 240);
                    State::SetMatrixMode(State::kModelView);
                    State::DisableAll();
                }).empty());
}

// A pop with no changes since the push sends nothing.
TEST_F(StateTest, PopRestoresOnlyWhatChangedInIndexOrder) {
    State::Init();
    State::Push();
    EXPECT_TRUE(CallsOf([] { State::Pop(); }).empty());

    // Enabled before the push, so the saved set holds depth testing on.
    State::Enable(State::kDepthTest);
    State::Push();
    State::Enable(State::kTexture2D);
    State::Enable(State::kBlend);
    State::Disable(State::kDepthTest);
    State::SetBlendMode(State::kBlendAdditive);
    // Pop restores the states that differ, in state-index order: depth, blend, then texture (with
    // its coordinate array). The blend pair goes last, back to the normal source-alpha pair.
    std::vector<Call> const restore = CallsOf([] { State::Pop(); });
    EXPECT_EQ(restore, (std::vector<Call>{
                           MakeCall("glEnable", {GL_DEPTH_TEST}),
                           MakeCall("glDisable", {GL_BLEND}),
                           MakeCall("glDisable", {GL_TEXTURE_2D}),
                           MakeCall("glDisableClientState", {GL_TEXTURE_COORD_ARRAY}),
                           MakeCall("glBlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}),
                       }))
        << Describe(restore);
    EXPECT_EQ(State::m_iCurrDepth, 0);
    EXPECT_EQ(State::m_currBlendMode.m_eDst, State::kBlendOneMinusSrcAlpha);
}

// Each push saves the set before enabling one more state, so the pop that undoes level L leaves on
// only the states enabled below it.
TEST_F(StateTest, NestedPushesRestoreLevelByLevel) {
    State::Init();
    State::eState const levels[] = {State::kBlend, State::kAlphaTest, State::kDepthTest};
    for (State::eState const state : levels) {
        State::Push();
        State::Enable(state);
    }
    for (int level = 2; level >= 0; --level) {
        State::Pop();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(State::m_aCurrState[levels[i]], i < level) << level << " " << i;
        }
    }
    // A pop with nothing pushed is ignored and sends nothing.
    EXPECT_TRUE(CallsOf([] { State::Pop(); }).empty()) << "popping an empty stack";
}

// A set pushed before any blend pair was set must not send the marker to glBlendFunc.
TEST_F(StateTest, PopOfAnUnsetBlendPairOnlyRecordsIt) {
    // The pushed set holds kBlendNotSet as its blend pair. Pop restores that marker to the cache
    // without calling GL, so the next real blend setting reaches GL again.
    State::Push();
    State::SetBlendMode(State::kBlendAdditive);
    EXPECT_TRUE(CallsOf([] { State::Pop(); }).empty());
    EXPECT_EQ(State::m_currBlendMode.m_eSrc, State::kBlendNotSet);
    EXPECT_EQ(CallsOf([] { State::SetBlendMode(State::kBlendAdditive); }).size(), 1u);
}

// Builds an anchored pattern for the assertion text: the file "gfx/State", any line number, then
// the expression and the message.
std::string StackAssertion(char const* expression, char const* message) {
    return std::string(
               "^\\*\\*\\* ASSERT failed in \"gfx/State\" at line [0-9]+\\.\n"
               "\\*\\*\\* Expression: ") +
           expression + " Message: \"" + message + "\"\n$";
}

TEST_F(StateTest, StateStackOverflowIsTheAssertion) {
    // The push numbered kStateStackDepth + 1 must fail the assertion and end the process with code
    // 1. The exit(0) is reached only if no assertion fires.
    EXPECT_EXIT(
        {
            for (int i = 0; i <= State::kStateStackDepth; ++i) {
                State::Push();
            }
            std::exit(0);
        },
        testing::ExitedWithCode(1),
        StackAssertion("m_iCurrDepth < kStateStackDepth", "State stack overflow!"));
}

// The same check for the model-view matrix stack, whose limit is kMatrixStackDepth.
TEST_F(StateTest, MatrixStackOverflowIsTheAssertion) {
    EXPECT_EXIT(
        {
            for (int i = 0; i <= State::kMatrixStackDepth; ++i) {
                State::PushMdlView();
            }
            std::exit(0);
        },
        testing::ExitedWithCode(1),
        StackAssertion("depth < kMatrixStackDepth", "State matrix stack overflow!"));
}

// Counts the calls made to the returning assertion handler below.
int l_iAssertions = 0;

// With an assertion handler that returns, an overflowing push is refused and nothing past the
// stacks is written.
TEST_F(StateTest, RefusedPushesLeaveTheStacksIntact) {
    l_iAssertions = 0;
    // The lambda captures nothing, so it converts to a plain function pointer; it only counts the
    // call and returns.
    RegisterAssertFunc([](char const*, char const*, int, char const*) { ++l_iAssertions; });
    for (int i = 0; i <= State::kStateStackDepth; ++i) {
        State::Push();
    }
    for (int i = 0; i <= State::kMatrixStackDepth; ++i) {
        State::PushProjection();
    }
    UnregisterAssertFunc();
    // One failure per stack: each overflowing push is refused, and both depths stop at their
    // maximum.
    EXPECT_EQ(l_iAssertions, 2);
    EXPECT_EQ(State::m_iCurrDepth, State::kStateStackDepth);
    EXPECT_EQ(State::m_iCurrProjection, State::kMatrixStackDepth);
}

// Pops return the matrices in reverse order of pushing.
TEST_F(StateTest, ModelViewStackIsLastInFirstOutAndLoadsOnlyWhenAsked) {
    math::Matrix4 const a = math::Matrix4::TranslationMatrix(1, 0, 0);
    math::Matrix4 const b = math::Matrix4::TranslationMatrix(2, 0, 0);
    math::Matrix4 const c = math::Matrix4::TranslationMatrix(3, 0, 0);
    State::SetMdlView(a);
    State::PushMdlView();
    State::SetMdlView(b);
    State::PushMdlView();
    State::SetMdlView(c);
    // Without the flag, a pop only restores the stored matrix.
    EXPECT_TRUE(CallsOf([] { State::PopMdlView(false); }).empty());
    EXPECT_EQ(State::m_mMdlView, b);
    // With the flag, a pop selects model-view mode and loads the matrix into GL. The check
    // compares one element of the loaded matrix with the same element of a.
    std::vector<Call> const loaded = CallsOf([] { State::PopMdlView(true); });
    ASSERT_EQ(loaded.size(), 2u) << Describe(loaded);
    EXPECT_EQ(loaded[0], MakeCall("glMatrixMode", {GL_MODELVIEW}));
    EXPECT_EQ(loaded[1].name, "glLoadMatrixx");
    EXPECT_EQ(loaded[1].args[12], a[12].Raw());
    EXPECT_EQ(State::m_mMdlView, a);
    EXPECT_EQ(State::m_iCurrMdlView, 0);
    // The mode is already model-view: only the matrix is loaded.
    EXPECT_EQ(CallsOf([] { State::LoadMdlView(); }).size(), 1u);
}

// The mode is model-view beforehand, so PopProjection must switch to projection before loading the
// saved scale matrix.
TEST_F(StateTest, PopProjectionAlwaysLoads) {
    math::Matrix4 const saved = math::Matrix4::ScaleMatrix(2, 2, 1);
    State::m_mProjection = saved;
    State::PushProjection();
    State::m_mProjection = math::Matrix4::IDENTITY;
    State::SetMatrixMode(State::kModelView);
    std::vector<Call> const calls = CallsOf([] { State::PopProjection(); });
    ASSERT_EQ(calls.size(), 2u) << Describe(calls);
    EXPECT_EQ(calls[0], MakeCall("glMatrixMode", {GL_PROJECTION}));
    EXPECT_EQ(calls[1].args[0], saved[0].Raw());
    EXPECT_EQ(State::m_mProjection, saved);
}

// Model-view loads make no mode call. Each texture-matrix load switches to texture and back to
// model-view. The first projection load switches to projection and stays there, so the second
// projection load needs no mode call.
TEST_F(StateTest, MatrixLoadsSwitchModeOnlyWhenNeeded) {
    State::SetMatrixMode(State::kModelView);
    std::vector<Call> const calls = CallsOf([] {
        State::LoadIdentityMdlView();
        State::LoadMdlView(math::Matrix4::IDENTITY);
        State::LoadTextureMatrix(math::Matrix4::ScaleMatrix(2, 2, 1));
        State::LoadTextureIdentityMatrix();
        State::LoadProjection();
        State::LoadProjection(math::Matrix4::IDENTITY);
    });
    std::vector<Call> modes = CallsNamed("glMatrixMode");
    EXPECT_EQ(modes, (std::vector<Call>{
                         MakeCall("glMatrixMode", {GL_TEXTURE}),
                         MakeCall("glMatrixMode", {GL_MODELVIEW}),
                         MakeCall("glMatrixMode", {GL_TEXTURE}),
                         MakeCall("glMatrixMode", {GL_MODELVIEW}),
                         MakeCall("glMatrixMode", {GL_PROJECTION}),
                     }))
        << Describe(calls);
    // Two identity loads (model-view and texture) and four matrix loads (model-view, texture and
    // both projection calls).
    EXPECT_EQ(CallsNamed("glLoadIdentity").size(), 2u);
    EXPECT_EQ(CallsNamed("glLoadMatrixx").size(), 4u);
    EXPECT_EQ(State::m_eMatrixMode, State::kProjection);
}

}  // namespace
}  // namespace gltest
