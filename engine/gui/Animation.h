// View animations: shared descriptions (gui::Animation and its seven kinds) of a fade, slide,
// scale, rotation, colour blend, delay or sprite animation, and the per-view running state
// (gui::Animation::Instance) that a view advances once per frame.
#pragma once

#include "core/LinkedList.h"
#include "core/Shareable.h"
#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"
#include "xml/Writer.h"

namespace ent {
class PropertyStream;
}

namespace gui {

class View;

class Animation : public Wug::Shareable<Animation> {
public:
    enum EAnimType {
        kPlayOnce = 0,
        kLoop = 1,
        kToggle = 2,
    };

    static constexpr unsigned kChainSize = 256;
    // What SetDuration takes a duration of 0 for: about a millisecond, so the first step ends
    // it.
    static constexpr math::Fixed kShortestDuration = math::Fixed::FromRaw(66);

    // The running state of one animation on one view, owned by the view's running list.
    class Instance {
    public:
        enum eFlags : unsigned {
            kFinished = 1,
            kSpriteCallback = 2,  // a sprite callback is registered for this instance
        };

        explicit Instance(Wug::sptr<Animation> const& animation);
        // Unregisters the sprite callback when one is still registered, so that the sprite
        // manager never calls into a freed instance.
        ~Instance();
        Instance(Instance const&) = delete;
        Instance& operator=(Instance const&) = delete;

        Wug::sptr<Animation> m_pAnim;
        math::Fixed m_fProgress;
        math::Fixed m_fRate;  // progress per second, negative while playing backward
        int m_iRepeatsLeft;
        unsigned m_uiFlags = 0;
        unsigned m_uiSpriteHandle = 0;  // the sprite the callback is registered with
        // Start and end values of every kind; the animation's kind fills its own.
        math::Fixed m_fFadeStart = 0;
        math::Fixed m_fFadeEnd = 0;
        gfx::Color3 m_colorStart = {1, 1, 1};
        gfx::Color3 m_colorEnd = {1, 1, 1};
        math::Vec2D m_vSlideStart = math::Vec2D::ZERO;
        math::Vec2D m_vSlideEnd = math::Vec2D::ZERO;
        math::Vec2D m_vScaleStart = math::Vec2D(1, 1);
        math::Vec2D m_vScaleEnd = math::Vec2D(1, 1);
        math::Fixed m_fRotateStart = 0;
        math::Fixed m_fRotateEnd = 0;
    };

    Animation();
    // Releases every chained animation, frees the name and the end event.
    virtual ~Animation();
    Animation(Animation const&) = delete;
    Animation& operator=(Animation const&) = delete;

    // Writes this frame's value to the view, then calls Advance.
    virtual void Apply(View* view, Instance* instance, math::Fixed dt) = 0;
    virtual void SetEndEvent(char const* event);
    virtual char const* GetEndEvent() const { return m_sEndEvent; }
    virtual void SetAcceleration(math::Fixed acceleration) { m_fAcceleration = acceleration; }
    virtual void ChainAnim(Wug::sptr<Animation> const& next);
    virtual void SetType(EAnimType type) { m_eType = type; }
    virtual void SetRepeatCount(int count) { m_iRepeatCount = count; }
    virtual int GetRepeatCount() const { return m_iRepeatCount; }
    virtual void SetSpeed(math::Fixed speed) { m_fSpeed = speed; }
    // Seconds; the speed becomes SpeedOf(duration).
    virtual void SetDuration(math::Fixed duration);
    virtual math::Fixed GetSpeed() const { return m_fSpeed; }
    // Fills the instance's start and end values for the view.
    virtual void ResolveExtents(Instance* instance, View const* view) = 0;
    // Collects the settings into the stream, or applies the stream's to the animation; the
    // kinds add their start and end values.
    virtual void Serialize(ent::PropertyStream* stream);
    virtual char const* GetTypeName() const = 0;
    // The attributes of its "anim" element; the kinds add their start and end values.
    virtual void SaveAttributes(xml::Writer::Element* element);
    // Removes and releases every chain entry holding that animation.
    virtual void RemoveChain(Wug::sptr<Animation> const& animation);

    // The "anim" element and a line break.
    void Save(xml::Writer* writer);
    // The chain as its "chain" attribute gives it back: the chain text, or, for a chain built
    // in code, the names of the chained animations.
    void GetChainText(char* buffer, unsigned size) const;

    // 1 / duration. A duration shorter than kShortestDuration (0 among them) is taken as it,
    // with its sign, so that the animation ends at its first step: 1 / d of the very shortest
    // would not fit 16.16 (1 / (1/65536) wraps to 0, a speed that never ends).
    static math::Fixed SpeedOf(math::Fixed duration);

