// The renderer's one gateway to OpenGL ES 1.x fixed-function state: a cache of every state the
// engine uses, so that a setter reaches GL only when the value really changes; the CPU-side
// matrix stacks; and the frame operations that open and close the pixel-space 2D pass.
#pragma once

#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Matrix4.h"
#include "math/Vec2D.h"

namespace gfx {

// Static members only. Every value of an enumeration below is fixed: callers, materials and the
// translation tables depend on it. The "not set" markers are only ever cached values; they make
// the first setter call after start-up reach GL whatever GL's own default is.
class State {
public:
    enum eState {
        kDepthTest = 0,
        kDepthWrite = 1,
        kBlend = 2,
        kAlphaTest = 3,
        kStencilTest = 4,  // recorded only; GL_STENCIL_TEST is never touched
        kTexture2D = 5,
        kNormalize = 6,
        kColorMaterial = 7,
        kLighting = 8,
        kCullFace = 9,
        kColorArray = 10,
        kPointSprite = 11,
        kDither = 12,
    };
    static constexpr int kStateCount = 13;

    enum eBlendMode {
        kBlendZero = 0,
        kBlendOne = 1,
        kBlendSrcColor = 2,
        kBlendOneMinusSrcColor = 3,
        kBlendSrcAlpha = 4,
        kBlendOneMinusSrcAlpha = 5,
        kBlendDstAlpha = 6,
        kBlendOneMinusDstAlpha = 7,
        kBlendDstColor = 8,
        kBlendOneMinusDstColor = 9,
        kBlendSrcAlphaSaturate = 10,
        kBlendNotSet = 11,
    };
    enum ePredefinedBlendMode {
        kBlendNormal = 0,    // source alpha, one minus source alpha
        kBlendAdditive = 1,  // source alpha, one
    };
    // One order for the depth, alpha and stencil comparisons.
    enum eCompareFunc {
        kNever = 0,
        kLess = 1,
        kEqual = 2,
        kLessEqual = 3,
        kGreater = 4,
        kGreaterEqual = 5,
        kNotEqual = 6,
        kAlways = 7,
        kCompareNotSet = 8,
    };
    using eDepthFunc = eCompareFunc;
    using eAlphaFunc = eCompareFunc;
    using eStencilFunc = eCompareFunc;
    enum eStencilOp {
        kStencilKeep = 0,
        kStencilZero = 1,
        kStencilReplace = 2,
        kStencilIncrement = 3,
        kStencilDecrement = 4,
        kStencilInvert = 5,
    };
    enum eMatrixMode {
        kModelView = 0,
        kProjection = 1,
        kTexture = 2,
        kMatrixPalette = 3,
        kMatrixModeNotSet = 4,
    };
    enum eCullMode {
        kCullNone = 0,
        kCullBack = 1,
        kCullFront = 2,
        kCullBoth = 3,
        kCullNotSet = 4,
    };
    enum eShadingModel {
        kShadingFlat = 0,
        kShadingGouraud = 1,
        kShadingPhong = 2,  // not available: Gouraud is used
        kShadingNotSet = 3,
    };
    enum eTextureMode {
        kTexReplace = 0,
        kTexModulate = 1,
        kTexModeNotSet = 2,
    };
    enum eTexFilterMode {
        kFilterNearest = 0,
        kFilterLinear = 1,
        kFilterTrilinear = 2,
        kFilterLeave = 3,
    };
    enum eTexWrapMode {
        kWrapClamp = 0,
        kWrapRepeat = 1,
        kWrapMirroredRepeat = 2,  // not available
        kWrapUserDefined = 3,     // separate values for s and t
        kWrapLeave = 4,
    };
    enum eMdlViewType {
        kMdlViewCached = 0,
        kMdlViewIdentity = 1,
    };
    // Recorded only; no GL call is made for it.
    enum eBlendEquation {
        kEquationAdd = 0,
        kEquationSubtract = 1,
        kEquationReverseSubtract = 2,
    };

