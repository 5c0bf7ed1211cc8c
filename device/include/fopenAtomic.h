// Host stand-in for the platform's atomic file writing. A file opened for writing is written to
// a temporary file in the target's directory (a copy of the target for the "r+" and "a" modes)
// and replaces the target only when it is closed, after being flushed to the disk. A crash at
// any moment leaves either the old file or the new one whole, never a mixture; the temporary file
// such a crash leaves goes with the next write of the same target.
#pragma once

#include <cstdio>

// mode: "r+", "rb+", "r+b", "w", "wb", "a", "ab" ("w+" and the like are accepted too). "r+"
// needs an existing target. Reading modes are refused. Null on failure, with errno set.
FILE* fopenAtomic(char const* path, char const* mode);
// Flushes, syncs, closes and renames the temporary file over the target. 0 on success; EOF
// when any step failed, or any earlier write on the stream did (its error flag is set), in which
// case the target is unchanged and the temporary file removed.
// A stream that fopenAtomic did not open is closed with fclose.
int fcloseAtomic(FILE* file);
