// The data archive "data.arc" (a tree of directory and file nodes over raw or LZMA-packed
// entries, one entry open at a time) and the preload streams ("zzz/%s.mtp", one LZMA stream
// holding a list of names and then those files' contents in the order they will be opened).
#pragma once

#include "core/List.h"

namespace io {

class File;

// Packed bytes are read and fed to the decoder in blocks of this size.
constexpr unsigned kPackedBlockSize = 1024;
// Every LZMA stream of the archive and of the preload streams is raw with these properties.
constexpr unsigned kLzmaLiteralContextBits = 3;
constexpr unsigned kLzmaLiteralPositionBits = 0;
constexpr unsigned kLzmaPositionBits = 2;
constexpr unsigned kLzmaDictionarySize = 0x80000;

// The open archive entry and a preload stream: decoder state private to the archive's code.
struct tArc;
struct tMtp;

// One node of the in-memory directory: five words whose meaning depends on the node's kind.
struct tVirtualNode {
    unsigned m_aWord[5];
};
enum tVirtualWord {
    kNodeName = 0,  // offset into the name pool, for both kinds
    // Directory nodes.
    kDirFirstSub = 1,
    kDirSubCount = 2,
    kDirFirstFile = 3,
    kDirFileCount = 4,
    // File nodes.
    kFileStoredSize = 1,
    kFileZero = 2,
    kFilePosition = 3,  // of the stored bytes in the archive file
    kFileSize = 4,      // content size
};

class Archiver {
public:
    // Loads the archive's directory; an archive that cannot be opened, or whose directory is
    // damaged (one debug line says why), leaves the system without an archive. True when loaded.
    static bool LoadArc(char const* name);
    static void CloseArchive();
    static void ReopenArchive();
    static void DestroyArchive();
    // A directory is loaded and its file is open.
    static bool IsLoaded();

    // 0 when absent, when the path is empty or ends with a separator, or when no archive is
    // loaded. Components are separated by '/' or '\\' and compared ignoring case.
    static unsigned FindVirtualFile(char const* path);
    static unsigned FindVirtualFile(char const* name, unsigned directory);
    static unsigned FindVirtualDirectory(char const* name, unsigned directory);

    // One entry at a time: false when another entry is open or the node is not a file.
    static bool OpenVirtualFile(unsigned node);
    // Returns the bytes delivered, never past the entry's content size. Read and close act on
    // the open entry whatever node they are given.
    static unsigned ReadVirtualFile(unsigned node, unsigned length, void* out);
    static void CloseVirtualFile(unsigned node);
    static unsigned GetVirtualFileSize(unsigned node);
    // Content bytes of the open entry handed out so far; 0 when none is open.
    static unsigned GetVirtualFileRead();
    // Decode up to length bytes and return the number produced; a decoder that fails, finishes
    // or runs out of packed bytes delivers nothing more.
    static unsigned StreamDecode(tArc* arc, unsigned length, void* out);
    static unsigned StreamDecode(tMtp* mtp, unsigned length, void* out);

    // Preload streams. The last stream of s_lMtp is the active one.
    static bool LoadMtp(char const* name);
    static void SubloadMtp();
    static unsigned GetMtpPending();
    static void MtpOpen(unsigned length);
    static unsigned MtpGetSize();
    // Reads up to length bytes of the open entry, never past its end.
    static unsigned MtpRead(unsigned length, void* out);
    static unsigned MtpGetRead();
    // Skips whatever of the entry was not read, so the stream stays in step.
    static void MtpClose();
    // A stream is active and can open its pending entry (none is open).
    static bool IsMtpPending();

    static tVirtualNode* s_pVirtual;
    static unsigned s_uiVirtual;
    static char* s_strVirtual;
    static unsigned s_uiVirtualNames;
    static File* s_pArchive;
    static unsigned s_uiArcSeek;
    static tArc* s_pArc;
    static Wug::List<tMtp*>* s_lMtp;
    static char s_strPending[1024];
    static bool s_bMtp;

private:
    static bool BuildDirectory(unsigned char const* directory, unsigned size, unsigned dataStart,
                               unsigned dataSize, char const** reason);
    static bool LoadMtpStream(char const* name);
    static void FinishMtp();
    static tMtp* ActiveMtp();
};

}  // namespace io
