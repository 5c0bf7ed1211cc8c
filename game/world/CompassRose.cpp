/*
 * Slides the compass face in from the left, shows and blinks one of eight arrows, speaks its name,
 * and slides it out again. A Call or Point starts the slide only from hidden. Each Update moves
 * the face at kSlideSpeed until it reaches its shown place, then plays the queued voice once,
 * blinks the arrow and, after kShownSeconds, slides out. A direction is the fixed unit vector with
 * the smallest arc cosine against the normalised from-to vector. Init must run before any Call,
 * Hide or UpdateDirection, because those index m_ppDirections directly.
 */
#include "world/CompassRose.h"

#include "base/Debug.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "math/Trig.h"
#include "shell/GameData.h"

#include <cstdint>

namespace {

// The face sits just in front of the arrows.
constexpr math::Fixed kFaceDepth = math::Fixed::FromRaw(-58982);
constexpr math::Fixed kArrowDepth = -1;

// 1000 x dt turns seconds into milliseconds.
constexpr math::Fixed kMsPerSecond = 1000;

// The unit vectors of the screen rule, y growing downward; the diagonals are normalised with
// the library's own operation so that the angles match its rounding.
math::Vec2D DirectionVector(int const direction) {
    // Entries follow eDirection's order, so index i is the vector for direction i. North is (0,
    // -1) because y grows downward.
    static math::Vec2D const kAxes[CompassRose::kDirectionCount] = {
        {0, -1}, {0, 1}, {1, 0}, {-1, 0}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1},
    };
    math::Vec2D v = kAxes[direction];
    v.Normalize();
    return v;
}

// The quad starts hidden. Its caller or a later SetHidden(false) decides when it shows.
gfx::TexturedQuad* MakeQuad(char const* const path, math::Vec3D const& position) {
    gfx::TexturedQuad* const quad = gfx::TexturedQuad::CreateRegistered(path);
    quad->m_vPosition = position;
    quad->SetHidden(true);
    return quad;
}

}  // namespace

CompassRose* CompassRose::m_pInstance = nullptr;

// Indexed by eDirection, so s_aDirectionTextures[kEast] is the east arrow that ShowDirection
// unhides.
char const* const CompassRose::s_aDirectionTextures[kDirectionCount] = {
    "world/2D/compass/CompassNorth.png",     "world/2D/compass/CompassSouth.png",
    "world/2D/compass/CompassEast.png",      "world/2D/compass/CompassWest.png",
    "world/2D/compass/CompassNorthEast.png", "world/2D/compass/CompassNorthWest.png",
    "world/2D/compass/CompassSouthEast.png", "world/2D/compass/CompassSouthWest.png",
};

// Indexed by eDirection. Update plays the entry for m_iDirection once the rose is fully shown.
char const* const CompassRose::s_aDirectionVoices[kDirectionCount] = {
    "GG_GEN_COMPAS_ROSE_001", "GG_GEN_COMPAS_ROSE_003", "GG_GEN_COMPAS_ROSE_005",
    "GG_GEN_COMPAS_ROSE_007", "GG_GEN_COMPAS_ROSE_012", "GG_GEN_COMPAS_ROSE_013",
    "GG_GEN_COMPAS_ROSE_014", "GG_GEN_COMPAS_ROSE_015",
};

// The quads come from Init, and the two timers get their values later.
CompassRose::CompassRose()
    : m_pFace(nullptr),
      m_ppDirections(nullptr),
      m_iState(kHidden),
      m_vShownPos(math::Vec2D::ZERO),
      m_vHiddenPos(math::Vec2D::ZERO),
      m_iDirection(kNorth),
      m_bAnnounce(false),
      m_bQueueVoice(false) {}

CompassRose::~CompassRose() {
    Shutdown();
}

