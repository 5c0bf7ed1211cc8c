/*
 * Helpers the scene writers and readers share. Text is appended to a growing character buffer
 * without terminators, and attribute values holding a quote are refused before anything is
 * appended. The finished buffer is written in one call, and parsed attributes are walked in order.
 */
#include "scene/FileText.h"

#include "base/Debug.h"
#include "io/IO_File.h"
#include "xml/Element.h"

#include <cstring>

namespace scenefile {

void Append(Text& out, char const* text) {
    out.Add(text, static_cast<int>(std::strlen(text)));
}

bool AppendText(Text& out, char const* writer, char const* name, char const* text) {
    if (text == nullptr) {
        text = "";
    }
    if (std::strchr(text, '"') != nullptr) {
        DebugPrintf("%s: the %s text holds a '\"' and cannot be written\n", writer, name);
        return false;
    }
    Append(out, " ");
    Append(out, name);
    Append(out, "=\"");
    Append(out, text);
    Append(out, "\"");
    return true;
}

bool WriteFile(char const* path, Text const& text) {
    io::File* const file =
        path != nullptr ? io::File::Open(path, io::File::kWriteBinary, false) : nullptr;
    if (file == nullptr) {
        return false;
    }
    int const size = static_cast<int>(text.m_uiCount);
    // An empty buffer skips Write, so &text[0] is never taken on it; the file is closed even when
    // writing failed, and both must succeed.
    bool const written = size == 0 || file->Write(&text[0], size) == size;
    return io::File::Close(file) && written;
}

xml::Attribute* NextAttribute(xml::Element const* element, xml::Attribute const* previous) {
    if (previous == nullptr) {
        return element->m_pAttribute;
    }
    // The attribute chain is treated as a ring: a next that leads back to the first attribute ends
    // the walk.
    return previous->m_pNext != element->m_pAttribute ? previous->m_pNext : nullptr;
}

char const* ValueOf(xml::Attribute const* attribute) {
    return attribute->m_pValue != nullptr ? attribute->m_pValue : "";
}

}  // namespace scenefile
