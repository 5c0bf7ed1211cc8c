// Streaming XML output through io::File::Write, unescaped: what cannot be read back is refused.
#include "xml/Writer.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "io/IO_File.h"
#include "xml/Document.h"

#include <cstring>

namespace xml {

Writer::Writer(io::File* file) : m_iDepth(0), m_pFile(file), m_bFailed(false) {}

void Writer::Put(char const* text) {
    int const length = str::len(text);
    // Empty text makes no Write call. A short write only sets m_bFailed, and the Puts after it
    // still run.
    if (length != 0 && m_pFile->Write(text, length) != length) {
        m_bFailed = true;
    }
}

void Writer::PutTabs(int count) {
    for (; count > 0; --count) {
        Put("\t");
    }
}

void Writer::WriteElement(char const* name, bool const selfClosing, Wug::List<char const*>& names,
                          Wug::List<char const*>& values) {
    if (!Document::IsWritableName(name, false)) {
        // Nothing of the element is written; the depth still follows, so the caller's closing
        // tags stay balanced.
        DebugPrintf("XML: element name %s cannot be written\n", name != nullptr ? name : "(null)");
        m_bFailed = true;
        // A refused opening tag still raises the depth, so the caller's later WriteClosingTag
        // lowers it back to where it was.
        m_iDepth += selfClosing ? 0 : 1;
        return;
    }
    PutTabs(m_iDepth);
    Put("<");
    if (Document::NeedsSpaceBefore(name)) {
        Put(" ");
    }
    Put(name);
    // Pairs are taken only while both lists have one, so an extra name or value is dropped without
    // a debug line.
    for (unsigned i = 0; i < names.m_uiCount && i < values.m_uiCount; ++i) {
        // A refused attribute is left out and sets HasFailed, but the rest of the element is still
        // written.
        WriteAttribute(names[i], values[i]);
    }
    if (selfClosing) {
        Put(" />");
    } else {
        Put(">");
        ++m_iDepth;
    }
}

void Writer::WriteElement(Element* element, bool const selfClosing) {
    WriteElement(element->m_pName, selfClosing, element->m_lNames, element->m_lValues);
    // The element is written in full first; m_bRefused only marks the whole write as failed
    // afterwards.
    if (element->m_bRefused) {
        m_bFailed = true;
    }
}

void Writer::WriteElement(char const* name, bool const selfClosing, char const* name1,
                          char const* value1, char const* name2, char const* value2,
                          char const* name3, char const* value3) {
    char const* const pairs[3][2] = {{name1, value1}, {name2, value2}, {name3, value3}};
    Wug::List<char const*> names(64);
    Wug::List<char const*> values(64);
    for (auto const& pair : pairs) {
        // Only a null name drops a pair. A name with a null value is kept here and then skipped by
        // WriteAttribute without any failure.
        if (pair[0] != nullptr) {
            names.Add(pair[0]);
            values.Add(pair[1]);
        }
    }
    WriteElement(name, selfClosing, names, values);
}

void Writer::WriteAttribute(char const* name, char const* value) {
    if (name == nullptr || value == nullptr) {
        return;
    }
    // The value is checked before the name, so a pair that fails both gives only the double-quote
    // debug line.
    if (std::strchr(value, '"') != nullptr) {
        DebugPrintf("XML: value of %s holds a double quote, not written\n", name);
        m_bFailed = true;
        return;
    }
    if (!Document::IsWritableName(name, true)) {
        DebugPrintf("XML: attribute name %s cannot be written\n", name);
        m_bFailed = true;
        return;
    }
    Put(" ");
    Put(name);
    Put("=\"");
    Put(value);
    Put("\"");
}

void Writer::WriteClosingTag(char const* name) {
    --m_iDepth;
    // Closing more tags than were opened takes the depth below zero; one tab is written then, and
    // the depth stays negative.
    PutTabs(m_iDepth >= 0 ? m_iDepth : 1);
    Put("</");
    Put(name);
    Put(">");
}

void Writer::WriteLineBreak() {
    Put("\r\n");
}

}  // namespace xml
