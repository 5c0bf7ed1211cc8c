// The text table's parse of a table file in memory and its lookups. Every scan is bounded by the
// end of the text, so a short row or a missing final line end never reads past the buffer.
#include "core/TextTable.h"

#include "base/Debug.h"
#include "base/Str.h"

#include <cstring>

namespace grelm {

char TextTable::s_strLanguage[TextTable::kLanguageSize];
unsigned TextTable::s_uiIds = 0;
char* TextTable::s_strId = nullptr;
unsigned* TextTable::s_lId = nullptr;
char* TextTable::s_strContent = nullptr;
unsigned* TextTable::s_lContent = nullptr;

namespace {

struct Span {
    char const* m_pBegin;
    char const* m_pEnd;

    unsigned Length() const { return static_cast<unsigned>(m_pEnd - m_pBegin); }
};

struct Layout {
    // '\r' when the header ends with a carriage return (rows end with CR LF, and a bare line
    // feed inside a cell is text), '\n' for files whose lines end with a bare line feed.
    char m_chRowEnd;
    unsigned m_uiKeyColumn;
    unsigned m_uiTextColumn;
    char const* m_pRows;
};

char const* FindByte(char const* p, char const* end, char const ch) {
    void const* const found = std::memchr(p, ch, static_cast<std::size_t>(end - p));
    return found != nullptr ? static_cast<char const*>(found) : end;
}

char const* FindLineEnd(char const* p, char const* end) {
    while (p != end && *p != '\r' && *p != '\n') {
        ++p;
    }
    return p;
}

// A cell ends at a tab or a carriage return; end is the end of its line.
char const* CellEnd(char const* p, char const* end) {
    while (p != end && *p != '\t' && *p != '\r') {
        ++p;
    }
    return p;
}

char const* SkipLineEnd(char const* p, char const* end) {
    if (p != end && *p == '\r') {
        ++p;
    }
    if (p != end && *p == '\n') {
        ++p;
    }
    return p;
}

// The first "ID" followed by a tab in [p, end), or end.
char const* FindKeyName(char const* p, char const* end) {
    for (; end - p >= 3; ++p) {
        if (p[0] == 'I' && p[1] == 'D' && p[2] == '\t') {
            return p;
        }
    }
    return end;
}

bool Equals(Span const& cell, char const* text) {
    unsigned const length = static_cast<unsigned>(str::len(text));
    return cell.Length() == length && std::memcmp(cell.m_pBegin, text, length) == 0;
}

// Finds the key column and the language's column in the header line. False (with a debug line)
// when either is missing.
bool ReadHeader(char const* text, char const* end, char const* language, Layout& layout) {
    char const* const headerEnd = FindLineEnd(text, end);
    layout.m_chRowEnd = headerEnd != end && *headerEnd == '\n' ? '\n' : '\r';
    layout.m_pRows = SkipLineEnd(headerEnd, end);
    char const* const keyName = FindKeyName(text, headerEnd);
    if (keyName == headerEnd) {
        DebugPrintf("TextTable: no ID column\n");
        return false;
    }
    layout.m_uiKeyColumn = 0;
    for (char const* p = text; p != keyName; ++p) {
        layout.m_uiKeyColumn += *p == '\t' ? 1 : 0;
    }
    unsigned column = layout.m_uiKeyColumn + 1;
    for (char const* cell = keyName + 3;; ++column) {
        Span const span = {cell, CellEnd(cell, headerEnd)};
        if (Equals(span, language)) {
            layout.m_uiTextColumn = column;
            return true;
        }
        if (span.m_pEnd == headerEnd) {
            DebugPrintf("TextTable: no column %s\n", language);
            return false;
        }
        cell = span.m_pEnd + 1;
    }
}

// Reads the row at p (up to its line end, bounded by end) and returns the start of the next
// row. The row counts when it has a key cell; a missing language cell gives an empty text.
char const* ReadRow(char const* p, char const* end, Layout const& layout, Span& key, Span& text,
                    bool& hasKey) {
    char const* const rowEnd = FindByte(p, end, layout.m_chRowEnd);
    hasKey = false;
    text = Span{rowEnd, rowEnd};
    unsigned column = 0;
    for (char const* cell = p; cell != rowEnd; ++column) {
        Span const span = {cell, CellEnd(cell, rowEnd)};
        if (column == layout.m_uiKeyColumn) {
            key = span;
            hasKey = true;
        } else if (column == layout.m_uiTextColumn) {
            text = span;
            break;
        }
        if (span.m_pEnd == rowEnd || *span.m_pEnd != '\t') {
            break;
        }
        cell = span.m_pEnd + 1;
    }
    return SkipLineEnd(rowEnd, end);
}

void Append(char* pool, unsigned& used, Span const& span) {
    if (span.Length() != 0) {
        std::memcpy(pool + used, span.m_pBegin, span.Length());
    }
    used += span.Length();
    pool[used++] = 0;
}

}  // namespace

void TextTable::LoadFromBuffer(char const* text, int const size, char const* language) {
    Unload();
    char const* const name = language != nullptr ? language : "";
    str::cpy(s_strLanguage, kLanguageSize, name);
    if (text == nullptr || size <= 0) {
        return;
    }
    char const* const end = text + size;
    Layout layout;
    if (!ReadHeader(text, end, name, layout)) {
        return;
    }
    unsigned rows = 0;
    unsigned keyBytes = 0;
    unsigned textBytes = 0;
    Span key;
    Span content;
    bool hasKey;
    for (char const* p = layout.m_pRows; p != end;) {
        p = ReadRow(p, end, layout, key, content, hasKey);
        if (hasKey) {
            ++rows;
            keyBytes += key.Length() + 1;
            textBytes += content.Length() + 1;
        }
    }
    if (rows == 0) {
        return;
    }
    s_strId = new char[keyBytes];
    s_lId = new unsigned[rows];
    s_strContent = new char[textBytes];
    s_lContent = new unsigned[rows];
    keyBytes = 0;
    textBytes = 0;
    for (char const* p = layout.m_pRows; p != end;) {
        p = ReadRow(p, end, layout, key, content, hasKey);
        if (hasKey) {
            s_lId[s_uiIds] = keyBytes;
            s_lContent[s_uiIds] = textBytes;
            ++s_uiIds;
            Append(s_strId, keyBytes, key);
            Append(s_strContent, textBytes, content);
        }
    }
}

char const* TextTable::GetContent(char const* key) {
    if (key == nullptr) {
        return nullptr;
    }
    unsigned low = 0;
    unsigned high = s_uiIds;
    while (low < high) {
        unsigned const middle = (low + high) / 2;
        int const order = str::cmp(key, s_strId + s_lId[middle]);
        if (order == 0) {
            return s_strContent + s_lContent[middle];
        }
        if (order > 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return nullptr;
}

void TextTable::Unload() {
    delete[] s_strId;
    delete[] s_lId;
    delete[] s_strContent;
    delete[] s_lContent;
    s_strId = nullptr;
    s_lId = nullptr;
    s_strContent = nullptr;
    s_lContent = nullptr;
    s_uiIds = 0;
}

}  // namespace grelm
