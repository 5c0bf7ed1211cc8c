// Host stand-in for the platform's customised learning content: the player's content file read
// at every call, and a status written back into its item's line (the format is in Qorv/CJub.h).
#include "HostSettings.h"
#include "Qorv/CJub.h"
#include "fopenAtomic.h"
#include "vask/DebugVun.h"

#include <glib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

Halvorin::Vask::CDebugVun const l_cDebug(0);

bool IsBlank(char const ch) {
    return ch == ' ' || ch == '\t';
}

// One line of the content file (without its line feed) as the reader sees it.
struct Line {
    enum Kind { kComment, kItem, kDamaged };
    Kind m_eKind = kComment;
    int m_iType = 0;
    int m_iStatus = 0;
    // Where the status's digits are in the line, for writing a new status in their place.
    std::size_t m_uiStatusBegin = 0;
    std::size_t m_uiStatusEnd = 0;
    std::string m_sValue;
};

// A decimal int with an optional '-' at text[at]; at moves past it. False when there is none or
// it does not fit an int.
bool ReadNumber(std::string const& text, std::size_t& at, int& number) {
    std::size_t i = at;
    bool const negative = i < text.size() && text[i] == '-';
    if (negative) {
        ++i;
    }
    long long value = 0;
    std::size_t const firstDigit = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            return false;
        }
    }
    if (i == firstDigit) {
        return false;
    }
    value = negative ? -value : value;
    if (value > INT_MAX) {
        return false;
    }
    number = static_cast<int>(value);
    at = i;
    return true;
}

std::size_t SkipBlanks(std::string const& text, std::size_t at) {
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    return at;
}

Line ParseLine(std::string const& text) {
    Line line;
    std::size_t at = SkipBlanks(text, 0);
    bool const onlyReturn = at + 1 == text.size() && text[at] == '\r';
    if (at == text.size() || onlyReturn || text[at] == '#') {
        return line;
    }
    line.m_eKind = Line::kDamaged;
    if (!ReadNumber(text, at, line.m_iType) || at == text.size() || !IsBlank(text[at])) {
        return line;
    }
    at = SkipBlanks(text, at);
    line.m_uiStatusBegin = at;
    if (!ReadNumber(text, at, line.m_iStatus) || (at < text.size() && !IsBlank(text[at]) &&
                                                  !(at + 1 == text.size() && text[at] == '\r'))) {
        return line;
    }
    line.m_uiStatusEnd = at;
    at = SkipBlanks(text, at);
    std::size_t end = text.size();
    if (end > at && text[end - 1] == '\r') {
        --end;
    }
    line.m_sValue.assign(text, at, end - at);
    // g_utf8_validate refuses a zero byte within the given length as well.
    if (!g_utf8_validate(line.m_sValue.data(), static_cast<gssize>(line.m_sValue.size()),
                         nullptr)) {
        return line;
    }
    line.m_eKind = Line::kItem;
    return line;
}

// The whole file; false when it cannot be read.
bool ReadFile(char const* path, std::string& bytes) {
    std::FILE* const file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        bytes.append(buffer, got);
    }
    bool const failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

std::vector<std::string> SplitLines(std::string const& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        lines.emplace_back(bytes, start, end - start);
        start = end + 1;
    }
    return lines;
}

struct Item {
    int m_iLine;
    Line m_cLine;
};

// The type's items in file order; false when the player's file cannot be read. With warn, each
// damaged line is named on standard error.
bool ReadItems(Qorv::tPlayerID const player, Qorv::tJubCurricType const type, bool const warn,
               std::vector<Item>& items) {
    char const* const path = HostGetContentFilePath(player);
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        return false;
    }
    std::vector<std::string> const lines = SplitLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line line = ParseLine(lines[i]);
        if (line.m_eKind == Line::kDamaged && warn) {
            l_cDebug.DebugOut(Halvorin::Vask::kDebugLevelWarning,
                              "content service: %s line %zu is no content item; skipped\n", path,
                              i + 1);
        }
        if (line.m_eKind == Line::kItem && line.m_iType == type) {
            items.push_back(Item{static_cast<int>(i), std::move(line)});
        }
    }
    return true;
}

// Puts status in place of the status field of the line, which must still hold an item of the
// type and value; the rest of the file stays as it is.
bool WriteStatus(Qorv::tPlayerID const player, int const lineNumber,
                 Qorv::tJubCurricType const type, std::string const& value,
                 Qorv::tJubStatus const status) {
    char const* const path = HostGetContentFilePath(player);
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        return false;
    }
    std::size_t start = 0;
    for (int i = 0; i < lineNumber && start != std::string::npos; ++i) {
        start = bytes.find('\n', start);
        start = start == std::string::npos ? start : start + 1;
    }
    if (start == std::string::npos || start >= bytes.size()) {
        return false;
    }
    std::size_t const end = std::min(bytes.find('\n', start), bytes.size());
    Line const line = ParseLine(bytes.substr(start, end - start));
    if (line.m_eKind != Line::kItem || line.m_iType != type || line.m_sValue != value) {
        return false;
    }
    bytes.replace(start + line.m_uiStatusBegin, line.m_uiStatusEnd - line.m_uiStatusBegin,
                  std::to_string(status));
    std::FILE* const file = fopenAtomic(path, "wb");
    if (file == nullptr) {
        return false;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    return fcloseAtomic(file) == 0;
}

}  // namespace

namespace Qorv {

CJubItem::CJubItem(tPlayerID const player, int const line, tJubCurricType const type,
                   Glib::ustring const& value, tJubStatus const status)
    : m_iPlayer(player), m_iLine(line), m_iType(type), m_sValue(value), m_iStatus(status) {}

CJubItem::~CJubItem() {}

void* CJubItem::operator new(std::size_t const size) {
    void* const block = std::malloc(size);
    if (block == nullptr) {
        std::fprintf(stderr, "content service: out of memory\n");
        std::abort();
    }
    return block;
}

void CJubItem::operator delete(void* const block) {
    std::free(block);
}

Glib::ustring const& CJubItem::GetValue() const {
    return m_sValue;
}

tJubStatus CJubItem::GetStatus() const {
    return m_iStatus;
}

void CJubItem::SetStatus(tJubStatus const status) {
    m_iStatus = status;
    if (!WriteStatus(m_iPlayer, m_iLine, m_iType, m_sValue.raw(), status)) {
        l_cDebug.DebugOut(Halvorin::Vask::kDebugLevelWarning,
                          "content service: the item \"%s\" (line %d of %s) is gone; status %d "
                          "not stored\n",
                          m_sValue.c_str(), m_iLine + 1, HostGetContentFilePath(m_iPlayer), status);
    }
}

CJub::CJub(tPlayerID const player, tJubCurricType const type) : m_iPlayer(player), m_iType(type) {}

CJub::~CJub() {}

bool CJub::IsLoaded() const {
    std::string bytes;
    return ReadFile(HostGetContentFilePath(m_iPlayer), bytes);
}

int CJub::size() const {
    std::vector<Item> items;
    ReadItems(m_iPlayer, m_iType, true, items);
    return static_cast<int>(items.size());
}

CJubItem* CJub::GetItem(int const index) const {
    std::vector<Item> items;
    if (!ReadItems(m_iPlayer, m_iType, false, items) || index < 0 ||
        static_cast<std::size_t>(index) >= items.size()) {
        return nullptr;
    }
    Item const& item = items[static_cast<std::size_t>(index)];
    return new CJubItem(m_iPlayer, item.m_iLine, m_iType, Glib::ustring(item.m_cLine.m_sValue),
                        item.m_cLine.m_iStatus);
}

}  // namespace Qorv
