// A player's file with a copy beside it: names, sealing, writing both, deleting both.
#include "io/IO_KeptFile.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "io/IO_File.h"

#include <lzma.h>

#include <cstdint>

namespace io {

namespace {

std::uint32_t Crc(void const* const text, int const size) {
    return lzma_crc32(static_cast<std::uint8_t const*>(text), static_cast<std::size_t>(size), 0);
}

// The hex digit's value, -1 for any other byte (the seal is written in lowercase).
int HexDigit(char const ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    return ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
}

// The text and what follows it (the seal, or nothing) as one write through the platform's
// atomic writing: the old file stays unless the new one was written and closed whole.
bool WriteParts(char const* const name, bool const profile, void const* const text, int const size,
                char const* const tail, int const tailSize) {
    File* const file = File::Open(name, File::kWriteBinary, profile);
    if (file == nullptr) {
        return false;
    }
    bool const written = file->Write(text, size) == size &&
                         (tailSize == 0 || file->Write(tail, tailSize) == tailSize);
    return File::Close(file) && written;
}

}  // namespace

bool (*KeptFile::s_pBetweenWrites)() = nullptr;

bool KeptFile::GetCopyName(char const* const name, char* const out, unsigned const size) {
    if (name == nullptr || out == nullptr || size == 0) {
        return false;
    }
    if (static_cast<unsigned>(str::len(name) + str::len(kCopySuffix)) >= size) {
        return false;
    }
    str::print(out, size, "%s%s", name, kCopySuffix);
    return true;
}

bool KeptFile::WriteWhole(char const* const name, void const* const text, int const size,
                          bool const profile) {
    return WriteParts(name, profile, text, size, nullptr, 0);
}

void KeptFile::Seal(void const* const text, int const size, char (&out)[kSealSize + 1]) {
    std::uint32_t const crc = Crc(text, size);
    char digits[9];
    for (int i = 0; i < 8; ++i) {
        digits[i] = "0123456789abcdef"[crc >> (28 - 4 * i) & 0xf];
    }
    digits[8] = '\0';
    str::print(out, sizeof(out), "%s%s-->\n", kSealStart, digits);
}

KeptFile::eSeal KeptFile::CheckSeal(char const* const text, int const size, int* const sealed) {
    *sealed = size;
    int const startSize = str::len(kSealStart);
    int at = size - startSize;
    while (at >= 0 && str::ncmp(text + at, kSealStart, startSize) != 0) {
        --at;
    }
    if (at < 0) {
        return kUnsealed;
    }
    *sealed = at;
    if (size - at != kSealSize) {
        return kSealBroken;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 8; ++i) {
        int const digit = HexDigit(text[at + startSize + i]);
        if (digit < 0) {
            return kSealBroken;
        }
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    if (str::ncmp(text + at + startSize + 8, "-->\n", 4) != 0) {
        return kSealBroken;
    }
    return Crc(text, at) == value ? kSealHolds : kSealBroken;
}

namespace {

// Names a kept file or its copy that could not be written, by its path where it has one.
void ReportUnwritten(char const* const what, char const* const name, char const* const file) {
    char path[File::MAX_FILENAME_LENGTH];
    if (!File::GetFullName(file, path, sizeof(path), true, false)) {
        str::cpy(path, sizeof(path), file);
    }
    DebugPrintf("KeptFile: %s%s could not be written to %s\n", what, name, path);
}

}  // namespace

bool KeptFile::Write(char const* const name, void const* const text, int const size) {
    char seal[kSealSize + 1];
    Seal(text, size, seal);
    // The file first: a write stopped after it leaves the newest text where it is read first.
    // A file that could not be written leaves its copy alone, so that the two keep the last text
    // written whole and the one before it, and no newer copy stands beside an older file.
    if (!WriteParts(name, true, text, size, seal, kSealSize)) {
        ReportUnwritten("", name, name);
        return false;
    }
    if (s_pBetweenWrites != nullptr && !s_pBetweenWrites()) {
        return true;
    }
    char copy[File::MAX_FILENAME_LENGTH];
    if (!GetCopyName(name, copy, sizeof(copy))) {
        DebugPrintf("KeptFile: %s has no room for its copy's name; no copy is written\n", name);
    } else if (!WriteParts(copy, true, text, size, seal, kSealSize)) {
        ReportUnwritten("the copy of ", name, copy);
    }
    return true;
}

char* KeptFile::ReadWhole(char const* const name, int* const size) {
    *size = 0;
    File* const file =
        File::ExistsOnDisk(name, true, false) ? File::Open(name, File::kReadBinary, true) : nullptr;
    if (file == nullptr) {
        return nullptr;
    }
    char* const text = file->ReadWholeFile(size);
    File::Close(file);
    return text;
}

void KeptFile::Delete(char const* const name) {
    File::Delete(name, true);
    char copy[File::MAX_FILENAME_LENGTH];
    if (GetCopyName(name, copy, sizeof(copy))) {
        File::Delete(copy, true);
    }
}

}  // namespace io
