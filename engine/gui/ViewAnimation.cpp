// The view's side of animations: starting, ending and stopping them, finish callbacks, the
// animations a view declares, and reading the layout's "anim" elements.
#include "gui/View.h"

#include "base/Debug.h"
#include "core/List.h"
#include "base/Str.h"
#include "LayoutText.h"
#include "gui/ViewController.h"
#include "xml/Element.h"

namespace gui {

using layout::DataOf;
using layout::Is;

namespace {

// Matches by identity: the key is the Animation pointer itself, so another animation object with
// the same name never matches.
bool SameAnimation(Animation const* const animation, void const* const key) {
    return animation == key;
}

// Name match ignoring case; the key is the name text, and an unnamed animation never matches, even
// an empty name.
bool NamedAnimation(Animation const* const animation, void const* const key) {
    return animation->GetName() != nullptr &&
           str::icmp(animation->GetName(), static_cast<char const*>(key)) == 0;
}

// Matches everything; the key is ignored, and RemoveAllAnimations passes null.
bool AnyAnimation(Animation const*, void const*) {
    return true;
}

}  // namespace

// A second call with the same animation returns the instance already running, without restarting
// it or resolving its extents again; a different animation object with the same name still gets
// its own instance.
Animation::Instance* View::AddAnimation(Wug::sptr<Animation> const& animation) {
    if (animation == nullptr) {
        return nullptr;
    }
    for (Wug::ListIterator it = m_lAnimations.First(); !it.IsEnd(); ++it) {
        if (DataOf<Animation::Instance>(it)->m_pAnim == animation) {
            return DataOf<Animation::Instance>(it);
        }
    }
    Animation::Instance* const instance = new Animation::Instance(animation);
    m_lAnimations.PushBack(instance);
    // Resolved after the push, with this view, once the instance is on the running list.
    animation->ResolveExtents(instance, this);
    return instance;
}

void View::RemoveAnimation(Wug::sptr<Animation> const& animation) {
    if (animation == nullptr) {
        return;
    }
    // Held across the controller notice and end event, so a Destroy of this view from either only
    // sets it aside; the view is still alive for the queueing and removal below.
    Dispatch const dispatch;
    // The caller's reference may live in an instance removed below.
    Wug::sptr<Animation> const held = animation;
    // Both the notice and the end event happen only when a controller is found; the end event is
    // skipped if the notice destroyed the view.
    if (ViewController* const controller = GetController()) {
        controller->AnimFinished(this, held->GetName());
        if (held->GetEndEvent() != nullptr && !IsDestroyed()) {
            TriggerEvent(held->GetEndEvent(), false, 1);
        }
    }
    // Callbacks move to the queue before the instances go, so they run at the next Process rather
    // than inside this call.
    QueueCallbacks(SameAnimation, held.Get());
    RemoveInstances(SameAnimation, held.Get());
}

// The by-name stop: no Dispatch, no controller notice and no end event, but every running instance
// with that name is removed and its callbacks queued.
void View::RemoveAnimation(char const* const name) {
    if (name == nullptr) {
        return;
    }
    QueueCallbacks(NamedAnimation, name);
    RemoveInstances(NamedAnimation, name);
}

// Only the running instances go; registered finish callbacks stay registered, and are neither
// queued nor deleted.
void View::RemoveAllAnimations() {
    RemoveInstances(AnyAnimation, nullptr);
}

// Moves each matching registered callback onto the queue without deleting it, so a registration
// fires at most once.
void View::QueueCallbacks(bool (*const match)(Animation const*, void const*),
                          void const* const key) {
    layout::TakeOut<tAnimCallback>(
        m_lAnimCallbacks,
        [match, key](tAnimCallback const* const callback) {
            return match(callback->m_pAnim.Get(), key);
        },
        [this](tAnimCallback* const callback) { m_lQueuedCallbacks.PushBack(callback); });
}

void View::RemoveInstances(bool (*const match)(Animation const*, void const*),
                           void const* const key) {
    layout::TakeOut<Animation::Instance>(
        m_lAnimations,
        [match, key](Animation::Instance const* const instance) {
            return match(instance->m_pAnim.Get(), key);
        },
        [this](Animation::Instance* const instance) {
            // Every deleted instance bumps the counter, so a loop over m_lAnimations can compare
            // it before and after a call to see that the list changed under it.
            ++m_uiAnimEdits;
            delete instance;
        });
}

// Each call builds a new FadeAnim, so AddAnimation never finds it running; two FadeIn calls run
// two fades, and RemoveAnimation("Stock_FadeIn") stops both.
void View::Fade(char const* const name, math::Fixed const end, math::Fixed const duration,
                math::Fixed const acceleration, AnimFinishedFunc const callback, void* const user) {
    Wug::sptr<Animation> const fade(new FadeAnim(0, end));
    fade->SetName(name);
    // Set as ReadAnimation sets it for an element without "start".
    fade->m_bFromCurrent = true;
    fade->SetDuration(duration);
    fade->SetAcceleration(acceleration);
    AddAnimation(fade);
    if (callback != nullptr) {
        // Registered after the start, and only when a callback is given.
        RegisterAnimFinishedCallback(fade, callback, user);
    }
}

void View::FadeIn(math::Fixed const duration, math::Fixed const acceleration,
                  AnimFinishedFunc const callback, void* const user) {
    Fade("Stock_FadeIn", 1, duration, acceleration, callback, user);
}

void View::FadeOut(math::Fixed const duration, math::Fixed const acceleration,
                   AnimFinishedFunc const callback, void* const user) {
    Fade("Stock_FadeOut", 0, duration, acceleration, callback, user);
}

// Not checked against the running list or for duplicates; the held pointer keeps the animation and
// its name alive for a later removal by name.
void View::RegisterAnimFinishedCallback(Wug::sptr<Animation> const& animation,
                                        AnimFinishedFunc const function, void* const user) {
    tAnimCallback* const callback = new tAnimCallback;
    callback->m_pAnim = animation;
    callback->m_pFunction = function;
    callback->m_pUser = user;
    m_lAnimCallbacks.PushBack(callback);
}

// Deletes every registered callback with this function, whatever its animation or user; callbacks
// already queued still run.
void View::UnregisterAnimFinishedCallback(AnimFinishedFunc const function) {
    layout::TakeOut<tAnimCallback>(
        m_lAnimCallbacks,
        [function](tAnimCallback const* const callback) {
            return callback->m_pFunction == function;
        },
        [](tAnimCallback* const callback) { delete callback; });
}

// The name is copied now, so a later SetName on the animation does not change what FindAnim
// matches; ReadAnimation sets the name before this call. Duplicate names are kept, and lookups
// find the first.
void View::AddLoadedAnimation(Animation* const animation) {
    if (animation == nullptr) {
        return;
    }
    tLoadedAnim* const record = new tLoadedAnim;
    record->m_sName = str::dup(animation->GetName());
    record->m_pAnim = animation;
    m_lLoadedAnims.PushBack(record);
}

Wug::sptr<Animation> View::GetLoadedAnimation(unsigned i) const {
    // i counts down with the walk: for i = 2 the third record is returned; an empty pointer comes
    // back when i is past the end.
    for (Wug::ListIterator it = m_lLoadedAnims.First(); !it.IsEnd(); ++it, --i) {
        if (i == 0) {
            return DataOf<tLoadedAnim>(it)->m_pAnim;
        }
    }
    return Wug::sptr<Animation>();
}

// Removes only the first record holding this animation and frees its name copy; running instances
// are untouched.
void View::RemoveLoadedAnimation(Wug::sptr<Animation> const& animation) {
    for (Wug::ListIterator it = m_lLoadedAnims.First(); !it.IsEnd(); ++it) {
        tLoadedAnim* const record = DataOf<tLoadedAnim>(it);
        if (record->m_pAnim == animation) {
            m_lLoadedAnims.Remove(it);
            delete[] record->m_sName;
            delete record;
            return;
        }
    }
}

Wug::sptr<Animation> View::FindAnim(char const* const name) const {
    if (name == nullptr) {
        return Wug::sptr<Animation>();
    }
    // The view first, then each m_pParent upward; within a view the first declared wins, so a
    // child's animation hides an ancestor's of the same name.
    for (View const* view = this; view != nullptr; view = view->m_pParent) {
        for (Wug::ListIterator it = view->m_lLoadedAnims.First(); !it.IsEnd(); ++it) {
            tLoadedAnim const* const record = DataOf<tLoadedAnim>(it);
            if (str::icmp(record->m_sName, name) == 0) {
                return record->m_pAnim;
            }
        }
    }
    return Wug::sptr<Animation>();
}

bool View::HaveAnim(char const* const name) const {
    return FindAnim(name) != nullptr;
}

// ---- The "anim" elements ----

namespace {

// One kind's reading of "start" and "end" (either may be null) into a new animation.
typedef Animation* (*ReadKind)(View const* view, char const* start, char const* end);

// A missing "start" or "end" reads as 0, the default handed to ReadDecimal.
Animation* ReadFade(View const*, char const* const start, char const* const end) {
    FadeAnim* const fade = new FadeAnim;
    fade->m_fStart = layout::ReadDecimal(start, 0);
    fade->m_fEnd = layout::ReadDecimal(end, 0);
    return fade;
}

// The view's own position stands for "curr"; a point is a position like the view's.
math::Vec2D ReadSlidePoint(View const* const view, char const* const attribute,
                           char const* const text) {
    // ParseVec2D receives the view's current x and y as the values it uses for "curr", then each
    // axis goes through layout::LimitPosition with the attribute and text.
    math::Vec2D const point = View::ParseVec2D(text, view->m_vPos.x, view->m_vPos.y);
    char const* const name = layout::NameOf(view);
    return {layout::LimitPosition(point.x, name, attribute, text),
            layout::LimitPosition(point.y, name, attribute, text)};
}

Animation* ReadSlide(View const* const view, char const* const start, char const* const end) {
    SlideAnim* const slide = new SlideAnim;
    slide->m_vStart = ReadSlidePoint(view, "start", start);
    slide->m_vEnd = ReadSlidePoint(view, "end", end);
    return slide;
}

// Two components when "end" has a comma; else one number for both axes.
Animation* ReadScale(View const*, char const* const start, char const* const end) {
    ScaleAnim* const scale = new ScaleAnim;
    if (end != nullptr && str::sub(end, ",") != nullptr) {
        scale->m_vStart = View::ParseVec2D(start, 0, 0);
        scale->m_vEnd = View::ParseVec2D(end, 0, 0);
    } else {
        math::Fixed const from = layout::ReadDecimal(start, 0);
        math::Fixed const to = layout::ReadDecimal(end, 0);
        scale->m_vStart = {from, from};
        scale->m_vEnd = {to, to};
    }
    return scale;
}

Animation* ReadRotate(View const*, char const* const start, char const* const end) {
    RotateAnim* const rotate = new RotateAnim;
    // Layout angles are degrees: "180" is stored as about 3.14159 radians.
    rotate->m_fStart = layout::DegreesToRadians(layout::ReadDecimal(start, 0));
    rotate->m_fEnd = layout::DegreesToRadians(layout::ReadDecimal(end, 0));
    return rotate;
}

Animation* ReadColorBlend(View const*, char const* const start, char const* const end) {
    ColorBlendAnim* const blend = new ColorBlendAnim;
    gfx::Color4 const from = View::ParseColor(start);
    gfx::Color4 const to = View::ParseColor(end);
    // Only red, green and blue are kept; the alpha of each parsed colour is dropped.
    blend->m_start = {from.r, from.g, from.b};
    blend->m_end = {to.r, to.g, to.b};
    return blend;
}

// Delay and sprite animations ignore "start" and "end"; the sprite's clip name is read afterwards
// from "anim_name".
Animation* ReadDelay(View const*, char const*, char const*) {
    return new DelayAnim;
}

Animation* ReadSpriteAnim(View const*, char const*, char const*) {
    return new SpriteAnim;
}

struct tKind {
    char const* m_sType;
    ReadKind m_pRead;
};

// The seven kinds ReadAnimation accepts, looked up by exact "type" text.
constexpr tKind kKinds[] = {
    {"fade", ReadFade},
    {"slide", ReadSlide},
    {"scale", ReadScale},
    {"delay", ReadDelay},
    {"rotate", ReadRotate},
    {"color_blend", ReadColorBlend},
    {"sprite_anim", ReadSpriteAnim},
};

// The animation an element describes, not yet named or declared; null, with a debug line, for
// an element without a name or with a type that is not one of the seven.
Animation* ReadAnimation(View const* const view, xml::Element const* const element) {
    char const* const name = element->GetAttribute("name");
    char const* const type = element->GetAttribute("type");
    ReadKind read = nullptr;
    // No break, but the type texts all differ, so at most one kind matches.
    for (tKind const& kind : kKinds) {
        if (Is(type, kind.m_sType)) {
            read = kind.m_pRead;
        }
    }
    if (name == nullptr || read == nullptr) {
        DebugPrintf("gui::View: an anim without a name or a known type on \"%s\" is skipped\n",
                    view->GetName() != nullptr ? view->GetName() : "");
        return nullptr;
    }
    char const* const start = element->GetAttribute("start");
    char const* const end = element->GetAttribute("end");
    Animation* const animation = read(view, start, end);
    // Without "start" the animation begins from the view's current value.
    animation->m_bFromCurrent = start == nullptr;
    // Cast only when the type is "sprite_anim", which ReadSpriteAnim built as a SpriteAnim.
    if (SpriteAnim* const sprite =
            Is(type, "sprite_anim") ? static_cast<SpriteAnim*>(animation) : nullptr) {
        str::cpy(sprite->m_sAnimName, SpriteAnim::kAnimNameSize,
                 element->GetAttribute("anim_name") != nullptr ? element->GetAttribute("anim_name")
                                                               : "");
    }
    char const* value = element->GetAttribute("duration");
    // "duration" and "accel" both default to 1.
    math::Fixed duration = layout::ReadDecimal(value, 1);
    value = element->GetAttribute("accel");
    math::Fixed const acceleration = layout::ReadDecimal(value, 1);
    value = element->GetAttribute("mode");
    // Any mode other than "loop" or "toggle", or none, plays once.
    Animation::EAnimType const mode = Is(value, "loop")     ? Animation::kLoop
                                      : Is(value, "toggle") ? Animation::kToggle
                                                            : Animation::kPlayOnce;
    bool const relative = layout::Flag(element, "relative");
    if ((value = element->GetAttribute("repeat")) != nullptr) {
        // Only the integer part counts: "2.7" gives 2.
        animation->SetRepeatCount(layout::IntegerPart(layout::ReadDecimal(value)));
    }
    animation->SetEndEvent(element->GetAttribute("end_event"));
    // "speed" is pixels per second for a slide that moves; elsewhere the duration wins.
    if ((value = element->GetAttribute("speed")) != nullptr) {
        math::Fixed const speed = layout::ReadDecimal(value);
        animation->SetSpeed(speed);
        // Example: start "0,0", end "30,40", speed 100 gives length 50 and a duration of 0.5 s;
        // without "start" the distance is measured from the zero vector. When start and end
        // coincide, the duration read above stays.
        if (Is(type, "slide")) {
            SlideAnim const* const slide = static_cast<SlideAnim const*>(animation);
            math::Vec2D const from = start != nullptr ? slide->m_vStart : math::Vec2D::ZERO;
            if (slide->m_vEnd != from) {
                duration = (slide->m_vEnd - from).Length() / speed;
            }
        }
    }
    // Set after the speed step so that a computed duration wins.
    animation->SetDuration(duration);
    animation->SetAcceleration(acceleration);
    animation->SetType(mode);
    animation->m_bRelative = relative;
    animation->SetName(name);
    return animation;
}

// The element's "chain" words (split at commas and spaces) looked up from the view upward.
void ReadChain(View const* const view, Animation* const animation, char const* const chain) {
    // The words are split inside the animation's own copy of the text, bounded by kChainSize,
    // which is also what is kept for writing back.
    str::cpy(animation->m_sChain, Animation::kChainSize, chain);
    layout::ForEachChainWord(animation->m_sChain, [view, animation](char const* const word) {
        // Each word is looked up from this view upward, so a chain may name an ancestor's
        // animation.
        animation->ChainAnim(view->FindAnim(word));
    });
}

}  // namespace

// Two passes: first every valid "anim" element is read and declared, then chains are resolved. For
// an animation "A" with chain "B" whose element comes after it, one pass would not find "B" yet. A
// skipped element is never declared, so chains naming it get no match.
void View::ParseAnimsFromXml(xml::Element* const element) {
    struct tRead {
        xml::Element const* m_pElement;
        Animation* m_pAnimation;
    };
    Wug::List<tRead> read(8);
    for (xml::Element* child = element->IterateChildren(nullptr, "anim"); child != nullptr;
         child = element->IterateChildren(child, "anim")) {
        Animation* const animation = ReadAnimation(this, child);
        if (animation != nullptr) {
            AddLoadedAnimation(animation);
            read.Add({child, animation});
        }
    }
    // Chains name animations declared anywhere among this view's elements, so they are
    // resolved once all are declared.
    for (unsigned i = 0; i < read.m_uiCount; ++i) {
        char const* const chain = read[i].m_pElement->GetAttribute("chain");
        if (chain != nullptr) {
            ReadChain(this, read[i].m_pAnimation, chain);
        }
    }
}

}  // namespace gui
