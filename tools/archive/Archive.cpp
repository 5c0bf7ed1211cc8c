// The archive packer: sorting and checking paths, packing entries with liblzma, and writing the
// archive image and preload streams.
#include "archive/Archive.h"

#include "base/Str.h"

#include <dirent.h>
#include <lzma.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace arc {

namespace {

// Limits checked by CheckLimits: nodes count each distinct directory and each file, and name bytes
// count each node's name plus one byte.
constexpr std::size_t kMaxNodes = 99999;  // directories and files, the root not counted
constexpr std::size_t kMaxNameBytes = 1048576;
// Longest single path component in bytes; SplitPath refuses longer ones.
constexpr std::size_t kMaxComponent = 1023;
// The reader sizes files with int.
constexpr std::uint64_t kMaxArchiveBytes = 0x7FFFFFFF;

// A path split at '/' and the entry it came from. m_pEntry points into BuildArchive's own copy of
// the entries, which stays unchanged while these live.
struct SortedEntry {
    std::vector<std::string> m_aComponents;
    Entry const* m_pEntry;
};

// The reader's order: component by component under str::icmp, a path before its extensions.
int ComparePaths(std::vector<std::string> const& a, std::vector<std::string> const& b) {
    // {"a"} sorts before {"a", "b"} because the shared part is equal and fewer components come
    // first. {"a", "b"} against {"a.txt"} depends only on "a" against "a.txt", not on how '/' and
    // '.' would compare in whole strings. A result of 0 means every component is equal under
    // str::icmp.
    std::size_t const common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        int const order = str::icmp(a[i].c_str(), b[i].c_str());
        if (order != 0) {
            return order;
        }
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Appends to components without clearing it; "a/b.txt" gives {"a", "b.txt"}. A leading, trailing
// or doubled slash yields an empty component and fails, as does a component over kMaxComponent
// bytes or one holding a backslash or NUL.
bool SplitPath(std::string const& path, std::vector<std::string>& components, std::string& error) {
    std::size_t start = 0;
    for (;;) {
        std::size_t const stop = path.find('/', start);
        std::string const part =
            path.substr(start, stop == std::string::npos ? stop : stop - start);
        if (part.empty() || part.size() > kMaxComponent) {
            error = "bad path component in \"" + path + "\"";
            return false;
        }
        if (part.find('\\') != std::string::npos || part.find('\0') != std::string::npos) {
            error = "a name holds a backslash: \"" + path + "\"";
            return false;
        }
        components.push_back(part);
        if (stop == std::string::npos) {
            return true;
        }
        start = stop + 1;
    }
}

// Least significant byte first: 0x12345678 becomes 78 56 34 12.
void AppendLittleEndian32(std::vector<unsigned char>& out, std::uint32_t const value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

// Counts the directory and file nodes and the name bytes the reader will build from the sorted
// entries: a directory is new wherever a path's prefix differs from the previous path's.
bool CheckLimits(std::vector<SortedEntry> const& sorted, std::string& error) {
    std::size_t nodes = 0;
    std::size_t names = 0;
    std::vector<std::string> const* previous = nullptr;
    for (SortedEntry const& entry : sorted) {
        std::vector<std::string> const& parts = entry.m_aComponents;
        std::size_t shared = 0;
        // Only leading directory components can be shared, never the last one, which is the file
        // itself. For example, "a/b/c" adds 3 nodes, then "a/b/d" shares two components and adds
        // 1, then "a/e" shares one and adds 1, for five in all.
        while (previous != nullptr && shared + 1 < parts.size() && shared + 1 < previous->size() &&
               str::icmp(parts[shared].c_str(), (*previous)[shared].c_str()) == 0) {
            ++shared;
        }
        for (std::size_t i = shared; i < parts.size(); ++i) {
            ++nodes;
            names += parts[i].size() + 1;
        }
        previous = &parts;
    }
    if (nodes > kMaxNodes || names > kMaxNameBytes) {
        error = "too many files or names for one archive";
        return false;
    }
    return true;
}

bool WriteFile(std::string const& path, std::vector<unsigned char> const& bytes,
               std::string& error) {
    // Writing goes to path.partial first, so the final name appears only after a complete, flushed
    // and synced file is renamed into place.
    std::string const temporary = path + ".partial";
    FILE* const file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot create " + temporary;
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Each step's call sits left of && ok, so it still runs after an earlier failure and the file
    // is always closed; only the rename is skipped once anything has failed.
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        // On failure the temporary is removed and no rename happened, so any earlier file at path
        // is left as it was.
        std::remove(temporary.c_str());
        error = "cannot write " + path;
    }
    return ok;
}

// Appends to bytes in 64 KiB chunks until fread returns 0. ferror tells a read error from the end
// of the file, and bytes may hold partial content on failure.
bool ReadFile(std::string const& path, std::vector<unsigned char>& bytes) {
    FILE* const file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    unsigned char chunk[65536];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    bool const ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

bool CollectInto(std::string const& root, std::string const& relative, std::vector<Entry>& entries,
                 std::string& error) {
    // Lists one directory level and recurses into subdirectories. relative is empty at the root
    // and otherwise '/'-joined, and it becomes each entry's path.
    std::string const directory = relative.empty() ? root : root + "/" + relative;
    DIR* const handle = opendir(directory.c_str());
    if (handle == nullptr) {
        error = "cannot read directory " + directory;
        return false;
    }
    std::vector<std::string> names;
    while (dirent const* const item = readdir(handle)) {
        std::string const name = item->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(handle);
    // Sorting names bytewise makes the entry order independent of readdir's order.
    std::sort(names.begin(), names.end());
    for (std::string const& name : names) {
        std::string const path = relative.empty() ? name : relative + "/" + name;
        std::string const full = root + "/" + path;
        struct stat info;
        // stat follows symbolic links, so a link is treated as whatever it points to. Kinds that
        // are neither directory nor regular file are skipped without error.
        if (stat(full.c_str(), &info) != 0) {
            error = "cannot stat " + full;
            return false;
        }
        if (S_ISDIR(info.st_mode)) {
            if (!CollectInto(root, path, entries, error)) {
                // Returning at the first failure leaves the entries collected so far in place.
                return false;
            }
        } else if (S_ISREG(info.st_mode)) {
            Entry entry;
            entry.m_sPath = path;
            if (!ReadFile(full, entry.m_aContent)) {
                error = "cannot read " + full;
                return false;
            }
            entries.push_back(std::move(entry));
        }
    }
    return true;
}

}  // namespace

std::vector<unsigned char> Compress(unsigned char const* data, std::size_t const size,
                                    bool const endMarker) {
    lzma_options_lzma options;
    // Preset 9 supplies the remaining encoder settings; the fields set after it override the
    // preset's values.
    lzma_lzma_preset(&options, 9);
    options.dict_size = 0x80000;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.ext_flags = endMarker ? LZMA_LZMA1EXT_ALLOW_EOPM : 0;
    lzma_filter const filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream stream = LZMA_STREAM_INIT;
    std::vector<unsigned char> out;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK) {
        return out;
    }
    // The buffer starts at one and a half times the input plus 4096 bytes. Each LZMA_OK doubles it
    // while keeping the bytes already written, until the encoder reports LZMA_STREAM_END or an
    // error.
    out.resize(size + size / 2 + 4096);
    stream.next_in = data;
    stream.avail_in = size;
    stream.next_out = out.data();
    stream.avail_out = out.size();
    lzma_ret result = LZMA_OK;
    while ((result = lzma_code(&stream, LZMA_FINISH)) == LZMA_OK) {
        std::size_t const used = out.size() - stream.avail_out;
        out.resize(out.size() * 2);
        stream.next_out = out.data() + used;
        stream.avail_out = out.size() - used;
    }
    // Any result other than LZMA_STREAM_END yields no bytes, and callers treat an empty result as
    // failure.
    out.resize(result == LZMA_STREAM_END ? out.size() - stream.avail_out : 0);
    lzma_end(&stream);
    return out;
}

bool BuildArchive(std::vector<Entry> entries, std::vector<unsigned char>& out, std::string& error,
                  bool const endMarker) {
    // entries is taken by value, so the pointers stored in sorted refer to this function's own
    // copy.
    std::vector<SortedEntry> sorted;
    for (Entry const& entry : entries) {
        SortedEntry item{{}, &entry};
        if (!SplitPath(entry.m_sPath, item.m_aComponents, error)) {
            return false;
        }
        sorted.push_back(std::move(item));
    }
    // stable_sort keeps paths that compare equal in input order, which fixes which pair the
    // duplicate message names.
    std::stable_sort(sorted.begin(), sorted.end(), [](SortedEntry const& a, SortedEntry const& b) {
        return ComparePaths(a.m_aComponents, b.m_aComponents) < 0;
    });
    // After sorting, paths equal ignoring case sit side by side, so comparing neighbours finds
    // every such pair; exact duplicates are refused the same way.
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (ComparePaths(sorted[i - 1].m_aComponents, sorted[i].m_aComponents) == 0) {
            error = "two paths differ only in letter case: \"" + sorted[i - 1].m_pEntry->m_sPath +
                    "\" and \"" + sorted[i].m_pEntry->m_sPath + "\"";
            return false;
        }
    }
    if (!CheckLimits(sorted, error)) {
        return false;
    }
    std::vector<unsigned char> directory;
    std::vector<unsigned char> data;
    for (SortedEntry const& item : sorted) {
        std::vector<unsigned char> const& content = item.m_pEntry->m_aContent;
        std::vector<unsigned char> const packed =
            Compress(content.data(), content.size(), endMarker);
        // Stored smaller than the content means packed: anything else must be the raw bytes.
        bool const usePacked = !packed.empty() && packed.size() < content.size();
        std::vector<unsigned char> const& stored = usePacked ? packed : content;
        // The check runs before the bytes are added, so every offset written below stays within
        // 0x7FFFFFFF and fits its 32-bit field.
        if (data.size() + stored.size() > kMaxArchiveBytes) {
            error = "archive too large";
            return false;
        }
        std::string path;
        // Rejoining the checked components gives the same text as m_sPath, because SplitPath
        // refused anything that would change it.
        for (std::string const& part : item.m_aComponents) {
            path += (path.empty() ? "" : "/") + part;
        }
        // Each directory record is the path, a zero byte, the entry's offset in the data area,
        // then its unpacked size, both 32-bit little-endian. A 10-byte file stored after 100 bytes
        // of earlier data records offset 100 and size 10, whether it is stored packed or raw.
        directory.insert(directory.end(), path.begin(), path.end());
        directory.push_back(0);
        AppendLittleEndian32(directory, static_cast<std::uint32_t>(data.size()));
        AppendLittleEndian32(directory, static_cast<std::uint32_t>(content.size()));
        data.insert(data.end(), stored.begin(), stored.end());
    }
    std::vector<unsigned char> const packedDirectory =
        Compress(directory.data(), directory.size(), endMarker);
    if (packedDirectory.empty()) {
        error = "cannot compress the directory";
        return false;
    }
    // The 8 counts the two 32-bit size fields written first.
    if (8 + packedDirectory.size() + data.size() > kMaxArchiveBytes) {
        error = "archive too large";
        return false;
    }
    out.clear();
    // Image layout: unpacked directory size, packed directory size, the packed directory, then the
    // data area that the offsets count from.
    AppendLittleEndian32(out, static_cast<std::uint32_t>(directory.size()));
    AppendLittleEndian32(out, static_cast<std::uint32_t>(packedDirectory.size()));
    out.insert(out.end(), packedDirectory.begin(), packedDirectory.end());
    out.insert(out.end(), data.begin(), data.end());
    return true;
}

bool CollectDirectory(std::string const& root, std::vector<Entry>& entries, std::string& error) {
    return CollectInto(root, "", entries, error);
}

// Each step runs only if the previous one succeeded, so nothing is written unless the whole image
// was built.
bool PackDirectory(std::string const& root, std::string const& outPath, std::string& error) {
    std::vector<Entry> entries;
    std::vector<unsigned char> image;
    return CollectDirectory(root, entries, error) &&
           BuildArchive(std::move(entries), image, error) && WriteFile(outPath, image, error);
}

std::vector<unsigned char> BuildPreloadStream(std::vector<PreloadLine> const& lines,
                                              bool const endMarker) {
    // Lines {'f', "a", 3 bytes} and {'m', "x"} give the header "fa\nmx\n", then 06 00 00 00, the
    // header, 03 00 00 00 and the 3 bytes; the 'm' line adds nothing after the header.
    std::string header;
    for (PreloadLine const& line : lines) {
        header += line.m_cType;
        header += line.m_sName;
        header += '\n';
    }
    std::vector<unsigned char> plain;
    AppendLittleEndian32(plain, static_cast<std::uint32_t>(header.size()));
    plain.insert(plain.end(), header.begin(), header.end());
    for (PreloadLine const& line : lines) {
        if (line.m_cType != 'm') {
            AppendLittleEndian32(plain, static_cast<std::uint32_t>(line.m_aContent.size()));
            plain.insert(plain.end(), line.m_aContent.begin(), line.m_aContent.end());
        }
    }
    // An empty result means compression failed.
    return Compress(plain.data(), plain.size(), endMarker);
}

}  // namespace arc
