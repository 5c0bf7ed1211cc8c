// Fakes a perspective turn in 2D: the four corners of a textured quad move, frame by frame, from
// one of eight collapsed or distorted start shapes to the quad's plain rectangle, so a picture
// seems to swing up from its bottom edge, turn in from a side, widen or rise.
#pragma once

#include "math/Fixed.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"

namespace gfx {

class TexturedQuad;

class ProjectionQuad2D {
public:
    static constexpr int kCornerCount = 4;
    static constexpr unsigned kShapeCount = 8;

    // The quad is animated and drawn, not owned.
    explicit ProjectionQuad2D(TexturedQuad* quad);

    // Set the start before the end: the end fixes the frame count and the step length.
    void SetStartFrame(int frame) { m_iStartFrame = frame; }
    void SetEndFrame(int frame);
    void SetLoop(bool loop) { m_bLoop = loop; }
    int GetCurrentFrame() const { return m_iFrame + m_iStartFrame; }
    // Shows the shape of that frame; ignored while playing.
    void SetCurrentFrame(int frame);
    // Plays from the start shape (from the rectangle back when m_bReverse is set).
    void InvokeAnimation();
    // One frame a step once a step's time has passed, whatever dt was.
    void Process(math::Fixed dt);
    void ProcessNormal();
    void ProcessReverse();
    // Corners to the start shape of the type; the step time to 0.
    void ResetVertices();
    // Corners to the shape of the current frame; the quad is not told.
    void LerpVerts();
    // Corners to the rectangle, handed to the quad.
    void FillVertexBuff();
    void SetSize(math::Fixed width, math::Fixed height);
    void SetPosition(math::Vec3D const& position);
    void SetPosition(math::Fixed x, math::Fixed y, math::Fixed z);
    // Shifts the upper corners on top of the animation.
    void SetSkewOffset(math::Vec2D const& offset);
    void Render();

    math::Fixed m_fStepTime;        // seconds collected since the last step
    math::Fixed m_fStepLength = 1;  // seconds a step: 1 / frame count
    int m_iStartFrame = 0;
    int m_iEndFrame = 0;
    int m_iFrame = 0;  // 0 to the frame count
    int m_iFrameCount = 1;
    bool m_bLoop = false;
    bool m_bPlaying = false;
    bool m_bReverse = false;  // from the rectangle back to the start shape
    math::Vec2D m_vSkewOffset = math::Vec2D::ZERO;
    // Lower right, upper right, lower left, upper left, y downwards.
    math::Vec2D m_aCorners[kCornerCount] = {};
    TexturedQuad* m_pQuad;
    // 0 to 7; other values leave the corners where they are.
    unsigned m_uiShapeType = 2;

private:
    // The quad's rectangle: position, and the size times the scale.
    void Rectangle(math::Fixed& x, math::Fixed& y, math::Fixed& w, math::Fixed& h) const;
    void StartShape(math::Vec2D corners[kCornerCount]) const;
    void HandToQuad();
    // Step check and step of one direction.
    void Step(bool forward);
};

}  // namespace gfx
