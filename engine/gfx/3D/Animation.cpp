// Frame ranges of a model's timeline: advancing, callbacks and the loop wrap.
#include "gfx/3D/Animation.h"

#include "base/Debug.h"
#include "core/Hash.h"
#include "base/Str.h"

#include <cstdint>

namespace gfx {

namespace {

// 1/30 s in 16.16: one frame at speed 1.0.
constexpr std::int64_t kFrameTime = 0x889;

}  // namespace

Animation::Animation(char const* const name, math::Fixed const start, math::Fixed const end,
                     bool const loop)
    : m_fFrame(start),
      m_fPreviousFrame(start),
      m_fStart(start),
      m_fEnd(end),
      m_fSpeed(1),
      m_bLoop(loop),
      m_bFinished(false),
      m_sName(str::dup(name)),
      m_lCallbacks(nullptr),
      m_bPaused(false) {
    // An end before the start is clamped to the start, giving a zero-length range.
    if (end < start) {
        DebugPrintf("gfx::Animation: \"%s\" ends before it starts; it stays on its start frame\n",
                    m_sName);
        m_fEnd = start;
    }
}

Animation::~Animation() {
    for (Wug::ListIterator it = m_lCallbacks.First(); !it.IsEnd(); ++it) {
        // The animation owns each callback record in its list.
        delete static_cast<tCallback*>(*it);
    }
    delete[] m_sName;
}

void Animation::AddAnimCallback(void* const userData, AnimCallback const function,
                                eAnimState const kind, unsigned const frame) {
    // Records are appended to the back, so Notify calls them in the order they were added.
    m_lCallbacks.PushBack(new tCallback{userData, function, kind, frame});
}

void Animation::RemoveAnimCallback(AnimCallback const function) {
    for (Wug::ListIterator it = m_lCallbacks.First(); !it.IsEnd(); ++it) {
        tCallback* const record = static_cast<tCallback*>(*it);
        // Only the first record with this function is removed. Others that use the same function
        // stay in the list.
        if (record->m_pFunction == function) {
            m_lCallbacks.Remove(it);
            delete record;
            return;
        }
    }
}

void Animation::Process(math::Fixed const seconds) {
    // A non-looping animation that has finished does nothing more, and no callbacks are fired.
    if (!m_bLoop && m_bFinished) {
        return;
    }
    m_bFinished = false;
    m_fPreviousFrame = m_fFrame;
    if (!m_bPaused) {
        std::int64_t const product =
            (static_cast<std::int64_t>(seconds.Raw()) * m_fSpeed.Raw()) >> 16;
        // Frames are seconds × speed ÷ (1/30 s), kept in 16.16. For example, 0.5 s (0x8000) at
        // speed 1 gives a product of 0x8000, then 32768 × 65536 / 2185 = 982830, which is about
        // 14.997 frames.
        std::int64_t const frames = (product * 65536) / kFrameTime;
        m_fFrame = m_fFrame + math::Fixed::FromRaw(math::WrapToInt32(frames));
    }
    // An end of 0 pins the frame to 0.
    if (m_fEnd == 0) {
        m_fFrame = 0;
    } else if (!m_bLoop && m_fFrame >= m_fEnd) {
        m_bFinished = true;
        m_fFrame = m_fEnd;
    }
    // Notify runs before Wrap, so a step that passes the end is still seen as crossing it when the
    // end callbacks are tested.
    Notify();
    Wrap();
}

// In list order. The next record is taken before each call, so a callback may remove itself.
void Animation::Notify() {
    std::int64_t const from = m_fPreviousFrame.ToInt();
    std::int64_t const to = m_fFrame.ToInt();
    std::int64_t const end = m_fEnd.ToInt();
    Wug::ListIterator it = m_lCallbacks.First();
    while (!it.IsEnd()) {
        // The record is copied, so its fields stay valid if the callback removes and deletes it.
        tCallback const record = *static_cast<tCallback*>(*it);
        ++it;
        if (record.m_eKind == kAnimFinished && m_bFinished) {
            record.m_pFunction(record.m_pUserData, m_sName, kAnimFinished, 0);
        } else if (record.m_eKind == kAnimFrame && from <= record.m_uiFrame &&
                   static_cast<std::int64_t>(record.m_uiFrame) <= to) {
            record.m_pFunction(record.m_pUserData, m_sName, kAnimFrame, record.m_uiFrame);
        } else if (record.m_eKind == kAnimEnd && from <= end && end <= to) {
            record.m_pFunction(record.m_pUserData, m_sName, kAnimEnd, static_cast<unsigned>(end));
        }
    }
}

// Back into the range by whole range lengths, as often as needed at once: a large step or speed
// costs no more than a small one.
void Animation::Wrap() {
    // When start and end fall on the same whole frame, the animation is held at its start.
    if (m_fEnd.ToInt() == m_fStart.ToInt()) {
        m_fFrame = m_fStart;
        return;
    }
    if (m_fFrame > m_fEnd) {
        std::int64_t const range = static_cast<std::int64_t>(m_fEnd.Raw()) - m_fStart.Raw();
        std::int64_t const excess = static_cast<std::int64_t>(m_fFrame.Raw()) - m_fEnd.Raw();
        // Here turns is the excess divided by the range, rounded up. For example, with start 0,
        // end 10 and frame 25, the range is 10, the excess is 15 and turns is 2, so the frame
        // becomes 5.
        std::int64_t const turns = (excess + range - 1) / range;
        m_fFrame = math::Fixed::FromRaw(
            static_cast<std::int32_t>(static_cast<std::int64_t>(m_fFrame.Raw()) - turns * range));
    }
}

void BoneModifier::SetBoneName(char const* const name) {
    // The bone is stored by the hash of its name with seed 0, not by the text.
    m_uiBoneName = Wug::StringToHash(name, 0);
}

}  // namespace gfx
