// io::File: where a name is found, and reading and writing the four kinds of file.
#include "io/IO_File.h"

#include "CSystemData.h"
#include "Qorv/CSystem.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "fopenAtomic.h"
#include "io/IO_Archiver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace io {

// The prefix GetFullName places between the directory and every name; SetFilenamePrefix writes it,
// bounding the copy by this array's size.
char File::szFilenamePrefix[64] = "";
// When set, GetFullName leaves out the profile and title directories, so every name is used as
// prefix plus name.
bool File::s_bUsingFullPath = false;
// Non-null only while a file list is being recorded; Open appends a line for each read it serves
// from the archive or the title directory.
File* File::s_pFileList = nullptr;
void (*File::s_pDumpTextures)(File* file) = nullptr;

// The level whose list is being recorded (StartFileList).
char l_strLevelName[File::MAX_FILENAME_LENGTH] = "";

namespace {

// Indexed by FileMode, so the order must match the enum's values 0 to 7; OpenDiskPath checks the
// range before indexing.
char const* const l_aModeText[] = {"r", "rb", "r+", "rb+", "w", "wb", "a", "ab"};

// Only these two modes skip atomic writing and get recorded in the file list.
bool IsReadMode(File::FileMode const mode) {
    return mode == File::kRead || mode == File::kReadBinary;
}

// The guest has no profile: the package's local data takes its place.
char const* PlayerDirectory() {
    Qorv::tPlayerID const player = Qorv::CSystem().GetCurrentPlayerID();
    CSystemData const* const data = CSystemData::Instance();
    if (player == Qorv::kGuestPlayerID) {
        return data->GetLocalDataPath(-2, data->GetCurrentGamePackageID());
    }
    return data->GetDataProfileGamePath(player);
}

// Writes the text without its terminator; the count Write returns is ignored.
void WriteText(File* file, char const* text) {
    file->Write(text, str::len(text));
}

}  // namespace

// Every kind flag starts off, so a File is a disk file only once OpenDiskPath gives it a FILE
// cell; Close on a default File only deletes it.
File::File()
    : m_pStdio(nullptr),
      m_eMode(kRead),
      m_bStream(false),
      m_uiArchiveEntry(0),
      m_bMemory(false),
      m_pMemBuffer(nullptr),
      m_iMemPosition(0),
      m_bAtomic(false) {}

// Frees only the cell holding the FILE* and the memory buffer; the stream or archive entry is
// ended by Close, which must run before the delete.
File::~File() {
    delete m_pStdio;
    delete m_pMemBuffer;
}

File* File::Open(char const* name, FileMode const mode, bool const profile) {
    if (name == nullptr) {
        return nullptr;
    }
    // Profile opens skip the preload stream, the archive and the file list.
    if (profile) {
        File* const file = OpenFromDisk(name, mode, true);
        if (file != nullptr) {
            file->m_eMode = mode;
        }
        return file;
    }
    // A preload entry is served only when the name is the stream's next one, so the stream's order
    // must match the order the game opens files.
    if (Archiver::IsMtpPending()) {
        unsigned const length = Archiver::GetMtpPending();
        if (length != 0 && str::pcmp(Archiver::s_strPending, name) == 0) {
            // The returned file has no archive node and no FILE; m_bStream alone routes Read,
            // GetSize, GetCurrentOffset and Close to the stream, and this open is not recorded in
            // the file list.
            Archiver::MtpOpen(length);
            File* const file = new File;
            file->m_bStream = true;
            file->m_eMode = mode;
            return file;
        }
    }
    File* file = nullptr;
    char relative[MAX_FILENAME_LENGTH];
    // The archive is searched with prefix plus name and no directory; any mode other than
    // kReadBinary, or a name too long for the buffer, goes to the title directory instead.
    unsigned const node =
        GetFullName(name, relative, sizeof(relative), false, true) && mode == kReadBinary
            ? Archiver::FindVirtualFile(relative)
            : 0;
    if (node != 0) {
        // The archive holds the name: a loose copy in the title directory is never a stand-in.
        if (!Archiver::OpenVirtualFile(node)) {
            return nullptr;
        }
        file = new File;
        file->m_uiArchiveEntry = node;
    } else {
        file = OpenFromDisk(name, mode, false);
        if (file == nullptr) {
            return nullptr;
        }
    }
    // Profile and preload opens have already returned, so only archive and title-directory reads
    // are recorded.
    if (s_pFileList != nullptr && IsReadMode(mode)) {
        RecordInFileList(name);
    }
    // Set after both branches because an archive File comes from the constructor with kRead.
    file->m_eMode = mode;
    return file;
}

