// The GL state cache and the 2D frame: setters that compare before they call GL, the CPU-side
// matrix stacks, and Begin2D/End2D around the pixel-space 2D pass.
#include "gfx/State.h"

#include "base/Debug.h"
#include "platform/Platform.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdint>
#include <cstdio>

namespace gfx {

namespace {

// pi in 16.16: the half turn of the upside-down portrait orientation.
constexpr math::Fixed kPi = math::Fixed::FromRaw(205887);
// SetClearColor treats channels closer than this (in 1/65536 units) as equal.
constexpr std::int64_t kClearColorTolerance = 7;

// Hands the matrix storage to GL as GLfixed values without a copy. The static_assert holds
// math::Fixed to the same size as GLfixed.
GLfixed const* GLMatrix(math::Matrix4 const& matrix) {
    static_assert(sizeof(math::Fixed) == sizeof(GLfixed), "matrices go to GL unconverted");
    return reinterpret_cast<GLfixed const*>(matrix.Data());
}

void EnableGL(bool const on, GLenum const capability) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

void EnableClientGL(bool const on, GLenum const array) {
    if (on) {
        glEnableClientState(array);
    } else {
        glDisableClientState(array);
    }
}

// The colour array and lighting need the texture colour modulated by the vertex colour.
void EnsureModulate() {
    // Records the mode in the cache, so a later SetTextureMode(kTexModulate) makes no GL call.
    if (State::m_eTexMode != State::kTexModulate) {
        glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        State::m_eTexMode = State::kTexModulate;
    }
}

// Called after GL_POINT_SPRITE_OES itself has been toggled. Coordinate replacement is set on the
// point-sprite environment only once until ResetCache clears the flag.
void ApplyPointSprite(bool const on) {
    bool const texturing = State::m_aCurrState[State::kTexture2D];
    if (on) {
        if (!State::m_bSetPointSpriteTexEnv) {
            glTexEnvx(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, 1);
            State::m_bSetPointSpriteTexEnv = true;
        }
        glEnableClientState(GL_POINT_SIZE_ARRAY_OES);
        // Sprites take their coordinates from the point, so the array must not feed them; the
        // texturing flag is left alone so that turning sprites off restores it.
        if (texturing) {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        } else {
            glEnable(GL_TEXTURE_2D);
        }
        return;
    }
    // Turning sprites off undoes the on path: the coordinate array returns when texturing is on,
    // otherwise the texturing that the on path enabled is switched off again.
    glDisableClientState(GL_POINT_SIZE_ARRAY_OES);
    if (texturing) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

// Clamp maps to clamp-to-edge and any other value to repeat, so callers pass only modes that
// IsMappedWrapAxis accepts.
GLenum WrapAxis(State::eTexWrapMode const axis) {
    return axis == State::kWrapClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

bool IsMappedWrapAxis(State::eTexWrapMode const axis) {
    return axis == State::kWrapClamp || axis == State::kWrapRepeat;
}

// Both portrait orientations count as rotated; any other orientation does not.
bool IsRotated(grelm::ScreenOrientation const orientation) {
    return orientation == grelm::kScreenPortrait || orientation == grelm::kScreenPortraitUpsideDown;
}

bool IsNear(math::Fixed const a, math::Fixed const b) {
    // The raw 16.16 values are subtracted in 64 bits so the difference cannot overflow. Example:
    // raw 65536 against 65530 differs by 6, which is under 7, so they count as equal.
    std::int64_t const difference = static_cast<std::int64_t>(a.Raw()) - b.Raw();
    return difference < kClearColorTolerance && difference > -kClearColorTolerance;
}

}  // namespace

// Indexed by eState and must list kStateCount entries in enum order. States handled in
// ApplyStateOpenGL's switch return before this table is read.
unsigned const State::s_aDriverStateMap[kStateCount] = {
    GL_DEPTH_TEST,
    0,
    GL_BLEND,
    GL_ALPHA_TEST,
    0,
    GL_TEXTURE_2D,
    GL_NORMALIZE,
    GL_COLOR_MATERIAL,
    GL_LIGHTING,
    GL_CULL_FACE,
    0,
    GL_POINT_SPRITE_OES,
    GL_DITHER,
};
// Indexed by eBlendMode. The not-set marker has no entry, which is why Pop never passes it to
// ApplyBlendMode.
unsigned const State::s_aDriverBlendModeMap[11] = {
    GL_ZERO,
    GL_ONE,
    GL_SRC_COLOR,
    GL_ONE_MINUS_SRC_COLOR,
    GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_ALPHA,
    GL_DST_ALPHA,
    GL_ONE_MINUS_DST_ALPHA,
    GL_DST_COLOR,
    GL_ONE_MINUS_DST_COLOR,
    GL_SRC_ALPHA_SATURATE,
};
// The depth, alpha and stencil compare tables share one order, so one compare enum value picks the
// same GL function in each.
unsigned const State::s_aDriverDepthFuncMap[8] = {GL_NEVER,   GL_LESS,   GL_EQUAL,    GL_LEQUAL,
                                                  GL_GREATER, GL_GEQUAL, GL_NOTEQUAL, GL_ALWAYS};
unsigned const State::s_aDriverAlphaFuncMap[8] = {GL_NEVER,   GL_LESS,   GL_EQUAL,    GL_LEQUAL,
                                                  GL_GREATER, GL_GEQUAL, GL_NOTEQUAL, GL_ALWAYS};
unsigned const State::s_aDriverStencilFuncMap[8] = {GL_NEVER,   GL_LESS,   GL_EQUAL,    GL_LEQUAL,
                                                    GL_GREATER, GL_GEQUAL, GL_NOTEQUAL, GL_ALWAYS};
unsigned const State::s_aDriverStencilOp[6] = {GL_KEEP, GL_ZERO, GL_REPLACE,
                                               GL_INCR, GL_DECR, GL_INVERT};
// Indexed by eMatrixMode. SetMatrixMode passes the entry straight to glMatrixMode.
unsigned const State::s_aMatrixModeMap[5] = {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE,
                                             GL_MATRIX_PALETTE_OES, GL_INVALID_ENUM};

// Optional hooks. Begin2D and End2D call each one only when it has been set.
void (*State::s_pFlushBillboards)() = nullptr;
void (*State::s_pRenderTopViews)() = nullptr;
void (*State::s_pRenderFade)() = nullptr;
void (*State::s_pRenderList)() = nullptr;

// The statics below mirror what was last sent to GL. The not-set markers and the -1 values differ
// from any real request, so the first call to a comparing setter reaches GL.
bool State::m_aCurrState[kStateCount] = {};
State::BlendMode State::m_currBlendMode = {kBlendNotSet, kBlendNotSet};
State::eBlendEquation State::m_eCurrBlendEquation = kEquationAdd;
State::eDepthFunc State::m_eCurrDepthFunc = kCompareNotSet;
State::eAlphaFunc State::m_eCurrAlphaFunc = kCompareNotSet;
math::Fixed State::m_fCurrAlphaFuncRef = -1;
State::eStencilFunc State::m_eStencilFunc = kAlways;
unsigned State::m_uiStencilFuncRef = 0;
unsigned State::m_uiStencilFuncMask = 1;
unsigned State::m_uiStencilMask = 0xF;
State::eStencilOp State::m_eStencilOpFail = kStencilKeep;
State::eStencilOp State::m_eStencilOpDepthTestFail = kStencilKeep;
State::eStencilOp State::m_eStencilOpPassed = kStencilKeep;
unsigned State::m_uiStencilPlane = 0;
State::eCullMode State::m_eCurrCullMode = kCullNotSet;
State::eShadingModel State::m_eCurrShadingModel = kShadingNotSet;
State::eTextureMode State::m_eTexMode = kTexModeNotSet;
State::eTexFilterMode State::m_eTexFilterMode = kFilterLeave;
State::eTexWrapMode State::m_eTexWrapMode = kWrapLeave;
State::eMatrixMode State::m_eMatrixMode = kMatrixModeNotSet;
void* State::m_pCurrTex = nullptr;
unsigned State::m_uiBoundArrayBuffer = 0;
unsigned State::m_uiBoundElementArrayBuffer = 0;
math::Fixed State::m_fCurrViewPortX = -1;
math::Fixed State::m_fCurrViewPortY = -1;
math::Fixed State::m_fCurrViewPortWidth = -1;
math::Fixed State::m_fCurrViewPortHeight = -1;
Color4 State::m_color = {1, 1, 1, 1};
Color4 State::m_clearColor = {-1, -1, -1, -1};
math::Fixed State::m_fLodBias = 0;
math::Fixed State::m_fMasterLodBias = 0;
bool State::m_bSetPointSpriteTexEnv = false;
// The CPU copies of the current matrices. SetMdlView changes only the copy; the Load methods send
// it.
math::Matrix4 State::m_mMdlView;
math::Matrix4 State::m_mProjection;
math::Matrix4 State::m_aMdlViewStack[kMatrixStackDepth];
int State::m_iCurrMdlView = 0;
math::Matrix4 State::m_aProjectionStack[kMatrixStackDepth];
int State::m_iCurrProjection = 0;
// Saved enable flags and blend pairs, one row per Push, with m_iCurrDepth as the next free row.
bool State::m_aStates[kStateStackDepth][kStateCount] = {};
State::BlendMode State::m_aBlendModes[kStateStackDepth] = {
    {kBlendNotSet, kBlendNotSet}, {kBlendNotSet, kBlendNotSet}, {kBlendNotSet, kBlendNotSet},
    {kBlendNotSet, kBlendNotSet}, {kBlendNotSet, kBlendNotSet}, {kBlendNotSet, kBlendNotSet},
    {kBlendNotSet, kBlendNotSet}, {kBlendNotSet, kBlendNotSet},
};
int State::m_iCurrDepth = 0;

// Resets only the CPU mirror and makes no GL call. Every flag is set to false, so Enable reaches
// GL afterwards but Disable does not until that state has been enabled again. The matrix and state
// stacks are emptied without popping.
void State::ResetCache() {
    for (bool& flag : m_aCurrState) {
        flag = false;
    }
    m_currBlendMode = {kBlendNotSet, kBlendNotSet};
    m_eCurrBlendEquation = kEquationAdd;
    m_eCurrDepthFunc = kCompareNotSet;
    m_eCurrAlphaFunc = kCompareNotSet;
    m_fCurrAlphaFuncRef = -1;
    m_eStencilFunc = kAlways;
    m_uiStencilFuncRef = 0;
    m_uiStencilFuncMask = 1;
    m_uiStencilMask = 0xF;
    m_eStencilOpFail = m_eStencilOpDepthTestFail = m_eStencilOpPassed = kStencilKeep;
    m_uiStencilPlane = 0;
    m_eCurrCullMode = kCullNotSet;
    m_eCurrShadingModel = kShadingNotSet;
    m_eTexMode = kTexModeNotSet;
    m_eTexFilterMode = kFilterLeave;
    m_eTexWrapMode = kWrapLeave;
    m_eMatrixMode = kMatrixModeNotSet;
    m_pCurrTex = nullptr;
    m_uiBoundArrayBuffer = m_uiBoundElementArrayBuffer = 0;
    m_fCurrViewPortX = m_fCurrViewPortY = m_fCurrViewPortWidth = m_fCurrViewPortHeight = -1;
    m_color = {1, 1, 1, 1};
    m_clearColor = {-1, -1, -1, -1};
    m_fLodBias = m_fMasterLodBias = 0;
    m_bSetPointSpriteTexEnv = false;
    m_mMdlView.SetIdentity();
    m_mProjection.SetIdentity();
    m_iCurrMdlView = m_iCurrProjection = m_iCurrDepth = 0;
    for (BlendMode& mode : m_aBlendModes) {
        mode = {kBlendNotSet, kBlendNotSet};
    }
}

// Every state is switched off in GL directly, bypassing the cache compare, so GL matches the
// all-false flags. The defaults after that reach GL only if the cache holds its markers, as it
// does at start or after ResetCache. The viewport covers screen 0, and the vertex array is enabled
// without being tracked.
void State::Init() {
    m_mMdlView.SetIdentity();
    m_mProjection.SetIdentity();
    for (int state = 0; state < kStateCount; ++state) {
        m_aCurrState[state] = false;
        ApplyStateOpenGL(false, static_cast<eState>(state));
    }
    SetShadingModel(kShadingGouraud);
    SetCullMode(kCullNone);
    SetBlendMode(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
    SetDepthFunc(kLessEqual);
    SetAlphaFunc(kGreater, 0);
    SetTextureMode(kTexReplace);
    grelm::Platform* const platform = grelm::Platform::m_pPlatform;
    SetViewport(0, 0, platform->GetScreenWidth(0), platform->GetScreenHeight(0));
    SetMatrixMode(kModelView);
    m_mMdlView.SetIdentity();
    m_mProjection.SetIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
}

// Enable and Disable consult the cached flag first, so repeated calls cost no GL work.
void State::Enable(eState const state) {
    if (!m_aCurrState[state]) {
        m_aCurrState[state] = true;
        ApplyStateOpenGL(true, state);
    }
}

void State::Disable(eState const state) {
    if (m_aCurrState[state]) {
        m_aCurrState[state] = false;
        ApplyStateOpenGL(false, state);
    }
}

// Example: enabling lighting switches on GL_LIGHTING and the normal array, and sets the texture
// environment to modulate if it was not already. Turning lighting or the colour array off leaves
// the environment as it is.
void State::ApplyStateOpenGL(bool const on, eState const state) {
    switch (state) {
        case kColorArray:
            EnableClientGL(on, GL_COLOR_ARRAY);
            if (on) {
                EnsureModulate();
            }
            m_aCurrState[kColorArray] = on;
            return;
        case kStencilTest:
            // The stencil test has no GL call here; only its cached flag changes.
            return;
        case kDepthWrite:
            glDepthMask(on ? GL_TRUE : GL_FALSE);
            return;
        default:
            break;
    }
    EnableGL(on, s_aDriverStateMap[state]);
    if (state == kTexture2D) {
        EnableClientGL(on, GL_TEXTURE_COORD_ARRAY);
    } else if (state == kPointSprite) {
        ApplyPointSprite(on);
    } else if (state == kLighting) {
        EnableClientGL(on, GL_NORMAL_ARRAY);
        if (on) {
            EnsureModulate();
        }
    }
}

// Goes through Disable, so only states the cache believes are on reach GL.
void State::DisableAll() {
    for (int state = 0; state < kStateCount; ++state) {
        Disable(static_cast<eState>(state));
    }
}

// Saves only the enable flags and the blend pair. Depth and alpha functions, colour, viewport and
// the other settings are not saved. On overflow it asserts and pushes nothing.
void State::Push() {
    if (m_iCurrDepth >= kStateStackDepth) {
        WugReleaseAssert("\"State stack overflow!\"", "gfx/State", __LINE__,
                         "m_iCurrDepth < kStateStackDepth");
        return;
    }
    for (int state = 0; state < kStateCount; ++state) {
        m_aStates[m_iCurrDepth][state] = m_aCurrState[state];
    }
    m_aBlendModes[m_iCurrDepth] = m_currBlendMode;
    ++m_iCurrDepth;
}

// Popping an empty stack does nothing. Only flags that differ from the saved set are sent to GL.
void State::Pop() {
    if (m_iCurrDepth <= 0) {
        return;
    }
    --m_iCurrDepth;
    bool const* const saved = m_aStates[m_iCurrDepth];
    for (int state = 0; state < kStateCount; ++state) {
        if (saved[state] != m_aCurrState[state]) {
            m_aCurrState[state] = saved[state];
            ApplyStateOpenGL(saved[state], static_cast<eState>(state));
        }
    }
    BlendMode const& blend = m_aBlendModes[m_iCurrDepth];
    if (blend.m_eSrc == m_currBlendMode.m_eSrc && blend.m_eDst == m_currBlendMode.m_eDst) {
        return;
    }
    m_currBlendMode = blend;
    // A set pushed before any blend pair was set holds the marker, which has no GL factor:
    // recording it is enough, since the next SetBlendMode then reaches GL.
    if (blend.m_eSrc != kBlendNotSet && blend.m_eDst != kBlendNotSet) {
        ApplyBlendMode(&blend);
    }
}

// The pair is compared with the cache, and GL is called only when either factor differs.
void State::SetBlendMode(eBlendMode const src, eBlendMode const dst) {
    if (src == m_currBlendMode.m_eSrc && dst == m_currBlendMode.m_eDst) {
        return;
    }
    m_currBlendMode = {src, dst};
    ApplyBlendMode(&m_currBlendMode);
}

// Additive becomes source alpha with one; any other predefined mode becomes source alpha with one
// minus source alpha.
void State::SetBlendMode(ePredefinedBlendMode const mode) {
    SetBlendMode(kBlendSrcAlpha, mode == kBlendAdditive ? kBlendOne : kBlendOneMinusSrcAlpha);
}

void State::ApplyBlendMode(BlendMode const* const mode) {
    glBlendFunc(s_aDriverBlendModeMap[mode->m_eSrc], s_aDriverBlendModeMap[mode->m_eDst]);
}

// Only recorded; no GL call is made for the equation.
void State::SetBlendEquation(eBlendEquation const equation) {
    m_eCurrBlendEquation = equation;
}

void State::SetDepthFunc(eDepthFunc const func) {
    if (func != m_eCurrDepthFunc) {
        m_eCurrDepthFunc = func;
        glDepthFunc(s_aDriverDepthFuncMap[func]);
    }
}

// The reference is compared as Fixed and handed to GL as its raw 16.16 value.
void State::SetAlphaFunc(eAlphaFunc const func, math::Fixed const ref) {
    if (func != m_eCurrAlphaFunc || ref != m_fCurrAlphaFuncRef) {
        m_eCurrAlphaFunc = func;
        m_fCurrAlphaFuncRef = ref;
        glAlphaFuncx(s_aDriverAlphaFuncMap[func], ref.Raw());
    }
}

// The stencil setters always call GL and do not compare with the cache.
void State::SetStencilFunc(eStencilFunc const func, unsigned const ref, unsigned const mask) {
    m_eStencilFunc = func;
    m_uiStencilFuncRef = ref;
    m_uiStencilFuncMask = mask;
    glStencilFunc(s_aDriverStencilFuncMap[func], static_cast<GLint>(ref), mask);
}

void State::SetStencilMask(unsigned const mask) {
    m_uiStencilMask = mask;
    glStencilMask(mask);
}

void State::SetStencilOp(eStencilOp const fail, eStencilOp const depthFail, eStencilOp const pass) {
    m_eStencilOpFail = fail;
    m_eStencilOpDepthTestFail = depthFail;
    m_eStencilOpPassed = pass;
    glStencilOp(s_aDriverStencilOp[fail], s_aDriverStencilOp[depthFail], s_aDriverStencilOp[pass]);
}

// Only recorded; no GL call.
void State::SetStencilPlane(unsigned const plane) {
    m_uiStencilPlane = plane;
}

// Turns GL_CULL_FACE on or off directly, without changing the state flag array.
void State::SetCullMode(eCullMode const mode) {
    if (mode == m_eCurrCullMode) {
        return;
    }
    m_eCurrCullMode = mode;
    switch (mode) {
        case kCullNone:
            glDisable(GL_CULL_FACE);
            break;
        case kCullBack:
        case kCullFront:
        case kCullBoth:
            glEnable(GL_CULL_FACE);
            glCullFace(mode == kCullBack    ? GL_BACK
                       : mode == kCullFront ? GL_FRONT
                                            : GL_FRONT_AND_BACK);
            break;
        default:
            break;
    }
}

// Phong is cached as Phong, so asking for it again neither warns nor calls GL a second time.
void State::SetShadingModel(eShadingModel const model) {
    if (model == m_eCurrShadingModel) {
        return;
    }
    m_eCurrShadingModel = model;
    switch (model) {
        case kShadingFlat:
            glShadeModel(GL_FLAT);
            break;
        case kShadingPhong:
            DebugPrintf("Warning, Phong is not supported on this platform. Using Gouraud instead\n");
            glShadeModel(GL_SMOOTH);
            break;
        case kShadingGouraud:
            glShadeModel(GL_SMOOTH);
            break;
        default:
            break;
    }
}

// Only replace and modulate have a GL call. Any other mode is recorded and sends nothing.
void State::SetTextureMode(eTextureMode const mode) {
    if (mode == m_eTexMode) {
        return;
    }
    m_eTexMode = mode;
    if (mode == kTexReplace || mode == kTexModulate) {
        glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE,
                  mode == kTexReplace ? GL_REPLACE : GL_MODULATE);
    }
}

// Makes no cache compare and acts on whatever texture is bound. Leave records the mode and
// returns. Trilinear uses mipmapped linear minification with linear magnification. Any other mode
// not listed falls back to linear on both.
void State::SetTexFilterMode(eTexFilterMode const mode) {
    m_eTexFilterMode = mode;
    GLint minification = GL_LINEAR;
    GLint magnification = GL_LINEAR;
    switch (mode) {
        case kFilterLeave:
            return;
        case kFilterNearest:
            minification = magnification = GL_NEAREST;
            break;
        case kFilterTrilinear:
            minification = GL_LINEAR_MIPMAP_LINEAR;
            break;
        default:
            break;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnification);
}

// Mirrored repeat only prints a message. Leave and unlisted modes record the mode without a GL
// call.
void State::SetTexWrapMode(eTexWrapMode const mode, eTexWrapMode const s, eTexWrapMode const t) {
    m_eTexWrapMode = mode;
    switch (mode) {
        case kWrapClamp:
        case kWrapRepeat:
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapAxis(mode));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapAxis(mode));
            break;
        case kWrapMirroredRepeat:
            std::printf("code not available for this platform. please write me :)\n");
            break;
        case kWrapUserDefined:
            // Only clamp and repeat have a GL value per axis; any other leaves that axis alone.
            if (IsMappedWrapAxis(s)) {
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapAxis(s));
            }
            if (IsMappedWrapAxis(t)) {
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapAxis(t));
            }
            break;
        default:
            break;
    }
}

