// The XML reader of every design file, layout and save file: a small dialect (elements and
// attributes only, values taken raw) parsed in one pass into three flat arrays, and written back.
#pragma once

#include "core/List.h"
#include "xml/Element.h"

#include <cstdint>

namespace io {
class File;
}

namespace xml {

class Document {
public:
    // Damaged text is reported with a debug line that names where the text came from: the
    // file's name, or "text in memory" and "an unnamed file" for the forms given none.

    // Reads name through the file layer ("rb"; from the player profile when profile is set).
    // A missing file writes "Failed to load %s\n" and gives a document holding only the root.
    Document(char const* name, bool profile);
    // Reads all of an open file, closes it and parses it. Null writes "Failed to load file\n".
    // name is the file's, for the debug lines.
    explicit Document(io::File* file, char const* name = nullptr);
    // Parses size bytes of text, which the caller keeps; the text need not be terminated and no
    // byte at or past text + size is read. name is that of the file the text came from, if any.
    Document(char const* text, int size, char const* name = nullptr);
    ~Document() = default;
    Document(Document const&) = delete;
    Document& operator=(Document const&) = delete;

    // Writes the root's children to name ("wb", atomic; in the player profile when profile is
    // set). False, with a debug line, when a name or value cannot be written so that it reads
    // back the same (the old file then stays untouched), or when the file cannot be opened,
    // written completely or closed.
    bool UpdateFile(char const* name, bool profile) const;
    // Appends the text UpdateFile writes to out; false (out then holds a partial text) when a
    // name or value is not representable: an empty name, a name holding whitespace, '>' or '/'
    // (an attribute's also '='), a value holding a double quote, or an attribute without a
    // value that is not its element's last.
    bool Format(Wug::List<char>& out) const;

    // Whether the parse met text it cannot read and stopped there (the debug line above): the
    // tree then holds only what came before that text.
    bool HasStopped() const { return m_bStopped; }

    static bool IsWhitespace(char ch);
    // Whether size bytes of text end whole: the last closing tag of the element name (in any
    // case, as the reader matches closing tags) is followed by no more markup; text, white space,
    // NUL bytes, comments and declarations may follow it. A file cut off anywhere before the end
    // of that tag fails this.
    static bool EndsWithClosingTag(char const* text, int size, char const* name);
    // Where that closing tag ends, when the text ends whole; -1 when it does not.
    static int WholeEnd(char const* text, int size, char const* name);
    // What Format and the streaming writer rely on: an element name reads back whole when it is
    // not empty and holds no whitespace, '>' or '/' (an attribute's no '=' either); one that
    // begins like a declaration or a comment ("?", "!--") reads as a name only after a space.
    static bool IsWritableName(char const* name, bool attribute);
    static bool NeedsSpaceBefore(char const* name);

    Element* m_pRoot;

private:
    // The link fields hold 1-based indexes (times the record size), and the name fields pool
    // offsets, while the arrays may still move; Finish turns them into pointers once.
    static constexpr std::uintptr_t kNoValue = ~static_cast<std::uintptr_t>(0);

    void Start();
    // Parses the text; source names it in the debug lines.
    void Parse(char const* text, int size, char const* source);
    void ReadFile(io::File* file, char const* source);
    // The reader: one loop over the tags with the read position in a local. Each step takes
    // the position and returns where it stopped reading, or kStopped when it met text it cannot
    // read (reported through ThrowError).
    static constexpr int kStopped = -1;
    void ReadTags();
    int SkipPast(int pos, int from, char const* pattern);
    struct Text;
    // The end of a list held in locals while the tags are read.
    template <typename T>
    struct ListEnd;
    int ReadClosingTag(Text const& text, int pos);
    int ReadOpeningTag(Text const& text, ListEnd<char>& pool, int pos);
    int ReadAttributes(Text const& text, ListEnd<char>& pool, int pos);
    void CloseCurrent();
    void Finish();
    // Reports unreadable text at pos (a debug line), stops the parse and returns kStopped.
    int ThrowError(int pos);

    unsigned AddElement(unsigned name, int pos);

    char* GetName(unsigned offset);
    Element* GetTag(unsigned index);
    Attribute* GetAtt(unsigned index);
    unsigned AddName(char const* text);
    unsigned AddName(char const* text, int length);
    static unsigned KeepString(ListEnd<char>& pool, int length);
    // Appends the text from pos up to the next double quote to the pool (its end held by the
    // caller) and sets next past that quote; returns the string's offset, or 0 (the root's name,
    // never a value) with next at the text's size when no quote is left.
    unsigned ReadString(Text const& text, ListEnd<char>& pool, int pos, int& next);

    int m_iPos;  // where the last parse ended
    char const* m_pText;
    int m_iTextSize;
    unsigned m_uiCurrent;
    bool m_bStopped;  // the reader met text it cannot read
    Wug::ExpList<char> m_lNames;
    Wug::ExpList<Element> m_lElements;
    Wug::ExpList<Attribute> m_lAttributes;
    // Where the text came from, for debug lines; set while it is parsed. Last, so that the
    // reader's own members keep their places.
    char const* m_sSource;
};

}  // namespace xml
