// The archive packer: builds data.arc images (and preload streams) that follow every writer
// rule of the format, so that the game's binary-search lookups find each entry.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace arc {

// One file to pack: its path inside the archive ('/'-separated) and its bytes.
struct Entry {
    std::string m_sPath;
    std::vector<unsigned char> m_aContent;
};

// A raw LZMA1 stream with the archive's fixed properties (lc 3, lp 0, pb 2, dictionary
// 0x80000), no header. Without endMarker the stream stops right after the last byte's code,
// and the reader relies on the sizes it knows; with it, the end-of-payload marker follows.
std::vector<unsigned char> Compress(unsigned char const* data, std::size_t size, bool endMarker);

// Builds an archive image from entries in any order: sorts them per directory under str::icmp,
// stores each packed when that makes it smaller and raw otherwise, back to back in directory
// order. False, with error set, for an empty or overlong path component, a backslash in a
// name, two paths equal ignoring case, or more names or bytes than the format holds.
bool BuildArchive(std::vector<Entry> entries, std::vector<unsigned char>& out, std::string& error,
                  bool endMarker = false);

// Every regular file below root, with paths relative to it. False, with error set, when a
// directory cannot be read.
bool CollectDirectory(std::string const& root, std::vector<Entry>& entries, std::string& error);

// CollectDirectory, BuildArchive and the archive written to outPath (through a temporary file
// beside it, renamed into place, so a failed run leaves no half archive).
bool PackDirectory(std::string const& root, std::string const& outPath, std::string& error);

// One header line of a preload stream: its type ('m' names a nested stream, loaded from
// "zzz/<name>.mtp"; any other character is an entry) and, for entries, the content.
struct PreloadLine {
    char m_cType;
    std::string m_sName;
    std::vector<unsigned char> m_aContent;
};

// A preload stream: the header size, the header lines, then each entry's size and content in
// header order, all in one raw LZMA1 stream. The reader expects nested lines after the entries.
std::vector<unsigned char> BuildPreloadStream(std::vector<PreloadLine> const& lines,
                                              bool endMarker = false);

}  // namespace arc
