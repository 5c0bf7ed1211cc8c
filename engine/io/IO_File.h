// The one file handle of the system: a disk file, an entry of the data archive, the pending
// entry of a preload stream or an in-memory file, behind one interface; and the lookup that
// decides where a name is found (profile, preload stream, archive, title directory).
#pragma once

#include "core/List.h"

#include <cstdio>

namespace io {

class File {
public:
    // The stdio mode texts "r", "rb", "r+", "rb+", "w", "wb", "a", "ab". The two read modes go
    // through fopen; every mode that can write goes through the platform's atomic writing.
    enum FileMode {
        kRead = 0,
        kReadBinary = 1,
        kReadUpdate = 2,
        kReadUpdateBinary = 3,
        kWrite = 4,
        kWriteBinary = 5,
        kAppend = 6,
        kAppendBinary = 7,
    };
    // The stdio origins SEEK_SET, SEEK_CUR and SEEK_END.
    enum SeekMode {
        kSeekStart = 0,
        kSeekCurrent = 1,
        kSeekEnd = 2,
    };

    static constexpr int MAX_FILENAME_LENGTH = 1024;

    File();
    virtual ~File();
    File(File const&) = delete;
    File& operator=(File const&) = delete;

    // Each returns a new file on the current heap, or null when the file cannot be opened.
    // Open looks in the player's profile when profile is set; otherwise in the active preload
    // stream, then in the archive (mode kReadBinary only), then in the title directory.
    static File* Open(char const* name, FileMode mode, bool profile);
    static File* OpenFromDisk(char const* name, FileMode mode, bool profile);
    static File* OpenFullPath(char const* path, FileMode mode);
    static File* OpenInMemory(FileMode mode, unsigned growStep);

    // Ends the file by its kind and deletes it. False when closing failed: for a file opened
    // for writing that means its bytes did not reach the disk and the old file is unchanged.
    static bool Close(File* file);

    // Reads min(bufferSize, count) bytes at most; returns the bytes actually read.
    int Read(void* buffer, int bufferSize, int count);
    // Returns the bytes written. Archive and stream entries cannot be written (0).
    int Write(void const* data, int length);
    // Disk: fseek's result. Memory: 0, with kSeekEnd counting offset back from the end. Archive
    // and stream entries cannot seek (-1).
    int Seek(int offset, SeekMode mode);
    // Disk: ftell. Memory: the position. Archive and stream entries: the bytes read so far.
    int GetCurrentOffset();
    int GetSize();
    // The whole file from its start (an archive or stream entry from where it stands) in a
    // new[] buffer on the current heap, followed by a zero byte that the size does not count;
    // the caller delete[]s it. When fewer bytes arrive than GetSize promised, the rest of the
    // buffer is zero. bytesRead, when given, receives the number of bytes that arrived.
    char* ReadWholeFile(int* bytesRead = nullptr);
    void Flush(bool flushStream);
    FILE* GetPosixFilePtr() const;
    unsigned char* GetMemFileBufferPtr() const;

    // True when the name can be read: the pending preload entry (exact name), an archive entry,
    // or, with profile, the file in the profile directory. While an archive is loaded the title
    // directory is not consulted: loose files are tested with ExistsOnDisk.
    static bool Exists(char const* name, bool profile);
    static bool ExistsOnDisk(char const* name, bool profile, bool fullPath);
    static void Delete(char const* name, bool profile);

    // Writes at most size bytes (terminated) into out: with relative (or s_bUsingFullPath) the
    // prefix and the name, otherwise the profile or title directory, the prefix and the name.
    // False when the whole path did not fit, which the openers treat as a failed open.
    static bool GetFullName(char const* name, char* out, int size, bool profile, bool relative);
    static void SetFilenamePrefix(char const* prefix);

    // The file list: a record of the files a level opens, for building its preload stream.
    static void StartFileList(char const* levelName);
    static void StopFileList();

    bool IsArchiveEntry() const { return m_uiArchiveEntry != 0; }
    bool IsStreamEntry() const { return m_bStream; }
    bool IsInMemory() const { return m_bMemory; }
    FileMode GetMode() const { return m_eMode; }

    static char szFilenamePrefix[64];
    static bool s_bUsingFullPath;
    static File* s_pFileList;
    // Writes the texture registry's list into the level's list file; set by the texture
    // registry. Null writes nothing.
    static void (*s_pDumpTextures)(File* file);

private:
    static File* OpenDiskPath(char const* path, FileMode mode);
    static void RecordInFileList(char const* name);

    FILE** m_pStdio;
    FileMode m_eMode;
    bool m_bStream;
    unsigned m_uiArchiveEntry;
    bool m_bMemory;
    Wug::ExpList<unsigned char>* m_pMemBuffer;
    int m_iMemPosition;
    bool m_bAtomic;
};

}  // namespace io
