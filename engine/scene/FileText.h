// The text of the scene and trigger files as their writers build it: attributes appended to a
// growing buffer, so that no line is cut, and texts the readers could not read back refused.
#pragma once

#include "core/List.h"

namespace xml {
struct Attribute;
struct Element;
}  // namespace xml

namespace scenefile {

typedef Wug::ExpList<char> Text;

void Append(Text& out, char const* text);
// " name=\"text\"". False, with a debug line naming the writer, for a text holding a '"': the
// reader has no way to read it back. Null is written as empty.
bool AppendText(Text& out, char const* writer, char const* name, char const* text);
// Writes the whole text to the file (outside the profile); false when it cannot be opened or
// written whole.
bool WriteFile(char const* path, Text const& text);

// The element's attributes in document order: null gives the first; null after the last.
xml::Attribute* NextAttribute(xml::Element const* element, xml::Attribute const* previous);
// An attribute's text between its quotes; "" when it has no complete value.
char const* ValueOf(xml::Attribute const* attribute);

}  // namespace scenefile
