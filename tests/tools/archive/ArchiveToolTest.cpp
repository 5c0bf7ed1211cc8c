// The packer's output checked against the archive format with liblzma alone: directory order,
// back-to-back stored bytes, packing only when smaller, and the paths it refuses.
#include "archive/Archive.h"
#include "base/Str.h"
#include "support/Bytes.h"

#include <lzma.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using support::Bytes;
using support::GetWord;
using support::Noise;

// Decodes size bytes of a raw LZMA1 stream with the archive's properties.
Bytes Decode(unsigned char const* packed, std::size_t const packedSize, std::size_t const size) {
    // The properties must match what arc::Compress writes, since a raw LZMA1 stream carries no
    // header to read them from.
    lzma_options_lzma options{};
    options.dict_size = 0x80000;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    lzma_filter const filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream stream = LZMA_STREAM_INIT;
    Bytes out(size);
    // When the decoder cannot start, the result is empty, so any comparison with non-empty
    // expected bytes fails.
    if (lzma_raw_decoder(&stream, filters) != LZMA_OK) {
        return {};
    }
    stream.next_in = packed;
    stream.avail_in = packedSize;
    stream.next_out = out.data();
    stream.avail_out = size;
    // The loop stops once size bytes are out, once lzma_code returns anything but LZMA_OK
    // (LZMA_STREAM_END on an end marker, or an error), or once the input is used up; the output is
    // then cut to what was decoded, so a short or broken stream shows as a size mismatch.
    while (stream.avail_out > 0 && lzma_code(&stream, LZMA_RUN) == LZMA_OK && stream.avail_in > 0) {
    }
    out.resize(size - stream.avail_out);
    lzma_end(&stream);
    return out;
}

// One directory record: the path, the offset of its stored bytes counted from the start of the
// data area, and the unpacked size.
struct Parsed {
    std::string m_sPath;
    std::uint32_t m_uiOffset;
    std::uint32_t m_uiSize;
};

// Reads the image as word 0 (the unpacked directory size) and word 4 (its packed size), then the
// packed directory from byte 8; the stored data follow at 8 + packedSize, e.g. byte 38 for a
// 30-byte packed directory.
std::vector<Parsed> ParseDirectory(Bytes const& image, std::size_t& dataStart) {
    std::uint32_t const size = GetWord(image, 0);
    std::uint32_t const packedSize = GetWord(image, 4);
    Bytes const directory = Decode(image.data() + 8, packedSize, size);
    EXPECT_EQ(directory.size(), size);
    std::vector<Parsed> entries;
    for (std::size_t at = 0; at < directory.size();) {
        // Each record is a zero-terminated path followed by the offset and size words; the path is
        // read up to its zero byte.
        std::string const path(reinterpret_cast<char const*>(directory.data() + at));
        at += path.size() + 1;
        entries.push_back({path, GetWord(directory, at), GetWord(directory, at + 4)});
        at += 8;
    }
    dataStart = 8 + packedSize;
    return entries;
}

// A 20-byte XML line repeated and cut to size, so long runs pack well while a few bytes, as in
// Text(5), may not.
Bytes Text(std::size_t const size) {
    Bytes out;
    while (out.size() < size) {
        for (char const ch : std::string("<tile x=\"1\" y=\"2\"/>\n")) {
            out.push_back(static_cast<unsigned char>(ch));
        }
    }
    out.resize(size);
    return out;
}

