// The older element set beside the view tree: a flat screen element is one centred quad with a
// position, size, scale, rotation, four corner colours and its running animations, and a hit
// test against the touch screen. No parent, no XML, no events: the owner processes and draws.
#pragma once

#include "core/LinkedList.h"
#include "memory/MEM_Heap.h"
#include "core/Shareable.h"
#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"
#include "ui/Animation.h"

namespace gfx {
class BaseQuad;
}

namespace ui {

class Element {
public:
    static constexpr int kCornerCount = 4;

    struct tTouchRect {
        math::Fixed m_fTop;
        math::Fixed m_fLeft;
        math::Fixed m_fBottom;
        math::Fixed m_fRight;
    };

    // The animation list's nodes come from heap (the current one when null).
    explicit Element(mem::Heap* heap);
    // Removes every animation.
    virtual ~Element();
    Element(Element const&) = delete;
    Element& operator=(Element const&) = delete;

    // Applies every running animation in list order; one may leave the element meanwhile.
    virtual void Process(math::Fixed dt);
    virtual void Render() = 0;
    // A new instance at progress 0; an animation already running here is returned as it is.
    virtual Animation::Instance* AddAnimation(Wug::sptr<Animation> animation);
    // Every instance of the animation.
    virtual void RemoveAnimation(Wug::sptr<Animation> animation);
    virtual void RemoveAllAnimations();
    // Whether a point of the touch screen hits it now.
    virtual bool BeingTouched();
    virtual bool BeingTouched(math::Vec2D const& point);
    // The scaled rectangle alone, hidden or not.
    virtual bool TouchInside(math::Vec2D const& point);
    virtual void Hide() { m_bHidden = true; }
    virtual void Show() { m_bHidden = false; }
    virtual bool Visible() { return !m_bHidden; }
    virtual bool TouchedLastCheck() { return m_bTouchedLastCheck; }

    void SetAnimSpeed(math::Fixed speed);
    // The shortcuts: a new animation from the element's value now to the given one (relative:
    // by it). When first is given it starts now and the new one when first ends; then, when
    // given, starts when the new one ends.
    void FadeTo(math::Fixed alpha, math::Fixed duration, math::Fixed acceleration, bool relative,
                Wug::sptr<Animation> first, Wug::sptr<Animation> then);
    void SlideTo(math::Fixed x, math::Fixed y, math::Fixed duration, math::Fixed acceleration,
                 bool relative, Wug::sptr<Animation> first, Wug::sptr<Animation> then);
    // From the given point (relative: the position plus it) to the position now.
    void SlideFrom(math::Fixed x, math::Fixed y, math::Fixed duration, math::Fixed acceleration,
                   bool relative, Wug::sptr<Animation> first, Wug::sptr<Animation> then);
    void ScaleTo(math::Fixed scale, math::Fixed duration, math::Fixed acceleration, bool relative,
                 Wug::sptr<Animation> first, Wug::sptr<Animation> then);

    int GetAnimationCount() const { return m_plAnimations->GetCount(); }

    math::Vec3D m_vPosition = math::Vec3D::ZERO;  // the centre; z goes to the quad
    math::Vec2D m_vBounceOffset = math::Vec2D::ZERO;
    math::Fixed m_fWidth;  // unscaled
    math::Fixed m_fHeight;
    math::Vec2D m_vScale = math::Vec2D(1, 1);
    math::Vec2D m_vStretch = math::Vec2D(1, 1);  // multiplied with the scale when drawn
    math::Fixed m_fRotation;                     // radians
    // Drawing uses the first; the hit tests look at all four alphas.
    gfx::Color4 m_aCornerColors[kCornerCount] = {
        {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    Wug::LinkedList* m_plAnimations;  // of Animation::Instance*
    bool m_bHidden = false;
    math::Fixed m_fSubImageWidth;
    math::Fixed m_fSubImageHeight;
    bool m_bHasSubImage = false;
    bool m_bHasTouchRect = false;
    // In the element's own pixels from its top left corner.
    tTouchRect m_touchRect = {0, 0, 0, 0};
    bool m_bTouchedLastCheck = false;

protected:
    // Places the quad at the position plus the bounce offset, in the first corner's colour and
    // turned by the rotation, and queues it.
    void DrawQuad(gfx::BaseQuad& quad) const;
    // The older set's quads test and write depth, blend and use no stencil.
    static void SetUpMaterial(gfx::BaseQuad& quad, bool alphaTest);
    // Allocates on heap, the current one when null.
    template <typename T, typename... Args>
    static T* NewOn(mem::Heap* heap, Args... args);

    mem::Heap* m_pHeap;

private:
    bool IsTouchable() const;
    // The rectangle of the size scaled by |scale|, centred on the position, edges included.
    bool InsideCentred(math::Vec2D const& point, math::Fixed width, math::Fixed height) const;
    void Start(Wug::sptr<Animation> animation, math::Fixed duration, math::Fixed acceleration,
               Wug::sptr<Animation> first, Wug::sptr<Animation> then);
};

template <typename T, typename... Args>
T* Element::NewOn(mem::Heap* const heap, Args... args) {
    if (heap != nullptr) {
        mem::PushHeap(heap);
    }
    T* const made = new T(args...);
    if (heap != nullptr) {
        mem::PopHeap();
    }
    return made;
}

}  // namespace ui
