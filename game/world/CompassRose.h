// The hint compass of the globe and the land view: a face that slides in from the left edge, an
// arrow for one of eight directions that blinks on it, the direction's spoken name, and the
// slide out again after four seconds on show.
#pragma once

#include "math/Fixed.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"

namespace gfx {
class TexturedQuad;
}

// The world makes it (m_pInstance), updates it every frame and deletes it; the events point it
// from the plane toward their targets. No base, nothing virtual.
class CompassRose {
public:
    // Direction indexes; callers (the flying event's own hints) rely on this numbering.
    enum eDirection {
        kNorth = 0,
        kSouth = 1,
        kEast = 2,
        kWest = 3,
        kNorthEast = 4,
        kNorthWest = 5,
        kSouthEast = 6,
        kSouthWest = 7,
    };
    static constexpr int kDirectionCount = 8;

    enum eState {
        kHidden = 0,
        kSlidingIn = 1,
        kSlidingOut = 2,
        kShown = 3,
    };

    static constexpr char const* kFaceTexture = "world/2D/compass/CompassSmile_01.png";
    static constexpr char const* kSlideSfx = "GG_GEN_ROSE_SFX_001";
    // Pixels per second, both ways.
    static constexpr math::Fixed kSlideSpeed = 100;
    // Seconds on show before it slides out.
    static constexpr math::Fixed kShownSeconds = 4;
    // Milliseconds as 16.16: the arrow's half-period.
    static constexpr math::Fixed kBlinkMs = 300;

    static char const* const s_aDirectionTextures[kDirectionCount];
    static char const* const s_aDirectionVoices[kDirectionCount];

    CompassRose();
    // Frees the quads and their textures when Shutdown has not.
    ~CompassRose();
    CompassRose(CompassRose const&) = delete;
    CompassRose& operator=(CompassRose const&) = delete;

    // Makes the face (hidden, left of the screen) and the eight arrows (hidden); leaves the
    // state, the times, the direction and the flags as they were.
    void Init();
    // Frees the quads and gives their textures back; Init makes them again.
    void Shutdown();

    // Points from one screen point toward another; from hidden it slides in with its sound.
    // announce asks for the direction's voice once fully shown, queued behind the line that
    // plays when queueVoice is set. Re-pointing never restarts the four seconds.
    void Call(math::Vec2D const& from, math::Vec2D const& to, bool announce, bool queueVoice);
    // The same between two globe positions (the globe rule).
    void Call(math::Vec3D const& from, math::Vec3D const& to, bool announce, bool queueVoice);
    // Slides in (from hidden) with no arrow.
    void Call();
    // Turns the arrow without sound, voice or change of state.
    void UpdateDirection(math::Vec2D const& from, math::Vec2D const& to);
    // slide: slide out (nothing while already sliding out); else hide at once.
    void Hide(bool slide);

    // The direction whose unit vector is nearest to to - from (y grows downward); ties and a
    // zero vector go to the earlier index.
    static int FindDirection(math::Vec2D const& from, math::Vec2D const& to);
    // On the globe: east or west for horizontal directions 90 to 270 degrees apart, else the
    // screen rule on (x, -y).
    static int FindDirection(math::Vec3D const& from, math::Vec3D const& to);

    void Update(math::Fixed dt);
    void Render() const;

    static CompassRose* m_pInstance;

    // Owned; null before Init and after Shutdown.
    gfx::TexturedQuad* m_pFace;
    gfx::TexturedQuad** m_ppDirections;
    int m_iState;
    math::Vec2D m_vShownPos;
    math::Vec2D m_vHiddenPos;
    // Seconds in the shown state.
    math::Fixed m_fShownTime;
    // Milliseconds since the arrow last blinked.
    math::Fixed m_fBlinkTime;
    int m_iDirection;
    bool m_bAnnounce;
    bool m_bQueueVoice;

private:
    // What both Calls do once the direction is found.
    void Point(int direction, bool announce, bool queueVoice);
    void HideDirections();
    void ShowDirection(int direction);
    void StartSlideIn();
};
