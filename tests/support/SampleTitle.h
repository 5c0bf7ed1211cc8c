// The sample title that the build packs (data/ into data.arc) as the title directory, for tests
// that draw or read the real title. Needs GT_SAMPLE_DATA_DIR: link gt_sample_data.
#pragma once

#include "HostSettings.h"
#include "io/IO_Archiver.h"

namespace support {

// Sets the title directory to the built sample title and loads its data.arc; false when it
// cannot be loaded. The scratch title or the engine's teardown puts both back.
inline bool UseSampleTitle() {
    HostSetTitlePath(GT_SAMPLE_DATA_DIR);
    return io::Archiver::LoadArc("data.arc");
}

}  // namespace support