// The master bias is added when this is called, so a later SetMasterLodBias has no effect until
// SetLodBias is called again. Example: master 1 and bias 0.5 store 1.5. Neither call reaches GL
// here.
void State::SetLodBias(math::Fixed const bias) {
    m_fLodBias = bias + m_fMasterLodBias;
}

void State::SetMasterLodBias(math::Fixed const bias) {
    m_fMasterLodBias = bias;
}

// Compared exactly with Color4's inequality, unlike the clear colour's tolerance.
void State::SetColor(Color4 const& color) {
    if (color != m_color) {
        m_color = color;
        glColor4x(color.r.Raw(), color.g.Raw(), color.b.Raw(), color.a.Raw());
    }
}

void State::SetClearColor(math::Fixed const r, math::Fixed const g, math::Fixed const b,
                          math::Fixed const a) {
    // Starting from -1 in every channel, the first request with any channel from 0 upwards always
    // reaches GL.
    if (IsNear(r, m_clearColor.r) && IsNear(g, m_clearColor.g) && IsNear(b, m_clearColor.b) &&
        IsNear(a, m_clearColor.a)) {
        return;
    }
    m_clearColor = {r, g, b, a};
    glClearColorx(r.Raw(), g.Raw(), b.Raw(), a.Raw());
}

