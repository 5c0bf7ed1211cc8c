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

bool IsSeparator(char const ch) {
    return ch == '/' || ch == '\\';
}

// The binary search of one directory level among count names (nameAt(i) the i-th): low 0, high
// count, middle high / 2 and then (low + high) / 2. The position found, or count when absent.
template <typename NameAt>
unsigned SearchLevel(char const* name, unsigned const count, NameAt const& nameAt) {
    unsigned low = 0;
    unsigned high = count;
    unsigned middle = high / 2;
    while (low < high) {
        int const order = str::icmp(name, nameAt(middle));
        if (order == 0) {
            return middle;
        }
        if (order > 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
        middle = (low + high) / 2;
    }
    return count;
}

// Binary search among count consecutive nodes from first; 0 when absent.
unsigned SearchNodes(char const* name, unsigned const first, unsigned const count) {
    unsigned const found = SearchLevel(name, count, [first](unsigned const i) {
        return Archiver::s_strVirtual + Archiver::s_pVirtual[first + i].m_aWord[kNodeName];
    });
    return found < count ? first + found : 0;
}

// Builds the node table and the name pool of a checked directory in one pass over its entries
// and one over its nodes. The layout is the one that inserting each node right after its
// directory's earlier nodes of the same kind (moving every later node up) gives: a directory's
// subdirectories are one run of nodes and its files another, the runs lie in the order in which
// their first node was added, and each run holds its nodes in the order in which they were
// added. Names are pooled in the order the nodes were added. A directory's subdirectories are
// searched in the order they were added, so a subdirectory listed out of order is made twice,
// as it always was.
class DirectoryBuilder {
public:
    DirectoryBuilder(unsigned const nodeCapacity, unsigned const nameCapacity)
        : m_uiNodeCapacity(nodeCapacity),
          m_uiNameCapacity(nameCapacity),
          m_pNodes(new tVirtualNode[nodeCapacity]),
          m_pLinks(new Links[nodeCapacity]),
          m_pNames(new char[nameCapacity != 0 ? nameCapacity : 1]),
          m_uiNodes(1),
          m_uiNames(0),
          m_lSubdirectories(1024),
          m_lRuns(1024) {
        std::memset(&m_pNodes[0], 0, sizeof(tVirtualNode));
        m_pLinks[0] = Links{};
    }
    ~DirectoryBuilder() {
        delete[] m_pNodes;
        delete[] m_pLinks;
        delete[] m_pNames;
    }
    DirectoryBuilder(DirectoryBuilder const&) = delete;
    DirectoryBuilder& operator=(DirectoryBuilder const&) = delete;

    // The subdirectory of that name of directory (as added so far), or 0.
    unsigned FindDirectory(char const* name, unsigned const directory) const {
        unsigned const count = m_pNodes[directory].m_aWord[kDirSubCount];
        unsigned const* const subdirectories =
            m_lSubdirectories.m_pData + m_pLinks[directory].m_uiSubdirectories;
        unsigned const found = SearchLevel(name, count, [this, subdirectories](unsigned const i) {
            return m_pNames + m_pNodes[subdirectories[i]].m_aWord[kNodeName];
        });
        return found < count ? subdirectories[found] : 0;
    }

    // A new node in directory, or 0 with the reason when a table of the format is full.
    unsigned AddDirectory(char const* name, unsigned const directory, char const** reason) {
        unsigned const node = AddNode(name, tVirtualNode{{0, 0, 0, 0, 0}}, reason);
        if (node == 0) {
            return 0;
        }
        m_pLinks[node] = Links{};
        unsigned& count = m_pNodes[directory].m_aWord[kDirSubCount];
        unsigned& at = m_pLinks[directory].m_uiSubdirectories;
        if (count == 0) {
            m_lRuns.Add(directory * 2);
            at = m_lSubdirectories.m_uiCount;
            m_lSubdirectories.Add(node);
            m_lSubdirectories.Add(0);  // room for a second
        } else if (count >= 2 && (count & (count - 1)) == 0) {
            // Full (a run of 2, 4, 8... slots): moved to the end with twice the room.
            unsigned const moved = m_lSubdirectories.m_uiCount;
            for (unsigned i = 0; i < 2 * count; ++i) {
                m_lSubdirectories.Add(i < count ? m_lSubdirectories[at + i] : 0);
            }
            at = moved;
            m_lSubdirectories[at + count] = node;
        } else {
            m_lSubdirectories[at + count] = node;
        }
        ++count;
        return node;
    }

    unsigned AddFile(char const* name, unsigned const directory, unsigned const position,
                     unsigned const size, unsigned const storedSize, char const** reason) {
        unsigned const node =
            AddNode(name, tVirtualNode{{0, storedSize, 0, position, size}}, reason);
        if (node == 0) {
            return 0;
        }
        m_pLinks[node].m_uiNextFile = 0;
        Links& links = m_pLinks[directory];
        if (m_pNodes[directory].m_aWord[kDirFileCount]++ == 0) {
            m_lRuns.Add(directory * 2 + 1);
            links.m_uiFirstFile = node;
        } else {
            m_pLinks[links.m_uiLastFile].m_uiNextFile = node;
        }
        links.m_uiLastFile = node;
        return node;
    }

    // Lays the runs out in the order they began and hands the table and the pool over in
    // exactly the used sizes.
    void Finish(tVirtualNode*& table, unsigned& nodes, char*& names, unsigned& nameBytes) {
        table = new tVirtualNode[m_uiNodes];
        table[0] = m_pNodes[0];
        m_pLinks[0].m_uiLastFile = 0;  // the root's place in the table
        unsigned place = 1;
        for (unsigned r = 0; r < m_lRuns.m_uiCount; ++r) {
            unsigned const directory = m_lRuns[r] / 2;
            bool const files = m_lRuns[r] % 2 != 0;
            // A directory lies in its parent's run, which began before any of its own.
            unsigned* const words = table[m_pLinks[directory].m_uiLastFile].m_aWord;
            if (files) {
                words[kDirFirstFile] = place;
                for (unsigned node = m_pLinks[directory].m_uiFirstFile; node != 0;
                     node = m_pLinks[node].m_uiNextFile) {
                    table[place++] = m_pNodes[node];
                }
                continue;
            }
            words[kDirFirstSub] = place;
            unsigned const* const subdirectories =
                m_lSubdirectories.m_pData + m_pLinks[directory].m_uiSubdirectories;
            for (unsigned i = 0; i < m_pNodes[directory].m_aWord[kDirSubCount]; ++i) {
                unsigned const node = subdirectories[i];
                table[place] = m_pNodes[node];
                m_pLinks[node].m_uiLastFile = place++;  // its files are all linked by now
            }
        }
        nodes = m_uiNodes;
        names = new char[m_uiNames != 0 ? m_uiNames : 1];
        std::memcpy(names, m_pNames, m_uiNames);
        nameBytes = m_uiNames;
    }

private:
    // Per node while building: a directory's subdirectories (where they lie in
    // m_lSubdirectories) and the ends of its list of files; a file's next file.
    struct Links {
        unsigned m_uiSubdirectories;
        union {
            unsigned m_uiFirstFile;
            unsigned m_uiNextFile;
        };
        unsigned m_uiLastFile;  // for a directory placed in the table: its place
    };

    unsigned AddNode(char const* name, tVirtualNode const& words, char const** reason) {
        unsigned const size = static_cast<unsigned>(str::len(name)) + 1;
        if (m_uiNameCapacity - m_uiNames < size) {
            *reason = "too many names";
            return 0;
        }
        unsigned const offset = m_uiNames;
        std::memcpy(m_pNames + offset, name, size);
        m_uiNames += size;
        if (m_uiNodes >= m_uiNodeCapacity) {
            *reason = "too many nodes";
            return 0;
        }
        m_pNodes[m_uiNodes] = words;
        m_pNodes[m_uiNodes].m_aWord[kNodeName] = offset;
        return m_uiNodes++;
    }

    unsigned const m_uiNodeCapacity;
    unsigned const m_uiNameCapacity;
    tVirtualNode* const m_pNodes;  // in the order they were added
    Links* const m_pLinks;
    char* const m_pNames;
    unsigned m_uiNodes;
    unsigned m_uiNames;
    // Each directory's subdirectories in the order added, in runs of 2, 4, 8... slots.
    Wug::ExpList<unsigned> m_lSubdirectories;
    // The runs in the order they began: directory * 2, + 1 for its files.
    Wug::ExpList<unsigned> m_lRuns;
};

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

// Adds the file node of one checked entry at cursor (and the directories on its path); the
// entry's stored size runs to the next entry's offset, or to the end of the data area for the
// last one. Moves cursor to the next entry.
bool AddEntry(DirectoryBuilder& builder, unsigned char const* directory, unsigned const size,
              unsigned& cursor, unsigned const dataStart, unsigned const dataSize,
              char const** reason) {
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
            next = builder.AddFile(component, node, dataStart + offset, contentSize, end - offset,
                                   reason);
        } else {
            next = builder.FindDirectory(component, node);
            if (next == 0) {
                next = builder.AddDirectory(component, node, reason);
            }
        }
        if (next == 0) {
            return false;
        }
        node = next;
        start = stop + 1;
    }
    return true;
}