    struct BlendMode {
        eBlendMode m_eSrc;
        eBlendMode m_eDst;
    };

    static constexpr int kStateStackDepth = 8;
    static constexpr int kMatrixStackDepth = 32;

    State() = delete;

    // The default state, once the GL context exists. ResetCache first for a new context.
    static void Init();
    // Every cached value back to what it is before Init, for a new GL context: a cache that
    // served another context must not be trusted.
    static void ResetCache();

    static void Enable(eState state);
    static void Disable(eState state);
    // The GL calls for one state, the cache not consulted (the colour-array flag is stored).
    static void ApplyStateOpenGL(bool on, eState state);
    static void ApplyState(bool on, eState state) { ApplyStateOpenGL(on, state); }
    static void DisableAll();
    // Saves and restores the enable flags and the blend pair (8 deep). Pop changes only what
    // differs from the saved set.
    static void Push();
    static void Pop();

    static void SetBlendMode(eBlendMode src, eBlendMode dst);
    static void SetBlendMode(ePredefinedBlendMode mode);
    // Straight to GL; the cache is not changed.
    static void ApplyBlendMode(BlendMode const* mode);
    static void SetBlendEquation(eBlendEquation equation);
    static void SetDepthFunc(eDepthFunc func);
    static void SetAlphaFunc(eAlphaFunc func, math::Fixed ref);
    // The stencil setters always reach GL.
    static void SetStencilFunc(eStencilFunc func, unsigned ref, unsigned mask);
    static void SetStencilMask(unsigned mask);
    static void SetStencilOp(eStencilOp fail, eStencilOp depthFail, eStencilOp pass);
    static void SetStencilPlane(unsigned plane);
    static void SetCullMode(eCullMode mode);
    static void SetShadingModel(eShadingModel model);
    static void SetTextureMode(eTextureMode mode);
    // Both apply to the bound texture, so they never skip.
    static void SetTexFilterMode(eTexFilterMode mode);
    static void SetTexWrapMode(eTexWrapMode mode, eTexWrapMode s, eTexWrapMode t);
    static void SetLodBias(math::Fixed bias);
    static void SetMasterLodBias(math::Fixed bias);
    static void SetColor(Color4 const& color);
    // Skips when no channel moved by 7/65536 or more.
    static void SetClearColor(math::Fixed r, math::Fixed g, math::Fixed b, math::Fixed a);
    static void ClearFramebuffer(bool depth);
    // Pixels as 16.16; GL gets the integer parts.
    static void SetViewport(math::Fixed x, math::Fixed y, math::Fixed w, math::Fixed h);
    // A GL texture name carried in a pointer.
    static void BindTexture(void* name);
    static void BindArrayBuffer(unsigned buffer);
    static void BindElementArrayBuffer(unsigned buffer);
    static void BindFramebuffer();
    static void EnableColorMask();
    static void DisableColorMask();

    static void SetMatrixMode(eMatrixMode mode);
    static void SetMdlView(math::Matrix4 const& matrix);
    static void LoadMdlView();
    static void LoadMdlView(math::Matrix4 const& matrix);
    static void LoadIdentityMdlView();
    static void LoadProjection();
    static void LoadProjection(math::Matrix4 const& matrix);
    // Both leave GL in model-view mode.
    static void LoadTextureMatrix(math::Matrix4 const& matrix);
    static void LoadTextureIdentityMatrix();
    // The cached matrices on their CPU stacks (32 deep each); popping an empty stack does
    // nothing, pushing onto a full one is the assertion "State matrix stack overflow!".
    static void PushMdlView();
    static void PushProjection();
    static void PopMdlView(bool load);
    static void PopProjection();

