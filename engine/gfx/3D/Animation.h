// A named range of a POD model's frame timeline, played at 30 frames per second times a speed,
// looping or stopping on its end, with callbacks at given frames and at the end; and the bone
// modifier record that models accept and ignore.
#pragma once

#include "core/LinkedList.h"
#include "math/Fixed.h"
#include "math/Matrix4.h"

namespace gfx {

// Callback kinds: the animation finished (value 0), a registered frame was crossed (the frame),
// the end frame was crossed (the end's whole part).
enum eAnimState {
    kAnimFinished = 0,
    kAnimFrame = 1,
    kAnimEnd = 2,
};

typedef void (*AnimCallback)(void* userData, char const* animation, eAnimState kind,
                             unsigned value);

class Animation {
public:
    struct tCallback {
        void* m_pUserData;
        AnimCallback m_pFunction;
        eAnimState m_eKind;
        unsigned m_uiFrame;
    };

    // An end before the start is taken as the start (with a debug line): such a range would
    // never wrap.
    Animation(char const* name, math::Fixed start, math::Fixed end, bool loop);
    ~Animation();
    Animation(Animation const&) = delete;
    Animation& operator=(Animation const&) = delete;

    // One update of seconds: advances the frame, calls the callbacks, wraps a loop.
    void Process(math::Fixed seconds);
    void AddAnimCallback(void* userData, AnimCallback function, eAnimState kind, unsigned frame);
    // The first record with that function; nothing when there is none.
    void RemoveAnimCallback(AnimCallback function);

    char const* GetName() const { return m_sName; }

    math::Fixed m_fFrame;
    math::Fixed m_fPreviousFrame;
    math::Fixed m_fStart;
    math::Fixed m_fEnd;
    math::Fixed m_fSpeed;
    bool m_bLoop;
    bool m_bFinished;
    char* m_sName;
    Wug::LinkedList m_lCallbacks;  // of owned tCallback*
    bool m_bPaused;

private:
    void Notify();
    void Wrap();
};

// Declared for the model's bone interface; the model keeps none of them.
class BoneModifier {
public:
    BoneModifier() = default;
    ~BoneModifier() {}

    // The name's hash (seed 0).
    void SetBoneName(char const* name);
    unsigned GetBoneName() const { return m_uiBoneName; }
    void SetTransform(math::Matrix4 const& transform) { m_mTransform = transform; }
    math::Matrix4 const& GetTransform() const { return m_mTransform; }

    math::Matrix4 m_mTransform;
    unsigned m_uiBoneName = 0;
};

}  // namespace gfx
