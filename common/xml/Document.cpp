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

// While the arrays may move, a link to an element or attribute holds the record's 1-based index
// times the record's size (0 for none), so that it becomes a pointer with one addition; a name
// or value (a char link) holds its pool offset.
template <typename T>
T* ToLink(std::uintptr_t const index) {
    return reinterpret_cast<T*>(index * sizeof(T));
}

template <typename T>
unsigned FromLink(T const* link) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(link) / sizeof(T));
}

// The record that a link other than 0 names in the array at records.
template <typename T>
T* Follow(T* const records, T const* const link) {
    return reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(records) - sizeof(T) +
                                reinterpret_cast<std::uintptr_t>(link));
}

// Slots left in a list's array before it must grow: Wug::List grows exactly when its array is
// null or its count is a non-zero multiple of its grow step, to a capacity that is the count
// rounded up to the (new) step. An ExpList's capacity is its step, so its count never passes
// the step and no division is needed. Appending within the room is what Add would do.
template <typename T>
unsigned Room(Wug::List<T> const& list) {
    unsigned const count = list.m_uiCount;
    unsigned const grow = list.m_uiGrow;
    if (list.m_pData == nullptr) {
        return 0;
    }
    if (count <= grow) {
        return grow - count;
    }
    unsigned const used = count % grow;
    return used != 0 ? grow - used : 0;
}

// A new slot at the end of list for the caller to fill in place: within the room, or through
// Add, which grows the array as it would for any item.
template <typename T>
T* GrowForSlot(Wug::List<T>& list) {
    list.Add(T());
    return &list.m_pData[list.m_uiCount - 1];
}

template <typename T>
inline T* NewSlot(Wug::List<T>& list) {
    if (Room(list) == 0) {
        return GrowForSlot(list);
    }
    return &list.m_pData[list.m_uiCount++];
}

}  // namespace

// The end of a list, held by value while a tag is read: bytes stored into the name pool may
// alias any member, so a list read through its members would be reread after every copy.
// Within its room a list is appended to in place; Store writes the count back before the list
// itself is used again.
template <typename T>
struct Document::ListEnd {
    explicit ListEnd(Wug::List<T> const& list)
        : m_pData(list.m_pData), m_uiCount(list.m_uiCount), m_uiRoom(Room(list)) {}

    void Store(Wug::List<T>& list) const { list.m_uiCount = m_uiCount; }

    // A new slot at the end of list for the caller to fill in place, as NewSlot.
    T* NewSlot(Wug::List<T>& list) {
        if (m_uiRoom == 0) {
            Store(list);
            T* const slot = GrowForSlot(list);
            *this = ListEnd(list);
            return slot;
        }
        --m_uiRoom;
        return &m_pData[m_uiCount++];
    }

    T* m_pData;
    unsigned m_uiCount;
    unsigned m_uiRoom;
};

// The text being read, with the last index holding each byte that ends a scan (-1 when there
// is none): a scan that starts at or before it is sure to stop inside the text, so its loop
// tests no bound. Short tokens (the gaps between tags, names, values) are scanned byte by
// byte, four a step.
struct Document::Text {
    Text(char const* const text, int const size)
        : m_p(text),
          m_iSize(size),
          m_iOpen(-1),
          m_iClose(-1),
          m_iQuote(-1),
          m_iNameEnd(-1),
          m_iNonSpace(-1) {
        int missing = 5;
        for (int pos = size - 1; pos >= 0 && missing != 0; --pos) {
            char const ch = text[pos];
            missing -= Mark(m_iOpen, ch == '<', pos) + Mark(m_iClose, ch == '>', pos) +
                       Mark(m_iQuote, ch == '"', pos) +
                       Mark(m_iNameEnd, l_classes.Is(ch, kTagNameEnd), pos) +
                       Mark(m_iNonSpace, !l_classes.Is(ch, kSpace), pos);
        }
    }

    // The first index at or after pos holding ch, or the size; last is the last index holding
    // ch.
    int Find(int pos, char const ch, int const last) const {
        if (pos > last) {
            return m_iSize;
        }
        for (;; pos += 4) {
            if (m_p[pos] == ch) {
                return pos;
            }
            if (m_p[pos + 1] == ch) {
                return pos + 1;
            }
            if (m_p[pos + 2] == ch) {
                return pos + 2;
            }
            if (m_p[pos + 3] == ch) {
                return pos + 3;
            }
        }
    }