    // The 2D pass in pixels, origin at the top left and y downwards; the projection turns the
    // picture for the portrait orientations. GL is left in projection mode, and the model-view
    // is loaded by whoever draws (the render list, per batch).
    static void Begin2D(math::Vec2D const& origin, math::Matrix4 const& matrix, bool setViewport);
    static void Begin2DEx(math::Fixed x, math::Fixed y, math::Fixed w, math::Fixed h,
                          math::Vec2D const& origin, math::Matrix4 const& matrix, bool setViewport);
    // Draws the on-top views, the fade (when drawFade) and the render list through the frame
    // hooks, then restores the model-view that Begin2D saved.
    static void End2D(bool drawFade);

    // Frame hooks, wired by the engine build (services/EngineServices.h) while the service that
    // owns the work exists and null otherwise: the billboards' flush (run first by Begin2D), the
    // GUI's on-top views, the fade manager's quad and the render manager's Render (run by End2D
    // in that order).
    static void (*s_pFlushBillboards)();
    static void (*s_pRenderTopViews)();
    static void (*s_pRenderFade)();
    static void (*s_pRenderList)();

    // The cache. Read it freely; change it only through the operations above, or it stops
    // telling the truth about GL.
    static bool m_aCurrState[kStateCount];
    static BlendMode m_currBlendMode;
    static eBlendEquation m_eCurrBlendEquation;
    static eDepthFunc m_eCurrDepthFunc;
    static eAlphaFunc m_eCurrAlphaFunc;
    static math::Fixed m_fCurrAlphaFuncRef;
    static eStencilFunc m_eStencilFunc;
    static unsigned m_uiStencilFuncRef;
    static unsigned m_uiStencilFuncMask;
    static unsigned m_uiStencilMask;
    static eStencilOp m_eStencilOpFail;
    static eStencilOp m_eStencilOpDepthTestFail;
    static eStencilOp m_eStencilOpPassed;
    static unsigned m_uiStencilPlane;
    static eCullMode m_eCurrCullMode;
    static eShadingModel m_eCurrShadingModel;
    static eTextureMode m_eTexMode;
    static eTexFilterMode m_eTexFilterMode;
    static eTexWrapMode m_eTexWrapMode;
    static eMatrixMode m_eMatrixMode;
    static void* m_pCurrTex;
    static unsigned m_uiBoundArrayBuffer;
    static unsigned m_uiBoundElementArrayBuffer;
    static math::Fixed m_fCurrViewPortX;
    static math::Fixed m_fCurrViewPortY;
    static math::Fixed m_fCurrViewPortWidth;
    static math::Fixed m_fCurrViewPortHeight;
    static Color4 m_color;
    static Color4 m_clearColor;
    static math::Fixed m_fLodBias;
    static math::Fixed m_fMasterLodBias;
    static bool m_bSetPointSpriteTexEnv;
    static math::Matrix4 m_mMdlView;
    static math::Matrix4 m_mProjection;
    static math::Matrix4 m_aMdlViewStack[kMatrixStackDepth];
    static int m_iCurrMdlView;
    static math::Matrix4 m_aProjectionStack[kMatrixStackDepth];
    static int m_iCurrProjection;
    static bool m_aStates[kStateStackDepth][kStateCount];
    static BlendMode m_aBlendModes[kStateStackDepth];
    static int m_iCurrDepth;

    // GL enums by the values above (0 for the depth-write, stencil and colour-array states,
    // which are not glEnable capabilities).
    static unsigned const s_aDriverStateMap[kStateCount];
    static unsigned const s_aDriverBlendModeMap[11];
    static unsigned const s_aDriverDepthFuncMap[8];
    static unsigned const s_aDriverAlphaFuncMap[8];
    static unsigned const s_aDriverStencilFuncMap[8];
    static unsigned const s_aDriverStencilOp[6];
    static unsigned const s_aMatrixModeMap[5];

private:
    static void LoadMatrix(eMatrixMode mode, math::Matrix4 const& matrix);
    static math::Matrix4 Projection2D(math::Vec2D const& origin, bool rotate);
    static void PushMatrix(math::Matrix4 const& matrix, math::Matrix4* stack, int& depth);
};

}  // namespace gfx
