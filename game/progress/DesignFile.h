// The design files of the progress systems that an active expansion pack may replace whole.
#pragma once

namespace io {
class File;
}

namespace progress {

// "<pack dir>/xml/<name>" when a pack is active and has its own copy, otherwise the title's
// "xml/design/<name>" through the normal lookup; path receives the name of the file opened (or
// last tried) for the reader's lines. Null when neither opens.
io::File* OpenDesignFile(char const* name, char* path, unsigned size);

}  // namespace progress