File* File::OpenFromDisk(char const* name, FileMode const mode, bool const profile) {
    char path[MAX_FILENAME_LENGTH];
    // A null name or a path that does not fit the buffer fails before any stdio call.
    if (name == nullptr || !GetFullName(name, path, sizeof(path), profile, false)) {
        return nullptr;
    }
    return OpenDiskPath(path, mode);
}

File* File::OpenFullPath(char const* path, FileMode const mode) {
    DebugPrintf("IO_File::OpenFullPath() : Full Path = %s\n", path);
    // Unlike OpenFromDisk, no directory or prefix is added.
    return path != nullptr ? OpenDiskPath(path, mode) : nullptr;
}

File* File::OpenDiskPath(char const* path, FileMode const mode) {
    // Guards the l_aModeText index.
    if (mode < kRead || mode > kAppendBinary) {
        return nullptr;
    }
    // A file opened by fopenAtomic must be ended by fcloseAtomic; m_bAtomic records which close
    // Close must use.
    bool const atomic = !IsReadMode(mode);
    FILE* const stdio =
        atomic ? fopenAtomic(path, l_aModeText[mode]) : std::fopen(path, l_aModeText[mode]);
    if (stdio == nullptr) {
        return nullptr;
    }
    // A directory opens for reading on Linux and reports a size near the largest long.
    struct stat status;
    if (!atomic && (fstat(fileno(stdio), &status) != 0 || S_ISDIR(status.st_mode))) {
        std::fclose(stdio);
        return nullptr;
    }
    File* const file = new File;
    // The FILE* lives in a heap cell owned by this File.
    file->m_pStdio = new FILE*(stdio);
    file->m_eMode = mode;
    file->m_bAtomic = atomic;
    return file;
}

File* File::OpenInMemory(FileMode const mode, unsigned const growStep) {
    File* const file = new File;
    file->m_eMode = mode;
    file->m_bMemory = true;
    // The buffer starts empty with the position at 0; growStep goes to the list unchanged.
    file->m_pMemBuffer = new Wug::ExpList<unsigned char>(growStep);
    return file;
}

bool File::Close(File* file) {
    if (file == nullptr) {
        return false;
    }
    bool ok = true;
    // The kinds are tested in this order; stream and archive entries always close as true, so only
    // a disk close can report failure.
    if (file->m_bStream) {
        Archiver::MtpClose();
    } else if (file->m_uiArchiveEntry != 0) {
        Archiver::CloseVirtualFile(file->m_uiArchiveEntry);
    } else if (file->m_pStdio != nullptr && *file->m_pStdio != nullptr) {
        FILE* const stdio = *file->m_pStdio;
        ok = (file->m_bAtomic ? fcloseAtomic(stdio) : std::fclose(stdio)) == 0;
    }
    delete file;
    return ok;
}

int File::Read(void* const buffer, int const bufferSize, int const count) {
    // For example, Read(buf, 100, 40) asks for at most 40 bytes.
    int const wanted = bufferSize < count ? bufferSize : count;
    if (buffer == nullptr || wanted <= 0) {
        return 0;
    }
    unsigned const length = static_cast<unsigned>(wanted);
    if (m_bMemory) {
        int const size = static_cast<int>(m_pMemBuffer->m_uiCount);
        // A position moved before the start or past the end by Seek reads nothing and stays where
        // it is.
        if (m_iMemPosition < 0 || m_iMemPosition >= size) {
            return 0;
        }
        // For example, size 10, position 7 and 5 wanted give n = 3 and leave the position at 10.
        int const n = size - m_iMemPosition < wanted ? size - m_iMemPosition : wanted;
        std::memcpy(buffer, m_pMemBuffer->m_pData + m_iMemPosition, static_cast<unsigned>(n));
        m_iMemPosition += n;
        return n;
    }
    if (m_bStream) {
        return static_cast<int>(Archiver::MtpRead(length, buffer));
    }
    if (m_uiArchiveEntry != 0) {
        return static_cast<int>(Archiver::ReadVirtualFile(m_uiArchiveEntry, length, buffer));
    }
    // One-byte items, so fread's result is the byte count.
    return static_cast<int>(std::fread(buffer, 1, length, *m_pStdio));
}

