// The sample title that the build packs (data/ into data.arc) as the title directory, for tests
// that draw or read the real title. Needs GT_SAMPLE_DATA_DIR: link gt_sample_data.
#pragma once

#include "HostSettings.h"
#include "io/IO_Archiver.h"
#include "platform/Platform.h"

namespace support {

// Sets the title directory to the built sample title and loads its data.arc; false when it
// cannot be loaded. Given the platform object, also points it at the title's stand-in picture
// for missing images, as the host program does. A scratch title puts both back; without one, the
// engine's teardown closes the archive and HostResetSettings gives the title directory back.
inline bool UseSampleTitle(grelm::Platform* const platform = nullptr) {
    HostSetTitlePath(GT_SAMPLE_DATA_DIR);
    if (platform != nullptr) {
        platform->m_sMissingImagePath = "stock/missingimage.png";
    }
    return io::Archiver::LoadArc("data.arc");
}

}  // namespace support
