// The parsed form of a layout's "event" elements: the event names a handler answers, its action
// and the action's arguments.
#pragma once

#include "math/Fixed.h"

namespace gui {

// One argument of a handler's action.
struct Param {
    enum eType {
        kNumber = 0,
        kString = 1,
        kNone = 2,
    };

    int m_iType;
    char* m_sText;         // strings only; owned by the event
    math::Fixed m_fValue;  // numbers only
};

// One "event" element, owned by its view.
struct Event {
    static constexpr int kMaxNames = 8;
    static constexpr unsigned kNameSize = 32;  // 31 characters of a name are kept
    static constexpr int kMaxParams = 16;

    enum eAction {
        kCall = 0,
        kAddAnim = 1,
        kRemoveAllAnims = 2,
        kSet = 3,
        kTriggerEvent = 4,
        kSendEvent = 5,
        kNone = 6,
    };

    char m_aNames[kMaxNames][kNameSize];
    int m_iNameCount;
    int m_iAction;  // eAction
    int m_iParamCount;
    Param* m_pParams;   // heap array of exactly m_iParamCount, null when there are none
    char* m_sFunction;  // the function of a call or the property of a set; else null

    // Whether one of the names equals name exactly.
    bool Answers(char const* name) const;
    // The text of argument i when it is a string, else null.
    char const* Text(int i) const;
};

// The events that the second form of View::TriggerEvent fires.
enum EEventType {
    kEventOnCreate = 1,
    kEventOnTouch = 2,
    kEventOnDown = 4,
    kEventOnUp = 8,
    kEventOnLeave = 16,
};

}  // namespace gui
