// io::Archiver: loading and checking the archive's directory, path lookup, and reading one raw
// or LZMA-packed entry at a time; also the decoder and its allocator.
#include "io/IO_Archiver.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "io/IO_File.h"
#include "memory/MEM_classic.h"

#include "IO_Lzma.h"

#include <cstdint>
#include <cstring>

namespace io {

tVirtualNode* Archiver::s_pVirtual = nullptr;
unsigned Archiver::s_uiVirtual = 0;
char* Archiver::s_strVirtual = nullptr;
unsigned Archiver::s_uiVirtualNames = 0;
File* Archiver::s_pArchive = nullptr;
unsigned Archiver::s_uiArcSeek = 0;
tArc* Archiver::s_pArc = nullptr;

lzma_allocator const l_cCustomMem = {CustomAlloc, CustomFree, nullptr};

namespace {

// Limits of the directory: 99,999 directories and files besides the root, and their names
// with one zero byte each in 1 MiB.
constexpr unsigned kMaxNodes = 100000;
constexpr unsigned kMaxNames = 1048576;
constexpr unsigned kMaxComponent = 1023;
constexpr unsigned kHeaderBytes = 8;
constexpr unsigned kEntryTailBytes = 8;  // offset and content size after each path
// The decoded directory grows in steps from here up to its declared size, so a damaged size
// field costs only what the packed bytes really decode to.
constexpr unsigned kDirectoryFirstStep = 65536;
// A directory at the node limit with 600-character paths stays below this; a larger declared
// size is damage.
constexpr unsigned kMaxDirectoryBytes = 64u << 20;

// While LoadArc builds the directory: the capacity of the temporary tables (0 otherwise, so
// that the building steps refuse to run) and which nodes are directories.
unsigned l_uiNodeCapacity = 0;
unsigned l_uiNameCapacity = 0;
unsigned char* l_pIsDirectory = nullptr;

bool IsSeparator(char const ch) {
    return ch == '/' || ch == '\\';
}

// Binary search among count consecutive nodes from first; 0 when absent.
unsigned SearchNodes(char const* name, unsigned const first, unsigned const count) {
    unsigned low = 0;
    unsigned high = count;
    unsigned middle = high / 2;
    while (low < high) {
        int const order = str::icmp(
            name, Archiver::s_strVirtual + Archiver::s_pVirtual[first + middle].m_aWord[kNodeName]);
        if (order == 0) {
            return first + middle;
        }
        if (order > 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
        middle = (low + high) / 2;
    }
    return 0;
}

// Appends name to the name pool and returns its offset; false when the pool is full, or when no
// directory is being built (the loaded pool has no room left to write into).
bool AddName(char const* name, unsigned& offset) {
    if (l_uiNameCapacity == 0) {
        DebugPrintf("Archiver: %s not added, no directory is being built\n", name);
        return false;
    }
    unsigned const size = static_cast<unsigned>(str::len(name)) + 1;
    if (l_uiNameCapacity - Archiver::s_uiVirtualNames < size) {
        return false;
    }
    offset = Archiver::s_uiVirtualNames;
    std::memcpy(Archiver::s_strVirtual + offset, name, size);
    Archiver::s_uiVirtualNames += size;
    return true;
}

// Makes room for a node in the group of count nodes from first (appending a new group at the
// end of the table when count is 0) and returns its index, or 0 when the table is full.
unsigned PlaceNode(unsigned& first, unsigned const count) {
    if (Archiver::s_uiVirtual >= l_uiNodeCapacity) {
        return 0;
    }
    if (count == 0) {
        first = Archiver::s_uiVirtual++;
        return first;
    }
    unsigned const index = first + count;
    Archiver::ShiftVirtualFiles(index);
    return index;
}

// Decodes the packed directory, read from file in blocks, into a new[] buffer of exactly size
// bytes, or null (with the reason) when the stream fails or ends before size bytes. packedRead
// receives the packed bytes taken from the file.
unsigned char* DecodeDirectory(File* file, unsigned const packedSize, unsigned const size,
                               unsigned& packedRead, char const** reason) {
    lzma_stream* decoder = CreateDecoder();
    if (decoder == nullptr) {
        *reason = "no decoder";
        return nullptr;
    }
    unsigned capacity = size < kDirectoryFirstStep ? size : kDirectoryFirstStep;
    unsigned char* buffer = new unsigned char[capacity != 0 ? capacity : 1];
    unsigned char input[kPackedBlockSize];
    unsigned produced = 0;
    packedRead = 0;
    while (produced < size) {
        if (decoder->avail_in == 0 && packedRead < packedSize) {
            unsigned const left = packedSize - packedRead;
            int const want = static_cast<int>(left < sizeof(input) ? left : sizeof(input));
            if (file->Read(input, want, want) != want) {
                *reason = "packed directory cut short";
                break;
            }
            packedRead += static_cast<unsigned>(want);
            decoder->next_in = input;
            decoder->avail_in = static_cast<unsigned>(want);
        }
        if (produced == capacity) {
            unsigned const grown = size - capacity < capacity ? size : capacity * 2;
            unsigned char* const larger = new unsigned char[grown];
            std::memcpy(larger, buffer, produced);
            delete[] buffer;
            buffer = larger;
            capacity = grown;
        }
        decoder->next_out = buffer + produced;
        decoder->avail_out = capacity - produced;
        std::size_t const before = decoder->avail_in;
        lzma_ret const result = lzma_code(decoder, LZMA_RUN);
        unsigned const made = capacity - produced - static_cast<unsigned>(decoder->avail_out);
        produced += made;
        if (produced < size && (result != LZMA_OK || (made == 0 && before == decoder->avail_in))) {
            *reason = result == LZMA_OK || result == LZMA_STREAM_END ? "directory cut short"
                                                                     : "directory undecodable";
            break;
        }
    }
    DestroyDecoder(decoder);
    if (produced < size) {
        delete[] buffer;
        return nullptr;
    }
    return buffer;
}

// Checks what the second pass relies on: every path is terminated, non-empty and followed by
// its offset and size, and the offsets lie in the data area in ascending order.
// Also bounds what the directory can add: a node per path component and its name with a zero.
bool CheckEntries(unsigned char const* directory, unsigned const size, unsigned const dataSize,
                  unsigned& nodeBound, unsigned& nameBound, char const** reason) {
    unsigned cursor = 0;
    unsigned previous = 0;
    std::uint64_t components = 0;
    std::uint64_t names = 0;
    while (cursor < size) {
        void const* const end = std::memchr(directory + cursor, 0, size - cursor);
        if (end == nullptr) {
            *reason = "unterminated path";
            return false;
        }
        unsigned const length =
            static_cast<unsigned>(static_cast<unsigned char const*>(end) - directory) - cursor;
        if (length == 0) {
            *reason = "empty path";
            return false;
        }
        unsigned const tail = cursor + length + 1;
        if (size - tail < kEntryTailBytes) {
            *reason = "entry cut short";
            return false;
        }
        unsigned const offset = ReadLittleEndian32(directory + tail);
        if (offset > dataSize) {
            *reason = "entry outside the file";
            return false;
        }
        if (offset < previous) {
            *reason = "entries out of order";
            return false;
        }
        previous = offset;
        for (unsigned i = cursor; i < cursor + length; ++i) {
            components += IsSeparator(static_cast<char>(directory[i])) ? 1 : 0;
        }
        ++components;
        names += length + 1;  // every separator becomes a name's zero byte
        cursor = tail + kEntryTailBytes;
    }
    nodeBound = components + 1 < kMaxNodes ? static_cast<unsigned>(components + 1) : kMaxNodes;
    nameBound = names < kMaxNames ? static_cast<unsigned>(names) : kMaxNames;
    return true;
}

// Adds the file node of one checked entry at cursor; the entry's stored size runs to the next
// entry's offset, or to the end of the data area for the last one. Returns the next entry.
bool AddEntry(unsigned char const* directory, unsigned const size, unsigned& cursor,
              unsigned const dataStart, unsigned const dataSize, char const** reason) {
    char const* const path = reinterpret_cast<char const*>(directory + cursor);
    unsigned const length = static_cast<unsigned>(str::len(path));
    unsigned const tail = cursor + length + 1;
    unsigned const offset = ReadLittleEndian32(directory + tail);
    unsigned const contentSize = ReadLittleEndian32(directory + tail + 4);
    cursor = tail + kEntryTailBytes;
    unsigned end = dataSize;
    if (cursor < size) {
        unsigned const nextTail =
            cursor +
            static_cast<unsigned>(str::len(reinterpret_cast<char const*>(directory + cursor))) + 1;
        end = ReadLittleEndian32(directory + nextTail);
    }
    unsigned node = 0;
    char component[kMaxComponent + 1];
    for (unsigned start = 0; start <= length;) {
        unsigned stop = start;
        while (stop < length && !IsSeparator(path[stop])) {
            ++stop;
        }
        if (stop == start || stop - start > kMaxComponent) {
            *reason = stop == start ? "empty path component" : "path component too long";
            return false;
        }
        std::memcpy(component, path + start, stop - start);
        component[stop - start] = '\0';
        unsigned next = 0;
        if (stop == length) {
            next = Archiver::AddVirtualFile(component, node, dataStart + offset, contentSize,
                                            end - offset);
        } else {
            next = Archiver::FindVirtualDirectory(component, node);
            if (next == 0) {
                next = Archiver::AddVirtualDirectory(component, node);
            }
        }
        if (next == 0) {
            *reason = "too many names";
            return false;
        }
        node = next;
        start = stop + 1;
    }
    return true;
}

void FreeBuildTables() {
    delete[] Archiver::s_pVirtual;
    delete[] Archiver::s_strVirtual;
    delete[] l_pIsDirectory;
    Archiver::s_pVirtual = nullptr;
    Archiver::s_strVirtual = nullptr;
    l_pIsDirectory = nullptr;
    Archiver::s_uiVirtual = 0;
    Archiver::s_uiVirtualNames = 0;
    l_uiNodeCapacity = 0;
    l_uiNameCapacity = 0;
}

}  // namespace

void* CustomAlloc(void*, std::size_t const count, std::size_t const size) {
    if (size != 0 && count > SIZE_MAX / size) {
        mem::AssertOutOfMemory(mem::kNewArrayLine);
        return nullptr;
    }
    return mem::NewArray(count * size);
}

void CustomFree(void*, void* const block) {
    if (block != nullptr) {
        mem::DeleteBlock(block);
    }
}

lzma_stream* CreateDecoder() {
    lzma_options_lzma options;
    std::memset(&options, 0, sizeof(options));
    options.dict_size = kLzmaDictionarySize;
    options.lc = kLzmaLiteralContextBits;
    options.lp = kLzmaLiteralPositionBits;
    options.pb = kLzmaPositionBits;
    lzma_filter const filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream const initial = LZMA_STREAM_INIT;
    lzma_stream* decoder = new lzma_stream(initial);
    decoder->allocator = &l_cCustomMem;
    if (lzma_raw_decoder(decoder, filters) != LZMA_OK) {
        DestroyDecoder(decoder);
    }
    return decoder;
}

void DestroyDecoder(lzma_stream*& decoder) {
    if (decoder != nullptr) {
        lzma_end(decoder);
        delete decoder;
        decoder = nullptr;
    }
}

bool Archiver::LoadArc(char const* name) {
    DestroyArchive();
    CloseArchive();
    File* const file = File::Open(name, File::kReadBinary, false);
    if (file == nullptr) {
        return false;
    }
    s_pArchive = file;
    char const* reason = nullptr;
    unsigned packedRead = 0;
    int const fileSize = file->GetSize();
    unsigned char head[kHeaderBytes];
    if (fileSize < static_cast<int>(kHeaderBytes) ||
        file->Read(head, sizeof(head), sizeof(head)) != static_cast<int>(sizeof(head))) {
        reason = "too short";
    }
    unsigned const size = reason == nullptr ? ReadLittleEndian32(head) : 0;
    unsigned const packedSize = reason == nullptr ? ReadLittleEndian32(head + 4) : 0;
    unsigned const available = reason == nullptr ? fileSize - kHeaderBytes : 0;
    if (reason == nullptr && packedSize > available) {
        reason = "packed directory past the end";
    } else if (reason == nullptr && size > kMaxDirectoryBytes) {
        reason = "directory too large";
    }
    // The packed directory is decoded as it is read: a damaged P costs no allocation.
    unsigned char* const directory =
        reason == nullptr ? DecodeDirectory(file, packedSize, size, packedRead, &reason) : nullptr;
    if (directory != nullptr) {
        BuildDirectory(directory, size, kHeaderBytes + packedSize, available - packedSize, &reason);
        delete[] directory;
    }
    if (reason != nullptr) {
        DebugPrintf("Archiver::LoadArc() : %s is not a valid archive (%s)\n", name, reason);
        DestroyArchive();
        CloseArchive();
        return false;
    }
    s_uiArcSeek = kHeaderBytes + packedRead;
    return true;
}

bool Archiver::BuildDirectory(unsigned char const* directory, unsigned const size,
                              unsigned const dataStart, unsigned const dataSize,
                              char const** reason) {
    unsigned nodeBound = 0;
    unsigned nameBound = 0;
    if (!CheckEntries(directory, size, dataSize, nodeBound, nameBound, reason)) {
        return false;
    }
    // The temporary tables hold what this directory can add, within the format's limits.
    s_pVirtual = new tVirtualNode[nodeBound];
    s_strVirtual = new char[nameBound != 0 ? nameBound : 1];
    l_pIsDirectory = new unsigned char[nodeBound];
    l_uiNodeCapacity = nodeBound;
    l_uiNameCapacity = nameBound;
    std::memset(&s_pVirtual[0], 0, sizeof(tVirtualNode));
    l_pIsDirectory[0] = 1;
    s_uiVirtual = 1;
    s_uiVirtualNames = 0;
    for (unsigned cursor = 0; cursor < size;) {
        if (!AddEntry(directory, size, cursor, dataStart, dataSize, reason)) {
            FreeBuildTables();
            return false;
        }
    }
    tVirtualNode* const nodes = new tVirtualNode[s_uiVirtual];
    std::memcpy(nodes, s_pVirtual, s_uiVirtual * sizeof(tVirtualNode));
    char* const names = new char[s_uiVirtualNames != 0 ? s_uiVirtualNames : 1];
    std::memcpy(names, s_strVirtual, s_uiVirtualNames);
    unsigned const nodeCount = s_uiVirtual;
    unsigned const nameBytes = s_uiVirtualNames;
    FreeBuildTables();
    s_pVirtual = nodes;
    s_uiVirtual = nodeCount;
    s_strVirtual = names;
    s_uiVirtualNames = nameBytes;
    return true;
}

void Archiver::CloseArchive() {
    if (s_pArchive != nullptr) {
        File::Close(s_pArchive);
        s_pArchive = nullptr;
    }
}

void Archiver::ReopenArchive() {
    if (s_pArchive == nullptr && s_pVirtual != nullptr) {
        s_pArchive = File::Open("data.arc", File::kReadBinary, false);
        s_uiArcSeek = 0;
    }
}

void Archiver::DestroyArchive() {
    delete[] s_pVirtual;
    delete[] s_strVirtual;
    s_pVirtual = nullptr;
    s_strVirtual = nullptr;
    s_uiVirtual = 0;
    s_uiVirtualNames = 0;
}

bool Archiver::IsLoaded() {
    return s_pVirtual != nullptr && s_pArchive != nullptr;
}

unsigned Archiver::FindVirtualFile(char const* path) {
    if (!IsLoaded() || path == nullptr || path[0] == '\0') {
        return 0;
    }
    char component[kMaxComponent + 1];
    unsigned directory = 0;
    for (char const* start = path;;) {
        char const* stop = start;
        while (*stop != '\0' && !IsSeparator(*stop)) {
            ++stop;
        }
        unsigned const length = static_cast<unsigned>(stop - start);
        if (length == 0 || length > kMaxComponent) {
            return 0;
        }
        std::memcpy(component, start, length);
        component[length] = '\0';
        if (*stop == '\0') {
            return FindVirtualFile(component, directory);
        }
        directory = FindVirtualDirectory(component, directory);
        if (directory == 0) {
            return 0;
        }
        start = stop + 1;
    }
}

unsigned Archiver::FindVirtualFile(char const* name, unsigned const directory) {
    if (s_pVirtual == nullptr || directory >= s_uiVirtual) {
        return 0;
    }
    unsigned const* const words = s_pVirtual[directory].m_aWord;
    return SearchNodes(name, words[kDirFirstFile], words[kDirFileCount]);
}

unsigned Archiver::FindVirtualDirectory(char const* name, unsigned const directory) {
    if (s_pVirtual == nullptr || directory >= s_uiVirtual) {
        return 0;
    }
    unsigned const* const words = s_pVirtual[directory].m_aWord;
    return SearchNodes(name, words[kDirFirstSub], words[kDirSubCount]);
}

unsigned Archiver::AddVirtualFile(char const* name, unsigned const directory,
                                  unsigned const position, unsigned const size,
                                  unsigned const storedSize) {
    unsigned nameOffset = 0;
    if (directory >= s_uiVirtual || !AddName(name, nameOffset)) {
        return 0;
    }
    unsigned* const words = s_pVirtual[directory].m_aWord;
    unsigned const index = PlaceNode(words[kDirFirstFile], words[kDirFileCount]);
    if (index == 0) {
        return 0;
    }
    // The directory lies before the insertion point (a directory's nodes always follow it),
    // so its words did not move.
    ++words[kDirFileCount];
    s_pVirtual[index] = tVirtualNode{{nameOffset, storedSize, 0, position, size}};
    l_pIsDirectory[index] = 0;
    return index;
}

unsigned Archiver::AddVirtualDirectory(char const* name, unsigned const directory) {
    unsigned nameOffset = 0;
    if (directory >= s_uiVirtual || !AddName(name, nameOffset)) {
        return 0;
    }
    unsigned* const words = s_pVirtual[directory].m_aWord;
    unsigned const index = PlaceNode(words[kDirFirstSub], words[kDirSubCount]);
    if (index == 0) {
        return 0;
    }
    ++words[kDirSubCount];
    s_pVirtual[index] = tVirtualNode{{nameOffset, 0, 0, 0, 0}};
    l_pIsDirectory[index] = 1;
    return index;
}

void Archiver::ShiftVirtualFiles(unsigned const index) {
    if (l_uiNodeCapacity == 0 || index > s_uiVirtual || s_uiVirtual >= l_uiNodeCapacity) {
        return;
    }
    unsigned const moved = s_uiVirtual - index;
    std::memmove(&s_pVirtual[index + 1], &s_pVirtual[index], moved * sizeof(tVirtualNode));
    std::memmove(&l_pIsDirectory[index + 1], &l_pIsDirectory[index], moved);
    ++s_uiVirtual;
    for (unsigned node = 0; node < s_uiVirtual; ++node) {
        if (l_pIsDirectory[node] == 0) {
            continue;
        }
        unsigned* const words = s_pVirtual[node].m_aWord;
        if (words[kDirFirstSub] >= index) {
            ++words[kDirFirstSub];
        }
        if (words[kDirFirstFile] >= index) {
            ++words[kDirFirstFile];
        }
    }
}

bool Archiver::OpenVirtualFile(unsigned const node) {
    if (s_pArc != nullptr) {
        DebugPrintf("Archiver::OpenVirtualFile() : entry %u is still open\n", s_pArc->m_uiNode);
        return false;
    }
    if (!IsLoaded() || node == 0 || node >= s_uiVirtual) {
        return false;
    }
    unsigned const* const words = s_pVirtual[node].m_aWord;
    tArc* const arc = new tArc;
    std::memset(arc, 0, sizeof(tArc));
    arc->m_uiNode = node;
    if (words[kFileStoredSize] < words[kFileSize]) {
        arc->m_pDecoder = CreateDecoder();
        if (arc->m_pDecoder == nullptr) {
            delete arc;
            return false;
        }
        arc->m_uiPackedRemaining = words[kFileStoredSize];
    }
    if (s_uiArcSeek != words[kFilePosition]) {
        s_pArchive->Seek(static_cast<int>(words[kFilePosition]), File::kSeekStart);
        s_uiArcSeek = words[kFilePosition];
    }
    s_pArc = arc;
    return true;
}

unsigned Archiver::ReadVirtualFile(unsigned, unsigned const length, void* out) {
    tArc* const arc = s_pArc;
    if (arc == nullptr || out == nullptr || s_pArchive == nullptr) {
        return 0;
    }
    unsigned const left = GetVirtualFileSize(arc->m_uiNode) - arc->m_uiDelivered;
    unsigned const wanted = length < left ? length : left;
    if (wanted == 0) {
        return 0;
    }
    unsigned got = 0;
    if (arc->m_pDecoder != nullptr) {
        got = StreamDecode(arc, wanted, out);
    } else {
        int const read = s_pArchive->Read(out, static_cast<int>(wanted), static_cast<int>(wanted));
        got = read > 0 ? static_cast<unsigned>(read) : 0;
        s_uiArcSeek += got;
    }
    arc->m_uiDelivered += got;
    return got;
}

void Archiver::CloseVirtualFile(unsigned) {
    if (s_pArc != nullptr) {
        DestroyDecoder(s_pArc->m_pDecoder);
        delete s_pArc;
        s_pArc = nullptr;
    }
}

unsigned Archiver::GetVirtualFileSize(unsigned const node) {
    return s_pVirtual != nullptr && node != 0 && node < s_uiVirtual
               ? s_pVirtual[node].m_aWord[kFileSize]
               : 0;
}

unsigned Archiver::GetVirtualFileRead() {
    return s_pArc != nullptr ? s_pArc->m_uiDelivered : 0;
}

unsigned Archiver::StreamDecode(tArc* arc, unsigned const length, void* out) {
    return DecodeBlocks(arc, length, out, [](unsigned char* into, unsigned const count) {
        if (s_pArchive == nullptr) {
            return 0u;
        }
        int const read = s_pArchive->Read(into, static_cast<int>(count), static_cast<int>(count));
        unsigned const got = read > 0 ? static_cast<unsigned>(read) : 0;
        s_uiArcSeek += got;
        return got;
    });
}

}  // namespace io
