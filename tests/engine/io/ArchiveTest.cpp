// The data archive: packer-built archives read back byte-exact through io::File, lookups,
// raw and packed entries, the open-entry state, and damaged or truncated archives.
#include "IoTestSupport.h"
#include "base/Str.h"
#include "memory/MEM_classic.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>

namespace {

using io::Archiver;
using io::File;
using iotest::Bytes;
using iotest::Compressible;
using iotest::Noise;
using iotest::ReadAndClose;
using iotest::ToBytes;

// Fixture for archive tests. It keeps each written source file's bytes by archive path, and it
// reads node words straight out of the node table that Archiver loaded.
class ArchiveTest : public iotest::IoTest {
protected:
    // Every file of a source tree, by its path inside the archive.
    std::map<std::string, Bytes> m_cSource;

    // Writes the file under the title root's src directory and records its bytes under the same
    // relative path. Tests can then walk m_cSource to check every entry; adding a path twice keeps
    // only the later content.
    void AddSource(std::string const& path, Bytes const& content) {
        ASSERT_TRUE(support::WriteFile(m_title.Root() + "/src/" + path, content));
        m_cSource[path] = content;
    }

    // Indexes Archiver::s_pVirtual directly, so it needs a loaded archive and a node number that
    // FindVirtualFile returned.
    unsigned const* Words(unsigned const node) const { return Archiver::s_pVirtual[node].m_aWord; }
    // An entry counts as packed when its stored bytes are fewer than its content bytes; equal
    // sizes mean raw. For example, stored 5 and size 5 is raw.
    bool IsPacked(unsigned const node) const {
        return Words(node)[io::kFileStoredSize] < Words(node)[io::kFileSize];
    }
};

// Directory entry bytes: the path, a zero byte, the offset and the content size.
void AppendEntry(Bytes& directory, std::string const& path, std::uint32_t const offset,
                 std::uint32_t const size) {
    // The layout is the path bytes, one zero terminator, then offset and size as four bytes each.
    // Offset 5 becomes 05 00 00 00.
    directory.insert(directory.end(), path.begin(), path.end());
    directory.push_back(0);
    for (std::uint32_t const value : {offset, size}) {
        // Shifts of 0, 8, 16 and 24 emit the low byte first, so each value is little-endian.
        for (int shift = 0; shift < 32; shift += 8) {
            directory.push_back(static_cast<unsigned char>(value >> shift));
        }
    }
}

// Overwrites four bytes in place, low byte first. The image must already hold at least at + 4
// bytes, because nothing here grows it.
void PutWord(Bytes& image, std::size_t const at, std::uint32_t const value) {
    for (int i = 0; i < 4; ++i) {
        image[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// An archive image around a directory (packed here) and a data area; the declared D can be
// overridden to describe damage.
Bytes MakeImage(Bytes const& directory, Bytes const& data, std::int64_t declaredSize = -1) {
    // The image is an 8-byte header, the packed directory, then the data area. The data area
    // therefore starts at 8 plus the packed size, which later code rereads from header bytes 4 to
    // 6.
    Bytes const packed = arc::Compress(directory.data(), directory.size(), false);
    Bytes image(8);
    // Header word 0 is the unpacked directory size. A negative declaredSize keeps the real size;
    // any other value replaces it, such as 40 for a directory shorter than declared or 0xFFFFFFFF
    // for an oversized one.
    PutWord(image, 0,
            declaredSize < 0 ? static_cast<std::uint32_t>(directory.size())
                             : static_cast<std::uint32_t>(declaredSize));
    // Header word 4 is the byte count of the packed directory that follows the header.
    PutWord(image, 4, static_cast<std::uint32_t>(packed.size()));
    image.insert(image.end(), packed.begin(), packed.end());
    image.insert(image.end(), data.begin(), data.end());
    return image;
}

// Only ASCII a to z change, which is enough to show that lookups ignore case.
std::string Upper(std::string text) {
    for (char& ch : text) {
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
    }
    return text;
}

// Turns every forward slash into a backslash, so the same entry can be looked up with either
// separator.
std::string Backslashed(std::string text) {
    for (char& ch : text) {
        if (ch == '/') {
            ch = '\\';
        }
    }
    return text;
}

// Builds a source tree of compressible, noisy, empty, one-byte and large files under mixed-case
// top directories. It packs the tree with arc::PackDirectory and checks that every file reads back
// through the archive.
TEST_F(ArchiveTest, PackedDirectoryTreeReadsBackByteExact) {
    AddSource("xml/design/globe_zones.xml", Compressible(20000, 1));
    AddSource("xml/design/Missions.xml", Compressible(3000, 2));
    AddSource("xml/layouts/menu/main.xml", Compressible(900, 3));
    AddSource("textures/noise.oot", Noise(5000, 4));
    AddSource("Font/text.csv", Compressible(4000, 5));
    AddSource("empty.txt", {});
    AddSource("tiny.txt", ToBytes("x"));
    AddSource("Zeta/z.bin", Compressible(2000, 6));
    AddSource("alpha/a.bin", Noise(100, 7));
    AddSource("Beta/b.bin", Compressible(1500, 8));
    AddSource("big/large.bin", Compressible(700000, 9));
    std::string error;
    ASSERT_TRUE(arc::PackDirectory(m_title.Root() + "/src", Title("data.arc"), error)) << error;
    ASSERT_TRUE(Archiver::LoadArc("data.arc"));

    // The expected packed state of the listed entries. Entries missing from this map are still
    // read back, but their packed state is not checked.
    std::map<std::string, bool> const packed = {{"textures/noise.oot", false},
                                                {"empty.txt", false},
                                                {"tiny.txt", false},
                                                {"alpha/a.bin", false},
                                                {"xml/design/globe_zones.xml", true},
                                                {"big/large.bin", true},
                                                {"Font/text.csv", true}};
    // For each source file, the lookup must find a node and the node's size must match. Then each
    // of three spellings must open as an archive entry of that size with identical bytes.
    for (auto const& [path, content] : m_cSource) {
        unsigned const node = Archiver::FindVirtualFile(path.c_str());
        ASSERT_NE(node, 0u) << path;
        EXPECT_EQ(Archiver::GetVirtualFileSize(node), content.size()) << path;
        auto const expected = packed.find(path);
        if (expected != packed.end()) {
            EXPECT_EQ(IsPacked(node), expected->second) << path;
        }
        // ReadAndClose closes each entry before the next spelling opens. That matters because a
        // second open entry is refused, as OneEntryIsOpenAtATime shows.
        for (std::string const& name : {path, Upper(path), Backslashed(path)}) {
            File* const file = File::Open(name.c_str(), File::kReadBinary, false);
            ASSERT_NE(file, nullptr) << name;
            EXPECT_TRUE(file->IsArchiveEntry());
            EXPECT_EQ(file->GetSize(), static_cast<int>(content.size()));
            EXPECT_TRUE(ReadAndClose(file) == content) << name;
        }
    }
    // ReadWholeFile of a packed entry: the bytes and the terminating zero.
    File* const whole = File::Open("Font/text.csv", File::kReadBinary, false);
    // Receives the content length from ReadWholeFile; the returned buffer holds one more byte than
    // this.
    int got = 0;
    // The returned buffer stays with the caller after the file closes, which is why it is released
    // with delete[] at the end.
    char* const text = whole->ReadWholeFile(&got);
    File::Close(whole);
    EXPECT_EQ(got, 4000);
    EXPECT_EQ(std::memcmp(text, m_cSource["Font/text.csv"].data(), 4000), 0);
    // Index 4000 is one past the 4000 content bytes, where the zero terminator must sit.
    EXPECT_EQ(text[4000], '\0');
    delete[] text;
}

// Builds the same two-entry archive twice, once without and once with the stream end marker. The
// 50000-byte compressible entry must come out packed and decode byte-exact both times.
TEST_F(ArchiveTest, StreamsWithAndWithoutEndMarkerDecode) {
    for (bool const endMarker : {false, true}) {
        Bytes const content = Compressible(50000, 11);
        LoadArchive({{"a/one.xml", content}, {"a/two.xml", Compressible(3000, 12)}}, endMarker);
        unsigned const node = Archiver::FindVirtualFile("a/one.xml");
        ASSERT_NE(node, 0u);
        EXPECT_TRUE(IsPacked(node));
        EXPECT_TRUE(ReadAndClose(File::Open("a/one.xml", File::kReadBinary, false)) == content)
            << "end marker " << endMarker;
    }
}

// Lookups ignore case and accept either separator, but only a full file path matches. Directory
// names, trailing or leading separators, doubled separators and unknown names all return 0.
TEST_F(ArchiveTest, LookupEdgeCases) {
    LoadArchive(
        {{"xml/design/a.xml", ToBytes("a")}, {"xml/b.xml", ToBytes("b")}, {"c.xml", ToBytes("c")}});
    struct Case {
        char const* m_sPath;
        bool m_bFound;
    };
    // Each case pairs a path with whether FindVirtualFile should return a non-zero node.
    Case const cases[] = {
        {"xml/design/a.xml", true},
        {"XML\\DESIGN\\A.XML", true},
        {"xml\\b.xml", true},
        {"C.Xml", true},
        {"", false},
        {"xml/", false},
        {"xml\\", false},
        {"xml", false},
        {"xml/design", false},
        {"/c.xml", false},
        {"xml//b.xml", false},
        {"d.xml", false},
        {"xml/design/a.xml/", false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Archiver::FindVirtualFile(c.m_sPath) != 0, c.m_bFound) << c.m_sPath;
    }
    // A null path gives 0, the same result as a missing entry.
    EXPECT_EQ(Archiver::FindVirtualFile(nullptr), 0u);

    // After CloseArchive no entry is found. ReopenArchive brings back the same entries with
    // readable content, and after DestroyArchive lookups fail again.
    Archiver::CloseArchive();
    EXPECT_EQ(Archiver::FindVirtualFile("c.xml"), 0u);
    Archiver::ReopenArchive();
    EXPECT_NE(Archiver::FindVirtualFile("c.xml"), 0u);
    EXPECT_TRUE(ReadAndClose(File::Open("c.xml", File::kReadBinary, false)) == ToBytes("c"));
    Archiver::DestroyArchive();
    EXPECT_EQ(Archiver::FindVirtualFile("c.xml"), 0u);
}

// Each entry's stored size is the next entry's offset minus its own; the last entry runs to the
// end of the file. Traced here: the raw entry stores 5 - 0 = 5, equal to its size, so it is raw.
// The last entry stores the data length minus 5, which is packed.size() and less than 2000, so it
// is packed.
TEST_F(ArchiveTest, HandBuiltArchiveFollowsTheStoredSizeRules) {
    // "raw" is stored as its 5 content bytes; "packed" one or more bytes smaller than its
    // content; the last entry's stored size runs to the end of the file.
    Bytes const text = Compressible(2000, 21);
    Bytes const packed = arc::Compress(text.data(), text.size(), false);
    // If compression did not shrink the text, the second entry's stored size would not be below
    // its size and it would not count as packed.
    ASSERT_LT(packed.size(), text.size());
    Bytes directory;
    Bytes data = ToBytes("hello");
    // The directory itself uses a backslash, yet the lookup below with forward slashes finds it.
    AppendEntry(directory, "dir\\a_raw.txt", 0, 5);
    AppendEntry(directory, "dir/b_packed.txt", 5, static_cast<std::uint32_t>(text.size()));
    data.insert(data.end(), packed.begin(), packed.end());
    ASSERT_TRUE(support::WriteFile(Title("data.arc"), MakeImage(directory, data)));
    ASSERT_TRUE(Archiver::LoadArc("data.arc"));

    unsigned const raw = Archiver::FindVirtualFile("dir/a_raw.txt");
    unsigned const last = Archiver::FindVirtualFile("dir/b_packed.txt");
    ASSERT_NE(raw, 0u);
    ASSERT_NE(last, 0u);
    // The stored size comes only from the offsets and the data length, since the directory records
    // no stored size.
    EXPECT_EQ(Words(raw)[io::kFileStoredSize], 5u);
    EXPECT_FALSE(IsPacked(raw));
    EXPECT_EQ(Words(last)[io::kFileStoredSize], packed.size());
    EXPECT_TRUE(IsPacked(last));

    // Read in archive order, the second entry starts where the first ended: no seek needed.
    EXPECT_TRUE(ReadAndClose(File::Open("dir/a_raw.txt", File::kReadBinary, false)) ==
                ToBytes("hello"));
    // After the raw entry is read, the archive's read position equals the next entry's absolute
    // position, so reading in archive order needs no seek.
    EXPECT_EQ(Archiver::s_uiArcSeek, Words(last)[io::kFilePosition]);
    EXPECT_TRUE(ReadAndClose(File::Open("dir/b_packed.txt", File::kReadBinary, false)) == text);
    // A raw entry opened again reads the same bytes again.
    EXPECT_TRUE(ReadAndClose(File::Open("dir/a_raw.txt", File::kReadBinary, false)) ==
                ToBytes("hello"));
}

// For both a raw and a packed entry, a request past the end returns only the remaining bytes. A
// further read returns 0, a write returns 0, and a seek returns -1.
TEST_F(ArchiveTest, ReadsStopAtTheEntryEnd) {
    Bytes const text = Compressible(3000, 31);
    LoadArchive({{"raw.bin", Noise(300, 32)}, {"text.xml", text}});
    for (char const* name : {"raw.bin", "text.xml"}) {
        File* const file = File::Open(name, File::kReadBinary, false);
        ASSERT_NE(file, nullptr);
        int const size = file->GetSize();
        // The buffer has 500 spare bytes so that the oversized request fits inside it.
        std::vector<unsigned char> buffer(size + 500);
        EXPECT_EQ(file->Read(buffer.data(), size + 500, size + 500), size) << name;
        EXPECT_EQ(file->GetCurrentOffset(), size);
        EXPECT_EQ(file->Read(buffer.data(), 10, 10), 0) << name;
        EXPECT_EQ(file->Write("x", 1), 0);
        EXPECT_EQ(file->Seek(0, File::kSeekStart), -1);
        File::Close(file);
    }
}

// While one entry is open, opening another returns null and logs a line naming
// Archiver::OpenVirtualFile. Once the first entry is closed, the second opens normally.
TEST_F(ArchiveTest, OneEntryIsOpenAtATime) {
    LoadArchive({{"a.txt", ToBytes("aaa")}, {"b.txt", ToBytes("bbb")}});
    File* const first = File::Open("a.txt", File::kReadBinary, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(File::Open("b.txt", File::kReadBinary, false), nullptr);
    EXPECT_NE(support::Captured().find("Archiver::OpenVirtualFile() : entry"), std::string::npos);
    EXPECT_TRUE(ReadAndClose(first) == ToBytes("aaa"));
    EXPECT_TRUE(ReadAndClose(File::Open("b.txt", File::kReadBinary, false)) == ToBytes("bbb"));
}

// Opening a packed entry takes its decoder memory from the heap that is current at open time, and
// closing it returns every byte.
TEST_F(ArchiveTest, DecoderMemoryComesFromTheCurrentHeapAndGoesBack) {
    Bytes const text = Compressible(40000, 41);
    LoadArchive({{"text.xml", text}});
    // 4u << 20 is 4,194,304 bytes of backing storage for the test heap.
    constexpr unsigned kHeapSize = 4u << 20;
    unsigned char* const storage = static_cast<unsigned char*>(std::aligned_alloc(16, kHeapSize));
    unsigned before = 0;
    unsigned whileOpen = 0;
    unsigned after = 0;
    int got = 0;
    bool same = false;
    {
        // The heap lives in an inner block so it is destroyed before its storage is freed below.
        mem::Heap heap(storage, kHeapSize);
        before = heap.GetBytesAvailable();
        // Static, so the 40000-byte destination does not occupy the test's stack.
        static unsigned char s_aBuffer[40000];
        // The heap is pushed before Open so that decoder allocations come from it, and popped only
        // after Close so that the frees go back to it.
        mem::PushHeap(&heap);
        File* const file = File::Open("text.xml", File::kReadBinary, false);
        whileOpen = heap.GetBytesAvailable();
        got = file->Read(s_aBuffer, sizeof(s_aBuffer), sizeof(s_aBuffer));
        File::Close(file);
        mem::PopHeap();
        after = heap.GetBytesAvailable();
        same = std::memcmp(s_aBuffer, text.data(), text.size()) == 0;
    }
    std::free(storage);
    EXPECT_EQ(got, 40000);
    EXPECT_TRUE(same);
    // Both counts are unsigned, so the drop while the entry is open is computed as before -
    // whileOpen. It must be at least the LZMA dictionary size.
    EXPECT_GE(before - whileOpen, io::kLzmaDictionarySize);
    EXPECT_EQ(after, before);
}

// Each damaged image must fail to load and leave no archive: IsLoaded is false and the node table
// is null. The log must hold the generic invalid-archive line plus a case-specific reason.
TEST_F(ArchiveTest, DamagedDirectoriesLeaveNoArchive) {
    Bytes const data = ToBytes("0123456789");
    // Every directory built by this lambda gives its entries a content size of 1 at the given
    // offsets.
    auto entries = [](std::initializer_list<std::pair<std::string, std::uint32_t>> list) {
        Bytes directory;
        for (auto const& [path, offset] : list) {
            AppendEntry(directory, path, offset, 1);
        }
        return directory;
    };
    Bytes const noise = Noise(64, 51);
    // The header declares a 20-byte directory but follows it with 64 noise bytes, so the directory
    // cannot be unpacked.
    Bytes garbage(8);
    PutWord(garbage, 0, 20);
    PutWord(garbage, 4, static_cast<std::uint32_t>(noise.size()));
    garbage.insert(garbage.end(), noise.begin(), noise.end());
    // A valid image whose packed-size word is raised to 1000, beyond the bytes that are actually
    // there.
    Bytes pastEnd = MakeImage(entries({{"a", 0}}), data);
    PutWord(pastEnd, 4, 1000);
    // "abc" has no zero byte, so its path never ends.
    Bytes unterminated = ToBytes("abc");
    // One path byte, its terminator, then only three of the eight offset and size bytes.
    Bytes cutShort = ToBytes("a");
    cutShort.insert(cutShort.end(), {0, 0, 0, 0});
    // Nine zero bytes: an empty path followed by a full eight-byte offset and size.
    Bytes emptyPath(9, 0);
    struct Case {
        char const* m_sName;
        Bytes m_aImage;
        char const* m_sReason;
    };
    // The data area is 10 bytes. An offset of 11 therefore lies outside it, and offsets 5 then 2
    // run backwards.
    Case const cases[] = {
        {"empty file", {}, "too short"},
        {"header cut", Bytes(7, 0), "too short"},
        {"packed directory past the end", pastEnd, "packed directory past the end"},
        {"huge directory size", MakeImage(entries({{"a", 0}}), data, 0xFFFFFFFFll),
         "directory too large"},
        {"directory shorter than declared", MakeImage(entries({{"a", 0}}), data, 40),
         "directory cut short"},
        {"garbage instead of LZMA", garbage, "directory"},
        {"unterminated path", MakeImage(unterminated, data), "unterminated path"},
        {"empty path", MakeImage(emptyPath, data), "empty path"},
        {"entry cut short", MakeImage(cutShort, data), "entry cut short"},
        {"offset past the data", MakeImage(entries({{"a", 11}}), data), "outside the file"},
        {"offsets descending", MakeImage(entries({{"a", 5}, {"b", 2}}), data), "out of order"},
        {"empty component", MakeImage(entries({{"a//b", 0}}), data), "empty path component"},
        {"leading separator", MakeImage(entries({{"/a", 0}}), data), "empty path component"},
        {"trailing separator", MakeImage(entries({{"a\\", 0}}), data), "empty path component"},
        {"component too long", MakeImage(entries({{std::string(1024, 'x'), 0}}), data),
         "path component too long"},
    };
    // A disk file named "a" in the title directory. After each failed load, opening "a" must fall
    // back to this file.
    ASSERT_TRUE(support::WriteFile(Title("a"), ToBytes("disk")));
    for (Case const& c : cases) {
        support::ClearCaptured();
        ASSERT_TRUE(support::WriteFile(Title("data.arc"), c.m_aImage));
        EXPECT_FALSE(Archiver::LoadArc("data.arc")) << c.m_sName;
        EXPECT_FALSE(Archiver::IsLoaded()) << c.m_sName;
        EXPECT_EQ(Archiver::s_pVirtual, nullptr) << c.m_sName;
        std::string const line = support::Captured();
        EXPECT_NE(line.find("Archiver::LoadArc() : data.arc is not a valid archive"),
                  std::string::npos)
            << c.m_sName << ": " << line;
        EXPECT_NE(line.find(c.m_sReason), std::string::npos) << c.m_sName << ": " << line;
        // Without an archive, names come from the title directory.
        EXPECT_TRUE(ReadAndClose(File::Open("a", File::kReadBinary, false)) == ToBytes("disk"));
    }
    // A directory of no entries is a valid, empty archive.
    ASSERT_TRUE(support::WriteFile(Title("data.arc"), MakeImage({}, {})));
    // An image with no directory entries loads, and its node table holds only the root node.
    EXPECT_TRUE(Archiver::LoadArc("data.arc"));
    EXPECT_EQ(Archiver::s_uiVirtual, 1u);
}

// Packed entries are decoded to their content size, which the stream must end at: a damaged
// byte anywhere in an entry's stored stream (written with or without the end marker) gives the
// exact content or a short read with a debug line, never a whole read of wrong bytes.
TEST_F(ArchiveTest, DamagedPackedEntriesReadShortNeverWholeAndWrong) {
    // Each byte of a.xml's stored stream is damaged in turn. After every change the archive is
    // rewritten and reloaded, and the read must give the exact content or a shorter result with a
    // damage line.
    Bytes const content = Compressible(2000, 81);
    for (bool const endMarker : {false, true}) {
        Bytes image;
        std::string error;
        ASSERT_TRUE(arc::BuildArchive({{"a.xml", content}, {"b.bin", Noise(50, 82)}}, image, error,
                                      endMarker))
            << error;
        ASSERT_TRUE(support::WriteFile(Title("data.arc"), image));
        ASSERT_TRUE(Archiver::LoadArc("data.arc"));
        unsigned const node = Archiver::FindVirtualFile("a.xml");
        ASSERT_TRUE(IsPacked(node));
        // An absolute offset into the archive file, which is why it indexes image directly below.
        unsigned const position = Words(node)[io::kFilePosition];
        unsigned const stored = Words(node)[io::kFileStoredSize];
        support::ClearCaptured();
        EXPECT_TRUE(ReadAndClose(File::Open("a.xml", File::kReadBinary, false)) == content);
        // The undamaged archive must read cleanly with nothing logged, so any later log line comes
        // from the damage.
        EXPECT_EQ(support::Captured(), "");
        int cut = 0;
        for (unsigned at = position; at < position + stored; ++at) {
            Bytes damaged = image;
            // Flips one bit chosen by the position; for example, at = 13 flips bit 5, which is
            // 0x20.
            damaged[at] ^= static_cast<unsigned char>(1u << (at % 8));
            ASSERT_TRUE(support::WriteFile(Title("data.arc"), damaged));
            ASSERT_TRUE(Archiver::LoadArc("data.arc"));
            support::ClearCaptured();
            Bytes const got = ReadAndClose(File::Open("a.xml", File::kReadBinary, false));
            if (got == content) {
                continue;
            }
            ++cut;
            ASSERT_LT(got.size(), content.size())
                << "damage at " << at << ", end marker " << endMarker;
            ASSERT_NE(support::Captured().find("(a.xml) is damaged"), std::string::npos)
                << support::Captured();
        }
        // At least one flipped bit must be detected, or the loop would prove nothing about damage
        // handling.
        EXPECT_GT(cut, 0);
    }
}

// The directory as LoadArc always built it, kept as the reference: each node is inserted right
// after its directory's earlier nodes of the same kind, every later node moving up, and each
// path component is looked up among its directory's subdirectories by binary search.
class ReferenceDirectory {
public:
    // Node 0 is a zeroed root directory. Index 0 therefore never names a found subdirectory, and
    // FindSubdirectory can use 0 for not found.
    std::vector<io::tVirtualNode> m_aNodes = {io::tVirtualNode{}};
    // Zero-terminated names laid end to end; each node's kNodeName word holds its name's offset
    // here.
    std::string m_sNames;

    // Splits the path at either separator. It finds or creates a subdirectory node for each
    // leading component, then inserts the last component as a file node under the final directory.
    void Add(std::string const& path, unsigned const position, unsigned const size,
             unsigned const storedSize) {
        unsigned directory = 0;
        for (std::size_t start = 0;;) {
            std::size_t const stop = path.find_first_of("/\\", start);
            std::string const name = path.substr(start, stop - start);
            if (stop == std::string::npos) {
                Insert(name, directory, io::kDirFirstFile, {{0, storedSize, 0, position, size}});
                return;
            }
            // A miss here inserts a new subdirectory, so a search that fails on an unsorted block
            // makes a second node with the same name.
            unsigned next = FindSubdirectory(name, directory);
            if (next == 0) {
                next = Insert(name, directory, io::kDirFirstSub, {{0, 0, 0, 0, 0}});
            }
            directory = next;
            start = stop + 1;
        }
    }

private:
    std::vector<bool> m_aIsDirectory = {true};

    // Binary search over the directory's subdirectory block, first to first + count, ignoring
    // case. It assumes the block is ascending; blocks filled out of order can miss an existing
    // name.
    unsigned FindSubdirectory(std::string const& name, unsigned const directory) const {
        unsigned const first = m_aNodes[directory].m_aWord[io::kDirFirstSub];
        unsigned low = 0;
        unsigned high = m_aNodes[directory].m_aWord[io::kDirSubCount];
        // The first middle, high / 2, equals (low + high) / 2 because low starts at 0.
        for (unsigned middle = high / 2; low < high; middle = (low + high) / 2) {
            char const* const other =
                m_sNames.c_str() + m_aNodes[first + middle].m_aWord[io::kNodeName];
            int const order = str::icmp(name.c_str(), other);
            if (order == 0) {
                return first + middle;
            }
            (order > 0 ? low : high) = order > 0 ? middle + 1 : middle;
        }
        return 0;
    }

    // firstWord is kDirFirstSub or kDirFirstFile; the count word follows it.
    unsigned Insert(std::string const& name, unsigned const directory, unsigned const firstWord,
                    io::tVirtualNode node) {
        // The name goes into the pool first, so its offset is the pool size before appending.
        node.m_aWord[io::kNodeName] = static_cast<unsigned>(m_sNames.size());
        m_sNames += name;
        m_sNames += '\0';
        unsigned* words = m_aNodes[directory].m_aWord;
        unsigned index = static_cast<unsigned>(m_aNodes.size());
        // An empty block starts at the end of the table, where appending moves no node. Otherwise
        // the new node goes right after the block's last node.
        if (words[firstWord + 1] == 0) {
            words[firstWord] = index;
        } else {
            index = words[firstWord] + words[firstWord + 1];
            // The vector insert moves every node at or after index up by one. Each directory's
            // block starts at or past index must grow by one to match; file nodes are skipped
            // because their words hold other data. For example, a block starting at 5 becomes 6
            // when index is 5.
            for (unsigned i = 0; i < m_aNodes.size(); ++i) {
                for (unsigned const word : {io::kDirFirstSub, io::kDirFirstFile}) {
                    if (m_aIsDirectory[i] && m_aNodes[i].m_aWord[word] >= index) {
                        ++m_aNodes[i].m_aWord[word];
                    }
                }
            }
        }
        m_aNodes.insert(m_aNodes.begin() + index, node);
        // m_aIsDirectory runs in parallel with m_aNodes and must be inserted at the same index.
        m_aIsDirectory.insert(m_aIsDirectory.begin() + index, firstWord == io::kDirFirstSub);
        // The count is updated through m_aNodes again rather than through words, since the vector
        // insert may have moved the node storage.
        ++m_aNodes[directory].m_aWord[firstWord + 1];  // the directory lies before index
        return index;
    }
};

// Generated trees of a few thousand entries, listed as the packer lists them and shuffled (a
// shuffled listing breaks the writer's order rules, so subdirectories are made twice): the node
// table and the name pool must come out exactly as the reference builds them.
TEST_F(ArchiveTest, DirectoryBuildMatchesTheReference) {
    // A fixed seed makes the same 3000 paths on every run.
    std::mt19937 random(2024);
    // Mixed-case names check that grouping and ordering ignore case.
    char const* const kDirectories[] = {"xml", "Design", "zones", "TEX", "a", "B", "menu", "Ui"};
    std::vector<std::string> paths;
    for (unsigned i = 0; i < 3000; ++i) {
        std::string path;
        // Zero to three directory levels, each followed by a randomly chosen separator.
        for (unsigned depth = random() % 4; depth > 0; --depth) {
            path += std::string(kDirectories[random() % 8]) + (random() % 2 ? "/" : "\\");
        }
        // The running number keeps every file name unique.
        paths.push_back(path + "File" + std::to_string(i) + (random() % 2 ? ".xml" : ".PNG"));
    }
    // Component by component, ignoring case: each directory's names ascending.
    auto const before = [](std::string const& a, std::string const& b) {
        std::string x = a;
        std::string y = b;
        std::replace(x.begin(), x.end(), '\\', '/');
        std::replace(y.begin(), y.end(), '\\', '/');
        // Mapping separators to byte 1 makes a shorter component sort before any longer one that
        // extends it. For example, xml/x now comes before xml.x, whereas a plain slash would sort
        // after the dot.
        std::replace(x.begin(), x.end(), '/', '\1');
        std::replace(y.begin(), y.end(), '/', '\1');
        return str::icmp(x.c_str(), y.c_str()) < 0;
    };
    std::vector<std::string> sorted = paths;
    std::sort(sorted.begin(), sorted.end(), before);
    // Entry i sits at offset 3 * i with content size 10 + i in a data area of 3 bytes per entry.
    // Every stored size is therefore 3, including the last entry's, and every entry counts as
    // packed.
    for (std::vector<std::string> const& listing : {paths, sorted}) {
        Bytes directory;
        for (unsigned i = 0; i < listing.size(); ++i) {
            AppendEntry(directory, listing[i], 3 * i, 10 + i);
        }
        Bytes const image = MakeImage(directory, Bytes(3 * listing.size(), 0));
        // The data area starts after the 8-byte header and the packed directory, whose size is
        // read from header bytes 4 to 6.
        unsigned const dataStart = 8 + (image[4] | image[5] << 8 | image[6] << 16);
        ReferenceDirectory reference;
        for (unsigned i = 0; i < listing.size(); ++i) {
            // The reference takes the absolute position, dataStart plus the entry offset, matching
            // what the loader stores.
            reference.Add(listing[i], dataStart + 3 * i, 10 + i, 3);
        }
        ASSERT_TRUE(support::WriteFile(Title("data.arc"), image));
        ASSERT_TRUE(Archiver::LoadArc("data.arc"));
        // The node count, the node words, the pool size and the pool bytes must all equal the
        // reference's.
        ASSERT_EQ(Archiver::s_uiVirtual, reference.m_aNodes.size());
        EXPECT_EQ(std::memcmp(Archiver::s_pVirtual, reference.m_aNodes.data(),
                              reference.m_aNodes.size() * sizeof(io::tVirtualNode)),
                  0);
        ASSERT_EQ(Archiver::s_uiVirtualNames, reference.m_sNames.size());
        EXPECT_EQ(std::memcmp(Archiver::s_strVirtual, reference.m_sNames.data(),
                              reference.m_sNames.size()),
                  0);
    }
    // Listed as the packer lists them, every entry is found.
    for (std::string const& path : sorted) {
        // The last archive loaded comes from the sorted listing, and in it every generated path
        // must be found.
        ASSERT_NE(Archiver::FindVirtualFile(path.c_str()), 0u) << path;
    }
}

// The format holds 99,999 directories and files and 1 MiB of names.
TEST_F(ArchiveTest, DirectoriesOverTheLimitsAreRefused) {
    struct Case {
        unsigned m_uiEntries;
        unsigned m_uiNameLength;
        char const* m_sReason;
    };
    // With 100000 files under the root, the node count including the root exceeds 99,999. With
    // 1100 names of 999 characters plus their terminators, the pool needs 1,100,000 bytes, more
    // than 1,048,576.
    Case const cases[] = {{100000, 6, "too many nodes"}, {1100, 999, "too many names"}};
    for (Case const& c : cases) {
        Bytes directory;
        for (unsigned i = 0; i < c.m_uiEntries; ++i) {
            std::string name = std::to_string(i);
            // The number prefix keeps names unique; padding with x brings each name to the case's
            // length, and the length must be at least the digit count.
            AppendEntry(directory, name + std::string(c.m_uiNameLength - name.size(), 'x'), 0, 1);
        }
        ASSERT_TRUE(support::WriteFile(Title("data.arc"), MakeImage(directory, {})));
        support::ClearCaptured();
        EXPECT_FALSE(Archiver::LoadArc("data.arc"));
        EXPECT_NE(support::Captured().find(std::string("(") + c.m_sReason + ")"), std::string::npos)
            << support::Captured();
    }
}

// Where to cut or damage an archive image: every byte of the header and packed directory,
// every fifth byte of the data area (each try costs a decoder or three).
std::vector<std::size_t> Positions(Bytes const& image) {
    // The start of the data area, computed the same way as in the directory build test.
    std::size_t const dataStart = 8 + (image[4] | image[5] << 8 | image[6] << 16);
    std::vector<std::size_t> positions;
    // With a data start of 60, for example, the positions are 0 through 59 and then 60, 65, 70 and
    // so on.
    for (std::size_t at = 0; at < image.size(); at += at < dataStart ? 1 : 5) {
        positions.push_back(at);
    }
    return positions;
}

// A prefix of an archive either loads with entries that read as prefixes of their
// content, or does not load at all.
TEST_F(ArchiveTest, TruncatedArchivesGiveShortReadsOrNoArchive) {
    // Each cut keeps the first cut bytes of a built archive, from an empty file up to one byte
    // short of the whole.
    std::vector<arc::Entry> const entries = {{"a/raw.bin", Noise(40, 61)},
                                             {"a/text.xml", Compressible(700, 62)},
                                             {"b/last.xml", Compressible(600, 63)}};
    Bytes image;
    std::string error;
    ASSERT_TRUE(arc::BuildArchive(entries, image, error)) << error;
    int loaded = 0;
    for (std::size_t const cut : Positions(image)) {
        ASSERT_TRUE(
            support::WriteFile(Title("data.arc"), Bytes(image.begin(), image.begin() + cut)));
        if (!Archiver::LoadArc("data.arc")) {
            continue;
        }
        ++loaded;
        for (arc::Entry const& entry : entries) {
            File* const file = File::Open(entry.m_sPath.c_str(), File::kReadBinary, false);
            // An archive that loads lists every entry, so each must open even when its data is cut
            // off.
            ASSERT_NE(file, nullptr);
            Bytes const got = ReadAndClose(file);
            // The size check comes first so that std::equal never runs past the content.
            ASSERT_LE(got.size(), entry.m_aContent.size()) << cut;
            ASSERT_TRUE(std::equal(got.begin(), got.end(), entry.m_aContent.begin()))
                << entry.m_sPath << " cut at " << cut;
        }
    }
    // At least one cut must load, so the prefix checks actually run.
    EXPECT_GT(loaded, 0);  // the cuts inside the last entry's bytes
}

// A damaged byte (at the positions above): loading and reading every entry ends, within the entry
// sizes.
TEST_F(ArchiveTest, DamagedBytesNeverOverrunOrHang) {
    std::vector<arc::Entry> const entries = {{"x/one.xml", Compressible(700, 71)},
                                             {"x/two.bin", Noise(40, 72)},
                                             {"y/three.xml", Compressible(600, 73)}};
    Bytes image;
    std::string error;
    ASSERT_TRUE(arc::BuildArchive(entries, image, error)) << error;
    for (std::size_t const at : Positions(image)) {
        Bytes damaged = image;
        // The XOR value depends on the position, truncated to a byte; at 10 it is 0x64.
        damaged[at] ^= static_cast<unsigned char>(0x5A + at);
        ASSERT_TRUE(support::WriteFile(Title("data.arc"), damaged));
        if (!Archiver::LoadArc("data.arc")) {
            continue;
        }
        for (arc::Entry const& entry : entries) {
            File* const file = File::Open(entry.m_sPath.c_str(), File::kReadBinary, false);
            if (file == nullptr) {
                continue;  // the damage renamed it
            }
            // The reported size is the upper bound that the read must not exceed.
            std::size_t const size = static_cast<std::size_t>(file->GetSize());
            ASSERT_LE(ReadAndClose(file).size(), size) << at;
        }
    }
}

}  // namespace
