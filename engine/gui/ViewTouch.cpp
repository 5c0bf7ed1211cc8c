// Touch on views: each view polls the touch manager in its Process, turns the change of its hit
// test into events and controller notices, drags touch-group roots, springs them home, scrolls
// with momentum and slides to targets.
#include "gui/View.h"

#include "base/Str.h"
#include "LayoutText.h"
#include "gui/ViewController.h"
#include "io/IO_Input.h"
#include "io/IO_TouchManager.h"

#include <cstdint>

namespace gui {

using layout::DataOf;

namespace {

// A drag starts once the finger is farther than this from where it came down.
constexpr std::uint64_t kDragThreshold = 10;
// Scroll momentum keeps this share of itself each frame (0.8).
constexpr math::Fixed kScrollDecay = math::Fixed::FromRaw(0xCCCD);
// Springs and slides cover this part of the remaining way each frame.
constexpr int kApproachDivisor = 5;

// Squared length in 1/65536 units squared, exact.
std::uint64_t SquaredRaw(math::Vec2D const& v) {
    std::int64_t const x = v.x.Raw();
    std::int64_t const y = v.y.Raw();
    return static_cast<std::uint64_t>(x * x) + static_cast<std::uint64_t>(y * y);
}

bool FartherThan(math::Vec2D const& v, std::uint64_t const pixels) {
    std::uint64_t const limit = pixels << 16;
    return SquaredRaw(v) > limit * limit;
}

bool CloserThan(math::Vec2D const& v, std::uint64_t const pixels) {
    std::uint64_t const limit = pixels << 16;
    return SquaredRaw(v) < limit * limit;
}

math::Fixed Abs(math::Fixed const value) {
    return value < 0 ? -value : value;
}

// One fifth of the way from value to target; true once within a pixel (then on the target).
bool Approach(math::Fixed& value, math::Fixed const target) {
    value = value - (value - target) / kApproachDivisor;
    if (Abs(value - target) < 1) {
        value = target;
        return true;
    }
    return false;
}

}  // namespace

bool View::CalcBeingTouched(char const* const name) {
    m_bChildTouched = false;
    if (!m_bVisible || m_bDestroyed || m_bDisabled ||
        (m_pParent != nullptr && m_pParent->IsDisabled())) {
        return false;
    }
    // A sliding or dragged touch group takes everything under it out of touch.
    if (!m_bIsRoot && m_pParent != nullptr) {
        View const* const root = m_pParent->GetRoot();
        if (root != nullptr &&
            ((root->m_bSliding && !root->m_bTouchableWhileSliding) || root->m_bDragging)) {
            return false;
        }
    }
    io::TouchManager const* const touch = io::TouchManager::m_pInstance;
    if (touch == nullptr || touch->m_uiTouchCount == 0) {
        return false;
    }
    // A transparent view is never hit itself, though its children may be.
    if (GetColor().a > 0) {
        for (int i = 0; i < touch->m_uiTouchCount; ++i) {
            math::Vec2D const point = touch->GetTouchPosition(i);
            if (!m_bTouchedLastFrame) {
                m_vLastTouch = point;
                m_vPrevTouch = point;
            }
            if (m_bScrollY) {
                m_fScrollOffset += point.y - m_vLastTouch.y;
            }
            if (m_bIsRoot && !m_bSpringing) {
                if (m_bDragging) {
                    Drag(point);
                } else {
                    if (!m_bTouchedLastFrame) {
                        m_vDragStart = point;
                    }
                    if (FartherThan(point - m_vDragStart, kDragThreshold)) {
                        m_vSpringHome = {m_vPos.x, m_vPos.y};
                        m_bDragging = true;
                        m_vDragStart = point;
                    }
                }
            }
            // Inside its range the content scrolls instead of being dragged.
            if (m_bScrollY && m_bDragging && m_fScrollOffset > m_fScrollHeight - m_fHeight &&
                m_fScrollOffset < 0) {
                m_bDragging = false;
            }
            math::Vec3D const local =
                GetTransformationMatrix(true).GetInverse().TransformPoint({point.x, point.y, 0});
            m_vPrevTouch = m_vLastTouch;
            m_vLastTouch = point;
            bool const inside =
                local.x >= 0 && local.x <= m_fWidth && local.y >= 0 && local.y <= m_fHeight;
            // An unnamed view answers a named query too.
            if (inside && (name == nullptr || m_sName == nullptr || m_sName[0] == '\0' ||
                           str::cmp(m_sName, name) == 0)) {
                return true;
            }
        }
    }
    for (Wug::ListIterator it = m_lChildren.First(); !it.IsEnd(); ++it) {
        if (DataOf<View>(it)->BeingTouched(name)) {
            m_bChildTouched = true;
            return true;
        }
    }
    return false;
}

bool View::BeingTouched(char const* const name) {
    if (m_bDisabled) {
        return false;
    }
    if (name == nullptr) {
        return m_bTouched;
    }
    if (CalcBeingTouched(name)) {
        return true;
    }
    for (Wug::ListIterator it = m_lChildren.First(); !it.IsEnd(); ++it) {
        if (DataOf<View>(it)->BeingTouched(name)) {
            return true;
        }
    }
    return false;
}

bool View::PointInView(math::Vec2D const& point) const {
    if (!m_bVisible || m_bDisabled) {
        return false;
    }
    math::Vec3D const local =
        GetTransformationMatrix(true).GetInverse().TransformPoint({point.x, point.y, 0});
    return local.x >= 0 && local.x <= m_fWidth && local.y >= 0 && local.y <= m_fHeight;
}

// The root follows the finger at half speed on its spring axes, from where the drag began.
void View::Drag(math::Vec2D const& point) {
    math::Vec2D const offset = point - m_vDragStart;
    if (m_bSpringX) {
        m_vPos.x = m_vSpringHome.x + offset.x / 2;
    }
    if (m_bSpringY) {
        m_vPos.y = m_vSpringHome.y + offset.y / 2;
    }
    PositionChanged();
}

void View::TouchStep() {
    if (GetColor().a < 0) {
        return;
    }
    m_bChildTouchedLastFrame = m_bChildTouched;
    m_bTouchedLastFrame = m_bTouched;
    m_bTouched = CalcBeingTouched(nullptr);
    ScrollMomentum();
    if (!FireTransitions()) {
        return;
    }
    m_bPointerDownLastFrame = io::Input::s_bPointerDown;
    SpringBack();
    SlideOn();
}

// The offset stays between scroll_height - height and 0: scroll_height is the window, the
// height the content's. The decay is per frame.
void View::ScrollMomentum() {
    if (m_bScrollY && m_bTouchedLastFrame && !m_bTouched) {
        m_fScrollVelocity = m_vLastTouch.y - m_vPrevTouch.y;
    }
    m_fScrollOffset += m_fScrollVelocity;
    m_fScrollVelocity = m_fScrollVelocity * kScrollDecay;
    if (Abs(m_fScrollVelocity) < 1) {
        m_fScrollVelocity = 0;
    }
    if (m_fScrollHeight - m_fScrollOffset >= m_fHeight) {
        m_fScrollOffset = m_fScrollHeight - m_fHeight;
    }
    if (m_fScrollOffset >= 0) {
        m_fScrollOffset = 0;
    }
}

// Events fire before the matching notice; false as soon as a handler or the controller
// destroyed the view.
bool View::FireTransitions() {
    auto fire = [this](char const* const event) {
        TriggerEvent(event, false, 1);
        return !IsDestroyed();
    };
    auto notify = [this](void (ViewController::*const notice)(View*)) {
        if (ViewController* const controller = GetController()) {
            (controller->*notice)(this);
        }
        return !IsDestroyed();
    };
    if (m_bTouched && !m_bTouchedLastFrame) {
        if (!fire(s_strEvtOnDown) || (!m_bChildTouched && !fire(s_strEvtOnSelfDown)) ||
            !notify(&ViewController::ViewTouchDown)) {
            return false;
        }
        // A finger that slid onto the view enters it; one that came down on it touches first.
        if (m_bPointerDownLastFrame) {
            return fire(s_strEvtOnEnter) && notify(&ViewController::ViewTouchEnter);
        }
        return fire(s_strEvtOnFirstTouch) && notify(&ViewController::ViewFirstTouch);
    }
    if (m_bTouched || !m_bTouchedLastFrame) {
        return true;
    }
    if (io::Input::s_bPointerDown) {
        return fire(s_strEvtOnLeave) && notify(&ViewController::ViewTouchLeave);
    }
    return fire(s_strEvtOnUp) && notify(&ViewController::ViewTouchUp) && fire(s_strEvtOnTouch) &&
           (m_bChildTouchedLastFrame || fire(s_strEvtOnSelfTouch)) &&
           notify(&ViewController::ViewTouched);
}

void View::SpringBack() {
    if (!m_bTouched && m_bDragging) {
        m_bSpringing = true;
    }
    if (!m_bSpringing) {
        return;
    }
    bool home = true;
    if (m_bSpringX) {
        home = Approach(m_vPos.x, m_vSpringHome.x) && home;
    }
    if (m_bSpringY) {
        home = Approach(m_vPos.y, m_vSpringHome.y) && home;
    }
    if (home) {
        m_bSpringing = false;
        m_bDragging = false;
    }
}

void View::SlideOn() {
    if (!m_bSliding) {
        return;
    }
    m_vPos.x = m_vPos.x + (m_vSlideTarget.x - m_vPos.x) / kApproachDivisor;
    m_vPos.y = m_vPos.y + (m_vSlideTarget.y - m_vPos.y) / kApproachDivisor;
    if (CloserThan(m_vSlideTarget - math::Vec2D(m_vPos.x, m_vPos.y), 1)) {
        m_vPos.x = m_vSlideTarget.x;
        m_vPos.y = m_vSlideTarget.y;
        m_bSliding = false;
        m_bTouchableWhileSliding = false;
    }
}

}  // namespace gui
