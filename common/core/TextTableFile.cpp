// The text table's loading from a file: kept apart from the table itself because it reads
// through the file layer, which stands on the core (target common_texttable).
#include "core/TextTable.h"
#include "base/Debug.h"
#include "io/IO_File.h"

namespace grelm {

void TextTable::Load(char const* path, char const* language) {
    Unload();
    io::File* const file = io::File::Open(path, io::File::kReadBinary, false);
    if (file == nullptr) {
        LoadFromBuffer(nullptr, 0, language);
    } else {
        int size = 0;
        char* const text = file->ReadWholeFile(&size);
        io::File::Close(file);
        LoadFromBuffer(text, size, language);
        delete[] text;
    }
    if (s_uiIds == 0) {
        DebugPrintf("TextTable: %s gives no %s texts\n", path, s_strLanguage);
    }
}

}  // namespace grelm
