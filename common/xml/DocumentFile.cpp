// The document's file side: reading a whole file through the file layer, and UpdateFile, which
// writes the formatted text with one Write through the atomic writing of the file layer.
#include "base/Debug.h"
#include "io/IO_File.h"
#include "xml/Document.h"

namespace xml {

Document::Document(char const* name, bool const profile)
    : m_lNames(1024), m_lElements(1024), m_lAttributes(1024) {
    Start();
    io::File* const file = io::File::Open(name, io::File::kReadBinary, profile);
    if (file == nullptr) {
        DebugPrintf("Failed to load %s\n", name);
        Parse(nullptr, 0, name);
        return;
    }
    ReadFile(file, name);
}

Document::Document(io::File* file, char const* const name)
    : m_lNames(1024), m_lElements(1024), m_lAttributes(1024) {
    Start();
    char const* const source = name != nullptr ? name : "an unnamed file";
    if (file == nullptr) {
        DebugPrintf("Failed to load file\n");
        Parse(nullptr, 0, source);
        return;
    }
    ReadFile(file, source);
}

// Only the bytes that actually arrived are parsed, whatever size the file promised.
void Document::ReadFile(io::File* file, char const* const source) {
    int size = 0;
    char* const text = file->ReadWholeFile(&size);
    io::File::Close(file);
    Parse(text, size, source);
    delete[] text;
}

bool Document::UpdateFile(char const* name, bool const profile) const {
    Wug::ExpList<char> text(1024);
    if (!Format(text)) {
        DebugPrintf("XML: %s not written\n", name);
        return false;
    }
    io::File* const file = io::File::Open(name, io::File::kWriteBinary, profile);
    if (file == nullptr) {
        DebugPrintf("XML: cannot open %s for writing\n", name);
        return false;
    }
    int const size = static_cast<int>(text.m_uiCount);
    int const written = size != 0 ? file->Write(text.m_pData, size) : 0;
    bool const closed = io::File::Close(file);
    if (written != size || !closed) {
        DebugPrintf("XML: writing %s failed\n", name);
        return false;
    }
    return true;
}

}  // namespace xml
