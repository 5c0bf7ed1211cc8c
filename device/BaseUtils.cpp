// Host stand-in for the platform's file utilities, over stat and mkdir.
#include "BaseUtils.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

BaseUtils* BaseUtils::Instance() {
    static BaseUtils s_cInstance;
    return &s_cInstance;
}

bool BaseUtils::FileExists(char const* const path) const {
    struct stat info;
    return path != nullptr && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool BaseUtils::DirectoryExists(char const* const path) const {
    struct stat info;
    return path != nullptr && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool BaseUtils::CreateDirectory(char const* const path) const {
    if (path == nullptr || path[0] == '\0') {
        return false;
    }
    std::string const directory = path;
    // Every parent first; one that exists already is no failure.
    for (std::string::size_type slash = directory.find('/', 1); slash != std::string::npos;
         slash = directory.find('/', slash + 1)) {
        mkdir(directory.substr(0, slash).c_str(), 0755);
    }
    return (mkdir(path, 0755) == 0 || errno == EEXIST) && DirectoryExists(path);
}