    // The first index at or after pos holding a byte of stopClass, or the size. The bytes
    // that end an element name end an attribute name too, so m_iNameEnd bounds both scans.
    int NameEnd(int pos, unsigned char const stopClass) const {
        if (pos > m_iNameEnd) {
            while (pos < m_iSize && !l_classes.Is(m_p[pos], stopClass)) {
                ++pos;
            }
            return pos;
        }
        for (;; pos += 4) {
            if (l_classes.Is(m_p[pos], stopClass)) {
                return pos;
            }
            if (l_classes.Is(m_p[pos + 1], stopClass)) {
                return pos + 1;
            }
            if (l_classes.Is(m_p[pos + 2], stopClass)) {
                return pos + 2;
            }
            if (l_classes.Is(m_p[pos + 3], stopClass)) {
                return pos + 3;
            }
        }
    }

    // The first index at or after pos holding no whitespace, or the size.
    int SkipSpace(int pos) const {
        if (pos > m_iNonSpace) {
            return m_iSize;
        }
        while (l_classes.Is(m_p[pos], kSpace)) {
            ++pos;
        }
        return pos;
    }

    char const* m_p;
    int m_iSize;
    int m_iOpen;
    int m_iClose;
    int m_iQuote;
    int m_iNameEnd;
    int m_iNonSpace;

private:
    static int Mark(int& last, bool const holds, int const pos) {
        if (last >= 0 || !holds) {
            return 0;
        }
        last = pos;
        return 1;
    }
};

inline char* Document::GetName(unsigned const offset) {
    return m_lNames.m_pData + offset;
}

inline Element* Document::GetTag(unsigned const index) {
    return index != 0 ? &m_lElements[index - 1] : nullptr;
}

inline Attribute* Document::GetAtt(unsigned const index) {
    return index != 0 ? &m_lAttributes[index - 1] : nullptr;
}

Document::Document(char const* text, int const size, char const* const name)
    : m_lNames(1024), m_lElements(1024), m_lAttributes(1024) {
    Start();
    Parse(text, size, name != nullptr ? name : "text in memory");
}

bool Document::IsWhitespace(char const ch) {
    return l_classes.Is(ch, kSpace);
}

void Document::Start() {
    m_iPos = 0;
    m_pText = nullptr;
    m_iTextSize = 0;
    m_sSource = nullptr;
    m_uiCurrent = 0;
    m_bStopped = false;
    m_pRoot = nullptr;
    // The root is element 1 and its name sits at pool offset 0.
    m_uiCurrent = AddElement(AddName("root"));
}

void Document::Parse(char const* text, int const size, char const* const source) {
    m_pText = text;
    m_iTextSize = text != nullptr && size > 0 ? size : 0;
    m_sSource = source;
    m_bStopped = false;
    ReadTags();
    if (!m_bStopped && m_uiCurrent != 1) {
        DebugPrintf("XML: %s: text ends inside element %s\n", m_sSource,
                    GetName(FromLink(GetTag(m_uiCurrent)->m_pName)));
    }
    Finish();
    m_pText = nullptr;
    m_sSource = nullptr;
}

int Document::ThrowError(int const pos) {
    m_iPos = pos;
    m_bStopped = true;
    DebugPrintf("XML: %s: unreadable text at byte %d of %d, parse stopped\n", m_sSource, pos,
                m_iTextSize);
    return kStopped;
}

// Positions move by value through the steps below: held in a register, a position is not
// reloaded after each byte the steps store into the name pool.
void Document::ReadTags() {
    Text const text(m_pText, m_iTextSize);
    int const size = text.m_iSize;
    int pos = 0;
    for (;;) {
        int const open = text.Find(pos, '<', text.m_iOpen);
        if (open >= size) {
            m_iPos = pos;  // no tag left
            return;
        }
        pos = open + 1;
        char const ch = pos < size ? text.m_p[pos] : '\0';
        if (ch == '?') {
            // Declarations and processing instructions are skipped.
            pos = SkipPast(pos, pos + 1, "?>");
        } else if (ch == '!' && size - pos >= 3 && text.m_p[pos + 1] == '-' &&
                   text.m_p[pos + 2] == '-') {
            pos = SkipPast(pos, pos + 3, "-->");
        } else if (ch == '/') {
            pos = ReadClosingTag(text, pos);
        } else {
            pos = ReadOpeningTag(text, pos);
        }
        if (pos == kStopped) {
            return;
        }
    }
}

