// The events file: an activator's elements expanded into the event manager's queue, its fact
// screen into the layered slot, and its world messages. The file is opened and parsed afresh on
// every expansion; the built events copy what they keep.
#include "base/Debug.h"
#include "base/Str.h"
#include "events/Briefing.h"
#include "events/Debriefing.h"
#include "events/Derby.h"
#include "events/DragMatch.h"
#include "events/Event.h"
#include "events/EventManager.h"
#include "events/Fact.h"
#include "events/Goto.h"
#include "events/ScratchMatch.h"
#include "events/SupplyDeliver.h"
#include "events/TimeQandA.h"
#include "events/TreasureHunt.h"
#include "io/IO_File.h"
#include "shell/GameData.h"
#include "xml/Document.h"

namespace {

// The element that names a kind; children of events match their names exactly.
constexpr char kType[] = "type";
// Attribute names read from activators and event elements, compared exactly by str::cmp.
constexpr char kName[] = "name";
constexpr char kVo[] = "vo";
constexpr char kCharacter[] = "character";
constexpr char kMood[] = "mood";

// Pairs a child element's name with the index handed to the event, so one table lookup replaces a
// branch per name.
struct NamedChild {
    char const* m_sName;
    unsigned m_uiIndex;
};

// The index picks the fact's dialog list: AddFactLine and SetFactImage send 1 to set 1, 2 to set 2
// and anything else to set 3.
constexpr NamedChild kFactLines[] = {{"dialog_01", 1}, {"dialog_02", 2}, {"dialog_03", 3}};
constexpr NamedChild kFactImages[] = {
    {"dialog_01_image", 1}, {"dialog_02_image", 2}, {"dialog_03_image", 3}};
// The indices are eDebriefingList values stored as unsigned and cast back in
// ParseDebriefingFromXml.
constexpr NamedChild kDebriefingLines[] = {
    {"start_dialog", EventManager::kDebriefingStart},
    {"end_dialog_set01", EventManager::kDebriefingEndSet01},
    {"end_dialog_set02", EventManager::kDebriefingEndSet02}};
// Types routed to ParseMinigameFromXml. Each name here needs a matching branch in NewMinigame, or
// NewMinigame returns null for it.
constexpr char const* kMinigameTypes[] = {"drag_match", "scratch_match", "supply_deliver",
                                          "time_q_a"};

// Linear scan that returns the first entry whose name matches exactly. It returns null for any
// other name, so callers ignore children not in the table.
template <std::size_t N>
NamedChild const* FindNamed(NamedChild const (&table)[N], char const* const name) {
    for (NamedChild const& entry : table) {
        if (str::cmp(entry.m_sName, name) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

// True only for an exact match with one of the kMinigameTypes names.
bool IsMinigameType(char const* const type) {
    for (char const* const minigame : kMinigameTypes) {
        if (str::cmp(minigame, type) == 0) {
            return true;
        }
    }
    return false;
}

// The pack's copy when a pack is active and it opens, else the title's; null when neither does.
// verbose writes the lookup's debug lines.
io::File* OpenEventsFile(bool const verbose) {
    GameData const* const data = GameData::s_pData;
    if (data != nullptr && data->m_szPackDir != nullptr) {
        if (verbose) {
            DebugPrintf("Loading events.xml from expansion\n");
        }
        // Receives the path OpenPackOrTitleFile builds; it is bounded by kPackPathSize.
        char path[EventManager::kPackPathSize];
        io::File* const file = data->OpenPackOrTitleFile(
            EventManager::kEventsFile, EventManager::kPackEventsFile, path, sizeof(path));
        if (file != nullptr) {
            return file;
        }
        if (verbose) {
            DebugPrintf("Cant find events.xml from expansion, loading from cart\n");
        }
    } else if (verbose) {
        DebugPrintf("Loading events.xml from cart\n");
    }
    // Reached when no pack is active or the pack lookup opened nothing.
    return io::File::Open(EventManager::kEventsFile, io::File::kReadBinary, false);
}

// The first activator of that name (exact) in the file's first top-level element; null when
// there is none. Activators without a name are passed over.
xml::Element const* FindActivator(xml::Document const& document, char const* const name) {
    // Only the children of the first top-level element are searched; later top-level elements are
    // never read.
    xml::Element const* const top = document.m_pRoot->m_pChild;
    if (top == nullptr || name == nullptr) {
        return nullptr;
    }
    // IterateChildren(nullptr) yields the first child, and passing the previous child yields the
    // next, ending with null.
    for (xml::Element const* activator = top->IterateChildren(nullptr); activator != nullptr;
         activator = top->IterateChildren(activator)) {
        char const* const activatorName = activator->GetAttribute(kName);
        if (activatorName == nullptr) {
            DebugPrintf("events.xml: an activator without a name is skipped\n");
            continue;
        }
        if (str::cmp(activatorName, name) == 0) {
            return activator;
        }
    }
    return nullptr;
}

}  // namespace

// Appends one event per child of the named activator. Returns false when the file, the activator
// or its children are missing, and true otherwise even if no child built an event.
bool EventManager::FindEvents(char const* const name, unsigned const dialogSet) {
    io::File* const file = OpenEventsFile(true);
    if (file == nullptr) {
        return false;
    }
    DebugPrintf("Parsing events.xml\n");
    // The parsed document lasts only until this function returns.
    xml::Document const document(file, kEventsFile);
    xml::Element const* const activator = FindActivator(document, name);
    if (activator == nullptr) {
        return false;
    }
    DebugPrintf("Activator Found: %s\n", name);
    if (activator->m_pChild == nullptr) {
        return false;
    }
    for (xml::Element const* element = activator->IterateChildren(nullptr); element != nullptr;
         element = activator->IterateChildren(element)) {
        ParseEventFromXml(element, dialogSet, name);
        // Starts the front event as soon as the queue holds exactly one event. For example, with
        // an empty queue and children fact then goto: after the fact the count is 1 and it is
        // entered; after the goto the count is 2 and nothing more starts. If the queue already
        // held events, nothing is entered here. A message child adds no event, so it leaves the
        // count unchanged.
        if (m_lEventQueue.GetCount() == 1) {
            Event* const front = static_cast<Event*>(*m_lEventQueue.First());
            if (!front->m_bActive) {
                front->Enter();
                PostDisableZoomIfFact();
            }
        }
    }
    return true;
}

// Builds only the activator's fact children, always with dialog set 1, into the layered slot. Each
// fact deletes the layered event before it, so with several facts the last one stays.
bool EventManager::FindLayeredEvent(char const* const name) {
    io::File* const file = OpenEventsFile(false);
    if (file == nullptr) {
        return false;
    }
    xml::Document const document(file, kEventsFile);
    xml::Element const* const activator = FindActivator(document, name);
    if (activator == nullptr || activator->m_pChild == nullptr) {
        return false;
    }
    for (xml::Element const* element = activator->IterateChildren(nullptr); element != nullptr;
         element = activator->IterateChildren(element)) {
        char const* const type = element->GetAttribute(kType);
        if (type != nullptr && str::cmp(type, "fact") == 0) {
            ParseFactFromXml(element, 1, name, true);
        }
    }
    return true;
}

// Dispatches on the exact type attribute. A missing type is logged, but an unknown type is dropped
// without a log line.
void EventManager::ParseEventFromXml(xml::Element const* const element, unsigned const dialogSet,
                                     char const* const name) {
    char const* const type = element->GetAttribute(kType);
    if (type == nullptr) {
        DebugPrintf("events.xml: an event of %s without a type is skipped\n", name);
    } else if (str::cmp(type, "fact") == 0) {
        ParseFactFromXml(element, dialogSet, name, false);
    } else if (str::cmp(type, "treasure_hunt") == 0) {
        ParseHuntFromXml(element);
    } else if (IsMinigameType(type)) {
        ParseMinigameFromXml(element, type);
    } else if (str::cmp(type, "briefing") == 0) {
        ParseBriefingFromXml(element);
    } else if (str::cmp(type, "debriefing") == 0) {
        ParseDebriefingFromXml(element);
    } else if (str::cmp(type, "goto") == 0) {
        ParseGotoFromXml(element);
    } else if (str::cmp(type, "derby") == 0) {
        ParseDerbyFromXml(element);
    } else if (str::cmp(type, "message") == 0) {
        ParseMessageFromXml(element);
    }
}

void EventManager::ParseFactFromXml(xml::Element const* const element, unsigned const dialogSet,
                                    char const* const name, bool const layered) {
    // Sets above 3 fall back to 1; 0 passes through unchanged. For example, 5 becomes 1, and 0
    // stays 0, which Fact::ChosenSet maps to -1, so no set picture or lines are used.
    unsigned const set = dialogSet <= 3 ? dialogSet : 1;
    Event* const fact =
        NewFact(set, name, element->GetAttribute("image"), element->GetAttribute("caption"));
    if (fact == nullptr) {
        return;
    }
    // Children matching neither table are ignored. A repeated picture name replaces the earlier
    // picture, while repeated line names append in order.
    for (xml::Element const* child = element->IterateChildren(nullptr); child != nullptr;
         child = element->IterateChildren(child)) {
        // A line or picture without its attribute adds nothing.
        if (NamedChild const* const line = FindNamed(kFactLines, child->m_pName)) {
            if (char const* const vo = child->GetAttribute(kVo)) {
                AddFactLine(fact, line->m_uiIndex, vo);
            }
        } else if (NamedChild const* const image = FindNamed(kFactImages, child->m_pName)) {
            if (char const* const picture = child->GetAttribute("image")) {
                SetFactImage(fact, image->m_uiIndex, picture);
            }
        }
    }
    // A normal fact joins the queue. A layered one first clears the current layered event, then
    // takes its place.
    if (!layered) {
        AddEvent(fact);
        return;
    }
    DeleteLayered(true);
    AddLayeredEvent(fact);
}

void EventManager::ParseHuntFromXml(xml::Element const* const element) {
    // "first_find" and "find_all" are recognised. Any other value, or none, is logged and hunts as
    // find_all.
    char const* const kind = element->GetAttribute("th_type");
    TreasureHunt::TH_TYPE type = TreasureHunt::TH_FIND_ALL;
    if (kind != nullptr && str::cmp(kind, "first_find") == 0) {
        type = TreasureHunt::TH_FIRST_FIND;
    } else if (kind == nullptr || str::cmp(kind, "find_all") != 0) {
        DebugPrintf("events.xml: a treasure_hunt of type %s hunts as find_all\n",
                    kind != nullptr ? kind : "(none)");
    }
    // A missing duration gives 0.
    char const* const duration = element->GetAttribute("duration");
    TreasureHunt* const hunt =
        new TreasureHunt(type, duration != nullptr ? str::toFlt(duration) : math::Fixed(0),
                         element->GetAttributeInt("logid"), element->GetAttributeInt("max_questions"));
    for (xml::Element const* child = element->IterateChildren(nullptr); child != nullptr;
         child = element->IterateChildren(child)) {
        char const* const name = child->m_pName;
        if (str::cmp(name, "dialog_start") == 0) {
            hunt->AddDialogToListStart(child->GetAttribute(kVo));
        } else if (str::cmp(name, "dialog_end") == 0) {
            hunt->AddDialogToListEnd(child->GetAttribute(kVo));
        } else if (str::cmp(name, "target") == 0) {
            char const* const dialog = child->GetAttribute("dialog");
            char const* const preDialog = child->GetAttribute("pre_dialog");
            // A named hotspot (flag false) takes precedence over hotspot_type (flag true), and
            // only a named hotspot carries the two secondary attributes. A target with neither is
            // dropped.
            if (char const* const hotspot = child->GetAttribute("hotspot")) {
                hunt->AddTargetToList(hotspot, false, dialog, preDialog,
                                      child->GetAttribute("secondary_01"),
                                      child->GetAttribute("secondary_02"));
            } else if (char const* const hotspotType = child->GetAttribute("hotspot_type")) {
                hunt->AddTargetToList(hotspotType, true, dialog, preDialog, nullptr, nullptr);
            }
        }
    }
    AddEvent(hunt);
}

// An id is required. It is copied into a local buffer of kMinigameIdSize before construction.
void EventManager::ParseMinigameFromXml(xml::Element const* const element, char const* const type) {
    char const* const id = element->GetAttribute("id");
    if (id == nullptr) {
        DebugPrintf("events.xml: a %s event without an id is skipped\n", type);
        return;
    }
    char gameId[kMinigameIdSize];
    str::cpy(gameId, sizeof(gameId), id);
    // The result goes to AddEvent even when NewMinigame returns null.
    AddEvent(NewMinigame(type, gameId, element->GetAttributeInt("logid")));
}

void EventManager::ParseBriefingFromXml(xml::Element const* const element) {
    DebugPrintf("Parsing Briefing Event from xml\n");
    DebugPrintf("Creating Briefing Class\n");
    Event* const briefing = NewBriefing();
    DebugPrintf("Done creating Briefing Class\n");
    if (briefing == nullptr) {
        return;
    }
    // Every child adds a line, whatever its name; a missing attribute is passed on as null.
    for (xml::Element const* child = element->IterateChildren(nullptr); child != nullptr;
         child = element->IterateChildren(child)) {
        AddBriefingLine(briefing, child->GetAttribute(kVo), child->GetAttribute(kCharacter),
                        child->GetAttribute(kMood));
    }
    AddEvent(briefing);
}

void EventManager::ParseDebriefingFromXml(xml::Element const* const element) {
    GameData const* const data = GameData::s_pData;
    // The balloon flag is true only when game data exists and its mode is kModeDerby.
    Event* const debriefing = NewDebriefing(data != nullptr && data->m_iGameMode == kModeDerby);
    if (debriefing == nullptr) {
        return;
    }
    for (xml::Element const* child = element->IterateChildren(nullptr); child != nullptr;
         child = element->IterateChildren(child)) {
        // Only start_dialog, end_dialog_set01 and end_dialog_set02 children add lines.
        if (NamedChild const* const line = FindNamed(kDebriefingLines, child->m_pName)) {
            AddDebriefingLine(debriefing, static_cast<eDebriefingList>(line->m_uiIndex),
                              child->GetAttribute(kVo), child->GetAttribute(kCharacter),
                              child->GetAttribute(kMood));
        }
    }
    AddEvent(debriefing);
}

void EventManager::ParseGotoFromXml(xml::Element const* const element) {
    // A missing dialog is no line, as "none" is; a missing target is a flight without a target,
    // which ends at its first frame.
    AddEvent(new Goto(
        element->GetAttribute("target"), m_plLandHotspots, element->GetAttribute("objective"),
        m_pVehicle, element->GetAttribute("objective_dialog"),
        element->GetAttribute("nearby_dialog"), element->GetAttribute("within_range_dialog"),
        element->GetAttribute("complete_dialog"), element->GetAttribute("image"),
        element->GetAttribute("image_vo")));
}

void EventManager::ParseDerbyFromXml(xml::Element const* const element) {
    // The balloons are picked now, from the land view open while the activator is expanded.
    AddEvent(new Derby(element->GetAttributeUInt("balloon_count"),
                       element->GetAttributeFlt("duration"), m_plLandHotspots, m_pVehicle));
}

// Posts the message at once during parsing instead of queuing an event.
void EventManager::ParseMessageFromXml(xml::Element const* const element) {
    char const* const message = element->GetAttribute("message");
    if (message == nullptr) {
        DebugPrintf("events.xml: a message event without a message is skipped\n");
        return;
    }
    PostMessage(message);
    // A param replaces the stored one, which is freed first. A message without a param leaves the
    // previous param in place.
    if (char const* const param = element->GetAttribute("param")) {
        delete[] m_sMessageParam;
        m_sMessageParam = str::dup(param);
    }
}

// These factories and adders work through Event*, and each adder static_casts back. So each adder
// must only receive an event made by its matching factory.
Event* EventManager::NewFact(unsigned const dialogSet, char const* const name,
                             char const* const image, char const* const caption) {
    return new Fact(dialogSet, name, image, caption);
}

// Any set other than 1 or 2, including 0 or above 3, goes to list 3.
void EventManager::AddFactLine(Event* const fact, unsigned const set, char const* const vo) {
    Fact* const screen = static_cast<Fact*>(fact);
    if (set == 1) {
        screen->AddDialogToList1(vo);
    } else if (set == 2) {
        screen->AddDialogToList2(vo);
    } else {
        screen->AddDialogToList3(vo);
    }
}

void EventManager::SetFactImage(Event* const fact, unsigned const set, char const* const image) {
    Fact* const screen = static_cast<Fact*>(fact);
    if (set == 1) {
        screen->AddImageToDialogSet1(image);
    } else if (set == 2) {
        screen->AddImageToDialogSet2(image);
    } else {
        screen->AddImageToDialogSet3(image);
    }
}

Event* EventManager::NewBriefing() {
    return new Briefing();
}

void EventManager::AddBriefingLine(Event* const briefing, char const* const vo,
                                   char const* const character, char const* const mood) {
    static_cast<Briefing*>(briefing)->AddDialogToList(vo, character, mood);
}

Event* EventManager::NewDebriefing(bool const balloon) {
    return new Debriefing(balloon);
}

// Any list value other than start or end set 1 goes to end set 2.
void EventManager::AddDebriefingLine(Event* const debriefing, eDebriefingList const list,
                                     char const* const vo, char const* const character,
                                     char const* const mood) {
    Debriefing* const screen = static_cast<Debriefing*>(debriefing);
    if (list == kDebriefingStart) {
        screen->AddDialogToStartList(vo, character, mood);
    } else if (list == kDebriefingEndSet01) {
        screen->AddDialogToEndSet01(vo, character, mood);
    } else {
        screen->AddDialogToEndSet02(vo, character, mood);
    }
}

// Exact names only. An unrecognised type is logged and yields null.
Event* EventManager::NewMinigame(char const* const type, char const* const id, int const logID) {
    if (str::cmp(type, "drag_match") == 0) {
        return new DragMatch(id, logID);
    }
    if (str::cmp(type, "scratch_match") == 0) {
        return new ScratchMatch(id, logID);
    }
    if (str::cmp(type, "time_q_a") == 0) {
        return new TimeQandA(id, logID);
    }
    if (str::cmp(type, "supply_deliver") == 0) {
        return new SupplyDeliver(id, logID);
    }
    DebugPrintf("events.xml: a %s event (%s) is skipped: that minigame is not built yet\n", type,
                id);
    return nullptr;
}
