// The events file as the progress systems read it: the event manager owns the file and its full
// format; these are the names the fun facts find their fact screens by. Element and attribute
// values compare exactly.
#pragma once

namespace progress::events_file {

// Always the title's own copy: an expansion pack's events never add fun facts.
constexpr char kPath[] = "xml/design/events.xml";
constexpr char kRoot[] = "events";
constexpr char kActivator[] = "activator";
// The activator's name: what a mission, quiz or hotspot asks for its events by.
constexpr char kName[] = "name";
constexpr char kEvent[] = "event";
constexpr char kType[] = "type";
constexpr char kFactType[] = "fact";

}  // namespace progress::events_file
