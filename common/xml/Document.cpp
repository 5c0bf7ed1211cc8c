// Parsing of the XML dialect into the document's three arrays, and the text UpdateFile writes.
// The reader is bounded by the text size everywhere and keeps no recursion, so any input gives
// a complete, partial or empty document.
#include "xml/Document.h"

#include "base/Debug.h"
#include "base/Str.h"

#include <cstring>

namespace xml {

namespace {

// Byte classes of the reader: whitespace, the bytes that end an element name and the bytes
// that end an attribute name.
enum : unsigned char { kSpace = 1, kTagNameEnd = 2, kAttributeNameEnd = 4 };

struct ByteClasses {
    unsigned char m_a[256];

    constexpr ByteClasses() : m_a() {
        char const spaces[] = "\t\n\r ";
        for (unsigned i = 0; spaces[i] != 0; ++i) {
            m_a[static_cast<unsigned char>(spaces[i])] = kSpace | kTagNameEnd | kAttributeNameEnd;
        }
        m_a[static_cast<unsigned char>('>')] = kTagNameEnd | kAttributeNameEnd;
        m_a[static_cast<unsigned char>('/')] = kTagNameEnd | kAttributeNameEnd;
        m_a[static_cast<unsigned char>('=')] = kAttributeNameEnd;
    }

    bool Is(char const ch, unsigned char const classes) const {
        return (m_a[static_cast<unsigned char>(ch)] & classes) != 0;
    }
};

constexpr ByteClasses l_classes;

template <typename T>
T* ToLink(std::uintptr_t const value) {
    return reinterpret_cast<T*>(value);
}

unsigned FromLink(void const* link) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(link));
}

// Appends record `index` (already at `added`) as the last of a ring of siblings whose first
// record's link is held in `head`; the first record's previous link names the last.
template <typename T, typename Get>
void AppendToRing(T*& head, T* const added, unsigned const index, Get const get) {
    unsigned const first = FromLink(head);
    if (first == 0) {
        head = ToLink<T>(index);
        added->m_pPrev = ToLink<T>(index);
        added->m_pNext = ToLink<T>(index);
        return;
    }
    T* const firstRecord = get(first);
    unsigned const last = FromLink(firstRecord->m_pPrev);
    get(last)->m_pNext = ToLink<T>(index);
    added->m_pPrev = ToLink<T>(last);
    added->m_pNext = ToLink<T>(first);
    firstRecord->m_pPrev = ToLink<T>(index);
}

// Moves the read position past the first occurrence of pattern at or after from; false when
// there is none.
bool SkipPast(char const* text, int const size, int& pos, int const from, char const* pattern) {
    int const length = str::len(pattern);
    for (int at = from; size - at >= length; ++at) {
        void const* const found =
            std::memchr(text + at, pattern[0], static_cast<std::size_t>(size - at));
        if (found == nullptr) {
            return false;
        }
        at = static_cast<int>(static_cast<char const*>(found) - text);
        if (size - at >= length &&
            std::memcmp(text + at, pattern, static_cast<std::size_t>(length)) == 0) {
            pos = at + length;
            return true;
        }
    }
    return false;
}

}  // namespace

inline char* Document::GetName(unsigned const offset) {
    return m_lNames.m_pData + offset;
}

inline Element* Document::GetTag(unsigned const index) {
    return index != 0 ? &m_lElements[index - 1] : nullptr;
}

inline Attribute* Document::GetAtt(unsigned const index) {
    return index != 0 ? &m_lAttributes[index - 1] : nullptr;
}

Document::Document(char const* text, int const size)
    : m_lNames(1024), m_lElements(1024), m_lAttributes(1024) {
    Start();
    Parse(text, size);
}

bool Document::IsWhitespace(char const ch) {
    return l_classes.Is(ch, kSpace);
}

void Document::Start() {
    m_iPos = 0;
    m_pText = nullptr;
    m_iTextSize = 0;
    m_uiCurrent = 0;
    m_bStopped = false;
    m_pRoot = nullptr;
    // The root is element 1 and its name sits at pool offset 0.
    m_uiCurrent = AddElement(AddName("root"));
}