// The position past the first occurrence of pattern at or after from; an error at pos when
// there is none.
int Document::SkipPast(int const pos, int const from, char const* const pattern) {
    char const* const text = m_pText;
    int const size = m_iTextSize;
    int const length = str::len(pattern);
    for (int at = from; size - at >= length; ++at) {
        void const* const found =
            std::memchr(text + at, pattern[0], static_cast<std::size_t>(size - at));
        if (found == nullptr) {
            break;
        }
        at = static_cast<int>(static_cast<char const*>(found) - text);
        if (size - at >= length &&
            std::memcmp(text + at, pattern, static_cast<std::size_t>(length)) == 0) {
            return at + length;
        }
    }
    return ThrowError(pos);
}

// The name is not compared with the open element's: any closing tag closes the current element.
inline int Document::ReadClosingTag(Text const& text, int pos) {
    pos = text.SkipSpace(pos + 1);
    int const end = text.NameEnd(pos, kTagNameEnd);
    if (end == pos) {
        return ThrowError(pos);
    }
    CloseCurrent();
    int const close = text.Find(end, '>', text.m_iClose);
    return close < text.m_iSize ? close + 1 : ThrowError(end);
}

inline int Document::ReadOpeningTag(Text const& text, int pos) {
    char const* const bytes = text.m_p;
    int const size = text.m_iSize;
    pos = text.SkipSpace(pos);
    int const end = text.NameEnd(pos, kTagNameEnd);
    if (end == pos) {
        return ThrowError(pos);
    }
    ListEnd<char> pool(m_lNames);
    unsigned const name = AddName(pool, bytes, size, pos, end);
    pool.Store(m_lNames);
    m_uiCurrent = AddElement(name);
    pos = text.SkipSpace(end);
    if (pos >= size) {
        return ThrowError(pos);
    }
    if (bytes[pos] == '/') {
        CloseCurrent();
        ++pos;
        return pos < size && bytes[pos] == '>' ? pos + 1 : ThrowError(pos);
    }
    if (bytes[pos] == '>') {
        return pos + 1;
    }
    pos = ReadAttributes(text, pos);
    if (size - pos >= 2 && bytes[pos] == '/' && bytes[pos + 1] == '>') {
        CloseCurrent();
        return pos + 2;
    }
    return pos < size && bytes[pos] == '>' ? pos + 1 : ThrowError(pos);
}

// Offset 0 is the root's name, so a string's offset is never 0.
inline unsigned Document::ReadString(Text const& text, ListEnd<char>& pool, int const pos,
                                     int& next) {
    int const quote = text.Find(pos, '"', text.m_iQuote);
    if (quote >= text.m_iSize) {
        next = text.m_iSize;
        return 0;
    }
    next = quote + 1;
    return AddName(pool, text.m_p, text.m_iSize, pos, quote);
}

