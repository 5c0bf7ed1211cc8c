// The POD reader's file source, defined by the program: the whole file read through the
// engine's file layer.
#include "PVRTResourceFile.h"

#include "io/IO_File.h"

#include <cstdio>

namespace {

// Stored here and handed back by GetReadPath; the constructor below does not read it.
char l_aReadPath[io::File::MAX_FILENAME_LENGTH] = "";

}  // namespace

// A file that cannot be opened, or whose size is zero or less, leaves the object closed with no
// data. The path is printed first either way.
CPVRTResourceFile::CPVRTResourceFile(char const* const path, bool const relative)
    : m_bOpen(false), m_bMemoryFile(false), m_uiSize(0), m_pData(nullptr) {
    std::printf("%s\n", path);
    io::File* const file = relative ? io::File::Open(path, io::File::kReadBinary, false)
                                    : io::File::OpenFullPath(path, io::File::kReadBinary);
    if (file == nullptr) {
        return;
    }
    int const size = file->GetSize();
    if (size > 0) {
        m_uiSize = static_cast<unsigned>(size);
        // The buffer has one byte more than the file, and that extra byte is not written.
        m_pData = new char[m_uiSize + 1];
        if (file->Read(m_pData, size, size) == size) {
            m_bOpen = true;
        } else {
            // A short read frees the buffer, so a half-read file is never seen as open.
            delete[] m_pData;
            m_pData = nullptr;
            m_uiSize = 0;
        }
    }
    io::File::Close(file);
}

CPVRTResourceFile::~CPVRTResourceFile() {
    Close();
}

void CPVRTResourceFile::Close() {
    // Data is freed only when this object read it. A memory file's data is not deleted here;
    // either way the fields go back to closed and empty.
    if (m_bOpen && !m_bMemoryFile) {
        delete[] m_pData;
    }
    m_bOpen = false;
    m_bMemoryFile = false;
    m_uiSize = 0;
    m_pData = nullptr;
}

char const* CPVRTResourceFile::GetReadPath() {
    return l_aReadPath;
}

void CPVRTResourceFile::SetReadPath(char const* const path) {
    // A null path stores an empty string. snprintf cuts longer paths to fit the buffer, terminator
    // included.
    std::snprintf(l_aReadPath, sizeof(l_aReadPath), "%s", path != nullptr ? path : "");
}
