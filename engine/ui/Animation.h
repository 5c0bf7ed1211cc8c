// Shared tweens of the older element set: fade, colour blend, delay, rotation, scale, slide and
// two bounces. Each runs on an element through an instance that holds its progress; when one
// ends, the animations chained to it start on the same element.
#pragma once

#include "core/LinkedList.h"
#include "core/Shareable.h"
#include "math/Fixed.h"

namespace ui {

class Element;

class Animation : public Wug::Shareable<Animation> {
public:
    enum EAnimType {
        kPlayOnce = 0,
        kLoop = 1,
        kToggle = 2,  // back and forth
    };

    // The running state of an animation on one element, owned by the element.
    struct Instance {
        static constexpr unsigned kFinished = 0x1;

        Wug::sptr<Animation> m_pAnimation;
        math::Fixed m_fProgress;  // 0 to 1
        math::Fixed m_fRate;      // progress a second; negative while running backwards
        math::Fixed m_fAmplitude;
        int m_iRepeatsLeft;  // -1 endless
        unsigned m_uiFlags;

        bool IsFinished() const { return (m_uiFlags & kFinished) != 0; }
    };

    // One second, played once, at acceleration 1.
    Animation();
    // Releases every chained animation.
    virtual ~Animation();
    Animation(Animation const&) = delete;
    Animation& operator=(Animation const&) = delete;

    // Writes the element's property from the progress as it stood before this frame, then
    // advances; false once the animation has ended and left the element, when the instance is
    // gone and, with it, possibly the animation itself.
    virtual bool Apply(Element* element, Instance* instance, math::Fixed dt) = 0;
    // Multiplies an instance's rate once a frame.
    virtual void SetAcceleration(math::Fixed acceleration) { m_fAcceleration = acceleration; }
    // Starts the animation on the same element when this one ends.
    virtual void ChainAnim(Wug::sptr<Animation> animation);
    virtual void SetType(EAnimType type) { m_eType = type; }
    // Cycles of a loop or toggle; 0 is endless.
    virtual void SetRepeatCount(int count) { m_iRepeatCount = count; }
    virtual int GetRepeatCount() const { return m_iRepeatCount; }
    virtual void SetSpeed(math::Fixed speed) { m_fSpeed = speed; }
    // speed = 1 / duration; a duration too short to give a speed ends at the first step.
    virtual void SetDuration(math::Fixed seconds);
    virtual math::Fixed GetSpeed() const { return m_fSpeed; }

    // The step every Apply ends with.
    bool Advance(Element* element, Instance* instance, math::Fixed dt);

    math::Fixed m_fAcceleration = 1;
    math::Fixed m_fSpeed = 1;
    int m_iRepeatCount = 0;
    EAnimType m_eType = kPlayOnce;
    // Of Wug::sptr<Animation>*, each holding one chained animation.
    Wug::LinkedList* m_plChain;
};

// The alpha of all four corner colours.
class FadeAnim : public Animation {
public:
    bool Apply(Element* element, Instance* instance, math::Fixed dt) override;
    math::Fixed m_fFrom;
    math::Fixed m_fTo;
};

// Red, green and blue of all four corner colours; alpha unchanged.
class ColorBlendAnim : public Animation {
public:
    bool Apply(Element* element, Instance* instance, math::Fixed dt) override;
    math::Fixed m_fFromRed = 1;
    math::Fixed m_fFromGreen = 1;
    math::Fixed m_fFromBlue = 1;
    math::Fixed m_fToRed = 1;
    math::Fixed m_fToGreen = 1;
    math::Fixed m_fToBlue = 1;
};

// Only time passes.
class DelayAnim : public Animation {
public:
    bool Apply(Element* element, Instance* instance, math::Fixed dt) override;
};

class RotateAnim : public Animation {
public:
    bool Apply(Element* element, Instance* instance, math::Fixed dt) override;
    math::Fixed m_fFrom;  // radians
    math::Fixed m_fTo;
};

// Both scales alike.
class ScaleAnim : public Animation {
public:
    bool Apply(Element* element, Instance* instance, math::Fixed dt) override;
    math::Fixed m_fFrom;
    math::Fixed m_fTo;
};

class ScaleNonUniformAnim : public Animation {
public:
    bool Apply(Element* element, Instance* instance, math::Fixed dt) override;
    math::Fixed m_fFromX;
    math::Fixed m_fFromY;
    math::Fixed m_fToX;
    math::Fixed m_fToY;
};

// The position.
class SlideAnim : public Animation {
public:
    bool Apply(Element* element, Instance* instance, math::Fixed dt) override;
    math::Fixed m_fFromX;
    math::Fixed m_fFromY;
    math::Fixed m_fToX;
    math::Fixed m_fToY;
};

// The bounce offset goes out to the distance and back, then to minus the distance and back.
class SlideBounceAnim : public Animation {
public:
    bool Apply(Element* element, Instance* instance, math::Fixed dt) override;
    math::Fixed m_fDistanceX;
    math::Fixed m_fDistanceY;
};

// The stretch grows by the amount and comes back.
class StretchBounceAnim : public Animation {
public:
    bool Apply(Element* element, Instance* instance, math::Fixed dt) override;
    math::Fixed m_fAmount = 1;
};

}  // namespace ui
