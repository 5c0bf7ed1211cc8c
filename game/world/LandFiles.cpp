/*
 * Helpers for the land readers: heap texts sized to fit, which callers free with delete[]; land
 * files tried in the active pack's directory before the normal lookup; and a parsed XML document's
 * top element.
 */
#include "LandFiles.h"

#include "base/Str.h"
#include "io/IO_File.h"
#include "shell/GameData.h"
#include "xml/Document.h"

#include <cstdarg>
#include <cstdio>

namespace world {

char* CopyText(char const* const text) {
    return text != nullptr ? str::dup(text) : nullptr;
}

char* FormatText(char const* const format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list measure;
    // vsnprintf consumes its list, so the length is measured on a copy, which leaves args unused
    // for the real write.
    va_copy(measure, args);
    int const length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // An encoding error or an empty result still yields a one-byte empty string, so the result is
    // never null.
    char* const text = new char[length > 0 ? static_cast<unsigned>(length) + 1 : 1];
    text[0] = '\0';
    if (length > 0) {
        std::vsnprintf(text, static_cast<unsigned>(length) + 1, format, args);
    }
    va_end(args);
    return text;
}

io::File* OpenLandFile(char const* const path) {
    GameData const* const data = GameData::s_pData;
    if (data != nullptr && data->m_szPackDir != nullptr) {
        unsigned const size =
            static_cast<unsigned>(str::len(data->m_szPackDir) + str::len(path)) + 2;
        char* const packPath = new char[size];
        io::File* const file = data->OpenPackOrTitleFile(path, path, packPath, size);
        delete[] packPath;
        if (file != nullptr) {
            return file;
        }
    }
    return io::File::Open(path, io::File::kReadBinary, false);
}

xml::Element const* TopElement(xml::Document const& document) {
    return document.m_pRoot != nullptr ? document.m_pRoot->IterateChildren(nullptr) : nullptr;
}

}  // namespace world