TEST(ArchiveTool, OutputFollowsTheWriterRules) {
    std::vector<arc::Entry> const entries = {
        {"zoo/b.xml", Text(900)},         {"Zoo/A.xml", Noise(50, 7)}, {"alpha.txt", Text(10)},
        {"mid/deep/x.bin", Noise(20, 7)}, {"Mid/c.xml", Text(3000)},   {"b.txt", {}},
        {"ALPHA2.txt", Text(5)},
    };
    Bytes image;
    std::string error;
    ASSERT_TRUE(arc::BuildArchive(entries, image, error)) << error;
    std::size_t dataStart = 0;
    std::vector<Parsed> const parsed = ParseDirectory(image, dataStart);
    ASSERT_EQ(parsed.size(), entries.size());

    // Sorted component by component under str::icmp (so "Zoo" and "zoo" are one directory).
    std::vector<std::string> const expectedOrder = {"alpha.txt", "ALPHA2.txt",     "b.txt",
                                                    "Mid/c.xml", "mid/deep/x.bin", "Zoo/A.xml",
                                                    "zoo/b.xml"};
    // Running end of the previous entry's stored bytes, which the next entry must start at.
    std::uint32_t expectedOffset = 0;
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        Parsed const& entry = parsed[i];
        EXPECT_EQ(entry.m_sPath, expectedOrder[i]);
        // Stored bytes lie back to back; the last runs to the end of the file.
        EXPECT_EQ(entry.m_uiOffset, expectedOffset) << entry.m_sPath;
        // The stored length comes from the next offset, or for the last entry from the end of the
        // image.
        std::size_t const end =
            i + 1 < parsed.size() ? parsed[i + 1].m_uiOffset : image.size() - dataStart;
        std::size_t const stored = end - entry.m_uiOffset;
        expectedOffset = static_cast<std::uint32_t>(end);
        Bytes const* content = nullptr;
        for (arc::Entry const& source : entries) {
            if (source.m_sPath == entry.m_sPath) {
                content = &source.m_aContent;
            }
        }
        ASSERT_NE(content, nullptr);
        ASSERT_EQ(entry.m_uiSize, content->size());
        unsigned char const* const bytes = image.data() + dataStart + entry.m_uiOffset;
        // Fewer stored bytes than the content means the entry was packed; otherwise it must be raw
        // and exactly as long. The empty "b.txt" takes the raw branch with zero stored bytes.
        if (stored < content->size()) {
            EXPECT_EQ(Decode(bytes, stored, content->size()), *content) << entry.m_sPath;
        } else {
            EXPECT_EQ(stored, content->size()) << entry.m_sPath;
            EXPECT_EQ(Bytes(bytes, bytes + stored), *content) << entry.m_sPath;
            // Stored raw only because packing would not have made it smaller.
            EXPECT_GE(arc::Compress(content->data(), content->size(), false).size(),
                      content->size())
                << entry.m_sPath;
        }
    }
}

// The end marker only lengthens the stream; Decode reads both alike because it stops at the known
// size.
TEST(ArchiveTool, CompressWithAndWithoutEndMarker) {
    Bytes const text = Text(5000);
    Bytes const plain = arc::Compress(text.data(), text.size(), false);
    Bytes const marked = arc::Compress(text.data(), text.size(), true);
    EXPECT_LT(plain.size(), marked.size());
    EXPECT_EQ(Decode(plain.data(), plain.size(), text.size()), text);
    EXPECT_EQ(Decode(marked.data(), marked.size(), text.size()), text);
}

// Each case is built as an archive of its own, and the error is matched by a substring.
TEST(ArchiveTool, RefusesPathsTheReaderCannotServe) {
    struct Case {
        std::vector<std::string> m_aPaths;
        char const* m_sError;
    };
    Case const cases[] = {
        {{"a/b.xml", "A/B.XML"}, "differ only in letter case"},
        {{"a//b.xml"}, "bad path component"},
        {{"/a.xml"}, "bad path component"},
        {{"a/"}, "bad path component"},
        {{""}, "bad path component"},
        {{std::string(1024, 'x')}, "bad path component"},
        {{"a\\b.xml"}, "backslash"},
    };
    for (Case const& c : cases) {
        std::vector<arc::Entry> entries;
        for (std::string const& path : c.m_aPaths) {
            entries.push_back({path, {}});
        }
        Bytes image;
        std::string error;
        EXPECT_FALSE(arc::BuildArchive(entries, image, error));
        EXPECT_NE(error.find(c.m_sError), std::string::npos) << error;
    }
}

// A hundred thousand entries is taken as too many nodes for the reader.
TEST(ArchiveTool, RefusesMoreNodesOrNamesThanTheReaderHolds) {
    std::vector<arc::Entry> many;
    for (int i = 0; i < 100000; ++i) {
        many.push_back({"f" + std::to_string(i), {}});
    }
    Bytes image;
    std::string error;
    EXPECT_FALSE(arc::BuildArchive(many, image, error));
    EXPECT_NE(error.find("too many"), std::string::npos);

    // 1,025 names of 1,023 characters with their zero bytes pass 1 MiB.
    std::vector<arc::Entry> longNames;
    for (int i = 0; i < 1025; ++i) {
        std::string name = std::to_string(i);
        // Each name starts with its index, so all are distinct, e.g. "7" followed by 1,022 'n's,
        // 1,023 characters in all.
        name += std::string(1023 - name.size(), 'n');
        longNames.push_back({name, {}});
    }
    error.clear();
    EXPECT_FALSE(arc::BuildArchive(longNames, image, error));
    EXPECT_NE(error.find("too many"), std::string::npos);
}

}  // namespace
