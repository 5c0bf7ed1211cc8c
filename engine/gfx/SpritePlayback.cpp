// Sprite playback: choosing anims, advancing time with the loop, stop and self-destruct rules,
// anim callbacks, frame scripts on frame changes, and the playback queries.
#include "gfx/SpriteManager.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "core/Interpreter.h"
#include "gfx/Sprite.h"
#include "gfx/TexturedQuad.h"

namespace gfx {

namespace {

using math::Fixed;

// Returns the index of the first anim in the part whose name compares equal to the given one under
// str::icmp, or -1 when none does. Anims with a null name are skipped rather than compared.
// SetAnim uses the -1 to leave that part on its current anim.
int FindAnimByName(SpriteManager::tPart const* const part, char const* const name) {
    for (unsigned a = 0; a < part->m_lAnims.m_uiCount; ++a) {
        char const* const animName = part->m_lAnims[a]->m_sName;
        if (animName != nullptr && str::icmp(animName, name) == 0) {
            return static_cast<int>(a);
        }
    }
    return -1;
}

}  // namespace

// The quad is created on first use with the page of the frame being shown. After that its texture
// is set again only when there is no previous frame or the page changes, so stepping through
// frames on one page only moves the sub-image rectangle.
void SpriteManager::ShowFrame(tXML const* const pack, tPlay& play, tFrame const* const from,
                              tFrame const* const to) {
    Texture* const page = pack->m_lPages[to->m_uiPage].m_pTexture;
    if (play.m_pQuad == nullptr) {
        play.m_pQuad = new TexturedQuad(page);
    } else if (from == nullptr || from->m_uiPage != to->m_uiPage) {
        play.m_pQuad->SetTexture(page);
    }
    // A rotated frame covers height x width pixels of its page.
    Fixed const across(to->m_bRotated ? to->m_iHeight : to->m_iWidth);
    // Example: a frame of width 20 and height 40 stored rotated gives across 40 and down 20, and
    // the quad is flagged so the image can be turned back when drawn.
    Fixed const down(to->m_bRotated ? to->m_iWidth : to->m_iHeight);
    play.m_pQuad->UseSubImage(Fixed(to->m_iX), Fixed(to->m_iY), across, down);
    play.m_pQuad->m_bRotatedFrame = to->m_bRotated;
}

// An unknown handle or a part past the instance's plays is ignored without a message. An anim
// index past the part's list is rejected with a debug print, except when the part has no anims at
// all; then any index is accepted and the play just stops.
void SpriteManager::SetPartAnimIndex(unsigned const handle, unsigned const part,
                                     unsigned const anim) {
    tInstance* const instance = FindInstance(handle);
    tXML const* const pack = PackOf(handle);
    if (instance == nullptr || part >= instance->m_lPlays.m_uiCount) {
        return;
    }
    unsigned const anims = pack->m_lParts[part]->m_lAnims.m_uiCount;
    if (anim >= anims && anims != 0) {
        DebugPrintf("Sprite %s: part %u has no anim %u\n", pack->m_sName, part, anim);
        return;
    }
    // Bumped for every accepted set, even one that ends up with nothing to play. AdvancePart
    // compares it with a snapshot to notice an anim changed from inside a callback or script.
    ++m_uiAnimSets;
    tPlay& play = instance->m_lPlays[part];
    play.m_uiAnim = anim;
    play.m_fTime = 0;
    // The speed goes back to 1, so a factor from SetAnimSpeedFactor lasts only until the next anim
    // is set on the part.
    play.m_fSpeed = 1;
    play.m_uiFrame = 0;
    tAnim const* const record = AnimOf(pack, part, play);
    // The tag is copied into the play so GetCurrentAnimTag can answer without a lookup; with no
    // anim record it is 0.
    play.m_iTag = record != nullptr ? record->m_iTag : 0;
    tFrame const* const first = FrameOf(pack, part, play);
    // A part without anims, or an anim without frames, has nothing to play or show.
    play.m_bPlaying = first != nullptr;
    if (first == nullptr) {
        return;
    }
    // No frame left behind: the quad is made, or given the first frame's page afresh.
    ShowFrame(pack, play, nullptr, first);
    // The play's tilt origin goes to the instance's parts and the parts are placed again, so the
    // new first frame is laid out before the next Update.
    SetTiltOriginOfParts(instance, pack, play.m_vTiltOrigin);
    SetPosOfParts(instance, pack);
}

// Each part gets the same index. A part with fewer anims prints and keeps its current anim, unless
// it has no anims at all.
void SpriteManager::SetAnimIndex(unsigned const handle, unsigned const anim) {
    unsigned const parts = GetParts(handle);
    for (unsigned part = 0; part < parts; ++part) {
        SetPartAnimIndex(handle, part, anim);
    }
}

// Each part searches its own list, so the same name may land on a different index in each part. A
// null pack or null name does nothing.
void SpriteManager::SetAnim(unsigned const handle, char const* const name) {
    tXML const* const pack = PackOf(handle);
    for (unsigned part = 0; pack != nullptr && name != nullptr && part < pack->m_lParts.m_uiCount;
         ++part) {
        int const anim = FindAnimByName(pack->m_lParts[part], name);
        if (anim < 0) {
            DebugPrintf("Sprite %s: part %s has no anim %s\n", pack->m_sName,
                        pack->m_lParts[part]->m_sName, name);
            continue;
        }
        SetPartAnimIndex(handle, part, static_cast<unsigned>(anim));
    }
}

// Only part 0's list is searched for the tag. The match is then applied to every part by name, so
// parts must share anim names for a tag to reach them.
void SpriteManager::SetAnim(unsigned const handle, unsigned const tag) {
    tXML const* const pack = PackOf(handle);
    if (pack == nullptr || pack->m_lParts.m_uiCount == 0) {
        return;
    }
    // The later of two anims with the tag wins.
    Wug::List<tAnim*> const& anims = pack->m_lParts[0]->m_lAnims;
    // Example: if anims 1 and 4 both carry tag 5, the search starts at the end and stops at 4. A
    // match with a null or empty name ends the search without changing anything.
    for (unsigned a = anims.m_uiCount; a-- > 0;) {
        if (anims[a]->m_iTag == static_cast<int>(tag)) {
            char const* const name = anims[a]->m_sName;
            if (name != nullptr && name[0] != '\0') {
                SetAnim(handle, name);
            }
            return;
        }
    }
}

// Each event's script text is passed to the interpreter singleton with a null second argument, in
// list order. With no interpreter nothing runs and the list is ignored.
void SpriteManager::RunScripts(Wug::List<tEvent*> const& scripts) const {
    Interpreter const* const interpreter = Interpreter::m_pInstance;
    for (unsigned i = 0; interpreter != nullptr && i < scripts.m_uiCount; ++i) {
        interpreter->Call(scripts[i]->m_sScript, nullptr);
    }
}

// Handles one crossing of an anim end, in the direction given by forwards. It returns false only
// when the instance was destroyed. The stopped out-parameter tells the caller to settle on an end
// frame.
bool SpriteManager::PassEnd(unsigned const handle, unsigned const part, tAnim const& anim,
                            bool const forwards, bool& stopped) {
    tPlay& play = FindInstance(handle)->m_lPlays[part];
    Fixed const duration = PlayDuration(anim.m_fDuration);
    if (anim.m_bLoop) {
        // Wraps by one whole duration. With duration 1, a time of 1.25 becomes 0.25 going
        // forwards, and -0.25 becomes 0.75 going backwards.
        play.m_fTime += forwards ? -duration : duration;
        TriggerCallbacks(handle, static_cast<int>(play.m_uiAnim), kEventLooped);
        return true;
    }
    // A non-looping anim without self-destruct stops at time 0. That ends AdvancePart's wrap loop,
    // because 0 is neither below 0 nor at the duration.
    if (!anim.m_bDestruct) {
        play.m_bPlaying = false;
        play.m_fTime = 0;
        stopped = true;
        TriggerCallbacks(handle, static_cast<int>(play.m_uiAnim), kEventStopped);
        return true;
    }
    // The destroyed event fires before Destroy, so callbacks still see a live instance.
    TriggerCallbacks(handle, static_cast<int>(play.m_uiAnim), kEventDestroyed);
    Destroy(handle);
    return false;
}

// Moves one part's time on by dt, handling any end crossings, then changes frame and runs frame
// scripts. It returns whether the instance still exists, and Update stops its part loop when it
// gets false.
bool SpriteManager::AdvancePart(unsigned const handle, unsigned const part, Fixed const dt) {
    tXML const* const pack = PackOf(handle);
    tPlay* play = &FindInstance(handle)->m_lPlays[part];
    tAnim const* const anim = AnimOf(pack, part, *play);
    if (anim == nullptr || anim->m_lFrames.m_uiCount == 0) {
        return true;
    }
    // Snapshot of the anim-set counter, so a set made from a callback or script can be detected
    // afterwards.
    unsigned const sets = m_uiAnimSets;
    // A callback or script may end the instance or set another anim on it; either ends this
    // part's advance, the new anim keeping the frame it starts with.
    auto const interrupted = [this, handle, sets]() {
        return !IsLive(handle) || m_uiAnimSets != sets;
    };
    Fixed const duration = PlayDuration(anim->m_fDuration);
    // Negative speed runs time backwards, and PassEnd is then called with forwards false.
    play->m_fTime += dt * play->m_fSpeed;
    bool stopped = false;
    // A loop rather than a single check, because one large step can cross several ends. Example:
    // with duration 1 and time 2.5, a looping anim wraps twice to 0.5.
    while (play->m_fTime >= duration || play->m_fTime < 0) {
        if (!PassEnd(handle, part, *anim, play->m_fTime >= duration, stopped)) {
            return false;
        }
        if (interrupted()) {
            return IsLive(handle);
        }
        // The play is fetched again after callbacks ran instead of trusting the earlier pointer.
        play = &FindInstance(handle)->m_lPlays[part];
    }

    unsigned const count = anim->m_lFrames.m_uiCount;
    unsigned next = 0;
    if (stopped) {
        // A stop leaves time at 0, so the frame comes from the direction of play: the last frame
        // when speed is zero or more, the first when it is negative.
        next = play->m_fSpeed >= 0 ? count - 1 : 0;
    } else {
        // Time maps linearly onto frames and is clamped to the list. Example: 4 frames, duration
        // 1, time 0.6 gives 2.4, which ToInt turns into frame 2.
        int const frame = ((Fixed(static_cast<int>(count)) * play->m_fTime) / duration).ToInt();
        next = frame < 0 ? 0 : (static_cast<unsigned>(frame) >= count ? count - 1 : frame);
    }
    // Staying on the same frame runs no scripts and does no texture work.
    if (next == play->m_uiFrame) {
        return true;
    }
    tFrame const* const from = FrameOf(pack, part, *play);
    // The anim stores indices into the pack-wide frame list, not frame records.
    tFrame const* const to = pack->m_lFrames[anim->m_lFrames[next]];
    // Leaving a frame runs its exit scripts; entering one runs its enter scripts.
    if (from != nullptr) {
        RunScripts(from->m_lExit);
    }
    RunScripts(to->m_lEnter);
    // If a script set another anim or destroyed the instance, this frame is neither shown nor
    // recorded.
    if (interrupted()) {
        return IsLive(handle);
    }
    tInstance* const instance = FindInstance(handle);
    play = &instance->m_lPlays[part];
    // Passing the old frame lets ShowFrame skip the texture change when both frames share a page.
    ShowFrame(pack, *play, from, to);
    play->m_uiFrame = next;
    SetTiltOriginOfParts(instance, pack, play->m_vTiltOrigin);
    return true;
}

void SpriteManager::Update(unsigned const handle, Fixed const dt) {
    tInstance* instance = FindInstance(handle);
    if (instance == nullptr) {
        return;
    }
    // An attached sprite's position is copied in before any part advances.
    if (instance->m_pSprite != nullptr) {
        Sprite const* const sprite = instance->m_pSprite;
        SetPos(handle, sprite->m_fX, sprite->m_fY, sprite->m_fZ);
    }
    // Only playing parts advance. The instance is fetched again after each part, because scripts
    // and callbacks run inside AdvancePart.
    for (unsigned part = 0; part < instance->m_lPlays.m_uiCount; ++part) {
        if (instance->m_lPlays[part].m_bPlaying && !AdvancePart(handle, part, dt)) {
            return;
        }
        instance = FindInstance(handle);
    }
    // Placed again at the end so parts whose frame changed this update are positioned for the new
    // frame.
    SetPos(handle, instance->m_fX, instance->m_fY, instance->m_fZ);
}

// Status is a fraction of each part's play duration. Example: 0.5 with a duration of 2 gives time
// 1. A status of 1 or more, or below 0, goes through the end rules in the zero-time Update that
// follows, so it may wrap, stop or destroy.
void SpriteManager::SetAnimStatus(unsigned const handle, Fixed const status) {
    tInstance* const instance = FindInstance(handle);
    if (instance == nullptr) {
        return;
    }
    tXML const* const pack = PackOf(handle);
    for (unsigned part = 0; part < instance->m_lPlays.m_uiCount; ++part) {
        tPlay& play = instance->m_lPlays[part];
        tAnim const* const anim = AnimOf(pack, part, play);
        if (anim != nullptr) {
            play.m_fTime = status * PlayDuration(anim->m_fDuration);
        }
    }
    // A zero step picks the frame for the new time and runs its frame scripts without moving time
    // on.
    Update(handle, 0);
}

// Reads part 0 only. It returns time divided by play duration, or 0 when there is no instance, no
// part or no anim.
Fixed SpriteManager::GetAnimStatus(unsigned const handle) const {
    tInstance const* const instance = FindInstance(handle);
    if (instance == nullptr || instance->m_lPlays.m_uiCount == 0) {
        return 0;
    }
    tPlay const& play = instance->m_lPlays[0];
    tAnim const* const anim = AnimOf(PackOf(handle), 0, play);
    return anim != nullptr ? play.m_fTime / PlayDuration(anim->m_fDuration) : Fixed();
}

// The same factor goes to every part. A negative factor plays backwards.
void SpriteManager::SetAnimSpeedFactor(unsigned const handle, Fixed const factor) {
    tInstance* const instance = FindInstance(handle);
    for (unsigned part = 0; instance != nullptr && part < instance->m_lPlays.m_uiCount; ++part) {
        instance->m_lPlays[part].m_fSpeed = factor;
    }
}

// Writes the duration into the anim record of the handle's pack, not into the play, so every later
// lookup of that anim through the pack sees it. Out-of-range part or anim indices are ignored.
void SpriteManager::SetAnimDuration(Fixed const duration, unsigned const handle,
                                    unsigned const anim, unsigned const part) {
    tXML const* const pack = PackOf(handle);
    if (pack != nullptr && part < pack->m_lParts.m_uiCount &&
        anim < pack->m_lParts[part]->m_lAnims.m_uiCount) {
        pack->m_lParts[part]->m_lAnims[anim]->m_fDuration = duration;
    }
}

// Returns the stored duration rather than PlayDuration of it, or 0 for an unknown handle, part or
// anim.
Fixed SpriteManager::GetAnimDuration(unsigned const handle, unsigned const anim,
                                     unsigned const part) const {
    tXML const* const pack = PackOf(handle);
    if (pack != nullptr && part < pack->m_lParts.m_uiCount &&
        anim < pack->m_lParts[part]->m_lAnims.m_uiCount) {
        return pack->m_lParts[part]->m_lAnims[anim]->m_fDuration;
    }
    return 0;
}

// Looks at part 0 only.
bool SpriteManager::IsPlaying(unsigned const handle) const {
    tInstance const* const instance = FindInstance(handle);
    return instance != nullptr && instance->m_lPlays.m_uiCount != 0 &&
           instance->m_lPlays[0].m_bPlaying;
}

bool SpriteManager::IsLooping(unsigned const handle, unsigned const part) const {
    tInstance const* const instance = FindInstance(handle);
    if (instance == nullptr || part >= instance->m_lPlays.m_uiCount) {
        return false;
    }
    tAnim const* const anim = AnimOf(PackOf(handle), part, instance->m_lPlays[part]);
    return anim != nullptr && anim->m_bLoop;
}

bool SpriteManager::HasAnimationFinished(unsigned const handle, unsigned const part) const {
    tInstance const* const instance = FindInstance(handle);
    if (instance == nullptr || part >= instance->m_lPlays.m_uiCount) {
        return false;
    }
    tPlay const& play = instance->m_lPlays[part];
    tAnim const* const anim = AnimOf(PackOf(handle), part, play);
    // True only while still playing on the last frame. A non-looping anim that has stopped has its
    // playing flag cleared, so it then reports false.
    return play.m_bPlaying && anim != nullptr && play.m_uiFrame + 1 == anim->m_lFrames.m_uiCount;
}

// These getters return 0 for an unknown handle or part, which looks the same as index 0 or tag 0.
unsigned SpriteManager::GetCurrentAnim(unsigned const handle, unsigned const part) const {
    tInstance const* const instance = FindInstance(handle);
    return instance != nullptr && part < instance->m_lPlays.m_uiCount
               ? instance->m_lPlays[part].m_uiAnim
               : 0;
}

unsigned SpriteManager::GetCurrentFrame(unsigned const handle, unsigned const part) const {
    tInstance const* const instance = FindInstance(handle);
    return instance != nullptr && part < instance->m_lPlays.m_uiCount
               ? instance->m_lPlays[part].m_uiFrame
               : 0;
}

unsigned SpriteManager::GetLastFrame(unsigned const handle, unsigned const part) const {
    tInstance const* const instance = FindInstance(handle);
    if (instance == nullptr || part >= instance->m_lPlays.m_uiCount) {
        return 0;
    }
    tAnim const* const anim = AnimOf(PackOf(handle), part, instance->m_lPlays[part]);
    // The last frame index is count - 1, or 0 for an anim with no frames.
    return anim != nullptr && anim->m_lFrames.m_uiCount != 0 ? anim->m_lFrames.m_uiCount - 1 : 0;
}

int SpriteManager::GetCurrentAnimTag(unsigned const handle, unsigned const part) const {
    tInstance const* const instance = FindInstance(handle);
    return instance != nullptr && part < instance->m_lPlays.m_uiCount
               ? instance->m_lPlays[part].m_iTag
               : 0;
}

Walk* SpriteManager::GetCurrentWalk(unsigned const handle, unsigned const part) const {
    tInstance const* const instance = FindInstance(handle);
    if (instance == nullptr || part >= instance->m_lPlays.m_uiCount) {
        return nullptr;
    }
    tAnim const* const anim = AnimOf(PackOf(handle), part, instance->m_lPlays[part]);
    return anim != nullptr ? anim->m_pWalk : nullptr;
}

// The record is allocated here and held by the instance's list until UnregisterAnimCallback
// deletes it. Duplicate registrations are kept, and each one fires.
void SpriteManager::RegisterAnimCallback(unsigned const handle, AnimCallback const function,
                                         unsigned const mask, void* const user) {
    tInstance* const instance = FindInstance(handle);
    if (instance != nullptr) {
        instance->m_lCallbacks.PushBack(new tCallback{mask, function, user});
    }
}

// All three of function, mask and user must match exactly, and only the first matching record is
// removed and freed.
void SpriteManager::UnregisterAnimCallback(unsigned const handle, AnimCallback const function,
                                           unsigned const mask, void* const user) {
    tInstance* const instance = FindInstance(handle);
    if (instance == nullptr) {
        return;
    }
    for (Wug::ListIterator it = instance->m_lCallbacks.First(); !it.IsEnd(); ++it) {
        tCallback* const record = static_cast<tCallback*>(*it);
        if (record->m_pFunction == function && record->m_uiMask == mask &&
            record->m_pUser == user) {
            instance->m_lCallbacks.Remove(it);
            delete record;
            return;
        }
    }
}

void SpriteManager::TriggerCallbacks(unsigned const handle, int const anim, unsigned const events) {
    tInstance* const instance = FindInstance(handle);
    if (instance == nullptr) {
        return;
    }
    // The next record is taken before each call, so a callback may unregister itself.
    for (Wug::ListIterator it = instance->m_lCallbacks.First(); !it.IsEnd();) {
        tCallback const* const record = static_cast<tCallback*>(*it);
        ++it;
        // A record fires when any bit of its mask is in the event set. For example, a mask holding
        // both looped and stopped fires on either event.
        if ((record->m_uiMask & events) != 0) {
            record->m_pFunction(handle, anim, record->m_pUser, events);
            // Stops at once if a callback destroyed the instance, since the list belonged to it.
            if (!IsLive(handle)) {
                return;
            }
        }
    }
}

}  // namespace gfx