void CompassRose::Init() {
    DebugPrintf("\n****CompassRose: Creating the compass sprite****\n");
    m_pFace = MakeQuad(kFaceTexture, math::Vec3D::ZERO);
    // The face starts a full width left of the origin, so it begins off the left edge. Example:
    // with a face 128 wide it starts at x = -128, and at 100 pixels a second it reaches x = 0
    // after about 1.28 seconds.
    m_pFace->m_vPosition = math::Vec3D(-m_pFace->m_fWidth, 0, kFaceDepth);
    m_vHiddenPos = math::Vec2D(-m_pFace->m_fWidth, 0);
    m_vShownPos = math::Vec2D::ZERO;
    DebugPrintf("\n****CompassRose: Creating the directional textures****\n");
    // All eight arrows sit at the origin, where the face comes to rest, one depth step behind it.
    m_ppDirections = new gfx::TexturedQuad*[kDirectionCount];
    for (int i = 0; i < kDirectionCount; ++i) {
        m_ppDirections[i] = MakeQuad(s_aDirectionTextures[i], math::Vec3D(0, 0, kArrowDepth));
    }
}

void CompassRose::Shutdown() {
    gfx::TexturedQuad::DeleteRegistered(m_pFace);
    if (m_ppDirections != nullptr) {
        for (int i = 0; i < kDirectionCount; ++i) {
            gfx::TexturedQuad::DeleteRegistered(m_ppDirections[i]);
        }
        delete[] m_ppDirections;
        m_ppDirections = nullptr;
    }
}

void CompassRose::StartSlideIn() {
    // Only a hidden rose starts over. A call while sliding in, shown or sliding out keeps the
    // state and the timer, so the sound plays once per appearance.
    if (m_iState != kHidden) {
        return;
    }
    if (GameData::s_pData != nullptr) {
        GameData::s_pData->PlaySFXByID(kSlideSfx, true, false, 1);
    }
    m_iState = kSlidingIn;
    m_fShownTime = 0;
    m_pFace->SetHidden(false);
}

void CompassRose::HideDirections() {
    for (int i = 0; i < kDirectionCount; ++i) {
        m_ppDirections[i]->SetHidden(true);
    }
}

// direction must be 0 to 7. The stored index is what the voice and the blink use later.
void CompassRose::ShowDirection(int const direction) {
    m_iDirection = direction;
    m_ppDirections[direction]->SetHidden(false);
}

void CompassRose::Call(math::Vec2D const& from, math::Vec2D const& to, bool const announce,
                       bool const queueVoice) {
    Point(FindDirection(from, to), announce, queueVoice);
}

void CompassRose::Call(math::Vec3D const& from, math::Vec3D const& to, bool const announce,
                       bool const queueVoice) {
    Point(FindDirection(from, to), announce, queueVoice);
}

// The flags are only recorded here. Update plays the voice on the first frame in the shown state,
// which is the very next update if the rose is already shown.
void CompassRose::Point(int const direction, bool const announce, bool const queueVoice) {
    StartSlideIn();
    HideDirections();
    m_bAnnounce = announce;
    m_bQueueVoice = queueVoice;
    ShowDirection(direction);
}

void CompassRose::Call() {
    StartSlideIn();
    HideDirections();
}

// A direction that is already current changes nothing, so the blink phase of the shown arrow is
// not disturbed.
void CompassRose::UpdateDirection(math::Vec2D const& from, math::Vec2D const& to) {
    int const direction = FindDirection(from, to);
    if (direction == m_iDirection) {
        return;
    }
    HideDirections();
    ShowDirection(direction);
}

// A slide leaves the face where it is, and Update moves it left. Hiding at once puts it back at
// the hidden place, so the next slide in starts from the edge.
void CompassRose::Hide(bool const slide) {
    if (slide) {
        if (m_iState == kSlidingOut) {
            return;
        }
        m_fShownTime = 0;
        m_iState = kSlidingOut;
        HideDirections();
        return;
    }
    m_iState = kHidden;
    m_fShownTime = 0;
    m_pFace->SetHidden(true);
    m_pFace->m_vPosition.x = m_vHiddenPos.x;
    m_pFace->m_vPosition.y = m_vHiddenPos.y;
    HideDirections();
}

