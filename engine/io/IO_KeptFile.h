// A player's file kept with a copy beside it, each sealed. Each write puts the whole new text
// in the file first and then in the copy, each through the platform's atomic writing, so that
// a write stopped between the two leaves the newest text in the file, which is read first, and
// when one of them is found damaged (worn flash, a cut write), the other holds a text written
// whole. The seal, a CRC-32 of every byte before it, tells a text exactly as it was written
// from one changed anywhere, even where the change still reads.
#pragma once

namespace io {

class KeptFile {
public:
    // The copy's name is the file's with this added.
    static constexpr char const* kCopySuffix = ".bak";

    // The seal's line, the text's last: "<!--seal " and the CRC-32 of every byte before it as
    // eight lowercase hex digits, then "-->" and a line feed. A comment after the top
    // element's closing tag, which readers of files without a seal pass over.
    static constexpr char const* kSealStart = "<!--seal ";
    static constexpr int kSealSize = 21;

    enum eSeal {
        kUnsealed,    // no seal: written before files were sealed
        kSealHolds,   // the text before the seal is exactly the text sealed
        kSealBroken,  // a seal that is not whole, or disagrees with the text before it
    };

    // Asked between the file's write and its copy's whether to go on; null goes on. A test stops
    // a write there, as a power cut would.
    static bool (*s_pBetweenWrites)();

    // The copy's name for a file of the player's profile; false when it does not fit out.
    static bool GetCopyName(char const* name, char* out, unsigned size);

    // Writes size bytes of text and its seal to the file, then to the copy, both in the
    // player's profile. True when the file itself was written whole; a copy that could not be
    // written is named in a debug line, and the file stands written all the same. A file that
    // could not be written is named with its path, false returned, and its copy is not written:
    // both keep what they held.
    static bool Write(char const* name, void const* text, int size);

    // Writes size bytes to the file alone, through the platform's atomic writing: the old file
    // stays unless the new one was written and closed whole. No seal, no copy.
    static bool WriteWhole(char const* name, void const* text, int size, bool profile = true);

    // The whole file of the player's profile (the file or its copy) as a new[] buffer the caller
    // delete[]s, size receiving its length; null when there is no such file.
    static char* ReadWhole(char const* name, int* size);

    // Deletes the file and its copy; a missing one is no error.
    static void Delete(char const* name);

    // The seal line of size bytes of text, terminated, into out.
    static void Seal(void const* text, int size, char (&out)[kSealSize + 1]);
    // Looks for the seal in size bytes of text read from a kept file. sealed receives the size
    // of the text before the seal (size when there is none). The last "<!--seal " of the text
    // is its seal; it must end the text, whole.
    static eSeal CheckSeal(char const* text, int size, int* sealed);
};

}  // namespace io