void State::ClearFramebuffer(bool const depth) {
    glClear(depth ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
}

// The values are compared exactly as Fixed, and ToInt converts them for GL.
void State::SetViewport(math::Fixed const x, math::Fixed const y, math::Fixed const w,
                        math::Fixed const h) {
    if (x == m_fCurrViewPortX && y == m_fCurrViewPortY && w == m_fCurrViewPortWidth &&
        h == m_fCurrViewPortHeight) {
        return;
    }
    m_fCurrViewPortX = x;
    m_fCurrViewPortY = y;
    m_fCurrViewPortWidth = w;
    m_fCurrViewPortHeight = h;
    glViewport(x.ToInt(), y.ToInt(), w.ToInt(), h.ToInt());
}

// The pointer value carries the GL texture id. Because the cache starts null, binding null right
// after start or ResetCache sends nothing.
void State::BindTexture(void* const name) {
    if (name != m_pCurrTex) {
        m_pCurrTex = name;
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(name)));
    }
}

// Buffer binds always call GL; the cache only records the id for others to read.
void State::BindArrayBuffer(unsigned const buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    m_uiBoundArrayBuffer = buffer;
}

void State::BindElementArrayBuffer(unsigned const buffer) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    m_uiBoundElementArrayBuffer = buffer;
}