// A packed entry is decoded with its content size known, so the decoder tells whether its stream
// ends cleanly exactly there. A read of wanted bytes (toEnd: up to the entry's end) that got them
// all must then see that clean end. A stream that fails, runs dry or goes on past the entry's
// size is damaged (or cut short, which the stream cannot tell apart): the bytes of the read's
// last decoding step are kept back, as the damage lies in them or before, and the entry reads
// short with a debug line. Returns the bytes of the read that stand.
unsigned CheckPackedRead(tArc* const arc, unsigned got, unsigned const wanted, bool const toEnd) {
    unsigned const lastStep = arc->m_uiLastStep;
    if (toEnd && got == wanted && !arc->m_bEnded) {
        unsigned char past = 0;
        if (Archiver::StreamDecode(arc, 1, &past) != 0) {
            arc->m_bEnded = true;  // more bytes than the entry holds
            arc->m_eResult = LZMA_DATA_ERROR;
        }
    }
    if (!arc->m_bEnded || arc->m_eResult == LZMA_STREAM_END) {
        return got;
    }
    got -= lastStep;
    unsigned const node = arc->m_uiNode;
    DebugPrintf("Archiver::ReadVirtualFile() : entry %u (%s) is damaged, %u of %u bytes read\n",
                node, Archiver::s_strVirtual + Archiver::s_pVirtual[node].m_aWord[kNodeName],
                arc->m_uiDelivered + got, Archiver::s_pVirtual[node].m_aWord[kFileSize]);
    return got;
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

lzma_stream* CreateDecoder(std::uint64_t const contentSize) {
    lzma_options_lzma options;
    std::memset(&options, 0, sizeof(options));
    options.dict_size = kLzmaDictionarySize;
    options.lc = kLzmaLiteralContextBits;
    options.lp = kLzmaLiteralPositionBits;
    options.pb = kLzmaPositionBits;
    lzma_vli filter = LZMA_FILTER_LZMA1;
    if (contentSize != kUnknownContentSize) {
        filter = LZMA_FILTER_LZMA1EXT;
        options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
        lzma_set_ext_size(options, contentSize);
    }
    lzma_filter const filters[] = {{filter, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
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
    DirectoryBuilder builder(nodeBound, nameBound);
    for (unsigned cursor = 0; cursor < size;) {
        if (!AddEntry(builder, directory, size, cursor, dataStart, dataSize, reason)) {
            return false;
        }
    }
    builder.Finish(s_pVirtual, s_uiVirtual, s_strVirtual, s_uiVirtualNames);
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
        arc->m_pDecoder = CreateDecoder(words[kFileSize]);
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
        bool const wasEnded = arc->m_bEnded;
        got = StreamDecode(arc, wanted, out);
        if (!wasEnded) {
            got = CheckPackedRead(arc, got, wanted, wanted == left);
        }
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
