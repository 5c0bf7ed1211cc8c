// Elements: running animations, the shortcuts that start them, and the hit tests.
#include "ui/Element.h"

#include "gfx/BaseQuad.h"
#include "io/IO_TouchManager.h"

namespace ui {

namespace {

// At least one corner's alpha must reach this value for the hit tests to count the element at all.
constexpr math::Fixed kTouchableAlpha = math::Fixed::FromRaw(0x8000);

// This takes the absolute value, so a mirrored element with a negative scale still has a positive
// half size.
math::Fixed Magnitude(math::Fixed const value) {
    return value < 0 ? -value : value;
}

}  // namespace

// The heap is also kept for the instances that AddAnimation makes.
Element::Element(mem::Heap* const heap) : m_pHeap(heap) {
    m_plAnimations = new Wug::LinkedList(heap);
}

Element::~Element() {
    // Because it is called from the destructor, this resolves to Element's own
    // RemoveAllAnimations, never a subclass override.
    RemoveAllAnimations();
    delete m_plAnimations;
}

void Element::Process(math::Fixed const dt) {
    Wug::ListIterator it = m_plAnimations->First();
    while (!it.IsEnd()) {
        // The animation may remove its own instance, so the next node is taken first.
        Wug::ListIterator const next(it.m_pNode->m_pNext);
        Animation::Instance* const instance = static_cast<Animation::Instance*>(*it);
        Animation* const animation = instance->m_pAnimation.Get();
        // The return value is not needed here. An ended animation has already taken its instance
        // off the list, and the next node was saved beforehand.
        animation->Apply(this, instance, dt);
        it = next;
    }
}

Animation::Instance* Element::AddAnimation(Wug::sptr<Animation> const animation) {
    for (Wug::ListIterator it = m_plAnimations->First(); !it.IsEnd(); ++it) {
        Animation::Instance* const instance = static_cast<Animation::Instance*>(*it);
        // Matching is by animation, so adding a running animation again neither resets its
        // progress nor starts a second copy.
        if (instance->m_pAnimation == animation) {
            return instance;
        }
    }
    // The rate is copied from the animation's speed at this moment, so a later SetDuration changes
    // only instances made afterwards. Progress 0, amplitude 1 and flags 0 give a fresh, forward,
    // unfinished run.
    Animation::Instance* const instance =
        NewOn<Animation::Instance>(m_pHeap, Animation::Instance{animation, 0, animation->GetSpeed(),
                                                                1, animation->GetRepeatCount(), 0});
    m_plAnimations->PushBack(instance);
    return instance;
}

void Element::RemoveAnimation(Wug::sptr<Animation> const animation) {
    Wug::ListIterator it = m_plAnimations->First();
    while (!it.IsEnd()) {
        // Every matching instance is deleted. The next node is saved first so that removing a node
        // does not break the walk.
        Wug::ListIterator const next(it.m_pNode->m_pNext);
        Animation::Instance* const instance = static_cast<Animation::Instance*>(*it);
        if (instance->m_pAnimation == animation) {
            m_plAnimations->Remove(it);
            delete instance;
        }
        it = next;
    }
}

void Element::RemoveAllAnimations() {
    // This always takes the first node, until the list is empty.
    while (!m_plAnimations->IsEmpty()) {
        Wug::ListIterator const first = m_plAnimations->First();
        Animation::Instance* const instance = static_cast<Animation::Instance*>(*first);
        m_plAnimations->Remove(first);
        delete instance;
    }
}

// This overwrites every instance's rate, sign included, so a toggle running backwards turns
// forwards. Acceleration keeps multiplying from the new value, and instances added later still
// take their animation's own speed.
void Element::SetAnimSpeed(math::Fixed const speed) {
    for (Wug::ListIterator it = m_plAnimations->First(); !it.IsEnd(); ++it) {
        static_cast<Animation::Instance*>(*it)->m_fRate = speed;
    }
}

void Element::Start(Wug::sptr<Animation> const animation, math::Fixed const duration,
                    math::Fixed const acceleration, Wug::sptr<Animation> const first,
                    Wug::sptr<Animation> const then) {
    // Duration and acceleration are set before AddAnimation because the instance copies the speed
    // when it is made.
    animation->SetDuration(duration);
    animation->SetAcceleration(acceleration);
    // With first, the new animation waits in first's chain. If first is already running here,
    // AddAnimation returns that instance and its chain still gains the new one. If first never
    // finishes, such as an endless loop, the new animation never starts.
    if (first != nullptr) {
        AddAnimation(first);
        first->ChainAnim(animation);
    } else {
        AddAnimation(animation);
    }
    // The then animation is chained to the new animation, not to first.
    if (then != nullptr) {
        animation->ChainAnim(then);
    }
}

void Element::FadeTo(math::Fixed const alpha, math::Fixed const duration,
                     math::Fixed const acceleration, bool const relative,
                     Wug::sptr<Animation> const first, Wug::sptr<Animation> const then) {
    FadeAnim* const fade = new FadeAnim;
    // Only the first corner's alpha is read, though Apply writes all four. With relative set, a
    // current alpha of 0.8 and an alpha argument of −0.3 target 0.5.
    fade->m_fFrom = m_aCornerColors[0].a;
    fade->m_fTo = relative ? m_aCornerColors[0].a + alpha : alpha;
    Start(fade, duration, acceleration, first, then);
}

void Element::SlideTo(math::Fixed const x, math::Fixed const y, math::Fixed const duration,
                      math::Fixed const acceleration, bool const relative,
                      Wug::sptr<Animation> const first, Wug::sptr<Animation> const then) {
    SlideAnim* const slide = new SlideAnim;
    slide->m_fFromX = m_vPosition.x;
    slide->m_fFromY = m_vPosition.y;
    // z is left untouched. With relative set, position (10, 20) and offsets (5, −5) target (15,
    // 15).
    slide->m_fToX = relative ? m_vPosition.x + x : x;
    slide->m_fToY = relative ? m_vPosition.y + y : y;
    Start(slide, duration, acceleration, first, then);
}

void Element::SlideFrom(math::Fixed const x, math::Fixed const y, math::Fixed const duration,
                        math::Fixed const acceleration, bool const relative,
                        Wug::sptr<Animation> const first, Wug::sptr<Animation> const then) {
    // The element does not move until the first Apply writes the start point. When first is given,
    // that happens only once first has ended.
    SlideAnim* const slide = new SlideAnim;
    slide->m_fFromX = relative ? m_vPosition.x + x : x;
    slide->m_fFromY = relative ? m_vPosition.y + y : y;
    slide->m_fToX = m_vPosition.x;
    slide->m_fToY = m_vPosition.y;
    Start(slide, duration, acceleration, first, then);
}

void Element::ScaleTo(math::Fixed const scale, math::Fixed const duration,
                      math::Fixed const acceleration, bool const relative,
                      Wug::sptr<Animation> const first, Wug::sptr<Animation> const then) {
    ScaleAnim* const grow = new ScaleAnim;
    // Only the x scale is read, while ScaleAnim writes both axes.
    grow->m_fFrom = m_vScale.x;
    grow->m_fTo = relative ? m_vScale.x + scale : scale;
    Start(grow, duration, acceleration, first, then);
}

void Element::DrawQuad(gfx::BaseQuad& quad) const {
    // The bounce offset shifts only x and y, and z passes through. This method sets no scale or
    // stretch on the quad.
    quad.m_vPosition = {m_vPosition.x + m_vBounceOffset.x, m_vPosition.y + m_vBounceOffset.y,
                        m_vPosition.z};
    quad.SetColor(m_aCornerColors[0]);
    quad.m_fTilt = m_fRotation;
    quad.Render();
}

void Element::SetUpMaterial(gfx::BaseQuad& quad, bool const alphaTest) {
    // All five switches are written every time, so earlier settings on the material do not
    // survive.
    gfx::Material* const material = quad.m_pMaterial.Get();
    material->m_bDepthTest = true;
    material->m_bDepthWrite = true;
    material->m_bStencil = false;
    material->m_bAlphaTest = alphaTest;
    material->m_bBlend = true;
}

bool Element::IsTouchable() const {
    // Any single corner at or above the threshold is enough. The hidden flag is not checked here.
    for (gfx::Color4 const& color : m_aCornerColors) {
        if (color.a >= kTouchableAlpha) {
            return true;
        }
    }
    return false;
}

bool Element::InsideCentred(math::Vec2D const& point, math::Fixed const width,
                            math::Fixed const height) const {
    // Edges count as inside. Position x 100, width 40 and scale −2 give a half width of 40, so x
    // from 60 to 140 hits. Rotation is not taken into account.
    math::Fixed const halfWidth = Magnitude(m_vScale.x) * width / 2;
    math::Fixed const halfHeight = Magnitude(m_vScale.y) * height / 2;
    return point.x >= m_vPosition.x - halfWidth && point.x <= m_vPosition.x + halfWidth &&
           point.y >= m_vPosition.y - halfHeight && point.y <= m_vPosition.y + halfHeight;
}

bool Element::TouchInside(math::Vec2D const& point) {
    // This ignores the hidden flag, the touch rectangle and the sub-image, and leaves
    // m_bTouchedLastCheck as it was.
    return IsTouchable() && InsideCentred(point, m_fWidth, m_fHeight);
}

bool Element::BeingTouched(math::Vec2D const& point) {
    // The flag is cleared first so that every early return leaves it false.
    m_bTouchedLastCheck = false;
    if (!IsTouchable() || m_bHidden) {
        return false;
    }
    bool hit = false;
    // A touch rectangle takes precedence over a sub-image, which in turn takes precedence over the
    // plain size.
    if (m_bHasTouchRect) {
        math::Fixed const sx = Magnitude(m_vScale.x);
        math::Fixed const sy = Magnitude(m_vScale.y);
        math::Fixed const halfWidth = m_fWidth / 2;
        math::Fixed const halfHeight = m_fHeight / 2;
        // Rectangle edges are measured from the top left, so half the size is subtracted to
        // measure from the centre before scaling. Width 100, left 10, right 30, scale 2 and
        // position x 200 give x from 120 to 160.
        hit = point.x >= m_vPosition.x + (m_touchRect.m_fLeft - halfWidth) * sx &&
              point.x <= m_vPosition.x + (m_touchRect.m_fRight - halfWidth) * sx &&
              point.y >= m_vPosition.y + (m_touchRect.m_fTop - halfHeight) * sy &&
              point.y <= m_vPosition.y + (m_touchRect.m_fBottom - halfHeight) * sy;
    } else if (m_bHasSubImage) {
        hit = InsideCentred(point, m_fSubImageWidth, m_fSubImageHeight);
    } else {
        hit = InsideCentred(point, m_fWidth, m_fHeight);
    }
    m_bTouchedLastCheck = hit;
    return hit;
}

bool Element::BeingTouched() {
    io::TouchManager const* const touch = io::TouchManager::m_pInstance;
    if (touch == nullptr) {
        m_bTouchedLastCheck = false;
        return false;
    }
    // Each call on a point resets the flag, and the first hit ends the search, so the flag ends up
    // matching the result.
    for (int i = 0; i < touch->m_uiTouchCount; ++i) {
        if (BeingTouched(touch->GetTouchPosition(i))) {
            return true;
        }
    }
    // With no touches the loop never runs, so the flag is cleared here as well.
    m_bTouchedLastCheck = false;
    return false;
}

}  // namespace ui