// Reads attributes into the current element, which is new, until a name is empty (at '>' or
// '/', say) or an attribute is left without a value, and returns where the tag should then end.
// The attributes are chained as they come; the ring is closed (the last's next link naming the
// first, the first's previous link the last) once, when the list ends.
inline int Document::ReadAttributes(Text const& text, int pos) {
    char const* const bytes = text.m_p;
    int const size = text.m_iSize;
    ListEnd<char> pool(m_lNames);
    ListEnd<Attribute> attributes(m_lAttributes);
    unsigned first = 0;
    unsigned last = 0;
    for (;;) {
        int const end = text.NameEnd(pos, kAttributeNameEnd);
        if (end == pos) {
            break;
        }
        unsigned const name = AddName(pool, bytes, size, pos, end);
        // Only this array grows here until the next attribute: the record stays where it is.
        Attribute* const added = attributes.NewSlot(m_lAttributes);
        unsigned const attribute = attributes.m_uiCount;
        added->m_pName = ToLink<char>(name);
        added->m_pValue = ToLink<char>(kNoValue);
        if (first == 0) {
            first = attribute;
            GetTag(m_uiCurrent)->m_pAttribute = ToLink<Attribute>(attribute);
        } else {
            added->m_pPrev = ToLink<Attribute>(last);
            (added - 1)->m_pNext = ToLink<Attribute>(attribute);  // the last is the one before
        }
        last = attribute;
        // Mostly the name runs straight into =", though whitespace may lie around the '='.
        if (size - end >= 2 && bytes[end] == '=' && bytes[end + 1] == '"') {
            pos = end + 2;
        } else {
            pos = text.SkipSpace(end);
            if (pos >= size || bytes[pos] != '=') {
                break;
            }
            pos = text.SkipSpace(pos + 1);
            if (pos >= size || bytes[pos] != '"') {
                break;
            }
            ++pos;
        }
        int next = 0;
        unsigned const value = ReadString(text, pool, pos, next);
        if (value == 0) {
            pos = size;  // the value runs off the end of the text: no value
            break;
        }
        added->m_pValue = ToLink<char>(value);
        pos = text.SkipSpace(next);
        if (pos >= size) {
            break;
        }
    }
    pool.Store(m_lNames);
    attributes.Store(m_lAttributes);
    if (first != 0) {
        GetAtt(last)->m_pNext = ToLink<Attribute>(first);
        GetAtt(first)->m_pPrev = ToLink<Attribute>(last);
    }
    return pos;
}

inline void Document::CloseCurrent() {
    unsigned const parent = FromLink(GetTag(m_uiCurrent)->m_pParent);
    m_uiCurrent = parent != 0 ? parent : 1;
}

