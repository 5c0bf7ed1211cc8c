// Fuzz target of the property streams: any bytes read as a property file, applied to an object,
// written and read back must give the same properties; the object's own values collected,
// written and read back must apply to the same object again. Nothing may crash or read past a
// buffer, whatever types, names and texts the file holds.
#include "PropertyFixture.h"

#include "vask/DebugCapture.h"

#include <cstdint>
#include <cstdlib>

namespace {

// A write that reports success must read back to what was written.
void ExpectRoundTrip(ent::PropertyStream& stream) {
    bool ok = false;
    std::string const text = proptest::WriteStream(stream, ok);
    if (!ok) {
        return;
    }
    proptest::ReadBack const again = proptest::ReadStream(text);
    if (!again.complete || !proptest::SameStreams(stream, *again.stream)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    Halvorin::Vask::SetDebugEcho(false);
    if (size > 64 * 1024) {
        return 0;
    }
    proptest::ReadBack read = proptest::ReadStream(reinterpret_cast<char const*>(data), size);
    ExpectRoundTrip(*read.stream);

    proptest::Thing thing;
    read.stream->Serialize(ent::kPropertyStruct, "thing", &thing, nullptr);
    thing.Serialize(read.stream.get());

    ent::PropertyStream collected(ent::PropertyStream::kCollect);
    thing.Serialize(&collected);
    bool ok = false;
    std::string const text = proptest::WriteStream(collected, ok);
    // Every text came from the reader, which cannot give a double quote: nothing is refused.
    proptest::ReadBack const again = proptest::ReadStream(text);
    proptest::Thing copy;
    copy.Serialize(again.stream.get());
    if (!ok || !again.complete || !(copy == thing)) {
        std::abort();
    }
    ExpectRoundTrip(collected);
    return 0;
}