void State::BindFramebuffer() {
    grelm::Platform::m_pPlatform->BindFramebuffer();
}

void State::EnableColorMask() {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void State::DisableColorMask() {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
}

void State::SetMatrixMode(eMatrixMode const mode) {
    if (mode != m_eMatrixMode) {
        m_eMatrixMode = mode;
        glMatrixMode(s_aMatrixModeMap[mode]);
    }
}

// Leaves GL in the given matrix mode.
void State::LoadMatrix(eMatrixMode const mode, math::Matrix4 const& matrix) {
    SetMatrixMode(mode);
    glLoadMatrixx(GLMatrix(matrix));
}

void State::SetMdlView(math::Matrix4 const& matrix) {
    m_mMdlView = matrix;
}

void State::LoadMdlView() {
    LoadMatrix(kModelView, m_mMdlView);
}

void State::LoadMdlView(math::Matrix4 const& matrix) {
    LoadMatrix(kModelView, matrix);
}

void State::LoadIdentityMdlView() {
    SetMatrixMode(kModelView);
    glLoadIdentity();
}

void State::LoadProjection() {
    LoadMatrix(kProjection, m_mProjection);
}

void State::LoadProjection(math::Matrix4 const& matrix) {
    LoadMatrix(kProjection, matrix);
}

// Both texture-matrix loaders switch back to model-view mode, so callers can rely on model-view
// afterwards.
void State::LoadTextureMatrix(math::Matrix4 const& matrix) {
    LoadMatrix(kTexture, matrix);
    SetMatrixMode(kModelView);
}

void State::LoadTextureIdentityMatrix() {
    SetMatrixMode(kTexture);
    glLoadIdentity();
    SetMatrixMode(kModelView);
}

// Shared by both matrix stacks: the matrix is copied in, and depth counts the entries. On overflow
// it asserts and drops the push.
void State::PushMatrix(math::Matrix4 const& matrix, math::Matrix4* const stack, int& depth) {
    if (depth >= kMatrixStackDepth) {
        WugReleaseAssert("\"State matrix stack overflow!\"", "gfx/State", __LINE__,
                         "depth < kMatrixStackDepth");
        return;
    }
    stack[depth] = matrix;
    ++depth;
}

void State::PushMdlView() {
    PushMatrix(m_mMdlView, m_aMdlViewStack, m_iCurrMdlView);
}

void State::PushProjection() {
    PushMatrix(m_mProjection, m_aProjectionStack, m_iCurrProjection);
}

// On an empty stack the current matrix is kept. It reaches GL only when load is true.
void State::PopMdlView(bool const load) {
    if (m_iCurrMdlView > 0) {
        --m_iCurrMdlView;
        m_mMdlView = m_aMdlViewStack[m_iCurrMdlView];
    }
    if (load) {
        LoadMdlView();
    }
}

// Always loads the projection to GL, even when the stack was empty.
void State::PopProjection() {
    if (m_iCurrProjection > 0) {
        --m_iCurrProjection;
        m_mProjection = m_aProjectionStack[m_iCurrProjection];
    }
    LoadProjection();
}

// Builds a pixel-space orthographic matrix for screen 0, shifted by origin. Example: on a 480 by
// 320 screen, origin (10, 20) gives -10 to 470 across and 300 to -20 down. The rotate flag is
// passed through unchanged.
math::Matrix4 State::Projection2D(math::Vec2D const& origin, bool const rotate) {
    grelm::Platform* const platform = grelm::Platform::m_pPlatform;
    math::Fixed const width = platform->GetScreenWidth(0);
    math::Fixed const height = platform->GetScreenHeight(0);
    return math::Matrix4::OrthographicMatrix(-origin.x, width - origin.x, height - origin.y,
                                             -origin.y, -1, 1, rotate);
}

void State::Begin2D(math::Vec2D const& origin, math::Matrix4 const& matrix,
                    bool const setViewport) {
    // Pending billboards are flushed before the projection and model-view change.
    if (s_pFlushBillboards != nullptr) {
        s_pFlushBillboards();
    }
    grelm::Platform* const platform = grelm::Platform::m_pPlatform;
    int const width = platform->GetScreenWidth(0);
    int const height = platform->GetScreenHeight(0);
    grelm::ScreenOrientation const orientation = platform->GetOrientation();
    bool const rotated = IsRotated(orientation);
    // When rotated, the viewport swaps the sizes. Example: width 320 and height 480 give a
    // viewport of 480 by 320.
    if (setViewport) {
        SetViewport(0, 0, rotated ? height : width, rotated ? width : height);
    }
    math::Matrix4 projection = Projection2D(origin, rotated);
    if (orientation == grelm::kScreenPortraitUpsideDown) {
        // A half turn about the screen centre, in whole pixels.
        math::Fixed const halfWidth = width / 2;
        math::Fixed const halfHeight = height / 2;
        projection = projection * math::Matrix4::TranslationMatrix(halfWidth, halfHeight, 0) *
                     math::Matrix4::RotateZMatrix(kPi) *
                     math::Matrix4::TranslationMatrix(-halfWidth, -halfHeight, 0);
    }
    // The model-view is pushed and replaced on the CPU only. It reaches GL when loaded, and End2D
    // pops it.
    LoadMatrix(kProjection, projection);
    PushMdlView();
    m_mMdlView = matrix;
}

// Only kScreenPortrait counts as rotated here, and the upside-down half turn is not applied.
void State::Begin2DEx(math::Fixed const x, math::Fixed const y, math::Fixed const w,
                      math::Fixed const h, math::Vec2D const& origin, math::Matrix4 const& matrix,
                      bool const setViewport) {
    if (s_pFlushBillboards != nullptr) {
        s_pFlushBillboards();
    }
    bool const rotated = grelm::Platform::m_pPlatform->GetOrientation() == grelm::kScreenPortrait;
    if (setViewport) {
        if (rotated) {
            // Example: x 10, y 0, w 100, h 50 in portrait give a viewport at (40, 0) of size 50 by
            // 100.
            SetViewport(h - x, y, h, w);
        } else {
            SetViewport(x, y, w, h);
        }
    }
    LoadMatrix(kProjection, Projection2D(origin, rotated));
    PushMdlView();
    m_mMdlView = matrix;
}

// The hooks run in a fixed order: top views, then the fade when asked for, then the render list.
// After them the model-view pushed by Begin2D is popped and loaded, while the projection stays the
// 2D one.
void State::End2D(bool const drawFade) {
    if (s_pRenderTopViews != nullptr) {
        s_pRenderTopViews();
    }
    if (drawFade && s_pRenderFade != nullptr) {
        s_pRenderFade();
    }
    if (s_pRenderList != nullptr) {
        s_pRenderList();
    }
    PopMdlView(true);
}

}  // namespace gfx