void Document::Parse(char const* text, int const size) {
    m_pText = text;
    m_iTextSize = text != nullptr && size > 0 ? size : 0;
    m_iPos = 0;
    m_bStopped = false;
    while (ReadTag()) {
    }
    if (!m_bStopped && m_uiCurrent != 1) {
        DebugPrintf("XML: text ends inside element %s\n",
                    GetName(FromLink(GetTag(m_uiCurrent)->m_pName)));
    }
    Finish();
    m_pText = nullptr;
}

bool Document::ThrowError() {
    m_bStopped = true;
    DebugPrintf("XML: unreadable text at byte %d of %d, parse stopped\n", m_iPos, m_iTextSize);
    return false;
}

// The scans keep the text and its size in locals: a byte read could otherwise alias the
// members, which the compiler would then reload on every byte.
void Document::SkipWhitespace() {
    char const* const text = m_pText;
    int const size = m_iTextSize;
    int pos = m_iPos;
    while (pos < size && l_classes.Is(text[pos], kSpace)) {
        ++pos;
    }
    m_iPos = pos;
}

int Document::NameLength(unsigned char const stopClass) const {
    char const* const text = m_pText;
    int const size = m_iTextSize;
    int end = m_iPos;
    while (end < size && !l_classes.Is(text[end], stopClass)) {
        ++end;
    }
    return end - m_iPos;
}

bool Document::ReadTag() {
    if (m_iPos >= m_iTextSize) {
        return false;
    }
    void const* const open =
        std::memchr(m_pText + m_iPos, '<', static_cast<std::size_t>(m_iTextSize - m_iPos));
    if (open == nullptr) {
        return false;
    }
    m_iPos = static_cast<int>(static_cast<char const*>(open) - m_pText) + 1;
    if (m_iPos < m_iTextSize) {
        char const ch = m_pText[m_iPos];
        if (ch == '?') {
            return ReadProcessingInstruction();
        }
        if (ch == '!' && m_iTextSize - m_iPos >= 3 && m_pText[m_iPos + 1] == '-' &&
            m_pText[m_iPos + 2] == '-') {
            return ReadComment();
        }
        if (ch == '/') {
            return ReadClosingTag();
        }
    }
    return ReadOpeningTag();
}

bool Document::ReadProcessingInstruction() {
    return SkipPast(m_pText, m_iTextSize, m_iPos, m_iPos + 1, "?>") || ThrowError();
}

bool Document::ReadComment() {
    return SkipPast(m_pText, m_iTextSize, m_iPos, m_iPos + 3, "-->") || ThrowError();
}

// The name is not compared with the open element's: any closing tag closes the current element.
bool Document::ReadClosingTag() {
    ++m_iPos;
    SkipWhitespace();
    int const length = NameLength(kTagNameEnd);
    if (length == 0) {
        return ThrowError();
    }
    m_iPos += length;
    CloseCurrent();
    return SkipPast(m_pText, m_iTextSize, m_iPos, m_iPos, ">") || ThrowError();
}

bool Document::ReadOpeningTag() {
    SkipWhitespace();
    int const length = NameLength(kTagNameEnd);
    if (length == 0) {
        return ThrowError();
    }
    m_uiCurrent = AddElement(AddName(m_pText + m_iPos, length));
    m_iPos += length;
    SkipWhitespace();
    if (m_iPos >= m_iTextSize) {
        return ThrowError();
    }
    char const ch = m_pText[m_iPos];
    if (ch == '/') {
        CloseCurrent();
        ++m_iPos;
        if (m_iPos < m_iTextSize && m_pText[m_iPos] == '>') {
            ++m_iPos;
            return true;
        }
        return ThrowError();
    }
    if (ch == '>') {
        ++m_iPos;
        return true;
    }
    while (ReadAttribute()) {
    }
    return EndOpeningTag();
}

bool Document::EndOpeningTag() {
    if (m_iTextSize - m_iPos >= 2 && m_pText[m_iPos] == '/' && m_pText[m_iPos + 1] == '>') {
        CloseCurrent();
        m_iPos += 2;
        return true;
    }
    if (m_iPos < m_iTextSize && m_pText[m_iPos] == '>') {
        ++m_iPos;
        return true;
    }
    return ThrowError();
}

