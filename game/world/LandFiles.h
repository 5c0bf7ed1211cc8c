// The land view's texts and files: heap texts at their full length, and the zone's land files
// opened from an active expansion pack or the title.
#pragma once

namespace io {
class File;
}
namespace xml {
class Document;
struct Element;
}  // namespace xml

namespace world {

// A heap copy the caller frees with delete[]; null for null.
char* CopyText(char const* text);
// The formatted text at whatever length it takes (std::snprintf's conversions), on the current
// heap; the caller frees it with delete[].
char* FormatText(char const* format, ...) __attribute__((format(printf, 1, 2)));
// While an expansion pack is active, its copy "<pack dir>/<path>" by full path; else, or when
// the pack has none, path through the normal lookup. Null when neither opens.
io::File* OpenLandFile(char const* path);
// The file's top element (whose children the land readers read), or null.
xml::Element const* TopElement(xml::Document const& document);

}  // namespace world
