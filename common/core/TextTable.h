// The localisation text table: one language column of a tab-separated file held in memory and
// looked up by key. Texts returned live until the next Load or Unload.
#pragma once

namespace grelm {

class TextTable {
public:
    // Replaces the table with the language column of the file at path (read through the file
    // layer; defined in TextTableFile.cpp, target common_texttable). A missing file leaves an
    // empty table; an empty table, whatever the cause, gets a debug line naming the file.
    static void Load(char const* path, char const* language);
    // The same over the bytes of a table file already in memory; the text need not be
    // terminated, and no byte at or past text + size is read. A header without "ID" and a tab,
    // or without the language, gives an empty table.
    static void LoadFromBuffer(char const* text, int size, char const* language);
    // The text of key in the loaded language, or null when there is no such row. Rows must be
    // sorted by key in byte order: this is a binary search.
    static char const* GetContent(char const* key);
    static void Unload();

    static constexpr unsigned kLanguageSize = 128;
    // The language last given to Load, at most 127 characters; the fonts pick files by it.
    static char s_strLanguage[kLanguageSize];
    static unsigned s_uiIds;
    // Key and text pools, each string followed by a zero byte, and the offsets of each row's
    // key and text into them, in row order.
    static char* s_strId;
    static unsigned* s_lId;
    static char* s_strContent;
    static unsigned* s_lContent;
};

}  // namespace grelm
