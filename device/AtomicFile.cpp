// Host stand-in for the platform's atomic file writing: a temporary file beside the target,
// flushed to the disk and renamed over the target on close.
#include "WriteAll.h"
#include "fopenAtomic.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// One file open through fopenAtomic; the records form a list guarded by l_lock.
struct AtomicRecord {
    FILE* m_pFile;
    char* m_sTemporary;
    char* m_sTarget;
    AtomicRecord* m_pNext;
};

pthread_mutex_t l_lock = PTHREAD_MUTEX_INITIALIZER;
AtomicRecord* l_pRecords = nullptr;

enum class Kind { kInvalid, kUpdate, kWrite, kAppend };

Kind KindOf(char const* mode) {
    if (mode == nullptr) {
        return Kind::kInvalid;
    }
    bool const plus = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
        case 'r':
            return plus ? Kind::kUpdate : Kind::kInvalid;
        case 'w':
            return Kind::kWrite;
        case 'a':
            return Kind::kAppend;
        default:
            return Kind::kInvalid;
    }
}

// Copies the target's bytes and permissions into the temporary file. A missing target is an
// empty one unless it must exist.
bool CopyTarget(char const* target, int const to, bool const mustExist) {
    int const from = open(target, O_RDONLY | O_CLOEXEC);
    if (from < 0) {
        return errno == ENOENT && !mustExist;
    }
    struct stat info;
    bool ok = fstat(from, &info) == 0 && fchmod(to, info.st_mode & 07777) == 0;
    char buffer[16384];
    while (ok) {
        ssize_t const n = read(from, buffer, sizeof(buffer));
        if (n == 0) {
            break;
        }
        if (n < 0) {
            ok = errno == EINTR;
            continue;
        }
        ok = device::WriteAll(to, buffer, static_cast<size_t>(n));
    }
    int const saved = errno;
    close(from);
    errno = saved;
    return ok && lseek(to, 0, SEEK_SET) == 0;
}

// New files get the permissions fopen would give them.
void SetDefaultPermissions(int const fd) {
    mode_t const mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
}

char const kSuffix[] = ".atomicXXXXXX";
// The suffix before mkostemp's six letters and digits.
size_t const kSuffixStem = sizeof(kSuffix) - 1 - 6;

char* TemporaryName(char const* target) {
    size_t const length = std::strlen(target);
    char* const name = static_cast<char*>(std::malloc(length + sizeof(kSuffix)));
    if (name != nullptr) {
        std::memcpy(name, target, length);
        std::memcpy(name + length, kSuffix, sizeof(kSuffix));
    }
    return name;
}

AtomicRecord* TakeRecord(FILE* file) {
    pthread_mutex_lock(&l_lock);
    AtomicRecord** link = &l_pRecords;
    while (*link != nullptr && (*link)->m_pFile != file) {
        link = &(*link)->m_pNext;
    }
    AtomicRecord* const record = *link;
    if (record != nullptr) {
        *link = record->m_pNext;
    }
    pthread_mutex_unlock(&l_lock);
    return record;
}

void FreeRecord(AtomicRecord* record) {
    std::free(record->m_sTemporary);
    std::free(record->m_sTarget);
    std::free(record);
}

// The directory of a path as a heap copy: "." or the path up to and with its last '/'.
char* DirectoryOf(char const* path) {
    char const* const slash = std::strrchr(path, '/');
    return slash == nullptr ? strdup(".") : strndup(path, slash - path + 1);
}

// Whether name is a temporary file of the target named base: base, ".atomic" and six letters or
// digits, as TemporaryName and mkostemp make them.
bool IsTemporaryOf(char const* name, char const* base) {
    size_t const length = std::strlen(base);
    if (std::strncmp(name, base, length) != 0 ||
        std::strncmp(name + length, kSuffix, kSuffixStem) != 0) {
        return false;
    }
    char const* const letters = name + length + kSuffixStem;
    for (int i = 0; i < 6; ++i) {
        if (!std::isalnum(static_cast<unsigned char>(letters[i]))) {
            return false;
        }
    }
    return letters[6] == '\0';
}

