// The projection quad: start shapes, linear interpolation of the corners towards the rectangle,
// and the frame stepping in both directions.
#include "gfx/ProjectionQuad2D.h"

#include "gfx/Material.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "math/Trig.h"

namespace gfx {

namespace {

constexpr math::Fixed kQuarter = math::Fixed::FromRaw(0x4000);
constexpr math::Fixed kHalf = math::Fixed::FromRaw(0x8000);
constexpr math::Fixed kThreeQuarters = math::Fixed::FromRaw(0xC000);
// One and a half and minus a half put corners outside the rectangle (shapes 0, 3 and 5), so those
// shapes start larger than the picture on one side.
constexpr math::Fixed kOneAndHalf = math::Fixed::FromRaw(0x18000);
// The rising wave of shape 6: 0.05 radians a frame, 10 pixels high.
constexpr int kWaveStep = 3277;
constexpr math::Fixed kWaveHeight = 10;

// s + ((r - s) x f) / c: multiplied before divided.
math::Fixed Lerp(math::Fixed const start, math::Fixed const end, int const frame, int const count) {
    // Frame 0 gives start and frame == count gives end. For start 0, end 100, frame 1 and count 3,
    // the result is 100 / 3. Count must not be 0, and every setter here keeps it at 1 or more.
    return start + ((end - start) * math::Fixed(frame)) / math::Fixed(count);
}

}  // namespace

// Only the pointer is kept. The corners stay zero until a reset, a frame, a size or a position
// fills them.
ProjectionQuad2D::ProjectionQuad2D(TexturedQuad* const quad) : m_pQuad(quad) {}

void ProjectionQuad2D::Rectangle(math::Fixed& x, math::Fixed& y, math::Fixed& w,
                                 math::Fixed& h) const {
    x = m_pQuad->m_vPosition.x;
    y = m_pQuad->m_vPosition.y;
    // Every start shape, the target rectangle and the skew use this scaled size, so a scale change
    // shows at the next LerpVerts or FillVertexBuff.
    w = m_pQuad->m_fWidth * m_pQuad->m_vScale.x;
    h = m_pQuad->m_fHeight * m_pQuad->m_vScale.y;
}

void ProjectionQuad2D::StartShape(math::Vec2D corners[kCornerCount]) const {
    math::Fixed x, y, w, h;
    Rectangle(x, y, w, h);
    math::Fixed const right = x + w;
    math::Fixed const bottom = y + h;
    // Each shape from 0 to 7 sets all four corners, and LerpVerts interpolates from that shape at
    // frame 0.
    switch (m_uiShapeType) {
        // All corners lie on the bottom edge, with the upper pair spread from half a width left to
        // half a width right of the rectangle, so the picture swings up and narrows to its width.
        case 0:
            corners[0] = {right, bottom};
            corners[1] = {x + w * kOneAndHalf, bottom};
            corners[2] = {x, bottom};
            corners[3] = {x - w * kHalf, bottom};
            break;
        // All corners lie on the bottom edge, with the upper pair pulled in to a quarter and three
        // quarters of the width.
        case 1:
            corners[0] = {right, bottom};
            corners[1] = {x + w * kThreeQuarters, bottom};
            corners[2] = {x, bottom};
            corners[3] = {x + w * kQuarter, bottom};
            break;
        // Collapsed onto the left edge, with the right side shortened to the middle half of the
        // height.
        case 2:
            corners[0] = {x, y + h * kThreeQuarters};
            corners[1] = {x, y + h * kQuarter};
            corners[2] = {x, bottom};
            corners[3] = {x, y};
            break;
        // Collapsed onto the right edge, with the left side stretched half a height beyond the top
        // and the bottom.
        case 3:
            corners[0] = {right, bottom};
            corners[1] = {right, y};
            corners[2] = {right, y + h * kOneAndHalf};
            corners[3] = {right, y - h * kHalf};
            break;
        // Collapsed onto the right edge, with the left side shortened to the middle half of the
        // height.
        case 4:
            corners[0] = {right, bottom};
            corners[1] = {right, y};
            corners[2] = {right, y + h * kThreeQuarters};
            corners[3] = {right, y + h * kQuarter};
            break;
        // Collapsed onto the left edge, with the right side stretched half a height beyond both
        // edges.
        case 5:
            corners[0] = {x, y + h * kOneAndHalf};
            corners[1] = {x, y - h * kHalf};
            corners[2] = {x, bottom};
            corners[3] = {x, y};
            break;
        // A strip of the middle half of the width at full height, which widens to the full width.
        case 6:
            corners[0] = {x + w * kThreeQuarters, bottom};
            corners[1] = {x + w * kThreeQuarters, y};
            corners[2] = {x + w * kQuarter, bottom};
            corners[3] = {x + w * kQuarter, y};
            break;
        // A flat line along the bottom edge at full width, which grows upward.
        case 7:
            corners[0] = {right, bottom};
            corners[1] = {right, bottom};
            corners[2] = {x, bottom};
            corners[3] = {x, bottom};
            break;
        // Other shape numbers leave the array as it was; LerpVerts returns before it calls with
        // them.
        default:
            break;
    }
}

// Example: start 10 and end 40 give 30 frames of 1/30 second each, so a whole run takes about one
// second whatever the frame count. An end at or before the start gives a single frame of one
// second.
void ProjectionQuad2D::SetEndFrame(int const frame) {
    m_iEndFrame = frame;
    m_iFrameCount = frame - m_iStartFrame;
    if (m_iFrameCount <= 0) {
        m_iFrameCount = 1;
        m_fStepLength = 1;
        return;
    }
    m_fStepLength = math::Fixed(1.0f / static_cast<float>(m_iFrameCount));
}

void ProjectionQuad2D::SetCurrentFrame(int const frame) {
    if (m_bPlaying) {
        return;
    }
    // With no range the quad shows its rectangle, frame 1 of 1, whatever frame was asked for.
    if (m_iStartFrame == m_iEndFrame) {
        m_iFrameCount = 1;
        m_iFrame = 1;
    } else if (frame <= m_iStartFrame) {
        m_iFrame = 0;
    } else if (frame > m_iEndFrame) {
        m_iFrame = m_iFrameCount;
    } else {
        m_iFrame = frame - m_iStartFrame;
    }
    LerpVerts();
    HandToQuad();
}

void ProjectionQuad2D::InvokeAnimation() {
    m_bPlaying = true;
    // The start shape is not handed to the quad, so the quad keeps its previous corners until the
    // first step, one step length later.
    ResetVertices();
    m_iFrame = m_bReverse ? m_iFrameCount : 0;
}

void ProjectionQuad2D::Process(math::Fixed const dt) {
    if (!m_bPlaying) {
        return;
    }
    m_fStepTime += dt;
    if (m_bReverse) {
        ProcessReverse();
    } else {
        ProcessNormal();
    }
}

void ProjectionQuad2D::ProcessNormal() {
    Step(true);
}

void ProjectionQuad2D::ProcessReverse() {
    Step(false);
}

void ProjectionQuad2D::Step(bool const forward) {
    // Forward needs a frame left below the count; reverse needs one above 0.
    bool const room = forward ? m_iFrame < m_iFrameCount : m_iFrame > 0;
    if (m_fStepTime < m_fStepLength || !room) {
        return;
    }
    // The shape of the frame before it changes: a run ends one frame short of its end.
    LerpVerts();
    // Time beyond the step length is dropped, not carried. With steps of 0.1 and 0.25 collected,
    // one frame passes and 0.15 is lost.
    m_fStepTime = 0;
    m_iFrame += forward ? 1 : -1;
    // For a forward count of 3, the steps hand over the shapes of frames 0, 1 and 2, and the third
    // step ends the run. A loop instead restarts at frame 0 and hands over the start shape.
    if (m_iFrame == (forward ? m_iFrameCount : 0)) {
        if (m_bLoop) {
            m_iFrame = forward ? 0 : m_iFrameCount;
            ResetVertices();
        } else {
            m_bPlaying = false;
        }
    }
    HandToQuad();
}

void ProjectionQuad2D::ResetVertices() {
    // Shape numbers of 8 or more leave the corners as they are.
    StartShape(m_aCorners);
    m_fStepTime = 0;
}

void ProjectionQuad2D::LerpVerts() {
    // This check also keeps StartShape from leaving start unset.
    if (m_uiShapeType >= kShapeCount) {
        return;
    }
    math::Vec2D start[kCornerCount];
    StartShape(start);
    math::Fixed x, y, w, h;
    Rectangle(x, y, w, h);
    // The order matches m_aCorners, so corner i moves from start[i] to rectangle[i].
    math::Vec2D const rectangle[kCornerCount] = {{x + w, y + h}, {x + w, y}, {x, y + h}, {x, y}};
    int const f = m_iFrame;
    int const c = m_iFrameCount;
    for (int i = 0; i < kCornerCount; ++i) {
        m_aCorners[i].x = Lerp(start[i].x, rectangle[i].x, f, c);
        m_aCorners[i].y = Lerp(start[i].y, rectangle[i].y, f, c);
    }
    // The interpolated y values are replaced. Every corner keeps the rectangle's height, shifted
    // by a wave whose angle grows by kWaveStep raw units a frame; at frame 0 the shift is 0.
    if (m_uiShapeType == 6) {
        math::Fixed const wave =
            kWaveHeight * math::Sin(math::Fixed::FromRaw(math::WrappingMul(-f, kWaveStep)));
        for (int i = 0; i < kCornerCount; ++i) {
            m_aCorners[i].y = rectangle[i].y + wave;
        }
    }
    if (m_uiShapeType == 7) {
        // Only the uncovered lower part of the picture is mapped, so it is not squashed.
        Material const* const material = m_pQuad->m_pMaterial.Get();
        if (material != nullptr && material->m_iTextureCount > 0) {
            math::Fixed const pow2(static_cast<int>(material->m_aTextures[0]->GetPow2Height()));
            // This is the uncovered height h f / c in texture units. With h 64, f 1, c 4 and a
            // texture 128 high, V0 becomes V1 - 0.125. Without a material or texture the
            // coordinates stay as they are.
            m_pQuad->m_fV0 = m_pQuad->m_fV1 - ((h * math::Fixed(f)) / math::Fixed(c)) / pow2;
        }
    }
}

// Size and position changes go through here, so they replace any animated shape or skew with the
// plain rectangle.
void ProjectionQuad2D::FillVertexBuff() {
    math::Fixed x, y, w, h;
    Rectangle(x, y, w, h);
    m_aCorners[0] = {x + w, y + h};
    m_aCorners[1] = {x + w, y};
    m_aCorners[2] = {x, y + h};
    m_aCorners[3] = {x, y};
    HandToQuad();
}

void ProjectionQuad2D::SetSize(math::Fixed const width, math::Fixed const height) {
    m_pQuad->m_fWidth = width;
    m_pQuad->m_fHeight = height;
    FillVertexBuff();
}

void ProjectionQuad2D::SetPosition(math::Vec3D const& position) {
    m_pQuad->m_vPosition = position;
    FillVertexBuff();
}

void ProjectionQuad2D::SetPosition(math::Fixed const x, math::Fixed const y, math::Fixed const z) {
    SetPosition(math::Vec3D(x, y, z));
}

void ProjectionQuad2D::SetSkewOffset(math::Vec2D const& offset) {
    math::Fixed x, y, w, h;
    Rectangle(x, y, w, h);
    math::Fixed const f(m_iFrame);
    math::Fixed const c(m_iFrameCount);
    // Only the change since the last call is added to the x values, so repeated calls with the
    // same offset move nothing. The y values are set from scratch.
    math::Fixed const d = offset.x - m_vSkewOffset.x;
    if (m_uiShapeType <= 1) {
        m_aCorners[1].x += d;
        m_aCorners[3].x += d;
        // The upper corners rise from the bottom edge to the top over the run. With y 0, h 100, f
        // 1, c 4 and offset.y 5, they sit at 70.
        m_aCorners[1].y = y + h - (h * f) / c - offset.y;
        m_aCorners[3].y = m_aCorners[1].y;
    } else if (m_uiShapeType == 2) {
        math::Fixed const quarter = h / 4;
        // Here and below, x is shifted by the change scaled by progress, so the full change
        // applies only at the last frame.
        m_aCorners[1].x += (d * f) / c;
        m_aCorners[3].x += (d * f) / c;
        m_aCorners[1].y = y + quarter - (quarter * f) / c - offset.y;
        m_aCorners[3].y = y - offset.y;
    } else {
        // For every other shape, the upper right corner sits at the top and the upper left rises
        // from half a height above it.
        math::Fixed const half = h / 2;
        m_aCorners[1].x += (d * f) / c;
        m_aCorners[3].x += (d * f) / c;
        m_aCorners[1].y = y - offset.y;
        m_aCorners[3].y = y - half + (half * f) / c - offset.y;
    }
    // The next LerpVerts rebuilds every corner without the offset, so the offset lasts only until
    // then.
    m_vSkewOffset = offset;
    HandToQuad();
}

void ProjectionQuad2D::HandToQuad() {
    // The quad is switched to these corners; its position and size fields are left as they are.
    m_pQuad->m_bUseCorners = true;
    for (int i = 0; i < kCornerCount; ++i) {
        m_pQuad->m_aCorners[i] = m_aCorners[i];
    }
}

void ProjectionQuad2D::Render() {
    m_pQuad->Render();
}

}  // namespace gfx