int File::Write(void const* const data, int const length) {
    // Stream and archive entries are read-only; a negative length writes nothing.
    if (data == nullptr || length <= 0 || m_bStream || m_uiArchiveEntry != 0) {
        return 0;
    }
    if (!m_bMemory) {
        return static_cast<int>(std::fwrite(data, 1, static_cast<unsigned>(length), *m_pStdio));
    }
    if (m_iMemPosition < 0) {
        return 0;
    }
    Wug::ExpList<unsigned char>& buffer = *m_pMemBuffer;
    unsigned const position = static_cast<unsigned>(m_iMemPosition);
    // A position past the end leaves a gap of zero bytes, as a sparse disk file reads back.
    static unsigned char const kZeros[256] = {};
    // For example, 2 bytes held and position 600: the loop adds 256, 256 and 86 zero bytes,
    // bringing the count to 600.
    while (buffer.m_uiCount < position) {
        unsigned const gap = position - buffer.m_uiCount;
        buffer.Add(kZeros, static_cast<int>(gap < sizeof(kZeros) ? gap : sizeof(kZeros)));
    }
    unsigned const total = static_cast<unsigned>(length);
    // Bytes already held from the position on are overwritten and the rest appended: count 10,
    // position 8, length 5 overwrites 2, appends 3, and ends with count and position 13.
    unsigned const room = buffer.m_uiCount - position;
    unsigned const overwrite = total < room ? total : room;
    unsigned char const* const bytes = static_cast<unsigned char const*>(data);
    if (overwrite != 0) {
        std::memcpy(buffer.m_pData + position, bytes, overwrite);
    }
    if (overwrite < total) {
        buffer.Add(bytes + overwrite, static_cast<int>(total - overwrite));
    }
    m_iMemPosition += length;
    return length;
}

