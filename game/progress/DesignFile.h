// Opening a progress system's design file: an active expansion pack's own copy first.
#pragma once

namespace io {
class File;
}

namespace progress {

// "<pack dir>/<packFile>" when a pack is active and has that file on disk, otherwise titleFile
// through the normal lookup; null when neither opens. path receives what was opened (or last
// tried), for the caller's document and debug lines.
io::File* OpenDesignFile(char const* titleFile, char const* packFile, char* path, unsigned size);

}  // namespace progress
