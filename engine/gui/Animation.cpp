// The shared animation descriptions: their settings, chains and the per-frame advance of an
// instance, and what each of the seven kinds writes to its view.
#include "gui/Animation.h"

#include "base/Str.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "LayoutText.h"
#include "gui/View.h"

namespace gui {

using layout::DataOf;

namespace {

// Each cell of m_lChain is a heap-allocated one of these, holding one reference to the chained
// animation.
typedef Wug::sptr<Animation> AnimationRef;

// Counts one pass of a loop or toggle; true when the count is used up. -1 means endless, and a
// count of 0 goes to -1 at its first pass.
bool CountRepeat(Animation::Instance* const instance) {
    if (instance->m_iRepeatsLeft == -1) {
        return false;
    }
    // A count of 2 is used up on the second pass: 2 goes to 1, then 1 goes to 0.
    return --instance->m_iRepeatsLeft == 0;
}

}  // namespace

char const* const g_strAnimModeLiterals[] = {"playonce", "loop", "toggle", nullptr};

// The rate starts at the description's speed and the repeats at its count. The start and end
// values keep their defaults until ResolveExtents fills them.
Animation::Instance::Instance(Wug::sptr<Animation> const& animation)
    : m_pAnim(animation),
      m_fProgress(0),
      m_fRate(animation->GetSpeed()),
      m_iRepeatsLeft(animation->GetRepeatCount()) {}

Animation::Instance::~Instance() {
    // When no sprite manager is left, nothing is unregistered. The registration is matched by
    // handle, callback, mask and this instance.
    if ((m_uiFlags & kSpriteCallback) != 0 && gfx::SpriteManager::m_pInstance != nullptr) {
        gfx::SpriteManager::m_pInstance->UnregisterAnimCallback(
            m_uiSpriteHandle, SpriteAnim::StaticAnimFinishedCallback, SpriteAnim::kCallbackMask,
            this);
    }
}

Animation::Animation() : m_lChain(nullptr) {}

Animation::~Animation() {
    // Each cell was allocated by ChainAnim, so deleting it drops its reference. Clear then leaves
    // no pointer to freed cells in the list.
    for (Wug::ListIterator it = m_lChain.First(); !it.IsEnd(); ++it) {
        delete DataOf<AnimationRef>(it);
    }
    m_lChain.Clear();
    delete[] m_sName;
    delete[] m_sEndEvent;
}

void Animation::SetEndEvent(char const* const event) {
    // The same pointer or the same text is a no-op. Otherwise the copy is made before the old
    // string is freed, so text pointing into the old string is still readable when copied.
    if (event == m_sEndEvent ||
        (event != nullptr && m_sEndEvent != nullptr && str::cmp(event, m_sEndEvent) == 0)) {
        return;
    }
    char* const copy = event != nullptr ? str::dup(event) : nullptr;
    delete[] m_sEndEvent;
    m_sEndEvent = copy;
}

void Animation::ChainAnim(Wug::sptr<Animation> const& next) {
    // A null animation is ignored. The same animation may be chained more than once, each time in
    // its own cell.
    if (next != nullptr) {
        m_lChain.PushBack(new AnimationRef(next));
    }
}

void Animation::SetDuration(math::Fixed const duration) {
    m_fSpeed = SpeedOf(duration);
}

math::Fixed Animation::SpeedOf(math::Fixed duration) {
    // Short durations keep their sign: -0.0005 becomes -kShortestDuration, and 0 counts as
    // positive.
    if (duration < 0 && duration > -kShortestDuration) {
        duration = -kShortestDuration;
    } else if (duration >= 0 && duration < kShortestDuration) {
        duration = kShortestDuration;
    }
    return math::Fixed(1) / duration;
}

void Animation::RemoveChain(Wug::sptr<Animation> const& animation) {
    // Matching is by shared pointer, so every chain entry of that same object is removed and its
    // cell deleted.
    layout::TakeOut<AnimationRef>(
        m_lChain, [&animation](AnimationRef const* const link) { return *link == animation; },
        [](AnimationRef* const link) { delete link; });
}

void Animation::SetName(char const* const name) {
    // The copy is made before the old name is freed, so a name that points into the old buffer is
    // still readable.
    char* const copy = name != nullptr ? str::dup(name) : nullptr;
    delete[] m_sName;
    m_sName = copy;
}

int Animation::Advance(View* const view, Instance* const instance, math::Fixed const dt) {
    // The end is reported one call after it is reached. The frame that reaches it still has Apply
    // write the end value; the next call starts the chain and removes the instance.
    if ((instance->m_uiFlags & Instance::kFinished) != 0) {
        // The chain starts before the end is reported; the view may then free the instance and
        // this animation, so nothing of either is touched after RemoveAnimation.
        AnimationRef const self(this);
        for (Wug::ListIterator it = m_lChain.First(); !it.IsEnd(); ++it) {
            view->AddAnimation(*DataOf<AnimationRef>(it));
        }
        view->RemoveAnimation(self);
        return 0;
    }
    // The acceleration compounds once per frame.
    math::Fixed const step = dt * instance->m_fRate;
    instance->m_fRate = instance->m_fRate * m_fAcceleration;
    math::Fixed const progress = instance->m_fProgress + step;
    // Forward the end is 1 and a loop comes back at 0; backward the other way round.
    bool const forward = instance->m_fRate > 0;
    // Forward, progress stays below 1; backward, it stays at or above 0. In either case the
    // instance simply moves on.
    if (forward ? progress < 1 : progress >= 0) {
        instance->m_fProgress = progress;
        return 1;
    }
    math::Fixed const end = forward ? 1 : 0;
    if (m_eType == kLoop) {
        // The overshoot carries into the next pass: forward 1.2 becomes 0.2, and backward -0.1
        // becomes 0.9. When the count runs out, progress is pinned at the end.
        instance->m_fProgress = forward ? progress - 1 : progress + 1;
        if (CountRepeat(instance)) {
            instance->m_uiFlags |= Instance::kFinished;
            instance->m_fProgress = end;
        }
    } else if (m_eType == kToggle) {
        // The overshoot is dropped and the direction flips. Each flip counts one pass, so a count
        // of 2 plays there and back once.
        instance->m_fProgress = end;
        instance->m_fRate = -instance->m_fRate;
        if (CountRepeat(instance)) {
            instance->m_uiFlags |= Instance::kFinished;
        }
    } else {
        // A playonce ends at its first arrival and is pinned at the end; its removal waits for the
        // next call.
        instance->m_uiFlags |= Instance::kFinished;
        instance->m_fProgress = end;
    }
    return 1;
}

// ---- The kinds ----

void FadeAnim::ResolveExtents(Instance* const instance, View const* const view) {
    // From its own alpha: the view's alpha is what Apply writes, so a start taken with its
    // parent's fade in it would jump under a half-transparent parent.
    instance->m_fFadeStart = m_bFromCurrent ? view->m_color.a : m_fStart;
    // A relative end adds to the start, so a start of 0.8 and an end of -0.5 fade to 0.3.
    instance->m_fFadeEnd = m_bRelative ? instance->m_fFadeStart + m_fEnd : m_fEnd;
}

void FadeAnim::Apply(View* const view, Instance* const instance, math::Fixed const dt) {
    // Each Apply writes the value for the progress left by the previous frame and then advances,
    // so the first frame shows the start value.
    view->m_color.a = Lerp(instance->m_fFadeStart, instance->m_fFadeEnd, instance->m_fProgress);
    view->ColorChanged();
    Advance(view, instance, dt);
}

void SlideAnim::ResolveExtents(Instance* const instance, View const* const view) {
    // Only x and y are taken from the view, and Apply writes z as 0.
    instance->m_vSlideStart =
        m_bFromCurrent ? math::Vec2D(view->m_vPos.x, view->m_vPos.y) : m_vStart;
    instance->m_vSlideEnd = m_bRelative ? instance->m_vSlideStart + m_vEnd : m_vEnd;
}

void SlideAnim::Apply(View* const view, Instance* const instance, math::Fixed const dt) {
    math::Fixed const p = instance->m_fProgress;
    view->m_vPos = {Lerp(instance->m_vSlideStart.x, instance->m_vSlideEnd.x, p),
                    Lerp(instance->m_vSlideStart.y, instance->m_vSlideEnd.y, p), 0};
    view->PositionChanged();
    Advance(view, instance, dt);
}

void ScaleAnim::ResolveExtents(Instance* const instance, View const* const view) {
    instance->m_vScaleStart = m_bFromCurrent ? view->m_vScale : m_vStart;
    // A relative scale adds to the start: a start of (1, 1) and an end of (0.5, 0.5) grow to (1.5,
    // 1.5).
    instance->m_vScaleEnd = m_bRelative ? instance->m_vScaleStart + m_vEnd : m_vEnd;
}

void ScaleAnim::Apply(View* const view, Instance* const instance, math::Fixed const dt) {
    math::Fixed const p = instance->m_fProgress;
    view->m_vScale.y = Lerp(instance->m_vScaleStart.y, instance->m_vScaleEnd.y, p);
    view->m_vScale.x = Lerp(instance->m_vScaleStart.x, instance->m_vScaleEnd.x, p);
    Advance(view, instance, dt);
}

void RotateAnim::ResolveExtents(Instance* const instance, View const* const view) {
    // Only the rotation about z is animated.
    instance->m_fRotateStart = m_bFromCurrent ? view->m_vRotation.z : m_fStart;
    instance->m_fRotateEnd = m_bRelative ? instance->m_fRotateStart + m_fEnd : m_fEnd;
}

void RotateAnim::Apply(View* const view, Instance* const instance, math::Fixed const dt) {
    view->m_vRotation.z =
        Lerp(instance->m_fRotateStart, instance->m_fRotateEnd, instance->m_fProgress);
    Advance(view, instance, dt);
}

void ColorBlendAnim::ResolveExtents(Instance* const instance, View const* const view) {
    if (m_bFromCurrent) {
        // The view's alpha is dropped; only red, green and blue blend.
        gfx::Color4 const current = view->GetColor();
        instance->m_colorStart = {current.r, current.g, current.b};
    } else {
        instance->m_colorStart = m_start;
    }
    gfx::Color3 const& start = instance->m_colorStart;
    instance->m_colorEnd =
        m_bRelative ? gfx::Color3{start.r + m_end.r, start.g + m_end.g, start.b + m_end.b} : m_end;
}

void ColorBlendAnim::Apply(View* const view, Instance* const instance, math::Fixed const dt) {
    math::Fixed const p = instance->m_fProgress;
    gfx::Color3 const& start = instance->m_colorStart;
    gfx::Color3 const& end = instance->m_colorEnd;
    // Alpha is written as 1 each frame, so the blend also replaces any alpha on the view.
    view->m_color = {Lerp(start.r, end.r, p), Lerp(start.g, end.g, p), Lerp(start.b, end.b, p), 1};
    view->ColorChanged();
    Advance(view, instance, dt);
}

void DelayAnim::Apply(View* const view, Instance* const instance, math::Fixed const dt) {
    // A delay only lets time pass, holding back the chain until its duration is used up.
    Advance(view, instance, dt);
}

// The registration is the instance's own: each view playing the animation registers once, and
// the instance unregisters when the sprite is done or when it goes.
void SpriteAnim::Apply(View* const view, Instance* const instance, math::Fixed const dt) {
    gfx::Sprite* const sprite = view->GetSprite();
    gfx::SpriteManager* const manager = gfx::SpriteManager::m_pInstance;
    if (sprite != nullptr && manager != nullptr) {
        // This set-up runs once per instance. A named animation is started, while an empty name
        // keeps the sprite's current one. A looping animation finishes the view animation at once;
        // otherwise the finish callback is registered.
        if ((instance->m_uiFlags & Instance::kSpriteCallback) == 0) {
            if (m_sAnimName[0] != '\0') {
                sprite->SetAnim(m_sAnimName);
            }
            if (sprite->IsLooping(0)) {
                instance->m_uiFlags |= Instance::kFinished;
            } else {
                manager->RegisterAnimCallback(sprite->m_uiHandle, StaticAnimFinishedCallback,
                                              kCallbackMask, instance);
                instance->m_uiSpriteHandle = sprite->m_uiHandle;
                instance->m_uiFlags |= Instance::kSpriteCallback;
            }
        }
        unsigned const done = Instance::kFinished | Instance::kSpriteCallback;
        // The instance may finish while still registered, either from the sprite's callback or
        // because the duration ran out. The callback is then unregistered and the flag cleared, so
        // the destructor does not unregister it again.
        if ((instance->m_uiFlags & done) == done) {
            manager->UnregisterAnimCallback(instance->m_uiSpriteHandle, StaticAnimFinishedCallback,
                                            kCallbackMask, instance);
            instance->m_uiFlags &= ~static_cast<unsigned>(Instance::kSpriteCallback);
        }
    }
    // Time advances even without a sprite or a manager, so the duration still ends the animation.
    Advance(view, instance, dt);
}

void SpriteAnim::StaticAnimFinishedCallback(unsigned, int, void* const user, unsigned) {
    // Every event in the mask marks the instance finished; handle, anim and event are not read.
    static_cast<Instance*>(user)->m_uiFlags |= Instance::kFinished;
}

}  // namespace gui
