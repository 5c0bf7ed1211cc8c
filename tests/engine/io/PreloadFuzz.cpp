// Fuzz target: the input is a preload stream "zzz/fuzz.mtp"; it is loaded and its entries are
// opened in turn, alternately read whole and closed early. A valid nested stream
// "zzz/nested.mtp" is there for 'm' lines to name, and "fuzz" names the input itself.
#include "archive/Archive.h"
#include "io/IO_Archiver.h"
#include "io/IO_File.h"
#include "startup/Engine.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kMaxEntries = 512;
constexpr std::size_t kMaxBytesPerEntry = 1u << 20;

support::ScratchTitle const& StreamTitle() {
    static support::ScratchTitle const& s_title = []() -> support::ScratchTitle const& {
        support::ScratchTitle const& title = support::FuzzTitle("fuzz_mtp");
        if (!title.WriteTitle("zzz/nested.mtp",
                              arc::BuildPreloadStream(
                                  {{'f', "n1.xml", {'<', 'n', '/', '>'}}, {'f', "n2.xml", {}}}))) {
            std::abort();
        }
        return title;
    }();
    return s_title;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (!StreamTitle().WriteTitle("zzz/fuzz.mtp", data, size)) {
        std::abort();
    }
    support::ClearCaptured();
    io::Archiver::LoadMtp("fuzz");
    for (int entry = 0; entry < kMaxEntries && io::Archiver::IsMtpPending(); ++entry) {
        if (io::Archiver::GetMtpPending() == 0) {
            break;  // an entry with no name cannot be asked for
        }
        io::File* const file =
            io::File::Open(io::Archiver::s_strPending, io::File::kReadBinary, false);
        if (file == nullptr || !file->IsStreamEntry()) {
            std::abort();  // a pending entry always opens from the stream
        }
        int const declared = file->GetSize();
        unsigned char chunk[1000];
        std::size_t total = 0;
        int n = 0;
        std::size_t const limit = entry % 2 == 0 ? kMaxBytesPerEntry : 10;
        while (total < limit && (n = file->Read(chunk, sizeof(chunk), sizeof(chunk))) > 0) {
            total += static_cast<std::size_t>(n);
        }
        if (declared >= 0 && total > static_cast<std::size_t>(declared)) {
            std::abort();
        }
        io::File::Close(file);
    }
    // Entries left after the cap are drained the way the tests do.
    startup::StopFiles();
    return 0;
}