    void SetName(char const* name);
    char const* GetName() const { return m_sName; }
    // 0 when the instance has ended and been removed from the view, else 1.
    int Advance(View* view, Instance* instance, math::Fixed dt);

    math::Fixed m_fAcceleration = 1;  // the rate's factor per frame
    math::Fixed m_fSpeed = 1;         // progress per second
    int m_iRepeatCount = 0;
    bool m_bFromCurrent = false;  // the start value is read from the view when it starts
    bool m_bRelative = false;     // the end value is an offset from the start
    EAnimType m_eType = kPlayOnce;
    Wug::LinkedList m_lChain;  // of heap cells, each a Wug::sptr<Animation>
    char* m_sName = nullptr;
    char* m_sEndEvent = nullptr;
    char m_sChain[kChainSize] = {};  // the "chain" attribute as written

protected:
    // start + (end - start) x progress.
    static math::Fixed Lerp(math::Fixed start, math::Fixed end, math::Fixed progress) {
        return start + (end - start) * progress;
    }
};

// The play-mode literals, in the order of Animation::EAnimType, null-terminated.
extern char const* const g_strAnimModeLiterals[];

class FadeAnim : public Animation {
public:
    FadeAnim(math::Fixed start = 0, math::Fixed end = 0) : m_fStart(start), m_fEnd(end) {}
    void Apply(View* view, Instance* instance, math::Fixed dt) override;
    void ResolveExtents(Instance* instance, View const* view) override;
    char const* GetTypeName() const override { return "fade"; }
    void Serialize(ent::PropertyStream* stream) override;
    void SaveAttributes(xml::Writer::Element* element) override;

    math::Fixed m_fStart;  // alpha, 0 to 1
    math::Fixed m_fEnd;
};

class SlideAnim : public Animation {
public:
    void Apply(View* view, Instance* instance, math::Fixed dt) override;
    void ResolveExtents(Instance* instance, View const* view) override;
    char const* GetTypeName() const override { return "slide"; }
    void Serialize(ent::PropertyStream* stream) override;
    void SaveAttributes(xml::Writer::Element* element) override;

    math::Vec2D m_vStart = math::Vec2D::ZERO;  // pixels in the parent's space
    math::Vec2D m_vEnd = math::Vec2D::ZERO;
};

class ScaleAnim : public Animation {
public:
    void Apply(View* view, Instance* instance, math::Fixed dt) override;
    void ResolveExtents(Instance* instance, View const* view) override;
    char const* GetTypeName() const override { return "scale"; }
    void Serialize(ent::PropertyStream* stream) override;
    void SaveAttributes(xml::Writer::Element* element) override;

    math::Vec2D m_vStart = math::Vec2D::ZERO;
    math::Vec2D m_vEnd = math::Vec2D::ZERO;
};

class RotateAnim : public Animation {
public:
    void Apply(View* view, Instance* instance, math::Fixed dt) override;
    void ResolveExtents(Instance* instance, View const* view) override;
    char const* GetTypeName() const override { return "rotate"; }
    void Serialize(ent::PropertyStream* stream) override;
    void SaveAttributes(xml::Writer::Element* element) override;

    math::Fixed m_fStart = 0;  // radians
    math::Fixed m_fEnd = 0;
};

class ColorBlendAnim : public Animation {
public:
    void Apply(View* view, Instance* instance, math::Fixed dt) override;
    void ResolveExtents(Instance* instance, View const* view) override;
    char const* GetTypeName() const override { return "color_blend"; }
    void SaveAttributes(xml::Writer::Element* element) override;

    gfx::Color3 m_start = {1, 1, 1};
    gfx::Color3 m_end = {1, 1, 1};
};

class DelayAnim : public Animation {
public:
    void Apply(View* view, Instance* instance, math::Fixed dt) override;
    void ResolveExtents(Instance*, View const*) override {}
    char const* GetTypeName() const override { return "delay"; }
};

// Plays a named animation on the sprite of a sprite view. A playonce sprite animation ends at
// the sprite's own end or at the end of the duration, whichever comes first; a looping one ends
// the view animation at once and keeps looping. On a view without a sprite it only takes time.
class SpriteAnim : public Animation {
public:
    static constexpr unsigned kAnimNameSize = 256;
    // Stopped at the end, looped, destroyed.
    static constexpr unsigned kCallbackMask = 7;

    void Apply(View* view, Instance* instance, math::Fixed dt) override;
    void ResolveExtents(Instance*, View const*) override {}
    char const* GetTypeName() const override { return "sprite_anim"; }
    void Serialize(ent::PropertyStream* stream) override;
    void SaveAttributes(xml::Writer::Element* element) override;

    // The sprite manager's callback; user is the instance, which it marks finished.
    static void StaticAnimFinishedCallback(unsigned handle, int anim, void* user, unsigned event);

    char m_sAnimName[kAnimNameSize] = {};
};

}  // namespace gui
