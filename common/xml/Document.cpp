// Parsing of the XML dialect into the document's three arrays, and the text UpdateFile writes.
// The reader is bounded by the text size everywhere and keeps no recursion, so any input gives
// a complete, partial or empty document.
#include "xml/Document.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "memory/MEM_Heap.h"
#include "memory/MEM_classic.h"

#include <cstdint>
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

// Moves list to an array of capacity records on the heap it was built on, as Add does when it
// grows, to a capacity of the caller's choosing: an ExpList's capacity is its grow step, which
// doubles again from there should the list fill.
template <typename T>
void Reallocate(Wug::ExpList<T>& list, unsigned const capacity) {
    std::uint64_t const bytes = std::uint64_t{capacity} * sizeof(T);
    if (bytes > 0xFFFFFFFFu) {
        mem::AssertOutOfMemory(mem::kNewArrayLine);
    }
    if (list.m_pHeap != nullptr) {
        mem::PushHeap(list.m_pHeap);
    }
    T* const array = static_cast<T*>(mem::NewArray(static_cast<std::size_t>(bytes)));
    if (list.m_pHeap != nullptr) {
        mem::PopHeap();
    }
    if (list.m_uiCount != 0) {
        std::memcpy(static_cast<void*>(array), list.m_pData, list.m_uiCount * sizeof(T));
    }
    mem::DeleteBlock(list.m_pData);
    list.m_pData = array;
    list.m_uiGrow = capacity;
}

// A full list of count records, filled by the text up to pos of size bytes, grows to what the
// whole text holds at the density read so far and an eighth more, at least twice and at most
// four times the count: a long uniform file (a design file, say) is copied once or twice
// instead of at every doubling, and a file dense only at its start claims at most four times
// what it holds.
unsigned GrownCapacity(unsigned const count, int const pos, int const size) {
    std::uint64_t const read = pos > 0 ? static_cast<std::uint64_t>(pos) : 1;
    std::uint64_t estimate = std::uint64_t{count} * static_cast<std::uint64_t>(size) / read;
    estimate += estimate / 8;
    std::uint64_t const least = 2 * std::uint64_t{count};
    std::uint64_t const most = 4 * std::uint64_t{count};
    estimate = estimate < least ? least : estimate > most ? most : estimate;
    return estimate < 0xFFFFFFFFu ? static_cast<unsigned>(estimate) : 0xFFFFFFFFu;
}

// A new slot at the end of list for the caller to fill in place, the list growing as above when
// it is full (its first array comes from Add, at the list's own step).
template <typename T>
T* GrowForSlot(Wug::ExpList<T>& list, int const pos, int const size) {
    if (list.m_pData == nullptr) {
        list.Add(T());
    } else {
        Reallocate(list, GrownCapacity(list.m_uiCount, pos, size));
        ++list.m_uiCount;
    }
    return &list.m_pData[list.m_uiCount - 1];
}

// The text is scanned a word of eight bytes at a time while a whole word is left. A word holds
// its bytes in text order from the lowest byte up, whatever the machine's byte order.
using Word = std::uint64_t;
constexpr Word kLowBits = 0x0101010101010101u;
constexpr Word kHighBits = 0x8080808080808080u;

Word LoadWord(char const* const bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof(word));
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return word;
}

// Marks (with its high bit) every byte of word below limit (at most 0x7F). A byte above a marked
// one may be marked as well (the subtraction's borrow), so only the lowest mark is sure.
Word MarkBelow(Word const word, unsigned const limit) {
    return (word - kLowBits * limit) & ~word & kHighBits;
}

// The place in its word of the lowest marked byte; marks is not 0.
int FirstMarked(Word const marks) {
    return __builtin_ctzll(marks) / 8;
}

}  // namespace

// The end of a list, held by value while the tags are read: bytes stored into the name pool may
// alias any member, so a list read through its members would be reread after every copy.
// Within its room a list is appended to in place; Store writes the count back before the list
// itself is used again.
template <typename T>
struct Document::ListEnd {
    explicit ListEnd(Wug::List<T> const& list)
        : m_pData(list.m_pData), m_uiCount(list.m_uiCount), m_uiRoom(Room(list)) {}

    void Store(Wug::List<T>& list) const { list.m_uiCount = m_uiCount; }

