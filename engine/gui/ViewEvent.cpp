// Layout events: reading "event" elements into handlers, firing events on a view and its
// children, and the actions (controller calls, animations, properties, passing events on).
#include "gui/View.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "LayoutText.h"
#include "gui/ViewController.h"
#include "xml/Element.h"

namespace gui {

using layout::DataOf;
using layout::Is;
using layout::NameOf;

// Gives messages something to print for a view without a name: the empty literal instead of a null
// name.
char const* layout::NameOf(View const* const view) {
    return view->GetName() != nullptr ? view->GetName() : "";
}

namespace {

// Handlers that fire events (trigger_event, send_event) may fire each other in a circle, or
// fan out to ever more firings; past either bound, within one firing from outside the
// handlers, the firings are dropped (and reported once) instead of exhausting the stack or the
// frame.
constexpr int kMaxChainDepth = 16;
// MayChain counts each trigger_event and send_event firing against these bounds. TriggerEvent
// clears the firing count, and re-arms the single report, once the outermost firing returns.
constexpr int kMaxChainFirings = 256;

// The argument type depends on the first character alone. "12", "-3" and ".5" are numbers; "red"
// and "true" are strings.
bool IsNumberStart(char const ch) {
    return (ch >= '0' && ch <= '9') || ch == '-' || ch == '.';
}

struct tAction {
    char const* m_sWord;
    Event::eAction m_eAction;
};

// A word missing from this table leaves the action at kNone. The event is still stored and answers
// its names, but firing it does nothing.
constexpr tAction kActions[] = {
    {"call", Event::kCall},
    {"set", Event::kSet},
    {"add_anim", Event::kAddAnim},
    {"remove_all_anims", Event::kRemoveAllAnims},
    {"trigger_event", Event::kTriggerEvent},
    {"send_event", Event::kSendEvent},
};

// The "type" text split at commas into the event's names; names past the eighth are dropped.
void ReadNames(View const* const view, Event* const event, char const* const type) {
    // The type text is copied into a writable buffer the size of the raw event's type field, and
    // tokenize walks that copy.
    char names[View::RawEvent::kTypeSize];
    str::cpy(names, sizeof(names), type);
    char* cursor = names;
    char* name = nullptr;
    while (cursor != nullptr) {
        str::tokenize(",", cursor, name);
        // The check comes before the store, so with nine names the first eight are kept and the
        // message names the ninth.
        if (event->m_iNameCount == Event::kMaxNames) {
            DebugPrintf(
                "gui::View: an event on \"%s\" has more than %d names; \"%s\" and later "
                "are ignored\n",
                NameOf(view), Event::kMaxNames, name);
            return;
        }
        str::cpy(event->m_aNames[event->m_iNameCount++], Event::kNameSize, name);
    }
}

// The "do" text: the action word, the name of a call or set, then up to 16 arguments.
void ReadAction(View const* const view, Event* const event, char const* const action) {
    char words[View::RawEvent::kDoSize];
    str::cpy(words, sizeof(words), action);
    char* cursor = words;
    char* word = nullptr;
    // Spaces, parentheses and commas all separate words, and empty tokens between them are
    // skipped. For example, "call open(menu, 2)" gives "call", "open", "menu" and "2".
    auto next = [&cursor, &word]() {
        while (cursor != nullptr) {
            if (str::tokenize(" (,)", cursor, word) > 0) {
                return true;
            }
        }
        return false;
    };
    // An empty or all-separator "do" leaves the action at kNone with no arguments.
    if (!next()) {
        return;
    }
    for (tAction const& known : kActions) {
        if (Is(word, known.m_sWord)) {
            event->m_iAction = known.m_eAction;
        }
    }
    // Only call and set take a name before their arguments. Every other action treats all the
    // following words as arguments, so "add_anim fade pulse" gives two string arguments.
    if (event->m_iAction == Event::kCall || event->m_iAction == Event::kSet) {
        if (!next()) {
            DebugPrintf(
                "gui::View: \"%s\" on \"%s\" names no function or property; it does "
                "nothing\n",
                action, NameOf(view));
            event->m_iAction = Event::kNone;
            return;
        }
        // The word points into the local buffer, which dies on return, so the name is duplicated.
        event->m_sFunction = str::dup(word);
    }
    // Arguments are gathered in a fixed local array and then copied into a heap array of exactly
    // the count found.
    Param params[Event::kMaxParams];
    int count = 0;
    while (next()) {
        if (count == Event::kMaxParams) {
            DebugPrintf(
                "gui::View: \"%s\" on \"%s\" has more than %d arguments; the rest are "
                "ignored\n",
                action, NameOf(view), Event::kMaxParams);
            break;
        }
        Param& param = params[count++];
        bool const number = IsNumberStart(word[0]);
        param.m_iType = number ? Param::kNumber : Param::kString;
        // A number has no text and a string has a zero value, so Event::Text gives null for a
        // numeric argument.
        param.m_sText = number ? nullptr : str::dup(word);
        param.m_fValue = number ? layout::ReadDecimal(word) : math::Fixed(0);
    }
    // With no arguments, m_pParams stays null; Text guards it only through the count.
    if (count != 0) {
        event->m_pParams = new Param[count];
        for (int i = 0; i < count; ++i) {
            event->m_pParams[i] = params[i];
        }
    }
    event->m_iParamCount = count;
}

}  // namespace

// A linear, exact comparison over the event's stored names.
bool Event::Answers(char const* const name) const {
    for (int i = m_iNameCount - 1; i >= 0; --i) {
        if (str::cmp(m_aNames[i], name) == 0) {
            return true;
        }
    }
    return false;
}

// Null past the last argument, and for a numeric argument.
char const* Event::Text(int const i) const {
    return i < m_iParamCount ? m_pParams[i].m_sText : nullptr;
}

void View::ParseEventsFromXml(xml::Element* const element) {
    for (xml::Element* child = element->IterateChildren(nullptr, "event"); child != nullptr;
         child = element->IterateChildren(child, "event")) {
        char const* const type = child->GetAttribute("type");
        char const* const action = child->GetAttribute("do");
        if (type == nullptr || action == nullptr) {
            DebugPrintf("gui::View: an event without \"type\" or \"do\" on \"%s\" is skipped\n",
                        NameOf(this));
            continue;
        }
        // The counts, action and pointers must start at zero, kNone and null before ReadNames and
        // ReadAction add to them.
        Event* const event = new Event;
        event->m_iNameCount = 0;
        event->m_iAction = Event::kNone;
        event->m_iParamCount = 0;
        event->m_pParams = nullptr;
        event->m_sFunction = nullptr;
        RawEvent* const raw = new RawEvent;
        str::cpy(raw->m_sType, sizeof(raw->m_sType), type);
        str::cpy(raw->m_sDo, sizeof(raw->m_sDo), action);
        ReadNames(this, event, type);
        ReadAction(this, event, action);
        // Events and raw events are pushed together, so the i-th raw event holds the attribute
        // text of the i-th event.
        m_lEvents.PushBack(event);
        m_lRawEvents.PushBack(raw);
    }
}

View::RawEvent const* View::GetRawEvent(unsigned i) const {
    // i counts down as the iterator advances; the entry reached at zero is returned. An index past
    // the end gives null.
    for (Wug::ListIterator it = m_lRawEvents.First(); !it.IsEnd(); ++it, --i) {
        if (i == 0) {
            return DataOf<RawEvent>(it);
        }
    }
    return nullptr;
}

// The event type is mapped to its name and fired with force 1, so it runs even on a disabled view.
// A type missing from the table fires nothing.
void View::TriggerEvent(EEventType const type, bool const recursive) {
    static struct {
        EEventType m_eType;
        char const* m_sName;
    } const kNames[] = {
        {kEventOnCreate, s_strEvtOnCreate}, {kEventOnTouch, s_strEvtOnTouch},
        {kEventOnDown, s_strEvtOnDown},     {kEventOnUp, s_strEvtOnUp},
        {kEventOnLeave, s_strEvtOnLeave},
    };
    for (auto const& entry : kNames) {
        if (entry.m_eType == type) {
            TriggerEvent(entry.m_sName, recursive, 1);
        }
    }
}

void View::TriggerEvent(char const* const name, bool const recursive, int const force) {
    // A force of zero or less respects the disabled flag. For example, "trigger_event(on_show, 0)"
    // on a disabled view does nothing.
    if (name == nullptr || (force <= 0 && m_bDisabled)) {
        return;
    }
    Dispatch const dispatch;
    // The depth counts nested firings. Only when the outermost one returns are the chain bounds
    // reset, so they apply per firing from outside the handlers.
    ++s_iEventDepth;
    RunHandlers(name, recursive);
    if (--s_iEventDepth == 0) {
        s_iChainFirings = 0;
        s_bChainReported = false;
    }
}

// Every handler answering the name runs, in list order. The first one that destroys the view stops
// the rest and keeps the children from firing.
void View::RunHandlers(char const* const name, bool const recursive) {
    for (Wug::ListIterator it = m_lEvents.First(); !it.IsEnd(); ++it) {
        Event const* const event = DataOf<Event>(it);
        if (event->Answers(name) && !RunAction(event, recursive)) {
            return;
        }
    }
    if (recursive) {
        // Children are fired with force 1, so a disabled child still runs its handlers.
        ForEachChild([name](View* const child) { child->TriggerEvent(name, true, 1); });
    }
}

bool View::MayChain(char const* const name) const {
    // Depth is checked before the caller raises it, so up to sixteen chained firings can nest.
    if (s_iChainDepth < kMaxChainDepth && s_iChainFirings < kMaxChainFirings) {
        ++s_iChainFirings;
        return true;
    }
    if (!s_bChainReported) {
        DebugPrintf(
            "gui::View: the handlers of \"%s\" fire events more than %d deep or %d times; "
            "\"%s\" and the firings after it are dropped\n",
            NameOf(this), kMaxChainDepth, kMaxChainFirings, name != nullptr ? name : "");
        s_bChainReported = true;
    }
    return false;
}

// False once the view is destroyed.
bool View::RunAction(Event const* const event, bool const recursive) {
    switch (event->m_iAction) {
        case Event::kCall:
            if (ViewController* const controller = GetController()) {
                // The controller's result is ignored; with no controller the call is dropped.
                controller->Call(event->m_sFunction, event->m_pParams, event->m_iParamCount);
            }
            break;
        case Event::kAddAnim:
            for (int i = 0; i < event->m_iParamCount; ++i) {
                // Each argument is looked up by its text as an animation name.
                AddAnimation(FindAnim(event->Text(i)));
            }
            break;
        case Event::kRemoveAllAnims:
            RemoveAllAnimations();
            break;
        case Event::kSet:
            SetProperty(event);
            break;
        case Event::kTriggerEvent:
            // One argument is the event name; a second gives the force through its integer part.
            // Any other count fires nothing.
            if ((event->m_iParamCount == 1 || event->m_iParamCount == 2) &&
                MayChain(event->Text(0))) {
                int const force = event->m_iParamCount == 2
                                      ? layout::IntegerPart(event->m_pParams[1].m_fValue)
                                      : 1;
                ++s_iChainDepth;
                TriggerEvent(event->Text(0), recursive, force);
                --s_iChainDepth;
            }
            break;
        case Event::kSendEvent:
            // The limit is counted against the event name, the second argument.
            if (MayChain(event->Text(1))) {
                ++s_iChainDepth;
                SendEvent(event, recursive);
                --s_iChainDepth;
            }
            break;
        default:
            break;
    }
    return !IsDestroyed();
}

void View::SendEvent(Event const* const event, bool const recursive) {
    char const* const target = event->Text(0);
    char const* const name = event->Text(1);
    if (target == nullptr || name == nullptr) {
        DebugPrintf("gui::View: send_event on \"%s\" needs a target and an event name\n",
                    NameOf(this));
        return;
    }
    // The optional third argument gives the force, 1 by default. For example, "send_event(root,
    // reset)" fires reset on the true root with force 1.
    int const force =
        event->m_iParamCount > 2 ? layout::IntegerPart(event->m_pParams[2].m_fValue) : 1;
    View* receiver = nullptr;
    if (str::cmp(target, "parent") == 0) {
        // For the root, m_pParent is null and the event goes nowhere.
        receiver = m_pParent;
    } else if (str::cmp(target, "root") == 0) {
        receiver = GetTrueRoot();
    } else {
        // Any other target is a name: the true root if it carries that name, else a subview found
        // from the root.
        View* const root = GetTrueRoot();
        receiver = root->GetName() != nullptr && str::cmp(root->GetName(), target) == 0
                       ? root
                       : root->GetSubview(target);
    }
    if (receiver != nullptr) {
        receiver->TriggerEvent(name, recursive, force);
    }
}

void View::SetProperty(Event const* const event) {
    char const* const property = event->m_sFunction;
    Param const* const params = event->m_pParams;
    int const count = event->m_iParamCount;
    struct tProperty {
        char const* m_sName;
        int m_iArguments;  // the arguments it reads
    };
    static tProperty const kProperties[] = {
        {"color", 3}, {"scale", 1}, {"rotate", 1}, {"fade", 1}, {"disable", 1}, {"visible", 1},
    };
    // Only a known property is checked for its argument count. An unknown one passes this loop,
    // matches no branch below, and changes nothing.
    for (tProperty const& known : kProperties) {
        if (Is(property, known.m_sName) && count < known.m_iArguments) {
            DebugPrintf("gui::View: set %s on \"%s\" needs %d arguments, has %d\n", property,
                        NameOf(this), known.m_iArguments, count);
            return;
        }
    }
    if (Is(property, "color")) {
        // Colour arguments are 0–255 values, so "set color(255, 0, 0)" gives r 1, g 0, b 0.
        m_color.r = params[0].m_fValue / 255;
        m_color.g = params[1].m_fValue / 255;
        m_color.b = params[2].m_fValue / 255;
        ColorChanged();
    } else if (Is(property, "scale")) {
        m_vScale.x = params[0].m_fValue;
        // With one argument both axes take it; only exactly two arguments scale the axes
        // separately.
        m_vScale.y = count == 2 ? params[1].m_fValue : params[0].m_fValue;
    } else if (Is(property, "rotate")) {
        m_vRotation.z = layout::DegreesToRadians(params[0].m_fValue);
    } else if (Is(property, "fade")) {
        // Unlike the colour, fade is taken as given, not divided by 255.
        m_color.a = params[0].m_fValue;
        ColorChanged();
    } else if (Is(property, "disable")) {
        m_bDisabled = params[0].m_fValue > 0;
    } else if (Is(property, "visible")) {
        // A numeric argument has no text, so only the word "true" makes the view visible.
        m_bVisible = Is(params[0].m_sText, "true");
    }
}

}  // namespace gui
