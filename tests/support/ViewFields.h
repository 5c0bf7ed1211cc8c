// View trees compared field by field in what the layout writer and the property streams carry,
// for the writing tests and the property-stream fuzz target: each difference is one line naming
// the view (by its path of names), the field and both values.
#pragma once

#include "gui/Animation.h"
#include "gui/View.h"

#include <string>
#include <vector>

namespace support {

using Differences = std::vector<std::string>;

// Every field the layout writer writes, of both trees: views in child order, their declared
// animations and their events.
Differences LayoutDifferences(gui::View const& a, gui::View const& b);
// The fields View::Serialize carries, of one view.
Differences StreamDifferences(gui::View const& a, gui::View const& b);
// The fields Animation::Serialize (or the kind's override) carries.
Differences StreamDifferences(gui::Animation const& a, gui::Animation const& b);

// A new animation of the kind with that type name, with its defaults; null for another name.
gui::Animation* NewAnimation(char const* type);

// The tree as View::Save writes it; ok is false when the writer reported failure.
std::string SaveLayout(gui::View& view, bool& ok);

// A tree of fresh views of the same types and shape, each view, declared animation and event
// copied from the original through a property file, as an editor copies them; ok is false when
// any of those files was not written or read whole. The caller owns the copy.
gui::View* CopyThroughStreams(gui::View& original, bool& ok);
// What the property streams carry of both trees: each view's fields and the properties its widget
// adds, its declared animations, events and children.
Differences StreamTreeDifferences(gui::View& a, gui::View& b);

}  // namespace support