    // A new slot at the end of list for the caller to fill in place, as GrowForSlot; pos and
    // size tell how much of the text is read.
    T* NewSlot(Wug::ExpList<T>& list, int const pos, int const size) {
        if (m_uiRoom == 0) {
            Store(list);
            T* const slot = GrowForSlot(list, pos, size);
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

// The text being read, with the last index holding no whitespace (-1 when there is none): a
// skip of whitespace that starts at or before it is sure to stop inside the text, so its loop
// tests no bound.
struct Document::Text {
    Text(char const* const text, int const size) : m_p(text), m_iSize(size), m_iNonSpace(size - 1) {
        while (m_iNonSpace >= 0 && l_classes.Is(text[m_iNonSpace], kSpace)) {
            --m_iNonSpace;
        }
    }

    // The first index at or after pos holding ch, or the size.
    int Find(int pos, char const ch) const {
        char const* const bytes = m_p;
        int const size = m_iSize;
        Word const pattern = kLowBits * static_cast<unsigned char>(ch);
        for (; pos <= size - 8; pos += 8) {
            Word const marks = MarkBelow(LoadWord(bytes + pos) ^ pattern, 1);
            if (marks != 0) {
                return pos + FirstMarked(marks);
            }
        }
        while (pos < size && bytes[pos] != ch) {
            ++pos;
        }
        return pos;
    }

    // Copies the bytes from pos up to the first byte of stopClass, or to the end of the text,
    // to 'to' and returns where they end. Whole words are copied, so up to seven bytes past the
    // end land after them too (the pool has room for them: see Parse). Every byte of either
    // class lies below '?': only the bytes below it are looked up.
    int CopyName(int pos, unsigned char const stopClass, char* to) const {
        char const* const bytes = m_p;
        int const size = m_iSize;
        for (; pos <= size - 8; pos += 8, to += 8) {
            std::memcpy(to, bytes + pos, 8);
            for (Word marks = MarkBelow(LoadWord(bytes + pos), '?'); marks != 0;
                 marks &= marks - 1) {
                int const at = pos + FirstMarked(marks);
                if (l_classes.Is(bytes[at], stopClass)) {
                    return at;
                }
            }
        }
        for (; pos < size && !l_classes.Is(bytes[pos], stopClass); ++pos) {
            *to++ = bytes[pos];
        }
        return pos;
    }

    // Copies the bytes from pos up to the next double quote to 'to', as CopyName, and returns
    // the quote's index, or the size when no quote is left.
    int CopyToQuote(int pos, char* to) const {
        char const* const bytes = m_p;
        int const size = m_iSize;
        Word const quotes = kLowBits * static_cast<unsigned char>('"');
        for (; pos <= size - 8; pos += 8, to += 8) {
            std::memcpy(to, bytes + pos, 8);
            Word const marks = MarkBelow(LoadWord(bytes + pos) ^ quotes, 1);
            if (marks != 0) {
                return pos + FirstMarked(marks);
            }
        }
        for (; pos < size && bytes[pos] != '"'; ++pos) {
            *to++ = bytes[pos];
        }
        return pos;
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
    int m_iNonSpace;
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
}

// The pool gets its whole array before the parse. A name or value of n bytes takes n + 1 bytes
// of the pool (its terminator) and n + 1 bytes of the text (itself and the byte before it: a
// '<', a quote or whitespace), no two strings sharing a byte. So a string that starts at byte s
// of the text starts at most at s + 4 in the pool (the root's name, 5 bytes, and the strings
// before it), and the reader copies into the pool without a test of room: neither its
// terminator (at most size - s bytes on) nor a whole word it copies (which ends inside the
// text) passes size + 5 bytes.
void Document::Parse(char const* text, int const size, char const* const source) {
    m_pText = text;
    m_iTextSize = text != nullptr && size > 0 ? size : 0;
    m_sSource = source;
    m_bStopped = false;
    unsigned const names = sizeof("root") + static_cast<unsigned>(m_iTextSize);
    if (names > m_lNames.m_uiGrow) {
        Reallocate(m_lNames, names);
    }
    // The root is element 1 and its name sits at pool offset 0.
    m_uiCurrent = AddElement(AddName("root"), 0);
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
    ListEnd<char> pool(m_lNames);
    int pos = 0;
    for (;;) {
        int const open = text.Find(pos, '<');
        if (open >= size) {
            m_iPos = pos;  // no tag left
            break;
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
            pos = ReadOpeningTag(text, pool, pos);
        }
        if (pos == kStopped) {
            break;
        }
    }
    pool.Store(m_lNames);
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
// It holds no '>', so the search for the tag's end may start inside it; where the name ends
// matters only to the error when no '>' is left.
inline int Document::ReadClosingTag(Text const& text, int pos) {
    char const* const bytes = text.m_p;
    int const size = text.m_iSize;
    pos = text.SkipSpace(pos + 1);
    if (pos >= size || l_classes.Is(bytes[pos], kTagNameEnd)) {
        return ThrowError(pos);
    }
    CloseCurrent();
    int const close = text.Find(pos + 1, '>');
    if (close < size) {
        return close + 1;
    }
    int end = pos + 1;
    while (end < size && !l_classes.Is(bytes[end], kTagNameEnd)) {
        ++end;
    }
    return ThrowError(end);
}

inline int Document::ReadOpeningTag(Text const& text, ListEnd<char>& pool, int pos) {
    char const* const bytes = text.m_p;
    int const size = text.m_iSize;
    pos = text.SkipSpace(pos);
    int const end = text.CopyName(pos, kTagNameEnd, pool.m_pData + pool.m_uiCount);
    if (end == pos) {
        return ThrowError(pos);
    }
    m_uiCurrent = AddElement(KeepString(pool, end - pos), end);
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
    pos = ReadAttributes(text, pool, pos);
    if (size - pos >= 2 && bytes[pos] == '/' && bytes[pos + 1] == '>') {
        CloseCurrent();
        return pos + 2;
    }
    return pos < size && bytes[pos] == '>' ? pos + 1 : ThrowError(pos);
}

// The string the text scan has just copied to the pool's end, length bytes, terminated and kept;
// returns its offset.
inline unsigned Document::KeepString(ListEnd<char>& pool, int const length) {
    unsigned const offset = pool.m_uiCount;
    pool.m_pData[offset + static_cast<unsigned>(length)] = 0;
    pool.m_uiCount = offset + static_cast<unsigned>(length) + 1;
    return offset;
}

// Offset 0 is the root's name, so a string's offset is never 0.
inline unsigned Document::ReadString(Text const& text, ListEnd<char>& pool, int const pos,
                                     int& next) {
    int const quote = text.CopyToQuote(pos, pool.m_pData + pool.m_uiCount);
    if (quote >= text.m_iSize) {
        next = text.m_iSize;
        return 0;
    }
    next = quote + 1;
    return KeepString(pool, quote - pos);
}

// Reads attributes into the current element, which is new, until a name is empty (at '>' or
// '/', say) or an attribute is left without a value, and returns where the tag should then end.
// The attributes are chained as they come; the ring is closed (the last's next link naming the
// first, the first's previous link the last) once, when the list ends.
inline int Document::ReadAttributes(Text const& text, ListEnd<char>& pool, int pos) {
    char const* const bytes = text.m_p;
    int const size = text.m_iSize;
    ListEnd<Attribute> attributes(m_lAttributes);
    unsigned first = 0;
    unsigned last = 0;
    for (;;) {
        int const end = text.CopyName(pos, kAttributeNameEnd, pool.m_pData + pool.m_uiCount);
        if (end == pos) {
            break;
        }
        unsigned const name = KeepString(pool, end - pos);
        // Only this array grows here until the next attribute: the record stays where it is.
        Attribute* const added = attributes.NewSlot(m_lAttributes, end, size);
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
// pos is where the reader is in the text, for the array's growth.
inline unsigned Document::AddElement(unsigned const name, int const pos) {
    Element* const added = Room(m_lElements) != 0 ? &m_lElements.m_pData[m_lElements.m_uiCount++]
                                                  : GrowForSlot(m_lElements, pos, m_iTextSize);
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
    m_lNames.Add(text, length);
    m_lNames.Add(0);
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

int Document::WholeEnd(char const* const text, int const size, char const* const name) {
    for (int pos = size - 2; pos >= 0; --pos) {
        int const end = ClosingTagEnd(text, pos, size, name);
        if (end >= 0) {
            return NoMarkupFrom(text, end, size) ? end : -1;
        }
    }
    return -1;
}

bool Document::EndsWithClosingTag(char const* const text, int const size, char const* const name) {
    return WholeEnd(text, size, name) >= 0;
}

}  // namespace xml