// Reads one attribute into the current element; true when another one may follow.
bool Document::ReadAttribute() {
    int const length = NameLength(kAttributeNameEnd);
    if (length == 0) {
        return false;
    }
    unsigned const attribute = AddAttribute(AddName(m_pText + m_iPos, length));
    m_iPos += length;
    SkipWhitespace();
    if (m_iPos >= m_iTextSize || m_pText[m_iPos] != '=') {
        return false;
    }
    ++m_iPos;
    SkipWhitespace();
    if (m_iPos >= m_iTextSize || m_pText[m_iPos] != '"') {
        return false;
    }
    ++m_iPos;
    unsigned const value = ReadString();
    if (value == 0) {
        return false;
    }
    GetAtt(attribute)->m_pValue = ToLink<char>(value);
    SkipWhitespace();
    return m_iPos < m_iTextSize;
}

void Document::CloseCurrent() {
    unsigned const parent = FromLink(GetTag(m_uiCurrent)->m_pParent);
    m_uiCurrent = parent != 0 ? parent : 1;
}

unsigned Document::AddElement(unsigned const name) {
    Element const element = {ToLink<char>(name),           nullptr, nullptr, nullptr,
                             ToLink<Element>(m_uiCurrent), nullptr};
    m_lElements.Add(element);
    unsigned const index = m_lElements.m_uiCount;
    Element* const added = GetTag(index);
    Element* const parent = GetTag(m_uiCurrent);
    if (parent == nullptr) {
        return index;
    }
    AppendToRing(parent->m_pChild, added, index, [this](unsigned i) { return GetTag(i); });
    return index;
}

unsigned Document::AddAttribute(unsigned const name) {
    Attribute const attribute = {ToLink<char>(name), ToLink<char>(kNoValue), nullptr, nullptr};
    m_lAttributes.Add(attribute);
    unsigned const index = m_lAttributes.m_uiCount;
    Attribute* const added = GetAtt(index);
    Element* const element = GetTag(m_uiCurrent);
    AppendToRing(element->m_pAttribute, added, index, [this](unsigned i) { return GetAtt(i); });
    return index;
}

unsigned Document::AddName(char const* text) {
    return AddName(text, str::len(text));
}

unsigned Document::AddName(char const* text, int const length) {
    unsigned const offset = m_lNames.m_uiCount;
    // Inside the text a name or value is always followed by one more byte (the byte that ended
    // it): copying it with the name and overwriting it with the terminator saves an append.
    if (m_pText != nullptr && text + length < m_pText + m_iTextSize) {
        m_lNames.Add(text, length + 1)[length] = 0;
    } else {
        m_lNames.Add(text, length);
        m_lNames.Add(0);
    }
    return offset;
}

// Offset 0 is the root's name, so it never names a value: 0 means the text ended first (the
// read position then moves to the end).
unsigned Document::ReadString() {
    void const* const quote =
        std::memchr(m_pText + m_iPos, '"', static_cast<std::size_t>(m_iTextSize - m_iPos));
    if (quote == nullptr) {
        m_iPos = m_iTextSize;
        return 0;
    }
    int const end = static_cast<int>(static_cast<char const*>(quote) - m_pText);
    unsigned const offset = AddName(m_pText + m_iPos, end - m_iPos);
    m_iPos = end + 1;
    return offset;
}

void Document::Finish() {
    for (unsigned i = 0; i < m_lElements.m_uiCount; ++i) {
        Element& element = m_lElements[i];
        element.m_pName = GetName(FromLink(element.m_pName));
        element.m_pPrev = GetTag(FromLink(element.m_pPrev));
        element.m_pNext = GetTag(FromLink(element.m_pNext));
        element.m_pChild = GetTag(FromLink(element.m_pChild));
        element.m_pParent = GetTag(FromLink(element.m_pParent));
        element.m_pAttribute = GetAtt(FromLink(element.m_pAttribute));
    }
    for (unsigned i = 0; i < m_lAttributes.m_uiCount; ++i) {
        Attribute& attribute = m_lAttributes[i];
        std::uintptr_t const value = reinterpret_cast<std::uintptr_t>(attribute.m_pValue);
        attribute.m_pName = GetName(FromLink(attribute.m_pName));
        attribute.m_pValue = value != kNoValue ? GetName(static_cast<unsigned>(value)) : nullptr;
        attribute.m_pPrev = GetAtt(FromLink(attribute.m_pPrev));
        attribute.m_pNext = GetAtt(FromLink(attribute.m_pNext));
    }
    m_pRoot = GetTag(1);
}

}  // namespace xml
