/*
 * Opens a progress system's design file: it tries an active pack's copy first and falls back to
 * the title's own file. It also prints the single debug line that reports a design file read with
 * problems.
 */
#include "progress/DesignFile.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "io/IO_File.h"
#include "shell/GameData.h"

namespace progress {

io::File* OpenDesignFile(char const* const titleFile, char const* const packFile, char* const path,
                         unsigned const size) {
    GameData const* const data = GameData::s_pData;
    // With no game data or no active pack, the title file is opened directly.
    if (data != nullptr && data->m_szPackDir != nullptr) {
        io::File* const file = data->OpenPackOrTitleFile(titleFile, packFile, path, size);
        if (file != nullptr) {
            return file;
        }
    }
    // The fallback overwrites path with the title file name, so path always names the file tried
    // last.
    str::cpy(path, size, titleFile);
    return io::File::Open(titleFile, io::File::kReadBinary, false);
}

void ReportDamage(char const* const reader, char const* const file, char const* const item,
                  unsigned const read, unsigned const others, char const* const problem,
                  unsigned const unusable) {
    // A file that gave nothing gets only the short line, even if it also had skipped elements.
    if (read == 0) {
        DebugPrintf("%s: %s gives no %ss\n", reader, file, item);
    } else if (others != 0 || unusable != 0) {
        DebugPrintf("%s: %s is damaged: elements other than %s: %u, %ss %s: %u\n", reader, file,
                    item, others, item, problem, unusable);
    }
}

}  // namespace progress
