#include "progress/DesignFile.h"

#include "base/Str.h"
#include "io/IO_File.h"
#include "shell/GameData.h"

namespace progress {

io::File* OpenDesignFile(char const* const name, char* const path, unsigned const size) {
    char titleFile[io::File::MAX_FILENAME_LENGTH];
    str::print(titleFile, sizeof(titleFile), "xml/design/%s", name);
    GameData const* const data = GameData::s_pData;
    if (data != nullptr && data->m_szPackDir != nullptr) {
        char packFile[io::File::MAX_FILENAME_LENGTH];
        str::print(packFile, sizeof(packFile), "xml/%s", name);
        io::File* const file = data->OpenPackOrTitleFile(titleFile, packFile, path, size);
        if (file != nullptr) {
            return file;
        }
    }
    str::cpy(path, size, titleFile);
    return io::File::Open(titleFile, io::File::kReadBinary, false);
}

}  // namespace progress
