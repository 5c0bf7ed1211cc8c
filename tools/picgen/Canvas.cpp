// Writing picgen's pictures into the data folder.
#include "Canvas.h"

#include <sys/stat.h>

#include <cstdio>

namespace picgen {

bool WritePicture(std::string const& root, char const* const path, capture::Image const& image) {
    std::string const file = root + path;
    // Starts past root, so only folders below it are made, parents first: root "out/" with
    // "frontend/Hangar.png" makes "out/frontend".
    for (std::size_t slash = file.find('/', root.size()); slash != std::string::npos;
         slash = file.find('/', slash + 1)) {
        mkdir(file.substr(0, slash).c_str(), 0755);
    }
    if (!capture::WritePng(file.c_str(), image)) {
        return false;
    }
    // Only written files are listed on standard output.
    std::printf("%s\n", file.c_str());
    return true;
}

}  // namespace picgen
