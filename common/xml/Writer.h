// Streaming XML output to an open file, element by element, indented with tabs by nesting
// depth; the text it writes is what the document reader accepts.
#pragma once

#include "core/List.h"

namespace io {
class File;
}

namespace xml {

class Writer {
public:
    // One element to write: its name and parallel lists of attribute names and values.
    struct Element {
        char const* m_pName = nullptr;
        Wug::List<char const*> m_lNames{64};
        Wug::List<char const*> m_lValues{64};
        // Set by whoever filled the element when it left out or changed a value that would not
        // read back as it is; writing the element then counts as a refusal (HasFailed).
        bool m_bRefused = false;
    };

    // The writer neither owns nor closes the file.
    explicit Writer(io::File* file);

    // depth tabs, "<" and the name, the attribute pairs while both lists have one, then " />"
    // when selfClosing, otherwise ">" with the depth going up by one. Lines are the caller's:
    // nothing here writes a line break. A name that cannot be read back (Document::
    // IsWritableName) is refused: nothing written, a debug line, HasFailed.
    void WriteElement(char const* name, bool selfClosing, Wug::List<char const*>& names,
                      Wug::List<char const*>& values);
    // The same; a refused element is still written, and the writer then reports failure.
    void WriteElement(Element* element, bool selfClosing);
    // Up to three pairs; a pair whose name is null is left out whole, value included.
    void WriteElement(char const* name, bool selfClosing, char const* name1, char const* value1,
                      char const* name2, char const* value2, char const* name3, char const* value3);
    // Writes  name="value" when both are given. A value holding a double quote, or a name that
    // cannot be read back, is refused (nothing written, a debug line, HasFailed).
    void WriteAttribute(char const* name, char const* value);
    // Lowers the depth and writes that many tabs (one when the depth was 0), "</", name, ">".
    void WriteClosingTag(char const* name);
    // "\r\n".
    void WriteLineBreak();

    // True once a write came up short or a value was refused.
    bool HasFailed() const { return m_bFailed; }

    int m_iDepth;
    io::File* m_pFile;

private:
    void Put(char const* text);
    void PutTabs(int count);

    bool m_bFailed;
};

}  // namespace xml
