// A player's file kept with a copy beside it. Each write puts the whole new text in the copy
// first and then in the file, each through the platform's atomic writing, so that when one of
// them is found damaged (worn flash, a cut write), the other holds the last text written whole.
#pragma once

namespace io {

class KeptFile {
public:
    // The copy's name is the file's with this added.
    static constexpr char const* kCopySuffix = ".bak";

    // The copy's name for a file of the player's profile; false when it does not fit out.
    static bool GetCopyName(char const* name, char* out, unsigned size);

    // Writes size bytes of text to the copy, then to the file, both in the player's profile.
    // True when the file itself was written whole; a copy that could not be written is named in
    // a debug line, and the file is written all the same.
    static bool Write(char const* name, void const* text, int size);

    // Deletes the file and its copy; a missing one is no error.
    static void Delete(char const* name);
};

}  // namespace io