// The new element is appended as the last child of the current one: the first child's previous
// link names the last. The records are reached from the new one, whose array cannot move here.
inline unsigned Document::AddElement(unsigned const name) {
    Element* const added = NewSlot(m_lElements);
    unsigned const index = m_lElements.m_uiCount;
    Element* const records = added - (index - 1);  // records[i - 1] is element i
    unsigned const current = m_uiCurrent;
    added->m_pName = ToLink<char>(name);
    added->m_pPrev = nullptr;
    added->m_pNext = nullptr;
    added->m_pChild = nullptr;
    added->m_pParent = ToLink<Element>(current);
    added->m_pAttribute = nullptr;
    if (current == 0) {
        return index;  // the root
    }
    Element* const parent = records + (current - 1);
    Element* const link = ToLink<Element>(index);
    Element* const first = parent->m_pChild;
    if (first == nullptr) {
        parent->m_pChild = link;
        added->m_pPrev = link;
        added->m_pNext = link;
        return index;
    }
    Element* const firstRecord = Follow(records, first);
    Element* const last = firstRecord->m_pPrev;
    Follow(records, last)->m_pNext = link;
    added->m_pPrev = last;
    added->m_pNext = first;
    firstRecord->m_pPrev = link;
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

// AddName for the bytes of the text from start to end, at the pool's end held by the caller.
// Within the room a name and the byte after it are copied in whole words (none reaching past
// the text or the room), and that byte becomes the terminator.
inline unsigned Document::AddName(ListEnd<char>& pool, char const* const text, int const size,
                                  int const start, int const end) {
    unsigned const bytes = static_cast<unsigned>(end - start) + 1;
    unsigned const words = (bytes + 7) & ~7u;
    if (static_cast<unsigned>(size - start) < words || pool.m_uiRoom < words) {
        pool.Store(m_lNames);
        unsigned const offset = AddName(text + start, end - start);
        pool = ListEnd<char>(m_lNames);
        return offset;
    }
    unsigned const offset = pool.m_uiCount;
    char* const to = pool.m_pData + offset;
    for (unsigned i = 0; i < bytes; i += 8) {
        std::memcpy(to + i, text + start + i, 8);
    }
    to[bytes - 1] = 0;
    pool.m_uiCount = offset + bytes;
    pool.m_uiRoom -= bytes;
    return offset;
}

// Turns every link into a pointer (0 into null) and every pool offset into a pointer.
// The arrays' addresses are held in locals: a stored link could otherwise alias them, and the
// compiler would reload them after every store. Sibling and attribute rings hold no 0 link (but
// the root's, which has no siblings), so they convert without a test.
void Document::Finish() {
    char* const names = m_lNames.m_pData;
    Element* const elements = m_lElements.m_pData;
    Attribute* const attributes = m_lAttributes.m_pData;
    auto const tag = [elements](Element const* link) {
        return link != nullptr ? Follow(elements, link) : nullptr;
    };
    auto const att = [attributes](Attribute const* link) {
        return link != nullptr ? Follow(attributes, link) : nullptr;
    };
    Element* const elementsEnd = elements + m_lElements.m_uiCount;
    for (Element* element = elements; element != elementsEnd; ++element) {
        element->m_pName = names + FromLink(element->m_pName);
        if (element != elements) {
            element->m_pPrev = Follow(elements, element->m_pPrev);
            element->m_pNext = Follow(elements, element->m_pNext);
        }
        element->m_pChild = tag(element->m_pChild);
        element->m_pParent = tag(element->m_pParent);
        element->m_pAttribute = att(element->m_pAttribute);
    }
    Attribute* const attributesEnd = attributes + m_lAttributes.m_uiCount;
    for (Attribute* attribute = attributes; attribute != attributesEnd; ++attribute) {
        std::uintptr_t const value = reinterpret_cast<std::uintptr_t>(attribute->m_pValue);
        attribute->m_pName = names + FromLink(attribute->m_pName);
        attribute->m_pValue = value != kNoValue ? names + value : nullptr;
        attribute->m_pPrev = Follow(attributes, attribute->m_pPrev);
        attribute->m_pNext = Follow(attributes, attribute->m_pNext);
    }
    m_pRoot = elements;  // the root is element 1
}

namespace {

// Whether the text from pos on holds no more markup: other text, white space, NUL bytes, comments
// and declarations are not markup; an unterminated comment or declaration runs to the end.
bool NoMarkupFrom(char const* const text, int pos, int const size) {
    for (;;) {
        while (pos < size && text[pos] != '<') {
            ++pos;
        }
        if (pos >= size) {
            return true;
        }
        char const* end;
        if (size - pos >= 4 && text[pos + 1] == '!' && text[pos + 2] == '-' &&
            text[pos + 3] == '-') {
            end = "-->";
            pos += 4;
        } else if (size - pos >= 2 && text[pos + 1] == '?') {
            end = "?>";
            pos += 2;
        } else {
            return false;
        }
        int const length = str::len(end);
        while (pos <= size - length && str::ncmp(text + pos, end, length) != 0) {
            ++pos;
        }
        pos += length;
    }
}

// Where the closing tag at pos ("</" then the name in any case, as the reader reads a closing
// tag) ends; -1 when there is none there.
int ClosingTagEnd(char const* const text, int pos, int const size, char const* const name) {
    if (size - pos < 2 || text[pos] != '<' || text[pos + 1] != '/') {
        return -1;
    }
    pos += 2;
    while (pos < size && Document::IsWhitespace(text[pos])) {
        ++pos;
    }
    int const length = str::len(name);
    if (length == 0 || size - pos <= length) {
        return -1;
    }
    for (int i = 0; i < length; ++i) {
        if (str::toupper(text[pos + i]) != str::toupper(name[i])) {
            return -1;
        }
    }
    pos += length;
    char const next = text[pos];
    if (!Document::IsWhitespace(next) && next != '>' && next != '/') {
        return -1;
    }
    while (pos < size && text[pos] != '>') {
        ++pos;
    }
    return pos < size ? pos + 1 : -1;
}

}  // namespace

bool Document::EndsWithClosingTag(char const* const text, int const size, char const* const name) {
    for (int pos = size - 2; pos >= 0; --pos) {
        int const end = ClosingTagEnd(text, pos, size, name);
        if (end >= 0) {
            return NoMarkupFrom(text, end, size);
        }
    }
    return false;
}

}  // namespace xml
