// io::Archiver's preload streams: a stack of LZMA streams, each a header of names followed by
// the named files' contents in the order they will be opened; nested streams load in place.
#include "base/Debug.h"
#include "base/Str.h"
#include "io/IO_Archiver.h"
#include "io/IO_File.h"

#include "IO_Lzma.h"

#include <cstring>

namespace io {

Wug::List<tMtp*>* Archiver::s_lMtp = nullptr;
char Archiver::s_strPending[1024] = "";
bool Archiver::s_bMtp = false;

namespace {

// Nested streams beyond this depth are refused: a stream that names itself would otherwise
// load for ever.
constexpr unsigned kMaxMtpDepth = 16;
// The header holds a level's file names; a larger declared size is damage.
constexpr unsigned kMaxMtpHeader = 1048576;
constexpr unsigned kSizeBytes = 4;

// Offset just past the header line that starts at cursor (its line feed, or the header's end).
unsigned LineEnd(tMtp const* mtp, unsigned const cursor) {
    char const* const header = mtp->m_pHeader;
    void const* const feed = std::memchr(header + cursor, '\n', mtp->m_uiHeaderSize - cursor);
    return feed != nullptr ? static_cast<unsigned>(static_cast<char const*>(feed) - header) + 1
                           : mtp->m_uiHeaderSize;
}

// Copies the name of the line at cursor (after its type character) into out, at most
// size - 1 characters, and returns the number copied.
unsigned LineName(tMtp const* mtp, char* out, unsigned const size) {
    unsigned const start = mtp->m_uiCursor + 1;
    unsigned end = start;
    while (end < mtp->m_uiHeaderSize && mtp->m_pHeader[end] != '\n' && end - start < size - 1) {
        ++end;
    }
    unsigned const length = end > start ? end - start : 0;
    std::memcpy(out, mtp->m_pHeader + start, length);
    out[length] = '\0';
    return length;
}

// Decodes a 4-byte little-endian size; false when the stream cannot deliver it.
bool DecodeSize(tMtp* mtp, unsigned& size) {
    unsigned char bytes[kSizeBytes];
    if (Archiver::StreamDecode(mtp, kSizeBytes, bytes) != kSizeBytes) {
        return false;
    }
    size = ReadLittleEndian32(bytes);
    return true;
}

}  // namespace

tMtp* Archiver::ActiveMtp() {
    return s_lMtp != nullptr && s_lMtp->m_uiCount != 0 ? (*s_lMtp)[s_lMtp->m_uiCount - 1] : nullptr;
}

bool Archiver::IsMtpPending() {
    tMtp const* const mtp = ActiveMtp();
    return !s_bMtp && mtp != nullptr && mtp->m_uiCursor < mtp->m_uiHeaderSize;
}

bool Archiver::LoadMtp(char const* name) {
    if (!LoadMtpStream(name)) {
        return false;
    }
    SubloadMtp();
    return true;
}

bool Archiver::LoadMtpStream(char const* name) {
    char path[File::MAX_FILENAME_LENGTH];
    if (name == nullptr ||
        str::print(path, sizeof(path), "zzz/%s.mtp", name) != str::len(name) + 8 ||
        !File::Exists(path, false)) {
        return false;
    }
    if (s_lMtp != nullptr && s_lMtp->m_uiCount >= kMaxMtpDepth) {
        DebugPrintf("Archiver::LoadMtp() : %s nested too deep\n", path);
        return false;
    }
    File* const file = File::Open(path, File::kReadBinary, false);
    if (file == nullptr) {
        return false;
    }
    tMtp* const mtp = new tMtp;
    std::memset(mtp, 0, sizeof(tMtp));
    mtp->m_pFile = file;
    if (s_lMtp == nullptr) {
        s_lMtp = new Wug::List<tMtp*>(8);
    }
    s_lMtp->Add(mtp);
    mtp->m_pDecoder = CreateDecoder();
    int const size = file->GetSize();
    mtp->m_uiPackedRemaining = size > 0 ? static_cast<unsigned>(size) : 0;
    unsigned headerSize = 0;
    bool ok =
        mtp->m_pDecoder != nullptr && DecodeSize(mtp, headerSize) && headerSize <= kMaxMtpHeader;
    if (ok) {
        mtp->m_pHeader = new char[headerSize + 1];
        ok = StreamDecode(mtp, headerSize, mtp->m_pHeader) == headerSize;
        mtp->m_pHeader[headerSize] = '\0';
        mtp->m_uiHeaderSize = headerSize;
    }
    if (!ok) {
        DebugPrintf("Archiver::LoadMtp() : %s is damaged\n", path);
        FinishMtp();
    }
    return ok;
}

void Archiver::FinishMtp() {
    tMtp* mtp = ActiveMtp();
    if (mtp == nullptr) {
        return;
    }
    DestroyDecoder(mtp->m_pDecoder);
    delete[] mtp->m_pHeader;
    if (mtp->m_pFile != nullptr) {
        File::Close(mtp->m_pFile);
    }
    delete mtp;
    if (--s_lMtp->m_uiCount == 0) {
        delete s_lMtp;
        s_lMtp = nullptr;
    }
}

void Archiver::SubloadMtp() {
    while (tMtp* const mtp = ActiveMtp()) {
        if (mtp->m_uiCursor >= mtp->m_uiHeaderSize) {
            FinishMtp();
            continue;
        }
        if (mtp->m_pHeader[mtp->m_uiCursor] != 'm') {
            // After a nested stream its parent's decoder is gone: its later entries are lost.
            if (mtp->m_pDecoder != nullptr && DecodeSize(mtp, mtp->m_uiEntrySize)) {
                mtp->m_uiEntryRead = 0;
                return;
            }
            DebugPrintf("Archiver::SubloadMtp() : stream cannot deliver its entries\n");
            FinishMtp();
            continue;
        }
        char name[File::MAX_FILENAME_LENGTH];
        LineName(mtp, name, sizeof(name));
        mtp->m_uiCursor = LineEnd(mtp, mtp->m_uiCursor);
        // Nothing of the parent can follow a nested line: release its decoder and its file (an
        // archive entry stays open until closed, and only one can be open at a time).
        DestroyDecoder(mtp->m_pDecoder);
        if (mtp->m_pFile != nullptr) {
            File::Close(mtp->m_pFile);
            mtp->m_pFile = nullptr;
        }
        LoadMtpStream(name);
    }
}

unsigned Archiver::GetMtpPending() {
    tMtp const* const mtp = ActiveMtp();
    if (mtp == nullptr || mtp->m_uiCursor >= mtp->m_uiHeaderSize) {
        s_strPending[0] = '\0';
        return 0;
    }
    return LineName(mtp, s_strPending, sizeof(s_strPending));
}

void Archiver::MtpOpen(unsigned) {
    tMtp* const mtp = ActiveMtp();
    if (mtp == nullptr || mtp->m_uiCursor >= mtp->m_uiHeaderSize) {
        return;
    }
    mtp->m_uiCursor = LineEnd(mtp, mtp->m_uiCursor);
    mtp->m_uiEntryRead = 0;
    s_bMtp = true;
}

unsigned Archiver::MtpGetSize() {
    tMtp const* const mtp = ActiveMtp();
    return mtp != nullptr ? mtp->m_uiEntrySize : 0;
}

unsigned Archiver::MtpGetRead() {
    tMtp const* const mtp = ActiveMtp();
    return mtp != nullptr && s_bMtp ? mtp->m_uiEntryRead : 0;
}

unsigned Archiver::MtpRead(unsigned const length, void* out) {
    tMtp* const mtp = ActiveMtp();
    if (!s_bMtp || mtp == nullptr || out == nullptr) {
        return 0;
    }
    unsigned const left = mtp->m_uiEntrySize - mtp->m_uiEntryRead;
    unsigned const got = StreamDecode(mtp, length < left ? length : left, out);
    mtp->m_uiEntryRead += got;
    return got;
}

void Archiver::MtpClose() {
    if (!s_bMtp) {
        return;
    }
    unsigned char skipped[kPackedBlockSize];
    while (MtpRead(sizeof(skipped), skipped) != 0) {
    }
    s_bMtp = false;
    SubloadMtp();
}

unsigned Archiver::StreamDecode(tMtp* mtp, unsigned const length, void* out) {
    return DecodeBlocks(mtp, length, out, [mtp](unsigned char* into, unsigned const count) {
        if (mtp->m_pFile == nullptr) {
            return 0u;
        }
        int const read = mtp->m_pFile->Read(into, static_cast<int>(count), static_cast<int>(count));
        unsigned const got = read > 0 ? static_cast<unsigned>(read) : 0;
        if (got < count || got == mtp->m_uiPackedRemaining) {
            File::Close(mtp->m_pFile);
            mtp->m_pFile = nullptr;
        }
        return got;
    });
}

}  // namespace io