bool IsOpenTemporary(char const* path) {
    pthread_mutex_lock(&l_lock);
    AtomicRecord const* record = l_pRecords;
    while (record != nullptr && std::strcmp(record->m_sTemporary, path) != 0) {
        record = record->m_pNext;
    }
    pthread_mutex_unlock(&l_lock);
    return record != nullptr;
}

// A write ended before its rename (the process killed, the power gone) leaves its temporary
// file: the next write of the same target removes every such file of that target, and no other
// target's, except the temporaries of its writes still open in this process.
void RemoveStaleTemporaries(char const* target) {
    char const* const slash = std::strrchr(target, '/');
    char const* const base = slash == nullptr ? target : slash + 1;
    size_t const prefix = static_cast<size_t>(base - target);
    char* const directory = DirectoryOf(target);
    DIR* const dir = directory != nullptr ? opendir(directory) : nullptr;
    std::free(directory);
    if (dir == nullptr) {
        return;
    }
    while (dirent const* const entry = readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, base)) {
            continue;
        }
        size_t const length = std::strlen(entry->d_name);
        char* const path = static_cast<char*>(std::malloc(prefix + length + 1));
        if (path == nullptr) {
            break;
        }
        std::memcpy(path, target, prefix);
        std::memcpy(path + prefix, entry->d_name, length + 1);
        if (!IsOpenTemporary(path)) {
            unlink(path);
        }
        std::free(path);
    }
    closedir(dir);
}

// Makes the rename itself durable. A failure here is not reported: the new file is in place.
void SyncDirectoryOf(char const* path) {
    char* const directory = DirectoryOf(path);
    if (directory == nullptr) {
        return;
    }
    int const fd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    std::free(directory);
}

}  // namespace

FILE* fopenAtomic(char const* path, char const* mode) {
    Kind const kind = KindOf(mode);
    if (path == nullptr || kind == Kind::kInvalid) {
        errno = EINVAL;
        return nullptr;
    }
    RemoveStaleTemporaries(path);
    AtomicRecord* const record = static_cast<AtomicRecord*>(std::calloc(1, sizeof(AtomicRecord)));
    char* const temporary = TemporaryName(path);
    char* const target = strdup(path);
    int const fd = temporary != nullptr ? mkostemp(temporary, O_CLOEXEC) : -1;
    bool ok = record != nullptr && target != nullptr && fd >= 0;
    if (ok && kind == Kind::kWrite) {
        SetDefaultPermissions(fd);
    } else if (ok) {
        struct stat info;
        if (kind == Kind::kAppend && stat(path, &info) != 0) {
            SetDefaultPermissions(fd);
        }
        ok = CopyTarget(path, fd, kind == Kind::kUpdate);
    }
    FILE* const file = ok ? fdopen(fd, mode) : nullptr;
    if (file == nullptr) {
        int const saved = errno;
        if (fd >= 0) {
            close(fd);
            unlink(temporary);
        }
        std::free(temporary);
        std::free(target);
        std::free(record);
        errno = saved;
        return nullptr;
    }
    record->m_pFile = file;
    record->m_sTemporary = temporary;
    record->m_sTarget = target;
    pthread_mutex_lock(&l_lock);
    record->m_pNext = l_pRecords;
    l_pRecords = record;
    pthread_mutex_unlock(&l_lock);
    return file;
}

int fcloseAtomic(FILE* file) {
    if (file == nullptr) {
        return EOF;
    }
    AtomicRecord* const record = TakeRecord(file);
    if (record == nullptr) {
        return std::fclose(file);
    }
    // A write that came up short earlier leaves the stream's error flag: such a file is never
    // put in place, even when the flush itself succeeds.
    bool ok = std::fflush(file) == 0 && std::ferror(file) == 0;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    ok = ok && std::rename(record->m_sTemporary, record->m_sTarget) == 0;
    if (ok) {
        SyncDirectoryOf(record->m_sTarget);
    } else {
        int const saved = errno;
        unlink(record->m_sTemporary);
        errno = saved;
    }
    FreeRecord(record);
    return ok ? 0 : EOF;
}