// Example: to - from = (10, -10) normalises to about (0.71, -0.71). Its dot product with north
// gives 45 degrees and with north-east gives 0, so the result is 4 (kNorthEast). Strict less-than
// keeps the first of equal angles.
int CompassRose::FindDirection(math::Vec2D const& from, math::Vec2D const& to) {
    math::Vec2D d = to - from;
    d.Normalize();
    int best = 0;
    math::Fixed bestAngle = math::ACos(d.DotProduct(DirectionVector(0)));
    for (int i = 1; i < kDirectionCount; ++i) {
        math::Fixed const angle = math::ACos(d.DotProduct(DirectionVector(i)));
        if (angle < bestAngle) {
            best = i;
            bestAngle = angle;
        }
    }
    return best;
}

int CompassRose::FindDirection(math::Vec3D const& from, math::Vec3D const& to) {
    math::Vec2D u(from.x, from.z);
    math::Vec2D v(to.x, to.z);
    u.Normalize();
    v.Normalize();
    math::Fixed const angle = math::ACos(v.DotProduct(u));
    // Radians over pi in 16.16, times 180: the product with 65536 leaves 32 bits from half a
    // radian on, so the whole conversion runs in 64 bits.
    std::int64_t const degrees =
        static_cast<std::int64_t>(angle.Raw()) * 65536 / math::kPi.Raw() * 180;
    // The quotient is truncated before the multiplication by 180, so degrees is a multiple of 180
    // in 16.16. An angle of exactly pi/2 can therefore come out a little under 90 << 16.
    if (degrees >= std::int64_t{90} << 16 && degrees <= std::int64_t{270} << 16) {
        // The x and z of the two positions serve as vectors. When they lie at least about 90
        // degrees apart, the one with the larger x is taken as the east side.
        return u.x <= v.x ? kEast : kWest;
    }
    // Otherwise x and y are used with y negated, so a larger y counts as north in the screen rule.
    return FindDirection(math::Vec2D(from.x, -from.y), math::Vec2D(to.x, -to.y));
}

void CompassRose::Update(math::Fixed const dt) {
    if (m_pFace == nullptr) {
        return;
    }
    math::Vec3D& position = m_pFace->m_vPosition;
    // A slide step may overshoot the shown x. The next update then snaps the face onto it. Sliding
    // out stops at or left of the hidden x without hiding the quad.
    switch (m_iState) {
        case kSlidingOut:
            if (position.x > m_vHiddenPos.x) {
                position.z = kFaceDepth;
                position.x -= kSlideSpeed * dt;
            } else {
                m_iState = kHidden;
            }
            break;
        case kSlidingIn:
            if (position.x < m_vShownPos.x) {
                position.z = kFaceDepth;
                position.x += kSlideSpeed * dt;
            } else {
                position = math::Vec3D(m_vShownPos.x, m_vShownPos.y, kFaceDepth);
                m_iState = kShown;
            }
            break;
        case kShown:
            if (m_bAnnounce) {
                m_bAnnounce = false;
                if (GameData::s_pData != nullptr) {
                    GameData::s_pData->PlayDialogueByID(s_aDirectionVoices[m_iDirection],
                                                        m_bQueueVoice);
                }
            }
            // The timer is tested before it grows. Example: at 30 frames a second it reaches 4
            // after 120 shown frames, and the slide out starts on the frame after that.
            if (m_fShownTime >= kShownSeconds) {
                m_iState = kSlidingOut;
                m_fShownTime = 0;
                HideDirections();
                break;
            }
            m_fShownTime += dt;
            // The accumulator only resets on the frame that toggles, so each half-period lasts
            // kBlinkMs plus one frame.
            if (m_fBlinkTime < kBlinkMs) {
                m_fBlinkTime += kMsPerSecond * dt;
            } else {
                m_fBlinkTime = 0;
                gfx::TexturedQuad* const arrow = m_ppDirections[m_iDirection];
                arrow->SetHidden(!arrow->GetHidden());
            }
            break;
        default:
            break;
    }
}

void CompassRose::Render() const {
    if (m_pFace == nullptr) {
        return;
    }
    m_pFace->Render();
    // Arrows unhidden while sliding are drawn only from the shown state on. The face is drawn in
    // every state, and its own hidden flag decides what shows.
    if (m_iState == kShown) {
        for (int i = 0; i < kDirectionCount; ++i) {
            m_ppDirections[i]->Render();
        }
    }
}
