// The engine's fade: a full-screen quad of any colour faded towards the colour and back over
// set times, with a hold at full opacity and callbacks when a fade ends and when it is drawn.
#pragma once

#include "core/LinkedList.h"
#include "math/Color.h"
#include "math/Fixed.h"

namespace gfx {

class ColorQuad;

// Fields are public: the front-end menu controller starts its fade-in by writing them.
class FadeManager {
public:
    enum eMode {
        kFadingOut = 0,  // towards the colour
        kFadingIn = 1,   // away from the colour
        kIdle = 2,
    };
    typedef void (*FadeCallback)(void* user);
    typedef void (*RenderCallback)(void* user, math::Fixed opacity);

    // Builds the callback lists on the current heap and the quad (CreateScreen).
    FadeManager();
    // Deletes the quad, frees every callback record and destroys the lists.
    ~FadeManager();
    FadeManager(FadeManager const&) = delete;
    FadeManager& operator=(FadeManager const&) = delete;

    // A new hidden quad of the platform's screen size at (0, 0), with the manager's colour. The
    // old quad is not deleted: callers delete it first.
    void CreateScreen();
    void SetOrientationLandscape();
    // Recorded only; the next Update rebuilds the quad when it differs from the platform's.
    void SetScreenSize(math::Fixed width, math::Fixed height);
    // The three channels; the quad keeps the current opacity.
    void SetColor(math::Fixed r, math::Fixed g, math::Fixed b);
    // Full opacity, the quad shown.
    void MakeOpaque();
    void AddFadeInCallback(void* user, FadeCallback callback);
    void AddFadeOutCallback(void* user, FadeCallback callback);
    void AddRenderCallback(void* user, RenderCallback callback);
    // Each removes and frees the first record of its list with that user pointer.
    void RemoveOnFadeInCallback(void* user);
    void RemoveOnFadeOutCallback(void* user);
    void RemoveRenderCallback(void* user);
    // Advances a running fade by dt seconds, counted as at most just under 0.2 s.
    void Update(math::Fixed dt);
    // Queues the quad and runs the render callbacks, unless the quad is hidden or transparent.
    void Render();

    math::Fixed m_fFadeInTime = 0.5;  // seconds
    math::Fixed m_fFadeOutTime = 1;
    math::Fixed m_fScreenWidth = 512;  // pixels
    math::Fixed m_fScreenHeight = 512;
    int m_iMode = kIdle;
    // Its alpha is the current opacity.
    Color4 m_color = {0, 0, 0, 0};
    ColorQuad* m_pQuad = nullptr;           // owned
    math::Fixed m_fElapsed;                 // seconds since the fade started
    Wug::LinkedList* m_plFadeInCallbacks;   // of callback records, owned
    Wug::LinkedList* m_plFadeOutCallbacks;  // of callback records, owned
    Wug::LinkedList* m_plRenderCallbacks;   // of callback records, owned
    // How long a finished fade-out stays at full opacity before it counts as ended.
    math::Fixed m_fHoldTime;
    bool m_bFinished = false;  // the fade has reached its end opacity
    bool m_bChanged = false;   // it did so during the last update
    math::Fixed m_fStartAlpha = 1;
    // Fade-ins started by the front-end menu controller.
    int m_iFadeInCount = -1;

    // The one fade manager; the engine build creates it and the teardown deletes it.
    static FadeManager* m_pInstance;

    // The state cache's hook at the end of the 2D pass (wired by the engine build): the
    // instance's Render, when there is an instance.
    static void RenderInstance();

private:
    // One callback record: the function, of the kind its list holds, and its user pointer.
    struct tCallback {
        union {
            FadeCallback m_pFade;
            RenderCallback m_pRender;
        };
        void* m_pUser;
    };

    static void Append(Wug::LinkedList* list, tCallback const& record);
    static void Remove(Wug::LinkedList* list, void const* user);
    static void CallFadeCallbacks(Wug::LinkedList const* list);
    static void FreeAll(Wug::LinkedList* list);
    void ApplyColor();
};

}  // namespace gfx
