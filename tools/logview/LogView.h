// The learning log as a person reads it: each record on a line of its own, indented by the
// scopes around it (title, game, game area, activity; navigation areas), with its time.
#pragma once

#include <string>
#include <vector>

namespace logview {

// The outline of a learning log's text (one JSON record a line). A line that is no record of
// the log is left out, and problems receives "line N: ..." for it.
std::string Outline(std::string const& log, std::vector<std::string>& problems);

}  // namespace logview