int File::Seek(int const offset, SeekMode const mode) {
    if (m_bMemory) {
        // Any position is accepted, even negative or past the end; Read and Write deal with those.
        switch (mode) {
            case kSeekStart:
                m_iMemPosition = offset;
                return 0;
            case kSeekCurrent:
                m_iMemPosition += offset;
                return 0;
            case kSeekEnd:
                // The offset counts back from the end: offset 4 on 10 bytes gives position 6.
                m_iMemPosition = static_cast<int>(m_pMemBuffer->m_uiCount) - offset;
                return 0;
        }
        return -1;
    }
    if (m_bStream || m_uiArchiveEntry != 0) {
        return -1;
    }
    // Indexed by SeekMode, whose range the next line checks.
    static int const kOrigin[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (mode < kSeekStart || mode > kSeekEnd) {
        return -1;
    }
    return std::fseek(*m_pStdio, offset, kOrigin[mode]);
}

int File::GetCurrentOffset() {
    if (m_bMemory) {
        return m_iMemPosition;
    }
    if (m_bStream) {
        return static_cast<int>(Archiver::MtpGetRead());
    }
    if (m_uiArchiveEntry != 0) {
        return static_cast<int>(Archiver::GetVirtualFileRead());
    }
    return static_cast<int>(std::ftell(*m_pStdio));
}

int File::GetSize() {
    unsigned size = 0;
    if (m_bMemory) {
        size = m_pMemBuffer->m_uiCount;
    } else if (m_bStream) {
        size = Archiver::MtpGetSize();
    } else if (m_uiArchiveEntry != 0) {
        size = Archiver::GetVirtualFileSize(m_uiArchiveEntry);
    } else {
        // Seeks to the end and back to the saved position, so the read position is kept; a failed
        // ftell of the end gives -1, and a size past INT_MAX is clamped.
        FILE* const stdio = *m_pStdio;
        long const position = std::ftell(stdio);
        std::fseek(stdio, 0, SEEK_END);
        long const end = std::ftell(stdio);
        std::fseek(stdio, position, SEEK_SET);
        return end < 0 ? -1 : end > INT_MAX ? INT_MAX : static_cast<int>(end);
    }
    // Entry sizes come from the archive or the stream: one beyond int's range is not real.
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

char* File::ReadWholeFile(int* const bytesRead) {
    int size = GetSize();
    if (size < 0) {
        // A failed disk size is read as an empty file.
        size = 0;
    }
    // Memory and disk files rewind; archive and stream entries cannot seek, so they are read from
    // where they stand.
    if (m_bMemory || (!m_bStream && m_uiArchiveEntry == 0)) {
        Seek(0, kSeekStart);
    }
    // One byte more than the size for the terminating zero.
    char* const buffer = new char[static_cast<unsigned>(size) + 1];
    int got = size > 0 ? Read(buffer, size, size) : 0;
    if (got < 0) {
        got = 0;
    }
    // Zeros everything from the last byte read through the terminator: size 10 with 6 read clears
    // bytes 6 to 10.
    std::memset(buffer + got, 0, static_cast<unsigned>(size - got) + 1);
    if (bytesRead != nullptr) {
        *bytesRead = got;
    }
    return buffer;
}

void File::Flush(bool const flushStream) {
    // Memory, archive and stream files have no FILE, so this does nothing for them.
    if (m_pStdio == nullptr || *m_pStdio == nullptr) {
        return;
    }
    if (flushStream) {
        std::fflush(*m_pStdio);
    }
    // With flushStream false, bytes still in stdio's buffer are not pushed to the system before
    // the sync.
    fsync(fileno(*m_pStdio));
}

FILE* File::GetPosixFilePtr() const {
    return m_pStdio != nullptr ? *m_pStdio : nullptr;
}

unsigned char* File::GetMemFileBufferPtr() const {
    return m_pMemBuffer != nullptr ? m_pMemBuffer->m_pData : nullptr;
}

bool File::Exists(char const* name, bool const profile) {
    if (name == nullptr) {
        return false;
    }
    if (Archiver::IsMtpPending() && Archiver::GetMtpPending() != 0 &&
        str::cmp(Archiver::s_strPending, name) == 0) {
        return true;
    }
    // The name is looked up as given, with no prefix added.
    if (Archiver::FindVirtualFile(name) != 0) {
        return true;
    }
    if (profile) {
        return ExistsOnDisk(name, true, false);
    }
    if (Archiver::IsLoaded()) {
        return false;
    }
    return ExistsOnDisk(name, false, false);
}

bool File::ExistsOnDisk(char const* name, bool const profile, bool const fullPath) {
    // A file exists when it opens for binary reading; it is closed at once.
    File* file = nullptr;
    if (fullPath) {
        DebugPrintf("File::ExistsOnDisk() : Full Path = %s\n", name);
        file = OpenFullPath(name, kReadBinary);
    } else {
        file = OpenFromDisk(name, kReadBinary, profile);
    }
    if (file == nullptr) {
        return false;
    }
    Close(file);
    return true;
}

void File::Delete(char const* name, bool const profile) {
    char path[MAX_FILENAME_LENGTH];
    // The path is built first, so a name too long for the buffer deletes nothing; unlink's result
    // is ignored.
    if (name != nullptr && GetFullName(name, path, sizeof(path), profile, false) &&
        Exists(name, profile)) {
        unlink(path);
    }
}

bool File::GetFullName(char const* name, char* out, int const size, bool const profile,
                       bool const relative) {
    if (out == nullptr || size <= 0) {
        return false;
    }
    if (name == nullptr) {
        out[0] = '\0';
        return false;
    }
    unsigned const room = static_cast<unsigned>(size);
    int length = 0;
    // The length is summed from the parts, so truncation shows as length >= size: with size 16 and
    // parts of 10, 0 and 6 characters, 16 bytes plus the terminator do not fit and the result is
    // false.
    if (relative || s_bUsingFullPath) {
        str::print(out, room, "%s%s", szFilenamePrefix, name);
        length = str::len(szFilenamePrefix) + str::len(name);
    } else {
        char const* const directory =
            profile ? PlayerDirectory() : CSystemData::Instance()->GetCurrentTitlePath();
        str::print(out, room, "%s%s%s", directory, szFilenamePrefix, name);
        length = str::len(directory) + str::len(szFilenamePrefix) + str::len(name);
    }
    return length < size;
}

void File::SetFilenamePrefix(char const* prefix) {
    str::cpy(szFilenamePrefix, sizeof(szFilenamePrefix), prefix != nullptr ? prefix : "");
}

void File::StartFileList(char const* levelName) {
    // Stops any list already running, so that level's texture file is written before the new list
    // starts.
    StopFileList();
    // Appended in the title directory, so lists of several levels accumulate: an "s" line with the
    // level name, then an "f" line for each file read.
    s_pFileList = OpenFromDisk("filelist.txt", kAppendBinary, false);
    if (s_pFileList == nullptr) {
        return;
    }
    char const* const level = levelName != nullptr ? levelName : "";
    WriteText(s_pFileList, "s");
    WriteText(s_pFileList, level);
    WriteText(s_pFileList, "\n");
    // Kept for StopFileList, which names the texture file "<level>.txt" after it.
    str::cpy(l_strLevelName, sizeof(l_strLevelName), level);
}

void File::StopFileList() {
    if (s_pFileList == nullptr) {
        return;
    }
    char name[MAX_FILENAME_LENGTH];
    str::print(name, sizeof(name), "%s.txt", l_strLevelName);
    // A write through Open: it skips the archive and, not being a read, is not recorded in the
    // list, which is still open here.
    File* const textures = Open(name, kWriteBinary, false);
    if (textures != nullptr) {
        if (s_pDumpTextures != nullptr) {
            s_pDumpTextures(textures);
        }
        Close(textures);
    }
    // The list is closed only after the texture file is written.
    Close(s_pFileList);
    s_pFileList = nullptr;
}

// Requires s_pFileList to be non-null; Open checks it before calling.
void File::RecordInFileList(char const* name) {
    WriteText(s_pFileList, "f");
    WriteText(s_pFileList, name);
    WriteText(s_pFileList, "\n");
}

}  // namespace io
