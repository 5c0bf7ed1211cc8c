// Element animations: the common step with its play modes and repeats, and what each kind
// writes on the element.
#include "ui/Animation.h"

#include "base/Debug.h"
#include "ui/Element.h"

#include <cstdint>

namespace ui {

namespace {

// Durations shorter than a millisecond (and none at all) end at the first step.
constexpr math::Fixed kInstantSpeed = 1000;

// Progress 0 gives from and 1 gives to, linearly in between: from 2 and to 6 at progress 0.25 give
// 2 + 4 × 0.25 = 3.
math::Fixed Lerp(math::Fixed const from, math::Fixed const to, math::Fixed const progress) {
    return from + (to - from) * progress;
}

// 0 up to 1 at half way and back to 0.
math::Fixed Triangle(math::Fixed const progress) {
    // On the rising side progress 0.25 doubles to 0.5; on the falling side 0.75 doubles to 1.5 and
    // gives 2 − 1.5 = 0.5. Both sides meet at 1.
    math::Fixed const twice = progress * 2;
    return progress <= math::Fixed::FromRaw(0x8000) ? twice : math::Fixed(2) - twice;
}

}  // namespace

// The chain's nodes come from the master heap, whichever heap is current when the animation is
// made.
Animation::Animation() {
    m_plChain = new Wug::LinkedList(mem::g_pMasterHeap);
}

// Each node holds a separately allocated sptr, and deleting it drops that chained animation's
// reference before the list itself goes.
Animation::~Animation() {
    for (Wug::ListIterator it = m_plChain->First(); !it.IsEnd(); ++it) {
        delete static_cast<Wug::sptr<Animation>*>(*it);
    }
    delete m_plChain;
}

// The sptr copy is allocated on its own so that the list, which stores plain pointers, keeps the
// chained animation alive. Nothing stops the same animation being chained twice.
// Element::AddAnimation then returns the running instance for the second entry, so that animation
// runs once.
void Animation::ChainAnim(Wug::sptr<Animation> const animation) {
    m_plChain->PushBack(new Wug::sptr<Animation>(animation));
}

void Animation::SetDuration(math::Fixed const seconds) {
    if (seconds <= 0) {
        DebugPrintf("ui::Animation: a duration of 0 or less ends at the first step\n");
        m_fSpeed = kInstantSpeed;
        return;
    }
    // Dividing 2^32 by the raw duration gives 1/seconds as a raw value in one integer division, so
    // 2 seconds give 0.5 progress a second. The quotient is kept in 64 bits and clamped before it
    // is narrowed, because a duration of one raw unit gives 2^32.
    std::int64_t const speed = (std::int64_t{1} << 32) / seconds.Raw();
    m_fSpeed = speed >= kInstantSpeed.Raw()
                   ? kInstantSpeed
                   : math::Fixed::FromRaw(static_cast<std::int32_t>(speed));
}

// The finished flag was set on an earlier call. Apply has since written the end value once more
// from that stored progress. Only now are the chained animations added to the element and this one
// removed.
bool Animation::Advance(Element* const element, Instance* const instance, math::Fixed const dt) {
    if (instance->IsFinished()) {
        for (Wug::ListIterator it = m_plChain->First(); !it.IsEnd(); ++it) {
            element->AddAnimation(*static_cast<Wug::sptr<Animation>*>(*it));
        }
        // The instance may hold the last reference: nothing of this object is touched after.
        element->RemoveAnimation(this);
        return false;
    }
    // The step uses the rate before acceleration, so acceleration takes effect from the next
    // frame: rate 1 and acceleration 2 give steps of dt, 2·dt, 4·dt.
    math::Fixed const step = dt * instance->m_fRate;
    instance->m_fRate = instance->m_fRate * m_fAcceleration;
    math::Fixed const progress = instance->m_fProgress + step;
    bool const forward = instance->m_fRate > 0;
    // Running forward, the boundary is crossed once progress reaches 1. Running backward, it is
    // crossed only once progress falls below 0.
    if (forward ? progress < 1 : progress >= 0) {
        instance->m_fProgress = progress;
        return true;
    }
    math::Fixed const end = forward ? math::Fixed(1) : math::Fixed(0);
    switch (m_eType) {
        case kPlayOnce:
            instance->m_uiFlags |= Instance::kFinished;
            instance->m_fProgress = end;
            return true;
        case kLoop:
            // A loop wraps by one whole cycle and keeps the overshoot: 1.25 becomes 0.25, and −0.1
            // running backwards becomes 0.9.
            instance->m_fProgress = forward ? progress - 1 : progress + 1;
            break;
        case kToggle:
            // A toggle clamps to the end it reached, dropping the overshoot, and then reverses
            // direction.
            instance->m_fProgress = end;
            instance->m_fRate = -instance->m_fRate;
            break;
        // Any other type leaves the stored progress unchanged, so the element keeps its last
        // written value.
        default:
            return true;
    }
    // A count of 0 passes -1 here and so never ends.
    if (instance->m_iRepeatsLeft != -1 && --instance->m_iRepeatsLeft == 0) {
        // Each loop wrap or toggle turn counts one repeat, so a count of 3 ends on the third. A
        // finished loop is set to its end so that the last value written is the boundary, not the
        // wrapped progress.
        instance->m_uiFlags |= Instance::kFinished;
        if (m_eType == kLoop) {
            instance->m_fProgress = end;
        }
    }
    return true;
}

bool FadeAnim::Apply(Element* const element, Instance* const instance, math::Fixed const dt) {
    math::Fixed const alpha = Lerp(m_fFrom, m_fTo, instance->m_fProgress);
    for (gfx::Color4& color : element->m_aCornerColors) {
        color.a = alpha;
    }
    return Advance(element, instance, dt);
}

bool ColorBlendAnim::Apply(Element* const element, Instance* const instance, math::Fixed const dt) {
    math::Fixed const p = instance->m_fProgress;
    for (gfx::Color4& color : element->m_aCornerColors) {
        color.r = Lerp(m_fFromRed, m_fToRed, p);
        color.g = Lerp(m_fFromGreen, m_fToGreen, p);
        color.b = Lerp(m_fFromBlue, m_fToBlue, p);
    }
    return Advance(element, instance, dt);
}

// This writes nothing, so used as a first animation it only delays whatever is chained after it.
bool DelayAnim::Apply(Element* const element, Instance* const instance, math::Fixed const dt) {
    return Advance(element, instance, dt);
}

bool RotateAnim::Apply(Element* const element, Instance* const instance, math::Fixed const dt) {
    element->m_fRotation = Lerp(m_fFrom, m_fTo, instance->m_fProgress);
    return Advance(element, instance, dt);
}

// Both axes are overwritten, so a non-uniform scale becomes uniform at the first step.
bool ScaleAnim::Apply(Element* const element, Instance* const instance, math::Fixed const dt) {
    math::Fixed const scale = Lerp(m_fFrom, m_fTo, instance->m_fProgress);
    element->m_vScale = {scale, scale};
    return Advance(element, instance, dt);
}

bool ScaleNonUniformAnim::Apply(Element* const element, Instance* const instance,
                                math::Fixed const dt) {
    math::Fixed const p = instance->m_fProgress;
    element->m_vScale = {Lerp(m_fFromX, m_fToX, p), Lerp(m_fFromY, m_fToY, p)};
    return Advance(element, instance, dt);
}

bool SlideAnim::Apply(Element* const element, Instance* const instance, math::Fixed const dt) {
    math::Fixed const p = instance->m_fProgress;
    element->m_vPosition.x = Lerp(m_fFromX, m_fToX, p);
    element->m_vPosition.y = Lerp(m_fFromY, m_fToY, p);
    return Advance(element, instance, dt);
}

bool SlideBounceAnim::Apply(Element* const element, Instance* const instance,
                            math::Fixed const dt) {
    math::Fixed const before = instance->m_fProgress;
    // Element::AddAnimation starts the amplitude at 1, so the offset rises to the full distance at
    // half way and returns to zero.
    math::Fixed const reach = Triangle(before) * instance->m_fAmplitude;
    element->m_vBounceOffset = {m_fDistanceX * reach, m_fDistanceY * reach};
    if (!Advance(element, instance, dt)) {
        return false;
    }
    // A loop wrap shows up as progress moving against the direction of the rate.
    bool const wrapped =
        instance->m_fRate > 0 ? instance->m_fProgress < before : instance->m_fProgress > before;
    if (instance->IsFinished() || wrapped) {
        // A play-once animation therefore runs its cycle twice, first with amplitude 1 and then
        // with −1. The second finish is kept and restores amplitude 1, and the next Apply ends it
        // with a zero offset.
        if (instance->m_fAmplitude > 0) {
            // The same bounce again, towards the other side.
            instance->m_fAmplitude = -1;
            instance->m_uiFlags &= ~Instance::kFinished;
            instance->m_fProgress = 0;
        } else {
            instance->m_fAmplitude = 1;
        }
    }
    return true;
}

bool StretchBounceAnim::Apply(Element* const element, Instance* const instance,
                              math::Fixed const dt) {
    math::Fixed const p = instance->m_fProgress;
    math::Fixed const twice = p * 2;
    // With amount 1, progress 0.25 gives 1 + 0.5 = 1.5, half way gives 2, 0.75 gives 2 − 0.5 =
    // 1.5, and 1 gives back 1.
    math::Fixed const stretch = p <= math::Fixed::FromRaw(0x8000)
                                    ? math::Fixed(1) + m_fAmount * twice
                                    : (math::Fixed(1) + m_fAmount) - m_fAmount * (twice - 1);
    element->m_vStretch = {stretch, stretch};
    return Advance(element, instance, dt);
}

}  // namespace ui
