// Opening a progress system's design file (an active expansion pack's own copy first), and the
// line that names a damaged one.
#pragma once

namespace io {
class File;
}

namespace progress {

// "<pack dir>/<packFile>" when a pack is active and has that file on disk, otherwise titleFile
// through the normal lookup; null when neither opens. path receives what was opened (or last
// tried), for the caller's document and debug lines.
io::File* OpenDesignFile(char const* titleFile, char const* packFile, char* path, unsigned size);

// The one debug line a reader gives a damaged design file, naming it as opened:
// "<reader>: <file> gives no <item>s" when nothing was read; otherwise, when elements were
// skipped (others) or items read cannot be used (unusable, described by problem),
// "<reader>: <file> is damaged: elements other than <item>: <others>, <item>s <problem>:
// <unusable>". Nothing for a file that is fine.
void ReportDamage(char const* reader, char const* file, char const* item, unsigned read,
                  unsigned others, char const* problem, unsigned unusable);

}  // namespace progress
