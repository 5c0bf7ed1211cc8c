// Fuzz target: the input is one byte of modes and a preload stream "zzz/fuzz.mtp", which is
// loaded and its entries opened in turn, alternately read whole and closed early. A valid nested
// stream "zzz/nested.mtp" is there for 'm' lines to name, and "fuzz" names the input itself.
// Modes: bit 0 serves both streams from inside a data.arc (the input then stands in a fixed slot
// of the archive, zeros after it); bit 1 asks for other names before each pending entry (the
// next line's and the nested stream's), which must leave the stream in step; bit 2 starts with
// an entry closed early.
#include "archive/Archive.h"
#include "io/IO_Archiver.h"
#include "io/IO_File.h"
#include "startup/Engine.h"
#include "support/Bytes.h"
#include "support/DebugCaptureGuard.h"
#include "support/FuzzHeap.h"
#include "support/ScratchTitle.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kMaxEntries = 512;
constexpr std::size_t kMaxBytesPerEntry = 1u << 20;
// The archive's slot for the input: the longest input the long run makes, less the mode byte.
constexpr std::size_t kSlotBytes = 16383;

using io::Archiver;

void Check(bool const condition) {
    if (!condition) {
        std::abort();
    }
}

std::vector<unsigned char> NestedStream() {
    // An entry over one packed block, so that the nested stream's data spans several reads.
    std::vector<unsigned char> big(3000);
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<unsigned char>('a' + i % 23);
    }
    return arc::BuildPreloadStream({{'f', "n1.xml", {'<', 'n', '/', '>'}}, {'f', "n2.xml", big}});
}

support::ScratchTitle const& StreamTitle() {
    static support::ScratchTitle const& s_title = []() -> support::ScratchTitle const& {
        support::ScratchTitle const& title = support::FuzzTitle("fuzz_mtp");
        Check(title.WriteTitle("zzz/nested.mtp", NestedStream()));
        return title;
    }();
    return s_title;
}

// An archive holding the nested stream and, for the input, a slot of bytes that do not pack
// (so it is stored raw) at a known offset. Built once; each input is copied into the slot.
struct ArchiveTemplate {
    std::vector<unsigned char> m_aBytes;
    std::size_t m_uiSlot = 0;
};

ArchiveTemplate const& Template() {
    static ArchiveTemplate const s_template = [] {
        ArchiveTemplate made;
        support::Bytes const slot = support::Noise(kSlotBytes, 12345);
        std::string error;
        Check(arc::BuildArchive({{"zzz/fuzz.mtp", slot}, {"zzz/nested.mtp", NestedStream()}},
                                made.m_aBytes, error));
        auto const found =
            std::search(made.m_aBytes.begin(), made.m_aBytes.end(), slot.begin(), slot.end());
        Check(found != made.m_aBytes.end());
        made.m_uiSlot = static_cast<std::size_t>(found - made.m_aBytes.begin());
        return made;
    }();
    return s_template;
}

// Opens other names while an entry is pending (one of the nested stream's, the stream itself,
// the archive): none comes from the stream, which must still offer the same entry.
void AskOutOfOrder() {
    std::string const pending = Archiver::s_strPending;
    for (char const* name : {"zzz/nested.mtp", "n2.xml", "data.arc"}) {
        if (pending == name) {
            continue;
        }
        io::File* const file = io::File::Open(name, io::File::kReadBinary, false);
        Check(file == nullptr || !file->IsStreamEntry());
        io::File::Close(file);
    }
    Check(Archiver::IsMtpPending() && Archiver::GetMtpPending() != 0 &&
          pending == Archiver::s_strPending);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    unsigned const modes = data[0];
    ++data;
    --size;
    support::ScratchTitle const& title = StreamTitle();
    bool const inArchive = (modes & 1) != 0 && size <= kSlotBytes;
    if (inArchive) {
        std::vector<unsigned char> bytes = Template().m_aBytes;
        std::memcpy(bytes.data() + Template().m_uiSlot, data, size);
        std::memset(bytes.data() + Template().m_uiSlot + size, 0, kSlotBytes - size);
        Check(title.WriteTitle("data.arc", bytes));
    } else {
        Check(title.WriteTitle("zzz/fuzz.mtp", data, size));
    }
    support::ClearCaptured();
    support::FuzzHeapScope const heap;
    Check(!inArchive || Archiver::LoadArc("data.arc"));

    Archiver::LoadMtp("fuzz");
    for (int entry = 0; entry < kMaxEntries && Archiver::IsMtpPending(); ++entry) {
        if (Archiver::GetMtpPending() == 0) {
            break;  // an entry with no name cannot be asked for
        }
        // The pending entry exists under its own name, wherever else it might be looked for.
        Check(io::File::Exists(Archiver::s_strPending, false));
        if ((modes & 2) != 0) {
            AskOutOfOrder();
        }
        io::File* const file = io::File::Open(Archiver::s_strPending, io::File::kReadBinary, false);
        // A pending entry always opens from the stream.
        Check(file != nullptr && file->IsStreamEntry());
        int const declared = file->GetSize();
        unsigned char chunk[1000];
        std::size_t total = 0;
        int n = 0;
        std::size_t const limit = (entry + (modes >> 2 & 1)) % 2 == 0 ? kMaxBytesPerEntry : 10;
        while (total < limit && (n = file->Read(chunk, sizeof(chunk), sizeof(chunk))) > 0) {
            total += static_cast<std::size_t>(n);
        }
        Check(declared < 0 || total <= static_cast<std::size_t>(declared));
        Check(Archiver::MtpGetRead() == total);
        if (declared >= 0 && total == static_cast<std::size_t>(declared)) {
            Check(file->Read(chunk, sizeof(chunk), sizeof(chunk)) == 0);
        }
        io::File::Close(file);
    }
    // Entries left after the cap are drained the way the tests do.
    startup::StopFiles();
    // Without a stream nothing is pending, opens or reads.
    unsigned char byte = 0;
    Archiver::MtpOpen(1);
    Check(Archiver::GetMtpPending() == 0 && Archiver::s_strPending[0] == '\0' &&
          Archiver::MtpRead(1, &byte) == 0 && Archiver::MtpGetRead() == 0);
    Archiver::MtpClose();
    Check(!Archiver::LoadMtp("missing") && !Archiver::LoadMtp(nullptr) &&
          Archiver::s_lMtp == nullptr);
    return 0;
}
