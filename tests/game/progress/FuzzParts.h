// What the progress fuzz targets share: the files they write into their scratch title from the
// parts of one input (support::FuzzPart).
#pragma once

#include "support/Files.h"
#include "support/FuzzParts.h"

#include <cstdlib>
#include <string>

namespace progress_fuzz {

// A file the target cannot write ends the run: nothing after it would test anything.
inline void Write(std::string const& path, std::string const& text) {
    if (!support::WriteFile(path, text)) {
        std::abort();
    }
}

}  // namespace progress_fuzz
