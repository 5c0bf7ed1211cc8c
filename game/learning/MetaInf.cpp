// The activity logger's reading of the package metadata, meta.inf: the product id, part number
// and version of the title-start record.
#include "learning/Logger.h"

#include "base/Debug.h"
#include "io/IO_File.h"

#include <cstring>

namespace {

// The longest part number and version a meta.inf gives (the 16-byte fields have room for both).
constexpr int kPartNumberLength = 11;
constexpr int kVersionLength = 10;

int HexDigit(char const ch) {
    char const upper = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    char const* const digits = "0123456789ABCDEF";
    for (int value = 0; value < 16; ++value) {
        if (digits[value] == upper) {
            return value;
        }
    }
    return -1;
}

bool Equals(char const* text, int const length, char const* key) {
    return length == static_cast<int>(std::strlen(key)) && std::memcmp(text, key, length) == 0;
}

}  // namespace

std::uint32_t CLogger::Hex32StrToUInt(char const* const text) {
    std::uint32_t value = 0;
    for (int i = 0; text != nullptr && i < 8 && text[i] != '\0'; ++i) {
        int const digit = HexDigit(text[i]);
        if (digit > 0) {
            value |= static_cast<std::uint32_t>(digit) << (28 - 4 * i);
        }
    }
    return value;
}

void CLogger::LoadMetaInf() {
    // Not the profile, and in this mode not the archive either: the file beside data.arc.
    io::File* const file = io::File::Open("meta.inf", io::File::kRead, false);
    if (file == nullptr) {
        return;
    }
    int size = 0;
    char* const bytes = file->ReadWholeFile(&size);
    io::File::Close(file);
    if (bytes != nullptr) {
        ReadMetaInf(bytes, size);
    }
    delete[] bytes;
}

// Lines end at a line feed; the text before a line's first "=" is its key, compared exactly.
void CLogger::ReadMetaInf(char const* const bytes, int const size) {
    bool seen[3] = {false, false, false};
    if (bytes == nullptr || size <= 0) {
        DebugPrintf("meta.inf is empty\n");
    }
    int number = 0;
    for (int start = 0; bytes != nullptr && start < size;) {
        void const* const feed = std::memchr(bytes + start, '\n', size - start);
        int const end =
            feed != nullptr ? static_cast<int>(static_cast<char const*>(feed) - bytes) : size;
        ReadMetaInfLine(bytes + start, end - start, ++number, seen);
        start = end + 1;
    }
    if (!seen[0]) {
        DebugPrintf("meta.inf has no ProductID: keeping %u\n", m_uiProductID);
    }
    if (!seen[1]) {
        DebugPrintf("meta.inf has no PartNumber: keeping \"%s\"\n", m_szPartNumber);
    }
    if (!seen[2]) {
        DebugPrintf("meta.inf has no Version: keeping \"%s\"\n", m_szVersion);
    }
}

void CLogger::ReadMetaInfLine(char const* const line, int const length, int const number,
                              bool* const seen) {
    if (length == 0 || (length == 1 && line[0] == '\r')) {
        return;
    }
    void const* const equals = std::memchr(line, '=', length);
    if (equals == nullptr) {
        DebugPrintf("meta.inf line %d has no \"=\": skipped\n", number);
        return;
    }
    int const keyLength = static_cast<int>(static_cast<char const*>(equals) - line);
    char const* const value = line + keyLength + 1;
    int const valueLength = length - keyLength - 1;
    if (Equals(line, keyLength, "ProductID")) {
        seen[0] = true;
        // "0x" and eight hexadecimal digits, most significant first; what follows is not read.
        bool valid = valueLength >= 10 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
        for (int i = 2; valid && i < 10; ++i) {
            valid = HexDigit(value[i]) >= 0;
        }
        if (!valid) {
            DebugPrintf(
                "meta.inf line %d: ProductID is not \"0x\" and eight hexadecimal digits: "
                "keeping %u\n",
                number, m_uiProductID);
            return;
        }
        char digits[9];
        std::memcpy(digits, value + 2, 8);
        digits[8] = '\0';
        m_uiProductID = Hex32StrToUInt(digits);
        DebugPrintf("ProductID : %d\n", static_cast<int>(m_uiProductID));
    } else if (Equals(line, keyLength, "PartNumber")) {
        seen[1] = true;
        ReadQuoted(value, valueLength, kPartNumberLength, m_szPartNumber, "PartNumber", number);
    } else if (Equals(line, keyLength, "Version")) {
        seen[2] = true;
        ReadQuoted(value, valueLength, kVersionLength, m_szVersion, "Version", number);
    }
}

// The text after the opening quote, at most maxLength characters, cut at its last double quote
// (one in the first position is not looked at). A value cut by the length may lack its closing
// quote; a shorter one must have it.
void CLogger::ReadQuoted(char const* const value, int const length, int const maxLength,
                         char* const field, char const* const key, int const number) {
    char text[16];
    int count = length - 1 < maxLength ? length - 1 : maxLength;
    if (count >= 0) {
        std::memcpy(text, value + 1, count);
    }
    int quote = -1;
    for (int i = 1; i < count; ++i) {
        if (text[i] == '"') {
            quote = i;
        }
    }
    char const* problem = nullptr;
    if (length < 1 || value[0] != '"') {
        problem = "is not a quoted text";
    } else if (length >= 2 && value[1] == '"') {
        problem = "is empty";
    } else if (quote < 0 && length - 1 <= maxLength) {
        problem = "has no closing quote";
    }
    if (quote >= 0) {
        count = quote;
    }
    for (int i = 0; problem == nullptr && i < count; ++i) {
        unsigned char const ch = static_cast<unsigned char>(text[i]);
        if (ch < 0x20 || ch == 0x7F) {
            problem = "holds a control character";
        }
    }
    if (problem != nullptr) {
        DebugPrintf("meta.inf line %d: %s %s: keeping \"%s\"\n", number, key, problem, field);
        return;
    }
    std::memcpy(field, text, count);
    field[count] = '\0';
    DebugPrintf("%s : %s\n", field == m_szPartNumber ? "Part number" : "Version", field);
}
