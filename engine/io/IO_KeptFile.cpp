// A player's file with a copy beside it: names, writing both, deleting both.
#include "io/IO_KeptFile.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "io/IO_File.h"

namespace io {

namespace {

// Writes the whole text through the platform's atomic writing: the old file stays unless the
// new one was written and closed whole.
bool WriteWhole(char const* const name, void const* const text, int const size) {
    File* const file = File::Open(name, File::kWriteBinary, true);
    if (file == nullptr) {
        return false;
    }
    bool const written = file->Write(text, size) == size;
    return File::Close(file) && written;
}

}  // namespace

bool KeptFile::GetCopyName(char const* const name, char* const out, unsigned const size) {
    if (name == nullptr || out == nullptr || size == 0) {
        return false;
    }
    if (static_cast<unsigned>(str::len(name) + str::len(kCopySuffix)) >= size) {
        return false;
    }
    str::print(out, size, "%s%s", name, kCopySuffix);
    return true;
}

bool KeptFile::Write(char const* const name, void const* const text, int const size) {
    char copy[File::MAX_FILENAME_LENGTH];
    if (!GetCopyName(name, copy, sizeof(copy)) || !WriteWhole(copy, text, size)) {
        DebugPrintf("KeptFile: the copy of %s could not be written; the file is written alone\n",
                    name);
    }
    return WriteWhole(name, text, size);
}

void KeptFile::Delete(char const* const name) {
    File::Delete(name, true);
    char copy[File::MAX_FILENAME_LENGTH];
    if (GetCopyName(name, copy, sizeof(copy))) {
        File::Delete(copy, true);
    }
}

}  // namespace io
